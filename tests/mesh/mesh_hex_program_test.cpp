// "He&xMesh from Elements..." end to end, headless from program files: two equal 4 x 4 caps (the
// top numbered the other way round) matched after Yes, four layers of sides built, and the sweep
// gives the brick and node counts of gmsh's extrusion of the same square, with positive scaled
// Jacobians by meshqa; with midside nodes a 20 x 1 x 1 cantilever of Brick20 goes through meshio
// to a deck that CalculiX solves, its tip deflection within 2 percent of beam theory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "platform/cfb/cfb.h"
#include "tests/mesh/mesh_readback.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

std::string MeshHexProgramTool(const char* name) { return std::string(TARKO_BINARY_DIR) + "/tools/" + name; }

// Two n x n caps of PLOT_PLANAR quads: the base in the plane across the sweep at 0, the top at
// length, its nodes numbered from the far corner. axis 2 sweeps along Z, axis 0 along X.
std::string Caps(int32_t n, double width, double length, int32_t axis)
{
    std::ostringstream t;
    t << "title \"Caps\"\nmaterial 1 E=200000 nu=0.3\nproperty 1 SOLID 1\n";
    auto point = [&](double u, double v, double w) {
        std::ostringstream p;
        if (axis == 2) p << u << " " << v << " " << w;
        else p << w << " " << u << " " << v;
        return p.str();
    };
    const int32_t row = n + 1, top = 1000;
    for (int32_t j = 0; j <= n; j++)
        for (int32_t i = 0; i <= n; i++) {
            t << "node " << 1 + i + row * j << " " << point(i * width / n, j * width / n, 0) << "\n";
            t << "node " << top + row * row - (i + row * j) << " " << point(i * width / n, j * width / n, length)
              << "\n";
        }
    int32_t e = 1;
    for (int32_t j = 0; j < n; j++)
        for (int32_t i = 0; i < n; i++) {
            const int32_t a = 1 + i + row * j;
            t << "element " << e++ << " PLOT_PLANAR Quad4 0 " << a << " " << a + 1 << " " << a + 1 + row << " "
              << a + row << "\n";
        }
    for (int32_t j = 0; j < n; j++)
        for (int32_t i = 0; i < n; i++) {
            auto id = [&](int32_t ii, int32_t jj) { return top + row * row - (ii + row * jj); };
            t << "element " << e++ << " PLOT_PLANAR Quad4 0 " << id(i, j) << " " << id(i + 1, j) << " "
              << id(i + 1, j + 1) << " " << id(i, j + 1) << "\n";
        }
    return t.str();
}

std::string Program(int32_t n, int32_t layers, bool midside)
{
    std::ostringstream p;
    p << "$ hex mesh between two caps\n{~1385}<@11701>1<@11702>" << n * n << "<OK><@11701>" << n * n + 1 << "<@11702>"
      << 2 * n * n << "<OK>#OPT(Y)<@11001>" << layers << "<OK><@19507>1" << (midside ? "<@13001><ON>" : "")
      << "<OK>\n{FS}\n#ECHO(hex mesh done)\n";
    return p.str();
}

MeshSnapshot RunAndRead(TempFolder& dir, const std::string& model, const std::string& program)
{
    EXPECT_EQ(BuildModelFromText(model, dir.File("caps.mod")), "");
    std::ofstream(dir.File("hex_from_elements.prg")) << program;
    const TarkoRun run = RunTarko(dir.path, {"caps.mod", "-P", "hex_from_elements.prg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("hex mesh done"), std::string::npos) << run.out;
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    EXPECT_TRUE(ModelDirect_Open(dir.File("caps.mod").c_str(), &s));
    MeshSnapshot m = MeshTest_Read();
    ModelDirect_Reset();
    Cfb_Reset();
    return m;
}

TEST(HexFromElementsProgram, FourByFourCapsGiveGmshExtrusionCounts)
{
    TempFolder dir;
    const MeshSnapshot m = RunAndRead(dir, Caps(4, 4, 4, 2), Program(4, 4, false));
    // The caps went with the good mesh; the temporary sides were never kept.
    ASSERT_EQ(m.elements.size(), 64u);
    EXPECT_EQ(m.nodes.size(), 125u);
    for (const auto& [id, e] : m.elements) {
        EXPECT_EQ(e.topology, TOPO_BRICK8) << id;
        EXPECT_EQ(e.property, 1) << id;
    }
    const std::string ours = dir.File("ours.msh");
    ASSERT_TRUE(MeshTest_WriteSolidMsh2(m, ours));
    const std::string qa = MeshTest_Shell(MeshHexProgramTool("meshqa") + " " + ours);
    EXPECT_EQ(MeshTest_Figure(qa, "hexes"), 64) << qa;
    EXPECT_EQ(MeshTest_Figure(qa, "inverted_hex"), 0) << qa;
    EXPECT_GT(MeshTest_Figure(qa, "min_scaled_jacobian_hex"), 0.99) << qa;
    EXPECT_NEAR(MeshTest_GmshWorstJacobianRatio(dir.File("quality.geo"), ours), 1.0, 1e-6)
        << "gmsh's measure of our bricks";

    // gmsh's extrusion of the same square in four recombined layers.
    const std::string geo = dir.File("square.geo"), theirs = dir.File("theirs.msh");
    std::ofstream(geo) << "Point(1)={0,0,0};Point(2)={4,0,0};Point(3)={4,4,0};Point(4)={0,4,0};\n"
                          "Line(1)={1,2};Line(2)={2,3};Line(3)={3,4};Line(4)={4,1};\n"
                          "Curve Loop(1)={1,2,3,4};Plane Surface(1)={1};\n"
                          "Transfinite Curve{1,2,3,4}=5;Transfinite Surface{1};Recombine Surface{1};\n"
                          "Extrude{0,0,4}{Surface{1};Layers{4};Recombine;}\n";
    MeshTest_Shell("gmsh -3 -nt 1 -format msh2 -save_all -o " + theirs + " " + geo + " >/dev/null 2>&1");
    const std::string counts =
        MeshTest_Shell("/usr/bin/python3 -c \"import meshio; m = meshio.read('" + theirs +
                       "'); print(len(m.points), sum(len(c.data) for c in m.cells if c.type == 'hexahedron'))\"");
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(counts.substr(counts.find_first_not_of('\n')), "125 64\n");
    const std::string qaTheirs = MeshTest_Shell(MeshHexProgramTool("meshqa") + " " + theirs);
    EXPECT_EQ(MeshTest_Figure(qaTheirs, "hexes"), 64) << qaTheirs;
    EXPECT_NEAR(MeshTest_Figure(qaTheirs, "min_scaled_jacobian_hex"), MeshTest_Figure(qa, "min_scaled_jacobian_hex"),
                1e-6);
}

// Clamps the parabolic beam m (length L along X, a 1 x 1 section) at x = 0, loads its tip face
// along -Z with P shared by its 21 nodes, goes through meshio to an Abaqus deck that CalculiX
// solves, and checks the mean tip deflection against PL^3/3EI within 2 percent.
void ExpectCantileverTipDeflection(const TempFolder& dir, const MeshSnapshot& m, double L, double E, double P)
{
    const std::string msh = dir.File("beam.msh"), inp = dir.File("mesh.inp");
    ASSERT_TRUE(MeshTest_WriteSolidMsh2(m, msh));
    MeshTest_Shell("/usr/bin/python3 -c \"import meshio; meshio.write('" + inp + "', meshio.read('" + msh +
                   "'), file_format='abaqus')\"");
    std::ifstream in(inp);
    std::stringstream deck;
    deck << in.rdbuf();
    ASSERT_NE(deck.str().find("C3D20"), std::string::npos) << deck.str().substr(0, 400);
    // Clamped at x = 0; the tip load shared by the tip face nodes; deflection along -Z.
    std::vector<int32_t> fixed, tip;
    for (const auto& [id, n] : m.nodes) {
        if (std::fabs(n.x) < 1e-9) fixed.push_back(id);
        if (std::fabs(n.x - L) < 1e-9) tip.push_back(id);
    }
    ASSERT_EQ(tip.size(), 21u);
    // meshio numbers the nodes 1.. in the order it read them, which is ours.
    std::map<int32_t, int32_t> number;
    int32_t k = 1;
    for (const auto& [id, n] : m.nodes) number[id] = k++;
    std::ofstream job(dir.File("beam.inp"));
    // meshio writes an element's 21 entries on one line; CalculiX reads at most 16 a line, so the
    // rest goes on a continuation line.
    std::istringstream lines(deck.str());
    bool heading = false;
    for (std::string line; std::getline(lines, line);) {
        // The heading's free text is left out: CalculiX takes its second line for data.
        if (!line.empty() && line[0] == '*') heading = line.rfind("*HEADING", 0) == 0;
        if (heading) continue;
        // CalculiX reads a number of at most 20 characters: coordinates are written shorter.
        int32_t id;
        double x, y, z;
        if (!line.empty() && line[0] != '*' && std::sscanf(line.c_str(), "%d, %lf, %lf, %lf", &id, &x, &y, &z) == 4 &&
            std::count(line.begin(), line.end(), ',') == 3) {
            char buf[128];
            std::snprintf(buf, sizeof buf, "%d, %.12g, %.12g, %.12g", id, x, y, z);
            line = buf;
        }
        size_t commas = 0, cut = std::string::npos;
        for (size_t i = 0; i < line.size(); i++)
            if (line[i] == ',' && ++commas == 16) cut = i;
        // meshio names the 20-node brick by its hybrid variant; the plain one is what is solved.
        if (line.rfind("*ELEMENT", 0) == 0) line = "*ELEMENT, TYPE=C3D20";
        if (!line.empty() && line[0] != '*' && cut != std::string::npos)
            line = line.substr(0, cut + 1) + "\n" + line.substr(cut + 1);
        job << line << "\n";
    }
    job << "\n*ELSET, ELSET=ALL, GENERATE\n1, " << m.elements.size() << ", 1\n";
    job << "*NSET, NSET=FIXED\n";
    for (int32_t id : fixed) job << number[id] << ",\n";
    job << "*NSET, NSET=TIP\n";
    for (int32_t id : tip) job << number[id] << ",\n";
    job << "*MATERIAL, NAME=STEEL\n*ELASTIC\n"
        << E << ", 0.3\n*SOLID SECTION, ELSET=ALL, MATERIAL=STEEL\n"
        << "*BOUNDARY\nFIXED, 1, 3\n*STEP\n*STATIC\n*CLOAD\n";
    for (int32_t id : tip) job << number[id] << ", 3, " << -P / tip.size() << "\n";
    job << "*NODE PRINT, NSET=TIP\nU\n*END STEP\n";
    job.close();
    MeshTest_Shell("cd " + dir.path + " && ccx beam > ccx.log 2>&1");
    std::ifstream dat(dir.File("beam.dat"));
    ASSERT_TRUE(dat.good()) << MeshTest_Shell("tail -20 " + dir.File("ccx.log"));
    std::string line;
    double sum = 0;
    int32_t count = 0;
    bool in_block = false;
    while (std::getline(dat, line)) {
        if (line.find("displacements") != std::string::npos) in_block = true;
        int32_t node;
        double ux, uy, uz;
        if (in_block && std::sscanf(line.c_str(), "%d %lf %lf %lf", &node, &ux, &uy, &uz) == 4) {
            sum += uz;
            count++;
        }
    }
    ASSERT_EQ(count, 21) << MeshTest_Shell("grep -n -A2 \"^\\*\" " + dir.File("beam.inp") +
                                           " | head -4; grep -B3 -A6 ERROR " + dir.File("ccx.log"));
    const double beam = P * L * L * L / (3 * E * (1.0 / 12));
    EXPECT_NEAR(-sum / count / beam, 1.0, 0.02) << "tip " << -sum / count << " beam theory " << beam;
}

TEST(HexFromElementsProgram, ParabolicCantileverSolvedByCalculix)
{
    TempFolder dir;
    const double L = 20, E = 200000, P = 1;
    const MeshSnapshot m = RunAndRead(dir, Caps(2, 1, L, 0), Program(2, 20, true));
    ASSERT_EQ(m.elements.size(), 80u);
    for (const auto& [id, e] : m.elements) ASSERT_EQ(e.topology, TOPO_BRICK20) << id;
    // Corners 3 x 3 x 21, midsides on the 12 x 21 + 9 x 20 ... edges: counted as unique edges.
    ExpectCantileverTipDeflection(dir, m, L, E, P);
}

}  // namespace

namespace {

// A solid element as the base: the nodes of its top face picked, that face becomes a temporary
// base element, and two layers are swept up to a single quad; the brick itself stays.
TEST(HexFromElementsProgram, SolidElementFaceServesAsBase)
{
    TempFolder dir;
    const char* model = R"(title "Brick and cap"
material 1 E=200000 nu=0.3
property 1 SOLID 1
node 1 0 0 0
node 2 1 0 0
node 3 1 1 0
node 4 0 1 0
node 5 0 0 1
node 6 1 0 1
node 7 1 1 1
node 8 0 1 1
node 11 0 0 3
node 12 1 0 3
node 13 1 1 3
node 14 0 1 3
element 1 SOLID Brick8 1 1 2 3 4 5 6 7 8
element 2 PLOT_PLANAR Quad4 0 11 12 13 14
)";
    const char* program = "$ hex mesh from a brick face\n{~1385}<@11701>1<@11702>1<OK><@11701>5<@11702>8<OK>"
                          "<@11701>2<@11702>2<OK>#OPT(Y)<@11001>2<OK><@19507>1<OK>\n{FS}\n#ECHO(hex mesh done)\n";
    const MeshSnapshot m = RunAndRead(dir, model, program);
    ASSERT_EQ(m.elements.size(), 3u);
    EXPECT_EQ(m.nodes.size(), 16u);
    int32_t onFace = 0;
    for (const auto& [id, e] : m.elements) {
        EXPECT_EQ(e.topology, TOPO_BRICK8) << id;
        for (int32_t k = 0; k < 8; k++) onFace += e.node[k] >= 5 && e.node[k] <= 8;
    }
    EXPECT_EQ(onFace, 8);  // the brick's four and the first new layer's four
    const std::string ours = dir.File("ours.msh");
    ASSERT_TRUE(MeshTest_WriteSolidMsh2(m, ours));
    const std::string qa = MeshTest_Shell(MeshHexProgramTool("meshqa") + " " + ours);
    EXPECT_EQ(MeshTest_Figure(qa, "inverted_hex"), 0) << qa;
}

}  // namespace

namespace {

// Cancelling the options after the sides were built leaves the model as it was: the caps, no
// temporary sides and no stray side-ring nodes.
TEST(HexFromElementsProgram, CancelledOptionsLeaveTheModelAsItWas)
{
    TempFolder dir;
    const char* program = "$ hex mesh cancelled\n{~1385}<@11701>1<@11702>16<OK><@11701>17<@11702>32<OK>#OPT(Y)"
                          "<@11001>4<OK><Esc>\n{FS}\n#ECHO(hex mesh done)\n";
    const MeshSnapshot m = RunAndRead(dir, Caps(4, 4, 4, 2), program);
    EXPECT_EQ(m.elements.size(), 32u);
    EXPECT_EQ(m.nodes.size(), 50u);
    for (const auto& [id, e] : m.elements) EXPECT_EQ(e.topology, TOPO_QUAD4) << id;
}

}  // namespace

// "&HexMesh Solids..." headless: a 4 x 4 x 4 block made through the Primitives dialog, the default
// mesh size 1, and the command on the model's only solid (taken without a selection) with the
// solid property chosen in its dialog: gmsh's extrusion counts, no inverted brick, no surface
// element left.
std::string BlockProgram(const std::string& hexDialog)
{
    return "#DELAY(1)\n{ESP}<@14002><SP><@10501>4<@10502>4<@10503>4<OK>\n{SMD}<@10501>1<@10502>1<OK>\n{~1384}" +
           hexDialog + "\n{FS}\n#ECHO(hex mesh done)\n";
}
const char* const BLOCK_MODEL = "title \"Block\"\nmaterial 1 E=200000 nu=0.3\nproperty 1 SOLID 1\n";

TEST(HexSolidsProgram, BlockFromThePrimitivesDialog)
{
    TempFolder dir;
    const MeshSnapshot m = RunAndRead(dir, BLOCK_MODEL, BlockProgram("<@19507>1<OK>"));
    ASSERT_EQ(m.elements.size(), 64u);
    EXPECT_EQ(m.nodes.size(), 125u);
    for (const auto& [id, e] : m.elements) {
        EXPECT_EQ(e.topology, TOPO_BRICK8) << id;
        EXPECT_EQ(e.property, 1) << id;
        EXPECT_EQ(e.attachTo, 1) << id;
    }
    const std::string ours = dir.File("block.msh");
    ASSERT_TRUE(MeshTest_WriteSolidMsh2(m, ours));
    const std::string qa = MeshTest_Shell(MeshHexProgramTool("meshqa") + " " + ours);
    EXPECT_EQ(MeshTest_Figure(qa, "hexes"), 64) << qa;
    EXPECT_EQ(MeshTest_Figure(qa, "inverted_hex"), 0) << qa;
    EXPECT_GT(MeshTest_Figure(qa, "min_scaled_jacobian_hex"), 0.99) << qa;
}

// The further options (dialog 284) opened from the command's dialog: with "Delete Surface
// Elements" switched off there, the 96 face quadrilaterals stay beside the 64 bricks.
TEST(HexSolidsProgram, FurtherOptionsKeepTheSurfaceElements)
{
    TempFolder dir;
    const MeshSnapshot m = RunAndRead(dir, BLOCK_MODEL, BlockProgram("<@19507>1<@12004><PUSH><@13008><OFF><OK><OK>"));
    int32_t bricks = 0, quads = 0;
    for (const auto& [id, e] : m.elements) {
        bricks += e.topology == TOPO_BRICK8;
        quads += e.topology == TOPO_QUAD4;
    }
    EXPECT_EQ(bricks, 64);
    EXPECT_EQ(quads, 96);
    EXPECT_EQ(m.nodes.size(), 125u);
}

// Parabolic bricks from the solids command: a 20 x 1 x 1 block at the default size 0.5 swept
// with "Midside Nodes" into 160 Brick20, solved by CalculiX as a cantilever.
TEST(HexSolidsProgram, ParabolicBlockSolvedByCalculix)
{
    TempFolder dir;
    const std::string program = "#DELAY(1)\n{ESP}<@14002><SP><@10501>20<@10502>1<@10503>1<OK>\n"
                                "{SMD}<@10501>0.5<@10502>1<OK>\n{~1384}<@19507>1<@13001><ON><OK>\n{FS}\n"
                                "#ECHO(hex mesh done)\n";
    const MeshSnapshot m = RunAndRead(dir, BLOCK_MODEL, program);
    ASSERT_EQ(m.elements.size(), 160u);
    for (const auto& [id, e] : m.elements) ASSERT_EQ(e.topology, TOPO_BRICK20) << id;
    ExpectCantileverTipDeflection(dir, m, 20, 200000, 1);
}
