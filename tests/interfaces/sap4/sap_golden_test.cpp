// Whole SAP4 decks of the test frame against committed golden decks (fixed clock): a static deck
// with the base constraint and two load cases, and a modal deck. The golden decks were read card
// by card against the card layouts; sap_deck_judge.py checks the same columns independently.
// Also written in process: enforced displacements as boundary elements, concentrated masses of a
// modal deck, and coordinates that have no text in ten columns.
#include <cmath>
#include <limits>

#include "core/analysis_codes.h"
#include "core/records/load_record.h"
#include "core/records/node_record.h"
#include "tests/interfaces/sap4/sap_deck_fixture.h"

namespace {

using SapGoldenTest = SapDeckTest;

TEST_F(SapGoldenTest, StaticDeckWithTwoLoadCases)
{
    SapWriteOptions o;
    Sap_ResetOptions(&o, ATYPE_STATIC);
    o.constraintsOn = 1;
    o.constraintSet = 1;
    o.loadCasesOn = 1;
    SapActiveOptions = &o;
    Sap_AddLoadCase({1, 1, {1, 0, 0, 1}});
    Sap_AddLoadCase({2, 1, {0, 0, 0, 1}});
    Compare(Deck(&o), "frame_static.sap");
}

TEST_F(SapGoldenTest, ModalDeckWithoutCornerOutput)
{
    SapWriteOptions o;
    Sap_ResetOptions(&o, ATYPE_MODES);
    o.cornerOutput = 0;
    Compare(Deck(&o), "frame_modes.sap");
}

// An enforced displacement becomes a boundary element with its direction node after the
// orientation node; one on a node that does not exist is reported and counted nowhere.
TEST_F(SapGoldenTest, EnforcedDisplacementsAsBoundaryElements)
{
    LoadRecord l{};
    l.kind = LOAD_DISPLACEMENT;
    l.entity = 3;
    l.dir[2] = 1;
    l.value[2] = -0.01;
    ASSERT_TRUE(Db_Write(5, &l, 2));
    l.entity = 11;  // a gap in the node IDs
    ASSERT_TRUE(Db_Write(6, &l, 2));
    SapWriteOptions o;
    Sap_ResetOptions(&o, ATYPE_STATIC);
    o.displacementsOn = 1;
    o.displacementSet = 2;
    const std::string deck = Deck(&o);
    EXPECT_NE(deck.find("\n   19    5    1    0    0"), std::string::npos) << deck;  // nodes, groups
    EXPECT_NE(deck.find("\n   19    1    1    1    1    1    1        2.        0.       -1.             0.\n"),
              std::string::npos)
        << deck;
    EXPECT_NE(deck.find("\n    7    1\n        0.        0.        0.        1.\n"
                        "    3   19    0    0    0    1    0    0      0.01        0.        0.\n    0\n"),
              std::string::npos)
        << deck;
}

class SapMasses : public SapDeckTest {
protected:
    std::string ModelText() override
    {
        // A rod with a concentrated mass of 2 (and inertia 0.5 about Z) on its free end.
        return "material 1 E=1000\nproperty 1 ROD 1 1\nproperty 2 MASS 0 0 0 0 0 0 0 0.5 2 0 0 0 2 2\n"
               "node 1 0 0 0\nnode 2 1 0 0\nelement 1 ROD Line2 1 1 2\nelement 2 MASS Point1 2 2\n";
    }
};

// In a modal deck masses are concentrated loads of case 0 on the mass element's node.
TEST_F(SapMasses, ModalDeckWritesMassesOnCaseZero)
{
    SapWriteOptions o;
    Sap_ResetOptions(&o, ATYPE_MODES);
    const std::string deck = Deck(&o);
    EXPECT_NE(deck.find("\n    2    0        2.        2.        2.        0.        0.       0.5\n    0\n"),
              std::string::npos)
        << deck;
}

// A coordinate without a text in ten columns stops the deck: incomplete, and nothing of it written.
TEST_F(SapGoldenTest, CoordinatesThatDoNotFitLeaveTheDeckIncomplete)
{
    for (double bad : {std::nan(""), 1e30, -std::numeric_limits<double>::infinity()}) {
        NodeRecord n;
        ASSERT_TRUE(Db_Read(5, &n));
        const double keep = n.y;
        n.y = bad;
        ASSERT_TRUE(Db_Write(5, &n));
        SapWriteOptions o;
        Sap_ResetOptions(&o, ATYPE_STATIC);
        const std::string path = dir + "/bad.sap";
        EXPECT_FALSE(Sap_WriteDeckFile(path.c_str(), &o)) << bad;
        const std::string text = Read(path);
        EXPECT_EQ(text.find("nan"), std::string::npos) << text;
        EXPECT_EQ(text.find("inf"), std::string::npos) << text;
        EXPECT_EQ(text.find("\n    5 "), std::string::npos) << text;  // no card for the node
        n.y = keep;
        ASSERT_TRUE(Db_Write(5, &n));
    }
}

}  // namespace
