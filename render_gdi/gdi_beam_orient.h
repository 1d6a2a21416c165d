// Orientation of line elements: the orientation and Y-axis arrows, curved beams drawn as the arc
// of their bend radius, the element Y or Z axis (or a global axis) of a diagram direction code,
// and the cross-section that a curve's beam mesh property will give its elements.
#pragma once
#include <cstdint>

struct ViewDrawState;
struct ElementRecord;
struct CurveRecord;
struct BsplineRecord;

// Replaces the element's orientation vector by its unit orientation direction (except for a GAP
// oriented by its property's coordinate system). False when a node cannot be read or an arrow
// cannot be projected.
bool Gdi_DrawElementOrientation(ViewDrawState* ds, ElementRecord* e, const double linePts[2][3],
                                const double farPoint[3], uint32_t color, int32_t style);
// False (nothing drawn, outputs untouched) when the property or a node cannot be read, a
// projection fails, the ends coincide or the bend radius is below half the chord.
bool Gdi_DrawCurvedBeamArc(ViewDrawState* ds, const ElementRecord* e, const double ends[2][3], uint32_t color,
                           int32_t style, double labelPoint[3], int32_t labelWindow[2], double refA[3], double refB[3]);
// code: 0 element Y, 1 element Z, 2-4 global X-Z, 5-9 the same again; axisX: the element axis
// (replaced by the undeformed axis in a deformed display).
void Gdi_LineElementAxes(const ViewDrawState* ds, int32_t code, const ElementRecord* e, double axisX[3], double out[3]);
// False when the curve's mesh property cannot be read.
bool Gdi_DrawCurveBeamSection(ViewDrawState* ds, const CurveRecord* c, const BsplineRecord* b, uint32_t color,
                              int32_t style);
// Hands the section, arc and orientation drawings to the element drawing.
void Gdi_InstallBeamDecorations();
