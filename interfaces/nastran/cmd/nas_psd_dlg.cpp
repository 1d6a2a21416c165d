// Dialog 301 "NASTRAN Power Spectral Density Factors"; see nas_psd_dlg.h.
#include "interfaces/nastran/cmd/nas_psd_dlg.h"

#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/load_set_record.h"
#include "core/util/fields.h"
#include "core/util/txt_format.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "interfaces/nastran/nas_internal.h"
#include "interfaces/nastran/nastran_writer.h"

namespace {

constexpr int32_t IDC_PAIRS = 18000;
constexpr int32_t IDC_EXCITED = 30000;
constexpr int32_t IDC_APPLIED = 30001;
constexpr int32_t IDC_REAL = 10501;
constexpr int32_t IDC_IMAG = 10502;
constexpr int32_t IDC_REAL_FUNC = 19000;
constexpr int32_t IDC_IMAG_FUNC = 19001;
// Buffer size with the terminator, shared by both directions: snprintf cuts a line at 159
// characters, which still passes the parser's length test.
constexpr int32_t NAS_PSD_LINE = 160;

// The list box text is the real store of the pairs; this holds only the index that ties the edit
// controls to one line. At -1 Nas_PsdFormatLine appends, otherwise it replaces that line, so the
// value must stay -1 while the list is being filled.
struct NasPsdDialog {
    int32_t selected = -1;  // the line whose fields the controls show
};
NasPsdDialog g_psd;

// IDs of zero or below fail without a database read, and out is then left untouched.
bool ReadPsdLoadSet(int32_t id, LoadSetRecord* out)
{
    int32_t key = id;
    return id > 0 && Db_Read(key, out);
}

LRESULT PsdSend(HWND dlg, int32_t id, UINT msg, WPARAM w, LPARAM l)
{
    return Win_SendDlgItemMessage(dlg, id, msg, w, l);
}

// Shows the ID and up to 26 characters of title; a set that can't be read shows as the ID and dots
// alone, such as "5..".
void ShowLoadSet(HWND dlg, int32_t control, int32_t id)
{
    LoadSetRecord ls{};
    char text[64];
    char title[27] = "";
    if (ReadPsdLoadSet(id, &ls)) Txt_CopyBounded(title, ls.title, sizeof title);
    std::snprintf(text, sizeof text, "%ld..%s", static_cast<long>(id), title);
    Win_SetDlgItemText(dlg, control, text);
}

}  // namespace

// Turns the text made by Nas_PsdFormatLine back into numbers, so the two must change together. The
// outputs are zeroed first, so a bad index yields zeros along with false.
bool Nas_PsdParseLine(HWND dlg, int32_t index, int32_t* excited, int32_t* applied, double* realFactor,
                      int32_t* realFunc, double* imagFactor, int32_t* imagFunc)
{
    *excited = *applied = *realFunc = *imagFunc = 0;
    *realFactor = *imagFactor = 0.0;
    const LRESULT count = PsdSend(dlg, IDC_PAIRS, LB_GETCOUNT, 0, 0);
    // LB_GETTEXT takes no buffer size, so the length is tested first; LB_GETTEXTLEN doesn't count
    // the terminator, hence >= and not >.
    if (index < 0 || index >= count ||
        PsdSend(dlg, IDC_PAIRS, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0) >= NAS_PSD_LINE)
        return false;
    char line[NAS_PSD_LINE] = "";
    PsdSend(dlg, IDC_PAIRS, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(line));
    // Punctuation becomes blanks: "1=>2    0.5(3) + 2.(4)i" leaves the fields 1, 2, 0.5, 3, +, 2.
    // and 4. The plus sign stays as field 4, which is why the imaginary part is read from fields 5
    // and 6.
    for (char* c = line; *c; ++c)
        if (std::strchr("=>()i", *c)) *c = ' ';
    const int32_t n = Fld_SplitFields(line);
    FieldTable* t = Fld_Table();
    // The integer parser trims in place: each field is parsed from a copy, missing ones as "".
    char copy[7][FLD_FIELD_CHARS] = {};
    for (int32_t k = 0; k < 7 && k < n; ++k) Txt_CopyBounded(copy[k], t->field[k], FLD_FIELD_CHARS);
    const auto text = [&](int32_t k) -> char* { return copy[k]; };
    bool ok = Fld_ParseInt(text(0), 0, excited) && Fld_ParseInt(text(1), 0, applied);
    // The parse call stands before "&& ok" so that the remaining outputs are still filled after an
    // earlier field has failed.
    ok = Fld_ParseReal(text(2), 0.0, realFactor) && ok;
    ok = Fld_ParseInt(text(3), 0, realFunc) && ok;
    ok = Fld_ParseReal(text(5), 0.0, imagFactor) && ok;
    ok = Fld_ParseInt(text(6), 0, imagFunc) && ok;
    return ok;
}

// A part is written only if its function is nonzero, so a factor without a function is lost: a
// pair with neither becomes just "1=>2" and reads back with zero factors.
void Nas_PsdFormatLine(HWND dlg, int32_t excited, int32_t applied, double realFactor, int32_t realFunc,
                       double imagFactor, int32_t imagFunc)
{
    char line[NAS_PSD_LINE];
    int n = std::snprintf(line, sizeof line, "%ld=>%ld", static_cast<long>(excited), static_cast<long>(applied));
    if (realFunc != 0) {
        n += std::snprintf(line + n, sizeof line - n, "    %s(%ld)", Txt_FormatRealFirst(realFactor, 10, 7, true),
                           static_cast<long>(realFunc));
        if (imagFunc != 0)
            std::snprintf(line + n, sizeof line - n, " + %s(%ld)i", Txt_FormatRealFirst(imagFactor, 10, 7, true),
                          static_cast<long>(imagFunc));
    } else if (imagFunc != 0) {
        // The literal 1.(0) fills the place of the absent real part and keeps the imaginary part
        // in fields 5 and 6. It reads back as factor 1 with function 0, whatever realFactor was.
        std::snprintf(line + n, sizeof line - n, "    1.(0) + %s(%ld)i", Txt_FormatRealFirst(imagFactor, 10, 7, true),
                      static_cast<long>(imagFunc));
    }
    if (g_psd.selected >= 0) {
        // A list box has no message to change a string, so the line is deleted and inserted again
        // at the same index. Deleting drops the selection, which is then set again; LB_SETCURSEL
        // sends no LBN_SELCHANGE, so this doesn't re-enter the handler.
        PsdSend(dlg, IDC_PAIRS, LB_DELETESTRING, static_cast<WPARAM>(g_psd.selected), 0);
        PsdSend(dlg, IDC_PAIRS, LB_INSERTSTRING, static_cast<WPARAM>(g_psd.selected), reinterpret_cast<LPARAM>(line));
        PsdSend(dlg, IDC_PAIRS, LB_SETCURSEL, static_cast<WPARAM>(g_psd.selected), 0);
    } else {
        PsdSend(dlg, IDC_PAIRS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
    }
}

// With no line selected there is nothing to store, which counts as success. The two load set IDs
// come from the line itself, the factors and functions from the controls; the line is replaced
// only after all of them have been read.
bool Nas_PsdStoreLine(HWND dlg)
{
    if (g_psd.selected < 0) return true;
    int32_t excited, applied, rf, imf;
    double r, im;
    if (!Nas_PsdParseLine(dlg, g_psd.selected, &excited, &applied, &r, &rf, &im, &imf)) return false;
    double realFactor = 0.0, imagFactor = 0.0;
    int32_t realFunc = 0, imagFunc = 0;
    if (!Dlg_GetReal(dlg, IDC_REAL, &realFactor) ||
        !Dlg_GetEntityId(0, DBT_FUNCTION, SET_MAIN, dlg, IDC_REAL_FUNC, &realFunc))
        return false;
    // ShowLine disables these controls for a set paired with itself and doesn't refill them, so
    // they may still hold another pair's values. Skipping them leaves the imaginary part zero.
    if (Win_IsWindowEnabled(Win_GetDlgItem(dlg, IDC_IMAG))) {
        if (!Dlg_GetReal(dlg, IDC_IMAG, &imagFactor) ||
            !Dlg_GetEntityId(0, DBT_FUNCTION, SET_MAIN, dlg, IDC_IMAG_FUNC, &imagFunc))
            return false;
    }
    Nas_PsdFormatLine(dlg, excited, applied, realFactor, realFunc, imagFactor, imagFunc);
    return true;
}

namespace {

// A line that doesn't parse, or index -1, returns before selected changes, so the controls and
// selected still belong together.
void ShowLine(HWND dlg, int32_t index)
{
    int32_t excited, applied, rf, imf;
    double r, im;
    if (!Nas_PsdParseLine(dlg, index, &excited, &applied, &r, &rf, &im, &imf)) return;
    g_psd.selected = index;
    ShowLoadSet(dlg, IDC_EXCITED, excited);
    ShowLoadSet(dlg, IDC_APPLIED, applied);
    // A bare pair reads back as factor 0; showing 1 means that picking a function is enough to get
    // a unit factor.
    Dlg_SetReal(dlg, IDC_REAL, r == 0.0 ? 1.0 : r, 10, 7);
    Dlg_FillEntityComboNone(dlg, IDC_REAL_FUNC, DBT_FUNCTION, STR_NONE, rf);
    // The spectral density of a load set with itself is real, so the imaginary fields apply only
    // to two different sets.
    const bool cross = excited != applied;
    Win_EnableWindow(Win_GetDlgItem(dlg, IDC_IMAG), cross);
    Win_EnableWindow(Win_GetDlgItem(dlg, IDC_IMAG_FUNC), cross);
    if (cross) {
        Dlg_SetReal(dlg, IDC_IMAG, im == 0.0 ? 1.0 : im, 10, 7);
        Dlg_FillEntityComboNone(dlg, IDC_IMAG_FUNC, DBT_FUNCTION, STR_NONE, imf);
    }
}

// Numbers the pairs by position, not by load set ID, relying on the order built at WM_INITDIALOG:
// each set with itself first, then with the later ones. Sets 3, 5 and 8 give (1,1), (1,2), (1,3),
// (2,2), (2,3), (3,3).
void WriteAllLines(HWND dlg)
{
    const LRESULT count = PsdSend(dlg, IDC_PAIRS, LB_GETCOUNT, 0, 0);
    int32_t j = 0, k = 0, lastExcited = -1;
    for (int32_t i = 0; i < count; ++i) {
        int32_t excited, applied, rf, imf;
        double r, im;
        if (!Nas_PsdParseLine(dlg, i, &excited, &applied, &r, &rf, &im, &imf)) {
            Msg_Print(MSGF_ERROR, NAS_MSG_PSD_LINE_UNREAD, static_cast<long>(i + 1));
            continue;
        }
        if (excited != lastExcited) {
            ++j;
            k = j;
            lastExcited = excited;
        } else {
            ++k;
        }
        // A set's pair with itself is written even without a function, a cross pair only with one.
        // The counters have already advanced, so an omitted pair keeps its number.
        if (excited == applied || rf != 0 || imf != 0) Nas_WriteRandpsPair(j, k, r, rf, im, imf, excited, applied);
    }
}

}  // namespace

intptr_t Nas_PsdFactorsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        // The state outlives the dialog, so an index from an earlier run would make the fill below
        // replace lines instead of appending them.
        g_psd.selected = -1;
        for (int32_t a = IdList_Next(DBT_ID_BITS, SET_MAIN, -1); Id_IsValid(a);
             a = IdList_Next(DBT_ID_BITS, SET_MAIN, a)) {
            LoadSetRecord ls{};
            if (!ReadPsdLoadSet(a, &ls)) continue;
            Nas_PsdFormatLine(dlg, a, a, 1.0, ls.psdFunction, 0.0, 0);
            // Starting after a gives each pair once, so three sets make six lines. Cross pairs
            // start without functions, while the line above takes its function from the load set.
            for (int32_t b = IdList_Next(DBT_ID_BITS, SET_MAIN, a); Id_IsValid(b);
                 b = IdList_Next(DBT_ID_BITS, SET_MAIN, b))
                if (Db_RecordExists(DBT_LOAD_SET, SET_MAIN, b)) Nas_PsdFormatLine(dlg, a, b, 0.0, 0, 0.0, 0);
        }
        Dlg_FillEntityComboNone(dlg, IDC_REAL_FUNC, DBT_FUNCTION, STR_NONE, 0);
        Dlg_FillEntityComboNone(dlg, IDC_IMAG_FUNC, DBT_FUNCTION, STR_NONE, 0);
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDC_PAIRS && HIWORD(w) == LBN_SELCHANGE) {
            // Taken before storing, because Nas_PsdStoreLine selects the previous line again and
            // LB_GETCURSEL would then return the old index.
            const int32_t now = static_cast<int32_t>(PsdSend(dlg, IDC_PAIRS, LB_GETCURSEL, 0, 0));
            // On a bad field the highlight goes back to the line whose values the controls still
            // hold.
            if (Nas_PsdStoreLine(dlg)) ShowLine(dlg, now);
            else if (g_psd.selected >= 0) PsdSend(dlg, IDC_PAIRS, LB_SETCURSEL, static_cast<WPARAM>(g_psd.selected), 0);
        } else if (id == IDOK) {
            // Edits to the current line exist only in the controls until stored; a bad field keeps
            // the dialog open with no pair written.
            if (Nas_PsdStoreLine(dlg)) {
                WriteAllLines(dlg);
                Win_EndDialog(dlg, IDOK);
            }
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else {
            Dlg_DefaultHandler(dlg, w, l);
        }
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

intptr_t Nas_PsdFactorsDialog(HWND owner) { return Dlg_Modal(owner, NAS_IDD_PSD_FACTORS, Nas_PsdFactorsDlgProc); }
