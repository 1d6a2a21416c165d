// Boundary surfaces from curves: loop ordering and its refusals, the split of a selection into an
// outer loop and holes, the hole and plane tests, reversal, the store with its counters, the
// mapping change, and the spline pieces of an arc judged against the circle.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "geometry/surf_store.h"
#include "geometry/surface_commands.h"
#include "views/workplane.h"
#include "geometry/cmd/surface_cmd.h"
#include "tests/geometry/geometry_fixture.h"

namespace {

constexpr double PI = 3.14159265358979323846;

class BoundaryTest : public GeometryTest {
public:
    static int32_t Line(Vec3 a, Vec3 b) { return Curve(CURVE_LINE, {a, b}); }
    // A counter-clockwise circle of radius r about (x, y, z) in a plane z = const.
    static int32_t Circle(double x, double y, double z, double r)
    {
        return Curve(CURVE_CIRCLE, {{x, y, z}, {x + r, y, z}, {x, y + r, z}, {x - r, y, z}, {x, y - r, z}});
    }
    // Arc about the origin in z = 0 from a0 to a1 degrees.
    static int32_t Arc(double r, double a0, double a1)
    {
        auto at = [r](double a) { return Vec3{r * std::cos(a * PI / 180), r * std::sin(a * PI / 180), 0}; };
        return Curve(CURVE_ARC, {{0, 0, 0}, at(a0), at((a0 + a1) / 2), at(a1)});
    }
    // The end of a loop entry in running direction (start when first is set).
    static Vec3 End(const LoopEntry& e, bool first)
    {
        CurveRecord c;
        BsplineRecord b;
        Read(e.curve, &c, &b);
        Vec3 p;
        EXPECT_TRUE(Curve_EvalPoint(&c, &b, (first != e.reversed) ? 0.0 : 1.0, p.data()));
        return p;
    }
    static void ExpectHeadToTail(const std::vector<LoopEntry>& loop, bool closed)
    {
        for (size_t k = 0; k + 1 < loop.size(); k++)
            EXPECT_LT(Dist(End(loop[k], false).data(), End(loop[k + 1], true).data()), 1e-9) << "after entry " << k;
        if (closed) {
            EXPECT_LT(Dist(End(loop.back(), false).data(), End(loop.front(), true).data()), 1e-9);
        }
    }
    static BoundaryRecord Stored(int32_t id)
    {
        BoundaryRecord r;
        EXPECT_TRUE(Get(DBT_BOUNDARY, SET_MAIN, id, &r));
        return r;
    }
    static int32_t Count(const BoundaryRecord& r)
    {
        int32_t n = 0;
        while (n < BOUNDARY_MAX_CURVES && r.curve[n] != 0) n++;
        return n;
    }
    // Signed area of the first loop projected on XY, from the loop's sampled running order.
    static double OuterArea(const BoundaryRecord& r)
    {
        double area = 0;
        std::vector<Vec3> pts;
        for (int32_t i = 0; i < BOUNDARY_MAX_CURVES && r.curve[i] != 0; i++) {
            const LoopEntry e{r.curve[i], (r.curveFlags[i] & BND_REVERSED) != 0};
            CurveRecord c;
            BsplineRecord b;
            Read(e.curve, &c, &b);
            for (int k = 0; k < 20; k++) {
                Vec3 p;
                Curve_EvalPoint(&c, &b, e.reversed ? 1 - k / 20.0 : k / 20.0, p.data());
                pts.push_back(p);
            }
            if (r.curveFlags[i] & BND_LOOP_LAST) break;
        }
        for (size_t k = 0; k < pts.size(); k++) {
            const Vec3& a = pts[k];
            const Vec3& b = pts[(k + 1) % pts.size()];
            area += a[0] * b[1] - b[0] * a[1];
        }
        return area / 2;
    }
};

TEST_F(BoundaryTest, LoopsCloseInAnyEntryOrderAndDirection)
{
    // A square whose sides are entered shuffled, two of them drawn backwards.
    const int32_t bottom = Line({0, 0, 0}, {4, 0, 0});
    const int32_t right = Line({4, 4, 0}, {4, 0, 0});
    const int32_t top = Line({4, 4, 0}, {0, 4, 0});
    const int32_t left = Line({0, 0, 0}, {0, 4, 0});
    std::vector<LoopEntry> loop;
    ASSERT_TRUE(Surf_OrderBoundaryLoop(true, {top, bottom, left, right}, 0, nullptr, &loop));
    ASSERT_EQ(loop.size(), 4u);
    EXPECT_EQ(loop.front().curve, top);  // the loop starts with the first curve entered
    ExpectHeadToTail(loop, true);

    // Two half circles touching at both ends, drawn the same way round and the opposite way.
    const int32_t upper = Arc(2, 0, 180), lower = Arc(2, 180, 360), lowerBack = Arc(2, 360, 180);
    for (int32_t second : {lower, lowerBack}) {
        ASSERT_TRUE(Surf_OrderBoundaryLoop(true, {upper, second}, 0, nullptr, &loop));
        ASSERT_EQ(loop.size(), 2u);
        ExpectHeadToTail(loop, true);
    }
    // A circle closes on itself; an open chain is a chain but no loop.
    EXPECT_TRUE(Surf_OrderBoundaryLoop(true, {Circle(0, 0, 0, 1)}, 0, nullptr, &loop));
    // An open chain entered out of order: the second entry is skipped and taken up later.
    EXPECT_TRUE(Surf_OrderBoundaryLoop(false, {left, right, top}, 0, nullptr, &loop));
    ExpectHeadToTail(loop, false);
    EXPECT_EQ(loop.size(), 3u);
    EXPECT_FALSE(Surf_OrderBoundaryLoop(true, {left, right, top}, 0, nullptr, &loop));
}

TEST_F(BoundaryTest, OrderingRefusesOpenBranchedAndDisconnectedCurves)
{
    const int32_t a = Line({0, 0, 0}, {1, 0, 0});
    const int32_t b = Line({1, 0, 0}, {1, 1, 0});
    const int32_t c = Line({1, 1, 0}, {0, 0, 0});
    const int32_t stem = Line({1, 0, 0}, {1, -1, 0});  // a T at a's end
    const int32_t far = Line({5, 5, 0}, {6, 5, 0});
    struct Case {
        std::vector<int32_t> curves;
        const char* what;
    } cases[] = {
        {{a}, "single open curve, named twice"},
        {{a, b, c, stem}, "branch"},
        {{a, b, c, far}, "disconnected"},
        {{a, stem, b, c}, "branch entered early"},
    };
    for (const Case& k : cases) {
        std::vector<LoopEntry> loop;
        EXPECT_FALSE(Surf_OrderBoundaryLoop(true, k.curves, 0, nullptr, &loop)) << k.what;
        EXPECT_NE(LastLine().find("do not form a single connected loop"), std::string::npos) << k.what;
    }
    std::vector<LoopEntry> loop;
    ASSERT_FALSE(Surf_OrderBoundaryLoop(true, {a}, 0, nullptr, &loop));
    EXPECT_NE(LastLine().find(std::to_string(a) + " and " + std::to_string(a)), std::string::npos) << LastLine();
}

TEST_F(BoundaryTest, PlateWithTwoHolesStoresOuterLoopFirstAndKeepsCounters)
{
    // The holes come first in ID order: the split must still pick the plate's outline as outer.
    const int32_t h1 = Circle(2, 2, 0, 0.5);
    const int32_t h2 = Circle(6, 3, 0, 1);
    std::vector<int32_t> all{h1, h2};
    all.push_back(Line({0, 0, 0}, {10, 0, 0}));
    all.push_back(Line({0, 5, 0}, {10, 5, 0}));
    all.push_back(Line({10, 0, 0}, {10, 5, 0}));
    all.push_back(Line({0, 5, 0}, {0, 0, 0}));

    std::vector<std::vector<int32_t>> groups;
    ASSERT_TRUE(Surf_SplitBoundaryLoops(all, &groups));
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].size(), 4u);

    BoundaryRecord r;
    std::memset(&r, 0, sizeof r);
    const int32_t id = Db_Header()->nextFreeId[DBT_SURFACE];
    ASSERT_EQ(Surf_ApplyBoundary(id, {all}, true, &r), BOUNDARY_STORED);
    const BoundaryRecord s = Stored(id);
    ASSERT_EQ(Count(s), 6);
    EXPECT_EQ(s.curveFlags[0] & (BND_LOOP_FIRST | BND_HOLE), BND_LOOP_FIRST);
    EXPECT_TRUE(s.curveFlags[3] & BND_LOOP_LAST);
    for (int i = 4; i < 6; i++) EXPECT_EQ(s.curveFlags[i] & ~BND_REVERSED, BND_LOOP_FIRST | BND_LOOP_LAST | BND_HOLE);
    EXPECT_TRUE(Surf_HolesInsideOuter(&s));
    double o[3], n[3], x[3];
    EXPECT_TRUE(Surf_BoundaryPlane(&s, o, n, x));
    EXPECT_NEAR(std::fabs(n[2]), 1.0, 1e-12);
    SurfaceRecord surf;
    ASSERT_TRUE(Get(DBT_SURFACE, SET_MAIN, id, &surf));
    EXPECT_EQ(surf.kind, SURF_BOUNDARY);
    // Each curve counts the boundary once; the recount agrees.
    CurveRecord c;
    BsplineRecord b;
    Read(h1, &c, &b);
    EXPECT_GT(c.refCount[0] + c.refCount[1] + c.refCount[2] + c.refCount[3], 0);
    ExpectCountersRecount();
}

TEST_F(BoundaryTest, HoleOutsideAsksAndNoLeavesModelAsItWas)
{
    std::vector<int32_t> all{Circle(0, 0, -5, 1), Circle(5, 0, -5, 0.5)};
    BoundaryRecord r;
    std::memset(&r, 0, sizeof r);
    const int32_t id = Db_Header()->nextFreeId[DBT_SURFACE];
    // Nobody answers the question here: No.
    EXPECT_EQ(Surf_ApplyBoundary(id, {all}, true, &r), BOUNDARY_FAILED);
    EXPECT_FALSE(Db_RecordExists(DBT_BOUNDARY, SET_MAIN, id));
    EXPECT_FALSE(Db_RecordExists(DBT_SURFACE, SET_MAIN, id));

    // Inside, in the plane z = -5: no question, so nothing answers No.
    std::vector<int32_t> inside{Circle(0, 0, -5, 2), Circle(0.5, 0, -5, 0.5)};
    ASSERT_EQ(Surf_ApplyBoundary(id, {inside}, true, &r), BOUNDARY_STORED);
}

TEST_F(BoundaryTest, BoundaryFacesTheWorkplaneOnlyWhenFlat)
{
    WorkplaneState* wp = Pick_Workplane();
    const WorkplaneState saved = *wp;
    struct Case {
        double wz;
        bool flat;
        bool reversed;
    } cases[] = {{1, true, false}, {-1, true, true}, {-1, false, false}};
    for (const Case& k : cases) {
        wp->normal[0] = wp->normal[1] = 0;
        wp->normal[2] = k.wz;
        const double lift = k.flat ? 0 : 3;  // one corner raised: not planar within 1/100
        const int32_t a = Line({0, 0, 0}, {4, 0, 0}), b = Line({4, 0, 0}, {4, 4, lift}),
                      c = Line({4, 4, lift}, {0, 4, 0}), d = Line({0, 4, 0}, {0, 0, 0});
        BoundaryRecord r;
        std::memset(&r, 0, sizeof r);
        const int32_t id = Db_Header()->nextFreeId[DBT_SURFACE];
        ASSERT_EQ(Surf_ApplyBoundary(id, {{a, b, c, d}}, true, &r), BOUNDARY_STORED);
        const BoundaryRecord s = Stored(id);
        EXPECT_EQ(OuterArea(s) < 0, k.reversed) << "workplane z " << k.wz << " flat " << k.flat;
        EXPECT_EQ(s.curve[0], k.reversed ? d : a);
    }
    *wp = saved;
}

TEST_F(BoundaryTest, ReversalMovesLoopMarksAndTogglesDirection)
{
    BoundaryRecord r;
    std::memset(&r, 0, sizeof r);
    const int32_t curves[] = {1, 2, 3, 4, 5};
    const uint8_t flags[] = {BND_LOOP_FIRST, BND_REVERSED, BND_LOOP_LAST, BND_HOLE | BND_LOOP_FIRST | BND_LOOP_LAST, 0};
    for (int i = 0; i < 4; i++) {
        r.curve[i] = curves[i];
        r.curveFlags[i] = flags[i];
    }
    Surf_ReverseBoundary(&r);
    const int32_t wantCurves[] = {3, 2, 1, 4};
    const uint8_t wantFlags[] = {BND_LOOP_FIRST | BND_REVERSED, 0, BND_LOOP_LAST | BND_REVERSED,
                                 BND_HOLE | BND_LOOP_FIRST | BND_LOOP_LAST | BND_REVERSED};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(r.curve[i], wantCurves[i]) << i;
        EXPECT_EQ(r.curveFlags[i], wantFlags[i]) << i;
    }
    EXPECT_EQ(r.curve[4], 0);
}

TEST_F(BoundaryTest, SevenHundredFiftyCurvesFitAndOneMoreIsRefused)
{
    for (int n : {750, 751}) {
        std::vector<int32_t> ring;
        std::vector<Vec3> at;
        for (int k = 0; k < n; k++) at.push_back({10 * std::cos(2 * PI * k / n), 10 * std::sin(2 * PI * k / n), 0});
        for (int k = 0; k < n; k++) ring.push_back(Line(at[k], at[(k + 1) % n]));
        BoundaryRecord r;
        std::memset(&r, 0, sizeof r);
        const int32_t id = Db_Header()->nextFreeId[DBT_SURFACE];
        const BoundaryBuild b = Surf_ApplyBoundary(id, {ring}, false, &r);
        if (n == 750) {
            EXPECT_EQ(b, BOUNDARY_STORED);
            EXPECT_EQ(Count(Stored(id)), 750);
        } else {
            EXPECT_EQ(b, BOUNDARY_RESELECT);
            EXPECT_NE(LastLine().find("can only contain 750 curves"), std::string::npos) << LastLine();
            EXPECT_FALSE(Db_RecordExists(DBT_BOUNDARY, SET_MAIN, id));
        }
    }
}

TEST_F(BoundaryTest, MappingMovesReferencesAndRefusesBoundaries)
{
    const int32_t c1 = Circle(0, 0, 0, 2);
    BoundaryRecord r;
    std::memset(&r, 0, sizeof r);
    const int32_t first = Db_Header()->nextFreeId[DBT_SURFACE];
    ASSERT_EQ(Surf_ApplyBoundary(first, {{c1}}, true, &r), BOUNDARY_STORED);
    std::memset(&r, 0, sizeof r);
    const int32_t second = Db_Header()->nextFreeId[DBT_SURFACE];
    ASSERT_EQ(Surf_ApplyBoundary(second, {{Circle(0, 0, 0, 5)}}, true, &r), BOUNDARY_STORED);

    EXPECT_FALSE(Surf_ApplyBoundaryMapping({first}, second));
    EXPECT_NE(LastLine().find("not to boundaries"), std::string::npos) << LastLine();
    EXPECT_EQ(Stored(first).mappingSurface, 0);

    // A plain surface to map onto: its boundary counter rises, and falls again on the reset.
    SurfaceRecord plain;
    ASSERT_TRUE(Get(DBT_SURFACE, SET_MAIN, second, &plain));
    plain.kind = SURF_BILINEAR;
    const int32_t target = Db_Header()->nextFreeId[DBT_SURFACE];
    ASSERT_TRUE(Put(DBT_SURFACE, SET_MAIN, target, &plain));
    auto counters = [&]() {
        SurfaceRecord s;
        EXPECT_TRUE(Get(DBT_SURFACE, SET_MAIN, target, &s));
        return s.refCount[0] + s.refCount[1] + s.refCount[2] + s.refCount[3];
    };
    const int32_t before = counters();
    ASSERT_TRUE(Surf_ApplyBoundaryMapping({first}, target));
    EXPECT_EQ(Stored(first).mappingKind, BND_MAP_SURFACE);
    EXPECT_EQ(counters(), before + 1);
    ASSERT_TRUE(Surf_ApplyBoundaryMapping({first}, 0));
    EXPECT_EQ(Stored(first).mappingKind, BND_MAP_PLANAR);
    EXPECT_EQ(counters(), before);
}

// Every piece of an arc of 45 to 135 degrees stays within 0.35 % of the radius; a quarter within
// 0.03 %. The old fixed 90-degree handle strays 8 % and 23 % at the two ends of that range.
TEST_F(BoundaryTest, ArcSplinePiecesStayOnTheCircle)
{
    for (double sweep = 45.5; sweep <= 405; sweep += 7.25) {
        const double r = 3;
        const int32_t arc = sweep < 360 ? Arc(r, 10, 10 + sweep) : Circle(0, 0, 0, r);
        CurveRecord c;
        BsplineRecord b;
        Read(arc, &c, &b);
        std::vector<int32_t> list{77, arc, 78};
        ASSERT_TRUE(Curve_ArcToSplines(&c, &list, 1));
        const double angle = sweep < 360 ? sweep : 360;
        const size_t pieces = static_cast<size_t>(std::lround(angle / 90));
        ASSERT_EQ(list.size(), pieces + 2) << sweep;
        EXPECT_EQ(list.front(), 77);
        EXPECT_EQ(list.back(), 78);
        const double piece = angle / static_cast<double>(pieces);
        double worst = 0;
        Vec3 prevEnd{};
        for (size_t i = 1; i + 1 < list.size(); i++) {
            CurveRecord s;
            Read(list[i], &s, &b);
            EXPECT_EQ(s.kind, CURVE_SPLINE);
            for (int k = 0; k <= 400; k++) {
                Vec3 p;
                ASSERT_TRUE(Curve_EvalPoint(&s, &b, k / 400.0, p.data()));
                worst = std::max(worst, std::fabs(std::hypot(p[0], p[1]) - r) / r);
                EXPECT_NEAR(p[2], 0, 1e-12);
                if (k == 0 && i > 1) {
                    EXPECT_LT(Dist(p.data(), prevEnd.data()), 1e-12);
                }
                if (k == 400) prevEnd = p;
            }
        }
        EXPECT_LT(worst, piece <= 90.0001 && piece >= 89.9999 ? 0.0003 : 0.0035) << "piece " << piece;
        if (sweep >= 360) break;
    }
    // Under 45 degrees nothing changes.
    CurveRecord c;
    BsplineRecord b;
    const int32_t small = Arc(1, 0, 30);
    Read(small, &c, &b);
    std::vector<int32_t> list{small};
    ASSERT_TRUE(Curve_ArcToSplines(&c, &list, 0));
    EXPECT_EQ(list, std::vector<int32_t>{small});
}

}  // namespace
