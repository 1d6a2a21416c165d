// Automatic sizing from the menu, headless from a program file answering dialog 405: two unsized
// plates sharing a curve get counts from the element size, the surface command meshes them, and
// the saved mesh, read back through gmsh and meshio, has no free edge along the shared curve.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "platform/cfb/cfb.h"
#include "tests/mesh/mesh_readback.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

// A 10 x 6 plate and a 10 x 6 plate beside it on line 2, no mesh sizes anywhere.
const char* kPlates = R"(title "Autosize"
material 1 E=2e11 nu=0.3 rho=7800
property 1 PLATE 1 0.002
point 1 0 0 0
point 2 10 0 0
point 3 10 6 0
point 4 0 6 0
point 5 20 0 0
point 6 20 6 0
line 1 1 2
line 2 2 3
line 3 3 4
line 4 4 1
line 5 2 5
line 6 5 6
line 7 6 3
surface 1 0 1 2 3 4
surface 2 0 5 6 7 2 rev=0001
)";

// Size On Surface with element size 2.5 (10 -> 4 elements, 6 -> 2), then the surface mesh.
const char* kProgram = R"($ autosize
{~1332}<@11701>1<@11702>2<OK><@10501>2.5<OK>
{SGF}<@11701>1<@11702>2<OK><@19507>1<@14002><ON><@14103><ON><@13002><ON><OK>
{FS}
#ECHO(autosize done)
)";

std::string Tool(const char* name) { return std::string(TARKO_BINARY_DIR) + "/tools/" + name; }

}  // namespace

TEST(AutoSizeProgram, SizedPlatesMeshWithoutAFreeEdgeBetweenThem)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(kPlates, dir.File("blocks.mod")), "");
    std::ofstream(dir.File("autosize.prg")) << kProgram;
    const TarkoRun run = RunTarko(dir.path, {"blocks.mod", "-P", "autosize.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("autosize done"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Computing Mesh Sizes..."), std::string::npos) << run.out;

    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("blocks.mod").c_str(), &s));
    const MeshSnapshot m = MeshTest_Read();
    ModelDirect_Reset();
    Cfb_Reset();
    // Two 4 x 2 grids: 15 nodes each, the 3 on line 2 shared.
    EXPECT_EQ(m.nodes.size(), 27u);
    EXPECT_EQ(m.elements.size(), 16u);

    const std::string ours = dir.File("blocks.msh"), back = dir.File("back.msh");
    ASSERT_TRUE(MeshTest_WriteMsh2(m, ours));
    MeshTest_Shell("gmsh " + ours + " -0 -format msh2 -o " + back + " >/dev/null 2>&1");
    // Edges used by one quad only, after gmsh's copy is read by meshio: the outer boundary alone.
    const std::string free = MeshTest_Shell(
        "/usr/bin/python3 -c \"import meshio, collections; m = meshio.read('" + back +
        "'); c = collections.Counter(tuple(sorted((int(q[i]), int(q[(i + 1) % 4])))) for b in m.cells if b.type == 'quad'"
        " for q in b.data for i in range(4)); print(sum(1 for v in c.values() if v == 1))\"");
    ASSERT_FALSE(free.empty());
    EXPECT_EQ(free.substr(free.find_first_not_of('\n')), "20\n") << "free edges";
    const std::string qa = MeshTest_Shell(Tool("meshqa") + " " + back);
    EXPECT_EQ(MeshTest_Figure(qa, "quads"), 16) << qa;
}
