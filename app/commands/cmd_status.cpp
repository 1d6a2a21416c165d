// Context popups, method popups and the status-line help.
#include "app/commands/cmd_status.h"

#include <cstdio>
#include <cstring>

#include "app/app_messages.h"
#include "app/quick_info.h"
#include "app/status_bar.h"
#include "app/app_entry.h"
#include "app/commands/cmd_dispatch.h"
#include "app/commands/cmd_menu_path.h"
#include "app/commands/cmd_table.h"
#include "core/msg/message_strings.h"
#include "app/preferences.h"
#include "core/db/db.h"
#include "core/db/model_file.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "input/prg_recorder.h"
#include "input/program_file.h"
#include "platform/win/win.h"
#include "platform/win/win_menu.h"
#include "render_gl/gl_module.h"
#include "views/view_windows.h"
#include "views/workplane.h"

namespace {

// The loaded string serves as an snprintf format taking two long arguments, nodes first and then
// elements, so its text, translations included, must hold two matching conversions in that order.
constexpr int32_t STR_READY_COUNTS = 21991;
// Works out to 200, used as an index into the header's displayInput array.
constexpr int32_t SNAP_MODE_OFFSET = 4204 - 4004;  // in the header's display and input settings

// One static instance links the popup functions to the status line. A popup function stores the
// handle, arranges the menu and tracks it; while the mouse moves, the help handler fills in the
// hot key and the text.
struct StatusState {
    // A submenu of the menu resource just loaded, not a menu of its own. Destroying the parent
    // destroys it too, so it is never destroyed separately and goes back to 0 once tracking ends.
    HMENU currentPopup;
    bool popupShowing;
    // The character after "&" in the last item highlighted, 0 for none. Closing a popup does not
    // clear it, so it can still be recorded after the choice is made.
    char popupHotKey;
    int32_t shownToolbox, shownToolbar, shownTray;
    // Always NUL-terminated text of at most 160 characters; Status_Text hands out this buffer
    // directly.
    char text[STATUS_TEXT_SIZE];
};
StatusState s_status;

// Requirements of a method item: up to two entity kinds with a least count, all required.
constexpr int32_t NEED_ACTIVE_VIEW = -1;
// Both special needs are negative so that they cannot collide with an entity type, which is an
// index from 0 up. Meets tests them before it looks at any record count and ignores the count
// given in the rule.
constexpr int32_t NEED_SOLID_OR_VOLUME = -2;
// A type of 0 means "no requirement", which is how single-kind rules fill their second pair. Type
// 0 can therefore not be demanded by a rule.
struct MethodRule {
    int32_t id;
    int32_t typeA, countA;
    int32_t typeB, countB;
};
// Looked up by item ID, in no particular order. An item without a row keeps the state it has in
// the menu resource. Both pairs of a row must hold: picking loaded nodes needs at least one node
// and one load set, and intersecting curves needs two curves, so with a single curve 1 >= 2 fails
// and the item is greyed.
const MethodRule kMethodRules[] = {
    // coordinate methods (3100)
    {CMD_LOCATE_ON_POINT, DBT_POINT, 1, 0, 0},
    {CMD_LOCATE_ON_NODE, DBT_NODE, 1, 0, 0},
    {CMD_LOCATE_ONTO_CURVE, DBT_CURVE, 1, 0, 0},
    {CMD_LOCATE_ALONG_CURVE, DBT_CURVE, 1, 0, 0},
    {CMD_LOCATE_LENGTH_ALONG, DBT_CURVE, 1, 0, 0},
    {CMD_LOCATE_MESH_LOCATION, DBT_CURVE, 1, 0, 0},
    {CMD_LOCATE_CENTER, DBT_CURVE, 1, 0, 0},
    {CMD_LOCATE_MIDPOINT, DBT_CURVE, 1, 0, 0},
    {CMD_LOCATE_INTERSECT_CURVES, DBT_CURVE, 2, 0, 0},
    {CMD_LOCATE_ONTO_SURFACE, DBT_SURFACE, 1, 0, 0},
    {CMD_LOCATE_IN_SURFACE, DBT_SURFACE, 1, 0, 0},
    {CMD_LOCATE_CG_OF_SURFACE, DBT_SURFACE, 1, 0, 0},
    {CMD_LOCATE_INTERSECT_CURVE_SURFACE, DBT_CURVE, 1, DBT_SURFACE, 1},
    // vector methods (3101)
    {CMD_VECTOR_POINTS, DBT_POINT, 2, 0, 0},
    {CMD_VECTOR_NODES, DBT_NODE, 2, 0, 0},
    {CMD_VECTOR_TANGENT, DBT_CURVE, 1, 0, 0},
    {CMD_VECTOR_NORMAL_TO_SURFACE, DBT_SURFACE, 1, 0, 0},
    {CMD_VECTOR_NORMAL_TO_VIEW, NEED_ACTIVE_VIEW, 1, 0, 0},
    // plane methods (3102)
    {CMD_PLANE_POINTS, DBT_POINT, 2, 0, 0},
    {CMD_PLANE_NODES, DBT_NODE, 2, 0, 0},
    {CMD_PLANE_ALIGN_TO_CURVE, DBT_CURVE, 1, 0, 0},
    {CMD_PLANE_SURFACE_NORMAL, DBT_SURFACE, 1, 0, 0},
    {CMD_PLANE_ALIGN_TO_VIEW, NEED_ACTIVE_VIEW, 1, 0, 0},
    // coordinate systems (3103)
    {CMD_SELECT_CSYS_ID, DBT_CSYS, 1, 0, 0},
    {CMD_SELECT_CSYS_COLOR, DBT_CSYS, 1, 0, 0},
    {CMD_SELECT_CSYS_LAYER, DBT_CSYS, 1, 0, 0},
    {CMD_SELECT_CSYS_TYPE, DBT_CSYS, 1, 0, 0},
    {CMD_SELECT_CSYS_ON_POINT, DBT_CSYS, 1, DBT_POINT, 1},
    {CMD_SELECT_CSYS_ON_NODE, DBT_CSYS, 1, DBT_NODE, 1},
    // points (3104)
    {CMD_SELECT_POINT_ID, DBT_POINT, 1, 0, 0},
    {CMD_SELECT_POINT_COLOR, DBT_POINT, 1, 0, 0},
    {CMD_SELECT_POINT_LAYER, DBT_POINT, 1, 0, 0},
    {CMD_SELECT_POINT_PROPERTY, DBT_PROPERTY, 1, 0, 0},
    {CMD_SELECT_POINT_ON_CURVE, DBT_CURVE, 1, 0, 0},
    // curves (3105)
    {CMD_SELECT_CURVE_ID, DBT_CURVE, 1, 0, 0},
    {CMD_SELECT_CURVE_COLOR, DBT_CURVE, 1, 0, 0},
    {CMD_SELECT_CURVE_LAYER, DBT_CURVE, 1, 0, 0},
    {CMD_SELECT_CURVE_PROPERTY, DBT_PROPERTY, 1, 0, 0},
    {CMD_SELECT_CURVE_USING_POINT, DBT_POINT, 1, 0, 0},
    {CMD_SELECT_CURVE_ON_SURFACE, DBT_SURFACE, 1, 0, 0},
    // surfaces (3106)
    {CMD_SELECT_SURFACE_ID, DBT_SURFACE, 1, 0, 0},
    {CMD_SELECT_SURFACE_COLOR, DBT_SURFACE, 1, 0, 0},
    {CMD_SELECT_SURFACE_LAYER, DBT_SURFACE, 1, 0, 0},
    {CMD_SELECT_SURFACE_PROPERTY, DBT_PROPERTY, 1, 0, 0},
    {CMD_SELECT_SURFACE_USING_CURVE, DBT_CURVE, 1, 0, 0},
    {CMD_SELECT_SURFACE_ON_VOLUME, DBT_VOLUME, 1, 0, 0},
    // volumes (3107)
    {CMD_SELECT_VOLUME_ID, DBT_VOLUME, 1, 0, 0},
    {CMD_SELECT_VOLUME_COLOR, DBT_VOLUME, 1, 0, 0},
    {CMD_SELECT_VOLUME_LAYER, DBT_VOLUME, 1, 0, 0},
    {CMD_SELECT_VOLUME_PROPERTY, DBT_PROPERTY, 1, 0, 0},
    {CMD_SELECT_VOLUME_USING_SURFACE, DBT_SURFACE, 1, 0, 0},
    // nodes (3108, 3118)
    {CMD_SELECT_NODE_ID, DBT_NODE, 1, 0, 0},
    {CMD_SELECT_NODE_COLOR, DBT_NODE, 1, 0, 0},
    {CMD_SELECT_NODE_LAYER, DBT_NODE, 1, 0, 0},
    {CMD_SELECT_NODE_ID_FREE_EDGE, DBT_ELEMENT, 1, 0, 0},
    {CMD_SELECT_NODE_ID_FREE_FACE, DBT_ELEMENT, 1, 0, 0},
    {CMD_SELECT_NODE_ON_ELEMENT, DBT_ELEMENT, 1, 0, 0},
    {CMD_SELECT_NODE_ID_CONSTRAINED, DBT_NODE, 1, DBT_CONSTRAINT_SET, 1},
    {CMD_SELECT_NODE_ID_LOADED, DBT_NODE, 1, DBT_LOAD_SET, 1},
    {CMD_SELECT_NODE_ON_POINT, DBT_POINT, 1, 0, 0},
    {CMD_SELECT_NODE_ON_CURVE, DBT_CURVE, 1, 0, 0},
    {CMD_SELECT_NODE_ON_SURFACE, DBT_SURFACE, 1, 0, 0},
    {CMD_SELECT_NODE_IN_SOLID_VOLUME, NEED_SOLID_OR_VOLUME, 1, 0, 0},
    // elements (3109, 3119)
    {CMD_SELECT_ELEMENT_ID, DBT_ELEMENT, 1, 0, 0},
    {CMD_SELECT_ELEMENT_ID_FREE_EDGE, DBT_ELEMENT, 1, 0, 0},
    {CMD_SELECT_ELEMENT_ID_FREE_FACE, DBT_ELEMENT, 1, 0, 0},
    {CMD_SELECT_ELEMENT_COLOR, DBT_ELEMENT, 1, 0, 0},
    {CMD_SELECT_ELEMENT_LAYER, DBT_ELEMENT, 1, 0, 0},
    {CMD_SELECT_ELEMENT_TYPE, DBT_ELEMENT, 1, 0, 0},
    {CMD_SELECT_ELEMENT_SHAPE, DBT_ELEMENT, 1, 0, 0},
    {CMD_SELECT_ELEMENT_ID_LOADED, DBT_ELEMENT, 1, DBT_LOAD_SET, 1},
    {CMD_SELECT_ELEMENT_MATERIAL, DBT_MATERIAL, 1, 0, 0},
    {CMD_SELECT_ELEMENT_PROPERTY, DBT_PROPERTY, 1, 0, 0},
    {CMD_SELECT_ELEMENT_USING_NODE, DBT_NODE, 1, 0, 0},
    {CMD_SELECT_ELEMENT_ON_POINT, DBT_POINT, 1, 0, 0},
    {CMD_SELECT_ELEMENT_ON_CURVE, DBT_CURVE, 1, 0, 0},
    {CMD_SELECT_ELEMENT_ON_SURFACE, DBT_SURFACE, 1, 0, 0},
    {CMD_SELECT_ELEMENT_IN_SOLID_VOLUME, NEED_SOLID_OR_VOLUME, 1, 0, 0},
    // materials (3110)
    {CMD_SELECT_MATERIAL_ID, DBT_MATERIAL, 1, 0, 0},
    {CMD_SELECT_MATERIAL_COLOR, DBT_MATERIAL, 1, 0, 0},
    {CMD_SELECT_MATERIAL_LAYER, DBT_MATERIAL, 1, 0, 0},
    {CMD_SELECT_MATERIAL_TYPE, DBT_MATERIAL, 1, 0, 0},
    {CMD_SELECT_MATERIAL_ON_PROPERTY, DBT_PROPERTY, 1, 0, 0},
    {CMD_SELECT_MATERIAL_ON_ELEMENT, DBT_ELEMENT, 1, 0, 0},
    // properties (3111)
    {CMD_SELECT_PROPERTY_ID, DBT_PROPERTY, 1, 0, 0},
    {CMD_SELECT_PROPERTY_COLOR, DBT_PROPERTY, 1, 0, 0},
    {CMD_SELECT_PROPERTY_LAYER, DBT_PROPERTY, 1, 0, 0},
    {CMD_SELECT_PROPERTY_TYPE, DBT_PROPERTY, 1, 0, 0},
    {CMD_SELECT_PROPERTY_ON_ELEMENT, DBT_ELEMENT, 1, 0, 0},
    {CMD_SELECT_PROPERTY_MATERIAL, DBT_MATERIAL, 1, 0, 0},
};

// Gives 0 rather than an error when no model is open, the header is missing or the type is out of
// range. Callers can thus ask at any time, and items that depend on entities are simply greyed
// without a model.
int32_t ModelRecordCount(int32_t type)
{
    if (!Model_IsOpen()) return 0;
    const ModelHeader* h = Db_Header();
    // The type indexes recordCount directly, so this range test is what keeps negative or too
    // large values from reading outside the array.
    if (h == nullptr || type < 0 || type >= MODEL_HEADER_TYPES) return 0;
    return h->recordCount[type];
}

// Tests one half of a method rule. The state may be null; a rule that needs an active view then
// fails, while the count rules still work from the model.
bool Meets(int32_t type, int32_t count, const MethodPopupState* state)
{
    if (type == 0) return true;
    if (type == NEED_ACTIVE_VIEW) return state != nullptr && state->activeView;
    if (type == NEED_SOLID_OR_VOLUME) return ModelRecordCount(DBT_SOLID) > 0 || ModelRecordCount(DBT_VOLUME) > 0;
    return ModelRecordCount(type) >= count;
}

// Addressing by command ID also reaches items in nested submenus, so callers need not know where
// in the popup an item sits.
void EnableItem(HMENU m, int32_t id, bool on)
{
    Win_EnableMenuItem(m, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
}
void CheckItem(HMENU m, int32_t id, bool on)
{
    Win_CheckMenuItem(m, id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

// Without a model the result is 0, the same as the first snap mode, so the window popup then shows
// its first snap item checked.
int32_t CurrentSnapMode()
{
    if (!Model_IsOpen() || Db_Header() == nullptr) return 0;
    return Db_Header()->displayInput[SNAP_MODE_OFFSET];
}

// True when the keyboard focus is in a control of exactly one of these two window classes. An
// editable combo box normally passes the focus to its inner edit control, while a drop-down list
// keeps it itself.
bool FocusedFieldTakesText()
{
    char cls[32];
    HWND focus = Win_GetFocus();
    if (focus == 0 || Win_GetClassName(focus, cls, sizeof cls) <= 0) return false;
    return std::strcmp(cls, "Edit") == 0 || std::strcmp(cls, "ComboBox") == 0;
}

bool HasOutputSets() { return ModelRecordCount(DBT_OUTPUT_SET) > 0; }

// Loads a menu resource and tracks its first popup at (x, y) of window.
int32_t Track(HMENU menu, HWND window, int32_t x, int32_t y, uint32_t flags)
{
    // Callers pass client coordinates of the window, but TrackPopupMenu expects screen
    // coordinates.
    POINT p{x, y};
    Win_ClientToScreen(window, &p);
    // Tracks the stored submenu, not the menu argument, so the caller must set currentPopup first.
    // The call returns only when the popup closes; until then the window keeps receiving menu
    // messages. The result is the chosen ID only with TPM_RETURNCMD.
    const int32_t r = Win_TrackPopupMenu(s_status.currentPopup, flags, p.x, p.y, window);
    // Frees the popup along with its parent, so the stored handle must be cleared right after.
    Win_DestroyMenu(menu);
    s_status.currentPopup = 0;
    return r;
}

}  // namespace

// Expects a freshly loaded popup: items are deleted for good, partly by position, so a second call
// on the same popup would remove further ones.
void Cmd_ArrangeWindowPopup(HMENU popup, bool messagesWindow, bool keepOkCancel)
{
    if (messagesWindow) {
        bool minimised = false;
        // A single minimised view window is enough to enable the item.
        for (int32_t slot = 0; slot < View_WindowCount(); slot++)
            if (Win_IsIconic(View_WindowOfSlot(slot))) minimised = true;
        EnableItem(popup, CMD_SHOW_ICONS, minimised);
        return;
    }
    const bool views = View_WindowCount() > 0;
    if (Cmd_CommandRunning()) {
        const int32_t removed[] = {CMD_POPUP_PREVIOUS, CMD_POPUP_MODEL_DATA, CMD_POPUP_POST_DATA, CMD_POPUP_XY_DATA};
        for (int32_t id : removed) Win_DeleteMenu(popup, id, MF_BYCOMMAND);
        // The count is taken after the deletions by ID, because those shift the positions.
        // Whatever entry is then last goes as well, so an item appended to the end of the menu
        // resource would be the one removed here.
        const int32_t n = Win_GetMenuItemCount(popup);
        if (n > 0) Win_DeleteMenu(popup, n - 1, MF_BYPOSITION);
    } else {
        if (!keepOkCancel) {
            Win_DeleteMenu(popup, CMD_POPUP_OK, MF_BYCOMMAND);
            Win_DeleteMenu(popup, CMD_POPUP_CANCEL, MF_BYCOMMAND);
        }
        EnableItem(popup, CMD_POPUP_MODEL_DATA, views);
        EnableItem(popup, CMD_POPUP_POST_DATA, views && HasOutputSets());
        EnableItem(popup, CMD_POPUP_XY_DATA, views && HasOutputSets());
    }
    const int32_t snap = CurrentSnapMode();
    // Relies on the four snap items having consecutive IDs in mode order. With mode 2, only the
    // first ID plus 2 is checked and the other three are unchecked; a mode outside 0 to 3 leaves
    // all four unchecked.
    for (int32_t mode = 0; mode < 4; mode++) CheckItem(popup, CMD_POPUP_SNAP_TO_SCREEN + mode, mode == snap);
    CheckItem(popup, CMD_POPUP_POSITION, App_ModelessWindow(APP_MODELESS_CURSOR) != 0);
    EnableItem(popup, CMD_POPUP_WORKPLANE, !Pick_WorkplaneCmdRunning());
    // Kept only while a command runs, and then usable only if the focused field accepts text;
    // otherwise the item is deleted.
    if (Cmd_CommandRunning()) EnableItem(popup, CMD_POPUP_EQUATIONS, FocusedFieldTakesText());
    else Win_DeleteMenu(popup, CMD_POPUP_EQUATIONS, MF_BYCOMMAND);
}

void Cmd_ShowWindowPopup(HWND window, int32_t x, int32_t y, bool keepOkCancel)
{
    if (!Cmd_InitMenuHook()) return;
    // The test against 0 keeps a null window from matching when there is no messages window
    // either.
    const bool messages = window != 0 && window == App_MessagesWindow();
    HMENU menu = Win_LoadMenuNamed(messages ? "TarkoMsgMenu" : "TarkoPopMenu");
    if (menu == 0) return;
    s_status.currentPopup = Win_GetSubMenu(menu, 0);
    Cmd_ArrangeWindowPopup(s_status.currentPopup, messages, keepOkCancel);
    // Set only around the tracking call, so code reached through messages during it can tell that
    // a popup is open. The flags lack TPM_RETURNCMD, so the choice arrives at the window as a
    // command message and the return value is not needed.
    s_status.popupShowing = true;
    Track(menu, window, x, y, TPM_LEFTALIGN | TPM_RIGHTBUTTON);
    s_status.popupShowing = false;
}

void Cmd_ShowViewStylePopup(HWND window, int32_t x, int32_t y)
{
    HMENU menu = Win_LoadMenuNamed("TarkoVOpMenu");
    if (menu == 0) return;
    s_status.currentPopup = Win_GetSubMenu(menu, 0);
    const bool views = View_WindowCount() > 0;
    const int32_t needView[] = {CMD_VIEW_STYLE_WIREFRAME, CMD_VIEW_STYLE_HIDDEN,  CMD_VIEW_STYLE_SOLID,
                                CMD_VIEW_STYLE_FILL,      CMD_VIEW_STYLE_SHADING, CMD_VIEW_STYLE_MESH_SIZE,
                                CMD_VIEW_STYLE_SHRINK,    CMD_VIEW_STYLE_OFFSETS, CMD_VIEW_STYLE_ORIENTATION,
                                CMD_VIEW_OPTIONS};
    // Only greying is needed: the menu is loaded anew for each call, so nothing has to be enabled
    // again once a view exists.
    if (!views)
        for (int32_t id : needView) EnableItem(s_status.currentPopup, id, false);
    // Rendered styles need the OpenGL module.
    if (!Gl_ModuleLoaded()) {
        EnableItem(s_status.currentPopup, CMD_VIEW_STYLE_RENDERED_SOLID, false);
        EnableItem(s_status.currentPopup, CMD_VIEW_STYLE_RENDER, false);
    }
    s_status.popupShowing = true;
    Track(menu, window, x, y, TPM_LEFTALIGN | TPM_RIGHTBUTTON);
    s_status.popupShowing = false;
}

// Shows the menu just as the resource defines it, with no items greyed, checked or removed here.
void Cmd_ShowPostPopup(HWND window, int32_t x, int32_t y)
{
    HMENU menu = Win_LoadMenuNamed("TarkoPostMenu");
    if (menu == 0) return;
    s_status.currentPopup = Win_GetSubMenu(menu, 0);
    s_status.popupShowing = true;
    Track(menu, window, x, y, TPM_LEFTALIGN | TPM_RIGHTBUTTON);
    s_status.popupShowing = false;
}

// Makes the top-level items behave like radio buttons: the item with this ID is checked and the
// others are unchecked. An ID that is not in the popup, such as 0, clears all the marks.
void Cmd_CheckMethodItem(HMENU popup, int32_t id)
{
    const int32_t n = Win_GetMenuItemCount(popup);
    for (int32_t pos = 0; pos < n; pos++) {
        const int32_t item = Win_GetMenuItemID(popup, pos);
        // Separators report ID 0 and submenu heads report -1, so both are skipped.
        if (item > 0) CheckItem(popup, item, item == id);
    }
}

// Works in two passes: first each item with a rule is enabled or greyed from the model and the
// state, then the current choice is marked in the way this menu number stores it. A null state is
// allowed and counts as method 0 with no active view.
void Cmd_ArrangeMethodPopup(HMENU popup, int32_t menuId, const MethodPopupState* state)
{
    const int32_t n = Win_GetMenuItemCount(popup);
    for (int32_t pos = 0; pos < n; pos++) {
        const int32_t id = Win_GetMenuItemID(popup, pos);
        // The search does not stop at a match, so if an ID had two rows the later one would
        // decide.
        for (const MethodRule& r : kMethodRules)
            if (r.id == id) EnableItem(popup, id, Meets(r.typeA, r.countA, state) && Meets(r.typeB, r.countB, state));
    }
    const int32_t current = state != nullptr ? state->currentMethod : 0;
    switch (menuId) {
    // These three menus store a 0-based method, added to the ID of the first item, so the method
    // IDs must be consecutive. A currentMethod of 2 checks CMD_LOCATE_LOCATE + 2.
    case 3100: Cmd_CheckMethodItem(popup, CMD_LOCATE_LOCATE + current); break;
    case 3101: Cmd_CheckMethodItem(popup, CMD_VECTOR_LOCATE + current); break;
    case 3102: Cmd_CheckMethodItem(popup, CMD_PLANE_LOCATE + current); break;
    case 3120: {
        const int32_t t = state != nullptr ? state->selectedType : 0;
        // Preview is offered for exactly these seven entity types; a null state gives type 0 and
        // leaves it greyed.
        const bool preview = t == 3 || t == 4 || t == 5 || t == 7 || t == 8 || t == 9 || t == 53;
        EnableItem(popup, CMD_PICK_METHOD_PREVIEW, preview);
        const int32_t mode = state != nullptr ? state->pickMode : 0;
        CheckItem(popup, CMD_PICK_METHOD_NORMAL, mode == 0);
        CheckItem(popup, CMD_PICK_METHOD_QUERY, mode == 1);
        CheckItem(popup, CMD_PICK_METHOD_FRONT, mode == 2);
        break;
    }
    case 3121:
        // These three marks are independent toggles, so several can be checked at once, unlike the
        // pick modes above.
        CheckItem(popup, CMD_ROTATE_METHOD_SINGLE_AXIS, state != nullptr && state->rotation[0]);
        CheckItem(popup, CMD_ROTATE_METHOD_MODEL_AXES, state != nullptr && state->rotation[1]);
        CheckItem(popup, CMD_VIEW_ROTATE_USE_ROTATION_CENTER, state != nullptr && state->rotation[2]);
        break;
    default:
        // For the selection menus currentMethod is already a full command ID, so nothing is added.
        if (menuId >= 3103 && menuId <= 3119) Cmd_CheckMethodItem(popup, current);
        break;
    }
}

int32_t Cmd_TrackMethodPopup(HWND dialog, int32_t x, int32_t y, int32_t menuId, const MethodPopupState* state)
{
    HMENU menu = Win_LoadMenuId(menuId);
    if (menu == 0) return 0;
    s_status.currentPopup = Win_GetSubMenu(menu, 0);
    Cmd_ArrangeMethodPopup(s_status.currentPopup, menuId, state);
    // TPM_RETURNCMD makes the call hand back the chosen ID, and 0 when the popup is cancelled. The
    // caller sees the same 0 when the menu cannot be loaded.
    const int32_t chosen = Track(menu, dialog, x, y, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD);
    // Index -1 brings back the ready text, replacing the help of the last item highlighted.
    if (Pref_Record().MenuHelp) Status_Update(dialog, false, false, false, false, -1, -1, 0, 0);
    return chosen;
}

// Takes the parameters of WM_MENUSELECT: the low word of w holds the item, the high word its
// flags, and l the menu handle.
void Cmd_ShowPopupItemHelp(HWND window, HMENU popup, WPARAM w, LPARAM l, int32_t firstId, int32_t lastId)
{
    if (!Pref_Record().MenuHelp || popup == 0) return;
    const int32_t item = LOWORD(w);
    // Items outside the caller's range leave both the status line and the stored hot key as they
    // were.
    if (item < firstId || item > lastId) return;
    // Cleared before the kind of item is known, so moving onto a separator leaves no key from the
    // previous item behind.
    s_status.popupHotKey = 0;
    const uint32_t flags = HIWORD(w);
    int32_t id = LOWORD(w);
    // From here 0 stands for "show the ready text" and -1 for "leave the line alone". For a
    // submenu head the low word is a position and not a command ID, so it must not be used to look
    // up help.
    if (flags == 0xFFFF && l == 0) id = 0;
    else if (flags & MF_POPUP) id = 0;
    else if (flags & (MF_SYSMENU | MF_SEPARATOR)) id = -1;
    if (id < 0) return;
    if (id == 0) {
        Status_Update(window, false, true, false, false, -1, -1, 0, 0);
        return;
    }
    char text[128];
    if (Win_GetMenuString(popup, id, text, sizeof text, MF_BYCOMMAND) > 0) {
        const char* amp = std::strchr(text, '&');
        // For "&Normal" this stores 'N'. If the "&" ends the text, the terminating NUL is stored,
        // which again means no key.
        if (amp != nullptr) s_status.popupHotKey = amp[1];
    }
    Status_Update(window, false, true, false, false, id, -1, 0, 0);
}

// Playback chooses the method by its hot key.
void Cmd_RecordPopupHotKey()
{
    // Writes nothing for an item without a hot key, since there would be no key to play back.
    if (!Prg_Recording() || s_status.popupHotKey == 0) return;
    const char text[2] = {s_status.popupHotKey, '\0'};
    Prg_WriteText(text);
}

// Valid only from loading until tracking ends, 0 otherwise. Callers must not destroy it.
HMENU Cmd_CurrentPopup() { return s_status.currentPopup; }
bool Cmd_PopupShowing() { return s_status.popupShowing; }
char Cmd_PopupHotKey() { return s_status.popupHotKey; }

void Status_Update(HWND window, bool fromToolbox, bool isPopupItem, bool fromToolbar, bool fromTray, int32_t textIndex,
                   int32_t tipText, int32_t toolbar, int32_t button)
{
    (void)window;
    (void)isPopupItem;
    // Silent playback leaves the text, the repaint and the tips untouched.
    if (Prg_Playing() && Prg_Silent()) return;
    if (textIndex >= 0 && !fromToolbox) {
        // The toolbar flag wins over the tray flag. Index 3 loads string 3 for a toolbar button,
        // 5004 for a status-bar pane and 5003 for a menu item.
        const int32_t stringId = fromToolbar ? textIndex
                                 : fromTray  ? textIndex + 5001
                                             : textIndex + CMD_HELP_STRING_BASE;
        char text[STATUS_TEXT_SIZE];
        // Loads into a local buffer so that a missing string does not disturb the current text. In
        // that case control falls through to the ready text below, as it does for toolbox calls
        // and negative indexes.
        if (Msg_LoadString(stringId, text, sizeof text) > 0) {
            std::memcpy(s_status.text, text, sizeof s_status.text);
            s_status.shownToolbar = fromToolbar ? textIndex : 0;
            s_status.shownTray = fromTray ? textIndex : 0;
            s_status.shownToolbox = 0;
            Status_Repaint(Status_Window());
            // The tip is started with the toolbar number raised by one, and only when the button
            // has a tip string.
            if (fromToolbar && tipText > 0) Status_StartButtonTip(toolbar + 1, button, tipText);
            return;
        }
    }
    // Held as long to match the conversions in the format string. Without a model both are 0,
    // which selects the plain ready text.
    const long nodes = ModelRecordCount(DBT_NODE), elements = ModelRecordCount(DBT_ELEMENT);
    char format[STATUS_TEXT_SIZE];
    if (nodes != 0 || elements != 0) {
        Msg_LoadString(STR_READY_COUNTS, format, sizeof format);
        // Cuts the result at 160 characters if the translated format and the numbers run longer.
        std::snprintf(s_status.text, sizeof s_status.text, format, nodes, elements);
    } else {
        Msg_LoadString(STR_READY, s_status.text, sizeof s_status.text);
    }
    Status_Repaint(Status_Window());
    Status_HideQuickInfo(App_MainWindow(), 0, 0, 0, true);
    s_status.shownToolbox = s_status.shownToolbar = s_status.shownTray = 0;
}

// Points into the static buffer, so the contents change with the next update; copy the text to
// keep it.
const char* Status_Text() { return s_status.text; }

// Only zeroes the state: it neither destroys a menu nor repaints the status line, so it must not
// be called while a popup is being tracked.
void Cmd_StatusReset() { s_status = StatusState{}; }
