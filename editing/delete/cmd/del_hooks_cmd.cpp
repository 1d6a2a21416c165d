// The selection dialog and the window closing that entity deletion reaches through its hooks.
#include "editing/delete/cmd/del_hooks_cmd.h"

#include "core/db/db.h"
#include "core/group_codes.h"
#include "core/shell.h"
#include "editing/delete/del_delete.h"
#include "editing/select_method.h"
#include "input/select_entities.h"
#include "views/view_windows.h"

namespace {

// Two callbacks, one that runs the selection dialog and one that closes a view's window, are
// handed to the deletion code as function pointers, so that code need not call the user interface
// directly.
int32_t SelectToDelete(int32_t type, bool plain, int32_t prompt)
{
    return Dlg_SelectEntities(Shell_MainWindow(), plain ? SEL_MODE_IDS : SEL_MODE_IDS_GROUPS, SELECT_METHOD_IDS,
                              Grp_TypeToCategory(type), type, prompt, DBT_ID_RANGES, 1, 1, DBT_ID_BITS, 1, 1, 1);
}

void CloseViewWindow(int32_t viewId)
{
    const int32_t slot = View_SlotOfView(viewId);
    // A negative slot means the view is not on display, so there is no window to close.
    if (slot < 0) return;
    HWND window = View_WindowOfSlot(slot);
    if (window != 0) View_CloseWindow(window);
}

}  // namespace

void Del_InstallCommandHooks()
{
    DelHooks hooks{};
    hooks.selectEntities = SelectToDelete;
    hooks.closeViewWindow = CloseViewWindow;
    Del_InstallHooks(hooks);
}
