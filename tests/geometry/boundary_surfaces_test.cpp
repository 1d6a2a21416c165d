// Boundary surfaces kept over underlying surfaces: the outer curves of a set of surfaces, the
// attach and release of the surfaces beneath (flag, colour, layer, counter), the rebuild from
// them under the boundary's own ID, the same-solid rule against a recording engine, and the
// sketch's collection of curves into its scratch boundary.
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "core/lists/entity_store.h"
#include "geometry/surface_commands.h"
#include "geometry/cmd/surface_cmd.h"
#include "input/engine_picklist_sketch.h"
#include "platform/win/win.h"
#include "solids/binding/engine_binding.h"
#include "geometry/construction_layer.h"
#include "solids/binding/engine_table.h"
#include "tests/geometry/surface_fixture.h"

namespace {

// Builds small plates of bilinear surfaces and checks how a boundary follows the surfaces beneath
// it. A boundary has a surface record and a boundary record under one ID, so the tests take the
// next free surface ID first and read both records back by it. The usual path is to store the
// boundary, attach surfaces, change them and rebuild, with reference counts checked between the
// steps. The solid-face test replaces the engine by a table of recording functions, and the sketch
// test drives the dialog through window messages.
class BoundarySurfacesTest : public SurfaceTest {
public:
    static BoundaryRecord Stored(int32_t id)
    {
        BoundaryRecord r;
        EXPECT_TRUE(Get(DBT_BOUNDARY, SET_MAIN, id, &r));
        return r;
    }
    // Sorted, so that outlines compare as sets whatever order the loop was walked in. Reading
    // stops at the first zero, so the used entries must be packed at the front.
    static std::vector<int32_t> Curves(const BoundaryRecord& r)
    {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < BOUNDARY_MAX_CURVES && r.curve[i] != 0; i++) out.push_back(r.curve[i]);
        std::sort(out.begin(), out.end());
        return out;
    }
    // Entry 2 of the curve's counters is the one that falls to 0 when no boundary uses the curve
    // any more.
    static int32_t CurveBoundaryRefs(int32_t curve)
    {
        CurveRecord c;
        BsplineRecord b;
        Read(curve, &c, &b);
        return c.refCount[2];
    }
};

// Two unit squares side by side (sharing the edge x = 1) and a third square on top of the first.
struct Plate {
    int32_t a, b, c;  // the surfaces
    int32_t shared;   // the edge of a and b
    std::vector<int32_t> outerAB;
};

// Neighbouring squares name the same curve ID for their common edge, not two equal lines; the
// outline search depends on this, as it keeps curves by how many surfaces use them.
Plate MakePlate()
{
    using T = BoundarySurfacesTest;
    Plate p{};
    const int32_t bottom = T::Line({0, 0, 0}, {1, 0, 0}), mid = T::Line({1, 0, 0}, {1, 1, 0});
    const int32_t top = T::Line({1, 1, 0}, {0, 1, 0}), left = T::Line({0, 1, 0}, {0, 0, 0});
    const int32_t b1 = T::Line({1, 0, 0}, {2, 0, 0}), b2 = T::Line({2, 0, 0}, {2, 1, 0}),
                  b3 = T::Line({2, 1, 0}, {1, 1, 0});
    const int32_t c1 = T::Line({1, 1, 0}, {1, 2, 0}), c2 = T::Line({1, 2, 0}, {0, 2, 0}),
                  c3 = T::Line({0, 2, 0}, {0, 1, 0});
    p.a = T::Surface(SURF_BILINEAR, {bottom, mid, top, left});
    // The last flag reverses mid: it was drawn from (1,0) to (1,1), while the loop of b comes back
    // from (1,1) to (1,0).
    p.b = T::Surface(SURF_BILINEAR, {b1, b2, b3, mid}, {0, 0, 0, 1});
    // Here top comes first and is reversed, since it was drawn from (1,1) to (0,1) and the loop
    // goes on from (1,1) along c1.
    p.c = T::Surface(SURF_BILINEAR, {top, c1, c2, c3}, {1, 0, 0, 0});
    p.shared = mid;
    p.outerAB = {bottom, top, left, b1, b2, b3};
    // Sorted to match what Curves returns.
    std::sort(p.outerAB.begin(), p.outerAB.end());
    return p;
}

TEST_F(BoundarySurfacesTest, OuterCurvesAreThoseOfExactlyOneSurface)
{
    const Plate p = MakePlate();
    BoundaryRecord r;
    ASSERT_TRUE(Surf_BoundaryCurvesFromSurfaces({p.a, p.b}, &r));
    EXPECT_EQ(Curves(r), p.outerAB);
    for (int32_t i = 0; i < 6; i++) EXPECT_EQ(r.curveFlags[i], 0);
    // All three: the shared edges of a/b and a/c drop out, eight outer curves stay.
    ASSERT_TRUE(Surf_BoundaryCurvesFromSurfaces({p.a, p.b, p.c}, &r));
    // Three squares have 12 edge uses; mid and top are used twice each, which takes away 4 and
    // leaves 8.
    EXPECT_EQ(Curves(r).size(), 8u);
    EXPECT_FALSE(Surf_BoundaryCurvesFromSurfaces({}, &r));
}

TEST_F(BoundarySurfacesTest, UnderlyingSurfacesFollowTheBoundaryAndItsUpdate)
{
    const Plate p = MakePlate();
    BoundaryRecord rec{};
    // Read before the call, because Surf_ApplyBoundary is told which ID to store under.
    const int32_t id = Db_Header()->nextFreeId[DBT_SURFACE];
    ASSERT_EQ(Surf_ApplyBoundary(id, {p.outerAB}, true, &rec), BOUNDARY_STORED);
    ASSERT_TRUE(Surf_AttachUnderlying(id, {p.a, p.b}));
    EXPECT_EQ(Surf_UnderlyingSurfaces(id), (std::vector<int32_t>{p.a, p.b}));
    const uint16_t boundaryColour = Db_Header()->defaultColor[DBT_BOUNDARY];
    for (int32_t s : {p.a, p.b}) {
        const SurfaceRecord r = ReadSurface(s);
        EXPECT_EQ(r.underlying, 1);
        // The surface takes the low twelve bits of the boundary's default colour with 0x2000 set:
        // a default of 0x3045 would give 0x2045.
        EXPECT_EQ(r.color, (boundaryColour & 0xFFF) | 0x2000);
        EXPECT_EQ(r.layer, 9999);
        EXPECT_EQ(r.refCount[2], 1);
    }
    CurveRecord edge;
    BsplineRecord bs;
    Read(p.shared, &edge, &bs);
    EXPECT_EQ(edge.layer, 9999) << "edges go to the construction layer with their surface";
    ExpectAllCountersRecount();

    // Swap b for c beneath the boundary and rebuild: the boundary keeps its ID and takes the new
    // outline; the curves only b used lose their boundary reference.
    ASSERT_TRUE(Surf_ApplyBoundarySurfaces(id, {p.a, p.c}));
    // b is released by the swap itself, before the boundary is rebuilt.
    EXPECT_EQ(ReadSurface(p.b).underlying, 0);
    EXPECT_EQ(ReadSurface(p.b).refCount[2], 0);
    EXPECT_EQ(ReadSurface(p.b).color, Db_Header()->defaultColor[DBT_SURFACE]);
    const int32_t nextBefore = Db_Header()->nextFreeId[DBT_SURFACE];
    ASSERT_TRUE(Surf_ApplyUpdateBoundary(id));
    // An unchanged next free ID shows that the rebuild wrote over the old boundary instead of
    // storing a new one.
    EXPECT_EQ(Db_Header()->nextFreeId[DBT_SURFACE], nextBefore);
    BoundaryRecord want;
    ASSERT_TRUE(Surf_BoundaryCurvesFromSurfaces({p.a, p.c}, &want));
    EXPECT_EQ(Curves(Stored(id)), Curves(want));
    // The outline is sorted, so its last entry is the highest ID; with IDs given in rising order
    // that is b3, an edge of b alone.
    EXPECT_EQ(CurveBoundaryRefs(p.outerAB.back()), 0) << "a curve only b had";
    ExpectAllCountersRecount();

    // Removing all gives every surface back.
    Surf_DetachUnderlying(id);
    EXPECT_TRUE(Surf_UnderlyingSurfaces(id).empty());
    EXPECT_EQ(ReadSurface(p.a).refCount[2], 0);
    ExpectAllCountersRecount();
}

TEST_F(BoundarySurfacesTest, UpdateWithoutUnderlyingSurfacesChangesNothing)
{
    const Plate p = MakePlate();
    BoundaryRecord rec{};
    const int32_t id = Db_Header()->nextFreeId[DBT_SURFACE];
    ASSERT_EQ(Surf_ApplyBoundary(id, {p.outerAB}, true, &rec), BOUNDARY_STORED);
    const BoundaryRecord before = Stored(id);
    EXPECT_FALSE(Surf_ApplyUpdateBoundary(id));
    EXPECT_NE(LastLine().find("It is not defined with underlying surfaces"), std::string::npos) << LastLine();
    const BoundaryRecord after = Stored(id);
    // Compares whole records byte by byte, so a change in a field that the test does not name
    // shows too.
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
}

// A recording engine whose faces 100+k belong to body k / 10 and list the program curves given.
std::map<int32_t, std::vector<int32_t>> g_faceCurves;
std::vector<std::string> g_calls;
// The lambdas capture nothing, as the table holds plain function pointers; that is why the curve
// lists and the call log are globals. Entries not set here stay null.
SolidEngine FaceEngine()
{
    SolidEngine e{};
    e.free = [](void* b) { std::free(b); };
    e.getBodyUsing = [](int32_t h) {
        g_calls.push_back("GetBodyUsing");
        // Handles 101 and 102 give body 0 and 111 gives body 1; the division drops the last digit.
        return h >= 100 ? (h - 100) / 10 : -1;
    };
    e.getCurveList = [](int32_t h, int32_t* count, int32_t** list) {
        g_calls.push_back("GetCurveList");
        // The list is allocated with malloc because the free entry above releases it with
        // std::free. The 4 extra bytes keep the request above zero for a face without curves.
        const auto& v = g_faceCurves[h];
        *count = static_cast<int32_t>(v.size());
        *list = static_cast<int32_t*>(std::malloc(v.size() * sizeof(int32_t) + 4));
        std::memcpy(*list, v.data(), v.size() * sizeof(int32_t));
        return true;
    };
    return e;
}

// Stores a solid face as a surface record that holds only the handle and the engine index; its
// curves stay in g_faceCurves and are found through the engine. Index 0 must match the slot in
// which the test registers the table.
int32_t StoreFace(int32_t handle, const std::vector<int32_t>& curves)
{
    g_faceCurves[handle] = curves;
    SurfaceRecord s{};
    Ent_InitRecord(DBT_SURFACE, &s);
    s.kind = SURF_SOLID_FACE;
    s.faceHandle = handle;
    s.engineIndex = 0;
    int32_t id = Db_Header()->nextFreeId[DBT_SURFACE];
    EXPECT_TRUE(Db_Write(id, &s));
    return id;
}

TEST_F(BoundarySurfacesTest, FacesOfOneSolidBecomeABoundaryOverThem)
{
    const Plate p = MakePlate();
    const SolidEngine engine = FaceEngine();
    Kernel_RegisterEngine(0, &engine);
    g_calls.clear();
    // With IDs in rising order the first three outline curves are those of a and the last three
    // those of b. Both faces list the shared edge, so it must drop out of the outline.
    const int32_t fa = StoreFace(101, {p.outerAB[0], p.outerAB[1], p.outerAB[2], p.shared});
    const int32_t fb = StoreFace(102, {p.outerAB[3], p.outerAB[4], p.outerAB[5], p.shared});
    const int32_t other = StoreFace(111, {p.outerAB[0]});
    const int32_t surfacesBefore = Db_Header()->nextFreeId[DBT_SURFACE];

    // Another solid's face, or a surface that is not a face, is refused before anything is written.
    EXPECT_FALSE(Surf_ApplyBoundaryFromSurfaces({fa, other}, nullptr));
    EXPECT_NE(LastLine().find("same solid"), std::string::npos);
    EXPECT_FALSE(Surf_ApplyBoundaryFromSurfaces({fa, p.a}, nullptr));
    EXPECT_EQ(Db_Header()->nextFreeId[DBT_SURFACE], surfacesBefore);

    int32_t id = 0;
    ASSERT_TRUE(Surf_ApplyBoundaryFromSurfaces({fa, fb}, &id));
    EXPECT_EQ(id, surfacesBefore);
    EXPECT_EQ(ReadSurface(id).kind, SURF_BOUNDARY);
    EXPECT_EQ(Curves(Stored(id)), p.outerAB);
    EXPECT_EQ(Surf_UnderlyingSurfaces(id), (std::vector<int32_t>{fa, fb}));
    EXPECT_EQ(ReadSurface(fa).layer, Kernel_ConstructionLayer());
    // The five calls fit two for {fa, other}, one for {fa, p.a}, where p.a is no solid face, and
    // two for {fa, fb}.
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "GetBodyUsing"), 5);
    EXPECT_FALSE(Db_RecordExists(DBT_BOUNDARY, SET_SCRATCH_FIRST, ID_MAX)) << "the scratch boundary is gone";
    // The engine was registered by the address of a local, so the reset comes before the test
    // returns.
    Kernel_ResetEngines();
}

TEST_F(BoundarySurfacesTest, SketchCollectsStoredCurvesAndBuildsItsBoundary)
{
    Pick_SketchReset();
    // The hooks must be in place before the lines are drawn: nothing below hands l1 to l3 to the
    // sketch, they arrive there by being stored.
    Surf_InstallSketchHooks();
    Pick_ShowSketchDialog(0, false);
    const int32_t sketch = Pick_SketchBoundaryId();
    ASSERT_NE(sketch, 0);
    const int32_t l1 = Line({0, 0, 0}, {4, 0, 0}), l2 = Line({4, 0, 0}, {4, 3, 0}), l3 = Line({4, 3, 0}, {0, 0, 0});
    BoundaryRecord scratch;
    ASSERT_TRUE(Get(DBT_BOUNDARY, SKETCH_BOUNDARY_SET, sketch, &scratch));
    EXPECT_EQ(scratch.curve[0], l1);
    EXPECT_EQ(scratch.curve[1], l2);
    EXPECT_EQ(scratch.curve[2], l3);
    EXPECT_EQ(scratch.curve[3], 0);
    Surf_SketchAddCurve(l2);  // listed already: no second entry
    ASSERT_TRUE(Get(DBT_BOUNDARY, SKETCH_BOUNDARY_SET, sketch, &scratch));
    EXPECT_EQ(scratch.curve[3], 0);

    // Taken before OK is sent, since the boundary is built while the message is handled and gets
    // this ID.
    const int32_t id = Db_Header()->nextFreeId[DBT_SURFACE];
    Win_SendMessage(Pick_SketchWindow(), WM_COMMAND, IDOK, 0);
    Win_PumpMessages();
    EXPECT_EQ(Pick_SketchWindow(), 0u);
    ASSERT_EQ(ReadSurface(id).kind, SURF_BOUNDARY);
    EXPECT_EQ(Curves(Stored(id)), (std::vector<int32_t>{l1, l2, l3}));

    // The 750th curve finishes the sketch.
    Pick_ShowSketchDialog(0, false);
    const int32_t again = Pick_SketchBoundaryId();
    ASSERT_TRUE(Get(DBT_BOUNDARY, SKETCH_BOUNDARY_SET, again, &scratch));
    // Fills all entries but the last with made-up IDs, so that the one line drawn next takes the
    // last place and ends the sketch.
    for (int32_t i = 0; i < BOUNDARY_MAX_CURVES - 1; i++) scratch.curve[i] = 100000 + i;
    int32_t key = again;
    ASSERT_TRUE(Db_Write(key, &scratch, SKETCH_BOUNDARY_SET));
    Line({9, 9, 0}, {9, 8, 0});
    EXPECT_NE(LastLine().find("Maximum number of curves exceeded"), std::string::npos) << LastLine();
    Win_PumpMessages();
    EXPECT_EQ(Pick_SketchWindow(), 0u);

    // Clears the hooks, so that curves stored by later tests do not go on to a sketch.
    Ent_SetNeighbours(nullptr);
    Pick_SetSketchBoundaryCmd(nullptr);
    Pick_SketchReset();
}

}  // namespace
