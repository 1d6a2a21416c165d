// Field readers and writers of dialog controls.
#include "input/dialog_fields.h"

#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <string>
#include <vector>

#include "core/msg/msg_common.h"
#include "core/shell.h"
#include "core/records/layer_record.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/util/txt_format.h"
#include "core/util/vec_math.h"
#include "core/records/group_record.h"
#include "core/records/csys_record.h"
#include "core/records/material_record.h"
#include "core/records/property_record.h"
#include "core/records/text_record.h"
#include "input/dialog_runner.h"
#include "core/util/expr_eval.h"
#include "core/records/constraint_record.h"
#include "core/records/contact_record.h"
#include "core/records/function_record.h"
#include "core/records/load_set_record.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "core/records/output_record.h"
#include "core/records/solid_record.h"
#include "core/records/view_record.h"
#include "core/msg/strings_common.h"

namespace {

// Moves values between dialog controls and program variables. The writers turn a number, a title
// or an entity record into text and set it; numbers go through SetNumberText, and entity lines
// through Dlg_FormatEntityTitle, which takes the title out of the raw record by its offset in
// kTitles. The readers are stacked: Dlg_GetText fetches the text, Dlg_GetReal and Dlg_GetInt
// evaluate it as an expression, and the range, non-zero and entity readers add their own test to
// that result. A numeric reader that fails ends in Refuse, which posts a focus request, and leaves
// the caller's value as it was.
enum : int32_t {
    MSG_NO_TITLE_MATCH = 10639,
    MSG_TITLE_NOT_UNIQUE = 10660,
};
constexpr int32_t FIELD_ERR = MSGF_ERROR | MSGF_BOX;

// Where the title of each titled entity type lies in its record.
struct TitleField {
    int32_t type;
    size_t offset;
};
// Dlg_FormatEntityTitle reads titles through this table without knowing the record types. A type
// without a row is shown by its number alone, so a newly titled type needs a row here. Text
// entities have no title; the start of their text stands in for it.
const TitleField kTitles[] = {
    {DBT_CSYS, offsetof(CsysRecord, title)},
    {DBT_MATERIAL, offsetof(MaterialRecord, title)},
    {DBT_PROPERTY, offsetof(PropertyRecord, title)},
    {DBT_LOAD_SET, offsetof(LoadSetRecord, title)},
    {DBT_CONSTRAINT_SET, offsetof(ConstraintSetRecord, title)},
    {DBT_VIEW, offsetof(ViewRecord, title)},
    {DBT_GROUP, offsetof(GroupRecord, title)},
    {DBT_OUTPUT_SET, offsetof(OutputSetRecord, title)},
    {DBT_OUTPUT_VECTOR, offsetof(OutputVectorRecord, title)},
    {DBT_OUTPUT_FORMAT, offsetof(OutputFormatRecord, title)},
    {DBT_LAYER, offsetof(LayerRecord, title)},
    {DBT_FUNCTION, offsetof(FunctionRecord, title)},
    {DBT_SOLID, offsetof(SolidRecord, title)},
    {DBT_CONTACT_SEGMENT, offsetof(ContactSegmentRecord, title)},
    {DBT_TEXT, offsetof(TextRecord, text)},
};

void Refuse(HWND dlg, int32_t id) { Dlg_RequestFocus(dlg, id); }

// The caller's buffer must hold DLG_TITLE_CHARS + 1 bytes (26); a longer resource string is cut to
// 25 characters.
void Untitled(char* title)
{
    char u[DLG_TITLE_CHARS + 1];
    Msg_LoadString(MSG_UNTITLED, u, sizeof u);
    std::snprintf(title, DLG_TITLE_CHARS + 1, "%s", u);
}

}  // namespace

// ---------------------------------------------------------------- writers

void Dlg_Enable(HWND dlg, int32_t id, bool enable)
{
    HWND c = Win_GetDlgItem(dlg, id);
    if (!c) return;
    Win_EnableWindow(c, enable);
    // The combo box is also invalidated, so that it is redrawn in its new state; the other kinds
    // are left to EnableWindow.
    if (Ui_ControlKind(c) == CTL_COMBOBOX) Win_InvalidateRect(c, nullptr, false);
}

// Visibility and enabling change together, because a hidden control that stays enabled can still
// answer its mnemonic key. SW_SHOWNA shows the control without activating it.
void Dlg_ShowEnable(HWND dlg, int32_t id, bool on)
{
    HWND c = Win_GetDlgItem(dlg, id);
    if (!c) return;
    Win_ShowWindow(c, on ? SW_SHOWNA : SW_HIDE);
    Win_EnableWindow(c, on);
}

void Dlg_ClearField(HWND dlg, int32_t id)
{
    HWND c = Win_GetDlgItem(dlg, id);
    if (!c) return;
    const int32_t kind = Ui_ControlKind(c);
    // List and combo boxes lose their items here, not just their selection, so they must be filled
    // again afterwards. Other kinds just get an empty text.
    if (kind == CTL_LISTBOX) Win_SendMessage(c, LB_RESETCONTENT, 0, 0);
    else if (kind == CTL_COMBOBOX) Win_SendMessage(c, CB_RESETCONTENT, 0, 0);
    else Win_SetWindowText(c, "");
}

void Dlg_LimitText(HWND dlg, int32_t id, int32_t bufferSize)
{
    HWND c = Win_GetDlgItem(dlg, id);
    // Sizes below 2 are skipped: a size of 1 would send a limit of 0, which an edit control takes
    // as its largest limit instead of as no text. A buffer of 26 bytes gives a limit of 25
    // characters, which leaves room for the terminator.
    if (!c || bufferSize < 2) return;
    Win_SendMessage(c, Ui_ControlKind(c) == CTL_COMBOBOX ? CB_LIMITTEXT : EM_LIMITTEXT,
                    static_cast<WPARAM>(bufferSize - 1), 0);
}

namespace {

// A number shown in the field that has the focus is selected whole, as on entering the field,
// so that what is typed next replaces it instead of joining it.
void SetNumberText(HWND dlg, int32_t id, const char* text)
{
    // The text is set before the selection, since setting it would drop a selection made earlier.
    Win_SetDlgItemText(dlg, id, text);
    HWND c = Win_GetDlgItem(dlg, id);
    if (c != 0 && Win_GetFocus() == c && Ui_ControlKind(c) == CTL_EDIT) Win_SendMessage(c, EM_SETSEL, 0, -1);
}

}  // namespace

void Dlg_SetInt(HWND dlg, int32_t id, int32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    SetNumberText(dlg, id, text);
}

// The number is formatted with a decimal point first and changed to the locale's separator last.
// Both Txt calls edit the local copy in place.
void Dlg_SetReal(HWND dlg, int32_t id, double value, int32_t width, int32_t digits)
{
    char text[DLG_TEXT_SIZE];
    std::snprintf(text, sizeof text, "%s", Txt_FormatRealFirst(value, width, digits, true));
    Txt_Trim(text);
    Txt_ToLocaleDecimal(text);
    SetNumberText(dlg, id, text);
}

// The caller's buffer is changed as well as the control. It needs at least DLG_TITLE_CHARS + 1
// bytes even when the title is empty, because Untitled may write that many.
void Dlg_SetTitle(HWND dlg, int32_t id, char* title)
{
    Txt_Trim(title);
    if (!title[0]) Untitled(title);
    Win_SetDlgItemText(dlg, id, title);
}

void Dlg_SetResText(HWND dlg, int32_t id, int32_t stringId)
{
    char text[DLG_TEXT_SIZE];
    // A string that cannot be loaded leaves the control's present text standing.
    if (Msg_LoadString(stringId, text, sizeof text) > 0) Win_SetDlgItemText(dlg, id, text);
}

void Dlg_SetIdText(HWND dlg, int32_t id, int32_t number, const char* text)
{
    char line[DLG_TEXT_SIZE];
    // A null text gives the number and the dots alone, such as "5..". A line that is too long is
    // cut at 159 characters.
    std::snprintf(line, sizeof line, "%d..%s", static_cast<int>(number), text ? text : "");
    Win_SetDlgItemText(dlg, id, line);
}

bool Dlg_FormatIdResText(char out[DLG_TEXT_SIZE], int32_t number, int32_t stringId)
{
    // The longest number, -2147483648, takes 11 characters and the dots take 2. With at most 146
    // characters of text that makes 159, so the line and its terminator just fit in DLG_TEXT_SIZE.
    char text[DLG_TEXT_SIZE - 13];  // room for the number and the two dots
    if (Msg_LoadString(stringId, text, sizeof text) <= 0) return false;
    std::snprintf(out, DLG_TEXT_SIZE, "%d..%s", static_cast<int>(number), text);
    return true;
}

void Dlg_SetIdResText(HWND dlg, int32_t id, int32_t number, int32_t stringId)
{
    char line[DLG_TEXT_SIZE];
    if (Dlg_FormatIdResText(line, number, stringId)) Win_SetDlgItemText(dlg, id, line);
}

// Three outcomes are possible. Coordinate systems 0 to 2 take their title from the string table,
// types in kTitles take it from their record, and other types give the bare number. Load set 7
// with the title Wind becomes "7..Wind". When false is returned, out has not been written.
bool Dlg_FormatEntityTitle(char* out, int32_t type, int32_t set, int32_t entityId)
{
    char title[DLG_TITLE_CHARS + 1] = "";
    const TitleField* field = nullptr;
    for (const TitleField& f : kTitles) {
        if (f.type == type) field = &f;
    }
    // The three global systems are named by consecutive string IDs, so system 2 loads
    // STR_GLOBAL_RECT + 2. This test must come before the table lookup, which also has a row for
    // DBT_CSYS.
    if (type == DBT_CSYS && entityId >= 0 && entityId <= 2) {
        Msg_LoadString(STR_GLOBAL_RECT + entityId, title, sizeof title);
    } else if (field) {
        const int32_t size = Db_RecordSize(type);
        // The record must reach past the whole title, or the memcpy below would read beyond the
        // buffer. An unknown size is refused here too.
        if (size <= 0 || static_cast<size_t>(size) < field->offset + DLG_TITLE_CHARS) return false;
        std::vector<unsigned char> rec(static_cast<size_t>(size));
        int32_t at = entityId;
        if (!Db_ReadBytes(type, at, rec.data(), size, set)) return false;
        std::memcpy(title, rec.data() + field->offset, DLG_TITLE_CHARS);
        // A title that fills all 25 characters has no terminator inside the copied bytes, so one
        // is added here.
        title[DLG_TITLE_CHARS] = '\0';
        if (type == DBT_TEXT) {
            // Line breaks in a text entity become dots, which keeps the result on a single line of
            // a list or field.
            for (char* p = title; *p; p++) {
                if (*p == '\r' || *p == '\n') *p = '.';
            }
        }
        if (!title[0]) Untitled(title);
    } else {
        std::snprintf(out, DLG_TEXT_SIZE, "%d", static_cast<int>(entityId));
        return true;
    }
    std::snprintf(out, DLG_TEXT_SIZE, "%d..%s", static_cast<int>(entityId), title);
    return true;
}

void Dlg_SetEntityTitle(HWND dlg, int32_t id, int32_t type, int32_t set, int32_t entityId)
{
    char line[DLG_TEXT_SIZE];
    if (Dlg_FormatEntityTitle(line, type, set, entityId)) Win_SetDlgItemText(dlg, id, line);
}

// The prefix is taken from the first label and given to the three of them. With keepPrefix and an
// old label "DX", kind 1 gives "DR", "DT" and "DZ". A kind outside 0 to 2 changes nothing, and
// missing controls are skipped.
void Dlg_SetCoordLabels(HWND dlg, int32_t first, int32_t second, int32_t third, int32_t kind, bool keepPrefix)
{
    static const char* kLetters[3][3] = {{"X", "Y", "Z"}, {"R", "T", "Z"}, {"R", "T", "P"}};
    if (kind < 0 || kind > 2) return;
    // Three characters are enough for a prefix letter, an ampersand and the axis letter.
    char old[4] = "";
    Win_GetDlgItemText(dlg, first, old, sizeof old);
    char prefix[4] = "";
    int32_t n = 0;
    if (keepPrefix && old[0]) prefix[n++] = old[0];
    // The mnemonic mark is carried over even without keepPrefix, so the field keeps its keyboard
    // access, now under the new letter.
    if (std::strchr(old, '&')) prefix[n++] = '&';
    prefix[n] = '\0';
    const int32_t ids[3] = {first, second, third};
    for (int32_t i = 0; i < 3; i++) {
        if (!Win_GetDlgItem(dlg, ids[i])) continue;
        char label[8];
        std::snprintf(label, sizeof label, "%s%s", prefix, kLetters[kind][i]);
        Win_SetDlgItemText(dlg, ids[i], label);
    }
}

// The comparison covers just the length of text, so "12.." finds "12..Steel" whatever the title
// is. The dots matter: "12" alone would also accept "120..Plate" if that came first. Without a
// match the present selection stays.
bool Dlg_SelectComboString(HWND dlg, int32_t id, const char* text)
{
    HWND c = Win_GetDlgItem(dlg, id);
    if (!c || !text) return false;
    const int32_t count = static_cast<int32_t>(Win_SendMessage(c, CB_GETCOUNT, 0, 0));
    const size_t n = std::strlen(text);
    for (int32_t i = 0; i < count; i++) {
        const int32_t len = static_cast<int32_t>(Win_SendMessage(c, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0));
        if (len < 0) continue;
        // The item's own length sizes the buffer, because CB_GETLBTEXT takes no size and would
        // write past a fixed one.
        std::vector<char> item(static_cast<size_t>(len) + 1);
        Win_SendMessage(c, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item.data()));
        if (static_cast<size_t>(len) >= n && strncasecmp(item.data(), text, n) == 0) {
            Win_SendMessage(c, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- readers

int32_t Dlg_GetText(HWND dlg, int32_t id, char* buf, int32_t size)
{
    HWND c = Win_GetDlgItem(dlg, id);
    if (!c || !buf || size <= 0) return 0;
    // The window text of a list box is not its selected line, so the line is fetched by index. A
    // combo box does answer with the text it shows and takes the common path below.
    if (Ui_ControlKind(c) == CTL_LISTBOX) {
        const int32_t sel = static_cast<int32_t>(Win_SendMessage(c, LB_GETCURSEL, 0, 0));
        if (sel < 0) return 0;
        const int32_t len = static_cast<int32_t>(Win_SendMessage(c, LB_GETTEXTLEN, static_cast<WPARAM>(sel), 0));
        if (len < 0) return 0;
        std::vector<char> item(static_cast<size_t>(len) + 1);
        Win_SendMessage(c, LB_GETTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(item.data()));
        // The item is cut to the caller's size, and the length returned is that of the cut text.
        std::snprintf(buf, static_cast<size_t>(size), "%s", item.data());
        return static_cast<int32_t>(std::strlen(buf));
    }
    return Win_GetWindowText(c, buf, size);
}

// The test is on length alone: a field holding just spaces passes here, while Dlg_IsBlank calls it
// blank.
bool Dlg_GetTextNonBlank(HWND dlg, int32_t id, char* buf, int32_t size)
{
    if (Dlg_GetText(dlg, id, buf, size) > 0) return true;
    Msg_Print(FIELD_ERR, MSG_BLANK_FIELD);
    Refuse(dlg, id);
    return false;
}

bool Dlg_IsBlank(HWND dlg, int32_t id)
{
    // The buffer starts empty because Dlg_GetText may leave it untouched; a missing control
    // therefore counts as blank.
    char text[DLG_TEXT_SIZE] = "";
    Dlg_GetText(dlg, id, text, sizeof text);
    for (const char* p = text; *p; p++) {
        if (!std::isspace(static_cast<unsigned char>(*p))) return false;
    }
    return true;
}

// The buttons must have consecutive IDs from first to last, since the result is the distance from
// first: with first 100 and button 102 checked it is 2. A checked but disabled button is passed
// over. After a refusal the negative fallback itself is returned, so the caller has to test for
// it.
int32_t Dlg_GetRadio(HWND dlg, int32_t first, int32_t last, int32_t fallback)
{
    for (int32_t id = first; id <= last; id++) {
        HWND c = Win_GetDlgItem(dlg, id);
        if (c && Win_IsDlgButtonChecked(dlg, id) == BST_CHECKED && Win_IsWindowEnabled(c)) return id - first;
    }
    if (fallback < 0) {
        Msg_Print(FIELD_ERR, MSG_SELECT_OPTION);
        Refuse(dlg, first);
    }
    return fallback;
}

bool Dlg_GetReal(HWND dlg, int32_t id, double* value)
{
    char text[DLG_TEXT_SIZE] = "";
    // An empty field, and also a missing control, is accepted as 0. Callers that need a value use
    // Dlg_GetRealNonZero or a range that excludes 0.
    if (Dlg_GetText(dlg, id, text, sizeof text) == 0) {
        if (value) *value = 0.0;
        return true;
    }
    double v = 0.0;
    if (!Expr_Evaluate(text, &v)) {
        Refuse(dlg, id);
        return false;
    }
    // Written as a negated "inside" test so that NaN is refused too; a plain "outside" test would
    // be false for NaN and let it pass.
    if (!(v >= -DLG_REAL_LIMIT && v <= DLG_REAL_LIMIT)) {
        Msg_Print(FIELD_ERR, MSG_REAL_RANGE, v, -DLG_REAL_LIMIT, DLG_REAL_LIMIT);
        Refuse(dlg, id);
        return false;
    }
    if (value) *value = v;
    return true;
}

bool Dlg_GetRealNonZero(HWND dlg, int32_t id, double* value)
{
    double v = 0.0;
    // Dlg_GetReal has already refused the field when it returns false, so there is no second
    // message here. The other stacked readers rely on the same rule.
    if (!Dlg_GetReal(dlg, id, &v)) return false;
    if (v == 0.0) {
        Msg_Print(FIELD_ERR, MSG_ZERO_VALUE);
        Refuse(dlg, id);
        return false;
    }
    if (value) *value = v;
    return true;
}

bool Dlg_GetRealInRange(double lowest, double highest, HWND dlg, int32_t id, double* value)
{
    double v = 0.0;
    if (!Dlg_GetReal(dlg, id, &v)) return false;
    // Both limits are accepted values. NaN cannot reach this test because Dlg_GetReal has refused
    // it.
    if (v < lowest || v > highest) {
        Msg_Print(FIELD_ERR, MSG_REAL_RANGE, v, lowest, highest);
        Refuse(dlg, id);
        return false;
    }
    if (value) *value = v;
    return true;
}

// The field may hold an expression, whose result is rounded, or in a combo box a quoted title. An
// empty field gives 0, as in Dlg_GetReal.
bool Dlg_GetInt(HWND dlg, int32_t id, int32_t* value)
{
    char text[DLG_TEXT_SIZE] = "";
    if (Dlg_GetText(dlg, id, text, sizeof text) == 0) {
        if (value) *value = 0;
        return true;
    }
    Txt_Trim(text);
    // Trimming comes first so that a leading space does not hide the quote. In other kinds of
    // control a quoted text goes straight to the evaluator.
    if ((text[0] == '"' || text[0] == '\'') && Ui_ControlKind(Win_GetDlgItem(dlg, id)) == CTL_COMBOBOX) {
        // On success text now holds the whole matching item, ID first, and that is what gets
        // evaluated below.
        if (!Dlg_FindComboItem(dlg, id, text)) {
            Refuse(dlg, id);
            return false;
        }
    }
    double v = 0.0;
    if (!Expr_Evaluate(text, &v)) {
        Refuse(dlg, id);
        return false;
    }
    // The range is tested on the double before rounding, because a value outside int32_t could not
    // be converted. NaN fails the test as well.
    if (!(v >= -2147483648.0 && v <= 2147483647.0)) {
        Refuse(dlg, id);
        return false;
    }
    if (value) *value = Vec_Round(v);
    return true;
}

bool Dlg_GetIntInRange(int32_t lowest, int32_t highest, HWND dlg, int32_t id, int32_t* value)
{
    int32_t v = 0;
    if (!Dlg_GetInt(dlg, id, &v)) return false;
    if (v < lowest || v > highest) {
        Msg_Print(FIELD_ERR, MSG_INT_RANGE, static_cast<long>(v), static_cast<long>(lowest),
                  static_cast<long>(highest));
        Refuse(dlg, id);
        return false;
    }
    if (value) *value = v;
    return true;
}

bool Dlg_GetEntityId(int32_t mode, int32_t type, int32_t set, HWND dlg, int32_t id, int32_t* entityId)
{
    int32_t v = 0;
    // Coordinate systems may be number 0, so their lower limit differs. For other types an empty
    // field, read as 0, has to pass the ID_MIN limit.
    if (!Dlg_GetIntInRange(type == DBT_CSYS ? 0 : ID_MIN, ID_MAX, dlg, id, &v)) return false;
    // Systems 0 to 2 count as existing without a database lookup.
    const bool exists = (type == DBT_CSYS && v <= 2) || Db_RecordExists(type, set, v);
    // With mode 0 and no entity 12, true differs from false and the field is refused as not
    // existing. With mode 1 and an entity 12, false differs from true and it is refused as already
    // existing.
    if ((mode == 0) != exists) {
        Msg_Print(FIELD_ERR, exists ? MSG_ALREADY_EXISTS : MSG_DOES_NOT_EXIST, Shell_EntityTypeName(type),
                  static_cast<long>(v));
        Refuse(dlg, id);
        return false;
    }
    if (entityId) *entityId = v;
    return true;
}

// Case is ignored in both ways of matching. Given "3..Steel" and "4..Stainless Steel", the exact
// form of steel finds item 3 alone, while the partial form finds both and is refused as not
// unique. On failure text is unchanged and a message has been printed; putting the focus back is
// left to the caller.
bool Dlg_FindComboItem(HWND dlg, int32_t id, char* text)
{
    char want[DLG_TEXT_SIZE];
    std::snprintf(want, sizeof want, "%s", text);
    const bool exact = want[0] == '"';
    size_t n = std::strlen(want);
    // The closing quote is optional and may be of either sort. The opening one stays in want,
    // where the messages show it, and is skipped when key is made. A lone quote leaves nothing to
    // search for and ends as no match.
    if (n > 1 && (want[n - 1] == '"' || want[n - 1] == '\'')) want[--n] = '\0';
    HWND c = Win_GetDlgItem(dlg, id);
    int32_t matches = 0, match = -1;
    if (n > 1 && c) {
        char key[DLG_TEXT_SIZE];
        std::snprintf(key, sizeof key, "%s", want + 1);
        for (char* p = key; *p; p++) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
        const int32_t count = static_cast<int32_t>(Win_SendMessage(c, CB_GETCOUNT, 0, 0));
        for (int32_t i = 0; i < count; i++) {
            const int32_t len = static_cast<int32_t>(Win_SendMessage(c, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0));
            if (len < 0) continue;
            std::vector<char> item(static_cast<size_t>(len) + 1);
            Win_SendMessage(c, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item.data()));
            // The title starts after the first two dots, so digits of the ID cannot match. Items
            // without dots, such as plain names, are passed over.
            const char* dots = std::strstr(item.data(), "..");
            if (!dots) continue;
            std::string title = dots + 2;
            for (char& ch : title) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            const bool hit = exact ? title == key : title.find(key) != std::string::npos;
            if (hit) {
                // The first hit is remembered, but counting goes on to the end, since one match is
                // the condition for success.
                if (matches++ == 0) match = i;
            }
        }
    }
    if (matches == 1) {
        const int32_t len = static_cast<int32_t>(Win_SendMessage(c, CB_GETLBTEXTLEN, static_cast<WPARAM>(match), 0));
        std::vector<char> item(static_cast<size_t>(len) + 1);
        Win_SendMessage(c, CB_GETLBTEXT, static_cast<WPARAM>(match), reinterpret_cast<LPARAM>(item.data()));
        std::snprintf(text, DLG_TEXT_SIZE, "%s", item.data());
        return true;
    }
    if (matches == 0) Msg_Print(FIELD_ERR, MSG_NO_TITLE_MATCH, want);
    else Msg_Print(FIELD_ERR, MSG_TITLE_NOT_UNIQUE, static_cast<int>(matches), want);
    return false;
}
