// The read options of part files and translated models (dialogs 315 and 411, one procedure), the
// advanced STEP read options (427) and the conversion options (431); each edits the options block
// it is opened on.
#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "core/msg/message_ask.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "solids/binding/engine_binding.h"
#include "solids/part_import.h"
#include "solids/cmd/xlate_dialogs.h"
#include "views/color_palette.h"

namespace {

enum : int32_t {
    IDD_STEP_ADVANCED = 427,
    IDD_CONVERSION = 431,
    IDC_PART_TITLE = 10001,
    IDC_SCALE = 10002,
    IDC_LAYER = 10003,
    IDC_DEFAULT_COLORS = 10004,
    IDC_SINGLE_COLOR = 10005,
    IDC_COLOR = 10006,
    IDC_PALETTE = 10007,
    IDC_INCREMENT_LAYER = 10008,
    IDC_INCREMENT_COLOR = 10009,
    IDC_BSPLINES = 10010,
    IDC_CONVERT = 10011,
    IDC_ADVANCED = 12001,
    IDC_CONVERSION_OPTIONS = 12002,
    IDC_CONVERSION_SCALE = 10012,
    IDC_CONVERSION_FIRST = 13001,  // the six flags, 13001 to 13006
    IDC_STEP_FIRST = 13010,        // the sixteen options, 13010 to 13025
    STR_CONVERT_TO_ACIS = 22781,
    MSG_SCALE_DIFFERS = 15175,
};
constexpr double SCALE_LOW = 1e-15, SCALE_HIGH = 9.99e30, SCALE_SAME = 1e-8;

struct PartDialogState {
    SolidReadOptions* options = nullptr;
};
PartDialogState s_dialogs;

void EnableColor(HWND dlg)
{
    const bool single = Win_IsChecked(dlg, IDC_SINGLE_COLOR);
    Dlg_Enable(dlg, IDC_COLOR, single);
    Dlg_Enable(dlg, IDC_PALETTE, single);
}

void InitReadOptions(HWND dlg, const SolidReadOptions& o)
{
    char title[26];
    std::memcpy(title, o.title, sizeof title);
    title[25] = '\0';
    Win_SetDlgItemText(dlg, IDC_PART_TITLE, title);
    Dlg_SetReal(dlg, IDC_SCALE, Xlate_ImportScale(), 0, 7);
    Dlg_SetInt(dlg, IDC_LAYER, o.layer);
    Win_CheckRadioButton(dlg, IDC_DEFAULT_COLORS, IDC_SINGLE_COLOR,
                         o.singleColor ? IDC_SINGLE_COLOR : IDC_DEFAULT_COLORS);
    Dlg_SetInt(dlg, IDC_COLOR, o.color);
    Win_CheckDlgButton(dlg, IDC_INCREMENT_LAYER, o.incrementLayer);
    Win_CheckDlgButton(dlg, IDC_INCREMENT_COLOR, o.incrementColor);
    Win_CheckDlgButton(dlg, IDC_BSPLINES, o.toBsplines);
    Dlg_ShowEnable(dlg, IDC_BSPLINES, Kernel_IsCurrent(1));
    Win_CheckDlgButton(dlg, IDC_CONVERT, o.convert);
    Dlg_ShowEnable(dlg, IDC_CONVERT, !o.conversionNotOffered);
    Dlg_ShowEnable(dlg, IDC_CONVERSION_OPTIONS, !o.conversionNotOffered);
    if (!o.conversionNotOffered && Kernel_IsCurrent(0)) Dlg_SetResText(dlg, IDC_CONVERT, STR_CONVERT_TO_ACIS);
    EnableColor(dlg);
}

// Reads the fields in the order of the checks; false keeps the dialog open.
bool ReadReadOptions(HWND dlg, SolidReadOptions* o)
{
    double scale = 0;
    if (!Dlg_GetRealInRange(SCALE_LOW, SCALE_HIGH, dlg, IDC_SCALE, &scale)) return false;
    const double model = ModelHeader_GeomScale(Db_Header());
    if (std::fabs(scale - model) > SCALE_SAME && Msg_Ask(MB_YESNO, MSG_SCALE_DIFFERS) != 1) {
        Dlg_SetReal(dlg, IDC_SCALE, model, 0, 7);
        return false;
    }
    char title[64] = "";
    Dlg_GetText(dlg, IDC_PART_TITLE, title, sizeof title);
    int32_t layer = 0, color = 0;
    if (!Dlg_GetIntInRange(1, XLATE_LAYER_MAX, dlg, IDC_LAYER, &layer)) return false;
    if (!Dlg_GetIntInRange(0, XLATE_COLOR_MAX, dlg, IDC_COLOR, &color)) return false;
    Xlate_SetImportScale(scale);
    std::memset(o->title, 0, sizeof o->title);
    std::strncpy(o->title, title, sizeof o->title - 1);
    o->layer = layer;
    o->color = static_cast<uint16_t>(color);
    o->singleColor = Win_IsChecked(dlg, IDC_SINGLE_COLOR);
    o->incrementLayer = Win_IsChecked(dlg, IDC_INCREMENT_LAYER);
    o->incrementColor = Win_IsChecked(dlg, IDC_INCREMENT_COLOR);
    if (Kernel_IsCurrent(1)) o->toBsplines = Win_IsChecked(dlg, IDC_BSPLINES);
    if (!o->conversionNotOffered) o->convert = Win_IsChecked(dlg, IDC_CONVERT);
    return true;
}

}  // namespace

intptr_t Xlate_ReadOptionsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        s_dialogs.options = reinterpret_cast<SolidReadOptions*>(l);
        if (s_dialogs.options != nullptr) InitReadOptions(dlg, *s_dialogs.options);
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        SolidReadOptions* o = s_dialogs.options;
        const int32_t id = LOWORD(w);
        if (id == IDC_DEFAULT_COLORS || id == IDC_SINGLE_COLOR) {
            EnableColor(dlg);
        } else if (id == IDC_PALETTE) {
            int32_t color = 0;
            if (Dlg_GetIntInRange(0, XLATE_COLOR_MAX, dlg, IDC_COLOR, &color))
                Dlg_SetInt(dlg, IDC_COLOR, Color_Pick(dlg, static_cast<uint16_t>(color)));
        } else if (id == IDC_ADVANCED && o != nullptr) {
            Dlg_ModalParam(dlg, IDD_STEP_ADVANCED, Xlate_StepOptionsDlgProc, reinterpret_cast<LPARAM>(o));
            s_dialogs.options = o;
        } else if (id == IDC_CONVERSION_OPTIONS && o != nullptr) {
            Dlg_ModalParam(dlg, IDD_CONVERSION, Xlate_ConversionDlgProc, reinterpret_cast<LPARAM>(o));
            s_dialogs.options = o;
        } else if (id == IDOK) {
            if (o != nullptr && ReadReadOptions(dlg, o)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        }
        return 1;
    }
    default: return 0;
    }
}

intptr_t Xlate_StepOptionsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        s_dialogs.options = reinterpret_cast<SolidReadOptions*>(l);
        for (int32_t k = 0; s_dialogs.options != nullptr && k < STEP_ADVANCED_OPTIONS; ++k)
            Win_CheckDlgButton(dlg, IDC_STEP_FIRST + k, s_dialogs.options->stepOptions[k]);
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK && s_dialogs.options != nullptr) {
            for (int32_t k = 0; k < STEP_ADVANCED_OPTIONS; ++k)
                s_dialogs.options->stepOptions[k] = Win_IsChecked(dlg, IDC_STEP_FIRST + k) ? 1 : 0;
            Win_EndDialog(dlg, IDOK);
        } else if (id == IDOK || id == IDCANCEL) {
            Win_EndDialog(dlg, id);
        }
        return 1;
    }
    default: return 0;
    }
}

intptr_t Xlate_ConversionDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        s_dialogs.options = reinterpret_cast<SolidReadOptions*>(l);
        if (s_dialogs.options == nullptr) return 1;
        const AcisParams& p = s_dialogs.options->conversion;
        Dlg_SetReal(dlg, IDC_CONVERSION_SCALE, p.scale, 0, 7);
        const uint8_t flags[6] = {p.cleanup, p.heal, p.check, p.fullCheck, p.deleteInvalid, p.facesIfNoSolid};
        for (int32_t k = 0; k < 6; ++k) Win_CheckDlgButton(dlg, IDC_CONVERSION_FIRST + k, flags[k]);
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK && s_dialogs.options != nullptr) {
            double scale = 0;
            if (!Dlg_GetRealInRange(SCALE_LOW, SCALE_HIGH, dlg, IDC_CONVERSION_SCALE, &scale)) return 1;
            AcisParams& p = s_dialogs.options->conversion;
            p.scale = scale;
            uint8_t* flags[6] = {&p.cleanup, &p.heal, &p.check, &p.fullCheck, &p.deleteInvalid, &p.facesIfNoSolid};
            for (int32_t k = 0; k < 6; ++k) *flags[k] = Win_IsChecked(dlg, IDC_CONVERSION_FIRST + k) ? 1 : 0;
            Win_EndDialog(dlg, IDOK);
        } else if (id == IDOK || id == IDCANCEL) {
            Win_EndDialog(dlg, id);
        }
        return 1;
    }
    default: return 0;
    }
}
