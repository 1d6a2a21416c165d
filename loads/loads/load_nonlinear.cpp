// Enforced base motion: the base node, rigid and mass elements and the scaled force.
#include "loads/loads/load_nonlinear.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "entities/elements/elem_mass.h"
#include "entities/elements/elem_store.h"
#include "loads/loads/load_create.h"
#include "loads/loads/load_entry_state.h"
#include "loads/loads/load_store.h"
#include "loads/loadsets/load_set_walk.h"
#include "loads/loadsets/load_sets.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Builds the model parts that replace a base acceleration by a force on a heavy mass, and
// remembers the mass last used. Each part is stored before the one that refers to it: the base
// node, the node list, the rigid element, the mass property, the mass element and last the load.
// The remembered mass is separate state that the build neither reads nor sets.
constexpr int32_t PROP_MASS = 27;

struct NonlinearState {
    double lastMass = 0.0;  // the mass of the last enforced motion; 0 until the first
};
NonlinearState g_nonlinear;

// Turns the database's "none" into 0, which the caller can test as an invalid id.
int32_t NextFree(int32_t type)
{
    const int32_t id = Db_NextId(1, type, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
    return Id_IsNone(id) ? 0 : id;
}

}  // namespace

bool Load_BuildEnforcedMotion(int32_t set, int32_t baseNode, const double base[3], const int32_t* nodes, int32_t count,
                              const LoadRecord& acceleration, double mass, double factor)
{
    NodeRecord n;
    Ent_InitNewRecord(DBT_NODE, &n);
    n.x = base[0];
    n.y = base[1];
    n.z = base[2];
    if (!Ent_StoreNode(baseNode, &n, false)) return false;

    ElementRecord rigid;
    Ent_InitRecord(DBT_ELEMENT, &rigid);
    rigid.elemType = ELEM_RIGID;
    rigid.topology = TOPO_RIGID;
    rigid.property = 0;
    rigid.node[0] = baseNode;
    for (int32_t i = 0; i < 6; ++i) rigid.releaseA[i] = 1;
    const int32_t list = Db_NextSet(1, DBT_ID_TABLE, DB_SEEK_AT_OR_AFTER, SET_MAIN);
    if (Id_IsNone(list)) return false;
    // List entries are keyed from 1: nodes 12 and 15 are written at 1 and 2. The rigid element
    // gets the list's id only once all are in.
    for (int32_t k = 0; k < count; ++k) {
        IdTableRecord e{};
        e.node = nodes[k];
        int32_t at = k + 1;
        if (!Db_Write(at, &e, list)) return false;
    }
    rigid.nodeListA = list;
    if (!Elem_Store(NextFree(DBT_ELEMENT), &rigid, false, false)) return false;

    // Mass and force share this scale, so their ratio is the wanted acceleration. Mass 1000 with
    // factor 1000 gives 1e6; an acceleration of 9.8 becomes a force of 9.8e6, and 9.8e6 / 1e6 is
    // 9.8 again.
    const double scale = mass * factor;
    PropertyRecord p;
    Ent_InitRecord(DBT_PROPERTY, &p);
    p.propType = PROP_MASS;
    p.value[7] = p.value[11] = p.value[12] = scale;
    int32_t propId = NextFree(DBT_PROPERTY);
    if (propId == 0 || !Db_Write(propId, &p)) return false;

    ElementRecord point;
    Ent_InitRecord(DBT_ELEMENT, &point);
    point.elemType = ELEM_MASS;
    point.topology = TOPO_POINT1;
    point.node[0] = baseNode;
    point.property = propId;
    if (!Elem_Store(NextFree(DBT_ELEMENT), &point, false, false)) return false;

    // The base acceleration's component flags and values; other direction methods are not resolved here.
    LoadRecord force = acceleration;
    force.entity = baseNode;
    // Rotational acceleration becomes a moment (2); any other kind passed in becomes a force (1).
    force.kind = acceleration.kind == LOAD_ROT_ACCELERATION ? 2 : 1;
    // Components that are switched off keep their unscaled value.
    for (int32_t i = 0; i < 3; ++i)
        if (LoadRec_ComponentOn(force, i)) force.value[i] *= scale;
    return Load_StoreRecord(set, -1, &force, true);
}

// Returns a reference into the state, so the caller also sets the mass through it.
double& Load_LastEnforcedMass() { return g_nonlinear.lastMass; }

void Load_NonlinearReset() { g_nonlinear = NonlinearState{}; }
