// A program file run by the built program sets a listing file as the destination and lists
// every node and element, a group and the materials through the List menu; the file equals the
// hand-written listings.
#include "tests/editing/lists/lists_fixture.h"
#include "tests/support/tarko_child.h"

namespace {

TEST_F(ListsTest, ProgramFileListsNodesElementsAGroupAndMaterialsToAFile)
{
    // The menu offers the listings by the header's record counts, which a
    // model opened in place does not keep up to date.
    Db_Header()->recordCount[DBT_NODE] = 13;
    Db_Header()->recordCount[DBT_ELEMENT] = 6;
    PutGroup();
    Db_Header()->recordCount[DBT_GROUP] = 1;
    PutMaterials();
    int32_t steel = 1;  // the fixture's own material: the listing covers the eight written by hand
    ASSERT_TRUE(Db_AccessRecord(DB_OP_DELETE, DBT_MATERIAL, 0, 1, &steel, nullptr, 0));
    Db_Header()->recordCount[DBT_MATERIAL] = 8;
    ASSERT_TRUE(ModelDirect_Close(true));
    std::ofstream(File("lists.prg")) << "{LS}<@13003><SP><@12001><SP>out.lst<OK><OK>\r\n"
                                        "{LMN}<A-S><OK><OK>\r\n"
                                        "{LME}<A-S><OK><OK>\r\n"
                                        "{LG}<A-S><OK><A-E><OK>\r\n"
                                        "{LMM}<A-S><OK><OK>\r\n";
    const TarkoRun run = RunTarko(dir, {"model.mod", "-P", "lists.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ExpectSameLines(ReadWhole(File("out.lst")),
                    ReadWhole(ListsFixture("nodes_by_id.LST")) + ReadWhole(ListsFixture("elements.LST")) +
                        ReadWhole(ListsFixture("group.LST")) + ReadWhole(ListsFixture("materials.LST")));
}

}  // namespace
