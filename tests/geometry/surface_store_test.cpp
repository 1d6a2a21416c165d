// Surface, boundary and volume stores: display divisions, counters against the recount, the
// boundary's surface and the solid/volume entry.
#include "core/records/solid_record.h"
#include "tests/geometry/surface_fixture.h"

namespace {

struct DivisionCase {
    const char* name;
    int kindA, kindB;  // curve kinds of the two opposite edges: 0 line, 1 quarter arc, 9 ten-degree arc,
                       // 4 a B-spline of `points` control points, -1 empty
    int points;
    int linear, curved;
    int expected;
};

}  // namespace

TEST_F(SurfaceTest, DisplayDivisionsFollowTheEdges)
{
    const auto make = [](int kind, int points) -> int32_t {
        switch (kind) {
        case 0: return Line({0, 0, 0}, {1, 0, 0});
        case 1: return Curve(CURVE_ARC, {{0, 0, 0}, {1, 0, 0}, {0.6, 0.8, 0}, {0, 1, 0}});
        case 9: {
            const double a = 10 * M_PI / 180;
            return Curve(CURVE_ARC,
                         {{0, 0, 0}, {1, 0, 0}, {std::cos(a / 2), std::sin(a / 2), 0}, {std::cos(a), std::sin(a), 0}});
        }
        case 4: {
            std::vector<Vec3> ctrl;
            for (int i = 0; i < points; i++) ctrl.push_back({double(i), double(i % 2), 0});
            return BSpline(ctrl, 3);
        }
        default: return 0;
        }
    };
    const DivisionCase cases[] = {
        {"two lines take the linear setting", 0, 0, 0, 3, 24, 3},
        {"two quarter arcs", 1, 1, 0, 3, 24, 6},
        {"line and quarter arc", 0, 1, 0, 3, 24, 6},
        {"a ten-degree arc gives 2, not 1", 9, 0, 0, 3, 24, 2},
        {"a B-spline of 12 points counts 720 degrees", 4, 0, 12, 3, 24, 48},
        {"an empty slot counts as straight", 0, -1, 0, 5, 24, 5},
        {"large counts stop at 255 instead of wrapping", 4, 0, 110, 3, 254, 255},
    };
    for (const DivisionCase& c : cases) {
        const int32_t a = make(c.kindA, c.points), b = make(c.kindB, c.points);
        EXPECT_EQ(Surf_DisplayDivisions(a, b, c.linear, c.curved), c.expected) << c.name;
    }
    // The initialiser reads the settings of the model: three-sided with a line as edge 1.
    const int32_t arc = make(1, 0);
    int32_t curves[6] = {arc, Line({0, 1, 0}, {0, 0, 0}), make(1, 0), 0, 0, 0};
    uint8_t rev[6] = {};
    SurfaceRecord s;
    Surf_InitFromCurves(&s, SURF_COONS, curves, rev);
    EXPECT_EQ(s.divisionsS, 4);  // 16 per turn over a quarter: 4
    EXPECT_EQ(s.divisionsT, 4);  // edge 1 a line and slot 3 empty: the linear t setting
    EXPECT_EQ(s.kind, SURF_COONS);
    EXPECT_EQ(Db_Header()->defaultSubKind[DBT_SURFACE], SURF_COONS);
}

TEST_F(SurfaceTest, StoresKeepCountersAsTheRecountDoes)
{
    const int32_t s1 = Quad(SURF_BILINEAR, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
    const SurfaceRecord r1 = ReadSurface(s1);
    CurveRecord c;
    BsplineRecord b;
    Read(r1.curve[0], &c, &b);
    EXPECT_EQ(c.refCount[1], 1);

    // A boundary over the four curves mapped onto the surface.
    auto* bnd = new BoundaryRecord{};
    for (int i = 0; i < 4; i++) bnd->curve[i] = r1.curve[i];
    bnd->curveFlags[0] = BND_LOOP_FIRST;
    bnd->curveFlags[3] = BND_LOOP_LAST;
    bnd->mappingSurface = s1;
    bnd->mappingKind = BND_MAP_SURFACE;
    const int32_t bid = 40;
    ASSERT_TRUE(Surf_StoreBoundary(bid, bnd, false));
    EXPECT_EQ(ReadSurface(s1).refCount[2], 1);
    EXPECT_EQ(ReadSurface(bid).kind, SURF_BOUNDARY);
    ExpectAllCountersRecount();

    // A rewrite releases first: the counters stay what the recount gives.
    Surf_ReleaseBoundary(bnd);
    bnd->mappingSurface = 0;
    ASSERT_TRUE(Surf_StoreBoundary(bid, bnd, false));
    EXPECT_EQ(ReadSurface(s1).refCount[2], 0);
    ExpectAllCountersRecount();

    // A volume of six faces raises counter [1] of each.
    VolumeRecord v{};
    for (int i = 0; i < 6; i++) v.surface[i] = s1;
    ASSERT_TRUE(Vol_StoreVolume(7, &v, false));
    EXPECT_EQ(ReadSurface(s1).refCount[1], 6);
    ExpectAllCountersRecount();
    delete bnd;
}

TEST_F(SurfaceTest, BoundaryStoreKeepsAnExistingSurface)
{
    SurfaceRecord s;
    int32_t none[6] = {};
    uint8_t rev[6] = {};
    Surf_InitFromCurves(&s, SURF_BOUNDARY, none, rev);
    s.color = 77;
    s.layer = 5;
    ASSERT_TRUE(Surf_Store(12, &s, 0, false));
    Db_Header()->defaultColor[DBT_BOUNDARY] = 99;
    auto* bnd = new BoundaryRecord{};
    ASSERT_TRUE(Surf_StoreBoundary(12, bnd, false));
    EXPECT_EQ(ReadSurface(12).color, 77);
    EXPECT_EQ(ReadSurface(12).layer, 5);
    ASSERT_TRUE(Surf_StoreBoundary(13, bnd, false));  // none yet: the boundary colour
    EXPECT_EQ(ReadSurface(13).color, 99);
    EXPECT_EQ(ReadSurface(13).kind, SURF_BOUNDARY);
    delete bnd;
}

TEST_F(SurfaceTest, VolumeStoreKeepsSolidIdsAndTheVolumeProperty)
{
    SolidVolumeEntry solid{DBT_SOLID, 3};
    int32_t id = 5;
    ASSERT_TRUE(Db_Write(id, &solid));
    VolumeRecord v{};
    EXPECT_FALSE(Vol_StoreVolume(5, &v, false));
    EXPECT_FALSE(Db_RecordExists(DBT_VOLUME, SET_MAIN, 5));

    ASSERT_TRUE(Vol_StoreVolume(6, &v, false));
    SolidVolumeEntry e{};
    id = 6;
    ASSERT_TRUE(Db_Read(id, &e));
    EXPECT_EQ(e.ownerType, DBT_VOLUME);
    EXPECT_EQ(e.meshProperty, 0);
    // A property set on the volume survives a rewrite of the volume.
    e.meshProperty = 4;
    ASSERT_TRUE(Db_Write(id, &e));
    ASSERT_TRUE(Vol_StoreVolume(6, &v, false));
    ASSERT_TRUE(Db_Read(id, &e));
    EXPECT_EQ(e.meshProperty, 4);
}

TEST_F(SurfaceTest, VolumeFaceKindsAndEdgeRotation)
{
    EXPECT_TRUE(Vol_CheckSurfaceKind(1, SURF_COONS, false));
    EXPECT_FALSE(Vol_CheckSurfaceKind(8, SURF_BOUNDARY, false));
    EXPECT_FALSE(Vol_CheckSurfaceKind(9, SURF_SOLID_FACE, true));

    const int32_t a = Line({0, 0, 0}, {1, 0, 0}), b = Line({1, 0, 0}, {0, 1, 0}), c = Line({0, 1, 0}, {0, 0, 0});
    const int32_t tri = Surface(SURF_BILINEAR, {a, b, c}, {0, 1, 0});
    ASSERT_TRUE(Surf_RotateEdges(tri));
    const SurfaceRecord r = ReadSurface(tri);
    EXPECT_EQ(r.curve[0], b);
    EXPECT_EQ(r.curve[1], c);
    EXPECT_EQ(r.curve[2], a);
    EXPECT_EQ(r.reversed[0], 1);
    EXPECT_EQ(r.reversed[1], 0);
    const int32_t rev = Surface(SURF_REVOLVED, {a, b, c});
    EXPECT_FALSE(Surf_RotateEdges(rev));
    EXPECT_EQ(ReadSurface(rev).curve[0], a);
    EXPECT_FALSE(Surf_RotateEdges(999));
}

TEST_F(SurfaceTest, StoreMergesCoincidentPointsOfTheEdges)
{
    // Four lines with their own end points: the store merges them into four shared corners.
    const int32_t before = PointCount();
    const int32_t s = Quad(SURF_BILINEAR, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
    EXPECT_EQ(PointCount() - before, 8);
    SurfaceRecord r = ReadSurface(s);
    ASSERT_TRUE(Surf_Store(s + 1, &r, 50, false));
    EXPECT_EQ(PointCount() - before, 4);
    int32_t f = 0, n = 0;
    int32_t* list = nullptr;
    ASSERT_TRUE(Surf_BoundaryPointList(s + 1, &f, &n, &list));
    EXPECT_EQ(n, 4);
    Surf_FreePoints(f, list);
    ExpectAllCountersRecount();
}
