// Dialogs 416 "nCode Load Selection" and 417 "nCode Material Selection": the per-entry data of
// the job's load and material tables, edited one entry at a time in the dialog's group box.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/msg/message_ask.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/util/file_util.h"
#include "core/util/txt_format.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "input/file_dialog.h"
#include "interfaces/cmd/dialog_buttons.h"
#include "interfaces/links/cmd/fatigue_dialogs.h"
#include "interfaces/links/fatigue_dac.h"
#include "interfaces/links/fatigue_job.h"
#include "interfaces/links/links_messages.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Two dialog procedures edit the load and material tables of the job that FatigueActiveJob points
// to, writing into that job directly. Opening a dialog fills its list box through a Fill function,
// which also shows one entry in the group box. The box's caption carries the shown entry's ID, and
// the Store functions use that ID to find where the fields belong. Picking another line first
// stores the old entry, then refills the list around the new line. OK stores the shown entry and
// closes the dialog only when the store succeeds.
enum : int32_t {
    FTT_CONSTANT = 14001,
    FTT_VARIABLE = 14002,
    FTT_PEAK_TO_PEAK = 14101,
    FTT_ZERO_TO_PEAK = 14102,
    FTT_SCALED = 14103,
    FTT_MIN = 10501,
    FTT_MAX = 10502,
    FTT_HISTORY = 11401,
    FTT_DIVISOR = 10503,
    FTT_BROWSE = 12511,
    FTT_INFO = 12003,
    FTT_LIST = 18000,
    FTT_CAPTION = 16001,
    // dialog 417
    FTT_GENERATE = 14001,
    // Dialog 416 uses the same numbers for other controls: 14002 is FTT_VARIABLE there and
    // FTT_SELECT here, so an ID has a meaning only together with its dialog.
    FTT_SELECT = 14002,
    FTT_KIND = 19000,
    FTT_UTS = 10501,
    FTT_MODULUS = 10502,
    FTT_UTS_UNITS = 17009,
    FTT_MODULUS_UNITS = 17010,
    FTT_DATABASE_MATERIAL = 19003,
    FTT_DATABASE_LABEL = 30000,
    FTT_DATABASE_NAME = 30001,
    FTT_KF = 10503,
    FTT_FINISH = 19001,
    FTT_TREATMENT = 19002,
    FTT_MATERIAL_DATABASE = 12001,
    FTT_UPDATE_DATABASE = 12002,
    FTT_LINE_CHARS = 400,
};

// FttShowLoadMode shows either this group or FTT_HISTORY_CONTROLS, so a control that belongs to
// one loading mode has to be listed in its array to disappear in the other.
constexpr int32_t FTT_SCALING_CONTROLS[] = {FTT_PEAK_TO_PEAK, FTT_ZERO_TO_PEAK, FTT_SCALED, 17001, FTT_MIN, 17002, FTT_MAX};
constexpr int32_t FTT_HISTORY_CONTROLS[] = {17003, FTT_HISTORY, FTT_BROWSE, 17004, FTT_DIVISOR, FTT_INFO,
                                            12007, 12008, 12001, 12002, 12004, 12005, 12006};
constexpr int32_t FTT_GENERATE_CONTROLS[] = {17001, FTT_KIND, 17002, FTT_UTS, FTT_UTS_UNITS, 17003, FTT_MODULUS,
                                             FTT_MODULUS_UNITS};
constexpr int32_t FTT_SELECT_CONTROLS[] = {FTT_DATABASE_MATERIAL, FTT_DATABASE_LABEL, FTT_DATABASE_NAME,
                                           FTT_MATERIAL_DATABASE, FTT_UPDATE_DATABASE};

// A text's position is the number kept in the entry's kind, so inserting or reordering texts
// changes what stored numbers mean: kind 1 is "Steel". The same holds for the finishes, where 4 is
// "Poor Machined", and for the treatments.
constexpr const char* FTT_KINDS[] = {"Must Be Specified", "Steel", "Aluminum", "Titanium"};
constexpr const char* FTT_FINISHES[] = {"No Finish",     "Ground",    "Good Machined", "Avg Machined",
                                        "Poor Machined", "Hot Rolled", "Forged",       "Cast",
                                        "Water Corroded", "Seawater Corroded"};
constexpr const char* FTT_TREATMENTS[] = {"No Treatment", "Nitrided", "Cold Rolled", "Shot Peened"};
constexpr const char* FTT_UNIT_NAMES[] = {"MPa", "Pascals", "KSI", "PSI", "kg/m^2"};

int32_t FttSelection(HWND dlg)
{
    const LRESULT k = Win_SendDlgItemMessage(dlg, FTT_LIST, LB_GETCURSEL, 0, 0);
    // LB_GETCURSEL gives LB_ERR, which is -1, when no line is selected; the first line then stands
    // in.
    return k < 0 ? 0 : static_cast<int32_t>(k);
}

// The ID at the front of the group box's caption ("ID..title"); 0 when none.
int32_t FttCaptionId(HWND dlg)
{
    char caption[DLG_TEXT_SIZE] = "";
    Win_GetDlgItemText(dlg, FTT_CAPTION, caption, sizeof caption);
    // strtol stops at the first character that cannot belong to a number, so "12..Bracket" gives
    // 12 and an empty caption gives 0.
    return static_cast<int32_t>(std::strtol(caption, nullptr, 10));
}

// Besides labelling the box, the caption records which entry is on show, and FttCaptionId reads it
// back before a store. The ID has to stay in front, where cutting off a long title cannot remove
// it.
void FttSetCaption(HWND dlg, int32_t id, const char* title)
{
    char caption[DLG_TEXT_SIZE];
    std::snprintf(caption, sizeof caption, "%ld..%s", static_cast<long>(id), title);
    Win_SetDlgItemText(dlg, FTT_CAPTION, caption);
}

void FttShowAll(HWND dlg, const int32_t* ids, size_t n, bool on)
{
    for (size_t k = 0; k < n; ++k) Dlg_ShowEnable(dlg, ids[k], on);
}

bool FttVariable(HWND dlg) { return Win_IsChecked(dlg, FTT_VARIABLE); }

// Works from the radio buttons, not from the job, so the buttons must be set before this is
// called.
void FttShowLoadMode(HWND dlg)
{
    const bool variable = FttVariable(dlg);
    FttShowAll(dlg, FTT_SCALING_CONTROLS, std::size(FTT_SCALING_CONTROLS), !variable);
    FttShowAll(dlg, FTT_HISTORY_CONTROLS, std::size(FTT_HISTORY_CONTROLS), variable);
    if (!variable) {
        const bool scaled = Win_IsChecked(dlg, FTT_SCALED);
        // Comes after FttShowAll, which handles Min and Max with the rest of their group; these
        // two calls then leave them open for typing only under FTT_SCALED.
        Dlg_Enable(dlg, FTT_MIN, scaled);
        Dlg_Enable(dlg, FTT_MAX, scaled);
    }
}

void FttShowLoadEntry(HWND dlg, int32_t index)
{
    FatigueJob* job = FatigueActiveJob;
    // An index outside the table leaves the box as it was; this covers index 0 with an empty
    // table.
    if (index < 0 || index >= static_cast<int32_t>(job->loads.size())) return;
    const FatigueLoadEntry& e = job->loads[static_cast<size_t>(index)];
    FttSetCaption(dlg, e.setId, e.title);
    Win_SetDlgItemText(dlg, FTT_HISTORY, e.timeHistory);
    Dlg_SetReal(dlg, FTT_DIVISOR, e.divisor, 10, 7);
}

void FttSetScale(HWND dlg, double lo, double hi)
{
    Dlg_SetReal(dlg, FTT_MIN, lo, 10, 7);
    Dlg_SetReal(dlg, FTT_MAX, hi, 10, 7);
}

bool FttGenerate(HWND dlg) { return Win_IsChecked(dlg, FTT_GENERATE); }

// With checkMethod true the Generate/Select buttons are set from the entry's stored method. With
// false they stay as the user clicked them, and only the fields are redrawn to suit.
void FttShowMaterialEntry(HWND dlg, int32_t index, bool checkMethod)
{
    FatigueJob* job = FatigueActiveJob;
    if (index < 0 || index >= static_cast<int32_t>(job->materials.size())) return;
    const FatigueMaterialEntry& e = job->materials[static_cast<size_t>(index)];
    FttSetCaption(dlg, e.materialId, e.title);
    // Has to precede FttGenerate below, which reads these buttons to decide which group of
    // controls appears. Method 1 means Select; any other value falls to Generate.
    if (checkMethod) Win_CheckRadioButton(dlg, FTT_GENERATE, FTT_SELECT, e.method == 1 ? FTT_SELECT : FTT_GENERATE);
    const bool generate = FttGenerate(dlg);
    FttShowAll(dlg, FTT_GENERATE_CONTROLS, std::size(FTT_GENERATE_CONTROLS), generate);
    FttShowAll(dlg, FTT_SELECT_CONTROLS, std::size(FTT_SELECT_CONTROLS), !generate);
    if (generate) {
        Fatigue_FillCombo(dlg, FTT_KIND, FTT_KINDS, 4, e.kind);
        Dlg_SetReal(dlg, FTT_UTS, e.uts, 10, 7);
        Dlg_SetReal(dlg, FTT_MODULUS, e.youngsModulus, 10, 7);
    } else {
        Win_SetDlgItemText(dlg, FTT_DATABASE_MATERIAL, e.databaseMaterial);
        Win_SetDlgItemText(dlg, FTT_DATABASE_NAME, e.databaseName);
    }
    Dlg_SetReal(dlg, FTT_KF, e.kf, 10, 7);
    Fatigue_FillCombo(dlg, FTT_FINISH, FTT_FINISHES, static_cast<int32_t>(std::size(FTT_FINISHES)), e.finish);
    Fatigue_FillCombo(dlg, FTT_TREATMENT, FTT_TREATMENTS, 4, e.treatment);
}

}  // namespace

void Fatigue_FillLoadList(HWND dlg, int32_t selection)
{
    FatigueJob* job = FatigueActiveJob;
    // The table must exist before the loop below reads it; list line k then stands for
    // job->loads[k], which is why a list selection can serve as a table index.
    Fatigue_BuildLoadTable(job);
    Win_SendDlgItemMessage(dlg, FTT_LIST, LB_RESETCONTENT, 0, 0);
    char line[FTT_LINE_CHARS];
    for (const FatigueLoadEntry& e : job->loads) {
        Fatigue_LoadLine(e, line, sizeof line);
        Win_SendDlgItemMessage(dlg, FTT_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
    }
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the entry has to be shown explicitly, and refilling
    // from within the selection handler does not trigger that handler again.
    Win_SendDlgItemMessage(dlg, FTT_LIST, LB_SETCURSEL, static_cast<WPARAM>(selection), 0);
    FttShowLoadEntry(dlg, selection);
}

// Constant loading is stored for the job as a whole, variable loading in the single entry named by
// the caption. The list selection cannot name that entry, because it has already moved to the new
// line when LBN_SELCHANGE arrives.
bool Fatigue_StoreLoadEntry(HWND dlg, bool final)
{
    FatigueJob* job = FatigueActiveJob;
    if (!FttVariable(dlg)) {
        job->amplitudeMode = Dlg_GetRadio(dlg, FTT_PEAK_TO_PEAK, FTT_SCALED, 0);
        // Mode 2 is FTT_SCALED, the third button of the group. The other two modes leave scaleMin
        // and scaleMax in the job untouched.
        if (job->amplitudeMode == 2) {
            double lo = 0, hi = 0;
            if (!Dlg_GetReal(dlg, FTT_MIN, &lo)) return false;
            // Min is read first because it is the lower limit for Max: with Min 2, the range for
            // Max runs from 2 to 9.99e30. Both reach the job only after both are accepted.
            if (!Dlg_GetRealInRange(lo, 9.99e30, dlg, FTT_MAX, &hi)) return false;
            job->scaleMin = lo;
            job->scaleMax = hi;
        }
    } else {
        // -1 marks variable loading, keeping it apart from the button positions 0 to 2 of the
        // constant modes.
        job->amplitudeMode = -1;
        // When no entry has the caption's ID, nothing is stored and the call still succeeds.
        if (FatigueLoadEntry* e = Fatigue_FindLoad(job, FttCaptionId(dlg))) {
            Dlg_GetText(dlg, FTT_HISTORY, e->timeHistory, sizeof e->timeHistory);
            double divisor = e->divisor;
            if (!Dlg_GetReal(dlg, FTT_DIVISOR, &divisor)) return false;
            e->divisor = divisor;
        }
    }
    // The selection is read before the call, since the refill empties the list and loses it.
    // Refilling also brings the edited values into the list lines.
    if (!final) Fatigue_FillLoadList(dlg, FttSelection(dlg));
    return true;
}

void Fatigue_ShowTimeHistoryInfo(HWND dlg)
{
    char name[FATIGUE_PATH_CHARS] = "";
    Dlg_GetText(dlg, FTT_HISTORY, name, sizeof name);
    Txt_Trim(name);
    FatigueDacInfo info{};
    const int32_t r = Fatigue_ReadDacHeader(name, &info);
    // A blank name ends here as well, because Fatigue_ReadDacHeader reports it as missing without
    // trying to open a file.
    if (r == FATIGUE_DAC_MISSING) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, name, Txt_SystemErrorText());
        return;
    }
    // A header that is too short and one with an impossible point count share this message.
    if (r != FATIGUE_DAC_OK) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, FTG_MSG_BAD_HEADER, name);
        return;
    }
    char lo[32], hi[32], rms[32];
    Txt_FormatRealTo(info.minimum, 10, 7, lo);
    Txt_FormatRealTo(info.maximum, 10, 7, hi);
    Txt_FormatRealTo(info.rms, 10, 7, rms);
    Msg_Ask(MB_OK, FTG_MSG_HEADER_INFO, name, info.version5 ? "5.0" : "4.3", info.real ? "Real" : "Complex",
            static_cast<long>(info.points), lo, hi, rms);
}

// The radio buttons hold the loading mode while the dialog is open; the job receives it only
// through Fatigue_StoreLoadEntry.
intptr_t Fatigue_LoadDialog(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    FatigueJob* job = FatigueActiveJob;
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        // With fewer than two loads there is nothing to pick from, so the list is disabled and
        // constant loading is preset. With two or more, variable loading is preset and the
        // constant choice is disabled.
        if (job->loadCount < 2) {
            Win_CheckRadioButton(dlg, FTT_CONSTANT, FTT_VARIABLE, FTT_CONSTANT);
            Win_CheckRadioButton(dlg, FTT_PEAK_TO_PEAK, FTT_SCALED, FTT_PEAK_TO_PEAK);
            FttSetScale(dlg, -1, 1);
            Dlg_Enable(dlg, FTT_LIST, false);
        } else {
            Win_CheckRadioButton(dlg, FTT_CONSTANT, FTT_VARIABLE, FTT_VARIABLE);
            Win_CheckRadioButton(dlg, FTT_PEAK_TO_PEAK, FTT_SCALED, FTT_PEAK_TO_PEAK);
            FttSetScale(dlg, -1, 1);
            Dlg_Enable(dlg, FTT_CONSTANT, false);
        }
        Dlg_LimitText(dlg, FTT_HISTORY, FATIGUE_PATH_CHARS);
        // The buttons above must be set by now, as this call reads them to choose the visible
        // group.
        FttShowLoadMode(dlg);
        Fatigue_FillLoadList(dlg, 0);
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            // A refused field keeps the dialog open so that the value can be corrected.
            if (Fatigue_StoreLoadEntry(dlg, true)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == FTT_CONSTANT || id == FTT_VARIABLE) {
            FttShowLoadMode(dlg);
        } else if (id == FTT_PEAK_TO_PEAK) {
            // The first two modes write their own limits, -1 to 1 and 0 to 1, into the disabled
            // fields. FTT_SCALED keeps the numbers already there as a starting point for editing.
            FttSetScale(dlg, -1, 1);
            FttShowLoadMode(dlg);
        } else if (id == FTT_ZERO_TO_PEAK) {
            FttSetScale(dlg, 0, 1);
            FttShowLoadMode(dlg);
        } else if (id == FTT_SCALED) {
            FttShowLoadMode(dlg);
        } else if (id == FTT_LIST && HIWORD(w) == LBN_SELCHANGE) {
            if (Fatigue_StoreLoadEntry(dlg, false) && FttVariable(dlg)) Dlg_FocusControl(dlg, FTT_HISTORY);
        } else if (id == FTT_BROWSE) {
            char path[FILE_MAX_PATH] = "";
            if (Dlg_ChooseFile(dlg, path, "*.dac", FTG_STR_SELECT_HISTORY, 0, FTG_STR_DAC_FILTER,
                               DLG_FILE_OPEN | DLG_FILE_MUST_EXIST, nullptr, nullptr))
                Win_SetDlgItemText(dlg, FTT_HISTORY, path);
        } else if (id == FTT_INFO) {
            Fatigue_ShowTimeHistoryInfo(dlg);
        }
        // Reached after Win_EndDialog too: EndDialog only marks the dialog for closing, and the
        // window lives on until this procedure returns.
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

void Fatigue_FillMaterialList(HWND dlg, int32_t selection)
{
    FatigueJob* job = FatigueActiveJob;
    // Has to be read before Fatigue_BuildMaterialTable, as it records whether the table was still
    // missing on entry. Only then does the entry shown below set the method buttons.
    const bool first = !job->materialsBuilt;
    Fatigue_BuildMaterialTable(job);
    Win_SendDlgItemMessage(dlg, FTT_LIST, LB_RESETCONTENT, 0, 0);
    char line[FTT_LINE_CHARS];
    for (const FatigueMaterialEntry& e : job->materials) {
        Fatigue_MaterialLine(e, line, sizeof line);
        Win_SendDlgItemMessage(dlg, FTT_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
    }
    Win_SendDlgItemMessage(dlg, FTT_LIST, LB_SETCURSEL, static_cast<WPARAM>(selection), 0);
    FttShowMaterialEntry(dlg, selection, first);
}

// Values are stored one by one as they are accepted, so a refused field leaves the ones before it
// already in the entry: a refused Kf comes after the kind, strength and modulus have been stored.
bool Fatigue_StoreMaterialEntry(HWND dlg, bool final)
{
    FatigueJob* job = FatigueActiveJob;
    FatigueMaterialEntry* e = Fatigue_FindMaterial(job, FttCaptionId(dlg));
    if (e != nullptr) {
        // The method is taken from the buttons, and only the fields of that method are read; those
        // of the other method keep their stored values.
        e->method = FttGenerate(dlg) ? 0 : 1;
        if (e->method == 0) {
            int32_t kind = 0;
            if (!Fatigue_ComboIndex(dlg, FTT_KIND, &kind)) return false;
            e->kind = kind;
            double uts = e->uts, modulus = e->youngsModulus;
            if (!Dlg_GetReal(dlg, FTT_UTS, &uts)) return false;
            e->uts = uts;
            if (!Dlg_GetReal(dlg, FTT_MODULUS, &modulus)) return false;
            e->youngsModulus = modulus;
        } else {
            Dlg_GetText(dlg, FTT_DATABASE_MATERIAL, e->databaseMaterial, sizeof e->databaseMaterial);
        }
        double kf = e->kf;
        // The lower limit of 1e-8 keeps out zero and negative factors.
        if (!Dlg_GetRealInRange(1e-8, 9.99e30, dlg, FTT_KF, &kf)) return false;
        e->kf = kf;
        int32_t finish = 0, treatment = 0;
        if (!Fatigue_ComboIndex(dlg, FTT_FINISH, &finish)) return false;
        e->finish = finish;
        if (!Fatigue_ComboIndex(dlg, FTT_TREATMENT, &treatment)) return false;
        e->treatment = treatment;
    }
    if (!final) {
        // The list moved to another line: that entry is shown with its own method.
        const int32_t selection = FttSelection(dlg);
        Fatigue_FillMaterialList(dlg, selection);
        // With the table already built, the refill keeps the buttons of the entry just left, so a
        // second call sets them from the newly selected one.
        FttShowMaterialEntry(dlg, selection, true);
    }
    return true;
}

intptr_t Fatigue_MaterialDialog(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    FatigueJob* job = FatigueActiveJob;
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        Win_CheckRadioButton(dlg, FTT_GENERATE, FTT_SELECT, FTT_GENERATE);
        // Units outside 0 to 4 give a blank label instead of an index past the array; 2 gives
        // "KSI". Strength and modulus share the one unit.
        const char* units = job->stressUnits >= 0 && job->stressUnits < 5 ? FTT_UNIT_NAMES[job->stressUnits] : "";
        Win_SetDlgItemText(dlg, FTT_UTS_UNITS, units);
        Win_SetDlgItemText(dlg, FTT_MODULUS_UNITS, units);
        Fatigue_FillMaterialList(dlg, 0);
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            if (Fatigue_StoreMaterialEntry(dlg, true)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == FTT_GENERATE || id == FTT_SELECT) {
            // Passes false because true would set the buttons back to the stored method and undo
            // the click.
            FttShowMaterialEntry(dlg, FttSelection(dlg), false);
        } else if (id == FTT_LIST && HIWORD(w) == LBN_SELCHANGE) {
            Fatigue_StoreMaterialEntry(dlg, false);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}
