// Coordinate-system define and edit commands with dialogs 42 and 38.
#include "entities/csys/cmd/csys_commands.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/csys_record.h"
#include "core/util/csys_transform.h"
#include "core/util/txt_format.h"
#include "core/util/vec_math.h"
#include "entities/csys/csys_store.h"
#include "entities/cmd/entity_cmd_input.h"
#include "entities/entity_hooks.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Runs one coordinate-system definition from the first dialog to the stored record. Csys_DefineCmd
// fills s_cmd from the model header or from the stored system, and dialog 42 edits it. The method
// chosen there decides which further input gives the origin and angles, before Csys_Store writes
// the result. The dialog procedures receive no context, so they share s_cmd and s_angles with the
// command, which allows one run at a time. Csys_EditCmd therefore runs its systems one after
// another.
constexpr int32_t DLG_DEFINE = 42, DLG_ANGLES = 38;
constexpr int32_t IDC_ID = 11500, IDC_TITLE = 11401, IDC_REF = 19501, IDC_COLOR = 11501, IDC_LAYER = 11503;
constexpr int32_t IDC_METHOD_FIRST = 14101, IDC_METHOD_LAST = 14108, IDC_KIND_FIRST = 14001, IDC_KIND_LAST = 14003;
constexpr int32_t IDC_ANGLE_FIRST = 10501;  // dialog 38: three angles 10501 to 10503
// The text buffer takes 26 characters and a terminator, but ReadDefine cuts at index 25, so a
// title of 26 characters loses its last one.
constexpr int32_t COLOR_MAX = 30588, TITLE_TYPED = 26, TITLE_KEPT = 25;
// Apart from STR_ORIGIN these are bases to which DefineByPoints adds the first axis (0 to 2): with
// axis 1, STR_ON_AXIS gives 20033 and STR_IN_PLANE 20036.
constexpr int32_t STR_ORIGIN = 20031, STR_ON_AXIS = 20032, STR_IN_PLANE = 20035;
constexpr int32_t STR_ALONG_AXIS = 20038, STR_VECTOR_IN_PLANE = 20041;
// Byte offset into the model header. The origin takes 24 bytes, so the rows start at 4032, 4056
// and 4080.
constexpr int32_t WORKPLANE_AT = 4008;  // origin, then three rows of axes

// State of the running command, cleared at the start of Csys_DefineCmd; the record in it is a
// working copy until Csys_Store.
struct CsysCmdState {
    CsysRecord rec;
    int32_t id;
    bool editing;
    // Zero-based index of the method button, equal to the CSYS_METHOD values.
    int32_t method;
};
CsysCmdState s_cmd;

// Reads every field of dialog 42 into the command's record; false on the first refused field.
bool ReadDefine(HWND dlg, bool store)
{
    // While editing, the ID field is disabled and not read, so the system keeps its number.
    int32_t id = s_cmd.id;
    if (!s_cmd.editing && !Dlg_GetEntityId(1, DBT_CSYS, SET_MAIN, dlg, IDC_ID, &id)) return false;
    int32_t ref = 0, color = 0, layer = 0;
    if (!Dlg_GetEntityId(0, DBT_CSYS, SET_MAIN, dlg, IDC_REF, &ref)) return false;
    if (!Dlg_GetIntInRange(0, COLOR_MAX, dlg, IDC_COLOR, &color)) return false;
    if (!Dlg_GetIntInRange(ID_MIN, ID_MAX, dlg, IDC_LAYER, &layer)) return false;
    char title[TITLE_TYPED + 1] = "";
    Dlg_GetText(dlg, IDC_TITLE, title, sizeof title);
    title[TITLE_KEPT] = '\0';
    Txt_Trim(title);
    // The record changes from here on, after the range and ID checks have passed; a refused field
    // leaves s_cmd as it was.
    s_cmd.id = id;
    s_cmd.rec.refCsys = ref;
    s_cmd.rec.color = static_cast<uint16_t>(color);
    s_cmd.rec.layer = layer;
    // Zeroing the whole field first leaves no tail of a longer former title behind the new one.
    std::memset(s_cmd.rec.title, 0, sizeof s_cmd.rec.title);
    std::memcpy(s_cmd.rec.title, title, std::strlen(title));
    s_cmd.method = Dlg_GetRadio(dlg, IDC_METHOD_FIRST, IDC_METHOD_LAST, CSYS_METHOD_WORKPLANE);
    s_cmd.rec.kind = static_cast<uint8_t>(Dlg_GetRadio(dlg, IDC_KIND_FIRST, IDC_KIND_LAST, 0));
    // Model changes wait for OK; the check made while the user moves between fields passes false
    // and touches s_cmd alone.
    if (store) {
        Db_EnsureLayer(layer);
        Db_Header()->activeId[DBT_CSYS] = ref;
    }
    return true;
}

void InitDefine(HWND dlg)
{
    Dlg_InitPlacement(dlg, 0, 0);
    Dlg_SetInt(dlg, IDC_ID, s_cmd.id);
    Dlg_Enable(dlg, IDC_ID, !s_cmd.editing);
    Dlg_LimitText(dlg, IDC_TITLE, TITLE_TYPED + 1);
    // One byte more than the record's title, so that a title filling its field still ends in a
    // zero.
    char title[sizeof s_cmd.rec.title + 1] = "";
    std::memcpy(title, s_cmd.rec.title, sizeof s_cmd.rec.title);
    Win_SetWindowText(Win_GetDlgItem(dlg, IDC_TITLE), title);
    Dlg_FillEntityCombo(dlg, IDC_REF, DBT_CSYS);
    Dlg_SetEntityTitle(dlg, IDC_REF, DBT_CSYS, SET_MAIN, s_cmd.rec.refCsys);
    Dlg_SetInt(dlg, IDC_COLOR, s_cmd.rec.color);
    Dlg_SetInt(dlg, IDC_LAYER, s_cmd.rec.layer);
    // The record does not hold the method it was defined with, so the dialog opens on the first
    // one, angles, for an edit too.
    Win_CheckRadioButton(dlg, IDC_METHOD_FIRST, IDC_METHOD_LAST, IDC_METHOD_FIRST);
    // A stored kind above CSYS_SPH would select a button outside the group; it is shown as kind 0
    // instead.
    const int32_t kind = s_cmd.rec.kind <= CSYS_SPH ? static_cast<int32_t>(s_cmd.rec.kind) : 0;
    Win_CheckRadioButton(dlg, IDC_KIND_FIRST, IDC_KIND_LAST, IDC_KIND_FIRST + kind);
}

intptr_t DefineProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: InitDefine(dlg); return 1;
    case WM_COMMAND:
        Dlg_CommandHook(dlg, msg, w, l);
        if (LOWORD(w) == IDOK) {
            if (ReadDefine(dlg, true)) Win_EndDialog(dlg, IDOK);
        } else if (LOWORD(w) == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    case DLG_CHECK_REQUEST:
        // Checks the fields while the dialog stays open. The result is not needed, but accepted
        // values do reach s_cmd.
        if (Dlg_CheckArmed() && Dlg_FocusInside(dlg)) ReadDefine(dlg, false);
        return 1;
    default: return 0;
    }
}

// Dialog 38 edits the angles in the active (definition) system.
double s_angles[3];

// Reads into a local array first, so s_angles changes with three accepted values or not at all.
bool ReadAngles(HWND dlg)
{
    double a[3];
    for (int32_t k = 0; k < 3; ++k)
        if (!Dlg_GetReal(dlg, IDC_ANGLE_FIRST + k, &a[k])) return false;
    std::memcpy(s_angles, a, sizeof a);
    return true;
}

intptr_t AnglesProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        Dlg_SetInt(dlg, IDC_ID, s_cmd.id);
        char title[sizeof s_cmd.rec.title + 1] = "";
        std::memcpy(title, s_cmd.rec.title, sizeof s_cmd.rec.title);
        Dlg_SetTitle(dlg, IDC_TITLE, title);
        for (int32_t k = 0; k < 3; ++k) Dlg_SetReal(dlg, IDC_ANGLE_FIRST + k, s_angles[k], 10, 7);
        return 1;
    }
    case WM_COMMAND:
        Dlg_CommandHook(dlg, msg, w, l);
        if (LOWORD(w) == IDOK) {
            if (ReadAngles(dlg)) Win_EndDialog(dlg, IDOK);
        } else if (LOWORD(w) == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    case DLG_CHECK_REQUEST:
        if (Dlg_CheckArmed() && Dlg_FocusInside(dlg)) ReadAngles(dlg);
        return 1;
    default: return 0;
    }
}

// Origin, then two located points or two vectors, until the three points are not collinear.
bool DefineByPoints(HWND window, bool vectors)
{
    const int32_t method = s_cmd.method;
    // Methods 1 to 3 and 4 to 6 map to the same axis pairs: 1 and 4 give X, Y; 2 and 5 give Y, Z;
    // 3 and 6 give Z, X. For method 6, first = 5 % 3 = 2 and second = 0.
    const int32_t first = (method - 1) % 3, second = (first + 1) % 3;
    for (;;) {
        double p[9];
        // The record is not written until a definition is accepted, so a repeated pass offers the
        // starting origin again.
        for (int32_t k = 0; k < 3; ++k) p[k] = s_cmd.rec.origin[k];
        if (!CmdInput_Locate(window, STR_ORIGIN, p)) return false;
        double axis[2][3];
        // Base zero without addBase gives pure directions. The axes of the present rotation serve
        // as the proposals, so accepting them unchanged keeps the orientation.
        Csys_AxisFromAngles(0, 0, 0, s_cmd.rec.angles, first, &axis[0][0], &axis[0][1], &axis[0][2], false);
        Csys_AxisFromAngles(0, 0, 0, s_cmd.rec.angles, second, &axis[1][0], &axis[1][1], &axis[1][2], false);
        for (int32_t n = 0; n < 2; ++n) {
            double* q = p + 3 + 3 * n;
            if (vectors) {
                double base[3] = {p[0], p[1], p[2]}, dir[3] = {axis[n][0], axis[n][1], axis[n][2]}, len = 1.0;
                if (!CmdInput_DefineVector(window, (n == 0 ? STR_ALONG_AXIS : STR_VECTOR_IN_PLANE) + first, base, dir,
                                           &len))
                    return false;
                // The end point is built from the located origin, not from the base the dialog may
                // have moved. Origin (1,0,0), direction (0,1,0) and length 2 give (1,2,0).
                for (int32_t k = 0; k < 3; ++k) q[k] = p[k] + dir[k] * len;
            } else {
                for (int32_t k = 0; k < 3; ++k) q[k] = p[k] + axis[n][k];
                if (!CmdInput_Locate(window, (n == 0 ? STR_ON_AXIS : STR_IN_PLANE) + first, q)) return false;
            }
        }
        // Collinear points span no plane and so fix no rotation; the input starts over at the
        // origin. Cancelling any of the prompts is the other way out.
        if (!Vec_Collinear(p, p + 3, p + 6)) {
            Csys_FromDefinition(method, p, &s_cmd.rec);
            return true;
        }
    }
}

// Copies bytes instead of dereferencing a double pointer, so the offset needs no particular
// alignment.
bool ReadHeaderReal(int32_t at, double* v)
{
    std::memcpy(v, reinterpret_cast<const uint8_t*>(Db_Header()) + at, sizeof *v);
    return true;
}

}  // namespace

bool Csys_DefineCmd(HWND window, int32_t id)
{
    ModelHeader* h = Db_Header();
    s_cmd = CsysCmdState{};
    int32_t oldRef = 0;
    if (id < 1) {
        s_cmd.rec.layer = h->activeId[DBT_LAYER] > 0 ? h->activeId[DBT_LAYER] : 1;  // no active layer: the first
        s_cmd.rec.color = h->defaultColor[DBT_CSYS];
        s_cmd.rec.kind = h->defaultSubKind[DBT_CSYS];
        for (int32_t k = 0; k < 3; ++k) s_cmd.rec.origin[k] = h->lastPosition[k];
        const int32_t next = Db_NextId(1, DBT_CSYS, DB_SEEK_AT_OR_AFTER, SET_MAIN, CSYS_FIRST_USER, 1);
        s_cmd.id = Id_IsNone(next) ? CSYS_FIRST_USER : next;
    } else {
        int32_t at = id;
        if (!Db_Read(at, &s_cmd.rec)) return false;
        // Set before the dialog opens, so the default kind follows the edited system even if the
        // edit is cancelled.
        h->defaultSubKind[DBT_CSYS] = s_cmd.rec.kind;
        // Kept here because ReadDefine overwrites refCsys, while the old system's counter still
        // has to be lowered after the store.
        oldRef = s_cmd.rec.refCsys;
        s_cmd.id = id;
        s_cmd.editing = true;
    }
    if (Dlg_Modal(window, DLG_DEFINE, DefineProc) != IDOK) return false;

    switch (s_cmd.method) {
    case CSYS_METHOD_ANGLES: {
        if (!CmdInput_Locate(window, STR_ORIGIN, s_cmd.rec.origin)) return false;
        std::memcpy(s_angles, s_cmd.rec.angles, sizeof s_angles);
        // The record holds global angles, but dialog 38 shows them relative to the definition
        // system. They are converted on the way in and back on the way out; skipping either step
        // would turn the system by the rotation of its definition system.
        Csys_AnglesFromGlobal(s_cmd.rec.refCsys, s_angles);
        if (Dlg_Modal(window, DLG_ANGLES, AnglesProc) != IDOK) return false;
        Csys_AnglesToGlobal(s_cmd.rec.refCsys, s_angles);
        std::memcpy(s_cmd.rec.angles, s_angles, sizeof s_angles);
        break;
    }
    case CSYS_METHOD_XY_LOCATE:
    case CSYS_METHOD_YZ_LOCATE:
    case CSYS_METHOD_ZX_LOCATE:
        if (!DefineByPoints(window, false)) return false;
        break;
    case CSYS_METHOD_XY_AXES:
    case CSYS_METHOD_YZ_AXES:
    case CSYS_METHOD_ZX_AXES:
        if (!DefineByPoints(window, true)) return false;
        break;
    default: {
        double m[3][3];
        for (int32_t k = 0; k < 3; ++k) ReadHeaderReal(WORKPLANE_AT + 8 * k, &s_cmd.rec.origin[k]);
        // Nine doubles in row order after the origin: m[1][2] comes from 4008 + 24 + 24 + 16 =
        // 4072.
        for (int32_t r = 0; r < 3; ++r)
            for (int32_t k = 0; k < 3; ++k) ReadHeaderReal(WORKPLANE_AT + 24 + 24 * r + 8 * k, &m[r][k]);
        Vec_AnglesFromRotation(m, &s_cmd.rec.angles[0], &s_cmd.rec.angles[1], &s_cmd.rec.angles[2]);
        break;
    }
    }

    if (!Csys_Store(s_cmd.id, &s_cmd.rec, !s_cmd.editing)) return false;
    if (!s_cmd.editing) {
        // A new system sets the defaults for the next one after the store succeeded, so a
        // cancelled or failed run leaves these values alone.
        h->activeId[DBT_LAYER] = s_cmd.rec.layer;
        Db_EnsureLayer(s_cmd.rec.layer);
        h->defaultColor[DBT_CSYS] = s_cmd.rec.color;
        h->defaultSubKind[DBT_CSYS] = s_cmd.rec.kind;
    } else {
        // Csys_Store has just raised the counter of the present definition system, so the former
        // one gives up its count here. If both are the same system, +1 and -1 cancel out. Lowering
        // before a store that fails would lose a count.
        Db_AdjustRefCounts(DBT_CSYS, SET_MAIN, oldRef, 0, 1, 9, -1);
    }
    return true;
}

bool Csys_EditCmd(HWND window)
{
    std::vector<int32_t> ids;
    if (CmdInput_SelectEntities(window, DBT_CSYS, TITLE_SELECT_TO_EDIT, &ids) < 1) return false;
    std::vector<int32_t> sorted(ids);
    std::sort(sorted.begin(), sorted.end());
    // Systems stored before a cancelled one keep their changes; the stop undoes nothing.
    for (int32_t id : sorted)
        if (!Csys_DefineCmd(window, id)) return false;
    return true;
}
