// Deformation arrows drawn into a raster: a node moved along Y gets an arrow up the screen, the
// component arrows are 1.5 times the total one, and a deformation vector whose largest magnitude
// is 0 draws nothing. A beam diagram without a contour range is left out.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/view_record.h"
#include "platform/gdi/gdi.h"
#include "render_gdi/gdi_elements.h"
#include "render_gdi/gdi_post_overlays.h"
#include "results/post_tables.h"
#include "render_gdi/post_view_data.h"
#include "tests/views/views_fixture.h"
#include "views/color_palette.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_projection.h"

namespace {

// The palette word set as the arrows' colour; ArrowRows turns the same word into the RGB value it
// searches for.
constexpr uint16_t kWord = 10;
// Index of the deformation vector's slot in the view's item arrays, used for its colour, label
// mode, draw flag and colour mode.
constexpr int32_t kVectorStyle = 42;

// Two nodes 10 apart on X, seen without rotation, so global Y runs straight up the screen and an
// arrow from node 1 stays in that node's pixel column.
class PostOverlaysTest : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        View_DrawReset();
        ASSERT_TRUE(Color_CreatePalette("", ""));
        View_InitDefault(&view, 0);
        view.rotation[0] = view.rotation[1] = view.rotation[2] = 0;
        view.deform_style = DEFORM_STYLE_VECTOR;
        view.item_color[kVectorStyle] = kWord;
        view.item_label_mode[kVectorStyle] = 0;
        view.item_draw[kVectorStyle] = 0;  // no heads: plain lines are easy to measure
        const double corners[2][3] = {{0, 0, 0}, {10, 0, 0}};
        for (int32_t k = 0; k < 2; k++) {
            NodeRecord n{};
            n.x = corners[k][0], n.y = corners[k][1], n.z = corners[k][2];
            ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, k + 1, &n));
        }
        // The nodes must be stored before this, since the extents are computed from them and the
        // view is then centred on the model. Halving the scale afterwards leaves more room above
        // the node for the longer component arrow.
        View_ComputeModelExtents();
        View_CenterOnModel(&view);
        view.scale *= 0.5;
        // Total first, then X, Y and Z: the Y part of 1 alone gives the total of 1. Node 2 gets no
        // record.
        const DeformValueRecord moved{1, 0, 1, 0};  // node 1 moves along global Y only
        ASSERT_TRUE(Put(DBT_POST_DEFORM, 1, 1, &moved));
    }
    void TearDown() override
    {
        View_DrawReset();
        ViewsTest::TearDown();
    }
    // Rows (window y) holding the arrow colour in the node's column, after drawing the arrows.
    std::vector<int32_t> ArrowRows(float largest)
    {
        HDC dc = Dc_CreateRaster(200, 200);
        PatBlt(dc, 0, 0, 200, 200, BLACKNESS);
        ViewDrawState ds;
        View_SetupDrawState(0, dc, &ds, 1, &view, 0, false, 0, -1);
        View_SetupWindowScale(&ds, 0, 0, 200, 200);
        // The range is set by hand after the draw state is built, so each test chooses whether
        // there is a deformation to scale the arrows by.
        ds.deformVector.absMax = largest;
        ds.deformVector.component[0] = 11, ds.deformVector.component[1] = 12, ds.deformVector.component[2] = 13;
        int32_t nodes[ELEM_NODE_SLOTS] = {1, 2};
        Gdi_DrawDeformationArrows(&ds, nodes, nullptr, 0);
        double u[3];
        int32_t x = 0, y = 0;
        // Finds the node's own pixel while the draw state is still set up; the rows below are
        // measured from it.
        View_ProjectEntity(&ds, DBT_NODE, 1, u, nullptr, nullptr, nullptr);
        View_ModelToScreen(&ds, u[0], u[1], &x, &y);
        View_EndDraw(0, &ds);
        const HGDIOBJ palette = Color_Palette();
        const uint32_t rgb = Color_ToRgb(palette, Color_ToDevice(0, palette, kWord)) & 0xFFFFFF;
        int w = 0, h = 0;
        const uint32_t* p = Dc_Pixels(dc, &w, &h);
        std::vector<int32_t> rows;
        // Looks one column to each side of the node, held within the raster. The break lets a row
        // count once however many of its pixels match. With the node on row 100, a hit on row 80
        // is stored as -20, so negative means above.
        for (int32_t r = 0; r < h; r++)
            for (int32_t c = std::max(0, x - 1); c <= std::min(w - 1, x + 1); c++)
                if ((p[r * w + c] & 0xFFFFFF) == rgb) {
                    rows.push_back(r - y);
                    break;
                }
        // Counted over the whole raster, so an arrow drawn away from the node's column still shows
        // up in the test that expects none.
        total = 0;
        for (int i = 0; i < w * h; i++) total += (p[i] & 0xFFFFFF) == rgb;
        DeleteDC(dc);
        return rows;
    }
    ViewRecord view{};
    int32_t total = 0;
};

TEST_F(PostOverlaysTest, ComponentArrowsAreOneAndAHalfTimesTheTotalArrow)
{
    view.item_color_mode[kVectorStyle] = 0;  // "Total Vector"
    const std::vector<int32_t> whole = ArrowRows(1);
    ASSERT_FALSE(whole.empty());
    EXPECT_EQ(view.deform_style, DEFORM_STYLE_VECTOR);  // restored after the deformed projection
    view.item_color_mode[kVectorStyle] = 1;             // "Component Vectors"
    const std::vector<int32_t> parts = ArrowRows(1);
    ASSERT_FALSE(parts.empty());
    // Both run from the node up the screen (window y falls); only node 1 moves.
    const int32_t wholeLen = -*std::min_element(whole.begin(), whole.end());
    // The smallest row is the arrow's highest pixel, and negating it gives the length: rows -20 to
    // 0 make 20, for which the component arrow has to reach 30, give or take 2.
    const int32_t partLen = -*std::min_element(parts.begin(), parts.end());
    EXPECT_GT(wholeLen, 10);
    // One row below the node is allowed for rounding; anything lower would mean the arrow also
    // runs downwards.
    EXPECT_LE(*std::max_element(whole.begin(), whole.end()), 1);
    EXPECT_NEAR(partLen, 1.5 * wholeLen, 2.0);
}

TEST_F(PostOverlaysTest, NoDeformationDrawsNoArrows)
{
    // Node 1's record still holds a displacement of 1 here, so the zero range alone has to stop
    // the drawing in both modes.
    for (int32_t mode : {0, 1}) {
        view.item_color_mode[kVectorStyle] = static_cast<uint8_t>(mode);
        EXPECT_TRUE(ArrowRows(0).empty()) << mode;
        EXPECT_EQ(total, 0) << mode;
    }
}

TEST_F(PostOverlaysTest, BeamDiagramWithoutAContourRangeIsLeftOut)
{
    HDC dc = Dc_CreateRaster(100, 100);
    PatBlt(dc, 0, 0, 100, 100, BLACKNESS);
    ViewDrawState ds;
    View_SetupDrawState(0, dc, &ds, 1, &view, 0, false, 0, -1);
    View_SetupWindowScale(&ds, 0, 0, 100, 100);
    // The contour range lives in shared post data, not in the draw state, so it is set here
    // explicitly.
    Post_DrawData()->contour.absMax = 0;
    // Both end values differ from 0, so there is something to plot and an empty raster can only
    // come from the missing range.
    const BeamEndRecord ends{3, -1};
    ASSERT_TRUE(Put(DBT_POST_BEAM, 1, 1, &ends));
    ElementRecord e{};
    e.topology = TOPO_LINE2, e.node[0] = 1, e.node[1] = 2;
    double pts[2][3];
    View_ProjectEntity(&ds, DBT_NODE, 1, pts[0], nullptr, nullptr, nullptr);
    View_ProjectEntity(&ds, DBT_NODE, 2, pts[1], nullptr, nullptr, nullptr);
    Gdi_DrawBeamDiagram(&ds, 1, &e, pts, 0xFFFFFF, 0);
    View_EndDraw(0, &ds);
    int w = 0, h = 0;
    const uint32_t* p = Dc_Pixels(dc, &w, &h);
    // The raster began black, so a single pixel of another colour fails the test.
    EXPECT_EQ(std::count_if(p, p + w * h, [](uint32_t c) { return (c & 0xFFFFFF) != 0; }), 0);
    DeleteDC(dc);
}

}  // namespace
