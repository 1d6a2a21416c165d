// Section cuts and isosurfaces: the tetrahedron cutters, the cutting frame, and cuts of cached
// tetrahedron, wedge and hexahedron elements checked against a linear field.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/output_record.h"
#include "core/model_header.h"
#include "core/records/view_record.h"
#include "render_gl/gl_anim.h"
#include "render_gl/gl_contour.h"
#include "render_gl/gl_cut.h"
#include "render_gl/gl_model_cache.h"
#include "render_gl/gl_node_curves.h"
#include "results/output_store.h"
#include "views/view_draw_state.h"
#include "views/view_record_ops.h"
#include "tests/render_gl/gl_fixture.h"

namespace {

struct Tri {
    double v[3][3];
    double level[3];
    double area;
};

std::vector<Tri> Triangles()
{
    const GlFloatTable& t = *Gl_TriangleList();
    std::vector<Tri> out;
    for (int64_t i = 0; i + 3 * GL_TRI_VERTEX_FLOATS <= t.count; i += 3 * GL_TRI_VERTEX_FLOATS) {
        Tri tri{};
        for (int k = 0; k < 3; k++) {
            const float* f = t.data + i + k * GL_TRI_VERTEX_FLOATS;
            for (int j = 0; j < 3; j++) tri.v[k][j] = f[j];
            tri.level[k] = f[6];
            for (int j = 0; j < 7; j++) EXPECT_TRUE(std::isfinite(f[j]));
        }
        const float* f = t.data + i;
        tri.area = 0.5 * std::sqrt(double(f[3]) * f[3] + double(f[4]) * f[4] + double(f[5]) * f[5]);
        out.push_back(tri);
    }
    return out;
}

double Area(const std::vector<Tri>& tris)
{
    double a = 0.0;
    for (const Tri& t : tris) a += t.area;
    return a;
}

// The unit corner tetrahedron with R = z and the level 1000 x z, as isosurface points.
void UnitTetra(GlCutPoint p[4], const double r[4])
{
    const double xyz[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int k = 0; k < 4; k++) p[k] = GlCutPoint{{xyz[k][0], xyz[k][1], xyz[k][2], r[k], 1000.0 * r[k]}};
}

}  // namespace

class GlCutTest : public GlRasterTest {
protected:
    void SetUp() override
    {
        GlRasterTest::SetUp();
        ASSERT_TRUE(Gl_AllocCutTables(1, 1));
    }
    void TearDown() override
    {
        Gl_FreeModelCache();
        GlRasterTest::TearDown();
    }
};

TEST_F(GlCutTest, TetrahedronCutsByValue)
{
    const struct {
        const char* name;
        double r[4];
        double iso;
        int triangles;
        double area;
    } cases[] = {
        {"one corner above", {0, 0, 0, 1}, 0.5, 1, 0.125},
        {"two and two", {0, 1, 0, 1}, 0.5, 2, -1},
        {"level at the smallest value: all above", {0, 0, 0, 1}, 0.0, 0, 0},
        {"level at the largest value: cut meets at the corner", {0, 0, 0, 1}, 1.0, 1, 0},
        {"outside the range", {0, 0, 0, 1}, 2.0, 0, 0},
        {"coincident values", {1, 1, 1, 1}, 1.0, 0, 0},
        {"no number", {0, NAN, 0, 1}, 0.5, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GlCutPoint p[4];
        UnitTetra(p, c.r);
        Gl_TriangleList()->count = 0;
        Gl_CutTetraByIsoValue(c.iso, p);
        const std::vector<Tri> tris = Triangles();  // checks every float is finite
        if (c.triangles >= 0) EXPECT_EQ(static_cast<int>(tris.size()), c.triangles);
        if (c.area >= 0) EXPECT_NEAR(Area(tris), c.area, 1e-6);
        for (const Tri& t : tris)
            for (double l : t.level) EXPECT_NEAR(l, 1000.0 * c.iso, 1e-3);
    }
    // The second triangle of a four-point cut starts with copies of the first's V2 and V3.
    GlCutPoint p[4];
    const double r[4] = {0, 1, 0, 1};
    UnitTetra(p, r);
    Gl_TriangleList()->count = 0;
    Gl_CutTetraByIsoValue(0.5, p);
    const std::vector<Tri> tris = Triangles();
    ASSERT_EQ(tris.size(), 2u);
    for (int j = 0; j < 3; j++) {
        EXPECT_EQ(tris[1].v[0][j], tris[0].v[1][j]);
        EXPECT_EQ(tris[1].v[1][j], tris[0].v[2][j]);
    }
}

TEST_F(GlCutTest, CuttingFrameAxis)
{
    const double s3 = 1.0 / std::sqrt(3.0);
    const struct {
        double n[3];
        double axis[3];  // the unit u axis the frame gives
    } cases[] = {
        {{0, 0, 1}, {0, 0, 1}},
        {{1, 0, 0}, {1, 0, 0}},
        {{0, 1, 0}, {0, 1, 0}},
        {{0, 0, 0}, {s3, s3, s3}},
        // A negative x component turns the axis against the normal.
        {{-1, 0, 0}, {1, 0, 0}},
        {{0, 0, -1}, {0, 0, -1}},
        {{-1e-15, 0, -1e-15}, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n[0] << " " << c.n[1] << " " << c.n[2]);
        const GlCutFrame f = Gl_CutFrameOf(c.n);
        const double p[3] = {0.3, -1.7, 2.9};
        double uvw[3], back[3];
        Gl_CutFrameToFrame(f, p, uvw);
        EXPECT_NEAR(uvw[0], c.axis[0] * p[0] + c.axis[1] * p[1] + c.axis[2] * p[2], 1e-9);
        Gl_CutFrameToGlobal(f, uvw, back);
        for (int i = 0; i < 3; i++) EXPECT_NEAR(back[i], p[i], 1e-12);
    }
}

class GlSectionTest : public GlCutTest {
protected:
    ViewRecord view{};
    ViewDrawState ds{};
    int32_t set = 0;
    int32_t nextNode = 1;

    void SetUp() override
    {
        GlCutTest::SetUp();
        View_InitDefault(&view, 0);
        view.show_all_layers = 1;
        ds.view = &view;
        ds.viewId = 1;
        ds.frameFactor = 1.0;
        set = Out_CreateSet(0, 0, 0.0, "s");
        ASSERT_GT(set, 0);
        view.output_set = set;
        view.section_normal[0] = 0, view.section_normal[1] = 0, view.section_normal[2] = 1;
    }
    // Nodes of the given positions, with their IDs in slots (unused slots 0).
    std::vector<int32_t> Nodes(const std::vector<std::array<double, 3>>& at)
    {
        std::vector<int32_t> ids;
        for (const auto& p : at) {
            NodeRecord n{};
            n.x = p[0], n.y = p[1], n.z = p[2];
            n.layer = 1;
            EXPECT_TRUE(Put(DBT_NODE, SET_MAIN, nextNode, &n));
            ids.push_back(nextNode++);
        }
        return ids;
    }
    static void Element(int32_t id, int32_t topology, const std::vector<int32_t>& slots)
    {
        ElementRecord e{};
        e.elemType = ELEM_SOLID;
        e.topology = topology;
        for (size_t k = 0; k < slots.size(); k++) e.node[k] = slots[k];
        e.layer = 1;
        ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, id, &e));
    }
    // f = x + 2y + 3z on every node.
    void LinearField()
    {
        const int32_t data = Out_CreateVectorOfKind(set, 1000, 0, OUT_KIND_NODAL, "f");
        ASSERT_NE(data, 0);
        for (int32_t id = 1; id < nextNode; id++) {
            NodeRecord n{};
            ASSERT_TRUE(Get(DBT_NODE, SET_MAIN, id, &n));
            const double f = n.x + 2 * n.y + 3 * n.z;
            ASSERT_TRUE(Out_PutValueRange(1, id, data, &f));
        }
        OutputVectorRecord r{};
        ASSERT_TRUE(Out_ReadVector(set, 1000, &r));
        r.entityKind = OUT_KIND_NODAL;
        ASSERT_TRUE(Out_FinishVector(set, 1000, true, &r));
        view.contour_vector = 1000;
        view.contour_style = CONTOUR_STYLE_SECTION_CUT;
    }
    void Build()
    {
        ASSERT_TRUE(Gl_BuildNodeTable(&ds));
        ASSERT_TRUE(Gl_BuildElementTable(&ds));
        Gl_PrepareSectionCut(&ds);
        view.contour_level_values[0] = 6.0, view.contour_level_values[11] = 0.0;
    }
};

// A unit tetrahedron, a wedge of half the unit square and a unit hexahedron (one a quadratic
// Brick20 cut by its corners) side by side along x, cut at z = 0.33.
TEST_F(GlSectionTest, SolidsCutAtLevelCarryTheLinearField)
{
    const auto t = Nodes({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    Element(1, TOPO_TETRA4, {t[0], t[1], t[2], 0, t[3]});
    const auto w = Nodes({{2, 0, 0}, {3, 0, 0}, {2, 1, 0}, {2, 0, 1}, {3, 0, 1}, {2, 1, 1}});
    Element(2, TOPO_WEDGE6, {w[0], w[1], w[2], 0, w[3], w[4], w[5]});
    const auto h = Nodes({{4, 0, 0}, {5, 0, 0}, {5, 1, 0}, {4, 1, 0}, {4, 0, 1}, {5, 0, 1}, {5, 1, 1}, {4, 1, 1}});
    Element(3, TOPO_BRICK8, {h[0], h[1], h[2], h[3], h[4], h[5], h[6], h[7]});
    const auto b = Nodes({{6, 0, 0}, {7, 0, 0}, {7, 1, 0}, {6, 1, 0}, {6, 0, 1}, {7, 0, 1}, {7, 1, 1}, {6, 1, 1}});
    std::vector<int32_t> slots(b.begin(), b.end());
    const auto mids = Nodes({{6.5, 0, 0},
                             {7, .5, 0},
                             {6.5, 1, 0},
                             {6, .5, 0},
                             {6, 0, .5},
                             {7, 0, .5},
                             {7, 1, .5},
                             {6, 1, .5},
                             {6.5, 0, 1},
                             {7, .5, 1},
                             {6.5, 1, 1},
                             {6, .5, 1}});
    slots.insert(slots.end(), mids.begin(), mids.end());
    Element(4, TOPO_BRICK20, slots);
    LinearField();
    Build();

    const double z = 0.33;
    Gl_DrawSectionCut(&ds, z, 1.0);
    EXPECT_EQ(Gl_SliceRanges()->count, 4 * GL_SLICE_FLOATS);
    const std::vector<Tri> tris = Triangles();
    ASSERT_FALSE(tris.empty());
    double byElement[4] = {};
    for (const Tri& tri : tris) {
        for (int k = 0; k < 3; k++) {
            EXPECT_NEAR(tri.v[k][2], z, 1e-6);
            const double f = tri.v[k][0] + 2 * tri.v[k][1] + 3 * tri.v[k][2];
            EXPECT_NEAR(tri.level[k], f / 6.0 * 1000.0, 1e-2);
        }
        byElement[static_cast<int>(tri.v[0][0] + tri.v[1][0] + tri.v[2][0]) / 6] += tri.area;
    }
    EXPECT_NEAR(byElement[0], 0.5 * (1 - z) * (1 - z), 1e-6);
    EXPECT_NEAR(byElement[1], 0.5, 1e-6);
    EXPECT_NEAR(byElement[2], 1.0, 1e-6);
    EXPECT_NEAR(byElement[3], 1.0, 1e-6);

    // A level beyond the model, a zero normal through the body and a reversed axis.
    Gl_DrawSectionCut(&ds, 50.0, 1.0);
    EXPECT_EQ(Gl_TriangleList()->count, 0);
    view.section_normal[2] = -1;
    Gl_DrawSectionCut(&ds, -z, 1.0);
    EXPECT_NEAR(Area(Triangles()), 0.5 * (1 - z) * (1 - z) + 2.5, 1e-5);
    view.section_normal[2] = 0;
    Gl_DrawSectionCut(&ds, 1.0, 1.0);
    for (const Tri& tri : Triangles())
        for (int k = 0; k < 3; k++) EXPECT_NEAR((tri.v[k][0] + tri.v[k][1] + tri.v[k][2]) / std::sqrt(3.0), 1.0, 1e-5);
}

TEST_F(GlSectionTest, ZeroWidthRangeAndNoSolids)
{
    EXPECT_EQ(Gl_CutColorLevel(5.0, 2.0, 2.0, 1.0), 1000.0);
    EXPECT_EQ(Gl_CutColorLevel(2.0, 2.0, 2.0, 1.0), 0.0);
    EXPECT_EQ(Gl_CutColorLevel(NAN, 0.0, 1.0, 1.0), 0.0);
    EXPECT_EQ(Gl_CutColorLevel(0.5, 0.0, 1.0, 0.5), 250.0);
    // A model without solids: empty tables and no cut.
    const auto n = Nodes({{0, 0, 0}, {1, 0, 0}});
    ElementRecord e{};
    e.elemType = ELEM_ROD;
    e.topology = TOPO_LINE2;
    e.node[0] = n[0], e.node[1] = n[1];
    ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, 1, &e));
    Build();
    Gl_DrawSectionCut(&ds, 0.0, 1.0);
    EXPECT_EQ(Gl_SliceRanges()->count, 0);
    EXPECT_EQ(Gl_TriangleList()->count, 0);
}

// Isosurfaces of f = x + 2y + 3z through the same solids: every vertex lies on f = c and takes the
// colour of c; a colour vector that cannot be read gives colour value 0; values outside the field
// give nothing; the frame factor scales the field.
TEST_F(GlSectionTest, IsoSurfacesLieOnTheirValue)
{
    const auto h = Nodes({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}});
    Element(1, TOPO_BRICK8, {h[0], h[1], h[2], h[3], h[4], h[5], h[6], h[7]});
    const auto w = Nodes({{2, 0, 0}, {3, 0, 0}, {2, 1, 0}, {2, 0, 1}, {3, 0, 1}, {2, 1, 1}});
    Element(2, TOPO_WEDGE6, {w[0], w[1], w[2], 0, w[3], w[4], w[5]});
    const auto t = Nodes({{4, 0, 0}, {5, 0, 0}, {4, 1, 0}, {4, 0, 1}});
    Element(3, TOPO_TETRA4, {t[0], t[1], t[2], 0, t[3]});
    LinearField();
    ASSERT_TRUE(Gl_BuildNodeTable(&ds));
    ASSERT_TRUE(Gl_BuildElementTable(&ds));
    Gl_PrepareIsoSurface(&ds, 1000);
    EXPECT_EQ(Gl_SliceRanges()->count, 3 * GL_SLICE_FLOATS);
    const double lo = view.contour_level_values[11], hi = view.contour_level_values[0];
    EXPECT_DOUBLE_EQ(lo, 0.0);
    EXPECT_DOUBLE_EQ(hi, 7.0);  // the wedge's (2, 1, 1) and the tetrahedron's (4, 0, 1)
    for (double c : {1.5, 3.0, 4.5}) {
        SCOPED_TRACE(c);
        Gl_DrawIsoSurface(&ds, c);
        const std::vector<Tri> tris = Triangles();
        ASSERT_FALSE(tris.empty());
        for (const Tri& tri : tris)
            for (int k = 0; k < 3; k++) {
                EXPECT_NEAR(tri.v[k][0] + 2 * tri.v[k][1] + 3 * tri.v[k][2], c, 1e-5 * c);
                EXPECT_NEAR(tri.level[k], (c - lo) / (hi - lo) * 1000.0, 1e-2);
            }
    }
    Gl_DrawIsoSurface(&ds, 100.0);
    EXPECT_EQ(Gl_TriangleList()->count, 0);

    // A frame factor of 2 doubles the field: the surface of 3.0 is that of 1.5 unscaled.
    ds.frameFactor = 2.0;
    Gl_PrepareIsoSurface(&ds, 1000);
    Gl_DrawIsoSurface(&ds, 3.0);
    const std::vector<Tri> scaled = Triangles();
    ASSERT_FALSE(scaled.empty());
    for (const Tri& tri : scaled)
        for (int k = 0; k < 3; k++) EXPECT_NEAR(tri.v[k][0] + 2 * tri.v[k][1] + 3 * tri.v[k][2], 1.5, 1e-5);

    ds.frameFactor = 1.0;
    Gl_PrepareIsoSurface(&ds, 999);  // no such colour vector
    Gl_DrawIsoSurface(&ds, 3.0);
    // Colour value 0 everywhere, in the range the contour build left.
    const double zero = Gl_CutColorLevel(0.0, view.contour_level_values[11], view.contour_level_values[0], 1.0);
    const std::vector<Tri> uncoloured = Triangles();
    ASSERT_FALSE(uncoloured.empty());
    for (const Tri& tri : uncoloured)
        for (double l : tri.level) EXPECT_NEAR(l, zero, 1e-3);
}

// The plane's travel through the model box along z, the clamp of levels as they are drawn, and
// isosurfaces at thirds of the range with the sweep off.
TEST_F(GlSectionTest, RangeClampAndIsoSpacing)
{
    ModelHeader* h = Db_Header();
    ASSERT_NE(h, nullptr);
    const double box[6] = {0, 2, 0, 1, -1, 3};
    std::copy(box, box + 6, h->extents);
    view.section_origin[0] = 0.5, view.section_origin[1] = 0.5, view.section_origin[2] = 1.25;
    double high = 0, low = 0, current = 0;
    Gl_SectionRange(&ds, &high, &low, &current);
    EXPECT_NEAR(low, -1.0, 1e-9);
    EXPECT_NEAR(high, 3.0, 1e-9);
    EXPECT_NEAR(current, 1.25, 1e-9);

    ASSERT_TRUE(Gl_AllocCutTables(1, 1));
    GlFloatTable& t = *Gl_TriangleList();
    const float levels[3] = {1200.0f, -5.0f, NAN};
    for (int k = 0; k < 3; k++) {
        float* f = t.data + k * GL_TRI_VERTEX_FLOATS;
        f[0] = static_cast<float>(k), f[1] = static_cast<float>(k == 2), f[6] = levels[k];
    }
    t.count = 3 * GL_TRI_VERTEX_FLOATS;
    Gl_EmitCutTriangles(&ds, false);
    EXPECT_EQ(t.data[6], 1000.0f);
    EXPECT_EQ(t.data[GL_TRI_VERTEX_FLOATS + 6], 0.0f);
    EXPECT_EQ(t.data[2 * GL_TRI_VERTEX_FLOATS + 6], 0.0f);

    const auto n = Nodes({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}});
    Element(1, TOPO_BRICK8, {n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7]});
    LinearField();
    ASSERT_TRUE(Gl_BuildNodeTable(&ds));
    ASSERT_TRUE(Gl_BuildElementTable(&ds));
    Gl_PrepareIsoSurface(&ds, 1000);
    ASSERT_DOUBLE_EQ(view.contour_level_values[11], 0.0);
    ASSERT_DOUBLE_EQ(view.contour_level_values[0], 6.0);
    view.item_color[47] = 3;  // three isosurfaces
    for (int a = 1; a <= 3; a++) {
        SCOPED_TRACE(a);
        Gl_DrawIsoTriangles(&ds, a);
        const std::vector<Tri> tris = Triangles();
        ASSERT_FALSE(tris.empty());
        for (const Tri& tri : tris)
            for (int k = 0; k < 3; k++) EXPECT_NEAR(tri.v[k][0] + 2 * tri.v[k][1] + 3 * tri.v[k][2], 2.0 * a, 1e-5);
    }
    view.item_color[47] = 0;  // none: nothing drawn, no division by zero
    Gl_DrawIsoTriangles(&ds, 1);
    EXPECT_EQ(Gl_TriangleList()->count, 0);

    // Sweeps over a damaged frame count of 1 take it as 2: step a reaches the top of the range.
    view.anim_frames = 1;
    view.item_label_mode[76] = 1;  // the isosurface sweeps through the output range
    view.item_draw[47] = 1;        // with the contours animated
    Gl_DrawIsoTriangles(&ds, 1);
    const std::vector<Tri> top = Triangles();
    ASSERT_FALSE(top.empty());
    for (const Tri& tri : top)
        for (int k = 0; k < 3; k++) EXPECT_NEAR(tri.v[k][0] + 2 * tri.v[k][1] + 3 * tri.v[k][2], 6.0, 1e-5);
    Gl_PrepareSectionCut(&ds);
    view.skip_deformation = 1;  // with the contours animated, the plane sweeps through the model
    Gl_DrawSectionTriangles(&ds, 1, 0.5, 0.25, 1.0, 0.9);
    const std::vector<Tri> swept = Triangles();
    ASSERT_FALSE(swept.empty());
    for (const Tri& tri : swept)
        for (int k = 0; k < 3; k++) EXPECT_NEAR(tri.v[k][2], 0.5, 1e-6);
}

TEST(GlAnimFrames, FactorsByModeAndListRanges)
{
    ViewRecord v{};
    v.anim_frames = 4;
    const struct {
        int mode;
        double f[4];
    } cases[] = {
        {0, {1, 1.0 / 3, -1.0 / 3, -1}}, {1, {1, 2.0 / 3, 1.0 / 3, 0}}, {2, {1, 1.0 / 3, -1.0 / 3, -1}},
        {3, {0, 1.0 / 3, 2.0 / 3, 1}},   {4, {1, 0.5, -0.5, -1}},       {5, {1, 0.866025, 0.5, 0}},
        {6, {1, 0.5, -0.5, -1}},         {7, {0, 0.5, 0.866025, 1}},    {9, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        v.item_label_mode[43] = static_cast<uint8_t>(c.mode);
        for (int i = 0; i < 4; i++) EXPECT_NEAR(Gl_AnimFrameFactor(&v, i), c.f[i], 1e-6) << c.mode << " " << i;
    }
    // A damaged record of one frame (or none) counts as two: the ends of the cycle, no division by zero.
    v.item_label_mode[43] = 0;
    for (int16_t frames : {0, 1}) {
        v.anim_frames = frames;
        EXPECT_DOUBLE_EQ(Gl_AnimFrameFactor(&v, 0), 1.0);
        EXPECT_DOUBLE_EQ(Gl_AnimFrameFactor(&v, 1), -1.0);
    }
    // Frame lists never reach the label-font lists 10000..10254.
    EXPECT_TRUE(Gl_FrameListsFit(9380, 20));
    EXPECT_TRUE(Gl_FrameListsFit(9996, 4));
    EXPECT_FALSE(Gl_FrameListsFit(9996, 5));
    EXPECT_FALSE(Gl_FrameListsFit(10254, 1));
    EXPECT_TRUE(Gl_FrameListsFit(10255, 100));
    EXPECT_FALSE(Gl_FrameListsFit(0, 4));
}

// A curve's strip runs through its nodes by increasing parameter; a linked node the cache does
// not hold is left out rather than drawn at the origin.
TEST_F(GlSectionTest, CurveStripOrdersNodesAndSkipsUnknownOnes)
{
    const auto n = Nodes({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {0, 0, 0}, {0, 1, 0}});
    Element(1, TOPO_BRICK8, {n[0], n[1], n[2], n[3], n[4], n[0], n[1], n[2]});
    ASSERT_TRUE(Gl_BuildNodeTable(&ds));
    ASSERT_TRUE(Gl_BuildElementTable(&ds));
    std::vector<double> xyz;
    Gl_CurveStrip(&ds, {{n[2], 0.8}, {n[0], 0.1}, {99999, 0.5}, {n[1], 0.4}}, &xyz);
    EXPECT_EQ(xyz, (std::vector<double>{1, 0, 0, 2, 0, 0, 3, 0, 0}));
    Gl_CurveStrip(&ds, {{99999, 0.5}}, &xyz);
    EXPECT_TRUE(xyz.empty());
}
