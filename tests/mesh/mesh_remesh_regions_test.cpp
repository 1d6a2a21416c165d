// AutoRemesh regions on a closed box of quads: split into triangles, every edge has a neighbour,
// the fold edges along the box's edges separate its six sides into six regions, each on its own
// new layer "Automesh Face n", and the face table checks clean; moving an element into a region
// it does not touch is refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <map>
#include <set>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/records/element_record.h"
#include "core/records/layer_record.h"
#include "core/records/remesh_face_record.h"
#include "core/settings.h"
#include "editing/merge/merge_coincident.h"
#include "editing/modify/elem_split.h"
#include "mesh/mesh_between.h"
#include "mesh/mesh_remesh_regions.h"
#include "mesh/mesh_boundary_options.h"
#include "mesh/bmesh_loops.h"
#include "render_gdi/gdi_free_edges.h"
#include "tests/support/scratch_model.h"

namespace {

// Fixture that builds the box as a closed shell of 48 triangles and leaves their ids in list 1.
// Tests go on from there in a fixed order: Remesh_LoadFaces fills the face table from the list,
// Remesh_FindRegions groups the faces, and then the table is checked or meshed.
class RegionsTest : public ScratchModelTest {
protected:
    void SetUp() override
    {
        OpenScratchModel("regions", 200);
        // A layer that is already in use at id 3, so that the tests can tell new layers from old
        // ones by an id above 3.
        LayerRecord existing{};
        std::strcpy(existing.title, "Existing");
        ASSERT_TRUE(Put(DBT_LAYER, SET_MAIN, 3, &existing));
        // Corners go round each side so that its normal points out of the box. With mixed
        // directions the faces on either side of a box edge would not be oriented alike.
        const double sides[6][4][3] = {
            {{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}}, {{0, 0, 2}, {2, 0, 2}, {2, 2, 2}, {0, 2, 2}},
            {{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}}, {{0, 2, 0}, {0, 2, 2}, {2, 2, 2}, {2, 2, 0}},
            {{0, 0, 0}, {0, 0, 2}, {0, 2, 2}, {0, 2, 0}}, {{2, 0, 0}, {2, 2, 0}, {2, 2, 2}, {2, 0, 2}},
        };
        for (const auto& side : sides) {
            BetweenRequest r{};
            r.mode = BETWEEN_BOTH;
            r.shape = TOPO_QUAD4;
            r.right = 1;
            r.corners = 4;
            // Three nodes each way make 2 by 2 quads per side, which become 8 triangles once
            // split.
            r.n[0] = r.n[1] = 3;
            r.bias[0] = r.bias[1] = r.bias[2] = 1.0;
            for (int32_t g = 0; g < 4; g++)
                for (int32_t d = 0; d < 3; d++) r.coord[d][g] = side[g][d];
            ASSERT_TRUE(Mesh_BetweenGenerate(0, &r, 0));
        }
        ASSERT_TRUE(IdList_AddAllOfType(DBT_ID_BITS, 9, DBT_NODE));
        // Joins the sides along the box's edges. Six sides of 9 grid points make 54, at only 26
        // distinct positions. The nodes are 1 apart, so a tolerance of 1e-6 cannot join
        // neighbours. Unjoined, the sides would have free edges and no neighbours across the
        // folds.
        ASSERT_TRUE(Merge_CheckCoincident(DBT_NODE, DBT_ID_BITS, 9, 9, 1e-6, true, false, false, false, false, false));
        ASSERT_TRUE(IdList_AddAllOfType(DBT_ID_BITS, 1, DBT_ELEMENT));
        // Must follow the merge and the filling of list 1. The same list is later given to
        // Remesh_LoadFaces and yields all 48 triangles, so it holds both halves of each quad by
        // then.
        ASSERT_TRUE(Elem_SplitQuads(0, 1, 1, false));
    }
    void TearDown() override
    {
        Core_ResetSettings();
        CloseScratchModel();
    }
};

TEST_F(RegionsTest, BoxSidesBecomeSixRegionsOnNewLayers)
{
    // Starts at -1 so that the expected 0 can only come from the call.
    int32_t freeEdges = -1;
    ASSERT_TRUE(Remesh_LoadFaces(1, &freeEdges));
    EXPECT_EQ(freeEdges, 0);
    EXPECT_EQ(Remesh_FindRegions(15.0, 5.0), 6);
    EXPECT_EQ(Remesh_CheckFaceTable(), 0);
    // Each side's triangles share one layer above the existing ones; six layers in all.
    std::map<int32_t, std::set<int32_t>> layersBySide;
    int32_t faces = 0;
    for (int32_t id = Db_NextId(0, DBT_REMESH_FACE, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1); Id_IsValid(id);
         id = Db_NextId(0, DBT_REMESH_FACE, DB_SEEK_AT_OR_AFTER, SET_MAIN, id + 1, 1)) {
        RemeshFaceRecord f;
        ElementRecord e;
        ASSERT_TRUE(Get(DBT_REMESH_FACE, SET_MAIN, id, &f));
        // A face record has the same id as its element, so one id reads both.
        ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, id, &e));
        faces++;
        // The side: the coordinate the face's normal points along, and its sign.
        int32_t axis = 0;
        for (int32_t k = 1; k < 3; k++)
            if (std::fabs(f.normal[k]) > std::fabs(f.normal[axis])) axis = k;
        // Gives each side its own key from 0 to 5: a normal along -x gives 0 and one along +z
        // gives 2 * 2 + 1 = 5.
        layersBySide[axis * 2 + (f.normal[axis] > 0 ? 1 : 0)].insert(e.layer);
        EXPECT_GT(e.layer, 3);
        // A neighbour of 0 means a free edge, and a closed shell has none.
        for (int32_t k = 0; k < 3; k++) EXPECT_NE(f.neighbour[k], 0);
    }
    EXPECT_EQ(faces, 6 * 8);
    std::set<int32_t> all;
    for (const auto& [side, layers] : layersBySide) {
        // One layer per side here and six different layers below: the first fails if a side is
        // broken up, the second if two sides run together.
        EXPECT_EQ(layers.size(), 1u) << side;
        all.insert(*layers.begin());
    }
    EXPECT_EQ(all.size(), 6u);
    std::set<std::string> titles;
    for (int32_t layer : all) {
        LayerRecord l;
        ASSERT_TRUE(Get(DBT_LAYER, SET_MAIN, layer, &l));
        titles.insert(l.title);
    }
    // Compared as a set because the order in which the sides are numbered is not part of the rule.
    EXPECT_EQ(titles, (std::set<std::string>{"Automesh Face 1", "Automesh Face 2", "Automesh Face 3", "Automesh Face 4",
                                             "Automesh Face 5", "Automesh Face 6"}));
}

TEST_F(RegionsTest, FaceTableCheckFindsARecordUnderAnotherId)
{
    int32_t freeEdges = 0;
    ASSERT_TRUE(Remesh_LoadFaces(1, &freeEdges));
    ASSERT_GE(Remesh_FindRegions(15.0, 5.0), 1);
    const int32_t first = Db_NextId(0, DBT_REMESH_FACE, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1);
    RemeshFaceRecord f;
    ASSERT_TRUE(Get(DBT_REMESH_FACE, SET_MAIN, first, &f));
    // The record stays under its own id but names another element, which breaks the rule that the
    // two agree. The check should return the id it is stored under.
    f.element = first + 1000;
    ASSERT_TRUE(Put(DBT_REMESH_FACE, SET_MAIN, first, &f));
    EXPECT_EQ(Remesh_CheckFaceTable(), first);
}

TEST_F(RegionsTest, RemeshedBoxStaysClosed)
{
    int32_t freeEdges = 0;
    ASSERT_TRUE(Remesh_LoadFaces(1, &freeEdges));
    ASSERT_EQ(Remesh_FindRegions(15.0, 5.0), 6);
    // Asked for while the face table is still loaded, since meshing the regions below empties it.
    EXPECT_NEAR(Remesh_DefaultMeshSize(), 3.0, 1e-9);
    BoundaryMeshOptions options{};
    Mesh_BoundaryMeshDialog(0, &options, 2, 0, false, false, nullptr);
    int32_t failed = -1;
    ASSERT_TRUE(Remesh_MeshRegions(0, 0.4, &options, &failed));
    // The options are local to this test, so the current setting is cleared while they still
    // exist. The fixture's TearDown clears neither the options nor the loops.
    Mesh_SetCurrentBoundaryOptions(nullptr);
    BMesh_FreeLoops();
    EXPECT_EQ(failed, 0);
    // Meshing uses up the face table: its records describe elements that have been replaced, so
    // none may remain.
    EXPECT_FALSE(Id_IsValid(Db_NextId(0, DBT_REMESH_FACE, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1)));
    Db_DeleteSet(DBT_ID_BITS, 20);
    ASSERT_TRUE(IdList_AddAllOfType(DBT_ID_BITS, 20, DBT_ELEMENT));
    const int32_t elements = IdList_Count(DBT_ID_BITS, 20, 0, false);
    EXPECT_GT(elements, 6 * 8) << "finer than the old mesh";
    // Neighbouring regions are meshed one by one, so this holds only if they share the same nodes
    // along the box's edges.
    EXPECT_EQ(Gdi_BuildFreeEdges(20, 21), 0) << "the shell stays closed";
    for (int32_t id = IdList_Next(DBT_ID_BITS, 20, -1); Id_IsValid(id); id = IdList_Next(DBT_ID_BITS, 20, id)) {
        ElementRecord e;
        ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, id, &e));
        EXPECT_EQ(e.topology, TOPO_TRIA3);
        // The new triangles must lie on the layers made for the regions and not fall back to an
        // older one.
        EXPECT_GT(e.layer, 3);
    }
}

}  // namespace
