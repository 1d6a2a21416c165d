// What the COSMIC road says when it cannot make what was asked, each leg a process of its own: a
// model of parabolic tetrahedra gets no deck (and a deck already there is left as it was) with the
// kinds the dialect takes; a model of which only some elements go counts only those; a restart deck
// reads nothing and its model exports nothing, both failing with their reason; a listing whose
// subcase the solver doubts (EPSILON above 1e-3) is read with a line that names the set it filled.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/interfaces/nastran/cosmic_road.h"
#include "tests/support/shared_data.h"

namespace {

const char* const TET_MODEL = "material 1 E=1e7 nu=0.3\nproperty 1 SOLID 1\n"
                              "node 1 0 0 0\nnode 2 1 0 0\nnode 3 0 1 0\nnode 4 0 0 1\n"
                              "node 5 .5 0 0\nnode 6 .5 .5 0\nnode 7 0 .5 0\nnode 8 0 0 .5\nnode 9 .5 0 .5\n"
                              "node 10 0 .5 .5\n"
                              "element 1 SOLID_PARABOLIC Tetra10 1 1 2 3 4 5 6 7 8 9 10\n";

std::string NasdeckTool() { return std::string(TARKO_BINARY_DIR) + "/tools/nasdeck"; }

}  // namespace

TEST(CosmicSaidRefusals, NothingMadeSaysWhyAndFails)
{
    TempFolder dir;
    // Parabolic tetrahedra only: no deck, the kinds named; an older deck of that name stays.
    ASSERT_EQ(BuildModelFromText(TET_MODEL, dir.File("tet10.mod")), "");
    TarkoRun tool = RunBuiltProgram(NasdeckTool(), dir.path, {"tet10.mod", "tet10.inp", "14"});
    EXPECT_EQ(tool.status, 2);
    EXPECT_NE(tool.err.find("None of the model's 1 element(s) (Parabolic Solid Tetra10) can be written in the COSMIC "
                            "NASTRAN dialect: its solids are tetrahedra and wedges of corner nodes"),
              std::string::npos)
        << tool.err;
    EXPECT_FALSE(std::ifstream(dir.File("tet10.inp")).good());
    std::ofstream(dir.File("old.inp")) << "an older deck\n";
    tool = RunBuiltProgram(NasdeckTool(), dir.path, {"tet10.mod", "old.inp", "14"});
    EXPECT_EQ(tool.status, 2);
    EXPECT_EQ(RoadRead(dir.File("old.inp")), "an older deck\n");

    // One linear tetrahedron beside it: the deck holds it, and the count says one.
    ASSERT_EQ(BuildModelFromText(std::string(TET_MODEL) + "element 2 SOLID Tetra4 1 1 2 3 4\n", dir.File("both.mod")),
              "");
    std::ofstream(dir.File("both.prg")) << "#DELAY(1)\n{FTM}<@14001><SP><@19000>C<@19001>1<OK>\nboth.inp<OK>\n"
                                           "<OK>\n<OK>\n<OK>\n<OK>\n<OK>\n#ECHO(written back)\n";
    TarkoRun run = RunTarko(dir.path, {"both.mod", "-P", "both.prg"});
    EXPECT_NE(run.out.find("\n1 Element(s) Translated."), std::string::npos) << run.out;
    EXPECT_NE(RoadRead(dir.File("both.inp")).find("CTETRA         2"), std::string::npos);

    // A restart deck: nothing read, status 2 with the reason; its model exports nothing.
    std::ofstream(dir.File("restart.nid")) << "RESTART OLD,PROBLEM\nID RESTART,DECK\nAPP DISPLACEMENT\nSOL 1,0\n"
                                              "CEND\nTITLE = RESTART\nBEGIN BULK\nPARAM   GRDPNT  0\nENDDATA\n";
    std::ofstream(dir.File("empty.txt")) << "title \"Empty\"\n";
    ASSERT_EQ(BuildModelFromFixtureFile(dir.File("empty.txt"), dir.File("restart.mod")), "");
    std::ofstream(dir.File("restart.prg")) << "#DELAY(1)\n{FIM}<@14001><SP><@19000>C<OK>\nrestart.nid<OK>\n{FS}\n"
                                              "#ECHO(imported)\n";
    run = RunTarko(dir.path, {"restart.mod", "-P", "restart.prg"});
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_NE(run.out.find("Nothing was read: the deck's bulk data holds no grid point and no element"),
              std::string::npos)
        << run.out;
    tool = RunBuiltProgram(NasdeckTool(), dir.path, {"restart.mod", "restart.inp", "14"});
    EXPECT_EQ(tool.status, 2);
    EXPECT_NE(tool.err.find("No deck was written: the model holds no node"), std::string::npos) << tool.err;
    EXPECT_FALSE(std::ifstream(dir.File("restart.inp")).good());
}

TEST(CosmicSaidRefusals, ListingOfADoubtedSubcaseSaysSo)
{
    const std::string source = Shared_Path("data/nastran95-demo/t01261a.out");
    std::string listing = RoadRead(source);
    const std::string good = "EPSILON SUB E =  -1.0122815E-12";
    if (listing.find(good) == std::string::npos) GTEST_SKIP() << Shared_Needs("data/nastran95-demo/t01261a.out", "a NASTRAN-95 demonstration listing");
    TempFolder dir;
    std::ofstream(dir.File("good.out")) << listing;
    listing.replace(listing.find(good), good.size(), "EPSILON SUB E =   4.0000000E-01");
    std::ofstream(dir.File("doubted.out")) << listing;
    std::ofstream(dir.File("empty.txt")) << "title \"Empty\"\n";
    for (const char* name : {"good", "doubted"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(BuildModelFromFixtureFile(dir.File("empty.txt"), dir.File(std::string(name) + ".mod")), "");
        std::ofstream(dir.File("read.prg")) << "#DELAY(1)\n{FIR}<OK>" << name << ".out<OK>\n#ECHO(results read)\n";
        const TarkoRun run = RunTarko(dir.path, {std::string(name) + ".mod", "-P", "read.prg"});
        ASSERT_NE(run.out.find("results read"), std::string::npos) << run.out << run.err;
        const size_t said = run.out.find("Subcase 1: the solver doubts its answer (EPSILON 0.4, above 1e-3); output set 1");
        if (std::string(name) == "good") EXPECT_EQ(said, std::string::npos) << run.out;
        else EXPECT_NE(said, std::string::npos) << run.out;
    }
}
