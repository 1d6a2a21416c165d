// Material option dialogs and the copy routines of Load and Copy.
#include "entities/materials/cmd/matl_options.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/function_record.h"
#include "entities/materials/cmd/matl_edit.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "input/entity_dialogs.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// These numbers are resource identifiers, so they must match the dialog templates and string
// tables. Control numbers count only within their own dialog: 12002 is BTN_NONLINEAR in the dialog
// that opens these options and IDC_TANGENT inside the nonlinear dialog.
constexpr int32_t DLG_NONLINEAR = 270, DLG_CREEP = 271, DLG_EXTENDED_DP = 307, DLG_PHASE = 424, DLG_OPTICAL = 428;
constexpr int32_t BTN_NONLINEAR = 12002, BTN_PHASE = 12003, BTN_OPTICAL = 12004;
constexpr int32_t MSG_MIXED_TYPES = 10611, MSG_SAME_MODULUS = 10820;
constexpr int32_t STR_HARDENING = 21518, STR_CRITERION = 21514;
constexpr int32_t STR_YIELD_STRESS = 21521, STR_COHESION = 21522, STR_TANGENT_TITLE = 21701, STR_TANGENT_LABEL = 21702;
constexpr int32_t STR_EXT_MISES = 21774, STR_YIELD_FUNCTION = 21775;
// Number of function slots scanned to decide whether a function record is in use. FunctionSlot
// returns at most 60, so each slot it can fill is covered.
constexpr int32_t FUNCTION_SLOTS_EXTRA = 70;
// Integer settings, function slots and values of the nonlinear data.
constexpr int32_t SET_NONLINEAR = 2, SET_HARDENING = 3, SET_CRITERION = 4, SET_CREEP = 5, SET_LAW = 6, SET_EXT = 10;
constexpr int32_t SLOT_STRESS_STRAIN = 5, SLOT_CREEP = 6, SLOT_YIELD = 9;
// Several of these are bases of consecutive runs: V_DILATANCY covers 87 to 89, V_CREEP 90 to 92,
// V_COEFF 93 to 99 and V_PHASE 101 to 105. SET_LAW (settings 6 to 9) and SLOT_CREEP (slots 6 to 8)
// work the same way, so a new index must not land inside a run.
constexpr int32_t V_H = 84, V_YIELD = 85, V_FRICTION = 86, V_DILATANCY = 87, V_CREEP = 90, V_COEFF = 93, V_PHASE = 101;

// Nonlinear dialog controls.
constexpr int32_t IDC_NL_FIRST = 14001, IDC_NL_LAST = 14004, IDC_H = 10501, IDC_YIELD = 10502, IDC_FRICTION = 10503;
constexpr int32_t IDC_HARDENING = 19000, IDC_CRITERION = 19001, IDC_FUNCTION = 19528;
constexpr int32_t IDC_CREEP = 12001, IDC_TANGENT = 12002, IDC_EXTENDED = 12003, IDC_YIELD_LABEL = 17005;

// Working copies that separate the dialogs from the edit state. An entry function copies the state
// in, the dialog procedures fill from and read into the copy, and the copy goes back only after
// OK.
struct OptionsModule {
    MaterialRecord work;          // the copy the open option dialogs edit
    MaterialFunctionRecord func;  // the function dialog's copy
    int32_t funcDialogType;       // material type of the open function dialog
};
// Single shared instance, because the dialog procedures get no context pointer. The nested creep
// and extended dialogs deliberately use the same work record as the nonlinear dialog that opens
// them; starting another option dialog through Matl_OptionDlg meanwhile would overwrite it.
OptionsModule g_matlOptions{};

// Lets one fill or read routine serve templates that contain different sets of controls.
bool HasOptionControl(HWND dlg, int32_t c) { return Win_GetDlgItem(dlg, c) != 0; }

// Function record slot of a control of the function dialogs (type 3 has its matrix slots).
int32_t FunctionSlot(int32_t control, int32_t type)
{
    // The ranges map to adjoining slot blocks: 11300 to 11308 give slots 0 to 8, and 11329 to
    // 11349 give 9 to 29 except for MATL_ANISO_2D.
    if (control >= 11300 && control <= 11308) return control - 11300;
    if (control >= 11329 && control <= 11349) {
        if (type != MATL_ANISO_2D) return 9 + control - 11329;
        // The plane matrix uses six of the 21 matrix controls but stores them in slots 30 to 35,
        // apart from the full matrix. Control 11335 is at k = 3 and gives slot 33 here, while for
        // another type it gives 9 + 6 = 15.
        const int32_t plane[6] = {11329, 11330, 11332, 11335, 11337, 11344};
        for (int32_t k = 0; k < 6; ++k)
            if (plane[k] == control) return 30 + k;
        return -1;
    }
    if (control >= 11309 && control <= 11320) return 36 + control - 11309;
    if (control == 11350) return 48;
    if (control >= 11321 && control <= 11328) return 49 + control - 11321;
    // These four do not follow control order: 11387 maps to slot 59 and 11386 to slot 60, so they
    // cannot be folded into an offset formula.
    switch (control) {
    case 11384: return 57;
    case 11385: return 58;
    case 11387: return 59;
    case 11386: return 60;
    default: return -1;
    }
}

// A control without a slot, or one absent from the template, counts as success and leaves its
// stored slot as it was. Only a failed check of a control that is present stops the reading.
bool ReadFunctionField(int32_t* funcType, HWND dlg, int32_t control, MaterialFunctionRecord* f, int32_t type)
{
    const int32_t slot = FunctionSlot(control, type);
    if (slot < 0 || !HasOptionControl(dlg, control)) return true;
    return Matl_CheckFunctionRef(funcType, dlg, control, &f->function[slot]);
}

// Stops at the first failure, when earlier controls may already have changed the record. Callers
// therefore pass a scratch copy.
bool ReadFunctionFields(int32_t* ft, HWND dlg, std::initializer_list<int32_t> cs, MaterialFunctionRecord* f, int32_t t)
{
    for (int32_t c : cs)
        if (!ReadFunctionField(ft, dlg, c, f, t)) return false;
    return true;
}

// A combo of functions with 0 "None - Ignore" first, showing id.
void FillFunctionCombo(HWND dlg, int32_t control, int32_t id)
{
    Dlg_FillEntityComboNone(dlg, control, DBT_FUNCTION, STR_NONE_IGNORE, id);
}

// 0 or an existing function.
bool ReadFunctionCombo(HWND dlg, int32_t control, int32_t* out)
{
    // Zero means no function and skips the entity lookup. The output is written only when the
    // input is accepted, so a failed read keeps the caller's value.
    int32_t id = 0;
    if (!Dlg_GetInt(dlg, control, &id)) return false;
    if (id != 0 && !Dlg_GetEntityId(0, DBT_FUNCTION, SET_MAIN, dlg, control, &id)) return false;
    *out = id;
    return true;
}

// Needs consecutive string resources: the criterion list takes 21514 to 21517 and the hardening
// list 21518 to 21520. The readers use the selected position as the stored value, so the items
// must stay in insertion order.
void FillItems(HWND dlg, int32_t control, int32_t firstString, int32_t count, int32_t selected)
{
    for (int32_t k = 0; k < count; ++k) Dlg_AddListItemRes(dlg, control, k, firstString + k, k == 0, true);
    Win_SendDlgItemMessage(dlg, control, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

// Shared procedure for the dialogs that edit the work record. The read callback must change the
// record only on success, since a false result leaves the dialog open and Cancel restores nothing.
intptr_t SimpleProc(HWND dlg, UINT msg, WPARAM w, LPARAM l, void (*fill)(HWND), bool (*read)(HWND, MaterialRecord*))
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        fill(dlg);
        return 1;
    case WM_COMMAND:
        Dlg_CommandHook(dlg, msg, w, l);
        if (LOWORD(w) == IDOK) {
            if (read(dlg, &g_matlOptions.work)) Win_EndDialog(dlg, IDOK);
        } else if (LOWORD(w) == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        }
        // Still runs after Win_EndDialog, so IDOK and IDCANCEL reach the default handler too, like
        // any other command.
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

// Thermo-optical rows: value field, value slot, function combo, function slot.
struct OpticalRow {
    int32_t field, value, combo, slot;
};
// The single source for the layout of this dialog: filling and reading both walk it, so a changed
// row stays consistent in both directions. The rows cover values 106 to 115 and 119 and slots 10
// to 20, the same sets Matl_CopyThermoOptical copies. Reading uses arrays of 11 entries, so adding
// a row means enlarging those arrays and loops.
constexpr OpticalRow kOptical[] = {{10501, 106, 19528, 10}, {10505, 107, 19532, 11}, {10508, 114, 19535, 18},
                                   {10510, 115, 19537, 19}, {10509, 111, 19536, 15}, {10502, 108, 19529, 12},
                                   {10506, 109, 19533, 13}, {10503, 112, 19530, 16}, {10507, 113, 19534, 17},
                                   {10504, 110, 19531, 14}, {10511, 119, 19538, 20}};

void FillPhase(HWND dlg)
{
    for (int32_t k = 0; k < 5; ++k) Dlg_SetReal(dlg, 10501 + k, g_matlOptions.work.value[V_PHASE + k], 10, 7);
}
void FillOptical(HWND dlg)
{
    for (const OpticalRow& r : kOptical) {
        Dlg_SetReal(dlg, r.field, g_matlOptions.work.value[r.value], 10, 7);
        FillFunctionCombo(dlg, r.combo, g_matlOptions.work.function[r.slot]);
    }
}
// This wrapper and the next bind the public fill routines to the work record, giving them the
// one-argument shape used by the dialog procedures.
void FillNonlinear(HWND dlg) { Matl_FillNonlinearDlg(dlg, &g_matlOptions.work); }
void FillCreep(HWND dlg) { Matl_FillCreepDlg(dlg, &g_matlOptions.work); }
void FillExtended(HWND dlg)
{
    for (int32_t k = 0; k < 3; ++k) Dlg_SetReal(dlg, 10501 + k, g_matlOptions.work.value[V_DILATANCY + k], 10, 7);
    const int32_t e = g_matlOptions.work.intSetting[SET_EXT];
    // A stored setting outside 0 to 3 selects the first button, so the group opens with a valid
    // choice.
    Win_CheckRadioButton(dlg, 14001, 14004, 14001 + (e >= 0 && e <= 3 ? e : 0));
    // Slot 9 is also what the nonlinear dialog sets directly when criterion 0 is selected; both
    // routes edit the same reference.
    FillFunctionCombo(dlg, IDC_FUNCTION, g_matlOptions.work.function[SLOT_YIELD]);
}

// The combo reports a negative position when nothing is selected. In that case the output is
// untouched, so callers preset it or handle the false result.
bool CriterionValue(HWND dlg, int32_t* c)
{
    const LRESULT sel = Win_SendDlgItemMessage(dlg, IDC_CRITERION, CB_GETCURSEL, 0, 0);
    if (sel < 0 || sel > 3) return false;
    *c = static_cast<int32_t>(sel);
    return true;
}

// Derives the hardening modulus from a tangent modulus as H = Et / (1 - Et / E). With E = 200000
// and Et = 20000 the ratio is 0.1 and H is 20000 / 0.9, about 22222. The result goes only into the
// field; the record gets it when the nonlinear dialog is read on OK.
void ComputeFromTangent(HWND dlg)
{
    double et = 0.0;
    if (!Dlg_EnterReal(dlg, STR_TANGENT_TITLE, STR_TANGENT_LABEL, &et)) return;
    // The division below needs a nonzero modulus, which is why Matl_NonlinearEnable enables the
    // tangent button only when this value exceeds 1e-15 in magnitude.
    const double e = g_matlOptions.work.value[0];
    // Equal moduli make the denominator zero, so that case reports a message and leaves the field
    // alone.
    if (std::fabs(1.0 - et / e) >= 1e-15) {
        Dlg_SetReal(dlg, IDC_H, et / (1.0 - et / e), 10, 7);
    } else {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_SAME_MODULUS);
    }
}

}  // namespace

// Copies the data of three dialogs together: nonlinear, creep and extended. Their settings 2 to
// 10, slots 5 to 9 and values 84 to 99 form unbroken ranges, so the loops need no list of fields.
// Other fields of the target stay unchanged.
void Matl_CopyNonlinear(const MaterialRecord* from, MaterialRecord* to)
{
    for (int32_t j = 2; j <= 10; ++j) to->intSetting[j] = from->intSetting[j];
    for (int32_t s = 5; s <= 9; ++s) to->function[s] = from->function[s];
    for (int32_t v = 84; v <= 99; ++v) to->value[v] = from->value[v];
}

void Matl_CopyPhaseChange(const MaterialRecord* from, MaterialRecord* to)
{
    for (int32_t v = 101; v <= 105; ++v) to->value[v] = from->value[v];
}

// Values 116 to 118 are skipped because no row of kOptical uses them; 119 belongs to the last row
// and is copied separately.
void Matl_CopyThermoOptical(const MaterialRecord* from, MaterialRecord* to)
{
    for (int32_t v = 106; v <= 115; ++v) to->value[v] = from->value[v];
    to->value[119] = from->value[119];
    for (int32_t s = 10; s <= 20; ++s) to->function[s] = from->function[s];
}

// The thermal-only dialogs are numbered 130 above the full ones, for example 251 and 381. The
// fluid dialog is 430 in both modes, and types not listed share the isotropic pair.
int32_t Matl_FunctionsDialogOf(int32_t type, int32_t thermOnly)
{
    const bool t = thermOnly != 0;
    switch (type) {
    case MATL_ORTHO_2D: return t ? 381 : 251;
    case MATL_ORTHO_3D: return t ? 382 : 252;
    case MATL_ANISO_2D: return t ? 378 : 248;
    case MATL_ANISO_3D: return t ? 379 : 249;
    case MATL_FLUID: return 430;
    default: return t ? 380 : 250;
    }
}

// Accepts 0 or an existing function and makes all functions checked with the same funcType
// variable agree in type. A negative *funcType means none has been seen yet: starting from -1, a
// first function of type 2 sets it to 2, and a later one of type 3 is refused with a message and
// the focus on its control. Zero entries do not take part, and *id changes only on success.
bool Matl_CheckFunctionRef(int32_t* funcType, HWND dlg, int32_t control, int32_t* id)
{
    int32_t value = 0;
    if (!Dlg_GetInt(dlg, control, &value)) return false;
    if (value != 0) {
        if (!Dlg_GetEntityId(0, DBT_FUNCTION, SET_MAIN, dlg, control, &value)) return false;
        FunctionRecord f;
        int32_t at = value;
        if (Db_Read(at, &f)) {
            if (*funcType < 0) {
                *funcType = f.funcType;
            } else if (*funcType != f.funcType) {
                Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_MIXED_TYPES);
                Dlg_RequestFocus(dlg, control);
                return false;
            }
        }
    }
    *id = value;
    return true;
}

// Walks the whole control range and lets FunctionSlot and the control test pick the fields.
// funcDialogType must already be set, because the matrix controls map to other slots for
// MATL_ANISO_2D.
void Matl_FillFunctionsDlg(HWND dlg, const MaterialFunctionRecord* func)
{
    for (int32_t c = 11300; c <= 11387; ++c) {
        const int32_t slot = FunctionSlot(c, g_matlOptions.funcDialogType);
        if (slot >= 0 && HasOptionControl(dlg, c))
            Dlg_SetEntityTitle(dlg, c, DBT_FUNCTION, SET_MAIN, func->function[slot]);
    }
}

bool Matl_ReadFunctionsDlg(HWND dlg, MaterialFunctionRecord* func, bool finishing)
{
    (void)finishing;
    const int32_t t = g_matlOptions.funcDialogType;
    // All reading goes into this copy, which replaces the caller's record only after the last
    // check passes.
    MaterialFunctionRecord f = *func;
    // Shared by all the reads below, so the type rule spans the whole dialog and not just one
    // group. The first nonzero function read fixes the type, which makes the reading order decide
    // which field gets a mismatch message.
    int32_t ft = -1;
    if (!ReadFunctionFields(&ft, dlg, {11350, 11384, 11321, 11322, 11323}, &f, t)) return false;
    // The fallthrough adds up the directions: MATL_ORTHO_3D reads nine controls, 11300 to 11308,
    // MATL_ORTHO_2D six and MATL_ISOTROPIC the last three. Reordering the cases would change these
    // sets.
    switch (t) {
    case MATL_ORTHO_3D:
        if (!ReadFunctionFields(&ft, dlg, {11302, 11308, 11307}, &f, t)) return false;
        [[fallthrough]];
    case MATL_ORTHO_2D:
        if (!ReadFunctionFields(&ft, dlg, {11301, 11305, 11304}, &f, t)) return false;
        [[fallthrough]];
    case MATL_ISOTROPIC:
        if (!ReadFunctionFields(&ft, dlg, {11300, 11303, 11306}, &f, t)) return false;
        break;
    case MATL_ANISO_2D:
        if (!ReadFunctionFields(&ft, dlg, {11329, 11330, 11332, 11335, 11337, 11344}, &f, t)) return false;
        break;
    case MATL_ANISO_3D:
        // The full symmetric matrix has 21 independent terms, one for each control from 11329 to
        // 11349.
        for (int32_t c = 11329; c <= 11349; ++c)
            if (!ReadFunctionField(&ft, dlg, c, &f, t)) return false;
        break;
    default: break;
    }
    // This test and the one for 11316 to 11320 compare types as numbers, so they depend on the
    // order of the MATL_ constants.
    if (t >= MATL_ISOTROPIC && t <= MATL_ANISO_2D) {
        if (t == MATL_ORTHO_2D && !ReadFunctionFields(&ft, dlg, {11325, 11327}, &f, t)) return false;
        if (!ReadFunctionFields(&ft, dlg, {11324, 11326, 11328}, &f, t)) return false;
    }
    // Cumulative again: MATL_ANISO_3D collects 11309 to 11314, MATL_ORTHO_3D keeps 11309, 11312
    // and 11314, and MATL_ORTHO_2D drops 11314. MATL_ANISO_2D has its own set and must break
    // before the chain.
    switch (t) {
    case MATL_ANISO_2D:
        if (!ReadFunctionFields(&ft, dlg, {11309, 11310, 11312}, &f, t)) return false;
        break;
    case MATL_ANISO_3D:
        if (!ReadFunctionFields(&ft, dlg, {11310, 11311, 11313}, &f, t)) return false;
        [[fallthrough]];
    case MATL_ORTHO_3D:
        if (!ReadFunctionFields(&ft, dlg, {11314}, &f, t)) return false;
        [[fallthrough]];
    case MATL_ORTHO_2D:
        if (!ReadFunctionFields(&ft, dlg, {11312, 11309}, &f, t)) return false;
        break;
    case MATL_ISOTROPIC:
    case MATL_FLUID:
        if (!ReadFunctionFields(&ft, dlg, {11309}, &f, t)) return false;
        break;
    default: break;
    }
    if (t >= MATL_ORTHO_2D && t <= MATL_ANISO_3D) {
        if (!ReadFunctionFields(&ft, dlg, {11316, 11317, 11318, 11319, 11320, 11315}, &f, t)) return false;
    } else if (t == MATL_ISOTROPIC || t == MATL_FLUID) {
        if (!ReadFunctionFields(&ft, dlg, {11315}, &f, t)) return false;
    }
    if (t == MATL_FLUID && !ReadFunctionFields(&ft, dlg, {11385, 11386, 11387}, &f, t)) return false;
    *func = f;
    return true;
}

// Follows the same pattern as SimpleProc but edits the function record instead of the material
// record, so it cannot share that procedure.
intptr_t Matl_FunctionsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        Matl_FillFunctionsDlg(dlg, &g_matlOptions.func);
        return 1;
    case WM_COMMAND:
        Dlg_CommandHook(dlg, msg, w, l);
        if (LOWORD(w) == IDOK) {
            if (Matl_ReadFunctionsDlg(dlg, &g_matlOptions.func, true)) Win_EndDialog(dlg, IDOK);
        } else if (LOWORD(w) == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

// Edits the function references of the material in the edit state. Returns true only after OK;
// otherwise the state keeps its old references.
bool Matl_FunctionsDlg(HWND owner, int32_t type)
{
    MatlEditState& s = Matl_EditState();
    // Types that share the isotropic dialog read as isotropic.
    g_matlOptions.funcDialogType =
        (type >= MATL_ISOTROPIC && type <= MATL_ANISO_3D) || type == MATL_FLUID ? type : MATL_ISOTROPIC;
    // The copy and the dialog type must be in place before Dlg_Modal, because the fields are
    // filled while that call runs.
    g_matlOptions.func = s.func;
    if (Dlg_Modal(owner, Matl_FunctionsDialogOf(type, Matl_EditSettings().ThermOnly), Matl_FunctionsDlgProc) != IDOK)
        return false;
    s.func = g_matlOptions.func;
    // Recomputed from scratch, so clearing the last reference also clears the flag.
    s.hasFunc = false;
    for (int32_t k = 0; k < FUNCTION_SLOTS_EXTRA; ++k)
        if (s.func.function[k] != 0) s.hasFunc = true;
    return true;
}

// ---- nonlinear, creep, extended Drucker-Prager

void Matl_FillNonlinearDlg(HWND dlg, const MaterialRecord* rec)
{
    const int32_t nl = rec->intSetting[SET_NONLINEAR];
    Win_CheckRadioButton(dlg, IDC_NL_FIRST, IDC_NL_LAST, IDC_NL_FIRST + (nl >= 0 && nl <= 3 ? nl : 0));
    FillFunctionCombo(dlg, IDC_FUNCTION, rec->function[SLOT_STRESS_STRAIN]);
    const int32_t h = rec->intSetting[SET_HARDENING], c = rec->intSetting[SET_CRITERION];
    FillItems(dlg, IDC_HARDENING, STR_HARDENING, 3, h >= 0 && h <= 2 ? h : 0);
    Dlg_SetReal(dlg, IDC_H, rec->value[V_H], 10, 7);
    FillItems(dlg, IDC_CRITERION, STR_CRITERION, 4, c >= 0 && c <= 3 ? c : 0);
    Dlg_SetReal(dlg, IDC_YIELD, rec->value[V_YIELD], 10, 7);
    Dlg_SetReal(dlg, IDC_FRICTION, rec->value[V_FRICTION], 10, 7);
}

// Brings the enabled controls in line with the selected kind, material type and criterion. It
// disables everything first and then enables what applies, so it can run after any change
// regardless of the previous state.
void Matl_NonlinearEnable(HWND dlg)
{
    for (int32_t c : {IDC_H, 17001, IDC_HARDENING, 17002, IDC_FUNCTION, 17003, IDC_CRITERION, 17004, IDC_YIELD,
                      IDC_YIELD_LABEL, IDC_FRICTION, 17006, IDC_CREEP, IDC_TANGENT, IDC_EXTENDED})
        Dlg_Enable(dlg, c, false);
    const bool isotropic = Matl_CurrentType() == MATL_ISOTROPIC;
    Dlg_Enable(dlg, IDC_NL_FIRST + 1, isotropic);
    int32_t kind = Dlg_GetRadio(dlg, IDC_NL_FIRST, IDC_NL_LAST, 0);
    // The second kind is offered for isotropic materials only. If it is still checked for another
    // type, it is treated as kind 0, and the button group is moved to match so that reading does
    // not store 1.
    if (kind == 1 && !isotropic) kind = 0;
    if (kind == 0 && Win_IsDlgButtonChecked(dlg, IDC_NL_FIRST + 1) && !isotropic)
        Win_CheckRadioButton(dlg, IDC_NL_FIRST, IDC_NL_LAST, IDC_NL_FIRST);
    // Creep data does not depend on the chosen kind, so its button is always available here.
    Dlg_Enable(dlg, IDC_CREEP, true);
    if (kind == 1) {
        Dlg_Enable(dlg, IDC_FUNCTION, true);
        Dlg_Enable(dlg, 17003, true);
    } else if (kind == 2 || kind == 3) {
        for (int32_t c : {IDC_HARDENING, 17002, IDC_CRITERION, 17004, IDC_YIELD, IDC_YIELD_LABEL})
            Dlg_Enable(dlg, c, true);
        // The two plastic kinds differ in their hardening input: kind 2 uses the function combo,
        // kind 3 the modulus field and the tangent helper.
        if (kind == 2) {
            Dlg_Enable(dlg, IDC_FUNCTION, true);
            Dlg_Enable(dlg, 17003, true);
        } else {
            Dlg_Enable(dlg, IDC_H, true);
            Dlg_Enable(dlg, 17001, true);
            Dlg_Enable(dlg, IDC_FRICTION, true);
            Dlg_Enable(dlg, 17006, true);
            if (std::fabs(g_matlOptions.work.value[0]) > 1e-15) Dlg_Enable(dlg, IDC_TANGENT, true);
        }
        int32_t c = 0;
        // Runs last because the criterion overrides the friction state set above. Criteria 0 and 1
        // take a yield stress; 2 and 3 take a cohesion and a friction value. The extended button
        // applies to 0 and 3 only.
        if (CriterionValue(dlg, &c)) {
            Dlg_SetResText(dlg, IDC_YIELD_LABEL, c > 1 ? STR_COHESION : STR_YIELD_STRESS);
            Dlg_Enable(dlg, IDC_FRICTION, c > 1);
            Dlg_Enable(dlg, 17006, c > 1);
            Dlg_Enable(dlg, IDC_EXTENDED, c == 0 || c == 3);
        }
    }
}

// Reads the disabled fields as well, so values entered for another kind are kept, but they must
// also be valid for OK to succeed. The record is written only after all reads succeed.
bool Matl_ReadNonlinearDlg(HWND dlg, MaterialRecord* rec)
{
    const int32_t kind = Dlg_GetRadio(dlg, IDC_NL_FIRST, IDC_NL_LAST, 0);
    int32_t func = 0, hardening = 0, criterion = 0;
    double h = 0.0, yield = 0.0, friction = 0.0;
    if (!ReadFunctionCombo(dlg, IDC_FUNCTION, &func)) return false;
    const LRESULT hs = Win_SendDlgItemMessage(dlg, IDC_HARDENING, CB_GETCURSEL, 0, 0);
    hardening = hs >= 0 && hs <= 2 ? static_cast<int32_t>(hs) : 0;
    if (!Dlg_GetReal(dlg, IDC_H, &h)) return false;
    if (!CriterionValue(dlg, &criterion)) criterion = 0;
    if (!Dlg_GetReal(dlg, IDC_YIELD, &yield) || !Dlg_GetReal(dlg, IDC_FRICTION, &friction)) return false;
    rec->intSetting[SET_NONLINEAR] = kind;
    rec->function[SLOT_STRESS_STRAIN] = func;
    rec->intSetting[SET_HARDENING] = hardening;
    rec->value[V_H] = h;
    rec->intSetting[SET_CRITERION] = criterion;
    rec->value[V_YIELD] = yield;
    rec->value[V_FRICTION] = friction;
    return true;
}

intptr_t Matl_NonlinearDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        // Filling must come before enabling, which looks at the checked button and the selected
        // criterion.
        FillNonlinear(dlg);
        Matl_NonlinearEnable(dlg);
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t c = LOWORD(w);
        if (c == IDOK) {
            if (Matl_ReadNonlinearDlg(dlg, &g_matlOptions.work)) Win_EndDialog(dlg, IDOK);
        } else if (c == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (c == IDC_TANGENT) {
            ComputeFromTangent(dlg);
        } else if (c == IDC_CREEP) {
            // The nested dialog writes to the work record on its own OK. That needs no result
            // here, and Cancel in the nonlinear dialog still discards it, because the edit state
            // has not been touched.
            Dlg_Modal(dlg, DLG_CREEP, Matl_CreepDlgProc);
        } else if (c == IDC_EXTENDED) {
            int32_t criterion = 0;
            CriterionValue(dlg, &criterion);
            // Criterion 0 needs just one function reference, so a selection list replaces the full
            // extended dialog.
            if (criterion != 0) {
                Dlg_Modal(dlg, DLG_EXTENDED_DP, Matl_ExtendedDpDlgProc);
            } else {
                const int32_t f = Dlg_SelectEntityOrNone(dlg, DBT_FUNCTION, STR_EXT_MISES, STR_YIELD_FUNCTION,
                                                         g_matlOptions.work.function[SLOT_YIELD]);
                // Zero is accepted and clears the reference; a negative result keeps the present
                // one.
                if (f >= 0) g_matlOptions.work.function[SLOT_YIELD] = f;
            }
        } else if ((c >= IDC_NL_FIRST && c <= IDC_NL_LAST) || c == IDC_CRITERION || c == IDC_FUNCTION) {
            Matl_NonlinearEnable(dlg);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

void Matl_FillCreepDlg(HWND dlg, const MaterialRecord* rec)
{
    const int32_t f = rec->intSetting[SET_CREEP];
    Win_CheckRadioButton(dlg, 14001, 14003, 14001 + (f >= 0 && f <= 2 ? f : 0));
    for (int32_t k = 0; k < 3; ++k) Dlg_SetReal(dlg, 10501 + k, rec->value[V_CREEP + k], 10, 7);
    for (int32_t k = 0; k < 3; ++k) FillFunctionCombo(dlg, 19528 + k, rec->function[SLOT_CREEP + k]);
    // Each pair of buttons starts 100 above the previous one: k = 2 gives 14301 and 14302. A
    // stored 1 selects the second button, and any other value the first.
    for (int32_t k = 0; k < 4; ++k) {
        const int32_t first = 14101 + 100 * k;
        Win_CheckRadioButton(dlg, first, first + 1, first + (rec->intSetting[SET_LAW + k] == 1 ? 1 : 0));
    }
    for (int32_t k = 0; k < 7; ++k) Dlg_SetReal(dlg, 10510 + k, rec->value[V_COEFF + k], 10, 7);
}

// Formulation 0 disables the inputs, 1 enables the empirical group and 2 the tabular group. Only
// the empirical case goes on to trim its fields by the chosen law.
void Matl_CreepEnable(HWND dlg)
{
    const int32_t f = Dlg_GetRadio(dlg, 14001, 14003, 0);
    const bool on = f != 0, tabular = f == 2, empirical = f == 1;
    for (int32_t c : {10501, 10502, 10503, 17001, 17002, 17003}) Dlg_Enable(dlg, c, on);
    for (int32_t c : {16001, 17004, 17005, 17006, 19528, 19529, 19530}) Dlg_Enable(dlg, c, tabular);
    for (int32_t c : {16002, 14101, 14102, 14201, 14202, 14301, 14302, 14401, 14402, 17007, 17008, 17009})
        Dlg_Enable(dlg, c, empirical);
    for (int32_t k = 0; k < 7; ++k) {
        Dlg_Enable(dlg, 10510 + k, empirical);
        Dlg_Enable(dlg, 17010 + k, empirical);
    }
    if (!empirical) return;
    // With this law only coefficients 0, 1 and 3 (fields 10510, 10511 and 10513) stay enabled, and
    // the remaining button pairs have no effect on the input.
    if (Win_IsDlgButtonChecked(dlg, 14101)) {
        for (int32_t c : {14201, 14202, 14301, 14302, 14401, 14402, 17007, 17008, 17009}) Dlg_Enable(dlg, c, false);
        for (int32_t k : {2, 4, 5, 6}) {
            Dlg_Enable(dlg, 10510 + k, false);
            Dlg_Enable(dlg, 17010 + k, false);
        }
    } else if (Win_IsDlgButtonChecked(dlg, 14402)) {
        Dlg_Enable(dlg, 10516, false);
        Dlg_Enable(dlg, 17016, false);
    }
}

bool Matl_ReadCreepDlg(HWND dlg, MaterialRecord* rec)
{
    const int32_t formulation = Dlg_GetRadio(dlg, 14001, 14003, 0);
    // Stays zero unless the tabular formulation is chosen, so pressing OK with another formulation
    // clears function slots 6 to 8. The numeric values and coefficients are read and kept in every
    // formulation.
    int32_t funcs[3] = {0, 0, 0};
    if (formulation == 2)
        for (int32_t k = 0; k < 3; ++k)
            if (!Dlg_GetEntityId(0, DBT_FUNCTION, SET_MAIN, dlg, 19528 + k, &funcs[k])) return false;
    double v[3];
    if (!Dlg_GetRealInRange(0.0, 0.001, dlg, 10501, &v[0]) || !Dlg_GetReal(dlg, 10502, &v[1]) ||
        !Dlg_GetRealInRange(0.0, 1.0, dlg, 10503, &v[2]))
        return false;
    int32_t pairs[4];
    for (int32_t k = 0; k < 4; ++k) {
        const int32_t first = 14101 + 100 * k;
        pairs[k] = Dlg_GetRadio(dlg, first, first + 1, 0);
    }
    double coeff[7];
    for (int32_t k = 0; k < 7; ++k)
        if (!Dlg_GetReal(dlg, 10510 + k, &coeff[k])) return false;
    rec->intSetting[SET_CREEP] = formulation;
    for (int32_t k = 0; k < 3; ++k) rec->function[SLOT_CREEP + k] = funcs[k];
    for (int32_t k = 0; k < 3; ++k) rec->value[V_CREEP + k] = v[k];
    for (int32_t k = 0; k < 4; ++k) rec->intSetting[SET_LAW + k] = pairs[k];
    for (int32_t k = 0; k < 7; ++k) rec->value[V_COEFF + k] = coeff[k];
    return true;
}

intptr_t Matl_CreepDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_INITDIALOG) {
        Dlg_InitPlacement(dlg, 0, 0);
        FillCreep(dlg);
        Matl_CreepEnable(dlg);
        return 1;
    }
    if (msg == WM_COMMAND) {
        const int32_t c = LOWORD(w);
        // The common handling runs first and the enabling afterwards. The identifiers tested next
        // exclude OK and Cancel, so a dialog that is closing is not refreshed. Buttons 14201 to
        // 14302 are left out because Matl_CreepEnable does not look at them.
        const intptr_t r = SimpleProc(dlg, msg, w, l, FillCreep, Matl_ReadCreepDlg);
        if ((c >= 14001 && c <= 14003) || c == 14101 || c == 14102 || c == 14401 || c == 14402) Matl_CreepEnable(dlg);
        return r;
    }
    return SimpleProc(dlg, msg, w, l, FillCreep, Matl_ReadCreepDlg);
}

// Reads everything into locals before storing, as SimpleProc requires: a rejected function must
// not leave half of the dilatancy values changed.
bool Matl_ReadExtendedDpDlg(HWND dlg, MaterialRecord* rec)
{
    double v[3];
    for (int32_t k = 0; k < 3; ++k)
        if (!Dlg_GetReal(dlg, 10501 + k, &v[k])) return false;
    const int32_t e = Dlg_GetRadio(dlg, 14001, 14004, 0);
    int32_t f = 0;
    if (!ReadFunctionCombo(dlg, IDC_FUNCTION, &f)) return false;
    for (int32_t k = 0; k < 3; ++k) rec->value[V_DILATANCY + k] = v[k];
    rec->intSetting[SET_EXT] = e;
    rec->function[SLOT_YIELD] = f;
    return true;
}

intptr_t Matl_ExtendedDpDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    return SimpleProc(dlg, msg, w, l, FillExtended, Matl_ReadExtendedDpDlg);
}

bool Matl_ReadPhaseChangeDlg(HWND dlg, MaterialRecord* rec)
{
    double v[5];
    for (int32_t k = 0; k < 5; ++k)
        if (!Dlg_GetReal(dlg, 10501 + k, &v[k])) return false;
    for (int32_t k = 0; k < 5; ++k) rec->value[V_PHASE + k] = v[k];
    return true;
}

intptr_t Matl_PhaseChangeDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    return SimpleProc(dlg, msg, w, l, FillPhase, Matl_ReadPhaseChangeDlg);
}

bool Matl_ReadThermoOpticalDlg(HWND dlg, MaterialRecord* rec)
{
    double v[11];
    int32_t f[11];
    // Two passes check all numbers and then all functions before the third stores them. An error
    // in the last combo therefore leaves the record as it was.
    for (size_t k = 0; k < 11; ++k)
        if (!Dlg_GetReal(dlg, kOptical[k].field, &v[k])) return false;
    for (size_t k = 0; k < 11; ++k)
        if (!ReadFunctionCombo(dlg, kOptical[k].combo, &f[k])) return false;
    for (size_t k = 0; k < 11; ++k) {
        rec->value[kOptical[k].value] = v[k];
        rec->function[kOptical[k].slot] = f[k];
    }
    return true;
}

intptr_t Matl_ThermoOpticalDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    return SimpleProc(dlg, msg, w, l, FillOptical, Matl_ReadThermoOpticalDlg);
}

// Opens the dialog belonging to a button and returns true only when its changes were taken over.
// An unknown button opens nothing and leaves the edit state alone.
bool Matl_OptionDlg(HWND owner, int32_t button)
{
    MatlEditState& s = Matl_EditState();
    g_matlOptions.work = s.rec;
    int32_t dialog = DLG_NONLINEAR;
    DLGPROC proc = Matl_NonlinearDlgProc;
    if (button == BTN_PHASE) {
        dialog = DLG_PHASE;
        proc = Matl_PhaseChangeDlgProc;
    } else if (button == BTN_OPTICAL) {
        dialog = DLG_OPTICAL;
        proc = Matl_ThermoOpticalDlgProc;
    } else if (button != BTN_NONLINEAR) {
        return false;
    }
    if (Dlg_Modal(owner, dialog, proc) != IDOK) return false;
    // Replaces the whole record, including changes made in nested dialogs. Code run from these
    // dialogs must therefore edit the work copy, since changes to s.rec in the meantime would be
    // lost here.
    s.rec = g_matlOptions.work;
    return true;
}
