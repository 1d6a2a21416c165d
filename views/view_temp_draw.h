// Marks drawn straight into the view windows without changing a view or the model: a point, a
// vector arrow, a line, a plane symbol and a screen clipping outline (gone at the next redraw),
// and the XOR overlay arrow, which stays until it is drawn once more.
#pragma once
#include <cstdint>

struct ViewDrawState;

void View_TempDrawPoint(const double point[3]);
void View_TempDrawVector(const double base[3], const double direction[3], double length, bool relative, bool xorMode);
void View_TempDrawLine(const double start[3], const double end[3]);
void View_TempDrawPlane(const double origin[3], const double first[3], const double second[3]);
// kind 0 rectangle, 2 two points, 3 triangle, 4 quadrilateral; 1 draws nothing.
void View_TempDrawClipShape(const double points[4][3], int32_t kind);
void View_SetXorOverlay(bool show, bool relative, bool bothWays, const double base[3], const double vector[3]);
// Draws the overlay once into the drawing given, or with none into every open view.
void View_DrawXorOverlay(ViewDrawState* ds);
bool View_XorOverlayShown();
// The base and vector of the overlay arrow; false (nothing written) while none is shown.
bool View_XorOverlayArrow(double base[3], double vector[3]);
void View_TempDrawReset();
