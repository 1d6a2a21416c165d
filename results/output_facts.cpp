// What the output store knows of the values it wrote itself: the facts of each data set it handed
// out empty and the values it holds of them, forgotten together when anything else changes values.
#include "results/output_facts.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <unordered_map>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/output_record.h"
#include "results/output_sums.h"

namespace {

// The values held for the clean-up take at most this much memory, or an eighth of the machine's.
constexpr int64_t OUT_HELD_BYTES_MAX = (int64_t)512 << 20;

// The values of one data set as written, in ID order, one piece a write (so that no piece is
// copied again as more come); a piece of consecutive IDs keeps only its first.
struct HeldPiece {
    int32_t firstId = 0;
    std::vector<int32_t> ids;  // empty when the IDs run from firstId without gaps
    std::vector<float> values;
};
struct HeldValues {
    bool givenUp = false;  // not all of them could be held: none are
    std::vector<HeldPiece> pieces;
    int64_t count = 0;
    int64_t bytes = 0;
    int64_t Bytes() const { return bytes; }
};

struct FactsState {
    std::unordered_map<int32_t, OutColumnFacts> known;
    uint64_t stamp = ~(uint64_t)0;
    std::unordered_map<int32_t, HeldValues> held;  // of data sets with known facts only
    int64_t heldBytes = 0;
    int64_t heldLimit = -1;  // set at the first use
    // While values are pinned (Out_PinHeldValues), those given up are kept here, unseen, so that
    // the spans handed out stay valid; they go when the last pin does.
    int32_t pins = 0;
    std::vector<HeldValues> released;
} s_facts;

// Frees (or, while pinned, puts aside) the values h held.
void Held_Let(HeldValues&& h)
{
    if (s_facts.pins > 0 && !h.pieces.empty()) s_facts.released.push_back(std::move(h));
    else HeldValues().pieces.swap(h.pieces);
}

HeldValues GivenUp()
{
    HeldValues h;
    h.givenUp = true;
    return h;
}

void Held_Release(int32_t dataSet)
{
    const auto it = s_facts.held.find(dataSet);
    if (it == s_facts.held.end()) return;
    s_facts.heldBytes -= it->second.Bytes();
    Held_Let(std::move(it->second));
    s_facts.held.erase(it);
}

void Facts_ForgetAll()
{
    OutSums_ReleaseAll();
    s_facts.known.clear();
    for (auto& entry : s_facts.held) Held_Let(std::move(entry.second));
    s_facts.held.clear();
    s_facts.heldBytes = 0;
}

int64_t Held_Limit()
{
    if (s_facts.heldLimit < 0) {
        const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGE_SIZE);
        const int64_t eighth = pages > 0 && size > 0 ? (int64_t)pages * size / 8 : OUT_HELD_BYTES_MAX;
        s_facts.heldLimit = std::min(OUT_HELD_BYTES_MAX, eighth);
    }
    return s_facts.heldLimit;
}

// Values just written after every value the data set held: kept with them when the data set's
// values are wanted and while the budget allows, else the data set's held values are given up.
// A buffer the writer gives up (see OutFacts_WriteSorted) is kept as it is, not copied.
void Held_Append(int32_t dataSet, int32_t count, const int32_t* ids, const float* values, std::vector<float>* own)
{
    const auto it = s_facts.held.find(dataSet);
    if (it == s_facts.held.end() || it->second.givenUp) return;  // not wanted, or given up
    HeldValues& h = it->second;
    const bool dense = ids[count - 1] - ids[0] == count - 1;
    const int64_t grown = (int64_t)count * (int64_t)(dense ? sizeof(float) : sizeof(float) + sizeof(int32_t));
    if (s_facts.heldBytes + grown > Held_Limit()) {
        Held_Release(dataSet);
        s_facts.held.emplace(dataSet, GivenUp());
        return;
    }
    HeldPiece piece;
    piece.firstId = ids[0];
    if (!dense) piece.ids.assign(ids, ids + count);
    // Only a buffer of exactly these values, with no spare room the budget would not see, is kept.
    const size_t n = (size_t)count;
    if (own && own->data() == values && own->size() == n && own->capacity() == n) piece.values.swap(*own);
    else piece.values.assign(values, values + count);
    h.pieces.push_back(std::move(piece));
    h.count += count;
    h.bytes += grown;
    s_facts.heldBytes += grown;
}

// Forgets every fact when anything but the store changed values since its last write.
void Facts_Sync()
{
    const uint64_t now = Db_ChangeStamp(DBT_OUTPUT_DATA);
    if (now == s_facts.stamp) return;
    Facts_ForgetAll();
    s_facts.stamp = now;
}

// The facts of count values with rising IDs, as a walk in ID order finds them.
OutColumnFacts Facts_Of(int32_t count, const int32_t* ids, const float* values)
{
    OutColumnFacts f{count, ids[0], ids[count - 1], false, 0.0f, 0.0f, 0, 0};
    int32_t first = 0;
    while (first < count && std::isnan(values[first])) first++;
    if (first == count) return f;
    f.any = true;
    // The extremes first, in a loop without a branch (NaN compares false and moves neither), then
    // the lowest index that holds each: the value there is the one a walk keeps (of a zero and a
    // negative zero, the first met).
    // Eight running extremes, so that each compare need not wait for the one before.
    constexpr int32_t LANES = 8;
    float his[LANES], los[LANES];
    for (int32_t k = 0; k < LANES; k++) his[k] = los[k] = values[first];
    int32_t i = first + 1;
    for (; i + LANES <= count; i += LANES)
        for (int32_t k = 0; k < LANES; k++) {
            const float v = values[i + k];
            his[k] = v > his[k] ? v : his[k];
            los[k] = v < los[k] ? v : los[k];
        }
    for (; i < count; i++) {
        const float v = values[i];
        his[0] = v > his[0] ? v : his[0];
        los[0] = v < los[0] ? v : los[0];
    }
    float hi = his[0], lo = los[0];
    for (int32_t k = 1; k < LANES; k++) {
        hi = his[k] > hi ? his[k] : hi;
        lo = los[k] < lo ? los[k] : lo;
    }
    int32_t at = first;
    while (!(values[at] == hi)) at++;
    f.maxValue = values[at];
    f.maxId = ids[at];
    at = first;
    while (!(values[at] == lo)) at++;
    f.minValue = values[at];
    f.minId = ids[at];
    return f;
}

// After the store's own sorted write of count values (rising IDs) into dataSet: the data set's
// facts take them in when they lie wholly before or after its values, else they are forgotten.
void Facts_Written(int32_t dataSet, int32_t count, const int32_t* ids, const float* values, bool ok,
                   const OutColumnFacts* piece, std::vector<float>* own)
{
    // The write raised the stamp once; the batch it may have written first (the database's pending
    // hook) is the store's too and moved the stamp it keeps.
    const uint64_t now = Db_ChangeStamp(DBT_OUTPUT_DATA);
    const bool current = now == s_facts.stamp + 1;
    s_facts.stamp = now;
    if (!current) {
        Facts_ForgetAll();
        return;
    }
    const auto it = s_facts.known.find(dataSet);
    if (it == s_facts.known.end() || count <= 0) return;
    OutColumnFacts& f = it->second;
    if (!ok || (f.count > 0 && ids[count - 1] >= f.firstId && ids[0] <= f.lastId)) {
        s_facts.known.erase(it);
        Held_Release(dataSet);
        OutSums_GiveUp(dataSet);
        return;
    }
    // Values before those held cannot be put in front of them cheaply: they are given up.
    if (f.count == 0 || ids[0] > f.lastId) {
        // A buffer the held copy keeps stays where it is: values still points at it.
        Held_Append(dataSet, count, ids, values, own);
        OutSums_Written(dataSet, count, ids, values);
    } else {
        Held_Release(dataSet);
        s_facts.held.emplace(dataSet, GivenUp());
        OutSums_GiveUp(dataSet);
    }
    const OutColumnFacts n = piece ? *piece : Facts_Of(count, ids, values);
    if (f.count == 0) {
        f = n;
        return;
    }
    // Of equal extremes the value at the lower ID is the one a walk in ID order keeps.
    if (n.any && (!f.any || n.maxValue > f.maxValue || (n.maxValue == f.maxValue && n.maxId < f.maxId))) {
        f.maxValue = n.maxValue;
        f.maxId = n.maxId;
    }
    if (n.any && (!f.any || n.minValue < f.minValue || (n.minValue == f.minValue && n.minId < f.minId))) {
        f.minValue = n.minValue;
        f.minId = n.minId;
    }
    f.any = f.any || n.any;
    f.count += n.count;
    f.firstId = std::min(f.firstId, n.firstId);
    f.lastId = std::max(f.lastId, n.lastId);
}

}  // namespace

OutValueRange OutFacts_RangeOf(int32_t count, const int32_t* ids, const float* values)
{
    if (count <= 0) return OutValueRange{false, 0.0f, 0.0f, 0, 0};
    const OutColumnFacts f = Facts_Of(count, ids, values);
    return OutValueRange{f.any, f.minValue, f.maxValue, f.minId, f.maxId};
}

void OutFacts_JoinRange(OutValueRange* a, const OutValueRange& b)
{
    // Of equal extremes the earlier run's, at the lower ID, stays (a zero and a negative zero are
    // equal: the first met).
    if (!b.any) return;
    if (!a->any) {
        *a = b;
        return;
    }
    if (b.maxValue > a->maxValue) {
        a->maxValue = b.maxValue;
        a->maxId = b.maxId;
    }
    if (b.minValue < a->minValue) {
        a->minValue = b.minValue;
        a->minId = b.minId;
    }
}

bool OutFacts_ReserveHeld(int64_t bytes)
{
    if (s_facts.heldBytes + bytes > Held_Limit()) return false;
    s_facts.heldBytes += bytes;
    return true;
}

void OutFacts_ReturnHeld(int64_t bytes) { s_facts.heldBytes -= bytes; }

bool OutFacts_WriteSorted(int32_t dataSet, int32_t count, const int32_t* ids, const float* values,
                          const OutValueRange* range, std::vector<float>* own)
{
    Facts_Sync();
    const uint64_t before = s_facts.stamp;
    // The facts of the values are taken before the write, while the caller's values are still in
    // the processor's cache: after it they would be read from memory a second time.
    OutColumnFacts piece;
    const bool known = count > 0 && s_facts.known.count(dataSet) != 0;
    if (known && range)
        piece = OutColumnFacts{count,           ids[0],          ids[count - 1], range->any,
                               range->minValue, range->maxValue, range->minId,   range->maxId};
    else if (known)
        piece = Facts_Of(count, ids, values);
    const bool ok = Db_WriteSorted(DBT_OUTPUT_DATA, dataSet, count, ids, values, (int32_t)sizeof(float),
                                   (int32_t)sizeof(OutputDataRecord));
    // A write refused before it changed anything leaves the stamp where it was.
    if (ok || Db_ChangeStamp(DBT_OUTPUT_DATA) != before)
        Facts_Written(dataSet, count, ids, values, ok, known ? &piece : nullptr, own);
    return ok;
}

void Out_NoteEmptyDataSet(int32_t dataSet)
{
    Facts_Sync();
    Held_Release(dataSet);
    OutSums_GiveUp(dataSet);
    s_facts.known[dataSet] = OutColumnFacts{0, ID_NONE_UP, ID_NONE_DOWN, false, 0.0f, 0.0f, 0, 0};
}

bool OutFacts_Find(int32_t dataSet, OutColumnFacts* facts)
{
    Facts_Sync();
    const auto it = s_facts.known.find(dataSet);
    if (it == s_facts.known.end()) return false;
    *facts = it->second;
    return true;
}

bool OutFacts_HeldValues(int32_t dataSet, std::vector<int32_t>* ids, std::vector<float>* values)
{
    OutColumnFacts facts;
    if (!OutFacts_Find(dataSet, &facts)) return false;
    const auto it = s_facts.held.find(dataSet);
    if (facts.count == 0) {
        ids->clear();
        values->clear();
        return true;
    }
    if (it == s_facts.held.end() || it->second.givenUp || it->second.count != facts.count)
        return false;
    const HeldValues& h = it->second;
    ids->resize((size_t)h.count);
    values->resize((size_t)h.count);
    size_t at = 0;
    for (const HeldPiece& p : h.pieces) {
        const size_t n = p.values.size();
        memcpy(values->data() + at, p.values.data(), n * sizeof(float));
        if (!p.ids.empty()) memcpy(ids->data() + at, p.ids.data(), n * sizeof(int32_t));
        else
            for (size_t k = 0; k < n; k++) (*ids)[at + k] = p.firstId + (int32_t)k;
        at += n;
    }
    return true;
}

bool OutFacts_HeldDenseSpans(int32_t dataSet, int32_t* firstId, std::vector<OutHeldSpan>* spans)
{
    spans->clear();
    OutColumnFacts facts;
    if (!OutFacts_Find(dataSet, &facts) || facts.count == 0) return false;
    const auto it = s_facts.held.find(dataSet);
    if (it == s_facts.held.end() || it->second.givenUp || it->second.count != facts.count) return false;
    const HeldValues& h = it->second;
    if ((int64_t)facts.lastId - facts.firstId + 1 != h.count) return false;  // gaps between the IDs
    for (const HeldPiece& p : h.pieces) spans->push_back(OutHeldSpan{p.values.data(), p.values.size()});
    *firstId = facts.firstId;
    return true;
}

bool OutFacts_HeldDenseValues(int32_t dataSet, int32_t* firstId, std::vector<float>* values)
{
    OutColumnFacts facts;
    if (!OutFacts_Find(dataSet, &facts) || facts.count == 0) return false;
    const auto it = s_facts.held.find(dataSet);
    if (it == s_facts.held.end() || it->second.givenUp || it->second.count != facts.count) return false;
    const HeldValues& h = it->second;
    if ((int64_t)facts.lastId - facts.firstId + 1 != h.count) return false;  // gaps between the IDs
    values->clear();
    values->reserve((size_t)h.count);
    for (const HeldPiece& p : h.pieces) values->insert(values->end(), p.values.begin(), p.values.end());
    *firstId = facts.firstId;
    return true;
}

void Out_ReleaseHeldValues(int32_t dataSet)
{
    const auto it = s_facts.held.find(dataSet);
    if (it == s_facts.held.end()) return;
    Held_Release(dataSet);
    s_facts.held.emplace(dataSet, GivenUp());
}

void Out_ReleaseAllHeldValues()
{
    for (auto& entry : s_facts.held) {
        s_facts.heldBytes -= entry.second.Bytes();
        Held_Let(std::move(entry.second));
        entry.second = GivenUp();
    }
}

void Out_PinHeldValues(bool pin)
{
    if (pin) {
        s_facts.pins++;
        return;
    }
    if (s_facts.pins > 0 && --s_facts.pins == 0) std::vector<HeldValues>().swap(s_facts.released);
}

void Out_HoldValuesOf(int32_t dataSet)
{
    OutColumnFacts facts;
    if (!OutFacts_Find(dataSet, &facts) || facts.count != 0) return;
    Held_Release(dataSet);
    s_facts.held.emplace(dataSet, HeldValues{});
}
