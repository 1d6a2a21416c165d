// Executive and case control: the one-go path that writes a whole deck from the choices of the
// Analysis Control dialog, and the shared pieces of every case control (output requests and their
// describers, SET lists, temperature requests, restart lines).
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <strings.h>

#include "core/db/db.h"
#include "core/db/model_file.h"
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
    else if (Nas_IsOneOf(at, {3, 4, 5, 6, 12})) std::strcat(d, "SORT1,");
    if (s->outputDest == 1)
        std::strcat(d,
                    (s->programCode == PROG_KZW_NASTRAN || s->programCode == PROG_JEL_NASTRAN) ? "PLOT," : "NOPRINT,");
    else if (s->outputDest == 3 || s->outputDest == 4) std::strcat(d, "PUNCH,");
    if (at == 4 || at == 6) std::strcat(d, s->complexForm == 1 ? "REAL," : "PHASE,");
    if (fiber) std::strcat(d, "FIBER,");
    if (corner) std::strcat(d, "CORNER,");
    if (s->programCode == PROG_KZW_NASTRAN && at == 6 && s->randomNewForm && (psdIndex == 0 || psdIndex == 1)) {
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

void Nas_WriteOutputRequestFor(const int32_t flags[4], int32_t outputType, const char* name, int32_t mode,
                               int32_t setId, bool post, bool corner, int32_t psdIndex)
{
    if (outputType < 0 || outputType > 3 || flags[outputType] < 0) return;
    Nas_WriteOutputRequest(name, mode, setId, post, std::strstr(name, "STRAIN") != nullptr, corner, psdIndex);
}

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
    for (int32_t id = Db_NextId(0, DBT_LOAD, DB_SEEK_AT_OR_AFTER, loadSet, ID_MIN, 1); !Id_IsNone(id);
         id = Db_NextId(0, DBT_LOAD, DB_SEEK_NEXT, loadSet, id, 1)) {
        LoadRecord l;
        int32_t key = id;
        if (!Db_AccessRecord(DB_OP_READ, DBT_LOAD, 0, loadSet, &key, &l, sizeof l)) continue;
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
    case 1: return jel ? "SOL SUPERELEMENT STATICS\n" : "SOL SESTATICS\n";
    case 2: return jel ? "SOL SUPERELEMENT NORMAL MODES\n" : "SOL SEMODES\n";
    case 3:
    case 5:
        if (jel) return direct ? "SOL SUPERELEMENT DIRECT TRANSIENT\n" : "SOL SUPERELEMENT MODAL TRANSIENT\n";
        return direct ? "SOL SEDTRAN\n" : "SOL SEMTRAN\n";
    case 4:
    case 6:
        if (jel) return direct ? "SOL SUPERELEMENT DIRECT FREQUENCY\n" : "SOL SUPERELEMENT MODAL FREQUENCY\n";
        return direct ? "SOL SEDFREQ\n" : "SOL SEMFREQ\n";
    case 7: return jel ? "SOL SUPERELEMENT BUCKLING\n" : "SOL SEBUCKL\n";
    case 8: return jel ? "SOL SUPERELEMENT STATICS\n" : "SOL DESOPT\n";
    case 10: return "SOL NLSTATIC\n";
    case 12: return "SOL NLTRAN\n";
    case 20: return jel ? "SOL STEADY STATE\nAPP HEAT\n" : "SOL NLSCSH\n";
    case 21: return jel ? "SOL TRANSIENT\nAPP HEAT\n" : "SOL NLTCSH\n";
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
    if (Nas_IsOneOf(at, {3, 4, 5, 12})) {
        Nas_Printf("  DLOAD = %ld\n", 1L);
        Nas_Printf("  LOADSET = %ld\n", 1L);
        if (at == 4) FrequencyLine(ls, loadSet, code);
        if (!direct) {
            Nas_Printf("  METHOD = %ld\n", static_cast<long>(s->methodId));
            if (ls.modalDampingFunction) Nas_Printf("  SDAMPING = %ld\n", static_cast<long>(ls.modalDampingFunction));
        }
        if (at == 3 || at == 5) Nas_Printf("  TSTEP = %ld\n", 1L);
        if (at == 12) {
            Nas_Printf("  TSTEPNL = %ld\n", static_cast<long>(loadSet));
            Nas_NoteSubcaseLoadSet(loadSet);
        }
        if ((at == 3 || at == 12) && direct && s->initialCondSetId) Nas_Printf("  IC = %ld\n", 1L);
    } else if (at == 6) {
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

bool Nas_WriteControlChoices(const NasControlChoices* c)
{
    NastranWriterState* s = Nas_State();
    if (!s || !c) return false;
    const int32_t at = s->analysisType;
    const int32_t code = s->programCode;
    // Step 1-2: options and the chosen sets, which must exist.
    s->cornerOutput = 1;
    s->heatTransfer = (at == 20 || at == 21) ? 1 : 0;
    s->runAnalysis = c->runAnalysis ? 1 : 0;
    s->lgdispOn = c->largeDisp ? 1 : 0;
    s->iterativeSolver = c->iterativeSolver ? 1 : 0;
    LoadSetRecord ls{};
    bool haveLoadSet = false;
    if (c->loadSet > 0) {
        int32_t key = c->loadSet;
        haveLoadSet = Db_AccessRecord(DB_OP_READ, DBT_LOAD_SET, 0, SET_MAIN, &key, &ls, sizeof ls);
    }
    // Step 3: dynamic solutions need the load set's dynamic options.
    bool direct = true;
    if (Nas_IsOneOf(at, {3, 4, 5, 6, 12})) {
        const int32_t method = haveLoadSet ? ls.dynFormulation : 0;
        if (method != 1 && method != 2) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, NAS_MSG_DYNAMIC_NOT_SET, static_cast<long>(c->loadSet));
            return false;
        }
        direct = method == 1;
        s->dynMethod = static_cast<uint8_t>(method);
    }
    if (at == 2 || at == 7 || !direct) {
        s->rootsDesired = c->count;
        s->freqFrom = c->from;
        s->freqTo = c->to;
    }
    if (at == 20 || at == 21) {
        s->nlSteps = c->count;
        s->nlTimeIncrement = c->from;
        s->nlOutputInterval = c->interval;
        s->nlMaxIterations = 10;
    }
    // Step 4.
    s->plateRForm = 0;
    s->autoSpc = at != 21;
    if (s->heatTransfer) {
        s->heatLoadSetId = c->loadSet;
        s->heatConstraintSetId = c->constraintSet;
        s->heatInitialSetId = c->initialSet;
    } else if (Nas_IsOneOf(at, {3, 4, 5, 6, 12})) {
        s->dynLoadSetId = c->loadSet;
        s->dynSpcSetId = c->constraintSet;
        s->initialCondSetId = c->initialSet;
    }
    s->eigenMethod = 6;
    s->normMethod = at == 7 ? 1 : 0;

    // Step 5: executive control.
    Nas_WriteRestart();
    if (s->iterativeSolver) Nas_Printf("NASTRAN ITER=YES\n");
    WriteIdLine();
    char sol[NAS_PATH_SIZE];
    if (Nas_GetUserSolution(sol)) {
        char clean[72];
        Nas_CleanText(sol, clean, sizeof clean);
        Nas_Printf("SOL %s\n", clean);
        if (Nas_KzwEdition() && code == PROG_KZW_NASTRAN && std::strcmp(clean, "STATICS") == 0) s->kzwStatics = 1;
    } else if (const char* line = SolutionLine(code, at, direct)) {
        Nas_Printf("%s", line);
    }
    Nas_Printf("TIME 10000\n");
    if (!Txt_IsEmpty(s->diagText) && strcasecmp(s->diagText, "NONE") != 0) {
        char clean[72];
        Nas_CleanText(s->diagText, clean, sizeof clean);
        Nas_Printf("DIAG %s\n", clean);
    }
    Nas_Printf("CEND\n");

    // Step 7: case control heading.
    if (code == PROG_JEL_NASTRAN) Nas_Printf("MAXLINES=999999999\n");
    if (code == PROG_VYR_NASTRAN && at != 7) Nas_WritePostNoGeometry();
    if (s->heatTransfer) Nas_Printf("ANALYSIS = HEAT\n");
    if (at == 8) {
        Nas_Printf("ANALYSIS = STATICS\n");
        Nas_Printf("DESOBJ(MIN) = 1\n");
        Nas_Printf("DESGLB = 1\n");
    }
    if (at == 2) Nas_Printf("METHOD = %ld\n", static_cast<long>(s->methodId));
    Nas_Printf("  ECHO = NONE\n");

    // Step 8: output requests for the entire model (mode 2, ALL).
    const int32_t ot = c->outputType;
    const int32_t mode = 2;
    auto req = [&](const char* name, std::initializer_list<int32_t> types, bool corner, int32_t psd) {
        int32_t f[4] = {-1, -1, -1, -1};
        for (int32_t t : types) f[t] = 0;
        Nas_WriteOutputRequestFor(f, ot, name, mode, 0, false, corner, psd);
    };
    if (at == 1 || at == 8) {
        req("DISPLACEMENT", {0, 1, 2, 3}, false, -1);
        req("SPCFORCE", {0, 3}, false, -1);
        req("OLOAD", {0, 3}, false, -1);
        req("MPCFORCE", {3}, false, -1);
        req("GPFORCE", {3}, false, -1);
        req("FORCE", {0, 3}, true, -1);
        req("STRESS", {0, 2, 3}, true, -1);
        req("STRAIN", {3}, true, -1);
        req("ESE", {3}, false, -1);
    } else if (Nas_IsOneOf(at, {2, 3, 4, 5, 6, 7, 10, 12})) {
        req("DISPLACEMENT", {0, 1, 2, 3}, false, 0);
        req("SPCFORCE", {0, 3}, false, -1);
        req("OLOAD", {3}, false, -1);
        req("MPCFORCE", {3}, false, -1);
        if (at == 2 || at == 7) req("GPFORCE", {3}, false, -1);
        if (at == 5) req("VELOCITY", {0, 3}, false, -1);
        else if (Nas_IsOneOf(at, {3, 4, 6, 12})) req("VELOCITY", {3}, false, -1);
        if (Nas_IsOneOf(at, {3, 4, 5, 6})) req("ACCELERATION", {0, 3}, false, -1);
        else if (at == 2 || at == 12) req("ACCELERATION", {3}, false, -1);
        req("FORCE", {3}, true, 1);
        if (code == PROG_KZW_NASTRAN && at == 10) req("NLSTRESS", {2, 3}, false, -1);
        req("STRESS", {2, 3}, true, 1);
        req("STRAIN", {3}, true, 1);
        if (at == 2) req("ESE", {0, 3}, false, -1);
        else if (at == 7) req("ESE", {3}, false, -1);
    } else if (s->heatTransfer) {
        req("THERMAL", {0, 1, 2, 3}, false, -1);
        req("SPCFORCE", {0, 2, 3}, false, -1);
        req("OLOAD", {3}, false, -1);
        req("MPCFORCE", {3}, false, -1);
        req("ENTHALPY", {3}, false, -1);
        req("HDOT", {3}, false, -1);
        req("FLUX", {0, 2, 3}, false, -1);
    }
    if (ot == 3) {
        s->strainRequested = 1;
        s->strainEnergyRequested = 1;
    } else if (at == 2 && ot == 0) {
        s->strainEnergyRequested = 1;
    }
    if ((at == 1 || at == 8) && s->kzwStatics && (s->strainRequested || s->strainEnergyRequested)) s->gpforceOn = 1;

    // Step 9: constraints.
    if (c->constraintSet > 0) {
        if (!s->heatTransfer) Nas_Printf("  SPC = %ld\n", static_cast<long>(c->constraintSet));
        if (!Id_IsNone(Db_NextId(0, DBT_CONSTRAINT_EQ, DB_SEEK_AT_OR_AFTER, c->constraintSet, ID_MIN, 1))) {
            Nas_Printf("  MPC = %ld\n", static_cast<long>(c->constraintSet));
            if (s->kzwStatics) s->mpcforceOn = 1;
        }
    }
    if (at == 7) {
        Nas_Printf("SUBCASE 1\n");
        if (code == PROG_VYR_NASTRAN) Nas_WritePostNoGeometry();
    }
    // Step 11: loads.
    bool hadLoad = false, hadTemp = false;
    int32_t tempSet = 0;
    if (c->loadSet > 0) {
        if (at == 21) {
            s->heatCaseOffset = OutFile_Tell();
            Nas_Printf("  SPC = %ld\n", 1L);
            Nas_Printf("  DLOAD = %ld\n", 1L);
            Nas_Printf("  TSTEPNL = %ld\n", 1L);
        } else if (at == 20) {
            Nas_Printf("  LOAD = %ld\n", 1L);
            s->heatCaseOffset = OutFile_Tell();
            Nas_Printf("  SPC  = %ld\n", 1L);
        } else if (Nas_IsOneOf(at, {1, 2, 7, 8, 10})) {
            const bool body = haveLoadSet && (ls.accelBodyLoad || ls.velocityBodyLoad);
            if (body || LoadSetHasAny(c->loadSet, DBT_LOAD)) {
                Nas_Printf("  LOAD = %ld\n", static_cast<long>(c->loadSet));
                hadLoad = true;
                if (body && s->kzwStatics) s->bodyloadOn = 1;
            }
            if ((haveLoadSet && ls.thermalBodyLoad) || LoadSetHasAny(c->loadSet, DBT_NODAL_TEMP) ||
                LoadSetHasAny(c->loadSet, DBT_ELEM_TEMP)) {
                if (!hadLoad && c->loadSet != c->initialSet) {
                    tempSet = c->loadSet;
                } else {
                    int32_t next = s->lastTempSetId > c->loadSet ? s->lastTempSetId : c->loadSet;
                    next = Db_NextId(1, DBT_LOAD_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, next + 1, 1);
                    tempSet = next;
                    s->lastTempSetId = next;
                    Nas_SetTemperatureSid(c->loadSet, next);
                }
                Nas_WriteTempRequest(tempSet);
                hadTemp = true;
            }
            if (at == 10) {
                Nas_Printf("  %s = %ld\n", code == PROG_VYR_NASTRAN ? "NLSOLVE" : "NLPARM",
                           static_cast<long>(c->loadSet));
                Nas_NoteSubcaseLoadSet(c->loadSet);
            }
        } else if (Nas_IsOneOf(at, {3, 4, 5, 6, 12})) {
            Nas_WriteDynamicCase(ls, c->loadSet, direct);
        }
    }
    if (s->heatTransfer && c->initialSet > 0) {
        if (at == 21) Nas_Printf("  IC = %ld\n", 2L);
        else Nas_Printf("  TEMP(INIT) = %ld\n", 2L);
    }
    if (at == 7) {
        Nas_Printf("SUBCASE 2\n");
        if (code == PROG_VYR_NASTRAN) Nas_WritePostNoGeometry();
        Nas_Printf("  LABEL = BUCKLING CASE\n");
        Nas_Printf("  METHOD = %ld\n", static_cast<long>(s->methodId));
        if (code == PROG_KZW_NASTRAN) {
            if (hadLoad) Nas_Printf("  LOAD = %ld\n", static_cast<long>(c->loadSet));
            if (hadTemp) Nas_WriteTempRequest(tempSet);
        }
    }
    if (s->heatTransfer) Nas_Printf("  NLPARM = 100\n");
    // Step 16: bulk data.
    Nas_Printf("BEGIN BULK\n");
    Nas_WriteBulkEnd();
    Nas_WriteBulk();
    Nas_Printf("ENDDATA\n");
    s->endDataWritten = 1;
    return true;
}
