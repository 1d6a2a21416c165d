// The increments of a MARC post file: the increment header and its output set, the families of
// the nodal results by layout code and node kind, the rotation out of nodal transformation
// systems, and the vector titles and output types of the nodal vectors.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/analysis_codes.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/util/txt_format.h"
#include "interfaces/marc/marc_read_internal.h"
#include "results/output_store.h"

namespace {

// Upper bound on the values per node. Marc_ReadIncrementHeader rejects a larger count, because the
// ID and data set lists of the nodal results are fixed arrays of this size.
constexpr int32_t MARC_POSITIONS = 200;

// DOF kinds of a node kind (1 scalar, 2-4 translations, 5-7 rotations, 0 none).
struct MarcDofRow {
    // Node kinds that share the row's DOF order; -1 fills unused places.
    int32_t kinds[4];
    // DOF kind at each position within one family. Entries left out are zero, so those positions
    // carry no vector: node kind 5 has translations at positions 0, 3 and 6 and nothing between
    // them.
    int32_t dof[12];
};
constexpr MarcDofRow kMarcDofs[] = {
    {{1, -1, -1, -1}, {1}},
    {{2, 7, 11, 12}, {2, 3}},
    {{17, -1, -1, -1}, {2, 3}},
    {{3, 18, 33, -1}, {2, 3, 4}},
    {{4, 14, 21, 27}, {2, 3, 5}},
    {{5, 6, -1, -1}, {2, 0, 0, 3, 0, 0, 4}},
    {{9, -1, -1, -1}, {2, 0, 3, 0, 4, 0, 5}},
    {{10, 24, 25, -1}, {2, 3, 4, 5, 6, 7}},
    {{13, -1, -1, -1}, {5, 6}},
    {{15, 26, 32, -1}, {2, 3, 4, 5, 6}},
    {{19, -1, -1, -1}, {2, 3, 5, 6}},
    {{22, -1, -1, -1}, {5}},
    {{23, -1, -1, -1}, {6}},
};

// Returns null for a node kind the table does not list; Marc_NodeVectorIds then leaves its whole
// list zero and nothing of that node is stored.
const int32_t* Marc_NodeDofKinds(int32_t nodeKind)
{
    for (const MarcDofRow& r : kMarcDofs)
        for (int32_t k : r.kinds)
            if (k == nodeKind) return r.dof;
    return nullptr;
}

// Families: vector ID by DOF kind 1 to 7 (0 none).
enum : uint8_t { FAM_D, FAM_F, FAM_R, FAM_V, FAM_A, FAM_Q, FAM_T, FAM_U, FAM_S, FAM_D2, FAM_F2, FAM_R2, FAM_END };
// Rows follow the order of the enum from FAM_D to FAM_S, so the two must change together. FAM_S is
// all zero: it takes up positions but yields no vectors. FAM_D2, FAM_F2 and FAM_R2 have no row and
// must be turned into their base family before indexing.
constexpr int32_t kMarcFamilyIds[9][8] = {
    {0, 0, 2, 3, 4, 6, 7, 8},       {0, 0, 42, 43, 44, 46, 47, 48}, {0, 0, 52, 53, 54, 56, 57, 58},
    {0, 0, 12, 13, 14, 16, 17, 18}, {0, 0, 22, 23, 24, 26, 27, 28}, {0, 0, 37, 38, 39, 0, 0, 0},
    {0, 31, 0, 0, 0, 0, 0, 0},      {0, 104, 0, 0, 0, 0, 0, 0},     {0, 0, 0, 0, 0, 0, 0, 0},
};

struct MarcLayoutRow {
    // Layout codes after the 100 for element variables is taken off; -1 where a row has a single
    // code.
    int32_t codes[2];
    // Families in the order their values stand in a node's row, which fixes the position of each
    // value.
    uint8_t families[9];
};
constexpr MarcLayoutRow kMarcLayouts[] = {
    {{1, -1}, {FAM_D, FAM_F, FAM_END}},
    {{2, 51}, {FAM_D, FAM_F, FAM_R, FAM_END}},
    {{3, -1}, {FAM_D, FAM_V, FAM_A, FAM_F, FAM_END}},
    {{4, -1}, {FAM_D, FAM_V, FAM_A, FAM_F, FAM_R, FAM_END}},
    {{5, -1}, {FAM_D, FAM_F, FAM_V, FAM_END}},
    {{6, -1}, {FAM_D, FAM_F, FAM_V, FAM_R, FAM_END}},
    {{7, -1}, {FAM_T, FAM_END}},
    {{8, -1}, {FAM_T, FAM_Q, FAM_END}},
    {{9, -1}, {FAM_T, FAM_U, FAM_END}},
    {{10, -1}, {FAM_T, FAM_U, FAM_Q, FAM_END}},
    {{11, 28}, {FAM_D, FAM_END}},
    {{39, -1}, {FAM_D, FAM_END}},
    {{12, 30}, {FAM_D, FAM_R, FAM_END}},
    {{40, -1}, {FAM_D, FAM_R, FAM_END}},
    {{15, -1}, {FAM_D2, FAM_END}},
    {{16, -1}, {FAM_D2, FAM_R2, FAM_END}},
    {{19, -1}, {FAM_D, FAM_F, FAM_T, FAM_END}},
    {{20, -1}, {FAM_D, FAM_F, FAM_T, FAM_R, FAM_Q, FAM_END}},
    {{21, -1}, {FAM_D, FAM_V, FAM_A, FAM_F, FAM_T, FAM_END}},
    {{22, -1}, {FAM_D, FAM_V, FAM_A, FAM_F, FAM_T, FAM_R, FAM_Q, FAM_END}},
    {{23, 41}, {FAM_D, FAM_F, FAM_T, FAM_U, FAM_END}},
    {{24, 42}, {FAM_D, FAM_F, FAM_T, FAM_U, FAM_R, FAM_Q, FAM_END}},
    {{25, -1}, {FAM_D, FAM_V, FAM_A, FAM_F, FAM_T, FAM_U, FAM_END}},
    {{26, -1}, {FAM_D, FAM_V, FAM_A, FAM_F, FAM_T, FAM_U, FAM_R, FAM_Q}},
    {{27, 31}, {FAM_D, FAM_S, FAM_END}},
    {{32, -1}, {FAM_D, FAM_S, FAM_R, FAM_END}},
    {{37, -1}, {FAM_F, FAM_END}},
    {{49, -1}, {FAM_D2, FAM_F2, FAM_END}},
    {{54, -1}, {FAM_D, FAM_F, FAM_R, FAM_S, FAM_END}},
    {{55, -1}, {FAM_D, FAM_V, FAM_A, FAM_F, FAM_Q, FAM_S, FAM_END}},
    {{56, -1}, {FAM_D, FAM_F, FAM_V, FAM_R, FAM_S, FAM_END}},
    {{57, -1}, {FAM_D, FAM_F, FAM_T, FAM_R, FAM_Q, FAM_S, FAM_END}},
    {{58, -1}, {FAM_D, FAM_V, FAM_A, FAM_F, FAM_T, FAM_R, FAM_Q, FAM_S}},
    {{59, -1}, {FAM_D, FAM_F, FAM_T, FAM_V, FAM_R, FAM_Q, FAM_S, FAM_END}},
};

// One family's IDs into positions at, at + dofPerNode (offset added to every ID).
void Marc_FillFamily(int32_t family, int32_t offset, const int32_t* dof, int32_t* ids, int32_t* at)
{
    const int32_t n = Marc_DofPerNode();
    // The position advances even where no vector is assigned, since the next family starts a full
    // DOF count later whatever this one holds.
    for (int32_t p = 0; p < n && *at < MARC_POSITIONS; p++, (*at)++) {
        // The DOF table has 12 entries, so positions past them count as kind 0.
        const int32_t kind = p < 12 ? dof[p] : 0;
        const int32_t id = kind >= 1 && kind <= 7 ? kMarcFamilyIds[family][kind] : 0;
        // Zero has to stay zero: adding the offset to it would turn an unused position into a
        // vector ID.
        ids[*at] = id != 0 ? id + offset : 0;
    }
}

// The position list of a node kind under the increment's layout code.
void Marc_NodeVectorIds(int32_t nodeKind, int32_t* ids)
{
    // Clearing first means an unknown node kind or layout code ends as a list of zeros, which
    // Marc_StoreValues treats as columns to leave out.
    std::memset(ids, 0, MARC_POSITIONS * sizeof(int32_t));
    const int32_t* dof = Marc_NodeDofKinds(nodeKind);
    if (dof == nullptr) return;
    int32_t code = g_MarcRead->layout;
    // With element variables in the file the layout code is 100 higher, so 102 is looked up as 2.
    // For node kind 3 with three DOFs per node, code 2 gives 2, 3, 4, then 42, 43, 44, then 52,
    // 53, 54.
    if (Marc_ElemVarCount() > 0) code -= 100;
    for (const MarcLayoutRow& row : kMarcLayouts) {
        if (row.codes[0] != code && row.codes[1] != code) continue;
        int32_t at = 0;
        for (uint8_t f : row.families) {
            if (f == FAM_END) break;
            // A doubled family fills two consecutive blocks of positions with the same base IDs,
            // kept apart by their offsets: translation 2 becomes 2000002 in the first and 3000002
            // in the second.
            if (f == FAM_D2 || f == FAM_F2 || f == FAM_R2) {
                const int32_t base = f == FAM_D2 ? FAM_D : f == FAM_F2 ? FAM_F : FAM_R;
                Marc_FillFamily(base, 2000000, dof, ids, &at);
                Marc_FillFamily(base, 3000000, dof, ids, &at);
            } else {
                Marc_FillFamily(f, 0, dof, ids, &at);
            }
        }
        return;
    }
}

// The ten vector triples rotated out of a node's transformation system.
constexpr int32_t kMarcTriples[10] = {2, 6, 42, 46, 52, 56, 12, 16, 22, 26};

// Finds where each component of the triples stands in a node's row; -1 marks a component the row
// lacks. It runs once per group of like nodes, so Marc_TransformNodeValues need not search for
// each node. Heat flux, 37 to 39, is not among the triples and stays as read.
void Marc_TransformPositions(const int32_t* ids, int32_t positions[10][3])
{
    for (int32_t t = 0; t < 10; t++)
        for (int32_t c = 0; c < 3; c++) positions[t][c] = -1;
    for (int32_t p = 0; p < MARC_POSITIONS; p++) {
        const int32_t id = ids[p] % 1000000;
        for (int32_t t = 0; t < 10; t++)
            if (id >= kMarcTriples[t] && id < kMarcTriples[t] + 3) positions[t][id - kMarcTriples[t]] = p;
    }
}

void Marc_TransformNodeValues(float* row, int32_t transform, const int32_t positions[10][3])
{
    const MarcPostReader* s = g_MarcRead;
    // Transformation numbers start at 1 and each takes nine floats. A number outside the header's
    // count or the matrices held leaves the row as it was read.
    if (transform < 1 || transform > Marc_TransformCount() || (size_t)transform * 9 > s->transforms.size()) return;
    const float* m = &s->transforms[(size_t)(transform - 1) * 9];
    for (int32_t t = 0; t < 10; t++) {
        const int32_t* p = positions[t];
        if (p[0] < 0 && p[1] < 0 && p[2] < 0) continue;
        double v[3];
        // The triple is copied before any component is written back, because each result needs all
        // three old values. A missing component counts as zero and its result is dropped.
        for (int32_t c = 0; c < 3; c++) v[c] = p[c] >= 0 ? row[p[c]] : 0.0;
        for (int32_t r = 0; r < 3; r++) {
            // The matrix is stored by rows: with first rows 0, -1, 0 and 1, 0, 0, the values 5, 0
            // become 0, 5.
            const double w = (double)m[r * 3] * v[0] + (double)m[r * 3 + 1] * v[1] + (double)m[r * 3 + 2] * v[2];
            if (p[r] >= 0) row[p[r]] = (float)w;
        }
    }
}

bool Marc_TitleFor(int32_t id, char* title, int32_t* outputType)
{
    struct Row {
        int32_t first, last;
        const char* format;
        int32_t type;
    };
    static constexpr Row kRows[] = {
        {2, 4, "T%i Translation", 1},
        {6, 8, "R%i Rotation", 1},
        {12, 14, "T%i Velocity", 2},
        {16, 18, "R%i Angular Velocity", 2},
        {22, 24, "T%i Acceleration", 2},
        {26, 28, "R%i Angular Acceleration", 2},
        {31, 31, "Temperature", 6},
        {37, 39, "T%i Heat Flux", 0},
        {42, 44, "T%i Applied Force", 3},
        {46, 48, "R%i Applied Moment", 3},
        {52, 54, "T%i Constraint Force", 3},
        {56, 58, "R%i Constraint Moment", 3},
        {104, 104, "Voltage", 0},
    };
    // The offset of a doubled family is dropped, so 2000003 is looked up as 3 and titled "T2
    // Translation".
    const int32_t base = id % 1000000;
    for (const Row& r : kRows)
        if (base >= r.first && base <= r.last) {
            // Titles without a %i ignore the number passed. The caller's buffer must hold 32
            // characters.
            std::snprintf(title, 32, r.format, (int)(base - r.first + 1));
            *outputType = r.type;
            return true;
        }
    return false;
}

// Writes the number without its leading blanks, so it fits inside a title; out must hold
// TXT_RING_CHARS characters.
void Marc_FormatReal(double v, char* out)
{
    char text[TXT_RING_CHARS];
    Txt_FormatRealTo(v, 10, 7, text);
    const char* p = text;
    while (*p == ' ') p++;
    std::snprintf(out, TXT_RING_CHARS, "%s", p);
}

}  // namespace

// Needs the increment's numbers, time and frequency already in the state, and leaves the new set
// in outputSet, where Marc_VectorFor looks up and creates its vectors.
bool Marc_CreateOutputSet()
{
    MarcPostReader* s = g_MarcRead;
    s->incrementOrdinal++;
    char number[TXT_RING_CHARS], title[64];
    int32_t kind = ATYPE_NONE;
    double value = s->time;
    switch (Marc_AnalysisClass()) {
    case 1:
    case 2:
    case 19:
    case 20: kind = ATYPE_STATIC; break;
    case 3:
    case 4:
    case 27:
    case 30:
    case 31:
    case 32: kind = ATYPE_MODES; break;
    default: break;
    }
    if (kind == ATYPE_MODES) {
        value = s->frequency;
        // A modal increment whose frequency is practically zero is titled by its step numbers
        // instead, though the set's value is still the frequency.
        if (std::fabs(s->frequency) > 1e-15) {
            Marc_FormatReal(s->frequency, number);
            std::snprintf(title, sizeof title, "Mode %ld, %s Hz", (long)s->subIncrement, number);
        } else {
            std::snprintf(title, sizeof title, "Dyn Step %ld, %ld", (long)s->increment, (long)s->subIncrement);
        }
    } else {
        Marc_FormatReal(s->time, number);
        std::snprintf(title, sizeof title, "Step %ld,%ld Time %s", (long)s->increment, (long)s->subIncrement, number);
    }
    // Cuts the title to 25 characters. "Step 12,3 Time " takes 15 of them, which leaves 10 for the
    // time.
    title[25] = '\0';
    const int32_t set = Out_CreateSet(kind, MARC_PROGRAM, value, title);
    s->outputSet = set;
    if (set == 0) return false;
    Out_AppendSetNotes(set, s->path, true);
    // Only sets that were really made are listed, so the size of this list is the increment count
    // given in the message about stray words.
    s->sets.push_back(set);
    return true;
}

// Reads the header in file order and makes the output set before any results are read. False means
// either the end of the file or a failure; the failures reported directly here also set failed.
bool Marc_ReadIncrementHeader()
{
    MarcPostReader* s = g_MarcRead;
    s->block = 15;
    if (Marc_AtEnd()) return false;  // the file ends after its last increment
    char mark[4];
    // Taken before the mark is read, so the message can name the byte where the unexpected words
    // begin.
    const int64_t at = WordFile_Consumed(&s->file);
    if (!Marc_ReadBytes(4, mark)) return Marc_BlockFailed(15);
    if (std::memcmp(mark, "****", 4) != 0) {
        // Words follow that open no increment: the read stops there, and says where.
        char text[sizeof s->path + 160];
        std::snprintf(text, sizeof text,
                      "File %s holds words at byte %lld that open no increment: the read stops there after %ld "
                      "increment(s), and no set of it is kept.",
                      s->path, (long long)at, (long)s->sets.size());
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_PLAIN_TEXT, text);
        s->failed = 1;
        return false;
    }
    // Files from version 7 on carry a title here. It must be passed over, or the six words below
    // would be taken from its text.
    if (Marc_Version() >= 7 && !Marc_SkipBytes(MARC_TITLE_BYTES)) return Marc_BlockFailed(16);
    int32_t words[6];
    if (!Marc_ReadBytes(24, words)) return Marc_BlockFailed(17);
    s->newModel = words[0], s->increment = words[1], s->subIncrement = words[2];
    s->layout = words[3], s->nodeValueCount = words[4], s->designCount = words[5];
    // The value count indexes fixed lists of MARC_POSITIONS entries later, so it is checked before
    // anything uses it.
    if (s->nodeValueCount < 0 || s->nodeValueCount > MARC_POSITIONS || s->designCount < 0) {
        Msg_Print(MSGF_ERROR, MARC_MSG_CORRUPT);
        s->failed = 1;
        return false;
    }
    float reals[6];
    if (!Marc_ReadBytes(24, reals)) return Marc_BlockFailed(18);
    s->time = reals[0], s->frequency = reals[1];
    if (!Marc_CreateOutputSet()) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MARC_MSG_NO_SET);
        s->failed = 1;
        return false;
    }
    // A nonzero first word means model blocks stand between this header and the results; they must
    // be read here to reach the results at the right place.
    if (s->newModel != 0 && !Marc_ReadModelBlocks(false, false)) return Marc_BlockFailed(19);
    return true;
}

// Gives the data set of a vector in the current output set, or 0 when the ID has no title and its
// values are to be left out.
int32_t Marc_VectorFor(int32_t baseId, int32_t layer, int32_t corner, int32_t plyCount)
{
    char title[64];
    int32_t type = 0, id = baseId;
    const int32_t base = baseId % 1000000;
    // Nodal vectors have base IDs below 3000, offset or not: 2000002 has base 2. Higher ones are
    // element vectors, whose final ID may depend on layer and corner.
    if (base < 3000) {
        if (!Marc_TitleFor(baseId, title, &type)) return 0;
    } else if (!Marc_ElementVector(baseId, layer, corner, plyCount, &id, title, &type)) {
        return 0;
    }
    // A vector already in the set is reused, so later chunks and node groups add to the same data
    // set.
    const int32_t existing = Out_GetVectorDataSet(g_MarcRead->outputSet, id);
    if (existing != 0) return existing;
    return Out_FindOrCreateVector(g_MarcRead->outputSet, id, type, title);
}

// Replaces vector IDs by data sets in place, so a list must pass through only once. Zeros stay
// zero, and an ID that cannot be resolved becomes zero.
void Marc_ResolveVectors(int32_t count, int32_t* ids, const int32_t* layers, const int32_t* corners, int32_t plyCount)
{
    for (int32_t p = 0; p < count; p++)
        if (ids[p] != 0)
            ids[p] = Marc_VectorFor(ids[p], layers != nullptr ? layers[p] : MARC_NONE,
                                    corners != nullptr ? corners[p] : MARC_NONE, plyCount);
}

bool Marc_StoreValues(int32_t perEntity, int32_t entities, const int32_t* entityIds, const float* block,
                      const int32_t* dataSets)
{
    // The block's stored columns are taken out in one pass over it, not a pass for each.
    std::vector<int32_t> stored;
    for (int32_t p = 0; p < perEntity; p++)
        if (dataSets[p] != 0) stored.push_back(p);
    const size_t n = (size_t)entities, columns = stored.size();
    std::vector<float> values(n * columns);
    for (size_t e = 0; e < n; e++) {
        const float* row = block + e * (size_t)perEntity;
        // Turns rows per entity into one run per stored column. Two entities with the rows 1, 2, 3
        // and 4, 5, 6 and data sets 7, 0, 9 give 1, 4, 3, 6: the middle column is left out.
        for (size_t c = 0; c < columns; c++) values[c * n + e] = row[stored[c]];
    }
    // The first column that cannot be stored ends the loop; columns before it have already been
    // handed over.
    for (size_t c = 0; c < columns; c++)
        if (!Out_PutIdValuePairs(entities, dataSets[stored[c]], entityIds, values.data() + c * n)) return false;
    return true;
}

bool Marc_ReadNodalResults()
{
    MarcPostReader* s = g_MarcRead;
    const int32_t per = s->nodeValueCount;
    // These layouts are compared with the code as read, before any 100 is taken off. Nothing is
    // read for them here.
    if (per == 0 || s->layout == 60 || s->layout == 61) return true;
    const int64_t nodes = Marc_NodeCount();
    s->block = 24;
    // The bytes left are an upper bound, so a block larger than that cannot be complete and is
    // refused before any of it is read.
    if (nodes * per * 4 > Marc_BytesLeft()) return false;
    // Without an ID and a code for every node the values cannot be assigned; they are skipped so
    // that reading goes on behind them.
    if (s->nodeIds.size() < (size_t)nodes || s->nodeCodes.size() < (size_t)nodes)
        return Marc_SkipBytes(nodes * per * 4);
    // As many whole rows as the work buffer holds, at least one. A buffer of 1000 floats with 6
    // values per node takes 166 nodes, so 400 nodes are read as 166, 166 and 68.
    const int64_t chunk = std::max<int64_t>(1, (int64_t)s->work.size() / per);
    int32_t ids[MARC_POSITIONS], positions[10][3];
    for (int64_t first = 0; first < nodes; first += chunk) {
        const int64_t count = std::min(chunk, nodes - first);
        if ((int64_t)s->work.size() < count * per) s->work.resize((size_t)(count * per));
        if (!Marc_ReadBytes(count * per * 4, s->work.data())) return false;
        int64_t groupStart = 0;
        int32_t groupKind = -1;
        // Stores the run of nodes from groupStart up to but not including end. Nodes of one kind
        // share a position list, so a run can be stored column by column; before the first group
        // there is nothing to store.
        auto store = [&](int64_t end) {
            if (groupKind < 0 || end <= groupStart) return;
            int32_t sets[MARC_POSITIONS];
            // Resolving overwrites its list, so it works on a copy and ids keeps the vector IDs.
            std::memcpy(sets, ids, sizeof sets);
            Marc_ResolveVectors(MARC_POSITIONS, sets, nullptr, nullptr, 0);
            Marc_StoreValues(per, (int32_t)(end - groupStart), &s->nodeIds[(size_t)(first + groupStart)],
                             &s->work[(size_t)(groupStart * per)], sets);
        };
        for (int64_t i = 0; i < count; i++) {
            const int32_t code = s->nodeCodes[(size_t)(first + i)];
            // The last three digits are the node kind and the rest the transformation number: 2003
            // is kind 3 in transformation 2, and 3 alone has none.
            const int32_t kind = code % 1000;
            if (kind != groupKind) {
                // The finished run must be stored before ids is refilled, since store reads the
                // current list. Kinds 3, 3, 3, 5 store nodes 0 to 2 when the 5 is met.
                store(i);
                groupStart = i;
                groupKind = kind;
                Marc_NodeVectorIds(kind, ids);
                Marc_TransformPositions(ids, positions);
            }
            // Rotates the row in the work buffer, which has to happen before the node's run is
            // stored.
            if (code / 1000 > 0) Marc_TransformNodeValues(&s->work[(size_t)(i * per)], code / 1000, positions);
        }
        // The last run of the chunk has no change of kind to end it, and the buffer is overwritten
        // by the next chunk.
        store(count);
    }
    return true;
}
