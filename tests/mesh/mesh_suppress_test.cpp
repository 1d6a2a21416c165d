// Feature suppression on a box with a hole through the fake engine: the default limits from the
// mean edge length, the three automatic criteria and their counts, a second Remove changing
// nothing, manual marks on edges, loops and surfaces, colours only when asked, restore all, and
// the remembered solid forgotten.
#include <cstring>

#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/records/solid_record.h"
#include "mesh/mesh_suppress.h"
#include "tests/geometry/surface_fixture.h"
#include "tests/support/fake_engine.h"

namespace {

class SuppressTest : public SurfaceTest {
protected:
    int32_t solid = 1;
    std::vector<int32_t> box, hole;
    int32_t holeFace = 0, tinyFace = 0;

    void SetUp() override
    {
        SurfaceTest::SetUp();
        FakeBoxWithHole& f = FakeBoxWithHole::Get();
        f.Reset();
        // Twelve box edges of length 100 (L = 100), two hole edges, a hole face and a tiny face.
        for (int32_t k = 0; k < 12; k++) box.push_back(Line({0, 200.0 * k, 0}, {100, 200.0 * k, 0}));
        for (int32_t k = 0; k < 2; k++) hole.push_back(Line({0, 5000.0 + k, 0}, {0.1, 5000.0 + k, 0}));
        holeFace = Quad(0, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1});
        tinyFace = Quad(0, {0, 0, 2}, {1, 0, 2}, {1, 1, 2}, {0, 1, 2});
        for (int32_t id : box) SetEdge(id, 1000 + id, 100.0);
        for (int32_t id : hole) SetEdge(id, 1000 + id, 0.1);
        SetFace(holeFace, 2000 + holeFace, 50.0);
        SetFace(tinyFace, 2000 + tinyFace, 1.0);
        f.curves = box;
        f.faces = {holeFace, tinyFace};
        f.holeFeature = {hole[0], hole[1], -holeFace};
        f.holeEdges = {1000 + hole[0]};
        SolidRecord r{};
        r.bodyHandle = FakeBoxWithHole::BODY;
        r.engineIndex = 0;
        ASSERT_TRUE(Db_Write(solid, &r));
        Kernel_RegisterEngine(0, FakeBoxWithHole::Table());
        Kernel_Select(1);  // a path that forgets to select the body's engine finds none
    }
    void SetEdge(int32_t id, int32_t handle, double length)
    {
        CurveRecord c{};
        ASSERT_TRUE(Db_Read(id, &c));
        c.edgeHandle = handle;
        ASSERT_TRUE(Db_Write(id, &c));
        FakeBoxWithHole::Get().lengths.push_back({handle, length});
    }
    void SetFace(int32_t id, int32_t handle, double area)
    {
        SurfaceRecord s = ReadSurface(id);
        s.faceHandle = handle;
        ASSERT_TRUE(Db_Write(id, &s));
        FakeBoxWithHole::Get().areas.push_back({handle, area});
    }
    static CurveRecord C(int32_t id)
    {
        CurveRecord c{};
        EXPECT_TRUE(Db_Read(id, &c));
        return c;
    }
};

TEST_F(SuppressTest, DefaultsFromTheMeanEdgeLength)
{
    FeatureSuppressionOptions o;
    Mesh_InitSuppressOptions(solid, &o);
    EXPECT_NEAR(o.featureSize, 100.0 / 60.0, 1e-9);
    EXPECT_NEAR(o.faceArea, (100.0 / 60.0) * (100.0 / 60.0), 1e-9);
    EXPECT_NEAR(o.edgeLength, 100.0 / 600.0, 1e-9);
    EXPECT_EQ(o.mode, 1);
    EXPECT_EQ(o.curveColour, SUPPRESS_DEFAULT_COLOUR);
    Mesh_InitSuppressOptions(99, &o);  // no such solid
    EXPECT_EQ(o.featureSize, 0.0);
}

TEST_F(SuppressTest, AutomaticCriteriaMarkOnceAndRestoreAllClears)
{
    FakeBoxWithHole::Get().curves.insert(FakeBoxWithHole::Get().curves.end(), hole.begin(), hole.end());
    FeatureSuppressionOptions o;
    Mesh_InitSuppressOptions(solid, &o);
    o.featureSize = 10.0;  // the hole (size 5) is a small feature
    o.faceArea = 2.0;      // the tiny face
    o.edgeLength = 0.5;    // nothing left after the feature search took the hole edges
    EXPECT_EQ(Mesh_SuppressAutomatic(solid, o), 4);
    EXPECT_EQ(C(hole[0]).fileFlag, 1);
    EXPECT_EQ(C(hole[1]).color, SUPPRESS_DEFAULT_COLOUR);
    EXPECT_EQ(ReadSurface(holeFace).underlying, 1);
    EXPECT_EQ(ReadSurface(tinyFace).underlying, 1);
    EXPECT_EQ(C(box[0]).fileFlag, 0);
    EXPECT_EQ(Mesh_SuppressAutomatic(solid, o), 0) << "a second Remove changes nothing";

    o.curveColour = 7;
    o.surfaceColour = 8;
    EXPECT_EQ(Mesh_RestoreAllFeatures(solid, o), 4);
    EXPECT_EQ(C(hole[0]).fileFlag, 0);
    EXPECT_EQ(C(hole[0]).color, 7);
    EXPECT_EQ(ReadSurface(tinyFace).underlying, 0);
    EXPECT_EQ(ReadSurface(tinyFace).color, 8);
    EXPECT_EQ(Mesh_RestoreAllFeatures(solid, o), 0);
}

TEST_F(SuppressTest, ManualMarksAndColoursOnlyWhenAsked)
{
    FeatureSuppressionOptions o;
    Mesh_InitSuppressOptions(solid, &o);
    o.automatic = 0;
    o.colourCurves = o.colourSurfaces = 0;
    const uint16_t before = C(box[0]).color;
    IdList_Add(DBT_ID_BITS, o.selectionList, box[0]);
    o.edgesChosen = 1;
    EXPECT_EQ(Mesh_SuppressSelected(solid, o), 1);
    EXPECT_EQ(C(box[0]).fileFlag, 1);
    EXPECT_EQ(C(box[0]).color, before) << "colours stay with both boxes clear";
    o.mode = 0;  // Restore over an unmarked edge changes nothing
    Db_DeleteSet(DBT_ID_BITS, o.selectionList);
    IdList_Add(DBT_ID_BITS, o.selectionList, box[1]);
    EXPECT_EQ(Mesh_SuppressSelected(solid, o), 0);

    // Loops: a hole edge finds its feature; a box edge is not on an internal loop.
    o.mode = 1;
    o.edgesChosen = 0;
    o.loopsChosen = 1;
    Db_DeleteSet(DBT_ID_BITS, o.selectionList);
    IdList_Add(DBT_ID_BITS, o.selectionList, hole[0]);
    IdList_Add(DBT_ID_BITS, o.selectionList, box[2]);
    EXPECT_EQ(Mesh_SuppressSelected(solid, o), 3);
    EXPECT_EQ(C(hole[1]).fileFlag, 1);
    EXPECT_EQ(ReadSurface(holeFace).underlying, 1);
    EXPECT_EQ(C(box[2]).fileFlag, 0);

    o.loopsChosen = 0;
    o.surfacesChosen = 1;
    Db_DeleteSet(DBT_ID_BITS, o.selectionList);
    IdList_Add(DBT_ID_BITS, o.selectionList, tinyFace);
    EXPECT_EQ(Mesh_SuppressSelected(solid, o), 1);
    EXPECT_EQ(ReadSurface(tinyFace).underlying, 1);
    Db_DeleteSet(DBT_ID_BITS, o.selectionList);
}

TEST_F(SuppressTest, RememberedSolidIsForgotten)
{
    Mesh_RememberSuppressedSolid(solid);
    EXPECT_EQ(Mesh_SuppressedSolid(), solid);
    Mesh_ForgetSuppressedSolid();
    EXPECT_EQ(Mesh_SuppressedSolid(), 0);
}

}  // namespace
