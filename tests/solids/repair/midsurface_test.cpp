// Mid-surfaces on the real engines: a 100 x 50 x 2 plate gives by Automatic one sheet at z = 1 of
// area 5000 and thickness 2, which Assign Mesh Attributes turns into a plate property of
// thickness 2; bad picks and thicknesses change nothing.
#include "solids/cmd/cmd_midsurface.h"
#include "core/records/property_record.h"
#include "core/records/element_record.h"
#include "core/records/curve_record.h"
#include "core/records/group_record.h"
#include "geometry/curve_eval.h"
#include "core/group_codes.h"
#include "editing/groups/group_eval.h"
#include "solids/engine_group_topology.h"
#include "geometry/construction_layer.h"
#include "tests/solids/repair/repair_fixture.h"

namespace {
using Midsurfaces = RepairEngines;

std::vector<int32_t> FacesOf(int32_t body)
{
    int32_t count = 0, *list = nullptr;
    EXPECT_TRUE(Kernel_Current()->getFaceList(body, &count, &list));
    std::vector<int32_t> out(list, list + count);
    Kernel_Current()->free(list);
    return out;
}

TEST_P(Midsurfaces, PlateGivesOneMidSheetWhosePropertyCarriesItsThickness)
{
    Kernel_InstallGroupTopology();
    const int32_t plate = Block(0.0, 100.0, 50.0, 2.0);
    ASSERT_GT(plate, 0);
    const std::vector<int32_t> faces = Ids(DBT_SURFACE);
    const Counts before = Count();
    EXPECT_FALSE(Kernel_ExtractMidsurfacesOf(faces.data(), int32_t(faces.size()), 0.0));
    EXPECT_FALSE(Kernel_ExtractMidsurfacesOf(faces.data(), int32_t(faces.size()), -1.0));
    EXPECT_FALSE(Kernel_MidsurfaceSingle(faces[0], faces[0], true));
    EXPECT_TRUE(Count() == before);

    ASSERT_TRUE(Kernel_ExtractMidsurfacesOf(faces.data(), int32_t(faces.size()), 2.5));
    std::vector<int32_t> sheets;
    for (int32_t id : Ids(DBT_SOLID))
        if (id != plate) sheets.push_back(id);
    ASSERT_EQ(sheets.size(), 1u);
    const int32_t body = Solid(sheets[0]).bodyHandle;
    EXPECT_TRUE(Kernel_Current()->isBodySheet(body));
    double area = 0, centre[3], moments[9], periphery = 0;
    ASSERT_TRUE(Kernel_Current()->massProp(body, &area, centre, moments, &periphery));
    EXPECT_NEAR(centre[2], 1.0, 1e-9);
    double faceArea = 0;
    int32_t count = 0, *list = nullptr;
    ASSERT_TRUE(Kernel_Current()->getFaceList(body, &count, &list));
    for (int32_t i = 0; i < count; ++i) faceArea += Kernel_Current()->areaFace(Surface(list[i]).faceHandle, 1);
    Kernel_Current()->free(list);
    EXPECT_NEAR(faceArea, 5000.0, 1e-6);
    auto thick = reinterpret_cast<SolidGetThickFn>(Kernel_EngineEntry(GetParam(), SOLID_ORD_GET_THICK));
    ASSERT_NE(thick, nullptr);
    EXPECT_NEAR(thick(body), 2.0, 1e-9);

    // The group "Midsurfaces": the sheet's face, its four edges and their four corners.
    const std::vector<int32_t> groups = Ids(DBT_GROUP);
    ASSERT_EQ(groups.size(), 1u);
    GroupRecord g;
    ASSERT_TRUE(Grp_Read(groups[0], &g));
    EXPECT_STREQ(g.title, "Midsurfaces");
    const std::vector<int32_t> sheetFaces = FacesOf(body);
    ASSERT_EQ(sheetFaces.size(), 1u);
    EXPECT_EQ(IdList_Count(DBT_GROUP_LIST, g.listSet[GCAT_SURFACE], 0, false), 1);
    EXPECT_TRUE(IdList_Contains(DBT_GROUP_LIST, g.listSet[GCAT_SURFACE], sheetFaces[0]));
    EXPECT_EQ(IdList_Count(DBT_GROUP_LIST, g.listSet[GCAT_CURVE], 0, false), 4);
    EXPECT_EQ(IdList_Count(DBT_GROUP_LIST, g.listSet[GCAT_POINT], 0, false), 4);

    const std::vector<int32_t> all = Ids(DBT_SURFACE);
    ASSERT_TRUE(Kernel_MidsurfaceAssignAttributes(all.data(), int32_t(all.size()), 1));
    int32_t assigned = 0;
    for (int32_t id : all) {
        const SurfaceRecord s = Surface(id);
        if (s.meshProperty == 0) continue;
        PropertyRecord p;
        int32_t key = s.meshProperty;
        ASSERT_TRUE(Db_Read(key, &p));
        EXPECT_EQ(p.propType & 0xff, ELEM_PLATE);
        EXPECT_NEAR(p.value[0], 2.0, 1e-9);
        ++assigned;
    }
    EXPECT_EQ(assigned, 1);  // the sheet's face; the plate's own faces are not on a sheet
}

TEST_P(Midsurfaces, LBracketGivesTwoSheetsThatIntersectAndCleanupKeepsTheirMidFaces)
{
    const int32_t l = Block(0.0, 100.0, 50.0, 2.0);
    ASSERT_EQ(Block(0.0, 2.0, 50.0, 100.0, l), l);
    const std::vector<int32_t> faces = Ids(DBT_SURFACE);
    ASSERT_TRUE(Kernel_ExtractMidsurfacesOf(faces.data(), int32_t(faces.size()), 2.5));
    std::vector<int32_t> sheets;
    for (int32_t id : Ids(DBT_SOLID))
        if (id != l) sheets.push_back(id);
    ASSERT_GE(sheets.size(), 2u);
    auto thick = reinterpret_cast<SolidGetThickFn>(Kernel_EngineEntry(GetParam(), SOLID_ORD_GET_THICK));
    for (int32_t id : sheets) EXPECT_NEAR(thick(Solid(id).bodyHandle), 2.0, 1e-9) << id;
    // Intersecting the sheets again and cleaning up keeps every sheet.
    std::vector<int32_t> sheetFaces;
    for (int32_t id : Ids(DBT_SURFACE))
        if (std::find(faces.begin(), faces.end(), id) == faces.end()) sheetFaces.push_back(id);
    Kernel_MidsurfaceIntersect(sheetFaces.data(), int32_t(sheetFaces.size()), false);
    Kernel_MidsurfaceCleanup(sheetFaces.data(), int32_t(sheetFaces.size()));
    EXPECT_EQ(Ids(DBT_SOLID).size(), sheets.size() + 1);
    // The sheets meet along the line x = 1, z = 1: each has an edge there, and no piece of either
    // is left beyond the other.
    std::vector<int32_t> meeting;
    for (int32_t sheet : sheets) {
        int32_t count = 0, *list = nullptr;
        ASSERT_TRUE(Kernel_Current()->getCurveList(Solid(sheet).bodyHandle, &count, &list));
        const std::vector<int32_t> edges(list, list + count);
        Kernel_Current()->free(list);
        for (int32_t id : edges) {
            CurveRecord c;
            BsplineRecord b;
            if (!Curve_ReadById(id, &c, &b)) continue;
            bool along = true;
            for (double t : {0.0, 0.5, 1.0}) {
                double p[3];
                along = along && Curve_EvalPoint(&c, &b, t, p) && std::fabs(p[0] - 1.0) < 1e-6 &&
                        std::fabs(p[2] - 1.0) < 1e-6;
            }
            if (along && std::find(meeting.begin(), meeting.end(), sheet) == meeting.end()) meeting.push_back(sheet);
        }
    }
    EXPECT_EQ(meeting.size(), 2u);
    auto midSheet =
        reinterpret_cast<SolidIsFaceMidSheetFn>(Kernel_EngineEntry(GetParam(), SOLID_ORD_IS_FACE_MID_SHEET));
    ASSERT_NE(midSheet, nullptr);
    for (int32_t id : sheets)
        for (int32_t f : FacesOf(Solid(id).bodyHandle)) EXPECT_TRUE(midSheet(Surface(f).faceHandle)) << f;
}

TEST_P(Midsurfaces, OffsetAndSingleMakeSheetsAndRefuseUnsuitablePicks)
{
    const int32_t plate = Block(0.0, 100.0, 50.0, 2.0);
    const int32_t top = SurfaceAt(plate, 50, 25, 2), bottom = SurfaceAt(plate, 50, 25, 0);
    ASSERT_GT(top, 0);
    ASSERT_GT(bottom, 0);
    const int32_t missing = 99999;
    const Counts before = Count();
    // A surface that is not a solid face stops the offset; two faces of different solids are not
    // a pair within one solid.
    EXPECT_FALSE(Kernel_OffsetSurfaces(&missing, 1, 1.0));
    const int32_t other = Block(200.0, 10.0, 10.0, 2.0);
    const Counts withOther = Count();
    EXPECT_FALSE(Kernel_MidsurfaceSingle(top, SurfaceAt(other, 205, 5, 0), true));
    EXPECT_TRUE(Count() == withOther);
    EXPECT_EQ(before.solids + 1, withOther.solids);

    // The top face offset by 1 gives a sheet 1 above it.
    std::vector<int32_t> solids = Ids(DBT_SOLID);
    ASSERT_TRUE(Kernel_OffsetSurfaces(&top, 1, 1.0));
    int32_t offsetSheet = 0;
    for (int32_t id : Ids(DBT_SOLID))
        if (std::find(solids.begin(), solids.end(), id) == solids.end()) offsetSheet = id;
    ASSERT_GT(offsetSheet, 0);
    const std::vector<int32_t> offsetFaces = FacesOf(Solid(offsetSheet).bodyHandle);
    ASSERT_EQ(offsetFaces.size(), 1u);
    double p[3];
    ASSERT_TRUE(Surf_EvalPoint(offsetFaces[0], true, 0.5, 0.5, p));
    EXPECT_NEAR(p[2], 3.0, 1e-9);

    // Single in solid on top and bottom: a sheet at z = 1 of thickness 2; the picked faces go to
    // the construction layer.
    solids = Ids(DBT_SOLID);
    ASSERT_TRUE(Kernel_MidsurfaceSingle(top, bottom, true));
    int32_t mid = 0;
    for (int32_t id : Ids(DBT_SOLID))
        if (std::find(solids.begin(), solids.end(), id) == solids.end()) mid = id;
    ASSERT_GT(mid, 0);
    auto thick = reinterpret_cast<SolidGetThickFn>(Kernel_EngineEntry(GetParam(), SOLID_ORD_GET_THICK));
    EXPECT_NEAR(thick(Solid(mid).bodyHandle), 2.0, 1e-9);
    EXPECT_EQ(Surface(top).layer, Kernel_ConstructionLayer());
    EXPECT_EQ(Surface(bottom).layer, Kernel_ConstructionLayer());
}

INSTANTIATE_TEST_SUITE_P(Engines, Midsurfaces, ::testing::Values(0, 1));

}  // namespace
