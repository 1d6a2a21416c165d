// The LS-DYNA database reader: the state database (d3plot family) and the time-history database
// (d3thdt family) read into output sets or functions of time, and the model they hold read into
// nodes, materials, properties and elements. Owns the choices of the results dialog (386).
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

constexpr int32_t DYNA_IDD_RESULTS = 386;
constexpr int32_t DYNA_PROGRAM = 28;  // output sets name LS-DYNA3D as their source

// Step modes of the dialog (the radio button's offset from the first).
enum : int32_t {
    DYNA_STEPS_ALL = 0,
    DYNA_STEPS_BEFORE = 2,
    DYNA_STEPS_AFTER = 3,
    DYNA_STEPS_BETWEEN = 4,
    DYNA_STEPS_FINAL = 5,
};

// The switches of dialog 386 and what the control block tells the dialog's enabling rules.
struct DynaResultsChoices {
    uint8_t globals, nodal, elemental;
    uint8_t displacement, velocity, acceleration, temperature;
    uint8_t forceStress, strain, extra;
    uint8_t everyNth, firstInNewFile, asFunctions;
    int32_t nth;
    int32_t stepMode;
    double t1, t2;
    // Read-only for the dialog: the database kind and the control words that enable the switches.
    uint8_t timeHistory;
    int32_t hasDisplacement, hasVelocity, hasAcceleration, hasTemperature;
    int32_t shellStress, shellStrain, shellForce, solidExtra, shellExtra;
    float version;
};

// The hooks the commands install: the dialog (IDOK on OK) and the autoscale of the views after a
// model was built. Without a dialog the defaults are read; without views nothing is fitted.
struct DynaUiHooks {
    intptr_t (*resultsDialog)(HWND owner, DynaResultsChoices* choices);
    void (*autoscale)();
};
void Dyna_InstallUiHooks(const DynaUiHooks& hooks);

// The choices while dialog 386 runs (null otherwise).
DynaResultsChoices* Dyna_ActiveChoices();
// The switches every read starts with, the control words already filled in.
void Dyna_DefaultChoices(DynaResultsChoices* c);
// Tests and tools: the choices used instead of the dialog for the reads that follow (null: the
// dialog again). The control-word fields of the preset are ignored.
void Dyna_PresetChoices(const DynaResultsChoices* c);

// path null or empty: the file chooser asks. modelOnly: the model alone, no dialog and no states.
// The result is true when a database was opened and read to its end without an error.
int32_t Dyna_ReadResults(int32_t unused, const char* path, bool modelOnly);
// The results of a run this program started, by its completion status.
bool Dyna_ReadResultsAfterRun(int32_t status, int32_t unused);

// Controls of dialog 386 whose enabled state follows the other switches and the control block.
enum : int32_t {
    DYNA_IDC_GLOBALS = 13001,
    DYNA_IDC_NODAL = 13002,
    DYNA_IDC_ELEMENTAL = 13003,
    DYNA_IDC_EVERY_NTH = 13005,
    DYNA_IDC_FUNCTIONS = 13006,
    DYNA_IDC_FIRST_IN_NEW_FILE = 13007,
    DYNA_IDC_DISPLACEMENT = 13010,
    DYNA_IDC_VELOCITY = 13011,
    DYNA_IDC_ACCELERATION = 13012,
    DYNA_IDC_TEMPERATURE = 13013,
    DYNA_IDC_FORCE_STRESS = 13015,
    DYNA_IDC_STRAIN = 13016,
    DYNA_IDC_EXTRA = 13017,
    DYNA_IDC_T1 = 10501,
    DYNA_IDC_T2 = 10502,
    DYNA_IDC_NTH = 11401,
    DYNA_IDC_STEP_FIRST = 14001,  // "&All"; 14003 to 14006 Before, After, Between, Final
};
// Whether a control is enabled with the switches of c (the dialog's own state passed in c).
bool Dyna_ControlEnabled(const DynaResultsChoices* c, int32_t controlId);
// Clears the result switches whose controls are disabled (what OK stores).
void Dyna_ApplyEnablingRules(DynaResultsChoices* c);
