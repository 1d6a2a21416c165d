// Modal Freq...: dialog 279 chooses the output sets, the points per mode and the spread, then the
// frequency table is built over them.
#include "loads/functions/cmd/func_dialog.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/function_record.h"
#include "core/records/output_record.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "loads/functions/func_freq_table.h"
#include "loads/functions/func_points.h"
#include "loads/loads_hooks.h"
#include "platform/res/res.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Runs the modal dialog that collects a range of output sets, an odd number of points and a
// spread, and hands them to Func_BuildFreqTable. The dialog procedure and its caller share only
// s_freq: the caller clears it, ReadFreqTableFields fills it on OK, and the caller reads it once
// the dialog has closed with IDOK. A field that fails its check keeps the dialog open.
constexpr int32_t IDD_FREQ_TABLE = 279;
constexpr int32_t IDC_FIRST = 19514, IDC_LAST = 19515, IDC_FREQ_POINTS = 11401, IDC_FREQ_SPREAD = 11402;
constexpr int32_t MSG_ODD_COUNT = 10729;

struct FreqTableState {
    int32_t first, last, points;
    double spread;
};
FreqTableState s_freq;

// Picks the combo entry by its formatted title, so the text built here has to match what the combo
// was filled with. With no output set in the model the selection is left alone.
void SelectOutputSet(HWND dlg, int32_t control, int32_t id)
{
    char text[DLG_TEXT_SIZE];
    if (!Id_IsNone(id) && Dlg_FormatEntityTitle(text, DBT_OUTPUT_SET, SET_MAIN, id))
        Dlg_SelectComboString(dlg, control, text);
}

// Gathers the fields in a local and copies it to s_freq only at the end, so a rejected entry never
// leaves s_freq half filled.
bool ReadFreqTableFields(HWND dlg)
{
    FreqTableState s{};
    if (!Dlg_GetEntityId(0, DBT_OUTPUT_SET, SET_MAIN, dlg, IDC_FIRST, &s.first)) return false;
    if (!Dlg_GetEntityId(0, DBT_OUTPUT_SET, SET_MAIN, dlg, IDC_LAST, &s.last)) return false;
    // Sets entered as 5 and 2 become 2 to 5; the table builder stops at the first set above last
    // and would find none in a reversed range.
    if (s.last < s.first) std::swap(s.first, s.last);
    if (!Dlg_GetIntInRange(1, 99, dlg, IDC_FREQ_POINTS, &s.points)) return false;
    // Only an odd count puts a point on the mode itself with equal numbers on both sides. The
    // builder takes (n - 1) / 2 points per side, so 4 would yield just 3.
    if (s.points % 2 == 0) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ODD_COUNT);
        Dlg_RequestFocus(dlg, IDC_FREQ_POINTS);
        return false;
    }
    if (!Dlg_GetRealInRange(1e-8, DLG_REAL_LIMIT, dlg, IDC_FREQ_SPREAD, &s.spread)) return false;
    s_freq = s;
    return true;
}

}  // namespace

intptr_t Func_FreqTableDialog(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        Dlg_FillEntityCombo(dlg, IDC_FIRST, DBT_OUTPUT_SET);
        Dlg_FillEntityCombo(dlg, IDC_LAST, DBT_OUTPUT_SET);
        // The defaults are the lowest and highest existing output sets, so accepting the dialog
        // unchanged covers them all.
        SelectOutputSet(dlg, IDC_FIRST, Db_NextId(0, DBT_OUTPUT_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1));
        SelectOutputSet(dlg, IDC_LAST, Db_NextId(0, DBT_OUTPUT_SET, DB_SEEK_AT_OR_BEFORE, SET_MAIN, ID_MAX, 1));
        Dlg_SetInt(dlg, IDC_FREQ_POINTS, 5);
        Dlg_SetReal(dlg, IDC_FREQ_SPREAD, 10.0, 10, 7);
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDCANCEL) Win_EndDialog(dlg, IDCANCEL);
        else if (id == IDOK && ReadFreqTableFields(dlg)) Win_EndDialog(dlg, IDOK);
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

int32_t Func_FreqTableFromModes(HWND parent)
{
    s_freq = FreqTableState{};
    if (Dlg_Modal(parent, IDD_FREQ_TABLE, Func_FreqTableDialog) != IDOK) return 0;
    return Func_BuildFreqTable(s_freq.first, s_freq.last, s_freq.points, s_freq.spread);
}
