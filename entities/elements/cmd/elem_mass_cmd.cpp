// Tools Mass Properties (dialog 121): the sums over chosen elements in a chosen system, listed.
#include "entities/elements/cmd/elem_mass_cmd.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "core/util/txt_format.h"
#include "entities/elements/elem_mass.h"
#include "entities/cmd/entity_cmd_input.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Sums the mass properties of elements and, when run interactively, prints them as a listing.
// Elem_MassPropertiesCmd selects the elements, runs the dialog for the coordinate system and the
// listing option, then sums and reports between the begin and end of a listing. The dialog hands
// its answers back through s_mass. The non-interactive path skips all of this and only sums.
constexpr int32_t DLG_MASS = 121, IDC_MASS_CSYS = 19501, IDC_LIST_ELEMENTS = 13001;
constexpr int32_t STR_HEADER = 20526, STR_MASS_HEAD = 20528;
constexpr int32_t STR_STRUCTURAL = 20529, STR_INERTIA_HEAD = 20532, STR_IXX = 20533, STR_LENGTH = 20538;

struct MassCmdState {
    int32_t csys;
    bool listElements;
};
// The system is reset to the active one at each interactive run, while the listing option keeps
// its last accepted value for the rest of the program run.
MassCmdState s_mass;

std::string Real(double v) { return Txt_FormatRealFirst(v, 10, 7, true); }

void Blank() { Msg_PrintText(MSGF_NEWLINE, 0, "%s", ""); }

void Report(const MassTotals& t, int32_t csys)
{
    Blank();
    Msg_Print(0, STR_MASS_HEAD, static_cast<long>(csys));
    // The row's string ID is counted up from the first, so the three strings must keep consecutive
    // IDs; the same holds for the inertia and total rows.
    for (int32_t k = 0; k < 3; ++k) {
        const std::string m = Real(t.mass[k]), x = Real(t.centre[k][0]), y = Real(t.centre[k][1]),
                          z = Real(t.centre[k][2]);
        Msg_Print(0, STR_STRUCTURAL + k, m.c_str(), x.c_str(), y.c_str(), z.c_str());
    }
    Blank();
    Msg_Print(0, STR_INERTIA_HEAD, static_cast<long>(csys), static_cast<long>(csys));
    // Rows: Ixx/Ixy, Iyy/Iyz, Izz/Izx (indices of Ixx, Iyy, Izz, Ixy, Iyz, Izx).
    static const int32_t ROWS[3][2] = {{0, 3}, {1, 4}, {2, 5}};
    // Row 1, for example, prints indices 1 and 4, Iyy and Iyz, first about the system and then
    // about the centre of gravity.
    for (int32_t r = 0; r < 3; ++r) {
        const std::string a = Real(t.aboutCsys[ROWS[r][0]]), b = Real(t.aboutCsys[ROWS[r][1]]),
                          c = Real(t.aboutCg[ROWS[r][0]]), d = Real(t.aboutCg[ROWS[r][1]]);
        Msg_Print(0, STR_IXX + r, a.c_str(), b.c_str(), c.c_str(), d.c_str());
    }
    Blank();
    const double totals[3] = {t.length, t.area, t.volume};
    for (int32_t k = 0; k < 3; ++k) Msg_Print(0, STR_LENGTH + k, Real(totals[k]).c_str());
}

intptr_t MassProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        Dlg_FillEntityCombo(dlg, IDC_MASS_CSYS, DBT_CSYS);
        Dlg_SetEntityTitle(dlg, IDC_MASS_CSYS, DBT_CSYS, SET_MAIN, s_mass.csys);
        Win_CheckDlgButton(dlg, IDC_LIST_ELEMENTS, s_mass.listElements ? 1 : 0);
        return 1;
    case WM_COMMAND:
        Dlg_CommandHook(dlg, msg, w, l);
        if (LOWORD(w) == IDOK) {
            int32_t csys = 0;
            // A refused system leaves the dialog open and s_mass unchanged.
            if (Dlg_GetEntityId(0, DBT_CSYS, SET_MAIN, dlg, IDC_MASS_CSYS, &csys)) {
                s_mass.csys = csys;
                s_mass.listElements = Win_IsDlgButtonChecked(dlg, IDC_LIST_ELEMENTS) != 0;
                Win_EndDialog(dlg, IDOK);
            }
        } else if (LOWORD(w) == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

}  // namespace

double Elem_MassPropertiesCmd(bool interactive)
{
    std::vector<int32_t> ids;
    MassTotals t;
    // Used for the total alone: every element in system 0, with no element lines and no abort
    // poll.
    if (!interactive) {
        for (int32_t id : Db_Ids(DBT_ELEMENT)) ids.push_back(id);
        Elem_SumMassProperties(ids, 0, false, nullptr, &t);
        return t.mass[2];
    }
    const HWND window = Shell_MainWindow();
    if (CmdInput_SelectEntities(window, DBT_ELEMENT, PROMPT_SELECT_TO_CHECK, &ids) < 1) return 0.0;
    // Puts the elements, and so their lines in the listing, in ascending order whatever the order
    // of selection.
    std::sort(ids.begin(), ids.end());
    s_mass.csys = Db_Header()->activeId[DBT_CSYS];
    // Cancelling returns 0.0, which a caller cannot tell from a total mass of zero.
    if (Dlg_Modal(window, DLG_MASS, MassProc) != IDOK) return 0.0;
    if (!CmdInput_ListBegin()) return 0.0;
    if (s_mass.listElements) {
        Blank();
        Msg_Print(0, STR_HEADER);
    }
    // The poll function is handed over so that the user can break off a long listing.
    Elem_SumMassProperties(ids, s_mass.csys, s_mass.listElements, CmdInput_ListPollAbort, &t);
    Report(t, s_mass.csys);
    CmdInput_ListEnd();
    return t.mass[2];
}
