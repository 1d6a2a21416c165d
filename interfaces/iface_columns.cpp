// The readers' column batches: rows gathered per data set and handed to the output store as
// whole columns, each ranged as the store's walk in ID order would range it.
#include "interfaces/iface_columns.h"

#include <algorithm>
#include <cmath>

#include "core/record_address.h"
#include "results/output_store.h"

namespace {

// Rows handed over at a time, and values at most: the columns stay small however many there are,
// and the store joins the pieces' ranges.
constexpr size_t IFACE_COL_ROWS = 65536;
constexpr size_t IFACE_COL_VALUES = (size_t)1 << 21;

inline bool IdOk(int64_t id) { return id >= ID_MIN && id <= ID_MAX; }

// Room for row `row` and more in every column that takes values: twice as many rows, at most as
// many as a piece holds before it is handed over, so that a row is written in place.
void Grow(IfaceColumns* c, size_t row)
{
    const size_t n = std::max<size_t>(1, c->dataSets.size());
    const size_t most = std::min(IFACE_COL_ROWS, (IFACE_COL_VALUES + n - 1) / n);
    c->capacity = std::max(row + 1, std::min(most, std::max<size_t>(256, 2 * c->capacity)));
    for (size_t k = 0; k < c->dataSets.size(); k++)
        if (c->dataSets[k] != 0) c->values[k].resize(c->capacity);
}

}  // namespace

bool IfaceCol_Start(IfaceColumns* c, int32_t columns, const int32_t* dataSets)
{
    const bool ok = IfaceCol_Flush(c);
    c->dataSets.assign(dataSets, dataSets + (columns > 0 ? columns : 0));
    c->values.assign(c->dataSets.size(), std::vector<float>());
    c->capacity = 0;
    c->ranges.assign(c->dataSets.size(), OutValueRange{false, 0.0f, 0.0f, 0, 0});
    c->byRow = false;
    for (int32_t ds : c->dataSets)
        if (ds != 0 && !IdOk(ds)) c->byRow = true;
    return ok;
}

bool IfaceCol_AddRow(IfaceColumns* c, int32_t id, const double* values)
{
    const size_t n = c->dataSets.size();
    if (c->byRow) return Out_PutEntityValues((int32_t)n, id, c->dataSets.data(), values);
    if (!IdOk(id)) {
        // The row call fails at its first data set, after what came before it was stored.
        for (int32_t ds : c->dataSets)
            if (ds != 0) {
                IfaceCol_Flush(c);
                return false;
            }
        return true;
    }
    const size_t row = c->ids.size();
    if (row > 0 && id <= c->ids.back()) c->rising = false;
    if (row >= c->capacity) Grow(c, row);
    c->ids.push_back(id);
    const int32_t* dataSets = c->dataSets.data();
    std::vector<float>* columns = c->values.data();
    OutValueRange* ranges = c->ranges.data();
    for (size_t k = 0; k < n; k++) {
        if (dataSets[k] == 0) continue;
        const float v = Out_NarrowValue(values[k]);
        columns[k].data()[row] = v;
        // The extremes of the numbers, the first (lowest ID) of equal ones; NaN moves neither.
        OutValueRange& r = ranges[k];
        if (!r.any) {
            if (!std::isnan(v)) r = OutValueRange{true, v, v, id, id};
            continue;
        }
        if (v > r.maxValue) {
            r.maxValue = v;
            r.maxId = id;
        }
        if (v < r.minValue) {
            r.minValue = v;
            r.minId = id;
        }
    }
    if (c->ids.size() >= IFACE_COL_ROWS || c->ids.size() * n >= IFACE_COL_VALUES) return IfaceCol_Flush(c);
    return true;
}

bool IfaceCol_Flush(IfaceColumns* c)
{
    bool ok = true;
    const int32_t rows = (int32_t)c->ids.size();
    for (size_t k = 0; k < c->dataSets.size() && rows > 0; k++) {
        const int32_t ds = c->dataSets[k];
        if (ds == 0) continue;
        if (ok) {
            const float* v = c->values[k].data();
            ok = c->rising ? Out_PutRangedIdValuePairs(rows, ds, c->ids.data(), v, c->ranges[k])
                           : Out_PutIdValuePairs(rows, ds, c->ids.data(), v);
        }
        c->ranges[k] = OutValueRange{false, 0.0f, 0.0f, 0, 0};
    }
    c->ids.clear();
    c->rising = true;
    return ok;
}
