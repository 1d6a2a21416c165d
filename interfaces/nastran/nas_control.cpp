// Executive and case control: the one-go path that writes a whole deck from the choices of the
// Analysis Control dialog, and the shared pieces of every case control (output requests and their
// describers, SET lists, temperature requests, restart lines).
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <strings.h>
#include <vector>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/db/model_file.h"
#include "core/group_codes.h"
#include "core/lists/id_list.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/material_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/util/txt_format.h"
#include "interfaces/iface_import_sets.h"
#include "interfaces/nastran/nas_deck_choices.h"
#include "editing/groups/group_eval.h"
#include "interfaces/nastran/nas_internal.h"
#include "interfaces/nastran/nastran_writer.h"

namespace {

// The FREQUENCY line of a frequency-response or random case, by the load set's frequency input:
// the load set's own cards (input 1 and 2, and input 3 where the dialect writes FREQ4), else the
// FREQ card of its frequency function, when it has one.
void FrequencyLine(const LoadSetRecord& ls, int32_t setId, int32_t code)
{
    int32_t id = 0;
    if (ls.freqInputType == 1 || ls.freqInputType == 2 || (ls.freqInputType == 3 && code == PROG_KZW_NASTRAN))
        id = setId;
    else id = ls.freqFunction;
    if (id != 0) Nas_Printf("  FREQUENCY = %ld\n", static_cast<long>(id));
}

bool LoadSetHasAny(int32_t loadSet, int32_t type)
{
    return loadSet > 0 && !Id_IsNone(Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, loadSet, ID_MIN, 1));
}

}  // namespace

void Nas_WriteOutputRequest(const char* name, int32_t mode, int32_t setId, bool post, bool fiber, bool corner,
                            int32_t psdIndex)
{
    const NastranWriterState* s = Nas_State();
    if (!s || mode == 0) return;
    char d[96] = "(";
    const int32_t at = s->analysisType;
    if (s->randomNewForm) std::strcat(d, "SORT2,");
    else if (Nas_DynamicAnalysis(at)) std::strcat(d, "SORT1,");
    if (s->outputDest == 1)
        std::strcat(d,
                    (s->programCode == PROG_KZW_NASTRAN || s->programCode == PROG_JEL_NASTRAN) ? "PLOT," : "NOPRINT,");
    else if (s->outputDest == 3 || s->outputDest == 4) std::strcat(d, "PUNCH,");
    if (at == ATYPE_FREQUENCY || at == ATYPE_RANDOM) std::strcat(d, s->complexForm == 1 ? "REAL," : "PHASE,");
    if (fiber) std::strcat(d, "FIBER,");
    if (corner) std::strcat(d, "CORNER,");
    if (s->programCode == PROG_KZW_NASTRAN && at == ATYPE_RANDOM && s->randomNewForm &&
        (psdIndex == 0 || psdIndex == 1)) {
        const int32_t k = psdIndex == 0 ? s->randomNodalOutput : s->randomElemOutput;
        if (k == 1) std::strcat(d, "PSDF,");
        else if (k == 2) std::strcat(d, "ATOC,");
        else if (k == 3) std::strcat(d, "RALL,");
    }
    const size_t len = std::strlen(d);
    if (len == 1) d[0] = '\0';
    else d[len - 1] = ')';
    if (mode == 1) Nas_Printf("  %s%s = NONE\n", name, d);
    else if (mode == 2) Nas_Printf("  %s%s = %s\n", name, d, post ? "POST" : "ALL");
    else Nas_Printf("  %s%s = %ld\n", name, d, static_cast<long>(setId));
}

void Nas_NameUnwritableOutput(bool cornerAsked)
{
    NastranWriterState* s = Nas_State();
    if (!s) return;
    const char* dialect = s->programCode == PROG_COSMIC_NASTRAN ? "COSMIC" : "ZYT";
    char text[240];
    if (cornerAsked && !Nas_DialectWritesCorner(s->programCode) && !(s->unwritableNamed & 1)) {
        s->unwritableNamed |= 1;
        std::snprintf(text, sizeof text,
                      "Element Corner Output is not written in the %s dialect: stresses, strains and forces are "
                      "requested at element centres only.",
                      dialect);
        Msg_Print(MSGF_LOSS, MSG_PLAIN_TEXT, text);
    }
    const int32_t dest = s->outputDest;
    if (s->programCode == PROG_COSMIC_NASTRAN && (dest == 1 || dest == 2 || dest == 4)) {
        s->outputDest = dest == 4 ? 3 : 0;
        if (s->unwritableNamed & 2) return;
        s->unwritableNamed |= 2;
        std::snprintf(text, sizeof text,
                      "A post-processing file (OUTPUT2) is not written in the COSMIC dialect: the results are "
                      "requested in the %s only.",
                      dest == 4 ? "punch file" : "listing");
        Msg_Print(MSGF_LOSS, MSG_PLAIN_TEXT, text);
    }
}

void Nas_WriteOutputRequestFor(const int32_t flags[4], int32_t outputType, const char* name, int32_t mode,
                               int32_t setId, bool post, bool corner, int32_t psdIndex)
{
    if (outputType < 0 || outputType > 3 || flags[outputType] < 0) return;
    Nas_WriteOutputRequest(name, mode, setId, post, std::strstr(name, "STRAIN") != nullptr, corner, psdIndex);
}

int32_t Nas_CosmicModalOutputRoots()
{
    const NastranWriterState* s = Nas_State();
    if (!s || s->programCode != PROG_COSMIC_NASTRAN || s->analysisType != ATYPE_MODES || s->spectrumKind != 0)
        return 0;
    return s->rootsDesired > 0 ? s->rootsDesired : 0;
}

void Nas_OpenModesSubcase(int32_t roots)
{
    Nas_Printf("SUBCASE 1\n");
    Nas_Printf("  MODES = %ld\n", static_cast<long>(roots));
}

void Nas_CloseModesSubcase(int32_t roots) { Nas_Printf("SUBCASE %ld\n", static_cast<long>(roots) + 1); }

bool Nas_WriteSet(const int32_t* ids, int32_t count, int32_t setId)
{
    Nas_Printf("SET %ld = ", static_cast<long>(setId));
    int32_t onLine = 0;
    int32_t i = 0;
    while (i < count) {
        int32_t j = i;
        while (j + 1 < count && ids[j + 1] == ids[j] + 1) ++j;
        if (j > i) {
            Nas_Printf("%ld THRU %ld", static_cast<long>(ids[i]), static_cast<long>(ids[j]));
            onLine += 2;
        } else {
            Nas_Printf("%ld", static_cast<long>(ids[i]));
            onLine += 1;
        }
        i = j + 1;
        if (i < count) {
            Nas_Printf(",");
            if (onLine >= 4) {
                Nas_Printf("\n    ");
                onLine = 0;
            }
        }
    }
    if (onLine > 0) Nas_Printf("\n");
    return true;
}

bool Nas_LoadSetHasKind(int32_t loadSet, int32_t loadKind)
{
    static const int32_t pairs[][2] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {13, 14}, {15, 18}};
    for (int32_t id : Db_Ids(DBT_LOAD, loadSet)) {
        LoadRecord l;
        int32_t key = id;
        if (!Db_Read(key, &l, loadSet)) continue;
        if (l.kind == loadKind) return true;
        for (const auto& p : pairs)
            if (l.kind >= p[0] && l.kind <= p[1] && loadKind >= p[0] && loadKind <= p[1]) return true;
    }
    return false;
}

void Nas_WriteTempRequest(int32_t setId)
{
    const NastranWriterState* s = Nas_State();
    bool both = false;
    if (s && s->analysisType == ATYPE_STATIC)
        both = !Id_IsNone(Db_NextId(0, DBT_MATERIAL_FUNCTIONS, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1));
    Nas_Printf("  TEMP(%s) = %ld\n", both ? "BOTH" : "LOAD", static_cast<long>(setId));
}

void Nas_WritePostNoGeometry()
{
    const NastranWriterState* s = Nas_State();
    if (s && (s->outputDest == 1 || s->outputDest == 2 || s->outputDest == 4)) Nas_Printf("  POST,TARKO,NOGEOMETRY\n");
}

void Nas_WriteRestart()
{
    const NastranWriterState* s = Nas_State();
    if (!s || s->programCode != PROG_KZW_NASTRAN) return;
    if (Nas_KzwEdition() && !s->saveDatabases && !s->restartPrevious) Nas_Printf("INIT MASTER(S)\n");
    if (s->restartPrevious) {
        Nas_Printf("RESTART\n");
        Nas_Printf("ASSIGN MASTER='%.200s'\n", s->masterDbName);
        Nas_Printf("ASSIGN DBALL='%.200s'\n", s->dballName);
    }
    if (Nas_KzwEdition() && s->saveDatabases) Nas_Printf("DBSETDEL USROBJ,USRSOU\n");
}

namespace {

// The SOL line by dialect and analysis type; direct selects the direct form of dynamic solutions.
const char* SolutionLine(int32_t code, int32_t at, bool direct)
{
    const bool jel = code == PROG_JEL_NASTRAN;
    switch (at) {
    case ATYPE_STATIC: return jel ? "SOL SUPERELEMENT STATICS\n" : "SOL SESTATICS\n";
    case ATYPE_MODES: return jel ? "SOL SUPERELEMENT NORMAL MODES\n" : "SOL SEMODES\n";
    case ATYPE_TRANSIENT:
    case ATYPE_RESPONSE_SPECTRUM:
        if (jel) return direct ? "SOL SUPERELEMENT DIRECT TRANSIENT\n" : "SOL SUPERELEMENT MODAL TRANSIENT\n";
        return direct ? "SOL SEDTRAN\n" : "SOL SEMTRAN\n";
    case ATYPE_FREQUENCY:
    case ATYPE_RANDOM:
        if (jel) return direct ? "SOL SUPERELEMENT DIRECT FREQUENCY\n" : "SOL SUPERELEMENT MODAL FREQUENCY\n";
        return direct ? "SOL SEDFREQ\n" : "SOL SEMFREQ\n";
    case ATYPE_BUCKLING: return jel ? "SOL SUPERELEMENT BUCKLING\n" : "SOL SEBUCKL\n";
    case ATYPE_DESIGN_OPT: return jel ? "SOL SUPERELEMENT STATICS\n" : "SOL DESOPT\n";
    case ATYPE_NL_STATIC: return "SOL NLSTATIC\n";
    case ATYPE_NL_TRANSIENT: return "SOL NLTRAN\n";
    case ATYPE_SS_HEAT: return jel ? "SOL STEADY STATE\nAPP HEAT\n" : "SOL NLSCSH\n";
    case ATYPE_TRANSIENT_HEAT: return jel ? "SOL TRANSIENT\nAPP HEAT\n" : "SOL NLTCSH\n";
    default: return nullptr;
    }
}

// The ID line: the model file's base name without folder and extension, commas removed (a comma
// would split the line's two fields), cut to 25 characters; the caption's first five characters.
void WriteIdLine()
{
    char caption[8];
    Txt_CopyBounded(caption, Shell_Caption(), 6);
    Nas_CleanText(caption, caption, sizeof caption);
    for (char* p = caption; *p; ++p)
        if (*p == ',' || *p == ' ') *p = '_';
    if (!caption[0]) std::strcpy(caption, "TARKO");
    char name[32] = "";
    const char* path = Model_FileName();
    if (path && *path) {
        const char* base = std::strrchr(path, '/');
        base = base ? base + 1 : path;
        int32_t n = 0;
        for (const char* p = base; *p && *p != '.' && n < 25; ++p)
            if (*p != ',' && static_cast<unsigned char>(*p) > 0x20) name[n++] = *p;
        name[n] = '\0';
    }
    if (!name[0]) std::strcpy(name, caption);
    Nas_Printf("ID %s,%s\n", name, caption);
}

}  // namespace

void Nas_WriteDynamicCase(const LoadSetRecord& ls, int32_t loadSet, bool direct)
{
    const NastranWriterState* s = Nas_State();
    const int32_t at = s->analysisType;
    const int32_t code = s->programCode;
    if (Nas_IsOneOf(at, {ATYPE_TRANSIENT, ATYPE_FREQUENCY, ATYPE_RESPONSE_SPECTRUM, ATYPE_NL_TRANSIENT})) {
        Nas_Printf("  DLOAD = %ld\n", 1L);
        Nas_Printf("  LOADSET = %ld\n", 1L);
        if (at == ATYPE_FREQUENCY) FrequencyLine(ls, loadSet, code);
        if (!direct) {
            Nas_Printf("  METHOD = %ld\n", static_cast<long>(s->methodId));
            if (ls.modalDampingFunction) Nas_Printf("  SDAMPING = %ld\n", static_cast<long>(ls.modalDampingFunction));
        }
        if (at == ATYPE_TRANSIENT || at == ATYPE_RESPONSE_SPECTRUM) Nas_Printf("  TSTEP = %ld\n", 1L);
        if (at == ATYPE_NL_TRANSIENT) {
            Nas_Printf("  TSTEPNL = %ld\n", static_cast<long>(loadSet));
            Nas_NoteSubcaseLoadSet(loadSet);
        }
        if ((at == ATYPE_TRANSIENT || at == ATYPE_NL_TRANSIENT) && direct && s->initialCondSetId)
            Nas_Printf("  IC = %ld\n", 1L);
    } else if (at == ATYPE_RANDOM) {
        FrequencyLine(ls, loadSet, code);
        if (!direct) {
            Nas_Printf("  METHOD = %ld\n", static_cast<long>(s->methodId));
            if (ls.modalDampingFunction) Nas_Printf("  SDAMPING = %ld\n", static_cast<long>(ls.modalDampingFunction));
        }
        Nas_Printf("  RANDOM = %ld\n", 200L);
        Nas_Printf("  LOADSET = 1\n");
        // One subcase per load set of the selection (the single load set without one), each
        // with the DLOAD the dynamic load-set writer numbers the same way.
        long subcases = 0;
        for (int32_t set = IdList_Next(DBT_ID_BITS, 1, -1); Id_IsValid(set); set = IdList_Next(DBT_ID_BITS, 1, set))
            ++subcases;
        if (subcases == 0) subcases = 1;
        for (long n = 1; n <= subcases; ++n) {
            Nas_Printf("SUBCASE %ld\n", n);
            Nas_Printf("  DLOAD = %ld\n", n);
        }
    }
}

namespace {

// What the one-go writer works from: the writer state, the dialog's choices and the chosen load set,
// and what the first buckling subcase wrote that the second one repeats.
struct ControlWork {
    NastranWriterState* s = nullptr;
    const NasControlChoices* c = nullptr;
    int32_t at = ATYPE_NONE;
    int32_t code = 0;
    LoadSetRecord ls{};
    bool haveLoadSet = false;
    bool direct = true;
    bool hadLoad = false;
    bool hadTemp = false;
    int32_t tempSet = 0;
};

void ApplyOptions(const ControlWork& w)
{
    NastranWriterState* s = w.s;
    s->cornerOutput = Nas_DialectWritesCorner(w.code) ? 1 : 0;
    Nas_NameUnwritableOutput(false);
    s->heatTransfer = (w.at == ATYPE_SS_HEAT || w.at == ATYPE_TRANSIENT_HEAT) ? 1 : 0;
    s->runAnalysis = w.c->runAnalysis ? 1 : 0;
    s->lgdispOn = w.c->largeDisp ? 1 : 0;
    s->iterativeSolver = w.c->iterativeSolver ? 1 : 0;
}

void ReadLoadSet(ControlWork& w)
{
    if (w.c->loadSet > 0) {
        int32_t key = w.c->loadSet;
        w.haveLoadSet = Db_Read(key, &w.ls);
    }
}

// Dynamic solutions need the load set's dynamic options: they choose the direct or the modal form.
bool ChooseDynamicForm(ControlWork& w)
{
    if (!Nas_DynamicAnalysis(w.at)) return true;
    const int32_t method = w.haveLoadSet ? w.ls.dynFormulation : 0;
    if (method != 1 && method != 2) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, NAS_MSG_DYNAMIC_NOT_SET, static_cast<long>(w.c->loadSet));
        return false;
    }
    w.direct = method == 1;
    w.s->dynMethod = static_cast<uint8_t>(method);
    return true;
}

// The eigenvalue range of modes, buckling and modal dynamics; the time steps of heat transfer.
void StoreRanges(const ControlWork& w)
{
    NastranWriterState* s = w.s;
    const NasControlChoices* c = w.c;
    if (w.at == ATYPE_MODES || w.at == ATYPE_BUCKLING || !w.direct) {
        s->rootsDesired = c->count;
        s->freqFrom = c->from;
        s->freqTo = c->to;
    }
    if (w.at == ATYPE_SS_HEAT || w.at == ATYPE_TRANSIENT_HEAT) {
        s->nlSteps = c->count;
        s->nlTimeIncrement = c->from;
        s->nlOutputInterval = c->interval;
        s->nlMaxIterations = 10;
    }
}

// The sets heat transfer and dynamic solutions read, and the eigenvalue method.
void StoreSolutionSets(const ControlWork& w)
{
    NastranWriterState* s = w.s;
    const NasControlChoices* c = w.c;
    s->plateRForm = 0;
    s->autoSpc = w.at != ATYPE_TRANSIENT_HEAT;
    if (w.code == PROG_COSMIC_NASTRAN) s->autoSpc = Nas_CosmicNeedsAutoSpc() ? 1 : 0;
    if (s->heatTransfer) {
        s->heatLoadSetId = c->loadSet;
        s->heatConstraintSetId = c->constraintSet;
        s->heatInitialSetId = c->initialSet;
    } else if (Nas_DynamicAnalysis(w.at)) {
        s->dynLoadSetId = c->loadSet;
        s->dynSpcSetId = c->constraintSet;
        s->initialCondSetId = c->initialSet;
    }
    s->eigenMethod = 6;
    s->normMethod = w.at == ATYPE_BUCKLING ? 1 : 0;
    // An imported deck's extraction card: its method (the dialect's nearest), set, estimate and
    // normalisation, with the count and range the dialog gave (it starts from the card's).
    const NasDeckChoices* card = Nas_DeckEigenCard(w.at);
    const bool cosmicWords = w.code == PROG_JEL_NASTRAN;
    int32_t k = card != nullptr ? Nas_DeckEigenMethodIndex(card->eigenMethod, cosmicWords) : -1;
    // Buckling takes no Givens method, nor in the KZW dialect its Householder or modified forms.
    if (w.at == ATYPE_BUCKLING && (k == 0 || (!cosmicWords && (k == 1 || k == 4 || k == 5)))) k = 2;
    if (k < 0) return;
    s->eigenMethod = k;
    s->methodId = card->eigenSid > 0 ? card->eigenSid : 1;
    s->rootsEstimated = card->eigenNe;
    if (card->eigenNorm >= 0 && card->eigenNorm <= 2 && !(w.at == ATYPE_BUCKLING && card->eigenNorm == 0)) {
        // The JEL dialect normalises at no point: the largest component is its nearest.
        s->normMethod = card->eigenNorm == 2 && w.code == PROG_JEL_NASTRAN ? 1 : card->eigenNorm;
        s->normNode = card->eigenG;
        s->normDof = card->eigenC;
    }
}

// The SOL line: the user's own solution when one is set, else the one of the analysis type.
void WriteSolution(const ControlWork& w)
{
    char sol[NAS_PATH_SIZE];
    if (Nas_GetUserSolution(sol)) {
        char clean[72];
        Nas_CleanText(sol, clean, sizeof clean);
        Nas_Printf("SOL %s\n", clean);
        if (Nas_KzwEdition() && w.code == PROG_KZW_NASTRAN && std::strcmp(clean, "STATICS") == 0) w.s->kzwStatics = 1;
    } else if (const char* line = SolutionLine(w.code, w.at, w.direct)) {
        Nas_Printf("%s", line);
    }
}

void WriteExecutiveControl(const ControlWork& w)
{
    const NastranWriterState* s = w.s;
    Nas_WriteRestart();
    if (w.code == PROG_COSMIC_NASTRAN && s->noResequence)
        Nas_Printf(s->iterativeSolver ? "NASTRAN ITER=YES, BANDIT=-1\n" : "NASTRAN BANDIT=-1\n");
    else if (s->iterativeSolver) Nas_Printf("NASTRAN ITER=YES\n");
    WriteIdLine();
    WriteSolution(w);
    Nas_Printf("TIME 10000\n");
    if (!Txt_IsEmpty(s->diagText) && strcasecmp(s->diagText, "NONE") != 0) {
        char clean[72];
        Nas_CleanText(s->diagText, clean, sizeof clean);
        Nas_Printf("DIAG %s\n", clean);
    }
    Nas_Printf("CEND\n");
}

void WriteCaseHeading(const ControlWork& w)
{
    if (w.code == PROG_JEL_NASTRAN) Nas_Printf("MAXLINES=999999999\n");
    // COSMIC stops a listing at 20000 lines by default: the tables of every root of a modal run, or
    // the stresses of a large solid model, run past it.
    if (w.code == PROG_COSMIC_NASTRAN) Nas_Printf("MAXLINES = 99999999\n");
    if (w.code == PROG_VYR_NASTRAN && w.at != ATYPE_BUCKLING) Nas_WritePostNoGeometry();
    if (w.s->heatTransfer) Nas_Printf("ANALYSIS = HEAT\n");
    if (w.at == ATYPE_DESIGN_OPT) {
        Nas_Printf("ANALYSIS = STATICS\n");
        Nas_Printf("DESOBJ(MIN) = 1\n");
        Nas_Printf("DESGLB = 1\n");
    }
    if (w.at == ATYPE_MODES) Nas_Printf("METHOD = %ld\n", static_cast<long>(w.s->methodId));
    Nas_Printf("  ECHO = NONE\n");
}

// What the output requests of one deck cover: the entire model, or the nodes (SET 1) and the
// elements (SET 2) of the chosen group, when it holds any.
struct NasRequestScope {
    bool group;
    bool nodes;
    bool elements;
};
NasRequestScope g_requestScope;

constexpr int32_t NAS_GROUP_NODE_SET = 1;
constexpr int32_t NAS_GROUP_ELEMENT_SET = 2;

// The members of a group's list of one category, in ID order.
std::vector<int32_t> GroupMembers(const GroupRecord& g, int32_t category)
{
    std::vector<int32_t> ids;
    const int32_t list = g.listSet[category];
    if (list <= 0) return ids;
    for (int32_t id = IdList_Next(DBT_GROUP_LIST, list, -1); Id_IsValid(id); id = IdList_Next(DBT_GROUP_LIST, list, id))
        ids.push_back(id);
    return ids;
}

// The chosen group, evaluated, as SET 1 of its nodes and SET 2 of its elements; false when it
// cannot be evaluated or read.
bool WriteGroupSets(int32_t groupId)
{
    g_requestScope = {};
    if (groupId <= 0) return true;
    uint8_t evaluated = 0;
    GroupRecord g{};
    if (!Grp_Evaluate(groupId, 0, &evaluated) || !Grp_Read(groupId, &g)) return false;
    g_requestScope.group = true;
    const std::vector<int32_t> nodes = GroupMembers(g, GCAT_NODE);
    const std::vector<int32_t> elements = GroupMembers(g, GCAT_ELEMENT);
    if (!nodes.empty()) {
        Nas_WriteSet(nodes.data(), static_cast<int32_t>(nodes.size()), NAS_GROUP_NODE_SET);
        g_requestScope.nodes = true;
    }
    if (!elements.empty()) {
        Nas_WriteSet(elements.data(), static_cast<int32_t>(elements.size()), NAS_GROUP_ELEMENT_SET);
        g_requestScope.elements = true;
    }
    return true;
}

// One output request, written when the chosen output type is one of types: for the entire model
// (mode 2, ALL), or for the group's set of nodes or elements (mode 3), and then only when the
// group holds that kind of entity.
void WriteModelRequest(int32_t outputType, const char* name, std::initializer_list<int32_t> types, bool corner,
                       int32_t psd, bool elemental)
{
    const NasRequestScope& scope = g_requestScope;
    if (scope.group && !(elemental ? scope.elements : scope.nodes)) return;
    const int32_t mode = scope.group ? 3 : 2;
    const int32_t set = scope.group ? (elemental ? NAS_GROUP_ELEMENT_SET : NAS_GROUP_NODE_SET) : 0;
    int32_t f[4] = {-1, -1, -1, -1};
    for (int32_t t : types) f[t] = 0;
    const NastranWriterState* s = Nas_State();
    Nas_WriteOutputRequestFor(f, outputType, name, mode, set, false, corner && s && s->cornerOutput, psd);
}

void WriteStaticRequests(int32_t ot)
{
    WriteModelRequest(ot, "DISPLACEMENT", {0, 1, 2, 3}, false, -1, false);
    WriteModelRequest(ot, "SPCFORCE", {0, 3}, false, -1, false);
    WriteModelRequest(ot, "OLOAD", {0, 3}, false, -1, false);
    WriteModelRequest(ot, "MPCFORCE", {3}, false, -1, false);
    WriteModelRequest(ot, "GPFORCE", {3}, false, -1, false);
    WriteModelRequest(ot, "FORCE", {0, 3}, true, -1, true);
    WriteModelRequest(ot, "STRESS", {0, 2, 3}, true, -1, true);
    WriteModelRequest(ot, "STRAIN", {3}, true, -1, true);
    WriteModelRequest(ot, "ESE", {3}, false, -1, true);
}

// Modes, buckling, dynamics and nonlinear statics.
void WriteDynamicRequests(int32_t ot, int32_t at, int32_t code)
{
    WriteModelRequest(ot, "DISPLACEMENT", {0, 1, 2, 3}, false, 0, false);
    WriteModelRequest(ot, "SPCFORCE", {0, 3}, false, -1, false);
    WriteModelRequest(ot, "OLOAD", {3}, false, -1, false);
    WriteModelRequest(ot, "MPCFORCE", {3}, false, -1, false);
    if (at == ATYPE_MODES || at == ATYPE_BUCKLING) WriteModelRequest(ot, "GPFORCE", {3}, false, -1, false);
    if (at == ATYPE_RESPONSE_SPECTRUM) WriteModelRequest(ot, "VELOCITY", {0, 3}, false, -1, false);
    else if (Nas_IsOneOf(at, {ATYPE_TRANSIENT, ATYPE_FREQUENCY, ATYPE_RANDOM, ATYPE_NL_TRANSIENT}))
        WriteModelRequest(ot, "VELOCITY", {3}, false, -1, false);
    if (Nas_IsOneOf(at, {ATYPE_TRANSIENT, ATYPE_FREQUENCY, ATYPE_RESPONSE_SPECTRUM, ATYPE_RANDOM}))
        WriteModelRequest(ot, "ACCELERATION", {0, 3}, false, -1, false);
    else if (at == ATYPE_MODES || at == ATYPE_NL_TRANSIENT)
        WriteModelRequest(ot, "ACCELERATION", {3}, false, -1, false);
    WriteModelRequest(ot, "FORCE", {3}, true, 1, true);
    if (code == PROG_KZW_NASTRAN && at == ATYPE_NL_STATIC) WriteModelRequest(ot, "NLSTRESS", {2, 3}, false, -1, true);
    WriteModelRequest(ot, "STRESS", {2, 3}, true, 1, true);
    WriteModelRequest(ot, "STRAIN", {3}, true, 1, true);
    if (at == ATYPE_MODES) WriteModelRequest(ot, "ESE", {0, 3}, false, -1, true);
    else if (at == ATYPE_BUCKLING) WriteModelRequest(ot, "ESE", {3}, false, -1, true);
}

void WriteHeatRequests(int32_t ot)
{
    WriteModelRequest(ot, "THERMAL", {0, 1, 2, 3}, false, -1, false);
    WriteModelRequest(ot, "SPCFORCE", {0, 2, 3}, false, -1, false);
    WriteModelRequest(ot, "OLOAD", {3}, false, -1, false);
    WriteModelRequest(ot, "MPCFORCE", {3}, false, -1, false);
    WriteModelRequest(ot, "ENTHALPY", {3}, false, -1, false);
    WriteModelRequest(ot, "HDOT", {3}, false, -1, false);
    WriteModelRequest(ot, "FLUX", {0, 2, 3}, false, -1, true);
}

void WriteModelOutputRequests(const ControlWork& w)
{
    const int32_t ot = w.c->outputType;
    if (w.at == ATYPE_STATIC || w.at == ATYPE_DESIGN_OPT) WriteStaticRequests(ot);
    else if (Nas_IsOneOf(w.at, {ATYPE_MODES, ATYPE_TRANSIENT, ATYPE_FREQUENCY, ATYPE_RESPONSE_SPECTRUM, ATYPE_RANDOM,
                                ATYPE_BUCKLING, ATYPE_NL_STATIC, ATYPE_NL_TRANSIENT}))
        WriteDynamicRequests(ot, w.at, w.code);
    else if (w.s->heatTransfer) WriteHeatRequests(ot);
}

// What the requests asked for of strains, which the bulk writer reads back.
void NoteStrainRequests(const ControlWork& w)
{
    NastranWriterState* s = w.s;
    const int32_t ot = w.c->outputType;
    if (ot == 3) {
        s->strainRequested = 1;
        s->strainEnergyRequested = 1;
    } else if (w.at == ATYPE_MODES && ot == 0) {
        s->strainEnergyRequested = 1;
    }
    if ((w.at == ATYPE_STATIC || w.at == ATYPE_DESIGN_OPT) && s->kzwStatics &&
        (s->strainRequested || s->strainEnergyRequested))
        s->gpforceOn = 1;
}

// A structural case that selects no constraint set, or a loaded one no load set, where the model
// holds such sets solves another model than the user's: named with the count of sets it holds.
void NameUnselectedSets(const ControlWork& w)
{
    if (w.s->heatTransfer) return;
    Nas_NameUnselectedSets(w.c->constraintSet, w.c->loadSet,
                           Nas_IsOneOf(w.at, {ATYPE_STATIC, ATYPE_BUCKLING, ATYPE_DESIGN_OPT, ATYPE_NL_STATIC}) ||
                               Nas_DynamicAnalysis(w.at));
}

}  // namespace

void Nas_NameUnselectedSets(int32_t constraintSet, int32_t loadSet, bool loadsWanted)
{
    const struct {
        int32_t type;
        int32_t chosen;
        bool wanted;
        const char* card;
    } kinds[] = {{DBT_CONSTRAINT_SET, constraintSet, true, "SPC"}, {DBT_LOAD_SET, loadSet, loadsWanted, "LOAD"}};
    for (const auto& k : kinds) {
        int32_t held = 0;
        for (int32_t id : Db_Ids(k.type))
            if (k.type != DBT_CONSTRAINT_SET || Nas_DeckAnalysisSetKind(id) < 0) ++held;
        if (!k.wanted || held == 0) continue;
        if (k.chosen > 0) {
            // A chosen set that holds no loads (or temperatures alone) while another holds them.
            const int32_t holds = Iface_SetHolds(k.type, k.chosen);
            if (holds == IFACE_SET_LOADS) continue;
            int32_t other = 0;
            for (int32_t id : Db_Ids(k.type))
                if ((k.type != DBT_CONSTRAINT_SET || Nas_DeckAnalysisSetKind(id) < 0) &&
                    Iface_SetHolds(k.type, id) == IFACE_SET_LOADS) {
                    other = id;
                    break;
                }
            if (other == 0) continue;
            const char* what = k.type == DBT_CONSTRAINT_SET ? "constraints" : "loads";
            char text[300];
            std::snprintf(text, sizeof text, "The deck selects %s %ld, which holds %s, though %s %ld holds %s.",
                          Shell_EntityTypeName(k.type), static_cast<long>(k.chosen),
                          holds == IFACE_SET_TEMPERATURES ? "temperatures alone" : (k.type == DBT_CONSTRAINT_SET
                                                                                      ? "no constraints"
                                                                                      : "no loads"),
                          Shell_EntityTypeName(k.type), static_cast<long>(other), what);
            // The set is the one chosen (a thermal case may mean it): said as a warning, nothing lost.
            Msg_Print(MSGF_WARNING, MSG_PLAIN_TEXT, text);
            continue;
        }
        char text[240];
        std::snprintf(text, sizeof text, "The deck selects no %s, though the model holds %ld: its case has no %s.",
                      Shell_EntityTypeName(k.type), static_cast<long>(held), k.card);
        Msg_Print(MSGF_LOSS, MSG_PLAIN_TEXT, text);
    }
}

namespace {

void WriteConstraintRequests(const ControlWork& w)
{
    NastranWriterState* s = w.s;
    const int32_t set = w.c->constraintSet;
    if (set <= 0) return;
    if (!s->heatTransfer) Nas_Printf("  SPC = %ld\n", static_cast<long>(set));
    if (!Id_IsNone(Db_NextId(0, DBT_CONSTRAINT_EQ, DB_SEEK_AT_OR_AFTER, set, ID_MIN, 1))) {
        Nas_WriteMpcRequest(set, " ");
        if (s->kzwStatics) s->mpcforceOn = 1;
    }
}

void OpenSubcase(long n, int32_t code)
{
    Nas_Printf("SUBCASE %ld\n", n);
    if (code == PROG_VYR_NASTRAN) Nas_WritePostNoGeometry();
}

// Heat cases: the lines from the noted offset on are the ones the heat writer rewrites.
void WriteHeatLoadRequests(const ControlWork& w)
{
    NastranWriterState* s = w.s;
    if (w.at == ATYPE_TRANSIENT_HEAT) {
        s->heatCaseOffset = OutFile_Tell();
        Nas_Printf("  SPC = %ld\n", 1L);
        Nas_Printf("  DLOAD = %ld\n", 1L);
        Nas_Printf("  TSTEPNL = %ld\n", 1L);
    } else {
        Nas_Printf("  LOAD = %ld\n", 1L);
        s->heatCaseOffset = OutFile_Tell();
        Nas_Printf("  SPC  = %ld\n", 1L);
    }
}

// The temperature set: the load set itself when it carries no other load and is not the initial
// set, else the next free load-set id after the last one given out, noted for the load-set writer.
int32_t ChooseTempSet(const ControlWork& w)
{
    NastranWriterState* s = w.s;
    const NasControlChoices* c = w.c;
    if (!w.hadLoad && c->loadSet != c->initialSet) return c->loadSet;
    int32_t next = s->lastTempSetId > c->loadSet ? s->lastTempSetId : c->loadSet;
    next = Db_NextId(1, DBT_LOAD_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, next + 1, 1);
    s->lastTempSetId = next;
    Nas_SetTemperatureSid(c->loadSet, next);
    return next;
}

// Statics, modes, buckling and nonlinear statics: the load, the temperatures, the nonlinear controls.
void WriteStaticLoadRequests(ControlWork& w)
{
    NastranWriterState* s = w.s;
    const int32_t set = w.c->loadSet;
    const bool body = w.haveLoadSet && (w.ls.accelBodyLoad || w.ls.velocityBodyLoad);
    if (body || LoadSetHasAny(set, DBT_LOAD)) {
        Nas_Printf("  LOAD = %ld\n", static_cast<long>(set));
        w.hadLoad = true;
        if (body && s->kzwStatics) s->bodyloadOn = 1;
    }
    if ((w.haveLoadSet && w.ls.thermalBodyLoad) || LoadSetHasAny(set, DBT_NODAL_TEMP) ||
        LoadSetHasAny(set, DBT_ELEM_TEMP)) {
        w.tempSet = ChooseTempSet(w);
        Nas_WriteTempRequest(w.tempSet);
        w.hadTemp = true;
    }
    if (w.at == ATYPE_NL_STATIC) {
        Nas_Printf("  %s = %ld\n", w.code == PROG_VYR_NASTRAN ? "NLSOLVE" : "NLPARM", static_cast<long>(set));
        Nas_NoteSubcaseLoadSet(set);
    }
}

void WriteLoadRequests(ControlWork& w)
{
    if (w.c->loadSet <= 0) return;
    if (w.at == ATYPE_TRANSIENT_HEAT || w.at == ATYPE_SS_HEAT) WriteHeatLoadRequests(w);
    else if (Nas_IsOneOf(w.at, {ATYPE_STATIC, ATYPE_MODES, ATYPE_BUCKLING, ATYPE_DESIGN_OPT, ATYPE_NL_STATIC}))
        WriteStaticLoadRequests(w);
    else if (Nas_DynamicAnalysis(w.at)) Nas_WriteDynamicCase(w.ls, w.c->loadSet, w.direct);
}

void WriteHeatInitialRequest(const ControlWork& w)
{
    if (!w.s->heatTransfer || w.c->initialSet <= 0) return;
    if (w.at == ATYPE_TRANSIENT_HEAT) Nas_Printf("  IC = %ld\n", 2L);
    else Nas_Printf("  TEMP(INIT) = %ld\n", 2L);
}

// The second buckling subcase repeats the first one's load and temperatures where the dialect
// wants them there too.
void WriteBucklingSubcase(const ControlWork& w)
{
    OpenSubcase(2, w.code);
    Nas_Printf("  LABEL = BUCKLING CASE\n");
    Nas_Printf("  METHOD = %ld\n", static_cast<long>(w.s->methodId));
    if (w.code == PROG_KZW_NASTRAN) {
        if (w.hadLoad) Nas_Printf("  LOAD = %ld\n", static_cast<long>(w.c->loadSet));
        if (w.hadTemp) Nas_WriteTempRequest(w.tempSet);
    }
}

void WriteBulkData(NastranWriterState* s)
{
    Nas_Printf("BEGIN BULK\n");
    Nas_WriteBulkEnd();
    Nas_WriteBulk();
    Nas_Printf("ENDDATA\n");
    s->endDataWritten = 1;
}

}  // namespace

bool Nas_WriteControlChoices(const NasControlChoices* c)
{
    NastranWriterState* s = Nas_State();
    if (!s || !c) return false;
    ControlWork w{.s = s, .c = c, .at = s->analysisType, .code = s->programCode};
    // Options and the chosen sets, which must exist.
    ApplyOptions(w);
    ReadLoadSet(w);
    if (!ChooseDynamicForm(w)) return false;
    StoreRanges(w);
    StoreSolutionSets(w);
    NameUnselectedSets(w);

    WriteExecutiveControl(w);

    if (!WriteGroupSets(c->groupId)) return false;
    WriteCaseHeading(w);
    // A COSMIC modal case's requests go in a subcase that covers the roots asked.
    const int32_t modalRoots = Nas_CosmicModalOutputRoots();
    if (modalRoots == 0) WriteModelOutputRequests(w);
    NoteStrainRequests(w);
    WriteConstraintRequests(w);
    if (w.at == ATYPE_BUCKLING) OpenSubcase(1, w.code);
    WriteLoadRequests(w);
    if (!s->heatTransfer) Nas_NoteCaseSets(0, w.hadLoad ? c->loadSet : 0, c->constraintSet);
    WriteHeatInitialRequest(w);
    if (modalRoots > 0) {
        Nas_OpenModesSubcase(modalRoots);
        WriteModelOutputRequests(w);
        Nas_CloseModesSubcase(modalRoots);
    }
    if (w.at == ATYPE_BUCKLING) WriteBucklingSubcase(w);
    if (s->heatTransfer) Nas_Printf("  NLPARM = 100\n");

    WriteBulkData(s);
    return true;
}
