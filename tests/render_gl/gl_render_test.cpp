// Views drawn through the OpenGL render sequence: into a picture (the export path) beside the
// same view drawn by the GDI renderer, every model style over every topology against reference
// pictures, the replay of valid lists, an abort before the cache is built, and the view axes in
// the picture of a minimised window.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/records/element_record.h"
#include "core/records/property_record.h"
#include "entities/sections/sect_outline.h"
#include "core/records/view_record.h"
#include "platform/gdi/png_io.h"
#include "platform/win/win_paint.h"
#include "render_gdi/gdi_elements.h"
#include "render_gdi/gdi_post_hooks.h"
#include "render_gdi/gdi_wireframe.h"
#include "render_gl/gl_model_cache.h"
#include "render_gl/gl_render_state.h"
#include "render_gl/gl_render_view.h"
#include "render_gl/gl_slots.h"
#include "tests/render_gdi/picture_compare.h"
#include "tests/render_gl/gl_fixture.h"
#include "tests/support/fixture_model.h"
#include "views/view_caches.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_redraw.h"
#include "views/view_renderer.h"

namespace {

// Drives the renderer through a fixture that gives each test its own hidden-style popup window, a
// freshly built model file and slot 0 tied to view 1. A test opens a model first, then takes a
// view centred on it, and gets pixels back as a vector from one of two helpers: one marks view 1
// dirty before rendering into a raster, the other leaves the dirty flags to the test. Checks on
// the pixels are a tolerant comparison, a stored reference picture, or a count of non-black rows
// in one column. Slots, switches and the model cache live outside the fixture, so they are set up
// and cleared around each test.
constexpr int kGlRenderW = 160, kGlRenderH = 160;

// Share of pixels of a that have no pixel within one pixel in b of a colour within 10 % (either
// way round): line work may land a pixel aside between the two renderers, colours may not.
double Mismatch(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    // Compares the three low bytes one by one and ignores the top byte. A difference of 26 out of
    // 255 still passes, 27 does not.
    auto close = [](uint32_t p, uint32_t q) {
        for (int s = 0; s < 24; s += 8)
            if (std::abs(static_cast<int>((p >> s) & 0xFF) - static_cast<int>((q >> s) & 0xFF)) > 26) return false;
        return true;
    };
    // Counts the pixels of x without a partner in the 3 x 3 block around the same place in y. Both
    // vectors must hold kGlRenderW * kGlRenderH pixels, as the index is not checked against their
    // size.
    auto oneWay = [&](const std::vector<uint32_t>& x, const std::vector<uint32_t>& y) {
        int bad = 0;
        for (int r = 0; r < kGlRenderH; r++)
            for (int c = 0; c < kGlRenderW; c++) {
                bool found = false;
                for (int dr = -1; dr <= 1 && !found; dr++)
                    for (int dc = -1; dc <= 1 && !found; dc++) {
                        const int rr = r + dr, cc = c + dc;
                        // Neighbours beyond the border are skipped, so a corner pixel has only
                        // four candidates.
                        if (rr >= 0 && rr < kGlRenderH && cc >= 0 && cc < kGlRenderW)
                            found = close(x[r * kGlRenderW + c], y[rr * kGlRenderW + cc]);
                    }
                bad += !found;
            }
        return bad;
    };
    // One direction alone would miss things: if a is all black and b holds a thin line, each black
    // pixel of a finds black beside the line and counts as matched. Only the pass from b to a
    // reports the line's pixels, hence the larger of the two counts.
    return std::max(oneWay(a, b), oneWay(b, a)) / static_cast<double>(kGlRenderW * kGlRenderH);
}

// Googletest makes a new fixture object for each test, so the window and the reset steps below
// belong to one test only. What outlives the object has to be put back in TearDown.
class GlRenderTest : public GlTest {
protected:
    HWND window = 0;
    void SetUp() override
    {
        GlTest::SetUp();
        View_DrawReset();
        View_RedrawReset();
        Gdi_ElementsReset();
        Gdi_PostHooksReset();
        Gdi_InstallRenderer();
        ASSERT_TRUE(Color_CreatePalette("", ""));
        ASSERT_TRUE(Load());
        Gl_InstallViewRenderer();
        Gl_InitListNumbers();
        window = Win_CreateWindow(0, "TARKO_Graph", "v", WS_POPUP, 0, 0, kGlRenderW, kGlRenderH, 0, 0, nullptr);
        ASSERT_NE(window, 0);
        // Binds slot 0 to view 1. The helpers set up and mark view 1 and the tests look into slot
        // 0, so these two numbers have to change together.
        Gl_SetSlotView(0, 1);
    }
    void TearDown() override
    {
        // Contexts, cache and switches are dropped here so that a contour style or a cached model
        // from one test does not reach the next.
        Gl_ReleaseAllContexts();
        Gl_FreeModelCache();
        *Gl_Switches() = GlRenderSwitches{};
        View_DrawReset();
        GlTest::TearDown();
    }
    // Returns void because the ASSERT macros need it; a failed one leaves this helper, not the
    // calling test. It must run before MeshView, which centres the view on the model whose extents
    // are computed here.
    void Open(const std::string& fixture)
    {
        const std::string mod = dir + "/mesh.mod";
        ASSERT_EQ(BuildModelFromFixture(fixture, mod), "");
        ModelDirect_Reset();
        Db_RegisterAllRecordSizes();
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Open(mod.c_str(), &s));
        View_ComputeModelExtents();
    }
    // Hides everything but the elements and gives those one fixed colour, so that a picture
    // depends on few settings. The view is centred last, after the rotation is in place. Tests
    // switch single items back on in the copy they get.
    static ViewRecord MeshView(double ax, double ay, double az)
    {
        ViewRecord v;
        View_InitDefault(&v, 0);
        v.rotation[0] = ax, v.rotation[1] = ay, v.rotation[2] = az;
        for (int32_t item : {VIEW_ITEM_NODE, VIEW_ITEM_POINT, VIEW_ITEM_CURVE, VIEW_ITEM_CSYS, VIEW_ITEM_VIEW_AXES,
                             VIEW_ITEM_WORKPLANE})
            v.item_draw[item] = 0;
        v.item_draw[VIEW_ITEM_ELEMENT] = 1;
        v.item_color_mode[VIEW_ITEM_ELEMENT] = 1;
        v.item_color[VIEW_ITEM_ELEMENT] = 60;
        View_CenterOnModel(&v);
        return v;
    }
    // Through OpenGL into a picture (the export path: every call rebuilds), or through GDI.
    std::vector<uint32_t> Draw(ViewRecord* v, bool gl)
    {
        HDC dc = Dc_CreateRaster(kGlRenderW, kGlRenderH);
        // The black ground is what the row counts in the tests rely on: they take a pixel that is
        // not black as drawn.
        PatBlt(dc, 0, 0, kGlRenderW, kGlRenderH, BLACKNESS);
        ViewDrawState ds;
        v->render_mode = gl ? 1 : 0;
        View_SetupDrawState(window, dc, &ds, 1, v, gl ? 2 : 0, false, 0, -1);
        View_SetupWindowScale(&ds, 0, 0, kGlRenderW, kGlRenderH);
        if (gl) {
            // Without this mark a second call could replay the lists of the first and miss what
            // the test changed in the view between them.
            Gl_MarkDirty(1, false, true, GL_DIRTY_ALL);
            EXPECT_TRUE(Gl_RenderView(window, &ds));
        } else {
            EXPECT_TRUE(View_Renderer().wireframe(window, &ds));
        }
        View_EndDraw(window, &ds);
        int rw, rh;
        const uint32_t* p = Dc_Pixels(dc, &rw, &rh);
        // The pixels are copied out while the DC still exists; it is deleted on the next line.
        std::vector<uint32_t> out(p, p + rw * rh);
        DeleteDC(dc);
        return out;
    }
    // Through OpenGL onto the window itself (the screen path: valid lists are replayed).
    std::vector<uint32_t> Paint(ViewRecord* v, uint8_t abort = 0, bool* result = nullptr)
    {
        // Nothing is marked dirty here, so the slot's own flags decide between a rebuild and a
        // replay, which is what the list tests observe.
        HDC dc = Win_GetDC(window);
        ViewDrawState ds;
        v->render_mode = 1;
        View_SetupDrawState(window, dc, &ds, 1, v, 0, false, 0, -1);
        View_SetupWindowScale(&ds, 0, 0, kGlRenderW, kGlRenderH);
        ds.abortFlag = abort;
        const bool ok = Gl_RenderView(window, &ds);
        // A caller that passes result judges the return value itself; otherwise a false return
        // fails the test.
        if (result) *result = ok;
        else EXPECT_TRUE(ok);
        View_EndDraw(window, &ds);
        int rw, rh;
        const uint32_t* p = Dc_Pixels(dc, &rw, &rh);
        std::vector<uint32_t> out(p, p + rw * rh);
        return out;
    }
};

TEST_F(GlRenderTest, DrawModelAgreesWithTheGdiRenderer)
{
    Open("brick_2x2x2.txt");
    struct Case {
        const char* name;
        bool fill, shrink;
    };
    for (const Case& c : {Case{"lines", false, false}, Case{"filled", true, false}, Case{"shrunk", true, true}}) {
        ViewRecord v = MeshView(-60, 0, -135);
        v.item_draw[25] = c.fill;
        v.item_draw[23] = c.shrink;
        v.shrink_percent = 70;
        // C++ leaves the order of the two Draw calls open. Either order works because each call
        // sets render_mode on the shared view itself.
        const double m = Mismatch(Draw(&v, true), Draw(&v, false));
        // 2 % of 160 x 160 pixels is 512 pixels without a match.
        EXPECT_LE(m, 0.02) << c.name;
    }
}

TEST_F(GlRenderTest, EveryStyleOverEveryTopologyMatchesItsReference)
{
    Open("mixed.txt");
    ViewRecord v = MeshView(-50, 0, -20);
    struct Case {
        const char* name;
        int32_t style;
        bool fill;
    };
    const Case cases[] = {
        {"gl_mixed_draw_model.png", VIEW_STYLE_DRAW_MODEL, false},
        {"gl_mixed_draw_model_filled.png", VIEW_STYLE_DRAW_MODEL, true},
        {"gl_mixed_quick_hidden.png", VIEW_STYLE_QUICK_HIDDEN, false},
        {"gl_mixed_full_hidden_filled.png", VIEW_STYLE_FULL_HIDDEN, true},
        {"gl_mixed_free_face.png", VIEW_STYLE_FREE_FACE, false},
    };
    // The one view is reused for all cases, so each case sets the style and both fill items, and
    // nothing is left from the case before.
    for (const Case& c : cases) {
        v.display_style = c.style;
        v.item_draw[25] = c.fill;
        v.item_draw[26] = c.fill;
        ExpectPicture(Draw(&v, true), kGlRenderW, kGlRenderH, c.name);
    }
}

TEST_F(GlRenderTest, ValidListsReplayUntilTheWindowIsMarked)
{
    Open("brick_2x2x2.txt");
    ViewRecord v = MeshView(-60, 0, -135);
    v.display_style = VIEW_STYLE_QUICK_HIDDEN;
    const std::vector<uint32_t> first = Paint(&v);
    EXPECT_TRUE(Gl_Slot(0)->listsValid);
    // A new element colour and contour style: the replayed lists keep the old picture.
    v.item_color[VIEW_ITEM_ELEMENT] = 20;
    v.contour_style = CONTOUR_STYLE_CRITERIA;
    const std::vector<uint32_t> second = Paint(&v);
    // No mark was set since the first paint, so the changed view fields must not show, and the
    // switches must not have taken the new contour style either.
    EXPECT_EQ(second, first);
    EXPECT_EQ(Gl_Switches()->contourStyle, CONTOUR_STYLE_NONE);
    Gl_MarkDirty(1, false, true, GL_DIRTY_ALL);
    // The contour style goes back to its first value, which leaves the element colour as the one
    // change that can make the rebuilt picture differ.
    v.contour_style = CONTOUR_STYLE_NONE;
    EXPECT_NE(Paint(&v), first);
}

TEST_F(GlRenderTest, AbortBeforeTheCacheLeavesTheFlagsForTheNextPaint)
{
    Open("brick_2x2x2.txt");
    ViewRecord v = MeshView(-60, 0, -135);
    v.display_style = VIEW_STYLE_QUICK_HIDDEN;
    Gl_MarkDirty(1, false, true, GL_DIRTY_ALL);
    bool ok = false;
    Paint(&v, 1, &ok);
    EXPECT_TRUE(ok);  // abandoned at the user's request is no failure
    EXPECT_FALSE(Gl_Slot(0)->listsValid);
    // The rebuild request has to survive the abort. Were it cleared, the next paint would not know
    // that the lists are still to be built.
    EXPECT_TRUE(Gl_Slot(0)->rebuild.nodeElem);
    EXPECT_EQ(Gl_Cache()->rows, nullptr);
    // Painted again without a new mark: the flags left by the aborted paint alone must bring about
    // the cache and the lists.
    Paint(&v);
    EXPECT_TRUE(Gl_Slot(0)->listsValid);
    EXPECT_FALSE(Gl_Slot(0)->rebuild.nodeElem);
    EXPECT_GT(Gl_Cache()->faceCount, 0);
}

TEST_F(GlRenderTest, PlatesShowTheirThicknessWhenTheShapeOptionAsks)
{
    Open("plate_4x4.txt");
    PropertyRecord p{};
    int32_t key = 1;
    // The record is read, changed and written back, so the property keeps its other values.
    ASSERT_TRUE(Db_Read(key, &p));
    p.value[0] = 20;  // 20 % of the plate's width
    ASSERT_TRUE(Db_Write(key, &p));
    ViewRecord v = MeshView(-90, 0, 0);  // edge on
    v.display_style = VIEW_STYLE_FULL_HIDDEN;
    v.item_draw[25] = 1;
    // Draws with the given shape option and counts the lit rows in column 80, the middle of the
    // picture. Seen edge on, that count is the plate's drawn thickness in pixels.
    auto height = [&](uint8_t shape) {
        v.item_label_mode[12] = shape;
        const std::vector<uint32_t> px = Draw(&v, true);
        int rows = 0;
        for (int r = 0; r < kGlRenderH; r++) rows += (px[r * kGlRenderW + kGlRenderW / 2] & 0xFFFFFF) != 0;
        return rows;
    };
    const int flat = height(0), thick = height(1);
    // Without thickness an edge-on plate is no more than a line, for which three rows are allowed.
    EXPECT_LE(flat, 3);
    // The plate spans about three quarters of the picture: 20 % of that is some 24 rows.
    EXPECT_GT(thick, 15);
    EXPECT_LT(thick, 40);
}

TEST_F(GlRenderTest, FreeEdgeStyleDrawsTheFreeEdgesAndTheirNodes)
{
    Open("plate_4x4.txt");
    ViewRecord v = MeshView(-20, 0, 0);
    v.display_style = VIEW_STYLE_FREE_EDGE;
    // MeshView hides the nodes, so they are switched on again for this picture.
    v.item_draw[VIEW_ITEM_NODE] = 1;
    v.item_color_mode[VIEW_ITEM_FREE_EDGE] = 1;
    // Free edges stored earlier in set 1 are removed first, so the picture does not rest on them.
    Db_DeleteSet(DBT_FREE_EDGE, 1);
    ExpectPicture(Draw(&v, true), kGlRenderW, kGlRenderH, "gl_plate_free_edges.png");
}

// One beam along x seen from above, drawn with its section: the band it covers in the picture's
// middle column, for the standard shapes and the inputs that must draw nothing or fall back.
TEST_F(GlRenderTest, BeamSectionsSweepTheirOutlines)
{
    std::ofstream(dir + "/beam.txt") << "material 1 E=1\nproperty 1 BEAM 1 1 1 1\nnode 1 0 0 0\nnode 2 100 0 0\n"
                                        "node 3 0 0 40\nnode 4 100 0 40\n"
                                        "element 1 BEAM Line2 1 1 2 orient=0,1,0\n";
    ASSERT_EQ(BuildModelFromFixtureFile(dir + "/beam.txt", dir + "/beam.mod"), "");
    ModelDirect_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    ASSERT_TRUE(ModelDirect_Open((dir + "/beam.mod").c_str(), &settings));
    View_ComputeModelExtents();
    ViewRecord v = MeshView(0, 0, 0);
    v.display_style = VIEW_STYLE_FULL_HIDDEN;
    v.item_draw[25] = 1;
    v.item_label_mode[12] = 3;  // Show Cross Section
    struct Case {
        const char* name;
        int8_t code;
        double h, w, t;
        int32_t orientNode;
        bool drawn;
    };
    // The rows marked false have no size or a height that is no number and must leave the column
    // black. Node 999 is not in this model, whose nodes run from 1 to 4, yet the bar must still
    // appear. The last row takes its shape from an outline stored in the loop.
    const Case cases[] = {
        {"bar", 1, 20, 10, 2, 0, true},
        {"tube", 2, 20, 10, 2, 0, true},
        {"circle", 5, 10, 0, 2, 0, true},
        {"hexagon tube", 8, 10, 0, 2, 0, true},
        {"I beam", 9, 20, 10, 2, 0, true},
        {"angle", 11, 20, 10, 2, 0, true},
        {"hat", 14, 10, 10, 2, 0, true},
        {"I beam of no area", 9, 0, 0, 0, 0, false},
        {"not a number", 1, NAN, 10, 2, 0, false},
        {"missing orientation node", 1, 20, 10, 2, 999, true},
        {"general without loop end", 15, 0, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        PropertyRecord p{};
        int32_t key = 1;
        ASSERT_TRUE(Db_Read(key, &p));
        p.optionB = static_cast<uint8_t>(c.code);
        // One width fills two values and one thickness fills three: for the bar, value 40 is 20,
        // values 41 and 42 are 10, and values 43 to 45 are 2.
        p.value[40] = c.h, p.value[41] = p.value[42] = c.w, p.value[43] = p.value[44] = p.value[45] = c.t;
        if (c.code == 15) {
            // A 10 x 10 square of four plain vertices, with no point marking the end of the loop.
            // The property refers to it by the number the store returns, which must be above zero.
            const SectionPoint square[4] = {
                {-5, -5, SPT_VERTEX, {}}, {5, -5, SPT_VERTEX, {}}, {5, 5, SPT_VERTEX, {}}, {-5, 5, SPT_VERTEX, {}}};
            p.value[54] = Sect_StoreOutline(0, 4, square);
            ASSERT_GT(p.value[54], 0);
        }
        ASSERT_TRUE(Db_Write(key, &p));
        ElementRecord e{};
        key = 1;
        ASSERT_TRUE(Db_Read(key, &e));
        // Written in every case, so the 999 of one case is back to 0 for the next.
        e.orientNode = c.orientNode;
        ASSERT_TRUE(Db_Write(key, &e));
        const std::vector<uint32_t> px = Draw(&v, true);
        int rows = 0;
        for (int r = 0; r < kGlRenderH; r++) rows += (px[r * kGlRenderW + kGlRenderW / 2] & 0xFFFFFF) != 0;
        // A refused section must leave no pixel at all, not even a line for the beam's axis, while
        // a drawn one must cover more rows than a line would.
        if (c.drawn) EXPECT_GT(rows, 4) << c.name;
        else EXPECT_EQ(rows, 0) << c.name;
    }
}

TEST_F(GlRenderTest, AMinimisedWindowStillDrawsTheViewAxes)
{
    Open("brick_2x2x2.txt");
    ViewRecord v = MeshView(-60, 0, -135);
    v.item_draw[VIEW_ITEM_ELEMENT] = 0;
    // Taken before the window is minimised, with elements and view axes both off. Whatever the
    // second picture adds therefore comes from the minimised state.
    const std::vector<uint32_t> none = Draw(&v, true);
    Win_ShowWindow(window, SW_MINIMIZE);
    ASSERT_TRUE(Win_IsIconic(window));
    EXPECT_NE(Draw(&v, true), none);
}

}  // namespace

namespace {

// A 2 x 2 x 2 block of unit bricks with the nodal field f = x + 2y + 3z in output set 1, and a
// row of four rods along X carrying the nodal value x - 2 (from -2 to 2).
std::string ResultsBlock()
{
    std::string t = "material 1 E=1 nu=0.3\nproperty 1 SOLID 1\n";
    char line[160];
    // Numbers the 3 x 3 x 3 grid with i running fastest: (0,0,0) is 1, (1,1,0) is 5 and (2,2,2) is
    // 27.
    auto id = [](int i, int j, int k) { return 1 + i + 3 * (j + 3 * k); };
    for (int k = 0; k <= 2; k++)
        for (int j = 0; j <= 2; j++)
            for (int i = 0; i <= 2; i++) {
                std::snprintf(line, sizeof line, "node %d %d %d %d\n", id(i, j, k), i, j, k);
                t += line;
            }
    int e = 0;
    for (int k = 0; k < 2; k++)
        for (int j = 0; j < 2; j++)
            for (int i = 0; i < 2; i++) {
                // Corners go round the lower face and then round the upper one in the same order.
                // The first brick gets 1 2 5 4 10 11 14 13.
                std::snprintf(line, sizeof line, "element %d SOLID Brick8 1 %d %d %d %d %d %d %d %d\n", ++e,
                              id(i, j, k), id(i + 1, j, k), id(i + 1, j + 1, k), id(i, j + 1, k), id(i, j, k + 1),
                              id(i + 1, j, k + 1), id(i + 1, j + 1, k + 1), id(i, j + 1, k + 1));
                t += line;
            }
    t += "outputset 1 title=\"Field\"\noutputvector 1 1000 1 nodal title=\"f\"\n";
    for (int n = 1; n <= 27; n++) {
        // Undoes the numbering of id: node 14 gives i, j, k = 1, 1, 1 and the value 6; node 27
        // gives 2, 2, 2 and the largest value, 12.
        const int i = (n - 1) % 3, j = (n - 1) / 3 % 3, k = (n - 1) / 9;
        std::snprintf(line, sizeof line, "outputvalue 1 1000 %d %d\n", n, i + 2 * j + 3 * k);
        t += line;
    }
    return t;
}

// Node n stands at x = n - 1 and carries n - 3, so the values change sign at node 3, the middle of
// the row.
std::string ResultsFrame()
{
    std::string t = "material 1 E=1 nu=0.3\nproperty 1 ROD 1 0.1\n";
    char line[160];
    for (int n = 1; n <= 5; n++) {
        std::snprintf(line, sizeof line, "node %d %d 0 0\n", n, n - 1);
        t += line;
    }
    for (int e = 1; e <= 4; e++) {
        std::snprintf(line, sizeof line, "element %d ROD Line2 1 %d %d\n", e, e, e + 1);
        t += line;
    }
    t += "outputset 1 title=\"Field\"\noutputvector 1 1000 1 nodal title=\"v\"\n";
    for (int n = 1; n <= 5; n++) {
        std::snprintf(line, sizeof line, "outputvalue 1 1000 %d %d\n", n, n - 3);
        t += line;
    }
    return t;
}

}  // namespace

// A section cut, three isosurfaces (the third at the block's highest corner) and a beam diagram
// drawn through OpenGL, each against its reference picture; the bands stand off the rods.
TEST_F(GlRenderTest, ResultsStylesMatchTheirReferences)
{
    const std::string mod = dir + "/results.mod";
    auto open = [&](const std::string& text) {
        // The reset comes before the build because the second call writes the same file that the
        // first call opened.
        ModelDirect_Reset();
        ASSERT_EQ(BuildModelFromText(text, mod), "");
        Db_RegisterAllRecordSizes();
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Open(mod.c_str(), &s));
        View_ComputeModelExtents();
        // The cache still holds the block when the rods are opened, so it is dropped with the
        // model it was built from.
        Gl_FreeModelCache();
    };
    open(ResultsBlock());
    ViewRecord v = MeshView(-60, 0, -135);
    v.display_style = VIEW_STYLE_FULL_HIDDEN;
    v.item_draw[25] = 1;
    v.output_set = 1;
    v.contour_vector = 1000;
    v.contour_style = CONTOUR_STYLE_SECTION_CUT;
    // Normal and origin give the plane x = 1, where the two layers of bricks meet. The field on it
    // is 1 + 2y + 3z and runs from 1 to 11.
    v.section_normal[0] = 1, v.section_normal[1] = 0, v.section_normal[2] = 0;
    v.section_origin[0] = 1, v.section_origin[1] = 1, v.section_origin[2] = 1;
    ExpectPicture(Draw(&v, true), kGlRenderW, kGlRenderH, "gl_block_section_cut.png");
    v.contour_style = CONTOUR_STYLE_ISOSURFACE;
    v.item_color[47] = 3;  // three isosurfaces
    ExpectPicture(Draw(&v, true), kGlRenderW, kGlRenderH, "gl_block_isosurfaces.png");

    open(ResultsFrame());
    ViewRecord f = MeshView(0, 0, 0);
    f.output_set = 1;
    f.contour_vector = 1000;
    f.contour_style = CONTOUR_STYLE_BEAM_DIAGRAM;
    f.display_style = VIEW_STYLE_FULL_HIDDEN;
    f.item_color_mode[49] = 3;  // bands along global Y
    const std::vector<uint32_t> bands = Draw(&f, true);
    ExpectPicture(bands, kGlRenderW, kGlRenderH, "gl_frame_beam_diagram.png");
    // The band reaches well off the rod axis a quarter of the way along.
    int rows = 0;
    // Column 40 is sampled and not the middle one, since the nodal value is zero halfway along the
    // rods and the band has no height there.
    for (int r = 0; r < kGlRenderH; r++) rows += (bands[r * kGlRenderW + kGlRenderW / 4] & 0xFFFFFF) != 0;
    EXPECT_GT(rows, 5);
}
