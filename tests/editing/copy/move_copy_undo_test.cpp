// Undo of the in-place moves, the transformed copies and the layered sweeps: each, framed as the
// dispatcher frames a command, leaves a consistent model and is taken back by Undo to a model whose
// every record equals the one before.
#include <gtest/gtest.h>

#include <initializer_list>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "editing/copy/copy_generate.h"
#include "editing/copy/copy_workers.h"
#include "editing/copy/extr_layers.h"
#include "editing/modify/mod_move.h"
#include "editing/modify/cmd/mod_move_cmd.h"
#include "editing/copy/move_runs.h"
#include "tests/support/undo_model.h"

namespace {

// Runs eight edits one after another on a single model opened from this text, each as a
// captureless function that fills a scratch ID list, calls the edit and drops the list again.
// ExpectUndoneWhole receives each function with its own command number. The model is not reopened
// between cases, so each one starts from what the undo before it left, and a failed undo can show
// up in the cases after it. Plates 2 and 3 share nodes 7 and 9, the beam hangs on nodes 5 and 11,
// and node 10 is given in system 3.
const char* kFixture = "csys 3 cyl 1 0 0 0 0 0\n"
                       "material 1 E=70000 nu=0.3\nproperty 1 PLATE 1 1.0\nproperty 2 SOLID 1\nproperty 3 BEAM 1 1.0\n"
                       "point 1 0 0 0\npoint 2 2 0 0\npoint 3 2 1 0\nline 1 1 2\nline 2 2 3\n"
                       "node 5 0 0 0\nnode 7 1 0 0\nnode 9 1 1 0\nnode 10 0 1 0 3\nnode 11 2 0 0\nnode 12 2 1 0\n"
                       "element 2 PLATE Quad4 1 5 7 9 10\nelement 3 PLATE Quad4 1 7 11 12 9\n"
                       "element 4 BEAM Line2 3 5 11 orient=0,1,0\n";

constexpr int32_t MOVE_COPY_UNDO_LIST = 40, MOVE_COPY_UNDO_NODES = 41, MOVE_COPY_UNDO_COLLAPSED = 42;

// Empties the set before filling it, so IDs left by an earlier case cannot join the new selection.
void MoveCopyUndoListOf(int32_t set, std::initializer_list<int32_t> ids)
{
    Db_DeleteSet(DBT_ID_BITS, set);
    for (int32_t id : ids) IdList_Add(DBT_ID_BITS, set, id);
}

class MoveCopyUndoTest : public UndoModelTest {
protected:
    void SetUp() override { OpenUndoModel("movecopyundo", kFixture); }
};

TEST_F(MoveCopyUndoTest, MovesCopiesAndSweepsAreTakenBackWhole)
{
    const struct {
        const char* name;
        // A plain function pointer, so the cases cannot capture anything; the set numbers they use
        // are namespace constants for that reason.
        void (*run)();
    } cases[] = {
        {"move nodes",
         [] {
             const double d[3] = {0, 0, 1};
             // Node 5 is a corner of plate 2 and an end of beam 4, and node 7 joins both plates,
             // so elements outside the list are attached to what moves.
             MoveCopyUndoListOf(MOVE_COPY_UNDO_LIST, {5, 7});
             EXPECT_TRUE(Mod_MoveListBy(DBT_ID_BITS, MOVE_COPY_UNDO_LIST, DBT_NODE, d, 2.5));
             Db_DeleteSet(DBT_ID_BITS, MOVE_COPY_UNDO_LIST);
         }},
        {"rotate elements",
         [] {
             const double base[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
             // Elements 2 and 4 meet at node 5, so the selection reaches one node twice, and it
             // includes node 10, which is defined in system 3.
             MoveCopyUndoListOf(MOVE_COPY_UNDO_LIST, {2, 4});
             EXPECT_TRUE(Mod_RotateListBy(DBT_ID_BITS, MOVE_COPY_UNDO_LIST, DBT_ELEMENT, base, axis, 30, 1));
             Db_DeleteSet(DBT_ID_BITS, MOVE_COPY_UNDO_LIST);
         }},
        {"scale curves in a cylindrical system",
         [] {
             const double base[3] = {0, 0, 0}, f[3] = {2, 1.5, 3};
             MoveCopyUndoListOf(MOVE_COPY_UNDO_LIST, {1, 2});
             EXPECT_TRUE(Mod_ScaleList(DBT_ID_BITS, MOVE_COPY_UNDO_LIST, DBT_CURVE, 3, base, f));
             Db_DeleteSet(DBT_ID_BITS, MOVE_COPY_UNDO_LIST);
         }},
        {"copy elements",
         [] {
             // CopyTransform is filled by position in all the copy cases, and its second triple
             // changes role with the operation: (0,0,1) here, (2,3,1) for the scaled copy.
             // Reordering its members could still compile and quietly change what these cases do.
             const CopyTransform t{{0, 0, 0}, {0, 0, 1}, 2, 0, 0, 0};
             MoveCopyUndoListOf(MOVE_COPY_UNDO_LIST, {2, 3, 4});
             EXPECT_TRUE(Copy_GenerateList(COPY_COPY, DBT_ELEMENT, DBT_ID_BITS, MOVE_COPY_UNDO_LIST, t));
             Db_DeleteSet(DBT_ID_BITS, MOVE_COPY_UNDO_LIST);
         }},
        {"reflect elements",
         [] {
             const CopyTransform t{{0, 0, 0}, {1, 0, 0}, 0, 0, 0, 0};
             MoveCopyUndoListOf(MOVE_COPY_UNDO_LIST, {2, 3});
             EXPECT_TRUE(Copy_GenerateList(COPY_REFLECT, DBT_ELEMENT, DBT_ID_BITS, MOVE_COPY_UNDO_LIST, t));
             Db_DeleteSet(DBT_ID_BITS, MOVE_COPY_UNDO_LIST);
         }},
        {"rotate a copy of curves",
         [] {
             const CopyTransform t{{0, 0, 0}, {0, 0, 1}, 0, 45, 0.5, 0};
             MoveCopyUndoListOf(MOVE_COPY_UNDO_LIST, {1, 2});
             EXPECT_TRUE(Copy_GenerateList(COPY_ROTATE, DBT_CURVE, DBT_ID_BITS, MOVE_COPY_UNDO_LIST, t));
             Db_DeleteSet(DBT_ID_BITS, MOVE_COPY_UNDO_LIST);
         }},
        {"scale a copy of points",
         [] {
             const CopyTransform t{{1, 0, 0}, {2, 3, 1}, 0, 0, 0, 0};
             MoveCopyUndoListOf(MOVE_COPY_UNDO_LIST, {2, 3});
             EXPECT_TRUE(Copy_GenerateList(COPY_SCALE, DBT_POINT, DBT_ID_BITS, MOVE_COPY_UNDO_LIST, t));
             Db_DeleteSet(DBT_ID_BITS, MOVE_COPY_UNDO_LIST);
         }},
        {"extrude plates into bricks",
         [] {
             const double base[3] = {0, 0, 0}, z[3] = {0, 0, 1};
             MoveCopyUndoListOf(MOVE_COPY_UNDO_LIST, {2, 3});
             // These are the corners of plates 2 and 3 without repeats: 5 7 9 10 and 7 11 12 9
             // give six nodes. The node layers are made before the element layers that need them.
             MoveCopyUndoListOf(MOVE_COPY_UNDO_NODES, {5, 7, 9, 10, 11, 12});
             Db_DeleteSet(DBT_ID_BITS, MOVE_COPY_UNDO_COLLAPSED);
             EXPECT_TRUE(Extr_CopyLayers(false, MOVE_COPY_UNDO_NODES, base, z, 3, 0, 0, 3, false));
             EXPECT_TRUE(Extr_MakeElementLayers(false, false, MOVE_COPY_UNDO_COLLAPSED, DBT_ID_BITS,
                                                MOVE_COPY_UNDO_LIST, false, 3, 2));
             for (int32_t set : {MOVE_COPY_UNDO_LIST, MOVE_COPY_UNDO_NODES, MOVE_COPY_UNDO_COLLAPSED})
                 Db_DeleteSet(DBT_ID_BITS, set);
         }},
    };
    int32_t command = 1300;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The increment comes first, so the cases run as commands 1301 to 1308.
        ExpectUndoneWhole(++command, c.run);
    }
}

}  // namespace
