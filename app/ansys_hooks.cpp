// Installs what the ANSYS deck writer asks of the shell: the comment preference, the model notes,
// the rotation of the view in the first graphics window and the "ANALYSIS_EXIT_CODE" message
// posted to the main window when a run has left its results.
#include "app/ansys_hooks.h"

#include "app/app_entry.h"
#include "app/model_notes.h"
#include "app/preferences.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/view_record.h"
#include "core/shell.h"
#include "interfaces/ansys/ansys_writer.h"
#include "platform/win/win.h"
#include "views/view_windows.h"

void App_InstallAnsysHooks()
{
    AnsWriterHooks hooks{};
    hooks.skipComments = [] { return Pref_Record().SkipCom != 0; };
    hooks.writeModelNotes = App_WriteModelNotesLines;
    hooks.firstViewAngles = [](double angles[3]) {
        if (View_WindowCount() <= 0) return false;
        int32_t id = View_IdOfSlot(0);
        ViewRecord view;
        if (id <= 0 || !Db_Read(id, &view)) return false;
        for (int k = 0; k < 3; ++k) angles[k] = view.rotation[k];
        return true;
    };
    hooks.postAnalysisExit = [](int32_t code) {
        Win_PostMessage(Shell_MainWindow(), App_RegisteredMessage(APP_MSG_ANALYSIS_EXIT), static_cast<WPARAM>(code), 0);
    };
    Ans_InstallWriterHooks(hooks);
}
