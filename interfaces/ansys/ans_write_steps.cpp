// Load steps and solution commands: the static load steps of the selected load sets with the
// delete commands between them, the nonlinear solution options, and the expansion-pass commands.
#include <cmath>
#include <cstdio>
#include <set>
#include <utility>
#include <vector>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/function_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/ansys/ans_write_internal.h"
#include "loads/expansion/expand_loads.h"

namespace {

constexpr int32_t SELECT_LIST = 1;                             // DBT_ID_BITS scratch list of the chosen load sets
constexpr int32_t CATEGORY_PLAIN = 23, SELECT_RULE_NONE = 90;  // the selection dialog's plain ID mode

bool HasRecords(int32_t type, int32_t set)
{
    return !Id_IsNone(Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, set, ID_MIN, 1));
}

// The load sets to write, in ID order: the one given, or the user's choice (every set when the
// writer runs without dialogs). Empty when nothing was chosen.
std::vector<int32_t> ChooseSets(int32_t loadSet)
{
    std::vector<int32_t> sets;
    if (loadSet > 0) {
        sets.push_back(loadSet);
        return sets;
    }
    if (Ans_StepDialogs()) {
        Db_DeleteSet(DBT_ID_BITS, SELECT_LIST);
        Db_DeleteSet(DBT_ID_RANGES, SELECT_LIST);
        const int32_t chosen = IfacePrompt_SelectEntities(
            Shell_MainWindow(), IFACE_SELECT_IDS, SELECT_RULE_NONE, CATEGORY_PLAIN, DBT_LOAD_SET, ANS_STR_SELECT_MANY,
            DBT_ID_RANGES, SELECT_LIST, 1, DBT_ID_BITS, SELECT_LIST, 1, 1);
        Db_DeleteSet(DBT_ID_RANGES, SELECT_LIST);
        if (chosen <= 0) return sets;
        for (int32_t id : Db_Ids(DBT_LOAD_SET))
            if (IdList_Contains(DBT_ID_BITS, SELECT_LIST, id)) sets.push_back(id);
        Db_DeleteSet(DBT_ID_BITS, SELECT_LIST);
        return sets;
    }
    for (int32_t id : Db_Ids(DBT_LOAD_SET)) sets.push_back(id);
    return sets;
}

}  // namespace

void Ans_WriteNonlinearOptions(const LoadSetRecord& ls)
{
    const AnsysWriterState* s = AnsysActiveWriter;
    if (ls.nlStiffnessMethod != 0) OutFile_Printf("SSTIF,ON\n");
    if (s->largeDeformation) OutFile_Printf("NLGEOM,ON\n");
    if (ls.nlIncrements != 0) {
        OutFile_Printf("NSUBST,%ld", static_cast<long>(ls.nlIncrements));
        if (ls.nlMaxBisections != 0)
            OutFile_Printf(",%ld", static_cast<long>(ls.nlIncrements) * static_cast<long>(ls.nlMaxBisections));
        OutFile_Printf("\n");
    }
    OutFile_Printf("AUTOTS,ON\n");
    if (ls.nlMaxIterations != 0) OutFile_Printf("NEQIT,%ld\n", static_cast<long>(ls.nlMaxIterations));
    switch (ls.nlStrategy) {
    case 0: OutFile_Printf("NROPT,AUTO\n"); break;
    case 1: OutFile_Printf("NROPT,FULL\n"); break;
    case 2: OutFile_Printf("NROPT,MODI\n"); break;
    default: break;
    }
    if (!ls.nlLineSearchOff) OutFile_Printf("LNSRCH,ON\n");
    const struct {
        uint8_t on;
        double tolerance;
        const char* label;
    } checks[] = {{ls.nlUseDispTol, ls.nlDispTol, "U"},
                  {ls.nlUseLoadTol, ls.nlLoadTol, "F"},
                  {ls.nlUseWorkTol, ls.nlWorkTol, "M"}};
    for (const auto& c : checks)
        if (c.on) OutFile_Printf("CNVTOL,%s,%s,0.001\n", c.label, Ans_Real(c.tolerance * 1000.0));
}

void Ans_WriteStepResets(int32_t loadSet, const LoadSetRecord& ls, bool displacementWritten)
{
    AnsysWriterState* s = AnsysActiveWriter;
    const bool rev5 = s->revision == 5;
    if (HasRecords(DBT_NODAL_TEMP, loadSet) || HasRecords(DBT_ELEM_TEMP, loadSet)) {
        OutFile_Printf(rev5 ? "BFEDELE,ALL,TEMP\n" : "TEDELE,ALL\n");
        OutFile_Printf(rev5 ? "BFDELE,ALL,TEMP\n" : "TDELE,ALL\n");
        if (s->heatTransfer) {
            OutFile_Printf("BFEDELE,ALL,HGEN\n");
            OutFile_Printf("BFDELE,ALL,HGEN\n");
        }
    }
    if (ls.accelBodyLoad || ls.velocityBodyLoad) OutFile_Printf("CGLOC,0,0,0\n");
    if (ls.accelBodyLoad) {
        OutFile_Printf("ACEL,0,0,0\n");
        OutFile_Printf("DCGOMG,0,0,0\n");
    }
    if (ls.velocityBodyLoad) OutFile_Printf("CGOMGA,0,0,0\n");
    if (s->temperaturesWritten) {
        OutFile_Printf("TUNIF,%s\n", Ans_Real(s->referenceTemperature));
        s->temperaturesWritten = 0;
    }
    if (HasRecords(DBT_LOAD, loadSet)) {
        OutFile_Printf("FDELE,ALL,ALL\n");
        OutFile_Printf(rev5 ? "SFEDELE,ALL,ALL,PRES\n" : "EPDELE,ALL,,,ALL\n");
        if (s->heatTransfer) {
            OutFile_Printf("SFEDELE,ALL,ALL,CONV\n");
            OutFile_Printf("SFEDELE,ALL,ALL,HFLUX\n");
        }
    }
    if (s->heatTransfer || !displacementWritten) return;
    OutFile_Printf("DDELE,ALL,ALL\n");
    const int32_t inForce = s->constraintSetInForce;
    if (!rev5 && inForce > 0 && HasRecords(DBT_CONSTRAINT_EQ, inForce)) OutFile_Printf("CEDELE,ALL\n");
    // The delete also removed the constraints of the set in force: they are written again.
    Ans_WriteConstraintSet(false, inForce);
}

void Ans_WriteExpansion(int32_t loadSet)
{
    AnsysWriterState* s = AnsysActiveWriter;
    const char* results = s->elementResults ? "YES" : "NO";
    LoadSetRecord ls{};
    if (loadSet > 0) Db_Read(loadSet, &ls);
    switch (s->analysisType) {
    case ATYPE_MODES:
    case ATYPE_BUCKLING:
        if (s->revision != 5) return;
        if (s->analysisType == ATYPE_BUCKLING) OutFile_Printf("EXPASS,ON\n");
        OutFile_Printf("MXPAND,%ld,%s,%s,%s\n", static_cast<long>(s->modeCount), Ans_Real(s->lowFrequency),
                       Ans_Real(s->highFrequency), results);
        return;
    case ATYPE_TRANSIENT: {
        OutFile_Printf("/SOLU\n");
        if (ls.dynFormulation == 2) {
            const long steps = ls.transientSteps;
            const long interval = ls.transientOutputInterval;
            OutFile_Printf("EXPASS,ON\n");
            OutFile_Printf("NUMEXP,%ld,0,%s,%s\n", interval != 0 ? steps / interval : steps,
                           Ans_Real(static_cast<double>(steps) * ls.transientTimeStep), results);
        }
        Ans_WriteSolve();
        OutFile_Printf("FINISH\n");
        return;
    }
    case ATYPE_FREQUENCY:
        OutFile_Printf("/SOLU\n");
        OutFile_Printf("EXPASS,ON\n");
        if (s->modeCount == 1) OutFile_Printf("EXPSOL,,%s,%s\n", Ans_Real(s->lowFrequency), results);
        else
            OutFile_Printf("NUMEXP,%ld,%s,%s,%s\n", static_cast<long>(s->modeCount), Ans_Real(s->lowFrequency),
                           Ans_Real(s->highFrequency), results);
        OutFile_Printf("HREXP,ALL\n");
        Ans_WriteSolve();
        OutFile_Printf("FINISH\n");
        return;
    default: return;
    }
}

bool Ans_WriteStaticLoadSteps(int32_t loadSet, bool* firstStep)
{
    AnsysWriterState* s = AnsysActiveWriter;
    if (Id_IsNone(Db_NextId(0, DBT_LOAD_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1))) return true;
    const std::vector<int32_t> sets = ChooseSets(loadSet);
    if (sets.empty()) return false;
    const bool modalPassLoads = loadSet > 0 && s->analysisType == ATYPE_MODES;
    for (size_t i = 0; i < sets.size(); ++i) {
        const int32_t set = sets[i];
        Expand_RemoveExpanded(set, true);
        const bool expanded = Expand_GeometricLoads(set, -1, false, true);
        LoadSetRecord ls{};
        Db_Read(set, &ls);
        auto undo = [&]() {
            if (expanded) Expand_RemoveExpanded(set, true);
        };
        if (s->nonlinear && s->analysisType == ATYPE_NL_STATIC && firstStep != nullptr && *firstStep) {
            if (ls.nlSolutionType == 0) {
                Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NONLINEAR_OPTIONS, static_cast<long>(set));
                undo();
                return false;
            }
            Ans_WriteNonlinearOptions(ls);
        }
        if (firstStep != nullptr) *firstStep = false;
        bool displacementWritten = false;
        if (modalPassLoads) {
            Ans_WritePressures(set);
            Ans_WriteNodalLoads(set, LOAD_DISPLACEMENT, &displacementWritten);
        } else {
            Ans_WriteBodyLoads(ls);
            Ans_WriteNodalLoads(set, LOAD_FORCE, nullptr);
            Ans_WritePressures(set);
            Ans_WriteNodalLoads(set, LOAD_DISPLACEMENT, &displacementWritten);
            if (s->heatTransfer) {
                Ans_WriteHeatLoads(set);
            } else {
                Ans_WriteTemperatures(set, DBT_NODAL_TEMP, true);
                Ans_WriteTemperatures(set, DBT_ELEM_TEMP, true);
            }
        }
        if (!s->continueFlag) {
            undo();
            return false;
        }
        Msg_Print(MSGF_WARNING, ANS_MSG_SET_TRANSLATED, Shell_EntityTypeName(DBT_LOAD_SET), static_cast<long>(set));
        if (i + 1 < sets.size()) {
            if (s->revision == 5) {
                Ans_LeavePrep7();
                Ans_WriteExpansion(0);
                Ans_WriteSolve();
            } else {
                OutFile_Printf("LWRITE\n");
            }
            Ans_WriteStepResets(set, ls, displacementWritten);
        } else if (s->revision == 4 && sets.size() > 1) {
            OutFile_Printf("LWRITE\n");
        }
        undo();
    }
    return true;
}

bool Ans_WriteRandomLoadSteps()
{
    const std::vector<int32_t> sets = ChooseSets(0);
    if (sets.empty()) return false;
    static const char* const PSD_LABELS[] = {"ACEL", "ACCG", "DISP", "VELO", "FORC"};
    std::set<std::pair<int32_t, int32_t>> enforced;  // (node, DOF) enforced by the previous set
    for (int32_t set : sets) {
        LoadSetRecord ls{};
        Db_Read(set, &ls);
        const int32_t table = ls.psdFunction;
        FunctionRecord f{};
        int32_t at = table;
        if (table <= 0 || !Db_Read(at, &f)) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_PSD_SELECTED, Shell_EntityTypeName(DBT_LOAD_SET),
                      static_cast<long>(set));
            continue;
        }
        const std::vector<FunctionPointRecord> points = Ans_FunctionPoints(table);
        bool finite = true;
        for (const auto& q : points) finite = finite && std::isfinite(q.x) && std::isfinite(q.y);
        // A spectrum without points (or with points that are not numbers) has no frequency range:
        // its damping would divide by zero, so the set writes no load step at all.
        if (points.empty() || !finite) {
            Msg_Print(MSGF_ERROR, ANS_MSG_PSD_NO_POINTS, Shell_EntityTypeName(DBT_LOAD_SET), static_cast<long>(set));
            continue;
        }
        const uint8_t psdType = ls.psdTypeAnsys;
        OutFile_Printf("PSDUNIT,%ld,%s\n", static_cast<long>(table), psdType <= 4 ? PSD_LABELS[psdType] : "ACEL");
        auto writeRows = [&](const char* head, bool x) {
            for (size_t i = 0; i < points.size(); ++i) {
                const double v = x ? points[i].x : points[i].y;
                if (i % 7 == 0) OutFile_Printf("%s, %ld, , %s", head, static_cast<long>(table), Ans_Real(v));
                else OutFile_Printf(" ,%s", Ans_Real(v));
                if (i % 7 == 6 || i + 1 == points.size()) OutFile_Printf("\n");
            }
        };
        writeRows("PSDFRQ", true);
        const double fmin = points.size() >= 2 ? points.front().x : 0.0;
        const double fmax = points.size() >= 2 ? points.back().x : 0.0;
        const double g = ls.structuralDamping;
        if (g != 0.0 && fmin + fmax != 0.0) {
            OutFile_Printf("BETAD,%s\n", Ans_Real(g / (fmin + fmax)));
            if (fmin * fmax != 0.0) OutFile_Printf("ALPHAD,%s\n", Ans_Real(g * fmin * fmax / (fmin + fmax)));
        }
        writeRows("PSDVAL", false);
        for (const auto& [node, k] : enforced) {
            char label[8];
            Ans_DofLabel(k, label);
            OutFile_Printf("D,%ld,", static_cast<long>(node));
            OutFile_Printf("%-4s,0\n", label);
        }
        enforced.clear();
        Expand_RemoveExpanded(set, true);
        const bool expanded = Expand_GeometricLoads(set, -1, false, true);
        const bool nodal = Ans_WriteNodalLoads(set, LOAD_FORCE, nullptr);
        const bool base = Ans_WriteNodalLoads(set, LOAD_DISPLACEMENT, nullptr);
        if (base)
            for (int32_t id : Db_Ids(DBT_LOAD, set)) {
                LoadRecord r;
                int32_t key = id;
                if (Db_Read(key, &r, set) && (r.kind == LOAD_DISPLACEMENT || r.kind == LOAD_ROTATION))
                    for (int32_t p = 0; p < 3; ++p)
                        if (LoadRec_ComponentOn(r, p))
                            enforced.insert({r.entity, p + (r.kind == LOAD_ROTATION ? 3 : 0)});
            }
        if (expanded) Expand_RemoveExpanded(set, true);
        if (nodal) OutFile_Printf("PFACT, %ld, NODE\n", static_cast<long>(table));
        if (base) OutFile_Printf("PFACT, %ld, BASE\n", static_cast<long>(table));
        if (!AnsysActiveWriter->continueFlag) return false;
    }
    return true;
}
