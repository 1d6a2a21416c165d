// Decks laid out with blank lines, imported by the built program from a program file: every node
// and element arrives (as many as meshio counts), and a read that ends early leaves no record that
// names an entity it did not write (dbtool check finds the saved model whole).
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/mesh/mesh_readback.h"
#include "tests/support/tarko_child.h"

namespace {

struct BlankDeck {
    const char* name;
    const char* text;
};

const char* const NODES = "1, 0., 0., 0.\n2, 1., 0., 0.\n3, 1., 1., 0.\n4, 0., 1., 0.\n5, 2., 0., 0.\n6, 2., 1., 0.\n";

const BlankDeck BLANK_DECKS[] = {
    {"after_node", "*NODE\n\n1, 0., 0., 0.\n2, 1., 0., 0.\n3, 1., 1., 0.\n4, 0., 1., 0.\n5, 2., 0., 0.\n6, 2., 1., 0.\n"
                   "*ELEMENT, TYPE=S4, ELSET=PL\n1, 1, 2, 3, 4\n2, 2, 5, 6, 3\n"},
    {"inside_element", "*NODE\n%NODES*ELEMENT, TYPE=S4, ELSET=PL\n1, 1, 2, 3, 4\n\n   \n2, 2, 5, 6, 3\n"},
    {"between_blocks", "*NODE\n%NODES\n\n*ELEMENT, TYPE=S4, ELSET=PL\n1, 1, 2, 3, 4\n2, 2, 5, 6, 3\n\n*NSET, NSET=ALL\n"
                       "\n1, 2, 3\n"},
    {"continuation", "*NODE\n%NODES*ELEMENT, TYPE=S4, ELSET=PL\n1, 1, 2,\n\n3, 4\n2, 2, 5, 6, 3\n"},
    {"at_the_end", "*NODE\n%NODES*ELEMENT, TYPE=S4, ELSET=PL\n1, 1, 2, 3, 4\n2, 2, 5, 6, 3\n\n\t\n  \n"},
    {"transform_after_blank", "*NODE, NSET=N1\n%NODES\n*TRANSFORM, NSET=N1\n\n1.,0.,0.,0.,1.,0.\n"
                              "*ELEMENT, TYPE=S4, ELSET=PL\n\n1, 1, 2, 3, 4\n2, 2, 5, 6, 3\n*MATERIAL, NAME=STEEL\n"
                              "*ELASTIC\n\n2.1E11, 0.3\n*SHELL SECTION, ELSET=PL, MATERIAL=STEEL\n\n0.01\n"},
};

std::string Expand(const std::string& text)
{
    std::string out = text;
    const size_t at = out.find("%NODES");
    if (at != std::string::npos) out.replace(at, 6, NODES);
    return out;
}

// Imports the deck into a new model through File, Import, Analysis Model, ABAQUS and saves it.
TarkoRun ImportDeck(const TempFolder& dir, const std::string& deck)
{
    const std::string dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    std::ofstream(dir.File("empty.txt")) << "";
    std::remove(dir.File("m.mod").c_str());
    EXPECT_EQ(RunBuiltProgram(dbtool, dir.path, {"load", "m.mod", "empty.txt"}).status, 0);
    // The second OK answers the error box of a read that ended early.
    std::ofstream(dir.File("import.prg")) << "#DELAY(1)\n{FIM}<@14016><SP><OK>" << deck << "<OK><OK>\n{FS}\n";
    return RunTarko(dir.path, {"-NOSPL", "-P", "import.prg", "m.mod"});
}

int Records(const std::string& dump, int type)
{
    const std::string key = "type " + std::to_string(type) + ": ";
    const size_t at = dump.find(key);
    return at == std::string::npos ? 0 : std::atoi(dump.c_str() + at + key.size());
}

}  // namespace

TEST(AbqReadBlankLines, DecksWithBlankLinesImportWhole)
{
    const std::string dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    for (const BlankDeck& d : BLANK_DECKS) {
        SCOPED_TRACE(d.name);
        TempFolder dir;
        std::ofstream(dir.File("deck.inp")) << Expand(d.text);
        // meshio reads the same deck: its node and cell counts are the ones to match.
        const std::string view =
            MeshTest_Shell("/usr/bin/python3 " TARKO_SOURCE_DIR "/tests/interfaces/abaqus_read/meshio_view.py " +
                           dir.File("deck.inp") + " 2>&1");
        int nodes = -1, cells = 0;
        std::sscanf(view.c_str(), "NODES %d", &nodes);
        for (size_t at = view.find("CELLS "); at != std::string::npos; at = view.find("CELLS ", at + 1)) {
            char type[32] = {};
            int n = 0;
            if (std::sscanf(view.c_str() + at, "CELLS %31s %d", type, &n) == 2) cells += n;
        }
        ASSERT_EQ(nodes, 6) << view;
        ASSERT_EQ(cells, 2) << view;
        const TarkoRun run = ImportDeck(dir, "deck.inp");
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(run.out.find("Aborting Translation"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(std::to_string(nodes) + " Node(s) Translated."), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(std::to_string(cells) + " Element(s) Translated."), std::string::npos) << run.out;
        const TarkoRun dump = RunBuiltProgram(dbtool, dir.path, {"dump", "m.mod"});
        EXPECT_EQ(Records(dump.out, 7), nodes) << dump.out;
        EXPECT_EQ(Records(dump.out, 8), cells) << dump.out;
        const TarkoRun check = RunBuiltProgram(dbtool, dir.path, {"check", "m.mod"});
        EXPECT_EQ(check.status, 0) << check.out;
    }
}

// A node line that cannot be stored (node 0, no ID a node can have) ends the read before the
// *TRANSFORM of the nodes' set is reached: the read goes back with the command's undo step, so no
// node is left naming an output system never made, and the model saved is the empty one it found.
TEST(AbqReadBlankLines, ReadEndedEarlyLeavesNoReferenceToWhatItDidNotWrite)
{
    TempFolder dir;
    std::ofstream(dir.File("deck.inp")) << "*NODE, NSET=N1\n1, 0., 0., 0.\n2, 1., 0., 0.\n3, 1., 1., 0.\n"
                                           "0, 2., 2., 2.\n*TRANSFORM, NSET=N1\n1.,0.,0.,0.,1.,0.\n"
                                           "*ELEMENT, TYPE=S3, ELSET=PL\n1, 1, 2, 3\n";
    const TarkoRun run = ImportDeck(dir, "deck.inp");
    EXPECT_EQ(run.status, 2) << "the error of the read is the run's\n" << run.out << run.err;
    EXPECT_NE(run.out.find("Aborting Translation"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Saving Database"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Does Not Exist"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Deck not read: the model is as it was before the import"), std::string::npos) << run.out;
    const std::string dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    const TarkoRun dump = RunBuiltProgram(dbtool, dir.path, {"dump", "m.mod"});
    EXPECT_EQ(Records(dump.out, 7), 0) << dump.out;
    const TarkoRun check = RunBuiltProgram(dbtool, dir.path, {"check", "m.mod"});
    EXPECT_EQ(check.status, 0) << check.out;
}
