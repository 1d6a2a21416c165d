// Linear element results before nonlinear ones. A file of a nonlinear run may hold, for the same
// case and element type, a nonlinear stress table and the linear tables, whose columns share
// vectors (normal and shear stresses, strains, equivalent stress). Whatever their order in the
// file, the linear table's value is the one kept at an element; the nonlinear values that give
// way are counted, and the count is named once at the end of the read.
#include <cmath>
#include <vector>

#include "interfaces/nastran/op2_internal.h"
#include "results/output_store.h"

namespace {

int64_t LinearFirstKey(int32_t dataSet, int32_t entity)
{
    return (static_cast<int64_t>(dataSet) << 32) | static_cast<uint32_t>(entity);
}

}  // namespace

bool Op2_StoreLinearFirst(bool nonlinear, int32_t stride, int32_t slots, int32_t entries, const int32_t* words,
                          const int32_t* dataSets, const Op2EntryStore& store)
{
    Op2ReaderState* s = g_Op2;
    if (entries <= 0) return true;
    if (!nonlinear) {
        const bool ok = store(entries, words, dataSets);
        if (!s->nonlinearValues.empty())
            for (int32_t e = 0; e < entries; e++)
                for (int32_t slot = 0; slot < slots; slot++)
                    if (dataSets[slot] != 0 &&
                        s->nonlinearValues.erase(LinearFirstKey(dataSets[slot], words[(size_t)e * stride])) > 0)
                        s->nonlinearGivenWay++;
        return ok;
    }
    // Runs of entries that meet no linear value are stored whole; an entry that meets one is
    // stored alone, without the columns a linear table holds.
    std::vector<int32_t> mask((size_t)slots, 0);
    bool ok = true;
    int32_t runStart = 0;
    for (int32_t e = 0; e < entries; e++) {
        const int32_t* w = words + (size_t)e * stride;
        bool meets = false;
        for (int32_t slot = 0; slot < slots; slot++) {
            const int32_t ds = dataSets[slot];
            mask[(size_t)slot] = ds;
            if (ds == 0) continue;
            const int64_t key = LinearFirstKey(ds, w[0]);
            float held = 0.0f;
            if (!s->nonlinearValues.count(key) && Out_GetValue(ds, w[0], &held)) {
                mask[(size_t)slot] = 0;
                meets = true;
                s->nonlinearGivenWay++;
            } else {
                s->nonlinearValues.insert(key);
            }
        }
        if (!meets) continue;
        if (e > runStart) ok = store(e - runStart, words + (size_t)runStart * stride, dataSets) && ok;
        ok = store(1, w, mask.data()) && ok;
        runStart = e + 1;
    }
    if (entries > runStart) ok = store(entries - runStart, words + (size_t)runStart * stride, dataSets) && ok;
    return ok;
}

void Op2_RecomputeVectorRanges(int32_t count, const int32_t* dataSets, const Op2VectorRange* ranges)
{
    Op2ReaderState* s = g_Op2;
    for (int32_t c = 0; c < count; c++) {
        if (dataSets[c] == 0 || ranges[c].vectorId == 0) continue;
        OutputVectorRecord rec;
        if (!Out_ReadVector(s->currentSetId, ranges[c].vectorId, &rec)) continue;
        int32_t id = 0, lowId = 0, highId = 0;
        float v = 0.0f, low = 0.0f, high = 0.0f;
        bool any = false;
        while (Out_NextValue(dataSets[c], &id, &v)) {
            if (!any || v < low) {
                low = v;
                lowId = id;
            }
            if (!any || v > high) {
                high = v;
                highId = id;
            }
            any = true;
        }
        if (!any) continue;
        rec.minValue = low;
        rec.minId = lowId;
        rec.maxValue = high;
        rec.maxId = highId;
        rec.absMax = std::fmax(std::fabs(low), std::fabs(high));
        Out_WriteVector(s->currentSetId, ranges[c].vectorId, &rec);
    }
}
