// View Quick Options (97), the view popup's styles and the post-processing popup commands.
#include "views/view_quick_options.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/records/view_record.h"
#include "core/shell.h"
#include "core/util/txt_format.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "input/entity_dialogs.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "views/view_gl_hooks.h"
#include "views/view_caches.h"
#include "views/view_levels.h"
#include "views/view_options.h"
#include "views/view_record_ops.h"
#include "views/view_redraw.h"
#include "views/view_windows.h"

namespace {

// Changes the display settings of view records, either through one-click commands on the open
// windows or through a modal dialog that edits a working copy. The commands go through ForViews,
// which reads a record, lets a lambda change it and writes it back; PostCommand adds a single
// redraw at the end. The dialog goes through QuickWalk, which treats the active view as the shared
// working copy, so View_QuickOptionsDialog installs that copy before the dialog runs. Slot 0 of
// the window list is the active view, and the All Views flag decides whether later slots take
// part.
constexpr int32_t IDD_QUICK = 97;
constexpr int32_t IDC_QUICK_ALL_VIEWS = 13500;
constexpr int32_t IDC_BOX_FIRST = 13001, IDC_BOX_LAST = 13031, IDC_QUICK_LOAD = 12507, IDC_QUICK_SAVE = 12509;
constexpr int32_t IDC_QUICK_GROUP_FIRST = 12001, IDC_GROUP_LAST = 12014, IDC_RESET_VIEW = 12011, IDC_DONE = IDOK;
constexpr int32_t IDS_DEFORM_TITLE = 21708, IDS_DEFORM_PCT = 21709, IDS_DEFORM_ACTUAL = 21710;
constexpr int32_t IDS_FRAMES_TITLE = 21711, IDS_FRAMES_PROMPT = 21712;

// Draw item of each check box 13001..13031.
const int8_t kBoxItems[31] = {2,  3,  4,  5,  6,  27, 1,  7,  8,  9,  14, 15, 16, 17, 18, 19,
                              20, 21, 66, 67, 68, 69, 71, 72, 73, 79, 81, 82, 83, 84, 85};

// Holds the library functions by value. Either may be null: LoadView then does nothing and
// SaveView stops after tidying the title.
struct QuickState {
    ViewLibraryHooks library;
};
QuickState s_quick = {{nullptr, nullptr}};

bool InRanges(int32_t item, std::initializer_list<int32_t> ranges)
{
    // ranges: pairs of first and last item
    const int32_t* p = ranges.begin();
    // Both bounds are inclusive. With {2, 6, 27, 27}, item 27 fails the first pair and matches the
    // second, while item 10 matches neither. A trailing number without a partner is ignored.
    for (size_t k = 0; k + 1 < ranges.size(); k += 2)
        if (item >= p[k] && item <= p[k + 1]) return true;
    return false;
}

// These ranges cover the same 31 items as kBoxItems, so a group button and the check boxes speak
// of the same set. Geometry and Analysis split it into two disjoint halves, and LoadsConstraints
// is a part of Analysis. An item added to one list has to be added to the matching ones.
bool AllEntities(int32_t i) { return InRanges(i, {1, 9, 14, 21, 27, 27, 66, 69, 71, 73, 79, 79, 81, 85}); }
bool Geometry(int32_t i) { return InRanges(i, {2, 6, 27, 27}); }
bool Analysis(int32_t i) { return InRanges(i, {1, 1, 7, 9, 14, 21, 66, 69, 71, 73, 79, 79, 81, 85}); }
bool LoadsConstraints(int32_t i) { return InRanges(i, {14, 21, 66, 69, 71, 73, 81, 85}); }

void DropAll(int32_t viewId) { View_InvalidateCaches(viewId, true, true, true, true, true, true); }

void ApplySolid(ViewRecord* v)
{
    // A view already in the full hidden-line style keeps it; any other style becomes the quick
    // one.
    if (v->display_style != VIEW_STYLE_FULL_HIDDEN) v->display_style = VIEW_STYLE_QUICK_HIDDEN;
    v->item_draw[25] = 1;
    v->item_draw[28] = 1;
    // Zero counts as "not set" here: a view with ambient 0 gets 25, one with 40 keeps 40. The
    // light distance works the same way, and both fallbacks equal the values View_InitDefault
    // gives a new view.
    if (v->ambient_percent == 0) v->ambient_percent = 25;
    if (v->light_distance == 0) v->light_distance = 1000;
}

// Walks the open view windows from slot 0 while their views can be read; after slot 0 only with
// the All Views flag. skipMinimised: minimised windows are passed over.
template <typename F> void ForViews(bool skipMinimised, F change)
{
    const int32_t count = View_WindowCount();
    for (int32_t slot = 0; slot < count; slot++) {
        if (slot > 0 && !View_AllViews()) break;
        if (skipMinimised && Win_IsIconic(View_WindowOfSlot(slot))) continue;
        const int32_t id = View_IdOfSlot(slot);
        ViewRecord v;
        if (!View_ReadRecord(id, &v)) continue;
        // The callback gets a record freshly read for this slot, and it is written back whether or
        // not anything changed. A view that can't be read is skipped without ending the walk.
        change(slot, id, &v);
        View_WriteRecord(id, &v);
    }
}

// The count is tested first, so slot 0 is not asked for when no view window is open.
bool ReadActiveForQuick(ViewRecord* v) { return View_WindowCount() > 0 && View_ReadRecord(View_IdOfSlot(0), v); }

template <typename F> void PostCommand(F change)
{
    // The records are all written before the one redraw, so the redraw finds the new values.
    ForViews(false, [&](int32_t, int32_t, ViewRecord* v) { change(v); });
    View_Redraw(0, View_AllViews(), false);
}

// Applies change to the working view and, with All Views, to every open window's view.
template <typename F> void QuickWalk(HWND dlg, F change)
{
    // The check box is copied into the shared flag before the loop, because the loop reads the
    // flag and View_QuickOptionsDialog reads it again for the redraw after the dialog closes.
    View_SetAllViews(Win_IsDlgButtonChecked(dlg, IDC_QUICK_ALL_VIEWS) != 0);
    ViewRecord* w = View_WorkingCopy();
    const int32_t count = View_WindowCount();
    for (int32_t slot = 0; slot < count; slot++) {
        if (slot > 0 && !View_AllViews()) break;
        if (Win_IsIconic(View_WindowOfSlot(slot))) continue;
        const int32_t id = View_IdOfSlot(slot);
        if (slot == 0 && id == View_WorkingViewId()) {
            // the active view is the working copy: its unsaved edits go with it
            change(w, id);
            // The working copy is written rather than a record read again from the database;
            // reading it here would throw away edits that exist in the copy alone.
            View_WriteRecord(id, w);
            continue;
        }
        ViewRecord v;
        if (!View_ReadRecord(id, &v)) continue;
        change(&v, id);
        View_WriteRecord(id, &v);
    }
    // The walk may have changed the working view through a separate record, as happens when it
    // sits in a slot other than 0. Reading it back keeps the working copy, and the boxes shown
    // from it, in step with the database.
    if (View_AllViews()) View_ReadRecord(View_WorkingViewId(), w);
}

// Replaces the whole working view with a library entry and closes the dialog. If the user picks
// nothing, the dialog stays open and the view is unchanged.
void LoadView(HWND dlg)
{
    ViewRecord entry;
    if (s_quick.library.read == nullptr || !s_quick.library.read(dlg, &entry)) return;
    // The entry comes from outside the model, so its strings, counts and styles are brought into
    // range before it becomes the working copy.
    View_SanitizeRecord(&entry);
    ViewRecord* w = View_WorkingCopy();
    *w = entry;
    const int32_t id = View_WorkingViewId();
    View_WriteRecord(id, w);
    // The pictures and tables built for the previous settings no longer fit the new record, so
    // they are dropped and the OpenGL data is marked dirty as well.
    DropAll(id);
    View_GlMarkDirty(id, false, true, GL_DIRTY_ALL);
    const int32_t slot = View_SlotOfView(id);
    HWND window = slot >= 0 ? View_WindowOfSlot(slot) : 0;
    if (window != 0) {
        // The record stores the window's edges as fractions, left, top, right and bottom. Each
        // edge is converted to pixels by itself, and width and height come from the differences.
        const int32_t l = View_FractionToPixels(w->window_place[0], false),
                      t = View_FractionToPixels(w->window_place[1], true);
        const int32_t r = View_FractionToPixels(w->window_place[2], false),
                      b = View_FractionToPixels(w->window_place[3], true);
        Win_SetWindowPos(window, 0, l, t, r - l, b - t, SWP_NOZORDER | SWP_NOACTIVATE);
        Win_SetWindowText(window, w->title);
    }
    Win_EndDialog(dlg, IDOK);
}

// Trims the title in the working copy, then hands the record to the library. The trimmed title
// stays in the copy even when the save is refused because nothing is left of it.
void SaveView()
{
    ViewRecord* w = View_WorkingCopy();
    char title[sizeof w->title];
    // The precision limits how much of the title is read, so a title that fills its array without
    // a terminator is not read past its end.
    std::snprintf(title, sizeof title, "%.*s", static_cast<int>(sizeof title - 1), w->title);
    Txt_Trim(title);
    std::memcpy(w->title, title, sizeof title);
    if (title[0] == '\0') {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_UNTITLED_ENTITY, Shell_EntityTypeName(DBT_VIEW));
        return;
    }
    if (s_quick.library.write != nullptr) s_quick.library.write(w);
}

}  // namespace

// The shapes form pairs 0/1, 2/3, 4/5 and 6/7, and this moves to the other member of the pair: 4
// gives 5 and 5 gives 4. Applying it twice restores the shape.
int32_t View_PositiveOnlyShape(int32_t s) { return (s == 0 || s == 2 || s == 4 || s == 6) ? s + 1 : s - 1; }
// Swaps shapes two apart within 0 to 3 and within 4 to 7: 1 gives 3, 3 gives 1, 5 gives 7, 7 gives
// 5. It leaves the choice made by View_PositiveOnlyShape alone, since odd stays odd.
int32_t View_LoadUnloadShape(int32_t s) { return (s == 2 || s == 3 || s >= 6) ? s - 2 : s + 2; }

void View_EmptyHook(HWND, int32_t) {}

void View_QuickStyle(int32_t style)
{
    ViewRecord active;
    if (!ReadActiveForQuick(&active)) return;
    // The new on/off values come from the active view once, before the walk. With All Views, an
    // active view with fill off and another with fill on both end with fill on, instead of
    // swapping states.
    const uint8_t fill = !active.item_draw[25], shading = !active.item_draw[28], shrink = !active.item_draw[23];
    const uint8_t offsets = !active.item_draw[11], orientation = !active.item_draw[12], mesh = !active.item_draw[24];
    const uint8_t render = !active.render_mode;
    ForViews(false, [&](int32_t slot, int32_t id, ViewRecord* v) {
        switch (style) {
        case VIEW_QUICK_WIREFRAME:
            v->display_style = VIEW_STYLE_DRAW_MODEL;
            v->item_draw[25] = v->item_draw[28] = 0;
            // Leaving for wireframe also clears the deformation and contour styles, but just for
            // views in render mode 1.
            if (v->render_mode == 1) v->deform_style = v->contour_style = 0;
            DropAll(id);
            break;
        case VIEW_QUICK_HIDDEN:
            if (v->display_style != VIEW_STYLE_FULL_HIDDEN) v->display_style = VIEW_STYLE_QUICK_HIDDEN;
            v->item_draw[25] = v->item_draw[28] = 0;
            DropAll(id);
            break;
        case VIEW_QUICK_SOLID:
            ApplySolid(v);
            DropAll(id);
            break;
        case VIEW_QUICK_RENDER:
            // Each path draws from tables of its own that the other's pictures leave stale (the
            // deformed positions among them): both are built anew for the new path.
            if (v->render_mode != render) DropAll(id);
            v->render_mode = render;
            break;
        case VIEW_QUICK_FILL:
            v->item_draw[25] = fill;
            DropAll(id);
            break;
        case VIEW_QUICK_SHADING:
            v->item_draw[28] = shading;
            if (shading && v->ambient_percent == 0) v->ambient_percent = 25;
            DropAll(id);
            break;
        case VIEW_QUICK_SHRINK:
            v->item_draw[23] = shrink;
            DropAll(id);
            break;
        case VIEW_QUICK_OFFSETS: v->item_draw[11] = offsets; break;
        // Item 10 follows item 12: both get the opposite of the active view's item 12, whatever
        // item 10 held before.
        case VIEW_QUICK_ORIENTATION: v->item_draw[12] = v->item_draw[10] = orientation; break;
        case VIEW_QUICK_RENDERED_SOLID:
            ApplySolid(v);
            DropAll(id);
            // The test must come before render_mode is set to 1, as it asks whether the view is
            // only now switching to that mode.
            if (v->render_mode != 1) View_GlMarkDirty(id, false, true, GL_DIRTY_ALL);
            v->render_mode = 1;
            break;
        case VIEW_QUICK_MESH_SIZE:
            v->item_draw[24] = mesh;
            View_GlMarkDirty(id, false, true, GL_DIRTY_MODEL);
            break;
        default: break;
        }
        if (style == VIEW_QUICK_RENDER || style == VIEW_QUICK_RENDERED_SOLID)
            View_EmptyHook(View_WindowOfSlot(slot), v->render_mode);
    });
    View_Redraw(0, View_AllViews(), false);
}

void View_ToggleUndeformed()
{
    PostCommand([](ViewRecord* v) { v->item_draw[45] = !v->item_draw[45]; });
}
void View_ToggleActualDeform()
{
    PostCommand([](ViewRecord* v) { v->item_draw[41] = !v->item_draw[41]; });
}
void View_ToggleAnimateContours()
{
    PostCommand([](ViewRecord* v) { v->item_draw[47] = !v->item_draw[47]; });
}
void View_ToggleFilledContours()
{
    PostCommand([](ViewRecord* v) { v->item_draw[46] = !v->item_draw[46]; });
}
void View_AnimPositiveOnly()
{
    PostCommand([](ViewRecord* v) {
        v->item_label_mode[43] = static_cast<uint8_t>(View_PositiveOnlyShape(v->item_label_mode[43]));
    });
}
void View_AnimLoadUnload()
{
    PostCommand([](ViewRecord* v) {
        v->item_label_mode[43] = static_cast<uint8_t>(View_LoadUnloadShape(v->item_label_mode[43]));
    });
}

void View_SetDeformScale()
{
    ViewRecord active;
    if (!ReadActiveForQuick(&active)) return;
    // Item 41 equal to 1 means the scale is a percentage, asked for between 0 and 100; otherwise
    // an absolute scale is asked for without those limits.
    const bool relative = active.item_draw[41] == 1;
    double value = relative ? active.deform_relative_percent : active.deform_absolute_scale;
    const bool ok = relative
                        ? Dlg_EnterRealInRange(Shell_MainWindow(), IDS_DEFORM_TITLE, IDS_DEFORM_PCT, 0, 100, &value)
                        : Dlg_EnterReal(Shell_MainWindow(), IDS_DEFORM_TITLE, IDS_DEFORM_ACTUAL, &value);
    if (!ok) return;
    PostCommand([&](ViewRecord* v) {
        // The mode goes along with the value, so the number typed means the same in each view that
        // receives it.
        v->item_draw[41] = active.item_draw[41];
        if (relative) v->deform_relative_percent = static_cast<float>(value);
        else v->deform_absolute_scale = static_cast<float>(value);
    });
}

void View_SetAnimationFrames()
{
    ViewRecord active;
    if (!ReadActiveForQuick(&active)) return;
    // The signed 16-bit field carries an unsigned count. 40000 frames are stored as -25536, and
    // the cast turns that back into 40000 before it is shown.
    int32_t frames = static_cast<uint16_t>(active.anim_frames);
    if (!Dlg_EnterIntInRange(Shell_MainWindow(), 2, 65535, IDS_FRAMES_TITLE, IDS_FRAMES_PROMPT, &frames)) return;
    PostCommand([&](ViewRecord* v) { v->anim_frames = static_cast<int16_t>(static_cast<uint16_t>(frames)); });
}

void View_ContourOptionsDialog()
{
    ViewRecord active;
    if (!ReadActiveForQuick(&active)) return;
    const int32_t activeId = View_IdOfSlot(0);
    ViewRecord* savedWork = View_WorkingCopy();
    const int32_t savedId = View_WorkingViewId();
    // The options dialog edits a local record installed as the working copy. The previous copy is
    // restored before any return, because the pointer would otherwise outlive this function's
    // local record.
    View_SetWorkingCopy(&active, activeId);
    const bool ok = View_EditContourOptions(Shell_MainWindow(), &active);
    View_SetWorkingCopy(savedWork, savedId);
    if (!ok) return;
    ContourOptions options;
    View_CopyContourOptions(&options, &active, true);
    // Only the contour options are copied into each freshly read record; its other settings stay
    // as stored.
    ForViews(false, [&](int32_t, int32_t, ViewRecord* v) { View_CopyContourOptions(&options, v, false); });
    View_Regenerate(activeId, View_AllViews(), false, false, true, false, false, true);
}

// Applies one group button to one record, without writing it; QuickWalk does the writing. Reset
// replaces the record with the default, taken from the library if one is set there. The other
// buttons walk the items that View_OptionItem lists until it returns a negative number.
void View_QuickGroupButton(ViewRecord* v, int32_t viewId, int32_t button)
{
    if (button == IDC_RESET_VIEW) {
        View_InitDefault(v, 1);
        DropAll(viewId);
        return;
    }
    const int32_t on = (button - IDC_QUICK_GROUP_FIRST) % 2 == 0 ? 1 : 0;  // odd buttons switch on
    const char* label = nullptr;
    for (int32_t p = 0;; p++) {
        const int32_t i = View_OptionItem(0, p, &label);
        if (i < 0) break;
        // This item's label mode holds a font code, which View_SanitizeRecord checks, so writing 0
        // or 1 into it would change the font.
        if (i == VIEW_ITEM_LABELS) continue;
        switch (button) {
        case 12001:
        case 12002:
            if (i != 6 && i != 10 && i != 12 && i != 24 && i != 78) v->item_label_mode[i] = static_cast<uint8_t>(on);
            break;
        case 12003:
        case 12004:
            if (AllEntities(i)) v->item_draw[i] = static_cast<uint8_t>(on);
            break;
        case 12005:
        case 12006:
            if (Geometry(i)) v->item_draw[i] = static_cast<uint8_t>(on);
            break;
        case 12007:
        case 12008:
            if (Analysis(i)) v->item_draw[i] = static_cast<uint8_t>(on);
            break;
        case 12013:
        case 12014:
            if (LoadsConstraints(i)) v->item_draw[i] = static_cast<uint8_t>(on);
            break;
        case 12009:
        case 12010:
            // The value is inverted here: 12009 stores color mode 0 and 12010 stores 1.
            if (i != 78) v->item_color_mode[i] = static_cast<uint8_t>(!on);
            break;
        default: break;
        }
    }
}

void View_QuickOptionsShow(HWND dlg, const ViewRecord* v)
{
    // Box number and item are linked by position alone: box 13006 is k = 5 and shows item 27.
    for (int32_t k = 0; k < 31; k++) Win_CheckDlgButton(dlg, IDC_BOX_FIRST + k, v->item_draw[kBoxItems[k]] != 0);
}

intptr_t View_QuickOptionsProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 2);
        View_ShowDialogHeader(dlg, View_WorkingViewId(), View_WorkingCopy());
        View_QuickOptionsShow(dlg, View_WorkingCopy());
        // The procedure sets the focus itself and returns 0, which tells Windows not to move it to
        // the default control.
        Win_SetFocus(Win_GetDlgItem(dlg, IDC_DONE));
        return 0;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDC_DONE || id == IDCANCEL) {
            Win_EndDialog(dlg, id);
        } else if (id >= IDC_QUICK_GROUP_FIRST && id <= IDC_GROUP_LAST && id != 12012) {
            QuickWalk(dlg, [&](ViewRecord* v, int32_t viewId) { View_QuickGroupButton(v, viewId, id); });
            View_QuickOptionsShow(dlg, View_WorkingCopy());
        } else if (id >= IDC_BOX_FIRST && id <= IDC_BOX_LAST) {
            const uint8_t on = Win_IsDlgButtonChecked(dlg, id) ? 1 : 0;
            const int32_t item = kBoxItems[id - IDC_BOX_FIRST];
            // The box state was read once above, so each view gets the value shown rather than a
            // flip of its own value.
            QuickWalk(dlg, [&](ViewRecord* v, int32_t) { v->item_draw[item] = on; });
        } else if (id == IDC_QUICK_LOAD) {
            LoadView(dlg);
        } else if (id == IDC_QUICK_SAVE) {
            SaveView();
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

bool View_RunQuickOptions(HWND parent)
{
    Dlg_Modal(parent, IDD_QUICK, View_QuickOptionsProc);
    return true;
}

// Sets up a local working copy, runs the dialog and puts the previous copy back. The buttons write
// records as they are pressed, so closing with Cancel does not undo them, and the redraw runs
// whichever button closed the dialog.
void View_QuickOptionsDialog(HWND parent)
{
    if (View_WindowCount() <= 0) return;
    ViewRecord work;
    const int32_t id = View_IdOfSlot(0);
    if (!View_ReadRecord(id, &work)) return;
    ViewRecord* savedWork = View_WorkingCopy();
    const int32_t savedId = View_WorkingViewId();
    View_SetWorkingCopy(&work, id);
    View_RunQuickOptions(parent);
    View_SetWorkingCopy(savedWork, savedId);
    View_Redraw(id, View_AllViews(), false);
}

void View_SetLibraryHooks(const ViewLibraryHooks* hooks)
{
    // The structure is copied, so the caller's need not stay alive, though the functions it points
    // to must.
    s_quick.library = hooks != nullptr ? *hooks : ViewLibraryHooks{nullptr, nullptr};
}

void View_QuickOptionsReset() { s_quick.library = ViewLibraryHooks{nullptr, nullptr}; }
