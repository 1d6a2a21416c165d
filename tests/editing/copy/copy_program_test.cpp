// The built program copies elements with their nodes three times along a vector and moves a node
// along another, headless from a program file through the menu rows and their dialogs; the saved
// model holds the copies at +2, +4 and +6 and dbtool's consistency check finds it clean.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/point_record.h"
#include "core/records/property_record.h"
#include "platform/cfb/cfb.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

const char* kModel = "material 1 E=1 nu=0.3\nproperty 1 PLATE 1 1.0\n"
                     "node 1 0 0 0\nnode 2 1 0 0\nnode 3 2 0 0\nnode 4 0 1 0\nnode 5 1 1 0\nnode 6 2 1 0\n"
                     "element 1 PLATE Quad4 1 1 2 5 4\nelement 2 PLATE Quad4 1 2 3 6 5\n";

// Elements 1-2 copied 3 times along Z by 2 (selection, Generation Options, the vector from base
// to tip); then node 1 moved by 5 along an unnormalised X direction.
const char* kCopyProgram = "{~1306}<@11701>1<@11702>2<OK><@11002>3<OK>"
                           "<@10011>0<@10012>0<@10013>0<@10021>0<@10022>0<@10023>2<OK>\r\n"
                           "{~1419}<@11701>1<@11702>1<OK><@10011>0<@10012>0<@10013>0<@10021>5<@10022>0<@10023>0<OK>\r\n"
                           "{FS}\r\n#ECHO(program done)\r\n";

std::vector<int32_t> CopyProgramIds(int32_t type)
{
    std::vector<int32_t> out;
    for (int32_t id : Db_Ids(type)) out.push_back(id);
    return out;
}

}  // namespace

TEST(CopyProgram, ElementsCopiedThreeTimesAlongAVectorAndANodeMoved)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(kModel, dir.File("model.mod")), "");
    std::ofstream(dir.File("copy.prg"), std::ios::binary) << kCopyProgram;
    const TarkoRun run = RunTarko(dir.path, {"model.mod", "-P", "copy.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("program done"), std::string::npos) << run.out;
    const TarkoRun check =
        RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"check", "model.mod"});
    EXPECT_EQ(check.status, 0) << check.out << check.err;

    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("model.mod").c_str(), &s));
    EXPECT_EQ(CopyProgramIds(DBT_ELEMENT).size(), 8u);
    const std::vector<int32_t> nodes = CopyProgramIds(DBT_NODE);
    ASSERT_EQ(nodes.size(), 24u);
    std::vector<int> perLevel(4, 0);
    for (int32_t id : nodes) {
        NodeRecord n{};
        int32_t key = id;
        ASSERT_TRUE(Db_Read(key, &n));
        const int level = static_cast<int>(n.z / 2 + 0.5);
        ASSERT_NEAR(n.z, 2.0 * level, 1e-12) << id;
        ASSERT_LT(level, 4) << id;
        ++perLevel[level];
        if (id == 1) EXPECT_NEAR(n.x, 5.0, 1e-12) << "moved by 5 along the normalised direction";
    }
    EXPECT_EQ(perLevel, (std::vector<int>{6, 6, 6, 6}));
    // Every copy uses nodes of one level only.
    for (int32_t id : CopyProgramIds(DBT_ELEMENT)) {
        ElementRecord e{};
        int32_t key = id;
        ASSERT_TRUE(Db_Read(key, &e));
        double z0 = -1;
        for (int k = 0; k < 4; ++k) {
            NodeRecord n{};
            int32_t nk = e.node[k];
            ASSERT_TRUE(Db_Read(nk, &n));
            if (k == 0) z0 = n.z;
            EXPECT_NEAR(n.z, z0, 1e-12) << "element " << id;
        }
    }
    ModelDirect_Reset();
}

// A plate extruded to bricks in two layers (selection, options with the solid property and two
// layers, the vector), then the bricks copied by rotation four times by 72 degrees about Z.
TEST(CopyProgram, PlateExtrudedToBricksThenCopiedByRotation)
{
    const char* model = "material 1 E=1 nu=0.3\nproperty 1 PLATE 1 1.0\nproperty 2 SOLID 1\n"
                        "node 1 1 0 0\nnode 2 2 0 0\nnode 3 3 0 0\nnode 4 1 1 0\nnode 5 2 1 0\nnode 6 3 1 0\n"
                        "element 1 PLATE Quad4 1 1 2 5 4\nelement 2 PLATE Quad4 1 2 3 6 5\n";
    const char* program = "{~1320}<@11701>1<@11702>2<OK><@19507>2<@11002>2<OK>"
                          "<@10011>0<@10012>0<@10013>0<@10021>0<@10022>0<@10023>10<OK>\r\n"
                          "{~1312}<@11701>3<@11702>6<OK><@11002>4<OK>"
                          "<@10011>0<@10012>0<@10013>0<@10021>0<@10022>0<@10023>1<OK><@10501>72<@10502>0<OK>\r\n"
                          "{FS}\r\n#ECHO(program done)\r\n";
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(model, dir.File("plate.mod")), "");
    std::ofstream(dir.File("sweep.prg"), std::ios::binary) << program;
    const TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "sweep.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("program done"), std::string::npos) << run.out;
    const TarkoRun check =
        RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"check", "plate.mod"});
    EXPECT_EQ(check.status, 0) << check.out << check.err;

    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("plate.mod").c_str(), &s));
    int bricks = 0;
    for (int32_t id : CopyProgramIds(DBT_ELEMENT)) {
        ElementRecord e{};
        int32_t key = id;
        ASSERT_TRUE(Db_Read(key, &e));
        bricks += e.topology == TOPO_BRICK8;
    }
    EXPECT_EQ(bricks, 4 + 4 * 4);
    EXPECT_EQ(CopyProgramIds(DBT_ELEMENT).size(), 22u);
    EXPECT_EQ(CopyProgramIds(DBT_NODE).size(), 18u + 4 * 18) << "two node layers, then four rotated copies of all 18";
    ModelDirect_Reset();
}

// The model holds no solid property: "New Property..." of the Generation Options opens the
// property editor, where the type is set to Solid and property 7 is defined; the options then show
// it, and the plates are extruded into bricks of property 7.
TEST(CopyProgram, NewPropertyMadeFromTheSweepOptions)
{
    const char* model = "material 1 E=1 nu=0.3\nproperty 1 PLATE 1 1.0\n"
                        "node 1 1 0 0\nnode 2 2 0 0\nnode 3 3 0 0\nnode 4 1 1 0\nnode 5 2 1 0\nnode 6 3 1 0\n"
                        "element 1 PLATE Quad4 1 1 2 5 4\nelement 2 PLATE Quad4 1 2 3 6 5\n";
    const char* program = "{~1320}<@11701>1<@11702>2<OK><@12512><SP><@12501><SP><@14025><ON><OK>"
                          "<@11500>7<@11430>swept<@19506>1<OK><@11002>2<OK>"
                          "<@10011>0<@10012>0<@10013>0<@10021>0<@10022>0<@10023>10<OK>\r\n"
                          "{FS}\r\n#ECHO(program done)\r\n";
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(model, dir.File("plate.mod")), "");
    std::ofstream(dir.File("sweep.prg"), std::ios::binary) << program;
    const TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "sweep.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("program done"), std::string::npos) << run.out;
    const TarkoRun check =
        RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"check", "plate.mod"});
    EXPECT_EQ(check.status, 0) << check.out << check.err;

    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("plate.mod").c_str(), &s));
    PropertyRecord p{};
    int32_t key = 7;
    ASSERT_TRUE(Db_Read(key, &p));
    EXPECT_EQ(p.propType & 0xff, ELEM_SOLID);
    EXPECT_EQ(p.material, 1);
    int bricks = 0;
    for (int32_t id : CopyProgramIds(DBT_ELEMENT)) {
        ElementRecord e{};
        key = id;
        ASSERT_TRUE(Db_Read(key, &e));
        if (e.topology != TOPO_BRICK8) continue;
        ++bricks;
        EXPECT_EQ(e.property, 7) << id;
    }
    EXPECT_EQ(bricks, 4);
    ModelDirect_Reset();
}

// A surface copied twice along Y by 5 with its curves and points; the copies share nothing with
// the source and each other.
TEST(CopyProgram, SurfaceCopiedWithItsCurvesAndPoints)
{
    const char* model = "point 1 0 0 0\npoint 2 4 0 0\npoint 3 4 4 0\npoint 4 0 4 0\n"
                        "line 1 1 2\nline 2 2 3\nline 3 3 4\nline 4 4 1\nsurface 1 0 1 2 3 4\n";
    const char* program = "{~1303}<@11701>1<@11702>1<OK><@11002>2<OK>"
                          "<@10011>0<@10012>0<@10013>0<@10021>0<@10022>5<@10023>0<OK>\r\n"
                          "{FS}\r\n#ECHO(program done)\r\n";
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(model, dir.File("geo.mod")), "");
    std::ofstream(dir.File("geo.prg"), std::ios::binary) << program;
    const TarkoRun run = RunTarko(dir.path, {"geo.mod", "-P", "geo.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("program done"), std::string::npos) << run.out;
    const TarkoRun check =
        RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"check", "geo.mod"});
    EXPECT_EQ(check.status, 0) << check.out << check.err;

    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("geo.mod").c_str(), &s));
    EXPECT_EQ(CopyProgramIds(DBT_SURFACE).size(), 3u);
    EXPECT_EQ(CopyProgramIds(DBT_CURVE).size(), 12u);
    const std::vector<int32_t> points = CopyProgramIds(DBT_POINT);
    ASSERT_EQ(points.size(), 12u);
    double maxY = 0;
    for (int32_t id : points) {
        PointRecord p{};
        int32_t key = id;
        ASSERT_TRUE(Db_Read(key, &p));
        maxY = std::max(maxY, p.y);
    }
    EXPECT_NEAR(maxY, 14.0, 1e-12);
    ModelDirect_Reset();
}

// Offset Element along the normals with the thickness correction (the Offset Options' default)
// moves a folded pair of plates by 2 off both faces; Extrude Curve sweeps a closed square of four
// lines (two mesh divisions each) into a closed band of plates two layers high.
TEST(CopyProgram, FoldOffsetAlongNormalsAndSquareOfCurvesExtruded)
{
    const char* model = "material 1 E=1 nu=0.3\nproperty 1 PLATE 1 1.0\n"
                        "node 1 0 0 0\nnode 2 1 0 0\nnode 3 1 1 0\nnode 4 0 1 0\nnode 5 1 0 -1\nnode 6 1 1 -1\n"
                        "element 1 PLATE Quad4 1 1 2 3 4\nelement 2 PLATE Quad4 1 2 5 6 3\n"
                        "point 1 10 0 0\npoint 2 20 0 0\npoint 3 20 10 0\npoint 4 10 10 0\n"
                        "line 1 1 2 mesh=2 bias=1\nline 2 2 3 mesh=2 bias=1\nline 3 3 4 mesh=2 bias=1\n"
                        "line 4 4 1 mesh=2 bias=1\n";
    const char* program = "{~1539}<@11701>1<@11702>2<OK><OK><@11001>2<OK>\r\n"
                          "{~1319}<@11701>1<@11702>4<OK><@19507>1<@11002>2<OK>"
                          "<@10011>0<@10012>0<@10013>0<@10021>0<@10022>0<@10023>4<OK>\r\n"
                          "{FS}\r\n#ECHO(program done)\r\n";
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(model, dir.File("fold.mod")), "");
    std::ofstream(dir.File("sweep.prg"), std::ios::binary) << program;
    const TarkoRun run = RunTarko(dir.path, {"fold.mod", "-P", "sweep.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("program done"), std::string::npos) << run.out;
    const TarkoRun check =
        RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"check", "fold.mod"});
    EXPECT_EQ(check.status, 0) << check.out << check.err;

    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("fold.mod").c_str(), &s));
    auto node = [](int32_t id) {
        NodeRecord n{};
        EXPECT_TRUE(Db_Read(id, &n));
        return n;
    };
    for (int32_t id : {1, 2, 3, 4}) EXPECT_NEAR(node(id).z, 2.0, 1e-9) << "node " << id;
    for (int32_t id : {2, 3, 5, 6}) EXPECT_NEAR(node(id).x, 3.0, 1e-9) << "node " << id;
    // The band: 8 nodes around the square in three rings, 8 plates in each of two layers.
    EXPECT_EQ(CopyProgramIds(DBT_NODE).size(), 6u + 3 * 8);
    EXPECT_EQ(CopyProgramIds(DBT_ELEMENT).size(), 2u + 2 * 8);
    ModelDirect_Reset();
}

// The advanced extrusion from the Generation Options: an offset of 5 along Z, then along a vector
// of 10 in two elements of even spacing; the element layers run from z = 5 to 10 and 10 to 15 while
// the plates stay; leaving the steps keeps the source elements (No).
TEST(CopyProgram, AdvancedExtrusionOffsetsThenExtrudesInSteps)
{
    const char* model = "material 1 E=1 nu=0.3\nproperty 1 PLATE 1 1.0\nproperty 2 SOLID 1\n"
                        "node 1 0 0 0\nnode 2 1 0 0\nnode 3 2 0 0\nnode 4 0 1 0\nnode 5 1 1 0\nnode 6 2 1 0\n"
                        "element 1 PLATE Quad4 1 1 2 5 4\nelement 2 PLATE Quad4 1 2 3 6 5\n";
    const char* program = "{~1320}<@11701>1<@11702>2<OK><@19507>2<@11002>2<@12525><SP>"
                          "<@12001><SP><@10011>0<@10012>0<@10013>0<@10021>0<@10022>0<@10023>5<OK>"
                          "<@12002><SP><@10011>0<@10012>0<@10013>0<@10021>0<@10022>0<@10023>10<OK>"
                          "<@11002>2<@10502>1<OK><Esc>#OPT(N)\r\n"
                          "{FS}\r\n#ECHO(program done)\r\n";
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(model, dir.File("adv.mod")), "");
    std::ofstream(dir.File("adv.prg"), std::ios::binary) << program;
    const TarkoRun run = RunTarko(dir.path, {"adv.mod", "-P", "adv.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("program done"), std::string::npos) << run.out;
    const TarkoRun check =
        RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"check", "adv.mod"});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("adv.mod").c_str(), &s));
    EXPECT_EQ(CopyProgramIds(DBT_ELEMENT).size(), 2u + 4);
    EXPECT_EQ(CopyProgramIds(DBT_NODE).size(), 6u + 3 * 6) << "three node layers at z = 5, 10 and 15";
    std::vector<double> heights;
    for (int32_t id : CopyProgramIds(DBT_ELEMENT)) {
        ElementRecord e{};
        int32_t key = id;
        ASSERT_TRUE(Db_Read(key, &e));
        if (e.topology != TOPO_BRICK8) continue;
        NodeRecord b{}, t{};
        int32_t kb = e.node[0], kt = e.node[4];
        ASSERT_TRUE(Db_Read(kb, &b));
        ASSERT_TRUE(Db_ReadAs(DBT_NODE, kt, &t));
        heights.push_back(b.z), heights.push_back(t.z);
    }
    std::sort(heights.begin(), heights.end());
    EXPECT_EQ(heights, (std::vector<double>{5, 5, 10, 10, 10, 10, 15, 15}));
    ModelDirect_Reset();
}
