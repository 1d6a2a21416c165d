// Routines the ANSYS deck writer and the ANSYS prep7 reader share, so that a deck written and read
// back gives the same nodes: the ANSYS rotation angles of a coordinate system's axes at a point
// (three angle forms) and the number of temperature values an element takes.
#pragma once
#include <cstdint>

// Angles in degrees from an axis matrix m (rows: the local X, Y, Z axes in global components).
// Form A: revision 4 LOCAL; form B: revision 4 node angles; form C: revision 5 LOCAL and nodes.
void Ans_AnglesFromAxesA(const double m[3][3], double* a1, double* a2, double* a3);
void Ans_AnglesFromAxesB(const double m[3][3], double* a1, double* a2, double* a3);
void Ans_AnglesFromAxesC(const double m[3][3], double* a1, double* a2, double* a3);

// The angles (about X = THYZ, about Y = THZX, about Z = THXY) of the axes that coordinate system
// csys has at the global point (x, y, z); form C when formC is set (revision 5), else form B.
void Ans_CsysAnglesAtPoint(bool formC, double x, double y, double z, int32_t csys, double* a1, double* a2, double* a3);
// The same under the reader's name: the rotation angles of a node at (x, y, z) in system csys.
inline void Ans_NodeRotationAngles(bool revision5, double x, double y, double z, int32_t csys, double* aboutX,
                                   double* aboutY, double* aboutZ)
{
    Ans_CsysAnglesAtPoint(revision5, x, y, z, csys, aboutX, aboutY, aboutZ);
}

// Temperature values element elemId takes by its type (2 line, 3 bar and beam, 4 linear planar,
// 8, 20 solids, 1 + plies for laminates); -1 for a missing element (silently) or another type
// (with report: 10371). With uniform a valid count becomes 1.
int32_t Ans_ElemTempValueCount(int32_t elemId, bool report, bool uniform);
inline int32_t Ans_ElementTemperatureCount(int32_t elemId, bool report, bool single)
{
    return Ans_ElemTempValueCount(elemId, report, single);
}

enum : int32_t { ANS_MSG_TEMP_NOT_SUPPORTED = 10371 };
