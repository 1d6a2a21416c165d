// The shared choices of load types (dialog 131 with check boxes, 162 with one choice) and
// constraint types (130 with check boxes, 163 with one choice) that deletion, listing, colouring
// and editing of loads and constraints start from, and the choice of output vectors to delete
// (dialog 395).
#include <cstdlib>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/shell.h"
#include "editing/delete/del_commands.h"
#include "editing/delete/cmd/del_commands_cmd.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Each chooser puts its starting values where the dialog procedure can reach them, runs a modal
// dialog and returns true only on OK. The load and constraint choosers share s_choice: the Init
// function shows it, the Read function checks the boxes and stores them back, and the caller's
// variables are written after OK. The output vector dialog writes through s_vectors instead. Both
// are single static variables, so choosers that use the same one must not be nested.
enum : int32_t {
    IDD_LOAD_OPTIONS = 131,
    IDD_LOAD_TYPE = 162,
    IDD_CONSTRAINT_OPTIONS = 130,
    IDD_CONSTRAINT_TYPE = 163,
    IDC_ALL_NONE = 12001,
    IDC_SELECT_ALL = 13504,
    // First of four consecutive boxes: box 14001 + k stands for bit 1 << k. For k = 2 that is box
    // 14003, bit 4 and curves.
    IDC_DEFINED_FIRST = 14001,
};
constexpr int32_t MSG_NO_LOAD_OPTION = 10959, MSG_NO_CONSTRAINT_TYPE = 11204;
constexpr int32_t STR_ALL = 21438;

// Load-type boxes and their mask bits.
struct BoxBit {
    int32_t control;
    uint32_t bit;
};
// Control numbers do not follow the bit order (13008 is 0x2 but 13002 is 0x10), so a bit cannot be
// computed from its control. Both load dialogs are read through this table.
constexpr BoxBit kLoadBoxes[] = {
    {13001, 0x1},     {13008, 0x2},     {13009, 0x4},      {13015, 0x8},      {13002, 0x10},     {13003, 0x20},
    {13004, 0x40},    {13014, 0x80},    {13006, 0x100},    {13010, 0x200},    {13011, 0x400},    {13016, 0x800},
    {13005, 0x1000},  {13007, 0x2000},  {13012, 0x4000},   {13013, 0x8000},   {13017, 0x10000},  {13018, 0x20000},
    {13019, 0x40000}, {13020, 0x80000}, {13021, 0x100000}, {13022, 0x200000}, {13023, 0x400000},
};
constexpr BoxBit kConstraintBoxes[] = {
    {13001, CONSTRAINT_MASK_NODAL},   {13003, CONSTRAINT_MASK_POINT},    {13004, CONSTRAINT_MASK_CURVE},
    {13005, CONSTRAINT_MASK_SURFACE}, {13002, CONSTRAINT_MASK_EQUATION},
};
// Indexed by the same k as the "defined on" boxes. Entry 0 covers nodes and elements and is never
// looked up, since InitLoadDialog skips the model test for k == 0.
constexpr int32_t kDefinedOnTypes[4] = {0, DBT_POINT, DBT_CURVE, DBT_SURFACE};

// The choices while a dialog is up.
struct TypeChoice {
    // The constraint dialogs use only mask and all; their chooser sets the other three to 0.
    uint32_t mask, hidden, definedOn, disabled;
    bool all;
};
TypeChoice s_choice;

bool IsTypeOptionChecked(HWND dlg, int32_t id) { return Win_IsDlgButtonChecked(dlg, id) != 0; }

bool ModelHolds(int32_t type) { return !Id_IsNone(Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1)); }

void SetResLabel(HWND dlg, int32_t id, int32_t stringId)
{
    char text[64] = "";
    Msg_LoadString(stringId, text, sizeof text);
    Win_SetDlgItemText(dlg, id, text);
}

void ToggleAllBoxes(HWND dlg)
{
    char text[64] = "";
    Win_GetDlgItemText(dlg, IDC_ALL_NONE, text, sizeof text);
    // The button's label is the only record of what the next press does: "None" clears the boxes,
    // anything else ticks them. The search is case-sensitive, so the label text must contain
    // exactly this word.
    const bool none = std::strstr(text, "None") != nullptr;
    // Hidden types keep their state, since the user could not see it change.
    for (const BoxBit& b : kLoadBoxes)
        if ((b.bit & s_choice.hidden) == 0) Win_CheckDlgButton(dlg, b.control, none ? 0 : 1);
    SetResLabel(dlg, IDC_ALL_NONE, none ? STR_ALL : STR_NONE);
}

void InitLoadDialog(HWND dlg)
{
    Dlg_InitPlacement(dlg, 0, 0);
    SetResLabel(dlg, IDC_ALL_NONE, STR_NONE);
    for (const BoxBit& b : kLoadBoxes) {
        // A hidden type whose bit is in the mask is ticked all the same, so ReadLoadDialog returns
        // that bit as it came in.
        Win_CheckDlgButton(dlg, b.control, (s_choice.mask & b.bit) != 0);
        if (b.bit & s_choice.hidden) Dlg_ShowEnable(dlg, b.control, false);
    }
    for (int32_t k = 0; k < 4; ++k) {
        const uint32_t bit = 1u << k;
        Win_CheckDlgButton(dlg, IDC_DEFINED_FIRST + k, (s_choice.definedOn & bit) != 0);
        // A kind is offered only if the caller allows it and, for points, curves and surfaces, the
        // model holds at least one.
        const bool usable = (s_choice.disabled & bit) == 0 && (k == 0 || ModelHolds(kDefinedOnTypes[k]));
        Dlg_Enable(dlg, IDC_DEFINED_FIRST + k, usable);
        // Disabling alone is not enough: ReadLoadDialog looks at the tick, not at whether the box
        // is enabled.
        if (!usable) Win_CheckDlgButton(dlg, IDC_DEFINED_FIRST + k, 0);
    }
    Win_CheckDlgButton(dlg, IDC_SELECT_ALL, s_choice.all);
}

bool ReadLoadDialog(HWND dlg)
{
    uint32_t mask = 0, definedOn = 0;
    for (const BoxBit& b : kLoadBoxes)
        if (IsTypeOptionChecked(dlg, b.control)) mask |= b.bit;
    for (int32_t k = 0; k < 4; ++k)
        if (IsTypeOptionChecked(dlg, IDC_DEFINED_FIRST + k)) definedOn |= 1u << k;
    // At least one type and one kind are required. Returning false keeps the dialog open, and
    // s_choice is still as it was because the new values are in locals.
    if (mask == 0 || definedOn == 0) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_LOAD_OPTION);
        return false;
    }
    s_choice.mask = mask;
    s_choice.definedOn = definedOn;
    s_choice.all = IsTypeOptionChecked(dlg, IDC_SELECT_ALL);
    return true;
}

void InitConstraintDialog(HWND dlg)
{
    Dlg_InitPlacement(dlg, 0, 0);
    for (const BoxBit& b : kConstraintBoxes) {
        // Nodal constraints and equations both keep this default, as both need nodes.
        int32_t holds = DBT_NODE;
        if (b.bit == CONSTRAINT_MASK_POINT) holds = DBT_POINT;
        if (b.bit == CONSTRAINT_MASK_CURVE) holds = DBT_CURVE;
        if (b.bit == CONSTRAINT_MASK_SURFACE) holds = DBT_SURFACE;
        const bool usable = ModelHolds(holds);
        // An unusable kind is cleared even if the caller's mask asked for it, so it cannot come
        // back in the result.
        Win_CheckDlgButton(dlg, b.control, usable && (s_choice.mask & b.bit) != 0);
        Dlg_Enable(dlg, b.control, usable);
    }
    Win_CheckDlgButton(dlg, IDC_SELECT_ALL, s_choice.all);
}

bool ReadConstraintDialog(HWND dlg)
{
    uint32_t mask = 0;
    for (const BoxBit& b : kConstraintBoxes)
        if (IsTypeOptionChecked(dlg, b.control)) mask |= b.bit;
    if (mask == 0) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_CONSTRAINT_TYPE);
        return false;
    }
    s_choice.mask = mask;
    s_choice.all = IsTypeOptionChecked(dlg, IDC_SELECT_ALL);
    return true;
}

// One procedure serves both kinds of dialog. Init and Read are template arguments because a dialog
// procedure has a fixed signature with no room for them.
template <void (*Init)(HWND), bool (*Read)(HWND)> intptr_t TypeDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: Init(dlg); return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            // Only a successful Read closes the dialog; after an error message the user can
            // correct the choice.
            if (Read(dlg)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == IDC_ALL_NONE && Init == InitLoadDialog) {
            ToggleAllBoxes(dlg);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

}  // namespace

intptr_t Del_LoadTypeDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    return TypeDlgProc<InitLoadDialog, ReadLoadDialog>(dlg, msg, w, l);
}

intptr_t Del_ConstraintTypeDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    return TypeDlgProc<InitConstraintDialog, ReadConstraintDialog>(dlg, msg, w, l);
}

bool Del_ChooseLoadTypes(bool single, LoadTypeMask* mask, LoadTypeMask hidden, LoadDefinedOnMask* definedOn,
                         LoadDefinedOnMask disabled, bool* all)
{
    // The caller's values are copied in and written back only after OK, so Cancel leaves them
    // untouched.
    s_choice = TypeChoice{*mask, hidden, *definedOn, disabled, *all};
    if (Dlg_Modal(Shell_MainWindow(), single ? IDD_LOAD_TYPE : IDD_LOAD_OPTIONS, Del_LoadTypeDlgProc) != IDOK)
        return false;
    *mask = s_choice.mask;
    *definedOn = s_choice.definedOn;
    *all = s_choice.all;
    return true;
}

bool Del_ChooseConstraintTypes(bool single, ConstraintTypeMask* mask, bool* all)
{
    s_choice = TypeChoice{*mask, 0, 0, 0, *all};
    if (Dlg_Modal(Shell_MainWindow(), single ? IDD_CONSTRAINT_TYPE : IDD_CONSTRAINT_OPTIONS,
                  Del_ConstraintTypeDlgProc) != IDOK)
        return false;
    *mask = s_choice.mask;
    *all = s_choice.all;
    return true;
}

// ---- dialog 395

namespace {

// Some numbers repeat those above: 14001 is the first "defined on" box in the load dialogs and the
// by-vector button here. They only have to be unique within one dialog.
enum : int32_t {
    IDD_OUTPUT_VECTORS = 395,
    IDC_SET_LABEL = 17014,
    IDC_OUTPUT_SET = 19514,
    IDC_OUTPUT_VECTOR = 19516,
    IDC_BY_VECTOR = 14001,
    IDC_BY_CATEGORY = 14002,
    IDC_ALL_SETS = 13501,
    IDC_CATEGORY_FIRST = 13001,
};
// The category boxes are consecutive, 13001 to 13009, and box 13001 + k fills category[k].
constexpr int32_t CATEGORIES = 9;

// Points at the caller's choice while the dialog runs and is null otherwise.
OutputVectorDeleteChoice* s_vectors = nullptr;

// Takes the number at the start of the combo's text: strtol stops at the first character that is
// not a digit, so text starting with "12" followed by a title gives 12. Empty text gives 0.
int32_t ComboId(HWND dlg, int32_t id)
{
    char text[DLG_TEXT_SIZE] = "";
    return Dlg_GetText(dlg, id, text, sizeof text) > 0 ? static_cast<int32_t>(std::strtol(text, nullptr, 10)) : 0;
}

void FillVectors(HWND dlg, int32_t set, int32_t active)
{
    Dlg_FillOutputVectorCombo(dlg, IDC_OUTPUT_VECTOR, set, 0, -1, true);
    if (active > 0) Dlg_SetEntityTitle(dlg, IDC_OUTPUT_VECTOR, DBT_OUTPUT_VECTOR, set, active);
}

bool ReadVectorDialog(HWND dlg)
{
    // Built in a local and copied out only when every field was read, so a failed OK leaves the
    // caller's choice alone. Fields of the branch not taken stay zero.
    OutputVectorDeleteChoice c{};
    c.allSets = IsTypeOptionChecked(dlg, IDC_ALL_SETS);
    if (!Dlg_GetEntityId(0, DBT_OUTPUT_SET, SET_MAIN, dlg, IDC_OUTPUT_SET, &c.outputSet)) return false;
    c.byVector = IsTypeOptionChecked(dlg, IDC_BY_VECTOR);
    if (c.byVector) {
        if (!Dlg_GetInt(dlg, IDC_OUTPUT_VECTOR, &c.vector)) return false;
    } else {
        for (int32_t k = 0; k < CATEGORIES; ++k) c.category[k] = IsTypeOptionChecked(dlg, IDC_CATEGORY_FIRST + k);
    }
    *s_vectors = c;
    return true;
}

}  // namespace

void Del_OutputVectorDlgEnable(HWND dlg)
{
    // Vector and categories exclude each other, and the set field counts only when not all sets
    // are meant. This must run again whenever one of those buttons changes.
    const bool byVector = IsTypeOptionChecked(dlg, IDC_BY_VECTOR);
    Dlg_Enable(dlg, IDC_OUTPUT_VECTOR, byVector);
    for (int32_t k = 0; k < CATEGORIES; ++k) Dlg_Enable(dlg, IDC_CATEGORY_FIRST + k, !byVector);
    const bool oneSet = !IsTypeOptionChecked(dlg, IDC_ALL_SETS);
    Dlg_Enable(dlg, IDC_SET_LABEL, oneSet);
    Dlg_Enable(dlg, IDC_OUTPUT_SET, oneSet);
}

intptr_t Del_OutputVectorDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        const ModelHeader* h = Db_Header();
        int32_t set = h != nullptr ? h->activeId[DBT_OUTPUT_SET] : 0;
        // The active set is preferred, then the first existing one, and 0 when the model has no
        // output sets.
        if (!Db_RecordExists(DBT_OUTPUT_SET, SET_MAIN, set))
            set = Db_NextId(0, DBT_OUTPUT_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
        if (Id_IsNone(set)) set = 0;
        Dlg_FillEntityCombo(dlg, IDC_OUTPUT_SET, DBT_OUTPUT_SET);
        if (set > 0) Dlg_SetEntityTitle(dlg, IDC_OUTPUT_SET, DBT_OUTPUT_SET, SET_MAIN, set);
        FillVectors(dlg, set, h != nullptr ? h->activeId[DBT_OUTPUT_VECTOR] : 0);
        // The radio button has to be set before the enabling below, which reads it.
        Win_CheckRadioButton(dlg, IDC_BY_VECTOR, IDC_BY_CATEGORY, IDC_BY_VECTOR);
        Del_OutputVectorDlgEnable(dlg);
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            if (ReadVectorDialog(dlg)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == IDC_BY_VECTOR || id == IDC_BY_CATEGORY || id == IDC_ALL_SETS) {
            Del_OutputVectorDlgEnable(dlg);
        } else if (id == IDC_OUTPUT_SET && HIWORD(w) == CBN_SELCHANGE) {
            // Vector IDs belong to a set, so a new set needs a new list; passing 0 leaves no
            // vector preselected.
            FillVectors(dlg, ComboId(dlg, IDC_OUTPUT_SET), 0);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

bool Del_ChooseOutputVectors(OutputVectorDeleteChoice* choice)
{
    *choice = OutputVectorDeleteChoice{};
    // The choice was cleared just above, so after Cancel the caller holds an empty choice, not its
    // earlier values.
    s_vectors = choice;
    const bool ok = Dlg_Modal(Shell_MainWindow(), IDD_OUTPUT_VECTORS, Del_OutputVectorDlgProc) == IDOK;
    // The pointer must not outlive the call, as it may refer to a local of the caller.
    s_vectors = nullptr;
    return ok;
}
