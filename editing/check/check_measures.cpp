// Shape measures of element faces and tetrahedra, the distortion of one element, the comparison
// of two elements' nodes and the element-normal routines.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/node_record.h"
#include "core/util/csys_transform.h"
#include "core/util/vec_math.h"
#include "editing/check/check_elements.h"

namespace {

// False for a slot out of range, an empty slot (node 0) or a node that cannot be read. p is
// written only on success, so a caller's starting values survive a failure.
bool NodeAt(const ElementRecord* e, int32_t slot, double p[3])
{
    if (slot < 0 || slot >= ELEM_NODE_SLOTS || e->node[slot] == 0) return false;
    NodeRecord n;
    int32_t key = e->node[slot];
    if (!Db_Read(key, &n)) return false;
    p[0] = n.x, p[1] = n.y, p[2] = n.z;
    return true;
}

double Dist(const double a[3], const double b[3]) { return Vec_Length(b[0] - a[0], b[1] - a[1], b[2] - a[2]); }

void Sub(const double a[3], const double b[3], double out[3])
{
    for (int i = 0; i < 3; ++i) out[i] = a[i] - b[i];
}

// The corners of a face (3 or 4) with their positions; a corner that cannot be read is flagged.
struct Face {
    // 3 or 4; the has and p entries from n upwards stay false and zero.
    int32_t n;
    bool has[4];
    double p[4][3];
};

Face ReadFace(const ElementRecord* e, int32_t a, int32_t b, int32_t c, int32_t d)
{
    Face f{};
    // Slot d alone decides between quad and triangle, so the one planar face {0, 1, 2, 3} serves
    // both: a triangle with 0 in slot 3 gets n = 3. A filled slot whose node cannot be read still
    // makes a quad, with that corner flagged.
    const bool quad = d >= 0 && d < ELEM_NODE_SLOTS && e->node[d] != 0;
    f.n = quad ? 4 : 3;
    const int32_t slots[4] = {a, b, c, d};
    for (int32_t k = 0; k < f.n; ++k) f.has[k] = NodeAt(e, slots[k], f.p[k]);
    return f;
}

// Needed by the measures that use all corners together; the aspect ratio does without it and works
// with the edges it has.
bool AllRead(const Face& f)
{
    for (int32_t k = 0; k < f.n; ++k)
        if (!f.has[k]) return false;
    return true;
}

// The dot product of two unit vectors can round to slightly more than 1, for which acos gives NaN;
// the clamp turns that into 0 degrees.
double AngleDeg(double cosine) { return std::acos(std::clamp(cosine, -1.0, 1.0)) * VEC_RAD_TO_DEG; }

// Normal at corner k from the edges to the previous and the next corner. Adding n before the
// modulo keeps the index from going negative: k = 0 of 4 gives corner 3. The cross product points
// against the right-hand normal of the corner order, but it does so at each corner, so the normals
// can be compared with each other.
void UnitNormalAt(const Face& f, int32_t k, double out[3])
{
    double u[3], v[3];
    Sub(f.p[(k + f.n - 1) % f.n], f.p[k], u);
    Sub(f.p[(k + 1) % f.n], f.p[k], v);
    Vec_Cross(u, v, &out[0], &out[1], &out[2]);
    Vec_Normalize(&out[0], &out[1], &out[2], true);
}

double HalfArea(const double a[3], const double b[3], const double c[3])
{
    double u[3], v[3], x[3];
    Sub(b, a, u);
    Sub(c, a, v);
    Vec_Cross(u, v, &x[0], &x[1], &x[2]);
    return Vec_Length(x[0], x[1], x[2]) / 2;
}

}  // namespace

// Longest edge over shortest: a 4 by 1 rectangle gives 4. Edges with an unread end are skipped,
// and a face with no usable edge leaves running as it was.
double Check_FaceAspectRatio(const ElementRecord* e, int32_t a, int32_t b, int32_t c, int32_t d, double running)
{
    const Face f = ReadFace(e, a, b, c, d);
    // -1 stands for "no edge yet"; 0 could not, since it is a real length for two corners at one
    // place.
    double longest = -1, shortest = -1;
    for (int32_t k = 0; k < f.n; ++k) {
        const int32_t j = (k + 1) % f.n;
        if (!f.has[k] || !f.has[j]) continue;
        const double len = Dist(f.p[k], f.p[j]);
        longest = std::max(longest, len);
        shortest = shortest < 0 ? len : std::min(shortest, len);
    }
    if (longest < 0) return running;
    return std::max(running, shortest == 0.0 ? CHECK_DEGENERATE : longest / shortest);
}

// The larger of the two ratios between opposite edges. A trapezoid with a base of 4, a top of 2
// and equal sides gives max(4 / 2, 1) = 2. Triangles have no opposite edges and are passed over.
double Check_FaceTaper(const ElementRecord* e, int32_t a, int32_t b, int32_t c, int32_t d, double running)
{
    const Face f = ReadFace(e, a, b, c, d);
    if (f.n != 4 || !AllRead(f)) return running;
    double len[4];
    for (int32_t k = 0; k < 4; ++k) {
        len[k] = Dist(f.p[k], f.p[(k + 1) % 4]);
        if (len[k] == 0.0) return std::max(running, CHECK_DEGENERATE);
    }
    const double t = std::max(std::max(len[0], len[2]) / std::min(len[0], len[2]),
                              std::max(len[1], len[3]) / std::min(len[1], len[3]));
    return std::max(running, t);
}

// Each corner with its two neighbours makes a triangle; the measure is the largest relative
// deviation of the four areas from their mean. Base 4, top 2 and height 2 give areas 4, 4, 2, 2
// with mean 3, so the result is 1 / 3.
double Check_FaceAltTaper(const ElementRecord* e, int32_t a, int32_t b, int32_t c, int32_t d, double running)
{
    const Face f = ReadFace(e, a, b, c, d);
    if (f.n != 4 || !AllRead(f)) return running;
    const double area[4] = {HalfArea(f.p[0], f.p[1], f.p[3]), HalfArea(f.p[0], f.p[1], f.p[2]),
                            HalfArea(f.p[1], f.p[2], f.p[3]), HalfArea(f.p[0], f.p[2], f.p[3])};
    const double m = (area[0] + area[1] + area[2] + area[3]) / 4;
    // A quad collapsed to a line or point has no mean area to divide by.
    if (std::fabs(m) < 1e-15) return running;
    double worst = running;
    for (double s : area) worst = std::max(worst, std::fabs((s - m) / m));
    return worst;
}

// Largest angle between two of the four corner normals. The smallest cosine belongs to the largest
// angle, so acos is needed just once; a flat convex quad has four equal normals and gives 0.
double Check_FaceWarping(const ElementRecord* e, int32_t a, int32_t b, int32_t c, int32_t d, double running)
{
    const Face f = ReadFace(e, a, b, c, d);
    if (f.n != 4 || !AllRead(f)) return running;
    double normal[4][3];
    for (int32_t k = 0; k < 4; ++k) UnitNormalAt(f, k, normal[k]);
    double smallest = 1;
    for (int32_t i = 0; i < 4; ++i)
        for (int32_t j = i + 1; j < 4; ++j) smallest = std::min(smallest, Vec_Dot(normal[i], normal[j]));
    return std::max(running, AngleDeg(smallest));
}

// Largest deviation in degrees from 90 for a quad or 60 for a triangle. A triangle with angles 90,
// 45 and 45 deviates by 30, 15 and 15 and gives 30.
double Check_FaceInternalAngles(const ElementRecord* e, int32_t a, int32_t b, int32_t c, int32_t d, double running)
{
    const Face f = ReadFace(e, a, b, c, d);
    if (!AllRead(f)) return running;
    const double ideal = f.n == 4 ? 90.0 : 60.0;
    double worst = running;
    for (int32_t k = 0; k < f.n; ++k) {
        double u[3], v[3];
        Sub(f.p[(k + f.n - 1) % f.n], f.p[k], u);
        Sub(f.p[(k + 1) % f.n], f.p[k], v);
        Vec_Normalize(&u[0], &u[1], &u[2], true);
        Vec_Normalize(&v[0], &v[1], &v[2], true);
        worst = std::max(worst, std::fabs(ideal - AngleDeg(Vec_Dot(u, v))));
    }
    return worst;
}

double Check_TetCollapse(const ElementRecord* e)
{
    // A tetrahedron's apex sits in slot 4; slot 3 stays unused, as in the TET table below.
    static constexpr int32_t CORNERS[4] = {0, 1, 2, 4};
    double p[4][3];
    // Unlike the face measures, an unreadable corner here counts as degenerate and is not passed
    // over.
    for (int32_t k = 0; k < 4; ++k)
        if (!NodeAt(e, CORNERS[k], p[k])) return CHECK_DEGENERATE;
    double longest = 0;
    for (int32_t i = 0; i < 4; ++i)
        for (int32_t j = i + 1; j < 4; ++j) longest = std::max(longest, Dist(p[i], p[j]));
    double height = -1;
    // For each corner the other three span the opposite face, and the height is the corner's
    // distance from that plane.
    for (int32_t k = 0; k < 4; ++k) {
        const double* q[3];
        int32_t m = 0;
        for (int32_t j = 0; j < 4; ++j)
            if (j != k) q[m++] = p[j];
        double u[3], v[3], n[3];
        Sub(q[1], q[0], u);
        Sub(q[2], q[0], v);
        Vec_Cross(u, v, &n[0], &n[1], &n[2]);
        Vec_Normalize(&n[0], &n[1], &n[2], true);
        const double h = std::fabs(Vec_PlaneDistance(p[k], q[0], n));
        height = height < 0 ? h : std::min(height, h);
    }
    // Three unit edges meeting at right angles give a longest edge of 1.414 and a smallest height
    // of 0.577, so 2.449. A flat tetrahedron has no height to divide by.
    return height > 1e-15 ? longest / height : CHECK_DEGENERATE;
}

// Picks a face table by type and topology and runs the enabled measures over it. out is written
// only once a table is found, so it must not be read after false.
bool Check_ElementDistortion(int32_t elementId, const bool enabled[CHECK_MEASURES], double out[CHECK_MEASURES])
{
    ElementRecord e;
    int32_t key = elementId;
    if (!Db_Read(key, &e)) return false;
    // Slot numbers, not node IDs, with -1 for a triangle's missing fourth corner. They name
    // corners only, so the midside nodes of parabolic elements have no effect on the measures.
    static constexpr int32_t TET[][4] = {{0, 1, 2, -1}, {0, 1, 4, -1}, {1, 2, 4, -1}, {2, 0, 4, -1}};
    static constexpr int32_t WEDGE[][4] = {{0, 1, 2, -1}, {4, 5, 6, -1}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 0, 4, 6}};
    static constexpr int32_t BRICK[][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                           {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    static constexpr int32_t PLANAR[][4] = {{0, 1, 2, 3}};
    const int32_t(*faces)[4] = nullptr;
    int32_t count = 0;
    bool tet = false;
    const int32_t t = e.elemType;
    // The range test depends on the numeric order of the ELEM_ constants. IsPlanarType in the
    // check commands makes the same test, so the two must change together.
    if ((t >= ELEM_SHEAR && t <= ELEM_AXISYMMETRIC_PARABOLIC) || t == ELEM_PLOT_PLANAR) {
        faces = PLANAR, count = 1;
    } else if (t == ELEM_SOLID || t == ELEM_SOLID_PARABOLIC) {
        if (e.topology == TOPO_TETRA4 || e.topology == TOPO_TETRA10) faces = TET, count = 4, tet = true;
        else if (e.topology == TOPO_WEDGE6 || e.topology == TOPO_WEDGE15) faces = WEDGE, count = 5;
        else if (e.topology == TOPO_BRICK8 || e.topology == TOPO_BRICK20) faces = BRICK, count = 6;
    }
    if (faces == nullptr) return false;
    // The zeros are the first running values. Each face gets the previous result back, which
    // leaves the worst face in out.
    for (int32_t m = 0; m < CHECK_MEASURES; ++m) out[m] = 0;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t* f = faces[k];
        if (enabled[CHECK_ASPECT])
            out[CHECK_ASPECT] = Check_FaceAspectRatio(&e, f[0], f[1], f[2], f[3], out[CHECK_ASPECT]);
        if (enabled[CHECK_TAPER]) out[CHECK_TAPER] = Check_FaceTaper(&e, f[0], f[1], f[2], f[3], out[CHECK_TAPER]);
        if (enabled[CHECK_ALT_TAPER])
            out[CHECK_ALT_TAPER] = Check_FaceAltTaper(&e, f[0], f[1], f[2], f[3], out[CHECK_ALT_TAPER]);
        if (enabled[CHECK_ANGLES])
            out[CHECK_ANGLES] = Check_FaceInternalAngles(&e, f[0], f[1], f[2], f[3], out[CHECK_ANGLES]);
        if (enabled[CHECK_WARPING])
            out[CHECK_WARPING] = Check_FaceWarping(&e, f[0], f[1], f[2], f[3], out[CHECK_WARPING]);
    }
    if (tet && enabled[CHECK_TET_COLLAPSE]) out[CHECK_TET_COLLAPSE] = Check_TetCollapse(&e);
    return true;
}

// Compares nodes as sets, without regard to their order: each node of the element with fewer nodes
// must occur in the other. Quad 1-2-3-4 and triangle 1-2-3 therefore match and give 1, as their
// shapes differ.
int32_t Check_CompareElementNodes(const ElementRecord* a, const ElementRecord* b)
{
    auto held = [](const ElementRecord* e) {
        int32_t n = 0;
        for (int32_t s : e->node) n += s != 0;
        return n;
    };
    const ElementRecord* s = held(b) < held(a) ? b : a;
    const ElementRecord* t = s == a ? b : a;
    for (int32_t n : s->node) {
        if (n == 0) continue;
        if (std::find(std::begin(t->node), std::end(t->node), n) == std::end(t->node)) return 0;
    }
    if (a->topology == b->topology && a->elemType == b->elemType) return 3;
    // The shape goes first: when shape and type both differ the result is 1.
    return a->topology != b->topology ? 1 : 2;
}

// Follows the right-hand rule over slots 0, 1, 2. The normal is formed in global components and
// then converted for the element's first node.
void Elem_PlaneNormal(const ElementRecord* e, int32_t csys, double out[3])
{
    double p[3][3] = {};
    for (int32_t k = 0; k < 3; ++k) NodeAt(e, k, p[k]);
    double u[3], v[3];
    Sub(p[1], p[0], u);
    Sub(p[2], p[0], v);
    Vec_Cross(u, v, &out[0], &out[1], &out[2]);
    Vec_Normalize(&out[0], &out[1], &out[2], true);
    Csys_NodeVectorFromGlobal(csys, e->node[0], out);
}

// Swapping corners 0 and 2 turns the order round and keeps corner 1 in place. Midside nodes must
// follow their edges: the new first edge is the old second one, so slots 4 and 5 trade places, and
// 6 and 7 do so in a quad. Slot 6 of a TRIA6 lies on the edge between corners 2 and 0 and stays.
void Elem_ReverseNormal(ElementRecord* e)
{
    auto swap = [&](int32_t i, int32_t j) { std::swap(e->node[i], e->node[j]); };
    switch (e->topology) {
    case TOPO_TRIA3:
    case TOPO_QUAD4: swap(0, 2); break;
    case TOPO_TRIA6: swap(0, 2), swap(4, 5); break;
    case TOPO_QUAD8: swap(0, 2), swap(4, 5), swap(6, 7); break;
    default: break;
    }
}

// direction must be in components of the same csys. A normal at right angles to it counts as not
// aligned. The result is false even after a reversal, which tells the caller that the record has
// changed and needs writing.
bool Elem_AlignNormal(ElementRecord* e, const double direction[3], int32_t csys, bool reverse)
{
    double n[3];
    Elem_PlaneNormal(e, csys, n);
    if (Vec_Dot(n, direction) > 0) return true;
    if (reverse) Elem_ReverseNormal(e);
    return false;
}
