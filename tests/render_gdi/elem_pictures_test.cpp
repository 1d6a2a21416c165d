// Pictures of meshes drawn by the element callback through the wireframe renderer, compared with
// the references in tests/fixtures/render/: a labelled quad plate, a shaded brick block, every
// topology shrunk (with a bar, a rigid element's spokes and a mass), plates shown as slabs, and a
// gmsh mesh of a plate with a hole.
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/id_list_records.h"
#include "core/records/element_record.h"
#include "core/records/property_record.h"
#include "core/records/view_record.h"
#include "platform/gdi/gdi.h"
#include "render_gdi/gdi_elem_items.h"
#include "render_gdi/gdi_elements.h"
#include "render_gdi/gdi_post_hooks.h"
#include "render_gdi/gdi_wireframe.h"
#include "tests/render_gdi/picture_compare.h"
#include "tests/support/fixture_model.h"
#include "tests/views/views_fixture.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_redraw.h"

namespace {

// Turns small fixture meshes into pixels and compares them with stored reference pictures. Open
// builds a model file from a fixture, opens it and computes its extents; MeshView then centres a
// view on that model, so it has to come after Open. A test adjusts the view, or rewrites records
// through Get and Put, before Draw renders everything into an off-screen raster and hands back its
// pixels. The last test keeps its own raster instead, because it needs two drawings on top of each
// other.
class ElementPictureTest : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        View_DrawReset();
        View_RedrawReset();
        Gdi_ElementsReset();
        Gdi_PostHooksReset();
        Gdi_InstallRenderer();
        // A fatal failure here makes GoogleTest skip the test body, while TearDown still runs.
        ASSERT_TRUE(Color_CreatePalette("", ""));
    }
    void TearDown() override
    {
        View_DrawReset();
        ViewsTest::TearDown();
    }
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
    // Elements in view colour 124 (the fixtures' records carry colour 0, black); nodes hidden.
    static ViewRecord MeshView(double ax, double ay, double az)
    {
        ViewRecord v;
        View_InitDefault(&v, 0);
        v.rotation[0] = ax, v.rotation[1] = ay, v.rotation[2] = az;
        v.item_draw[VIEW_ITEM_NODE] = 0;
        v.item_draw[VIEW_ITEM_POINT] = 0;
        v.item_draw[VIEW_ITEM_CURVE] = 0;
        v.item_draw[VIEW_ITEM_CSYS] = 0;
        v.item_draw[VIEW_ITEM_ELEMENT] = 1;
        // Mode 1 takes the colour from the view. With the records' own colour 0 the elements would
        // be black on the black raster that Draw prepares.
        v.item_color_mode[VIEW_ITEM_ELEMENT] = 1;
        v.item_color[VIEW_ITEM_ELEMENT] = 124;
        View_CenterOnModel(&v);
        return v;
    }
    static std::vector<uint32_t> Draw(ViewRecord* v, int w, int h)
    {
        HDC dc = Dc_CreateRaster(w, h);
        PatBlt(dc, 0, 0, w, h, BLACKNESS);
        ViewDrawState ds;
        View_SetupDrawState(0, dc, &ds, 1, v, 0, false, 0, -1);
        View_SetupWindowScale(&ds, 0, 0, w, h);
        // EXPECT rather than ASSERT, because GoogleTest's fatal assertions need a function
        // returning void; the same holds in Get.
        EXPECT_TRUE(Gdi_DrawWireframe(0, &ds));
        View_EndDraw(0, &ds);
        int rw, rh;
        const uint32_t* p = Dc_Pixels(dc, &rw, &rh);
        // The pixels are copied out while the raster still exists, since p points at memory that
        // goes with the device context.
        std::vector<uint32_t> out(p, p + rw * rh);
        DeleteDC(dc);
        return out;
    }
    template <typename Record> static Record Get(int32_t type, int32_t id)
    {
        Record r{};
        int32_t key = id;
        EXPECT_TRUE(Db_ReadBytes(type, key, &r, DB_ALL_RECORD));
        return r;
    }
};

TEST_F(ElementPictureTest, QuadPlateWithElementAndNodeLabels)
{
    Open("plate_4x4.txt");
    ViewRecord v = MeshView(0, 0, 0);
    v.item_label_mode[VIEW_ITEM_ELEMENT] = 1;
    // MeshView hides nodes, so they are switched on again here. Their colour mode is set without a
    // colour, which leaves the one from View_InitDefault in use.
    v.item_draw[VIEW_ITEM_NODE] = 1;
    v.item_color_mode[VIEW_ITEM_NODE] = 1;
    const std::vector<uint32_t> px = Draw(&v, 240, 240);
    ExpectPicture(px, 240, 240, "elem_plate_labels.png");
}

TEST_F(ElementPictureTest, BrickBlockFilledAndShadedInIsometricView)
{
    Open("brick_2x2x2.txt");
    ViewRecord v = MeshView(-60, 0, -135);
    v.item_color[VIEW_ITEM_ELEMENT] = 60;
    v.item_draw[GDI_ITEM_FILL] = 1;
    v.item_label_mode[GDI_ITEM_FILL] = 1;  // skip solid back faces
    v.item_draw[GDI_ITEM_FILLED_EDGES] = 1;
    v.item_color_mode[GDI_ITEM_FILLED_EDGES] = 1;
    // Black edges separate the filled faces, which take colour 60 in place of MeshView's 124.
    v.item_color[GDI_ITEM_FILLED_EDGES] = 0;
    v.item_draw[GDI_ITEM_SHADING] = 1;
    v.ambient_percent = 30;
    const std::vector<uint32_t> px = Draw(&v, 240, 240);
    ExpectPicture(px, 240, 240, "elem_brick_shaded.png");
}

TEST_F(ElementPictureTest, EveryTopologyShrunkWithBarRigidSpokesAndMass)
{
    Open("mixed.txt");
    // A bar beside the rod and a rigid element from node 1 to the three corners of the tria.
    ElementRecord bar = Get<ElementRecord>(DBT_ELEMENT, 1);
    // The copy of element 1 keeps its property and other fields; just the type and the two end
    // nodes change.
    bar.elemType = ELEM_BAR;
    bar.node[0] = 2, bar.node[1] = 3;
    ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, 20, &bar));
    ElementRecord rigid = Get<ElementRecord>(DBT_ELEMENT, 1);
    rigid.elemType = ELEM_RIGID;
    rigid.topology = TOPO_RIGID;
    rigid.property = 0;
    // Clears the second node copied from element 1, so the record itself holds only the centre
    // node and the corners come from list 900.
    rigid.node[1] = 0;
    rigid.nodeListA = 900;
    ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, 21, &rigid));
    for (int32_t k = 1; k <= 3; k++) {
        NodeListEntry e{};
        // Gives nodes 4, 5 and 6 for k = 1, 2 and 3.
        e.node = 3 + k;
        ASSERT_TRUE(Put(DBT_ID_TABLE, 900, k, &e));
    }
    ViewRecord v = MeshView(-30, 20, 0);
    // Scaling and shifting follow MeshView, whose centring fits the whole model box.
    v.scale *= 3.2;  // the model box holds the local system and the points too
    v.center[1] = 0.5;
    v.item_draw[GDI_ITEM_SHRINK] = 1;
    v.shrink_percent = 70;
    const std::vector<uint32_t> px = Draw(&v, 480, 160);
    ExpectPicture(px, 480, 160, "elem_mixed_shrink.png");
}

TEST_F(ElementPictureTest, PlatesWithThicknessShownAsSlabs)
{
    Open("plate_4x4.txt");
    PropertyRecord p = Get<PropertyRecord>(DBT_PROPERTY, 1);
    p.value[0] = 12;
    // The changed property goes back to the database before drawing, because Draw is handed only
    // the view and not this record.
    ASSERT_TRUE(Put(DBT_PROPERTY, SET_MAIN, 1, &p));
    ViewRecord v = MeshView(-60, 0, -30);
    v.item_label_mode[GDI_ITEM_ELEM_SHAPE] = 1;  // "Show Fiber Thickness"
    v.item_color[VIEW_ITEM_ELEMENT] = 46;
    // Without fill the slabs show as box outlines: the wireframe style paints faces in element
    // order, not by depth.
    const std::vector<uint32_t> px = Draw(&v, 240, 200);
    ExpectPicture(px, 240, 200, "elem_plate_slabs.png");
}

TEST_F(ElementPictureTest, GmshPlateWithHoleLoadedFromText)
{
    Open("plate_hole.txt");
    ViewRecord v = MeshView(0, 0, 0);
    const std::vector<uint32_t> px = Draw(&v, 320, 200);
    ExpectPicture(px, 320, 200, "elem_plate_hole.png");
}

// XOR undoes itself: a black pixel 0 becomes c after one pass and c ^ c = 0 after the second. This
// also holds where elements overlap, as each one is applied twice to the same pixels. Both passes
// therefore share one raster and one draw state; Draw would start from a fresh black raster each
// time.
TEST_F(ElementPictureTest, FeaturesStyleDrawsElementsWithXorSoTwiceRestoresThePicture)
{
    Open("mixed.txt");
    ViewRecord v = MeshView(-30, 20, 0);
    v.display_style = 1;
    HDC dc = Dc_CreateRaster(200, 100);
    PatBlt(dc, 0, 0, 200, 100, BLACKNESS);
    ViewDrawState ds;
    View_SetupDrawState(0, dc, &ds, 1, &v, 0, false, 0, -1);
    View_SetupWindowScale(&ds, 0, 0, 200, 100);
    auto lit = [&]() {
        int w, h;
        const uint32_t* p = Dc_Pixels(dc, &w, &h);
        int32_t n = 0;
        // The mask drops the top byte, so only the three colour bytes decide whether a pixel
        // counts as lit.
        for (int i = 0; i < w * h; i++) n += (p[i] & 0xFFFFFF) != 0;
        return n;
    };
    for (int32_t id = 1; id <= 13; id++) EXPECT_TRUE(Gdi_DrawElement(&ds, id, 0)) << id;
    // Without this check a callback that drew nothing would also pass the final comparison with 0.
    EXPECT_GT(lit(), 100);
    for (int32_t id = 1; id <= 13; id++) EXPECT_TRUE(Gdi_DrawElement(&ds, id, 0)) << id;
    EXPECT_EQ(lit(), 0);
    View_EndDraw(0, &ds);
    DeleteDC(dc);
}

}  // namespace
