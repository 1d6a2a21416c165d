// The readers' column batches: rows gathered per data set and handed to the output store as
// whole columns, each ranged as the store's walk in ID order would range it.
#include "interfaces/iface_columns.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/record_address.h"
#include "results/output_store.h"

namespace {

// Rows handed over at a time, and values at most: the columns stay small however many there are,
// and the store joins the pieces' ranges.
constexpr size_t IFACE_COL_ROWS = 65536;
constexpr size_t IFACE_COL_VALUES = (size_t)1 << 21;

constexpr size_t IFACE_COL_TILE = 64;         // rows a tile holds
constexpr size_t IFACE_COL_FIRST_ROWS = 1024;  // rows a batch first has room for

inline bool IdOk(int64_t id) { return id >= ID_MIN && id <= ID_MAX; }

// The rows of the tile into their columns, ranged on the way while they are at hand.
void Drain(IfaceColumns* c)
{
    const size_t rows = c->ids.size() - c->drained, columns = c->taking.size();
    if (rows == 0) return;
    const float* from = c->tile.data();
    const int32_t* ids = c->ids.data() + c->drained;
    for (size_t k = 0; k < columns; k++) {
        float* to = c->block.get() + k * c->capacity + c->drained;
        for (size_t r = 0; r < rows; r++) to[r] = from[r * columns + k];
        IfaceCol_Range(&c->ranges[k], rows, ids, from + k, columns);
    }
    c->drained += rows;
}

// A row's values of the taking columns as the store keeps them (the narrowing inlined).
[[gnu::flatten]] void NarrowRow(float* at, const double* values, const int32_t* taking, size_t columns)
{
    for (size_t k = 0; k < columns; k++) at[k] = Out_NarrowValue(values[taking[k]]);
}

// Room in every column that takes values for row `row` and on: first for a few rows, then for as
// many as a piece holds before it is handed over, the rows in the columns moved along once; so a
// small batch takes little memory and a large one is moved once. The room is kept from one start
// of the batch to the next when it is large enough.
void Grow(IfaceColumns* c, size_t row)
{
    const size_t n = std::max<size_t>(1, c->dataSets.size());
    const size_t most = std::min(IFACE_COL_ROWS, (IFACE_COL_VALUES + n - 1) / n);
    const size_t capacity = std::max(row + 1, row == 0 ? std::min(most, IFACE_COL_FIRST_ROWS) : most);
    const size_t columns = c->taking.size();
    const size_t floats = std::max<size_t>(1, columns * capacity);
    if (floats <= c->blockFloats) {
        // The columns spread out in place, the last first: none is written over before it moved.
        for (size_t k = columns; k-- > 0 && c->drained > 0;)
            std::memmove(c->block.get() + k * capacity, c->block.get() + k * c->capacity, c->drained * sizeof(float));
        c->capacity = capacity;
        return;
    }
    std::unique_ptr<float[]> block(new float[floats]);
    for (size_t k = 0; k < columns && c->drained > 0; k++)
        std::memcpy(block.get() + k * capacity, c->block.get() + k * c->capacity, c->drained * sizeof(float));
    c->block = std::move(block);
    c->blockFloats = floats;
    c->capacity = capacity;
}

}  // namespace

void IfaceCol_Range(OutValueRange* range, size_t n, const int32_t* ids, const float* values, size_t stride)
{
    size_t i = 0;
    if (!range->any) {
        while (i < n && std::isnan(values[i * stride])) i++;
        if (i == n) return;
        const float v = values[i * stride];
        *range = OutValueRange{true, v, v, ids[i], ids[i]};
        i++;
    }
    float lo = range->minValue, hi = range->maxValue;
    size_t loAt = n, hiAt = n;  // n: the value the range held before
    for (; i < n; i++) {
        const float v = values[i * stride];
        if (v > hi) {
            hi = v;
            hiAt = i;
        }
        if (v < lo) {
            lo = v;
            loAt = i;
        }
    }
    if (hiAt < n) {
        range->maxValue = hi;
        range->maxId = ids[hiAt];
    }
    if (loAt < n) {
        range->minValue = lo;
        range->minId = ids[loAt];
    }
}

bool IfaceCol_Start(IfaceColumns* c, int32_t columns, const int32_t* dataSets)
{
    const bool ok = IfaceCol_Flush(c);
    c->dataSets.assign(dataSets, dataSets + (columns > 0 ? columns : 0));
    c->taking.clear();
    c->byRow = false;
    for (size_t k = 0; k < c->dataSets.size(); k++) {
        const int32_t ds = c->dataSets[k];
        if (ds == 0) continue;
        c->taking.push_back((int32_t)k);
        if (!IdOk(ds)) c->byRow = true;
    }
    c->capacity = 0;
    c->tile.assign(IFACE_COL_TILE * c->taking.size(), 0.0f);
    c->ranges.assign(c->taking.size(), OutValueRange{false, 0.0f, 0.0f, 0, 0});
    c->drained = 0;
    return ok;
}

bool IfaceCol_AddRow(IfaceColumns* c, int32_t id, const double* values)
{
    const size_t n = c->dataSets.size();
    if (c->byRow) return Out_PutEntityValues((int32_t)n, id, c->dataSets.data(), values);
    if (!IdOk(id)) {
        // The row call fails at its first data set, after what came before it was stored.
        if (c->taking.empty()) return true;
        IfaceCol_Flush(c);
        return false;
    }
    const size_t row = c->ids.size();
    if (row > 0 && id <= c->ids.back()) c->rising = false;
    if (row >= c->capacity) Grow(c, row);
    NarrowRow(c->tile.data() + (row - c->drained) * c->taking.size(), values, c->taking.data(), c->taking.size());
    c->ids.push_back(id);
    if (c->ids.size() - c->drained == IFACE_COL_TILE) Drain(c);
    if (c->ids.size() >= IFACE_COL_ROWS || c->ids.size() * n >= IFACE_COL_VALUES) return IfaceCol_Flush(c);
    return true;
}

bool IfaceCol_Flush(IfaceColumns* c)
{
    bool ok = true;
    Drain(c);
    const size_t rows = c->ids.size();
    for (size_t k = 0; k < c->taking.size() && rows > 0 && ok; k++) {
        const int32_t ds = c->dataSets[(size_t)c->taking[k]];
        const float* v = c->block.get() + k * c->capacity;
        const int32_t* ids = c->ids.data();
        ok = c->rising ? Out_PutRangedIdValuePairs((int32_t)rows, ds, ids, v, c->ranges[k])
                       : Out_PutIdValuePairs((int32_t)rows, ds, ids, v);
    }
    for (OutValueRange& r : c->ranges) r = OutValueRange{false, 0.0f, 0.0f, 0, 0};
    c->ids.clear();
    c->drained = 0;
    c->rising = true;
    return ok;
}
