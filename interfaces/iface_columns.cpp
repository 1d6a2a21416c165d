// The readers' column batches: rows gathered per data set and handed to the output store as
// whole columns, each ranged as the store's walk in ID order would range it.
#include "interfaces/iface_columns.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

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

// The rows of the tile into their columns, each ranged on the way while it is at hand.
void Drain(IfaceColumns* c)
{
    const size_t rows = c->ids.size() - c->drained, columns = c->taking.size();
    if (rows == 0) return;
    const float* from = c->tile.data();
    const int32_t* ids = c->ids.data() + c->drained;
    float* const base = c->block.get() + c->drained;
    const size_t capacity = c->capacity;
    size_t k = 0;
#if defined(__SSE2__)
    // Four rows of four columns at a time turned in registers; the last four columns end at the
    // last column (those it shares with the four before are written again, the same values).
    if (columns >= 4) {
        const size_t quads = rows / 4 * 4;
        for (size_t k0 = 0; k0 < columns; k0 += 4) {
            const size_t at = std::min(k0, columns - 4);
            for (size_t r = 0; r < quads; r += 4) {
                const float* in = from + r * columns + at;
                __m128 a = _mm_loadu_ps(in), b = _mm_loadu_ps(in + columns), d = _mm_loadu_ps(in + 2 * columns),
                       e = _mm_loadu_ps(in + 3 * columns);
                _MM_TRANSPOSE4_PS(a, b, d, e);
                _mm_storeu_ps(base + at * capacity + r, a);
                _mm_storeu_ps(base + (at + 1) * capacity + r, b);
                _mm_storeu_ps(base + (at + 2) * capacity + r, d);
                _mm_storeu_ps(base + (at + 3) * capacity + r, e);
            }
            for (size_t q = 0; q < 4; q++)
                for (size_t r = quads; r < rows; r++) base[(at + q) * capacity + r] = from[r * columns + at + q];
        }
        k = columns;
    }
#endif
    for (; k < columns; k++) {
        float* to = base + k * capacity;
        const float* in = from + k;
#pragma GCC unroll 8
        for (size_t r = 0; r < rows; r++, in += columns) to[r] = *in;
    }
    for (k = 0; k < columns; k++) IfaceCol_Range(&c->ranges[k], rows, ids, base + k * capacity, 1);
    c->drained += rows;
}

// Out_NarrowValue without a branch: a double beyond the float range converts to the float range's
// edge or to an infinity of its sign, and becomes that infinity; NaN converts as it is.
inline float NarrowValue(double v)
{
    const float f = (float)v;
    return std::fabs(v) > (double)FLT_MAX ? std::copysign(INFINITY, f) : f;
}

// A row's values of the taking columns as the store keeps them.
inline void NarrowRow(const IfaceColumns* c, float* at, const double* values)
{
    const size_t columns = c->taking.size();
    if (c->everyTaking) {
#pragma GCC unroll 4
        for (size_t k = 0; k < columns; k++) at[k] = NarrowValue(values[k]);
        return;
    }
    const int32_t* taking = c->taking.data();
#pragma GCC unroll 4
    for (size_t k = 0; k < columns; k++) at[k] = NarrowValue(values[taking[k]]);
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

// The range after n more values (every stride-th), a value at a time.
void RangeWalk(OutValueRange* range, size_t n, const int32_t* ids, const float* values, size_t stride)
{
    float lo = range->minValue, hi = range->maxValue;
    size_t loAt = n, hiAt = n;  // n: the value the range held before
    for (size_t i = 0; i < n; i++) {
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

#if defined(__SSE2__)
// The first of n values that equals x, which one of them does.
size_t FirstEqual(size_t n, const float* values, float x)
{
    const __m128 x4 = _mm_set1_ps(x);
    size_t j = 0;
    for (; j + 4 <= n; j += 4) {
        const int found = _mm_movemask_ps(_mm_cmpeq_ps(_mm_loadu_ps(values + j), x4));
        if (found != 0) return j + (size_t)__builtin_ctz((unsigned)found);
    }
    while (!(values[j] == x)) j++;
    return j;
}
#endif

// The range after n more values: the extremes first, four at a time without a branch (a
// maximum of v and the range's keeps the range's where v is NaN or not greater, as a walk does),
// then, only where they passed what the range held, the first position that holds each: the
// value there is the one a walk keeps (of a zero and a negative zero, the first met).
void RangeAfter(OutValueRange* range, size_t n, const int32_t* ids, const float* values)
{
#if defined(__SSE2__)
    __m128 hi4 = _mm_set1_ps(range->maxValue), lo4 = _mm_set1_ps(range->minValue);
    size_t j = 0;
    for (; j + 4 <= n; j += 4) {
        const __m128 v = _mm_loadu_ps(values + j);
        hi4 = _mm_max_ps(v, hi4);
        lo4 = _mm_min_ps(v, lo4);
    }
    float his[4], los[4];
    _mm_storeu_ps(his, hi4);
    _mm_storeu_ps(los, lo4);
    float hi = his[0], lo = los[0];
    for (int32_t k = 1; k < 4; k++) {
        hi = his[k] > hi ? his[k] : hi;
        lo = los[k] < lo ? los[k] : lo;
    }
    for (; j < n; j++) {
        hi = values[j] > hi ? values[j] : hi;
        lo = values[j] < lo ? values[j] : lo;
    }
    if (hi > range->maxValue) {
        const size_t at = FirstEqual(n, values, hi);
        range->maxValue = values[at];
        range->maxId = ids[at];
    }
    if (lo < range->minValue) {
        const size_t at = FirstEqual(n, values, lo);
        range->minValue = values[at];
        range->minId = ids[at];
    }
#else
    RangeWalk(range, n, ids, values, 1);
#endif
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
    if (stride == 1)
        RangeAfter(range, n - i, ids + i, values + i);
    else
        RangeWalk(range, n - i, ids + i, values + i * stride, stride);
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
    c->everyTaking = c->taking.size() == c->dataSets.size();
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
    NarrowRow(c, c->tile.data() + (row - c->drained) * c->taking.size(), values);
    c->ids.push_back(id);
    if (c->ids.size() - c->drained == IFACE_COL_TILE) Drain(c);
    if (c->ids.size() >= IFACE_COL_ROWS || c->ids.size() * n >= IFACE_COL_VALUES) return IfaceCol_Flush(c);
    return true;
}

bool IfaceCol_AddRows(IfaceColumns* c, size_t count, const int32_t* ids, const double* values, size_t stride)
{
    const size_t n = c->dataSets.size();
    // Rows at which a piece is handed over: where IfaceCol_AddRow would hand it over.
    const size_t piece = n == 0 ? IFACE_COL_ROWS : std::min(IFACE_COL_ROWS, (IFACE_COL_VALUES + n - 1) / n);
    const size_t columns = c->taking.size();
    size_t i = 0;
    while (i < count) {
        if (c->byRow || !IdOk(ids[i])) {
            if (!IfaceCol_AddRow(c, ids[i], values + i * stride)) return false;
            i++;
            continue;
        }
        // A stretch of valid rows that stays inside the tile, the columns' room and the piece.
        const size_t row = c->ids.size();
        if (row >= c->capacity) Grow(c, row);
        size_t m = std::min(count - i, IFACE_COL_TILE - (row - c->drained));
        m = std::min(m, std::min(c->capacity, piece) - row);
        size_t valid = 1;
        while (valid < m && IdOk(ids[i + valid])) valid++;
        m = valid;
        int32_t last = row > 0 ? c->ids.back() : 0;
        for (size_t r = 0; r < m; r++) {
            if ((row > 0 || r > 0) && ids[i + r] <= last) c->rising = false;
            last = ids[i + r];
            NarrowRow(c, c->tile.data() + (row + r - c->drained) * columns, values + (i + r) * stride);
        }
        c->ids.insert(c->ids.end(), ids + i, ids + i + m);
        i += m;
        if (c->ids.size() - c->drained == IFACE_COL_TILE) Drain(c);
        if (c->ids.size() >= piece && !IfaceCol_Flush(c)) return false;
    }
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
