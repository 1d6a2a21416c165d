// OUTPUT2 element result blocks: the walk over a block's tables, the choice of one word layout
// per table from its table code, result kind and element type, the check of the layout against
// the file's entry width, and the storing of every entry word by word (bar stations, averaged
// word groups, zero filling). The layouts themselves are the family tables of op2_elements_*.
#include <cmath>
#include <cstdarg>
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/analysis_codes.h"
#include "core/msg/message_output.h"
#include "interfaces/nastran/op2_elements_table.h"
#include "interfaces/nastran/op2_internal.h"
#include "results/output_store.h"

namespace {

// The mapped types of the standard element type map: each range maps to itself.
const int32_t kMappedRanges[][2] = {{1, 4},     {6, 31},    {33, 70},   {72, 75},   {82, 82},   {85, 98},
                                    {100, 100}, {139, 140}, {144, 144}, {160, 171}, {201, 202}, {204, 215}};

float WordFloat(const int32_t* w)
{
    float v;
    memcpy(&v, w, 4);
    return v;
}

// NaN and -0.0 are stored as +0.
float Clean(float v) { return (std::isnan(v) || v == 0.0f) ? 0.0f : v; }

void Track(Op2VectorRange* r, float v, int32_t id)
{
    if (!r) return;
    if (v < r->minValue) {
        r->minValue = v;
        r->minEntity = id;
    }
    if (v > r->maxValue) {
        r->maxValue = v;
        r->maxEntity = id;
    }
}

void SkipTable(const int32_t* ident)
{
    Msg_Print(MSGF_ERROR, OP2_MSG_SKIP_ELEMENT, (long)ident[2], (long)ident[1], (long)ident[3], (long)ident[9]);
}

// Drops entries whose element ID is 0 (no element can carry it); returns the entries kept.
int32_t DropEmptyEntries(int32_t* buf, int32_t entries, int32_t stride)
{
    int32_t kept = 0;
    for (int32_t e = 0; e < entries; e++) {
        const int32_t* w = buf + (size_t)e * stride;
        if (w[0] == 0) continue;
        if (kept != e) memmove(buf + (size_t)kept * stride, w, sizeof(int32_t) * (size_t)stride);
        kept++;
    }
    return kept;
}

// The positions of the layout's negated key among an entry's words (before the keys become the
// vectors' data sets).
std::vector<int32_t> NegatedPositions(const Op2WordLayout& layout, int32_t stride)
{
    std::vector<int32_t> at;
    if (layout.negatedKey == 0) return at;
    for (int32_t p = 1; p < stride && p < OP2_LAYOUT_WORDS; p++)
        if (layout.keys[p] == layout.negatedKey) at.push_back(p);
    return at;
}

// Turns the sign of the words at the positions in each entry (0 stays 0).
void NegateWords(const std::vector<int32_t>& positions, int32_t stride, int32_t entries, int32_t* buf)
{
    for (int32_t p : positions) {
        for (int32_t e = 0; e < entries; e++) {
            int32_t* w = buf + (size_t)e * stride + p;
            float v;
            memcpy(&v, w, sizeof v);
            if (v != 0.0f) v = -v;
            memcpy(w, &v, sizeof v);
        }
    }
}

// The layout of one table, or false when none fits what the table asks.
bool ChooseLayout(const int32_t* ident, int32_t resultKind, Op2WordLayout* layout, bool* silent)
{
    Op2ReaderState* s = g_Op2;
    *silent = false;
    int32_t tableCode = ident[1];
    // Newer solvers give a random table the code of its quantity behind its random form (6 PSD,
    // 8 RMS, 9 crossings) and sort code 4: 4604 is the PSD of element forces. Its words are those
    // of the real table of the quantity, as in the nodal blocks.
    if (s->randomKind != 0 && tableCode / 1000 == 4) {
        const int32_t form = tableCode % 1000 / 100;
        if (form == 6 || form == 8 || form == 9) tableCode %= 100;
    }
    const int32_t type = Op2_MapElementType(ident[2]);
    Op2LayoutQuery q{OP2_REAL_FORCE, type, ident[9], Op2_IsFiberStrain(ident), Op2_IsVonMises(ident)};
    switch (tableCode) {
    case 4:
        if (s->heatTransfer) return Op2_HeatLayout(ident[9], layout);
        q.kind = OP2_REAL_FORCE;
        break;
    case 5:
    case 21:
        if (resultKind == OP2_RESULT_NONLINEAR) {
            q.kind = OP2_REAL_STRESS;
            return type != 0 && Op2_NonlinearLayout(q, layout);
        }
        if (resultKind != OP2_RESULT_STRESS && resultKind != OP2_RESULT_STRAIN) return false;
        if (resultKind == OP2_RESULT_STRESS) {
            if (type == 139 || type == 140 || (type >= 160 && type <= 171)) {
                *silent = true;
                return false;
            }
            if (type >= 95 && type <= 98) {
                // Layered plates: their ply results come from the composite blocks.
                layout->stride = 11;
                return true;
            }
        }
        q.kind = resultKind == OP2_RESULT_STRESS ? OP2_REAL_STRESS : OP2_REAL_STRAIN;
        break;
    case 18: layout->dropLast = 1; return Op2_EnergyLayout(layout);
    case 1004:
    case 1804:
    case 1904:
        Op2_SetComplexForm(ident[8]);
        q.kind = OP2_COMPLEX_FORCE;
        break;
    case 1005:
    case 1805:
    case 1905:
        if (ident[0] % 10 == 0) {
            *silent = true;
            return false;
        }
        Op2_SetComplexForm(ident[8]);
        if (resultKind != OP2_RESULT_STRESS && resultKind != OP2_RESULT_STRAIN) return false;
        q.kind = resultKind == OP2_RESULT_STRESS ? OP2_COMPLEX_STRESS : OP2_COMPLEX_STRAIN;
        break;
    default: return false;
    }
    if (type == 0) return false;
    return Op2_LineLayout(q, layout) || Op2_PlateLayout(q, layout) || Op2_SolidLayout(q, layout);
}

}  // namespace

int32_t Op2_MapElementType(int32_t code)
{
    if (code < 0 || code >= OP2_ELEMENT_TYPES) return 0;
    for (const auto& r : kMappedRanges)
        if (code >= r[0] && code <= r[1]) return code;
    return 0;
}

void Op2_ClearWordLayout(Op2WordLayout* layout)
{
    const int32_t dropLast = layout->dropLast;
    memset(layout, 0, sizeof *layout);
    for (int32_t i = 0; i < OP2_LAYOUT_WORDS; i++) {
        layout->layers[i] = OP2_NO_LAYER;
        layout->corners[i] = OP2_NO_CORNER;
    }
    layout->stride = -1;
    layout->averagedOffset = 2;
    layout->dropLast = dropLast;
}

void Op2_SetWordLayout(int32_t* keys, int32_t* layers, int32_t* corners, int32_t count, ...)
{
    va_list ap;
    va_start(ap, count);
    for (int32_t i = 0; i < count; i++) {
        const int32_t k = va_arg(ap, int32_t), l = va_arg(ap, int32_t), c = va_arg(ap, int32_t);
        if (i >= OP2_LAYOUT_WORDS) continue;
        keys[i] = k;
        layers[i] = l;
        corners[i] = c;
    }
    va_end(ap);
}

void Op2_AppendWordLayout(int32_t* keys, int32_t* layers, int32_t* corners, int32_t start, int32_t count, ...)
{
    va_list ap;
    va_start(ap, count);
    for (int32_t i = 0; i < count; i++) {
        const int32_t k = va_arg(ap, int32_t), l = va_arg(ap, int32_t), c = va_arg(ap, int32_t);
        const int32_t p = start + i;
        if (p < 0 || p >= OP2_LAYOUT_WORDS) continue;
        keys[p] = k;
        layers[p] = l;
        corners[p] = c;
    }
    va_end(ap);
}

void Op2_PutKeys(Op2WordLayout* layout, const Op2LayoutQuery& q, int32_t start, const int32_t* keys, int32_t count,
                 int32_t layer, int32_t corner)
{
    for (int32_t i = 0; i < count && keys[i] != 0; i++) {
        const int32_t p = start + i;
        if (p < 1 || p >= OP2_LAYOUT_WORDS) return;
        int32_t k = keys[i];
        if (k == OP2_KEY_VS) k = q.vonMises ? 7077 : 7076;
        if (k == OP2_KEY_VC) k = q.vonMises ? 6077 : 6076;
        layout->keys[p] = k;
        layout->layers[p] = layer;
        layout->corners[p] = corner;
    }
}

bool Op2_IsFiberStrain(const int32_t* ident)
{
    if (g_Op2->programCode == PROG_JEL_NASTRAN) return ident[47] != 0;
    return (ident[10] & 4) != 0;
}

bool Op2_IsVonMises(const int32_t* ident)
{
    if (g_Op2->programCode == PROG_JEL_NASTRAN) return ident[46] != 0;
    return (ident[10] & 1) != 0;
}

void Op2_FillZeroWords(int32_t stride, int32_t entries, int32_t pairCount, const int32_t pairs[][2], int32_t* words)
{
    for (int32_t e = 0; e < entries; e++) {
        int32_t* w = words + (size_t)e * stride;
        for (int32_t i = 0; i < pairCount; i++) {
            const int32_t p = pairs[i][0], q = pairs[i][1];
            if (p < 0 || q < 0 || p >= stride || q >= stride) continue;
            const float v = WordFloat(w + p);
            if (std::isnan(v) || std::fabs(v) < 1e-15f) w[p] = w[q];
        }
    }
}

bool Op2_StoreStationValues(int32_t idPos, int32_t stationPos, int32_t stride, int32_t entries, const int32_t* words,
                            const int32_t* dataSets, Op2VectorRange* ranges)
{
    std::vector<int32_t> ids[2];
    std::vector<float> values[2];
    for (int32_t p = 2; p < stride; p++) {
        if (dataSets[p] == 0) continue;
        for (int32_t set = 0; set < 2; set++) {
            ids[set].clear();
            values[set].clear();
        }
        for (int32_t e = 0; e < entries; e++) {
            const int32_t* w = words + (size_t)e * stride;
            const float station = Clean(WordFloat(w + stationPos));
            const int32_t set = station == 0.0f ? 0 : station == 1.0f ? 1 : -1;
            if (set < 0) continue;
            const float v = Clean(WordFloat(w + p));
            ids[set].push_back(w[idPos]);
            values[set].push_back(v);
            Track(ranges ? &ranges[p + set * stride] : nullptr, v, w[idPos]);
        }
        for (int32_t set = 0; set < 2; set++) {
            const int32_t ds = dataSets[p + set * stride];
            if (ids[set].empty() || ds == 0) continue;
            if (!Out_PutIdValuePairs((int32_t)ids[set].size(), ds, ids[set].data(), values[set].data())) return false;
        }
    }
    return true;
}

bool Op2_StoreAveragedValues(int32_t idPos, int32_t stride, int32_t averagedSlots, int32_t averagedOffset,
                             int32_t entries, const int32_t* words, const int32_t* dataSets, Op2VectorRange* ranges)
{
    if (averagedSlots <= 0) return true;
    const int32_t groups = stride / averagedSlots;
    if (groups <= 0) return true;
    std::vector<int32_t> ids((size_t)entries);
    std::vector<float> values((size_t)entries);
    for (int32_t slot = 0; slot < averagedSlots; slot++) {
        const int32_t ds = dataSets[stride + slot];
        if (ds == 0) continue;
        for (int32_t e = 0; e < entries; e++) {
            const int32_t* w = words + (size_t)e * stride;
            double sum = 0;
            for (int32_t j = 0; j < groups; j++) {
                const int32_t p = averagedOffset + slot + averagedSlots * j;
                if (p >= stride) break;
                sum += WordFloat(w + p);
                if (std::isnan(sum)) sum = 0;
            }
            const float v = Clean((float)(sum / groups));
            ids[(size_t)e] = w[idPos];
            values[(size_t)e] = v;
            Track(ranges ? &ranges[stride + slot] : nullptr, v, w[idPos]);
        }
        if (entries > 0 && !Out_PutIdValuePairs(entries, ds, ids.data(), values.data())) return false;
    }
    return true;
}

bool ReadOutput2ElementBlock(int32_t resultKind, int32_t randomKind)
{
    Op2ReaderState* s = g_Op2;
    s->randomKind = randomKind;
    // Kept off the stack: three position tables of 420 words and their ranges.
    std::vector<Op2WordLayout> layoutStore(1);
    std::vector<Op2VectorRange> ranges(OP2_LAYOUT_WORDS);
    Op2WordLayout* layout = layoutStore.data();
    memset(layout, 0, sizeof *layout);
    int32_t failedWrites = 0;
    int32_t ident[OP2_IDENT_WORDS];
    int32_t count = 0;
    while (Op2_ReadIdent(ident, &count) && count > 0) {
        Op2_ClearWordLayout(layout);
        // Strain energy headers of one dialect are corrected in the machine's order; the set
        // selection then puts the header in that order for good.
        Op2_SwapWords(ident, 50);
        const bool energy = ident[1] == 18;
        if (energy) Op2_FixJelIdent(ident, 0);
        Op2_SwapWords(ident, 50);
        int32_t asGiven[OP2_IDENT_WORDS];
        memcpy(asGiven, ident, sizeof asGiven);
        const bool haveSet = Op2_SelectOutputSet(ident, randomKind) && s->currentSetId > 0;
        const bool heldElsewhere = s->ownerDiffers != 0;
        bool silent = false;
        const bool chosen = ChooseLayout(ident, resultKind, layout, &silent);
        if (silent) {
            if (!Op2_SkipBlockData(false)) return true;
            continue;
        }
        const int32_t stride = layout->stride;
        const int32_t vectors = stride + layout->stationSlots + layout->averagedSlots;
        if (!chosen || stride <= 0 || stride != ident[9] || vectors > OP2_LAYOUT_WORDS) {
            SkipTable(ident);
            if (!Op2_SkipBlockData(false)) return true;
            continue;
        }
        // A nonlinear stress table (not strain energy, which shares the result kind): its values
        // give way to a linear table's.
        const bool nonlinear = resultKind == OP2_RESULT_NONLINEAR && (ident[1] == 5 || ident[1] == 21);
        if (!haveSet) {
            if (!Op2_SkipBlockData(false)) return true;
            continue;
        }
        // Second parts of complex pairs have no place in random blocks, nor in a complex table
        // without a complex form (they would overwrite the first parts).
        if (randomKind != 0 || s->complexForm == 0)
            for (int32_t p = 0; p < vectors; p++)
                if (layout->keys[p] < 0) layout->keys[p] = 0;
        layout->keys[0] = 0;
        const std::vector<int32_t> negated = NegatedPositions(*layout, stride);
        int32_t* dataSets = layout->keys;
        const std::vector<int32_t> keys(layout->keys, layout->keys + vectors);
        Op2_CreateVectors(vectors, dataSets, ranges.data(), layout->layers, layout->corners);
        bool firstPiece = true;
        Op2_SetEntryStride(stride);
        const int64_t givenWayBefore = s->nonlinearGivenWay;
        bool broken = false;  // a piece that is not whole entries: the rest of the record is passed over
        for (;;) {
            int32_t words = 0;
            const bool ok = Op2_ReadTableRecord(&words, s->tableBuffer.data(), OP2_PIECE_WORDS);
            if (words < 1) {
                if (ok) break;
                Op2_UpdateVectorRanges(vectors, ranges.data());
                return true;
            }
            const bool last = !s->inPieces;
            if (!broken && words % stride != 0) {
                SkipTable(ident);
                broken = true;
            }
            if (!broken) {
                int32_t* buf = s->tableBuffer.data();
                Op2_SwapWords(buf, words);
                int32_t entries = words / stride;
                // Only the record's own last entry is left out, not the last of every piece.
                if (last) entries -= layout->dropLast;
                if (entries < 0) entries = 0;
                for (int32_t e = 0; e < entries; e++) buf[(size_t)e * stride] /= 10;
                entries = DropEmptyEntries(buf, entries, stride);
                if (layout->fillCount > 0) Op2_FillZeroWords(stride, entries, layout->fillCount, layout->fill, buf);
                if (randomKind == 0) NegateWords(negated, stride, entries, buf);
                // The same table of the case in a block of another name (OES1 beside OES1A) that
                // holds an element the first block's table gave a value: a set of its own, so
                // that neither overwrites the other.
                if (firstPiece && heldElsewhere && entries > 0) {
                    float held = 0;
                    int32_t p = 1;
                    while (p < vectors && dataSets[p] == 0) p++;
                    if (p < vectors && Out_GetValue(dataSets[p], buf[0], &held)) {
                        std::copy(keys.begin(), keys.end(), layout->keys);
                        if (!Op2_SelectApartSet(asGiven, randomKind) || s->currentSetId <= 0) {
                            Op2_SkipBlockData(false);
                            break;
                        }
                        Op2_CreateVectors(vectors, dataSets, ranges.data(), layout->layers, layout->corners);
                    }
                }
                firstPiece = false;
                const Op2EntryStore store = [&](int32_t n, const int32_t* at, const int32_t* sets) {
                    bool done;
                    if (layout->stationSlots) done = Op2_StoreStationValues(0, 1, stride, n, at, sets, ranges.data());
                    else done = Op2_StoreValues(0, stride, n, at, sets, ranges.data());
                    if (layout->averagedSlots)
                        done = Op2_StoreAveragedValues(0, stride, layout->averagedSlots, layout->averagedOffset, n, at,
                                                       sets, ranges.data()) &&
                               done;
                    return done;
                };
                if (!Op2_StoreLinearFirst(nonlinear, stride, vectors, entries, buf, dataSets, store)) failedWrites++;
            }
            if (!ok) {
                Op2_UpdateVectorRanges(vectors, ranges.data());
                return true;
            }
            if (!Op2_UpdateVectorRanges(vectors, ranges.data())) break;
        }
        if (!nonlinear && s->nonlinearGivenWay > givenWayBefore)
            Op2_RecomputeVectorRanges(vectors, dataSets, ranges.data());
    }
    if (failedWrites > 0) Msg_Print(MSGF_ERROR, OP2_MSG_STORE_FAILED, (long)failedWrites);
    return true;
}

int32_t Op2_RunLength(const Op2KeyRun& run)
{
    int32_t n = 0;
    while (n < OP2_RUN_KEYS && run.keys[n] != 0) n++;
    return n;
}

bool Op2_RowMatches(const Op2LayoutRow& row, const Op2LayoutQuery& q)
{
    if (row.kind != q.kind) return false;
    if (row.form != 0 && row.form != (q.fibre ? 1 : 2)) return false;
    for (int32_t i = 0; i < OP2_ROW_TYPES && row.types[i] != 0; i++)
        if (row.types[i] == q.type) return true;
    return false;
}

void Op2_ApplyLayoutRow(const Op2LayoutRow& row, const Op2LayoutQuery& q, Op2WordLayout* layout)
{
    layout->stride = row.stride;
    layout->stationSlots = row.stationSlots;
    layout->fillCount = 0;
    for (int32_t i = 0; i < 2; i++) {
        if (row.fill[i][0] == 0) break;
        layout->fill[i][0] = row.fill[i][0];
        layout->fill[i][1] = row.fill[i][1];
        layout->fillCount++;
    }
    for (const Op2KeyRun& run : row.runs) {
        if (run.start == 0) break;
        Op2_PutKeys(layout, q, run.start, run.keys, Op2_RunLength(run), run.layer, run.corner);
    }
}

bool Op2_ApplyLayoutRows(const Op2LayoutRow* rows, size_t count, const Op2LayoutQuery& q, Op2WordLayout* layout)
{
    const Op2LayoutRow* chosen = nullptr;
    for (size_t i = 0; i < count; i++) {
        if (!Op2_RowMatches(rows[i], q)) continue;
        chosen = &rows[i];
        if (rows[i].stride == q.width) break;
    }
    if (!chosen) return false;
    Op2_ApplyLayoutRow(*chosen, q, layout);
    return true;
}
