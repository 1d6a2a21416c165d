// Field layout of the deck writer: continuation labels, breaks and pairs by dialect and field
// setting, card names, and the guard of the deck text buffer.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/msg/message_output.h"
#include "core/util/deck_output.h"
#include "interfaces/nastran/nastran_writer.h"

namespace {

class NasLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        NastranWriter_Reset();
        Msg_Reset();
    }
    void TearDown() override
    {
        NastranWriter_Reset();
        OutFile_Reset();
    }
};

TEST_F(NasLayoutTest, LabelsByDialectAndFieldMode)
{
    struct Case {
        int32_t code, setting, cardClass;
        const char* prefix;
        int32_t id;
        const char* label;
    } cases[] = {
        {0, 0, 9, "CS", 5, "+CS    5"},        {0, 0, 9, "CS", 36, "+CS   10"},
        {0, 0, 7, "GR", 1000, "+GR   RS"},     {0, 0, 8, "EL", 60000000, "+ELZQ0AO"},
        {0, 0, 8, "EL", 60000001, "+       "}, {14, 0, 8, "EL", 60000001, "+1      "},
        {0, 3, 8, "EL", 5, "*       "},        {14, 3, 8, "EL", 5, "*1      "},
        {1, 1, 9, "CS", 5, "*       "},        {1, 1, 8, "EL", 5, "+EL    5"},
    };
    for (const Case& c : cases) {
        uint8_t change = 0;
        Nas_BeginState(1, c.code, &change, false);
        Nas_State()->fieldWidthSetting = c.setting;
        Nas_SetFieldMode(c.cardClass);
        char label[9];
        Nas_ContinuationLabel(c.prefix, c.id, label);
        EXPECT_EQ(std::string(label), c.label) << c.code << " " << c.setting << " " << c.id;
        Nas_EndState();
    }
}

TEST_F(NasLayoutTest, FieldModesByClassAndSetting)
{
    // setting, class, large?
    const int32_t table[][3] = {{0, 9, 0}, {1, 9, 1}, {1, 10, 1}, {1, 11, 1}, {1, 8, 0}, {1, 7, 0},
                                {2, 7, 1}, {2, 8, 0}, {2, 17, 1}, {3, 8, 1},  {7, 9, 0}};
    uint8_t change = 0;
    Nas_BeginState(1, 0, &change, false);
    for (const auto& row : table) {
        Nas_State()->fieldWidthSetting = row[0];
        Nas_SetFieldMode(row[1]);
        EXPECT_EQ(Nas_State()->largeField, row[2]) << row[0] << " " << row[1];
        EXPECT_EQ(Nas_State()->fieldWidth, row[2] ? 16 : 8);
        EXPECT_EQ(Nas_State()->fieldPrecision, row[2] ? 12 : 6);
        EXPECT_STREQ(Nas_CardName("GRID"), row[2] ? "GRID*" : "GRID");
    }
}

TEST_F(NasLayoutTest, CosmicNumbersBreaksAndPairsInOrder)
{
    uint8_t change = 0;
    Nas_BeginState(1, 22, &change, false);  // ME is written as COSMIC
    EXPECT_EQ(Nas_State()->programCode, 14);
    EXPECT_STREQ(Nas_TranslatorName(), "ME/NASTRAN");
    Nas_State()->fieldWidthSetting = 3;
    Nas_SetFieldMode(7);
    EXPECT_STREQ(Nas_ContinuationBreak("GR", 5), "*1      \n*1      ");
    EXPECT_STREQ(Nas_ContinuationPair(), "*2      \n*2      ");
    Nas_State()->fieldWidthSetting = 0;
    Nas_SetFieldMode(7);
    EXPECT_STREQ(Nas_ContinuationBreak("GR", 5), "");
    EXPECT_STREQ(Nas_ContinuationPair(), "+3      \n+3      ");
    Nas_EndState();

    Nas_BeginState(1, 35, &change, false);  // NE is written as KZW
    EXPECT_EQ(Nas_State()->programCode, 0);
    EXPECT_STREQ(Nas_TranslatorName(), "NE/Nastran");
    Nas_SetFieldMode(7);
    EXPECT_STREQ(Nas_ContinuationPair(), "+       \n+       ");
    Nas_State()->fieldWidthSetting = 3;
    Nas_SetFieldMode(7);
    EXPECT_STREQ(Nas_ContinuationBreak("GR", 5), "\n*       ");
    EXPECT_STREQ(Nas_ContinuationPair(), "*       \n*       ");
}

TEST_F(NasLayoutTest, OverlongLineIsReportedNotCut)
{
    const std::string path = ::testing::TempDir() + "/nas_layout_long.nas";
    uint8_t change = 0;
    Nas_BeginState(1, 0, &change, false);
    ASSERT_TRUE(OutFile_Open(path.c_str(), false));
    const std::string longText(400, 'x');
    Nas_Printf("%s\n", longText.c_str());             // does not fit the line buffer
    Nas_Printf("%s", std::string(200, 'y').c_str());  // a plain text is cut at 160 only without '%'
    Nas_Printf(std::string(200, 'z').c_str());
    OutFile_Close();
    EXPECT_TRUE(Nas_State()->deckDamaged);
    EXPECT_TRUE(Msg_ErrorOccurred());
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char buf[1024];
    const size_t n = std::fread(buf, 1, sizeof buf, f);
    std::fclose(f);
    const std::string text(buf, n);
    EXPECT_EQ(text.find('x'), std::string::npos);
    EXPECT_EQ(text, std::string(200, 'y') + std::string(160, 'z'));
    std::remove(path.c_str());
}

}  // namespace
