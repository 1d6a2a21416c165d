// Helpers of the program-file tests.
#include "tests/input/prg/prg_fixture.h"

#include <poll.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/win/win_backend.h"

// Runs the test inside its temporary folder, so relative names such as a model word passed to
// Start resolve there. A failed ASSERT returns at once and skips the remaining steps.
void PrgTest::SetUp()
{
    App_ResetSession();
    ASSERT_NE(getcwd(oldCwd, sizeof oldCwd), nullptr);
    ASSERT_EQ(chdir(dir.path.c_str()), 0);
    setenv("TEMP", dir.path.c_str(), 1);
    Prg_SetRealTimeDelays(false);  // these tests move the clock themselves
}

void PrgTest::TearDown()
{
    Win_SetBackend(nullptr);  // a test that stood in for a display leaves the null back end
    App_DiscardModel();
    App_ResetSession();
    unsetenv("TEMP");
    Prg_SetRealTimeDelays(true);
    if (chdir(oldCwd) != 0) ADD_FAILURE() << "cannot go back to " << oldCwd;
}

void PrgTest::Start(const std::vector<std::string>& words)
{
    // argv borrows the characters of words, so its pointers are good no longer than this call's
    // argument lives.
    std::vector<const char*> argv{"tarko"};
    for (const std::string& w : words) argv.push_back(w.c_str());
    ASSERT_TRUE(App_RegisterClasses());
    ASSERT_TRUE(App_InitInstance(static_cast<int32_t>(argv.size()), argv.data(), SW_SHOWMAXIMIZED));
    // Taken after start-up, so messages printed while starting do not count as errors of the
    // played text.
    errorsBefore = Msg_ErrorsPrinted();
}

void PrgTest::RunUntilStopped(int32_t maxTicks)
{
    // Each pass advances one current period, so a #DELAY changes the step. Running out of maxTicks
    // is not reported here; a test that cares checks Prg_Playing itself.
    for (int32_t i = 0; i < maxTicks && Prg_Playing(); i++) {
        Win_AdvanceClock(Prg_Period());
        Win_PumpMessages();
    }
    Win_PumpMessages();
}

void PrgTest::Play(const std::string& text, int32_t maxTicks)
{
    ASSERT_TRUE(Prg_Load(1, text.c_str()));
    RunUntilStopped(maxTicks);
}

std::string PrgTest::Lines() const
{
    std::string all;
    char buf[MSG_HISTORY_RECORD_SIZE];
    for (int32_t i = 0; i <= Msg_LineCount(); i++) {  // the last line is still open
        if (Msg_ReadHistoryLine(i, buf)) {
            all += buf;
            all += "\n";
        }
    }
    return all;
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream f(path, std::ios::binary);
    f << text;
}

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}
