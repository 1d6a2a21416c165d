// The Region command: two picked node rows paired in picking order, a line of N nodes between
// every pair, and the grid they form meshed as plates or solids (dialog 180).
#include "mesh/mesh_between_ruled.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/util/csys_transform.h"
#include "core/util/vec_math.h"
#include "core/group_codes.h"
#include "entities/entity_hooks.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "input/select_entities.h"
#include "mesh/mesh_between.h"
#include "platform/win/win_dialog.h"
#include "mesh/cmd/mesh_elem_params.h"
#include "mesh/mesh_grid_elements.h"
#include "platform/win/win.h"

namespace {

constexpr int32_t DLG_RULED = 180;
constexpr int32_t MSG_RULED_WORKING = 10228, MSG_UNEQUAL = 10233, MSG_NO_SHAPE = 10888, MSG_RULED_TYPE_UNSUPPORTED = 10234,
                  MSG_DIR_PRODUCT = 10232, MSG_RULED_PARABOLIC_ODD = 10231;
constexpr int32_t TITLE_FIRST = 20840, TITLE_SECOND = 20841;
constexpr int32_t IDC_RULED_CLOCKWISE = 13002, IDC_RULED_NODES = 14001, IDC_RULED_ELEMS = 14002, IDC_N = 11001, IDC_BIAS = 10501,
                  IDC_RULED_TRI = 14102, IDC_RULED_QUAD = 14103, IDC_RULED_TETRA = 14104, IDC_RULED_WEDGE = 14105, IDC_RULED_BRICK = 14106,
                  IDC_RULED_RIGHT = 14201, IDC_RULED_LEFT = 14202, IDC_RULED_ALTERNATE = 13001, IDC_DIR2 = 11002, IDC_DIR3 = 11003,
                  IDC_END_GROUP = 16010;
constexpr int32_t ORDER_FIRST = 1, ORDER_SECOND = 2, GRID_RULED_SET = 3, SCRATCH = 4;
constexpr int32_t SHAPE_RULED_BUTTONS[] = {IDC_RULED_TRI, IDC_RULED_QUAD, IDC_RULED_TETRA, IDC_RULED_WEDGE, IDC_RULED_BRICK};
constexpr int32_t SHAPE_RULED_CODES[] = {2, 4, 6, 7, 8};
constexpr int32_t ID_RULED_LIMIT = 99999999;

RuledOptions* g_ruledOptions = nullptr;

void UpdateControls(HWND dlg)
{
    int32_t csys = 0;
    Dlg_GetInt(dlg, IDC_EP_CSYS, &csys);
    Dlg_Enable(dlg, IDC_RULED_CLOCKWISE, Csys_Type(csys) == 1 || Csys_Type(csys) == 2);
    const bool nodes = Win_IsChecked(dlg, IDC_RULED_NODES);
    for (int32_t id : {IDC_EP_ELEM_ID, IDC_EP_PROPERTY, IDC_EP_ELEM_PARAM, IDC_EP_NEW_PROP}) Dlg_Enable(dlg, id, !nodes);
    const int32_t type = Mesh_ActiveElementType();
    const bool plane = (type >= 11 && type <= 24) || type == 32, solid = type == 25 || type == 26;
    if (!nodes && plane && !Win_IsChecked(dlg, IDC_RULED_TRI) && !Win_IsChecked(dlg, IDC_RULED_QUAD)) {
        for (int32_t id : SHAPE_RULED_BUTTONS) Win_CheckDlgButton(dlg, id, id == IDC_RULED_QUAD ? 1 : 0);
    } else if (!nodes && solid && !Win_IsChecked(dlg, IDC_RULED_TETRA) && !Win_IsChecked(dlg, IDC_RULED_WEDGE) && !Win_IsChecked(dlg, IDC_RULED_BRICK)) {
        for (int32_t id : SHAPE_RULED_BUTTONS) Win_CheckDlgButton(dlg, id, id == IDC_RULED_BRICK ? 1 : 0);
    }
    Dlg_Enable(dlg, IDC_RULED_TRI, !nodes && plane);
    Dlg_Enable(dlg, IDC_RULED_QUAD, !nodes && plane);
    for (int32_t id : {IDC_RULED_TETRA, IDC_RULED_WEDGE, IDC_RULED_BRICK}) Dlg_Enable(dlg, id, !nodes && solid);
    const bool tri = Win_IsChecked(dlg, IDC_RULED_TRI), wedge = Win_IsChecked(dlg, IDC_RULED_WEDGE), tetra = Win_IsChecked(dlg, IDC_RULED_TETRA);
    Dlg_Enable(dlg, IDC_RULED_ALTERNATE, !nodes && (tri || wedge));
    Dlg_Enable(dlg, IDC_RULED_RIGHT, !nodes && (tri || tetra || wedge));
    Dlg_Enable(dlg, IDC_RULED_LEFT, !nodes && (tri || tetra || wedge));
    const bool ends = !nodes && (tetra || wedge || Win_IsChecked(dlg, IDC_RULED_BRICK));
    for (int32_t id : {IDC_END_GROUP, IDC_DIR2, IDC_DIR3}) Dlg_Enable(dlg, id, ends);
}

bool ReadOptions(HWND dlg, RuledOptions* o, bool final)
{
    const bool planeShape = Win_IsChecked(dlg, IDC_RULED_TRI) || Win_IsChecked(dlg, IDC_RULED_QUAD);
    if (!Mesh_ReadElemParamControls(dlg, true, planeShape ? 32 : 0, final, false, nullptr)) return false;
    Mesh_SetBetweenClockwise(Win_IsChecked(dlg, IDC_RULED_CLOCKWISE));
    o->generate = Win_IsChecked(dlg, IDC_RULED_ELEMS) ? 1 : 0;
    o->right = Win_IsChecked(dlg, IDC_RULED_RIGHT) ? 1 : 0;
    o->alternate = Win_IsChecked(dlg, IDC_RULED_ALTERNATE) ? 1 : 0;
    if (!final) return true;
    const int32_t type = Mesh_ActiveElementType();
    if (o->generate) {
        o->shape = 0;
        for (int32_t k = 0; k < 5; k++)
            if (Win_IsChecked(dlg, SHAPE_RULED_BUTTONS[k])) o->shape = SHAPE_RULED_CODES[k];
        if (o->shape == 0) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_SHAPE);
            return false;
        }
        if (!((type >= 11 && type <= 26) || type == 32)) {
            char element[21], property[21];
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_RULED_TYPE_UNSUPPORTED, Entities_TypeName(DBT_ELEMENT, element),
                      Entities_TypeName(DBT_PROPERTY, property));
            Win_SetFocus(Win_GetDlgItem(dlg, IDC_EP_PROPERTY));
            return false;
        }
    }
    if (!Dlg_GetIntInRange(2, ID_RULED_LIMIT, dlg, IDC_N, &o->nodesBetween)) return false;
    if (!Dlg_GetRealInRange(1e-15, 100.0, dlg, IDC_BIAS, &o->bias)) return false;
    const bool solid = o->generate && o->shape >= 6;
    if (solid) {
        if (!Dlg_GetIntInRange(2, std::max(2, o->nodesPerEnd / 2), dlg, IDC_DIR2, &o->dir2)) return false;
        if (!Dlg_GetIntInRange(2, std::max(2, o->nodesPerEnd / 2), dlg, IDC_DIR3, &o->dir3)) return false;
        if (o->dir2 * o->dir3 != o->nodesPerEnd) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_DIR_PRODUCT);
            Win_SetFocus(Win_GetDlgItem(dlg, IDC_DIR2));
            return false;
        }
    }
    if (o->generate && type >= 12 && type <= 26 && type % 2 == 0) {
        const int32_t fields[] = {IDC_N, IDC_DIR2, IDC_DIR3};
        const int32_t values[] = {o->nodesBetween, solid ? o->dir2 : 1, solid ? o->dir3 : 1};
        for (int32_t k = 0; k < 3; k++)
            if (values[k] != 0 && values[k] % 2 == 0) {
                Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_RULED_PARABOLIC_ODD);
                Win_SetFocus(Win_GetDlgItem(dlg, fields[k]));
                return false;
            }
    }
    return true;
}

bool IdOf(int32_t set, int32_t entry, int32_t* node)
{
    IdOrderEntryRecord r;
    int32_t key = entry;
    if (!Db_AccessRecord(DB_OP_READ, DBT_ID_ORDER, DB_SEEK_NONE, set, &key, &r, sizeof r)) return false;
    *node = r.entity;
    return true;
}

bool NodeIn(int32_t id, int32_t csys, double p[3])
{
    NodeRecord n;
    int32_t key = id;
    if (!Db_AccessRecord(DB_OP_READ, DBT_NODE, DB_SEEK_NONE, SET_MAIN, &key, &n, sizeof n)) return false;
    p[0] = n.x;
    p[1] = n.y;
    p[2] = n.z;
    Csys_PointFromGlobal(csys, &p[0], &p[1], &p[2]);
    return true;
}

}  // namespace

bool Ruled_Generate(HWND window, RuledOptions* o, int32_t firstList, int32_t secondList)
{
    const int32_t cursor = Win_SetCursor(IDC_WAIT);
    Msg_Print(MSGF_HILITE, MSG_RULED_WORKING);
    ModelHeader* h = Db_Header();
    const int32_t csys = h->activeId[DBT_CSYS];
    const int32_t kind = Csys_Type(csys);
    bool ok = kind >= 0;
    Db_DeleteSet(DBT_ID_ORDER, ORDER_FIRST);
    Db_DeleteSet(DBT_ID_ORDER, ORDER_SECOND);
    Db_DeleteSet(DBT_ID_ORDER, GRID_RULED_SET);
    ok = ok && IdList_RangesToOrder(DBT_NODE, DBT_ID_RANGES, firstList, ORDER_FIRST, SCRATCH) &&
         IdList_RangesToOrder(DBT_NODE, DBT_ID_RANGES, secondList, ORDER_SECOND, SCRATCH);
    NodeRecord tmpl;
    Ent_InitNewRecord(DBT_NODE, &tmpl);
    const int32_t step = h->idIncrement[DBT_NODE] > 0 ? h->idIncrement[DBT_NODE] : 1;
    int32_t next = h->nextFreeId[DBT_NODE] > 0 ? h->nextFreeId[DBT_NODE] : 1;
    const int32_t n = std::max(o->nodesBetween, 1);
    const int32_t ax = kind == 1 ? 1 : 2;
    int32_t grid = 0, pairs = 0;
    for (int32_t entry = 1; ok; entry++) {
        int32_t pId = 0, qId = 0;
        if (!IdOf(ORDER_FIRST, entry, &pId) || !IdOf(ORDER_SECOND, entry, &qId)) break;
        double p[3], q[3];
        if (!NodeIn(pId, csys, p) || !NodeIn(qId, csys, q)) continue;
        pairs++;
        if (kind == 1 || kind == 2) {
            if (p[ax] < 0) p[ax] += 360.0;
            if (q[ax] < 0) q[ax] += 360.0;
            if (Mesh_BetweenClockwise()) {
                if (p[ax] < q[ax]) p[ax] += 360.0;
            } else if (q[ax] < p[ax]) {
                q[ax] += 360.0;
            }
        }
        for (int32_t i = 1; i <= n && ok; i++) {
            bool deg = false;
            double x, y, z;
            Vec_BiasedPosition(kind, i, n, o->bias, &deg, p, q, &x, &y, &z, false);
            Csys_PointToGlobal(csys, &x, &y, &z);
            const int32_t id = Db_NextId(1, DBT_NODE, DB_SEEK_AT_OR_AFTER, SET_MAIN, next, 1);
            if (!Id_IsValid(id) || id > ID_RULED_LIMIT) {
                ok = false;
                break;
            }
            NodeRecord node = tmpl;
            node.x = x;
            node.y = y;
            node.z = z;
            IdOrderEntryRecord g{};
            g.entity = id;
            int32_t key = ++grid;
            ok = Ent_StoreNode(id, &node, false) &&
                 Db_AccessRecord(DB_OP_WRITE, DBT_ID_ORDER, DB_SEEK_NONE, GRID_RULED_SET, &key, &g, sizeof g);
            next = id + step;
            h->nextFreeId[DBT_NODE] = next;
        }
    }
    Db_DeleteSet(DBT_ID_ORDER, ORDER_FIRST);
    Db_DeleteSet(DBT_ID_ORDER, ORDER_SECOND);
    if (ok && o->generate) {
        // A pair whose node could not be read leaves the grid short: no elements on it.
        int32_t dir2 = o->dir2, dir3 = o->dir3, region = GRID_BRICK;
        if (o->shape <= 4) {
            dir2 = pairs;
            dir3 = 1;
            region = GRID_QUAD;
        }
        ok = dir2 * dir3 == pairs && pairs == o->nodesPerEnd &&
             Mesh_GenerateGridElements(window, GRID_RULED_SET, o->shape, o->right, o->alternate, region, n, dir2, dir3, 0, 0,
                                       true, true);
    }
    Db_DeleteSet(DBT_ID_ORDER, GRID_RULED_SET);
    Win_SetCursor(cursor);
    return ok;
}

intptr_t Ruled_OptionsProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        Mesh_InitElemParamControls(dlg, false);
        Win_CheckDlgButton(dlg, IDC_RULED_CLOCKWISE, Mesh_BetweenClockwise() ? 1 : 0);
        Win_CheckRadioButton(dlg, IDC_RULED_NODES, IDC_RULED_ELEMS, IDC_RULED_ELEMS);
        Dlg_SetReal(dlg, IDC_BIAS, 1.0, 0, 10);
        Win_CheckRadioButton(dlg, IDC_RULED_RIGHT, IDC_RULED_LEFT, IDC_RULED_RIGHT);
        Win_CheckDlgButton(dlg, IDC_RULED_ALTERNATE, 1);
        UpdateControls(dlg);
        Win_SetFocus(Win_GetDlgItem(dlg, IDC_N));
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            if (ReadOptions(dlg, g_ruledOptions, true)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == IDC_EP_PROPERTY) {
            ReadOptions(dlg, g_ruledOptions, false);
            UpdateControls(dlg);
        } else if (id == IDC_RULED_NODES || id == IDC_RULED_ELEMS || (id >= IDC_RULED_TRI && id <= IDC_RULED_BRICK) || id == IDC_EP_CSYS) {
            UpdateControls(dlg);
        } else if (Mesh_ElemParamButton(dlg, id)) {
            UpdateControls(dlg);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_CHECK_REQUEST:
        ReadOptions(dlg, g_ruledOptions, false);
        return 1;
    case DLG_FOCUS_REQUEST:
        Dlg_FocusField(dlg, static_cast<int32_t>(w), l);
        return 1;
    default:
        return 0;
    }
}

bool Mesh_RuledRegionCmd(HWND parent)
{
    RuledOptions options{};
    int32_t clear = 1;
    int32_t first = 0, second = 0;
    for (;;) {
        first = Dlg_SelectEntities(parent, SEL_MODE_IDS_GROUPS, GRULE_NONE, Grp_TypeToCategory(DBT_NODE), DBT_NODE,
                                   TITLE_FIRST, DBT_ID_RANGES, 1, clear, DBT_ID_BITS, 1, 1, 1);
        if (first < 1) return false;
        second = Dlg_SelectEntities(parent, SEL_MODE_IDS_GROUPS, GRULE_NONE, Grp_TypeToCategory(DBT_NODE), DBT_NODE,
                                    TITLE_SECOND, DBT_ID_RANGES, 2, clear, DBT_ID_BITS, 2, 1, 1);
        if (second < 1) return false;
        if (first == second) break;
        char name[21];
        Entities_TypeName(DBT_NODE, name);
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_UNEQUAL, name, static_cast<long>(first), name, static_cast<long>(second),
                  name);
        clear = 0;   // select again from the previous entries
    }
    options.nodesPerEnd = first;
    RuledOptions* previous = g_ruledOptions;
    g_ruledOptions = &options;
    const bool ok = Dlg_Modal(parent, DLG_RULED, Ruled_OptionsProc) == IDOK && Ruled_Generate(parent, &options, 1, 2);
    g_ruledOptions = previous;
    return ok;
}
