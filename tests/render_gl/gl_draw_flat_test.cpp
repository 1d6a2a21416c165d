// Elements of the model cache drawn by the flat drawer into a memory context and read back:
// element colours, the transparent entries drawn after the opaque ones, shrinking, and criteria
// cells that hold no level.
#include <cmath>
#include <vector>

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

// The edge pass of shells sends each face's outline as lines: the picture is the one that every
// face drawn as a polygon in line mode, in the same order, colour and normal, gives. A warped,
// turned mesh of quadrilaterals and triangles in three colours (one of them transparent), lit and
// unlit, in element colours (unfilled) and in the one edge colour (filled).
TEST_F(GlFlatTest, EdgePassAsLinesDrawsTheOutlinesOfLineMode)
{
    const int32_t side = 6;
    auto id = [&](int32_t i, int32_t j) { return 1 + i + (side + 1) * j; };
    for (int32_t j = 0; j <= side; j++)
        for (int32_t i = 0; i <= side; i++)
            Node(id(i, j), -0.8 + 0.27 * i, -0.8 + 0.27 * j, 0.3 * std::sin(i * 0.9) * std::cos(j * 0.7));
    int32_t e = 0;
    for (int32_t j = 0; j < side; j++)
        for (int32_t i = 0; i < side; i++) {
            ElementRecord r{};
            r.elemType = ELEM_PLOT_PLANAR;
            r.layer = 1;
            r.color = static_cast<uint16_t>((i + j) % 3 == 0 ? 40 | (10 << 8) : 10 + 10 * ((i + 2 * j) % 3));
            const int32_t a = id(i, j), b = id(i + 1, j), c = id(i + 1, j + 1), d = id(i, j + 1);
            if ((i + j) % 4 == 1) {
                r.topology = TOPO_TRIA3;
                r.node[0] = a, r.node[1] = b, r.node[2] = c;
                ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, ++e, &r));
                r.node[0] = a, r.node[1] = c, r.node[2] = d;
            } else {
                r.topology = TOPO_QUAD4;
                r.node[0] = a, r.node[1] = b, r.node[2] = c, r.node[3] = d;
            }
            ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, ++e, &r));
        }
    view.display_style = VIEW_STYLE_QUICK_HIDDEN;
    BuildCache();
    const GlModuleTable& gl = g_glModule;
    const GlModelCache& c = *Gl_Cache();
    auto picture = [&](bool shaded, bool reference) {
        BeginPicture();
        gl.GL_Rotated(35, 1, 0.3, 0);
        gl.GL_DepthFunc(GLC_LEQUAL);
        gl.GL_Enable(GLC_BLEND);
        gl.GL_BlendFunc(GLC_SRC_ALPHA, GLC_ONE_MINUS_SRC_ALPHA);
        gl.GL_Enable(GLC_COLOR_MATERIAL);
        gl.GL_ColorMaterial(GLC_FRONT_AND_BACK, GLC_AMBIENT_AND_DIFFUSE);
        const float light[4] = {0.3f, 0.5f, 1.0f, 0.0f};
        gl.GL_Lightfv(GLC_LIGHT0, GLC_POSITION, light);
        gl.GL_Enable(GLC_LIGHT0);
        gl.GL_PolygonMode(GLC_FRONT_AND_BACK, GLC_LINE);
        gl.GL_Color3f(1, 1, 1);
        if (!reference) {
            Gl_DrawElementsFlat(&ds, 1);
        } else {
            // Line mode, face by face: opaque entries from the last list position down, then the
            // transparent ones without depth writes when they carry their own colours.
            if (shaded) gl.GL_Enable(GLC_LIGHTING);
            const bool fill = view.item_draw[25] != 0;
            GlFlatFlags f{};
            f.colorKey = -1;
            for (const bool transparent : {false, true}) {
                if (transparent && !fill) gl.GL_DepthMask(0);
                for (int32_t i = c.faceCount - 1; i >= 0; i--) {
                    const int32_t* row = c.rows + static_cast<int64_t>(c.faceRows[i]) * GL_ROW_CELLS;
                    if ((((row[GL_ROW_COLOR] >> 8) & 0xF) % 15 != 0) != transparent) continue;
                    float x[20] = {}, y[20] = {}, z[20] = {};
                    Gl_PlaceRowSlots(row, false, 0, x, y, z);
                    if (!fill) Gl_IssueRowColor(&ds, row, &f, true);
                    Gl_DrawElementFace(&ds, c.faceRows[i], row[GL_ROW_CODE], c.faceNumbers[i], x, y, z);
                }
            }
            gl.GL_DepthMask(1);
        }
        gl.GL_Disable(GLC_LIGHTING);
        gl.GL_Flush();
        EXPECT_TRUE(SwapBuffers(dc));
        int w = 0, h = 0;
        const uint32_t* px = Dc_Pixels(dc, &w, &h);
        return std::vector<uint32_t>(px, px + static_cast<size_t>(w) * h);
    };
    for (const bool shaded : {false, true})
        for (const bool fill : {false, true}) {
            view.item_draw[28] = shaded ? 1 : 0;
            view.item_draw[25] = fill ? 1 : 0;
            const std::vector<uint32_t> lines = picture(shaded, false), mode = picture(shaded, true);
            size_t differ = 0, drawn = 0;
            for (size_t k = 0; k < lines.size(); k++) {
                differ += lines[k] != mode[k];
                drawn += (mode[k] & 0xFFFFFF) != 0;
            }
            EXPECT_GT(drawn, 200u) << shaded << fill;
            EXPECT_EQ(differ, 0u) << "shaded " << shaded << ", filled " << fill;
        }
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
