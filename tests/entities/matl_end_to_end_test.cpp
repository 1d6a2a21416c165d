// The built program creates a material from the Model menu and edits it from Modify, Edit through
// a program file; the saved model holds the values typed and the stiffness derived from them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/records/material_record.h"
#include "platform/cfb/cfb.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

const char* kPlate = R"(title "Plate"
node 1 0 0 0
node 2 10 0 0
)";

const char* kProgram = R"($ a steel material (the repeated command then cancelled), then its damping and title edited
{MM}<@11401>Steel<@11300>200000<@11306>0.3<@11321>7.85E-9<OK><Esc>
{ODM}<@11701>1<@11702>1<OK><@11322>0.02<@11401>Steel S355<OK>
{FS}
#ECHO(materials done)
)";

TEST(MaterialEndToEnd, MenuRowsCreateAndEditAMaterial)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(kPlate, dir.File("plate.mod")), "");
    std::ofstream(dir.File("matprop.prg")) << kProgram;
    const TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "matprop.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("materials done"), std::string::npos) << run.out;

    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("plate.mod").c_str(), &s));
    MaterialRecord m{};
    int32_t at = 1;
    ASSERT_TRUE(Db_Read(at, &m));
    EXPECT_STREQ(m.title, "Steel S355");
    EXPECT_EQ(m.matlType, MATL_ISOTROPIC);
    EXPECT_EQ(m.value[0], 200000.0);
    EXPECT_EQ(m.value[6], 0.3);
    EXPECT_EQ(m.value[49], 7.85e-9);
    EXPECT_EQ(m.value[50], 0.02);
    EXPECT_NEAR(m.value[9], 269230.77, 0.01);
    EXPECT_FALSE(Db_RecordExists(DBT_MATERIAL, SET_MAIN, 2));
    ModelDirect_Reset();
    Cfb_Reset();
}

}  // namespace
