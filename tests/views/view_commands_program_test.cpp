// The built program plays the view commands from a program file on the 2x2x2 brick block: the
// mouse wheel zooms twice, UnZoom takes one step back, the toolbar turns the view, Autoscale All
// centres it, and every step reaches the saved view.
#include <cmath>
#include <fstream>

#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/records/view_record.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"
#include "tests/views/views_fixture.h"

namespace {

bool ReadFrontView(const std::string& path, ViewRecord* v, double box[6])
{
    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    if (!ModelDirect_Open(path.c_str(), &s)) return false;
    const int32_t id = Db_Header()->windowViews[0];
    for (int32_t k = 0; k < 6; k++) box[k] = Db_Header()->extents[k];
    const bool ok = ScratchModelTest::Get(DBT_VIEW, SET_MAIN, id, v);
    ModelDirect_Reset();
    Cfb_Reset();
    return ok;
}

}  // namespace

TEST(ViewCommandsProgram, WheelUnZoomRotateAndAutoscale)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("brick_2x2x2.txt", dir.File("block.mod")), "");
    std::ofstream(dir.File("zoom.prg")) << "{VN}<OK>\n{~2016}\n{~2269}\n{~2269}\n{~2031}\n{FS}\n#ECHO(zoom done)\n";
    TarkoRun run = RunTarko(dir.path, {"block.mod", "-P", "zoom.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("zoom done"), std::string::npos) << run.out;
    ViewRecord v;
    double box[6];
    ASSERT_TRUE(ReadFrontView(dir.File("block.mod"), &v, box));
    EXPECT_NEAR(v.scale, 1.1, 1e-12);         // two wheel steps, one taken back
    EXPECT_NEAR(v.saved_scale, 1.21, 1e-12);  // UnZoom swapped with the second step
    const double turned[3] = {v.rotation[0], v.rotation[1], v.rotation[2]};

    std::ofstream(dir.File("turn.prg")) << "{~2268}\n{~2263}\n{~2016}\n{FS}\n#ECHO(turn done)\n";
    run = RunTarko(dir.path, {"block.mod", "-P", "turn.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("turn done"), std::string::npos) << run.out;
    ASSERT_TRUE(ReadFrontView(dir.File("block.mod"), &v, box));
    EXPECT_DOUBLE_EQ(v.scale, 1.0);
    for (int32_t k = 0; k < 3; k++) EXPECT_NEAR(v.center[k], (box[2 * k] + box[2 * k + 1]) / 2, 1e-12);
    double change = 0;
    for (int32_t k = 0; k < 3; k++) change += std::fabs(v.rotation[k] - turned[k]);
    EXPECT_GT(change, 1.0);
}
