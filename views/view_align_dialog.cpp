// The view commands that ask for their input first: align to a chosen coordinate system or along a
// defined vector, and set the rotation centre or axis of the active view (and under All Views of
// every other open view).
#include <cmath>
#include <cstring>

#include "core/entity_types.h"
#include "core/records/view_record.h"
#include "input/definition_common.h"
#include "input/entity_dialogs.h"
#include "input/locate_dialog.h"
#include "input/vector_dialog.h"
#include "platform/win/win.h"
#include "views/view_options.h"
#include "views/view_record_ops.h"
#include "views/view_redraw.h"
#include "views/view_rotate.h"
#include "views/view_windows.h"

namespace {

constexpr int32_t STR_ROTATION_CENTER = 25801;  // " - Define Rotation Center"
constexpr int32_t STR_ROTATION_AXIS = 25802;    // " - Define Rotation Axis"
constexpr int32_t STR_VIEW_ALONG = 25803;       // " - Define Vector To View Along"
constexpr int32_t STR_ALIGN_CSYS = 25804;       // "Select CSys for View Align"

// Gives the active view, and with allViews every other open, non-minimised view, the rotation
// centre (and axis when given) with the flag set; repaints.
void SetCentre(const double centre[3], const double* axis, bool allViews)
{
    const auto apply = [&](ViewRecord* v) {
        v->use_rotation_center = 1;
        std::memcpy(v->rotation_center, centre, sizeof v->rotation_center);
        if (axis != nullptr) std::memcpy(v->rotation_axis, axis, sizeof v->rotation_axis);
    };
    const int32_t viewId = View_IdOfSlot(0);
    ViewRecord v;
    if (View_ReadRecord(viewId, &v)) {
        apply(&v);
        View_WriteRecord(viewId, &v);
    }
    if (allViews)
        for (int32_t slot = View_WindowCount() - 1; slot >= 1; slot--) {
            const HWND window = View_WindowOfSlot(slot);
            const int32_t id = View_IdOfSlot(slot);
            ViewRecord o;
            if (window == 0 || id <= 0 || Win_IsIconic(window) || !View_ReadRecord(id, &o)) continue;
            apply(&o);
            View_WriteRecord(id, &o);
        }
    View_Redraw(viewId, allViews, false);
}

bool ReadActiveForAlign(ViewRecord* v)
{
    return View_WindowCount() > 0 && View_IdOfSlot(0) > 0 && View_ReadRecord(View_IdOfSlot(0), v);
}

}  // namespace

bool View_SetRotationCenter(HWND parent, bool allViews)
{
    ViewRecord v;
    if (!ReadActiveForAlign(&v)) return false;
    double p[3] = {v.rotation_center[0], v.rotation_center[1], v.rotation_center[2]};
    if (!Dlg_Locate(parent, 0, STR_ROTATION_CENTER, &p[0], &p[1], &p[2], nullptr)) return false;
    SetCentre(p, nullptr, allViews);
    return true;
}

bool View_SetRotationAxis(HWND parent, bool allViews)
{
    ViewRecord v;
    if (!ReadActiveForAlign(&v)) return false;
    double base[3] = {v.rotation_center[0], v.rotation_center[1], v.rotation_center[2]};
    double dir[3] = {v.rotation_axis[0], v.rotation_axis[1], v.rotation_axis[2]};
    if (std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]) < 1e-15) dir[0] = 1, dir[1] = 0, dir[2] = 0;
    double length = 1.0;
    if (!Dlg_DefineVector(parent, STR_ROTATION_AXIS, false, &length, base, dir)) return false;
    SetCentre(base, dir, allViews);
    return true;
}

void View_AlignToVector(HWND parent)
{
    double base[3] = {0, 0, 0}, dir[3] = {0, 0, -1}, length = 1.0;
    if (!Dlg_DefineVector(parent, STR_VIEW_ALONG, false, &length, base, dir)) return;
    double angles[3];
    View_AlignAnglesForVector(dir, angles);
    View_AlignToAngles(angles, View_AllViews());
}

void View_AlignToCsys(HWND parent)
{
    const int32_t id = Dlg_SelectEntity(parent, DBT_CSYS, STR_ALIGN_CSYS, 0, Def_ActiveCsys(), 0);
    if (id < 0) return;
    View_AlignToCsysId(id, View_AllViews());
}
