// The fatigue job chain, the Analyze choice and dialogs 414, 415, 418 and 419; see fatigue_dialogs.h.
#include <cstdlib>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/msg/message_ask.h"
#include "core/msg/message_output.h"
#include "core/msg/strings_common.h"
#include "core/shell.h"
#include "core/util/file_util.h"
#include "core/util/txt_format.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "input/file_dialog.h"
#include "input/select_entities.h"
#include "interfaces/cmd/dialog_buttons.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/links/cmd/fatigue_dialogs.h"
#include "interfaces/links/fatigue_job.h"
#include "interfaces/links/links_messages.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// The control IDs of several dialogs share this enum, and some numbers occur twice: 19001 is the
// shell location combo of the option dialog and the mean stress combo of the advanced one, and
// 14001 is the first scope button and the first activity button. An ID therefore has a meaning
// only together with the dialog it is sent to.
enum : int32_t {
    FTG_DESCRIPTION = 11401,
    FTG_AVAILABLE = 18000,
    FTG_SELECTED = 18001,
    FTG_SELECT = 12001,
    FTG_SELECT_ALL = 12002,
    FTG_REMOVE = 12003,
    FTG_REMOVE_ALL = 12004,
    FTG_ADVANCED = 12005,
    FTG_RETRIEVE = 12006,
    FTG_SCOPE_FIRST = 14001,
    FTG_SCOPE_LAST = 14003,
    FTG_ANALYSIS_TYPE = 19003,
    FTG_STRESS_UNITS = 19000,
    FTG_SHELLS_AT = 19001,
    FTG_SOLIDS_AT = 19002,
    // dialog 415
    FTG_MEAN_STRESS = 19001,
    FTG_COMBINATION = 19002,
    FTG_BIAXIALITY = 19003,
    FTG_SURVIVAL = 10501,
    FTG_EQUIVALENT = 10502,
    FTG_EQUIVALENT_NAME = 11402,
    FTG_FAST = 13001,
    FTG_REMOVE_LABEL = 17007,
    FTG_REMOVE_PERCENT = 10503,
    FTG_SAFETY = 13002,
    FTG_LIFE_LABEL = 17008,
    FTG_LIFE = 10504,
    // dialog 418
    FTG_ACTIVITY_FIRST = 14001,
    FTG_ACTIVITY_LAST = 14009,
    // Not a control ID but the selection category that Fatigue_WriteDeck passes to
    // Dlg_SelectEntities.
    FTG_SELECT_CATEGORY = 23,
};

// The job stores the position in these tables, not the text: "KSI" is stressUnits 2. Reordering or
// inserting rows changes what a stored number means.
constexpr const char* FTG_ANALYSIS_TYPES[] = {"E-N - Strain Life", "S-N - Total Life"};
constexpr const char* FTG_STRESS_UNIT_NAMES[] = {"MPa", "Pascals", "KSI", "PSI", "kg/m^2"};
constexpr const char* FTG_SHELL_LOCATIONS[] = {"Centroid-Top+Bot",         "Centroid-Top Only",
                                               "Centroid-Bot Only",        "Centroid+Corners-Top+Bot",
                                               "Centroid+Corners-Top Only", "Centroid+Corners-Bot Only",
                                               "Nodal Avg-Elem Top Results", "Nodal Avg-Elem Bot Results"};
constexpr const char* FTG_SOLID_LOCATIONS[] = {"Nodal Avg", "Element Corners"};
// Both mean stress lists must keep three rows, because the advanced dialog fills its combo from
// either with a fixed count of 3. The same stored index reads differently by analysis type: 1 is
// Smith-Watson-Topper for E-N and Goodman for S-N.
constexpr const char* FTG_MEAN_EN[] = {"No Correction", "Smith-Watson-Topper", "Morrow"};
constexpr const char* FTG_MEAN_SN[] = {"No Correction", "Goodman", "Gerber"};
constexpr const char* FTG_COMBINATIONS[] = {"Max Abs Principal", "Signed von Mises", "Signed Max Shear/Tresca",
                                            "X Normal",          "Y Normal",         "Z Normal",
                                            "XY Shear",          "YZ Shear",         "ZX Shear"};
// The E-N list has four rows and the S-N list two. A stored 3 shown under S-N is out of range, so
// Fatigue_FillCombo selects row 0, "Off", instead.
constexpr const char* FTG_BIAXIALITY_EN[] = {"Off", "Check Only", "Material Parameter Correction",
                                             "Hoffman-Seeger Correction"};
constexpr const char* FTG_BIAXIALITY_SN[] = {"Off", "Check Only"};

// Takes the count from the array's type at compile time, so a table can grow without a second
// number to keep in step. A plain pointer does not match the parameter and fails to compile.
template <size_t N> constexpr int32_t FtgCount(const char* const (&)[N]) { return static_cast<int32_t>(N); }

// One procedure serves both the full and the short option dialog, so controls that only one of
// them may have are looked up before they are used.
bool FtgHasControl(HWND dlg, int32_t id) { return Win_GetDlgItem(dlg, id) != 0; }

// Moves the entry at index 0 again and again, since the next one takes its place. The break on a
// failed move is what ends the loop when the count no longer falls.
void FtgMoveAll(HWND dlg, int32_t from, int32_t to)
{
    while (Win_SendDlgItemMessage(dlg, from, LB_GETCOUNT, 0, 0) > 0)
        if (!Dlg_MoveListItem(dlg, from, to, 0, true)) break;
}

// The option dialog's combos and description into the job; false on a refused value.
bool FtgReadOptions(HWND dlg, FatigueJob* job)
{
    // The values are gathered in locals and copied to the job only after the last combo has
    // answered, so a refused combo leaves the job unchanged. A control the dialog lacks leaves its
    // local at 0, and that 0 is stored: without scope buttons the scope becomes 0.
    char text[FATIGUE_TEXT_CHARS] = "";
    Dlg_GetText(dlg, FTG_DESCRIPTION, text, sizeof text);
    int32_t scope = 0, units = 0, shells = 0, solids = 0, type = 0;
    if (FtgHasControl(dlg, FTG_SCOPE_FIRST)) scope = Dlg_GetRadio(dlg, FTG_SCOPE_FIRST, FTG_SCOPE_LAST, 0);
    if (!Fatigue_ComboIndex(dlg, FTG_STRESS_UNITS, &units)) return false;
    if (FtgHasControl(dlg, FTG_SHELLS_AT) && !Fatigue_ComboIndex(dlg, FTG_SHELLS_AT, &shells)) return false;
    if (FtgHasControl(dlg, FTG_SOLIDS_AT) && !Fatigue_ComboIndex(dlg, FTG_SOLIDS_AT, &solids)) return false;
    if (!Fatigue_ComboIndex(dlg, FTG_ANALYSIS_TYPE, &type)) return false;
    Txt_CopyBounded(job->description, text, sizeof job->description);
    job->scope = scope;
    job->stressUnits = units;
    job->shellLocation = shells;
    job->solidLocation = solids;
    job->analysisType = type;
    return true;
}

// Every line of "Selected Sets" into the set list; false (message 12800) when there is none.
bool FtgReadSelectedSets(HWND dlg, FatigueJob* job)
{
    // LB_GETCOUNT answers -1 on an error, which the test below treats like an empty list.
    const int32_t n = static_cast<int32_t>(Win_SendDlgItemMessage(dlg, FTG_SELECTED, LB_GETCOUNT, 0, 0));
    if (n <= 0) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, FTG_MSG_NO_SETS);
        return false;
    }
    // The old list is dropped and the count set to zero before refilling, so pressing OK again
    // does not add to an earlier selection. This comes after the empty check, so a refusal keeps
    // the previous list.
    Db_DeleteSet(DBT_ID_BITS, job->setList);
    job->loadCount = 0;
    for (int32_t k = 0; k < n; ++k) {
        // LB_GETTEXT takes no buffer size, so a list line with its final zero byte has to fit this
        // array.
        char line[DLG_TEXT_SIZE + 8] = "";
        Win_SendDlgItemMessage(dlg, FTG_SELECTED, LB_GETTEXT, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(line));
        // strtol stops at the first character that is not part of the number, so a line that
        // begins "12" followed by a title gives 12. A line without a leading number gives 0 and is
        // skipped, and loadCount rises only when IdList_Add succeeds.
        const long id = std::strtol(line, nullptr, 10);
        if (id > 0 && IdList_Add(DBT_ID_BITS, job->setList, static_cast<int32_t>(id))) job->loadCount++;
    }
    return true;
}

// Run when the dialog opens and after each click on either check box, so the fields and their
// labels follow the boxes.
void FtgEnableAdvanced(HWND dlg)
{
    const bool fast = Win_IsChecked(dlg, FTG_FAST), safety = Win_IsChecked(dlg, FTG_SAFETY);
    Dlg_Enable(dlg, FTG_REMOVE_LABEL, fast);
    Dlg_Enable(dlg, FTG_REMOVE_PERCENT, fast);
    Dlg_Enable(dlg, FTG_LIFE_LABEL, safety);
    Dlg_Enable(dlg, FTG_LIFE, safety);
}

// Works like FtgReadOptions: everything is read and checked in locals first, and the job changes
// only when nothing was refused, so a failed OK leaves no half-updated settings.
bool FtgReadAdvanced(HWND dlg, FatigueJob* job)
{
    int32_t mean = 0, combination = 0, biaxiality = 0;
    if (!Fatigue_ComboIndex(dlg, FTG_MEAN_STRESS, &mean) || !Fatigue_ComboIndex(dlg, FTG_COMBINATION, &combination) ||
        !Fatigue_ComboIndex(dlg, FTG_BIAXIALITY, &biaxiality))
        return false;
    double survival = 0, units = 0, removed = job->maxStressRemoved, life = job->designLife;
    // The limits shut out exactly 0 and exactly 100 percent; the nearest accepted values are 1e-8
    // and 99.99999999.
    if (!Dlg_GetRealInRange(1e-8, 99.99999999, dlg, FTG_SURVIVAL, &survival)) return false;
    if (!Dlg_GetRealInRange(1e-8, 9.99e30, dlg, FTG_EQUIVALENT, &units)) return false;
    char name[FATIGUE_TEXT_CHARS] = "";
    Dlg_GetText(dlg, FTG_EQUIVALENT_NAME, name, sizeof name);
    const bool fast = Win_IsChecked(dlg, FTG_FAST), safety = Win_IsChecked(dlg, FTG_SAFETY);
    if (!Dlg_GetRealInRange(0, 100, dlg, FTG_REMOVE_PERCENT, &removed)) return false;
    // The design life counts only with a safety factor: a field the user cannot edit is not checked.
    if (safety && !Dlg_GetRealInRange(1e-8, 9.99e30, dlg, FTG_LIFE, &life)) return false;
    job->meanStressCorrection = mean;
    job->combination = combination;
    job->biaxiality = biaxiality;
    job->survivalCertainty = survival;
    job->equivalentUnits = units;
    Txt_CopyBounded(job->equivalentUnitName, name, sizeof job->equivalentUnitName);
    job->fastAnalysis = fast ? 1 : 0;
    job->maxStressRemoved = removed;
    job->safetyFactor = safety ? 1 : 0;
    // With the safety factor off, life still holds the value it took from the job at the top, so
    // this keeps the earlier design life for the next time the box is checked.
    job->designLife = life;
    return true;
}

// The path is emptied first, so the file dialog starts without a name. Opening and saving differ
// only in the flags and titles the caller passes.
bool FtgChooseEventFile(HWND owner, int32_t titleId, int32_t suffixId, uint32_t flags, char* path)
{
    path[0] = '\0';
    return Dlg_ChooseFile(owner, path, "*.fes", titleId, suffixId, FTG_STR_FES_FILTER, flags, nullptr, nullptr);
}

}  // namespace

// Emptying the combo first keeps a second fill from doubling its rows. Row numbers match the
// table's indexes only while the combo does not sort, because CB_ADDSTRING inserts in order under
// the CBS_SORT style.
void Fatigue_FillCombo(HWND dlg, int32_t id, const char* const* items, int32_t count, int32_t selection)
{
    Win_SendDlgItemMessage(dlg, id, CB_RESETCONTENT, 0, 0);
    for (int32_t k = 0; k < count; ++k)
        Win_SendDlgItemMessage(dlg, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(items[k]));
    // A stored index that the list does not have falls back to the first row, so the combo does
    // not open without a selection.
    if (selection < 0 || selection >= count) selection = 0;
    Win_SendDlgItemMessage(dlg, id, CB_SETCURSEL, static_cast<WPARAM>(selection), 0);
}

bool Fatigue_ComboIndex(HWND dlg, int32_t id, int32_t* index)
{
    // CB_GETCURSEL answers -1 when nothing is selected. The focus is then requested for that combo
    // and *index keeps its old value, so callers must test the result before using it.
    const LRESULT k = Win_SendDlgItemMessage(dlg, id, CB_GETCURSEL, 0, 0);
    if (k < 0) {
        Dlg_RequestFocus(dlg, id);
        return false;
    }
    *index = static_cast<int32_t>(k);
    return true;
}

// Serves both option dialogs. It works directly on the job behind FatigueActiveJob, so that
// pointer must be set before the dialog opens, as Fatigue_WriteDeck does.
intptr_t Fatigue_OptionsDialog(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    FatigueJob* job = FatigueActiveJob;
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        Dlg_LimitText(dlg, FTG_DESCRIPTION, FATIGUE_TEXT_CHARS);
        Win_SetDlgItemText(dlg, FTG_DESCRIPTION, job->description);
        if (FtgHasControl(dlg, FTG_AVAILABLE)) Dlg_FillEntityList(dlg, FTG_AVAILABLE, DBT_OUTPUT_SET, false);
        // The scope is the button's offset from the first one: scope 2 checks 14003.
        // FtgReadOptions turns the button back into the same offset.
        if (FtgHasControl(dlg, FTG_SCOPE_FIRST))
            Win_CheckRadioButton(dlg, FTG_SCOPE_FIRST, FTG_SCOPE_LAST, FTG_SCOPE_FIRST + job->scope);
        Fatigue_FillCombo(dlg, FTG_ANALYSIS_TYPE, FTG_ANALYSIS_TYPES, FtgCount(FTG_ANALYSIS_TYPES), job->analysisType);
        Fatigue_FillCombo(dlg, FTG_STRESS_UNITS, FTG_STRESS_UNIT_NAMES, FtgCount(FTG_STRESS_UNIT_NAMES),
                          job->stressUnits);
        if (FtgHasControl(dlg, FTG_SHELLS_AT))
            Fatigue_FillCombo(dlg, FTG_SHELLS_AT, FTG_SHELL_LOCATIONS, FtgCount(FTG_SHELL_LOCATIONS),
                              job->shellLocation);
        if (FtgHasControl(dlg, FTG_SOLIDS_AT))
            Fatigue_FillCombo(dlg, FTG_SOLIDS_AT, FTG_SOLID_LOCATIONS, FtgCount(FTG_SOLID_LOCATIONS),
                              job->solidLocation);
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        const uint32_t code = HIWORD(w);
        if (id == IDOK) {
            // A dialog without the "Selected Sets" list needs no set to be accepted. The options
            // are read first, so they are already in the job when an empty set list is refused and
            // the dialog stays open.
            const bool lists = FtgHasControl(dlg, FTG_SELECTED);
            if (FtgReadOptions(dlg, job) && (!lists || FtgReadSelectedSets(dlg, job))) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == FTG_SELECT) {
            Dlg_MoveListItem(dlg, FTG_AVAILABLE, FTG_SELECTED, -1, true);
        } else if (id == FTG_SELECT_ALL) {
            FtgMoveAll(dlg, FTG_AVAILABLE, FTG_SELECTED);
        } else if (id == FTG_REMOVE) {
            Dlg_MoveListItem(dlg, FTG_SELECTED, FTG_AVAILABLE, -1, true);
        } else if (id == FTG_REMOVE_ALL) {
            FtgMoveAll(dlg, FTG_SELECTED, FTG_AVAILABLE);
        } else if ((id == FTG_AVAILABLE || id == FTG_SELECTED) && code == LBN_DBLCLK) {
            // A double click sends the line to the opposite list. The code must be tested as well
            // as the ID, because the list boxes report other events, such as a selection change,
            // under the same ID.
            Dlg_MoveListItem(dlg, id, id == FTG_AVAILABLE ? FTG_SELECTED : FTG_AVAILABLE, -1, true);
        } else if (id == FTG_RETRIEVE) {
            char path[FILE_MAX_PATH];
            // The name goes to a local buffer first, so cancelling the file dialog keeps the event
            // file chosen at the start of the chain.
            if (FtgChooseEventFile(dlg, FTG_STR_RETRIEVE, 0, DLG_FILE_OPEN | DLG_FILE_MUST_EXIST, path))
                Txt_CopyBounded(job->eventFile, path, sizeof job->eventFile);
        } else if (id == FTG_ADVANCED) {
            // Fatigue_AdvancedDialog picks its mean stress and biaxiality lists from
            // job->analysisType, so the type now showing in the combo must reach the job before
            // that dialog opens. Without this the lists would follow the previously stored type.
            int32_t type = 0;
            if (Fatigue_ComboIndex(dlg, FTG_ANALYSIS_TYPE, &type)) {
                job->analysisType = type;
                Dlg_Modal(dlg, FTG_IDD_ADVANCED, Fatigue_AdvancedDialog);
            }
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

intptr_t Fatigue_AdvancedDialog(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    FatigueJob* job = FatigueActiveJob;
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        // Decides which pair of tables the two type-dependent combos show. The stress combinations
        // below are the same for both types.
        const bool sn = job->analysisType == FATIGUE_ANALYSIS_SN;
        Fatigue_FillCombo(dlg, FTG_MEAN_STRESS, sn ? FTG_MEAN_SN : FTG_MEAN_EN, 3, job->meanStressCorrection);
        Fatigue_FillCombo(dlg, FTG_COMBINATION, FTG_COMBINATIONS, FtgCount(FTG_COMBINATIONS), job->combination);
        if (sn) Fatigue_FillCombo(dlg, FTG_BIAXIALITY, FTG_BIAXIALITY_SN, FtgCount(FTG_BIAXIALITY_SN), job->biaxiality);
        else Fatigue_FillCombo(dlg, FTG_BIAXIALITY, FTG_BIAXIALITY_EN, FtgCount(FTG_BIAXIALITY_EN), job->biaxiality);
        Dlg_SetReal(dlg, FTG_SURVIVAL, job->survivalCertainty, 10, 7);
        Dlg_SetReal(dlg, FTG_EQUIVALENT, job->equivalentUnits, 10, 7);
        Dlg_LimitText(dlg, FTG_EQUIVALENT_NAME, FATIGUE_TEXT_CHARS);
        Win_SetDlgItemText(dlg, FTG_EQUIVALENT_NAME, job->equivalentUnitName);
        DlgButton_SetChecked(dlg, FTG_FAST, job->fastAnalysis != 0);
        Dlg_SetReal(dlg, FTG_REMOVE_PERCENT, job->maxStressRemoved, 10, 7);
        DlgButton_SetChecked(dlg, FTG_SAFETY, job->safetyFactor != 0);
        Dlg_SetReal(dlg, FTG_LIFE, job->designLife, 10, 7);
        // Has to follow the two DlgButton_SetChecked calls, since it reads the boxes to decide
        // what is enabled.
        FtgEnableAdvanced(dlg);
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            if (FtgReadAdvanced(dlg, job)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == FTG_FAST || id == FTG_SAFETY) {
            FtgEnableAdvanced(dlg);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

intptr_t Fatigue_AnalyzeDialog(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        // The dialog has no stored choice: it opens on the first activity each time.
        Win_CheckRadioButton(dlg, FTG_ACTIVITY_FIRST, FTG_ACTIVITY_LAST, FTG_ACTIVITY_FIRST);
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            // The end code carries the activity: 100 + its index.
            Win_EndDialog(dlg, 100 + Dlg_GetRadio(dlg, FTG_ACTIVITY_FIRST, FTG_ACTIVITY_LAST, 0));
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

// Runs the chain in a fixed order: event file, options, elements, loads, materials. A cancel at
// any step skips the rest, and 1 is returned only after the material dialog ends with OK. The
// first two parameters are unnamed and have no effect.
int32_t Fatigue_WriteDeck(int32_t, int32_t, int32_t shortForm)
{
    FatigueJob job;
    Fatigue_ResetJob(&job);
    // The job lives on this function's stack, and the dialog procedures reach it through this
    // pointer. It must therefore be set before the first dialog and reset before returning, or it
    // would point at a dead object.
    FatigueActiveJob = &job;
    // The job holds only the numbers of these two lists; their contents lie in the database and
    // can outlast an earlier run, so both are emptied before use.
    Db_DeleteSet(DBT_ID_BITS, job.elementList);
    Db_DeleteSet(DBT_ID_BITS, job.setList);
    int32_t result = 0;
    HWND main = Shell_MainWindow();
    char path[FILE_MAX_PATH];
    bool go = FtgChooseEventFile(main, STR_WRITE_MODEL_TO, FTG_STR_NCODE, DLG_FILE_SAVE, path);
    if (go) {
        Txt_CopyBounded(job.eventFile, path, sizeof job.eventFile);
        // The event file is stored before this dialog opens because the retrieve button in it may
        // replace the name; copying afterwards would undo that choice.
        go = Dlg_Modal(main, shortForm != 0 ? FTG_IDD_SHORT_OPTIONS : FTG_IDD_OPTIONS, Fatigue_OptionsDialog) == IDOK;
    }
    // With scope 0 neither branch runs, and the element list stays as emptied above.
    if (go && job.scope == 1) {
        Fatigue_AddModelElements(&job);
    } else if (go && job.scope == 2) {
        // The selection is asked for as ranges and as bits, both under the number job.elementList
        // but of different types, so they do not overwrite each other.
        const int32_t n = Dlg_SelectEntities(main, SEL_MODE_IDS, GRULE_NONE, FTG_SELECT_CATEGORY, DBT_ELEMENT,
                                             FTG_STR_SELECT_TO_ANALYZE, DBT_ID_RANGES, job.elementList, 1,
                                             DBT_ID_BITS, job.elementList, 1, 1);
        // Only the ranges are dropped, whether or not anything was selected; the bit list under
        // the same number remains for the steps that follow.
        Db_DeleteSet(DBT_ID_RANGES, job.elementList);
        // Selecting nothing ends the chain just as a cancel does.
        go = n > 0;
    }
    // The && keeps the material dialog from opening unless the load dialog ended with OK.
    if (go && Dlg_Modal(main, FTG_IDD_LOADS, Fatigue_LoadDialog) == IDOK &&
        Dlg_Modal(main, FTG_IDD_MATERIALS, Fatigue_MaterialDialog) == IDOK)
        result = 1;
    job.loads.clear();
    job.materials.clear();
    // Cleared on the single way out, which each cancelled step also reaches; an early return added
    // above would have to do the same.
    FatigueActiveJob = nullptr;
    // No job file is written and no solver started: the answer starts nothing. A cancelled chain
    // has nothing to begin and is not asked.
    if (result == 1) Msg_Ask(MB_YESNO, MSG_ASK_BEGIN_SOLUTION);
    return result;
}

int32_t Fatigue_EditJob()
{
    char path[FILE_MAX_PATH];
    if (!FtgChooseEventFile(Shell_MainWindow(), STR_READ_MODEL_FROM, FTG_STR_NCODE,
                            DLG_FILE_OPEN | DLG_FILE_MUST_EXIST, path))
        return 0;
    // The last argument, 1, makes the chain open the short option dialog instead of the full one.
    return Fatigue_WriteDeck(0, 0, 1);
}

int32_t Fatigue_RunSolver(HWND owner)
{
    const intptr_t end = Dlg_Modal(owner, FTG_IDD_ANALYZE, Fatigue_AnalyzeDialog);
    // Activity codes start at 100, so they cannot be confused with IDCANCEL, which is 2. The nine
    // buttons give 100 to 108: the second one, for example, ends with 101 and leads to case 1.
    if (end < 100) return 0;
    switch (end - 100) {
    case 0: return Fatigue_WriteDeck(0, 0, 0);
    case 1: return Fatigue_EditJob();
    default: return 0;  // the nCode utilities have no behaviour here
    }
}
