// The built program creates and edits loads from a program file: a force entered in a cylindrical
// system (stored as global components, shown back in that system on edit), an enforced displacement
// in one direction, a pressure per corner, a directional heat flux and a convection
// on element faces, and a cancelled entry that stores nothing. The saved records are compared field
// by field and byte by byte with what each entry must give.
#include <cmath>
#include <cstring>
#include <fstream>

#include "core/db/model_direct.h"
#include "core/model_header.h"
#include "tests/loads/load_fixture.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

const char* kPlate = R"(title "Load plate"
csys 3 cyl 0 0 0 0 0 0 title="Cyl"
material 1 E=210000 nu=0.3 k=45 title="Steel"
property 1 PLATE 1 2.5 title="Plate"
node 1 0 0 0
node 2 1 0 0
node 3 2 0 0
node 4 0 1 0
node 5 1 1 0
node 6 2 1 0
element 1 PLATE Quad4 1 1 2 5 4
element 2 PLATE Quad4 1 2 3 6 5
loadset 1 title="Loads"
)";

const char* kLoads = R"($ force in cylindrical system 3 on nodes 5 and 6 (R 0, T 10, Z -5)
{MDN}<@11701>5<@11702>6<OK><@10501>0<@10502>10<@10503>-5<@19501>3<OK><Esc>
$ enforced displacement in Z only
{MDN}<@11701>1<OK><@18000><~2><@13101><OFF><@13102><OFF><@13103><ON><@10503>0.5<OK><Esc>
$ a cancelled entry stores nothing
{MDN}<@11701>2<OK><@10501>99<Esc>
$ pressure per corner on face 1 of element 1
{MDE}<@11701>1<OK><@18000><~1><@13001><ON><@10501>1<@10502>2<@10503>3<@10504>4<OK><@11710>1<OK><Esc>
$ directional heat flux on face 1 of element 2, direction (0, 0, 1)
{MDE}<@11701>2<OK><@18000><~5><@13001><ON><@10501>7<@10502>0.5<@10503>30<OK><@10501>0<@10502>0<@10503>1<OK><@11710>1<OK><Esc>
$ convection on edge face 3 of element 2
{MDE}<@11701>2<OK><@18000><~6><@10501>5<@10503>20<OK><@11710>3<OK><Esc>
$ edit the force on node 5: T becomes 20 while R and Z stay as shown
{ODD}<@13002><ON><OK><@11701>5<OK><@10502>20<OK>
{FS}
#ECHO(loads done)
)";

LoadRecord Blank(int32_t kind, int32_t entity, uint16_t color)
{
    LoadRecord r;
    std::memset(&r, 0, sizeof r);
    r.kind = kind;
    r.entity = entity;
    r.color = color;
    r.layer = 1;
    return r;
}

// Everything but the three rotated components byte for byte; those to rounding.
void ExpectRotated(const LoadRecord& got, LoadRecord want, const double global[3])
{
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(got.value[i], global[i], 1e-12) << i;
        want.value[i] = got.value[i];
    }
    EXPECT_EQ(std::memcmp(&got, &want, sizeof want), 0);
}

}  // namespace

TEST(LoadCreateEndToEnd, KindsStoredAsEnteredAndEditedInTheirSystem)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(kPlate, dir.File("plate.mod")), "");
    std::ofstream(dir.File("loads.prg")) << kLoads;
    const TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "loads.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("loads done"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("2 Load(s) Created."), std::string::npos) << run.out;

    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    ASSERT_TRUE(ModelDirect_Open(dir.File("plate.mod").c_str(), &settings));
    const uint16_t color = Db_Header()->defaultColor[DBT_LOAD_SET];
    ASSERT_EQ(LoadTest::Ids(DBT_LOAD, 1), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
    LoadRecord got[7];
    for (int32_t id = 1; id <= 6; ++id) ASSERT_TRUE(ScratchModelTest::Get(DBT_LOAD, 1, id, &got[id]));

    // Forces: global components at the node, the entered system kept. Node 5 lies at 45 degrees
    // (edited to T = 20), node 6 at atan(1/2).
    LoadRecord force = Blank(1, 5, color);
    force.csys = 3;
    force.dir[0] = force.dir[1] = force.dir[2] = 1;
    const double s45 = std::sqrt(0.5), a6 = std::atan2(1.0, 2.0);
    const double at5[3] = {-20 * s45, 20 * s45, -5}, at6[3] = {-10 * std::sin(a6), 10 * std::cos(a6), -5};
    ExpectRotated(got[1], force, at5);
    force.entity = 6;
    ExpectRotated(got[2], force, at6);

    LoadRecord disp = Blank(3, 1, color);
    disp.dir[2] = 1;
    disp.value[2] = 0.5;
    LoadRecord pressure = Blank(42, 1, color);
    pressure.dir[0] = 1;
    pressure.option[0] = 1;
    for (int i = 0; i < 4; ++i) pressure.value[i] = i + 1;
    LoadRecord flux = Blank(44, 2, color);
    flux.dir[0] = 1;
    flux.option[0] = 1;
    flux.value[0] = 7;
    flux.value[1] = 0.5;
    flux.value[2] = 30;
    flux.value2[2] = 1;
    LoadRecord convection = Blank(45, 2, color);
    convection.dir[0] = 3;
    convection.value[0] = 5;
    convection.value[2] = 20;
    const LoadRecord* want[] = {&disp, &pressure, &flux, &convection};
    for (int32_t k = 0; k < 4; ++k)
        EXPECT_EQ(std::memcmp(&got[3 + k], want[k], sizeof(LoadRecord)), 0) << "load " << 3 + k;
    EXPECT_TRUE(LoadTest::Ids(DBT_NODAL_TEMP, 1).empty());
    ModelDirect_Reset();
    Cfb_Reset();
}
