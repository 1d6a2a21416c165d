// Every File Export road of analysis models over a file that is already there, left by Escape at
// each of its dialogs after the file name, each leg a program file in its own process: the old file
// stays byte for byte, and the run says what became of the export. A road whose write had not begun
// or is given up says "Command Cancelled" and ends 0 with nothing else in the folder; a road whose
// writer keeps a deck cut short keeps it under a name of its own beside the old file, says that it
// is incomplete and ends 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

const char* const EC_WHOLE =
    "material 1 E=210000 nu=0.3 rho=7.85e-09 title=Steel\nproperty 1 PLATE 1 2.0 title=Plate\n"
    "node 1 0 0 0\nnode 2 10 0 0\nnode 3 20 0 0\nnode 4 0 10 0\nnode 5 10 10 0\nnode 6 20 10 0\n"
    "element 1 PLATE Quad4 1 1 2 5 4\nelement 2 PLATE Quad4 1 2 3 6 5\n"
    "constraintset 1 title=Held\nconstraint 1 1 111111\nconstraint 1 4 111111\n"
    "loadset 1 title=Pull\nload 1 force 6 50 - -\n";

// What a file the user had holds: not what any writer makes, line ends of both kinds, a NUL.
const std::string EC_OLD = std::string("the deck the user kept\r\nsecond line\n\0third\n", 43);

const char* const EC_CANCELLED = "Command Cancelled. Nothing was Created or Changed.";

enum EcOutcome {
    EC_NOTHING_WRITTEN,  // "Command Cancelled", status 0, the folder as it was
    EC_KEPT_ASIDE,       // the cut deck kept beside the old file as "<file>.incomplete", status 2
    EC_NOT_KEPT,         // a cut append taken off again, said, status 2, the folder as it was
    EC_EARLIER_FILE,     // a file of the road chosen before this one was written whole, status 0
};

// A road and what Escape at each of its dialogs after the file name leads to: the outcome at
// dialog k is outcomes[k], or the last one where the list is shorter.
struct EcRoad {
    const char* name;
    const char* file;       // the existing file the export goes over
    const char* upToName;   // the keys up to the file name and the answer to the replace question
    std::vector<const char*> dialogs;  // the answers of the dialogs after the name, in order
    std::vector<EcOutcome> outcomes;
    const char* earlier;    // EC_EARLIER_FILE: the file written before
};

const std::vector<EcRoad>& EcRoads()
{
    static const std::vector<EcRoad> roads = {
        {"Nastran", "ec.nas", "{FTM}<@14001><SP><OK>\nec.nas<OK>\n#OPT(Y)\n", {"<@13002><ON><@19511>1<OK>\n"},
         {EC_NOTHING_WRITTEN}, nullptr},
        // The dialect whose deck is written section by section through its dialogs: a deck cut
        // short after its first section is kept, as the writer keeps it, under a name of its own.
        {"NastranSections", "ec.nas", "{FTM}<@14001><SP><@19000>V<OK>\nec.nas<OK>\n#OPT(Y)\n",
         {"<OK>\n", "<OK>\n", "<OK>\n"}, {EC_NOTHING_WRITTEN, EC_KEPT_ASIDE}, nullptr},
        // Appended to: the old file ends where it ended.
        {"NastranAppended", "ec.nas", "{FTM}<@14001><SP><@19000>V<OK>\nec.nas<OK>\n#OPT(N)\n",
         {"<OK>\n", "<OK>\n", "<OK>\n"}, {EC_NOTHING_WRITTEN, EC_NOT_KEPT}, nullptr},
        {"Genesis", "ec.dat", "{FTM}<@14024><SP><OK>\nec.dat<OK>\n#OPT(Y)\n", {"<OK>\n", "<OK>\n", "<OK>\n"},
         {EC_NOTHING_WRITTEN, EC_KEPT_ASIDE}, nullptr},
        // Escape at the first step dialog leaves a deck of model data alone: kept beside the old
        // file. At a later step dialog it ends the steps of a whole deck.
        {"Abaqus", "ec.inp", "{FTM}<@14016><SP><OK>\nec.inp<OK>\n#OPT(Y)\n", {"<@13001><SP><@19511>1<OK>\n", "<OK>\n"},
         {EC_NOTHING_WRITTEN, EC_KEPT_ASIDE}, nullptr},
        {"Ansys", "ec.ans",
         "{FTM}<@14004><SP><OK>\n<@14002><SP><OK>\n#DELAY(200)\n#OPT(Y)\n#DELAY(1)\nec.ans<OK>\n#OPT(Y)\n"
         "#DELAY(200)\n#OPT(N)\n#OPT(N)\n#OPT(N)\n#DELAY(1)\n",
         {"<OK>\n", "<@12503><SP><OK>\n"}, {EC_KEPT_ASIDE}, nullptr},
        {"Universal", "ec.unv", "{FTM}<@14021><SP><OK>\nec.unv<OK>\n#OPT(Y)\n", {"<OK>\n"},
         {EC_NOTHING_WRITTEN}, nullptr},
        {"Marc", "ec.dat", "{FTM}<@14032><SP><OK>\nec.dat<OK>\n#OPT(Y)\n",
         {"<OK>\n", "<@13001><ON><@19511>1<@13002><ON><@19508>1<OK>\n"}, {EC_NOTHING_WRITTEN}, nullptr},
        {"Vandor", "ec.gfm", "{FTM}<@14007><SP><OK>\nec.gfm<OK>\n#OPT(Y)\n", {"<OK>\n", "<@12503><SP><OK>\n"},
         {EC_NOTHING_WRITTEN}, nullptr},
        {"Pondrel", "ec.pnd", "{FTM}<@14015><SP><OK>\nec.pnd<OK>\n#OPT(Y)\n",
         {"<OK>\n", "<OK>\n", "<@12503><SP><OK>\n"}, {EC_NOTHING_WRITTEN}, nullptr},
        {"Algor", "ec", "{FTM}<@14006><SP><OK>\n#OPT(N)\nec<OK>\n#OPT(Y)\n",
         {"<@13001><ON><@19511>1<@13002><ON><@19508>1<@13003><ON><@19509>1<@13004><ON><OK>\n",
          "<@12503><SP><OK>\n"},
         {EC_NOTHING_WRITTEN}, nullptr},
        // The load-case dialog closed before a case was defined cancels the export.
        {"Sap4", "ec.sap", "{FTM}<@14018><SP><OK>\n#OPT(N)\nec.sap<OK>\n#OPT(Y)\n",
         {"<@13001><ON><@19511>1<@13002><ON><@19508>1<@13003><ON><@19509>1<OK>\n", "<@13005><ON><@19508>1<OK>\n"},
         {EC_NOTHING_WRITTEN}, nullptr},
        {"LsDyna", "ec.dyn", "{FTM}<@14031><SP><OK>\nec.dyn<OK>\n#OPT(Y)\n", {"<OK>\n"}, {EC_NOTHING_WRITTEN}, nullptr},
        {"Brantor", "ec.sdn", "{FTM}<@14003><SP><OK>\nec.sdn<OK>\n#OPT(Y)\n",
         {"<@13017><SP><OK>\n", "<@12503><SP><OK>\n"}, {EC_NOTHING_WRITTEN}, nullptr},
        {"Olmid", "ec.inp", "{FTM}<@14017><SP><OK>\nec.inp<OK>\n#OPT(Y)\n", {"<OK>\n", "<@12503><SP><OK>\n"},
         {EC_NOTHING_WRITTEN}, nullptr},
        {"Tovel2", "ec.txt", "{FTM}<@14002><SP><OK>\n<OK>\nec.txt<OK>\n#OPT(Y)\n", {"<OK>\n"},
         {EC_NOTHING_WRITTEN}, nullptr},
        // The solution file is a second output: the definition file before it was written whole.
        {"Tovel2Solution", "sol_ec.txt", "{FTM}<@14002><SP><OK>\n<OK>\nec.txt<OK>\n<OK>\nsol_ec.txt<OK>\n#OPT(Y)\n",
         {}, {EC_EARLIER_FILE}, "ec.txt"},
        {"Neutral", "ec.neu", "{~1039}\nec.neu<OK>\n#OPT(Y)\n", {"<@11401>15<OK>\n"}, {EC_NOTHING_WRITTEN}, nullptr},
        {"HarnikLink", "ec.neu", "{FTM}<@14033><SP><OK>\nec.neu<OK>\n#OPT(Y)\n", {"<OK>\n"},
         {EC_NOTHING_WRITTEN}, nullptr},
    };
    return roads;
}

std::string EcRead(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<std::string> EcFiles(const std::string& folder)
{
    std::set<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name != ".config") out.insert(name);
    }
    return out;
}

class ExportCancelStatus : public ::testing::TestWithParam<size_t> {};

TEST_P(ExportCancelStatus, EscapeAtEachDialogAfterTheNameKeepsTheOldFile)
{
    const EcRoad& road = EcRoads()[GetParam()];
    SCOPED_TRACE(road.name);
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(EC_WHOLE, dir.File("whole.mod")), "");
    for (size_t at = 0; at <= road.dialogs.size(); ++at) {
        const EcOutcome outcome = road.outcomes[std::min(at, road.outcomes.size() - 1)];
        if (at == road.dialogs.size() && outcome != EC_EARLIER_FILE) break;
        SCOPED_TRACE("Escape at dialog " + std::to_string(at + 1) + " after the name");
        for (const std::string& name : EcFiles(dir.path))
            if (name != "whole.mod") std::filesystem::remove(dir.File(name));
        std::ofstream(dir.File(road.file), std::ios::binary) << EC_OLD;
        std::string keys = road.upToName;
        for (size_t k = 0; k < at; ++k) keys += road.dialogs[k];
        std::ofstream(dir.File("run.prg")) << "#DELAY(1)\n" << keys << "<Esc>\n#ECHO(road done)\n";
        const TarkoRun run = RunTarko(dir.path, {"whole.mod", "-P", "run.prg"});
        EXPECT_NE(run.out.find("road done"), std::string::npos) << run.out << run.err;
        EXPECT_EQ(run.out.find("Unable to set focus"), std::string::npos) << run.out;
        EXPECT_EQ(EcRead(dir.File(road.file)), EC_OLD) << run.out;
        std::set<std::string> expected = {"whole.mod", "run.prg", road.file};
        switch (outcome) {
        case EC_NOTHING_WRITTEN:
            EXPECT_EQ(run.status, 0) << run.out;
            EXPECT_NE(run.out.find(EC_CANCELLED), std::string::npos) << run.out;
            EXPECT_EQ(run.out.find("Errors have Occurred"), std::string::npos) << run.out;
            break;
        case EC_KEPT_ASIDE: {
            const std::string aside = std::string(road.file) + ".incomplete";
            expected.insert(aside);
            EXPECT_EQ(run.status, 2) << run.out;
            EXPECT_NE(run.out.find(std::string("Deck ") + road.file + " is not complete: what was written is kept as "),
                      std::string::npos)
                << run.out;
            EXPECT_NE(run.out.find("Errors have Occurred"), std::string::npos) << run.out;
            EXPECT_EQ(run.out.find(EC_CANCELLED), std::string::npos) << run.out;
            EXPECT_NE(EcRead(dir.File(aside)), "");
            break;
        }
        case EC_NOT_KEPT:
            EXPECT_EQ(run.status, 2) << run.out;
            EXPECT_NE(run.out.find(std::string("Deck ") + road.file + " is not complete: nothing of it was kept."),
                      std::string::npos)
                << run.out;
            EXPECT_NE(run.out.find("Errors have Occurred"), std::string::npos) << run.out;
            break;
        case EC_EARLIER_FILE:
            expected.insert(road.earlier);
            EXPECT_EQ(run.status, 0) << run.out;
            EXPECT_EQ(run.out.find("Errors have Occurred"), std::string::npos) << run.out;
            EXPECT_NE(EcRead(dir.File(road.earlier)), "");
            break;
        }
        EXPECT_EQ(EcFiles(dir.path), expected) << run.out;
        if (run.status == 2) {
            // The closing line closes the command: nothing of it is said after it.
            const size_t closing = run.out.rfind("Errors have Occurred. Check Message Window.\n");
            const size_t done = run.out.find("road done");
            if (closing != std::string::npos && done != std::string::npos)
                EXPECT_EQ(run.out.substr(closing, done - closing), "Errors have Occurred. Check Message Window.\n")
                    << run.out;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, ExportCancelStatus, ::testing::Range<size_t>(0, EcRoads().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) { return EcRoads()[info.param].name; });

}  // namespace
