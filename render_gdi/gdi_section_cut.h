// Section cuts of a view: the list of solid elements that the view's parallel section planes
// cross (display table 88, one record per element and plane), built before a Section Cut display.
#pragma once
#include <cstdint>

struct ViewDrawState;

// Rebuilds the view's section-cut list; false after an abort (the list is dropped again) or a
// failed record write.
bool Gdi_BuildSectionCutTable(ViewDrawState* ds);
