// Contour levels (143), contour options (391) and XY titles (145) of the view under edit.
#include "views/view_levels.h"

#include <cctype>
#include <initializer_list>
#include <cstdio>
#include <cstring>

#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/records/view_record.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "views/color_palette.h"
#include "views/view_options.h"
#include "views/view_record_ops.h"
#include "views/view_windows.h"

namespace {

constexpr int32_t IDD_LEVELS = 143, IDD_CONTOUR_OPTIONS = 391, IDD_XY_TITLES = 145;
constexpr int32_t IDC_LEVELS_ALL_VIEWS = 13500;
constexpr int32_t IDC_MAX_LEVEL = 17003, IDC_MIN_LEVEL = 17004, IDC_MAX_VALUE = 30009, IDC_LEVELS_MIN_VALUE = 30010;
// IDC_LEVEL and IDC_LEVELS_VALUE are bases for rows 1 to 10, so row 1 is 11001 and 10501.
// IDC_KEY_COLOR and IDC_KEY_PALETTE are themselves the first of six controls, counted from 0.
constexpr int32_t IDC_LEVEL = 11000, IDC_LEVELS_VALUE = 10500, IDC_KEY_COLOR = 11401, IDC_KEY_PALETTE = 12001;
// IDC_USER_PALETTE directly follows the six palette buttons 12001 to 12006, so the range test in
// the levels procedure has to exclude its upper end.
constexpr int32_t IDC_USER_PALETTE = 12007, IDC_RESET_COLOR = 12504, IDC_ALT_COLOR = 12008;
constexpr int32_t IDC_RESET_GRAY = 12503, IDC_LEVELS_REVERSE = 12516;
constexpr int32_t IDS_LEVEL_TWICE = 21713, IDS_LEVEL_ORDER = 21705;
constexpr int32_t IDC_NODAL = 14001, IDC_ELEMENTAL = 14002, IDC_AVERAGE = 14101, IDC_MINIMUM = 14103;
constexpr int32_t IDC_CORNER = 13001, IDC_DOUBLE_SIDED = 13002, IDC_BREAK_FIRST = 13009, IDC_ANGLE_BETWEEN = 13014;
constexpr int32_t IDC_ANGLE = 10501, IDC_ADDITIONAL = 19516, IDC_ADDITIONAL_CAPTION = 30516;
constexpr int32_t IDC_CONTINUOUS = 14201, IDC_LEVEL_COLORS = 14202, IDC_OTHER_GROUP = 16003, IDC_BREAK_GROUP = 16002;
// These numbers repeat those of the key colour fields; they belong to dialog 145, not 143.
constexpr int32_t IDC_LEVELS_TITLE = 11401, IDC_SUBTITLE = 11402;
constexpr int32_t LEVELS_ENTITY_MUST_EXIST = 0;
constexpr int32_t XY_TITLE_CHARS = 25;

// Dialog 391 edits whichever record its caller passes, while the other two dialogs work on
// View_WorkingCopy.
struct LevelsState {
    ViewRecord* options;  // the record dialog 391 edits
};
LevelsState s_lv = {nullptr};

// The cast to uint16_t keeps a stored value with its top bit set from showing as a negative
// number.
void ShowKeyColors(HWND dlg, const ViewRecord* v)
{
    for (int32_t k = 0; k < 6; k++) Dlg_SetInt(dlg, IDC_KEY_COLOR + k, static_cast<uint16_t>(v->contour_key_colors[k]));
}

// Puts one of three fixed colour sets, or the reversed current set, into the six key fields. The
// record is not changed here, so the caller has to store the fields afterwards. Reversing reads
// the record rather than the fields: field 0 gets key 5, field 5 gets key 0.
void FillColorFields(HWND dlg, int32_t button)
{
    ViewRecord* w = View_WorkingCopy();
    int32_t colors[6];
    static const int32_t kReset[6] = {4, 0x4018, 20, 0x4078, 100, 0x4068};
    static const int32_t kAlt[6] = {4, 0x4018, 20, 0x4078, 110, 0x4032};
    static const int32_t kGray[6] = {149, 0x4091, 141, 0x4089, 133, 0x4081};
    for (int32_t k = 0; k < 6; k++) {
        if (button == IDC_RESET_COLOR) colors[k] = kReset[k];
        else if (button == IDC_ALT_COLOR) colors[k] = kAlt[k];
        else if (button == IDC_RESET_GRAY) colors[k] = kGray[k];
        else colors[k] = static_cast<uint16_t>(w->contour_key_colors[5 - k]);
    }
    for (int32_t k = 0; k < 6; k++) Dlg_SetInt(dlg, IDC_KEY_COLOR + k, colors[k]);
}

// Slots 0 and 11 of the level values hold the view's maximum and minimum, and slots 1 to 10 the
// user rows. The maximum is shown as level 1 and the minimum as one above the colour number of the
// contour levels item. View_StoreContourLevels reads neither back.
void ShowLevels(HWND dlg)
{
    const ViewRecord* w = View_WorkingCopy();
    View_ShowDialogHeader(dlg, View_WorkingViewId(), w);
    Dlg_SetInt(dlg, IDC_MAX_LEVEL, 1);
    Dlg_SetReal(dlg, IDC_MAX_VALUE, w->contour_level_values[0], 10, 7);
    Dlg_SetInt(dlg, IDC_MIN_LEVEL, w->item_color[VIEW_ITEM_CONTOUR_LEVELS] + 1);
    Dlg_SetReal(dlg, IDC_LEVELS_MIN_VALUE, w->contour_level_values[11], 10, 7);
    for (int32_t k = 1; k <= 10; k++) {
        // Number 0 marks an unused slot, so its two fields stay as they are.
        if (w->contour_level_numbers[k] == 0) continue;
        Dlg_SetInt(dlg, IDC_LEVEL + k, w->contour_level_numbers[k]);
        Dlg_SetReal(dlg, IDC_LEVELS_VALUE + k, w->contour_level_values[k], 10, 7);
    }
    ShowKeyColors(dlg, w);
    Win_SetFocus(Win_GetDlgItem(dlg, IDC_LEVEL + 1));
}

}  // namespace

// One routine for both directions, so that loading, storing and undoing cover the same fields. An
// option added to ContourOptions has to appear in both branches, or a cancelled dialog would not
// restore it. Several options live in the general item arrays, at indexes 80 and 46.
void View_CopyContourOptions(ContourOptions* h, ViewRecord* v, bool fromRecord)
{
    if (fromRecord) {
        h->contourType = v->item_label_mode[80];
        h->dataConversion = v->item_color_mode[46];
        h->renderedContours = v->item_color_mode[80];
        h->doubleSided = v->item_draw[80];
        h->additionalVector = v->second_contour_vector;
        std::memcpy(h->breakFlags, v->contour_break_flags, sizeof h->breakFlags);
        h->breakAngle = v->contour_break_angle;
    } else {
        v->item_label_mode[80] = h->contourType;
        v->item_color_mode[46] = h->dataConversion;
        v->item_color_mode[80] = h->renderedContours;
        v->item_draw[80] = h->doubleSided;
        v->second_contour_vector = h->additionalVector;
        std::memcpy(v->contour_break_flags, h->breakFlags, sizeof h->breakFlags);
        v->contour_break_angle = h->breakAngle;
    }
}

// Also serves as the save and undo of the levels dialog, so anything that dialog edits in the
// record has to be copied here.
void View_CopyContourLevels(const ViewRecord* from, ViewRecord* to)
{
    std::memcpy(to->contour_level_values, from->contour_level_values, sizeof to->contour_level_values);
    std::memcpy(to->contour_level_numbers, from->contour_level_numbers, sizeof to->contour_level_numbers);
    to->contour_level_count = from->contour_level_count;
    std::memcpy(to->contour_key_colors, from->contour_key_colors, sizeof to->contour_key_colors);
}

// Compacts the user rows into slots 1 to count, in ascending order of level number, and returns
// count. Each pass picks the smallest number above the last one placed, so zero rows are skipped
// and a repeated number is placed once. Rows numbered 5, 3, 3 with values 1, 9, 8 give slot 1 =
// level 3, value 8 and slot 2 = level 5, value 1.
int32_t View_PlaceContourLevels(ViewRecord* v, const int32_t numbers[10], const double values[10])
{
    // The maximum and minimum belong to the view, not to the user rows: they stay, so views that
    // receive the levels through All Views keep them too.
    const double maximum = v->contour_level_values[0], minimum = v->contour_level_values[11];
    std::memset(v->contour_level_numbers, 0, sizeof v->contour_level_numbers);
    std::memset(v->contour_level_values, 0, sizeof v->contour_level_values);
    v->contour_level_values[0] = maximum;
    v->contour_level_values[11] = minimum;
    int32_t count = 0, last = 0;
    for (;;) {
        int32_t pick = -1;
        for (int32_t r = 0; r < 10; r++) {
            if (numbers[r] <= last) continue;
            // With <= the later of two rows with the same number wins.
            if (pick < 0 || numbers[r] <= numbers[pick]) pick = r;
        }
        // At most ten slots are filled, so slot 11 with the minimum is not overwritten.
        if (pick < 0 || count >= 10) break;
        count++;
        v->contour_level_numbers[count] = static_cast<int16_t>(numbers[pick]);
        v->contour_level_values[count] = values[pick];
        last = numbers[pick];
    }
    v->contour_level_count = static_cast<int16_t>(count);
    return count;
}

// Moves the dialog fields into the working copy; false means a field was refused. The colours are
// written first, so they stay in the record even when a level row then fails. fullCheck adds the
// tests for repeated numbers and for value order, which would get in the way while rows are still
// being typed.
bool View_StoreContourLevels(HWND dlg, bool fullCheck)
{
    View_SetAllViews(Win_IsDlgButtonChecked(dlg, IDC_LEVELS_ALL_VIEWS) != 0);
    ViewRecord* w = View_WorkingCopy();
    for (int32_t k = 0; k < 6; k++) {
        int32_t c = 0;
        if (!Dlg_GetIntInRange(0, 30588, dlg, IDC_KEY_COLOR + k, &c)) return false;
        w->contour_key_colors[k] = static_cast<int16_t>(c);
    }
    int32_t numbers[10] = {};
    double values[10] = {};
    for (int32_t k = 1; k <= 10; k++) {
        // A blank number leaves the row at 0, which drops it from the placement; its value field
        // is not read.
        if (Dlg_IsBlank(dlg, IDC_LEVEL + k)) continue;
        // User levels start at 2 because 1 is shown for the maximum.
        if (!Dlg_GetIntInRange(2, 255, dlg, IDC_LEVEL + k, &numbers[k - 1])) return false;
        if (!Dlg_GetReal(dlg, IDC_LEVELS_VALUE + k, &values[k - 1])) return false;
    }
    if (fullCheck) {
        // Repeats have to be found before the placement, which would silently merge them.
        for (int32_t a = 0; a < 10; a++)
            for (int32_t b = a + 1; b < 10; b++)
                if (numbers[a] != 0 && numbers[a] == numbers[b]) {
                    Msg_Print(MSGF_ERROR | MSGF_BOX, IDS_LEVEL_TWICE, static_cast<int>(numbers[a]));
                    return false;
                }
    }
    const int32_t count = View_PlaceContourLevels(w, numbers, values);
    if (fullCheck) {
        for (int32_t k = 2; k <= count; k++) {
            // Values must fall strictly as level numbers rise: levels 2, 3, 4 with 90, 50, 10
            // pass, while 90, 50, 50 is refused at level 4. The negated comparison also refuses a
            // value that is not a number. The record already holds the refused rows at this point;
            // the dialog stays open, and cancelling restores the saved levels.
            if (!(w->contour_level_values[k - 1] > w->contour_level_values[k])) {
                Msg_Print(MSGF_ERROR | MSGF_BOX, IDS_LEVEL_ORDER, static_cast<int>(w->contour_level_numbers[k]),
                          static_cast<int>(w->contour_level_numbers[k - 1]));
                return false;
            }
        }
    }
    return true;
}

intptr_t View_ContourLevelsProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        ShowLevels(dlg);
        // Returning 0 keeps the focus that ShowLevels set; otherwise Windows would move it to the
        // default control.
        return 0;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        ViewRecord* wk = View_WorkingCopy();
        if (id == IDOK) {
            if (View_StoreContourLevels(dlg, true)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id >= IDC_KEY_PALETTE && id < IDC_KEY_PALETTE + 6) {
            const int32_t k = id - IDC_KEY_PALETTE;
            // The picked colour goes to the record at once and then to its field, so a later store
            // reads back the same value.
            wk->contour_key_colors[k] =
                static_cast<int16_t>(Color_Pick(dlg, static_cast<uint16_t>(wk->contour_key_colors[k])));
            Dlg_SetInt(dlg, IDC_KEY_COLOR + k, static_cast<uint16_t>(wk->contour_key_colors[k]));
        } else if (id == IDC_USER_PALETTE) {
            Color_ContourPaletteDialog(dlg);
        } else if (id == IDC_RESET_COLOR || id == IDC_ALT_COLOR || id == IDC_RESET_GRAY || id == IDC_LEVELS_REVERSE) {
            FillColorFields(dlg, id);
            // Brings the new field colours into the record. Without it, pressing reverse twice
            // would show the same reversed set again instead of turning it back.
            View_StoreContourLevels(dlg, false);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    case DLG_CHECK_REQUEST:
        // The check while editing stores without the full tests, so unfinished rows raise no
        // message about repeats or order.
        if (Dlg_CheckArmed() && Dlg_FocusInside(dlg)) View_StoreContourLevels(dlg, false);
        return 1;
    default: return 0;
    }
}

bool View_ContourLevelsDialog(HWND parent)
{
    ViewRecord* w = View_WorkingCopy();
    if (w == nullptr) return false;
    // Only the level fields of this record are filled, so it can be used only with
    // View_CopyContourLevels.
    ViewRecord saved;
    View_CopyContourLevels(w, &saved);
    // The procedure edits the working copy while it is open, so any result other than OK has to
    // put the saved levels back.
    if (Dlg_Modal(parent, IDD_LEVELS, View_ContourLevelsProc) == IDOK) return true;
    View_CopyContourLevels(&saved, w);
    return false;
}

// ---- dialog 391

void View_EnableLevelColors(HWND dlg)
{
    const ViewRecord* v = s_lv.options;
    // Level colours are ruled out when double-sided is checked and label mode 12 of the view is 0.
    // The choice is then moved to continuous before the button is disabled, so that a disabled
    // button is not left checked and stored.
    if (Win_IsDlgButtonChecked(dlg, IDC_DOUBLE_SIDED) && v != nullptr && v->item_label_mode[12] == 0) {
        Win_CheckRadioButton(dlg, IDC_CONTINUOUS, IDC_LEVEL_COLORS, IDC_CONTINUOUS);
        Dlg_Enable(dlg, IDC_LEVEL_COLORS, false);
    } else {
        Dlg_Enable(dlg, IDC_LEVEL_COLORS, true);
    }
}

// The type choice governs the whole group: nodal disables every elemental option, elemental
// enables them again according to the break flags. Only the enabled state changes; check marks
// stay, so switching to nodal and back loses no choice.
void View_EnableElementalOptions(HWND dlg)
{
    const bool e = Win_IsDlgButtonChecked(dlg, IDC_ELEMENTAL) != 0;
    for (int32_t id : {IDC_OTHER_GROUP, IDC_DOUBLE_SIDED, IDC_ADDITIONAL_CAPTION, IDC_ADDITIONAL, IDC_BREAK_GROUP})
        Dlg_Enable(dlg, id, e);
    if (!e) {
        for (int32_t id = IDC_BREAK_FIRST; id <= IDC_ANGLE_BETWEEN; id++) Dlg_Enable(dlg, id, false);
        Dlg_Enable(dlg, IDC_ANGLE, false);
        // Runs after View_EnableLevelColors in the callers and so overrides it for nodal contours.
        // Swapping the two calls would leave the button disabled.
        Dlg_Enable(dlg, IDC_LEVEL_COLORS, true);
        return;
    }
    const bool noAveraging = Win_IsDlgButtonChecked(dlg, IDC_BREAK_FIRST) != 0;
    const bool property = Win_IsDlgButtonChecked(dlg, IDC_BREAK_FIRST + 1) != 0;
    Dlg_Enable(dlg, IDC_BREAK_FIRST, true);
    // The first break button overrides the other five. The second one disables only the third,
    // which is why that control is handled separately below.
    for (int32_t id : {IDC_BREAK_FIRST + 1, IDC_BREAK_FIRST + 3, IDC_BREAK_FIRST + 4, IDC_ANGLE_BETWEEN})
        Dlg_Enable(dlg, id, !noAveraging);
    Dlg_Enable(dlg, IDC_BREAK_FIRST + 2, !noAveraging && !property);
    // The angle can be typed only when its own check box counts, that is, when it is checked and
    // the first break button is not.
    Dlg_Enable(dlg, IDC_ANGLE, !noAveraging && Win_IsDlgButtonChecked(dlg, IDC_ANGLE_BETWEEN) != 0);
}

// Collects everything in a local copy and writes the record only at the end, so a refused field
// leaves the record's options unchanged. The All Views choice is set before that and stays set
// even when the store fails.
bool View_StoreContourOptions(HWND dlg)
{
    View_SetAllViews(Win_IsDlgButtonChecked(dlg, IDC_LEVELS_ALL_VIEWS) != 0);
    ViewRecord* v = s_lv.options;
    ContourOptions o;
    // Starting from the record keeps the old break angle when the angle field is not read.
    View_CopyContourOptions(&o, v, true);
    o.contourType = Win_IsDlgButtonChecked(dlg, IDC_NODAL) ? 0 : 1;
    const int32_t conversion = Dlg_GetRadio(dlg, IDC_AVERAGE, IDC_MINIMUM, 0);
    const bool corner = Win_IsDlgButtonChecked(dlg, IDC_CORNER) != 0;
    // Packs the conversion button and the corner check box into one code. The third button gives 4
    // with corner data and 5 without; the first gives 0 and 2. The tables in WM_INITDIALOG are the
    // inverse, so both places have to change together.
    static const uint8_t kWithCorner[3] = {0, 1, 4}, kWithout[3] = {2, 3, 5};
    o.dataConversion = corner ? kWithCorner[conversion] : kWithout[conversion];
    for (int32_t k = 0; k < 6; k++) o.breakFlags[k] = Win_IsDlgButtonChecked(dlg, IDC_BREAK_FIRST + k) ? 1 : 0;
    // Nodal contours have no discontinuities: the angle field is not read then.
    if (o.contourType == 1 && o.breakFlags[5] && !Dlg_GetRealInRange(0, 180, dlg, IDC_ANGLE, &o.breakAngle))
        return false;
    int32_t vector = 0;
    if (!Dlg_GetInt(dlg, IDC_ADDITIONAL, &vector)) return false;
    // Zero means no additional vector and skips the look-up in the view's output set.
    if (vector != 0 &&
        !Dlg_GetEntityId(LEVELS_ENTITY_MUST_EXIST, DBT_OUTPUT_VECTOR, v->output_set, dlg, IDC_ADDITIONAL, &vector))
        return false;
    o.additionalVector = vector;
    o.doubleSided = Win_IsDlgButtonChecked(dlg, IDC_DOUBLE_SIDED) ? 1 : 0;
    o.renderedContours = Win_IsDlgButtonChecked(dlg, IDC_LEVEL_COLORS) ? 1 : 0;
    View_CopyContourOptions(&o, v, false);
    return true;
}

intptr_t View_ContourOptionsProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    // The record arrives as the dialog parameter and is kept for later messages, whose l means
    // something else. Messages that come before any record is known are left unhandled.
    if (msg == WM_INITDIALOG && l != 0) s_lv.options = reinterpret_cast<ViewRecord*>(l);
    ViewRecord* v = s_lv.options;
    if (v == nullptr) return 0;
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        View_ShowDialogHeader(dlg, View_WorkingViewId(), v);
        const int32_t typeButton = v->item_label_mode[80] == 0 ? IDC_NODAL : IDC_ELEMENTAL;
        Win_CheckRadioButton(dlg, IDC_NODAL, IDC_ELEMENTAL, typeButton);
        // Unpacks the stored code: 3 selects the second button with corner off, 4 the third with
        // corner on.
        static const int32_t kButton[6] = {0, 1, 0, 1, 2, 2};
        static const bool kCorner[6] = {true, true, false, false, true, false};
        // A code outside the tables is shown as 0 instead of indexing past their end.
        const int32_t conv = v->item_color_mode[46] < 6 ? v->item_color_mode[46] : 0;
        Win_CheckRadioButton(dlg, IDC_AVERAGE, IDC_MINIMUM, IDC_AVERAGE + kButton[conv]);
        Win_CheckDlgButton(dlg, IDC_CORNER, kCorner[conv]);
        for (int32_t k = 0; k < 6; k++) Win_CheckDlgButton(dlg, IDC_BREAK_FIRST + k, v->contour_break_flags[k] != 0);
        Dlg_SetReal(dlg, IDC_ANGLE, v->contour_break_angle, 10, 7);
        Dlg_FillOutputVectorCombo(dlg, IDC_ADDITIONAL, v->output_set, 0, -1, true);
        Dlg_SetEntityTitle(dlg, IDC_ADDITIONAL, DBT_OUTPUT_VECTOR, v->output_set, v->second_contour_vector);
        Win_CheckDlgButton(dlg, IDC_DOUBLE_SIDED, v->item_draw[80] != 0);
        Win_CheckRadioButton(dlg, IDC_CONTINUOUS, IDC_LEVEL_COLORS, IDC_CONTINUOUS + (v->item_color_mode[80] ? 1 : 0));
        View_EnableLevelColors(dlg);
        View_EnableElementalOptions(dlg);
        Win_SetFocus(Win_GetDlgItem(dlg, typeButton));
        return 0;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            if (View_StoreContourOptions(dlg)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == IDC_DOUBLE_SIDED) {
            View_EnableLevelColors(dlg);
        } else if (id == IDC_BREAK_FIRST || id == IDC_BREAK_FIRST + 1 || id == IDC_ANGLE_BETWEEN || id == IDC_NODAL ||
                   id == IDC_ELEMENTAL) {
            // The type and break buttons affect both groups of controls, so both are refreshed, in
            // the same order as at the start.
            View_EnableLevelColors(dlg);
            View_EnableElementalOptions(dlg);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

// Edits the given record in place and returns true on OK; otherwise the saved options are written
// back. A null record returns false without opening the dialog.
bool View_EditContourOptions(HWND parent, ViewRecord* view)
{
    if (view == nullptr) return false;
    ContourOptions saved;
    View_CopyContourOptions(&saved, view, true);
    // Restored after the dialog, so an outer call keeps its own record and no pointer to this one
    // lingers.
    ViewRecord* previous = s_lv.options;
    s_lv.options = view;
    const bool ok =
        Dlg_ModalParam(parent, IDD_CONTOUR_OPTIONS, View_ContourOptionsProc, reinterpret_cast<LPARAM>(view)) == IDOK;
    s_lv.options = previous;
    if (!ok) View_CopyContourOptions(&saved, view, false);
    return ok;
}

// ---- dialog 145

intptr_t View_XYTitlesProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    // Used without a null test below; View_XYTitlesDialog opens the dialog only when a working
    // copy exists.
    ViewRecord* v = View_WorkingCopy();
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        View_ShowDialogHeader(dlg, View_WorkingViewId(), v);
        Win_SetDlgItemText(dlg, IDC_LEVELS_TITLE, v->xy_title);
        Win_SetDlgItemText(dlg, IDC_SUBTITLE, v->xy_subtitle);
        Win_SetFocus(Win_GetDlgItem(dlg, IDC_LEVELS_TITLE));
        return 0;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            View_SetAllViews(Win_IsDlgButtonChecked(dlg, IDC_LEVELS_ALL_VIEWS) != 0);
            char text[DLG_TEXT_SIZE];
            Dlg_GetText(dlg, IDC_LEVELS_TITLE, text, sizeof text);
            // The precision cuts the title to 25 characters and the size argument guards the field
            // itself. Passing the text as an argument keeps a percent sign in a title from being
            // read as a format.
            std::snprintf(v->xy_title, sizeof v->xy_title, "%.*s", XY_TITLE_CHARS, text);
            Dlg_GetText(dlg, IDC_SUBTITLE, text, sizeof text);
            std::snprintf(v->xy_subtitle, sizeof v->xy_subtitle, "%.*s", XY_TITLE_CHARS, text);
            Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

bool View_XYTitlesDialog(HWND parent)
{
    ViewRecord* v = View_WorkingCopy();
    if (v == nullptr) return false;
    char title[sizeof v->xy_title], subtitle[sizeof v->xy_subtitle];
    // Whole arrays are saved and restored, so the record gets back exactly the bytes it had,
    // including any after the terminator.
    std::memcpy(title, v->xy_title, sizeof title);
    std::memcpy(subtitle, v->xy_subtitle, sizeof subtitle);
    if (Dlg_Modal(parent, IDD_XY_TITLES, View_XYTitlesProc) == IDOK) return true;
    std::memcpy(v->xy_title, title, sizeof title);
    std::memcpy(v->xy_subtitle, subtitle, sizeof subtitle);
    return false;
}
