// Joining the meshes of touching solids. Solids meshed one after another each make the nodes of
// their own faces; where two touch face to face (faces the mesh approach links, or meshed alike)
// their meshes of the shared face lie node on node, and the solids hold together only once those
// nodes are one.
#include "mesh/mesh_join_solids.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/surface_record.h"
#include "entities/elements/elem_faces.h"
#include "geometry/surf_definition.h"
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

int32_t Mesh_JoinTouchingSolids(int32_t highestBefore)
{
    const int32_t list = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, 1);
    if (!Id_IsValid(list)) return 0;
    int32_t made = 0, left = 0;
    for (int32_t id : Db_Ids(DBT_NODE))
        if (id > highestBefore && IdList_Add(DBT_ID_BITS, list, id)) made++;
    if (made > 1) {
        Msg_Print(MSGF_HILITE, MSG_MERGING);
        Merge_CheckCoincident(DBT_NODE, DBT_ID_BITS, list, list, Mesh_FaceMergeTolerance(list, true), true, false, false,
                              false, false, false);
        for (int32_t id = IdList_Next(DBT_ID_BITS, list, -1); Id_IsValid(id); id = IdList_Next(DBT_ID_BITS, list, id))
            left += Db_RecordExists(DBT_NODE, SET_MAIN, id) ? 1 : 0;
    } else {
        left = made;
    }
    Db_DeleteSet(DBT_ID_BITS, list);
    return made - left;
}

namespace {

// A face of one of the run's solids, with its box (from points along its boundary curves).
struct JoinFace {
    int32_t surface;
    int32_t solid;
    double box[6];
};

// An element face of the run's mesh, by its corner nodes (sorted, 0 for a triangle's fourth).
using FaceKey = std::array<int32_t, 4>;
struct FaceKeyHash {
    size_t operator()(const FaceKey& k) const
    {
        size_t h = 0;
        for (int32_t v : k) h = h * 1000003u ^ static_cast<size_t>(static_cast<uint32_t>(v));
        return h;
    }
};
struct FaceUse {
    int32_t uses = 0;
    int32_t solid = 0;  // the solid of the element that used it first
};

bool NodeAt(int32_t id, double p[3])
{
    NodeRecord n;
    int32_t key = id;
    if (id <= 0 || !Db_Read(key, &n)) return false;
    p[0] = n.x, p[1] = n.y, p[2] = n.z;
    return true;
}

}  // namespace

int32_t Mesh_SayJoinedSolids(const std::vector<int32_t>& solids, int32_t highestElement, int32_t joined)
{
    const std::set<int32_t> run(solids.begin(), solids.end());
    // The run's element faces and how many of its elements use each.
    std::unordered_map<FaceKey, FaceUse, FaceKeyHash> faces;
    std::set<int32_t> meshed;
    if (run.size() > 1) {
        for (int32_t id : Db_Ids(DBT_ELEMENT)) {
            if (id <= highestElement) continue;
            ElementRecord e;
            int32_t key = id;
            if (!Db_Read(key, &e) || run.count(e.attachTo) == 0) continue;
            int32_t count = 0;
            bool midside = false;
            const ElemFaceEntry* table = Elem_FaceTable(e.topology, &count, &midside);
            if (table == nullptr) continue;
            meshed.insert(e.attachTo);
            for (int32_t f = 0; f < count; f++) {
                if (table[f].kind != ELEM_FACE_PLAIN) continue;
                FaceKey k = {0, 0, 0, 0};
                const int corners = table[f].triangle ? 3 : 4;
                for (int c = 0; c < corners; c++) k[static_cast<size_t>(c)] = e.node[table[f].slot[c]];
                std::sort(k.begin(), k.begin() + corners);
                FaceUse& use = faces[k];
                if (use.uses++ == 0) use.solid = e.attachTo;
            }
        }
    }
    // The kernel faces of the meshed solids, and the extent of the run's mesh.
    std::vector<JoinFace> solidFaces;
    for (int32_t id : Db_Ids(DBT_SURFACE)) {
        if (meshed.size() < 2) break;
        SurfaceRecord s;
        int32_t key = id;
        if (!Db_Read(key, &s) || s.kind != SURF_SOLID_FACE) continue;
        Kernel_Select(s.engineIndex);
        const SolidEngine* e = Kernel_Current();
        const int32_t body = e != nullptr && e->getBodyUsing != nullptr ? e->getBodyUsing(s.faceHandle) : -1;
        if (meshed.count(body) == 0) continue;
        JoinFace f{id, body, {}};
        if (!Mesh_FaceBox(id, f.box)) continue;
        solidFaces.push_back(f);
    }
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
    for (const JoinFace& f : solidFaces)
        for (int d = 0; d < 3; d++) lo[d] = std::min(lo[d], f.box[d]), hi[d] = std::max(hi[d], f.box[d + 3]);
    const double extent = solidFaces.empty() ? 0 : std::hypot(hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]);
    // Every face used by one element only that lies on a face of another solid: the two touch
    // there but their meshes do not share it.
    std::map<std::pair<int32_t, int32_t>, long> apart;
    for (const auto& [k, use] : faces) {
        if (use.uses != 1) continue;
        const int corners = k[3] != 0 ? 4 : 3;
        double c[3] = {0, 0, 0}, size = 0, first[3] = {0, 0, 0};
        bool read = true;
        for (int i = 0; i < corners && read; i++) {
            double p[3];
            read = NodeAt(k[static_cast<size_t>(i)], p);
            if (i == 0) first[0] = p[0], first[1] = p[1], first[2] = p[2];
            for (int d = 0; d < 3; d++) c[d] += p[d] / corners;
            size = std::max(size, std::hypot(p[0] - first[0], p[1] - first[1], p[2] - first[2]));
        }
        if (!read) continue;
        const double tol = std::max(1e-6 * extent, 1e-3 * size);
        for (const JoinFace& f : solidFaces) {
            if (f.solid == use.solid) continue;
            bool inBox = true;
            for (int d = 0; d < 3 && inBox; d++) inBox = c[d] >= f.box[d] - tol && c[d] <= f.box[d + 3] + tol;
            if (!inBox) continue;
            SurfaceRecord s;
            int32_t key = f.surface;
            double q[3];
            if (!Db_Read(key, &s) || !Surf_ProjectPoint(c, 1e-8, f.surface, &s, q)) continue;
            if (std::hypot(q[0] - c[0], q[1] - c[1], q[2] - c[2]) > tol) continue;
            apart[std::minmax(use.solid, f.solid)]++;
            break;
        }
    }
    const bool allMeshed = meshed.size() == run.size();
    if (joined > 0) {
        if (apart.empty() && allMeshed)
            Msg_PrintText(MSGF_NEWLINE, 0, "%ld node(s) where the solids touch made one: their meshes hold together.",
                          static_cast<long>(joined));
        else
            Msg_PrintText(MSGF_NEWLINE, 0, "%ld node(s) where the solids touch made one.", static_cast<long>(joined));
    }
    for (const auto& [pair, count] : apart)
        Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                      "Solids %ld and %ld touch, but %ld element face(s) where they touch are not shared: the mesh "
                      "does not hold together there (their touching faces are meshed unlike each other, or not "
                      "merged).",
                      static_cast<long>(pair.first), static_cast<long>(pair.second), count);
    return static_cast<int32_t>(apart.size());
}
