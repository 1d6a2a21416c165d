// The Scale commands of Modify and Copy ask the coordinate system and three separate factors
// (dialog 167), headless from a program file through the menu rows: a node scaled about the origin
// in the global cylindrical system by X = 3 and Y = 2 goes from radius 2 at 30 degrees to radius 6
// at 60 degrees; a node copied with the factors 2, 3, 1 about (1, 1, 0) lands at (3, 4, 1) while the
// original stays; every other node stays where it was.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/node_record.h"
#include "platform/cfb/cfb.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

// Node 1 at radius 2 and 30 degrees, height 1 (global cylindrical system 1).
const char* kScaleProgramModel = "node 1 1.7320508075688772 1 1\nnode 2 2 2 1\nnode 3 5 5 5\n";

// Modify > Scale > Node (1446): node 1, about the origin, in system 1 with X = 3, Y = 2, Z left at 1.
// Copy > Scale > Node (1346): node 2, Generation Options as they come, about (1, 1, 0), in the
// global rectangular system with 2, 3 and 1.
const char* kScaleProgram =
    "{~1446}<@11701>1<@11702>1<OK><@10011>0<@10012>0<@10013>0<OK><@19501>1<@10001>3<@10002>2<OK>\r\n"
    "{~1346}<@11701>2<@11702>2<OK><OK><@10011>1<@10012>1<@10013>0<OK>"
    "<@19501>0<@10001>2<@10002>3<@10003>1<OK>\r\n"
    "{FS}\r\n#ECHO(program done)\r\n";

}  // namespace

TEST(ScaleProgram, SeparateFactorsInTheChosenSystemForModifyAndCopy)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(kScaleProgramModel, dir.File("model.mod")), "");
    std::ofstream(dir.File("scale.prg"), std::ios::binary) << kScaleProgram;
    const TarkoRun run = RunTarko(dir.path, {"model.mod", "-P", "scale.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("program done"), std::string::npos) << run.out;
    const TarkoRun check =
        RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"check", "model.mod"});
    EXPECT_EQ(check.status, 0) << check.out << check.err;

    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("model.mod").c_str(), &s));
    const double c60 = 6 * std::cos(M_PI / 3), s60 = 6 * std::sin(M_PI / 3);
    const struct {
        int32_t id;
        double x, y, z;
    } expect[] = {{1, c60, s60, 1}, {2, 2, 2, 1}, {3, 5, 5, 5}, {4, 3, 4, 1}};
    std::vector<int32_t> ids;
    for (int32_t id : Db_Ids(DBT_NODE)) ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3, 4})) << "one copy, under the next free ID";
    for (const auto& e : expect) {
        NodeRecord n{};
        int32_t key = e.id;
        ASSERT_TRUE(Db_Read(key, &n)) << e.id;
        EXPECT_NEAR(n.x, e.x, 1e-9) << "node " << e.id;
        EXPECT_NEAR(n.y, e.y, 1e-9) << "node " << e.id;
        EXPECT_NEAR(n.z, e.z, 1e-9) << "node " << e.id;
    }
    ModelDirect_Reset();
}
