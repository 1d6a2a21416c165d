// The built program renumbers, recolours, attaches, and deletes loads by type, output vectors by
// category and mesh headless from a program file, saves, and dbtool's consistency check finds the
// saved model clean; the saved records show what each command did.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/geom_links.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/output_record.h"
#include "core/records/property_record.h"
#include "core/records/section_outline_record.h"
#include "entities/sections/sect_outline.h"
#include "platform/cfb/cfb.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

// Elements 2 (5 7 9 10) and 4 (7 30 20 9); forces on 9 and 20, a temperature on 10, node 5
// constrained; a nodal displacement vector with a value at every node and an elemental stress vector.
const char* kDeleteProgramModel =
    "material 1 E=70000 nu=0.3\nproperty 1 PLATE 1 1.0\n"
    "point 1 0 0 0\n"
    "node 5 0 0 0\nnode 7 1 0 0\nnode 9 1 1 0\nnode 10 0 1 0\nnode 20 2 1 0\nnode 30 2 0 0\n"
    "element 2 PLATE Quad4 1 5 7 9 10\nelement 4 PLATE Quad4 1 7 30 20 9\n"
    "loadset 1\nload 1 force 9 10 - -\nload 1 force 20 0 5 -\nload 1 temperature 10 50\n"
    "constraintset 1\nconstraint 1 5 111000\n"
    "outputset 1\noutputvector 1 1 1 nodal\noutputvector 1 6021 4 elemental\n"
    "outputvalue 1 1 5 0.5\noutputvalue 1 1 7 0.7\noutputvalue 1 1 9 0.9\noutputvalue 1 1 10 1.0\n"
    "outputvalue 1 1 20 2.0\noutputvalue 1 1 30 3.0\noutputvalue 1 6021 2 100\n";

// Renumber nodes 5 to 10 from 1 (the output question answered Yes); element 2 fully transparent;
// nodes 1 to 4 attached to point 1 (choosing "Attach To" moves the geometry choice from "Any" to
// "Point"); forces deleted on every node; stress vectors deleted by
// category; element 4 deleted with Delete Mesh, its properties kept.
const char* kDeleteProgram = "{~1488}#OPT(Y)<@11701>5<@11702>10<OK><@11001>1<OK>\r\n"
                             "{~1529}<@11701>2<@11702>2<OK><@11001>100<OK>\r\n"
                             "{~1526}<@11701>1<@11702>4<OK><@14001><ON><@11151>1<OK>\r\n"
                             "{~1613}<@12001><PUSH><@13002><ON><@13504><ON><OK>\r\n"
                             "{~1621}<@14002><ON><@13006><ON><OK>\r\n"
                             "{~1637}<@11701>4<@11702>4<OK>#OPT(N)\r\n"
                             "{FS}\r\n#ECHO(program done)\r\n";

std::vector<int32_t> DeleteProgramIds(int32_t type, int32_t set)
{
    std::vector<int32_t> out;
    for (int32_t id : Db_Ids(type, set)) out.push_back(id);
    return out;
}

}  // namespace

TEST(DeleteProgram, RenumberRecolourAttachAndDeleteLeaveACleanSavedModel)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(kDeleteProgramModel, dir.File("model.mod")), "");
    std::ofstream(dir.File("delete.prg"), std::ios::binary) << kDeleteProgram;
    const TarkoRun run = RunTarko(dir.path, {"model.mod", "-P", "delete.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("program done"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("4 Node(s) Attached to Geometry."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("1 Output Vector(s) Deleted."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("1 Element(s) Deleted. 0 NonDeleteable Element(s) Skipped."), std::string::npos)
        << "Delete Mesh says what it deleted\n" << run.out;

    const TarkoRun check =
        RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"check", "model.mod"});
    EXPECT_EQ(check.status, 0) << check.out << check.err;

    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("model.mod").c_str(), &s));
    // 5, 7, 9, 10 became 1 to 4; 20 and 30 went with element 4.
    EXPECT_EQ(DeleteProgramIds(DBT_NODE, SET_MAIN), (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(DeleteProgramIds(DBT_ELEMENT, SET_MAIN), std::vector<int32_t>{2});
    ElementRecord e{};
    int32_t key = 2;
    ASSERT_TRUE(Db_Read(key, &e));
    EXPECT_EQ(std::vector<int32_t>(e.node, e.node + 4), (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ((e.color >> 8) & 0xF, 4) << "100 % transparency";
    EXPECT_TRUE(DeleteProgramIds(DBT_LOAD, 1).empty()) << "both forces";
    EXPECT_EQ(DeleteProgramIds(DBT_NODAL_TEMP, 1), std::vector<int32_t>{4}) << "the temperature of old node 10 stays";
    EXPECT_EQ(DeleteProgramIds(DBT_CONSTRAINT, 1), std::vector<int32_t>{1});
    EXPECT_EQ(DeleteProgramIds(DBT_PROPERTY, SET_MAIN), std::vector<int32_t>{1});
    EXPECT_EQ(DeleteProgramIds(DBT_OUTPUT_VECTOR, 1), std::vector<int32_t>{1});
    OutputVectorRecord v{};
    key = 1;
    ASSERT_TRUE(Db_Read(key, &v, 1));
    // Values follow the renumbered nodes; those of element 4's nodes went with Delete Mesh.
    EXPECT_EQ(DeleteProgramIds(DBT_OUTPUT_DATA, v.dataSet), (std::vector<int32_t>{1, 4}));
    for (int32_t n : {1, 2, 3, 4}) EXPECT_GT(IdList_FindGeomLink(DBT_POINT, 1, n, false, nullptr, nullptr), 0) << n;
    ModelDirect_Reset();
}

// Two beam properties with general sections, each with its own outline: Delete, Model, Property
// takes the deleted one's outline with it and leaves the other's as it was.
TEST(DeleteProgram, ADeletedPropertyTakesItsSectionOutlineWithIt)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText("material 1 E=210000 nu=0.3\n"
                                 "property 1 BEAM 1 100 833.3 833.3 0 1406 title=\"A\"\n"
                                 "property 2 BEAM 1 100 833.3 833.3 0 1406 title=\"B\"\n",
                                 dir.File("model.mod")),
              "");
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("model.mod").c_str(), &s));
    // Outlines of 100 and 5 points, so that the first spans two chunks.
    std::vector<SectionPoint> square(100);
    for (size_t i = 0; i < square.size(); ++i) square[i] = {static_cast<double>(i), 1.0, SPT_VERTEX, {}};
    int32_t sets[2] = {};
    for (int32_t id : {1, 2}) {
        const int32_t count = id == 1 ? 100 : 5;
        sets[id - 1] = Sect_StoreOutline(0, count, square.data());
        ASSERT_GT(sets[id - 1], 0);
        PropertyRecord p{};
        int32_t at = id;
        ASSERT_TRUE(Db_Read(at, &p));
        p.optionB = 15;
        p.value[54] = sets[id - 1];
        at = id;
        ASSERT_TRUE(Db_Write(at, &p));
    }
    ASSERT_NE(sets[0], sets[1]);
    ASSERT_TRUE(ModelDirect_Save());
    ModelDirect_Reset();
    Cfb_Reset();

    std::ofstream(dir.File("delete.prg"), std::ios::binary) << "{~1611}<@11701>1<@11702>1<OK>#OPT(Y)\r\n{FS}\r\n";
    const TarkoRun run = RunTarko(dir.path, {"model.mod", "-P", "delete.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;

    Db_RegisterAllRecordSizes();
    ASSERT_TRUE(ModelDirect_Open(dir.File("model.mod").c_str(), &s));
    EXPECT_EQ(DeleteProgramIds(DBT_PROPERTY, SET_MAIN), std::vector<int32_t>{2});
    EXPECT_TRUE(DeleteProgramIds(DBT_SECTION_OUTLINE, sets[0]).empty());
    EXPECT_EQ(DeleteProgramIds(DBT_SECTION_OUTLINE, sets[1]), std::vector<int32_t>{1});
    ModelDirect_Reset();
    Cfb_Reset();
}
