// Move To, Rotate To, Rotate By and Align of nodes, headless from a program file through their menu
// rows and dialogs: each node lands where the closed form puts it, the others stay, and dbtool's
// consistency check finds the saved model clean.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/node_record.h"
#include "platform/cfb/cfb.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

const char* kMoveProgramModel = "node 1 1 1 1\nnode 2 2 0 3\nnode 3 1 1 0\nnode 4 2 0 0\nnode 5 9 9 9\n";

// Node 1 moved to (5, 6, 7) (all three components); node 2 turned about Z from +X to +Y; node 3
// turned 90 degrees about Z and moved 2 along it; node 4 carried from the X axis at the origin onto
// the direction +Z at (1, 1, 1).
const char* kMoveProgram = "{~1413}<@11701>1<@11702>1<OK><@10011>5<@10012>6<@10013>7<OK><OK>\r\n"
                           "{~1426}<@11701>2<@11702>2<OK><@10011>0<@10012>0<@10013>0<@10021>0<@10022>0<@10023>1<OK>"
                           "<@10011>1<@10012>0<@10013>0<OK><@10011>0<@10012>1<@10013>0<OK>\r\n"
                           "{~1433}<@11701>3<@11702>3<OK><@10011>0<@10012>0<@10013>0<@10021>0<@10022>0<@10023>1<OK>"
                           "<@10501>90<@10502>2<OK>\r\n"
                           "{~1440}<@11701>4<@11702>4<OK><@10011>0<@10012>0<@10013>0<@10021>1<@10022>0<@10023>0<OK>"
                           "<@10011>1<@10012>1<@10013>1<@10021>1<@10022>1<@10023>2<OK>\r\n"
                           "{FS}\r\n#ECHO(program done)\r\n";

}  // namespace

TEST(MoveProgram, MoveToRotateToRotateByAndAlignOfNodes)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(kMoveProgramModel, dir.File("model.mod")), "");
    std::ofstream(dir.File("move.prg"), std::ios::binary) << kMoveProgram;
    const TarkoRun run = RunTarko(dir.path, {"model.mod", "-P", "move.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("program done"), std::string::npos) << run.out;
    const TarkoRun check =
        RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"check", "model.mod"});
    EXPECT_EQ(check.status, 0) << check.out << check.err;

    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("model.mod").c_str(), &s));
    const struct {
        int32_t id;
        double x, y, z;
    } expect[] = {{1, 5, 6, 7}, {2, 0, 2, 3}, {3, -1, 1, 2}, {4, 1, 1, 3}, {5, 9, 9, 9}};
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
