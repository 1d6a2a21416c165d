// Volumes built from corners and from surfaces: every kind's cube corners land on the corners
// given, the parameter cube keeps one handedness (w rises from the bottom), a bottom facing out
// is mirrored, and faces that do not close or fit the kind are refused with nothing stored.
#include <array>
#include <cmath>
#include <set>
#include <vector>

#include "geometry/surf_store.h"
#include "geometry/surface_commands.h"
#include "geometry/cmd/surface_cmd.h"
#include "geometry/vol_definition.h"
#include "geometry/volume_commands.h"
#include "geometry/cmd/volume_cmd.h"
#include "tests/geometry/geometry_fixture.h"

namespace {

class VolumeCommandTest : public GeometryTest {
public:
    static VolumeRecord LastVolume()
    {
        VolumeRecord v;
        const int32_t id = Db_NextId(0, DBT_VOLUME, DB_SEEK_AT_OR_BEFORE, SET_MAIN, ID_MAX, 1);
        EXPECT_TRUE(Get(DBT_VOLUME, SET_MAIN, id, &v));
        return v;
    }
    static int32_t Volumes() { return Db_Header()->recordCount[DBT_VOLUME]; }
    // A bilinear face on new lines joining three or four corners.
    static int32_t Face(const std::vector<Vec3>& pts)
    {
        double c[4][3];
        for (size_t i = 0; i < pts.size(); i++)
            for (int j = 0; j < 3; j++) c[i][j] = pts[i][j];
        int32_t id = 0;
        EXPECT_TRUE(Vol_CornerSurface(static_cast<int32_t>(pts.size()), c, &id));
        return id;
    }
    // The cube's corners are the corners given (each hit), and the map is right-handed inside.
    static void ExpectMapsCorners(const VolumeRecord& v, const std::vector<Vec3>& corners)
    {
        VolumeDefinition d{};
        ASSERT_TRUE(Vol_LoadDefinition(&v, &d));
        std::set<size_t> hit;
        for (int i = 0; i < 8; i++) {
            double p[3];
            Vol_EvalPoint(&d, i & 1, (i >> 1) & 1, (i >> 2) & 1, p);
            size_t found = corners.size();
            for (size_t k = 0; k < corners.size(); k++)
                if (Dist(p, corners[k].data()) < 1e-9) found = k;
            EXPECT_LT(found, corners.size()) << "cube corner " << i << " at " << p[0] << ", " << p[1] << ", " << p[2];
            hit.insert(found);
        }
        EXPECT_EQ(hit.size(), corners.size());
        double c[3], du[3], dv[3], dw[3];
        const double h = 1e-4;
        Vol_EvalPoint(&d, 0.4, 0.3, 0.3, c);
        Vol_EvalPoint(&d, 0.4 + h, 0.3, 0.3, du);
        Vol_EvalPoint(&d, 0.4, 0.3 + h, 0.3, dv);
        Vol_EvalPoint(&d, 0.4, 0.3, 0.3 + h, dw);
        for (int k = 0; k < 3; k++) du[k] -= c[k], dv[k] -= c[k], dw[k] -= c[k];
        const double det = du[0] * (dv[1] * dw[2] - dv[2] * dw[1]) - du[1] * (dv[0] * dw[2] - dv[2] * dw[0]) +
                           du[2] * (dv[0] * dw[1] - dv[1] * dw[0]);
        EXPECT_GT(det, 0);
        Vol_FreeDefinition(&d);
    }
};

TEST_F(VolumeCommandTest, EveryKindFromCornersMapsItsCorners)
{
    const std::vector<Vec3> brick{{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0},
                                  {0, 0, 3}, {2, 0, 3}, {2, 1, 3}, {0, 1, 3}};
    // The same brick entered top first: the bottom then faces out of the volume.
    const std::vector<Vec3> flipped{{0, 0, 3}, {2, 0, 3}, {2, 1, 3}, {0, 1, 3},
                                    {0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}};
    const std::vector<Vec3> wedge{{0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {0, 0, 2}, {2, 0, 2}, {0, 1, 2}};
    const std::vector<Vec3> pyramid{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {1, 1, 1.5}};
    const std::vector<Vec3> tetra{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.2, 0.2, 1}};
    struct Case {
        const char* what;
        const std::vector<Vec3>* corners;
        int32_t kind;
    } cases[] = {{"brick", &brick, VOL_BRICK},
                 {"brick top first", &flipped, VOL_BRICK},
                 {"wedge", &wedge, VOL_WEDGE},
                 {"pyramid", &pyramid, VOL_PYRAMID},
                 {"tetra", &tetra, VOL_TETRA}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const int32_t before = Volumes();
        double c[8][3];
        for (size_t i = 0; i < k.corners->size(); i++)
            for (int j = 0; j < 3; j++) c[i][j] = (*k.corners)[i][j];
        ASSERT_TRUE(Vol_ApplyCorners(static_cast<int32_t>(k.corners->size()), c));
        EXPECT_EQ(Volumes(), before + 1);
        const VolumeRecord v = LastVolume();
        EXPECT_EQ(v.kind, k.kind);
        ExpectMapsCorners(v, *k.corners);
    }
    ExpectCountersRecount();
}

// A side whose bottom edge is an arc while the bottom face is bilinear (it spans the chord): the
// side's corner and quarter point match no corner of the bottom, so the build fails naming it
// instead of storing a volume with a zero orientation triple.
TEST_F(VolumeCommandTest, SideMatchingNoCornerOfTheBottomFailsNamingIt)
{
    auto line = [](Vec3 a, Vec3 b) { return Curve(CURVE_LINE, {a, b}); };
    auto surface = [](int32_t kind, std::vector<int32_t> c, std::vector<uint8_t> r) {
        int32_t ids[6] = {0, 0, 0, 0, 0, 0};
        uint8_t rev[6] = {0, 0, 0, 0, 0, 0};
        for (size_t i = 0; i < c.size(); i++) ids[i] = c[i], rev[i] = r[i];
        SurfaceRecord rec;
        Surf_InitFromCurves(&rec, kind, ids, rev);
        const int32_t id = Db_Header()->nextFreeId[DBT_SURFACE];
        EXPECT_TRUE(Surf_Store(id, &rec, 0, false));
        return id;
    };
    const Vec3 p0{0, 0, 0}, p1{1, 0, 0}, p2{1, 1, 0}, p3{0, 1, 0}, q0{0, 0, 1}, q1{1, 0, 1}, q2{1, 1, 1}, q3{0, 1, 1};
    const int32_t arc = Curve(CURVE_ARC, {{0.5, 0.525, 0}, p0, {0.5, -0.2, 0}, p1});
    const int32_t b1 = line(p1, p2), b2 = line(p2, p3), b3 = line(p3, p0);
    const int32_t v0 = line(p0, q0), v1 = line(p1, q1), v2 = line(p2, q2), v3 = line(p3, q3);
    const int32_t t0 = line(q0, q1), t1 = line(q1, q2), t2 = line(q2, q3), t3 = line(q3, q0);
    const int32_t bottom = surface(SURF_BILINEAR, {arc, b1, b2, b3}, {0, 0, 0, 0});
    const int32_t side = surface(SURF_COONS, {arc, v1, t0, v0}, {0, 0, 1, 1});
    const int32_t s2 = surface(SURF_BILINEAR, {b1, v2, t1, v1}, {0, 0, 1, 1});
    const int32_t s3 = surface(SURF_BILINEAR, {b2, v3, t2, v2}, {0, 0, 1, 1});
    const int32_t s4 = surface(SURF_BILINEAR, {b3, v0, t3, v3}, {0, 0, 1, 1});
    const int32_t top = surface(SURF_BILINEAR, {t0, t1, t2, t3}, {0, 0, 0, 0});
    VolumeRecord v;
    Vol_NewRecord(&v, VOL_BRICK);
    const int32_t faces[6] = {bottom, side, s2, s3, s4, top};
    for (int i = 0; i < 6; i++) v.surface[i] = faces[i];
    const int32_t before = Volumes();
    EXPECT_FALSE(Vol_BuildFromSurfaces(&v, true));
    EXPECT_NE(LastLine().find("Unable to orient"), std::string::npos) << LastLine();
    EXPECT_NE(LastLine().find(std::to_string(side)), std::string::npos) << LastLine();
    EXPECT_EQ(Volumes(), before);
}

TEST_F(VolumeCommandTest, FacesThatDoNotFitAreRefusedAndNothingIsStored)
{
    // A box (bottom, four sides, top) and a pyramid on the same bottom.
    const int32_t bottom = Face({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    const int32_t s1 = Face({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}});
    const int32_t s2 = Face({{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}});
    const int32_t s3 = Face({{1, 1, 0}, {0, 1, 0}, {0, 1, 1}, {1, 1, 1}});
    const int32_t s4 = Face({{0, 1, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 1}});
    const int32_t top = Face({{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}});
    const int32_t t1 = Face({{0, 0, 0}, {1, 0, 0}, {0.5, 0.5, -1}});
    const int32_t t2 = Face({{1, 0, 0}, {1, 1, 0}, {0.5, 0.5, -1}});
    const int32_t t3 = Face({{1, 1, 0}, {0, 1, 0}, {0.5, 0.5, -1}});
    const int32_t t4 = Face({{0, 1, 0}, {0, 0, 0}, {0.5, 0.5, -1}});
    const std::string bottomText = "Quadrilateral Surface " + std::to_string(bottom);
    const std::string triText = "Triangular Surface " + std::to_string(t1);
    struct Case {
        int32_t kind;
        std::array<int32_t, 6> faces;
        std::string message;
    } cases[] = {
        {VOL_BRICK, {bottom, s1, s2, s3, s4, 0}, "not completely closed"},
        {VOL_TETRA, {bottom, t1, t2, t3, t4, 0}, bottomText},
        {VOL_WEDGE, {bottom, s1, s2, s3, s4, top}, "requires 2 tri and 3 quad surfaces. You have chosen 0 tri and 5"},
        {VOL_BRICK, {t1, t2, t3, t4, bottom, 0}, triText},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.message);
        VolumeRecord v;
        Vol_NewRecord(&v, k.kind);
        for (int i = 0; i < 6; i++) v.surface[i] = k.faces[i];
        EXPECT_FALSE(Vol_BuildFromSurfaces(&v, true));
        EXPECT_NE(LastLine().find(k.message), std::string::npos) << LastLine();
    }
    EXPECT_EQ(Volumes(), 0);
}

// Every corner of a face with either neighbouring quarter point gives the triple under which the
// face's spanning corner (0, 0) is that corner and (0.25, 0) that quarter point; a point off the
// face matches nothing.
TEST_F(VolumeCommandTest, FaceOrientationMapsSpanningCornerAndQuarter)
{
    double c[4][3] = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}};
    int32_t face = 0;
    ASSERT_TRUE(Vol_CornerSurface(4, c, &face));
    const double uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; k++)
        for (int side : {-1, 1}) {
            const int n = (k + (side > 0 ? 1 : 3)) % 4;
            double corner[3], quarter[3];
            ASSERT_TRUE(Surf_EvalPoint(face, true, uv[k][0], uv[k][1], corner));
            ASSERT_TRUE(Surf_EvalPoint(face, true, 0.75 * uv[k][0] + 0.25 * uv[n][0], 0.75 * uv[k][1] + 0.25 * uv[n][1],
                                       quarter));
            uint8_t o[3] = {9, 9, 9};
            ASSERT_TRUE(Vol_FaceOrientation(face, corner, quarter, o)) << k << " " << side;
            auto at = [&](double p, double q, double out[3]) {
                const double s = o[2] ? (o[1] ? 1 - q : q) : (o[0] ? 1 - p : p);
                const double t = o[2] ? (o[0] ? 1 - p : p) : (o[1] ? 1 - q : q);
                ASSERT_TRUE(Surf_EvalPoint(face, true, s, t, out));
            };
            double a[3], b[3];
            at(0, 0, a);
            at(0.25, 0, b);
            EXPECT_LT(Dist(a, corner), 1e-12) << k << " " << side;
            EXPECT_LT(Dist(b, quarter), 1e-12) << k << " " << side;
        }
    const double off[3] = {0.5, 0.5, 0}, near[3] = {0.75, 0.5, 0};
    uint8_t o[3];
    EXPECT_FALSE(Vol_FaceOrientation(face, off, near, o));
}

// Volumes between two faces (numbered in opposite senses, paired by the nearest cyclic order)
// and between a face and a point: every kind maps its corners; the same face twice is no volume.
TEST_F(VolumeCommandTest, VolumesBetweenSurfacesAndToAPoint)
{
    const int32_t bottom = Face({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
    const int32_t top = Face({{0, 2, 3}, {2, 2, 3}, {2, 0, 3}, {0, 0, 3}});
    const int32_t triA = Face({{5, 0, 0}, {7, 0, 0}, {5, 2, 0}});
    const int32_t triB = Face({{7, 0, 1}, {5, 0, 1}, {5, 2, 1}});
    const int32_t apex = Pt(1, 1, -2);
    struct Case {
        const char* what;
        int32_t from, to, point, kind;
        std::vector<Vec3> corners;
    } cases[] = {
        {"brick",
         bottom,
         top,
         0,
         VOL_BRICK,
         {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 3}, {2, 0, 3}, {2, 2, 3}, {0, 2, 3}}},
        {"wedge", triA, triB, 0, VOL_WEDGE, {{5, 0, 0}, {7, 0, 0}, {5, 2, 0}, {5, 0, 1}, {7, 0, 1}, {5, 2, 1}}},
        {"pyramid", bottom, 0, apex, VOL_PYRAMID, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {1, 1, -2}}},
        {"tetra", triA, 0, apex, VOL_TETRA, {{5, 0, 0}, {7, 0, 0}, {5, 2, 0}, {1, 1, -2}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ASSERT_TRUE(Vol_ApplyBetween(k.from, k.to, k.point));
        const VolumeRecord v = LastVolume();
        EXPECT_EQ(v.kind, k.kind);
        ExpectMapsCorners(v, k.corners);
    }
    // Pairing: near corner i meets the far corner above it.
    const double near[4][3] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    const double far[4][3] = {{0, 2, 3}, {2, 2, 3}, {2, 0, 3}, {0, 0, 3}};
    int32_t order[4];
    Vol_PairCorners(near, far, 4, order);
    EXPECT_EQ(std::vector<int32_t>(order, order + 4), (std::vector<int32_t>{3, 2, 1, 0}));
    ExpectCountersRecount();
}

// Two squares sharing an edge extruded into two bricks that share a side face; a square revolved
// a quarter, fully, and with one edge on the axis (a wedge whose sides at the axis are triangles).
TEST_F(VolumeCommandTest, SurfacesExtrudedAndRevolvedIntoVolumes)
{
    // Two squares on seven lines, the middle one shared.
    const int32_t l1 = Curve(CURVE_LINE, {{0, 0, 0}, {1, 0, 0}}), l2 = Curve(CURVE_LINE, {{1, 0, 0}, {1, 1, 0}}),
                  l3 = Curve(CURVE_LINE, {{1, 1, 0}, {0, 1, 0}}), l4 = Curve(CURVE_LINE, {{0, 1, 0}, {0, 0, 0}}),
                  l5 = Curve(CURVE_LINE, {{1, 0, 0}, {2, 0, 0}}), l6 = Curve(CURVE_LINE, {{2, 0, 0}, {2, 1, 0}}),
                  l7 = Curve(CURVE_LINE, {{2, 1, 0}, {1, 1, 0}});
    const int32_t qa[4] = {l1, l2, l3, l4}, qb[4] = {l5, l6, l7, l2};
    ASSERT_TRUE(Surf_ApplyEdgeCurves(4, qa));
    const int32_t a = Db_NextId(0, DBT_SURFACE, DB_SEEK_AT_OR_BEFORE, SET_MAIN, ID_MAX, 1);
    ASSERT_TRUE(Surf_ApplyEdgeCurves(4, qb));
    const int32_t b = Db_NextId(0, DBT_SURFACE, DB_SEEK_AT_OR_BEFORE, SET_MAIN, ID_MAX, 1);
    const double origin[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    const int32_t surfaces = Db_Header()->recordCount[DBT_SURFACE];
    ASSERT_TRUE(Vol_ApplyExtrudeRevolve(true, {a, b}, origin, up, 2.0));
    EXPECT_EQ(Volumes(), 2);
    EXPECT_EQ(Db_Header()->recordCount[DBT_SURFACE] - surfaces, 2 + 7) << "two far faces, seven sides";
    ExpectMapsCorners(LastVolume(),
                      {{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 0, 2}, {2, 0, 2}, {2, 1, 2}, {1, 1, 2}});

    struct Case {
        const char* what;
        std::vector<Vec3> square;
        double angle;
        int32_t kind;
    } cases[] = {
        {"quarter turn", {{1, 0, 5}, {2, 0, 5}, {2, 0, 6}, {1, 0, 6}}, 90, VOL_BRICK},
        {"full turn", {{1, 0, 8}, {2, 0, 8}, {2, 0, 9}, {1, 0, 9}}, 360, VOL_BRICK},
        {"edge on the axis", {{0, 0, 11}, {1, 0, 11}, {1, 0, 12}, {0, 0, 12}}, 90, VOL_WEDGE},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const int32_t sq = Face(k.square);
        const int32_t before = Volumes();
        ASSERT_TRUE(Vol_ApplyExtrudeRevolve(false, {sq}, origin, up, k.angle));
        EXPECT_EQ(Volumes(), before + 1);
        const VolumeRecord v = LastVolume();
        EXPECT_EQ(v.kind, k.kind);
        VolumeDefinition d{};
        ASSERT_TRUE(Vol_LoadDefinition(&v, &d));
        const double rMin = std::hypot(k.square[0][0], k.square[0][1]),
                     rMax = std::hypot(k.square[1][0], k.square[1][1]);
        // (A full turn's faces meet themselves; its blend is not judged here.)
        for (double u = 0; u <= 1 && k.angle < 360; u += 0.25)
            for (double w = 0; w <= 1; w += 0.25) {
                double p[3];
                Vol_EvalPoint(&d, u, 0.5, w, p);
                const double r = std::hypot(p[0], p[1]);
                EXPECT_GE(r, rMin - 1e-9);
                EXPECT_LE(r, rMax + 1e-9);
            }
        Vol_FreeDefinition(&d);
    }
    ExpectCountersRecount();
}

}  // namespace
