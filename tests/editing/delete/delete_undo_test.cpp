// Undo of the delete, renumber and modify commands: each, framed as the dispatcher frames a command,
// is taken back by Undo to a model whose every record equals the one before.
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
#include "core/msg/message_output.h"
#include "core/msg/unattended_answer.h"
#include "core/record_address.h"
#include "core/settings.h"
#include "editing/delete/del_commands.h"
#include "editing/delete/del_delete.h"
#include "editing/modify/mod_assoc.h"
#include "editing/modify/mod_attributes.h"
#include "editing/modify/mod_renumber.h"
#include "editing/update/update_check.h"
#include "platform/cfb/cfb.h"
#include "tests/support/undo_model.h"

namespace {

// Drives ten edits over one small model and hands each to ExpectUndoneWhole, which runs it and
// checks the undo. SetUp opens the model once for the whole test, so the cases share it: each
// starts from whatever the undo before it left, and a failed undo can make later cases fail too.
// The fixture gives every edit something to work on: a plate on four nodes, a line on two points,
// two loads on node 9 and a constraint on node 5.
const char* kDeleteUndoFixture = "csys 3 rect 0 0 0 0 0 0\n"
                                 "material 1 E=70000 nu=0.3\nproperty 1 PLATE 1 1.0\n"
                                 "node 5 0 0 0\nnode 7 1 0 0\nnode 9 1 1 0\nnode 10 0 1 0 3\n"
                                 "element 2 PLATE Quad4 1 5 7 9 10\n"
                                 "point 1 0 0 0\npoint 2 1 0 0\nline 1 1 2\n"
                                 "loadset 1\nload 1 force 9 10 - -\nload 1 temperature 9 50\n"
                                 "constraintset 1\nconstraint 1 5 111000\n";

class DeleteUndoTest : public UndoModelTest {
protected:
    void SetUp() override { OpenUndoModel("delundo", kDeleteUndoFixture); }
};

TEST_F(DeleteUndoTest, EachCommandIsTakenBackWhole)
{
    // The cases are plain function pointers, so the lambdas must not capture anything; each builds
    // the id lists it needs itself.
    const struct {
        const char* name;
        void (*run)();
    } cases[] = {
        {"load set", [] { Del_DeleteSelected(DBT_LOAD_SET, 0, 0, 1, false, true); }},
        {"constraint set", [] { Del_DeleteSelected(DBT_CONSTRAINT_SET, 0, 0, 1, false, true); }},
        {"curve with points", [] { Del_DeleteCurveWithPoints(1); }},
        {"mesh",
         [] {
             // List 1 holds element 2, the only one in the fixture; it is a database record too,
             // so the case drops it before returning.
             IdList_Add(DBT_ID_BITS, 1, 2);
             Del_Mesh(1, true);
             Db_DeleteSet(DBT_ID_BITS, 1);
         }},
        {"all", [] { Del_DeleteAllCmd(true, true, true); }},
        {"renumber nodes",
         [] {
             // Node 10 stays out of the list. The start of 1 lies below the lowest node id, 5.
             for (int32_t n : {5, 7, 9}) IdList_Add(DBT_ID_BITS, 3, n);
             Mod_RenumberCmd(0, DBT_NODE, Renum_FixNodeRefs, 3, 1);
             Db_DeleteSet(DBT_ID_BITS, 3);
         }},
        {"loads by type",
         [] {
             IdList_Add(DBT_ID_BITS, 2, 9);
             Del_LoadsByType(0x10 | 0x1000, DEFINED_ON_NODE_ELEM);
         }},
        {"constraints by type",
         [] {
             IdList_Add(DBT_ID_BITS, 2, 5);
             Del_ConstraintsByType(CONSTRAINT_MASK_NODAL);
         }},
        {"renumber others",
         [] {
             const struct {
                 int32_t type, id, start;
             } steps[] = {{DBT_ELEMENT, 2, 10}, {DBT_MATERIAL, 1, 5}, {DBT_PROPERTY, 1, 6},
                          {DBT_CSYS, 3, 8},     {DBT_LOAD_SET, 1, 4}, {DBT_CONSTRAINT_SET, 1, 7}};
             for (const auto& r : steps) {
                 // List 3 serves all six steps, so it must be emptied after each one; otherwise
                 // element id 2 would still be listed when the material is renumbered.
                 IdList_Add(DBT_ID_BITS, 3, r.id);
                 Mod_RenumberCmd(0, r.type, Renum_FixupOf(r.type), 3, r.start);
                 Db_DeleteSet(DBT_ID_BITS, 3);
             }
         }},
        {"transparency and associativity",
         [] {
             // Two different modify commands run in one case, so a single undo check has to cover
             // both.
             Mod_SetTransparency(DBT_ELEMENT, {2}, 50);
             for (int32_t n : {5, 7}) IdList_Add(DBT_ID_BITS, 3, n);
             Mod_ApplyAssociativity(AssocOptions{DBT_NODE, true, DBT_POINT, 1, true}, 3, false);
             Db_DeleteSet(DBT_ID_BITS, 3);
         }},
    };
    for (const auto& c : cases) {
        // Names the case in any failure, since all of them fail through the same call.
        SCOPED_TRACE(c.name);
        ExpectUndoneWhole(1600, c.run);
    }
}

}  // namespace
