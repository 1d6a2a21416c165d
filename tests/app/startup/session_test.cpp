// Start-up, timed save, closing and crash save inside the test process, on the window layer's
// test clock.
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/time.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/app_entry.h"
#include "app/app_init.h"
#include "app/app_session.h"
#include "app/commands/cmd_dispatch.h"
#include "app/crash_save.h"
#include "app/main_window.h"
#include "app/shutdown.h"
#include "app/timed_save.h"
#include "core/db/db.h"
#include "core/db/model_file.h"
#include "platform/win/win.h"
#include "tests/app/startup/startup_helpers.h"
#include "views/view_windows.h"

namespace {

// Runs the program's start-up inside the test process and then drives it with window messages, the
// test clock and direct calls. Each test has its own folder, which serves as current directory,
// TMPDIR and TEMP, so the ini file, models, working files and backups meet there. A test usually
// calls Start, changes the model with WriteMarkerPoint, triggers the behaviour and checks the
// session's counters. What reached the disk is read back with ReadMarkerModel once the model is no
// longer open. The session belongs to the whole process, so it is reset both before and after
// every test.
class Session : public ::testing::Test {
protected:
    // Declared before tmpdir, whose initializer takes dir.path. Members are destroyed in reverse,
    // so the folder also outlives the environment setting that names it.
    TempFolder dir;
    // The untitled model's working file goes to the temporary folder: this test's own.
    ScopedEnv tmpdir{"TMPDIR", dir.path};
    char oldCwd[512] = "";

    void SetUp() override
    {
        // Clears what an earlier test in this process may have left, before anything of this test
        // depends on it.
        App_ResetSession();
        ASSERT_NE(getcwd(oldCwd, sizeof oldCwd), nullptr);
        // The tests pass bare names such as "timed.mod" to Start and look for the file at
        // dir.File("timed.mod"); the two agree only from this directory.
        ASSERT_EQ(chdir(dir.path.c_str()), 0);
        // The crash-save tests expect their backups here; the one about a missing folder points
        // TEMP elsewhere after Start.
        setenv("TEMP", dir.path.c_str(), 1);
    }
    void TearDown() override
    {
        // Drops the model before the session is reset, and without the save question that
        // App_CloseModel would raise for a changed model.
        App_DiscardModel();
        App_ResetSession();
        unsetenv("TEMP");
        // Runs before the members are destroyed, so the process has left the temporary folder by
        // the time dir goes.
        if (chdir(oldCwd) != 0) ADD_FAILURE() << "cannot go back to " << oldCwd;
    }
    // Starts the program in this process with the ini text and the command-line words.
    bool Start(const std::string& ini, std::vector<std::string> words)
    {
        // Written before App_InitInstance, since the settings under test have to be there when the
        // program starts.
        WriteTextFile(dir.File("TARKO.INI"), ini);
        // The program name takes argv[0], so {"-R", "ro.mod"} gives a count of 3. The pointers
        // borrow from words, which lives until Start returns.
        std::vector<const char*> argv{"tarko"};
        for (const std::string& w : words) argv.push_back(w.c_str());
        return App_RegisterClasses() &&
               App_InitInstance(static_cast<int32_t>(argv.size()), argv.data(), SW_SHOWMAXIMIZED);
    }
    // Advances the test clock by one timer period, then pumps so that the timer message is handled
    // before the caller looks at the counter. No real time passes.
    void Minute()
    {
        Win_AdvanceClock(APP_TIMED_SAVE_PERIOD_MS);
        Win_PumpMessages();
    }
    // Sent, not posted: the handler has returned when this does, so the next line can check the
    // result.
    void Command(int32_t id) { Win_SendMessage(App_MainWindow(), WM_COMMAND, static_cast<WPARAM>(id), 0); }
};

// Leaves the minutes as the only trigger: a save is due after 2 minutes, and 0 commands means that
// commands are not counted towards one.
const char* const kTimedMinutes = "[TARKO]\nTimedSaveOn=1\nTimedSaveNotify=0\nTimedSaveTime=2\nTimedSaveCmds=0\n";
// The reverse: 999 minutes are out of the test's reach, so only the third command can bring the
// save.
const char* const kTimedCommands = "[TARKO]\nTimedSaveOn=1\nTimedSaveNotify=0\nTimedSaveTime=999\nTimedSaveCmds=3\n";

// The save is looked for after a command, not straight after the timer. At minute 1 of 2 the
// command saves nothing; at minute 2 the next command saves and the counter returns to 0.
TEST_F(Session, TimedSaveAfterItsMinutes)
{
    ASSERT_TRUE(Start(kTimedMinutes, {"timed.mod"}));
    ASSERT_TRUE(WriteMarkerPoint(11));
    Minute();
    EXPECT_EQ(App_TimedSave().TimedSaveMinutes, 1);
    Command(2001);
    EXPECT_FALSE(FileExists(dir.File("timed.mod")));
    Minute();
    Command(2001);
    EXPECT_TRUE(FileExists(dir.File("timed.mod")));
    EXPECT_FALSE(Db_IsModified());
    EXPECT_EQ(App_TimedSave().TimedSaveMinutes, 0);
    // The timer runs again for the next interval.
    Minute();
    EXPECT_EQ(App_TimedSave().TimedSaveMinutes, 1);
    // The model is dropped first, so that point 11 can only come from the saved file.
    App_DiscardModel();
    EXPECT_TRUE(ReadMarkerModel(dir.File("timed.mod"), 11, nullptr));
}

TEST_F(Session, TimedSaveAfterItsCommands)
{
    ASSERT_TRUE(Start(kTimedCommands, {"counted.mod"}));
    ASSERT_TRUE(WriteMarkerPoint(12));
    Command(2001);
    Command(2002);
    EXPECT_FALSE(FileExists(dir.File("counted.mod")));
    // Two of the three commands are counted, whatever their IDs; the third saves and sets the
    // count back to 0.
    EXPECT_EQ(App_TimedSave().TimedSaveCommandCount, 2);
    Command(2001);
    EXPECT_TRUE(FileExists(dir.File("counted.mod")));
    EXPECT_EQ(App_TimedSave().TimedSaveCommandCount, 0);
    // A command ID without a handler is no command and is not counted.
    Command(1999);
    EXPECT_EQ(App_TimedSave().TimedSaveCommandCount, 0);
}

TEST_F(Session, TimedSaveQuestionAnsweredNoSavesNothingAndStopsTheTimer)
{
    ASSERT_TRUE(Start("[TARKO]\nTimedSaveOn=1\nTimedSaveNotify=1\nTimedSaveTime=1\n", {"asked.mod"}));
    ASSERT_TRUE(WriteMarkerPoint(13));
    Minute();
    Command(2001);
    // Counts the questions that got a default answer because nobody is there to reply.
    EXPECT_EQ(Win_HeadlessAnswerCount(), 1);
    EXPECT_FALSE(FileExists(dir.File("asked.mod")));
    Minute();
    Minute();
    // A timer still running would have counted the two minutes just passed.
    EXPECT_EQ(App_TimedSave().TimedSaveMinutes, 0);
}

TEST_F(Session, ReadOnlyModelStartsNoTimedSave)
{
    ASSERT_TRUE(WriteMarkerModel(dir.File("ro.mod"), 1));
    ASSERT_TRUE(Start(kTimedMinutes, {"-R", "ro.mod"}));
    EXPECT_TRUE(Model_IsReadOnly());
    Minute();
    // The same ini text does count minutes for a writable model, so the 0 comes from opening with
    // -R.
    EXPECT_EQ(App_TimedSave().TimedSaveMinutes, 0);
}

TEST_F(Session, SaveQuestionComesForEveryUnsavedChange)
{
    ASSERT_TRUE(Start("", {}));
    // Unchanged: closing asks nothing.
    EXPECT_FALSE(App_SaveQuestionDue());
    ASSERT_TRUE(WriteMarkerPoint(5));
    // No command has opened an undo journal, yet the change is offered for saving: the question
    // comes, nobody answers it, and Cancel keeps the model open.
    EXPECT_EQ(Db_Header()->journalStamp, 0);
    EXPECT_FALSE(App_CloseModel(false));
    EXPECT_EQ(Win_HeadlessAnswerCount(), 1);
    EXPECT_TRUE(Model_IsOpen());
    // Closing the window is refused the same way.
    Win_SendMessage(App_MainWindow(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(Win_IsWindow(App_MainWindow()));
    EXPECT_TRUE(Model_IsOpen());
}

TEST_F(Session, ReadOnlyModelClosesWithoutQuestion)
{
    ASSERT_TRUE(WriteMarkerModel(dir.File("ro.mod"), 1));
    ASSERT_TRUE(Start("", {"-R", "ro.mod"}));
    // A read-only model can still be changed while open; the change is simply dropped on closing,
    // which the missing point 6 shows.
    ASSERT_TRUE(WriteMarkerPoint(6));
    EXPECT_TRUE(App_CloseModel(false));
    EXPECT_EQ(Win_HeadlessAnswerCount(), 0);
    EXPECT_FALSE(ReadMarkerModel(dir.File("ro.mod"), 6, nullptr));
}

// The model is unchanged, so no save question can interfere: the running flag alone explains the
// first refusal, and the same message closes the window once it is cleared.
TEST_F(Session, CloseIsRefusedWhileACommandRuns)
{
    ASSERT_TRUE(Start("", {}));
    Cmd_SetCommandRunning(true);
    Win_SendMessage(App_MainWindow(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(Win_IsWindow(App_MainWindow()));
    Cmd_SetCommandRunning(false);
    Win_SendMessage(App_MainWindow(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(Win_IsWindow(App_MainWindow()));
    EXPECT_FALSE(Model_IsOpen());
}

TEST_F(Session, LetterKeysRunTheirCommands)
{
    ASSERT_TRUE(Start("[KeyDef]\nlz=2001\n", {}));
    Win_SendMessage(App_MainWindow(), WM_CHAR, 'z', 0);
    Win_SendMessage(App_MainWindow(), WM_CHAR, 'Z', 0);
    Win_PumpMessages();
    // Both cases of the letter were sent, yet one command ran: a key binding holds for one case
    // only.
    EXPECT_EQ(Cmd_CompletedCount(), 1);
}

TEST_F(Session, NewModelStartsFromTheNewModelHeader)
{
    ASSERT_TRUE(Start("[TARKO]\nColorPoint=77\nAMMGeomScale=2.5\n", {}));
    // The header is read by byte offset, so this test pins the stored layout as well as the
    // values. Moving a field breaks it even when the value is right.
    const uint8_t* h = reinterpret_cast<const uint8_t*>(Db_Header());
    // Copying the bytes avoids reading through a pointer of the wrong type or alignment.
    auto i32 = [h](int off) {
        int32_t v;
        std::memcpy(&v, h + off, 4);
        return v;
    };
    auto i16 = [h](int off) {
        int16_t v;
        std::memcpy(&v, h + off, 2);
        return v;
    };
    auto f64 = [h](int off) {
        double v;
        std::memcpy(&v, h + off, 8);
        return v;
    };
    EXPECT_EQ(f64(0), 7.1);
    EXPECT_EQ(i32(2300 + 4 * 9), 3);
    EXPECT_EQ(i32(2880), 1);
    EXPECT_EQ(h[3204], 17);
    // Entry 3 of the 2-byte values from 3756, at byte 3762, holds ColorPoint from the ini text;
    // entry 33 below is not set there and shows a default.
    EXPECT_EQ(i16(3756 + 2 * 3), 77);
    EXPECT_EQ(i16(3756 + 2 * 33), 124);
    EXPECT_EQ(f64(4032), 1.0);
    EXPECT_EQ(f64(4032 + 8), 0.0);
    EXPECT_EQ(f64(4032 + 32), 1.0);
    EXPECT_EQ(f64(4240 + 8), 12.0);
    EXPECT_EQ(f64(4272 + 24), 12.0);
    EXPECT_EQ(i16(4320), 4);
    EXPECT_EQ(i16(4618), 24600);
    EXPECT_EQ(i32(4656), 9999);
    // AMMGeomScale from the ini text.
    EXPECT_EQ(f64(4664), 2.5);
    EXPECT_EQ(i32(4824), -1);
    EXPECT_EQ(i32(4828), -1);
    // The active layer and the construction layer exist, and so does the first view.
    EXPECT_TRUE(Db_RecordExists(33, 1, 1));
    // The same number as the value checked at byte 4656.
    EXPECT_TRUE(Db_RecordExists(33, 1, 9999));
    EXPECT_TRUE(Db_RecordExists(22, 1, 1));
    EXPECT_EQ(Db_Header()->windowViews[0], 1);
}

TEST_F(Session, WheelPostsZoomCommandsToTheActiveView)
{
    ASSERT_TRUE(Start("", {}));
    HWND view = View_ActiveWindow();
    ASSERT_NE(view, 0u);
    struct Case {
        int16_t delta;
        WPARAM command;
    } cases[] = {{120, 2269}, {-120, 2270}, {0, 2270}};
    // A delta above zero gives 2269; zero falls in with the negative ones.
    for (const Case& c : cases) {
        // The delta travels in the high word. The cast keeps its 16 bits, so -120 goes as 0xFF88
        // and has to be read back as signed.
        Win_SendMessage(App_MainWindow(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<uint16_t>(c.delta)), 0);
        MSG m;
        // The command is posted to the view, so it is taken from that window's queue. Removing it
        // leaves the next case only its own message.
        ASSERT_TRUE(Win_PeekMessage(&m, view, WM_COMMAND, WM_COMMAND, PM_REMOVE)) << c.delta;
        EXPECT_EQ(m.wParam, c.command) << c.delta;
    }
}

TEST_F(Session, AnalysisMessagesAreObeyedOnlyFromTheStartedProcess)
{
    ASSERT_TRUE(Start("", {}));
    const UINT notify = App_RegisteredMessage(APP_MSG_ANALYSIS_NOTIFY);
    // With 0 the messages below would test nothing.
    ASSERT_NE(notify, 0u);
    // Posted by anyone: ignored.
    Win_SendMessage(App_MainWindow(), notify, 0, 'x');
    EXPECT_STREQ(App_NotifyFileName(), "");
    App_SetAnalysisProcess(4321);
    EXPECT_FALSE(App_DeliverAnalysisMessage(1234, notify, 0, 'y'));
    EXPECT_STREQ(App_NotifyFileName(), "");
    // One character a message: wParam is the position, lParam the character, and a zero character
    // ends the name. 'o' at 0, 'k' at 1 and 0 at 2 give "ok".
    EXPECT_TRUE(App_DeliverAnalysisMessage(4321, notify, 0, 'o'));
    EXPECT_TRUE(App_DeliverAnalysisMessage(4321, notify, 1, 'k'));
    EXPECT_TRUE(App_DeliverAnalysisMessage(4321, notify, 2, 0));
    EXPECT_STREQ(App_NotifyFileName(), "ok");
    // The message sent straight to the window and the one from process 1234; the three accepted
    // ones do not count.
    EXPECT_EQ(App_IgnoredAnalysisMessages(), 2);
}

TEST_F(Session, CrashSaveKeepsUnsavedWork)
{
    ASSERT_TRUE(WriteMarkerModel(dir.File("orig.mod"), 1));
    ASSERT_TRUE(Start("", {"orig.mod"}));
    ASSERT_TRUE(WriteMarkerPoint(2));
    App_CrashSave();
    // The folder holds no backup yet, so the first number is taken.
    EXPECT_EQ(std::string(App_CrashSaveName()), dir.File("back000.mod"));
    App_DiscardModel();
    bool mark = false;
    EXPECT_TRUE(ReadMarkerModel(dir.File("back000.mod"), 2, &mark));
    // The mark tells a crash save from an ordinary model file, which reads back without it.
    EXPECT_TRUE(mark);
    EXPECT_FALSE(ReadMarkerModel(dir.File("orig.mod"), 2, nullptr));
}

TEST_F(Session, CrashSaveOfAReadOnlyModelLeavesTheModelFileAlone)
{
    ASSERT_TRUE(WriteMarkerModel(dir.File("orig.mod"), 1));
    ASSERT_TRUE(Start("", {"-R", "orig.mod"}));
    ASSERT_TRUE(WriteMarkerPoint(9));
    App_CrashSave();
    EXPECT_EQ(std::string(App_CrashSaveName()), dir.File("back000.mod"));
    App_ResetSession();
    // Both the saved model and the change made since are in the backup; the model file is as it was.
    EXPECT_TRUE(ReadMarkerModel(dir.File("back000.mod"), 1, nullptr));
    EXPECT_TRUE(ReadMarkerModel(dir.File("back000.mod"), 9, nullptr));
    EXPECT_FALSE(ReadMarkerModel(dir.File("orig.mod"), 9, nullptr));
}

TEST_F(Session, CrashSaveOfAModelWorkedOnInPlaceLeavesItsFileAlone)
{
    ASSERT_TRUE(WriteMarkerModel(dir.File("orig.mod"), 1));
    // With no scratch file the program works in orig.mod itself, so the crash save must not treat
    // that file as its own output.
    ASSERT_TRUE(Start("[TARKO]\nUseScratchFile=0\n", {"orig.mod"}));
    ASSERT_FALSE(Model_ScratchInUse());
    ASSERT_TRUE(WriteMarkerPoint(3));
    App_CrashSave();
    EXPECT_EQ(std::string(App_CrashSaveName()), dir.File("back000.mod"));
    App_DiscardModel();
    App_ResetSession();
    bool mark = false;
    EXPECT_TRUE(ReadMarkerModel(dir.File("back000.mod"), 3, &mark));
    EXPECT_TRUE(mark);
    // Checks the original point and the missing mark, not the absence of point 3, as the model was
    // being worked on in this very file. mark is still true from the backup, so false must come
    // from this read.
    EXPECT_TRUE(ReadMarkerModel(dir.File("orig.mod"), 1, &mark));
    EXPECT_FALSE(mark);
}

TEST_F(Session, CrashSaveGoesBesideTheWorkingFileWhenItsFolderTakesNoFile)
{
    ASSERT_TRUE(Start("", {}));
    ASSERT_TRUE(WriteMarkerPoint(5));
    // The backup folder was removed while the model was open; the working file's folder is left.
    setenv("TEMP", dir.File("gone").c_str(), 1);
    // Start prepared the crash save with the old TEMP; it is prepared again so that the missing
    // folder counts. TMPDIR still names the test's folder, where the backup then lands.
    App_PrepareCrashSave();
    App_CrashSave();
    EXPECT_EQ(std::string(App_CrashSaveName()), dir.File("back000.mod"));
    App_DiscardModel();
    bool mark = false;
    EXPECT_TRUE(ReadMarkerModel(dir.File("back000.mod"), 5, &mark));
    EXPECT_TRUE(mark);
}

TEST_F(Session, CrashSaveWithEveryNumberTakenUsesTheLastName)
{
    // Takes back000.mod to back999.mod, every three-digit number. Empty files are enough, since
    // only the names matter.
    for (int i = 0; i < 1000; i++) {
        char name[32];
        std::snprintf(name, sizeof name, "back%03d.mod", i);
        WriteTextFile(dir.File(name), "");
    }
    ASSERT_TRUE(Start("", {}));
    // Nothing was changed in this model: a crash save writes a backup all the same.
    App_CrashSave();
    EXPECT_STREQ(App_CrashSaveName(), "~backup.mod");
    EXPECT_TRUE(FileExists(dir.File("~backup.mod")));
}

TEST_F(Session, AutomaticProgramFileRunsOnlyWhenNothingElseDid)
{
    WriteTextFile(dir.File("auto.prg"), "");
    WriteTextFile(dir.File("go.prg"), "");
    ASSERT_TRUE(WriteMarkerModel(dir.File("m.mod"), 1));
    struct Case {
        const char* ini;
        std::vector<std::string> words;
        bool autoRan;
    } cases[] = {
        {"[TARKO]\nAutoPlayFile=auto\n", {}, true},
        {"[TARKO]\nAutoPlayFile=auto\n", {"m.mod"}, true},
        {"[TARKO]\nAutoPlayFile=auto\n", {"-P", "go"}, false},
        {"[TARKO]\nAutoPlayFile=auto\nAutoPlayNew=1\n", {}, true},
        {"[TARKO]\nAutoPlayFile=auto\nAutoPlayNew=1\n", {"m.mod"}, false},
    };
    // Each case is a full start in the same process, so the model and session of one must be gone
    // before the next.
    for (const Case& c : cases) {
        ASSERT_TRUE(Start(c.ini, c.words));
        // AutoPlayNew=1 narrows the automatic file to new models: the start without words still
        // runs it, the one with m.mod does not.
        EXPECT_EQ(App_AutoPlayRan(), c.autoRan) << c.ini << (c.words.empty() ? "" : c.words.back());
        App_DiscardModel();
        App_ResetSession();
    }
}

TEST_F(Session, NewerNeutralFileIsOfferedInNeutralMode)
{
    ASSERT_TRUE(WriteMarkerModel(dir.File("nm.mod"), 4));
    WriteTextFile(dir.File("nm.neu"), "");
    // A minute ahead, so that the neutral file is newer even where file times are coarse.
    struct timeval later[2] = {{std::time(nullptr) + 60, 0}, {std::time(nullptr) + 60, 0}};
    ASSERT_EQ(utimes(dir.File("nm.neu").c_str(), later), 0);
    // Nobody answers: No opens the model file itself.
    ASSERT_TRUE(Start("", {"-NEU", "nm.mod"}));
    EXPECT_EQ(Win_HeadlessAnswerCount(), 1);
    EXPECT_EQ(std::string(Model_FileName()), dir.File("nm.mod"));
    // Point 4 exists only in the model file, as the neutral file is empty.
    EXPECT_TRUE(Db_RecordExists(3, 1, 4));
}

}  // namespace

// A model whose name has two dots has its own neutral file: "p.q.mod" reads "p.q.neu" (here alone,
// so its read is offered and the new model takes the model's name) and writes it back there, never
// into "p.neu", which "p.r.mod" would share.
TEST_F(Session, NeutralModeNamesTheNeutralFileByTheLastExtension)
{
    WriteTextFile(dir.File("p.q.neu"), "");
    ASSERT_TRUE(Start("", {"-NEU", "p.q.mod"}));
    EXPECT_EQ(Win_HeadlessAnswerCount(), 1);  // the read options of p.q.neu
    EXPECT_EQ(std::string(Model_FileName()), dir.File("p.q.mod"));
    // Removed so that finding it again proves that the write below made it.
    std::remove(dir.File("p.q.neu").c_str());
    ASSERT_TRUE(App_WriteNeutralBeside());
    EXPECT_TRUE(FileExists(dir.File("p.q.neu")));
    EXPECT_FALSE(FileExists(dir.File("p.neu")));
}
