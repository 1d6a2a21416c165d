// Undo and redo of commands' page changes across the undo levels, the journal's names and lock,
// exempt commands, the sandboxed redraw and undo under failing writes.
#include "tests/core/model/model_fixture.h"

#include <filesystem>

#include "core/db/model_hooks.h"
#include "platform/proc/sys_file.h"

namespace {

std::string Ext(bool undo, int32_t slot)
{
    char name[FILE_MAX_PATH];
    EXPECT_TRUE(Journal_FileName(name, sizeof name, undo, slot));
    const char* dot = strrchr(name, '.');
    return dot ? dot : "";
}

}  // namespace

class JournalTest : public ModelTest {};

TEST_F(JournalTest, FileNamesFollowTheSlot)
{
    NewModel();
    EXPECT_EQ(Ext(true, 1), ".{U1");
    EXPECT_EQ(Ext(false, 1), ".}R1");
    EXPECT_EQ(Ext(true, 11), ".{11");
    EXPECT_EQ(Ext(false, 11), ".}11");
    // Commands 11 and 21 share slot 1 with ten levels.
    Db_Header()->journalStamp = 10;
    Command(3000, "a", [] { Write(DBT_NODE, 1, 1); });
    Journal_Close();
    char name[FILE_MAX_PATH];
    Journal_FileName(name, sizeof name, true, 1);
    EXPECT_TRUE(Exists(name));
    EXPECT_EQ(Journal_Stamp(), 11);
    // The journals lie in TEMP beside the scratch file's name.
    EXPECT_EQ(std::string(name).rfind(TempDir() + "/", 0), 0u) << name;
}

TEST_F(JournalTest, StampsUsedUpLeaveCommandsUnjournalled)
{
    NewModel();
    Db_Header()->journalStamp = JOURNAL_STAMP_MAX;
    Command(3000, "a", [] { ASSERT_TRUE(Write(DBT_NODE, 1, 1)); });
    Journal_Close();
    EXPECT_EQ(Journal_Stamp(), JOURNAL_STAMP_MAX);
    EXPECT_FALSE(Undo());
    std::vector<uint8_t> r(Db_RecordSize(DBT_NODE));
    int32_t id = 1;
    EXPECT_TRUE(Db_ReadBytes(DBT_NODE, id, r.data(), 0));
    // One past the last stamp (set by hand) leaves no step for the sandboxed redraw either.
    static int32_t painted;
    painted = 0;
    Journal_SetPaintHook([] { painted++; });
    Db_Header()->journalStamp = INT32_MAX;
    Journal_RedrawSandboxed();
    EXPECT_EQ(painted, 0);
    EXPECT_EQ(Journal_Stamp(), INT32_MAX);
    Journal_SetPaintHook(nullptr);
}

TEST_F(JournalTest, UndoAndRedoAcrossAllLevels)
{
    NewModel();
    std::vector<Snapshot> states{Snap()};
    // Twelve commands: new pages, many writes to one page, deletions that free pages and sets,
    // pages taken back from the free list, and a set of another type.
    for (int32_t c = 1; c <= 12; c++) {
        Command(3000 + c, "step", [c] {
            switch (c % 4) {
            case 1:
                for (int32_t id = 1; id <= 400; id++) ASSERT_TRUE(Write(DBT_NODE, id * c, c));
                break;
            case 2:
                for (int32_t k = 0; k < 500; k++) ASSERT_TRUE(Write(DBT_NODE, 1 + k % 5, (uint32_t)(c * 1000 + k)));
                break;
            case 3:
                for (int32_t id = 1; id <= 4000; id += 3) Delete(DBT_NODE, id);
                ASSERT_TRUE(Write(DBT_ELEMENT, 7 * c, c, 2));
                break;
            default:
                for (int32_t id = 1; id <= 300; id++) ASSERT_TRUE(Write(DBT_ELEMENT, id, c));
                Db_DeleteSet(DBT_ELEMENT, 2);
                break;
            }
        });
        states.push_back(Snap());
    }
    Journal_Close();
    ASSERT_EQ(Journal_Available(), 10);
    ASSERT_TRUE(Consistent());
    for (int32_t k = 1; k <= 10; k++) {
        ASSERT_TRUE(Undo()) << k;
        ASSERT_EQ(Diff(Snap(), states[(size_t)(12 - k)]), "") << "after undo " << k;
        ASSERT_TRUE(Consistent());
    }
    EXPECT_FALSE(Undo());  // only ten levels are kept
    EXPECT_EQ(Diff(Snap(), states[2]), "");
    for (int32_t k = 1; k <= 10; k++) {
        ASSERT_TRUE(Redo()) << k;
        ASSERT_EQ(Diff(Snap(), states[(size_t)(2 + k)]), "") << "after redo " << k;
        ASSERT_TRUE(Consistent());
    }
    EXPECT_FALSE(Redo());
    // An undone command can be undone again after its redo; a new command drops the redo.
    ASSERT_TRUE(Undo());
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Journal_RedoCount(), 2);
    Command(4000, "new", [] { ASSERT_TRUE(Write(DBT_POINT, 5, 5)); });
    Snapshot afterNew = Snap();
    EXPECT_EQ(Journal_RedoCount(), 0);
    EXPECT_FALSE(Redo());
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Diff(Snap(), states[10]), "");
    ASSERT_TRUE(Redo());
    EXPECT_EQ(Diff(Snap(), afterNew), "");
    // The model as saved and reopened holds the state reached.
    std::string path = dir + "/undone.mod";
    Model_SetTitle(path.c_str(), false);
    ASSERT_TRUE(Model_CloseFile(true));
    OpenModel(path);
    EXPECT_EQ(Diff(Snap(), afterNew), "");
}

TEST_F(JournalTest, PageJournalledOnceWithItsStateBeforeTheCommand)
{
    NewModel();
    Command(3001, "first", [] { ASSERT_TRUE(Write(DBT_NODE, 3, 1)); });
    Snapshot before = Snap();
    Journal_Close();
    char name[FILE_MAX_PATH];
    Journal_FileName(name, sizeof name, true, 2);
    Command(3002, "many", [] {
        for (uint32_t k = 0; k < 1000; k++) ASSERT_TRUE(Write(DBT_NODE, 3, 100 + k));
    });
    Journal_Close();
    int64_t size = 0;
    bool folder = false;
    ASSERT_TRUE(Sys_PathInfo(name, &size, &folder));
    EXPECT_EQ(size, JOURNAL_HEADER_BYTES + 2 * 24 + 1 * 16 + DB_PAGE_SIZE);  // one page image
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Diff(Snap(), before), "");
}

TEST_F(JournalTest, ExemptCommandsJoinThePreviousStep)
{
    NewModel();
    Snapshot before = Snap();
    Command(3001, "make", [] { ASSERT_TRUE(Write(DBT_NODE, 1, 1)); });
    Command(2001, "Redraw", [] { ASSERT_TRUE(Write(DBT_VIEW, 1, 1)); });
    Journal_Close();
    EXPECT_EQ(Journal_Available(), 1);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Diff(Snap(), before), "");
    // Save, Open and the like forget the history; help leaves it.
    Command(3002, "again", [] { ASSERT_TRUE(Write(DBT_NODE, 2, 2)); });
    Command(2100, "Help", [] {});
    EXPECT_GE(Journal_Available(), 1);
    char name[FILE_MAX_PATH];
    ASSERT_TRUE(Journal_FileName(name, sizeof name, true, Journal_Stamp() % 10));
    EXPECT_TRUE(Exists(name));
    Command(1003, "Save", [] {});
    EXPECT_EQ(Journal_Available(), 0);
    EXPECT_FALSE(Exists(name));  // Save deletes the journal files
    EXPECT_FALSE(Undo());
}

// Undo and redo after a save leave a modified model whose next save keeps their state, also when
// the step holds no page image (a record on a page new at the end of the data: the directory alone).
TEST_F(JournalTest, UndoAndRedoAreChangesTheNextSaveKeeps)
{
    const std::string path = dir + "/steps.mod";
    NewModel();
    Model_SetTitle(path.c_str(), false);
    ASSERT_TRUE(Model_Save(false));
    Snapshot empty = Snap();
    Command(3001, "make", [] { ASSERT_TRUE(Write(DBT_NODE, 1, 1)); });
    Snapshot made = Snap();
    Journal_Close();
    ASSERT_TRUE(Model_Save(false));
    ASSERT_FALSE(Db_IsModified());
    ASSERT_TRUE(Undo());
    EXPECT_TRUE(Db_IsModified());
    ASSERT_TRUE(Model_Save(false));
    const std::string undone = dir + "/undone.mod";
    std::filesystem::copy_file(path, undone);
    ASSERT_TRUE(Redo());
    EXPECT_TRUE(Db_IsModified());
    ASSERT_TRUE(Model_CloseFile(true));
    OpenModel(path);
    EXPECT_EQ(Diff(Snap(), made), "");
    ASSERT_TRUE(Model_CloseFile(false));
    OpenModel(undone);
    EXPECT_EQ(Diff(Snap(), empty), "");
}

TEST_F(JournalTest, LevelsZeroJournalsNothing)
{
    Core_Settings().UndoLevels = 0;
    NewModel();
    Command(3001, "make", [] { ASSERT_TRUE(Write(DBT_NODE, 1, 1)); });
    Journal_Close();
    EXPECT_EQ(Journal_Available(), 0);
    EXPECT_FALSE(Undo());
    EXPECT_EQ(Journal_Stamp(), 0);
}

TEST_F(JournalTest, SandboxedRedrawLeavesNoChange)
{
    static int32_t painted = 0;
    painted = 0;
    Journal_SetPaintHook([] {
        painted++;
        Write(DBT_VIEW, 1, 999);                                                // an existing record changed
        for (int32_t id = 1; id <= 200; id++) Write(DBT_NODE, 5000 + id, 999);  // new pages
    });
    NewModel();
    Command(3001, "views", [] {
        ASSERT_TRUE(Write(DBT_VIEW, 1, 1));
        ASSERT_TRUE(Write(DBT_NODE, 1, 1));
    });
    Snapshot made = Snap();
    Command(3002, "more", [] { ASSERT_TRUE(Write(DBT_NODE, 2, 2)); });
    Journal_Close();
    ASSERT_TRUE(Undo());
    EXPECT_EQ(painted, 1);
    EXPECT_EQ(Diff(Snap(), made), "");
    EXPECT_TRUE(Consistent());
    ASSERT_TRUE(Redo());
    EXPECT_EQ(painted, 2);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Diff(Snap(), made), "");
    char name[FILE_MAX_PATH];
    ASSERT_TRUE(Journal_FileName(name, sizeof name, true, 0));
    EXPECT_FALSE(Exists(std::string(name, strrchr(name, '.')) + ".und"));
}

TEST_F(JournalTest, AnotherSessionsLockGivesOwnJournalNames)
{
    NewModel();
    // Another session holds the lock of the journal names this model would take.
    const char* base = strrchr(Model_ScratchName(), '/') + 1;
    std::string stem = TempDir() + "/" + std::string(base, strchr(base, '.'));
    int32_t err = 0;
    int32_t other = Sys_OpenFile((stem + ".{L").c_str(), SYS_OPEN_CREATE, SYS_SHARE_NONE, true, &err);
    ASSERT_NE(other, SYS_INVALID_HANDLE);
    Command(3001, "make", [] { ASSERT_TRUE(Write(DBT_NODE, 1, 1)); });
    Journal_Close();
    char name[FILE_MAX_PATH];
    Journal_FileName(name, sizeof name, true, 1);
    EXPECT_EQ(std::string(name), stem + "~1.{U1");
    EXPECT_TRUE(Exists(name));
    ASSERT_TRUE(Undo());
    Sys_CloseFile(other);
    // Closing the model deletes this session's journals and its lock.
    ASSERT_TRUE(Model_CloseFile(false));
    EXPECT_FALSE(Exists(name));
    EXPECT_FALSE(Exists(stem + "~1.{L"));
}

// Every write of an undo failed in turn: the model is wholly before or wholly after the undo.
TEST_F(JournalTest, FailedWriteDuringUndoLeavesNoMix)
{
    NewModel();
    Command(3001, "base", [] {
        for (int32_t id = 1; id <= 600; id++) ASSERT_TRUE(Write(DBT_NODE, id, 1));
    });
    Snapshot before = Snap();
    Command(3002, "change", [] {
        for (int32_t id = 1; id <= 600; id += 2) ASSERT_TRUE(Write(DBT_NODE, id, 2));
        for (int32_t id = 2; id <= 600; id += 4) ASSERT_TRUE(Delete(DBT_NODE, id));
        for (int32_t id = 1; id <= 100; id++) ASSERT_TRUE(Write(DBT_ELEMENT, id, 2));
    });
    Journal_Close();
    Snapshot after = Snap();
    int32_t failedUndos = 0;
    for (int64_t n = 1;; n++) {
        FailingIo::Arm(n);
        bool undone = Undo();
        FailingIo::Disarm();
        ASSERT_TRUE(Consistent()) << n;
        Snapshot now = Snap();
        if (undone) {
            ASSERT_EQ(Diff(now, before), "") << n;
            if (FailingIo::failures == 0) break;  // no write left to fail
            ASSERT_TRUE(Redo());
        } else {
            ASSERT_EQ(Diff(now, after), "") << "mixed state after failing write " << n;
            failedUndos++;
        }
        ASSERT_EQ(Diff(Snap(), after), "");
        ASSERT_LT(n, 1000);
    }
    EXPECT_GT(failedUndos, 3);
    // Redo under failing writes likewise.
    for (int64_t n = 1;; n++) {
        FailingIo::Arm(n);
        bool redone = Redo();
        FailingIo::Disarm();
        ASSERT_TRUE(Consistent()) << n;
        if (redone) {
            ASSERT_EQ(Diff(Snap(), after), "") << n;
            if (FailingIo::failures == 0) break;
            ASSERT_TRUE(Undo());
        } else {
            ASSERT_EQ(Diff(Snap(), before), "") << n;
        }
        ASSERT_LT(n, 1000);
    }
}

// The solid engines keep their undo states in step: a checkpoint per command and before the first
// undo of a row, a move to the checkpoint on undo and redo, and a refused checkpoint drops the history.
TEST_F(JournalTest, EnginesKeptInStep)
{
    static std::vector<std::string> calls;
    static bool refuse = false;
    calls.clear();
    refuse = false;
    Journal_SetEngineHooks(
        [](int32_t slot, int32_t count) {
            calls.push_back("cp " + std::to_string(slot) + "/" + std::to_string(count));
            return !refuse;
        },
        [](int32_t back, int32_t here, int32_t ahead, int32_t direction) {
            calls.push_back("go " + std::to_string(back) + " " + std::to_string(here) + " " + std::to_string(ahead) +
                            " " + std::to_string(direction));
        });
    NewModel();
    Command(3001, "a", [] { ASSERT_TRUE(Write(DBT_NODE, 1, 1)); });
    Command(3002, "b", [] { ASSERT_TRUE(Write(DBT_NODE, 2, 2)); });
    ASSERT_TRUE(Undo());
    ASSERT_TRUE(Redo());
    std::vector<std::string> want{"cp 1/11", "cp 2/11", "cp 3/11", "go 2 3 4 0", "go 1 2 3 1"};
    EXPECT_EQ(calls, want);
    refuse = true;
    // The command after the last possible redo skips its checkpoint (the redo left it in place).
    Command(3003, "c", [] { ASSERT_TRUE(Write(DBT_NODE, 3, 3)); });
    EXPECT_EQ(calls.size(), want.size());
    Command(3004, "d", [] { ASSERT_TRUE(Write(DBT_NODE, 4, 4)); });
    Journal_Close();
    EXPECT_EQ(Journal_Available(), 0);
    EXPECT_FALSE(Undo());
}

// Commands that change only selection lists, the last selections and the views open no step: an
// undo after one takes back the command before it whole, with the lists as they were before that
// command, and a redo after one still brings back each undone step. The lists take pages new at
// the data's end and pages other commands freed, and they are deleted again as a command's scratch
// lists are.
TEST_F(JournalTest, CommandsThatChangeNoModelDataOpenNoStep)
{
    NewModel();
    const auto modelOnly = [](const Snapshot& s) {
        Snapshot m;
        for (const auto& [k, v] : s)
            if (k.rfind("stats/", 0) == 0 || Journal_IsModelType(std::stoi(k))) m[k] = v;
        return m;
    };
    const auto selectOnly = [](int32_t c, int32_t last = 3000) {
        for (int32_t id = 1; id <= last; id += 2) ASSERT_TRUE(Write(78, id, (uint32_t)c));  // many pages
        ASSERT_TRUE(Write(77, c, (uint32_t)c, 8));
        ASSERT_TRUE(Write(DBT_VIEW, 1, (uint32_t)c));
        Db_DeleteSet(78, 1);
    };
    std::vector<Snapshot> states{Snap()};
    for (int32_t c = 1; c <= 6; c++) {
        Command(3000 + c, "step", [c] {
            if (c % 3 == 0) {
                for (int32_t id = 1; id <= 4000; id++) Delete(DBT_NODE, id);  // pages to the free list
            } else {
                for (int32_t id = 1; id <= 800; id++) ASSERT_TRUE(Write(DBT_NODE, id * c, (uint32_t)c));
            }
        });
        Journal_Close();
        const int32_t available = Journal_Available();
        Command(3100 + c, "select", [&] { selectOnly(c); });
        Journal_Close();
        EXPECT_EQ(Journal_Available(), available) << "a selection made a step";
        states.push_back(Snap());
    }
    ASSERT_TRUE(Consistent());
    for (int32_t k = 1; k <= 3; k++) {
        ASSERT_TRUE(Undo()) << k;
        // the step before the last selection, and that selection, taken back
        EXPECT_EQ(Diff(Snap(), states[(size_t)(6 - k)]), "") << "after undo " << k;
        ASSERT_TRUE(Consistent());
        Command(3200 + k, "select", [&] { selectOnly(100 + k, 40000); });  // past the free pages
    }
    for (int32_t k = 1; k <= 3; k++) {
        EXPECT_EQ(Journal_RedoCount(), 4 - k);
        ASSERT_TRUE(Redo()) << k;
        EXPECT_EQ(Diff(modelOnly(Snap()), modelOnly(states[(size_t)(3 + k)])), "") << "after redo " << k;
        ASSERT_TRUE(Consistent());
        Command(3300 + k, "select", [&] { selectOnly(200 + k); });
    }
    EXPECT_FALSE(Redo());
    for (int32_t k = 1; k <= 6; k++) {
        ASSERT_TRUE(Undo()) << k;
        EXPECT_EQ(Diff(modelOnly(Snap()), modelOnly(states[(size_t)(6 - k)])), "") << "undo again " << k;
        ASSERT_TRUE(Consistent());
    }
    EXPECT_FALSE(Undo());
}

// A command that changes the model and is then rolled back leaves the journal as if it had never
// run: every level below it can still be undone, and the step undone before it redone, though it
// took pages past the data's end that the redo needs and changed selections after the rollback.
// A command that changes the model again after its rollback keeps its step.
TEST_F(JournalTest, ACommandRolledBackLeavesUndoAndRedoAsTheyWere)
{
    NewModel();
    const int32_t levels = Journal_Levels();
    ASSERT_GE(levels, 2);
    std::vector<Snapshot> states{Snap()};
    for (int32_t c = 1; c <= levels; c++) {  // every level used: the oldest one's slot is the next step's
        Command(3000 + c, "step", [c] {
            for (int32_t id = 1; id <= 300; id++) ASSERT_TRUE(Write(DBT_NODE, id + 1000 * c, (uint32_t)c));
        });
        states.push_back(Snap());
    }
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Diff(Snap(), states[(size_t)levels - 1]), "");
    for (int32_t round = 1; round <= 2; round++) {
        Command(3100 + round, "rolled back", [round] {
            for (int32_t id = 1; id <= 3000; id++) ASSERT_TRUE(Write(DBT_NODE, id + 100000, (uint32_t)round));
            ASSERT_TRUE(Journal_RollBackCommand());
            ASSERT_TRUE(Write(78, 1, (uint32_t)round));  // a selection after the rollback
        });
        Journal_Close();
        SCOPED_TRACE(round);
        EXPECT_EQ(Journal_RedoCount(), 1);
        EXPECT_EQ(Journal_Available(), levels);
        ASSERT_TRUE(Consistent());
    }
    ASSERT_TRUE(Redo());
    EXPECT_EQ(Diff(Snap(), states[(size_t)levels]), "");
    for (int32_t k = 1; k <= levels; k++) {
        ASSERT_TRUE(Undo()) << k;
        Snapshot now = Snap(), want = states[(size_t)(levels - k)];
        now.erase("78/1/1");
        EXPECT_EQ(Diff(now, want), "") << "undo " << k;
        ASSERT_TRUE(Consistent());
    }
    EXPECT_FALSE(Undo());
    // changed again after the rollback: a step of its own, Redo gone
    for (int32_t k = 1; k <= levels; k++) ASSERT_TRUE(Redo());
    ASSERT_TRUE(Undo());
    Command(3200, "rolled back, then changed", [] {
        ASSERT_TRUE(Write(DBT_NODE, 1, 7));
        ASSERT_TRUE(Journal_RollBackCommand());
        ASSERT_TRUE(Write(DBT_NODE, 2, 7));
    });
    Journal_Close();
    EXPECT_EQ(Journal_RedoCount(), 0);
    ASSERT_TRUE(Undo());
    Snapshot now = Snap();
    now.erase("78/1/1");
    EXPECT_EQ(Diff(now, states[(size_t)levels - 1]), "");
}

// A solid engine started under a command marks every slot with its bodies as they are (none): the
// steps before it stay undoable though the command drops what Redo could bring back, and its first
// change takes no checkpoint of its own (the bodies may be new by then). With the engine loaded
// before a step, dropping Redo still forgets the levels below it.
TEST_F(JournalTest, AnEngineStartedUnderACommandKeepsTheStepsBeforeIt)
{
    static bool loaded = false;
    static std::vector<std::string> calls;
    loaded = false;
    calls.clear();
    ModelHooks hooks{};
    hooks.anyEngineLoaded = [] { return loaded; };
    Model_InstallHooks(hooks);
    NewModel();
    std::vector<Snapshot> states{Snap()};
    Command(3001, "a", [] { ASSERT_TRUE(Write(DBT_NODE, 1, 1)); });
    states.push_back(Snap());
    Command(3002, "b", [] { ASSERT_TRUE(Write(DBT_NODE, 2, 2)); });
    ASSERT_TRUE(Undo());
    Command(3003, "c", [] {
        loaded = true;
        Journal_SetEngineHooks(
            [](int32_t slot, int32_t) {
                calls.push_back("cp " + std::to_string(slot));
                return true;
            },
            [](int32_t back, int32_t, int32_t, int32_t) { calls.push_back("go " + std::to_string(back)); });
        Journal_EngineStarted();
        ASSERT_TRUE(Write(DBT_NODE, 3, 3));
    });
    Journal_Close();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Journal_Available(), 2);
    EXPECT_EQ(Journal_RedoCount(), 0);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Diff(Snap(), states[1]), "");
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Diff(Snap(), states[0]), "");
    EXPECT_FALSE(Undo());
    ASSERT_TRUE(Redo());
    ASSERT_TRUE(Redo());
    ASSERT_TRUE(Undo());
    Command(3004, "d", [] { ASSERT_TRUE(Write(DBT_NODE, 4, 4)); });
    Journal_Close();
    EXPECT_EQ(Journal_Available(), 1);  // d's own
    Journal_SetEngineHooks(nullptr, nullptr);
    Model_ResetHooks();
}
