// The echo of a translator's log into the messages window: lines as written, tabs expanded, long
// lines cut into pieces the window can hold (nothing lost), stray bytes dropped, the file deleted when asked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "solids/part_import.h"
#include "tests/support/scratch_model.h"

class PartLog : public ScratchModelTest {
protected:
    void SetUp() override { OpenScratchModel("partlog", 400); }
    void TearDown() override { CloseScratchModel(); }
    std::vector<std::string> Echo(const std::string& bytes, bool remove)
    {
        const std::string path = dir + "/t.log";
        std::ofstream(path, std::ios::binary) << bytes;
        const int32_t first = Msg_LineCount() + 1;
        Xlate_ShowLog(path.c_str(), ':', remove);
        std::vector<std::string> lines;
        for (int32_t n = first; n <= Msg_LineCount(); ++n) lines.push_back(Line(n));
        EXPECT_EQ(std::filesystem::exists(path), !remove);
        return lines;
    }
};

TEST_F(PartLog, LinesAreEchoedAsTheMessagesWindowCanHoldThem)
{
    const std::string longLine(170, 'x');
    const struct {
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"one\ntwo: done", {"one", "two: done"}},       // no final newline
        {"a\tb\r\n\tc\n", {"a       b", "        c"}},  // tabs to width 8, CR dropped
        {std::string("n\0ul\n", 5), {"nul"}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Echo(c.bytes, true), c.lines) << c.bytes;
    std::string joined;
    for (const auto& l : Echo(longLine + "\n" + longLine, true)) {
        EXPECT_LE(l.size(), 157u);
        joined += l;
    }
    EXPECT_EQ(joined, longLine + longLine);
    EXPECT_EQ(Echo("kept\n", false), std::vector<std::string>{"kept"});
    const int32_t lines = Msg_LineCount();
    Xlate_ShowLog((dir + "/missing.log").c_str(), '\0', true);  // nothing to echo
    EXPECT_EQ(Msg_LineCount(), lines);
}
