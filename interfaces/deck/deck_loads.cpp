// Nodal-load helpers the deck writers share (see the header).
#include "interfaces/deck/deck_loads.h"

#include <cmath>

#include "core/util/csys_transform.h"

bool Deck_AllFinite(const double* v, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

void Deck_LoadAxesInSystem(const LoadRecord& r, int32_t outputCsys, bool active[3])
{
    if (r.csys == outputCsys) {
        for (int32_t p = 0; p < 3; ++p) active[p] = r.dir[p] != 0;
        return;
    }
    for (int32_t p = 0; p < 3; ++p) active[p] = false;
    for (int32_t axis = 0; axis < 3; ++axis) {
        if (!r.dir[axis]) continue;
        double v[3] = {0.0, 0.0, 0.0};
        v[axis] = 1.0;
        Csys_NodeVectorToGlobal(r.csys, r.entity, v);
        Csys_NodeVectorFromGlobal(outputCsys, r.entity, v);
        for (int32_t p = 0; p < 3; ++p)
            if (std::fabs(v[p]) >= 1e-8) active[p] = true;
    }
}
