// Solution-control, random-response and design cards of the deck writer: goldens of NLPARM, NLPCI,
// NLSOLVE, TSTEPNL and TSTEP by strategy and dialect, RANDPS pairs with their tables, the design
// cards with percentage limits and plate item codes, and whole decks through the independent
// card reader's cross-reference check.
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/lists/entity_store.h"
#include "core/records/design_opt_record.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/function_record.h"
#include "core/records/load_set_record.h"
#include "core/records/property_record.h"
#include "entities/elements/elem_store.h"
#include "platform/win/win_backend.h"
#include "tests/interfaces/nastran/nas_deck_helpers.h"

namespace {

class NasAnalysisCardsTest : public NasDeckTest {
protected:
    static void PutDesign(int32_t id, const DesignOptRecord& r)
    {
        int32_t key = id;
        ASSERT_TRUE(Db_WriteBytes(DBT_DESIGN_OPT, key, const_cast<DesignOptRecord*>(&r), 0));
    }
    template <typename F> std::string Capture(int32_t analysis, int32_t code, int32_t setting, F body)
    {
        return CaptureFor(analysis, code, setting, body);
    }
    static LoadSetRecord Nonlinear()
    {
        LoadSetRecord ls{};
        ls.nlSolutionType = 1;
        ls.nlIncrements = 10;
        ls.nlTimeIncrement = 0.1;
        ls.nlStiffnessMethod = 1;
        ls.nlStiffnessIterations = 5;
        ls.nlMaxIterations = 25;
        ls.nlUseDispTol = 1;
        ls.nlUseWorkTol = 1;
        ls.nlDispTol = 0.001;
        ls.nlWorkTol = 1e-7;
        ls.nlMaxLineSearches = 4;
        ls.nlQuasiNewtonVectors = 3;
        ls.nlMaxBisections = 5;
        return ls;
    }
};

}  // namespace

TEST_F(NasAnalysisCardsTest, NonlinearControlsByStrategyDialectAndAnalysis)
{
    struct Case {
        const char* what;
        int32_t analysis, code;
        void (*edit)(LoadSetRecord*);
        const char* text;
        const char* message;  // expected in the messages, or null for none of 10718/10719
    } cases[] = {
        {"stored options", 10, 0, [](LoadSetRecord*) {},
         "NLPARM        10      10     0.1    AUTO       5      25      UW        +       \n"
         "+          1.E-3           1.E-7               3       4                +       \n"
         "+              5",
         nullptr},
        {"no options", 10, 0, [](LoadSetRecord* l) { *l = LoadSetRecord{}; },
         "NLPARM        10                                                        +       \n"
         "+                                                                       +       \n+       ",
         "You have selected nonlinear analysis for Load Set 10."},
        {"full Newton", 10, 0, [](LoadSetRecord* l) { l->nlStrategy = 1; },
         "NLPARM        10      10     0.1    ITER       1      25      UW        +       \n"
         "+          1.E-3           1.E-7               3       4                +       \n"
         "+              5",
         nullptr},
        {"full Newton in VYR", 10, 13, [](LoadSetRecord* l) { l->nlStrategy = 1; },
         "NLSOLVE       10                              UE                        +       \n"
         "+                                                                       +       \n"
         "+          1.E-7           1.E-3",
         "Invalid Nonlinear Analysis method for Load Set 10."},
        {"modified Newton, line search off", 10, 0,
         [](LoadSetRecord* l) {
             l->nlStrategy = 2;
             l->nlLineSearchOff = 1;
         },
         "NLPARM        10      10     0.1    AUTO       5       5      UW        +       \n"
         "+          1.E-3           1.E-7               3       0                +       \n"
         "+              5",
         nullptr},
        {"arc length Riks", 10, 0,
         [](LoadSetRecord* l) {
             l->nlArcLengthOn = 1;
             l->arcConstraintType = 2;
             l->arcMinAdjust = 0.25;
             l->arcMaxAdjust = 4.0;
             l->arcDesiredIterations = 12;
         },
         "NLPARM        10      10     0.1    AUTO       5      25      UW        +       \n"
         "+          1.E-3           1.E-7               3       4                +       \n"
         "+              5\n"
         "NLPCI         10    RIKS    0.25      4.                      12",
         nullptr},
        {"transient with ITER", 12, 0, [](LoadSetRecord* l) { l->nlStiffnessMethod = 2; },
         "TSTEPNL       10      10     0.1                       5      25      UW+       \n"
         "+          1.E-3           1.E-7               3       4                +       \n"
         "+              5",
         "Invalid Nonlinear Analysis method for Load Set 10."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Msg_Reset();
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 400));
        LoadSetRecord ls = Nonlinear();
        c.edit(&ls);
        PutLoadSet(10, ls);
        const std::string text = Capture(c.analysis, c.code, 0, [] {
            Nas_NoteSubcaseLoadSet(10);
            Nas_WriteNonlinearControls();
        });
        EXPECT_EQ(text, c.text);
        const std::string msgs = Messages();
        if (c.message) EXPECT_NE(msgs.find(c.message), std::string::npos) << msgs;
        else EXPECT_EQ(msgs.find("Nonlinear"), std::string::npos) << msgs;
    }
}

TEST_F(NasAnalysisCardsTest, TimeStepCardsSmallAndLargeFields)
{
    LoadSetRecord ls{};
    ls.transientSteps = 200;
    ls.transientTimeStep = 0.0;
    ls.transientOutputInterval = 0;
    PutLoadSet(3, ls);
    // DT is written even when zero; the output interval is left blank at 0.
    EXPECT_EQ(Capture(3, 0, 0, [] { Nas_WriteTimeSteps(1, 3); }), "TSTEP          1     200      0.");
    const auto heat = [] {
        NastranWriterState* s = Nas_State();
        s->nlSteps = 100;
        s->nlTimeIncrement = 0.5;
        s->nlOutputInterval = 10;
        s->nlMaxIterations = 20;
        s->convU = 1;
        s->convP = 1;
        s->convW = 0;
        s->epsU = 0.001;
        s->epsP = 0.01;
        Nas_WriteHeatTimeSteps();
    };
    EXPECT_EQ(Capture(21, 0, 0, heat),
              "TSTEPNL        1     100     0.5      10   ADAPT              20      UP+       \n"
              "+          1.E-3    0.01");
    EXPECT_EQ(Capture(21, 0, 2, heat),
              "TSTEPNL*               1             100             0.5              10\n"
              "*                  ADAPT                              20              UP*       \n"
              "*                  0.001            0.01");
    // Not transient heat: nothing.
    EXPECT_EQ(Capture(20, 0, 0, heat), "");
}

TEST_F(NasAnalysisCardsTest, RandpsPairsAndTheirTablesOnce)
{
    PutFunction(7, FUNC_VS_FREQUENCY, {{10.0, 0.01}, {1000.0, 0.02}});
    PutFunction(8, FUNC_VS_FREQUENCY, {{10.0, 0.5}, {1000.0, 0.5}});
    LoadSetRecord a{};
    a.psdFunction = 7;
    PutLoadSet(10, a);
    LoadSetRecord b{};
    b.psdFunction = 0;  // no PSD: reported
    PutLoadSet(20, b);
    const std::string text = Capture(6, 0, 0, [] {
        Nas_WriteRandpsPair(1, 2, 0.5, 7, 0.25, 7, 10, 20);  // same function: one card with both factors
        Nas_WriteRandpsPair(1, 3, 0.5, 7, 0.25, 8, 10, 20);  // two functions: two cards
        Nas_WriteRandpsPair(2, 2, 1.0, 0, 0.0, 0, 20, 20);   // autocorrelation without PSD
    });
    const auto lines = Lines(text);
    const auto randps = Cards(lines, "RANDPS");
    ASSERT_EQ(randps.size(), 3u) << text;
    EXPECT_EQ(randps[0], "RANDPS       200       1       2     0.5    0.25       7");
    EXPECT_EQ(randps[1], "RANDPS       200       1       3     0.5      0.       7");
    EXPECT_EQ(randps[2], "RANDPS       200       1       3      0.    0.25       8");
    EXPECT_EQ(Cards(lines, "TABRND1").size(), 2u) << text;
    EXPECT_NE(Messages().find("Load Set 20 Does Not Select a PSD"), std::string::npos) << Messages();

    // One random load set, no selection: the pair of the set with itself on its PSD.
    const std::string one = Capture(6, 0, 0, [] {
        Nas_State()->dynLoadSetId = 10;
        EXPECT_TRUE(Nas_WriteRandomPsd());
    });
    EXPECT_EQ(Cards(Lines(one), "RANDPS")[0], "RANDPS       200       1       1      1.      0.       7");
}

TEST_F(NasAnalysisCardsTest, DesignCardsWithPercentLimitsAndPlateItemCodes)
{
    DesignOptRecord goal{};
    goal.kind = OPT_KIND_GOAL;
    goal.objective = 1;
    goal.maxCycles = 20;
    PutDesign(1, goal);
    DesignOptRecord thick{};
    thick.kind = OPT_KIND_VARIABLE;
    thick.attribute = 7;
    thick.varProperty = 4;  // plate thickness 0.5
    thick.percent = 1;
    thick.varMin = 50.0;
    thick.varMax = 150.0;
    thick.varChange = 20.0;
    PutDesign(2, thick);
    DesignOptRecord area{};
    area.kind = OPT_KIND_VARIABLE;
    area.attribute = 1;
    area.varProperty = 1;  // rod area 2.5, above its limits: starts at the upper one
    area.varMin = 0.5;
    area.varMax = 2.0;
    PutDesign(3, area);
    DesignOptRecord gone = area;
    gone.varProperty = 77;  // no such property
    PutDesign(4, gone);
    DesignOptRecord mises{};
    mises.kind = OPT_KIND_CONSTRAINT;
    mises.response = 22;
    mises.conEntity = 4;
    mises.conMin = -100.0;
    mises.conMax = 100.0;
    PutDesign(5, mises);
    DesignOptRecord disp{};
    disp.kind = OPT_KIND_CONSTRAINT;
    disp.response = 2;
    disp.conEntity = 5;
    disp.conMax = 0.1;
    PutDesign(6, disp);
    DesignOptRecord far = disp;
    far.conEntity = 9999;  // no such node
    PutDesign(7, far);

    for (int corner = 0; corner <= 1; ++corner) {
        SCOPED_TRACE(corner);
        Msg_Reset();
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 400));
        const std::string text = Capture(8, 0, 0, [corner] {
            Nas_State()->cornerOutput = static_cast<uint8_t>(corner);
            EXPECT_TRUE(Nas_WriteDesignOptimization());
        });
        const auto lines = Lines(text);
        EXPECT_EQ(Cards(lines, "DOPTPRM")[0], "DOPTPRM   DESMAX      20");
        const auto desvar = Cards(lines, "DESVAR");
        ASSERT_EQ(desvar.size(), 2u) << text;
        EXPECT_EQ(desvar[0], "DESVAR         2      V2     0.5    0.25    0.75     0.2");
        EXPECT_EQ(desvar[1], "DESVAR         3      V3      2.     0.5      2.");
        const auto dv = Cards(lines, "DVPREL1");
        ASSERT_EQ(dv.size(), 2u) << text;
        EXPECT_EQ(dv[0], "DVPREL1        2  PSHELL       4       4    0.25    0.75                +       \n"
                         "+              2      1.");
        const auto resp = Cards(lines, "DRESP1");
        ASSERT_EQ(resp.size(), 4u) << text;
        EXPECT_EQ(resp[0], "DRESP1         1OBJECTIV  WEIGHT");
        // Property 4 holds linear and parabolic plates: the linear codes unless corners are asked.
        EXPECT_EQ(resp[1], corner ? "DRESP1        10     R10  STRESS  PSHELL              11               4"
                                  : "DRESP1        10     R10  STRESS  PSHELL               9               4");
        EXPECT_EQ(resp[2], corner ? "DRESP1        11     R11  STRESS  PSHELL              19               4"
                                  : "DRESP1        11     R11  STRESS  PSHELL              17               4");
        EXPECT_EQ(resp[3], "DRESP1        12     R12    DISP                       2               5");
        const auto con = Cards(lines, "DCONSTR");
        ASSERT_EQ(con.size(), 3u);
        EXPECT_EQ(con[0], "DCONSTR        1      10   -100.    100.");
        EXPECT_EQ(con[2], "DCONSTR        1      12      0.     0.1");
        const std::string msgs = Messages();
        EXPECT_NE(msgs.find("Property 4 references linear and parabolic"), std::string::npos) << msgs;
        EXPECT_NE(msgs.find("Property 77 Does Not Exist"), std::string::npos) << msgs;
        EXPECT_NE(msgs.find("Node 9999 Does Not Exist"), std::string::npos) << msgs;
        EXPECT_EQ(text.find("9999"), std::string::npos);
        EXPECT_EQ(text.find(" 77"), std::string::npos);
    }
}

TEST_F(NasAnalysisCardsTest, WholeDecksDefineEveryReferenceTheyMake)
{
    PutFunction(7, FUNC_VS_FREQUENCY, {{10.0, 0.01}, {1000.0, 0.02}});
    LoadSetRecord ls = Nonlinear();
    ls.nlArcLengthOn = 1;
    ls.arcConstraintType = 1;
    ls.psdFunction = 7;
    ls.freqMin = 10.0;
    ls.freqMax = 100.0;
    ls.transientSteps = 10;
    ls.transientTimeStep = 0.01;
    ls.dynFormulation = 1;
    PutLoadSet(1, ls);
    DesignOptRecord v{};
    v.kind = OPT_KIND_VARIABLE;
    v.attribute = 7;
    v.varProperty = 4;
    v.varMin = 0.1;
    v.varMax = 1.0;
    PutDesign(1, v);
    DesignOptRecord c{};
    c.kind = OPT_KIND_CONSTRAINT;
    c.response = 17;
    c.conEntity = 4;
    c.conMax = 200.0;
    PutDesign(2, c);
    struct Case {
        int32_t analysis, code, setting;
        const char* card;
    } cases[] = {
        {10, 0, 0, "NLPCI"}, {10, 13, 2, "NLSOLVE"}, {10, 26, 0, "NLPARM"}, {12, 0, 2, "TSTEPNL"},
        {3, 0, 0, "TSTEP"},  {6, 0, 0, "RANDPS"},    {8, 0, 0, "DCONSTR"},  {8, 26, 2, "DVPREL1"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.analysis) + "/" + std::to_string(k.code) + "/" + std::to_string(k.setting));
        const std::string deck = dir + "/a" + std::to_string(k.analysis) + "_" + std::to_string(k.code) + ".nas";
        ASSERT_TRUE(Nas_WriteDeckFile(deck.c_str(), k.analysis, k.code, k.setting, 1, 0));
        const std::string text = ReadText(deck);
        EXPECT_FALSE(Cards(Lines(text), k.card).empty()) << text;
        EXPECT_EQ(CrossReference(deck), "") << text;
    }
}

namespace {

LoadRecord HeatLoad(int32_t kind, int32_t element, int face, double v1)
{
    LoadRecord l{};
    l.kind = kind;
    l.entity = element;
    l.dir[0] = static_cast<uint8_t>(face);
    l.value[0] = v1;
    return l;
}

// The fixture's steel gets a conductivity, so that heat decks carry its MAT4.
void GiveConductivity()
{
    MaterialRecord m{};
    int32_t key = 1;
    ASSERT_TRUE(Db_Read(key, &m));
    m.value[42] = 45.0;
    ASSERT_TRUE(Db_Write(key, &m));
}

std::set<int32_t> ElementIds()
{
    std::set<int32_t> ids;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) ids.insert(id);
    return ids;
}

}  // namespace

// Convection, flux and radiation on the faces of a brick and a quad: one boundary element per
// loaded face (two loads on one face share it and its PCONV), the edge of the shell on a PHBDY of
// its thickness, one view and one cavity for the enclosure, RADBC to space; exported twice, the
// second export deletes and makes again exactly the plot-only elements of the first and keeps the
// user's own.
TEST_F(NasAnalysisCardsTest, SteadyHeatDeckBoundariesRadiationAndPlotElements)
{
    LoadSetRecord ls{};
    ls.stefanBoltzmann = 5.67e-8;
    ls.absoluteOffset = 273.15;
    ls.freeConvExponent = 0.25;
    PutLoadSet(1, ls);
    LoadRecord conv = HeatLoad(45, 12, 1, 10.0);
    conv.value[2] = 20.0;
    PutLoad(1, 1, conv);
    PutLoad(1, 2, conv);                        // same face, same coefficient
    PutLoad(1, 3, HeatLoad(44, 12, 2, 5.0));    // flux on another face
    LoadRecord rad = HeatLoad(46, 12, 3, 0.8);  // enclosure, cavity 1, can shade
    rad.option[0] = 1;
    rad.option[1] = 1;
    rad.layer = 1;
    PutLoad(1, 4, rad);
    rad.dir[0] = 4;
    PutLoad(1, 5, rad);
    PutLoad(1, 6, HeatLoad(44, 6, 3, 2.0));  // shell edge: thickness 0.5
    LoadRecord space = HeatLoad(46, 6, 1, 0.9);
    space.value[1] = 0.5;
    space.value[2] = 300.0;
    space.value[3] = 1.0;
    PutLoad(1, 7, space);
    PutLoad(1, 8, HeatLoad(10, 1, 0, 3.0));
    // A plot-only element of the user's own.
    ElementRecord mine{};
    Ent_InitRecord(DBT_ELEMENT, &mine);
    mine.elemType = ELEM_PLOT_ONLY;
    mine.topology = TOPO_LINE2;
    mine.node[0] = 1;
    mine.node[1] = 2;
    ASSERT_TRUE(Elem_Store(50, &mine, false, false));

    GiveConductivity();
    const std::set<int32_t> before = ElementIds();
    std::set<int32_t> afterFirst;
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        if (pass == 1) WinNull_InputKeystroke('Y', 0);  // yes, delete the earlier plot-only elements
        const std::string deck = dir + "/heat" + std::to_string(pass) + ".nas";
        ASSERT_TRUE(Nas_WriteDeckFile(deck.c_str(), 20, 0, 0, 1, 0));
        const std::string text = ReadText(deck);
        const auto lines = Lines(text);
        EXPECT_EQ(Cards(lines, "CHBDYG").size(), 5u) << text;  // brick faces 1 to 4, quad face 1
        EXPECT_EQ(Cards(lines, "CHBDYP").size(), 1u) << text;  // the shell edge
        EXPECT_EQ(Cards(lines, "PCONV").size(), 1u) << text;
        EXPECT_EQ(Cards(lines, "CONV").size(), 2u) << text;
        EXPECT_EQ(Cards(lines, "QBDY1").size(), 2u) << text;
        EXPECT_EQ(Cards(lines, "QHBDY").size(), 1u) << text;
        EXPECT_EQ(Cards(lines, "RADBC").size(), 1u) << text;
        EXPECT_EQ(Cards(lines, "VIEW").size(), 1u) << text;
        EXPECT_EQ(Cards(lines, "VIEW").at(0), "VIEW           1       1    KSHD");
        EXPECT_EQ(Cards(lines, "RADCAV").size(), 1u) << text;
        EXPECT_EQ(Cards(lines, "RADSET").at(0), "RADSET         1");
        EXPECT_EQ(Cards(lines, "PHBDY").at(0), "PHBDY          1     0.5");
        EXPECT_EQ(Cards(lines, "RADM").size(), 2u) << text;  // 0.8 alone, 0.5/0.9 to space
        EXPECT_NE(text.find("PARAM,SIGMA,"), std::string::npos);
        EXPECT_EQ(CrossReference(deck), "") << text;
        const std::set<int32_t> now = ElementIds();
        EXPECT_TRUE(now.count(50));
        if (pass == 0) {
            afterFirst = now;
            EXPECT_EQ(now.size(), before.size() + 6);
        } else {
            EXPECT_EQ(now, afterFirst);
        }
    }
}

// Transient heat with constant loads only: the ramp TLOAD1 on a free load-set number, its table
// reaching 1.0 at four steps, the DLOAD naming it; without a fixed temperature in SPC set 1 the
// case control's SPC line becomes a comment, with one it stays.
TEST_F(NasAnalysisCardsTest, TransientHeatRampAndTheCaseSpcLine)
{
    PutLoadSet(1, LoadSetRecord{});
    PutLoadSet(2, LoadSetRecord{});
    PutLoad(1, 1, HeatLoad(47, 12, 0, 4.0));
    GiveConductivity();
    for (int withTemp = 0; withTemp <= 1; ++withTemp) {
        SCOPED_TRACE(withTemp);
        if (withTemp) {
            TemperatureRecord t{};
            t.temperature = 100.0;
            int32_t key = 3;
            ASSERT_TRUE(Db_Write(key, &t, 1));
        }
        const std::string deck = dir + "/th" + std::to_string(withTemp) + ".nas";
        ASSERT_TRUE(Nas_WriteDeckFile(deck.c_str(), 21, 0, 0, 1, 0));
        const std::string text = ReadText(deck);
        const auto lines = Lines(text);
        const auto tload = Cards(lines, "TLOAD1");
        ASSERT_EQ(tload.size(), 1u) << text;
        EXPECT_EQ(tload[0].substr(0, 24), "TLOAD1         3       1");  // load sets 1 and 2 are taken
        EXPECT_EQ(Cards(lines, "DLOAD").at(0), "DLOAD          1      1.      1.       3");
        EXPECT_NE(Cards(lines, "TABLED2").at(0).find("ENDT"), std::string::npos);
        EXPECT_EQ(Cards(lines, "QVOL").at(0), "QVOL           1      4.              12");
        EXPECT_EQ(text.find("$ SPC = 1") != std::string::npos, withTemp == 0) << text;
        EXPECT_EQ(CrossReference(deck), "") << text;
    }
}

// Forced convection on a quad with a flow tube on its layer: two FTUBE boundary elements, one fluid
// MAT4, a PCONVM per tube coefficient and two CONVM, six plot-only elements; a layer whose tube has one node only gives
// 10899 and no convection cards.
TEST_F(NasAnalysisCardsTest, ForcedConvectionAlongAFlowTube)
{
    GiveConductivity();
    LoadSetRecord ls{};
    ls.forcedConvCoefficient = 5.0;
    ls.fluidConductivity = 0.6;
    ls.fluidSpecificHeat = 4180.0;
    ls.fluidDensity = 1000.0;
    PutLoadSet(1, ls);
    ElementRecord quad{};
    int32_t key = 6;
    ASSERT_TRUE(Db_Read(key, &quad));
    // Tube points beside the quad's corners 14/17 (one end) and 15/16 (the other).
    const int32_t corners[4] = {14, 17, 15, 16};
    for (int i = 0; i < 4; ++i) {
        NodeRecord n{};
        int32_t nk = corners[i];
        ASSERT_TRUE(Db_Read(nk, &n));
        n.z += 0.01;
        nk = 201 + i;
        ASSERT_TRUE(Db_Write(nk, &n));
    }
    const auto tubeElement = [](int32_t id, int32_t a, int32_t b, int32_t layer) {
        ElementRecord t{};
        Ent_InitRecord(DBT_ELEMENT, &t);
        t.elemType = ELEM_TUBE;
        t.topology = TOPO_LINE2;
        t.property = 1;
        t.node[0] = a;
        t.node[1] = b;
        t.layer = layer;
        ASSERT_TRUE(Elem_Store(id, &t, false, false));
    };
    tubeElement(60, 201, 202, 7);
    tubeElement(61, 203, 204, 7);
    tubeElement(62, 201, 0, 8);  // a tube of one node
    struct Case {
        int32_t layer;
        size_t ftube, convm, newElements;
        bool unmatched;
    } cases[] = {{7, 2, 2, 6, false}, {8, 0, 0, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        Msg_Reset();
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 400));
        LoadRecord l = HeatLoad(45, 6, 1, 2.0);
        l.option[0] = 1;
        l.value[1] = 0.1;
        l.layer = c.layer;
        PutLoad(1, 1, l);
        PutLoad(1, 2, HeatLoad(10, 1, 0, 3.0));  // a load card for the case's LOAD
        const size_t before = ElementIds().size();
        const std::string deck = dir + "/tube" + std::to_string(c.layer) + ".nas";
        ASSERT_TRUE(Nas_WriteDeckFile(deck.c_str(), 20, 0, 0, 1, 0));
        const std::string text = ReadText(deck);
        const auto lines = Lines(text);
        EXPECT_EQ(Cards(lines, "CHBDYP").size(), c.ftube) << text;
        EXPECT_EQ(Cards(lines, "CONVM").size(), c.convm) << text;
        EXPECT_EQ(Cards(lines, "PCONVM").size(), c.convm) << text;  // the two tube lengths differ
        EXPECT_EQ(ElementIds().size(), before + c.newElements);
        EXPECT_EQ(Messages().find("Unable to match Forced Convection") != std::string::npos, c.unmatched) << Messages();
        EXPECT_EQ(CrossReference(deck), "") << text;
    }
}

// Three random load sets through dialog 301: OK as it opens writes the autocorrelation of each on
// its PSD function, J and K counting up per excited set; Cancel ends the deck's bulk data early and
// the deck counts as incomplete.
TEST_F(NasAnalysisCardsTest, CorrelationDialogWritesItsPairsAndCancelStopsTheBulkData)
{
    PutFunction(7, FUNC_VS_FREQUENCY, {{10.0, 0.01}, {1000.0, 0.02}});
    PutFunction(8, FUNC_VS_FREQUENCY, {{10.0, 0.5}, {1000.0, 0.5}});
    const int32_t sets[3] = {10, 20, 30};
    for (int32_t id : sets) {
        LoadSetRecord ls{};
        ls.psdFunction = id == 20 ? 8 : 7;
        PutLoadSet(id, ls);
        IdList_Add(DBT_ID_BITS, SET_MAIN, id);
    }
    WinNull_InputKeystroke(VK_RETURN, 0);  // OK
    bool result = false;
    const std::string text = Capture(6, 0, 0, [&] { result = Nas_WriteRandomPsd(); });
    EXPECT_TRUE(result);
    const auto randps = Cards(Lines(text), "RANDPS");
    ASSERT_EQ(randps.size(), 3u) << text;
    EXPECT_EQ(randps[0], "RANDPS       200       1       1      1.      0.       7");
    EXPECT_EQ(randps[1], "RANDPS       200       2       2      1.      0.       8");
    EXPECT_EQ(randps[2], "RANDPS       200       3       3      1.      0.       7");
    EXPECT_EQ(Cards(Lines(text), "TABRND1").size(), 2u) << text;

    WinNull_InputKeystroke(VK_ESCAPE, 0);  // Cancel
    const std::string none = Capture(6, 0, 0, [&] { result = Nas_WriteRandomPsd(); });
    EXPECT_FALSE(result);
    EXPECT_TRUE(Cards(Lines(none), "RANDPS").empty()) << none;

    // A whole deck: the bulk data ends at the random cards, ENDDATA follows, and the deck is not
    // complete (it would not be handed to a solver).
    LoadSetRecord ls{};
    ls.dynFormulation = 1;
    ls.psdFunction = 7;
    ls.freqMin = 10.0;
    ls.freqMax = 100.0;
    PutLoadSet(10, ls);
    WinNull_InputKeystroke(VK_ESCAPE, 0);
    const std::string deck = dir + "/cancel.nas";
    EXPECT_FALSE(Nas_WriteDeckFile(deck.c_str(), 6, 0, 0, 10, 0));
    const std::string written = ReadText(deck);
    EXPECT_EQ(written.find("GRID"), std::string::npos) << written;
    EXPECT_NE(written.find("ENDDATA"), std::string::npos) << written;
}

// Transient heat loads on time functions: one TLOAD1 per function, its ID counted from 101 past
// any load-set number in use (so no case or LOAD names it twice), the loads under that ID, and a
// DLOAD collecting them; the same deck in large fields and other dialects reads back with every
// reference defined. Radiation without a Stefan-Boltzmann constant is reported and written as 0.
TEST_F(NasAnalysisCardsTest, TransientHeatTimeFunctionsAndDialects)
{
    GiveConductivity();
    PutFunction(5, FUNC_VS_TIME, {{0.0, 0.0}, {1.0, 1.0}});
    PutFunction(6, FUNC_VS_TIME, {{0.0, 1.0}, {1.0, 0.0}});
    PutLoadSet(1, LoadSetRecord{});
    PutLoadSet(101, LoadSetRecord{});  // takes the first generated number
    LoadRecord flux = HeatLoad(44, 12, 2, 5.0);
    flux.function[0] = 5;
    PutLoad(1, 1, flux);
    LoadRecord gen = HeatLoad(47, 12, 0, 4.0);
    gen.function[0] = 6;
    PutLoad(1, 2, gen);
    LoadRecord again = HeatLoad(11, 3, 0, 1.0);
    again.function[0] = 5;
    PutLoad(1, 3, again);
    LoadRecord space = HeatLoad(46, 12, 1, 0.9);
    space.value[2] = 300.0;
    space.value[3] = 1.0;
    PutLoad(1, 4, space);
    struct Case {
        int32_t code, setting;
    } cases[] = {{0, 0}, {0, 2}, {26, 0}, {26, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + "/" + std::to_string(c.setting));
        Msg_Reset();
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 400));
        const std::string deck = dir + "/tf" + std::to_string(c.code) + ".nas";
        ASSERT_TRUE(Nas_WriteDeckFile(deck.c_str(), 21, c.code, c.setting, 1, 0));
        const std::string text = ReadText(deck);
        const auto lines = Lines(text);
        const auto tload = Cards(lines, "TLOAD1");
        ASSERT_EQ(tload.size(), 2u) << text;  // functions 5 and 6; radiation to space takes none
        if (c.setting == 0) {
            EXPECT_EQ(tload[0].substr(0, 24), "TLOAD1       102     102");
            EXPECT_EQ(tload[1].substr(0, 24), "TLOAD1       103     103");
            EXPECT_EQ(Cards(lines, "QBDY1").at(0).substr(0, 16), "QBDY1        102");
            EXPECT_EQ(Cards(lines, "SLOAD").at(0).substr(0, 16), "SLOAD        102");
            EXPECT_EQ(Cards(lines, "QVOL").at(0).substr(0, 16), "QVOL         103");
        }
        EXPECT_NE(Messages().find("Stefan-Boltzmann"), std::string::npos) << Messages();
        EXPECT_NE(text.find("PARAM,SIGMA,0."), std::string::npos) << text;
        EXPECT_EQ(CrossReference(deck), "") << text;
    }
}
