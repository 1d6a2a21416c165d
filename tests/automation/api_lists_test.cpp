// The List and Info families through scripts: list numbers, members and counts, relations through
// the group rules, the by-node searches on the mesh links, cancelled selections, the header's
// statistics, and lists that end with their run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/entity_types.h"
#include "core/lists/geom_links.h"
#include "core/model_header.h"
#include "core/records/node_record.h"
#include "core/records/surface_record.h"
#include "tests/automation/script_fixture.h"

namespace {

class ListFunctions : public ScriptTest {
protected:
    void SetUp() override
    {
        OpenScriptModel("apilists");
        SurfaceRecord s{};
        ASSERT_TRUE(Put(DBT_SURFACE, SET_MAIN, 20, &s));
        ASSERT_TRUE(Put(DBT_SURFACE, SET_MAIN, 21, &s));
        for (int32_t id = 1; id <= 4; ++id) {
            NodeRecord n{};
            ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, id, &n));
        }
        // Surface 21's mesh holds nodes 2 and 3; surface 20's none.
        ASSERT_TRUE(IdList_AddGeomLink(DBT_SURFACE, 21, 2));
        ASSERT_TRUE(IdList_AddGeomLink(DBT_SURFACE, 21, 3));
        Db_Header()->activeId[DBT_LOAD_SET] = 3;
    }
};

TEST_F(ListFunctions, ListsHoldTheirMembersAndEndWithTheRun)
{
    const std::vector<std::string> lines = Run(
        "Dim s As Long\n"
        "Print zub_ListNextAvailableID()\n"
        "r = zub_ListAdd(1, 5): r = zub_ListAdd(1, 5): r = zub_ListAdd(1, 9): r = zub_ListAdd(1, 2)\n"
        "Print zub_ListNextAvailableID(); \" \"; zub_ListNumber(1); \" \"; zub_ListItemExist(1, 9); \" \"; zub_ListItemExist(1, 3)\n"
        "Print zub_ListGetNextItem(1, -1); \" \"; zub_ListGetNextItem(1, 2); \" \"; zub_ListGetNextItem(1, 9)\n"
        "r = zub_ListDelete(1, 5): Print zub_ListNumber(1); \" \"; zub_ListAdd(1, 0)\n"
        "r = zub_ListAdd(2, 21): Print zub_ListFillEntByEntList(3, 7, 2, 5); \" \"; zub_ListNumber(3); \" \"; zub_ListGetNextItem(3, -1)\n"
        "Print zub_ListFillEntByEntList(4, 3, 2, 7); \" \"; zub_ListNumber(4); \" \"; zub_ListFillEntByEntList(4, 9, 2, 5)\n"
        "Print zub_ListFillByEntity(5, 7, 21, 5); \" \"; zub_ListNumber(5); \" \"; zub_ListNextAvailableID()\n"
        "Print zub_ListSelectAll(7, 7); \" \"; zub_ListNumber(7)\n"
        "s = 77: Print zub_ListSurfbyNode(3, s); \" \"; s\n"
        "s = 77: Print zub_ListSurfbyNode(4, s); \" \"; s\n"
        "Print zub_ListSelect(8, 7, \"Pick\"); \" \"; zub_ListSelectSingle(7, \"One\")\n"
        "Print zub_InfoNumber(7); \" \"; zub_InfoMin(7); \" \"; zub_InfoMax(7); \" \"; zub_InfoActive(12); \" \"; zub_InfoMax(112); \" \"; zub_InfoMin(-1)\n"
        "r = zub_ListClear(1): Print zub_ListNumber(1); \" \"; zub_ListClearAll(); \" \"; zub_ListNumber(3)\n"
        "r = zub_ListAdd(1, 4)\n");
    const std::vector<std::string> expected = {
        "1",           "2 3 -1 0", "2 5 2147483647", "2 0",
        "-1 2 2",  // the nodes of surface 21
        "0 0 -1",  // no rule for points from nodes; coordinate systems take rule 0
        "-1 2 4",  // list 6 (the temporary one) stays in use; list 4 holds nothing
        "-1 4",        "-1 21",
        "0 77",   // on no surface: unchanged
        "-1 -1",  // nobody answers the dialogs: cancelled
        "4 1 4 3 0 0", "0 -1 0",
    };
    EXPECT_EQ(lines, expected);
    // The next run starts without lists.
    EXPECT_EQ(Run("Print zub_ListNumber(1); \" \"; zub_ListNextAvailableID()\n"), std::vector<std::string>{"0 1"});
}

}  // namespace
