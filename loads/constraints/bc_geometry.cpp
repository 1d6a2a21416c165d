// Constraints on geometry: the working record that replaces the constraints on entities, and the
// expansion of the constraints on geometry of a set onto nodes.
#include "loads/constraints/bc_geometry.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/constraint_record.h"
#include "core/records/node_record.h"
#include "editing/delete/del_commands.h"
#include "entities/entity_hooks.h"
#include "loads/constraints/bc_equation.h"
#include "loads/constraints/bc_nodal.h"
#include "loads/constraints/bc_sets.h"
#include "loads/expansion/expand_lists.h"
#include "loads/expansion/expand_constraints.h"
#include "loads/loads_hooks.h"
#include "loads/loadsets/load_set_walk.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Applies constraints to geometry and expands them onto nodes. This single working record is
// shared by reference, so edits made through Bc_GeometryState shape the next Bc_ApplyGeometry,
// which stamps its DOFs, color and layer on each entity in the active set. Bc_ExpandGeometric does
// not use it and works from the stored constraints of the set it is given.
BcGeometryState s_geometry;

int32_t ActiveSet() { return Db_Header()->activeId[DBT_CONSTRAINT_SET]; }

std::vector<int32_t> GeometrySetIds(int32_t type, int32_t set) { return Expand_RecordIds(type, set); }

}  // namespace

BcGeometryState& Bc_GeometryState() { return s_geometry; }

bool Bc_ApplyGeometry(int32_t entityType, const std::vector<int32_t>& entities)
{
    const int32_t set = ActiveSet();
    // The set drops duplicates and sorts: entities 7, 3, 7 give one record for 3, then one for 7.
    const std::set<int32_t> chosen(entities.begin(), entities.end());
    for (int32_t id : GeometrySetIds(DBT_GEOM_CONSTRAINT, set)) {
        GeometryConstraintRecord g;
        if (!LoadSet_Read(DBT_GEOM_CONSTRAINT, set, id, &g) || g.entityType != entityType || !chosen.count(g.entity))
            continue;
        // Each removal is counted with -1, matching the +1 given when a record is written below.
        Bc_CountMember(DBT_GEOM_CONSTRAINT, id, &g, -1);
        int32_t at = id;
        Db_Delete(DBT_GEOM_CONSTRAINT, at, set);
    }
    // One below the lowest ID, so the first search starts exactly at ID_MIN.
    int32_t id = ID_MIN - 1;
    for (int32_t entity : chosen) {
        // Cleared first, so fields not set below are zero.
        GeometryConstraintRecord g{};
        std::memcpy(g.dof, s_geometry.dof, 6);
        g.color = s_geometry.color;
        g.layer = s_geometry.layer;
        g.entity = entity;
        g.entityType = entityType;
        // The search resumes after the ID just written: with 3 written and 4 taken, the next is 5.
        // The deletions came first, so their IDs are free again.
        id = Db_NextId(1, DBT_GEOM_CONSTRAINT, DB_SEEK_AT_OR_AFTER, set, id + 1, 1);
        if (!Loads_WriteRecord(DBT_GEOM_CONSTRAINT, set, id, &g)) return false;
        Bc_CountMember(DBT_GEOM_CONSTRAINT, id, &g, 1);
    }
    return true;
}

bool Bc_ExpandGeometric(int32_t set, bool expand, bool convert, int32_t entityType,
                        const std::vector<int32_t>& entities)
{
    // Compressing restores the whole set; the type and entities narrow only an expansion.
    if (!expand) return Expand_RestoreConstraints(set);
    const std::set<int32_t> chosen(entities.begin(), entities.end());
    bool ok = true;
    for (int32_t id : GeometrySetIds(DBT_GEOM_CONSTRAINT, set)) {
        GeometryConstraintRecord g;
        if (!LoadSet_Read(DBT_GEOM_CONSTRAINT, set, id, &g)) continue;
        // Type 0 takes every constraint and ignores the list, while another type with an empty
        // list expands nothing.
        if (entityType != 0 && (g.entityType != entityType || !chosen.count(g.entity))) continue;
        // A geometry without nodes is reported and the others still expanded.
        if (!Expand_GeometricConstraints(set, id, convert, false)) ok = false;
    }
    return ok;
}
