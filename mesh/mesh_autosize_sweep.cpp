// The hex stage of automatic sizing: base/top search by walking a solid's faces, the solid's edge
// groups, and the check that the sizing written gives a sweep.
#include "mesh/mesh_autosize_sweep.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/surface_record.h"
#include "geometry/curve_length.h"
#include "geometry/topology.h"
#include "mesh/mesh_attributes.h"
#include "mesh/mesh_autosize_transfer.h"
#include "mesh/mesh_link.h"
#include "mesh/mesh_link_solid.h"
#include "mesh/mesh_surface_driver.h"

namespace {

constexpr double SWEEP_CORNER_DEGREES = 15.0;

// The faces of the solid holding each curve (indices into the face list).
using CurveFaces = std::map<int32_t, std::vector<size_t>>;

CurveFaces FacesOfCurves(const std::vector<SweepTopoFace>& faces)
{
    CurveFaces out;
    for (size_t f = 0; f < faces.size(); f++) {
        if (faces[f].outerGone) continue;
        for (const auto& loop : faces[f].loops)
            for (int32_t c : loop) {
                auto& v = out[c];
                if (std::find(v.begin(), v.end(), f) == v.end()) v.push_back(f);
            }
    }
    return out;
}

bool FourSided(const SweepTopoFace& f)
{
    return !f.outerGone && f.loops.size() == 1 && f.loops[0].size() >= 4 && f.sides.size() == f.loops[0].size() &&
           f.sides.back() == 3;
}

// A four-sided face's loop turned so that the side holding `cross` is side 0 (sides renumbered).
struct TurnedFace {
    std::vector<int32_t> curves, sides;
    std::vector<int32_t> Side(int32_t k) const
    {
        std::vector<int32_t> out;
        for (size_t i = 0; i < curves.size(); i++)
            if (sides[i] == k) out.push_back(curves[i]);
        return out;
    }
    int32_t FirstOf(int32_t k) const
    {
        for (size_t i = 0; i < curves.size(); i++)
            if (sides[i] == k) return curves[i];
        return 0;
    }
};

bool Turn(const SweepTopoFace& f, int32_t cross, TurnedFace* t)
{
    t->curves = f.loops[0];
    t->sides = f.sides;
    t->curves.push_back(0);
    t->sides.push_back(0);
    if (!Mesh_RotateLoopToSide(cross, static_cast<int32_t>(t->curves.size()), t->curves.data(), t->sides.data()))
        return false;
    t->curves.pop_back();
    t->sides.pop_back();
    const int32_t s0 = t->sides[0];
    for (int32_t& s : t->sides) s = (s - s0 + 4) % 4;
    return true;
}

size_t IndexOf(const std::vector<SweepTopoFace>& faces, int32_t surface)
{
    for (size_t i = 0; i < faces.size(); i++)
        if (faces[i].surface == surface) return i;
    return faces.size();
}

// The face across `curve` from face `from`; faces.size() when the curve's edge does not have
// exactly two faces.
size_t Across(const CurveFaces& cf, size_t count, int32_t curve, size_t from)
{
    auto it = cf.find(curve);
    if (it == cf.end() || it->second.size() != 2) return count;
    return it->second[0] == from ? it->second[1] : it->second[0];
}

// The walking search for the top of candidate base b; 0 when the candidate fails.
int32_t WalkForTop(const std::vector<SweepTopoFace>& faces, const CurveFaces& cf, size_t b, bool requireAll)
{
    std::set<int32_t> covered;
    std::map<size_t, int32_t> tally;
    std::set<size_t> touched;
    int32_t walks = 0;
    for (const auto& loop : faces[b].loops)
        for (int32_t c : loop) {
            if (covered.count(c)) continue;
            walks++;
            size_t cur = b;
            int32_t cross = c;
            std::set<size_t> visited{b};
            for (;;) {
                const size_t next = Across(cf, faces.size(), cross, cur);
                if (next == faces.size() || visited.count(next)) return 0;
                visited.insert(next);
                touched.insert(next);
                TurnedFace t;
                if (!FourSided(faces[next]) || !Turn(faces[next], cross, &t)) {
                    tally[next]++;
                    break;
                }
                if (cur == b)
                    for (int32_t k : t.Side(0)) covered.insert(k);
                cross = t.FirstOf(2);
                cur = next;
                if (cross == 0) return 0;
            }
        }
    if (walks == 0) return 0;
    int32_t top = 0;
    for (const auto& [f, n] : tally)
        if (n == walks && (top == 0 || faces[f].surface < top)) top = faces[f].surface;
    if (requireAll)
        for (size_t f = 0; f < faces.size(); f++)
            if (f != b && !faces[f].outerGone && !touched.count(f)) return 0;
    return top;
}

int32_t TopFor(const std::vector<SweepTopoFace>& faces, const CurveFaces& cf, size_t b, bool requireAll)
{
    std::set<size_t> attached;
    for (const auto& loop : faces[b].loops)
        for (int32_t c : loop) {
            auto it = cf.find(c);
            if (it == cf.end()) continue;
            for (size_t f : it->second)
                if (f != b) attached.insert(f);
        }
    if (attached.size() + 2 == faces.size()) {
        for (size_t f = 0; f < faces.size(); f++)
            if (f != b && !attached.count(f)) return faces[f].surface;
        return 0;
    }
    return WalkForTop(faces, cf, b, requireAll);
}

std::vector<int32_t> Sorted(std::vector<int32_t> v)
{
    for (int32_t& c : v) c = std::abs(c);
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

std::vector<int32_t> SolidFaces(const std::vector<SweepTopoFace>& faces)
{
    std::vector<int32_t> ids;
    for (const auto& f : faces) ids.push_back(f.surface);
    return ids;
}

}  // namespace

int32_t Mesh_FindSweepFacesIn(const std::vector<SweepTopoFace>& faces, const SweepPairQuality& quality, int32_t* base,
                              int32_t* top)
{
    *base = *top = 0;
    std::vector<SweepFaceShape> shapes;
    for (const auto& f : faces) {
        if (f.outerGone || f.loops.empty()) continue;
        const int32_t sides = f.sides.empty() ? static_cast<int32_t>(f.loops[0].size()) : f.sides.back() + 1;
        shapes.push_back({f.surface, static_cast<int32_t>(f.loops.size()), f.loops.size() == 1 ? sides : 0});
    }
    int32_t u = 0, v = 0;
    if (const int32_t refusal = Mesh_PreferredSweepFaces(shapes, &u, &v)) return refusal;
    const CurveFaces cf = FacesOfCurves(faces);

    std::vector<size_t> candidates;
    if (u != 0) {
        candidates.push_back(IndexOf(faces, u));
        if (v != 0) candidates.push_back(IndexOf(faces, v));
    } else {
        for (size_t f = 0; f < faces.size(); f++)
            if (!faces[f].outerGone) candidates.push_back(f);
    }
    const bool compare = u == 0 && quality;
    double bestValue = 0.0;
    int32_t bestCount = 0;
    for (size_t b : candidates) {
        if (b >= faces.size()) continue;
        const int32_t t = TopFor(faces, cf, b, u == 0);
        if (t == 0) continue;
        if (u != 0) {
            // A preferred base must reach the other preferred face; any other top refuses the solid.
            const int32_t other = faces[b].surface == u ? v : u;
            if (other != 0 && t != other) return MSG_HEX_NO_BASE;
            *base = faces[b].surface;
            *top = t;
            return 0;
        }
        if (!compare) {
            *base = faces[b].surface;
            *top = t;
            return 0;
        }
        int32_t count = 0;
        const double value = quality(faces[b].surface, t, &count);
        if (Mesh_BetterSweepCandidate(value, count, &bestValue, &bestCount) || *base == 0) {
            *base = faces[b].surface;
            *top = t;
        }
    }
    return *base != 0 ? 0 : MSG_HEX_NO_BASE;
}

bool Mesh_BuildSweepEdgeGroupsIn(const std::vector<SweepTopoFace>& faces, int32_t base, int32_t top,
                                 int32_t baseApproach, const std::vector<int32_t>& baseLoop5,
                                 const std::vector<int32_t>& baseSides5, EdgeGroupList* list)
{
    const size_t b = IndexOf(faces, base), t = IndexOf(faces, top);
    if (b >= faces.size() || t >= faces.size() || faces[b].loops.size() != faces[t].loops.size()) return false;
    const CurveFaces cf = FacesOfCurves(faces);
    int32_t nextGroup = 1;
    for (const EdgeGroup& m : *list) nextGroup = std::max(nextGroup, m.group + 1);
    std::set<int32_t> covered;
    bool allWalked = true;
    for (const auto& loop : faces[b].loops)
        for (int32_t c : loop) {
            if (covered.count(c)) continue;
            size_t cur = b;
            int32_t cross = c, g = -1, sideFaces = 0;
            size_t last = list->size(), side1 = 0, side3 = 0;
            std::vector<int32_t> firstList, secondList;
            std::set<size_t> visited{b};
            for (;;) {
                const size_t next = Across(cf, faces.size(), cross, cur);
                if (next == t) {
                    if (last < list->size()) (*list)[last].kind = 2;
                    if (sideFaces == 1) {
                        (*list)[side1].group = 0;
                        (*list)[side3].group = 0;
                    } else if (sideFaces > 1) {
                        list->push_back({3, 0, Sorted(firstList)});
                        list->push_back({3, 0, Sorted(secondList)});
                    }
                    break;
                }
                TurnedFace tf;
                if (next == faces.size() || visited.count(next) || !FourSided(faces[next]) ||
                    !Turn(faces[next], cross, &tf)) {
                    allWalked = false;
                    covered.insert(c);
                    break;
                }
                visited.insert(next);
                if (cur == b) {
                    g = nextGroup++;
                    list->push_back({1, g, Sorted(tf.Side(0))});
                    for (int32_t k : tf.Side(0)) covered.insert(k);
                }
                const int32_t h = nextGroup++;
                const std::vector<int32_t> s1 = tf.Side(1), s3 = tf.Side(3);
                side1 = list->size();
                list->push_back({3, h, Sorted(s1)});
                side3 = list->size();
                list->push_back({3, h, Sorted(s3)});
                firstList.insert(firstList.end(), s1.begin(), s1.end());
                secondList.insert(secondList.end(), s3.begin(), s3.end());
                last = list->size();
                list->push_back({4, g, Sorted(tf.Side(2))});
                sideFaces++;
                cross = tf.FirstOf(2);
                cur = next;
            }
        }
    // A mapped base keeps its own opposite sides equal as well.
    if ((baseApproach == APPROACH_MAPPED_FOUR_CORNER || baseApproach == APPROACH_MAPPED_THREE_CORNER) &&
        baseSides5.size() == baseLoop5.size() && !baseLoop5.empty()) {
        auto side = [&](int32_t k) {
            std::vector<int32_t> out;
            for (size_t i = 0; i < baseLoop5.size(); i++)
                if (baseSides5[i] == k) out.push_back(baseLoop5[i]);
            return Sorted(out);
        };
        const int32_t g = nextGroup++;
        list->push_back({1, g, side(0)});
        list->push_back({1, g, side(2)});
        if (baseApproach == APPROACH_MAPPED_FOUR_CORNER) {
            const int32_t h = nextGroup++;
            list->push_back({1, h, side(1)});
            list->push_back({1, h, side(3)});
        }
    }
    return allWalked;
}

namespace {

// The loops of one face after suppressed loops are dropped; with one loop of at least four
// entries the list is turned to start at a corner and sides receives each curve's side.
bool FaceLoops(int32_t id, double degrees, std::vector<std::vector<int32_t>>* loops, std::vector<int32_t>* sides,
               bool* outerGone, double* largestCosine, int32_t* entries)
{
    loops->clear();
    sides->clear();
    *outerGone = false;
    SurfaceRecord s;
    if (!Db_Read(id, &s)) return false;
    int32_t flag = 0, nLoops = 0, count = 0, *raw = nullptr;
    if (!Surf_GetOrientedCurves(id, &flag, &nLoops, &count, &raw)) return false;
    std::vector<int32_t> list(raw, raw + count);
    Surf_FreeCurves(flag, raw);
    if (entries != nullptr) *entries = count;
    if (nLoops > 1 && !Mesh_DropSuppressedLoops(&nLoops, &count, list.data())) {
        *outerGone = true;
        return true;
    }
    list.resize(static_cast<size_t>(count));
    if (nLoops == 1 && count >= 5) {  // four curves and the closing 0
        int32_t* table = nullptr;
        if (Mesh_AssignLoopSides(id, &s, count, degrees, list.data(), &table, largestCosine) && table != nullptr) {
            sides->assign(table, table + count - 1);
            delete[] table;
        }
    }
    std::vector<int32_t> loop;
    for (int32_t c : list) {
        if (c == 0) {
            if (!loop.empty()) loops->push_back(loop);
            loop.clear();
        } else {
            loop.push_back(std::abs(c));
        }
    }
    if (!loop.empty()) loops->push_back(loop);
    if (loops->size() != 1 || sides->size() != (*loops)[0].size()) sides->clear();
    return true;
}

}  // namespace

bool Mesh_ReadSweepFaces(int32_t solid, std::vector<SweepTopoFace>* faces)
{
    faces->clear();
    int32_t flag = 0, count = 0, *list = nullptr;
    if (!Vol_GetSurfaces(solid, &flag, &count, &list)) return false;
    std::vector<int32_t> ids(list, list + count);
    Vol_FreeSurfaces(flag, list);
    for (int32_t id : ids) {
        SweepTopoFace f{std::abs(id), {}, {}, false};
        if (!FaceLoops(f.surface, SWEEP_CORNER_DEGREES, &f.loops, &f.sides, &f.outerGone, nullptr, nullptr)) continue;
        faces->push_back(std::move(f));
    }
    return !faces->empty();
}

double Mesh_FacePairCornerQuality(int32_t a, int32_t b, int32_t* count)
{
    double best = 0.0;
    *count = 0;
    for (int32_t id : {a, b}) {
        std::vector<std::vector<int32_t>> loops;
        std::vector<int32_t> sides;
        bool gone = false;
        double cosine = 0.0;
        int32_t entries = 0;
        if (!FaceLoops(id, SWEEP_CORNER_DEGREES, &loops, &sides, &gone, &cosine, &entries)) continue;
        if (!sides.empty()) best = std::max(best, cosine);
        *count = std::max(*count, entries);
    }
    return best;
}

bool Mesh_FindSweepFaces(int32_t solid, const std::vector<int32_t>& pairs, bool adjustColours, bool report,
                         int32_t* base, int32_t* top)
{
    *base = *top = 0;
    std::vector<SweepTopoFace> faces;
    if (!Mesh_ReadSweepFaces(solid, &faces)) {
        if (report) Msg_Print(MSGF_ERROR, MSG_HEX_NO_BASE, static_cast<long>(solid));
        return false;
    }
    SweepPairQuality quality;
    if (!pairs.empty()) quality = [](int32_t b, int32_t t, int32_t* n) { return Mesh_FacePairCornerQuality(b, t, n); };
    const int32_t result = Mesh_FindSweepFacesIn(faces, quality, base, top);
    if (result != 0) {
        if (result != MSG_HEX_NO_BASE) Mesh_ReportHexFailure(solid, result, SolidFaces(faces), adjustColours, report);
        Mesh_ReportHexFailure(solid, MSG_HEX_NO_BASE, SolidFaces(faces), adjustColours, report);
        *base = *top = 0;
        return false;
    }
    // A top that already carries its own approach, or a link to another face, serves as base.
    SurfaceRecord t;
    if (Db_Read(*top, &t) && t.meshApproach != APPROACH_NOT_SPECIFIED &&
        (t.meshApproach != APPROACH_LINK_TO_SURFACE || t.meshCorner[0] != *base))
        std::swap(*base, *top);
    return true;
}

bool Mesh_BuildSweepEdgeGroups(int32_t solid, int32_t base, int32_t top, EdgeGroupList* list)
{
    std::vector<SweepTopoFace> faces;
    if (!Mesh_ReadSweepFaces(solid, &faces)) return false;
    SurfaceRecord s;
    std::vector<std::vector<int32_t>> loops5;
    std::vector<int32_t> sides5;
    int32_t approach = 0;
    if (Db_Read(base, &s)) {
        approach = s.meshApproach;
        bool gone = false;
        if (approach == APPROACH_MAPPED_FOUR_CORNER || approach == APPROACH_MAPPED_THREE_CORNER)
            FaceLoops(base, 5.0, &loops5, &sides5, &gone, nullptr, nullptr);
    }
    return Mesh_BuildSweepEdgeGroupsIn(faces, base, top, approach,
                                       loops5.size() == 1 ? loops5[0] : std::vector<int32_t>{}, sides5, list);
}

bool Mesh_CheckSweepMapping(const std::vector<SweepFaces>& records)
{
    for (const SweepFaces& r : records) {
        std::vector<SweepTopoFace> faces;
        if (!Mesh_ReadSweepFaces(r.solid, &faces)) continue;
        bool ok = true;
        // The edge chains walked from each base vertex to its top partner carry one total.
        SurfaceRecord bs, ts;
        std::map<int32_t, int32_t> pointMap, edgeMap;
        if (Db_Read(r.base, &bs) && Db_Read(r.top, &ts) &&
            Link_MatchFaceVertices(r.solid, r.base, &bs, r.top, &ts, &pointMap, &edgeMap)) {
            std::map<int32_t, int32_t> totals;
            for (const auto& [edge, from] : edgeMap) totals[from] += Curve_DivisionCount(edge, true);
            for (const auto& [from, total] : totals) ok = ok && total == totals.begin()->second;
        }
        for (const SweepTopoFace& f : faces) {
            if (!ok) break;
            if (f.surface == r.base || f.surface == r.top) continue;
            SurfaceRecord s;
            if (Db_Read(f.surface, &s) && s.underlying != 0) continue;
            if (f.outerGone) return false;
            if (!FourSided(f)) {
                ok = false;
                break;
            }
            int32_t total[4] = {0, 0, 0, 0};
            for (size_t i = 0; i < f.sides.size(); i++) total[f.sides[i]] += Curve_DivisionCount(f.loops[0][i], true);
            if (total[0] != total[2] || total[1] != total[3]) {
                ok = false;
                break;
            }
        }
        if (!ok) Mesh_ReportHexFailure(r.solid, MSG_HEX_SIZING, SolidFaces(faces), true, true);
    }
    return true;
}

void Mesh_SizeForHexSweep(const std::vector<int32_t>& solids, const std::vector<int32_t>& pairs, bool adjustColours)
{
    std::vector<int32_t> order(solids);
    std::sort(order.begin(), order.end());
    order.erase(std::unique(order.begin(), order.end()), order.end());
    std::vector<SweepFaces> records;
    std::vector<EdgeGroupList> lists;
    for (int32_t solid : order) {
        int32_t base = 0, top = 0;
        if (!Mesh_FindSweepFaces(solid, pairs, adjustColours, true, &base, &top)) continue;
        records.push_back({base, top, solid});
        lists.emplace_back();
        Mesh_BuildSweepEdgeGroups(solid, base, top, &lists.back());
    }
    Mesh_LinkSweepFaces(pairs, records);

    // The face-pair list: the matched runs of each pair, as two members of one group.
    EdgeGroupList pairList;
    if (!pairs.empty() && !Mesh_MatchFaceEdgeGroups(pairs, &pairList)) return;
    lists.push_back(std::move(pairList));
    Mesh_AddSharedEdgeGroups(&lists);
    Mesh_EqualizeEdgeGroups(&lists);
    if (!pairs.empty()) Mesh_TransferCustomMeshPoints(lists.back());
    Mesh_CheckSweepMapping(records);
}
