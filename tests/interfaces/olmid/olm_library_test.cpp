// The Olmid element library in process: at most twenty distinct kinds (the elements of a further
// kind are reported and left out of the generation), the numbers of cards of twenty-node solids
// continued in column 80, and the real-constant sets shared between equal lists only.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/analysis_codes.h"
#include "core/records/function_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/material_record.h"
#include "core/records/property_record.h"
#include "core/util/deck_output.h"
#include "interfaces/olmid/olmid_writer.h"
#include "tests/interfaces/olmid/olm_results_fixture.h"

namespace {

// Writes small scratch models out as Olmid decks and checks the text, by message counts, by table
// extracts and by exact fixed-column cards. A test first puts nodes, materials, properties and
// elements, then reads the element record back to set its property, which PutElement does not
// take. The writer finds its settings through the global g_OlmWriter, so a local state is hung
// there around Olm_WriteDeckFile and taken off afterwards. Series then cuts one table out of the
// deck, once the carriage returns are gone.
class OlmLibraryTest : public OlmResultsTest {
protected:
    void TearDown() override
    {
        // The writer and output state go first, while the model is still open; the base class
        // closes it last.
        Olm_ResetWriter();
        OutFile_Reset();
        OlmResultsTest::TearDown();
    }
    // The type is what a test varies here; the two constants are the same for each material, so
    // kinds that differ by material differ by its type alone. A failed ASSERT leaves this helper,
    // not the calling test.
    static void PutMaterial(int32_t id, int32_t type)
    {
        MaterialRecord m;
        Ent_InitRecord(DBT_MATERIAL, &m);
        m.matlType = type;
        m.value[0] = 1000;
        m.value[6] = 0.3;
        ASSERT_TRUE(Put(DBT_MATERIAL, SET_MAIN, id, &m));
    }
    static void PutProperty(int32_t id, int32_t type, int32_t material, double v0)
    {
        PropertyRecord p;
        Ent_InitRecord(DBT_PROPERTY, &p);
        p.propType = type;
        p.material = material;
        p.value[0] = v0;
        ASSERT_TRUE(Put(DBT_PROPERTY, SET_MAIN, id, &p));
    }
    // Passes an empty list of load sets, so a test that needs steps from a load set list calls the
    // writer itself. The transient load set and function travel in the state instead, and 0 leaves
    // them unset.
    std::string Write(int32_t type = ATYPE_STATIC, int32_t loadSet = 0, int32_t function = 0)
    {
        OlmidWriterState s;
        Olm_ResetState(&s, type);
        s.transientLoadSet = loadSet;
        s.transientFunction = function;
        // The state lives on this stack frame, so the global pointer must be cleared again before
        // the function returns.
        g_OlmWriter = &s;
        const std::string path = dir + "/deck.inp";
        // EXPECT, because a fatal ASSERT needs a function that returns void and this one returns
        // the deck.
        EXPECT_TRUE(Olm_WriteDeckFile(path.c_str(), false, {}));
        g_OlmWriter = nullptr;
        std::ifstream f(path, std::ios::binary);
        std::stringstream text;
        text << f.rdbuf();
        std::string out;
        // Dropping the carriage returns lets the tests compare against plain line feeds, whichever
        // line end the writer uses.
        for (char c : text.str())
            if (c != '\r') out += c;
        return out;
    }
    // Returns the lines between a table's title line and its END line. The dot is added here, so
    // the name is given without it. A missing table gives an empty string, which a comparison with
    // expected cards then reports.
    static std::string Series(const std::string& deck, const std::string& name)
    {
        const size_t at = deck.find("$ Series " + name + ".");
        if (at == std::string::npos) return "";
        // The rest of the title line is skipped, so the text starts at the first card.
        const size_t start = deck.find('\n', at) + 1;
        return deck.substr(start, deck.find("END\n", start) - start);
    }
};

TEST_F(OlmLibraryTest, TwentyKindsAtMostAndLongCardsContinueInColumnEighty)
{
    PutNodes(20);
    // Three material types, crossed with three plate-like element types below, are what yields
    // nine separate kinds from one topology.
    PutMaterial(1, 0);
    PutMaterial(2, 1);
    PutMaterial(3, 3);
    int32_t element = 0, property = 0;
    // Element and property numbers advance together, so element n has property n. The node count
    // is the number of leading positions filled, not the number of corners: a tetra's fourth
    // corner sits in position five, hence five nodes for it.
    auto add = [&](int32_t type, int32_t topology, int32_t material, double v0, int32_t nodes) {
        PutProperty(++property, type, material, v0);
        std::vector<int32_t> n;
        for (int32_t k = 1; k <= nodes; ++k) n.push_back(k);
        PutElement(++element, type, topology, n);
        ElementRecord e;
        ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, element, &e));
        e.property = property;
        ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, element, &e));
    };
    add(ELEM_SOLID_PARABOLIC, TOPO_BRICK20, 1, 0, 20);
    // Nine kinds, which with the parabolic solid before them makes ten.
    for (int32_t type : {ELEM_MEMBRANE, ELEM_BENDING_PLATE, ELEM_PLATE})
        for (int32_t material : {1, 2, 3}) add(type, TOPO_QUAD4, material, 0.5, 4);
    add(ELEM_PLANE_STRAIN, TOPO_QUAD4, 1, 1, 4);
    add(ELEM_PLANE_STRAIN, TOPO_TRIA3, 1, 1, 3);
    add(ELEM_AXISYMMETRIC, TOPO_QUAD4, 1, 1, 4);
    add(ELEM_AXISYMMETRIC, TOPO_TRIA3, 1, 1, 3);
    add(ELEM_ROD, TOPO_LINE2, 1, 2.5, 2);  // 15
    add(ELEM_TUBE, TOPO_LINE2, 1, 2.0, 2);
    add(ELEM_MASS, TOPO_POINT1, 0, 0, 1);
    add(ELEM_SOLID, TOPO_BRICK8, 1, 0, 8);
    add(ELEM_SOLID, TOPO_TETRA4, 1, 0, 5);
    add(ELEM_SOLID, TOPO_WEDGE6, 1, 0, 7);  // 20
    // The twenty-first kind: it is reported and gets no generation card.
    add(ELEM_SPRING, TOPO_LINE2, 0, 10, 2);
    add(ELEM_ROD, TOPO_LINE2, 1, 2.5, 2);  // a kind seen before: still written
    // The twenty-second kind, refused like the spring. It comes after the repeated rod to show
    // that a full library still serves the kinds it holds.
    add(ELEM_BAR, TOPO_LINE2, 1, 2.5, 2);
    const std::string deck = Write();
    // One message for the spring and one for the bar; the repeated rod adds none.
    EXPECT_EQ(LinesWith("Only 20 Element Types Supported by Translator"), 2);
    std::istringstream library(Series(deck, "1.4 Element Library Table"));
    int32_t entries = 0;
    for (std::string line; std::getline(library, line);) ++entries;
    EXPECT_EQ(entries, 20);
    const std::string generation = Series(deck, "3.1 Element Generation Table");
    std::istringstream cards(generation);
    std::vector<std::string> lines;
    for (std::string line; std::getline(cards, line);) lines.push_back(line);
    // 23 elements were added; without the spring and the bar 21 remain, and the twenty-node solid
    // needs a second line.
    ASSERT_EQ(lines.size(), 22u);  // 21 cards, the first on two lines
    // Eight nodes of six columns fill the first 48 characters, so nodes 9 to 20 go to the next
    // line. The mark must end exactly in column 80.
    EXPECT_EQ(lines[0].size(), 80u);
    EXPECT_EQ(lines[0].substr(78), " +");
    EXPECT_EQ(lines[1], "     9    10    11    12    13    14    15    16    17    18    19    20");
    // The second rod takes the first rod's library entry and constant set.
    EXPECT_EQ(lines[22 - 1].substr(48, 18), lines[15].substr(48, 18));
}

TEST_F(OlmLibraryTest, ACurvedTubeThatCannotReachItsChordGetsNoCentreNode)
{
    PutNodes(4);
    PutMaterial(1, 0);
    struct Row {
        double radius;
        // A circle of radius r spans a chord of at most 2r. With 0.4 that is 0.8, short of 1, and
        // the distance to the centre would be the root of 0.16 - 0.25, a negative number. Radius 5
        // reaches easily.
        bool centre;
    } rows[] = {{0.4, false}, {5.0, true}};  // the chords are 1 long
    int32_t element = 0;
    for (const Row& r : rows) {
        PropertyRecord p;
        Ent_InitRecord(DBT_PROPERTY, &p);
        p.propType = ELEM_CURVED_TUBE;
        p.material = 1;
        p.value[0] = 2;
        p.value[1] = 1.8;
        p.value[17] = r.radius;
        ASSERT_TRUE(Put(DBT_PROPERTY, SET_MAIN, element + 1, &p));
        // The elements use separate node pairs, 1-2 and 3-4, so node 5 is the first free number
        // for a centre.
        PutElement(element + 1, ELEM_CURVED_TUBE, TOPO_LINE2, {2 * element + 1, 2 * element + 2});
        ElementRecord e;
        ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, element + 1, &e));
        e.property = element + 1;
        // The nodes lie along X, so an orientation along Y is square to the chord and gives the
        // bend a definite plane.
        e.orient[1] = 1;
        ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, element + 1, &e));
        ++element;
    }
    const std::string deck = Write();
    // A root of a negative number would print as nan in the node table.
    EXPECT_EQ(deck.find("nan"), std::string::npos) << deck;
    EXPECT_EQ(LinesWith("bend radius"), 1);
    std::istringstream cards(Series(deck, "3.1 Element Generation Table"));
    std::string first, second;
    std::getline(cards, first);
    std::getline(cards, second);
    // Eighteen characters are three node fields of six; the third stays blank when there is no
    // centre.
    EXPECT_EQ(first.substr(0, 18), "     1     2      ");   // no centre node
    EXPECT_EQ(second.substr(0, 18), "     3     4     5");  // centre under the next free ID
    const std::string nodes = Series(deck, "4.1 Nodes");
    // The generated centre must also be listed as a node, or the second card would refer to a node
    // the deck does not define.
    EXPECT_NE(nodes.find("     5     0     0     0"), std::string::npos) << nodes;
}

// Transient heat: one step per point of the control function, at its time with its rounded
// increment count, every value scaled by its own time function at that time.
TEST_F(OlmLibraryTest, TransientHeatStepsFollowTheControlFunction)
{
    PutNodes(4);
    PutMaterial(1, 0);
    PutProperty(1, ELEM_PLATE, 1, 0.5);
    PutElement(1, ELEM_PLATE, TOPO_QUAD4, {1, 2, 3, 4});
    ElementRecord e;
    ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, 1, &e));
    e.property = 1;
    ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, 1, &e));
    // The points are stored under the function's own number as their set, numbered from 1 in the
    // order given.
    auto function = [&](int32_t id, std::vector<std::pair<double, double>> points) {
        FunctionRecord f{};
        f.funcType = 1;
        ASSERT_TRUE(Put(DBT_FUNCTION, SET_MAIN, id, &f));
        int32_t k = 0;
        for (const auto& p : points) {
            FunctionPointRecord pt{p.first, p.second};
            ASSERT_TRUE(Put(DBT_FUNCTION_POINT, id, ++k, &pt));
        }
    };
    // X is the step's end time and Y its number of increments: 4.0 stays 4, and 2.5 becomes 3, as
    // the two step cards below show.
    function(1, {{0.5, 4.0}, {1.0, 2.5}});  // the control function
    // A straight line from 0 to 100 over one time unit, so the factor at 0.5 is interpolated to
    // 50.
    function(2, {{0.0, 0.0}, {1.0, 100.0}});
    LoadSetRecord ls{};
    ASSERT_TRUE(Put(DBT_LOAD_SET, SET_MAIN, 1, &ls));
    TemperatureRecord t{};
    t.temperature = 2.0;
    t.function = 2;
    ASSERT_TRUE(Put(DBT_NODAL_TEMP, 1, 3, &t));
    EXPECT_DOUBLE_EQ(Olm_TimeFactor(2, 0.5), 50.0);
    EXPECT_DOUBLE_EQ(Olm_TimeFactor(2, 0.0), 0.0);
    const std::string deck = Write(ATYPE_TRANSIENT_HEAT, 1, 1);
    // The step count stands alone on the line just before series 1.3, which is why the pattern
    // spans both lines.
    EXPECT_NE(deck.find("\n     2\n$ Series 1.3 Job Constants"), std::string::npos) << deck;  // two steps
    EXPECT_NE(deck.find("     2     0     4     4     0     0           0\n"), std::string::npos) << deck;
    EXPECT_NE(deck.find("     2     0     3     3     0     0           0\n"), std::string::npos) << deck;
    // The first step runs from time 0 to the control function's first point.
    EXPECT_NE(deck.find("          0.         0.5\n"), std::string::npos) << deck;
    EXPECT_NE(deck.find("     3  TEMP        100.\n"), std::string::npos) << deck;  // 2 x 50 at t = 0.5
    EXPECT_NE(deck.find("     3  TEMP        200.\n"), std::string::npos) << deck;  // 2 x 100 at t = 1
    EXPECT_EQ(deck.find("FREE"), std::string::npos) << deck;                        // every step is a first step
}

// Steady heat: the heat library entry and constants, the conduction cards, and a step of a
// temperature constraint, a nodal heat flux and a convection on the plate's face.
TEST_F(OlmLibraryTest, SteadyHeatStepCarriesTemperaturesHeatAndConvection)
{
    PutNodes(4);
    // Built by hand and not through PutMaterial, which does not set the conductivity.
    MaterialRecord m;
    Ent_InitRecord(DBT_MATERIAL, &m);
    m.value[42] = 45.0;  // conductivity
    ASSERT_TRUE(Put(DBT_MATERIAL, SET_MAIN, 1, &m));
    PutProperty(1, ELEM_PLATE, 1, 0.5);
    PutElement(1, ELEM_PLATE, TOPO_QUAD4, {1, 2, 3, 4});
    ElementRecord e;
    ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, 1, &e));
    e.property = 1;
    ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, 1, &e));
    LoadSetRecord ls{};
    ASSERT_TRUE(Put(DBT_LOAD_SET, SET_MAIN, 1, &ls));
    // No time function is named, so the 20 must reach the constraint card unscaled.
    TemperatureRecord t{};
    t.temperature = 20.0;
    ASSERT_TRUE(Put(DBT_NODAL_TEMP, 1, 1, &t));
    LoadRecord flux{};
    flux.kind = LOAD_NODAL_HEAT_FLUX;
    flux.entity = 3;
    flux.value[0] = 7.5;
    ASSERT_TRUE(Put(DBT_LOAD, 1, 1, &flux));
    LoadRecord film{};
    film.kind = LOAD_CONVECTION;
    film.entity = 1;
    LoadRec_SetFace(film, 1);
    film.value[0] = 12.0;  // film coefficient
    film.value[2] = 80.0;  // ambient temperature
    ASSERT_TRUE(Put(DBT_LOAD, 1, 2, &film));
    // Write would pass no load sets; this deck needs set 1 in the list to get its step.
    OlmidWriterState s;
    Olm_ResetState(&s, ATYPE_SS_HEAT);
    g_OlmWriter = &s;
    const std::string path = dir + "/heat.inp";
    ASSERT_TRUE(Olm_WriteDeckFile(path.c_str(), false, {1}));
    g_OlmWriter = nullptr;
    std::ifstream f(path, std::ios::binary);
    std::stringstream text;
    text << f.rdbuf();
    std::string deck;
    for (char c : text.str())
        if (c != '\r') deck += c;
    // Comparing the whole table also proves that it has a single entry.
    EXPECT_EQ(Series(deck, "1.4 Element Library Table"), "  1 59  0  0                    0  0  0\n");
    EXPECT_NE(Series(deck, "2.0 Real Constant Table").find("THIC           0.5\n"), std::string::npos) << deck;
    const std::string materials = Series(deck, "6.0 Material Property Definition");
    // The material's HF stays 0 here; the coefficient 12 of the convection load goes on the
    // surface card of series 9.3.
    EXPECT_NE(materials.find("    HF              1          0.\n"), std::string::npos) << materials;
    EXPECT_NE(materials.find("   KXX              1         45.\n"), std::string::npos) << materials;
    EXPECT_EQ(Series(deck, "9.1 Nodal Constraints"), "     1  TEMP         20.\n");
    EXPECT_EQ(Series(deck, "9.2 Node Loadings"), "     3  HEAT         7.5\n");
    // The order turns round: the record holds the coefficient 12 before the ambient 80, while the
    // card gives element, face, ambient and then coefficient.
    EXPECT_EQ(Series(deck, "9.3 Element Surface Loadings"), "     1     1         80.         12.\n");
}

// A beam line load made by the load commands (direction code in the face byte) goes out in series
// 9.3 along its global axis.
TEST_F(OlmLibraryTest, BeamLineLoadGoesOutAlongItsDirection)
{
    PutNodes(2);
    PutMaterial(1, 0);
    PutProperty(1, ELEM_BAR, 1, 2.5);
    PutElement(1, ELEM_BAR, TOPO_LINE2, {1, 2});
    ElementRecord e;
    ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, 1, &e));
    e.property = 1;
    ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, 1, &e));
    LoadSetRecord ls{};
    ASSERT_TRUE(Put(DBT_LOAD_SET, SET_MAIN, 1, &ls));
    LoadRecord line{};
    line.kind = LOAD_DISTRIBUTED;
    line.entity = 1;
    LoadRec_SetDirCode(line, 6);  // global Z
    // Both values are equal, and the expected card states the 3 once.
    line.value[0] = line.value[1] = 3.0;
    ASSERT_TRUE(Put(DBT_LOAD, 1, 1, &line));
    OlmidWriterState s;
    Olm_ResetState(&s, ATYPE_STATIC);
    g_OlmWriter = &s;
    const std::string path = dir + "/beam.inp";
    ASSERT_TRUE(Olm_WriteDeckFile(path.c_str(), false, {1}));
    g_OlmWriter = nullptr;
    std::ifstream f(path, std::ios::binary);
    std::stringstream text;
    text << f.rdbuf();
    std::string deck;
    for (char c : text.str())
        if (c != '\r') deck += c;
    // Direction code 6 comes out as 3 in the card's second field, after the element number.
    EXPECT_EQ(Series(deck, "9.3 Element Surface Loadings"), "     1     3          3.\n") << deck;
}

}  // namespace
