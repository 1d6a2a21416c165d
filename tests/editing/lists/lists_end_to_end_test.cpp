// A program file run by the built program sets a listing file as the destination and lists
// every node and element, a group, the materials, the loads and the constraints through the List
// menu; the file equals the hand-written listings.
#include "tests/editing/lists/lists_fixture.h"
#include "tests/editing/lists/lists_records.h"
#include "tests/support/tarko_child.h"

namespace {

TEST_F(ListsTest, ProgramFileListsTheModelToAFile)
{
    // The menu offers the listings by the header's record counts, which a
    // model opened in place does not keep up to date.
    Db_Header()->recordCount[DBT_NODE] = 13;
    Db_Header()->recordCount[DBT_ELEMENT] = 6;
    PutGroup();
    Db_Header()->recordCount[DBT_GROUP] = 1;
    PutMaterials();
    int32_t steel = 1;  // the fixture's own material: the listing covers the eight written by hand
    ASSERT_TRUE(Db_Delete(DBT_MATERIAL, steel, 1));
    // its properties take one of those, so that the model holds every record it names
    for (int32_t id : Db_Ids(DBT_PROPERTY, 1)) {
        PropertyRecord p;
        ASSERT_TRUE(ReadRecord(DBT_PROPERTY, id, &p));
        if (p.material == steel) p.material = 11;
        ASSERT_TRUE(WriteRecord(DBT_PROPERTY, 1, id, &p));
    }
    Db_Header()->recordCount[DBT_MATERIAL] = 8;
    PutConstraints();
    PutLoads();  // after the constraints: its point 1 replaces theirs
    Db_Header()->recordCount[DBT_POINT] = 1;
    Db_Header()->recordCount[DBT_LOAD_SET] = 1;
    Db_Header()->recordCount[DBT_CONSTRAINT_SET] = 1;
    Db_Header()->lowestId[DBT_CONSTRAINT_SET] = Db_Header()->highestId[DBT_CONSTRAINT_SET] = 1;
    ASSERT_TRUE(ModelDirect_Close(true));
    std::ofstream(File("lists.prg")) << "{LS}<@13003><SP><@12001><SP>out.lst<OK><OK>\r\n"
                                        "{LMN}<A-S><OK><OK>\r\n"
                                        "{LME}<A-S><OK><OK>\r\n"
                                        "{LG}<A-S><OK><A-E><OK>\r\n"
                                        "{LMM}<A-S><OK><OK>\r\n"
                                        "{LMD}<A-S><OK><OK>\r\n"
                                        "{LMT}<A-S><OK><OK>\r\n";
    const TarkoRun run = RunTarko(dir, {"model.mod", "-P", "lists.prg"});
    // The loads' function 5 "Ramp" takes the place of the materials' function 5.
    std::string materials = ReadWhole(ListsFixture("materials.LST"));
    const size_t at = materials.find("5-Temperatur");
    ASSERT_NE(at, std::string::npos);
    materials.replace(at, 12, "5-Ramp      ");
    // The constraints name a curve and a node the model lacks on purpose (the listing shows how
    // such entries are listed); the open names them as damage of the model file, which ends 2.
    EXPECT_NE(run.out.find("is damaged: 2 reference(s) to records it does not hold (missing Curve 2 named by "
                           "Constraint 2 of set 1, missing Node 30 named by Constraint Equation 2 of set 1)"),
              std::string::npos)
        << run.out;
    ASSERT_EQ(run.status, 2) << run.out << run.err;
    ExpectSameLines(ReadWhole(File("out.lst")),
                    ReadWhole(ListsFixture("nodes_by_id.LST")) + ReadWhole(ListsFixture("elements.LST")) +
                        ReadWhole(ListsFixture("group.LST")) + materials + ReadWhole(ListsFixture("loads.LST")) +
                        ReadWhole(ListsFixture("constraint_set.LST")));
}

}  // namespace
