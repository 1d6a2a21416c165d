// Joining the meshes of touching solids. Solids meshed one after another each make the nodes of
// their own faces; where two touch face to face (faces the mesh approach links, or meshed alike)
// their meshes of the shared face lie node on node, and the solids hold together only once those
// nodes are one.
#include "mesh/mesh_join_solids.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_set>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/records/element_record.h"
#include "core/records/surface_record.h"
#include "editing/merge/merge_coincident.h"
#include "mesh/mesh_link.h"
#include "mesh/mesh_surface_cmd.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/engine_table.h"

int32_t Mesh_HighestId(int32_t type)
{
    const int32_t highest = Db_NextId(0, type, DB_SEEK_AT_OR_BEFORE, SET_MAIN, ID_MAX, 1);
    return Id_IsNone(highest) ? 0 : highest;
}

void Mesh_JoinTouchingSolids(int32_t highestBefore)
{
    const int32_t list = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, 1);
    if (!Id_IsValid(list)) return;
    int32_t made = 0;
    for (int32_t id : Db_Ids(DBT_NODE))
        if (id > highestBefore && IdList_Add(DBT_ID_BITS, list, id)) made++;
    if (made > 1) {
        Msg_Print(MSGF_HILITE, MSG_MERGING);
        Merge_CheckCoincident(DBT_NODE, DBT_ID_BITS, list, list, Mesh_FaceMergeTolerance(list, true), true, false, false,
                              false, false, false);
        int32_t left = 0;
        for (int32_t id = IdList_Next(DBT_ID_BITS, list, -1); Id_IsValid(id); id = IdList_Next(DBT_ID_BITS, list, id))
            left += Db_RecordExists(DBT_NODE, SET_MAIN, id) ? 1 : 0;
        if (left < made)
            Msg_PrintText(MSGF_NEWLINE, 0, "%ld node(s) where the solids touch made one: their meshes hold together.",
                          static_cast<long>(made - left));
    }
    Db_DeleteSet(DBT_ID_BITS, list);
}

namespace {

// A face of one of the run's solids, with its box (from points along its boundary curves).
struct JoinFace {
    int32_t surface;
    int32_t solid;
    double box[6];
};

}  // namespace

int32_t Mesh_NameUnjoinedSolids(const std::vector<int32_t>& solids, int32_t highestElement)
{
    if (solids.size() < 2) return 0;
    const std::set<int32_t> run(solids.begin(), solids.end());
    // The faces of the run's solids.
    std::vector<JoinFace> faces;
    for (int32_t id : Db_Ids(DBT_SURFACE)) {
        SurfaceRecord s;
        int32_t key = id;
        if (!Db_Read(key, &s) || s.kind != SURF_SOLID_FACE) continue;
        Kernel_Select(s.engineIndex);
        const SolidEngine* e = Kernel_Current();
        const int32_t body = e != nullptr && e->getBodyUsing != nullptr ? e->getBodyUsing(s.faceHandle) : -1;
        if (run.count(body) == 0) continue;
        JoinFace f{id, body, {}};
        if (!Mesh_FaceBox(id, f.box)) continue;
        faces.push_back(f);
    }
    // The pairs of solids that touch face to face.
    std::set<std::pair<int32_t, int32_t>> touching;
    for (size_t p = 0; p < faces.size(); p++)
        for (size_t q = p + 1; q < faces.size(); q++) {
            if (faces[p].solid == faces[q].solid) continue;
            const auto pair = std::minmax(faces[p].solid, faces[q].solid);
            if (touching.count(pair) != 0) continue;
            if (Mesh_BoxesMayCoincide(faces[p].box, faces[q].box) && Mesh_FacesCoincide(faces[p].surface, faces[q].surface))
                touching.insert(pair);
        }
    if (touching.empty()) return 0;
    // The nodes of each solid's new elements.
    std::map<int32_t, std::unordered_set<int32_t>> nodes;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        if (id <= highestElement) continue;
        ElementRecord e;
        int32_t key = id;
        if (!Db_Read(key, &e) || run.count(e.attachTo) == 0) continue;
        auto& of = nodes[e.attachTo];
        for (int32_t n : e.node)
            if (n > 0) of.insert(n);
    }
    int32_t apart = 0;
    for (const auto& [a, b] : touching) {
        const auto na = nodes.find(a), nb = nodes.find(b);
        if (na == nodes.end() || nb == nodes.end()) continue;  // one of them was not meshed
        const auto& small = na->second.size() < nb->second.size() ? na->second : nb->second;
        const auto& large = na->second.size() < nb->second.size() ? nb->second : na->second;
        bool shared = false;
        for (int32_t n : small)
            if (large.count(n) != 0) {
                shared = true;
                break;
            }
        if (shared) continue;
        apart++;
        Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                      "Solids %ld and %ld touch, but their meshes share no node: the mesh does not hold together "
                      "there (their touching faces are meshed unlike each other, or not merged).",
                      static_cast<long>(a), static_cast<long>(b));
    }
    return apart;
}
