// The Case Control dialog of the step-by-step path: dialog 103 (structural) and 256 (heat
// transfer). Each "Write Case..." writes the master case or one subcase into the deck and keeps
// the dialog open; OK writes the current case and BEGIN BULK; BEGIN BULK writes only that line.
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/util/txt_format.h"
#include "core/group_codes.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "input/select_entities.h"
#include "interfaces/cmd/dialog_buttons.h"
#include "loads/expansion/expand_loads.h"
#include "interfaces/nastran/nas_internal.h"
#include "interfaces/nastran/cmd/nas_analysis_dlg.h"
#include "interfaces/nastran/cmd/nas_step_dlg.h"
#include "interfaces/nastran/nastran_writer.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// The dialog procedure turns each press of Write Case or OK into one case: ReadCaseFields gathers
// the controls into a CaseFields, StoreCaseChoices copies what the bulk data needs into the writer
// state, and the Write functions print the lines in deck order. Reading comes first, so a refused
// field leaves the deck untouched. g_caseSets gathers the sets chosen over several cases, and the
// writer state's subcaseCount tells the first case from later ones. OK and BEGIN BULK both finish
// through EndWithBeginBulk.
constexpr int32_t IDC_SET_ID = 11420;
constexpr int32_t IDC_NODE_SET = 12004;
constexpr int32_t IDC_ELEM_SET = 12005;
constexpr int32_t IDC_SUBCASE = 11401;
constexpr int32_t IDC_SUBCASE_LABEL = 17001;
constexpr int32_t IDC_ECHO = 11402;
constexpr int32_t IDC_TITLE_BOX = 13001;
constexpr int32_t IDC_SUBTITLE_BOX = 13002;
constexpr int32_t IDC_LABEL_BOX = 13003;
constexpr int32_t IDC_TITLE = 11403;
constexpr int32_t IDC_SUBTITLE = 11404;
constexpr int32_t IDC_LABEL = 11405;
constexpr int32_t IDC_DEST = 19004;
constexpr int32_t IDC_CASE_LOADS_BOX = 13004;
constexpr int32_t IDC_CASE_LOADS = 19000;
constexpr int32_t IDC_SECOND_BOX = 13005;
constexpr int32_t IDC_SECOND = 19001;
constexpr int32_t IDC_MPC_BOX = 13006;
constexpr int32_t IDC_MPC = 19002;
constexpr int32_t IDC_CASE_INITIAL_BOX = 13021;
constexpr int32_t IDC_CASE_INITIAL = 19003;
constexpr int32_t IDC_CORNER = 13022;
constexpr int32_t IDC_MAG_PHASE = 14941;
constexpr int32_t IDC_REAL_IMAG = 14942;
constexpr int32_t IDC_POST = 13020;
constexpr int32_t MSG_DYNAMIC_MISMATCH = 28183;
constexpr int32_t MSG_WROTE_SUBCASE = 28184;
constexpr int32_t MSG_WROTE_MASTER = 28185;
constexpr int32_t STR_SELECT_FOR_SET = 28182;
constexpr int32_t CASE_CATEGORY_PLAIN = 23;  // the selection dialog without group categories

// The eleven request rows: box, first radio, set field.
struct Request {
    int32_t box, radio, field;
};
// The row index is the link between the controls and the output names in WriteCaseOutputRequests:
// for structures row 0 is DISPLACEMENT, 3 is FORCE, 4 is STRESS and 9 is ESE. InitCase also
// addresses rows by number, so reordering the table changes what is requested. Each row owns three
// consecutive radios, and only the third uses the set field.
constexpr Request REQUESTS[] = {
    {13007, 14001, 11407}, {13008, 14101, 11408}, {13009, 14201, 11409}, {13010, 14301, 11410},
    {13011, 14401, 11411}, {13012, 14501, 11412}, {13013, 14601, 11413}, {13014, 14701, 11414},
    {13015, 14801, 11415}, {13016, 14901, 11416}, {13017, 14921, 11417},
};

// Looks for the first entity of the type within the set and stops there, so nothing is counted. A
// set of 0 or below is answered with false without a database search.
bool SetHolds(int32_t type, int32_t set)
{
    return set > 0 && !Id_IsNone(Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, set, ID_MIN, 1));
}

// Enables a request row's radios and set field from its box and radio.
void EnableRequest(HWND dlg, const Request& r)
{
    // A ticked box that is disabled counts as off, so the radios and the set field of a row the
    // analysis can't use are disabled with it.
    const bool on = Win_IsChecked(dlg, r.box) && DlgButton_IsEnabled(dlg, r.box);
    for (int32_t k = 0; k < 3; ++k) Dlg_Enable(dlg, r.radio + k, on);
    Dlg_Enable(dlg, r.field, on && Win_IsChecked(dlg, r.radio + 2));
}

// A row that is not enabled is cleared whatever "on" says. The box must be set before
// EnableRequest runs, as that function reads it back from the dialog.
void SetRequestRow(HWND dlg, const Request& r, bool on, bool enabled)
{
    Dlg_Enable(dlg, r.box, enabled);
    Win_CheckDlgButton(dlg, r.box, on && enabled ? 1 : 0);
    EnableRequest(dlg, r);
}

// Fills the lists and picks defaults from the analysis type, the dialect and the model's active
// sets. The general request defaults come first, and the blocks by analysis type then override
// single rows.
void InitCase(HWND dlg)
{
    NastranWriterState* s = Nas_State();
    const int32_t at = s->analysisType, code = s->programCode;
    const bool heat = s->heatTransfer != 0, genesis = code == PROG_GENESIS;
    // Only the caption changes: the button still writes BEGIN BULK without a case.
    if (Nas_KzwEdition()) Win_SetWindowText(Win_GetDlgItem(dlg, NAS_BTN_END), "Do&ne");
    if (genesis) {
        Win_SetWindowText(dlg, "GENESIS Case Control");
        Win_CheckDlgButton(dlg, IDC_POST, 1);
        Dlg_ShowEnable(dlg, IDC_LABEL_BOX, false);
        Dlg_ShowEnable(dlg, IDC_LABEL, false);
        Dlg_ShowEnable(dlg, IDC_DEST, false);
    } else {
        Dlg_ShowEnable(dlg, IDC_POST, false);
    }
    // The first case starts with ECHO = NONE. The field is blanked after each Write Case, so later
    // cases print no ECHO line unless the user enters one.
    Win_SetDlgItemText(dlg, IDC_ECHO, "NONE");
    for (int32_t id : {IDC_TITLE_BOX, IDC_SUBTITLE_BOX, IDC_LABEL_BOX}) Win_CheckDlgButton(dlg, id, 1);

    Dlg_FillEntityCombo(dlg, IDC_CASE_LOADS, DBT_LOAD_SET);
    const int32_t activeLoads = Nas_ActiveSetOrZero(DBT_LOAD_SET);
    const bool loadsOn =
        heat || Nas_IsOneOf(at, {ATYPE_STATIC, ATYPE_TRANSIENT, ATYPE_FREQUENCY, ATYPE_RESPONSE_SPECTRUM,
                                 ATYPE_BUCKLING, ATYPE_DESIGN_OPT, ATYPE_NL_STATIC, ATYPE_NL_TRANSIENT});
    // The box starts ticked only if the analysis type takes loads and the model has an active load
    // set. Otherwise the combo is filled but disabled.
    Win_CheckDlgButton(dlg, IDC_CASE_LOADS_BOX, loadsOn && activeLoads ? 1 : 0);
    Dlg_Enable(dlg, IDC_CASE_LOADS, loadsOn && activeLoads);
    // A random analysis can't choose its load set here. ReadCaseFields finds it from the selection
    // list or the stored dynamic load set.
    if (at == ATYPE_RANDOM) Dlg_Enable(dlg, IDC_CASE_LOADS_BOX, false);
    Nas_SelectEntityInCombo(dlg, IDC_CASE_LOADS, DBT_LOAD_SET, activeLoads);

    const int32_t activeConstraints = Nas_ActiveSetOrZero(DBT_CONSTRAINT_SET);
    // This row has two roles. In heat transfer it lists load sets that hold initial temperatures
    // and starts off, otherwise it lists constraint sets for the SPC request.
    if (heat) {
        Dlg_FillEntityCombo(dlg, IDC_SECOND, DBT_LOAD_SET);
        Dlg_Enable(dlg, IDC_SECOND, false);
    } else {
        Dlg_FillEntityCombo(dlg, IDC_SECOND, DBT_CONSTRAINT_SET);
        // An active set that holds only constraint equations doesn't tick the SPC box. It ticks
        // the MPC box further down instead.
        const bool held =
            SetHolds(DBT_CONSTRAINT, activeConstraints) || SetHolds(DBT_GEOM_CONSTRAINT, activeConstraints);
        Win_CheckDlgButton(dlg, IDC_SECOND_BOX, held ? 1 : 0);
        Dlg_Enable(dlg, IDC_SECOND, held);
        Nas_SelectEntityInCombo(dlg, IDC_SECOND, DBT_CONSTRAINT_SET, activeConstraints);
    }
    Dlg_FillEntityCombo(dlg, IDC_MPC, DBT_CONSTRAINT_SET);
    // The active constraint set is offered for MPC only when it holds constraint equations, so one
    // set can start both the SPC and the MPC request.
    const bool equations = SetHolds(DBT_CONSTRAINT_EQ, activeConstraints);
    Win_CheckDlgButton(dlg, IDC_MPC_BOX, equations ? 1 : 0);
    Dlg_Enable(dlg, IDC_MPC, equations);
    Nas_SelectEntityInCombo(dlg, IDC_MPC, DBT_CONSTRAINT_SET, activeConstraints);
    // Initial conditions have a list only for these four analysis types. For the others the box is
    // disabled, and ReadCaseSet then reports set 0.
    if (Nas_IsOneOf(at, {ATYPE_TRANSIENT, ATYPE_RESPONSE_SPECTRUM, ATYPE_NL_STATIC, ATYPE_NL_TRANSIENT}))
        Dlg_FillEntityCombo(dlg, IDC_CASE_INITIAL, DBT_LOAD_SET);
    else Dlg_Enable(dlg, IDC_CASE_INITIAL_BOX, false);
    Dlg_Enable(dlg, IDC_CASE_INITIAL, false);

    // A dialect without corner output shows no box, and one ticked all the same is named.
    Win_CheckDlgButton(dlg, IDC_CORNER, Nas_DialectWritesCorner(code) ? 1 : 0);
    if (!Nas_DialectWritesCorner(code)) Dlg_ShowEnable(dlg, IDC_CORNER, false);
    // Only frequency and random results offer the choice between the two complex forms, with
    // magnitude and phase as the start.
    if (at == ATYPE_FREQUENCY || at == ATYPE_RANDOM) {
        Win_CheckRadioButton(dlg, IDC_MAG_PHASE, IDC_REAL_IMAG, IDC_MAG_PHASE);
    } else {
        Dlg_Enable(dlg, IDC_MAG_PHASE, false);
        Dlg_Enable(dlg, IDC_REAL_IMAG, false);
    }
    // The position in this list is what StoreCaseChoices saves as outputDest, so the order of the
    // texts must not change on its own.
    const char* dest[] = {"Print Only", "PostProcess Only", "Print and PostProcess", "Punch Only",
                          "Punch and PostProcess"};
    for (int32_t i = 0; i < 5; ++i) Dlg_AddListItem(dlg, IDC_DEST, i, dest[i], i == 0, false);
    Win_SendDlgItemMessage(dlg, IDC_DEST, CB_SETCURSEL, static_cast<WPARAM>(s->outputDest), 0);

    for (int32_t i = 0; i < 11; ++i) {
        // Each row starts on its second radio, which ReadCaseFields turns into mode 2. The first
        // five rows start ticked.
        Win_CheckRadioButton(dlg, REQUESTS[i].radio, REQUESTS[i].radio + 2, REQUESTS[i].radio + 1);
        SetRequestRow(dlg, REQUESTS[i], i <= 4, true);
    }
    // Element strain energy and grid point forces, rows 9 and 10, are offered only for these four
    // analysis types.
    if (!Nas_IsOneOf(at, {ATYPE_STATIC, ATYPE_MODES, ATYPE_BUCKLING, ATYPE_DESIGN_OPT})) {
        SetRequestRow(dlg, REQUESTS[9], false, false);
        SetRequestRow(dlg, REQUESTS[10], false, false);
    }
    // In heat transfer rows 4 and 5 mean ENTHALPY and HDOT, so a steady state run disables them
    // and a transient one ticks HDOT as well.
    if (at == ATYPE_SS_HEAT) {
        SetRequestRow(dlg, REQUESTS[4], false, false);
        SetRequestRow(dlg, REQUESTS[5], false, false);
    } else if (at == ATYPE_TRANSIENT_HEAT) {
        SetRequestRow(dlg, REQUESTS[5], true, true);
    } else if (Nas_IsOneOf(at, {ATYPE_TRANSIENT, ATYPE_FREQUENCY, ATYPE_RANDOM, ATYPE_NL_TRANSIENT})) {
        // Element forces and stresses stay available in dynamic runs but start unticked.
        SetRequestRow(dlg, REQUESTS[3], false, true);
        SetRequestRow(dlg, REQUESTS[4], false, true);
    } else if (at == ATYPE_RESPONSE_SPECTRUM) {
        SetRequestRow(dlg, REQUESTS[7], true, true);
        SetRequestRow(dlg, REQUESTS[3], false, true);
        SetRequestRow(dlg, REQUESTS[4], false, true);
    }
    Dlg_SetInt(dlg, IDC_SET_ID, 1);
    // These analysis types write a single case from the dialog, so the Write Case button and the
    // subcase number go. ReadCaseFields skips a disabled number field and leaves the subcase at 0.
    if (Nas_IsOneOf(at, {ATYPE_TRANSIENT, ATYPE_FREQUENCY, ATYPE_RESPONSE_SPECTRUM, ATYPE_RANDOM, ATYPE_BUCKLING,
                         ATYPE_NL_TRANSIENT, ATYPE_SS_HEAT, ATYPE_TRANSIENT_HEAT})) {
        for (int32_t id : {static_cast<int32_t>(NAS_BTN_WRITE), static_cast<int32_t>(IDC_SUBCASE),
                           static_cast<int32_t>(IDC_SUBCASE_LABEL)})
            Dlg_ShowEnable(dlg, id, false);
    } else {
        Dlg_SetInt(dlg, IDC_SUBCASE, 0);
    }
    Dlg_FocusControl(dlg, IDC_TITLE);
}

// Reads a set combo whose box is checked (0 when off); false after a field error.
bool ReadCaseSet(HWND dlg, int32_t box, int32_t combo, int32_t type, int32_t* out)
{
    *out = 0;
    // A box that is off is not an error: the caller gets true and set 0. Only a ticked, enabled
    // box can fail.
    if (!Win_IsChecked(dlg, box) || !DlgButton_IsEnabled(dlg, box)) return true;
    return Dlg_GetEntityId(0, type, SET_MAIN, dlg, combo, out);
}

int32_t FirstSelectedLoadSet()
{
    // Starting after -1 makes the search include the lowest possible ID. An empty selection gives
    // 0, which callers take as "no set".
    const int32_t first = IdList_Next(DBT_ID_BITS, SET_MAIN, -1);
    return Id_IsValid(first) ? first : 0;
}

bool NonZero(const double v[3]) { return v[0] != 0.0 || v[1] != 0.0 || v[2] != 0.0; }

// A generated set for the temperatures of a load set: the next free load set ID above the last
// one generated, recorded for the load set so that its temperature cards take it.
int32_t NewTemperatureSet(int32_t loadSet)
{
    NastranWriterState* s = Nas_State();
    // The search starts above both numbers. With load set 5 and a last generated set of 12 it
    // begins at 13, and with nothing generated yet at 6.
    int32_t next = s->lastTempSetId > loadSet ? s->lastTempSetId : loadSet;
    next = Db_NextId(1, DBT_LOAD_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, next + 1, 1);
    // No load set is created in the model under this number, so remembering it is what keeps the
    // next call from handing it out again.
    s->lastTempSetId = next;
    Nas_SetTemperatureSid(loadSet, next);
    return next;
}

// The sets the cases of the dialog chose so far (any case's): a subcase takes what it leaves
// blank from the master case.
struct CaseSetsChosen {
    bool written = false;
    int32_t loadSet = 0, constraintSet = 0;
};
// Cleared when the dialog opens, updated by WriteCaseControl and read by EndWithBeginBulk. A case
// that leaves a set blank doesn't erase the earlier choice.
CaseSetsChosen g_caseSets;

// What one case of the dialog holds once every field was read.
struct CaseFields {
    int32_t subcase = 0;
    char echo[160] = "", title[160] = "", subtitle[160] = "", label[160] = "";
    int32_t loadSet = 0;
    bool loadsBox = false;
    LoadSetRecord ls{};
    int32_t second = 0, mpc = 0, initial = 0;  // second: initial temperatures in heat transfer, else SPC
    int32_t modes[11] = {}, setIds[11] = {};   // per request row: 0 off, else 1 + radio; set ID of radio 3
};

// What the loads of a case wrote, for the buckling subcase that repeats them.
struct CaseLoads {
    bool hadLoad = false, hadTemp = false;
    int32_t tempSet = 0;
};

// Reads the case fields and checks the load set against the dynamic method; false on a field error.
bool ReadCaseFields(HWND dlg, CaseFields* f)
{
    NastranWriterState* s = Nas_State();
    const int32_t at = s->analysisType;
    const bool heat = s->heatTransfer != 0;
    // A disabled field leaves the subcase at 0, which stands for the master case throughout this
    // file.
    if (DlgButton_IsEnabled(dlg, IDC_SUBCASE) && !Dlg_GetInt(dlg, IDC_SUBCASE, &f->subcase)) return false;
    Dlg_GetText(dlg, IDC_ECHO, f->echo, sizeof f->echo);
    if (Win_IsChecked(dlg, IDC_TITLE_BOX)) Dlg_GetText(dlg, IDC_TITLE, f->title, sizeof f->title);
    if (Win_IsChecked(dlg, IDC_SUBTITLE_BOX)) Dlg_GetText(dlg, IDC_SUBTITLE, f->subtitle, sizeof f->subtitle);
    if (Win_IsChecked(dlg, IDC_LABEL_BOX) && DlgButton_IsEnabled(dlg, IDC_LABEL_BOX))
        Dlg_GetText(dlg, IDC_LABEL, f->label, sizeof f->label);

    // The tick is kept apart from the set ID because a random analysis gets a load set without the
    // box, and because StoreCaseChoices must tell "not chosen" from a value.
    f->loadsBox = Win_IsChecked(dlg, IDC_CASE_LOADS_BOX) && DlgButton_IsEnabled(dlg, IDC_CASE_LOADS_BOX);
    if (!ReadCaseSet(dlg, IDC_CASE_LOADS_BOX, IDC_CASE_LOADS, DBT_LOAD_SET, &f->loadSet)) return false;
    // Takes the first load set in the selection list, and falls back to the stored dynamic load
    // set when that list is empty.
    if (!f->loadsBox && at == ATYPE_RANDOM) {
        f->loadSet = FirstSelectedLoadSet();
        if (f->loadSet == 0) f->loadSet = s->dynLoadSetId;
    }
    // Without a load set the record stays zeroed, so the later tests for body loads all come out
    // false.
    if (f->loadSet > 0) {
        int32_t key = f->loadSet;
        Db_Read(key, &f->ls);
    }
    // The load set's own dynamic formulation must agree with the method chosen for the run. A load
    // set of method 2 in a run of method 1 is refused before anything is written.
    if (Nas_IsOneOf(at, {ATYPE_TRANSIENT, ATYPE_FREQUENCY, ATYPE_RESPONSE_SPECTRUM}) && f->loadSet > 0 &&
        f->ls.dynFormulation != s->dynMethod) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_DYNAMIC_MISMATCH, "Load Set", static_cast<long>(f->loadSet));
        return false;
    }
    // Nonlinear transient analysis accepts formulation 1 only, whatever method the run has stored.
    if (at == ATYPE_NL_TRANSIENT && f->loadSet > 0 && f->ls.dynFormulation != 1) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NONLINEAR_NEEDS_DIRECT, "Load Set", static_cast<long>(f->loadSet));
        return false;
    }
    // The row's entity type must follow the list InitCase filled: load sets in heat transfer,
    // constraint sets otherwise.
    if (!ReadCaseSet(dlg, IDC_SECOND_BOX, IDC_SECOND, heat ? DBT_LOAD_SET : DBT_CONSTRAINT_SET, &f->second) ||
        !ReadCaseSet(dlg, IDC_MPC_BOX, IDC_MPC, DBT_CONSTRAINT_SET, &f->mpc) ||
        !ReadCaseSet(dlg, IDC_CASE_INITIAL_BOX, IDC_CASE_INITIAL, DBT_LOAD_SET, &f->initial))
        return false;
    for (int32_t i = 0; i < 11; ++i) {
        const Request& r = REQUESTS[i];
        f->setIds[i] = 0;
        // Off becomes 0 and the radios become 1 to 3. With the third radio selected the value is 1
        // + 2 = 3, the only mode that needs a set ID.
        f->modes[i] = (Win_IsChecked(dlg, r.box) && DlgButton_IsEnabled(dlg, r.box))
                          ? 1 + Dlg_GetRadio(dlg, r.radio, r.radio + 2, 1)
                          : 0;
        if (f->modes[i] == 3 && !Dlg_GetInt(dlg, r.field, &f->setIds[i])) return false;
    }
    return true;
}

// Keeps the case's sets and output choices in the writer state for the bulk data.
void StoreCaseChoices(HWND dlg, const CaseFields& f)
{
    NastranWriterState* s = Nas_State();
    const int32_t at = s->analysisType, code = s->programCode;
    // The flag is only ever switched on here, so one case with body loads keeps it on for the bulk
    // data even if later cases have none.
    if (s->kzwStatics && (f.ls.accelBodyLoad || f.ls.velocityBodyLoad)) s->bodyloadOn = 1;
    if (s->heatTransfer != 0) {
        // Each set is stored only when its box is ticked. A later case that leaves the box blank
        // therefore keeps the choice made earlier.
        if (f.loadsBox) s->heatLoadSetId = f.loadSet;
        if (Win_IsChecked(dlg, IDC_SECOND_BOX)) s->heatInitialSetId = f.second;
        if (Win_IsChecked(dlg, IDC_MPC_BOX)) s->heatConstraintSetId = f.mpc;
    } else if (Nas_DynamicAnalysis(at)) {
        if (f.loadsBox) s->dynLoadSetId = f.loadSet;
        if (Win_IsChecked(dlg, IDC_SECOND_BOX)) s->dynSpcSetId = f.second;
        if (Win_IsChecked(dlg, IDC_CASE_INITIAL_BOX)) s->initialCondSetId = f.initial;
    }
    const bool corner = Win_IsChecked(dlg, IDC_CORNER);
    s->cornerOutput = Nas_DialectWritesCorner(code) && corner ? 1 : 0;
    s->complexForm = Win_IsChecked(dlg, IDC_REAL_IMAG) ? 1 : 0;
    const LRESULT dest = Win_SendDlgItemMessage(dlg, IDC_DEST, CB_GETCURSEL, 0, 0);
    // A combo without a selection returns -1, and the previous destination is then kept.
    if (dest >= 0 && dest <= 4) s->outputDest = static_cast<int32_t>(dest);
    // Gets the raw tick and not the stored flag, which is already 0 for a dialect without corner
    // output and would hide that the user asked for it.
    Nas_NameUnwritableOutput(corner);
}

// The lines that open the case: the analysis, SUBCASE and the ECHO and title lines.
void WriteCaseHeading(const CaseFields& f)
{
    const NastranWriterState* s = Nas_State();
    const int32_t at = s->analysisType, code = s->programCode;
    char clean[160];
    if (code == PROG_JEL_NASTRAN) Nas_Printf("MAXLINES=999999999\n");
    // COSMIC stops a listing at 20000 lines by default: the tables of every root of a modal run, or
    // the stresses of a large solid model, run past it.
    if (code == PROG_COSMIC_NASTRAN) Nas_Printf("MAXLINES = 99999999\n");
    if (s->heatTransfer != 0) {
        Nas_Printf("ANALYSIS = HEAT\n");
    } else if (at == ATYPE_DESIGN_OPT) {
        Nas_Printf("ANALYSIS = STATICS\n");
        Nas_Printf("DESOBJ(MIN) = 1\n");
    }
    if (code == PROG_VYR_NASTRAN && at != ATYPE_STATIC && at != ATYPE_MODES) Nas_Printf("SORT = SORT1\n");
    // The master case has no SUBCASE line, so its requests stand above all subcases and apply to
    // them by default.
    if (f.subcase != 0) Nas_Printf("SUBCASE %ld\n", static_cast<long>(f.subcase));
    // Tests the cleaned text and not the typed one, so a field left with nothing after cleaning
    // writes no line.
    auto line = [&](const char* format, const char* text) {
        Nas_CleanText(text, clean, sizeof clean);
        if (!Txt_IsEmpty(clean)) Nas_Printf(format, clean);
    };
    line("  ECHO = %s\n", f.echo);
    line("  TITLE = %s\n", f.title);
    line("  SUBTITLE = %s\n", f.subtitle);
    line("  LABEL = %s\n", f.label);
    // A subcase and the master case refer to design constraints by different keywords, so the
    // choice follows the subcase number.
    if (at == ATYPE_DESIGN_OPT) Nas_Printf(f.subcase ? "  DESSUB = 1\n" : "  DESGLB = 1\n");
    // A buckling run is left out because its two subcases each get this line after their own
    // SUBCASE line.
    if (code == PROG_VYR_NASTRAN && at != ATYPE_BUCKLING) Nas_WritePostNoGeometry();
}

// The output requests of the eleven rows, heat-transfer or structural.
void WriteCaseOutputRequests(HWND dlg, const CaseFields& f)
{
    NastranWriterState* s = Nas_State();
    const int32_t at = s->analysisType, code = s->programCode;
    const bool post = code == PROG_GENESIS && Win_IsChecked(dlg, IDC_POST);
    const bool corner = s->cornerOutput != 0;
    // Every row goes through here, ticked or not, with mode 0 for an unticked one. Corner output
    // needs both the caller's permission and the stored choice.
    auto req = [&](const char* name, int32_t row, bool fiber, bool withCorner, int32_t psd) {
        Nas_WriteOutputRequest(name, f.modes[row], f.setIds[row], post, fiber, withCorner && corner, psd);
    };
    // Heat transfer gives the same rows other names, such as FLUX for row 3 and ENTHALPY for row
    // 4. It returns before the structural requests, so rows 7 to 10 have no use here.
    if (s->heatTransfer != 0) {
        req("THERMAL", 0, false, false, -1);
        req("OLOAD", 1, false, false, 0);
        req("SPCFORCE", 2, false, false, 0);
        req("MPCFORCE", 6, false, false, 0);
        req("FLUX", 3, false, false, -1);
        req("ENTHALPY", 4, false, false, -1);
        req("HDOT", 5, false, false, -1);
        return;
    }
    req("DISPLACEMENT", 0, false, false, 0);
    req("VELOCITY", 7, false, false, 0);
    req("ACCELERATION", 8, false, false, 0);
    req("OLOAD", 1, false, false, 0);
    req("SPCFORCE", 2, false, false, 0);
    req("MPCFORCE", 6, false, false, 0);
    req("GPFORCE", 10, false, false, 0);
    // Only FORCE, STRESS and STRAIN pass on the corner choice.
    req("FORCE", 3, false, true, 1);
    // Row 4 drives both stress requests. In nonlinear statics VYR gets NLSTRESS alone, KZW gets
    // NLSTRESS followed by STRESS, and the other dialects get STRESS alone.
    if (at == ATYPE_NL_STATIC && code == PROG_VYR_NASTRAN) {
        req("NLSTRESS", 4, false, false, -1);
    } else {
        if (at == ATYPE_NL_STATIC && code == PROG_KZW_NASTRAN) req("NLSTRESS", 4, false, false, -1);
        req("STRESS", 4, false, true, 1);
    }
    req("ESE", 9, false, false, -1);
    // GSTRESS has no row of its own and follows the stress row, so turning that row off affects
    // both requests.
    if (code == PROG_GENESIS && s->genesisHasSolids) req("GSTRESS", 4, false, false, -1);
    if (at == ATYPE_NL_STATIC && code == PROG_VYR_NASTRAN) req("NLSTRAIN", 5, false, false, -1);
    else req("STRAIN", 5, true, true, 1);
    // These flags are set and never cleared here, so a request in one subcase still counts after a
    // later subcase without it.
    if (f.modes[5] > 0) s->strainRequested = 1;
    if (f.modes[9] > 0) s->strainEnergyRequested = 1;
    if (s->kzwStatics && (f.modes[5] > 0 || f.modes[9] > 0)) s->gpforceOn = 1;
}

// The initial-temperature or SPC set and the MPC set of the case.
void WriteCaseConstraintSets(const CaseFields& f)
{
    NastranWriterState* s = Nas_State();
    const int32_t at = s->analysisType;
    if (s->heatTransfer != 0) {
        // The deck always names the initial temperatures as set 2, next to set 1 for the heat
        // loads. The chosen model set travels separately in heatInitialSetId.
        if (f.second > 0) Nas_Printf(at == ATYPE_SS_HEAT ? "  TEMP(INIT) = %ld\n" : "  IC = %ld\n", 2L);
        if (f.mpc > 0) Nas_WriteMpcRequest(f.mpc, "  ");
        return;
    }
    if (f.second > 0) {
        Nas_Printf("  SPC  = %ld\n", static_cast<long>(f.second));
        // In a modal run each subcase with its own supports also gets a boundary condition number
        // equal to the subcase number: subcase 3 writes BC = 3.
        if (at == ATYPE_MODES && f.subcase != 0) Nas_Printf("  BC  = %ld\n", static_cast<long>(f.subcase));
    }
    if (f.mpc > 0) {
        Nas_WriteMpcRequest(f.mpc, "  ");
        // A KZW static deck with equations in any case turns on the MPC force option, which the
        // bulk data dialog then shows ticked.
        if (s->kzwStatics) s->mpcforceOn = 1;
    }
}

// The dynamic load case, with the XY output requests that follow it; the case dialog steps aside
// while they are asked for.
void WriteDynamicCaseLoads(HWND dlg, const CaseFields& f)
{
    const NastranWriterState* s = Nas_State();
    const int32_t at = s->analysisType;
    Nas_WriteDynamicCase(f.ls, f.loadSet, s->dynMethod == 1);
    // The XY dialog is skipped for a random analysis only when the new form is in use and no XY
    // plot was asked for. The older form always asks.
    const bool randomXy = at == ATYPE_RANDOM && !(s->randomNewForm && !s->randomXyPlot);
    if (randomXy || at == ATYPE_RESPONSE_SPECTRUM) {
        Win_ShowWindow(dlg, SW_HIDE);
        // Leaving the output dialog other than by OK drops only the XY requests. The load lines
        // printed above stay in the deck.
        if (randomXy && Dlg_Modal(dlg, NAS_IDD_RANDOM_OUTPUT, Nas_RandomOutputDlgProc) == IDOK)
            Nas_WriteRandomXyOutput(dlg);
        if (at == ATYPE_RESPONSE_SPECTRUM && Dlg_Modal(dlg, NAS_IDD_SPECTRUM_OUTPUT, Nas_SpectrumOutputDlgProc) == IDOK)
            Nas_WriteSpectrumXyOutput(dlg);
        Win_ShowWindow(dlg, SW_SHOWNORMAL);
    }
}

// The load requests of a GENESIS case: loads on geometry count once expanded onto nodes and elements.
// True when the case selects a LOAD set, whose enforced motions its SPC set must then hold.
bool WriteGenesisCaseLoads(const CaseFields& f)
{
    const int32_t loadSet = f.loadSet;
    const LoadSetRecord& ls = f.ls;
    // Any earlier expansion is removed first, so that the probes below see only the loads expanded
    // now.
    Expand_RemoveExpanded(loadSet, true);
    Expand_GeometricLoads(loadSet, 0, false, true);
    const long id = static_cast<long>(loadSet);
    const bool hadLoad = SetHolds(DBT_LOAD, loadSet);
    if (hadLoad) Nas_Printf("  LOAD = %ld\n", id);
    // The body load switch alone isn't enough for GENESIS: the vector must have a nonzero
    // component too. An acceleration of 0, 0, 0 writes no GRAV line.
    if (NonZero(ls.accel) && ls.accelBodyLoad) Nas_Printf("  GRAV = %ld\n", id);
    // One CENT line covers rotational acceleration and velocity, each with its own switch.
    if ((NonZero(ls.rotAccel) && ls.accelBodyLoad) || (NonZero(ls.rotVelocity) && ls.velocityBodyLoad))
        Nas_Printf("  CENT = %ld\n", id);
    if (ls.thermalBodyLoad || SetHolds(DBT_NODAL_TEMP, loadSet) || SetHolds(DBT_ELEM_TEMP, loadSet))
        Nas_Printf("  TEMP = %ld\n", id);
    // The expanded loads were needed only for the probes, so they are removed again. A return
    // added above this line would leave them in the model.
    Expand_RemoveExpanded(loadSet, true);
    return hadLoad;
}

// The LOAD and TEMP requests of a static case, and the nonlinear parameters of a nonlinear static one.
CaseLoads WriteStaticCaseLoads(const CaseFields& f, bool firstCase)
{
    const NastranWriterState* s = Nas_State();
    const int32_t at = s->analysisType, code = s->programCode;
    const int32_t loadSet = f.loadSet;
    const LoadSetRecord& ls = f.ls;
    CaseLoads out;
    // Either body load switch is enough here to call for a LOAD line, even if the set holds no
    // load entities.
    const bool body = ls.accelBodyLoad || ls.velocityBodyLoad;
    // Loads on geometry are found by type without expanding them, unlike the GENESIS path.
    if (body || SetHolds(DBT_LOAD, loadSet) || SetHolds(DBT_GEOM_LOAD, loadSet)) {
        Nas_Printf("  LOAD = %ld\n", static_cast<long>(loadSet));
        out.hadLoad = true;
    }
    if (ls.thermalBodyLoad || SetHolds(DBT_NODAL_TEMP, loadSet) || SetHolds(DBT_ELEM_TEMP, loadSet)) {
        // Temperatures need an ID of their own once LOAD has taken the load set's. Load set 3 with
        // forces and temperatures writes LOAD = 3 and a TEMP set above 3, while temperatures alone
        // keep 3.
        out.tempSet = out.hadLoad ? NewTemperatureSet(loadSet) : loadSet;
        Nas_WriteTempRequest(out.tempSet);
        out.hadTemp = true;
    }
    if (at == ATYPE_NL_STATIC) {
        // Initial temperatures belong to the start of the run, so only the first case written
        // names them.
        if (f.initial > 0 && firstCase) {
            // If the initial set is also the load set, its generated temperature set is reused. A
            // second call would record a new number for the same load set, and the TEMP line above
            // would no longer match the cards.
            const int32_t set = (f.initial == loadSet && out.tempSet > 0) ? out.tempSet : NewTemperatureSet(f.initial);
            Nas_Printf("  TEMP(INIT) = %ld\n", static_cast<long>(set));
        }
        // The nonlinear parameters take the load set's number. The set is noted straight away so
        // that the number written here is known outside this dialog.
        Nas_Printf("  %s = %ld\n", code == PROG_VYR_NASTRAN ? "NLSOLVE" : "NLPARM", static_cast<long>(loadSet));
        Nas_NoteSubcaseLoadSet(loadSet);
    }
    return out;
}

// The load requests of the case by analysis type, and the initial temperatures of a first
// nonlinear static case without loads.
CaseLoads WriteCaseLoads(HWND dlg, const CaseFields& f)
{
    NastranWriterState* s = Nas_State();
    const int32_t at = s->analysisType, code = s->programCode;
    const int32_t loadSet = f.loadSet;
    CaseLoads out;
    // The dialog procedure raises the count after the case is written, so it is still 0 while the
    // first case is being written.
    const bool firstCase = s->subcaseCount == 0;
    // A random analysis has its load set box disabled, so it counts as having loads without the
    // tick.
    const bool withLoads = loadSet > 0 && (f.loadsBox || at == ATYPE_RANDOM);
    if (withLoads) {
        if (at == ATYPE_SS_HEAT) {
            Nas_Printf("  LOAD = %ld\n", 1L);
            // Records where the SPC line begins. The position must be taken directly before that
            // line is printed, since text printed in between would shift it.
            s->heatCaseOffset = OutFile_Tell();
            Nas_Printf("  SPC  = %ld\n", 1L);
        } else if (at == ATYPE_TRANSIENT_HEAT) {
            s->heatCaseOffset = OutFile_Tell();
            Nas_Printf("  SPC = %ld\n", 1L);
            Nas_Printf("  DLOAD = %ld\n", 1L);
            Nas_Printf("  TSTEPNL = %ld\n", 1L);
        } else if (Nas_DynamicAnalysis(at)) {
            WriteDynamicCaseLoads(dlg, f);
        } else if (code == PROG_GENESIS) {
            out.hadLoad = WriteGenesisCaseLoads(f);
        } else {
            out = WriteStaticCaseLoads(f, firstCase);
        }
        // Nonlinear forces apply only to time histories, and only if the load set holds such a
        // load. Formulation 2 also needs the TFL line.
        if ((at == ATYPE_TRANSIENT || at == ATYPE_NL_TRANSIENT || at == ATYPE_TRANSIENT_HEAT) &&
            Nas_LoadSetHasKind(loadSet, LOAD_NONLINEAR_FORCE)) {
            Nas_Printf("  NONLINEAR = %ld\n", static_cast<long>(loadSet));
            if (f.ls.dynFormulation == 2) Nas_Printf("  TFL = %ld\n", 1L);
        }
    } else if (at == ATYPE_NL_STATIC && f.initial > 0 && firstCase) {
        Nas_Printf("  TEMP(INIT) = %ld\n", static_cast<long>(NewTemperatureSet(f.initial)));
    }
    return out;
}

// The second subcase of a buckling run: the eigenvalue method and, for KZW, the loads again.
void WriteBucklingCase(const CaseFields& f, const CaseLoads& loads)
{
    const NastranWriterState* s = Nas_State();
    const int32_t code = s->programCode;
    // WriteCaseControl has already opened SUBCASE 1 for the static preload, so the eigenvalue
    // method must go into the second one.
    Nas_Printf("SUBCASE 2\n");
    if (code == PROG_VYR_NASTRAN) Nas_WritePostNoGeometry();
    Nas_Printf("  LABEL = BUCKLING CASE\n");
    Nas_Printf("  METHOD = %ld\n", static_cast<long>(s->methodId));
    // The temperature set comes from what the first subcase wrote. Asking for a new one here would
    // name a set that differs from the first subcase.
    if (code == PROG_KZW_NASTRAN) {
        if (loads.hadLoad) Nas_Printf("  LOAD = %ld\n", static_cast<long>(f.loadSet));
        if (loads.hadTemp) Nas_WriteTempRequest(loads.tempSet);
    }
}

// Writes one case from the dialog (last: the case OK ends the control with); false (nothing
// written) on a field error.
bool WriteCaseControl(HWND dlg, int32_t* subcaseOut, bool last)
{
    const NastranWriterState* s = Nas_State();
    const int32_t at = s->analysisType, code = s->programCode;
    CaseFields f;
    if (!ReadCaseFields(dlg, &f)) return false;
    // Every field was read: store and write.
    const bool strBuckling = at == ATYPE_BUCKLING;
    // A COSMIC modal master case that is the only case: its requests go in a subcase that covers
    // the roots asked, not every root the method finds.
    const int32_t modalRoots = last && f.subcase == 0 && s->subcaseCount == 0 ? Nas_CosmicModalOutputRoots() : 0;
    // Must run before the output requests, which read the corner choice from the writer state
    // rather than from the dialog.
    StoreCaseChoices(dlg, f);
    g_caseSets.written = true;
    // Only a positive set replaces the earlier one, so a subcase that inherits from the master
    // case leaves the master's choice in place.
    if (f.loadsBox && f.loadSet > 0) g_caseSets.loadSet = f.loadSet;
    if (s->heatTransfer == 0 && f.second > 0) g_caseSets.constraintSet = f.second;
    WriteCaseHeading(f);
    // With a modes subcase to come, the requests are held back and written inside it at the end of
    // the case.
    if (modalRoots == 0) WriteCaseOutputRequests(dlg, f);
    WriteCaseConstraintSets(f);
    if (strBuckling) {
        // Everything printed before this line stands above both buckling subcases, so constraints
        // and output requests are shared by them.
        Nas_Printf("SUBCASE 1\n");
        if (code == PROG_VYR_NASTRAN) Nas_WritePostNoGeometry();
    }
    const CaseLoads loads = WriteCaseLoads(dlg, f);
    // The load set is passed on only if a LOAD line was written. A case with temperatures alone
    // reports load set 0.
    if (!s->heatTransfer) Nas_NoteCaseSets(f.subcase, loads.hadLoad ? f.loadSet : 0, f.second);
    // Here the modal run also carries the spectrum data: the damping function by its ID and the
    // dynamic load under the fixed number 1.
    if (at == ATYPE_MODES && s->spectrumKind) {
        Nas_Printf("  SDAMP = %ld\n", static_cast<long>(s->dampingFuncId));
        Nas_Printf("  DLOAD = %ld\n", 1L);
    }
    if (strBuckling) WriteBucklingCase(f, loads);
    if (modalRoots > 0) {
        Nas_OpenModesSubcase(modalRoots);
        WriteCaseOutputRequests(dlg, f);
        Nas_CloseModesSubcase(modalRoots);
    }
    *subcaseOut = f.subcase;
    return true;
}

// Node Set... / Elem Set...: the selected entities as a SET line of the set ID field.
void WriteEntitySet(HWND dlg, int32_t type)
{
    int32_t setId = 0;
    if (!Dlg_GetInt(dlg, IDC_SET_ID, &setId)) return;
    // The case dialog is hidden so that the user can pick in the model. The return above comes
    // before the hiding, so a refused set ID never leaves the dialog invisible.
    Win_ShowWindow(dlg, SW_HIDE);
    const int32_t count = Dlg_SelectEntities(Shell_MainWindow(), SEL_MODE_IDS, GRULE_NONE, CASE_CATEGORY_PLAIN, type,
                                             STR_SELECT_FOR_SET, DBT_ID_RANGES, 2, 1, DBT_ID_BITS, 2, 1, 1);
    // An empty or cancelled selection writes no SET line.
    if (count >= 1) {
        std::vector<int32_t> ids;
        for (int32_t id = IdList_Next(DBT_ID_BITS, 2, -1); Id_IsValid(id); id = IdList_Next(DBT_ID_BITS, 2, id))
            ids.push_back(id);
        Nas_WriteSet(ids.data(), static_cast<int32_t>(ids.size()), setId);
    }
    Win_ShowWindow(dlg, SW_SHOWNORMAL);
    // Proposes the next number: after set 1 the field shows 2.
    Dlg_SetInt(dlg, IDC_SET_ID, setId + 1);
}

void EndWithBeginBulk(HWND dlg, int32_t result)
{
    // The sets the cases written chose: a static case's loads are wanted (a dynamic case's go
    // through its own cards). A case control typed in by hand is the user's.
    const NastranWriterState* s = Nas_State();
    const int32_t at = s->analysisType;
    // The check needs at least one case written by this dialog and is left out for heat transfer,
    // whose sets are stored in fields of their own.
    if (!s->heatTransfer && g_caseSets.written)
        Nas_NameUnselectedSets(g_caseSets.constraintSet, g_caseSets.loadSet,
                               Nas_IsOneOf(at, {ATYPE_STATIC, ATYPE_BUCKLING, ATYPE_DESIGN_OPT, ATYPE_NL_STATIC}));
    // Closes the case control section, so the check above must come first and no case line may be
    // printed after it.
    Nas_Printf("BEGIN BULK\n");
    Nas_WriteBulkEnd();
    Win_EndDialog(dlg, result);
}

}  // namespace

// Write Case, OK and BEGIN BULK share one branch and differ in two points: whether a case is read
// and written first, and whether the dialog then ends. A field error changes neither the count nor
// the deck.
intptr_t Nas_CaseControlDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    NastranWriterState* s = Nas_State();
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        // The variable outlives the dialog, so it is reset here to keep the sets of an earlier
        // deck out of the closing check.
        g_caseSets = CaseSetsChosen{};
        InitCase(dlg);
        return 0;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDCANCEL || id == NAS_BTN_SKIP) {
            Win_EndDialog(dlg, id);
        } else if (id == IDOK || id == NAS_BTN_WRITE || id == NAS_BTN_END) {
            int32_t subcase = 0;
            bool written = true;
            // BEGIN BULK alone skips the case and leaves "written" true, so it goes on to the
            // closing step without reading any field. The last argument tells WriteCaseControl
            // that OK ends the control section.
            if (id != NAS_BTN_END) written = WriteCaseControl(dlg, &subcase, id == IDOK);
            if (written) {
                // Raised only after the case is written, because WriteCaseControl uses a count of
                // 0 to recognise the first case.
                ++s->subcaseCount;
                // The second case turns on the multiple boundary condition option for KZW statics,
                // and it stays on for any that follow.
                if (s->kzwStatics && s->subcaseCount >= 2) s->multbcOn = 1;
                if (s->heatTransfer) Nas_Printf("  NLPARM = 100\n");
                // Write Case confirms each case it wrote. OK confirms only a numbered subcase,
                // since the dialog closes anyway after a master case.
                if (id == NAS_BTN_WRITE || (id == IDOK && subcase != 0)) {
                    if (subcase != 0) Msg_Print(MSGF_WARNING | MSGF_BOX, MSG_WROTE_SUBCASE, static_cast<long>(subcase));
                    else Msg_Print(MSGF_WARNING | MSGF_BOX, MSG_WROTE_MASTER);
                }
                if (id == NAS_BTN_WRITE) {
                    // Proposes the next subcase: the master case, 0, leads to 1, and subcase 3
                    // leads to 4.
                    Dlg_SetInt(dlg, IDC_SUBCASE, subcase + 1);
                    Win_SetDlgItemText(dlg, IDC_ECHO, "");
                    if (subcase == 0) {
                        // What the master case holds need not be repeated in the subcases.
                        for (int32_t box : {IDC_TITLE_BOX, IDC_SUBTITLE_BOX, IDC_LABEL_BOX, IDC_CASE_LOADS_BOX,
                                            IDC_SECOND_BOX, IDC_MPC_BOX, IDC_CASE_INITIAL_BOX})
                            Win_CheckDlgButton(dlg, box, 0);
                        // Clearing a box from code doesn't go through the click branches below, so
                        // the dependent combos are disabled here by hand.
                        for (int32_t c : {IDC_CASE_LOADS, IDC_SECOND, IDC_MPC, IDC_CASE_INITIAL})
                            Dlg_Enable(dlg, c, false);
                        for (const Request& r : REQUESTS) {
                            // An unticked row in a subcase prints no override of its own, and
                            // EnableRequest then disables the row's radios and set field.
                            Win_CheckDlgButton(dlg, r.box, 0);
                            EnableRequest(dlg, r);
                        }
                    }
                    Win_ShowWindow(dlg, SW_SHOWNORMAL);
                } else {
                    EndWithBeginBulk(dlg, id);
                }
            }
        } else if (id == IDC_NODE_SET || id == IDC_ELEM_SET) {
            WriteEntitySet(dlg, id == IDC_NODE_SET ? DBT_NODE : DBT_ELEMENT);
        } else if (id == NAS_BTN_INCLUDE) {
            Nas_IncludeFile(dlg);
        } else if (id == NAS_BTN_TYPE_INPUT) {
            Dlg_Modal(dlg, NAS_IDD_TYPE_INPUT, Nas_TypeInputDlgProc);
        } else if (id == IDC_CASE_LOADS_BOX) {
            Dlg_Enable(dlg, IDC_CASE_LOADS, Win_IsChecked(dlg, id));
        } else if (id == IDC_SECOND_BOX) {
            Dlg_Enable(dlg, IDC_SECOND, Win_IsChecked(dlg, id));
        } else if (id == IDC_MPC_BOX) {
            Dlg_Enable(dlg, IDC_MPC, Win_IsChecked(dlg, id));
        } else if (id == IDC_CASE_INITIAL_BOX) {
            Dlg_Enable(dlg, IDC_CASE_INITIAL, Win_IsChecked(dlg, id));
        } else if (id >= IDC_TITLE_BOX && id <= IDC_LABEL_BOX) {
            // Box and text field share their offset: box 13002 switches field 11404.
            Dlg_Enable(dlg, IDC_TITLE + (id - IDC_TITLE_BOX), Win_IsChecked(dlg, id));
        } else {
            // A click on a row's box or on one of its radios updates the whole row, because the
            // set field depends on both.
            for (const Request& r : REQUESTS)
                if (id == r.box || (id >= r.radio && id <= r.radio + 2)) EnableRequest(dlg, r);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    // The control to receive the focus comes in w, and l is handed on unchanged.
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}
