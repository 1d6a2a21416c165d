// Load and constraint symbols of the OpenGL view compiled into the window's lists and drawn into a
// memory context: every arrow class, glyph, distributed load and constraint against reference
// pictures (ImageMagick's count of differing pixels), and the rules that decide where and how a
// symbol stands: uniform lengths of vanishing forces, pressure side by sign, the layer filter that
// temperatures ignore, undeformed equation spiders and the rows of distributed loads.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/constraint_record.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/group_record.h"
#include "core/records/node_record.h"
#include "core/records/point_record.h"
#include "core/records/view_record.h"
#include "core/group_codes.h"
#include "platform/gdi/png_io.h"
#include "render_gl/gl_consts.h"
#include "render_gl/gl_slots.h"
#include "render_gl/gl_sym.h"
#include "tests/render_gl/gl_fixture.h"
#include "views/color_palette.h"
#include "views/view_draw_state.h"

namespace {

constexpr int kGlSymSize = 96;

// Deformation of one node as the view stores it (set = view ID).
constexpr int32_t DBT_NODE_DEFORMATION = 82;
struct NodeDeformation {
    int32_t word;
    float d[3];
};

// Counts differing pixels with ImageMagick (fuzz 2 %); at most 0.5 % of the picture may differ.
// TARKO_UPDATE_REFERENCES=1 writes the reference instead.
void ExpectLikeReference(const std::vector<uint32_t>& px, const std::string& name)
{
    const std::string ref = std::string(TARKO_FIXTURES) + "/render/" + name;
    const char* update = std::getenv("TARKO_UPDATE_REFERENCES");
    if (update != nullptr && update[0] == '1') {
        ASSERT_TRUE(Png_Write(ref.c_str(), px.data(), kGlSymSize, kGlSymSize)) << ref;
        return;
    }
    const std::string dir = std::string(TARKO_BINARY_DIR) + "/render_test_out";
    mkdir(dir.c_str(), 0755);
    const std::string got = dir + "/" + name;
    ASSERT_TRUE(Png_Write(got.c_str(), px.data(), kGlSymSize, kGlSymSize));
    const std::string cmd = "compare -metric AE -fuzz 2% '" + got + "' '" + ref + "' null: 2>&1";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p) != nullptr) out += buf;
        pclose(p);
    }
    char* end = nullptr;
    const double differ = std::strtod(out.c_str(), &end);
    ASSERT_NE(end, out.c_str()) << name << ": compare said " << out;
    EXPECT_LE(differ, 0.005 * kGlSymSize * kGlSymSize)
        << name << ": " << differ << " pixels differ; picture in " << got;
}

class GlSymTest : public GlTest {
protected:
    HDC dc = nullptr;
    GlContextHandle ctx = nullptr;
    ViewRecord view{};
    ViewDrawState ds{};

    void SetUp() override
    {
        GlTest::SetUp();
        ASSERT_TRUE(Color_CreatePalette("", ""));
        ASSERT_TRUE(Load());
        dc = Dc_CreateRaster(kGlSymSize, kGlSymSize);
        ASSERT_TRUE(Gl_ChoosePixelFormat(dc, false));
        ctx = g_glModule.GL_CreateContext(dc);
        ASSERT_NE(ctx, nullptr);
        ASSERT_NE(g_glModule.GL_MakeCurrent(dc, ctx), 0);
        Gl_InitListNumbers();
        Gl_SetSlotView(0, 1);
        view.show_all_layers = 1;
        view.load_set = 1;
        view.constraint_set = 1;
        view.load_vector_length = 100;
        for (int32_t item : {14, 15, 16, 17, 18, 19, 20, 21, 66, 67, 68, 69, 71, 72, 81, 82, 83, 84, 85}) {
            view.item_draw[item] = 1;
            view.item_color_mode[item] = 1;
            view.item_color[item] = static_cast<int16_t>(item % 2 ? 4 : 10);  // red or blue symbols
        }
        ds.view = &view;
        ds.viewId = 1;
        ds.deviceScale = 1;
        ds.frameFactor = 1;
        Window(16);
        Node(1, 0, 0, 0);
    }
    void TearDown() override
    {
        g_glModule.GL_MakeCurrent(nullptr, nullptr);
        if (ctx) g_glModule.GL_DeleteContext(ctx);
        DeleteDC(dc);
        GlTest::TearDown();
    }
    // The view-plane window `width` model units wide and high (the symbols size themselves by it).
    void Window(double width)
    {
        ds.winWidth = ds.winHeight = kGlSymSize;
        ds.xScale = ds.yScale = kGlSymSize / width;
    }
    static void Node(int32_t id, double x, double y, double z, int32_t layer = 1)
    {
        NodeRecord n{};
        n.x = x, n.y = y, n.z = z;
        n.layer = layer;
        ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, id, &n));
    }
    static void Element(int32_t id, int32_t topology, std::vector<int32_t> nodes)
    {
        ElementRecord e{};
        e.elemType = topology == TOPO_LINE2 ? ELEM_BEAM : ELEM_PLOT_PLANAR;
        e.topology = topology;
        for (size_t k = 0; k < nodes.size(); k++) e.node[k] = nodes[k];
        e.layer = 1;
        ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, id, &e));
    }
    // A unit Quad4 in the plane z = 0 around the origin (nodes 11 to 14), face 1 facing +Z.
    static void Plate()
    {
        Node(11, -0.5, -0.5, 0), Node(12, 0.5, -0.5, 0), Node(13, 0.5, 0.5, 0), Node(14, -0.5, 0.5, 0);
        Element(10, TOPO_QUAD4, {11, 12, 13, 14});
    }
    // A beam along X from -0.6 to 0.6 (nodes 21, 22).
    static void Beam()
    {
        Node(21, -0.6, 0, 0), Node(22, 0.6, 0, 0);
        Element(20, TOPO_LINE2, {21, 22});
    }
    // byte48 < 0: the component flags of the nonzero values; else the face or direction code.
    static void AddLoad(int32_t id, int32_t kind, int32_t entity, double a, double b, double c, int byte48 = -1,
                        int32_t layer = 1)
    {
        LoadRecord l{};
        l.kind = kind;
        l.entity = entity;
        l.value[0] = a, l.value[1] = b, l.value[2] = c;
        if (byte48 >= 0) l.dir[0] = static_cast<uint8_t>(byte48);
        else l.dir[0] = a != 0, l.dir[1] = b != 0, l.dir[2] = c != 0;
        l.layer = layer;
        l.color = 2;
        ASSERT_TRUE(Put(DBT_LOAD, 1, id, &l));
    }
    // Compiles the three lists and draws them over white with the model square [-1, 1]^2 on the
    // picture, turned by the angles (degrees about X, then Y).
    std::vector<uint32_t> Picture(double ax = 0, double ay = 0)
    {
        Gl_DrawLoadSymbols(&ds);
        Gl_DrawGeomLoadSymbols(&ds);
        Gl_DrawConstraintSymbols(&ds);
        const GlModuleTable& gl = g_glModule;
        gl.GL_Viewport(0, 0, kGlSymSize, kGlSymSize);
        gl.GL_MatrixMode(GLC_PROJECTION);
        gl.GL_LoadIdentity();
        gl.GL_Ortho(-1, 1, -1, 1, -10, 10);
        gl.GL_MatrixMode(GLC_MODELVIEW);
        gl.GL_LoadIdentity();
        gl.GL_Rotated(ax, 1, 0, 0);
        gl.GL_Rotated(ay, 0, 1, 0);
        gl.GL_ClearColor(1, 1, 1, 0);
        gl.GL_Clear(GLC_COLOR_BUFFER_BIT | GLC_DEPTH_BUFFER_BIT);
        gl.GL_Enable(GLC_DEPTH_TEST);
        gl.GL_DepthFunc(GLC_LEQUAL);
        const GlSlotState* s = Gl_Slot(0);
        for (int32_t kind : {GL_LIST_LOADS, GL_LIST_GEOMETRY_LOADS, GL_LIST_CONSTRAINTS}) {
            gl.GL_CallList(static_cast<uint32_t>(s->lists[kind]));
            gl.GL_MatrixMode(GLC_MODELVIEW);
        }
        gl.GL_Flush();
        EXPECT_TRUE(SwapBuffers(dc));
        int w = 0, h = 0;
        const uint32_t* p = Dc_Pixels(dc, &w, &h);
        return std::vector<uint32_t>(p, p + w * h);
    }
    static int Drawn(const std::vector<uint32_t>& px)
    {
        int n = 0;
        for (uint32_t p : px) n += (p & 0xFFFFFF) != 0xFFFFFF;
        return n;
    }
    // Rows (top 0) and columns of the drawn pixels: min row, max row, min column, max column.
    static std::array<int, 4> Extent(const std::vector<uint32_t>& px)
    {
        std::array<int, 4> e{kGlSymSize, -1, kGlSymSize, -1};
        for (int r = 0; r < kGlSymSize; r++)
            for (int c = 0; c < kGlSymSize; c++)
                if ((px[r * kGlSymSize + c] & 0xFFFFFF) != 0xFFFFFF)
                    e[0] = std::min(e[0], r), e[1] = std::max(e[1], r), e[2] = std::min(e[2], c),
                    e[3] = std::max(e[3], c);
        return e;
    }
    void ClearLoads()
    {
        Db_DeleteSet(DBT_LOAD, 1);
        Db_DeleteSet(DBT_NODAL_TEMP, 1);
        Db_DeleteSet(DBT_GEOM_LOAD, 1);
        Db_DeleteSet(DBT_CONSTRAINT, 1);
        Db_DeleteSet(DBT_CONSTRAINT_EQ, 1);
    }
};

// Each vector class on a node, along a skew direction so the head shows its shape, plus a force
// along X and along Z (their head axes come from the fixed pairs of the zero components).
TEST_F(GlSymTest, ArrowClassesMatchTheirPictures)
{
    struct Case {
        const char* name;
        int32_t kind;
        double v[3];
    };
    const Case cases[] = {
        {"sym_force.png", 1, {1, 2, 0.5}},        {"sym_moment.png", 2, {1, 2, 0.5}},
        {"sym_displacement.png", 3, {1, 2, 0.5}}, {"sym_rotation.png", 4, {1, 2, 0.5}},
        {"sym_velocity.png", 5, {1, 2, 0.5}},     {"sym_angular_velocity.png", 6, {1, 2, 0.5}},
        {"sym_acceleration.png", 7, {1, 2, 0.5}}, {"sym_angular_acceleration.png", 8, {1, 2, 0.5}},
        {"sym_force_x.png", 1, {1, 0, 0}},        {"sym_force_z.png", 1, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearLoads();
        AddLoad(1, c.kind, 1, c.v[0], c.v[1], c.v[2]);
        const auto px = Picture(-30, 30);
        EXPECT_GT(Drawn(px), 40);
        ExpectLikeReference(px, c.name);
    }
}

// Pressure and the thermal face loads on the face of a plate, seen turned.
TEST_F(GlSymTest, FaceLoadsMatchTheirPictures)
{
    Plate();
    struct Case {
        const char* name;
        int32_t kind;
        double value;
    };
    const Case cases[] = {{"sym_pressure.png", 42, 1.0},
                          {"sym_face_heat_flux.png", 44, 1.0},
                          {"sym_face_convection.png", 45, 1.0},
                          {"sym_face_radiation.png", 46, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearLoads();
        AddLoad(1, c.kind, 10, c.value, 0, 0, 1);
        const auto px = Picture(-60, 20);
        EXPECT_GT(Drawn(px), 20);
        ExpectLikeReference(px, c.name);
    }
}

// Seen edge-on (the plate's +Z up the picture) every pressure arrow stands below the face; a
// positive value puts the head on the face (pushing), zero or a negative value at the far end.
TEST_F(GlSymTest, PressureSideFollowsTheSign)
{
    Plate();
    const int centre = kGlSymSize / 2;
    for (double value : {2.5, 0.0, -2.5}) {
        SCOPED_TRACE(value);
        ClearLoads();
        AddLoad(1, 42, 10, value, 0, 0, 1);
        const auto px = Picture(-90, 0);
        const auto e = Extent(px);
        ASSERT_GE(e[1], 0);
        EXPECT_GE(e[0], centre - 2);
        EXPECT_GT(e[1], centre + 20);
        auto width = [&](int row) {
            int n = 0;
            for (int c = 0; c < kGlSymSize; c++) n += (px[row * kGlSymSize + c] & 0xFFFFFF) != 0xFFFFFF;
            return n;
        };
        const int nearFace = std::max(width(e[0] + 2), width(e[0] + 4));
        const int farEnd = std::max(width(e[1] - 2), width(e[1] - 4));
        if (value > 0) EXPECT_GT(nearFace, farEnd + 2);
        else EXPECT_GT(farEnd, nearFace + 2);
    }
}

// The glyphs of scalar loads on a node, the temperature from a nodal temperature record, and the
// convection and radiation glyphs of a beam (drawn at its centre).
TEST_F(GlSymTest, GlyphsMatchTheirPictures)
{
    Window(48);
    Beam();
    struct Case {
        const char* name;
        int32_t kind;
        int32_t entity;
    };
    const Case cases[] = {
        {"sym_glyph_temperature.png", 9, 1},      {"sym_glyph_heat_flux.png", 10, 1},
        {"sym_glyph_heat_generation.png", 11, 1}, {"sym_glyph_static_pressure.png", 13, 1},
        {"sym_glyph_total_pressure.png", 14, 1},  {"sym_glyph_general_scalar.png", 15, 1},
        {"sym_glyph_steam_quality.png", 16, 1},   {"sym_glyph_humidity.png", 17, 1},
        {"sym_glyph_fluid_height.png", 18, 1},    {"sym_glyph_unknown.png", 19, 1},
        {"sym_glyph_slip_wall.png", 20, 1},       {"sym_glyph_fan_curve.png", 21, 1},
        {"sym_glyph_periodic.png", 22, 1},        {"sym_glyph_convection.png", 45, 20},
        {"sym_glyph_radiation.png", 46, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearLoads();
        if (c.kind == 9) {
            TemperatureRecord t{};
            t.temperature = 50;
            t.color = 2;
            t.layer = 1;
            ASSERT_TRUE(Put(DBT_NODAL_TEMP, 1, 1, &t));
        } else {
            AddLoad(1, c.kind, c.entity, 1, 0, 0, c.entity == 20 ? 1 : -1);
        }
        const auto px = Picture(-30, 30);
        EXPECT_GT(Drawn(px), 10);
        ExpectLikeReference(px, c.name);
    }
}

// Distributed loads along a beam, pointing along global Y: uniform, 10 to 20, changing sign, and a
// row that is 0 at end A. A row that is 0 at both ends, or has no direction, draws nothing.
TEST_F(GlSymTest, DistributedLoadsMatchTheirPictures)
{
    Beam();
    ds.symbolLength = 0.3;
    struct Case {
        const char* name;
        double a, b;
        uint8_t code;
    };
    const Case cases[] = {{"sym_distributed_uniform.png", 5, 5, 5},
                          {"sym_distributed_10_20.png", 10, 20, 5},
                          {"sym_distributed_sign.png", 10, -10, 5},
                          {"sym_distributed_0_10.png", 0, 10, 5},
                          {nullptr, 0, 0, 5},
                          {nullptr, 10, 20, 7},
                          {nullptr, 10, 20, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "nothing");
        ClearLoads();
        AddLoad(1, 41, 20, c.a, c.b, 0, c.code);
        const auto px = Picture();
        if (c.name == nullptr) {
            EXPECT_EQ(Drawn(px), 0);
            continue;
        }
        ExpectLikeReference(px, c.name);
    }
    // 10 to 20: the arrow at end A is half as long as the one at end B.
    ClearLoads();
    AddLoad(1, 41, 20, 10, 20, 0, 5);
    const auto px = Picture();
    // The tallest drawn run of the columns around an end.
    auto endHeight = [&](double x) {
        const int at = static_cast<int>((1 + x) / 2 * kGlSymSize);
        int best = 0;
        for (int col = at - 2; col <= at + 2; col++) {
            int top = kGlSymSize, bottom = -1;
            for (int r = 0; r < kGlSymSize; r++)
                if ((px[r * kGlSymSize + col] & 0xFFFFFF) != 0xFFFFFF)
                    top = std::min(top, r), bottom = std::max(bottom, r);
            best = std::max(best, bottom - top);
        }
        return best;
    };
    EXPECT_NEAR(2.0 * endHeight(-0.6), endHeight(0.6), 3.0);
}

// In "Uniform" mode a force of 1e-12 is as long as a force of 1e6; zero draws nothing.
TEST_F(GlSymTest, UniformForcesHaveOneLength)
{
    std::vector<std::vector<uint32_t>> pictures;
    for (double f : {1e-12, 1.0, 1e6}) {
        ClearLoads();
        AddLoad(1, 1, 1, f, 0, 0);
        pictures.push_back(Picture(0, 0));
    }
    EXPECT_GT(Drawn(pictures[0]), 40);
    EXPECT_EQ(pictures[0], pictures[1]);
    EXPECT_EQ(pictures[1], pictures[2]);
    ClearLoads();
    AddLoad(1, 1, 1, 0, 0, 0);
    EXPECT_EQ(Drawn(Picture()), 0);
}

// With only layer 1 shown, a force and a constraint on layer 5 disappear while a temperature on
// layer 5 still shows.
TEST_F(GlSymTest, TemperaturesIgnoreTheLayerFilter)
{
    view.show_all_layers = 0;
    ASSERT_TRUE(IdList_Add(DBT_VIEW_LAYER_LIST, 1, 1));
    AddLoad(1, 1, 1, 1, 0, 0, -1, 5);
    NodalConstraintRecord c{};
    c.dof[0] = 1;
    c.layer = 5;
    ASSERT_TRUE(Put(DBT_CONSTRAINT, 1, 1, &c));
    EXPECT_EQ(Drawn(Picture()), 0);
    TemperatureRecord t{};
    t.temperature = 20;
    t.layer = 5;
    ASSERT_TRUE(Put(DBT_NODAL_TEMP, 1, 1, &t));
    Window(48);
    EXPECT_GT(Drawn(Picture(-30, 30)), 10);
}

// Constraint tetrahedra on nodes and the dotted spider of an equation over three nodes; in a
// deformed view the tetrahedron moves with its node and the spider stays where it was.
TEST_F(GlSymTest, ConstraintsAndEquations)
{
    Node(2, -0.6, -0.4, 0), Node(3, 0.6, -0.4, 0), Node(4, 0, 0.6, 0);
    NodalConstraintRecord c{};
    c.dof[0] = 1;
    c.layer = 1;
    c.color = 3;
    ASSERT_TRUE(Put(DBT_CONSTRAINT, 1, 1, &c));
    ConstraintEquationRecord q{};
    q.node[0] = 2, q.node[1] = 3, q.node[2] = 4, q.node[3] = 99;  // 99 does not exist
    q.layer = 1;
    ASSERT_TRUE(Put(DBT_CONSTRAINT_EQ, 1, 1, &q));
    const auto still = Picture(-30, 30);
    ExpectLikeReference(still, "sym_constraints.png");

    // Move every node by (0.3, 0, 0) in a Deform view.
    for (int32_t n : {1, 2, 3, 4}) {
        NodeDeformation d{0, {0.3f, 0, 0}};
        ASSERT_TRUE(Put(DBT_NODE_DEFORMATION, 1, n, &d));
    }
    view.deform_style = DEFORM_STYLE_DEFORM;
    view.deform_absolute_scale = 1;
    ds.deformVector.absMax = 1;
    view.item_draw[20] = 0;  // the spider alone
    const auto spider = Picture(-30, 30);
    view.deform_style = DEFORM_STYLE_NONE;
    EXPECT_EQ(Picture(-30, 30), spider);
    view.item_draw[20] = 1, view.item_draw[21] = 0;  // the tetrahedron alone
    const auto atRest = Picture(-30, 30);
    view.deform_style = DEFORM_STYLE_DEFORM;
    const auto moved = Picture(-30, 30);
    EXPECT_GT(Drawn(moved), 20);
    EXPECT_GT(Extent(moved)[2], Extent(atRest)[2] + 5);
}

// A force on a point draws like the same force on a node there; an expanded record (already
// carried by the mesh) draws nothing.
TEST_F(GlSymTest, PointForcesDrawLikeNodalForces)
{
    AddLoad(1, 1, 1, 1, 2, 0.5);
    const auto nodal = Picture(-30, 30);
    ClearLoads();
    PointRecord pt{};
    pt.layer = 1;
    ASSERT_TRUE(Put(DBT_POINT, SET_MAIN, 1, &pt));
    GeometryLoadRecord g{};
    g.load.kind = 81;
    g.load.entity = 1;
    g.load.value[0] = 1, g.load.value[1] = 2, g.load.value[2] = 0.5;
    g.load.dir[0] = g.load.dir[1] = g.load.dir[2] = 1;
    g.load.layer = 1;
    g.load.color = 2;
    ASSERT_TRUE(Put(DBT_GEOM_LOAD, 1, 1, &g));
    EXPECT_EQ(Picture(-30, 30), nodal);
    g.expanded = 1;
    ASSERT_TRUE(Put(DBT_GEOM_LOAD, 1, 1, &g));
    EXPECT_EQ(Drawn(Picture(-30, 30)), 0);
}

// With a group shown only loads of its members draw: a force on a member node does, one on
// another node does not, a fluid condition on a member never does (no group holds it), and a
// temperature walks the group's list of loaded nodes.
TEST_F(GlSymTest, ShownGroupFiltersTheLoads)
{
    Node(2, 0.8, 0.8, 0);
    GroupRecord group{};
    group.listSet[GCAT_NODAL_LOAD] = 7;
    ASSERT_TRUE(IdList_Add(DBT_GROUP_LIST, 7, 1));
    ds.groupShown = 1;
    ds.group = &group;
    AddLoad(1, 1, 1, 1, 0, 0);
    const auto member = Picture();
    EXPECT_GT(Drawn(member), 40);
    ClearLoads();
    AddLoad(1, 1, 2, 1, 0, 0);
    EXPECT_EQ(Drawn(Picture()), 0);
    ClearLoads();
    AddLoad(1, 13, 1, 1, 0, 0);
    EXPECT_EQ(Drawn(Picture()), 0);
    ClearLoads();
    TemperatureRecord t{};
    t.temperature = 20;
    t.layer = 1;
    ASSERT_TRUE(Put(DBT_NODAL_TEMP, 1, 1, &t));
    ASSERT_TRUE(Put(DBT_NODAL_TEMP, 1, 2, &t));
    Window(48);
    const auto e = Extent(Picture());
    EXPECT_LT(e[3], kGlSymSize / 2 + 20);  // node 2 (far right of the centre) has no glyph
    EXPECT_GT(e[1], 0);
}

}  // namespace
