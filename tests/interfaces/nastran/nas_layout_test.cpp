// Field layout of the deck writer: continuation labels, breaks and pairs by dialect and field
// setting, card names, and the guard of the deck text buffer.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/msg/message_output.h"
#include "core/util/deck_output.h"
#include "interfaces/nastran/nas_internal.h"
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
        int32_t counter = 0;  // COSMIC's continuation number before the label
    } cases[] = {
        {0, 0, 9, "CS", 5, "+CS    5"},        {0, 0, 9, "CS", 36, "+CS   10"},
        {0, 0, 7, "GR", 1000, "+GR   RS"},     {0, 0, 8, "EL", 60000000, "+ELZQ0AO"},
        {0, 0, 8, "EL", 60000001, "+       "}, {14, 0, 8, "EL", 60000001, "+1      "},
        {0, 3, 8, "EL", 5, "*       "},        {14, 3, 8, "EL", 5, "*1      "},
        {1, 1, 9, "CS", 5, "*       "},        {1, 1, 8, "EL", 5, "+EL    5"},
        // Lower-case and long prefixes, no prefix, and numbers that fill or overrun the label:
        // a label is always cut to eight characters.
        {0, 0, 8, "ab", 35, "+AB    Z"},       {0, 0, 8, "Tarko", 60000000, "+TARKOZQ"},
        {0, 0, 8, "", 7, "+      7"},         {0, 0, 8, "C", 1, "+C     1"},
        {14, 3, 8, "EL", 5, "*1000000", 9999999}, {14, 0, 8, "EL", -1, "+1234567", 1234566},
    };
    for (const Case& c : cases) {
        uint8_t change = 0;
        Nas_BeginState(1, c.code, &change, false);
        Nas_State()->fieldWidthSetting = c.setting;
        Nas_SetFieldMode(c.cardClass);
        Nas_State()->contCounter = c.counter;
        char label[9];
        Nas_ContinuationLabel(c.prefix, c.id, label);
        EXPECT_EQ(std::string(label), c.label) << c.code << " " << c.setting << " " << c.id;
        Nas_EndState();
    }
}

// Card lines end in CR LF whichever way they go out: whole lines with their end put in place, and
// lines with a line feed inside (a field's text, a large-field break) through the conversion.
TEST_F(NasLayoutTest, CardLinesEndInCrLfWhateverTheirFieldsHold)
{
    const std::string path = ::testing::TempDir() + "/nas_layout_cards.nas";
    uint8_t change = 0;
    Nas_BeginState(1, 0, &change, false);
    ASSERT_TRUE(OutFile_Open(path.c_str(), false));
    const char* breaks[] = {"E1", "E2"};
    const char* labels[] = {"EL", "EA"};
    NasCardField f[10] = {};
    for (int32_t i = 0; i < 10; ++i) std::snprintf(f[i].text, sizeof f[i].text, "%d", i + 1);
    Nas_SetFieldMode(8);
    Nas_WriteCardFields("CARD", 5, f, 2, breaks, labels, 2);   // one line
    Nas_WriteCardFields("CARD", 5, f, 10, breaks, labels, 2);  // a label, then its second line
    std::snprintf(f[9].text, sizeof f[9].text, "A\nB");
    Nas_WriteCardFields("CARD", 5, f, 10, breaks, labels, 2);
    // Fields past a word's eight bytes: a line feed there, and the longest field there is.
    for (const char* text : {"123456789\n12", "1234567890123456789"}) {
        std::snprintf(f[0].text, sizeof f[0].text, "%s", text);
        Nas_WriteCardFields("CARD", 5, f, 1, breaks, labels, 2);
    }
    Nas_State()->fieldWidthSetting = 3;
    Nas_SetFieldMode(8);
    std::snprintf(f[0].text, sizeof f[0].text, "1");
    Nas_WriteCardFields("CARD", 5, f, 6, breaks, labels, 2);  // large fields break after four
    OutFile_Close();
    Nas_EndState();
    FILE* in = std::fopen(path.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    char buf[2048];
    const size_t n = std::fread(buf, 1, sizeof buf, in);
    std::fclose(in);
    const std::string line1 = "CARD           1       2       3       4       5       6       7       8+EL    5\r\n";
    EXPECT_EQ(std::string(buf, n),
              "CARD           1       2\r\n" + line1 + "+EL    5       9      10\r\n" + line1 +
                  "+EL    5       9     A\r\nB\r\n" + "CARD    123456789\r\n12\r\nCARD    1234567890123456789\r\n" +
                  "CARD*                  1               2               3               4\r\n"
                  "*                      5               6\r\n");
    std::remove(path.c_str());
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
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-security"
    Nas_Printf(std::string(200, 'z').c_str());  // a text without arguments, on purpose
#pragma GCC diagnostic pop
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
