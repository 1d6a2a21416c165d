// The SAP4 writer's entry: the model checks, the node renumbering offer, the deck file chosen, the
// option dialog, the sections in their fixed order while ok holds, and the solver named by WINTESS
// started on a complete deck from an argument vector, with its job record.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/analysis_codes.h"
#include "core/analysis_job.h"
#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/records/load_set_record.h"
#include "core/msg/message_ask.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/util/file_util.h"
#include "core/util/txt_format.h"
#include "interfaces/deck/deck_element_kinds.h"
#include "interfaces/deck/deck_file.h"
#include "interfaces/deck/deck_loads.h"
#include "interfaces/deck/deck_run.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/nastran/nas_planar.h"
#include "interfaces/sap4/sap_messages.h"
#include "interfaces/sap4/sap_writer.h"
#include "platform/win/win_defs.h"

namespace {

void WriteSections(SapWriteOptions* o)
{
    void (*const sections[])() = {Sap_WriteHeading,       Sap_WriteControlCard, Sap_WriteNodes,
                                  Sap_WriteElementGroups, Sap_WriteNodalLoads,  Sap_WriteCaseMultipliers};
    Sap_BeamOrientationNodes(false);
    Sap_BoundaryDirectionNodes(false);
    Sap_CountGroups();
    for (auto section : sections) {
        if (!o->ok || OutFile_Error() != 0) return;
        section();
        if (section != Sap_WriteElementGroups) continue;
        if (o->normalsReversed) Msg_Print(MSGF_WARNING, SAP_MSG_NORMALS_SWAPPED);
        if (o->ok && o->displacementsOn && o->boundaryElementCount != 0) Sap_WriteBoundaryGroup();
    }
    if (o->ok && OutFile_Error() == 0 && o->analysisType != ATYPE_STATIC) Sap_WriteDynamicData();
}

// The load sets the deck takes loads from: those of the option dialog, of each load case and of
// the dynamic loads.
std::vector<int32_t> SapUsedLoadSets(const SapWriteOptions* o)
{
    std::vector<int32_t> sets;
    if (o->displacementsOn) sets.push_back(o->displacementSet);
    if (o->pressureOn) sets.push_back(o->pressureSet);
    if (o->temperatureOn) sets.push_back(o->temperatureSet);
    for (int32_t c = 1; Sap_LoadCase(c) != nullptr; ++c) sets.push_back(Sap_LoadCase(c)->loadSet);
    if (o->analysisType == ATYPE_TRANSIENT) sets.push_back(o->dynamicSet);
    return sets;
}

// The deck path with its extension replaced by ".011".
std::string ResultsPath(const char* deck)
{
    std::string r = deck;
    const size_t slash = r.rfind('/');
    const size_t dot = r.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) r.erase(dot);
    return r + ".011";
}

// The load set of the dynamic loads, asked until one has transient options; false on Cancel.
bool ChooseDynamicSet(SapWriteOptions* o)
{
    const ModelHeader* h = Db_Header();
    const int32_t active = h != nullptr ? h->activeId[DBT_LOAD_SET] : 0;
    for (;;) {
        const int32_t id =
            IfacePrompt_SelectEntity(Shell_MainWindow(), DBT_LOAD_SET, STR_SELECT_ONE_TO_TRANSLATE, 0, active, 1);
        if (id < 1) return false;
        LoadSetRecord set{};
        if (!Db_Read(id, &set)) set = LoadSetRecord{};
        if ((set.dynFormulation == 1 || set.dynFormulation == 2) && set.dynKind == 1) {
            o->dynamicSet = id;
            o->dynamicMethod = set.dynFormulation;
            return true;
        }
        Msg_Print(MSGF_ERROR | MSGF_BOX, SAP_MSG_DYNAMIC_MISMATCH, Shell_EntityTypeName(DBT_LOAD_SET),
                  static_cast<long>(id));
    }
}

}  // namespace

bool Sap_WriteDeckFile(const char* path, SapWriteOptions* o)
{
    SapActiveOptions = o;
    // Loads and constraints on geometry onto the mesh for this write; removed below on every path.
    DeckGeometryExpansion expansion;
    Deck_ExpandGeometry(&expansion, SapUsedLoadSets(o), o->constraintsOn ? o->constraintSet : 0);
    bool complete = false;
    if (!OutFile_Open(path, false)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, path, OutFile_ErrorText());
    } else {
        WriteSections(o);
        // Enforced motions go out only as the boundary elements of the set chosen for them.
        Deck_NameUnwrittenEnforcedMotions(SapUsedLoadSets(o), o->displacementsOn ? o->displacementSet : 0);
        // The deck has no card for constraint equations.
        if (o->constraintsOn) Deck_NameUnwrittenEquations(o->constraintSet);
        Deck_NameUnwrittenConstraintSets({o->constraintsOn ? o->constraintSet : 0});
        // The node cards carry the temperatures of the set chosen in the option dialog only.
        Deck_NameUnwrittenTemperatures(o->temperatureOn ? o->temperatureSet : 0);
        // A beam group holds no bar, and orients its beams by nodes.
        Deck_NameBarsAsBeams();
        Deck_NameOrientationVectorsAs("orientation nodes");
        // A plate group holds plates only (bending plates among them), and a spring goes out as a
        // boundary element, which the reader takes for a support.
        Deck_NameElementsWrittenAs(Deck_ElementsWhere([](const ElementRecord& e) {
                                       return e.elemType == ELEM_BENDING_PLATE &&
                                              (e.topology == TOPO_TRIA3 || e.topology == TOPO_QUAD4);
                                   }),
                                   "Plate Element(s) (a plate group)");
        Deck_NameElementsWrittenAs(Deck_ElementsWhere([](const ElementRecord& e) {
                                       return e.elemType == ELEM_SPRING && e.topology == TOPO_LINE2;
                                   }),
                                   "boundary elements (a boundary element group)");
        Deck_NameUnwrittenMaterialValues({42, 48, 50, 52, 54, 56, 100});  // no field on a material card
        // Beam and pipe groups take G from E and nu.
        Deck_NameDerivedShearModuliOf([o](const ElementRecord& e, const PropertyRecord&) {
            if (!Sap_WritesElement(e)) return false;
            const int32_t type = Sap_GroupType(e.elemType, e.topology, o->brickAsSolid);
            return type == 2 || type == 12;
        });
        // Beam and plate groups hold no reference temperature (a plate's temperature goes out
        // relative to it).
        Deck_NameUnwrittenMaterialValuesOf({51}, [o](const ElementRecord& e, const PropertyRecord&) {
            if (!Sap_WritesElement(e)) return false;
            const int32_t type = Sap_GroupType(e.elemType, e.topology, o->brickAsSolid);
            return type == 2 || type == 6;
        });
        // A deck refused on the way (a number wider than its columns, a coordinate without a text)
        // is not kept.
        if (o->ok != 0) complete = Deck_CloseOutput(path);
        else OutFile_Discard();
    }
    Deck_RemoveGeometryExpansion(&expansion);
    SapActiveOptions = nullptr;
    return complete;
}

bool Sap_StartSolver(const char* deckPath, bool run)
{
    const char* program = std::getenv("WINTESS");
    if (program == nullptr) return false;
    const bool usable = Deck_ProgramUsable(program);
    // Only an absolute path is started; a relative one would be found through the current folder.
    // On export it is said why nothing starts rather than passed over without a word.
    const bool relative = program[0] != '\0' && program[0] != '/';
    if (!run && relative) {
        Msg_Print(MSGF_ERROR, MSG_SOLVER_RELATIVE, program);
        return false;
    }
    if (!run) {
        if (!usable || Msg_Ask(MB_YESNO, MSG_ASK_BEGIN_SOLUTION) != 1) return false;
    } else if (!usable) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, relative ? MSG_SOLVER_RELATIVE : MSG_NO_SOLVER, program);
        return false;
    }
    char deck[DECK_PATH_CHARS];
    Txt_CopyBounded(deck, deckPath, sizeof deck);
    File_FullPath(deck);
    const std::string results = ResultsPath(deck);
    // A results file left from an earlier run must not be read as this run's.
    std::remove(results.c_str());
    const std::string window = std::to_string(static_cast<unsigned long>(Shell_MainWindow()));
    const char* argv[] = {program, deck, window.c_str(), nullptr};
    if (!File_RunProgram(argv, FILE_RUN_NOWAIT, "SAP4", nullptr)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, SAP_MSG_RUN_FAILED, program);
        return false;
    }
    // The solver posts the completion message itself; the record says which job it is.
    AnalysisJobRecord* record = Job_Create();
    if (record == nullptr) return false;
    record->runKind = PROG_SAP4;
    Txt_CopyBounded(record->jobPath, deck, JOB_PATH_CHARS);
    Txt_CopyBounded(record->resultsPath, results.c_str(), JOB_PATH_CHARS);
    record->window = 0;
    record->byMessage = 1;
    return true;
}

void Sap_WriteDeck(int32_t analysisType, uint8_t* modelChanged, uint8_t run)
{
    const MsgWorkScope work;  // the command keeps its own error flag
    SapWriteOptions o;
    Sap_ResetOptions(&o, analysisType);
    const ModelHeader* h = Db_Header();
    bool go = !(h != nullptr && h->notRebuilt && Msg_Ask(MB_YESNO, MSG_ASK_NOT_REBUILT) != 1);
    if (go) {
        bool flipped = false;
        go = Nas_CheckPlanarModel(Shell_MainWindow(), &flipped, true, false, true, false, 1, 1, false);
        if (flipped && modelChanged != nullptr) *modelChanged = 1;
    }
    if (go) Sap_OfferNodeRenumbering(Shell_MainWindow(), modelChanged);
    char path[DECK_PATH_CHARS] = "";
    bool append = false;
    go = go && Deck_ChooseFile(run != 0, "SAP", ".sap", "*.SAP", SAP_STR_LABEL, SAP_STR_FILTER, path, &append);
    if (go && analysisType == ATYPE_TRANSIENT) go = ChooseDynamicSet(&o);
    if (go && (analysisType == ATYPE_TRANSIENT || analysisType == ATYPE_RESPONSE_SPECTRUM)) {
        SapActiveOptions = &o;
        go = IfacePrompt_RunDialog(Shell_MainWindow(), SAP_IDD_DYNAMIC) == IDOK;
        SapActiveOptions = nullptr;
    }
    if (go) {
        if (h != nullptr && h->activeId[DBT_CONSTRAINT_SET] > 0) {
            o.constraintsOn = 1;
            o.constraintSet = h->activeId[DBT_CONSTRAINT_SET];
        }
        // The enforced motions and the temperatures of the active load set are written unless the
        // dialog turns them off: left off, the deck would drop them.
        const int32_t active = h != nullptr ? h->activeId[DBT_LOAD_SET] : 0;
        if (analysisType == ATYPE_STATIC && Deck_SetHoldsEnforcedMotions(active)) {
            o.displacementsOn = 1;
            o.displacementSet = active;
        }
        if (analysisType == ATYPE_STATIC && Deck_SetHoldsTemperatures(active)) {
            o.temperatureOn = 1;
            o.temperatureSet = active;
        }
        SapActiveOptions = &o;
        go = IfacePrompt_RunDialog(Shell_MainWindow(), SAP_IDD_OPTIONS) == IDOK;
        SapActiveOptions = nullptr;
    }
    Sap_ClearLoadCases();
    if (go && o.analysisType == ATYPE_STATIC && o.loadCasesOn) {
        // A model without load sets has one load case on the control card and no dialog.
        if (Db_CountRecords(DBT_LOAD_SET) == 0) {
            o.loadCasesOn = 0;
        } else {
            SapActiveOptions = &o;
            IfacePrompt_RunDialog(Shell_MainWindow(), SAP_IDD_LOAD_CASES);
            SapActiveOptions = nullptr;
            // The dialog's Cancel ends the list of cases; with none defined it cancels the export.
            if (o.loadCaseCount == 0) go = false;
        }
    }
    if (!go) {
        return;
    }
    const bool complete = Sap_WriteDeckFile(path, &o);
    Sap_ClearLoadCases();
    // Only a deck written to its end goes to the solver; the closing line comes last.
    if (!complete) Msg_Print(MSGF_ERROR, MSG_NOT_RUN, path);
    if (Msg_ErrorOccurred()) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ERRORS_OCCURRED);
    if (complete) Sap_StartSolver(path, run != 0);
}
