// The Delete menu commands for output, loads and constraints by kind, body loads, variables and
// Delete Mesh: each selects what it works on, then hands the lists to the deletions.
#include "editing/delete/cmd/del_commands_cmd.h"

#include "editing/delete/del_commands.h"
#include "results/output_delete.h"

#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/constraint_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/output_record.h"
#include "core/shell.h"
#include "editing/delete/del_delete.h"
#include "editing/delete/del_internal.h"
#include "core/group_codes.h"
#include "editing/delete/del_messages.h"
#include "editing/groups/group_eval.h"
#include "editing/select_method.h"
#include "entities/entity_hooks.h"
#include "input/entity_dialogs.h"
#include "input/select_entities.h"
#include "results/output_store.h"
#include "views/view_caches.h"

namespace {

// The load and constraint commands ask which kinds to delete, fill one scratch ID list for each
// entity kind involved, then call a deletion that is passed only the masks. The lists in the
// DBT_ID_BITS sets therefore carry the IDs from one step to the next, and stale IDs in them would
// be deleted too. The mesh and output entry commands work the same way with a single list whose
// set number they pass on. Body loads, variables and output vectors need no list: they change a
// record, or delete by ID or by a filled choice.
constexpr int32_t ASK_DELETE_BODY_LOADS = 15038;
constexpr int32_t ASK_DELETE_PROPERTIES = 15195;
constexpr int32_t PROMPT_LOADS_TO_DELETE = 20813;
constexpr int32_t PROMPT_CONSTRAINTS_TO_DELETE = 20814;
constexpr int32_t PROMPT_VARIABLE_TO_DELETE = 20862;

// Fills a scratch list with every entity of the type, or with what the user selects; false when
// the selection was cancelled.
bool FillDeleteList(int32_t set, int32_t entityType, bool all, int32_t prompt)
{
    // IDs left in this set by an earlier command would otherwise mix with the new selection.
    Db_DeleteSet(DBT_ID_BITS, set);
    if (all) return IdList_AddAllOfType(DBT_ID_BITS, set, entityType);
    // The same set number is used for the ranges and for the bits. A result of 0 or less gives
    // false, so picking nothing ends the command just as Cancel does.
    return Dlg_SelectEntities(Shell_MainWindow(), SEL_MODE_IDS_GROUPS, SELECT_METHOD_IDS,
                              Grp_TypeToCategory(entityType), entityType, prompt, DBT_ID_RANGES, set, 1, DBT_ID_BITS,
                              set, 1, 1) > 0;
}

}  // namespace
void Del_LoadsByTypeCmd()
{
    LoadTypeMask mask = LOAD_MASK_ALL;
    LoadDefinedOnMask definedOn = DEFINED_ON_NODE_ELEM;
    const int32_t set = Db_Header()->activeId[DBT_LOAD_SET];
    // One hit from ID_MIN upward is enough. With no active load set the test stops before the
    // lookup.
    const bool geometryLoads = set > 0 && !Id_IsNone(Db_NextId(0, DBT_GEOM_LOAD, DB_SEEK_AT_OR_AFTER, set, ID_MIN, 1));
    bool all = false;
    // Points, curves and surfaces can be ticked only when the active load set holds geometry
    // loads.
    if (!Del_ChooseLoadTypes(false, &mask, 0x1, &definedOn,
                             geometryLoads ? 0 : (DEFINED_ON_POINT | DEFINED_ON_CURVE | DEFINED_ON_SURFACE), &all))
        return;
    // A kind that is not chosen below must reach the deletion with an empty list.
    Del_ClearLists(DEL_LOADS_LIST_NODES, DEL_LOADS_LIST_SURFACES);
    bool ok = true;
    if (definedOn & DEFINED_ON_NODE_ELEM) {
        // One "defined on" box covers both nodes and elements, so the type bits decide which list
        // is needed. With mask 0x82, bit 0x2 asks for nodes here and bit 0x80 then asks for
        // elements.
        if (mask & (0x2 | 0x4 | 0x10 | 0x20 | 0x40 | 0x800 | 0x1000 | 0x10000 | 0x7E0000))
            ok = FillDeleteList(DEL_LOADS_LIST_NODES, DBT_NODE, all, PROMPT_LOADS_TO_DELETE);
        if (ok && (mask & (0x80 | 0x100 | 0x200 | 0x400 | 0x2000 | 0x4000 | 0x8000)))
            ok = FillDeleteList(DEL_LOADS_LIST_ELEMENTS, DBT_ELEMENT, all, PROMPT_LOADS_TO_DELETE);
    }
    // Testing ok first means that one cancelled selection suppresses the remaining prompts.
    if (ok && (definedOn & DEFINED_ON_POINT))
        ok = FillDeleteList(DEL_LOADS_LIST_POINTS, DBT_POINT, all, PROMPT_LOADS_TO_DELETE);
    if (ok && (definedOn & DEFINED_ON_CURVE))
        ok = FillDeleteList(DEL_LOADS_LIST_CURVES, DBT_CURVE, all, PROMPT_LOADS_TO_DELETE);
    if (ok && (definedOn & DEFINED_ON_SURFACE))
        ok = FillDeleteList(DEL_LOADS_LIST_SURFACES, DBT_SURFACE, all, PROMPT_LOADS_TO_DELETE);
    // Nothing has been deleted yet, so cancelling any selection abandons the whole command,
    // including the lists already filled.
    if (!ok) {
        Del_ClearLists(DEL_LOADS_LIST_NODES, DEL_LOADS_LIST_SURFACES);
        return;
    }
    // The IDs are not arguments: they are in the lists filled above.
    Del_LoadsByType(mask, definedOn);
}

void Del_ConstraintsByTypeCmd()
{
    Del_ClearLists(DEL_CONSTRAINTS_LIST_NODES, DEL_CONSTRAINTS_LIST_SURFACES);
    ConstraintTypeMask mask = CONSTRAINT_MASK_NODAL;
    bool all = false;
    if (!Del_ChooseConstraintTypes(false, &mask, &all)) {
        Del_ClearLists(DEL_CONSTRAINTS_LIST_NODES, DEL_CONSTRAINTS_LIST_SURFACES);
        return;
    }
    bool ok = true;
    // Nodal constraints and constraint equations share the node list, so ticking both prompts
    // once.
    if (mask & (CONSTRAINT_MASK_NODAL | CONSTRAINT_MASK_EQUATION))
        ok = FillDeleteList(DEL_CONSTRAINTS_LIST_NODES, DBT_NODE, all, PROMPT_CONSTRAINTS_TO_DELETE);
    if (ok && (mask & CONSTRAINT_MASK_POINT))
        ok = FillDeleteList(DEL_CONSTRAINTS_LIST_POINTS, DBT_POINT, all, PROMPT_CONSTRAINTS_TO_DELETE);
    if (ok && (mask & CONSTRAINT_MASK_CURVE))
        ok = FillDeleteList(DEL_CONSTRAINTS_LIST_CURVES, DBT_CURVE, all, PROMPT_CONSTRAINTS_TO_DELETE);
    if (ok && (mask & CONSTRAINT_MASK_SURFACE))
        ok = FillDeleteList(DEL_CONSTRAINTS_LIST_SURFACES, DBT_SURFACE, all, PROMPT_CONSTRAINTS_TO_DELETE);
    if (!ok) {
        Del_ClearLists(DEL_CONSTRAINTS_LIST_NODES, DEL_CONSTRAINTS_LIST_SURFACES);
        return;
    }
    Del_ConstraintsByType(mask);
}

void Del_BodyLoadsCmd()
{
    const int32_t set = Db_Header()->activeId[DBT_LOAD_SET];
    char name[21];
    Entities_TypeName(DBT_LOAD_SET, name);
    if (Entities_Ask(ENT_ASK_STYLE_YESNO, ASK_DELETE_BODY_LOADS, name, static_cast<long>(set)) != ENT_ASK_YES) return;
    std::vector<uint8_t> buffer(sizeof(LoadSetRecord));
    LoadSetRecord* r = reinterpret_cast<LoadSetRecord*>(buffer.data());
    if (!Del_ReadRecord(DBT_LOAD_SET, SET_MAIN, set, r)) return;
    // The load set itself stays. Only these three fields are zeroed and the rest is written back
    // as it was read.
    r->thermalBodyLoad = 0;
    r->accelBodyLoad = 0;
    r->velocityBodyLoad = 0;
    int32_t at = set;
    Db_Write(at, r);
}

void Del_VariableCmd()
{
    const int32_t id = Dlg_SelectEntity(Shell_MainWindow(), DBT_VARIABLE, PROMPT_VARIABLE_TO_DELETE, 0, 0, 1);
    // Real IDs start at ID_MIN, and a lower result means there is nothing to delete.
    if (id >= ID_MIN) Del_DeleteRecord(DBT_VARIABLE, SET_MAIN, id);
}

void Del_OutputVectorsCmd()
{
    OutputVectorDeleteChoice choice{};
    int32_t count = 0;
    if (Del_ChooseOutputVectors(&choice)) count = Del_OutputVectors(choice);
    View_InvalidateAllCaches(true, true, true, true, true, true);
    char name[21];
    Entities_TypeName(DBT_OUTPUT_VECTOR, name);
    // The skipped count is fixed at 0, because Del_OutputVectors returns a single count.
    Msg_Print(MSGF_HILITE, MSG_DELETED_SKIPPED, static_cast<long>(count), name, 0L, name);
}

void Del_OutputEntriesCmd()
{
    const ModelHeader* h = Db_Header();
    OutputVectorRecord r;
    if (!Del_ReadRecord(DBT_OUTPUT_VECTOR, h->activeId[DBT_OUTPUT_SET], h->activeId[DBT_OUTPUT_VECTOR], &r)) return;
    // The vector's record tells what its entries belong to, and any kind other than node is
    // selected as elements.
    const int32_t type = r.entityKind == DBT_NODE ? DBT_NODE : DBT_ELEMENT;
    const int32_t count =
        Dlg_SelectEntities(Shell_MainWindow(), SEL_MODE_IDS_GROUPS, SELECT_METHOD_IDS, Grp_TypeToCategory(type), type,
                           PROMPT_ENTER_TO_SELECT, DBT_ID_RANGES, 1, 1, DBT_ID_BITS, 1, 1, 1);
    char name[21];
    Entities_TypeName(DBT_OUTPUT_DATA, name);
    // The question comes after the selection so that it can quote the count. List 1 is the one the
    // selection filled.
    if (count > 0 &&
        Entities_Ask(ENT_ASK_STYLE_YESNO, MSG_ASK_DELETE_SELECTED, static_cast<long>(count), name) == ENT_ASK_YES)
        Del_OutputEntries(1);
    Del_ClearLists(1, 1);
}

void Del_MeshCmd()
{
    const int32_t count = Dlg_SelectEntities(
        Shell_MainWindow(), SEL_MODE_IDS_GROUPS, SELECT_METHOD_IDS, Grp_TypeToCategory(DBT_ELEMENT), DBT_ELEMENT,
        PROMPT_SELECT_TO_DELETE, DBT_ID_RANGES, DEL_MESH_LIST_ELEMENTS, 1, DBT_ID_BITS, DEL_MESH_LIST_ELEMENTS, 1, 1);
    if (count > 0) {
        const bool properties = Entities_Ask(ENT_ASK_STYLE_YESNO, ASK_DELETE_PROPERTIES) == ENT_ASK_YES;
        // The IDs are copied before the deletion, so the count below does not depend on what
        // Del_Mesh does to the list. Starting at -1 lets the walk include the lowest ID.
        std::vector<int32_t> chosen;
        for (int32_t e = IdList_Next(DBT_ID_BITS, DEL_MESH_LIST_ELEMENTS, -1); !Id_IsNone(e);
             e = IdList_Next(DBT_ID_BITS, DEL_MESH_LIST_ELEMENTS, e))
            chosen.push_back(e);
        Del_Mesh(DEL_MESH_LIST_ELEMENTS, properties);
        // What went, as every other deletion says it: the elements of the list no longer there.
        int32_t deleted = 0;
        // If 10 elements were chosen and 8 are gone, the message reports 8 deleted and 10 - 8 = 2
        // skipped.
        for (int32_t e : chosen) deleted += Db_RecordExists(DBT_ELEMENT, SET_MAIN, e) ? 0 : 1;
        char name[21];
        Entities_TypeName(DBT_ELEMENT, name);
        Msg_Print(MSGF_HILITE, MSG_DELETED_SKIPPED, static_cast<long>(deleted), name,
                  static_cast<long>(chosen.size()) - deleted, name);
    }
    Del_ClearLists(DEL_MESH_LIST_ELEMENTS, DEL_MESH_LIST_ELEMENTS);
}
