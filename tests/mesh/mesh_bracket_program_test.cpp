// The built program meshes an L-shaped bracket of plates headless from a program file: a default
// mesh size, then Mesh > Geometry > Surface with dialog 207 answered (quads, merge); the saved mesh
// goes out as a format-2 file that gmsh reads and saves again, meshio counts, and meshqa measures
// (every quadrilateral with a positive scaled Jacobian).
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "platform/cfb/cfb.h"
#include "tests/mesh/mesh_readback.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

// Base plates A (x 0..20) and B (x 20..40) in z = 0, y 0..10; the upright in x = 0, z 0..20,
// sharing line 4 (x = 0) with A and line 2 (x = 20) between A and B. No curve carries a size.
const char* kBracket = R"(title "Bracket plates"
material 1 E=210000 nu=0.3 rho=7.85e-09
property 1 PLATE 1 2
point 1 0 0 0
point 2 20 0 0
point 3 20 10 0
point 4 0 10 0
point 5 40 0 0
point 6 40 10 0
point 7 0 0 20
point 8 0 10 20
line 1 1 2
line 2 2 3
line 3 3 4
line 4 4 1
line 5 2 5
line 6 5 6
line 7 6 3
line 8 1 7
line 9 7 8
line 10 8 4
surface 1 0 1 2 3 4
surface 2 0 5 6 7 2 rev=0001
surface 3 0 8 9 10 4
)";

// Default size 2.5 (at least 3 elements), then the three surfaces in quads with the merge.
const char* kMeshBracketProgram = R"($ bracket
{SMD}<@10501>2.5<@10502>3<OK>
{SGF}<@11701>1<@11702>3<OK><@19507>1<@14002><ON><@14103><ON><@13002><ON><OK>
{FS}
#ECHO(bracket meshed)
)";

std::string MeshBracketProgramTool(const char* name) { return std::string(TARKO_BINARY_DIR) + "/tools/" + name; }

TEST(BracketMeshProgram, SizedPlatesMeshedFromTheMenuPassGmshAndMeshqa)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(kBracket, dir.File("bracket.mod")), "");
    std::ofstream(dir.File("mesh_surfaces.prg")) << kMeshBracketProgram;
    const TarkoRun run = RunTarko(dir.path, {"bracket.mod", "-P", "mesh_surfaces.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("bracket meshed"), std::string::npos) << run.out;

    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("bracket.mod").c_str(), &s));
    const MeshSnapshot m = MeshTest_Read();
    ModelDirect_Reset();
    Cfb_Reset();
    // 8 x 4 quads on each base plate, 4 x 8 on the upright; 3 x 45 grid nodes less the 5 + 5
    // merged on the two shared lines.
    EXPECT_EQ(m.elements.size(), 96u);
    EXPECT_EQ(m.nodes.size(), 125u);
    std::set<int32_t> surfaces;
    for (const auto& [id, e] : m.elements) {
        EXPECT_EQ(e.topology, TOPO_QUAD4) << id;
        EXPECT_EQ(e.property, 1) << id;
        surfaces.insert(e.attachTo);
    }
    EXPECT_EQ(surfaces, (std::set<int32_t>{1, 2, 3}));

    const std::string ours = dir.File("bracket.msh"), back = dir.File("back.msh");
    ASSERT_TRUE(MeshTest_WriteMsh2(m, ours));
    MeshTest_Shell("gmsh " + ours + " -0 -format msh2 -o " + back + " >/dev/null 2>&1");
    const std::string counts =
        MeshTest_Shell("/usr/bin/python3 -c \"import meshio; m = meshio.read('" + back +
                       "'); print(len(m.points), sum(len(c.data) for c in m.cells if c.type == 'quad'))\"");
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(counts.substr(counts.find_first_not_of('\n')), "125 96\n") << "gmsh's copy read by meshio";
    const std::string qa = MeshTest_Shell(MeshBracketProgramTool("meshqa") + " " + back);
    EXPECT_EQ(MeshTest_Figure(qa, "quads"), 96) << qa;
    EXPECT_GT(MeshTest_Figure(qa, "min_scaled_jacobian"), 0.99) << qa;
}

}  // namespace
