// The first engine's program-ID bracket of body operations: every operation that changes a body
// runs between Ps_SnapshotIds and Ps_ReconcileIds (the bracket itself is shared by both engines).
#include <exception>

#include "engines/common/solid_ids.h"
#include "engines/common/solid_scales.h"
#include "engines/paraengine/para_internal.h"

const SolidIdRules SOLID_ENGINE_ID_RULES = SOLID_IDS_FIRST_ENGINE;

bool Ps_SnapshotIds(int32_t body, int32_t tool)
{
    try {
        return SolidIds_Snapshot(body, tool);
    } catch (const std::exception&) {
        return false;
    }
}

// Points go back in kernel units; every snapshot body and every result body is walked.
bool Ps_ReconcileIds(int32_t count, const int32_t* bodies)
{
    try {
        return SolidIds_Reconcile(SOLID_ENGINE_ID_RULES, count, bodies);
    } catch (const std::exception&) {
        return false;
    }
}
