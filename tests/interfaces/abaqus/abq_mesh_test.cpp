// The mesh part of the ABAQUS deck: node blocks and transforms, element names with the formulation
// overrides, sets listed and generated, entity names; meshio reads the whole fixture deck.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/util/deck_output.h"
#include "interfaces/abaqus/abaqus_writer.h"
#include "platform/cfb/cfb.h"
#include "tests/support/ccx_deck.h"
#include "tests/support/fixture_model.h"
#include "tests/interfaces/abaqus/abq_fixture.h"

namespace {

// Ties one element of the model text to the name the deck must give it. Nodes are handed out
// consecutively in table order, so an element's first node is 1 plus the counts before it: element
// 4 follows counts 2, 2 and 3 and starts at node 8. The tests rebuild these numbers from `nodes`,
// so a new row shifts the nodes of the rows after it.
struct FixtureElement {
    int id;
    const char* type;
    const char* topo;
    int prop;
    // Number of nodes taken from the running sequence; it must match what the topology expects.
    int nodes;
    const char* abaqus;
};

// Every family the installed meshio reads (it has no 15-node wedge), in element ID order.
const FixtureElement ELEMENTS[] = {
    {1, "ROD", "Line2", 1, 2, "T3D2"},       {2, "BEAM", "Line2", 2, 2, "B31"},
    {3, "PLATE", "Tria3", 3, 3, "S3R"},      {4, "PLATE", "Quad4", 3, 4, "S4"},
    {5, "PLATE", "Quad8", 3, 8, "S8R"},      {6, "SOLID", "Tetra4", 4, 4, "C3D4"},
    {7, "SOLID", "Tetra10", 4, 10, "C3D10"}, {8, "SOLID", "Wedge6", 4, 6, "C3D6"},
    {10, "SOLID", "Brick8", 4, 8, "C3D8"},   {11, "SOLID", "Brick20", 4, 20, "C3D20"},
};

// Gives axis 0, 1 or 2 of node i. The divisions are integer ones, so y and z move in steps: node 1
// is (1.75, 0.125, -0.001) and node 8 is (5.25, -2.375, -0.008). Other tests hold the values of
// nodes 1 to 4 as literal text, so a new formula means new literals there.
double Coord(int i, int axis)
{
    return axis == 0 ? 1.25 * (i % 7) + 0.5 * i : axis == 1 ? -2.5 * ((i / 7) % 5) + 0.125 : 0.75 * (i / 35) - 1e-3 * i;
}

// Builds the model text and returns the highest node ID through nodeCount, 67 for the present
// table. Element lines go to a stream of their own, because the number of nodes is known only once
// every element has taken its share, while the node lines come first in the text.
std::string FixtureText(int* nodeCount)
{
    std::ostringstream t;
    // Seventeen significant digits let a double survive the trip through text unchanged.
    t.precision(17);
    // No element uses properties 35 and 36. The titles of property 3 and material 1 are what the
    // entity name test expects to see as set names.
    t << "title \"Deck fixture\"\nmaterial 1 E=210000 nu=0.3 title=\"Steel\"\n"
         "property 1 ROD 1 2.5\nproperty 2 BEAM 1 1.0\nproperty 3 PLATE 1 0.5 title=\"Thin skin\"\n"
         "property 4 SOLID 1\nproperty 35 SOLID 1\nproperty 36 SOLID 1\n";
    int next = 1;
    std::ostringstream el;
    for (const FixtureElement& e : ELEMENTS) {
        el << "element " << e.id << " " << e.type << " " << e.topo << " " << e.prop;
        for (int k = 0; k < e.nodes; ++k) el << " " << next++;
        if (std::string(e.topo) == "Line2") el << " orient=0,0,1";
        el << "\n";
    }
    for (int i = 1; i < next; ++i)
        t << "node " << i << " " << Coord(i, 0) << " " << Coord(i, 1) << " " << Coord(i, 2) << "\n";
    *nodeCount = next - 1;
    return t.str() + el.str();
}

// Runs the base fixture on the table above. SetUp calls ModelText while building the model, so
// nodeCount is filled before a test body starts.
class AbqMeshTest : public AbqDeckTest {
protected:
    std::string ModelText() override { return FixtureText(&nodeCount); }
};

TEST_F(AbqMeshTest, MeshioReadsEveryFamilyWithOurCountsAndCoordinates)
{
    const std::string deck = Deck();
    // The script prints in a fixed order that the parsing below follows: the point count, one line
    // per cell block, one line per point, then the sorted set names on a single line.
    std::ostringstream script;
    script << "import meshio, sys\nm = meshio.read(sys.argv[1], file_format='abaqus')\n"
              "print(len(m.points))\nfor c in m.cells: print(c.type, len(c.data))\n"
              "for p in m.points: print('%.9g %.9g %.9g' % tuple(p))\n"
              "print(' '.join(sorted(m.cell_sets.keys())))\n";
    // The temporary stream closes at the end of this statement, so the script is completely on
    // disk before Python starts.
    std::ofstream(dir + "/judge.py") << script.str();
    // Error output is merged into the pipe so that a Python traceback shows up in the failure
    // text.
    const std::string cmd = "/usr/bin/python3 " + dir + "/judge.py " + dir + "/deck.inp 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    ASSERT_EQ(pclose(p), 0) << out;
    std::istringstream in(out);
    int points = 0;
    in >> points;
    EXPECT_EQ(points, nodeCount);
    std::string line;
    // Reading the count with >> leaves its line feed behind; this call consumes it so that the
    // next one gets the first cell line.
    std::getline(in, line);
    int cells = 0;
    // Each table row has a topology of its own and so is expected as one block with one cell. The
    // number after the first space of each line is added up.
    for (size_t k = 0; k < std::size(ELEMENTS); ++k) {
        std::getline(in, line);
        cells += std::atoi(line.substr(line.find(' ') + 1).c_str());
    }
    EXPECT_EQ(cells, static_cast<int>(std::size(ELEMENTS)));
    for (int i = 1; i <= nodeCount; ++i) {
        double x, y, z;
        in >> x >> y >> z;
        EXPECT_NEAR(x, Coord(i, 0), 1e-6) << i;
        EXPECT_NEAR(y, Coord(i, 1), 1e-6) << i;
        EXPECT_NEAR(z, Coord(i, 2), 1e-6) << i;
    }
    // The first call finishes the last point's line, the second fetches the set names.
    std::getline(in, line);
    std::getline(in, line);
    // Spaces around both the line and the name force whole-word matches, so P1 cannot be found
    // inside a longer name.
    for (const char* set : {"OUT_ROD", "OUT_BEAM", "OUT_PLT", "OUT_CONT", "P1", "P2_1", "P3", "P4"})
        EXPECT_NE((" " + line + " ").find(std::string(" ") + set + " "), std::string::npos) << set << " in " << line;
    // The comma closes the name: without it, S4 would also be found in S4R.
    for (const FixtureElement& e : ELEMENTS)
        EXPECT_NE(deck.find(std::string("TYPE=") + e.abaqus + ","), std::string::npos) << e.abaqus;
}

// Node and element data lines in the file's own bytes: each line ends in CR LF, and an element's
// nodes are "%7ld," fields, eight to a line, the continuation lines indented by eight.
TEST_F(AbqMeshTest, DataLinesAsPrintfWritesThemEndingInCrLf)
{
    // Only the file is wanted here. The other tests compare the text from Read with plain line
    // feeds, so the line ends have to be checked on bytes read in binary mode.
    Deck();
    std::ifstream in(dir + "/deck.inp", std::ios::binary);
    const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(raw.empty());
    for (size_t at = raw.find('\n'); at != std::string::npos; at = raw.find('\n', at + 1))
        ASSERT_TRUE(at > 0 && raw[at - 1] == '\r') << "a bare line feed at byte " << at;
    int first = 1;
    char field[32];
    for (const FixtureElement& e : ELEMENTS) {
        std::snprintf(field, sizeof field, "%7ld,", static_cast<long>(e.id));
        std::string line = field;
        // The 20-node brick puts its top edges' middles before those of its upright edges.
        const bool brick20 = e.nodes == 20;
        for (int k = 0; k < e.nodes; ++k) {
            // Maps the position in the deck to the model slot: positions 12-15 take slots 16-19
            // and positions 16-19 take slots 12-15. Element 11 starts at node 48, so its
            // thirteenth entry is node 64, not 60.
            const int at = brick20 && k >= 12 ? (k < 16 ? k + 4 : k - 4) : k;
            std::snprintf(field, sizeof field, k + 1 < e.nodes ? "%7ld," : "%7ld\r\n", static_cast<long>(first + at));
            line += field;
            // The line breaks after every eighth node unless that was the last one. Quad8
            // therefore stays on one line, while Brick20 breaks after 8 and 16.
            if ((k + 1) % 8 == 0 && k + 1 < e.nodes) line += "\r\n        ";
        }
        // The leading line feed anchors the match to the start of a line, so the digits cannot
        // match in the middle of another record.
        EXPECT_NE(raw.find("\n" + line), std::string::npos) << e.abaqus << ": " << line;
        first += e.nodes;
    }
    // Node IDs are one column wider than element IDs, and the coordinates follow in fields of
    // twelve.
    std::snprintf(field, sizeof field, "\n%8ld,", 1L);
    EXPECT_NE(raw.find(std::string(field) + "        1.75,       0.125,      -0.001\r\n"), std::string::npos);
}

TEST_F(AbqMeshTest, NodeBlocksFollowOutputSystemsWithTransforms)
{
    // Nodes 2 and 3 get different output systems and node 4 the global one. A block begins
    // wherever the system changes along the node order, which is why GLOBAL is expected twice.
    WriteNode(2, 1);
    WriteNode(3, 2);
    WriteNode(4, 0);
    AbqWriteOptions o;
    Abq_InitOptions(&o, 1, 0, 0);
    const std::string text = Section(Abq_WriteNodes, &o);
    const std::string expected = "*NODE, NSET=GLOBAL\n"
                                 "       1,        1.75,       0.125,      -0.001\n"
                                 "*NODE, NSET=C1\n"
                                 "       2,         3.5,       0.125,      -0.002\n"
                                 "*NODE, NSET=C2\n"
                                 "       3,        5.25,       0.125,      -0.003\n"
                                 "*NODE, NSET=GLOBAL\n"
                                 "       4,          7.,       0.125,      -0.004\n";
    // Only the start is compared, since the remaining nodes of the fixture follow in the same
    // text.
    EXPECT_EQ(text.substr(0, expected.size()), expected);
    EXPECT_NE(text.find("*TRANSFORM, NSET=C1, TYPE=C\n"), std::string::npos) << text;
    EXPECT_NE(text.find("*TRANSFORM, NSET=C2, TYPE=S\n"), std::string::npos) << text;
}

TEST_F(AbqMeshTest, SetsAreGeneratedFromRunsOrListedTenToALine)
{
    AbqWriteOptions o;
    Abq_InitOptions(&o, 1, 0, 0);
    // List 40 is one unbroken run, which shrinks to first, last and step: 1,1000,1.
    for (int id = 1; id <= 1000; ++id) IdList_Add(DBT_ID_BITS, 40, id);
    // The gaps in 3, 10, 31, 66 and so on keep growing, so no run with a constant step exists and
    // the IDs must be listed.
    for (int k = 0; k < 25; ++k) IdList_Add(DBT_ID_BITS, 41, 3 + 7 * k * k);
    const std::string path = dir + "/sets.inp";
    ActiveWriterOptions = &o;
    ASSERT_TRUE(OutFile_Open(path.c_str(), false));
    Abq_WriteIdSet(DBT_ID_BITS, 0, nullptr, 0, "RUN", "NSET", "NSET", 40);
    Abq_WriteIdSet(DBT_ID_BITS, 0, nullptr, 0, "SCAT", "ELSET", "ELSET", 41);
    ASSERT_EQ(OutFile_Close(), 0);
    const std::string text = Read(path);
    std::string expected = "*NSET, NSET=RUN, GENERATE\n1,1000,1\n*ELSET, ELSET=SCAT\n";
    // A comma stands before each ID except the first of a line, and a line ends after ten IDs or
    // after the last. The 25 IDs thus fill lines of 10, 10 and 5.
    for (int k = 0; k < 25; ++k)
        expected += (k % 10 ? "," : "") + std::to_string(3 + 7 * k * k) + (k % 10 == 9 || k == 24 ? "\n" : "");
    EXPECT_EQ(text, expected);
}

TEST_F(AbqMeshTest, EntityNamesInBase36OrCleanTitles)
{
    AbqWriteOptions o;
    Abq_InitOptions(&o, 1, 0, 0);
    ActiveWriterOptions = &o;
    // Digits run from 0 to 9, then a to z: 36 is 1*36 + 0, and 100 is 2*36 + 28, where 28 is s.
    EXPECT_STREQ(Abq_EntityName(DBT_PROPERTY, 36, 0), "10");
    EXPECT_STREQ(Abq_EntityName(DBT_PROPERTY, 35, 0), "z");
    EXPECT_STREQ(Abq_EntityName(DBT_PROPERTY, 100, 0), "2s");
    o.titlesAsSetNames = 1;
    EXPECT_STREQ(Abq_EntityName(DBT_PROPERTY, 3, 0), "Thin_skin");
    // A title that is taken by another name of the statement, or longer than the slot, falls back.
    EXPECT_STREQ(Abq_EntityName(DBT_PROPERTY, 3, 1), "3");
    EXPECT_STREQ(Abq_EntityName(DBT_MATERIAL, 1, 2), "Steel");
    // The fixture gives nodes no title, so the base 36 number is used even with titles switched
    // on.
    EXPECT_STREQ(Abq_EntityName(DBT_NODE, 36, 3), "10");
    ActiveWriterOptions = nullptr;
}

// Element type, topology, formulation bits and dialog option -> ABAQUS name and node count.
TEST_F(AbqMeshTest, ElementNamesFollowTheOverrides)
{
    struct Case {
        int type, topo;
        uint32_t bits;
        // Pointer to the one option byte the row switches on, or null to keep the defaults.
        uint8_t AbqWriteOptions::*option;
        int analysis;
        const char* name;
        // The count the writer reports, which can differ from that of the topology: a TRIA6 named
        // S8R5 reports 8.
        int nodes;
    };
    // Rows that share type and topology show what a single input changes. A plain BRICK8 is C3D8R
    // under analysis 9 and DC3D8 under 20. Some rows pin down that an option has no effect, such
    // as shell5Dof, which leaves TRIA3 at S3R.
    const Case cases[] = {
        {ELEM_ROD, TOPO_LINE2, 0, nullptr, 1, "T3D2", 2},
        {ELEM_ROD, TOPO_LINE2, 0, &AbqWriteOptions::hybridLineElements, 1, "T3D2H", 2},
        {ELEM_ROD, TOPO_LINE2, 0, &AbqWriteOptions::planarModel, 1, "T2D2", 2},
        {ELEM_BEAM, TOPO_LINE2, 0x20000, nullptr, 1, "B33", 2},
        {ELEM_BEAM, TOPO_LINE2, 0, &AbqWriteOptions::hybridLineElements, 1, "B31H", 2},
        {ELEM_TUBE, TOPO_LINE2, 0, nullptr, 1, "PIPE31", 2},
        {ELEM_PLATE, TOPO_TRIA3, 0x40000, nullptr, 1, "STRI35", 3},
        {ELEM_PLATE, TOPO_TRIA3, 0x40000 | 0x100000, nullptr, 1, "STRI3", 3},
        {ELEM_PLATE, TOPO_TRIA3, 0, &AbqWriteOptions::shell5Dof, 1, "S3R", 3},
        {ELEM_PLATE_PARABOLIC, TOPO_TRIA6, 0x60000, nullptr, 1, "S8R5", 8},
        {ELEM_PLATE_PARABOLIC, TOPO_TRIA6, 0, nullptr, 1, "STRI65", 6},
        {ELEM_PLATE, TOPO_QUAD4, 0, &AbqWriteOptions::shellReducedIntegration, 1, "S4R", 4},
        {ELEM_PLATE, TOPO_QUAD4, 0x40000, nullptr, 1, "S4R5", 4},
        {ELEM_PLANE_STRAIN, TOPO_QUAD4, 0, nullptr, 1, "CPE4", 4},
        {ELEM_PLANE_STRAIN, TOPO_QUAD4, 0, &AbqWriteOptions::planeStrainAsStress, 1, "CPS4", 4},
        {ELEM_PLANE_STRAIN, TOPO_QUAD4, 0x100000, nullptr, 1, "CPE4H", 4},
        {ELEM_PLANE_STRAIN, TOPO_QUAD4, 0x40000, nullptr, 1, "CPE4I", 4},
        {ELEM_PLANE_STRAIN_PARABOLIC, TOPO_TRIA6, 0x200000, nullptr, 1, "CPE6M", 6},
        {ELEM_AXISYMMETRIC, TOPO_QUAD4, 0x20000, nullptr, 1, "CAX4R", 4},
        {ELEM_AXISYMMETRIC, TOPO_QUAD4, 0x400000, nullptr, 1, "CGAX4", 4},
        {ELEM_SOLID, TOPO_BRICK8, 0, &AbqWriteOptions::solidReducedIntegration, 1, "C3D8R", 8},
        {ELEM_SOLID, TOPO_BRICK8, 0, &AbqWriteOptions::solidIncompatibleModes, 1, "C3D8I", 8},
        {ELEM_SOLID, TOPO_BRICK8, 0, &AbqWriteOptions::hybridSolids, 1, "C3D8H", 8},
        {ELEM_SOLID_PARABOLIC, TOPO_TETRA10, 0, &AbqWriteOptions::contactElements, 1, "C3D10M", 10},
        {ELEM_SOLID_PARABOLIC, TOPO_BRICK20, 0x20000, nullptr, 1, "C3D20R", 20},
        {ELEM_SOLID_PARABOLIC, TOPO_WEDGE15, 0, nullptr, 1, "C3D15", 15},
        {ELEM_PLATE, TOPO_QUAD4, 0x40000 | 0x200000, nullptr, 9, "S4RW", 4},
        {ELEM_PLATE, TOPO_QUAD4, 0, nullptr, 9, "S4RS", 4},
        {ELEM_SOLID, TOPO_BRICK8, 0, nullptr, 9, "C3D8R", 8},
        {ELEM_SOLID, TOPO_BRICK8, 0, nullptr, 20, "DC3D8", 8},
        {ELEM_AXISYMMETRIC_PARABOLIC, TOPO_TRIA6, 0, nullptr, 21, "CAX6", 6},
        {ELEM_PLANE_STRAIN_PARABOLIC, TOPO_QUAD8, 0x400000, nullptr, 20, "CPS8", 8},
        {ELEM_RIGID, TOPO_RIGID, 0x10000u << 3, nullptr, 1, "LINK", 1},
        {ELEM_RIGID, TOPO_RIGID, 0x4000, nullptr, 1, "BILINEAR", 4},
        {ELEM_RIGID, TOPO_RIGID, 0, &AbqWriteOptions::rigidAsTie, 1, "TIE", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh options for each row keep one row's option from reaching the next.
        AbqWriteOptions o;
        Abq_InitOptions(&o, c.analysis, 0, 0);
        if (c.option) o.*c.option = 1;
        ActiveWriterOptions = &o;
        ElementRecord e{};
        e.elemType = c.type;
        e.topology = c.topo;
        e.formulation = static_cast<int32_t>(c.bits);
        // Every slot holds a distinct, nonzero node, so no row looks like an element with missing
        // or repeated nodes.
        for (int k = 0; k < ELEM_NODE_SLOTS; ++k) e.node[k] = 100 + k;
        char name[ABQ_ELEMENT_NAME_SIZE];
        int32_t count = 0;
        ASSERT_TRUE(Abq_ElementName(&e, name, &count, 7));
        EXPECT_STREQ(name, c.name);
        EXPECT_EQ(count, c.nodes);
    }
    // A beam has no name in a heat-transfer deck.
    AbqWriteOptions o;
    Abq_InitOptions(&o, 20, 0, 0);
    // The options of the loop ended with their scope, so the writer must be pointed at these
    // before the call.
    ActiveWriterOptions = &o;
    ElementRecord e{};
    e.elemType = ELEM_BEAM;
    char name[ABQ_ELEMENT_NAME_SIZE];
    int32_t count = 0;
    EXPECT_FALSE(Abq_ElementName(&e, name, &count, 7));
    ActiveWriterOptions = nullptr;
}

TEST_F(AbqMeshTest, TwentyNodeBrickSpansThreeLinesWithMidsidesExchanged)
{
    const std::string deck = Deck();
    // Element 11 holds 20 consecutive nodes in slot order; slots 12-15 and 16-19 trade places.
    int first = 1;
    // Sums the nodes of the rows before element 11, which works because the table is in ID order.
    // The result is 48.
    for (const FixtureElement& e : ELEMENTS)
        if (e.id < 11) first += e.nodes;
    char expected[400];
    // With 48 as the first node, the second line runs 56-59 and then 64-67, and the third holds
    // 60-63.
    std::snprintf(expected, sizeof expected,
                  "     11,%7d,%7d,%7d,%7d,%7d,%7d,%7d,%7d,\n        %7d,%7d,%7d,%7d,%7d,%7d,%7d,%7d,\n"
                  "        %7d,%7d,%7d,%7d\n",
                  first, first + 1, first + 2, first + 3, first + 4, first + 5, first + 6, first + 7, first + 8,
                  first + 9, first + 10, first + 11, first + 16, first + 17, first + 18, first + 19, first + 12,
                  first + 13, first + 14, first + 15);
    EXPECT_NE(deck.find(expected), std::string::npos) << deck;
}

// A bar of one brick, 10 long with a unit section, pulled at its free end: the deck's mesh, solid
// section and *BOUNDARY from the model's constraint set carry a material and a step added here,
// and CalculiX gives u = PL/EA.
class AbqCcxTest : public AbqMeshTest {
protected:
    // The digits of a constraint stand for freedoms, the first three being x, y and z. All four
    // nodes at x = 0 are held in x; node 1 is also held in y and z, node 4 in z and node 5 in y.
    // That stops every rigid motion without restraining the stretch.
    std::string ModelText() override
    {
        nodeCount = 8;
        return "material 1 E=210000 nu=0 title=\"Steel\"\nproperty 1 SOLID 1\n"
               "node 1 0 0 0\nnode 2 10 0 0\nnode 3 10 1 0\nnode 4 0 1 0\n"
               "node 5 0 0 1\nnode 6 10 0 1\nnode 7 10 1 1\nnode 8 0 1 1\n"
               "element 1 SOLID Brick8 1 1 2 3 4 5 6 7 8\n"
               "constraintset 1\nconstraint 1 1 111000\nconstraint 1 4 101000\nconstraint 1 5 110000\n"
               "constraint 1 8 100000\n";
    }
};

TEST_F(AbqCcxTest, CalculixSolvesTheMeshWithAddedMaterialAndStep)
{
    AbqWriteOptions o;
    Abq_InitOptions(&o, 1, 1, 0);
    o.writeKinematicSet = 1;
    o.kinematicConstraintSet = 1;
    std::string deck = Deck(&o);
    EXPECT_NE(deck.find("*SOLID SECTION, ELSET=P1, MATERIAL=M1\n"), std::string::npos) << deck;
    EXPECT_NE(deck.find("*BOUNDARY\n    1,    1\n    1,    2\n    1,    3\n    4,    1\n    4,    3\n"),
              std::string::npos)
        << deck;
    // CalculiX wants the material before the section that names it.
    deck.insert(deck.find("*SOLID SECTION"), "*MATERIAL, NAME=M1\n*ELASTIC\n210000., 0.\n");
    // Overwrites the deck with the completed one. Four loads of 250 on the nodes at x = 10 make up
    // the total pull of 1000, and GLOBAL is the set named by the deck's own node block.
    std::ofstream(dir + "/deck.inp") << deck
                                     << "*STEP\n*STATIC\n*CLOAD\n2, 1, 250.\n3, 1, 250.\n6, 1, 250.\n7, 1, 250.\n"
                                        "*NODE PRINT, NSET=GLOBAL\nU\n*END STEP\n";
    const CcxResults r = Ccx_Run(dir, "deck");
    ASSERT_TRUE(r.ok) << r.log;
    // P = 1000, L = 10, E = 210000 and A = 1 give about 0.047619.
    const double expected = 1000.0 * 10.0 / 210000.0;
    for (int n : {2, 3, 6, 7}) {
        // Asserting that the node was reported comes first, because at() throws for a missing key.
        ASSERT_EQ(r.displacement.count(n), 1u) << n;
        EXPECT_NEAR(r.displacement.at(n)[0], expected, 1e-6 * expected) << n;
    }
}

TEST_F(AbqMeshTest, HeaderCarriesTheClockTimeAndTheHeading)
{
    // The clock hook of the fixture returns 0; with the zone fixed to UTC the date line is the
    // same on every machine.
    setenv("TZ", "UTC", 1);
    tzset();
    AbqWriteOptions o;
    Abq_InitOptions(&o, 1, 0, 0);
    std::snprintf(o.title, sizeof o.title, "Bracket");
    std::snprintf(o.modelPath, sizeof o.modelPath, "/m/bracket.mod");
    const std::string stars(75, '*');
    EXPECT_EQ(Section(Abq_WriteHeader, &o),
              "** " + stars +
                  "\n**   Written by : \n**   Version    : 7.10\n**   From Model : /m/bracket.mod\n"
                  "**   Date       : Thu Jan  1 00:00:00 1970\n**   Steps      : 0       \n"
                  "**   Lines      : 0         \n** " +
                  stars + "\n** \n*HEADING\nBracket\n");
    // A heading cannot end its line early or start a keyword.
    std::snprintf(o.title, sizeof o.title, "*Bracket\n*STEP\t1");
    const std::string text = Section(Abq_WriteHeader, &o);
    // The leading asterisk gets a space in front, and the line feed and the tab each become a
    // space, so everything stays on one heading line.
    EXPECT_EQ(text.substr(text.find("*HEADING")), "*HEADING\n *Bracket *STEP 1\n");
}

TEST_F(AbqMeshTest, CoordinateThatIsNotANumberStopsTheDeck)
{
    NodeRecord n;
    int32_t at = 3;
    ASSERT_TRUE(Db_Read(at, &n));
    // Node 3 is spoiled so that the writer has good nodes before it and meets the bad value midway
    // through the node data.
    n.y = std::nan("");
    at = 3;
    ASSERT_TRUE(Db_Write(at, &n));
    const std::string path = dir + "/nan.inp";
    EXPECT_FALSE(Abq_WriteMeshDeck(path.c_str(), 1, nullptr));
    const std::string text = Read(path);
    // The partial file must hold neither the bad value nor any element block, so writing has to
    // stop within the nodes.
    EXPECT_EQ(text.find("nan"), std::string::npos);
    EXPECT_EQ(text.find("*ELEMENT"), std::string::npos);
}

}  // namespace
