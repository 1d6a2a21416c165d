// The bulk path of the output store: sorted page-by-page writes of whole vectors, the batch that
// gathers a reader's values per data set, and the page-by-page read of a whole vector.
#include "results/output_bulk.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#ifdef __SSE2__
#include <xmmintrin.h>
#endif

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/output_record.h"
#include "results/output_facts.h"

namespace {

// Gathered values are written once this many wait (8 bytes each).
constexpr size_t OUT_BULK_FLUSH_DEFAULT = (size_t)4 << 20;
size_t OUT_BULK_FLUSH_VALUES = OUT_BULK_FLUSH_DEFAULT;
// A whole vector of at least this many rising IDs goes straight into its pages when nothing of
// its data set waits: gathering it would only copy it once more. Shorter ones are gathered, since
// every direct write finds its page anew.
constexpr int32_t OUT_BULK_STRAIGHT_VALUES = 256;

struct PendingVector {
    int32_t dataSet;
    bool sorted;  // the IDs came strictly ascending
    bool ranged;  // every piece came with its range: range is theirs while sorted
    OutValueRange range;
    std::vector<int32_t> ids;
    std::vector<float> values;
};

struct BulkState {
    int32_t depth = 0;
    int32_t cleanups = 0;  // clean-ups running (Out_NoteCleanup)
    bool enabled = true;
    bool failed = false;
    size_t pending = 0;
    // The first `active` entries are in use; the rest keep their memory for the next data sets,
    // so that a reader's batches do not grow fresh buffers after every write.
    std::vector<PendingVector> vectors;
    size_t active = 0;
    std::unordered_map<int32_t, int32_t> slotOf;  // data set -> index in vectors
    int32_t lowSet = 0, highSet = -1;             // the range of the data sets gathered
    // Recently reached data sets and their slots: derivations write a few vectors in turn.
    int32_t recentSet[64];
    int32_t recentSlot[64];
    // The slots of the last entity call's data sets: readers repeat the same list for every entity.
    std::vector<int32_t> lastSets;
    std::vector<int32_t> lastSlots;
    // Lists met before, by their first data set: a reader that goes round the same few lists for
    // each entity (one per mode) finds their slots again without a search per data set.
    struct SlotList {
        std::vector<int32_t> sets, slots;
    };
    SlotList knownLists[16];
    bool lastShared = false;  // a slot twice in the last list
    int32_t lastUsed = 0;     // its data sets that are not 0
    // Entity calls of one list in a row are staged as rows (an entity and its values) and go into
    // their data sets' vectors column by column, each vector taking a run of values at once instead
    // of every vector one value per entity.
    std::vector<int32_t> stageSlots;
    std::vector<int32_t> stageIds;
    std::vector<float> stageValues;  // stageSlots.size() a row
    std::vector<float*> stageOut;    // where each staged column goes while they are drained
    bool stageRising = true;
} s_bulk;

inline bool IdOk(int64_t id) { return id >= ID_MIN && id <= ID_MAX; }

// An access to values through the database writes what is gathered first: all of it when the
// access reaches any data set, or one that holds gathered values.
void WritePending(int32_t dataSet)
{
    if (dataSet >= 0 && (dataSet < s_bulk.lowSet || dataSet > s_bulk.highSet || !s_bulk.slotOf.count(dataSet))) return;
    Out_FlushBulk();
}

int32_t SlotOf(int32_t dataSet)
{
    const uint32_t r = (uint32_t)dataSet & 63u;
    if (s_bulk.recentSet[r] == dataSet && s_bulk.active > 0) return s_bulk.recentSlot[r];
    auto it = s_bulk.slotOf.find(dataSet);
    if (it != s_bulk.slotOf.end()) {
        s_bulk.recentSet[r] = dataSet;
        s_bulk.recentSlot[r] = it->second;
        return it->second;
    }
    const int32_t slot = (int32_t)s_bulk.active;
    if (s_bulk.active == 0) {
        Db_SetPendingHook(DBT_OUTPUT_DATA, WritePending);
        s_bulk.lowSet = s_bulk.highSet = dataSet;
    }
    if (dataSet < s_bulk.lowSet) s_bulk.lowSet = dataSet;
    if (dataSet > s_bulk.highSet) s_bulk.highSet = dataSet;
    if (s_bulk.active == s_bulk.vectors.size()) s_bulk.vectors.push_back(PendingVector{dataSet, true, false, {}, {}, {}});
    PendingVector& v = s_bulk.vectors[s_bulk.active++];
    v.dataSet = dataSet;
    v.sorted = true;
    v.ranged = false;
    s_bulk.slotOf.emplace(dataSet, slot);
    s_bulk.recentSet[r] = dataSet;
    s_bulk.recentSlot[r] = slot;
    return slot;
}

inline void Append(PendingVector& v, int32_t id, float value)
{
    v.ranged = false;
    if (!v.ids.empty() && id <= v.ids.back()) v.sorted = false;
    v.ids.push_back(id);
    v.values.push_back(value);
}

// The staged rows into their vectors, column by column: each vector gathers what row-by-row
// appends would give it, since no slot is twice in a staged list.
void DrainStage()
{
    const size_t rows = s_bulk.stageIds.size();
    if (rows == 0) return;
    const size_t columns = s_bulk.stageSlots.size();
    const int32_t* ids = s_bulk.stageIds.data();
    // Each column's place at the end of its vector (no slot is twice in a staged list, so growing
    // one vector moves no other's), then the rows copied into them.
    float** out = s_bulk.stageOut.data();
    if (s_bulk.stageOut.size() < columns) {
        s_bulk.stageOut.resize(columns);
        out = s_bulk.stageOut.data();
    }
    for (size_t k = 0; k < columns; k++) {
        const int32_t slot = s_bulk.stageSlots[k];
        out[k] = nullptr;
        if (slot < 0) continue;
        PendingVector& v = s_bulk.vectors[(size_t)slot];
        v.ranged = false;
        if (!s_bulk.stageRising || (!v.ids.empty() && ids[0] <= v.ids.back())) v.sorted = false;
        v.ids.insert(v.ids.end(), ids, ids + rows);
        const size_t at = v.values.size();
        v.values.resize(at + rows);
        out[k] = v.values.data() + at;
    }
    const float* in = s_bulk.stageValues.data();
    size_t r = 0;
#ifdef __SSE2__
    // Four rows of four columns at a time, turned in registers (the values' bits are only moved).
    for (; r + 4 <= rows; r += 4) {
        const float* row = in + r * columns;
        size_t k = 0;
        for (; k + 4 <= columns; k += 4) {
            __m128 a = _mm_loadu_ps(row + k), b = _mm_loadu_ps(row + columns + k);
            __m128 c = _mm_loadu_ps(row + 2 * columns + k), d = _mm_loadu_ps(row + 3 * columns + k);
            _MM_TRANSPOSE4_PS(a, b, c, d);
            if (out[k]) _mm_storeu_ps(out[k] + r, a);
            if (out[k + 1]) _mm_storeu_ps(out[k + 1] + r, b);
            if (out[k + 2]) _mm_storeu_ps(out[k + 2] + r, c);
            if (out[k + 3]) _mm_storeu_ps(out[k + 3] + r, d);
        }
        for (; k < columns; k++)
            if (out[k])
                for (size_t j = 0; j < 4; j++) out[k][r + j] = row[j * columns + k];
    }
#endif
    for (; r < rows; r++)
        for (size_t k = 0; k < columns; k++)
            if (out[k]) out[k][r] = in[r * columns + k];
    s_bulk.stageIds.clear();
    s_bulk.stageValues.clear();
    s_bulk.stageRising = true;
}

bool AfterAdd()
{
    if (s_bulk.pending >= OUT_BULK_FLUSH_VALUES) return Out_FlushBulk();
    return !s_bulk.failed;
}

}  // namespace

bool Out_PutVectorValues(int32_t dataSet, int32_t count, const int32_t* ids, const float* values,
                         const OutValueRange* range)
{
    if (count < 0 || !IdOk(dataSet)) return false;
    if (count == 0) return true;
    if (!ids || !values) return false;
    bool ascending = true;
    for (int32_t i = 0; i < count; i++) {
        if (!IdOk(ids[i])) return false;
        if (i > 0 && ids[i] <= ids[i - 1]) ascending = false;
    }
    if (ascending) return OutFacts_WriteSorted(dataSet, count, ids, values, range);

    // In ID order; of an ID given more than once the last value is kept, as the single writes
    // would leave it.
    std::vector<int32_t> order((size_t)count);
    for (int32_t i = 0; i < count; i++) order[(size_t)i] = i;
    std::stable_sort(order.begin(), order.end(), [ids](int32_t a, int32_t b) { return ids[a] < ids[b]; });
    std::vector<int32_t> sortedIds;
    std::vector<float> sortedValues;
    sortedIds.reserve((size_t)count);
    sortedValues.reserve((size_t)count);
    for (int32_t i : order) {
        if (!sortedIds.empty() && sortedIds.back() == ids[i]) sortedValues.back() = values[i];
        else {
            sortedIds.push_back(ids[i]);
            sortedValues.push_back(values[i]);
        }
    }
    return OutFacts_WriteSorted(dataSet, (int32_t)sortedIds.size(), sortedIds.data(), sortedValues.data());
}

bool g_outBulkOpen = false;

namespace {
void OutBulk_NoteOpen() { g_outBulkOpen = s_bulk.depth > 0 && s_bulk.enabled; }
}  // namespace

void Out_BeginBulk()
{
    // A batch begun outside a clean-up starts a new read: what was held for the clean-up of the
    // last one is no longer wanted.
    if (s_bulk.depth == 0 && s_bulk.cleanups == 0) Out_ReleaseAllHeldValues();
    if (s_bulk.depth++ == 0) s_bulk.failed = false;
    OutBulk_NoteOpen();
}


void Out_SetBulkEnabled(bool on)
{
    Out_FlushBulk();
    s_bulk.enabled = on;
    OutBulk_NoteOpen();
}

bool Out_FlushBulk()
{
    DrainStage();
    Db_SetPendingHook(DBT_OUTPUT_DATA, nullptr);
    bool ok = !s_bulk.failed;
    for (size_t k = 0; k < s_bulk.active; k++) {
        PendingVector& v = s_bulk.vectors[k];
        // Every data set and ID gathered was checked when it came: values that came in rising
        // order go to the sorted write without a second look.
        if (ok && !v.ids.empty() &&
            !(v.sorted ? OutFacts_WriteSorted(v.dataSet, (int32_t)v.ids.size(), v.ids.data(), v.values.data(),
                                              v.ranged ? &v.range : nullptr)
                       : Out_PutVectorValues(v.dataSet, (int32_t)v.ids.size(), v.ids.data(), v.values.data())))
            ok = false;
        v.ranged = false;
        v.ids.clear();
        v.values.clear();
    }
    s_bulk.active = 0;
    s_bulk.slotOf.clear();
    for (int32_t& set : s_bulk.recentSet) set = 0;  // no data set is numbered 0
    s_bulk.lastSets.clear();
    s_bulk.lastSlots.clear();
    for (BulkState::SlotList& l : s_bulk.knownLists) l.sets.clear();
    s_bulk.pending = 0;
    if (!ok) s_bulk.failed = true;
    return ok;
}

bool Out_EndBulk()
{
    if (s_bulk.depth <= 0) return true;
    if (--s_bulk.depth > 0) return !s_bulk.failed;
    OutBulk_NoteOpen();
    const bool ok = Out_FlushBulk();
    s_bulk.failed = false;
    std::vector<PendingVector>().swap(s_bulk.vectors);  // the buffers' memory goes back with the batch
    return ok;
}

bool Out_BulkAdd(int32_t dataSet, int32_t id, float value)
{
    if (s_bulk.failed) return false;
    DrainStage();
    Append(s_bulk.vectors[(size_t)SlotOf(dataSet)], id, value);
    s_bulk.pending++;
    return AfterAdd();
}

bool Out_BulkAddVector(int32_t dataSet, int32_t count, const int32_t* ids, const float* values,
                       const OutValueRange* range, std::vector<float>* own)
{
    if (s_bulk.failed) return false;
    if (count <= 0) return true;
    DrainStage();
    // The sorted write checks the IDs itself and refuses them before it writes anything: only
    // when it refuses are they looked at here, to tell bad input from a failed page.
    bool straight = false;
    if (count >= OUT_BULK_STRAIGHT_VALUES && IdOk(dataSet)) {
        const auto it = s_bulk.slotOf.find(dataSet);
        straight = it == s_bulk.slotOf.end() || s_bulk.vectors[(size_t)it->second].ids.empty();
    }
    if (straight && OutFacts_WriteSorted(dataSet, count, ids, values, range, own)) return true;
    bool valid = IdOk(dataSet), rising = true;
    for (int32_t i = 0; i < count && valid; i++) {
        if (!IdOk(ids[i])) valid = false;
        else if (i > 0 && ids[i] <= ids[i - 1]) rising = false;
    }
    if (straight && valid && rising) {
        s_bulk.failed = true;  // a page could not be written
        return false;
    }
    if (!valid) {
        // Gathered up to the first value whose address is out of range, where a single write stops.
        for (int32_t i = 0; i < count; i++)
            if (!IdOk(dataSet) || !IdOk(ids[i]) || !Out_BulkAdd(dataSet, ids[i], values[i])) return false;
        return true;
    }
    PendingVector& v = s_bulk.vectors[(size_t)SlotOf(dataSet)];
    if (!rising || (!v.ids.empty() && ids[0] <= v.ids.back())) v.sorted = false;
    // The ranges of pieces in rising order join as a walk finds them: of equal extremes the
    // earlier piece's, at the lower ID, stays.
    if (!range) v.ranged = false;
    else if (v.ids.empty()) {
        v.ranged = true;
        v.range = *range;
    } else if (v.ranged && range->any) {
        OutValueRange& r = v.range;
        if (!r.any || range->maxValue > r.maxValue) {
            r.maxValue = range->maxValue;
            r.maxId = range->maxId;
        }
        if (!r.any || range->minValue < r.minValue) {
            r.minValue = range->minValue;
            r.minId = range->minId;
        }
        r.any = true;
    }
    v.ids.insert(v.ids.end(), ids, ids + count);
    v.values.insert(v.values.end(), values, values + count);
    s_bulk.pending += (size_t)count;
    return AfterAdd();
}

int32_t Out_BulkLookup(int32_t dataSet, int32_t id, float* value)
{
    DrainStage();
    if (s_bulk.active == 0 || dataSet < s_bulk.lowSet || dataSet > s_bulk.highSet) return -1;
    const auto it = s_bulk.slotOf.find(dataSet);
    if (it == s_bulk.slotOf.end()) return -1;
    const PendingVector& v = s_bulk.vectors[(size_t)it->second];
    // Values gathered out of order may hold an ID more than once: those are written first.
    if (v.ids.empty() || !v.sorted) return -1;
    const auto at = std::lower_bound(v.ids.begin(), v.ids.end(), id);
    if (at != v.ids.end() && *at == id) {
        *value = v.values[(size_t)(at - v.ids.begin())];
        return 1;
    }
    // Not gathered: the pages hold the answer, read without writing the batch first.
    Db_SetPendingHook(DBT_OUTPUT_DATA, nullptr);
    OutputDataRecord r;
    const bool has = Db_ReadBytes(DBT_OUTPUT_DATA, id, &r, DB_ALL_RECORD, dataSet);
    Db_SetPendingHook(DBT_OUTPUT_DATA, WritePending);
    if (has) *value = r.value;
    return has ? 1 : 0;
}

namespace {

// One row's values value by value from column k on, as single adds gather them: a column's slot is
// found at its first value and again after every write of the batch. Column k's value is at
// row[k * columnStep].
bool AddRowFrom(int32_t columns, const int32_t* dataSets, int32_t* slots, int32_t id, const float* row,
                size_t columnStep, int32_t k)
{
    for (; k < columns; k++) {
        if (dataSets[k] == 0) continue;
        if (slots[k] < 0) slots[k] = SlotOf(dataSets[k]);
        Append(s_bulk.vectors[(size_t)slots[k]], id, row[(size_t)k * columnStep]);
        if (++s_bulk.pending >= OUT_BULK_FLUSH_VALUES) {
            if (!Out_FlushBulk()) return false;
            std::fill(slots, slots + columns, -1);
        }
    }
    return true;
}

// Rows r0 .. r0 + n - 1 column by column, none of them reaching the count that writes the batch
// before its last value: each data set then gathers what row-by-row adds would give it.
void AddRowsByColumn(int32_t columns, const int32_t* dataSets, int32_t* slots, int32_t n, const int32_t* ids,
                     const float* values, size_t rowStep, size_t columnStep, size_t expected)
{
    bool rising = true;
    for (int32_t r = 1; r < n && rising; r++) rising = ids[r] > ids[r - 1];
    for (int32_t k = 0; k < columns; k++) {
        if (dataSets[k] == 0) continue;
        if (slots[k] < 0) slots[k] = SlotOf(dataSets[k]);
        PendingVector& v = s_bulk.vectors[(size_t)slots[k]];
        v.ranged = false;
        if (!rising || (!v.ids.empty() && ids[0] <= v.ids.back())) v.sorted = false;
        // A vector begun here is given room at once for what it takes before the batch is written:
        // growing by doubling would copy it again and again.
        if (v.ids.empty() && v.ids.capacity() < expected) {
            v.ids.reserve(expected);
            v.values.reserve(expected);
        }
        v.ids.insert(v.ids.end(), ids, ids + n);
        const float* in = values + (size_t)k * columnStep;
        if (rowStep == 1) {
            v.values.insert(v.values.end(), in, in + n);  // a column given whole: one copy
        } else {
            const size_t at = v.values.size();
            v.values.resize(at + (size_t)n);
            float* out = v.values.data() + at;
            for (int32_t r = 0; r < n; r++) out[r] = in[(size_t)r * rowStep];
        }
        s_bulk.pending += (size_t)n;
    }
}

}  // namespace

bool Out_BulkAddRows(int32_t columns, const int32_t* dataSets, int32_t rows, const int32_t* ids, const float* values,
                     size_t rowStep, size_t columnStep)
{
    if (s_bulk.failed) return false;
    DrainStage();
    std::vector<int32_t> slots((size_t)columns, -1);
    // Columns that share a data set would gather its values in another order column by column.
    int32_t used = 0;
    bool shared = false;
    for (int32_t k = 0; k < columns; k++) {
        if (dataSets[k] == 0) continue;
        used++;
        for (int32_t j = 0; j < k; j++) shared = shared || dataSets[j] == dataSets[k];
    }
    if (used == 0) return !s_bulk.failed;
    int32_t r = 0;
    while (r < rows) {
        // The rows whose values all go in before the batch is written are taken column by column;
        // the row during which it is written, value by value.
        const size_t room = OUT_BULK_FLUSH_VALUES - std::min(s_bulk.pending, OUT_BULK_FLUSH_VALUES);
        const int32_t whole = shared ? 0 : (int32_t)std::min<size_t>((size_t)(rows - r), room / (size_t)used);
        if (whole > 0) {
            // Pieces of many rows are taken to come until the batch is written; a few rows are not.
            const size_t expected = rows - r >= 4096 ? room / (size_t)used + 1 : 0;
            AddRowsByColumn(columns, dataSets, slots.data(), whole, ids + r, values + (size_t)r * rowStep, rowStep,
                            columnStep, expected);
            r += whole;
            if (s_bulk.pending >= OUT_BULK_FLUSH_VALUES) {
                if (!Out_FlushBulk()) return false;
                std::fill(slots.begin(), slots.end(), -1);
            }
            continue;
        }
        if (!AddRowFrom(columns, dataSets, slots.data(), ids[r], values + (size_t)r * rowStep, columnStep, 0))
            return false;
        r++;
    }
    return !s_bulk.failed;
}

namespace {

// Rows are staged up to about this many values, so that they are still in the processor's cache
// when they are drained.
constexpr size_t OUT_BULK_STAGE_VALUES = 8192;

bool SlotsShared(const std::vector<int32_t>& slots)
{
    for (size_t i = 0; i < slots.size(); i++)
        for (size_t j = 0; j < i; j++)
            if (slots[i] >= 0 && slots[i] == slots[j]) return true;
    return false;
}

}  // namespace

bool Out_BulkAddEntity(int32_t count, int32_t entityId, const int32_t* dataSets, const float* values)
{
    if (s_bulk.failed) return false;
    const std::vector<int32_t>* slots = &s_bulk.lastSlots;
    // The same list as the last call's: the row is staged, unless a slot is twice in it.
    bool stage = !s_bulk.lastShared;
    if ((int32_t)s_bulk.lastSets.size() != count ||
        memcmp(s_bulk.lastSets.data(), dataSets, (size_t)count * sizeof(int32_t)) != 0) {
        stage = false;
        DrainStage();
        BulkState::SlotList& known = s_bulk.knownLists[count > 0 ? (uint32_t)dataSets[0] % 16u : 0];
        if ((int32_t)known.sets.size() == count && count > 0 &&
            memcmp(known.sets.data(), dataSets, (size_t)count * sizeof(int32_t)) == 0) {
            slots = &known.slots;
        } else {
            s_bulk.lastSets.assign(dataSets, dataSets + count);
            s_bulk.lastSlots.resize((size_t)count);
            s_bulk.lastUsed = 0;
            for (int32_t i = 0; i < count; i++) {
                s_bulk.lastSlots[(size_t)i] = dataSets[i] == 0 ? -1 : SlotOf(dataSets[i]);
                s_bulk.lastUsed += dataSets[i] != 0;
            }
            s_bulk.lastShared = SlotsShared(s_bulk.lastSlots);
            if (count > 0) {
                known.sets = s_bulk.lastSets;
                known.slots = s_bulk.lastSlots;
            }
        }
    }
    if (stage && count > 0) {
        if (s_bulk.stageIds.empty()) s_bulk.stageSlots = s_bulk.lastSlots;
        else if (entityId <= s_bulk.stageIds.back()) s_bulk.stageRising = false;
        s_bulk.stageIds.push_back(entityId);
        s_bulk.stageValues.insert(s_bulk.stageValues.end(), values, values + count);
        s_bulk.pending += (size_t)s_bulk.lastUsed;
        if (s_bulk.stageValues.size() >= OUT_BULK_STAGE_VALUES) DrainStage();
        return AfterAdd();
    }
    for (int32_t i = 0; i < count; i++) {
        const int32_t slot = (*slots)[(size_t)i];
        if (slot < 0) continue;
        Append(s_bulk.vectors[(size_t)slot], entityId, values[i]);
        s_bulk.pending++;
    }
    return AfterAdd();
}

bool Out_GetVectorValues(int32_t dataSet, std::vector<int32_t>* ids, std::vector<float>* values)
{
    if (!ids || !values) return false;
    ids->clear();
    values->clear();
    if (!Out_FlushBulk()) return false;
    if (OutFacts_HeldValues(dataSet, ids, values)) return true;
    std::pair<std::vector<int32_t>*, std::vector<float>*> out{ids, values};
    // Each page grows the vectors once, by its count of used slots.
    auto page = [](void* context, int32_t firstId, const uint16_t* useBits, int32_t slots, const uint8_t* records,
                   int32_t recordSize) -> bool {
        auto* o = (std::pair<std::vector<int32_t>*, std::vector<float>*>*)context;
        const int32_t words = (slots + 15) / 16;
        // Bits of the last word beyond the page's slots are not slots.
        auto wordBits = [&](int32_t w) -> uint32_t {
            const int32_t past = (w + 1) * 16 - slots;
            return past > 0 ? useBits[w] & (0xFFFFu << past) & 0xFFFFu : useBits[w];
        };
        size_t n = 0;
        for (int32_t w = 0; w < words; w++) n += (size_t)__builtin_popcount(wordBits(w));
        size_t at = o->first->size();
        o->first->resize(at + n);
        o->second->resize(at + n);
        int32_t* id = o->first->data() + at;
        float* v = o->second->data() + at;
        for (int32_t w = 0; w < words; w++) {
            uint32_t bits = wordBits(w);
            const int32_t base = w * 16;
            if (bits == 0xFFFFu && recordSize == (int32_t)sizeof(float)) {
                for (int32_t k = 0; k < 16; k++) id[k] = firstId + base + k;
                memcpy(v, records + (size_t)base * sizeof(float), 16 * sizeof(float));
                id += 16;
                v += 16;
                continue;
            }
            while (bits) {
                const int32_t k = __builtin_clz(bits) - 16;  // slot base + k has bit 0x8000 >> k
                bits &= ~(0x8000u >> k);
                *id++ = firstId + base + k;
                memcpy(v++, records + (size_t)(base + k) * recordSize, sizeof(float));
            }
        }
        return true;
    };
    return Db_VisitPages(DBT_OUTPUT_DATA, dataSet, page, &out);
}

bool Out_GetDenseVectorValues(int32_t dataSet, int32_t* firstId, std::vector<float>* values)
{
    values->clear();
    return Out_FlushBulk() && OutFacts_HeldDenseValues(dataSet, firstId, values);
}

bool Out_GetDenseVectorSpans(int32_t dataSet, int32_t* firstId, std::vector<OutHeldSpan>* spans)
{
    spans->clear();
    return Out_FlushBulk() && OutFacts_HeldDenseSpans(dataSet, firstId, spans);
}

void Out_NoteCleanup(bool running) { s_bulk.cleanups += running ? 1 : -1; }
bool Out_CleanupRunning() { return s_bulk.cleanups > 0; }

bool Out_ColumnFacts(int32_t dataSet, OutColumnFacts* facts)
{
    // What the batch holds of the data set is written first, as any search of it through the
    // database writes it; the facts then say what the pages hold.
    if (s_bulk.active > 0) WritePending(dataSet);
    return OutFacts_Find(dataSet, facts);
}

void Out_SetBulkFlushValues(size_t values) { OUT_BULK_FLUSH_VALUES = values > 0 ? values : OUT_BULK_FLUSH_DEFAULT; }

namespace {
bool s_columnBatches = true;
}  // namespace
void Out_SetColumnBatches(bool on) { s_columnBatches = on; }

namespace {

// The held runs in the order the batch met their columns, as its flush writes its vectors.
bool ColumnBatch_Write(OutColumnBatch* b)
{
    for (int32_t i = 0; i < b->held && !b->failed; i++) {
        const int32_t k = b->order[i];
        const int32_t first = b->firstRow[k];
        OutValueRange range;
        const bool ranged = b->rangeOf && b->rangeOf(b->rangeContext, k, first, b->count[k], &range);
        if (!OutFacts_WriteSorted(b->dataSets[k], b->count[k], b->ids + first,
                                  b->values + (size_t)k * b->columnLength + first, ranged ? &range : nullptr))
            b->failed = true;
    }
    b->held = 0;
    b->pending = 0;
    return !b->failed;
}

// Row r's column k joins the batch (the column's run starts there when the batch holds none of it).
inline void ColumnBatch_Take(OutColumnBatch* b, int32_t k, int32_t r, int32_t n)
{
    bool have = false;
    for (int32_t i = 0; i < b->held && !have; i++) have = b->order[i] == k;
    if (!have) {
        b->order[b->held++] = k;
        b->firstRow[k] = r;
        b->count[k] = 0;
    }
    b->count[k] += n;
    b->pending += (size_t)n;
}

}  // namespace

bool Out_BeginColumnBatch(OutColumnBatch* b, int32_t columns, const int32_t* dataSets, const int32_t* ids,
                          const float* values, size_t columnLength)
{
    if (!s_columnBatches || s_bulk.depth > 0 || !s_bulk.enabled || columns <= 0 || columns > OUT_COLUMN_BATCH_MAX) return false;
    for (int32_t k = 0; k < columns; k++) {
        if (dataSets[k] != 0 && !IdOk(dataSets[k])) return false;
        for (int32_t j = 0; j < k; j++)
            if (dataSets[k] != 0 && dataSets[j] == dataSets[k]) return false;
    }
    // Begun outside a clean-up, as a batch would be: what was held for the last read goes.
    if (s_bulk.cleanups == 0) Out_ReleaseAllHeldValues();
    b->columns = columns;
    b->dataSets = dataSets;
    b->ids = ids;
    b->values = values;
    b->columnLength = columnLength;
    b->used = 0;
    b->rows = 0;
    b->pending = 0;
    b->held = 0;
    b->failed = false;
    b->rangeOf = nullptr;
    b->rangeContext = nullptr;
    for (int32_t k = 0; k < columns; k++) b->used += dataSets[k] != 0;
    return true;
}

bool Out_ColumnBatchAdd(OutColumnBatch* b, int32_t rows)
{
    if (b->failed) return false;
    if (b->used == 0 || rows <= b->rows) {
        b->rows = std::max(b->rows, rows);
        return true;
    }
    for (int32_t r = b->rows; r < rows; r++)
        if (!IdOk(b->ids[r]) || (r > 0 && b->ids[r] <= b->ids[r - 1])) return false;  // not such rows
    // As Out_BulkAddRows takes a piece: the rows whose values all go in before the batch is
    // written column by column, the row during which it is written value by value.
    const size_t used = (size_t)b->used;
    int32_t r = b->rows;
    while (r < rows) {
        const size_t room = OUT_BULK_FLUSH_VALUES - std::min(b->pending, OUT_BULK_FLUSH_VALUES);
        const int32_t whole = (int32_t)std::min<size_t>((size_t)(rows - r), room / used);
        if (whole > 0) {
            for (int32_t k = 0; k < b->columns; k++)
                if (b->dataSets[k] != 0) ColumnBatch_Take(b, k, r, whole);
            r += whole;
            if (b->pending >= OUT_BULK_FLUSH_VALUES && !ColumnBatch_Write(b)) return false;
            continue;
        }
        for (int32_t k = 0; k < b->columns; k++) {
            if (b->dataSets[k] == 0) continue;
            ColumnBatch_Take(b, k, r, 1);
            if (b->pending >= OUT_BULK_FLUSH_VALUES && !ColumnBatch_Write(b)) return false;
        }
        r++;
    }
    b->rows = rows;
    return true;
}

bool Out_ColumnBatchEnd(OutColumnBatch* b) { return ColumnBatch_Write(b); }
