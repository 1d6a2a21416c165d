// The spring kind of a discrete section follows the spring property's axial flag: a translational
// spring (the flag set, as the property dialog stores it) gets DRO 0, a torsional one DRO 1; the
// independent keyword reader takes both decks.
#include <gtest/gtest.h>

#include <cstring>

#include "core/analysis_codes.h"
#include "core/records/property_record.h"
#include "tests/interfaces/lsdyna/lsd_deck_fixture.h"

namespace {

class DynaSpringDeck : public DynaDeckTest {
protected:
    std::string ModelText() override
    {
        return "property 1 SPRING 0 1500\nnode 1 0 0 0\nnode 2 1 0 0\nelement 1 SPRING Line2 1 1 2\n";
    }
};

TEST_F(DynaSpringDeck, TheAxialFlagPicksATranslationalOrATorsionalSection)
{
    const struct {
        uint8_t axial;
        const char* section;
    } rows[] = {{1, "*SECTION_DISCRETE\n 1, 0\n"}, {0, "*SECTION_DISCRETE\n 1, 1\n"}};
    for (const auto& r : rows) {
        PropertyRecord p{};
        ASSERT_TRUE(Db_Read(1, &p));
        p.optionB = r.axial;
        p.optionA = 1 - r.axial;  // the byte before it says nothing of the spring
        ASSERT_TRUE(Db_Write(1, &p));
        DynaWriteOptions o;
        Dyna_ResetOptions(&o, ATYPE_EXPLICIT);
        const std::string deck = Deck(&o);
        const size_t at = deck.find("*SECTION_DISCRETE");
        ASSERT_NE(at, std::string::npos) << deck;
        EXPECT_EQ(deck.substr(at, std::strlen(r.section)), r.section) << "axial flag " << int(r.axial);
        EXPECT_EQ(Judge(deck), "") << "axial flag " << int(r.axial);
    }
}

}  // namespace
