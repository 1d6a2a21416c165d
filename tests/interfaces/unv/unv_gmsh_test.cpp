// gmsh judges the universal file both ways: a file gmsh writes is read into an empty model and
// compared with meshio's view of the same mesh, and what the writer writes is converted by gmsh and
// compared with the mesh it came from.
#include <cstdio>
#include <string>

#include "tests/interfaces/unv/unv_fixture.h"
#include "tests/mesh/mesh_readback.h"

namespace {

const char* const BOX_GEO =
    "SetFactory(\"OpenCASCADE\");\nBox(1) = {0, 0, 0, 1, 0.5, 0.4};\nMesh.CharacteristicLengthMax = 0.3;\n";

// The comparison's verdict: its last line ("same" or what differs).
std::string Compare(const std::string& expected, const std::string& actual, const std::string& extra = "")
{
    std::string out = MeshTest_Shell("/usr/bin/python3 " + std::string(TARKO_SOURCE_DIR) +
                                     "/tests/interfaces/unv/unv_mesh_compare.py " + expected + " " + actual + " " +
                                     extra + " 2>/dev/null");
    const size_t start = out.find_first_not_of('\n');
    return start == std::string::npos ? out : out.substr(start);
}

// The model as a format-2 mesh: every element of a solid, planar or line topology with the nodes
// of its slots (the comparison takes each cell as a set of nodes).
void WriteModelMsh(const std::string& path)
{
    const MeshSnapshot m = MeshTest_Read();
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fprintf(f, "$MeshFormat\n2.2 0 8\n$EndMeshFormat\n$Nodes\n%zu\n", m.nodes.size());
    for (const auto& [id, n] : m.nodes) std::fprintf(f, "%d %.17g %.17g %.17g\n", id, n.x, n.y, n.z);
    struct Kind {
        int32_t topology, gmshType;
        std::vector<int32_t> slots;
    };
    const Kind kinds[] = {{TOPO_LINE2, 1, {0, 1}},
                          {TOPO_TRIA3, 2, {0, 1, 2}},
                          {TOPO_TRIA6, 9, {0, 1, 2, 4, 5, 6}},
                          {TOPO_TETRA4, 4, {0, 1, 2, 4}},
                          {TOPO_TETRA10, 11, {0, 1, 2, 4, 8, 9, 10, 12, 14, 13}}};
    std::string body;
    size_t count = 0;
    for (const auto& [id, e] : m.elements) {
        for (const Kind& k : kinds) {
            if (e.topology != k.topology) continue;
            body += std::to_string(id) + " " + std::to_string(k.gmshType) + " 2 0 0";
            for (int32_t s : k.slots) body += " " + std::to_string(e.node[s]);
            body += "\n";
            ++count;
        }
    }
    std::fprintf(f, "$EndNodes\n$Elements\n%zu\n%s$EndElements\n", count, body.c_str());
    std::fclose(f);
}

}  // namespace

TEST_F(UnvTest, GmshFileReadsAsMeshioSeesIt)
{
    Write("box.geo", BOX_GEO);
    MeshTest_Shell("cd " + dir +
                   " && gmsh -3 box.geo -order 2 -o box.unv > /dev/null 2>&1 && gmsh -3 box.geo -order 2 "
                   "-format msh22 -o box.msh > /dev/null 2>&1");
    ASSERT_TRUE(Unv_ReadFile(File("box.unv").c_str()));
    int32_t tetra10 = 0, tria6 = 0, line2 = 0;
    for (const auto& [id, e] : MeshTest_Read().elements) {
        tetra10 += e.elemType == ELEM_SOLID_PARABOLIC && e.topology == TOPO_TETRA10;
        tria6 += e.elemType == ELEM_PLATE_PARABOLIC && e.topology == TOPO_TRIA6;
        line2 += e.elemType == ELEM_BEAM && e.topology == TOPO_LINE2;  // gmsh's three-node lines, midside dropped
    }
    EXPECT_GT(tetra10, 0);
    EXPECT_GT(tria6, 0);
    EXPECT_GT(line2, 0);
    EXPECT_TRUE(Printed("Skipping MidNode for Element"));
    WriteModelMsh(File("model.msh"));
    // gmsh's lines have three nodes and ours two: they are counted above, not compared.
    EXPECT_EQ(Compare(File("box.msh"), File("model.msh"), "--skip line3 line"), "same\n");
}

TEST_F(UnvTest, GmshOpensWhatTheWriterWrites)
{
    Write("box.geo", BOX_GEO);
    MeshTest_Shell("cd " + dir + " && gmsh -3 box.geo -order 2 -o box.unv > /dev/null 2>&1");
    ASSERT_TRUE(Unv_ReadFile(File("box.unv").c_str()));
    WriteModel("out.unv");
    WriteModelMsh(File("model.msh"));
    MeshTest_Shell("cd " + dir + " && gmsh -0 out.unv -format msh22 -o back.msh > /dev/null 2>&1");
    EXPECT_EQ(Compare(File("model.msh"), File("back.msh"), "--tol 1e-15"), "same\n");
}
