// Entity lists in dialog controls.
#include "input/dialog_lists.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/msg/message_strings.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/variable_record.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "core/records/output_record.h"

namespace {

// Fills list boxes and combo boxes with lines for entities, variables and output vectors, and
// moves lines between them. MessagesOf picks the message set for the kind of control, so the Fill
// functions, AddLine and ItemText serve both kinds. The public functions find the control, do
// nothing when it is missing, and pass it to a Fill function, which asks the database for one ID
// after another and formats lines with Dlg_FormatEntityTitle. Filling appends: apart from
// Dlg_FillEntityComboNone and the clearFirst option, old lines stay, so callers that refill must
// clear the control first.
constexpr int32_t LINE_CHARS = DLG_TEXT_SIZE - 1;
constexpr size_t VECTOR_LIST_FLAG = 94;  // byte of OutputVectorRecord: offered in lists

// The two kinds of control use different message numbers for the same operations. Both rows must
// follow this field order, since they are initialised by position.
struct ListMessages {
    UINT reset, add, count, del, setSel, getSel, textLen, text;
};
const ListMessages kList = {LB_RESETCONTENT, LB_ADDSTRING, LB_GETCOUNT,   LB_DELETESTRING,
                            LB_SETCURSEL,    LB_GETCURSEL, LB_GETTEXTLEN, LB_GETTEXT};
const ListMessages kCombo = {CB_RESETCONTENT, CB_ADDSTRING, CB_GETCOUNT,     CB_DELETESTRING,
                             CB_SETCURSEL,    CB_GETCURSEL, CB_GETLBTEXTLEN, CB_GETLBTEXT};

// Whatever is not a list box is treated as a combo box, so these helpers must be given one of the
// two.
const ListMessages& MessagesOf(HWND c) { return Ui_ControlKind(c) == CTL_LISTBOX ? kList : kCombo; }

bool AddLine(HWND c, const char* line)
{
    const LRESULT r = Win_SendMessage(c, MessagesOf(c).add, 0, reinterpret_cast<LPARAM>(line));
    // A control reports failure, including lack of memory, as a negative result; otherwise the
    // result is the new line's index.
    return r >= 0;
}

bool ItemText(HWND c, int32_t index, std::vector<char>* out)
{
    const ListMessages& m = MessagesOf(c);
    const LRESULT len = Win_SendMessage(c, m.textLen, static_cast<WPARAM>(index), 0);
    if (len < 0) return false;
    // The control is asked for the length first because the text message takes no buffer size. The
    // extra byte holds the terminator.
    out->assign(static_cast<size_t>(len) + 1, '\0');
    Win_SendMessage(c, m.text, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(out->data()));
    return true;
}

// One line per entity of the type; coordinate systems begin with 0, 1 and 2.
void FillEntities(HWND c, int32_t type)
{
    // The global systems 0 to 2 may have no record to be found by a search, so they are counted up
    // by hand and the database is asked from 2 onward. Other types start at the first ID at or
    // after ID_MIN.
    int32_t id = type == DBT_CSYS ? 0 : Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
    while (id >= 0 && id <= ID_MAX) {
        char line[DLG_TEXT_SIZE];
        // An entity whose record cannot be read is skipped and the loop goes on. A line the
        // control refuses ends the filling, since further lines would be likely to fail as well.
        if (Dlg_FormatEntityTitle(line, type, SET_MAIN, id) && !AddLine(c, line)) return;
        if (type == DBT_CSYS && id < 2) id++;
        else id = Db_NextId(0, type, DB_SEEK_NEXT, SET_MAIN, id, 1);
    }
}

void FillVariables(HWND c)
{
    for (int32_t id : Db_Ids(DBT_VARIABLE)) {
        VariableRecord v;
        int32_t at = id;
        if (!Db_Read(at, &v)) continue;
        char name[VARIABLE_NAME_CHARS + 1];
        // The stored name may fill its field without a terminator, so it is copied and closed
        // here. Variables are listed by name alone, without an ID.
        std::memcpy(name, v.name, VARIABLE_NAME_CHARS);
        name[VARIABLE_NAME_CHARS] = '\0';
        if (!AddLine(c, name)) return;
    }
}

// Vectors are kept per output set, so without a set there is nothing to list. Both first and last
// belong to the range, and an outputType of 0 accepts vectors of every type.
void FillVectors(HWND c, int32_t outputSet, int32_t outputType, int32_t first, int32_t last, bool allVectors)
{
    if (Id_IsNone(outputSet)) return;
    for (int32_t id = Db_NextId(0, DBT_OUTPUT_VECTOR, DB_SEEK_AT_OR_AFTER, outputSet, first, 1);
         !Id_IsNone(id) && id <= last; id = Db_NextId(0, DBT_OUTPUT_VECTOR, DB_SEEK_NEXT, outputSet, id, 1)) {
        OutputVectorRecord v;
        int32_t at = id;
        if (!Db_Read(at, &v, outputSet)) continue;
        if (outputType != 0 && v.outputType != outputType) continue;
        // The flag is read by its byte position in the record, so a change to the layout of
        // OutputVectorRecord has to be matched in VECTOR_LIST_FLAG.
        if (!allVectors && reinterpret_cast<const uint8_t*>(&v)[VECTOR_LIST_FLAG] == 0) continue;
        char line[DLG_TEXT_SIZE];
        if (Dlg_FormatEntityTitle(line, DBT_OUTPUT_VECTOR, outputSet, id) && !AddLine(c, line)) return;
    }
}

void SelectLast(HWND c)
{
    const ListMessages& m = MessagesOf(c);
    const LRESULT n = Win_SendMessage(c, m.count, 0, 0);
    if (n > 0) Win_SendMessage(c, m.setSel, static_cast<WPARAM>(n - 1), 0);
}

}  // namespace

bool Dlg_AddListItem(HWND dlg, int32_t id, int32_t number, const char* text, bool clearFirst, bool forceNumber)
{
    HWND c = Win_GetDlgItem(dlg, id);
    if (!c) return false;
    if (clearFirst) Win_SendMessage(c, MessagesOf(c).reset, 0, 0);
    // Twice the line size leaves room to see that a line is too long before it is shortened. Text
    // beyond even this buffer is cut at 319 characters, which still counts as too long.
    char line[DLG_TEXT_SIZE * 2];
    if (number >= 0 || forceNumber)
        std::snprintf(line, sizeof line, "%d..%s", static_cast<int>(number), text ? text : "");
    else std::snprintf(line, sizeof line, "%s", text ? text : "");
    // A line of 159 characters is kept and one of 160 is not. Number 12 with a text of 200
    // characters is added as "12..", so the ID can still be read from the line.
    if (std::strlen(line) > static_cast<size_t>(LINE_CHARS)) {
        // Too long with its prefix: the number alone.
        if (number >= 0 || forceNumber) std::snprintf(line, sizeof line, "%d..", static_cast<int>(number));
        else line[0] = '\0';
    }
    return AddLine(c, line);
}

bool Dlg_AddListItemRes(HWND dlg, int32_t id, int32_t number, int32_t stringId, bool clearFirst, bool forceNumber)
{
    char text[DLG_TEXT_SIZE];
    // The string is loaded before the control is touched, so when it is missing the old lines stay
    // even with clearFirst.
    if (Msg_LoadString(stringId, text, sizeof text) <= 0) return false;
    return Dlg_AddListItem(dlg, id, number, text, clearFirst, forceNumber);
}

// The order protects the line: its text is copied out, then added to the target, and just then
// deleted from the source. If the target is missing or refuses the line, the source still has it.
bool Dlg_MoveListItem(HWND dlg, int32_t sourceId, int32_t targetId, int32_t index, bool remove)
{
    HWND src = Win_GetDlgItem(dlg, sourceId);
    if (!src) return false;
    const ListMessages& sm = MessagesOf(src);
    if (index < 0) index = static_cast<int32_t>(Win_SendMessage(src, sm.getSel, 0, 0));
    std::vector<char> text;
    if (index < 0 || !ItemText(src, index, &text)) return false;
    if (targetId != 0) {
        HWND dst = Win_GetDlgItem(dlg, targetId);
        if (!dst || !AddLine(dst, text.data())) return false;
        SelectLast(dst);
    }
    if (remove) {
        if (Win_SendMessage(src, sm.del, static_cast<WPARAM>(index), 0) < 0) return false;
        const int32_t count = static_cast<int32_t>(Win_SendMessage(src, sm.count, 0, 0));
        // Deleting clears the selection, so one is set again. With 3 lines, removing index 0
        // selects the new index 0; removing index 2 leaves 2 lines and selects index 1.
        if (count > 0) Win_SendMessage(src, sm.setSel, static_cast<WPARAM>(index < count ? index : count - 1), 0);
    }
    return true;
}

void Dlg_FillEntityList(HWND dlg, int32_t listId, int32_t type, bool selectLast)
{
    HWND c = Win_GetDlgItem(dlg, listId);
    if (!c) return;
    FillEntities(c, type);
    if (selectLast) SelectLast(c);
}

void Dlg_FillEntityCombo(HWND dlg, int32_t comboId, int32_t type)
{
    HWND c = Win_GetDlgItem(dlg, comboId);
    if (c) FillEntities(c, type);
}

void Dlg_FillEntityComboNone(HWND dlg, int32_t comboId, int32_t type, int32_t noneStringId, int32_t entityId)
{
    HWND c = Win_GetDlgItem(dlg, comboId);
    if (!c) return;
    // The line for none is forced to show its 0 and must be added first, because the selection
    // below takes index 0 for it.
    Dlg_AddListItemRes(dlg, comboId, 0, noneStringId, true, true);
    FillEntities(c, type);
    if (entityId == 0) {
        Win_SendMessage(c, CB_SETCURSEL, 0, 0);
        return;
    }
    char line[DLG_TEXT_SIZE];
    if (!Dlg_FormatEntityTitle(line, type, SET_MAIN, entityId)) return;
    // Starting at -1 searches from the first item. The message matches beginnings, and the ID with
    // its dots at the start of line keeps 12 from matching 120.
    if (Win_SendMessage(c, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(line)) < 0) {
        // A line that is not among the items is put in the combo's text instead, so the current
        // entity is still shown.
        Win_SetWindowText(c, line);
    }
}

void Dlg_FillVariableCombo(HWND dlg, int32_t id)
{
    HWND c = Win_GetDlgItem(dlg, id);
    if (c) FillVariables(c);
}

// The same call works for a list box because the message set is chosen from the control itself.
void Dlg_FillVariableList(HWND dlg, int32_t id) { Dlg_FillVariableCombo(dlg, id); }

void Dlg_FillOutputVectorCombo(HWND dlg, int32_t comboId, int32_t outputSet, int32_t outputType, int32_t idClass,
                               bool allVectors)
{
    HWND c = Win_GetDlgItem(dlg, comboId);
    if (!c) return;
    int32_t first = 1, last = ID_MAX;
    // Each class is a block of a million IDs: class 2 gives 2000000 to 2999999. Any other value
    // leaves the full range from 1.
    if (idClass >= 0 && idClass <= 3) {
        first = idClass * 1000000;
        last = first + 999999;
    }
    FillVectors(c, outputSet, outputType, first, last, allVectors);
}

void Dlg_FillOutputVectorList(HWND dlg, int32_t listId, int32_t outputSet, int32_t outputType, bool allVectors,
                              bool selectLast)
{
    HWND c = Win_GetDlgItem(dlg, listId);
    if (!c) return;
    FillVectors(c, outputSet, outputType, 1, ID_MAX, allVectors);
    if (selectLast) SelectLast(c);
}

// While a selection change is being reported, a combo's edit field still holds the previous text.
// Copying the item makes Dlg_GetText return the new choice. Without a selection the text typed by
// the user is left alone.
void Dlg_ComboSelToText(HWND dlg, int32_t comboId)
{
    HWND c = Win_GetDlgItem(dlg, comboId);
    if (!c) return;
    const int32_t sel = static_cast<int32_t>(Win_SendMessage(c, CB_GETCURSEL, 0, 0));
    std::vector<char> text;
    if (sel >= 0 && ItemText(c, sel, &text)) Win_SetWindowText(c, text.data());
}
