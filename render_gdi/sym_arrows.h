// Arrows and plane symbols every symbol of the renderer is built from: arrow heads of twelve
// codes at the end of a segment, vector arrows from a model point, rows of arrows whose lengths
// vary along a line, and the square symbol of a plane with its normals.
#pragma once
#include <cstdint>

struct ViewDrawState;

// Head codes: 0 none, 1 arrow, 2 double arrow, 3 hatched bar, 4 double hatched bar, 5 box,
// 6 double box, 7 double bar with tick, 8 bar with fork, 9 screen diamond, 10 diamond,
// 11 double diamond; other codes draw nothing. from and to are view-plane points.
void Sym_Arrow3D(ViewDrawState* ds, const double from[3], const double to[3], uint32_t color, int32_t style,
                 int32_t head, double lengthFactor);
bool Sym_VectorArrow(ViewDrawState* ds, const double base[3], const double direction[3], bool absolute, double percent,
                     uint32_t color, int32_t style, int32_t head, bool headAtEnd, double endOut[3]);
bool Sym_DistributedArrows(ViewDrawState* ds, const double a[3], const double b[3], const double direction[3],
                           double valueA, double valueB, double scaleA, double scaleB, bool absolute, double percent,
                           uint32_t color, int32_t style, int32_t head, bool headAtEnd, double endA[3], double endB[3]);
// False, drawing nothing, when the normal is zero or a corner cannot be projected.
bool Sym_PlaneSymbol(ViewDrawState* ds, const double point[3], const double normal[3], const double axis[3],
                     uint32_t color, int32_t style, bool drawNormals);
