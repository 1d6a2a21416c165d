// Region selection: the inside tests of the box, circle, polygon and freehand shapes, the
// selected and excluded lists of the open selection, the check that keeps a pick from offering
// an entity whose selection state it would not change, and the finish of a Pick menu outline.
// Owns the PickAllInside switch.
#pragma once
#include <cstdint>

struct ViewDrawState;

// Inside tests in view-plane coordinates and in pixels; boundaries count as inside.
bool Pick_InsideShape(int32_t shape, double x, double y);
bool Pick_InsideShapePixels(int32_t shape, int32_t x, int32_t y);
// Rebuilds the selected and excluded lists from the range list of the open selection.
bool Pick_BuildSelectionState(int32_t rangeType, int32_t rangeSet);
// shape 0 reads the range records themselves; a region pick reads the lists built above.
bool Pick_PassesSelectionState(int32_t id, int32_t rangeType, int32_t rangeSet, int32_t mode, int32_t shape);
// Closes the outline of the Pick menu's shape, fills the view-plane points and boxes and runs
// the region pick.
void Pick_FinishRegion();

void Pick_SetAllInside(bool on);
bool Pick_AllInside();
// The shell's preference, when it keeps one (null: the module's own switch).
void Pick_SetAllInsideReader(bool (*reader)());

void Pick_RegionReset();
