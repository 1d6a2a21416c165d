// The bulk data section: the driver that orders its card groups and writes the PARAM lines, the
// header comment block, the coordinate system cards and the grid point cards, and the registry of
// scratch lists that the card writers keep for one deck.
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_file.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "core/records/load_set_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "core/util/deck_line.h"
#include "core/util/deck_output.h"
#include "core/util/txt_format.h"
#include "core/util/vec_math.h"
#include "interfaces/nastran/nas_internal.h"
#include "interfaces/nastran/nastran_writer.h"

void Nas_WriteModelNotes();

static_assert(DECK_LINE_CHARS == NAS_PRINTF_BUFFER, "a composed GRID line must pass Nas_Printf whole");

namespace {

constexpr int32_t NAS_SCRATCH_SLOTS = 16;

struct NasBulkModule {
    void (*scratch[NAS_SCRATCH_SLOTS])() = {};
    int32_t scratchCount = 0;
};
NasBulkModule g_bulk;

const char* YesNo(uint8_t on) { return on ? "YES" : "NO"; }

// The short prefix of continuation labels of the built-in systems: up to five caption letters.
void CaptionPrefix(char* out)
{
    const char* c = Shell_Caption();
    int n = 0;
    for (; c && c[n] && n < 5; ++n) out[n] = c[n];
    out[n] = '\0';
}

void WriteCord2(const char* name, int32_t id, int32_t ref, const double a[3], const double b[3], const double c[3],
                const char* labelPrefix)
{
    NastranWriterState* s = Nas_State();
    const int32_t w = s->fieldWidth;
    char label[9];
    char pre[16];
    std::snprintf(pre, sizeof pre, "%s", labelPrefix);
    Nas_ContinuationLabel(pre, id, label);
    char brk[20];
    std::snprintf(brk, sizeof brk, "%s", Nas_ContinuationBreak("C1", id));
    Nas_Printf("%-8s%*ld%*ld%*s%*s%s%*s%*s%*s%*s%8s\n%-8s%*s%*s%*s\n", Nas_CardName(name), w, static_cast<long>(id), w,
               static_cast<long>(ref), w, Nas_ExactReal(a[0], DBT_CSYS, id), w, Nas_ExactReal(a[1], DBT_CSYS, id),
               brk, w, Nas_ExactReal(a[2], DBT_CSYS, id), w, Nas_ExactReal(b[0], DBT_CSYS, id), w,
               Nas_ExactReal(b[1], DBT_CSYS, id), w, Nas_ExactReal(b[2], DBT_CSYS, id), label, label, w,
               Nas_ExactReal(c[0], DBT_CSYS, id), w, Nas_ExactReal(c[1], DBT_CSYS, id), w,
               Nas_ExactReal(c[2], DBT_CSYS, id));
}

int32_t CountElements() { return Db_CountRecords(DBT_ELEMENT); }

// Whether the model carries mass: a material with a density, or a mass element.
bool ModelHasMass()
{
    for (int32_t id : Db_Ids(DBT_MATERIAL)) {
        MaterialRecord m;
        int32_t key = id;
        if (Db_Read(key, &m) && m.value[49] != 0.0) return true;
    }
    // The element pages one at a time, past the cache, each element's type read where it lies: a
    // model without mass elements is read whole here, and a lookup and a cache load a record took
    // a seventh of a large deck's write. A page that cannot be read leaves the rest to the
    // records one at a time.
    struct Seen {
        bool mass = false;
        int32_t lastId = 0;  // the last element looked at
    } seen;
    auto visit = [](void* context, int32_t firstId, const uint16_t* useBits, int32_t slots, const uint8_t* records,
                    int32_t recordSize) -> bool {
        Seen& s = *static_cast<Seen*>(context);
        for (int32_t slot = 0; slot < slots; ++slot) {
            if (!Db_SlotInUse(useBits, slot)) continue;
            int32_t type = 0;
            std::memcpy(&type, records + static_cast<size_t>(slot) * static_cast<size_t>(recordSize) +
                                   offsetof(ElementRecord, elemType),
                        sizeof type);
            s.lastId = firstId + slot;
            if (type == ELEM_MASS || type == ELEM_MASS_MATRIX) {
                s.mass = true;
                return false;
            }
        }
        return true;
    };
    static_assert(sizeof(ElementRecord::elemType) == sizeof(int32_t), "the element type is read as 32 bits");
    if (Db_VisitPages(DBT_ELEMENT, SET_MAIN, visit, &seen)) return seen.mass;
    for (int32_t id : Db_Ids(DBT_ELEMENT, SET_MAIN, seen.lastId + 1)) {
        ElementRecord e;
        int32_t key = id;
        if (Db_Read(key, &e) && (e.elemType == ELEM_MASS || e.elemType == ELEM_MASS_MATRIX)) return true;
    }
    return false;
}

}  // namespace

void Nas_RegisterScratch(void (*clear)())
{
    for (int32_t i = 0; i < g_bulk.scratchCount; ++i)
        if (g_bulk.scratch[i] == clear) return;
    if (g_bulk.scratchCount < NAS_SCRATCH_SLOTS) g_bulk.scratch[g_bulk.scratchCount++] = clear;
}

void Nas_ClearScratchTables()
{
    for (int32_t i = 0; i < g_bulk.scratchCount; ++i) g_bulk.scratch[i]();
}

void Nas_WriteBulkEnd()
{
    const NastranWriterState* s = Nas_State();
    if (s && s->restartPrevious) Nas_Printf("/,1,999999\n");
}

void Nas_WriteHeader()
{
    NastranWriterState* s = Nas_State();
    if (!Nas_SkipComments()) {
        char stars[76];
        std::memset(stars, '*', 75);
        stars[75] = '\0';
        Nas_Printf("$ %s\n", stars);
        Nas_Printf("$   Written by : %.60s\n", Shell_Caption());
        if (Nas_KzwEdition()) Nas_Printf("$   Modeller   : %4.2lf\n", 7.1);
        else Nas_Printf("$   Version    : %4.2lf\n", 7.1);
        Nas_Printf("$   Translator : %s\n", Nas_TranslatorName());
        char clean[64];
        Nas_CleanText(Model_FileName(), clean, sizeof clean);
        Nas_Printf("$   From Model : %s\n", clean);
        const std::time_t now = std::time(nullptr);
        char date[32] = "";
        std::tm tmv{};
        if (localtime_r(&now, &tmv)) std::strftime(date, sizeof date, "%a %b %d %H:%M:%S %Y\n", &tmv);
        Nas_Printf("$   Date       : %s", date);
        if (s && s->outputPath[0]) {
            Nas_CleanText(s->outputPath, clean, sizeof clean);
            Nas_Printf("$   Output To  : %s\n", clean);
        }
        // The count of the deck's lines is known only once it is written: the line is written again
        // in place then, its width kept. A file that cannot be returned to (a FIFO) gets "-" there,
        // a count the reader does not hold the deck to, in a line of the same width.
        if (s && OutFile_Seekable()) {
            s->linesLineAt = OutFile_Tell();
            OutFile_Printf("%s%-10ld\n", NAS_LINES_TEXT, 0L);
        } else {
            OutFile_Printf("%s%-10s\n", NAS_LINES_TEXT, "-");
        }
        Nas_Printf("$ %s\n", stars);
        Nas_Printf("$\n");
    }
    Nas_WriteModelNotes();
}

void Nas_WriteCoordSystems()
{
    Nas_SetFieldMode(NAS_CLASS_CSYS);
    char caption[8];
    CaptionPrefix(caption);
    int32_t count = 0;
    const double a[3] = {0, 0, 0}, b[3] = {0, 0, 1}, c[3] = {1, 0, 1};
    for (int32_t id = 1; id <= 2; ++id) {
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "%sC", caption);
        WriteCord2(id == 1 ? "CORD2C" : "CORD2S", id, 0, a, b, c, prefix);
        ++count;
    }
    for (int32_t id : Db_Ids(DBT_CSYS, SET_MAIN, 3)) {
        CsysRecord cs;
        int32_t key = id;
        if (!Db_Read(key, &cs)) continue;
        double m[3][3];
        Vec_RotationFromAngles(cs.angles[0], cs.angles[1], cs.angles[2], m);
        const double len = Vec_Length(cs.origin[0], cs.origin[1], cs.origin[2]);
        const double scale = len >= 99.9 ? len : 1.0;
        double pa[3], pb[3], pc[3];
        for (int i = 0; i < 3; ++i) {
            pa[i] = cs.origin[i];
            pb[i] = cs.origin[i] + scale * m[2][i];
            pc[i] = cs.origin[i] + scale * m[0][i];
        }
        Csys_PointFromGlobal(cs.refCsys, &pa[0], &pa[1], &pa[2]);
        Csys_PointFromGlobal(cs.refCsys, &pb[0], &pb[1], &pb[2]);
        Csys_PointFromGlobal(cs.refCsys, &pc[0], &pc[1], &pc[2]);
        const char* name = cs.kind == CSYS_CYL ? "CORD2C" : cs.kind == CSYS_SPH ? "CORD2S" : "CORD2R";
        char title[26];
        Txt_CopyBounded(title, cs.title, sizeof title);
        Nas_WriteEntityComment(DBT_CSYS, id, title);
        // The axes of a system that loads are given in reach the solver to the digits of the loads.
        const double points[9] = {pa[0], pa[1], pa[2], pb[0], pb[1], pb[2], pc[0], pc[1], pc[2]};
        const bool widened = NasCard_BeginExactReals(points, 9);
        WriteCord2(name, id, cs.refCsys, pa, pb, pc, "CS");
        NasCard_EndExactReals(widened);
        ++count;
    }
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, static_cast<long>(count), Shell_EntityTypeName(DBT_CSYS));
}

void Nas_WriteGrids()
{
    NastranWriterState* s = Nas_State();
    Nas_SetFieldMode(NAS_CLASS_NODE);
    const int32_t w = s->fieldWidth;
    int32_t count = 0;
    // The field mode stays for the whole pass, and so does the card name.
    char gridName[16];
    int32_t gridNameLen = 0;
    for (const char* g = Nas_CardName("GRID"); gridNameLen < 15 && g[gridNameLen] != '\0'; ++gridNameLen)
        gridName[gridNameLen] = g[gridNameLen];
    gridName[gridNameLen] = '\0';
    // A batch of nodes at a time: one page lookup a batch instead of one a record. The IDs go to
    // the element pass, which would otherwise read every node page again for them.
    std::vector<uint64_t> ids;
    const uint64_t nodeStamp = Db_ChangeStamp(DBT_NODE);
    DbBatchWalk<NodeRecord> walk;
    while (walk.Next()) {
        const int32_t id = walk.Id();
        const NodeRecord& n = walk.Record();
        ++count;
        const size_t word = static_cast<size_t>(id) >> 6;
        if (word >= ids.size()) ids.resize(word + 1024, 0);
        ids[word] |= uint64_t{1} << (id & 63);
        if (n.nodeKind == NODE_KIND_SCALAR || n.nodeKind == NODE_KIND_EXTRA) {
            Nas_Printf("%-8s%*ld\n", Nas_CardName(n.nodeKind == NODE_KIND_SCALAR ? "SPOINT" : "EPOINT"), w,
                       static_cast<long>(id));
            continue;
        }
        double x = n.x, y = n.y, z = n.z;
        if (n.defCsys != 0) Csys_PointFromGlobal(n.defCsys, &x, &y, &z);
        char ps[8];
        int np = 0;
        for (int i = 0; i < 6; ++i)
            if (n.permConstraint[i]) ps[np++] = static_cast<char>('1' + i);
        ps[np] = '\0';
        // Composed by hand, not by printf: a deck has a GRID line per node, and this is the same text
        // as "%-8s%*ld%*ld%*s%*s%s%*s%*ld%*s\n" would give.
        DeckLine line;
        char real[TXT_RING_CHARS];
        line.Put(gridName, gridNameLen, 8, true);
        line.PutLong(id, w);
        line.PutLong(n.defCsys, w);
        line.Put(real, Nas_RealTo(x, DBT_NODE, id, real), w, false);
        line.Put(real, Nas_RealTo(y, DBT_NODE, id, real), w, false);
        const char* brk = Nas_ContinuationBreak("GR", id);
        if (brk[0] != '\0') line.PutRight(brk, 0);
        line.Put(real, Nas_RealTo(z, DBT_NODE, id, real), w, false);
        line.PutLong(n.outCsys, w);
        line.Put(ps, np, w, false);
        if (brk[0] == '\0') {
            // Small fields: no line feed inside, so the line end goes in place.
            Nas_WriteComposedLine(&line);
        } else {
            line.PutChar('\n');
            Nas_WriteComposed(line.text, line.len);
        }
    }
    if (!walk.Broken()) Nas_KeepGridIds(std::move(ids), nodeStamp);
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, static_cast<long>(count), Shell_EntityTypeName(DBT_NODE));
}

void Nas_WriteBulk()
{
    NastranWriterState* s = Nas_State();
    if (!s) return;
    const int32_t at = s->analysisType;
    const int32_t code = s->programCode;
    Nas_WriteHeader();
    Nas_WriteNonlinearControls();
    Nas_ClearScratchTables();
    Nas_SetFieldMode(NAS_CLASS_OTHER);
    const int32_t w = s->fieldWidth, p = s->fieldPrecision;
    if (s->heatTransfer) {
        char conv[4];
        int nc = 0;
        if (s->convU) conv[nc++] = 'U';
        if (s->convP) conv[nc++] = 'P';
        if (s->convW) conv[nc++] = 'W';
        conv[nc] = '\0';
        const char* b = s->blankField;
        char brk[20];
        std::snprintf(brk, sizeof brk, "%s", Nas_ContinuationBreak("NL", 100));
        Nas_Printf("%-8s%*ld%*s%*s%*s%s%*s%*s%*s%*s%s%*s%*s%*s\n", Nas_CardName("NLPARM"), w, 100L, w, b, w, b, w, b,
                   brk, w, b, w, b, w, conv, w, b, Nas_ContinuationPair(), w,
                   s->convU ? Txt_FormatReal(s->epsU, w, p) : b, w, s->convP ? Txt_FormatReal(s->epsP, w, p) : b, w,
                   s->convW ? Txt_FormatReal(s->epsW, w, p) : b);
    }
    if (code == PROG_KZW_NASTRAN) {
        if (Nas_KzwEdition() && s->kzwStatics) {
            Nas_Printf("PARAM,MULTBC,%s\n", YesNo(s->multbcOn));
            Nas_Printf("PARAM,BODYLOAD,%s\n", YesNo(s->bodyloadOn));
            Nas_Printf("PARAM,GPFORCE,%s\n", YesNo(s->gpforceOn));
            Nas_Printf("PARAM,MPCFORCE,%s\n", YesNo(s->mpcforceOn));
            Nas_Printf("PARAM,INRELF,%s\n", YesNo(s->inrelOn));
            Nas_Printf("PARAM,PELMCHK,NO\n");
        }
        if (!s->prgpstOn || at == ATYPE_TRANSIENT_HEAT) Nas_Printf("PARAM,PRGPST,NO\n");
    }
    if ((code == PROG_KZW_NASTRAN || code == PROG_JEL_NASTRAN) && s->lgdispOn) Nas_Printf("PARAM,LGDISP,1\n");
    if (at == ATYPE_TRANSIENT_HEAT) Nas_WriteHeatTimeSteps();
    if (code == PROG_ZYT_NASTRAN) {
        if (s->zytPostFiles) Nas_Printf("PARAM,POST,1\n");
        if (s->zytOutFiles) {
            Nas_Printf("PARAM,NOOUT,1\n");
            Nas_Printf("PARAM,NOSTR,1\n");
            Nas_Printf("PARAM,NOELF,1\n");
            Nas_Printf("PARAM,NODIS,1\n");
            Nas_Printf("PARAM,NOLOD,1\n");
            Nas_Printf("PARAM,NOSPC,1\n");
        }
    }
    if ((code == PROG_KZW_NASTRAN || code == PROG_JEL_NASTRAN) &&
        (s->outputDest == 1 || s->outputDest == 2 || s->outputDest == 4)) {
        Nas_Printf("PARAM,POST,-1\n");
        if (code == PROG_KZW_NASTRAN) Nas_Printf("PARAM,OGEOM,NO\n");
    }
    if (code == PROG_JEL_NASTRAN && at == ATYPE_DESIGN_OPT) {
        Nas_Printf("PARAM,DSA,YES\n");
        Nas_Printf("PARAM,OPTIM,YES\n");
    }
    if (s->autoSpc) {
        if ((s->autoSpcNumeric && code != PROG_ZYT_NASTRAN) || code == PROG_COSMIC_NASTRAN)
            Nas_Printf("PARAM,AUTOSPC,1\n");
        else Nas_Printf("PARAM,AUTOSPC,YES\n");
    } else if (code == PROG_KZW_NASTRAN) {
        Nas_Printf("PARAM,AUTOSPC,NO\n");
    }
    if (s->k6rotOn) Nas_Printf("PARAM,K6ROT,%s\n", Txt_FormatReal(s->k6rot, w, p));
    if (s->maxratioOn) Nas_Printf("PARAM,MAXRATIO,%s\n", Txt_FormatReal(s->maxratio, w, p));
    // The weight and balance output needs a mass matrix: a massless model goes without it.
    const bool grdpntGrid = s->grdpntNode > 0 && Db_RecordExists(DBT_NODE, SET_MAIN, s->grdpntNode);
    if (s->grdpntOn && code == PROG_COSMIC_NASTRAN && !grdpntGrid)
        Msg_Print(MSGF_WARNING, MSG_PLAIN_TEXT,
                  "PARAM,GRDPNT not written: the COSMIC dialect takes only a grid of the model as its reference.");
    else if (s->grdpntOn && ModelHasMass()) Nas_Printf("PARAM,GRDPNT,%ld\n", static_cast<long>(s->grdpntNode));
    else if (s->grdpntOn) Msg_Print(MSGF_WARNING, MSG_PLAIN_TEXT, "PARAM,GRDPNT not written: the model has no mass.");
    if (s->wtmassOn) Nas_Printf("PARAM,WTMASS,%s\n", Txt_FormatReal(s->wtmass, w, p));
    if (s->ndampOn) Nas_Printf("PARAM,NDAMP,%s\n", Txt_FormatReal(s->ndamp, w, p));
    if (s->inrelOn) Nas_Printf("PARAM,INREL,-1\n");
    if (s->langleOn) Nas_Printf("PARAM,LANGLE,2\n");
    if (at == ATYPE_SS_HEAT || at == ATYPE_TRANSIENT_HEAT) {
        LoadSetRecord ls{};
        int32_t key = s->heatLoadSetId;
        if (Nas_PrepareHeatBoundaries() && Db_Read(key, &ls)) {
            if (ls.stefanBoltzmann == 0.0) Msg_Print(MSGF_ERROR, NAS_MSG_NO_SIGMA);
            Nas_Printf("PARAM,SIGMA,%s\n", Txt_FormatReal(ls.stefanBoltzmann, w, p));
            Nas_Printf("PARAM,TABS,%s\n", Txt_FormatReal(ls.absoluteOffset, w, p));
        }
    }
    if (at == ATYPE_SS_HEAT && s->iterativeSolver) Nas_Printf("PARAM,OLDSEQ,-1\n");
    if (at == ATYPE_MODES || at == ATYPE_BUCKLING) Nas_WriteEigenMethod();
    Nas_WriteComplexEigenCards();
    // A cancelled correlation table ends the bulk data here; the deck is then incomplete.
    if ((at == ATYPE_RANDOM && !Nas_WriteRandomPsd()) || (at == ATYPE_DESIGN_OPT && !Nas_WriteDesignOptimization())) {
        s->sectionCancelled = 1;
        Nas_ClearScratchTables();
        return;
    }
    Nas_WriteCoordSystems();
    const bool dynamic = Nas_DynamicAnalysis(at);
    if (!s->heatTransfer && dynamic) Nas_WriteDynamicLoadSets(s->dynLoadSetId);
    else if (!s->heatTransfer && at == ATYPE_MODES && s->spectrumKind != 0) Nas_WriteResponseSpectrum();
    else if (!s->heatTransfer) Nas_WriteStaticLoadSets();
    if (!s->heatTransfer && (at == ATYPE_TRANSIENT || at == ATYPE_NL_TRANSIENT) && s->initialCondSetId != 0)
        Nas_WriteInitialConditions(1, s->initialCondSetId);
    if (!s->heatTransfer && (at == ATYPE_TRANSIENT || at == ATYPE_RESPONSE_SPECTRUM))
        Nas_WriteTimeSteps(1, s->dynLoadSetId);
    if (!s->heatTransfer) Nas_WriteConstraintSets();
    Nas_WriteConstraintEquations();
    Nas_WriteProperties();
    Nas_WriteMaterials();
    if (s->heatTransfer) {
        Nas_WriteHeatLoads(1, s->heatLoadSetId);
        if (s->heatInitialSetId != 0) Nas_WriteHeatInitialTemperatures(2, s->heatInitialSetId);
    }
    Nas_WriteGrids();
    Nas_WriteElements();
    if (code == PROG_KZW_NASTRAN && s->strainRequested && s->propStrainOutput) Nas_Printf("PARAM,LSTRN,1\n");
    if (at == ATYPE_SS_HEAT || at == ATYPE_TRANSIENT_HEAT) {
        const int32_t before = CountElements();
        Nas_WriteHeatBoundaryElements();
        Nas_WriteHeatBoundaryProperties();
        Nas_WriteRadiationMaterials();
        Nas_WriteRadiationCavities();
        if (CountElements() != before && s->changeFlags) *s->changeFlags = 2;
    }
    Nas_ClearScratchTables();
    if (s->warpPointsMade) Msg_Print(MSGF_HILITE, NAS_MSG_WARP_POINTS);
}
