// Decks written by gmsh and by meshio, read into an empty model each and compared with meshio's
// reading of the same deck: node count, coordinates, per-type element counts and an order-sensitive
// checksum of every element's nodes in the deck's order; parabolic elements of straight-sided
// meshes have every mid-side node at the midpoint of its corners.
#include <cstdio>
#include <map>
#include <sstream>
#include <vector>

#include "tests/interfaces/abaqus_read/abq_read_fixture.h"
#include "tests/mesh/mesh_readback.h"

namespace {

// Each row of DECKS makes one test case: MesherDeck turns its geometry and arguments into a deck,
// a Python script prints what meshio finds in it as NODES, SUM and CELLS entries, and
// Abq_ReadModel reads the same deck into the model. The test then computes the same figures from a
// snapshot of the model. The tables keyed by topology make the two sides comparable, turning the
// model's node slots into deck positions and its topologies into meshio's type names.
struct OutsideDeck {
    const char* name;
    const char* geo;  // gmsh input
    const char* gmshArgs;
    bool throughMeshio;  // gmsh writes a mesh, meshio writes the deck
};

// With a physical group defined, gmsh saves only the elements of that group, so the triangles and
// lines on the boundary stay out of the deck and the cell types match.
const char* BOX = "SetFactory(\"OpenCASCADE\");\nBox(1) = {0, 0, 0, 1, 0.5, 0.4};\n"
                  "Mesh.CharacteristicLengthMax = 0.3;\nPhysical Volume(1) = {1};\n";
// Three points on a curve make two divisions, so the box becomes 2 x 2 x 2 = 8 bricks. The
// surfaces must be recombined into quads for the volume to fill with bricks.
const char* HEX = "SetFactory(\"OpenCASCADE\");\nBox(1) = {0, 0, 0, 1, 0.5, 0.4};\nTransfinite Curve{:} = 3;\n"
                  "Transfinite Surface{:};\nRecombine Surface{:};\nTransfinite Volume{1};\nPhysical Volume(1) = {1};\n";
const char* QUAD = "SetFactory(\"OpenCASCADE\");\nRectangle(1) = {0, 0, 0, 1, 0.5};\n"
                   "Mesh.CharacteristicLengthMax = 0.2;\nRecombine Surface{1};\nPhysical Surface(1) = {1};\n";
const char* TRI = "SetFactory(\"OpenCASCADE\");\nRectangle(1) = {0, 0, 0, 1, 0.5};\n"
                  "Mesh.CharacteristicLengthMax = 0.2;\nPhysical Surface(1) = {1};\n";

// SecondOrderIncomplete leaves out the nodes inside faces and volumes, giving 20-node bricks and
// 8-node quads; DECK_ORDER has no entry for the fuller forms.
const OutsideDeck DECKS[] = {
    {"gmsh_tet4", BOX, "-3", false},
    {"gmsh_tet10", BOX, "-3 -order 2", false},
    {"gmsh_hex8", HEX, "-3", false},
    {"gmsh_hex20", HEX, "-3 -order 2 -setnumber Mesh.SecondOrderIncomplete 1", false},
    {"gmsh_quad4", QUAD, "-2", false},
    {"gmsh_tri3", TRI, "-2", false},
    {"meshio_tet4", BOX, "-3", true},
    {"meshio_tet10", BOX, "-3 -order 2", true},
    {"meshio_hex20", HEX, "-3 -order 2 -string 'Mesh.SecondOrderIncomplete=1;'", true},
    {"meshio_quad8", QUAD, "-2 -order 2 -string 'Mesh.SecondOrderIncomplete=1;'", true},
    {"meshio_tri6", TRI, "-2 -order 2", true},
};

// The deck's node positions (from 1) of each node slot, by topology: the inverse of the reader's map.
const std::map<int32_t, std::vector<int32_t>> DECK_ORDER = {
    {TOPO_TETRA4, {0, 1, 2, 4}},
    {TOPO_TETRA10, {0, 1, 2, 4, 8, 9, 10, 12, 13, 14}},
    {TOPO_BRICK8, {0, 1, 2, 3, 4, 5, 6, 7}},
    {TOPO_BRICK20, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16, 17, 18, 19, 12, 13, 14, 15}},
    {TOPO_QUAD4, {0, 1, 2, 3}},
    {TOPO_QUAD8, {0, 1, 2, 3, 4, 5, 6, 7}},
    {TOPO_TRIA3, {0, 1, 2}},
    {TOPO_TRIA6, {0, 1, 2, 4, 5, 6}},
};
// The names must equal the words after CELLS in the script's output. Each topology in DECK_ORDER
// needs an entry here too, since the lookup by at() throws on a missing key.
const std::map<int32_t, std::string> MESHIO_TYPE = {
    {TOPO_TETRA4, "tetra"}, {TOPO_TETRA10, "tetra10"}, {TOPO_BRICK8, "hexahedron"}, {TOPO_BRICK20, "hexahedron20"},
    {TOPO_QUAD4, "quad"},   {TOPO_QUAD8, "quad8"},     {TOPO_TRIA3, "triangle"},    {TOPO_TRIA6, "triangle6"},
};
// Mid-side slots and their two corner slots.
const std::map<int32_t, std::vector<std::array<int32_t, 3>>> MIDSIDES = {
    {TOPO_TETRA10, {{8, 0, 1}, {9, 1, 2}, {10, 2, 0}, {12, 0, 4}, {13, 1, 4}, {14, 2, 4}}},
    {TOPO_BRICK20,
     {{8, 0, 1},
      {9, 1, 2},
      {10, 2, 3},
      {11, 3, 0},
      {12, 0, 4},
      {13, 1, 5},
      {14, 2, 6},
      {15, 3, 7},
      {16, 4, 5},
      {17, 5, 6},
      {18, 6, 7},
      {19, 7, 4}}},
    {TOPO_QUAD8, {{4, 0, 1}, {5, 1, 2}, {6, 2, 3}, {7, 3, 0}}},
    {TOPO_TRIA6, {{4, 0, 1}, {5, 1, 2}, {6, 2, 0}}},
};

class AbqOutsideDeckTest : public AbqReadTest, public ::testing::WithParamInterface<OutsideDeck> {};

}  // namespace

TEST_P(AbqOutsideDeckTest, ReadsAsMeshioReadsIt)
{
    const OutsideDeck& d = GetParam();
    const std::string deck = MesherDeck(d.name, d.geo, d.gmshArgs, d.throughMeshio);
    const std::string view =
        MeshTest_Shell("/usr/bin/python3 " TARKO_FIXTURES "/../interfaces/abaqus_read/meshio_view.py " + deck);
    // Without NODES the script gave no usable reading, so the test stops here and shows its
    // output.
    ASSERT_NE(view.find("NODES"), std::string::npos) << view;
    Abq_ReadModel(deck.c_str());
    EXPECT_FALSE(Printed("Errors have Occurred")) << AllLines();
    EXPECT_FALSE(Printed("Not Supported")) << AllLines();
    const MeshSnapshot m = MeshTest_Read();
    // ours, in meshio's words
    double sum[3] = {0, 0, 0};
    for (const auto& [id, n] : m.nodes) sum[0] += n.x, sum[1] += n.y, sum[2] += n.z;
    std::map<std::string, std::pair<int32_t, double>> cells;
    for (const auto& [id, e] : m.elements) {
        const auto order = DECK_ORDER.find(e.topology);
        ASSERT_NE(order, DECK_ORDER.end()) << "element " << id << " topology " << e.topology;
        auto& c = cells[MESHIO_TYPE.at(e.topology)];
        ++c.first;
        // Position k of the deck is looked up in its model slot: the fourth node of a TETRA4 is in
        // slot 4, and the 13th of a BRICK20 in slot 16, because the deck lists the edges of the
        // top face before the upright ones.
        for (size_t k = 0; k < order->second.size(); ++k) {
            const NodeRecord& n = m.nodes.at(e.node[order->second[k]]);
            // The weight k + 1 exposes swapped nodes: values 5 and 7 give 5 + 14 = 19, but 17 the
            // other way round. The factors 1, 2, 3 do the same for swapped axes. Elements simply
            // add up, so their own order does not matter.
            c.second += static_cast<double>(k + 1) * (n.x + 2 * n.y + 3 * n.z);
        }
        const auto mids = MIDSIDES.find(e.topology);
        // This check does not use DECK_ORDER, so it also catches a mid-side node misplaced by the
        // same mistake in that table and in the reader. Linear topologies have no entry and pass
        // by.
        if (mids != MIDSIDES.end())
            for (const auto& t : mids->second) {
                const NodeRecord &mid = m.nodes.at(e.node[t[0]]), &a = m.nodes.at(e.node[t[1]]),
                                 &b = m.nodes.at(e.node[t[2]]);
                EXPECT_NEAR(mid.x, (a.x + b.x) / 2, 1e-9) << "element " << id << " slot " << t[0];
                EXPECT_NEAR(mid.y, (a.y + b.y) / 2, 1e-9) << "element " << id << " slot " << t[0];
                EXPECT_NEAR(mid.z, (a.z + b.z) / 2, 1e-9) << "element " << id << " slot " << t[0];
            }
    }
    std::istringstream in(view);
    std::string word;
    int32_t meshioCellTypes = 0;
    while (in >> word) {
        if (word == "NODES") {
            size_t n = 0;
            in >> n;
            EXPECT_EQ(m.nodes.size(), n);
        } else if (word == "SUM") {
            double s[3];
            in >> s[0] >> s[1] >> s[2];
            for (int32_t k = 0; k < 3; ++k) EXPECT_NEAR(sum[k], s[k], 1e-6 * (1 + std::fabs(s[k])));
        } else if (word == "CELLS") {
            std::string type;
            int32_t count = 0;
            double check = 0;
            in >> type >> count >> check;
            ++meshioCellTypes;
            // A type only meshio found is inserted here with count 0 and so fails. Counts are
            // compared per entry, so the script has to give each type once.
            EXPECT_EQ(cells[type].first, count) << type;
            EXPECT_NEAR(cells[type].second, check, 1e-6 * (1 + std::fabs(check))) << type;
        }
    }
    // Catches the opposite case, a type in the model that meshio did not list.
    EXPECT_EQ(static_cast<int32_t>(cells.size()), meshioCellTypes);
}

INSTANTIATE_TEST_SUITE_P(Decks, AbqOutsideDeckTest, ::testing::ValuesIn(DECKS),
                         [](const ::testing::TestParamInfo<OutsideDeck>& i) { return std::string(i.param.name); });
