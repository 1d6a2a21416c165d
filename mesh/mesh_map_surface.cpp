// Mapped meshes of solid faces and boundary surfaces: perimeter read from the driver's boundary
// points, interior by transfinite interpolation, elements by the grid generator, then the quality
// test (convex quadrilaterals, well-shaped triangles) with one smoothing attempt before rejection.
#include "mesh/mesh_map_surface.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/geom_links.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "core/records/boundary_point_record.h"
#include "core/records/element_record.h"
#include "core/records/function_record.h"
#include "core/records/node_record.h"
#include "core/records/surface_record.h"
#include "core/util/vec_math.h"
#include "editing/delete/del_delete.h"
#include "editing/modify/elem_order.h"
#include "editing/modify/mod_update_frame.h"
#include "mesh/mesh_boundary_options.h"
#include "mesh/mesh_element_read.h"
#include "mesh/mesh_grid_elements.h"
#include "mesh/mesh_hard_points.h"
#include "solids/binding/solid_bodies.h"
#include "solids/binding/engine_table.h"

namespace {

// Meshes a region bounded by three or four sides with a regular grid, working in the parameters of
// a solid face or in the coordinates of a plane. The boundary points of the outer loop, numbered
// from 1, fill the rim of one grid, or of three grids that meet at a centre node. The interior is
// interpolated from the rim, nodes are made where none exist, and elements are generated from the
// node order. The result is then tested and either finished or deleted. The node and element lists
// in the options carry it between these steps, so they must be opened first.
constexpr int32_t OUTER_LOOP = 1;
// Measured in the face's parameter, not as a length in space.
constexpr double MAP_POLE_TOL = 1e-10;
// Largest allowed ratio of circumscribed to inscribed radius; an equilateral triangle has 2, the
// smallest possible.
constexpr double RATIO_LIMIT = 5.0;
// Stands in when the options hold no positive angle tolerance.
constexpr double QUAD_SPLIT_DEGREES = 60.0;

// A grid point in parameters. Node 0 means that the node still has to be made; rim points arrive
// with theirs.
struct GridEntry {
    double u = 0, v = 0;
    int32_t node = 0;
};

// w and h count divisions, so there are (w + 1) * (h + 1) points, stored row by row. With w = 3
// and h = 2 that makes 12, and at(1, 2) is entry 2 * 4 + 1 = 9.
struct MappedGrid {
    int32_t w, h;
    std::vector<GridEntry> e;
    MappedGrid(int32_t w_, int32_t h_) : w(w_), h(h_), e(static_cast<size_t>((w_ + 1) * (h_ + 1))) {}
    GridEntry& at(int32_t i, int32_t j) { return e[static_cast<size_t>(j * (w + 1) + i)]; }
};

// Reads the record before writing it, so that only the coordinates change.
bool WriteNodePosition(int32_t id, const double p[3])
{
    NodeRecord n;
    int32_t key = id;
    if (!Db_Read(key, &n)) return false;
    n.x = p[0];
    n.y = p[1];
    n.z = p[2];
    return Db_Write(key, &n);
}

void MappedSub(const double a[3], const double b[3], double out[3])
{
    for (int i = 0; i < 3; i++) out[i] = a[i] - b[i];
}
void MappedCross(const double a[3], const double b[3], double out[3]) { Vec_Cross(a, b, &out[0], &out[1], &out[2]); }
double Norm(const double a[3]) { return std::sqrt(Vec_Dot(a, a)); }

bool IsSolidFace(const SurfaceRecord* s) { return s != nullptr && s->kind == SURF_SOLID_FACE; }

// Transfinite interpolation of the interior from the four sides.
void FillInterior(MappedGrid& g)
{
    for (int32_t j = 1; j < g.h; j++)
        for (int32_t i = 1; i < g.w; i++) {
            const double s = static_cast<double>(i) / g.w, t = static_cast<double>(j) / g.h;
            // Adds the blends of the two pairs of opposite sides and takes away the corners, which
            // are counted twice. In the middle of a 2 by 2 unit square, u is 0.25 + 0.5 + 0.25 + 0
            // from the sides less 0.5 from the corners, which is 0.5. The four sides must be
            // complete beforehand; with w or h equal to 1 there is no interior and nothing
            // happens.
            auto blend = [&](double GridEntry::*f) {
                return (1 - t) * (g.at(i, 0).*f) + s * (g.at(g.w, j).*f) + t * (g.at(i, g.h).*f) +
                       (1 - s) * (g.at(0, j).*f) -
                       ((1 - s) * (1 - t) * (g.at(0, 0).*f) + s * (1 - t) * (g.at(g.w, 0).*f) +
                        s * t * (g.at(g.w, g.h).*f) + (1 - s) * t * (g.at(0, g.h).*f));
            };
            g.at(i, j).u = blend(&GridEntry::u);
            g.at(i, j).v = blend(&GridEntry::v);
        }
}

// Nodes for every grid entry that has none yet (the interior and interpolated sides).
bool MakeMissingNodes(MappedGrid& g, int32_t surfaceId, const SurfaceRecord* s, BoundaryMeshOptions* o,
                      const BoundaryRecord* image)
{
    for (int32_t j = 0; j <= g.h; j++)
        for (int32_t i = 0; i <= g.w; i++) {
            GridEntry& e = g.at(i, j);
            // The new ID goes into the grid entry, so a side copied to another grid afterwards
            // brings its nodes along and they are not made twice.
            if (e.node == 0 && !Mesh_NodeAtParams(e.u, e.v, surfaceId, s, o, image, &e.node)) return false;
        }
    return true;
}

// The grid's elements through the generator: order list entry k holds the node of grid index k.
bool GenerateRegion(HWND parent, MappedGrid& g, int32_t orderSet, int32_t kind, int32_t surfaceId,
                    const BoundaryMeshOptions* o)
{
    // The order set is emptied first, because entries of a larger grid before this one would
    // otherwise remain behind the new ones.
    Db_DeleteSet(DBT_ID_ORDER, orderSet);
    for (int32_t j = 0; j <= g.h; j++)
        for (int32_t i = 0; i <= g.w; i++) {
            IdOrderEntryRecord r{};
            r.entity = g.at(i, j).node;
            // Mesh_GridIndex is given positions counted from 1 and point counts, hence the added
            // ones.
            int32_t key = Mesh_GridIndex(i + 1, j + 1, 1, g.w + 1, g.h + 1);
            if (!Db_Write(key, &r, orderSet)) return false;
        }
    // A parabolic type is generated as its linear twin and converted once the mesh is kept.
    Mesh_GridUseLinearTwin(true);
    const bool ok = Mesh_GenerateGridElements(parent, orderSet, o->elementShape == 3 ? TOPO_TRIA3 : TOPO_QUAD4, 1, 1,
                                              kind, g.w + 1, g.h + 1, 1, o->elementListSet, surfaceId, false, false);
    // The switch outlives the call, so it is turned back before the result is looked at.
    Mesh_GridUseLinearTwin(false);
    Db_DeleteSet(DBT_ID_ORDER, orderSet);
    return ok;
}

// Stores the u and v of each grid point under its node ID. Nodes on a side shared by two grids are
// written twice with the same values.
void WriteParams(const MappedGrid& g, int32_t set)
{
    for (const GridEntry& e : g.e) {
        PointListRecord r{};
        r.x = e.u;
        r.y = e.v;
        int32_t key = e.node;
        Db_Write(key, &r, set);
    }
}

// The test of a mapped mesh: quads convex (after one smoothing when not), triangles kept on a
// mapped approach or when well shaped.
bool MeshAcceptable(const BoundaryMeshOptions* o, const SurfaceRecord* s, int32_t surfaceId, bool testTriangles)
{
    // Triangles pass untested if the caller asks for no test or the face's approach is 3, 4 or 5;
    // otherwise the radius ratio decides.
    if (o->elementShape == 3)
        return !testTriangles || (s->meshApproach >= 3 && s->meshApproach <= 5) ||
               Mesh_TrianglesWithinRatio(o->elementListSet, RATIO_LIMIT);
    if (Mesh_AllQuadsConvex(o->elementListSet)) return true;
    // Reached only when some quad is not convex. Smoothing rewrites the node positions, so the
    // test has to be run again on the same list.
    return Mesh_SmoothMappedMesh(o->nodeListSet, o->elementListSet, surfaceId, 100, 10) &&
           Mesh_AllQuadsConvex(o->elementListSet);
}

// The elements go before the nodes because they refer to them. The node list is filled by
// Mesh_StoreNewNode, so the boundary nodes, which are kept in a list of their own, are not
// deleted.
void Reject(BoundaryMeshOptions* o)
{
    Del_DeleteSelected(DBT_ELEMENT, DBT_ID_BITS, o->elementListSet, 0, false, false);
    Del_DeleteSelected(DBT_NODE, DBT_ID_BITS, o->nodeListSet, 0, false, false);
    Db_DeleteSet(DBT_ID_BITS, o->elementListSet);
    Db_DeleteSet(DBT_ID_BITS, o->nodeListSet);
}

// Finishes an accepted mesh. Hard points go in while the elements are still linear, and the change
// of order then runs over the element list. An angle of -1.0 is passed when distortion is not
// limited.
void Keep(HWND parent, int32_t surfaceId, const BoundaryMeshOptions* o, int32_t boundaryNodes)
{
    if (Db_RecordExists(DBT_HARD_POINTS, SET_MAIN, surfaceId))
        Mesh_InsertHardPoints(parent, surfaceId, o->elementListSet, boundaryNodes,
                              o->quadAngleTolerance > 0 ? o->quadAngleTolerance : QUAD_SPLIT_DEGREES,
                              o->elementShape == 3 ? 2 : 4);
    if (Mesh_GridStep() == 2)
        Elem_ConvertOrder(parent, true, o->midsideOnGeometry != 0, o->limitDistortion ? o->maxDistortionAngle : -1.0,
                          o->elementListSet, o->nodeListSet);
}

int32_t FreeBits(int32_t from) { return Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, from); }

// The lists the mapper fills: node and element lists of the options, and the boundary nodes.
struct MapLists {
    // Stays 0 until Open has found a set, which tells the destructor that there is nothing to
    // delete.
    int32_t boundary = 0;
    // Empties the node and element lists named in the options, or finds free ones and writes their
    // numbers back. Each is reserved before the next search, and each search starts above the set
    // found before it, so the three lists stay distinct.
    bool Open(BoundaryMeshOptions* o)
    {
        if (o->nodeListSet == 0) o->nodeListSet = FreeBits(2);
        Db_DeleteSet(DBT_ID_BITS, o->nodeListSet);
        IdList_Reserve(DBT_ID_BITS, o->nodeListSet);
        // One set cannot hold both kinds of ID, so an element list equal to the node list is
        // replaced.
        if (o->elementListSet == 0 || o->elementListSet == o->nodeListSet)
            o->elementListSet = FreeBits(o->nodeListSet + 1);
        Db_DeleteSet(DBT_ID_BITS, o->elementListSet);
        IdList_Reserve(DBT_ID_BITS, o->elementListSet);
        boundary = FreeBits(std::max(o->nodeListSet, o->elementListSet) + 1);
        if (!Id_IsValid(boundary)) return false;
        Db_DeleteSet(DBT_ID_BITS, boundary);
        IdList_Reserve(DBT_ID_BITS, boundary);
        return true;
    }
    // Only the boundary list is temporary; the other two remain for the caller.
    ~MapLists()
    {
        if (boundary != 0) Db_DeleteSet(DBT_ID_BITS, boundary);
    }
};

}  // namespace

// Turns parameters into a point in space and makes a node there, linked to the surface and added
// to the node list. Surface mapping needs a solid face and an engine that can evaluate it, or the
// result is false.
bool Mesh_NodeAtParams(double u, double v, int32_t surfaceId, const SurfaceRecord* s, BoundaryMeshOptions* o,
                       const BoundaryRecord* image, int32_t* nodeId)
{
    double p[3] = {0, 0, 0};
    if (image->mappingKind == BND_MAP_SURFACE) {
        if (!IsSolidFace(s)) return false;
        Kernel_Select(s->engineIndex);
        const SolidEngine* e = Kernel_Current();
        if (e == nullptr || e->uvToXYZ == nullptr || !e->uvToXYZ(s->faceHandle, u, v, p)) return false;
    } else {
        // On a plane, u and v are lengths along its axes: with the global axes and an offset of 5,
        // u = 2 and v = 3 give (2, 3, 5).
        for (int i = 0; i < 3; i++)
            p[i] = u * image->planeX[i] + v * image->planeY[i] + image->planeOffset * image->planeNormal[i];
    }
    return Mesh_StoreNewNode(p, DBT_SURFACE, surfaceId, o->nodeListSet, nodeId);
}

// Takes the first free node ID from the header's hint, or from 1 without one, and stores a fresh
// record there. A geomId of 0 makes no link and a list of 0 no entry. nodeId is set only on
// success.
bool Mesh_StoreNewNode(const double p[3], int32_t geomType, int32_t geomId, int32_t list, int32_t* nodeId)
{
    const ModelHeader* h = Db_Header();
    const int32_t from = h && h->nextFreeId[DBT_NODE] > 0 ? h->nextFreeId[DBT_NODE] : 1;
    const int32_t id = Db_NextId(1, DBT_NODE, DB_SEEK_AT_OR_AFTER, SET_MAIN, from, 1);
    if (!Id_IsValid(id)) return false;
    NodeRecord n;
    Ent_InitNewRecord(DBT_NODE, &n);
    n.x = p[0];
    n.y = p[1];
    n.z = p[2];
    if (!Ent_StoreNode(id, &n, false)) return false;
    if (geomId != 0 && !IdList_AddGeomLink(geomType, geomId, id)) return false;
    if (list != 0) IdList_Add(DBT_ID_BITS, list, id);
    *nodeId = id;
    return true;
}

// w is the number of divisions along row 0 and row h, and h the number along the columns. With
// threeSided, column 0 shrinks to the single corner at boundary point 1. Nodes are made only after
// the whole rim has been read, so the early returns leave no nodes behind.
bool Mesh_MapFourCorner(HWND parent, int32_t mainSet, int32_t orderSet, int32_t w, int32_t h, int32_t surfaceId,
                        const SurfaceRecord* s, BoundaryMeshOptions* o, const BoundaryRecord* image, bool threeSided)
{
    (void)mainSet;
    if (w < 1 || h < 1) return false;
    MapLists lists;
    if (!lists.Open(o)) return false;
    MappedGrid g(w, h);
    // A pole of a face mapped to its parameters: its point's other parameter is taken between
    // its neighbours', so that the elements at the pole do not fold.
    double pole = 0;
    uint8_t poleInU = 0;
    bool hasPole = false;
    if (image->mappingKind == BND_MAP_SURFACE && IsSolidFace(s)) {
        Kernel_Select(s->engineIndex);
        const SolidEngine* e = Kernel_Current();
        hasPole = e != nullptr && e->faceHasPole != nullptr && e->faceHasPole(s->faceHandle, &pole, &poleInU);
    }
    // For w = 3 and h = 2 there are 10 points on four sides, or 8 on three: 4 in row 0, 2 up
    // column w and 2 back along row h.
    const int32_t count = threeSided ? 2 * w + h : 2 * (w + h);
    // One spare entry at the front lets pts[k] hold the record with key k.
    std::vector<BoundaryPointRecord> pts(static_cast<size_t>(count) + 1);
    for (int32_t k = 1; k <= count; k++)
        if (!Db_Read(k, &pts[static_cast<size_t>(k)], OUTER_LOOP)) return false;
    if (hasPole) {
        // c reads the parameter that is constant at the pole, other the one that has no definite
        // value there.
        auto c = [&](const BoundaryPointRecord& p) { return poleInU ? p.x : p.y; };
        auto other = [&](BoundaryPointRecord& p) -> double& { return poleInU ? p.y : p.x; };
        // Point 1 is left out; when it is a collapsed corner on the pole, its column is handled
        // further down.
        for (int32_t k = 2; k <= count; k++) {
            if (std::fabs(c(pts[static_cast<size_t>(k)]) - pole) > MAP_POLE_TOL) continue;
            // Steps back over neighbouring points that lie on the pole too, as their other
            // parameter is no guide. If none is left in front, the search wraps round to the end
            // of the loop. Neighbours at 0.2 and 0.8 give 0.5.
            int32_t before = k - 1;
            while (before >= 1 && std::fabs(c(pts[static_cast<size_t>(before)]) - pole) <= MAP_POLE_TOL) before--;
            if (before < 1) before = threeSided ? 1 : count;
            const int32_t after = k < count ? k + 1 : 1;
            other(pts[static_cast<size_t>(k)]) =
                0.5 * (other(pts[static_cast<size_t>(before)]) + other(pts[static_cast<size_t>(after)]));
        }
    }
    // Perimeter: row 0 left to right, column W up, row H right to left, column 0 down.
    int32_t k = 1;
    // Each call uses up the next boundary point, so the loops below must run in this order and
    // visit each rim position once.
    auto take = [&](int32_t i, int32_t j) {
        const BoundaryPointRecord& p = pts[static_cast<size_t>(k++)];
        g.at(i, j) = {p.x, p.y, p.nodeId};
        IdList_Add(DBT_ID_BITS, lists.boundary, p.nodeId);
    };
    for (int32_t i = 0; i <= w; i++) take(i, 0);
    for (int32_t j = 1; j <= h; j++) take(w, j);
    for (int32_t i = w - 1; i >= 0; i--) {
        // The end of row h is the collapsed corner, already taken as point 1.
        if (threeSided && i == 0) break;
        take(i, h);
    }
    if (threeSided) {
        // The whole column shares the corner's node, so no extra nodes are made there.
        for (int32_t j = 1; j <= h; j++) g.at(0, j) = g.at(0, 0);
        if (hasPole && std::fabs((poleInU ? g.at(0, 0).u : g.at(0, 0).v) - pole) <= MAP_POLE_TOL) {
            // The collapsed corner on the pole: the other parameter runs between the neighbours'.
            for (int32_t j = 0; j <= h; j++) {
                const double t = static_cast<double>(j) / h;
                // Only the parameters are spread out; the node stays the same. With h = 3 and
                // neighbours at 0 and 6 the column gets 0, 2, 4 and 6, which keeps the
                // interpolated rows apart near the pole.
                const double a = poleInU ? g.at(1, 0).v : g.at(1, 0).u, b = poleInU ? g.at(1, h).v : g.at(1, h).u;
                (poleInU ? g.at(0, j).v : g.at(0, j).u) = a + t * (b - a);
            }
        }
    } else {
        for (int32_t j = h - 1; j >= 1; j--) take(0, j);
    }
    FillInterior(g);
    // The order matters: nodes need the interpolated parameters, the generator needs the nodes,
    // and the test needs the elements. The first step that fails sends whatever was made to
    // Reject.
    if (!MakeMissingNodes(g, surfaceId, s, o, image) ||
        !GenerateRegion(parent, g, orderSet, threeSided ? GRID_QUAD_COLLAPSE : GRID_QUAD, surfaceId, o) ||
        !MeshAcceptable(o, s, surfaceId, true)) {
        Reject(o);
        return false;
    }
    Keep(parent, surfaceId, o, lists.boundary);
    return true;
}

// Splits a three-sided region into three four-sided grids that meet at a centre node. c, d and e
// are the divisions of the sides in boundary order. Two grids get their nodes first, one after the
// other, so that shared sides can be copied with their nodes, and elements follow for all three.
bool Mesh_MapThreeCorner(HWND parent, int32_t mainSet, int32_t orderSet, int32_t c, int32_t d, int32_t e,
                         int32_t surfaceId, const SurfaceRecord* s, BoundaryMeshOptions* o, const BoundaryRecord* image)
{
    (void)mainSet;
    // Solves c = m + p, d = m + q and e = p + q, so that divisions match across each shared side.
    // 4, 5 and 3 give m = 3, p = 1 and q = 2.
    const int32_t m = (c + d - e) / 2, p = (c + e - d) / 2, q = (d + e - c) / 2;
    // An odd total cannot be halved, and a side as long as the other two together leaves a grid
    // without width: 2, 2 and 4 give m = 0.
    if ((c + d + e) % 2 != 0 || m < 1 || p < 1 || q < 1) return false;
    MapLists lists;
    if (!lists.Open(o)) return false;
    const int32_t count = c + d + e;
    std::vector<BoundaryPointRecord> pts(static_cast<size_t>(count) + 2);
    for (int32_t k = 1; k <= count; k++)
        if (!Db_Read(k, &pts[static_cast<size_t>(k)], OUTER_LOOP)) return false;
    pts[static_cast<size_t>(count) + 1] = pts[1];  // the loop closes on its first point
    // Besides reading the point, this enters its node in the boundary list.
    auto at = [&](int32_t k) {
        const BoundaryPointRecord& b = pts[static_cast<size_t>(k)];
        IdList_Add(DBT_ID_BITS, lists.boundary, b.nodeId);
        return GridEntry{b.x, b.y, b.nodeId};
    };
    // The points where the sides are divided, counted from the corners at 1, c + 1 and c + d + 1.
    // For 4, 5 and 3 they are points 4, 7 and 11 of 12.
    const GridEntry s0 = at(m + 1), s1 = at(c + q + 1), s2 = at(c + d + p + 1);
    GridEntry centre{(s0.u + s1.u + s2.u) / 3, (s0.v + s1.v + s2.v) / 3, 0};
    if (!Mesh_NodeAtParams(centre.u, centre.v, surfaceId, s, o, image, &centre.node)) {
        Reject(o);
        return false;
    }
    auto lerp = [](const GridEntry& a, const GridEntry& b, double t) {
        return GridEntry{a.u + t * (b.u - a.u), a.v + t * (b.v - a.v), 0};
    };
    // Region 1 (m by q) at corner 0, region 2 (p by q) at corner 1, region 3 (p by m) at corner 2.
    MappedGrid r1(m, q), r2(p, q), r3(p, m);
    for (int32_t i = 0; i <= m; i++) r1.at(i, 0) = at(1 + i);
    // This side runs against the boundary order, from corner 0 back along the last side: with 12
    // points and q = 2 it takes 1, 12 and 11, and so ends at s2.
    for (int32_t j = 0; j <= q; j++) r1.at(0, j) = at(j == 0 ? 1 : count + 1 - j);
    // Inner sides are straight lines in parameters from a division point to the centre. Their
    // entries have no node yet, while the centre brings its own.
    for (int32_t j = 1; j <= q; j++) r1.at(m, j) = j == q ? centre : lerp(s0, centre, static_cast<double>(j) / q);
    for (int32_t i = 1; i < m; i++) r1.at(i, q) = lerp(s2, centre, static_cast<double>(i) / m);
    for (int32_t i = 0; i <= p; i++) r2.at(i, 0) = at(m + 1 + i);
    for (int32_t j = 1; j <= q; j++) r2.at(p, j) = at(c + 1 + j);
    for (int32_t i = 1; i < p; i++) r2.at(i, q) = lerp(centre, s1, static_cast<double>(i) / p);
    r2.at(0, q) = centre;
    r2.at(p, q) = s1;
    // Each region's sides are complete before its interior is interpolated and its nodes made.
    FillInterior(r1);
    bool ok = MakeMissingNodes(r1, surfaceId, s, o, image);
    // Column m of r1 now has its nodes. Copying it, not interpolating it again, joins the two
    // grids without double nodes.
    for (int32_t j = 0; ok && j <= q; j++) r2.at(0, j) = r1.at(m, j);
    if (ok) FillInterior(r2);
    ok = ok && MakeMissingNodes(r2, surfaceId, s, o, image);
    if (ok) {
        // The third grid runs from the centre along r2's top row to s1, and up r1's top row, taken
        // backwards, to s2. Its other two sides are boundary points that meet at corner 2.
        for (int32_t i = 0; i <= p; i++) r3.at(i, 0) = r2.at(i, q);
        for (int32_t j = 0; j <= m; j++) r3.at(p, j) = at(c + q + 1 + j);
        for (int32_t i = 0; i <= p; i++) r3.at(i, m) = at(c + d + p + 1 - i);
        for (int32_t j = 0; j <= m; j++) r3.at(0, j) = r1.at(m - j, q);
    }
    const int32_t parameterSet = o->parameterSet != 0 ? o->parameterSet : 1;
    for (MappedGrid* g : {&r1, &r2, &r3}) {
        if (!ok) break;
        // For r1 and r2 this repeats the same values from unchanged sides and makes no nodes; r3
        // gets its interior here.
        FillInterior(*g);
        ok = MakeMissingNodes(*g, surfaceId, s, o, image) &&
             GenerateRegion(parent, *g, orderSet, GRID_QUAD, surfaceId, o);
        if (ok) WriteParams(*g, parameterSet);
    }
    // Passing false lets triangles through without the ratio test; quads must still be convex.
    if (!ok || !MeshAcceptable(o, s, surfaceId, false)) {
        Reject(o);
        return false;
    }
    Keep(parent, surfaceId, o, lists.boundary);
    return true;
}

// Compares the turn at each corner with the normal given by the two diagonals. A corner that bends
// the other way or is exactly straight fails the list. Elements that cannot be read or are not
// four-node quads are skipped, so an empty list passes, but a node without a position gives false.
bool Mesh_AllQuadsConvex(int32_t elementList)
{
    for (int32_t id = IdList_Next(DBT_ID_BITS, elementList, -1); Id_IsValid(id);
         id = IdList_Next(DBT_ID_BITS, elementList, id)) {
        ElementRecord e;
        if (!Mesh_ReadElement(id, &e) || e.topology != TOPO_QUAD4) continue;
        double p[4][3];
        for (int i = 0; i < 4; i++)
            if (!Mod_NodePosition(e.node[i], p[i])) return false;
        double d1[3], d2[3], n[3];
        MappedSub(p[2], p[0], d1);
        MappedSub(p[3], p[1], d2);
        MappedCross(d1, d2, n);
        for (int i = 0; i < 4; i++) {
            double a[3], b[3], c[3];
            MappedSub(p[(i + 1) % 4], p[i], a);
            MappedSub(p[(i + 2) % 4], p[(i + 1) % 4], b);
            MappedCross(a, b, c);
            if (Vec_Dot(c, n) <= 0) return false;
        }
    }
    return true;
}

bool Mesh_TrianglesWithinRatio(int32_t elementList, double limit)
{
    for (int32_t id = IdList_Next(DBT_ID_BITS, elementList, -1); Id_IsValid(id);
         id = IdList_Next(DBT_ID_BITS, elementList, id)) {
        ElementRecord e;
        if (!Mesh_ReadElement(id, &e) || e.topology != TOPO_TRIA3) continue;
        double p[3][3];
        for (int i = 0; i < 3; i++)
            if (!Mod_NodePosition(e.node[i], p[i])) return false;
        double a[3], b[3], c[3], n[3];
        MappedSub(p[1], p[0], a);
        MappedSub(p[2], p[1], b);
        MappedSub(p[0], p[2], c);
        MappedCross(a, b, n);
        const double la = Norm(a), lb = Norm(b), lc = Norm(c), area = 0.5 * Norm(n);
        // half is the half perimeter used in the ratio below. Sides 3, 4 and 5 have area 6 and
        // half 6, so the ratio is 360 / 144 = 2.5. A triangle without area gets a huge value and
        // fails any ordinary limit.
        const double half = 0.5 * (la + lb + lc);
        // R / r = (abc / 4A) / (A / s).
        const double ratio = area > 0 ? la * lb * lc * half / (4 * area * area) : 9.99e30;
        if (ratio > limit) return false;
    }
    return true;
}

// Works on copies of the positions and writes the free nodes back at the end, so a false return
// has moved nothing. Nodes on the surface's curves and points, and element nodes outside the list,
// shape the result but stay where they are.
bool Mesh_SmoothMappedMesh(int32_t nodeList, int32_t elementList, int32_t surfaceId, int32_t firstPasses,
                           int32_t secondPasses)
{
    // Fixed: the nodes on the surface's curves and points. Worked: the list plus those.
    const int32_t fixed = FreeBits(2);
    if (!Id_IsValid(fixed)) return false;
    IdList_CollectGeomLinks(DBT_SURFACE, surfaceId, DBT_ID_BITS, fixed, true, true, true);
    struct Node {
        bool fixed;
        double p[3], sum[3];
        int32_t count;
        int32_t id;
    };
    std::vector<Node> nodes;
    std::map<int32_t, size_t> index;
    auto addNode = [&](int32_t id, bool isFixed) {
        // The first entry of a node decides whether it is fixed. A node without a position gets no
        // index, and the faces that use it are left out.
        if (index.count(id)) return;
        Node n{isFixed, {0, 0, 0}, {0, 0, 0}, 0, id};
        if (!Mod_NodePosition(id, n.p)) return;
        index[id] = nodes.size();
        nodes.push_back(n);
    };
    for (int32_t id = IdList_Next(DBT_ID_BITS, nodeList, -1); Id_IsValid(id);
         id = IdList_Next(DBT_ID_BITS, nodeList, id))
        addNode(id, IdList_Contains(DBT_ID_BITS, fixed, id));
    std::vector<std::vector<size_t>> faces;
    for (int32_t id = IdList_Next(DBT_ID_BITS, elementList, -1); Id_IsValid(id);
         id = IdList_Next(DBT_ID_BITS, elementList, id)) {
        ElementRecord e;
        if (!Mesh_ReadElement(id, &e) || (e.topology != TOPO_QUAD4 && e.topology != TOPO_TRIA3)) continue;
        const int corners = e.topology == TOPO_QUAD4 ? 4 : 3;
        std::vector<size_t> f;
        for (int k = 0; k < corners; k++) {
            // Element nodes outside the list are the boundary's: they stay.
            addNode(e.node[k], !IdList_Contains(DBT_ID_BITS, nodeList, e.node[k]) ||
                                   IdList_Contains(DBT_ID_BITS, fixed, e.node[k]));
            if (!index.count(e.node[k])) break;
            f.push_back(index[e.node[k]]);
        }
        if (static_cast<int>(f.size()) == corners) faces.push_back(f);
    }
    // The fixed flags are in the node entries by now, so the set is no longer needed.
    Db_DeleteSet(DBT_ID_BITS, fixed);
    if (nodes.empty() || faces.empty()) return false;
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
    for (const Node& n : nodes)
        for (int i = 0; i < 3; i++) {
            lo[i] = std::min(lo[i], n.p[i]);
            hi[i] = std::max(hi[i], n.p[i]);
        }
    // Taken once from the starting positions: a mesh 200 long counts as settled when no coordinate
    // moves more than 0.02 in a pass.
    const double tolerance = 1e-4 * std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]});
    // Each corner pushes its neighbours along their edges by the cosine of its angle, which
    // opens acute corners and closes obtuse ones.
    const int32_t passes = firstPasses + std::max(0, secondPasses);
    for (int32_t pass = 0; pass < passes; pass++) {
        double shortest = 1e300;
        for (const auto& f : faces)
            for (size_t o = 0; o < f.size(); o++) {
                double e[3];
                MappedSub(nodes[f[(o + 1) % f.size()]].p, nodes[f[o]].p, e);
                shortest = std::min(shortest, Norm(e));
            }
        // Pushes are averaged and none is longer than 1, so a node moves at most 15 percent of the
        // shortest edge per pass. That edge is measured anew each time; if it has length 0,
        // nothing moves and the passes end.
        const double step = 0.15 * shortest;
        for (const auto& f : faces) {
            const size_t nc = f.size();
            std::vector<std::array<double, 3>> unit(nc);
            for (size_t o = 0; o < nc; o++) {
                double e[3];
                MappedSub(nodes[f[(o + 1) % nc]].p, nodes[f[o]].p, e);
                const double l = Norm(e);
                // unit[o] points from corner o to the next. An edge without length becomes a zero
                // vector, which avoids a division by zero.
                for (int i = 0; i < 3; i++) unit[o][i] = l > 0 ? e[i] / l : 0;
            }
            for (size_t o = 0; o < nc; o++) {
                const auto& eo = unit[o];
                const auto& em = unit[(o + nc - 1) % nc];
                // em arrives at the corner and eo leaves it, so the minus sign gives the cosine of
                // the inner angle: 0 at 90 degrees, 0.5 at 60 and -0.5 at 120. A square corner
                // therefore pushes nothing.
                const double k = -(eo[0] * em[0] + eo[1] * em[1] + eo[2] * em[2]);
                Node& next = nodes[f[(o + 1) % nc]];
                Node& prev = nodes[f[(o + nc - 1) % nc]];
                const auto& en = unit[(o + 1) % nc];
                const auto& ep = unit[(o + nc - 2) % nc];
                for (int i = 0; i < 3; i++) {
                    // For an acute corner k is positive, and both neighbours move away from the
                    // corners beyond them; for an obtuse one the direction is reversed.
                    next.sum[i] += -k * en[i];
                    prev.sum[i] += k * ep[i];
                }
                next.count++;
                prev.count++;
            }
        }
        bool moved = false;
        // Nodes move only after all faces have been summed, so the order of the faces does not
        // bias a pass. The sums are cleared for fixed nodes too.
        for (Node& n : nodes) {
            if (!n.fixed && n.count > 0)
                for (int i = 0; i < 3; i++) {
                    const double d = step * n.sum[i] / n.count;
                    if (std::fabs(d) > tolerance) moved = true;
                    n.p[i] += d;
                }
            n.sum[0] = n.sum[1] = n.sum[2] = 0;
            n.count = 0;
        }
        if (!moved) break;
    }
    // A curved face: the smoothed positions go back onto the face.
    SurfaceRecord s{};
    int32_t key = surfaceId;
    const bool face = Db_Read(key, &s) && s.kind == SURF_SOLID_FACE;
    const SolidEngine* engine = nullptr;
    if (face) {
        Kernel_Select(s.engineIndex);
        engine = Kernel_Current();
    }
    for (Node& n : nodes) {
        if (n.fixed) continue;
        // Goes to the parameters and back to land on the face. If the engine lacks either function
        // or a call fails, the smoothed position is written as it is.
        if (engine != nullptr && engine->xyzToUV != nullptr && engine->uvToXYZ != nullptr) {
            double u = 0, v = 0, q[3];
            if (engine->xyzToUV(s.faceHandle, n.p, &u, &v) && engine->uvToXYZ(s.faceHandle, u, v, q))
                for (int i = 0; i < 3; i++) n.p[i] = q[i];
        }
        WriteNodePosition(n.id, n.p);
    }
    return true;
}
