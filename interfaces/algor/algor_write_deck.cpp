// The ALGOR writer's entry and its working record: the defaults, the questions and dialogs before
// the file, the expansions of loads and constraints on geometry (removed again however the write
// ends), the sections in their fixed order while ok holds, and the closing messages.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <vector>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_ask.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "core/records/load_set_record.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/util/file_util.h"
#include "core/util/txt_format.h"
#include "editing/modify/mod_renumber.h"
#include "interfaces/algor/algor_messages.h"
#include "interfaces/algor/algor_writer.h"
#include "interfaces/deck/deck_file.h"
#include "interfaces/deck/deck_loads.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/nastran/nas_planar.h"
#include "platform/win/win_defs.h"

AlgorWriteOptions* AlgorActiveOptions = nullptr;

namespace {

// The selection lists of the load sets chosen as load cases (the shared selection list).
constexpr int32_t ALGOR_SELECT_LIST = 1;
constexpr int32_t ALGOR_CATEGORY_PLAIN = 23, ALGOR_SELECT_RULE_NONE = 90;

// What lives beside the working record for one write (and the test clock).
struct AlgorWriterModule {
    time_t (*clock)() = nullptr;
    std::vector<int32_t> caseSets;
};
AlgorWriterModule g_algorWriter;

bool AlgorSectionOk(const AlgorWriteOptions* o) { return o->ok && OutFile_Error() == 0; }

void AlgorWriteSections(AlgorWriteOptions* o)
{
    Algor_WriteTitle();
    if (!AlgorSectionOk(o)) return;
    Algor_WriteMasterControl();
    if (!AlgorSectionOk(o)) return;
    Algor_WriteNodes();
    if (!AlgorSectionOk(o)) return;
    if (o->rigidCount != 0) {
        Algor_WriteRigidGroup();
        if (!AlgorSectionOk(o)) return;
    }
    Algor_WriteElementGroups();
    if (!AlgorSectionOk(o)) return;
    if (o->normalsSwapped) Msg_Print(MSGF_WARNING, ALGOR_MSG_NORMALS_SWAPPED);
    if (o->boundaryOn && o->boundaryNodeCount != 0) {
        Algor_WriteBoundaryGroup();
        if (!AlgorSectionOk(o)) return;
    }
    Algor_WriteNodalLoads();
    if (!AlgorSectionOk(o)) return;
    Algor_WriteCaseMultipliers();
    if (!AlgorSectionOk(o)) return;
    if (o->analysisType == ATYPE_MODES) Algor_WriteModalControl();
}

// The load sets expanded by this write, each once: the boundary set, then (static) the pressure
// and temperature sets and the load cases.
std::vector<int32_t> AlgorExpandedSets(const AlgorWriteOptions* o)
{
    std::vector<int32_t> sets;
    std::set<int32_t> seen;
    auto add = [&](int32_t s) {
        if (s > 0 && seen.insert(s).second) sets.push_back(s);
    };
    if (o->boundaryOn) add(o->boundarySet);
    if (o->analysisType == ATYPE_STATIC) {
        if (o->pressureOn) add(o->pressureSet);
        if (o->temperatureOn) add(o->temperatureSet);
        if (o->otherLoadsOn)
            for (int32_t s : g_algorWriter.caseSets) add(s);
    }
    return sets;
}

}  // namespace

void Algor_ResetOptions(AlgorWriteOptions* o, int32_t analysisType)
{
    std::memset(o, 0, sizeof *o);
    o->analysisType = analysisType;
    o->ok = 1;
    o->frequencyCount = 10;
    o->maxIterations = 16;
    o->convergenceTolerance = 1e-5;
    o->sturmCheck = 1;
    o->weightConstant = ALGOR_DEFAULT_WEIGHT_CONSTANT;
    o->massConstant = 1.0;
    o->plateOption = 1;
}

void Algor_SetClock(time_t (*clock)()) { g_algorWriter.clock = clock; }

time_t Algor_Now() { return g_algorWriter.clock != nullptr ? g_algorWriter.clock() : std::time(nullptr); }

void AlgorWriter_Reset()
{
    g_algorWriter = AlgorWriterModule{};
    AlgorActiveOptions = nullptr;
}

void Algor_SetCaseSets(const std::vector<int32_t>& sets)
{
    g_algorWriter.caseSets.clear();
    for (int32_t s : sets)
        if (s > 0) g_algorWriter.caseSets.push_back(s);
    std::sort(g_algorWriter.caseSets.begin(), g_algorWriter.caseSets.end());
    g_algorWriter.caseSets.erase(std::unique(g_algorWriter.caseSets.begin(), g_algorWriter.caseSets.end()),
                                 g_algorWriter.caseSets.end());
    if (AlgorActiveOptions != nullptr)
        AlgorActiveOptions->caseSetCount = static_cast<int32_t>(g_algorWriter.caseSets.size());
}

const std::vector<int32_t>& Algor_CaseSets() { return g_algorWriter.caseSets; }

bool Algor_FitsField(long value, int32_t width, int32_t entityType, long entityId, const char* field)
{
    long limit = 1;
    for (int32_t k = 0; k < width; ++k) limit *= 10;
    if (value < limit && value > -limit / 10) return true;
    Msg_Print(MSGF_ERROR, ALGOR_MSG_FIELD_TOO_WIDE, Shell_EntityTypeName(entityType), entityId, field, value, width);
    if (AlgorActiveOptions != nullptr) AlgorActiveOptions->ok = 0;
    return false;
}

bool Algor_WriteDeckFile(const char* path, bool append, AlgorWriteOptions* o)
{
    AlgorActiveOptions = o;
    if (o->analysisType != ATYPE_STATIC || !o->otherLoadsOn) g_algorWriter.caseSets.clear();
    o->caseSetCount = static_cast<int32_t>(g_algorWriter.caseSets.size());
    // Loads and constraints on geometry onto the mesh, each set once; removed below whatever happens.
    DeckGeometryExpansion expansion;
    Deck_ExpandGeometry(&expansion, AlgorExpandedSets(o), o->constraintOn ? o->constraintSet : 0);
    bool complete = false;
    if (!OutFile_Open(path, append)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, path, OutFile_ErrorText());
    } else {
        o->highestNode = 0;
        for (int32_t id : Db_Ids(DBT_NODE)) o->highestNode = id;
        Algor_CountGroups();
        Algor_BeamOrientationNodes(false);
        Algor_BoundaryNodes(false);
        if (o->boundaryOn && o->boundaryNodeCount != 0) ++o->groupCount;
        if (o->rigidCount != 0) ++o->groupCount;
        LoadSetRecord set;
        if (o->temperatureOn && Db_Read(o->temperatureSet, &set)) {
            o->defaultTemperatureOn = set.thermalBodyLoad != 0;
            o->defaultTemperature = std::isfinite(set.defaultTemperature) ? set.defaultTemperature : 0.0;
            Deck_NoteDefaultTemperatureAtNodes(o->temperatureSet);
        }
        AlgorWriteSections(o);
        // Enforced motions go out only as the boundary elements of the set chosen for them.
        Deck_NameUnwrittenEnforcedMotions(AlgorExpandedSets(o), o->boundaryOn ? o->boundarySet : 0);
        // The model file has no record for constraint equations or material tables.
        if (o->constraintOn) Deck_NameUnwrittenEquations(o->constraintSet);
        Deck_NameUnwrittenConstraintSets({o->constraintOn ? o->constraintSet : 0});
        Deck_NameUnwrittenMaterialTables();
        Deck_NameBarsAsBeams();  // a truss or beam group holds no bar
        Deck_NameUnwrittenTemperatures(o->temperatureOn ? o->temperatureSet : 0);
        Deck_NameUnwrittenMaterialValues({42, 48, 50, 100});  // no field in the format
        // Beam and pipe groups take G from E and nu.
        Deck_NameDerivedShearModuliOf([](const ElementRecord& e, const PropertyRecord&) {
            const bool line = e.elemType == ELEM_BAR || e.elemType == ELEM_BEAM || e.elemType == ELEM_TUBE ||
                              e.elemType == ELEM_CURVED_TUBE;
            return line && Algor_IsElementSupported(e.elemType, e.topology);
        });
        // Plates and laminates take their element temperatures relative to the reference
        // temperature and hold no field for it; only the laminates' ply materials hold the limits.
        Deck_NameUnwrittenMaterialValuesOf({51}, [](const ElementRecord& e, const PropertyRecord&) {
            return Algor_IsElementSupported(e.elemType, e.topology) &&
                   (e.elemType == ELEM_PLATE || e.elemType == ELEM_LAMINATE);
        });
        Deck_NameUnwrittenMaterialValuesOf({52, 54, 56}, [](const ElementRecord& e, const PropertyRecord&) {
            return Algor_IsElementSupported(e.elemType, e.topology) && e.elemType != ELEM_LAMINATE;
        });
        // A deck refused on the way (a number wider than its columns, a coordinate without a text)
        // is not kept.
        if (o->ok != 0) complete = Deck_CloseOutput(path);
        else OutFile_Discard();
    }
    Deck_RemoveGeometryExpansion(&expansion);
    AlgorActiveOptions = nullptr;
    return complete;
}

void Algor_OfferNodeRenumber(HWND owner, uint8_t* changed)
{
    int32_t firstFree = 1;
    NodeRecord n;
    while (Db_Read(firstFree, &n)) ++firstFree;
    int32_t highest = 0;
    for (int32_t id : Db_Ids(DBT_NODE)) highest = id;
    if (highest == 0 || firstFree - 1 == highest) return;
    if (Msg_Ask(MB_YESNO, ALGOR_MSG_ASK_RENUMBER) != 1) return;
    Msg_Print(MSGF_WARNING, ALGOR_MSG_RENUMBERING, Shell_EntityTypeName(DBT_NODE));
    if (changed != nullptr) *changed = 1;
    Db_DeleteSet(DBT_ID_BITS, ALGOR_SELECT_LIST);
    if (IdList_AddAllOfType(DBT_ID_BITS, ALGOR_SELECT_LIST, DBT_NODE))
        Mod_RenumberCmd(owner, DBT_NODE, Renum_FixupOf(DBT_NODE), ALGOR_SELECT_LIST, 1);
    Db_DeleteSet(DBT_ID_BITS, ALGOR_SELECT_LIST);
}

void Algor_WriteDeck(int32_t analysisType, uint8_t* changed)
{
    const MsgWorkScope work;  // the command keeps its own error flag
    AlgorWriteOptions o;
    Algor_ResetOptions(&o, analysisType);
    g_algorWriter.caseSets.clear();
    const HWND owner = Shell_MainWindow();
    const ModelHeader* h = Db_Header();
    bool go = !(h != nullptr && h->notRebuilt && Msg_Ask(MB_YESNO, MSG_ASK_NOT_REBUILT) != 1);
    if (go) {
        bool flipped = false;
        go = Nas_CheckPlanarModel(owner, &flipped, true, false, true, false, 1, 1, false);
        if (flipped && changed != nullptr) *changed = 1;
    }
    if (go) Algor_OfferNodeRenumber(owner, changed);
    char path[FILE_MAX_PATH] = "";
    bool append = false;
    int32_t filter = 0;
    go = go && IfacePrompt_ChooseFile(owner, path, "*.", STR_WRITE_MODEL_TO, ALGOR_STR_LABEL, ALGOR_STR_FILTER,
                                      IFACE_FILE_WRITE | IFACE_FILE_APPEND, &filter, &append);
    if (go) {
        if (h != nullptr && h->activeId[DBT_CONSTRAINT_SET] > 0) o.constraintSet = h->activeId[DBT_CONSTRAINT_SET];
        o.constraintOn = 1;
        if (analysisType == ATYPE_STATIC) o.otherLoadsOn = 1;
        // The enforced motions and the temperatures of the active load set are written unless the
        // dialog turns them off: left off, the deck would drop them.
        const int32_t active = h != nullptr ? h->activeId[DBT_LOAD_SET] : 0;
        if (Deck_SetHoldsEnforcedMotions(active)) {
            o.boundaryOn = 1;
            o.boundarySet = active;
        }
        if (analysisType == ATYPE_STATIC && Deck_SetHoldsTemperatures(active)) {
            o.temperatureOn = 1;
            o.temperatureSet = active;
        }
        AlgorActiveOptions = &o;
        go = IfacePrompt_RunDialog(owner, ALGOR_IDD_OPTIONS) == IDOK;
        AlgorActiveOptions = nullptr;
    }
    if (go && o.analysisType == ATYPE_STATIC && o.otherLoadsOn) {
        if (Db_CountRecords(DBT_LOAD_SET) == 0) {
            o.otherLoadsOn = 0;
        } else {
            Db_DeleteSet(DBT_ID_BITS, ALGOR_SELECT_LIST);
            Db_DeleteSet(DBT_ID_RANGES, ALGOR_SELECT_LIST);
            const int32_t chosen =
                IfacePrompt_SelectEntities(owner, IFACE_SELECT_IDS, ALGOR_SELECT_RULE_NONE, ALGOR_CATEGORY_PLAIN,
                                           DBT_LOAD_SET, STR_SELECT_MANY_TO_TRANSLATE, DBT_ID_RANGES, ALGOR_SELECT_LIST,
                                           1, DBT_ID_BITS, ALGOR_SELECT_LIST, 1, 1);
            Db_DeleteSet(DBT_ID_RANGES, ALGOR_SELECT_LIST);
            if (chosen < 0) {
                go = false;
            } else {
                std::vector<int32_t> sets;
                for (int32_t id : Db_Ids(DBT_LOAD_SET))
                    if (IdList_Contains(DBT_ID_BITS, ALGOR_SELECT_LIST, id)) sets.push_back(id);
                Algor_SetCaseSets(sets);
                if (sets.empty()) o.otherLoadsOn = 0;
            }
        }
    }
    if (go) Algor_WriteDeckFile(path, append, &o);
    if (go && Msg_ErrorOccurred()) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ERRORS_OCCURRED);
    g_algorWriter.caseSets.clear();
}
