// Installs what the LS-DYNA deck writer asks of the shell; see lsdyna_hooks.h.
#include "app/lsdyna_hooks.h"

#include "app/app_entry.h"
#include "app/model_notes.h"
#include "app/preferences.h"
#include "core/shell.h"
#include "interfaces/lsdyna/lsdyna_writer.h"
#include "platform/win/win.h"

// Hands the deck writer captureless lambdas that look up the preference, model notes and main
// window at each call, so a changed SkipCom applies without installing again.
void App_InstallDynaHooks()
{
    DynaWriterHooks hooks{};
    hooks.skipComments = [] { return Pref_Record().SkipCom != 0; };
    hooks.writeModelNotes = [](void (*line)(const char*)) { App_WriteModelNotesLines(line); };
    hooks.postAnalysisExit = [](int32_t code) {
        // Posted rather than sent, so the hook returns without waiting for the window procedure;
        // the code travels in wParam.
        Win_PostMessage(Shell_MainWindow(), App_RegisteredMessage(APP_MSG_ANALYSIS_EXIT), static_cast<WPARAM>(code), 0);
    };
    Dyna_InstallHooks(hooks);
}
