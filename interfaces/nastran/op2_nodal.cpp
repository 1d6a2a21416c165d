// OUTPUT2 nodal blocks: displacements, eigenvectors, velocities, accelerations, applied loads and
// constraint forces in real, complex and random form, and their heat-transfer meanings. Each
// table's header selects its output set, its table code the columns; the data arrive in pieces,
// are turned into global axes where a grid point has an output system and are stored. Also the
// value storage and range keeping that every OUTPUT2 table reader shares.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/msg/progress.h"
#include "core/util/csys_transform.h"
#include "interfaces/nastran/op2_internal.h"
#include "results/output_bulk.h"
#include "results/output_store.h"

namespace {

constexpr int32_t OP2_NODAL_REAL_WIDTH = 8;
constexpr int32_t OP2_NODAL_COMPLEX_WIDTH = 14;
constexpr double OP2_DEG = 57.29577951308232;

struct NodalRow {
    int32_t tableCode;
    bool complex;
    int32_t ids[6];         // T1, T2, T3, R1, R2, R3
    int32_t multipoint[6];  // the IDs of a multipoint block where they differ, else 0
};

const NodalRow kNodalRows[] = {
    {1, false, {2, 3, 4, 6, 7, 8}, {}},
    {7, false, {2, 3, 4, 6, 7, 8}, {}},
    {2, false, {42, 43, 44, 46, 47, 48}, {}},
    {3, false, {52, 53, 54, 56, 57, 58}, {152, 153, 154, 156, 157, 158}},
    {10, false, {12, 13, 14, 16, 17, 18}, {}},
    {11, false, {22, 23, 24, 26, 27, 28}, {}},
    {20, false, {152, 153, 154, 156, 157, 158}, {}},
    {39, false, {152, 153, 154, 156, 157, 158}, {}},  // multipoint forces of newer solvers
    {1039, true, {152, 153, 154, 156, 157, 158}, {}},
    {1001, true, {2, 3, 4, 6, 7, 8}, {}},
    {1007, true, {2, 3, 4, 6, 7, 8}, {}},
    {1801, true, {2, 3, 4, 6, 7, 8}, {}},
    {1901, true, {2, 3, 4, 6, 7, 8}, {}},
    {1002, true, {42, 43, 44, 46, 47, 48}, {}},
    {1802, true, {42, 43, 44, 46, 47, 48}, {}},
    {1902, true, {42, 43, 44, 46, 47, 48}, {}},
    {1003, true, {52, 53, 54, 56, 57, 58}, {152, 153, 154, 156, 157, 158}},
    {1803, true, {52, 53, 54, 56, 57, 58}, {152, 153, 154, 156, 157, 158}},
    {1903, true, {52, 53, 54, 56, 57, 58}, {152, 153, 154, 156, 157, 158}},
    {1010, true, {12, 13, 14, 16, 17, 18}, {}},
    {1810, true, {12, 13, 14, 16, 17, 18}, {}},
    {1910, true, {12, 13, 14, 16, 17, 18}, {}},
    {1011, true, {22, 23, 24, 26, 27, 28}, {}},
    {1811, true, {22, 23, 24, 26, 27, 28}, {}},
    {1911, true, {22, 23, 24, 26, 27, 28}, {}},
};

struct NodalHeatRow {
    int32_t tableCode;
    int32_t id;
    int32_t multipointId;
};
const NodalHeatRow kNodalHeatRows[] = {{1, 31, 31},    {2, 60, 60},    {3, 59, 159},
                                       {10, 121, 121}, {11, 122, 122}, {20, 159, 159}};

// Fills list with the catalogue IDs of the table's words; returns the entry width, 0 for a table
// code without a list. complex tells that the code is one of the complex codes.
int32_t ChooseColumns(int32_t tableCode, bool heat, bool multipoint, int32_t randomKind, int32_t* list, bool* complex)
{
    *complex = false;
    memset(list, 0, sizeof(int32_t) * OP2_NODAL_COMPLEX_WIDTH);
    // Newer solvers give a random table the code of its quantity behind its random form (6 PSD,
    // 8 RMS, 9 crossings) and sort code 4: 4611 is the PSD of accelerations. Its columns are
    // those of the real table of the quantity.
    if (randomKind != 0 && tableCode / 1000 == 4) {
        const int32_t form = tableCode % 1000 / 100;
        if (form == 6 || form == 8 || form == 9) tableCode %= 100;
    }
    if (heat) {
        for (const NodalHeatRow& r : kNodalHeatRows) {
            if (r.tableCode != tableCode) continue;
            list[2] = multipoint ? r.multipointId : r.id;
            return OP2_NODAL_REAL_WIDTH;
        }
        return 0;
    }
    for (const NodalRow& r : kNodalRows) {
        if (r.tableCode != tableCode) continue;
        const int32_t* ids = multipoint && r.multipoint[0] != 0 ? r.multipoint : r.ids;
        for (int32_t i = 0; i < 6; i++) list[2 + i] = ids[i];
        if (!r.complex) return OP2_NODAL_REAL_WIDTH;
        *complex = true;
        for (int32_t i = 0; i < 6; i++) list[8 + i] = randomKind == 0 ? -ids[i] : 0;
        return OP2_NODAL_COMPLEX_WIDTH;
    }
    return 0;
}

// Turns the two parts of three complex components; magnitude/phase pairs are turned through their
// real and imaginary parts, so that the result is again a magnitude and a phase.
void RotateComplex(int32_t nodeId, float* first, float* second, int32_t form)
{
    if (form == 1) {
        Op2_RotateAtNode(nodeId, first);
        Op2_RotateAtNode(nodeId, second);
        return;
    }
    float re[3], im[3];
    for (int32_t i = 0; i < 3; i++) {
        const double p = (double)second[i] / OP2_DEG;
        re[i] = (float)(first[i] * std::cos(p));
        im[i] = (float)(first[i] * std::sin(p));
    }
    if (!Op2_RotateAtNode(nodeId, re) || !Op2_RotateAtNode(nodeId, im)) return;
    for (int32_t i = 0; i < 3; i++) {
        first[i] = (float)std::hypot((double)re[i], (double)im[i]);
        double p = std::atan2((double)im[i], (double)re[i]) * OP2_DEG;
        if (p < 0) p += 360.0;
        second[i] = (float)p;
    }
}

void DecodeEntries(int32_t* buf, int32_t entries, int32_t width, bool heat, bool rotate)
{
    for (int32_t e = 0; e < entries; e++) {
        int32_t* w = buf + (size_t)e * width;
        w[0] /= 10;
        if (heat || !rotate) continue;
        float* v = reinterpret_cast<float*>(w);
        if (width == OP2_NODAL_REAL_WIDTH) {
            Op2_RotateAtNode(w[0], v + 2);
            Op2_RotateAtNode(w[0], v + 5);
        } else if (g_Op2->complexForm != 0) {
            RotateComplex(w[0], v + 2, v + 8, g_Op2->complexForm);
            RotateComplex(w[0], v + 5, v + 11, g_Op2->complexForm);
        } else {
            Op2_RotateAtNode(w[0], v + 2);
            Op2_RotateAtNode(w[0], v + 5);
        }
    }
}

}  // namespace

bool Op2_RotateAtNode(int32_t nodeId, float* components)
{
    const auto it = g_Op2->nodeOutputCsys.find(nodeId);
    if (it == g_Op2->nodeOutputCsys.end()) return false;
    double v[3] = {components[0], components[1], components[2]};
    if (!Csys_NodeVectorToGlobal(it->second, nodeId, v)) return false;
    for (int32_t i = 0; i < 3; i++) components[i] = (float)v[i];
    return true;
}

void Op2_SetIntList(int32_t* array, int32_t count, ...)
{
    va_list ap;
    va_start(ap, count);
    for (int32_t i = 0; i < count; i++) array[i] = va_arg(ap, int32_t);
    va_end(ap);
}

namespace {

constexpr int32_t STORE_BLOCK = 512;    // entries cleaned at a time (a block stays in the cache)
constexpr int32_t STORE_STRETCH = 256;  // values whose extremes are kept together (a block holds whole ones)

// The words as floats, NaN and -0.0 made +0, everything else as it is.
void Op2_CleanFloats(const int32_t* words, size_t count, float* out)
{
    size_t i = 0;
#if defined(__SSE2__)
    const __m128 zero = _mm_setzero_ps();
    for (; i + 4 <= count; i += 4) {
        const __m128 v = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(words + i)));
        _mm_storeu_ps(out + i, _mm_and_ps(_mm_add_ps(v, zero), _mm_cmpeq_ps(v, v)));
    }
#endif
    for (; i < count; i++) {
        float v;
        memcpy(&v, words + i, 4);
        out[i] = v == v ? v + 0.0f : 0.0f;
    }
}

}  // namespace

bool Op2_StoreValues(int32_t idColumn, int32_t width, int32_t entries, const int32_t* buffer, const int32_t* dataSets,
                     Op2VectorRange* ranges)
{
    if (entries <= 0) return true;
    // An entry whose ID the model cannot hold is passed over (and counted), so that the entries
    // after it are stored all the same.
    bool anyBad = false;
    for (int32_t e = 0; e < entries && !anyBad; e++) anyBad = Id_IsNone(buffer[(size_t)e * width + idColumn]);
    if (anyBad) {
        std::vector<int32_t> copy;
        copy.reserve((size_t)entries * (size_t)width);
        int32_t bad = 0;
        for (int32_t e = 0; e < entries; e++) {
            if (Id_IsNone(buffer[(size_t)e * width + idColumn])) {
                bad++;
                continue;
            }
            copy.insert(copy.end(), buffer + (size_t)e * width, buffer + (size_t)(e + 1) * width);
        }
        int32_t stored = 0;
        for (int32_t c = 0; c < width; c++)
            if (c != idColumn && dataSets[c] != 0) stored++;
        g_Op2->bigIdValues += (int64_t)bad * stored;
        return Op2_StoreValues(idColumn, width, entries - bad, copy.data(), dataSets, ranges);
    }
    std::vector<int32_t>& ids = g_Op2->storeIds;
    std::vector<float>& values = g_Op2->storeValues;
    ids.resize((size_t)entries);
    for (int32_t e = 0; e < entries; e++) ids[(size_t)e] = buffer[(size_t)e * width + idColumn];
    // The columns stored, a group at a time, each taken out of the entries into a run of its
    // own: the buffer is read from memory once a group, not once a column.
    constexpr int32_t GROUP = 8;
    int32_t c = 0;
    while (c < width) {
        int32_t columns[GROUP];
        int32_t n = 0;
        for (; c < width && n < GROUP; c++)
            if (c != idColumn && dataSets[c] != 0) columns[n++] = c;
        if (n == 0) break;
        values.resize((size_t)entries * (size_t)n);
        // NaN and -0.0 are stored as +0 (adding +0 turns -0 into +0), infinities as they are:
        // a block of entries is so cleaned whole, four words at a time, and each column of the
        // group then copied out of it to a run of its own. The extremes of each stretch of a run
        // are taken as it is copied, while it is in the cache, four at a time; the extremes of
        // the run are then found in the first stretch that holds them: the first of equal
        // extremes stays, as the store's walk in ID order keeps it when the IDs rise; the store
        // is handed the range.
        const int32_t stretches = (entries + STORE_STRETCH - 1) / STORE_STRETCH;
        std::vector<float>& lows = g_Op2->storeLows;
        std::vector<float>& highs = g_Op2->storeHighs;
        lows.resize((size_t)stretches * (size_t)n);
        highs.resize((size_t)stretches * (size_t)n);
        float* outs[GROUP];
        for (int32_t k = 0; k < n; k++) outs[k] = values.data() + (size_t)k * (size_t)entries;
        std::vector<float>& clean = g_Op2->storeClean;
        clean.resize((size_t)STORE_BLOCK * (size_t)width);
        for (int32_t from = 0; from < entries; from += STORE_BLOCK) {
            const int32_t to = std::min(entries, from + STORE_BLOCK);
            Op2_CleanFloats(buffer + (size_t)from * width, (size_t)(to - from) * (size_t)width, clean.data());
            for (int32_t k = 0; k < n; k++) {
                float* out = outs[k];
                float* block = out + from;
                const float* word = clean.data() + columns[k];
                for (int32_t e = 0; e < to - from; e++) block[e] = word[(size_t)e * width];
                for (int32_t first = from; first < to; first += STORE_STRETCH) {
                    const int32_t last = std::min(to, first + STORE_STRETCH);
                    float low[4] = {out[first], out[first], out[first], out[first]};
                    float high[4] = {out[first], out[first], out[first], out[first]};
                    int32_t e = first;
                    for (; e + 4 <= last; e += 4)
                        for (int32_t q = 0; q < 4; q++) {
                            low[q] = out[e + q] < low[q] ? out[e + q] : low[q];
                            high[q] = out[e + q] > high[q] ? out[e + q] : high[q];
                        }
                    for (; e < last; e++) {
                        low[0] = out[e] < low[0] ? out[e] : low[0];
                        high[0] = out[e] > high[0] ? out[e] : high[0];
                    }
                    const size_t t = (size_t)k * (size_t)stretches + (size_t)(first / STORE_STRETCH);
                    lows[t] = std::min(std::min(low[0], low[1]), std::min(low[2], low[3]));
                    highs[t] = std::max(std::max(high[0], high[1]), std::max(high[2], high[3]));
                }
            }
        }
        for (int32_t k = 0; k < n; k++) {
            const float* out = outs[k];
            const int32_t* id = ids.data();
            const float* low = lows.data() + (size_t)k * (size_t)stretches;
            const float* high = highs.data() + (size_t)k * (size_t)stretches;
            OutValueRange piece{true, low[0], high[0], id[0], id[0]};
            for (int32_t t = 1; t < stretches; t++) {
                piece.minValue = std::min(piece.minValue, low[t]);
                piece.maxValue = std::max(piece.maxValue, high[t]);
            }
            int32_t t = 0;
            while (low[t] != piece.minValue) t++;
            int32_t at = t * STORE_STRETCH;
            while (out[at] != piece.minValue) at++;
            piece.minId = id[at];
            t = 0;
            while (high[t] != piece.maxValue) t++;
            at = t * STORE_STRETCH;
            while (out[at] != piece.maxValue) at++;
            piece.maxId = id[at];
            if (ranges) {
                Op2VectorRange& range = ranges[columns[k]];
                if (piece.minValue < range.minValue) {
                    range.minValue = piece.minValue;
                    range.minEntity = piece.minId;
                }
                if (piece.maxValue > range.maxValue) {
                    range.maxValue = piece.maxValue;
                    range.maxEntity = piece.maxId;
                }
            }
            if (!Out_PutRangedIdValuePairs(entries, dataSets[columns[k]], ids.data(), out, piece)) return false;
        }
    }
    return true;
}

bool Op2_UpdateVectorRanges(int32_t width, Op2VectorRange* ranges)
{
    Op2ReaderState* s = g_Op2;
    Status_UpdateProgress((int32_t)(s->bytesRead / 1024));
    if (s->inPieces) return true;
    for (int32_t c = 0; ranges && c < width; c++) {
        const Op2VectorRange& r = ranges[c];
        if (r.vectorId == 0) continue;
        OutputVectorRecord rec;
        if (!Out_ReadVector(s->currentSetId, r.vectorId, &rec)) continue;
        if (r.maxValue > rec.maxValue) {
            rec.maxValue = (float)r.maxValue;
            rec.maxId = r.maxEntity;
        }
        if (r.minValue < rec.minValue) {
            rec.minValue = (float)r.minValue;
            rec.minId = r.minEntity;
        }
        const float m = std::fmax(std::fabs(rec.maxValue), std::fabs(rec.minValue));
        if (m >= rec.absMax) rec.absMax = m;
        Out_WriteVector(s->currentSetId, r.vectorId, &rec);
    }
    s->pieceCapacity = OP2_PIECE_WORDS;
    return false;
}

bool Op2_ReadNodalBlock(bool multipoint, int32_t randomKind)
{
    Op2ReaderState* s = g_Op2;
    bool rotate = s->rotateToGlobal != 0;
    if (randomKind == 100) {
        randomKind = 0;
        rotate = false;
    }
    s->randomKind = randomKind;
    int32_t ident[OP2_IDENT_WORDS];
    int32_t count = 0;
    while (Op2_ReadIdent(ident, &count) && count > 0) {
        const bool haveSet = Op2_SelectOutputSet(ident, randomKind) && s->currentSetId > 0;
        int32_t list[OP2_NODAL_COMPLEX_WIDTH];
        bool complex = false;
        const int32_t width = ChooseColumns(ident[1], s->heatTransfer != 0, multipoint, randomKind, list, &complex);
        if (complex) {
            Op2_SetComplexForm(ident[8]);
            // A complex table without a complex form has no place for its second parts: only
            // the first halves are stored.
            if (s->complexForm == 0)
                for (int32_t i = 8; i < OP2_NODAL_COMPLEX_WIDTH; i++) list[i] = 0;
        }
        if (width == 0 || width != ident[9]) {
            Msg_Print(MSGF_ERROR, OP2_MSG_SKIP_NODAL, (long)ident[0], (long)ident[1], (long)ident[3], (long)ident[9]);
            if (!Op2_SkipBlockData(false)) return true;
            continue;
        }
        if (!haveSet) {
            // No output set for the case: the table is passed over.
            if (!Op2_SkipBlockData(false)) return true;
            continue;
        }
        Op2VectorRange ranges[OP2_NODAL_COMPLEX_WIDTH];
        Op2_CreateVectors(width, list, ranges, nullptr, nullptr);
        Op2_SetEntryStride(width);
        for (;;) {
            // A failed read keeps the words it gathered; the block then ends.
            int32_t words = 0;
            const bool ok = Op2_ReadTableRecord(&words, s->tableBuffer.data(), OP2_PIECE_WORDS);
            if (words < 1) {
                if (ok) break;
                Op2_UpdateVectorRanges(width, ranges);
                return true;
            }
            int32_t* buf = s->tableBuffer.data();
            Op2_SwapWords(buf, words);
            const int32_t entries = words / width;
            DecodeEntries(buf, entries, width, s->heatTransfer != 0, rotate);
            Op2_StoreValues(0, width, entries, buf, list, ranges);
            if (!ok) {
                Op2_UpdateVectorRanges(width, ranges);
                return true;
            }
            if (!Op2_UpdateVectorRanges(width, ranges)) break;
        }
        s->pieceCapacity = OP2_PIECE_WORDS;
    }
    return true;
}
