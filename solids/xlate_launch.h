// The CAD translator launchers: each finds its front-end program in the program folder, gathers
// options, hands the front end a parameter record (or a command line), waits for it, echoes its
// log and reads the part file it wrote; the two exports do the reverse.
#pragma once
#include <cstdint>

#include "core/records/iges_params_record.h"
#include "platform/win/win_defs.h"

// Imports: true when bodies were read into the model. The window and flags of the path-given
// launchers are not used (their dialogs open on the main window).
bool Xlate_ImportStep(HWND window, const char* path, bool quiet);
bool Xlate_ImportVda(HWND window, const char* path, int32_t flags);
bool Xlate_ImportUg(HWND window, const char* path, int32_t flags);
bool Xlate_ImportProE(HWND window, const char* path, int32_t flags);
bool Xlate_ImportCatia(HWND window, const char* path, int32_t flags);
bool Xlate_ImportSolidEdge(HWND window, const char* path, int32_t flags);
bool Xlate_ImportRql(HWND window, const char* path, int32_t flags);
bool Iges_ImportViaTranslator(const char* path);
// Exports of selected solids. The STEP export is true after a run; the IGES export (p filled by
// the "IGES Write Options" dialog) only when the front end left the IGES file.
bool Xlate_ExportStep(HWND window, int32_t kind);
bool Iges_ExportViaTranslator(HWND window, IgesParams* p);

// The front end's path in the program folder; false, after the program's message, when it is
// missing or not executable. out holds 260 bytes.
bool Xlate_FindFrontEnd(const char* name, int32_t missingMsg, char* out);
