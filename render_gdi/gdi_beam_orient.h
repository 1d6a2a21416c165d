// Orientation of line elements: the orientation and Y-axis arrows, curved beams drawn as the arc
// of their bend radius, the element Y or Z axis (or a global axis) of a diagram direction code,
// and the cross-section that a curve's beam mesh property will give its elements.
#pragma once
#include <cstdint>

#include "core/records/property_record.h"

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
// Where the beam mesh property of a curve puts its cross-section, in model coordinates: the
// stations near both ends (0.1 and 0.9 along the curve) moved by the curve's offsets, the points
// that give each station's tangent, the element Y and Z axes at each end, the section origins
// (moved by a beam's neutral-axis offsets) and the property read.
struct GdiCurveStations {
    double line[2][3], dir[2][3], y[2][3], z[2][3], section[2][3];
    bool reversed;  // the orientation reverses the curve's direction
    bool shifted;   // the sections stand off the stations by the neutral-axis offsets
    PropertyRecord property;
};
// -1 when the mesh property cannot be read, 0 when a station cannot be evaluated, else 1.
int32_t Gdi_CurveBeamStations(const CurveRecord* c, const BsplineRecord* b, GdiCurveStations* out);
// False when the curve's mesh property cannot be read.
bool Gdi_DrawCurveBeamSection(ViewDrawState* ds, const CurveRecord* c, const BsplineRecord* b, uint32_t color,
                              int32_t style);
// Hands the section, arc and orientation drawings to the element drawing.
void Gdi_InstallBeamDecorations();
