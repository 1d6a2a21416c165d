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
#include <xmmintrin.h>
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

constexpr int32_t STORE_STRETCH = 256;  // values whose extremes are kept together

// A word as a float, NaN and -0.0 made +0 (adding +0 turns -0 into +0), everything else as it is.
inline float CleanFloat(int32_t word)
{
    float v;
    memcpy(&v, &word, 4);
    return v == v ? v + 0.0f : 0.0f;
}

#if defined(__SSE2__)
inline __m128 CleanFour(const int32_t* words)
{
    const __m128 v = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(words)));
    return _mm_and_ps(_mm_add_ps(v, _mm_setzero_ps()), _mm_cmpeq_ps(v, v));
}
#endif

// Entries [first, last) of one stretch: each stored column (outOf[c], its run at outOf[c] * entries
// of values; -1 not stored) cleaned and copied out of the entries to its run, and the extremes of
// the stretch of each run into lows and highs (run k's at k * stretches). Four entries and four
// columns at a time are turned from rows into columns while they are in registers, their extremes
// taken on the way; the entries past the last four, one at a time. Cleaned values hold no NaN, so
// the extremes are the same in whatever order the values are met.
void TakeStretch(const int32_t* buffer, int32_t width, int32_t first, int32_t last, const int32_t* outOf,
                 float* values, int32_t entries, float* lows, float* highs, int32_t stretches)
{
    int32_t quads = first;
#if defined(__SSE2__)
    if (width >= 4) {
        quads = first + (last - first) / 4 * 4;
        for (int32_t c0 = 0; c0 < width; c0 += 4) {
            // The last four columns end at the last column; those of the four before are skipped.
            const int32_t at = std::min(c0, width - 4);
            int32_t k[4];
            bool any = false;
            for (int32_t q = 0; q < 4; q++) {
                k[q] = at + q >= c0 ? outOf[at + q] : -1;
                any = any || k[q] >= 0;
            }
            if (!any) continue;
            __m128 lo[4], hi[4];
            for (int32_t q = 0; q < 4; q++) {
                lo[q] = _mm_set1_ps(INFINITY);
                hi[q] = _mm_set1_ps(-INFINITY);
            }
            for (int32_t e = first; e < quads; e += 4) {
                const int32_t* p = buffer + (size_t)e * width + at;
                __m128 r[4] = {CleanFour(p), CleanFour(p + width), CleanFour(p + 2 * width), CleanFour(p + 3 * width)};
                _MM_TRANSPOSE4_PS(r[0], r[1], r[2], r[3]);
                for (int32_t q = 0; q < 4; q++) {
                    if (k[q] < 0) continue;
                    _mm_storeu_ps(values + (size_t)k[q] * (size_t)entries + e, r[q]);
                    lo[q] = _mm_min_ps(lo[q], r[q]);
                    hi[q] = _mm_max_ps(hi[q], r[q]);
                }
            }
            for (int32_t q = 0; q < 4; q++) {
                if (k[q] < 0) continue;
                float l[4], h[4];
                _mm_storeu_ps(l, lo[q]);
                _mm_storeu_ps(h, hi[q]);
                const size_t t = (size_t)k[q] * (size_t)stretches;
                lows[t] = std::min(std::min(l[0], l[1]), std::min(l[2], l[3]));
                highs[t] = std::max(std::max(h[0], h[1]), std::max(h[2], h[3]));
            }
        }
    }
#endif
    for (int32_t c = 0; c < width; c++) {
        const int32_t k = outOf[c];
        if (k < 0) continue;
        const size_t t = (size_t)k * (size_t)stretches;
        float low = quads > first ? lows[t] : INFINITY, high = quads > first ? highs[t] : -INFINITY;
        float* out = values + (size_t)k * (size_t)entries;
        for (int32_t e = quads; e < last; e++) {
            const float v = CleanFloat(buffer[(size_t)e * width + c]);
            out[e] = v;
            low = v < low ? v : low;
            high = v > high ? v : high;
        }
        lows[t] = low;
        highs[t] = high;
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
    // Every stored column is taken out of the entries into a run of its own, a stretch of entries
    // at a time (read from memory once, not once a column), with the extremes of each stretch; the
    // extremes of the run are then found in the first stretch that holds them: the first of equal
    // extremes stays, as the store's walk in ID order keeps it when the IDs rise; the store is
    // handed the range. NaN and -0.0 are stored as +0, infinities as they are.
    std::vector<int32_t>& outOf = g_Op2->storeColumns;
    outOf.assign((size_t)width, -1);
    int32_t n = 0;
    for (int32_t c = 0; c < width; c++)
        if (c != idColumn && dataSets[c] != 0) outOf[(size_t)c] = n++;
    if (n == 0) return true;
    values.resize((size_t)entries * (size_t)n);
    const int32_t stretches = (entries + STORE_STRETCH - 1) / STORE_STRETCH;
    std::vector<float>& lows = g_Op2->storeLows;
    std::vector<float>& highs = g_Op2->storeHighs;
    lows.resize((size_t)stretches * (size_t)n);
    highs.resize((size_t)stretches * (size_t)n);
    for (int32_t first = 0; first < entries; first += STORE_STRETCH) {
        const size_t t = (size_t)(first / STORE_STRETCH);
        TakeStretch(buffer, width, first, std::min(entries, first + STORE_STRETCH), outOf.data(), values.data(),
                    entries, lows.data() + t, highs.data() + t, stretches);
    }
    for (int32_t c = 0; c < width; c++) {
        const int32_t k = outOf[(size_t)c];
        if (k < 0) continue;
        const float* out = values.data() + (size_t)k * (size_t)entries;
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
            Op2VectorRange& range = ranges[c];
            if (piece.minValue < range.minValue) {
                range.minValue = piece.minValue;
                range.minEntity = piece.minId;
            }
            if (piece.maxValue > range.maxValue) {
                range.maxValue = piece.maxValue;
                range.maxEntity = piece.maxId;
            }
        }
        if (!Out_PutRangedIdValuePairs(entries, dataSets[c], ids.data(), out, piece)) return false;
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
