// Escape stops playback only when it is pressed while the file plays: the key that closed a dialog
// just before the file began (its release not yet read) leaves the file to play.
#include <string>

#include "core/shell.h"
#include "tests/input/prg/prg_fixture.h"

namespace {

using EscapeAbortTest = PrgTest;

void PostEscape(bool down)
{
    Win_PostMessage(Shell_MainWindow(), down ? WM_KEYDOWN : WM_KEYUP, VK_ESCAPE, down ? 0x00010001 : 0xC0010001);
    Win_PumpMessages();
}

void Ticks(int32_t n)
{
    for (int32_t i = 0; i < n && Prg_Playing(); i++) {
        Win_AdvanceClock(Prg_Period());
        Win_PumpMessages();
    }
}

TEST_F(EscapeAbortTest, OnlyAPressWhileTheFilePlaysStopsIt)
{
    Start({});
    Prg_SetStepSlice(1);  // one line a tick: the keys below come between lines
    const struct {
        const char* name;
        bool heldAtStart;     // Escape down when the file is loaded
        bool releasedEarly;   // released after the first line
        bool pressedLater;    // pressed (again) after the second line
        bool aborted;
    } cases[] = {
        {"held from before the start", true, false, false, false},
        {"held from before, released", true, true, false, false},
        {"held from before, released, pressed again", true, true, true, true},
        {"pressed while playing", false, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = Lines();
        if (c.heldAtStart) PostEscape(true);
        ASSERT_TRUE(Prg_Load(1, "#ECHO(one)\r\n#ECHO(two)\r\n#ECHO(three)\r\n#ECHO(four)\r\n#ECHO(last line)\r\n"));
        Ticks(2);
        if (c.releasedEarly) PostEscape(false);
        Ticks(2);
        if (c.pressedLater) PostEscape(true);
        RunUntilStopped();
        PostEscape(false);
        const std::string now = Lines().substr(before.size());
        EXPECT_EQ(now.find("Program File Aborted.") != std::string::npos, c.aborted) << now;
        EXPECT_EQ(now.find("last line") != std::string::npos, !c.aborted) << now;
    }
    Prg_SetStepSlice(0);
}

}  // namespace
