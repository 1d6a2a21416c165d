// gmsh meshes become models through tools/peers/msh2fixture.py and dbtool load: a plate with a
// hole, meshed by gmsh in several element shapes and orders, holds the node and element counts
// per type and the coordinates that meshio reads from the mesh file, and every element passes the
// element definition check unrepaired.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "entities/elements/elem_check.h"
#include "tests/support/fixture_model.h"
#include "tests/tools/fixture_records.h"

namespace {

const char* const kPlateWithHole = R"(SetFactory("OpenCASCADE");
Rectangle(1) = {0, 0, 0, 10, 6};
Disk(2) = {5, 3, 0, 1.5};
BooleanDifference(3) = {Surface{1}; Delete;}{Surface{2}; Delete;};
Mesh.MeshSizeMax = 1.2;
)";

// meshio's reading of the mesh: the point count and coordinates, and the cells per type.
const char* const kMeshioReport = R"(import sys, meshio
m = meshio.read(sys.argv[1])
print("points", len(m.points))
for p in m.points:
    print(" ".join("%.17g" % v for v in (list(p) + [0.0] * (3 - len(p)))))
for b in m.cells:
    print("cells", b.type, len(b.data))
)";

int32_t TopologyOfCell(const std::string& type)
{
    static const std::map<std::string, int32_t> kTopo = {
        {"triangle", TOPO_TRIA3},    {"triangle6", TOPO_TRIA6},      {"quad", TOPO_QUAD4},   {"quad8", TOPO_QUAD8},
        {"tetra", TOPO_TETRA4},      {"tetra10", TOPO_TETRA10},      {"wedge", TOPO_WEDGE6}, {"wedge15", TOPO_WEDGE15},
        {"hexahedron", TOPO_BRICK8}, {"hexahedron20", TOPO_BRICK20}, {"line", TOPO_LINE2}};
    auto it = kTopo.find(type);
    return it == kTopo.end() ? -1 : it->second;
}

struct MeshCase {
    const char* name;
    const char* extra;  // .geo lines after the plate
    std::vector<std::string> gmshArgs;
};
void PrintTo(const MeshCase& c, std::ostream* os) { *os << c.name; }

const MeshCase kCases[] = {
    {"tria3", "Physical Surface(\"plate\") = {3};\n", {"-2"}},
    {"quad4", "Physical Surface(\"plate\") = {3};\nMesh.RecombineAll = 1;\n", {"-2"}},
    {"tria6", "Physical Surface(\"plate\") = {3};\n", {"-2", "-order", "2"}},
    {"quad8",
     "Physical Surface(\"plate\") = {3};\nMesh.RecombineAll = 1;\nMesh.SecondOrderIncomplete = 1;\n",
     {"-2", "-order", "2"}},
    // A surface and a curve group: plates and rods side by side, each with its own property.
    {"tria3_rods", "Physical Surface(\"plate\") = {3};\nPhysical Curve(\"edge\") = {1};\n", {"-2"}},
    {"wedge6",
     "e[] = Extrude {0, 0, 1} {Surface{3}; Layers{2}; Recombine;};\nPhysical Volume(\"v\") = {e[1]};\n",
     {"-3"}},
    {"brick8",
     "Mesh.RecombineAll = 1;\ne[] = Extrude {0, 0, 1} {Surface{3}; Layers{2}; Recombine;};\n"
     "Physical Volume(\"v\") = {e[1]};\n",
     {"-3"}},
    {"tetra10", "e[] = Extrude {0, 0, 1} {Surface{3};};\nPhysical Volume(\"v\") = {e[1]};\n", {"-3", "-order", "2"}},
};

class GmshPlate : public ::testing::TestWithParam<MeshCase> {};

TEST_P(GmshPlate, KeepsCountsCoordinatesAndShapes)
{
    const MeshCase& c = GetParam();
    TempFolder dir;
    std::ofstream(dir.File("plate.geo")) << kPlateWithHole << c.extra;
    std::ofstream(dir.File("report.py")) << kMeshioReport;
    std::vector<std::string> gmshArgs = c.gmshArgs;
    gmshArgs.insert(gmshArgs.end(), {"plate.geo", "-o", "plate.msh", "-v", "1"});
    const TarkoRun gmsh = RunBuiltProgram("/usr/bin/gmsh", dir.path, gmshArgs);
    ASSERT_EQ(gmsh.status, 0) << gmsh.out << gmsh.err;
    const std::string script = std::string(TARKO_SOURCE_DIR) + "/tools/peers/msh2fixture.py";
    const TarkoRun convert =
        RunBuiltProgram("/usr/bin/python3", dir.path, {script, "plate.msh", "-o", "plate.txt", "--title", c.name});
    ASSERT_EQ(convert.status, 0) << convert.err;
    ASSERT_EQ(BuildModelFromFixtureFile(dir.File("plate.txt"), dir.File("plate.mod")), "");
    const TarkoRun report = RunBuiltProgram("/usr/bin/python3", dir.path, {"report.py", "plate.msh"});
    ASSERT_EQ(report.status, 0) << report.err;

    ASSERT_TRUE(OpenModelAlone(dir.File("plate.mod")));
    const RecordMap model = ReadOpenModel();
    std::istringstream in(report.out);
    std::string word;
    int32_t points = 0;
    in >> word >> points;
    ASSERT_EQ(word, "points");
    ASSERT_EQ(CountOf(model, DBT_NODE), points);
    for (int32_t i = 1; i <= points; ++i) {
        double x, y, z;
        in >> x >> y >> z;
        const NodeRecord* n = reinterpret_cast<const NodeRecord*>(model.at(RecordKey(DBT_NODE, SET_MAIN, i)).data());
        ASSERT_TRUE(n->x == x && n->y == y && n->z == z) << "node " << i;
    }
    std::map<int32_t, int32_t> expected, stored;
    std::string type;
    int32_t count;
    while (in >> word >> type >> count) {
        if (type == "vertex") continue;
        ASSERT_GE(TopologyOfCell(type), 0) << type;
        expected[TopologyOfCell(type)] += count;
    }
    std::map<int32_t, int32_t> properties;
    for (const auto& [key, bytes] : model) {
        if (std::get<0>(key) != DBT_ELEMENT) continue;
        ElementRecord e;
        memcpy(&e, bytes.data(), sizeof e);
        stored[e.topology]++;
        properties[e.property]++;
        // With repairs allowed the check would reorder a twisted or upside-down element.
        ElementRecord checked = e;
        EXPECT_TRUE(Elem_CheckDefinition(0, std::get<2>(key), &checked, false, false, true, false, false, true))
            << "element " << std::get<2>(key);
        EXPECT_EQ(memcmp(checked.node, e.node, sizeof e.node), 0) << "element " << std::get<2>(key);
    }
    ModelDirect_Reset();
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(properties.size(), expected.size()) << "one property per group and element family";
}

INSTANTIATE_TEST_SUITE_P(Shapes, GmshPlate, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MeshCase>& info) { return std::string(info.param.name); });

// Solids listed upside down (bottom face clockwise seen from the top) are mirrored by the script.
TEST(GmshFixture, UpsideDownSolidsAreTurned)
{
    TempFolder dir;
    std::ofstream(dir.File("flip.msh")) << R"($MeshFormat
2.2 0 8
$EndMeshFormat
$Nodes
8
1 0 0 0
2 1 0 0
3 1 1 0
4 0 1 0
5 0 0 1
6 1 0 1
7 1 1 1
8 0 1 1
$EndNodes
$Elements
4
1 4 2 1 1 1 4 2 5
2 4 2 1 1 1 2 4 5
3 6 2 1 1 1 4 2 5 8 6
4 5 2 1 1 1 4 3 2 5 8 7 6
$EndElements
)";
    const std::string script = std::string(TARKO_SOURCE_DIR) + "/tools/peers/msh2fixture.py";
    const TarkoRun convert = RunBuiltProgram("/usr/bin/python3", dir.path, {script, "flip.msh", "-o", "flip.txt"});
    ASSERT_EQ(convert.status, 0) << convert.err;
    ASSERT_EQ(BuildModelFromFixtureFile(dir.File("flip.txt"), dir.File("flip.mod")), "");
    ASSERT_TRUE(OpenModelAlone(dir.File("flip.mod")));
    const RecordMap model = ReadOpenModel();
    ASSERT_EQ(CountOf(model, DBT_ELEMENT), 4);
    for (int32_t id = 1; id <= 4; ++id) {
        ElementRecord e;
        memcpy(&e, model.at(RecordKey(DBT_ELEMENT, SET_MAIN, id)).data(), sizeof e);
        ElementRecord checked = e;
        EXPECT_TRUE(Elem_CheckDefinition(0, id, &checked, false, false, true, false, false, true)) << id;
        EXPECT_EQ(memcmp(checked.node, e.node, sizeof e.node), 0) << "element " << id << " was repaired";
    }
    ModelDirect_Reset();
}

TEST(GmshFixture, CellTypeWithoutATopologyIsRefused)
{
    TempFolder dir;
    // Second-order boundary lines (line3) have no node slots in the fixture form.
    std::ofstream(dir.File("plate.geo")) << kPlateWithHole << "Physical Curve(\"edge\") = {1};\n";
    ASSERT_EQ(
        RunBuiltProgram("/usr/bin/gmsh", dir.path, {"-2", "-order", "2", "plate.geo", "-o", "p.msh", "-v", "1"}).status,
        0);
    const std::string script = std::string(TARKO_SOURCE_DIR) + "/tools/peers/msh2fixture.py";
    const TarkoRun refused = RunBuiltProgram("/usr/bin/python3", dir.path, {script, "p.msh", "-o", "p.txt"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("line3"), std::string::npos) << refused.err;
    const TarkoRun skipped =
        RunBuiltProgram("/usr/bin/python3", dir.path, {script, "p.msh", "-o", "p.txt", "--skip-unsupported"});
    EXPECT_EQ(skipped.status, 0) << skipped.err;
}

}  // namespace
