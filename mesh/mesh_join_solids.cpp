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

int32_t Mesh_JoinTouchingSolids(int32_t highestBefore, const std::vector<int32_t>& elementsBefore)
{
    const int32_t list = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, 1);
    if (!Id_IsValid(list)) return 0;
    int32_t made = 0, left = 0;
    for (int32_t id : Db_Ids(DBT_NODE))
        if (id > highestBefore && IdList_Add(DBT_ID_BITS, list, id)) made++;
    // Older nodes the run's elements took up (those of faces meshed before) are the run's too.
    std::set<int32_t> older;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        if (std::binary_search(elementsBefore.begin(), elementsBefore.end(), id)) continue;
        ElementRecord e;
        int32_t key = id;
        if (!Db_Read(key, &e)) continue;
        for (int32_t n : e.node)
            if (n > 0 && n <= highestBefore) older.insert(n);
    }
    for (int32_t n : older)
        if (Db_RecordExists(DBT_NODE, SET_MAIN, n) && IdList_Add(DBT_ID_BITS, list, n)) made++;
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
    // The first use's midside nodes, ascending (none on linear elements), and the solid of a later
    // use whose midside nodes differ: the two share the face's corners only.
    std::array<int32_t, 4> midsides{};
    int32_t unlike = 0;
};

bool IsVolume(int32_t topology)
{
    switch (topology) {
    case TOPO_TETRA4:
    case TOPO_TETRA10:
    case TOPO_WEDGE6:
    case TOPO_WEDGE15:
    case TOPO_BRICK8:
    case TOPO_BRICK20:
    case TOPO_PYRAMID:
        return true;
    default:
        return false;
    }
}

bool NodeAt(int32_t id, double p[3])
{
    NodeRecord n;
    int32_t key = id;
    if (id <= 0 || !Db_Read(key, &n)) return false;
    p[0] = n.x, p[1] = n.y, p[2] = n.z;
    return true;
}

}  // namespace

std::vector<int32_t> Mesh_ElementIds()
{
    std::vector<int32_t> ids;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

int32_t Mesh_SayJoinedSolids(const std::vector<int32_t>& solids, const std::vector<int32_t>& elementsBefore,
                             int32_t joined)
{
    const std::set<int32_t> run(solids.begin(), solids.end());
    // The element faces of the run's new solid elements and of the meshes other solids had
    // already, and how many elements use each: a solid meshed now beside one meshed before holds
    // together with it only where they share faces.
    std::unordered_map<FaceKey, FaceUse, FaceKeyHash> faces;
    std::set<int32_t> meshed, before;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        int32_t key = id;
        if (!Db_Read(key, &e) || !IsVolume(e.topology) || e.attachTo <= 0) continue;
        const bool isNew = !std::binary_search(elementsBefore.begin(), elementsBefore.end(), id);
        if (isNew != (run.count(e.attachTo) != 0)) continue;
        int32_t count = 0;
        bool midside = false;
        const ElemFaceEntry* table = Elem_FaceTable(e.topology, &count, &midside);
        if (table == nullptr) continue;
        (isNew ? meshed : before).insert(e.attachTo);
        for (int32_t f = 0; f < count; f++) {
            if (table[f].kind != ELEM_FACE_PLAIN) continue;
            FaceKey k = {0, 0, 0, 0};
            const int corners = table[f].triangle ? 3 : 4;
            for (int c = 0; c < corners; c++) k[static_cast<size_t>(c)] = e.node[table[f].slot[c]];
            std::sort(k.begin(), k.begin() + corners);
            std::array<int32_t, 4> mids{};
            const int sides = std::min(4, static_cast<int>(table[f].count) - corners);
            for (int m = 0; m < sides; m++) mids[static_cast<size_t>(m)] = e.node[table[f].slot[corners + m]];
            std::sort(mids.begin(), mids.begin() + std::max(0, sides));
            FaceUse& use = faces[k];
            if (use.uses++ == 0) {
                use.solid = e.attachTo;
                use.midsides = mids;
            } else if (mids != use.midsides && use.unlike == 0) {
                use.unlike = e.attachTo;
            }
        }
    }
    // The kernel faces of the meshed solids, and the extent of their meshes.
    std::vector<JoinFace> solidFaces;
    for (int32_t id : Db_Ids(DBT_SURFACE)) {
        if (meshed.empty() || meshed.size() + before.size() < 2) break;
        SurfaceRecord s;
        int32_t key = id;
        if (!Db_Read(key, &s) || s.kind != SURF_SOLID_FACE) continue;
        Kernel_Select(s.engineIndex);
        const SolidEngine* e = Kernel_Current();
        const int32_t body = e != nullptr && e->getBodyUsing != nullptr ? e->getBodyUsing(s.faceHandle) : -1;
        if (meshed.count(body) == 0 && before.count(body) == 0) continue;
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
        double p[4][3], c[3] = {0, 0, 0}, size = 0;
        bool read = true;
        for (int i = 0; i < corners && read; i++) {
            read = NodeAt(k[static_cast<size_t>(i)], p[i]);
            for (int d = 0; d < 3; d++) c[d] += p[i][d] / corners;
            for (int j = 0; j < i; j++)
                size = std::max(size, std::hypot(p[i][0] - p[j][0], p[i][1] - p[j][1], p[i][2] - p[j][2]));
        }
        if (!read || size <= 0) continue;
        const double tol = std::max(1e-6 * extent, 1e-3 * size);
        // The face's own normal: on a curved face its middle lies off the face along it (the chord's
        // sag), while a face that only ends on the face's boundary stands across it.
        double n[3] = {0, 0, 0};
        for (int i = 0; i < corners; i++) {
            const double* a = p[i];
            const double* b = p[(i + 1) % corners];
            n[0] += (a[1] - c[1]) * (b[2] - c[2]) - (a[2] - c[2]) * (b[1] - c[1]);
            n[1] += (a[2] - c[2]) * (b[0] - c[0]) - (a[0] - c[0]) * (b[2] - c[2]);
            n[2] += (a[0] - c[0]) * (b[1] - c[1]) - (a[1] - c[1]) * (b[0] - c[0]);
        }
        const double nl = std::hypot(n[0], n[1], n[2]);
        if (nl <= 0) continue;
        for (const JoinFace& f : solidFaces) {
            // Two solids meshed before are not this run's to judge.
            if (f.solid == use.solid || (meshed.count(f.solid) == 0 && meshed.count(use.solid) == 0)) continue;
            bool inBox = true;
            for (int d = 0; d < 3 && inBox; d++) inBox = c[d] >= f.box[d] - size && c[d] <= f.box[d + 3] + size;
            if (!inBox) continue;
            SurfaceRecord s;
            int32_t key = f.surface;
            double q[3];
            if (!Db_Read(key, &s) || !Surf_ProjectPoint(c, 1e-8, f.surface, &s, q)) continue;
            const double off[3] = {q[0] - c[0], q[1] - c[1], q[2] - c[2]};
            const double sag = std::hypot(off[0], off[1], off[2]);
            if (sag > tol) {
                // Off by more than the tolerance: only a chord of a curved face, its middle off the face
                // along its own normal and by no more than a sag of a face of this size.
                if (sag > 0.25 * size) continue;
                if (std::fabs(off[0] * n[0] + off[1] * n[1] + off[2] * n[2]) < 0.9 * sag * nl) continue;
            }
            // Its corners are nodes of the face: each lies on it.
            bool on = true;
            for (int i = 0; i < corners && on; i++) {
                double r[3];
                on = Surf_ProjectPoint(p[i], 1e-8, f.surface, &s, r) &&
                     std::hypot(r[0] - p[i][0], r[1] - p[i][1], r[2] - p[i][2]) <= tol;
            }
            if (!on) continue;
            apart[std::minmax(use.solid, f.solid)]++;
            break;
        }
    }
    // Faces two solids share by their corners whose midside nodes are each solid's own: the
    // elements meet at the corners and part along the edges.
    std::map<std::pair<int32_t, int32_t>, long> midsidesApart;
    for (const auto& [k, use] : faces)
        if (use.uses == 2 && use.unlike != 0 && use.unlike != use.solid) midsidesApart[std::minmax(use.solid, use.unlike)]++;
    const bool allMeshed = meshed.size() == run.size();
    if (joined > 0) {
        if (apart.empty() && midsidesApart.empty() && allMeshed)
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
    for (const auto& [pair, count] : midsidesApart)
        Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                      "Solids %ld and %ld share %ld element face(s) where they touch by their corners only: the "
                      "midside nodes of those faces are not shared, and the mesh does not hold together there.",
                      static_cast<long>(pair.first), static_cast<long>(pair.second), count);
    for (int32_t solid : run)
        if (meshed.count(solid) == 0)
            Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0, "Solid %ld was not meshed: no solid element was made on it.",
                          static_cast<long>(solid));
    return static_cast<int32_t>(apart.size() + midsidesApart.size());
}
