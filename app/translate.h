// The Translate dialog (319) that chooses the outside program of an import or export by its
// program code and, for an export, the analysis type; the ANSYS revision dialog (206); the
// tables of dialects, offered types and type names. Owns the Translate mode and revision choice.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

enum : int32_t { APP_TRANSLATE_IMPORT_MODEL = 0, APP_TRANSLATE_IMPORT_RESULTS = 1, APP_TRANSLATE_EXPORT = 2 };
constexpr int32_t APP_DIALECT_COUNT = 7;
constexpr int32_t APP_TYPE_CHOICES = 14;

// Set by the command before the dialog opens.
void App_SetTranslateMode(int32_t mode);
int32_t App_TranslateMode();
// ANSYS revision chosen in dialog 206: 4 or 5, 0 before a choice.
void App_SetAnsysRevision(int32_t revision);
int32_t App_AnsysRevision();

intptr_t App_TranslateDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
intptr_t App_AnsysRevisionDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
// Reads the chosen program code and analysis type (either pointer may be null); with validate,
// a missing choice is reported, its field focused and false returned.
bool App_GetTranslateChoice(HWND dlg, int32_t* code, int32_t* type, bool validate);
void App_EnableProgramButtons(HWND dlg);
void App_FillAnalysisTypes(HWND dlg);
// Fills the type list from up to APP_TYPE_CHOICES types (0 ends the list) and selects the
// current analysis type, else the first.
void App_SetAnalysisTypeChoices(HWND dlg, const int32_t* types);
// String number of the long (shortName false) or short name of an analysis type.
int32_t App_AnalysisTypeNameId(int32_t type, bool shortName);

// The tables: program code of dialect entry 0..6 (-1 outside), dialect entry of a code (-1 when
// the code is no NASTRAN dialect), string number of a dialect's name; the types offered for a
// program code on export into types (0-terminated), or false when the code offers none (the
// type list is disabled).
int32_t App_DialectCode(int32_t entry);
int32_t App_DialectEntry(int32_t code);
int32_t App_DialectNameId(int32_t entry);
bool App_TypesForProgram(int32_t code, int32_t types[APP_TYPE_CHOICES + 1]);

void App_TranslateReset();
