// Whole SAP4 decks of the test frame against committed golden decks (fixed clock): a static deck
// with the base constraint and two load cases, and a modal deck. The golden decks were read card
// by card against the card layouts; sap_deck_judge.py checks the same columns independently.
#include "core/analysis_codes.h"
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

}  // namespace
