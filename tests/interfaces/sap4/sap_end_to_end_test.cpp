// The built program exports a frame of a rod, a beam, a plate and a brick through File Export:
// the translate dialog (SAP4 static), the file dialog, No to renumbering (two filler nodes) and
// dialog 234. An independent column reader (sap_deck_judge.py) checks the control card, the node
// cards and the element node sets against the fixture; the card table keeps its order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "interfaces/sap4/sap_cards.h"
#include "interfaces/sap4/sap_writer.h"
#include "core/records/element_record.h"
#include "tests/interfaces/sap4/sap_frame.h"
#include "tests/support/fixture_model.h"
#include "tests/support/local_system_loads.h"
#include "tests/support/tarko_child.h"

namespace {

std::string ReadText(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The frame's steel has a thermal expansion, which a beam group has no field for: the one loss of
// its decks, which fails the run (status 2) with the line that names it.
void ExpectOnlyTheBeamExpansionLost(const TarkoRun& run)
{
    EXPECT_EQ(run.status, 2) << run.out << run.err;
    EXPECT_NE(run.out.find("Skipping the thermal expansion of 1 Material(s) of a beam group: not written"),
              std::string::npos)
        << run.out;
}

TEST(SapEndToEnd, ProgramFileExportsTheFrameAndTheJudgeReadsIt)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(SAP_FRAME, dir.File("frame.mod")), "");
    std::ofstream(dir.File("export_sap4.prg")) << "{FTM}<@14018><SP><OK>\n#OPT(N)\nframe.sap<OK>\n<OK>\n"
                                                  "<OK><@19508>2<OK><Esc>\n"
                                                  "#ECHO(exported)\n";
    const TarkoRun run = RunTarko(dir.path, {"frame.mod", "-P", "export_sap4.prg"});
    ExpectOnlyTheBeamExpansionLost(run);
    const std::string deck = ReadText(dir.File("frame.sap"));
    ASSERT_FALSE(deck.empty()) << run.out << run.err;
    EXPECT_EQ(deck.rfind("Written by ", 0), 0u) << deck;

    const TarkoRun judge =
        RunBuiltProgram("/usr/bin/python3", dir.path,
                        {std::string(TARKO_SOURCE_DIR) + "/tests/interfaces/sap4/sap_deck_judge.py", "frame.sap"});
    ASSERT_EQ(judge.status, 0) << judge.err << deck;
    std::istringstream out(judge.out);
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(out, line)) lines.push_back(line);
    ASSERT_FALSE(lines.empty());
    // 17 nodes, the beam's orientation node; four groups; two load cases; static.
    EXPECT_EQ(lines[0], "control 18 4 2 0 0");
    std::map<int, std::string> nodes;
    std::vector<std::string> elements, groups, loads;
    for (const std::string& l : lines) {
        std::istringstream w(l);
        std::string kind;
        w >> kind;
        if (kind == "node") {
            int n = 0;
            w >> n;
            std::string rest;
            std::getline(w, rest);
            nodes[n] = rest;
        } else if (kind == "element") {
            elements.push_back(l);
        } else if (kind == "load" || kind == "multipliers") {
            loads.push_back(l);
        } else if (kind == "group") {
            groups.push_back(l);
        }
    }
    ASSERT_EQ(nodes.size(), 18u) << judge.out;
    EXPECT_EQ(nodes[1], " 1 1 1 1 1 1 0.0 0.0 0.0 none");   // fixed by the constraint set
    EXPECT_EQ(nodes[2], " 0 0 0 0 0 0 1.0 0.0 0.0 none");   // free: blank codes
    EXPECT_EQ(nodes[10], " 1 1 1 1 1 1 0.0 0.0 0.0 none");  // a filler for the gap
    EXPECT_EQ(nodes[17], " 0 0 0 0 0 0 0.125 1.5 -6.25 none");
    EXPECT_EQ(nodes[18], " 1 1 1 1 1 1 1.0 1.0 0.0 0.0");  // node 2 plus the orientation vector
    const std::vector<std::string> wantGroups = {"group 1 1", "group 2 1", "group 6 1", "group 8 1"};
    EXPECT_EQ(groups, wantGroups) << judge.out;
    const std::vector<std::string> wantElements = {"element 1 1 1 2", "element 2 1 2 3", "element 6 1 4 5 6 7",
                                                   "element 8 1 8 9 12 13 14 15 16 17"};
    EXPECT_EQ(elements, wantElements) << judge.out;
    // Two forces on node 3 in case 1 are one card with their sum; each case its own cards; the
    // accelerations of letters A to C are off in both load sets and no other load kind has a letter.
    const std::vector<std::string> wantLoads = {
        "load 2 2 0.0 0.0 -1.0 0.0 0.0 0.0", "load 3 1 15.0 0.0 -2.5 0.0 0.0 0.0", "load 17 1 0.0 0.0 0.0 0.0 3.0 0.0",
        "multipliers 0.0 0.0 0.0 0.0", "multipliers 0.0 0.0 0.0 0.0"};
    EXPECT_EQ(loads, wantLoads) << judge.out;
    EXPECT_NE(run.out.find("exported"), std::string::npos) << run.out;
    // Temperatures were not chosen: the four of load set 2 are named.
    EXPECT_NE(run.out.find("Skipping 4 Nodal Temperature(s) of Load Set 2: not written"), std::string::npos) << run.out;
}

TEST(SapCards, TableIsInIdOrderAndSolidSlotsFollowTheNodeOrder)
{
    for (int32_t k = 0; k < SAP_CARD_COUNT; ++k) EXPECT_EQ(SAP_CARDS[k].id, k);
    // brick, wedge and tetrahedron: SAP4 nodes 1 to 8 from the opposite face first.
    const struct {
        int32_t shape;
        int32_t slots[8];
    } rows[] = {{0, {4, 5, 6, 7, 0, 1, 2, 3}}, {1, {4, 5, 6, 6, 0, 1, 2, 2}}, {2, {4, 4, 4, 4, 0, 1, 2, 2}}};
    for (const auto& r : rows)
        for (int32_t k = 0; k < 8; ++k) EXPECT_EQ(Sap_SolidNodeSlot(r.shape, k), r.slots[k]) << r.shape << " " << k;
    EXPECT_EQ(Sap_SolidNodeSlot(1, 10), -1);
    EXPECT_TRUE(Sap_IsWrittenType(ELEM_BEAM, TOPO_LINE2));
    EXPECT_FALSE(Sap_IsWrittenType(ELEM_MASS, TOPO_POINT1));
    EXPECT_FALSE(Sap_IsWrittenType(ELEM_PLATE, TOPO_QUAD8));
}

TEST(SapEndToEnd, TemperaturesChosenInTheOptionDialogReachNodesAndPlate)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(SAP_FRAME, dir.File("frame.mod")), "");
    // 234: temperatures from load set 2 (letter D); 291: one load case of load set 2.
    std::ofstream(dir.File("heat.prg")) << "{FTM}<@14018><SP><OK>\n#OPT(N)\nheat.sap<OK>\n"
                                           "<@13003><SP><@19509>2<OK>\n<OK><@19508>2<OK><Esc>\n";
    const TarkoRun run = RunTarko(dir.path, {"frame.mod", "-P", "heat.prg"});
    ExpectOnlyTheBeamExpansionLost(run);
    std::string deck;
    for (char c : ReadText(dir.File("heat.sap")))
        if (c != '\r') deck += c;
    // Node 6 at 30 degrees; the plate's mean temperature 25 above its reference 0; the truss's
    // temperature factors under D; one multiplier card with 1.0 under the temperature letter.
    EXPECT_NE(deck.find("\n    6                                      1.        2.        0.            30.\n"),
              std::string::npos)
        << deck;
    EXPECT_NE(deck.find("\n    1    4    5    6    7    0    1    0       0.5        0.       25.        0.\n"),
              std::string::npos)
        << deck;
    EXPECT_NE(deck.find("\n        0.        0.        0.        1.\n    1    1    2    1"), std::string::npos) << deck;
    EXPECT_EQ(deck.substr(deck.size() - 41), "        0.        0.        0.        1.\n") << deck;
    // The one load case of load set 2 carries its force: no load is said to be left out.
    EXPECT_EQ(run.out.find("No Load Case defined"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("No load sets exist"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Nodal Temperature(s)"), std::string::npos) << run.out;  // the chosen set's
}

// The same frame through the NASTRAN writer, read by meshio: coordinates (to the written digits)
// and element node sets agree with what the column reader finds in the SAP4 deck.
TEST(SapEndToEnd, MeshioOnTheNastranDeckAgreesWithTheSapDeck)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(SAP_FRAME, dir.File("frame.mod")), "");
    std::ofstream(dir.File("export.prg")) << "{FTM}<@14018><SP><OK>\n#OPT(N)\nframe.sap<OK>\n<OK>\n<OK><Esc>\n";
    ExpectOnlyTheBeamExpansionLost(RunTarko(dir.path, {"frame.mod", "-P", "export.prg"}));
    const TarkoRun nas =
        RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/nasdeck", dir.path, {"frame.mod", "frame.dat"});
    ASSERT_EQ(nas.status, 0) << nas.err;
    // meshio numbers the points in GRID order (ascending node ID); the script gives them their IDs
    // from the SAP4 deck's node cards that are not fillers or orientation nodes.
    std::ofstream(dir.File("compare.py"))
        << "import meshio, subprocess, sys\n"
           "m = meshio.read('frame.dat', file_format='nastran')\n"
           "out = subprocess.run([sys.executable, sys.argv[1], 'frame.sap'], capture_output=True, text=True, "
           "check=True).stdout.split('\\n')\n"
           "nodes = {}\n"
           "for l in out:\n"
           "    w = l.split()\n"
           "    if w and w[0] == 'node': nodes[int(w[1])] = [float(v) for v in w[8:11]]\n"
           "elems = sorted(tuple(sorted(int(v) for v in l.split()[3:])) for l in out if l.startswith('element'))\n"
           "ids = [1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14, 15, 16, 17]\n"
           "assert len(m.points) == len(ids), len(m.points)\n"
           "bad = [i for i, p in zip(ids, m.points) if max(abs(a - b) for a, b in zip(p, nodes[i])) > 1e-6]\n"
           "cells = sorted(tuple(sorted(ids[k] for k in c)) for b in m.cells for c in b.data)\n"
           "print('points', len(m.points), 'bad', bad)\n"
           "print('cells agree' if cells == elems else 'cells differ %s %s' % (cells, elems))\n";
    const TarkoRun judge =
        RunBuiltProgram("/usr/bin/python3", dir.path,
                        {"compare.py", std::string(TARKO_SOURCE_DIR) + "/tests/interfaces/sap4/sap_deck_judge.py"});
    ASSERT_EQ(judge.status, 0) << judge.err;
    EXPECT_EQ(judge.out, "points 15 bad []\ncells agree\n");
}

// Yes to the renumbering question: the nodes become 1 to 15 (no fillers), the elements follow.
TEST(SapEndToEnd, AcceptedRenumberingLeavesNoGaps)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(SAP_FRAME, dir.File("frame.mod")), "");
    std::ofstream(dir.File("renumber.prg")) << "{FTM}<@14018><SP><OK>\n#OPT(Y)\nframe.sap<OK>\n<OK>\n<OK><Esc>\n";
    const TarkoRun run = RunTarko(dir.path, {"frame.mod", "-P", "renumber.prg"});
    EXPECT_NE(run.out.find("Renumbering Node(s)..."), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("to fill gaps"), std::string::npos) << run.out;
    const TarkoRun judge =
        RunBuiltProgram("/usr/bin/python3", dir.path,
                        {std::string(TARKO_SOURCE_DIR) + "/tests/interfaces/sap4/sap_deck_judge.py", "frame.sap"});
    ASSERT_EQ(judge.status, 0) << judge.err << run.out;
    EXPECT_EQ(judge.out.substr(0, judge.out.find('\n')), "control 16 4 1 0 0") << judge.out;
    EXPECT_NE(judge.out.find("\nelement 8 1 8 9 10 11 12 13 14 15\n"), std::string::npos) << judge.out;
    EXPECT_NE(judge.out.find("\nnode 15 0 0 0 0 0 0 0.125 1.5 -6.25 none\n"), std::string::npos) << judge.out;
}

// Normal modes chosen in the translate dialog, four frequencies and no Sturm check in dialog 234:
// analysis code 1 on the control card, no load cases, and the eigenvalue control card closing the
// deck.
TEST(SapEndToEnd, ModesChosenInTheTranslateDialogEndWithTheEigenvalueCard)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(SAP_FRAME, dir.File("frame.mod")), "");
    std::ofstream(dir.File("modes.prg"))
        << "{FTM}<@14018><SP><@19001>2<OK>\n#OPT(N)\nmodes.sap<OK>\n<@11403>4<@13005><SP><OK>\n";
    const TarkoRun run = RunTarko(dir.path, {"frame.mod", "-P", "modes.prg"});
    ExpectOnlyTheBeamExpansionLost(run);
    std::string deck;
    for (char c : ReadText(dir.File("modes.sap")))
        if (c != '\r') deck += c;
    const size_t second = deck.find('\n') + 1;
    EXPECT_EQ(deck.substr(second, deck.find('\n', second) - second), "   18    4    0    4    1    0    0    0    1");
    ASSERT_GT(deck.size(), 41u);
    EXPECT_EQ(deck.substr(deck.size() - 41), "    0    1  100     1.E-5        0.    0\n") << deck;
}

// X accelerations switched off in dialog 234: the truss's X factor card holds no letter, Y and Z
// keep B and C.
TEST(SapEndToEnd, AccelerationSwitchedOffHasNoFactor)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(SAP_FRAME, dir.File("frame.mod")), "");
    std::ofstream(dir.File("accel.prg")) << "{FTM}<@14018><SP><OK>\n#OPT(N)\naccel.sap<OK>\n<@13007><SP><OK>\n<OK><Esc>\n";
    const TarkoRun run = RunTarko(dir.path, {"frame.mod", "-P", "accel.prg"});
    ExpectOnlyTheBeamExpansionLost(run);
    std::string deck;
    for (char c : ReadText(dir.File("accel.sap")))
        if (c != '\r') deck += c;
    EXPECT_NE(
        deck.find("3.03324E-6\n        0.        0.        0.        0.\n        0.        1.        0.        0.\n"
                  "        0.        0.        1.        0.\n"),
        std::string::npos)
        << deck;
}

// The deck after its heading line (which holds the clock and the caption), against a golden deck.
void CompareWithGolden(const std::string& deck, const std::string& golden)
{
    const std::string body = deck.substr(deck.find('\n') + 1);
    const std::string path = std::string(TARKO_SOURCE_DIR) + "/tests/interfaces/sap4/golden/" + golden;
    if (std::getenv("TARKO_SAP_WRITE_GOLDEN") != nullptr) std::ofstream(path, std::ios::binary) << body;
    EXPECT_EQ(body, ReadText(path)) << golden;
}

// The frame exported by the program file prg into deck, compared with its golden deck; the
// independent reader's control line is returned.
std::string ExportDynamicDeck(const std::string& prg, const std::string& deckName, const std::string& golden)
{
    TempFolder dir;
    EXPECT_EQ(BuildModelFromText(SAP_FRAME, dir.File("frame.mod")), "");
    std::ofstream(dir.File("dynamic.prg")) << prg << "#ECHO(exported)\n";
    const TarkoRun run = RunTarko(dir.path, {"frame.mod", "-P", "dynamic.prg"});
    ExpectOnlyTheBeamExpansionLost(run);
    EXPECT_NE(run.out.find("exported"), std::string::npos) << run.out;
    std::string deck;
    for (char c : ReadText(dir.File(deckName)))
        if (c != '\r') deck += c;
    if (deck.empty()) return "no deck: " + run.out;
    CompareWithGolden(deck, golden);
    const TarkoRun judge =
        RunBuiltProgram("/usr/bin/python3", dir.path,
                        {std::string(TARKO_SOURCE_DIR) + "/tests/interfaces/sap4/sap_deck_judge.py", deckName});
    EXPECT_EQ(judge.status, 0) << judge.err << deck;
    return judge.out.substr(0, judge.out.find('\n'));
}

// Two time functions made with Model > Function and load set 1 made a direct transient with
// Model > Load > Dynamic Analysis; then File Export as a SAP4 time history: the load set chosen,
// dialog 296 with damping and X and Z ground motions on the two functions, dialog 234. The loads
// of set 1 have no function: they take the constant function before the two.
TEST(SapEndToEnd, TimeHistoryThroughTheDialogsMatchesItsGolden)
{
    const std::string control = ExportDynamicDeck(
        "{MU}<@11407>Pulse<@19000><~1><@11401>0<@11402>0<@12505><PUSH><@11401>0.01<@11402>1<@12505><PUSH>"
        "<@11401>0.02<@11402>0<OK>\n<ESC>\n"
        "{MU}<@11407>Quake<@19000><~1><@11401>0<@11402>0<@12505><PUSH><@11401>1<@11402>0.5<OK>\n<ESC>\n"
        "{MDY}<@14002><ON><@11401>0.02<@11408>50<@11409>0.005<@11410>5<OK>\n"
        "{FTM}<@14018><SP><@19001>3<OK>\n#OPT(N)\ntransient.sap<OK>\n<OK>\n"
        "<@10501>0.1<@10502>0.001<@13001><SP><@19000>2<@13003><SP><@19002>1<OK>\n<OK>\n",
        "transient.sap", "frame_transient.sap");
    EXPECT_EQ(control, "control 18 4 0 0 4");
}

// A response spectrum given against frequency (Model > Function, type vs. Frequency), chosen in
// dialog 296 with an X factor and as accelerations: written in ascending period after the
// eigenvalue card.
TEST(SapEndToEnd, ResponseSpectrumThroughTheDialogsMatchesItsGolden)
{
    const std::string control = ExportDynamicDeck(
        "{MU}<@11407>Design<@19000><~3><@11401>0.5<@11402>0.2<@12505><PUSH><@11401>2<@11402>0.8<@12505><PUSH>"
        "<@11401>10<@11402>0.4<OK>\n<ESC>\n"
        "{FTM}<@14018><SP><@19001>5<OK>\n#OPT(N)\nspectrum.sap<OK>\n"
        "<@10503>1.5<@10506>0.02<@19003>1<@14002><ON><OK>\n<@11403>3<OK>\n",
        "spectrum.sap", "frame_spectrum.sap");
    EXPECT_EQ(control, "control 18 4 0 3 3");
}

// The letter rules of dialog 234 as a user meets them. Pressures on A beside the X accelerations
// on A are refused (the accelerations cannot share a multiplier) and no deck is written. Pressures
// on B with only the X accelerations (A) otherwise: the free letters C and D carry pressure
// numbers 2 and 3, which dialog 291 offers for the frame's brick, so the case defined with its
// boxes as offered switches on B, C and D (A takes the load set's accelerations, which are off).
TEST(SapEndToEnd, LetterRulesOfTheOptionDialog)
{
    const struct {
        const char* options;
        const char* multipliers;  // null: the dialog refuses
    } rows[] = {
        {"<@13002><SP><@19508>1<@14101><ON><OK>\n<Esc>\n", nullptr},
        {"<@13002><SP><@19508>1<@14102><ON><@13008><SP><@13009><SP><OK>\n<OK><Esc>\n", "multipliers 0.0 1.0 1.0 1.0"},
    };
    for (const auto& r : rows) {
        TempFolder dir;
        ASSERT_EQ(BuildModelFromText(SAP_FRAME, dir.File("frame.mod")), "");
        std::ofstream(dir.File("letters.prg")) << "{FTM}<@14018><SP><OK>\n#OPT(N)\nletters.sap<OK>\n"
                                               << r.options << "#ECHO(done)\n";
        const TarkoRun run = RunTarko(dir.path, {"frame.mod", "-P", "letters.prg"});
        EXPECT_NE(run.out.find("done"), std::string::npos) << run.out << run.err;
        const bool refused = r.multipliers == nullptr;
        EXPECT_EQ(run.out.find("Invalid Load Multiplier Specification.") != std::string::npos, refused) << run.out;
        if (refused) {
            EXPECT_EQ(ReadText(dir.File("letters.sap")), "") << run.out;
            continue;
        }
        const TarkoRun judge = RunBuiltProgram(
            "/usr/bin/python3", dir.path,
            {std::string(TARKO_SOURCE_DIR) + "/tests/interfaces/sap4/sap_deck_judge.py", "letters.sap"});
        ASSERT_EQ(judge.status, 0) << judge.err << run.out;
        EXPECT_NE(judge.out.find(std::string("\n") + r.multipliers + "\n"), std::string::npos) << judge.out;
    }
}

// Enforced displacements go out only as the boundary elements of the set chosen for them in the
// option dialog: those of the load case's set, turned off there (the dialog starts with them
// chosen from the active set), are named with their count and end the run 2.
TEST(SapEndToEnd, EnforcedDisplacementsNotChosenAreNamed)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(LocalLoadStarModel(200000, 7.85e-9, 100, 833.3, 833.3, 1406, true),
                                 dir.File("star.mod")),
              "");
    std::ofstream(dir.File("loads.bas")) << LocalLoadScript(true);
    std::ofstream(dir.File("export.prg")) << "#RUN(loads.bas)\n{FTM}<@14018><SP><OK>\n#OPT(N)\nstar.sap<OK>\n<@13006><OFF><OK>\n"
                                             "<OK><@19508>1<OK><Esc>\n#ECHO(exported)\n";
    const TarkoRun run = RunTarko(dir.path, {"star.mod", "-P", "export.prg"});
    ASSERT_NE(run.out.find("exported"), std::string::npos) << run.out << run.err;
    EXPECT_NE(run.out.find("Skipping 3 Enforced Displacement(s) and Rotation(s) of Load Set 1: not written"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.status, 2) << run.out;
    const std::string deck = ReadText(dir.File("star.sap"));
    EXPECT_EQ(deck.find("\n    7    3\n"), std::string::npos) << deck;  // no boundary group
    EXPECT_NE(deck.find("\n    1    1        1."), std::string::npos) << deck;  // the case's force
}

}  // namespace
