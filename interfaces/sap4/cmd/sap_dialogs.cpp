// Dialog 234 "SAP Model Write": gravitational constants, the constraint set, the output options
// and the scratch path of the SAP4 deck.
#include "interfaces/deck/deck_text.h"
#include "interfaces/sap4/cmd/sap_dialogs.h"

#include <initializer_list>
#include <string>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/util/txt_format.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "input/entity_dialogs.h"
#include "interfaces/cmd/dialog_buttons.h"
#include "interfaces/sap4/sap_messages.h"
#include "interfaces/sap4/sap_writer.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Runs the three modal dialogs that fill the option record of a SAP4 deck: the general options,
// the load cases of a static run, and the damping, ground motions or spectrum of a dynamic run.
// The dialog procedures share no state but SapActiveOptions, which must be set before a dialog
// opens. On opening, a procedure copies options or fixed defaults into the controls and greys what
// the analysis type does not use; on OK it reads the controls back and stays open when a field is
// refused. The load-case dialog builds its captions from the letters and pressure numbers that OK
// in the options dialog stores for a static run, so it has to come after it.
enum : int32_t {
    IDC_SAP_MASS = 11401,
    IDC_SAP_WEIGHT = 11402,
    IDC_SAP_PATH = 11405,
    IDC_SAP_CONSTRAINT = 13001,
    IDC_SAP_CONSTRAINT_SETS = 19511,
    IDC_SAP_CORNER = 13010,
    IDC_SAP_BRICK5 = 13011,
    IDC_SAP_DATA_CHECK = 13012,
    IDC_SAP_PRESSURE = 13002,
    IDC_SAP_PRESSURE_SETS = 19508,
    IDC_SAP_PRESSURE_A = 14101,
    IDC_SAP_TEMPERATURE = 13003,
    IDC_SAP_TEMPERATURE_SETS = 19509,
    IDC_SAP_TEMPERATURE_A = 14201,
    IDC_SAP_DISPLACEMENT = 13006,
    IDC_SAP_DISPLACEMENT_SETS = 19510,
    IDC_SAP_DISPLACEMENT_A = 14001,
    IDC_SAP_FREQUENCIES = 11403,
    IDC_SAP_CUTOFF = 11404,
    IDC_SAP_ITERATIONS = 11407,
    IDC_SAP_TOLERANCE = 11408,
    IDC_SAP_STURM = 13005,
};

// The acceleration rows: check box and first letter button of X, Y and Z; defaults A, B, C.
constexpr int32_t ACCEL_BOXES[3] = {13007, 13008, 13009};
// Entry k belongs to the check box ACCEL_BOXES[k]. The four letter buttons of a row have
// consecutive IDs, so X uses 14301 to 14304.
constexpr int32_t ACCEL_LETTERS[3] = {14301, 14401, 14501};

// Greyed in a static run, where Sap_ReadOptionControls does not read them. The list holds the IDs
// of the frequency, cut-off, iteration, tolerance and Sturm controls as plain numbers, so a
// changed ID in the enum must be changed here too.
constexpr int32_t SAP_MODAL_CONTROLS[] = {16004, 17002, 11403, 17003, 11404, 17006, 11407, 17007, 11408, 13005};

// The rows of the static loads: check box, load-set box, first of the letter buttons A to D.
struct LoadRow {
    // kind is the index into SapWriteOptions::letters where the row's chosen letter is stored.
    int32_t box, sets, firstLetter, kind;
};
// Kept apart from LOAD_ROWS because displacements can be chosen for every analysis type, while the
// rows below are enabled for a static run alone.
constexpr LoadRow DISPLACEMENT_ROW = {IDC_SAP_DISPLACEMENT, IDC_SAP_DISPLACEMENT_SETS, IDC_SAP_DISPLACEMENT_A,
                                      SAP_KIND_DISPLACEMENT};
// The order matters: Sap_ReadOptionControls pairs these rows by index with its own pressure and
// temperature pointers.
constexpr LoadRow LOAD_ROWS[] = {
    {IDC_SAP_PRESSURE, IDC_SAP_PRESSURE_SETS, IDC_SAP_PRESSURE_A, SAP_KIND_PRESSURE},
    {IDC_SAP_TEMPERATURE, IDC_SAP_TEMPERATURE_SETS, IDC_SAP_TEMPERATURE_A, SAP_KIND_TEMPERATURE},
};

// Turns a row of four buttons into a letter number, A = 1 to D = 4. With first 14101 and button
// 14103 checked the result is 3, letter C.
int32_t CheckedLetter(HWND dlg, int32_t first)
{
    for (int32_t k = 0; k < 4; ++k)
        if (Win_IsChecked(dlg, first + k)) return k + 1;
    // 0 stands for no letter, and the letter rules and captions skip it.
    return 0;
}

// Accelerations may not share a letter with another load kind; then the pressure numbers: 1 on
// the pressure letter, and the next numbers on the letters no kind uses.
bool ApplyLetterRules(SapWriteOptions* o)
{
    // j runs over the accelerations and i over every kind, so two accelerations on one letter are
    // refused as well. Pressure, temperature and displacement may share a letter among themselves.
    // Letter 0 is left out, or two loads that are off would count as a clash.
    for (int32_t i = 0; i < SAP_LOAD_KINDS; ++i)
        for (int32_t j = SAP_KIND_ACCEL_X; j <= SAP_KIND_ACCEL_Z; ++j)
            if (i != j && o->letters[i] != 0 && o->letters[i] == o->letters[j]) {
                Msg_Print(MSGF_ERROR | MSGF_BOX, SAP_MSG_SHARED_MULTIPLIER);
                return false;
            }
    // Cleared first so that numbers from an earlier OK do not survive a changed choice of letters.
    for (int32_t& p : o->pressureNumbers) p = 0;
    o->pressureNumberCount = 0;
    const int32_t pressure = o->letters[SAP_KIND_PRESSURE];
    // Without a pressure letter no numbers are given at all, even when letters are free.
    if (pressure == 0) return true;
    o->pressureNumberCount = 1;
    o->pressureNumbers[pressure - 1] = 1;
    // Pressure on A, temperature on B and nothing else gives {1, 0, 2, 3} and a count of 3.
    // Pressure on D with accelerations on A, B and C gives {0, 0, 0, 1} and a count of 1. The
    // pressure letter counts as used here, so its 1 is not overwritten.
    for (int32_t letter = 1; letter <= 4; ++letter) {
        bool used = false;
        for (int32_t k = 0; k < SAP_LOAD_KINDS; ++k) used = used || o->letters[k] == letter;
        if (!used) o->pressureNumbers[letter - 1] = ++o->pressureNumberCount;
    }
    return true;
}

// Reads a real that may not be zero; a negative value passes. *value changes only on success, so a
// refused entry leaves the option as it was.
bool ReadFactor(HWND dlg, int32_t id, double* value)
{
    double v = 0;
    if (!Dlg_GetReal(dlg, id, &v)) return false;
    if (v == 0.0) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, SAP_MSG_INVALID_VALUE, v);
        Dlg_FocusControl(dlg, id);
        return false;
    }
    *value = v;
    return true;
}

intptr_t OptionsProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    // Fetched anew for each message, so the record has to stay in place until the dialog has
    // closed.
    SapWriteOptions* o = SapActiveOptions;
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        Dlg_SetReal(dlg, IDC_SAP_MASS, o->massFactor, 10, 7);
        Dlg_SetReal(dlg, IDC_SAP_WEIGHT, o->weightFactor, 10, 7);
        Dlg_LimitText(dlg, IDC_SAP_PATH, SAP_SCRATCH_PATH_CHARS + 1);
        Dlg_FillEntityCombo(dlg, IDC_SAP_CONSTRAINT_SETS, DBT_CONSTRAINT_SET);
        char text[DLG_TEXT_SIZE];
        // The combo is searched by the formatted title, so it must have been filled before this
        // point.
        if (o->constraintSet > 0 && Dlg_FormatEntityTitle(text, DBT_CONSTRAINT_SET, SET_MAIN, o->constraintSet))
            Dlg_SelectComboString(dlg, IDC_SAP_CONSTRAINT_SETS, text);
        DlgButton_SetChecked(dlg, IDC_SAP_CONSTRAINT, o->constraintsOn != 0);
        DlgButton_SetChecked(dlg, IDC_SAP_CORNER, o->cornerOutput != 0);
        DlgButton_SetChecked(dlg, IDC_SAP_BRICK5, o->brickAsSolid != 0);
        DlgButton_SetChecked(dlg, IDC_SAP_DATA_CHECK, o->dataCheck != 0);
        for (const LoadRow& r : LOAD_ROWS) {
            Dlg_FillEntityCombo(dlg, r.sets, DBT_LOAD_SET);
            // Checks D and clears A to C, which leaves those letters to the default accelerations.
            Win_CheckRadioButton(dlg, r.firstLetter, r.firstLetter + 3, r.firstLetter + 3);  // D
            const bool isStatic = o->analysisType == ATYPE_STATIC;
            Dlg_Enable(dlg, r.box, isStatic);
        }
        if (o->analysisType == ATYPE_STATIC) {
            for (int32_t id : SAP_MODAL_CONTROLS) Dlg_Enable(dlg, id, false);
        } else {
            // The cut-off field gets no value here; left blank, it is read as 0.
            Dlg_SetInt(dlg, IDC_SAP_FREQUENCIES, o->frequencyCount);
            Dlg_SetInt(dlg, IDC_SAP_ITERATIONS, o->maxIterations);
            Dlg_SetReal(dlg, IDC_SAP_TOLERANCE, o->convergenceTolerance, 10, 7);
            DlgButton_SetChecked(dlg, IDC_SAP_STURM, o->sturmCheck != 0);
        }
        for (int32_t k = 0; k < 3; ++k) {
            const bool isStatic = o->analysisType == ATYPE_STATIC;
            // Outside a static run the boxes are both cleared and greyed, which also keeps their
            // letter buttons grey in Sap_EnableOptionControls.
            DlgButton_SetChecked(dlg, ACCEL_BOXES[k], isStatic);
            // The offset k picks the default: for Y, k = 1 checks 14402, letter B.
            Win_CheckRadioButton(dlg, ACCEL_LETTERS[k], ACCEL_LETTERS[k] + 3, ACCEL_LETTERS[k] + k);
            Dlg_Enable(dlg, ACCEL_BOXES[k], isStatic);
        }
        Dlg_FillEntityCombo(dlg, IDC_SAP_DISPLACEMENT_SETS, DBT_LOAD_SET);
        Win_CheckRadioButton(dlg, IDC_SAP_DISPLACEMENT_A, IDC_SAP_DISPLACEMENT_A + 3, IDC_SAP_DISPLACEMENT_A + 3);
        // The load sets chosen before the dialog opens (the active one, where it holds them).
        const auto preset = [&](int32_t box, int32_t sets, uint8_t on, int32_t set) {
            if (on != 0 && set > 0 && Dlg_FormatEntityTitle(text, DBT_LOAD_SET, SET_MAIN, set))
                Dlg_SelectComboString(dlg, sets, text);
            // The box follows the option alone, so it is checked even when no title could be
            // formed for the set.
            DlgButton_SetChecked(dlg, box, on != 0);
        };
        preset(IDC_SAP_DISPLACEMENT, IDC_SAP_DISPLACEMENT_SETS, o->displacementsOn, o->displacementSet);
        preset(IDC_SAP_TEMPERATURE, IDC_SAP_TEMPERATURE_SETS, o->temperatureOn, o->temperatureSet);
        // Has to follow the check box settings above, since it derives the enabled state from
        // them.
        Sap_EnableOptionControls(dlg);
        Dlg_FocusControl(dlg, IDC_SAP_MASS);
        // Returning 0 from WM_INITDIALOG keeps Windows from moving the focus to the first control.
        return 0;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        // The notification code in the high word is not examined, so the branches run for any
        // notification of their control and work from its current check state.
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            // When a field is refused the dialog stays open for a correction; values read before
            // it are already in the options.
            if (Sap_ReadOptionControls(dlg, true)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == IDC_SAP_PRESSURE || id == IDC_SAP_TEMPERATURE || id == IDC_SAP_DISPLACEMENT) {
            const int32_t sets = id == IDC_SAP_PRESSURE      ? IDC_SAP_PRESSURE_SETS
                                 : id == IDC_SAP_TEMPERATURE ? IDC_SAP_TEMPERATURE_SETS
                                                             : IDC_SAP_DISPLACEMENT_SETS;
            // Clearing the text keeps a switched-off load from showing a set that will not be
            // used.
            if (!Win_IsChecked(dlg, id)) Win_SetWindowText(Win_GetDlgItem(dlg, sets), "");

            Sap_EnableOptionControls(dlg);
        } else if (id == ACCEL_BOXES[0] || id == ACCEL_BOXES[1] || id == ACCEL_BOXES[2]) {
            Sap_EnableOptionControls(dlg);
        } else if (id == IDC_SAP_CONSTRAINT) {
            if (!Win_IsChecked(dlg, IDC_SAP_CONSTRAINT))
                Win_SetWindowText(Win_GetDlgItem(dlg, IDC_SAP_CONSTRAINT_SETS), "");
            Sap_EnableOptionControls(dlg);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

}  // namespace

// Greys the set boxes and letter buttons whose check box is off. It works from the current check
// states and leaves the check boxes alone, so it must be called again after any change to them, by
// the user or by code.
void Sap_EnableOptionControls(HWND dlg)
{
    Dlg_Enable(dlg, IDC_SAP_CONSTRAINT_SETS, Win_IsChecked(dlg, IDC_SAP_CONSTRAINT));
    for (const LoadRow& r : {DISPLACEMENT_ROW, LOAD_ROWS[0], LOAD_ROWS[1]}) {
        const bool on = Win_IsChecked(dlg, r.box);
        Dlg_Enable(dlg, r.sets, on);
        for (int32_t k = 0; k < 4; ++k) Dlg_Enable(dlg, r.firstLetter + k, on);
    }
    for (int32_t a = 0; a < 3; ++a) {
        const bool on = Win_IsChecked(dlg, ACCEL_BOXES[a]);
        for (int32_t k = 0; k < 4; ++k) Dlg_Enable(dlg, ACCEL_LETTERS[a] + k, on);
    }
}

// Stores values as it goes and stops at the first refused field. The order is gravity factors, the
// choices common to all analyses, then either the modal fields or the static loads with their
// letters.
bool Sap_ReadOptionControls(HWND dlg, bool final)
{
    SapWriteOptions* o = SapActiveOptions;
    if (!ReadFactor(dlg, IDC_SAP_MASS, &o->massFactor) || !ReadFactor(dlg, IDC_SAP_WEIGHT, &o->weightFactor))
        return false;
    if (!final) return true;
    char path[SAP_SCRATCH_PATH_CHARS + 1] = "";
    Dlg_GetText(dlg, IDC_SAP_PATH, path, sizeof path);
    Txt_Trim(path);
    Deck_CleanText(path);
    Txt_CopyBounded(o->scratchPath, path, sizeof o->scratchPath);
    o->constraintsOn = Win_IsChecked(dlg, IDC_SAP_CONSTRAINT) ? 1 : 0;
    // The set is read only when its box is checked. When it is off, constraintSet keeps its former
    // value, so constraintsOn has to be tested before the set is used.
    if (o->constraintsOn &&
        !Dlg_GetEntityId(0, DBT_CONSTRAINT_SET, SET_MAIN, dlg, IDC_SAP_CONSTRAINT_SETS, &o->constraintSet))
        return false;
    o->cornerOutput = Win_IsChecked(dlg, IDC_SAP_CORNER) ? 1 : 0;
    o->brickAsSolid = Win_IsChecked(dlg, IDC_SAP_BRICK5) ? 1 : 0;
    o->dataCheck = Win_IsChecked(dlg, IDC_SAP_DATA_CHECK) ? 1 : 0;
    o->displacementsOn = Win_IsChecked(dlg, IDC_SAP_DISPLACEMENT) ? 1 : 0;
    // Reset before the box is looked at, so that a load switched off since the last OK gives up
    // its letter.
    o->letters[SAP_KIND_DISPLACEMENT] = 0;
    if (o->displacementsOn) {
        if (!Dlg_GetEntityId(0, DBT_LOAD_SET, SET_MAIN, dlg, IDC_SAP_DISPLACEMENT_SETS, &o->displacementSet))
            return false;
        o->letters[SAP_KIND_DISPLACEMENT] = CheckedLetter(dlg, IDC_SAP_DISPLACEMENT_A);
    }
    if (o->analysisType != ATYPE_STATIC) {
        // A blank cut-off field reads as 0.
        char cutoff[DLG_TEXT_SIZE] = "";
        Dlg_GetText(dlg, IDC_SAP_CUTOFF, cutoff, sizeof cutoff);
        Txt_Trim(cutoff);
        // Stored ahead of the range checks because the check below is skipped for blank text and
        // would leave the former frequency in place.
        o->cutoffFrequency = 0;
        // Both go into five columns of their cards.
        if (!Dlg_GetIntInRange(0, 99999, dlg, IDC_SAP_FREQUENCIES, &o->frequencyCount) ||
            !Dlg_GetIntInRange(0, 99999, dlg, IDC_SAP_ITERATIONS, &o->maxIterations) ||
            (cutoff[0] != '\0' && !Dlg_GetRealInRange(0, 9.99e30, dlg, IDC_SAP_CUTOFF, &o->cutoffFrequency)) ||
            !Dlg_GetRealInRange(0, 9.99e30, dlg, IDC_SAP_TOLERANCE, &o->convergenceTolerance))
            return false;
        o->sturmCheck = Win_IsChecked(dlg, IDC_SAP_STURM) ? 1 : 0;
        // A run that is not static ends here: the pressure, temperature and acceleration letters
        // and the pressure numbers are not touched, and the letter rules are not applied.
        return true;
    }
    o->loadCasesOn = 1;
    // Both arrays follow the order of LOAD_ROWS, pressure and then temperature; a row added there
    // needs an entry in each.
    uint8_t* on[] = {&o->pressureOn, &o->temperatureOn};
    int32_t* sets[] = {&o->pressureSet, &o->temperatureSet};
    for (int32_t r = 0; r < 2; ++r) {
        const LoadRow& row = LOAD_ROWS[r];
        *on[r] = Win_IsChecked(dlg, row.box) ? 1 : 0;
        // Cleared before the skip below, so an unchecked load ends with letter 0 while its set
        // number stays as it was.
        o->letters[row.kind] = 0;
        if (!*on[r]) continue;
        if (!Dlg_GetEntityId(0, DBT_LOAD_SET, SET_MAIN, dlg, row.sets, sets[r])) return false;
        o->letters[row.kind] = CheckedLetter(dlg, row.firstLetter);
    }
    o->elementTemperaturesOn = o->temperatureOn;
    for (int32_t a = 0; a < 3; ++a)
        o->letters[SAP_KIND_ACCEL_X + a] =
            Win_IsChecked(dlg, ACCEL_BOXES[a]) ? CheckedLetter(dlg, ACCEL_LETTERS[a]) : 0;
    // Comes last because the rules compare the letters of all kinds. A clash makes the whole
    // reading fail, so the dialog stays open.
    return ApplyLetterRules(o);
}

// Returns IDOK once the options have been read without a refusal, or IDCANCEL. Cancel closes the
// dialog without putting back values that a refused OK had already stored.
intptr_t Sap_OptionsDialog(HWND owner) { return Dlg_Modal(owner, SAP_IDD_OPTIONS, OptionsProc); }

// ---- dialog 291: one load case per OK, Cancel ends

namespace {

// Some numbers also occur in dialog 234 for other controls; they do not clash because a control is
// looked up within its own dialog. The letter boxes are 13001 to 13004, and the range test in
// LoadCaseProc relies on the forces box following them directly.
enum : int32_t {
    IDC_CASE_NUMBER = 30000,
    IDC_CASE_LETTER_A = 13001,
    IDC_CASE_FORCES = 13005,
    IDC_CASE_LOAD_SET = 19508,
};

// Indexed by load kind, so the order must match the SAP_KIND_ values.
constexpr const char* const KIND_NAMES[SAP_LOAD_KINDS] = {"Disp",
                                                          "Pressure",
                                                          "Temp",
                                                          "X Accel (From Load Set Above)",
                                                          "Y Accel (From Load Set Above)",
                                                          "Z Accel (From Load Set Above)"};

// Expects a letter from 1 to 4. A 0 would match any acceleration that is switched off, since those
// hold 0 too.
bool LetterHasAcceleration(int32_t letter)
{
    const SapWriteOptions* o = SapActiveOptions;
    for (int32_t k = SAP_KIND_ACCEL_X; k <= SAP_KIND_ACCEL_Z; ++k)
        if (o->letters[k] == letter) return true;
    return false;
}

// The load set is needed for forces and for a checked letter that carries an acceleration.
bool NeedsLoadSet(HWND dlg)
{
    if (Win_IsChecked(dlg, IDC_CASE_FORCES)) return true;
    for (int32_t l = 1; l <= 4; ++l)
        if (Win_IsChecked(dlg, IDC_CASE_LETTER_A + l - 1) && LetterHasAcceleration(l)) return true;
    return false;
}

// Shows the stored count plus one: with two cases defined, the field reads 3.
void ShowCaseNumber(HWND dlg) { Dlg_SetInt(dlg, IDC_CASE_NUMBER, SapActiveOptions->loadCaseCount + 1); }

// Whether the model has solid elements, whose further pressures go under their own letters.
bool SapModelHasSolids()
{
    // Stops at the first solid, linear or parabolic; an element whose record cannot be read is
    // passed over.
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        if (Db_Read(id, &e) && (e.elemType == ELEM_SOLID || e.elemType == ELEM_SOLID_PARABOLIC)) return true;
    }
    return false;
}

// Builds one caption per letter from the kinds assigned to it. Pressure and temperature both on A
// give "A=Pressure,Temp"; with solids in the model, pressure number 2 on C gives "C=Pressure 2".
void InitLetterBoxes(HWND dlg)
{
    SapWriteOptions* o = SapActiveOptions;
    std::string text[4];
    auto add = [&text](int32_t l, const std::string& name) {
        std::string& t = text[l - 1];
        // The first name on a letter brings the "A=" prefix, later ones a comma.
        t += t.empty() ? std::string(1, static_cast<char>('A' + l - 1)) + "=" : ",";
        t += name;
    };
    for (int32_t k = 0; k < SAP_LOAD_KINDS; ++k) {
        const int32_t l = o->letters[k];
        if (l >= 1 && l <= 4) add(l, KIND_NAMES[k]);
    }
    if (SapModelHasSolids()) {
        // Only raised here; a model without solids leaves the flag as it was.
        o->anySolid = 1;
        // Number 1 is left out because the loop over the kinds has already named it "Pressure",
        // and 0 means that the letter has no pressure number.
        for (int32_t l = 1; l <= 4; ++l)
            if (o->pressureNumbers[l - 1] > 1) add(l, "Pressure " + std::to_string(o->pressureNumbers[l - 1]));
    }
    for (int32_t l = 0; l < 4; ++l) {
        const int32_t id = IDC_CASE_LETTER_A + l;
        Win_SetWindowText(Win_GetDlgItem(dlg, id), text[l].c_str());
        // A letter that carries nothing is hidden, and the next line unchecks it, so it is stored
        // as 0 in each case.
        Dlg_ShowEnable(dlg, id, !text[l].empty());
        DlgButton_SetChecked(dlg, id, !text[l].empty());
    }
}

intptr_t LoadCaseProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        ShowCaseNumber(dlg);
        InitLetterBoxes(dlg);
        DlgButton_SetChecked(dlg, IDC_CASE_FORCES, true);
        Dlg_FillEntityCombo(dlg, IDC_CASE_LOAD_SET, DBT_LOAD_SET);
        const ModelHeader* h = Db_Header();
        char text[DLG_TEXT_SIZE];
        const int32_t active = h != nullptr ? h->activeId[DBT_LOAD_SET] : 0;
        if (active > 0 && Dlg_FormatEntityTitle(text, DBT_LOAD_SET, SET_MAIN, active))
            Dlg_SelectComboString(dlg, IDC_CASE_LOAD_SET, text);
        // Needs the boxes set first. As the forces box has just been checked, the load-set box
        // starts enabled.
        Dlg_Enable(dlg, IDC_CASE_LOAD_SET, NeedsLoadSet(dlg));
        return 0;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            // Starts zeroed, so a case that needs no load set is stored with set 0, whatever the
            // greyed combo still shows.
            SapLoadCase c{};
            const bool needs = NeedsLoadSet(dlg);
            // When a needed set cannot be read, no case is added and the number shown stays the
            // same.
            if (!needs || Dlg_GetEntityId(0, DBT_LOAD_SET, SET_MAIN, dlg, IDC_CASE_LOAD_SET, &c.loadSet)) {
                if (!needs) c.loadSet = 0;
                c.forces = Win_IsChecked(dlg, IDC_CASE_FORCES) ? 1 : 0;
                for (int32_t k = 0; k < 4; ++k) c.letters[k] = Win_IsChecked(dlg, IDC_CASE_LETTER_A + k) ? 1 : 0;
                const int32_t number = Sap_AddLoadCase(c);
                Msg_Print(MSGF_HILITE, SAP_MSG_CASE_DEFINED, static_cast<long>(number));
                // Besides the number nothing is reset, so the next case starts from the choices of
                // the last one.
                ShowCaseNumber(dlg);
            }
        } else if (id == IDCANCEL) {
            // Ends the entry of cases; those added by earlier OKs stay defined.
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id >= IDC_CASE_LETTER_A && id <= IDC_CASE_FORCES) {
            // Checking a letter or the forces box can change whether a load set is needed.
            Dlg_Enable(dlg, IDC_CASE_LOAD_SET, NeedsLoadSet(dlg));
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

}  // namespace

intptr_t Sap_LoadCaseDialog(HWND owner) { return Dlg_Modal(owner, SAP_IDD_LOAD_CASES, LoadCaseProc); }

// ---- dialog 296: damping and ground motions of a time history, or the response spectrum

namespace {

// X, Y and Z use consecutive IDs, and the code adds 0 to 2 to the X value: the ground boxes are
// 13001 to 13003, their functions 19000 to 19002 and the spectrum factors 10503 to 10505.
enum : int32_t {
    IDC_DYN_ALPHA = 10501,
    IDC_DYN_BETA = 10502,
    IDC_DYN_GROUND_X = 13001,
    IDC_DYN_GROUND_FUNCTION_X = 19000,
    IDC_DYN_FACTOR_X = 10503,
    IDC_DYN_DAMPING = 10506,
    IDC_DYN_SPECTRUM = 19003,
    IDC_DYN_DISPLACEMENT = 14001,
    IDC_DYN_ACCELERATION = 14002,
};

// The controls greyed for a response spectrum; the list after it holds those greyed for a time
// history.
constexpr int32_t TRANSIENT_CONTROLS[] = {17000, 10501, 17001, 10502, 13001, 19000, 13002, 19001, 13003, 19002};
constexpr int32_t SPECTRUM_CONTROLS[] = {17002, 17003, 17004, 17005, 10503, 10504, 10505,
                                         10506, 17006, 19003, 17007, 14001, 14002};

intptr_t DynamicProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    SapWriteOptions* o = SapActiveOptions;
    // Any analysis type other than transient is handled as a response spectrum.
    const bool transient = o->analysisType == ATYPE_TRANSIENT;
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        if (transient)
            for (int32_t id : SPECTRUM_CONTROLS) Dlg_Enable(dlg, id, false);
        else
            for (int32_t id : TRANSIENT_CONTROLS) Dlg_Enable(dlg, id, false);
        if (transient) {
            // The two damping fields count only for method 1. For another method they are greyed
            // here and skipped on OK, so the damping options keep their values.
            const bool direct = o->dynamicMethod == 1;
            for (int32_t id : {17000, 10501, 17001, 10502}) Dlg_Enable(dlg, id, direct);
            if (direct) {
                Dlg_SetReal(dlg, IDC_DYN_ALPHA, 0.0, 10, 7);
                Dlg_SetReal(dlg, IDC_DYN_BETA, 0.0, 10, 7);
            }
            for (int32_t k = 0; k < 3; ++k) {
                Dlg_FillEntityCombo(dlg, IDC_DYN_GROUND_FUNCTION_X + k, DBT_FUNCTION);
                // A function box opens greyed and is enabled when its ground motion is checked.
                Dlg_Enable(dlg, IDC_DYN_GROUND_FUNCTION_X + k, false);
            }
        } else {
            // These starting values are fixed and do not come from the options, so reopening the
            // dialog shows them again.
            for (int32_t k = 0; k < 3; ++k) Dlg_SetReal(dlg, IDC_DYN_FACTOR_X + k, 0.0, 10, 7);
            Dlg_SetReal(dlg, IDC_DYN_DAMPING, 0.05, 10, 7);
            Dlg_FillEntityCombo(dlg, IDC_DYN_SPECTRUM, DBT_FUNCTION);
            Win_CheckRadioButton(dlg, IDC_DYN_DISPLACEMENT, IDC_DYN_ACCELERATION, IDC_DYN_DISPLACEMENT);
        }
        return 0;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id >= IDC_DYN_GROUND_X && id < IDC_DYN_GROUND_X + 3 && transient) {
            // Maps a check box to its function box by offset: 13002 switches 19001.
            Dlg_Enable(dlg, IDC_DYN_GROUND_FUNCTION_X + (id - IDC_DYN_GROUND_X), Win_IsChecked(dlg, id));
        } else if (id == IDOK) {
            bool ok = true;
            if (transient) {
                if (o->dynamicMethod == 1)
                    ok = Dlg_GetReal(dlg, IDC_DYN_ALPHA, &o->massDamping) &&
                         Dlg_GetReal(dlg, IDC_DYN_BETA, &o->stiffnessDamping);
                // The ok in the condition stops the loop at the first direction without a valid
                // function. A direction that is off keeps its former function number, so
                // groundMotionOn has to be tested first.
                for (int32_t k = 0; k < 3 && ok; ++k) {
                    o->groundMotionOn[k] = Win_IsChecked(dlg, IDC_DYN_GROUND_X + k) ? 1 : 0;
                    if (o->groundMotionOn[k])
                        ok = Dlg_GetEntityId(0, DBT_FUNCTION, SET_MAIN, dlg, IDC_DYN_GROUND_FUNCTION_X + k,
                                             &o->groundMotionFunction[k]);
                }
            } else {
                for (int32_t k = 0; k < 3 && ok; ++k)
                    ok = Dlg_GetReal(dlg, IDC_DYN_FACTOR_X + k, &o->spectrumFactor[k]);
                // The leading ok skips these fields once a factor was refused, so that one bad
                // entry is reported at a time.
                ok = ok && Dlg_GetReal(dlg, IDC_DYN_DAMPING, &o->spectrumDamping) &&
                     Dlg_GetEntityId(0, DBT_FUNCTION, SET_MAIN, dlg, IDC_DYN_SPECTRUM, &o->spectrumFunction);
                o->accelerationSpectrum = Win_IsChecked(dlg, IDC_DYN_ACCELERATION) ? 1 : 0;
            }
            if (ok) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

}  // namespace

// dynamicMethod and analysisType must be set before the call, as they decide which controls can be
// used and which are read.
intptr_t Sap_DynamicDialog(HWND owner) { return Dlg_Modal(owner, SAP_IDD_DYNAMIC, DynamicProc); }
