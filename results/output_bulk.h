// The output store's bulk path: whole vectors of values written page by page in ID order, a
// batch that gathers a reader's value calls and writes them so, and whole vectors read back.
// The records are the same as the single writes leave; only the number of page lookups differs.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"

// The extremes of some values over those that are numbers (NaN compares with nothing; on ties the
// lowest ID), as a walk of them in ID order finds them.
struct OutValueRange {
    bool any;  // a value that is not NaN: the extremes below are set
    float minValue, maxValue;
    int32_t minId, maxId;
};

// count (ID, value) in any order into one data set; an ID given twice keeps its last value.
// Refused whole (false, nothing written) when an ID or the data set is out of range; a failed
// page stops it with false, the pages written before it stay. A reader that ranged the values
// itself hands their range over (null: none); the store then takes none of its own. It is used
// only while the IDs rise, the order it describes.
bool Out_PutVectorValues(int32_t dataSet, int32_t count, const int32_t* ids, const float* values,
                         const OutValueRange* range = nullptr);
// Out_PutIdValuePairs (output_store.h) with the range of the values, as above.
bool Out_PutRangedIdValuePairs(int32_t count, int32_t dataSet, const int32_t* ids, const float* values,
                               const OutValueRange& range);
// The same with the values in a buffer of the caller's (exactly count of them, no room to spare)
// that it gives up: when the batch writes them straight and the store holds the data set's values
// for the clean-up, the store keeps that buffer instead of a copy and *values is left empty (the
// caller then makes a new one); otherwise it is left as it was. A reader that fills buffers on a
// thread of its own so spares the reading thread the copy and the first touch of its memory.
bool Out_PutRangedIdValueBuffer(int32_t count, int32_t dataSet, const int32_t* ids, std::vector<float>* values,
                                const OutValueRange& range);

// Between Out_BeginBulk and Out_EndBulk every Out_Put* call is gathered per data set and written
// through Out_PutVectorValues: at the end, when much is gathered, and before anything reads,
// searches or deletes values through the database (its pending hook) or saves the model. The calls check their IDs as always; a write that fails makes the following
// calls and Out_EndBulk return false. Pairs nest: the outermost end writes.
void Out_BeginBulk();
bool Out_EndBulk();
// Asked for every value stored or read: a flag, not a call.
extern bool g_outBulkOpen;
inline bool Out_BulkIsOpen() { return g_outBulkOpen; }
// Off, a batch gathers nothing and every call writes its values one by one (the single path, to
// compare the two; on by default).
void Out_SetBulkEnabled(bool on);
// Writes what is gathered now (true when nothing is gathered and no earlier write failed); the
// batch stays open.
bool Out_FlushBulk();

// Whole columns of rows with rising IDs written as a batch of their own would write them (one
// begun with nothing gathered and ended after the last rows, every piece given as
// Out_PutFloatColumns would give it): the same sorted writes of the same runs in the same order,
// taken straight from the caller's columns instead of from gathered copies. Row r of column k is
// ids[r] with values[k * columnLength + r]; a data set of 0 skips its column. The rows handed over
// must stay where they are until the batch ends.
struct OutColumnBatch {
    int32_t columns;
    const int32_t* dataSets;
    const int32_t* ids;
    const float* values;
    size_t columnLength;
    int32_t used;       // columns with a data set
    int32_t rows;       // rows handed over so far
    size_t pending;     // values the batch holds
    int32_t order[16];  // the held columns in the order the batch met them
    int32_t held;
    int32_t firstRow[16], count[16];  // of each column: its first held row and how many
    bool failed;
    // When set, the extremes of count rows of a column from firstRow on, as the store would take
    // them of the write (false: it takes them itself).
    bool (*rangeOf)(void* context, int32_t column, int32_t firstRow, int32_t count, OutValueRange* range);
    void* rangeContext;
};
constexpr int32_t OUT_COLUMN_BATCH_MAX = 16;
// False (nothing begun) when no batch of its own can be: one is open, batches are off, more than
// OUT_COLUMN_BATCH_MAX columns or a data set twice; the caller then gathers through a batch.
bool Out_BeginColumnBatch(OutColumnBatch* batch, int32_t columns, const int32_t* dataSets, const int32_t* ids,
                          const float* values, size_t columnLength);
// Rows from the last handed over up to rows - 1 are final (false: a write failed; nothing more is
// written).
bool Out_ColumnBatchAdd(OutColumnBatch* batch, int32_t rows);
bool Out_ColumnBatchEnd(OutColumnBatch* batch);
// Tests: the count of gathered values at which a batch is written (0: the default), and whether
// column batches are begun (off: every caller gathers through a batch).
void Out_SetBulkFlushValues(size_t values);
void Out_SetColumnBatches(bool on);

// Ends the batch when it goes out of scope, whatever way the reader leaves.
struct OutBulkScope {
    bool ended = false;
    OutBulkScope() { Out_BeginBulk(); }
    ~OutBulkScope()
    {
        if (!ended) Out_EndBulk();
    }
    bool End()
    {
        ended = true;
        return Out_EndBulk();
    }
    OutBulkScope(const OutBulkScope&) = delete;
    OutBulkScope& operator=(const OutBulkScope&) = delete;
};

// Every value of a data set, lowest ID first, read page by page (the vectors are replaced).
bool Out_GetVectorValues(int32_t dataSet, std::vector<int32_t>* ids, std::vector<float>* values);

// The values of a data set whose IDs run from *firstId without a gap, when the store holds them (what
// a batch has gathered is written first); false otherwise (the vector is then left empty), and the
// caller reads them with Out_GetVectorValues.
bool Out_GetDenseVectorValues(int32_t dataSet, int32_t* firstId, std::vector<float>* values);

// Calls fn(id, value) for every value of a data set, lowest ID first, page by page (what a batch
// has gathered is written first). False when that write or a page read fails.
template <class F> bool Out_ForEachValue(int32_t dataSet, F&& fn);

// The same values as the pieces the store holds them in, lowest ID first, without copying them:
// valid until anything writes or gives up values, or while pinned until the pin ends (see
// Out_PinHeldValues). False (no spans) when Out_GetDenseVectorValues would be.
struct OutHeldSpan {
    const float* values;
    size_t count;
};
bool Out_GetDenseVectorSpans(int32_t dataSet, int32_t* firstId, std::vector<OutHeldSpan>* spans);

// What the store knows of a data set's values without reading its pages: how many there are, the
// first and last ID, and the extremes over those that are numbers (NaN compares with nothing; on
// ties the lowest ID), as a walk of the values in ID order finds them.
struct OutColumnFacts {
    int64_t count;
    int32_t firstId, lastId;  // ID_NONE_UP and ID_NONE_DOWN while count is 0
    bool any;                 // a value that is not NaN: the extremes below are set
    float minValue, maxValue;
    int32_t minId, maxId;
};
// The facts of a data set that was handed out empty and has since been written only by the store's
// sorted writes, nothing else having changed any values (the database's change stamp says so);
// false otherwise, and the caller reads the pages. What a batch holds of it is written first.
bool Out_ColumnFacts(int32_t dataSet, OutColumnFacts* facts);
// The values the store holds of data sets it wrote (within a budget, for the derivations of the
// clean-up that follows a read, so that they are not read back from the pages) are given up: of
// one data set once its set is cleaned up, or all of them when a new batch begins.
// Values are held only of a data set asked for while it is empty (a vector that derivations read).
void Out_HoldValuesOf(int32_t dataSet);
void Out_ReleaseHeldValues(int32_t dataSet);
void Out_ReleaseAllHeldValues();
// From Out_PinHeldValues(true) to its Out_PinHeldValues(false) (the calls nest) the held values
// given up are freed only at the end, so that spans handed out meanwhile stay valid whatever is
// written.
void Out_PinHeldValues(bool pin);
// Told when a clean-up starts and ends: batches begun inside one are not new reads.
void Out_NoteCleanup(bool running);
bool Out_CleanupRunning();

// ---- for the store itself (output_store.cpp) ----
// A data set handed out that holds no values: its facts start known.
void Out_NoteEmptyDataSet(int32_t dataSet);
// Gathers one value (false: the batch has failed). Callers have checked the ID.
bool Out_BulkAdd(int32_t dataSet, int32_t id, float value);
// Gathers a whole vector, or writes it straight into its pages when its IDs rise and nothing of
// its data set waits (false: the batch has failed, or an ID is out of range: the values before it
// are kept, as single writes would stop there).
// A buffer own of the values (see OutFacts_WriteSorted) may be kept by the straight write.
bool Out_BulkAddVector(int32_t dataSet, int32_t count, const int32_t* ids, const float* values,
                       const OutValueRange* range = nullptr, std::vector<float>* own = nullptr);
// The value of an entity in a data set that the batch holds values of, without writing them
// first: 1 found, 0 none, -1 when the data set has nothing gathered or its values came out of
// order (the caller then reads through the database, which writes them).
int32_t Out_BulkLookup(int32_t dataSet, int32_t id, float* value);
// Gathers rows of values, row r being entity ids[r]'s values in the columns' data sets (row r's
// value of column k at values[r * rowStep + k * columnStep]: rows of columns values have steps
// columns and 1, whole columns 1 and their length; a data set of 0 skipped), in the order and
// with the writes in between that as many Out_BulkAdd calls row by row make. Callers have
// checked the IDs.
bool Out_BulkAddRows(int32_t columns, const int32_t* dataSets, int32_t rows, const int32_t* ids, const float* values,
                     size_t rowStep, size_t columnStep);
// Gathers one entity's values in several data sets (a data set of 0 skipped).
bool Out_BulkAddEntity(int32_t count, int32_t entityId, const int32_t* dataSets, const float* values);

template <class F> bool Out_ForEachValue(int32_t dataSet, F&& fn)
{
    if (!Out_FlushBulk()) return false;
    auto page = [](void* context, int32_t firstId, const uint16_t* useBits, int32_t slots, const uint8_t* records,
                   int32_t recordSize) -> bool {
        F& f = *(F*)context;
        for (int32_t w = 0; w * 16 < slots; w++) {
            uint32_t bits = useBits[w];
            if (bits == 0) continue;
            const int32_t base = w * 16;
            if (bits == 0xFFFFu && base + 16 <= slots) {
                for (int32_t k = 0; k < 16; k++) {
                    float v;
                    memcpy(&v, records + (size_t)(base + k) * recordSize, sizeof v);
                    f(firstId + base + k, v);
                }
                continue;
            }
            while (bits) {
                const int32_t k = __builtin_clz(bits) - 16;  // slot base + k has bit 0x8000 >> k
                bits &= ~(0x8000u >> k);
                if (base + k >= slots) break;
                float v;
                memcpy(&v, records + (size_t)(base + k) * recordSize, sizeof v);
                f(firstId + base + k, v);
            }
        }
        return true;
    };
    return Db_VisitPages(DBT_OUTPUT_DATA, dataSet, page, &fn);
}
