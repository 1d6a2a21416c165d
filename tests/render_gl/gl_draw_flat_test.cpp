// Elements of the model cache drawn by the flat drawer into a memory context and read back:
// element colours, the transparent entries drawn after the opaque ones, shrinking, and criteria
// cells that hold no level.
#include <cmath>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/contact_record.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/view_record.h"
#include "render_gl/gl_consts.h"
#include "render_gl/gl_draw_elements.h"
#include "render_gl/gl_model_cache.h"
#include "render_gl/gl_render_state.h"
#include "render_gl/gl_slots.h"
#include "views/view_draw_state.h"
#include "views/view_record_ops.h"
#include "tests/render_gl/gl_fixture.h"

namespace {

class GlFlatTest : public GlRasterTest {
protected:
    ViewRecord view{};
    ViewDrawState ds{};

    void SetUp() override
    {
        GlRasterTest::SetUp();
        view.show_all_layers = 1;
        view.display_style = VIEW_STYLE_DRAW_MODEL;
        ds.view = &view;
        ds.viewId = 1;
        ds.deviceScale = 1;
        *Gl_Switches() = GlRenderSwitches{};
    }
    void TearDown() override
    {
        Gl_FreeModelCache();
        *Gl_Switches() = GlRenderSwitches{};
        GlRasterTest::TearDown();
    }
    static void Node(int32_t id, double x, double y, double z)
    {
        NodeRecord n{};
        n.x = x, n.y = y, n.z = z;
        n.layer = 1;
        ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, id, &n));
    }
    // A Quad4 over [x0, x1] x [y0, y1] at height z, nodes 10 id + 1 .. 4.
    static void Quad(int32_t id, double x0, double x1, double y0, double y1, double z, uint16_t color)
    {
        const int32_t n = 10 * id;
        Node(n + 1, x0, y0, z), Node(n + 2, x1, y0, z), Node(n + 3, x1, y1, z), Node(n + 4, x0, y1, z);
        ElementRecord e{};
        e.elemType = ELEM_PLOT_PLANAR;
        e.topology = TOPO_QUAD4;
        for (int32_t k = 0; k < 4; k++) e.node[k] = n + 1 + k;
        e.color = color;
        e.layer = 1;
        ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, id, &e));
    }
    void BuildCache()
    {
        ASSERT_TRUE(Gl_BuildNodeTable(&ds));
        ASSERT_TRUE(Gl_BuildElementTable(&ds));
        Gl_BuildFaceList(&ds);
        Gl_LoadViewColors(&ds);
        Gl_BuildColorTable(&ds);
    }
    void Draw(uint8_t edgePass)
    {
        const GlModuleTable& gl = g_glModule;
        BeginPicture();
        gl.GL_DepthFunc(GLC_LEQUAL);
        gl.GL_Enable(GLC_BLEND);
        gl.GL_BlendFunc(GLC_SRC_ALPHA, GLC_ONE_MINUS_SRC_ALPHA);
        gl.GL_PolygonMode(GLC_FRONT_AND_BACK, edgePass ? GLC_LINE : GLC_FILL);
        gl.GL_Color3f(1, 1, 1);
        Gl_DrawElementsFlat(&ds, edgePass);
        gl.GL_Flush();
        ASSERT_TRUE(SwapBuffers(dc));
    }
    std::array<int, 3> Palette(int32_t word) const
    {
        float r, g, b;
        Gl_ColorRgb(&ds, static_cast<uint32_t>(word), &r, &g, &b);
        return {static_cast<int>(std::lround(r * 255)), static_cast<int>(std::lround(g * 255)),
                static_cast<int>(std::lround(b * 255))};
    }
};

void ExpectNear(const std::array<int, 3>& got, const std::array<double, 3>& want, const char* what)
{
    for (int k = 0; k < 3; k++) EXPECT_NEAR(got[k], want[k], 3.0) << what << " channel " << k;
}
std::array<double, 3> D(const std::array<int, 3>& c) { return {double(c[0]), double(c[1]), double(c[2])}; }

TEST_F(GlFlatTest, ElementColoursTransparencyAfterOpaqueAndShrink)
{
    // The transparent plate (pattern 10, alpha 0.375) lies in front of an opaque one and comes
    // last in the list, so a walk that drew it first would hide the plate behind.
    Quad(1, -0.9, -0.1, -0.9, -0.1, 0, 10);
    Quad(2, 0.1, 0.9, -0.9, -0.1, 0, 20);
    Quad(3, -0.5, 0.5, 0.1, 0.9, 0, 30);
    Quad(4, -0.5, 0.5, 0.1, 0.9, 0.5, static_cast<uint16_t>(40 | (10 << 8)));
    BuildCache();
    Draw(0);
    ExpectNear(At(-0.5, -0.5), D(Palette(10)), "opaque plate 1");
    ExpectNear(At(0.5, -0.5), D(Palette(20)), "opaque plate 2");
    const auto back = Palette(30), front = Palette(40);
    std::array<double, 3> blend;
    for (int k = 0; k < 3; k++) blend[k] = 0.375 * front[k] + 0.625 * back[k];
    ExpectNear(At(0, 0.5), blend, "transparent over opaque");

    // Shrunk to 50 %: the plates keep their centres, the outer quarter of each is empty.
    view.item_draw[23] = 1;
    view.shrink_percent = 50;
    Draw(0);
    ExpectNear(At(-0.5, -0.5), D(Palette(10)), "shrunk centre");
    ExpectNear(At(-0.8, -0.8), {0, 0, 0}, "shrunk corner");
}

TEST_F(GlFlatTest, CriteriaCellsWithoutLevelUseThePaletteColour)
{
    Quad(1, -0.9, -0.1, -0.9, -0.1, 0, 10);
    Quad(2, 0.1, 0.9, -0.9, -0.1, 0, 20);
    BuildCache();
    Gl_Switches()->contourStyle = CONTOUR_STYLE_CRITERIA;
    // Row 0 holds a level; row 1 still its colour word, far beyond the colour table.
    GlModelCache& c = *Gl_Cache();
    c.rows[GL_ROW_COLOR] = 500;
    const int32_t word = 0x7FFF0000 | 20;
    c.rows[GL_ROW_CELLS + GL_ROW_COLOR] = word;
    Draw(0);
    const uint8_t* t = Gl_ColorTable();
    ASSERT_NE(t, nullptr);
    ExpectNear(At(-0.5, -0.5), {double(t[1500]), double(t[1501]), double(t[1502])}, "level 500");
    ExpectNear(At(0.5, -0.5), D(Palette(20)), "no level");
}

// A contact pair joins the centres of its two segments where they are in the model.
TEST_F(GlFlatTest, ContactPairJoinsItsSegmentCentres)
{
    const double at[4][2] = {{-0.8, 0.5}, {-0.6, 0.5}, {0.6, 0.5}, {0.8, 0.5}};
    for (int32_t k = 0; k < 4; k++) Node(k + 1, at[k][0], at[k][1], 0);
    for (int32_t seg = 1; seg <= 2; seg++) {
        ContactSegmentRecord r{};
        r.outputType = DBT_NODE;
        r.layer = 1;
        ASSERT_TRUE(Put(DBT_CONTACT_SEGMENT, SET_MAIN, seg, &r));
        for (int32_t k = 1; k <= 2; k++) {
            ContactSegmentEntry e{};
            e.entityType = DBT_NODE;
            e.entity = 2 * (seg - 1) + k;
            ASSERT_TRUE(Put(DBT_CONTACT_ENTRY, seg, k, &e));
        }
    }
    ElementRecord pair{};
    pair.elemType = ELEM_CONTACT_PAIR;
    pair.topology = TOPO_CONTACT;
    pair.masterSegment = 1, pair.slaveSegment = 2;
    pair.color = 10;
    pair.layer = 1;
    ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, 1, &pair));
    BuildCache();
    Draw(0);
    ExpectNear(At(0, 0.5), D(Palette(10)), "on the line");
    ExpectNear(At(0, 0), {0, 0, 0}, "off the line");
    ExpectNear(At(-0.9, 0.5), {0, 0, 0}, "beyond the first centre");
}

}  // namespace
