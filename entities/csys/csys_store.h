// Coordinate systems of the model: the store operation and the construction of a system's origin
// and rotation angles from three points or two vectors (definition methods 0 to 7), which the
// define command and the model readers share.
#pragma once
#include <cstdint>

struct CsysRecord;

// Definition methods (the radio buttons 14101 to 14108 of the define dialog).
enum : int32_t {
    CSYS_METHOD_ANGLES = 0,
    CSYS_METHOD_XY_LOCATE = 1,
    CSYS_METHOD_YZ_LOCATE = 2,
    CSYS_METHOD_ZX_LOCATE = 3,
    CSYS_METHOD_XY_AXES = 4,
    CSYS_METHOD_YZ_AXES = 5,
    CSYS_METHOD_ZX_AXES = 6,
    CSYS_METHOD_WORKPLANE = 7,
};

// Writes system id whole, raises the "defined in" counter of its definition system, grows the
// model extents by its origin and, with announce, prints "Coordinate System <id> Created.".
// False when the write fails (nothing else changes). The counter of a definition system the
// record named before is the caller's to lower.
bool Csys_Store(int32_t id, CsysRecord* record, bool announce);

// Row axis (0 X, 1 Y, 2 Z) of the rotation of the three angles (unit length); with addBase the
// base point is added, giving a point on that axis.
void Csys_AxisFromAngles(double baseX, double baseY, double baseZ, const double angles[3], int32_t axis, double* x,
                         double* y, double* z, bool addBase);

// Fills the record's origin and angles from points O, A, B (p[0..2], p[3..5], p[6..8]); A and B
// are read by the method's axes (first axis through A, first plane through B). p is overwritten by
// the axis matrix (rows X, Y, Z).
void Csys_FromDefinition(int32_t method, double p[9], CsysRecord* record);
