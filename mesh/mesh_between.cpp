// One region of the Between command: corners read and prepared in the active coordinate system
// (full turns for coincident corners, the angle unwrap, corners on the axis), nodes placed by
// transfinite interpolation with the per-direction bias, and the mapped grid generator.
#include "mesh/mesh_between.h"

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
#include "core/record_address.h"
#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/util/csys_transform.h"
#include "core/util/vec_math.h"
#include "entities/entity_hooks.h"
#include "mesh/mesh_grid_elements.h"
#include "platform/win/win.h"

namespace {

constexpr int32_t MSG_BETWEEN_COINCIDENT = 10239, MSG_COUNT_MISMATCH = 10240;
constexpr int32_t GRID_SET = 1;
// Absolute tolerance for global coincidence, zero radius and polar angles of 0 or 180 degrees;
// Same scales it up for coordinates above 1.
constexpr double AXIS_TOL = 1e-8;
constexpr int32_t ID_LIMIT = 99999999;

// Module-wide running direction: it outlives a single region, and CoincidentPair and Unwrap read
// it while corners are prepared, so it has to be set before Mesh_BetweenGenerate is called.
bool s_clockwise = false;

// The corners during generation: slot positions in the active system, their node IDs, the system.
struct Corners {
    // Slots 0 to 3 go round the first layer and slot s + 4 lies over slot s. Direction 0 runs 0 to
    // 1 and 3 to 2, direction 1 runs 0 to 3 and 1 to 2, direction 2 runs s to s + 4. Shapes with
    // fewer corners fill the spare slots with copies, so one interpolation serves them all.
    double p[8][3];
    int32_t node[8];
    int32_t csys;
    int32_t kind;  // 0 rectangular, 1 cylindrical, 2 spherical
};

// Index of the coordinate that can wrap by a full turn. Rectangular systems have none, so callers
// return on kind 0 before they ask.
int32_t AngleAxis(const Corners& c) { return c.kind == 1 ? 1 : 2; }

void ToGlobal(const Corners& c, const double in[3], double out[3])
{
    out[0] = in[0];
    out[1] = in[1];
    out[2] = in[2];
    Csys_PointToGlobal(c.csys, &out[0], &out[1], &out[2]);
}

// Slot s takes given corner g: its node's position, else its entered global location; both are
// turned into the active system's coordinates.
bool ReadCorner(const BetweenRequest& r, int32_t g, Corners* c, int32_t s)
{
    // The entered coordinates count only while cornerNode is 0; with a node given, its stored
    // position replaces them, and an unreadable node fails the whole region.
    double x = r.coord[0][g], y = r.coord[1][g], z = r.coord[2][g];
    c->node[s] = r.cornerNode[g];
    if (r.cornerNode[g] != 0) {
        NodeRecord n;
        int32_t key = r.cornerNode[g];
        if (!Db_Read(key, &n)) return false;
        x = n.x;
        y = n.y;
        z = n.z;
    }
    Csys_PointFromGlobal(c->csys, &x, &y, &z);
    c->p[s][0] = x;
    c->p[s][1] = y;
    c->p[s][2] = z;
    return true;
}

void Copy(Corners* c, int32_t from, int32_t to)
{
    std::memcpy(c->p[to], c->p[from], sizeof c->p[to]);
    c->node[to] = c->node[from];
}

// When slots a and b are one point, b and the further slots named are moved a full turn.
void CoincidentPair(Corners* c, int32_t a, std::initializer_list<int32_t> others)
{
    // Only the first slot in others is compared with a; the rest move with it unchecked. The test
    // is made in global coordinates because one point can have different angles, for instance
    // anywhere on the axis. With corners 0 and 1 of a quad both at 30 degrees, slots 1 and 2 are
    // moved by 360, slot 1 lands at 390 and the region sweeps a full circle.
    if (c->kind == 0 || others.size() == 0) return;
    double ga[3], gb[3];
    ToGlobal(*c, c->p[a], ga);
    ToGlobal(*c, c->p[*others.begin()], gb);
    for (int32_t d = 0; d < 3; d++)
        if (std::fabs(ga[d] - gb[d]) > AXIS_TOL) return;
    const int32_t ax = AngleAxis(*c);
    for (int32_t s : others) c->p[s][ax] += s_clockwise ? -360.0 : 360.0;
}

// The angle of b is brought beyond that of a in the running direction; equal angles stay.
void Unwrap(Corners* c, int32_t a, int32_t b)
{
    if (c->kind == 0) return;
    const int32_t ax = AngleAxis(*c);
    // At most one turn is added or taken. Going from 350 to 10 degrees, b becomes 370 and the edge
    // sweeps 20 degrees forward instead of 340 back; clockwise from 10 to 350, b becomes -10.
    if (!s_clockwise && c->p[b][ax] < c->p[a][ax]) c->p[b][ax] += 360.0;
    else if (s_clockwise && c->p[b][ax] > c->p[a][ax]) c->p[b][ax] -= 360.0;
}

void UnwrapSurface(Corners* c)
{
    if (c->kind == 0) return;
    const int32_t ax = AngleAxis(*c);
    auto diff = [&](int32_t a, int32_t b) { return c->p[b][ax] - c->p[a][ax]; };
    // Only the direction with the larger angular change is unwrapped, and a tie goes to direction
    // 0. Slots 0 to 3 at 350, 10, 10, 350 give d1 = -340 and d2 = 0, so edges 0-1 and 3-2 are
    // unwrapped and slots 1 and 2 become 370.
    const double d1 = std::max(diff(0, 1), diff(3, 2)), d2 = std::max(diff(1, 2), diff(0, 3));
    if (std::fabs(d2) > std::fabs(d1)) {
        Unwrap(c, 0, 3);
        Unwrap(c, 1, 2);
    } else {
        Unwrap(c, 0, 1);
        Unwrap(c, 3, 2);
    }
}

// The axial component of the unit normal of the corner triangle (a, b, d), corners global.
double AxialNormal(const double g[8][3], int32_t a, int32_t b, int32_t d, const double axis[3])
{
    double u[3], v[3], n[3];
    for (int32_t k = 0; k < 3; k++) {
        u[k] = g[b][k] - g[a][k];
        v[k] = g[d][k] - g[a][k];
    }
    n[0] = u[1] * v[2] - u[2] * v[1];
    n[1] = u[2] * v[0] - u[0] * v[2];
    n[2] = u[0] * v[1] - u[1] * v[0];
    const double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // A triangle with no area, as at a collapsed corner, has no normal and adds nothing to its
    // pair's score.
    if (l <= 1e-30) return 0.0;
    return std::fabs((n[0] * axis[0] + n[1] * axis[1] + n[2] * axis[2]) / l);
}

// The faces whose normals run most along the system's axis are the ones the angle crosses
// between: the edges joining them are unwrapped.
void UnwrapVolume(Corners* c)
{
    if (c->kind == 0) return;
    double g[8][3];
    for (int32_t s = 0; s < 8; s++) ToGlobal(*c, c->p[s], g[s]);
    CsysRecord rec;
    double o[3] = {0, 0, 0}, a[3] = {0, 0, 1};
    // The converted point is dropped; the call is needed for rec, which the two conversions below
    // use. Subtracting the image of the origin from the image of (0, 0, 1) leaves the axis as a
    // pure direction. If the call fails, the global Z direction stands in.
    if (Csys_GlobalToLocal(c->csys, &rec, &o[0], &o[1], &o[2])) {
        o[0] = o[1] = o[2] = 0.0;
        Csys_LocalToGlobal(c->csys, &rec, &o[0], &o[1], &o[2]);
        Csys_LocalToGlobal(c->csys, &rec, &a[0], &a[1], &a[2]);
        for (int32_t k = 0; k < 3; k++) a[k] -= o[k];
    }
    // Each pair of opposite faces is scored by one triangle at slot 0 and one at slot 6. The
    // normals are unit length, so a score runs from 0 to 2, and the pair nearest 2 faces along the
    // axis.
    const double bottomTop = AxialNormal(g, 0, 1, 3, a) + AxialNormal(g, 6, 5, 7, a);
    const double frontBack = AxialNormal(g, 0, 4, 1, a) + AxialNormal(g, 6, 7, 2, a);
    const double leftRight = AxialNormal(g, 0, 3, 4, a) + AxialNormal(g, 6, 2, 5, a);
    if (bottomTop > frontBack && bottomTop > leftRight) {
        Unwrap(c, 0, 4);
        Unwrap(c, 1, 5);
        Unwrap(c, 2, 6);
        Unwrap(c, 3, 7);
    } else if (frontBack > bottomTop && frontBack > leftRight) {
        Unwrap(c, 0, 3);
        Unwrap(c, 1, 2);
        Unwrap(c, 5, 6);
        Unwrap(c, 4, 7);
    } else {
        // Ties between the leading scores also end here, with the edges of direction 0 unwrapped.
        Unwrap(c, 0, 1);
        Unwrap(c, 3, 2);
        Unwrap(c, 7, 6);
        Unwrap(c, 4, 5);
    }
}

// Corners b and d on the axis take the angles of a and c, so edges to them do not sweep.
void AxisCorners(Corners* c, int32_t b, int32_t d, int32_t a, int32_t cc)
{
    // Only b is tested, yet d is changed too, so both must stand for the same point. For a
    // triangle with corners at 0 and 90 degrees and its apex on the axis, slot 2 takes 90 and slot
    // 3 takes 0, which keeps each side at a constant angle.
    if (c->kind == 1) {
        if (std::fabs(c->p[b][0]) <= AXIS_TOL) {
            c->p[b][0] = c->p[d][0] = 0.0;
            c->p[b][1] = c->p[a][1];
            c->p[d][1] = c->p[cc][1];
        }
    } else if (c->kind == 2) {
        const bool origin = std::fabs(c->p[b][0]) <= AXIS_TOL;
        if (origin) c->p[b][0] = c->p[d][0] = 0.0;
        const double polar = c->p[b][1];
        // In a spherical system a point is on the axis at zero radius or at either pole. At a pole
        // only the azimuth is replaced; the radius stays as it was read.
        if (origin || std::fabs(polar) <= AXIS_TOL || std::fabs(polar - 180.0) <= AXIS_TOL) {
            c->p[b][2] = c->p[a][2];
            c->p[d][2] = c->p[cc][2];
        }
    }
}

// The comparison uses the active system's coordinates, so corners a full turn apart count as
// different although they are one point in space. The tolerance grows with the values: about 1e-5
// for coordinates near 1000.
bool Same(const double a[3], const double b[3])
{
    for (int32_t k = 0; k < 3; k++)
        if (std::fabs(a[k] - b[k]) > AXIS_TOL * std::max(1.0, std::max(std::fabs(a[k]), std::fabs(b[k])))) return false;
    return true;
}

// The corners of the region as the user gave them (after the slot moves): none may coincide.
bool CornersDistinct(const BetweenRequest& r, const Corners& c)
{
    // These are the slots that received a given corner, not the copies, which would match their
    // source and reject a valid shape. A tetrahedron's fourth corner therefore appears as slot 4,
    // and a wedge's second triangle as 4, 5, 6.
    static const int32_t LINE[] = {0, 1}, TRI[] = {0, 1, 2}, QUAD[] = {0, 1, 2, 3}, TET[] = {0, 1, 2, 4},
                         PYR[] = {0, 1, 2, 3, 4}, WEDGE[] = {0, 1, 2, 4, 5, 6}, BRICK[] = {0, 1, 2, 3, 4, 5, 6, 7};
    const int32_t* s = BRICK;
    int32_t n = 8;
    switch (r.corners) {
    case 2:
        s = LINE;
        n = 2;
        break;
    case 3:
        s = TRI;
        n = 3;
        break;
    case 4:
        if (Mesh_BetweenIsTetra(r)) {
            s = TET;
            n = 4;
        } else {
            s = QUAD;
            n = 4;
        }
        break;
    case 5:
        s = PYR;
        n = 5;
        break;
    case 6:
        s = WEDGE;
        n = 6;
        break;
    default: break;
    }
    for (int32_t i = 0; i < n; i++)
        for (int32_t j = i + 1; j < n; j++)
            if (Same(c.p[s[i]], c.p[s[j]])) return false;
    return true;
}

// The order of steps matters: full-turn moves come before the copies that must inherit them, axis
// corners take their neighbours' angles once the copies exist, and the unwrap of surfaces and
// volumes follows when those angles are settled. Corner counts without a case fail.
bool PrepareCorners(const BetweenRequest& r, Corners* c)
{
    auto read = [&](int32_t s) { return ReadCorner(r, s, c, s); };
    switch (r.corners) {
    case 2:
        if (!read(0) || !read(1)) return false;
        CoincidentPair(c, 0, {1});
        Unwrap(c, 0, 1);
        for (int32_t s : {3, 4, 7}) Copy(c, 0, s);
        for (int32_t s : {2, 5, 6}) Copy(c, 1, s);
        return true;
    case 3:
        if (!read(0) || !read(1) || !read(2)) return false;
        CoincidentPair(c, 0, {1});
        CoincidentPair(c, 0, {2});
        // The triangle becomes a quad whose edge 3-2 has shrunk to the apex, so its last row holds
        // a single node.
        Copy(c, 2, 3);
        AxisCorners(c, 2, 3, 1, 0);
        UnwrapSurface(c);
        for (int32_t s = 0; s < 4; s++) Copy(c, s, s + 4);
        return true;
    case 4:
        if (Mesh_BetweenIsTetra(r)) {
            // The fourth given corner is the apex over the base, so it goes to slot 4 and slots 5
            // to 7 become copies of it.
            if (!ReadCorner(r, 3, c, 4) || !read(0) || !read(1) || !read(2)) return false;
            CoincidentPair(c, 0, {1});
            CoincidentPair(c, 0, {2});
            Copy(c, 2, 3);
            AxisCorners(c, 2, 3, 1, 0);
            CoincidentPair(c, 0, {4});
            for (int32_t s : {5, 6, 7}) Copy(c, 4, s);
            AxisCorners(c, 5, 4, 1, 0);
            AxisCorners(c, 7, 6, 3, 2);
            UnwrapVolume(c);
            return true;
        }
        for (int32_t s = 0; s < 4; s++)
            if (!read(s)) return false;
        // When corner 0 meets corner 1, the whole far edge 1-2 is moved; when it meets corner 3,
        // edge 3-2 is. Moving one slot alone would twist the quad.
        CoincidentPair(c, 0, {1, 2});
        CoincidentPair(c, 0, {3, 2});
        UnwrapSurface(c);
        for (int32_t s = 0; s < 4; s++) Copy(c, s, s + 4);
        return true;
    case 5:
        for (int32_t s = 0; s < 5; s++)
            if (!read(s)) return false;
        CoincidentPair(c, 0, {1, 2});
        CoincidentPair(c, 0, {3, 2});
        CoincidentPair(c, 0, {4});
        for (int32_t s : {5, 6, 7}) Copy(c, 4, s);
        AxisCorners(c, 5, 4, 1, 0);
        AxisCorners(c, 7, 6, 3, 2);
        UnwrapVolume(c);
        return true;
    case 6:
        // The second triangle is given as corners 3 to 5 but belongs in slots 4 to 6, because slot
        // 3 is kept for the copy of corner 2.
        for (int32_t g = 3; g < 6; g++)
            if (!ReadCorner(r, g, c, g + 1)) return false;
        if (!read(0) || !read(1) || !read(2)) return false;
        CoincidentPair(c, 0, {1});
        CoincidentPair(c, 0, {2});
        Copy(c, 2, 3);
        AxisCorners(c, 2, 3, 1, 0);
        CoincidentPair(c, 4, {5});
        CoincidentPair(c, 4, {6});
        Copy(c, 6, 7);
        // If the second triangle starts where the first does, its whole layer moves a turn,
        // including the copy in slot 7, so this must follow that copy.
        CoincidentPair(c, 0, {4, 5, 6, 7});
        AxisCorners(c, 6, 7, 5, 4);
        UnwrapVolume(c);
        return true;
    case 8:
        for (int32_t s = 0; s < 8; s++)
            if (!read(s)) return false;
        // Each call tests one edge from slot 0 and moves the complete face at its far end:
        // direction 0, then 1, then 2.
        CoincidentPair(c, 0, {1, 2, 5, 6});
        CoincidentPair(c, 0, {3, 2, 6, 7});
        CoincidentPair(c, 0, {4, 5, 6, 7});
        UnwrapVolume(c);
        return true;
    default: return false;
    }
}

// The grid position is the record's key and the node its content; the element generator is later
// handed this set by number.
bool PutGrid(int32_t index, int32_t node)
{
    IdOrderEntryRecord e{};
    e.entity = node;
    int32_t key = index;
    return Db_Write(key, &e, GRID_SET);
}

// Elements-only mode: grid positions take existing node IDs in a regular pattern.
bool LayoutFromIds(const BetweenRequest& r, const int32_t n[3])
{
    const ModelHeader* h = Db_Header();
    const int32_t step = h->idIncrement[DBT_NODE] > 0 ? h->idIncrement[DBT_NODE] : 1;
    const bool apexRow = r.corners == 3 || r.corners == 6 || Mesh_BetweenIsTetra(r);
    const bool apexLayer = r.corners == 5 || Mesh_BetweenIsTetra(r);
    int32_t id = r.cornerNode[0], layerFirst = id;
    for (int32_t k = 1; k <= n[2]; k++) {
        // A zero increment carries on from the running ID, otherwise the layer starts at a fixed
        // offset from the previous one. Rows work alike with increment[0]: from node 100 with
        // three columns and step 1, the second row starts at 103 for increment 0 and at 110 for
        // increment 10.
        if (k > 1) id = r.increment[1] != 0 ? layerFirst + r.increment[1] : id;
        layerFirst = id;
        int32_t rowFirst = id;
        for (int32_t j = 1; j <= n[1]; j++) {
            if (j > 1) id = r.increment[0] != 0 ? rowFirst + r.increment[0] : id;
            rowFirst = id;
            const bool single = (apexRow && j == n[1] && n[1] > 1) || (apexLayer && k == n[2] && n[2] > 1);
            for (int32_t i = 1; i <= (single ? 1 : n[0]); i++) {
                if (id <= 0 || id > ID_LIMIT) return false;
                if (!PutGrid(Mesh_GridIndex(i, j, k, n[0], n[1]), id)) return false;
                id += step;
            }
            if (apexLayer && k == n[2] && n[2] > 1) break;
        }
    }
    return true;
}

// Nothing is placed here: an unbiased position between a and b is requested only for the flag that
// reports a collapsed edge.
bool Degenerate(int32_t kind, const double a[3], const double b[3])
{
    bool deg = false;
    double x, y, z;
    Vec_BiasedPosition(kind, 1, 2, 1.0, &deg, a, b, &x, &y, &z, false);
    return deg;
}

void Position(const BetweenRequest& r, const Corners& c, int32_t dir, int32_t i, int32_t n, const double a[3],
              const double b[3], double out[3])
{
    bool deg = false;
    Vec_BiasedPosition(c.kind, i, n, r.bias[dir], &deg, a, b, &out[0], &out[1], &out[2], r.geometric != 0);
}

// Places the nodes; *made gets the count. False when a store fails.
bool GenerateNodes(const BetweenRequest& r, const Corners& c, const int32_t n[3], int32_t boundaryList, int32_t* made)
{
    ModelHeader* h = Db_Header();
    const int32_t step = h->idIncrement[DBT_NODE] > 0 ? h->idIncrement[DBT_NODE] : 1;
    int32_t next = h->nextFreeId[DBT_NODE] > 0 ? h->nextFreeId[DBT_NODE] : 1;
    NodeRecord tmpl;
    Ent_InitNewRecord(DBT_NODE, &tmpl);
    // Collapsed rows and layers are found in the system's coordinates; the apexes of the region's
    // shape are collapsed as well, since the unwrap may leave copies of one apex a full turn apart.
    const bool tetra = Mesh_BetweenIsTetra(r);
    const bool apexRow = r.corners == 3 || r.corners == 6 || tetra;
    const bool apexLayer = r.corners == 5 || tetra;
    // Lines, triangles and quads have one layer by definition. A volume is reduced to one only
    // when the edges from slots 0, 1 and 2 are all collapsed.
    const bool flat =
        (r.corners <= 4 && !tetra) || (Degenerate(c.kind, c.p[0], c.p[4]) && Degenerate(c.kind, c.p[1], c.p[5]) &&
                                       Degenerate(c.kind, c.p[2], c.p[6]));
    const int32_t layers = flat ? 1 : n[2];
    *made = 0;
    for (int32_t k = 1; k <= layers; k++) {
        double lc[4][3];
        // Interpolation goes in three stages: the four edges between layers, then the two ends of
        // a row, then the nodes along it. All of it stays in the active system and only the
        // finished point is converted to global, so rows in a cylindrical system follow arcs
        // rather than chords.
        for (int32_t e = 0; e < 4; e++) Position(r, c, 2, k, n[2], c.p[e], c.p[e + 4], lc[e]);
        const bool apex = apexLayer && k == n[2] && n[2] > 1;
        const bool oneRow = apex || (Degenerate(c.kind, lc[0], lc[3]) && Degenerate(c.kind, lc[1], lc[2]));
        const int32_t rows = oneRow ? 1 : n[1];
        for (int32_t j = 1; j <= rows; j++) {
            double e0[3], e1[3];
            Position(r, c, 1, j, n[1], lc[0], lc[3], e0);
            Position(r, c, 1, j, n[1], lc[1], lc[2], e1);
            const bool single = apex || (apexRow && j == n[1] && n[1] > 1) || Degenerate(c.kind, e0, e1);
            const int32_t cols = single ? 1 : n[0];
            for (int32_t i = 1; i <= cols; i++) {
                double p[3];
                Position(r, c, 0, i, n[0], e0, e1, p);
                Csys_PointToGlobal(c.csys, &p[0], &p[1], &p[2]);
                const int32_t id = Db_NextId(1, DBT_NODE, DB_SEEK_AT_OR_AFTER, SET_MAIN, next, 1);
                if (!Id_IsValid(id) || id > ID_LIMIT) return false;
                NodeRecord node = tmpl;
                node.x = p[0];
                node.y = p[1];
                node.z = p[2];
                if (!Ent_StoreNode(id, &node, false)) return false;
                next = id + step;
                // The header is updated after each stored node, so the next free ID stays right
                // even if a later node fails.
                h->nextFreeId[DBT_NODE] = next;
                // The index uses the full column and row counts even in a collapsed row, which
                // leaves unused positions there rather than shifting later rows.
                if (!PutGrid(Mesh_GridIndex(i, j, k, n[0], n[1]), id)) return false;
                if (boundaryList > 0 && (i == 1 || i == n[0] || j == 1 || j == n[1] || k == 1 || k == n[2]))
                    IdList_Add(DBT_ID_BITS, boundaryList, id);
                ++*made;
            }
        }
    }
    return true;
}

}  // namespace

int32_t Mesh_ActiveElementType()
{
    const ModelHeader* h = Db_Header();
    PropertyRecord p;
    int32_t key = h->activeId[DBT_PROPERTY];
    // The element type is the low byte of the active property's type; with no active or readable
    // property, the header's default is used.
    if (key > 0 && Db_Read(key, &p)) return p.propType & 0xff;
    return h->defaultSubKind[DBT_ELEMENT];
}

bool Mesh_BetweenClockwise() { return s_clockwise; }
void Mesh_SetBetweenClockwise(bool on) { s_clockwise = on; }

bool Mesh_BetweenIsTetra(const BetweenRequest& r)
{
    // Four corners can mean a quad or a tetrahedron; only the requested solid shape tells them
    // apart, and slot layout, node count and collapsed rows all follow from this answer.
    return r.corners == 4 && (r.shape == TOPO_TETRA4 || r.shape == TOPO_WEDGE6 || r.shape == TOPO_BRICK8);
}

int32_t Mesh_BetweenExpectedNodes(const BetweenRequest& r)
{
    // The products are formed in 64 bits and capped at the end, so large counts cannot overflow. A
    // triangle with 4 by 3 nodes expects 2 * 4 + 1 = 9, and a tetrahedron with 4 by 3 by 3 expects
    // 9 * 2 + 1 = 19.
    const int64_t n1 = std::max(r.n[0], 1), n2 = std::max(r.n[1], 1), n3 = std::max(r.n[2], 1);
    int64_t count = 0;
    switch (r.corners) {
    case 2: count = n1; break;
    case 3: count = (n2 - 1) * n1 + 1; break;
    case 4: count = Mesh_BetweenIsTetra(r) ? ((n2 - 1) * n1 + 1) * (n3 - 1) + 1 : n1 * n2; break;
    case 5: count = n1 * n2 * (n3 - 1) + 1; break;
    case 6: count = ((n2 - 1) * n1 + 1) * n3; break;
    case 8: count = n1 * n2 * n3; break;
    default: break;
    }
    return static_cast<int32_t>(std::min<int64_t>(count, INT32_MAX));
}

// Nodes are created or existing IDs laid out, and both ways fill the grid set from which the
// elements are built. Failures are carried in ok instead of returning early, so the set is deleted
// and the cursor restored at the end. Nodes stored before a failure are not removed here.
bool Mesh_BetweenGenerate(HWND window, BetweenRequest* r, int32_t boundaryList)
{
    const int32_t cursor = Win_SetCursor(IDC_WAIT);
    Msg_Print(MSGF_HILITE, MSG_WORKING);
    // Entries left from an earlier grid would otherwise show up in positions this region leaves
    // empty.
    Db_DeleteSet(DBT_ID_ORDER, GRID_SET);
    for (int32_t d = 0; d < 3; d++)
        if (r->n[d] <= 0) r->n[d] = 1;
    bool ok = true, makeElements = r->mode != BETWEEN_NODES;
    if (r->mode == BETWEEN_ELEMS) {
        ok = LayoutFromIds(*r, r->n);
    } else {
        Corners c{};
        c.csys = Db_Header()->activeId[DBT_CSYS];
        c.kind = std::max(0, Csys_Type(c.csys));
        ok = PrepareCorners(*r, &c);
        if (ok && !CornersDistinct(*r, c)) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_BETWEEN_COINCIDENT);
            ok = false;
        }
        if (ok) {
            // From here the caller's coord holds the prepared slots in the active system, no
            // longer the global corners ReadCorner expects, so a request must be refilled before
            // it is used again.
            for (int32_t s = 0; s < 8; s++)
                for (int32_t d = 0; d < 3; d++) r->coord[d][s] = c.p[s][d];
            int32_t made = 0;
            ok = GenerateNodes(*r, c, r->n, boundaryList, &made);
            char name[21];
            Msg_Print(MSGF_WARNING, MSG_COUNT_CREATED, static_cast<long>(made), Entities_TypeName(DBT_NODE, name));
            const int32_t expected = Mesh_BetweenExpectedNodes(*r);
            // Elements need the full pattern of the shape. A quad of 4 by 3 whose last row
            // collapses to a point makes 4 + 4 + 1 = 9 nodes against 12 expected, so the elements
            // are skipped; the nodes stay and the result is still true.
            if (ok && r->mode == BETWEEN_BOTH && made != expected) {
                Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_COUNT_MISMATCH, static_cast<long>(made),
                          static_cast<long>(expected));
                makeElements = false;
            }
        }
    }
    if (ok && makeElements) {
        const int32_t kind = r->corners;
        ok = Mesh_GenerateGridElements(window, GRID_SET, r->shape, r->right, r->alternate, kind, r->n[0], r->n[1],
                                       r->n[2], 0, 0, true, true);
    }
    Db_DeleteSet(DBT_ID_ORDER, GRID_SET);
    Win_SetCursor(cursor);
    return ok;
}
