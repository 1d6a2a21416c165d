// Decks written by gmsh and meshio in their field forms read into the same nodes and elements, as
// many as the writer wrote.
#include <cctype>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "core/records/element_record.h"
#include "entities/elements/elem_check.h"

#include "tests/interfaces/nastran_read/bulk_fixture.h"
#include "tests/support/tarko_child.h"

namespace {

// Holds only the coordinates, so the positions from one read can still be compared after that
// model is closed.
struct Position {
    double x, y, z;
};

// Maps node ID to position for the model now open. It has to run before CloseScratchModel, as the
// next model holds only its own nodes.
std::map<int32_t, Position> AllNodes()
{
    std::map<int32_t, Position> out;
    for (int32_t id : Db_Ids(DBT_NODE)) {
        NodeRecord n;
        int32_t key = id;
        // A node that cannot be read is left out, so the map comes out smaller and the size check
        // in the caller shows it.
        if (Db_Read(key, &n)) out[id] = {n.x, n.y, n.z};
    }
    return out;
}

}  // namespace

// The three decks differ only in the value given to Mesh.BdfFieldFormat. The read of form 0 is the
// reference, and forms 1 and 2 are compared with it node by node.
TEST_F(BulkReadTest, GmshDecksInEveryFieldForm)
{
    {
        // The braces around the stream close it, so the script is on disk before gmsh runs.
        std::ofstream g(File("cube.geo"));
        g << "SetFactory(\"OpenCASCADE\");\nBox(1)={0,0,0,1,2,3};\nMesh.MeshSizeMax=0.7;\n";
    }
    // The decks are held as text because the read loop replaces the scratch model, and files are
    // looked up relative to it.
    std::string decks[3];
    for (int form = 0; form <= 2; ++form) {
        const std::string deck = "cube" + std::to_string(form) + ".bdf";
        const TarkoRun gmsh = RunBuiltProgram("/usr/bin/gmsh", dir,
                                              {"-3", "-order", "2", "cube.geo", "-format", "bdf", "-setnumber",
                                               "Mesh.BdfFieldFormat", std::to_string(form), "-o", deck, "-v", "1"});
        ASSERT_EQ(gmsh.status, 0) << gmsh.out << gmsh.err;
        std::ifstream in(File(deck));
        std::stringstream ss;
        ss << in.rdbuf();
        decks[form] = ss.str();
    }
    std::map<int32_t, Position> first;
    for (int form = 0; form <= 2; ++form) {
        SCOPED_TRACE(form);
        std::istringstream in(decks[form]);
        std::string line;
        // The four-letter prefix also matches the GRID* cards of the large field form. Their
        // continuation lines start with * and are not counted, so each node counts once.
        int32_t grids = 0;
        while (std::getline(in, line))
            if (line.compare(0, 4, "GRID") == 0) ++grids;
        // A box has eight corners, so more than eight grids shows that it was meshed. It also
        // keeps an empty deck from passing with 0 equal to 0.
        ASSERT_GT(grids, 8);
        // Each form goes into a model of its own.
        CloseScratchModel();
        OpenScratchModel("bulk", 2000);
        ReadDeck(decks[form]);
        EXPECT_EQ(Count(DBT_NODE), grids);
        EXPECT_TRUE(Printed(std::to_string(grids) + " Node(s) Translated.")) << LastLine();
        const std::map<int32_t, Position> nodes = AllNodes();
        if (form == 0) {
            first = nodes;
            for (const auto& [id, p] : nodes) {
                EXPECT_GE(p.x, -1e-9);
                EXPECT_LE(p.z, 3.0 + 1e-9);
            }
            continue;
        }
        ASSERT_EQ(nodes.size(), first.size());
        for (const auto& [id, p] : nodes) {
            // For an ID that form 0 did not have, the lookup adds a zero position. A node away
            // from the origin then fails the comparison.
            const Position& q = first[id];
            // Small fields hold eight characters: compare at their precision.
            EXPECT_NEAR(p.x, q.x, 1e-4) << id;
            EXPECT_NEAR(p.y, q.y, 1e-4) << id;
            EXPECT_NEAR(p.z, q.z, 1e-4) << id;
        }
    }
}

namespace {

// A file that cannot be opened gives an empty string and no error. The tests notice it through
// their minimum element counts.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Element cards of a deck: lines that start with a card name other than GRID and the frame.
int32_t ElementCards(const std::string& deck)
{
    std::istringstream in(deck);
    std::string line;
    int32_t n = 0;
    while (std::getline(in, line)) {
        // Continuation lines start with a blank, + or *, so an element spread over two lines
        // counts once. The cast is needed because isalpha is undefined for negative char values.
        if (line.empty() || !std::isalpha(static_cast<unsigned char>(line[0]))) continue;
        // Any other card name counts as an element, so the number is right only for decks without
        // property or material cards.
        if (line.compare(0, 4, "GRID") == 0 || line.compare(0, 5, "BEGIN") == 0 || line.compare(0, 7, "ENDDATA") == 0)
            continue;
        ++n;
    }
    return n;
}

// Every element's nodes by element ID, and the count of mid-side nodes not at their edge's middle
// (a slot order fault puts a corner or another edge's node there).
std::map<int32_t, std::vector<int32_t>> Connectivity(int32_t* misplaced, int32_t* parabolic)
{
    std::map<int32_t, std::vector<int32_t>> out;
    *misplaced = *parabolic = 0;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e{};
        int32_t key = id;
        if (!Db_Read(key, &e)) continue;
        // All slots are kept, the empty ones as zeros, so two elements are equal only if each node
        // sits in the same slot.
        out[id] = std::vector<int32_t>(e.node, e.node + ELEM_NODE_SLOTS);
        // The slots before this index are treated as corners: mid-side nodes are looked for from
        // slot 4 in faces and from slot 8 in solids.
        const int32_t firstMid = e.topology == TOPO_TRIA6 || e.topology == TOPO_QUAD8 ? 4 : 8;
        if (e.topology != TOPO_TRIA6 && e.topology != TOPO_QUAD8 && e.topology != TOPO_TETRA10 &&
            e.topology != TOPO_BRICK20)
            continue;
        // Lets the caller tell "none misplaced" from "none checked".
        ++*parabolic;
        int32_t corners[ELEM_NODE_SLOTS];
        std::memcpy(corners, e.node, sizeof corners);
        // Clearing the deck's own mid-side nodes leaves only the corners, so the expected
        // positions cannot be influenced by the nodes under test.
        for (int32_t i = firstMid; i < ELEM_NODE_SLOTS; ++i) corners[i] = 0;
        if (e.topology == TOPO_QUAD8) corners[4] = corners[5] = corners[6] = corners[7] = 0;
        SlotPositions mid;
        Elem_SlotPositions(corners, &mid, e.topology, true);
        for (int32_t i = firstMid; i < ELEM_NODE_SLOTS; ++i) {
            // Zero marks a slot without a node.
            if (e.node[i] == 0) continue;
            NodeRecord n;
            key = e.node[i];
            // A node that is missing from the model counts as misplaced. The three offsets are
            // added, so 0.00005 along each axis makes 0.00015 and is over the limit.
            if (!Db_Read(key, &n) ||
                std::fabs(n.x - mid.x[i]) + std::fabs(n.y - mid.y[i]) + std::fabs(n.z - mid.z[i]) > 1e-4) {
                ++*misplaced;
                // Leaving at the first bad node makes the count one of elements, not of nodes.
                break;
            }
        }
    }
    return out;
}

}  // namespace

// Parabolic tetrahedra and bricks with their parabolic faces and edges, in every field form: as
// many elements as gmsh wrote, the same connectivity in each form, mid-side nodes at mid-sides.
TEST_F(BulkReadTest, GmshParabolicElementsInEveryFieldForm)
{
    {
        std::ofstream g(File("tet.geo"));
        g << "SetFactory(\"OpenCASCADE\");\nBox(1)={0,0,0,1,2,3};\nMesh.MeshSizeMax=0.7;\n";
        std::ofstream h(File("hex.geo"));
        h << "SetFactory(\"OpenCASCADE\");\nBox(1)={0,0,0,1,2,3};\nTransfinite Curve{:} = 3;\n"
             "Transfinite Surface{:};\nRecombine Surface{:};\nTransfinite Volume{1};\n";
    }
    // The decks first: each read starts a new scratch model in a new folder.
    std::string decks[2][3];
    const char* const geos[] = {"tet", "hex"};
    for (int g = 0; g < 2; ++g)
        for (int form = 0; form <= 2; ++form) {
            const std::string deck = std::string(geos[g]) + std::to_string(form) + ".bdf";
            // Mesh.SecondOrderIncomplete leaves out the nodes inside faces and volumes, which
            // gives the 8-node quadrilaterals and 20-node bricks that Connectivity checks.
            const TarkoRun gmsh = RunBuiltProgram("/usr/bin/gmsh", dir,
                                                  {"-3", "-order", "2", std::string(geos[g]) + ".geo", "-setnumber",
                                                   "Mesh.SecondOrderIncomplete", "1", "-format", "bdf", "-setnumber",
                                                   "Mesh.BdfFieldFormat", std::to_string(form), "-o", deck, "-v", "1"});
            ASSERT_EQ(gmsh.status, 0) << gmsh.out << gmsh.err;
            decks[g][form] = ReadText(File(deck));
        }
    for (int g = 0; g < 2; ++g) {
        std::map<int32_t, std::vector<int32_t>> first;
        for (int form = 0; form <= 2; ++form) {
            SCOPED_TRACE(std::string(geos[g]) + " form " + std::to_string(form));
            const std::string& text = decks[g][form];
            CloseScratchModel();
            OpenScratchModel("bulk", 2000);
            ReadDeck(text);
            EXPECT_EQ(Count(DBT_ELEMENT), ElementCards(text));
            int32_t misplaced = 0, parabolic = 0;
            const auto elements = Connectivity(&misplaced, &parabolic);
            // In the hex deck, 3 points per curve give 2 x 2 x 2 = 8 bricks and 6 x 4 = 24 face
            // quadrilaterals, 32 in all. The bricks alone would not pass 20, so the faces must be
            // parabolic too.
            EXPECT_GT(parabolic, 20);
            EXPECT_EQ(misplaced, 0);
            EXPECT_FALSE(Printed("Skipping"));
            // Map equality covers the element IDs as well as every node slot.
            if (form == 0) first = elements;
            else EXPECT_TRUE(elements == first);
        }
    }
}

// A mesh written by meshio in its three field forms reads into the model gmsh's own deck of the
// same mesh gives: the same nodes at the same places, the same solids and faces.
TEST_F(BulkReadTest, MeshioDecksMatchGmshDecks)
{
    {
        std::ofstream g(File("m.geo"));
        g << "SetFactory(\"OpenCASCADE\");\nBox(1)={0,0,0,1,2,3};\nMesh.MeshSizeMax=0.6;\n";
        std::ofstream py(File("write.py"));
        // Only tetrahedra and triangles are passed on; the mesh also holds points and lines from
        // the box's corners and edges.
        py << "import meshio, sys\n"
              "m = meshio.read('m.msh')\n"
              "cells = [c for c in m.cells if c.type in ('tetra', 'triangle')]\n"
              "for fmt, name in (('free', 'free.nas'), ('fixed-small', 'small.nas'), ('fixed-large', 'large.nas')):\n"
              "    meshio.write(name, meshio.Mesh(m.points, cells), file_format='nastran', point_format=fmt)\n";
    }
    // Both gmsh runs use the same script and mesh options, because the comparison below relies on
    // equal node numbers in the two files.
    ASSERT_EQ(
        RunBuiltProgram("/usr/bin/gmsh", dir, {"-3", "m.geo", "-format", "msh22", "-o", "m.msh", "-v", "1"}).status, 0);
    ASSERT_EQ(RunBuiltProgram("/usr/bin/gmsh", dir, {"-3", "m.geo", "-format", "bdf", "-o", "m.bdf", "-v", "1"}).status,
              0);
    const TarkoRun py = RunBuiltProgram("/usr/bin/python3", dir, {"write.py"});
    ASSERT_EQ(py.status, 0) << py.out << py.err;

    std::map<std::string, std::string> texts;
    for (const char* name : {"m.bdf", "free.nas", "small.nas", "large.nas"}) texts[name] = ReadText(File(name));
    // Elements compared by their node lists: the two writers number elements differently.
    auto readModel = [&](const std::string& name, std::map<int32_t, Position>* nodes,
                         std::multiset<std::vector<int32_t>>* solidsAndFaces) {
        CloseScratchModel();
        OpenScratchModel("bulk", 2000);
        ReadDeck(texts[name], name);
        *nodes = AllNodes();
        int32_t misplaced = 0, parabolic = 0;
        // The same set is passed in for each of the three meshio decks, so the elements of the
        // previous one must go first.
        solidsAndFaces->clear();
        for (const auto& [id, slots] : Connectivity(&misplaced, &parabolic)) {
            ElementRecord e{};
            Get(DBT_ELEMENT, SET_MAIN, id, &e);
            // Applies the script's cell filter to gmsh's own deck, whose edge elements have no
            // counterpart in the meshio decks. The multiset keeps duplicates, so an element read
            // twice shows as a difference.
            if (e.topology == TOPO_TETRA4 || e.topology == TOPO_TRIA3) solidsAndFaces->insert(slots);
        }
    };
    std::map<int32_t, Position> gmshNodes, nodes;
    std::multiset<std::vector<int32_t>> gmshElements, elements;
    readModel("m.bdf", &gmshNodes, &gmshElements);
    // Without a minimum, two empty sets would compare as equal.
    ASSERT_GT(gmshElements.size(), 100u);
    for (const char* name : {"free.nas", "small.nas", "large.nas"}) {
        SCOPED_TRACE(name);
        readModel(name, &nodes, &elements);
        ASSERT_EQ(nodes.size(), gmshNodes.size());
        for (const auto& [id, p] : nodes) {
            const Position& q = gmshNodes[id];
            EXPECT_NEAR(p.x, q.x, 1e-4) << id;
            EXPECT_NEAR(p.y, q.y, 1e-4) << id;
            EXPECT_NEAR(p.z, q.z, 1e-4) << id;
        }
        EXPECT_TRUE(elements == gmshElements);
        EXPECT_FALSE(Printed("Skipping"));
    }
}
