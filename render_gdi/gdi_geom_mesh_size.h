// Mesh-size marks on curves: a diamond at every division point the mesher will use, and the
// division count and bias as labels; also the immediate drawing of one curve's marks into the
// active view while its mesh size is being changed.
#pragma once
#include <cstdint>

struct ViewDrawState;
struct CurveRecord;
struct BsplineRecord;

constexpr int32_t GDI_ITEM_CURVE_MESH_SIZE = 24;

// False when a division point cannot be evaluated or projected.
bool Gdi_DrawCurveMeshSize(ViewDrawState* ds, int32_t curveId, const CurveRecord* c, const BsplineRecord* b,
                           uint16_t colourWord, uint32_t color, int32_t style, int32_t labelX, int32_t labelY);

// Draws the marks of one curve (listSet 0) or of the members of a bit-set ID list (listType,
// listSet) straight into the active view, outside a paint; with xorMode the marks are XORed, so a
// second identical call takes them away. Nothing when the view does not show mesh sizes.
void Gdi_DrawCurveSizesNow(int32_t curveId, int32_t listType, int32_t listSet, bool xorMode);
