// What a drawing adds around the entities and how it adjusts its passes: the workplane with its
// rulers (a reference picture) and the snap grid's density refusal, stereo drawn as two eyes in
// their colours, a group's solids lending their curves to the drawing and taking them back, contact
// segments in their own colour with the view put back afterwards, and the record adjustments of
// the highlight and of a multi-set animation.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/listing.h"
#include "core/records/constraint_record.h"
#include "core/records/contact_record.h"
#include "core/records/depth_list_record.h"
#include "core/records/group_record.h"
#include "core/records/load_record.h"
#include "core/records/output_record.h"
#include "core/records/view_record.h"
#include "platform/gdi/gdi.h"
#include "render_gdi/gdi_axes.h"
#include "render_gdi/gdi_hidden.h"
#include "render_gdi/gdi_wireframe.h"
#include "render_gdi/sym_load_draw.h"
#include "render_gdi/sym_load_figures.h"
#include "render_gdi/sym_workplane.h"
#include "tests/render_gdi/picture_compare.h"
#include "tests/support/fixture_model.h"
#include "tests/views/views_fixture.h"
#include "views/view_caches.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_geom_constraints.h"
#include "views/view_passes.h"
#include "views/view_post_hooks.h"
#include "views/view_record_ops.h"
#include "views/view_redraw.h"

namespace {

// A quarter of a thick cylindrical shell as one brick volume (twelve edge curves), and four nodes.
const char* kModel = R"(point 1 0 0 0
point 2 0 0 1
point 3 1 0 0
point 4 0.70710678118654757 0.70710678118654757 0
point 5 0 1 0
point 6 2 0 0
point 7 1.4142135623730951 1.4142135623730951 0
point 8 0 2 0
point 9 1 0 1
point 10 0.70710678118654757 0.70710678118654757 1
point 11 0 1 1
point 12 2 0 1
point 13 1.4142135623730951 1.4142135623730951 1
point 14 0 2 1
line 1 3 6
arc 2 1 6 7 8
line 3 8 5
arc 4 1 5 4 3
line 5 9 12
arc 6 2 12 13 14
line 7 14 11
arc 8 2 11 10 9
line 9 6 12
line 11 9 3
line 13 8 14
line 18 5 11
surface 1 3 1 2 3 4
surface 2 3 5 6 7 8
surface 3 0 1 9 5 11 rev=0010
surface 4 3 2 13 6 9 rev=0011
surface 5 0 3 13 7 18 rev=1001
surface 6 3 4 18 8 11 rev=1000
volume 1 0 1 2 3 4 5 6
node 1 0 0 0
node 2 2 0 0
node 3 2 2 0
node 4 0 2 0
group 1 title="Shell"
constraintset 1
view 1 draw=7 hide=2,3,4,5,32,33 viewcolor=7
)";

// Runs its tests on the shell model above instead of the base fixture's model. Most tests change a
// copy of view 1, draw it into a memory raster through DrawRaster and count pixels of a palette
// colour; items get different colours, so the count tells which setting was used.
class RenderOverlaysTest : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        View_DrawReset();
        View_RedrawReset();
        View_PassesReset();
        Sym_WorkplaneReset();
        Gdi_InstallRenderer();
        const std::string mod = dir + "/shell.mod";
        ASSERT_EQ(BuildModelFromText(kModel, mod), "");
        // The record sizes are registered again after the reset and before shell.mod is opened.
        ModelDirect_Reset();
        Db_RegisterAllRecordSizes();
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Open(mod.c_str(), &s));
        ASSERT_TRUE(Color_CreatePalette("", ""));
        // The extents come from the model's contents, so they are computed after it is open.
        View_ComputeModelExtents();
        // Starts the tests with an empty change log, without entries left by the setup.
        Db_ClearChangeLog();
    }
    void TearDown() override
    {
        View_DrawReset();
        // Tests that install a workplane hook don't remove it themselves; the projection state is
        // reset here for them.
        View_ProjectionReset();
        ViewsTest::TearDown();
    }
    static ViewRecord FixtureView()
    {
        ViewRecord v;
        // Returns a copy, so a test can change it freely without touching the stored view. The
        // check is an EXPECT because ASSERT can't be used in a function that returns a value.
        EXPECT_TRUE(Get(DBT_VIEW, SET_MAIN, 1, &v));
        return v;
    }
    static uint32_t Rgb(uint16_t word)
    {
        const HGDIOBJ palette = Color_Palette();
        // Follows a palette word to the RGB value it has in a raster, so tests can name colours by
        // the word they put in the view.
        return Color_ToRgb(palette, Color_ToDevice(0, palette, word)) & 0xFFFFFF;
    }
    static int32_t Count(const std::vector<uint32_t>& px, uint32_t rgb)
    {
        // The top byte of a pixel is not part of the colour and is masked off before comparing.
        return static_cast<int32_t>(
            std::count_if(px.begin(), px.end(), [&](uint32_t p) { return (p & 0xFFFFFF) == rgb; }));
    }
    // Sets up a black raster and a draw state for v, runs the draw callback, and returns the
    // pixels. The draw state is ended before this returns, so callbacks must take what they need
    // out of it while they run. v is passed on by pointer, not copied here.
    template <typename Draw> static std::vector<uint32_t> DrawRaster(ViewRecord* v, int w, int h, Draw draw)
    {
        HDC dc = Dc_CreateRaster(w, h);
        PatBlt(dc, 0, 0, w, h, BLACKNESS);
        ViewDrawState ds;
        View_SetupDrawState(0, dc, &ds, 1, v, 0, false, 0, -1);
        View_SetupWindowScale(&ds, 0, 0, w, h);
        draw(&ds);
        View_EndDraw(0, &ds);
        int rw, rh;
        const uint32_t* p = Dc_Pixels(dc, &rw, &rh);
        // The pixels belong to the DC, so they are copied out before it is deleted.
        std::vector<uint32_t> out(p, p + rw * rh);
        DeleteDC(dc);
        return out;
    }
};

// The fixed-size workplane (0 to 12 both ways, labels every 1 with 4 divisions) in a top view.
ViewWorkplane s_render_overlays_plane;

TEST_F(RenderOverlaysTest, WorkplaneWithRulersFromItsFixedSize)
{
    View_GetWorkplane(&s_render_overlays_plane);
    // Keeps the plane at its own size; the model is only 2 wide and the expected extents go to 12.
    s_render_overlays_plane.adjustToModel = 0;
    ViewProjectionHooks hooks{};
    // The lambda captures nothing, so the plane it hands out has to live at file scope. It is read
    // at each call, so later changes to the plane take effect without setting the hook again.
    hooks.workplane = [](ViewWorkplane* out) { *out = s_render_overlays_plane; };
    View_SetProjectionHooks(hooks);
    ViewRecord v = FixtureView();
    // 6 is the middle of the plane's range from 0 to 12 in both directions.
    v.center[0] = v.center[1] = 6;
    v.center[2] = 0;
    v.scale = 0.2;
    v.item_draw[VIEW_ITEM_WORKPLANE] = 1;
    v.item_color[VIEW_ITEM_WORKPLANE] = 24;
    const std::vector<uint32_t> px =
        DrawRaster(&v, 400, 360, [](ViewDrawState* ds) { EXPECT_TRUE(View_DrawBackground(0, ds)); });
    double extents[4];
    Sym_WorkplaneExtents(extents);
    EXPECT_EQ(extents[0], 0);
    EXPECT_EQ(extents[1], 12);
    ExpectPicture(px, 400, 360, "workplane_rulers.png");

    // "Skip Rulers" leaves the rectangle alone: fewer lit pixels, the same colour.
    v.item_label_mode[VIEW_ITEM_WORKPLANE] = 1;
    const std::vector<uint32_t> bare = DrawRaster(&v, 400, 360, [](ViewDrawState* ds) { View_DrawBackground(0, ds); });
    // The first check is needed because an empty picture would also have fewer pixels than the one
    // with rulers.
    EXPECT_GT(Count(bare, Rgb(24)), 0);
    EXPECT_LT(Count(bare, Rgb(24)), Count(px, Rgb(24)));
}

TEST_F(RenderOverlaysTest, SnapGridTooDenseIsReportedAndNotDrawn)
{
    View_GetWorkplane(&s_render_overlays_plane);
    s_render_overlays_plane.gridStyle = 1;
    // At this spacing the 2 wide model alone takes 2 / 0.001 = 2000 steps across a raster of 200
    // pixels.
    s_render_overlays_plane.xSpacing = s_render_overlays_plane.ySpacing = 0.001;
    ViewProjectionHooks hooks{};
    hooks.workplane = [](ViewWorkplane* out) { *out = s_render_overlays_plane; };
    View_SetProjectionHooks(hooks);
    ViewRecord v = FixtureView();
    v.item_draw[VIEW_ITEM_GRID] = 1;
    v.item_color[VIEW_ITEM_GRID] = 10;
    const std::vector<uint32_t> dense = DrawRaster(&v, 200, 160, [](ViewDrawState* ds) {
        View_DrawBackground(0, ds);
        // A refused grid is not a failure of the drawing: the call still returns true, and the
        // refusal shows only in the message list and the missing dots.
        EXPECT_TRUE(View_DrawOverlays(0, ds));
    });
    EXPECT_TRUE(Printed("Snap Grid too Dense for Display in View 1.")) << Line(Msg_LineCount());
    EXPECT_EQ(Count(dense, Rgb(10)), 0);
    s_render_overlays_plane.xSpacing = s_render_overlays_plane.ySpacing = 0.5;  // the model is 2 wide: a few dots apart
    const std::vector<uint32_t> dots = DrawRaster(&v, 200, 160, [](ViewDrawState* ds) {
        View_DrawBackground(0, ds);
        View_DrawOverlays(0, ds);
    });
    // At a spacing of 0.5 the same model spans 4 steps, so more than four lit pixels show that the
    // grid is drawn again.
    EXPECT_GT(Count(dots, Rgb(10)), 4);
}

TEST_F(RenderOverlaysTest, StereoDrawsTheLeftEyeThenTheRightWithoutErasing)
{
    ASSERT_TRUE(View_NewViews(1, 0, 0, "stereo"));
    HWND w = View_ActiveWindow();
    ASSERT_NE(w, 0);
    ViewRecord v = FixtureView();
    v.item_draw[VIEW_ITEM_STEREO] = 1;
    v.item_color[VIEW_ITEM_PERSPECTIVE] = 4;  // left eye
    v.item_color[VIEW_ITEM_STEREO] = 10;      // right eye
    v.stereo_separation = 4;
    v.background_solid = 1;
    // The copy of view 1 is stored under the id of the view that the new window shows, since the
    // redraw works from the stored view and not from v.
    ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, View_IdOfSlot(View_SlotOfWindow(w)), &v));
    View_Redraw(0, false, false);
    Win_UpdateWindow(w);
    int ww, wh;
    const uint32_t* p = Dc_Pixels(View_WindowDC(w), &ww, &wh);
    const std::vector<uint32_t> px(p, p + ww * wh);
    // Both colours have to be present after one redraw. If the second pass cleared the window
    // first, only the right eye's colour would be left.
    EXPECT_GT(Count(px, Rgb(4)), 10) << "the left eye survives the right eye's pass";
    EXPECT_GT(Count(px, Rgb(10)), 10);
    EXPECT_EQ(Count(px, Rgb(46)), 0) << "no node in its own colour";
}

TEST_F(RenderOverlaysTest, GroupSolidsLendTheirCurvesForTheDrawingOnly)
{
    GroupRecord g;
    ASSERT_TRUE(Get(DBT_GROUP, SET_MAIN, 1, &g));
    // A group's listSet entries hold the ids of separate lists: here 700 for its solids in slot 21
    // and 701 for its curves in slot 2.
    g.listSet[21] = 700;
    ASSERT_TRUE(IdList_Add(DBT_GROUP_LIST, 700, 1));  // volume 1 as the group's solid
    g.listSet[2] = 701;
    ASSERT_TRUE(IdList_Add(DBT_GROUP_LIST, 701, 3));  // and curve 3 of its own
    ASSERT_TRUE(Put(DBT_GROUP, SET_MAIN, 1, &g));
    // The case with a curve list has to run first, since the other one deletes list 701 and clears
    // the slot for good.
    for (bool ownList : {true, false}) {
        SCOPED_TRACE(ownList ? "group with a curve list" : "group without one");
        if (!ownList) {
            // Clears the slot as well as the list, so the group has nowhere to put borrowed curves
            // until the drawing gives it a list.
            g.listSet[2] = 0;
            ASSERT_TRUE(Db_DeleteSet(DBT_GROUP_LIST, 701));
            ASSERT_TRUE(Put(DBT_GROUP, SET_MAIN, 1, &g));
        }
        ViewRecord v = FixtureView();
        v.group = 1;
        v.item_draw[VIEW_ITEM_CURVE] = 1;
        // Set up by hand and not through DrawRaster, because the group is examined both before and
        // after View_EndDraw.
        HDC dc = Dc_CreateRaster(64, 64);
        ViewDrawState ds;
        View_SetupDrawState(0, dc, &ds, 1, &v, 0, false, 0, -1);
        ASSERT_TRUE(View_DrawBackground(0, &ds));
        // The list number is kept for the check after the drawing. In the second case the slot was
        // 0 before, so a value above 0 shows that a list was provided.
        const int32_t list = ds.group->listSet[2];
        ASSERT_GT(list, 0);
        std::vector<int32_t> curves;
        for (int32_t id = IdList_Next(DBT_GROUP_LIST, list, -1); !Id_IsNone(id);
             id = IdList_Next(DBT_GROUP_LIST, list, id))
            curves.push_back(id);
        // The twelve edges of volume 1 in rising order. Curve 3 is both an edge and in the group's
        // own list, yet it appears once. Numbers such as 10 and 12 are absent because the model
        // has no such curves.
        EXPECT_EQ(curves, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 13, 18}));
        View_EndDraw(0, &ds);
        std::vector<int32_t> after;
        for (int32_t id = IdList_Next(DBT_GROUP_LIST, list, -1); !Id_IsNone(id);
             id = IdList_Next(DBT_GROUP_LIST, list, id))
            after.push_back(id);
        // Ending the drawing must remove just the borrowed curves. The group's own list is back to
        // curve 3, and the provided list is empty.
        EXPECT_EQ(after, ownList ? std::vector<int32_t>{3} : std::vector<int32_t>{});
        // The slot itself is put back too: 701 where the group had a list, 0 where it had none.
        EXPECT_EQ(ds.group->listSet[2], ownList ? 701 : 0);
        DeleteDC(dc);
    }
}

TEST_F(RenderOverlaysTest, ContactSegmentsDrawInTheirColourAndPutTheViewBack)
{
    // Starts with a zero box, so segment 1 has equal corners and is shown by its entries, nodes 2
    // and 3, alone.
    ContactSegmentRecord seg{};
    seg.color = 10;
    seg.layer = 1;
    ASSERT_TRUE(Put(DBT_CONTACT_SEGMENT, SET_MAIN, 1, &seg));
    ContactSegmentEntry e{};
    e.entityType = 7;
    e.entity = 2;
    ASSERT_TRUE(Put(DBT_CONTACT_ENTRY, 1, 1, &e));
    e.entity = 3;
    ASSERT_TRUE(Put(DBT_CONTACT_ENTRY, 1, 2, &e));
    // Segment 2 names a property and spans a box; segment 3 the same with equal corners.
    seg.boxMin[0] = 0.5, seg.boxMin[1] = 0.5;
    seg.boxMax[0] = 1.5, seg.boxMax[1] = 1.5;
    ASSERT_TRUE(Put(DBT_CONTACT_SEGMENT, SET_MAIN, 2, &seg));
    e.entityType = 11;
    e.entity = 1;
    ASSERT_TRUE(Put(DBT_CONTACT_ENTRY, 2, 1, &e));
    // Brings the upper corner down to the lower one at (0.5, 0.5), which leaves no box to draw.
    seg.boxMax[0] = 0.5, seg.boxMax[1] = 0.5;
    ASSERT_TRUE(Put(DBT_CONTACT_SEGMENT, SET_MAIN, 3, &seg));
    ASSERT_TRUE(Put(DBT_CONTACT_ENTRY, 3, 1, &e));

    ViewRecord v = FixtureView();
    v.item_draw[VIEW_ITEM_NODE] = 1;
    v.item_color_mode[VIEW_ITEM_NODE] = 1;
    // Node item 4, segment record 10 and segment item 12 are all different, so each count below
    // points to one source of colour.
    v.item_color[VIEW_ITEM_NODE] = 4;
    v.item_label_mode[VIEW_ITEM_NODE] = 1;
    v.item_color[VIEW_ITEM_CONTACT_SEGMENT] = 12;
    v.item_label_mode[VIEW_ITEM_CONTACT_SEGMENT] = 1;
    std::vector<uint32_t> px[3];
    for (int32_t id = 1; id <= 3; id++) {
        px[id - 1] = DrawRaster(&v, 160, 160, [id](ViewDrawState* ds) {
            // The whole record is compared byte by byte, so a setting left changed is caught
            // whichever field it is in. The same v serves all three segments, and a leftover would
            // also spoil the next drawing.
            const ViewRecord before = *ds->view;
            EXPECT_TRUE(Gdi_DrawContactSegment(ds, id, 0));
            EXPECT_EQ(std::memcmp(ds->view, &before, sizeof before), 0) << "segment " << id << " put the view back";
        });
    }
    EXPECT_GT(Count(px[0], Rgb(10)), 20) << "two node marks in the segment colour";
    EXPECT_EQ(Count(px[0], Rgb(4)), 0) << "not in the node item's colour";
    EXPECT_GT(Count(px[1], Rgb(12)), 20) << "the box in the item's colour";
    EXPECT_EQ(Count(px[2], Rgb(12)), 0) << "equal corners draw no box";
}

TEST_F(RenderOverlaysTest, ConstraintsOnPointsAndCurvesShowTrianglesAtTheirPlaces)
{
    // Line 1 runs from (1, 0, 0) to (2, 0, 0): a third of the model's diagonal of 3 gives 3 places.
    ViewRecord v = FixtureView();
    v.constraint_set = 1;
    v.item_draw[VIEW_ITEM_CONSTRAINT] = 1;
    v.item_color_mode[VIEW_ITEM_CONSTRAINT] = 1;
    v.item_color[VIEW_ITEM_CONSTRAINT] = 12;
    v.item_label_mode[VIEW_ITEM_CONSTRAINT] = 1;
    GeometryConstraintRecord c{};
    c.dof[0] = c.dof[1] = c.dof[2] = 1;
    c.layer = 1;
    c.entity = 1;
    c.entityType = DBT_CURVE;
    ASSERT_TRUE(Put(DBT_GEOM_CONSTRAINT, 1, 1, &c));
    GeometryConstraintRecord none = c;
    // Constraint 2 sits on point 3 but holds no degree of freedom; drawing it must still return
    // true.
    std::memset(none.dof, 0, 6);
    none.entity = 3;
    none.entityType = DBT_POINT;
    ASSERT_TRUE(Put(DBT_GEOM_CONSTRAINT, 1, 2, &none));
    int32_t places[3] = {0, 0, 0};
    std::vector<double> xs;
    const std::vector<uint32_t> curve = DrawRaster(&v, 200, 160, [&](ViewDrawState* ds) {
        double p[10][3];
        int32_t n = 0;
        // A failed ASSERT here leaves only the lambda, not the test. places[0] then stays 0 and
        // the check after the drawing stops the test.
        ASSERT_TRUE(Sym_CurveSymbolPoints(ds, 1, &n, p));
        for (int32_t i = 0; i < n; i++) xs.push_back(p[i][0]);
        EXPECT_TRUE(Sym_DrawGeomConstraint(ds, 1, 0));
        EXPECT_TRUE(Sym_DrawGeomConstraint(ds, 2, 0));
        places[0] = n;
    });
    ASSERT_EQ(places[0], 3);
    // The line of length 1 is cut into three equal pieces with a symbol in the middle of each, at
    // 1/6, 3/6 and 5/6 of its length. That puts the first at x = 1.1667 and the last at 1.8333.
    EXPECT_NEAR(xs[0], 1 + 1.0 / 6, 1e-9);
    EXPECT_NEAR(xs[2], 1 + 5.0 / 6, 1e-9);
    const int32_t three = Count(curve, Rgb(12));
    EXPECT_GT(three, 9) << "three filled triangles";
    const std::vector<uint32_t> fourth =
        DrawRaster(&v, 200, 160, [](ViewDrawState* ds) { EXPECT_TRUE(Sym_DrawGeomConstraint(ds, 1, 4)); });
    // The last argument picks one place counted from 1, and 0 means all of them. A number past the
    // last place draws nothing but still returns true.
    EXPECT_EQ(Count(fourth, Rgb(12)), 0) << "no fourth place";
    const std::vector<uint32_t> second =
        DrawRaster(&v, 200, 160, [](ViewDrawState* ds) { EXPECT_TRUE(Sym_DrawGeomConstraint(ds, 1, 2)); });
    EXPECT_GT(Count(second, Rgb(12)), 0);
    EXPECT_LT(Count(second, Rgb(12)), three);
    // The wireframe walks them with the view's constraint set.
    const std::vector<uint32_t> all =
        DrawRaster(&v, 200, 160, [](ViewDrawState* ds) { EXPECT_TRUE(Gdi_DrawWireframe(0, ds)); });
    // The same pixel count as the two direct calls, so the walk neither misses a constraint nor
    // adds other pixels in this colour.
    EXPECT_EQ(Count(all, Rgb(12)), three);
}

TEST_F(RenderOverlaysTest, LoadsOnCurvesDrawAtEachPlaceOrOnlyTheAskedPiece)
{
    // The same line as above has three places; a force on it draws one arrow at each.
    ViewRecord v = FixtureView();
    v.load_set = 1;
    v.item_draw[SYM_ITEM_FORCE] = 1, v.item_color_mode[SYM_ITEM_FORCE] = 1, v.item_color[SYM_ITEM_FORCE] = 12;
    v.item_label_mode[SYM_ITEM_FORCE] = 0;
    GeometryLoadRecord g{};
    g.load.entity = 1, g.load.kind = 121, g.load.value[1] = 1;
    g.load.dir[0] = g.load.dir[1] = g.load.dir[2] = 1;
    g.dirMethod = LOAD_DIR_COMPONENTS;
    ASSERT_TRUE(Put(DBT_GEOM_LOAD, 1, 1, &g));
    // Draws the load into a new raster and counts its pixels: n = 0 for all places, otherwise only
    // place n. Since each call starts from black, the counts can be added up.
    auto piece = [&](int32_t n) {
        return Count(DrawRaster(&v, 200, 160, [n](ViewDrawState* ds) { EXPECT_TRUE(Sym_DrawGeomLoad(ds, 1, n)); }),
                     Rgb(12));
    };
    const int32_t all = piece(0);
    int32_t sum = 0;
    for (int32_t n = 1; n <= 3; n++) {
        const int32_t one = piece(n);
        EXPECT_GT(one, 5) << n;
        EXPECT_LT(one, all) << n;
        sum += one;
    }
    // The three single arrows together have to make up the full drawing. A few pixels of
    // difference are allowed, because a pixel shared by two arrows counts twice in the sum but
    // once in the whole.
    EXPECT_NEAR(sum, all, 3);
    EXPECT_EQ(piece(4), 0);

    // A hidden-line view enters one vector per place, pieces 1 to 3, and draws the same arrows.
    ViewRecord hidden = v;
    hidden.display_style = VIEW_STYLE_QUICK_HIDDEN;
    // Surfaces are switched off so that none of them can cover an arrow and lower the count.
    hidden.item_draw[VIEW_ITEM_SURFACE] = 0;
    std::vector<int32_t> pieces;
    const std::vector<uint32_t> seen = DrawRaster(&hidden, 200, 160, [&](ViewDrawState* ds) {
        ASSERT_TRUE(Gdi_BuildDepthList(ds));
        // Reads the depth list back while the draw state is still alive and keeps the piece
        // numbers of the geometry loads only; other entity kinds may be in the list as well.
        for (int32_t id : Db_Ids(DBT_DEPTH_LIST, 1)) {
            DepthEntryRecord e;
            ASSERT_TRUE(Get(DBT_DEPTH_LIST, 1, id, &e));
            if (e.entityType == GDI_DEPTH_GEOM_LOAD) pieces.push_back(e.piece);
        }
    });
    // Sorted because the test asks which pieces were entered, not in what order.
    std::sort(pieces.begin(), pieces.end());
    EXPECT_EQ(pieces, (std::vector<int32_t>{1, 2, 3}));
    const std::vector<uint32_t> drawn =
        DrawRaster(&hidden, 200, 160, [](ViewDrawState* ds) { EXPECT_TRUE(Gdi_DrawHiddenView(0, ds)); });
    EXPECT_NEAR(Count(drawn, Rgb(12)), all, 3);
    // With this flag set the load on the curve draws nothing, though asking for it still succeeds.
    g.expanded = 1;  // shown by its loads on the mesh instead
    ASSERT_TRUE(Put(DBT_GEOM_LOAD, 1, 1, &g));
    EXPECT_EQ(piece(0), 0);
}

TEST_F(RenderOverlaysTest, LoadsOnSurfacesDrawAtEachPlaceOrOnlyTheAskedPlace)
{
    // Heat generation on the bottom face of the shell: a crossed square at each symbol place.
    ViewRecord v = FixtureView();
    v.load_set = 1;
    v.item_draw[SYM_ITEM_HEAT_GENERATION] = 1, v.item_color_mode[SYM_ITEM_HEAT_GENERATION] = 1;
    v.item_color[SYM_ITEM_HEAT_GENERATION] = 12, v.item_label_mode[SYM_ITEM_HEAT_GENERATION] = 0;
    GeometryLoadRecord g{};
    g.load.entity = 1, g.load.kind = 177, g.load.value[0] = 4;
    ASSERT_TRUE(Put(DBT_GEOM_LOAD, 1, 1, &g));
    int32_t first = 0, places = 0;
    const int32_t all = Count(DrawRaster(&v, 200, 160,
                                         [&](ViewDrawState* ds) {
                                             EXPECT_TRUE(Sym_DrawGeomLoad(ds, 1, 0));
                                             // Surface places are numbered from a first number
                                             // that need not be 1. The loop then asks for one
                                             // place after another until there is none, which
                                             // gives their count.
                                             first = Sym_FirstSurfacePlace(1);
                                             double p[3];
                                             while (Sym_SurfacePlace(1, first + places, p)) places++;
                                         }),
                              Rgb(12));
    ASSERT_GT(first, 0);
    ASSERT_GT(places, 1);
    // first + 1 is the second place, so more than one place is needed for this to be a valid
    // request.
    const int32_t one = Count(
        DrawRaster(&v, 200, 160, [&](ViewDrawState* ds) { EXPECT_TRUE(Sym_DrawGeomLoad(ds, 1, first + 1)); }), Rgb(12));
    EXPECT_GT(one, 10);
    EXPECT_LT(one, all);
    // If first were 5 with 4 places, the valid numbers would be 5 to 8 and this would ask for 9.
    EXPECT_EQ(Count(DrawRaster(&v, 200, 160,
                               [&](ViewDrawState* ds) { EXPECT_TRUE(Sym_DrawGeomLoad(ds, 1, first + places)); }),
                    Rgb(12)),
              0);  // past the last place
}

TEST_F(RenderOverlaysTest, PrintedDrawingsGetTheirBorderOnePixelInside)
{
    ViewRecord v = FixtureView();
    v.background_color = 0;
    // A setting shared by the whole process, so it is switched off again at the end of the test.
    List_Settings().drawBorder = true;
    // Device 0 is the screen and must stay without a border; device 2 stands for printed output.
    for (int32_t device : {0, 2}) {
        HDC dc = Dc_CreateRaster(50, 40);
        PatBlt(dc, 0, 0, 50, 40, BLACKNESS);
        ViewDrawState ds;
        View_SetupDrawState(0, dc, &ds, 1, &v, device, false, 0, -1);
        View_SetupWindowScale(&ds, 0, 0, 50, 40);
        EXPECT_TRUE(View_DrawOverlays(0, &ds));
        View_EndDraw(0, &ds);
        int w, h;
        const uint32_t* p = Dc_Pixels(dc, &w, &h);
        const uint32_t want = device == 0 ? 0 : 0xFFFFFF;  // the screen gets none
        // The four corners and two side points of the expected border. In a raster of 50 by 40 the
        // outermost pixels are 0, 49 and 39, so one pixel inside means 1, 48 and 38.
        for (const auto& xy : {std::pair{1, 1}, std::pair{48, 1}, std::pair{48, 38}, std::pair{1, 38}, std::pair{25, 1},
                               std::pair{1, 20}})
            EXPECT_EQ(p[xy.second * w + xy.first] & 0xFFFFFF, want) << device << ": " << xy.first << "," << xy.second;
        EXPECT_EQ(p[0] & 0xFFFFFF, 0u) << "nothing on the outermost pixel";
        // The middle of the raster stays black, so the border is a frame and not a filled
        // rectangle.
        EXPECT_EQ(p[20 * w + 25] & 0xFFFFFF, 0u);
        DeleteDC(dc);
    }
    List_Settings().drawBorder = false;
}

TEST_F(RenderOverlaysTest, HighlightOverrideAndMultiSetFrames)
{
    ViewRecord v = FixtureView();
    // Saved before the override runs, since the expected value is one more than whatever the view
    // had.
    const uint8_t symbols = v.item_label_mode[VIEW_ITEM_SYMBOLS];
    // Switches node labels on first, so finding 0 afterwards shows that the override turned them
    // off.
    v.item_label_mode[VIEW_ITEM_NODE] = 1;
    View_ShowOptions().color = 93;
    View_ApplyShowOverride(&v, 2);
    for (int32_t item : {VIEW_ITEM_CSYS, VIEW_ITEM_POINT, VIEW_ITEM_CURVE, VIEW_ITEM_SURFACE, VIEW_ITEM_BOUNDARY,
                         VIEW_ITEM_VOLUME, VIEW_ITEM_NODE, VIEW_ITEM_ELEMENT, VIEW_ITEM_CONTACT_SEGMENT}) {
        EXPECT_EQ(v.item_draw[item], 1) << item;
        EXPECT_EQ(v.item_color_mode[item], 1) << item;
        EXPECT_EQ(v.item_color[item], 93) << item;
        EXPECT_EQ(v.item_label_mode[item], 0) << item;
    }
    EXPECT_EQ(v.item_label_mode[VIEW_ITEM_SYMBOLS], symbols + 1);

    // Output sets 1 to 6; the deformation vector is in all but set 3; every second set from 1.
    for (int32_t set = 1; set <= 6; set++) {
        OutputSetRecord s{};
        ASSERT_TRUE(Put(DBT_OUTPUT_SET, SET_MAIN, set, &s));
        // Set 3 exists as an output set but has no vector, which is different from a gap in the
        // set numbers.
        if (set == 3) continue;
        OutputVectorRecord vec{};
        ASSERT_TRUE(Put(DBT_OUTPUT_VECTOR, set, 1, &vec));
    }
    v.deform_vector = 1;
    v.output_set = 5;
    v.anim_final_set = 0;  // none: to the last set
    v.anim_set_step = 0;   // none: every set
    Anim_CountSetFrames(&v);
    // No final set is replaced by a number beyond the stored sets, and no step by 1. Starting at
    // set 5, only 5 and 6 are left, which makes 2 frames.
    EXPECT_EQ(v.anim_final_set, 99999999);
    EXPECT_EQ(v.anim_set_step, 1);
    EXPECT_EQ(v.anim_frames, 2);
    v.output_set = 6;
    v.anim_final_set = 1;  // given backwards: swapped
    v.anim_set_step = 2;
    Anim_CountSetFrames(&v);
    // The swap is written back into the view, so the animation then runs forward from 1 to 6. A
    // step of 2 gives 1, 3 and 5; set 3 is dropped without set 4 taking its place.
    EXPECT_EQ(v.output_set, 1);
    EXPECT_EQ(v.anim_final_set, 6);
    EXPECT_EQ(v.anim_frames, 2) << "sets 1 and 5 (set 3 lacks the vector)";
}

}  // namespace

namespace {

// Collects the hook calls in the order they are made. It is at file scope because the hooks are
// lambdas without captures.
std::string s_postCalls;

TEST_F(RenderOverlaysTest, MaxMinLabelsAndContourLegendFollowTheContourStyle)
{
    // The hooks are shared by the process, so the installed ones are kept and put back at the end.
    const ViewPostHooks saved = View_PostHooks();
    ViewPostHooks record{};
    record.maxMinMarkers = [](ViewDrawState*) { s_postCalls += "maxmin "; };
    record.contourLegend = [](ViewDrawState*) { s_postCalls += "legend "; };
    View_SetPostHooks(record);
    // One contour setup and the hook calls expected from it, in order. Contours need elements to
    // be drawn, while isosurfaces work without them unless the single mode is on. Markers come
    // only with the max/min label mode and only for these two styles; section cuts and criteria
    // get the legend alone.
    struct Case {
        int32_t style;
        uint8_t element, labels, single;
        const char* calls;
    } cases[] = {
        {CONTOUR_STYLE_CONTOUR, 1, VIEW_CONTOUR_LABELS_MAX_MIN, 0, "maxmin legend "},
        {CONTOUR_STYLE_CONTOUR, 1, 1, 0, "legend "},
        {CONTOUR_STYLE_CONTOUR, 0, VIEW_CONTOUR_LABELS_MAX_MIN, 0, ""},
        {CONTOUR_STYLE_ISOSURFACE, 0, VIEW_CONTOUR_LABELS_MAX_MIN, 0, "maxmin legend "},
        {CONTOUR_STYLE_ISOSURFACE, 0, VIEW_CONTOUR_LABELS_MAX_MIN, 1, ""},
        {CONTOUR_STYLE_SECTION_CUT, 0, VIEW_CONTOUR_LABELS_MAX_MIN, 0, "legend "},
        {CONTOUR_STYLE_CRITERIA, 1, VIEW_CONTOUR_LABELS_MAX_MIN, 0, "legend "},
        {CONTOUR_STYLE_NONE, 1, VIEW_CONTOUR_LABELS_MAX_MIN, 0, ""},
    };
    for (const Case& c : cases) {
        ViewRecord v = FixtureView();
        v.contour_style = c.style;
        v.item_draw[VIEW_ITEM_ELEMENT] = c.element;
        // The legend is switched on in every case, so where it is missing the contour style or the
        // other settings are the cause.
        v.item_draw[VIEW_ITEM_CONTOUR_LEGEND] = 1;
        v.item_label_mode[VIEW_ITEM_CONTOUR_STYLE] = c.labels;
        v.item_label_mode[VIEW_ITEM_ISOSURFACE] = c.single;
        // Cleared for each case, or the calls of earlier cases would be compared as well.
        s_postCalls.clear();
        // The returned pixels are ignored; only the calls made during the overlay pass matter.
        DrawRaster(&v, 40, 30, [](ViewDrawState* ds) { EXPECT_TRUE(View_DrawOverlays(0, ds)); });
        EXPECT_EQ(s_postCalls, c.calls) << c.style << " " << int(c.element) << " " << int(c.labels) << " "
                                        << int(c.single);
    }
    View_SetPostHooks(saved);
}

}  // namespace
