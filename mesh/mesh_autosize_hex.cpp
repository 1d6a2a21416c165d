// Base and top choice for swept hexahedral sizing: preferences, candidate comparison, loop turning.
#include "mesh/mesh_autosize_hex.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/surface_record.h"
#include "mesh/mesh_attributes.h"

namespace {

// Decides which faces a solid is swept between and joins the sweeps of touching solids. The first
// functions work on plain shape data: they pick preferred faces, compare candidates and turn a
// loop so that a wanted side comes first. Mesh_LinkSweepFaces has Mesh_ChainSweepFaces order the
// sweeps into links and then writes these into the surface records. Mesh_AddSharedEdgeGroups works
// on edge groups instead, adding copies of solid members through which the solids' groups and the
// face-pair groups can later merge.
constexpr uint16_t REFUSED_COLOUR = 4;

}  // namespace

// Faces with several loops take precedence, then faces with more than four sides, then those with
// three or fewer; four-sided faces express no preference. A box therefore returns 0 with both
// outputs 0, a triangular prism returns its two triangles, and a tetrahedron, with four triangles,
// is refused. On refusal both outputs stay 0.
int32_t Mesh_PreferredSweepFaces(const std::vector<SweepFaceShape>& faces, int32_t* u, int32_t* v)
{
    *u = *v = 0;
    std::vector<int32_t> holed, many, three;
    for (const SweepFaceShape& f : faces) {
        if (f.loops > 1) holed.push_back(f.surface);
        else if (f.loops == 1 && f.sides > 4) many.push_back(f.surface);
        else if (f.loops == 1 && f.sides <= 3) three.push_back(f.surface);
    }
    // Returns 0 so that callers can return its result directly as success; the order of faces
    // decides which one becomes u.
    auto take = [&](const std::vector<int32_t>& list) {
        *u = list.empty() ? 0 : list[0];
        *v = list.size() > 1 ? list[1] : 0;
        return 0;
    };
    if (!holed.empty()) {
        if (holed.size() == 1) return MSG_HEX_BLIND_HOLE;
        if (holed.size() > 2) return MSG_HEX_HOLES;
        return take(holed);
    }
    // One such face is enough here, leaving v at 0, whereas faces with holes or three sides must
    // come in twos.
    if (!many.empty()) return many.size() > 2 ? MSG_HEX_MANY_SIDED : take(many);
    if (three.empty()) return 0;
    return three.size() == 2 ? take(three) : MSG_HEX_TRIANGLES;
}

bool Mesh_BetterSweepCandidate(double value, int32_t count, double* bestValue, int32_t* bestCount)
{
    bool wins;
    // Corner values decide as soon as either exceeds 0.5, otherwise entry counts if either exceeds
    // 4, otherwise the values again. Against a best of 0.3 with 4 entries, a candidate of 0.1 with
    // 6 wins on count. Equal candidates win too, so the later one replaces the earlier.
    if (value > 0.5 || *bestValue > 0.5) wins = !(value < *bestValue);
    else if (count > 4 || *bestCount > 4) wins = !(count < *bestCount);
    else wins = !(value < *bestValue);
    if (wins) {
        *bestValue = value;
        *bestCount = count;
    }
    return wins;
}

bool Mesh_RotateLoopToSide(int32_t curve, int32_t count, int32_t* curves, int32_t* sides)
{
    const int32_t n = count - 1;  // the last entry is the loop's 0
    if (n < 1) return false;
    int32_t at = -1;
    for (int32_t i = 0; i < n && at < 0; i++)
        if (std::abs(curves[i]) == std::abs(curve)) at = i;
    if (at < 0) return false;
    // The run of that side starts after the last entry of another side before it (cyclically).
    int32_t start = at;
    // Walks backwards round the loop, since a side may straddle the end of the array. Curves
    // 7,8,9,5 on sides 0,1,1,0 with curve 7 wanted start at entry 3 and become 5,7,8,9 on sides
    // 0,0,1,1. The step limit ends the walk when all entries lie on one side.
    for (int32_t step = 0; step < n; step++) {
        const int32_t before = (start + n - 1) % n;
        if (sides[before] != sides[at]) break;
        start = before;
    }
    // Copies are needed because the rotation overwrites entries it has yet to read.
    std::vector<int32_t> c(curves, curves + n), s(sides, sides + n);
    for (int32_t i = 0; i < n; i++) {
        curves[i] = c[(start + i) % n];
        sides[i] = s[(start + i) % n];
    }
    return true;
}

void Mesh_ReportHexFailure(int32_t solid, int32_t message, const std::vector<int32_t>& faces, bool adjustColours,
                           bool report)
{
    if (report) Msg_Print(MSGF_ERROR, message, static_cast<long>(solid));
    if (!adjustColours) return;
    for (int32_t id : faces) {
        SurfaceRecord s;
        int32_t key = id;
        if (!Db_Read(key, &s)) continue;
        s.color = REFUSED_COLOUR;
        key = id;
        Db_Write(key, &s);
    }
}

namespace {

// Returns the face paired with the given one in the first pair that names it, or 0 when the face
// touches nothing.
int32_t PartnerOf(const std::vector<int32_t>& pairs, int32_t face)
{
    for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
        if (pairs[i] == face) return pairs[i + 1];
        if (pairs[i + 1] == face) return pairs[i];
    }
    return 0;
}

// The unused record holding face as base or top, -1 when none.
int32_t HolderOf(const std::vector<SweepFaces>& records, const std::vector<bool>& used, int32_t face)
{
    for (size_t r = 0; r < records.size(); r++)
        if (!used[r] && (records[r].base == face || records[r].top == face)) return static_cast<int32_t>(r);
    return -1;
}

// Extends a chain from its last second face across pairs and the sweeps they lead into; stops
// after a sweep link whose second face is stopAt (when nonzero).
void FollowChain(const std::vector<SweepFaces>& records, const std::vector<int32_t>& pairs, std::vector<bool>* used,
                 std::vector<SweepLink>* chain, int32_t stopAt)
{
    // The chain must already hold a link. Each full round uses up a record, so the guard is enough
    // to visit them all.
    for (size_t guard = 0; guard <= records.size(); guard++) {
        const int32_t last = chain->back().second;
        if (stopAt != 0 && last == stopAt) return;
        const int32_t p = PartnerOf(pairs, last);
        if (p == 0) return;
        // The link across the pair is added before a record is looked up, so a chain may end on a
        // touching face that no unused record holds.
        chain->push_back({last, p, 0});
        const int32_t r = HolderOf(records, *used, p);
        if (r < 0) return;
        const SweepFaces& s = records[static_cast<size_t>(r)];
        // Entering a solid through its top runs it backwards, which the negative solid number
        // records.
        const bool fromBase = s.base == p;
        chain->push_back({p, fromBase ? s.top : s.base, fromBase ? s.solid : -s.solid});
        (*used)[static_cast<size_t>(r)] = true;
    }
}

}  // namespace

std::vector<SweepLink> Mesh_ChainSweepFaces(const std::vector<SweepFaces>& records, const std::vector<int32_t>& pairs,
                                            std::vector<int32_t>* leftover)
{
    std::vector<SweepLink> out;
    std::vector<bool> used(records.size(), false);
    leftover->clear();
    // Chains that start at a sweep face touching nothing: from bases, then from tops.
    for (const bool fromTop : {false, true}) {
        for (bool added = true; added;) {
            added = false;
            for (size_t r = 0; r < records.size(); r++) {
                if (used[r]) continue;
                const SweepFaces& s = records[r];
                const int32_t start = fromTop ? s.top : s.base;
                // Only an untouched face can head an open chain. With sweeps 1-2 and 3-4 and the
                // pair 2,3, face 1 starts the chain 1 to 2, 2 to 3, 3 to 4; the second sweep is
                // then marked used and starts nothing itself.
                if (PartnerOf(pairs, start) != 0) continue;
                std::vector<SweepLink> chain = {{start, fromTop ? s.base : s.top, fromTop ? -s.solid : s.solid}};
                used[r] = true;
                FollowChain(records, pairs, &used, &chain, 0);
                out.insert(out.end(), chain.begin(), chain.end());
                added = true;
            }
        }
    }
    // Rings: every sweep face paired. The ring is cut before the link that would lead back into
    // the partner of the base it started from.
    for (size_t r = 0; r < records.size(); r++) {
        if (used[r]) continue;
        const int32_t b = records[r].base, bp = PartnerOf(pairs, b);
        if (bp == 0) continue;
        bool ring = false;
        // The trial walk marks a copy, so a walk that does not close leaves the records free for
        // others. It leaves r through its base and finds a ring when it comes back out of that
        // same base.
        std::vector<bool> seen = used;
        int32_t face = b;
        for (size_t guard = 0; guard <= records.size() && !ring; guard++) {
            const int32_t p = PartnerOf(pairs, face);
            if (p == 0) break;
            const int32_t h = HolderOf(records, seen, p);
            if (h < 0) break;  // a partner no record holds: no chain is started
            seen[static_cast<size_t>(h)] = true;
            const SweepFaces& s = records[static_cast<size_t>(h)];
            face = s.base == p ? s.top : s.base;
            ring = face == b;
        }
        if (!ring) continue;
        // Sweeps 1-2 and 3-4 with pairs 2,3 and 4,1 give b = 1 and bp = 4. The chain grows to 4 to
        // 1, 1 to 2, 2 to 3, 3 to 4; the last link is removed, so face 4 heads the chain and is
        // linked to nothing.
        std::vector<SweepLink> chain = {{bp, b, 0}, {b, records[r].top, records[r].solid}};
        used[r] = true;
        FollowChain(records, pairs, &used, &chain, bp);
        if (chain.back().second == bp && chain.back().solid != 0) chain.pop_back();
        out.insert(out.end(), chain.begin(), chain.end());
    }
    for (size_t r = 0; r < records.size(); r++)
        if (!used[r]) {
            out.push_back({records[r].base, records[r].top, records[r].solid});
            leftover->push_back(records[r].solid);
        }
    return out;
}

void Mesh_LinkSweepFaces(const std::vector<int32_t>& pairs, const std::vector<SweepFaces>& records)
{
    std::vector<int32_t> leftover;
    const std::vector<SweepLink> links = Mesh_ChainSweepFaces(records, pairs, &leftover);
    for (int32_t solid : leftover) Msg_Print(MSGF_ERROR, MSG_HEX_NO_CHAIN, static_cast<long>(solid));
    auto edit = [](int32_t id, auto change) {
        SurfaceRecord s;
        int32_t key = id;
        if (!Db_Read(key, &s)) return;
        change(&s);
        key = id;
        Db_Write(key, &s);
    };
    // All old links are cleared before any new one is written, because a face is usually second in
    // one link and first in the next; clearing link by link would erase fresh links. Faces with
    // another approach keep it here.
    for (const SweepLink& l : links)
        for (int32_t id : {l.first, l.second})
            edit(id, [](SurfaceRecord* s) {
                if (s->meshApproach != APPROACH_LINK_TO_SURFACE) return;
                s->meshApproach = 0;
                s->meshCorner[0] = 0;
            });
    for (const SweepLink& l : links)
        edit(l.second, [&](SurfaceRecord* s) {
            s->meshApproach = APPROACH_LINK_TO_SURFACE;
            s->meshCorner[0] = l.first;
        });
}

namespace {

constexpr int32_t KIND_COPY = 5;

const EdgeGroup* SolidMemberHolding(const std::vector<EdgeGroupList>& lists, int32_t curve)
{
    // The last list holds the face pairs and is left out. The result points into a list and is
    // valid only while that list does not grow.
    for (size_t l = 0; l + 1 < lists.size(); l++)
        for (const EdgeGroup& m : lists[l])
            if (m.group != EDGEGROUP_DROPPED && std::find(m.curves.begin(), m.curves.end(), curve) != m.curves.end())
                return &m;
    return nullptr;
}

}  // namespace

void Mesh_AddSharedEdgeGroups(std::vector<EdgeGroupList>* lists)
{
    if (lists->empty()) return;
    EdgeGroupList& pairs = lists->back();
    int32_t next = 0;
    for (const EdgeGroup& m : pairs) next = std::max(next, m.group + 1);
    std::vector<int32_t> handled;
    // Fixed before the loop, so the copies appended below are not themselves walked as pairs.
    const size_t pairCount = pairs.size();
    for (size_t j = 0; j + 1 < pairCount; j += 2) {
        if (pairs[j].curves.empty() || pairs[j + 1].curves.empty()) continue;
        const int32_t first = pairs[j].curves[0];
        // Several pairs can lead to the same two members; the curves already copied keep them from
        // being added again.
        if (std::find(handled.begin(), handled.end(), first) != handled.end()) continue;
        const EdgeGroup* a = SolidMemberHolding(*lists, first);
        if (a == nullptr || a->curves.size() < 2) continue;
        const EdgeGroup* b = SolidMemberHolding(*lists, pairs[j + 1].curves[0]);
        if (b == nullptr || b->curves.size() != a->curves.size()) continue;
        // Both copies share a new number and so form one group. As each has exactly the curves of
        // its original, Mesh_EqualizeEdgeGroups merges that group with the originals' groups.
        EdgeGroup ca{KIND_COPY, next, a->curves}, cb{KIND_COPY, next, b->curves};
        next++;
        handled.insert(handled.end(), ca.curves.begin(), ca.curves.end());
        handled.insert(handled.end(), cb.curves.begin(), cb.curves.end());
        pairs.push_back(ca);  // a and b point into the solids' lists, not into pairs
        pairs.push_back(cb);
    }
}
