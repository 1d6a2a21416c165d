// The pick list file, the engine libraries and the Geometry Engine dialog, and the Sketch
// dialog's scratch boundary.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "core/shell.h"
#include "core/util/file_util.h"
#include "input/engine_picklist_sketch.h"
#include "solids/binding/solid_bodies.h"
#include "tests/input/select_fixture.h"
#include "tests/support/tarko_child.h"

namespace {

// Runs each pick-list test with the model's temporary folder as the working directory, so the
// relative file name the code writes lands where the test looks. The tests queue all keystrokes
// first and then make the call that opens the selection dialog, which reads them from the queue.
class PickListTest : public SelectTest {
protected:
    void SetUp() override
    {
        SelectTest::SetUp();
        // Has to follow the base set-up, which creates dir and saves the old working directory;
        // the base tear-down goes back there before it deletes the folder.
        ASSERT_EQ(chdir(dir.c_str()), 0);
    }
    // Copies node 1 under a new ID, so node 1 must exist. A failed ASSERT here only leaves this
    // helper; the calling test runs on.
    void AddNode(int32_t id)
    {
        uint8_t record[256] = {};
        int32_t one = 1;
        ASSERT_TRUE(Db_ReadBytes(DBT_NODE, one, record, 0, 1));
        ASSERT_TRUE(Put(DBT_NODE, 1, id, record));
    }
};

// The IDs are entered as 5, 70000, 3 but must come out ascending. 70000 does not fit in 16 bits
// (bytes 70 11 01 00), so a truncated write would show.
TEST_F(PickListTest, SelectedIdsAreWrittenAsLittleEndianIntegers)
{
    AddNode(70000);
    Alt('I');
    Type("5");
    Alt('M');
    Alt('I');
    Type("70000");
    Alt('M');
    Alt('I');
    Type("3");
    Alt('O');
    Pick_WriteListFile(0, DBT_NODE);
    ASSERT_TRUE(std::filesystem::exists(dir + "/~PICKENT.ZUB"));
    // Three IDs of 4 bytes each: the file has no header or count.
    EXPECT_EQ(std::filesystem::file_size(dir + "/~PICKENT.ZUB"), 12u);
    const TarkoRun py =
        RunBuiltProgram("/usr/bin/python3", dir,
                        {"-c", "import struct; print(*struct.unpack('<3i', open('~PICKENT.ZUB', 'rb').read()))"});
    EXPECT_EQ(py.status, 0) << py.err;
    EXPECT_EQ(py.out, "3 5 70000\n");

    // A cancelled selection after that leaves no file, and so does a bad type from outside.
    Escape();
    // The list of the first call is still on disk here, so its absence afterwards shows that it
    // was deleted.
    Pick_WriteListFile(0, DBT_NODE);
    EXPECT_FALSE(std::filesystem::exists(dir + "/~PICKENT.ZUB"));
    std::ofstream(dir + "/~PICKENT.ZUB") << "old";
    Pick_WriteListFile(0, 0);
    EXPECT_FALSE(std::filesystem::exists(dir + "/~PICKENT.ZUB"));
}

TEST_F(PickListTest, AFileThatCannotBeCreatedIsSilent)
{
    // Opening a folder for writing fails whatever the user's permissions, even for root.
    std::filesystem::create_directory(dir + "/~PICKENT.ZUB");  // a folder of that name
    Alt('I');
    Type("5");
    Alt('O');
    Pick_WriteListFile(0, DBT_NODE);
    EXPECT_EQ(LastLine(), "1 Node(s) Selected...");  // and nothing after it
    EXPECT_TRUE(std::filesystem::is_directory(dir + "/~PICKENT.ZUB"));
}

// Points the program folder at the temporary folder, so that small dummy files can play the engine
// libraries. Folder and selected engine are global and are put back before the base tear-down
// removes the directory.
class EngineTest : public InputTest {
protected:
    std::string oldFolder;
    void SetUp() override
    {
        InputTest::SetUp();
        oldFolder = File_ProgramFolder();
        File_SetProgramFolder(dir.c_str());
        Kernel_Select(-1);
    }
    void TearDown() override
    {
        File_SetProgramFolder(oldFolder.c_str());
        Kernel_Select(-1);
        InputTest::TearDown();
    }
};

TEST_F(EngineTest, LibrariesAreRegularFilesOfTheCandidateNames)
{
    EXPECT_FALSE(Dlg_EngineLibraryPresent("acisengine"));
    std::ofstream(dir + "/libacisengine.so") << "x";
    std::filesystem::create_directory(dir + "/paraengine.dll");
    EXPECT_TRUE(Dlg_EngineLibraryPresent("acisengine"));
    EXPECT_FALSE(Dlg_EngineLibraryPresent("paraengine"));
    // The folder paraengine.dll is still there, so the search must go on past an unsuitable
    // candidate to the next name.
    std::ofstream(dir + "/libparaengine.sl") << "x";
    EXPECT_TRUE(Dlg_EngineLibraryPresent("paraengine"));
}

TEST_F(EngineTest, OnlyInstalledEnginesCanBeChosen)
{
    Kernel_Select(0);  // on at start, but its library is missing
    Alt('P');
    Enter();
    Dlg_GeometryEngineCmd();
    EXPECT_EQ(Kernel_Selected(), -1);
    EXPECT_EQ(LastLine(), "Geometry Engine is off.");

    std::ofstream(dir + "/libacisengine.so") << "x";
    Alt('A');
    Enter();
    Dlg_GeometryEngineCmd();
    EXPECT_EQ(Kernel_Selected(), 1);
    EXPECT_EQ(LastLine(), "Geometry Engine is on.");
    Escape();
    Dlg_GeometryEngineCmd();
    EXPECT_EQ(Kernel_Selected(), 1);
}

bool g_built = false;
// Stands in for the boundary command and reports success; g_built turns true only if a nonzero
// boundary ID arrives.
bool BuildOk(HWND, int32_t boundaryId)
{
    g_built = boundaryId != 0;
    return true;
}

TEST_F(SelectTest, SketchKeepsAScratchBoundaryUntilItIsFinished)
{
    Pick_SketchReset();
    Pick_ShowSketchDialog(0, false);
    ASSERT_NE(Pick_SketchWindow(), 0u);
    const int32_t id = Pick_SketchBoundaryId();
    EXPECT_EQ(id, 99999999);
    EXPECT_TRUE(Db_RecordExists(DBT_BOUNDARY, 99999999, id));

    // Without the boundary command the build fails; the unanswered question is No: the sketch ends.
    Pick_ShowSketchDialog(0, false);
    Win_PumpMessages();
    EXPECT_EQ(Pick_SketchWindow(), 0u);
    EXPECT_EQ(Pick_SketchBoundaryId(), 0);
    // Uses the saved ID, because Pick_SketchBoundaryId() already returns 0.
    EXPECT_FALSE(Db_RecordExists(DBT_BOUNDARY, 99999999, id));

    Pick_SetSketchBoundaryCmd(BuildOk);
    Pick_ShowSketchDialog(0, true);
    Win_SendMessage(Pick_SketchWindow(), WM_COMMAND, 31903, 0);
    Win_PumpMessages();
    EXPECT_TRUE(g_built);
    EXPECT_EQ(Pick_SketchWindow(), 0u);
    Pick_SetSketchBoundaryCmd(nullptr);
}

}  // namespace

namespace {

int g_cancels = 0;
// Counts its cancels and destroys itself on the first, as a command's own dialog would.
intptr_t WaitingCurveDialog(HWND dlg, UINT msg, WPARAM w, LPARAM)
{
    if (msg == WM_COMMAND && LOWORD(w) == IDCANCEL) {
        g_cancels++;
        Win_DestroyWindow(dlg);
        return 1;
    }
    return msg == WM_INITDIALOG ? 1 : 0;
}

// Finish while a command waits in its own dialog: that dialog is cancelled first, then the
// sketch is finished.
TEST_F(SelectTest, FinishCancelsAWaitingCommandFirst)
{
    Pick_SketchReset();
    Pick_SetSketchBoundaryCmd(BuildOk);
    g_built = false;
    g_cancels = 0;
    HWND waiting = Win_CreateDialog(0, Res_FindDialog(187), WaitingCurveDialog, 0);
    ASSERT_NE(waiting, 0u);
    Pick_ShowSketchDialog(0, false);
    HWND sketch = Pick_SketchWindow();
    // For an activation, lParam names the window losing it; this tells the sketch about the
    // waiting dialog.
    Win_SendMessage(sketch, WM_ACTIVATE, WA_ACTIVE, static_cast<LPARAM>(waiting));
    Shell_SetCommandRunning(true);
    // Win_SendMessage returns after the handler has run, so a build done directly in it would
    // already show in the next check.
    Win_SendMessage(sketch, WM_COMMAND, 31903, 0);
    EXPECT_FALSE(g_built) << "not before the waiting dialog is gone";
    Win_PumpMessages();
    Shell_SetCommandRunning(false);
    EXPECT_EQ(g_cancels, 1);
    EXPECT_TRUE(g_built);
    EXPECT_EQ(Pick_SketchWindow(), 0u);
    Pick_SetSketchBoundaryCmd(nullptr);
}

}  // namespace
