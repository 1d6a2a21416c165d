// The built program plays Model > Coord Sys... (a system on the workplane) and Tools > Convert
// Units... (metres to millimetres) from a program file on the 4 by 4 plate and saves: the new
// system is stored, nodes, thickness and density are scaled.
#include <fstream>

#include "core/db/model_direct.h"
#include "core/records/csys_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "entity_fixture.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

const char* kUnitsEndToEndProgram =
    R"($ a coordinate system on the workplane (the repeated dialog cancelled), then metres to millimetres
{MY}<@11401>Pivot<@14108><ON><OK><Esc>
{TO}<@10501>1000<@12503><PUSH><OK><A-Y>
{FS}
#ECHO(units done)
)";

}  // namespace

TEST(UnitsEndToEnd, CoordinateSystemAndConversionFromAProgramFile)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("plate_4x4.txt", dir.File("plate.mod")), "");
    std::ofstream(dir.File("units.prg")) << kUnitsEndToEndProgram;
    TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "units.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("Coordinate System 3 Created."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("units done"), std::string::npos) << run.out;

    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("plate.mod").c_str(), &s));
    CsysRecord c;
    ASSERT_TRUE(ScratchModelTest::Get(DBT_CSYS, SET_MAIN, 3, &c));
    EXPECT_STREQ(c.title, "Pivot");
    NodeRecord n;
    ASSERT_TRUE(ScratchModelTest::Get(DBT_NODE, SET_MAIN, 25, &n));
    EXPECT_DOUBLE_EQ(n.x, 100000.0);
    PropertyRecord p;
    ASSERT_TRUE(ScratchModelTest::Get(DBT_PROPERTY, SET_MAIN, 1, &p));
    EXPECT_DOUBLE_EQ(p.value[0], 2500.0);
    MaterialRecord m;
    ASSERT_TRUE(ScratchModelTest::Get(DBT_MATERIAL, SET_MAIN, 1, &m));
    EXPECT_DOUBLE_EQ(m.value[0], 0.21);
    EXPECT_NEAR(m.value[49], 7.85e-18, 1e-30);
    ModelDirect_Reset();
    Cfb_Reset();
}

// OK answered Yes to "recalculate the derived factors": the material's modulus and density follow
// the new length unit without the dialog's own recalculate button.
TEST(UnitsEndToEnd, YesToRecalculateDerivesTheFactors)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("plate_4x4.txt", dir.File("plate.mod")), "");
    std::ofstream(dir.File("units.prg")) << "{TO}<@10501>1000<OK><A-Y>\n{FS}\n";
    TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "units.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("plate.mod").c_str(), &s));
    MaterialRecord m;
    ASSERT_TRUE(ScratchModelTest::Get(DBT_MATERIAL, SET_MAIN, 1, &m));
    EXPECT_DOUBLE_EQ(m.value[0], 0.21);
    EXPECT_NEAR(m.value[49], 7.85e-18, 1e-30);
    ModelDirect_Reset();
    Cfb_Reset();
}
