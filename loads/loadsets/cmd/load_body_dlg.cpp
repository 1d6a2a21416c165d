// Body loads (dialog 126, or the default temperature alone in thermal mode) and heat-transfer
// constants (dialog 261) of the active load set.
#include <initializer_list>

#include "core/records/load_set_record.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "input/entity_dialogs.h"
#include "loads/loads_hooks.h"
#include "loads/loadsets/cmd/load_set_dlg.h"
#include "loads/loadsets/cmd/load_set_options.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Edits the body loads and heat-transfer constants of a load set through two modal dialogs that
// work on a record buffer supplied by the caller. The exported commands pass EditBody or EditHeat
// to Lsd_EditActiveSet as the editing step. An editor parks the buffer in s_body, where the dialog
// procedure finds it, runs the dialog and clears s_body again. OK reads the controls into the
// buffer and closes the dialog only if the whole read succeeds, and the editor's true result tells
// the caller that the values were accepted.
constexpr int32_t IDD_BODY = 126, IDD_HEAT = 261;
constexpr int32_t IDC_ACCEL_ON = 13001, IDC_VELOCITY_ON = 13002, IDC_THERMAL_ON = 13003;
constexpr int32_t MSG_DEFAULT_TEMPERATURE = 26254, MSG_TEMPERATURE = 26255;
// The numbers 13001 to 13003 also serve the check boxes of dialog 126. A control id has meaning
// only within its own dialog, so the two groups must not be mixed.
constexpr int32_t IDC_AMBIENT = 11131, IDC_FREE_ALT = 13001, IDC_FORCED_ALT = 13002, IDC_EXCLUDE = 13003;
constexpr int32_t IDC_COND_FUNC = 19528, IDC_HEAT_FUNC = 19529, IDC_VISC_FUNC = 19530;

// Both dialogs share this state, so only one of them can run at a time. The record is borrowed,
// not owned, and the pointer is set only while Dlg_Modal runs.
struct BodyDialogState {
    LoadSetRecord* rec;  // the command's record buffer
    int32_t setId;
};
BodyDialogState s_body;

bool Checked(HWND dlg, int32_t id) { return Win_IsDlgButtonChecked(dlg, id) == BST_CHECKED; }

// Re-validation after an input error while the focus moves inside the dialog: the fields are
// read again, into a copy, without closing.
void Revalidate(HWND dlg, bool (*read)(HWND))
{
    if (!Dlg_FocusInside(dlg)) return;
    LoadSetRecord scratch = *s_body.rec;
    LoadSetRecord* keep = s_body.rec;
    // The read functions write through s_body.rec, so pointing it at the copy keeps unconfirmed
    // values out of the command's buffer.
    s_body.rec = &scratch;
    read(dlg);
    // The old pointer must come back before the function returns, because scratch ends with it.
    s_body.rec = keep;
}

// The body-load values in the order of their edits 10501 to 10513.
double* BodyValue(LoadSetRecord* r, int32_t index)
{
    // Index 7 (edit 10508) fails the first test and gives rotVelocity[1]; index 12 (edit 10513)
    // falls through to the temperature. A larger index would end there too, so callers keep to 0
    // to 12.
    if (index < 6) return index < 3 ? &r->accel[index] : &r->rotAccel[index - 3];
    if (index < 9) return &r->rotVelocity[index - 6];
    if (index < 12) return &r->rotCenter[index - 9];
    return &r->defaultTemperature;
}

// Works from the check boxes, not from the record, so it must run after they are set and again
// after a click. Disabling an edit leaves its text in place, and ReadBody still reads it.
void EnableBodyGroups(HWND dlg)
{
    const bool accel = Checked(dlg, IDC_ACCEL_ON), velocity = Checked(dlg, IDC_VELOCITY_ON);
    const bool thermal = Checked(dlg, IDC_THERMAL_ON);
    Dlg_Enable(dlg, 16000, accel);
    for (int32_t id = 17000; id <= 17009; id++) Dlg_Enable(dlg, id, accel);
    for (int32_t id = 10501; id <= 10506; id++) Dlg_Enable(dlg, id, accel);
    Dlg_Enable(dlg, 16001, velocity);
    for (int32_t id = 17010; id <= 17013; id++) Dlg_Enable(dlg, id, velocity);
    for (int32_t id = 10507; id <= 10509; id++) Dlg_Enable(dlg, id, velocity);
    for (int32_t id : {16002, 17018, 17019, 10513}) Dlg_Enable(dlg, id, thermal);
}

// Every value is read whether or not its group is active; the flags are 0 or 1.
bool ReadBody(HWND dlg)
{
    LoadSetRecord* r = s_body.rec;
    // A failing edit ends the read with the earlier values already stored and the three flags
    // untouched. The loop bound and the edit range 10501 to 10513 must change together with
    // BodyValue.
    for (int32_t i = 0; i < 13; i++)
        if (!Dlg_GetReal(dlg, 10501 + i, BodyValue(r, i))) return false;
    r->accelBodyLoad = Checked(dlg, IDC_ACCEL_ON) ? 1 : 0;
    r->velocityBodyLoad = Checked(dlg, IDC_VELOCITY_ON) ? 1 : 0;
    r->thermalBodyLoad = Checked(dlg, IDC_THERMAL_ON) ? 1 : 0;
    return true;
}

intptr_t BodyProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        Lsd_ShowHeader(dlg, s_body.setId, s_body.rec);
        for (int32_t i = 0; i < 13; i++) Lsd_ShowReal(dlg, 10501 + i, *BodyValue(s_body.rec, i));
        Win_CheckDlgButton(dlg, IDC_ACCEL_ON, s_body.rec->accelBodyLoad ? BST_CHECKED : BST_UNCHECKED);
        Win_CheckDlgButton(dlg, IDC_VELOCITY_ON, s_body.rec->velocityBodyLoad ? BST_CHECKED : BST_UNCHECKED);
        Win_CheckDlgButton(dlg, IDC_THERMAL_ON, s_body.rec->thermalBodyLoad ? BST_CHECKED : BST_UNCHECKED);
        // The check boxes have just been set from the record, which this call depends on.
        EnableBodyGroups(dlg);
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        // When ReadBody fails on OK, the chain goes on to the last test, which IDOK does not
        // match, and the dialog stays open for correction.
        if (id == IDCANCEL) Win_EndDialog(dlg, IDCANCEL);
        else if (id == IDOK && ReadBody(dlg)) Win_EndDialog(dlg, IDOK);
        else if (id >= IDC_ACCEL_ON && id <= IDC_THERMAL_ON && HIWORD(w) == BN_CLICKED) EnableBodyGroups(dlg);
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case WM_DLG_FIELD_LEFT: Revalidate(dlg, ReadBody); return 1;
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

// The heat-transfer reals in the order they are read on OK, with their edits.
struct HeatField {
    int32_t control;
    double LoadSetRecord::*field;
};
// The ambient number is an integer and cannot sit in a table of double members, so the reals are
// split at the point where ReadHeat reads it.
const HeatField kHeatBefore[] = {{10501, &LoadSetRecord::absoluteOffset}, {10502, &LoadSetRecord::stefanBoltzmann}};
// Table order is read order, not control order: the density in 10514 is read between 10506 and
// 10507. Reordering the rows changes which bad field is met first.
const HeatField kHeatAfter[] = {
    {10503, &LoadSetRecord::freeConvExponent},     {10504, &LoadSetRecord::fluidConductivity},
    {10505, &LoadSetRecord::fluidSpecificHeat},    {10506, &LoadSetRecord::fluidViscosity},
    {10514, &LoadSetRecord::fluidDensity},         {10507, &LoadSetRecord::forcedConvCoefficient},
    {10508, &LoadSetRecord::forcedConvReynolds},   {10509, &LoadSetRecord::forcedConvPrandtlIn},
    {10510, &LoadSetRecord::forcedConvPrandtlOut},
};

// Stops at the first field that cannot be read. Fields before it are already in the record, which
// is why Revalidate runs this on a copy.
bool ReadHeat(HWND dlg)
{
    LoadSetRecord* r = s_body.rec;
    for (const HeatField& f : kHeatBefore)
        if (!Dlg_GetReal(dlg, f.control, &(r->*f.field))) return false;
    if (!Dlg_GetInt(dlg, IDC_AMBIENT, &r->enclosureAmbient)) return false;
    for (const HeatField& f : kHeatAfter)
        if (!Dlg_GetReal(dlg, f.control, &(r->*f.field))) return false;
    r->freeConvAlternate = Checked(dlg, IDC_FREE_ALT) ? 1 : 0;
    r->forcedConvAlternate = Checked(dlg, IDC_FORCED_ALT) ? 1 : 0;
    r->forcedConvExclude = Checked(dlg, IDC_EXCLUDE) ? 1 : 0;
    // The functions come last and the && chain stops at the first failure, so by then the reals,
    // the ambient number and the flags have been stored.
    return Lsd_GetFunction(dlg, IDC_COND_FUNC, &r->conductivityFunction) &&
           Lsd_GetFunction(dlg, IDC_HEAT_FUNC, &r->specificHeatFunction) &&
           Lsd_GetFunction(dlg, IDC_VISC_FUNC, &r->viscosityFunction);
}

intptr_t HeatProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        const LoadSetRecord* r = s_body.rec;
        Lsd_ShowHeader(dlg, s_body.setId, r);
        for (const HeatField& f : kHeatBefore) Lsd_ShowReal(dlg, f.control, r->*f.field);
        for (const HeatField& f : kHeatAfter) Lsd_ShowReal(dlg, f.control, r->*f.field);
        Dlg_SetInt(dlg, IDC_AMBIENT, r->enclosureAmbient);
        Win_CheckDlgButton(dlg, IDC_FREE_ALT, r->freeConvAlternate ? BST_CHECKED : BST_UNCHECKED);
        Win_CheckDlgButton(dlg, IDC_FORCED_ALT, r->forcedConvAlternate ? BST_CHECKED : BST_UNCHECKED);
        Win_CheckDlgButton(dlg, IDC_EXCLUDE, r->forcedConvExclude ? BST_CHECKED : BST_UNCHECKED);
        Lsd_FillFunctions(dlg, IDC_COND_FUNC, r->conductivityFunction);
        Lsd_FillFunctions(dlg, IDC_HEAT_FUNC, r->specificHeatFunction);
        Lsd_FillFunctions(dlg, IDC_VISC_FUNC, r->viscosityFunction);
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDCANCEL) Win_EndDialog(dlg, IDCANCEL);
        else if (id == IDOK && ReadHeat(dlg)) Win_EndDialog(dlg, IDOK);
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case WM_DLG_FIELD_LEFT: Revalidate(dlg, ReadHeat); return 1;
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

bool EditBody(HWND parent, int32_t setId, LoadSetRecord* buffer)
{
    // In this mode no dialog is opened and just one number is asked for. With no check box to
    // tick, entering a value switches the thermal load on; the acceleration and velocity members
    // stay as they were.
    if (Loads_Settings().ThermOnly == 2) {
        // The prompt works on a local copy, so cancelling it leaves the buffer unchanged.
        double t = buffer->defaultTemperature;
        if (!Dlg_EnterReal(parent, MSG_DEFAULT_TEMPERATURE, MSG_TEMPERATURE, &t)) return false;
        buffer->defaultTemperature = t;
        buffer->thermalBodyLoad = 1;
        return true;
    }
    // This has to precede Dlg_Modal, since WM_INITDIALOG already reads the record through s_body.
    s_body = BodyDialogState{buffer, setId};
    const intptr_t result = Dlg_Modal(parent, IDD_BODY, BodyProc);
    s_body = BodyDialogState{};
    return result == IDOK;
}

// Works like the dialog branch of EditBody, with no shortcut for thermal mode.
bool EditHeat(HWND parent, int32_t setId, LoadSetRecord* buffer)
{
    s_body = BodyDialogState{buffer, setId};
    const intptr_t result = Dlg_Modal(parent, IDD_HEAT, HeatProc);
    s_body = BodyDialogState{};
    return result == IDOK;
}

}  // namespace

bool Load_BodyLoadsCmd(HWND parent) { return Lsd_EditActiveSet(parent, EditBody); }

bool Load_HeatTransferCmd(HWND parent) { return Lsd_EditActiveSet(parent, EditHeat); }
