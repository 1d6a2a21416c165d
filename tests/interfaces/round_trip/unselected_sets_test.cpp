// A deck written through the analysis road (no case dialog: the sets given, else the model's active
// ones) whose case selects no load or constraint set of the model says so, with the count of the
// sets the model holds; with the sets active it selects them and says nothing.
#include <gtest/gtest.h>

#include <string>

#include "core/db/db.h"
#include "core/model_header.h"
#include "interfaces/nastran/nastran_writer.h"
#include "tests/interfaces/nastran/nas_deck_helpers.h"

namespace {

class UnselectedSets : public NasDeckTest {
protected:
    void SetUp() override
    {
        OpenModel(NasFixtureText() + "loadset 1 title=\"Pull\"\nload 1 force 3 10 - -\n");
    }
};

TEST_F(UnselectedSets, ADeckWhoseCaseSelectsNoSetOfTheModelSaysSo)
{
    ModelHeader* h = Db_Header();
    ASSERT_NE(h, nullptr);
    h->activeId[DBT_LOAD_SET] = h->activeId[DBT_CONSTRAINT_SET] = 0;
    const std::string deck = dir + "/none.nas";
    Nas_WriteDeckFile(deck.c_str(), 1, 0, 0, 0, 0);
    const std::string said = Messages();
    EXPECT_NE(said.find("The deck selects no Constraint Set, though the model holds 1: its case has no SPC."),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("The deck selects no Load Set, though the model holds 1: its case has no LOAD."),
              std::string::npos)
        << said;
    EXPECT_TRUE(Msg_ErrorOccurred());
}

TEST_F(UnselectedSets, ActiveSetsAreSelectedAndNothingIsSaid)
{
    ModelHeader* h = Db_Header();
    ASSERT_NE(h, nullptr);
    h->activeId[DBT_LOAD_SET] = h->activeId[DBT_CONSTRAINT_SET] = 1;
    const std::string deck = dir + "/both.nas";
    Nas_WriteDeckFile(deck.c_str(), 1, 0, 0, 0, 0);
    const std::string text = ReadText(deck);
    EXPECT_NE(text.find("SPC = 1"), std::string::npos) << text;
    EXPECT_NE(text.find("LOAD = 1"), std::string::npos) << text;
    EXPECT_EQ(Messages().find("The deck selects no"), std::string::npos) << Messages();
}

}  // namespace
