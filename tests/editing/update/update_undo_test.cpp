// Undo of Update Database: the counters it rewrites come back as they were, also where one update
// follows another in the same command and most of its rewrites change nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "editing/update/update_check.h"
#include "editing/update/update_database.h"
#include "tests/support/undo_model.h"

namespace {

const char* kUpdateUndoFixture =
    "material 1 E=70000 nu=0.3\nproperty 1 PLATE 1 1.0\nproperty 2 BEAM 1 1.0\n"
    "node 5 0 0 0\nnode 7 1 0 0\nnode 9 1 1 0\nnode 10 0 1 0\nnode 11 2 0 0\nnode 12 2 1 0\n"
    "element 2 PLATE Quad4 1 5 7 9 10\nelement 3 PLATE Quad4 1 7 11 12 9\n"
    "element 4 BEAM Line2 2 5 11 orient=0,1,0\n"
    "loadset 1\nload 1 force 9 10 - -\n";

class UpdateUndoTest : public UndoModelTest {
protected:
    void SetUp() override { OpenUndoModel("updundo", kUpdateUndoFixture); }
};

// Wrong counters in the nodes and elements, as a damaged model holds them.
void UpdateUndo_Scramble()
{
    int32_t salt = 3;
    for (const auto& [type, counters] : {std::pair{DBT_NODE, 3}, std::pair{DBT_ELEMENT, 2}})
        for (int32_t id : Db_Ids(type, SET_MAIN)) {
            int32_t c[3];
            for (int32_t& v : c) v = salt = salt * 17 % 101 - 40;
            Db_WriteBytes(type, id, c, counters * 4, SET_MAIN);
        }
}

}  // namespace

TEST_F(UpdateUndoTest, AnUpdateIsUndoneWholeAlsoWhenItsRewritesChangeNothing)
{
    for (int32_t updates : {1, 2}) {
        SCOPED_TRACE(updates);
        Command(1001, [] {});
        Command(1500, UpdateUndo_Scramble);
        const RecordDump before = DumpAllRecords();
        Command(1500, [updates] {
            for (int32_t k = 0; k < updates; ++k) Model_UpdateDatabase(false);
        });
        std::vector<std::string> problems;
        EXPECT_TRUE(Model_CheckConsistency(&problems));
        for (const std::string& p : problems) ADD_FAILURE() << p;
        const RecordDump updated = DumpAllRecords();
        EXPECT_FALSE(updated == before);
        ASSERT_TRUE(Undo());
        EXPECT_TRUE(DumpAllRecords() == before);
        ASSERT_TRUE(Undo());  // the scramble
        Journal_BeginCommand(1102, "Redo");
        ASSERT_TRUE(Journal_Redo());
        Journal_BeginCommand(1102, "Redo");
        ASSERT_TRUE(Journal_Redo());
        EXPECT_TRUE(DumpAllRecords() == updated);
    }
}
