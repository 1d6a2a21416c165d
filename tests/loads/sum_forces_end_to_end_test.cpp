// The built program sums the forces of a model whose only load lies on a surface: Tools > Check >
// Sum Forces... played from a program file without a display expands the load onto the surface's
// Quad8 mesh, lists the applied resultant and its moment about the located point, and removes the
// expansion again, so the saved model's load set is as it was.
#include <fstream>

#include "core/db/model_direct.h"
#include "tests/support/fixture_model.h"
#include "tests/loads/expand_fixture.h"
#include "tests/support/tarko_child.h"

namespace {

const char* kSumForces = R"($ sum the forces of the active set about (1, 2, 0), loads on geometry included, then save
{TKF}<@10011>1<@10012>2<@10013>0<OK><OK>
{FS}
#ECHO(sum done)
)";

TEST_F(ExpandTest, SumForcesCommandListsTheExpandedResultant)
{
    const int32_t s = Quad(SURF_BILINEAR, {0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0});
    SurfaceMesh(s, 2.0, 1.0, 4, 2, TOPO_QUAD8);
    GeometryLoadRecord g = GeomLoad(162, s, 0, 0, -3.0);  // -3 per unit area over an area of 2
    g.midsideAdjust = 1;
    StoreGeom(g);
    const auto before = Dump();
    Fixture_RecountReferences();  // the mesh was written directly
    ASSERT_TRUE(ModelDirect_Save());
    ModelDirect_Reset();

    std::ofstream(dir + "/sum.prg") << kSumForces;
    const TarkoRun run = RunTarko(dir, {"model.mod", "-P", "sum.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("sum done"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Summation of Forces, Moments and Pressures for Set 1 (CSys 0)"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("Forces             FX =           0.  FY =           0.  FZ =          -6."),
              std::string::npos)
        << run.out;
    // The resultant acts at the surface's centre (1, 0.5, 0): its arm from (1, 2, 0) is (0, -1.5, 0).
    EXPECT_NE(run.out.find("Moments            MX =           9.  MY =           0.  MZ =           0."),
              std::string::npos)
        << run.out;

    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    ASSERT_TRUE(ModelDirect_Open((dir + "/model.mod").c_str(), &settings));
    EXPECT_EQ(Dump(), before);
}

}  // namespace
