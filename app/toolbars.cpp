// The toolbars: button tables and pages, placement at the dock sides, drawing, presses.
#include "app/toolbars.h"

#include <cstring>
#include <initializer_list>
#include <utility>

#include "app/app_entry.h"
#include "app/commands/cmd_dispatch.h"
#include "app/commands/cmd_status.h"
#include "app/commands/cmd_table.h"
#include "app/preferences.h"
#include "app/status_bar.h"
#include "input/prg_recorder.h"
#include "platform/gdi/dib.h"
#include "platform/res/res.h"
#include "platform/win/win.h"
#include "platform/win/win_paint.h"
#include "solids/binding/engine_binding.h"

namespace {

// Runs two button bars at the edges of the main window: bar 0 with fixed view buttons, bar 1 with
// a changing command page. Define turns each table entry into a position, which drawing and hit
// testing both read. A press goes from OnButtonDown through OnButtonUp to Act, which switches the
// page, changes button states or posts a command to the main window. The bars, the page and the
// current press are kept in s_tb. Toolbar_Create needs the main window and sets sizes and docks
// before it defines buttons.
constexpr const char* TOOLBAR_CLASS = "TARKO_Toolbar";
// BORDER is the strip between a bar's edge and its buttons, and the etched lines of Paint lie in
// it. A horizontal bar is therefore 25 + 2 * 4 = 33 pixels thick.
constexpr int32_t BORDER = 4, IMAGE_SIZE = 25, OVERLAP = 0;
constexpr int32_t PAGE_CURVES_FIRST = 612, PAGE_CURVES_LAST = 616;
constexpr int32_t PAGE_SURFACE_CURVES = 615, PAGE_SOLIDS = 618;
constexpr int32_t UPDATE_SURFACES_BUTTON = 7;  // on the surface-curves page
// These are indexes into VIEW_BAR, so moving an entry there means changing them too. The direction
// button and its three axis buttons are 5 to 8, the snap buttons 18 to 21.
constexpr int32_t BUTTON_ROTATION_DIRECTION = 5, BUTTON_SNAP_FIRST = 18, BUTTON_PICK_INSIDE = 22;
constexpr int32_t BUTTON_COPY = 23, BUTTON_PRINT = 24, PRESS_RETRIES = 10;
constexpr int32_t HELP_VIEW = 5051, TIP_VIEW = 5101, HELP_BASE = 5000, HELP_PAGE = 5300;
constexpr int32_t MOUSEACTIVATE_NOACTIVATE = 3;
// Button pictures: resource 610 for the view bar, the page number for the command bar; each
// holds the 25 normal images and then the 25 alternate ones side by side.
constexpr int32_t BITMAP_FIRST = 610, BITMAP_COUNT = 13, IMAGES_PER_BITMAP = 2 * TOOLBAR_BUTTONS;
constexpr int32_t HEIGHT_MARGIN = 0;

// One button of a table: the command it posts, or the page it opens (command 0), and its group.
struct ButtonDef {
    int32_t command;
    int32_t page;  // 0: none; -1: the last curve page
    // Each step in the number adds one gap before the button, so the numbers must not fall along a
    // table. Page 618 jumps from group 5 to 7 and gets a double gap there.
    int32_t group;
};

// The index of an entry also picks its image, its help number (5051 + index) and its tip (5101 +
// index), so a change of order has to be carried through to all three.
constexpr ButtonDef VIEW_BAR[TOOLBAR_BUTTONS] = {
    {CMD_TOOLBAR_DYNAMIC_ROTATION, 0, 0},
    {CMD_TOOLBAR_PAN_LEFT, 0, 1},
    {CMD_TOOLBAR_PAN_RIGHT, 0, 1},
    {CMD_TOOLBAR_PAN_UP, 0, 1},
    {CMD_TOOLBAR_PAN_DOWN, 0, 1},
    {0, 0, 2},
    {CMD_TOOLBAR_ROTATE_ABOUT_X, 0, 2},
    {CMD_TOOLBAR_ROTATE_ABOUT_Y, 0, 2},
    {CMD_TOOLBAR_ROTATE_ABOUT_Z, 0, 2},
    {CMD_TOOLBAR_ZOOM_IN, 0, 3},
    {CMD_TOOLBAR_ZOOM_OUT, 0, 3},
    {CMD_TOOLBAR_ZOOM, 0, 3},
    {CMD_TOOLBAR_UNZOOM, 0, 3},
    {CMD_TOOLBAR_CENTER, 0, 3},
    {CMD_TOOLBAR_VIEW_SELECT, 0, 4},
    {CMD_TOOLBAR_VIEW_QUICK_OPTIONS, 0, 4},
    {CMD_TOOLBAR_VIEW_STYLE, 0, 4},
    {CMD_TOOLBAR_VIEW_LAYERS, 0, 4},
    {CMD_TOOLBAR_SNAP_TO_SCREEN, 0, 5},
    {CMD_TOOLBAR_SNAP_TO_GRID, 0, 5},
    {CMD_TOOLBAR_SNAP_TO_POINT, 0, 5},
    {CMD_TOOLBAR_SNAP_TO_NODE, 0, 5},
    {CMD_TOOLBAR_PICK_ALL_INSIDE, 0, 6},
    {CMD_TOOLBAR_COPY_PICTURE, 0, 7},
    {CMD_TOOLBAR_PRINT, 0, 7},
};

struct PageDef {
    int32_t page;
    bool curveButtons;  // buttons 2 to 6 switch between the curve pages
    // Must match the entries written out below and the numbers in the page's PAGE_TIPS row,
    // because Toolbar_ShowPage reads this many of each.
    int32_t count;
    ButtonDef buttons[TOOLBAR_BUTTONS];
};

// Buttons 0 and 1 and 2 to 6 of the curve pages are filled in by ShowPage.
const PageDef PAGES[] = {
    {611,
     false,
     12,
     {{CMD_FILE_SAVE, 0, 0},
      {CMD_FILE_IMPORT_GEOMETRY, 0, 1},
      {CMD_FILE_IMPORT_ANALYSIS_MODEL, 0, 1},
      {CMD_FILE_EXPORT_ANALYSIS_MODEL, 0, 1},
      {CMD_FILE_IMPORT_ANALYSIS_RESULTS, 0, 1},
      {0, -1, 2},
      {0, 617, 2},
      {0, 618, 2},
      {0, 619, 3},
      {0, 620, 4},
      {0, 621, 4},
      {0, 622, 5}}},
    {612,
     true,
     22,
     {{},
      {},
      {},
      {},
      {},
      {},
      {},
      {CMD_GEOMETRY_CURVE_LINE_CONTINUOUS, 0, 3},
      {CMD_GEOMETRY_CURVE_LINE_COORDINATES, 0, 3},
      {CMD_GEOMETRY_CURVE_LINE_OFFSET, 0, 3},
      {CMD_GEOMETRY_CURVE_LINE_VECTORED, 0, 3},
      {CMD_GEOMETRY_CURVE_LINE_RECTANGLE, 0, 4},
      {CMD_GEOMETRY_CURVE_LINE_MIDLINE, 0, 5},
      {CMD_GEOMETRY_CURVE_LINE_POINT_AND_TANGENT, 0, 5},
      {CMD_GEOMETRY_CURVE_LINE_TANGENT, 0, 5},
      {CMD_GEOMETRY_CURVE_LINE_PARALLEL, 0, 5},
      {CMD_GEOMETRY_CURVE_LINE_ANGLE_TO_CURVE, 0, 5},
      {CMD_GEOMETRY_CURVE_LINE_AT_ANGLE, 0, 5},
      {CMD_GEOMETRY_CURVE_LINE_PROJECT_POINTS, 0, 5},
      {CMD_GEOMETRY_CURVE_LINE_VERTICAL, 0, 5},
      {CMD_GEOMETRY_CURVE_LINE_HORIZONTAL, 0, 5},
      {CMD_GEOMETRY_CURVE_LINE_PERPENDICULAR, 0, 5}}},
    {613,
     true,
     17,
     {{},
      {},
      {},
      {},
      {},
      {},
      {},
      {CMD_GEOMETRY_CURVE_CIRCLE_RADIUS, 0, 3},
      {CMD_GEOMETRY_CURVE_CIRCLE_DIAMETER, 0, 3},
      {CMD_GEOMETRY_CURVE_CIRCLE_CENTER, 0, 3},
      {CMD_GEOMETRY_CURVE_CIRCLE_POINT_TANGENT, 0, 3},
      {CMD_GEOMETRY_CURVE_CIRCLE_TANGENT_TO_CURVES, 0, 3},
      {CMD_GEOMETRY_CURVE_ARC_POINTS, 0, 4},
      {CMD_GEOMETRY_CURVE_ARC_CENTER_START_END, 0, 4},
      {CMD_GEOMETRY_CURVE_ARC_RADIUS_START_END, 0, 4},
      {CMD_GEOMETRY_CURVE_ARC_ANGLE_START_END, 0, 4},
      {CMD_GEOMETRY_CURVE_ARC_ANGLE_CENTER_START, 0, 4}}},
    {614,
     true,
     14,
     {{},
      {},
      {},
      {},
      {},
      {},
      {},
      {CMD_GEOMETRY_CURVE_SPLINE_CONTROL_POINTS, 0, 3},
      {CMD_GEOMETRY_CURVE_SPLINE_POINTS, 0, 3},
      {CMD_GEOMETRY_CURVE_SPLINE_TANGENTS, 0, 3},
      {CMD_GEOMETRY_CURVE_SPLINE_BLEND, 0, 3},
      {CMD_GEOMETRY_CURVE_SPLINE_OFFSET, 0, 3},
      {CMD_GEOMETRY_CURVE_SPLINE_PROJECT_CONTROL_POINTS, 0, 4},
      {CMD_GEOMETRY_CURVE_SPLINE_PROJECT_POINTS, 0, 4}}},
    {615,
     true,
     13,
     {{},
      {},
      {},
      {},
      {},
      {},
      {},
      {CMD_GEOMETRY_CURVE_FROM_SURFACE_UPDATE_SURFACES, 0, 3},
      {CMD_GEOMETRY_CURVE_FROM_SURFACE_INTERSECT, 0, 4},
      {CMD_GEOMETRY_CURVE_FROM_SURFACE_PROJECT, 0, 4},
      {CMD_GEOMETRY_CURVE_FROM_SURFACE_PROJECT_ALONG_VECTOR, 0, 4},
      {CMD_GEOMETRY_CURVE_FROM_SURFACE_PARAMETRIC_CURVE, 0, 4},
      {CMD_GEOMETRY_CURVE_FROM_SURFACE_SLICE, 0, 4}}},
    {616,
     true,
     14,
     {{},
      {},
      {},
      {},
      {},
      {},
      {},
      {CMD_MODIFY_TRIM, 0, 3},
      {CMD_MODIFY_BREAK, 0, 3},
      {CMD_MODIFY_EXTEND, 0, 3},
      {CMD_MODIFY_JOIN, 0, 3},
      {CMD_MODIFY_FILLET, 0, 3},
      {CMD_MODIFY_CHAMFER, 0, 3},
      {CMD_DELETE_GEOMETRY_CURVE, 0, 4}}},
    {617,
     false,
     10,
     {{0, 611, 0},
      {CMD_TOOLS_WORKPLANE, 0, 1},
      {CMD_GEOMETRY_SURFACE_CORNERS, 0, 2},
      {CMD_GEOMETRY_SURFACE_EDGE_CURVES, 0, 2},
      {CMD_GEOMETRY_SURFACE_ALIGNED_CURVES, 0, 2},
      {CMD_GEOMETRY_SURFACE_RULED, 0, 2},
      {CMD_GEOMETRY_SURFACE_EXTRUDE, 0, 2},
      {CMD_GEOMETRY_SURFACE_REVOLVE, 0, 2},
      {CMD_GEOMETRY_SURFACE_CYLINDER, 0, 3},
      {CMD_GEOMETRY_SURFACE_SPHERE, 0, 3}}},
    {618,
     false,
     19,
     {{0, 611, 0},
      {CMD_TOOLS_WORKPLANE, 0, 1},
      {CMD_WORKPLANE_ON_FACE, 0, 1},
      {CMD_GEOMETRY_SOLID_ACTIVATE, 0, 2},
      {CMD_GEOMETRY_BOUNDARY_SURFACE_FROM_CURVES, 0, 2},
      {CMD_SKETCH_BOUNDARY, 0, 3},
      {CMD_GEOMETRY_SOLID_EXTRUDE, 0, 3},
      {CMD_GEOMETRY_SOLID_REVOLVE, 0, 3},
      {CMD_GEOMETRY_SOLID_PRIMITIVES, 0, 3},
      {CMD_GEOMETRY_SOLID_FILLET, 0, 4},
      {CMD_GEOMETRY_SOLID_CHAMFER, 0, 4},
      {CMD_GEOMETRY_SOLID_ADD, 0, 5},
      {CMD_GEOMETRY_SOLID_REMOVE, 0, 5},
      {CMD_GEOMETRY_SOLID_SLICE, 0, 5},
      {CMD_GEOMETRY_SOLID_STITCH, 0, 5},
      {CMD_GEOMETRY_SOLID_SHELL, 0, 5},
      {0, 619, 7},
      {0, 620, 7},
      {0, 621, 7}}},
    {619,
     false,
     16,
     {{0, 611, 0},
      {CMD_MESH_MESH_CONTROL_SIZE_ALONG_CURVE, 0, 1},
      {CMD_MESH_MESH_CONTROL_SIZE_ON_SURFACE, 0, 1},
      {CMD_MESH_MESH_CONTROL_SIZE_ON_SOLID, 0, 1},
      {CMD_MESH_GEOMETRY_CURVE, 0, 2},
      {CMD_MESH_GEOMETRY_SURFACE, 0, 2},
      {CMD_MESH_GEOMETRY_SOLIDS, 0, 2},
      {CMD_MESH_BETWEEN, 0, 3},
      {CMD_MESH_REGION, 0, 3},
      {CMD_MESH_COPY_ELEMENT, 0, 3},
      {CMD_MESH_ROTATE_ELEMENT, 0, 3},
      {CMD_MESH_REFLECT_ELEMENT, 0, 3},
      {CMD_MESH_EXTRUDE_ELEMENT, 0, 4},
      {CMD_MESH_REVOLVE_ELEMENT, 0, 4},
      {0, 620, 6},
      {0, 621, 6}}},
    {620,
     false,
     9,
     {{0, 611, 0},
      {CMD_MODEL_CONSTRAINT_NODAL, 0, 1},
      {CMD_CONSTRAIN_NO_TRANSLATION, 0, 1},
      {CMD_CONSTRAIN_NO_ROTATION, 0, 1},
      {CMD_CONSTRAIN_FIXED, 0, 1},
      {CMD_MODEL_CONSTRAINT_EXPAND, 0, 2},
      {CMD_MODEL_CONSTRAINT_ON_POINT, 0, 3},
      {CMD_MODEL_CONSTRAINT_ON_CURVE, 0, 3},
      {CMD_MODEL_CONSTRAINT_ON_SURFACE, 0, 3}}},
    {621,
     false,
     7,
     {{0, 611, 0},
      {CMD_MODEL_LOAD_NODAL, 0, 1},
      {CMD_MODEL_LOAD_ELEMENTAL, 0, 1},
      {CMD_MODEL_LOAD_EXPAND, 0, 2},
      {CMD_MODEL_LOAD_ON_POINT, 0, 3},
      {CMD_MODEL_LOAD_ON_CURVE, 0, 3},
      {CMD_MODEL_LOAD_ON_SURFACE, 0, 3}}},
    {622,
     false,
     13,
     {{0, 611, 0},
      {CMD_POST_NO_DEFORMATION, 0, 1},
      {CMD_POST_DEFORMED, 0, 1},
      {CMD_POST_ANIMATE, 0, 1},
      {CMD_POST_NO_CONTOUR, 0, 2},
      {CMD_POST_CONTOUR, 0, 2},
      {CMD_POST_CRITERIA, 0, 2},
      {CMD_POPUP_POST_DATA, 0, 3},
      {CMD_POST_NEXT_SET, 0, 3},
      {CMD_POST_PREV_SET, 0, 3},
      {CMD_POST_NEXT_VECTOR, 0, 3},
      {CMD_POST_PREV_VECTOR, 0, 3},
      {CMD_POST_PROCESSING_OPTIONS, 0, 4}}},
};

// Tip numbers of the command bar's buttons by page (string 5130 + number).
constexpr int8_t PAGE_TIPS[12][TOOLBAR_BUTTONS] = {
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
    {12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33},
    {12, 13, 14, 15, 16, 17, 18, 34, 35, 36, 25, 26, 37, 38, 39, 40, 41},
    {12, 13, 14, 15, 16, 17, 18, 42, 43, 44, 45, 21, 46, 47},
    {12, 13, 14, 15, 16, 17, 18, 48, 49, 50, 51, 52, 53},
    {12, 13, 14, 15, 16, 17, 18, 54, 55, 56, 57, 58, 59, 60},
    {12, 13, 61, 62, 63, 64, 65, 66, 67, 68},
    {12, 13, 69, 70, 71, 72, 65, 66, 73, 58, 59, 74, 75, 53, 76, 77, 8, 9, 10},
    {12, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 9, 10},
    {12, 91, 92, 93, 94, 95, 96, 97, 98},
    {12, 99, 100, 95, 101, 102, 103},
    {12, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115},
};
// The row of PAGE_TIPS is the page less 611, so the rows must follow the page numbers without a
// hole. Button 7 of page 613 gives 5130 + 34 = 5164. The table holds int8_t, so a tip number above
// 127 needs a wider type.
constexpr int32_t TIP_PAGE_BASE = 5130;

// One bar and its buttons. The same index runs through all the arrays, and only entries below
// count are in use: a shorter page leaves old positions, help and tip numbers behind it.
struct Bar {
    HWND window = 0;
    int32_t dock = TOOLBAR_DOCK_TOP;
    int32_t count = 0;
    ButtonDef buttons[TOOLBAR_BUTTONS] = {};
    // Offset along the bar's long side: x on a horizontal bar, y on a vertical one.
    int32_t position[TOOLBAR_BUTTONS] = {};
    // TBS_ bits. Pressed and latched draw the button down and alternate takes the second image;
    // disabled is not drawn and only turns a press into a beep.
    uint8_t state[TOOLBAR_BUTTONS] = {};
    int32_t help[TOOLBAR_BUTTONS] = {};
    int32_t tip[TOOLBAR_BUTTONS] = {};  // string number of the button's tip
};

struct ToolbarState {
    Bar bars[2];
    int32_t page = TOOLBAR_PAGE_MAIN;
    // The main page's curve button has page -1 and opens this one.
    int32_t lastCurvePage = PAGE_CURVES_FIRST;
    // The page to return to when sketching ends; 0 when there is none.
    int32_t sketchPage = 0;
    // The button held down by the mouse, or -1 and -1. Set from press to release, and set again by
    // Act when it repeats a press.
    int32_t pressedBar = -1, pressed = -1;
    // How often the current press was repeated because a command was running; a new press starts
    // at 0.
    int32_t retries = 0;
    int32_t widthMargin = 0, buttonWidth = IMAGE_SIZE, buttonHeight = IMAGE_SIZE, groupGap = 5;
    int32_t helpShown = -1;
    DibPicture bitmaps[BITMAP_COUNT];  // recoloured to the button colours
    bool bitmapsLoaded = false;
};
ToolbarState s_tb;

// What the frame and the margins leave for the image. Both button widths give the same result, 27
// - 2 - 3 = 22 and 25 - 0 - 3 = 22, so one set of pictures fits either; the height is 25 - 4 = 21.
int32_t ImageWidth() { return s_tb.buttonWidth - 2 * s_tb.widthMargin - 3; }
int32_t ImageHeight() { return s_tb.buttonHeight - 2 * HEIGHT_MARGIN - 4; }

// The four grey levels of a picture become the button colours; any other colour is black.
void Recolour(DibPicture* pic)
{
    const uint32_t highlight = Win_GetSysColor(COLOR_BTNHIGHLIGHT), face = Win_GetSysColor(COLOR_BTNFACE);
    const uint32_t shadow = Win_GetSysColor(COLOR_BTNSHADOW), frame = Win_GetSysColor(COLOR_WINDOWFRAME);
    for (uint32_t& c : pic->px) {
        // The mask keeps the top byte out of the match. The greys have equal red, green and blue
        // parts, so the order of the channels does not matter here.
        switch (c & 0xFFFFFFu) {
        case 0xFFFFFFu: c = highlight; break;
        case 0xC0C0C0u: c = face; break;
        case 0x808080u: c = shadow; break;
        case 0x000000u: c = frame; break;
        default: c = 0; break;
        }
    }
}

// Loads and recolours the 13 pictures; false (and none kept) when one is missing or too small.
bool LoadBitmaps()
{
    for (int32_t k = 0; k < BITMAP_COUNT; k++) {
        const ResBitmap* res = Res_FindBitmap(BITMAP_FIRST + k);
        DibPicture pic;
        // A strip holds 50 images side by side, so at 22 by 21 pixels each it must be at least
        // 1100 wide and 21 high. A smaller one would make DrawButton read past its edge.
        if (res == nullptr || res->bytes == nullptr || res->size <= 0 ||
            !Dib_ReadBmp(res->bytes, static_cast<size_t>(res->size), &pic) ||
            pic.width < IMAGES_PER_BITMAP * ImageWidth() || pic.height < ImageHeight()) {
            Toolbar_FreeBitmaps();
            return false;
        }
        Recolour(&pic);
        s_tb.bitmaps[k] = std::move(pic);
    }
    s_tb.bitmapsLoaded = true;
    return true;
}

// Null makes DrawButton stop after the frame. On the command bar the page number picks the strip:
// page 613 less 610 is index 3.
const DibPicture* BitmapOf(int32_t bar)
{
    if (!s_tb.bitmapsLoaded) return nullptr;
    const int32_t res = bar == 0 ? BITMAP_FIRST : s_tb.page;
    const int32_t k = res - BITMAP_FIRST;
    return k >= 0 && k < BITMAP_COUNT ? &s_tb.bitmaps[k] : nullptr;
}

// Holds as long as the left and right docks are numbered above the top and bottom ones.
bool Vertical(int32_t bar) { return s_tb.bars[bar].dock >= TOOLBAR_DOCK_LEFT; }

int32_t BarIndexOf(HWND h)
{
    // A bar that is not shown holds 0, so the first test keeps a 0 handle from matching it.
    for (int32_t i = 0; i < 2; i++)
        if (s_tb.bars[i].window != 0 && s_tb.bars[i].window == h) return i;
    return -1;
}

// A screen 1920 wide gives a margin of 1, buttons 27 wide and gaps of 7; one exactly 1000 wide
// gives 0, 25 and 5. Positions are worked out once, in Define, so after a change of these values
// the buttons have to be defined again.
void Metrics()
{
    int32_t sw = Win_GetSystemMetrics(SM_CXSCREEN);
    s_tb.widthMargin = sw > 1000 ? 1 : 0;
    s_tb.buttonWidth = IMAGE_SIZE + 2 * s_tb.widthMargin;
    s_tb.buttonHeight = IMAGE_SIZE;
    s_tb.groupGap = sw <= 1000 ? 5 : 7;
}

void Define(int32_t bar, int32_t index, const ButtonDef& def, int32_t help, int32_t tip)
{
    Bar& b = s_tb.bars[bar];
    b.buttons[index] = def;
    b.state[index] = 0;
    b.help[index] = help;
    b.tip[index] = tip;
    const int32_t along = Vertical(bar) ? s_tb.buttonHeight : s_tb.buttonWidth;
    // On a horizontal bar with 27-pixel buttons and gaps of 7, view button 9 in group 3 starts at
    // 3 + 243 + 21 + 1 = 268. The step depends on the dock, so the dock must be set before this
    // runs.
    b.position[index] = s_tb.groupGap / 2 + index * (along - OVERLAP) + def.group * s_tb.groupGap + 1;
    if (index + 1 > b.count) b.count = index + 1;
}

void DefineViewBar()
{
    // Define only raises the count, so it has to start from 0.
    s_tb.bars[0].count = 0;
    for (int32_t i = 0; i < TOOLBAR_BUTTONS; i++) Define(0, i, VIEW_BAR[i], HELP_VIEW + i, TIP_VIEW + i);
}

}  // namespace

// Draws a one-pixel outer edge and a second line inside the bottom and right edges. When raised,
// that inner line is the shadow; when sunken, it takes the face colour and so blends into the
// button. The bottom and right edges come after the top and left ones and keep the corners they
// share.
void Toolbar_DrawFrame(HDC dc, int32_t x, int32_t y, int32_t w, int32_t h, bool sunken)
{
    const COLORREF light = Win_GetSysColor(COLOR_BTNHIGHLIGHT), dark = Win_GetSysColor(COLOR_BTNSHADOW);
    const COLORREF edge = Win_GetSysColor(COLOR_WINDOWFRAME);
    const COLORREF tl = sunken ? edge : light, br = sunken ? light : edge;
    Ui_FillRect(dc, x, y, w, 1, tl);
    Ui_FillRect(dc, x, y, 1, h, tl);
    Ui_FillRect(dc, x, y + h - 1, w, 1, br);
    Ui_FillRect(dc, x + w - 1, y, 1, h, br);
    Ui_FillRect(dc, x + 1, y + h - 2, w - 2, 1, sunken ? Win_GetSysColor(COLOR_BTNFACE) : dark);
    Ui_FillRect(dc, x + w - 2, y + 1, 1, h - 2, sunken ? Win_GetSysColor(COLOR_BTNFACE) : dark);
}

namespace {

void Frame(HDC dc, int32_t x, int32_t y, int32_t w, int32_t h, bool sunken)
{
    Toolbar_DrawFrame(dc, x, y, w, h, sunken);
}

void DrawButton(int32_t bar, int32_t i)
{
    const Bar& b = s_tb.bars[bar];
    // State also changes for a bar that is not shown. The change stays in the state array and only
    // the drawing is left out.
    if (b.window == 0 || i < 0 || i >= b.count) return;
    HDC dc = Win_GetDC(b.window);
    const bool vertical = Vertical(bar);
    const int32_t x = vertical ? BORDER : b.position[i], y = vertical ? b.position[i] : BORDER;
    // Clears the whole button first, since the image moves by a pixel between up and down and
    // would leave a trace of its old place.
    Ui_FillRect(dc, x, y, s_tb.buttonWidth, s_tb.buttonHeight, Win_GetSysColor(COLOR_BTNFACE));
    const bool down = (b.state[i] & (TBS_PRESSED | TBS_LATCHED)) != 0;
    Frame(dc, x, y, s_tb.buttonWidth, s_tb.buttonHeight, down);
    if (b.state[i] & TBS_INNER) Frame(dc, x + 2, y + 2, s_tb.buttonWidth - 4, s_tb.buttonHeight - 4, true);
    // The image, one pixel further right and down while the button is down.
    const DibPicture* pic = BitmapOf(bar);
    if (pic == nullptr) return;
    const int32_t shift = down ? 1 : 0;
    const int32_t along = b.position[i] + s_tb.widthMargin + 2 + shift, across = BORDER + HEIGHT_MARGIN + 2 + shift;
    // Alternate images are the second half of the strip: button 18 in its alternate state takes
    // image 43, which starts at x = 43 * 22 = 946.
    const int32_t image = i + ((b.state[i] & TBS_ALTERNATE) ? TOOLBAR_BUTTONS : 0);
    Dib_Draw(dc, vertical ? across : along, vertical ? along : across, ImageWidth(), ImageHeight(), *pic,
             image * ImageWidth(), 0, ImageWidth(), ImageHeight(), SRCCOPY);
}

void Paint(HWND h)
{
    const int32_t bar = BarIndexOf(h);
    if (bar < 0) return;
    HDC dc = Win_GetDC(h);
    RECT rc{};
    Win_GetClientRect(h, &rc);
    Ui_FillRect(dc, 0, 0, rc.right, rc.bottom, Win_GetSysColor(COLOR_BTNFACE));
    for (int32_t i = 0; i < s_tb.bars[bar].count; i++) DrawButton(bar, i);
    // Etched lines along the long edges.
    if (Vertical(bar)) {
        Ui_FillRect(dc, 0, 0, 1, rc.bottom, Win_GetSysColor(COLOR_BTNSHADOW));
        Ui_FillRect(dc, 1, 0, 1, rc.bottom, Win_GetSysColor(COLOR_BTNHIGHLIGHT));
        Ui_FillRect(dc, rc.right - 1, 0, 1, rc.bottom, Win_GetSysColor(COLOR_WINDOWFRAME));
    } else {
        Ui_FillRect(dc, 0, 0, rc.right, 1, Win_GetSysColor(COLOR_BTNSHADOW));
        Ui_FillRect(dc, 0, 1, rc.right, 1, Win_GetSysColor(COLOR_BTNHIGHLIGHT));
        Ui_FillRect(dc, 0, rc.bottom - 1, rc.right, 1, Win_GetSysColor(COLOR_WINDOWFRAME));
    }
    // The drawing goes through Win_GetDC, which does not clear the update region. Without this
    // call WM_PAINT would keep coming.
    Win_ValidateRect(h, nullptr);
}

// Turns a point into a button index, or -1 on a gap, on the border or outside. Both bounds are
// strict, so the first pixel row and column of a button do not count: a 27-pixel button at 268 is
// hit from 269 to 294.
int32_t HitTest(int32_t bar, int32_t x, int32_t y)
{
    const Bar& b = s_tb.bars[bar];
    const bool vertical = Vertical(bar);
    const int32_t along = vertical ? y : x, across = vertical ? x : y;
    const int32_t size = vertical ? s_tb.buttonHeight : s_tb.buttonWidth;
    const int32_t thick = vertical ? s_tb.buttonWidth : s_tb.buttonHeight;
    if (!(across > BORDER && across < BORDER + thick)) return -1;
    for (int32_t i = 0; i < b.count; i++)
        if (along > b.position[i] && along < b.position[i] + size) return i;
    return -1;
}

void PostCommand(int32_t bar, int32_t i)
{
    const bool shift = (Win_GetKeyState(VK_SHIFT) & 0x8000) != 0, ctrl = (Win_GetKeyState(VK_CONTROL) & 0x8000) != 0,
               alt = (Win_GetKeyState(VK_MENU) & 0x8000) != 0;
    // Only one modifier is passed on, in the high word of wParam. Shift goes before Ctrl and Ctrl
    // before Alt, so Shift and Ctrl together give 1.
    const uint32_t modifier = shift ? 1 : ctrl ? 2 : alt ? 3 : 0;
    const Bar& b = s_tb.bars[bar];
    // lParam carries the alternate state: once the direction button is switched over, the three
    // axis buttons send 1 instead of 0. The message is posted, so the command starts after this
    // mouse handling has returned.
    Win_PostMessage(App_MainWindow(), WM_COMMAND, MAKEWPARAM(static_cast<uint32_t>(b.buttons[i].command), modifier),
                    (b.state[i] & TBS_ALTERNATE) ? 1 : 0);
}

// Cancels a dialog whose entry field holds the focus, so that the press runs once it closed.
bool CancelFocusedDialog()
{
    HWND focus = Win_GetFocus();
    if (focus == 0) return false;
    char name[32] = "";
    Win_GetClassName(focus, name, sizeof name);
    // Only a focused entry field or combo box counts as a dialog waiting for input. With the focus
    // elsewhere nothing is cancelled and Act beeps.
    if (std::strcmp(name, "Edit") != 0 && std::strcmp(name, "ComboBox") != 0) return false;
    HWND dlg = Win_GetTopLevel(focus);
    // A window without a Cancel control cannot be closed this way.
    if (Win_GetDlgItem(dlg, IDCANCEL) == 0) return false;
    // Posted, and before Act posts the repeated press, so that the dialog's Cancel stands ahead of
    // that press in the message queue.
    Win_PostMessage(dlg, WM_COMMAND, IDCANCEL, 0);
    return true;
}

void Act(int32_t bar, int32_t i, LPARAM upPoint)
{
    Bar& b = s_tb.bars[bar];
    const ButtonDef& d = b.buttons[i];
    // Entries without a command are the page buttons and the direction button of the view bar.
    // They post nothing to the main window, so they are written to the recording here.
    if (Prg_Recording() && d.command == 0) Prg_WriteToolbarButton(bar, i);
    if (bar == 1) {
        // A running command holds back the command bar only; presses on the view bar go on below.
        // A press is repeated up to ten times, each time cancelling the focused dialog, and then
        // ends in a beep.
        if (Cmd_CommandRunning()) {
            if (s_tb.retries < PRESS_RETRIES && CancelFocusedDialog()) {
                s_tb.retries++;
                // The press again, once the dialog has gone.
                b.state[i] |= TBS_PRESSED;
                // OnButtonUp has just cleared these two and ignores a release without them, so the
                // posted release needs them back. It carries the same point and so still counts as
                // over the button.
                s_tb.pressedBar = bar;
                s_tb.pressed = i;
                Win_PostMessage(b.window, WM_LBUTTONUP, 0, upPoint);
            } else {
                Win_MessageBeep(0);
            }
            return;
        }
        if (d.command == 0) {
            // Taken out of d before Toolbar_ShowPage runs, because that call zeroes the table
            // entry d refers to.
            int32_t page = d.page < 0 ? s_tb.lastCurvePage : d.page;
            // Only the switch buttons 2 to 6 of a curve page change the remembered page. Going
            // from 612 to 614 with them makes the main page's curve button open 614 from then on.
            if (s_tb.page >= PAGE_CURVES_FIRST && s_tb.page <= PAGE_CURVES_LAST && i >= 2 && i <= 6)
                s_tb.lastCurvePage = page;
            Toolbar_ShowPage(page);
            return;
        }
        PostCommand(bar, i);
        return;
    }
    if (i == BUTTON_ROTATION_DIRECTION) {
        // Decided once, from the direction button, before the loop changes that same bit. All four
        // buttons then get the same direction.
        const bool set = (b.state[BUTTON_ROTATION_DIRECTION] & TBS_ALTERNATE) == 0;
        for (int32_t k = BUTTON_ROTATION_DIRECTION; k <= BUTTON_ROTATION_DIRECTION + 3; k++) {
            if (set) b.state[k] |= TBS_ALTERNATE;
            else b.state[k] &= static_cast<uint8_t>(~TBS_ALTERNATE);
            DrawButton(bar, k);
        }
        return;
    }
    if (i >= BUTTON_SNAP_FIRST && i < BUTTON_SNAP_FIRST + 4) {
        for (int32_t k = BUTTON_SNAP_FIRST; k < BUTTON_SNAP_FIRST + 4; k++) {
            // Blocks the chosen snap button at once, so that a second press beeps instead of
            // posting the command again. The latched look is left to Toolbar_UpdateSnapButtons.
            if (k == i) b.state[k] |= TBS_DISABLED;
            else b.state[k] &= static_cast<uint8_t>(~TBS_DISABLED);
            DrawButton(bar, k);
        }
    }
    PostCommand(bar, i);
}

void OnButtonDown(HWND h, LPARAM l)
{
    const int32_t bar = BarIndexOf(h);
    if (bar < 0) return;
    const int32_t i = HitTest(bar, static_cast<int16_t>(LOWORD(l)), static_cast<int16_t>(HIWORD(l)));
    if (i < 0) return;
    Bar& b = s_tb.bars[bar];
    if (b.state[i] & TBS_DISABLED) {
        Win_MessageBeep(0);
        return;
    }
    b.state[i] |= TBS_PRESSED;
    DrawButton(bar, i);
    s_tb.pressedBar = bar;
    s_tb.pressed = i;
    s_tb.retries = 0;
    // Without the capture a release outside the bar would go to another window, and the button
    // would stay down.
    Win_SetCapture(h);
}

void OnButtonUp(HWND h, LPARAM l)
{
    const int32_t bar = BarIndexOf(h);
    // A release counts only when the press began on this same bar.
    if (bar < 0 || s_tb.pressedBar != bar || s_tb.pressed < 0) return;
    if (Win_GetCapture() == h) Win_ReleaseCapture();
    const int32_t i = s_tb.pressed;
    Bar& b = s_tb.bars[bar];
    // The coordinates are signed. With the mouse captured the pointer may be 5 pixels left of the
    // bar, which must read as -5 and not as 65531.
    const bool over = HitTest(bar, static_cast<int16_t>(LOWORD(l)), static_cast<int16_t>(HIWORD(l))) == i;
    b.state[i] &= static_cast<uint8_t>(~TBS_PRESSED);
    // The press is closed before Act runs. Act may open it again to repeat the press, and clearing
    // it afterwards would lose that repeat.
    s_tb.pressed = -1;
    s_tb.pressedBar = -1;
    DrawButton(bar, i);
    if (over) Act(bar, i, l);
}

void OnMouseMove(HWND h, LPARAM l)
{
    const int32_t bar = BarIndexOf(h);
    if (bar < 0) return;
    const int32_t at = HitTest(bar, static_cast<int16_t>(LOWORD(l)), static_cast<int16_t>(HIWORD(l)));
    if (s_tb.pressedBar == bar && s_tb.pressed >= 0) {
        Bar& b = s_tb.bars[bar];
        // Dragging off the button lets it up and dragging back pushes it down again. The pressed
        // index stays either way, and the release decides whether the button acts.
        if (at == s_tb.pressed) b.state[s_tb.pressed] |= TBS_PRESSED;
        else b.state[s_tb.pressed] &= static_cast<uint8_t>(~TBS_PRESSED);
        DrawButton(bar, s_tb.pressed);
    }
    if (!Pref_Record().MenuHelp) return;
    // One number for both bars: the view bar has 0 to 24, the command bar 25 to 49, so its button
    // 3 is 28. Comparing it keeps the status bar from being updated at each mouse move over the
    // same button.
    const int32_t key = at < 0 ? -1 : bar * TOOLBAR_BUTTONS + at;
    if (key == s_tb.helpShown) return;
    s_tb.helpShown = key;
    if (at >= 0) Status_Update(h, false, false, true, false, s_tb.bars[bar].help[at], s_tb.bars[bar].tip[at], bar, at);
    else Status_Update(h, false, false, false, false, -1, 0, 0, 0);
}

void Place(int32_t bar)
{
    Bar& b = s_tb.bars[bar];
    // A minimised main window has no usable client area to dock to, so the bar keeps its place
    // until the next call.
    if (b.window == 0 || App_MainWindow() == 0 || Win_IsIconic(App_MainWindow())) return;
    RECT area{};
    Win_GetClientRect(App_MainWindow(), &area);
    // Leaves the room this bar may use. Toolbar_ExcludeFromRect knows the bar by its window and
    // takes off the other bar's space, not its own.
    Status_ExcludeFromRect(b.window, &area);
    Toolbar_ExcludeFromRect(b.window, &area);
    const int32_t thick = Toolbar_Thickness();
    // Buttons can be 27 wide but are 25 high, so a vertical bar may be 27 + 8 = 35 pixels across
    // while a horizontal one is 33 thick.
    const int32_t across = s_tb.buttonWidth + 2 * BORDER;
    RECT r = area;
    switch (b.dock) {
    case TOOLBAR_DOCK_BOTTOM: r.top = area.bottom - thick; break;
    case TOOLBAR_DOCK_TOP: r.bottom = area.top + thick; break;
    case TOOLBAR_DOCK_LEFT: r.right = area.left + across; break;
    default: r.left = area.right - across; break;
    }
    // The bars are popup windows, which are placed in screen coordinates, while the area so far is
    // in those of the main window.
    POINT p{r.left, r.top};
    Win_ClientToScreen(App_MainWindow(), &p);
    Win_SetWindowPos(b.window, 0, p.x, p.y, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    Win_InvalidateRect(b.window, nullptr, true);
}

// The window starts at 1 by 1 pixel and without the visible style; Place gives it its size and
// shows it.
HWND MakeBar() { return Win_CreateWindow(0, TOOLBAR_CLASS, "", WS_POPUP, 0, 0, 1, 1, App_MainWindow(), 0, nullptr); }

}  // namespace

void Ui_FillRect(HDC dc, int32_t x, int32_t y, int32_t w, int32_t h, COLORREF c)
{
    if (w <= 0 || h <= 0) return;
    Dc_FillSolid(dc, x, y, x + w, y + h, c);
}

void Toolbar_Create()
{
    if (App_MainWindow() == 0) return;
    Metrics();
    // Without the full set of pictures there are no bars at all: this return comes before a window
    // is made.
    if (!LoadBitmaps()) return;
    const PreferencesRecord& pref = Pref_Record();
    // A stored dock outside 0 to 3 falls back to the default, which also keeps it a valid index
    // into the taken array of Toolbar_ExcludeFromRect. Both docks are set before buttons are
    // defined, since positions depend on them.
    s_tb.bars[0].dock = pref.PosToolbar >= 0 && pref.PosToolbar <= 3 ? pref.PosToolbar : TOOLBAR_DOCK_TOP;
    s_tb.bars[1].dock = pref.PosCmdbar >= 0 && pref.PosCmdbar <= 3 ? pref.PosCmdbar : TOOLBAR_DOCK_RIGHT;
    DefineViewBar();
    if (pref.ShowToolbar) s_tb.bars[0].window = MakeBar();
    if (pref.ShowCmdbar) {
        s_tb.bars[1].window = MakeBar();
        Toolbar_ShowPage(TOOLBAR_PAGE_MAIN);
    }
    Toolbar_UpdatePickInsideButton();
    Toolbar_PlaceAll();
}

void Toolbar_PlaceAll()
{
    for (int32_t i = 0; i < 2; i++) Place(i);
}

int32_t Toolbar_Thickness() { return s_tb.buttonHeight + 2 * BORDER; }

void Toolbar_ExcludeFromRect(HWND window, RECT* r)
{
    if (r == nullptr) return;
    const Bar& b0 = s_tb.bars[0];
    const Bar& b1 = s_tb.bars[1];
    const int32_t tall = s_tb.buttonHeight + 2 * BORDER, wide = s_tb.buttonWidth + 2 * BORDER;
    if (window == 0 || (window != b0.window && window != b1.window)) {
        // For a window that is neither bar, or for 0, the space of both bars is taken off. Bars on
        // the same edge share 2 pixels: two at the top take 33 + 31 = 64.
        bool taken[4] = {};
        for (const Bar* b : {&b0, &b1}) {
            if (b->window == 0) continue;
            const int32_t less = taken[b->dock] ? 2 : 0;
            switch (b->dock) {
            case TOOLBAR_DOCK_BOTTOM: r->bottom -= tall - less; break;
            case TOOLBAR_DOCK_TOP: r->top += tall - less; break;
            case TOOLBAR_DOCK_LEFT: r->left += wide - less; break;
            default: r->right -= wide - less; break;
            }
            taken[b->dock] = true;
        }
        return;
    }
    if (window == b0.window || b0.window == 0) return;  // toolbar 0 always uses its full edge
    // From here on the window is the command bar, and the space of the view bar is what counts.
    // When that one is at the top or bottom the two overlap by 2 pixels; side by side at the left
    // or right they do not.
    if (b1.dock == TOOLBAR_DOCK_BOTTOM && b0.dock == TOOLBAR_DOCK_BOTTOM) r->bottom -= tall - 2;
    else if (b1.dock == TOOLBAR_DOCK_TOP && b0.dock == TOOLBAR_DOCK_TOP) r->top += tall - 2;
    else if (b1.dock >= TOOLBAR_DOCK_LEFT) {
        if (b0.dock == TOOLBAR_DOCK_BOTTOM) r->bottom -= tall - 2;
        if (b0.dock == TOOLBAR_DOCK_TOP) r->top += tall - 2;
        if (b0.dock == b1.dock) {
            if (b1.dock == TOOLBAR_DOCK_LEFT) r->left += wide;
            else r->right -= wide;
        }
    }
}

void Toolbar_ShowPage(int32_t page)
{
    const PageDef* def = nullptr;
    for (const PageDef& p : PAGES)
        if (p.page == page) def = &p;
    // An unknown page leaves the bar as it is, because nothing has been cleared yet. This also
    // keeps the row index into PAGE_TIPS valid below.
    if (def == nullptr) return;
    Bar& b = s_tb.bars[1];
    // Entries beyond the new count must not keep a command or a state from a longer page.
    std::memset(b.state, 0, sizeof b.state);
    std::memset(b.buttons, 0, sizeof b.buttons);
    b.count = 0;
    s_tb.page = page;
    for (int32_t i = 0; i < def->count; i++) {
        ButtonDef d = def->buttons[i];
        int32_t help = HELP_BASE + d.command;
        // The curve pages leave these entries blank in the table: 0 leads back to the main page, 1
        // is the workplane command, and 2 to 6 open pages 612 to 616.
        if (def->curveButtons && i == 0) d = ButtonDef{0, TOOLBAR_PAGE_MAIN, 0};
        if (def->curveButtons && i == 1) d = ButtonDef{CMD_TOOLS_WORKPLANE, 0, 1};
        if (def->curveButtons && i >= 2 && i <= 6) d = ButtonDef{0, PAGE_CURVES_FIRST + i - 2, 2};
        if (d.command == 0) {
            // Starts from the number for going back to the main page, 5307, and gives other
            // targets their own. Page 619 has 5304 both from the main page (button 8, 8 - 4) and
            // from page 618 (4 + 619 - 619).
            help = HELP_PAGE + 7;
            if (page == TOOLBAR_PAGE_MAIN && i >= 5) help = HELP_PAGE + i - 4;
            else if (def->curveButtons && i >= 2 && i <= 6) help = HELP_PAGE + 8 + i - 2;
            else if (d.page >= 619 && d.page <= 621 && i > 0) help = HELP_PAGE + 4 + d.page - 619;
        } else {
            help = HELP_BASE + d.command;
        }
        Define(1, i, d, help, TIP_PAGE_BASE + PAGE_TIPS[page - TOOLBAR_PAGE_MAIN][i]);
    }
    // Comes after the loop, since Define zeroes the state. On page 614 it latches button 2 + 614 -
    // 612 = 4, the one that opens this page.
    if (def->curveButtons) b.state[2 + page - PAGE_CURVES_FIRST] |= TBS_LATCHED | TBS_ALTERNATE;
    // The Update Surfaces button shows its other image while the switch is on.
    if (page == PAGE_SURFACE_CURVES && Kernel_UpdateSurfaces()) b.state[UPDATE_SURFACES_BUTTON] |= TBS_ALTERNATE;
    if (b.window != 0) Win_InvalidateRect(b.window, nullptr, true);
}

void Toolbar_RefreshSurfacePage()
{
    // Builds the page again so that the button picks up the present value of
    // Kernel_UpdateSurfaces. On another page there is nothing to renew, as the value is read when
    // the page opens.
    if (s_tb.page == PAGE_SURFACE_CURVES) Toolbar_ShowPage(PAGE_SURFACE_CURVES);
}

void Toolbar_RefreshSolidPage()
{
    if (s_tb.page == PAGE_SOLIDS) Toolbar_ShowPage(PAGE_SOLIDS);
}

// Entering keeps the present page and opens the last curve page; leaving goes back to the kept
// one. Leaving twice does nothing the second time, because the kept page is 0 by then.
void Toolbar_SketchMode(bool on)
{
    if (on) {
        s_tb.sketchPage = s_tb.page;
        Toolbar_ShowPage(s_tb.lastCurvePage);
    } else if (s_tb.sketchPage != 0) {
        Toolbar_ShowPage(s_tb.sketchPage);
        s_tb.sketchPage = 0;
    }
}

void Toolbar_UpdateSnapButtons(int32_t mode)
{
    Bar& b = s_tb.bars[0];
    for (int32_t k = 0; k < 4; k++) {
        uint8_t& st = b.state[BUTTON_SNAP_FIRST + k];
        // The active mode's button is latched and blocked, so pressing it beeps. A mode outside 0
        // to 3 matches no button and releases all four.
        if (k == mode) st |= TBS_LATCHED | TBS_ALTERNATE | TBS_DISABLED;
        else st &= static_cast<uint8_t>(~(TBS_LATCHED | TBS_ALTERNATE | TBS_INNER | TBS_DISABLED));
        DrawButton(0, BUTTON_SNAP_FIRST + k);
    }
}

void Toolbar_UpdatePickInsideButton()
{
    uint8_t& st = s_tb.bars[0].state[BUTTON_PICK_INSIDE];
    // Unlike an active snap button this one is not blocked while it is on, so a press still posts
    // its command.
    if (Pref_Record().PickAllInside) st |= TBS_LATCHED | TBS_ALTERNATE;
    else st &= static_cast<uint8_t>(~(TBS_LATCHED | TBS_ALTERNATE));
    DrawButton(0, BUTTON_PICK_INSIDE);
}

void Toolbar_SetCommandRunning(int32_t toolbar, bool running)
{
    // The command bar needs no blocking here, since Act checks for a running command itself.
    if (toolbar != 0) return;
    for (int32_t i : {BUTTON_COPY, BUTTON_PRINT}) {
        if (running) s_tb.bars[0].state[i] |= TBS_DISABLED;
        else s_tb.bars[0].state[i] &= static_cast<uint8_t>(~TBS_DISABLED);
        DrawButton(0, i);
    }
}

bool Toolbar_ClickButton(int32_t toolbar, int32_t button)
{
    if (toolbar < 0 || toolbar > 1 || button < 0 || button >= s_tb.bars[toolbar].count) return false;
    const Bar& b = s_tb.bars[toolbar];
    if (b.window == 0) return false;
    // One pixel inside the button, because HitTest leaves out its first row and column.
    const int32_t along = b.position[button] + 1, across = BORDER + 1;
    const LPARAM at = Vertical(toolbar) ? MAKELPARAM(across, along) : MAKELPARAM(along, across);
    // Takes the same way as a mouse press, with the test for a blocked button included. True
    // therefore means that the press was posted, not that the command has run.
    Win_PostMessage(b.window, WM_LBUTTONDOWN, 0, at);
    Win_PostMessage(b.window, WM_LBUTTONUP, 0, at);
    return true;
}

LRESULT Toolbar_WndProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_PAINT: Paint(h); return 0;
    // A click must leave the focus where it is: CancelFocusedDialog finds the open dialog through
    // the entry field that has it.
    case WM_MOUSEACTIVATE: return MOUSEACTIVATE_NOACTIVATE;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: OnButtonDown(h, l); return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: OnButtonUp(h, l); return 0;
    case WM_MOUSEMOVE: OnMouseMove(h, l); return 0;
    case WM_DESTROY: {
        const int32_t bar = BarIndexOf(h);
        // Drawing and placing test for 0 and pass over the bar from here on.
        if (bar >= 0) s_tb.bars[bar].window = 0;
        return 0;
    }
    default: return Win_DefWindowProc(h, msg, w, l);
    }
}

HWND Toolbar_Window(int32_t toolbar) { return toolbar == 0 || toolbar == 1 ? s_tb.bars[toolbar].window : 0; }
int32_t Toolbar_Page() { return s_tb.page; }
int32_t Toolbar_Dock(int32_t toolbar) { return toolbar == 0 || toolbar == 1 ? s_tb.bars[toolbar].dock : -1; }
int32_t Toolbar_ButtonWidth() { return s_tb.buttonWidth; }

int32_t Toolbar_ButtonAt(int32_t toolbar, int32_t x, int32_t y)
{
    return toolbar >= 0 && toolbar <= 1 && s_tb.bars[toolbar].window != 0 ? HitTest(toolbar, x, y) : -1;
}

int32_t Toolbar_ButtonPosition(int32_t toolbar, int32_t button)
{
    // The index is checked against the size of the table, not the number of buttons shown, so the
    // value has a meaning only below the bar's count.
    return toolbar >= 0 && toolbar <= 1 && button >= 0 && button < TOOLBAR_BUTTONS ? s_tb.bars[toolbar].position[button]
                                                                                   : 0;
}
uint8_t Toolbar_ButtonState(int32_t toolbar, int32_t button)
{
    return toolbar >= 0 && toolbar <= 1 && button >= 0 && button < TOOLBAR_BUTTONS ? s_tb.bars[toolbar].state[button]
                                                                                   : 0;
}
// A result of 0 stands for an index out of range as well as for a button that opens a page.
int32_t Toolbar_ButtonCommand(int32_t toolbar, int32_t button)
{
    return toolbar >= 0 && toolbar <= 1 && button >= 0 && button < TOOLBAR_BUTTONS
               ? s_tb.bars[toolbar].buttons[button].command
               : 0;
}

void Toolbar_FreeBitmaps()
{
    // Bars still on the screen keep working without pictures: BitmapOf then gives null and the
    // buttons are drawn as bare frames.
    for (DibPicture& pic : s_tb.bitmaps) pic = DibPicture{};
    s_tb.bitmapsLoaded = false;
}

// Forgets the window handles without destroying the windows, and puts page, docks and sizes back
// to their defaults.
void Toolbar_Reset() { s_tb = ToolbarState{}; }
