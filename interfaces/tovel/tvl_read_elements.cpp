// The Tovel deck reader's element entries: the property keywords (beam sections, springs, plates,
// links, matrices, solids), material entries and their orientations, CONNECT entries that store
// the pending material, property and element, and MASS entries.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_ask.h"
#include "core/msg/message_output.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "core/util/txt_format.h"
#include "core/util/vec_math.h"
#include "entities/elements/elem_check.h"
#include "entities/materials/matl_constants.h"
#include "entities/properties/prop_store.h"
#include "interfaces/nastran/nas_planar.h"
#include "interfaces/tovel/tvl_messages.h"
#include "interfaces/tovel/tvl_read_internal.h"
#include "platform/win/win_defs.h"

namespace {

// The property last stored for connections and what it was stored for.
PropertyRecord g_tvlLastProperty;
// The properties this read made: the file numbers none, and a section entry is written again
// wherever the elements' property or orientation changes, so an entry equal to one made before
// is that property.
std::vector<std::pair<int32_t, PropertyRecord>> g_tvlMadeProperties;

// The file holds no element numbers: its elements take the free IDs in its order, and the range
// they took is named when the read ends.
void TvlNoteElementId(int32_t id)
{
    // An ID of 0 in firstElement means none noted yet. Both ends are compared because free IDs
    // fill gaps in a model that already holds elements, so the span may hold elements this read
    // did not make.
    TovelReadState& s = g_TvlRead;
    if (s.firstElement == 0 || id < s.firstElement) s.firstElement = id;
    if (id > s.lastElement) s.lastElement = id;
}

// False for ID 0, a negative ID or a node the model does not hold, and p is then left untouched:
// callers that go on regardless must have filled p first.
bool TvlNodePosition(int32_t id, double p[3])
{
    NodeRecord n;
    if (id <= 0 || !Db_Read(id, &n)) return false;
    p[0] = n.x;
    p[1] = n.y;
    p[2] = n.z;
    return true;
}

bool TvlReadIsPlanar(int32_t t)
{
    // Rests on the numeric values of the element type codes: the odd ones from ELEM_SHEAR to
    // ELEM_AXISYMMETRIC count as planar. Renumbering them, or adding a type in that span, changes
    // which elements get a material angle.
    return (t >= ELEM_SHEAR && t <= ELEM_AXISYMMETRIC && (t % 2) == 1) || t == ELEM_PLOT_PLANAR;
}

bool TvlTakesNoMaterial(int32_t t)
{
    // For these types the pending material is neither stored nor referenced, and its absence is
    // not counted. The three callers must agree on this, so a new type without a material belongs
    // in this list.
    switch (t) {
    case ELEM_LINK:
    case ELEM_SPRING:
    case ELEM_DOF_SPRING:
    case ELEM_GAP:
    case ELEM_PLOT_ONLY:
    case ELEM_MASS:
    case ELEM_MASS_MATRIX:
    case ELEM_RIGID:
    case ELEM_STIFFNESS_MATRIX:
    case ELEM_PLOT_PLANAR:
    case ELEM_SLIDE_LINE:
    case ELEM_CONTACT_PAIR: return true;
    default: return false;
    }
}

// A rectangular system with the origin and rotation angles given, the first free ID from 3.
int32_t TvlMakeCsys(const double origin[3], const double angles[3])
{
    CsysRecord c;
    Ent_InitRecord(DBT_CSYS, &c);
    for (int32_t a = 0; a < 3; ++a) {
        c.origin[a] = origin[a];
        c.angles[a] = angles[a];
    }
    c.kind = CSYS_RECT;
    const int32_t id = Tvl_NextFreeId(DBT_CSYS, SET_MAIN, 3);
    // The free-ID search reports trouble through goOn, so it is tested before the ID is used. The
    // 0 returned on failure is also the value for "no system made yet".
    if (!g_TvlRead.goOn) return 0;
    if (!Db_Write(id, &c)) {
        Tvl_Fail();
        return 0;
    }
    return id;
}

// The mass coordinate system at a node: made once for each direction-angles entry.
int32_t TvlMassCsys(int32_t node)
{
    TovelReadState& s = g_TvlRead;
    if (!s.massAnglesPresent) return 0;
    // The first mass under an entry fixes the origin, and later ones share the system. An unknown
    // node leaves the origin at zero, which is why the array is filled beforehand.
    if (s.massCsys == 0) {
        double at[3] = {0.0, 0.0, 0.0};
        TvlNodePosition(node, at);
        s.massCsys = TvlMakeCsys(at, s.massAngles);
    }
    return s.massCsys;
}

void TvlClearPending()
{
    TovelReadState& s = g_TvlRead;
    // With no type pending, Tvl_ReadConnection makes no elements until another property entry
    // starts. The half-filled property record stays but is not used.
    s.elementTypePending = 0;
}

// M3 when its field is empty: the shear modulus of M0 with no Poisson ratio yet.
double TvlShearDefault(double e) { return e / 2.0 / (0.0 + 1.0); }

void TvlNewIsotropic()
{
    TovelReadState& s = g_TvlRead;
    // Starts from a fresh record so that constants of the material before, such as orthotropic
    // ones, do not carry over.
    Ent_InitRecord(DBT_MATERIAL, &s.material);
    s.material.matlType = MATL_ISOTROPIC;
}

bool TvlStoreMaterial(int32_t elemType)
{
    // Storing waits for the first element that needs the material, so an entry no element uses
    // leaves no record. True also covers the cases with nothing to store; false means reading has
    // stopped.
    TovelReadState& s = g_TvlRead;
    if (TvlTakesNoMaterial(elemType) || s.materialWritten) return true;
    // The entry does not say which elements it serves, so it is read as three-dimensional and
    // narrowed here by the element type. Only axisymmetric and solid elements keep the 3-D form.
    if (s.material.matlType == MATL_ORTHO_3D && elemType != ELEM_AXISYMMETRIC && elemType != ELEM_SOLID)
        s.material.matlType = MATL_ORTHO_2D;
    const int32_t id = Tvl_NextFreeId(DBT_MATERIAL, SET_MAIN, 1);
    if (!s.goOn) return false;
    if (!Db_Write(id, &s.material)) {
        Tvl_Fail();
        return false;
    }
    s.materialId = id;
    ++s.materials;
    s.materialWritten = 1;
    return true;
}

// The property of a connection of elemType: 0 for the types without one.
int32_t TvlStoreProperty(int32_t elemType, double radius, int32_t massCsys)
{
    // Looks in widening steps: types without a property, the laminate named by the material entry,
    // the property used last, any equal one made in this read, and then a new record. The material
    // must be stored before this is called, since its ID goes into the property and takes part in
    // the comparison.
    TovelReadState& s = g_TvlRead;
    if (elemType == ELEM_PLOT_ONLY || elemType == ELEM_RIGID || elemType == ELEM_PLOT_PLANAR) return 0;
    if (elemType == ELEM_LAMINATE) return s.laminateProperty;
    // Works on a copy, since type, material, radius and system depend on the connection while the
    // pending entry must stay as the file gave it.
    PropertyRecord p = s.property;
    p.propType = elemType;
    p.material = TvlTakesNoMaterial(elemType) ? 0 : s.materialId;
    // The radius is part of the property, so curved beams of one section but different radii end
    // up with different properties.
    if (elemType == ELEM_CURVED_BEAM) p.value[17] = radius;
    if (elemType == ELEM_MASS_MATRIX) p.csys = massCsys;
    const PropertyRecord& last = g_tvlLastProperty;
    // Compares only the fields that can change between connections of one entry. Any other change
    // to the pending property must clear propertyWritten, or the elements would keep the old
    // property.
    if (s.propertyWritten && s.propertyId != 0 && last.material == p.material && last.propType == p.propType &&
        last.value[17] == p.value[17] && last.csys == p.csys)
        return s.propertyId;
    // The comparison is byte for byte over the whole record, title included, so values that differ
    // only in rounding, or 0.0 against -0.0, make separate properties.
    for (const auto& [made, q] : g_tvlMadeProperties)
        if (std::memcmp(&q, &p, sizeof q) == 0) {
            g_tvlLastProperty = p;
            s.propertyId = made;
            s.propertyWritten = 1;
            return made;
        }
    const int32_t id = Tvl_NextFreeId(DBT_PROPERTY, SET_MAIN, 1);
    if (!s.goOn) return 0;
    if (!Db_Write(id, &p)) {
        Tvl_Fail();
        return 0;
    }
    g_tvlMadeProperties.push_back({id, p});
    g_tvlLastProperty = p;
    s.propertyId = id;
    s.propertyWritten = 1;
    ++s.properties;
    return id;
}

void TvlReadNodes(ElementRecord* e, const int32_t* slots, int32_t count)
{
    // Field k + 1 of the line goes to slot slots[k]. An empty field gives node 0.
    for (int32_t k = 0; k < count; ++k) e->node[slots[k]] = Tvl_IntField(k + 1, 0);
}

// Material orientation of a planar element from the entry in force.
void TvlPlanarOrientation(ElementRecord* e)
{
    // The result is an angle from the edge between the first two nodes. An angle entry gives it
    // outright, a direction or vector entry is measured against that edge, and with no entry a
    // default is worked out from the shape.
    const TovelReadState& s = g_TvlRead;
    e->materialAngleSet = 1;
    double p1[3], p2[3], p3[3];
    const bool have =
        TvlNodePosition(e->node[0], p1) && TvlNodePosition(e->node[1], p2) && TvlNodePosition(e->node[2], p3);
    double edge[3] = {0.0, 0.0, 0.0}, normal[3] = {0.0, 0.0, 0.0};
    if (have) {
        double d13[3];
        for (int32_t a = 0; a < 3; ++a) {
            edge[a] = p2[a] - p1[a];
            d13[a] = p3[a] - p1[a];
        }
        // The normal gives the angles their sign, so it follows the node order: the same element
        // numbered the other way round has the opposite normal.
        Vec_Cross(edge, d13, &normal[0], &normal[1], &normal[2]);
    }
    if (!s.orientGiven || s.orientAngleForm) {
        double angle = s.orientGiven ? s.orientAngle : 0.0;
        if (e->elemType == ELEM_AXISYMMETRIC) {
            const double axis[3] = {1.0, 0.0, 0.0}, second[3] = {0.0, 0.0, 1.0}, ref[3] = {0.0, -1.0, 0.0};
            angle = Nas_ImportMaterialAngle(e, angle, axis, second, ref);
        } else if (e->topology == TOPO_QUAD4 && !s.orientGiven && have) {
            double p4[3];
            if (TvlNodePosition(e->node[3], p4)) {
                double mid[3];
                // Runs from the middle of side 4-1 to the middle of side 2-3. For corners (0,0),
                // (2,0), (2,1), (0,1) it is (2,0,0), along the first edge, so the angle is 0; only
                // a skewed or tapered quadrilateral gets another value.
                for (int32_t a = 0; a < 3; ++a) mid[a] = (p2[a] + p3[a]) / 2.0 - (p4[a] + p1[a]) / 2.0;
                angle = -Vec_SignedAngle(edge, mid, normal);
            }
        }
        e->orient[0] = angle;
        return;
    }
    // A direction between two nodes has precedence. When it is zero, as a vector entry leaves it,
    // the first of the entry's two vectors is used.
    const double* dir = s.orientVectors;
    double given[3];
    if (!s.orientAngleForm && s.orientDirection[0] == 0.0 && s.orientDirection[1] == 0.0 && s.orientDirection[2] == 0.0)
        std::memcpy(given, dir, sizeof given);
    else std::memcpy(given, s.orientDirection, sizeof given);
    const bool zero = given[0] == 0.0 && given[1] == 0.0 && given[2] == 0.0;
    // With a node missing or no direction to measure, the angle falls back to 0.
    e->orient[0] = have && !zero ? Vec_SignedAngle(edge, given, normal) : 0.0;
}

// The property's material axes of a solid from the orientation in force.
void TvlSolidOrientation(const ElementRecord* e)
{
    // Edits the pending property itself and not the element, so it must run before
    // TvlStoreProperty copies that record.
    TovelReadState& s = g_TvlRead;
    if (!s.orientGiven) {
        s.property.optionA = 0;
        s.property.csys = 0;
        return;
    }
    if (s.ignoreVectors == 1) {
        s.property.optionA = 1;
        return;
    }
    // Consecutive solids share one system until an entry brings different vectors; a negative
    // solidCsys means none has been made. The origin is the first node of the solid that caused it
    // to be made.
    if (s.solidCsys < 0 || s.solidVectorsChanged) {
        double origin[3] = {0.0, 0.0, 0.0};
        TvlNodePosition(e->node[0], origin);
        // The entry's vectors are the first and the third axis (as the writer gives them); the
        // point in the first plane lies along the third crossed with the first.
        double second[3];
        // For a first axis (1,0,0) and a third axis (0,0,1) this gives (0,1,0), which keeps the
        // system right-handed.
        Vec_Cross(s.orientVectors + 3, s.orientVectors, &second[0], &second[1], &second[2]);
        double rows[3][3];
        for (int32_t a = 0; a < 3; ++a) {
            rows[0][a] = origin[a];
            rows[1][a] = origin[a] + s.orientVectors[a];
            rows[2][a] = origin[a] + second[a];
        }
        // Works in place: rows goes in as three points (origin, on the first axis, in the first
        // plane) and is then used as the rotation the angles are taken from.
        Vec_PointsToAxes(rows);
        double angles[3];
        Vec_AnglesFromRotation(rows, &angles[0], &angles[1], &angles[2]);
        s.solidCsys = TvlMakeCsys(origin, angles);
        s.solidVectorsChanged = 0;
    }
    s.property.csys = s.solidCsys;
}

}  // namespace

// The list pairs records with IDs of the model being read. Entries left from an earlier read would
// match and hand out IDs that may mean something else in the present model.
void Tvl_ResetReadElements() { g_tvlMadeProperties.clear(); }

void Tvl_NameMadeProperties()
{
    // Lowest and highest are searched for because free IDs need not run on: properties 1, 2 and 7
    // are reported as 3 properties numbered 1 to 7. Mass properties are in the list, while
    // laminates are not, as they keep the number the file gives.
    if (g_tvlMadeProperties.empty()) return;
    int32_t first = g_tvlMadeProperties.front().first, last = first;
    for (const auto& [id, p] : g_tvlMadeProperties) {
        first = std::min(first, id);
        last = std::max(last, id);
    }
    Msg_PrintText(MSGF_WARNING | MSGF_NEWLINE, 0,
                  "%ld Property(s) numbered %ld to %ld in the order of the file: it holds no property numbers, and "
                  "equal entries share one",
                  static_cast<long>(g_tvlMadeProperties.size()), static_cast<long>(first), static_cast<long>(last));
}

void Tvl_StartProperty(int32_t propType, int32_t topology)
{
    // Opens a new pending entry for the connections that follow. The material in force is left
    // alone, so several sections can follow one material; clearing propertyWritten makes the next
    // connection look for its property afresh.
    TovelReadState& s = g_TvlRead;
    Ent_InitRecord(DBT_PROPERTY, &s.property);
    s.property.propType = propType;
    s.topology = topology;
    s.elementTypePending = 1;
    s.propertyWritten = 0;
}

void Tvl_ReadBeamEntry()
{
    // Fills the property the caller has already started with Tvl_StartProperty. Field 1 picks the
    // form of the section; a form that cannot be read drops the pending type, so its connections
    // are not made with an empty section.
    TovelReadState& s = g_TvlRead;
    Tvl_SplitLine();
    double* p = s.property.value;
    const int32_t form = Tvl_IntField(1, 0);
    switch (form) {
    case 0:
        Msg_Print(MSGF_ERROR, TVL_MSG_NOT_SUPPORTED, "BEAM TYPE 0");
        TvlClearPending();
        return;
    case 1: {
        p[0] = Tvl_RealField(2, 0.0);
        p[4] = Tvl_RealField(3, 0.0);
        p[2] = Tvl_RealField(4, 0.0);
        p[1] = Tvl_RealField(5, 0.0);
        p[6] = Tvl_RealField(6, 0.0);
        p[5] = Tvl_RealField(7, 0.0);
        // Fields 8 and 9 are section moduli, and inertia over modulus gives the distance to the
        // outer fibre. A 2 by 6 rectangle has inertia 36 and modulus 12, hence 3, half its depth.
        // A zero modulus is skipped to avoid the division.
        const double c2 = Tvl_RealField(8, 0.0), c1 = Tvl_RealField(9, 0.0);
        if (c2 != 0.0) p[9] = p[2] / c2;
        if (c1 != 0.0) p[8] = p[1] / c1;
        Prop_CompleteValues(&s.property);
        return;
    }
    case 2: {
        // A rectangle of width b and depth h, with the other end in fields 4 and 5. Empty fields
        // repeat the first end, and a curved beam does not read them, so it is always uniform.
        const double b = Tvl_RealField(2, 0.0), h = Tvl_RealField(3, 0.0);
        const double b2 = s.curved ? b : Tvl_RealField(4, b), h2 = s.curved ? h : Tvl_RealField(5, h);
        // For w = 2 and d = 6 this gives area 12, inertias 4 and 36, their sum 40 in slot 4, and
        // outer fibres at 1 and 3. Slots up to 9 are written, so the target needs at least ten
        // values.
        auto fill = [](double* v, double w, double d) {
            v[0] = w * d;
            v[1] = d * w * w * w / 12.0;
            v[2] = w * d * d * d / 12.0;
            v[4] = w * d * (w * w + d * d) / 12.0;
            v[8] = w / 2.0;
            v[9] = d / 2.0;
        };
        fill(p, b, h);
        if (b2 != b || h2 != h) {
            // optionA marks the beam as tapered. Each value of the second end lies 20 slots above
            // the same value of the first.
            s.property.optionA = 1;
            double end[10] = {};
            fill(end, b2, h2);
            p[20] = end[0];
            p[21] = end[1];
            p[22] = end[2];
            p[24] = end[4];
            p[28] = end[8];
            p[29] = end[9];
        }
        Prop_CompleteValues(&s.property);
        return;
    }
    case 3:
        // The section turns the pending entry into a tube. Tvl_ReadConnection then gives its
        // elements no releases, orientation vector or offsets.
        s.property.propType = ELEM_TUBE;
        p[0] = Tvl_RealField(2, 0.0);
        p[1] = Tvl_RealField(3, 0.0);
        return;
    case 4: {
        // Fields 2 to 8 are not in slot order: field 3, for one, goes to slot 4. Field 9 is passed
        // over, and fields 10 to 17 fill slots 8 to 15.
        const int32_t into[7] = {0, 4, 2, 1, 3, 6, 5};
        for (int32_t k = 0; k < 7; ++k) p[into[k]] = Tvl_RealField(k + 2, 0.0);
        for (int32_t k = 0; k < 8; ++k) p[8 + k] = Tvl_RealField(10 + k, 0.0);
        return;
    }
    default: TvlClearPending(); return;
    }
}

void Tvl_ReadSpringEntry(bool damping)
{
    TovelReadState& s = g_TvlRead;
    Tvl_StartProperty(ELEM_SPRING, TOPO_LINE2);
    Tvl_SplitLine();
    double f[6];
    for (int32_t k = 0; k < 6; ++k) f[k] = Tvl_RealField(k + 1, 0.0);
    // Only the first and fourth values can be held. Other values are reported, but the spring is
    // still made from what remains.
    if (f[1] != 0.0 || f[2] != 0.0 || f[4] != 0.0 || f[5] != 0.0) Msg_Print(MSGF_ERROR, TVL_MSG_SPRING_DOFS);
    if (f[0] != 0.0 && f[3] != 0.0) Msg_Print(MSGF_ERROR, TVL_MSG_COMBINED_SPRING);
    // The axial value wins when both are given: 500 and 20 print the message and store an axial
    // spring of 500.
    const bool axial = f[0] != 0.0;
    s.property.optionB = axial ? 1 : 0;
    s.property.value[damping ? 1 : 0] = axial ? f[0] : f[3];
}

void Tvl_ReadPlateEntry(int32_t topology)
{
    TovelReadState& s = g_TvlRead;
    Tvl_SplitLine();
    // The two codes choose membrane and bending behaviour: 1 and 0 make a membrane, 0 and 1 a
    // bending plate, 1 and 1 a plate. A first code of 3 means shear whatever the second is, and
    // pairs not listed, two empty fields included, stay a plate.
    const int32_t m = Tvl_IntField(1, 0), n = Tvl_IntField(2, 0);
    int32_t type = ELEM_PLATE;
    if (m == 3) type = ELEM_SHEAR;
    else if (m == 1 && n == 0) type = ELEM_MEMBRANE;
    else if (m == 0 && n == 1) type = ELEM_BENDING_PLATE;
    else if (m == 2 && n == 0) type = ELEM_PLANE_STRAIN;
    else if (m == 1 && n == 3) type = ELEM_LAMINATE;
    else if (m == 4 && n == 0) type = ELEM_AXISYMMETRIC;
    Tvl_StartProperty(type, topology);
    double* p = s.property.value;
    p[0] = Tvl_RealField(3, 0.0);
    if (topology == TOPO_TRIA3) {
        // A corner thickness equal to the first is held as 0, as the model holds a uniform plate
        // (and a quadrilateral's property) so that triangles and quadrilaterals share it.
        p[1] = Tvl_RealField(4, p[0]);
        p[2] = Tvl_RealField(5, p[0]);
        // Thicknesses 0.25, 0.25 and 0.3 are held as 0.25, 0 and 0.3.
        for (int32_t k = 1; k <= 2; ++k)
            if (p[k] == p[0]) p[k] = 0.0;
    }
    // The two faces measured from the mid-plane: a thickness of 0.25 gives -0.125 and 0.125.
    p[8] = -p[0] / 2.0;
    p[9] = p[0] / 2.0;
}

void Tvl_ReadLinkEntry()
{
    TovelReadState& s = g_TvlRead;
    Tvl_StartProperty(ELEM_LINK, TOPO_LINE2);
    // The row count is tested before Tvl_NextLine, so the line after the second row is not
    // consumed. A file that ends early leaves the remaining values as initialised.
    for (int32_t row = 0; row < 2 && Tvl_NextLine(); ++row) {
        Tvl_SplitLine();
        for (int32_t k = 0; k < 6; ++k) s.property.value[6 * row + k] = Tvl_RealField(k + 1, 0.0);
    }
}

void Tvl_ReadMatrixEntry(int32_t propType)
{
    TovelReadState& s = g_TvlRead;
    Tvl_StartProperty(propType, propType == ELEM_MASS_MATRIX ? TOPO_POINT1 : TOPO_LINE2);
    for (int32_t i = 1; i <= 6 && Tvl_NextLine(); ++i) {
        Tvl_SplitLine();
        for (int32_t j = 1; j <= 6; ++j) {
            // The matrix is symmetric and only its upper triangle is held. Row 3, column 2 becomes
            // lo 2, hi 3 and goes to slot 8, the same as row 2, column 3; where the two differ,
            // the later line stands.
            const int32_t lo = i < j ? i : j, hi = i < j ? j : i;
            s.property.value[6 * (lo - 1) + hi - 1] = Tvl_RealField(j, 0.0);
        }
    }
}

void Tvl_ReadMaterialEntry()
{
    TovelReadState& s = g_TvlRead;
    static const char* const FORMS[] = {"AXI", "COM", "ORT", "ANG", "DIR", "VEC", "TAB"};
    int32_t form = -1;
    // A line with none of the words is a plain isotropic material and leaves form at -1. When more
    // than one word occurs, the earlier in FORMS wins.
    for (int32_t k = 0; k < 7 && form < 0; ++k)
        if (Tvl_LineHas(FORMS[k])) form = k;
    // Any material line ends the orientation in force, so an orientation entry has to come after
    // the material it goes with.
    s.orientGiven = 0;
    s.orientAngle = 0.0;
    const int32_t n = Tvl_SplitLine();
    // An isotropic line holds E, G, the density and Poisson's ratio, then the reference
    // temperature, and the conductivity and specific heat after it; an orthotropic one fourteen
    // values, twelve when axisymmetric. Any other count is a number split by a blank or a line cut
    // short: the values would land in the wrong constants. This program's writer always gives the
    // reference temperature: in a file that opens with its comment block a line of four values is
    // one cut after Poisson's ratio (a hand-written line of four is whole).
    const bool isotropicCount = (n == 4 && !s.writerFile) || n == 5 || n == 7,
               orthotropicCount = n == (form == 0 ? 12 : 14);
    if ((form == -1 && !isotropicCount) || ((form == 0 || form == 2) && !orthotropicCount)) {
        // The line is counted and dropped. The material in force before it remains, and the
        // elements that follow take that one.
        Tvl_CountMiscountLine();
        return;
    }
    double* m = s.material.value;
    switch (form) {
    case -1:
        TvlNewIsotropic();
        m[0] = Tvl_RealField(1, 0.0);
        // An empty G field gets half of E, so 3.0e7 gives 1.5e7. Poisson's ratio comes from a
        // later field and has no part in it.
        m[3] = Tvl_RealField(2, TvlShearDefault(m[0]));
        m[49] = Tvl_RealField(3, 0.0);
        m[6] = Tvl_RealField(4, 0.0);
        m[52] = Tvl_RealField(5, 0.0);
        m[36] = Tvl_RealField(6, 0.0);
        m[51] = Tvl_RealField(7, 0.0);
        break;
    case 0:
    case 2: {
        Ent_InitRecord(DBT_MATERIAL, &s.material);
        s.material.matlType = MATL_ORTHO_3D;
        // The first six fields are common to both forms. After them the axisymmetric form has one
        // shear modulus, the other three, so the remaining fields shift by two: the density is
        // field 8 in one and field 10 in the other.
        const int32_t head[6] = {0, 1, 2, 6, 8, 7};
        for (int32_t k = 0; k < 6; ++k) m[head[k]] = Tvl_RealField(k + 1, 0.0);
        if (form == 0) {
            const int32_t tail[6] = {5, 49, 36, 39, 41, 51};
            for (int32_t k = 0; k < 6; ++k) m[tail[k]] = Tvl_RealField(k + 7, 0.0);
        } else {
            const int32_t tail[8] = {3, 5, 4, 49, 36, 39, 41, 51};
            for (int32_t k = 0; k < 8; ++k) m[tail[k]] = Tvl_RealField(k + 7, 0.0);
        }
        break;
    }
    case 6: {
        Msg_Print(MSGF_ERROR, TVL_MSG_MATERIAL_TABLE);
        TvlNewIsotropic();
        m[51] = Tvl_RealField(1, 0.0);
        // Each row overwrites the one before, so the last row's constants stand. Reading on to the
        // blank line also keeps the rows from being taken for entries of their own.
        for (int32_t row = 0; Tvl_NextLine() && !Tvl_IsBlankLine(s.line); ++row) {
            Tvl_SplitLine();
            if (row > 0) m[36] = Tvl_RealField(1, 0.0);
            m[0] = Tvl_RealField(2, 0.0);
            m[3] = Tvl_RealField(3, TvlShearDefault(m[0]));
            m[49] = Tvl_RealField(4, 0.0);
            m[6] = Tvl_RealField(5, 0.0);
            m[52] = Tvl_RealField(6, 0.0);
        }
        break;
    }
    case 1:
        // The material line names a laminate property by number. Marking material and property as
        // written keeps the pending records from being stored, and TvlStoreProperty returns this
        // number for the laminate elements.
        s.laminateProperty = Tvl_IntField(1, 0);
        s.materialWritten = 1;
        s.propertyWritten = 1;
        return;
    case 3:
        // The orientation forms return before the written flags are cleared: they do not change
        // the material, so it need not be stored again.
        s.orientAngle = Tvl_RealField(1, 0.0);
        s.orientGiven = 1;
        s.orientAngleForm = 1;
        return;
    case 4: {
        double a[3], b[3];
        std::memset(s.orientDirection, 0, sizeof s.orientDirection);
        // Both nodes must already be in the model. Otherwise orientGiven stays 0 and the elements
        // get the default orientation.
        if (TvlNodePosition(Tvl_IntField(1, 0), a) && TvlNodePosition(Tvl_IntField(2, 0), b)) {
            for (int32_t k = 0; k < 3; ++k) s.orientDirection[k] = b[k] - a[k];
            s.orientGiven = 1;
            s.orientAngleForm = 0;
        }
        return;
    }
    default: {
        // A negative value means not asked yet. The answer is kept, so a deck with many such
        // entries asks once.
        if (s.ignoreVectors < 0) s.ignoreVectors = Msg_Ask(MB_YESNO, TVL_MSG_ASK_IGNORE_VECTORS) == 1 ? 1 : 0;
        if (s.ignoreVectors == 0) {
            double v[6];
            for (int32_t k = 0; k < 6; ++k) v[k] = Tvl_RealField(k + 1, 0.0);
            // An entry that repeats the vectors does not raise the flag, and the solids after it
            // go on sharing the same coordinate system.
            if (std::memcmp(v, s.orientVectors, sizeof v) != 0) s.solidVectorsChanged = 1;
            std::memcpy(s.orientVectors, v, sizeof v);
            std::memset(s.orientDirection, 0, sizeof s.orientDirection);
        }
        // Set even when the vectors are ignored, since TvlSolidOrientation needs it to reach the
        // branch for ignored vectors.
        s.orientGiven = 1;
        s.orientAngleForm = 0;
        return;
    }
    }
    // Only the forms that define constants get here. The new material will have a new ID, so the
    // property must be looked up again as well.
    Matl_DeriveConstants(&s.material);
    s.materialWritten = 0;
    s.propertyWritten = 0;
}

void Tvl_ReadConnection()
{
    // The order of steps matters: nodes and offsets come first because orientation and radius are
    // computed from them, then the material, then the property that refers to it, and last the
    // element that refers to the property.
    TovelReadState& s = g_TvlRead;
    if (!s.elementTypePending) {
        // Nodes with no element entry before them: neither a type nor a section to make them with.
        if (s.fileKind != TVL_KIND_SOLUTION) Tvl_CountStrayConnection();
        return;
    }
    Tvl_SplitLine();
    // A line of more nodes than the entry's element takes belongs to an entry of another kind (the
    // entry before it lost): cutting it to the entry's count would make another element.
    static const int32_t TOPOLOGY_NODES[][2] = {{TOPO_LINE2, 2}, {TOPO_TRIA3, 3}, {TOPO_QUAD4, 4}, {TOPO_POINT1, 1},
                                                {TOPO_TETRA4, 4}, {TOPO_WEDGE6, 6}, {TOPO_BRICK8, 8}};
    for (const auto& [topology, nodes] : TOPOLOGY_NODES)
        if (topology == s.topology && Tvl_FieldCount() > nodes) {
            Tvl_CountMiscountLine();
            return;
        }
    ElementRecord e;
    Ent_InitRecord(DBT_ELEMENT, &e);
    // The curved state may change between connections of one entry, so beam or curved beam is
    // decided for each element and the pending type is left alone.
    int32_t type = s.property.propType;
    if (type == ELEM_BEAM && s.curved) type = ELEM_CURVED_BEAM;
    else if (type == ELEM_CURVED_BEAM && !s.curved) type = ELEM_BEAM;
    e.elemType = type;
    e.topology = s.topology;
    // Shapes with triangular faces use the slots of a brick: the fourth node of a tetrahedron and
    // the second triangle of a wedge start at slot 4, and slot 3 stays unused.
    static const int32_t LINE[2] = {0, 1}, TRIA[3] = {0, 1, 2}, QUAD[4] = {0, 1, 2, 3}, TETRA[4] = {0, 1, 2, 4},
                         WEDGE[6] = {0, 1, 2, 4, 5, 6}, BRICK[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    switch (s.topology) {
    case TOPO_LINE2: TvlReadNodes(&e, LINE, 2); break;
    case TOPO_TRIA3: TvlReadNodes(&e, TRIA, 3); break;
    case TOPO_QUAD4: TvlReadNodes(&e, QUAD, 4); break;
    case TOPO_POINT1: TvlReadNodes(&e, LINE, 1); break;
    case TOPO_TETRA4: TvlReadNodes(&e, TETRA, 4); break;
    case TOPO_WEDGE6: TvlReadNodes(&e, WEDGE, 6); break;
    case TOPO_BRICK8: TvlReadNodes(&e, BRICK, 8); break;
    default: break;
    }
    const bool beamLike = type == ELEM_BAR || type == ELEM_BEAM || type == ELEM_CURVED_BEAM;
    if (s.offsetsPresent) {
        if (beamLike) {
            for (int32_t a = 0; a < 3; ++a) {
                e.offsetA[a] = s.offsets[a];
                e.offsetB[a] = s.offsets[3 + a];
            }
        } else {
            // The element is still made, without the offsets.
            Msg_Print(MSGF_ERROR, TVL_MSG_ONLY_BEAM_OFFSETS);
        }
    }
    if (type == ELEM_BAR || type == ELEM_BEAM) std::memcpy(e.releaseA, s.release, sizeof s.release);
    double p1[3], p2[3];
    const bool ends = TvlNodePosition(e.node[0], p1) && TvlNodePosition(e.node[1], p2);
    if ((beamLike || type == ELEM_GAP || type == ELEM_CURVED_TUBE) && ends) {
        const double axis[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
        // The stored orientation is the vector in force crossed with the axis: (0,0,1) with a beam
        // along (1,0,0) gives (0,1,0). A vector along the beam gives zero, which the fallbacks
        // below look for.
        Vec_Cross(s.vector, axis, &e.orient[0], &e.orient[1], &e.orient[2]);
        if (s.noVector && e.orient[0] == 0.0 && e.orient[1] == 0.0 && e.orient[2] == 0.0) {
            const double x[3] = {1.0, 0.0, 0.0};
            Vec_Cross(x, axis, &e.orient[0], &e.orient[1], &e.orient[2]);
        }
        // A section of no bending inertias (a rod's area and torsion) turns with no orientation: the
        // vector in force from an earlier beam may run along it, and any vector across it is the same.
        const double* v = s.property.value;
        const double first[3] = {1.0, 0.0, 0.0}, second[3] = {0.0, 1.0, 0.0};
        // The test is repeated for each candidate, so the second is used only if the first also
        // ran along the axis. For an axis (2,0,0) the first gives zero and the second (0,0,-2).
        for (const double* across : {first, second})
            if (type == ELEM_BEAM && v[1] == 0.0 && v[2] == 0.0 && e.orient[0] == 0.0 && e.orient[1] == 0.0 &&
                e.orient[2] == 0.0)
                Vec_Cross(across, axis, &e.orient[0], &e.orient[1], &e.orient[2]);
    }
    double radius = 0.0;
    if (type == ELEM_CURVED_BEAM) {
        radius = s.curveRadius;
        if (s.radiusFromAngle && ends) {
            double d[3];
            // The chord runs between the offset ends, not the nodes. The angle is half of what the
            // arc spans: a chord of 10 and an angle of 30 degrees give a radius of 10. A zero sine
            // gives radius 0.
            for (int32_t a = 0; a < 3; ++a) d[a] = (p2[a] + e.offsetB[a]) - (p1[a] + e.offsetA[a]);
            const double sine = std::sin(s.curveAngle * 3.14159265358979323846 / 180.0);
            radius = sine != 0.0 ? Vec_Length(d[0], d[1], d[2]) / 2.0 / sine : 0.0;
        }
    }
    const int32_t massCsys = type == ELEM_MASS_MATRIX ? TvlMassCsys(e.node[0]) : 0;
    if (TvlReadIsPlanar(type)) TvlPlanarOrientation(&e);
    if (type == ELEM_SOLID) {
        TvlSolidOrientation(&e);
        // A changed axis source is a changed property.
        if (s.property.csys != g_tvlLastProperty.csys || s.property.optionA != g_tvlLastProperty.optionA)
            s.propertyWritten = 0;
    }
    if (!TvlStoreMaterial(type)) return;
    // Laminates are left out because their property is made apart from the material in force. The
    // element is counted and still stored.
    if (!TvlTakesNoMaterial(type) && type != ELEM_LAMINATE && s.materialId == 0) Tvl_CountElementWithoutMaterial();
    e.property = TvlStoreProperty(type, radius, massCsys);
    // A property of 0 is valid for some types, so failure is read from goOn and not from the ID.
    if (!s.goOn) return;
    const int32_t id = Tvl_NextFreeId(DBT_ELEMENT, SET_MAIN, 1);
    if (!s.goOn) return;
    // A failed check gives a warning and a mark for the end of the read; the element is stored all
    // the same.
    if (!Elem_CheckDefinition(0, id, &e, true, false, true, true, false, false)) {
        Msg_Print(MSGF_WARNING, MSG_BAD_GEOMETRY, Shell_EntityTypeName(DBT_ELEMENT), static_cast<long>(id));
        s.correctionsFailed = 1;
    }
    if (!Db_Write(id, &e)) {
        Tvl_Fail();
        return;
    }
    ++s.elements;
    TvlNoteElementId(id);
    // Releases hold for one element only, whereas offsets and the orientation vector stay in force
    // for the connections after it.
    std::memset(s.release, 0, sizeof s.release);
}

void Tvl_ReadMass()
{
    TovelReadState& s = g_TvlRead;
    Tvl_SplitLine();
    // Uses a property record of its own, so a mass line between connections leaves the pending
    // entry as it was.
    PropertyRecord p;
    Ent_InitRecord(DBT_PROPERTY, &p);
    p.propType = ELEM_MASS;
    p.material = 0;
    const int32_t node = Tvl_IntField(1, 0);
    double* v = p.value;
    // The file gives one mass, and the property holds it in three slots.
    v[7] = v[11] = v[12] = Tvl_RealField(2, 0.0);
    v[1] = Tvl_RealField(3, 0.0);
    v[3] = Tvl_RealField(4, 0.0);
    v[6] = Tvl_RealField(5, 0.0);
    p.csys = TvlMassCsys(node);
    double at[3];
    // The position is read only when the line goes that far. It is a point in space, while the
    // property holds the distance from the node: node (1,0,0) and point (1,0,2) give (0,0,2).
    if (Tvl_FieldCount() >= 6 && TvlNodePosition(node, at)) {
        double point[3] = {Tvl_RealField(6, 0.0), Tvl_RealField(7, 0.0), Tvl_RealField(8, 0.0)};
        // Both points are turned into the mass system before subtracting. Its origin cancels out,
        // so a system made at another mass's node serves here too.
        if (p.csys != 0) {
            Csys_PointFromGlobal(p.csys, &point[0], &point[1], &point[2]);
            Csys_PointFromGlobal(p.csys, &at[0], &at[1], &at[2]);
        }
        for (int32_t a = 0; a < 3; ++a) v[8 + a] = point[a] - at[a];
    }
    if (!s.goOn) return;
    // Masses of equal values share the property the first of them made.
    int32_t pid = 0;
    for (const auto& [made, q] : g_tvlMadeProperties)
        if (pid == 0 && std::memcmp(&q, &p, sizeof q) == 0) pid = made;
    if (pid == 0) {
        pid = Tvl_NextFreeId(DBT_PROPERTY, SET_MAIN, 1);
        if (!s.goOn) return;
        if (!Db_Write(pid, &p)) {
            Tvl_Fail();
            return;
        }
        g_tvlMadeProperties.push_back({pid, p});
    }
    ElementRecord e;
    Ent_InitRecord(DBT_ELEMENT, &e);
    e.elemType = ELEM_MASS;
    e.topology = TOPO_POINT1;
    e.property = pid;
    e.node[0] = node;
    const int32_t eid = Tvl_NextFreeId(DBT_ELEMENT, SET_MAIN, 1);
    if (!s.goOn) return;
    // The ID is noted only after the write succeeded, so the reported range ends at stored
    // elements.
    if (!Db_Write(eid, &e)) Tvl_Fail();
    else TvlNoteElementId(eid);
}

void Tvl_ReadLaminateFirstPass()
{
    TovelReadState& s = g_TvlRead;
    Tvl_SplitLine();
    const int32_t id = Tvl_IntField(1, 0);
    // A property already in the model under this number is kept, which also covers a laminate
    // named more than once in the file.
    if (Id_IsNone(id) || Db_RecordExists(DBT_PROPERTY, SET_MAIN, id)) return;
    PropertyRecord p;
    Ent_InitRecord(DBT_PROPERTY, &p);
    p.propType = ELEM_LAMINATE;
    // The deck gives only the laminate's number, so this is a placeholder with a title and no
    // layers that elements can refer to. It keeps the file's number and so stays out of the list
    // of made properties.
    Txt_CopyBounded(p.title, s.programCode == PROG_SPRINT ? "SPRINT Laminate Database" : "TOVEL Laminate Database",
                    sizeof p.title);
    if (!Db_Write(id, &p)) {
        Tvl_Fail();
        return;
    }
    ++s.properties;
}
