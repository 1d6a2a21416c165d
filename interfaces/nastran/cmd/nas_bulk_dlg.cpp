// The bulk data options dialog of the step-by-step path (102 "NASTRAN Bulk Data", 238 "COSMIC
// NASTRAN Bulk Data", 255 "GENESIS Bulk Data"): format, element forms, analysis sets and PARAM
// options; OK and Write Bulk store them and write the bulk data, OK and ENDDATA end the deck.
#include <cstring>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "interfaces/cmd/dialog_buttons.h"
#include "interfaces/nastran/nas_internal.h"
#include "interfaces/nastran/cmd/nas_step_dlg.h"
#include "interfaces/nastran/nastran_writer.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Nas_BulkOptionsDlgProc fills the controls from the shared writer state through InitBulk, and on
// OK or Write Bulk hands them to Nas_StoreBulkOptions, which checks every field before it changes
// that state. Only after a successful store is the bulk data written, since Nas_WriteBulk is given
// no arguments. Many control IDs form consecutive blocks reached as base plus index, so the
// numbers must stay in step with the arrays that the loops walk.
constexpr int32_t IDC_PLATE = 14001;
constexpr int32_t IDC_FORMAT = 14101;
constexpr int32_t IDC_SPC_FORM = 14201;
// The six analysis set boxes 13001 to 13006 pair by offset with the combos 19000 to 19005, and the
// same offset indexes setFlags and setIds in the writer state.
constexpr int32_t IDC_SET_BOX = 13001;
constexpr int32_t IDC_SET_COMBO = 19000;
constexpr int32_t IDC_AUTOSPC = 13010;
constexpr int32_t IDC_GRDPNT = 13011;
constexpr int32_t IDC_GRDPNT_NODE = 11101;
constexpr int32_t IDC_POST_FILES = 13012;
constexpr int32_t IDC_OUT_FILE = 13013;
// The four boxes 13015 to 13018 pair by offset with the value fields 10501 to 10504, in the order
// mass scale, K6ROT, MAXRATIO, NDAMP.
constexpr int32_t IDC_WTMASS = 13015;
constexpr int32_t IDC_K6ROT = 13016;
constexpr int32_t IDC_MAXRATIO = 13017;
constexpr int32_t IDC_NDAMP = 13018;
constexpr int32_t IDC_VALUE = 10501;
constexpr int32_t IDC_INREL = 13019;
constexpr int32_t IDC_LANGLE = 13020;
// First of four adjacent KZW boxes, 13021 to 13024, which stand for multbcOn, bodyloadOn,
// gpforceOn and mpcforceOn in that order.
constexpr int32_t IDC_MULTBC = 13021;
constexpr int32_t IDC_LGDISP = 13025;
constexpr int32_t IDC_PRGPST = 13026;
constexpr int32_t MSG_SETS_EXCLUSIVE = 28186;

// Whether this dialog wrote the bulk data: ENDDATA alone ends a deck that no solver may take.
bool g_bulkWritten = false;

// Ticks are set before the dependent fields are enabled, because the enabling at the end reads the
// ticks and the box states back from the dialog.
void InitBulk(HWND dlg)
{
    NastranWriterState* s = Nas_State();
    const int32_t code = s->programCode, at = s->analysisType;
    DlgButton_SetChecked(dlg, IDC_AUTOSPC, s->autoSpc != 0);
    // GENESIS uses only the AUTOSPC box here, which matches the short GENESIS branch of
    // Nas_StoreBulkOptions.
    if (code == PROG_GENESIS) {
        Dlg_FocusControl(dlg, IDC_AUTOSPC);
        return;
    }
    // COSMIC's radios are the linear brick forms, starting at the one the writer state holds.
    const int32_t form = code == PROG_COSMIC_NASTRAN && s->cosmicSolidType >= 0 && s->cosmicSolidType <= 2
                             ? s->cosmicSolidType
                             : 0;
    // COSMIC has three radios in this group and the others two. A stored cosmicSolidType of 2
    // ticks 14003, while an out-of-range value or another dialect starts at 14001.
    Win_CheckRadioButton(dlg, IDC_PLATE, IDC_PLATE + (code == PROG_COSMIC_NASTRAN ? 2 : 1), IDC_PLATE + form);
    // A stored width outside 0 to 3 falls back to the first format, so the radio index never
    // leaves the group of four.
    const int32_t width = s->fieldWidthSetting >= 0 && s->fieldWidthSetting <= 3 ? s->fieldWidthSetting : 0;
    Win_CheckRadioButton(dlg, IDC_FORMAT, IDC_FORMAT + 3, IDC_FORMAT + width);
    Win_CheckRadioButton(dlg, IDC_SPC_FORM, IDC_SPC_FORM + 1, IDC_SPC_FORM);
    DlgButton_SetChecked(dlg, IDC_GRDPNT, true);
    for (int32_t i = 0; i < 6; ++i) {
        Dlg_FillEntityCombo(dlg, IDC_SET_COMBO + i, DBT_CONSTRAINT_SET);
        Dlg_Enable(dlg, IDC_SET_COMBO + i, false);
    }
    // The analysis sets the writer state holds (an imported deck's, the spectrum's SUPORT set) start
    // checked, each with its set.
    for (int32_t i = 0; i < 6; ++i) {
        // In a modal run with a spectrum the fourth box is ticked even without a stored flag.
        // Every other box needs both its flag and a positive set ID.
        const bool spectrum = i == 3 && at == ATYPE_MODES && s->spectrumKind;
        if (!spectrum && !(s->setFlags[i] && s->setIds[i] > 0)) continue;
        DlgButton_SetChecked(dlg, IDC_SET_BOX + i, true);
        Dlg_Enable(dlg, IDC_SET_COMBO + i, true);
        char text[DLG_TEXT_SIZE];
        // If no title can be formed for the stored ID, the box stays ticked and the combo is left
        // without a selection.
        if (Dlg_FormatEntityTitle(text, DBT_CONSTRAINT_SET, SET_MAIN, s->setIds[i]))
            Dlg_SelectComboString(dlg, IDC_SET_COMBO + i, text);
    }
    if (code == PROG_ZYT_NASTRAN) {
        Dlg_ShowEnable(dlg, IDC_SPC_FORM, false);
        Dlg_ShowEnable(dlg, IDC_SPC_FORM + 1, false);
        DlgButton_SetChecked(dlg, IDC_POST_FILES, true);
    } else if (code == PROG_VYR_NASTRAN) {
        for (int32_t id : {static_cast<int32_t>(IDC_SPC_FORM), IDC_SPC_FORM + 1, static_cast<int32_t>(IDC_POST_FILES),
                           static_cast<int32_t>(IDC_OUT_FILE)})
            Dlg_ShowEnable(dlg, id, false);
    } else {
        Dlg_ShowEnable(dlg, IDC_POST_FILES, false);
        Dlg_ShowEnable(dlg, IDC_OUT_FILE, false);
    }
    DlgButton_SetChecked(dlg, IDC_GRDPNT, s->grdpntOn);
    DlgButton_SetChecked(dlg, IDC_WTMASS, s->wtmassOn);
    DlgButton_SetChecked(dlg, IDC_K6ROT, s->k6rotOn);
    DlgButton_SetChecked(dlg, IDC_MAXRATIO, s->maxratioOn);
    // The pointers follow the order of the boxes from IDC_MULTBC up. Nas_StoreBulkOptions uses the
    // same order, so a change here must be made there too.
    const uint8_t* kzw[] = {&s->multbcOn, &s->bodyloadOn, &s->gpforceOn, &s->mpcforceOn};
    for (int32_t i = 0; i < 4; ++i) {
        if (s->kzwStatics) DlgButton_SetChecked(dlg, IDC_MULTBC + i, *kzw[i]);
        else Dlg_ShowEnable(dlg, IDC_MULTBC + i, false);
    }
    DlgButton_SetChecked(dlg, IDC_NDAMP, s->ndampOn);
    // A box may be ticked from the state and still be disabled. The store needs both conditions,
    // so such an option is saved as off for analysis types that don't use it.
    Dlg_Enable(dlg, IDC_NDAMP, at == ATYPE_NL_TRANSIENT || at == ATYPE_TRANSIENT_HEAT);
    DlgButton_SetChecked(dlg, IDC_INREL, s->inrelOn);
    Dlg_Enable(dlg, IDC_INREL, at == ATYPE_STATIC || at == ATYPE_DESIGN_OPT);
    // A nonlinear structural run starts with large displacements ticked whatever the state holds.
    // Heat transfer starts with both boxes clear but usable, and the other types can't use them at
    // all.
    if (at == ATYPE_NL_STATIC || at == ATYPE_NL_TRANSIENT) {
        DlgButton_SetChecked(dlg, IDC_LANGLE, s->langleOn);
        DlgButton_SetChecked(dlg, IDC_LGDISP, true);
    } else if (at == ATYPE_SS_HEAT || at == ATYPE_TRANSIENT_HEAT) {
        DlgButton_SetChecked(dlg, IDC_LANGLE, false);
        DlgButton_SetChecked(dlg, IDC_LGDISP, false);
    } else {
        Dlg_Enable(dlg, IDC_LANGLE, false);
        Dlg_Enable(dlg, IDC_LGDISP, false);
    }
    if (at == ATYPE_TRANSIENT_HEAT) Dlg_ShowEnable(dlg, IDC_PRGPST, false);
    else DlgButton_SetChecked(dlg, IDC_PRGPST, s->prgpstOn);
    Dlg_SetInt(dlg, IDC_GRDPNT_NODE, s->grdpntNode);
    const double values[] = {s->wtmass, s->k6rot, s->maxratio, s->ndamp};
    for (int32_t i = 0; i < 4; ++i) Dlg_SetReal(dlg, IDC_VALUE + i, values[i], s->fieldWidth, s->fieldPrecision);
    Dlg_Enable(dlg, IDC_GRDPNT_NODE, Win_IsChecked(dlg, IDC_GRDPNT));
    // A value can be edited only when its box is both ticked and enabled. With ndampOn set in a
    // static run, for example, field 10504 stays disabled because its box was disabled above.
    for (int32_t i = 0; i < 4; ++i)
        Dlg_Enable(dlg, IDC_VALUE + i, Win_IsChecked(dlg, IDC_WTMASS + i) && DlgButton_IsEnabled(dlg, IDC_WTMASS + i));
    Dlg_FocusControl(dlg, IDC_PLATE);
}

}  // namespace

// Returns false as soon as a field is refused, and the dialog procedure then leaves the dialog
// open with nothing written.
bool Nas_StoreBulkOptions(HWND dlg)
{
    NastranWriterState* s = Nas_State();
    const int32_t code = s->programCode;
    const uint8_t autoSpc = Win_IsChecked(dlg, IDC_AUTOSPC) ? 1 : 0;
    // For GENESIS the options without controls get fixed values, and both set arrays are cleared
    // so that sets held from an import or an earlier dialect don't stay selected.
    if (code == PROG_GENESIS) {
        s->autoSpc = autoSpc;
        s->plateRForm = 0;
        s->fieldWidthSetting = 0;
        s->autoSpcNumeric = 1;
        s->grdpntOn = 0;
        std::memset(s->setFlags, 0, sizeof s->setFlags);
        std::memset(s->setIds, 0, sizeof s->setIds);
        return true;
    }
    // Every field is read before anything is stored, so that a refusal changes nothing.
    int32_t node = s->grdpntNode;
    const bool grdpnt = Win_IsChecked(dlg, IDC_GRDPNT);
    if (grdpnt) {
        // The number may have up to eight digits. Node 0 is accepted as it stands, while any other
        // number must also pass the node lookup on the next line.
        if (!Dlg_GetIntInRange(0, 99999999, dlg, IDC_GRDPNT_NODE, &node)) return false;
        if (node != 0 && !Dlg_GetEntityId(0, DBT_NODE, SET_MAIN, dlg, IDC_GRDPNT_NODE, &node)) return false;
    }
    // Starting from the stored values means a field that isn't read keeps its old number.
    double values[4] = {s->wtmass, s->k6rot, s->maxratio, s->ndamp};
    bool valueOn[4];
    for (int32_t i = 0; i < 4; ++i) {
        // A dialog without the mass scale's box (COSMIC's) keeps what the state holds: the scale an
        // imported deck's masses were left in goes out with them in every dialect.
        if (i == 0 && Win_GetDlgItem(dlg, IDC_WTMASS) == 0) {
            valueOn[i] = s->wtmassOn != 0;
            continue;
        }
        valueOn[i] = Win_IsChecked(dlg, IDC_WTMASS + i) && DlgButton_IsEnabled(dlg, IDC_WTMASS + i);
        if (valueOn[i] && !Dlg_GetReal(dlg, IDC_VALUE + i, &values[i])) return false;
    }
    uint8_t flags[6];
    int32_t ids[6];
    for (int32_t i = 0; i < 6; ++i) {
        flags[i] = Win_IsChecked(dlg, IDC_SET_BOX + i) ? 1 : 0;
        // An unticked row gets ID 0 and its combo is never read, so leftover text in a disabled
        // combo can't cause a refusal.
        ids[i] = 0;
        if (flags[i] && !Dlg_GetEntityId(0, DBT_CONSTRAINT_SET, SET_MAIN, dlg, IDC_SET_COMBO + i, &ids[i]))
            return false;
    }
    // Each pair of ticked rows is compared once. Set 7 chosen in the first and third rows is
    // refused, while rows that are off are skipped, so their shared ID 0 doesn't count as a clash.
    for (int32_t i = 0; i < 6; ++i)
        for (int32_t j = i + 1; j < 6; ++j)
            if (flags[i] && flags[j] && ids[i] == ids[j]) {
                Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_SETS_EXCLUSIVE);
                return false;
            }
    // No step from here on can refuse, so the state is updated as a whole or not at all.
    s->autoSpc = autoSpc;
    if (code == PROG_COSMIC_NASTRAN) {
        s->cosmicSolidType = Dlg_GetRadio(dlg, IDC_PLATE, IDC_PLATE + 2, 0);
        s->plateRForm = 0;
    } else if (Win_IsChecked(dlg, IDC_PLATE + 1)) {
        s->plateRForm = 1;
    }
    s->fieldWidthSetting = Dlg_GetRadio(dlg, IDC_FORMAT, IDC_FORMAT + 3, 0);
    s->autoSpcNumeric = Dlg_GetRadio(dlg, IDC_SPC_FORM, IDC_SPC_FORM + 1, 0);
    s->grdpntOn = grdpnt ? 1 : 0;
    // With the box off the old node number is kept, and InitBulk shows it again the next time the
    // dialog opens.
    if (grdpnt) s->grdpntNode = node;
    // Both pointer lists must keep the order of the values array and of the boxes from IDC_WTMASS
    // up, since one index serves them all.
    uint8_t* on[] = {&s->wtmassOn, &s->k6rotOn, &s->maxratioOn, &s->ndampOn};
    double* value[] = {&s->wtmass, &s->k6rot, &s->maxratio, &s->ndamp};
    for (int32_t i = 0; i < 4; ++i) {
        *on[i] = valueOn[i] ? 1 : 0;
        // Switching an option off clears its flag but leaves its last value in the state.
        if (valueOn[i]) *value[i] = values[i];
    }
    s->inrelOn = Win_IsChecked(dlg, IDC_INREL) && DlgButton_IsEnabled(dlg, IDC_INREL);
    s->langleOn = Win_IsChecked(dlg, IDC_LANGLE) && DlgButton_IsEnabled(dlg, IDC_LANGLE);
    s->lgdispOn = Win_IsChecked(dlg, IDC_LGDISP) && DlgButton_IsEnabled(dlg, IDC_LGDISP);
    s->prgpstOn = Win_IsChecked(dlg, IDC_PRGPST) && DlgButton_IsEnabled(dlg, IDC_PRGPST);
    s->zytPostFiles = Win_IsChecked(dlg, IDC_POST_FILES);
    s->zytOutFiles = Win_IsChecked(dlg, IDC_OUT_FILE);
    if (Nas_KzwEdition()) {
        uint8_t* kzw[] = {&s->multbcOn, &s->bodyloadOn, &s->gpforceOn, &s->mpcforceOn};
        for (int32_t i = 0; i < 4; ++i) *kzw[i] = Win_IsChecked(dlg, IDC_MULTBC + i);
    }
    // Exactly six entries of each array are copied, so the local types and lengths must match the
    // arrays in the writer state.
    std::memcpy(s->setFlags, flags, sizeof flags);
    std::memcpy(s->setIds, ids, sizeof ids);
    return true;
}

// Commands return 1 after the default handler has run, also when a branch has already ended the
// dialog. Messages not handled here return 0.
intptr_t Nas_BulkOptionsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    NastranWriterState* s = Nas_State();
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        // The flag outlives the dialog, so it is cleared on each opening. Otherwise a write from
        // an earlier deck would count for this one.
        g_bulkWritten = false;
        InitBulk(dlg);
        return 0;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        const bool genesis = s->programCode == PROG_GENESIS;
        if (id == IDOK || id == NAS_BTN_WRITE) {
            if (Nas_StoreBulkOptions(dlg)) {
                // The dialog is hidden while the bulk data is written, and the Write Bulk branch
                // shows it again.
                Win_ShowWindow(dlg, SW_HIDE);
                Nas_WriteBulk();
                g_bulkWritten = true;
                if (id == IDOK) {
                    Nas_Printf("ENDDATA\n");
                    s->endDataWritten = 1;
                    Win_EndDialog(dlg, IDOK);
                } else {
                    // Both writing buttons are disabled so that the bulk data can't go into the
                    // deck twice. The user can still include a file, type input, or finish with
                    // ENDDATA.
                    Dlg_Enable(dlg, IDOK, false);
                    Dlg_Enable(dlg, NAS_BTN_WRITE, false);
                    Win_ShowWindow(dlg, SW_SHOWNORMAL);
                }
            }
        } else if (id == NAS_BTN_END) {
            Nas_Printf("ENDDATA\n");
            // The line is printed in either case, but the deck counts as ended only when this
            // opening of the dialog also wrote its bulk data.
            s->endDataWritten = g_bulkWritten ? 1 : 0;
            Win_EndDialog(dlg, NAS_BTN_END);
        } else if (id == NAS_BTN_SKIP || id == IDCANCEL) {
            Win_EndDialog(dlg, id);
        } else if (id == NAS_BTN_INCLUDE) {
            Nas_IncludeFile(dlg);
        } else if (id == NAS_BTN_TYPE_INPUT) {
            Dlg_Modal(dlg, NAS_IDD_TYPE_INPUT, Nas_TypeInputDlgProc);
        } else if (id >= IDC_SET_BOX && id < IDC_SET_BOX + 6 && !genesis) {
            // The offset carries over from box to combo: box 13003 switches combo 19002.
            Dlg_Enable(dlg, IDC_SET_COMBO + (id - IDC_SET_BOX), Win_IsChecked(dlg, id));
        } else if (id == IDC_AUTOSPC && !genesis && s->programCode != PROG_ZYT_NASTRAN) {
            Dlg_Enable(dlg, IDC_SPC_FORM, Win_IsChecked(dlg, id));
            Dlg_Enable(dlg, IDC_SPC_FORM + 1, Win_IsChecked(dlg, id));
        } else if (id == IDC_GRDPNT) {
            Dlg_Enable(dlg, IDC_GRDPNT_NODE, Win_IsChecked(dlg, id));
        } else if (id >= IDC_WTMASS && id <= IDC_NDAMP) {
            // The same offset rule links option and value: box 13016 switches field 10502.
            Dlg_Enable(dlg, IDC_VALUE + (id - IDC_WTMASS), Win_IsChecked(dlg, id));
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}
