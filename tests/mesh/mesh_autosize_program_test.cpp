// Automatic sizing from the menu, headless from program files: two unsized plates sharing a curve
// sized through dialog 405 mesh without a free edge along the shared curve; two touching blocks
// sized on their solids through dialog 333 mesh their shared face node for node (both read back
// through gmsh and meshio).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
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

namespace {

// Two blocks made through the Primitives dialog, 2 x 2 x 1 and 0.2 x 2 x 1 beside it from x = 2,
// sized on both solids at element size 0.5 with vertex grading (ratio 1.5) and adjacent
// matching, then every face meshed.
const char* kBlocksModel = "title \"Blocks\"\nmaterial 1 E=2e11 nu=0.3 rho=7800\nproperty 1 PLATE 1 0.002\n";
const char* kBlocksProgram = R"(#DELAY(1)
{ESP}<@14002><SP><@10501>2<@10502>2<@10503>1<OK>
{ESP}<@14002><SP><@14101><SP><@10171>2<@10501>0.2<@10502>2<@10503>1<OK>
{~1364}<@11701>1<@11702>2<OK><@10501>0.5<@13008><ON><@10508>1.5<@13011><ON><OK>
{SGF}<@11701>1<@11702>12<OK><@19507>1<@14002><ON><OK>
{FS}
#ECHO(autosize done)
)";

}  // namespace

// The thin block's edges of 0.2 grade the sizes at the corners of its face on the other block; the
// touching faces are linked all the same and meshed alike: once gmsh has merged the coincident
// nodes of the twelve face meshes, every element of one of the two faces at x = 2 has a twin on
// the other through the same nodes.
const char* kTwinFaces = R"(import meshio, collections, sys
m = meshio.read(sys.argv[1])
faces = collections.defaultdict(list)
for b, tags in zip(m.cells, m.cell_data['gmsh:geometrical']):
    if b.type in ('quad', 'triangle'):
        for q, t in zip(b.data, tags): faces[int(t)].append(tuple(sorted(int(i) for i in q)))
shared = [t for t, el in faces.items() if all(abs(m.points[i][0] - 2.0) < 1e-9 for e in el for i in e)]
twins = len(shared) == 2 and sorted(faces[shared[0]]) == sorted(faces[shared[1]])
print(len(shared), len(faces[shared[0]]) if shared else 0, int(twins))
)";

TEST(AutoSizeProgram, TouchingBlocksSizedOnSolidsMeshAlikeOnTheirSharedFace)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(kBlocksModel, dir.File("blocks.mod")), "");
    std::ofstream(dir.File("autosize.prg")) << kBlocksProgram;
    const TarkoRun run = RunTarko(dir.path, {"blocks.mod", "-P", "autosize.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("autosize done"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Linking Surfaces"), std::string::npos) << run.out;

    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("blocks.mod").c_str(), &s));
    const MeshSnapshot m = MeshTest_Read();
    ModelDirect_Reset();
    Cfb_Reset();
    std::map<int32_t, int32_t> perFace;
    for (const auto& [id, e] : m.elements) perFace[e.attachTo]++;
    EXPECT_EQ(perFace.size(), 12u);

    const std::string ours = dir.File("blocks.msh"), geo = dir.File("merge.geo"), back = dir.File("merged.msh");
    ASSERT_TRUE(MeshTest_WriteMsh2(m, ours));
    std::ofstream(geo) << "Merge \"" << ours << "\";\nCoherence Mesh;\nSave \"" << back << "\";\n";
    std::ofstream(dir.File("twins.py")) << kTwinFaces;
    MeshTest_Shell("gmsh " + geo + " -0 -format msh2 >/dev/null 2>&1");
    const std::string out = MeshTest_Shell("/usr/bin/python3 " + dir.File("twins.py") + " " + back);
    long shared = -1, elements = -1, twins = -1;
    ASSERT_EQ(std::sscanf(out.c_str(), "%ld %ld %ld", &shared, &elements, &twins), 3) << out;
    EXPECT_EQ(shared, 2);
    EXPECT_GT(elements, 0);
    EXPECT_EQ(twins, 1) << "the faces at x = 2 are meshed node for node";
    const std::string qa = MeshTest_Shell(Tool("meshqa") + " " + back);
    auto figure = [&](const char* key) {
        const double v = MeshTest_Figure(qa, key);
        return std::isnan(v) ? 0.0 : v;
    };
    EXPECT_EQ(figure("quads") + figure("triangles"), static_cast<double>(m.elements.size())) << qa;
}
