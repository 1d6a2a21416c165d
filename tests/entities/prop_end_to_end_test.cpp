// The built program creates a steel material and a PLATE property that uses it from the Model menu,
// then edits both from Modify, Edit, all through a program file; the saved model holds the values.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/records/element_record.h"
#include "core/records/material_record.h"
#include "core/records/property_record.h"
#include "platform/cfb/cfb.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

const char* kPropEndToEndPlate = R"(title "Plate"
node 1 0 0 0
node 2 10 0 0
)";

// The property page starts on the active type: the type dialog switches it to PLATE.
const char* kPropEndToEndProgram = R"($ a steel material and a plate property made of it, then both edited
{~1222}<@11401>Steel<@11300>200000<@11306>0.3<@11321>7.85E-9<OK><Esc>
{~1223}<@12501><PUSH><@14017><ON><OK><@11430>Plate 5mm<@19506>1<@10501>5<@10505>0.001<OK><Esc>
{~1457}<@11701>1<@11702>1<OK><@11322>0.02<OK>
{~1458}<@11701>1<@11702>1<OK><@10501>6<@11430>Plate 6mm<OK>
{FS}
#ECHO(properties done)
)";

TEST(PropertyEndToEnd, MenuRowsCreateAndEditAMaterialAndAPlate)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(kPropEndToEndPlate, dir.File("plate.mod")), "");
    std::ofstream(dir.File("matprop.prg")) << kPropEndToEndProgram;
    const TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "matprop.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("properties done"), std::string::npos) << run.out;

    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("plate.mod").c_str(), &s));
    MaterialRecord m{};
    int32_t at = 1;
    ASSERT_TRUE(Db_Read(at, &m));
    EXPECT_STREQ(m.title, "Steel");
    EXPECT_EQ(m.value[0], 200000.0);
    EXPECT_EQ(m.value[50], 0.02);
    PropertyRecord p{};
    at = 1;
    ASSERT_TRUE(Db_Read(at, &p));
    EXPECT_STREQ(p.title, "Plate 6mm");
    EXPECT_EQ(p.propType, ELEM_PLATE);
    EXPECT_EQ(p.material, 1);
    EXPECT_EQ(p.value[0], 6.0);
    EXPECT_EQ(p.value[7], 0.001);
    int32_t counters[2] = {};
    at = 1;
    ASSERT_TRUE(Db_ReadBytes(DBT_MATERIAL, at, counters, sizeof counters));
    EXPECT_EQ(counters[0], 1) << "one property names the material, also after its edit";
    EXPECT_FALSE(Db_RecordExists(DBT_PROPERTY, SET_MAIN, 2));
    ModelDirect_Reset();
    Cfb_Reset();
}

}  // namespace
