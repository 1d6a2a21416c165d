// Edge groups: building members from lists and loop sides, merging groups that share a member,
// and spreading counts so that every member of a group carries the same total.
#include "mesh/mesh_autosize_groups.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/curve_mesh_segments_record.h"
#include "core/records/curve_record.h"
#include "core/util/vec_math.h"
#include "geometry/curve_eval.h"
#include "geometry/curve_length.h"
#include "mesh/mesh_curve_sizes.h"
#include "mesh/mesh_size_word.h"

namespace {

// Builds members, each a set of curve IDs, and brings the members of a group to one common element
// total. The two adding functions append to a caller's list; Mesh_EqualizeEdgeGroups copies all
// lists into one array, joins groups through equal members and hands each group to
// Mesh_EqualizeEdgeGroup. A temporary bit-set list carries settled curves from group to group, so
// a later group has to work around counts that an earlier one wrote. Results go straight into the
// curve records, while the callers' member lists stay unchanged.
constexpr int32_t MSG_INCONSISTENT = 11206;
constexpr int32_t KEPT_BITS =
    CURVE_MESH_BY_LENGTH | static_cast<int32_t>(CURVE_MESH_CENTER_MASK) | CURVE_MESH_KIND_MASK;

bool SameCurves(const EdgeGroup& a, const EdgeGroup& b) { return a.curves == b.curves; }

// Size decides first, then the IDs, so members with identical curves become neighbours; the
// merging pass compares neighbours only.
bool ByCurves(const EdgeGroup& a, const EdgeGroup& b)
{
    if (a.curves.size() != b.curves.size()) return a.curves.size() < b.curves.size();
    return a.curves < b.curves;
}

bool ByGroup(const EdgeGroup& a, const EdgeGroup& b)
{
    if (a.group != b.group) return a.group < b.group;
    // Dropped entries rank as equal among themselves, and their high number sorts them behind the
    // live groups.
    if (a.group == EDGEGROUP_DROPPED) return false;
    // The largest member leads its group, because Mesh_EqualizeEdgeGroups takes a group's turn
    // from its first member.
    return a.curves.size() > b.curves.size();
}

// Gives the curve n elements (clamped to 1..65535 and reported), drops its custom mesh.
void SetCount(int32_t curveId, int64_t n)
{
    CurveRecord c;
    int32_t key = curveId;
    if (!Db_Read(key, &c)) return;
    int32_t count = 0;
    Mesh_ClampCount(n, &count);
    Mesh_SetCurveSize(curveId, count | (c.meshDivisions & KEPT_BITS), c.meshBias == 0.0f ? 1.0 : c.meshBias);
}

double QuickLength(int32_t curveId)
{
    CurveRecord c;
    // One buffer shared by all calls, so this must not run on two threads at once.
    static BsplineRecord b;
    return Curve_ReadById(curveId, &c, &b) ? Curve_Length(&c, &b, true) : 0.0;
}

}  // namespace

bool Mesh_AddEdgeGroupFromList(int32_t group, int32_t kind, size_t capacity, EdgeGroupList* list, int32_t curveSet)
{
    if (list->size() >= capacity) return false;
    EdgeGroup g{kind, group, {}};
    // An empty set still appends a member without curves; Mesh_EqualizeEdgeGroups passes over such
    // members.
    for (int32_t id = IdList_Next(DBT_ID_BITS, curveSet, -1); id != ID_NONE_UP;
         id = IdList_Next(DBT_ID_BITS, curveSet, id))
        g.curves.push_back(id);
    list->push_back(std::move(g));
    return true;
}

bool Mesh_AddEdgeGroupFromSide(int32_t group, int32_t side, int32_t kind, int32_t runLength, const int32_t* loop,
                               int32_t count, const int32_t* sides, size_t capacity, EdgeGroupList* list,
                               int32_t* first, int32_t addTo)
{
    if (list->size() >= capacity) return false;
    EdgeGroup g{kind, group, {}};
    int32_t start = 0, end = 0;
    if (sides != nullptr) {
        // The change is counted on the last entry of a side, and the increment then moves start
        // onto the next side. With sides 0,0,1,1,2 and side 1, start stops at 2 and the run ends
        // at 4. If the loop has too few sides, start reaches the closing 0 and the member stays
        // empty.
        for (int32_t changes = 0; start < count && loop[start] != 0 && changes < side; start++)
            if (start + 1 < count && loop[start + 1] != 0 && sides[start + 1] != sides[start]) changes++;
        end = start;
        while (end < count && loop[end] != 0 && sides[end] == sides[start]) end++;
    } else {
        end = std::min(runLength, count);
    }
    for (int32_t i = start; i < end && loop[i] != 0; i++) {
        g.curves.push_back(std::abs(loop[i]));
        if (addTo != 0) IdList_Add(DBT_ID_BITS, addTo, std::abs(loop[i]));
    }
    // Must be read before the sort, since it reports the first curve in loop order, not the
    // smallest ID.
    if (first != nullptr) *first = g.curves.empty() ? 0 : g.curves.front();
    std::sort(g.curves.begin(), g.curves.end());
    list->push_back(std::move(g));
    return true;
}

bool Mesh_EqualizeEdgeGroup(const EdgeGroup* members, size_t count, int32_t fixedSet)
{
    // A member whose curves are all fixed dictates the target, even when an open member has a
    // larger total; without one, the largest total wins. Open totals of 12 and 9 give 12, but a
    // fixed member of 10 beside them gives 10. Disagreement returns false here, before any count
    // is written.
    int64_t target = 0;
    bool anyFixed = false;
    for (size_t m = 0; m < count; m++) {
        int64_t total = 0;
        bool allFixed = true;
        for (int32_t c : members[m].curves) {
            total += Curve_DivisionCount(c, true);
            allFixed = allFixed && IdList_Contains(DBT_ID_BITS, fixedSet, c);
        }
        if (allFixed && !members[m].curves.empty()) {
            if (anyFixed && total != target) return false;
            if (!anyFixed) target = total;
            anyFixed = true;
        } else if (!anyFixed) {
            target = std::max(target, total);
        }
    }
    for (size_t m = 0; m < count; m++) {
        const std::vector<int32_t>& curves = members[m].curves;
        if (curves.size() == 1) {
            SetCount(curves[0], target);
            IdList_Add(DBT_ID_BITS, fixedSet, curves[0]);
            continue;
        }
        // r is what the open curves must add up to, s what they have now and S their summed
        // length.
        int64_t r = target, s = 0;
        double S = 0.0;
        std::vector<int32_t> open;
        for (int32_t c : curves) {
            if (IdList_Contains(DBT_ID_BITS, fixedSet, c)) {
                r -= Curve_DivisionCount(c, true);
            } else {
                open.push_back(c);
                s += Curve_DivisionCount(c, true);
                S += QuickLength(c);
            }
        }
        if (r == s || open.empty()) continue;
        // Each open curve gets a share of the missing elements by length, and r, s and S then
        // shrink to the curves still to come, so rounding carries forward. Target 20 with counts 4
        // and 6 and lengths 2 and 3: the first gains 10 * 2/5 = 4 and gets 8, the last gains 12 -
        // 6 = 6 and gets 12.
        for (size_t k = 0; k < open.size(); k++) {
            const int32_t c = open[k];
            const int64_t n = Curve_DivisionCount(c, true);
            const double len = QuickLength(c);
            // The last open curve takes what is left, so the member's total meets the target.
            const int64_t u =
                k + 1 == open.size() ? r - s : (S > 0.0 ? Vec_Round(static_cast<double>(r - s) * (len / S)) : 0);
            SetCount(c, n + u);
            IdList_Add(DBT_ID_BITS, fixedSet, c);
            r -= n + u;
            s -= n;
            S -= len;
        }
    }
    return true;
}

bool Mesh_EqualizeEdgeGroups(std::vector<EdgeGroupList>* lists)
{
    // Numbers of later lists are raised above every number used before.
    int32_t offset = 0, largest = -1;
    std::vector<EdgeGroup> all;
    for (size_t l = 0; l < lists->size(); l++) {
        int32_t top = largest;
        for (const EdgeGroup& g : (*lists)[l]) {
            // A member without curves would equal every other empty one and join unrelated groups.
            if (g.curves.empty()) continue;
            EdgeGroup c = g;
            c.group += offset;
            top = std::max(top, c.group);
            all.push_back(std::move(c));
        }
        largest = top;
        offset = largest + 1;
    }
    std::sort(all.begin(), all.end(), ByCurves);
    // Renumbering leaves the curve order intact, so the neighbours stay valid. Each merge removes
    // one group number, which ends the repetition.
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t i = 1; i < all.size(); i++) {
            if (!SameCurves(all[i], all[i - 1]) || all[i].group == all[i - 1].group) continue;
            const int32_t from = all[i].group, to = all[i - 1].group;
            for (EdgeGroup& g : all)
                if (g.group == from) g.group = to;
            changed = true;
        }
    }
    std::sort(all.begin(), all.end(), ByGroup);
    for (size_t i = 1; i < all.size(); i++)
        if (all[i].group == all[i - 1].group && SameCurves(all[i], all[i - 1])) all[i - 1].group = EDGEGROUP_DROPPED;
    // Brings the newly dropped members to the end, where the loop below stops at the first of
    // them.
    std::stable_sort(all.begin(), all.end(), ByGroup);

    const int32_t fixedSet = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, 3);
    IdList_Reserve(DBT_ID_BITS, fixedSet);
    size_t most = 0;
    for (const EdgeGroup& g : all)
        if (g.group != EDGEGROUP_DROPPED) most = std::max(most, g.curves.size());
    // Each group is handled once, when k equals the size of its largest member, so groups with
    // long members settle before those of single curves. A failed group is reported and the rest
    // still run. With no members, most is 0 and nothing happens.
    for (size_t k = most; k >= 1; k--) {
        for (size_t i = 0; i < all.size() && all[i].group != EDGEGROUP_DROPPED;) {
            size_t j = i;
            while (j < all.size() && all[j].group == all[i].group) j++;
            if (all[i].curves.size() == k && !Mesh_EqualizeEdgeGroup(&all[i], j - i, fixedSet))
                Msg_Print(MSGF_ERROR, MSG_INCONSISTENT, static_cast<long>(all[i].curves.front()));
            i = j;
        }
    }
    Db_DeleteSet(DBT_ID_BITS, fixedSet);
    return true;
}
