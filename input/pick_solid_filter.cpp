// The solid-only pick filter flag.
#include "input/pick_solid_filter.h"

namespace {

// One shared flag, off at program start, that keeps its value until the setter or reset changes
// it.
struct SolidFilterState {
    bool on;
};
SolidFilterState s_solidFilter;

}  // namespace

void Pick_SetSolidFilter(bool on) { s_solidFilter.on = on; }

bool Pick_SolidFilter() { return s_solidFilter.on; }

void Pick_SolidFilterReset() { s_solidFilter = SolidFilterState{}; }
