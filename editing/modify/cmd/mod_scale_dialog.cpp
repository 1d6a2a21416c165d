// The Scale dialog: the coordinate system the factors apply in and the X, Y and Z factors, whose
// labels follow the kind of the chosen system. Shared by Modify Scale and Copy Scale.
#include <cstdlib>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/util/csys_transform.h"
#include "editing/modify/mod_move.h"
#include "editing/modify/cmd/mod_move_cmd.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Asks for a coordinate system and scale factors and hands them back through optional pointers.
// Mod_AskScale builds the options on its stack and passes their address to the dialog, whose
// procedure keeps it in g_answer for later messages. The options change only on a valid OK, and
// the factor labels are refreshed as the chosen system changes.
constexpr int32_t IDD_SCALE = 167, IDC_SCALE_CSYS = 19501, IDC_FACTOR = 10001, IDC_FACTOR_LABEL = 30000;

ScaleOptions* g_answer = nullptr;  // the options of the open dialog

// The factor labels for the kind of the system named in the combo (rectangular when it names none).
void SetFactorLabels(HWND dlg)
{
    char text[DLG_TEXT_SIZE] = "";
    int32_t kind = 0;
    if (Dlg_GetText(dlg, IDC_SCALE_CSYS, text, sizeof text) > 0) {
        const int32_t t = Csys_Type(std::atoi(text));
        if (t > 0) kind = t;
    }
    Dlg_SetCoordLabels(dlg, IDC_FACTOR_LABEL, IDC_FACTOR_LABEL + 1, IDC_FACTOR_LABEL + 2, kind, false);
}

}  // namespace

intptr_t Mod_ScaleDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_INITDIALOG && l != 0) g_answer = reinterpret_cast<ScaleOptions*>(l);
    ScaleOptions* a = g_answer;
    // Windows sends some messages before WM_INITDIALOG, when no options may be set yet; they are
    // left to default handling.
    if (a == nullptr) return 0;
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        Dlg_FillEntityCombo(dlg, IDC_SCALE_CSYS, DBT_CSYS);
        Dlg_SetInt(dlg, IDC_SCALE_CSYS, a->csys);
        const bool one = a->singleFactor != 0;
        for (int32_t k = 0; k < 3; ++k) {
            Dlg_SetReal(dlg, IDC_FACTOR + k, a->factor[k], 10, 7);
            if (k > 0) {
                // With a single factor only the first field stays; the second and third are hidden
                // with their labels.
                Dlg_ShowEnable(dlg, IDC_FACTOR + k, !one);
                Dlg_ShowEnable(dlg, IDC_FACTOR_LABEL + k, !one);
            }
        }
        SetFactorLabels(dlg);
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDC_SCALE_CSYS && HIWORD(w) == CBN_SELCHANGE) {
            // CBN_SELCHANGE arrives before the combo's text changes, so the selection is copied
            // into the text first. Otherwise the labels would follow the previous system.
            Dlg_ComboSelToText(dlg, IDC_SCALE_CSYS);
            SetFactorLabels(dlg);
        } else if (id == IDOK) {
            int32_t csys = 0;
            // Values are gathered in locals and copied once all have been read, so a bad field
            // leaves the options untouched and the dialog open.
            double f[3] = {1, 1, 1};
            if (!Dlg_GetEntityId(0, DBT_CSYS, SET_MAIN, dlg, IDC_SCALE_CSYS, &csys)) return 1;
            const int32_t count = a->singleFactor != 0 ? 1 : 3;
            for (int32_t k = 0; k < count; ++k)
                if (!Dlg_GetReal(dlg, IDC_FACTOR + k, &f[k])) return 1;
            // A single factor applies to all three directions: 0.5 becomes 0.5, 0.5, 0.5.
            if (count == 1) f[1] = f[2] = f[0];
            a->csys = csys;
            for (int32_t k = 0; k < 3; ++k) a->factor[k] = f[k];
            Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else {
            Dlg_DefaultHandler(dlg, w, l);
            // Typing an id into the combo also ends up here, so the labels follow typed systems as
            // well as picked ones.
            SetFactorLabels(dlg);
        }
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

// A solid gets one common factor, other kinds get three. On cancel it returns false and writes
// none of the outputs; a null output is skipped.
bool Mod_AskScale(HWND owner, int32_t kind, int32_t* csys, double* fx, double* fy, double* fz)
{
    const ModelHeader* h = Db_Header();
    ScaleOptions a{kind == DBT_SOLID, {0, 0, 0}, h != nullptr ? h->activeId[DBT_CSYS] : 0, {1.0, 1.0, 1.0}};
    ScaleOptions* previous = g_answer;
    const bool ok = Dlg_ModalParam(owner, IDD_SCALE, Mod_ScaleDlgProc, reinterpret_cast<LPARAM>(&a)) == IDOK;
    // The options are a local, so the pointer must not outlive this call; restoring the former
    // value also lets an outer dialog continue with its own.
    g_answer = previous;
    if (!ok) return false;
    if (csys != nullptr) *csys = a.csys;
    if (fx != nullptr) *fx = a.factor[0];
    if (fy != nullptr) *fy = a.factor[1];
    if (fz != nullptr) *fz = a.factor[2];
    return true;
}
