// The property commands: create or edit one property through the values page of its type, edit
// many, activate one, and the Element / Property Type dialog the element command shares. Owns the
// working state of the property being edited (one at a time; the commands are not re-entrant).
#pragma once
#include <cstdint>

#include "core/records/property_record.h"
#include "platform/win/win_defs.h"

constexpr int32_t PROP_DLG_TYPE = 78;
constexpr int32_t PROP_DLG_TYPE_THERMAL = 412;

// Preferences and program switches the property commands read; the shell fills them.
struct PropEditSettings {
    int32_t ThermOnly;  // 2: thermal-only pages and types
    bool KzwEdition;    // the edition switch of the command line
};
PropEditSettings& Prop_EditSettings();

// The property library, installed by the shell: an entry of type (a linear type accepts its
// parabolic twin) read into rec (id: the ID the entry carried, 0 none), and rec appended. Both
// report their own failures.
struct PropLibraryHooks {
    bool (*read)(HWND owner, int32_t type, PropertyRecord* rec, int32_t* id);
    bool (*write)(const PropertyRecord* rec);
};
void Prop_SetLibraryHooks(const PropLibraryHooks* hooks);  // null: none (Load and Save do nothing)

// What the open values page works on.
struct PropEditState {
    int32_t id;             // shown and stored
    PropertyRecord rec;     // the working record
    bool editing;           // an existing property: ID and type fixed, nothing announced
    PropertyRecord old;     // an edited property as it was (references released after OK)
    int32_t outlineBackup;  // set holding a copy of the section outline, 0 none
    int32_t firstPly;       // LAMINATE: the ply shown in the first row (1 .. 73)
};
PropEditState& Prop_EditState();

// The active property type: the default element type of the model header.
int32_t Prop_ActiveType();
void Prop_SetActiveType(int32_t type);

// The values page of a type (thermal pages when ThermOnly is 2).
int32_t Prop_PageOfType(int32_t type, int32_t thermOnly);

// Creates a property (an id that names none; one of 1 or more is proposed as its ID) or edits
// property id; storedId (may be null) gets
// the stored ID. True when the page ended with OK (also when the store then refused).
bool Prop_CreateEditCmd(HWND window, int32_t id, int32_t* storedId);
// Selects properties and edits each in ascending order, stopping at the first cancelled; the
// active type is restored afterwards.
bool Prop_EditCmd(HWND window);
// The create/edit command with the active type CONTACT PAIR for the call.
bool Prop_DefineContactCmd(HWND window, int32_t id, int32_t* storedId);
// Chooses the active property (createNew, or a model without properties: creates one first).
bool Prop_ActivateCmd(HWND window, bool createNew);

// The Element / Property Type dialog (PROP_DLG_TYPE, or PROP_DLG_TYPE_THERMAL): OK sets the
// active type. Runs the dialog and tells whether the active type changed.
bool Prop_ChooseType(HWND owner);
intptr_t Prop_TypeDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
// The procedure shared by every values page.
intptr_t Prop_ValuesPageProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);

void Prop_EditReset();  // tests: state and settings as at start
