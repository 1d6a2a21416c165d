// Nodal-load helpers the deck writers share (see the header).
#include "interfaces/deck/deck_loads.h"

#include <algorithm>
#include <cmath>

#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "interfaces/interfaces_messages.h"
#include "loads/expansion/expand_constraints.h"
#include "loads/expansion/expand_loads.h"

bool Deck_AllFinite(const double* v, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

void Deck_LoadAxesInSystem(const LoadRecord& r, int32_t outputCsys, bool active[3])
{
    if (r.csys == outputCsys) {
        for (int32_t p = 0; p < 3; ++p) active[p] = LoadRec_ComponentOn(r, p);
        return;
    }
    for (int32_t p = 0; p < 3; ++p) active[p] = false;
    for (int32_t axis = 0; axis < 3; ++axis) {
        if (!LoadRec_ComponentOn(r, axis)) continue;
        double v[3] = {0.0, 0.0, 0.0};
        v[axis] = 1.0;
        Csys_NodeVectorToGlobal(r.csys, r.entity, v);
        Csys_NodeVectorFromGlobal(outputCsys, r.entity, v);
        for (int32_t p = 0; p < 3; ++p)
            if (std::fabs(v[p]) >= 1e-8) active[p] = true;
    }
}

void Deck_ExpandGeometry(DeckGeometryExpansion* x, const std::vector<int32_t>& loadSets, int32_t constraintSet)
{
    for (int32_t set : loadSets) {
        if (set <= 0 || std::find(x->loadSets.begin(), x->loadSets.end(), set) != x->loadSets.end()) continue;
        x->loadSets.push_back(set);
        Expand_RemoveExpanded(set, true);
        Expand_GeometricLoads(set, -1, false, true);
    }
    if (constraintSet > 0 && x->constraintSet == 0) {
        x->constraintSet = constraintSet;
        Expand_RestoreConstraints(constraintSet);
        if (!Expand_GeometricConstraints(constraintSet, -1, false, true))
            Msg_Print(MSGF_ERROR, MSG_GEOMETRY_CONSTRAINTS_INCOMPLETE, Shell_EntityTypeName(DBT_CONSTRAINT_SET),
                      static_cast<long>(constraintSet));
    }
}

void Deck_RemoveGeometryExpansion(DeckGeometryExpansion* x)
{
    for (int32_t set : x->loadSets) Expand_RemoveExpanded(set, true);
    if (x->constraintSet > 0) Expand_RestoreConstraints(x->constraintSet);
    x->loadSets.clear();
    x->constraintSet = 0;
}
