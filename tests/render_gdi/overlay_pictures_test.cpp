// Reference pictures of what the wireframe renderer draws over a small plate: its loads
// (forces, a moment, pressures, a distributed load on edge beams and temperatures), deformation
// arrows as one total vector and as components, and the banded diagram of two beams.
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/load_record.h"
#include "core/records/view_record.h"
#include "platform/gdi/gdi.h"
#include "render_gdi/gdi_elem_items.h"
#include "render_gdi/gdi_elements.h"
#include "render_gdi/gdi_post_hooks.h"
#include "render_gdi/gdi_wireframe.h"
#include "render_gdi/sym_load_figures.h"
#include "render_gdi/post_levels.h"
#include "results/post_tables.h"
#include "render_gdi/post_view_data.h"
#include "tests/render_gdi/picture_compare.h"
#include "tests/support/fixture_model.h"
#include "tests/views/views_fixture.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_record_ops.h"
#include "views/view_redraw.h"

namespace {

// A 2 by 2 plate of 20 by 20 with bars along its lower edge, loads in set 1.
const char* kPlate = R"(title "Loaded plate"
material 1 E=210000 nu=0.3
property 1 PLATE 1 2.0
property 2 BAR 1 1.0
node 1 0 0 0
node 2 10 0 0
node 3 20 0 0
node 4 0 10 0
node 5 10 10 0
node 6 20 10 0
node 7 0 20 0
node 8 10 20 0
node 9 20 20 0
element 1 PLATE Quad4 1 1 2 5 4
element 2 PLATE Quad4 1 2 3 6 5
element 3 PLATE Quad4 1 4 5 8 7
element 4 PLATE Quad4 1 5 6 9 8
element 5 BAR Line2 2 1 2 orient=0,0,1
element 6 BAR Line2 2 2 3 orient=0,0,1
loadset 1 title="Mixed"
load 1 force 9 3 4 -
load 1 force 7 - -5 -
load 1 moment 3 4 - -
load 1 temperature 4 80
load 1 temperature 6 120
view 1 title="Plate"
)";

// Each test stores its extra records in the freshly opened plate model, adjusts its own copy of
// view 1 and hands it to Draw, whose pixels go to ExpectPicture. The draw state and the post data
// are shared beyond one test, so SetUp puts them back to a known start.
class OverlayPictureTest : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        View_DrawReset();
        View_RedrawReset();
        Gdi_ElementsReset();
        Gdi_PostHooksReset();
        Gdi_InstallRenderer();
        const std::string mod = dir + "/plate.mod";
        // BuildModelFromText returns its error text, so comparing with an empty string prints the
        // reason when the model cannot be built.
        ASSERT_EQ(BuildModelFromText(kPlate, mod), "");
        ModelDirect_Reset();
        Db_RegisterAllRecordSizes();
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Open(mod.c_str(), &s));
        ASSERT_TRUE(Color_CreatePalette("", ""));
        View_ComputeModelExtents();
        *Post_DrawData() = PostDrawData{};
    }
    void TearDown() override
    {
        View_DrawReset();
        ViewsTest::TearDown();
    }
    // Returns a changed copy; the stored view record stays as it was. The read is checked with
    // EXPECT_TRUE because ASSERT_TRUE needs a void function, so after a failed read the test goes
    // on with a default record.
    static ViewRecord PlateView(double ax, double ay, double az)
    {
        ViewRecord v;
        EXPECT_TRUE(Get(DBT_VIEW, SET_MAIN, 1, &v));
        v.rotation[0] = ax, v.rotation[1] = ay, v.rotation[2] = az;
        v.item_draw[VIEW_ITEM_NODE] = 0;
        v.item_draw[VIEW_ITEM_ELEMENT] = 1;
        v.item_color_mode[VIEW_ITEM_ELEMENT] = 1;
        v.item_color[VIEW_ITEM_ELEMENT] = 124;
        View_CenterOnModel(&v);
        // Follows the centring so that the factor applies to the scale which that call leaves in
        // the record.
        v.scale *= 0.6;
        return v;
    }
    // Draws the view through the wireframe renderer; prepare fills the draw state's post fields.
    template <typename Prepare> static std::vector<uint32_t> Draw(ViewRecord* v, int w, int h, Prepare prepare)
    {
        HDC dc = Dc_CreateRaster(w, h);
        // Gives every pixel a known value first, since the comparison also covers those the
        // renderer never touches.
        PatBlt(dc, 0, 0, w, h, BLACKNESS);
        ViewDrawState ds;
        View_SetupDrawState(0, dc, &ds, 1, v, 0, false, 0, -1);
        View_SetupWindowScale(&ds, 0, 0, w, h);
        // Runs between setup and drawing: the state must already be set up when the post fields
        // are filled, and the renderer reads them in the next call.
        prepare(&ds);
        // A failure here does not return, so the drawing is still ended and the device context
        // deleted.
        EXPECT_TRUE(Gdi_DrawWireframe(0, &ds));
        View_EndDraw(0, &ds);
        int rw, rh;
        const uint32_t* p = Dc_Pixels(dc, &rw, &rh);
        // The pixels belong to the device context, so they are copied before DeleteDC.
        std::vector<uint32_t> out(p, p + rw * rh);
        DeleteDC(dc);
        return out;
    }
    static void Deformations()
    {
        // A bending plate: the free edge (x = 20) lifts along Z and slides along Y.
        for (int32_t n = 1; n <= 9; n++) {
            // Maps the node's column to 0, 0.5 or 1. Node 5 has (5 - 1) % 3 = 1, so x = 0.5, which
            // gives 0.15 along Y and 0.25 along Z.
            const float x = static_cast<float>(((n - 1) % 3) * 10) / 20.0f;
            const DeformValueRecord d{0, 0, 0.3f * x, x * x};
            ASSERT_TRUE(Put(DBT_POST_DEFORM, 1, n, &d));
        }
    }
    static void DeformPrepare(ViewDrawState* ds)
    {
        // Just above the longest arrow, found at x = 1: the root of 0.3 * 0.3 + 1 * 1 is about
        // 1.044.
        ds->deformVector.absMax = 1.05f;
        ds->deformVector.component[0] = 2, ds->deformVector.component[1] = 3, ds->deformVector.component[2] = 4;
    }
};

TEST_F(OverlayPictureTest, PlateWithForcesMomentPressureDistributedLoadAndTemperatures)
{
    // Pressures on two plates (the second one negative) and a distributed load on the bars.
    LoadRecord p{};
    p.entity = 2, p.kind = 42, p.value[0] = 5, p.dir[0] = 1, p.color = 4;
    ASSERT_TRUE(Put(DBT_LOAD, 1, 10, &p));
    // Only the element and the sign change; kind, direction and color carry over from the first
    // pressure.
    p.entity = 3, p.value[0] = -5;
    ASSERT_TRUE(Put(DBT_LOAD, 1, 11, &p));
    LoadRecord q{};
    q.kind = 41, q.dir[0] = 5, q.value[0] = 2, q.value[1] = 1;
    for (int32_t e : {5, 6}) {
        q.entity = e;
        // The bars are elements 5 and 6, so their loads get numbers 15 and 16, clear of the
        // pressures at 10 and 11.
        ASSERT_TRUE(Put(DBT_LOAD, 1, 10 + e, &q));
    }
    ViewRecord v = PlateView(-50, 0, -30);
    v.load_set = 1;
    const int32_t items[] = {SYM_ITEM_FORCE, SYM_ITEM_MOMENT, SYM_ITEM_PRESSURE, SYM_ITEM_THERMAL,
                             SYM_ITEM_DISTRIBUTED};
    // Runs parallel to items: force takes 10 and distributed takes 90. A new item needs an entry
    // in both arrays and a higher loop bound.
    const uint16_t colors[] = {10, 52, 30, 4, 90};
    for (int32_t k = 0; k < 5; k++) {
        v.item_draw[items[k]] = 1;
        v.item_color_mode[items[k]] = 1;
        v.item_color[items[k]] = colors[k];
        v.item_label_mode[items[k]] = 0;
    }
    const std::vector<uint32_t> px = Draw(&v, 240, 240, [](ViewDrawState*) {});
    ExpectPicture(px, 240, 240, "overlay_plate_loads.png");
}

TEST_F(OverlayPictureTest, DeformationArrowsAsTotalAndComponentVectors)
{
    Deformations();
    ViewRecord v = PlateView(-60, 0, -30);
    v.deform_style = DEFORM_STYLE_VECTOR;
    v.item_draw[POST_ITEM_VECTOR_STYLE] = 1;  // heads
    v.item_color[POST_ITEM_VECTOR_STYLE] = 12;
    v.item_label_mode[POST_ITEM_VECTOR_STYLE] = 0;
    // Both passes draw the same view and differ only in this mode, 0 for the total vector and 1
    // for the components.
    for (int32_t mode : {0, 1}) {
        v.item_color_mode[POST_ITEM_VECTOR_STYLE] = static_cast<uint8_t>(mode);
        const std::vector<uint32_t> px = Draw(&v, 240, 240, DeformPrepare);
        ExpectPicture(px, 240, 240, mode == 0 ? "overlay_deform_total.png" : "overlay_deform_components.png");
    }
}

TEST_F(OverlayPictureTest, BeamDiagramOfTwoBars)
{
    // End values 3 and -1 cross the bar a quarter from its end; 0 and 5 stand on one side.
    const BeamEndRecord a{3, -1}, b{0, 5};
    // Stored under the element numbers of the two bars. They meet at node 2, where the first ends
    // at -1 and the second starts at 0, so the diagram steps there.
    ASSERT_TRUE(Put(DBT_POST_BEAM, 1, 5, &a));
    ASSERT_TRUE(Put(DBT_POST_BEAM, 1, 6, &b));
    ViewRecord v = PlateView(0, 0, 0);
    v.contour_style = CONTOUR_STYLE_BEAM_DIAGRAM;
    v.item_color_mode[POST_ITEM_BEAM_DIAGRAMS] = 3;  // "Global Y"
    v.item_color[POST_ITEM_BEAM_DIAGRAMS] = 124;
    v.item_draw[POST_ITEM_CONTOUR_STYLE] = 1;  // filled bands
    v.item_draw[GDI_ITEM_FILLED_EDGES] = 1;
    OutputVectorRecord& contour = Post_DrawData()->contour;
    // The range covers both bars together: -1 comes from the first, 5 from the second, and 5 is
    // also the largest magnitude. It must be set before Draw, which computes the levels from it.
    contour.absMax = 5, contour.maxValue = 5, contour.minValue = -1, contour.entityKind = OUT_KIND_ELEMENTAL;
    const std::vector<uint32_t> px =
        Draw(&v, 240, 240, [&](ViewDrawState* ds) { Post_ComputeContourLevels(ds, &v, &contour); });
    ExpectPicture(px, 240, 240, "overlay_beam_diagram.png");
}

}  // namespace
