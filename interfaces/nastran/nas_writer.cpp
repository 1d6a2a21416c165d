// The state of one export: dialect folding, start values, the ini keys, the axisymmetric
// preparation and the one-go path of a deck written without dialogs (the command that asks for the
// file and runs the dialogs is in cmd/nas_write_cmd.cpp).
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/db/model_file.h"
#include "core/lists/id_list.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/shell.h"
#include "core/records/element_record.h"
#include "core/util/deck_output.h"
#include "core/util/file_util.h"
#include "core/util/txt_format.h"
#include "editing/modify/elem_order.h"
#include "editing/modify/elem_split.h"
#include "loads/expansion/expand_loads.h"
#include "core/msg/message_ask.h"
#include "interfaces/nastran/nas_deck_choices.h"
#include "interfaces/nastran/nas_internal.h"
#include "interfaces/nastran/nas_planar.h"
#include "interfaces/nastran/nastran_writer.h"

namespace {

struct NasWriterModule {
    NastranWriterState state;
    NastranWriterState* current = nullptr;
    NasWriterHooks hooks{};
};
NasWriterModule g_nas;

constexpr const char* CARD_FORMAT = "%-8s%*s%*s%*s%*s%s%*s%*s%*s%*s%8s\n";
constexpr const char* CARD_FORMAT_INT = "%-8s%*ld%*s%*s%*s%s%*s%*s%*s%*s%8s\n";

// Integer value of a "USER" key; false when the key is blank or missing.
bool UserInt(int32_t keyId, int32_t* out)
{
    char text[NAS_PATH_SIZE] = "";
    if (!g_nas.hooks.userString || !g_nas.hooks.userString(keyId, text) || Txt_IsEmpty(text)) return false;
    *out = static_cast<int32_t>(std::strtol(text, nullptr, 10));
    return true;
}

}  // namespace

// ---- hooks ----

void Nas_InstallHooks(const NasWriterHooks& hooks)
{
    if (hooks.userString) g_nas.hooks.userString = hooks.userString;
    if (hooks.skipComments) g_nas.hooks.skipComments = hooks.skipComments;
    if (hooks.kzwEdition) g_nas.hooks.kzwEdition = hooks.kzwEdition;
    if (hooks.writeModelNotes) g_nas.hooks.writeModelNotes = hooks.writeModelNotes;
    if (hooks.postAnalysisExit) g_nas.hooks.postAnalysisExit = hooks.postAnalysisExit;
    if (hooks.noteHandOver) g_nas.hooks.noteHandOver = hooks.noteHandOver;
}

const NasWriterHooks& Nas_Hooks() { return g_nas.hooks; }

void Nas_ResetHooks() { g_nas.hooks = NasWriterHooks{}; }

bool Nas_SkipComments() { return g_nas.hooks.skipComments && g_nas.hooks.skipComments(); }
bool Nas_KzwEdition() { return g_nas.hooks.kzwEdition && g_nas.hooks.kzwEdition(); }

void Nas_WriteModelNotes()
{
    if (g_nas.hooks.writeModelNotes)
        g_nas.hooks.writeModelNotes([](const char* line) {
            char clean[NAS_PLAIN_TEXT_MAX];
            Nas_CleanText(line, clean, 81);  // a deck line: at most 80 columns
            Nas_Printf("%s\n", clean);
        });
}

// ---- state ----

NastranWriterState* Nas_State() { return g_nas.current; }

NastranWriterState* Nas_BeginState(int32_t analysisType, int32_t programCode, uint8_t* changeFlags, bool runRequested)
{
    NastranWriterState& s = g_nas.state;
    std::memset(&s, 0, sizeof s);
    s.linesLineAt = -1;
    g_nas.current = &s;
    Nas_ClearTemperatureSids();
    Nas_ClearCaseSets();
    Nas_ForgetSubcaseLoadSets();
    if (programCode == PROG_ME_NASTRAN) {
        programCode = PROG_COSMIC_NASTRAN;
        s.meDialect = 1;
    } else if (programCode == PROG_NE_NASTRAN) {
        programCode = PROG_KZW_NASTRAN;
        s.neDialect = 1;
    }
    s.programCode = programCode;
    s.analysisType = analysisType;
    s.advancedPath = 1;
    s.autoSpc = analysisType == ATYPE_TRANSIENT_HEAT ? 0 : 1;
    if (programCode == PROG_COSMIC_NASTRAN) s.autoSpc = Nas_CosmicNeedsAutoSpc() ? 1 : 0;
    // Linear bricks go back in the form a deck read into this model in this session gave them.
    if (programCode == PROG_COSMIC_NASTRAN)
        if (const NasDeckChoices* c = Nas_DeckChoicesForModel(); c != nullptr && c->solidForm >= 0)
            s.cosmicSolidType = c->solidForm;
    s.grdpntOn = 1;
    // The weight summary as a deck read into this model in this session asked it, about its grid
    // (the origin where that grid is not in the model), or none where it asked none: COSMIC warns
    // of a reference grid of 0 in every deck that gets one it did not ask for.
    if (const NasDeckChoices* c = Nas_DeckChoicesForModel(); c != nullptr) {
        s.grdpntOn = c->grdpnt >= 0 ? 1 : 0;
        s.grdpntNode = c->grdpnt > 0 && Db_RecordExists(DBT_NODE, SET_MAIN, c->grdpnt) ? c->grdpnt : 0;
    }
    // COSMIC takes only a grid of the model as the reference (of 0 it warns that no such grid exists):
    // without one its decks ask no weight summary, and the bulk data names the one a deck asked.
    if (programCode == PROG_COSMIC_NASTRAN && s.grdpntNode == 0)
        if (const NasDeckChoices* c = Nas_DeckChoicesForModel(); c == nullptr || c->grdpnt < 0) s.grdpntOn = 0;
    // The sets a deck's analysis-set cards were read into go back as those cards.
    if (const NasDeckChoices* c = Nas_DeckChoicesForModel(); c != nullptr)
        for (int32_t k = 0; k < NAS_ASET_KINDS; ++k) {
            const int32_t set = c->analysisSets[k];
            if (set <= 0 || !Db_RecordExists(DBT_CONSTRAINT_SET, SET_MAIN, set)) continue;
            const int32_t at = Nas_WriterSetIndex(k);
            s.setFlags[at] = 1;
            s.setIds[at] = set;
        }
    if (programCode == PROG_COSMIC_NASTRAN)
        for (DbBatchWalk<ElementRecord> walk; walk.Next();)
            if (walk.Record().elemType == ELEM_SOLID || walk.Record().elemType == ELEM_SOLID_PARABOLIC) {
                s.noResequence = 1;
                break;
            }
    s.zytPostFiles = 1;
    s.prgpstOn = 1;
    s.wtmass = 1.0;
    // Masses a deck gave in its own scale (its PARAM,WTMASS not applied on reading) go out with it.
    if (const NasDeckChoices* c = Nas_DeckChoicesForModel(); c != nullptr && c->wtmass > 0.0) {
        s.wtmassOn = 1;
        s.wtmass = c->wtmass;
    }
    s.k6rot = 100.0;
    s.maxratio = 1.0e8;
    s.ndamp = 0.01;
    s.methodId = 1;
    s.genMatPending = 1;
    s.fieldWidth = 8;
    s.fieldPrecision = 6;
    s.askConvectionFactor = 1;
    s.convectionFactor = 0.001;
    s.lastGenPointId = 100000;
    s.changeFlags = changeFlags;
    s.runRequested = runRequested ? 1 : 0;
    s.convU = s.convP = s.convW = 1;
    s.epsU = 0.001;
    s.epsP = 0.001;
    s.epsW = 1.0e-7;
    s.closeness = 1.0;
    s.spectrumScale = 1.0;
    std::snprintf(s.cardFormat, sizeof s.cardFormat, "%s", CARD_FORMAT);
    std::snprintf(s.cardFormatInt, sizeof s.cardFormatInt, "%s", CARD_FORMAT_INT);

    int32_t dest = 0;
    if (UserInt(NAS_KEY_NAS_OUT_DEST, &dest)) s.outputDest = dest;
    else
        s.outputDest =
            (programCode == PROG_KZW_NASTRAN || programCode == PROG_VYR_NASTRAN || programCode == PROG_JEL_NASTRAN) ? 1
                                                                                                                    : 0;
    if (g_nas.hooks.userString) g_nas.hooks.userString(NAS_KEY_NAS_DIAG, s.diagText);
    int32_t width = 0;
    if (Txt_IsEmpty(s.diagText) && UserInt(NAS_KEY_NAS_OUT_WIDTH, &width))
        s.fieldWidthSetting = (width >= 0 && width <= 3) ? width : 0;

    s.heatTransfer = (analysisType == ATYPE_SS_HEAT || analysisType == ATYPE_TRANSIENT_HEAT) ? 1 : 0;
    if (!s.heatTransfer && Nas_KzwEdition() &&
        (analysisType == ATYPE_STATIC || analysisType == ATYPE_DESIGN_OPT || analysisType == ATYPE_NL_STATIC ||
         analysisType == ATYPE_NL_TRANSIENT))
        s.k6rotOn = 1;
    if (Nas_KzwEdition()) s.maxratioOn = 1;
    Nas_ClearScratchTables();
    return &s;
}

int32_t Nas_WriterSetIndex(int32_t kind)
{
    // The writer's order (OMIT, ASET, QSET, SUPORT, CSET, BSET) of each reader kind.
    static const int32_t AT[NAS_ASET_KINDS] = {1, 5, 2, 0, 4, 3};
    return kind >= 0 && kind < NAS_ASET_KINDS ? AT[kind] : 0;
}

void Nas_EndState() { g_nas.current = nullptr; }

void NastranWriter_Reset()
{
    g_nas.current = nullptr;
    std::memset(&g_nas.state, 0, sizeof g_nas.state);
    g_nas.hooks = NasWriterHooks{};
}

const char* Nas_TranslatorName()
{
    const NastranWriterState* s = Nas_State();
    if (!s) return "NASTRAN";
    if (s->neDialect) return "NE/Nastran";
    if (s->meDialect) return "ME/NASTRAN";
    switch (s->programCode) {
    case PROG_KZW_NASTRAN: return "KZW.Nastran";
    case PROG_ZYT_NASTRAN: return "ZYT/NASTRAN";
    case PROG_VYR_NASTRAN: return "VYR/NASTRAN";
    case PROG_COSMIC_NASTRAN: return "COSMIC NASTRAN";
    case PROG_GENESIS: return "GENESIS";
    case PROG_JEL_NASTRAN: return "JEL/NASTRAN";
    default: return "NASTRAN";
    }
}

bool Nas_GetUserSolution(char* text)
{
    const NastranWriterState* s = Nas_State();
    if (!s || !g_nas.hooks.userString) return false;
    int32_t offset = -1;
    switch (s->analysisType) {
    case ATYPE_STATIC:
    case ATYPE_MODES:
    case ATYPE_TRANSIENT:
    case ATYPE_FREQUENCY:
    case ATYPE_RESPONSE_SPECTRUM:
    case ATYPE_RANDOM:
    case ATYPE_BUCKLING:
    case ATYPE_DESIGN_OPT: offset = s->analysisType - 1; break;
    case ATYPE_NL_STATIC: offset = 8; break;
    case ATYPE_NL_TRANSIENT: offset = 9; break;
    case ATYPE_SS_HEAT: offset = 10; break;
    case ATYPE_TRANSIENT_HEAT: offset = 11; break;
    default: return false;
    }
    char value[NAS_PATH_SIZE] = "";
    if (!g_nas.hooks.userString(NAS_KEY_SOL_STATIC + offset, value) || Txt_IsEmpty(value)) return false;
    Txt_CopyBounded(text, value, NAS_PATH_SIZE);
    return true;
}

void Nas_ExpandLoadSet(int32_t setId)
{
    Expand_RemoveExpanded(setId, true);
    if (!Expand_GeometricLoads(setId, 0, false, true))
        if (NastranWriterState* s = Nas_State()) s->loadUnexpanded = 1;
}

bool Nas_DeckUnfit()
{
    const NastranWriterState* s = Nas_State();
    return s && (s->noElementWritten || s->loadUnexpanded);
}

bool Nas_DeckComplete()
{
    const NastranWriterState* s = Nas_State();
    return s && s->endDataWritten && !s->deckDamaged && !s->sectionCancelled && !s->loadUnexpanded &&
           OutFile_Error() == 0;
}

// ---- axisymmetric preparation ----

void Nas_PrepareAxisymmetric(HWND window)
{
    // Only a model made entirely of axisymmetric elements is looked at; the first other element
    // ends the walk without a change. Linear elements are marked for order conversion, quads of
    // either order for splitting into triangles.
    Db_DeleteSet(DBT_ID_BITS, NAS_AXISYM_CONVERT_LIST);
    Db_DeleteSet(DBT_ID_BITS, NAS_AXISYM_SPLIT_LIST);
    int32_t marked = 0, toConvert = 0;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        int32_t key = id;
        if (!Db_Read(key, &e)) continue;
        if (e.elemType != ELEM_AXISYMMETRIC && e.elemType != ELEM_AXISYMMETRIC_PARABOLIC) {
            Db_DeleteSet(DBT_ID_BITS, NAS_AXISYM_CONVERT_LIST);
            Db_DeleteSet(DBT_ID_BITS, NAS_AXISYM_SPLIT_LIST);
            return;
        }
        if (Nas_IsHyperelastic(DBT_ELEMENT, id)) continue;
        bool mark = false;
        if (e.elemType == ELEM_AXISYMMETRIC) {
            IdList_Add(DBT_ID_BITS, NAS_AXISYM_CONVERT_LIST, id);
            ++toConvert;
            mark = true;
            if (e.topology == TOPO_QUAD4) IdList_Add(DBT_ID_BITS, NAS_AXISYM_SPLIT_LIST, id);
        } else if (e.topology == TOPO_QUAD8) {
            IdList_Add(DBT_ID_BITS, NAS_AXISYM_SPLIT_LIST, id);
            mark = true;
        }
        if (mark) ++marked;
    }
    if (marked > 0 && Msg_Ask(MB_YESNO | MB_ICONQUESTION, NAS_MSG_AXISYM_QUESTION) == 1) {
        // The triangles made from linear quads join the conversion list, so that they get their
        // midside nodes with the rest.
        Elem_SplitQuads(window, NAS_AXISYM_SPLIT_LIST, toConvert > 0 ? NAS_AXISYM_CONVERT_LIST : 0, false);
        if (toConvert > 0) Elem_ConvertOrder(window, true, false, -1.0, NAS_AXISYM_CONVERT_LIST, 0);
        Msg_Print(MSGF_WARNING, NAS_MSG_AXISYM_NO_MIDSIDE_CONSTRAINTS);
    }
    Db_DeleteSet(DBT_ID_BITS, NAS_AXISYM_CONVERT_LIST);
    Db_DeleteSet(DBT_ID_BITS, NAS_AXISYM_SPLIT_LIST);
}

// ---- writing a deck ----

void Nas_WriteLineCount()
{
    NastranWriterState* s = Nas_State();
    if (s == nullptr) return;
    const int64_t at = s->linesLineAt;
    s->linesLineAt = -1;
    const int64_t lines = OutFile_LinesWritten();
    if (at < 0 || lines < 1 || lines > 9999999999LL || !s->endDataWritten) return;
    if (!OutFile_FlushOk()) return;  // a failed file keeps its failure and its reason
    OutFile_Seek(at);
    OutFile_Printf("%s%-10lld\n", NAS_LINES_TEXT, static_cast<long long>(lines));
    OutFile_Seek(-1);
}

bool Nas_OpenDeck(const char* path, bool append)
{
    NastranWriterState* s = Nas_State();
    Txt_CopyBounded(s->deckPath, path, sizeof s->deckPath);
    if (!OutFile_Open(path, append)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, path, OutFile_ErrorText());
        return false;
    }
    Txt_CopyBounded(s->outputPath, path, sizeof s->outputPath);
    char* dot = std::strrchr(s->outputPath, '.');
    char* slash = std::strrchr(s->outputPath, '/');
    if (dot && (!slash || dot > slash)) *dot = '\0';
    s->advancedPath = 0;
    return true;
}

namespace {

// Opens the deck file, writes it through the one-go path and closes it. Returns whether the deck
// was written to its end.
bool WriteOneGo(const char* path, bool append, const NasControlChoices* choices)
{
    if (!Nas_OpenDeck(path, append)) return false;
    NastranWriterState* s = Nas_State();
    const bool written = Nas_WriteControlChoices(choices);
    if (!written) s->sectionCancelled = 1;
    const int32_t err = OutFile_Error();
    if (err != 0) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_FILE_WRITE_ERROR, path, std::strerror(err));
    if (Nas_DeckUnfit() || !written) {
        OutFile_Discard();  // a deck that would solve another model, or a deck cut short, is not kept
    } else {
        Nas_WriteLineCount();
        if (OutFile_Close() != 0 && err == 0) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_FILE_WRITE_ERROR, path, std::strerror(errno ? errno : EIO));
            s->deckDamaged = 1;
        }
    }
    return Nas_DeckComplete();
}

void DefaultChoices(NasControlChoices* c, int32_t analysisType, int32_t loadSet, int32_t constraintSet)
{
    std::memset(c, 0, sizeof *c);
    ModelHeader* h = Db_Header();
    c->loadSet = loadSet;
    c->constraintSet = constraintSet;
    if (c->loadSet == 0 && h && Db_RecordExists(DBT_LOAD_SET, SET_MAIN, h->activeId[DBT_LOAD_SET]))
        c->loadSet = h->activeId[DBT_LOAD_SET];
    if (c->constraintSet == 0 && h && Db_RecordExists(DBT_CONSTRAINT_SET, SET_MAIN, h->activeId[DBT_CONSTRAINT_SET]) &&
        Nas_DeckAnalysisSetKind(h->activeId[DBT_CONSTRAINT_SET]) < 0)
        c->constraintSet = h->activeId[DBT_CONSTRAINT_SET];
    c->outputType = 0;
    if (analysisType >= ATYPE_MODES && analysisType <= ATYPE_RANDOM) {
        c->count = 10;
    } else if (analysisType == ATYPE_BUCKLING) {
        c->count = Nas_State() && Nas_State()->neDialect ? 10 : 1;
    } else {
        c->count = 10;
        c->from = 1.0;
        c->interval = 1;
    }
}

}  // namespace

bool Nas_WriteDeckFile(const char* path, int32_t analysisType, int32_t programCode, int32_t fieldWidthSetting,
                       int32_t loadSet, int32_t constraintSet)
{
    uint8_t change = 0;
    Nas_BeginState(analysisType, programCode, &change, false);
    Nas_State()->fieldWidthSetting = fieldWidthSetting;
    NasControlChoices c;
    DefaultChoices(&c, analysisType, loadSet, constraintSet);
    const bool ok = WriteOneGo(path, false, &c);
    Nas_EndState();
    return ok;
}
