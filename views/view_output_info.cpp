// Output-set information panel shared by Select PostProcessing Data and Select XY Curve Data.
#include "views/view_output_info.h"

#include <cstdio>
#include <initializer_list>

#include "core/entity_types.h"
#include "core/msg/app_services.h"
#include "core/record_address.h"
#include "core/msg/message_strings.h"
#include "core/records/output_record.h"
#include "core/shell.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "results/output_store.h"

namespace {

// Fills the output-data part of a results dialog: three texts about an output set, a five-control
// row about one vector, and vector combos narrowed by category, type and corner filters. Records
// are read again on each call, and one that cannot be read blanks its texts instead of leaving old
// values. The filter choice lives in the dialog's controls; the one thing kept between calls is
// the hook that names analysis types.
int32_t (*s_analysisName)(int32_t) = nullptr;

constexpr int32_t SOURCE_THIS_PROGRAM = 1, SOURCE_NEUTRAL = 9;
constexpr int32_t IDC_INFO_CATEGORY = 19000, IDC_INFO_TYPE = 19001, IDC_INFO_CORNERS = 13001;

// CB_GETCURSEL answers -1 when nothing is selected; that becomes 0, so an untouched filter acts
// like its first entry.
int32_t Selection(HWND dlg, int32_t combo)
{
    const intptr_t k = Win_SendDlgItemMessage(dlg, combo, CB_GETCURSEL, 0, 0);
    return k > 0 ? static_cast<int32_t>(k) : 0;
}

void SetString(HWND dlg, int32_t control, int32_t stringId)
{
    char text[DLG_TEXT_SIZE] = "";
    Msg_LoadString(stringId, text, sizeof text);
    Win_SetDlgItemText(dlg, control, text);
}

}  // namespace

void View_SetAnalysisNameHook(int32_t (*shortNameId)(int32_t)) { s_analysisName = shortNameId; }

// Codes 1 and 9 are tested first because they take an edition title, not an entry of the name
// table. Codes 2 to 33 map to 34300 + code, so 12 gives 34312 if that string loads. Any other
// code, such as 0 or 34, gives 34300.
int32_t View_ProgramNameId(int32_t sourceCode)
{
    if (sourceCode == SOURCE_THIS_PROGRAM) return App_EditionTitleId(0);
    if (sourceCode == SOURCE_NEUTRAL) return App_EditionTitleId(1);
    if (sourceCode < 2 || sourceCode > VIEW_STR_PROGRAM_LAST - VIEW_STR_PROGRAM_FIRST) return VIEW_STR_PROGRAM_FIRST;
    // The probe only tells whether the string exists, so a name longer than the buffer does no
    // harm.
    char probe[8] = "";
    // a code without a name of its own (32) is an unknown program
    const int32_t id = VIEW_STR_PROGRAM_FIRST + sourceCode;
    return Msg_LoadString(id, probe, sizeof probe) > 0 ? id : VIEW_STR_PROGRAM_FIRST;
}

void View_ShowOutputInfo(HWND dlg, int32_t outputSet)
{
    OutputSetRecord set;
    if (outputSet <= 0 || !Out_ReadSet(outputSet, &set)) {
        for (int32_t id : {VIEW_INFO_PROGRAM, VIEW_INFO_ANALYSIS, VIEW_INFO_VALUE}) Win_SetDlgItemText(dlg, id, "");
        return;
    }
    SetString(dlg, VIEW_INFO_PROGRAM, View_ProgramNameId(set.sourceCode));
    if (s_analysisName != nullptr) {
        SetString(dlg, VIEW_INFO_ANALYSIS, s_analysisName(set.analysisType));
    } else {
        Dlg_SetInt(dlg, VIEW_INFO_ANALYSIS, set.analysisType);
    }
    Dlg_SetReal(dlg, VIEW_INFO_VALUE, set.value, 10, 7);
}

int32_t View_ShowVectorInfo(HWND dlg, int32_t first, int32_t outputSet, int32_t vectorId)
{
    OutputVectorRecord v;
    // Nonpositive IDs are turned away before the store is asked. The return value 0 tells the
    // caller that there is no entity kind.
    if (outputSet <= 0 || vectorId <= 0 || !Out_ReadVector(outputSet, vectorId, &v)) {
        for (int32_t k = 0; k < 5; k++) Win_SetDlgItemText(dlg, first + k, "");
        return 0;
    }
    // The comparison is strict: a vector whose values are all 5 has equal limits and still gets a
    // full row. The empty case returns the real entity kind, which sets it apart from an
    // unreadable vector.
    if (v.maxValue < v.minValue) {
        // a vector without values
        SetString(dlg, first, VIEW_STR_EMPTY);
        for (int32_t k = 1; k < 5; k++) Win_SetDlgItemText(dlg, first + k, "");
        return v.entityKind;
    }
    Win_SetDlgItemText(dlg, first, Shell_EntityTypeName(v.entityKind));
    Dlg_SetReal(dlg, first + 1, v.maxValue, 10, 7);
    Dlg_SetInt(dlg, first + 2, v.maxId);
    Dlg_SetReal(dlg, first + 3, v.minValue, 10, 7);
    Dlg_SetInt(dlg, first + 4, v.minId);
    return v.entityKind;
}

void View_FillVectorFilters(HWND dlg)
{
    static const char* const CATEGORIES[7] = {"Any Output", "Displacement", "Velocity/Accel", "Force",
                                              "Stress",     "Strain",       "Temperature"};
    static const char* const TYPES[4] = {"Value or Magnitude", "Phase", "Real Component", "Imaginary Component"};
    // The list position itself is the filter value that View_FillFilteredVectors passes on:
    // "Force" at position 3 becomes category 3. Reordering either table changes what the filters
    // mean.
    for (int32_t k = 0; k < 7; k++) Dlg_AddListItem(dlg, IDC_INFO_CATEGORY, -1, CATEGORIES[k], k == 0, false);
    for (int32_t k = 0; k < 4; k++) Dlg_AddListItem(dlg, IDC_INFO_TYPE, -1, TYPES[k], k == 0, false);
    Win_SendDlgItemMessage(dlg, IDC_INFO_CATEGORY, CB_SETCURSEL, 0, 0);
    Win_SendDlgItemMessage(dlg, IDC_INFO_TYPE, CB_SETCURSEL, 0, 0);
}

void View_FillFilteredVectors(HWND dlg, const int32_t* combos, int32_t count, int32_t outputSet)
{
    const int32_t category = Selection(dlg, IDC_INFO_CATEGORY), idClass = Selection(dlg, IDC_INFO_TYPE);
    const bool corners = Win_IsDlgButtonChecked(dlg, IDC_INFO_CORNERS) != 0;
    for (int32_t k = 0; k < count; k++) {
        // the chosen vector stays in the field while the list changes
        char text[DLG_TEXT_SIZE] = "";
        // The text has to be taken before CB_RESETCONTENT, which empties the edit field as well as
        // the list. It is put back even if the filters now leave that vector out, or if no set is
        // given and the list stays empty.
        Dlg_GetText(dlg, combos[k], text, sizeof text);
        Win_SendDlgItemMessage(dlg, combos[k], CB_RESETCONTENT, 0, 0);
        if (outputSet > 0) Dlg_FillOutputVectorCombo(dlg, combos[k], outputSet, category, idClass, corners);
        Win_SetDlgItemText(dlg, combos[k], text);
    }
}

bool View_ReadOptionalEntity(HWND dlg, int32_t combo, int32_t type, int32_t set, int32_t* out)
{
    *out = 0;
    if (Dlg_IsBlank(dlg, combo)) return true;
    if (!Dlg_GetIntInRange(0, ID_MAX, dlg, combo, out)) return false;
    // A typed 0 counts as "none" and skips the existence check; a nonzero number must also pass
    // Dlg_GetEntityId.
    return *out == 0 || Dlg_GetEntityId(0, type, set, dlg, combo, out);
}
