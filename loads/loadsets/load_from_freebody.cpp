// Loads from a freebody display: its resultant about the summation location and the summed force
// and moment per node turned into nodal force and moment loads, as the view's options filter them.
#include "loads/loadsets/load_from_output.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/load_record.h"
#include "core/records/node_record.h"
#include "core/records/post_display_tables.h"
#include "core/records/view_record.h"
#include "core/util/csys_transform.h"
#include "loads/loads/load_store.h"
#include "loads/loadsets/load_sets.h"

namespace {

constexpr double TINY = 1e-15;

bool Option(const ViewRecord& v, int32_t k) { return v.freebody_options[k] != 0; }

double Length(const double v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// Stored when above 1e-15 and above the view's minimum magnitude (while that filter is on).
bool StoreIfLargeEnough(const ViewRecord& v, int32_t loadSet, const LoadRecord& r)
{
    const double mag = Length(r.value);
    if (mag <= TINY) return true;
    if (Option(v, LOAD_FBO_MIN_MAGNITUDE) && mag <= v.freebody_min_magnitude) return true;
    const int32_t id = Db_NextId(1, DBT_LOAD, DB_SEEK_AT_OR_AFTER, loadSet, ID_MIN, 1);
    if (Id_IsNone(id)) return false;
    return Load_StoreRecord(loadSet, id, &r, false);
}

LoadRecord NodalLoad(int32_t kind, int32_t node, const double value[3])
{
    LoadRecord r;
    Ent_InitRecord(DBT_LOAD, &r);
    r.kind = kind;
    r.entity = node;
    for (int32_t k = 0; k < 3; k++) {
        LoadRec_SetComponent(r, k, true);
        r.value[k] = value[k];
    }
    return r;
}

// The node at the summation location (within 1e-15), or a new one there; 0 when none can be made.
int32_t NodeAt(const double p[3])
{
    for (int32_t id : Db_Ids(DBT_NODE)) {
        NodeRecord n;
        int32_t at = id;
        if (!Db_Read(at, &n)) continue;
        const double d[3] = {n.x - p[0], n.y - p[1], n.z - p[2]};
        if (Length(d) <= TINY) return id;
    }
    NodeRecord n;
    Ent_InitRecord(DBT_NODE, &n);
    n.x = p[0];
    n.y = p[1];
    n.z = p[2];
    const int32_t id = Db_Header()->nextFreeId[DBT_NODE] > 0
                           ? Db_Header()->nextFreeId[DBT_NODE]
                           : Db_NextId(1, DBT_NODE, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
    return !Id_IsNone(id) && Ent_StoreNode(id, &n, true) ? id : 0;
}

}  // namespace

bool Load_FreebodyResultant(const ViewRecord& view, const double total[6], int32_t loadSet)
{
    const int32_t node = NodeAt(view.freebody_interface_point);
    if (node == 0) return false;
    if (Option(view, LOAD_FBO_FORCES) && !StoreIfLargeEnough(view, loadSet, NodalLoad(1, node, total))) return false;
    return !Option(view, LOAD_FBO_MOMENTS) || StoreIfLargeEnough(view, loadSet, NodalLoad(2, node, total + 3));
}

bool Load_FreebodyIndividual(const ViewRecord& view, const FreebodyNodeLoad* nodes, int32_t count, int32_t loadSet,
                             int32_t listSet)
{
    const bool filter = Option(view, LOAD_FBO_COMPONENTS);
    const int32_t csys = view.freebody_component_csys;
    for (int32_t i = 0; i < count; i++) {
        const FreebodyNodeLoad& n = nodes[i];
        if (!IdList_Contains(DBT_ID_BITS, listSet, n.node)) continue;
        for (int32_t half = 0; half < 2; half++) {
            if (!Option(view, half == 0 ? LOAD_FBO_FORCES : LOAD_FBO_MOMENTS)) continue;
            double w[3];
            std::memcpy(w, half == 0 ? n.force : n.moment, sizeof w);
            LoadRecord r = NodalLoad(half == 0 ? 1 : 2, n.node, w);
            if (filter) {
                // Components not selected in the view are dropped in the filter's system; the
                // values stay global.
                if (csys != 0) Csys_NodeVectorFromGlobal(csys, n.node, w);
                for (int32_t k = 0; k < 3; k++)
                    if (!Option(view, LOAD_FBO_X + k)) w[k] = 0;
                if (csys != 0) Csys_NodeVectorToGlobal(csys, n.node, w);
                for (int32_t k = 0; k < 3; k++) {
                    r.value[k] = w[k];
                    LoadRec_SetComponent(r, k, Option(view, LOAD_FBO_X + k));
                }
                r.csys = csys;
            }
            if (!StoreIfLargeEnough(view, loadSet, r)) return false;
        }
    }
    return true;
}
