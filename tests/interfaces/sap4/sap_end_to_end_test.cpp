// The built program exports a frame of a rod, a beam, a plate and a brick through File Export:
// the translate dialog (SAP4 static), the file dialog, No to renumbering (two filler nodes) and
// dialog 234. An independent column reader (sap_deck_judge.py) checks the control card, the node
// cards and the element node sets against the fixture; the card table keeps its order.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "interfaces/sap4/sap_cards.h"
#include "interfaces/sap4/sap_writer.h"
#include "core/records/element_record.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

const char* const SAP_FRAME = "material 1 E=210000 nu=0.3 rho=7.85e-09 alpha=1.2e-05 title=\"Steel\"\n"
                              "property 1 ROD 1 2.5\n"
                              "property 2 BEAM 1 100 833.3 833.3 0 1406\n"
                              "property 3 PLATE 1 0.5\n"
                              "property 4 SOLID 1\n"
                              "node 1 0 0 0\nnode 2 1 0 0\nnode 3 2 0 0\n"
                              "node 4 0 1 0\nnode 5 1 1 0\nnode 6 1 2 0\nnode 7 0 2 0\n"
                              "node 8 0 0 5\nnode 9 1 0 5\nnode 12 1 1 5\nnode 13 0 1 5\n"
                              "node 14 0 0 6\nnode 15 1 0 6\nnode 16 1 1 6\nnode 17 0.125 1.5 -6.25\n"
                              "element 1 ROD Line2 1 1 2\n"
                              "element 2 BEAM Line2 2 2 3 orient=0,1,0\n"
                              "element 3 PLATE Quad4 3 4 5 6 7\n"
                              "element 4 SOLID Brick8 4 8 9 12 13 14 15 16 17\n"
                              "constraintset 1 title=\"Base\"\n"
                              "constraint 1 1 111111\n";

std::string ReadText(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST(SapEndToEnd, ProgramFileExportsTheFrameAndTheJudgeReadsIt)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(SAP_FRAME, dir.File("frame.mod")), "");
    std::ofstream(dir.File("export_sap4.prg")) << "{FTM}<@14018><SP><OK>\n#OPT(N)\nframe.sap<OK>\n<OK>\n"
                                                  "#ECHO(exported)\n";
    const TarkoRun run = RunTarko(dir.path, {"frame.mod", "-P", "export_sap4.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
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
    // 17 nodes, the beam's orientation node; four groups; one load case; static.
    EXPECT_EQ(lines[0], "control 18 4 1 0 0");
    std::map<int, std::string> nodes;
    std::vector<std::string> elements, groups;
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
        } else if (kind == "group") {
            groups.push_back(l);
        }
    }
    ASSERT_EQ(nodes.size(), 18u) << judge.out;
    EXPECT_EQ(nodes[1], " 1 1 1 1 1 1 0.0 0.0 0.0 0.0");   // fixed by the constraint set
    EXPECT_EQ(nodes[2], " 0 0 0 0 0 0 1.0 0.0 0.0 0.0");   // free: blank codes
    EXPECT_EQ(nodes[10], " 1 1 1 1 1 1 0.0 0.0 0.0 0.0");  // a filler for the gap
    EXPECT_EQ(nodes[17], " 0 0 0 0 0 0 0.125 1.5 -6.25 0.0");
    EXPECT_EQ(nodes[18], " 1 1 1 1 1 1 1.0 1.0 0.0 0.0");  // node 2 plus the orientation vector
    const std::vector<std::string> wantGroups = {"group 1 1", "group 2 1", "group 6 1", "group 8 1"};
    EXPECT_EQ(groups, wantGroups) << judge.out;
    const std::vector<std::string> wantElements = {"element 1 1 1 2", "element 2 1 2 3", "element 6 1 4 5 6 7",
                                                   "element 8 1 8 9 12 13 14 15 16 17"};
    EXPECT_EQ(elements, wantElements) << judge.out;
    EXPECT_NE(run.out.find("exported"), std::string::npos) << run.out;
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

}  // namespace
