// Enforced motions at nodes of curvilinear output systems off the origin, through the universal
// file, each leg in its own process: an azimuthal motion at a node of a cylinder, a radial one at a
// node of a sphere, each given in its node's system, and a radial motion given in global axes at a
// node of the cylinder (which the file's node axes can hold only on both of the axes it reaches).
// The file's constraint records are read here apart from the program: they hold the freedoms of the
// node's displacement system, which the file gives as the node's output system; read back, exactly
// the freedoms the model held are held, and the one the file cannot say is named.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

const char* const EA_MODEL =
    "material 1 E=200000 nu=0.3 rho=7.85e-9\nproperty 1 BEAM 1 100 833.3 833.3 0 1406\n"
    "csys 4 cyl 5 -5 2 0 0 20\ncsys 5 sph -3 4 1 0 0 40\n"
    "node 1 0 0 0\nnode 3 -40 70 60 out=4\nnode 4 60 -30 90 out=5\nnode 5 30 20 10 out=4\n"
    "element 1 BEAM Line2 1 1 3 orient=0,0,1\nelement 2 BEAM Line2 1 1 4 orient=0,0,1\n"
    "element 3 BEAM Line2 1 1 5 orient=0,0,1\n"
    "constraintset 2 title=Held\nconstraint 2 1 111111\n"
    "loadset 1 title=Moved\nload 1 displacement 3 - 0.01 - csys=4\nload 1 displacement 4 0.02 - - csys=5\n";

std::string EaRead(const std::string& path)
{
    std::ifstream f(path);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// The switches of the constraint records (dataset 791) of a universal file, by node: six 2-column
// flags after the node and colour columns.
std::map<int, std::string> EaSwitches(const std::string& file)
{
    std::map<int, std::string> out;
    std::istringstream in(file);
    std::string line;
    bool inside = false, head = false;
    int skip = 0;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == "    -1") {
            if (inside) inside = false;
            else head = true;
            continue;
        }
        if (head) {
            head = false;
            inside = line == "   791";
            skip = 2;  // the set line and its name
            continue;
        }
        if (!inside) continue;
        if (skip > 0) {
            --skip;
            continue;
        }
        // A record: its head line, two lines of values and a line of function numbers.
        if (line.size() >= 32) {
            std::string flags;
            for (int k = 0; k < 6; ++k) flags += line.substr(20 + 2 * k, 2) == " 1" ? '1' : '0';
            out[std::stoi(line.substr(0, 10))] = flags;
            skip = 3;
        }
    }
    return out;
}

TEST(EnforcedAxes, AUniversalFileHoldsEnforcedMotionsInTheNodesAxes)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(std::string(EA_MODEL) + "load 1 displacement 5 0.03 - -\n", dir.File("ea.mod")), "");
    std::ofstream(dir.File("export.prg")) << "#DELAY(1)\n{FTM}<@14021><SP><OK>\nea.unv<OK>\n<OK>\n#ECHO(export done)\n";
    const TarkoRun out = RunTarko(dir.path, {"ea.mod", "-P", "export.prg"});
    ASSERT_NE(out.out.find("export done"), std::string::npos) << out.out << out.err;
    // Node 5's global X reaches both its radius and its azimuth: held on both, named (status 2).
    EXPECT_NE(out.out.find("1 Node(s) with an enforced motion of Load Set 1 given in another system than the axes "
                           "the file gives them: held on every axis of those it reaches"),
              std::string::npos)
        << out.out;
    EXPECT_EQ(out.status, 2) << out.out;
    const std::map<int, std::string> flags = EaSwitches(EaRead(dir.File("ea.unv")));
    EXPECT_EQ(flags.at(3), "010000");  // the cylinder's azimuth
    EXPECT_EQ(flags.at(4), "100000");  // the sphere's radius
    EXPECT_EQ(flags.at(5), "110000");

    std::ofstream(dir.File("import.prg"))
        << "#DELAY(1)\n{FN}\n{FIM}<@14021><SP><OK>ea.unv<OK>\n<OK>\n<OK>\n{FA}back.mod<OK>\n#ECHO(import done)\n";
    const TarkoRun in = RunTarko(dir.path, {"-P", "import.prg"});
    ASSERT_NE(in.out.find("import done"), std::string::npos) << in.out << in.err;
    const std::string dump =
        RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"dump", "back.mod", "--entities"})
            .out;
    // The motions' freedoms join the constraints of set 1, in the nodes' own systems (kept).
    for (const char* held : {"constraint 1 3 010000", "constraint 1 4 100000", "constraint 1 5 110000"})
        EXPECT_NE(dump.find(held), std::string::npos) << held << "\n" << dump;
    for (const char* node : {"node 3 ", "node 4 "}) {
        const size_t at = dump.find(std::string("\n") + node);
        ASSERT_NE(at, std::string::npos) << dump;
        const std::string line = dump.substr(at + 1, dump.find('\n', at + 1) - at - 1);
        EXPECT_NE(line.find(node[5] == '3' ? "out=4" : "out=5"), std::string::npos) << line;
    }
}

// Decks that give these nodes global axes (Pondrel, Tovel 2) or their systems' axes (ANSYS, Olmid) hold an
// enforced motion on every axis there it reaches: where those are more than the motion gives, the
// node is held on more than the model holds, and named.
TEST(EnforcedAxes, DecksNameMotionsTheyHoldOnMoreAxesThanGiven)
{
    const struct {
        const char* name;
        const char* keys;   // File Export's, "@F" the file
        const char* nodes;  // the nodes named
    } roads[] = {
        {"Ansys",
         "{FTM}<@14004><SP><OK>\n<@14002><SP><OK>\n#DELAY(200)\n#OPT(Y)\n#DELAY(1)\nea.ans<OK>\n#DELAY(200)\n#OPT(N)\n"
         "#OPT(N)\n#OPT(N)\n#DELAY(1)\n<OK>\n<@12503><SP><OK>\n#OPT(N)\n",
         "    Nodes 5\n"},
        {"Pondrel", "{FTM}<@14015><SP><OK>\nea.pnd<OK>\n<OK>\n<OK>\n<@12503><SP><OK>\n", "    Nodes 3-4\n"},
        {"Olmid", "{FTM}<@14017><SP><OK>\nea.inp<OK>\n<OK>\n<@12503><SP><OK>\n#OPT(N)\n", "    Nodes 5\n"},
        {"Tovel2", "{FTM}<@14002><SP><OK>\n<OK>\nea.txt<OK>\n<OK>\nsol_ea.txt<OK>\n<@12503><SP><OK>#OPT(PUSH)\n",
         "    Nodes 3-4\n"},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        TempFolder dir;
        ASSERT_EQ(BuildModelFromText(std::string(EA_MODEL) + "load 1 displacement 5 0.03 - -\n", dir.File("ea.mod")),
                  "");
        std::ofstream(dir.File("export.prg")) << "#DELAY(1)\n" << road.keys << "#ECHO(export done)\n";
        const TarkoRun run = RunTarko(dir.path, {"ea.mod", "-P", "export.prg"});
        ASSERT_NE(run.out.find("export done"), std::string::npos) << run.out << run.err;
        const std::string said = "Node(s) with an enforced motion of Load Set 1 given in another system than the axes "
                                 "the file gives them: held on every axis of those it reaches\n";
        const size_t at = run.out.find(said);
        ASSERT_NE(at, std::string::npos) << run.out;
        EXPECT_EQ(run.out.substr(at + said.size(), std::string(road.nodes).size()), road.nodes) << run.out;
        EXPECT_EQ(run.status, 2) << run.out;
    }
}

}  // namespace
