// The front ends' frame: which records are taken, the log note, and the output that appears at
// its place only when the run succeeded.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frontends/common/fe_frame.h"
#include "tests/support/tarko_child.h"

namespace {
// Builds a record image of size bytes by hand: byte 0 holds 1, and the paths start at 1, 261 and
// 521, so each has 260 bytes up to the next field. The zero fill ends every path shorter than its
// field; nothing here checks lengths, so the caller keeps them short and size large enough for the
// log path.
std::string Record(int32_t size, const std::string& input, const std::string& output, const std::string& log)
{
    std::string r(static_cast<size_t>(size), '\0');
    r[0] = 1;
    std::memcpy(&r[1], input.data(), input.size());
    std::memcpy(&r[261], output.data(), output.size());
    std::memcpy(&r[521], log.data(), log.size());
    return r;
}
}  // namespace

TEST(FrontEndFrame, OnlyARecordOfItsVariantWithEndedPathsIsTaken)
{
    TempFolder dir;
    const std::string good = Record(1080, "/in.step", "/out", "/log");
    std::string unended = good;
    std::memset(&unended[261], 'x', 260);  // the output path runs into the log field
    const struct {
        std::string bytes;
        int argc;
        bool taken;
        const char* why;
    } cases[] = {
        {good, 2, true, "the record as written"},
        {good.substr(0, 1079), 2, false, "one byte short"},
        {good + "x", 2, false, "one byte long"},
        {"", 2, false, "empty"},
        {unended, 2, false, "a path without its end"},
        {good, 1, false, "no argument"},
        {good, 3, false, "two arguments"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The stream is a temporary, closed at the end of this statement, so the whole file is on
        // disk before Fe_ReadRecord opens it.
        std::ofstream(dir.File("p.rec"), std::ios::binary) << c.bytes;
        const std::string file = dir.File("p.rec");
        // The path stands here twice so that argc 3 has a real second argument. With argc 1 the
        // path is still in argv[1], so a refusal there can only come from the count.
        const char* argv[] = {"stepconv", file.c_str(), file.c_str(), nullptr};
        // Filled with a byte other than zero, so the count of 1080 zeros after a refusal shows
        // that the buffer was cleared and not just left alone.
        std::vector<char> record(1080, '?');
        EXPECT_EQ(Fe_ReadRecord(c.argc, argv, record.data(), 1080), c.taken);
        if (c.taken) {
            EXPECT_EQ(record[0], 1);
            EXPECT_STREQ(Fe_RecordPath(record.data(), 1), "/in.step");
            EXPECT_STREQ(Fe_RecordPath(record.data(), 521), "/log");
        } else {
            EXPECT_EQ(std::count(record.begin(), record.end(), '\0'), 1080) << "a refused record is cleared";
        }
    }
    const char* missing[] = {"stepconv", "/nonexistent/p.rec", nullptr};
    std::vector<char> record(804);
    EXPECT_FALSE(Fe_ReadRecord(2, missing, record.data(), 804));
}

// Walks one output through Fe_BeginOutput, a write to the temporary file and Fe_FinishOutput. The
// result is true only for a run that succeeded and wrote something, and the temporary file is gone
// in all three cases.
TEST(FrontEndFrame, OutputAppearsOnlyOnSuccessAndReplacesAnOldOne)
{
    TempFolder dir;
    const std::string out = dir.File("result.x_t");
    const struct {
        bool ok;
        const char* written;  // what the translation put in the temporary file
        bool inPlace;
    } cases[] = {
        {true, "body", true},
        {false, "half a body", false},  // a failed run leaves nothing at the output
        {true, "", false},              // an empty output is no result
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        std::ofstream(out) << "stale";
        std::filesystem::remove(out);  // the launcher removes it before the run
        char temp[FE_PATH_SIZE];
        ASSERT_TRUE(Fe_BeginOutput(out.c_str(), temp));
        // Lying in the output's own folder, the temporary file can be moved into place without
        // crossing file systems.
        EXPECT_EQ(std::filesystem::path(temp).parent_path(), dir.path);
        EXPECT_FALSE(std::filesystem::exists(out)) << "nothing at the output while the run writes";
        std::ofstream(temp) << c.written;
        EXPECT_EQ(Fe_FinishOutput(temp, out.c_str(), c.ok), c.inPlace);
        EXPECT_EQ(std::filesystem::exists(out), c.inPlace);
        EXPECT_FALSE(std::filesystem::exists(temp));
        if (c.inPlace) {  // the mode of any new file of the user, not a private one
            // The mask can only be read by setting it, so it is set to 0 and put back at once. A
            // mask of 022, for example, gives 0666 & ~022 = 0644.
            const mode_t mask = ::umask(0);
            ::umask(mask);
            EXPECT_EQ(std::filesystem::status(out).permissions(), std::filesystem::perms(0666 & ~mask));
        }
        std::error_code ec;
        std::filesystem::remove(out, ec);
    }
    char temp[FE_PATH_SIZE];
    EXPECT_FALSE(Fe_BeginOutput("/nonexistent/folder/out.x_t", temp));
    EXPECT_FALSE(Fe_BeginOutput(std::string(255, 'a').c_str(), temp)) << "no room for the unique tail";
}

TEST(FrontEndFrame, AnUnopenableLogIsNotedAndTheRunGoesOn)
{
    TempFolder dir;
    std::ofstream(dir.File("run.log")) << "old run\n";
    std::FILE* log = Fe_OpenLog(dir.File("run.log").c_str(), "Can't open log file");
    ASSERT_NE(log, nullptr);
    std::fputs("new run\n", log);
    // Closing flushes the buffered text; without it the read below could find an empty file.
    std::fclose(log);
    std::ifstream in(dir.File("run.log"));
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "new run\n") << "the old log is replaced";
    testing::internal::CaptureStdout();
    // The %s in the note takes the log's path and a newline is added. The caller gets a null
    // pointer and must be ready to run without a log.
    EXPECT_EQ(Fe_OpenLog("/nonexistent/run.log", "%s: Can't open ParaVda Message file"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "/nonexistent/run.log: Can't open ParaVda Message file\n");
}
