// Unit conversion of the model, record family by record family.
#include "entities/units/units_convert.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/display.h"
#include "core/entity_types.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "core/records/function_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/point_record.h"
#include "core/records/property_record.h"
#include "core/records/text_record.h"
#include "core/util/csys_transform.h"
#include "entities/entity_hooks.h"
#include "entities/properties/prop_store.h"
#include "entities/units/units_factors.h"

namespace {

// Multiplies the dimensional values of the model's records by the factors of a table, in place.
// Units_Convert wraps the table in a Conv and walks the record types one after another; ForEach
// reads a record, hands it to a function and writes it back when that returns true. The functions
// for each type know which slot of a value array has which dimension, and Conv builds compound
// dimensions from table entries. The code here keeps no mark that a conversion was done, so a
// second call scales the values again. Hooks do the work on solids and section outlines.
constexpr int32_t MSG_ROTATIONAL_FACTOR = 11238, MSG_LIBRARY_MATERIAL = 11183;
constexpr int32_t DBT_EDGE_FACETS = 41, DBT_THERMAL_DATA = 108, DBT_FUNCTION_POINTS = 36;
// Byte offsets into ModelHeader, which ConvertHeader reaches through raw memory. A change to the
// layout of that struct has to be matched here, as the compiler will not notice.
constexpr int32_t HDR_WORKPLANE = 4008, HDR_SNAP = 4216, HDR_LINE_LENGTH = 4360;
constexpr int32_t MATL_LIBRARY_TYPE = 6;

UnitsHooks s_hooks{};

// The conversion of one run: the table and its compound rules.
struct Conv {
    // Borrowed, not owned: the table has to outlive the Conv.
    UnitFactorTable* t;
    // Scales first and then adds the offset, which is in the new unit. With factor 1.8 and offset
    // 32, a temperature of 100 becomes 212.
    void By(int32_t k, double* x) const { *x = *x * t->Factor(k) + t->Offset(k); }
    void ByN(int32_t k, double* x, int32_t n) const
    {
        for (int32_t i = 0; i < n; ++i) By(k, x + i);
    }
    // A zero divisor leaves the value as it is instead of producing an infinity.
    static void Div(double* x, double f)
    {
        if (f != 0.0) *x /= f;
    }
    // Applies the UNIT_E factor and offset, then divides by the time factor. With factors 1000 and
    // 60 and no offset, 3 becomes 3000 and then 50.
    void Power(double* x) const
    {
        *x = *x * t->BaseFactor(UNIT_E) + t->BaseOffset(UNIT_E);
        Div(x, t->BaseFactor(UNIT_T));
    }
    void PowerPerArea(double* x) const
    {
        Power(x);
        Div(x, t->Factor(UD_AREA));
    }
    void PowerPerAreaDegree(double* x) const
    {
        PowerPerArea(x);
        Div(x, t->Factor(UD_TEMPERATURE));
    }
    void PowerPerDegree(double* x) const
    {
        Power(x);
        Div(x, t->Factor(UD_TEMPERATURE));
    }
    void MassRate(double* x) const
    {
        *x = *x * t->Factor(UD_MASS) + t->Offset(UD_MASS);
        Div(x, t->BaseFactor(UNIT_T));
    }
    // Pressure times time, as factors only; no offset is added.
    void Viscosity(double* x) const { *x *= t->Factor(UD_PRESSURE) * t->BaseFactor(UNIT_T); }
    // A difference between two temperatures must not get the offset. With factor 1.8 and offset
    // 32, a difference of 10 becomes 18, not 50.
    void TempDifference(double* x) const { *x *= t->Factor(UD_TEMPERATURE); }
    void Time(double* x) const { *x = *x * t->BaseFactor(UNIT_T) + t->BaseOffset(UNIT_T); }
    // Applies the area rule three times, which gives length to the sixth power. An area factor of
    // 4 with no offset scales the value by 64.
    void Warping(double* x) const
    {
        for (int32_t i = 0; i < 3; ++i) By(UD_AREA, x);
    }
};

// Every ID of a type in a set, read, changed by fn (true: write back), in ascending order.
template <class Rec, class Fn> void ForEach(int32_t type, int32_t set, Fn fn)
{
    // The IDs are collected before the first write, so writing records back cannot disturb the
    // walk over them.
    std::vector<int32_t> ids;
    for (int32_t id : Db_Ids(type, set)) ids.push_back(id);
    for (int32_t id : ids) {
        Rec r;
        std::memset(&r, 0, sizeof r);
        int32_t at = id;
        // A record that cannot be read is skipped, and the walk goes on with the next ID.
        if (!Db_ReadAs(type, at, &r, set)) continue;
        if (!fn(id, r)) continue;
        // Set again so that the write uses the listed ID, whatever the read did to the variable.
        at = id;
        Db_WriteAs(type, at, &r, set);
    }
}

std::vector<int32_t> Ids(int32_t type, int32_t set)
{
    std::vector<int32_t> ids;
    for (int32_t id : Db_Ids(type, set)) ids.push_back(id);
    return ids;
}

bool IsLineOriented(int32_t t)
{
    return t == ELEM_BAR || t == ELEM_BEAM || t == ELEM_CURVED_BEAM || t == ELEM_GAP || t == ELEM_CURVED_TUBE;
}

void ConvertElements(const Conv& c)
{
    ForEach<ElementRecord>(DBT_ELEMENT, SET_MAIN, [&](int32_t id, ElementRecord& e) {
        const int32_t t = e.elemType;
        // For these types the orientation is converted as three lengths; other elements keep
        // theirs unchanged.
        if (IsLineOriented(t)) c.ByN(UD_LENGTH, e.orient, 3);
        if (t == ELEM_BAR || t == ELEM_BEAM || t == ELEM_CURVED_BEAM) {
            c.ByN(UD_LENGTH, e.offsetA, 3);
            c.ByN(UD_LENGTH, e.offsetB, 3);
        }
        // Relies on the numeric order of the element type constants from ELEM_MEMBRANE to
        // ELEM_LAMINATE_PARABOLIC. For this range only the first component of the offset is a
        // length to convert, so a new type numbered inside it is treated the same way.
        if (t >= ELEM_MEMBRANE && t <= ELEM_LAMINATE_PARABOLIC) c.By(UD_LENGTH, &e.offsetA[0]);
        // The node list of a rigid element is a set of its own in the ID table, numbered by
        // nodeListA; zero means there is no list.
        if (t == ELEM_RIGID && e.releaseB[0] != 0 && e.nodeListA != 0) {
            ForEach<NodeListEntry>(DBT_ID_TABLE, e.nodeListA, [&](int32_t, NodeListEntry& n) {
                // Entries with none of the last three freedoms keep their factor and are not
                // written back.
                if (!(n.dof[3] || n.dof[4] || n.dof[5])) return false;
                // An entry that mixes both groups of freedoms has one factor for two dimensions.
                // The message names the element, but the factor is still converted by the area
                // rule.
                if (n.dof[0] || n.dof[1] || n.dof[2])
                    Msg_Print(MSGF_ERROR, MSG_ROTATIONAL_FACTOR, static_cast<long>(id));
                c.By(UD_AREA, &n.factor);
                return true;
            });
        }
        return true;
    });
}

void ConvertMaterials(const Conv& c)
{
    ForEach<MaterialRecord>(DBT_MATERIAL, SET_MAIN, [&](int32_t id, MaterialRecord& m) {
        // Materials of this type are reported and left in their old units, because returning false
        // skips the write.
        if (m.matlType == MATL_LIBRARY_TYPE) {
            char name[21];
            Msg_Print(MSGF_ERROR, MSG_LIBRARY_MATERIAL, Entities_TypeName(DBT_MATERIAL, name), static_cast<long>(id));
            return false;
        }
        double* v = m.value;
        c.ByN(UD_PRESSURE, v, 6);
        // Covers slots 9 to 35. Slots 6 to 8, between the two runs, keep their values.
        c.ByN(UD_PRESSURE, v + 9, 27);
        c.ByN(UD_THERMAL_EXPANSION, v + 36, 6);
        c.ByN(UD_CONDUCTIVITY, v + 42, 6);
        c.By(UD_SPECIFIC_HEAT, v + 48);
        c.By(UD_DENSITY, v + 49);
        c.By(UD_TEMPERATURE, v + 51);
        // These five slots count as stresses only while flag 0 is clear; otherwise they stay
        // unconverted.
        if (m.flag[0] == 0) c.ByN(UD_PRESSURE, v + 52, 5);
        // Nonlinear data: plasticity modulus and yield stresses are stresses, the creep
        // reference a temperature.
        c.By(UD_PRESSURE, v + 84);
        c.By(UD_PRESSURE, v + 85);
        c.By(UD_PRESSURE, v + 89);
        c.By(UD_TEMPERATURE, v + 91);
        c.By(UD_ENERGY_PER_MASS, v + 101);
        c.By(UD_ENERGY_PER_MASS, v + 104);
        c.By(UD_TEMPERATURE, v + 102);
        c.TempDifference(v + 103);
        c.By(UD_SPECIFIC_HEAT, v + 105);
        c.By(UD_SPECIFIC_HEAT, v + 116);
        c.Viscosity(v + 117);
        c.By(UD_LENGTH, v + 119);
        return true;
    });
}

// Converts the upper triangle of a 6 by 6 matrix stored row by row, where row r and column c sit
// at 6r + c. Rule a goes to the block of the first three rows and columns, d to the block of the
// last three, and b to the coupling block between them. Slot 9 is row 1, column 3 and so takes b.
// Slots below the diagonal are not touched.
void MatrixEntries(const Conv& c, double* v, int32_t a, int32_t b, int32_t d)
{
    for (int32_t i : {0, 1, 2, 7, 8, 14}) c.By(a, v + i);
    for (int32_t i : {3, 4, 5, 9, 10, 11, 15, 16, 17}) c.By(b, v + i);
    for (int32_t i : {21, 22, 23, 28, 29, 35}) c.By(d, v + i);
}

void ConvertRod(const Conv& c, double* v)
{
    c.By(UD_AREA, v + 0);
    c.By(UD_INERTIA, v + 4);
    c.By(UD_LENGTH, v + 5);
    c.By(UD_MASS_PER_LEN, v + 7);
    c.By(UD_FORCE, v + 8);
    c.By(UD_LENGTH, v + 19);
}

void ConvertBar(const Conv& c, double* v)
{
    c.By(UD_AREA, v + 0);
    c.ByN(UD_INERTIA, v + 1, 4);
    c.ByN(UD_AREA, v + 5, 2);
    c.By(UD_MASS_PER_LEN, v + 7);
    c.ByN(UD_LENGTH, v + 8, 8);
    c.By(UD_LENGTH, v + 19);
}

void ConvertTube(const Conv& c, double* v)
{
    c.ByN(UD_LENGTH, v, 2);
    c.By(UD_MASS_PER_LEN, v + 7);
}

// The first twelve slots are two groups of six, each with three translational stiffnesses followed
// by three rotational ones.
void ConvertLink(const Conv& c, double* v)
{
    c.ByN(UD_SPRING, v, 3);
    c.ByN(UD_SPRING_ROT, v + 3, 3);
    c.ByN(UD_SPRING, v + 6, 3);
    c.ByN(UD_SPRING_ROT, v + 9, 3);
    c.PowerPerDegree(v + 21);
    c.By(UD_AREA, v + 22);
    c.By(UD_LENGTH, v + 23);
    c.By(UD_CONDUCTIVITY, v + 24);
    c.By(UD_AREA, v + 30);
    c.PowerPerAreaDegree(v + 31);
    c.MassRate(v + 35);
    c.By(UD_SPECIFIC_HEAT, v + 36);
    c.By(UD_AREA, v + 42);
}

void ConvertBeam(const Conv& c, const PropertyRecord& p, double* v)
{
    c.By(UD_AREA, v + 0);
    c.ByN(UD_INERTIA, v + 1, 4);
    c.ByN(UD_AREA, v + 5, 2);
    c.By(UD_MASS_PER_LEN, v + 7);
    c.ByN(UD_LENGTH, v + 8, 10);
    c.Warping(v + 18);
    c.By(UD_LENGTH, v + 19);
    // Slots 36 and 37 are converted for each beam, whatever optionA says.
    c.ByN(UD_LENGTH, v + 36, 2);
    // The second block repeats the first one 20 slots higher, area at 20 for area at 0. Its run of
    // lengths stops at slot 35, because 36 and 37 were already done above and would otherwise be
    // scaled twice.
    if (p.optionA != 0) {
        c.By(UD_AREA, v + 20);
        c.ByN(UD_INERTIA, v + 21, 4);
        c.ByN(UD_AREA, v + 25, 2);
        c.By(UD_MASS_PER_LEN, v + 27);
        c.ByN(UD_LENGTH, v + 28, 8);
        c.Warping(v + 38);
        c.By(UD_LENGTH, v + 39);
    }
}

// Stiffness and damping of a spring, translational or rotational.
void ConvertSpringValues(const Conv& c, double* v, bool translational)
{
    if (translational) {
        c.By(UD_SPRING, v + 0);
        c.By(UD_DAMPING, v + 1);
    } else {
        c.By(UD_SPRING_ROT, v + 0);
        c.By(UD_DAMPING_ROT, v + 1);
    }
}

void ConvertCurvedBeam(const Conv& c, double* v)
{
    c.By(UD_AREA, v + 0);
    c.ByN(UD_INERTIA, v + 1, 4);
    c.ByN(UD_AREA, v + 5, 2);
    c.By(UD_MASS_PER_LEN, v + 7);
    c.ByN(UD_LENGTH, v + 8, 8);
    c.By(UD_LENGTH, v + 17);
    c.By(UD_LENGTH, v + 19);
}

void ConvertGap(const Conv& c, double* v)
{
    // Gap stiffnesses are force per length.
    c.By(UD_LENGTH, v + 0);
    c.ByN(UD_SPRING, v + 1, 3);
    c.By(UD_FORCE, v + 6);
    c.By(UD_LENGTH, v + 10);
}

void ConvertMembrane(const Conv& c, double* v)
{
    c.By(UD_LENGTH, v + 0);
    c.By(UD_MASS_PER_AREA, v + 7);
}

void ConvertBendingPlate(const Conv& c, double* v)
{
    c.By(UD_LENGTH, v + 0);
    c.By(UD_MASS_PER_AREA, v + 7);
    c.ByN(UD_LENGTH, v + 8, 2);
}

void ConvertPlate(const Conv& c, double* v)
{
    c.ByN(UD_LENGTH, v, 4);
    c.By(UD_MASS_PER_AREA, v + 7);
    c.ByN(UD_LENGTH, v + 8, 2);
}

void ConvertLaminate(const Conv& c, const PropertyRecord& p, double* v)
{
    c.By(UD_LENGTH, v + 0);
    c.By(UD_MASS_PER_AREA, v + 1);
    c.By(UD_PRESSURE, v + 2);
    c.By(UD_TEMPERATURE, v + 3);
    PropPly ply;
    // The thickness of ply k is in slot 8 + 2k, so ply 3 uses slot 14. Only plies that Prop_Ply
    // reports are converted; the ply it fills in is not used further.
    for (int32_t k = 0; k <= PROP_LAST_PLY; ++k)
        if (Prop_Ply(p, k, &ply)) c.By(UD_LENGTH, v + 8 + 2 * k);
}

// Offsets of a mass follow the kind of its coordinate system.
void ConvertMass(const Conv& c, const PropertyRecord& p, double* v)
{
    c.ByN(UD_MASS_INERTIA, v + 1, 6);
    c.By(UD_MASS, v + 7);
    c.By(UD_MASS, v + 11);
    c.By(UD_MASS, v + 12);
    // Kind 0 has three lengths. Kind 1 has an angle in the middle slot, and kind 2 has angles in
    // the last two; angles must not be scaled by the length factor.
    const int32_t kind = Csys_Type(p.csys);
    if (kind == 0) c.ByN(UD_LENGTH, v + 8, 3);
    else if (kind == 1) {
        c.By(UD_LENGTH, v + 8);
        c.By(UD_LENGTH, v + 10);
    } else if (kind == 2) c.By(UD_LENGTH, v + 8);
}

void ConvertCurvedTube(const Conv& c, double* v)
{
    c.ByN(UD_LENGTH, v, 2);
    c.By(UD_MASS_PER_LEN, v + 7);
    c.By(UD_LENGTH, v + 17);
}

// Section dimensions of bars and beams, and the outline the section is drawn from.
void ConvertSectionShape(const Conv& c, int32_t type, const PropertyRecord& p, double* v)
{
    if ((type == ELEM_BAR || type == ELEM_BEAM || type == ELEM_CURVED_BEAM) && p.optionB != 0) {
        c.ByN(UD_LENGTH, v + 40, 6);
        // The outline's ID is stored as a double, so it is rounded before use. The range test also
        // turns away zero, negative values and NaN, which keeps the cast to an integer valid. The
        // hook receives the length factor without the offset.
        const double outline = std::nearbyint(v[54]);
        if (outline >= 1.0 && outline <= ID_MAX && s_hooks.scaleSectionOutline != nullptr)
            s_hooks.scaleSectionOutline(static_cast<int32_t>(outline), c.t->Factor(UD_LENGTH));
    }
}

void ConvertProperty(const Conv& c, PropertyRecord& p)
{
    double* v = p.value;
    // Only the low byte of propType holds the element type.
    const int32_t type = p.propType & 0xFF;
    switch (type) {
    case ELEM_ROD: ConvertRod(c, v); break;
    case ELEM_BAR: ConvertBar(c, v); break;
    case ELEM_TUBE: ConvertTube(c, v); break;
    case ELEM_LINK: ConvertLink(c, v); break;
    case ELEM_BEAM: ConvertBeam(c, p, v); break;
    case ELEM_SPRING: ConvertSpringValues(c, v, p.optionB != 0); break;
    // An optionC below 4 counts as translational; a value of 5, for example, converts slot 0 by
    // the rotational stiffness rule.
    case ELEM_DOF_SPRING: ConvertSpringValues(c, v, p.optionC < 4); break;
    case ELEM_CURVED_BEAM: ConvertCurvedBeam(c, v); break;
    case ELEM_GAP: ConvertGap(c, v); break;
    case ELEM_SHEAR:
    case ELEM_SHEAR_PARABOLIC:
    case ELEM_MEMBRANE:
    case ELEM_MEMBRANE_PARABOLIC: ConvertMembrane(c, v); break;
    case ELEM_BENDING_PLATE:
    case ELEM_BENDING_PLATE_PARABOLIC:
    case ELEM_PLANE_STRAIN:
    case ELEM_PLANE_STRAIN_PARABOLIC: ConvertBendingPlate(c, v); break;
    case ELEM_PLATE:
    case ELEM_PLATE_PARABOLIC: ConvertPlate(c, v); break;
    case ELEM_LAMINATE:
    case ELEM_LAMINATE_PARABOLIC: ConvertLaminate(c, p, v); break;
    case ELEM_MASS: ConvertMass(c, p, v); break;
    case ELEM_MASS_MATRIX: MatrixEntries(c, v, UD_MASS, UD_MASS_LEN, UD_MASS_INERTIA); break;
    case ELEM_STIFFNESS_MATRIX: MatrixEntries(c, v, UD_SPRING, UD_FORCE, UD_MOMENT); break;
    case ELEM_CURVED_TUBE: ConvertCurvedTube(c, v); break;
    case ELEM_CONTACT_PAIR:
        // Slot 101 is a coefficient per area and degree only when slot 100 holds exactly 1 or 3.
        if (v[100] == 1.0 || v[100] == 3.0) c.PowerPerAreaDegree(v + 101);
        break;
    default: break;
    }
    // Runs after the switch for each property type, but acts only on bars, beams and curved beams
    // with optionB set.
    ConvertSectionShape(c, type, p, v);
}

// Values 2 and 3 of a load with a thermostat are temperatures.
void Thermostat(const Conv& c, LoadRecord& l)
{
    if (l.option[2] != 0) c.ByN(UD_TEMPERATURE, l.value + 1, 2);
}

// Table of loads on geometry; false when the kind converts nothing.
bool ConvertGeometryKind(const Conv& c, LoadRecord& l, int32_t dirMethod)
{
    double* v = l.value;
    // With dirMethod 0 the load has three components; any other method keeps one magnitude in slot
    // 0, and the slots after it must not be scaled.
    auto vec = [&](int32_t k) { c.ByN(k, v, dirMethod == 0 ? 3 : 1); };
    switch (l.kind) {
    case 81:
    case 121:
    case 123:
    case 161:
    case 163:
    case 125: vec(UD_FORCE); break;
    case 82:
    case 124:
    case 126:
    case 164:
    case 166: vec(UD_MOMENT); break;
    case 83:
    case 127:
    case 167: vec(UD_LENGTH); break;
    case 85:
    case 129:
    case 169: vec(UD_VELOCITY); break;
    case 86:
    case 130:
    case 170: vec(UD_VELOCITY_ROT); break;
    case 87:
    case 131:
    case 171: vec(UD_ACCELERATION); break;
    case 88:
    case 132:
    case 172: vec(UD_ACCEL_ROT); break;
    case 122:
    case 165: vec(UD_SPRING); break;
    case 162: vec(UD_PRESSURE); break;
    case 89:
    case 133:
    case 139:
    case 173:
    case 179: c.By(UD_TEMPERATURE, v + 2); break;
    case 90:
    case 134:
    case 136:
    case 174:
    case 176:
    case 91:
    case 137:
    case 177:
        c.Power(v);
        Thermostat(c, l);
        break;
    case 135:
        c.Power(v);
        Thermostat(c, l);
        // Here the power is spread over a length, so the length factor is divided out. A power of
        // 50 with length factor 2 and a power rule of 1 becomes 25.
        Conv::Div(v, c.t->Factor(UD_LENGTH));
        break;
    case 175:
        c.Power(v);
        Thermostat(c, l);
        Conv::Div(v, c.t->Factor(UD_AREA));
        break;
    case 178:
        // Per-corner pressures on surfaces are all pressures, as on elements.
        c.ByN(UD_PRESSURE, v, l.option[0] != 0 ? 4 : 1);
        break;
    case 92:
    case 93:
    case 144:
    case 145:
    case 184:
    case 185:
    case 138: c.By(UD_PRESSURE, v); break;
    case 140:
    case 180:
        c.PowerPerArea(v);
        // Slot 2 is a temperature in both branches. The else keeps it from being converted twice
        // when both options are set.
        if (l.option[2] != 0) c.ByN(UD_TEMPERATURE, v + 1, 2);
        else if (l.option[0] != 0) c.By(UD_TEMPERATURE, v + 2);
        break;
    case 141:
    case 181: c.PowerPerAreaDegree(v); break;
    case 142:
    case 182:
        // The temperature in slot 2 is converted only while option 0 is clear.
        if (l.option[0] == 0) c.By(UD_TEMPERATURE, v + 2);
        break;
    case 143:
    case 183:
        c.By(UD_HEAT_GEN, v);
        Thermostat(c, l);
        break;
    default: return false;
    }
    return true;
}

bool ConvertLoadKind(const Conv& c, LoadRecord& l)
{
    double* v = l.value;
    switch (l.kind) {
    case 1: c.ByN(UD_FORCE, v, 3); break;
    case 2: c.ByN(UD_MOMENT, v, 3); break;
    case 3: c.ByN(UD_LENGTH, v, 3); break;
    case 5: c.ByN(UD_VELOCITY, v, 3); break;
    case 6: c.ByN(UD_VELOCITY_ROT, v, 3); break;
    case 7: c.ByN(UD_ACCELERATION, v, 3); break;
    case 8: c.ByN(UD_ACCEL_ROT, v, 3); break;
    case 10:
    case 11:
        c.Power(v);
        Thermostat(c, l);
        break;
    case 13:
    case 14: c.By(UD_PRESSURE, v); break;
    case 41: c.ByN(UD_SPRING, v, 2); break;  // force per length at both ends
    case 42: c.ByN(UD_PRESSURE, v, l.option[0] != 0 ? 4 : 1); break;
    case 44:
    case 46:
    case 47: {
        const int32_t saved = l.kind;
        // The kind is swapped for its geometry counterpart so that one table serves both sorts of
        // load: 44 becomes 140, 46 becomes 142 and 47 becomes 143. None of these depends on
        // dirMethod. The real kind has to be put back, since the record is then written to the
        // database.
        l.kind = saved == 44 ? 140 : saved == 46 ? 142 : 143;
        ConvertGeometryKind(c, l, 1);
        l.kind = saved;
        break;
    }
    case 45:
        // Option 0 decides what slot 0 means: a mass rate with a length in slot 1, or a
        // coefficient per area and degree.
        if (l.option[0] != 0) {
            c.MassRate(v);
            c.By(UD_LENGTH, v + 1);
        } else c.PowerPerAreaDegree(v);
        break;
    default: return false;
    }
    return true;
}

void ConvertLoads(const Conv& c)
{
    ForEach<LoadSetRecord>(DBT_LOAD_SET, SET_MAIN, [&](int32_t, LoadSetRecord& s) {
        c.By(UD_TEMPERATURE, &s.defaultTemperature);
        c.ByN(UD_ACCELERATION, s.accel, 3);
        c.ByN(UD_ACCEL_ROT, s.rotAccel, 3);
        c.ByN(UD_LENGTH, s.rotCenter, 3);
        c.ByN(UD_VELOCITY_ROT, s.rotVelocity, 3);
        return true;
    });
    // The ID of a load set is also the set number under which its loads and temperatures are
    // stored.
    const std::vector<int32_t> sets = Ids(DBT_LOAD_SET, SET_MAIN);
    for (int32_t set : sets) {
        ForEach<GeometryLoadRecord>(DBT_GEOM_LOAD, set, [&](int32_t, GeometryLoadRecord& g) {
            return ConvertGeometryKind(c, g.load, g.dirMethod);
        });
        ForEach<LoadRecord>(DBT_LOAD, set, [&](int32_t, LoadRecord& l) { return ConvertLoadKind(c, l); });
    }
    for (int32_t type : {DBT_NODAL_TEMP, DBT_ELEM_TEMP})
        for (int32_t set : sets)
            ForEach<TemperatureRecord>(type, set, [&](int32_t, TemperatureRecord& r) {
                c.By(UD_TEMPERATURE, &r.temperature);
                return true;
            });
}

void ConvertFunctions(const Conv& c)
{
    ForEach<FunctionRecord>(DBT_FUNCTION, SET_MAIN, [&](int32_t id, FunctionRecord& f) {
        const int32_t type = f.funcType;
        // The points of a function are stored in the set numbered by the function's ID. The
        // function type tells which axis has a dimension; for types not listed the points are not
        // written back.
        ForEach<FunctionPointRecord>(DBT_FUNCTION_POINTS, id, [&](int32_t, FunctionPointRecord& p) {
            switch (type) {
            case 1: c.Time(&p.x); break;
            case 2:
            case 5: c.By(UD_TEMPERATURE, &p.x); break;
            case 3:
            case 6:
            case 7:
            case 8:
            case 9:
            case 10: c.By(UD_VELOCITY_ROT, &p.x); break;
            case 4: c.By(UD_PRESSURE, &p.x); break;
            case 11: c.By(UD_LENGTH, &p.x); break;
            case 13:
            case 14: c.By(UD_PRESSURE, &p.y); break;
            default: return false;
            }
            return true;
        });
        // The function record itself is unchanged, so it is not written.
        return false;
    });
}

// Records of the thermal solver's data: fields by byte offset.
void ConvertThermalData(const Conv& c)
{
    const int32_t size = Db_RecordSize(DBT_THERMAL_DATA);
    // The last field read below is the ninth double of record 3, at 216 + 8 * 8 = 280, and it ends
    // at byte 288. Shorter records would be overrun.
    if (size < 288) return;
    for (int32_t set = Db_NextSet(0, DBT_THERMAL_DATA, DB_SEEK_AT_OR_AFTER, ID_MIN); !Id_IsNone(set);
         set = Db_NextSet(0, DBT_THERMAL_DATA, DB_SEEK_NEXT, set)) {
        for (int32_t id : {2, 3}) {
            std::vector<uint8_t> r(static_cast<size_t>(size));
            int32_t at = id;
            if (!Db_ReadBytes(DBT_THERMAL_DATA, at, r.data(), size, set)) continue;
            // Copies the double out and back with memcpy, because a field in a byte buffer cannot
            // be accessed as a double directly. Bytes outside the converted fields are written
            // back as they were read.
            auto field = [&](int32_t off, auto convert) {
                double x;
                std::memcpy(&x, r.data() + off, sizeof x);
                convert(&x);
                std::memcpy(r.data() + off, &x, sizeof x);
            };
            auto by = [&](int32_t k) { return [&c, k](double* x) { c.By(k, x); }; };
            if (id == 2) {
                field(216, by(UD_LENGTH));
                field(224, by(UD_MASS));
                field(232, by(UD_TEMPERATURE));
                field(248, [&c](double* x) { c.Time(x); });
            } else {
                const int32_t kinds[] = {UD_SPECIFIC_HEAT,   UD_CONDUCTIVITY, UD_THERMAL_EXPANSION,
                                         UD_ENERGY_PER_MASS, UD_PRESSURE,     UD_VELOCITY,
                                         UD_ACCELERATION,    UD_AREA,         UD_DENSITY};
                // The order of the kinds array is the order of the fields in the record, eight
                // bytes apart; UD_PRESSURE, at index 4, belongs to offset 248.
                for (int32_t i = 0; i < 9; ++i) field(216 + 8 * i, by(kinds[i]));
            }
            at = id;
            Db_WriteBytes(DBT_THERMAL_DATA, at, r.data(), size, set);
        }
    }
}

void ConvertHeader(const Conv& c)
{
    ModelHeader* h = Db_Header();
    // The stored extents no longer fit once coordinates are scaled, so they are marked stale
    // rather than converted.
    h->extentsStale = 1;
    c.ByN(UD_LENGTH, h->lastPosition, 3);
    uint8_t* raw = reinterpret_cast<uint8_t*>(h);
    // Changes the header in place through its raw bytes, for n consecutive doubles.
    auto lengths = [&](int32_t off, int32_t n) {
        for (int32_t i = 0; i < n; ++i) {
            double x;
            std::memcpy(&x, raw + off + 8 * i, sizeof x);
            c.By(UD_LENGTH, &x);
            std::memcpy(raw + off + 8 * i, &x, sizeof x);
        }
    };
    lengths(HDR_WORKPLANE, 3);
    lengths(HDR_SNAP, 2);
    lengths(HDR_LINE_LENGTH, 1);
}

}  // namespace

// Copies the hooks, so the caller's struct may go away afterwards; null clears them.
void Units_SetHooks(const UnitsHooks* hooks) { s_hooks = hooks ? *hooks : UnitsHooks{}; }

// Clears the hooks. It is a separate overload from the Units_Reset that takes a factor table.
void Units_Reset() { s_hooks = UnitsHooks{}; }

void Units_Convert(UnitFactorTable* table)
{
    const Conv c{table};
    ForEach<PointRecord>(DBT_POINT, SET_MAIN, [&](int32_t, PointRecord& p) {
        c.By(UD_LENGTH, &p.x);
        c.By(UD_LENGTH, &p.y);
        c.By(UD_LENGTH, &p.z);
        return true;
    });
    // Solids get the length factor alone, without the offset. Both hooks are optional, and the
    // faces are faceted again after the scaling so that the facets follow the new size.
    if (s_hooks.scaleSolids != nullptr) s_hooks.scaleSolids(table->Factor(UD_LENGTH));
    if (s_hooks.refacetSolidFaces != nullptr) s_hooks.refacetSolidFaces();
    // Stored edge facets are dropped in all sets instead of being scaled.
    Db_DeleteAllSets(DBT_EDGE_FACETS);
    ForEach<NodeRecord>(DBT_NODE, SET_MAIN, [&](int32_t, NodeRecord& n) {
        c.By(UD_LENGTH, &n.x);
        c.By(UD_LENGTH, &n.y);
        c.By(UD_LENGTH, &n.z);
        return true;
    });
    ConvertElements(c);
    ForEach<CsysRecord>(DBT_CSYS, SET_MAIN, [&](int32_t id, CsysRecord& s) {
        // Coordinate systems below CSYS_FIRST_USER keep their origin.
        if (id < CSYS_FIRST_USER) return false;
        c.ByN(UD_LENGTH, s.origin, 3);
        return true;
    });
    ConvertMaterials(c);
    ForEach<PropertyRecord>(DBT_PROPERTY, SET_MAIN, [&](int32_t, PropertyRecord& p) {
        ConvertProperty(c, p);
        return true;
    });
    ConvertLoads(c);
    ForEach<TextRecord>(DBT_TEXT, SET_MAIN, [&](int32_t, TextRecord& t) {
        // Only text placed in the model has a position in model lengths; its pointer end is
        // converted only when the pointer is drawn.
        if (t.modelText == 0) return false;
        c.ByN(UD_LENGTH, t.origin, 3);
        if (t.drawPointer != 0) c.ByN(UD_LENGTH, t.pointer, 3);
        return true;
    });
    ConvertFunctions(c);
    // Cached display data was built from the old coordinates, so it is invalidated for each view
    // after the geometry has been converted.
    for (int32_t view : Ids(DBT_VIEW, SET_MAIN)) Display_InvalidateCaches(view, true, true, true, true, true, false);
    ConvertThermalData(c);
    ConvertHeader(c);
}
