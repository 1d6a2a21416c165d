// Dialog 111 "ALGOR Model Write": its start (lists filled, the groups of the other analysis type
// disabled), the check boxes that enable their lists, and the reading of the fields on OK.
#include "interfaces/algor/cmd/algor_dialogs.h"

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "interfaces/algor/algor_messages.h"
#include "interfaces/algor/algor_writer.h"
#include "interfaces/cmd/dialog_buttons.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Runs the modal options dialog and moves its fields into the record behind AlgorActiveOptions,
// which must be set before the dialog opens. The start fills the controls from that record and
// disables those of the other analysis type. Leaving a field reads the two constants and the plate
// option; OK reads everything and closes the dialog only when each field is accepted. Values are
// stored one by one as they pass, so a refused field leaves the earlier ones already changed.
enum : int32_t {
    IDC_ALGOR_MASS = 11401,
    IDC_ALGOR_WEIGHT = 11402,
    IDC_ALGOR_FREQUENCIES = 11403,
    IDC_ALGOR_CUTOFF = 11404,
    IDC_ALGOR_RIGID_MODES = 11405,
    IDC_ALGOR_SHIFT = 11406,
    IDC_ALGOR_ITERATIONS = 11407,
    IDC_ALGOR_TOLERANCE = 11408,
    IDC_ALGOR_CONSTRAINT = 13001,
    IDC_ALGOR_PRESSURE = 13002,
    IDC_ALGOR_TEMPERATURE = 13003,
    IDC_ALGOR_OTHER_LOADS = 13004,
    IDC_ALGOR_STURM = 13005,
    IDC_ALGOR_BOUNDARY = 13006,
    // The plate buttons must keep consecutive IDs in the order of plateOption: option 0 is 14001
    // and option 2 is 14003.
    IDC_ALGOR_PLATE_FIRST = 14001,
    IDC_ALGOR_PLATE_LAST = 14003,
    IDC_ALGOR_STATIC_GROUP = 16003,
    IDC_ALGOR_MODAL_GROUP = 16004,
    IDC_ALGOR_PRESSURE_SETS = 19508,
    IDC_ALGOR_TEMPERATURE_SETS = 19509,
    IDC_ALGOR_BOUNDARY_SETS = 19510,
    IDC_ALGOR_CONSTRAINT_SETS = 19511,
};

// Check box and the list it enables.
struct AlgorToggle {
    int32_t box, list;
};
// The order is free, as the table is searched by box. Other loads and the Sturm check have no list
// and so no entry.
constexpr AlgorToggle ALGOR_TOGGLES[] = {{IDC_ALGOR_BOUNDARY, IDC_ALGOR_BOUNDARY_SETS},
                                         {IDC_ALGOR_CONSTRAINT, IDC_ALGOR_CONSTRAINT_SETS},
                                         {IDC_ALGOR_PRESSURE, IDC_ALGOR_PRESSURE_SETS},
                                         {IDC_ALGOR_TEMPERATURE, IDC_ALGOR_TEMPERATURE_SETS}};

// Disabled for a static write. The boundary and constraint controls are in neither this table nor
// the next, since both analysis types use them.
constexpr int32_t ALGOR_MODAL_CONTROLS[] = {IDC_ALGOR_MODAL_GROUP,
                                            17002,
                                            17003,
                                            17004,
                                            17005,
                                            17006,
                                            17007,
                                            IDC_ALGOR_FREQUENCIES,
                                            IDC_ALGOR_CUTOFF,
                                            IDC_ALGOR_RIGID_MODES,
                                            IDC_ALGOR_SHIFT,
                                            IDC_ALGOR_ITERATIONS,
                                            IDC_ALGOR_TOLERANCE,
                                            IDC_ALGOR_STURM};
constexpr int32_t ALGOR_STATIC_CONTROLS[] = {IDC_ALGOR_STATIC_GROUP,     IDC_ALGOR_PRESSURE,
                                             IDC_ALGOR_PRESSURE_SETS,    IDC_ALGOR_TEMPERATURE,
                                             IDC_ALGOR_TEMPERATURE_SETS, IDC_ALGOR_OTHER_LOADS};

// Zero is refused because these constants multiply the densities in the material records. The old
// value stays in place on failure, and after a zero the focus returns to the field.
bool AlgorReadConstant(HWND dlg, int32_t id, double* value)
{
    double v = 0;
    if (!Dlg_GetReal(dlg, id, &v)) return false;
    if (v == 0.0) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, ALGOR_MSG_INVALID_VALUE, v);
        Dlg_FocusControl(dlg, id);
        return false;
    }
    *value = v;
    return true;
}

// A blank field reads 0; otherwise the value in range.
bool AlgorReadOptionalReal(HWND dlg, int32_t id, double* value)
{
    *value = 0;
    if (Dlg_IsBlank(dlg, id)) return true;
    return Dlg_GetRealInRange(0, 9.99e30, dlg, id, value);
}

bool AlgorReadOptionalInt(HWND dlg, int32_t id, int32_t* value)
{
    *value = 0;
    // The blank test comes first so that an empty field counts as 0 instead of going through the
    // range check. The upper limit is the largest int32_t.
    if (Dlg_IsBlank(dlg, id)) return true;
    return Dlg_GetIntInRange(0, 2147483647, dlg, id, value);
}

// With the box off the set keeps its old ID, so a set may be used only after testing its flag.
// With the box on, a list that yields no set makes the read fail.
bool AlgorReadSet(HWND dlg, int32_t box, int32_t list, int32_t type, uint8_t* on, int32_t* set)
{
    *on = Win_IsChecked(dlg, box) ? 1 : 0;
    if (!*on) return true;
    return Dlg_GetEntityId(0, type, SET_MAIN, dlg, list, set);
}

intptr_t AlgorOptionsProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    AlgorWriteOptions* o = AlgorActiveOptions;
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        Dlg_SetReal(dlg, IDC_ALGOR_MASS, o->massConstant, 10, 7);
        Dlg_SetReal(dlg, IDC_ALGOR_WEIGHT, o->weightConstant, 10, 7);
        // The lists must be filled before the presets below, which select an entry by its title
        // text.
        Dlg_FillEntityCombo(dlg, IDC_ALGOR_BOUNDARY_SETS, DBT_LOAD_SET);
        Dlg_FillEntityCombo(dlg, IDC_ALGOR_CONSTRAINT_SETS, DBT_CONSTRAINT_SET);
        Dlg_FillEntityCombo(dlg, IDC_ALGOR_PRESSURE_SETS, DBT_LOAD_SET);
        Dlg_FillEntityCombo(dlg, IDC_ALGOR_TEMPERATURE_SETS, DBT_LOAD_SET);
        char text[DLG_TEXT_SIZE];
        if (o->constraintSet > 0 && Dlg_FormatEntityTitle(text, DBT_CONSTRAINT_SET, SET_MAIN, o->constraintSet))
            Dlg_SelectComboString(dlg, IDC_ALGOR_CONSTRAINT_SETS, text);
        DlgButton_SetChecked(dlg, IDC_ALGOR_CONSTRAINT, o->constraintOn != 0);
        Dlg_Enable(dlg, IDC_ALGOR_CONSTRAINT_SETS, o->constraintOn != 0);
        // The load sets chosen before the dialog opens (the active one, where it holds them).
        const auto preset = [&](int32_t box, int32_t list, uint8_t on, int32_t set) {
            // The list entry needs a valid set, but the box follows the flag alone: it can be
            // checked with nothing selected, and OK then has to get a set from the list.
            if (on != 0 && set > 0 && Dlg_FormatEntityTitle(text, DBT_LOAD_SET, SET_MAIN, set))
                Dlg_SelectComboString(dlg, list, text);
            DlgButton_SetChecked(dlg, box, on != 0);
        };
        preset(IDC_ALGOR_BOUNDARY, IDC_ALGOR_BOUNDARY_SETS, o->boundaryOn, o->boundarySet);
        preset(IDC_ALGOR_TEMPERATURE, IDC_ALGOR_TEMPERATURE_SETS, o->temperatureOn, o->temperatureSet);
        Win_CheckRadioButton(dlg, IDC_ALGOR_PLATE_FIRST, IDC_ALGOR_PLATE_LAST, IDC_ALGOR_PLATE_FIRST + o->plateOption);
        if (o->analysisType == ATYPE_STATIC) {
            for (int32_t id : ALGOR_MODAL_CONTROLS) Dlg_Enable(dlg, id, false);
            DlgButton_SetChecked(dlg, IDC_ALGOR_OTHER_LOADS, o->otherLoadsOn != 0);
            Dlg_Enable(dlg, IDC_ALGOR_PRESSURE_SETS, false);
            Dlg_Enable(dlg, IDC_ALGOR_TEMPERATURE_SETS, o->temperatureOn != 0);
        } else {
            // Comes after the presets, so the temperature box and list end up disabled even if a
            // temperature set was preset.
            for (int32_t id : ALGOR_STATIC_CONTROLS) Dlg_Enable(dlg, id, false);
            // Rigid modes, cutoff and shift are not filled in; left blank, they are read as 0.
            Dlg_SetInt(dlg, IDC_ALGOR_FREQUENCIES, o->frequencyCount);
            Dlg_SetInt(dlg, IDC_ALGOR_ITERATIONS, o->maxIterations);
            Dlg_SetReal(dlg, IDC_ALGOR_TOLERANCE, o->convergenceTolerance, 10, 7);
            DlgButton_SetChecked(dlg, IDC_ALGOR_STURM, true);
        }
        Dlg_Enable(dlg, IDC_ALGOR_BOUNDARY_SETS, o->boundaryOn != 0);
        Dlg_FocusControl(dlg, IDC_ALGOR_MASS);
        // 0 tells Windows that the focus has been set here; a nonzero answer would let it move the
        // focus to its default control.
        return 0;
    }
    case WM_DLG_FIELD_LEFT:
        // Skipped when the focus has gone outside the dialog, so that switching windows does not
        // bring up a message. The result is ignored, as nothing is closed here.
        if (Dlg_FocusInside(dlg)) Algor_ReadOptions(dlg, false);
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            if (Algor_ReadOptions(dlg, true)) Win_EndDialog(dlg, IDOK);
            return 1;
        }
        if (id == IDCANCEL) {
            // Does not restore the record: constants and plate option stored on leaving a field
            // stay changed, so the caller must go by the answer.
            Win_EndDialog(dlg, IDCANCEL);
            return 1;
        }
        for (const AlgorToggle& t : ALGOR_TOGGLES) {
            if (id != t.box) continue;
            const bool on = Win_IsChecked(dlg, t.box);
            // Clearing the text means that a box checked again starts without a set instead of
            // silently taking the old one.
            if (!on) Win_SetWindowText(Win_GetDlgItem(dlg, t.list), "");
            Dlg_Enable(dlg, t.list, on);
            return 1;
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

}  // namespace

intptr_t Algor_OptionsDialog(HWND owner) { return Dlg_Modal(owner, ALGOR_IDD_OPTIONS, AlgorOptionsProc); }

// Reading stops at the first field that fails. With full false the sets and the modal fields are
// left alone, so a half-filled dialog can be checked while the user is still working in it.
bool Algor_ReadOptions(HWND dlg, bool full)
{
    AlgorWriteOptions* o = AlgorActiveOptions;
    if (!AlgorReadConstant(dlg, IDC_ALGOR_MASS, &o->massConstant) ||
        !AlgorReadConstant(dlg, IDC_ALGOR_WEIGHT, &o->weightConstant))
        return false;
    o->plateOption = Dlg_GetRadio(dlg, IDC_ALGOR_PLATE_FIRST, IDC_ALGOR_PLATE_LAST, 1);
    if (!full) return true;
    if (!AlgorReadSet(dlg, IDC_ALGOR_BOUNDARY, IDC_ALGOR_BOUNDARY_SETS, DBT_LOAD_SET, &o->boundaryOn,
                      &o->boundarySet) ||
        !AlgorReadSet(dlg, IDC_ALGOR_CONSTRAINT, IDC_ALGOR_CONSTRAINT_SETS, DBT_CONSTRAINT_SET, &o->constraintOn,
                      &o->constraintSet))
        return false;
    if (o->analysisType == ATYPE_STATIC) {
        if (!AlgorReadSet(dlg, IDC_ALGOR_PRESSURE, IDC_ALGOR_PRESSURE_SETS, DBT_LOAD_SET, &o->pressureOn,
                          &o->pressureSet) ||
            !AlgorReadSet(dlg, IDC_ALGOR_TEMPERATURE, IDC_ALGOR_TEMPERATURE_SETS, DBT_LOAD_SET, &o->temperatureOn,
                          &o->temperatureSet))
            return false;
        o->otherLoadsOn = Win_IsChecked(dlg, IDC_ALGOR_OTHER_LOADS) ? 1 : 0;
        o->temperatureActive = o->temperatureOn;
        // Temperatures from a set other than the pressure set are switched off in the factor rows,
        // with a message, and the read still succeeds. Pressure set 3 with temperature set 4 gives
        // temperatureActive 0; set 3 for both gives 1. Both flags are tested because the ID of an
        // unchecked set may be left over.
        if (o->temperatureOn && o->pressureOn && o->pressureSet != o->temperatureSet) {
            o->temperatureActive = 0;
            Msg_Print(MSGF_ERROR | MSGF_BOX, ALGOR_MSG_TEMP_NOT_ACTIVE);
        }
        return true;
    }
    // Reached for a modal write only; the pressure, temperature and other-load flags keep the
    // values they had before the dialog.
    if (!Dlg_GetIntInRange(0, 2147483647, dlg, IDC_ALGOR_FREQUENCIES, &o->frequencyCount) ||
        !AlgorReadOptionalInt(dlg, IDC_ALGOR_RIGID_MODES, &o->rigidBodyModes) ||
        !Dlg_GetIntInRange(0, 2147483647, dlg, IDC_ALGOR_ITERATIONS, &o->maxIterations) ||
        !AlgorReadOptionalReal(dlg, IDC_ALGOR_CUTOFF, &o->cutoffFrequency) ||
        !AlgorReadOptionalReal(dlg, IDC_ALGOR_SHIFT, &o->shiftFrequency) ||
        !Dlg_GetRealInRange(0, 9.99e30, dlg, IDC_ALGOR_TOLERANCE, &o->convergenceTolerance))
        return false;
    o->sturmCheck = Win_IsChecked(dlg, IDC_ALGOR_STURM) ? 1 : 0;
    return true;
}
