// Whole decks of the fixture model in every dialect and field setting, judged by an own card reader,
// meshio and gmsh; golden cards of grids, systems and constraints; bad model data.
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/lists/geom_links.h"
#include "core/records/constraint_record.h"
#include "core/records/element_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "interfaces/nastran/cmd/nas_analysis_dlg.h"
#include "platform/res/res.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "tests/interfaces/nastran/deck_judge_batch.h"
#include "tests/interfaces/nastran/nas_deck_helpers.h"
#include "tests/interfaces/nastran/nas_fixture.h"
#include "interfaces/nastran/cmd/nas_write_cmd.h"

namespace {

// The card each fixture element becomes in a dialect, or "" when the dialect does not write it.
std::string CardFor(const NasFixtureElement& e, int code)
{
    const std::string t = e.type, topo = e.topo;
    const bool cosmic = code == 14 || code == 22, genesis = code == 24;
    if (t == "ROD") return "CROD";
    if (t == "BAR") return "CBAR";
    if (t == "BEAM") return (cosmic || genesis) ? "CBAR" : "CBEAM";
    if (t == "PLATE") {
        if (topo == "Tria3") return "CTRIA3";
        if (topo == "Quad4") return "CQUAD4";
        if (cosmic || genesis) return "";
        return topo == "Tria6" ? "CTRIA6" : "CQUAD8";
    }
    if (cosmic) {
        if (topo == "Tetra4") return "CTETRA";
        if (topo == "Wedge6") return "CWEDGE";
        if (topo == "Brick8") return "CHEXA1";
        return "";
    }
    const bool parabolic = topo == "Tetra10" || topo == "Wedge15" || topo == "Brick20";
    if (genesis && parabolic) return "";
    if (topo.rfind("Tetra", 0) == 0) return "CTETRA";
    if (topo.rfind("Wedge", 0) == 0) return "CPENTA";
    if (topo.rfind("Brick", 0) == 0) return "CHEXA";
    return "CPYRAM";
}

std::string Judge() { return std::string(TARKO_FIXTURES) + "/../interfaces/nastran/deck_judge.py"; }

// The expectation file of the judge for one dialect and field setting.
std::string WriteExpectation(const std::string& path, int code, int setting)
{
    std::string j = "{\"digits\": " + std::to_string(setting >= 2 ? 12 : 6) + ", \"nodes\": {";
    char buf[128];
    for (int i = 1; i <= NAS_FIXTURE_NODES; ++i) {
        double x, y, z;
        NasFixtureNode(i, &x, &y, &z);
        std::snprintf(buf, sizeof buf, "%s\"%d\": [%.17g, %.17g, %.17g]", i > 1 ? ", " : "", i, x, y, z);
        j += buf;
    }
    j += "}, \"elements\": [";
    std::map<std::string, int> counts;
    bool first = true;
    const std::set<std::string> known = {"CROD",   "CBAR",   "CBEAM",  "CTRIA3", "CTRIA6", "CQUAD4",
                                         "CQUAD8", "CTETRA", "CPENTA", "CHEXA",  "CPYRAM", "CHEXA1"};
    for (const NasFixtureElement& e : NasFixtureElements()) {
        const std::string card = CardFor(e, code);
        if (card.empty()) continue;
        ++counts[card];
        if (!known.count(card)) continue;
        j += first ? "" : ", ";
        first = false;
        j += "[\"" + card + "\", [";
        for (size_t k = 0; k < e.nodes.size(); ++k) j += (k ? ", " : "") + std::to_string(e.nodes[k]);
        j += "]]";
    }
    j += "], \"card_counts\": {";
    first = true;
    for (const auto& [card, n] : counts) {
        j += (first ? "\"" : ", \"") + card + "\": " + std::to_string(n);
        first = false;
    }
    j +=
        "}, \"meshio_types\": {\"CROD\": {\"2\": \"line\"}, \"CBAR\": {\"2\": \"line\"}, \"CBEAM\": {\"2\": \"line\"},"
        " \"CTRIA3\": {\"3\": \"triangle\"}, \"CTRIA6\": {\"6\": \"triangle6\"}, \"CQUAD4\": {\"4\": \"quad\"},"
        " \"CQUAD8\": {\"8\": \"quad8\"}, \"CTETRA\": {\"4\": \"tetra\", \"10\": \"tetra10\"},"
        " \"CPENTA\": {\"6\": \"wedge\", \"15\": \"wedge15\"}, \"CHEXA\": {\"8\": \"hexahedron\", \"20\": \"hexahedron20\"},"
        " \"CPYRAM\": {\"5\": \"pyramid\"}},"
        " \"gmsh_types\": {\"CROD\": {\"2\": \"line\"}, \"CBAR\": {\"2\": \"line\"}, \"CBEAM\": {\"2\": \"line\"},"
        " \"CTRIA3\": {\"3\": \"triangle\"}, \"CTRIA6\": {\"6\": \"triangle6\"}, \"CQUAD4\": {\"4\": \"quad\"},"
        " \"CQUAD8\": {\"8\": \"quad8\"}, \"CTETRA\": {\"4\": \"tetra\", \"10\": \"tetra10\"},"
        " \"CPENTA\": {\"6\": \"wedge\", \"15\": \"wedge15\"}, \"CHEXA\": {\"8\": \"hexahedron\", \"20\": \"hexahedron20\"},"
        " \"CPYRAM\": {\"5\": \"pyramid\"}, \"CHEXA1\": {\"8\": \"hexahedron\"}}}";
    std::ofstream(path) << j;
    return path;
}

TEST_F(NasDeckTest, EveryDialectIsReadByOutsideReaders)
{
    std::vector<JudgedDeck> decks;
    for (int code : {0, 1, 13, 14, 22, 24, 26, 35}) {
        for (int setting : {0, 1, 2, 3}) {
            SCOPED_TRACE("dialect " + std::to_string(code) + " setting " + std::to_string(setting));
            const std::string name = "d" + std::to_string(code) + "_" + std::to_string(setting);
            const std::string deck = dir + "/" + name + ".nas";
            Msg_SetErrorOccurred(false);
            ASSERT_TRUE(Nas_WriteDeckFile(deck.c_str(), 1, code, setting, 0, 0));
            // Large element fields (setting 3) are beyond both outside readers: the own card reader
            // of the judge checks those decks alone.
            const bool outside = setting != 3;
            const std::string exp = WriteExpectation(dir + "/" + name + ".json", code, setting);
            if (!outside) {
                std::string text = ReadText(exp);
                text.insert(1, "\"meshio\": false, ");
                std::ofstream(exp) << text;
            }
            decks.push_back({deck, exp, outside});
        }
    }
    const std::map<std::string, std::string> judged = JudgeDecks(Judge(), decks, dir + "/decks.txt");
    for (const JudgedDeck& d : decks) {
        SCOPED_TRACE(d.deck);
        const auto it = judged.find(d.deck);
        ASSERT_NE(it, judged.end()) << "the judge did not reach this deck: " << judged.at("");
        EXPECT_EQ(it->second, "");
    }
    EXPECT_NE(judged.at("").find("(status 0)"), std::string::npos) << judged.at("");
}

TEST_F(NasDeckTest, GridAndSystemCardsSmallAndLarge)
{
    const std::string small = dir + "/small.nas", large = dir + "/large.nas";
    ASSERT_TRUE(Nas_WriteDeckFile(small.c_str(), 1, 0, 0, 0, 0));
    ASSERT_TRUE(Nas_WriteDeckFile(large.c_str(), 1, 0, 3, 0, 0));
    const auto s = Lines(ReadText(small)), l = Lines(ReadText(large));
    // Node 1 at (1.75, 0.125, -0.001).
    EXPECT_EQ(Cards(s, "GRID")[0], "GRID           1       0    1.75   0.125  -1.E-3       0        ");
    EXPECT_EQ(Cards(l, "GRID")[0], "GRID*                  1               0            1.75           0.125\n"
                                   "*                 -0.001               0                ");
    // Without a caption the label prefix of the built-in systems is "C" alone.
    EXPECT_EQ(Cards(s, "CORD2C")[0],
              "CORD2C         1       0      0.      0.      0.      0.      0.      1.+C     1\n"
              "+C     1      1.      0.      1.");
    // Constraint set 1: node 1 TX TY TZ, node 2 TX TY RZ.
    const auto spc = Cards(s, "SPC");
    ASSERT_EQ(spc.size(), 2u);
    EXPECT_EQ(spc[0], "SPC            1       1     123      0.");
    EXPECT_EQ(spc[1], "SPC            1       2     126      0.");
    // Element cards: a CHEXA of 20 nodes on three lines with EL and EA labels.
    const auto hexa = Cards(s, "CHEXA");
    ASSERT_EQ(hexa.size(), 2u);
    EXPECT_EQ(hexa[1], "CHEXA         13       5      69      70      71      72      73      74+EL    D\n"
                       "+EL    D      75      76      77      78      79      80      81      82+EA    D\n"
                       "+EA    D      83      84      85      86      87      88");
    EXPECT_EQ(Cards(s, "CTRIA3")[0], "CTRIA3         4       4       5       6       7");
}

TEST_F(NasDeckTest, DeckSectionsAndExecutiveLines)
{
    const std::string deck = dir + "/static.nas";
    ASSERT_TRUE(Nas_WriteDeckFile(deck.c_str(), 1, 0, 0, 0, 0));
    const std::string text = ReadText(deck);
    const auto lines = Lines(text);
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines[0], "ID TARKO,TARKO");  // a model opened in place has no file name of the session
    EXPECT_NE(text.find("SOL SESTATICS\r\n"), std::string::npos);
    EXPECT_NE(text.find("CEND\r\n"), std::string::npos);
    EXPECT_NE(text.find("  DISPLACEMENT(PLOT) = ALL\r\n"), std::string::npos);
    EXPECT_NE(text.find("  STRESS(PLOT,CORNER) = ALL\r\n"), std::string::npos);
    // A dialect without corner output asks none in the same deck written at once.
    const std::string cosmic = dir + "/static_cosmic.nas";
    Nas_WriteDeckFile(cosmic.c_str(), 1, PROG_COSMIC_NASTRAN, 0, 0, 0);
    EXPECT_NE(ReadText(cosmic).find("  STRESS = ALL\r\n"), std::string::npos) << ReadText(cosmic);
    EXPECT_NE(text.find("  SPC = 1\r\n"), std::string::npos);
    EXPECT_NE(text.find("BEGIN BULK\r\n"), std::string::npos);
    EXPECT_NE(text.find("PARAM,POST,-1\r\n"), std::string::npos);
    EXPECT_NE(text.find("PARAM,AUTOSPC,YES\r\n"), std::string::npos);
    EXPECT_EQ(lines.back().empty() ? lines[lines.size() - 2] : lines.back(), "ENDDATA");
    for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
}

TEST_F(NasDeckTest, SetListsRunsAndLineBreaks)
{
    const std::string deck = dir + "/sets.nas";
    uint8_t change = 0;
    Nas_BeginState(1, 0, &change, false);
    ASSERT_TRUE(OutFile_Open(deck.c_str(), false));
    const int32_t a[] = {1, 2, 3, 4, 5, 7, 9, 10};
    const int32_t b[] = {1, 3, 5, 7, 9};
    Nas_WriteSet(a, 8, 1);
    Nas_WriteSet(b, 5, 2);
    OutFile_Close();
    Nas_EndState();
    EXPECT_EQ(ReadText(deck), "SET 1 = 1 THRU 5,7,9 THRU 10\r\nSET 2 = 1,3,5,7,\r\n    9\r\n");
}

TEST_F(NasDeckTest, ConstraintOnGeometryIsWrittenThroughItsExpansionAndUndoneAfter)
{
    // RZ on a point meshed at node 3, merged with nothing; the deck's set 1 gains node 3.
    uint8_t point[512] = {0};
    int32_t key = 7;
    ASSERT_TRUE(Db_WriteBytes(DBT_POINT, key, point, 0));
    ASSERT_TRUE(IdList_AddGeomLink(DBT_POINT, 7, 3));
    GeometryConstraintRecord g{};
    g.dof[5] = 1;
    g.entity = 7;
    g.entityType = DBT_POINT;
    key = 1;
    ASSERT_TRUE(Db_Write(key, &g, 1));
    const std::string deck = dir + "/geom.nas";
    ASSERT_TRUE(Nas_WriteDeckFile(deck.c_str(), 1, 0, 0, 0, 0));
    const auto spc = Cards(Lines(ReadText(deck)), "SPC");
    ASSERT_EQ(spc.size(), 3u);
    EXPECT_EQ(spc[2], "SPC            1       3       6      0.");
    EXPECT_FALSE(Db_RecordExists(DBT_CONSTRAINT, 1, 3));
    key = 1;
    ASSERT_TRUE(Db_Read(key, &g, 1));
    EXPECT_EQ(g.expanded, 0);
}

TEST_F(NasDeckTest, BadModelDataIsReportedAndTheDeckGoesOn)
{
    // An element on a missing node, a node at a position that is not a number, a constraint on a
    // missing node and a set title with control characters.
    ElementRecord e{};
    int32_t key = 50;
    e.elemType = ELEM_ROD;
    e.topology = TOPO_LINE2;
    e.property = 1;
    e.node[0] = 1;
    e.node[1] = 999;
    ASSERT_TRUE(Db_Write(key, &e));
    NodeRecord n{};
    key = 3;
    ASSERT_TRUE(Db_Read(key, &n));
    n.y = std::nan("");
    ASSERT_TRUE(Db_Write(key, &n));
    NodalConstraintRecord c{};
    c.dof[0] = 1;
    key = 888;
    ASSERT_TRUE(Db_Write(key, &c, 1));
    ConstraintSetRecord cs{};
    key = 1;
    ASSERT_TRUE(Db_Read(key, &cs));
    std::snprintf(cs.title, sizeof cs.title,
                  "a\tb\x01"
                  "c");
    ASSERT_TRUE(Db_Write(key, &cs));

    const std::string deck = dir + "/bad.nas";
    Msg_SetErrorOccurred(false);
    EXPECT_FALSE(Nas_WriteDeckFile(deck.c_str(), 1, 0, 0, 0, 0));  // a damaged deck is not complete
    EXPECT_TRUE(Msg_ErrorOccurred());
    const std::string text = ReadText(deck);
    const auto lines = Lines(text);
    EXPECT_EQ(Cards(lines, "CROD").size(), 1u);          // element 50 left out
    EXPECT_TRUE(Cards(lines, "SPC").size() == 2u);       // node 888 left out
    EXPECT_NE(text.find("ENDDATA"), std::string::npos);  // the deck goes on to its end
    EXPECT_EQ(text.find('\t'), std::string::npos);
    EXPECT_EQ(text.find('\x01'), std::string::npos);
    EXPECT_EQ(text.find("nan"), std::string::npos);
    for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
}

// The reference point of the weight summary goes out only for a model with mass: with no density
// in any material, a mass element decides, wherever it lies among the elements.
TEST_F(NasDeckTest, ReferencePointOnlyForAModelWithMass)
{
    for (int32_t id : Db_Ids(DBT_MATERIAL)) {
        MaterialRecord m;
        int32_t key = id;
        ASSERT_TRUE(Db_Read(key, &m));
        m.value[49] = 0.0;
        ASSERT_TRUE(Db_Write(key, &m));
    }
    const std::string deck = dir + "/mass.nas";
    Nas_WriteDeckFile(deck.c_str(), 1, 0, 0, 0, 0);
    EXPECT_EQ(ReadText(deck).find("PARAM,GRDPNT"), std::string::npos);
    EXPECT_NE(Messages().find("PARAM,GRDPNT not written: the model has no mass."), std::string::npos) << Messages();
    // A mass element far past the others, on a page of its own.
    ElementRecord e{};
    int32_t key = 90000;
    e.elemType = ELEM_MASS;
    e.topology = TOPO_POINT1;
    e.property = 1;
    e.node[0] = 1;
    ASSERT_TRUE(Db_Write(key, &e));
    Nas_WriteDeckFile(deck.c_str(), 1, 0, 0, 0, 0);
    EXPECT_NE(ReadText(deck).find("PARAM,GRDPNT"), std::string::npos);
}

TEST_F(NasDeckTest, ConstraintEquationsPackTheirTerms)
{
    ConstraintEquationRecord r{};
    r.node[0] = 1;
    r.dof[0] = 1;
    r.coefficient[0] = 1.0;
    r.node[2] = 2;
    r.dof[2] = 2;
    r.coefficient[2] = -0.5;
    r.node[4] = 3;
    r.dof[4] = 3;
    r.coefficient[4] = 2.0;
    int32_t key = 1;
    ASSERT_TRUE(Db_Write(key, &r, 1));
    const std::string deck = dir + "/mpc.nas";
    ASSERT_TRUE(Nas_WriteDeckFile(deck.c_str(), 1, 0, 0, 0, 0));
    const auto mpc = Cards(Lines(ReadText(deck)), "MPC");
    ASSERT_EQ(mpc.size(), 1u);
    EXPECT_EQ(mpc[0], "MPC            1       1       1      1.       2       2    -0.5        +       \n"
                      "+                      3       3      2.");
}

}  // namespace

namespace {

// Dialog 263 on a KZW static model: OK writes the whole deck from the dialog's fields.
TEST_F(NasDeckTest, AnalysisControlOkWritesTheDeck)
{
    const std::string deck = dir + "/dialog.nas";
    uint8_t change = 0;
    Nas_BeginState(1, 0, &change, false);
    ASSERT_TRUE(OutFile_Open(deck.c_str(), false));
    HWND dlg = Win_CreateDialog(0, Res_FindDialog(NAS_IDD_ANALYSIS_CONTROL), Nas_AnalysisControlDlgProc, 0);
    ASSERT_NE(dlg, 0u);
    EXPECT_FALSE(Win_IsWindowEnabled(Win_GetDlgItem(dlg, 11410)));  // static: the step fields are off
    EXPECT_EQ(Win_IsDlgButtonChecked(dlg, 13001), 0);               // no load set to show
    EXPECT_EQ(Win_IsDlgButtonChecked(dlg, 13002), 1);
    Win_SendMessage(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    Win_DestroyWindow(dlg);
    OutFile_Close();
    EXPECT_TRUE(Nas_State()->endDataWritten);
    Nas_EndState();
    const std::string text = ReadText(deck);
    EXPECT_NE(text.find("SOL SESTATICS\r\n"), std::string::npos);
    EXPECT_NE(text.find("  SPC = 1\r\n"), std::string::npos);  // the active constraint set
    EXPECT_NE(text.find("ENDDATA"), std::string::npos);
}

// Without anybody to answer, the file dialog is cancelled: nothing is written and nothing started.
TEST_F(NasDeckTest, CancelledFileChoiceWritesNothing)
{
    uint8_t change = 0, handed = 0;
    Nas_WriteModel(1, 0, &change, false, &handed);
    EXPECT_EQ(Nas_State(), nullptr);
    EXPECT_EQ(change, 0);
    EXPECT_EQ(handed, 0);
}

}  // namespace
