// Constraints on geometry as a view shows them: the group filters of constraints on geometry and
// of constraint equations, the symbol places along a curve and over a surface, and the drawer that puts a filled
// triangle with a one-letter label at each place.
#pragma once
#include <cstdint>

struct ViewDrawState;

bool Sym_GeomConstraintInGroup(int32_t set, int32_t id, const ViewDrawState* ds);
bool Sym_ConstraintEqnInGroup(int32_t set, int32_t id, const ViewDrawState* ds);
// Up to 10 places (three doubles each) spread along the curve; false when it cannot be read.
bool Sym_CurveSymbolPoints(const ViewDrawState* ds, int32_t curveId, int32_t* count, double points[][3]);
// Fills the surface's cache of symbol places (in the set of the surface ID) when it is empty;
// true when the cache holds places. A face of a solid has none while no engine can test it.
bool Sym_SurfaceSymbolPoints(const ViewDrawState* ds, int32_t surfaceId);
// which <= 0: every place; k >= 1: the k-th place only. Always true.
bool Sym_DrawGeomConstraint(ViewDrawState* ds, int32_t id, int32_t which);
void Sym_DrawConstraintMarker(ViewDrawState* ds, double x, double y, double z, const uint8_t dof[6], uint16_t word);
