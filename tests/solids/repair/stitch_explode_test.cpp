// Exploding and stitching on the real engines: a unit block explodes into six sheets of total
// area 6 that stitch back into one solid of volume 1; stitches that cannot succeed (one surface,
// faces that do not touch) and explodes of a referenced solid leave the model as it was.
#include "core/records/curve_record.h"
#include "geometry/curve_eval.h"
#include "solids/cmd_repair_sheet.h"
#include "tests/solids/repair/repair_fixture.h"
#include "views/view_show_dialog.h"

namespace {
using StitchExplode = RepairEngines;

TEST_P(StitchExplode, BlockExplodesIntoSixSheetsThatStitchBackIntoAUnitSolid)
{
    const int32_t block = Block(0.0);
    ASSERT_TRUE(Kernel_ExplodeSolid(block));
    EXPECT_EQ(Ids(DBT_SOLID).size(), 6u);
    double area = 0;
    for (int32_t id : Ids(DBT_SURFACE)) area += Kernel_Current()->areaFace(Surface(id).faceHandle, 1);
    EXPECT_NEAR(area, 6.0, 1e-6);

    const std::vector<int32_t> sheets = Ids(DBT_SURFACE);
    ASSERT_TRUE(Kernel_StitchSurfaceList(sheets.data(), int32_t(sheets.size()), KERNEL_STITCH_TOLERANCE));
    const std::vector<int32_t> solids = Ids(DBT_SOLID);
    ASSERT_EQ(solids.size(), 1u);
    EXPECT_NEAR(Amount(Solid(solids[0]).bodyHandle), 1.0, 1e-6);
}

TEST_P(StitchExplode, OpenBoxStitchesIntoASheetWhoseFourRimEdgesTakeTheHighlightColour)
{
    constexpr uint16_t HIGHLIGHT = 123;
    View_ShowSettings()->color = HIGHLIGHT;
    ASSERT_TRUE(Kernel_ExplodeSolid(Block(0.0)));
    // Every sheet but the top one.
    std::vector<int32_t> sheets;
    for (int32_t id : Ids(DBT_SURFACE)) {
        double p[3];
        if (Surf_EvalPoint(id, true, 0.5, 0.5, p) && std::fabs(p[2] - 1.0) > 1e-9) sheets.push_back(id);
    }
    ASSERT_EQ(sheets.size(), 5u);
    const std::vector<int32_t> oldSolids = Ids(DBT_SOLID);
    // The sheet stays for the user to mend, but a stitch that made no solid is no success.
    EXPECT_FALSE(Kernel_StitchSurfaceList(sheets.data(), int32_t(sheets.size()), KERNEL_STITCH_TOLERANCE));
    int32_t box = 0;
    for (int32_t id : Ids(DBT_SOLID))
        if (Kernel_Current()->getFaceList != nullptr) {
            int32_t n = 0, *list = nullptr;
            if (Kernel_Current()->getFaceList(Solid(id).bodyHandle, &n, &list)) {
                if (n == 5) box = id;
                Kernel_Current()->free(list);
            }
        }
    ASSERT_GT(box, 0);
    EXPECT_TRUE(Kernel_Current()->isBodySheet(Solid(box).bodyHandle));
    // The rim at z = 1: four edges, each bounding one face; the others keep their colour.
    int32_t rim = 0, marked = 0;
    for (int32_t id : Ids(DBT_CURVE)) {
        CurveRecord c;
        BsplineRecord b;
        ASSERT_TRUE(Curve_ReadById(id, &c, &b));
        if (Kernel_Current()->getBodyUsing(c.edgeHandle) != box) continue;
        double p[3];
        const bool atTop = Curve_EvalPoint(&c, &b, 0.5, p) && std::fabs(p[2] - 1.0) < 1e-9;
        rim += atTop ? 1 : 0;
        if (c.color == HIGHLIGHT) {
            ++marked;
            EXPECT_TRUE(atTop) << id;
        }
    }
    EXPECT_EQ(rim, 4);
    EXPECT_EQ(marked, 4);
}

TEST_P(StitchExplode, SurfacesOfTheOtherEngineAreSkipped)
{
    const int32_t engine = GetParam(), other = 1 - engine;
    ASSERT_TRUE(Kernel_ExplodeSolid(Block(0.0)));
    const std::vector<int32_t> mine = Ids(DBT_SURFACE);
    Kernel_Select(other);
    ASSERT_TRUE(Kernel_Ensure(false));
    ASSERT_GT(Block(5.0), 0);
    Kernel_Select(engine);
    std::vector<int32_t> foreign;
    for (int32_t id : Ids(DBT_SURFACE))
        if (std::find(mine.begin(), mine.end(), id) == mine.end()) foreign.push_back(id);
    ASSERT_EQ(foreign.size(), 6u);
    // Two foreign surfaces alone: both skipped, too few left, nothing changed.
    const Counts before = Count();
    EXPECT_FALSE(Kernel_StitchSurfaceList(foreign.data(), 2, KERNEL_STITCH_TOLERANCE));
    EXPECT_TRUE(Count() == before);
    // Mixed in with the six sheets: the sheets still close into the unit solid.
    std::vector<int32_t> mixed = {foreign[0]};
    mixed.insert(mixed.end(), mine.begin(), mine.end());
    mixed.push_back(foreign[1]);
    ASSERT_TRUE(Kernel_StitchSurfaceList(mixed.data(), int32_t(mixed.size()), KERNEL_STITCH_TOLERANCE));
    int32_t closed = 0;
    auto isSolid = reinterpret_cast<SolidBodyTestFn>(Kernel_EngineEntry(engine, SOLID_ORD_IS_BODY_SOLID));
    ASSERT_NE(isSolid, nullptr);
    for (int32_t id : Kernel_SolidsOfEngine(engine)) {
        Kernel_Select(engine);
        if (isSolid(Solid(id).bodyHandle)) {
            ++closed;
            EXPECT_NEAR(Amount(Solid(id).bodyHandle), 1.0, 1e-6);
        }
    }
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Kernel_SolidsOfEngine(other).size(), 1u);
}

TEST_P(StitchExplode, AGapStitchesOnlyWithinTheTolerance)
{
    ASSERT_TRUE(Kernel_ExplodeSolid(Block(0.0)));
    // The top sheet lifted by 1e-4.
    int32_t top = 0;
    for (int32_t id : Ids(DBT_SOLID))
        if (SurfaceAt(id, 0.5, 0.5, 1.0) != 0) {
            double p[3];
            if (Surf_EvalPoint(SurfaceAt(id, 0.5, 0.5, 1.0), true, 0.5, 0.5, p) && std::fabs(p[2] - 1.0) < 1e-9)
                top = id;
        }
    ASSERT_GT(top, 0);
    constexpr int32_t MOVE_LIST = 7;
    IdList_Add(DBT_ID_BITS, MOVE_LIST, top);
    ASSERT_TRUE(Kernel_TranslateSolid(MOVE_LIST, 0.0, 0.0, 1.0, 1e-4));
    // Within 1e-6 the gap stays open: no closed solid, the lifted sheet is not sewn on.
    std::vector<int32_t> sheets = Ids(DBT_SURFACE);
    Kernel_StitchSurfaceList(sheets.data(), int32_t(sheets.size()), 1e-6);
    ASSERT_GE(Ids(DBT_SOLID).size(), 2u);
    for (int32_t id : Ids(DBT_SOLID)) EXPECT_TRUE(Kernel_Current()->isBodySheet(Solid(id).bodyHandle));
    // Within 1e-3 it closes into one solid (the gap tolerance belongs to the first engine's stitch).
    if (GetParam() != 0) return;
    sheets = Ids(DBT_SURFACE);
    ASSERT_TRUE(Kernel_StitchSurfaceList(sheets.data(), int32_t(sheets.size()), 1e-3));
    const std::vector<int32_t> solids = Ids(DBT_SOLID);
    ASSERT_EQ(solids.size(), 1u);
    EXPECT_NEAR(Amount(Solid(solids[0]).bodyHandle), 1.0, 2e-4);
}

TEST_P(StitchExplode, StitchesThatCannotSucceedLeaveTheModelAsItWas)
{
    const int32_t a = Block(0.0), b = Block(5.0);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    const std::vector<int32_t> faces = Ids(DBT_SURFACE);
    const Counts before = Count();
    // One surface, the same surface twice: not enough to stitch.
    const int32_t twice[2] = {faces[0], faces[0]};
    EXPECT_FALSE(Kernel_StitchSurfaceList(twice, 2, KERNEL_STITCH_TOLERANCE));
    EXPECT_TRUE(Count() == before);
    // Faces of two blocks 4 apart: the copies made for the stitch go again, the blocks stay.
    const int32_t apart[2] = {faces.front(), faces.back()};
    EXPECT_FALSE(Kernel_StitchSurfaceList(apart, 2, KERNEL_STITCH_TOLERANCE));
    EXPECT_TRUE(Count() == before);
    EXPECT_NEAR(Amount(Solid(a).bodyHandle), 1.0, 1e-6);
}

TEST_P(StitchExplode, ReferencedSolidIsNotExploded)
{
    const int32_t block = Block(0.0);
    // A load on one of its faces.
    int32_t face = Ids(DBT_SURFACE).front();
    SurfaceRecord s = Surface(face);
    s.refCount[3] = 1;
    ASSERT_TRUE(Db_Write(face, &s));
    ASSERT_GT(block, 0);
    const Counts before = Count();
    EXPECT_FALSE(Kernel_ExplodeSolid(block));
    EXPECT_TRUE(Count() == before);
}

TEST_P(StitchExplode, EmbedNeedsTwoSolidsAndSliceAlongFacePartsABossFromItsBlock)
{
    const int32_t base = Block(0.0, 3.0, 1.0, 1.0);
    const Counts before = Count();
    EXPECT_FALSE(Kernel_EmbedSolid(base, base));
    EXPECT_TRUE(Count() == before);

    // A 2 x 2 x 1 block with a 0.5 square boss standing 0.5 above its top face.
    const int32_t block = Block(5.0, 2.0, 2.0, 1.0);
    ASSERT_EQ(Block(5.75, 0.5, 0.5, 1.5, block, 0.75), block);
    const int32_t top = SurfaceAt(block, 5.0 + 1.0, 1.0, 1.0);
    ASSERT_GT(top, 0);
    const size_t solids = Ids(DBT_SOLID).size();
    ASSERT_TRUE(Kernel_SliceAlongFace(top));
    EXPECT_EQ(Ids(DBT_SOLID).size(), solids + 1);
    EXPECT_NEAR(TotalVolume(), 3.0 + 4.0 + 0.125, 1e-6);
}

TEST_P(StitchExplode, RestitchDropsASliverFaceOrKeepsTheOriginal)
{
    // A unit block with a 1e-4 step along y over its lower half: the step's top is a sliver.
    const int32_t block = Block(0.0);
    ASSERT_EQ(Block(0.0, 1.0, 1.0 + 1e-4, 0.5, block), block);
    const double volume = TotalVolume();
    const Counts before = Count();
    // A tolerance far below the step cannot close the body: the original stays, nothing is left.
    EXPECT_FALSE(Kernel_RestitchBodyWith(block, 1e-9));
    EXPECT_TRUE(Count() == before);
    EXPECT_NEAR(Amount(Solid(block).bodyHandle), volume, 1e-9);
    if (GetParam() != 0) return;  // sliver removal re-stitches through the first engine only
    ASSERT_TRUE(Kernel_RestitchBodyWith(block, 5e-4));
    const std::vector<int32_t> solids = Ids(DBT_SOLID);
    ASSERT_EQ(solids.size(), 1u);
    EXPECT_NE(solids[0], block);
    EXPECT_NEAR(Amount(Solid(solids[0]).bodyHandle), 1.0, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Engines, StitchExplode, ::testing::Values(0, 1));

}  // namespace
