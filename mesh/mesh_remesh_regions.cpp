// Remeshing regions: the face table, edge classification, region growth from flat
// seeds, pairs and grown regions limited by the angle to the region's first face, lone faces
// moved into the region across their longest edge, one layer per region.
#include "mesh/mesh_remesh_regions.h"

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/records/element_record.h"
#include "core/records/layer_record.h"
#include "core/records/node_record.h"
#include "core/records/remesh_face_record.h"
#include "core/records/view_record.h"
#include "core/util/vec_math.h"
#include "core/group_codes.h"
#include "editing/modify/elem_split.h"
#include "entities/entity_hooks.h"
#include "platform/win/win.h"

namespace {

constexpr int32_t MSG_LOADING = 10746, MSG_PROPERTIES = 10743, MSG_FOUND = 10748;

using Faces = std::map<int32_t, RemeshFaceRecord>;

bool RegionNodePos(int32_t id, double p[3])
{
    NodeRecord n;
    int32_t key = id;
    if (id <= 0 || !Db_Read(key, &n)) return false;
    p[0] = n.x;
    p[1] = n.y;
    p[2] = n.z;
    return true;
}

// The record's key is the element ID, so a face and its element are found under the same number.
bool RegionWriteFace(const RemeshFaceRecord& f)
{
    int32_t key = f.element;
    return Db_Write(key, &f);
}

// Gives a working copy in memory; changes reach the table only through RegionWriteFace. The map is
// ordered by ID, which makes the region search repeatable.
Faces ReadFaces()
{
    Faces faces;
    for (int32_t id = Db_NextId(0, DBT_REMESH_FACE, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1); Id_IsValid(id);
         id = Db_NextId(0, DBT_REMESH_FACE, DB_SEEK_AT_OR_AFTER, SET_MAIN, id + 1, 1)) {
        RemeshFaceRecord f;
        int32_t key = id;
        if (Db_Read(key, &f)) faces[id] = f;
    }
    return faces;
}

// In degrees. The normals follow the corner order, so two coplanar faces with opposite corner
// order give 180, not 0.
double NormalAngle(const RemeshFaceRecord& a, const RemeshFaceRecord& b)
{
    return Vec_AngleBetween(a.normal, b.normal);
}

// The element takes the region's layer, made when missing with its title and colour.
bool AssignLayer(int32_t element, int32_t region, int32_t base)
{
    // Regions are numbered from 2 and base is the first layer above the existing ones. With
    // highest layer 7, base is 8 and region 2 gets layer 8, titled with number 1.
    const int32_t layer = region + base - 2;
    if (!Db_RecordExists(DBT_LAYER, SET_MAIN, layer)) {
        LayerRecord l{};
        std::snprintf(l.title, sizeof l.title, "Automesh Face %ld", static_cast<long>(region - 1));
        // Spreads the colours over 0 to 123: layer 8 gives 53, and layer 20 gives 137, which wraps
        // to 13.
        l.color = static_cast<uint16_t>((7 * layer - 3) % 124);
        int32_t key = layer;
        if (!Db_Write(key, &l)) return false;
    }
    ElementRecord e;
    int32_t key = element;
    if (!Db_Read(key, &e)) return false;
    e.layer = layer;
    return Db_Write(key, &e);
}

}  // namespace

// Fills in everything derived from the three corners. Edge k runs from corner k to the next one
// and angle k sits at corner k. When a node cannot be read it returns false before anything in the
// record is changed.
bool Remesh_FaceGeometry(RemeshFaceRecord* f)
{
    double p[3][3];
    for (int32_t k = 0; k < 3; k++)
        if (!RegionNodePos(f->corner[k], p[k])) return false;
    double u[3], v[3];
    for (int32_t k = 0; k < 3; k++) {
        const double* a = p[k];
        const double* b = p[(k + 1) % 3];
        f->length[k] =
            std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) + (b[2] - a[2]) * (b[2] - a[2]));
    }
    for (int32_t d = 0; d < 3; d++) {
        u[d] = p[1][d] - p[0][d];
        v[d] = p[2][d] - p[0][d];
    }
    f->angle[0] = Vec_AngleBetween(u, v);
    for (int32_t d = 0; d < 3; d++) {
        u[d] = p[0][d] - p[1][d];
        v[d] = p[2][d] - p[1][d];
    }
    f->angle[1] = Vec_AngleBetween(u, v);
    f->angle[2] = 180.0 - f->angle[0] - f->angle[1];
    // The start values lie outside any real size, so the first corner and edge replace them. The
    // comparisons are strict, so a tie goes to the lower index.
    f->largestAngle = -9.99e30;
    f->smallestAngle = 9.99e30;
    double longest = -1.0;
    f->shortest = 9.99e30;
    f->perimeter = 0;
    for (int32_t k = 0; k < 3; k++) {
        if (f->angle[k] > f->largestAngle) {
            f->largestAngle = f->angle[k];
            f->largestCorner = k;
        }
        if (f->angle[k] < f->smallestAngle) {
            f->smallestAngle = f->angle[k];
            f->smallestCorner = k;
        }
        f->perimeter += f->length[k];
        if (f->length[k] < f->shortest) {
            f->shortest = f->length[k];
            f->shortestEdge = k;
        }
        if (f->length[k] > longest) {
            longest = f->length[k];
            f->longestEdge = k;
        }
    }
    // The edge that is neither longest nor shortest. Lengths 3, 5, 4 give edge 2. When all are
    // equal, edge 0 is both longest and shortest, and edge 1 is taken.
    for (int32_t k = 0; k < 3; k++)
        if (k != f->longestEdge && k != f->shortestEdge) {
            f->otherEdge = k;
            break;
        }
    // A collapsed edge would divide by zero, so the ratio then keeps its earlier value.
    if (f->shortest > 1e-15) f->ratio = longest / f->shortest;
    return true;
}

// Edge p of f and edge q of g must be the same edge; both records receive the same kind and angle.
// Normals less than 0.1 degrees apart count as flat, with the angle stored as exactly 0.
void Remesh_ClassifyEdge(RemeshFaceRecord* f, int32_t p, RemeshFaceRecord* g, int32_t q)
{
    const double angle = NormalAngle(*f, *g);
    if (std::fabs(angle) < 0.1) {
        f->edgeKind[p] = g->edgeKind[q] = REMESH_EDGE_FLAT;
        f->edgeAngle[p] = g->edgeAngle[q] = 0.0;
        return;
    }
    double a[3], b[3];
    RegionNodePos(f->corner[p], a);
    RegionNodePos(f->corner[(p + 1) % 3], b);
    double d = 0;
    // Sums to twice the distance, along f's normal, from the edge's midpoint to the midpoint of
    // the two centres. With f and the edge at z = 0, normal +z and g's centre at z = 1, d is 1 and
    // the edge is a fold out; a g centre below the plane gives a fold in.
    for (int32_t k = 0; k < 3; k++) d += (f->centre[k] + g->centre[k] - a[k] - b[k]) * f->normal[k];
    f->edgeKind[p] = g->edgeKind[q] = d > 1e-8 ? REMESH_EDGE_FOLD_OUT : REMESH_EDGE_FOLD_IN;
    f->edgeAngle[p] = g->edgeAngle[q] = angle;
}

// Collects the triangles first, then links them through shared edges, then classifies the edges,
// since classifying needs both faces complete. The table is written last, and the region search
// and the meshing work from it.
bool Remesh_LoadFaces(int32_t elementList, int32_t* freeEdges)
{
    Msg_Print(MSGF_HILITE, MSG_LOADING);
    Faces faces;
    std::map<std::pair<int32_t, int32_t>, std::vector<std::pair<int32_t, int32_t>>>
        edges;  // sorted nodes -> (face, edge)
    for (int32_t id = IdList_Next(DBT_ID_BITS, elementList, -1); Id_IsValid(id);
         id = IdList_Next(DBT_ID_BITS, elementList, id)) {
        ElementRecord e;
        int32_t key = id;
        // Elements other than three-node triangles are left out, so an edge shared with one of
        // them counts as free.
        if (!Db_Read(key, &e) || e.topology != TOPO_TRIA3) continue;
        RemeshFaceRecord f{};
        f.element = id;
        for (int32_t k = 0; k < 3; k++) f.corner[k] = e.node[k];
        double p[3][3];
        if (!RegionNodePos(e.node[0], p[0]) || !RegionNodePos(e.node[1], p[1]) || !RegionNodePos(e.node[2], p[2]))
            continue;
        double u[3], v[3];
        for (int32_t d = 0; d < 3; d++) {
            f.centre[d] = (p[0][d] + p[1][d] + p[2][d]) / 3.0;
            u[d] = p[1][d] - p[0][d];
            v[d] = p[2][d] - p[0][d];
        }
        f.normal[0] = u[1] * v[2] - u[2] * v[1];
        f.normal[1] = u[2] * v[0] - u[0] * v[2];
        f.normal[2] = u[0] * v[1] - u[1] * v[0];
        Vec_Normalize(&f.normal[0], &f.normal[1], &f.normal[2], true);
        if (!Remesh_FaceGeometry(&f)) continue;
        faces[id] = f;
        for (int32_t k = 0; k < 3; k++) {
            const int32_t a = f.corner[k], b = f.corner[(k + 1) % 3];
            // With the nodes sorted, both faces reach the same entry even though they usually run
            // along the edge in opposite directions.
            edges[{std::min(a, b), std::max(a, b)}].push_back({id, k});
        }
    }
    *freeEdges = 0;
    for (const auto& [key, users] : edges) {
        // Only an edge with exactly two faces links them. One face makes it a free edge; three or
        // more leave it unlinked and uncounted, with neighbour 0 for each.
        if (users.size() != 2) {
            *freeEdges += users.size() == 1 ? 1 : 0;
            continue;
        }
        faces[users[0].first].neighbour[users[0].second] = users[1].first;
        faces[users[1].first].neighbour[users[1].second] = users[0].first;
    }
    Msg_Print(MSGF_HILITE, MSG_PROPERTIES);
    for (auto& [id, f] : faces)
        for (int32_t k = 0; k < 3; k++) {
            // Classifying an edge sets both of its faces, so it is skipped when the second face
            // comes round.
            if (f.edgeKind[k] != REMESH_EDGE_NONE || f.neighbour[k] == 0) continue;
            RemeshFaceRecord& g = faces[f.neighbour[k]];
            // Finds the edge of g that leads back to this face. The links are mutual, so if it is
            // not edge 0 or 1 it is 2.
            const int32_t q = g.neighbour[0] == id ? 0 : g.neighbour[1] == id ? 1 : 2;
            Remesh_ClassifyEdge(&f, k, &g, q);
        }
    for (const auto& [id, f] : faces)
        if (!RegionWriteFace(f)) return false;
    return true;
}

// Assigns each face to one region in three passes, each taking only what the earlier ones left:
// flat areas, pairs, then growth over folds. Returns the number of regions formed, before lone
// faces are moved, or -1 when a face or layer cannot be written.
int32_t Remesh_FindRegions(double tolerance, double ratioLimit)
{
    const int32_t highest = Db_NextId(0, DBT_LAYER, DB_SEEK_AT_OR_BEFORE, SET_MAIN, 99999999, 1);
    const int32_t base = (Id_IsValid(highest) && highest > 0 ? highest : 0) + 1;
    Faces faces = ReadFaces();
    std::set<int32_t> unassigned, seeds;
    for (const auto& [id, f] : faces) {
        unassigned.insert(id);
        int32_t flat = 0;
        for (int32_t k = 0; k < 3; k++) flat += f.edgeKind[k] == REMESH_EDGE_FLAT;
        // At least two flat edges make a face a seed, that is, a face well inside a flat area.
        if (flat >= 2) seeds.insert(id);
    }
    std::vector<std::vector<int32_t>> regions;
    // Seeds joined by flat edges; a flat neighbour that is no seed joins without growing further.
    while (!seeds.empty()) {
        std::vector<int32_t> region;
        std::set<int32_t> front = {*seeds.begin()};
        // The lowest ID in the front goes next. As the front is a set, a seed reached from two
        // sides is still handled once.
        while (!front.empty()) {
            const int32_t id = *front.begin();
            front.erase(front.begin());
            region.push_back(id);
            unassigned.erase(id);
            seeds.erase(id);
            const RemeshFaceRecord& f = faces[id];
            for (int32_t k = 0; k < 3; k++) {
                const int32_t n = f.neighbour[k];
                if (f.edgeKind[k] != REMESH_EDGE_FLAT || n == 0) continue;
                if (seeds.count(n)) front.insert(n);
                else if (unassigned.count(n)) {
                    region.push_back(n);
                    unassigned.erase(n);
                }
            }
        }
        regions.push_back(region);
    }
    // Pairs across a flat longest edge.
    for (const auto& [id, f] : faces) {
        // An earlier pair may have taken this face already, since the loop still visits both of
        // its members.
        if (!unassigned.count(id)) continue;
        const int32_t n = f.neighbour[f.longestEdge];
        if (f.edgeKind[f.longestEdge] == REMESH_EDGE_FLAT && n != 0 && unassigned.count(n)) {
            regions.push_back({id, n});
            unassigned.erase(id);
            unassigned.erase(n);
        }
    }
    // Growth from the lowest unassigned face, limited by the angle to its normal.
    while (!unassigned.empty()) {
        const int32_t start = *unassigned.begin();
        // Candidates are measured against the first face, not just the neighbour, so a gentle
        // curve cannot drift on without end. With tolerance 20 and steps of 8 degrees, the faces
        // at 8 and 16 degrees join and the one at 24 does not.
        const RemeshFaceRecord baseFace = faces[start];
        int32_t mode = 4;
        std::vector<int32_t> region;
        std::set<int32_t> front = {start};
        unassigned.erase(start);
        while (!front.empty()) {
            const int32_t id = *front.begin();
            front.erase(front.begin());
            region.push_back(id);
            const RemeshFaceRecord& f = faces[id];
            for (int32_t k = 0; k < 3; k++) {
                const int32_t n = f.neighbour[k];
                if (n == 0 || !unassigned.count(n)) continue;
                const RemeshFaceRecord& g = faces[n];
                const double s = f.perimeter > 0 ? g.perimeter / f.perimeter : 0.0;
                bool joins = NormalAngle(baseFace, g) < tolerance && std::fabs(f.edgeAngle[k]) < tolerance;
                // After a join across a fold the next candidates must also be similar in size:
                // with ratioLimit 3 the perimeters may differ by less than a factor of 3 either
                // way. Mode 4, at the start and after a flat join, skips this test.
                if (mode != 4) joins = joins && s > 1.0 / ratioLimit && s < ratioLimit;
                if (!joins) continue;
                front.insert(n);
                // Taken out as soon as it is queued, so no other face can queue it again.
                unassigned.erase(n);
                mode = f.edgeKind[k] == REMESH_EDGE_FOLD_IN ? 2 : f.edgeKind[k] == REMESH_EDGE_FOLD_OUT ? 3 : 4;
            }
        }
        regions.push_back(region);
    }
    // Numbering: region k (from 1) is set k + 1.
    for (size_t r = 0; r < regions.size(); r++)
        for (int32_t id : regions[r]) faces[id].region = static_cast<int32_t>(r) + 2;
    // A lone face among other regions moves across its nearly flat longest edge.
    for (auto& [id, f] : faces) {
        bool alone = true;
        for (int32_t k = 0; k < 3; k++) {
            const auto it = faces.find(f.neighbour[k]);
            // A free edge has neighbour 0, which is not in the map, so a face on the rim is not
            // alone. This also guarantees that the neighbour looked up for the move exists.
            if (it == faces.end() || it->second.region == f.region) alone = false;
        }
        // Regions change in place in ID order, so a later face sees the moves made before it.
        if (alone && std::fabs(f.edgeAngle[f.longestEdge]) < tolerance)
            f.region = faces[f.neighbour[f.longestEdge]].region;
    }
    for (const auto& [id, f] : faces)
        if (!RegionWriteFace(f) || !AssignLayer(id, f.region, base)) return -1;
    Msg_Print(MSGF_HILITE, MSG_FOUND, static_cast<long>(regions.size()));
    return static_cast<int32_t>(regions.size());
}

// Returns the ID of the first face that is unreadable or inconsistent, or 0 when none is; IDs
// start at 1, so 0 is unambiguous. Region 0 passes, as faces have it before the region search. The
// edge kind test relies on the kinds being numbered from none up to fold in/out with
// REMESH_EDGE_FOLD_OUT last.
int32_t Remesh_CheckFaceTable()
{
    for (int32_t id = Db_NextId(0, DBT_REMESH_FACE, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1); Id_IsValid(id);
         id = Db_NextId(0, DBT_REMESH_FACE, DB_SEEK_AT_OR_AFTER, SET_MAIN, id + 1, 1)) {
        RemeshFaceRecord f;
        int32_t key = id;
        if (!Db_Read(key, &f)) return id;
        bool ok = f.element == id && f.region >= 0;
        for (int32_t k = 0; k < 3 && ok; k++)
            ok = f.corner[k] > 0 && f.neighbour[k] >= 0 && f.neighbour[k] != id && f.edgeKind[k] >= REMESH_EDGE_NONE &&
                 f.edgeKind[k] <= REMESH_EDGE_FOLD_OUT;
        if (!ok) return id;
    }
    return 0;
}

// Lets other sources store a face under the same key rule as the local writer.
bool Remesh_WriteFace(const RemeshFaceRecord& f) { return RegionWriteFace(f); }
