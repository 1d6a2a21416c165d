// Results in the OpenGL model cache and pictures: node values of elemental vectors by each data
// conversion, the contour range by level mode, corner levels and texture coordinates, criteria
// limits, deformation tables and scale, and the per-vertex and texture drawers read back.
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/records/group_record.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/output_record.h"
#include "core/records/post_display_tables.h"
#include "core/records/view_record.h"
#include "render_gl/gl_beam.h"
#include "render_gl/gl_consts.h"
#include "render_gl/gl_cut.h"
#include "render_gl/gl_contour.h"
#include "render_gl/gl_deform.h"
#include "render_gl/gl_draw_elements.h"
#include "render_gl/gl_model_cache.h"
#include "render_gl/gl_render_state.h"
#include "render_gl/gl_slots.h"
#include "results/output_store.h"
#include "results/post_tables.h"
#include "render_gdi/post_view_data.h"
#include "core/group_codes.h"
#include "views/color_palette.h"
#include "views/view_draw_state.h"
#include "views/view_record_ops.h"
#include "tests/render_gl/gl_fixture.h"

namespace {

constexpr int32_t NODAL = 7, ELEMENTAL = 8;
constexpr int32_t ITEM_CONTOUR_TYPE = 80;
constexpr int32_t ITEM_CRITERIA = 49;

class GlContourTest : public GlRasterTest {
protected:
    ViewRecord view{};
    ViewDrawState ds{};
    int32_t set = 0;

    void SetUp() override
    {
        GlRasterTest::SetUp();
        ASSERT_TRUE(Color_CreatePalette("", ""));
        View_InitDefault(&view, 0);
        view.show_all_layers = 1;
        view.display_style = VIEW_STYLE_DRAW_MODEL;
        view.item_draw[28] = 0;  // unlit
        ds.view = &view;
        ds.palette = Color_Palette();
        ds.viewId = 1;
        ds.deviceScale = 1;
        ds.frameFactor = 1.0;
        *Gl_Switches() = GlRenderSwitches{};
        set = Out_CreateSet(0, 0, 0.0, "s");
        ASSERT_GT(set, 0);
        view.output_set = set;
    }
    void TearDown() override
    {
        Gl_FreeModelCache();
        *Gl_Switches() = GlRenderSwitches{};
        Color_Reset();
        GlRasterTest::TearDown();
    }
    static void Node(int32_t id, double x, double y, double z)
    {
        NodeRecord n{};
        n.x = x, n.y = y, n.z = z;
        n.layer = 1;
        ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, id, &n));
    }
    static void Element(int32_t id, int32_t type, int32_t topology, const std::vector<int32_t>& nodes)
    {
        ElementRecord e{};
        e.elemType = type;
        e.topology = topology;
        for (size_t k = 0; k < nodes.size(); k++) e.node[k] = nodes[k];
        e.color = 10;
        e.layer = 1;
        ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, id, &e));
    }
    // Two plates side by side on y in [-0.8, 0.8] (x from -0.8 to 0 and 0 to 0.8) and a tetrahedron
    // on the shared edge: nodes 1..7, elements 1, 2 (plates) and 3 (tetrahedron).
    static void Mesh()
    {
        Node(1, -0.8, -0.8, 0), Node(2, 0, -0.8, 0), Node(3, 0, 0.8, 0), Node(4, -0.8, 0.8, 0);
        Node(5, 0.8, -0.8, 0), Node(6, 0.8, 0.8, 0), Node(7, 0.2, 0, -0.5);
        Element(1, ELEM_PLOT_PLANAR, TOPO_QUAD4, {1, 2, 3, 4});
        Element(2, ELEM_PLOT_PLANAR, TOPO_QUAD4, {2, 5, 6, 3});
        Element(3, ELEM_SOLID, TOPO_TETRA4, {2, 5, 3, 0, 7});
    }
    void Vector(int32_t id, int32_t kind, const std::vector<std::pair<int32_t, double>>& values,
                OutputVectorRecord* out = nullptr)
    {
        const int32_t data = Out_CreateVectorOfKind(set, id, 0, kind, "v");
        ASSERT_NE(data, 0);
        for (auto& p : values) ASSERT_TRUE(Out_PutValueRange(1, p.first, data, &p.second));
        OutputVectorRecord r{};
        ASSERT_TRUE(Out_ReadVector(set, id, &r));
        r.entityKind = kind;
        ASSERT_TRUE(Out_FinishVector(set, id, true, &r));
        if (out) *out = r;
    }
    void BuildCache()
    {
        ASSERT_TRUE(Gl_BuildNodeTable(&ds));
        ASSERT_TRUE(Gl_BuildElementTable(&ds));
        Gl_BuildFaceList(&ds);
        Gl_LoadViewColors(&ds);
        Gl_BuildColorTable(&ds);
    }
    static float NodeValue(int32_t id) { return Gl_Cache()->nodeValues[Gl_NodeIndex(id)]; }
    void Contour(int32_t vector, int32_t style = CONTOUR_STYLE_CONTOUR)
    {
        view.contour_vector = vector;
        view.contour_style = style;
        ASSERT_TRUE(Gl_BuildContourData(&ds, 1.0, set));
        Gl_FilterCriteria(&ds, 1.0);
    }
};

TEST_F(GlContourTest, ElementalVectorSpreadByEachConversion)
{
    Mesh();
    Vector(1000, ELEMENTAL, {{1, 1.0}, {2, 3.0}, {3, -5.0}});
    BuildCache();
    view.contour_vector = 1000;
    view.contour_style = CONTOUR_STYLE_CONTOUR;
    // Contributions: node 1 {1}, 2 and 3 {1, 3, -5}, 4 {1}, 5 {3, -5}, 6 {3}, 7 {-5}.
    const struct {
        int32_t conversion;
        std::array<float, 7> expect;
    } cases[] = {
        {0, {1, -1.0f / 3, -1.0f / 3, 1, -1, 3, -5}},
        {1, {1, -5, -5, 1, -5, 3, -5}},
        {2, {1, -1.0f / 3, -1.0f / 3, 1, -1, 3, -5}},
        {3, {1, -5, -5, 1, -5, 3, -5}},
        {4, {1, 1, 1, 1, 3, 3, -5}},
        {5, {1, 1, 1, 1, 3, 3, -5}},
    };
    for (const auto& c : cases) {
        view.item_color_mode[VIEW_ITEM_CONTOUR_STYLE] = static_cast<uint8_t>(c.conversion);
        ASSERT_TRUE(Gl_BuildContourData(&ds, 1.0, set));
        for (int32_t n = 1; n <= 7; n++) {
            EXPECT_NEAR(NodeValue(n), c.expect[n - 1], 1e-6) << "conversion " << c.conversion << " node " << n;
            ContourValueRecord rec{};
            int32_t key = n;
            ASSERT_TRUE(Db_Read(key, &rec, ds.viewId));
            EXPECT_FLOAT_EQ(rec.value, NodeValue(n));
        }
    }
    // Automatic range over every node (none at the origin); the summary record carries it.
    EXPECT_DOUBLE_EQ(view.contour_level_values[0], 3.0);
    EXPECT_DOUBLE_EQ(view.contour_level_values[11], -5.0);
    OutputVectorRecord summary{};
    int32_t key = ds.viewId;
    ASSERT_TRUE(Db_ReadAs(DBT_POST_VECTOR_COPY, key, &summary, POST_COPY_CONTOUR));
    EXPECT_FLOAT_EQ(summary.maxValue, 3.0f);
    EXPECT_FLOAT_EQ(summary.minValue, -5.0f);
    EXPECT_EQ(summary.maxId, 5);  // the first of the two nodes at the maximum (last conversion: 5)
    EXPECT_EQ(summary.minId, 7);
}

TEST_F(GlContourTest, NodalRangeLevelsAndTextureCoordinates)
{
    Mesh();
    Node(8, 0, 0, 0);  // at the origin: its value counts like any other
    Element(4, ELEM_PLOT_PLANAR, TOPO_TRIA3, {8, 1, 2});
    Vector(1, NODAL, {{1, 0.0}, {2, 2.5}, {3, 5.0}, {4, 10.0}, {5, -1.0}, {6, 7.0}, {8, 100.0}});
    BuildCache();
    Contour(1);
    // The automatic range is the vector's own, the one the legend shows. Node 7 has no value: it
    // shows 0.
    EXPECT_FLOAT_EQ(NodeValue(7), 0.0f);
    EXPECT_DOUBLE_EQ(view.contour_level_values[0], 100.0);
    EXPECT_DOUBLE_EQ(view.contour_level_values[11], -1.0);
    EXPECT_DOUBLE_EQ(view.criteria_max, 100.0);
    EXPECT_DOUBLE_EQ(view.criteria_min, -1.0);
    const GlModelCache& c = *Gl_Cache();
    const int32_t row = Gl_ElementRowOf(1);
    ASSERT_GE(row, 0);
    const float values[4] = {0.0f, 2.5f, 5.0f, 10.0f};
    for (int32_t k = 0; k < 4; k++) {
        const double t = (values[k] + 1.0) / 101.0;
        EXPECT_EQ(c.cornerLevels[row * GL_CORNER_CELLS + k], static_cast<int32_t>(t * 1000)) << k;
        EXPECT_NEAR(c.cornerTexCoords[row * GL_CORNER_CELLS + k], t, 1e-6) << k;
        EXPECT_FLOAT_EQ(c.cornerValues[row * GL_CORNER_CELLS + k], values[k]);
    }
    // The origin node holds the maximum: the top level.
    const int32_t tri = Gl_ElementRowOf(4);
    EXPECT_EQ(c.cornerLevels[tri * GL_CORNER_CELLS], 1000);
    EXPECT_FLOAT_EQ(c.cornerTexCoords[tri * GL_CORNER_CELLS], 1.0f);

    // Max Min keeps the user's range (the Maximum and Minimum View Options stores as the level
    // table's ends) even with data outside it.
    view.item_label_mode[VIEW_ITEM_CONTOUR_LEVELS] = 2;
    view.contour_level_values[0] = 5.0, view.contour_level_values[11] = 2.5;
    Contour(1);
    EXPECT_DOUBLE_EQ(view.contour_level_values[0], 5.0);
    EXPECT_EQ(c.cornerLevels[row * GL_CORNER_CELLS + 0], 0);     // 0 below
    EXPECT_EQ(c.cornerLevels[row * GL_CORNER_CELLS + 1], 0);     // equal to the minimum
    EXPECT_EQ(c.cornerLevels[row * GL_CORNER_CELLS + 2], 1000);  // equal to the maximum
    EXPECT_EQ(c.cornerLevels[row * GL_CORNER_CELLS + 3], 1000);  // above
    // A factor of 0.5 halves every level, the top one too.
    Gl_FilterCriteria(&ds, 0.5);
    EXPECT_EQ(c.cornerLevels[row * GL_CORNER_CELLS + 3], 500);
    EXPECT_FLOAT_EQ(c.cornerTexCoords[row * GL_CORNER_CELLS + 3], 0.5f);
}

TEST_F(GlContourTest, LevelRuleEdgeCases)
{
    const struct {
        double value, mn, mx, factor;
        int32_t level;
        float coord;
    } cases[] = {
        {5, 0, 10, 1, 500, 0.5f},
        {10, 0, 10, 1, 1000, 1.0f},
        {11, 0, 10, 1, 1000, 1.0f},
        {-1, 0, 10, 1, 0, 0.0f},
        {11, 0, 10, 0.5, 500, 0.5f},
        {3, 3, 3, 1, 0, 0.0f},     // range of no width: at it, level 0
        {4, 3, 3, 1, 1000, 1.0f},  // above it, the top
        {2, 3, 3, 1, 0, 0.0f},
        {NAN, 0, 10, 1, 0, 0.0f},
        {INFINITY, 0, 10, 1, 1000, 1.0f},
        {-INFINITY, 0, 10, 1, 0, 0.0f},
        {OUTPUT_UNDEFINED, 0, 10, 1, 1000, 1.0f},
        {5, -INFINITY, INFINITY, 1, 0, 0.0f},  // an endless range divides by infinity: no level
    };
    for (const auto& c : cases) {
        int32_t level = -7;
        float coord = -7;
        Gl_ContourLevel(c.value, c.mn, c.mx, c.factor, &level, &coord);
        EXPECT_EQ(level, c.level) << c.value << " in " << c.mn << ".." << c.mx;
        EXPECT_FLOAT_EQ(coord, c.coord) << c.value;
    }
}

TEST_F(GlContourTest, CriteriaLimitModes)
{
    Mesh();
    Vector(2000, ELEMENTAL, {{1, 1.0}, {2, 3.0}, {3, -5.0}});
    BuildCache();
    view.criteria_max = 2.0, view.criteria_min = -1.0;
    const struct {
        int32_t mode;
        double hi, lo;
        std::array<bool, 3> pass;
    } cases[] = {
        {0, 2, -1, {true, true, true}},   {1, 2, -1, {false, true, false}}, {2, 2, -1, {false, false, true}},
        {3, 2, -1, {true, false, false}}, {4, 2, -1, {false, true, true}},  {3, -1, 2, {false, false, false}},
    };
    const GlModelCache& c = *Gl_Cache();
    for (const auto& k : cases) {
        view.item_label_mode[ITEM_CRITERIA] = static_cast<uint8_t>(k.mode);
        view.criteria_max = k.hi, view.criteria_min = k.lo;
        Contour(2000, CONTOUR_STYLE_CRITERIA);
        // Automatic range of a criteria display: the vector's stored maximum and minimum.
        EXPECT_DOUBLE_EQ(view.contour_level_values[0], 3.0);
        EXPECT_DOUBLE_EQ(view.contour_level_values[11], -5.0);
        const double values[3] = {1, 3, -5};
        for (int32_t e = 1; e <= 3; e++) {
            const int32_t color = c.rows[Gl_ElementRowOf(e) * GL_ROW_CELLS + GL_ROW_COLOR];
            const int32_t level = static_cast<int32_t>((values[e - 1] + 5.0) / 8.0 * 1000);
            EXPECT_EQ(color, k.pass[e - 1] ? level : GL_CRITERIA_FAIL_LEVEL) << "mode " << k.mode << " element " << e;
        }
    }
}

TEST_F(GlContourTest, MissingOrWrongVectorTurnsContourOff)
{
    Mesh();
    BuildCache();
    view.contour_vector = 77;
    view.contour_style = CONTOUR_STYLE_CONTOUR;
    EXPECT_FALSE(Gl_BuildContourData(&ds, 1.0, set));
    EXPECT_EQ(view.contour_style, 0);
    EXPECT_EQ(Gl_Switches()->contourStyle, 0);
    // No vector named: true, every node value 0.
    view.contour_vector = 0;
    view.contour_style = CONTOUR_STYLE_CONTOUR;
    EXPECT_TRUE(Gl_BuildContourData(&ds, 1.0, set));
    for (int32_t n = 1; n <= 7; n++) EXPECT_EQ(NodeValue(n), 0.0f);
}

TEST_F(GlContourTest, DeformationTablesAndScale)
{
    Mesh();
    // Total 9 with its X, Y, Z components (vectors 2..4); vector 4 names no vector (Z missing).
    Vector(2, NODAL, {{1, 1.0}, {2, 2.0}});
    Vector(3, NODAL, {{1, -1.0}, {2, 0.5}});
    OutputVectorRecord total{};
    Vector(9, NODAL, {{1, 3.0}, {2, 4.0}}, &total);
    total.compLayout = 1;
    total.component[0] = 2, total.component[1] = 3, total.component[2] = 4;
    ASSERT_TRUE(Out_WriteVector(set, 9, &total));
    BuildCache();
    view.deform_vector = 9;
    view.deform_style = DEFORM_STYLE_DEFORM;
    Gl_Switches()->deformStyle = DEFORM_STYLE_DEFORM;
    ASSERT_TRUE(Gl_BuildDeformData(&ds, set));
    double d[3];
    ASSERT_TRUE(Gl_NodeDeform(Gl_NodeIndex(1), d));
    EXPECT_DOUBLE_EQ(d[0], 1.0);
    EXPECT_DOUBLE_EQ(d[1], -1.0);
    EXPECT_DOUBLE_EQ(d[2], 0.0);
    ASSERT_TRUE(Gl_NodeDeform(Gl_NodeIndex(2), d));
    EXPECT_DOUBLE_EQ(d[0], 2.0);
    EXPECT_DOUBLE_EQ(d[1], 0.5);
    DeformValueRecord rec{};
    int32_t key = 2;
    ASSERT_TRUE(Db_Read(key, &rec, ds.viewId));
    EXPECT_FLOAT_EQ(rec.value, 4.0f);
    EXPECT_FLOAT_EQ(rec.x, 2.0f);
    EXPECT_FLOAT_EQ(rec.y, 0.5f);
    EXPECT_FLOAT_EQ(rec.z, 0.0f);
    // A node without a value keeps zeros.
    ASSERT_TRUE(Gl_NodeDeform(Gl_NodeIndex(5), d));
    EXPECT_EQ(d[0], 0.0);

    // Absolute scale, relative scale (the largest value drawn at the target deflection), none.
    view.deform_absolute_scale = 2.5f;
    view.item_draw[VIEW_ITEM_DEFORMED_STYLE] = 0;  // absolute scale
    EXPECT_DOUBLE_EQ(Gl_DeformScale(&ds), 2.5);
    view.item_draw[VIEW_ITEM_DEFORMED_STYLE] = 1;
    ds.deformLength = 0.6;
    EXPECT_NEAR(Gl_DeformScale(&ds) * ds.deformVector.absMax, 0.6, 1e-12);
    ds.deformVector.absMax = 0.0f;
    EXPECT_EQ(Gl_DeformScale(&ds), 0.0);
    Gl_Switches()->deformStyle = DEFORM_STYLE_VECTOR;
    EXPECT_EQ(Gl_DeformScale(&ds), 0.0);
    Gl_Switches()->deformStyle = DEFORM_STYLE_ANIMATE;
    view.item_draw[VIEW_ITEM_DEFORMED_STYLE] = 0;
    view.skip_deformation = 1;
    EXPECT_EQ(Gl_DeformScale(&ds), 0.0);
}

TEST_F(GlContourTest, GroupLimitsTheSpreadAndTheRange)
{
    Mesh();
    GroupRecord group{};
    group.listSet[GCAT_ELEMENT] = 7;
    ASSERT_TRUE(IdList_Add(DBT_GROUP_LIST, 7, 1));
    ASSERT_TRUE(IdList_Add(DBT_GROUP_LIST, 7, 2));
    ASSERT_TRUE(Put(DBT_GROUP, SET_MAIN, 5, &group));
    Vector(1000, ELEMENTAL, {{1, 1.0}, {2, 3.0}, {3, -5.0}});
    BuildCache();
    view.group = 5;
    ds.groupShown = 1;
    ds.group = &group;
    Contour(1000);
    // Elements 1 and 2 only: node 7 (of the tetrahedron alone) keeps 0, nodes 2 and 3 the mean 2.
    const std::array<float, 7> expect = {1, 2, 2, 1, 3, 3, 0};
    for (int32_t n = 1; n <= 7; n++) EXPECT_NEAR(NodeValue(n), expect[n - 1], 1e-6) << n;
    // Automatic with a group shown: the range over the nodes of the group's elements.
    EXPECT_DOUBLE_EQ(view.contour_level_values[0], 3.0);
    EXPECT_DOUBLE_EQ(view.contour_level_values[11], 1.0);
    const OutputVectorRecord& summary = Post_DrawData()->contour;
    EXPECT_FLOAT_EQ(summary.absMax, 3.0f);
}

TEST_F(GlContourTest, NodalCriteriaAndElementalDeformation)
{
    Mesh();
    Vector(1, NODAL, {{1, 1.0}, {2, 2.0}, {3, 3.0}, {4, 4.0}, {5, 5.0}, {6, 6.0}, {7, 7.0}});
    BuildCache();
    const int32_t before = Db_NextSet(0, DBT_OUTPUT_DATA, DB_SEEK_AT_OR_BEFORE, ID_MAX);
    view.item_label_mode[ITEM_CRITERIA] = 0;
    Contour(1, CONTOUR_STYLE_CRITERIA);
    // Element values are the node means; the converted values are not left in the model.
    const GlModelCache& c = *Gl_Cache();
    const float means[3] = {2.5f, 4.0f, (2 + 5 + 3 + 7) / 4.0f};
    for (int32_t e = 1; e <= 3; e++)
        EXPECT_NEAR(c.cornerValues[Gl_ElementRowOf(e) * GL_CORNER_CELLS], means[e - 1], 1e-6);
    EXPECT_EQ(Db_NextSet(0, DBT_OUTPUT_DATA, DB_SEEK_AT_OR_BEFORE, ID_MAX), before);

    // An elemental deformation vector fills only the table of the chosen axis.
    Vector(2000, ELEMENTAL, {{1, 1.0}, {2, 3.0}});
    view.deform_vector = 2000;
    view.item_color_mode[VIEW_ITEM_DEFORMED_STYLE] = 1;  // Global Y
    Gl_Switches()->deformStyle = DEFORM_STYLE_DEFORM;
    ASSERT_TRUE(Gl_BuildDeformData(&ds, set));
    double d[3];
    ASSERT_TRUE(Gl_NodeDeform(Gl_NodeIndex(2), d));
    EXPECT_DOUBLE_EQ(d[0], 0.0);
    EXPECT_DOUBLE_EQ(d[1], 2.0);
    EXPECT_DOUBLE_EQ(d[2], 0.0);
}

// Pictures: two plates of uniform values, unlit, read back at their centres.
class GlContourPicture : public GlContourTest {
protected:
    void Draw(bool texture)
    {
        const GlModuleTable& gl = g_glModule;
        BeginPicture();
        gl.GL_PolygonMode(GLC_FRONT_AND_BACK, GLC_FILL);
        Gl_BuildContourTexture(&ds);
        Gl_Switches()->framesBuilding = 1;  // the data are built by the test
        if (texture) Gl_DrawElementsTexture(&ds);
        else Gl_DrawElementsVertexColor(&ds);
        gl.GL_Flush();
        ASSERT_TRUE(SwapBuffers(dc));
    }
};

TEST_F(GlContourPicture, VertexAndTextureColoursFollowTheLevels)
{
    Node(1, -0.8, -0.8, 0), Node(2, -0.1, -0.8, 0), Node(3, -0.1, 0.8, 0), Node(4, -0.8, 0.8, 0);
    Node(5, 0.1, -0.8, 0), Node(6, 0.8, -0.8, 0), Node(7, 0.8, 0.8, 0), Node(8, 0.1, 0.8, 0);
    Element(1, ELEM_PLOT_PLANAR, TOPO_QUAD4, {1, 2, 3, 4});
    Element(2, ELEM_PLOT_PLANAR, TOPO_QUAD4, {5, 6, 7, 8});
    Vector(1, NODAL, {{1, 2.0}, {2, 2.0}, {3, 2.0}, {4, 2.0}, {5, 9.0}, {6, 9.0}, {7, 9.0}, {8, 9.0}});
    BuildCache();
    view.display_style = 0;
    view.item_label_mode[VIEW_ITEM_CONTOUR_LEVELS] = 2;
    view.criteria_max = 10.0, view.criteria_min = 0.0;  // the user's Maximum and Minimum
    Contour(1);
    const uint8_t* table = Gl_ColorTable();
    ASSERT_NE(table, nullptr);
    // The two levels must differ in colour, or the picture would prove nothing.
    ASSERT_GT(std::abs(table[600] - table[2700]) + std::abs(table[601] - table[2701]) +
                  std::abs(table[602] - table[2702]),
              60);
    Draw(false);
    for (const auto& [x, level] : {std::pair{-0.45, 200}, std::pair{0.45, 900}}) {
        const auto got = At(x, 0.0);
        for (int k = 0; k < 3; k++) EXPECT_NEAR(got[k], table[3 * level + k], 3) << "vertex colour x " << x;
    }
    Draw(true);
    const float* texels = Gl_ContourTexture();
    for (const auto& [x, coord] : {std::pair{-0.45, 0.2}, std::pair{0.45, 0.9}}) {
        const int texel = std::min(GL_CONTOUR_TEXELS - 1, static_cast<int>(coord * GL_CONTOUR_TEXELS));
        const auto got = At(x, 0.0);
        for (int k = 0; k < 3; k++) EXPECT_NEAR(got[k], texels[3 * texel + k] * 255.0, 3) << "texel colour x " << x;
    }
}

}  // namespace

namespace {

// The drawers place every vertex at its node plus the scaled deformation.
TEST_F(GlContourPicture, DeformedPlateMovesByTheScaledDeformation)
{
    Node(1, -0.8, -0.4, 0), Node(2, -0.2, -0.4, 0), Node(3, -0.2, 0.4, 0), Node(4, -0.8, 0.4, 0);
    Element(1, ELEM_PLOT_PLANAR, TOPO_QUAD4, {1, 2, 3, 4});
    Vector(1, NODAL, {{1, 5.0}, {2, 5.0}, {3, 5.0}, {4, 5.0}});
    OutputVectorRecord d{};
    Vector(2, NODAL, {{1, 0.2}, {2, 0.2}, {3, 0.2}, {4, 0.2}}, &d);
    BuildCache();
    view.display_style = 0;
    view.item_label_mode[VIEW_ITEM_CONTOUR_LEVELS] = 2;
    view.criteria_max = 10.0, view.criteria_min = 0.0;  // the user's Maximum and Minimum
    view.deform_vector = 2;
    view.deform_absolute_scale = 4.0f;             // 0.8 along X (the single-direction vector's axis, Global X)
    view.item_draw[VIEW_ITEM_DEFORMED_STYLE] = 0;  // absolute scale
    view.item_color_mode[VIEW_ITEM_DEFORMED_STYLE] = 0;
    Gl_Switches()->deformStyle = DEFORM_STYLE_DEFORM;
    ASSERT_TRUE(Gl_BuildDeformData(&ds, set));
    Contour(1);
    const uint8_t* table = Gl_ColorTable();
    for (bool texture : {false, true}) {
        Draw(texture);
        const auto moved = At(0.3, 0.0), left = At(-0.6, 0.0);
        EXPECT_NE(moved, (std::array<int, 3>{0, 0, 0})) << "deformed plate missing, texture " << texture;
        EXPECT_EQ(left, (std::array<int, 3>{0, 0, 0})) << "undeformed place still drawn, texture " << texture;
        if (!texture) {
            for (int k = 0; k < 3; k++) EXPECT_NEAR(moved[k], table[3 * 500 + k], 3);
        }
    }
}

}  // namespace

namespace {

// Beam diagrams over three line elements along X (values drawn along global Y, diagram length 0.5
// for the largest value 2): element 10 from +2 to -2 crosses at its middle, element 11 has two zero
// ends, element 12 is a Line3 (counted, no band).
TEST_F(GlContourTest, BeamDiagramBandsCrossAtTheZeroPoint)
{
    Node(1, 0, 0, 0), Node(2, 1, 0, 0), Node(3, 0, 1, 0), Node(4, 1, 1, 0), Node(5, 0.5, 1, 0);
    Element(10, ELEM_ROD, TOPO_LINE2, {1, 2});
    Element(11, ELEM_ROD, TOPO_LINE2, {3, 4});
    Element(12, ELEM_ROD, TOPO_LINE3, {3, 4, 5});
    Vector(1000, ELEMENTAL, {{10, 2.0}, {11, -2.0}, {12, 0.0}});
    BuildCache();
    view.contour_vector = 1000;
    view.contour_style = CONTOUR_STYLE_BEAM_DIAGRAM;
    view.item_color_mode[49] = 3;  // along global Y
    ds.deformLength = 0.5;
    BeamEndRecord ends[] = {{2.0f, -2.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}};
    for (int32_t i = 0; i < 3; i++) {
        int32_t key = 10 + i;
        ASSERT_TRUE(Db_WriteBytes(DBT_POST_BEAM, key, &ends[i], 0, ds.viewId));
    }
    ASSERT_TRUE(Gl_BuildBeamDiagrams(&ds, false, set));
    EXPECT_DOUBLE_EQ(view.contour_level_values[0], 2.0);
    EXPECT_DOUBLE_EQ(view.contour_level_values[11], -2.0);
    const GlFloatTable& t = *Gl_TriangleList();
    ASSERT_EQ(t.count, 6 * GL_TRI_VERTEX_FLOATS) << "one element crosses, one is all zero, the Line3 has none";
    EXPECT_GE(t.capacity, 3 * 6 * GL_TRI_VERTEX_FLOATS) << "room for two triangles of every line element";
    // (A, DA, Z) and (B, DB, Z): A = (0, 0), DA = (0, 0.5), Z = (0.5, 0); B = (1, 0), DB = (1, -0.5).
    const double expect[6][4] = {{0, 0, 0, 1000}, {0, 0.5, 0, 1000}, {0.5, 0, 0, 500},
                                 {1, 0, 0, 0},    {1, -0.5, 0, 0},   {0.5, 0, 0, 500}};
    for (int v = 0; v < 6; v++) {
        const float* f = t.data + v * GL_TRI_VERTEX_FLOATS;
        for (int k = 0; k < 3; k++) EXPECT_NEAR(f[k], expect[v][k], 1e-6) << "vertex " << v;
        EXPECT_NEAR(f[6], expect[v][3], 1e-3) << "vertex " << v;
    }
    // A frame refreshes the range only.
    view.contour_level_values[0] = 0;
    ASSERT_TRUE(Gl_BuildBeamDiagrams(&ds, true, set));
    EXPECT_DOUBLE_EQ(view.contour_level_values[0], 2.0);
    EXPECT_EQ(t.count, 6 * GL_TRI_VERTEX_FLOATS);
    Gl_FreeCutTables();
}

}  // namespace
