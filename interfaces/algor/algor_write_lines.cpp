// The line-element groups of the ALGOR model file: trusses (type 1), beams (2), pipes (12), gaps
// (14) and stiffness matrices (10), with their material, section and factor records. Materials and
// properties are numbered 1, 2, ... within a group in ascending ID.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/records/load_record.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/util/txt_format.h"
#include "entities/materials/matl_constants.h"
#include "interfaces/algor/algor_messages.h"
#include "interfaces/algor/algor_write_internal.h"
#include "interfaces/algor/algor_writer.h"
#include "interfaces/deck/deck_text.h"
#include "interfaces/interfaces_messages.h"

namespace {

// Slots of a property's value array, whose meaning depends on the element type: slots 0 and 1 hold
// area and I1 for a truss or beam but the two diameters for a pipe, so each constant may only be
// used on a property of its own kind.
constexpr int32_t ALGOR_PROP_V_AREA = 0, ALGOR_PROP_V_I1 = 1, ALGOR_PROP_V_I2 = 2, ALGOR_PROP_V_I12 = 3,
                  ALGOR_PROP_V_J = 4, ALGOR_PROP_V_SHEAR_Y = 5, ALGOR_PROP_V_SHEAR_Z = 6, ALGOR_PROP_V_NSM = 7,
                  ALGOR_PROP_V_Y1 = 8, ALGOR_PROP_V_Z1 = 9, ALGOR_PROP_V_NA_A = 16, ALGOR_PROP_V_NA_B = 36,
                  ALGOR_PROP_V_OD = 0, ALGOR_PROP_V_ID = 1, ALGOR_PROP_V_BEND = 17;
constexpr double ALGOR_PI = 3.141592653589793;

// E and nu of a material with its E, G, nu triple completed.
void AlgorElastic(const MaterialRecord& m, double* e, double* nu, double* g)
{
    // The record is const, so the triples are completed in local copies. Only the first entry of
    // each is handed back, which describes the whole material only when it is isotropic; the group
    // writers therefore report other material types themselves.
    double ev[3] = {m.value[MATL_V_E1], m.value[MATL_V_E2], m.value[MATL_V_E3]};
    double gv[3] = {m.value[MATL_V_G12], m.value[MATL_V_G23], m.value[MATL_V_G13]};
    double nv[3] = {m.value[MATL_V_NU12], m.value[MATL_V_NU23], m.value[MATL_V_NU13]};
    Matl_CompleteElastic(ev, gv, nv);
    *e = ev[0];
    *nu = nv[0];
    // g is optional: callers that need only E and nu pass null.
    if (g != nullptr) *g = gv[0];
}

// Only reports: the property record is still written, just without its NSM value.
void AlgorNsmCheck(const AlgorMember& w, int32_t propertyId, int32_t slot)
{
    if (w.p.value[slot] != 0.0)
        Msg_Print(MSGF_ERROR, MSG_NSM_SKIPPED, Shell_EntityTypeName(DBT_PROPERTY), static_cast<long>(propertyId));
}

// One row of factors over four columns. The case multipliers written at the end of the file use
// the same columns: acceleration along x, y and z in the first three, and one shared switch for
// temperature, pressure and boundary loads in the fourth.
void AlgorFactorRecord(double a, double b, double c, double d)
{
    OutFile_Printf("%10s%10s%10s%10s\n", Algor_Real(a), Algor_Real(b), Algor_Real(c), Algor_Real(d));
}

// Gives 0 when either node cannot be read, so a caller cannot tell a missing node from two
// coincident ones.
double AlgorDistance(int32_t from, int32_t to)
{
    NodeRecord a, b;
    if (!Db_Read(from, &a) || !Db_Read(to, &b)) return 0.0;
    return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
}

// The stiffness a gap is written with: compression unless only tension is given, the smaller of
// two dropped (tension on a tie); compression tells which was kept.
double AlgorGapStiffness(const PropertyRecord& p, bool* compression)
{
    // Slot 1 is the compression stiffness and slot 2 the tension stiffness. Sizes are compared
    // without sign but the value keeps its sign: 1000 and -2000 give -2000 with compression false.
    // When both are zero the result is 0 and counts as tension.
    const double kc = p.value[1], kt = p.value[2];
    if (kc != 0.0 && kt != 0.0) {
        *compression = std::fabs(kc) >= std::fabs(kt);
        return *compression ? kc : kt;
    }
    *compression = kc != 0.0;
    return kc != 0.0 ? kc : kt;
}

}  // namespace

// Writes the header, one record per property, four factor rows and then the elements. A truss
// property record also carries the material values, so materials get no records or numbers of
// their own here.
void Algor_WriteTrussGroup(const std::vector<AlgorMember>& g)
{
    const AlgorWriteOptions* o = AlgorActiveOptions;
    // Built once and used for the header count, the property records and the element records,
    // which keeps the three in step. A member whose property is not in the map is written with
    // number 0.
    const AlgorGroupMaps maps(g);
    Algor_GroupCountMessage(static_cast<long>(g.size()), 1);
    OutFile_Printf("%5i%5ld%5ld\n", 1, static_cast<long>(g.size()), static_cast<long>(maps.properties.size()));
    // The map runs in ascending ID, the order in which the numbers were given, so the records come
    // out as 1, 2, ... without sorting.
    for (auto& [pid, number] : maps.properties) {
        // The material comes from the member that stands for this property in the map, not from
        // each element that uses it.
        const AlgorMember& w = *maps.propertyOf.at(pid);
        if (w.m.matlType != MATL_ISOTROPIC)
            Msg_Print(MSGF_ERROR, ALGOR_MSG_NONISO_GLOBAL, static_cast<long>(w.p.material));
        double e = 0, nu = 0;
        AlgorElastic(w.m, &e, &nu, nullptr);
        const double rho = w.m.value[ALGOR_MATL_V_DENSITY];
        // Density goes out twice: scaled by the mass constant for inertia and by the weight
        // constant for gravity loads.
        OutFile_Printf("%5ld%10s%10s%10s%10s%10s\n", static_cast<long>(number), Algor_Real(e),
                       Algor_Real(w.m.value[MATL_V_A11]), Algor_Real(rho * o->massConstant),
                       Algor_Real(w.p.value[ALGOR_PROP_V_AREA]), Algor_Real(rho * o->weightConstant));
        AlgorNsmCheck(w, pid, ALGOR_PROP_V_NSM);
    }
    // Rows one to three pass each gravity direction to its own column unchanged; the fourth row
    // lets temperature act through the last column, and only when it is active.
    AlgorFactorRecord(1, 0, 0, 0);
    AlgorFactorRecord(0, 1, 0, 0);
    AlgorFactorRecord(0, 0, 1, 0);
    AlgorFactorRecord(0, 0, 0, o->temperatureActive ? 1 : 0);
    long n = 0;
    for (const AlgorMember& m : g)
        OutFile_Printf("%5ld,%5ld,%5ld,%5ld,%10s,%5i\n", ++n, static_cast<long>(m.e.node[0]),
                       static_cast<long>(m.e.node[1]), static_cast<long>(maps.PropertyNumber(m)),
                       Algor_Real(m.m.value[ALGOR_MATL_V_REF_TEMP]), 0);
}

// Unlike trusses, beams have separate material and property records, and each element names both
// numbers. The order is header, materials, properties, factors, element temperatures, elements.
void Algor_WriteBeamGroup(const std::vector<AlgorMember>& g)
{
    // Not const, because the element loop advances beamNodesUsed, which has to carry on from one
    // beam group to the next.
    AlgorWriteOptions* o = AlgorActiveOptions;
    const AlgorGroupMaps maps(g);
    Algor_GroupCountMessage(static_cast<long>(g.size()), 2);
    // The last count announces one temperature entry per member, so it must follow the same switch
    // as the loop that writes those entries.
    OutFile_Printf("%5i%5ld%5ld%5ld%5ld%5ld\n", 2, static_cast<long>(g.size()),
                   static_cast<long>(maps.properties.size()), 0L, static_cast<long>(maps.materials.size()),
                   o->temperatureOn ? static_cast<long>(g.size()) : 0L);
    bool haveFirst = false;
    double firstTref = 0;
    for (auto& [mid, number] : maps.materials) {
        const AlgorMember& w = *maps.materialOf.at(mid);
        if (w.m.matlType != MATL_ISOTROPIC) Msg_Print(MSGF_ERROR, ALGOR_MSG_NONISO_GLOBAL, static_cast<long>(mid));
        double e = 0, nu = 0;
        AlgorElastic(w.m, &e, &nu, nullptr);
        double tref = 0;
        if (o->temperatureOn) {
            tref = w.m.value[ALGOR_MATL_V_REF_TEMP];
            // The first material in ID order sets the reference temperature the others are
            // compared with. Each one that differs is reported but still written with its own
            // value: 20, 20, 70 gives one message.
            if (!haveFirst) {
                haveFirst = true;
                firstTref = tref;
            } else if (tref != firstTref) {
                Msg_Print(MSGF_ERROR, ALGOR_MSG_MULTIPLE_TREF);
            }
        }
        const double rho = w.m.value[ALGOR_MATL_V_DENSITY];
        // Six expansion values start here, the upper triangle of a symmetric 3 by 3 matrix row by
        // row. Entries 0, 3 and 5 are its diagonal; the other three are not written.
        const double* a = &w.m.value[MATL_V_A11];
        OutFile_Printf("%5ld%10s%10s%10s%10s%8s%8s%8s%8s\n", static_cast<long>(number), Algor_Real(e), Algor_Real(nu),
                       Algor_Real(rho * o->massConstant), Algor_Real(rho * o->weightConstant), Algor_RealWD(a[0], 8, 5),
                       Algor_RealWD(a[3], 8, 5), Algor_RealWD(a[5], 8, 5), Algor_RealWD(tref, 8, 5));
    }
    for (auto& [pid, number] : maps.properties) {
        const double* v = maps.propertyOf.at(pid)->p.value;
        const char* name = Shell_EntityTypeName(DBT_PROPERTY);
        // The checks down to the neutral axis only report what the record cannot carry; the
        // property is written all the same, so its number stays valid for the elements.
        if (v[ALGOR_PROP_V_I12] != 0.0) Msg_Print(MSGF_ERROR, ALGOR_MSG_SKIP_I12, name, static_cast<long>(pid));
        if (v[ALGOR_PROP_V_NSM] != 0.0) Msg_Print(MSGF_ERROR, MSG_NSM_SKIPPED, name, static_cast<long>(pid));
        if (v[ALGOR_PROP_V_NA_A] != 0.0 || v[ALGOR_PROP_V_NA_A + 1] != 0.0 || v[ALGOR_PROP_V_NA_B] != 0.0 ||
            v[ALGOR_PROP_V_NA_B + 1] != 0.0)
            Msg_Print(MSGF_ERROR, ALGOR_MSG_NEUTRAL_AXIS, name, static_cast<long>(pid));
        const double y1 = v[ALGOR_PROP_V_Y1], z1 = v[ALGOR_PROP_V_Z1];
        // Section moduli, inertia over the distance to the first stress point: I1 = 8 with y1 = 2
        // gives 4. A zero distance would divide by zero, so the modulus is then written as 0. Axis
        // 2 goes before axis 1 in the record, for inertias and moduli alike.
        const double s2 = z1 != 0.0 ? v[ALGOR_PROP_V_I2] / z1 : 0.0;
        const double s1 = y1 != 0.0 ? v[ALGOR_PROP_V_I1] / y1 : 0.0;
        OutFile_Printf("%5ld%10s%10s%10s%10s%10s%10s%5s%5s\n", static_cast<long>(number),
                       Algor_Real(v[ALGOR_PROP_V_AREA]), Algor_Real(v[ALGOR_PROP_V_SHEAR_Y]),
                       Algor_Real(v[ALGOR_PROP_V_SHEAR_Z]), Algor_Real(v[ALGOR_PROP_V_J]),
                       Algor_Real(v[ALGOR_PROP_V_I2]), Algor_Real(v[ALGOR_PROP_V_I1]), Algor_RealWD(s2, 5, 3),
                       Algor_RealWD(s1, 5, 3));
    }
    AlgorFactorRecord(1, 0, 0, 0);
    AlgorFactorRecord(0, 1, 0, 0);
    AlgorFactorRecord(0, 0, 1, 0);
    if (o->temperatureOn) {
        long k = 0;
        // Every member gets an entry, also one without a temperature, because entries are found by
        // their position in the group. Leaving one out would shift the numbers of all that follow.
        for (const AlgorMember& m : g) {
            TemperatureRecord t;
            ++k;
            // A record that exists but holds a non-finite temperature counts as none and gets the
            // short TN entry, which has no second line.
            if (Db_ReadAs(DBT_ELEM_TEMP, m.id, &t, o->temperatureSet) && std::isfinite(t.temperature)) {
                OutFile_Printf("%5ld   %2s%10s%10s%10s%10s\n", k, "TL", Algor_Real(t.temperature),
                               Algor_Real(t.temperature), Algor_Real(0), Algor_Real(0));
                OutFile_Printf("          %10s%10s%10s%10s\n", Algor_Real(0), Algor_Real(0), Algor_Real(0),
                               Algor_Real(0));
            } else {
                OutFile_Printf("%5ld   %2s\n", k, "TN");
            }
        }
    }
    long n = 0;
    for (const AlgorMember& m : g) {
        ++n;
        long k = m.e.orientNode;
        // A beam without an orientation node takes the next extra node after the highest one: with
        // highest node 500 and two already used, it gets 503. Algor_BeamOrientationNodes wrote
        // those nodes under the same numbers, so both must pass over the same elements in the same
        // order.
        if (k == 0) k = static_cast<long>(o->highestNode) + ++o->beamNodesUsed;
        // The number must fit five columns, at most 99999; otherwise the group ends here and its
        // remaining elements are not written.
        if (!Algor_FitsField(k, 5, DBT_ELEMENT, m.id, "orientation node")) return;
        // A taper is only reported; the element still refers to the single section record of its
        // property.
        if (m.e.elemType == ELEM_BEAM && m.hasProperty && m.p.optionA != 0)
            Msg_Print(MSGF_ERROR, ALGOR_MSG_TAPERED, static_cast<long>(m.e.property));
        const uint8_t* ra = m.e.releaseA;
        const uint8_t* rb = m.e.releaseB;
        bool offset = false;
        // One non-zero component at either end is enough. This flag sets the last field of the
        // element record and also decides whether the offset line follows, so the two cannot
        // disagree.
        for (int32_t c = 0; c < 3; ++c) offset = offset || m.e.offsetA[c] != 0.0 || m.e.offsetB[c] != 0.0;
        // Each release takes a single column, so any non-zero byte is reduced to 1. The field
        // before the releases points to the member's own temperature entry as a negative number:
        // the third element writes -3, since both loops number the group in the same order.
        OutFile_Printf("%5ld,%5ld,%5ld,%5ld,%5ld,%5ld,%5ld,%5ld,%5ld,%5ld,%i%i%i%i%i%i,%i%i%i%i%i%i,%8i,%5i\n", n,
                       static_cast<long>(m.e.node[0]), static_cast<long>(m.e.node[1]), k,
                       static_cast<long>(maps.MaterialNumber(m)), static_cast<long>(maps.PropertyNumber(m)), 0L, 0L, 0L,
                       o->temperatureActive ? -n : 0L, ra[0] != 0, ra[1] != 0, ra[2] != 0, ra[3] != 0, ra[4] != 0,
                       ra[5] != 0, rb[0] != 0, rb[1] != 0, rb[2] != 0, rb[3] != 0, rb[4] != 0, rb[5] != 0, 0,
                       offset ? 1 : 0);
        if (offset)
            OutFile_Printf("%10s,%10s,%10s,%10s,%10s,%10s\n", Algor_Real(m.e.offsetA[0]), Algor_Real(m.e.offsetA[1]),
                           Algor_Real(m.e.offsetA[2]), Algor_Real(m.e.offsetB[0]), Algor_Real(m.e.offsetB[1]),
                           Algor_Real(m.e.offsetB[2]));
    }
}

// Writes materials, then sections, then five factor rows, then the elements. A straight tube takes
// one line and a curved one two.
void Algor_WritePipeGroup(const std::vector<AlgorMember>& g)
{
    const AlgorWriteOptions* o = AlgorActiveOptions;
    const AlgorGroupMaps maps(g);
    Algor_GroupCountMessage(static_cast<long>(g.size()), 12);
    OutFile_Printf("%5i%5ld%5ld%5ld%5ld\n", 12, static_cast<long>(g.size()), static_cast<long>(maps.materials.size()),
                   1L, static_cast<long>(maps.properties.size()));
    for (auto& [mid, number] : maps.materials) {
        const AlgorMember& w = *maps.materialOf.at(mid);
        if (w.m.matlType != MATL_ISOTROPIC)
            Msg_Print(MSGF_ERROR, ALGOR_MSG_NONISOTROPIC, Shell_EntityTypeName(DBT_MATERIAL), static_cast<long>(mid));
        double e = 0, nu = 0;
        AlgorElastic(w.m, &e, &nu, nullptr);
        // Room for 26 characters and the terminator. The title is cut first and cleaned
        // afterwards, since it is printed as it stands at the end of a fixed-column record.
        char title[27];
        Txt_CopyBounded(title, w.m.title, sizeof title);
        Deck_CleanText(title);
        OutFile_Printf("%5ld%5i%s\n", static_cast<long>(number), 1, title);
        OutFile_Printf("%10s%10s%10s%10s\n", Algor_Real(w.m.value[ALGOR_MATL_V_REF_TEMP]), Algor_Real(e),
                       Algor_Real(nu), Algor_Real(w.m.value[MATL_V_A11]));
    }
    for (auto& [pid, number] : maps.properties) {
        const AlgorMember& w = *maps.propertyOf.at(pid);
        // The weight and mass below need a density, so a property whose member has no material
        // cannot be given a section record.
        if (!w.hasMaterial) continue;
        const double od = w.p.value[ALGOR_PROP_V_OD], id = w.p.value[ALGOR_PROP_V_ID];
        // Area of the ring between the diameters: 2 and 1 give (4 - 1) * pi / 4, about 2.356, and
        // the record's wall thickness is (2 - 1) / 2 = 0.5.
        const double area = (od * od - id * id) * ALGOR_PI / 4.0;
        const double rho = w.m.value[ALGOR_MATL_V_DENSITY], nsm = w.p.value[ALGOR_PROP_V_NSM];
        char title[19];
        Txt_CopyBounded(title, w.p.title, sizeof title);
        Deck_CleanText(title);
        // Weight and mass are per unit length: density times area plus the NSM value, which is
        // already per length and so is not multiplied by the area.
        OutFile_Printf("%5ld%10s%10s%10s%10s%10s%s\n", static_cast<long>(number), Algor_Real(od),
                       Algor_Real((od - id) / 2), Algor_Real(0.0),
                       Algor_Real(rho * o->weightConstant * area + nsm * o->weightConstant),
                       Algor_Real(rho * o->massConstant * area + nsm * o->massConstant), title);
    }
    AlgorFactorRecord(1, 0, 0, 0);
    AlgorFactorRecord(0, 1, 0, 0);
    AlgorFactorRecord(0, 0, 1, 0);
    // Temperature and pressure each have a row of their own but share the fourth column, so a load
    // case switches both with a single multiplier.
    AlgorFactorRecord(0, 0, 0, o->temperatureActive ? 1 : 0);
    AlgorFactorRecord(0, 0, 0, o->pressureOn ? 1 : 0);
    long n = 0;
    for (const AlgorMember& m : g) {
        const bool bend = m.e.elemType == ELEM_CURVED_TUBE;
        // Checked before n is advanced, against four columns instead of the usual five: element
        // 10000 of a group ends it.
        if (!Algor_FitsField(n + 1, 4, DBT_ELEMENT, m.id, "element number")) return;
        OutFile_Printf("%4ld%c%5ld%5ld%5ld%5ld%10s\n", ++n, bend ? 'B' : 'T', static_cast<long>(m.e.node[0]),
                       static_cast<long>(m.e.node[1]), static_cast<long>(maps.MaterialNumber(m)),
                       static_cast<long>(maps.PropertyNumber(m)), Algor_Real(m.m.value[ALGOR_MATL_V_REF_TEMP]));
        // Only a curved tube needs its centre. The bend test comes first, so the geometry is not
        // worked out for straight tubes, whose bend slot is not used.
        double centre[3] = {0, 0, 0};
        const double radius = m.p.value[ALGOR_PROP_V_BEND];
        // The groups left out every curved tube without a real centre.
        if (bend && Algor_BendCentre(m.e, radius, centre))
            OutFile_Printf("%10s   %s%10s%10s%10s\n", Algor_Real(radius), "CC", Algor_Real(centre[0]),
                           Algor_Real(centre[1]), Algor_Real(centre[2]));
    }
}

// Each property record holds a single stiffness, while the element code tells its direction. Both
// come from AlgorGapStiffness, so the code always fits the stiffness that was kept.
void Algor_WriteGapGroup(const std::vector<AlgorMember>& g)
{
    const AlgorGroupMaps maps(g);
    Algor_GroupCountMessage(static_cast<long>(g.size()), 14);
    OutFile_Printf("%5i%5ld%5ld\n", 14, static_cast<long>(g.size()), static_cast<long>(maps.properties.size()));
    const char* name = Shell_EntityTypeName(DBT_PROPERTY);
    for (auto& [pid, number] : maps.properties) {
        const double* v = maps.propertyOf.at(pid)->p.value;
        // Slots 3 to 6 have no field in the gap record and are only reported.
        if (v[3] != 0.0 || v[4] != 0.0 || v[5] != 0.0 || v[6] != 0.0)
            Msg_Print(MSGF_ERROR, ALGOR_MSG_GAP_SKIPPED, name, static_cast<long>(pid));
        if (v[1] != 0.0 && v[2] != 0.0) Msg_Print(MSGF_ERROR, ALGOR_MSG_GAP_BOTH, name, static_cast<long>(pid));
        bool compression = false;
        const double k = AlgorGapStiffness(maps.propertyOf.at(pid)->p, &compression);
        OutFile_Printf("%5ld%10s\n", static_cast<long>(number), Algor_Real(k));
    }
    // Four zero rows: gaps take no gravity, temperature or other element load.
    for (int32_t r = 0; r < 4; ++r) AlgorFactorRecord(0, 0, 0, 0);
    long n = 0;
    for (const AlgorMember& m : g) {
        const double length = AlgorDistance(m.e.node[0], m.e.node[1]);
        bool compression = false;
        AlgorGapStiffness(m.p, &compression);
        const double g0 = m.p.value[0];
        // A zero initial gap means none is given and is not compared. Any other that differs from
        // the node distance is reported, as the record has no field for it.
        if (g0 != 0.0 && std::fabs(length - std::fabs(g0)) > 1e-15)
            Msg_Print(MSGF_ERROR, ALGOR_MSG_GAP_DISTANCE, Shell_EntityTypeName(DBT_ELEMENT), static_cast<long>(m.id));
        // True when the initial gap is nearer to the node distance than to zero. At length 1, a
        // gap of 0.9 passes (0.9 > 0.1) while 0.2 does not (0.2 < 0.8); exactly half does not pass
        // either.
        const bool f = std::fabs(g0) > length - std::fabs(g0);
        // Compression gives 0 or 2 and tension 1 or 3, the lower of each pair when the test above
        // holds. In the example, a compression gap of 0.9 gets 0 and one of 0.2 gets 2.
        const int32_t code = compression ? (g0 != 0.0 && f ? 0 : 2) : (g0 != 0.0 && f ? 1 : 3);
        OutFile_Printf("%5ld,%5ld,%5ld,%5ld,%10s,%5i\n", ++n, static_cast<long>(m.e.node[0]),
                       static_cast<long>(m.e.node[1]), static_cast<long>(maps.PropertyNumber(m)), "0", code);
    }
}

// Needs no group maps: each element carries its own matrix, so there are no shared material or
// property records, and no factor rows either.
void Algor_WriteMatrixGroup(const std::vector<AlgorMember>& g)
{
    Algor_GroupCountMessage(static_cast<long>(g.size()), 10);
    OutFile_Printf("%5i%5ld\n", 10, static_cast<long>(g.size()));
    for (const AlgorMember& m : g) {
        const long a = m.e.node[0], b = m.e.node[1];
        // Nodes that lie apart are only reported; the element is written all the same.
        if (AlgorDistance(m.e.node[0], m.e.node[1]) > 1e-15)
            Msg_Print(MSGF_ERROR, ALGOR_MSG_MATRIX_NODES, Shell_EntityTypeName(DBT_ELEMENT), static_cast<long>(m.id),
                      Shell_EntityTypeName(DBT_NODE), a, b);
        OutFile_Printf("%5i%5i\n", 2, 12);
        // Numbers the matrix rows: 1 to 6 are the first node's components and 7 to 12 the
        // second's. The index split at 6 in k below relies on this.
        OutFile_Printf("%5ld%5i%5i%5i%5i%5i%5i\n", a, 1, 2, 3, 4, 5, 6);
        OutFile_Printf("%5ld%5i%5i%5i%5i%5i%5i\n", b, 7, 8, 9, 10, 11, 12);
        if (!m.hasProperty) continue;
        // Reads the 6 by 6 matrix with indices from 1, stored row by row: v(2, 3) is value[8].
        auto v = [&m](int32_t r, int32_t c) { return m.p.value[6 * (r - 1) + (c - 1)]; };
        // Spreads the 6 by 6 matrix over 12 by 12. The loop only asks for j >= i, so the two
        // diagonal blocks stay in the upper triangle. In the block between the nodes j - 6 can be
        // less than i, so the indices are swapped there: k(3, 8) reads v(2, 3).
        auto k = [&v](int32_t i, int32_t j) {
            if (i <= 6 && j <= 6) return v(i, j);
            if (i <= 6) return i <= j - 6 ? v(i, j - 6) : v(j - 6, i);
            return v(i - 6, j - 6);
        };
        int32_t count = 0;
        for (int32_t i = 1; i <= 12; ++i) {
            // Each row starts at its diagonal and always has 12 values, with zeros past column 12:
            // row 11 writes k(11, 11), k(11, 12) and ten zeros.
            for (int32_t c = 0; c < 12; ++c) {
                const int32_t j = i + c;
                const double value = j <= 12 ? k(i, j) : 0.0;
                OutFile_Printf("%13s", Txt_FormatReal(value, 13, 9));
                // Six values to a line; as 12 is a multiple of 6, each row ends on a full line, 24
                // lines for the matrix.
                if (++count % 6 == 0) OutFile_Printf("\n");
            }
        }
    }
}
