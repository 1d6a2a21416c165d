// Undo of the element operations and update cores: each, framed as the dispatcher frames a
// command, leaves a consistent model and is taken back by Undo to a model whose every record
// equals the one before.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "core/db/db.h"
#include "core/db/journal.h"
#include "core/db/model_file.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/unattended_answer.h"
#include "core/record_address.h"
#include "core/records/element_ops_records.h"
#include "core/records/element_record.h"
#include "core/settings.h"
#include "editing/modify/elem_order.h"
#include "editing/modify/elem_split.h"
#include "editing/modify/mod_update_frame.h"
#include "editing/modify/mod_update_line.h"
#include "editing/modify/mod_update_loads.h"
#include "editing/modify/mod_update_refs.h"
#include "editing/update/update_check.h"
#include "entities/elements/elem_reverse.h"
#include "platform/cfb/cfb.h"
#include "tests/support/undo_model.h"

namespace {

// The two quads share edge 7-9, so the order conversion has a common midside node to create and
// take back. Node 9 carries both a force and a temperature, which lets one selection serve both
// scaling calls.
const char* kElemUndoFixture =
    "csys 3 rect 0 0 0 0 0 0\n"
    "material 1 E=70000 nu=0.3\nproperty 1 PLATE 1 1.0\nproperty 2 BEAM 1 1.0\n"
    "node 5 0 0 0\nnode 7 1 0 0\nnode 9 1 1 0\nnode 10 0 1 0 3\nnode 11 2 0 0\nnode 12 2 1 0\n"
    "element 2 PLATE Quad4 1 5 7 9 10\nelement 3 PLATE Quad4 1 7 11 12 9\n"
    "element 4 BEAM Line2 2 5 11 orient=0,1,0\n"
    "loadset 1\nload 1 force 9 10 - -\nload 1 temperature 9 50\n";

class ElemUndoTest : public UndoModelTest {
protected:
    void SetUp() override { OpenUndoModel("elemundo", kElemUndoFixture); }
};

void Select(std::initializer_list<int32_t> ids)
{
    // Emptied first, so that nothing selected by an earlier case stays in the list.
    Db_DeleteSet(DBT_ID_BITS, MOD_SELECTION);
    for (int32_t id : ids) IdList_Add(DBT_ID_BITS, MOD_SELECTION, id);
}

TEST_F(ElemUndoTest, EachOperationIsTakenBackWhole)
{
    const struct {
        const char* name;
        // A plain function pointer accepts only lambdas without captures, so each case works on
        // constants and the open model and keeps no state between runs.
        void (*run)();
    } cases[] = {
        {"order",
         [] {
             Select({2, 3});
             Elem_ConvertOrder(0, true, false, 0, MOD_SELECTION, 0);
             Mod_EndUpdate();
         }},
        {"split",
         [] {
             Select({2, 3});
             Elem_SplitQuads(0, MOD_SELECTION, 0, false);
             // The split leaves its records behind for its caller to delete. Doing so here, inside
             // the framed run, makes the deletion part of what Undo has to take back.
             Db_DeleteSet(DBT_QUAD_SPLIT, SET_MAIN);
             Mod_EndUpdate();
         }},
        {"reverse",
         [] {
             // One quad and one beam, because reversing a face and reversing a line element are
             // different cases. The reversal is given the copy in e, and the write puts the result
             // into the model.
             for (int32_t id : {2, 4}) {
                 ElementRecord e;
                 int32_t key = id;
                 Db_Read(key, &e);
                 Elem_ReverseNodeOrder(&e, true);
                 Db_Write(key, &e);
             }
         }},
        {"references",
         [] {
             // The three calls cover the output and the definition system of a node and the
             // property of an element.
             Mod_SetCsysReference(DBT_NODE, MOD_REF_OUTPUT, 5, 3);
             Mod_SetCsysReference(DBT_NODE, MOD_REF_DEFINITION, 10, 0);
             Mod_SetPropertyReference(DBT_ELEMENT, 4, 2, ELEM_BEAM);
         }},
        {"orientation",
         [] {
             ElementRecord e;
             int32_t key = 4;
             Db_Read(key, &e);
             Mod_OrientLineElement(&e, MOD_ORIENT_NODE, 9, nullptr);
             Db_Write(key, &e);
             // The orientation call changes only the record handed to it. The new reference to
             // node 9 therefore has to be counted here, or the counter on the node would not match
             // its users. Node 9 lies off the line from 5 to 11, so it does define a direction.
             Db_AdjustRefCounts(DBT_NODE, SET_MAIN, 9, 9, 1, DBT_ELEMENT, 1);
         }},
        {"scale loads",
         [] {
             // The scaling call names no load set; it works on the active one, so that has to be
             // set before.
             Db_Header()->activeId[DBT_LOAD_SET] = 1;
             Select({9});
             bool skipped = false;
             // The force has length 10 and becomes 10 * 1 + 5 = 15. The temperature in the next
             // call becomes 50 * 2 + 0 = 100.
             Mod_ScaleLoads(1, DBT_NODE, -1, 1, 5, &skipped);
             Mod_ScaleLoads(9, DBT_NODE, -1, 2, 0, &skipped);
             Mod_EndUpdate();
         }},
    };
    for (const auto& c : cases) {
        // The cases run in table order after a single SetUp, and the trace puts the name of the
        // case into any failure message.
        SCOPED_TRACE(c.name);
        ExpectUndoneWhole(1500, c.run);
    }
}

}  // namespace
