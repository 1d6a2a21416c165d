// Dialog 148, "Limit Group to Selected Layers": the layer mode and range of the active group.
#include "core/db/db.h"
#include "core/entity_types.h"
#include "editing/groups/group_commands.h"
#include "editing/groups/cmd/group_commands_cmd.h"
#include "editing/groups/group_commands_internal.h"
#include "editing/groups/group_internal.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Edits the layer limit of the active group in a modal dialog. Grp_LayersCmd reads the record into
// a local copy, the dialog procedure changes that copy through s_layersGroup, and only OK leads to
// it being written back.
constexpr int32_t IDD_LAYERS = 148;

}  // namespace

namespace {

// Points at a local variable of Grp_LayersCmd, so it is valid only during Dlg_Modal and is reset
// to null right after.
GroupRecord* s_layersGroup = nullptr;  // the group the dialog edits, while it runs

// Mode 0 uses neither field, 1 only the maximum, 2 and 5 only the minimum, 3 and 4 both. A field
// the mode does not use is cleared as well as disabled.
void LayersEnable(HWND dlg)
{
    const int32_t mode = Dlg_GetRadio(dlg, 14001, 14006, 0);
    const bool min = mode >= 2 && mode <= 5;
    const bool max = mode == 1 || mode == 3 || mode == 4;
    Dlg_Enable(dlg, 11001, min);
    Dlg_Enable(dlg, 11002, max);
    if (!min) Dlg_ClearField(dlg, 11001);
    if (!max) Dlg_ClearField(dlg, 11002);
}

// Turns the mode into a layer range, storing it only if apply is set and every needed field is
// valid. Mode 1 with 7 in field 11002 gives 7 to 7; mode 3 with 5 and 9 gives 5 to 9.
bool LayersRead(HWND dlg, bool apply)
{
    const int32_t mode = Dlg_GetRadio(dlg, 14001, 14006, 0);
    int32_t lo = 0, hi = 0;
    switch (mode) {
    case 1:
        if (!Dlg_GetIntInRange(1, ID_MAX, dlg, 11002, &hi)) return false;
        lo = hi;
        break;
    case 2:
    case 5:
        if (!Dlg_GetIntInRange(1, ID_MAX, dlg, 11001, &lo)) return false;
        hi = lo;
        break;
    case 3:
    case 4:
        if (!Dlg_GetIntInRange(1, ID_MAX, dlg, 11001, &lo)) return false;
        // The lower bound is the minimum just read, so 5 followed by 3 is refused and the range
        // cannot be reversed.
        if (!Dlg_GetIntInRange(lo, ID_MAX, dlg, 11002, &hi)) return false;
        break;
    default: break;
    }
    if (apply && s_layersGroup != nullptr) {
        s_layersGroup->layerMode = static_cast<uint8_t>(mode);
        s_layersGroup->layerMin = lo;
        s_layersGroup->layerMax = hi;
    }
    return true;
}

}  // namespace

intptr_t Grp_LayersDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        // A stored mode above 5 has no radio button, so it is shown as mode 0.
        const int32_t mode = s_layersGroup->layerMode <= 5 ? s_layersGroup->layerMode : 0;
        Win_CheckRadioButton(dlg, 14001, 14006, 14001 + mode);
        // Zero stands for no layer, as mode 0 stores it, and leaves the field blank.
        if (s_layersGroup->layerMin != 0) Dlg_SetInt(dlg, 11001, s_layersGroup->layerMin);
        if (s_layersGroup->layerMax != 0) Dlg_SetInt(dlg, 11002, s_layersGroup->layerMax);
        // Runs after the fields are filled so that it can clear the unused one: mode 2 stores the
        // same number in both limits, and the maximum is blanked here.
        LayersEnable(dlg);
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            if (LayersRead(dlg, true)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id >= 14001 && id <= 14006) {
            LayersEnable(dlg);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

// Returns false only when reading or writing the record fails; cancelling returns true with the
// stored group unchanged.
bool Grp_LayersCmd(HWND owner)
{
    const int32_t groupId = Grp_ActiveGroup();
    GroupRecord g;
    if (!Grp_Read(groupId, &g)) return false;
    s_layersGroup = &g;
    const intptr_t result = Dlg_Modal(owner, IDD_LAYERS, Grp_LayersDlgProc);
    s_layersGroup = nullptr;
    if (result != IDOK) return true;
    Grp_SetPending(&g);
    return Grp_Write(groupId, &g);
}
