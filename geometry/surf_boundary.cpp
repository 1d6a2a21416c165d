// Boundary surfaces from loops of curves: ordering a chain head to tail, splitting a selection
// into loops, the hole and plane tests, reversal, the build and store of a boundary and of its
// mapping.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/function_record.h"
#include "core/util/vec_math.h"
#include "core/group_codes.h"
#include "geometry/curve_eval.h"
#include "geometry/geom_hooks.h"
#include "geometry/geom_messages.h"
#include "geometry/surf_store.h"
#include "geometry/surface_commands.h"
#include "geometry/topology.h"
#include "core/msg/message_ask.h"
#include "core/workplane_state.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Turns a selection of curves into a stored boundary surface. The curves are split into connected
// groups, each group is ordered head to tail, and the result is written as a zero-terminated curve
// list whose flags mark direction, loop ends and holes. Surf_ApplyBoundary drives these steps,
// then checks the holes, merges end points and settles the facing direction before storing. The
// outer loop comes first in the record, and the hole test relies on that. Changing the mapping of
// stored boundaries is a separate path that also keeps the surfaces' reference counts in step.
constexpr int32_t ASK_HOLES_OUTSIDE = 15136;
// Largest distance between the start and end of a single curve that still counts as closed.
constexpr double CLOSE_GAP = 1e-8;
constexpr double SAMPLE_STEP = 0.05;
// A box side thinner than THIN_BOX is widened by WIDEN times its coordinate, so rounding in a flat
// outline does not push holes outside.
constexpr double THIN_BOX = 1e-15, WIDEN = 1e-8;
// Applied to the dot product of two normals; for unit vectors, -0.9 means within about 26 degrees
// of exactly opposite.
constexpr double FACE_WORKPLANE = 0.9;

bool ReadCurve(int32_t id, CurveRecord* c)
{
    BsplineRecord b;
    return Curve_ReadById(id, c, &b);
}

// Reports where two curves meet: aAtStart tells that a is touched at its start, bAtEnd that b is
// touched at its end. In a head-to-tail chain each of these means that the curve runs reversed.
// The closed pointer may be null.
bool Join(int32_t a, int32_t b, bool closedAllowed, int32_t mapId, const SurfaceRecord* map, bool* aAtStart,
          bool* bAtEnd, bool* closed)
{
    CurveRecord ca, cb;
    if (!ReadCurve(a, &ca) || !ReadCurve(b, &cb)) return false;
    *aAtStart = *bAtEnd = false;
    return Curve_JoinEnds(&ca, &cb, aAtStart, bAtEnd, mapId, map, a, b, closedAllowed, closed);
}

void NotLoop(int32_t a, int32_t b)
{
    Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NOT_LOOP, static_cast<long>(a), static_cast<long>(b));
}

// The samples of a curve at 0, 0.05, ... 1 (the step added up), walked backwards when reversed.
bool Samples(int32_t id, bool reversed, bool linesAtEndsOnly, std::vector<std::array<double, 3>>* out)
{
    CurveRecord c;
    BsplineRecord b;
    if (!Curve_ReadById(id, &c, &b)) return false;
    const bool ends = linesAtEndsOnly && c.kind == CURVE_LINE;
    // Adding 0.05 twenty times may not land exactly on 1, so the limit has a little slack and s is
    // capped at 1. A curve gives 21 samples, or only its two ends when it is a line and ends are
    // enough.
    for (double t = 0; t <= 1.0 + 1e-9; t += ends ? 1.0 : SAMPLE_STEP) {
        const double s = std::min(t, 1.0);
        std::array<double, 3> p;
        if (!Curve_EvalPoint(&c, &b, reversed ? 1.0 - s : s, p.data())) return false;
        // Samples are appended, so a caller can gather several curves in one list. A failure can
        // leave part of a curve in it.
        out->push_back(p);
    }
    return true;
}

struct Box {
    // The inverted start values make the first added point set both corners.
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
    void Add(const double p[3])
    {
        for (int k = 0; k < 3; k++) {
            lo[k] = std::min(lo[k], p[k]);
            hi[k] = std::max(hi[k], p[k]);
        }
    }
    // The sum of the side lengths rather than the volume, so flat outlines can still be compared
    // by size.
    double Size() const { return (hi[0] - lo[0]) + (hi[1] - lo[1]) + (hi[2] - lo[2]); }
};

}  // namespace

// Builds the chain from the first entry by searching the remaining ones for a curve that joins the
// current end. An open chain is accepted when closed is false. When a failure is reported, loop
// may already hold the beginning of the chain.
bool Surf_OrderBoundaryLoop(bool closed, const std::vector<int32_t>& entries, int32_t mappingId,
                            const SurfaceRecord* mapping, std::vector<LoopEntry>* loop)
{
    loop->clear();
    if (entries.empty()) return false;
    if (entries.size() == 1) {
        if (closed) {
            CurveRecord c;
            BsplineRecord b;
            double s[3], e[3];
            if (!Curve_ReadById(entries[0], &c, &b) || !Curve_EvalPoint(&c, &b, 0.0, s) ||
                !Curve_EvalPoint(&c, &b, 1.0, e) || Vec_Length(s[0] - e[0], s[1] - e[1], s[2] - e[2]) > CLOSE_GAP) {
                NotLoop(entries[0], entries[0]);
                return false;
            }
        }
        loop->push_back({entries[0], false});
        return true;
    }
    // Two curves can meet at both ends, so only a pair may join as a closed shape, and such a join
    // already proves that the loop is closed.
    const bool pair = entries.size() == 2;
    std::vector<int32_t> rest(entries.begin() + 1, entries.end());
    int32_t current = entries[0];
    bool currentReversed = false, first = true, pairClosed = false;
    while (!rest.empty()) {
        size_t found = rest.size();
        bool reverseCurrent = false, nextReversed = false;
        for (size_t i = 0; i < rest.size(); i++) {
            bool aAtStart = false, bAtEnd = false, both = false;
            if (!Join(current, rest[i], pair, mappingId, mapping, &aAtStart, &bAtEnd, &both)) continue;
            // A curve whose end the chain already used is a branch or a second connection.
            if (!first && aAtStart != currentReversed) {
                if (i == 0) {
                    NotLoop(current, rest[i]);
                    return false;
                }
                continue;
            }
            found = i;
            reverseCurrent = aAtStart;
            nextReversed = bAtEnd;
            pairClosed = both;
            break;
        }
        if (found == rest.size()) {
            NotLoop(current, rest.back());
            return false;
        }
        // A curve is stored once the join to its successor is known. With A from 0 to 1, B from 2
        // to 1 and C from 2 to 0, A runs forward, B is entered at its end and runs reversed, and C
        // runs forward back to 0.
        loop->push_back({current, reverseCurrent});
        current = rest[found];
        currentReversed = nextReversed;
        rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(found));
        first = false;
    }
    if (closed && !(pair && pairClosed)) {
        bool lastAtStart = false, firstAtEnd = false;
        // The last curve must leave by its free end and meet the first curve at the end where the
        // chain began. Touching the first curve elsewhere does not close the loop.
        if (!Join(current, loop->front().curve, false, mappingId, mapping, &lastAtStart, &firstAtEnd, nullptr) ||
            firstAtEnd != loop->front().reversed || lastAtStart != currentReversed) {
            NotLoop(current, loop->front().curve);
            return false;
        }
    }
    loop->push_back({current, currentReversed});
    return true;
}

// Groups curves by contact alone and leaves direction and branches to Surf_OrderBoundaryLoop. With
// two or more groups, the largest is moved to the front as the outer loop and each group is sorted
// by id.
bool Surf_SplitBoundaryLoops(const std::vector<int32_t>& curves, std::vector<std::vector<int32_t>>* groups)
{
    groups->clear();
    std::vector<int32_t> rest(curves);
    std::sort(rest.begin(), rest.end());
    // Repeated ids are dropped because a curve listed twice would otherwise be tested against
    // itself.
    rest.erase(std::unique(rest.begin(), rest.end()), rest.end());
    CurveRecord probe;
    while (!rest.empty()) {
        const int32_t seed = rest.front();
        if (!ReadCurve(seed, &probe)) break;
        rest.erase(rest.begin());
        std::vector<int32_t> group{seed};
        int32_t last = seed;
        bool fromSeed = false;
        for (;;) {
            if (!ReadCurve(last, &probe)) break;
            auto it = rest.begin();
            for (; it != rest.end(); ++it) {
                bool aAtStart = false, bAtEnd = false;
                if (Join(last, *it, true, 0, nullptr, &aAtStart, &bAtEnd, nullptr)) break;
            }
            if (it != rest.end()) {
                last = *it;
                group.push_back(*it);
                rest.erase(it);
                continue;
            }
            if (fromSeed) break;
            // The chain's other end grows from the seed.
            fromSeed = true;
            last = seed;
        }
        groups->push_back(group);
    }
    if (groups->size() < 2) return true;
    size_t largest = 0;
    double best = -1;
    for (size_t g = 0; g < groups->size(); g++) {
        Box box;
        for (int32_t id : (*groups)[g]) {
            std::vector<std::array<double, 3>> s;
            if (!Samples(id, false, false, &s)) return false;
            for (const auto& p : s) box.Add(p.data());
        }
        // The strict comparison keeps the earlier group when two are equally large.
        if (box.Size() > best) {
            best = box.Size();
            largest = g;
        }
    }
    // The largest group leads; the last group takes its place.
    std::vector<int32_t> outer = (*groups)[largest];
    if (largest != groups->size() - 1) (*groups)[largest] = groups->back();
    groups->pop_back();
    groups->insert(groups->begin(), outer);
    for (auto& g : *groups) std::sort(g.begin(), g.end());
    return true;
}

// Compares samples of the holes with the bounding box of the outer loop, not with its actual
// outline. A record without holes passes.
bool Surf_HolesInsideOuter(const BoundaryRecord* record)
{
    Box box;
    int32_t i = 0;
    for (; i < BOUNDARY_MAX_CURVES && record->curve[i] != 0; i++) {
        std::vector<std::array<double, 3>> s;
        if (Samples(record->curve[i], false, false, &s))
            for (const auto& p : s) box.Add(p.data());
        if (record->curveFlags[i] & BND_LOOP_LAST) break;
    }
    // The loop above stops on the last curve of the outer loop, so one step further is the first
    // hole curve or the end of the list.
    i++;
    if (i >= BOUNDARY_MAX_CURVES || record->curve[i] == 0) return true;
    for (int k = 0; k < 3; k++)
        if (box.hi[k] - box.lo[k] < THIN_BOX) {
            // A flat outline at height 5 has no thickness there, so its range becomes 5 - 5e-8 to
            // 5 + 5e-8.
            box.lo[k] -= WIDEN * std::fabs(box.lo[k]);
            box.hi[k] += WIDEN * std::fabs(box.hi[k]);
        }
    for (; i < BOUNDARY_MAX_CURVES && record->curve[i] != 0; i++) {
        std::vector<std::array<double, 3>> s;
        if (!Samples(record->curve[i], false, false, &s)) continue;
        for (const auto& p : s)
            for (int k = 0; k < 3; k++)
                if (p[k] < box.lo[k] || p[k] > box.hi[k]) return false;
    }
    return true;
}

// Fits one plane through samples of all loops and accepts it only if each sample lies close
// enough. The outputs may be written even when the result is false, so they count only after true.
bool Surf_BoundaryPlane(const BoundaryRecord* record, double origin[3], double normal[3], double axis[3])
{
    // The plane fit reads its points from a stored list, so the samples go through a temporary
    // set, which is deleted before each later return.
    const int32_t set = Db_NextSet(1, DBT_POINT_LIST, DB_SEEK_AT_OR_AFTER, 1);
    if (Id_IsNone(set)) return false;
    std::vector<std::array<double, 3>> all;
    Box box;
    // Two ends describe a straight line fully, so lines add no inner samples. Reversed curves are
    // walked backwards to keep the samples in loop direction.
    for (int32_t i = 0; i < BOUNDARY_MAX_CURVES && record->curve[i] != 0; i++)
        Samples(record->curve[i], (record->curveFlags[i] & BND_REVERSED) != 0, true, &all);
    int32_t entry = 1;
    for (const auto& p : all) {
        PointListRecord r{};
        r.x = p[0];
        r.y = p[1];
        r.z = p[2];
        int32_t key = entry++;
        Db_Write(key, &r, set);
        box.Add(p.data());
    }
    if (all.size() < 2) {
        Db_DeleteSet(DBT_POINT_LIST, set);
        return false;
    }
    const double d[3] = {box.hi[0] - box.lo[0], box.hi[1] - box.lo[1], box.hi[2] - box.lo[2]};
    // The allowed distance is one hundredth of the box diagonal: an outline of 300 by 400 has the
    // diagonal 500 and may deviate by 5.
    const double tolerance = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) / 100;
    const bool fitted = Geom_FitPlane(set, normal);
    Db_DeleteSet(DBT_POINT_LIST, set);
    if (!fitted) return false;
    std::memcpy(origin, all[0].data(), 3 * sizeof(double));
    double a[3] = {all[1][0] - all[0][0], all[1][1] - all[0][1], all[1][2] - all[0][2]};
    const double la = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    // The axis points from the first sample to the second and becomes zero when the two coincide.
    for (int k = 0; k < 3; k++) axis[k] = la > 0 ? a[k] / la : 0;
    for (const auto& p : all) {
        const double off =
            (p[0] - origin[0]) * normal[0] + (p[1] - origin[1]) * normal[1] + (p[2] - origin[2]) * normal[2];
        if (std::fabs(off) > tolerance) return false;
    }
    return true;
}

// Turns the direction of each curve and the order within each loop, while the loops keep their
// places so that the outer one stays first.
void Surf_ReverseBoundary(BoundaryRecord* record)
{
    int32_t n = 0;
    while (n < BOUNDARY_MAX_CURVES && record->curve[n] != 0) n++;
    for (int32_t i = 0; i < n; i++) record->curveFlags[i] ^= BND_REVERSED;
    int32_t start = 0;
    while (start < n) {
        int32_t end = start;
        while (end < n - 1 && !(record->curveFlags[end] & BND_LOOP_LAST)) end++;
        if (end > start) {
            // The first and last marks are exchanged before the entries are turned round, so they
            // end up at the right ends. A loop A, B, C becomes C, B, A with C marked first and A
            // marked last. A loop of one curve keeps both marks and only changes direction.
            record->curveFlags[start] =
                static_cast<uint8_t>((record->curveFlags[start] & ~BND_LOOP_FIRST) | BND_LOOP_LAST);
            record->curveFlags[end] = static_cast<uint8_t>((record->curveFlags[end] & ~BND_LOOP_LAST) | BND_LOOP_FIRST);
            std::reverse(record->curve + start, record->curve + end + 1);
            std::reverse(record->curveFlags + start, record->curveFlags + end + 1);
        }
        start = end + 1;
    }
}

// Needs the mapping surface set in the record beforehand, because joins are tested against it. On
// failure the record may be partly filled and should not be stored.
bool Surf_FillBoundaryLoops(const std::vector<std::vector<int32_t>>& loops, BoundaryRecord* record)
{
    std::memset(record->curve, 0, sizeof record->curve);
    std::memset(record->curveFlags, 0, sizeof record->curveFlags);
    SurfaceRecord map{};
    const bool mapped = record->mappingSurface != 0;
    if (mapped) {
        int32_t key = record->mappingSurface;
        if (!Db_Read(key, &map)) return false;
    }
    int32_t count = 0;
    bool firstLoop = true;
    for (const auto& curves : loops) {
        if (curves.empty()) continue;
        std::vector<LoopEntry> loop;
        if (!Surf_OrderBoundaryLoop(true, curves, record->mappingSurface, mapped ? &map : nullptr, &loop)) return false;
        for (size_t k = 0; k < loop.size(); k++) {
            if (count == BOUNDARY_MAX_CURVES) {
                Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_TOO_MANY_BOUNDARY_CURVES, BOUNDARY_MAX_CURVES);
                return false;
            }
            uint8_t flags = loop[k].reversed ? BND_REVERSED : 0;
            if (k == 0) flags |= BND_LOOP_FIRST;
            if (k + 1 == loop.size()) flags |= BND_LOOP_LAST;
            // The first loop that is not empty is the outer one; the curves of later loops carry
            // the hole flag.
            if (!firstLoop) flags |= BND_HOLE;
            record->curve[count] = loop[k].curve;
            record->curveFlags[count++] = flags;
        }
        firstLoop = false;
    }
    return count > 0;
}

// A reselect result means that the chosen curves do not form a usable boundary, while the failed
// result covers unreadable curves, a refused question and a failed store.
BoundaryBuild Surf_ApplyBoundary(int32_t id, const std::vector<std::vector<int32_t>>& loops, bool split,
                                 BoundaryRecord* record)
{
    std::vector<std::vector<int32_t>> groups = loops;
    // Only a single list is split; several loops passed in are taken as already separated, with
    // the outer one first.
    if (split && loops.size() == 1 && !Surf_SplitBoundaryLoops(loops[0], &groups)) return BOUNDARY_FAILED;
    size_t total = 0;
    for (const auto& g : groups) total += g.size();
    if (total > static_cast<size_t>(BOUNDARY_MAX_CURVES)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_TOO_MANY_BOUNDARY_CURVES, BOUNDARY_MAX_CURVES);
        return BOUNDARY_RESELECT;
    }
    if (!Surf_FillBoundaryLoops(groups, record)) return BOUNDARY_RESELECT;
    if (!Surf_HolesInsideOuter(record) && Msg_Ask(MB_YESNO, ASK_HOLES_OUTSIDE) != 1) return BOUNDARY_FAILED;

    // Coincident end points of the loops become one point each.
    const int32_t set = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, 1);
    // The merge is skipped when no temporary set is available, and the boundary is still stored.
    if (Id_IsValid(set)) {
        for (int32_t i = 0; i < BOUNDARY_MAX_CURVES && record->curve[i] != 0; i++) {
            // Zero means that no end point is known, and such ids stay out of the set.
            int32_t s = 0, e = 0;
            if (!Curve_EndPoints(record->curve[i], &s, &e)) continue;
            if (s > 0) IdList_Add(DBT_ID_BITS, set, s);
            if (e > 0) IdList_Add(DBT_ID_BITS, set, e);
        }
        Geom_MergeCoincidentPoints(set);
        Db_DeleteSet(DBT_ID_BITS, set);
    }

    // A flat boundary drawn roughly in the workplane faces the way the workplane does.
    double origin[3], normal[3], axis[3];
    const double* w = Pick_Workplane()->normal;
    if (Surf_BoundaryPlane(record, origin, normal, axis)) {
        const double dot = normal[0] * w[0] + normal[1] * w[1] + normal[2] * w[2];
        // The reversal has to come before the store, which writes the record as it stands. A
        // boundary that is not flat keeps its direction.
        if (dot < -FACE_WORKPLANE) Surf_ReverseBoundary(record);
    }
    return Surf_StoreBoundary(id, record, true) ? BOUNDARY_STORED : BOUNDARY_FAILED;
}

// ---- commands

namespace {}  // namespace

bool Surf_BoundaryFromScratch(int32_t set, int32_t scratchId)
{
    BoundaryRecord record;
    int32_t key = scratchId;
    if (!Db_Read(key, &record, set)) return false;
    std::vector<int32_t> all;
    // The loops of the scratch record are joined into one list, since the split and the ordering
    // work them out again. The record's other fields, such as its mapping surface, are carried
    // over.
    for (int32_t i = 0; i < BOUNDARY_MAX_CURVES && record.curve[i] != 0; i++) all.push_back(record.curve[i]);
    if (all.empty()) return false;
    std::memset(record.curve, 0, sizeof record.curve);
    std::memset(record.curveFlags, 0, sizeof record.curveFlags);
    const int32_t id = Db_Header()->nextFreeId[DBT_SURFACE];
    return Surf_ApplyBoundary(id, {all}, true, &record) == BOUNDARY_STORED;
}

// A surfaceId of 0 removes the mapping and makes the boundaries planar. Unreadable boundaries are
// skipped, but a failed write stops the run and leaves the earlier ones changed.
bool Surf_ApplyBoundaryMapping(const std::vector<int32_t>& boundaries, int32_t surfaceId)
{
    if (surfaceId != 0) {
        SurfaceRecord s;
        int32_t key = surfaceId;
        if (!Db_Read(key, &s)) return false;
        if (s.kind == SURF_BOUNDARY) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_MAP_BOUNDARY);
            return false;
        }
    }
    for (int32_t id : boundaries) {
        BoundaryRecord r;
        int32_t key = id;
        if (!Db_Read(key, &r)) continue;
        if (surfaceId == id) continue;  // a boundary never maps onto itself
        // The previous surface must be remembered before it is overwritten, so that its reference
        // can be released below.
        const int32_t old = r.mappingSurface;
        r.mappingSurface = surfaceId;
        r.mappingKind = surfaceId != 0 ? BND_MAP_SURFACE : BND_MAP_PLANAR;
        key = id;
        if (!Db_Write(key, &r)) return false;
        // The counts change only after a successful write, so they match what is stored. Moving
        // from surface 12 to 30 takes one reference from 12 and gives one to 30; choosing the same
        // surface again cancels out.
        if (old != 0) Db_AdjustRefCounts(DBT_SURFACE, SET_MAIN, old, old, 1, DBT_BOUNDARY, -1);
        if (surfaceId != 0) Db_AdjustRefCounts(DBT_SURFACE, SET_MAIN, surfaceId, surfaceId, 1, DBT_BOUNDARY, 1);
    }
    return true;
}
