// Element measures, element mass and the mass-properties sums.
#include "entities/elements/elem_mass.h"
#include "entities/elements/elem_internal.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/util/csys_transform.h"
#include "core/util/vec_math.h"
#include "entities/elements/elem_types.h"
#include "entities/properties/prop_store.h"

namespace {

// Works out length, area, volume and centroid of one element from its nodes, end offsets and
// property, then its mass from material densities. Elem_ElementMass starts with
// Elem_MassProperties, which reads the records and branches on the element type into line, planar
// or solid measures. These build on Elem_EdgeVector, where an unreadable node gives a zero edge
// instead of an error. Larger shapes are summed from triangles or tetrahedra named by node slots.
// An unreadable property is tolerated for the measures but not for the mass.
constexpr double PI = 3.14159265358979323846;
// Indexes into a property's value array, whose meaning depends on the property type: index 7 is
// non-structural mass for bars and plates but the mass itself for a mass element, and index 0 is
// an area for rods but the outer diameter for tubes.
constexpr int32_t V_AREA = 0, V_TUBE_INNER = 1, V_NSM = 7, V_BEND_RADIUS = 17, V_AREA_B = 20, V_NSM_B = 27;
constexpr int32_t V_MASS = 7, V_MASS_OFFSET = 8, V_LAMINATE_NSM = 1, MATL_DENSITY = 49;
constexpr int32_t PLY_COUNT = 90;

bool ReadProperty(int32_t id, PropertyRecord* p)
{
    int32_t at = id;
    return id != 0 && Db_Read(at, p);
}

bool ReadDensity(int32_t id, double* density)
{
    MaterialRecord m;
    int32_t at = id;
    if (id == 0 || !Db_Read(at, &m)) return false;
    *density = m.value[MATL_DENSITY];
    return true;
}

bool HasBarOffsets(int32_t type) { return type == ELEM_BAR || type == ELEM_BEAM || type == ELEM_CURVED_BEAM; }

bool UsesProperty(int32_t type) { return type != ELEM_PLOT_ONLY && type != ELEM_RIGID && type != ELEM_PLOT_PLANAR; }

// The range test needs the type numbers from ELEM_SHEAR to ELEM_AXISYMMETRIC_PARABOLIC to stay a
// run of planar types.
bool IsPlanarElementType(int32_t type)
{
    return (type >= ELEM_SHEAR && type <= ELEM_AXISYMMETRIC_PARABOLIC) || type == ELEM_PLOT_PLANAR;
}

bool IsLaminate(int32_t type) { return type == ELEM_LAMINATE || type == ELEM_LAMINATE_PARABOLIC; }

// k = 1 reads value 10 and k = 2 value 12; a non-zero optionB counts the thickness twice.
double PlyThickness(const PropertyRecord& p, int32_t k) { return p.value[8 + 2 * k] * (p.optionB != 0 ? 2.0 : 1.0); }

// Area and area-weighted centroid of a list of triangles (slot triples).
void AddTriangles(const ElementRecord* r, const int32_t (*tri)[3], int32_t count, double* area, double c[3])
{
    double sum[3] = {0, 0, 0}, total = 0.0;
    for (int32_t t = 0; t < count; ++t) {
        const double a = Elem_TriangleArea(r, tri[t][0], tri[t][1], tri[t][2]);
        const int32_t slots[4] = {tri[t][0], tri[t][1], tri[t][2], -1};
        Elem_AddWeightedCentroid(r, slots, a, false, sum);
        total += a;
    }
    *area = total;
    // With no area at all the centroid becomes the origin instead of a division by zero.
    for (int32_t k = 0; k < 3; ++k) c[k] = total > 0.0 ? sum[k] / total : 0.0;
}

// Volume sum and volume-weighted centroid of a list of tetrahedra (slot quadruples).
void AddTetras(const ElementRecord* r, const int32_t (*tet)[4], int32_t count, double* volume, double c[3])
{
    double sum[3] = {0, 0, 0}, total = 0.0;
    for (int32_t t = 0; t < count; ++t) {
        const double v = Elem_TetraSignedVolume(r, tet[t][0], tet[t][1], tet[t][2], tet[t][3]);
        Elem_AddWeightedCentroid(r, tet[t], v, false, sum);
        total += v;
    }
    *volume = total;
    // Tested for non-zero, not positive: if the slot order makes the volumes negative, sum and
    // total share the sign and the quotient is still the centroid.
    for (int32_t k = 0; k < 3; ++k) c[k] = total != 0.0 ? sum[k] / total : 0.0;
}

bool AllSlots(const ElementRecord* r, int32_t first, int32_t last)
{
    for (int32_t k = first; k <= last; ++k)
        if (r->node[k] == 0) return false;
    return true;
}

void PlanarMeasures(const ElementRecord* r, const PropertyRecord& p, ElementMeasures* m)
{
    static const int32_t TRIA6[4][3] = {{6, 0, 4}, {1, 4, 5}, {4, 5, 6}, {2, 5, 6}};
    static const int32_t QUAD8[6][3] = {{4, 0, 7}, {4, 6, 7}, {7, 6, 3}, {1, 5, 4}, {4, 5, 6}, {6, 2, 5}};
    // The two tables above cover the element once. This one covers it twice, split along each
    // diagonal, so neither diagonal is preferred on a warped quad.
    static const int32_t QUAD4[4][3] = {{2, 0, 1}, {3, 0, 2}, {3, 0, 1}, {3, 1, 2}};
    bool triangle = false;
    // Midside nodes count only if slots 4 to 6 are filled; with one missing, the triangle is
    // measured by its corners. Quads fall back to QUAD4 in the same way.
    if (r->topology == TOPO_TRIA3 || (r->topology == TOPO_TRIA6 && !AllSlots(r, 4, 6))) {
        m->area = Elem_TriangleArea(r, 0, 1, 2);
        const int32_t slots[4] = {0, 1, 2, -1};
        Elem_AddWeightedCentroid(r, slots, 1.0, true, m->centroid);
        triangle = true;
    } else if (r->topology == TOPO_TRIA6) {
        AddTriangles(r, TRIA6, 4, &m->area, m->centroid);
        triangle = true;
    } else if (r->topology == TOPO_QUAD8 && AllSlots(r, 4, 7)) {
        AddTriangles(r, QUAD8, 6, &m->area, m->centroid);
    } else {
        AddTriangles(r, QUAD4, 4, &m->area, m->centroid);
        // A unit square sums to four times 0.5 = 2.0 and is halved to 1.0. The centroid needs no
        // halving, being already divided by the doubled total.
        m->area *= 0.5;
    }
    m->volume = Elem_LoadMeasureProperty(&p, triangle) * m->area;
    if (r->elemType == ELEM_AXISYMMETRIC || r->elemType == ELEM_AXISYMMETRIC_PARABOLIC) {
        // The section swept round the axis: 2 pi times centroid radius times area, so radius 2 and
        // area 3 give 12 pi, about 37.7. This must come before the next two lines, which clear the
        // area and put the centroid of the ring on the axis.
        m->volume = 2.0 * PI * std::fabs(m->centroid[0]) * m->area;
        m->area = 0.0;
        m->centroid[0] = 0.0;
    }
}

void SolidMeasures(const ElementRecord* r, ElementMeasures* m)
{
    // WEDGE holds two splits into three tetrahedra and BRICK two splits into five, hence the
    // halving below: a unit cube sums to 2.0 and gives 1.0. Midside nodes of solids are not used.
    static const int32_t WEDGE[6][4] = {{4, 1, 0, 2}, {1, 6, 2, 4}, {1, 5, 6, 4},
                                        {0, 4, 5, 6}, {0, 2, 6, 5}, {0, 1, 2, 5}};
    static const int32_t BRICK[10][4] = {{4, 1, 0, 3}, {1, 3, 4, 6}, {1, 4, 5, 6}, {1, 2, 3, 6}, {3, 4, 6, 7},
                                         {0, 5, 7, 4}, {2, 5, 6, 7}, {5, 0, 2, 1}, {7, 0, 2, 5}, {7, 0, 3, 2}};
    if (r->topology == TOPO_TETRA4 || r->topology == TOPO_TETRA10) {
        m->volume = Elem_TetraSignedVolume(r, 0, 1, 2, 4);
        const int32_t slots[4] = {0, 1, 2, 4};
        Elem_AddWeightedCentroid(r, slots, 1.0, true, m->centroid);
    } else if (r->topology == TOPO_WEDGE6 || r->topology == TOPO_WEDGE15) {
        AddTetras(r, WEDGE, 6, &m->volume, m->centroid);
        m->volume *= 0.5;
    } else {
        AddTetras(r, BRICK, 10, &m->volume, m->centroid);
        m->volume *= 0.5;
    }
}

}  // namespace

bool Elem_ReadNodeXyz(int32_t id, double p[3])
{
    NodeRecord n;
    int32_t at = id;
    if (id == 0 || !Db_Read(at, &n)) return false;
    p[0] = n.x;
    p[1] = n.y;
    p[2] = n.z;
    return true;
}

void Elem_EdgeVector(const ElementRecord* record, int32_t i, int32_t j, double out[3])
{
    double a[3], b[3];
    // Zeroed first, so a bad slot or an unreadable node yields a zero vector, and the lengths
    // built on it are 0.
    out[0] = out[1] = out[2] = 0.0;
    if (i < 0 || j < 0 || i >= ELEM_NODE_SLOTS || j >= ELEM_NODE_SLOTS) return;
    if (!Elem_ReadNodeXyz(record->node[i], a) || !Elem_ReadNodeXyz(record->node[j], b)) return;
    for (int32_t k = 0; k < 3; ++k) out[k] = b[k] - a[k];
    // Only the order 0, 1 gets the offsets; asking for 1, 0 gives the plain node difference.
    if (i == 0 && j == 1 && HasBarOffsets(record->elemType))
        for (int32_t k = 0; k < 3; ++k) out[k] += record->offsetB[k] - record->offsetA[k];
}

double Elem_EdgeLength(const ElementRecord* record, int32_t i, int32_t j)
{
    double v[3];
    Elem_EdgeVector(record, i, j, v);
    const double chord = Vec_Length(v[0], v[1], v[2]);
    if (record->elemType == ELEM_CURVED_BEAM || record->elemType == ELEM_CURVED_TUBE) {
        PropertyRecord p;
        // An unreadable property or a zero radius falls through to the chord. With radius 5 and
        // chord 6 the arc is 10 asin(0.6), about 6.44. The limit on the chord also keeps the
        // argument of asin at 1 or less.
        if (ReadProperty(record->property, &p)) {
            const double r = std::fabs(p.value[V_BEND_RADIUS]);
            // A chord longer than the diameter has no arc through both ends: keep the chord.
            if (r != 0.0 && chord <= 2.0 * r) return 2.0 * r * std::asin(chord / (2.0 * r));
        }
    }
    return chord;
}

double Elem_TriangleArea(const ElementRecord* record, int32_t a, int32_t b, int32_t c)
{
    const double ab = Elem_EdgeLength(record, a, b), bc = Elem_EdgeLength(record, b, c),
                 ca = Elem_EdgeLength(record, c, a);
    // Heron's formula: sides 3, 4 and 5 give s = 6, product 36 and area 6. For a sliver, or when
    // an unreadable node makes two sides 0, the product can come out zero or negative; the test
    // then returns 0 instead of a NaN.
    const double s = 0.5 * (ab + bc + ca);
    const double product = s * (s - ab) * (s - bc) * (s - ca);
    return product > 0.0 ? std::sqrt(product) : 0.0;
}

// Base area times height over three. The height is the a-d edge projected on the unit normal of a,
// b, c, so the sign is positive when d lies on the side that normal points to. A unit corner
// tetrahedron gives 0.5 * 1 / 3 = 1/6.
double Elem_TetraSignedVolume(const ElementRecord* record, int32_t a, int32_t b, int32_t c, int32_t d)
{
    double u[3], w[3], h[3], n[3];
    Elem_EdgeVector(record, a, b, u);
    Elem_EdgeVector(record, a, c, w);
    Elem_EdgeVector(record, a, d, h);
    Vec_Cross(u, w, &n[0], &n[1], &n[2]);
    const double len = Vec_Length(n[0], n[1], n[2]);
    // Collinear or unreadable base corners have no normal; returning here avoids dividing by zero.
    if (len == 0.0) return 0.0;
    for (double& x : n) x /= len;
    return Elem_TriangleArea(record, a, b, c) * Vec_Dot(n, h) / 3.0;
}

double Elem_LoadMeasureProperty(const PropertyRecord* p, bool triangle)
{
    // Only the low byte of propType holds the type.
    switch (p->propType & 0xFF) {
    case ELEM_LAMINATE:
    case ELEM_LAMINATE_PARABOLIC: return Prop_LaminateThickness(*p) * (p->optionB != 0 ? 2.0 : 1.0);
    case ELEM_LINK:
    case ELEM_MASS:
    case ELEM_CONTACT_PAIR: {
        double t = 0.0;
        for (int32_t k = 1; k <= PLY_COUNT; ++k)
            if (p->materialSlot[k - 1] != 0) t += PlyThickness(*p, k);
        return t;
    }
    case ELEM_AXISYMMETRIC:
    case ELEM_AXISYMMETRIC_PARABOLIC: return 1.0;
    default: {
        const double* t = p->value;
        // Zeros in values 1 to 3 mean a uniform thickness, taken from value 0. Otherwise corner
        // values are averaged: 2, 2, 4, 4 on a quad gives 3.
        if (t[1] == 0.0 && t[2] == 0.0 && t[3] == 0.0) return t[0];
        return triangle ? (t[0] + t[1] + t[2]) / 3.0 : (t[0] + t[1] + t[2] + t[3]) / 4.0;
    }
    }
}

// Adds to a weighted sum, not a finished centroid: the caller divides by the total weight unless
// the weight is 1.
void Elem_AddWeightedCentroid(const ElementRecord* record, const int32_t slots[4], double weight, bool reset,
                              double sum[3])
{
    if (reset) sum[0] = sum[1] = sum[2] = 0.0;
    double mean[3] = {0, 0, 0};
    int32_t n = 0;
    for (int32_t s = 0; s < 4; ++s) {
        if (slots[s] < 0 || slots[s] >= ELEM_NODE_SLOTS) continue;
        double p[3] = {0, 0, 0};
        Elem_ReadNodeXyz(record->node[slots[s]], p);
        for (int32_t k = 0; k < 3; ++k) mean[k] += p[k];
        ++n;
    }
    if (n == 0) return;
    if (HasBarOffsets(record->elemType)) {
        // The position in the list decides the offset: the first entry stands for end A and the
        // second for end B. A list naming only end B must therefore be {-1, 1, -1, -1}.
        if (slots[0] >= 0)
            for (int32_t k = 0; k < 3; ++k) mean[k] += record->offsetA[k];
        if (slots[1] >= 0)
            for (int32_t k = 0; k < 3; ++k) mean[k] += record->offsetB[k];
    }
    for (int32_t k = 0; k < 3; ++k) sum[k] += weight * mean[k] / n;
}

// Divides by value; a value of zero or less leaves the vector as it was.
void Elem_ScaleVector(double value, double v[3])
{
    if (value > 0.0)
        for (int32_t k = 0; k < 3; ++k) v[k] /= value;
}

bool Elem_MassProperties(int32_t elemId, ElementMeasures* m)
{
    ElementRecord r;
    int32_t at = elemId;
    // A failed read returns before the output is cleared, so m then keeps its old contents.
    if (!Db_Read(at, &r)) return false;
    std::memset(m, 0, sizeof *m);
    PropertyRecord p;
    std::memset(&p, 0, sizeof p);
    m->property = UsesProperty(r.elemType) ? r.property : 0;
    // Without a property the measures go on with zeros, so lengths and areas still come out while
    // a rod's volume is 0. The property ID stays in m, which lets Elem_ElementMass repeat the read
    // and fail.
    if (m->property != 0 && !ReadProperty(m->property, &p)) std::memset(&p, 0, sizeof p);
    m->material = Elem_TypeHasNoMaterial(r.elemType) ? 0 : p.material;
    m->elemType = r.elemType;
    m->topology = r.topology;
    const int32_t ends[4] = {0, 1, -1, -1};
    switch (r.elemType) {
    case ELEM_ROD:
    case ELEM_BAR:
    case ELEM_CURVED_BEAM:
        m->length = Elem_EdgeLength(&r, 0, 1);
        m->volume = p.value[V_AREA] * m->length;
        // The centroid is the midpoint of the two offset ends, for a curved beam too, although its
        // length follows the arc.
        Elem_AddWeightedCentroid(&r, ends, 1.0, true, m->centroid);
        break;
    case ELEM_TUBE:
    case ELEM_CURVED_TUBE: {
        m->length = Elem_EdgeLength(&r, 0, 1);
        const double d0 = p.value[V_AREA], d1 = p.value[V_TUBE_INNER];
        m->volume = m->length * (d0 * d0 - d1 * d1) * PI / 4.0;
        Elem_AddWeightedCentroid(&r, ends, 1.0, true, m->centroid);
        break;
    }
    case ELEM_BEAM: {
        m->length = Elem_EdgeLength(&r, 0, 1);
        const double a = p.value[V_AREA], ab = p.value[V_AREA_B];
        // A non-zero optionA gives end B an area of its own. Areas 3 and 1 over length 2 make a
        // volume of 4 and put the centroid three quarters of the weight towards end A. The sum
        // must be non-zero because it divides the centroid below.
        if (p.optionA != 0 && a + ab != 0.0) {
            m->volume = m->length * (a + ab) / 2.0;
            const int32_t endA[4] = {0, -1, -1, -1}, endB[4] = {-1, 1, -1, -1};
            Elem_AddWeightedCentroid(&r, endA, a, true, m->centroid);
            Elem_AddWeightedCentroid(&r, endB, ab, false, m->centroid);
            for (double& c : m->centroid) c /= (a + ab);
        } else {
            m->volume = m->length * (p.optionA != 0 ? (a + ab) / 2.0 : a);
            Elem_AddWeightedCentroid(&r, ends, 1.0, true, m->centroid);
        }
        break;
    }
    case ELEM_LINK:
    case ELEM_SPRING:
    case ELEM_DOF_SPRING:
    case ELEM_GAP:
    case ELEM_PLOT_ONLY:
        m->length = Elem_EdgeLength(&r, 0, 1);
        Elem_AddWeightedCentroid(&r, ends, 1.0, true, m->centroid);
        break;
    case ELEM_SOLID:
    case ELEM_SOLID_PARABOLIC: SolidMeasures(&r, m); break;
    case ELEM_MASS: {
        double c[3] = {0, 0, 0};
        if (Elem_ReadNodeXyz(r.node[0], c)) {
            // The offset is given in the property's coordinate system, so the point goes into that
            // system, is shifted there and comes back.
            Csys_PointFromGlobal(p.csys, &c[0], &c[1], &c[2]);
            for (int32_t k = 0; k < 3; ++k) c[k] += p.value[V_MASS_OFFSET + k];
            Csys_PointToGlobal(p.csys, &c[0], &c[1], &c[2]);
        }
        std::memcpy(m->centroid, c, sizeof c);
        break;
    }
    case ELEM_MASS_MATRIX: Elem_ReadNodeXyz(r.node[0], m->centroid); break;
    default:
        if (IsPlanarElementType(r.elemType)) PlanarMeasures(&r, p, m);
        break;
    }
    return true;
}

bool Elem_ElementMass(int32_t elemId, ElementMass* out)
{
    std::memset(out, 0, sizeof *out);
    ElementMeasures& m = out->measures;
    if (!Elem_MassProperties(elemId, &m)) return false;
    PropertyRecord p;
    std::memset(&p, 0, sizeof p);
    if (m.property != 0) {
        // This second read is needed for the non-structural values, as ElementMeasures carries
        // only the property ID.
        if (!ReadProperty(m.property, &p)) return false;
        const double* v = p.value;
        switch (m.elemType) {
        case ELEM_BEAM:
            // With optionA set, the two end values are averaged: 2 and 4 over length 3 give 9.
            out->nonStructural = p.optionA != 0 ? m.length * (v[V_NSM] + v[V_NSM_B]) / 2.0 : m.length * v[V_NSM];
            break;
        case ELEM_ROD:
        case ELEM_BAR:
        case ELEM_TUBE:
        case ELEM_CURVED_BEAM:
        case ELEM_CURVED_TUBE: out->nonStructural = m.length * v[V_NSM]; break;
        // Laminates need their own case because their non-structural mass is at value 1, not 7.
        case ELEM_LAMINATE:
        case ELEM_LAMINATE_PARABOLIC: out->nonStructural = m.area * v[V_LAMINATE_NSM]; break;
        default:
            if (m.elemType >= ELEM_SHEAR && m.elemType <= ELEM_PLANE_STRAIN_PARABOLIC)
                out->nonStructural = v[V_NSM] * m.area;
            break;
        }
    }
    // Each ply may have its own material, so mass is summed ply by ply and m.volume is not used.
    // One unreadable ply material fails the whole element.
    if (IsLaminate(m.elemType)) {
        for (int32_t k = 0; k <= PROP_LAST_PLY; ++k) {
            PropPly ply;
            if (!Prop_Ply(p, k, &ply)) continue;
            double density = 0.0;
            if (!ReadDensity(ply.material, &density)) return false;
            out->structural += density * m.area * PlyThickness(p, k);
        }
    } else if (!Elem_TypeHasNoMaterial(m.elemType)) {
        double density = 0.0;
        // Material 0 fails as well, so a type that needs a material gives no mass when it has no
        // property.
        if (!ReadDensity(m.material, &density)) return false;
        out->structural = density * m.volume;
    }
    out->total = out->structural + out->nonStructural;
    const double* v = p.value;
    // Comes after the general total on purpose: point masses take their mass straight from the
    // property and replace the values above.
    if (m.elemType == ELEM_MASS) {
        out->structural = out->total = v[V_MASS];
        // Reorders the stored terms to xx, yy, zz, xy, yz, zx. The property keeps them as a lower
        // triangle by rows: xx, xy, yy, zx, yz, zz at values 1 to 6.
        const double t[6] = {v[1], v[3], v[6], v[2], v[5], v[4]};
        std::memcpy(out->inertia, t, sizeof t);
        Csys_TensorToGlobal(p.csys, out->inertia);
    } else if (m.elemType == ELEM_MASS_MATRIX) {
        out->structural = out->total = v[0];
        // The indexes fit a 6 by 6 matrix stored by rows: 21, 28 and 35 are the last three
        // diagonal terms (7 times 3, 4 and 5), and 22, 29 and 23 the terms beside them.
        const double t[6] = {v[21], v[28], v[35], v[22], v[29], v[23]};
        std::memcpy(out->inertia, t, sizeof t);
        Csys_TensorToGlobal(p.csys, out->inertia);
    }
    return true;
}
