// The built program updates a beam model headless from a program file through the Update rows and
// their dialogs: orientation by node, offsets (end B as end A), releases, property, element order,
// direction, quad split, permanent constraints and load scaling; the saved model holds each change,
// dbtool finds it consistent and dumps the triangles the parabolic quad became.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/node_record.h"
#include "platform/cfb/cfb.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

const char* kUpdateProgramModel =
    "material 1 E=210000 nu=0.3\nproperty 1 BEAM 1 1.0\nproperty 2 BEAM 1 2.0\nproperty 3 PLATE 1 1.0\n"
    "node 1 0 0 0\nnode 2 10 0 0\nnode 3 20 0 0\nnode 100 0 5 0\n"
    "node 11 0 0 5\nnode 12 1 0 5\nnode 13 1 1 5\nnode 14 0 1 5\n"
    "element 1 BEAM Line2 1 1 2 orient=0,0,1\nelement 2 BEAM Line2 1 2 3 orient=0,0,1\n"
    "element 3 PLATE Quad4 3 11 12 13 14\n"
    "loadset 1\nload 1 force 3 3 4 -\n";

// Orientation by node 100; offset (0, 0, 0.5) at end A located from its node, end B the same;
// releases RX at both ends; property 2 for element 1; element 3 to parabolic with midside nodes;
// element 2 reversed; element 3 split; node 1 fixed in TX and RZ; the force on node 3 grown by 5.
const char* kUpdateProgram = "{~1502}<@11701>1<@11702>2<OK><@14001><ON><@11101>100<OK>\r\n"
                             "{~1503}<@11701>1<@11702>2<OK><@13003><ON><OK><@10021>0<@10022>0<@10023>0.5<OK>\r\n"
                             "{~1504}<@11701>1<@11702>2<OK><@13004><ON><@13010><ON><OK>\r\n"
                             "{~1499}<@11701>1<@11702>1<OK><@19101>2<OK>\r\n"
                             "{~1506}#OPT(Y)#OPT(Y)<@11701>3<@11702>3<OK>\r\n"
                             "{~1505}<@11701>2<@11702>2<OK><OK>\r\n"
                             "{~1511}<@11701>3<@11702>3<OK>\r\n"
                             "{~1497}<@11701>1<@11702>1<OK><@13001><ON><@13006><ON><OK>\r\n"
                             "{~1509}<OK><@11701>3<@11702>3<OK><@10501>1<@10502>5<OK>\r\n"
                             "{FS}\r\n#ECHO(program done)\r\n";

bool Open(const std::string& path)
{
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    return ModelDirect_Open(path.c_str(), &s);
}

ElementRecord UpdateProgramRead(int32_t id)
{
    ElementRecord e{};
    EXPECT_TRUE(Db_Read(id, &e)) << id;
    return e;
}

}  // namespace

TEST(UpdateProgram, OrientationOffsetsReleasesPropertyAndOrderOfABeamModel)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(kUpdateProgramModel, dir.File("beam.mod")), "");
    std::ofstream(dir.File("update.prg"), std::ios::binary) << kUpdateProgram;
    const TarkoRun run = RunTarko(dir.path, {"beam.mod", "-P", "update.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("program done"), std::string::npos) << run.out;
    const std::string dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    const TarkoRun check = RunBuiltProgram(dbtool, dir.path, {"check", "beam.mod"});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    const TarkoRun dump = RunBuiltProgram(dbtool, dir.path, {"dump", "beam.mod", "--entities"});
    EXPECT_NE(dump.out.find("Tria6"), std::string::npos) << dump.out;

    ASSERT_TRUE(Open(dir.File("beam.mod")));
    EXPECT_EQ(UpdateProgramRead(2).node[0], 3);  // reversed
    EXPECT_EQ(UpdateProgramRead(2).node[1], 2);
    for (int32_t id : {1, 2}) {
        const ElementRecord e = UpdateProgramRead(id);
        EXPECT_EQ(e.orientNode, 100) << id;
        EXPECT_EQ(e.offsetA[2], 0.5) << id;
        EXPECT_EQ(e.offsetB[2], 0.5) << id;
        EXPECT_EQ(e.releaseA[3], 1) << id;
        EXPECT_EQ(e.releaseB[3], 1) << id;
        EXPECT_EQ(e.releaseA[0], 0) << id;
    }
    EXPECT_EQ(UpdateProgramRead(1).property, 2);
    EXPECT_EQ(UpdateProgramRead(2).property, 1);
    // Converted to Quad8, then split into two Tria6 around a centre node.
    const ElementRecord plate = UpdateProgramRead(3), second = UpdateProgramRead(4);
    EXPECT_EQ(plate.topology, TOPO_TRIA6);
    EXPECT_EQ(second.topology, TOPO_TRIA6);
    for (int32_t k = 4; k < 7; ++k) EXPECT_NE(plate.node[k], 0) << k;
    NodeRecord n{};
    int32_t key = 1;
    ASSERT_TRUE(Db_Read(key, &n));
    EXPECT_EQ((std::vector<int>(n.permConstraint, n.permConstraint + 6)), (std::vector<int>{1, 0, 0, 0, 0, 1}));
    LoadRecord force{};
    key = 1;
    ASSERT_TRUE(Db_Read(key, &force, 1));
    EXPECT_NEAR(force.value[0], 6, 1e-12);
    EXPECT_NEAR(force.value[1], 8, 1e-12);
    ModelDirect_Reset();
    Cfb_Reset();
}
