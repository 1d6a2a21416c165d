// Dialog 263 "NASTRAN Analysis Control": the analysis type, the load, constraint and initial
// condition sets, output types and group, the step or mode counts and Run Analysis. OK writes the
// whole deck in one go; Advanced... hands over to the step-by-step dialogs.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/function_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/util/txt_format.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "interfaces/cmd/dialog_buttons.h"
#include "interfaces/nastran/cmd/nas_analysis_dlg.h"
#include "interfaces/nastran/nas_deck_choices.h"
#include "interfaces/nastran/nas_internal.h"
#include "interfaces/nastran/cmd/nas_step_dlg.h"
#include "interfaces/nastran/nastran_writer.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Runs the analysis control dialog, from which a deck is written, and estimates time steps for
// transient heat. The dialog procedure keeps the chosen type in the shared Nas_State, and
// Nas_SetupAnalysisControlDlg lays out the controls from it, so Nas_ReadAnalysisType has to run
// before a new setup or a write. On OK the fields are gathered into a NasControlChoices record,
// which goes to Nas_WriteControlChoices. The estimate walks the elements and functions of the
// model, takes element sizes from the geometry helpers at the end, and puts its results into the
// step fields.
enum : int32_t {
    IDC_TYPE = 19000,
    IDC_OUTPUT = 19001,
    IDC_GROUP = 19503,
    IDC_LOADS_BOX = 13001,
    IDC_CONSTR_BOX = 13002,
    IDC_INITIAL_BOX = 13003,
    IDC_LOADS = 19508,
    IDC_CONSTR = 19511,
    IDC_INITIAL = 19509,
    // These three fields change meaning with the analysis type: step count, time increment and
    // output interval for heat, or a root count and its range for the modal types.
    IDC_COUNT = 11410,
    IDC_FROM = 11411,
    IDC_TO = 11412,
    IDC_COUNT_LABEL = 17009,
    IDC_FROM_LABEL = 17010,
    IDC_TO_LABEL = 17011,
    IDC_RUN = 13005,
    IDC_LARGE_DISP = 13004,
    IDC_ITERATIVE = 13006,
    IDC_ESTIMATE = 12002,
    IDC_RESTARTS = 12004,
    IDC_LOADS_BUTTON = 12003,
    IDC_DISK_TEXT = 30000,
    IDC_DISK_VALUE = 30001,
};

// Analysis types of the combo with the string numbers of their long names.
const int32_t TYPES[][2] = {{1, 20562}, {2, 21342}, {3, 21343},  {4, 21344},  {5, 21345},  {6, 21346},
                            {7, 21347}, {8, 22187}, {10, 21534}, {12, 21536}, {20, 21348}, {21, 21349}};

// Seeks the first constraint equation stored under the set, so one equation is enough; a set of 0
// answers false without a search.
bool HasEquationSet(int32_t set)
{
    return set > 0 && !Id_IsNone(Db_NextId(0, DBT_CONSTRAINT_EQ, DB_SEEK_AT_OR_AFTER, set, ID_MIN, 1));
}

void SetAnalysisLabel(HWND dlg, int32_t id, const char* text) { Win_SetWindowText(Win_GetDlgItem(dlg, id), text); }

}  // namespace

int32_t Nas_ActiveSetOrZero(int32_t type)
{
    const ModelHeader* h = Db_Header();
    const int32_t id = h ? h->activeId[type] : 0;
    if (!Db_RecordExists(type, SET_MAIN, id)) return 0;
    // A set of a deck's analysis-set cards is written as those cards, never as the SPC set.
    return type == DBT_CONSTRAINT_SET && Nas_DeckAnalysisSetKind(id) >= 0 ? 0 : id;
}

// Selects by the formatted title, so the combo has to be filled first; an ID of 0 or a title that
// cannot be formatted leaves the selection as it was.
void Nas_SelectEntityInCombo(HWND dlg, int32_t control, int32_t type, int32_t id)
{
    char text[DLG_TEXT_SIZE];
    if (id > 0 && Dlg_FormatEntityTitle(text, type, SET_MAIN, id)) Dlg_SelectComboString(dlg, control, text);
}

// Called with reset false when the dialog opens and with reset true after a change of type. The
// order matters: controls are first brought to a common state, then narrowed for the type, and
// defaults go in last.
void Nas_SetupAnalysisControlDlg(HWND dlg, bool reset)
{
    NastranWriterState* s = Nas_State();
    const int32_t at = s ? s->analysisType : ATYPE_STATIC;
    const bool heat = at == ATYPE_SS_HEAT || at == ATYPE_TRANSIENT_HEAT;
    // The previous type may have disabled or hidden controls, and the code below does not turn all
    // of them back on, so a change of type starts with these shown, enabled and empty.
    if (reset) {
        for (int32_t id : {IDC_LOADS_BOX, IDC_CONSTR_BOX, IDC_INITIAL_BOX}) {
            Dlg_Enable(dlg, id, true);
            Win_CheckDlgButton(dlg, id, 0);
        }
        for (int32_t id : {IDC_LOADS, IDC_CONSTR, IDC_INITIAL, IDC_OUTPUT, IDC_GROUP}) {
            Dlg_Enable(dlg, id, true);
            Dlg_ClearField(dlg, id);
        }
        for (int32_t id : {IDC_COUNT, IDC_FROM, IDC_TO, IDC_COUNT_LABEL, IDC_FROM_LABEL, IDC_TO_LABEL}) {
            Dlg_ShowEnable(dlg, id, true);
            Dlg_ClearField(dlg, id);
        }
        Dlg_ShowEnable(dlg, IDC_ESTIMATE, true);
        Dlg_ShowEnable(dlg, IDC_LOADS_BUTTON, true);
    }
    const bool kzwEdition = Nas_KzwEdition();
    Dlg_ShowEnable(dlg, IDC_DISK_TEXT, kzwEdition && at == ATYPE_STATIC);
    Dlg_ShowEnable(dlg, IDC_DISK_VALUE, kzwEdition && at == ATYPE_STATIC);
    SetAnalysisLabel(dlg, IDC_LOADS_BOX, heat ? "&Loads / Constraints" : "&Loads");
    SetAnalysisLabel(dlg, IDC_CONSTR_BOX, heat ? "&Constraint Equations" : "&Constraints");
    SetAnalysisLabel(dlg, IDC_INITIAL_BOX, at == ATYPE_NL_STATIC ? "I&nitial Temp" : "I&nitial Conditions");

    Dlg_FillEntityCombo(dlg, IDC_LOADS, DBT_LOAD_SET);
    // A box is checked only when there is a set to show: a checked box with an empty combo would
    // refuse OK on a model without sets.
    const bool loadsOn = heat || at == ATYPE_STATIC || (at >= ATYPE_TRANSIENT && at <= ATYPE_DESIGN_OPT) ||
                         at == ATYPE_NL_STATIC || at == ATYPE_NL_TRANSIENT;
    const int32_t activeLoads = Nas_ActiveSetOrZero(DBT_LOAD_SET);
    Win_CheckDlgButton(dlg, IDC_LOADS_BOX, loadsOn && activeLoads ? 1 : 0);
    Dlg_Enable(dlg, IDC_LOADS, loadsOn);
    if (loadsOn) Nas_SelectEntityInCombo(dlg, IDC_LOADS, DBT_LOAD_SET, activeLoads);
    // The load-set selection of several sets comes with the step-by-step dialogs.
    Dlg_ShowEnable(dlg, IDC_LOADS_BUTTON, false);

    Dlg_FillEntityCombo(dlg, IDC_CONSTR, DBT_CONSTRAINT_SET);
    const int32_t activeConstraints = Nas_ActiveSetOrZero(DBT_CONSTRAINT_SET);
    // Heat uses the constraint set only for its equations, so a set without one is left unchecked
    // and its combo disabled.
    if (heat) {
        const bool eq = HasEquationSet(activeConstraints);
        Win_CheckDlgButton(dlg, IDC_CONSTR_BOX, eq ? 1 : 0);
        Dlg_Enable(dlg, IDC_CONSTR, eq);
        if (eq) Nas_SelectEntityInCombo(dlg, IDC_CONSTR, DBT_CONSTRAINT_SET, activeConstraints);
    } else {
        Win_CheckDlgButton(dlg, IDC_CONSTR_BOX, activeConstraints ? 1 : 0);
        Nas_SelectEntityInCombo(dlg, IDC_CONSTR, DBT_CONSTRAINT_SET, activeConstraints);
    }

    const bool initial = heat || at == ATYPE_TRANSIENT || at == ATYPE_RESPONSE_SPECTRUM || at == ATYPE_NL_STATIC ||
                         at == ATYPE_NL_TRANSIENT;
    Dlg_Enable(dlg, IDC_INITIAL_BOX, initial);
    if (initial) {
        Dlg_FillEntityCombo(dlg, IDC_INITIAL, DBT_LOAD_SET);
        Nas_SelectEntityInCombo(dlg, IDC_INITIAL, DBT_LOAD_SET, Nas_ActiveSetOrZero(DBT_LOAD_SET));
        // Only heat starts with the box checked. The other types that allow initial conditions
        // start with the combo disabled, and the command handler enables it when the user checks
        // the box.
        Win_CheckDlgButton(dlg, IDC_INITIAL_BOX, heat ? 1 : 0);
        Dlg_Enable(dlg, IDC_INITIAL, heat);
    } else {
        Dlg_Enable(dlg, IDC_INITIAL, false);
    }

    // The position in this list is the output type: WriteFromDialog stores the selected index
    // unchanged, so the order of the four lines must stay.
    Dlg_AddListItem(dlg, IDC_OUTPUT, 0, "Standard", true, false);
    Dlg_AddListItem(dlg, IDC_OUTPUT, 1, heat ? "Temperatures Only" : "Displacements Only", false, false);
    Dlg_AddListItem(dlg, IDC_OUTPUT, 2, heat ? "Temperatures and Fluxes" : "Displacements and Stresses", false, false);
    Dlg_AddListItem(dlg, IDC_OUTPUT, 3, "All", false, false);
    Win_SendDlgItemMessage(dlg, IDC_OUTPUT, CB_SETCURSEL, 0, 0);
    // The output requests cover the entire model or the nodes and elements of one group.
    Dlg_AddListItem(dlg, IDC_GROUP, 0, "Entire Model", true, false);
    Dlg_FillEntityCombo(dlg, IDC_GROUP, DBT_GROUP);
    Win_SendDlgItemMessage(dlg, IDC_GROUP, CB_SETCURSEL, 0, 0);

    Win_CheckDlgButton(dlg, IDC_RUN, s && s->runRequested ? 1 : 0);
    for (int32_t id : {IDC_ESTIMATE, IDC_LARGE_DISP, IDC_ITERATIVE}) Dlg_ShowEnable(dlg, id, false);

    if (at == ATYPE_STATIC || at == ATYPE_DESIGN_OPT || at == ATYPE_NL_STATIC || at == ATYPE_NL_TRANSIENT || heat) {
        SetAnalysisLabel(dlg, IDC_COUNT_LABEL, "Number of Time Steps");
        SetAnalysisLabel(dlg, IDC_FROM_LABEL, "Initial Time Increment");
        SetAnalysisLabel(dlg, IDC_TO_LABEL, "Output Step Interval");
        // Steady-state heat keeps these defaults in disabled fields, and they still have to pass
        // the range checks in WriteFromDialog: 10 steps, increment 1 and interval 1 all do.
        Dlg_SetInt(dlg, IDC_COUNT, 10);
        Dlg_SetInt(dlg, IDC_FROM, 1);
        Dlg_SetInt(dlg, IDC_TO, 1);
        if (at != ATYPE_TRANSIENT_HEAT)
            for (int32_t id : {IDC_COUNT, IDC_FROM, IDC_TO, IDC_COUNT_LABEL, IDC_FROM_LABEL, IDC_TO_LABEL})
                Dlg_Enable(dlg, id, false);
        if (at == ATYPE_NL_STATIC || at == ATYPE_NL_TRANSIENT) {
            Dlg_ShowEnable(dlg, IDC_LARGE_DISP, true);
            Win_CheckDlgButton(dlg, IDC_LARGE_DISP, 1);
        }
        if (at == ATYPE_TRANSIENT_HEAT) Dlg_ShowEnable(dlg, IDC_ESTIMATE, true);
    } else {
        const bool buckling = at == ATYPE_BUCKLING;
        SetAnalysisLabel(dlg, IDC_COUNT_LABEL, buckling ? "Number of Eigenvalues" : "Number of Modes");
        SetAnalysisLabel(dlg, IDC_FROM_LABEL, buckling ? "From" : "From (Hz)");
        SetAnalysisLabel(dlg, IDC_TO_LABEL, buckling ? "To" : "To (Hz)");
        Dlg_SetInt(dlg, IDC_COUNT, buckling && !(s && s->neDialect) ? 1 : 10);
        // An imported deck's extraction card: its root count and range.
        if (const NasDeckChoices* card = Nas_DeckEigenCard(at); card != nullptr) {
            if (card->eigenNd > 0) Dlg_SetInt(dlg, IDC_COUNT, card->eigenNd);
            Dlg_SetReal(dlg, IDC_FROM, card->eigenF1, 10, 7);
            Dlg_SetReal(dlg, IDC_TO, card->eigenF2, 10, 7);
        }
    }
    if (s && s->programCode == PROG_KZW_NASTRAN &&
        (at == ATYPE_STATIC || at == ATYPE_FREQUENCY || at == ATYPE_NL_STATIC || at == ATYPE_SS_HEAT))
        Dlg_ShowEnable(dlg, IDC_ITERATIVE, true);
}

// On failure the state stays unchanged. Success also proves that Nas_State is not null, which
// WriteFromDialog relies on when it reads the type without a check of its own.
bool Nas_ReadAnalysisType(HWND dlg)
{
    NastranWriterState* s = Nas_State();
    int32_t at = ATYPE_NONE;
    if (!s || !Dlg_GetInt(dlg, IDC_TYPE, &at)) return false;
    s->analysisType = at;
    s->heatTransfer = (at == ATYPE_SS_HEAT || at == ATYPE_TRANSIENT_HEAT) ? 1 : 0;
    return true;
}

// Divides the end time by the smallest increment that an element asks for. For size 0.01, rho
// 7800, c 500 and k 50 the increment is 0.0001 * 7800 * 500 / 50 / 10 = 0.78; an end time of 100
// then gives 128 steps and an output interval of 5.
bool Nas_EstimateTimeSteps(HWND dlg, int32_t countId, int32_t incrementId, int32_t intervalId)
{
    double increment = 9.99e30;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        int32_t key = id;
        if (!Db_Read(key, &e)) continue;
        if (!((e.elemType >= 1 && e.elemType <= 26) || (e.elemType >= 30 && e.elemType <= 32))) continue;
        PropertyRecord p;
        MaterialRecord m;
        key = e.property;
        if (!Db_Read(key, &p) || p.material <= 0) continue;
        key = p.material;
        if (!Db_Read(key, &m)) continue;
        const double rho = m.value[49], c = m.value[48], k = m.value[42];
        // A zero here would make the increment zero or divide by zero, so such materials take no
        // part.
        if (std::fabs(rho) < 1e-15 || std::fabs(c) < 1e-15 || std::fabs(k) < 1e-15) continue;
        const double size = Nas_ElementSize(e);
        if (size < 1e-15) continue;
        // A tenth of the time heat needs to diffuse across the element, which is size squared over
        // the diffusivity k / (rho * c).
        const double dt = size * size * rho * c / k / 10.0;
        if (dt < increment) increment = dt;
    }
    double end = 9.99e30;
    for (int32_t f : Db_Ids(DBT_FUNCTION)) {
        FunctionRecord fr;
        int32_t key = f;
        if (!Db_Read(key, &fr) || (fr.refCount[0] == 0 && fr.refCount[1] == 0 && fr.refCount[2] == 0) ||
            fr.funcType != FUNC_VS_TIME)
            continue;
        // Seeking backwards from the largest ID finds the function's last point; the earliest of
        // these last points becomes the end time.
        const int32_t last = Db_NextId(0, DBT_FUNCTION_POINT, DB_SEEK_AT_OR_BEFORE, f, ID_MAX, 1);
        FunctionPointRecord pt;
        key = last;
        if (!Id_IsNone(last) && Db_Read(key, &pt, f) && pt.x < end) end = pt.x;
    }
    // Without a usable function the end time still holds its start value, and 1.0 is taken
    // instead; the comparison uses half the start value rather than exact equality.
    if (end > 4.995e30) end = 1.0;
    if (increment >= 9.99e30 || increment <= 1e-15) {
        Msg_Print(MSGF_ERROR, NAS_MSG_NO_ESTIMATE);
        return false;
    }
    const NastranWriterState* s = Nas_State();
    Dlg_SetReal(dlg, incrementId, increment, s ? s->fieldWidth : 8, s ? s->fieldPrecision : 6);
    double steps = end / increment;
    // The cap is applied to the double, since converting a value beyond the int32_t range is
    // undefined. The bounds 4 and 99999999 are also the limits WriteFromDialog accepts for the
    // count.
    int32_t n = steps > 99999999.0 ? 99999999 : static_cast<int32_t>(steps);
    if (n < 4) n = 4;
    Dlg_SetInt(dlg, countId, n);
    // Aims at about 25 outputs: below 50 steps the interval is 1, and 128 steps give 128 / 25 = 5.
    Dlg_SetInt(dlg, intervalId, n / 25 < 2 ? 1 : n / 25);
    return true;
}

namespace {

// Reads a set combo whose box is checked; 0 when the box is off. False after a field error.
bool ReadAnalysisSet(HWND dlg, int32_t box, int32_t combo, int32_t type, int32_t* out)
{
    *out = 0;
    if (!Win_IsChecked(dlg, box)) return true;
    return Dlg_GetEntityId(0, type, SET_MAIN, dlg, combo, out);
}

// The For Group field: its first line (the entire model, 0) or an existing group; false (the
// field focused) for anything else.
bool ReadOutputGroup(HWND dlg, int32_t* group)
{
    char text[DLG_TEXT_SIZE] = "";
    Dlg_GetText(dlg, IDC_GROUP, text, sizeof text);
    Txt_Trim(text);
    *group = 0;
    // A leading 0 stands for the entire model only when alone or followed by a point; text such as
    // 05 goes on to the group lookup.
    if (text[0] == '\0' || std::strcmp(text, "Entire Model") == 0 ||
        (text[0] == '0' && (text[1] == '\0' || text[1] == '.')))
        return true;
    return Dlg_GetEntityId(0, DBT_GROUP, SET_MAIN, dlg, IDC_GROUP, group);
}

// Reads the fields before hiding the dialog, so an entry error leaves it on screen for correction.
// *hidden tells the caller that a failure came later, in which case the window has to be shown
// again.
bool WriteFromDialog(HWND dlg, uint8_t* hidden)
{
    NastranWriterState* s = Nas_State();
    NasControlChoices c{};
    if (!ReadAnalysisSet(dlg, IDC_LOADS_BOX, IDC_LOADS, DBT_LOAD_SET, &c.loadSet) ||
        !ReadAnalysisSet(dlg, IDC_CONSTR_BOX, IDC_CONSTR, DBT_CONSTRAINT_SET, &c.constraintSet) ||
        !ReadAnalysisSet(dlg, IDC_INITIAL_BOX, IDC_INITIAL, DBT_LOAD_SET, &c.initialSet))
        return false;
    const LRESULT ot = Win_SendDlgItemMessage(dlg, IDC_OUTPUT, CB_GETCURSEL, 0, 0);
    c.outputType = (ot >= 0 && ot <= 3) ? static_cast<int32_t>(ot) : 0;
    if (!ReadOutputGroup(dlg, &c.groupId)) return false;
    c.runAnalysis = Win_IsChecked(dlg, IDC_RUN);
    // The check mark can survive a change to a type that does not offer the option, so it counts
    // only while the control is enabled.
    c.largeDisp = Win_IsWindowEnabled(Win_GetDlgItem(dlg, IDC_LARGE_DISP)) && Win_IsChecked(dlg, IDC_LARGE_DISP);
    c.iterativeSolver = Win_IsWindowEnabled(Win_GetDlgItem(dlg, IDC_ITERATIVE)) && Win_IsChecked(dlg, IDC_ITERATIVE);
    const int32_t at = s->analysisType;
    if (at == ATYPE_SS_HEAT || at == ATYPE_TRANSIENT_HEAT) {
        // Heat reads the third field as the output interval, while the modal types below read it
        // as the upper end of their range.
        if (!Dlg_GetIntInRange(4, 99999999, dlg, IDC_COUNT, &c.count) ||
            !Dlg_GetRealInRange(0.0, 9.99e30, dlg, IDC_FROM, &c.from) ||
            !Dlg_GetIntInRange(1, 99999999, dlg, IDC_TO, &c.interval))
            return false;
    } else if (!(at == ATYPE_STATIC || at == ATYPE_DESIGN_OPT || at == ATYPE_NL_STATIC || at == ATYPE_NL_TRANSIENT)) {
        if (!Dlg_GetInt(dlg, IDC_COUNT, &c.count)) return false;
        // A blank bound is allowed and leaves 0 in the choices; only a filled one is checked.
        if (!Dlg_IsBlank(dlg, IDC_FROM) && !Dlg_GetReal(dlg, IDC_FROM, &c.from)) return false;
        if (!Dlg_IsBlank(dlg, IDC_TO) && !Dlg_GetReal(dlg, IDC_TO, &c.to)) return false;
    }
    if (hidden) *hidden = 1;
    Win_ShowWindow(dlg, SW_HIDE);
    return Nas_WriteControlChoices(&c);
}

intptr_t AnalysisControlProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        const NastranWriterState* s = Nas_State();
        bool first = true;
        for (const auto& t : TYPES) {
            // The ID alone when the name is missing from the string table.
            if (!Dlg_AddListItemRes(dlg, IDC_TYPE, t[0], t[1], first, true))
                Dlg_AddListItem(dlg, IDC_TYPE, t[0], "", first, true);
            first = false;
        }
        char text[DLG_TEXT_SIZE];
        for (int32_t i = 0; i < static_cast<int32_t>(sizeof TYPES / sizeof TYPES[0]); ++i)
            if (s && TYPES[i][0] == s->analysisType) {
                Win_SendDlgItemMessage(dlg, IDC_TYPE, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
                if (Dlg_FormatIdResText(text, TYPES[i][0], TYPES[i][1])) Dlg_SelectComboString(dlg, IDC_TYPE, text);
            }
        Nas_SetupAnalysisControlDlg(dlg, false);
        Dlg_FocusControl(dlg, IDC_LOADS_BOX);
        // Returning 0 keeps the focus just set; a nonzero answer would let Windows move it to the
        // default control.
        return 0;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        NastranWriterState* s = Nas_State();
        if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == IDOK) {
            uint8_t hidden = 0;
            // The deck write can fail after the window is hidden; without showing it again the
            // modal dialog would stay open but invisible.
            if (Nas_ReadAnalysisType(dlg) && WriteFromDialog(dlg, &hidden)) Win_EndDialog(dlg, IDOK);
            else if (hidden) Win_ShowWindow(dlg, SW_SHOWNORMAL);
        } else if (id == NAS_ADVANCED) {
            if (Nas_ReadAnalysisType(dlg)) {
                if (s) s->runAnalysis = Win_IsChecked(dlg, IDC_RUN) ? 1 : 0;
                Win_EndDialog(dlg, NAS_ADVANCED);
            }
        } else if (id == IDC_RESTARTS) {
            Dlg_Modal(dlg, NAS_IDD_RESTART, Nas_RestartDlgProc);
        } else if (id == IDC_ESTIMATE) {
            Nas_EstimateTimeSteps(dlg, IDC_COUNT, IDC_FROM, IDC_TO);
        } else if (id == IDC_LOADS_BOX) {
            Dlg_Enable(dlg, IDC_LOADS, Win_IsChecked(dlg, IDC_LOADS_BOX));
        } else if (id == IDC_CONSTR_BOX) {
            Dlg_Enable(dlg, IDC_CONSTR, Win_IsChecked(dlg, IDC_CONSTR_BOX));
        } else if (id == IDC_INITIAL_BOX) {
            Dlg_Enable(dlg, IDC_INITIAL, Win_IsChecked(dlg, IDC_INITIAL_BOX));
        } else if (id == IDC_TYPE && HIWORD(w) == CBN_SELCHANGE) {
            // Only a change of selection rebuilds the dialog, since the rebuild clears what the
            // user has entered.
            if (Nas_ReadAnalysisType(dlg)) Nas_SetupAnalysisControlDlg(dlg, true);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

}  // namespace

intptr_t Nas_AnalysisControlDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    return AnalysisControlProc(dlg, msg, w, l);
}

intptr_t Nas_RunAnalysisControl(HWND owner) { return Dlg_Modal(owner, NAS_IDD_ANALYSIS_CONTROL, AnalysisControlProc); }

namespace {

// Fills p only on success; a node slot with an ID of 0 or less fails just like an unreadable node.
bool NodeAt(int32_t id, double p[3])
{
    NodeRecord n;
    int32_t key = id;
    if (id <= 0 || !Db_Read(key, &n)) return false;
    p[0] = n.x;
    p[1] = n.y;
    p[2] = n.z;
    return true;
}

// One sixth of the scalar triple product of the edges from a; the absolute value makes the result
// independent of corner order.
double TetVolume(const double a[3], const double b[3], const double c[3], const double d[3])
{
    const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const double w[3] = {d[0] - a[0], d[1] - a[1], d[2] - a[2]};
    return std::fabs(u[0] * (v[1] * w[2] - v[2] * w[1]) - u[1] * (v[0] * w[2] - v[2] * w[0]) +
                     u[2] * (v[0] * w[1] - v[1] * w[0])) /
           6.0;
}

double TriArea(const double a[3], const double b[3], const double c[3])
{
    const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const double x = u[1] * v[2] - u[2] * v[1], y = u[2] * v[0] - u[0] * v[2], z = u[0] * v[1] - u[1] * v[0];
    return 0.5 * std::sqrt(x * x + y * y + z * z);
}

}  // namespace

// Gives the edge length of an ideal shape with the element's length, area or volume. Only corner
// nodes count, so midside nodes do not change the result. Missing corners and other topologies
// give 0, which the estimate skips.
double Nas_ElementSize(const ElementRecord& e)
{
    double p[8][3];
    // Packs the listed node slots into p without gaps, so for tetrahedra and wedges slot 4 lands
    // in p[3]. One missing corner fails the whole element.
    auto load = [&](std::initializer_list<int> slots) {
        int i = 0;
        for (int s : slots)
            if (!NodeAt(e.node[s], p[i++])) return false;
        return true;
    };
    switch (e.topology) {
    case TOPO_LINE2:
    case TOPO_LINE3:
        if (!load({0, 1})) return 0.0;
        return std::sqrt((p[1][0] - p[0][0]) * (p[1][0] - p[0][0]) + (p[1][1] - p[0][1]) * (p[1][1] - p[0][1]) +
                         (p[1][2] - p[0][2]) * (p[1][2] - p[0][2]));
    case TOPO_TRIA3:
    case TOPO_TRIA6:
        if (!load({0, 1, 2})) return 0.0;
        // Twice the area is the square on the legs of a right triangle: legs of 2 give area 2 and
        // size 2.
        return std::sqrt(2.0 * TriArea(p[0], p[1], p[2]));
    case TOPO_QUAD4:
    case TOPO_QUAD8:
        if (!load({0, 1, 2, 3})) return 0.0;
        return std::sqrt(TriArea(p[0], p[1], p[2]) + TriArea(p[0], p[2], p[3]));
    case TOPO_TETRA4:
    case TOPO_TETRA10:
        if (!load({0, 1, 2, 4})) return 0.0;
        // Three perpendicular edges of 2 from one corner give volume 8/6, and six times that has
        // the cube root 2.
        return std::cbrt(6.0 * TetVolume(p[0], p[1], p[2], p[3]));
    case TOPO_WEDGE6:
    case TOPO_WEDGE15:
        if (!load({0, 1, 2, 4, 5, 6})) return 0.0;
        // Three tetrahedra fill the wedge, and doubling their volume completes it to a brick: a
        // right triangle with legs of 2 and height 2 gives volume 4 and size 2.
        return std::cbrt(2.0 * (TetVolume(p[0], p[1], p[2], p[3]) + TetVolume(p[1], p[2], p[3], p[4]) +
                                TetVolume(p[2], p[3], p[4], p[5])));
    case TOPO_BRICK8:
    case TOPO_BRICK20: {
        if (!load({0, 1, 2, 3, 4, 5, 6, 7})) return 0.0;
        // Five tetrahedra of the brick's corners.
        const double v = TetVolume(p[0], p[1], p[3], p[4]) + TetVolume(p[1], p[2], p[3], p[6]) +
                         TetVolume(p[1], p[4], p[5], p[6]) + TetVolume(p[3], p[4], p[6], p[7]) +
                         TetVolume(p[1], p[3], p[4], p[6]);
        // In a cube the four outer tetrahedra hold a sixth of the volume each and the middle one a
        // third, which adds up to the whole.
        return std::cbrt(v);
    }
    default: return 0.0;
    }
}
