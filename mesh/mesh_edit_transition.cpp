// The Transition command: edges entered one by one in dialog 177, nodes along each, the plane of
// the closed boundary and the boundary mesher with its option dialog. A cancelled or failed run
// deletes the nodes it placed along the edges and keeps the corner nodes.
#include "mesh/mesh_edit_transition.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/records/boundary_point_record.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/surface_record.h"
#include "core/util/vec_math.h"
#include "editing/delete/del_delete.h"
#include "entities/entity_hooks.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "input/entity_edit.h"
#include "mesh/bmesh_driver.h"
#include "mesh/bmesh_loops.h"
#include "mesh/mesh_boundary_options.h"
#include "mesh/mesh_boundary_surface.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

constexpr int32_t DLG_TRANSITION = 177;
constexpr int32_t IDC_TRANSITION_FROM = 11101, IDC_TRANSITION_TO = 11102, IDC_TRANSITION_COUNT = 11001, IDC_TRANSITION_BIAS = 10501, IDC_TRANSITION_SIZE = 10502,
                  IDC_CLOSE = 12513, IDC_FROM_LABEL = 16000;
constexpr int32_t MSG_NEED_COUNT = 10225, MSG_NOT_START = 10226, MSG_NO_PLANE = 10430;
constexpr int32_t EDGE_LIST = 1, CORNER_LIST = 2, LOOP = 1;
constexpr double REAL_MAX = 999999999999999.9;

TransitionState* g_state = nullptr;

bool NodeExists(int32_t id) { return id > 0 && Db_RecordExists(DBT_NODE, SET_MAIN, id); }

bool NodeAt(int32_t id, double p[3])
{
    NodeRecord n;
    int32_t key = id;
    if (!Db_AccessRecord(DB_OP_READ, DBT_NODE, DB_SEEK_NONE, SET_MAIN, &key, &n, sizeof n)) return false;
    p[0] = n.x;
    p[1] = n.y;
    p[2] = n.z;
    return true;
}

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
    if (Dlg_GetText(dlg, id, text, sizeof text) <= 0) return true;
    return Dlg_GetInt(dlg, id, value);
}

// Cancel or failure: the nodes placed along the edges go, the corner nodes stay.
bool CleanUp()
{
    IdList_Subtract(DBT_ID_BITS, EDGE_LIST, CORNER_LIST);
    if (Id_IsValid(IdList_Next(DBT_ID_BITS, EDGE_LIST, -1))) Del_DeleteSelected(DBT_NODE, DBT_ID_BITS, EDGE_LIST, 0, false, false);
    BMesh_ClearLoop(LOOP);
    Db_DeleteAllSets(DBT_BOUNDARY_POINT);
    Db_DeleteSet(DBT_ID_BITS, EDGE_LIST);
    Db_DeleteSet(DBT_ID_BITS, CORNER_LIST);
    return false;
}

// Nodes along the edge from -> to (the to node closes the edge) appended to the loop.
bool PlaceEdge(const TransitionState& s, int32_t* position)
{
    double a[3], b[3];
    if (!NodeAt(s.fromNode, a) || !NodeAt(s.toNode, b)) return false;
    const double length = std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) +
                                    (b[2] - a[2]) * (b[2] - a[2]));
    const int32_t n = Mesh_TransitionEdgeCount(length, s.count, s.size, s.bias);
    NodeRecord tmpl;
    Ent_InitNewRecord(DBT_NODE, &tmpl);
    ModelHeader* h = Db_Header();
    const int32_t step = h->idIncrement[DBT_NODE] > 0 ? h->idIncrement[DBT_NODE] : 1;
    BoundaryPointRecord point{};
    point.boundary = 1;
    for (int32_t i = 2; i <= n; i++) {
        bool degenerate = false;
        double x, y, z;
        Vec_BiasedPosition(0, i, n + 1, s.bias, &degenerate, a, b, &x, &y, &z, false);
        if (degenerate) break;
        const int32_t id = Db_NextId(1, DBT_NODE, DB_SEEK_AT_OR_AFTER, SET_MAIN,
                                     h->nextFreeId[DBT_NODE] > 0 ? h->nextFreeId[DBT_NODE] : 1, 1);
        if (!Id_IsValid(id)) return false;
        NodeRecord node = tmpl;
        node.x = x;
        node.y = y;
        node.z = z;
        if (!Ent_StoreNode(id, &node, false) || !IdList_Add(DBT_ID_BITS, EDGE_LIST, id)) return false;
        h->nextFreeId[DBT_NODE] = id + step;
        point.nodeId = id;
        if (!BMesh_WritePoint(LOOP, (*position)++, &point)) return false;
    }
    point.nodeId = s.toNode;
    return IdList_Add(DBT_ID_BITS, EDGE_LIST, s.toNode) && IdList_Add(DBT_ID_BITS, CORNER_LIST, s.toNode) &&
           BMesh_WritePoint(LOOP, (*position)++, &point);
}

// The plane frame of the loop (unit normal given) and the mesh coordinates of its points.
bool PlaneFrame(BoundaryRecord* rec, const double normal[3], int32_t points)
{
    const int32_t firstId = IdList_Next(DBT_ID_BITS, EDGE_LIST, -1);
    double origin[3];
    if (!NodeAt(firstId, origin)) return false;
    double rows[3][3] = {{origin[0], origin[1], origin[2]}, {0, 0, 0}, {0, 0, 0}};
    bool found = false;
    for (int32_t id = IdList_Next(DBT_ID_BITS, EDGE_LIST, firstId); Id_IsValid(id) && !found;
         id = IdList_Next(DBT_ID_BITS, EDGE_LIST, id)) {
        double p[3];
        if (!NodeAt(id, p)) continue;
        double d[3] = {p[0] - origin[0], p[1] - origin[1], p[2] - origin[2]};
        const double along = d[0] * normal[0] + d[1] * normal[1] + d[2] * normal[2];
        for (int32_t k = 0; k < 3; k++) d[k] -= along * normal[k];
        if (std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) < 1e-15) continue;
        for (int32_t k = 0; k < 3; k++) {
            rows[1][k] = origin[k] + d[k];
            rows[2][k] = origin[k] + normal[k];
        }
        // A point in the plane off axis 1: the normal crossed with axis 1.
        const double c[3] = {normal[1] * d[2] - normal[2] * d[1], normal[2] * d[0] - normal[0] * d[2],
                             normal[0] * d[1] - normal[1] * d[0]};
        for (int32_t k = 0; k < 3; k++) rows[2][k] = origin[k] + c[k];
        found = true;
    }
    if (!found) return false;
    Vec_PointsToAxes(rows);
    for (int32_t k = 0; k < 3; k++) {
        rec->planeX[k] = rows[0][k];
        rec->planeY[k] = rows[1][k];
        rec->planeNormal[k] = rows[2][k];
    }
    rec->mappingKind = BND_MAP_PLANAR;
    for (int32_t pos = 1; pos <= points; pos++) {
        BoundaryPointRecord b;
        double p[3];
        if (!BMesh_ReadPoint(LOOP, pos, &b) || !NodeAt(b.nodeId, p)) return false;
        b.x = rec->planeX[0] * p[0] + rec->planeX[1] * p[1] + rec->planeX[2] * p[2];
        b.y = rec->planeY[0] * p[0] + rec->planeY[1] * p[1] + rec->planeY[2] * p[2];
        if (pos == 1) rec->planeOffset = rec->planeNormal[0] * p[0] + rec->planeNormal[1] * p[1] + rec->planeNormal[2] * p[2];
        if (!BMesh_WritePoint(LOOP, pos, &b)) return false;
    }
    return true;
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
    Dlg_Enable(dlg, IDC_TRANSITION_FROM, s.edge < 2);
    Dlg_Enable(dlg, IDC_FROM_LABEL, s.edge < 2);
    Dlg_Enable(dlg, IDC_CLOSE, s.edge >= 3);
}

}  // namespace

int32_t Mesh_TransitionEdgeCount(double length, int32_t count, double size, double bias)
{
    if (count > 0) return count;
    double s = size;
    if (bias >= 1.0) s = size * (1.0 + bias) / 2.0;
    else if (bias > 0.0) s = size * (1.0 / bias + 1.0) / 2.0;
    if (!(s > 0.0)) return 1;
    const double n = std::floor(length / s + 0.5);
    return n < 1.0 ? 1 : n > 65535.0 ? 65535 : static_cast<int32_t>(n);
}

bool Mesh_ReadTransitionDlg(HWND dlg, TransitionState* s, int32_t button)
{
    if (Win_IsWindowEnabled(Win_GetDlgItem(dlg, IDC_TRANSITION_FROM)) && !OptionalInt(dlg, IDC_TRANSITION_FROM, &s->fromNode)) return false;
    if (!OptionalInt(dlg, IDC_TRANSITION_TO, &s->toNode)) return false;
    char text[32];
    s->count = 0;
    if (Dlg_GetText(dlg, IDC_TRANSITION_COUNT, text, sizeof text) > 0 && !Dlg_GetIntInRange(0, 65535, dlg, IDC_TRANSITION_COUNT, &s->count))
        return false;
    if (!Dlg_GetRealInRange(1e-15, REAL_MAX, dlg, IDC_TRANSITION_BIAS, &s->bias)) return false;
    s->size = 0.0;
    if (Dlg_GetText(dlg, IDC_TRANSITION_SIZE, text, sizeof text) > 0 && !Dlg_GetRealInRange(0.0, REAL_MAX, dlg, IDC_TRANSITION_SIZE, &s->size))
        return false;
    if (button != IDOK && button != IDC_CLOSE) return true;
    if (s->count == 0 && s->size <= 0.0) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NEED_COUNT);
        Win_SetFocus(Win_GetDlgItem(dlg, IDC_TRANSITION_COUNT));
        return false;
    }
    if (button == IDOK) {
        if (s->edge == 1) {
            if (s->fromNode == 0) {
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
    if (s->toNode != 0 && s->toNode != s->startNode) {
        char name[21];
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NOT_START, Entities_TypeName(DBT_NODE, name), static_cast<long>(s->toNode));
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
    case WM_INITDIALOG:
        InitTransitionDialog(dlg, *g_state);
        return 1;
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
    case DLG_CHECK_REQUEST:
        Mesh_ReadTransitionDlg(dlg, g_state, 0);
        return 1;
    case DLG_FOCUS_REQUEST:
        Dlg_FocusField(dlg, static_cast<int32_t>(w), l);
        return 1;
    default:
        return 0;
    }
}

bool Mesh_TransitionCmd(HWND parent)
{
    TransitionState s{};
    s.edge = 1;
    s.bias = 1.0;
    Db_DeleteSet(DBT_ID_BITS, EDGE_LIST);
    Db_DeleteSet(DBT_ID_BITS, CORNER_LIST);
    Db_DeleteAllSets(DBT_BOUNDARY_POINT);
    BoundaryMeshOptions options{};
    BoundaryMeshOptions* const current = Mesh_CurrentBoundaryOptions();
    Mesh_BoundaryMeshDialog(parent, &options, 4, 0, false, false, nullptr);   // the defaults; the loop store follows them
    TransitionState* previous = g_state;
    g_state = &s;
    int32_t position = 1;
    bool ok = false;
    for (;;) {
        const intptr_t button = Dlg_Modal(parent, DLG_TRANSITION, Mesh_TransitionDlgProc);
        if (button != IDOK && button != IDC_CLOSE) {
            ok = CleanUp();
            break;
        }
        if (button == IDC_CLOSE) s.toNode = s.startNode;
        if (s.edge == 1) s.startNode = s.fromNode;
        if (!NodeExists(s.fromNode) || !NodeExists(s.toNode) || !PlaceEdge(s, &position)) {
            ok = CleanUp();
            break;
        }
        s.edge++;
        s.fromNode = s.toNode;
        s.toNode = 0;
        if (s.bias > 1e-15) s.bias = 1.0 / s.bias;
        if (button != IDC_CLOSE) continue;
        BoundaryRecord rec{};
        double normal[3];
        // The plane finder reports nodes that span no plane itself.
        const bool plane = Mesh_FindBoundarySurface(0, DBT_NODE, EDGE_LIST, &normal[0], &normal[1], &normal[2]);
        if (!plane || !PlaneFrame(&rec, normal, position - 1)) {
            if (plane) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_PLANE);
            BMesh_ClearLoop(LOOP);
            Db_DeleteAllSets(DBT_BOUNDARY_POINT);
            break;
        }
        if (!Mesh_BoundaryMeshDialog(parent, &options, 4, 0, true, false, nullptr) ||
            !Mesh_MeshBoundaries(parent, &rec, LOOP, 1, EDGE_LIST, &options, true)) {
            ok = CleanUp();
            break;
        }
        Db_DeleteAllSets(DBT_BOUNDARY_POINT);
        ok = true;
        break;
    }
    g_state = previous;
    Mesh_SetCurrentBoundaryOptions(current);   // the local block goes out of scope
    return ok;
}
