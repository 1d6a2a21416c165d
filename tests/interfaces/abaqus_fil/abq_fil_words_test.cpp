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

namespace {

// The reals of a record read n at a time leave what n single reads leave: the same values to the
// bit, the same read position, words left and bad-word mark, and the same messages, for words over
// line ends, of other forms, of other letters, past the record's end and past the file's end.
TEST_F(AbqFilWordsTest, RealsReadTogetherAsOneByOne)
{
    std::string usual;  // twelve words in lines of 80 characters, words running over line ends
    for (int32_t k = 0; k < 12; ++k) usual += W::D(k % 2 ? -1.25 * k : 3.0e-7 * (k + 1)).text;
    std::string lines;
    for (size_t at = 0; at < usual.size(); at += 80) lines += usual.substr(at, 80) + "\n";
    struct Case {
        std::string text;
        int32_t words, n;
        const char* why;
    } cases[] = {
        {lines, 12, 12, "usual words over line ends"},
        {lines, 5, 12, "fewer words left in the record than asked"},
        {"D 0.100000000000000D+01D  1.5D0                E-0.250000000000000E+01\n", 10, 3, "another form between"},
        {"D 0.100000000000000D+01I 17D 0.200000000000000D+01\n", 10, 3, "an I word between"},
        {"D 0.100000000000000D+01D 0.12345678901234:D+01D 0.300000000000000D+01\n", 10, 3, "no number"},
        {"D 0.100000000000000D+01D 0.2000\n", 10, 3, "the file ends inside a word"},
        {"D 0.1000\n00000\n0000000D+01\n", 10, 2, "a word over three lines"},
        {"D 0.100000000000000d+01E 0.200000000000000e-01\n", 10, 2, "lower-case exponent letters"},
    };
    struct After {
        std::vector<double> values;
        int32_t linePos, lineLen, wordsLeft, badWord, messages;
    };
    auto run = [&](const Case& c, bool together) {
        Open(c.text);
        state.wordsLeft = c.words;
        const int32_t before = LinesWith("Unreadable Word in Record");
        After a{std::vector<double>((size_t)c.n, -9.0), 0, 0, 0, 0, 0};
        if (together) {
            Abq_FilReadReals(c.n, a.values.data());
        } else {
            for (int32_t i = 0; i < c.n; ++i) a.values[(size_t)i] = Abq_FilReadReal(true);
        }
        a.linePos = state.linePos;
        a.lineLen = state.lineLen;
        a.wordsLeft = state.wordsLeft;
        a.badWord = state.badWord;
        a.messages = LinesWith("Unreadable Word in Record") - before;
        Txt_Close();
        return a;
    };
    for (const Case& c : cases) {
        const After one = run(c, false), together = run(c, true);
        ASSERT_EQ(together.values.size(), one.values.size()) << c.why;
        for (size_t i = 0; i < one.values.size(); ++i)
            EXPECT_EQ(std::memcmp(&together.values[i], &one.values[i], sizeof(double)), 0)
                << c.why << " value " << i << ": " << together.values[i] << " " << one.values[i];
        EXPECT_EQ(together.linePos, one.linePos) << c.why;
        EXPECT_EQ(together.lineLen, one.lineLen) << c.why;
        EXPECT_EQ(together.wordsLeft, one.wordsLeft) << c.why;
        EXPECT_EQ(together.badWord, one.badWord) << c.why;
        EXPECT_EQ(together.messages, one.messages) << c.why;
    }
}

}  // namespace
