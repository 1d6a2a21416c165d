// The Connection commands: closest link, unzip, coincident link and multiple pairs, with the
// options dialog 368 (type, freedoms, property) and the pair dialog 369.
#include "mesh/cmd/mesh_connect_cmd.h"

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "core/records/element_record.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/group_codes.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "input/entity_dialogs.h"
#include "input/select_entities.h"
#include "input/vector_dialog.h"
#include "editing/merge/merge_coincident.h"
#include "entities/properties/cmd/prop_edit.h"
#include "mesh/cmd/mesh_elem_params.h"
#include "mesh/mesh_connect.h"
#include "mesh/mesh_messages.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Gathers node or element selections, asks for the connection type, freedoms and property, and
// then creates the links. The command keeps its options on its own stack and publishes them
// through a global pointer that both dialog procedures use. For closest, unzip and coincident
// modes the pass runs inside the options dialog on OK. Multiple mode only collects options there,
// and the pair dialog is then repeated, with one link attempt for each accepted pair.
constexpr int32_t DLG_OPTIONS = 368, DLG_NODES = 369;
constexpr int32_t MSG_CONNECT_CREATED = 11135, MSG_NOT_SPRING = 11133, MSG_NOT_GAP = 11134, MSG_TWICE = 11136,
                  STR_LINE_ELEMENTS = 22342;
constexpr int32_t TITLE_FROM = 21804, TITLE_TO = 21805, TITLE_PRIMARY = 22343, TITLE_UNZIP = 22344,
                  TITLE_COINCIDENT = 22345, TITLE_TOLERANCE = 22346;
constexpr int32_t IDC_NONE = 14001, IDC_EQUATIONS = 14002, IDC_SPRING = 14004, IDC_GAP = 14005, IDC_TX = 13001,
                  IDC_PROP_LABEL = 16003, IDC_FROM = 11101, IDC_TO = 11102;

// Points at the running command's local options, so it is valid only while that command is on the
// stack.
ConnectionOptions* g_connectOptions = nullptr;
int32_t g_made = 0;  // connections stored by the dialog's pass

// Line element types for which the user is asked for an orientation vector before linking.
bool NeedsOrientation(int32_t type) { return type == 2 || type == 5 || type == 8 || type == 9 || type == 31; }

// Relies on the radio ids running in step with the type values from IDC_NONE: type 3 checks 14004,
// which is IDC_SPRING.
void SetTypeRadio(HWND dlg, int32_t type) { Win_CheckRadioButton(dlg, IDC_NONE, IDC_GAP, IDC_NONE + type); }

// A checked radio counts only while it is enabled, so a choice that has been greyed out is read as
// CONN_NONE.
int32_t CheckedType(HWND dlg)
{
    for (int32_t t = 0; t <= 4; t++)
        if (Win_IsDlgButtonChecked(dlg, IDC_NONE + t) && Win_IsWindowEnabled(Win_GetDlgItem(dlg, IDC_NONE + t)))
            return t;
    return CONN_NONE;
}

// A property is needed only for springs and gaps, the six freedoms only for equations and rigid
// links. The equations radio itself depends on an active constraint set in the model.
void UpdateConnectControls(HWND dlg)
{
    const int32_t t = CheckedType(dlg);
    const bool property = t == CONN_SPRING || t == CONN_GAP;
    Dlg_Enable(dlg, IDC_PROP_LABEL, property);
    Dlg_Enable(dlg, IDC_EP_PROPERTY, property);
    for (int32_t k = 0; k < 6; k++) Dlg_Enable(dlg, IDC_TX + k, t == CONN_EQUATIONS || t == CONN_RIGID);
    Dlg_Enable(dlg, IDC_EQUATIONS, Db_Header()->activeId[DBT_CONSTRAINT_SET] > 0);
}

// Each call starts again from the X axis and does not keep the previous vector. Only the direction
// is stored in the options; the length and base point are discarded.
bool AskOrientation(HWND dlg, ConnectionOptions* o)
{
    // The arrow cursor is shown while the vector is being entered, and the earlier cursor is put
    // back whether or not the user accepts.
    const int32_t was = Win_SetCursor(IDC_ARROW);
    double length = 1.0, base[3] = {0, 0, 0};
    o->orient[0] = 1;
    o->orient[1] = o->orient[2] = 0;
    const bool ok = Dlg_DefineVector(dlg, TITLE_ORIENT_VECTOR, true, &length, base, o->orient);
    Win_SetCursor(was);
    return ok;
}

// Returns true only when the chosen connection and the element type fit together and any
// orientation needed was given; otherwise the options dialog stays open.
bool ReadConnectOptions(HWND dlg, ConnectionOptions* o)
{
    // The property is read as required only when its field is enabled, that is for springs and
    // gaps.
    const bool propertyOn = Win_IsWindowEnabled(Win_GetDlgItem(dlg, IDC_EP_PROPERTY));
    if (!Mesh_ReadElemParamControls(dlg, propertyOn, 0, true, false, nullptr)) return false;
    o->type = CheckedType(dlg);
    for (int32_t k = 0; k < 6; k++) o->dof[k] = Win_IsDlgButtonChecked(dlg, IDC_TX + k) ? 1 : 0;
    const int32_t type = Db_Header()->defaultSubKind[DBT_ELEMENT];
    auto refuse = [&](int32_t msg) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, msg);
        Win_SetFocus(Win_GetDlgItem(dlg, IDC_EP_PROPERTY));
        return false;
    };
    // These two modes accept one exact element type for each connection: a DOF spring for springs
    // and a gap element for gaps, the latter always with an orientation.
    if (o->mode == CONN_UNZIP || o->mode == CONN_COINCIDENT) {
        if (o->type == CONN_SPRING && type != ELEM_DOF_SPRING) return refuse(MSG_NOT_SPRING);
        if (o->type == CONN_GAP) {
            if (type != ELEM_GAP) return refuse(MSG_NOT_GAP);
            if (!AskOrientation(dlg, o)) return false;
        }
    } else if (o->type == CONN_SPRING) {
        // The closest and multiple modes build line elements, so any type from 1 to 10, 30 or 31
        // will do. Type 5 also asks for an orientation, type 3 does not, and type 12 is refused.
        if (!((type >= 1 && type <= 10) || type == 30 || type == 31)) return refuse(MSG_LINE_PROP_TYPE);
        if (NeedsOrientation(type) && !AskOrientation(dlg, o)) return false;
    }
    return true;
}

}  // namespace

intptr_t Conn_OptionsProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    // Set by Mesh_ConnectionsCmd before the dialog starts; the initialisation below reads the mode
    // through it.
    ConnectionOptions* o = g_connectOptions;
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        Mesh_InitElemParamControls(dlg, false);
        const bool lines = o->mode == CONN_CLOSEST || o->mode == CONN_MULTIPLE;
        // The line modes offer the spring radio, relabelled for line elements, and hide None and
        // Gap; the other two modes start on a rigid link. The radio must be set before
        // UpdateConnectControls reads it.
        SetTypeRadio(dlg, lines ? CONN_SPRING : CONN_RIGID);
        if (lines) {
            Dlg_ShowEnable(dlg, IDC_NONE, false);
            Dlg_ShowEnable(dlg, IDC_GAP, false);
            Dlg_SetResText(dlg, IDC_SPRING, STR_LINE_ELEMENTS);
        } else if (o->mode == CONN_COINCIDENT) {
            Dlg_ShowEnable(dlg, IDC_NONE, false);
        }
        UpdateConnectControls(dlg);
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            if (ReadConnectOptions(dlg, o)) {
                const int32_t was = Win_SetCursor(IDC_WAIT);
                g_made = 0;
                bool ok = true;
                // Multiple mode matches none of these branches: its pairs are asked for after this
                // dialog has closed.
                if (o->mode == CONN_CLOSEST) ok = Conn_ClosestLink(*o, &g_made);
                else if (o->mode == CONN_UNZIP) ok = Conn_Unzip(*o, &g_made);
                else if (o->mode == CONN_COINCIDENT) ok = Conn_CoincidentLink(*o, &g_made);
                // Only the count message depends on the pass result; the dialog closes with IDOK
                // in either case.
                if (o->mode != CONN_MULTIPLE && ok)
                    Msg_Print(MSGF_HILITE, MSG_CONNECT_CREATED, static_cast<long>(g_made));
                Win_SetCursor(was);
                Win_EndDialog(dlg, IDOK);
            }
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id >= IDC_NONE && id <= IDC_GAP) {
            UpdateConnectControls(dlg);
        } else {
            if (id == IDC_EP_NEW_PROP) {
                // The new property is made for the element type of the chosen connection.
                const int32_t t = CheckedType(dlg);
                // The active type has to be set before Mesh_ElemParamButton handles the button.
                // For None or equations it is left as it is.
                if (t == CONN_RIGID || t == CONN_SPRING || t == CONN_GAP)
                    Prop_SetActiveType(t == CONN_RIGID ? ELEM_RIGID : t == CONN_SPRING ? ELEM_DOF_SPRING : ELEM_GAP);
            }
            Mesh_ElemParamButton(dlg, id);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

intptr_t Conn_NodesProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    ConnectionOptions* o = g_connectOptions;
    switch (msg) {
    case WM_INITDIALOG: Dlg_InitPlacement(dlg, 0, 0); return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            // The second field is read only if the first held a valid node, so one OK reports one
            // bad field at a time.
            int32_t from = 0, to = 0;
            if (Dlg_GetEntityId(0, DBT_NODE, SET_MAIN, dlg, IDC_FROM, &from) &&
                Dlg_GetEntityId(0, DBT_NODE, SET_MAIN, dlg, IDC_TO, &to)) {
                if (from == to) {
                    Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_TWICE, static_cast<long>(from));
                    Win_SetFocus(Win_GetDlgItem(dlg, IDC_FROM));
                } else {
                    // Here list1 and list2 carry the two node ids of the pair; in the other modes
                    // they are the numbers of the selection lists.
                    o->list1 = from;
                    o->list2 = to;
                    Win_EndDialog(dlg, IDOK);
                }
            }
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

// Returns false if a selection, the tolerance or the options dialog is cancelled. In multiple
// mode, cancelling the pair dialog just ends the loop and the command still returns true.
bool Mesh_ConnectionsCmd(HWND parent, int32_t mode, int32_t nodeId)
{
    ConnectionOptions o{};
    o.mode = mode;
    o.list1 = 1;
    o.list2 = 2;
    o.orient[0] = 1.0;
    // Fills the numbered id list with the user's choice and succeeds only with a result of at
    // least 1.
    auto select = [&](int32_t type, int32_t title, int32_t list) {
        return Dlg_SelectEntities(parent, SEL_MODE_IDS_GROUPS, GRULE_NONE, Grp_TypeToCategory(type), type, title,
                                  DBT_ID_RANGES, list, 1, DBT_ID_BITS, list, 1, 1) >= 1;
    };
    switch (mode) {
    case CONN_CLOSEST:
        if (!select(DBT_NODE, TITLE_FROM, 1)) return false;
        // A given node replaces the second selection. List 2 is emptied first so that ids from an
        // earlier command do not join it, and reversed is set to tell the pass about this case.
        if (nodeId > 0) {
            Db_DeleteSet(DBT_ID_BITS, 2);
            IdList_Add(DBT_ID_BITS, 2, nodeId);
            o.reversed = 1;
        } else if (!select(DBT_NODE, TITLE_TO, 2)) {
            return false;
        }
        break;
    case CONN_UNZIP:
        if (!select(DBT_ELEMENT, TITLE_PRIMARY, 1) || !select(DBT_NODE, TITLE_UNZIP, 2)) return false;
        break;
    case CONN_COINCIDENT:
        if (!select(DBT_NODE, TITLE_COINCIDENT, 1)) return false;
        o.tolerance = Merge_DefaultTolerance();
        if (!Dlg_EnterReal(parent, TITLE_TOLERANCE, LABEL_DISTANCE, &o.tolerance)) return false;
        break;
    default: break;
    }
    // The previous pointer is saved and restored, so a nested run of the command does not leave
    // the outer one pointing at dead stack memory.
    ConnectionOptions* previous = g_connectOptions;
    g_connectOptions = &o;
    bool ok = Dlg_Modal(parent, DLG_OPTIONS, Conn_OptionsProc) == IDOK;
    // Accepting a pair writes its node ids into o through the global pointer, which is how
    // Conn_LinkPair receives them.
    if (ok && mode == CONN_MULTIPLE) {
        int32_t made = 0;
        while (Dlg_Modal(parent, DLG_NODES, Conn_NodesProc) == IDOK) Conn_LinkPair(o, &made);
        // Only the connections that were stored are counted.
        Msg_Print(MSGF_HILITE, MSG_CONNECT_CREATED, static_cast<long>(made));
    }
    g_connectOptions = previous;
    return ok;
}
