// Nonlinear analysis options of a load set: dialog 275 over the command's record buffer and its
// advanced page, dialog 276.
#include <cstring>
#include <initializer_list>

#include "core/records/load_set_record.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "loads/loadsets/cmd/load_set_dlg.h"
#include "loads/loadsets/cmd/load_set_options.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Edits the nonlinear options held in a load set's record. Lsd_EditActiveSet supplies a copy of
// the active set's record, and EditNonlinear publishes it through s_nl to both dialog procedures,
// which have no other access to it. Fields are shown from the copy, the enabling then follows the
// boxes and buttons on screen, and OK reads the fields back into the copy. The advanced page,
// Defaults and Copy change the same copy directly, and nothing reaches the model unless the main
// dialog ends with OK.
constexpr int32_t IDD_NONLINEAR = 275, IDD_NONLINEAR_ADVANCED = 276;
constexpr int32_t IDC_NLSET_OFF = 14001, IDC_STATIC_TYPE = 14002, IDC_CREEP = 14003, IDC_TRANSIENT = 14004;
constexpr int32_t IDC_INCREMENTS = 11401, IDC_TIME_INCREMENT = 11402, IDC_MAX_ITERATIONS = 11403;
constexpr int32_t IDC_DISP_TOL = 11405, IDC_LOAD_TOL = 11406, IDC_WORK_TOL = 11407;
constexpr int32_t IDC_USE_DISP = 13001, IDC_USE_LOAD = 13002, IDC_USE_WORK = 13003, IDC_ARC_LENGTH = 13004;
constexpr int32_t IDC_LINE_SEARCH = 13005, IDC_QUASI_NEWTON = 13006, IDC_BISECTION = 13007;
constexpr int32_t IDC_UPDATE_METHOD = 19000, IDC_INTERMEDIATE = 19001, IDC_UPDATE_ITERATIONS = 11408;
constexpr int32_t IDC_EVERY_NTH = 11409, IDC_STRATEGY_FIRST = 14101, IDC_STRATEGY_MODIFIED = 14103;
constexpr int32_t IDC_NLSET_ADVANCED = 12001, IDC_DEFAULTS = 12002, IDC_NLSET_COPY = 12508;
constexpr int32_t IDC_COUNT_LABEL = 17000, IDC_TIME_LABEL = 17001, IDC_EVERY_LABEL = 17006;
constexpr int32_t NLSET_ID_LIMIT = 99999999;

// The position of a text in these three lists is the number stored in the record, for example 2
// for "ITER". Reordering or inserting entries would change the meaning of stored records, and the
// counts passed to Lsd_FillChoices are written by hand.
const char* const kUpdateMethods[] = {"Default", "AUTO", "ITER", "SEMI", "TSTEP", "ADAPT"};
const char* const kIntermediate[] = {"Default", "YES", "NO", "ALL"};
const char* const kConstraintTypes[] = {"Default", "Crisfield", "Riks", "Modified Riks"};

// Shared by the main dialog and the advanced page nested in it. It is set just before the main
// dialog runs and cleared right after, so rec is valid only in between.
struct NonlinearDialogState {
    LoadSetRecord* rec;  // the command's record buffer
    int32_t setId;
};
NonlinearDialogState s_nl;

// Values written by Defaults...
void WriteDefaults(LoadSetRecord* r)
{
    r->arcScale = 0.0;
    r->arcMaxAdjust = 4.0;
    r->arcMinAdjust = 0.25;
    r->nlBounds = 0.75;
    r->nlDispTol = 0.001;
    r->nlLoadTol = 0.001;
    r->nlWorkTol = 1e-7;
    r->nlStressFraction = 0.2;
    r->nlLineSearchTol = 0.5;
    r->nlMaxAdjusted = 20.0;
    r->nlMaxRotation = 20.0;
    r->nlMinStability = 0.1;
    r->nlTimeIncrement = 0.0;
    r->arcConstraintType = 1;
    r->arcDesiredIterations = 12;
    r->arcMaxIncrements = 20;
    r->nlMaxDiverging = 3;
    r->nlDominantPeriodSteps = 0;
    r->nlIncrements = 0;
    r->nlIntermediateOutput = 2;
    r->nlStiffnessIterations = 5;
    r->nlMaxBisections = 5;
    r->nlMaxIterations = 25;
    r->nlMaxLineSearches = 4;
    r->nlOutputEvery = 1;
    r->nlQuasiNewtonVectors = 25;
    r->nlArcLengthOn = 0;
    r->nlStiffnessMethod = 0;
    r->nlSkipFactor = 5;
    r->nlStrategy = 0;
    // Selects the static solution, whose button is 14001 + 1 = 14002. With the flags below, the
    // load and work tolerances are active and the displacement tolerance is off.
    r->nlSolutionType = 1;
    r->nlUseDispTol = 0;
    r->nlUseLoadTol = 1;
    r->nlUseWorkTol = 1;
    r->nlLineSearchOff = 0;
    r->nlQuasiNewtonOff = 0;
    r->nlBisectionOff = 0;
}

// Copy... takes the solution parameters of another set; the strategy override and the three
// switched-off flags stay.
void CopyNonlinearFrom(LoadSetRecord* r, const LoadSetRecord& from)
{
    // Copies by position in the record: all that lies from arcScale up to, but not including,
    // modesLowFreq. A field moved into or out of that span is copied, or no longer copied, without
    // any change here.
    const size_t doubles = offsetof(LoadSetRecord, modesLowFreq);
    const size_t d0 = offsetof(LoadSetRecord, arcScale);
    std::memcpy(reinterpret_cast<uint8_t*>(r) + d0, reinterpret_cast<const uint8_t*>(&from) + d0, doubles - d0);
    // The second span works the same way and ends before nlStrategy, which is how the strategy is
    // left out. The type and the three tolerance flags are then copied one by one.
    const size_t i0 = offsetof(LoadSetRecord, arcConstraintType), i1 = offsetof(LoadSetRecord, nlStrategy);
    std::memcpy(reinterpret_cast<uint8_t*>(r) + i0, reinterpret_cast<const uint8_t*>(&from) + i0, i1 - i0);
    r->nlSolutionType = from.nlSolutionType;
    r->nlUseDispTol = from.nlUseDispTol;
    r->nlUseLoadTol = from.nlUseLoadTol;
    r->nlUseWorkTol = from.nlUseWorkTol;
}

// Fills the controls from the buffer and does not touch their enabling. Callers run
// ApplyNonlinearEnabling afterwards, because that function looks at the buttons and boxes set
// here.
void ShowNonlinearFields(HWND dlg)
{
    const LoadSetRecord* r = s_nl.rec;
    // The four buttons have consecutive IDs in the order of the stored type, so type 3 checks
    // 14004. A type above 3 is shown as off.
    Win_CheckRadioButton(dlg, IDC_NLSET_OFF, IDC_TRANSIENT,
                         IDC_NLSET_OFF + (r->nlSolutionType <= 3 ? r->nlSolutionType : 0));
    Dlg_SetInt(dlg, IDC_INCREMENTS, r->nlIncrements);
    Lsd_ShowRealNonZero(dlg, IDC_TIME_INCREMENT, r->nlTimeIncrement);
    Lsd_ShowIntNonZero(dlg, IDC_MAX_ITERATIONS, r->nlMaxIterations);
    Win_CheckDlgButton(dlg, IDC_USE_DISP, r->nlUseDispTol ? BST_CHECKED : BST_UNCHECKED);
    Win_CheckDlgButton(dlg, IDC_USE_LOAD, r->nlUseLoadTol ? BST_CHECKED : BST_UNCHECKED);
    Win_CheckDlgButton(dlg, IDC_USE_WORK, r->nlUseWorkTol ? BST_CHECKED : BST_UNCHECKED);
    Lsd_ShowRealNonZero(dlg, IDC_DISP_TOL, r->nlDispTol);
    Lsd_ShowRealNonZero(dlg, IDC_LOAD_TOL, r->nlLoadTol);
    Lsd_ShowRealNonZero(dlg, IDC_WORK_TOL, r->nlWorkTol);
    Lsd_FillChoices(dlg, IDC_UPDATE_METHOD, kUpdateMethods, 6, r->nlStiffnessMethod);
    Lsd_ShowIntNonZero(dlg, IDC_UPDATE_ITERATIONS, r->nlStiffnessIterations);
    Lsd_FillChoices(dlg, IDC_INTERMEDIATE, kIntermediate, 4, r->nlIntermediateOutput);
    Lsd_ShowIntNonZero(dlg, IDC_EVERY_NTH, r->nlOutputEvery);
    Win_CheckDlgButton(dlg, IDC_ARC_LENGTH, r->nlArcLengthOn ? BST_CHECKED : BST_UNCHECKED);
    Win_CheckRadioButton(dlg, IDC_STRATEGY_FIRST, IDC_STRATEGY_MODIFIED,
                         IDC_STRATEGY_FIRST + (r->nlStrategy >= 0 && r->nlStrategy <= 2 ? r->nlStrategy : 0));
    // These three are stored as "off" flags, so the check mark is the inverse of the value: a
    // record with zeros shows all three boxes checked.
    Win_CheckDlgButton(dlg, IDC_LINE_SEARCH, r->nlLineSearchOff ? BST_UNCHECKED : BST_CHECKED);
    Win_CheckDlgButton(dlg, IDC_QUASI_NEWTON, r->nlQuasiNewtonOff ? BST_UNCHECKED : BST_CHECKED);
    Win_CheckDlgButton(dlg, IDC_BISECTION, r->nlBisectionOff ? BST_UNCHECKED : BST_CHECKED);
}

bool IsNonlinearBoxChecked(HWND dlg, int32_t id) { return Win_IsDlgButtonChecked(dlg, id) == BST_CHECKED; }

// Derives the enabled state of the controls from what is checked on screen, not from the buffer,
// so it can run after every click before anything is read. Whole ID ranges are switched first and
// single controls refined afterwards; the order matters because the ranges include controls the
// later lines disable again.
void ApplyNonlinearEnabling(HWND dlg)
{
    const bool off = IsNonlinearBoxChecked(dlg, IDC_NLSET_OFF);
    const bool on = !off;
    for (int32_t id = 16000; id <= 16005; id++) Dlg_Enable(dlg, id, on);
    for (int32_t id = 11401; id <= 11409; id++) Dlg_Enable(dlg, id, on);
    for (int32_t id = 17000; id <= 17006; id++) Dlg_Enable(dlg, id, on);
    for (int32_t id :
         {IDC_USE_DISP, IDC_USE_LOAD, IDC_USE_WORK, IDC_UPDATE_METHOD, IDC_INTERMEDIATE, IDC_NLSET_ADVANCED})
        Dlg_Enable(dlg, id, on);
    if (on) {
        // A tolerance can be typed only while its box is checked, which matches ReadTolerance
        // skipping the field of an unchecked box.
        Dlg_Enable(dlg, IDC_DISP_TOL, IsNonlinearBoxChecked(dlg, IDC_USE_DISP));
        Dlg_Enable(dlg, IDC_LOAD_TOL, IsNonlinearBoxChecked(dlg, IDC_USE_LOAD));
        Dlg_Enable(dlg, IDC_WORK_TOL, IsNonlinearBoxChecked(dlg, IDC_USE_WORK));
    }
    Dlg_Enable(dlg, IDC_NLSET_COPY, Lsd_SeveralSets());
    const bool transient = IsNonlinearBoxChecked(dlg, IDC_TRANSIENT);
    // Overrides the range loops above, which have already enabled 17006 and 11409 for any solution
    // type but off.
    Dlg_Enable(dlg, IDC_EVERY_LABEL, on && transient);
    Dlg_Enable(dlg, IDC_EVERY_NTH, on && transient);
    const bool isStatic = IsNonlinearBoxChecked(dlg, IDC_STATIC_TYPE);
    // Arc length goes with the static type only. Clearing the box as well as disabling it makes
    // ReadNonlinearFields store 0 after a switch to creep or transient.
    if (!isStatic) Win_CheckDlgButton(dlg, IDC_ARC_LENGTH, BST_UNCHECKED);
    Dlg_Enable(dlg, IDC_ARC_LENGTH, isStatic);
    if (IsNonlinearBoxChecked(dlg, IDC_CREEP) || transient) {
        Win_SetDlgItemText(dlg, IDC_COUNT_LABEL, "Number of Time Steps");
        Dlg_Enable(dlg, IDC_TIME_LABEL, on);
        Dlg_Enable(dlg, IDC_TIME_INCREMENT, on);
    } else {
        Win_SetDlgItemText(dlg, IDC_COUNT_LABEL, "Number of Increments");
        // Types without time steps get a time increment of 0, so a value typed earlier under creep
        // or transient is not carried into the record. Disabling the field alone would not do
        // that, because it is still read on OK.
        Dlg_SetReal(dlg, IDC_TIME_INCREMENT, 0.0, 10, 7);
        Dlg_Enable(dlg, IDC_TIME_LABEL, false);
        Dlg_Enable(dlg, IDC_TIME_INCREMENT, false);
    }
    for (int32_t id = IDC_STRATEGY_FIRST; id <= IDC_STRATEGY_MODIFIED; id++) Dlg_Enable(dlg, id, on);
    // The three method boxes count only under the third strategy, the same case in which
    // ReadNonlinearFields stores them.
    const bool modified = on && IsNonlinearBoxChecked(dlg, IDC_STRATEGY_MODIFIED);
    for (int32_t id : {IDC_LINE_SEARCH, IDC_QUASI_NEWTON, IDC_BISECTION}) Dlg_Enable(dlg, id, modified);
}

// Stores the flag in either case but the number only when the box is checked, so an unchecked
// tolerance keeps its earlier value in the record. An unchecked box can therefore never make the
// read fail.
bool ReadTolerance(HWND dlg, int32_t box, int32_t field, uint8_t* use, double* value)
{
    *use = IsNonlinearBoxChecked(dlg, box) ? 1 : 0;
    return *use == 0 || Dlg_GetReal(dlg, field, value);
}

// Reads the fields into the buffer in the dialog's order; false at the first failure (what was
// read before it stays in the buffer).
bool ReadNonlinearFields(HWND dlg)
{
    LoadSetRecord* r = s_nl.rec;
    r->nlSolutionType = static_cast<uint8_t>(Dlg_GetRadio(dlg, IDC_NLSET_OFF, IDC_TRANSIENT, 0));
    // With the analysis off the other fields are neither checked nor read, and the buffer keeps
    // their earlier values for a later return to another type.
    if (r->nlSolutionType == 0) return true;
    if (!Dlg_GetInt(dlg, IDC_INCREMENTS, &r->nlIncrements)) return false;
    if (!Dlg_GetReal(dlg, IDC_TIME_INCREMENT, &r->nlTimeIncrement)) return false;
    if (!Dlg_GetInt(dlg, IDC_MAX_ITERATIONS, &r->nlMaxIterations)) return false;
    if (!ReadTolerance(dlg, IDC_USE_DISP, IDC_DISP_TOL, &r->nlUseDispTol, &r->nlDispTol)) return false;
    if (!ReadTolerance(dlg, IDC_USE_LOAD, IDC_LOAD_TOL, &r->nlUseLoadTol, &r->nlLoadTol)) return false;
    if (!ReadTolerance(dlg, IDC_USE_WORK, IDC_WORK_TOL, &r->nlUseWorkTol, &r->nlWorkTol)) return false;
    r->nlStiffnessMethod = Lsd_GetChoice(dlg, IDC_UPDATE_METHOD);
    const int32_t strategy = Dlg_GetRadio(dlg, IDC_STRATEGY_FIRST, IDC_STRATEGY_MODIFIED, 0);
    // The third strategy needs at least 1 iteration before an update; for the other two any
    // integer the field accepts will do.
    if (strategy == 2) {
        if (!Dlg_GetIntInRange(1, NLSET_ID_LIMIT, dlg, IDC_UPDATE_ITERATIONS, &r->nlStiffnessIterations)) return false;
    } else if (!Dlg_GetInt(dlg, IDC_UPDATE_ITERATIONS, &r->nlStiffnessIterations)) {
        return false;
    }
    r->nlIntermediateOutput = Lsd_GetChoice(dlg, IDC_INTERMEDIATE);
    if (!Dlg_GetInt(dlg, IDC_EVERY_NTH, &r->nlOutputEvery)) return false;
    r->nlArcLengthOn = IsNonlinearBoxChecked(dlg, IDC_ARC_LENGTH) ? 1 : 0;
    r->nlStrategy = strategy;
    // Under the other strategies the boxes are disabled and the flags stay as they were in the
    // buffer.
    if (strategy == 2) {
        r->nlLineSearchOff = IsNonlinearBoxChecked(dlg, IDC_LINE_SEARCH) ? 0 : 1;
        r->nlQuasiNewtonOff = IsNonlinearBoxChecked(dlg, IDC_QUASI_NEWTON) ? 0 : 1;
        r->nlBisectionOff = IsNonlinearBoxChecked(dlg, IDC_BISECTION) ? 0 : 1;
    }
    return true;
}

// ---- dialog 276

struct AdvancedField {
    int32_t control;
    bool isInt;
    size_t offset;
};
// Both ShowAdvanced and ReadNonlinearAdvanced run over this table, so a new numeric field needs
// only a row here. The control IDs repeat those of the main dialog but belong to a different
// window.
const AdvancedField kAdvanced[] = {
    {11401, false, offsetof(LoadSetRecord, arcMinAdjust)},
    {11402, false, offsetof(LoadSetRecord, arcMaxAdjust)},
    {11403, false, offsetof(LoadSetRecord, arcScale)},
    {11404, true, offsetof(LoadSetRecord, arcDesiredIterations)},
    {11405, true, offsetof(LoadSetRecord, arcMaxIncrements)},
    {11406, true, offsetof(LoadSetRecord, nlSkipFactor)},
    {11407, true, offsetof(LoadSetRecord, nlDominantPeriodSteps)},
    {11408, false, offsetof(LoadSetRecord, nlBounds)},
    {11409, false, offsetof(LoadSetRecord, nlMinStability)},
    {11410, true, offsetof(LoadSetRecord, nlMaxDiverging)},
    {11411, true, offsetof(LoadSetRecord, nlQuasiNewtonVectors)},
    {11412, true, offsetof(LoadSetRecord, nlMaxLineSearches)},
    {11413, false, offsetof(LoadSetRecord, nlLineSearchTol)},
    {11414, true, offsetof(LoadSetRecord, nlMaxBisections)},
    {11415, false, offsetof(LoadSetRecord, nlMaxRotation)},
    {11416, false, offsetof(LoadSetRecord, nlStressFraction)},
    {11417, false, offsetof(LoadSetRecord, nlMaxAdjusted)},
    {11418, false, offsetof(LoadSetRecord, structuralDamping)},
    {11419, false, offsetof(LoadSetRecord, dampingW3)},
    {11420, false, offsetof(LoadSetRecord, dampingW4)},
};

void ShowAdvanced(HWND dlg)
{
    Lsd_ShowHeader(dlg, s_nl.setId, s_nl.rec);
    Lsd_FillChoices(dlg, 19000, kConstraintTypes, 4, s_nl.rec->arcConstraintType);
    uint8_t* base = reinterpret_cast<uint8_t*>(s_nl.rec);
    for (const AdvancedField& f : kAdvanced) {
        if (f.isInt) {
            int32_t v;
            // The member is reached through a byte offset, so memcpy moves the value without
            // casting the address to a typed pointer.
            std::memcpy(&v, base + f.offset, sizeof v);
            Lsd_ShowIntNonZero(dlg, f.control, v);
        } else {
            double v;
            std::memcpy(&v, base + f.offset, sizeof v);
            Lsd_ShowRealNonZero(dlg, f.control, v);
        }
    }
}

// Values go into the shared buffer one at a time in table order. A field that fails ends the loop
// and keeps the page open, with the rows before it already stored.
bool ReadNonlinearAdvanced(HWND dlg)
{
    s_nl.rec->arcConstraintType = Lsd_GetChoice(dlg, 19000);
    uint8_t* base = reinterpret_cast<uint8_t*>(s_nl.rec);
    for (const AdvancedField& f : kAdvanced) {
        if (f.isInt) {
            int32_t v = 0;
            if (!Dlg_GetInt(dlg, f.control, &v)) return false;
            std::memcpy(base + f.offset, &v, sizeof v);
        } else {
            double v = 0.0;
            if (!Dlg_GetReal(dlg, f.control, &v)) return false;
            std::memcpy(base + f.offset, &v, sizeof v);
        }
    }
    return true;
}

intptr_t NonlinearAdvancedProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        ShowAdvanced(dlg);
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDCANCEL) Win_EndDialog(dlg, IDCANCEL);
        else if (id == IDOK && ReadNonlinearAdvanced(dlg)) Win_EndDialog(dlg, IDOK);
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

intptr_t NonlinearProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        Lsd_ShowHeader(dlg, s_nl.setId, s_nl.rec);
        ShowNonlinearFields(dlg);
        ApplyNonlinearEnabling(dlg);
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        const int32_t code = HIWORD(w);
        if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == IDOK) {
            if (ReadNonlinearFields(dlg)) {
                LoadSetRecord* r = s_nl.rec;
                // A transient analysis needs dynamic settings, so 1 and 1 are filled in when both
                // are still 0. If either is already set, for example a formulation of 2, both stay
                // as they are.
                if (r->nlSolutionType == 3 && r->dynFormulation == 0 && r->dynKind == 0) {
                    r->dynFormulation = 1;
                    r->dynKind = 1;
                }
                Win_EndDialog(dlg, IDOK);
            }
        } else if (id == IDC_NLSET_ADVANCED && code == BN_CLICKED) {
            // The result is not needed: on OK the page has already written to the shared buffer,
            // and those values are saved only if the main dialog also ends with OK.
            Dlg_Modal(dlg, IDD_NONLINEAR_ADVANCED, NonlinearAdvancedProc);
        } else if (id == IDC_DEFAULTS && code == BN_CLICKED) {
            // Replaces the values in the buffer, including those of the advanced page, and then
            // redraws. Cancel still discards them, since only the copy has changed.
            WriteDefaults(s_nl.rec);
            ShowNonlinearFields(dlg);
            ApplyNonlinearEnabling(dlg);
        } else if (id == IDC_NLSET_COPY && code == BN_CLICKED) {
            LoadSetRecord from;
            // from is uninitialized until the call returns true, so it is used only inside this
            // branch.
            if (Lsd_ChooseSetToCopy(dlg, &from)) {
                CopyNonlinearFrom(s_nl.rec, from);
                ShowNonlinearFields(dlg);
                ApplyNonlinearEnabling(dlg);
            }
        } else if ((id >= IDC_NLSET_OFF && id <= IDC_TRANSIENT) ||
                   (id >= IDC_STRATEGY_FIRST && id <= IDC_STRATEGY_MODIFIED) || id == IDC_USE_DISP ||
                   id == IDC_USE_LOAD || id == IDC_USE_WORK) {
            if (code == BN_CLICKED) ApplyNonlinearEnabling(dlg);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

// Has the signature Lsd_EditActiveSet expects of its edit step; returning false makes that
// function drop the buffer without writing.
bool EditNonlinear(HWND parent, int32_t setId, LoadSetRecord* buffer)
{
    s_nl = NonlinearDialogState{buffer, setId};
    const intptr_t result = Dlg_Modal(parent, IDD_NONLINEAR, NonlinearProc);
    s_nl = NonlinearDialogState{};
    return result == IDOK;
}

}  // namespace

bool Load_SetNonlinearOptionsCmd(HWND parent) { return Lsd_EditActiveSet(parent, EditNonlinear); }
