// Material orientation of planar elements and its dialog.
#include "entities/elements/elem_orientation.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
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

constexpr int32_t AT_MODE = 4534, AT_VECTOR = 4536, AT_AXIS = 4560, AT_CSYS = 4564, AT_ANGLE = 4568;
constexpr int32_t MSG_PERPENDICULAR = 10244;
constexpr int32_t DLG_ORIENTATION = 197, STR_VECTOR_TITLE = 20251;
constexpr int32_t IDC_MODE_FIRST = 14001, IDC_MODE_LAST = 14004, IDC_AXIS_FIRST = 14101, IDC_AXIS_LAST = 14103;
constexpr int32_t IDC_ORIENTATION_CSYS = 19501, IDC_CSYS_LABEL = 16001, IDC_ANGLE = 10501, IDC_ANGLE_UNIT = 16002;
constexpr double TINY_PROJECTION = 1e-15, PARALLEL_TOL = 1e-8;

template <class T> void Get(int32_t at, T* v) {
    std::memcpy(v, reinterpret_cast<const uint8_t*>(Db_Header()) + at, sizeof *v);
}
template <class T> void Put(int32_t at, const T& v) {
    std::memcpy(reinterpret_cast<uint8_t*>(Db_Header()) + at, &v, sizeof v);
}

bool ReadNodeXyz(int32_t id, double p[3]) {
    NodeRecord n;
    int32_t at = id;
    if (id == 0 || !Db_AccessRecord(DB_OP_READ, DBT_NODE, DB_SEEK_NONE, SET_MAIN, &at, &n, sizeof n)) return false;
    p[0] = n.x;
    p[1] = n.y;
    p[2] = n.z;
    return true;
}

bool Hook(int32_t elemId, ElementRecord* record, bool announce) {
    return Elem_MaterialOrientation(elemId, record, announce);
}

MaterialOrientationSetting s_dlg;   // the setting the dialog edits

void EnableFor(HWND dlg, int32_t mode) {
    for (int32_t id = IDC_AXIS_FIRST; id <= IDC_AXIS_LAST; ++id) Dlg_Enable(dlg, id, mode == ORIENT_COORD);
    Dlg_Enable(dlg, IDC_ORIENTATION_CSYS, mode == ORIENT_COORD);
    Dlg_Enable(dlg, IDC_CSYS_LABEL, mode == ORIENT_COORD);
    Dlg_Enable(dlg, IDC_ANGLE, mode == ORIENT_ANGLE);
    Dlg_Enable(dlg, IDC_ANGLE_UNIT, mode == ORIENT_ANGLE);
}

void Relabel(HWND dlg) {
    int32_t csys = 0;
    char text[DLG_TEXT_SIZE] = "";
    if (Dlg_GetText(dlg, IDC_ORIENTATION_CSYS, text, sizeof text) > 0) csys = std::atoi(text);
    const int32_t kind = Csys_Type(csys);
    Dlg_SetCoordLabels(dlg, IDC_AXIS_FIRST, IDC_AXIS_FIRST + 1, IDC_AXIS_FIRST + 2, kind < 0 ? 0 : kind, true);
}

bool ReadOrientation(HWND dlg) {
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

intptr_t OrientationProc(HWND dlg, UINT msg, WPARAM w, LPARAM l) {
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        const int32_t mode = s_dlg.mode >= ORIENT_NONE && s_dlg.mode <= ORIENT_ANGLE ? static_cast<int32_t>(s_dlg.mode) : 0;
        Win_CheckRadioButton(dlg, IDC_MODE_FIRST, IDC_MODE_LAST, IDC_MODE_FIRST + mode);
        const int32_t axis = s_dlg.axis >= 0 && s_dlg.axis <= 2 ? s_dlg.axis : 0;
        Win_CheckRadioButton(dlg, IDC_AXIS_FIRST, IDC_AXIS_LAST, IDC_AXIS_FIRST + axis);
        Dlg_FillEntityCombo(dlg, IDC_ORIENTATION_CSYS, DBT_CSYS);
        Dlg_SetEntityTitle(dlg, IDC_ORIENTATION_CSYS, DBT_CSYS, SET_MAIN, s_dlg.csys);
        Dlg_SetReal(dlg, IDC_ANGLE, s_dlg.angle, 10, 7);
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

void Elem_GetOrientationSetting(MaterialOrientationSetting* out) {
    Get(AT_MODE, &out->mode);
    for (int32_t k = 0; k < 3; ++k) Get(AT_VECTOR + 8 * k, &out->vector[k]);
    Get(AT_AXIS, &out->axis);
    Get(AT_CSYS, &out->csys);
    Get(AT_ANGLE, &out->angle);
}

void Elem_SetOrientationSetting(const MaterialOrientationSetting& in) {
    Put(AT_MODE, in.mode);
    for (int32_t k = 0; k < 3; ++k) Put(AT_VECTOR + 8 * k, in.vector[k]);
    Put(AT_AXIS, in.axis);
    Put(AT_CSYS, in.csys);
    Put(AT_ANGLE, in.angle);
}

bool Elem_MaterialOrientation(int32_t elemId, ElementRecord* record, bool announce) {
    switch (record->topology) {
    case TOPO_TRIA3: case TOPO_TRIA6: case TOPO_QUAD4: case TOPO_QUAD8: break;
    default: return false;
    }
    MaterialOrientationSetting s;
    Elem_GetOrientationSetting(&s);
    if (s.mode == ORIENT_NONE || s.mode == ORIENT_ANGLE) {
        record->orient[0] = s.mode == ORIENT_ANGLE ? s.angle : 0.0;
        record->materialAngleSet = s.mode == ORIENT_ANGLE ? 1 : 0;
        return true;
    }
    if (s.mode != ORIENT_VECTOR && s.mode != ORIENT_COORD) return false;
    double c[3], p0[3], p1[3], p2[3];
    if (!Elem_Centroid(elemId, record, &c[0], &c[1], &c[2])) return false;
    if (!ReadNodeXyz(record->node[0], p0) || !ReadNodeXyz(record->node[1], p1) || !ReadNodeXyz(record->node[2], p2))
        return false;
    double d[3] = {s.vector[0], s.vector[1], s.vector[2]};
    if (s.mode == ORIENT_COORD) {
        d[0] = d[1] = d[2] = 0.0;
        d[s.axis >= 0 && s.axis <= 2 ? s.axis : 0] = 1.0;
        Csys_VectorToGlobal(s.csys, c, d);
    }
    const double e1[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
    const double e2[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
    double n[3];
    Vec_Cross(e1, e2, &n[0], &n[1], &n[2]);
    const double tip[3] = {c[0] + d[0], c[1] + d[1], c[2] + d[2]};
    double q[3];
    if (!Vec_IntersectLinePlane(tip, n, c, n, &q[0], &q[1], &q[2])) return false;
    const double p[3] = {q[0] - c[0], q[1] - c[1], q[2] - c[2]};
    if (Vec_Length(p[0], p[1], p[2]) > TINY_PROJECTION) {
        double angle = Vec_SignedAngle(e1, p, e2);
        if (std::fabs(angle) < PARALLEL_TOL) angle = 0.0;
        if (std::fabs(std::fabs(angle) - 180.0) < PARALLEL_TOL) angle = 180.0;
        record->orient[0] = angle;
        record->materialAngleSet = 1;
        return true;
    }
    if (announce) {
        char name[21];
        Entities_TypeName(DBT_ELEMENT, name);
        Msg_Print(MSGF_ERROR, MSG_PERPENDICULAR, name, static_cast<long>(elemId), name);
    }
    record->orient[0] = 0.0;
    record->materialAngleSet = 0;
    return true;
}

void Elem_InstallMaterialOrientation() {
    EntityHooks hooks = *Entities_Hooks();
    hooks.materialOrientation = Hook;
    Entities_SetHooks(&hooks);
}

bool Elem_MaterialOrientationDlg(HWND window) {
    MaterialOrientationSetting before;
    Elem_GetOrientationSetting(&before);
    s_dlg = before;
    if (Dlg_Modal(window, DLG_ORIENTATION, OrientationProc) != IDOK) return false;
    Elem_SetOrientationSetting(s_dlg);
    if (s_dlg.mode == ORIENT_VECTOR) {
        double base[3] = {0, 0, 0}, dir[3] = {s_dlg.vector[0], s_dlg.vector[1], s_dlg.vector[2]}, len = 1.0;
        if (Vec_Length(dir[0], dir[1], dir[2]) == 0.0) dir[0] = 1.0;
        if (!CmdInput_DefineVector(window, STR_VECTOR_TITLE, base, dir, &len)) {
            Elem_SetOrientationSetting(before);
            return false;
        }
        MaterialOrientationSetting s = s_dlg;
        for (int32_t k = 0; k < 3; ++k) s.vector[k] = dir[k] * len;
        Elem_SetOrientationSetting(s);
    }
    return true;
}
