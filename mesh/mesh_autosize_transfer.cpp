// Mesh-location transfer between the paired runs of linked faces: splits of the longer run's
// curves at the shorter run's inner vertices, then the locations copied curve by curve.
#include "mesh/mesh_autosize_transfer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/curve_mesh_segments_record.h"
#include "core/records/curve_record.h"
#include "editing/merge/merge_coincident.h"
#include "geometry/curve_eval.h"
#include "geometry/curve_length.h"
#include "geometry/topology.h"
#include "mesh/mesh_curve_sizes.h"

namespace {

constexpr double END_MARGIN = 1e-5;
constexpr double TRANSFER_END_GAP = 0.0005;  // nodes this near a curve's ends give Mesh_MatchCurveMesh no point

double TransferDistance(const double a[3], const double b[3])
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// Element count from the curve's divisions (nodes - 1); 0 when it cannot be read.
int32_t ElementCount(int32_t id)
{
    CurveRecord c;
    static BsplineRecord b;
    if (!Curve_ReadById(id, &c, &b)) return 0;
    int32_t n = 0, centre = 0, kind = 0;
    double bias = 1.0, *params = nullptr;
    const bool ok = Curve_MeshDivisions(id, &c, &b, true, &n, &bias, &centre, &kind, &params);
    Curve_FreeDivisions(&params);
    return ok ? std::max(n - 1, 0) : 0;
}

int32_t StartOf(const CurveChainEntry& e) { return e.reversed ? e.end : e.start; }
int32_t EndOf(const CurveChainEntry& e) { return e.reversed ? e.start : e.end; }

// Two runs closed on themselves (whole loops) have no free end to count from: both chains are
// turned to start at a vertex they share (by ID or position) and E made to leave it along F's
// first curve. False when they share no vertex.
bool AlignClosedChains(std::vector<CurveChainEntry>* f, std::vector<CurveChainEntry>* e)
{
    const double tol = Merge_DefaultTolerance();
    for (size_t k = 0; k < f->size(); k++) {
        const int32_t v = StartOf((*f)[k]);
        double vx[3];
        const bool placed = Curve_ReadPoint(v, vx);
        for (size_t j = 0; j < e->size(); j++) {
            const int32_t w = StartOf((*e)[j]);
            double wx[3];
            if (w != v && !(placed && Curve_ReadPoint(w, wx) && TransferDistance(vx, wx) <= tol)) continue;
            std::rotate(f->begin(), f->begin() + static_cast<std::ptrdiff_t>(k), f->end());
            std::rotate(e->begin(), e->begin() + static_cast<std::ptrdiff_t>(j), e->end());
            // The middle of F's first curve lies along E's first curve, or along its last when E
            // runs the other way round.
            CurveRecord fc, first, last;
            static BsplineRecord fb, firstB, lastB;
            double mid[3], a[3], b[3];
            if (Curve_ReadById(f->front().curve, &fc, &fb) && Curve_PointAtFraction(&fc, &fb, 0.5, mid) &&
                Curve_ReadById(e->front().curve, &first, &firstB) && Curve_ReadById(e->back().curve, &last, &lastB) &&
                Curve_NearestPoint(mid, &first, &firstB, a) && Curve_NearestPoint(mid, &last, &lastB, b) &&
                TransferDistance(mid, b) < TransferDistance(mid, a))
                Mesh_ReverseCurveChain(e);
            return true;
        }
    }
    return false;
}

// Two curves that close on each other (both ends shared, as the two halves of a circle) have no
// free end for the chain to start from: the first is taken as it runs and the second from where
// the first ends, a closed chain like that of a longer whole loop.
bool ChainClosedPair(std::vector<CurveChainEntry>* chain)
{
    if (chain->size() != 2) return false;
    CurveChainEntry &a = (*chain)[0], &b = (*chain)[1];
    if (a.start == a.end || b.start == b.end) return false;
    const bool along = b.start == a.end && b.end == a.start, against = b.start == a.start && b.end == a.end;
    if (!along && !against) return false;
    a.reversed = false;
    b.reversed = against;
    return true;
}

bool BuildChain(const std::vector<int32_t>& curves, std::vector<CurveChainEntry>* chain)
{
    chain->clear();
    for (int32_t id : curves) {
        CurveChainEntry e{std::abs(id), 0, 0, ElementCount(std::abs(id)), false};
        if (!Curve_EndPoints(e.curve, &e.start, &e.end)) return false;
        chain->push_back(e);
    }
    return Mesh_ChainCurvePairs(chain) || ChainClosedPair(chain);
}

// True when every node of the source that falls inside the curve (where Mesh_MatchCurveMesh would
// place a mesh point) lies on it, and at least one does. A curve of the other run that was split
// at this run's vertex runs along the curve for part of its length only and still gives its nodes
// there; a curve elsewhere on the run, whose nodes project into the curve from beside it, would
// add stray points and gives none.
bool FeedsAlong(int32_t source, int32_t curve, double tol)
{
    CurveRecord sc, c;
    static BsplineRecord sb, b;
    std::vector<double> nodes;
    if (!Curve_ReadById(std::abs(source), &sc, &sb) || !Curve_ReadById(std::abs(curve), &c, &b) ||
        !Mesh_CurveNodeParams(std::abs(source), &nodes))
        return false;
    int32_t inside = 0;
    for (double t : nodes) {
        double p[3], on[3];
        if (!Curve_EvalPoint(&sc, &sb, t, p)) return false;
        const double u = Curve_NearestParam(&c, &b, p);
        if (!(u > TRANSFER_END_GAP && u < 1.0 - TRANSFER_END_GAP)) continue;
        if (!Curve_EvalPoint(&c, &b, u, on) || TransferDistance(p, on) > tol) return false;
        inside++;
    }
    return inside > 0;
}

// The curve takes its mesh locations from those of the given curves that run along it.
void MatchFrom(int32_t curve, const std::vector<int32_t>& sources)
{
    const double tol = Merge_DefaultTolerance();
    const int32_t set = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, 3);
    IdList_Reserve(DBT_ID_BITS, set);
    bool any = false;
    for (int32_t s : sources)
        if (FeedsAlong(s, curve, tol)) {
            IdList_Add(DBT_ID_BITS, set, std::abs(s));
            any = true;
        }
    if (!any) {
        Db_DeleteSet(DBT_ID_BITS, set);
        return;
    }
    Mesh_MatchCurveMesh(curve, set);
    Db_DeleteSet(DBT_ID_BITS, set);
}

void ReportBlocked(int32_t f, int32_t e)
{
    Msg_Print(MSGF_ERROR, MSG_TRANSFER_BLOCKED, static_cast<long>(f), static_cast<long>(e));
}

// Splits E's curve so that k elements end at location t (in the chain's direction); carried gets
// the elements left beyond. False when the interval to split holds no more than k.
bool SplitCurve(const CurveChainEntry& entry, double t, int32_t needed, int32_t* carried)
{
    CurveMeshSegmentsRecord rec;
    CurveRecord c;
    static BsplineRecord b;
    if (!Curve_ReadById(entry.curve, &c, &b)) return false;
    int32_t slots = 0;
    if ((c.meshDivisions & CURVE_MESH_CUSTOM) != 0 && Mesh_ReadCustomMesh(entry.curve, &rec)) {
        while (slots < CURVE_MESH_SEGMENTS_MAX && rec.end[slots] < 1.0f) slots++;
        slots++;
    } else {
        std::memset(&rec, 0, sizeof rec);
        rec.word[0] = entry.count;
        rec.bias[0] = 1.0f;
        rec.end[0] = 1.0f;
        slots = 1;
    }
    if (slots >= CURVE_MESH_SEGMENTS_MAX) return false;  // no slot left for the new location
    if (!entry.reversed) {
        // The first interval ending at 1.0 is split; the elements of the intervals before it are
        // already placed.
        const int32_t at = slots - 1;
        int32_t before = 0;
        for (int32_t i = 0; i < at; i++) before += rec.word[i] & CURVE_MESH_COUNT_MASK;
        const int32_t k = needed - before, word = rec.word[at] & CURVE_MESH_COUNT_MASK;
        if (k <= 0 || word <= k || (at > 0 && static_cast<float>(t) <= rec.end[at - 1])) return false;
        rec.word[at + 1] = (rec.word[at] & ~CURVE_MESH_COUNT_MASK) | (word - k);
        rec.bias[at + 1] = rec.bias[at];
        rec.end[at + 1] = 1.0f;
        rec.word[at] = k;
        rec.bias[at] = 1.0f;
        rec.end[at] = static_cast<float>(t);
        *carried = word - k;
    } else {
        // Passed from its end: the intervals after slot 0 are already placed.
        int32_t after = 0;
        for (int32_t i = 1; i < slots; i++) after += rec.word[i] & CURVE_MESH_COUNT_MASK;
        const int32_t k = needed - after, word = rec.word[0] & CURVE_MESH_COUNT_MASK;
        if (k <= 0 || word <= k || static_cast<float>(t) >= rec.end[0]) return false;
        for (int32_t i = slots; i > 0; i--) {
            rec.word[i] = rec.word[i - 1];
            rec.bias[i] = rec.bias[i - 1];
            rec.end[i] = rec.end[i - 1];
        }
        rec.word[0] = word - k;
        rec.bias[0] = 1.0f;
        rec.end[0] = static_cast<float>(t);
        rec.word[1] = (rec.word[1] & ~CURVE_MESH_COUNT_MASK) | k;
        *carried = word - k;
    }
    int32_t key = entry.curve;
    if (!Db_Write(key, &rec)) return false;
    c.meshDivisions = (c.meshDivisions & ~CURVE_MESH_COUNT_MASK) | CURVE_MESH_CUSTOM | 1;
    key = entry.curve;
    return Db_Write(key, &c);
}

void TransferRuns(const std::vector<int32_t>& fCurves, const std::vector<int32_t>& eCurves)
{
    if (fCurves.size() > 1) {
        std::vector<CurveChainEntry> f, e;
        if (!BuildChain(fCurves, &f) || !BuildChain(eCurves, &e)) return;
        const bool fClosed = StartOf(f.front()) == EndOf(f.back()), eClosed = StartOf(e.front()) == EndOf(e.back());
        bool split = fClosed == eClosed;
        if (!fClosed) {
            double f0[3], eFirst[3], eLast[3];
            if (Curve_ReadPoint(StartOf(f.front()), f0) && Curve_ReadPoint(StartOf(e.front()), eFirst) &&
                Curve_ReadPoint(EndOf(e.back()), eLast) && TransferDistance(f0, eLast) < TransferDistance(f0, eFirst))
                Mesh_ReverseCurveChain(&e);
        } else if (split) {
            split = AlignClosedChains(&f, &e);
        }
        int32_t p = 0;
        for (size_t i = 0; split && i + 1 < f.size(); i++) {
            p += f[i].count;
            const int32_t v = f[i].reversed ? f[i].start : f[i].end;
            int32_t running = 0;
            size_t split = e.size();
            bool atVertex = false;
            for (size_t j = 0; j < e.size(); j++) {
                running += e[j].count;
                if (running == p) {
                    // The count reaches F's vertex at a vertex of E: fine where the two vertices
                    // coincide; elsewhere moving it would change other spacing.
                    const int32_t ev = e[j].reversed ? e[j].start : e[j].end;
                    double evx[3], fvx[3];
                    const bool same = ev == v || (Curve_ReadPoint(ev, evx) && Curve_ReadPoint(v, fvx) &&
                                                  TransferDistance(evx, fvx) <= Merge_DefaultTolerance());
                    if (!same) {
                        ReportBlocked(f[i].curve, e[j].curve);
                        atVertex = true;
                    }
                    split = e.size();
                    break;
                }
                if (running > p) {
                    split = j;
                    break;
                }
            }
            if (atVertex) return;
            if (split == e.size()) continue;
            CurveRecord c;
            static BsplineRecord b;
            double vx[3];
            if (!Curve_ReadById(e[split].curve, &c, &b) || !Curve_ReadPoint(v, vx)) continue;
            const double t = Curve_NearestParam(&c, &b, vx);
            int32_t before = 0;
            for (size_t j = 0; j < split; j++) before += e[j].count;
            int32_t carried = 0;
            if (t < END_MARGIN || t > 1.0 - END_MARGIN || !SplitCurve(e[split], t, p - before, &carried)) {
                ReportBlocked(f[i].curve, e[split].curve);
                return;
            }
        }
    }
    for (int32_t fc : fCurves) MatchFrom(std::abs(fc), eCurves);
}

// Two single curves: when their quarter points do not already agree, the one with custom points
// (else the one more evenly parameterised) gives its locations to the other.
void TransferSingle(int32_t a, int32_t b)
{
    if (ElementCount(a) <= 1 && ElementCount(b) <= 1) return;
    CurveRecord ca, cb;
    static BsplineRecord ba, bb;
    if (!Curve_ReadById(a, &ca, &ba) || !Curve_ReadById(b, &cb, &bb)) return;
    const double tol = Merge_DefaultTolerance();
    double a0[3], a1[3], b0[3], b1[3];
    if (!Curve_PointAtFraction(&ca, &ba, 0.0, a0) || !Curve_PointAtFraction(&ca, &ba, 1.0, a1) ||
        !Curve_PointAtFraction(&cb, &bb, 0.0, b0) || !Curve_PointAtFraction(&cb, &bb, 1.0, b1))
        return;
    bool reversed;
    if (TransferDistance(a0, b0) <= tol && TransferDistance(a1, b1) <= tol) reversed = false;
    else if (TransferDistance(a0, b1) <= tol && TransferDistance(a1, b0) <= tol) reversed = true;
    else return;
    bool agree = true;
    for (double q : {0.25, 0.5, 0.75}) {
        double pa[3], pb[3];
        if (!Curve_EvalPoint(&ca, &ba, q, pa) || !Curve_EvalPoint(&cb, &bb, reversed ? 1.0 - q : q, pb) ||
            TransferDistance(pa, pb) > tol) {
            agree = false;
            break;
        }
    }
    if (agree) return;
    const bool customA = (ca.meshDivisions & CURVE_MESH_CUSTOM) != 0,
               customB = (cb.meshDivisions & CURVE_MESH_CUSTOM) != 0;
    int32_t giver;
    if (customA) giver = a;
    else if (customB) giver = b;
    else {
        const double offA = std::fabs(Curve_LengthBetween(&ca, &ba, 0.0, 0.5) - Curve_Length(&ca, &ba, true) / 2);
        const double offB = std::fabs(Curve_LengthBetween(&cb, &bb, 0.0, 0.5) - Curve_Length(&cb, &bb, true) / 2);
        giver = offA < offB ? a : b;
    }
    MatchFrom(giver == a ? b : a, {giver});
}

}  // namespace

bool Mesh_ChainCurvePairs(std::vector<CurveChainEntry>* entries)
{
    std::vector<CurveChainEntry>& in = *entries;
    const size_t n = in.size();
    if (n == 0) return false;
    if (n == 1) {
        in[0].reversed = false;
        return true;
    }
    auto sharedLater = [&](size_t i, int32_t point) {
        for (size_t j = i + 1; j < n; j++)
            if (in[j].start == point || in[j].end == point) return true;
        return false;
    };
    size_t first = n;
    bool firstReversed = false;
    for (size_t i = 0; i + 1 < n && first == n; i++) {
        if (!sharedLater(i, in[i].start)) first = i;
        else if (!sharedLater(i, in[i].end)) first = i, firstReversed = true;
    }
    if (first == n) return false;
    std::vector<CurveChainEntry> out;
    std::vector<bool> taken(n, false);
    CurveChainEntry e = in[first];
    e.reversed = firstReversed;
    out.push_back(e);
    taken[first] = true;
    while (out.size() < n) {
        const int32_t far = out.back().reversed ? out.back().start : out.back().end;
        size_t next = n;
        for (size_t j = 0; j < n && next == n; j++)
            if (!taken[j] && (in[j].start == far || in[j].end == far)) next = j;
        if (next == n) return false;
        CurveChainEntry x = in[next];
        x.reversed = x.end == far && x.start != far;
        out.push_back(x);
        taken[next] = true;
    }
    in = out;
    return true;
}

void Mesh_ReverseCurveChain(std::vector<CurveChainEntry>* entries)
{
    std::reverse(entries->begin(), entries->end());
    for (CurveChainEntry& e : *entries) e.reversed = !e.reversed;
}

void Mesh_TransferCustomMeshPoints(const EdgeGroupList& list)
{
    for (size_t m = 0; m + 1 < list.size(); m += 2) {
        const EdgeGroup &a = list[m], &b = list[m + 1];
        if (a.kind == 5 || b.kind == 5 || a.curves.empty() || b.curves.empty()) continue;
        if (a.curves.size() == 1 && b.curves.size() == 1) {
            TransferSingle(a.curves[0], b.curves[0]);
            continue;
        }
        const bool aFewer = a.curves.size() <= b.curves.size();
        TransferRuns(aFewer ? a.curves : b.curves, aFewer ? b.curves : a.curves);
    }
}
