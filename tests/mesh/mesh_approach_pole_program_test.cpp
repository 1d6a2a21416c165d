// Mesh Control > Approach On Surface headless from a program file on a solid cone made in the
// program: three corners are given near the base and at the apex, and every cone face whose
// parameters collapse at the apex keeps the apex's point as its first corner (the apex of a
// three-corner mesh), whatever place the apex had among the given corners.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/records/point_record.h"
#include "core/records/surface_record.h"
#include "mesh/mesh_attributes.h"
#include "platform/cfb/cfb.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

TEST(MeshApproachProgram, AConesApexBecomesTheFirstCornerOfItsFaces)
{
    TempFolder dir;
    // Points 101 to 103 only locate the corners: the base's two sides and, second, the apex.
    ASSERT_EQ(BuildModelFromText("title \"Cone\"\npoint 101 2 0 0\npoint 102 0 0 3\npoint 103 -2 0 0\n",
                                 dir.File("cone.mod")),
              "");
    std::ofstream(dir.File("approach.prg"))
        << "#DELAY(1)\n{ESP}<@14004><SP><@10501>2<@10502>0<@10503>3<OK>\n"
           "{SMO}<@11701>1<@11702>99<OK><@14005><ON><@11151>101<@11152>102<@11153>103<OK>\n{FS}\n#ECHO(approach done)\n";
    const TarkoRun run = RunTarko(dir.path, {"cone.mod", "-P", "approach.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_NE(run.out.find("approach done"), std::string::npos) << run.out;

    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    ASSERT_TRUE(ModelDirect_Open(dir.File("cone.mod").c_str(), &settings));
    int32_t apex = 0;
    for (int32_t id : Db_Ids(DBT_POINT)) {
        PointRecord p;
        if (id > 103 && Db_Read(id, &p) && std::fabs(p.z - 3) < 1e-9 && std::hypot(p.x, p.y) < 1e-9) apex = id;
    }
    ASSERT_GT(apex, 0) << "the cone made no point at its apex";
    int32_t faces = 0, apexFaces = 0;
    for (int32_t id : Db_Ids(DBT_SURFACE)) {
        SurfaceRecord s;
        if (!Db_Read(id, &s) || s.kind != SURF_SOLID_FACE) continue;
        ++faces;
        EXPECT_EQ(s.meshApproach, APPROACH_MAPPED_THREE_CORNER) << "surface " << id;
        const std::vector<int32_t> corners(s.meshCorner, s.meshCorner + 3);
        for (int32_t c : corners) EXPECT_GT(c, 103) << "surface " << id << ": a corner not on the face";
        if (std::find(corners.begin(), corners.end(), apex) == corners.end()) continue;
        ++apexFaces;
        EXPECT_EQ(corners[0], apex) << "surface " << id << " corners " << corners[0] << " " << corners[1] << " "
                                    << corners[2];
    }
    ModelDirect_Reset();
    Cfb_Reset();
    EXPECT_GT(faces, apexFaces);
    EXPECT_GE(apexFaces, 1);
}
