// Model data of the ABAQUS deck besides elements and materials: fixed freedoms (*BOUNDARY),
// constraint equations (*EQUATION), the all-node set and initial conditions, beam end releases
// (*RELEASE) and the amplitudes of functions vs. time or frequency (*AMPLITUDE).
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/constraint_record.h"
#include "core/records/function_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/util/txt_format.h"
#include "interfaces/abaqus/abaqus_writer.h"
#include "interfaces/deck/deck_loads.h"
#include "interfaces/interfaces_messages.h"
#include "loads/expansion/expand_constraints.h"

namespace {

constexpr int32_t MSG_EMPTY_AMPLITUDE = 11296;
// "You must specify the Stefan-Boltzmann Constant and Temperature Offset for Radiation Analysis."
constexpr int32_t MSG_NO_STEFAN_BOLTZMANN = 28151;
constexpr int32_t LOAD_NODAL_VELOCITY = 5;
constexpr int32_t LOAD_NODAL_ROT_VELOCITY = 6;
constexpr const char* const RELEASE_TEXT[8] = {"", "T", "M1", "M1-T", "M2", "M2-T", "M1-M2", "ALLM"};

const char* BoundaryReal(double v) { return Txt_FormatReal(v, 10, 6); }

// Constraints on geometry reach the deck as the nodal constraints of their expansion; a set whose
// constraints on geometry could not all be expanded is named as written incomplete.
void ExpandGeometryConstraints(int32_t setId)
{
    if (setId <= 0) return;
    Expand_RestoreConstraints(setId);
    if (!Expand_GeometricConstraints(setId, -1, false, true))
        Msg_Print(MSGF_ERROR, MSG_GEOMETRY_CONSTRAINTS_INCOMPLETE, Shell_EntityTypeName(DBT_CONSTRAINT_SET),
                  static_cast<long>(setId));
}

bool ReadFunction(int32_t id, FunctionRecord* f)
{
    int32_t at = id;
    return id > 0 && Db_Read(at, f);
}

std::vector<FunctionPointRecord> FunctionPoints(int32_t id)
{
    std::vector<FunctionPointRecord> points;
    for (int32_t p : Db_Ids(DBT_FUNCTION_POINT, id)) {
        FunctionPointRecord r;
        int32_t at = p;
        if (Db_Read(at, &r, id)) points.push_back(r);
    }
    return points;
}

// The digits of the times: four, or more where four would print two different times alike.
int32_t TimeDigits(const std::vector<FunctionPointRecord>& points)
{
    for (int32_t digits : {4, 6, 8, 10, 12, 15}) {
        bool distinct = true;
        std::string previous;
        for (size_t k = 0; k < points.size() && distinct; ++k) {
            const std::string text = Txt_FormatReal(points[k].x, digits + 4, digits);
            Txt_ResetRing();
            if (k > 0 && text == previous && points[k].x != points[k - 1].x) distinct = false;
            previous = text;
        }
        if (distinct) return digits;
    }
    return 15;
}

void WriteBoundary(uint8_t equations, int32_t constraintSet, uint8_t* headerPending, int32_t modelSet = 0);

bool AnyPermanentConstraint()
{
    for (int32_t id : Db_Ids(DBT_NODE)) {
        NodeRecord n;
        int32_t at = id;
        if (!Db_Read(at, &n)) continue;
        for (int k = 0; k < 6; ++k)
            if (n.permConstraint[k]) return true;
    }
    return false;
}

}  // namespace

namespace {
std::set<int32_t> g_abqConstraintSetsWritten;  // the sets the model and its steps hold
}  // namespace

void Abq_ForgetConstraintSetsWritten() { g_abqConstraintSetsWritten.clear(); }
const std::set<int32_t>& Abq_ConstraintSetsWritten() { return g_abqConstraintSetsWritten; }

void Abq_WriteBoundary(uint8_t equations, int32_t constraintSet, uint8_t* headerPending)
{
    g_abqConstraintSetsWritten.insert(constraintSet);
    ExpandGeometryConstraints(constraintSet);
    WriteBoundary(equations, constraintSet, headerPending);
    if (constraintSet > 0) Expand_RestoreConstraints(constraintSet);
}

// A step's *BOUNDARY, OP=NEW removes every constraint in effect, the model's own among them: the
// step's block restates the model's constraint set with the step's, so the model's supports hold in
// every step whatever sets the user picked.
void Abq_WriteStepBoundary(int32_t stepSet, uint8_t* headerPending)
{
    const AbqWriteOptions* o = ActiveWriterOptions;
    const int32_t set = o->stepConstraints ? stepSet : 0;
    const int32_t modelSet =
        o->constraintOp == 0 && o->writeKinematicSet && o->kinematicConstraintSet != set ? o->kinematicConstraintSet : 0;
    // A node's permanent constraints are written with every block: a step without sets still
    // writes them where no model-level block holds them, or where OP=NEW removed that block.
    const bool permanent = (!o->writeKinematicSet || o->constraintOp == 0) && AnyPermanentConstraint();
    if (modelSet <= 0 && !o->stepConstraints && !permanent) return;
    g_abqConstraintSetsWritten.insert(set);
    g_abqConstraintSetsWritten.insert(modelSet);
    ExpandGeometryConstraints(set);
    ExpandGeometryConstraints(modelSet);
    WriteBoundary(0, set, headerPending, modelSet);
    if (set > 0) Expand_RestoreConstraints(set);
    if (modelSet > 0) Expand_RestoreConstraints(modelSet);
}

namespace {

void WriteBoundary(uint8_t equations, int32_t constraintSet, uint8_t* headerPending, int32_t modelSet)
{
    const AbqWriteOptions* o = ActiveWriterOptions;
    for (int32_t id : Db_Ids(DBT_NODE)) {
        NodeRecord n;
        int32_t at = id;
        if (!Db_Read(at, &n)) continue;
        uint8_t fixed[6];
        std::memcpy(fixed, n.permConstraint, sizeof fixed);
        NodalConstraintRecord c;
        at = id;
        if (constraintSet > 0 && Db_Read(at, &c, constraintSet))
            for (int k = 0; k < 6; ++k) fixed[k] = static_cast<uint8_t>(fixed[k] | c.dof[k]);
        at = id;
        if (modelSet > 0 && Db_Read(at, &c, modelSet))
            for (int k = 0; k < 6; ++k) fixed[k] = static_cast<uint8_t>(fixed[k] | c.dof[k]);
        for (int k = 0; k < 6; ++k) {
            if (*headerPending) {
                if (equations) OutFile_Printf("*BOUNDARY\n");
                else OutFile_Printf("*BOUNDARY, OP=%s\n", o->constraintOp ? "MOD" : "NEW");
                *headerPending = 0;
            }
            if (fixed[k]) OutFile_Printf("%5ld,%5i\n", static_cast<long>(id), k + 1);
        }
    }
    if (constraintSet <= 0) return;
    if (!equations) {
        // *EQUATION is model data: a step's constraint set gives its equations only where it is
        // also the model's constraint set.
        const int32_t n = Db_CountRecords(DBT_CONSTRAINT_EQ, constraintSet);
        if (n > 0 && !(o->writeKinematicSet && o->kinematicConstraintSet == constraintSet))
            Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                          "Skipping %ld Constraint Equation(s) of Constraint Set %ld in the step: equations are "
                          "written with the model's constraint set",
                          1L * n, 1L * constraintSet);
        return;
    }
    bool started = false;
    for (int32_t id : Db_Ids(DBT_CONSTRAINT_EQ, constraintSet)) {
        ConstraintEquationRecord eq;
        int32_t at = id;
        if (!Db_Read(at, &eq, constraintSet)) continue;
        int32_t terms = 0;
        for (int k = 0; k < CONSTRAINT_EQ_TERMS; ++k)
            if (eq.node[k] != 0) ++terms;
        if (terms == 0) continue;
        if (!started) OutFile_Printf("*EQUATION\n");
        started = true;
        OutFile_Printf("%5i\n", terms);
        int32_t onLine = 0;
        for (int k = 0; k < CONSTRAINT_EQ_TERMS; ++k) {
            if (eq.node[k] == 0) continue;
            OutFile_Printf(onLine == 0 ? "%ld,%i,%s" : ",%ld,%i,%s", static_cast<long>(eq.node[k]), eq.dof[k],
                           BoundaryReal(eq.coefficient[k]));
            if (++onLine == 4) {
                OutFile_Printf("\n");
                onLine = 0;
            }
        }
        if (onLine != 0) OutFile_Printf("\n");
    }
}

}  // namespace

void Abq_WriteAllNodeSet()
{
    const ModelHeader* h = Db_Header();
    long low = 0, high = 0;
    if (h != nullptr && h->highestId[DBT_NODE] >= h->lowestId[DBT_NODE]) {
        low = h->lowestId[DBT_NODE];
        high = h->highestId[DBT_NODE];
    }
    OutFile_Printf("*NSET, GENERATE, NSET=N_ALL\n%5ld,%5ld\n", low, high);
}

// CalculiX radiates only with the Stefan-Boltzmann constant of *PHYSICAL CONSTANTS: a model whose
// loads radiate takes it, and the absolute zero, from the first load set holding a radiation load
// where the initial conditions do not write them; a model radiating without a constant names it.
void Abq_WriteRadiationConstants(int32_t initialLoadSet)
{
    LoadSetRecord ls;
    int32_t at = initialLoadSet;
    if (initialLoadSet > 0 && Db_Read(at, &ls) && ls.thermalBodyLoad && std::fabs(ls.stefanBoltzmann) > 1e-15) return;
    for (int32_t set : Db_Ids(DBT_LOAD_SET)) {
        bool radiates = false;
        for (int32_t id : Db_Ids(DBT_LOAD, set)) {
            LoadRecord r;
            at = id;
            if (Db_Read(at, &r, set) && r.kind == LOAD_RADIATION) {
                radiates = true;
                break;
            }
        }
        at = set;
        if (!radiates || !Db_Read(at, &ls)) continue;
        if (std::fabs(ls.stefanBoltzmann) <= 1e-15) {
            Msg_Print(MSGF_ERROR, MSG_NO_STEFAN_BOLTZMANN);
            return;
        }
        OutFile_Printf("*PHYSICAL CONSTANTS, ABSOLUTE ZERO = %s, STEFAN BOLTZMANN = %s\n",
                       BoundaryReal(-ls.absoluteOffset), BoundaryReal(ls.stefanBoltzmann));
        return;
    }
}

void Abq_WriteInitialConditions(int32_t loadSet)
{
    LoadSetRecord ls;
    int32_t at = loadSet;
    if (loadSet > 0 && Db_Read(at, &ls) && ls.thermalBodyLoad) {
        // The load set keeps the offset of its temperatures from the absolute zero.
        OutFile_Printf("*PHYSICAL CONSTANTS, ABSOLUTE ZERO = %s", BoundaryReal(-ls.absoluteOffset));
        if (std::fabs(ls.stefanBoltzmann) > 1e-15)
            OutFile_Printf(", STEFAN BOLTZMANN = %s", BoundaryReal(ls.stefanBoltzmann));
        OutFile_Printf("\n");
        Abq_WriteAllNodeSet();
        OutFile_Printf("*INITIAL CONDITIONS, TYPE=TEMPERATURE\n%5s,%10s\n", "N_ALL",
                       BoundaryReal(ls.defaultTemperature));
    }
    if (loadSet <= 0) return;
    bool first = true;
    for (int32_t id : Db_Ids(DBT_NODAL_TEMP, loadSet)) {
        TemperatureRecord t;
        at = id;
        if (!Db_Read(at, &t, loadSet)) continue;
        if (first) OutFile_Printf("*INITIAL CONDITIONS, TYPE=TEMPERATURE\n");
        first = false;
        OutFile_Printf("%5ld,%10s\n", static_cast<long>(id), BoundaryReal(t.temperature));
    }
    std::map<int32_t, std::array<double, 6>> velocity;
    for (int32_t id : Db_Ids(DBT_LOAD, loadSet)) {
        LoadRecord l;
        at = id;
        if (!Db_Read(at, &l, loadSet)) continue;
        if (l.kind != LOAD_NODAL_VELOCITY && l.kind != LOAD_NODAL_ROT_VELOCITY) continue;
        // The record holds global components: a velocity given in another system is the global
        // vector of the components it sets there (it was turned a second time).
        double v[3];
        Deck_LoadVectorInSystem(l, 0, v);
        std::array<double, 6>& sum = velocity[l.entity];
        const int base = l.kind == LOAD_NODAL_VELOCITY ? 0 : 3;
        for (int k = 0; k < 3; ++k) sum[static_cast<size_t>(base + k)] += v[k];
    }
    first = true;
    for (const auto& [node, sum] : velocity) {
        for (int k = 0; k < 6; ++k) {
            if (std::fabs(sum[static_cast<size_t>(k)]) <= 1e-15) continue;
            if (first) OutFile_Printf("*INITIAL CONDITIONS, TYPE=VELOCITY\n");
            first = false;
            OutFile_Printf("%5ld,%5i,%8s\n", static_cast<long>(node), k + 1,
                           Txt_FormatReal(sum[static_cast<size_t>(k)], 10, 6));
        }
    }
}

void Abq_WriteReleases()
{
    bool started = false;
    for (int32_t id : Db_Ids(DBT_ID_ORDER, ABQ_ORDER_RELEASES)) {
        IdOrderRecord r;
        int32_t at = id;
        if (!Db_Read(at, &r, ABQ_ORDER_RELEASES)) continue;
        const int32_t codes[2] = {r.entry, r.present};
        for (int32_t end = 0; end < 2; ++end) {
            if (codes[end] <= 0) continue;
            if (!started) OutFile_Printf("*RELEASE\n");
            started = true;
            OutFile_Printf(" %ld, S%1i, %s\n", static_cast<long>(id), end + 1,
                           codes[end] < 8 ? RELEASE_TEXT[codes[end]] : "    ");
        }
    }
}

bool Abq_AmplitudeWritten(int32_t functionId)
{
    FunctionRecord f;
    if (!ReadFunction(functionId, &f)) return false;
    if (f.funcType != FUNC_VS_TIME && f.funcType != FUNC_VS_FREQUENCY) return false;
    return !Id_IsNone(Db_NextId(0, DBT_FUNCTION_POINT, DB_SEEK_AT_OR_AFTER, functionId, ID_MIN, 1));
}

void Abq_WriteAmplitudes()
{
    for (int32_t id : Db_Ids(DBT_FUNCTION)) {
        FunctionRecord f;
        if (!ReadFunction(id, &f)) continue;
        if (f.funcType != FUNC_VS_TIME && f.funcType != FUNC_VS_FREQUENCY) continue;
        const std::vector<FunctionPointRecord> points = FunctionPoints(id);
        // An amplitude without points is refused by the solver: it is reported and left out, and
        // the loads that name it are written without it.
        if (points.empty()) {
            Msg_Print(MSGF_ERROR, MSG_EMPTY_AMPLITUDE, Shell_EntityTypeName(DBT_FUNCTION), static_cast<long>(id));
            continue;
        }
        char title[27];
        std::memcpy(title, f.title, 26);
        title[26] = '\0';
        Abq_WriteComment(DBT_FUNCTION, id, title);
        OutFile_Printf("*AMPLITUDE, NAME=AM%s, DEFINITION=TABULAR\n", Abq_EntityName(DBT_FUNCTION, id, 0));
        const int32_t digits = TimeDigits(points);
        for (size_t k = 0; k < points.size(); ++k) {
            OutFile_Printf(k % 4 == 0 ? "%8s,%10s" : ",%8s,%10s", Txt_FormatReal(points[k].x, digits + 4, digits),
                           Txt_FormatReal(points[k].y, 10, 6));
            if (k % 4 == 3) OutFile_Printf("\n");
        }
        if (points.size() % 4 != 0) OutFile_Printf("\n");
    }
}
