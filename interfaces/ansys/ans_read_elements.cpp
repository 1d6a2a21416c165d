// The prep7 reader's elements: E, EN, the lines of EBLOCK and EMORE. Each element gets its model
// type from the element-type table, a property chosen or built from its REAL, TYPE, MAT and ESYS
// attributes, a topology from its node pattern and, for line and planar elements, an orientation.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "core/util/fields.h"
#include "core/util/vec_math.h"
#include "entities/elements/elem_check.h"
#include "entities/elements/elem_formulation.h"
#include "interfaces/ansys/ans_read_internal.h"
#include "interfaces/nastran/nas_planar.h"

namespace {

// The element of one line: its number, attributes and the deck's nodes 1 to 20 (index 0 unused).
struct AnsElementLine {
    int32_t number;
    // A 0 marks a place the line left empty. NodesExist passes over zeros, so the topology code
    // below decides which places matter.
    int32_t nodes[21];
    bool reordered;  // an EBLOCK or tagged line: the twenty-node brick keeps ANSYS's node order
    bool single;     // an E or EN line: parabolic solids wait for EMORE
};

// BuildPlanar uses this test to take corner nodes only, three or four of them. A type in neither
// this list nor the parabolic one is skipped there as unsupported.
bool IsLinearPlanar(int32_t t)
{
    return t == ELEM_SHEAR || t == ELEM_MEMBRANE || t == ELEM_BENDING_PLATE || t == ELEM_PLATE ||
           t == ELEM_PLANE_STRAIN || t == ELEM_LAMINATE || t == ELEM_AXISYMMETRIC;
}

bool IsParabolicPlanar(int32_t t)
{
    return t == ELEM_MEMBRANE_PARABOLIC || t == ELEM_PLATE_PARABOLIC || t == ELEM_PLANE_STRAIN_PARABOLIC ||
           t == ELEM_LAMINATE_PARABOLIC || t == ELEM_AXISYMMETRIC_PARABOLIC;
}

// Types whose property names no material of its own.
bool MaterialFree(int32_t t)
{
    // Both range tests depend on the order of the ELEM_ constants: a constant added between the
    // ends of either range becomes material-free, and PropertyFits then stops comparing its
    // material.
    return t == ELEM_LINK || t == ELEM_SPRING || t == ELEM_DOF_SPRING || t == ELEM_GAP || t == ELEM_PLOT_ONLY ||
           (t >= ELEM_MASS && t <= ELEM_STIFFNESS_MATRIX) || (t >= ELEM_PLOT_PLANAR && t <= ELEM_CONTACT_PAIR);
}

// On false, p is left unwritten, so callers must give up or keep a default of their own before
// using it.
bool NodePosition(int32_t id, double p[3])
{
    NodeRecord n;
    if (!Ans_ReadNodeRecord(id, &n)) return false;
    p[0] = n.x;
    p[1] = n.y;
    p[2] = n.z;
    return true;
}

// The result is a minus b, so it points from b to a. The signs of the orientations and angles
// below depend on this order.
void SubElementVectors(const double a[3], const double b[3], double out[3])
{
    for (int32_t i = 0; i < 3; ++i) out[i] = a[i] - b[i];
}

// Scales v to length one in place. A vector no longer than 1e-15 is left as it was and gives
// false, which callers use to detect coincident nodes or parallel directions.
bool Unit(double v[3])
{
    const double l = Vec_Length(v[0], v[1], v[2]);
    if (l <= 1e-15) return false;
    for (int32_t i = 0; i < 3; ++i) v[i] /= l;
    return true;
}

// Tells whether an existing property can serve an element of type t under the attributes now
// selected. ChooseProperty builds a new property under another number when the answer is false.
bool PropertyFits(int32_t id, int32_t t, int32_t variant)
{
    const AnsReaderState* s = Ans_State();
    if (!s->builtProperties.count(id)) return false;  // the model's own properties are left as they are
    PropertyRecord p;
    int32_t key = id;
    if (!Db_Read(key, &p)) return false;
    // A linear and a parabolic solid hold the same values: one property serves both (as the
    // writer gives both the property's number).
    const auto solid = [](int32_t type) { return type == ELEM_SOLID || type == ELEM_SOLID_PARABOLIC; };
    // Only the low byte of propType is compared with the type, so the higher bits do not prevent a
    // match.
    if ((p.propType & 0xff) != t && !(solid(p.propType & 0xff) && solid(t))) return false;
    // A DOF spring's variant must stand in both options, since springs of different variants
    // cannot share one property.
    if (t == ELEM_DOF_SPRING && (p.optionC != variant || p.optionD != variant)) return false;
    if (p.material != s->mat && !MaterialFree(t)) return false;
    // massCsys is set by ChooseProperty just before this test, so masses whose nodes have
    // different output systems get separate properties.
    if (t == ELEM_MASS && s->revision >= 50 && p.csys != s->massCsys) return false;
    if (t == ELEM_SOLID || t == ELEM_SOLID_PARABOLIC) {
        // With optionA zero the property's system must equal the selected ESYS. With optionA set,
        // the property serves only elements with ESYS 0, so selecting ESYS 12 makes it unfit.
        const bool fits = (!p.optionA && p.csys == s->esys) || (p.optionA && s->esys == 0);
        if (!fits) return false;
    }
    return true;
}

// The element's property: chosen or built; 0 when a write failed.
int32_t ChooseProperty(int32_t t, int32_t variant, const int32_t* nodes)
{
    AnsReaderState* s = Ans_State();
    // Cleared for each element, so the system of an earlier mass cannot influence the property
    // chosen for this one.
    s->massCsys = 0;
    if (t == ELEM_MASS && s->revision >= 50) {
        auto it = s->elementTypes.find(s->type);
        NodeRecord n;
        if (it != s->elementTypes.end() && it->second.option1 == 1 && Ans_ReadNodeRecord(nodes[1], &n))
            s->massCsys = n.outCsys;
    }
    // While no attribute has changed, the property of the preceding element is reused without any
    // lookup.
    int32_t id = s->lastProperty;
    if (s->matGiven || s->realGiven || s->typeGiven || s->esysGiven || id < 1) {
        // A newly given REAL proposes its own number as the property number, so REAL 5 gives
        // property 5 if that is free or fits. When only the material or type changed, the last
        // property is tried first.
        int32_t candidate = s->realGiven ? s->real : s->lastProperty;
        bool build = false;
        if (candidate >= 1 && !Id_IsNone(candidate) && !Db_RecordExists(DBT_PROPERTY, SET_MAIN, candidate)) {
            build = true;
        } else if (candidate < 1 || Id_IsNone(candidate) || !PropertyFits(candidate, t, variant)) {
            // The proposed number is taken by a property that does not fit, or is no valid number,
            // so a free one is sought from 1 upward.
            candidate = 1;
            // A number is passed over if a property has it or if a real constant set of that
            // number was read. Set 12 is found by its first value, key 12 * 1000000 + 1 =
            // 12000001. This keeps number 12 free for the elements that name set 12 later.
            while (!Id_IsNone(candidate) && (s->realRecords.count(static_cast<int64_t>(candidate) * 1000000 + 1) ||
                                             Db_RecordExists(DBT_PROPERTY, SET_MAIN, candidate)))
                candidate = Db_NextId(1, DBT_PROPERTY, DB_SEEK_NEXT, SET_MAIN, candidate, 1);
            // With no number left, clearing ok makes MakeElement return and ReadAnsPass end the
            // pass.
            if (Id_IsNone(candidate)) {
                s->ok = 0;
                return 0;
            }
            build = true;
        }
        if (build && !Ans_BuildProperty(candidate, s->real, s->mat, t, variant)) return 0;
        id = candidate;
        // Remembering the property and clearing the flags lets the following elements with the
        // same attributes take the short way above.
        s->lastProperty = id;
        s->matGiven = s->realGiven = s->typeGiven = 0;
    }
    return id;
}

// Orientation of a bar, beam or curved tube; false without one.
bool LineOrientation(ElementRecord* e, int32_t t, const int32_t* nodes, double axes[3][3])
{
    const AnsReaderState* s = Ans_State();
    double p1[3], p2[3];
    if (!NodePosition(nodes[1], p1) || !NodePosition(nodes[2], p2)) return false;
    double a[3];
    // The element axis runs from the first node to the second, not yet scaled to unit length.
    SubElementVectors(p2, p1, a);
    double v[3];
    double k[3];
    // A third node, where given and readable, fixes the orientation. Otherwise an angle from the
    // real constants does.
    if (nodes[3] > 0 && NodePosition(nodes[3], k)) {
        double toK[3];
        // A curved tube's vector points from the third node to the first end. The other types take
        // the normal of the plane through the axis and the third node: with the axis along X and
        // that node toward +Y, (0,1,0) x (1,0,0) gives -Z.
        if (t == ELEM_CURVED_TUBE) {
            SubElementVectors(p1, k, v);
        } else {
            SubElementVectors(k, p1, toK);
            Vec_Cross(toK, a, &v[0], &v[1], &v[2]);
        }
    } else {
        // The angle is value 6 of the real set for a bar and value 53 for a beam of revision 50 or
        // later. Curved tubes and earlier beams have no angle to fall back on, so they are
        // reported and stay without orientation.
        double angle = 0.0;
        if (t == ELEM_BAR) {
            angle = Ans_RealValue(s->real, 6);
        } else if (t == ELEM_BEAM && s->revision >= 50) {
            angle = Ans_RealValue(s->real, 53);
        } else {
            Msg_Print(MSGF_ERROR, MSG_NO_ORIENTATION, 1L * e->node[0]);
            return false;
        }
        double unit[3] = {a[0], a[1], a[2]};
        if (!Unit(unit)) return false;
        double r[3];
        // The angle is measured from a reference direction normal to the axis. Within about 0.8
        // degrees of global Z the product with Z nearly vanishes, so global X is the reference
        // instead.
        if (std::fabs(unit[2]) > 0.9999) {
            r[0] = 1.0;
            r[1] = r[2] = 0.0;
        } else {
            const double z[3] = {0, 0, 1};
            // Elsewhere the reference is Z x axis, which lies in the global XY plane: for an axis
            // along X it is +Y.
            Vec_Cross(z, unit, &r[0], &r[1], &r[2]);
            Unit(r);
        }
        // The rotation acts on points, so the reference is laid off from the first node as a
        // point, turned about the axis, and turned back into a vector by subtracting that node.
        const double tip[3] = {p1[0] + r[0], p1[1] + r[1], p1[2] + r[2]};
        double q[3];
        Vec_RotateAboutAxis(angle, p1, unit, tip, &q[0], &q[1], &q[2]);
        SubElementVectors(q, p1, v);
    }
    // This fails when the third node lies on the element axis, because the cross product is then
    // zero.
    if (!Unit(v)) return false;
    for (int32_t i = 0; i < 3; ++i) e->orient[i] = v[i];
    double e1[3] = {a[0], a[1], a[2]};
    if (!Unit(e1)) return false;
    double e3[3];
    Vec_Cross(e1, v, &e3[0], &e3[1], &e3[2]);
    Unit(e3);
    // The rows are the element's X, Y and Z directions in global components. BeamOffsets uses them
    // to turn its results into global vectors.
    for (int32_t i = 0; i < 3; ++i) {
        axes[0][i] = e1[i];
        axes[1][i] = v[i];
        axes[2][i] = e3[i];
    }
    return true;
}

// Takes the end offsets from values 13 to 15 and 16 to 18 of the real set, which are given in
// element axes, and stores them as global vectors. Needs the axes filled by LineOrientation.
void BeamOffsets(ElementRecord* e, int32_t number, const int32_t* nodes, const double axes[3][3])
{
    const AnsReaderState* s = Ans_State();
    // The first and the last of the six values stand for the whole group: without both, the
    // element gets no offsets.
    if (!Ans_RealExists(s->real, 13) || !Ans_RealExists(s->real, 18)) return;
    double d[2][3];
    for (int32_t i = 0; i < 3; ++i) {
        d[0][i] = Ans_RealValue(s->real, 13 + i);
        d[1][i] = Ans_RealValue(s->real, 16 + i);
    }
    PropertyRecord prop;
    int32_t key = e->property;
    if (Db_Read(key, &prop)) {
        // The property's own Y and Z values for each end are subtracted, so that the element
        // stores only what the real constants give beyond them. The axial component is not
        // changed.
        d[0][1] -= prop.value[16];
        d[0][2] -= prop.value[17];
        d[1][1] -= prop.value[36];
        d[1][2] -= prop.value[37];
    }
    double p1[3], p2[3];
    if (!NodePosition(nodes[1], p1) || !NodePosition(nodes[2], p2)) return;
    const double len = Vec_Length(p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]);
    // The offsets are given along the line between the offset ends, which is tilted from the node
    // line when the ends differ by b in Y and c in Z. The steps below turn them back to the node
    // line.
    const double b = d[1][1] - d[0][1], c = d[1][2] - d[0][2];
    const double pp = len * len - b * b - c * c, qq = len * len - c * c;
    // If the ends differ sideways by more than the element's length, no such tilt exists and the
    // roots below would have negative arguments. The offsets are left out and the element is kept.
    if (pp < 0.0 || qq < 0.0 || len <= 1e-15 || qq <= 1e-30) {
        Msg_Print(MSGF_ERROR, MSG_SKIP_OFFSETS, 1L * number);
        return;
    }
    const double p = std::sqrt(pp), q = std::sqrt(qq);
    double* out[2] = {e->offsetA, e->offsetB};
    for (int32_t end = 0; end < 2; ++end) {
        const double dx = d[end][0], dy = d[end][1], dz = d[end][2];
        // This is a pure rotation, so lengths are kept. With length 10, b = 6 and c = 0, p is 8
        // and q is 10, and an offset of (0, 6, 0) at the second end becomes (-3.6, 4.8, 0), still
        // 6 long. With b = c = 0 the offsets pass unchanged.
        const double ox = (dx * p - dy * b - dz * c) / len;
        const double oy = (dx * b + dy * p) / q;
        const double oz = (dx * p * c - dy * b * c) / (len * q) + dz * q / len;
        for (int32_t i = 0; i < 3; ++i) out[end][i] = ox * axes[0][i] + oy * axes[1][i] + oz * axes[2][i];
        Vec_Normalize(&out[end][0], &out[end][1], &out[end][2], false);
    }
}

// The angle of the ESYS X (or Y) axis on the element plane; false without ESYS or nodes.
bool EsysAngle(const ElementRecord* e, double* angle)
{
    const AnsReaderState* s = Ans_State();
    // ESYS 0 means no element system is selected, so the caller falls back on its other sources
    // for the angle.
    if (s->esys == 0) return false;
    double p[3][3];
    for (int32_t i = 0; i < 3; ++i)
        if (!NodePosition(e->node[i], p[i])) return false;
    double a[3], b[3], normal[3];
    SubElementVectors(p[1], p[0], a);
    SubElementVectors(p[2], p[0], b);
    // The first three nodes define the plane, also for a four-sided element. The angle is counted
    // from the edge between the first two.
    Vec_Cross(a, b, &normal[0], &normal[1], &normal[2]);
    const double* axis = s->esysMatrix[0];
    // An axis near the plane's normal projects to a short, ill-defined direction. X is used while
    // it is 45 to 135 degrees from the normal: at 90 it is kept, at 30 the Y axis replaces it.
    const double between = Vec_AngleBetween(axis, normal);
    if (between < 45.0 || between > 135.0) axis = s->esysMatrix[1];
    const double tip[3] = {p[0][0] + axis[0], p[0][1] + axis[1], p[0][2] + axis[2]};
    double q[3];
    // Moving the tip of the axis along the normal onto the plane gives the axis's projection
    // there, and the angle is measured to that.
    if (!Vec_IntersectLinePlane(tip, normal, p[0], normal, &q[0], &q[1], &q[2])) return false;
    double toQ[3];
    SubElementVectors(q, p[0], toQ);
    *angle = Vec_SignedAngle(a, toQ, normal);
    return true;
}

// Finds the material angle from the ESYS system, the real constants or the global X axis,
// depending on the type. When none applies, the element is left without an angle rather than given
// zero.
void MaterialAngle(ElementRecord* e, int32_t t, int32_t variant)
{
    const AnsReaderState* s = Ans_State();
    double esysAngle = 0.0;
    const bool hasEsys = EsysAngle(e, &esysAngle);
    int32_t kind = t;
    // These membrane variants take their angle from the real constants as plates do, so they are
    // sent through the plate case. The element's own type t stays a membrane.
    if (t == ELEM_MEMBRANE && (variant == 1 || variant == 2)) kind = ELEM_PLATE;
    bool set = false;
    double angle = 0.0;
    switch (kind) {
    case ELEM_SHEAR:
    case ELEM_LAMINATE:
    case ELEM_LAMINATE_PARABOLIC:
        set = hasEsys;
        angle = esysAngle;
        break;
    case ELEM_BENDING_PLATE:
    case ELEM_PLATE:
    case ELEM_PLATE_PARABOLIC: {
        // The place of the angle in the real set depends on the element: a plain plate has it at
        // 6, while thermal decks, variants 2 and 3 and parabolic plates have it at 5.
        int32_t k = 6;
        if (s->thermal || variant == 2 || variant == 3 || kind == ELEM_PLATE_PARABOLIC) k = 5;
        const double theta = Ans_RealValue(s->real, k);
        if (theta == 0.0 && !hasEsys) break;
        set = true;
        // The angle of the real set is counted from the ESYS direction, so the two add: 30 from
        // the set and 15 from ESYS give 45.
        angle = theta + (hasEsys ? esysAngle : 0.0);
        break;
    }
    case ELEM_MEMBRANE:
    case ELEM_MEMBRANE_PARABOLIC:
    case ELEM_PLANE_STRAIN:
    case ELEM_PLANE_STRAIN_PARABOLIC:
    case ELEM_AXISYMMETRIC:
    case ELEM_AXISYMMETRIC_PARABOLIC: {
        // For these types a selected ESYS replaces the direction from global X below. The two are
        // not added.
        if (hasEsys) {
            set = true;
            angle = esysAngle;
            break;
        }
        auto it = s->elementTypes.find(s->type);
        const int32_t option1 = it != s->elementTypes.end() ? it->second.option1 : 0;
        const int32_t number = it != s->elementTypes.end() ? it->second.number : 0;
        // A linear element with a nonzero option1 reaches the end without an angle, unless its
        // type number is 182 or 183. All other elements here are measured from global X.
        if (option1 == 0 || t == ELEM_MEMBRANE_PARABOLIC || t == ELEM_PLANE_STRAIN_PARABOLIC ||
            t == ELEM_AXISYMMETRIC_PARABOLIC || number == 182 || number == 183) {
            const double axis[3] = {1, 0, 0}, second[3] = {0, 1, 0}, normal[3] = {0, 0, 1};
            angle = Nas_ImportMaterialAngle(e, 0.0, axis, second, normal);
            set = true;
        }
        break;
    }
    default: break;
    }
    if (!set) return;
    // orient[0] holds an angle in planar elements, but the first component of a vector in line
    // elements. The flag marks an angle as given even when it is 0.
    e->orient[0] = angle;
    e->materialAngleSet = 1;
}

// The twenty-node brick's midside places and degenerate forms, from the deck's nodes.
void SettleBrick20(ElementRecord* e, int32_t n[21], bool reordered)
{
    // The deck gives the midside nodes of the upper face before those of the upright edges, and
    // the record wants the reverse, so places 13 to 16 change with 17 to 20. The array is changed
    // in place, so callers pass a copy.
    if (reordered)
        for (int32_t i = 13; i <= 16; ++i) {
            const int32_t t = n[i];
            n[i] = n[i + 4];
            n[i + 4] = t;
        }
    e->topology = TOPO_BRICK20;
    // A repeated third node means the brick is collapsed to a wedge or a tetrahedron. The test
    // reads the corner places, which the exchange above does not touch.
    if (n[3] == n[4]) {
        // With corner 4 fallen onto corner 3, the edge from 4 to 1 is now the edge from 3 to 1.
        // Its midside node moves from place 12 to 11, where the record expects it, and the node of
        // the vanished edge is dropped. A wedge needs the same move from 20 to 19 on its upper
        // face.
        n[11] = n[12];
        const bool tetra = n[5] == n[6];
        if (!tetra) n[19] = n[20];
        for (int32_t i : {4, 8, 12, 16, 20}) n[i] = 0;
        // A tetrahedron's upper face is a single point, so its other corners and midsides are
        // emptied as well. Places 1, 2, 3, 5, 9, 10, 11, 13, 14 and 15 remain, which are its ten
        // nodes.
        if (tetra)
            for (int32_t i : {6, 7, 17, 18, 19}) n[i] = 0;
        e->topology = tetra ? TOPO_TETRA10 : TOPO_WEDGE15;
    }
    for (int32_t i = 0; i < 20; ++i) e->node[i] = n[i + 1];
}

// A failed check gives a warning and marks the read, but the element is still written. Callers
// pass check as false while midside nodes are still to come. Only a failed write returns false,
// and it also clears ok and so ends the pass.
bool StoreAnsElement(int32_t number, ElementRecord* e, bool check)
{
    AnsReaderState* s = Ans_State();
    if (check && !Elem_CheckDefinition(0, number, e, true, false, true, true, false, false)) {
        Msg_Print(MSGF_WARNING, MSG_BAD_GEOMETRY, Shell_EntityTypeName(DBT_ELEMENT), 1L * number);
        s->correctionFailed = 1;
    }
    int32_t key = number;
    s->ok = Db_Write(key, e) ? 1 : 0;
    return s->ok != 0;
}

// Block and tagged lines repeat their attributes for each element. Setting the flag only on a
// change lets ChooseProperty keep the last property through a run of equal lines.
void ElementAttribute(int32_t value, int32_t* current, uint8_t* given)
{
    if (value != *current) {
        *current = value;
        *given = 1;
    }
}

// The ids of the line's nodes that are given must name nodes of the model.
bool NodesExist(const AnsElementLine& l)
{
    // Empty places are accepted. The first bad node is reported with the element's number, the
    // element is counted as skipped, and the rest of its nodes are not looked at.
    AnsReaderState* s = Ans_State();
    for (int32_t i = 1; i <= 20; ++i) {
        if (l.nodes[i] == 0) continue;
        if (l.nodes[i] < 0 || !Db_RecordExists(DBT_NODE, SET_MAIN, l.nodes[i])) {
            Msg_Print(MSGF_ERROR, ANS_MSG_MISSING_NODE, Shell_EntityTypeName(DBT_ELEMENT), 1L * l.number,
                      Shell_EntityTypeName(DBT_NODE), 1L * l.nodes[i]);
            ++s->nSkippedElements;
            return false;
        }
    }
    return true;
}

void SetLineNodes(ElementRecord* e, const int32_t* n)
{
    e->topology = TOPO_LINE2;
    e->node[0] = n[1];
    e->node[1] = n[2];
}

// A gap's orientation vector: normal to its axis, in the global XY plane where it can be.
void OrientGap(ElementRecord* e, const int32_t* n)
{
    // The Y direction stands when a node cannot be read or the two nodes coincide, as a gap often
    // has no length to take a direction from.
    double p1[3], p2[3], d[3], v[3] = {0, 1, 0};
    if (NodePosition(n[1], p1) && NodePosition(n[2], p2)) {
        SubElementVectors(p2, p1, d);
        if (Vec_Length(d[0], d[1], d[2]) > 1e-15) {
            const double z[3] = {0, 0, 1}, y[3] = {0, 1, 0};
            // Z x axis gives +Y for a gap along X. For a gap along Z the product is zero and Unit
            // fails, so Y x axis is taken, which gives +X.
            Vec_Cross(z, d, &v[0], &v[1], &v[2]);
            if (!Unit(v)) {
                Vec_Cross(y, d, &v[0], &v[1], &v[2]);
                Unit(v);
            }
        }
    }
    for (int32_t i = 0; i < 3; ++i) e->orient[i] = v[i];
}

// A bar, beam or curved tube: end releases from the beam's KEYOPT(3) and (4), then its orientation
// and, for a beam, its offsets.
void BuildBeamLike(ElementRecord* e, int32_t t, const AnsElementLine& l)
{
    AnsReaderState* s = Ans_State();
    const int32_t* n = l.nodes;
    SetLineNodes(e, n);
    if (t == ELEM_BEAM) {
        auto it = s->elementTypes.find(s->type);
        // An element type missing from the table, or with both options zero, leaves both ends
        // without releases.
        if (it != s->elementTypes.end() && (it->second.keyopt3 != 0 || it->second.keyopt4 != 0)) {
            Ans_SetReleaseFlags(0, it->second.keyopt3, e);
            Ans_SetReleaseFlags(1, it->second.keyopt4, e);
        }
    }
    double axes[3][3];
    const int32_t saved = e->node[0];
    e->node[0] = l.number;  // the message names the element
    const bool oriented = LineOrientation(e, t, n, axes);
    e->node[0] = saved;
    // The axes are filled only when the orientation succeeded, so the offsets depend on that
    // result. An element without orientation is still stored.
    if (oriented && t == ELEM_BEAM) BeamOffsets(e, l.number, n, axes);
}

// A mass takes KEYOPT(3) 0 or 2 only.
bool MassKeyoptAccepted(int32_t number)
{
    AnsReaderState* s = Ans_State();
    auto it = s->elementTypes.find(s->type);
    // An element type missing from the table counts as option 0 and is accepted.
    const int32_t k3 = it != s->elementTypes.end() ? it->second.keyopt3 : 0;
    if (k3 != 0 && k3 != 2) {
        Msg_Print(MSGF_ERROR, ANS_MSG_WRONG_KEYOPT, 3, Shell_EntityTypeName(DBT_ELEMENT), 1L * number);
        return false;
    }
    return true;
}

void SetSolidNodes(ElementRecord* e, int32_t variant, const int32_t* n)
{
    // Variant 1 is a true four-node tetrahedron. The other variants give eight places and mark a
    // wedge or tetrahedron by repeating nodes. In the record the upper face starts at index 4, so
    // index 3 stays empty for both shapes.
    if (variant == 1) {
        e->topology = TOPO_TETRA4;
        e->node[0] = n[1];
        e->node[1] = n[2];
        e->node[2] = n[3];
        e->node[4] = n[4];
    } else if (n[3] == n[4]) {
        // Nodes 1,2,3,3,5,5,5,5 make a tetrahedron with apex 5, and 1,2,3,3,5,6,7,7 a wedge with
        // upper face 5,6,7.
        if (n[5] == n[6]) {
            e->topology = TOPO_TETRA4;
            e->node[0] = n[1];
            e->node[1] = n[2];
            e->node[2] = n[3];
            e->node[4] = n[5];
        } else {
            e->topology = TOPO_WEDGE6;
            e->node[0] = n[1];
            e->node[1] = n[2];
            e->node[2] = n[3];
            e->node[4] = n[5];
            e->node[5] = n[6];
            e->node[6] = n[7];
        }
    } else {
        e->topology = TOPO_BRICK8;
        for (int32_t i = 0; i < 8; ++i) e->node[i] = n[i + 1];
    }
}

// Returns whether the element is complete; an E or EN line leaves its midside nodes to EMORE.
bool SetParabolicSolidNodes(ElementRecord* e, int32_t variant, const AnsElementLine& l)
{
    AnsReaderState* s = Ans_State();
    const int32_t* n = l.nodes;
    bool check = true;
    if (variant == 1) {
        e->topology = TOPO_TETRA10;
        e->node[0] = n[1];
        e->node[1] = n[2];
        e->node[2] = n[3];
        e->node[4] = n[4];
        // Midside places in the record follow the brick's numbering, so the base edges go to 8 to
        // 10 and the edges to the apex to 12 to 14.
        const int32_t slots[6] = {8, 9, 10, 12, 13, 14};
        for (int32_t i = 0; i < 6; ++i) e->node[slots[i]] = n[5 + i];
        // An E or EN line has room for eight nodes, so the last two midside nodes of the
        // tetrahedron are missing and the element is stored unchecked.
        if (l.single) {
            check = false;
            s->emoreSlots = 8;
        }
    } else if (l.single) {
        // Only the corners are known here. The form is provisional: Ans_ReadEmore settles whether
        // it is a brick, wedge or tetrahedron after the last midside nodes.
        e->topology = TOPO_BRICK20;
        for (int32_t i = 0; i < 8; ++i) e->node[i] = n[i + 1];
        check = false;
        // Counts the node places already read, which tells Ans_ReadEmore which group of nodes the
        // next line holds.
        s->emoreSlots = 8;
    } else {
        int32_t nodes[21];
        std::memcpy(nodes, n, sizeof nodes);
        SettleBrick20(e, nodes, l.reordered);
    }
    return check;
}

void SetLinearPlanarNodes(ElementRecord* e, const int32_t* n)
{
    // A triangle is written as a quadrilateral with its third node repeated, so 1,2,3,3 is stored
    // as a three-node element.
    if (n[3] == n[4]) {
        e->topology = TOPO_TRIA3;
        for (int32_t i = 0; i < 3; ++i) e->node[i] = n[i + 1];
    } else {
        e->topology = TOPO_QUAD4;
        for (int32_t i = 0; i < 4; ++i) e->node[i] = n[i + 1];
    }
}

void SetParabolicPlanarNodes(ElementRecord* e, int32_t variant, const int32_t* n)
{
    if (variant == 1) {
        e->topology = TOPO_TRIA6;
        for (int32_t i = 0; i < 3; ++i) e->node[i] = n[i + 1];
        // Index 3 is left empty in a six-node triangle: the corners fill 0 to 2 and the midside
        // nodes 4 to 6.
        e->node[4] = n[4];
        e->node[5] = n[5];
        e->node[6] = n[6];
    } else if (n[3] == n[4]) {
        // In a collapsed quadrilateral, node 7 lies on the edge between the equal nodes 3 and 4
        // and is dropped. Node 8, on the edge from 4 to 1, becomes the midside node of the edge
        // from 3 to 1.
        e->topology = TOPO_TRIA6;
        for (int32_t i = 0; i < 3; ++i) e->node[i] = n[i + 1];
        e->node[4] = n[5];
        e->node[5] = n[6];
        e->node[6] = n[8];
    } else {
        e->topology = TOPO_QUAD8;
        for (int32_t i = 0; i < 8; ++i) e->node[i] = n[i + 1];
    }
}

// A planar element: its nodes, its formulation word and its material angle.
bool BuildPlanar(ElementRecord* e, int32_t t, int32_t variant, int32_t form, const int32_t* n)
{
    if (IsLinearPlanar(t)) {
        SetLinearPlanarNodes(e, n);
        if (form != 0) Elem_SetFormulationWord(t, form);
        MaterialAngle(e, t, variant);
    } else if (IsParabolicPlanar(t)) {
        SetParabolicPlanarNodes(e, variant, n);
        if (form != 0) {
            Elem_SetFormulationWord(t, form);
            e->formulation = 0x400000;
        }
        MaterialAngle(e, t, variant);
    } else {
        // Neither a planar type nor one handled in BuildTopology: the line is passed over, and
        // false keeps the element from being stored.
        Ans_SkipLine(true);
        return false;
    }
    return true;
}

// The topology and nodes for the model type t; false when the element is not to be stored.
// *check tells whether the element is complete enough to be checked now.
bool BuildTopology(ElementRecord* e, int32_t t, int32_t variant, int32_t form, const AnsElementLine& l, bool* check)
{
    const int32_t* n = l.nodes;
    *check = true;
    switch (t) {
    case ELEM_ROD:
    case ELEM_TUBE:
    case ELEM_SPRING:
    case ELEM_DOF_SPRING: SetLineNodes(e, n); break;
    case ELEM_GAP:
        SetLineNodes(e, n);
        OrientGap(e, n);
        break;
    case ELEM_BAR:
    case ELEM_BEAM:
    case ELEM_CURVED_TUBE: BuildBeamLike(e, t, l); break;
    case ELEM_MASS:
        // Returning false drops the mass after its message, before anything is written.
        if (!MassKeyoptAccepted(l.number)) return false;
        e->topology = TOPO_POINT1;
        e->node[0] = n[1];
        break;
    case ELEM_MASS_MATRIX:
        e->topology = TOPO_POINT1;
        e->node[0] = n[1];
        break;
    case ELEM_STIFFNESS_MATRIX: SetLineNodes(e, n); break;
    case ELEM_SOLID: SetSolidNodes(e, variant, n); break;
    case ELEM_SOLID_PARABOLIC: *check = SetParabolicSolidNodes(e, variant, l); break;
    default: return BuildPlanar(e, t, variant, form, n);
    }
    return true;
}

// An element still waiting for its EMORE line.
void RememberEmoreElement(const AnsElementLine& l, int32_t variant)
{
    AnsReaderState* s = Ans_State();
    s->emoreElement = l.number;
    s->emoreVariant = variant;
    // The nodes are kept in deck order, because the exchange and the collapse in SettleBrick20 can
    // be done only once all twenty are known.
    std::memcpy(s->emoreNodes, l.nodes, sizeof s->emoreNodes);
}

// Whether this program's writer gives a MAT line before the REAL of elements of model type t
// (springs, gaps, masses, matrices, rigid and plot elements, laminates and contact take none).
bool TakesMaterialLine(int32_t t)
{
    switch (t) {
    case ELEM_LINK:
    case ELEM_SPRING:
    case ELEM_DOF_SPRING:
    case ELEM_GAP:
    case ELEM_PLOT_ONLY:
    case ELEM_LAMINATE:
    case ELEM_LAMINATE_PARABOLIC:
    case ELEM_MASS:
    case ELEM_MASS_MATRIX:
    case ELEM_RIGID:
    case ELEM_STIFFNESS_MATRIX:
    case ELEM_PLOT_PLANAR:
    case ELEM_SLIDE_LINE:
    case ELEM_CONTACT_PAIR: return false;
    default: return true;
    }
}

// Builds and stores one element of a line already read into l.
void MakeElement(AnsElementLine& l)
{
    AnsReaderState* s = Ans_State();
    // Any new element line ends the wait for EMORE, even if this element is then refused. An EMORE
    // after a refused line therefore cannot add nodes to an older element.
    s->emoreElement = 0;
    if (l.number < 1 || Id_IsNone(l.number)) {
        Ans_SkipLine(true);
        return;
    }
    ElementRecord e;
    Ent_InitRecord(DBT_ELEMENT, &e);
    int32_t variant = 0, form = e.formulation;
    const int32_t t = Ans_MapElementType(s->type, &variant, &form);
    // Recorded before the checks below, so a set counts as named even when the element is refused.
    // EndAnsSteps compares these with the sets the deck gives.
    s->realsNamed.insert(s->real);
    // From here the next REAL must be preceded by a new MAT line, or Attribute marks it as given
    // without one.
    s->matSinceElements = 0;
    // Applies only to decks with the writer's comment block and to types that need a material. The
    // count is raised only when the earlier tests hold, and its old value 0 picks the first such
    // set for the report.
    if (s->realWithoutMat && s->writerFile && t >= 0 && TakesMaterialLine(t) && s->realsWithoutMat++ == 0)
        s->firstRealWithoutMat = s->real;
    // Cleared at the first element after the REAL line, so the line is counted once, not once for
    // each element that uses it.
    s->realWithoutMat = 0;
    // The element type has no counterpart in the model. The element is counted for the closing
    // message, and the pass goes on.
    if (t < 0) {
        ++s->nSkippedElements;
        return;
    }
    // Must come before the property is chosen: a refused element should not leave a property
    // behind, and for a mass the choice reads the first node.
    if (!NodesExist(l)) return;
    if (l.nodes[1] == 0) {
        Ans_SkipLine(true);
        return;
    }
    e.elemType = t;
    e.formulation = form;
    const int32_t property = ChooseProperty(t, variant, l.nodes);
    // The test is on ok, not on the number returned, as a failure here ends the whole pass.
    if (!s->ok) return;
    e.property = property;
    bool check = true;
    if (!BuildTopology(&e, t, variant, form, l, &check)) return;
    if (!StoreAnsElement(l.number, &e, check)) return;
    // Done after storing, so the closing message counts only elements that are in the model.
    if (s->propertiesWithoutReals.count(property)) s->elementsWithoutReals.insert(l.number);
    ++s->nElements;
    if (!check) RememberEmoreElement(l, variant);
}

void ClearLine(AnsElementLine* l, bool single)
{
    std::memset(l, 0, sizeof *l);
    l->single = single;
}

}  // namespace

// Sets the release flags of one end, 0 for the first and otherwise the second. Flags are only ever
// set here, so the record must come with them cleared.
void Ans_SetReleaseFlags(int32_t end, int32_t code, ElementRecord* e)
{
    const AnsReaderState* s = Ans_State();
    uint8_t* r = end == 0 ? e->releaseA : e->releaseB;
    if (s->revision >= 50) {
        char text[32];
        // From revision 50 the digits themselves are the flags, padded to six places: code 11
        // becomes four blanks and 11, and sets flags 4 and 5. A code longer than six characters is
        // ignored.
        std::snprintf(text, sizeof text, "%6d", code);
        const size_t len = std::strlen(text);
        if (len != 6) return;
        for (int32_t i = 0; i < 6; ++i)
            if (text[i] != ' ' && text[i] != '0') r[i] = 1;
        return;
    }
    static const uint8_t CODES[8][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1},
                                        {1, 1, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 1}};
    // Earlier revisions number the combinations of the last three flags from 1 to 7: code 5 takes
    // the row 0,1,1 and sets flags 4 and 5. Any other code releases nothing.
    if (code < 1 || code > 7) return;
    for (int32_t i = 0; i < 3; ++i)
        if (CODES[code][i]) r[3 + i] = 1;
}

// Reads one element in any of its forms: a block line when blockFields is not 0, otherwise EN, a
// tagged line with node lines after it, or a plain E. False tells Ans_ReadElementBlock to stop. A
// line that is merely skipped gives true.
bool Ans_ReadElement(bool en, int32_t blockFields)
{
    AnsReaderState* s = Ans_State();
    AnsElementLine l;
    ClearLine(&l, blockFields == 0);
    if (blockFields != 0) {
        if (Ans_FieldInt(0, 0) == -1) return false;
        ElementAttribute(Ans_FieldInt(0, 0), &s->mat, &s->matGiven);
        ElementAttribute(Ans_FieldInt(1, 0), &s->type, &s->typeGiven);
        ElementAttribute(Ans_FieldInt(2, 0), &s->real, &s->realGiven);
        const int32_t esys = Ans_FieldInt(4, 0);
        if (esys != s->esys) {
            char esysText[16];
            std::snprintf(esysText, sizeof esysText, "%d", esys);
            // Ans_ReadEsys takes its number from field 1 of the shared table. The block line's
            // fields are set aside meanwhile, because the count, number and nodes are still to be
            // read from them.
            FieldTable saved = *Fld_Table();
            Ans_ClearFields();
            std::strcpy(Fld_Table()->field[1], esysText);
            Ans_ReadEsys();
            *Fld_Table() = saved;
        }
        const int32_t count = Ans_FieldInt(8, 0);
        // The 19-field form has the number in field 10 and nodes from 11 to 18. The 18-field form
        // has the number in field 3 and nodes from 10 to 17.
        const int32_t first = blockFields == 19 ? 11 : 10;
        l.number = Ans_FieldInt(blockFields == 19 ? 10 : 3, 0);
        if (l.number == -1) return false;
        for (int32_t i = 1; i <= 8; ++i) l.nodes[i] = Ans_FieldInt(first + i - 1, 0);
        l.reordered = true;
        // More than eight nodes continue on a second line, which must be read here, or the block
        // loop would take it for a new element. Places it leaves blank become 0.
        if (count > 8) {
            char raw[ANS_LINE_CHARS];
            if (!Ans_ReadRawLine(raw)) {
                Msg_Print(MSGF_ERROR, ANS_MSG_BLOCK_SHORT, "EBLOCK");
                return false;
            }
            Ans_SplitFixedFields(raw, 12);
            for (int32_t i = 9; i <= 20; ++i) l.nodes[i] = Ans_FieldInt(i - 9, 0);
        }
        MakeElement(l);
        return true;
    }
    const int32_t tag = en ? 0 : Ans_CheckRevisionTag(1);
    if (tag < 0) return true;
    if (tag == 1 && s->revision >= 50) {
        if (!std::strstr(Ans_Field(2), "ATTR")) {
            Ans_SkipLine(true);
            return true;
        }
        const int32_t count = Ans_FieldInt(3, 0);
        if (count < 0 && s->revision > 50) return true;
        if (count > 20) {
            Ans_SkipLine(true);
            return true;
        }
        l.number = Ans_FieldInt(s->revision >= 55 ? 9 : 7, 0);
        ElementAttribute(Ans_FieldInt(4, 0), &s->mat, &s->matGiven);
        ElementAttribute(Ans_FieldInt(5, 0), &s->type, &s->typeGiven);
        ElementAttribute(Ans_FieldInt(6, 0), &s->real, &s->realGiven);
        // Read now, since the node lines below overwrite the field table. It is applied only after
        // them, when the table is free for Ans_ReadEsys.
        const int32_t esys = Ans_FieldInt(8, 0);
        l.reordered = true;
        l.single = false;
        // Each node line gives up to eight nodes from field 3 on, so 20 nodes take three lines: 8,
        // 8 and 4. If the deck ends early, the remaining places stay 0.
        for (int32_t got = 0; got < count;) {
            if (!Ans_NextLogicalLine()) break;
            Fld_SplitFields(s->line);
            for (int32_t i = 0; i < 8 && got < count; ++i) l.nodes[++got] = Ans_FieldInt(3 + i, 0);
        }
        if (esys != s->esys) {
            Ans_ClearFields();
            std::snprintf(Fld_Table()->field[1], FLD_FIELD_CHARS, "%d", esys);
            Ans_ReadEsys();
        }
    } else if (tag == 1) {
        l.number = Ans_FieldInt(6, 0);
        ElementAttribute(Ans_FieldInt(3, 0), &s->mat, &s->matGiven);
        ElementAttribute(Ans_FieldInt(4, 0), &s->type, &s->typeGiven);
        ElementAttribute(Ans_FieldInt(5, 0), &s->real, &s->realGiven);
        const int32_t esys = Ans_FieldInt(7, 0);
        l.reordered = true;
        l.single = false;
        // This form has no count: its nodes stand on two lines of ten, with 0 for the empty
        // places.
        for (int32_t line = 0; line < 2; ++line) {
            if (!Ans_NextLogicalLine()) break;
            Fld_SplitFields(s->line);
            for (int32_t i = 0; i < 10; ++i) l.nodes[line * 10 + i + 1] = Ans_FieldInt(i, 0);
            if (line == 0 && l.nodes[1] == 0) return true;
        }
        if (esys != s->esys) {
            Ans_ClearFields();
            std::snprintf(Fld_Table()->field[1], FLD_FIELD_CHARS, "%d", esys);
            Ans_ReadEsys();
        }
    } else if (en) {
        l.number = Ans_FieldInt(1, 0);
        for (int32_t i = 1; i <= 8; ++i) l.nodes[i] = Ans_FieldInt(1 + i, 0);
    } else {
        // A plain E carries no number and takes the one after lastElement. At the highest id the
        // line is skipped, so the counter cannot run past the range.
        if (s->lastElement >= ID_MAX) {
            Ans_SkipLine(true);
            return true;
        }
        l.number = ++s->lastElement;
        for (int32_t i = 1; i <= 8; ++i) l.nodes[i] = Ans_FieldInt(i, 0);
    }
    MakeElement(l);
    return true;
}

void Ans_ReadElementBlock()
{
    AnsReaderState* s = Ans_State();
    const int32_t fields = Ans_FieldInt(1, 0);
    if (fields != 18 && fields != 19) return;
    int32_t widths[ANS_WIDTHS];
    // Nineteen columns of seven characters are set before the first line of the block is fetched.
    for (int32_t i = 0; i < ANS_WIDTHS; ++i) widths[i] = i < 19 ? 7 : 0;
    Ans_SetColumnWidths(widths);
    char raw[ANS_LINE_CHARS];
    char command[ANS_LINE_CHARS];
    // s->line holds each element's own line while that element is built. The command line is put
    // back after each, so that ReadAnsPass names the EBLOCK command if it reports the block.
    std::memcpy(command, s->line, sizeof command);
    while (Ans_NextBlockLine("EBLOCK", 19, raw) == 1) {
        Ans_SplitFixedFields(raw, fields);
        std::memcpy(s->line, raw, sizeof raw);
        const bool more = Ans_ReadElement(false, fields);
        std::memcpy(s->line, command, sizeof command);
        // Stops at the end mark, at a missing second line or after a failed write.
        if (!more || !s->ok) break;
    }
    // The fields of the last block line would otherwise remain in the shared table after the
    // command.
    Ans_ClearFields();
}

void Ans_ReadEmore()
{
    AnsReaderState* s = Ans_State();
    // No element is waiting: the last one was complete, was refused or already has all its nodes.
    if (s->emoreElement == 0) {
        Ans_SkipLine(true);
        return;
    }
    ElementRecord e;
    int32_t key = s->emoreElement;
    if (!Db_Read(key, &e)) {
        s->emoreElement = 0;
        return;
    }
    int32_t* n = s->emoreNodes;
    bool complete = false;
    // A ten-node tetrahedron needs one line, for its last two midside nodes. They go to the
    // indexes SetParabolicSolidNodes left empty, 13 and 14.
    if (s->emoreVariant == 1) {
        n[9] = Ans_FieldInt(1, 0);
        n[10] = Ans_FieldInt(2, 0);
        e.node[13] = n[9];
        e.node[14] = n[10];
        complete = true;
    } else if (s->emoreSlots == 8) {
        // The first of a brick's two lines gives nodes 9 to 16. They are only remembered, and the
        // stored element keeps its corners until the second line.
        for (int32_t i = 0; i < 8; ++i) n[9 + i] = Ans_FieldInt(1 + i, 0);
        s->emoreSlots = 16;
    } else {
        for (int32_t i = 0; i < 4; ++i) n[17 + i] = Ans_FieldInt(1 + i, 0);
        s->emoreSlots = 20;
        int32_t nodes[21];
        std::memcpy(nodes, n, sizeof nodes);
        // With nodes 17 to 20 known, all places of the record are filled anew from the remembered
        // deck order. The reordering is always needed here, as E and EN bricks follow that order.
        SettleBrick20(&e, nodes, true);
        complete = true;
    }
    for (int32_t i = 1; i <= 20; ++i)
        if (n[i] < 0 || (n[i] > 0 && !Db_RecordExists(DBT_NODE, SET_MAIN, n[i]))) {
            Msg_Print(MSGF_ERROR, ANS_MSG_MISSING_NODE, Shell_EntityTypeName(DBT_ELEMENT), 1L * s->emoreElement,
                      Shell_EntityTypeName(DBT_NODE), 1L * n[i]);
            n[i] = 0;
        }
    const int32_t number = s->emoreElement;
    // The geometry check put off when the element was first stored is made now, on the line that
    // completes it.
    StoreAnsElement(number, &e, complete);
    if (complete) s->emoreElement = 0;
}
