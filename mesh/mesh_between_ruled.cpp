// Ruled regions: two node rows paired in picking order, a line of N nodes between every pair,
// and the grid they form meshed as plates or solids.
#include "mesh/mesh_between_ruled.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/util/csys_transform.h"
#include "core/util/vec_math.h"
#include "core/group_codes.h"
#include "entities/entity_hooks.h"
#include "mesh/mesh_between.h"
#include "mesh/mesh_grid_elements.h"
#include "platform/win/win.h"

namespace {

// Pairs two rows of picked nodes by position and stores a line of new nodes between the two nodes
// of a pair. Both range lists are first turned into ordered sets, so that entry k of one row meets
// entry k of the other. The new IDs go into a grid set line by line, which is the order the grid
// generator is then given as N by dir2 by dir3. Nodes are placed in the active coordinate system
// but read and stored in global coordinates. The ordered sets and the grid set are working
// storage, cleared before use and again at the end.
constexpr int32_t ORDER_FIRST = 1, ORDER_SECOND = 2, GRID_RULED_SET = 3, SCRATCH = 4;
constexpr int32_t ID_RULED_LIMIT = 99999999;

// False when the set has no such entry, which is how the pairing loop finds the end of a row.
bool IdOf(int32_t set, int32_t entry, int32_t* node)
{
    IdOrderEntryRecord r;
    int32_t key = entry;
    if (!Db_Read(key, &r, set)) return false;
    *node = r.entity;
    return true;
}

bool NodeIn(int32_t id, int32_t csys, double p[3])
{
    NodeRecord n;
    int32_t key = id;
    if (!Db_Read(key, &n)) return false;
    p[0] = n.x;
    p[1] = n.y;
    p[2] = n.z;
    Csys_PointFromGlobal(csys, &p[0], &p[1], &p[2]);
    return true;
}

}  // namespace

bool Ruled_Generate(HWND window, RuledOptions* o, int32_t firstList, int32_t secondList)
{
    const int32_t cursor = Win_SetCursor(IDC_WAIT);
    Msg_Print(MSGF_HILITE, MSG_WORKING);
    ModelHeader* h = Db_Header();
    const int32_t csys = h->activeId[DBT_CSYS];
    const int32_t kind = Csys_Type(csys);
    bool ok = kind >= 0;
    // Entries left in these sets by an earlier run would be taken for picked or generated nodes,
    // so they go first.
    Db_DeleteSet(DBT_ID_ORDER, ORDER_FIRST);
    Db_DeleteSet(DBT_ID_ORDER, ORDER_SECOND);
    Db_DeleteSet(DBT_ID_ORDER, GRID_RULED_SET);
    ok = ok && IdList_RangesToOrder(DBT_NODE, DBT_ID_RANGES, firstList, ORDER_FIRST, SCRATCH) &&
         IdList_RangesToOrder(DBT_NODE, DBT_ID_RANGES, secondList, ORDER_SECOND, SCRATCH);
    NodeRecord tmpl;
    Ent_InitNewRecord(DBT_NODE, &tmpl);
    const int32_t step = h->idIncrement[DBT_NODE] > 0 ? h->idIncrement[DBT_NODE] : 1;
    int32_t next = h->nextFreeId[DBT_NODE] > 0 ? h->nextFreeId[DBT_NODE] : 1;
    const int32_t n = std::max(o->nodesBetween, 1);
    // Index of the coordinate that holds the angle to unwrap: the second for kind 1, the third for
    // kind 2. Rectangular systems don't use it.
    const int32_t ax = kind == 1 ? 1 : 2;
    int32_t grid = 0, pairs = 0;
    for (int32_t entry = 1; ok; entry++) {
        int32_t pId = 0, qId = 0;
        // The shorter row ends the pairing; surplus nodes of the longer one get no line.
        if (!IdOf(ORDER_FIRST, entry, &pId) || !IdOf(ORDER_SECOND, entry, &qId)) break;
        double p[3], q[3];
        if (!NodeIn(pId, csys, p) || !NodeIn(qId, csys, q)) continue;
        pairs++;
        // Negative angles are lifted by 360, then one end is raised so that interpolation runs the
        // chosen way. With p at 350 and q at 10, q becomes 370 and the line covers 20 degrees;
        // with the clockwise setting p stays at 350 and the line falls through 340 degrees to 10.
        if (kind == 1 || kind == 2) {
            if (p[ax] < 0) p[ax] += 360.0;
            if (q[ax] < 0) q[ax] += 360.0;
            if (Mesh_BetweenClockwise()) {
                if (p[ax] < q[ax]) p[ax] += 360.0;
            } else if (q[ax] < p[ax]) {
                q[ax] += 360.0;
            }
        }
        for (int32_t i = 1; i <= n && ok; i++) {
            bool deg = false;
            double x, y, z;
            // The position is interpolated in the active system, which makes arcs in curvilinear
            // ones, and only then turned into the global coordinates a node record holds.
            Vec_BiasedPosition(kind, i, n, o->bias, &deg, p, q, &x, &y, &z, false);
            Csys_PointToGlobal(csys, &x, &y, &z);
            const int32_t id = Db_NextId(1, DBT_NODE, DB_SEEK_AT_OR_AFTER, SET_MAIN, next, 1);
            // Running out of IDs ends the run with false; nodes stored up to here stay in the
            // model.
            if (!Id_IsValid(id) || id > ID_RULED_LIMIT) {
                ok = false;
                break;
            }
            NodeRecord node = tmpl;
            node.x = x;
            node.y = y;
            node.z = z;
            IdOrderEntryRecord g{};
            g.entity = id;
            // The key counts on across pairs: with n = 3 the second pair fills entries 4 to 6.
            int32_t key = ++grid;
            ok = Ent_StoreNode(id, &node, false) && Db_Write(key, &g, GRID_RULED_SET);
            // The header is updated after every node, so the next free ID is right even when a
            // later node stops the run.
            next = id + step;
            h->nextFreeId[DBT_NODE] = next;
        }
    }
    Db_DeleteSet(DBT_ID_ORDER, ORDER_FIRST);
    Db_DeleteSet(DBT_ID_ORDER, ORDER_SECOND);
    if (ok && o->generate) {
        // A pair whose node could not be read leaves the grid short: no elements on it.
        int32_t dir2 = o->dir2, dir3 = o->dir3, region = GRID_BRICK;
        // Plates take the pairs themselves as the second direction: 4 pairs with n = 5 give a 5 by
        // 4 grid.
        if (o->shape <= 4) {
            dir2 = pairs;
            dir3 = 1;
            region = GRID_QUAD;
        }
        // A solid grid needs dir2 x dir3 to use up the pairs exactly, so 3 x 4 needs 12. On a
        // mismatch the && skips the generator and the result is false, with the nodes kept.
        ok = dir2 * dir3 == pairs && pairs == o->nodesPerEnd &&
             Mesh_GenerateGridElements(window, GRID_RULED_SET, o->shape, o->right, o->alternate, region, n, dir2, dir3,
                                       0, 0, true, true);
    }
    Db_DeleteSet(DBT_ID_ORDER, GRID_RULED_SET);
    Win_SetCursor(cursor);
    return ok;
}
