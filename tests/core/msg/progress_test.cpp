// The progress meter: when it draws, how a finish and a switch-off end it, and the two core
// operations that feed it (the line reader over a large file, a large file copy).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/msg/progress.h"
#include "core/util/file_util.h"
#include "core/util/line_reader.h"

namespace fs = std::filesystem;

namespace {

struct Drawn {
    std::vector<double> fractions;
    std::vector<bool> finished;
    int ended = 0;
};
Drawn g_drawn;

void Draw(double f, bool finished)
{
    g_drawn.fractions.push_back(f);
    g_drawn.finished.push_back(finished);
}
void Ended() { g_drawn.ended++; }

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_drawn = Drawn{};
        Progress_Reset();
        Progress_InstallSink(ProgressSink{Draw, Ended});
    }
    void TearDown() override
    {
        Progress_Reset();
        Progress_InstallSink(ProgressSink{});
    }
};

TEST_F(ProgressTest, DrawsOnlyWhenTheFractionGrowsByMoreThanAStep)
{
    Status_ShowProgress(true, 100);
    Status_UpdateProgress(3);
    EXPECT_TRUE(g_drawn.fractions.empty());
    Status_UpdateProgress(6);
    ASSERT_EQ(g_drawn.fractions.size(), 1u);
    EXPECT_DOUBLE_EQ(g_drawn.fractions[0], 0.06);
    // A smaller count neither draws nor lowers the fraction last drawn.
    Status_UpdateProgress(2);
    Status_UpdateProgress(11);
    EXPECT_EQ(g_drawn.fractions.size(), 1u);
    EXPECT_DOUBLE_EQ(Progress_Fraction(), 0.06);
    // Past the total is cut to the total; a finish always draws the full bar.
    Status_UpdateProgress(500);
    EXPECT_DOUBLE_EQ(g_drawn.fractions.back(), 1.0);
    Status_UpdateProgress(-1);
    ASSERT_EQ(g_drawn.fractions.size(), 3u);
    EXPECT_DOUBLE_EQ(g_drawn.fractions.back(), 1.0);
    EXPECT_TRUE(g_drawn.finished.back());
}

TEST_F(ProgressTest, TotalBelowOneAndSwitchingOff)
{
    Status_UpdateProgress(50);  // not running: nothing
    EXPECT_TRUE(g_drawn.fractions.empty());
    Status_ShowProgress(true, 0);
    EXPECT_EQ(Progress_Total(), 100);
    Status_UpdateProgress(50);
    EXPECT_DOUBLE_EQ(g_drawn.fractions.back(), 0.5);
    Status_ShowProgress(false, 0);  // ends with the full bar
    EXPECT_DOUBLE_EQ(g_drawn.fractions.back(), 1.0);
    EXPECT_EQ(g_drawn.ended, 1);
    EXPECT_FALSE(Progress_On());
    Status_ShowProgress(false, 0);  // already off: no second finish
    EXPECT_EQ(g_drawn.fractions.size(), 2u);
    EXPECT_EQ(g_drawn.ended, 1);
}

TEST_F(ProgressTest, ScaleKeepsHugeTotalsIn32Bits)
{
    EXPECT_EQ(Progress_Scale(1000), 1);
    const int64_t big = int64_t{6} << 30;  // 6 GB
    EXPECT_LE(big / Progress_Scale(big), INT32_MAX);
}

class ProgressFeedTest : public ProgressTest {
protected:
    std::string dir;
    void SetUp() override
    {
        ProgressTest::SetUp();
        dir = (fs::temp_directory_path() / ("tarko_progress_" + std::to_string(getpid()))).string();
        fs::create_directories(dir);
        Txt_ResetReader();
    }
    void TearDown() override
    {
        Txt_ResetReader();
        fs::remove_all(dir);
        ProgressTest::TearDown();
    }
    std::string Make(const char* name, size_t lines)
    {
        const std::string p = dir + "/" + name;
        std::ofstream f(p, std::ios::binary);
        for (size_t i = 0; i < lines; ++i) f << "GRID    " << i << "       0       1.0     2.0     3.0\n";
        return p;
    }
};

TEST_F(ProgressFeedTest, LineReaderRunsTheMeterOverALargeFileOnly)
{
    const std::string small = Make("small.txt", 10);
    ASSERT_TRUE(Txt_Open(small.c_str(), 0, 0, 128));
    EXPECT_FALSE(Progress_On());
    Txt_Close();

    const std::string large = Make("large.txt", 20000);  // about 900 KB, many buffers
    ASSERT_TRUE(Txt_Open(large.c_str(), 0, 0, 128));
    EXPECT_TRUE(Progress_On());
    char line[128];
    while (!Txt_AtEnd()) Txt_ReadLine(line);
    Txt_Close();
    EXPECT_FALSE(Progress_On());
    EXPECT_EQ(g_drawn.ended, 1);
    // Rising, at most about twenty draws, and the last one full.
    ASSERT_GE(g_drawn.fractions.size(), 5u);
    EXPECT_LE(g_drawn.fractions.size(), 21u);
    for (size_t i = 1; i < g_drawn.fractions.size(); ++i)
        EXPECT_GT(g_drawn.fractions[i], g_drawn.fractions[i - 1] - 1e-12);
    EXPECT_DOUBLE_EQ(g_drawn.fractions.back(), 1.0);
}

TEST_F(ProgressFeedTest, CopyRunsTheMeterWhenAskedAndLargeEnough)
{
    const std::string large = Make("copy.txt", 20000);
    const std::string target = dir + "/copy_out.txt";
    ASSERT_TRUE(File_Copy(large.c_str(), target.c_str(), FILE_INVALID_HANDLE, FILE_INVALID_HANDLE, false));
    EXPECT_TRUE(g_drawn.fractions.empty());
    ASSERT_TRUE(File_Copy(large.c_str(), target.c_str(), FILE_INVALID_HANDLE, FILE_INVALID_HANDLE, true));
    ASSERT_FALSE(g_drawn.fractions.empty());
    EXPECT_DOUBLE_EQ(g_drawn.fractions.back(), 1.0);
    EXPECT_EQ(g_drawn.ended, 1);
    EXPECT_EQ(fs::file_size(target), fs::file_size(large));

    const std::string small = Make("copy_small.txt", 10);  // below the size that shows a meter
    g_drawn = Drawn{};
    ASSERT_TRUE(File_Copy(small.c_str(), target.c_str(), FILE_INVALID_HANDLE, FILE_INVALID_HANDLE, true));
    EXPECT_TRUE(g_drawn.fractions.empty());
}

}  // namespace
