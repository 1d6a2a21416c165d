// The sums of squares of nodal totals' components, one column of them a total, added to as the
// components' values are written. A total's squares are added in the order of its components at
// every entity, as the clean-up adds them, so that its magnitudes come out bit for bit the same: a
// component's values wait until the components before it have been written past them, and values
// that would still be added out of that order give the sums up.
#include "results/output_sums.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <climits>
#include <unordered_map>
#include <utility>

#include "results/output_bulk.h"
#include "results/output_facts.h"

float Out_MagnitudeOfSum(double sumOfSquares)
{
    const double m = std::sqrt(sumOfSquares);
    return m <= (double)FLT_MAX || std::isnan(m) ? (float)m : INFINITY;
}

namespace {

constexpr int32_t OUT_SUM_RANKS = 3;

// The entities of one piece of values that first reached the column, in ID order, with their sums;
// once the last component has passed the piece its sums are final and only the magnitudes stay.
struct SumPiece {
    int32_t firstId = 0, lastId = 0;
    std::vector<int32_t> ids;  // empty when the IDs run from firstId to lastId without gaps
    std::vector<double> sums;
    std::vector<float> magnitudes;  // set once final
    size_t Count() const { return ids.empty() ? (size_t)(lastId - firstId) + 1 : ids.size(); }
};

// Values of a component that wait until every earlier component has been written past them.
struct SumWaiting {
    std::vector<int32_t> ids;
    std::vector<float> values;
    size_t head = 0;  // the first that still waits
    bool Empty() const { return head == ids.size(); }
};

struct SumColumn {
    bool givenUp = false;
    int32_t dataSets[OUT_SUM_RANKS] = {0, 0, 0};
    int64_t fed[OUT_SUM_RANKS] = {0, 0, 0};
    int32_t lastId[OUT_SUM_RANKS] = {INT32_MIN, INT32_MIN, INT32_MIN};   // the last written
    int32_t applied[OUT_SUM_RANKS] = {INT32_MIN, INT32_MIN, INT32_MIN};  // the last summed
    SumWaiting waiting[OUT_SUM_RANKS];
    std::vector<SumPiece> pieces;
    size_t finalPieces = 0;  // pieces before this one are final
    int64_t bytes = 0;
};

struct SumsState {
    std::unordered_map<int64_t, SumColumn> columns;  // by set and total
    struct Feed {
        int64_t column;
        int32_t rank;
    };
    std::unordered_map<int32_t, Feed> feeds;  // by component data set
    bool enabled = true;
} s_sums;

inline int64_t ColumnKey(int32_t setId, int32_t totalId) { return (int64_t)setId << 32 | (uint32_t)totalId; }

void Column_Free(SumColumn& c)
{
    OutFacts_ReturnHeld(c.bytes);
    c.bytes = 0;
    std::vector<SumPiece>().swap(c.pieces);
    for (SumWaiting& w : c.waiting) w = SumWaiting{};
    c.finalPieces = 0;
}

void Column_GiveUp(SumColumn& c)
{
    c.givenUp = true;
    Column_Free(c);
}

bool Column_Grow(SumColumn& c, int64_t bytes)
{
    if (!OutFacts_ReserveHeld(bytes)) return false;
    c.bytes += bytes;
    return true;
}

void Column_Shrink(SumColumn& c, int64_t bytes)
{
    OutFacts_ReturnHeld(bytes);
    c.bytes -= bytes;
}

// A new piece at index at from count values whose entities no piece holds.
bool Column_Insert(SumColumn& c, size_t at, int32_t count, const int32_t* ids, const float* values)
{
    const bool dense = ids[count - 1] - ids[0] == count - 1;
    if (!Column_Grow(c, (int64_t)count * (int64_t)(sizeof(double) + (dense ? 0 : sizeof(int32_t))))) return false;
    SumPiece p;
    p.firstId = ids[0];
    p.lastId = ids[count - 1];
    if (!dense) p.ids.assign(ids, ids + count);
    p.sums.reserve((size_t)count);
    // The first square is added to a zero, as the clean-up starts each entity's sum.
    for (int32_t i = 0; i < count; i++) p.sums.push_back(0.0 + (double)values[i] * values[i]);
    c.pieces.insert(c.pieces.begin() + (ptrdiff_t)at, std::move(p));
    return true;
}

// Adds the squares of values ids[*i ..] that fall in piece p (none below its first ID); entities
// the piece lacks join it. *i moves past them; false when memory is short.
bool Piece_Add(SumColumn& c, SumPiece& p, int32_t count, const int32_t* ids, const float* values, int32_t* i)
{
    int32_t k = *i;
    if (p.ids.empty()) {
        double* sums = p.sums.data() - p.firstId;
        const int32_t end = (int32_t)(std::upper_bound(ids + k, ids + count, p.lastId) - ids);
        if (end > k && ids[end - 1] - ids[k] == end - 1 - k) {
            // A run of consecutive IDs: its squares go to consecutive sums.
            double* at = sums + ids[k];
            const float* v = values + k;
            for (int32_t n = 0; n < end - k; n++) at[n] += (double)v[n] * v[n];
        } else {
            for (int32_t n = k; n < end; n++) sums[ids[n]] += (double)values[n] * values[n];
        }
        *i = end;
        return true;
    }
    size_t at = (size_t)(std::lower_bound(p.ids.begin(), p.ids.end(), ids[k]) - p.ids.begin());
    for (; k < count && ids[k] <= p.lastId; k++) {
        while (p.ids[at] < ids[k]) at++;  // the piece's last ID is not below ids[k]
        if (p.ids[at] != ids[k]) break;
        p.sums[at] += (double)values[k] * values[k];
    }
    if (k < count && ids[k] <= p.lastId) {
        // An entity the piece lacks: the rest of the piece and the values that fall in it are
        // merged into a new tail, the new entities' sums started from a zero.
        int32_t end = k;
        while (end < count && ids[end] <= p.lastId) end++;
        std::vector<int32_t> tailIds;
        std::vector<double> tailSums;
        tailIds.reserve(p.ids.size() - at + (size_t)(end - k));
        tailSums.reserve(tailIds.capacity());
        size_t a = at;
        int32_t n = k;
        while (a < p.ids.size() || n < end) {
            if (n == end || (a < p.ids.size() && p.ids[a] < ids[n])) {
                tailIds.push_back(p.ids[a]);
                tailSums.push_back(p.sums[a++]);
            } else if (a < p.ids.size() && p.ids[a] == ids[n]) {
                tailIds.push_back(p.ids[a]);
                tailSums.push_back(p.sums[a++] + (double)values[n] * values[n]);
                n++;
            } else {
                tailIds.push_back(ids[n]);
                tailSums.push_back(0.0 + (double)values[n] * values[n]);
                n++;
            }
        }
        const int64_t added = (int64_t)(tailIds.size() - (p.ids.size() - at));
        if (!Column_Grow(c, added * (int64_t)(sizeof(int32_t) + sizeof(double)))) return false;
        p.ids.resize(at);
        p.sums.resize(at);
        p.ids.insert(p.ids.end(), tailIds.begin(), tailIds.end());
        p.sums.insert(p.sums.end(), tailSums.begin(), tailSums.end());
        k = end;
    }
    *i = k;
    return true;
}

// Adds the squares of count values of a component (rising IDs) to the sums of their entities;
// false when that would not add them in the components' order, or memory is short.
bool Column_Sum(SumColumn& c, int32_t rank, int32_t count, const int32_t* ids, const float* values)
{
    if (count <= 0) return true;
    // A later component already summed at these entities would put this one's squares after its.
    for (int32_t j = rank + 1; j < OUT_SUM_RANKS; j++)
        if (c.applied[j] >= ids[0]) return false;
    size_t p = (size_t)(std::partition_point(c.pieces.begin(), c.pieces.end(),
                                             [&](const SumPiece& s) { return s.lastId < ids[0]; }) -
                        c.pieces.begin());
    int32_t i = 0;
    while (i < count) {
        if (p < c.finalPieces) return false;
        if (p == c.pieces.size() || ids[i] < c.pieces[p].firstId) {
            // Entities that no piece holds yet, up to the next piece.
            const int32_t n = p == c.pieces.size()
                                  ? count - i
                                  : (int32_t)(std::lower_bound(ids + i, ids + count, c.pieces[p].firstId) - (ids + i));
            if (!Column_Insert(c, p, n, ids + i, values + i)) return false;
            i += n;
        } else if (!Piece_Add(c, c.pieces[p], count, ids, values, &i)) {
            return false;
        }
        p++;
    }
    c.applied[rank] = ids[count - 1];
    return true;
}

// The highest ID up to which every value of the component has been summed.
int32_t Column_Done(const SumColumn& c, int32_t rank)
{
    const SumWaiting& w = c.waiting[rank];
    return w.Empty() ? c.lastId[rank] : w.ids[w.head] - 1;
}

// The highest ID up to which every earlier component of rank has been summed: a value of rank is
// summed only there, after theirs.
int32_t Column_Frontier(const SumColumn& c, int32_t rank)
{
    int32_t f = INT32_MAX;
    for (int32_t j = 0; j < rank; j++)
        if (c.dataSets[j] != 0) f = std::min(f, Column_Done(c, j));
    return f;
}

// Sums what waits of each component up to its frontier (all of it when all is true), components
// in order; false when the sums are given up.
bool Column_Release(SumColumn& c, bool all)
{
    for (int32_t r = 1; r < OUT_SUM_RANKS; r++) {
        SumWaiting& w = c.waiting[r];
        if (w.Empty()) continue;
        const int32_t f = all ? INT32_MAX : Column_Frontier(c, r);
        const size_t end = (size_t)(std::upper_bound(w.ids.begin() + (ptrdiff_t)w.head, w.ids.end(), f) - w.ids.begin());
        if (end == w.head) continue;
        if (!Column_Sum(c, r, (int32_t)(end - w.head), w.ids.data() + w.head, w.values.data() + w.head)) return false;
        Column_Shrink(c, (int64_t)(end - w.head) * (int64_t)(sizeof(int32_t) + sizeof(float)));
        w.head = end;
        // What was summed is dropped once it is the larger part.
        if (w.Empty()) w = SumWaiting{};
        else if (w.head > w.ids.size() / 2) {
            w.ids.erase(w.ids.begin(), w.ids.begin() + (ptrdiff_t)w.head);
            w.values.erase(w.values.begin(), w.values.begin() + (ptrdiff_t)w.head);
            w.head = 0;
        }
    }
    return true;
}

// The pieces that the last component has passed take their magnitudes; their sums go.
void Column_Finish(SumColumn& c)
{
    while (c.finalPieces < c.pieces.size() && c.pieces[c.finalPieces].lastId <= c.applied[OUT_SUM_RANKS - 1]) {
        SumPiece& p = c.pieces[c.finalPieces++];
        p.magnitudes.reserve(p.sums.size());
        for (double sum : p.sums) p.magnitudes.push_back(Out_MagnitudeOfSum(sum));
        std::vector<double>().swap(p.sums);
        Column_Shrink(c, (int64_t)p.magnitudes.size() * (int64_t)(sizeof(double) - sizeof(float)));
    }
}

bool Column_Feed(SumColumn& c, int32_t rank, int32_t count, const int32_t* ids, const float* values)
{
    if (ids[0] <= c.lastId[rank]) return false;
    SumWaiting& w = c.waiting[rank];
    // The values beyond where the earlier components have been summed wait for them.
    const int32_t f = w.Empty() ? Column_Frontier(c, rank) : INT32_MIN;
    const int32_t now = (int32_t)(std::upper_bound(ids, ids + count, f) - ids);
    if (!Column_Sum(c, rank, now, ids, values)) return false;
    if (now < count) {
        if (!Column_Grow(c, (int64_t)(count - now) * (int64_t)(sizeof(int32_t) + sizeof(float)))) return false;
        w.ids.insert(w.ids.end(), ids + now, ids + count);
        w.values.insert(w.values.end(), values + now, values + count);
    }
    c.fed[rank] += count;
    c.lastId[rank] = ids[count - 1];
    if (!Column_Release(c, false)) return false;
    Column_Finish(c);
    return true;
}

}  // namespace

void OutSums_NoteComponent(int32_t setId, int32_t totalId, int32_t rank, int32_t dataSet)
{
    if (rank < 0 || rank >= OUT_SUM_RANKS || dataSet == 0 || !s_sums.enabled) return;
    const int64_t key = ColumnKey(setId, totalId);
    SumColumn& c = s_sums.columns[key];
    // A component made again (its vector was deleted) leaves sums that no longer match.
    if (c.dataSets[rank] != 0) {
        s_sums.feeds.erase(c.dataSets[rank]);
        Column_GiveUp(c);
    }
    c.dataSets[rank] = dataSet;
    s_sums.feeds[dataSet] = SumsState::Feed{key, rank};
}

void OutSums_Written(int32_t dataSet, int32_t count, const int32_t* ids, const float* values)
{
    if (count <= 0 || s_sums.feeds.empty()) return;
    const auto f = s_sums.feeds.find(dataSet);
    if (f == s_sums.feeds.end()) return;
    const auto c = s_sums.columns.find(f->second.column);
    if (c == s_sums.columns.end() || c->second.givenUp) return;
    if (!Column_Feed(c->second, f->second.rank, count, ids, values)) Column_GiveUp(c->second);
}

void OutSums_GiveUp(int32_t dataSet)
{
    if (s_sums.feeds.empty()) return;
    const auto f = s_sums.feeds.find(dataSet);
    if (f == s_sums.feeds.end()) return;
    const auto c = s_sums.columns.find(f->second.column);
    if (c != s_sums.columns.end()) Column_GiveUp(c->second);
    s_sums.feeds.erase(f);
}

bool OutSums_Take(int32_t setId, int32_t totalId, const int32_t dataSets[3], const int32_t* entities,
                  size_t count, std::vector<int32_t>* ids, std::vector<float>* magnitudes)
{
    const auto it = s_sums.columns.find(ColumnKey(setId, totalId));
    if (it == s_sums.columns.end() || it->second.givenUp) return false;
    SumColumn& c = it->second;
    for (int32_t r = 0; r < OUT_SUM_RANKS; r++) {
        if (dataSets[r] == 0) {
            if (c.fed[r] > 0) return false;  // summed, yet no longer a component
            continue;
        }
        // Every value the component holds is one the store wrote and summed.
        const auto f = s_sums.feeds.find(dataSets[r]);
        OutColumnFacts facts;
        if (c.dataSets[r] != dataSets[r] || f == s_sums.feeds.end() || f->second.column != it->first ||
            f->second.rank != r || !Out_ColumnFacts(dataSets[r], &facts) || facts.count != c.fed[r])
            return false;
    }
    // Nothing more is written: what waits is summed, components in order.
    if (!Column_Release(c, true)) {
        Column_GiveUp(c);
        return false;
    }
    size_t total = 0;
    for (const SumPiece& p : c.pieces) total += p.Count();
    ids->clear();
    magnitudes->clear();
    ids->reserve(std::min(total, count));
    magnitudes->reserve(std::min(total, count));
    const int32_t* e = entities;
    const int32_t* const eEnd = e + count;
    for (const SumPiece& p : c.pieces) {
        const size_t n = p.Count();
        const bool final = !p.magnitudes.empty();
        while (e < eEnd && *e < p.firstId) e++;
        if (p.ids.empty() && (size_t)(eEnd - e) >= n && e[n - 1] == p.lastId) {
            // Every entity of a piece without gaps is one of the model's (the entities rise).
            const size_t at = ids->size();
            ids->resize(at + n);
            magnitudes->resize(at + n);
            int32_t* const outIds = ids->data() + at;
            float* const outValues = magnitudes->data() + at;
            for (size_t k = 0; k < n; k++) {
                const float m = final ? p.magnitudes[k] : Out_MagnitudeOfSum(p.sums[k]);
                outIds[k] = p.firstId + (int32_t)k;
                outValues[k] = m;
            }
            e += n;
            continue;
        }
        for (size_t k = 0; k < n && e < eEnd; k++) {
            const int32_t id = p.ids.empty() ? p.firstId + (int32_t)k : p.ids[k];
            while (e < eEnd && *e < id) e++;
            if (e == eEnd || *e != id) continue;  // not an entity of the model
            const float m = final ? p.magnitudes[k] : Out_MagnitudeOfSum(p.sums[k]);
            ids->push_back(id);
            magnitudes->push_back(m);
        }
    }
    return true;
}

void OutSums_SetEnabled(bool on) { s_sums.enabled = on; }

void OutSums_ReleaseSet(int32_t setId)
{
    for (auto it = s_sums.columns.begin(); it != s_sums.columns.end();) {
        if ((int32_t)(it->first >> 32) != setId) {
            ++it;
            continue;
        }
        for (int32_t ds : it->second.dataSets)
            if (ds != 0) s_sums.feeds.erase(ds);
        Column_Free(it->second);
        it = s_sums.columns.erase(it);
    }
}

void OutSums_ReleaseAll()
{
    for (auto& entry : s_sums.columns) Column_Free(entry.second);
    s_sums.columns.clear();
    s_sums.feeds.clear();
}
