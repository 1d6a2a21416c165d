// gmsh judges the universal file both ways: a file gmsh writes is read into an empty model and
// compared with meshio's view of the same mesh, and what the writer writes is converted by gmsh and
// compared with the mesh it came from.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/interfaces/unv/unv_fixture.h"
#include "tests/mesh/mesh_readback.h"
#include "tests/support/tarko_child.h"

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
    EXPECT_TRUE(Printed("Skipping MidNode for ")) << "named once for the file, with the count";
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

// gmsh's files of physical groups and of second-order cells (three-node lines, nine-node quads and
// 27-node bricks under the linear descriptors): the model takes no groups and keeps the corners,
// and each drop is named once with the counts meshio finds in gmsh's own mesh of the geometry.
TEST_F(UnvTest, GmshGroupsAndSecondOrderCellsAreNamedWithMeshiosCounts)
{
    if (std::system("command -v gmsh > /dev/null 2>&1 && /usr/bin/python3 -c 'import meshio' > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "gmsh or meshio is not installed";
    Write("blk.geo",
          "Point(1) = {0, 0, 0, 1}; Point(2) = {2, 0, 0, 1}; Point(3) = {2, 1, 0, 1}; Point(4) = {0, 1, 0, 1};\n"
          "Line(1) = {1, 2}; Line(2) = {2, 3}; Line(3) = {3, 4}; Line(4) = {4, 1};\n"
          "Curve Loop(1) = {1, 2, 3, 4}; Plane Surface(1) = {1};\n"
          "Transfinite Curve{1, 3} = 4; Transfinite Curve{2, 4} = 3; Transfinite Surface{1}; Recombine Surface{1};\n"
          "Extrude {0, 0, 1} { Surface{1}; Layers{2}; Recombine; }\n"
          "Physical Volume(\"block\") = {1};\nPhysical Surface(\"base\") = {1};\nPhysical Curve(\"edge\") = {1, 2};\n");
    Write("counts.py",
          "import sys, meshio\nm = meshio.read(sys.argv[1])\ngroups = {}\n"
          "for block, tags in zip(m.cells, m.cell_data['gmsh:physical']):\n"
          "    for cell, tag in zip(block.data, tags):\n"
          "        g = groups.setdefault((block.dim, int(tag)), [0, set()])\n"
          "        g[0] += 1\n        g[1].update(cell.tolist())\n"
          "n = lambda t: sum(len(b.data) for b in m.cells if b.type == t)\n"
          "print(len(groups), sum(g[0] for g in groups.values()), sum(len(g[1]) for g in groups.values()),\n"
          "      n('line3'), n('quad9'), n('hexahedron27'))\n");
    MeshTest_Shell("cd " + dir + " && gmsh -3 -order 2 blk.geo -format msh22 -o blk.msh > /dev/null 2>&1");
    long groups = 0, elements = 0, nodes = 0, line3 = 0, quad9 = 0, hex27 = 0;
    ASSERT_EQ(std::sscanf(MeshTest_Shell("cd " + dir + " && /usr/bin/python3 counts.py blk.msh").c_str(),
                          "%ld %ld %ld %ld %ld %ld", &groups, &elements, &nodes, &line3, &quad9, &hex27),
              6);
    ASSERT_EQ(groups, 3);
    ASSERT_GT(line3 * quad9 * hex27, 0);
    for (const int savedNodes : {0, 1}) {
        SCOPED_TRACE(savedNodes ? "groups of nodes and elements" : "groups of elements");
        MeshTest_Shell("cd " + dir + " && gmsh -3 -order 2 blk.geo -format unv -setnumber Mesh.SaveGroupsOfNodes " +
                       std::to_string(savedNodes) + " -o blk.unv > /dev/null 2>&1");
        ClearModel();
        const int32_t before = Msg_LineCount();
        ASSERT_TRUE(Unv_ReadFile(File("blk.unv").c_str())) << LastLine();
        char line[200];
        std::snprintf(line, sizeof line, "Skipping %ld Group(s) of Dataset(s) 2477 (members: %ld Node(s), %ld Element(s)): "
                      "not read", groups, savedNodes ? nodes : 0L, elements);
        EXPECT_TRUE(Printed(line)) << line;
        std::snprintf(line, sizeof line, "Skipping MidNode for %ld Element(s) (Element ", line3);
        EXPECT_TRUE(Printed(line)) << line;
        std::snprintf(line, sizeof line, "Skipping %ld Node(s) of %ld Element(s) past the nodes of their descriptors",
                      5 * quad9 + 19 * hex27, quad9 + hex27);
        EXPECT_TRUE(Printed(line)) << line;
        int32_t lines = 0;
        for (int32_t i = before + 1; i <= Msg_LineCount(); ++i)
            lines += Line(i).find("Skipping") != std::string::npos || Line(i).find("Bad Geometry") != std::string::npos;
        EXPECT_EQ(lines, 3) << "each drop once for the file";
        long quads = 0, bricks = 0, beams = 0;
        for (const auto& [id, e] : MeshTest_Read().elements) {
            quads += e.topology == TOPO_QUAD4 && e.node[4] == 0;
            bricks += e.topology == TOPO_BRICK8;
            beams += e.topology == TOPO_LINE2;
        }
        EXPECT_EQ(quads, quad9);
        EXPECT_EQ(bricks, hex27);
        EXPECT_EQ(beams, line3);
    }
}

// gmsh's third-order files (four-node lines, 16-node quads, 64-node bricks under the linear
// descriptors) put an empty line after each record whose node numbers fill their lines: the
// program, in a process of its own, reads every cell meshio finds with its corners and names the
// nodes past them once, never a line lost inside the elements.
TEST_F(UnvTest, GmshThirdOrderCellsReadWholeThroughTheProgram)
{
    if (std::system("command -v gmsh > /dev/null 2>&1 && /usr/bin/python3 -c 'import meshio' > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "gmsh or meshio is not installed";
    Write("blk.geo",
          "Point(1) = {0, 0, 0, 1}; Point(2) = {2, 0, 0, 1}; Point(3) = {2, 1, 0, 1}; Point(4) = {0, 1, 0, 1};\n"
          "Line(1) = {1, 2}; Line(2) = {2, 3}; Line(3) = {3, 4}; Line(4) = {4, 1};\n"
          "Curve Loop(1) = {1, 2, 3, 4}; Plane Surface(1) = {1};\n"
          "Transfinite Curve{1, 3} = 4; Transfinite Curve{2, 4} = 3; Transfinite Surface{1}; Recombine Surface{1};\n"
          "Extrude {0, 0, 1} { Surface{1}; Layers{2}; Recombine; }\n"
          "Physical Volume(\"block\") = {1};\nPhysical Surface(\"base\") = {1};\nPhysical Curve(\"edge\") = {1, 2};\n");
    Write("counts.py",
          "import sys, meshio\nm = meshio.read(sys.argv[1])\n"
          "n = lambda t: sum(len(b.data) for b in m.cells if b.type == t)\n"
          "print(n('line4'), n('quad16'), n('hexahedron64'))\n");
    MeshTest_Shell("cd " + dir + " && gmsh -3 -order 3 blk.geo -format msh22 -o blk.msh > /dev/null 2>&1 && "
                   "gmsh -3 -order 3 blk.geo -format unv -o blk.unv > /dev/null 2>&1");
    long line4 = 0, quad16 = 0, hex64 = 0;
    ASSERT_EQ(std::sscanf(MeshTest_Shell("cd " + dir + " && /usr/bin/python3 counts.py blk.msh").c_str(), "%ld %ld %ld",
                          &line4, &quad16, &hex64),
              3);
    ASSERT_GT(line4 * quad16 * hex64, 0);
    Write("in.prg", "#DELAY(1)\n{FN}\n{FIM}<@14021><SP><OK>blk.unv<OK>\n<OK>\n<OK>\n{FA}back.mod<OK>\n#ECHO(read done)\n");
    const TarkoRun run = RunTarko(dir, {"-P", "in.prg"});
    EXPECT_NE(run.out.find("read done"), std::string::npos) << run.out << run.err;
    EXPECT_EQ(run.status, 2) << "the groups are not read: " << run.out;
    char line[200];
    std::snprintf(line, sizeof line, "%ld Element(s) Translated.", line4 + quad16 + hex64);
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
    std::snprintf(line, sizeof line, "Skipping %ld Node(s) of %ld Element(s) past the nodes of their descriptors",
                  2 * line4 + 12 * quad16 + 56 * hex64, line4 + quad16 + hex64);
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
    for (const char* unsaid : {"layout", "Bad Geometry", "Does Not Exist"})
        EXPECT_EQ(run.out.find(unsaid), std::string::npos) << unsaid << "\n" << run.out;
    const TarkoRun dump = RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir, {"dump", "back.mod"});
    const std::string key = "type " + std::to_string(DBT_ELEMENT) + ": ";
    const size_t at = dump.out.find(key);
    ASSERT_NE(at, std::string::npos) << dump.out;
    EXPECT_EQ(std::atol(dump.out.c_str() + at + key.size()), line4 + quad16 + hex64) << dump.out;
}
