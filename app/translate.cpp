// The Translate dialog, the ANSYS revision dialog and the tables of program dialects, offered
// analysis types and type names.
#include "app/translate.h"

#include <cstdlib>
#include <cstring>

#include "app/preferences.h"
#include "core/analysis_codes.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/msg/strings_common.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "interfaces/abaqus/abq_deck_steps.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Lets the user pick a program and, for an export, an analysis type, and answers other code's
// questions from the same constant tables. The caller sets the mode in s_translate before the
// dialog opens, since it decides the caption, the enabled buttons and whether types are offered.
// Each change of program or dialect reads the choice back from the controls and refills the type
// list from the tables. OK reads it once more with checks and stores it in the preferences, which
// supply the defaults next time. A second, smaller dialog just sets the ANSYS revision in the same
// state.
enum : int32_t {
    IDC_PROGRAM_FIRST = 14001,  // button of code c is 14000 + c
    IDC_PROGRAM_LAST = 14036,
    IDC_NASTRAN = 14001,
    IDC_DIALECT = 19000,
    IDC_TYPE_LABEL = 17001,
    IDC_TYPE_LIST = 19001,
    IDC_TYPE_NOTE = 17002,  // why a type the program's solver knows is not offered
    IDC_REVISION_5 = 14002,
    MSG_NO_PROGRAM = 10970,
    MSG_NO_DIALECT = 10971,
    MSG_NO_TYPE = 10607,
};
// Caption strings indexed by the translate mode, so their order must follow the mode values 0 to
// 2.
constexpr int32_t kCaptions[3] = {21973, 21974, 21975};

// A NASTRAN dialect: its program code and the string resource of its name.
struct Dialect {
    int32_t code;
    int32_t nameId;
};
// The row order is also the order of the dialect list, and a list position is turned into a code
// by indexing this table. The first row is the one preselected when the saved program is not a
// dialect.
constexpr Dialect kDialects[APP_DIALECT_COUNT] = {
    {PROG_KZW_NASTRAN, 20414}, {PROG_JEL_NASTRAN, 21387},    {PROG_VYR_NASTRAN, 21141}, {PROG_ME_NASTRAN, 21269},
    {PROG_ZYT_NASTRAN, 20415}, {PROG_COSMIC_NASTRAN, 21142}, {PROG_NE_NASTRAN, 22558},
};

// String resources for a type's name: the long one fills the dialog's list, the short one is given
// on request. Some types use one string for both.
struct AnalysisTypeName {
    int32_t type;
    int32_t longId;
    int32_t shortId;
};
constexpr AnalysisTypeName kTypeNames[] = {
    {ATYPE_STATIC, 20562, 20562},
    {ATYPE_MODES, 21342, 20563},
    {ATYPE_TRANSIENT, 21343, 20564},
    {ATYPE_FREQUENCY, 21344, 20565},
    {ATYPE_RESPONSE_SPECTRUM, 21345, 21367},
    {ATYPE_RANDOM, 21346, 21368},
    {ATYPE_BUCKLING, 21347, 21347},
    {ATYPE_DESIGN_OPT, 22187, 22186},
    {ATYPE_EXPLICIT, 22463, 22464},
    {ATYPE_NL_STATIC, 21534, 21533},
    {ATYPE_NL_TRANSIENT, 21536, 21535},
    {ATYPE_FATIGUE, 22607, 22607},
    {ATYPE_RESULTS_RECOVERY, 22289, 22288},
    {ATYPE_CFD, 21833, 21832},
    {ATYPE_SS_HEAT, 21348, 21369},
    {ATYPE_TRANSIENT_HEAT, 21349, 21370},
};

// The analysis types each program accepts on export, in list order; codes not listed offer
// Static and Modes.
struct TypeRow {
    // Unused places need an explicit -1: left out, they would become 0 and could match a program
    // code of 0.
    int32_t codes[4];  // -1 fills
    // Places left out become 0, and that 0 ends the list for the readers of the row.
    int32_t types[APP_TYPE_CHOICES];
};
// The first row holding the code wins, so a program should stand in one row only. The order of the
// types is the order shown in the list.
constexpr TypeRow kTypeRows[] = {
    {{PROG_KZW_NASTRAN, -1, -1, -1},
     {ATYPE_STATIC, ATYPE_MODES, ATYPE_TRANSIENT, ATYPE_FREQUENCY, ATYPE_RESPONSE_SPECTRUM, ATYPE_RANDOM,
      ATYPE_BUCKLING, ATYPE_DESIGN_OPT, ATYPE_NL_STATIC, ATYPE_NL_TRANSIENT, ATYPE_CFD, ATYPE_SS_HEAT,
      ATYPE_TRANSIENT_HEAT}},
    {{PROG_TOVEL2, PROG_SPRINT, -1, -1}, {ATYPE_STATIC, ATYPE_MODES, ATYPE_TRANSIENT, ATYPE_FREQUENCY}},
    {{PROG_ANSYS44, -1, -1, -1},
     {ATYPE_STATIC, ATYPE_MODES, ATYPE_TRANSIENT, ATYPE_FREQUENCY, ATYPE_RANDOM, ATYPE_BUCKLING, ATYPE_NL_STATIC,
      ATYPE_NL_TRANSIENT, ATYPE_SS_HEAT}},
    {{PROG_VANDOR, -1, -1, -1}, {ATYPE_STATIC, ATYPE_MODES, ATYPE_BUCKLING, ATYPE_SS_HEAT, ATYPE_TRANSIENT_HEAT}},
    {{PROG_VYR_NASTRAN, -1, -1, -1},
     {ATYPE_STATIC, ATYPE_MODES, ATYPE_TRANSIENT, ATYPE_FREQUENCY, ATYPE_RANDOM, ATYPE_BUCKLING, ATYPE_NL_STATIC}},
    {{PROG_COSMIC_NASTRAN, PROG_ME_NASTRAN, -1, -1}, {ATYPE_STATIC, ATYPE_MODES, ATYPE_BUCKLING}},
    {{PROG_ABAQUS, -1, -1, -1},
     {ATYPE_STATIC, ATYPE_MODES, ATYPE_TRANSIENT, ATYPE_FREQUENCY, ATYPE_BUCKLING, ATYPE_EXPLICIT, ATYPE_SS_HEAT,
      ATYPE_TRANSIENT_HEAT}},
    {{PROG_OLMID, -1, -1, -1},
     {ATYPE_STATIC, ATYPE_MODES, ATYPE_RESPONSE_SPECTRUM, ATYPE_BUCKLING, ATYPE_SS_HEAT, ATYPE_TRANSIENT_HEAT}},
    {{PROG_SAP4, -1, -1, -1}, {ATYPE_STATIC, ATYPE_MODES, ATYPE_TRANSIENT, ATYPE_RESPONSE_SPECTRUM}},
    {{PROG_CAEFEM, -1, -1, -1},
     {ATYPE_STATIC, ATYPE_MODES, ATYPE_TRANSIENT, ATYPE_BUCKLING, ATYPE_NL_STATIC, ATYPE_NL_TRANSIENT, ATYPE_SS_HEAT,
      ATYPE_TRANSIENT_HEAT, ATYPE_RESULTS_RECOVERY}},
    {{PROG_GENESIS, PROG_MARC, -1, -1}, {ATYPE_STATIC, ATYPE_MODES}},
    {{PROG_JEL_NASTRAN, -1, -1, -1},
     {ATYPE_STATIC, ATYPE_MODES, ATYPE_TRANSIENT, ATYPE_FREQUENCY, ATYPE_RANDOM, ATYPE_BUCKLING, ATYPE_DESIGN_OPT,
      ATYPE_NL_STATIC, ATYPE_NL_TRANSIENT, ATYPE_SS_HEAT, ATYPE_TRANSIENT_HEAT}},
    {{PROG_FLOWRIN, -1, -1, -1}, {ATYPE_CFD}},
    {{PROG_LSDYNA, -1, -1, -1}, {ATYPE_EXPLICIT}},
    {{PROG_HARNIK, PROG_LISTED_HEAT, -1, -1}, {ATYPE_SS_HEAT, ATYPE_TRANSIENT_HEAT}},
    {{PROG_NE_NASTRAN, -1, -1, -1},
     {ATYPE_STATIC, ATYPE_MODES, ATYPE_TRANSIENT, ATYPE_FREQUENCY, ATYPE_RESPONSE_SPECTRUM, ATYPE_RANDOM,
      ATYPE_BUCKLING, ATYPE_NL_STATIC, ATYPE_SS_HEAT}},
    {{PROG_FATIGUE, -1, -1, -1}, {ATYPE_FATIGUE}},
};
// Programs for which no analysis type is asked: the type list is emptied and disabled.
constexpr int32_t kNoTypeCodes[] = {PROG_LUMBRA, PROG_NEUTRAL, PROG_CSV, PROG_ORVESSA};

// Starts as zeros; App_TranslateReset brings that state back.
struct TranslateState {
    int32_t mode;
    int32_t ansysRevision;
};
TranslateState s_translate;

HWND Item(HWND dlg, int32_t id) { return Win_GetDlgItem(dlg, id); }

// The type number at the front of the selected "N..name" item; 0 when none is selected.
int32_t SelectedType(HWND dlg)
{
    const LRESULT sel = Win_SendDlgItemMessage(dlg, IDC_TYPE_LIST, CB_GETCURSEL, 0, 0);
    // With no selection the list answers CB_ERR, which is -1.
    if (sel < 0) return 0;
    char text[DLG_TEXT_SIZE] = "";
    // The length leaves out the closing NUL, so it must be smaller than the buffer. If the query
    // fails with -1, text stays empty and the result is 0.
    if (Win_SendDlgItemMessage(dlg, IDC_TYPE_LIST, CB_GETLBTEXTLEN, (WPARAM)sel, 0) >= DLG_TEXT_SIZE) return 0;
    Win_SendDlgItemMessage(dlg, IDC_TYPE_LIST, CB_GETLBTEXT, (WPARAM)sel, (LPARAM)text);
    // Reading stops at the first dot, so an item starting "10.." gives 10.
    return std::atoi(text);
}

// Adds the names in table order, because the selected position is later used as an index into
// kDialects.
void FillDialects(HWND dlg)
{
    for (int32_t i = 0; i < APP_DIALECT_COUNT; i++)
        Dlg_AddListItemRes(dlg, IDC_DIALECT, -1, kDialects[i].nameId, i == 0, false);
}

}  // namespace

void App_SetTranslateMode(int32_t mode) { s_translate.mode = mode; }
int32_t App_TranslateMode() { return s_translate.mode; }
void App_SetAnsysRevision(int32_t revision) { s_translate.ansysRevision = revision; }
int32_t App_AnsysRevision() { return s_translate.ansysRevision; }
void App_TranslateReset() { s_translate = TranslateState{}; }

int32_t App_DialectCode(int32_t entry) { return entry >= 0 && entry < APP_DIALECT_COUNT ? kDialects[entry].code : -1; }

// The reverse of App_DialectCode: PROG_COSMIC_NASTRAN gives 5. A result of -1 also tells the
// dialog that the program is not a NASTRAN dialect.
int32_t App_DialectEntry(int32_t code)
{
    for (int32_t i = 0; i < APP_DIALECT_COUNT; i++)
        if (kDialects[i].code == code) return i;
    return -1;
}

int32_t App_DialectNameId(int32_t entry)
{
    return entry >= 0 && entry < APP_DIALECT_COUNT ? kDialects[entry].nameId : 0;
}

bool App_TypesForProgram(int32_t code, int32_t types[APP_TYPE_CHOICES + 1])
{
    // The caller's array has one place more than a row, so a 0 remains at the end even when a row
    // is full. The size is spelt out because an array parameter is only a pointer.
    std::memset(types, 0, sizeof(int32_t) * (APP_TYPE_CHOICES + 1));
    // Returns false with a list of zeros, which is different from an unlisted program: that one
    // gets the two default types below.
    for (int32_t c : kNoTypeCodes)
        if (c == code) return false;
    for (const TypeRow& row : kTypeRows) {
        for (int32_t c : row.codes) {
            if (c >= 0 && c == code) {
                std::memcpy(types, row.types, sizeof row.types);
                return true;
            }
        }
    }
    types[0] = ATYPE_STATIC;
    types[1] = ATYPE_MODES;
    return true;
}

int32_t App_AnalysisTypeNameId(int32_t type, bool shortName)
{
    for (const AnalysisTypeName& t : kTypeNames)
        if (t.type == type) return shortName ? t.shortId : t.longId;
    return shortName ? STR_UNKNOWN : STR_NONE;
}

void App_EnableProgramButtons(HWND dlg)
{
    for (int32_t id = IDC_PROGRAM_FIRST; id <= IDC_PROGRAM_LAST; id++) {
        HWND b = Item(dlg, id);
        if (b == 0) continue;
        bool on = true;
        // Importing a model rules out two programs and importing results one; for an export all
        // buttons stay enabled.
        if (s_translate.mode == APP_TRANSLATE_IMPORT_MODEL) on = id != 14000 + PROG_OLMID && id != 14000 + PROG_CSV;
        if (s_translate.mode == APP_TRANSLATE_IMPORT_RESULTS) on = id != 14000 + PROG_ORVESSA;
        Win_EnableWindow(b, on);
    }
}

// Reads the choice from the controls; a null code or type skips that half. With validate off it is
// a silent query that may give code -1 or type 0. With it on, a missing choice prints a message
// and returns false, and *code may have been written by then.
bool App_GetTranslateChoice(HWND dlg, int32_t* code, int32_t* type, bool validate)
{
    if (code != nullptr) {
        int32_t chosen = -1;
        for (int32_t id = IDC_PROGRAM_FIRST; id <= IDC_PROGRAM_LAST; id++) {
            // A disabled button is passed over even when checked. This matters at opening, where
            // the saved program is checked before the buttons the mode rules out are disabled.
            HWND b = Item(dlg, id);
            if (b != 0 && Win_IsWindowEnabled(b) && Win_IsDlgButtonChecked(dlg, id) == BST_CHECKED) chosen = id - 14000;
        }
        if (chosen < 0 && validate) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_PROGRAM);
            return false;
        }
        if (chosen == PROG_ZYT_NASTRAN) {  // the NASTRAN button: the dialect names the code
            const LRESULT entry = Win_SendDlgItemMessage(dlg, IDC_DIALECT, CB_GETCURSEL, 0, 0);
            // Without a selected dialect a silent query keeps the NASTRAN button's own code.
            if (entry >= 0 && entry < APP_DIALECT_COUNT) {
                chosen = kDialects[entry].code;
            } else if (validate) {
                Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_DIALECT);
                Dlg_RequestFocus(dlg, IDC_DIALECT);
                return false;
            }
        }
        *code = chosen;
    }
    if (type != nullptr) {
        *type = Pref_Record().DefAnalysis;
        HWND list = Item(dlg, IDC_TYPE_LIST);
        // A disabled list means the type is not asked for, so the saved default already stored in
        // *type stands.
        if (list == 0 || !Win_IsWindowEnabled(list)) return true;
        *type = SelectedType(dlg);
        if (*type == 0 && validate) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_TYPE);
            Dlg_RequestFocus(dlg, IDC_TYPE_LIST);
            return false;
        }
    }
    return true;
}

namespace {

// The analysis type an export's list starts on: the first step's of the deck the model was read
// from (the model keeps that deck's steps), so that a heat deck read and written with every default
// stays a heat deck; else the type last chosen.
int32_t StartingAnalysisType()
{
    // Entries with a step number below 1 are passed over. The first real step decides alone: if it
    // has no type, the saved default is used and later steps are not looked at.
    for (const AbqDeckStep& step : Abq_StoredDeckSteps())
        if (step.step >= 1) return step.analysisType != ATYPE_NONE ? step.analysisType : Pref_Record().DefAnalysis;
    return Pref_Record().DefAnalysis;
}

}  // namespace

void App_SetAnalysisTypeChoices(HWND dlg, const int32_t* types)
{
    int32_t count = 0;
    // Stops at the closing 0 or at APP_TYPE_CHOICES. Items are added in array order, so index i
    // below is also the position in the list.
    for (; count < APP_TYPE_CHOICES && types[count] != 0; count++)
        Dlg_AddListItemRes(dlg, IDC_TYPE_LIST, types[count], App_AnalysisTypeNameId(types[count], false), false, true);
    if (count == 0) return;
    // The item made for the current type ("1..Static" is not taken for 10 or 12).
    const int32_t now = StartingAnalysisType();
    for (int32_t i = 0; i < count; i++) {
        if (types[i] == now) {
            Win_SendDlgItemMessage(dlg, IDC_TYPE_LIST, CB_SETCURSEL, (WPARAM)i, 0);
            return;
        }
    }
    // The starting type is not offered by this program, so the first one is selected.
    Win_SendDlgItemMessage(dlg, IDC_TYPE_LIST, CB_SETCURSEL, 0, 0);
}

void App_FillAnalysisTypes(HWND dlg)
{
    // Types are offered for an export only; in the other modes the list is disabled, and reading
    // the choice then yields the saved default.
    if (s_translate.mode != APP_TRANSLATE_EXPORT) {
        Dlg_Enable(dlg, IDC_TYPE_LABEL, false);
        Dlg_Enable(dlg, IDC_TYPE_LIST, false);
        return;
    }
    int32_t code = -1;
    // A silent query, since this also runs while the dialog opens or before a program is chosen.
    // Code -1 then gets the default types.
    App_GetTranslateChoice(dlg, &code, nullptr, false);
    // The COSMIC deck writer has no heat-transfer executive control: its list leaves heat out.
    const bool cosmic = code == PROG_COSMIC_NASTRAN || code == PROG_ME_NASTRAN;
    Win_SetDlgItemText(dlg, IDC_TYPE_NOTE,
                       cosmic ? "Heat transfer is not offered: a COSMIC deck is written without the APP HEAT "
                                "executive control and heat-transfer solution that solver needs for it."
                              : "");
    Dlg_Enable(dlg, IDC_TYPE_LABEL, true);
    Dlg_Enable(dlg, IDC_TYPE_LIST, true);
    // Emptied before the table is asked, so a program without types leaves no items of the
    // previous one behind.
    Win_SendDlgItemMessage(dlg, IDC_TYPE_LIST, CB_RESETCONTENT, 0, 0);
    int32_t types[APP_TYPE_CHOICES + 1];
    if (!App_TypesForProgram(code, types)) {
        Dlg_Enable(dlg, IDC_TYPE_LABEL, false);
        Dlg_Enable(dlg, IDC_TYPE_LIST, false);
        return;
    }
    App_SetAnalysisTypeChoices(dlg, types);
    // A heat-transfer analysis asked of a COSMIC dialect is not swapped for the list's first type:
    // nothing is chosen, and OK asks for one of the types offered.
    const int32_t now = StartingAnalysisType();
    // Position -1 clears the selection, so SelectedType gives 0 and the check on OK refuses it.
    if (cosmic && (now == ATYPE_SS_HEAT || now == ATYPE_TRANSIENT_HEAT))
        Win_SendDlgItemMessage(dlg, IDC_TYPE_LIST, CB_SETCURSEL, (WPARAM)-1, 0);
}

intptr_t App_TranslateDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        const int32_t mode = s_translate.mode;
        if (mode >= 0 && mode <= 2) {
            char caption[64];
            Msg_LoadString(kCaptions[mode], caption, sizeof caption);
            Win_SetWindowText(dlg, caption);
        }
        // The order here matters: the dialect list is filled before an entry is selected, the
        // program is checked before unsuitable buttons are disabled, and the types come last
        // because they depend on the button that is both checked and enabled.
        FillDialects(dlg);
        const int32_t code = Pref_Record().Translator;
        const int32_t entry = App_DialectEntry(code);
        // A saved dialect is shown as two controls, the NASTRAN button and its entry in the list.
        // On OK the two are joined into one code again.
        if (entry >= 0) {
            Win_SendDlgItemMessage(dlg, IDC_DIALECT, CB_SETCURSEL, (WPARAM)entry, 0);
            Win_CheckDlgButton(dlg, IDC_NASTRAN, BST_CHECKED);
        } else {
            // The list keeps its first dialect, so that choosing NASTRAN needs no second choice
            // (the dialect last used is the one above, when it was a NASTRAN one).
            Win_SendDlgItemMessage(dlg, IDC_DIALECT, CB_SETCURSEL, 0, 0);
            // Codes 1 to 36 match the button ids 14001 to 14036. A code without a button in this
            // dialog leaves nothing checked.
            if (code > 0 && code <= 36 && Item(dlg, 14000 + code) != 0)
                Win_CheckDlgButton(dlg, 14000 + code, BST_CHECKED);
        }
        App_EnableProgramButtons(dlg);
        App_FillAnalysisTypes(dlg);
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if ((id >= IDC_PROGRAM_FIRST && id <= 14033) || id == IDC_PROGRAM_LAST) {
            // The dialect list is usable only while the NASTRAN button is checked.
            Dlg_Enable(dlg, IDC_DIALECT, Win_IsDlgButtonChecked(dlg, IDC_NASTRAN) == BST_CHECKED);
            App_FillAnalysisTypes(dlg);
        } else if (id == IDC_DIALECT && HIWORD(w) == CBN_SELCHANGE) {
            // A dialect chosen is a NASTRAN export: the button follows the list (the list is
            // enabled at opening whatever button is set).
            if (Win_IsDlgButtonChecked(dlg, IDC_NASTRAN) != BST_CHECKED)
                Win_CheckRadioButton(dlg, IDC_PROGRAM_FIRST, IDC_PROGRAM_LAST, IDC_NASTRAN);
            App_FillAnalysisTypes(dlg);
        } else if (id == IDOK) {
            int32_t code = -1, type = 0;
            // When the check fails the dialog stays open and the preferences are untouched.
            if (App_GetTranslateChoice(dlg, &code, &type, true)) {
                Pref_Record().Translator = code;
                // Outside an export the type is merely the saved default read back, so there is
                // nothing to store.
                if (s_translate.mode == APP_TRANSLATE_EXPORT) Pref_Record().DefAnalysis = type;
                Win_EndDialog(dlg, IDOK);
            }
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        }
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

intptr_t App_AnsysRevisionDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        // Revision 5 is preselected at each opening, whatever was chosen before.
        Win_CheckRadioButton(dlg, 14001, IDC_REVISION_5, IDC_REVISION_5);
        return 1;
    case WM_COMMAND:
        Dlg_CommandHook(dlg, msg, w, l);
        if (LOWORD(w) == IDOK) {
            // The result is 5 or 4. Cancel leaves the earlier revision in place, so the caller
            // must look at the dialog's result to tell the two apart.
            s_translate.ansysRevision = Win_IsDlgButtonChecked(dlg, IDC_REVISION_5) == BST_CHECKED ? 5 : 4;
            Win_EndDialog(dlg, IDOK);
        } else if (LOWORD(w) == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        }
        return 1;
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}
