// Words of the results file: words split over line ends, I widths with a blank, E words taken as
// reals, and words that cannot be read: each end the record without reading past the buffer.
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/util/fields.h"
#include "interfaces/abaqus/abq_fil_internal.h"
#include "tests/interfaces/abaqus_fil/abq_fil_fixture.h"

namespace {

class AbqFilWordsTest : public AbqFilTest {
protected:
    AbqResultsState state;
    void Open(const std::string& text)
    {
        const std::string path = SaveText(text, "words.fil");
        std::memset(&state, 0, sizeof state);
        g_AbqFil = &state;
        ASSERT_TRUE(Txt_Open(path.c_str(), 0, 0, ABQ_FIL_LINE_CHARS + 1));
        state.wordsLeft = 10;
    }
    void TearDown() override
    {
        g_AbqFil = nullptr;
        AbqFilTest::TearDown();
    }
};

TEST_F(AbqFilWordsTest, WordsRunOverLineEnds)
{
    // The D word's letter and first 10 characters end one line, its other 12 begin the next.
    Open("I 3123I 14D 0.10000000\n0000000D+01A  NAME  E-0.250000000000000E+01\n");
    EXPECT_EQ(Abq_FilReadInt(true), 123);
    EXPECT_EQ(Abq_FilReadInt(true), 4);
    EXPECT_DOUBLE_EQ(Abq_FilReadReal(true), 1.0);
    char text[9];
    ASSERT_NE(Abq_FilReadText(true, text), nullptr);
    EXPECT_STREQ(text, "  NAME  ");
    EXPECT_DOUBLE_EQ(Abq_FilReadReal(true), -2.5);
    EXPECT_EQ(state.wordsLeft, 5);
}

TEST_F(AbqFilWordsTest, WrongLetterIsNotConsumed)
{
    Open("A12345678I 17\n");
    EXPECT_EQ(Abq_FilReadInt(true), -1);
    EXPECT_DOUBLE_EQ(Abq_FilReadReal(true), 0.0);
    EXPECT_EQ(state.wordsLeft, 10);
    EXPECT_NE(Abq_FilReadText(false, nullptr), nullptr);
    EXPECT_EQ(Abq_FilReadInt(true), 7);
    EXPECT_EQ(state.wordsLeft, 8);
    state.wordsLeft = 0;  // no words left: nothing is read
    EXPECT_EQ(Abq_FilReadInt(true), -1);
}

TEST_F(AbqFilWordsTest, UnreadableIntegersEndTheRecord)
{
    struct Case {
        const char* text;
        const char* why;
    } cases[] = {
        {"I00I 15\n", "width 0"},
        {"I99123\n", "width 99 beyond the buffered text"},
        {"I 4 12X\n", "a digit that is none"},
        {"I1299999999999\n", "beyond 32 bits"},
        {"IXY5\n", "width characters that are no number"},
    };
    for (const Case& c : cases) {
        Open(c.text);
        EXPECT_EQ(Abq_FilReadInt(true), -1) << c.why;
        EXPECT_EQ(state.wordsLeft, 0) << c.why;
        Txt_Close();
    }
    EXPECT_GE(LinesWith("Unreadable Word in Record"), 1);
}

TEST_F(AbqFilWordsTest, WidthNinetyNineReadsFromTwoLinesWithinTheBuffer)
{
    // An I word of width 99 whose digits run over a line end is taken whole.
    std::string digits(99, '0');
    digits[98] = '7';
    Open("I99" + digits.substr(0, 40) + "\n" + digits.substr(40) + "I 15\n");
    EXPECT_EQ(Abq_FilReadInt(true), 7);
    EXPECT_EQ(Abq_FilReadInt(true), 5);
    EXPECT_EQ(state.wordsLeft, 8);
}

// Reals of the usual layout and of others give what the C library reads from the same digits.
TEST_F(AbqFilWordsTest, RealsAsTheLibraryReadsThem)
{
    const char* words[] = {
        " 0.100000000000000D+01",  "-0.250000000000000D+01", " 0.123456789012345D-29", " 0.999999999999999D+23",
        " 0.314159265358979D+01",  "-0.700000000000000D-07", " 0.100000000000000D+99", " 0.000000000000000D+00",
        "  1.5D0                ", " 0.123456789012345E+05",
    };
    for (const char* w : words) {
        Open(std::string("D") + w + "\n");
        std::string e = w;
        for (char& c : e)
            if (c == 'D') c = 'E';
        EXPECT_EQ(Abq_FilReadReal(true), std::strtod(e.c_str(), nullptr)) << w;
        Txt_Close();
    }
}

TEST_F(AbqFilWordsTest, RecordKeyAndSkip)
{
    Open("*I 15I 41901I 17D 0.100000000000000D+01A        *I 12I 42001\n");
    ASSERT_TRUE(Abq_FilNextRecord());
    EXPECT_EQ(Abq_FilRecordKey(), 1901);
    EXPECT_EQ(state.wordsLeft, 3);
    Abq_FilSkipRecord();
    EXPECT_EQ(state.wordsLeft, 0);
    ASSERT_TRUE(Abq_FilNextRecord());
    EXPECT_EQ(Abq_FilRecordKey(), 2001);
    EXPECT_FALSE(Abq_FilNextRecord());
}

}  // namespace

namespace {

// Real words of the usual form with every kind of digit run (zeros, nines, long and short
// exponents, both letters and signs) and a few that are not: each read as the field parser reads
// the word's text, to the bit.
TEST_F(AbqFilWordsTest, RealWordsReadAsTheFieldParserReadsThem)
{
    std::mt19937 rng(181);
    std::vector<std::string> words = {" 0.000000000000000D+00", "-0.000000000000000D+00", " 0.999999999999999D+99",
                                      " 0.100000000000000D-99", "+0.123456789012345E+07", "-0.900719925474099D+16",
                                      " 0.12345678901234:D+01", " 0.1234567/9012345D+01", " 0.123456789012345D+1 "};
    const char* digits = "0123456789";
    for (int32_t n = 0; n < 3000; ++n) {
        std::string w = n % 3 == 0 ? "-0." : " 0.";
        for (int32_t k = 0; k < 15; ++k) w += digits[rng() % (n % 5 == 0 ? 2 : 10)];
        w += n % 2 ? 'D' : 'E';
        w += rng() % 2 ? '+' : '-';
        w += digits[rng() % 10];
        w += digits[rng() % 10];
        words.push_back(w);
    }
    std::string text;
    for (const std::string& w : words) text += "D" + w + "\n";
    Open(text);
    state.wordsLeft = static_cast<int32_t>(words.size());
    for (const std::string& w : words) {
        double want = 0.0;
        const bool number = Fld_ParseReal(w.c_str(), 0.0, &want);
        state.badWord = 0;
        const double got = Abq_FilReadReal(true);
        if (!number) {
            EXPECT_EQ(state.badWord, 1) << w;
            continue;
        }
        EXPECT_EQ(state.badWord, 0) << w;
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << w << " " << got << " " << want;
    }
}

}  // namespace
