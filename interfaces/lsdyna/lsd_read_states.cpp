// The states of an LS-DYNA database: the time and the step choices of dialog 386, the global
// variables as functions of time, and the nodal, solid, beam and shell blocks stored as output
// vectors of one output set per accepted state, or as one function of time per vector and entity.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/msg/progress.h"
#include "core/record_address.h"
#include "core/records/function_record.h"
#include "core/util/txt_format.h"
#include "interfaces/iface_word_columns.h"
#include "interfaces/lsdyna/lsd_read_internal.h"
#include "platform/res/res.h"
#include "results/output_bulk.h"
#include "results/output_store.h"

namespace {

constexpr int32_t DYNA_STATE_TITLE_CHARS = 25;

// What a column of a block becomes: the switch that keeps it, the vector and its title.
enum : uint8_t { SW_DISP, SW_VEL, SW_ACC, SW_TEMP, SW_FS, SW_STRAIN };

struct DynaColumn {
    int32_t word;  // offset in the entity's words
    int32_t id;    // base vector ID
    int32_t type;  // output type
    const char* title;
    int32_t layer;  // DYNA_NO_LAYER or a layer code
    uint8_t plate;  // title through Dyna_PlateTitle
    uint8_t sw;
};

bool Dyna_SwitchOn(uint8_t sw)
{
    const DynaResultsChoices& c = g_DynaRead->choices;
    switch (sw) {
    case SW_DISP: return c.displacement != 0;
    case SW_VEL: return c.velocity != 0;
    case SW_ACC: return c.acceleration != 0;
    case SW_TEMP: return c.temperature != 0;
    case SW_FS: return c.forceStress != 0;
    default: return c.strain != 0;
    }
}

void Dyna_FormatTime(double time, char* out)
{
    char text[TXT_RING_CHARS];
    Txt_FormatRealTo(time, 10, 7, text);
    const char* p = text;
    while (*p == ' ') p++;
    std::snprintf(out, TXT_RING_CHARS, "%s", p);
}

// The entity count of a block of kind in a state.
int64_t Dyna_BlockCount(int32_t kind)
{
    const DynaReaderState* s = g_DynaRead;
    return s->stateDb ? s->count[kind] : (int64_t)s->listed[kind].size();
}

// The model ID of position i of a block of kind.
int32_t Dyna_BlockEntity(int32_t kind, int64_t i)
{
    const DynaReaderState* s = g_DynaRead;
    const int64_t position = s->stateDb ? i : s->listed[kind][(size_t)i] - 1;
    return s->ids[kind][(size_t)position];
}

// Reads count words into the work buffer, the short-read message naming block.
bool Dyna_ReadBlock(int64_t count, const char* block)
{
    DynaReaderState* s = g_DynaRead;
    s->block = block;
    if (count > Dyna_WordsLeft()) return Dyna_Truncated(block);
    if ((int64_t)s->work.size() < count) s->work.resize((size_t)count);
    return Dyna_ReadWords(count, s->work.data());
}

bool Dyna_SkipBlock(int64_t count, const char* block)
{
    g_DynaRead->block = block;
    return Dyna_SkipWords(count);
}

// The function of a vector and entity in function mode, made at its first value.
int32_t Dyna_EntityFunction(int32_t vectorId, int32_t entity, const char* title, bool nodal)
{
    DynaReaderState* s = g_DynaRead;
    const int64_t key = ((int64_t)vectorId << 32) | (uint32_t)entity;
    const auto it = s->functionOf.find(key);
    if (it != s->functionOf.end()) return it->second;
    const int32_t id = Dyna_FreeFunctionId(s->lastFunction + 1);
    if (id > ID_MAX) return 0;
    FunctionRecord f{};
    f.funcType = FUNC_VS_TIME;
    const char* shown = title;
    if (!nodal) {
        const char* blank = std::strchr(title, ' ');
        if (blank != nullptr) shown = blank + 1;
    }
    char text[96];
    std::snprintf(text, sizeof text, "%s%ld %s", nodal ? "Nd" : "El", (long)entity, shown);
    std::snprintf(f.title, sizeof f.title, "%.*s", DYNA_STATE_TITLE_CHARS, text);
    if (!Db_Write(id, &f)) return 0;
    s->lastFunction = id;
    s->functionOf.emplace(key, id);
    return id;
}

// The model IDs of the positions of a block of kind, made once a read (the positions do not change
// from state to state), and whether they rise.
const int32_t* Dyna_BlockIds(int32_t kind, int64_t count, bool* rising)
{
    DynaReaderState* s = g_DynaRead;
    std::vector<int32_t>& ids = s->blockIds[kind];
    if ((int64_t)ids.size() != count) {
        ids.resize((size_t)count);
        for (int64_t i = 0; i < count; i++) ids[(size_t)i] = Dyna_BlockEntity(kind, i);
        uint8_t up = 1;
        for (int64_t i = 1; i < count && up; i++) up = ids[(size_t)i] > ids[(size_t)(i - 1)] ? 1 : 0;
        s->blockIdsRise[kind] = up;
    }
    *rising = s->blockIdsRise[kind] != 0;
    return ids.data();
}

// Columns taken out of a block at a time: their values are held beside the block.
constexpr int32_t DYNA_COLUMNS_AT_ONCE = 8;

// Stores the columns of a block held in the work buffer: values of count entities of words each.
bool Dyna_StoreColumns(int32_t kind, int64_t count, int32_t words, const float* data, const DynaColumn* columns,
                       int32_t columnCount)
{
    DynaReaderState* s = g_DynaRead;
    if (count <= 0) return true;
    const bool functions = s->choices.asFunctions != 0;
    bool rising = false;
    const int32_t* ids = Dyna_BlockIds(kind, count, &rising);
    // The columns kept, in their order, with their vectors' IDs and titles.
    struct Kept {
        int32_t column, vectorId;
        char title[96];
    };
    std::vector<Kept> kept;
    for (int32_t c = 0; c < columnCount; c++) {
        const DynaColumn& col = columns[c];
        if (col.word < 0 || col.word >= words || !Dyna_SwitchOn(col.sw)) continue;
        Kept k;
        k.column = c;
        k.vectorId = col.id;
        if (col.plate) Dyna_PlateTitle(&k.vectorId, col.layer, k.title, col.title);
        else std::snprintf(k.title, sizeof k.title, "%s", col.title);
        kept.push_back(k);
    }
    if (functions) {
        std::vector<float> values((size_t)count);
        for (const Kept& k : kept) {
            const DynaColumn& col = columns[k.column];
            for (int64_t i = 0; i < count; i++) values[(size_t)i] = data[(size_t)(i * words + col.word)];
            for (int64_t i = 0; i < count; i++) {
                const int32_t f = Dyna_EntityFunction(k.vectorId, ids[(size_t)i], k.title, kind == DYNA_NODE);
                if (f == 0) return false;
                const FunctionPointRecord p{s->time, (double)values[(size_t)i]};
                if (!Db_Write(s->accepted, &p, f)) return false;
            }
        }
        return true;
    }
    // The columns are taken out a few at a time, the next few on the workers while the store
    // writes the ones before; with rising IDs their extremes are handed to the store with them.
    const int32_t n = (int32_t)kept.size();
    const int32_t slots = std::min(n, DYNA_COLUMNS_AT_ONCE);
    const size_t halves = n > slots ? 2 : 1;
    std::vector<float>& held = s->columnValues;
    if (held.size() < (size_t)slots * halves * (size_t)count) held.resize((size_t)slots * halves * (size_t)count);
    int32_t wordOf[2][DYNA_COLUMNS_AT_ONCE];
    WordColumns jobs[2];
    auto start = [&](int32_t first, int32_t half) {
        const int32_t m = std::min(slots, n - first);
        for (int32_t j = 0; j < m; j++) wordOf[half][j] = columns[kept[(size_t)(first + j)].column].word;
        WordColumns_Init(&jobs[half], data, words, count, wordOf[half], m, rising ? ids : nullptr,
                         held.data() + (size_t)half * (size_t)slots * (size_t)count);
        WordColumns_Start(&jobs[half]);
    };
    if (n > 0) start(0, 0);
    bool ok = true;
    for (int32_t first = 0, half = 0; first < n && ok; first += slots, half ^= 1) {
        WordColumns_Finish(&jobs[half]);
        if (first + slots < n) start(first + slots, half ^ 1);
        const WordColumns& job = jobs[half];
        for (int32_t j = 0; j < job.columns; j++) {
            const Kept& k = kept[(size_t)(first + j)];
            const int32_t dataSet = Dyna_VectorTarget(k.vectorId, columns[k.column].type, k.title);
            if (dataSet == 0) continue;
            const float* values = job.out + (size_t)j * (size_t)count;
            if (!(rising ? Out_PutRangedIdValuePairs((int32_t)count, dataSet, ids, values, WordColumns_Range(&job, j))
                         : Out_PutIdValuePairs((int32_t)count, dataSet, ids, values))) {
                ok = false;
                break;
            }
        }
        if (!ok && first + slots < n) WordColumns_Finish(&jobs[half ^ 1]);
    }
    return ok;
}

}  // namespace

int32_t Dyna_FreeFunctionId(int32_t from)
{
    if (from < ID_MIN) from = ID_MIN;
    const int32_t id = Db_NextId(1, DBT_FUNCTION, DB_SEEK_AT_OR_AFTER, SET_MAIN, from, 1);
    return id >= ID_MIN && id <= ID_MAX ? id : ID_MAX + 1;
}

void Dyna_PlateTitle(int32_t* vectorId, int32_t layer, char* title, const char* baseTitle)
{
    if (layer == DYNA_NO_LAYER) {
        std::snprintf(title, 96, "Plate%s %s", "", baseTitle);
        return;
    }
    *vectorId += 200 * layer + 400;
    if (layer > 0) {
        char ply[24];
        std::snprintf(ply, sizeof ply, "Lam Ply%ld", (long)layer);
        std::snprintf(title, 96, "%s %s", ply, baseTitle);
        return;
    }
    std::snprintf(title, 96, "Plate%s %s", layer == -2 ? " Top" : layer == -1 ? " Mid" : " Bot", baseTitle);
}

void Dyna_PrepareVectors(int32_t count, int32_t* vectorIds, const int32_t* layers)
{
    for (int32_t i = 0; i < count; i++)
        if (vectorIds[i] != 0 && layers[i] != DYNA_NO_LAYER) vectorIds[i] += 200 * layers[i] + 400;
}

int32_t Dyna_VectorTarget(int32_t vectorId, int32_t outputType, const char* title)
{
    return Out_FindOrCreateVector(g_DynaRead->outputSet, vectorId, outputType, title);
}

bool Dyna_AllocStateBuffer()
{
    DynaReaderState* s = g_DynaRead;
    const int64_t k = s->coords;
    int64_t largest =
        Dyna_BlockCount(DYNA_NODE) * (((int64_t)Dyna_Word(21) + Dyna_Word(22) + Dyna_Word(23)) * k + Dyna_Word(20));
    const int64_t blocks[] = {Dyna_BlockCount(DYNA_SOLID) * Dyna_Word(28), Dyna_BlockCount(DYNA_BEAM) * Dyna_Word(31),
                              Dyna_BlockCount(DYNA_SHELL) * Dyna_Word(34), (int64_t)Dyna_Word(19)};
    for (int64_t b : blocks) largest = b > largest ? b : largest;
    const int64_t left = Dyna_WordsLeft();
    if (largest > left) largest = left;  // a longer block is a short file, found when it is read
    s->work.assign((size_t)largest, 0.0f);
    return true;
}

bool Dyna_ReadStateTime()
{
    DynaReaderState* s = g_DynaRead;
    s->previousPart = s->statePart;
    s->previousPosition = s->statePosition;
    for (;;) {
        s->statePart = s->file.part;
        s->statePosition = s->file.position;
        float t = 0;
        bool atEnd = Dyna_WordsLeft() == 0;
        if (!atEnd) {
            s->block = "time";
            if (!Dyna_ReadWords(1, &t)) return false;
            if (std::isnan(t)) return Dyna_Corrupt("time");
            if (std::fabs((double)t + 999999.0) >= 1e-8 && (!s->choices.firstInNewFile || s->file.part != 0)) {
                s->time = t;
                s->stateCounter++;
                Status_UpdateProgress((int32_t)(WordFile_Consumed(&s->file) / 1024));
                return true;
            }
            if (WordFile_NextPart(&s->file)) continue;
            if (s->file.failure != WORDFILE_OK) {
                return Dyna_Truncated("time");
            }
        }
        const DynaResultsChoices& c = s->choices;
        if (s->finalReread || !s->previousSkip || (c.stepMode != DYNA_STEPS_FINAL && !c.everyNth) ||
            s->stateCounter == 0)
            return false;
        s->finalReread = 1;
        if (!WordFile_SeekTo(&s->file, s->previousPart, s->previousPosition)) return false;
        s->previousSkip = 0;
    }
}

bool Dyna_ReadGlobals(bool wanted)
{
    DynaReaderState* s = g_DynaRead;
    const int32_t n = Dyna_Word(19);
    if (n == 0) return false;
    if (!wanted) return Dyna_SkipBlock(n, "global variables");
    s->block = "global variables";
    // The count is checked against the words the file has left before anything is sized by it
    // (a damaged header asked for 6 GB here).
    if (n > Dyna_WordsLeft()) return Dyna_Truncated("global variables");
    s->globals.resize((size_t)n);
    if (!Dyna_ReadWords(n, s->globals.data())) return false;
    if (s->globalFunctions.empty()) {
        s->globalFunctions.assign((size_t)n, 0);
        const int64_t m = (int64_t)Dyna_Word(25) + Dyna_Word(30) + Dyna_Word(33) + Dyna_Word(42);
        int32_t next = 1;
        for (int32_t p = 0; p < n; p++) {
            int32_t str = 0;
            long number = 0;
            if (p < 7) {
                str = DYNA_STR_GLOBAL_FIRST + p;
            } else if (p < 7 + 6 * m) {
                const int32_t j = (p - 7) % 6;
                if (j == 5) continue;
                str = DYNA_STR_GLOBAL_FIRST + 7 + j;
                number = (p - 7) / 6 + 1;
            } else {
                str = DYNA_STR_GLOBAL_FIRST + 12;
                number = (long)(p - (7 + 6 * m) + 1);
            }
            const char* format = Res_String(str);
            if (format == nullptr) continue;
            const int32_t id = Dyna_FreeFunctionId(next);
            if (id > ID_MAX) return false;
            FunctionRecord f{};
            f.funcType = FUNC_VS_TIME;
            char text[96];
            std::snprintf(text, sizeof text, format, number);
            std::snprintf(f.title, sizeof f.title, "%.*s", DYNA_STATE_TITLE_CHARS, text);
            if (!Db_Write(id, &f)) return false;
            s->globalFunctions[(size_t)p] = id;
            next = id + 1;
        }
        s->lastFunction = next - 1;
    }
    for (int32_t p = 0; p < n; p++) {
        if (s->globalFunctions[(size_t)p] == 0) continue;
        const FunctionPointRecord point{s->time, (double)s->globals[(size_t)p]};
        if (!Db_Write(s->stateCounter, &point, s->globalFunctions[(size_t)p])) return false;
    }
    return true;
}

void Dyna_FilterStep()
{
    DynaReaderState* s = g_DynaRead;
    const DynaResultsChoices& c = s->choices;
    if (s->finalReread) {
        s->skip = 0;
        return;
    }
    // The times are 32-bit reals: the limits are compared as the file would hold them, so that a
    // state written at a limit is inside it.
    const float time = (float)s->time, t1 = (float)c.t1, t2 = (float)c.t2;
    bool accept = true;
    switch (c.stepMode) {
    case DYNA_STEPS_BEFORE: accept = time <= t1; break;
    case DYNA_STEPS_AFTER: accept = time >= t2; break;
    case DYNA_STEPS_BETWEEN: accept = time >= t1 && time <= t2; break;
    case DYNA_STEPS_FINAL: accept = false; break;
    default: break;
    }
    if (accept) {
        const int32_t before = s->nthCounter++;
        if (c.everyNth && c.nth > 1 && before % c.nth != 0) accept = false;
    }
    s->skip = accept ? 0 : 1;
}

bool Dyna_CreateStepSet(double time)
{
    DynaReaderState* s = g_DynaRead;
    s->accepted++;
    if (s->choices.asFunctions) return true;
    char number[TXT_RING_CHARS], title[64];
    Dyna_FormatTime(time, number);
    std::snprintf(title, sizeof title, "Step %ld Time %s", (long)s->accepted, number);
    title[DYNA_STATE_TITLE_CHARS] = '\0';
    const int32_t set = Out_CreateSet(ATYPE_EXPLICIT, DYNA_PROGRAM, time, title);
    s->outputSet = set;
    if (set == 0) return false;
    Out_AppendSetNotes(set, s->file.basePath, true);
    s->sets.push_back(set);
    return true;
}

bool Dyna_ReadNodalData(bool wanted)
{
    DynaReaderState* s = g_DynaRead;
    const int64_t count = Dyna_BlockCount(DYNA_NODE);
    const int32_t k = s->coords;
    const int32_t temp = Dyna_Word(20);
    const int32_t words = (Dyna_Word(21) + Dyna_Word(22) + Dyna_Word(23)) * k + temp;
    const int64_t block = count * words;
    if (block == 0) return true;
    if (!s->stateDb && !Dyna_SkipBlock(1, "nodal data")) return false;
    if (!wanted || (!s->choices.asFunctions && s->outputSet == 0)) return Dyna_SkipBlock(block, "nodal data");
    if (!Dyna_ReadBlock(block, "nodal data")) return false;
    // The block is temperatures (temp words per node), then displacements, velocities and
    // accelerations (k words per node each); each part is stored as its own table.
    int64_t at = 0;
    auto storePart = [&](int32_t partWords, const DynaColumn* cols, int32_t n, bool subtract) {
        float* table = s->work.data() + at;
        at += count * partWords;
        if (subtract)
            for (int64_t i = 0; i < count; i++) {
                const int64_t node = s->stateDb ? i : s->listed[DYNA_NODE][(size_t)i] - 1;
                for (int32_t c = 0; c < partWords; c++) {
                    float x0;
                    std::memcpy(&x0, &s->geometry[(size_t)(node * k + c)], sizeof x0);
                    table[(size_t)(i * partWords + c)] -= x0;
                }
            }
        return Dyna_StoreColumns(DYNA_NODE, count, partWords, table, cols, n);
    };
    static const DynaColumn kTemp[] = {{0, 31, 6, "Temperature", DYNA_NO_LAYER, 0, SW_TEMP}};
    static const DynaColumn kDisp[] = {{0, 2, 1, "T1 Translation", DYNA_NO_LAYER, 0, SW_DISP},
                                       {1, 3, 1, "T2 Translation", DYNA_NO_LAYER, 0, SW_DISP},
                                       {2, 4, 1, "T3 Translation", DYNA_NO_LAYER, 0, SW_DISP}};
    static const DynaColumn kVel[] = {{0, 12, 2, "T1 Velocity", DYNA_NO_LAYER, 0, SW_VEL},
                                      {1, 13, 2, "T2 Velocity", DYNA_NO_LAYER, 0, SW_VEL},
                                      {2, 14, 2, "T3 Velocity", DYNA_NO_LAYER, 0, SW_VEL}};
    static const DynaColumn kAcc[] = {{0, 22, 2, "T1 Acceleration", DYNA_NO_LAYER, 0, SW_ACC},
                                      {1, 23, 2, "T2 Acceleration", DYNA_NO_LAYER, 0, SW_ACC},
                                      {2, 24, 2, "T3 Acceleration", DYNA_NO_LAYER, 0, SW_ACC}};
    bool ok = true;
    if (temp > 0) ok = storePart(temp, kTemp, 1, false);
    if (ok && Dyna_Word(21)) ok = storePart(k, kDisp, 3, true);
    if (ok && Dyna_Word(22)) ok = storePart(k, kVel, 3, false);
    if (ok && Dyna_Word(23)) ok = storePart(k, kAcc, 3, false);
    return true;  // a failed store ends that block only
}

namespace {

const DynaColumn kSolidColumns[] = {
    {0, 60010, 4, "Solid X Normal Stress", DYNA_NO_LAYER, 0, SW_FS},
    {1, 60011, 4, "Solid Y Normal Stress", DYNA_NO_LAYER, 0, SW_FS},
    {2, 60012, 4, "Solid Z Normal Stress", DYNA_NO_LAYER, 0, SW_FS},
    {3, 60013, 4, "Solid XY Shear Stress", DYNA_NO_LAYER, 0, SW_FS},
    {4, 60014, 4, "Solid YZ Shear Stress", DYNA_NO_LAYER, 0, SW_FS},
    {5, 60015, 4, "Solid ZX Shear Stress", DYNA_NO_LAYER, 0, SW_FS},
    {6, 60072, 5, "Solid Eff Plastic Strain", DYNA_NO_LAYER, 0, SW_FS},
};
const DynaColumn kSolidStrains[] = {
    {0, 60050, 5, "Solid X Normal Strain", DYNA_NO_LAYER, 0, SW_FS},
    {1, 60051, 5, "Solid Y Normal Strain", DYNA_NO_LAYER, 0, SW_FS},
    {2, 60052, 5, "Solid Z Normal Strain", DYNA_NO_LAYER, 0, SW_FS},
    {3, 60053, 5, "Solid XY Shear Strain", DYNA_NO_LAYER, 0, SW_FS},
    {4, 60054, 5, "Solid YZ Shear Strain", DYNA_NO_LAYER, 0, SW_FS},
    {5, 60055, 5, "Solid ZX Shear Strain", DYNA_NO_LAYER, 0, SW_FS},
};
const DynaColumn kBeamColumns[] = {
    {0, 3022, 3, "Beam EndA Axial Force", DYNA_NO_LAYER, 0, SW_FS},
    {1, 3018, 3, "Beam EndA Pl1 Shear Force", DYNA_NO_LAYER, 0, SW_FS},
    {2, 3019, 3, "Beam EndA Pl2 Shear Force", DYNA_NO_LAYER, 0, SW_FS},
    {3, 3014, 3, "Beam EndA Plane1 Moment", DYNA_NO_LAYER, 0, SW_FS},
    {4, 3015, 3, "Beam EndA Plane2 Moment", DYNA_NO_LAYER, 0, SW_FS},
    {5, 3024, 3, "Beam EndA Torque Force", DYNA_NO_LAYER, 0, SW_FS},
};
const char* const kStressTitles[6] = {"X Normal Stress", "Y Normal Stress", "Z Normal Stress",
                                      "XY Shear Stress", "YZ Shear Stress", "XZ Shear Stress"};
const char* const kStrainTitles[6] = {"X Normal Strain", "Y Normal Strain", "Z Normal Strain",
                                      "XY Shear Strain", "YZ Shear Strain", "XZ Shear Strain"};

// The columns of a shell's words by the control block (integration points, extra words, flags),
// for a block of `shells` shells that starts here.
std::vector<DynaColumn> Dyna_ShellColumns(int64_t shells)
{
    const DynaReaderState* s = g_DynaRead;
    std::vector<DynaColumn> cols;
    const int32_t extra = Dyna_Word(36);
    const int32_t groups = s->points > 3 ? s->points : 3;
    const int32_t stride = 7 + extra;
    // A group that starts past the shell's words holds none of its columns (they would be passed
    // over), so a header naming millions of integration points builds no columns for them; nor
    // does a header whose shell words would not fit in what is left of the file (the block's read
    // fails on it), or a block of no shells.
    const int64_t words = shells > 0 ? std::min<int64_t>(Dyna_Word(34), Dyna_WordsLeft() / shells) : 0;
    for (int32_t g = 0; stride > 0 && g < groups && (int64_t)g * stride < words; g++) {
        const int32_t layer = groups == 3 ? (g == 0 ? -1 : g == 1 ? 0 : -2) : g + 1;
        for (int32_t j = 0; j < 6; j++)
            cols.push_back({g * stride + j, 7020 + j, 4, kStressTitles[j], layer, 1, SW_FS});
        cols.push_back({g * stride + 6, 7088, 5, "Plate Eff Plastic Strain", DYNA_NO_LAYER, 0, SW_FS});
    }
    int64_t f = 3 * (int64_t)stride;
    if (groups > 3) {
        const int32_t a = Dyna_Word(44) == 0 ? 1 : 0, b = Dyna_Word(45) == 0 ? 1 : 0;
        f += (int64_t)(groups - 3) * (stride - 6 * a - b);
    }
    // Past the shell's words the columns below are passed over too; the cap keeps F + 23 in range.
    const int32_t F = f > words ? (int32_t)std::min<int64_t>(words, INT32_MAX - 64) : (int32_t)f;
    static const char* const kResultTitles[5] = {"X Bend Moment", "Y Bend Moment", "XY Bend Moment", "X Shear Force",
                                                 "Y Shear Force"};
    for (int32_t j = 0; j < 5; j++) cols.push_back({F + j, 7011 + j, 3, kResultTitles[j], DYNA_NO_LAYER, 1, SW_FS});
    static const char* const kMembTitles[3] = {"X Memb Force", "Y Memb Force", "XY Memb Force"};
    for (int32_t j = 0; j < 3; j++) cols.push_back({F + 5 + j, 7006 + j, 3, kMembTitles[j], DYNA_NO_LAYER, 1, SW_FS});
    cols.push_back({F + 8, 6045, 0, "Plate Thickness", DYNA_NO_LAYER, 0, SW_FS});
    if (Dyna_Word(34) > F + 12) {
        for (int32_t j = 0; j < 6; j++) cols.push_back({F + 11 + j, 7065 + j, 5, kStrainTitles[j], 0, 1, SW_STRAIN});
        for (int32_t j = 0; j < 6; j++) cols.push_back({F + 17 + j, 7065 + j, 5, kStrainTitles[j], -2, 1, SW_STRAIN});
        cols.push_back({F + 23, 6079, 0, "Plate Internal Energy", DYNA_NO_LAYER, 0, SW_FS});
    } else {
        cols.push_back({F + 11, 6079, 0, "Plate Internal Energy", DYNA_NO_LAYER, 0, SW_FS});
    }
    return cols;
}

// Reads (or skips) a block of kind and stores its columns.
bool Dyna_ElementBlock(bool wanted, int32_t kind, int32_t words, const DynaColumn* cols, int32_t n, const char* name)
{
    const int64_t count = Dyna_BlockCount(kind);
    const int64_t block = count * words;
    if (block == 0) return true;
    if (!wanted || cols == nullptr) return Dyna_SkipBlock(block, name);
    if (!Dyna_ReadBlock(block, name)) return false;
    Dyna_StoreColumns(kind, count, words, g_DynaRead->work.data(), cols, n);
    return true;
}

}  // namespace

bool Dyna_ReadElementData(bool wanted)
{
    DynaReaderState* s = g_DynaRead;
    wanted = wanted && (s->choices.asFunctions || s->outputSet != 0);
    const int64_t nS = Dyna_BlockCount(DYNA_SOLID), nT = Dyna_BlockCount(DYNA_TSHELL);
    const int64_t nB = Dyna_BlockCount(DYNA_BEAM), nSh = Dyna_BlockCount(DYNA_SHELL);
    const bool th = !s->stateDb;
    if (th && nS > 0 && !Dyna_SkipBlock(1 + 56 * nS, "solid history words")) return false;
    const int32_t w28 = Dyna_Word(28);
    if (!Dyna_ElementBlock(wanted, DYNA_SOLID, w28, kSolidColumns, 7, "solid data")) return false;
    // Strains are the last six words of a solid when the block holds them; read again from the
    // buffer the solid block left.
    if (wanted && nS > 0 && (w28 > Dyna_Word(35) + 7 || (Dyna_Word(35) == 6 && w28 == 13)) && w28 >= 6) {
        DynaColumn strains[6];
        for (int32_t j = 0; j < 6; j++) strains[j] = kSolidStrains[j], strains[j].word = w28 - 6 + j;
        Dyna_StoreColumns(DYNA_SOLID, nS, w28, s->work.data(), strains, 6);
    }
    if (th && nT > 0 && !Dyna_SkipBlock(1 + 56 * nT, "thick-shell history words")) return false;
    if (th && nSh > 0 && !Dyna_SkipBlock(1 + 28 * nSh, "shell history words")) return false;
    if (!Dyna_SkipBlock(nT * Dyna_Word(43), "thick-shell data")) return false;
    if (th && nB > 0 && !Dyna_SkipBlock(1, "beam history word")) return false;
    if (!Dyna_ElementBlock(wanted, DYNA_BEAM, Dyna_Word(31), kBeamColumns, 6, "beam data")) return false;
    const std::vector<DynaColumn> shell = Dyna_ShellColumns(nSh);
    if (!Dyna_ElementBlock(wanted, DYNA_SHELL, Dyna_Word(34), shell.data(), (int32_t)shell.size(), "shell data"))
        return false;
    if (th) return true;
    const int64_t deletion = s->deletion == 1 ? s->count[DYNA_NODE] : s->deletion == 2 ? nS + nB + nSh + nT : 0;
    return Dyna_SkipBlock(deletion, "deletion data");
}

void Dyna_ReadStates()
{
    DynaReaderState* s = g_DynaRead;
    if (!Dyna_AllocStateBuffer()) return;
    const DynaResultsChoices& c = s->choices;
    for (;;) {
        if (!Dyna_ReadStateTime()) break;
        if (!Dyna_ReadGlobals(c.globals != 0)) break;
        Dyna_FilterStep();
        s->outputSet = 0;
        if ((c.nodal || c.elemental) && !s->skip) Dyna_CreateStepSet(s->time);
        if (!Dyna_ReadNodalData(c.nodal && !s->skip)) break;
        if (!Dyna_ReadElementData(c.elemental && !s->skip)) break;
        s->previousSkip = s->skip;
    }
}
