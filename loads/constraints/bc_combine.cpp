// Combining constraint sets, and the constraint form of the shared combine dialog.
#include "loads/constraints/bc_combine.h"

#include <cstring>
#include <initializer_list>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/record_address.h"
#include "core/records/constraint_record.h"
#include "loads/constraints/bc_sets.h"
#include "loads/expansion/expand_lists.h"
#include "loads/loads_hooks.h"
#include "loads/loadsets/load_set_walk.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Merges one constraint set into another in three passes: nodal constraints matched by node,
// constraints on geometry matched by entity and type, and equations, which are appended. Each
// record is written as its pass reaches it, so a failed write leaves the earlier ones in the
// target. In the first two passes only members new to the target are counted.
constexpr int32_t MSG_BC_COMBINE_INTO_ITSELF = 26731;

std::vector<int32_t> BcSetIds(int32_t type, int32_t set) { return Expand_RecordIds(type, set); }

// An empty set gives 0, so adding 1 gives a usable first ID.
int32_t LastSetId(int32_t type, int32_t set)
{
    const int32_t last = Db_NextId(0, type, DB_SEEK_AT_OR_BEFORE, set, ID_MAX, 1);
    return Id_IsNone(last) ? 0 : last;
}

}  // namespace

bool Bc_CombineSets(int32_t source, int32_t target, bool overwrite)
{
    if (source == target) {
        // The walks below would meet the members they append.
        Msg_Print(MSGF_ERROR, MSG_BC_COMBINE_INTO_ITSELF, static_cast<long>(source));
        return false;
    }
    for (int32_t node : BcSetIds(DBT_CONSTRAINT, source)) {
        NodalConstraintRecord c, t;
        if (!LoadSet_Read(DBT_CONSTRAINT, source, node, &c)) continue;
        const bool existed = LoadSet_Read(DBT_CONSTRAINT, target, node, &t);
        // Combining adds the target's DOFs to the source copy: source TX and target TY are written
        // as both. The other fields come from the source either way.
        if (existed && !overwrite)
            for (int k = 0; k < 6; ++k)
                if (t.dof[k]) c.dof[k] = 1;
        if (!Loads_WriteRecord(DBT_CONSTRAINT, target, node, &c)) return false;
        if (!existed) Bc_CountMember(DBT_CONSTRAINT, node, &c, 1);
    }
    for (int32_t id : BcSetIds(DBT_GEOM_CONSTRAINT, source)) {
        GeometryConstraintRecord g;
        if (!LoadSet_Read(DBT_GEOM_CONSTRAINT, source, id, &g)) continue;
        int32_t found = 0;
        // The target's IDs are listed anew for each source constraint, so those appended by this
        // loop are seen too: two source constraints on one entity end up as one in the target.
        for (int32_t tid : BcSetIds(DBT_GEOM_CONSTRAINT, target)) {
            GeometryConstraintRecord t;
            if (LoadSet_Read(DBT_GEOM_CONSTRAINT, target, tid, &t) && t.entity == g.entity &&
                t.entityType == g.entityType) {
                found = tid;
                if (!overwrite)
                    for (int k = 0; k < 6; ++k)
                        if (t.dof[k]) g.dof[k] = 1;
                break;
            }
        }
        // A match is rewritten under its own ID; otherwise the record goes after the last, so 8
        // follows 7.
        const int32_t at = found != 0 ? found : LastSetId(DBT_GEOM_CONSTRAINT, target) + 1;
        if (!Loads_WriteRecord(DBT_GEOM_CONSTRAINT, target, at, &g)) return false;
        if (found == 0) Bc_CountMember(DBT_GEOM_CONSTRAINT, at, &g, 1);
    }
    // Equations are stored into the active set, which the dialog made the target.
    const int32_t active = Db_Header()->activeId[DBT_CONSTRAINT_SET];
    Db_Header()->activeId[DBT_CONSTRAINT_SET] = target;
    bool ok = true;
    for (int32_t id : BcSetIds(DBT_CONSTRAINT_EQ, source)) {
        ConstraintEquationRecord e;
        if (!LoadSet_Read(DBT_CONSTRAINT_EQ, source, id, &e)) continue;
        if (!Bc_StoreEquation(LastSetId(DBT_CONSTRAINT_EQ, target) + 1, &e, false)) {
            ok = false;
            break;
        }
    }
    // The active set must be put back after a failure too, which is why the loop breaks instead of
    // returning.
    Db_Header()->activeId[DBT_CONSTRAINT_SET] = active;
    return ok;
}
