// Curves, boundary surfaces and volumes drawn as lines: chords by the view's curve accuracy,
// parametric direction arrows, ID and mesh-attribute labels, mesh-size marks and the beam sections
// of curves that carry a mesh property. Boundaries that name a deleted curve are not drawn; their
// IDs wait here until the paint is over and are then deleted as a command of their own.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

struct ViewDrawState;
struct CurveRecord;
struct BsplineRecord;

// A colour argument that stands for colour word 0 (0 itself means the curve's own colour).
constexpr int32_t GDI_CURVE_COLOR_ZERO = 0x10000;

// Draw callbacks: colourWord 0 = the curve's own colour, labels and marks; otherwise that colour
// with no labels, arrows or mesh marks (a surface, boundary or volume drawing its curves).
bool Gdi_DrawCurve(ViewDrawState* ds, int32_t curveId, int32_t colourWord);
bool Gdi_DrawBoundary(ViewDrawState* ds, int32_t surfaceId, int32_t extra);
bool Gdi_DrawVolume(ViewDrawState* ds, int32_t volumeId, int32_t extra);

// pos: projected centre and start (slots 0 and 1); axes: in-plane unit X and Y (rows 0 and 1).
void Gdi_DrawCurveArc(ViewDrawState* ds, const double (*pos)[3], int32_t chords, double angleRad, double radius,
                      const double axes[3][3], uint32_t color, int32_t style, bool direction);
void Gdi_DrawCurveSpline(ViewDrawState* ds, const double (*pos)[3], uint32_t color, int32_t style, bool direction);
void Gdi_DrawCurveBspline(ViewDrawState* ds, const double (*ctrl)[3], const CurveRecord* c, const BsplineRecord* b,
                          uint32_t color, int32_t style, bool direction);
// Solid-engine edges are drawn from their stored facet polyline; an edge without one would need
// its engine to facet it, and with no engine loaded it is not drawn (the walk goes on).
void Gdi_DrawCurveSolidEdge(ViewDrawState* ds, const CurveRecord* c, int32_t curveId, uint32_t color, int32_t style);

// A curve as the pieces of a hidden-line depth list: a line (or a solid edge by its two points)
// is piece 1; any other curve is GDI_CURVE_DEPTH_CHORDS chords of equal parameter steps, pieces
// 1, 2, ... Each chord is handed over as its two view-plane ends; false from visit ends the walk
// with false. A curve hidden by its layer, or one that cannot be read, gives no pieces.
constexpr int32_t GDI_CURVE_DEPTH_CHORDS = 16;
bool Gdi_ForEachCurveChord(ViewDrawState* ds, int32_t curveId,
                           const std::function<bool(int32_t piece, const double a[3], const double b[3])>& visit);
// Paints one piece of that walk in the curve's own colour; always true.
bool Gdi_DrawCurveChord(ViewDrawState* ds, int32_t curveId, int32_t piece);

// The chords of an arc's sweep (degrees) or a full turn at the view's segment angle.
int32_t Gdi_ArcChordCount(double sweepDegrees, double segmentAngle);

// Boundary surfaces found broken by a paint, oldest first; taking them empties the queue.
std::vector<int32_t> Gdi_TakeBrokenBoundaries();
// Deletes the queued broken boundaries as one undoable step; the paint that found them is over.
void Gdi_DeleteBrokenBoundaries();
