// The model file's life through its scratch copy: create, open, modify, save, close and reopen;
// the saved file read by an independent reader; saves that fail at every write; scratch names.
#include "tests/core/model/model_fixture.h"
#include "tests/support/page_checks.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

namespace {

std::string s_chosen;

bool ChooseTo(char* path, int32_t*, int32_t, int32_t, int32_t)
{
    if (s_chosen.empty()) return false;
    snprintf(path, FILE_MAX_PATH, "%s", s_chosen.c_str());
    return true;
}

int32_t AnswerYes(int32_t, int32_t, const char*) { return MODEL_ANSWER_YES; }

// The major version a compound file's header names (3: 512-byte sectors, 4: 4096-byte ones).
int MajorVersion(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    char head[32] = {};
    return in.read(head, sizeof head) ? head[26] : -1;
}

}  // namespace

class ModelFileTest : public ModelTest {};

TEST_F(ModelFileTest, CreateSaveCloseReopenModifyAndReadWithOlefile)
{
    std::string path = dir + "/part.mod";
    NewModel();
    EXPECT_TRUE(Model_ScratchInUse());
    std::string scratch = Model_ScratchName();
    EXPECT_EQ(scratch.rfind(TempDir() + "/MOD", 0), 0u) << scratch;
    for (int32_t id = 1; id <= 3000; id++) ASSERT_TRUE(Write(DBT_NODE, id, 1));
    for (int32_t id = 1; id <= 500; id++) ASSERT_TRUE(Write(DBT_ELEMENT, id, 1));
    Snapshot made = Snap();

    // Untitled: the file dialog names the file; cancelling it fails the save and keeps the change.
    Model_SetChooseFileHook(ChooseTo);
    s_chosen.clear();
    EXPECT_FALSE(Model_Save(false));
    EXPECT_TRUE(Db_IsModified());
    s_chosen = path;
    ASSERT_TRUE(Model_Save(false));
    EXPECT_FALSE(Db_IsModified());
    EXPECT_EQ(std::string(Model_FileName()), path);
    EXPECT_EQ(std::string(Model_WindowTitle()).find("part - "), 0u) << Model_WindowTitle();
    ASSERT_TRUE(Model_CloseFile(true));
    EXPECT_FALSE(Exists(scratch));  // KillScratchFile

    OpenModel(path);
    EXPECT_EQ(std::string(Model_ScratchName()), TempDir() + "/part.scr");
    EXPECT_EQ(Diff(Snap(), made), "");
    for (int32_t id = 1; id <= 3000; id += 7) ASSERT_TRUE(Delete(DBT_NODE, id));
    ASSERT_TRUE(Write(DBT_MATERIAL, 4, 4));
    Snapshot changed = Snap();
    // Until saved, the model file holds the old state.
    std::string saved = ReadFile(path);
    ASSERT_TRUE(Model_Save(false));
    EXPECT_NE(ReadFile(path), saved);
    ASSERT_TRUE(Model_CloseFile(true));
    OpenModel(path);
    EXPECT_EQ(Diff(Snap(), changed), "");
    EXPECT_TRUE(Consistent());
    ASSERT_TRUE(Model_CloseFile(false));

    // The independent reader finds the storage, the three streams and the data's length.
    std::string script = dir + "/check.py";
    FILE* f = fopen(script.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs("import sys, struct, olefile\n"
          "ole = olefile.OleFileIO(sys.argv[1])\n"
          "names = sorted('/'.join(e) for e in ole.listdir())\n"
          "info = ole.openstream('Mod00000/DBInfo').read()\n"
          "data = ole.get_size('Mod00000/DBData')\n"
          "print(names, struct.unpack_from('<d', info, 0)[0], struct.unpack_from('<i', info, 4820)[0], data % 4096)\n",
          f);
    fclose(f);
    FILE* p = popen(("/usr/bin/python3 '" + script + "' '" + path + "' 2>&1").c_str(), "r");
    ASSERT_NE(p, nullptr);
    char out[512] = "";
    size_t n = fread(out, 1, sizeof out - 1, p);
    out[n] = 0;
    ASSERT_EQ(pclose(p), 0) << out;
    EXPECT_NE(strstr(out, "['Mod00000/DBData', 'Mod00000/DBDir', 'Mod00000/DBInfo'] 7.1 "), nullptr) << out;
    EXPECT_NE(strstr(out, " 0\n"), nullptr) << out;
}

TEST_F(ModelFileTest, ScratchNamesAreNeverShared)
{
    // Two models of the same base name in different folders, and a scratch file another session
    // left behind: none of them is overwritten.
    ASSERT_EQ(mkdir((dir + "/a").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((dir + "/b").c_str(), 0700), 0);
    for (const char* sub : {"/a/x.mod", "/b/x.mod"}) {
        NewModel();
        ASSERT_TRUE(Write(DBT_NODE, 1, sub[1]));
        Model_SetTitle((dir + sub).c_str(), false);
        ASSERT_TRUE(Model_CloseFile(true));
    }
    const std::string left = TempDir() + "/x.scr";
    FILE* f = fopen(left.c_str(), "w");
    fputs("left by another session", f);
    fclose(f);
    OpenModel(dir + "/a/x.mod");
    EXPECT_EQ(std::string(Model_ScratchName()), TempDir() + "/x~1.scr");
    ASSERT_TRUE(Model_CloseFile(false));
    EXPECT_EQ(ReadFile(left), "left by another session");
    // With KillScratchFile off the scratch file is kept, and a file of the kept name is not replaced.
    Core_Settings().KillScratchFile = false;
    OpenModel(dir + "/b/x.mod");
    std::string scratch = Model_ScratchName();
    ASSERT_TRUE(Model_CloseFile(false));
    EXPECT_TRUE(Exists(scratch));
    EXPECT_EQ(ReadFile(left), "left by another session");
    ASSERT_EQ(remove(left.c_str()), 0);
    ASSERT_EQ(remove(scratch.c_str()), 0);
    OpenModel(dir + "/b/x.mod");
    ASSERT_TRUE(Model_CloseFile(false));
    EXPECT_TRUE(Exists(left));  // renamed to the model's name with .scr in TEMP
}

TEST_F(ModelFileTest, OpenRefusals)
{
    Model_SetTitle((dir + "/missing.mod").c_str(), false);
    EXPECT_FALSE(Model_Open());
    EXPECT_FALSE(Model_IsOpen());
    // A file held by another program.
    std::string path = dir + "/held.mod";
    NewModel();
    Model_SetTitle(path.c_str(), false);
    ASSERT_TRUE(Model_CloseFile(true));
    CfbStorage* held = nullptr;
    ASSERT_EQ(Cfb_OpenFile(path.c_str(), CFB_OPEN_READWRITE, &held), CFB_OK);
    Model_SetTitle(path.c_str(), false);
    EXPECT_FALSE(Model_Open());
    Cfb_CloseStorage(held);
    EXPECT_TRUE(Model_Open());
}

TEST_F(ModelFileTest, ReadOnlyModelIsNeverSavedOverItsFile)
{
    std::string path = dir + "/ro.mod";
    NewModel();
    ASSERT_TRUE(Write(DBT_NODE, 1, 1));
    Model_SetTitle(path.c_str(), false);
    ASSERT_TRUE(Model_CloseFile(true));
    std::string saved = ReadFile(path);
    Model_SetReadOnly(true);
    Core_Settings().UseScratchFile = false;  // -R works through a scratch copy all the same
    OpenModel(path);
    EXPECT_TRUE(Model_ScratchInUse());
    ASSERT_TRUE(Write(DBT_NODE, 2, 2));
    EXPECT_FALSE(Model_Save(false));
    EXPECT_FALSE(Model_CloseFile(true));
    EXPECT_TRUE(Model_CloseFile(false));
    EXPECT_EQ(ReadFile(path), saved);
}

TEST_F(ModelFileTest, WithoutScratchFileTheModelFileIsWorkedOnDirectly)
{
    std::string path = dir + "/direct.mod";
    NewModel();
    Model_SetTitle(path.c_str(), false);
    ASSERT_TRUE(Model_CloseFile(true));
    Core_Settings().UseScratchFile = false;
    OpenModel(path);
    EXPECT_FALSE(Model_ScratchInUse());
    EXPECT_EQ(std::string(Model_ScratchName()), path);
    ASSERT_TRUE(Write(DBT_NODE, 9, 9));
    Snapshot s = Snap();
    ASSERT_TRUE(Model_Save(false));
    ASSERT_TRUE(Model_CloseFile(false));
    OpenModel(path);
    EXPECT_EQ(Diff(Snap(), s), "");
    // Pages that reach the file before a save (the cache written back, as it is when it fills) and
    // a close without saving: the file holds no check its pages no longer match, and opens as a
    // file without the check does; the next save gives it one again.
    ASSERT_TRUE(Write(DBT_NODE, 10, 10));
    ASSERT_TRUE(Db_FlushCache());
    ASSERT_TRUE(Model_CloseFile(false));
    testing::internal::CaptureStdout();
    OpenModel(path);
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("damaged"), std::string::npos);
    ASSERT_TRUE(Model_IsOpen());
    ASSERT_TRUE(Write(DBT_NODE, 11, 11));
    ASSERT_TRUE(Model_Save(false));
    ASSERT_TRUE(Model_CloseFile(false));
    std::string dirBytes;
    ASSERT_TRUE(PageChecks_EditStream(path, DB_STREAM_DIR, [&](std::vector<uint8_t>& d) { dirBytes.assign(d.begin(), d.end()); }));
    EXPECT_NE(dirBytes.find("PAGECHK1"), std::string::npos);
}

// Save As writes the whole model under a new name even when nothing changed; one that cannot write
// keeps the model's name and its modified flag; a model worked on in place stays open in its own
// file, which later saves still reach, and the new file holds a copy.
TEST_F(ModelFileTest, SaveAsWritesANewFileAndFailsWithoutRenaming)
{
    const std::string a = dir + "/a.mod", b = dir + "/b.mod", c = dir + "/c.mod";
    NewModel();
    ASSERT_TRUE(Write(DBT_NODE, 1, 1));
    Model_SetTitle(a.c_str(), false);
    ASSERT_TRUE(Model_Save(false));
    Snapshot first = Snap();
    ASSERT_TRUE(Model_SaveAs(b.c_str(), false));
    EXPECT_EQ(std::string(Model_FileName()), b);
    EXPECT_FALSE(Db_IsModified());
    EXPECT_FALSE(Model_SaveAs(dir.c_str(), true));  // a folder: refused
    EXPECT_EQ(std::string(Model_FileName()), b);
    EXPECT_FALSE(Db_IsModified());
    ASSERT_TRUE(Model_CloseFile(false));
    OpenModel(b);
    EXPECT_EQ(Diff(Snap(), first), "");
    ASSERT_TRUE(Model_CloseFile(false));

    Core_Settings().UseScratchFile = false;
    OpenModel(b);
    ASSERT_TRUE(Write(DBT_NODE, 2, 2));
    Snapshot second = Snap();
    ASSERT_TRUE(Model_SaveAs(c.c_str(), false));
    EXPECT_FALSE(Model_ScratchInUse());
    EXPECT_EQ(std::string(Model_FileName()), b);
    ASSERT_TRUE(Write(DBT_NODE, 3, 3));
    Snapshot third = Snap();
    ASSERT_TRUE(Model_Save(false));
    ASSERT_TRUE(Model_CloseFile(false));
    OpenModel(c);
    EXPECT_EQ(Diff(Snap(), second), "");
    ASSERT_TRUE(Model_CloseFile(false));
    OpenModel(b);
    EXPECT_EQ(Diff(Snap(), third), "");
}

TEST_F(ModelFileTest, BackupKeepsThePreviousFile)
{
    std::string path = dir + "/b.mod";
    NewModel();
    ASSERT_TRUE(Write(DBT_NODE, 1, 1));
    Model_SetTitle(path.c_str(), false);
    ASSERT_TRUE(Model_CloseFile(true));
    std::string first = ReadFile(path);
    Core_Settings().MakeModelBackup = true;
    OpenModel(path);
    ASSERT_TRUE(Write(DBT_NODE, 2, 2));
    ASSERT_TRUE(Model_Save(false));
    EXPECT_EQ(ReadFile(dir + "/b.bak"), first);
    EXPECT_NE(ReadFile(path), first);
}

// Every write of a save failed in turn: the model file keeps the previous save byte for byte, the
// scratch database stays consistent and whole, and a later save succeeds.
TEST_F(ModelFileTest, FailedWriteDuringSaveKeepsPreviousModel)
{
    std::string path = dir + "/safe.mod";
    NewModel();
    for (int32_t id = 1; id <= 700; id++) ASSERT_TRUE(Write(DBT_NODE, id, 1));
    Model_SetTitle(path.c_str(), false);
    ASSERT_TRUE(Model_Save(false));
    const std::string previous = ReadFile(path);
    for (int32_t id = 1; id <= 700; id += 3) ASSERT_TRUE(Write(DBT_NODE, id, 2));
    for (int32_t id = 1; id <= 200; id++) ASSERT_TRUE(Write(DBT_ELEMENT, id, 2));
    const Snapshot expected = Snap();
    int32_t failedSaves = 0;
    for (int64_t n = 1;; n++) {
        // The cache must hold dirty pages again, as after any command.
        ASSERT_TRUE(Write(DBT_NODE, 4, 2));
        FailingIo::Arm(n);
        bool ok = Model_Save(true);
        FailingIo::Disarm();
        ASSERT_TRUE(Consistent()) << n;
        ASSERT_EQ(Diff(Snap(), expected), "") << n;
        if (ok) {
            if (FailingIo::failures == 0) break;
            continue;
        }
        failedSaves++;
        ASSERT_EQ(ReadFile(path), previous) << "model file changed by failed save at write " << n;
        ASSERT_TRUE(Db_IsModified());
        ASSERT_LT(n, 5000);
    }
    EXPECT_GT(failedSaves, 5);
    RecordProperty("failing_writes_tried", failedSaves);
    ASSERT_TRUE(Model_CloseFile(false));
    // No temporary file is left beside the model.
    EXPECT_FALSE(Exists(path + "." + std::to_string(getpid()) + ".sav"));
    OpenModel(path);
    EXPECT_EQ(Diff(Snap(), expected), "");
}

TEST_F(ModelFileTest, WriteFailureOfScratchMakesModelReadOnlyAndKeepsScratch)
{
    std::string path = dir + "/wf.mod";
    NewModel();
    ASSERT_TRUE(Write(DBT_NODE, 1, 1));
    Model_SetTitle(path.c_str(), false);
    ASSERT_TRUE(Model_Save(false));
    const std::string saved = ReadFile(path);
    // The next write that extends the data stream fails: the headless answer goes on read-only.
    FailingIo::Arm(1);
    bool wrote = true;
    for (int32_t id = 1; id <= 2000 && wrote; id++) wrote = Write(DBT_ELEMENT, id, 1);
    FailingIo::Disarm();
    EXPECT_FALSE(wrote);
    EXPECT_TRUE(Model_IsReadOnly());
    EXPECT_FALSE(Core_Settings().KillScratchFile);
    EXPECT_GE(Msg_UnattendedCount(), 1);
    EXPECT_FALSE(Model_Save(false));
    ASSERT_TRUE(Model_CloseFile(false));
    EXPECT_EQ(ReadFile(path), saved);
    EXPECT_EQ(std::string(Model_ScratchName()), TempDir() + "/wf.scr");
    EXPECT_TRUE(Exists(Model_ScratchName()));
}

TEST_F(ModelFileTest, TitleAndVersions)
{
    char title[300];
    Model_FormatTitle(title, sizeof title, "bracket.mod");
    EXPECT_EQ(std::string(title).find("bracket - "), 0u) << title;
    Model_FormatTitle(title, sizeof title, "");
    EXPECT_EQ(std::string(title).find("Untitled - "), 0u) << title;
    // A file that is no compound file but starts with the double 6.0 is a version 6.0 model.
    std::string old = dir + "/old.mod";
    FILE* f = fopen(old.c_str(), "wb");
    double v = 6.0;
    fwrite(&v, sizeof v, 1, f);
    fclose(f);
    EXPECT_DOUBLE_EQ(Model_ReadFileVersion(old.c_str()), 6.0);
    EXPECT_EQ(Model_ReadFileVersion((dir + "/none.mod").c_str()), 0.0);
    // The converter of that version is missing: refused with a message, and both paths emptied.
    Model_SetAskHook(AnswerYes);
    File_SetProgramFolder(dir.c_str());
    char path[FILE_MAX_PATH], neutral[FILE_MAX_PATH];
    snprintf(path, sizeof path, "%s", old.c_str());
    Model_CheckVersion(path, neutral);
    EXPECT_EQ(path[0], 0);
    EXPECT_EQ(neutral[0], 0);
}

// The converter is started from an argument vector: a model path with blanks and quotes reaches
// it as one argument, and the neutral file it writes beside the model is what the caller reads.
TEST_F(ModelFileTest, ConverterOfTheVersionIsStartedWithItsArguments)
{
    std::string conv = dir + "/modconv_60";
    FILE* f = fopen(conv.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"${3%.*}.neu\"\n", f);
    fclose(f);
    ASSERT_EQ(chmod(conv.c_str(), 0755), 0);
    File_SetProgramFolder(dir.c_str());
    std::string old = dir + "/my 'old' $(model).mod";
    f = fopen(old.c_str(), "wb");
    double v = 6.0;
    fwrite(&v, sizeof v, 1, f);
    fclose(f);
    char path[FILE_MAX_PATH], neutral[FILE_MAX_PATH];
    snprintf(path, sizeof path, "%s", old.c_str());
    // Nobody answers the question: no conversion.
    Model_CheckVersion(path, neutral);
    EXPECT_EQ(neutral[0], 0);
    EXPECT_FALSE(Exists(dir + "/my 'old' $(model).neu"));
    Model_SetAskHook(AnswerYes);
    snprintf(path, sizeof path, "%s", old.c_str());
    Model_CheckVersion(path, neutral);
    EXPECT_EQ(path[0], 0);
    EXPECT_EQ(std::string(neutral), dir + "/my 'old' $(model).neu");
    EXPECT_EQ(ReadFile(neutral), "-DIG\n8\n" + old + "\n");
}

// A model whose data passes the small-sector limit (lowered from 2 GB here) while it is worked on:
// the scratch file moves to 4096-byte sectors, the save copies it so, and the model reopens with
// every record; the copies that killed moves left beside the model and in the scratch folder go
// at the next open, those of live processes and of other files stay.
TEST_F(ModelFileTest, ModelGrowsPastTheSmallSectorLimitAndKilledMovesAreCleared)
{
    const std::string path = dir + "/big.mod";
    NewModel();
    ASSERT_TRUE(Write(DBT_NODE, 1, 1));
    Model_SetTitle(path.c_str(), false);
    ASSERT_TRUE(Model_Save(true));
    ASSERT_EQ(MajorVersion(path), 3);
    Cfb_SetSmallSectorLimit(1 << 20);
    for (int32_t id = 2; id <= 20000; id++) ASSERT_TRUE(Write(DBT_NODE, id, 1)) << id;
    const Snapshot before = Snap();
    ASSERT_TRUE(Model_Save(true));
    EXPECT_EQ(MajorVersion(Model_ScratchName()), 4);
    ASSERT_TRUE(Model_CloseFile(false));
    EXPECT_EQ(MajorVersion(path), 4);

    const pid_t child = fork();
    if (child == 0) _exit(0);
    ASSERT_GT(child, 0);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    const std::string dead = std::to_string(child), live = std::to_string(getpid());
    const std::vector<std::string> gone = {path + "." + dead + ".grow", TempDir() + "/big.scr." + dead + ".grow"};
    const std::vector<std::string> kept = {path + "." + live + ".grow", dir + "/other.mod." + dead + ".grow",
                                           TempDir() + "/notes.txt." + dead + ".grow"};
    for (const std::string& f : gone) std::ofstream(f) << "half";
    for (const std::string& f : kept) std::ofstream(f) << "half";
    OpenModel(path);
    for (const std::string& f : gone) EXPECT_FALSE(Exists(f)) << f;
    for (const std::string& f : kept) EXPECT_TRUE(Exists(f)) << f;
    EXPECT_EQ(Snap(), before);
}

// A Save As killed under way leaves "<target>.<process>.sav" beside its target. The next save to
// that folder removes what ended processes left there, of that name or another name when the file
// begins as a model file does, and keeps the file of a process that still runs and files that are
// no model.
TEST_F(ModelFileTest, SaveToANameRemovesTheHalfMadeSavesOfEndedRuns)
{
    const std::string target = dir + "/t.mod";
    pid_t ended = fork();
    ASSERT_GE(ended, 0);
    if (ended == 0) _exit(0);
    int status = 0;
    ASSERT_EQ(waitpid(ended, &status, 0), ended);
    const std::string dead = target + "." + std::to_string(ended) + ".sav";
    const std::string living = target + "." + std::to_string(getppid()) + ".sav";
    const std::string other = dir + "/u.mod." + std::to_string(ended) + ".sav";
    const std::string otherModel = dir + "/w.mod." + std::to_string(ended) + ".sav";
    for (const std::string& f : {dead, living, other}) std::ofstream(f) << "half a model";
    std::ofstream(otherModel, std::ios::binary) << std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) << "half";
    NewModel();
    ASSERT_TRUE(Write(DBT_NODE, 1, 1));
    ASSERT_TRUE(Model_SaveAs(target.c_str(), false));
    struct stat st;
    EXPECT_NE(stat(dead.c_str(), &st), 0) << "the ended run's half-made save stays";
    EXPECT_EQ(stat(living.c_str(), &st), 0) << "a running process's save went";
    EXPECT_EQ(stat(other.c_str(), &st), 0) << "a file that is no model went";
    EXPECT_NE(stat(otherModel.c_str(), &st), 0) << "another name's half-made save stays";
    EXPECT_EQ(stat(target.c_str(), &st), 0);
}
