// The Connection commands: closest link, unzip, coincident link and multiple pairs, with the
// options dialog 368 (type, freedoms, property) and the pair dialog 369.
#include "mesh/mesh_connect.h"

#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/records/constraint_record.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/group_codes.h"
#include "editing/merge/merge_coincident.h"
#include "entities/elements/elem_store.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "input/entity_dialogs.h"
#include "input/select_entities.h"
#include "input/vector_dialog.h"
#include "loads/constraints/bc_sets.h"
#include "mesh/cmd/mesh_elem_params.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

constexpr int32_t DLG_OPTIONS = 368, DLG_NODES = 369;
constexpr int32_t MSG_CONNECT_CREATED = 11135, MSG_NOT_SPRING = 11133, MSG_NOT_GAP = 11134, MSG_NOT_LINE = 10193,
                  MSG_TWICE = 11136, STR_LINE_ELEMENTS = 22342;
constexpr int32_t TITLE_FROM = 21804, TITLE_TO = 21805, TITLE_PRIMARY = 22343, TITLE_UNZIP = 22344,
                  TITLE_COINCIDENT = 22345, TITLE_TOLERANCE = 22346, LABEL_DISTANCE = 20366, TITLE_ORIENT = 20251;
constexpr int32_t IDC_NONE = 14001, IDC_EQUATIONS = 14002, IDC_RIGID = 14003, IDC_SPRING = 14004, IDC_GAP = 14005,
                  IDC_TX = 13001, IDC_PROP_LABEL = 16003, IDC_FROM = 11101, IDC_TO = 11102;

ConnectionOptions* g_connectOptions = nullptr;
int32_t g_made = 0;   // connections stored by the dialog's pass

bool ReadConnectNode(int32_t id, NodeRecord* n)
{
    int32_t key = id;
    return id > 0 && Db_AccessRecord(DB_OP_READ, DBT_NODE, DB_SEEK_NONE, SET_MAIN, &key, n, sizeof *n);
}

bool NeedsOrientation(int32_t type) { return type == 2 || type == 5 || type == 8 || type == 9 || type == 31; }

int32_t NextConnectFreeElement()
{
    const ModelHeader* h = Db_Header();
    const int32_t step = h->idIncrement[DBT_ELEMENT] > 0 ? h->idIncrement[DBT_ELEMENT] : 1;
    return Db_NextId(1, DBT_ELEMENT, DB_SEEK_AT_OR_AFTER, SET_MAIN,
                     h->nextFreeId[DBT_ELEMENT] > 0 ? h->nextFreeId[DBT_ELEMENT] : 1, step);
}

bool StoreElement(ElementRecord* e)
{
    const int32_t id = NextConnectFreeElement();
    if (!Id_IsValid(id) || !Elem_Store(id, e, false, false)) return false;
    ModelHeader* h = Db_Header();
    h->nextFreeId[DBT_ELEMENT] = id + (h->idIncrement[DBT_ELEMENT] > 0 ? h->idIncrement[DBT_ELEMENT] : 1);
    return true;
}

// The element type a line connection gets in the options' mode.
int32_t LineType(const ConnectionOptions& o)
{
    if (o.mode == CONN_UNZIP || o.mode == CONN_COINCIDENT) return o.type == CONN_GAP ? ELEM_GAP : ELEM_DOF_SPRING;
    return Db_Header()->defaultSubKind[DBT_ELEMENT];
}

void SetTypeRadio(HWND dlg, int32_t type)
{
    Win_CheckRadioButton(dlg, IDC_NONE, IDC_GAP, IDC_NONE + type);
}

int32_t CheckedType(HWND dlg)
{
    for (int32_t t = 0; t <= 4; t++)
        if (Win_IsDlgButtonChecked(dlg, IDC_NONE + t) && Win_IsWindowEnabled(Win_GetDlgItem(dlg, IDC_NONE + t))) return t;
    return CONN_NONE;
}

void UpdateConnectControls(HWND dlg)
{
    const int32_t t = CheckedType(dlg);
    const bool property = t == CONN_SPRING || t == CONN_GAP;
    Dlg_Enable(dlg, IDC_PROP_LABEL, property);
    Dlg_Enable(dlg, IDC_EP_PROPERTY, property);
    for (int32_t k = 0; k < 6; k++) Dlg_Enable(dlg, IDC_TX + k, t == CONN_EQUATIONS || t == CONN_RIGID);
    Dlg_Enable(dlg, IDC_EQUATIONS, Db_Header()->activeId[DBT_CONSTRAINT_SET] > 0);
}

bool AskOrientation(HWND dlg, ConnectionOptions* o)
{
    const int32_t was = Win_SetCursor(IDC_ARROW);
    double length = 1.0, base[3] = {0, 0, 0};
    o->orient[0] = 1;
    o->orient[1] = o->orient[2] = 0;
    const bool ok = Dlg_DefineVector(dlg, TITLE_ORIENT, true, &length, base, o->orient);
    Win_SetCursor(was);
    return ok;
}

bool ReadConnectOptions(HWND dlg, ConnectionOptions* o)
{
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
    if (o->mode == CONN_UNZIP || o->mode == CONN_COINCIDENT) {
        if (o->type == CONN_SPRING && type != ELEM_DOF_SPRING) return refuse(MSG_NOT_SPRING);
        if (o->type == CONN_GAP) {
            if (type != ELEM_GAP) return refuse(MSG_NOT_GAP);
            if (!AskOrientation(dlg, o)) return false;
        }
    } else if (o->type == CONN_SPRING) {
        if (!((type >= 1 && type <= 10) || type == 30 || type == 31)) return refuse(MSG_NOT_LINE);
        if (NeedsOrientation(type) && !AskOrientation(dlg, o)) return false;
    }
    return true;
}

}  // namespace

bool Conn_Make(const ConnectionOptions& o, int32_t a, int32_t b, int32_t* made)
{
    bool ok = true;
    switch (o.type) {
    case CONN_EQUATIONS: {
        const int32_t set = Db_Header()->activeId[DBT_CONSTRAINT_SET];
        for (int32_t d = 0; d < 6 && ok; d++) {
            if (!o.dof[d]) continue;
            ConstraintEquationRecord eq{};
            Ent_InitRecord(DBT_CONSTRAINT_EQ, &eq);
            std::memset(eq.coefficient, 0, sizeof eq.coefficient);
            std::memset(eq.node, 0, sizeof eq.node);
            std::memset(eq.dof, 0, sizeof eq.dof);
            eq.coefficient[0] = 1.0;
            eq.node[0] = a;
            eq.dof[0] = static_cast<uint8_t>(d + 1);
            eq.coefficient[1] = -1.0;
            eq.node[1] = b;
            eq.dof[1] = static_cast<uint8_t>(d + 1);
            const int32_t last = Db_NextId(0, DBT_CONSTRAINT_EQ, DB_SEEK_AT_OR_BEFORE, set, ID_MAX, 1);
            ok = Bc_StoreEquation(Id_IsValid(last) && last >= 1 ? last + 1 : 1, &eq, false);
        }
        break;
    }
    case CONN_RIGID: {
        ElementRecord e;
        Ent_InitRecord(DBT_ELEMENT, &e);
        e.elemType = ELEM_RIGID;
        e.topology = TOPO_RIGID;
        e.property = 0;
        e.node[0] = a;
        std::memcpy(e.releaseA, o.dof, 6);
        const int32_t lastSet = Db_NextSet(0, DBT_ID_TABLE, DB_SEEK_AT_OR_BEFORE, ID_MAX);
        const int32_t set = Id_IsValid(lastSet) && lastSet >= 1 ? lastSet + 1 : 1;
        IdTableRecord row{};
        row.node = b;
        int32_t key = 1;
        e.nodeListA = set;
        ok = Db_AccessRecord(DB_OP_WRITE, DBT_ID_TABLE, DB_SEEK_NONE, set, &key, &row, sizeof row) && StoreElement(&e);
        if (!ok) Db_DeleteSet(DBT_ID_TABLE, set);
        break;
    }
    case CONN_SPRING:
    case CONN_GAP: {
        ElementRecord e;
        Ent_InitRecord(DBT_ELEMENT, &e);
        e.property = Db_Header()->activeId[DBT_PROPERTY];
        e.elemType = LineType(o);
        e.topology = TOPO_LINE2;
        e.node[0] = a;
        e.node[1] = b;
        if (NeedsOrientation(Db_Header()->defaultSubKind[DBT_ELEMENT]))
            for (int32_t k = 0; k < 3; k++) e.orient[k] = o.orient[k];
        ok = StoreElement(&e);
        break;
    }
    default:
        return true;   // no connection asked for
    }
    if (ok && made != nullptr) ++*made;
    return ok;
}

bool Conn_ClosestLink(const ConnectionOptions& o, int32_t* made)
{
    *made = 0;
    for (int32_t n = IdList_Next(DBT_ID_BITS, o.list1, -1); Id_IsValid(n); n = IdList_Next(DBT_ID_BITS, o.list1, n)) {
        NodeRecord a;
        if (!ReadConnectNode(n, &a)) continue;
        int32_t closest = 0;
        double best = 9.99e30;
        for (int32_t c = IdList_Next(DBT_ID_BITS, o.list2, -1); Id_IsValid(c); c = IdList_Next(DBT_ID_BITS, o.list2, c)) {
            NodeRecord b;
            if (!ReadConnectNode(c, &b)) continue;
            const double d = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
            if (d < best) {
                best = d;
                closest = c;
            }
        }
        if (closest == 0) continue;
        if (!Conn_Make(o, o.reversed ? closest : n, o.reversed ? n : closest, made)) return false;
    }
    return true;
}

bool Conn_CoincidentLink(const ConnectionOptions& o, int32_t* made)
{
    *made = 0;
    if (!Merge_CheckCoincident(DBT_NODE, DBT_ID_BITS, o.list1, o.list1, o.tolerance, false, false, false, false, true,
                               false))
        return false;
    bool ok = true;
    for (int32_t id = Db_NextId(0, DBT_ID_SORT, DB_SEEK_AT_OR_AFTER, MERGE_PAIR_SET, 1, 1); Id_IsValid(id) && ok;
         id = Db_NextId(0, DBT_ID_SORT, DB_SEEK_AT_OR_AFTER, MERGE_PAIR_SET, id + 1, 1)) {
        IdSortRecord r;
        int32_t key = id;
        if (!Db_AccessRecord(DB_OP_READ, DBT_ID_SORT, DB_SEEK_NONE, MERGE_PAIR_SET, &key, &r, sizeof r)) continue;
        ok = Conn_Make(o, id, r.entity, made);
    }
    Db_DeleteSet(DBT_ID_SORT, MERGE_PAIR_SET);
    return ok;
}

bool Conn_Unzip(const ConnectionOptions& o, int32_t* made)
{
    *made = 0;
    const int32_t map = Db_NextSet(1, DBT_ID_ORDER, DB_SEEK_AT_OR_AFTER, 1);
    if (!Id_IsValid(map)) return false;
    ModelHeader* h = Db_Header();
    bool ok = true;
    for (int32_t n = IdList_Next(DBT_ID_BITS, o.list2, -1); Id_IsValid(n) && ok; n = IdList_Next(DBT_ID_BITS, o.list2, n)) {
        NodeRecord old;
        if (!ReadConnectNode(n, &old)) continue;
        NodeRecord copy;
        Ent_InitNewRecord(DBT_NODE, &copy);
        copy.outCsys = old.outCsys;
        copy.defCsys = old.defCsys;
        copy.nodeKind = old.nodeKind;
        copy.x = old.x;
        copy.y = old.y;
        copy.z = old.z;
        std::memcpy(copy.permConstraint, old.permConstraint, sizeof copy.permConstraint);
        copy.layer = old.layer;
        copy.color = old.color;
        const int32_t id = Db_NextId(1, DBT_NODE, DB_SEEK_AT_OR_AFTER, SET_MAIN,
                                     h->nextFreeId[DBT_NODE] > 0 ? h->nextFreeId[DBT_NODE] : 1, 1);
        IdOrderEntryRecord r{};
        r.entity = id;
        int32_t key = n;
        ok = Id_IsValid(id) && Ent_StoreNode(id, &copy, false) &&
             Db_AccessRecord(DB_OP_WRITE, DBT_ID_ORDER, DB_SEEK_NONE, map, &key, &r, sizeof r);
        if (ok) h->nextFreeId[DBT_NODE] = id + 1;
    }
    auto mapped = [&](int32_t node, int32_t* to) {
        IdOrderEntryRecord r;
        int32_t key = node;
        if (node <= 0 || !Db_AccessRecord(DB_OP_READ, DBT_ID_ORDER, DB_SEEK_NONE, map, &key, &r, sizeof r)) return false;
        *to = r.entity;
        return true;
    };
    for (int32_t id = Db_NextId(0, DBT_ELEMENT, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1); Id_IsValid(id) && ok;
         id = Db_NextId(0, DBT_ELEMENT, DB_SEEK_AT_OR_AFTER, SET_MAIN, id + 1, 1)) {
        if (IdList_Contains(DBT_ID_BITS, o.list1, id)) continue;
        ElementRecord e;
        int32_t key = id;
        if (!Db_AccessRecord(DB_OP_READ, DBT_ELEMENT, DB_SEEK_NONE, SET_MAIN, &key, &e, sizeof e)) continue;
        bool changed = false;
        for (int32_t k = 0; k < 20; k++) {
            int32_t to = 0;
            if (!mapped(e.node[k], &to)) continue;
            Db_AdjustRefCounts(DBT_NODE, SET_MAIN, e.node[k], e.node[k], 1, DBT_ELEMENT, -1);
            Db_AdjustRefCounts(DBT_NODE, SET_MAIN, to, to, 1, DBT_ELEMENT, 1);
            e.node[k] = to;
            changed = true;
        }
        if (changed) ok = Db_AccessRecord(DB_OP_WRITE, DBT_ELEMENT, DB_SEEK_NONE, SET_MAIN, &key, &e, sizeof e);
        for (int32_t list : {e.nodeListA, e.nodeListB}) {
            if (list <= 0) continue;
            for (int32_t row = Db_NextId(0, DBT_ID_TABLE, DB_SEEK_AT_OR_AFTER, list, 1, 1); Id_IsValid(row) && ok;
                 row = Db_NextId(0, DBT_ID_TABLE, DB_SEEK_AT_OR_AFTER, list, row + 1, 1)) {
                IdTableRecord t;
                int32_t rk = row;
                int32_t to = 0;
                if (!Db_AccessRecord(DB_OP_READ, DBT_ID_TABLE, DB_SEEK_NONE, list, &rk, &t, sizeof t) || !mapped(t.node, &to))
                    continue;
                Db_AdjustRefCounts(DBT_NODE, SET_MAIN, t.node, t.node, 1, DBT_ELEMENT, -1);
                Db_AdjustRefCounts(DBT_NODE, SET_MAIN, to, to, 1, DBT_ELEMENT, 1);
                t.node = to;
                ok = Db_AccessRecord(DB_OP_WRITE, DBT_ID_TABLE, DB_SEEK_NONE, list, &rk, &t, sizeof t);
            }
        }
    }
    if (o.type != CONN_NONE)
        for (int32_t n = Db_NextId(0, DBT_ID_ORDER, DB_SEEK_AT_OR_AFTER, map, 1, 1); Id_IsValid(n) && ok;
             n = Db_NextId(0, DBT_ID_ORDER, DB_SEEK_AT_OR_AFTER, map, n + 1, 1)) {
            int32_t to = 0;
            if (mapped(n, &to)) ok = Conn_Make(o, n, to, made);
        }
    Db_DeleteSet(DBT_ID_ORDER, map);
    return ok;
}

bool Conn_LinkPair(const ConnectionOptions& o, int32_t* made)
{
    if (o.type == CONN_GAP) return true;
    return Conn_Make(o, o.list1, o.list2, made);
}

intptr_t Conn_OptionsProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    ConnectionOptions* o = g_connectOptions;
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        Mesh_InitElemParamControls(dlg, false);
        const bool lines = o->mode == CONN_CLOSEST || o->mode == CONN_MULTIPLE;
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
                if (o->mode == CONN_CLOSEST) ok = Conn_ClosestLink(*o, &g_made);
                else if (o->mode == CONN_UNZIP) ok = Conn_Unzip(*o, &g_made);
                else if (o->mode == CONN_COINCIDENT) ok = Conn_CoincidentLink(*o, &g_made);
                if (o->mode != CONN_MULTIPLE && ok) Msg_Print(MSGF_HILITE, MSG_CONNECT_CREATED, static_cast<long>(g_made));
                Win_SetCursor(was);
                Win_EndDialog(dlg, IDOK);
            }
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id >= IDC_NONE && id <= IDC_GAP) {
            UpdateConnectControls(dlg);
        } else {
            Mesh_ElemParamButton(dlg, id);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST:
        Dlg_FocusField(dlg, static_cast<int32_t>(w), l);
        return 1;
    default:
        return 0;
    }
}

intptr_t Conn_NodesProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    ConnectionOptions* o = g_connectOptions;
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            int32_t from = 0, to = 0;
            if (Dlg_GetEntityId(0, DBT_NODE, SET_MAIN, dlg, IDC_FROM, &from) &&
                Dlg_GetEntityId(0, DBT_NODE, SET_MAIN, dlg, IDC_TO, &to)) {
                if (from == to) {
                    Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_TWICE, static_cast<long>(from));
                    Win_SetFocus(Win_GetDlgItem(dlg, IDC_FROM));
                } else {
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
    case DLG_FOCUS_REQUEST:
        Dlg_FocusField(dlg, static_cast<int32_t>(w), l);
        return 1;
    default:
        return 0;
    }
}

bool Mesh_ConnectionsCmd(HWND parent, int32_t mode, int32_t nodeId)
{
    ConnectionOptions o{};
    o.mode = mode;
    o.list1 = 1;
    o.list2 = 2;
    o.orient[0] = 1.0;
    auto select = [&](int32_t type, int32_t title, int32_t list) {
        return Dlg_SelectEntities(parent, SEL_MODE_IDS_GROUPS, GRULE_NONE, Grp_TypeToCategory(type), type, title,
                                  DBT_ID_RANGES, list, 1, DBT_ID_BITS, list, 1, 1) >= 1;
    };
    switch (mode) {
    case CONN_CLOSEST:
        if (!select(DBT_NODE, TITLE_FROM, 1)) return false;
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
    default:
        break;
    }
    ConnectionOptions* previous = g_connectOptions;
    g_connectOptions = &o;
    bool ok = Dlg_Modal(parent, DLG_OPTIONS, Conn_OptionsProc) == IDOK;
    if (ok && mode == CONN_MULTIPLE) {
        int32_t made = 0;
        while (Dlg_Modal(parent, DLG_NODES, Conn_NodesProc) == IDOK) Conn_LinkPair(o, &made);
        // Only the connections that were stored are counted.
        Msg_Print(MSGF_HILITE, MSG_CONNECT_CREATED, static_cast<long>(made));
    }
    g_connectOptions = previous;
    return ok;
}
