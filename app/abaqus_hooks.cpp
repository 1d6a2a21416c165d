// Installs what the ABAQUS deck writer asks of the shell: the comment preference and the
// "ANALYSIS_EXIT_CODE" message posted to the main window when a run has left its results.
#include "app/abaqus_hooks.h"

#include "app/app_entry.h"
#include "app/preferences.h"
#include "core/shell.h"
#include "interfaces/abaqus/abaqus_writer.h"
#include "platform/win/win.h"

void App_InstallAbaqusHooks()
{
    AbqWriterHooks writer{};
    writer.skipComments = [] { return Pref_Record().SkipCom != 0; };
    Abq_InstallHooks(writer);
    AbqDriverHooks driver{};
    driver.postAnalysisExit = [](int32_t code) {
        Win_PostMessage(Shell_MainWindow(), App_RegisteredMessage(APP_MSG_ANALYSIS_EXIT), static_cast<WPARAM>(code), 0);
    };
    Abq_InstallDriverHooks(driver);
}
