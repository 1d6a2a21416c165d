// Heat-transfer load cards of a deck: nodal flux and generation (QHBDY, SLOAD), element generation
// (QVOL), surface flux (QBDY1, QVECT), convection (PCONV with MAT4/MATT4, PCONVM with the fluid
// MAT4, CONV, CONVM), radiation to space (RADBC), fixed temperatures (SPC, or TEMPBC on a time
// function) and, in transient runs, the TLOAD1 of each time function, the ramp of constant loads
// and the DLOAD that collects them; the initial temperatures of the points held fixed.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/function_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/node_record.h"
#include "core/model_header.h"
#include "entities/elements/elem_mass.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/util/txt_format.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/nastran/nas_heat.h"
#include "interfaces/nastran/nas_internal.h"
#include "interfaces/nastran/nastran_writer.h"
#include "loads/expansion/expand_loads.h"

namespace {

// One PCONV or PCONVM already written, kept so that equal convections share it. The other fields
// form the key, and property is the ID the card got.
struct ConvectionRow {
    double coefficient;
    int32_t function;
    int32_t property;
    double factor;
    bool forced;
};

// Filled while Nas_WriteHeatLoads runs and emptied when it starts. The initial temperatures are
// needed after it returns, by Nas_WriteHeatInitialTemperatures, so the tables cannot be cleared at
// its end.
struct NasHeatLoadModule {
    std::vector<ConvectionRow> convection;
    std::map<int32_t, int32_t> timeLoads;                       // time function -> TLOAD1 ID (= its load SID)
    // Holds the ID of the ramp's TLOAD1 as well, since FreeDynamicId records whatever it gives
    // out.
    std::set<int32_t> usedIds;                                  // TLOAD1 IDs of this deck
    std::vector<std::tuple<int32_t, double, int32_t>> tubes;    // fluid MAT4, coefficient, PCONVM
    std::vector<std::tuple<double, int32_t, int32_t>> ambient;  // temperature, function, scalar point
    std::map<int32_t, double> initial;                          // point -> its temperature at time 0
};
NasHeatLoadModule g_hl;

void ClearHeatLoadScratch()
{
    g_hl.convection.clear();
    g_hl.timeLoads.clear();
    g_hl.usedIds.clear();
    g_hl.tubes.clear();
    g_hl.ambient.clear();
    g_hl.initial.clear();
}

// Line colour of the plot-only links between a plate and its flow tube: palette entry 60, line
// style 2.
constexpr uint16_t NAS_TUBE_LINK_COLOR = 0x203C;

// Returns false for node 0 or a node that cannot be read, and then leaves out as it was.
bool HeatNodePosition(int32_t id, double out[3])
{
    NodeRecord n{};
    int32_t key = id;
    if (id == 0 || !Db_Read(key, &n)) return false;
    out[0] = n.x;
    out[1] = n.y;
    out[2] = n.z;
    return true;
}

// Gives 0 for no function or an unreadable one, so callers can compare the result with a FUNC_
// value without checking the ID first.
int32_t FunctionType(int32_t id)
{
    FunctionRecord f{};
    int32_t key = id;
    return id > 0 && Db_Read(key, &f) ? f.funcType : 0;
}

// An ID no load set uses and no TLOAD1 of the deck took, from `from` up.
int32_t FreeDynamicId(int32_t from)
{
    int32_t id = from;
    while (Db_RecordExists(DBT_LOAD_SET, SET_MAIN, id) || g_hl.usedIds.count(id)) ++id;
    g_hl.usedIds.insert(id);
    return id;
}

// The same number sequence serves the MAT4 materials and the PCONV and PCONVM properties. These
// are written to the deck without being stored in the model here, so the counter is what keeps two
// of them from getting the same ID.
int32_t NextMaterialId()
{
    NastranWriterState* s = Nas_State();
    const int32_t id = Db_NextId(1, DBT_MATERIAL, DB_SEEK_AT_OR_AFTER, SET_MAIN, s->genMatId + 1, 1);
    s->genMatId = id;
    return id;
}

// The TLOAD1 of a time function, written the first time the deck needs it; its ID is the SID of
// the heat loads and fixed temperatures that follow the function.
int32_t TimeLoadId(int32_t function)
{
    NastranWriterState* s = Nas_State();
    const auto it = g_hl.timeLoads.find(function);
    if (it != g_hl.timeLoads.end()) return it->second;
    // Nas_WriteHeatLoads sets the counter to 100, so the first time function gets 101, or the next
    // number above it that no load set uses.
    const int32_t id = FreeDynamicId(s->dynLoadCounter + 1);
    s->dynLoadCounter = id;
    g_hl.timeLoads[function] = id;
    NasCard c;
    NasCard_Begin(&c, "TLOAD1", DBT_FUNCTION, function);
    NasCard_Line(&c, 0, "TL", nullptr);
    // The ID is written twice: as the set's own number and as the number of the loads it drives.
    // That is why HeatLoadSid can hand it straight to the load cards.
    NasCard_Int(&c, id);
    NasCard_Int(&c, id);
    NasCard_Blank(&c, 2);
    NasCard_Int(&c, function);
    NasCard_Write(&c);
    Nas_WriteFunctionTable(function, 0, nullptr, 0);
    return id;
}

// The SID of a heat load: in transient runs the TLOAD1 of its time function (written the first
// time), else the static SID; a constant load in a transient run is noted for the ramp.
int32_t HeatLoadSid(int32_t function, int32_t sid)
{
    NastranWriterState* s = Nas_State();
    const bool transient = s->analysisType == ATYPE_TRANSIENT_HEAT;
    const bool timed = function != 0 && FunctionType(function) == FUNC_VS_TIME;
    if (!transient) {
        if (timed) Msg_Print(MSGF_ERROR, NAS_MSG_STEADY_FUNCTION);
        return sid;
    }
    // A function that is not over time counts as constant here, so such a load goes under the
    // static SID and is ramped too.
    if (!timed) {
        s->heatStaticLoadSeen = 1;
        return sid;
    }
    return TimeLoadId(function);
}

// A point held at a temperature. In a transient run a time function makes it TEMPBC under the
// function's TLOAD1, and without one it is SPC set 1; in other runs it is SPC under the static SID,
// and a function is reported and ignored. The point's temperature at time 0 is kept for the
// initial conditions.
void WriteFixedTemperature(int32_t sid, int32_t point, int32_t function, double temperature)
{
    NastranWriterState* s = Nas_State();
    const bool transient = s->analysisType == ATYPE_TRANSIENT_HEAT;
    // A function of something other than time cannot drive a boundary temperature. After the error
    // the point is held constant, through the SPC branch below.
    if (transient && function != 0 && FunctionType(function) != FUNC_VS_TIME) {
        Msg_Print(MSGF_ERROR, NAS_MSG_ONLY_TIME_VARYING);
        function = 0;
    }
    if (!transient && function != 0) Msg_Print(MSGF_ERROR, NAS_MSG_STEADY_TIME_VARYING);
    NasCard c;
    if (transient && function != 0) {
        const int32_t tload = TimeLoadId(function);
        NasCard_Begin(&c, "TEMPBC", DBT_NODE, point);
        NasCard_Int(&c, tload);
        NasCard_Text(&c, "TRAN");
        NasCard_Real(&c, temperature);
        NasCard_Int(&c, point);
        NasCard_Write(&c);
        // The function scales the temperature, so the start value is their product at time 0: 100
        // degrees with a function that begins at 0.2 starts at 20.
        g_hl.initial[point] = Nas_FunctionValueAtZero(function, temperature);
        return;
    }
    const int32_t set = transient ? 1 : sid;
    NasCard_Begin(&c, "SPC", DBT_NODE, point);
    NasCard_Int(&c, set);
    NasCard_Int(&c, point);
    NasCard_Int(&c, 1);
    NasCard_Real(&c, temperature);
    NasCard_Write(&c);
    // Read by CommentUnusedSpcOne, which disables the case control line if no SPC went into set 1.
    if (set == 1) s->heatSpcOneUsed = 1;
    g_hl.initial[point] = temperature;
}

// The scalar point of an ambient temperature and its function: one point (SPOINT) per pair in a
// deck, held at that temperature.
int32_t AmbientPoint(int32_t sid, double temperature, int32_t function)
{
    for (const auto& [t, f, point] : g_hl.ambient)
        if (f == function && std::fabs(t - temperature) <= 1e-15) return point;
    NastranWriterState* s = Nas_State();
    // The point exists in the deck but is not stored as a node here, so lastGenPointId is needed
    // to keep the next search from returning the same ID.
    const int32_t id = Db_NextId(1, DBT_NODE, DB_SEEK_AT_OR_AFTER, SET_MAIN, s->lastGenPointId + 1, 1);
    s->lastGenPointId = id;
    NasCard p;
    NasCard_Begin(&p, "SPOINT", DBT_NODE, id);
    NasCard_Int(&p, id);
    NasCard_Write(&p);
    g_hl.ambient.emplace_back(temperature, function, id);
    WriteFixedTemperature(sid, id, function, temperature);
    return id;
}

// The control point of a convection or radiation load: a forced flow rate always has one (on its
// function in transient runs); a time function of the coefficient or view factor makes one in
// transient runs, following the function, and is reported and ignored in steady runs.
int32_t ControlPoint(int32_t sid, double value, int32_t forcedFunction, bool forced, int32_t timeFunction)
{
    const bool transient = Nas_State()->analysisType == ATYPE_TRANSIENT_HEAT;
    // In a steady run the function of the flow rate is dropped, and the point is held at the plain
    // value.
    if (forced) return AmbientPoint(sid, value, transient ? forcedFunction : 0);
    // A function of temperature needs no control point; WriteConvection puts it into MATT4.
    if (timeFunction == 0 || FunctionType(timeFunction) != FUNC_VS_TIME) return 0;
    if (!transient) {
        Msg_Print(MSGF_ERROR, NAS_MSG_STEADY_FUNCTION);
        return 0;
    }
    return AmbientPoint(sid, value, timeFunction);
}

// Writes one convection on a prepared boundary face: the property and material cards if no equal
// convection has written them yet, then the CONV or CONVM that ties them to the boundary element
// and its points.
void WriteConvection(int32_t sid, int32_t setId, LoadRecord l)
{
    NastranWriterState* s = Nas_State();
    const bool forced = l.option[0] != 0;
    int32_t face = LoadRec_Face(l);
    if (forced) {
        // The factor is asked for at most once, and only when one of the two options that use it
        // is set. Cancelling keeps the current factor and also ends the asking. This has to come
        // before the key below, which contains the factor.
        if (s->advancedPath && s->askConvectionFactor && (l.option[1] || l.option[2])) {
            double f = s->convectionFactor;
            if (IfacePrompt_EnterReal(Shell_MainWindow(), NAS_STR_FACTOR_TITLE, NAS_STR_FACTOR_LABEL, &f))
                s->convectionFactor = f;
            s->askConvectionFactor = 0;
        }
        // Matches the number under which Nas_PrepareHeatBoundaries files forced convection.
        face = 1;
    }
    const NasBoundaryFace* bf = Nas_FindBoundaryFace(face, l.entity);
    if (!bf) return;
    // Free convections are told apart by coefficient and function, forced ones by their factor
    // alone, as the other forced values come from the load set. Two free loads of 25 without a
    // function share one PCONV; a load of 25 with a function gets its own.
    const ConvectionRow key{forced ? 0.0 : l.value[0], forced ? 0 : l.function[0], 0,
                            forced ? (l.option[1] ? s->convectionFactor : 1.0) : 0.0, forced};
    int32_t prop = 0;
    for (const ConvectionRow& r : g_hl.convection)
        if (r.forced == key.forced && std::fabs(r.coefficient - key.coefficient) <= 1e-15 &&
            r.function == key.function && std::fabs(r.factor - key.factor) <= 1e-15)
            prop = r.property;
    if (prop == 0) {
        // One number names both the property and its material. In the forced case the fluid
        // material may exist already under another ID, so PCONVM takes the ID that
        // Nas_WriteFluidMaterial returns.
        prop = NextMaterialId();
        ConvectionRow row = key;
        row.property = prop;
        g_hl.convection.push_back(row);
        LoadSetRecord ls{};
        int32_t k = setId;
        if (!Db_Read(k, &ls)) ls = LoadSetRecord{};
        if (forced) {
            if (!(ls.forcedConvCoefficient > 0.0)) Msg_Print(MSGF_ERROR, NAS_MSG_FORCED_COEF);
            const int32_t m = Nas_WriteFluidMaterial(&ls, &l, prop);
            // With option[2] the factor goes into the coefficient, and the Reynolds and Prandtl
            // values are written as zero. A coefficient of 2 with a factor of 1.5 then goes out as
            // 3.
            const bool off = l.option[2] != 0;
            NasCard c;
            NasCard_Begin(&c, "PCONVM", DBT_PROPERTY, prop);
            NasCard_Int(&c, prop);
            NasCard_Int(&c, m);
            NasCard_Int(&c, off ? 0 : (ls.forcedConvAlternate ? 1 : 0));
            NasCard_Int(&c, ls.forcedConvExclude ? 0 : 1);
            NasCard_Real(&c, off ? ls.forcedConvCoefficient * s->convectionFactor : ls.forcedConvCoefficient);
            NasCard_RealZ(&c, off ? 0.0 : ls.forcedConvReynolds);
            NasCard_RealZ(&c, off ? 0.0 : ls.forcedConvPrandtlIn);
            NasCard_RealZ(&c, off ? 0.0 : ls.forcedConvPrandtlOut);
            NasCard_Write(&c);
        } else {
            NasCard c;
            NasCard_Begin(&c, "PCONV", DBT_PROPERTY, prop);
            NasCard_Int(&c, prop);
            NasCard_Int(&c, prop);
            NasCard_Int(&c, ls.freeConvAlternate ? 1 : 0);
            NasCard_Real(&c, ls.freeConvExponent);
            NasCard_Write(&c);
            NasCard m;
            NasCard_Begin(&m, "MAT4", DBT_MATERIAL, prop);
            NasCard_Line(&m, 0, "M4", nullptr);
            NasCard_Int(&m, prop);
            NasCard_Blank(&m, 3);
            NasCard_Real(&m, l.value[0]);
            NasCard_Write(&m);
            // Only a function of temperature belongs in the material. A function of time is
            // applied through the control point instead.
            if (FunctionType(l.function[0]) == FUNC_VS_TEMPERATURE) {
                NasCard t;
                NasCard_Begin(&t, "MATT4", DBT_MATERIAL, prop);
                NasCard_Line(&t, 0, "T4", nullptr);
                NasCard_Int(&t, prop);
                NasCard_Blank(&t, 3);
                NasCard_Int(&t, l.function[0]);
                NasCard_Write(&t);
                Nas_WriteFunctionTable(l.function[0], 1, nullptr, 0);
            }
        }
    }
    const int32_t ambient = AmbientPoint(sid, l.value[2], l.function[2]);
    // For forced flow the control value is the flow rate in value[0]. For free convection the
    // coefficient is already in MAT4, so the point is held at 1.0 times the time function and acts
    // as a pure multiplier.
    const int32_t control =
        ControlPoint(sid, forced ? l.value[0] : 1.0, forced ? l.function[0] : 0, forced, forced ? 0 : l.function[0]);
    NasCard c;
    NasCard_Begin(&c, forced ? "CONVM" : "CONV", DBT_LOAD, bf->elementId);
    NasCard_Line(&c, 0, "CV", nullptr);
    NasCard_Int(&c, bf->elementId);
    NasCard_Int(&c, prop);
    NasCard_Blank(&c);
    NasCard_Opt(&c, control);
    NasCard_Opt(&c, ambient);
    NasCard_Write(&c);
}

// Brings the constant loads of a transient run up in quarters over four time steps. With a step of
// 10, the table gives 0.25 at 10, 0.5 at 20 and 1.0 from 40 on.
void WriteRamp(int32_t rampLoad)
{
    const NastranWriterState* s = Nas_State();
    const double dt = s->nlTimeIncrement;
    const int32_t table = Nas_FreeTableId();
    // The table belongs to no function of the model, so its ID is marked as taken by hand;
    // otherwise a function table could be written under the same number.
    Nas_MarkTableWritten(table);
    NasCard c;
    NasCard_Begin(&c, "TLOAD1", DBT_LOAD_SET, rampLoad);
    NasCard_Line(&c, 0, "TL", nullptr);
    NasCard_Int(&c, rampLoad);
    NasCard_Int(&c, 1);
    NasCard_Blank(&c, 2);
    NasCard_Int(&c, table);
    NasCard_Write(&c);
    NasCard t;
    NasCard_Begin(&t, "TABLED2", DBT_FUNCTION, table);
    NasCard_Int(&t, table);
    NasCard_Real(&t, 0.0);
    // Fills the rest of the first line, so that the pairs of time and value begin on the next one.
    NasCard_Blank(&t, 6);
    // The last two points have the same value, so a linear continuation past 5 steps stays at 1.0.
    const double pts[] = {0.0, 0.0, dt, 0.25, 2 * dt, 0.5, 3 * dt, 0.75, 4 * dt, 1.0, 5 * dt, 1.0};
    for (double v : pts) NasCard_Real(&t, v);
    NasCard_Text(&t, "ENDT");
    NasCard_Write(&t);
}

void WriteNodalFlux(int32_t sid, int32_t id, const LoadRecord& l)
{
    NasCard c;
    NasCard_Begin(&c, "QHBDY", DBT_LOAD, id);
    NasCard_Int(&c, HeatLoadSid(l.function[0], sid));
    NasCard_Text(&c, "POINT");
    NasCard_Real(&c, l.value[0]);
    // An area factor of 1.0 leaves the nodal flux at the value of the load.
    NasCard_Real(&c, 1.0);
    NasCard_Int(&c, l.entity);
    NasCard_Write(&c);
}

void WriteNodalGeneration(int32_t sid, int32_t id, const LoadRecord& l)
{
    NasCard c;
    NasCard_Begin(&c, "SLOAD", DBT_LOAD, id);
    NasCard_Int(&c, HeatLoadSid(l.function[0], sid));
    NasCard_Int(&c, l.entity);
    NasCard_Real(&c, l.value[0]);
    NasCard_Write(&c);
}

void WriteElementGeneration(int32_t sid, int32_t id, const LoadRecord& l)
{
    NasCard c;
    NasCard_Begin(&c, "QVOL", DBT_LOAD, id);
    NasCard_Int(&c, HeatLoadSid(l.function[0], sid));
    NasCard_Real(&c, l.value[0]);
    NasCard_Blank(&c);
    NasCard_Int(&c, l.entity);
    NasCard_Write(&c);
}

// Surface flux on a boundary face: QVECT when the flux comes from a direction, else QBDY1.
void WriteHeatFluxLoad(int32_t sid, int32_t id, const LoadRecord& l)
{
    const NasBoundaryFace* bf = Nas_FindBoundaryFace(LoadRec_Face(l), l.entity);
    // Returns before HeatLoadSid is called, so a load without a surface neither creates a TLOAD1
    // nor counts as a constant load.
    if (!bf) return;
    const int32_t lsid = HeatLoadSid(l.function[0], sid);
    NasCard c;
    if (l.option[0]) {
        NasCard_Begin(&c, "QVECT", DBT_LOAD, id);
        NasCard_Line(&c, 0, "QV", nullptr);
        NasCard_Int(&c, lsid);
        NasCard_Real(&c, l.value[0]);
        NasCard_Real(&c, l.value[2]);
        NasCard_Blank(&c);
        // The first component decides for all three: if it has a function, the direction is given
        // by function IDs and value2 is not used.
        if (l.function2[0] != 0) {
            for (int i = 0; i < 3; ++i) {
                NasCard_Opt(&c, l.function2[i]);
                if (l.function2[i]) Nas_WriteFunctionTable(l.function2[i], 0, nullptr, 0);
            }
        } else {
            // The direction is written as a unit vector: (3, 0, 4) becomes (0.6, 0, 0.8). A zero
            // vector stays zero instead of being divided by its length.
            const double* v = l.value2;
            const double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
            for (int i = 0; i < 3; ++i) NasCard_Real(&c, n > 0.0 ? v[i] / n : 0.0);
        }
        NasCard_Blank(&c);
        NasCard_Int(&c, bf->elementId);
    } else {
        NasCard_Begin(&c, "QBDY1", DBT_LOAD, id);
        NasCard_Int(&c, lsid);
        NasCard_Real(&c, l.value[0]);
        NasCard_Int(&c, bf->elementId);
    }
    NasCard_Write(&c);
}

// Forced convection on a planar element goes to its tube; any other convection is written as a
// surface convection.
void WriteConvectionLoad(int32_t sid, int32_t setId, const LoadRecord& l, bool transient)
{
    if (l.option[0] && LoadRec_Face(l) != 0) {
        ElementRecord e{};
        int32_t ek = l.entity;
        // The same element types as IsPlanarHeatType, for which the preparation skipped forced
        // convection.
        if (Db_Read(ek, &e) && ((e.elemType >= 11 && e.elemType <= 24) || e.elemType == ELEM_PLOT_PLANAR)) {
            Nas_WriteTubeConvection(sid, setId, &l);
            return;
        }
    }
    // Called for its side effects alone: it writes the TLOAD1 of a time function or notes a
    // constant load. The SID it returns is dropped, since CONV and CONVM carry none.
    if (transient) HeatLoadSid(l.function[0], sid);
    WriteConvection(sid, setId, l);
}

// Radiation in an enclosure writes nothing here; its surfaces are described by the view and cavity
// cards. Radiation to space takes its ambient temperature from value[2] and its view factor from
// value[3], each with the function of the same index.
void WriteRadiationLoad(int32_t sid, int32_t id, const LoadRecord& l)
{
    if (l.option[0]) return;
    const NasBoundaryFace* bf = Nas_FindBoundaryFace(LoadRec_Face(l), l.entity);
    if (!bf) return;
    const int32_t amb = AmbientPoint(sid, l.value[2], l.function[2]);
    const int32_t control = ControlPoint(sid, l.value[3], 0, false, l.function[3]);
    NasCard c;
    NasCard_Begin(&c, "RADBC", DBT_LOAD, id);
    NasCard_Opt(&c, amb);
    NasCard_Real(&c, l.value[3]);
    NasCard_Opt(&c, control);
    NasCard_Int(&c, bf->elementId);
    NasCard_Write(&c);
}

// Walks the load set, which must already be expanded, and hands each heat load to the writer of
// its kind. Other kinds are passed over. The label counter moves for a heat load even when its
// writer finds no surface and writes nothing.
void WriteHeatLoadCards(int32_t sid, int32_t setId, bool transient)
{
    NastranWriterState* s = Nas_State();
    for (int32_t id : Db_Ids(DBT_LOAD, setId)) {
        LoadRecord l{};
        int32_t key = id;
        if (!Db_Read(key, &l, setId)) continue;
        switch (l.kind) {
        case NAS_LOAD_NODAL_FLUX:
            ++s->loadLabelId;
            WriteNodalFlux(sid, id, l);
            break;
        case NAS_LOAD_NODAL_GENERATION:
            ++s->loadLabelId;
            WriteNodalGeneration(sid, id, l);
            break;
        case NAS_LOAD_ELEM_GENERATION:
            ++s->loadLabelId;
            WriteElementGeneration(sid, id, l);
            break;
        case NAS_LOAD_HEAT_FLUX:
            ++s->loadLabelId;
            WriteHeatFluxLoad(sid, id, l);
            break;
        case NAS_LOAD_CONVECTION:
            ++s->loadLabelId;
            WriteConvectionLoad(sid, setId, l, transient);
            break;
        case NAS_LOAD_RADIATION:
            ++s->loadLabelId;
            WriteRadiationLoad(sid, id, l);
            break;
        default: break;
        }
    }
}

// The records are keyed by node, so the ID read from the set is also the point to hold.
void WriteFixedTemperatures(int32_t sid, int32_t setId)
{
    for (int32_t node : Db_Ids(DBT_NODAL_TEMP, setId)) {
        TemperatureRecord t{};
        int32_t key = node;
        if (Db_Read(key, &t, setId)) WriteFixedTemperature(sid, node, t.function, t.temperature);
    }
}

// The DLOAD of a transient run: the ramp of the constant loads, if any, and each time function's
// TLOAD1.
void WriteTransientDload(int32_t sid)
{
    const NastranWriterState* s = Nas_State();
    int32_t ramp = 0;
    if (s->heatStaticLoadSeen) {
        Msg_Print(MSGF_ERROR, NAS_MSG_HEAT_RAMP,
                  Txt_FormatReal(4.0 * s->nlTimeIncrement, s->fieldWidth, s->fieldPrecision));
        // Starts at a free load set number, and FreeDynamicId then moves past those already taken
        // by a TLOAD1 of this deck.
        ramp = FreeDynamicId(Db_NextId(1, DBT_LOAD_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1));
        WriteRamp(ramp);
    }
    if (!g_hl.timeLoads.empty() || ramp) {
        NasCard c;
        NasCard_Begin(&c, "DLOAD", DBT_LOAD_SET, sid);
        NasCard_Int(&c, sid);
        // An overall scale, followed by pairs of scale and SID. With a ramp 7 and one time
        // function on 101, the card reads 1.0, 1.0, 7, 1.0, 101 after its SID.
        NasCard_Real(&c, 1.0);
        if (ramp) {
            NasCard_Real(&c, 1.0);
            NasCard_Int(&c, ramp);
        }
        for (const auto& [fn, tl] : g_hl.timeLoads) {
            NasCard_Real(&c, 1.0);
            NasCard_Int(&c, tl);
        }
        NasCard_Write(&c);
    }
    // Reported even if the ramp was written, since the ramp alone does not mean that any load or
    // temperature follows a time function.
    if (g_hl.timeLoads.empty()) Msg_Print(MSGF_ERROR, NAS_MSG_NO_TIME_DEPENDENCE);
}

// No fixed temperature under SPC set 1: the case control's "SPC = 1" becomes a comment.
void CommentUnusedSpcOne()
{
    const NastranWriterState* s = Nas_State();
    if (!s->heatSpcOneUsed && s->heatCaseOffset > 0) {
        // Overwrites a single character in place, so the offset must point at the start of the
        // case control line. The position is then put back to where writing stopped, or the
        // following cards would overwrite the deck.
        const int64_t end = OutFile_Tell();
        OutFile_Seek(s->heatCaseOffset);
        OutFile_Write("$", 1);
        OutFile_Seek(end);
    }
}

}  // namespace

// A deck has at most two fluid materials, a plain one and one scaled by the convection factor,
// chosen by option[1]. Their IDs live in the writer state. The first call for a slot writes the
// cards, and later ones return its ID without looking at the load set record or at materialId.
int32_t Nas_WriteFluidMaterial(const LoadSetRecord* record, const LoadRecord* load, int32_t materialId)
{
    NastranWriterState* s = Nas_State();
    const LoadSetRecord& r = *record;
    const LoadRecord& l = *load;
    int32_t& slot = l.option[1] ? s->convMatIdScaled : s->convMatIdPlain;
    if (slot != 0) return slot;
    const int32_t m = materialId != 0 ? materialId : NextMaterialId();
    slot = m;
    // The factor applies to conductivity and specific heat alone. With a factor of 1.5, a
    // conductivity of 0.6 goes out as 0.9, while density and viscosity are unchanged.
    const double f = l.option[1] ? s->convectionFactor : 1.0;
    NasCard c;
    NasCard_Begin(&c, "MAT4", DBT_MATERIAL, m);
    NasCard_Line(&c, 0, "M4", nullptr);
    NasCard_Int(&c, m);
    NasCard_RealZ(&c, r.fluidConductivity * f);
    NasCard_RealZ(&c, r.fluidSpecificHeat * f);
    NasCard_RealZ(&c, r.fluidDensity);
    NasCard_Blank(&c);
    NasCard_RealZ(&c, r.fluidViscosity);
    NasCard_Write(&c);
    // Functions that are not over temperature are left out, so MATT4 is written only if at least
    // one of the three remains. Its fields line up with those of MAT4, hence the two blanks ahead
    // of the viscosity function.
    const int32_t fk = FunctionType(r.conductivityFunction) == FUNC_VS_TEMPERATURE ? r.conductivityFunction : 0;
    const int32_t fc = FunctionType(r.specificHeatFunction) == FUNC_VS_TEMPERATURE ? r.specificHeatFunction : 0;
    const int32_t fv = FunctionType(r.viscosityFunction) == FUNC_VS_TEMPERATURE ? r.viscosityFunction : 0;
    if (fk || fc || fv) {
        NasCard t;
        NasCard_Begin(&t, "MATT4", DBT_MATERIAL, m);
        NasCard_Line(&t, 0, "M4", nullptr);
        NasCard_Int(&t, m);
        NasCard_Opt(&t, fk);
        NasCard_Opt(&t, fc);
        NasCard_Blank(&t, 2);
        NasCard_Opt(&t, fv);
        NasCard_Write(&t);
        for (int32_t fn : {fk, fc, fv})
            if (fn) Nas_WriteFunctionTable(fn, 1, nullptr, 0);
    }
    return m;
}

// Nas_PrepareHeatBoundaries must have run for the same loads, as surface loads look up their
// boundary faces and are dropped if they find none.
void Nas_WriteHeatLoads(int32_t sid, int32_t setId)
{
    NastranWriterState* s = Nas_State();
    if (!s) return;
    Nas_SetFieldMode(NAS_CLASS_LOAD);
    Nas_RegisterScratch(ClearHeatLoadScratch);
    ClearHeatLoadScratch();
    s->dynLoadCounter = 100;
    const bool transient = s->analysisType == ATYPE_TRANSIENT_HEAT;
    // Paired with Expand_RemoveExpanded at the end. The loads have to be written between the two
    // calls.
    Nas_ExpandLoadSet(setId);
    WriteHeatLoadCards(sid, setId, transient);
    WriteFixedTemperatures(sid, setId);
    if (transient) {
        WriteTransientDload(sid);
        CommentUnusedSpcOne();
    }
    Expand_RemoveExpanded(setId, true);
}

// Returns value times the function at x = 0. A function with no points, or none that settles its
// value at 0, leaves value unscaled.
double Nas_FunctionValueAtZero(int32_t function, double value)
{
    std::vector<FunctionPointRecord> pts;
    for (int32_t id : Db_Ids(DBT_FUNCTION_POINT, function)) {
        FunctionPointRecord p{};
        int32_t key = id;
        if (Db_Read(key, &p, function)) pts.push_back(p);
    }
    // Points come in ID order, which need not be the order of x. The stable sort keeps points with
    // equal x, as in a step, in their stored order.
    std::stable_sort(pts.begin(), pts.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
    if (pts.empty()) return value;
    if (pts[0].x == 0.0) return value * pts[0].y;
    for (size_t k = 1; k < pts.size(); ++k) {
        const FunctionPointRecord& a = pts[k - 1];
        const FunctionPointRecord& b = pts[k];
        // Takes the first segment that ends past 0 and follows its line to x = 0. Points (-10, 2)
        // and (10, 4) give 4 - 10 * 2 / 20 = 3. If the function begins later, the same line is
        // extended backwards: (10, 2) and (20, 4) give 0. Vertical steps are skipped, as they
        // would divide by zero.
        if (b.x > 0.0 && std::fabs(b.x - a.x) > 1e-15) return value * (b.y - b.x * (b.y - a.y) / (b.x - a.x));
    }
    return value;
}

// Call after Nas_WriteHeatLoads, which collects the start temperatures of the held points.
void Nas_WriteHeatInitialTemperatures(int32_t sid, int32_t setId)
{
    // Nodes with a temperature in this set are written by Nas_WriteTemperatures, so they leave the
    // list first and do not get a second TEMP. What remains is written below, such as the scalar
    // points of ambient temperatures.
    for (int32_t node : Db_Ids(DBT_NODAL_TEMP, setId)) g_hl.initial.erase(node);
    Nas_WriteTemperatures(DBT_NODAL_TEMP, setId, sid, Nas_State()->analysisType == ATYPE_TRANSIENT_HEAT);
    for (const auto& [point, temperature] : g_hl.initial) {
        NasCard c;
        NasCard_Begin(&c, "TEMP", DBT_NODE, point);
        NasCard_Int(&c, sid);
        NasCard_Int(&c, point);
        NasCard_Real(&c, temperature);
        NasCard_Write(&c);
    }
}

// Couples a plate to the flow tube beside it. Each of the plate's two sides is matched to a piece
// of tube, which gets its own boundary element and CONVM. All checks come before the first card,
// so a false result leaves the deck and the model unchanged; true means that both sides were
// written.
bool Nas_WriteTubeConvection(int32_t sid, int32_t setId, const LoadRecord* load)
{
    NastranWriterState* s = Nas_State();
    // A copy, because a missing multiplier in value[3] is replaced further down.
    LoadRecord l = *load;
    ElementRecord e{};
    int32_t key = l.entity;
    if (!Db_Read(key, &e)) return false;
    const bool tria = e.topology == TOPO_TRIA3 || e.topology == TOPO_TRIA6;
    const bool quad = e.topology == TOPO_QUAD4 || e.topology == TOPO_QUAD8;
    if (!tria && !quad) return false;
    // The plate's two ends across the flow: (slot 0, slot 3) or (0, 2) on triangles, and (1, 2).
    const int32_t ends[2][2] = {{e.node[0], e.node[tria ? 2 : 3]}, {e.node[1], e.node[2]}};
    double xyz[2][2][3] = {};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            if (!HeatNodePosition(ends[i][j], xyz[i][j])) return false;
    // The nearest tube node of the load's flow (layer) to each end node.
    int32_t tube[2][2] = {};
    // Starts above any real distance. The comparison is strict, so of two equally near nodes the
    // first one found is kept. Tubes of other layers do not count, even if they are nearer.
    double best[2][2] = {{9.99e30, 9.99e30}, {9.99e30, 9.99e30}};
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord t{};
        int32_t tk = id;
        if (!Db_Read(tk, &t) || t.elemType != ELEM_TUBE || t.layer != l.layer) continue;
        for (int n = 0; n < 2; ++n) {
            double p[3];
            if (t.node[n] == 0 || !HeatNodePosition(t.node[n], p)) continue;
            for (int i = 0; i < 2; ++i)
                for (int j = 0; j < 2; ++j) {
                    const double d = std::hypot(p[0] - xyz[i][j][0], p[1] - xyz[i][j][1], p[2] - xyz[i][j][2]);
                    if (d < best[i][j]) {
                        best[i][j] = d;
                        tube[i][j] = t.node[n];
                    }
                }
        }
    }
    // Both ends of a side need a tube node, and not the same one, as a piece of tube needs two
    // different ends. A tube mesh much coarser than the plate can fail here.
    for (int i = 0; i < 2; ++i)
        if (tube[i][0] == 0 || tube[i][1] == 0 || tube[i][0] == tube[i][1]) {
            Msg_Print(MSGF_ERROR, NAS_MSG_TUBE_UNMATCHED, Shell_EntityTypeName(DBT_ELEMENT),
                      static_cast<long>(l.entity));
            return false;
        }
    // A zero, negative or undefined multiplier counts as 1.
    if (!(l.value[3] > 0.0)) l.value[3] = 1.0;
    LoadSetRecord ls{};
    int32_t lk = setId;
    if (!Db_Read(lk, &ls)) ls = LoadSetRecord{};
    // The tube lengths first: a tube of no surface is reported before any card is written.
    double perimeter[2];
    for (int i = 0; i < 2; ++i) {
        double a[3] = {}, b[3] = {};  // both nodes were placed in the search above
        HeatNodePosition(tube[i][0], a);
        HeatNodePosition(tube[i][1], b);
        // Despite the name, this is the outer surface of the tube piece: pi times diameter times
        // length. A diameter of 0.02 and a length of 0.5 give about 0.0314. It is the divisor of
        // the coefficient below, so a zero diameter must be caught here.
        perimeter[i] = M_PI * l.value[1] * std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
        if (std::fabs(perimeter[i]) < 1e-15) {
            Msg_Print(MSGF_ERROR, NAS_MSG_TUBE_AREA, Shell_EntityTypeName(DBT_ELEMENT), static_cast<long>(l.entity));
            return false;
        }
    }
    // A quad's area is the mean of its two possible splits into triangles. They agree on a flat
    // quad and differ on a warped one. For a flat 2 by 3 plate the four triangles are 3 each, and
    // half their sum is 6.
    const double area = tria ? Elem_TriangleArea(&e, 0, 1, 2)
                             : 0.5 * (Elem_TriangleArea(&e, 2, 0, 1) + Elem_TriangleArea(&e, 3, 0, 2) +
                                      Elem_TriangleArea(&e, 3, 0, 1) + Elem_TriangleArea(&e, 3, 1, 2));
    const int32_t activeLayer = Db_Header() ? Db_Header()->activeId[DBT_LAYER] : 0;
    int32_t fluid = 0;
    for (int i = 0; i < 2; ++i) {
        // Passing 0 looks the tube up by diameter, so tubes of equal diameter share one property.
        // A new row joins the table whose PHBDY cards Nas_WriteHeatBoundaryProperties writes.
        const int32_t b = Nas_FindOrAddBoundaryProperty(&l, 0, true, 0.0);
        const int32_t f = Nas_NextGeneratedElementId();
        NasCard c;
        NasCard_Begin(&c, "CHBDYP", DBT_ELEMENT, f);
        NasCard_Line(&c, 0, "CH", nullptr);
        NasCard_Int(&c, f);
        NasCard_Opt(&c, b);
        NasCard_Text(&c, "FTUBE");
        NasCard_Blank(&c, 2);
        NasCard_Opt(&c, tube[i][0]);
        NasCard_Opt(&c, tube[i][1]);
        NasCard_Write(&c);
        Nas_StorePlotElement(f, ELEM_PLOT_ONLY, TOPO_LINE2, tube[i], 2, l.layer, 0);
        for (int j = 0; j < 2; ++j) {
            const int32_t link[2] = {ends[i][j], tube[i][j]};
            // The links from plate to tube are for display and get no card, but they use up
            // generated IDs: if a tube element is 501, its links can be 502 and 503, and the
            // second tube 504.
            Nas_StorePlotElement(Nas_NextGeneratedElementId(), ELEM_PLOT_ONLY, TOPO_LINE2, link, 2, activeLayer,
                                 NAS_TUBE_LINK_COLOR);
        }
        // Written on the first pass and used for both sides.
        if (fluid == 0) fluid = Nas_WriteFluidMaterial(&ls, &l, 0);
        const double coefficient = ls.forcedConvCoefficient > 0.0 ? ls.forcedConvCoefficient : 1.0;
        const double fa = l.option[2] ? s->convectionFactor : 1.0;
        // With option[1] the fluid material is already scaled by the factor, and in the alternate
        // form the coefficient is divided by it. A factor of zero is left out of the division.
        const double fb =
            l.option[1] && ls.forcedConvAlternate && s->convectionFactor != 0.0 ? 1.0 / s->convectionFactor : 1.0;
        // Each side carries half of the plate, while the card works on the tube's surface, so the
        // coefficient is scaled by the ratio of the two. With a coefficient of 3, a plate area of
        // 4 and a tube surface of 0.5 it becomes 3 * 2 / 0.5 = 12, and 12 * 0.5 equals 3 * 2
        // again.
        const double coef = fa * fb * coefficient * l.value[3] * (area / 2.0) / perimeter[i];
        int32_t q = 0;
        // Sides with the same fluid and coefficient share one PCONVM, as the two sides of a
        // rectangular plate between equal tubes do.
        for (const auto& [m, value, prop] : g_hl.tubes)
            if (m == fluid && std::fabs(value - coef) <= 1e-15) q = prop;
        if (q == 0) {
            q = NextMaterialId();
            g_hl.tubes.push_back({fluid, coef, q});
            NasCard p;
            NasCard_Begin(&p, "PCONVM", DBT_PROPERTY, q);
            NasCard_Int(&p, q);
            NasCard_Int(&p, fluid);
            NasCard_Int(&p, ls.forcedConvAlternate ? 1 : 0);
            NasCard_Int(&p, ls.forcedConvExclude ? 0 : 1);
            NasCard_Real(&p, coef);
            NasCard_RealZ(&p, ls.forcedConvReynolds);
            NasCard_RealZ(&p, ls.forcedConvPrandtlIn);
            NasCard_RealZ(&p, ls.forcedConvPrandtlOut);
            NasCard_Write(&p);
        }
        // The flow rate, held constant: a function on it is not passed on here.
        const int32_t control = AmbientPoint(sid, l.value[0], 0);
        NasCard v;
        NasCard_Begin(&v, "CONVM", DBT_LOAD, f);
        NasCard_Line(&v, 0, "CV", nullptr);
        NasCard_Int(&v, f);
        NasCard_Int(&v, q);
        NasCard_Blank(&v);
        NasCard_Opt(&v, control);
        // The plate's own nodes take the place of an ambient point, so the tube exchanges heat
        // with the plate. They are in the same order as the tube nodes on the CHBDYP above, which
        // pairs each tube end with its nearest corner.
        NasCard_Opt(&v, ends[i][0]);
        NasCard_Opt(&v, ends[i][1]);
        NasCard_Write(&v);
    }
    return true;
}
