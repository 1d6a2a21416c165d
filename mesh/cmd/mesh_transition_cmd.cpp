// The Transition command: edges entered one by one in dialog 177 (nodes picked or entered, count
// or size with a bias), and the closed loop meshed with the boundary mesher's option dialog.
#include "mesh/cmd/mesh_transition_cmd.h"

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "entities/entity_hooks.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "input/entity_edit.h"
#include "mesh/mesh_boundary_options.h"
#include "mesh/mesh_edit_transition.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Walks round a loop of edges, showing the same dialog once for each edge until the user closes
// the loop or cancels. Mesh_TransitionCmd keeps the walk in a local TransitionState that the
// dialog procedure reaches through g_state; Mesh_ReadTransitionDlg fills and checks it, and
// Transition_PlaceEdge then places the edge. Each edge starts at the node where the last one
// ended, so only the first asks for its start. Transition_Start must come before the first edge,
// and the walk ends in Transition_CleanUp or Transition_Close.
constexpr int32_t DLG_TRANSITION = 177;
constexpr int32_t IDC_TRANSITION_FROM = 11101, IDC_TRANSITION_TO = 11102, IDC_TRANSITION_COUNT = 11001,
                  IDC_TRANSITION_BIAS = 10501, IDC_TRANSITION_SIZE = 10502, IDC_CLOSE = 12513, IDC_FROM_LABEL = 16000;
constexpr int32_t MSG_NEED_COUNT = 10225, MSG_NOT_START = 10226;
constexpr double REAL_MAX = 999999999999999.9;

// Set only while the command runs; the dialog procedure dereferences it without a test.
TransitionState* g_state = nullptr;

bool NodeExists(int32_t id) { return Transition_NodeExists(id); }

// Zero stands for "not given" and is shown as a blank field, which OptionalInt reads back as 0.
void SetOptionalInt(HWND dlg, int32_t id, int32_t value)
{
    if (value != 0) Dlg_SetInt(dlg, id, value);
    else Win_SetDlgItemText(dlg, id, "");
}

// Reads an integer field that may be blank (0).
bool OptionalInt(HWND dlg, int32_t id, int32_t* value)
{
    char text[32];
    *value = 0;
    // A blank must be caught before the integer read, so that it counts as 0 and not as bad input.
    if (Dlg_GetText(dlg, id, text, sizeof text) <= 0) return true;
    return Dlg_GetInt(dlg, id, value);
}

void InitTransitionDialog(HWND dlg, const TransitionState& s)
{
    Dlg_InitPlacement(dlg, 0, 0);
    SetOptionalInt(dlg, IDC_TRANSITION_FROM, s.fromNode);
    SetOptionalInt(dlg, IDC_TRANSITION_TO, s.toNode);
    SetOptionalInt(dlg, IDC_TRANSITION_COUNT, s.count);
    Dlg_SetReal(dlg, IDC_TRANSITION_BIAS, s.bias, 0, 10);
    if (s.size > 1e-15) Dlg_SetReal(dlg, IDC_TRANSITION_SIZE, s.size, 0, 10);
    else Win_SetDlgItemText(dlg, IDC_TRANSITION_SIZE, "");
    // The start can be entered for the first edge only; later it is the previous end node. Closing
    // needs two edges already placed, so that the closing edge is at least the third side.
    Dlg_Enable(dlg, IDC_TRANSITION_FROM, s.edge < 2);
    Dlg_Enable(dlg, IDC_FROM_LABEL, s.edge < 2);
    Dlg_Enable(dlg, IDC_CLOSE, s.edge >= 3);
}

}  // namespace

// Button 0 reads and range-checks the fields without asking for a count or for existing nodes. OK
// adds the checks for going on to the next edge, Close those for returning to the start. False
// keeps the dialog open.
bool Mesh_ReadTransitionDlg(HWND dlg, TransitionState* s, int32_t button)
{
    // A disabled start field is skipped, so the node carried over from the previous edge stays in
    // force.
    if (Win_IsWindowEnabled(Win_GetDlgItem(dlg, IDC_TRANSITION_FROM)) &&
        !OptionalInt(dlg, IDC_TRANSITION_FROM, &s->fromNode))
        return false;
    if (!OptionalInt(dlg, IDC_TRANSITION_TO, &s->toNode)) return false;
    char text[32];
    // Reset first, so a blank field means "no count" and not the value of the previous edge; the
    // size below is handled alike.
    s->count = 0;
    if (Dlg_GetText(dlg, IDC_TRANSITION_COUNT, text, sizeof text) > 0 &&
        !Dlg_GetIntInRange(0, 65535, dlg, IDC_TRANSITION_COUNT, &s->count))
        return false;
    if (!Dlg_GetRealInRange(1e-15, REAL_MAX, dlg, IDC_TRANSITION_BIAS, &s->bias)) return false;
    s->size = 0.0;
    if (Dlg_GetText(dlg, IDC_TRANSITION_SIZE, text, sizeof text) > 0 &&
        !Dlg_GetRealInRange(0.0, REAL_MAX, dlg, IDC_TRANSITION_SIZE, &s->size))
        return false;
    if (button != IDOK && button != IDC_CLOSE) return true;
    // An edge needs a division given either way: count 8 with no size passes, as does size 2.5
    // with no count, but both blank are refused.
    if (s->count == 0 && s->size <= 0.0) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NEED_COUNT);
        Win_SetFocus(Win_GetDlgItem(dlg, IDC_TRANSITION_COUNT));
        return false;
    }
    if (button == IDOK) {
        if (s->edge == 1) {
            if (s->fromNode == 0) {
                // A blank start means that the node is to be made now. If the user gives up the
                // node dialog, this one stays open; otherwise the new id is shown in the field as
                // well as stored.
                int32_t made = 0;
                if (!Ent_EditNode(dlg, -1, &made)) return false;
                s->fromNode = made;
                Dlg_SetInt(dlg, IDC_TRANSITION_FROM, made);
            } else if (!NodeExists(s->fromNode)) {
                return Dlg_GetEntityId(0, DBT_NODE, SET_MAIN, dlg, IDC_TRANSITION_FROM, &s->fromNode);
            }
        }
        if (s->toNode == 0) {
            int32_t made = 0;
            if (!Ent_EditNode(dlg, -1, &made)) return false;
            s->toNode = made;
            Dlg_SetInt(dlg, IDC_TRANSITION_TO, made);
        } else if (!NodeExists(s->toNode)) {
            return Dlg_GetEntityId(0, DBT_NODE, SET_MAIN, dlg, IDC_TRANSITION_TO, &s->toNode);
        }
        return true;
    }
    // The closing edge can end only at the first edge's start, so the field may be blank or name
    // that node. If the start is 10 and the user enters 25, a message follows and the field is set
    // to 10 for another try.
    if (s->toNode != 0 && s->toNode != s->startNode) {
        char name[21];
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NOT_START, Entities_TypeName(DBT_NODE, name),
                  static_cast<long>(s->toNode));
        s->toNode = s->startNode;
        Dlg_SetInt(dlg, IDC_TRANSITION_TO, s->startNode);
        Win_SetFocus(Win_GetDlgItem(dlg, IDC_TRANSITION_TO));
        return false;
    }
    return true;
}

intptr_t Mesh_TransitionDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: InitTransitionDialog(dlg, *g_state); return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK || id == IDC_CLOSE) {
            if (Mesh_ReadTransitionDlg(dlg, g_state, id)) Win_EndDialog(dlg, id);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_CHECK_REQUEST: Mesh_ReadTransitionDlg(dlg, g_state, 0); return 1;
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

bool Mesh_TransitionCmd(HWND parent)
{
    TransitionState s{};
    s.edge = 1;
    s.bias = 1.0;
    Transition_Start();
    BoundaryMeshOptions options{};
    BoundaryMeshOptions* const current = Mesh_CurrentBoundaryOptions();
    Mesh_BoundaryMeshDialog(parent, &options, 4, 0, false, false,
                            nullptr);  // the defaults; the loop store follows them
    // The earlier pointer is kept and put back at the end, so a run started inside another one
    // does not cut off the outer state.
    TransitionState* previous = g_state;
    g_state = &s;
    int32_t position = 1;
    bool ok = false;
    for (;;) {
        const intptr_t button = Dlg_Modal(parent, DLG_TRANSITION, Mesh_TransitionDlgProc);
        // Cancel and a failed dialog both land here and drop the walk.
        if (button != IDOK && button != IDC_CLOSE) {
            ok = Transition_CleanUp();
            break;
        }
        // Done before the node check below, since a blank end is accepted when closing and would
        // otherwise fail as node 0.
        if (button == IDC_CLOSE) s.toNode = s.startNode;
        if (s.edge == 1) s.startNode = s.fromNode;
        // The nodes are tested again here, whatever the dialog accepted, before an edge is placed
        // on them. The position is passed by address, carried from edge to edge and handed to
        // Transition_Close.
        if (!NodeExists(s.fromNode) || !NodeExists(s.toNode) || !Transition_PlaceEdge(s, &position)) {
            ok = Transition_CleanUp();
            break;
        }
        s.edge++;
        // The end becomes the next start. With edges 10 to 20 and 20 to 30 placed, Close on the
        // third makes it 30 to 10.
        s.fromNode = s.toNode;
        s.toNode = 0;
        // The next dialog proposes the reciprocal bias, so 2 is followed by 0.5 and then by 2
        // again; 1 stays 1. The test keeps the division away from zero.
        if (s.bias > 1e-15) s.bias = 1.0 / s.bias;
        if (button != IDC_CLOSE) continue;
        // A negative result still needs the clean-up here, zero ends the command as false without
        // it, and a positive one is success.
        const int32_t closed = Transition_Close(parent, &options, position);
        if (closed < 0) ok = Transition_CleanUp();
        else ok = closed > 0;
        break;
    }
    g_state = previous;
    Mesh_SetCurrentBoundaryOptions(current);  // the local block goes out of scope
    return ok;
}
