// The status bar window, its painting, its field clicks and the progress meter's drawing.
#include "app/status_bar.h"

#include <cstdio>
#include <cstring>

#include "app/app_entry.h"
#include "app/app_init.h"
#include "app/app_messages.h"
#include "app/commands/cmd_dispatch.h"
#include "app/commands/cmd_status.h"
#include "app/preferences.h"
#include "app/quick_info.h"
#include "core/command_ids.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/msg/progress.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/view_record.h"
#include "core/db/model_file.h"
#include "core/util/vec_math.h"
#include "input/dialog_fields.h"
#include "platform/win/win.h"
#include "platform/win/win_backend.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_paint.h"
#include "views/anim_store.h"
#include "views/view_caches.h"
#include "views/view_post_quick.h"
#include "views/view_redraw.h"
#include "entities/sets/cmd/set_dialog.h"
#include "views/view_windows.h"

namespace {

// Draws the bar along the bottom of the main window and turns clicks on its six fields into
// commands, menus or a new active ID. PaintBar lays the fields out from the right and stores their
// edges in s_bar; hit testing, the menus and the progress meter all read those edges, so they
// depend on a paint having happened. Active IDs live in the model header, not here: a click
// changes the header and then invalidates the bar, which reads the header again when it paints.
// Progress arrives through an installed sink and is drawn directly, without waiting for a paint
// message.
constexpr const char* STATUS_CLASS = "TARKO_Tray";
constexpr int32_t STR_FIELD_HELP = 5002;
constexpr int32_t MSG_TRACK_PICK_OFF = 11252;
constexpr int32_t BAR_BORDER = 2, FIELD_GAP = 6, FIELD_GAP_WIDE = 12;
// What a plain click on each field posts to the main window.
constexpr int32_t FIELD_COMMANDS[STATUS_FIELDS] = {2259,
                                                   CMD_TOOLBAR_ACTIVATE_AN_OUTPUT_SET,
                                                   CMD_TOOLBAR_ACTIVATE_A_GROUP,
                                                   CMD_TOOLBAR_ACTIVATE_A_CONSTRAINT_SET,
                                                   CMD_TOOLBAR_ACTIVATE_A_LOAD_SET,
                                                   CMD_TOOLBAR_ACTIVATE_A_SOLID};
// The entity type of each field's active ID (field 0 has none).
constexpr int32_t FIELD_TYPES[STATUS_FIELDS] = {
    0, DBT_OUTPUT_SET, DBT_GROUP, DBT_CONSTRAINT_SET, DBT_LOAD_SET, DBT_PROPERTY};
// Each format takes a long, which is why FieldText casts the ID. Entry 0 is not used for
// formatting, as field 0 shows the quick-info type instead.
constexpr const char* FIELD_FORMATS[STATUS_FIELDS] = {"", "Out: %ld", "Grp: %ld", "Con: %ld", "Ld: %ld", "Prop: %ld"};
constexpr int32_t BAR_MOUSEACTIVATE_NOACTIVATE = 3;

// The edges are client pixels of the bar as last painted. Before the first paint they are all 0,
// so no point lies inside a field.
struct StatusBarState {
    HWND window = 0;
    int32_t fieldHeight = 0;
    int32_t barHeight = 0;
    int32_t left[STATUS_FIELDS] = {};
    int32_t right[STATUS_FIELDS] = {};
    int32_t helpShown = 0;  // field + 1 whose help is shown, 0 none
    // Set while PaintBar runs, so that a nested call returns at once.
    bool painting = false;
    int32_t quickInfoType = 0;
    int32_t lastPercent = -1;  // of the progress line on standard error
};
StatusBarState s_bar;

// Type 0 belongs to field 0 and has no slot, so it reads as 0, as does any type while there is no
// header.
int32_t ActiveId(int32_t type)
{
    const ModelHeader* h = Db_Header();
    return h != nullptr && type > 0 && type < MODEL_HEADER_TYPES ? h->activeId[type] : 0;
}

void SetActiveId(int32_t type, int32_t id)
{
    ModelHeader* h = Db_Header();
    if (h != nullptr && type > 0 && type < MODEL_HEADER_TYPES) h->activeId[type] = id;
}

// The record of the active view (slot 0); false without a view window.
bool ReadActiveView(ViewRecord* v)
{
    if (View_WindowCount() <= 0) return false;
    int32_t id = View_IdOfSlot(0);
    return id > 0 && Db_Read(id, v);
}

// The output set the active view names; 0 without a view window or when it names none.
int32_t ActiveViewOutputSet()
{
    // One static record serves every call and is overwritten by the next, so only the number is
    // handed out.
    static ViewRecord v;
    return ReadActiveView(&v) ? v.output_set : 0;
}

void FieldText(int32_t field, char* out, int32_t size)
{
    if (field == 0) {
        if (s_bar.quickInfoType == 0) Msg_LoadString(STR_OFF, out, size);
        else std::snprintf(out, static_cast<size_t>(size), "%s", App_EntityTypeName(s_bar.quickInfoType));
        return;
    }
    int32_t id = ActiveId(FIELD_TYPES[field]);
    // The set named by the active view wins over the header's: with 3 in the header and 5 in the
    // view the field reads "Out: 5". A view that names none falls back to the header.
    if (field == 1 && ActiveViewOutputSet() != 0) id = ActiveViewOutputSet();
    std::snprintf(out, static_cast<size_t>(size), FIELD_FORMATS[field], static_cast<long>(id));
}

void FillBox(HDC dc, int32_t l, int32_t t, int32_t r, int32_t b, COLORREF c) { Dc_FillSolid(dc, l, t, r, b, c); }

void DrawLine(HDC dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1, COLORREF c)
{
    Dc_SolidLine(dc, x0, y0, x1, y1, c);
}

// A sunken box: interior in button face, top and left in shadow, right and bottom in highlight.
void SunkenBox(HDC dc, int32_t x, int32_t y, int32_t w, int32_t h)
{
    FillBox(dc, x, y, x + w, y + h, Win_GetSysColor(COLOR_BTNFACE));
    const COLORREF dark = Win_GetSysColor(COLOR_BTNSHADOW), light = Win_GetSysColor(COLOR_BTNHIGHLIGHT);
    DrawLine(dc, x, y, x + w - 1, y, dark);
    DrawLine(dc, x, y, x, y + h - 1, dark);
    DrawLine(dc, x, y + h - 1, x + w, y + h - 1, light);
    DrawLine(dc, x + w - 1, y, x + w - 1, y + h - 1, light);
}

void DrawMeter(HDC dc, double fraction)
{
    // The meter fills the space left of field 5, the leftmost field. In a narrow window nothing
    // remains, and the meter is left out.
    const int32_t width = s_bar.left[5] - STATUS_RIGHT_MARGIN - STATUS_METER_LEFT;
    if (width <= 1) return;
    SunkenBox(dc, STATUS_METER_LEFT, 3, width, s_bar.fieldHeight);
    // The filled part is measured inside the border: a width of 201 at fraction 0.5 fills 100
    // pixels.
    const int32_t filled = Vec_Round((width - 1) * fraction);
    if (filled > 0)
        FillBox(dc, STATUS_METER_LEFT + 1, 4, STATUS_METER_LEFT + 1 + filled, 4 + s_bar.fieldHeight - 1,
                Win_GetSysColor(COLOR_ACTIVECAPTION));
}

void PaintBar(HWND h)
{
    if (s_bar.painting) return;
    s_bar.painting = true;
    HDC dc = Win_GetDC(h);
    RECT rc{};
    Win_GetClientRect(h, &rc);
    const int32_t right = rc.right, bottom = rc.bottom;
    FillBox(dc, 0, 0, right, bottom, Win_GetSysColor(COLOR_BTNFACE));
    DrawLine(dc, 0, 1, right, 1, Win_GetSysColor(COLOR_BTNHIGHLIGHT));
    // The corner grip is drawn only while the main window is not maximised. Of its nine diagonals,
    // numbers 2, 5 and 8 are light and the others dark, giving three ridges.
    if (!Win_IsZoomed(App_MainWindow()))
        for (int32_t i = 0; i <= 8; i++)
            DrawLine(dc, right - 1 - i, bottom - 1, right, bottom - 2 - i,
                     Win_GetSysColor(i % 3 == 2 ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW));
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    // Text is anchored by its bottom edge, so the y passed to TextOut below is measured up from
    // the bottom of the bar.
    SetTextAlign(dc, TA_LEFT | TA_BOTTOM);
    SetTextColor(dc, Win_GetSysColor(COLOR_BTNTEXT));
    // Fields run from right to left, each as wide as its text plus 4. With x at 600 and a text of
    // 40 pixels, field 0 spans 556 to 600 and, after the wide gap of 12, field 1 ends at 544. A
    // longer text therefore shifts all fields to its left, and the edges must be stored anew at
    // every paint.
    int32_t x = right - STATUS_RIGHT_MARGIN;
    for (int32_t f = 0; f < STATUS_FIELDS; f++) {
        char text[64];
        FieldText(f, text, sizeof text);
        SIZE size{};
        GetTextExtentPoint32(dc, text, static_cast<int32_t>(std::strlen(text)), &size);
        s_bar.right[f] = x;
        s_bar.left[f] = x - size.cx - 4;
        SunkenBox(dc, s_bar.left[f], 3, s_bar.right[f] - s_bar.left[f] + 1, s_bar.fieldHeight);
        TextOut(dc, s_bar.left[f] + 2, bottom - 3, text, static_cast<int32_t>(std::strlen(text)));
        x = s_bar.left[f] - (f == 0 || f == 4 ? FIELD_GAP_WIDE : FIELD_GAP);
    }
    // The meter and the status text share the space left of the fields, so the text is not shown
    // while progress is on.
    if (Progress_On()) {
        DrawMeter(dc, Progress_Fraction());
    } else {
        const char* text = Status_Text();
        const int32_t limit = s_bar.left[5] - 5;
        if (text[0] != '\0' && limit > STATUS_METER_LEFT) {
            // The clip keeps a long text from running over field 5; restoring the saved state
            // removes it from the device context again.
            const int32_t save = SaveDC(dc);
            IntersectClipRect(dc, STATUS_METER_LEFT, 0, limit, bottom);
            TextOut(dc, STATUS_METER_LEFT, bottom - 3, text, static_cast<int32_t>(std::strlen(text)));
            RestoreDC(dc, save);
        }
    }
    Win_ValidateRect(h, nullptr);
    s_bar.painting = false;
}

// Shift: the next existing ID after the active one; Ctrl: the one before.
void StepActive(int32_t field, bool forward)
{
    // Field 0 has no entity type and must not come here; OnBarButtonDown sends it to its menu
    // first.
    const int32_t type = FIELD_TYPES[field];
    const int32_t id = Db_NextId(0, type, forward ? DB_SEEK_NEXT : DB_SEEK_PREV, SET_MAIN, ActiveId(type), 1);
    // With no further record in that direction the active ID stays as it is; the step does not
    // wrap round.
    if (Id_IsNone(id) || !Db_RecordExists(type, SET_MAIN, id)) return;
    SetActiveId(type, id);
    if (type == DBT_OUTPUT_SET) Set_ApplyActiveOutputSet();
    Status_Repaint(s_bar.window);
}

// Reads 0 while no model is open, which greys the quick-info types and leaves the entity lists out
// of the menus.
int32_t RecordCount(int32_t type)
{
    const ModelHeader* hd = Db_Header();
    return Model_IsOpen() && hd != nullptr && type > 0 && type < MODEL_HEADER_TYPES ? hd->recordCount[type] : 0;
}

// The k-th existing ID of the type in ascending order (k from 1), 0 when there is none.
int32_t NthId(int32_t type, int32_t k)
{
    // The walk starts at ID 0 and seeks k times: with IDs 3, 7 and 12, k = 2 gives 7 and k = 4
    // gives 0.
    int32_t id = 0;
    for (int32_t i = 0; i < k; i++) {
        id = Db_NextId(0, type, DB_SEEK_NEXT, SET_MAIN, id, 1);
        if (Id_IsNone(id) || !Db_RecordExists(type, SET_MAIN, id)) return 0;
    }
    return id;
}

// Menu, first command and entity type of each field's popup (field 0: the quick-info types).
constexpr int32_t FIELD_MENUS[STATUS_FIELDS] = {3117, 3116, 3115, 3114, 3113, 3112};
// The k-th entity of a field has the command base + k, k from 1 to 10, so the third group is 2723.
// OnMenuCommand reverses this arithmetic, so the two must change together.
constexpr int32_t FIELD_MENU_BASE[STATUS_FIELDS] = {0, 2730, 2720, 2710, 2700, 2740};
constexpr int32_t CMD_VIEW_ACTIVE_GROUP = 2063, CMD_QUICK_INFO_OFF = 2775;
// Commands 2776 to 2788 and the quick-info type each sets.
constexpr int32_t QUICK_INFO_TYPES[] = {DBT_CSYS,     DBT_POINT,    DBT_CURVE,         DBT_SURFACE, DBT_VOLUME,
                                        DBT_SOLID,    DBT_TEXT,     DBT_NODE,          DBT_ELEMENT, DBT_MATERIAL,
                                        DBT_PROPERTY, DBT_LOAD_SET, DBT_CONSTRAINT_SET};

// Supplies the check mark in the group field's menu: a group of -1 in the view's record stands for
// whichever group is active. False when the active window has no slot.
bool ActiveViewShowsActiveGroup()
{
    const int32_t slot = View_SlotOfWindow(View_ActiveWindow());
    if (slot < 0) return false;
    int32_t id = View_IdOfSlot(slot);
    static ViewRecord v;
    return Db_Read(id, &v) && v.group == -1;
}

void FieldMenu(HWND h, int32_t field)
{
    // The menu's modal loop dispatches timers: no frame is copied over a view while it is up.
    Anim_StopTimer(false);
    HMENU menu = Win_LoadMenuId(FIELD_MENUS[field]);
    HMENU popup = menu != 0 ? Win_GetSubMenu(menu, 0) : 0;
    // This early way out must restart the animation timer too, or it would stay stopped after a
    // menu that failed to load.
    if (popup == 0) {
        if (menu != 0) Win_DestroyMenu(menu);
        Anim_StartTimer(false);
        return;
    }
    if (field == 0) {
        // A quick-info type without records in the model is greyed out.
        for (int32_t cmd = CMD_QUICK_INFO_OFF + 1; cmd <= CMD_QUICK_INFO_OFF + 13; cmd++)
            Win_EnableMenuItem(
                popup, cmd,
                MF_BYCOMMAND |
                    (RecordCount(QUICK_INFO_TYPES[cmd - CMD_QUICK_INFO_OFF - 1]) > 0 ? MF_ENABLED : MF_GRAYED));
    } else {
        const int32_t type = FIELD_TYPES[field];
        if (FIELD_MENUS[field] == 3115)
            Win_CheckMenuItem(popup, CMD_VIEW_ACTIVE_GROUP,
                              MF_BYCOMMAND | (ActiveViewShowsActiveGroup() ? MF_CHECKED : MF_UNCHECKED));
        if (RecordCount(type) > 0) {
            // Everything is inserted at position 0, so the separator goes in first and the
            // entities follow from the tenth down to the first. They end up in ascending order
            // above the separator, with the menu's own items below it.
            Win_InsertMenu(popup, 0, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
            for (int32_t k = 10; k >= 1; k--) {
                const int32_t id = NthId(type, k);
                char text[DLG_TEXT_SIZE];
                // With three records, k from 10 down to 4 finds no ID and adds nothing.
                if (id == 0 || !Dlg_FormatEntityTitle(text, type, SET_MAIN, id)) continue;
                Win_InsertMenu(popup, 0, MF_BYPOSITION | MF_STRING, static_cast<uintptr_t>(FIELD_MENU_BASE[field] + k),
                               text);
            }
        }
    }
    Status_SuppressQuickInfo(true);
    POINT p{s_bar.left[field], 0};
    Win_ClientToScreen(h, &p);
    // The choice is not returned here: it reaches the bar as WM_COMMAND and is handled in
    // OnMenuCommand.
    Win_TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, p.x, p.y, h);
    // Destroying the loaded menu also frees the popup, which is its submenu.
    Win_DestroyMenu(menu);
    Status_SuppressQuickInfo(false);
    if (Pref_Record().MenuHelp) Status_Update(h, false, false, false, false, -1, 0, 0, 0);
    Anim_StartTimer(false);
}

// A command chosen in a field menu: the k-th entity made active, or the quick-info type.
void OnMenuCommand(HWND h, WPARAM w, LPARAM l)
{
    const int32_t cmd = LOWORD(w);
    if (cmd >= 2701 && cmd <= 2750) {
        // The ranges run against the field order: 2701 to 2710 is field 4, and 2731 to 2740 is
        // field 1. Thus 2723 gives 4 - 2 = field 2, and 2745 gives 4 - 4 + 5 = field 5.
        const int32_t field = 4 - (cmd - 2701) / 10 + (cmd >= 2741 ? 5 : 0);
        const int32_t type = FIELD_TYPES[field];
        // The last digit gives k: 2723 becomes 2722 % 10 + 1 = 3, and 2730 becomes 10. The ID is
        // looked up again here, so a record that no longer exists gives 0 and changes nothing.
        const int32_t id = NthId(type, (cmd - 1) % 10 + 1);
        if (id != 0) {
            SetActiveId(type, id);
            if (type == DBT_OUTPUT_SET) Set_ApplyActiveOutputSet();
            // A change of the active property leaves the views as they are; the other fields drop
            // the view caches and redraw.
            if (field != 5) {
                View_InvalidateAllCaches(true, true, true, false, false, true);
                View_Redraw(0, true);
            }
        }
    } else if (cmd == CMD_VIEW_ACTIVE_GROUP) {
        View_ToggleActiveGroup();
        return;
    } else if (cmd == CMD_QUICK_INFO_OFF) {
        s_bar.quickInfoType = 0;
    } else if (cmd > CMD_QUICK_INFO_OFF && cmd <= CMD_QUICK_INFO_OFF + 13) {
        s_bar.quickInfoType = QUICK_INFO_TYPES[cmd - CMD_QUICK_INFO_OFF - 1];
    } else {
        // Any other item of the field menus is a command of the main window and is passed on
        // unchanged.
        Win_PostMessage(App_MainWindow(), WM_COMMAND, w, l);
        return;
    }
    Status_Repaint(h);
}

void OnBarButtonDown(HWND h, bool rightButton, LPARAM l)
{
    // Clicks are ignored while a command runs, so the active IDs do not change under it.
    if (Cmd_CommandRunning()) return;
    // The words are sign-extended, since mouse coordinates can be negative.
    const int32_t x = static_cast<int16_t>(LOWORD(l)), y = static_cast<int16_t>(HIWORD(l));
    const int32_t field = Status_FieldAt(x, y);
    if (field < 0) return;
    // Quick info needs the TrackPick preference: without it a left click reports that and switches
    // quick info off. A right click still opens the menu.
    if (field == 0 && !rightButton && !Pref_Record().TrackPick) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_TRACK_PICK_OFF);
        s_bar.quickInfoType = 0;
        Status_Repaint(h);
        return;
    }
    if (field == 0 || rightButton) {
        FieldMenu(h, field);
        return;
    }
    // The high bit of the key state means the key is down. With both keys held, Shift decides and
    // the step goes forward.
    const bool shift = (Win_GetKeyState(VK_SHIFT) & 0x8000) != 0, ctrl = (Win_GetKeyState(VK_CONTROL) & 0x8000) != 0;
    if (shift || ctrl) {
        StepActive(field, shift);
        return;
    }
    const bool alt = (Win_GetKeyState(VK_MENU) & 0x8000) != 0;
    // Posted rather than sent, so the bar's handler returns before the command starts. Alt puts 3
    // in the high word.
    Win_PostMessage(App_MainWindow(), WM_COMMAND, MAKEWPARAM(FIELD_COMMANDS[field], alt ? 3 : 0), 0);
}

void OnBarMouseMove(HWND h, LPARAM l)
{
    if (!Pref_Record().MenuHelp) return;
    const int32_t field = Status_FieldAt(static_cast<int16_t>(LOWORD(l)), static_cast<int16_t>(HIWORD(l)));
    // Mouse moves arrive in a stream; the help is updated only when the field under the pointer
    // changes. Off the fields, field + 1 is 0, the value for no help.
    if (field + 1 == s_bar.helpShown) return;
    s_bar.helpShown = field + 1;
    if (field >= 0) Status_Update(h, false, false, false, true, field + 1, 0, 0, 0);
    else Status_Update(h, false, false, false, false, -1, 0, 0, 0);
}

void ProgressDraw(double fraction, bool finished)
{
    if (s_bar.window != 0 && Win_IsWindow(s_bar.window)) {
        // The meter's width comes from the edge of field 5, which is 0 until the bar has been
        // painted once.
        if (s_bar.left[5] == 0) PaintBar(s_bar.window);
        DrawMeter(Win_GetDC(s_bar.window), fraction);
        Win_PresentWindow(s_bar.window);
    }
    // Without a display the meter is one line on standard error, rewritten in place.
    if (std::strcmp(Win_GetBackend()->name, "null") == 0) {
        const int32_t percent = Vec_Round(fraction * 100.0);
        // Only a changed whole percent is written: 0.501 and 0.504 both give 50, and the second
        // prints nothing.
        if (percent != s_bar.lastPercent) {
            s_bar.lastPercent = percent;
            std::fprintf(stderr, "\rProgress %3d%%", percent);
            if (finished) std::fputc('\n', stderr);
            std::fflush(stderr);
        }
    }
}

void ProgressEnded()
{
    // A line that stopped at, say, 40% is still open, so it is ended here before other output
    // follows. At -1 nothing was printed.
    if (s_bar.lastPercent >= 0 && s_bar.lastPercent < 100) std::fputc('\n', stderr);
    s_bar.lastPercent = -1;
    if (s_bar.window != 0) Status_Repaint(s_bar.window);
}

}  // namespace

void Status_Create()
{
    // Without the bar s_bar.window stays 0, which the other functions take to mean that there is
    // none.
    if (!Pref_Record().ShowStatusBar || App_MainWindow() == 0) return;
    HDC dc = Win_GetDC(App_MainWindow());
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SIZE size{};
    // The font's height sets the sizes: a text height of 13 gives fields of 15 and a bar of 19.
    // This must come before the window is created at that height.
    GetTextExtentPoint32(dc, "Mg", 2, &size);
    s_bar.fieldHeight = size.cy + 2;
    s_bar.barHeight = s_bar.fieldHeight + 4;
    Status_Update(App_MainWindow(), false, false, false, false, -1, 0, 0, 0);
    Status_ShowProgress(false, 100);
    RECT area{};
    Win_GetClientRect(App_MainWindow(), &area);
    s_bar.window = Win_CreateWindow(0, STATUS_CLASS, "", WS_CHILD, area.left, area.bottom - s_bar.barHeight,
                                    area.right - area.left, s_bar.barHeight, App_MainWindow(), 0, nullptr);
    if (s_bar.window != 0) Win_ShowWindow(s_bar.window, SW_SHOWNA);
}

// The bar sits at the very bottom of the client area; the toolbars are placed above it.
void Status_Reposition()
{
    // A minimised main window has no useful client area to place the bar in.
    if (s_bar.window == 0 || !Win_IsWindow(s_bar.window) || Win_IsIconic(App_MainWindow())) return;
    RECT area{};
    Win_GetClientRect(App_MainWindow(), &area);
    Win_SetWindowPos(s_bar.window, 0, area.left, area.bottom - s_bar.barHeight, area.right - area.left, s_bar.barHeight,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void Status_ExcludeFromRect(HWND window, RECT* r)
{
    if (s_bar.window == 0 || window == s_bar.window || r == nullptr) return;
    // A client area ending at 700 with a bar of 19 is cut to 681; the bar's own rectangle is left
    // whole above.
    r->bottom -= s_bar.barHeight;
}

void Status_Repaint(HWND window)
{
    if (window == 0 || !Win_IsWindow(window)) return;
    // Only marks the window for painting, so several changes in a row can share one WM_PAINT.
    Win_InvalidateRect(window, nullptr, true);
}

LRESULT Status_WndProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_PAINT: PaintBar(h); return 0;
    case WM_MOUSEACTIVATE: return BAR_MOUSEACTIVATE_NOACTIVATE;
    case WM_LBUTTONDOWN: OnBarButtonDown(h, false, l); return 0;
    case WM_RBUTTONDOWN: OnBarButtonDown(h, true, l); return 0;
    case WM_MOUSEMOVE: OnBarMouseMove(h, l); return 0;
    case WM_COMMAND: OnMenuCommand(h, w, l); return 0;
    case WM_DESTROY:
        // Once this is 0, Status_BarHeight returns 0 and Status_ExcludeFromRect leaves rectangles
        // whole.
        if (h == s_bar.window) s_bar.window = 0;
        return 0;
    default: return Win_DefWindowProc(h, msg, w, l);
    }
}

void Status_SyncOutputSet()
{
    static ViewRecord v;
    if (!ReadActiveView(&v)) return;
    // The view's value is copied even when it is 0, so a view without an output set clears the
    // active one.
    SetActiveId(DBT_OUTPUT_SET, v.output_set);
    if (s_bar.window != 0) Status_Repaint(s_bar.window);
}

void Status_InstallProgressSink() { Progress_InstallSink(ProgressSink{ProgressDraw, ProgressEnded}); }

HWND Status_Window() { return s_bar.window; }
int32_t Status_BarHeight() { return s_bar.window != 0 ? s_bar.barHeight : 0; }
int32_t Status_FieldHeight() { return s_bar.fieldHeight; }

int32_t Status_FieldAt(int32_t x, int32_t y)
{
    // Both bounds are exclusive: with fields 15 high, y from 3 to 16 counts as a hit.
    if (!(y > BAR_BORDER && y < BAR_BORDER + s_bar.fieldHeight)) return -1;
    for (int32_t f = 0; f < STATUS_FIELDS; f++)
        if (x > s_bar.left[f] && x < s_bar.right[f]) return f;
    return -1;
}

// Either pointer may be null when that edge is not wanted; a field out of range gives 0 for both.
void Status_FieldEdges(int32_t field, int32_t* left, int32_t* right)
{
    const bool ok = field >= 0 && field < STATUS_FIELDS;
    if (left) *left = ok ? s_bar.left[field] : 0;
    if (right) *right = ok ? s_bar.right[field] : 0;
}

int32_t Status_QuickInfoType() { return s_bar.quickInfoType; }
// Stores the type only; the bar shows it at its next paint.
void Status_SetQuickInfoType(int32_t type) { s_bar.quickInfoType = type; }

// Forgets the window handle without destroying the window, along with the heights, edges and
// quick-info type.
void Status_Reset() { s_bar = StatusBarState{}; }
