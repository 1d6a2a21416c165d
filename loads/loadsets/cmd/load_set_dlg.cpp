// Shared pieces of the load-set option dialogs.
#include "loads/loadsets/cmd/load_set_dlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/function_record.h"
#include "core/records/load_set_record.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/entity_dialogs.h"
#include "loads/loads_hooks.h"
#include "loads/loadsets/load_set_walk.h"
#include "loads/loadsets/load_sets.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {}  // namespace

// Converts between load set records and dialog controls, and holds the frame in which an option
// command edits a record. Choice lists are matched pairs: Lsd_FillChoices numbers the lines and
// Lsd_GetChoice reads that number back. Lsd_EditActiveSet works on a copy and moves the function
// references along with the record. The title is copied into a buffer one byte longer because the
// record's array may be full and lack a terminator.
void Lsd_ShowHeader(HWND dlg, int32_t setId, const LoadSetRecord* rec)
{
    Dlg_SetInt(dlg, LSD_ID_TEXT, setId);
    char title[sizeof rec->title + 1];
    std::memcpy(title, rec->title, sizeof rec->title);
    title[sizeof rec->title] = '\0';
    Dlg_SetTitle(dlg, LSD_TITLE_TEXT, title);
}

void Lsd_ShowReal(HWND dlg, int32_t id, double value) { Dlg_SetReal(dlg, id, value, 10, 7); }

void Lsd_ShowRealNonZero(HWND dlg, int32_t id, double value)
{
    if (value != 0.0) Dlg_SetReal(dlg, id, value, 10, 7);
    else Dlg_ClearField(dlg, id);
}

void Lsd_ShowIntNonZero(HWND dlg, int32_t id, int32_t value)
{
    if (value != 0) Dlg_SetInt(dlg, id, value);
    else Dlg_ClearField(dlg, id);
}

// The line number equals the stored value. With a count of 4, a value of 2 selects the third line,
// while 7 or -1 falls back to the first.
void Lsd_FillChoices(HWND dlg, int32_t id, const char* const* texts, int32_t count, int32_t value)
{
    Dlg_ClearField(dlg, id);
    for (int32_t i = 0; i < count; i++) Dlg_AddListItem(dlg, id, i, texts[i], false, true);
    const int32_t at = value >= 0 && value < count ? value : 0;
    Win_SendDlgItemMessage(dlg, id, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
}

// Takes the number at the start of the selected line, not the line's position. CB_GETCURSEL gives
// a negative result when nothing is selected, which becomes 0.
int32_t Lsd_GetChoice(HWND dlg, int32_t id)
{
    const LRESULT at = Win_SendDlgItemMessage(dlg, id, CB_GETCURSEL, 0, 0);
    if (at < 0) return 0;
    char text[DLG_TEXT_SIZE] = "";
    Win_SendDlgItemMessage(dlg, id, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
    return static_cast<int32_t>(std::strtol(text, nullptr, 10));
}

// A reference to a function that no longer exists is shown as the "None" entry.
void Lsd_FillFunctions(HWND dlg, int32_t id, int32_t function)
{
    Dlg_FillEntityComboNone(dlg, id, DBT_FUNCTION, STR_NONE,
                            Db_RecordExists(DBT_FUNCTION, SET_MAIN, function) ? function : 0);
    const int32_t first = Db_NextId(0, DBT_FUNCTION, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
    Dlg_Enable(dlg, id, !Id_IsNone(first));
}

// 0 is accepted before the entity check, because it means "no function" and names no record that
// could be found.
bool Lsd_GetFunction(HWND dlg, int32_t id, int32_t* function)
{
    int32_t v = 0;
    if (!Dlg_GetInt(dlg, id, &v)) return false;
    if (v == 0) {
        *function = 0;
        return true;
    }
    return Dlg_GetEntityId(0, DBT_FUNCTION, SET_MAIN, dlg, id, function);
}

bool Lsd_ChooseSetToCopy(HWND dlg, LoadSetRecord* out)
{
    const int32_t id = Dlg_SelectEntity(dlg, DBT_LOAD_SET, MSG_SELECT_TO_COPY, 0, 0, 0);
    if (id <= 0) return false;
    return LoadSet_Read(DBT_LOAD_SET, SET_MAIN, id, out);
}

// Looks for a first set and then for one after it, so at most two lookups are made however many
// sets exist.
bool Lsd_SeveralSets()
{
    const int32_t first = Db_NextId(0, DBT_LOAD_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
    if (Id_IsNone(first)) return false;
    return !Id_IsNone(Db_NextId(0, DBT_LOAD_SET, DB_SEEK_NEXT, SET_MAIN, first, 1));
}

bool Lsd_EditActiveSet(HWND parent, bool (*edit)(HWND parent, int32_t setId, LoadSetRecord* buffer))
{
    if (!Load_EnsureActiveSet(parent)) return false;
    const int32_t active = Db_Header()->activeId[DBT_LOAD_SET];
    if (active == 0) return false;
    LoadSetRecord before;
    if (!LoadSet_Read(DBT_LOAD_SET, SET_MAIN, active, &before)) return false;
    LoadSetRecord buffer = before;
    if (!edit(parent, active, &buffer)) return false;
    // The old record's references are released before the write and taken back if it fails, so the
    // counts end where they began. On success, changing function 5 to 7 lowers the count of 5 by
    // one and raises that of 7; an unchanged function ends even.
    Load_SetFunctionRefs(&before, -1);
    if (!Loads_WriteRecord(DBT_LOAD_SET, SET_MAIN, active, &buffer)) {
        Load_SetFunctionRefs(&before, 1);
        return false;
    }
    Load_SetFunctionRefs(&buffer, 1);
    return true;
}
