// The line reader (line ends, overlong lines, tabs, flags, filters, seeking) and the field splitter
// and parsers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/util/fields.h"
#include "core/util/line_reader.h"

namespace fs = std::filesystem;

namespace {

class LineReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = (fs::temp_directory_path() / ("tarko_lr_" + std::to_string(getpid()) + ".txt")).string();
        Txt_ResetReader();
    }
    void TearDown() override
    {
        Txt_ResetReader();
        fs::remove(path);
    }
    void Write(const std::string& content)
    {
        std::ofstream f(path, std::ios::binary);
        f << content;
    }
    // Every line of the file through the usual loop.
    std::vector<std::string> ReadAll(int32_t flags, int32_t columns = 0, int32_t maxLine = 128,
                                     void (*setup)() = nullptr)
    {
        std::vector<std::string> lines;
        EXPECT_TRUE(Txt_Open(path.c_str(), flags, columns, maxLine));
        if (setup) setup();
        std::vector<char> line(static_cast<size_t>(maxLine));
        for (int guard = 0; !Txt_AtEnd() && guard < 100000; ++guard) {
            Txt_ReadLine(line.data());
            lines.emplace_back(line.data());
        }
        Txt_Close();
        return lines;
    }
    std::string path;
};

using Lines = std::vector<std::string>;

TEST_F(LineReaderTest, LineEnds)
{
    struct Case {
        const char* content;
        Lines lines;
    } cases[] = {
        {"a\nb", {"a", "b"}},         {"a\r\nb\r\n", {"a", "b"}},
        {"a\n\nb\n", {"a", "", "b"}}, {"\r\rx\r\n", {"\rx"}},  // one leading and one trailing carriage return go
        {"only", {"only"}},           {"a\fb\n", {"a\fb"}},    // a form feed is text unless asked for
    };
    for (const Case& c : cases) {
        Write(c.content);
        EXPECT_EQ(ReadAll(0), c.lines) << c.content;
    }
    Write("a\fb\r\n");
    EXPECT_EQ(ReadAll(0, 0, 128, [] { Txt_BreakAtFormFeed(); }), (Lines{"a", "b"}));
}

// A NUL inside a line (damage) is delivered as the substitute character: the line reads whole,
// its rest not lost behind the NUL, and trimming and uppercasing work on it as on any other text.
TEST_F(LineReaderTest, ANulInsideALineIsDeliveredAsTheStandInAndTheLineReadsWhole)
{
    Write(std::string("1 2", 3) + std::string(1, '\0') + "0. 5.\n  ab" + std::string(1, '\0') + "c  \n");
    const std::string standIn(1, TXT_NUL_STANDIN);
    EXPECT_EQ(ReadAll(0), (Lines{"1 2" + standIn + "0. 5.", "  ab" + standIn + "c  "}));
    EXPECT_EQ(ReadAll(TXT_TRIM | TXT_UPPERCASE), (Lines{"1 2" + standIn + "0. 5.", "AB" + standIn + "C"}));
}

TEST_F(LineReaderTest, EndOfFileReads)
{
    Write("");
    ASSERT_TRUE(Txt_Open(path.c_str(), 0, 0, 16));
    char line[16] = "junk";
    Txt_ReadLine(line);
    EXPECT_STREQ(line, "");
    EXPECT_TRUE(Txt_AtEnd());
    Txt_Close();

    Write("x\n");
    ASSERT_TRUE(Txt_Open(path.c_str(), TXT_SKIP_EMPTY, 0, 16));
    Txt_ReadLine(line);
    EXPECT_STREQ(line, "x");
    EXPECT_TRUE(Txt_AtEnd());
    Txt_ReadLine(line);  // past the end: the empty line, no endless skipping
    EXPECT_STREQ(line, "");
    EXPECT_TRUE(Txt_AtEnd());
    Txt_Close();
    EXPECT_FALSE(Txt_Open((path + ".missing").c_str(), 0, 0, 16));
}

// Readers that read a line before they look at the end tell the last line from a read past the
// end by Txt_LineWasRead: the last line counts whatever ends it.
TEST_F(LineReaderTest, LastLineCountsWithOrWithoutItsLineEnd)
{
    const std::string huge(100000, 'q');
    struct Case {
        std::string content;
        int32_t flags;
        Lines lines;
    } cases[] = {
        {"a\nb", 0, {"a", "b"}},
        {"a\nb\n", 0, {"a", "b"}},
        {"a\r\nb\r\n", 0, {"a", "b"}},
        {"a\r\nb", 0, {"a", "b"}},
        {"a\r\nb\r", 0, {"a", "b"}},
        {"", 0, {}},
        {"\n", 0, {""}},
        {"\n\n", TXT_SKIP_EMPTY, {}},
        {"a\n  \n\n", TXT_SKIP_EMPTY | TXT_TRIM, {"a"}},
        {"first\n" + huge, 0, {"first", std::string(63, 'q')}},
        {huge + "\n", 0, {std::string(63, 'q')}},
        {"keep\nDROP\nx", TXT_DROP_MATCHING, {"keep"}},  // the line after a dropped one goes too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content.substr(0, 20));
        Write(c.content);
        ASSERT_TRUE(Txt_Open(path.c_str(), c.flags, 0, 64));
        if (c.flags & TXT_DROP_MATCHING) {
            Txt_AddLineFilter("DROP", nullptr);
            Txt_SetFilterSkip(1);
        }
        Lines got;
        char line[64];
        ::testing::internal::CaptureStdout();
        for (Txt_ReadLine(line); Txt_LineWasRead() && got.size() < 10; Txt_ReadLine(line)) got.emplace_back(line);
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(got, c.lines);
        EXPECT_TRUE(Txt_AtEnd());
        Txt_ReadLine(line);  // further reads stay past the end
        EXPECT_FALSE(Txt_LineWasRead());
        Txt_Close();
    }
    EXPECT_FALSE(Txt_LineWasRead());  // no file open
}

TEST_F(LineReaderTest, OverlongLinesAreCutAndReported)
{
    // maximum 8: 7 characters fit; CR LF does not count against the limit.
    Write("1234567\n12345678\n1234567\r\nabcdefghijklmnop\nend\n");
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(ReadAll(0, 0, 8), (Lines{"1234567", "1234567", "1234567", "abcdefg", "end"}));
    std::string said = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("Line Truncated. Too Long. 12345678"), std::string::npos) << said;
    EXPECT_NE(said.find("abcdefghijklmnop"), std::string::npos) << said;  // the message shows the whole start
    EXPECT_EQ(said.find("1234567\r"), std::string::npos);
}

TEST_F(LineReaderTest, LinesLongerThanTheReadBuffer)
{
    std::string huge(100000, 'q');
    Write("first\n" + huge + "\nlast\n");
    ::testing::internal::CaptureStdout();
    Lines small = ReadAll(0, 0, 64);
    std::string said = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(small, (Lines{"first", std::string(63, 'q'), "last"}));
    EXPECT_NE(said.find("Line Truncated"), std::string::npos);
    // A caller buffer larger than the read buffer receives the whole line.
    Lines big = ReadAll(0, 0, 200000);
    ASSERT_EQ(big.size(), 3u);
    EXPECT_EQ(big[1], huge);
    // A file whose length is a multiple of the read block gives no line past its end.
    std::string exact;
    for (int i = 0; i < 31 * 1024 / 32; ++i) exact += std::string(31, 'a' + i % 26) + "\n";
    Write(exact);
    EXPECT_EQ(ReadAll(0).size(), 31u * 1024 / 32);
}

TEST_F(LineReaderTest, TabsExpandWithinTheBuffer)
{
    Write("A\tB\n\tx\n12345678\ty\n");
    EXPECT_EQ(ReadAll(0, 0, 64, [] { Txt_SetTabWidth(8); }), (Lines{"A       B", "        x", "12345678        y"}));
    Write("ab\t\t\tcd\n");
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(ReadAll(0, 0, 12, [] { Txt_SetTabWidth(8); }), (Lines{"ab         "}));
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("Line Truncated"), std::string::npos);
    std::string tabs(5000, '\t');
    Write(tabs + "\n");
    Lines t = ReadAll(0, 0, 100, [] { Txt_SetTabWidth(4); });
    ::testing::internal::CaptureStdout();
    ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0], std::string(99, ' '));
}

TEST_F(LineReaderTest, FlagsTrimCutSkipAndUppercase)
{
    Write("  ab c  \n\n   \nxy\nlong line\n                \t\x0b\f z \n");
    EXPECT_EQ(ReadAll(TXT_TRIM | TXT_SKIP_EMPTY), (Lines{"ab c", "xy", "long line", "z"}));
    Write("  ab c  \n\n   \nxy\nlong line\n");
    EXPECT_EQ(ReadAll(TXT_TRIM_RIGHT), (Lines{"  ab c", "", "   ", "xy", "long line"}));
    EXPECT_EQ(ReadAll(TXT_SKIP_SHORT, 3), (Lines{"  ab c  ", "   ", "long line"}));
    EXPECT_EQ(ReadAll(TXT_CUT_COLUMNS, 2), (Lines{"ab c  ", "", " ", "", "ng line"}));
    Write("\nabc\n");
    EXPECT_EQ(ReadAll(TXT_CUT_COLUMNS, 1), (Lines{"", "bc"}));
    Write("Grid 1\nload\n");
    EXPECT_EQ(ReadAll(TXT_UPPERCASE), (Lines{"GRID 1", "LOAD"}));
    // Only a to z change: their neighbours in the code table and bytes above 127 (whose low seven
    // bits may spell a letter) stay as they are, in runs longer than a word and in the tail.
    Write("`az{@AZ[\xe1\xfa\x80\xffmixed Case 0123456789 tail\n");
    EXPECT_EQ(ReadAll(TXT_UPPERCASE), (Lines{"`AZ{@AZ[\xe1\xfa\x80\xffMIXED CASE 0123456789 TAIL"}));
}

TEST_F(LineReaderTest, Filters)
{
    Write("keep 1\nPAGE 2\nheader a\nheader b\nkeep 3\nPAGE 4\nh\n");
    EXPECT_EQ(ReadAll(TXT_DROP_MATCHING, 0, 128,
                      [] {
                          Txt_AddLineFilter("PAGE", nullptr);
                          Txt_SetFilterSkip(2);
                      }),
              (Lines{"keep 1", "keep 3", ""}));
    // Every filter, each by itself or its alternative.
    Write("GRID 1 2\nCQUAD4 1\nCTRIA3 2 3\nGRID 7\n");
    EXPECT_EQ(ReadAll(TXT_KEEP_MATCHING, 0, 128,
                      [] {
                          Txt_AddLineFilter("C", nullptr);
                          Txt_AddLineFilter("QUAD", "TRIA");
                          Txt_AddLineFilter("GRID", nullptr);  // a third filter is ignored
                      }),
              (Lines{"CQUAD4 1", "CTRIA3 2 3", ""}));  // a dropped last line leaves the read past the end
    // No filters: every real line is dropped.
    EXPECT_EQ(ReadAll(TXT_DROP_MATCHING), (Lines{""}));
    // Filters see the upper-cased line.
    Write("grid\nload\n");
    EXPECT_EQ(ReadAll(TXT_UPPERCASE | TXT_DROP_MATCHING, 0, 128, [] { Txt_AddLineFilter("grid", nullptr); }),
              (Lines{"GRID", "LOAD"}));
    EXPECT_EQ(ReadAll(TXT_UPPERCASE | TXT_DROP_MATCHING, 0, 128, [] { Txt_AddLineFilter("GRID", nullptr); }),
              (Lines{"LOAD"}));
    ASSERT_TRUE(Txt_Open(path.c_str(), TXT_DROP_MATCHING, 0, 16));
    Txt_AddLineFilter("grid", nullptr);
    char line[16];
    Txt_ReadLine(line);
    EXPECT_STREQ(line, "load");
    EXPECT_TRUE(Txt_LastLineFiltered());
    Txt_Close();
}

// Reading on to a line with a given start finds the line, says the same and leaves the reader where
// the usual loop of reads and comparisons does: overlong and tabbed lines on the way, a leading
// carriage return, lines across the read buffer's end, a last line without its line end, no such
// line at all, and flags that change a line's start.
TEST_F(LineReaderTest, SkipToALineStartingWithAPrefix)
{
    std::string many;
    for (int i = 0; many.size() < 70000; ++i) many += "GRID    " + std::to_string(i) + "      1.0     2.0\n";
    // Tabs, leading carriage returns and lines too long at every place in the sixteen-byte blocks the
    // search passes over: each such line is read in full, and says what it says there.
    std::string placed;
    for (int len = 0; len <= 30; ++len) {
        for (int tab = -1; tab < len; ++tab) {
            std::string l(static_cast<size_t>(len), 'x');
            if (tab >= 0) l[static_cast<size_t>(tab)] = '\t';
            placed += l + "\n";
        }
        placed += "\r" + std::string(static_cast<size_t>(len), 'y') + "\nB\n";
    }
    for (int len = 20; len <= 26; ++len) placed += std::string(static_cast<size_t>(len), 'z') + "\nBEGI\n";
    const struct {
        const char* name;
        std::string text;
        int32_t flags;
        int32_t maxLine;
    } cases[] = {
        {"overlong line before", "SOL 101\nabcdefghijklmnopqrstuvwxyz\nbegin bulk\nGRID 1\n", TXT_UPPERCASE, 16},
        {"overlong line that starts with the prefix", "BEGINNINGS AND MORE THAN FITS\nBEGIN BULK\nX\n", 0, 16},
        {"leading carriage return", "CEND\n\rBEGIN BULK\nGRID 1\n", 0, 64},
        {"tabs, one line too long once expanded", "A\tB\n\t\t\t\t\t\t\tC\nBE\tGIN\nBEGIN\tBULK\nZ\n",
         TXT_UPPERCASE | TXT_SKIP_EMPTY | TXT_TRIM_RIGHT, 40},
        {"far into the file", many + "BEGIN BULK\nLAST\n", TXT_UPPERCASE | TXT_SKIP_EMPTY | TXT_TRIM_RIGHT, 160},
        {"last line without its line end", many + "BEGIN BULK", TXT_TRIM_RIGHT, 160},
        {"no such line", many + "BEGI\nBEG\n", TXT_UPPERCASE | TXT_SKIP_EMPTY | TXT_TRIM_RIGHT, 160},
        {"trimmed lines", "X\n   BEGIN BULK\nY\n", TXT_TRIM, 64},
        {"tabs, carriage returns and long lines at every place", placed + "BEGIN BULK\nAFTER\n",
         TXT_UPPERCASE | TXT_SKIP_EMPTY | TXT_TRIM_RIGHT, 24},
        {"the same, no line found", placed, TXT_TRIM_RIGHT, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.text);
        struct Outcome {
            bool found;
            std::string line, next, said;
        } got[2];
        for (int32_t way = 0; way < 2; ++way) {
            Txt_ForgetCutLines();  // each way is a read of its own, which says its lines too long
            ASSERT_TRUE(Txt_Open(path.c_str(), c.flags, 0, c.maxLine));
            Txt_SetTabWidth(8);
            std::vector<char> line(static_cast<size_t>(c.maxLine), '\0');
            ::testing::internal::CaptureStdout();
            Outcome& o = got[way];
            o.found = false;
            if (way == 0) {
                while (!o.found && !Txt_AtEnd()) {
                    Txt_ReadLine(line.data());
                    o.found = std::strncmp(line.data(), "BEGIN", 5) == 0;
                }
            } else {
                o.found = Txt_SkipToLineStarting("BEGIN", line.data());
            }
            o.said = ::testing::internal::GetCapturedStdout();
            o.line = o.found ? line.data() : "";
            if (!Txt_AtEnd()) {
                Txt_ReadLine(line.data());
                o.next = line.data();
            }
            Txt_Close();
        }
        EXPECT_EQ(got[1].found, got[0].found);
        EXPECT_EQ(got[1].line, got[0].line);
        EXPECT_EQ(got[1].next, got[0].next);
        EXPECT_EQ(got[1].said, got[0].said);
    }
}

// A line read where it lies whole in the read buffer gives what the same line read across the
// buffer's end gives, under every flag: trimmed, cut, skipped and filtered alike, with the same
// filtered and read states and the same line start.
TEST_F(LineReaderTest, LinesReadTheSameInsideTheBufferAndAcrossItsEnd)
{
    const std::string tricky = std::string("  ab c  \n\n   \n\r\nx\r\n\rlead\na\r\rb\ntab\there\nff\fpart\nnul") +
                               std::string(1, '\0') + "mid\n" + std::string(31, 'm') + "\n" + std::string(32, 'n') +
                               "\nPAGE 3 NASTRAN\n  NASTRAN x PAGE  \nRELEASE\tPAGE\n" + std::string(17, 'q') +
                               "NASTRAN PAGE\nab\n \t \nv\x0b\n" +
                               std::string(17, ' ') + "\t\x0b w \n" + std::string(9, ' ') + "\r8\n" +
                               std::string(24, ' ') + "\nz" + std::string(1, '\0') + "\fz\n#end";
    const std::string filler(40000, '\n');
    Write(filler + tricky);
    const int64_t start = static_cast<int64_t>(filler.size());
    struct Read {
        std::string line;
        bool filtered, wasRead;
        int64_t lineStart;
        bool operator==(const Read&) const = default;
    };
    struct Case {
        int32_t flags, columns;
        void (*setup)();
    };
    const Case cases[] = {
        {0, 0, nullptr},
        {TXT_TRIM | TXT_SKIP_EMPTY, 0, nullptr},
        {TXT_TRIM_RIGHT, 0, nullptr},
        {TXT_SKIP_SHORT, 3, nullptr},
        {TXT_CUT_COLUMNS | TXT_UPPERCASE, 2, [] { Txt_SetTabWidth(4); }},
        {TXT_CUT_COLUMNS | TXT_TRIM | TXT_SKIP_EMPTY | TXT_DROP_MATCHING, 1,
         [] {
             Txt_AddLineFilter("NASTRAN", "RELEASE");
             Txt_AddLineFilter("PAGE", nullptr);
             Txt_SetFilterSkip(1);
             Txt_BreakAtFormFeed();
         }},
        {TXT_KEEP_MATCHING | TXT_TRIM_RIGHT, 0, [] { Txt_AddLineFilter("A", "N"); }},
    };
    // Reads from offset `from` to the end; only the lines of the tricky part are kept.
    auto readFrom = [&](const Case& c, int64_t from) {
        std::vector<Read> got;
        EXPECT_TRUE(Txt_Open(path.c_str(), c.flags, c.columns, 32));
        if (c.setup) c.setup();
        Txt_Seek(from);
        char line[32];
        ::testing::internal::CaptureStdout();
        for (int guard = 0; !Txt_AtEnd() && guard < 100000; ++guard) {
            Txt_ReadLine(line);
            if (Txt_LineStart() >= start)
                got.push_back(Read{line, Txt_LastLineFiltered(), Txt_LineWasRead(), Txt_LineStart()});
        }
        ::testing::internal::GetCapturedStdout();
        Txt_Close();
        return got;
    };
    for (const Case& c : cases) {
        const std::vector<Read> inside = readFrom(c, start);
        ASSERT_FALSE(inside.empty());
        // Each line of the tricky part in turn runs across the buffer's end, at its first, a middle
        // and its last character.
        for (size_t at = 0; at < tricky.size(); at = tricky.find('\n', at) + 1) {
            const size_t next = tricky.find('\n', at);
            const size_t len = (next == std::string::npos ? tricky.size() : next) - at;
            for (size_t k : {size_t{1}, len / 2 + 1, len + 1}) {
                const int64_t from = start + static_cast<int64_t>(at + k) - TXT_READ_BUFFER_MAX;
                EXPECT_TRUE(readFrom(c, from) == inside) << "flags " << c.flags << " line at " << at << " cut at " << k;
            }
            if (next == std::string::npos) break;
        }
    }
}

// Returning to a marked place reads the lines after it again and tells of the marked line as its
// read did: from a place still in the read buffer and from one the buffer has moved past.
TEST_F(LineReaderTest, ReturnToAMarkedPlace)
{
    std::string text = "PAGE 1\nfirst\n";
    for (int i = 0; i < 4000; ++i) text += "line " + std::to_string(i) + "\n";
    Write(text);
    for (const int ahead : {2, 3500}) {
        ASSERT_TRUE(Txt_Open(path.c_str(), TXT_DROP_MATCHING, 0, 32));
        Txt_AddLineFilter("PAGE", nullptr);
        char line[32];
        Txt_ReadLine(line);
        EXPECT_STREQ(line, "first");
        const TxtMark mark = Txt_MarkPlace();
        const int64_t start = Txt_LineStart();
        for (int i = 0; i < ahead; ++i) Txt_ReadLine(line);
        Txt_ReturnTo(mark);
        EXPECT_TRUE(Txt_LastLineFiltered()) << ahead;
        EXPECT_TRUE(Txt_LineWasRead()) << ahead;
        EXPECT_EQ(Txt_LineStart(), start) << ahead;
        EXPECT_EQ(Txt_Tell(), mark.next) << ahead;
        Txt_ReadLine(line);
        EXPECT_STREQ(line, "line 0") << ahead;
        Txt_Close();
    }
}

TEST_F(LineReaderTest, TellAndSeek)
{
    Write("one\r\ntwo\nthree\n");
    ASSERT_TRUE(Txt_Open(path.c_str(), 0, 0, 32));
    char line[32];
    EXPECT_EQ(Txt_Tell(), 0);
    Txt_ReadLine(line);
    int64_t second = Txt_Tell();
    EXPECT_EQ(second, 5);
    Txt_ReadLine(line);
    Txt_ReadLine(line);
    EXPECT_STREQ(line, "three");
    EXPECT_TRUE(Txt_AtEnd());
    Txt_Seek(second);
    EXPECT_FALSE(Txt_AtEnd());
    Txt_ReadLine(line);
    EXPECT_STREQ(line, "two");
    EXPECT_EQ(Txt_Tell(), 9);
    Txt_Close();
}

TEST(Fields, SplitTable)
{
    struct Case {
        const char* text;
        std::vector<std::string> fields;
    } cases[] = {
        {"A B C", {"A", "B", "C"}},
        {"A,,C", {"A", "", "C"}},
        {"A , B", {"A", "B"}},
        {",B", {"", "B"}},
        {"A,", {"A", ""}},
        {"A,  \t", {"A", ""}},
        {"A ", {"A"}},
        {"   ", {}},
        {"", {}},
        {"  x\ty\r\n", {"x", "y"}},
        {"A ,,B", {"A", "", "B"}},
    };
    for (const Case& c : cases) {
        Fld_Reset();
        int32_t n = Fld_SplitFields(c.text);
        ASSERT_EQ(n, static_cast<int32_t>(c.fields.size())) << "[" << c.text << "]";
        EXPECT_EQ(Fld_CountFields(c.text), n);
        for (int32_t i = 0; i < n; ++i) EXPECT_EQ(Fld_Table()->field[i], c.fields[static_cast<size_t>(i)]) << c.text;
    }
}

TEST(Fields, LimitsAndContinuation)
{
    std::string many;
    for (int i = 1; i <= 36; ++i) many += std::to_string(i) + ",";
    EXPECT_EQ(Fld_SplitFields(many.c_str()), 35);
    EXPECT_STREQ(Fld_Table()->field[34], "35");
    EXPECT_EQ(Fld_CountFields(many.c_str()), 37);  // counting has no limit (the trailing comma adds one)

    std::string f79(79, 'x'), f80(80, 'y');
    EXPECT_EQ(Fld_SplitFields(("a " + f79).c_str()), 2);
    EXPECT_EQ(Fld_Table()->field[1], f79);
    EXPECT_EQ(Fld_SplitFields(("a " + f80 + " b").c_str()), 0);
    EXPECT_EQ(Fld_CountFields(("a " + f80 + " b").c_str()), 3);

    // A record over two lines: the first ends in a comma.
    EXPECT_EQ(Fld_SplitFields("GRID,1,0,"), 4);
    Fld_Table()->count -= 1;
    Fld_Table()->continued = true;
    EXPECT_EQ(Fld_SplitFields("1.0,2.0,3.0"), 6);
    EXPECT_STREQ(Fld_Table()->field[0], "GRID");
    EXPECT_STREQ(Fld_Table()->field[5], "3.0");
    EXPECT_FALSE(Fld_Table()->continued);
    EXPECT_EQ(Fld_SplitFields("x"), 1);  // without the flag the table starts over
    EXPECT_STREQ(Fld_Table()->field[1], "");
}

TEST(Fields, Parsers)
{
    struct RealCase {
        const char* text;
        bool ok;
        double value;
    } reals[] = {
        {"-1.5-3", true, -0.0015}, {"2.5E3", true, 2500}, {"1.5e", false, 0},       {" ", true, 7.0},
        {"1.5D-3", true, 0.0015},  {"1+3", true, 1000},   {"1.5E-3", true, 0.0015}, {"- 2 . 5", true, -2.5},
        {"1e999", false, 0},       {"0x10", false, 0},    {"inf", false, 0},        {"abc", false, 0},
        {"+4.", true, 4},          {"-", false, 0},
    };
    for (const RealCase& c : reals) {
        double v = -99;
        EXPECT_EQ(Fld_ParseReal(c.text, 7.0, &v), c.ok) << c.text;
        EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
    double v = -1;
    EXPECT_FALSE(Fld_ParseReal(std::string(80, '1').c_str(), 1.0, &v));
    EXPECT_FALSE(Fld_ParseReal((std::string(90, '0') + "1").c_str(), 1.0, &v));  // a short number, but too long a text

    // Every decimal text gives exactly the double strtod gives, also at the edges of the short
    // form (15 and 16 digits, powers of ten 22 and 23, zeros, signs, the extremes).
    std::vector<std::string> texts = {"0",
                                      "-0.0",
                                      "+0.000",
                                      ".5",
                                      "5.",
                                      "123456789012345",
                                      "1234567890123456",
                                      "0.000000000000000000000000001",
                                      "1E22",
                                      "1E23",
                                      "9.99999999999999E-22",
                                      "1.7976931348623157E308",
                                      "2.2250738585072014E-308",
                                      "-1.0E+00",
                                      "000000000000000000012.5",
                                      "1.00000000000000000",
                                      "3.0E0005",
                                      "0.000000E+99",
                                      "-0.000000E+00",
                                      "0.123456E-05",
                                      "9.999999E+28",
                                      "5.000000E-17",
                                      "-5.000000E-16",
                                      "1.234567E+005"};
    std::mt19937_64 random(6567);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-40, 40);
    const char* const formats[] = {"%13.6E", "%.15g", "%.17g", "%.3f", "%.9E"};
    for (int i = 0; i < 4000; ++i) {
        char text[64];
        std::snprintf(text, sizeof text, formats[i % 5], mantissa(random) * std::pow(10.0, exponent(random)));
        texts.emplace_back(text);
    }
    for (const std::string& text : texts) {
        double got = -99;
        ASSERT_TRUE(Fld_ParseReal(text.c_str(), 7.0, &got)) << text;
        std::string plain = text;
        plain.erase(std::remove(plain.begin(), plain.end(), ' '), plain.end());
        const double want = std::strtod(plain.c_str(), nullptr);
        ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << text << ": " << got << " " << want;
    }

    struct IntCase {
        const char* text;
        bool ok;
        int32_t value;
    } ints[] = {{"+12", true, 12},
                {"12.0", false, 0},
                {"", true, -4},
                {" 4 2 ", true, 42},
                {"-2147483648", true, -2147483647 - 1},
                {"2147483647", true, 2147483647},
                {"2147483648", false, 0},
                {"-2147483649", false, 0},
                {"000000000000000000000012", true, 12},
                {"99999999999999999999999", false, 0},
                {"1e3", false, 0},
                {"-", false, 0}};
    for (const IntCase& c : ints) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%s", c.text);
        int32_t i = 99;
        EXPECT_EQ(Fld_ParseInt(buf, -4, &i), c.ok) << c.text;
        EXPECT_EQ(i, c.value) << c.text;
    }

    struct BoolCase {
        const char* text;
        bool ok, value;
    } bools[] = {{"YES", true, true}, {"y", true, true},  {"1", true, true}, {"No", true, false},
                 {"0", true, false},  {"x", false, true}, {"", true, true}};
    for (const BoolCase& c : bools) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%s", c.text);
        bool b = !c.value;
        EXPECT_EQ(Fld_ParseBool(buf, true, &b), c.ok) << c.text;
        EXPECT_EQ(b, c.value) << c.text;
    }
}

// A row read in one walk gives the ID and the numbers the split and the parsers give, bit for bit,
// and refuses every row whose shape the walk does not know: separators other than blanks, a field
// count other than the row's, numbers the short form does not read, IDs of signs or ten digits.
TEST(Fields, RowsReadInOneWalkAsTheSplitReadsThem)
{
    struct RowCase {
        std::string text;
        bool walked;
    } rows[] = {
        {"1 G 1.000000E-03 2.0E+00 -3.5 0.0 -0.0 1e5", true},
        {"  12      G   1.234560E-03  -9.876543E+12  0.000000E+00  1.0  2.  .5  ", true},
        {"999999999 S 1 2 3 4 5 6", true},
        {"1,G,1,2,3,4,5,6", false},
        {"1 G 1 2 3 4 5", false},
        {"1 G 1 2 3 4 5 6 7", false},
        {"1 G 1.5D+00 2 3 4 5 6", false},
        {"1 G 1.5-3 2 3 4 5 6", false},
        {"1234567890 G 1 2 3 4 5 6", false},
        {"-1 G 1 2 3 4 5 6", false},
        {"+1 G 1 2 3 4 5 6", false},
        {"1 G 1 2 3 4 5 6\t", false},
        {"1\tG 1 2 3 4 5 6", false},
        {"1 G 1234567890123456 2 3 4 5 6", false},
        {"1 G 1.0E+400 2 3 4 5 6", false},
        {"1 G " + std::string(85, '0') + " 2 3 4 5 6", false},
        {"1 G 1e 2 3 4 5 6", false},
        {"1 G 1 2 3 4 5 6x", false},
        {"1 " + std::string(80, 'G') + " 1 2 3 4 5 6", false},
        {"", false},
        {"1", false},
    };
    std::vector<RowCase> all(std::begin(rows), std::end(rows));
    std::mt19937 random(181);
    // Rows built field by field, now and then with a wrong separator, field or count.
    const char* const seps[] = {" ", "   ", ",", "\t"};
    const char* const signs[] = {"", "", "-", "+"};
    const char* const exps[] = {"", "E+03", "E-12", "e5", "E-30", "E", "D+01", "-3", "E+99999"};
    auto digits = [&](int fewest, int most) {
        std::string d;
        for (int n = fewest + static_cast<int>(random() % static_cast<unsigned>(most - fewest + 1)); n > 0; --n)
            d += static_cast<char>('0' + random() % 10);
        return d;
    };
    for (int i = 0; i < 20000; ++i) {
        auto rare = [&](int in) { return random() % static_cast<unsigned>(in) == 0; };
        std::string text = std::string(random() % 3, ' ') + (rare(20) ? "-" : "") + digits(rare(20) ? 0 : 1, 10);
        const int fields = rare(10) ? 7 + 2 * static_cast<int>(random() % 2) : 8;
        for (int k = 1; k < fields; ++k) {
            text += seps[rare(50) ? 2 + random() % 2 : random() % 2];
            if (k == 1) text += rare(50) ? "" : "G";
            else
                text += signs[random() % 4] + digits(rare(10) ? 0 : 1, 8) + (rare(4) ? "" : ".") + digits(0, 8) +
                        exps[rare(30) ? 5 + random() % 4 : random() % 5];
        }
        all.push_back({text + std::string(random() % 2, ' '), false});
    }
    int32_t walkedRandom = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        const RowCase& c = all[i];
        int32_t id = -1;
        double values[6] = {};
        const bool walked = Fld_ScanRow(c.text.c_str(), 1, 6, &id, values);
        if (i < std::size(rows)) EXPECT_EQ(walked, c.walked) << c.text;
        if (!walked) continue;
        if (i >= std::size(rows)) ++walkedRandom;
        std::string copy = c.text;
        const char* fields[FLD_MAX_FIELDS];
        ASSERT_EQ(Fld_SplitInPlace(copy.data(), fields), 8) << c.text;
        char idText[FLD_FIELD_CHARS];
        std::snprintf(idText, sizeof idText, "%s", fields[0]);
        int32_t want = 0;
        ASSERT_TRUE(Fld_ParseInt(idText, 0, &want)) << c.text;
        EXPECT_EQ(id, want) << c.text;
        for (int k = 0; k < 6; ++k) {
            double v = -99;
            ASSERT_TRUE(Fld_ParseReal(fields[2 + k], 0.0, &v)) << c.text;
            EXPECT_EQ(std::memcmp(&v, &values[k], sizeof v), 0) << c.text << " number " << k;
        }
    }
    EXPECT_GT(walkedRandom, 1000);
}

// The printed form d.ddddddE+dd is read a word at a time: a row holding it, or any text one
// character away from it (a digit's neighbours, a point, letters, signs, a blank, a shorter or
// longer text), anywhere in the row and at its very end, reads as the split and the parsers read
// it, and every row of well-formed numbers is walked.
TEST(Fields, PrintedFormAndTextsNextToItReadAsTheParsersReadThem)
{
    const std::string form = "1.234567E+03";
    const char swaps[] = {'/', '0', '5', '9', ':', '.', 'E', 'e', 'D', '+', '-', ' ', 'x'};
    const std::vector<std::string> wellFormed = {form, "-9.999999E-16", "+0.000000E+00", "8.765432E+22",
                                                 "0.000001E-16"};
    std::vector<std::string> numbers = wellFormed;
    for (const char* other : {"5.000000E-23", "1.234567E+030", "12.34567E+03", "1.2345678E+03", "1.23456E+03"})
        numbers.emplace_back(other);
    for (size_t at = 0; at < form.size(); ++at) {
        numbers.push_back(form.substr(0, at));  // cut short
        for (char c : swaps) numbers.push_back(form.substr(0, at) + c + form.substr(at + 1));
    }
    for (size_t i = 0; i < numbers.size(); ++i) {
        const std::string& number = numbers[i];
        for (int place = 0; place < 6; ++place) {
            std::string row = "  7     G";
            for (int k = 0; k < 6; ++k) row += "   " + (k == place ? number : std::string("-2.500000E-01"));
            int32_t id = -1;
            double values[6] = {};
            const bool walked = Fld_ScanRow(row.c_str(), 1, 6, &id, values);
            if (i < wellFormed.size()) {
                EXPECT_TRUE(walked) << row;
            }
            if (!walked) continue;
            std::string copy = row;
            const char* fields[FLD_MAX_FIELDS];
            ASSERT_EQ(Fld_SplitInPlace(copy.data(), fields), 8) << row;
            EXPECT_EQ(id, 7) << row;
            for (int k = 0; k < 6; ++k) {
                double parsed = -99;
                ASSERT_TRUE(Fld_ParseReal(fields[2 + k], 0.0, &parsed)) << row;
                char* stop = nullptr;
                const double want = std::strtod(fields[2 + k], &stop);
                EXPECT_EQ(*stop, '\0') << row << " number " << k;
                EXPECT_EQ(std::memcmp(&want, &values[k], sizeof want), 0) << row << " number " << k;
                EXPECT_EQ(std::memcmp(&want, &parsed, sizeof want), 0) << row << " number " << k;
            }
        }
        // The number alone, as a field the parser reads: the double strtod gives, or refused when
        // strtod does not read the whole text (no blanks here, no exponent without its letter).
        if (number.empty() || number.find_first_of(" D", 1) != std::string::npos) continue;
        double alone = -99;
        const bool parsed = Fld_ParseReal(number.c_str(), 0.0, &alone);
        char* stop = nullptr;
        const double want = std::strtod(number.c_str(), &stop);
        const bool whole = *stop == '\0' && number.find_first_of("+-", 1) == number.find_first_of("Ee") + 1;
        if (i < wellFormed.size()) {
            EXPECT_TRUE(parsed && whole) << number;
        }
        if (whole) {
            EXPECT_TRUE(parsed) << number;
            EXPECT_EQ(std::memcmp(&want, &alone, sizeof want), 0) << number;
        } else if (*stop != '\0' && number.find_first_of("+-", 1) == std::string::npos) {
            EXPECT_FALSE(parsed) << number;
        }
    }
}

}  // namespace
