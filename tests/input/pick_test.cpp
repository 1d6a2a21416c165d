// Graphic picks driven through mouse messages posted to a view window on the null back end: the
// fields a click fills, region picks, candidates, the exclusive-or feedback and the inside tests.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/records/constraint_record.h"
#include "core/records/csys_record.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"
#include "core/records/solid_record.h"
#include "core/records/surface_record.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "input/dialog_runner.h"
#include "views/pick_feedback.h"
#include "views/pick_field.h"
#include "views/pick_highlight.h"
#include "views/pick_hit.h"
#include "views/pick_nearest.h"
#include "views/pick_region.h"
#include "input/prg_recorder.h"
#include "input/select_entities.h"
#include "views/workplane.h"
#include "platform/gdi/gdi.h"
#include "platform/win/win_backend.h"
#include "platform/win/win_dialog.h"
#include "tests/views/views_fixture.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_layers.h"
#include "views/view_pick.h"

namespace {

const char* kPickDialogs = R"(
7301 DIALOG 0, 0, 240, 140
STYLE WS_POPUP | WS_VISIBLE | WS_CAPTION
CAPTION "Pick"
BEGIN
    EDITTEXT 11101, 4, 4, 40, 12
    EDITTEXT 10011, 4, 20, 40, 12
    EDITTEXT 10012, 50, 20, 40, 12
    EDITTEXT 10013, 96, 20, 40, 12
    EDITTEXT 11801, 140, 20, 40, 12
    PUSHBUTTON "Button", 3000, 4, 36, 40, 14
    COMBOBOX 19508, 4, 54, 80, 60, CBS_DROPDOWN | WS_VSCROLL
    EDITTEXT 11220, 4, 72, 40, 12
    EDITTEXT 11131, 50, 72, 40, 12
    EDITTEXT 11251, 96, 72, 40, 12
    EDITTEXT 19103, 140, 72, 40, 12
    EDITTEXT 11280, 190, 88, 40, 12
    EDITTEXT 11261, 190, 104, 40, 12
    EDITTEXT 11701, 190, 120, 40, 12
    PUSHBUTTON "More", 12505, 190, 40, 40, 14
    EDITTEXT 11201, 4, 88, 40, 12
    EDITTEXT 10201, 50, 88, 40, 12
    EDITTEXT 10202, 96, 88, 40, 12
    EDITTEXT 10203, 140, 88, 40, 12
    COMBOBOX 19501, 4, 104, 80, 60, CBS_DROPDOWN | WS_VSCROLL
    DEFPUSHBUTTON "OK", IDOK, 190, 4, 40, 14
    PUSHBUTTON "Cancel", IDCANCEL, 190, 20, 40, 14
END
)";

bool s_running = true;

int32_t s_morePresses = 0;
std::vector<int32_t> s_buttons;  // OK and Cancel commands the test dialog received
intptr_t PickPlainProc(HWND, UINT msg, WPARAM w, LPARAM)
{
    if (msg == WM_COMMAND && LOWORD(w) == 12505) s_morePresses++;
    if (msg == WM_COMMAND && (LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL)) s_buttons.push_back(LOWORD(w));
    return msg == WM_INITDIALOG ? 1 : 0;
}

std::string Text(HWND dlg, int32_t id)
{
    char buf[160] = "";
    Win_GetDlgItemText(dlg, id, buf, sizeof buf);
    return buf;
}

}  // namespace

class PickTest : public ViewsTest {
protected:
    HWND view = 0;
    HWND dlg = 0;

    void SetUp() override
    {
        ViewsTest::SetUp();
        Pick_FeedbackReset();
        Pick_FieldReset();
        Pick_NearestReset();
        Pick_RegionReset();
        Pick_HighlightReset();
        Sel_Reset();
        Workplane_Reset();
        View_PickReset();
        char err[256];
        ASSERT_TRUE(Res_LoadScript(kPickDialogs, "pick_test.rc", nullptr, err, sizeof err)) << err;
        ShellHooks hooks{};
        hooks.commandRunning = []() { return s_running; };
        Shell_InstallHooks(hooks);
        s_running = true;
        ViewProjectionHooks projection{};
        projection.workplane = Pick_ReadViewWorkplane;
        projection.findNearest = Pick_SnapNearest;
        View_SetProjectionHooks(projection);
        // a 5 x 5 grid of nodes 1 mm apart in the XY plane, node 12 at (1, 2)
        for (int32_t j = 0; j < 5; j++)
            for (int32_t i = 0; i < 5; i++) AddNode(j * 5 + i + 1, i, j, 0, 1);
        Db_Header()->extentsStale = 1;
        ViewRecord v;
        View_InitDefault(&v, 0);
        v.rotation[0] = v.rotation[1] = v.rotation[2] = 0;
        v.center[0] = 2;
        v.center[1] = 2;
        v.center[2] = 0;
        v.scale = 0.8;
        v.show_all_layers = 1;
        ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 1, &v));
        ASSERT_TRUE(View_CreateWindow(0, true, 0, 0, 0, 0, v.title, true, 2, 1));
        view = View_WindowOfSlot(0);
        ASSERT_NE(view, 0u);
        dlg = Win_CreateDialog(0, Res_FindDialog(7301), PickPlainProc, 0);
        ASSERT_NE(dlg, 0u);
    }
    void TearDown() override
    {
        if (dlg != 0) Win_DestroyWindow(dlg);
        Shell_ResetHooks();
        Sel_Reset();
        ViewsTest::TearDown();
    }
    static void AddNode(int32_t id, double x, double y, double z, int32_t layer)
    {
        NodeRecord n{};
        n.x = x;
        n.y = y;
        n.z = z;
        n.layer = layer;
        ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, id, &n));
    }
    // The pixel of a model point in the view.
    POINT Pixel(double x, double y, double z)
    {
        ViewDrawState ds;
        ViewRecord rec;
        EXPECT_GE(View_BeginDraw(view, &ds, &rec, true), 0);
        double uvw[3];
        View_ProjectEntity(&ds, 3, 0, uvw, &x, &y, &z);
        int32_t px, py;
        View_ModelToScreen(&ds, uvw[0], uvw[1], &px, &py);
        View_EndDraw(view, &ds);
        return POINT{px, py};
    }
    static LPARAM At(POINT p) { return MAKELPARAM(p.x & 0xFFFF, p.y & 0xFFFF); }
    // Focus a field, then move and click at a pixel through the view's queue.
    void Click(int32_t field, POINT p, WPARAM keys = 0)
    {
        if (field != 0) Win_SetFocus(Win_GetDlgItem(dlg, field));
        Win_PostMessage(view, WM_MOUSEMOVE, keys, At(p));
        Win_PostMessage(view, WM_LBUTTONDOWN, keys | VIEW_MK_LBUTTON, At(p));
        Win_PostMessage(view, WM_LBUTTONUP, keys, At(p));
        Win_PumpMessages();
    }
    void Drag(POINT from, POINT to, WPARAM keys, int32_t field = 11101)
    {
        Win_SetFocus(Win_GetDlgItem(dlg, field));
        Win_PostMessage(view, WM_MOUSEMOVE, keys, At(from));
        Win_PostMessage(view, WM_LBUTTONDOWN, keys | VIEW_MK_LBUTTON, At(from));
        Win_PostMessage(view, WM_MOUSEMOVE, keys | VIEW_MK_LBUTTON, At(to));
        Win_PostMessage(view, WM_LBUTTONUP, keys, At(to));
        Win_PumpMessages();
    }
    // An open node selection whose entries go to range list (76, 1).
    static void OpenNodeSelection(int16_t addMode)
    {
        SelectionState& s = Sel_State();
        s.open = 1;
        s.mode = SEL_MODE_IDS;
        s.entityType = DBT_NODE;
        s.rangeType = DBT_ID_RANGES;
        s.rangeList = 1;
        s.addMode = addMode;
    }
    static std::vector<int32_t> Selected()
    {
        Pick_BuildSelectionState(DBT_ID_RANGES, 1);
        std::vector<int32_t> ids;
        for (int32_t id = IdList_Next(DBT_ID_BITS, PICK_SET_SELECTED, -1); !Id_IsNone(id);
             id = IdList_Next(DBT_ID_BITS, PICK_SET_SELECTED, id))
            ids.push_back(id);
        return ids;
    }
    std::vector<uint32_t> Raster()
    {
        HDC dc = View_WindowDC(view);
        RECT r;
        Win_GetClientRect(view, &r);
        std::vector<uint32_t> px;
        for (int32_t y = 0; y < r.bottom; y += 1)
            for (int32_t x = 0; x < r.right; x += 1) px.push_back(GetPixel(dc, x, y));
        return px;
    }
};

TEST_F(PickTest, SingleClicksFillFieldsByControlId)
{
    const POINT n12 = Pixel(1, 2, 0);
    Click(11101, n12);
    EXPECT_EQ(Text(dlg, 11101), "12");
    EXPECT_TRUE(Pick_FieldFilled());

    // a click on the focused Y field fills X, Y and Z and moves past Z
    Win_SetDlgItemText(dlg, 11101, "");
    const POINT p = Pixel(3, 1, 0);
    Click(10012, p);
    double x = std::stod(Text(dlg, 10011)), y = std::stod(Text(dlg, 10012)), z = std::stod(Text(dlg, 10013));
    EXPECT_NEAR(x, 3, 0.05);
    EXPECT_NEAR(y, 1, 0.05);
    EXPECT_NEAR(z, 0, 1e-9);
    EXPECT_EQ(Win_GetDlgCtrlID(Win_GetFocus()), 11801);

    // a button with the focus: the message and nothing written
    Click(IDOK, n12);
    EXPECT_TRUE(Printed("Can not Pick."));

    // a load-set combo in a view without a load set stays as it was
    Win_SetDlgItemText(dlg, 19508, "keep");
    Click(19508, n12);
    EXPECT_EQ(Text(dlg, 19508), "keep");
}

TEST_F(PickTest, NearestNodeRules)
{
    // equal distance: the lower ID; a node on the no-pick layer is never taken, even alone nearest
    AddNode(40, 1, 2, 0, 1);  // same place as node 12
    AddNode(41, 3.05, 3.05, 0, 9999);
    View_SetNoPickLayer(9999);
    Click(11101, Pixel(1, 2, 0));
    EXPECT_EQ(Text(dlg, 11101), "12");
    Click(11101, Pixel(3.05, 3.05, 0));
    EXPECT_EQ(Text(dlg, 11101), "19");
    View_SetNoPickLayer(0);
    // a mouse message for a window that is no view changes nothing
    EXPECT_FALSE(View_PickMouse(dlg, WM_LBUTTONDOWN, VIEW_MK_LBUTTON, At(Pixel(0, 0, 0))));
}

// More nodes than the pick reads from the pages at a time: the nearest one is found in a later
// chunk, and of two at one place the lower ID wins even when a chunk ends between them.
TEST_F(PickTest, NearestNodeAmongManyIsFoundInAnyChunk)
{
    for (int32_t id = 1000; id < 19000; id++) AddNode(id, 50, 50, 0, 1);
    AddNode(18500, 3.3, 0.7, 0, 1);
    AddNode(17400, -0.4, 2.6, 0, 1);
    AddNode(1020, -0.4, 2.6, 0, 1);
    Click(11101, Pixel(3.3, 0.7, 0));
    EXPECT_EQ(Text(dlg, 11101), "18500");
    Click(11101, Pixel(-0.4, 2.6, 0));
    EXPECT_EQ(Text(dlg, 11101), "1020");
}

TEST_F(PickTest, SnapToNodeWithFullPrecisionAndFlagRotation)
{
    Pick_SetSnapMode(SNAP_NODE, false);
    Pick_Workplane()->full_precision = 1;
    Click(10011, Pixel(1.1, 2.1, 0));
    EXPECT_EQ(Text(dlg, 10011), "XND(12)");
    EXPECT_EQ(Text(dlg, 10012), "YND(12)");
    EXPECT_EQ(Text(dlg, 10013), "ZND(12)");

    // only X and Y on: X and Y, then Z alone; single coordinate: X, Y, Z, X
    Pick_SetSnapMode(SNAP_SCREEN, false);
    Pick_Workplane()->full_precision = 0;
    struct Step {
        uint8_t x, y, z;
    };
    CoordPickFlags* f = Pick_CoordFlags();
    *f = CoordPickFlags{1, 1, 0, 0};
    const std::vector<Step> pairs = {{1, 1, 0}, {0, 0, 1}, {1, 1, 0}};
    for (const Step& s : pairs) {
        EXPECT_EQ(f->x, s.x);
        EXPECT_EQ(f->y, s.y);
        EXPECT_EQ(f->z, s.z);
        Click(10011, Pixel(1, 1, 0));
    }
    *f = CoordPickFlags{1, 0, 0, 1};
    const std::vector<Step> singles = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}};
    for (const Step& s : singles) {
        EXPECT_EQ(f->x, s.x);
        EXPECT_EQ(f->y, s.y);
        EXPECT_EQ(f->z, s.z);
        Click(10011, Pixel(1, 1, 0));
    }
}

TEST_F(PickTest, RegionBoxesEitherWayAndRemoveMode)
{
    OpenNodeSelection(1);
    const POINT a = Pixel(0.5, 0.5, 0), b = Pixel(2, 2, 0);  // node 13 at (2, 2) lies on the edge
    Drag(a, b, VIEW_MK_SHIFT);
    std::vector<int32_t> got = Selected();
    EXPECT_EQ(got, (std::vector<int32_t>{7, 8, 12, 13}));
    Db_DeleteSet(DBT_ID_RANGES, 1);
    Drag(b, a, VIEW_MK_SHIFT);
    EXPECT_EQ(Selected(), got);

    // Remove mode: a box over selected and unselected nodes takes only the selected ones
    Sel_State().addMode = 0;
    Drag(Pixel(1.5, -0.5, 0), Pixel(3.5, 1.5, 0), VIEW_MK_SHIFT);  // nodes 3, 4, 8, 9
    EXPECT_EQ(Selected(), (std::vector<int32_t>{7, 12, 13}));
    int32_t records = 0;
    for (int32_t r : Db_Ids(DBT_ID_RANGES, 1)) {
        IdRangeRecord rec{};
        int32_t key = r;
        ASSERT_TRUE(Db_ReadAs(DBT_ID_RANGES, key, &rec, 1));
        if (rec.mode == 0) {
            EXPECT_EQ(rec.from, 8);  // 3, 4 and 9 were never selected
        }
        records++;
    }
    EXPECT_GE(records, 2);
}

TEST_F(PickTest, InsideTestsOfShapes)
{
    RubberBandState& rb = Pick_Feedback();
    // a five-pointed star drawn as one self-crossing outline: tips in, the pentagon out
    rb.regionActive = 1;
    const double R = 10;
    std::vector<std::pair<double, double>> star;
    for (int k = 0; k < 5; k++) {
        const double a = M_PI / 2 + k * 4 * M_PI / 5;
        star.push_back({R * std::cos(a), R * std::sin(a)});
    }
    rb.regionCount = 0;
    for (auto& p : star) {
        rb.regionPlane[rb.regionCount][0] = p.first;
        rb.regionPlane[rb.regionCount][1] = p.second;
        rb.regionCount++;
    }
    rb.regionPlane[rb.regionCount][0] = star[0].first;
    rb.regionPlane[rb.regionCount][1] = star[0].second;
    rb.regionCount++;
    rb.planeBox[0] = rb.planeBox[2] = -R;
    rb.planeBox[1] = rb.planeBox[3] = R;
    EXPECT_TRUE(Pick_InsideShape(SHAPE_REGION_FREEHAND, 0, 8.5));     // the top tip
    EXPECT_FALSE(Pick_InsideShape(SHAPE_REGION_FREEHAND, 0, 0));      // the pentagon in the middle
    EXPECT_FALSE(Pick_InsideShape(SHAPE_REGION_FREEHAND, 9.5, 9.5));  // outside
    EXPECT_FALSE(Pick_InsideShape(77, 0, 8.5));                       // a code outside the table

    // circles and boxes include their boundary, whichever corner comes first
    rb.anchors[0].vx = 0;
    rb.anchors[0].vy = 0;
    Pick_Cursor().vx = 3;
    Pick_Cursor().vy = -4;
    struct Case {
        int32_t shape;
        double x, y;
        bool inside;
    } cases[] = {
        {SHAPE_DRAG_CIRCLE, 5, 0, true}, {SHAPE_DRAG_CIRCLE, 5.0001, 0, false}, {SHAPE_DRAG_BOX, 3, -4, true},
        {SHAPE_DRAG_BOX, 0, 0, true},    {SHAPE_DRAG_BOX, 1, -2, true},         {SHAPE_DRAG_BOX, 1, 0.1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shape << " at " << c.x << ", " << c.y);
        EXPECT_EQ(Pick_InsideShape(c.shape, c.x, c.y), c.inside);
    }
}

TEST_F(PickTest, RegionPointsStopAt998AndPolygonCloses)
{
    Pick_BeginRegion(SHAPE_REGION_FREEHAND);
    for (int32_t i = 0; i < 1000; i++) Pick_AddPolygonPoint(view, 0, MAKELPARAM((i % 2) * 10, (i / 2) * 3));
    EXPECT_EQ(Pick_Feedback().regionCount, PICK_REGION_MAX_POINTS);
    Pick_EndRegion();

    Pick_BeginRegion(SHAPE_REGION_POLYGON);
    Pick_AddPolygonPoint(view, 0, MAKELPARAM(10, 10));
    Pick_AddPolygonPoint(view, 0, MAKELPARAM(50, 10));
    Pick_AddPolygonPoint(view, 0, MAKELPARAM(11, 11));  // near the first with two points: added
    EXPECT_EQ(Pick_Feedback().regionCount, 3);
    Pick_AddPolygonPoint(view, 0, MAKELPARAM(11, 11));  // now it closes instead
    EXPECT_EQ(Pick_Feedback().regionCount, 3);
    Pick_EndRegion();
}

TEST_F(PickTest, FeedbackDrawnTwiceShowsOnceAndEraseRestores)
{
    Win_UpdateWindow(view);
    const std::vector<uint32_t> before = Raster();
    Pick_TrackCursor(view, 20, 20, true);
    Pick_SaveAnchor(0);
    Pick_SetShape(SHAPE_DRAG_BOX);
    Pick_DrawShape(true, SHAPE_DRAG_BOX, view, 0, MAKELPARAM(80, 60));
    const std::vector<uint32_t> once = Raster();
    EXPECT_NE(once, before);
    Pick_DrawShape(true, SHAPE_DRAG_BOX, view, 0, MAKELPARAM(80, 60));
    EXPECT_EQ(Raster(), once);
    Pick_EraseShape();
    EXPECT_EQ(Raster(), before);
    Pick_DrawShape(true, 77, view, 0, MAKELPARAM(80, 60));  // outside the table: nothing drawn
    EXPECT_EQ(Raster(), before);
}

TEST_F(PickTest, NearestCurvePointOfAMissingCurveIsRefused)
{
    ViewDrawState ds;
    ViewRecord rec;
    ASSERT_GE(View_BeginDraw(view, &ds, &rec, true), 0);
    PickCursor c{};
    c.x = 7;
    EXPECT_FALSE(Pick_NearestCurvePoint(&ds, 5, &c));
    EXPECT_EQ(c.x, 7);
    View_EndDraw(view, &ds);
}

class PickElementTest : public PickTest {
protected:
    void SetUp() override
    {
        PickTest::SetUp();
        // two quads over the same square of the grid, quad 2 nearer the viewer (z = 1)
        AddNode(101, 1, 1, 1, 1);
        AddNode(102, 2, 1, 1, 1);
        AddNode(103, 2, 2, 1, 1);
        AddNode(104, 1, 2, 1, 1);
        MaterialRecord m{};
        std::strcpy(m.title, "Steel");
        ASSERT_TRUE(Put(DBT_MATERIAL, SET_MAIN, 5, &m));
        PropertyRecord p{};
        p.material = 5;
        ASSERT_TRUE(Put(DBT_PROPERTY, SET_MAIN, 3, &p));
        ElementRecord e{};
        e.topology = TOPO_QUAD4;
        e.elemType = ELEM_PLATE;
        e.property = 3;
        e.layer = 1;
        const int32_t lower[4] = {7, 8, 13, 12}, upper[4] = {101, 102, 103, 104};
        std::memcpy(e.node, lower, sizeof lower);
        ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, 1, &e));
        std::memcpy(e.node, upper, sizeof upper);
        ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, 2, &e));
        // a gap element with no material sits right under the click
        ElementRecord g{};
        g.topology = TOPO_LINE2;
        g.elemType = ELEM_GAP;
        g.property = 3;
        g.layer = 1;
        g.node[0] = 19;
        g.node[1] = 20;
        ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, 3, &g));
        Db_Header()->extentsStale = 1;
    }
};

TEST_F(PickElementTest, FrontTakesTheNearerQuadAndMaterialFieldsSkipElementsWithout)
{
    const POINT middle = Pixel(1.5, 1.5, 0);
    Pick_SetMode(PICK_FRONT);
    Click(11131, middle);
    EXPECT_EQ(Text(dlg, 11131), "2");
    EXPECT_EQ(Pick_CandidateDialog(), 0u);

    // Query over both: a list of both, the nearer first (taken here without the Select list)
    Pick_SetMode(PICK_QUERY);
    ViewDrawState ds;
    ViewRecord rec;
    ASSERT_GE(View_BeginDraw(view, &ds, &rec, true), 0);
    Pick_OnMouseMove(view, 0, At(middle));
    int32_t element = -1;
    Pick_Element(&ds, 0, Pick_Cursor().vx, Pick_Cursor().vy, 0, true, 8, &element);
    EXPECT_EQ(element, 2);
    View_EndDraw(view, &ds);

    Pick_SetMode(PICK_NORMAL);
    Click(11220, Pixel(3.5, 3.1, 0));  // nearest the gap element, which has no material
    EXPECT_EQ(Text(dlg, 11220).substr(0, 3), "5..");
}

TEST_F(PickTest, RegionPicksAreRecordedAsSelectionKeystrokes)
{
    OpenNodeSelection(1);
    const std::string path = dir + "/region.prg";
    ASSERT_TRUE(Prg_RecordToFile(path.c_str()));
    Drag(Pixel(-0.5, -0.5, 0), Pixel(2.5, 0.5, 0), VIEW_MK_SHIFT);  // nodes 1, 2 and 3
    Prg_StopRecording();
    Prg_CloseRecording();
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char buf[512] = "";
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = 0;
    EXPECT_NE(std::string(buf).find("<A-I>1<A-T>3<A-B>1<A-M>"), std::string::npos) << buf;
}

namespace {
std::vector<std::vector<int32_t>> s_painted;  // change-log records at each highlight paint
void CollectPaint()
{
    std::vector<int32_t> ids;
    for (int32_t r : Db_Ids(DBT_CHANGE_LOG)) {
        int32_t e[4] = {};
        int32_t key = r;
        if (Db_ReadBytes(DBT_CHANGE_LOG, key, e, sizeof e)) ids.push_back(e[2]);
    }
    s_painted.push_back(ids);
    Db_ClearChangeLog();
}
bool s_track = true;
}  // namespace

TEST_F(PickTest, PreHighlightRepaintsOnlyTheTwoChangedNodes)
{
    Win_UpdateWindow(view);  // painted: a later paint would drop the highlight
    s_painted.clear();
    Pick_HighlightReset();
    Pick_SetHighlightPaint(CollectPaint);
    Pick_SetTrackPickReader([]() { return s_track; });
    Db_ClearChangeLog();
    Win_SetFocus(Win_GetDlgItem(dlg, 11101));
    auto move = [&](double x, double y, WPARAM keys) {
        Win_PostMessage(view, WM_MOUSEMOVE, keys, At(Pixel(x, y, 0)));
        Win_PumpMessages();
    };
    move(1, 2, 0);
    move(1.05, 2.05, 0);  // the same node: nothing repainted
    move(2, 2, 0);
    move(3, 3, VIEW_MK_LBUTTON);  // a button held: the highlight stays
    ASSERT_EQ(s_painted.size(), 2u);
    EXPECT_EQ(s_painted[0], (std::vector<int32_t>{12}));
    EXPECT_EQ(s_painted[1], (std::vector<int32_t>{12, 13}));
    EXPECT_EQ(Pick_Cursor().highlightId, 13);
    EXPECT_EQ(Text(dlg, 11101), "");  // hovering writes nothing

    s_track = false;  // TrackPick off: nothing is ever highlighted
    move(4, 4, 0);
    EXPECT_EQ(s_painted.size(), 2u);
    s_track = true;
    Pick_SetHighlightPaint(nullptr);
    Pick_SetTrackPickReader(nullptr);
}

TEST_F(PickTest, ConstraintAndLoadFiltersNarrowNodePicks)
{
    NodalConstraintRecord tx{};
    tx.dof[0] = 1;
    ASSERT_TRUE(Put(DBT_CONSTRAINT, 1, 12, &tx));
    NodalConstraintRecord rx{};
    rx.dof[3] = 1;
    ASSERT_TRUE(Put(DBT_CONSTRAINT, 1, 18, &rx));
    PickFilterSettings& f = Pick_Filters();
    f.constraintAllSets = 0;
    f.constraintSet = 1;
    const uint8_t onlyRx[6] = {0, 0, 0, 1, 0, 0};
    std::memcpy(f.dof, onlyRx, sizeof onlyRx);
    int32_t list = 0;
    ASSERT_TRUE(Pick_BuildFilterList(DBT_NODE, 1, false, false, true, false, &list));
    EXPECT_FALSE(IdList_Contains(DBT_ID_BITS, list, 12));  // constrained in TX only
    EXPECT_TRUE(IdList_Contains(DBT_ID_BITS, list, 18));

    // Between 10 and 20: a force of (6, 8, 0) passes, one of (0, 0, 25) does not
    auto force = [&](int32_t id, int32_t node, double x, double y, double z) {
        LoadRecord r{};
        r.entity = node;
        r.kind = 1;
        r.dir[0] = r.dir[1] = r.dir[2] = 1;
        r.value[0] = x;
        r.value[1] = y;
        r.value[2] = z;
        ASSERT_TRUE(Put(DBT_LOAD, 2, id, &r));
    };
    force(1, 3, 6, 8, 0);
    force(2, 4, 0, 0, 25);
    f.loadAllSets = 0;
    f.loadSet = 2;
    f.loadType = 1;
    f.magnitudeMode = 3;
    f.minimum = 10;
    f.maximum = 20;
    Db_DeleteSet(DBT_ID_BITS, list);
    ASSERT_TRUE(Pick_BuildFilterList(DBT_NODE, 1, false, false, false, true, &list));
    EXPECT_TRUE(IdList_Contains(DBT_ID_BITS, list, 3));
    EXPECT_FALSE(IdList_Contains(DBT_ID_BITS, list, 4));
    Db_DeleteSet(DBT_ID_BITS, list);

    struct Mode {
        uint8_t mode;
        double value;
        bool passes;
    } modes[] = {{0, -5, true}, {1, 20, true},  {1, 19.9, false}, {2, 10, true},  {2, 10.1, false},
                 {3, 15, true}, {4, 15, false}, {4, 9.9, true},   {4, 20.1, true}};
    for (const Mode& m : modes) {
        f.magnitudeMode = m.mode;
        EXPECT_EQ(Pick_LoadMagnitudeFilter(m.value), m.passes) << int(m.mode) << " " << m.value;
    }

    // a free-edge filter in a view without free edges leaves nothing to pick: a beep, no value
    Pick_SetFreeEdgeFilter(true);
    EXPECT_FALSE(Pick_BuildFilterList(DBT_NODE, 1, true, false, false, false, &list));
    Click(11101, Pixel(1, 2, 0));
    EXPECT_EQ(Text(dlg, 11101), "");
    Pick_SetFreeEdgeFilter(false);
    Pick_HighlightReset();
}

TEST_F(PickTest, WindowProcedureWheelActivationAndReleasedShift)
{
    // the wheel posts one zoom command per message, in for a forward turn
    Win_SendMessage(view, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    Win_SendMessage(view, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<uint16_t>(-120)), 0);
    std::vector<WPARAM> posted;
    MSG m;
    while (Win_PeekMessage(&m, view, WM_COMMAND, WM_COMMAND, PM_REMOVE)) posted.push_back(m.wParam);
    EXPECT_EQ(posted, (std::vector<WPARAM>{VIEW_CMD_WHEEL_ZOOM_IN, VIEW_CMD_WHEEL_ZOOM_OUT}));

    // a click during a command does not activate the view
    EXPECT_EQ(Win_SendMessage(view, WM_MOUSEACTIVATE, 0, 0), 3);

    // Shift let go before the button: the box is erased and nothing is selected
    OpenNodeSelection(1);
    Win_SetFocus(Win_GetDlgItem(dlg, 11101));
    const POINT a = Pixel(-0.5, -0.5, 0), b = Pixel(4.5, 4.5, 0);
    Win_PostMessage(view, WM_MOUSEMOVE, VIEW_MK_SHIFT, At(a));
    Win_PostMessage(view, WM_LBUTTONDOWN, VIEW_MK_SHIFT | VIEW_MK_LBUTTON, At(a));
    Win_PostMessage(view, WM_MOUSEMOVE, VIEW_MK_LBUTTON, At(b));
    Win_PostMessage(view, WM_LBUTTONUP, 0, At(b));
    Win_PumpMessages();
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(Pick_Feedback().shapeCode, 0);
}

TEST_F(PickTest, CurvesAndCoordinateSystems)
{
    // a line from (0, 4.5) to (4, 4.5) over the grid: a click near it fills the curve and the
    // triplet after the curve field with the cursor position
    PointRecord p{};
    p.layer = 1;
    p.x = 0;
    p.y = 4.5;
    ASSERT_TRUE(Put(DBT_POINT, SET_MAIN, 1, &p));
    p.x = 4;
    ASSERT_TRUE(Put(DBT_POINT, SET_MAIN, 2, &p));
    CurveRecord line{};
    line.kind = CURVE_LINE;
    line.point[0] = 1;
    line.point[1] = 2;
    line.layer = 1;
    ASSERT_TRUE(Put(DBT_CURVE, SET_MAIN, 6, &line));
    Click(11201, Pixel(3, 4.4, 0));
    EXPECT_EQ(Text(dlg, 11201), "6");
    BoundaryRecord b{};
    b.curve[0] = 6;
    b.curveFlags[0] = BND_LOOP_LAST;
    ASSERT_TRUE(Put(DBT_BOUNDARY, SET_MAIN, 4, &b));
    Click(11280, Pixel(2, 4.4, 0));  // the mean of the line's ends
    EXPECT_EQ(Text(dlg, 11280), "4");
    EXPECT_NEAR(std::stod(Text(dlg, 10201)), 3, 0.05);
    EXPECT_NEAR(std::stod(Text(dlg, 10202)), 4.4, 0.05);

    // the origin of system 5 nearer than any node: 5; nearer a node of definition system 0: 0
    CsysRecord cs{};
    cs.origin[0] = 2.5;
    cs.origin[1] = 2.5;
    cs.layer = 1;
    std::strcpy(cs.title, "Local");
    ASSERT_TRUE(Put(DBT_CSYS, SET_MAIN, 5, &cs));
    Click(19501, Pixel(2.45, 2.5, 0));
    EXPECT_EQ(Text(dlg, 19501).substr(0, 3), "5..");
    Click(19501, Pixel(0.05, 0, 0));
    EXPECT_EQ(Text(dlg, 19501).substr(0, 3), "0..");
}

TEST_F(PickTest, SurfacesByTheirCentreAndUnderTheCursor)
{
    // two flat squares over the grid, the second one higher (nearer the viewer)
    auto square = [&](int32_t sid, double x0, double z) {
        const double xy[4][2] = {{x0, 0}, {x0 + 2, 0}, {x0 + 2, 2}, {x0, 2}};
        for (int32_t k = 0; k < 4; k++) {
            PointRecord p{};
            p.layer = 1;
            p.x = xy[k][0];
            p.y = xy[k][1];
            p.z = z;
            ASSERT_TRUE(Put(DBT_POINT, SET_MAIN, sid * 10 + k, &p));
        }
        SurfaceRecord s{};
        s.kind = SURF_BILINEAR;
        s.layer = 1;
        s.divisionsS = s.divisionsT = 2;
        for (int32_t k = 0; k < 4; k++) {
            CurveRecord c{};
            c.kind = CURVE_LINE;
            c.layer = 1;
            c.point[0] = sid * 10 + k;
            c.point[1] = sid * 10 + (k + 1) % 4;
            ASSERT_TRUE(Put(DBT_CURVE, SET_MAIN, sid * 10 + k, &c));
            s.curve[k] = sid * 10 + k;
        }
        ASSERT_TRUE(Put(DBT_SURFACE, SET_MAIN, sid, &s));
    };
    square(1, 0, 0);
    square(2, 1, 1);
    Click(11251, Pixel(0.9, 1, 0));
    EXPECT_EQ(Text(dlg, 11251), "1");
    Pick_SetMode(PICK_FRONT);
    Click(11251, Pixel(1.5, 1, 0));  // over both: the higher square
    EXPECT_EQ(Text(dlg, 11251), "2");
    Pick_SetMode(PICK_NORMAL);

    // a volume is picked through its faces: only the square that is its face counts
    VolumeRecord v{};
    v.surface[0] = 2;
    v.layer = 1;
    ASSERT_TRUE(Put(DBT_VOLUME, SET_MAIN, 8, &v));
    SolidVolumeEntry e{DBT_VOLUME, 0};
    ASSERT_TRUE(Put(DBT_SOLID_VOLUME, SET_MAIN, 8, &e));
    Click(11261, Pixel(0.9, 1, 0));  // nearer the first square, which belongs to no volume
    EXPECT_EQ(Text(dlg, 11261), "8");
}

TEST_F(PickElementTest, QueryListsBothQuadsNearerFirstAndARightClickMovesOn)
{
    // the Select list opens over both quads with the nearer one selected; a right click in the
    // view moves to the other, a left click takes it
    Pick_SetMode(PICK_QUERY);
    const POINT middle = Pixel(1.5, 1.5, 0);
    Win_SetFocus(Win_GetDlgItem(dlg, 11131));
    Win_PostMessage(view, WM_MOUSEMOVE, 0, At(middle));
    Win_PostMessage(view, WM_LBUTTONDOWN, VIEW_MK_LBUTTON, At(middle));
    Win_PostMessage(view, WM_RBUTTONUP, 0, At(middle));
    Win_PostMessage(view, WM_LBUTTONDOWN, VIEW_MK_LBUTTON, At(middle));
    Win_PumpMessages();
    EXPECT_EQ(Text(dlg, 11131), "1");
    EXPECT_EQ(Pick_CandidateDialog(), 0u);
    Pick_SetMode(PICK_NORMAL);
}

TEST_F(PickElementTest, TypeFieldOfTheShapeChoiceTakesTopologyPlusOneAndPressesMore)
{
    Sel_State().entityType = DBT_ELEMENT;
    s_morePresses = 0;
    Click(19103, Pixel(1.5, 1.5, 0));
    EXPECT_EQ(Text(dlg, 19103), "5");  // a quadrilateral of topology 4
    EXPECT_EQ(s_morePresses, 1);
}

namespace {
int32_t PolygonFromPickMenu(HWND, int32_t, int32_t, int32_t menuId, int32_t, int32_t, int32_t)
{
    return menuId == 2670 ? 0 : 2674;  // the Pick menu's Polygon
}
}  // namespace

TEST_F(PickTest, PickMenuPolygonInTheSelectionDialogSelectsTheNodesInside)
{
    SelectUiHooks hooks{};
    hooks.trackMethodPopup = PolygonFromPickMenu;
    hooks.finishRegion = [](HWND, int32_t) { Pick_FinishRegion(); };
    Sel_SetUiHooks(&hooks);
    Win_DestroyWindow(dlg);
    dlg = 0;
    // the user moves over the view (the selection's ID field keeps the focus), chooses Pick,
    // Polygon, clicks four corners around nodes 7, 8, 12 and 13, double-clicks and presses OK
    const POINT corners[4] = {Pixel(0.5, 0.5, 0), Pixel(2.5, 0.5, 0), Pixel(2.5, 2.5, 0), Pixel(0.5, 2.5, 0)};
    WinNull_InputMessage(view, WM_MOUSEMOVE, 0, At(corners[0]));
    WinNull_InputKeystroke('C', WINKEY_ALT);
    for (const POINT& p : corners) {
        WinNull_InputMessage(view, WM_MOUSEMOVE, 0, At(p));
        WinNull_InputMessage(view, WM_LBUTTONDOWN, VIEW_MK_LBUTTON, At(p));
        WinNull_InputMessage(view, WM_LBUTTONUP, 0, At(p));
    }
    WinNull_InputMessage(view, WM_LBUTTONDBLCLK, VIEW_MK_LBUTTON, At(corners[3]));
    WinNull_InputKeystroke('O', WINKEY_ALT);
    const int32_t n = Dlg_SelectEntities(0, SEL_MODE_IDS, 0, 7, DBT_NODE, 0, DBT_ID_RANGES, 1, 1, DBT_ID_BITS, 1, 1, 1);
    EXPECT_EQ(n, 4);
    std::vector<int32_t> got;
    for (int32_t id = IdList_Next(DBT_ID_BITS, 1, -1); !Id_IsNone(id); id = IdList_Next(DBT_ID_BITS, 1, id))
        got.push_back(id);
    EXPECT_EQ(got, (std::vector<int32_t>{7, 8, 12, 13}));
    Sel_SetUiHooks(nullptr);
}

TEST_F(PickTest, CurvesInACircleWithAndWithoutAllInside)
{
    // a line from node 13's place (2, 2) far out to (9, 2), points 1 and 2
    PointRecord p{};
    p.layer = 1;
    p.x = 2;
    p.y = 2;
    ASSERT_TRUE(Put(DBT_POINT, SET_MAIN, 1, &p));
    p.x = 9;
    ASSERT_TRUE(Put(DBT_POINT, SET_MAIN, 2, &p));
    CurveRecord line{};
    line.kind = CURVE_LINE;
    line.layer = 1;
    line.point[0] = 1;
    line.point[1] = 2;
    ASSERT_TRUE(Put(DBT_CURVE, SET_MAIN, 3, &line));
    struct Case {
        bool allInside;
        std::vector<int32_t> selected;
    } cases[] = {{false, {3}}, {true, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.allInside);
        Db_DeleteSet(DBT_ID_RANGES, 1);
        OpenNodeSelection(1);
        Sel_State().entityType = DBT_CURVE;
        Pick_SetAllInside(c.allInside);
        Drag(Pixel(2, 2, 0), Pixel(3, 2, 0), VIEW_MK_CONTROL, 11701);  // a circle of radius 1 about (2, 2)
        EXPECT_EQ(Selected(), c.selected);
    }
    Pick_SetAllInside(false);
}

TEST_F(PickTest, ZoomBoxCornerKeepsItsPlaceInPercentWhenTheWindowIsResized)
{
    Pick_TrackCursor(view, 40, 30, true);
    Pick_SaveAnchor(0);
    const double px = Pick_Feedback().anchors[0].percentX, py = Pick_Feedback().anchors[0].percentY;
    RECT before;
    Win_GetClientRect(view, &before);
    RECT w;
    Win_GetWindowRect(view, &w);
    Win_MoveWindow(view, w.left, w.top, (w.right - w.left) * 2, (w.bottom - w.top) * 2, false);
    RECT after;
    Win_GetClientRect(view, &after);
    ASSERT_GT(after.right, before.right);
    int32_t x = 0, y = 0;
    View_PercentToClient(view, px, py, &x, &y);
    EXPECT_NEAR(x, px / 100.0 * after.right, 1.0);
    EXPECT_NEAR(y, py / 100.0 * after.bottom, 1.0);
    // the drawn box starts at that corner
    HDC dc = View_WindowDC(view);
    const COLORREF under = GetPixel(dc, x, y);
    Pick_DrawShape(true, SHAPE_BOX, view, 0, MAKELPARAM(x + 40, y + 40));
    EXPECT_NE(GetPixel(dc, x, y), under);
    Pick_EraseShape();
    EXPECT_EQ(GetPixel(dc, x, y), under);
}

TEST_F(PickTest, SolidEdgeWithoutEndPointsIsTestedByItsStoredFacets)
{
    // an engine edge whose end points are not set: its facet polyline runs from (3.5, 0.5) to
    // (3.5, 3.5) in two chunks
    CurveRecord edge{};
    edge.kind = CURVE_SOLID_EDGE;
    edge.layer = 1;
    ASSERT_TRUE(Put(DBT_CURVE, SET_MAIN, 9, &edge));
    for (int32_t chunk = 1; chunk <= 2; chunk++) {
        EdgePolylineRecord r{};
        r.count = 2;
        r.point[0][0] = r.point[1][0] = 3.5;
        r.point[0][1] = chunk == 1 ? 0.5 : 2.0;
        r.point[1][1] = chunk == 1 ? 2.0 : 3.5;
        r.last = chunk == 2 ? 1 : 0;
        ASSERT_TRUE(Put(DBT_EDGE_POLYLINE, chunk, 9, &r));
    }
    struct Case {
        bool allInside;
        std::vector<int32_t> selected;
    } cases[] = {{false, {9}}, {true, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.allInside);
        Db_DeleteSet(DBT_ID_RANGES, 1);
        OpenNodeSelection(1);
        Sel_State().entityType = DBT_CURVE;
        Pick_SetAllInside(c.allInside);
        Drag(Pixel(3, 3, 0), Pixel(4, 4, 0), VIEW_MK_SHIFT, 11701);  // holds only the last facet point
        EXPECT_EQ(Selected(), c.selected);
    }
    Pick_SetAllInside(false);
}

TEST_F(PickTest, BoundaryUnderTheCursorInFrontMode)
{
    // a square boundary from (0.5, 0.5) to (3.5, 3.5): in Front mode a click inside takes it, one
    // outside finds nothing
    const double xy[4][2] = {{0.5, 0.5}, {3.5, 0.5}, {3.5, 3.5}, {0.5, 3.5}};
    BoundaryRecord b{};
    for (int32_t k = 0; k < 4; k++) {
        PointRecord p{};
        p.layer = 1;
        p.x = xy[k][0];
        p.y = xy[k][1];
        ASSERT_TRUE(Put(DBT_POINT, SET_MAIN, 51 + k, &p));
    }
    for (int32_t k = 0; k < 4; k++) {
        CurveRecord c{};
        c.kind = CURVE_LINE;
        c.layer = 1;
        c.point[0] = 51 + k;
        c.point[1] = 51 + (k + 1) % 4;
        ASSERT_TRUE(Put(DBT_CURVE, SET_MAIN, 51 + k, &c));
        b.curve[k] = 51 + k;
    }
    b.curveFlags[0] = BND_LOOP_FIRST;
    b.curveFlags[3] = BND_LOOP_LAST;
    b.planeX[0] = 1;
    b.planeY[1] = 1;
    b.planeNormal[2] = 1;
    ASSERT_TRUE(Put(DBT_BOUNDARY, SET_MAIN, 4, &b));
    Pick_SetMode(PICK_FRONT);
    Click(11280, Pixel(1, 3, 0));
    EXPECT_EQ(Text(dlg, 11280), "4");
    Win_SetDlgItemText(dlg, 11280, "");
    Click(11280, Pixel(4, 4, 0));
    EXPECT_EQ(Text(dlg, 11280), "");
    Pick_SetMode(PICK_NORMAL);
}

TEST_F(PickTest, DamagedRecordsArePassedOver)
{
    // an element of an unknown topology with missing and negative nodes, a solid face whose facet
    // head promises triangles that are not there, a contact entry with a face number out of range
    ElementRecord bad{};
    bad.topology = 77;
    bad.elemType = ELEM_PLATE;
    bad.layer = 1;
    bad.node[0] = -5;
    bad.node[1] = 999999;
    ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, 1, &bad));
    ElementRecord quad{};
    quad.topology = TOPO_QUAD4;
    quad.elemType = ELEM_PLATE;
    quad.layer = 1;
    const int32_t nodes[4] = {1, 2, 7, 6};
    std::memcpy(quad.node, nodes, sizeof nodes);
    ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, 2, &quad));
    SurfaceRecord face{};
    face.kind = SURF_SOLID_FACE;
    face.layer = 1;
    ASSERT_TRUE(Put(DBT_SURFACE, SET_MAIN, 3, &face));
    const int32_t head[4] = {1000000, 0, 0, 0};
    ASSERT_TRUE(Put(43, 3, 1, head));

    ViewDrawState ds;
    ViewRecord rec;
    ASSERT_GE(View_BeginDraw(view, &ds, &rec, true), 0);
    double uvw[3];
    const double x = 0.5, y = 0.5, z = 0;
    View_ProjectEntity(&ds, 3, 0, uvw, &x, &y, &z);
    for (PickMode mode : {PICK_NORMAL, PICK_FRONT}) {
        SCOPED_TRACE(int(mode));
        Pick_SetMode(mode);
        int32_t element = -1;
        EXPECT_EQ(Pick_Element(&ds, 0, uvw[0], uvw[1], 0, false, 8, &element), 2);
        if (mode == PICK_FRONT) {
            EXPECT_EQ(Pick_Surface(&ds, 0, uvw[0], uvw[1], 0, false, 0, false), -1);
        }
        int32_t faceOf = -1;
        EXPECT_GT(Pick_ElementFace(&ds, 0, uvw[0], uvw[1], 0, false, &faceOf), 0);
        EXPECT_EQ(faceOf, 2);
    }
    Pick_SetMode(PICK_NORMAL);
    // a group limit whose group cannot be read limits to nothing
    double best = 0;
    EXPECT_EQ(Pick_FindNearest(&ds, DBT_NODE, 1, 3, uvw[0], uvw[1], &best, 0, false, false, 0), -1);
    View_EndDraw(view, &ds);
}

TEST_F(PickElementTest, AltClickInFrontModePicksOnceInQueryAndLeavesNormal)
{
    Pick_SetMode(PICK_FRONT);
    const POINT middle = Pixel(1.5, 1.5, 0);
    Win_SetFocus(Win_GetDlgItem(dlg, 11131));
    WinNull_InputKey(VK_MENU, true, true);
    WinNull_InputMessage(view, WM_MOUSEMOVE, 0, At(middle));
    WinNull_InputMessage(view, WM_LBUTTONDOWN, VIEW_MK_LBUTTON, At(middle));  // the Select list opens
    WinNull_InputMessage(view, WM_RBUTTONUP, 0, At(middle));                  // on to the farther quad
    WinNull_InputMessage(view, WM_LBUTTONDOWN, VIEW_MK_LBUTTON, At(middle));  // taken
    WinNull_InputKey(VK_MENU, false, false);
    for (int32_t i = 0; i < 100 && WinNull_PendingInput() > 0; i++) {
        Win_WaitMessage();
        Win_PumpMessages();
    }
    Win_PumpMessages();
    EXPECT_EQ(Text(dlg, 11131), "1");  // Front alone would have taken quad 2 without a list
    EXPECT_EQ(Pick_Mode(), PICK_NORMAL);
}

TEST_F(PickTest, DoubleClickAfterAFilledFieldPressesOkAndProceedOffCancels)
{
    s_buttons.clear();
    Click(11101, Pixel(1, 2, 0));
    ASSERT_EQ(Text(dlg, 11101), "12");
    Win_PostMessage(view, WM_LBUTTONDBLCLK, VIEW_MK_LBUTTON, At(Pixel(1, 2, 0)));
    Win_PumpMessages();
    // the messages window's right click during a command: only the waiting dialog's Cancel
    Pick_IntoDialogField(false, 0, false);
    Win_PumpMessages();
    EXPECT_EQ(s_buttons, (std::vector<int32_t>{IDOK, IDCANCEL}));
    EXPECT_EQ(Text(dlg, 11101), "12");
}

namespace {
bool s_edgeFilterSeen = false;
int32_t FreeEdgeMethodThenLook(HWND, int32_t, int32_t, int32_t menuId, int32_t, int32_t, int32_t)
{
    if (menuId != 3120) return 2638;    // the method menu: "ID - Free Edge"
    bool edge, face, constraint, load;  // the Pick menu: look at the filters while the dialog runs
    Pick_FilterFlags(&edge, &face, &constraint, &load);
    s_edgeFilterSeen = edge && !face && !constraint && !load;
    return 0;
}
}  // namespace

TEST_F(PickTest, FreeEdgeMethodFiltersPicksWhileTheSelectionRuns)
{
    SelectUiHooks hooks{};
    hooks.trackMethodPopup = FreeEdgeMethodThenLook;
    Sel_SetUiHooks(&hooks);
    s_edgeFilterSeen = false;
    WinNull_InputKeystroke('H', WINKEY_ALT);  // Method: ID - Free Edge, the dialog opens again
    WinNull_InputKeystroke('C', WINKEY_ALT);  // Pick: the hook looks at the filters
    WinNull_InputKeystroke(VK_ESCAPE, 0);
    Dlg_SelectEntities(0, SEL_MODE_IDS_GROUPS, 90, 7, DBT_NODE, 0, DBT_ID_RANGES, 1, 1, DBT_ID_BITS, 1, 1, 1);
    EXPECT_TRUE(s_edgeFilterSeen);
    bool edge = true, face = true, constraint = true, load = true;
    Pick_FilterFlags(&edge, &face, &constraint, &load);
    EXPECT_FALSE(edge || face || constraint || load);
    Sel_SetUiHooks(nullptr);
}
