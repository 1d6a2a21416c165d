// Edge members: the free edges of the selected elements become Line2 elements running with the
// circulation of the element that owns each edge; the free faces of selected solids become
// Tria3/Tria6/Quad4/Quad8 elements. A node selection limits both.
#include "solids/cmd/edge_members.h"
#include "solids/selection_args.h"

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/free_edge_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "core/group_codes.h"
#include "entities/elements/elem_faces.h"
#include "entities/elements/elem_store.h"
#include "input/entity_dialogs.h"
#include "input/select_entities.h"
#include "input/vector_dialog.h"
#include "render_gdi/gdi_free_edges.h"
#include "views/view_caches.h"

namespace {

enum : int32_t {
    ELEMENT_LIST = 1,
    NODE_LIST = 2,
    STR_SELECT_ELEMENTS = 20949,
    STR_SELECT_PROPERTY = 20950,
    STR_SELECT_NODES = 21160,
};

void DeleteTables()
{
    Db_DeleteSet(DBT_FREE_EDGE, EDGE_MEMBERS_TABLE_SET);
    Db_DeleteSet(DBT_FREE_FACE, EDGE_MEMBERS_TABLE_SET);
}

// The element's boundary loop: corners, with the midside nodes between them for parabolic ones.
int32_t EdgeLoop(const ElementRecord& e, int32_t loop[8])
{
    static const int8_t TRIA3[] = {0, 1, 2}, TRIA6[] = {0, 4, 1, 5, 2, 6}, QUAD4[] = {0, 1, 2, 3},
                        QUAD8[] = {0, 4, 1, 5, 2, 6, 3, 7};
    const int8_t* slots = nullptr;
    int32_t n = 0;
    switch (e.topology) {
    case TOPO_TRIA3:
        slots = TRIA3;
        n = 3;
        break;
    case TOPO_TRIA6:
        slots = TRIA6;
        n = 6;
        break;
    case TOPO_QUAD4:
        slots = QUAD4;
        n = 4;
        break;
    case TOPO_QUAD8:
        slots = QUAD8;
        n = 8;
        break;
    default: return 0;
    }
    for (int32_t k = 0; k < n; k++) loop[k] = e.node[slots[k]];
    return n;
}

// True when a is followed by b in the closed loop of the owning element. The free-edge table
// names corner pairs, so a parabolic element's corners are also tried without the midside nodes
// between them: its members then run with its circulation like a linear element's.
bool RunsForward(int32_t owner, int32_t a, int32_t b)
{
    ElementRecord e;
    if (!Db_Read(owner, &e)) return true;
    int32_t loop[8];
    const int32_t n = EdgeLoop(e, loop);
    for (int32_t k = 0; k < n; k++)
        if (loop[k] == a && loop[(k + 1) % n] == b) return true;
    const bool parabolic = e.topology == TOPO_TRIA6 || e.topology == TOPO_QUAD8;
    for (int32_t k = 0; parabolic && k < n; k += 2)
        if (loop[k] == a && loop[(k + 2) % n] == b) return true;
    return n == 0;
}

bool StoreNext(ElementRecord* e)
{
    const int32_t id = Db_NextId(1, DBT_ELEMENT, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1);
    return Id_IsValid(id) && Elem_Store(id, e, false, false);
}

}  // namespace

int32_t Mesh_EdgeMemberKind(int32_t elemType)
{
    switch (elemType & 0xFF) {
    case 1:
    case 3:
    case 4:
    case 6:
    case 7:
    case 10:
    case 30: return 1;
    case 2:
    case 5:
    case 8:
    case 9:
    case 31: return 2;
    default: break;
    }
    const int32_t t = elemType & 0xFF;
    return (t >= 11 && t <= 24) || t == 32 ? 3 : 0;
}

int32_t Mesh_MakeEdgeMembers(int32_t elementList, int32_t nodeList, const ElementRecord& templ, int32_t kind)
{
    DeleteTables();
    int32_t made = 0;
    if (kind == 1 || kind == 2) {
        // Every layer, corner to corner, line elements too, and the edges of solids: a free edge
        // of a solid mesh (used by one element only) takes a member like that of a plate.
        const GdiFreeSelection s{EDGE_MEMBERS_TABLE_SET, 1, 1, DBT_ID_BITS, elementList, 1, 1, 0, nullptr, 0};
        if (Gdi_BuildFreeEdges(s)) {
            for (int32_t id : Db_Ids(DBT_FREE_EDGE, EDGE_MEMBERS_TABLE_SET)) {
                FreeEdgeRecord r;
                int32_t key = id;
                if (!Db_Read(key, &r, EDGE_MEMBERS_TABLE_SET)) continue;
                if (!IdList_Contains(DBT_ID_BITS, nodeList, r.node[0]) &&
                    !IdList_Contains(DBT_ID_BITS, nodeList, r.node[1]))
                    continue;
                ElementRecord e = templ;
                e.topology = TOPO_LINE2;
                const bool forward = RunsForward(r.element, r.node[0], r.node[1]);
                e.node[0] = forward ? r.node[0] : r.node[1];
                e.node[1] = forward ? r.node[1] : r.node[0];
                if (!StoreNext(&e)) break;
                made++;
            }
        }
    } else if (kind == 3) {
        if (Gdi_BuildFreeFaces(elementList, EDGE_MEMBERS_TABLE_SET) >= 0) {
            for (int32_t id : Db_Ids(DBT_FREE_FACE, EDGE_MEMBERS_TABLE_SET)) {
                FreeFaceRecord r;
                ElementRecord owner;
                int32_t key = id;
                if (!Db_Read(key, &r, EDGE_MEMBERS_TABLE_SET) || !Db_Read(r.element, &owner)) continue;
                int32_t nodes[ELEM_FACE_NODES];
                uint8_t edge = 0, triangle = 0, midside = 0;
                if (!Gdi_ElementFaceNodes(owner, r.face, nodes, 0, 0, &edge, &triangle, &midside)) continue;
                bool inside = true;
                for (int32_t k = 0; k < ELEM_FACE_NODES && inside; k++)
                    if (nodes[k] != 0 && !IdList_Contains(DBT_ID_BITS, nodeList, nodes[k])) inside = false;
                if (!inside) continue;
                ElementRecord e = templ;
                e.topology = triangle ? (midside ? TOPO_TRIA6 : TOPO_TRIA3) : (midside ? TOPO_QUAD8 : TOPO_QUAD4);
                for (int32_t k = 0; k < ELEM_FACE_NODES; k++) e.node[k] = nodes[k];
                if (triangle && midside) {
                    // Tria6 keeps its midside nodes in slots 4 to 6.
                    e.node[6] = nodes[5];
                    e.node[5] = nodes[4];
                    e.node[4] = nodes[3];
                    e.node[3] = 0;
                }
                if (!StoreNext(&e)) break;
                made++;
            }
        }
    }
    DeleteTables();
    return made;
}

bool Mesh_EdgeMembersCmd(HWND owner)
{
    DeleteTables();
    int32_t made = 0;
    bool ok = false;
    const int32_t selected =
        Dlg_SelectEntities(owner, SEL_MODE_IDS, GRULE_NONE, SOLIDS_CATEGORY_PLAIN, DBT_ELEMENT, STR_SELECT_ELEMENTS,
                           DBT_ID_RANGES, ELEMENT_LIST, 1, DBT_ID_BITS, ELEMENT_LIST, 1, 1);
    if (selected > 0) {
        const ModelHeader* h = Db_Header();
        int32_t property = h ? h->activeId[DBT_PROPERTY] : 0;
        for (;;) {
            property = Dlg_SelectEntity(owner, DBT_PROPERTY, STR_SELECT_PROPERTY, 0, property, 0);
            if (property <= 0) break;
            if (Dlg_SelectEntities(owner, SEL_MODE_IDS, GRULE_NONE, SOLIDS_CATEGORY_PLAIN, DBT_NODE, STR_SELECT_NODES,
                                   DBT_ID_RANGES, NODE_LIST, 1, DBT_ID_BITS, NODE_LIST, 1, 1) < 0)
                break;
            PropertyRecord p;
            int32_t key = property;
            if (!Db_Read(key, &p)) break;
            const int32_t kind = Mesh_EdgeMemberKind(p.propType);
            if (kind == 0) {
                Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_LINE_PROP_TYPE);
                continue;
            }
            ElementRecord templ;
            Ent_InitRecord(DBT_ELEMENT, &templ);
            templ.property = property;
            templ.elemType = p.propType & 0xFF;
            if (kind == 2) {
                double length = 1.0, base[3] = {0, 0, 0}, dir[3] = {1, 0, 0};
                if (!Dlg_DefineVector(owner, TITLE_ORIENT_VECTOR, true, &length, base, dir)) break;
                for (int32_t d = 0; d < 3; d++) templ.orient[d] = dir[d];
            }
            made = Mesh_MakeEdgeMembers(ELEMENT_LIST, NODE_LIST, templ, kind);
            ok = true;
            break;
        }
    }
    Msg_Print(MSGF_WARNING | MSGF_BOX, MSG_COUNT_CREATED, static_cast<long>(made), Shell_EntityTypeName(DBT_ELEMENT));
    Db_DeleteSet(DBT_ID_BITS, ELEMENT_LIST);
    Db_DeleteSet(DBT_ID_BITS, NODE_LIST);
    Db_DeleteSet(DBT_ID_RANGES, ELEMENT_LIST);
    Db_DeleteSet(DBT_ID_RANGES, NODE_LIST);
    DeleteTables();
    return ok;
}
