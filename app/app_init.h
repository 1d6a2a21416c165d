// Application initialisation: App_Init runs in full once at start-up and again, without the full
// flag, for each model restart (File New, File Open). It reads the preferences, resets the state
// of the run, opens the model, brings up views and services, prints the banner and carries out
// the start-up request. Owns the entity-type names and the locale's decimal separator.
#pragma once
#include <cstdint>

struct StartupRequest;

// False stops the program (full) or closes it (restart); causes are reported where they arise.
bool App_Init(bool full, const StartupRequest* request);
// The state of the run back to its start values (recording and playback flags only with full),
// the new-model header first and the decimal separator last; loads the entity-type names.
void App_InitSessionDefaults(bool full);
// The header of a new model in the database's header block.
void App_InitModelHeader();
void App_ReadDecimalSeparator();
char App_DecimalSeparator();
// With reset the listing settings start again from the page-setup defaults and section.
void App_InitListingSettings(bool reset);
// Registration of the model file type with the desktop: nothing to register on this system.
void App_RegisterFileTypes();

// Names of the entity types for the user interface and for files ("" for unnamed types).
const char* App_EntityTypeName(int32_t type);
const char* App_EntityTypeNameForFiles(int32_t type);
// The preference GeomEngine chose a solid engine.
bool App_SolidsAvailable();
// A program file or script ran at the end of the last App_Init (the automatic file does not
// run then); and whether the automatic program file ran.
bool App_StartupProgramRan();
bool App_StartupScriptRan();  // the program file given was a BASIC script
bool App_AutoPlayRan();

void App_InitReset();
