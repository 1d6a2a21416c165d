// The material editor: the page of each material type (full and thermal-only forms), the type
// dialog, Load, Copy and Save through the material library, and the create and edit commands.
// Owns the editor state (the record and function record being edited) and its settings.
#pragma once
#include "entities/materials/matl_settings.h"

#include <cstdint>

#include "core/records/material_record.h"
#include "platform/win/win_defs.h"

constexpr int32_t MATL_DLG_TYPE = 55;
constexpr int32_t MATL_DLG_LIBRARY = 392;

// The material library, installed by the shell: an entry chosen by the user read into rec and
// func (id: the ID the entry carried, 0 none), and rec with func appended. Both report their own
// failures.
struct MatlLibraryHooks {
    bool (*read)(HWND owner, MaterialRecord* rec, MaterialFunctionRecord* func, int32_t* id);
    bool (*write)(const MaterialRecord* rec, const MaterialFunctionRecord* func);
};
void Matl_SetLibraryHooks(const MatlLibraryHooks* hooks);  // null: none (Load and Save do nothing)
const MatlLibraryHooks* Matl_LibraryHooks();

// What the open editor works on.
struct MatlEditState {
    int32_t id;  // shown and stored
    MaterialRecord rec;
    MaterialFunctionRecord func;  // all zero when the material has none
    bool hasFunc;                 // the function record is to be written
    bool editing;                 // an existing material: its ID is fixed, nothing announced
    int32_t subType;              // current library sub-type (type 6)
};
MatlEditState& Matl_EditState();

// Current material type: the model header's default material type.
int32_t Matl_CurrentType();
void Matl_SetCurrentType(int32_t type);

// The page of a material type: thermOnly not 0 gives the thermal-only forms of types 0 to 4.
int32_t Matl_PageOfType(int32_t type, int32_t thermOnly);

// Creates a material (id that names none; an id of 1 or more is proposed as its ID) or edits
// material id; storedId (may be null) gets the
// ID stored. False when cancelled or when the store failed (reported).
bool Matl_CreateEditCmd(HWND window, int32_t id, int32_t* storedId);
// Selects materials and edits each in ascending order, stopping at the first that is not stored.
bool Matl_EditCmd(HWND window);

intptr_t Matl_TypeDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
intptr_t Matl_EditDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
// Shows the record on the open page of the current type (every control the page has).
void Matl_FillEditDlg(HWND dlg, int32_t id, MaterialRecord* rec);
// Reads the open page into rec (a field the page lacks keeps the record's value); finishing
// creates a missing layer and derives the dependent constants. False at the first refused field.
bool Matl_ReadEditDlg(HWND dlg, int32_t* id, MaterialRecord* rec, bool finishing);
// Caption suffix by the function record and the nonlinearity type.
void Matl_SetEditDlgTitle(HWND dlg);

// Heads of every page: ID, title, colour and layer shown (the ID disabled while editing) and read.
void Matl_FillHead(HWND dlg, int32_t id, const MaterialRecord* rec);
bool Matl_ReadHead(HWND dlg, int32_t* id, MaterialRecord* rec, bool finishing);

void Matl_EditReset();  // tests: state and settings as at start
