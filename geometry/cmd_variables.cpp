// Named variables: the reading of a name and its value or equation into a variable record, the
// proposal of the next free name, and the Define Variables dialog (39) and command.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/variable_record.h"
#include "core/util/txt_format.h"
#include "geometry/text_variable_commands.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "core/util/expr_eval.h"
#include "core/msg/message_ask.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Turns the name and definition typed by the user into a variable record and stores it under an ID
// derived from the name. The dialog procedure reads its fields through Geom_VariableReadFields,
// which calls Geom_ReadVariable and leaves the outcome in g_variableRecord; the OK button then
// writes that record. Reading must therefore succeed before storing. The name proposal goes the
// other way, from an ID to a base 36 text.
constexpr int32_t MSG_VARIABLE_BLANK = 10197, MSG_BAD_NAME = 10020, MSG_NO_VALUE = 10195, MSG_WRITE = 10024;
constexpr int32_t ASK_REPLACE = 15002;
constexpr int32_t DLG_VARIABLES = 39;
constexpr int32_t F_NAME = 19000, F_DEFINITION = 11401, F_RESULT = 30000, B_RESULT = 12001;
constexpr int32_t VARIABLE_SET = 1;
constexpr int32_t BASE = 36;

// Filled by the last successful field read and zeroed by a failed one; OK stores it straight after
// reading.
VariableRecord g_variableRecord;

bool ReadVariable(int32_t id, VariableRecord* r)
{
    int32_t key = id;
    return Db_AccessRecord(DB_OP_READ, DBT_VARIABLE, DB_SEEK_NONE, VARIABLE_SET, &key, r, DB_ALL_RECORD);
}

bool SameIgnoringCase(const char* a, const char* b)
{
    for (; *a != 0 && *b != 0; a++, b++)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
    // The loop stops at the first terminator, so the names match only when both end here; "AB" and
    // "ABC" differ.
    return *a == *b;
}

// id in base 36, lower case.
void ToBase36(int32_t id, char* out)
{
    char digits[16];
    int n = 0;
    // The digits come out lowest first and are reversed below: 370 is 10 * 36 + 10 and gives "aa".
    // The body runs at least once, so zero gives "0".
    do {
        const int d = id % BASE;
        digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
        id /= BASE;
    } while (id > 0);
    for (int i = 0; i < n; i++) out[i] = digits[n - 1 - i];
    out[n] = 0;
}

}  // namespace

// Checks the name first, then the definition, and fills out only once both are accepted; after any
// other result out is all zero, though id may already be set. With full false an empty definition
// is accepted and gives the name with value 0, which suits a preview.
GeomVariableRead Geom_ReadVariable(const char* name, const char* definition, bool askReplace, bool full,
                                   VariableRecord* out, int32_t* id)
{
    std::memset(out, 0, sizeof *out);
    char clean[VARIABLE_DEFINITION_CHARS];
    std::snprintf(clean, sizeof clean, "%s", name);
    bool blank = true;
    for (const char* c = clean; *c != 0; c++)
        if (*c != ' ') blank = false;
    if (blank) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_VARIABLE_BLANK);
        return GEOM_VAR_BAD_NAME;
    }
    if (!Expr_VariableId(clean, id)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_BAD_NAME, clean);
        return GEOM_VAR_BAD_NAME;
    }
    clean[EXPR_VARIABLE_CHARS] = 0;   // longer names are cut to 19 characters
    VariableRecord old;
    // Different names can lead to the same ID. The question comes up only when the stored name
    // differs from the new one beyond letter case, so redefining a variable under its own name
    // goes ahead unasked.
    if (askReplace && ReadVariable(*id, &old) && !SameIgnoringCase(old.name, clean) &&
        Msg_Ask(MB_YESNO, ASK_REPLACE, old.name, clean) != 1)
        return GEOM_VAR_DECLINED;
    char def[VARIABLE_DEFINITION_CHARS];
    std::snprintf(def, sizeof def, "%s", definition);
    bool emptyDef = true;
    for (const char* c = def; *c != 0; c++)
        if (*c != ' ') emptyDef = false;
    if (emptyDef) {
        if (full) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_VALUE, clean);
            return GEOM_VAR_BAD_VALUE;
        }
        // The extra byte is the terminator set by the cut above.
        std::memcpy(out->name, clean, EXPR_VARIABLE_CHARS + 1);
        return GEOM_VAR_OK;
    }
    double value = 0;
    if (!Expr_Evaluate(def, &value)) return GEOM_VAR_BAD_VALUE;
    // Both the result and the text it came from are kept, so the dialog can show the equation
    // again later.
    out->value = value;
    std::memcpy(out->name, clean, EXPR_VARIABLE_CHARS + 1);
    std::snprintf(out->definition, sizeof out->definition, "%s", def);
    return GEOM_VAR_OK;
}

// The access call takes one non-const buffer for reading and writing, hence the cast. A failed
// write is reported here, so callers need no message of their own.
bool Geom_StoreVariable(int32_t id, const VariableRecord* record)
{
    int32_t key = id;
    if (Db_AccessRecord(DB_OP_WRITE, DBT_VARIABLE, DB_SEEK_NONE, VARIABLE_SET, &key, const_cast<VariableRecord*>(record),
                        DB_ALL_RECORD))
        return true;
    Msg_Print(MSGF_ERROR | MSGF_SYSTEM_BOX, MSG_WRITE, "Variable", static_cast<long>(VARIABLE_SET), static_cast<long>(id));
    return false;
}

// Walks through IDs from 1 until one reads as a name that starts with a letter. ID 1 reads "1", so
// the search moves on to the ID of "A"; ID 36 reads "10" and leads on to "A0", leaping over the
// texts in between that start with a digit.
void Geom_ProposeVariableName(char out[VARIABLE_NAME_CHARS])
{
    int32_t from = 1;
    for (int guard = 0; guard < 1000; guard++) {
        const int32_t id = Db_NextId(1, DBT_VARIABLE, DB_SEEK_AT_OR_AFTER, VARIABLE_SET, from, 1);
        if (Id_IsNone(id)) break;
        char text[16];
        ToBase36(id, text);
        if (std::isalpha(static_cast<unsigned char>(text[0]))) {
            for (char* c = text; *c != 0; c++) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
            std::snprintf(out, VARIABLE_NAME_CHARS, "%s", text);
            return;
        }
        // A name must start with a letter: the first digit becomes "A" and the search goes on there.
        text[0] = 'A';
        int32_t next = 0;
        // Each round must move forward; an ID at or below the last start would repeat the same
        // search.
        if (!Expr_VariableId(text, &next) || next <= from) break;
        from = next;
    }
    // Reached when the search finds no ID, stops advancing or uses up its rounds; "A" is then
    // offered without checking whether it is taken.
    std::snprintf(out, VARIABLE_NAME_CHARS, "A");
}

bool Geom_VariableReadFields(HWND dlg, bool askReplace, bool full)
{
    char name[VARIABLE_DEFINITION_CHARS] = {0}, def[VARIABLE_DEFINITION_CHARS] = {0};
    Dlg_GetText(dlg, F_NAME, name, VARIABLE_NAME_CHARS);
    Dlg_GetText(dlg, F_DEFINITION, def, VARIABLE_DEFINITION_CHARS);
    int32_t id = 0;
    const GeomVariableRead r = Geom_ReadVariable(name, def, askReplace, full, &g_variableRecord, &id);
    if (r != GEOM_VAR_OK) {
        // Clears what an earlier read left behind, so a refused entry cannot be stored with old
        // contents.
        std::memset(&g_variableRecord, 0, sizeof g_variableRecord);
        Win_SetDlgItemText(dlg, F_RESULT, "");
        return false;
    }
    Win_SetDlgItemText(dlg, F_RESULT, Txt_FormatRealFirst(g_variableRecord.value, 15, 10, true));
    return true;
}

namespace {

// The name field changed: show the definition and value of an existing variable.
void ShowNamed(HWND dlg)
{
    // Emptied first, so a name with no stored variable shows a blank definition and the value 0.
    Win_SetDlgItemText(dlg, F_DEFINITION, "");
    char name[VARIABLE_DEFINITION_CHARS] = {0};
    Dlg_GetText(dlg, F_NAME, name, VARIABLE_NAME_CHARS);
    int32_t id = 0;
    VariableRecord r;
    if (Expr_VariableId(name, &id) && ReadVariable(id, &r)) {
        Win_SetDlgItemText(dlg, F_DEFINITION, r.definition);
        Win_SetDlgItemText(dlg, F_RESULT, Txt_FormatRealFirst(r.value, 15, 10, true));
    } else {
        Win_SetDlgItemText(dlg, F_RESULT, Txt_FormatRealFirst(0.0, 15, 10, true));
    }
}

}  // namespace

// The name field drives the display, the result button evaluates without storing, and OK
// evaluates, stores and closes.
intptr_t Geom_VariablesDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    (void)l;
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_FillVariableCombo(dlg, F_NAME);
        char name[VARIABLE_NAME_CHARS];
        Geom_ProposeVariableName(name);
        Win_SetDlgItemText(dlg, F_NAME, name);
        // Returning 0 from WM_INITDIALOG keeps the focus set here; a nonzero return would let
        // Windows move it to the default control.
        Win_SetFocus(Win_GetDlgItem(dlg, F_DEFINITION));
        return 0;
    }
    case WM_COMMAND:
        if (LOWORD(w) == F_NAME && (HIWORD(w) == CBN_SELCHANGE || HIWORD(w) == CBN_KILLFOCUS)) {
            // CBN_SELCHANGE arrives before the combo box updates its edit text, so the selection
            // is copied there before ShowNamed reads the field.
            if (HIWORD(w) == CBN_SELCHANGE) Dlg_ComboSelToText(dlg, F_NAME);
            ShowNamed(dlg);
            return 1;
        }
        switch (LOWORD(w)) {
        // A preview: no question about replacing, and an empty definition is allowed.
        case B_RESULT: Geom_VariableReadFields(dlg, false, false); return 1;
        case IDOK: {
            // A refused or declined entry keeps the dialog open for correction.
            if (!Geom_VariableReadFields(dlg, true, true)) return 1;
            int32_t id = 0;
            char name[VARIABLE_NAME_CHARS];
            std::memcpy(name, g_variableRecord.name, sizeof name);
            // The ID is derived again from the name in the record, and the dialog closes only
            // after the write succeeds.
            if (Expr_VariableId(name, &id) && Geom_StoreVariable(id, &g_variableRecord)) Win_EndDialog(dlg, IDOK);
            return 1;
        }
        case IDCANCEL: Win_EndDialog(dlg, IDCANCEL); return 1;
        default: return 0;
        }
    default: return 0;
    }
}

bool Geom_VariablesCmd(HWND owner) { return Dlg_Modal(owner, DLG_VARIABLES, Geom_VariablesDlgProc) == IDOK; }
