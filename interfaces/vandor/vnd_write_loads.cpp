// Load cases of a Vandor command file: one case (ACTSET LC) per chosen load set with its body
// loads, nodal forces and enforced motions, face pressures, beam loads, heat loads and nodal
// temperatures, the loads on geometry expanded before and removed after each set; and the
// initial temperatures of heat-transfer runs.
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/util/txt_format.h"
#include "core/record_address.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "core/util/deck_output.h"
#include "core/util/txt_format.h"
#include "core/util/vec_math.h"
#include "interfaces/ansys/ans_write_internal.h"  // the shared selection prompt " - Select %s(s) to Translate"
#include "interfaces/deck/deck_loads.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/vandor/vnd_write_internal.h"
#include "loads/expansion/expand_loads.h"
#include "loads/loads/load_rules.h"

namespace {

// Turns load records into command cards in two ways. Nodal loads and face pressures are first
// summed in maps keyed by node or element, then written, so several loads on one component become
// one card. Beam, heat and temperature records are written as they are read. The case writer
// expands geometry loads before a set is written and removes them afterwards, even when a writer
// fails. The writers share the active options record: they set its "written" flags, and its ok
// flag stops the run. Cards that depend on a function are bracketed by activating and deactivating
// its curve.
constexpr double VND_TWO_PI = 6.283185307179586;
constexpr int32_t VND_SELECT_LIST = 1;  // DBT_ID_BITS scratch list of the chosen load sets
constexpr int32_t VND_CATEGORY_PLAIN = 23, VND_SELECT_RULE_NONE = 90;

// Reports the value without touching the ok flag, so the caller skips that one record or card and
// the export goes on.
void VndNotNumber(int32_t type, int32_t id)
{
    Msg_Print(MSGF_ERROR, VND_MSG_VALUE_NOT_NUMBER, Shell_EntityTypeName(type), static_cast<long>(id));
}

// Number of corner values that make up an averaged pressure. Mid-side nodes do not count, so a
// six-node triangle gives 3; any topology not listed gives 1, which reduces the average to the
// first value.
int32_t VndCornerCount(int32_t topology)
{
    switch (topology) {
    case TOPO_TRIA3:
    case TOPO_TRIA6: return 3;
    case TOPO_QUAD4:
    case TOPO_QUAD8: return 4;
    default: return 1;
    }
}

// One load set as a load case; false when a writer cleared ok.
bool VndWriteSet(int32_t set, bool* displacements)
{
    // The steps run in file order, and ok is tested after the main writers because they return
    // nothing themselves. A false result also ends the remaining load sets.
    VndWriteOptions* o = VndActiveWriter;
    LoadSetRecord ls;
    int32_t at = set;
    // A set that cannot be read is not a failure: the case stays empty and the loop goes on to the
    // next set.
    if (!Db_Read(at, &ls)) return true;
    Vnd_WriteBodyLoads(ls);
    if (!o->ok) return false;
    Vnd_WriteNodalLoads(set, LOAD_FORCE, nullptr);
    if (!o->ok) return false;
    Vnd_WritePressures(set);
    if (!o->ok) return false;
    Vnd_WriteBeamPressures(set);
    if (!o->ok) return false;
    bool written = false;
    Vnd_WriteNodalLoads(set, LOAD_DISPLACEMENT, &written);
    // Raised but not lowered here, so the flag tells the caller whether any set of the run wrote
    // an enforced motion.
    if (written) *displacements = true;
    if (!o->ok) return false;
    // Velocities and accelerations get no card; these calls only name the set that holds them.
    Vnd_ReportSkippedLoads(set, LOAD_VELOCITY);
    Vnd_ReportSkippedLoads(set, LOAD_ACCELERATION);
    Vnd_WriteHeatLoads(set);
    // The temperature of the nodes the set gives none.
    if (ls.thermalBodyLoad != 0) {
        // A default temperature that is not a number costs only the TUNIF card; the set's nodal
        // temperatures are still written below.
        if (std::isfinite(ls.defaultTemperature)) {
            o->thermalLoadsWritten = 1;
            OutFile_Printf("TUNIF,%s\n", Vnd_Real(ls.defaultTemperature));
        } else {
            VndNotNumber(DBT_LOAD_SET, set);
        }
    }
    Vnd_WriteTemperatures(set, DBT_NODAL_TEMP);
    if (!o->ok) return false;
    Vnd_WriteTemperatures(set, DBT_ELEM_TEMP);
    if (!o->ok) return false;
    Msg_Print(MSGF_WARNING, VND_MSG_SET_TRANSLATED, Shell_EntityTypeName(DBT_LOAD_SET), static_cast<long>(set));
    return true;
}

}  // namespace

// Reorders a spherical vector for the cards: the third component moves to second place and the old
// second goes third with its sign changed, so (10, 2, 3) becomes (10, 3, -2). The axis flags move
// along without a sign, because they must keep pointing at the same components. Other systems
// leave both arrays untouched.
void Vnd_SwapSphericalComponents(int32_t csys, double v[3], bool dir[3])
{
    if (!Vnd_SphericalCsys(csys)) return;
    const double second = v[1];
    v[1] = v[2];
    v[2] = -second;
    const bool flag = dir[1];
    dir[1] = dir[2];
    dir[2] = flag;
}

// Maps a model face number to the card's face number, with 0 meaning no such face. Tetrahedra
// return their number before the range check, so a caller that needs 1 to 6 has to test the result
// itself, as the pressure writer does.
int32_t Vnd_PressureFace(int32_t elemType, int32_t topology, int32_t face)
{
    if (topology == TOPO_TETRA4 || topology == TOPO_TETRA10) return face;
    if (face < 1 || face > 6) return 0;
    // The tables are indexed by face - 1: brick face 1 becomes 5 and face 3 becomes 1. The 0 at
    // the end of the wedge table marks a sixth face that a wedge does not have.
    static const int32_t BRICK[6] = {5, 6, 1, 2, 3, 4};
    static const int32_t WEDGE[6] = {5, 6, 1, 2, 4, 0};
    static const int32_t TRIA[6] = {6, 5, 1, 2, 4, 4};
    static const int32_t OTHER[6] = {6, 5, 1, 2, 3, 4};
    const int32_t i = face - 1;
    switch (topology) {
    case TOPO_BRICK8:
    case TOPO_BRICK20: return BRICK[i];
    case TOPO_WEDGE6:
    case TOPO_WEDGE15: return WEDGE[i];
    case TOPO_TRIA3: return TRIA[i];
    case TOPO_TRIA6:
        // Six-node triangles share one topology across element types, so the type decides here:
        // for the two parabolic plane types face 5 becomes 3, for the others it becomes 4.
        return elemType == ELEM_PLANE_STRAIN_PARABOLIC || elemType == ELEM_AXISYMMETRIC_PARABOLIC ? OTHER[i] : TRIA[i];
    default: return OTHER[i];
    }
}

void Vnd_WriteBodyLoads(const LoadSetRecord& ls)
{
    VndWriteOptions* o = VndActiveWriter;
    const bool accel = ls.accelBodyLoad != 0, rotation = ls.velocityBodyLoad != 0;
    if (!accel && !rotation) return;
    // An array is tested only when its flag is on, so leftover values in an unused one do not
    // block the set. The centre is tested in either case because CGLOC is written for both kinds.
    if (!Deck_AllFinite(ls.rotCenter, 3) ||
        (accel && (!Deck_AllFinite(ls.accel, 3) || !Deck_AllFinite(ls.rotAccel, 3))) ||
        (rotation && !Deck_AllFinite(ls.rotVelocity, 3))) {
        VndNotNumber(DBT_LOAD_SET, 0);
        return;
    }
    OutFile_Printf("CGLOC,%s,%s,%s\n", Vnd_Real(ls.rotCenter[0]), Vnd_Real(ls.rotCenter[1]), Vnd_Real(ls.rotCenter[2]));
    if (accel) {
        // A flagged but all-zero acceleration writes no card and leaves gravityWritten as it was;
        // the angular part below follows the same rule.
        if (ls.accel[0] != 0.0 || ls.accel[1] != 0.0 || ls.accel[2] != 0.0) {
            o->gravityWritten = 1;
            OutFile_Printf("ACEL,%s,%s,%s\n", Vnd_Real(ls.accel[0]), Vnd_Real(ls.accel[1]), Vnd_Real(ls.accel[2]));
        }
        if (ls.rotAccel[0] != 0.0 || ls.rotAccel[1] != 0.0 || ls.rotAccel[2] != 0.0) {
            o->centrifugalWritten = 1;
            // Angular acceleration changes sign on its way out, unlike the linear acceleration
            // above: a stored 3 is written as -3.
            OutFile_Printf("DCGOMEGA,%s,%s,%s\n", Vnd_Real(-ls.rotAccel[0]), Vnd_Real(-ls.rotAccel[1]),
                           Vnd_Real(-ls.rotAccel[2]));
        }
    }
    if (rotation) {
        o->centrifugalWritten = 1;
        // The stored velocity is in revolutions and the card takes radians, hence the factor: 10
        // becomes 62.83185.
        OutFile_Printf("CGOMEGA,%s,%s,%s\n", Vnd_Real(ls.rotVelocity[0] * VND_TWO_PI),
                       Vnd_Real(ls.rotVelocity[1] * VND_TWO_PI), Vnd_Real(ls.rotVelocity[2] * VND_TWO_PI));
    }
}

namespace {

// A nodal load's or enforced displacement's value to ten significant digits: a load in a local
// system becomes components of the node's system that seven digits carried only to 1e-6.
const char* VndNodalReal(double v) { return Txt_FormatReal(v, 16, 10); }

}  // namespace

// Works in two passes: the first turns each matching load into its node's output system and adds
// it to the node's six slots, the second writes one card per nonzero slot. The map keeps the nodes
// in ascending order. displacementsWritten may be null; otherwise it is cleared first and set when
// a DND card goes out.
void Vnd_WriteNodalLoads(int32_t set, int32_t kind, bool* displacementsWritten)
{
    VndWriteOptions* o = VndActiveWriter;
    if (displacementsWritten != nullptr) *displacementsWritten = false;
    struct Slots {
        double sum[6] = {};
        int32_t function[6] = {};
    };
    std::map<int32_t, Slots> nodes;
    for (int32_t id : Db_Ids(DBT_LOAD, set)) {
        LoadRecord r;
        int32_t at = id;
        // Accepts the requested kind and its paired kind, so forces and moments, or translations
        // and rotations, are gathered in one pass.
        if (!Db_Read(at, &r, set) || !Load_KindsPair(r.kind, kind)) continue;
        NodeRecord n;
        at = r.entity;
        if (r.entity <= 0 || !Db_Read(at, &n)) continue;
        if (!Deck_AllFinite(r.value, 3)) {
            VndNotNumber(DBT_NODE, r.entity);
            continue;
        }
        const int32_t s = n.outCsys;
        bool active[3];
        Deck_LoadAxesInSystem(r, s, active);
        double v[3];
        Deck_LoadVectorInSystem(r, s, v);
        // Zero slots get no card in the second pass, so a motion held at exactly zero on an active
        // axis would vanish silently. It is reported here instead, and the whole load is left out,
        // including its nonzero components.
        if (kind == LOAD_DISPLACEMENT) {
            bool zero = false;
            for (int32_t p = 0; p < 3; ++p) zero = zero || (active[p] && v[p] == 0.0);
            if (zero) {
                Msg_Print(MSGF_ERROR, VND_MSG_ZERO_DISPLACEMENT, static_cast<long>(r.entity));
                continue;
            }
        }
        if (s > 1) Vnd_SwapSphericalComponents(s, v, active);
        const double length = Vec_Length(v[0], v[1], v[2]);
        // Turning a vector leaves rounding residue where a component should be zero, and the exact
        // zero test below would write it as a card. The limit is relative: with a length of 100,
        // anything below 1e-6 is cleared.
        for (double& c : v)
            if (std::fabs(c) < 1e-8 * length) c = 0.0;
        Slots& slot = nodes[r.entity];
        // Slots 0 to 2 hold the requested kind and slots 3 to 5 its paired kind, matching the
        // order of NAMES and of the labels.
        const int32_t base = r.kind == kind ? 0 : 3;
        for (int32_t p = 0; p < 3; ++p) {
            if (!active[p]) continue;
            // Values add up, but a slot has room for one function: the last nonzero ID read
            // applies to the whole sum.
            if (r.function[0] != 0) slot.function[base + p] = r.function[0];
            slot.sum[base + p] += v[p];
        }
    }
    static const char* const NAMES[6] = {"FX", "FY", "FZ", "MX", "MY", "MZ"};
    for (const auto& [node, slot] : nodes) {
        // The sums are components in the node's output system, so that system has to be active
        // before the node's cards are written.
        int32_t csys = 0;
        Vnd_ReadNodeCsys(node, &csys);
        Vnd_ActivateCsys(csys);
        for (int32_t j = 0; j < 6; ++j) {
            // Also drops loads that cancel out, such as 5 and -5 on the same component.
            if (slot.sum[j] == 0.0) continue;
            Vnd_WriteCurveActivation(slot.function[j], true);
            char label[4];
            Vnd_DofLabel(j, label);
            if (kind == LOAD_FORCE) {
                OutFile_Printf("FND,%ld,", static_cast<long>(node));
                OutFile_Printf("%s", NAMES[j]);
                OutFile_Printf(",%s\n", VndNodalReal(slot.sum[j]));
            } else {
                if (displacementsWritten != nullptr) *displacementsWritten = true;
                OutFile_Printf("DND,%ld,", static_cast<long>(node));
                OutFile_Printf("%-4s", label);
                OutFile_Printf(",%s\n", VndNodalReal(slot.sum[j]));
            }
            // The curve is switched off before the reaction request, which carries no value to
            // scale.
            Vnd_WriteCurveActivation(slot.function[j], false);
            if (kind != LOAD_FORCE && o->reactionForces)
                OutFile_Printf("RFND,%ld,%-4s\n", static_cast<long>(node), label);
        }
    }
}

// Adds up the pressures on each element face before writing, so two loads of 3 and 4 on one face
// give a single card with 7. Opposite values that sum to zero give none.
void Vnd_WritePressures(int32_t set)
{
    struct Faces {
        double sum[6] = {};
        int32_t function[6] = {};
    };
    std::map<int32_t, Faces> elements;
    for (int32_t id : Db_Ids(DBT_LOAD, set)) {
        LoadRecord r;
        int32_t at = id;
        if (!Db_Read(at, &r, set) || r.kind != LOAD_PRESSURE) continue;
        ElementRecord e;
        if (!Vnd_ReadElement(r.entity, &e)) continue;
        double value = r.value[0];
        // The card takes one value per face, so corner values are averaged: 10, 20, 30 and 40 on a
        // quadrilateral give 25, while a triangle uses its first three. The message reports the
        // simplification; the load is still written.
        if (r.option[0] != 0) {
            Msg_Print(MSGF_ERROR, MSG_CORNER_PRESSURE, static_cast<long>(r.entity));
            const int32_t corners = std::min(VndCornerCount(e.topology), 4);
            value = 0.0;
            for (int32_t c = 0; c < corners; ++c) value += r.value[c];
            value /= corners;
        }
        if (!std::isfinite(value)) {
            VndNotNumber(DBT_ELEMENT, r.entity);
            continue;
        }
        const int32_t f = Vnd_PressureFace(e.elemType, e.topology, LoadRec_Face(r));
        // Has to come before the map access below, since f - 1 indexes arrays of six.
        if (f < 1 || f > 6) {
            Msg_Print(MSGF_ERROR, MSG_PRESSURE_FACE, static_cast<long>(LoadRec_Face(r)),
                      Shell_EntityTypeName(DBT_ELEMENT), static_cast<long>(r.entity));
            continue;
        }
        Faces& faces = elements[r.entity];
        faces.sum[f - 1] += value;
        if (r.function[0] != 0) faces.function[f - 1] = r.function[0];
    }
    for (const auto& [element, faces] : elements)
        for (int32_t f = 1; f <= 6; ++f) {
            if (faces.sum[f - 1] == 0.0) continue;
            Vnd_WriteCurveActivation(faces.function[f - 1], true);
            OutFile_Printf("PEL,%ld,%s,%i\n", static_cast<long>(element), Vnd_Real(faces.sum[f - 1]),
                           static_cast<int>(f));
            Vnd_WriteCurveActivation(faces.function[f - 1], false);
        }
}

void Vnd_WriteBeamPressures(int32_t set)
{
    // Tracks the axes last activated, so ACTSET is written only on a change. The start value
    // matches neither -1 nor 0, which forces a card before the first load.
    int32_t axes = -2;  // unset
    bool any = false;
    for (int32_t id : Db_Ids(DBT_LOAD, set)) {
        LoadRecord r;
        int32_t at = id;
        if (!Db_Read(at, &r, set) || r.kind != LOAD_DISTRIBUTED) continue;
        // Codes 1 to 3 and 4 to 6 name the same three components in two axis systems, ECS -1 and
        // ECS 0. Code 5 therefore activates ECS 0 and, by (5 - 1) % 3 = 1, writes FY.
        const int32_t code = LoadRec_DirCode(r);
        if (code < 1 || code > 6) {
            Msg_Print(MSGF_ERROR, VND_MSG_DIRECTION_CODE, static_cast<long>(code), Shell_EntityTypeName(DBT_ELEMENT),
                      static_cast<long>(r.entity));
            continue;
        }
        if (!Deck_AllFinite(r.value, 2)) {
            VndNotNumber(DBT_ELEMENT, r.entity);
            continue;
        }
        if (code <= 3 && axes != -1) {
            OutFile_Printf("ACTSET,ECS,-1\n");
            axes = -1;
        } else if (code >= 4 && axes != 0) {
            OutFile_Printf("ACTSET,ECS,0\n");
            axes = 0;
        }
        static const char* const COMPONENTS[3] = {"FX", "FY", "FZ"};
        Vnd_WriteCurveActivation(r.function[0], true);
        // The two values belong to the ends of the beam, at fractions 0.0 and 1.0 of the same
        // element. Records are not summed here; each gets its own card.
        OutFile_Printf("PBEL,%ld,%s,%s,0.0,%ld,1,%s,1.0\n", static_cast<long>(r.entity), COMPONENTS[(code - 1) % 3],
                       Vnd_Real(r.value[0]), static_cast<long>(r.entity), Vnd_Real(r.value[1]));
        Vnd_WriteCurveActivation(r.function[0], false);
        any = true;
    }
    // Puts the axes back to -1, so a set ending with codes 4 to 6 does not leave ECS 0 active for
    // the cards that follow.
    if (any) OutFile_Printf("ACTSET,ECS,-1\n");
}

void Vnd_WriteTemperatures(int32_t set, int32_t recordType)
{
    VndWriteOptions* o = VndActiveWriter;
    for (int32_t id : Db_Ids(recordType, set)) {
        // Element temperatures have no card. The first record raises the message and ends the
        // loop, so a set is reported once however many it holds.
        if (recordType == DBT_ELEM_TEMP) {
            Msg_Print(MSGF_ERROR, MSG_ELEMENT_TEMPERATURES_UNSUPPORTED);
            return;
        }
        TemperatureRecord t;
        int32_t at = id;
        if (!Db_ReadAs(recordType, at, &t, set)) continue;
        if (!std::isfinite(t.temperature)) {
            VndNotNumber(DBT_NODE, id);
            continue;
        }
        Vnd_WriteCurveActivation(t.function, true);
        o->thermalLoadsWritten = 1;
        // A temperature record is stored under its node's number, so the record ID is also the
        // node field of the card.
        OutFile_Printf("NTND,%ld,%s\n", static_cast<long>(id), Vnd_Real(t.temperature));
        Vnd_WriteCurveActivation(t.function, false);
    }
}

// Prints one message per set: the first load of the kind, or of its paired kind, ends the search.
void Vnd_ReportSkippedLoads(int32_t set, int32_t kind)
{
    for (int32_t id : Db_Ids(DBT_LOAD, set)) {
        LoadRecord r;
        int32_t at = id;
        if (!Db_Read(at, &r, set) || !Load_KindsPair(r.kind, kind)) continue;
        Msg_Print(MSGF_ERROR, kind == LOAD_VELOCITY ? VND_MSG_VELOCITIES : VND_MSG_ACCELERATIONS,
                  Shell_EntityTypeName(DBT_LOAD_SET), static_cast<long>(set));
        return;
    }
}

// Writes one card per heat load, without summing. Kinds that belong to other writers are passed
// over silently, while nodal heat flux is reported because it has no card.
void Vnd_WriteHeatLoads(int32_t set)
{
    VndWriteOptions* o = VndActiveWriter;
    for (int32_t id : Db_Ids(DBT_LOAD, set)) {
        LoadRecord r;
        int32_t at = id;
        if (!Db_Read(at, &r, set)) continue;
        const int32_t kind = r.kind;
        if (kind == LOAD_NODAL_HEAT_FLUX) {
            Msg_Print(MSGF_ERROR, VND_MSG_NODAL_HEAT_FLUX, Shell_EntityTypeName(DBT_LOAD_SET), static_cast<long>(set));
            continue;
        }
        if (kind != LOAD_NODAL_HEAT_GEN && kind != LOAD_ELEM_HEAT_GEN && kind != LOAD_ELEM_HEAT_FLUX &&
            kind != LOAD_CONVECTION && kind != LOAD_RADIATION)
            continue;
        if (kind == LOAD_RADIATION) o->radiationWritten = 1;
        if (!Deck_AllFinite(r.value, 4)) {
            VndNotNumber(kind == LOAD_NODAL_HEAT_GEN ? DBT_NODE : DBT_ELEMENT, r.entity);
            continue;
        }
        int32_t f = 0;
        // Only these kinds act on a face and need the element for its number. Heat generation
        // keeps f at 0, and its cards do not print it.
        if (kind == LOAD_ELEM_HEAT_FLUX || kind == LOAD_CONVECTION || kind == LOAD_RADIATION) {
            ElementRecord e;
            if (!Vnd_ReadElement(r.entity, &e)) continue;
            f = Vnd_PressureFace(e.elemType, e.topology, LoadRec_Face(r));
        }
        const long entity = r.entity;
        Vnd_WriteCurveActivation(r.function[0], true);
        switch (kind) {
        case LOAD_NODAL_HEAT_GEN: OutFile_Printf("QND,%ld,%s\n", entity, Vnd_Real(r.value[0])); break;
        case LOAD_ELEM_HEAT_GEN: OutFile_Printf("QEL,%ld,%s\n", entity, Vnd_Real(r.value[0])); break;
        case LOAD_ELEM_HEAT_FLUX:
            OutFile_Printf("HXEL,%ld,%s,%i\n", entity, Vnd_Real(r.value[0]), static_cast<int>(f));
            break;
        case LOAD_CONVECTION:
            OutFile_Printf("CEL,%ld,%s,%s,%i\n", entity, Vnd_Real(r.value[0]), Vnd_Real(r.value[2]),
                           static_cast<int>(f));
            break;
        case LOAD_RADIATION:
            // The fields do not follow the record's order: value 3 goes before value 2.
            OutFile_Printf("REL,%ld,%s,%s,%s,%i\n", entity, Vnd_Real(r.value[0]), Vnd_Real(r.value[3]),
                           Vnd_Real(r.value[2]), static_cast<int>(f));
            break;
        default: break;
        }
        Vnd_WriteCurveActivation(r.function[0], false);
    }
}

// Returns false for a cancelled prompt, an empty choice or a failed set. Only the cancel changes
// flags here, clearing ok and setting cancelled; an empty choice leaves ok alone, so the caller
// can tell them apart.
bool Vnd_WriteLoadCases()
{
    VndWriteOptions* o = VndActiveWriter;
    // Clears leftovers of an earlier selection, which would otherwise be taken as chosen sets.
    Db_DeleteSet(DBT_ID_BITS, VND_SELECT_LIST);
    Db_DeleteSet(DBT_ID_RANGES, VND_SELECT_LIST);
    const int32_t chosen = IfacePrompt_SelectEntities(
        Shell_MainWindow(), IFACE_SELECT_IDS, VND_SELECT_RULE_NONE, VND_CATEGORY_PLAIN, DBT_LOAD_SET,
        ANS_STR_SELECT_MANY, DBT_ID_RANGES, VND_SELECT_LIST, 1, DBT_ID_BITS, VND_SELECT_LIST, 1, 1);
    Db_DeleteSet(DBT_ID_RANGES, VND_SELECT_LIST);
    if (chosen < 0) {  // Cancel: the export ends, the loads are not dropped from a deck kept
        Db_DeleteSet(DBT_ID_BITS, VND_SELECT_LIST);
        o->cancelled = 1;
        o->ok = 0;
        return false;
    }
    // The choice is copied out so that the scratch list can be deleted before any set is written.
    std::vector<int32_t> sets;
    if (chosen > 0)
        for (int32_t id : Db_Ids(DBT_LOAD_SET))
            if (IdList_Contains(DBT_ID_BITS, VND_SELECT_LIST, id)) sets.push_back(id);
    Db_DeleteSet(DBT_ID_BITS, VND_SELECT_LIST);
    if (sets.empty()) return false;
    // Cases are numbered by position, not by set ID: sets 4 and 9 become cases 1 and 2.
    long c = 1;
    bool displacements = false;
    for (int32_t set : sets) {
        o->loadCasesWritten = 1;
        Msg_Print(MSGF_WARNING, VND_MSG_LOAD_CASE, c);
        OutFile_Printf("ACTSET LC,%ld\n", c);
        // An expansion left from before has to go first, or its loads would be written along with
        // the new ones and counted twice.
        Expand_RemoveExpanded(set, true);
        Expand_GeometricLoads(set, -1, false, true);
        // The result is held rather than returned at once, so that the removal below also runs
        // after a failure.
        const bool ok = VndWriteSet(set, &displacements);
        // Whatever happened, the expansion leaves the model again.
        Expand_RemoveExpanded(set, true);
        if (!ok) return false;
        ++c;
    }
    if (displacements && sets.size() > 1) Msg_Print(MSGF_ERROR, VND_MSG_DISPLACEMENTS_COMBINED);
    return true;
}

// Expands just the temperature loads on geometry, one by one, because the other loads have no part
// in an initial state. Functions are not applied: the cards carry the plain values. A set number
// of zero or less means there is none.
void Vnd_WriteInitialTemperatures(int32_t set)
{
    if (set <= 0) return;
    Expand_RemoveExpanded(set, true);
    bool expanded = false;
    for (int32_t id : Db_Ids(DBT_GEOM_LOAD, set)) {
        GeometryLoadRecord g;
        int32_t at = id;
        if (!Db_Read(at, &g, set)) continue;
        // The call stands left of the ||, so it runs for each matching load; the other way round,
        // the first success would short-circuit the rest.
        if (g.load.kind == LOAD_POINT_TEMPERATURE || g.load.kind == LOAD_CURVE_TEMPERATURE ||
            g.load.kind == LOAD_SURFACE_TEMPERATURE)
            expanded = Expand_GeometricLoads(set, id, false, false) || expanded;
    }
    LoadSetRecord ls;
    int32_t at = set;
    if (Db_Read(at, &ls)) {
        if (ls.thermalBodyLoad && std::isfinite(ls.defaultTemperature))
            OutFile_Printf("TUNIF,%s\n", Vnd_Real(ls.defaultTemperature));
        // Read after the expansion, so the list includes the nodal temperatures it created.
        for (int32_t id : Db_Ids(DBT_NODAL_TEMP, set)) {
            TemperatureRecord t;
            int32_t key = id;
            if (!Db_Read(key, &t, set)) continue;
            if (!std::isfinite(t.temperature)) {
                VndNotNumber(DBT_NODE, id);
                continue;
            }
            OutFile_Printf("INITIAL,TEMP,%ld,%ld,%i,%s\n", static_cast<long>(id), static_cast<long>(id), 1,
                           Vnd_Real(t.temperature));
        }
    }
    if (expanded) Expand_RemoveExpanded(set, true);
}
