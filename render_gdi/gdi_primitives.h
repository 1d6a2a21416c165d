// Drawing primitives of the view renderers: line clipping in window and view-plane coordinates,
// point tests, the pen and brush cache of the draw state, lines, polylines, pixels and filled
// polygons with hatch and pattern fills. Views drawn through the OpenGL module hand their
// geometry to that module instead; while it is absent every view takes the device-context path.
#pragma once
#include <cstdint>

struct ViewDrawState;

// Line style codes: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5..7 solid 2..4 wide,
// anything else no line. Fill types: 0 solid, 1..6 hatches on black, 7 hollow, 8..14 patterns.
constexpr int32_t GDI_STYLE_NONE = -1;
constexpr int32_t GDI_FILL_HOLLOW = 7;

bool Gdi_ClipLine3D(const ViewDrawState* ds, double* u0, double* v0, double* w0, double* u1, double* v1, double* w1);
bool Gdi_ClipLine2D(const ViewDrawState* ds, int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1);
bool Gdi_PointInWindow(const ViewDrawState* ds, int32_t x, int32_t y);
bool Gdi_PointInViewBox(const ViewDrawState* ds, double u, double v, double w);

void Gdi_SelectPen(ViewDrawState* ds, uint32_t color, int32_t style);
void Gdi_SelectBrush(ViewDrawState* ds, uint32_t color, int32_t fillType, bool* overlay, bool* pattern);
// Deletes the pen and brushes the cache owns (the end of a drawing).
void Gdi_ReleaseCache(ViewDrawState* ds);

void Gdi_Line(ViewDrawState* ds, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t color, int32_t style);
void Gdi_Line3D(ViewDrawState* ds, double u0, double v0, double w0, double u1, double v1, double w1, uint32_t color,
                int32_t style);
void Gdi_Polyline(ViewDrawState* ds, const int32_t* points, int32_t count, uint32_t color, int32_t style);
void Gdi_SetPixel(ViewDrawState* ds, int32_t x, int32_t y, uint32_t color);
// Views drawn through the OpenGL module send their geometry there; printing never does. Such
// geometry is dropped by these primitives rather than drawn twice, but for the paints of changes
// in the Draw Model and Features styles, which no OpenGL pass draws.
bool Gdi_DrawsThroughGl(const ViewDrawState* ds);
bool Gdi_PolygonVisible(const ViewDrawState* ds, int32_t count, const int32_t* points);
void Gdi_Polygon(ViewDrawState* ds, int32_t count, const int32_t* points, uint32_t edgeColor, int32_t edgeStyle,
                 uint32_t fillColor, int32_t fillType, bool drawEdge, bool fill, bool noCheck);
void Gdi_Polygon3D(ViewDrawState* ds, int32_t count, const double* points, uint32_t edgeColor, int32_t edgeStyle,
                   uint32_t fillColor, int32_t fillType, bool drawEdge, bool fill);
// Line style of a colour word (bits 12 to 14).
inline int32_t Gdi_StyleOf(uint16_t word) { return (word >> 12) & 7; }
