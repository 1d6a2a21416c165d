// What Undo and Redo leave on screen is what the next save writes, from the menu and from a script;
// Save As to a new name always leaves a whole model there, and one that cannot write says so.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "platform/cfb/cfb.h"
#include "tests/support/fixture_model.h"
#include "tests/support/full_device.h"
#include "tests/support/tarko_child.h"

namespace {

// Two plates meeting along x = 1, where nodes 5 and 8 repeat nodes 2 and 3: 8 nodes, 6 merged.
const char* kSeam = "material 1 E=70000 nu=0.3\nproperty 1 PLATE 1 1.0\n"
                    "node 1 0 0 0\nnode 2 1 0 0\nnode 3 1 1 0\nnode 4 0 1 0\n"
                    "node 5 1 0 0\nnode 6 2 0 0\nnode 7 2 1 0\nnode 8 1 1 0\n"
                    "element 1 PLATE Quad4 1 1 2 3 4\nelement 2 PLATE Quad4 1 5 6 7 8\n";

// Tools, Check, Coincident Nodes over all nodes, merging.
const char* kMerge = "{~1709}<@11701>1<@11702>8<OK>#OPT(N)<@13001><ON><OK>\r\n";

int NodeCount(const std::string& path)
{
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    if (!ModelDirect_Open(path.c_str(), &s)) return -1;
    int n = 0;
    for (int32_t id : Db_Ids(DBT_NODE)) n += id > 0 ? 1 : 0;
    ModelDirect_Reset();
    return n;
}

// Runs the program on the seam model in dir, beside the scripts save.bas (a save) and saveas.bas (a
// Save As to target, then a save).
TarkoRun RunOnSeam(const TempFolder& dir, const std::string& program, const std::string& target = "copy.mod")
{
    if (BuildModelFromText(kSeam, dir.File("seam.mod")) != "") return TarkoRun{};
    std::ofstream(dir.File("save.bas")) << "Print \"saved \" & zub_FileSave()\n";
    std::ofstream(dir.File("saveas.bas")) << "Print \"saved as \" & zub_FileSaveAs(\"" << target << "\")\n"
                                          << "Print \"saved \" & zub_FileSave()\n";
    std::ofstream(dir.File("p.prg"), std::ios::binary) << program << "#ECHO(program done)\r\n";
    return RunTarko(dir.path, {"seam.mod", "-P", "p.prg"});
}

}  // namespace

// Each program ends in a save of the state on screen (the last by the answer to the question that
// File Exit asks); the file named must hold it. The script save in between leaves the model
// unmodified, so only Undo or Redo can make the last save write.
TEST(UndoSaveRun, TheStateUndoOrRedoLeavesIsWhatTheNextSaveWrites)
{
    const std::string undone = std::string(kMerge) + "#RUN(save.bas)\r\n{TU}\r\n";
    const std::string redone = std::string(kMerge) + "{TU}\r\n#RUN(save.bas)\r\n{TR}\r\n";
    const struct {
        const char* name;
        std::string program;
        const char* file;  // written by the last save
        int nodes;
        const char* step;     // "Undoing" or "Redoing"
        const char* printed;  // after it
    } cases[] = {
        {"undo then File Save", undone + "{FS}\r\n", "seam.mod", 8, "Undoing", "Saving Database..."},
        {"undo then script save", undone + "#RUN(save.bas)\r\n", "seam.mod", 8, "Undoing", "Saving Database..."},
        {"undo then script Save As", undone + "#RUN(saveas.bas)\r\n", "copy.mod", 8, "Undoing", "saved as -1"},
        {"undo then File Exit, Yes to the save question", undone + "{FX}<Enter>\r\n", "seam.mod", 8, "Undoing",
         "Saving Database..."},
        {"redo then File Save", redone + "{FS}\r\n", "seam.mod", 6, "Redoing", "Saving Database..."},
        {"redo then script Save As", redone + "#RUN(saveas.bas)\r\n", "copy.mod", 6, "Redoing", "saved as -1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const TarkoRun run = RunOnSeam(dir, c.program);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("saved -1"), std::string::npos) << run.out;
        const size_t step = run.out.rfind(c.step);
        ASSERT_NE(step, std::string::npos) << run.out;
        EXPECT_NE(run.out.find(c.printed, step), std::string::npos) << run.out;
        EXPECT_EQ(NodeCount(dir.File(c.file)), c.nodes);
    }
}

// Save As of a model unchanged since its last save, by script and by the menu: the new file is a
// whole model.
TEST(UndoSaveRun, SaveAsOfAnUnchangedModelWritesTheNewFile)
{
    const struct {
        const char* name;
        const char* program;
    } cases[] = {
        {"script", "#RUN(save.bas)\r\n#RUN(saveas.bas)\r\n"},
        {"menu", "{FS}\r\n{FA}copy.mod<OK>\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const TarkoRun run = RunOnSeam(dir, c.program);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        const size_t first = run.out.find("Saving Database...");
        ASSERT_NE(first, std::string::npos) << run.out;
        EXPECT_NE(run.out.find("Saving Database...", first + 1), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("program done"), std::string::npos) << run.out;
        const TarkoRun check =
            RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"check", "copy.mod"});
        EXPECT_EQ(check.status, 0) << check.out << check.err;
        EXPECT_EQ(NodeCount(dir.File("copy.mod")), 8);
    }
}

// A script's Save As into a folder, a device or a read-only folder answers 0 with the reason, the
// run ends with status 2, and the model keeps its name: the script's next save goes to its file.
TEST(UndoSaveRun, ScriptSaveAsThatCannotWriteFailsAndSaysWhy)
{
    const struct {
        const char* name;
        const char* target;
        const char* why;
    } cases[] = {
        {"folder", "sub", "Unable to Save"},
        {"device", "null.dev", "null.dev: is a device, not a file"},
        {"read-only folder", "locked/copy.mod", "Unable to Save"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        std::filesystem::create_directory(dir.File("sub"));
        std::filesystem::create_directory(dir.File("locked"));
        std::filesystem::permissions(dir.File("locked"), std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_exec);
        if (std::string(c.name) == "read-only folder" && geteuid() == 0) {
            std::printf("read-only folder left out: the superuser writes into any folder\n");
            continue;
        }
        // The device is the test's own node of the null device.
        if (std::string(c.name) == "device" && !MakeOwnNullDevice(dir.File("null.dev"))) {
            std::printf("device left out: this test may not make one\n");
            continue;
        }
        const TarkoRun run = RunOnSeam(dir, std::string(kMerge) + "#RUN(saveas.bas)\r\n", c.target);
        EXPECT_EQ(run.status, 2) << run.out << run.err;
        EXPECT_NE(run.out.find("saved as 0"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(c.why), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("saved -1"), std::string::npos) << run.out;
        EXPECT_EQ(NodeCount(dir.File("seam.mod")), 6);
        EXPECT_TRUE(std::filesystem::is_empty(dir.File("sub")));
        std::filesystem::permissions(dir.File("locked"), std::filesystem::perms::owner_all);
        EXPECT_TRUE(std::filesystem::is_empty(dir.File("locked")));
    }
}

// Undo and Redo with nothing in the journal, at start-up and after a save, say so and change nothing.
TEST(UndoSaveRun, NothingToUndoOrRedoIsSaid)
{
    TempFolder dir;
    const TarkoRun run = RunOnSeam(dir, "{~1101}\r\n{~1102}\r\n" + std::string(kMerge) + "{FS}\r\n<C-Z>\r\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const size_t first = run.out.find("Nothing to Undo.");
    ASSERT_NE(first, std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Nothing to Redo.", first), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Nothing to Undo.", run.out.find("Saving Database...")), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Undoing"), std::string::npos) << run.out;
    EXPECT_EQ(NodeCount(dir.File("seam.mod")), 6);
}

// Ctrl+Y repeats an Undo as an Undo of its own: two deletes undone, one of them by Ctrl+Y, come
// back with two Redos, and the saved plate holds what the second Redo left.
TEST(UndoSaveRun, AnUndoRepeatedByCtrlYKeepsWhatRedoBringsBack)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("plate_4x4.txt", dir.File("plate.mod")), "");
    std::ofstream(dir.File("redo.prg"), std::ios::binary) << "{~1609}<@11701>1<@11702>4<OK>#OPT(Y)\r\n"
                                                              "{~1609}<@11701>5<@11702>8<OK>#OPT(Y)\r\n"
                                                              "{~1101}\r\n<C-Y>\r\n{~1102}\r\n{~1102}\r\n{FS}\r\n";
    const TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "redo.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out.find("Nothing to Redo"), std::string::npos) << run.out;
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("plate.mod").c_str(), &s));
    int elements = 0;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) elements += id > 0 ? 1 : 0;
    ModelDirect_Reset();
    EXPECT_EQ(elements, 8) << "both deletes redone leave 8 of the 16 elements";
}
