// The selection and the dialogs every Modify > Update command shares: the entities chosen into
// selection list 1 and one update dialog run through its init, ok and changed handlers.
#pragma once
#include <cstdint>
#include <vector>

#include "editing/modify/mod_update_frame.h"
#include "platform/win/win_defs.h"

// The selection dialog for entityType with the title message; the IDs selected, in ascending
// order (empty on Cancel or when nothing was chosen). The selection stays in bit list 1.
std::vector<int32_t> Mod_SelectForUpdate(HWND window, int32_t entityType, int32_t title);
// The dialogs of the update commands: init fills the controls, ok reads them (false keeps the
// dialog open), changed follows a click on control id; any may be null. True after OK.
struct ModDialogHandlers {
    void (*init)(HWND dlg);
    bool (*ok)(HWND dlg);
    void (*changed)(HWND dlg, int32_t id);
    int32_t focus;  // the control that takes the focus at start
};
bool Mod_RunDialog(HWND window, int32_t dialogId, const ModDialogHandlers& handlers);

// Installs Mod_SelectForUpdate as the selection of the element order and quad split services; the
// shell calls it at start-up and the update menu before each of its commands.
void Mod_InstallUpdateHooks();
