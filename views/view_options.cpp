// The View Options dialog (96): the item table walk, storing one item's values with the caches a
// change drops, and the dialog with its backup of every open view for Cancel.
#include "views/view_options.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/records/view_record.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "input/locate_dialog.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "views/view_gl_hooks.h"
#include "views/color_palette.h"
#include "views/view_caches.h"
#include "views/view_levels.h"
#include "views/view_option_items.h"
#include "views/view_position.h"
#include "views/view_quick_options.h"
#include "views/view_record_ops.h"
#include "views/view_redraw.h"
#include "views/view_windows.h"

namespace {

constexpr int32_t IDD_VIEW_OPTIONS = 96;
constexpr int32_t IDC_OPTIONS_VIEW_ID = 30000, IDC_OPTIONS_VIEW_TITLE = 30001, IDC_OPTIONS_ALL_VIEWS = 13500;
// Category c is the radio button IDC_CATEGORY_FIRST + c, so 14003 is category 2. The ids must stay
// consecutive, because the buttons are checked, read and matched as one range.
constexpr int32_t IDC_CATEGORY_FIRST = 14001, IDC_CATEGORY_LAST = 14003, IDC_LIST = 18000;
constexpr int32_t IDC_QUICK = 12503, IDC_CHECK = 13001, IDC_LABEL_CAPTION = 30002, IDC_LABEL_LIST = 18501;
constexpr int32_t IDC_MODE_CAPTION = 30003, IDC_MODE_LIST = 18502, IDC_COLOR_CAPTION = 30004, IDC_OPTIONS_COLOR = 11501;
constexpr int32_t IDC_OPTIONS_PALETTE = 12502, IDC_VALUE1_CAPTION = 30005, IDC_VALUE2_CAPTION = 30006;
constexpr int32_t IDC_VALUE1 = 10501, IDC_VALUE2 = 10502, IDC_ACTION = 12500, IDC_OPTIONS_APPLY = 12505;
constexpr int32_t IDS_LIGHT_SUFFIX = 21706, IDS_AXES_SUFFIX = 21707;
constexpr int32_t LOCATE_NO_ID_KIND = 0;

// State shared by the dialog procedure, the action buttons and the exported functions. It outlives
// the dialog, which is how category and position are found again at the next opening. work is
// borrowed, not owned: it points at a record held by whoever called View_SetWorkingCopy. shownItem
// is the item whose values the controls hold, and it can lag behind the list selection while a
// selection change is being handled.
struct OptionsState {
    int32_t category;
    int32_t position;
    int32_t shownItem;  // -1 none
    bool allViews;
    ViewRecord* work;
    int32_t workId;
    ViewFontFaceHook fontFace;
};
OptionsState s_opt = {0, 0, -1, false, nullptr, 0, nullptr};

// One entry of the item table's index: the item at a category place.
int32_t FindItem(int32_t category, int32_t position)
{
    // Rejecting a negative position lets callers pass "nothing selected" straight through and get
    // -1 back.
    if (category < 0 || category >= VIEW_OPTION_CATEGORIES || position < 0) return -1;
    // The scan covers items 0 to 85 and the first match wins, so each category and place pair
    // should belong to one item.
    for (int32_t i = 0; i <= 85; i++) {
        const ViewDrawItem* d = View_DrawItem(i);
        if (d != nullptr && d->category == category && d->place == position) return i;
    }
    return -1;
}

// The offset and the width implied by the field's type must stay inside ViewRecord, since nothing
// checks them here.
uint8_t* FieldAt(ViewRecord* v, uint16_t offset) { return reinterpret_cast<uint8_t*>(v) + offset; }

// Brings each storage type to double, which holds every 32-bit integer exactly, so range checks
// and comparisons need only one type. The bytes are copied with memcpy because the field is
// reached through a plain byte offset, without relying on its alignment or declared type.
double ReadField(const ViewRecord* v, const ViewOptionField& f)
{
    const uint8_t* p = reinterpret_cast<const uint8_t*>(v) + f.offset;
    switch (f.type) {
    case VIEW_FIELD_F32: {
        float x;
        std::memcpy(&x, p, 4);
        return x;
    }
    case VIEW_FIELD_F64: {
        double x;
        std::memcpy(&x, p, 8);
        return x;
    }
    case VIEW_FIELD_I16: {
        int16_t x;
        std::memcpy(&x, p, 2);
        return x;
    }
    case VIEW_FIELD_U16: {
        uint16_t x;
        std::memcpy(&x, p, 2);
        return x;
    }
    case VIEW_FIELD_U8: return *p;
    default: {
        int32_t x;
        std::memcpy(&x, p, 4);
        return x;
    }
    }
}

// Writes value into the field; true when the stored value differs from what was entered before.
bool WriteField(ViewRecord* v, const ViewOptionField& f, double value)
{
    // The old value has to be read before the switch below overwrites it. The result decides
    // whether View_StoreOptionItem drops caches.
    const bool changed = ReadField(v, f) != value;
    uint8_t* p = FieldAt(v, f.offset);
    switch (f.type) {
    case VIEW_FIELD_F32: {
        const float x = static_cast<float>(value);
        std::memcpy(p, &x, 4);
        break;
    }
    case VIEW_FIELD_F64: std::memcpy(p, &value, 8); break;
    case VIEW_FIELD_I16: {
        const int16_t x = static_cast<int16_t>(value);
        std::memcpy(p, &x, 2);
        break;
    }
    case VIEW_FIELD_U16: {
        const uint16_t x = static_cast<uint16_t>(value);
        std::memcpy(p, &x, 2);
        break;
    }
    case VIEW_FIELD_U8: *p = static_cast<uint8_t>(value); break;
    default: {
        const int32_t x = static_cast<int32_t>(value);
        std::memcpy(p, &x, 4);
        break;
    }
    }
    return changed;
}

// The caption test comes first because a field without a caption is unused and its offset then
// means nothing; an offset of 0 could otherwise match the first member of the record.
bool IsField(const ViewOptionField& f, size_t offset) { return f.caption != nullptr && f.offset == offset; }

void ShowOptionControl(HWND dlg, int32_t id, bool on)
{
    HWND c = Win_GetDlgItem(dlg, id);
    if (c == 0) return;
    // Tests the control's own style bit. Windows' visibility query would also consider the parent,
    // and would report every control as hidden while the dialog itself is not yet shown.
    const bool visible = (Win_GetWindowLong(c, GWL_STYLE) & WS_VISIBLE) != 0;
    if (visible != on) Win_ShowWindow(c, on ? SW_SHOWNA : SW_HIDE);
}

// Shows or hides a caption together with its control; a null text means hide. The control is
// emptied before it is hidden, so entries of the previous item do not stay behind in it. A caption
// id of 0 stands for a control without a caption.
void ShowGroup(HWND dlg, int32_t caption, int32_t control, const char* text, bool isList)
{
    if (text != nullptr) {
        if (caption != 0) Win_SetDlgItemText(dlg, caption, text);
    } else if (isList) {
        Win_SendDlgItemMessage(dlg, control, CB_RESETCONTENT, 0, 0);
    } else {
        Win_SetDlgItemText(dlg, control, "");
    }
    if (caption != 0) ShowOptionControl(dlg, caption, text != nullptr);
    ShowOptionControl(dlg, control, text != nullptr);
}

// The number in front of each entry is its index, and that index is also the value stored in the
// record: the third entry reads "2..name" and is stored as 2. The box must therefore keep the
// entries in the order they are added.
void FillList(HWND dlg, int32_t id, const char* const* entries, int32_t selected)
{
    Win_SendDlgItemMessage(dlg, id, CB_RESETCONTENT, 0, 0);
    char line[96];
    for (int32_t n = 0; entries != nullptr && entries[n] != nullptr; n++) {
        std::snprintf(line, sizeof line, "%d..%s", static_cast<int>(n), entries[n]);
        Win_SendDlgItemMessage(dlg, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
    }
    Win_SendDlgItemMessage(dlg, id, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

void FillFonts(HWND dlg, int32_t selected)
{
    static const int32_t kPoints[7] = {8, 10, 12, 14, 18, 24, 32};
    Win_SendDlgItemMessage(dlg, IDC_LABEL_LIST, CB_RESETCONTENT, 0, 0);
    char line[96], face[40];
    for (int32_t n = 0; n < VIEW_LABEL_FONT_CODES; n++) {
        // A font code combines face and size, with seven sizes to a face. Code 9 gives 9 % 7 = 2,
        // so 12 points, and 9 / 7 = 1, so "Font 1" when the hook is absent or returns false.
        int32_t points = kPoints[n % 7];
        if (s_opt.fontFace == nullptr || !s_opt.fontFace(n, face, sizeof face, &points))
            std::snprintf(face, sizeof face, "Font %d", static_cast<int>(n / 7));
        std::snprintf(line, sizeof line, "%d..%ipt %s", static_cast<int>(n), static_cast<int>(kPoints[n % 7]), face);
        Win_SendDlgItemMessage(dlg, IDC_LABEL_LIST, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
    }
    Win_SendDlgItemMessage(dlg, IDC_LABEL_LIST, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

void FillSymbols(HWND dlg, int32_t selected)
{
    Win_SendDlgItemMessage(dlg, IDC_LABEL_LIST, CB_RESETCONTENT, 0, 0);
    char line[48];
    for (int32_t n = 0; n < VIEW_SYMBOL_SIZES; n++) {
        std::snprintf(line, sizeof line, "%d..Symbol Size", static_cast<int>(n));
        Win_SendDlgItemMessage(dlg, IDC_LABEL_LIST, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
    }
    Win_SendDlgItemMessage(dlg, IDC_LABEL_LIST, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

int32_t ListSelection(HWND dlg, int32_t id)
{
    const LRESULT sel = Win_SendDlgItemMessage(dlg, id, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL returns a negative value when nothing is selected, which is taken as entry 0.
    return sel < 0 ? 0 : static_cast<int32_t>(sel);
}

// Reads one numeric field by the rule in its layout and returns false if the entry is refused.
// Integer entries are also handed on as double, so both kinds travel in the same ViewOptionValues
// members. Fields with no real range or integer range accept any real number.
bool ReadNumber(HWND dlg, int32_t control, const ViewOptionField& f, double* out)
{
    if (f.check == VIEW_CHECK_INT_RANGE) {
        int32_t v = 0;
        if (!Dlg_GetIntInRange(static_cast<int32_t>(f.lowest), static_cast<int32_t>(f.highest), dlg, control, &v))
            return false;
        *out = v;
        return true;
    }
    if (f.check == VIEW_CHECK_REAL_RANGE) return Dlg_GetRealInRange(f.lowest, f.highest, dlg, control, out);
    return Dlg_GetReal(dlg, control, out);
}

// Uses the same check as ReadNumber to choose between integer and real, so what is shown here can
// be read back under the same rule.
void ShowNumber(HWND dlg, int32_t control, const ViewOptionField& f, const ViewRecord* v)
{
    const double x = ReadField(v, f);
    if (f.check == VIEW_CHECK_INT_RANGE) Dlg_SetInt(dlg, control, static_cast<int32_t>(x));
    else Dlg_SetReal(dlg, control, x, 10, 7);
}

// Calls apply for the working view and, with All Views, for every other open view window that
// is not minimised, from the last slot down; each view is read, changed and written back.
template <typename F> void ForOtherOptionViews(F apply)
{
    if (!s_opt.allViews) return;
    // Stops at slot 1 because View_OptionsDialog takes its working view from slot 0. Callers store
    // that view themselves before coming here.
    for (int32_t slot = View_WindowCount() - 1; slot >= 1; slot--) {
        if (Win_IsIconic(View_WindowOfSlot(slot))) continue;
        const int32_t id = View_IdOfSlot(slot);
        ViewRecord v;
        if (!View_ReadRecord(id, &v)) continue;
        apply(id, &v);
        View_WriteRecord(id, &v);
    }
}

// Runs the sub-dialog belonging to the shown item. When it succeeds, the working copy is written,
// only the members that this button edits are copied to the other views, and the working copy is
// read again. A cancelled sub-dialog returns before any of that.
void RunActionButton(HWND dlg)
{
    const int32_t item = s_opt.shownItem;
    ViewRecord* w = s_opt.work;
    bool ok = false;
    if (item == 28) {
        // The locate call works on doubles while the record holds floats, so the position goes
        // through a temporary array and is copied back only on success.
        double p[3] = {w->light_position[0], w->light_position[1], w->light_position[2]};
        Win_ShowWindow(dlg, SW_HIDE);
        ok = Dlg_Locate(dlg, LOCATE_NO_ID_KIND, IDS_LIGHT_SUFFIX, &p[0], &p[1], &p[2], nullptr);
        Win_ShowWindow(dlg, SW_SHOW);
        if (ok)
            for (int32_t k = 0; k < 3; k++) w->light_position[k] = static_cast<float>(p[k]);
    } else if (item == 32) {
        double x = w->axes_x_percent, y = w->axes_y_percent;
        ok = View_SelectPositionDialog(dlg, &x, &y, IDS_AXES_SUFFIX);
        if (ok) {
            w->axes_x_percent = static_cast<float>(x);
            w->axes_y_percent = static_cast<float>(y);
        }
    } else if (item == 47) {
        // The controls are stored first, because they are reloaded from the record afterwards and
        // unsaved entries would be lost. A refused field ends the && here, and the sub-dialog does
        // not open. Item 80 follows the same order.
        ok = View_ApplyOptionControls(dlg, false, true) && View_ContourLevelsDialog(dlg);
    } else if (item == 52) {
        ok = View_XYTitlesDialog(dlg);
    } else if (item == 80) {
        ok = View_ApplyOptionControls(dlg, false, true) && View_EditContourOptions(dlg, w);
    }
    if (!ok) return;
    View_WriteRecord(s_opt.workId, w);
    ForOtherOptionViews([&](int32_t, ViewRecord* v) {
        if (item == 28) std::memcpy(v->light_position, w->light_position, sizeof v->light_position);
        if (item == 32) {
            v->axes_x_percent = w->axes_x_percent;
            v->axes_y_percent = w->axes_y_percent;
        }
        if (item == 47) View_CopyContourLevels(w, v);
        if (item == 52) {
            std::memcpy(v->xy_title, w->xy_title, sizeof v->xy_title);
            std::memcpy(v->xy_subtitle, w->xy_subtitle, sizeof v->xy_subtitle);
        }
        if (item == 80) {
            ContourOptions o;
            // The options pass through a temporary: true copies from the record into it, false
            // copies from it into the other record.
            View_CopyContourOptions(&o, w, true);
            View_CopyContourOptions(&o, v, false);
        }
    });
    View_ReadRecord(s_opt.workId, w);
    // Only the two items that stored their controls beforehand are reloaded. For the others a
    // reload would replace entries that have been typed but not yet applied.
    if (item == 80 || item == 47) View_ShowOptionControls(dlg);
}

}  // namespace

int32_t View_OptionItem(int32_t category, int32_t position, const char** label)
{
    const int32_t item = FindItem(category, position);
    // Leaves *label untouched when there is no item at that place, so callers must test the
    // returned index before using the label.
    if (item >= 0 && label != nullptr) *label = View_DrawItem(item)->label;
    return item;
}

bool View_AllViews() { return s_opt.allViews; }
void View_SetAllViews(bool on) { s_opt.allViews = on; }

ViewRecord* View_WorkingCopy() { return s_opt.work; }
int32_t View_WorkingViewId() { return s_opt.workId; }
// Keeps the pointer only. The record must stay alive until another call replaces it, which is why
// View_OptionsDialog puts the previous pair back before its local record goes away.
void View_SetWorkingCopy(ViewRecord* record, int32_t viewId)
{
    s_opt.work = record;
    s_opt.workId = viewId;
}

bool View_ReadRecord(int32_t viewId, ViewRecord* out)
{
    int32_t key = viewId;
    return viewId > 0 && Db_Read(key, out);
}

bool View_WriteRecord(int32_t viewId, const ViewRecord* view)
{
    int32_t key = viewId;
    // Db_Write receives a local copy, so the caller's const record cannot be altered through the
    // pointer.
    ViewRecord copy = *view;
    return viewId > 0 && Db_Write(key, &copy);
}

void View_ShowDialogHeader(HWND dlg, int32_t viewId, const ViewRecord* view)
{
    Dlg_SetInt(dlg, IDC_OPTIONS_VIEW_ID, viewId);
    char title[sizeof view->title];
    // The precision bounds how much is read from the record, so a title that fills its whole array
    // without a terminator is still handled and is cut by one character.
    std::snprintf(title, sizeof title, "%.*s", static_cast<int>(sizeof title - 1), view->title);
    Dlg_SetTitle(dlg, IDC_OPTIONS_VIEW_TITLE, title);
    Win_CheckDlgButton(dlg, IDC_OPTIONS_ALL_VIEWS, s_opt.allViews);
    Dlg_Enable(dlg, IDC_OPTIONS_ALL_VIEWS, View_WindowCount() > 1);
}

// Turns the non-null captions of an item's layout into a mask. View_ApplyOptionControls uses it to
// decide which controls to read, and View_StoreOptionItem to decide which members to write. An
// item without a layout gives 0.
uint32_t View_OptionGroups(int32_t item)
{
    ViewOptionLayout l;
    if (!View_OptionLayout(item, &l)) return 0;
    uint32_t m = 0;
    if (l.checkCaption != nullptr) m |= VIEW_OPT_CHECK;
    if (l.labelCaption != nullptr) m |= VIEW_OPT_LABEL;
    if (l.modeCaption != nullptr) m |= VIEW_OPT_COLOR_MODE;
    if (l.colorCaption != nullptr) m |= VIEW_OPT_COLOR;
    if (l.fields[0].caption != nullptr) m |= VIEW_OPT_VALUE1;
    if (l.fields[1].caption != nullptr) m |= VIEW_OPT_VALUE2;
    return m;
}

// Stores the groups selected by mask into v and drops the caches of viewId that depend on what
// changed. It changes only the record in memory; callers write it to the database. Because it
// compares with the old values of v itself, each view drops caches only for its own changes.
void View_StoreOptionItem(int32_t viewId, ViewRecord* v, int32_t item, const ViewOptionValues* in, uint32_t mask)
{
    ViewOptionLayout l;
    if (v == nullptr || !View_OptionLayout(item, &l)) return;
    auto drop = [&](bool a, bool b, bool c, bool d, bool e, bool f) {
        View_InvalidateCaches(viewId, a, b, c, d, e, f);
    };
    if (mask & VIEW_OPT_COLOR_MODE) {
        // The value is narrowed before the comparison, so it is compared in the form in which it
        // will be stored.
        const uint8_t mode = static_cast<uint8_t>(in->colorMode);
        if (v->item_color_mode[item] != mode) {
            if (item == 25) drop(1, 1, 1, 1, 0, 1);
            if (item == 46) drop(0, 0, 1, 0, 1, 0);
            if (item == 47) drop(0, 0, 0, 0, 1, 0);
            if (item == 49) drop(0, 0, 1, 0, 0, 0);
        }
        v->item_color_mode[item] = mode;
    }
    if (mask & VIEW_OPT_COLOR) {
        // Colours are kept as int16_t but shown through uint16_t: 40000 would be stored as -25536
        // and displayed as 40000 again. Reading the member without that cast would show the
        // negative number.
        const int16_t color = static_cast<int16_t>(in->color);
        if (item == 47 && v->item_color[item] != color)
            drop(0, v->contour_style == CONTOUR_STYLE_ISOSURFACE, 0, 0, 1, 0);
        v->item_color[item] = color;
    }
    if (mask & VIEW_OPT_CHECK) {
        const uint8_t draw = static_cast<uint8_t>(in->draw);
        if (v->item_draw[item] != draw) {
            if (item == 29) drop(1, 1, 0, 0, 0, 0);
            if (item == 41) drop(1, 1, 0, 0, 1, 1);
        }
        v->item_draw[item] = draw;
    }
    if (mask & VIEW_OPT_LABEL) {
        const uint8_t label = static_cast<uint8_t>(in->labelMode);
        if (v->item_label_mode[item] != label) {
            if (item == 39 || item == 41) drop(1, 1, 0, 0, 1, 0);
            if (item == 80) drop(0, 0, 1, 0, 0, 1);
        }
        v->item_label_mode[item] = label;
    }
    double values[2] = {in->value1, in->value2};
    // Entries of 5 and 2 are stored as 2 and 5. The swap works on a local array, so the caller's
    // values can be reused for the next view. It ignores the mask, so both values must be filled
    // in for an ordered item even when only one is to be stored.
    if (l.ordered && values[0] > values[1]) std::swap(values[0], values[1]);
    // One item may carry both deformation fields. If both change, this flag keeps the same caches
    // from being dropped twice.
    bool deformDropped = false;
    for (int32_t k = 0; k < 2; k++) {
        const ViewOptionField& f = l.fields[k];
        if (f.caption == nullptr || !(mask & (k == 0 ? VIEW_OPT_VALUE1 : VIEW_OPT_VALUE2))) continue;
        if (!WriteField(v, f, values[k])) continue;
        if (IsField(f, offsetof(ViewRecord, perspective_distance)) ||
            IsField(f, offsetof(ViewRecord, surface_divisions)))
            drop(1, 1, 0, 0, 0, 0);
        if ((IsField(f, offsetof(ViewRecord, deform_relative_percent)) ||
             IsField(f, offsetof(ViewRecord, deform_absolute_scale))) &&
            !deformDropped) {
            drop(1, 1, 0, 0, 1, 1);
            deformDropped = true;
        }
    }
}

void View_FillOptionList(HWND dlg)
{
    // The radio buttons decide the category. If none is checked, the category already held in
    // s_opt stays in force.
    for (int32_t c = 0; c < VIEW_OPTION_CATEGORIES; c++) {
        if (Win_IsDlgButtonChecked(dlg, IDC_CATEGORY_FIRST + c)) {
            s_opt.category = c;
            break;
        }
    }
    HWND list = Win_GetDlgItem(dlg, IDC_LIST);
    // The list is hidden while it is refilled so that it does not repaint for each added line.
    Win_ShowWindow(list, SW_HIDE);
    Win_SendMessage(list, LB_RESETCONTENT, 0, 0);
    const char* label = nullptr;
    // The list index doubles as the item's place in its category, so places must run from 0
    // without gaps: with no item at place 3, an item at place 4 would not be listed.
    for (int32_t p = 0; View_OptionItem(s_opt.category, p, &label) >= 0; p++)
        Win_SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label));
    Win_ShowWindow(list, SW_SHOWNA);
}

// Updates s_opt.position on every call, to -1 when nothing is selected. shownItem changes only
// with remember, so a caller can look at the selection while the controls still belong to the
// previous item.
int32_t View_SelectedOptionItem(HWND dlg, bool remember)
{
    const LRESULT sel = Win_SendDlgItemMessage(dlg, IDC_LIST, LB_GETCURSEL, 0, 0);
    const int32_t position = sel < 0 ? -1 : static_cast<int32_t>(sel);
    s_opt.position = position;
    const int32_t item = View_OptionItem(s_opt.category, position, nullptr);
    if (remember) s_opt.shownItem = item;
    return item;
}

// Loads the controls from the working copy for the selected item and makes it the shown item.
// Entries not yet stored are overwritten, so View_ApplyOptionControls has to run first if they are
// to be kept.
void View_ShowOptionControls(HWND dlg)
{
    const int32_t item = View_SelectedOptionItem(dlg, true);
    // Value-initialised because the loop at the end refers to l.fields even when no layout was
    // fetched.
    ViewOptionLayout l{};
    const bool any = item >= 0 && s_opt.work != nullptr && View_OptionLayout(item, &l);
    const ViewRecord* w = s_opt.work;
    if (any && l.checkCaption != nullptr) {
        Win_SetDlgItemText(dlg, IDC_CHECK, l.checkCaption);
        Win_CheckDlgButton(dlg, IDC_CHECK, w->item_draw[item] != 0);
    }
    ShowOptionControl(dlg, IDC_CHECK, any && l.checkCaption != nullptr);
    ShowGroup(dlg, IDC_LABEL_CAPTION, IDC_LABEL_LIST, any ? l.labelCaption : nullptr, true);
    if (any && l.labelCaption != nullptr) {
        if (l.fontList) FillFonts(dlg, w->item_label_mode[item]);
        else if (l.symbolList) FillSymbols(dlg, w->item_label_mode[item]);
        else FillList(dlg, IDC_LABEL_LIST, l.labelEntries, w->item_label_mode[item]);
    }
    ShowGroup(dlg, IDC_MODE_CAPTION, IDC_MODE_LIST, any ? l.modeCaption : nullptr, true);
    if (any && l.modeCaption != nullptr) FillList(dlg, IDC_MODE_LIST, l.modeEntries, w->item_color_mode[item]);
    ShowGroup(dlg, IDC_COLOR_CAPTION, IDC_OPTIONS_COLOR, any ? l.colorCaption : nullptr, false);
    if (any && l.colorCaption != nullptr)
        Dlg_SetInt(dlg, IDC_OPTIONS_COLOR, static_cast<uint16_t>(w->item_color[item]));
    ShowOptionControl(dlg, IDC_OPTIONS_PALETTE, any && l.colorCaption != nullptr && l.colorPalette);
    if (any && l.button != nullptr) Win_SetDlgItemText(dlg, IDC_ACTION, l.button);
    ShowOptionControl(dlg, IDC_ACTION, any && l.button != nullptr);
    const int32_t captions[2] = {IDC_VALUE1_CAPTION, IDC_VALUE2_CAPTION}, fields[2] = {IDC_VALUE1, IDC_VALUE2};
    for (int32_t k = 0; k < 2; k++) {
        const ViewOptionField& f = l.fields[k];
        ShowGroup(dlg, captions[k], fields[k], any ? f.caption : nullptr, false);
        if (any && f.caption != nullptr) ShowNumber(dlg, fields[k], f, w);
    }
}

// Checks all controls of the shown item before it stores any of them, so a refused field returns
// false with the record unchanged. With redraw and store both false it only checks. With either
// set, it stores the values in the working view and, with All Views, in the others.
bool View_ApplyOptionControls(HWND dlg, bool redraw, bool store)
{
    s_opt.allViews = Win_IsDlgButtonChecked(dlg, IDC_OPTIONS_ALL_VIEWS) != 0;
    // Uses the shown item, not the list selection. On a selection change the list has already
    // moved on while the controls still hold the previous item's values.
    const int32_t item = s_opt.shownItem;
    ViewOptionLayout l;
    // With no item shown there is nothing to check or store. Returning redraw lets OK, which
    // passes true, close the dialog without a selection.
    if (item < 0 || s_opt.work == nullptr || !View_OptionLayout(item, &l)) return redraw;
    ViewOptionValues in{};
    const uint32_t mask = View_OptionGroups(item);
    if (mask & VIEW_OPT_CHECK) in.draw = Win_IsDlgButtonChecked(dlg, IDC_CHECK) ? 1 : 0;
    if (mask & VIEW_OPT_LABEL) in.labelMode = ListSelection(dlg, IDC_LABEL_LIST);
    if (mask & VIEW_OPT_COLOR_MODE) in.colorMode = ListSelection(dlg, IDC_MODE_LIST);
    if ((mask & VIEW_OPT_COLOR) && !Dlg_GetIntInRange(l.colorMin, l.colorMax, dlg, IDC_OPTIONS_COLOR, &in.color))
        return false;
    if ((mask & VIEW_OPT_VALUE1) && !ReadNumber(dlg, IDC_VALUE1, l.fields[0], &in.value1)) return false;
    if ((mask & VIEW_OPT_VALUE2) && !ReadNumber(dlg, IDC_VALUE2, l.fields[1], &in.value2)) return false;
    if (!redraw && !store) return true;

    View_StoreOptionItem(s_opt.workId, s_opt.work, item, &in, mask);
    View_WriteRecord(s_opt.workId, s_opt.work);
    // Each view gets the same values and mask but its own id, so caches are dropped for the view
    // that changed.
    ForOtherOptionViews([&](int32_t id, ViewRecord* v) { View_StoreOptionItem(id, v, item, &in, mask); });
    View_GlMarkDirty(s_opt.workId, false, true, GL_DIRTY_DEPTH);
    View_ReadRecord(s_opt.workId, s_opt.work);
    if (redraw) View_Redraw(s_opt.workId, s_opt.allViews, false);
    return true;
}

intptr_t View_OptionsDialogProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 2, 0);
        View_ShowDialogHeader(dlg, s_opt.workId, s_opt.work);
        // The radio button must be set before the list is filled, because View_FillOptionList
        // takes the category from the buttons.
        Win_CheckRadioButton(dlg, IDC_CATEGORY_FIRST, IDC_CATEGORY_LAST, IDC_CATEGORY_FIRST + s_opt.category);
        {
            // Showing the controls with an empty selection sets s_opt.position to -1, so the
            // remembered place is held here and put back afterwards.
            const int32_t remembered = s_opt.position;
            View_FillOptionList(dlg);
            View_ShowOptionControls(dlg);  // nothing selected yet: every right-hand control hidden
            s_opt.position = remembered;
        }
        if (s_opt.position >= 0) {
            Win_SendDlgItemMessage(dlg, IDC_LIST, LB_SETCURSEL, static_cast<WPARAM>(s_opt.position), 0);
            // LB_SETCURSEL sends no LBN_SELCHANGE, so the controls have to be loaded explicitly.
            View_ShowOptionControls(dlg);
        }
        Win_SetFocus(Win_GetDlgItem(dlg, IDC_LIST));
        // Returning 0 tells Windows to keep the focus that was just set instead of moving it to
        // the first control.
        return 0;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w), code = HIWORD(w);
        if (id == IDOK) {
            // A refused field leaves the dialog open.
            if (View_ApplyOptionControls(dlg, true, true)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDC_OPTIONS_APPLY) {
            View_ApplyOptionControls(dlg, true, true);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id >= IDC_CATEGORY_FIRST && id <= IDC_CATEGORY_LAST && code == BN_CLICKED) {
            // The old item's values must be stored before the list is refilled and shownItem is
            // cleared; after that they could no longer be assigned to an item.
            View_ApplyOptionControls(dlg, false, true);
            View_FillOptionList(dlg);
            s_opt.position = -1;
            s_opt.shownItem = -1;
            View_ShowOptionControls(dlg);
        } else if (id == IDC_LIST && code == LBN_SELCHANGE) {
            View_ApplyOptionControls(dlg, false, true);  // a refused field keeps its message only
            View_ShowOptionControls(dlg);
        } else if (id == IDC_LIST && code == LBN_DBLCLK) {
            // Compares without remembering, because the store below still needs the old shownItem.
            // If the item is already shown, its controls are not reloaded and pending entries
            // survive the double click.
            if (s_opt.shownItem != View_SelectedOptionItem(dlg, false)) {
                View_ApplyOptionControls(dlg, false, true);
                View_ShowOptionControls(dlg);
            }
            // Flips only the check box; the record follows with the next store.
            Win_CheckDlgButton(dlg, IDC_CHECK, !Win_IsDlgButtonChecked(dlg, IDC_CHECK));
        } else if (id == IDC_OPTIONS_PALETTE) {
            const int32_t item = View_SelectedOptionItem(dlg, false);
            if (item >= 0 && s_opt.work != nullptr) {
                ViewRecord* wk = s_opt.work;
                wk->item_color[item] =
                    static_cast<int16_t>(Color_Pick(dlg, static_cast<uint16_t>(wk->item_color[item])));
                Dlg_SetInt(dlg, IDC_OPTIONS_COLOR, static_cast<uint16_t>(wk->item_color[item]));
            }
        } else if (id == IDC_QUICK) {
            View_RunQuickOptions(dlg);
            View_ShowOptionControls(dlg);
        } else if (id == IDC_ACTION) {
            RunActionButton(dlg);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    case DLG_CHECK_REQUEST:
        // Checks the entries without storing them, and only while checking is armed and the focus
        // is inside this dialog.
        if (Dlg_CheckArmed() && Dlg_FocusInside(dlg)) View_ApplyOptionControls(dlg, false, false);
        return 1;
    default: return 0;
    }
}

// A position is meaningful only within its category, so a real change clears it. Asking for the
// current category keeps the remembered item, and an out-of-range category is ignored.
void View_OptionsSelectCategory(int32_t category)
{
    if (category >= 0 && category < VIEW_OPTION_CATEGORIES && category != s_opt.category) {
        s_opt.category = category;
        s_opt.position = -1;
        s_opt.shownItem = -1;
    }
}

void View_OptionsDialog(HWND parent)
{
    ViewRecord work;
    const int32_t viewId = View_WindowCount() > 0 ? View_IdOfSlot(0) : 0;
    if (viewId <= 0) return;
    // Cancel puts back every open view as it was, whatever Apply or the buttons stored.
    struct Backup {
        int32_t id;
        bool read;
        ViewRecord record;
    };
    const int32_t count = View_WindowCount();
    // Slots are backed up by index, so the window count must not exceed VIEW_MAX_WINDOWS.
    // Minimised views are included.
    Backup* backup = new Backup[VIEW_MAX_WINDOWS];
    for (int32_t s = 0; s < count; s++) {
        backup[s].id = View_IdOfSlot(s);
        backup[s].read = View_ReadRecord(backup[s].id, &backup[s].record);
    }
    ViewRecord* savedWork = s_opt.work;
    const int32_t savedId = s_opt.workId;
    if (View_ReadRecord(viewId, &work)) {
        View_SetWorkingCopy(&work, viewId);
        const intptr_t r = Dlg_Modal(parent, IDD_VIEW_OPTIONS, View_OptionsDialogProc);
        // Any result other than IDOK takes the restore path, not just IDCANCEL.
        if (r == IDOK) {
            View_Redraw(viewId, s_opt.allViews, false);
        } else {
            // Only a view that Apply or a button changed is written back: a Cancel that changed
            // nothing leaves the model unmodified.
            for (int32_t s = 0; s < count; s++) {
                // A record that could not be read at the start has no content to put back.
                if (!backup[s].read) continue;
                ViewRecord now;
                // The records are compared byte by byte. If the current one cannot be read, the
                // comparison is skipped and the backup is written.
                if (View_ReadRecord(backup[s].id, &now) && std::memcmp(&now, &backup[s].record, sizeof now) == 0)
                    continue;
                View_WriteRecord(backup[s].id, &backup[s].record);
            }
        }
    }
    View_SetWorkingCopy(savedWork, savedId);
    delete[] backup;
}

void View_SetFontFaceHook(ViewFontFaceHook hook) { s_opt.fontFace = hook; }

void View_OptionsReset()
{
    // The font hook is carried over because it is installed from outside and is not part of the
    // dialog's own state. The working copy pointer is cleared along with the rest.
    const ViewFontFaceHook hook = s_opt.fontFace;
    s_opt = OptionsState{0, 0, -1, false, nullptr, 0, hook};
}
