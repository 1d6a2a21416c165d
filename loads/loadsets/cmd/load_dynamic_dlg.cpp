// Dynamic analysis options of a load set: dialog 278 over the command's record buffer and its
// advanced page, dialog 285 (mass formulation, data recovery, solution frequencies, PSD options).
#include <cstring>
#include <initializer_list>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/function_record.h"
#include "core/records/load_set_record.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "loads/functions/cmd/func_dialog.h"
#include "loads/loads/load_nonlinear.h"
#include "loads/loads/cmd/load_nonlinear_cmd.h"
#include "loads/loadsets/cmd/load_set_dlg.h"
#include "loads/loadsets/cmd/load_set_options.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Edits the dynamic analysis options of a load set in dialog 278, with a second page in dialog
// 285. Both work on the same borrowed record through s_dyn, which EditDynamic sets before the
// dialog and clears after it. Show fills the controls from the record, ApplyEnabling fits them to
// the chosen method, and Read stores them on OK. Five method buttons stand for a pair of record
// bytes, formulation and kind, and most later decisions rest on that pair. The advanced page looks
// at the bytes and not at the buttons, so the method is stored before it opens.
constexpr int32_t IDD_DYNAMIC = 278, IDD_DYNAMIC_ADVANCED = 285;
constexpr int32_t IDC_OFF = 14001, IDC_MODAL_FREQUENCY = 14005;
constexpr int32_t IDC_G = 11401, IDC_W3 = 11402, IDC_W4 = 11403, IDC_MODES = 11404, IDC_LOW = 11405;
constexpr int32_t IDC_HIGH = 11406, IDC_STEPS = 11408, IDC_TIME_STEP = 11409, IDC_OUTPUT_INTERVAL = 11410;
constexpr int32_t IDC_MODES_FIRST = 14101, IDC_MODES_LAST = 14103;
constexpr int32_t IDC_DAMPING_TABLE = 19000, IDC_FREQ_FUNCTION = 19001, IDC_PSD_FUNCTION = 19002;
constexpr int32_t IDC_MODAL_FREQ = 12001, IDC_ENFORCED = 12002, IDC_DYN_ADVANCED = 12003, IDC_COPY = 12508;
constexpr int32_t IDC_RESPONSE_GROUP = 16005, IDC_RANDOM_GROUP = 16007, IDC_PSD_LABEL = 17011;

// 285
constexpr int32_t IDC_MASS_FIRST = 14201, IDC_MASS_LAST = 14203, IDC_RECOVERY_FIRST = 14301, IDC_RECOVERY_LAST = 14303;
// Dialog 285 reuses numbers of dialog 278 for other controls: 19000 is the damping table there and
// the input type here, and 11401 is the damping value there and the lowest frequency here. Use
// these constants only with a handle of dialog 285.
constexpr int32_t IDC_INPUT_TYPE = 19000, IDC_ANSYS_PSD = 19001, IDC_NASTRAN_PSD = 19002, IDC_LOG = 13001;
constexpr int32_t IDC_FMIN = 11401, IDC_FMAX = 11402, IDC_PER_MODE = 11403, IDC_SPREAD = 11404;
constexpr int32_t IDC_PER_MODE_LABEL = 17003, IDC_SPREAD_LABEL = 17004;
constexpr int32_t ID_LIMIT = 99999999;
constexpr double REAL_LIMIT = 9.99e30;

const char* const kInputTypes[] = {"Default/List", "Frequency Range", "Cluster around Modes", "Spread around Modes"};
const char* const kAnsysPsd[] = {"Accel (Acc2/Hz)", "Accel (g2/Hz)", "Displacement", "Velocity", "Force"};
const char* const kNastranPsd[] = {"Log Log", "Linear", "X Log,Y Lin", "X Lin,Y Log"};

// Shared by dialogs 278 and 285, which are open together while the advanced page runs. The record
// belongs to the caller of EditDynamic.
struct DynamicDialogState {
    LoadSetRecord* rec;  // the command's record buffer
    int32_t setId;
};
DynamicDialogState s_dyn;

bool IsDynamicBoxChecked(HWND dlg, int32_t id) { return Win_IsDlgButtonChecked(dlg, id) == BST_CHECKED; }

// Method button index 0..4 from formulation and kind, and back.
int32_t MethodIndex(const LoadSetRecord* r)
{
    // Formulation 2 is modal and kind 1 transient; another kind under a set formulation counts as
    // frequency. So formulation 1 with kind 2 gives index 3, which is button 14004.
    if (r->dynFormulation == 1) return r->dynKind == 1 ? 1 : 3;
    if (r->dynFormulation == 2) return r->dynKind == 1 ? 2 : 4;
    return 0;
}

// The inverse of MethodIndex: index 4 stores formulation 2 and kind 2, index 0 clears both bytes.
// An index outside 0 to 4 is treated as off, which keeps the table lookup in range.
void StoreMethod(LoadSetRecord* r, int32_t index)
{
    static const uint8_t kFormulation[5] = {0, 1, 2, 1, 2}, kKind[5] = {0, 1, 1, 2, 2};
    const int32_t i = index >= 0 && index < 5 ? index : 0;
    r->dynFormulation = kFormulation[i];
    r->dynKind = kKind[i];
}

// Copies the record to the controls without touching their enabled state, so callers run
// ApplyEnabling afterwards, which also needs the method button set here.
void Show(HWND dlg)
{
    const LoadSetRecord* r = s_dyn.rec;
    Win_CheckRadioButton(dlg, IDC_OFF, IDC_MODAL_FREQUENCY, IDC_OFF + MethodIndex(r));
    Lsd_ShowReal(dlg, IDC_G, r->structuralDamping);
    Lsd_ShowReal(dlg, IDC_W3, r->dampingW3);
    Lsd_ShowReal(dlg, IDC_W4, r->dampingW4);
    Dlg_SetInt(dlg, IDC_STEPS, r->transientSteps);
    Lsd_ShowReal(dlg, IDC_TIME_STEP, r->transientTimeStep);
    Dlg_SetInt(dlg, IDC_OUTPUT_INTERVAL, r->transientOutputInterval);
    Dlg_SetInt(dlg, IDC_MODES, r->modesCount);
    Lsd_ShowReal(dlg, IDC_LOW, r->modesLowFreq);
    Lsd_ShowReal(dlg, IDC_HIGH, r->modesHighFreq);
    // A stored option above 2 has no button and shows as the first one; option 1 selects 14102.
    Win_CheckRadioButton(dlg, IDC_MODES_FIRST, IDC_MODES_LAST,
                         IDC_MODES_FIRST + (r->modesOption <= 2 ? r->modesOption : 0));
    Lsd_FillFunctions(dlg, IDC_DAMPING_TABLE, r->modalDampingFunction);
    Lsd_FillFunctions(dlg, IDC_FREQ_FUNCTION, r->freqFunction);
    Lsd_FillFunctions(dlg, IDC_PSD_FUNCTION, r->psdFunction);
}

// Seeks the first record at or after the lowest id, so one lookup answers without walking the
// records.
bool AnyExists(int32_t type) { return !Id_IsNone(Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1)); }

// Starts by giving the method-dependent controls the same state, then switches off the groups the
// method does not use. The order matters: run the other way round, the broad loops would enable
// those groups again.
void ApplyEnabling(HWND dlg)
{
    const int32_t method = Dlg_GetRadio(dlg, IDC_OFF, IDC_MODAL_FREQUENCY, 0);
    const bool on = method != 0;
    const bool modal = method == 2 || method == 4;
    const bool transient = method == 1 || method == 2;
    const bool frequency = method == 3 || method == 4;
    const bool functions = AnyExists(DBT_FUNCTION);
    for (int32_t id = 16001; id <= 16008; id++) Dlg_Enable(dlg, id, on);
    for (int32_t id = 11401; id <= 11410; id++) Dlg_Enable(dlg, id, on);
    for (int32_t id = 17000; id <= 17011; id++) Dlg_Enable(dlg, id, on);
    for (int32_t id = IDC_MODES_FIRST; id <= IDC_MODES_LAST; id++) Dlg_Enable(dlg, id, on);
    // The function combos also need at least one function in the model, since there would be
    // nothing to choose from.
    for (int32_t id = 19000; id <= 19002; id++) Dlg_Enable(dlg, id, on && functions);
    Dlg_Enable(dlg, IDC_DYN_ADVANCED, on);
    // Does not depend on the method, so options can be copied from another set even while the
    // method is off.
    Dlg_Enable(dlg, IDC_COPY, Lsd_SeveralSets());
    if (!modal) {
        for (int32_t id : {16003, 17003, 17004, 17005, IDC_MODES, IDC_LOW, IDC_HIGH, 17006, IDC_DAMPING_TABLE})
            Dlg_Enable(dlg, id, false);
        for (int32_t id = IDC_MODES_FIRST; id <= IDC_MODES_LAST; id++) Dlg_Enable(dlg, id, false);
    }
    // The response controls serve two purposes, and the captions tell which one applies. Frequency
    // methods take this block; with the method off this block and the next both run, and the
    // spectrum captions of the second remain.
    if (!transient) {
        Win_SetDlgItemText(dlg, IDC_RESPONSE_GROUP, "Frequency Response");
        Win_SetDlgItemText(dlg, IDC_RANDOM_GROUP, "Random Analysis Options");
        Win_SetDlgItemText(dlg, IDC_PSD_LABEL, "PSD");
        for (int32_t id : {16002, 17001, 17002, IDC_W3, IDC_W4, 16006, 17007, 17008, 17009, IDC_STEPS, IDC_TIME_STEP,
                           IDC_OUTPUT_INTERVAL})
            Dlg_Enable(dlg, id, false);
    }
    if (!frequency) {
        Win_SetDlgItemText(dlg, IDC_RESPONSE_GROUP, "Response/Shock Spectrum");
        Win_SetDlgItemText(dlg, IDC_RANDOM_GROUP, "Response/Shock Spectrum");
        Win_SetDlgItemText(dlg, IDC_PSD_LABEL, "Damping");
    }
    // This button and the next follow the contents of the model, not the method, so they can be
    // enabled even when the method is off.
    Dlg_Enable(dlg, IDC_MODAL_FREQ, AnyExists(DBT_OUTPUT_SET));
    Dlg_Enable(dlg, IDC_ENFORCED, AnyExists(DBT_NODE) && AnyExists(DBT_ELEMENT) && functions);
}

bool Read(HWND dlg)
{
    LoadSetRecord* r = s_dyn.rec;
    const int32_t method = Dlg_GetRadio(dlg, IDC_OFF, IDC_MODAL_FREQUENCY, 0);
    // The method goes into the record first because the tests below read dynKind and
    // dynFormulation from there.
    StoreMethod(r, method);
    // Off leaves the other options in the record as they were, so they reappear when a method is
    // chosen later.
    if (method == 0) return true;
    if (!Dlg_GetReal(dlg, IDC_G, &r->structuralDamping)) return false;
    // The kind and formulation blocks are independent. Method 2 (modal transient) reads both,
    // method 1 only this one, method 4 only the next, and method 3 neither.
    if (r->dynKind == 1) {
        if (!Dlg_GetReal(dlg, IDC_W3, &r->dampingW3) || !Dlg_GetReal(dlg, IDC_W4, &r->dampingW4)) return false;
        if (!Dlg_GetInt(dlg, IDC_STEPS, &r->transientSteps)) return false;
        if (!Dlg_GetReal(dlg, IDC_TIME_STEP, &r->transientTimeStep)) return false;
        if (!Dlg_GetInt(dlg, IDC_OUTPUT_INTERVAL, &r->transientOutputInterval)) return false;
    }
    if (r->dynFormulation == 2) {
        if (!Dlg_GetInt(dlg, IDC_MODES, &r->modesCount)) return false;
        if (!Dlg_GetReal(dlg, IDC_LOW, &r->modesLowFreq) || !Dlg_GetReal(dlg, IDC_HIGH, &r->modesHighFreq))
            return false;
        r->modesOption = static_cast<uint8_t>(Dlg_GetRadio(dlg, IDC_MODES_FIRST, IDC_MODES_LAST, 0));
        if (!Lsd_GetFunction(dlg, IDC_DAMPING_TABLE, &r->modalDampingFunction)) return false;
    }
    // Read for both kinds, because a transient method uses the same two combos under the spectrum
    // captions.
    if (!Lsd_GetFunction(dlg, IDC_FREQ_FUNCTION, &r->freqFunction)) return false;
    return Lsd_GetFunction(dlg, IDC_PSD_FUNCTION, &r->psdFunction);
}

// Copy... takes the damping, modes, time-step and function choices and the method bytes of
// another set.
void CopyFrom(LoadSetRecord* r, const LoadSetRecord& from)
{
    // Copies a byte range that depends on the member order of LoadSetRecord: from
    // structuralDamping up to, but not including, freqMin. A member moved into or out of that
    // range is silently added to or dropped from the copy, and the range must hold plain data.
    const size_t d0 = offsetof(LoadSetRecord, structuralDamping), d1 = offsetof(LoadSetRecord, freqMin);
    std::memcpy(reinterpret_cast<uint8_t*>(r) + d0, reinterpret_cast<const uint8_t*>(&from) + d0, d1 - d0);
    // These members are assigned by name, so they are copied wherever they stand in the record.
    r->psdFunction = from.psdFunction;
    r->freqFunction = from.freqFunction;
    r->modalDampingFunction = from.modalDampingFunction;
    r->modesCount = from.modesCount;
    r->transientSteps = from.transientSteps;
    r->transientOutputInterval = from.transientOutputInterval;
    r->dynFormulation = from.dynFormulation;
    r->dynKind = from.dynKind;
    r->modesOption = from.modesOption;
    r->massFormulation = from.massFormulation;
    r->dataRecovery = from.dataRecovery;
}

// ---- dialog 285

bool FrequencyKind() { return s_dyn.rec->dynKind == 2; }
// Like FrequencyKind, reads the record and not the buttons of dialog 278, which is current only
// because DynamicProc stores the method before opening dialog 285.
bool ModalFormulation() { return s_dyn.rec->dynFormulation == 2; }

// Narrows the frequency controls to the chosen input type. Type 0, or a method that is not a
// frequency one, disables them; types 2 and 3 add the spread field; type 3 drops the log box. For
// type 2 the fields are thus captioned "Frequencies/Subrange" and "Cluster Value".
void ApplyInputType(HWND dlg)
{
    const bool freq = FrequencyKind();
    const int32_t type = freq ? Lsd_GetChoice(dlg, IDC_INPUT_TYPE) : 0;
    const bool range = freq && type != 0;
    Dlg_Enable(dlg, 17001, range);
    Dlg_Enable(dlg, 17002, range);
    Dlg_Enable(dlg, IDC_FMIN, range);
    Dlg_Enable(dlg, IDC_FMAX, range);
    Dlg_Enable(dlg, IDC_PER_MODE_LABEL, range);
    Dlg_Enable(dlg, IDC_PER_MODE, range);
    Dlg_Enable(dlg, IDC_SPREAD_LABEL, range && type >= 2);
    Dlg_Enable(dlg, IDC_SPREAD, range && type >= 2);
    Dlg_Enable(dlg, IDC_LOG, range && type != 3);
    if (type == 1) Win_SetDlgItemText(dlg, IDC_PER_MODE_LABEL, "No. of Intervals");
    else if (type == 2) Win_SetDlgItemText(dlg, IDC_PER_MODE_LABEL, "Frequencies/Subrange");
    else if (type == 3) Win_SetDlgItemText(dlg, IDC_PER_MODE_LABEL, "Frequencies/Mode");
    if (type == 2) Win_SetDlgItemText(dlg, IDC_SPREAD_LABEL, "Cluster Value");
    else if (type == 3) Win_SetDlgItemText(dlg, IDC_SPREAD_LABEL, "Spread (+/-%)");
}

void InitAdvanced(HWND dlg)
{
    const LoadSetRecord* r = s_dyn.rec;
    Win_CheckRadioButton(dlg, IDC_MASS_FIRST, IDC_MASS_LAST,
                         IDC_MASS_FIRST + (r->massFormulation <= 2 ? r->massFormulation : 0));
    Win_CheckRadioButton(dlg, IDC_RECOVERY_FIRST, IDC_RECOVERY_LAST,
                         IDC_RECOVERY_FIRST + (r->dataRecovery <= 2 ? r->dataRecovery : 0));
    for (int32_t id = IDC_RECOVERY_FIRST; id <= IDC_RECOVERY_LAST; id++) Dlg_Enable(dlg, id, ModalFormulation());
    // The two choices that refer to modes are offered only with the modal formulation. A stored
    // type 3 under a direct method therefore shows as entry 0, and OK then stores 0.
    const int32_t types = ModalFormulation() ? 4 : 2;
    Lsd_FillChoices(dlg, IDC_INPUT_TYPE, kInputTypes, types, r->freqInputType < types ? r->freqInputType : 0);
    Lsd_FillChoices(dlg, IDC_ANSYS_PSD, kAnsysPsd, 5, r->psdTypeAnsys);
    Lsd_FillChoices(dlg, IDC_NASTRAN_PSD, kNastranPsd, 4, r->psdInterpolation);
    Win_CheckDlgButton(dlg, IDC_LOG, r->freqLogInterpolation ? BST_CHECKED : BST_UNCHECKED);
    Lsd_ShowRealNonZero(dlg, IDC_FMIN, r->freqMin);
    Lsd_ShowRealNonZero(dlg, IDC_FMAX, r->freqMax);
    Lsd_ShowIntNonZero(dlg, IDC_PER_MODE, r->freqPerMode);
    Lsd_ShowRealNonZero(dlg, IDC_SPREAD, r->freqCluster);
    // The broad enabling comes first and ApplyInputType then takes back what the type does not
    // use: with type 1 the spread edit 11404 is enabled here and disabled again there.
    const bool freq = FrequencyKind();
    for (int32_t id : {16000, 16001, IDC_INPUT_TYPE, IDC_ANSYS_PSD, IDC_NASTRAN_PSD, IDC_LOG})
        Dlg_Enable(dlg, id, freq);
    for (int32_t id = 17000; id <= 17006; id++) Dlg_Enable(dlg, id, freq);
    for (int32_t id = IDC_FMIN; id <= IDC_SPREAD; id++) Dlg_Enable(dlg, id, freq);
    ApplyInputType(dlg);
}

// Stores only what applies to the method and the input type; other members keep their values. A
// failed field returns false with the earlier ones already written to the shared record.
bool ReadAdvanced(HWND dlg)
{
    LoadSetRecord* r = s_dyn.rec;
    if (r->dynFormulation != 0)
        r->massFormulation = static_cast<uint8_t>(Dlg_GetRadio(dlg, IDC_MASS_FIRST, IDC_MASS_LAST, 0));
    if (ModalFormulation())
        r->dataRecovery = static_cast<uint8_t>(Dlg_GetRadio(dlg, IDC_RECOVERY_FIRST, IDC_RECOVERY_LAST, 0));
    if (!FrequencyKind()) return true;
    const int32_t type = Lsd_GetChoice(dlg, IDC_INPUT_TYPE);
    r->freqInputType = static_cast<uint8_t>(type);
    r->psdTypeAnsys = static_cast<uint8_t>(Lsd_GetChoice(dlg, IDC_ANSYS_PSD));
    r->psdInterpolation = static_cast<uint8_t>(Lsd_GetChoice(dlg, IDC_NASTRAN_PSD));
    // The remaining fields are disabled for type 0, so their possibly blank text must not be read.
    if (type == 0) return true;
    // The spread field belongs to types 2 and 3 alone; for type 1 the stored value stays.
    if (type >= 2 && !Dlg_GetReal(dlg, IDC_SPREAD, &r->freqCluster)) return false;
    if (!Dlg_GetIntInRange(0, ID_LIMIT, dlg, IDC_PER_MODE, &r->freqPerMode)) return false;
    if (!Dlg_GetRealInRange(0.0, REAL_LIMIT, dlg, IDC_FMIN, &r->freqMin)) return false;
    // The minimum just read is the lower bound here, so the two reads cannot be swapped. With a
    // minimum of 50, a maximum of 20 is refused.
    if (!Dlg_GetRealInRange(r->freqMin, REAL_LIMIT, dlg, IDC_FMAX, &r->freqMax)) return false;
    // Type 3 disables the log box, so the flag in the record is left as it was.
    if (type != 3) r->freqLogInterpolation = IsDynamicBoxChecked(dlg, IDC_LOG) ? 1 : 0;
    return true;
}

// Takes its data from s_dyn, not from its parent window. A failed ReadAdvanced keeps the dialog
// open, and a new input type adjusts the controls at once without storing anything.
intptr_t AdvancedProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        InitAdvanced(dlg);
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDCANCEL) Win_EndDialog(dlg, IDCANCEL);
        else if (id == IDOK && ReadAdvanced(dlg)) Win_EndDialog(dlg, IDOK);
        else if (id == IDC_INPUT_TYPE && HIWORD(w) == CBN_SELCHANGE) ApplyInputType(dlg);
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

// Hides the dialog while another one runs with it as parent, then shows it again. The result of
// run is dropped, so the dialog returns in the same way after OK and Cancel. Only a lambda without
// captures converts to this pointer type.
void RunHidden(HWND dlg, bool (*run)(HWND))
{
    Win_ShowWindow(dlg, SW_HIDE);
    run(dlg);
    Win_ShowWindow(dlg, SW_SHOW);
}

intptr_t DynamicProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        Lsd_ShowHeader(dlg, s_dyn.setId, s_dyn.rec);
        Show(dlg);
        ApplyEnabling(dlg);
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        const int32_t code = HIWORD(w);
        if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == IDOK) {
            if (Read(dlg)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDC_MODAL_FREQ && code == BN_CLICKED) {
            const int32_t f = Func_FreqTableFromModes(dlg);
            if (f > 0) {
                // A positive result is stored at once and the combo is filled again with that
                // function selected. Zero or less leaves both alone.
                s_dyn.rec->freqFunction = f;
                Lsd_FillFunctions(dlg, IDC_FREQ_FUNCTION, f);
            }
        } else if (id == IDC_ENFORCED && code == BN_CLICKED) {
            RunHidden(dlg, [](HWND h) { return Load_EnforcedMotion(h); });
        } else if (id == IDC_DYN_ADVANCED && code == BN_CLICKED) {
            // Dialog 285 enables and reads its fields by the method bytes, which would otherwise
            // still hold the method from before the latest button click.
            StoreMethod(s_dyn.rec, Dlg_GetRadio(dlg, IDC_OFF, IDC_MODAL_FREQUENCY, 0));
            RunHidden(dlg, [](HWND h) { return Dlg_Modal(h, IDD_DYNAMIC_ADVANCED, AdvancedProc) == IDOK; });
        } else if (id == IDC_COPY && code == BN_CLICKED) {
            LoadSetRecord from;
            if (Lsd_ChooseSetToCopy(dlg, &from)) {
                // Goes straight into the buffer and then back to the controls, so values typed but
                // not yet read are replaced by what the record holds.
                CopyFrom(s_dyn.rec, from);
                Show(dlg);
                ApplyEnabling(dlg);
            }
        } else if (id >= IDC_OFF && id <= IDC_MODAL_FREQUENCY && code == BN_CLICKED) {
            ApplyEnabling(dlg);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

// Changes accepted in dialog 285 are already in the buffer, but they count only if dialog 278 also
// ends with OK, as anything else returns false.
bool EditDynamic(HWND parent, int32_t setId, LoadSetRecord* buffer)
{
    s_dyn = DynamicDialogState{buffer, setId};
    const intptr_t result = Dlg_Modal(parent, IDD_DYNAMIC, DynamicProc);
    s_dyn = DynamicDialogState{};
    return result == IDOK;
}

}  // namespace

bool Load_SetDynamicOptionsCmd(HWND parent) { return Lsd_EditActiveSet(parent, EditDynamic); }
