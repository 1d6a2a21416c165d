// Help: the topic files and their reader, the viewer's answer without a display, and the system
// line of the about box.
#include <gtest/gtest.h>

#include <sys/utsname.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "app/help.h"
#include "platform/win/win_help.h"
#include "tests/support/tarko_child.h"

namespace {

TEST(HelpTopics, ReaderAcceptsTopicFilesAndRefusesAnythingElse)
{
    struct Case {
        const char* text;
        bool ok;
        size_t topics;
    };
    const Case cases[] = {
        {"TARKO HELP 1\n#TOPIC 0 Contents\nline one\n#TOPIC 1220 Node\nmakes nodes\n", true, 2},
        {"TARKO HELP 1\r\n#TOPIC 100 Keyboard\r\nkeys\r\n", true, 1},
        {"TARKO HELP 1\n", true, 0},
        {"", false, 0},
        {"NOT HELP\n#TOPIC 0 x\n", false, 0},
        {"TARKO HELP 1\ntext before any topic\n", false, 0},
        {"TARKO HELP 1\n#TOPIC x Contents\n", false, 0},
        {"TARKO HELP 1\n#TOPIC 99999999999 Big\n", false, 0},
    };
    for (const Case& c : cases) {
        std::vector<HelpTopic> topics;
        const size_t size = std::char_traits<char>::length(c.text);
        EXPECT_EQ(Help_ParseTopics(c.text, size, &topics), c.ok) << c.text;
        EXPECT_EQ(topics.size(), c.topics) << c.text;
    }
    std::vector<HelpTopic> topics;
    const char text[] = "TARKO HELP 1\n#TOPIC 1220 Node\nmakes nodes\nat points\n";
    ASSERT_TRUE(Help_ParseTopics(text, sizeof text - 1, &topics));
    EXPECT_EQ(topics[0].context, 1220);
    EXPECT_EQ(topics[0].title, "Node");
    EXPECT_EQ(topics[0].text, "makes nodes\r\nat points\r\n");
    // A NUL inside a line, or a line longer than any topic line, is damage.
    const char nul[] = "TARKO HELP 1\n#TOPIC 1 x\0y\n";
    EXPECT_FALSE(Help_ParseTopics(nul, sizeof nul - 1, &topics));
    std::string longLine = "TARKO HELP 1\n#TOPIC 1 x\n" + std::string(HELP_MAX_LINE + 1, 'a') + "\n";
    EXPECT_FALSE(Help_ParseTopics(longLine.data(), longLine.size(), &topics));
}

TEST(HelpTopics, BuiltProgramHelpHasTheCommandTopics)
{
    std::vector<HelpTopic> topics;
    ASSERT_TRUE(Help_ReadTopicFile(TARKO_BINARY_DIR "/HELP_TKO.HLP", &topics));
    for (int32_t context : {0, 100, 200, 3001, 1220, 2101}) {
        bool found = false;
        for (const HelpTopic& t : topics) found = found || t.context == context;
        EXPECT_TRUE(found) << context;
    }
    ASSERT_TRUE(Help_ReadTopicFile(TARKO_BINARY_DIR "/HELP_ANA.HLP", &topics));
}

TEST(HelpTopics, ViewerRefusesDamagedFiles)
{
    TempFolder dir;
    std::ofstream(dir.File("BAD.HLP")) << "garbage\n";
    EXPECT_EQ(Win_Help(0, dir.File("BAD.HLP").c_str(), HELP_CONTEXT, 100), 0);
    EXPECT_EQ(Win_Help(0, dir.File("MISSING.HLP").c_str(), HELP_CONTEXT, 100), 0);
}

TEST(About, SystemLineNamesTheRunningSystem)
{
    char line[512];
    Help_SystemLine(line, sizeof line);
    struct utsname u {};
    ASSERT_EQ(uname(&u), 0);
    EXPECT_EQ(std::string(line).rfind(std::string(u.sysname) + " ", 0), 0u) << line;
    EXPECT_TRUE(std::regex_search(line, std::regex("^\\S+ [0-9]+\\.[0-9]+ \\(Build [0-9]+\\) "))) << line;
}

TEST(About, DataSizeInMegabytesFromTenMegabytesOn)
{
    char text[32];
    EXPECT_TRUE(Help_DataSizeText(10485760, text, sizeof text));
    EXPECT_STREQ(text, "10");
    EXPECT_FALSE(Help_DataSizeText(10485759, text, sizeof text));
    EXPECT_STREQ(text, "10485759");
    EXPECT_TRUE(Help_DataSizeText(3 * 1048576 * 5 + 524288, text, sizeof text));
    EXPECT_STREQ(text, "16");  // 15.5 rounds away from zero
}

TEST(HelpEndToEnd, HelpMenuCommandsAnswerWithoutADisplay)
{
    TempFolder dir;
    std::ofstream(dir.File("help.prg"), std::ios::binary) << "{HK}\r\n{HI}\r\n#ECHO(done)\r\n";
    const TarkoRun run = RunTarko(dir.path, {"-P", "help.prg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("HELP_TKO.HLP 100\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("HELP_TKO.HLP 0\n"), std::string::npos) << run.out;
}

TEST(HelpEndToEnd, ShiftF1ThenAMenuCommandShowsThatCommandsTopicInsteadOfRunningIt)
{
    TempFolder dir;
    // Shift+F1 arms help; the next menu command shows its own topic (the command's ID) and
    // disarms, so the same command chosen again runs.
    std::ofstream(dir.File("f1.prg"), std::ios::binary) << "<S-F1>{HK}\r\n{HK}\r\n#ECHO(done)\r\n";
    const TarkoRun run = RunTarko(dir.path, {"-P", "f1.prg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    const size_t topic = run.out.find("HELP_TKO.HLP 2102\n");
    ASSERT_NE(topic, std::string::npos) << run.out;
    EXPECT_NE(run.out.find("HELP_TKO.HLP 100\n", topic), std::string::npos) << run.out;
}

}  // namespace
