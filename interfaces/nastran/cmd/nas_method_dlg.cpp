// The solution-method dialogs of the step-by-step path: 105 "NASTRAN Dynamic Analysis" (254
// "GENESIS Modal Analysis"; "NASTRAN Buckling Analysis" for buckling), 403 "NASTRAN Response
// Spectrum Application" and 259 "Nonlinear Control Options". They change the writer state on OK.
#include <cstring>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/function_record.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "interfaces/cmd/dialog_buttons.h"
#include "interfaces/nastran/nas_deck_choices.h"
#include "interfaces/nastran/nas_internal.h"
#include "interfaces/nastran/cmd/nas_analysis_dlg.h"
#include "interfaces/nastran/cmd/nas_step_dlg.h"
#include "interfaces/nastran/nastran_writer.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Runs three solver-option dialogs over the one shared NastranWriterState: eigenvalue method,
// response spectrum and nonlinear control. Each dialog procedure fills its controls when it opens,
// keeps dependent fields enabled or disabled as radios and check boxes change, and on OK reads the
// fields into locals first, writing the state only when the checks have passed. In the method
// dialog the enabled state of the controls is itself data: rules set it by program and analysis
// type, and the imported-card and store steps read it back to learn which choices are valid. The
// spectrum dialog can be opened from the method dialog and stores its own values.
constexpr int32_t IDC_METHOD_ID = 11410;
// First of seven consecutive radio ids; the offset 0 to 6 is the method number kept in
// eigenMethod, so the ids must stay in sequence. Control numbers are reused between the dialogs,
// for instance 14001 is also IDC_KIND, so a constant is valid only in its own dialog.
constexpr int32_t IDC_METHOD = 14001;
constexpr int32_t IDC_METHOD_FROM = 11401;
constexpr int32_t IDC_METHOD_TO = 11402;
constexpr int32_t IDC_METHOD_FROM_LABEL = 17000;
constexpr int32_t IDC_METHOD_TO_LABEL = 17001;
constexpr int32_t IDC_ESTIMATED = 11403;
constexpr int32_t IDC_DESIRED = 11404;
constexpr int32_t IDC_ESTIMATED_LABEL = 17002;
// First of three consecutive radios. Offset 2 normalises to a point and is the one that needs the
// node and degree-of-freedom fields.
constexpr int32_t IDC_NORM = 14101;
constexpr int32_t IDC_NODE = 11101;
constexpr int32_t IDC_DOF = 11406;
constexpr int32_t IDC_NODE_LABEL = 17003;
constexpr int32_t IDC_DOF_LABEL = 17004;
constexpr int32_t IDC_NORM_GROUP = 16003;
constexpr int32_t IDC_DIRECT = 14201;
constexpr int32_t IDC_MODAL = 14202;
constexpr int32_t IDC_SOLUTION_GROUP = 16004;
constexpr int32_t IDC_MASS = 14301;
constexpr int32_t IDC_MASS_GROUP = 16005;
constexpr int32_t IDC_SPECTRUM = 12001;
// Dialog 403.
constexpr int32_t IDC_KIND = 14001;
constexpr int32_t IDC_SPEC_FUNC = 19528;
constexpr int32_t IDC_SCALE = 10502;
constexpr int32_t IDC_COMBINATION = 19000;
constexpr int32_t IDC_CLOSENESS = 10501;
constexpr int32_t IDC_SUPORT = 19511;
constexpr int32_t IDC_DAMP_FUNC = 19529;
constexpr int32_t MSG_SPECTRUM_TYPE = 28187;
// Dialog 259.
constexpr int32_t IDC_STEPS = 11401;
constexpr int32_t IDC_INCREMENT = 11402;
constexpr int32_t IDC_INTERVAL = 11403;
constexpr int32_t IDC_ITERATIONS = 11404;
// First of three check boxes that pair by offset with the three tolerance fields from IDC_EPS, in
// the order U, P, W.
constexpr int32_t IDC_CONV = 13001;
constexpr int32_t IDC_EPS = 11405;

// Also the last method offset, and so the upper end of the radio range in loops and range checks.
constexpr int32_t LANCZOS = 6;

void SetMethodLabel(HWND dlg, int32_t id, const char* text) { Win_SetDlgItemText(dlg, id, text); }

bool Genesis() { return Nas_State()->programCode == PROG_GENESIS; }
// These two programs share a method list of their own, in which offset 1 is FEER and offsets 2 to
// 5 all take an estimated root count.
bool CosmicOrJel()
{
    const int32_t code = Nas_State()->programCode;
    return code == PROG_COSMIC_NASTRAN || code == PROG_JEL_NASTRAN;
}

// The method and normalization rule run after a method or normalization radio changed.
void MethodRadioRule(HWND dlg)
{
    const NastranWriterState* s = Nas_State();
    const int32_t code = s->programCode;
    const bool buckling = s->analysisType == ATYPE_BUCKLING;
    // FEER searches around a centre value, so the two range fields take on another meaning and get
    // other labels.
    const bool feer = CosmicOrJel() && Win_IsChecked(dlg, IDC_METHOD + 1);
    SetMethodLabel(dlg, IDC_METHOD_FROM_LABEL, feer ? "Cente&r" : "F&rom");
    SetMethodLabel(dlg, IDC_METHOD_TO_LABEL, feer ? "&Tolerance" : "&To");
    bool estimated = false;
    // The estimated count is offered for offsets 2 to 5 with COSMIC and JEL, but for offset 2
    // alone with the other programs.
    if (CosmicOrJel()) {
        for (int32_t k = 2; k <= 5; ++k) estimated = estimated || Win_IsChecked(dlg, IDC_METHOD + k);
    } else {
        estimated = Win_IsChecked(dlg, IDC_METHOD + 2);
    }
    // The method id field stands for the whole method block: it is disabled when a dynamic
    // analysis is solved directly, and then everything below goes off as well.
    const bool methodsOn = DlgButton_IsEnabled(dlg, IDC_METHOD_ID);
    Dlg_Enable(dlg, IDC_ESTIMATED, estimated && methodsOn);
    Dlg_Enable(dlg, IDC_ESTIMATED_LABEL, estimated && methodsOn);
    // Normalising to a point is not offered with Lanczos, except for VYR, and not at all for JEL.
    const bool point = (code == PROG_VYR_NASTRAN || !Win_IsChecked(dlg, IDC_METHOD + LANCZOS)) && methodsOn &&
                       code != PROG_JEL_NASTRAN;
    Dlg_Enable(dlg, IDC_NORM + 2, point);
    // KZW and VYR keep the group with any method. KZW with Lanczos has point false and group true,
    // so the first two choices stay and only the third is disabled; JEL loses the whole group.
    const bool group =
        (point || code == PROG_KZW_NASTRAN || code == PROG_VYR_NASTRAN) && methodsOn && code != PROG_JEL_NASTRAN;
    Dlg_Enable(dlg, IDC_NORM_GROUP, group);
    Dlg_Enable(dlg, IDC_NORM + 1, group);
    Dlg_Enable(dlg, IDC_NORM, group && !buckling);
    // Node and degree of freedom open only while the point choice is both offered and checked.
    const bool nodeOn = group && point && Win_IsChecked(dlg, IDC_NORM + 2);
    for (int32_t id : {IDC_NODE, IDC_DOF, IDC_NODE_LABEL, IDC_DOF_LABEL}) Dlg_Enable(dlg, id, nodeOn);
}

// A deck read into this model named its extraction card by METHOD: the dialog starts from that
// card's method (the dialect's nearest where it has not the card's own), set, range, root counts
// and normalisation, so that an export finds the roots the deck asked for; the writer names what
// its card could not carry. False (the defaults stay) when there is none for this analysis or no
// method of the dialect is near it.
bool StartFromImportedCard(HWND dlg, int32_t at)
{
    const NasDeckChoices* c = Nas_DeckEigenCard(at);
    if (c == nullptr) return false;
    // A negative index means that no method is near, and the fallback loop leaves it alone.
    // Example: index 0 in a VYR buckling analysis, where 0, 1, 2, 4 and 5 are disabled, moves to 2
    // and then to 3, where it stays because 3 is enabled.
    int32_t k = Nas_DeckEigenMethodIndex(c->eigenMethod, CosmicOrJel());
    // A method the dialect offers not for this analysis: inverse power, else Lanczos.
    for (int32_t other : {2, 3, static_cast<int32_t>(LANCZOS)})
        if (k >= 0 && !DlgButton_IsEnabled(dlg, IDC_METHOD + k)) k = other;
    // The loop does not test the last fallback it assigns, so the final index is checked once more
    // before a control is touched.
    if (k < 0 || !DlgButton_IsEnabled(dlg, IDC_METHOD + k)) return false;
    Win_CheckRadioButton(dlg, IDC_METHOD, IDC_METHOD + LANCZOS, IDC_METHOD + k);
    // Has to run before the normalisation below is looked at, since the method just checked
    // decides which of those radios are enabled.
    MethodRadioRule(dlg);
    Dlg_SetInt(dlg, IDC_METHOD_ID, c->eigenSid > 0 ? c->eigenSid : 1);
    // The search methods need their range; Givens and FEER take a blank field as the deck did.
    if ((k >= 2 && k != LANCZOS) || c->eigenF1 != 0.0) Dlg_SetReal(dlg, IDC_METHOD_FROM, c->eigenF1, 10, 7);
    if ((k >= 2 && k != LANCZOS) || c->eigenF2 != 0.0) Dlg_SetReal(dlg, IDC_METHOD_TO, c->eigenF2, 10, 7);
    // Without a count on the card the estimated field is left as it is, whereas the desired field
    // is emptied, so that the default of 10 from InitMethod does not pass for the deck's own
    // number.
    if (c->eigenNe > 0) Dlg_SetInt(dlg, IDC_ESTIMATED, c->eigenNe);
    if (c->eigenNd > 0) Dlg_SetInt(dlg, IDC_DESIRED, c->eigenNd);
    else Win_SetDlgItemText(dlg, IDC_DESIRED, "");
    // The card's normalisation, where the dialog offers it for this analysis.
    if (c->eigenNorm >= 0 && DlgButton_IsEnabled(dlg, IDC_NORM + c->eigenNorm)) {
        Win_CheckRadioButton(dlg, IDC_NORM, IDC_NORM + 2, IDC_NORM + c->eigenNorm);
        // Run a second time because the node and degree-of-freedom fields follow the normalisation
        // radio that was just set.
        MethodRadioRule(dlg);
        if (c->eigenNorm == 2) {
            if (c->eigenG > 0) Dlg_SetInt(dlg, IDC_NODE, c->eigenG);
            if (c->eigenC > 0) Dlg_SetInt(dlg, IDC_DOF, c->eigenC);
        }
    }
    return true;
}

// Sets defaults, then the limits of the program and analysis type, and takes over an imported card
// last. That order matters: StartFromImportedCard relies on the disabled radios to see what is
// offered, and its values must replace the defaults.
void InitMethod(HWND dlg)
{
    NastranWriterState* s = Nas_State();
    const int32_t at = s->analysisType, code = s->programCode;
    // An id or root count that is not positive counts as unset and becomes 1 or 10.
    Dlg_SetInt(dlg, IDC_METHOD_ID, s->methodId > 0 ? s->methodId : 1);
    Dlg_SetInt(dlg, IDC_DESIRED, s->rootsDesired > 0 ? s->rootsDesired : 10);
    // GENESIS has just two methods and two normalisations, so it returns early and none of the
    // rules for the larger dialog touch its controls.
    if (Genesis()) {
        Win_CheckRadioButton(dlg, IDC_METHOD, IDC_METHOD + 1, IDC_METHOD);
        Win_CheckRadioButton(dlg, IDC_NORM, IDC_NORM + 1, IDC_NORM);
        // An imported deck's card keeps its set and root count; the writer names its method's change.
        if (const NasDeckChoices* c = Nas_DeckEigenCard(at); c != nullptr) {
            Dlg_SetInt(dlg, IDC_METHOD_ID, c->eigenSid > 0 ? c->eigenSid : 1);
            if (c->eigenNd > 0) Dlg_SetInt(dlg, IDC_DESIRED, c->eigenNd);
        }
        return;
    }
    // These three types can be solved directly or by modes; the other types have no such choice
    // and get those radios hidden below.
    const bool dynamic = at == ATYPE_TRANSIENT || at == ATYPE_FREQUENCY || at == ATYPE_RESPONSE_SPECTRUM;
    if (dynamic) {
        Win_CheckRadioButton(dlg, IDC_DIRECT, IDC_MODAL, s->dynMethod == 2 ? IDC_MODAL : IDC_DIRECT);
        Dlg_ShowEnable(dlg, IDC_SPECTRUM, false);
    } else {
        for (int32_t id : {IDC_DIRECT, IDC_MODAL, IDC_SOLUTION_GROUP}) Dlg_ShowEnable(dlg, id, false);
        // The button to the spectrum dialog is offered for a modes analysis only.
        Dlg_ShowEnable(dlg, IDC_SPECTRUM, at == ATYPE_MODES);
    }
    // The mass choice belongs to modes and buckling, and Nas_StoreMethodOptions reads it back
    // under the same condition.
    if (at == ATYPE_MODES || at == ATYPE_BUCKLING) Win_CheckRadioButton(dlg, IDC_MASS, IDC_MASS + 2, IDC_MASS);
    else
        for (int32_t id : {IDC_MASS, IDC_MASS + 1, IDC_MASS + 2, IDC_MASS_GROUP}) Dlg_ShowEnable(dlg, id, false);
    // Disabled radios stay visible but do not count: the store step ignores them, and an imported
    // card is moved to another method.
    auto disable = [&](std::initializer_list<int32_t> radios) {
        for (int32_t k : radios) Dlg_Enable(dlg, IDC_METHOD + k, false);
    };
    int32_t method = 0;
    if (at == ATYPE_BUCKLING) {
        Win_SetWindowText(dlg, "NASTRAN Buckling Analysis");
        SetMethodLabel(dlg, IDC_METHOD_FROM_LABEL, "From");
        SetMethodLabel(dlg, IDC_METHOD_TO_LABEL, "To");
        if (code == PROG_KZW_NASTRAN) {
            // Here the methods 2, 3 and Lanczos remain, and the NE dialect starts on Lanczos
            // instead of 3.
            method = s->neDialect ? LANCZOS : 3;
            disable({0, 1, 4, 5});
        } else if (code == PROG_VYR_NASTRAN) {
            method = 3;
            disable({0, 1, 2, 4, 5});
        } else if (code == PROG_COSMIC_NASTRAN) {
            method = 1;
            disable({0});
        } else if (code == PROG_JEL_NASTRAN) {
            method = LANCZOS;
            disable({0});
        } else {
            // For any other program no method radio is checked here, since the call below is
            // skipped for a negative number.
            method = -1;
        }
        // Buckling starts on the second normalisation; the first is disabled here and kept so by
        // MethodRadioRule.
        Win_CheckRadioButton(dlg, IDC_NORM, IDC_NORM + 2, IDC_NORM + 1);
        Dlg_Enable(dlg, IDC_NORM, false);
    } else {
        // COSMIC's Givens method stops on the singular mass matrix of every model with massless
        // rotations (beams, plates): its tridiagonal (FEER) method is offered first there.
        method = (code == PROG_KZW_NASTRAN || code == PROG_JEL_NASTRAN) ? LANCZOS : code == PROG_COSMIC_NASTRAN ? 1 : 0;
        Win_CheckRadioButton(dlg, IDC_NORM, IDC_NORM + 2, IDC_NORM);
    }
    if (method >= 0) Win_CheckRadioButton(dlg, IDC_METHOD, IDC_METHOD + LANCZOS, IDC_METHOD + method);
    if (CosmicOrJel()) {
        // A null entry keeps the label that the radio already has; offset 0 is not visited by the
        // loop.
        const char* names[] = {nullptr,        "Tridiagona&l-FEER", nullptr, "Inverse Power-&Unsym",
                               "Deter&minant", "Determinant-Uns&ym"};
        for (int32_t k = 1; k <= 5; ++k)
            if (names[k]) SetMethodLabel(dlg, IDC_METHOD + k, names[k]);
        if (code == PROG_COSMIC_NASTRAN) Dlg_ShowEnable(dlg, IDC_METHOD + LANCZOS, false);
    }
    // These fields start disabled, and MethodRadioRule opens those which the checked method and
    // normalisation need.
    for (int32_t id : {IDC_ESTIMATED, IDC_ESTIMATED_LABEL, IDC_NODE, IDC_DOF, IDC_NODE_LABEL, IDC_DOF_LABEL})
        Dlg_Enable(dlg, id, false);
    // Must come before the test below, because it decides whether the method id field is enabled.
    // With the direct solution the rule is then skipped and the whole block stays off.
    if (dynamic) Nas_EnableMethodControls(dlg);
    if (DlgButton_IsEnabled(dlg, IDC_METHOD_ID)) {
        MethodRadioRule(dlg);
        Dlg_FocusControl(dlg, IDC_METHOD_ID);
    }
    // An imported card is taken over only where the method block is not subject to the direct or
    // modal choice.
    if (!dynamic) StartFromImportedCard(dlg, at);
}

}  // namespace

// Switches the whole method block to follow the modal radio, without regard to the method chosen.
// Turning it on therefore enables too much, for example the node field without point
// normalisation, and MethodRadioRule must follow to narrow it again.
void Nas_EnableMethodControls(HWND dlg)
{
    const bool modal = Win_IsChecked(dlg, IDC_MODAL);
    Dlg_Enable(dlg, IDC_METHOD_ID, modal);
    for (int32_t k = 0; k <= LANCZOS; ++k) Dlg_Enable(dlg, IDC_METHOD + k, modal);
    for (int32_t id : {IDC_METHOD_FROM, IDC_METHOD_TO, IDC_METHOD_FROM_LABEL, IDC_METHOD_TO_LABEL, IDC_DESIRED,
                       IDC_ESTIMATED, IDC_ESTIMATED_LABEL, IDC_NORM, IDC_NORM + 1, IDC_NORM + 2, IDC_NORM_GROUP,
                       IDC_NODE, IDC_DOF, IDC_NODE_LABEL, IDC_DOF_LABEL})
        Dlg_Enable(dlg, id, modal);
}

// Reads into locals and returns false at the first field that fails, before any part of the state
// is changed. With full false the node and degree-of-freedom checks are left out and the stored
// values stay.
bool Nas_StoreMethodOptions(HWND dlg, bool full)
{
    NastranWriterState* s = Nas_State();
    const int32_t at = s->analysisType;
    const bool genesis = Genesis();
    int32_t methodId = 0, estimated = s->rootsEstimated, desired = s->rootsDesired;
    double from = 0.0, to = 0.0;
    // Modes and buckling have no direct solution and GENESIS has no such radio, so both count as
    // modal whatever the control says.
    const bool modal = !(at == ATYPE_TRANSIENT || at == ATYPE_FREQUENCY || at == ATYPE_RESPONSE_SPECTRUM) || genesis ||
                       Win_IsChecked(dlg, IDC_MODAL);
    if (modal) {
        if (!Dlg_GetIntInRange(1, 99999999, dlg, IDC_METHOD_ID, &methodId)) return false;
        // A blank range field is valid and is stored as 0.0; only text that cannot be read as a
        // number stops the store.
        if (!Dlg_IsBlank(dlg, IDC_METHOD_FROM) && !Dlg_GetReal(dlg, IDC_METHOD_FROM, &from)) return false;
        if (!Dlg_IsBlank(dlg, IDC_METHOD_TO) && !Dlg_GetReal(dlg, IDC_METHOD_TO, &to)) return false;
        // A disabled or blank estimated field keeps the stored count, since the local starts from
        // it; the desired count below does the same when blank.
        if (!genesis && DlgButton_IsEnabled(dlg, IDC_ESTIMATED) && !Dlg_IsBlank(dlg, IDC_ESTIMATED) &&
            !Dlg_GetInt(dlg, IDC_ESTIMATED, &estimated))
            return false;
        if (!Dlg_IsBlank(dlg, IDC_DESIRED) && !Dlg_GetInt(dlg, IDC_DESIRED, &desired)) return false;
    }
    const int32_t norm = Dlg_GetRadio(dlg, IDC_NORM, IDC_NORM + (genesis ? 1 : 2), 0);
    int32_t node = s->normNode, dof = s->normDof;
    // Only point normalisation needs a node and a degree of freedom, the latter from 1 to 6.
    if (modal && full && !genesis && norm == 2) {
        if (!Dlg_GetEntityId(0, DBT_NODE, SET_MAIN, dlg, IDC_NODE, &node)) return false;
        if (!Dlg_GetIntInRange(1, 6, dlg, IDC_DOF, &dof)) return false;
    }
    // Stored as 1 for direct and 2 for modal; InitMethod takes every value but 2 as direct.
    if (at == ATYPE_TRANSIENT || at == ATYPE_FREQUENCY || at == ATYPE_RESPONSE_SPECTRUM)
        s->dynMethod = Win_IsChecked(dlg, IDC_DIRECT) ? 1 : 2;
    if (at == ATYPE_MODES || at == ATYPE_BUCKLING)
        s->massForm = static_cast<uint8_t>(Dlg_GetRadio(dlg, IDC_MASS, IDC_MASS + 2, 0));
    // Reset even for a direct solution, whereas the id, range, counts and normalisation keep their
    // earlier values in that case.
    s->eigenMethod = 0;
    if (modal) {
        s->methodId = methodId;
        const int32_t last = genesis ? 1 : LANCZOS;
        // The radio must be checked and enabled to count. If the checked one is disabled, or none
        // is checked, the method stays 0.
        for (int32_t k = 0; k <= last; ++k)
            if (Win_IsChecked(dlg, IDC_METHOD + k) && DlgButton_IsEnabled(dlg, IDC_METHOD + k)) {
                s->eigenMethod = k;
                break;
            }
        s->freqFrom = from;
        s->freqTo = to;
        s->rootsEstimated = estimated;
        s->rootsDesired = desired;
        s->normMethod = norm;
        s->normNode = node;
        s->normDof = dof;
    }
    return true;
}

intptr_t Nas_MethodDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        InitMethod(dlg);
        return 0;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            // A failed check keeps the dialog open, so the user can correct the field.
            if (Nas_StoreMethodOptions(dlg, true)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (!Genesis()) {
            if (id == IDC_DIRECT || id == IDC_MODAL) {
                Nas_EnableMethodControls(dlg);
                // Needed only on the way to modal, where the block was just enabled as a whole;
                // for direct everything is off already.
                if (id == IDC_MODAL) MethodRadioRule(dlg);
            } else if ((id >= IDC_METHOD && id <= IDC_METHOD + LANCZOS) || (id >= IDC_NORM && id <= IDC_NORM + 2)) {
                MethodRadioRule(dlg);
            } else if (id == IDC_SPECTRUM) {
                // Opens on top of this dialog. Its OK writes to the writer state at once, so a
                // later Cancel here does not take the spectrum values back.
                Dlg_Modal(dlg, NAS_IDD_SPECTRUM, Nas_SpectrumDlgProc);
            }
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_CHECK_REQUEST:
        // A field was left: the values are kept as they stand, the POINT checks wait for OK.
        if (Dlg_FocusInside(dlg)) Nas_StoreMethodOptions(dlg, false);
        return 1;
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

// ---- response spectrum application ----

void Nas_EnableSpectrumControls(HWND dlg)
{
    // The first kind means no spectrum. The combination and closeness fields are left out of the
    // list, as StoreSpectrum reads them for every kind.
    const bool on = !Win_IsChecked(dlg, IDC_KIND);
    for (int32_t id : {IDC_SPEC_FUNC, IDC_SCALE, IDC_SUPORT, IDC_DAMP_FUNC}) Dlg_Enable(dlg, id, on);
}

namespace {

// Collects all values in locals and writes them only after the last check, so a rejected dialog
// leaves the state as it was. The fields that belong to a spectrum are read and checked only when
// a kind other than 0 is chosen.
bool StoreSpectrum(HWND dlg)
{
    NastranWriterState* s = Nas_State();
    const int32_t kind = Dlg_GetRadio(dlg, IDC_KIND, IDC_KIND + 3, 0);
    double closeness = 0.0, scale = 0.0;
    int32_t combination = 0;
    if (!Dlg_GetReal(dlg, IDC_CLOSENESS, &closeness)) return false;
    // The lower limit of 1e-15 keeps out zero and negative scales.
    if (kind != 0 && !Dlg_GetRealInRange(1e-15, 9.99e30, dlg, IDC_SCALE, &scale)) return false;
    if (!Dlg_GetIntInRange(0, 3, dlg, IDC_COMBINATION, &combination)) return false;
    int32_t func = 0, damping = 0, suport = 0;
    if (kind != 0) {
        if (!Dlg_GetEntityId(0, DBT_FUNCTION, SET_MAIN, dlg, IDC_SPEC_FUNC, &func)) return false;
        FunctionRecord f;
        int32_t key = func;
        // A function that cannot be read and one of another type get the same message, and the
        // focus goes back to the field to be changed.
        if (!Db_Read(key, &f) || f.funcType != FUNC_FUNCTION_VS_CRIT_DAMP) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_SPECTRUM_TYPE);
            Dlg_FocusControl(dlg, IDC_SPEC_FUNC);
            return false;
        }
        if (!Dlg_GetEntityId(0, DBT_FUNCTION, SET_MAIN, dlg, IDC_DAMP_FUNC, &damping) ||
            !Dlg_GetEntityId(0, DBT_CONSTRAINT_SET, SET_MAIN, dlg, IDC_SUPORT, &suport))
            return false;
    }
    s->spectrumKind = kind;
    s->closeness = closeness;
    s->modalCombination = combination;
    // With kind 0 the stored scale and function ids are left alone, so they show again when the
    // dialog is next opened.
    if (kind != 0) {
        s->spectrumScale = scale;
        s->spectrumFuncId = func;
        s->dampingFuncId = damping;
        // Entry 3 of setFlags and setIds is the SUPORT set: the flag turns it on and the id names
        // the constraint set.
        s->setFlags[3] = 1;
        s->setIds[3] = suport;
    } else {
        // Without a spectrum the SUPORT cards are those of an imported deck's SUPORT set, if any.
        s->setFlags[3] = s->setFlags[3] && Nas_DeckAnalysisSetKind(s->setIds[3]) == NAS_ASET_KIND_SUPORT ? 1 : 0;
    }
    return true;
}

}  // namespace

intptr_t Nas_SpectrumDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    NastranWriterState* s = Nas_State();
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        // A stored kind outside 0 to 3 falls back to 0, which keeps the radio id within its group.
        const int32_t kind = s->spectrumKind >= 0 && s->spectrumKind <= 3 ? s->spectrumKind : 0;
        Win_CheckRadioButton(dlg, IDC_KIND, IDC_KIND + 3, IDC_KIND + kind);
        // The three lists must be filled before the stored entities can be selected in them
        // further down.
        Dlg_FillEntityCombo(dlg, IDC_SPEC_FUNC, DBT_FUNCTION);
        Dlg_FillEntityCombo(dlg, IDC_DAMP_FUNC, DBT_FUNCTION);
        Dlg_FillEntityCombo(dlg, IDC_SUPORT, DBT_CONSTRAINT_SET);
        Dlg_SetReal(dlg, IDC_SCALE, s->spectrumScale, 10, 7);
        Dlg_SetReal(dlg, IDC_CLOSENESS, s->closeness, 10, 7);
        const char* names[] = {"ABS", "SRSS", "NRL", "NRLO"};
        for (int32_t i = 0; i < 4; ++i) Dlg_AddListItem(dlg, IDC_COMBINATION, i, names[i], i == 0, true);
        // Selection is by position, which equals the stored code because the names are added in
        // that order: 1 selects SRSS.
        Win_SendDlgItemMessage(dlg, IDC_COMBINATION, CB_SETCURSEL, static_cast<WPARAM>(s->modalCombination), 0);
        Nas_SelectEntityInCombo(dlg, IDC_SPEC_FUNC, DBT_FUNCTION, s->spectrumFuncId);
        Nas_SelectEntityInCombo(dlg, IDC_DAMP_FUNC, DBT_FUNCTION, s->dampingFuncId);
        Nas_SelectEntityInCombo(dlg, IDC_SUPORT, DBT_CONSTRAINT_SET, s->setIds[3]);
        // Comes after the radio is checked, since it reads that radio to decide what to enable.
        Nas_EnableSpectrumControls(dlg);
        return 0;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            if (StoreSpectrum(dlg)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id >= IDC_KIND && id <= IDC_KIND + 3) {
            Nas_EnableSpectrumControls(dlg);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

// ---- nonlinear control ----

intptr_t Nas_NonlinearDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    NastranWriterState* s = Nas_State();
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        // Steady-state heat transfer has no time steps, so only the convergence tests can be
        // edited; OK skips the step fields under the same condition.
        const bool steady = s->analysisType == ATYPE_SS_HEAT;
        if (steady) {
            for (int32_t id : {IDC_STEPS, IDC_INCREMENT, IDC_INTERVAL, IDC_ITERATIONS, 17001, 17002, 17003, 17004})
                Dlg_Enable(dlg, id, false);
        } else {
            Dlg_SetReal(dlg, IDC_INCREMENT, 1.0, 10, 7);
            Dlg_SetInt(dlg, IDC_INTERVAL, 1);
            Dlg_SetInt(dlg, IDC_ITERATIONS, 10);
        }
        // Both arrays hold U, P, W in the order of the controls, so one index serves the check
        // box, the tolerance and the stored values.
        const uint8_t conv[] = {s->convU, s->convP, s->convW};
        const double eps[] = {s->epsU, s->epsP, s->epsW};
        for (int32_t i = 0; i < 3; ++i) {
            Win_CheckDlgButton(dlg, IDC_CONV + i, conv[i]);
            Dlg_SetReal(dlg, IDC_EPS + i, eps[i], 10, 7);
            // A tolerance can be edited only while its test is checked.
            Dlg_Enable(dlg, IDC_EPS + i, conv[i] != 0);
        }
        if (s->heatTransfer) SetMethodLabel(dlg, IDC_CONV, "&Temperature");
        Dlg_FocusControl(dlg, IDC_EPS);
        return 0;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            // The locals start from the stored values, so a steady heat analysis writes its step
            // settings back unchanged.
            int32_t steps = s->nlSteps, interval = s->nlOutputInterval, iterations = s->nlMaxIterations;
            double increment = s->nlTimeIncrement;
            bool ok = true;
            if (s->analysisType != ATYPE_SS_HEAT)
                ok = Dlg_GetIntInRange(4, 99999999, dlg, IDC_STEPS, &steps) &&
                     Dlg_GetRealInRange(0.0, 9.99e30, dlg, IDC_INCREMENT, &increment) &&
                     Dlg_GetIntInRange(1, 99999999, dlg, IDC_INTERVAL, &interval) &&
                     Dlg_GetInt(dlg, IDC_ITERATIONS, &iterations);
            double eps[3] = {s->epsU, s->epsP, s->epsW};
            // Skipped once a step field has failed. An unchecked test keeps its stored tolerance,
            // and its field is not read, so text left there cannot block OK.
            for (int32_t i = 0; ok && i < 3; ++i)
                if (Win_IsChecked(dlg, IDC_CONV + i)) ok = Dlg_GetRealInRange(0.0, 9.99e30, dlg, IDC_EPS + i, &eps[i]);
            if (ok) {
                s->nlSteps = steps;
                s->nlTimeIncrement = increment;
                s->nlOutputInterval = interval;
                s->nlMaxIterations = iterations;
                s->convU = Win_IsChecked(dlg, IDC_CONV);
                s->convP = Win_IsChecked(dlg, IDC_CONV + 1);
                s->convW = Win_IsChecked(dlg, IDC_CONV + 2);
                s->epsU = eps[0];
                s->epsP = eps[1];
                s->epsW = eps[2];
                Win_EndDialog(dlg, IDOK);
            }
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id >= IDC_CONV && id <= IDC_CONV + 2) {
            // The offset of the check box finds its tolerance: 13002 has offset 1 and switches
            // field 11406.
            Dlg_Enable(dlg, IDC_EPS + (id - IDC_CONV), Win_IsChecked(dlg, id));
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}
