// Geometry / Curve - From Surface: curves where two bodies meet, curves projected onto a body,
// constant-parameter curves of a face and plane sections, made in the engine that owns the
// body. The Update Surfaces switch decides whether they are imprinted into the faces or made as
// separate wire bodies. Each command has a plain form for program files and tests.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// 1263: inverts the switch (11100 with the second engine current, nothing changed) and runs the
// switch hook, which the shell sets to redraw the toolbar page that shows the switch.
void Kernel_UpdateSurfacesCmd();
void Kernel_SetUpdateSurfacesHook(void (*hook)());
// Whether the menu entry shows its check mark: the switch on or the second engine current.
bool Kernel_UpdateSurfacesChecked();

// Where the bodies of two solids of one engine meet; true when curves were made.
bool Kernel_IntersectSolids(int32_t first, int32_t second);
bool Kernel_IntersectSurfacesCmd(HWND owner);
// Projects the curves onto the solid's body: normally (alongVector false; 11100 with the second
// engine) or along vec. Solid edges of the other engine are skipped with 10987. On success the
// curves go to the construction layer. True when the model changed.
bool Kernel_ProjectCurves(int32_t solid, const int32_t* curves, int32_t count, bool alongVector, const double vec[3]);
bool Kernel_ProjectCurvesCmd(HWND owner, bool normal);
// Curves of constant u (doU) and constant v (doV) through face parameters (u, v) of a solid face
// (11084 for any other surface).
bool Kernel_ParametricCurve(int32_t surface, bool doU, bool doV, double u, double v);
bool Kernel_ParametricCurveCmd(HWND owner);
intptr_t Kernel_ParametricCurveDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
// The section of a solid's body by a plane.
bool Kernel_SliceSurface(int32_t solid, const double origin[3], const double normal[3], const double axis[3]);
bool Kernel_SliceSurfaceCmd(HWND owner);
// Mid-surface Trim with Curve: each line (or straight solid edge) cuts the surface's body by the
// plane through it normal to the face; any other curve is imprinted along z. True when any cut.
bool Kernel_MidsurfaceTrimWithCurves(int32_t surface, const int32_t* curves, int32_t count);
bool Kernel_MidsurfaceTrimWithCurveCmd(HWND owner);
