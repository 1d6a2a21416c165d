// Set creation and activation dialog (127 create or activate, 191 output sets, 226 constraint
// sets with the restraint-title buttons, 232 layers, 346 solids).
#include "entities/sets/cmd/set_dialog.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/shell.h"
#include "core/util/txt_format.h"
#include "entities/entity_hooks.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "input/pick_solid_filter.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "solids/binding/solid_bodies.h"
#include "views/color_palette.h"

namespace {

constexpr int32_t IDC_SET_LIST = 18000, IDC_SET_ID = 11500, IDC_SOLID_ID = 11275, IDC_SET_TITLE = 11401;
constexpr int32_t IDC_NOTES = 11402, IDC_SET_VALUE = 10501, IDC_SET_COLOR = 11501, IDC_SET_RESET = 12504;
constexpr int32_t IDC_SET_PALETTE = 12502, IDC_RESTG = 12001, IDC_BOUNG = 12002, IDC_GUYAN = 12003;
constexpr int32_t IDD_CONSTRAINT_TITLES = 226;
constexpr int32_t TITLE_CHARS = 26, NOTES_CHARS = 256;
constexpr double VALUE_LIMIT = 9.99e30;

// Where the fields the dialog edits lie in each type's record.
struct SetLayout {
    int32_t type, dialog, titleAt;
    bool notesAndValue;  // notes at 42, value at 0 (output sets)
    bool color;          // colour word at 34 (layers)
};
constexpr SetLayout LAYOUTS[] = {
    {DBT_LOAD_SET, 127, 400, false, false}, {DBT_CONSTRAINT_SET, 127, 8, false, false},
    {DBT_GROUP, 127, 825, false, false},    {DBT_OUTPUT_SET, 191, 16, true, false},
    {DBT_LAYER, 232, 8, false, true},       {DBT_SOLID, 346, 16, false, false},
};
constexpr int32_t NOTES_AT = 42, COLOR_AT = 34;

struct SetDialogState {
    const SetLayout* layout;
    int32_t shownId;        // the member whose data the fields show, 0 at opening
    int32_t idField;        // 11500, or 11275 in dialog 346
    bool constraintTitles;  // constraint sets in dialog 226 (set by the shell for its edition)
};
SetDialogState s_set;

struct SetOptions {
    bool constraintTitles;
};
SetOptions s_setOptions;

const SetLayout* LayoutOf(int32_t type)
{
    for (const SetLayout& l : LAYOUTS)
        if (l.type == type) return &l;
    return nullptr;
}

bool ReadMember(int32_t id, std::vector<uint8_t>* buf)
{
    buf->assign(static_cast<size_t>(Db_RecordSize(s_set.layout->type)), 0);
    int32_t at = id;
    return Db_ReadBytes(s_set.layout->type, at, buf->data(), 0);
}

// Replaces a text field's text. When the field has the focus (the live reading runs after the
// focus has moved on) its whole new text is selected, as on entering it, so that what is typed
// next replaces the shown text instead of joining it.
void ShowText(HWND dlg, int32_t id, const char* text)
{
    const HWND c = Win_GetDlgItem(dlg, id);
    if (c == 0) return;
    Win_SetWindowText(c, text);
    if (Win_GetFocus() == c) Win_SendMessage(c, EM_SETSEL, 0, -1);
}

// Shows a member's ID, title and further fields.
void ShowMember(HWND dlg, int32_t id, const std::vector<uint8_t>& rec)
{
    const SetLayout& l = *s_set.layout;
    Dlg_SetInt(dlg, s_set.idField, id);
    char title[TITLE_CHARS];
    std::memcpy(title, rec.data() + l.titleAt, TITLE_CHARS);
    title[TITLE_CHARS - 1] = '\0';
    ShowText(dlg, IDC_SET_TITLE, title);
    if (l.notesAndValue) {
        char notes[NOTES_CHARS];
        std::memcpy(notes, rec.data() + NOTES_AT, NOTES_CHARS);
        notes[NOTES_CHARS - 1] = '\0';
        ShowText(dlg, IDC_NOTES, notes);
        double value;
        std::memcpy(&value, rec.data(), sizeof value);
        Dlg_SetReal(dlg, IDC_SET_VALUE, value, 0, 0);
    }
    if (l.color) {
        uint16_t word;
        std::memcpy(&word, rec.data() + COLOR_AT, sizeof word);
        Dlg_SetInt(dlg, IDC_SET_COLOR, word);
        const HWND c = Win_GetDlgItem(dlg, IDC_SET_COLOR);
        if (c != 0 && Win_GetFocus() == c) Win_SendMessage(c, EM_SETSEL, 0, -1);
    }
}

// Takes the title, notes, value and colour from the fields into the record; false on a refused field.
bool TakeFields(HWND dlg, std::vector<uint8_t>* rec, bool trim)
{
    const SetLayout& l = *s_set.layout;
    double value = 0.0;
    int32_t color = 0;
    if (l.notesAndValue && !Dlg_GetRealInRange(-VALUE_LIMIT, VALUE_LIMIT, dlg, IDC_SET_VALUE, &value)) return false;
    if (l.color && !Dlg_GetIntInRange(0, 0xFFFF, dlg, IDC_SET_COLOR, &color)) return false;
    char title[TITLE_CHARS] = "";
    Win_GetWindowText(Win_GetDlgItem(dlg, IDC_SET_TITLE), title, TITLE_CHARS);
    if (trim) Txt_Trim(title);
    std::memset(rec->data() + l.titleAt, 0, TITLE_CHARS);
    std::memcpy(rec->data() + l.titleAt, title, std::strlen(title));
    if (l.notesAndValue) {
        char notes[NOTES_CHARS] = "";
        Win_GetWindowText(Win_GetDlgItem(dlg, IDC_NOTES), notes, NOTES_CHARS);
        std::memset(rec->data() + NOTES_AT, 0, NOTES_CHARS);
        std::memcpy(rec->data() + NOTES_AT, notes, std::strlen(notes));
        std::memcpy(rec->data(), &value, sizeof value);
    }
    if (l.color) {
        const uint16_t word = static_cast<uint16_t>(color);
        std::memcpy(rec->data() + COLOR_AT, &word, sizeof word);
    }
    return true;
}

void InitSetDialog(HWND dlg)
{
    Dlg_InitPlacement(dlg, 0, 0);
    const SetLayout& l = *s_set.layout;
    char caption[96] = "";
    Win_GetWindowText(dlg, caption, 64);
    char name[21];
    std::snprintf(caption + std::strlen(caption), sizeof caption - std::strlen(caption), "%s",
                  Entities_TypeName(l.type, name));
    Win_SetWindowText(dlg, caption);
    Dlg_LimitText(dlg, IDC_SET_TITLE, TITLE_CHARS);
    if (l.notesAndValue) {
        Dlg_LimitText(dlg, IDC_NOTES, NOTES_CHARS);
        Dlg_SetReal(dlg, IDC_SET_VALUE, 0.0, 0, 0);
    }
    const int32_t active = Db_Header()->activeId[l.type];
    std::vector<uint8_t> rec;
    if (active != 0 && ReadMember(active, &rec)) {
        ShowMember(dlg, active, rec);
        s_set.shownId = active;
    } else {
        const int32_t id = Db_NextId(1, l.type, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
        Dlg_SetInt(dlg, s_set.idField, Id_IsNone(id) ? 0 : id);
        if (l.color) Dlg_SetInt(dlg, IDC_SET_COLOR, Db_Header()->defaultColor[DBT_LAYER]);
    }
    Dlg_FillEntityList(dlg, IDC_SET_LIST, l.type, false);
}

// Palette...: the colour chooser starts from the field's colour (the default colour when the
// field holds no valid one) and its answer replaces the field.
void PickColor(HWND dlg)
{
    char text[DLG_TEXT_SIZE] = "";
    Win_GetWindowText(Win_GetDlgItem(dlg, IDC_SET_COLOR), text, sizeof text);
    char* end = nullptr;
    const long typed = std::strtol(text, &end, 10);
    const bool valid = end != text && *end == '\0' && typed >= 0 && typed <= 0xFFFF;
    const uint16_t start = valid ? static_cast<uint16_t>(typed) : Db_Header()->defaultColor[DBT_LAYER];
    Dlg_SetInt(dlg, IDC_SET_COLOR, Color_Pick(dlg, start));
}

// The restraint-title buttons of dialog 226: the title becomes the prefix, caret at its end.
void SetTitlePrefix(HWND dlg, const char* prefix)
{
    const HWND c = Win_GetDlgItem(dlg, IDC_SET_TITLE);
    if (c == 0) return;
    Win_SetWindowText(c, prefix);
    Win_SetFocus(c);
    const LPARAM end = static_cast<LPARAM>(std::strlen(prefix));
    Win_SendMessage(c, EM_SETSEL, static_cast<WPARAM>(end), end);
}

// A list pick shows the member's data without making it the shown one.
void ShowPicked(HWND dlg)
{
    char text[DLG_TEXT_SIZE] = "";
    if (Dlg_GetText(dlg, IDC_SET_LIST, text, sizeof text) <= 0) return;
    std::vector<uint8_t> rec;
    const int32_t id = std::atoi(text);
    if (id > 0 && ReadMember(id, &rec)) ShowMember(dlg, id, rec);
}

intptr_t SetProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: InitSetDialog(dlg); return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            if (Set_ReadDialog(dlg, true)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == IDC_SET_RESET) {
            Db_Header()->activeId[s_set.layout->type] = 0;
            Win_EndDialog(dlg, IDOK);
        } else if (id == IDC_SET_LIST && HIWORD(w) == LBN_SELCHANGE) {
            ShowPicked(dlg);
        } else if (id == IDC_SET_PALETTE && s_set.layout->color) {
            PickColor(dlg);
        } else if (s_set.constraintTitles && (id == IDC_RESTG || id == IDC_BOUNG || id == IDC_GUYAN)) {
            SetTitlePrefix(dlg, id == IDC_RESTG ? "RESTG: " : id == IDC_BOUNG ? "BOUNG: " : "GUYAN: ");
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    case DLG_CHECK_REQUEST:
        if (Dlg_CheckArmed() && Dlg_FocusInside(dlg)) Set_ReadDialog(dlg, false);
        return 1;
    default: return 0;
    }
}

// The solid engine of the active solid becomes the current one (an engine index the program
// does not know leaves the current engine as it is).
void SelectEngineOfActiveSolid()
{
    const int32_t active = Db_Header()->activeId[DBT_SOLID];
    std::vector<uint8_t> rec;
    if (active == 0 || !ReadMember(active, &rec)) return;
    const uint8_t engine = rec[offsetof(SolidRecord, engineIndex)];
    if (engine == ENGINE_PARASOLID || engine == ENGINE_ACIS) Kernel_Select(engine);
}

}  // namespace

bool Set_ReadDialog(HWND dlg, bool store)
{
    const SetLayout& l = *s_set.layout;
    int32_t id = 0;
    if (!Dlg_GetIntInRange(0, ID_MAX, dlg, s_set.idField, &id)) return false;
    std::vector<uint8_t> rec;
    const bool exists = id != 0 && ReadMember(id, &rec);
    if (!store) {
        if (exists && id != s_set.shownId) {
            ShowMember(dlg, id, rec);
            s_set.shownId = id;
        }
        return true;
    }
    ModelHeader* h = Db_Header();
    if (id == 0) {
        h->activeId[l.type] = 0;
        return true;
    }
    if (exists) {
        if (id == s_set.shownId) {
            const std::vector<uint8_t> held = rec;
            if (!TakeFields(dlg, &rec, false)) return false;
            // Fields left as they were change nothing (and leave no step for Undo).
            if (rec != held && !Entities_WriteRecord(l.type, id, rec.data())) return false;
        }
        h->activeId[l.type] = id;
        return true;
    }
    if (l.type == DBT_SOLID) {
        char name[21];
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_DOES_NOT_EXIST, Entities_TypeName(l.type, name), static_cast<long>(id));
        Dlg_RequestFocus(dlg, s_set.idField);
        return false;
    }
    rec.assign(static_cast<size_t>(Db_RecordSize(l.type)), 0);
    Ent_InitRecord(l.type, rec.data());
    if (!TakeFields(dlg, &rec, true)) return false;
    if (!Entities_WriteRecord(l.type, id, rec.data())) return false;
    h->activeId[l.type] = id;
    return true;
}

void Set_UseConstraintTitleDialog(bool on) { s_setOptions.constraintTitles = on; }

bool Set_CreateActivateDlg(HWND parent, int32_t type)
{
    const SetLayout* layout = LayoutOf(type);
    if (layout == nullptr) return false;
    const int32_t before = Db_Header()->activeId[type];
    const bool titles = type == DBT_CONSTRAINT_SET && s_setOptions.constraintTitles;
    s_set = SetDialogState{layout, 0, layout->dialog == 346 ? IDC_SOLID_ID : IDC_SET_ID, titles};
    const int32_t dialog = titles ? IDD_CONSTRAINT_TITLES : layout->dialog;
    if (type == DBT_SOLID) Pick_SetSolidFilter(true);
    const bool ok = Dlg_Modal(parent, dialog, SetProc) == IDOK;
    if (type == DBT_SOLID) Pick_SetSolidFilter(false);
    if (!ok) {
        Db_Header()->activeId[type] = before;
        return false;
    }
    if (type == DBT_OUTPUT_SET) Set_ApplyActiveOutputSet();
    if (type == DBT_SOLID) SelectEngineOfActiveSolid();
    return true;
}

void Set_DialogReset()
{
    s_set = SetDialogState{};
    s_setOptions = SetOptions{};
}
