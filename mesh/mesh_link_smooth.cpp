// Smoothing of linked surface meshes: Laplacian passes over the element edges, in space and then
// in the surface's parameters, with every pass's moves refused where they would invert an element.
#include "mesh/mesh_link_smooth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/geom_links.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/surface_record.h"
#include "entities/elements/elem_midside.h"
#include "geometry/surf_definition.h"
#include "solids/binding/engine_table.h"

namespace {

// Moves the free nodes of a surface mesh towards the average of their neighbours while keeping
// elements from turning over. Link_SmoothSlaveMesh loads nodes, edges and faces into tables, runs
// SmoothStage on positions in space and, for a non-planar surface, again on surface parameters.
// Edges and faces refer to nodes by table index, so the same tables serve both stages. In a node,
// pos is the accepted position and next the proposed one; the two must be equal when a stage
// starts. Records are written only after the last stage.
constexpr double LINK_SMOOTH_NOWHERE = 9.99e30;
// Serves both as the projection tolerance and as the convergence limit of the parameter stage.
constexpr double PARAM_TOLERANCE = 0.001;

// The corners of one element by table index (-1 where a corner is not in the table).
struct Face {
    // Only elements with all corners in the table are kept as faces, so the tests below index the
    // nodes without checking for -1.
    int32_t corner[4];
    int32_t count;
};

// Sums over the outline, which gives a normal of twice the enclosed area and also works for a
// warped quadrilateral. The unit square in the xy plane, taken counterclockwise, gives (0, 0, 2).
void Newell(const std::vector<LinkSmoothNode>& nodes, const Face& f, bool useNext, double out[3])
{
    out[0] = out[1] = out[2] = 0.0;
    for (int32_t k = 0; k < f.count; k++) {
        const LinkSmoothNode &p = nodes[f.corner[k]], &q = nodes[f.corner[(k + 1) % f.count]];
        const double* a = useNext ? p.next : p.pos;
        const double* b = useNext ? q.next : q.pos;
        out[0] += (a[1] - b[1]) * (a[2] + b[2]);
        out[1] += (a[2] - b[2]) * (a[0] + b[0]);
        out[2] += (a[0] - b[0]) * (a[1] + b[1]);
    }
}

// Each corner pair of a triangle or quadrilateral turns the same way as the element as a whole.
bool Turned(const std::vector<LinkSmoothNode>& nodes, const Face& f, const double reference[3])
{
    for (int32_t k = 0; k < f.count; k++) {
        const double* o = nodes[f.corner[k]].next;
        const double* a = nodes[f.corner[(k + 1) % f.count]].next;
        const double* b = nodes[f.corner[(k + f.count - 1) % f.count]].next;
        const double u[3] = {a[0] - o[0], a[1] - o[1], a[2] - o[2]}, v[3] = {b[0] - o[0], b[1] - o[1], b[2] - o[2]};
        const double c[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        // The cross product of the edges leaving a corner must point to the reference side. Zero
        // counts as turned, so a collapsed or straightened corner is refused, and a quadrilateral
        // folded at one corner is caught.
        if (c[0] * reference[0] + c[1] * reference[1] + c[2] * reference[2] <= 0.0) return true;
    }
    return false;
}

// One stage of passes; the faces' orientation at the stage's start is the one kept.
void SmoothStage(std::vector<LinkSmoothNode>* nodes, const std::vector<LinkSmoothEdge>& edges,
                 const std::vector<Face>& faces, int32_t passes, double tolerance)
{
    std::vector<std::array<double, 3>> reference(faces.size());
    std::vector<bool> checked(faces.size());
    for (size_t i = 0; i < faces.size(); i++) {
        Newell(*nodes, faces[i], false, reference[i].data());
        const double len = std::sqrt(reference[i][0] * reference[i][0] + reference[i][1] * reference[i][1] +
                                     reference[i][2] * reference[i][2]);
        // An element already turned over or flat at the start has no orientation to keep.
        checked[i] = len > 0.0 && !Turned(*nodes, faces[i], reference[i].data());
    }
    std::vector<int32_t> neighbours(nodes->size());
    for (int32_t pass = 0; pass < passes; pass++) {
        // Starting from the current position leaves fixed nodes and nodes without active edges
        // where they are.
        for (LinkSmoothNode& n : *nodes)
            for (int c = 0; c < 3; c++) n.next[c] = n.pos[c];
        std::fill(neighbours.begin(), neighbours.end(), 0);
        for (const LinkSmoothEdge& e : edges) {
            if (!e.active || (*nodes)[e.a].fixed) continue;
            LinkSmoothNode& a = (*nodes)[e.a];
            // The first neighbour clears the copied position, so that next becomes a pure sum of
            // neighbours.
            if (neighbours[e.a]++ == 0) a.next[0] = a.next[1] = a.next[2] = 0.0;
            // Sums pos and not next, so the result does not depend on the order of the edges.
            // Neighbours at x = 0, 2, 4 and 10 add up to 16 and put the node at 4.
            for (int c = 0; c < 3; c++) a.next[c] += (*nodes)[e.b].pos[c];
        }
        for (size_t i = 0; i < nodes->size(); i++)
            if (neighbours[i] > 0)
                for (int c = 0; c < 3; c++) (*nodes)[i].next[c] /= neighbours[i];
        // Moves that turn an element over are taken back; taking one back can only undo others'
        // inversions, so the loop ends within one round per element.
        for (size_t round = 0; round <= faces.size(); round++) {
            bool reverted = false;
            for (size_t i = 0; i < faces.size(); i++) {
                if (!checked[i] || !Turned(*nodes, faces[i], reference[i].data())) continue;
                // It is not known which corner caused the turn, so all of them go back to their
                // accepted positions. This changes the shape of adjacent elements, hence the
                // further rounds.
                for (int32_t k = 0; k < faces[i].count; k++) {
                    LinkSmoothNode& n = (*nodes)[faces[i].corner[k]];
                    for (int c = 0; c < 3; c++) {
                        // Counts only real changes: a face whose corners are already back must not
                        // keep the rounds going.
                        reverted = reverted || n.next[c] != n.pos[c];
                        n.next[c] = n.pos[c];
                    }
                }
            }
            if (!reverted) break;
        }
        bool converged = true;
        for (LinkSmoothNode& n : *nodes) {
            for (int c = 0; c < 3; c++) {
                // Measured per coordinate, over all nodes. With a tolerance of zero the passes
                // stop early only when nothing moves at all.
                if (std::fabs(n.next[c] - n.pos[c]) > tolerance) converged = false;
                n.pos[c] = n.next[c];
            }
        }
        if (converged) break;
    }
}

// Reads before writing so that the other fields of the record survive; an unreadable node is
// skipped.
void WriteNode(int32_t id, const double xyz[3])
{
    NodeRecord n;
    if (!Db_Read(id, &n)) return;
    n.x = xyz[0];
    n.y = xyz[1];
    n.z = xyz[2];
    int32_t key = id;
    Db_Write(key, &n);
}

}  // namespace

// Brings parameters that lie on both sides of a periodic seam into one continuous range, by
// shifting nodes a whole period. With period 1 and a chain at 0.90, 0.95 and 0.05, the spread of
// 0.90 triggers the shift, most nodes lie above the middle 0.50, and 0.05 becomes 1.05.
void Link_UnwrapParams(const bool closed[2], const double period[2], std::vector<LinkSmoothNode>* nodes,
                       const std::vector<LinkSmoothEdge>& edges)
{
    if (nodes->empty()) return;
    for (int d = 0; d < 2; d++) {
        const double p = std::fabs(period[d]);
        if (!closed[d] || !(p > 0.0)) continue;
        double lo = LINK_SMOOTH_NOWHERE, hi = -LINK_SMOOTH_NOWHERE;
        for (const LinkSmoothNode& n : *nodes) {
            lo = std::min(lo, n.pos[d]);
            hi = std::max(hi, n.pos[d]);
        }
        // A mesh spanning no more than 55% of the period is taken as not crossing the seam.
        if (!(hi - lo > 0.55 * p)) continue;
        const double middle = lo + (hi - lo) / 2;
        size_t below = 0, above = 0;
        for (const LinkSmoothNode& n : *nodes) {
            if (n.pos[d] < middle) below++;
            if (n.pos[d] > middle) above++;
        }
        // The side with fewer nodes is the one that moves; a tie moves the lower side up.
        const bool moveDown = below > above;
        bool any = false;
        // A shift spreads along the edges and may need several passes to reach every node. The
        // limit ends the loop for a mesh that runs right round the surface, where no set of shifts
        // can settle all edges.
        for (size_t pass = 0; pass < nodes->size(); pass++) {
            bool shifted = false;
            for (const LinkSmoothEdge& e : edges) {
                double& a = (*nodes)[e.a].pos[d];
                double& b = (*nodes)[e.b].pos[d];
                // An edge longer than half the period is taken to cross the seam, its ends being
                // closer the other way round.
                if (std::fabs(a - b) <= p / 2) continue;
                double& larger = a > b ? a : b;
                double& smaller = a > b ? b : a;
                if (moveDown) larger -= p;
                else smaller += p;
                shifted = true;
            }
            any = any || shifted;
            if (!shifted) break;
        }
        // Keeps next equal to pos, which SmoothStage relies on for its first orientation check.
        if (any)
            for (LinkSmoothNode& n : *nodes) n.next[d] = n.pos[d];
    }
}

// Applies only to solid faces, whose closed directions and periods come from the engine. When the
// engine cannot supply them, the parameters stay as they are.
void Link_UnwrapPeriodicParams(const SurfaceRecord* surface, std::vector<LinkSmoothNode>* nodes,
                               const std::vector<LinkSmoothEdge>& edges)
{
    if (surface->kind != SURF_SOLID_FACE) return;
    Kernel_Select(surface->engineIndex);
    const SolidEngine* e = Kernel_Current();
    uint8_t uc = 0, vc = 0;
    double period[2] = {0.0, 0.0};
    if (e == nullptr || e->faceIsClosed == nullptr ||
        !e->faceIsClosed(surface->faceHandle, &uc, &vc, &period[0], &period[1]))
        return;
    const bool closed[2] = {uc != 0, vc != 0};
    Link_UnwrapParams(closed, period, nodes, edges);
}

bool Link_SmoothSlaveMesh(const LinkSmoothParams* params)
{
    // Fixed nodes: the given list, else the nodes on the surface's curves and points.
    const int32_t fixedSet = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER,
                                        std::max({params->nodes, params->elements, params->fixedNodes, 2}) + 1);
    // The search for this set's number starts above the caller's lists, so filling the set cannot
    // alter one of them.
    IdList_Reserve(DBT_ID_BITS, fixedSet);
    // Deletes the scratch set on every return, including the early failures below.
    struct Drop {
        int32_t set;
        ~Drop() { Db_DeleteSet(DBT_ID_BITS, set); }
    } drop{fixedSet};
    if (params->fixedNodes != 0) {
        if (!IdList_AddList(DBT_ID_BITS, params->fixedNodes, fixedSet)) return false;
    } else if (!IdList_CollectGeomLinks(DBT_SURFACE, params->surface, DBT_ID_BITS, fixedSet, true, true, true)) {
        return false;
    }

    std::vector<LinkSmoothNode> nodes;
    std::map<int32_t, int32_t> index;
    double lo[3] = {LINK_SMOOTH_NOWHERE, LINK_SMOOTH_NOWHERE, LINK_SMOOTH_NOWHERE},
           hi[3] = {-LINK_SMOOTH_NOWHERE, -LINK_SMOOTH_NOWHERE, -LINK_SMOOTH_NOWHERE};
    for (int32_t id = IdList_Next(DBT_ID_BITS, params->nodes, -1); id != ID_NONE_UP;
         id = IdList_Next(DBT_ID_BITS, params->nodes, id)) {
        NodeRecord r;
        // An unreadable node gets no table entry, so elements using it lose those edges and are
        // left out of the inversion test.
        if (!Db_Read(id, &r)) continue;
        LinkSmoothNode n{IdList_Contains(DBT_ID_BITS, fixedSet, id), {r.x, r.y, r.z}, {r.x, r.y, r.z}, id};
        for (int c = 0; c < 3; c++) {
            lo[c] = std::min(lo[c], n.pos[c]);
            hi[c] = std::max(hi[c], n.pos[c]);
        }
        index[id] = static_cast<int32_t>(nodes.size());
        nodes.push_back(n);
    }
    double tolerance = params->tolerance;
    // A tolerance of zero asks for one derived from the mesh: a box of 20 by 5 by 1 gives 0.002.
    if (tolerance == 0.0 && !nodes.empty()) tolerance = 1e-4 * std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]});

    // Edges of the corner outlines, each directed pair once, sorted; the faces for the
    // inversion test.
    std::vector<LinkSmoothEdge> edges;
    std::vector<Face> faces;
    bool midside = false;
    for (int32_t id = IdList_Next(DBT_ID_BITS, params->elements, -1); id != ID_NONE_UP;
         id = IdList_Next(DBT_ID_BITS, params->elements, id)) {
        ElementRecord e;
        int32_t key = id;
        if (!Db_Read(key, &e)) continue;
        int32_t corners = 0;
        // Higher-order elements take part with their corners only; their midside nodes are handled
        // at the end. Other topologies are ignored.
        if (e.topology == TOPO_TRIA3 || e.topology == TOPO_TRIA6) corners = 3;
        if (e.topology == TOPO_QUAD4 || e.topology == TOPO_QUAD8) corners = 4;
        if (corners == 0) continue;
        midside = midside || e.topology == TOPO_TRIA6 || e.topology == TOPO_QUAD8;
        Face f{{-1, -1, -1, -1}, corners};
        bool whole = true;
        for (int32_t k = 0; k < corners; k++) {
            const auto it = index.find(e.node[k]);
            f.corner[k] = it == index.end() ? -1 : it->second;
            // An element with a corner outside the table still pulls through its known edges but
            // cannot be tested for inversion.
            whole = whole && f.corner[k] >= 0;
        }
        for (int32_t k = 0; k < corners; k++) {
            const int32_t a = f.corner[k], b = f.corner[(k + 1) % corners];
            if (a < 0 || b < 0) continue;
            // Both directions are needed, since SmoothStage moves only the node at the a end of an
            // edge.
            edges.push_back({a, b, true});
            edges.push_back({b, a, true});
        }
        if (whole) faces.push_back(f);
    }
    std::sort(edges.begin(), edges.end(),
              [](const LinkSmoothEdge& x, const LinkSmoothEdge& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; });
    // An edge shared by two elements appears twice in each direction, and sorting puts the copies
    // side by side. Switching off the repeats keeps that neighbour from counting double against
    // one on the mesh's rim.
    for (size_t i = 1; i < edges.size(); i++)
        if (edges[i].a == edges[i - 1].a && edges[i].b == edges[i - 1].b) edges[i].active = false;

    SmoothStage(&nodes, edges, faces, params->spacePasses, tolerance);

    // Parameter stage on a surface that is not planar.
    bool inParams = false;
    SurfaceRecord s{};
    int32_t key = params->surface;
    if (params->paramPasses > 0 && Db_Read(key, &s)) {
        double corners[4][3];
        if (!Surf_IsPlanar(params->surface, corners)) {
            bool projected = true;
            // Works on a copy, so a projection that fails halfway leaves the result of the space
            // stage intact.
            std::vector<LinkSmoothNode> uv = nodes;
            for (LinkSmoothNode& n : uv) {
                double u = 0.0, v = 0.0;
                if (!Surf_ProjectOnDefinition(params->surface, &s, n.pos, PARAM_TOLERANCE, &u, &v)) {
                    projected = false;
                    break;
                }
                n.pos[0] = n.next[0] = u;
                n.pos[1] = n.next[1] = v;
                // With a zero third coordinate the orientation tests work unchanged on the flat
                // parameter plane.
                n.pos[2] = n.next[2] = 0.0;
            }
            // A node that cannot be projected keeps the mesh in space.
            if (projected) {
                // Must come before smoothing: averaging neighbours at 0.95 and 0.05 across a seam
                // would give 0.5, on the far side of the surface.
                Link_UnwrapPeriodicParams(&s, &uv, edges);
                SmoothStage(&uv, edges, faces, params->paramPasses, PARAM_TOLERANCE);
                // From here on pos holds parameters and not space coordinates, which inParams
                // tells the write-back below.
                nodes = uv;
                inParams = true;
            }
        }
    }

    // Write back the free nodes.
    SurfaceDefinition* d = nullptr;
    // Loaded once for all nodes and needed only by surfaces evaluated without the engine. If
    // loading fails, d stays null and those nodes are skipped.
    if (inParams && !Surf_LoadDefinition(nullptr, params->surface, &s, &d, false, false, false)) d = nullptr;
    for (const LinkSmoothNode& n : nodes) {
        if (n.fixed) continue;
        if (!inParams) {
            WriteNode(n.id, n.pos);
            continue;
        }
        double xyz[3];
        if (s.kind == SURF_SOLID_FACE) {
            Kernel_Select(s.engineIndex);
            const SolidEngine* e = Kernel_Current();
            // A node whose parameters cannot be turned into a point keeps its stored position.
            if (e == nullptr || e->uvToXYZ == nullptr || !e->uvToXYZ(s.faceHandle, n.pos[0], n.pos[1], xyz)) continue;
        } else {
            if (d == nullptr) continue;
            Surf_EvalDefinition(d, true, n.pos[0], n.pos[1], xyz);
        }
        WriteNode(n.id, xyz);
    }
    if (d != nullptr) Surf_FreeDefinition(&d);
    // Runs after the corner nodes are written, and before the scratch set passed to it is deleted
    // on return.
    if (midside) Elem_UpdateMidsideNodes(params->elements, fixedSet);
    return true;
}
