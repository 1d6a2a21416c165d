// Decks written by gmsh in its three field forms read into the same nodes, as many as gmsh wrote.
#include <fstream>
#include <map>
#include <sstream>

#include "tests/interfaces/nastran_read/bulk_fixture.h"
#include "tests/support/tarko_child.h"

namespace {

struct Position {
    double x, y, z;
};

std::map<int32_t, Position> AllNodes()
{
    std::map<int32_t, Position> out;
    for (int32_t id = Db_NextId(0, DBT_NODE, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1); !Id_IsNone(id);
         id = Db_NextId(0, DBT_NODE, DB_SEEK_NEXT, SET_MAIN, id, 1)) {
        NodeRecord n;
        int32_t key = id;
        if (Db_AccessRecord(DB_OP_READ, DBT_NODE, 0, SET_MAIN, &key, &n, sizeof n)) out[id] = {n.x, n.y, n.z};
    }
    return out;
}

}  // namespace

TEST_F(BulkReadTest, GmshDecksInEveryFieldForm)
{
    {
        std::ofstream g(File("cube.geo"));
        g << "SetFactory(\"OpenCASCADE\");\nBox(1)={0,0,0,1,2,3};\nMesh.MeshSizeMax=0.7;\n";
    }
    std::string decks[3];
    for (int form = 0; form <= 2; ++form) {
        const std::string deck = "cube" + std::to_string(form) + ".bdf";
        const TarkoRun gmsh = RunBuiltProgram("/usr/bin/gmsh", dir, {"-3", "-order", "2", "cube.geo", "-format", "bdf",
                                                                     "-setnumber", "Mesh.BdfFieldFormat",
                                                                     std::to_string(form), "-o", deck, "-v", "1"});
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
        int32_t grids = 0;
        while (std::getline(in, line))
            if (line.compare(0, 4, "GRID") == 0) ++grids;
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
            const Position& q = first[id];
            // Small fields hold eight characters: compare at their precision.
            EXPECT_NEAR(p.x, q.x, 1e-4) << id;
            EXPECT_NEAR(p.y, q.y, 1e-4) << id;
            EXPECT_NEAR(p.z, q.z, 1e-4) << id;
        }
    }
}
