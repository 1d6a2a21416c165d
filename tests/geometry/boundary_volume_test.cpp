// Boundary loop samples, the inside test and the plane frame; volume definitions; the solid-face
// paths through two recording engines.
#include <cstdlib>
#include <memory>
#include <string>

#include "core/records/function_record.h"
#include "core/records/solid_record.h"
#include "core/util/vec_math.h"
#include "solids/binding/solid_bodies.h"
#include "tests/geometry/surface_fixture.h"
#include "tests/support/fake_engine.h"

namespace {

// Samples boundary loops into the record set named here, then tests points against those samples
// and a plane frame. Append packs curves into loops, and Sample and SampleCount read the stored
// samples back by entry number. The volume tests load a definition from six or five faces,
// evaluate it at parameters and free it. The engine tests make the wrong engine current on purpose
// and read from a call log which engine answered.
constexpr int32_t SET = 77;

// n runs on over several calls, so a second loop follows straight after the first: a square fills
// entries 0 to 3 and a circle after it entry 4. A loop of one curve gets both the first and the
// last flag.
void Append(BoundaryRecord* b, int32_t* n, const std::vector<int32_t>& curves, bool hole)
{
    for (size_t i = 0; i < curves.size(); i++) {
        uint8_t f = hole ? BND_HOLE : 0;
        if (i == 0) f |= BND_LOOP_FIRST;
        if (i + 1 == curves.size()) f |= BND_LOOP_LAST;
        b->curve[*n] = curves[i];
        b->curveFlags[(*n)++] = f;
    }
}

// Counterclockwise when x0 < x1 and y0 < y1, which gives a normal along +z. The braces evaluate
// from left to right, so the lines are stored in loop order.
std::vector<int32_t> Square(double x0, double y0, double x1, double y1)
{
    using T = SurfaceTest;
    return {T::Line({x0, y0, 0}, {x1, y0, 0}), T::Line({x1, y0, 0}, {x1, y1, 0}), T::Line({x1, y1, 0}, {x0, y1, 0}),
            T::Line({x0, y1, 0}, {x0, y0, 0})};
}

BoundarySample Sample(int32_t entry)
{
    BoundarySample s{};
    EXPECT_TRUE(Db_Read(entry, &s, SET));
    return s;
}

// Entries count from 1 without gaps. Once entry 1 is read n is 1 and entry 2 is tried; the first
// failed read ends the count.
int32_t SampleCount()
{
    int32_t n = 0;
    BoundarySample s;
    for (int32_t e = 1; Db_Read(e, &s, SET); e = n + 1) n++;
    return n;
}

// Volume of a hexahedron of eight corners (bottom 0-3, top 4-7) from six tetrahedra.
double HexVolume(const double c[8][3])
{
    // All six tetrahedra share the diagonal from corner 0 to corner 6 and turn the same way, so
    // their signed volumes add up. For the unit cube each determinant is 1, and six times 1/6
    // gives 1.
    static const int T[6][4] = {{0, 1, 2, 6}, {0, 2, 3, 6}, {0, 3, 7, 6}, {0, 7, 4, 6}, {0, 4, 5, 6}, {0, 5, 1, 6}};
    double v = 0;
    for (const auto& t : T) {
        double a[3], b[3], d[3];
        for (int i = 0; i < 3; i++) {
            a[i] = c[t[1]][i] - c[t[0]][i];
            b[i] = c[t[2]][i] - c[t[0]][i];
            d[i] = c[t[3]][i] - c[t[0]][i];
        }
        v += (a[0] * (b[1] * d[2] - b[2] * d[1]) - a[1] * (b[0] * d[2] - b[2] * d[0]) +
              a[2] * (b[0] * d[1] - b[1] * d[0])) /
             6;
    }
    // The sign is dropped only from the sum, so a mirrored corner order gives the same volume.
    return std::fabs(v);
}

}  // namespace

TEST_F(SurfaceTest, LoopSamplesByCurveKind)
{
    auto b = std::make_unique<BoundaryRecord>();
    int32_t n = 0;
    Append(b.get(), &n, Square(0, 0, 1, 1), false);
    ASSERT_TRUE(Surf_SampleBoundaryLoops(b.get(), SET, true));
    // A line gives one sample, at its start; four lines and the closing sample make 5.
    EXPECT_EQ(SampleCount(), 5);
    // Must be checked before Surf_BoundarySampleUV runs, since that call writes a new marker into
    // the stored sample.
    EXPECT_EQ(Sample(5).marker, -1.0);
    EXPECT_EQ(Sample(5).x, Sample(1).x);

    auto frame = std::make_unique<BoundaryFrame>();
    ASSERT_TRUE(Surf_LoadPlanarBoundary(b.get(), frame.get()));
    double uv[4];
    bool end = false;
    ASSERT_TRUE(Surf_BoundarySampleUV(5, SET, frame.get(), uv, &end));
    EXPECT_TRUE(end);
    // The conversion marks the sample that closes a loop with 999 and an ordinary one with 1.
    EXPECT_EQ(Sample(5).marker, 999.0);
    ASSERT_TRUE(Surf_BoundarySampleUV(2, SET, frame.get(), uv, &end));
    EXPECT_EQ(Sample(2).marker, 1.0);

    // A circle gives 20 samples and an arc 10, whatever their size.
    auto c = std::make_unique<BoundaryRecord>();
    n = 0;
    // The centre comes first, then four points on the circle.
    Append(c.get(), &n, {Curve(CURVE_CIRCLE, {{0, 0, 0}, {50, 0, 0}, {0, 50, 0}, {-50, 0, 0}, {0, -50, 0}})}, false);
    ASSERT_TRUE(Surf_SampleBoundaryLoops(c.get(), SET, true));
    EXPECT_EQ(SampleCount(), 21);
    auto a = std::make_unique<BoundaryRecord>();
    n = 0;
    const int32_t arc = Curve(CURVE_ARC, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}});
    Append(a.get(), &n, {arc, Line({-1, 0, 0}, {1, 0, 0})}, false);
    ASSERT_TRUE(Surf_SampleBoundaryLoops(a.get(), SET, true));
    // Ten for the arc, one for the line and one that closes the loop. Twelve after the circle's 21
    // also shows that sampling clears the set's earlier entries.
    EXPECT_EQ(SampleCount(), 10 + 1 + 1);
}

TEST_F(SurfaceTest, InsideTestMeasuresTheAreaWithHoles)
{
    auto b = std::make_unique<BoundaryRecord>();
    int32_t n = 0;
    Append(b.get(), &n, Square(0, 0, 10, 10), false);
    Append(b.get(), &n, {Curve(CURVE_CIRCLE, {{3, 3, 0}, {5, 3, 0}, {3, 5, 0}, {1, 3, 0}, {3, 1, 0}})}, true);
    Append(b.get(), &n, Square(6, 6, 8, 8), true);
    auto frame = std::make_unique<BoundaryFrame>();
    ASSERT_TRUE(Surf_LoadPlanarBoundary(b.get(), frame.get()));
    EXPECT_NEAR(frame->normal[2], 1.0, 1e-12);
    ASSERT_TRUE(Surf_SampleBoundaryLoops(b.get(), SET, true));
    const int32_t N = 200;
    int32_t inside = 0;
    for (int i = 0; i < N; i++)
        for (int j = 0; j < N; j++) {
            // Cell centres as fractions of the frame's ranges, which the false argument below
            // selects; the first is 0.5 / 200 = 0.0025.
            const double q[3] = {(i + 0.5) / N, (j + 0.5) / N, 0};
            inside += Surf_PointInBoundary(SET, frame.get(), false, q);
        }
    const double box = (frame->uRange[1] - frame->uRange[0]) * (frame->vRange[1] - frame->vRange[0]);
    // The square of 100 loses a circle of radius 2 (12.57) and a 2 x 2 square, which leaves about
    // 83.43. One grid cell counts for 100 / 40000 = 0.0025, far below the tolerance of 1 %.
    const double area = box * inside / (N * N), exact = 100 - M_PI * 4 - 4;
    EXPECT_NEAR(area, exact, 0.01 * exact);

    // Only the outer loop: a point in a hole counts as inside.
    ASSERT_TRUE(Surf_SampleBoundaryLoops(b.get(), SET, false));
    const double inHole[3] = {3, 3, 0};
    // With true the point is in the plane's own units, so (3,3) is the centre of the round hole.
    EXPECT_EQ(Surf_PointInBoundary(SET, frame.get(), true, inHole), 1);
    ASSERT_TRUE(Surf_SampleBoundaryLoops(b.get(), SET, true));
    EXPECT_EQ(Surf_PointInBoundary(SET, frame.get(), true, inHole), 0);

    // A planar boundary evaluates from its frame, normalised or raw.
    auto s = std::make_unique<BoundaryRecord>(*b);
    ASSERT_TRUE(Surf_StoreBoundary(90, s.get(), false));
    double p[3];
    // Normalised (1,1) is the far corner of the ranges, (10,10); the raw call below takes 1 and 1
    // as lengths and stays at (1,1).
    ASSERT_TRUE(Surf_EvalPoint(90, true, 1, 1, p));
    EXPECT_NEAR(p[0], 10, 1e-9);
    EXPECT_NEAR(p[1], 10, 1e-9);
    ASSERT_TRUE(Surf_EvalPoint(90, false, 1, 1, p));
    EXPECT_NEAR(p[0], 1, 1e-9);
}

TEST_F(SurfaceTest, ClockwiseLoopTurnsTheNormal)
{
    auto b = std::make_unique<BoundaryRecord>();
    int32_t n = 0;
    // Up, right, down, left: clockwise seen from +z, so the normal points to -z.
    Append(b.get(), &n,
           {Line({0, 0, 0}, {0, 4, 0}), Line({0, 4, 0}, {4, 4, 0}), Line({4, 4, 0}, {4, 0, 0}),
            Line({4, 0, 0}, {0, 0, 0})},
           false);
    auto frame = std::make_unique<BoundaryFrame>();
    ASSERT_TRUE(Surf_LoadPlanarBoundary(b.get(), frame.get()));
    EXPECT_NEAR(frame->normal[2], -1.0, 1e-12);
    // X x Y stays the normal: the frame is right-handed.
    double c[3];
    Vec_Cross(frame->xAxis, frame->yAxis, &c[0], &c[1], &c[2]);
    EXPECT_NEAR(c[2], -1.0, 1e-12);

    // Points on one line fit no plane.
    auto line = std::make_unique<BoundaryRecord>();
    n = 0;
    // Out along a line and back encloses no area, so no normal can be found.
    Append(line.get(), &n, {Line({0, 0, 0}, {1, 0, 0}), Line({1, 0, 0}, {0, 0, 0})}, false);
    EXPECT_FALSE(Surf_LoadPlanarBoundary(line.get(), frame.get()));
}

TEST_F(SurfaceTest, SegmentIntersectionCases)
{
    const double a[2] = {0, 0}, b[2] = {2, 0};
    const double p[2] = {1, -1}, q[2] = {1, 1}, end[2] = {2, 1};
    int32_t touching = -1;
    // The segments cross at (1,0), inside both, so touching is 0.
    EXPECT_TRUE(Geom_SegmentsIntersect2D(a, b, p, q, false, false, &touching));
    EXPECT_EQ(touching, 0);
    const double p2[2] = {2, -1};
    // The second segment meets the first at its end (2,0): still a hit, but reported as touching.
    EXPECT_TRUE(Geom_SegmentsIntersect2D(a, b, p2, end, false, false, &touching));
    EXPECT_EQ(touching, 1);
    // With the fifth argument true, a mere touch no longer counts; the last argument may be null
    // when the answer is not wanted.
    EXPECT_FALSE(Geom_SegmentsIntersect2D(a, b, p2, end, true, false, nullptr));
    const double c[2] = {1, 0}, d[2] = {3, 0};
    // The segments overlap from x = 1 to x = 2; the sixth argument is returned as it is for such a
    // pair.
    EXPECT_TRUE(Geom_SegmentsIntersect2D(a, b, c, d, false, true, nullptr));  // collinear: the caller's answer
    EXPECT_FALSE(Geom_SegmentsIntersect2D(a, b, c, d, false, false, nullptr));
}

TEST_F(SurfaceTest, UnitCubeBrickMapsParametersToThemselves)
{
    VolumeRecord v{};
    // The slots run bottom, top, front (y = 0), right (x = 1), back (y = 1), left (x = 0); a face
    // in another slot would bend the mapping.
    v.kind = VOL_BRICK;
    v.surface[0] = Quad(SURF_BILINEAR, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
    v.surface[1] = Quad(SURF_BILINEAR, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1});
    v.surface[2] = Quad(SURF_BILINEAR, {0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1});
    v.surface[3] = Quad(SURF_BILINEAR, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1});
    v.surface[4] = Quad(SURF_BILINEAR, {0, 1, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1});
    // The left face stored with its parameters exchanged, and the swap byte set.
    v.surface[5] = Quad(SURF_BILINEAR, {0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0});
    v.faceOrient[5][2] = 1;
    VolumeDefinition d{};
    ASSERT_TRUE(Vol_LoadDefinition(&v, &d));
    for (double u : {0.0, 0.3, 1.0})
        for (double w : {0.0, 0.5, 0.9, 1.0})
            for (double vv : {0.0, 0.25, 1.0}) {
                double p[3];
                // The call takes u, v, w, while the loops run u, w, v; vv is the second parameter,
                // as v already names the record.
                Vol_EvalPoint(&d, u, vv, w, p);
                EXPECT_NEAR(p[0], u, 1e-12);
                EXPECT_NEAR(p[1], vv, 1e-12);
                EXPECT_NEAR(p[2], w, 1e-12);
            }
    Vol_FreeDefinition(&d);

    // Pyramid: the top collapses to the apex of the front face; wedge: the back onto u = 1, v = 1.
    VolumeRecord pyr{};
    pyr.kind = VOL_PYRAMID;
    pyr.surface[0] = v.surface[0];
    // A pyramid has no top, so right, back and left each move down one slot from the brick's and
    // the three-sided front goes to slot 1.
    pyr.surface[2] = v.surface[3];
    pyr.surface[3] = v.surface[4];
    pyr.surface[4] = v.surface[5];
    // The front face: three-sided, its side u = 0 running down from the apex.
    pyr.surface[1] = Surface(
        SURF_BILINEAR, {Line({0, 0, 0}, {1, 0, 0}), Line({1, 0, 0}, {0.5, 0.5, 1}), Line({0.5, 0.5, 1}, {0, 0, 0})});
    VolumeDefinition pd{};
    ASSERT_TRUE(Vol_LoadDefinition(&pyr, &pd));
    double apex[3], p[3];
    // Two different (u, v) at w = 1 must give one point, as the whole top is the apex.
    Vol_EvalPoint(&pd, 0.3, 0.6, 1.0, p);
    Vol_EvalPoint(&pd, 0.8, 0.2, 1.0, apex);
    EXPECT_LT(Dist(p, apex), 1e-12);
    Vol_FreeDefinition(&pd);

    VolumeRecord bad = v;
    bad.surface[3] = 4321;  // a face naming a missing surface
    VolumeDefinition bd{};
    EXPECT_FALSE(Vol_LoadDefinition(&bad, &bd));
    // A failed load leaves no surface behind, so there is nothing to free here.
    for (auto* s : bd.surface) EXPECT_EQ(s, nullptr);
}

TEST_F(SurfaceTest, BrickOnACylindricalShellSectorHasItsVolume)
{
    // The cosine of 45 degrees, which puts the middle point of each arc halfway along the quarter
    // circle.
    const double h = std::sqrt(0.5);
    // Both directions are needed so that every face's loop runs head to tail: the outer arc goes
    // from the x axis to the y axis and the inner one comes back.
    const auto arc = [&](double r, double z, bool ccw) {
        return ccw ? Curve(CURVE_ARC, {{0, 0, z}, {r, 0, z}, {r * h, r * h, z}, {0, r, z}})
                   : Curve(CURVE_ARC, {{0, 0, z}, {0, r, z}, {r * h, r * h, z}, {r, 0, z}});
    };
    VolumeRecord v{};
    v.kind = VOL_BRICK;
    for (int k = 0; k < 2; k++) {
        const double z = k;
        v.surface[k] = Surface(
            SURF_COONS, {Line({1, 0, z}, {2, 0, z}), arc(2, z, true), Line({0, 2, z}, {0, 1, z}), arc(1, z, false)});
    }
    v.surface[2] = Quad(SURF_BILINEAR, {1, 0, 0}, {2, 0, 0}, {2, 0, 1}, {1, 0, 1});
    v.surface[4] = Quad(SURF_BILINEAR, {0, 1, 0}, {0, 2, 0}, {0, 2, 1}, {0, 1, 1});
    for (int k = 0; k < 2; k++) {
        const double r = 1 + k;
        // The inner cylinder (r = 1) is the left face, slot 5, and the outer one (r = 2) the right
        // face, slot 3, so u runs outwards through the shell.
        v.surface[k == 0 ? 5 : 3] = Surface(
            SURF_COONS, {arc(r, 0, true), Line({0, r, 0}, {0, r, 1}), arc(r, 1, false), Line({r, 0, 1}, {r, 0, 0})});
    }
    VolumeDefinition d{};
    ASSERT_TRUE(Vol_LoadDefinition(&v, &d));
    const int N = 16;
    std::vector<std::array<double, 3>> grid((N + 1) * (N + 1) * (N + 1));
    const auto at = [&](int i, int j, int k) -> std::array<double, 3>& {
        // i runs fastest: point (1, 2, 3) is at (3 * 17 + 2) * 17 + 1 = 902.
        return grid[(k * (N + 1) + j) * (N + 1) + i];
    };
    for (int k = 0; k <= N; k++)
        for (int j = 0; j <= N; j++)
            for (int i = 0; i <= N; i++)
                Vol_EvalPoint(&d, double(i) / N, double(j) / N, double(k) / N, at(i, j, k).data());
    double p[3];
    Vol_EvalPoint(&d, 0.5, 0.5, 0.5, p);
    // Halfway between radii 1 and 2; a plain average of the corners would fall short of 1.5.
    EXPECT_NEAR(std::hypot(p[0], p[1]), 1.5, 1e-9);
    double total = 0;
    for (int k = 0; k < N; k++)
        for (int j = 0; j < N; j++)
            for (int i = 0; i < N; i++) {
                double c[8][3];
                // Bottom corners around, then the top ones in the same order, as HexVolume expects
                // them.
                const int off[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                       {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
                for (int m = 0; m < 8; m++)
                    std::memcpy(c[m], at(i + off[m][0], j + off[m][1], k + off[m][2]).data(), sizeof c[m]);
                total += HexVolume(c);
            }
    const double exact = M_PI / 4 * (4 - 1);
    // The exact volume is about 2.356. Chords in place of arcs, 16 to the quarter circle, lose
    // about 0.16 % when evenly spaced, which is within the 0.5 % allowed.
    EXPECT_NEAR(total, exact, 0.005 * exact);
    Vol_FreeDefinition(&d);
}

// Two recording engines: every list remembers who made it and goes back there.
namespace {

std::vector<std::string> g_log;

// Each value of E gets its own functions, so the number in the log names the table through which a
// call came, whichever engine was selected.
template <int E> struct Recorder {
    static void Free(void* p)
    {
        g_log.push_back("free" + std::to_string(E));
        std::free(p);
    }
    static bool List(int32_t, int32_t* n, int32_t** l)
    {
        // Logs the table's engine and the selected one, so list1@1 means that engine 1 was both
        // called and current.
        g_log.push_back("list" + std::to_string(E) + "@" + std::to_string(Kernel_Selected()));
        *l = static_cast<int32_t*>(std::malloc(2 * sizeof(int32_t)));
        (*l)[0] = 11;
        (*l)[1] = -1;
        *n = 2;
        return true;
    }
    // Always fails, which the last check of the test needs.
    static bool XyzToUV(int32_t, const double*, double*, double*) { return false; }
    static const SolidEngine* Table()
    {
        // A function static, one per E, so the address given to the registry stays valid until the
        // program ends.
        static SolidEngine t = [] {
            SolidEngine e{};
            e.free = Free;
            e.getCurveList = List;
            e.getFaceList = List;
            e.getPointList = List;
            e.xyzToUV = XyzToUV;
            return e;
        }();
        return &t;
    }
};

}  // namespace

TEST_F(SurfaceTest, EngineListsGoBackToTheEngineThatMadeThem)
{
    g_log.clear();
    Kernel_RegisterEngine(0, Recorder<0>::Table());
    Kernel_RegisterEngine(1, Recorder<1>::Table());
    SurfaceRecord face{};
    face.kind = SURF_SOLID_FACE;
    face.faceHandle = 9;
    face.engineIndex = 1;
    int32_t id = 70;
    ASSERT_TRUE(Db_Write(id, &face));
    // Engine 0 is made current although the face belongs to engine 1, so the lookup has to switch
    // by itself.
    Kernel_Select(0);
    int32_t f = 0, n = 0;
    int32_t* list = nullptr;
    ASSERT_TRUE(Surf_GetCurves(70, &f, &n, &list));
    // f is not zero for a list that an engine made; it goes back to the free call with the list.
    EXPECT_NE(f, 0);
    EXPECT_EQ(n, 2);
    Kernel_Select(0);  // another engine made current before the free
    Surf_FreeCurves(f, list);
    // The list comes from engine 1 and is freed there, though engine 0 was current at the free.
    EXPECT_EQ(g_log, (std::vector<std::string>{"list1@1", "free1"}));

    // A solid's faces through its engine.
    g_log.clear();
    // A solid takes two records under ID 3: an entry naming its type and the solid record with
    // body handle and engine index.
    SolidVolumeEntry entry{DBT_SOLID, 0};
    id = 3;
    ASSERT_TRUE(Db_Write(id, &entry));
    SolidRecord solid{};
    solid.bodyHandle = 5;
    solid.engineIndex = 0;
    ASSERT_TRUE(Db_Write(id, &solid));
    Kernel_Select(1);
    ASSERT_TRUE(Vol_GetSurfaces(3, &f, &n, &list));
    Kernel_Select(1);
    Vol_FreeSurfaces(f, list);
    EXPECT_EQ(g_log, (std::vector<std::string>{"list0@0", "free0"}));

    // A failed engine projection fails the projection.
    double u = 0.5, v = 0.5;
    const double loc[3] = {1, 2, 3};
    // The engine's refusal has to come through as false, not as the starting values of u and v.
    EXPECT_FALSE(Surf_ProjectOnDefinition(70, &face, loc, SURF_TOL_FINE, &u, &v));
}

// The recording stand-in engine: a solid face is evaluated, projected onto and listed on the
// engine that owns it, whichever engine was current before; the list's free reaches the stand-in
// (bound only as engine 1) while engine 0 is current.
TEST_F(SurfaceTest, SolidFacesGoToTheirOwnEngine)
{
    FakeEngine::Install(1);  // bound as engine 1, engine 0 selected
    SurfaceRecord face{};
    face.kind = SURF_SOLID_FACE;
    face.faceHandle = FakeEngine::FACE;
    face.engineIndex = 1;
    int32_t id = 71;
    ASSERT_TRUE(Db_Write(id, &face));
    double p[3];
    ASSERT_TRUE(Surf_EvalPoint(71, false, 2, 3, p));
    EXPECT_EQ(p[1], 3.0);
    // A call may leave engine 1 selected, so engine 0 is selected again before the next one.
    Kernel_Select(0);
    const double loc[3] = {4, 5, 6};
    double q[3];
    ASSERT_TRUE(Surf_ProjectPoint(loc, SURF_TOL_FINE, 71, &face, q));
    EXPECT_EQ(q[0], 4.0);
    // The projection goes to parameters and back, so (4,5,6) keeps its x and lands on z = 0.
    EXPECT_EQ(q[2], 0.0);
    Kernel_Select(0);
    double n[3];
    ASSERT_TRUE(Surf_NormalAtParam(71, 0.5, 0.5, n));
    EXPECT_EQ(n[2], 1.0);
    Kernel_Select(0);
    int32_t f = 0, count = 0;
    int32_t* list = nullptr;
    ASSERT_TRUE(Surf_GetPoints(71, false, &f, &count, &list));
    Kernel_Select(0);
    Surf_FreePoints(f, list);
    // In order: one evaluation, the projection as two calls (to parameters, then to a point), the
    // normal, the list and its free.
    EXPECT_EQ(FakeEngine::Get().calls, (std::vector<std::string>{"UVtoXYZ@1", "XYZtoUV@1", "UVtoXYZ@1",
                                                                 "EvalFaceNormal@1", "GetList@1", "Free@0"}));
}
