// The OpenGL model cache against independent readers: gmsh meshes loaded through msh2fixture.py
// and dbtool, whose exterior faces meshio and numpy find on their own; with a group clip, a
// hidden layer, the database path and a node map too small for the IDs. Then the mid-side codes,
// the vertex layout and the shell offsets of small hand-made models.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/group_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/records/view_record.h"
#include "core/settings.h"
#include "platform/cfb/cfb.h"
#include "render_gl/gl_elem_layout.h"
#include "render_gl/gl_model_cache.h"
#include "views/view_caches.h"
#include "views/view_draw_state.h"
#include "views/view_record_ops.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

using Face = std::vector<int32_t>;  // sorted node IDs

// Reads the whole record (DB_ALL_RECORD), not a slice. Nothing here checks that T fits the record
// type, so each caller must pair them correctly.
template <typename T> bool Get(int32_t type, int32_t id, T* r)
{
    int32_t key = id;
    return Db_ReadBytes(type, key, r, DB_ALL_RECORD);
}
// Takes the set before the ID, while Db_WriteAs wants it last. The result must be checked by the
// caller, as a refused write raises no test failure here.
template <typename T> bool Put(int32_t type, int32_t set, int32_t id, T* r)
{
    int32_t key = id;
    return Db_WriteAs(type, key, r, set);
}

// Corner cells of the cache faces, in the cache layout (read here only to name the nodes).
const std::vector<std::vector<int32_t>>& CacheFaces(int32_t corners)
{
    // The outer index is the face number stored in the cache's faceNumbers. The cells are packed,
    // so the tetra's fourth corner is cell 3 here, although it sits in slot 4 of an element
    // record.
    static const std::vector<std::vector<int32_t>> tet = {{0, 1, 2}, {0, 3, 1}, {1, 3, 2}, {2, 3, 0}};
    // Two triangles come first, then three quads, so the faces of a wedge differ in length and a
    // face's size has to be taken from its own list.
    static const std::vector<std::vector<int32_t>> wedge = {
        {0, 1, 2}, {5, 4, 3}, {0, 3, 4, 1}, {1, 4, 5, 2}, {2, 5, 3, 0}};
    static const std::vector<std::vector<int32_t>> brick = {{0, 1, 2, 3}, {7, 6, 5, 4}, {0, 4, 5, 1},
                                                            {1, 5, 6, 2}, {2, 6, 7, 3}, {3, 7, 4, 0}};
    // Every count other than 4 and 6 ends up as a brick, so callers must sort out the 0 of
    // non-solid rows first.
    return corners == 4 ? tet : corners == 6 ? wedge : brick;
}

// Holds one model folder, one view and one draw state for a test. The order is Open or OpenText,
// then changes to records, view or settings, then Build, which has to run again after each change
// before the cache is read through Row or ListedFaces.
class GlCacheTest : public ::testing::Test {
protected:
    TempFolder dir;
    ViewRecord view{};
    ViewDrawState ds{};
    GroupRecord group{};

    void SetUp() override
    {
        Core_ResetSettings();
        // The tests use a bound of 0 for matching faces in memory and a bound of 1 to force the
        // database path. It is global state, so both SetUp and TearDown put it back.
        Gl_SetFaceMemoryBound(0);
        // With all layers shown, the layer list plays no part until a test clears this flag.
        view.show_all_layers = 1;
        ds.viewId = 1;
        ds.view = &view;
    }
    void TearDown() override
    {
        Gl_FreeModelCache();
        Gl_SetFaceMemoryBound(0);
        Core_ResetSettings();
        ModelDirect_Reset();
        Msg_Reset();
        Cfb_Reset();
    }
    void Open(const std::string& fixture)
    {
        // The builder returns its error text, and an empty string means success.
        ASSERT_EQ(BuildModelFromFixtureFile(fixture, dir.File("m.mod")), "");
        // The resets drop what building the model left behind, so the tests read the model back
        // from the file opened below.
        ModelDirect_Reset();
        Cfb_Reset();
        Msg_Reset();
        IdList_Reset();
        Db_RegisterAllRecordSizes();
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.path.c_str(), 200));
        DbCacheSettings settings;
        ASSERT_TRUE(ModelDirect_Open(dir.File("m.mod").c_str(), &settings));
    }
    void OpenText(const std::string& text)
    {
        // The stream is a temporary that closes at the end of this statement, so the text is fully
        // written before Open reads the file.
        std::ofstream(dir.File("m.txt")) << text;
        Open(dir.File("m.txt"));
    }
    void Build()
    {
        // Nodes come first because the element rows store indices into the node table, not node
        // IDs.
        ASSERT_TRUE(Gl_BuildNodeTable(&ds));
        ASSERT_TRUE(Gl_BuildElementTable(&ds));
        // Free faces are kept in a set numbered by the view. Clearing it makes every build start
        // without faces from an earlier one, which matters when a test builds several times.
        Db_DeleteSet(DBT_FREE_FACE, ds.viewId);
        Gl_BuildFaceList(&ds);
        // Gl_BuildFaceList is called for no result, so its success is read from this flag.
        ASSERT_TRUE(Gl_Cache()->faceListBuilt);
    }
    // Rows are zero-based and lie in one flat array. Fetch the pointer again after a Build instead
    // of keeping it.
    const int32_t* Row(int32_t r) { return Gl_Cache()->rows + r * GL_ROW_CELLS; }

    // The solid faces of the face list as node-ID sets, and the non-solid rows in list order.
    void ListedFaces(std::set<Face>* solid, std::vector<int32_t>* nonSolidRows)
    {
        const GlModelCache& c = *Gl_Cache();
        for (int32_t i = 0; i < c.faceCount; i++) {
            const int32_t* row = Row(c.faceRows[i]);
            const int32_t corners = Gl_SolidCorners(row[GL_ROW_CODE]);
            if (corners == 0) {
                EXPECT_EQ(c.faceNumbers[i], 0);
                nonSolidRows->push_back(c.faceRows[i]);
                continue;
            }
            Face f;
            // Each cell gives a node index, which nodeId turns into an ID. Only corners are named,
            // so a quadratic solid is compared by its corner faces.
            for (int32_t cell : CacheFaces(corners).at(c.faceNumbers[i])) f.push_back(c.nodeId[row[cell]]);
            // Sorting removes the winding and the starting corner: tetra face {0, 3, 1} over IDs
            // 11, 12, 13, 14 reads 11, 14, 12 and is stored as 11, 12, 14.
            std::sort(f.begin(), f.end());
            EXPECT_TRUE(solid->insert(f).second) << "face listed twice";
        }
    }
    // Averages the corner nodes only. Any topology that is neither brick nor wedge is read as a
    // tetra, so call it for solids alone.
    double CentroidX(const ElementRecord& e)
    {
        const int32_t n = e.topology == TOPO_BRICK8 || e.topology == TOPO_BRICK20   ? 8
                          : e.topology == TOPO_WEDGE6 || e.topology == TOPO_WEDGE15 ? 6
                                                                                    : 4;
        // Record slots of the corners in the brick layout: the tetra apex sits in slot 4.
        static const int32_t tet[] = {0, 1, 2, 4}, wedge[] = {0, 1, 2, 4, 5, 6}, brick[] = {0, 1, 2, 3, 4, 5, 6, 7};
        const int32_t* slots = n == 8 ? brick : n == 6 ? wedge : tet;
        double x = 0;
        for (int32_t k = 0; k < n; k++) {
            NodeRecord r;
            EXPECT_TRUE(Get(DBT_NODE, e.node[slots[k]], &r));
            x += r.x;
        }
        return x / n;
    }
};

struct MeshCase {
    const char* name;
    const char* geo;
    const char* dim;
};
// GoogleTest finds this overload through the namespace of MeshCase and prints the case name in
// failure messages instead of the raw bytes.
void PrintTo(const MeshCase& c, std::ostream* os) { *os << c.name; }

// 10 x 10 x 8 bricks give 800 solids on 11 x 11 x 9 = 1089 nodes, with 2 x 100 + 4 x 80 = 520
// exterior quads. Only the volume is a physical group, so no surface or line cells are exported.
const char* const kHexBlock = R"(Point(1) = {0, 0, 0};
l[] = Extrude {1, 0, 0} {Point{1}; Layers{10};};
s[] = Extrude {0, 1, 0} {Curve{l[1]}; Layers{10}; Recombine;};
v[] = Extrude {0, 0, 1} {Surface{s[1]}; Layers{8}; Recombine;};
Physical Volume("v") = {v[1]};
)";
// The mixed case has 4 x 3 x 2 = 24 bricks on 60 nodes, plus 12 shells and 4 beams, hence 16
// non-solid rows.
const MeshCase kMeshes[] = {
    {"hex_block", kHexBlock, "-3"},
    {"tet_block",
     "SetFactory(\"OpenCASCADE\");\nBox(1) = {0, 0, 0, 1, 1, 1};\nMesh.MeshSizeMax = 0.3;\n"
     "Physical Volume(\"v\") = {1};\n",
     "-3"},
    {"wedge_block",
     "SetFactory(\"OpenCASCADE\");\nRectangle(1) = {0, 0, 0, 1, 1};\nMesh.MeshSizeMax = 0.3;\n"
     "e[] = Extrude {0, 0, 0.5} {Surface{1}; Layers{2};};\nPhysical Volume(\"v\") = {e[1]};\n",
     "-3"},
    // Bricks with shells on their bottom face and beams along one edge, sharing the nodes.
    {"mixed",
     "Point(1) = {0, 0, 0};\nl[] = Extrude {1, 0, 0} {Point{1}; Layers{4};};\n"
     "s[] = Extrude {0, 1, 0} {Curve{l[1]}; Layers{3}; Recombine;};\n"
     "v[] = Extrude {0, 0, 1} {Surface{s[1]}; Layers{2}; Recombine;};\n"
     "Physical Volume(\"v\") = {v[1]};\nPhysical Surface(\"s\") = {s[1]};\nPhysical Curve(\"c\") = {l[1]};\n",
     "-3"},
};

class GlCacheMesh : public GlCacheTest, public ::testing::WithParamInterface<MeshCase> {};

// One mesh passes through five setups in turn: memory, database, small node map, group clip and
// hidden layer. Each step undoes the one before, and the layer step rewrites element records, so
// it has to stay last.
TEST_P(GlCacheMesh, ExteriorFacesMatchMeshio)
{
    const MeshCase& mc = GetParam();
    std::ofstream(dir.File("m.geo")) << mc.geo;
    const TarkoRun gmsh = RunBuiltProgram("/usr/bin/gmsh", dir.path, {mc.dim, "m.geo", "-o", "m.msh", "-v", "1"});
    ASSERT_EQ(gmsh.status, 0) << gmsh.out << gmsh.err;
    const std::string src = TARKO_SOURCE_DIR;
    const TarkoRun conv =
        RunBuiltProgram("/usr/bin/python3", dir.path, {src + "/tools/peers/msh2fixture.py", "m.msh", "-o", "m.txt"});
    ASSERT_EQ(conv.status, 0) << conv.err;
    const TarkoRun ref =
        RunBuiltProgram("/usr/bin/python3", dir.path, {src + "/tests/render_gl/exterior_faces.py", "m.msh"});
    ASSERT_EQ(ref.status, 0) << ref.err;
    std::set<Face> all, half;
    int32_t solids = 0, nonSolids = 0;
    double mid = 0;
    std::istringstream in(ref.out);
    std::string line;
    // Lines start with a word: "cells" with the solid and non-solid counts, "mid" with the
    // dividing x, and "all" or "half" with the node IDs of one face. The IDs are not sorted here,
    // so they must arrive in ascending order to equal the sorted faces of ListedFaces.
    while (std::getline(in, line)) {
        std::istringstream l(line);
        std::string word;
        l >> word;
        if (word == "cells") l >> solids >> nonSolids;
        else if (word == "mid") l >> mid;
        else {
            Face f;
            int32_t id;
            while (l >> id) f.push_back(id);
            if (word == "all" || word == "half") (word == "all" ? all : half).insert(f);
        }
    }
    ASSERT_GT(solids, 0);
    ASSERT_FALSE(half.empty());
    // If the clip removed nothing from the face count, the clipped comparisons below could pass
    // without any clipping taking place.
    ASSERT_LT(half.size(), all.size());
    Open(dir.File("m.txt"));

    // Everything shown: the solids' exterior faces, and every non-solid row once in row order.
    Build();
    std::set<Face> got;
    std::vector<int32_t> nonSolidRows;
    ListedFaces(&got, &nonSolidRows);
    EXPECT_EQ(got, all);
    EXPECT_EQ(static_cast<int32_t>(nonSolidRows.size()), nonSolids);
    EXPECT_TRUE(std::is_sorted(nonSolidRows.begin(), nonSolidRows.end()));
    EXPECT_EQ(Gl_Cache()->nonSolidCount, nonSolids);

    // The same through the database's free-face table.
    Gl_SetFaceMemoryBound(1);
    Build();
    got.clear(), nonSolidRows.clear();
    ListedFaces(&got, &nonSolidRows);
    EXPECT_EQ(got, all) << "database path";
    EXPECT_EQ(static_cast<int32_t>(nonSolidRows.size()), nonSolids);
    Gl_SetFaceMemoryBound(0);

    // A node map of ten direct cells: every other node goes through the overflow pairs.
    Core_Settings().MaxCacheLabel = 10;
    Build();
    const GlModelCache& c = *Gl_Cache();
    EXPECT_EQ(c.directSize, 10);
    ASSERT_GT(c.nodeCount, 10);
    // Node indices start at 1, which leaves 0 free to mean that an ID is not in the map.
    for (int32_t i = 1; i <= c.nodeCount; i++) ASSERT_EQ(Gl_NodeIndex(c.nodeId[i]), i) << "node " << c.nodeId[i];
    EXPECT_EQ(Gl_NodeIndex(c.nodeId[c.nodeCount] + 1000000), 0);
    // Small meshes may fit the first step of the pair table. The hex block's 1089 nodes get past
    // this gate, the mixed mesh's 60 do not.
    if (c.nodeCount > 600) {
        EXPECT_GT(c.overflowCells, GL_OVERFLOW_STEP);  // the pair table grew
    }
    got.clear(), nonSolidRows.clear();
    ListedFaces(&got, &nonSolidRows);
    EXPECT_EQ(got, all) << "overflow map";
    Core_ResetSettings();

    // Solids right of the middle left out by a group clip, then by a hidden layer: the faces they
    // shared with the rest become exterior.
    std::vector<int32_t> right;
    const int32_t groupList = 5;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        ASSERT_TRUE(Get(DBT_ELEMENT, id, &e));
        // Solids are the topologies from TOPO_TETRA4 upward, with TOPO_POINT1 as the exception
        // inside that range.
        const bool solid = e.topology >= TOPO_TETRA4 && e.topology != TOPO_POINT1;
        // The solid test runs first and keeps CentroidX away from shells and beams. These all join
        // the group, which is why the non-solid count stays the same under the clip.
        if (solid && CentroidX(e) >= mid) right.push_back(id);
        else ASSERT_TRUE(IdList_Add(DBT_GROUP_LIST, groupList, id));
    }
    // The group refers to its elements by list number, so this must be the number the IDs were
    // added under.
    group.listSet[8] = groupList;
    ds.group = &group;
    ds.groupShown = 1;
    Build();
    got.clear(), nonSolidRows.clear();
    ListedFaces(&got, &nonSolidRows);
    EXPECT_EQ(got, half) << "group clip";
    EXPECT_EQ(static_cast<int32_t>(nonSolidRows.size()), nonSolids);

    // The group is switched off so that only the layer can hide the right-hand solids in the
    // builds below.
    ds.groupShown = 0;
    ds.group = nullptr;
    view.show_all_layers = 0;
    for (int32_t id : right) {
        ElementRecord e;
        ASSERT_TRUE(Get(DBT_ELEMENT, id, &e));
        e.layer = 7;
        ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, id, &e));
    }
    ElementRecord first;
    // Row 0 still comes from the group-clipped build. The check against layer 7 confirms that it
    // is not one of the moved solids, so its layer can stand for what stays visible.
    ASSERT_TRUE(Get(DBT_ELEMENT, Row(0)[GL_ROW_ID], &first));
    ASSERT_NE(first.layer, 7);
    // Only this layer is listed for the view, so elements on layer 7 drop out.
    ASSERT_TRUE(IdList_Add(DBT_VIEW_LAYER_LIST, ds.viewId, first.layer));
    for (int64_t bound : {int64_t{0}, int64_t{1}}) {
        Gl_SetFaceMemoryBound(bound);
        Build();
        got.clear(), nonSolidRows.clear();
        ListedFaces(&got, &nonSolidRows);
        EXPECT_EQ(got, half) << "hidden layer, " << (bound ? "database" : "memory");
    }
}

// A Quad4 and a Quad8 plate, a Tria6, a laminate Quad4 and a unit Brick20 (nodes 101..120 in
// record slot order).
const char* const kSmall = R"(material 1 E=1
property 1 PLATE 1 0.2
property 2 PLATE 1 0.2 0.4 0.6 0.8
property 3 SOLID 1
property 4 LAMINATE 1 0
node 1 0 0 0
node 2 1 0 0
node 3 1 1 0
node 4 0 1 0
node 5 0.5 0 0
node 6 1 0.5 0
node 7 0.5 1 0
node 8 0 0.5 0
node 101 0 0 0
node 102 1 0 0
node 103 1 1 0
node 104 0 1 0
node 105 0 0 1
node 106 1 0 1
node 107 1 1 1
node 108 0 1 1
node 109 0.5 0 0
node 110 1 0.5 0
node 111 0.5 1 0
node 112 0 0.5 0
node 113 0 0 0.5
node 114 1 0 0.5
node 115 1 1 0.5
node 116 0 1 0.5
node 117 0.5 0 1
node 118 1 0.5 1
node 119 0.5 1 1
node 120 0 0.5 1
element 1 PLATE Quad4 1 1 2 3 4
element 2 PLATE Quad8 2 1 2 3 4 5 6 7 8
element 3 PLATE Tria6 1 1 2 3 5 6 8
element 4 LAMINATE Quad4 4 1 2 3 4
element 5 SOLID Brick20 3 101 102 103 104 105 106 107 108 109 110 111 112 113 114 115 116 117 118 119 120
)";

// Sixty tetrahedra meeting only at node 1, the lowest: 180 unmatched faces wait in its bucket.
TEST_F(GlCacheTest, CrowdedBucketKeepsEveryFace)
{
    std::ostringstream t;
    t << "material 1 E=1\nproperty 1 SOLID 1\nnode 1 0 0 0\n";
    for (int32_t k = 0; k < 60; k++) {
        // The step is just under 2 pi / 60, so the sixty rays go once round without the last one
        // meeting the first.
        const double a = k * 0.1047;
        // Tetra k owns nodes 2 + 3k to 4 + 3k: 2, 3, 4 for the first and 179, 180, 181 for the
        // last. No two tetrahedra share three nodes, so no face finds a partner.
        for (int32_t j = 0; j < 3; j++)
            t << "node " << 2 + 3 * k + j << " " << std::cos(a) * (1 + j) << " " << std::sin(a) * (1 + j) << " "
              << (j == 2 ? 1 : 0) + 0.01 * j << "\n";
    }
    for (int32_t k = 0; k < 60; k++)
        t << "element " << k + 1 << " SOLID Tetra4 1 1 " << 2 + 3 * k << " " << 3 + 3 * k << " " << 4 + 3 * k << "\n";
    OpenText(t.str());
    Build();
    std::set<Face> got;
    std::vector<int32_t> nonSolid;
    ListedFaces(&got, &nonSolid);
    // Each tetra adds three faces through node 1 and one without it: 60 x 3 + 60 = 240. The set
    // counts distinct faces and faceCount counts listed ones, so together they rule out both
    // losses and repeats.
    EXPECT_EQ(got.size(), 240u);
    EXPECT_EQ(Gl_Cache()->faceCount, 240);
}

TEST_F(GlCacheTest, MidsideOptionFollowsTheWindow)
{
    OpenText(kSmall);
    view.item_color_mode[VIEW_ITEM_RENDER_OPTIONS] = 1;  // corners only
    Build();
    // Elements 1 to 5 sit in rows 0 to 4. After Build the Quad8 still has its full code while the
    // Brick20 already has its corner code; the shells change only when Gl_ApplyMidsideOption runs.
    EXPECT_EQ(Row(1)[GL_ROW_CODE], TOPO_QUAD8);
    EXPECT_EQ(Row(4)[GL_ROW_CODE], GL_CODE_BRICK20_CORNERS);
    EXPECT_FALSE(Gl_Cache()->midsideShown);
    Gl_ApplyMidsideOption();
    EXPECT_EQ(Row(1)[GL_ROW_CODE], GL_CODE_QUAD8_CORNERS);
    EXPECT_EQ(Row(2)[GL_ROW_CODE], GL_CODE_TRIA6_CORNERS);
    EXPECT_EQ(Row(0)[GL_ROW_CODE], TOPO_QUAD4);
    // The option is applied to the existing rows, so switching back needs no new Build.
    Gl_Cache()->windowCornersOnly = 0;  // a window that shows mid-side nodes draws next
    Gl_ApplyMidsideOption();
    EXPECT_EQ(Row(1)[GL_ROW_CODE], TOPO_QUAD8);
    EXPECT_EQ(Row(2)[GL_ROW_CODE], TOPO_TRIA6);
    EXPECT_EQ(Row(4)[GL_ROW_CODE], TOPO_BRICK20);
}

TEST_F(GlCacheTest, ShrunkBrick20MovesEveryVertexTowardItsCorners)
{
    OpenText(kSmall);
    Build();
    ElementRecord e;
    ASSERT_TRUE(Get(DBT_ELEMENT, 5, &e));
    for (bool corners : {false, true}) {
        Gl_Cache()->windowCornersOnly = corners;
        Gl_ApplyMidsideOption();
        float x[GL_TOPOLOGY_OUTPUTS], y[GL_TOPOLOGY_OUTPUTS], z[GL_TOPOLOGY_OUTPUTS];
        // The marker lies outside the 0.1 to 0.9 range that the shrunk brick can produce, so an
        // untouched position can be told from a written one.
        std::fill(x, x + GL_TOPOLOGY_OUTPUTS, -7.0f);
        Gl_ElementTopology(&ds, 4, x, y, z, 0.8f, 0);
        for (int32_t k = 0; k < GL_TOPOLOGY_OUTPUTS; k++) {
            if (corners && k >= 8) {
                EXPECT_EQ(x[k], -7.0f) << "position " << k << " written under corners only";
                continue;
            }
            NodeRecord n;
            ASSERT_TRUE(Get(DBT_NODE, e.node[k], &n));
            // Vertices move toward the centre 0.5 by the factor 0.8: 1 becomes 0.9, 0 becomes 0.1,
            // and a mid-side at 0.5 stays. Output position k matches record slot k.
            EXPECT_NEAR(x[k], 0.5 + 0.8 * (n.x - 0.5), 1e-6) << k;
            EXPECT_NEAR(y[k], 0.5 + 0.8 * (n.y - 0.5), 1e-6) << k;
            EXPECT_NEAR(z[k], 0.5 + 0.8 * (n.z - 0.5), 1e-6) << k;
        }
    }
}

TEST_F(GlCacheTest, ShellOffsetsPerNode)
{
    OpenText(kSmall);
    // Two plies of 0.5 on the laminate; element 3 loses its property.
    PropertyRecord lam;
    ASSERT_TRUE(Get(DBT_PROPERTY, 4, &lam));
    lam.materialSlot[0] = lam.materialSlot[1] = 1;
    lam.value[10] = lam.value[12] = 0.5;
    ASSERT_TRUE(Put(DBT_PROPERTY, SET_MAIN, 4, &lam));
    ElementRecord e;
    ASSERT_TRUE(Get(DBT_ELEMENT, 3, &e));
    // No property 999 exists in the model, so the element stays drawable but has no thickness to
    // read, and zero offsets are expected.
    e.property = 999;
    ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, 3, &e));
    struct Case {
        int32_t row;
        bool symmetric;
        std::vector<float> top, bottom;
    };
    // Offsets are half the thickness to each side: 0.2 gives 0.1. Cells 4 to 7 are mid-sides and
    // stay 0 on a Quad4. On the Quad8, corners of 0.2 and 0.4 average 0.3, giving 0.15, and the
    // last side joins 0.8 and 0.2 for 0.25. The laminate's two plies total 1.0, and the symmetric
    // case doubles that to 2.0.
    const Case cases[] = {
        {0, false, {0.1f, 0.1f, 0.1f, 0.1f, 0, 0, 0, 0}, {-0.1f, -0.1f, -0.1f, -0.1f, 0, 0, 0, 0}},
        // Corner thicknesses 0.2 .. 0.8, mid-sides the means of their corners.
        {1,
         false,
         {0.1f, 0.2f, 0.3f, 0.4f, 0.15f, 0.25f, 0.35f, 0.25f},
         {-0.1f, -0.2f, -0.3f, -0.4f, -0.15f, -0.25f, -0.35f, -0.25f}},
        {2, false, std::vector<float>(8, 0.0f), std::vector<float>(8, 0.0f)},  // no property record
        {3, false, {0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 0, 0}, {-0.5f, -0.5f, -0.5f, -0.5f, 0, 0, 0, 0}},
        {3, true, {1.0f, 1.0f, 1.0f, 1.0f, 0, 0, 0, 0}, {-1.0f, -1.0f, -1.0f, -1.0f, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The option is written on every pass, so no case inherits it from the one before; it
        // bears only on the laminate in row 3.
        lam.optionB = c.symmetric ? 1 : 0;
        ASSERT_TRUE(Put(DBT_PROPERTY, SET_MAIN, 4, &lam));
        Build();
        Gl_BuildShellThickness(&ds);
        ASSERT_TRUE(Gl_Cache()->shellThicknessPresent);
        // For a shell row the link is its index in the thickness arrays, which hold eight cells
        // per shell.
        const int32_t at = Row(c.row)[GL_ROW_LINK];
        ASSERT_EQ(at, c.row);  // shells numbered in row order
        for (int32_t k = 0; k < 8; k++) {
            EXPECT_NEAR(Gl_Cache()->shellTop[at * 8 + k], c.top[k], 1e-6) << "row " << c.row << " cell " << k;
            EXPECT_NEAR(Gl_Cache()->shellBottom[at * 8 + k], c.bottom[k], 1e-6) << "row " << c.row << " cell " << k;
        }
    }
    // The brick keeps its extra-row link.
    EXPECT_EQ(Row(4)[GL_ROW_LINK], 1);
    Gl_FreeShellThickness(&ds);
    EXPECT_FALSE(Gl_Cache()->shellThicknessPresent);
    EXPECT_EQ(Gl_Cache()->shellTop, nullptr);
}

// The case names become part of the test names, so they have to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Gmsh, GlCacheMesh, ::testing::ValuesIn(kMeshes),
                         [](const ::testing::TestParamInfo<MeshCase>& i) { return std::string(i.param.name); });

}  // namespace
