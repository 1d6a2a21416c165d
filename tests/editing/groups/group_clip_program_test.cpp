// Group, Clipping, Screen headless from a program file in a turned view: the rectangle's planes
// stand on the view's screen directions (vertical and horizontal), not on the global axes, and
// their normals point away from the rectangle.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/db/model_direct.h"
#include "core/model_header.h"
#include "core/records/group_record.h"
#include "core/records/view_record.h"
#include "core/util/vec_math.h"
#include "platform/cfb/cfb.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

}  // namespace

TEST(GroupClipProgram, ScreenRectangleFollowsTheTurnedView)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText("node 1 0 0 0\nnode 2 4 3 1\ngroup 1 title=\"Clipped\"\n", dir.File("clip.mod")), "");
    // Turned twice about the screen's Z axis and once about X; then the rectangle from (0, 0, 0)
    // to (4, 3, 1).
    std::ofstream(dir.File("clip.prg"), std::ios::binary)
        << "{~2268}\r\n{~2268}\r\n{~2266}\r\n"
        << "{~1853}<@14001><ON><@10101>0<@10102>0<@10103>0<@10301>4<@10302>3<@10303>1<OK>\r\n"
        << "{FS}\r\n#ECHO(program done)\r\n";
    const TarkoRun run = RunTarko(dir.path, {"clip.mod", "-P", "clip.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("program done"), std::string::npos) << run.out;

    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("clip.mod").c_str(), &s));
    ViewRecord view{};
    int32_t viewId = Db_Header()->windowViews[0];
    ASSERT_TRUE(Db_Read(viewId, &view));
    GroupRecord g{};
    int32_t groupId = 1;
    ASSERT_TRUE(Db_Read(groupId, &g));
    ModelDirect_Reset();

    double m[3][3];
    Vec_RotationFromAngles(view.rotation[0], view.rotation[1], view.rotation[2], m);
    const double h[3] = {m[0][0], m[1][0], m[2][0]}, v[3] = {m[0][1], m[1][1], m[2][1]};
    ASSERT_LT(std::fabs(h[0]), 0.999) << "the view was not turned";
    EXPECT_EQ(g.planeClipKind, 1);
    const double a[3] = {0, 0, 0}, b[3] = {4, 3, 1}, ab[3] = {4, 3, 1};
    const double* axis[4] = {v, h, v, h};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(g.planeOn[i], 1) << i;
        const double* n = g.planeNormal[i];
        EXPECT_NEAR(std::fabs(Dot(n, axis[i])), 1.0, 1e-9) << "plane " << i + 1;
        // Planes 1 and 2 through A point away from B, planes 3 and 4 through B away from A.
        EXPECT_LE(i < 2 ? Dot(n, ab) : -Dot(n, ab), 0.0) << "plane " << i + 1;
        const double* through = i < 2 ? a : b;
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(g.planePoint[i][k], through[k], 1e-12) << "plane " << i + 1;
    }
}
