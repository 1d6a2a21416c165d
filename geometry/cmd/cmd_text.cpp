// The Define Text dialog (36) with its field reader, the positions of model and view texts, and
// the commands that create and edit texts and variables.
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/text_record.h"
#include "core/group_codes.h"
#include "geometry/surface_commands.h"
#include "geometry/cmd/surface_cmd.h"
#include "geometry/text_variable_commands.h"
#include "geometry/cmd/text_variable_cmd.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "input/entity_dialogs.h"
#include "input/locate_dialog.h"
#include "input/select_entities.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "views/view_position.h"
#include "views/view_record_ops.h"

namespace {

constexpr int32_t MSG_NONE = 10039;
constexpr int32_t P_ORIGIN = 20657, P_POINTER = 20658;
constexpr int32_t DLG_TEXT = 36;
constexpr int32_t F_ID = 11500, F_COLOR = 11501, F_BORDER = 11001, F_BACKGROUND = 11002, F_LAYER = 11503;
constexpr int32_t F_FONT = 19001, F_VIEWS = 19522, F_TEXT = 11401;
constexpr int32_t B_LEFT = 14001, B_RIGHT = 14003, B_TOP = 14101, B_BOTTOM = 14103;
constexpr int32_t B_VIEW = 14201, B_MODEL = 14202, B_SINGLE = 14301, B_ALL = 14302, B_POINTER = 13001, B_BORDER = 13002;
constexpr int32_t COLOR_MAX = 30588;
constexpr int32_t TEXT_TAKEN = 254;

struct TextDialog {
    TextRecord record;
    int32_t id = 0;
    bool editing = false;
};
TextDialog g_text;

// H justification 1, 0, 2 for Left, Centre, Right; V 1, 0, 2 for Top, Centre, Bottom.
constexpr uint8_t JUSTIFY_OF_BUTTON[3] = {TEXT_JUSTIFY_LEFT, TEXT_JUSTIFY_CENTER, TEXT_JUSTIFY_RIGHT};
int32_t ButtonOfJustify(uint8_t j) { return j == TEXT_JUSTIFY_LEFT ? 0 : (j == TEXT_JUSTIFY_RIGHT ? 2 : 1); }

void EnableColours(HWND dlg)
{
    const bool pointer = Win_IsDlgButtonChecked(dlg, B_POINTER) == BST_CHECKED;
    const bool border = Win_IsDlgButtonChecked(dlg, B_BORDER) == BST_CHECKED;
    Dlg_Enable(dlg, F_BORDER, pointer || border);
    Dlg_Enable(dlg, F_BACKGROUND, border);
    Dlg_Enable(dlg, F_VIEWS, Win_IsDlgButtonChecked(dlg, B_SINGLE) == BST_CHECKED);
}

bool ReadColour(HWND dlg, int32_t id, uint16_t* out)
{
    int32_t v = 0;
    if (!Dlg_GetIntInRange(0, COLOR_MAX, dlg, id, &v)) return false;
    *out = static_cast<uint16_t>(v);
    return true;
}

}  // namespace

bool Geom_TextReadFields(HWND dlg, bool full)
{
    TextRecord* r = &g_text.record;
    if (!g_text.editing && full) {
        int32_t id = 0;
        if (!Dlg_GetEntityId(1, DBT_TEXT, SET_MAIN, dlg, F_ID, &id)) return false;
        g_text.id = id;
    }
    if (!ReadColour(dlg, F_COLOR, &r->textColor) || !ReadColour(dlg, F_BORDER, &r->borderColor) ||
        !ReadColour(dlg, F_BACKGROUND, &r->backgroundColor))
        return false;
    int32_t layer = 0;
    if (!Dlg_GetIntInRange(1, ID_MAX, dlg, F_LAYER, &layer)) return false;
    r->layer = layer;
    int32_t font = 0;
    const LRESULT sel = Win_SendDlgItemMessage(dlg, F_FONT, CB_GETCURSEL, 0, 0);
    if (sel >= 0) {
        font = static_cast<int32_t>(sel);
    } else if (!Dlg_GetIntInRange(0, GEOM_FONT_COUNT - 1, dlg, F_FONT, &font)) {
        return false;
    }
    r->font = static_cast<uint8_t>(font);
    r->justifyH = JUSTIFY_OF_BUTTON[Dlg_GetRadio(dlg, B_LEFT, B_RIGHT, 1)];
    r->justifyV = JUSTIFY_OF_BUTTON[Dlg_GetRadio(dlg, B_TOP, B_BOTTOM, 1)];
    r->modelText = Win_IsDlgButtonChecked(dlg, B_MODEL) == BST_CHECKED ? 1 : 0;
    r->allViews = Win_IsDlgButtonChecked(dlg, B_ALL) == BST_CHECKED ? 1 : 0;
    if (full && !r->allViews) {
        int32_t view = 0;
        if (!Dlg_GetEntityId(0, DBT_VIEW, SET_MAIN, dlg, F_VIEWS, &view)) return false;
        r->view = view;
    }
    r->drawPointer = Win_IsDlgButtonChecked(dlg, B_POINTER) == BST_CHECKED ? 1 : 0;
    r->drawBorder = Win_IsDlgButtonChecked(dlg, B_BORDER) == BST_CHECKED ? 1 : 0;
    if (!full) return true;
    char text[TEXT_MAX_CHARS] = {0};
    Dlg_GetText(dlg, F_TEXT, text, TEXT_TAKEN + 1);
    text[TEXT_TAKEN] = 0;
    bool blank = true;
    for (const char* c = text; *c != 0; c++)
        if (*c != ' ' && *c != '\r' && *c != '\n') blank = false;
    if (blank && !r->drawPointer) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_BLANK_FIELD);
        Win_PostMessage(dlg, WM_DLG_FOCUS_FIELD, F_TEXT, 0);
        return false;
    }
    std::memset(r->text, 0, sizeof r->text);
    std::snprintf(r->text, sizeof r->text, "%s", text);
    Db_EnsureLayer(r->layer);
    Db_Header()->defaultColor[DBT_TEXT] = r->textColor;
    Geom_TextSetBorderDefault(r->borderColor);
    Db_Header()->activeId[DBT_LAYER] = r->layer;
    return true;
}

intptr_t Geom_TextDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    const TextRecord* r = &g_text.record;
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_SetInt(dlg, F_ID, g_text.id);
        Dlg_Enable(dlg, F_ID, !g_text.editing);
        Dlg_SetInt(dlg, F_COLOR, r->textColor);
        Dlg_SetInt(dlg, F_BORDER, r->borderColor);
        Dlg_SetInt(dlg, F_BACKGROUND, r->backgroundColor);
        Dlg_SetInt(dlg, F_LAYER, r->layer);
        for (int32_t f = 0; f < GEOM_FONT_COUNT; f++) {
            char item[64];
            Geom_FontLabel(f, item, sizeof item);
            Dlg_AddListItem(dlg, F_FONT, f, item, f == 0, false);
        }
        Win_SendDlgItemMessage(dlg, F_FONT, CB_SETCURSEL, r->font, 0);
        Win_CheckDlgButton(dlg, B_LEFT + ButtonOfJustify(r->justifyH), BST_CHECKED);
        Win_CheckDlgButton(dlg, B_TOP + ButtonOfJustify(r->justifyV), BST_CHECKED);
        Win_CheckDlgButton(dlg, r->modelText ? B_MODEL : B_VIEW, BST_CHECKED);
        Win_CheckDlgButton(dlg, r->allViews ? B_ALL : B_SINGLE, BST_CHECKED);
        Dlg_FillEntityList(dlg, F_VIEWS, DBT_VIEW, false);
        Win_CheckDlgButton(dlg, B_POINTER, r->drawPointer ? BST_CHECKED : BST_UNCHECKED);
        Win_CheckDlgButton(dlg, B_BORDER, r->drawBorder ? BST_CHECKED : BST_UNCHECKED);
        // A stored text need not be terminated: only its 256 characters are read.
        char text[TEXT_MAX_CHARS + 1] = {0};
        std::memcpy(text, r->text, TEXT_MAX_CHARS);
        Win_SetDlgItemText(dlg, F_TEXT, text);
        Dlg_LimitText(dlg, F_TEXT, TEXT_MAX_CHARS);
        EnableColours(dlg);
        Win_SetFocus(Win_GetDlgItem(dlg, F_TEXT));
        return 0;
    }
    case WM_DLG_FOCUS_FIELD: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    case WM_DLG_FIELD_LEFT:
        if (Dlg_CheckArmed() && Dlg_FocusInside(dlg)) Geom_TextReadFields(dlg, false);
        return 1;
    case WM_COMMAND:
        switch (LOWORD(w)) {
        case B_POINTER:
        case B_BORDER:
        case B_SINGLE:
        case B_ALL: EnableColours(dlg); return 1;
        case IDOK:
            if (Geom_TextReadFields(dlg, true)) Win_EndDialog(dlg, IDOK);
            return 1;
        case IDCANCEL: Win_EndDialog(dlg, IDCANCEL); return 1;
        default: return 0;
        }
    default: return 0;
    }
}

namespace {

// A view text's position: X and Y in percent of the view, from the Select View Position dialog,
// which keeps itself open until both lie in 0 to 100.
bool ViewPosition(HWND owner, int32_t prompt, double p[3])
{
    double x = p[0], y = p[1];
    if (!View_SelectPositionDialog(owner, &x, &y, prompt)) return false;
    p[0] = x;
    p[1] = y;
    return true;
}

bool ModelPosition(HWND owner, int32_t prompt, double p[3])
{
    return Dlg_Locate(owner, 0, prompt, &p[0], &p[1], &p[2], nullptr);
}

}  // namespace

bool Geom_TextCmd(HWND owner, int32_t textId, const char* initial)
{
    g_text = TextDialog{};
    if (Id_IsValid(textId) && Db_RecordExists(DBT_TEXT, SET_MAIN, textId)) {
        int32_t key = textId;
        if (!Db_Read(key, &g_text.record)) return false;
        g_text.id = textId;
        g_text.editing = true;
    } else {
        Geom_NewText(&g_text.record, initial);
        g_text.id = Db_NextId(1, DBT_TEXT, DB_SEEK_AT_OR_AFTER, SET_MAIN, Db_Header()->nextFreeId[DBT_TEXT], 1);
    }
    if (Dlg_Modal(owner, DLG_TEXT, Geom_TextDlgProc) != IDOK) return false;
    TextRecord* r = &g_text.record;
    auto ask = [&](int32_t prompt, double p[3]) {
        return r->modelText ? ModelPosition(owner, prompt, p) : ViewPosition(owner, prompt, p);
    };
    if (!ask(P_ORIGIN, r->origin)) return false;
    if (r->drawPointer && !ask(P_POINTER, r->pointer)) return false;
    return Geom_StoreText(g_text.id, r, !g_text.editing);
}

void Geom_EditTextCmd(HWND owner)
{
    if (Db_Header()->recordCount[DBT_TEXT] <= 0) {
        Msg_Print(MSGF_ERROR, MSG_NONE, "Text");
        return;
    }
    std::vector<int32_t> ids;
    if (!Surf_SelectIds(owner, DBT_TEXT, TITLE_SELECT_TO_EDIT, &ids)) return;
    for (int32_t id : ids)
        if (!Geom_TextCmd(owner, id, nullptr)) break;
}

void Geom_OnText(int32_t, CmdFrame* frame) { frame->created = Geom_TextCmd(frame->mainWindow, -1, nullptr); }
void Geom_OnEditText(int32_t, CmdFrame* frame) { Geom_EditTextCmd(frame->mainWindow); }
void Geom_OnVariables(int32_t, CmdFrame* frame) { frame->created = Geom_VariablesCmd(frame->mainWindow); }
