// Solver message records: the stored offsets point at the message line whatever the line ends,
// tabs and empty lines of the file; the counts per category, the review order, the details read
// back from the file, the help context and the records dropped by the review.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/util/line_reader.h"
#include "results/solver_messages.h"
#include "results/cmd/solver_messages_cmd.h"
#include "tests/results/out_fixture.h"

namespace {

class SolverMessagesTest : public OutTest {
protected:
    void TearDown() override
    {
        Txt_ResetReader();
        Out_SolverMessagesReset();
        OutTest::TearDown();
    }
    // Reads the file as the printed-output reader does (first column cut, trimmed, empty lines
    // skipped, tabs expanded) and stores the lines that hold MESSAGE by their kind word.
    void ReadListing(const std::string& text)
    {
        const std::string path = dir + "/run.f06";
        std::ofstream(path, std::ios::binary) << text;
        Txt_SetTabWidth(8);
        ASSERT_TRUE(Txt_Open(path.c_str(), TXT_CUT_COLUMNS | TXT_TRIM | TXT_SKIP_EMPTY, 1, 160));
        Out_ClearMessages();
        char line[160];
        for (;;) {
            Txt_ReadLine(line);
            if (!Txt_LineWasRead()) break;
            const std::string l = line;
            if (l.find("MESSAGE") != std::string::npos) {
                const int32_t kind = l.find("WARNING") != std::string::npos       ? OUT_SOLVER_WARNING
                                     : l.find("INFORMATION") != std::string::npos ? OUT_SOLVER_INFORMATION
                                                                                  : OUT_SOLVER_FATAL;
                ASSERT_TRUE(Out_StoreMessage(kind, line));
            }
            if (Txt_AtEnd()) break;
        }
    }
};

std::string Listing(const char* eol, bool tabs)
{
    const char* indent = tabs ? " \t" : "         ";
    std::string t;
    for (const char* l : {" 1    SUBCASE 1", "", " *** USER WARNING MESSAGE 4124 (IFS3P)", "      THE SPCADD UNION",
                          "0*** SYSTEM FATAL MESSAGE 2101A (GP3)", "      NO LOADS", "",
                          " *** USER WARNING MESSAGE 2102", "      LAST LINE"}) {
        std::string s = l;
        if (s.rfind("      ", 0) == 0) s = std::string(indent) + s.substr(6);
        t += s + eol;
    }
    return t;
}

TEST_F(SolverMessagesTest, OffsetsStartAtTheMessageLineForEveryLineEnd)
{
    struct Case {
        const char* name;
        const char* eol;
        bool tabs;
    };
    for (const Case& c : {Case{"LF", "\n", false}, Case{"CRLF", "\r\n", false}, Case{"LF tabs", "\n", true},
                          Case{"CRLF tabs", "\r\n", true}}) {
        SCOPED_TRACE(c.name);
        const std::string text = Listing(c.eol, c.tabs);
        ReadListing(text);
        EXPECT_EQ(Out_MessageCount(OUT_SOLVER_FATAL), 1);
        EXPECT_EQ(Out_MessageCount(OUT_SOLVER_WARNING), 2);
        EXPECT_EQ(Out_MessageCount(OUT_SOLVER_INFORMATION), 0);
        // Review order: the two warnings first, then the fatal message.
        const std::vector<std::pair<const char*, const char*>> want = {
            {"*** USER WARNING MESSAGE 4124 (IFS3P)", "THE SPCADD UNION"},
            {"*** USER WARNING MESSAGE 2102", "LAST LINE"},
            {"*** SYSTEM FATAL MESSAGE 2101A (GP3)", "NO LOADS"},
        };
        for (int32_t i = 0; i < 3; i++) {
            int32_t category = 0;
            int64_t offset = -1;
            char stored[160];
            ASSERT_TRUE(Out_GetMessage(i, &category, &offset, stored));
            EXPECT_STREQ(stored, want[static_cast<size_t>(i)].first);
            // The offset is where the message's line begins in the file.
            const size_t at = text.find(want[static_cast<size_t>(i)].first);
            ASSERT_NE(at, std::string::npos);
            EXPECT_EQ(offset, static_cast<int64_t>(text.rfind(c.eol, at) + std::strlen(c.eol)));
            std::vector<std::string> details;
            ASSERT_TRUE(Out_MessageDetails(i, 10, &details));
            ASSERT_GE(details.size(), 2u);
            EXPECT_EQ(details[0], want[static_cast<size_t>(i)].first);
            EXPECT_EQ(details[1], want[static_cast<size_t>(i)].second);
        }
        EXPECT_FALSE(Out_GetMessage(3, nullptr, nullptr, nullptr));
        // Fewer lines than asked follow the last message: the details stop at the end of the file.
        std::vector<std::string> tail;
        ASSERT_TRUE(Out_MessageDetails(1, 10, &tail));
        EXPECT_EQ(tail.size(), 2u);
        Txt_Close();
    }
}

TEST_F(SolverMessagesTest, ReviewDropsEveryRecordAndSaysWhenThereWereNone)
{
    ReadListing(Listing("\n", false));
    Out_ReviewMessagesCmd(0, 0);  // headless: "Continue"
    EXPECT_EQ(Out_MessageCount(OUT_SOLVER_WARNING) + Out_MessageCount(OUT_SOLVER_FATAL), 0);
    EXPECT_FALSE(Out_GetMessage(0, nullptr, nullptr, nullptr));
    Out_ReviewMessagesCmd(0, 0);
    bool said = false;
    for (const std::string& l : Lines())
        said = said || l.find("No Errors or Messages Found in File.") != std::string::npos;
    EXPECT_TRUE(said);
}

TEST_F(SolverMessagesTest, LongLinesAreCutAndKeysCountPerCategory)
{
    const std::string long200(200, 'W');
    ASSERT_TRUE(Out_StoreMessage(OUT_SOLVER_INFORMATION, long200.c_str()));
    ASSERT_TRUE(Out_StoreMessage(OUT_SOLVER_INFORMATION, "second"));
    EXPECT_FALSE(Out_StoreMessage(4, "no such category"));
    char text[160];
    ASSERT_TRUE(Out_GetMessage(0, nullptr, nullptr, text));
    EXPECT_EQ(std::string(text), std::string(159, 'W'));
    EXPECT_EQ(Out_MessageCount(OUT_SOLVER_INFORMATION), 2);
}

TEST(SolverMessageHelp, ContextIsTheFirstRunOfDigits)
{
    const std::pair<const char*, int32_t> cases[] = {
        {"*** SYSTEM FATAL MESSAGE 2101A (GP3)", 2101},
        {"WARNING 7", 7},
        {"NO NUMBER HERE", 0},
        {"MSG 99999999999 TOO BIG", 0},
        {"A1B2", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(Out_MessageHelpContext(c.first), c.second) << c.first;
}

}  // namespace
