// Face pressures of solids through the pressure tables: the frame's brick with 10 on face 3 and 5
// on face 5 under letters A and B, written as an eight-node group (type 5, faces renumbered and
// pressures negated by its rule) or as a general solid group (type 8), and read back by the deck
// reader onto the same faces of the same element.
#include <string>

#include "core/analysis_codes.h"
#include "core/db/db_typed.h"
#include "core/records/load_record.h"
#include "core/util/line_reader.h"
#include "interfaces/sap4/sap_reader.h"
#include "tests/interfaces/sap4/sap_deck_fixture.h"

namespace {

class SapSolidPressures : public SapDeckTest {
protected:
    std::string WriteDeck(bool brickAsSolid)
    {
        LoadRecord l{};
        l.kind = LOAD_PRESSURE;
        l.entity = 4;
        l.dir[0] = 3;
        l.value[0] = 10.0;
        EXPECT_TRUE(Db_Write(10, &l, 1));
        l.dir[0] = 5;
        l.value[0] = 5.0;
        EXPECT_TRUE(Db_Write(11, &l, 1));
        SapWriteOptions o;
        Sap_ResetOptions(&o, ATYPE_STATIC);
        o.brickAsSolid = brickAsSolid ? 1 : 0;
        o.pressureOn = 1;
        o.pressureSet = 1;
        // Pressures on A with a second pressure number on B; no accelerations share them.
        for (int32_t k = SAP_KIND_ACCEL_X; k <= SAP_KIND_ACCEL_Z; ++k) o.letters[k] = 0;
        o.letters[SAP_KIND_PRESSURE] = 1;
        o.pressureNumbers[0] = 1;
        o.pressureNumbers[1] = 2;
        o.pressureNumberCount = 2;
        o.loadCasesOn = 1;
        SapActiveOptions = &o;
        Sap_AddLoadCase({1, 0, {1, 1, 0, 0}});
        return Deck(&o);
    }
    // The pressures on element 4 by face after the deck is read into an empty model.
    std::map<int32_t, double> ReadBack()
    {
        ModelDirect_Reset();
        Cfb_Reset();
        Db_RegisterAllRecordSizes();
        DbCacheSettings s;
        EXPECT_TRUE(ModelDirect_Create((dir + "/empty.mod").c_str(), &s));
        EXPECT_TRUE(Sap_ReadModelFile((dir + "/deck.sap").c_str()));
        Txt_ResetReader();
        std::map<int32_t, double> faces;
        for (int32_t id : Db_Ids(DBT_LOAD, 1)) {
            LoadRecord l;
            if (Db_Read(id, &l, 1) && l.kind == LOAD_PRESSURE && l.entity == 4) faces[l.dir[0]] += l.value[0];
        }
        return faces;
    }
};

TEST_F(SapSolidPressures, EightNodeGroupWithItsFaceRule)
{
    const std::string deck = WriteDeck(true);
    EXPECT_NE(deck.find("\n    5    1    1    2\n"), std::string::npos) << deck;
    EXPECT_NE(deck.find("\n    1    1      -10.        0.    1\n"), std::string::npos) << deck;  // face 3 -> 1
    EXPECT_NE(deck.find("\n    2    1        5.        0.    2\n"), std::string::npos) << deck;  // face 5 -> 2
    EXPECT_NE(deck.find("\n     386.4\n        1.        1.        0.        0.\n"), std::string::npos) << deck;
    EXPECT_NE(deck.find("\n    0\n        1.        1.        0.        0.\n"), std::string::npos) << deck;
    EXPECT_NE(deck.find("\n    1    8    9   12   13   14   15   16   17    2    1    0 1 2 0 0 0        0.\n"),
              std::string::npos)
        << deck;
    const std::map<int32_t, double> want = {{3, 10.0}, {5, 5.0}};
    EXPECT_EQ(ReadBack(), want) << deck;
}

TEST_F(SapSolidPressures, GeneralSolidGroupWithItsFaceRule)
{
    const std::string deck = WriteDeck(false);
    EXPECT_NE(deck.find("\n    8    1    1    1    0    2    8"), std::string::npos) << deck;
    EXPECT_NE(deck.find("\n    1    3    1\n       10.       10.       10.       10.\n"), std::string::npos) << deck;
    EXPECT_NE(deck.find("\n    2    4    1\n        5.        5.        5.        5.\n"), std::string::npos) << deck;
    EXPECT_NE(deck.find("    0    0    0    0 1 2 0 0\n"), std::string::npos) << deck;
    const std::map<int32_t, double> want = {{3, 10.0}, {5, 5.0}};
    EXPECT_EQ(ReadBack(), want);
}

// More faces with pressure than pressure numbers: the first ones are written, the others reported.
TEST_F(SapSolidPressures, MoreFacesThanPressureNumbers)
{
    LoadRecord l{};
    l.kind = LOAD_PRESSURE;
    l.entity = 4;
    for (int32_t f = 1; f <= 3; ++f) {
        l.dir[0] = static_cast<uint8_t>(f);
        l.value[0] = f;
        ASSERT_TRUE(Db_Write(20 + f, &l, 1));
    }
    SapWriteOptions o;
    Sap_ResetOptions(&o, ATYPE_STATIC);
    o.pressureOn = 1;
    o.pressureSet = 1;
    o.letters[SAP_KIND_PRESSURE] = 1;
    o.pressureNumbers[0] = 1;
    o.pressureNumberCount = 1;
    const std::string deck = Deck(&o);
    EXPECT_NE(deck.find("    0    0    0    0 1 0 0 0\n"), std::string::npos) << deck;
    bool reported = false;
    for (int32_t i = 1; i <= Msg_LineCount(); ++i) {
        char buf[MSG_HISTORY_RECORD_SIZE] = {0};
        if (Msg_ReadHistoryLine(i, buf) && std::string(buf).find("Pressure on Too Many Faces for Elem 4.") == 0)
            reported = true;
    }
    EXPECT_TRUE(reported);
}

}  // namespace
