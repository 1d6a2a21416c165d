// Dialog 197 on the model's material orientation setting, and the vector it asks for when the
// orientation follows a vector.
#include "entities/elements/cmd/elem_orientation_dlg.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/util/csys_transform.h"
#include "core/util/vec_math.h"
#include "entities/elements/elem_check.h"
#include "entities/cmd/entity_cmd_input.h"
#include "entities/entity_hooks.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Edits the model's material orientation setting on a working copy, s_dlg.
// Elem_MaterialOrientationDlg loads the copy, runs the dialog and writes the copy to the model
// after OK. When the orientation follows a vector, a second input asks for that vector, and
// cancelling it puts back the setting saved at the start.
constexpr int32_t DLG_ORIENTATION = 197;
constexpr int32_t IDC_MODE_FIRST = 14001, IDC_MODE_LAST = 14004, IDC_AXIS_FIRST = 14101, IDC_AXIS_LAST = 14103;
constexpr int32_t IDC_ORIENTATION_CSYS = 19501, IDC_CSYS_LABEL = 16001, IDC_ANGLE = 10501, IDC_ANGLE_UNIT = 16002;

// Replaced by ReadOrientation as a whole, and only after the fields of the chosen mode were
// accepted.
MaterialOrientationSetting s_dlg;  // the setting the dialog edits

void EnableFor(HWND dlg, int32_t mode)
{
    // The axis buttons and the system apply to the coordinate mode alone, the angle to the angle
    // mode alone.
    for (int32_t id = IDC_AXIS_FIRST; id <= IDC_AXIS_LAST; ++id) Dlg_Enable(dlg, id, mode == ORIENT_COORD);
    Dlg_Enable(dlg, IDC_ORIENTATION_CSYS, mode == ORIENT_COORD);
    Dlg_Enable(dlg, IDC_CSYS_LABEL, mode == ORIENT_COORD);
    Dlg_Enable(dlg, IDC_ANGLE, mode == ORIENT_ANGLE);
    Dlg_Enable(dlg, IDC_ANGLE_UNIT, mode == ORIENT_ANGLE);
}

void Relabel(HWND dlg)
{
    int32_t csys = 0;
    char text[DLG_TEXT_SIZE] = "";
    // atoi stops at the first character that is not a digit, so a line that begins with the
    // system's number yields that number; an empty field leaves system 0.
    if (Dlg_GetText(dlg, IDC_ORIENTATION_CSYS, text, sizeof text) > 0) csys = std::atoi(text);
    const int32_t kind = Csys_Type(csys);
    // A negative type, as for a number being typed that names no system, is labelled like type 0.
    Dlg_SetCoordLabels(dlg, IDC_AXIS_FIRST, IDC_AXIS_FIRST + 1, IDC_AXIS_FIRST + 2, kind < 0 ? 0 : kind, true);
}

bool ReadOrientation(HWND dlg)
{
    // Works on a copy so that a refused field leaves s_dlg as it was. Fields of the modes not
    // chosen keep their former values.
    MaterialOrientationSetting s = s_dlg;
    s.mode = static_cast<int16_t>(Dlg_GetRadio(dlg, IDC_MODE_FIRST, IDC_MODE_LAST, -1));
    if (s.mode < 0) return false;
    if (s.mode == ORIENT_COORD) {
        s.axis = static_cast<int16_t>(Dlg_GetRadio(dlg, IDC_AXIS_FIRST, IDC_AXIS_LAST, 0));
        if (!Dlg_GetEntityId(0, DBT_CSYS, SET_MAIN, dlg, IDC_ORIENTATION_CSYS, &s.csys)) return false;
    } else if (s.mode == ORIENT_ANGLE) {
        if (!Dlg_GetReal(dlg, IDC_ANGLE, &s.angle)) return false;
    }
    s_dlg = s;
    return true;
}

intptr_t OrientationProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        // The mode is used as an offset from the first button, so one out of range would check a
        // button outside the group; it falls back to the first. Mode 2 checks 14003.
        const int32_t mode =
            s_dlg.mode >= ORIENT_NONE && s_dlg.mode <= ORIENT_ANGLE ? static_cast<int32_t>(s_dlg.mode) : 0;
        Win_CheckRadioButton(dlg, IDC_MODE_FIRST, IDC_MODE_LAST, IDC_MODE_FIRST + mode);
        const int32_t axis = s_dlg.axis >= 0 && s_dlg.axis <= 2 ? s_dlg.axis : 0;
        Win_CheckRadioButton(dlg, IDC_AXIS_FIRST, IDC_AXIS_LAST, IDC_AXIS_FIRST + axis);
        Dlg_FillEntityCombo(dlg, IDC_ORIENTATION_CSYS, DBT_CSYS);
        Dlg_SetEntityTitle(dlg, IDC_ORIENTATION_CSYS, DBT_CSYS, SET_MAIN, s_dlg.csys);
        Dlg_SetReal(dlg, IDC_ANGLE, s_dlg.angle, 10, 7);
        // Has to follow the filling of the system field, whose text it reads.
        Relabel(dlg);
        EnableFor(dlg, mode);
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            if (ReadOrientation(dlg)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id >= IDC_MODE_FIRST && id <= IDC_MODE_LAST) {
            // The reverse of the opening step: button 14003 gives mode 2.
            EnableFor(dlg, id - IDC_MODE_FIRST);
        } else if (id == IDC_ORIENTATION_CSYS && (HIWORD(w) == CBN_SELCHANGE || HIWORD(w) == CBN_EDITCHANGE)) {
            Relabel(dlg);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

}  // namespace

bool Elem_MaterialOrientationDlg(HWND window)
{
    MaterialOrientationSetting before;
    Elem_GetOrientationSetting(&before);
    s_dlg = before;
    if (Dlg_Modal(window, DLG_ORIENTATION, OrientationProc) != IDOK) return false;
    // The setting is stored before the vector is asked for, so the cancel path below must restore
    // it from before.
    Elem_SetOrientationSetting(s_dlg);
    if (s_dlg.mode == ORIENT_VECTOR) {
        double base[3] = {0, 0, 0}, dir[3] = {s_dlg.vector[0], s_dlg.vector[1], s_dlg.vector[2]}, len = 1.0;
        // A zero vector has no direction to start the input from, so the global X axis is offered.
        if (Vec_Length(dir[0], dir[1], dir[2]) == 0.0) dir[0] = 1.0;
        if (!CmdInput_DefineVector(window, TITLE_ORIENT_VECTOR, base, dir, &len)) {
            Elem_SetOrientationSetting(before);
            return false;
        }
        MaterialOrientationSetting s = s_dlg;
        // Direction and length come back separately and are stored as one vector: direction (0, 0,
        // 1) with length 2.5 gives (0, 0, 2.5).
        for (int32_t k = 0; k < 3; ++k) s.vector[k] = dir[k] * len;
        Elem_SetOrientationSetting(s);
    }
    return true;
}
