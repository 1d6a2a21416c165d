// Script runs through the program: name resolution of every interface function, the generated
// declarations, include expansion, compiled code, the field parser functions, and whole runs of
// the program with -P.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "automation/api_resolve.h"
#include "automation/api_table.h"
#include "automation/basic_script.h"
#include "core/db/journal.h"
#include "core/records/notes_record.h"
#include "core/settings.h"
#include "core/util/file_util.h"
#include "platform/basic/basic.h"
#include "platform/win/win_backend.h"
#include "tests/support/scratch_model.h"
#include "tests/support/tarko_child.h"

namespace {

// Tests the script interface at three levels: the name resolver and the generated declarations
// alone, scripts run inside the test process with their output read from the message lines, and
// the built program started as a child with -P. Runs inside the process need basichdr.zub in the
// working directory, so those tests write it to dir, change there and change back afterwards. In
// this first test the tag a name resolves to must be its index in API_FUNCTIONS, and the count per
// family shows a name that has slipped into another family.
TEST(ApiNames, EveryNameResolvesToItsFamilyAndNearMissesDoNot)
{
    // Names per family lookup, in the order of the family enumeration.
    const int32_t expected[API_FAMILY_COUNT] = {8, 5,  18, 4, 7,  6,  16, 2, 5,  8,  24, 2,  19, 22, 10,
                                                6, 17, 25, 5, 26, 19, 1,  8, 10, 10, 1,  10, 11, 53};
    int32_t counts[API_FAMILY_COUNT] = {};
    for (int32_t k = 0; k < API_FUNCTION_COUNT; ++k) {
        const std::string full = std::string("zub_") + API_FUNCTIONS[k].name;
        const int32_t family = Api_FamilyOf(full.c_str());
        // Fatal, because a negative family would index counts out of its bounds two lines further
        // on.
        ASSERT_GE(family, 0) << full;
        ++counts[family];
        BasHostFn fn = nullptr;
        intptr_t tag = -1;
        ASSERT_TRUE(Api_ResolveName(nullptr, full.c_str(), &fn, &tag)) << full;
        EXPECT_EQ(tag, k) << full;
        // The rest after the selecting letters compares without case.
        std::string upper = full;
        // Characters 0 to 3 are "zub_" and 4 to 6 are left as they are, so zub_DBGetPoint becomes
        // zub_DBGETPOINT. The cast matters because toupper is undefined for a negative char.
        for (size_t c = 7; c < upper.size(); ++c) upper[c] = (char)std::toupper((unsigned char)upper[c]);
        EXPECT_TRUE(Api_ResolveName(nullptr, upper.c_str(), &fn, &tag)) << upper;
    }
    for (int32_t f = 0; f < API_FAMILY_COUNT; ++f) EXPECT_EQ(counts[f], expected[f]) << "family " << f;
    BasHostFn fn = nullptr;
    intptr_t tag = 0;
    // These fail by wrong case in the prefix or the family letters, by a function the family does
    // not have, or by being cut short. MCB goes the other way: it resolves without the prefix, and
    // zub_mcb does not.
    for (const char* miss : {"zub_mcb", "zub_dbGetPoint", "zub_DbGetPoint", "ZUB_DBGetPoint", "zub_Hello",
                             "zub_DBNoSuchName", "zub_", "zub", ""})
        EXPECT_FALSE(Api_ResolveName(nullptr, miss, &fn, &tag)) << miss;
    EXPECT_TRUE(Api_ResolveName(nullptr, "MCB", &fn, &tag));
    EXPECT_TRUE(Api_ResolveName(nullptr, "zub_DBGETPOINT", &fn, &tag));
}

// Header and script are compiled together in a context that has just the resolver and an output
// function. Execution gets through the Print and stops at the next line, so BAS_FAIL is the result
// wanted here, with the "0" already in out.
TEST(ApiNames, GeneratedHeaderCompilesAndUnbuiltFamiliesAnswerZero)
{
    const std::string header = Api_HeaderText();
    EXPECT_NE(header.find("Declare Function zub_DBGetPoint Lib \"tarko\" (ByVal id As Long, xyz As Single) As Long"),
              std::string::npos);
    BasContext* c = nullptr;
    std::string out;
    Bas_CreateContext("zub", &c);
    Bas_SetResolver(c, Api_ResolveName, nullptr);
    Bas_SetOutput(
        c, [](void* u, const char* t) { *static_cast<std::string*>(u) += std::string(t) + "\n"; }, &out);
    Bas_AppendText(c, header.c_str(), "basichdr.zub");
    // Lines are counted within each appended text, so the error names s.bas:3 in spite of the long
    // header before it. Dim p(1) gives elements 0 and 1, one fewer than xyz needs.
    Bas_AppendText(c,
                   "Dim v(6) As Double, p(1) As Single\n"
                   "Print zub_VecNormal(v(0), v(0), v(0), 1.5, v(0))\n"
                   "r = zub_DBGetPoint(1, p(0))\n",
                   "s.bas");
    ASSERT_EQ(Bas_Compile(c), BAS_OK) << Bas_LastError(c);
    EXPECT_EQ(Bas_Execute(c), BAS_FAIL);
    EXPECT_EQ(out, "0\n");
    // Two values are not the three the function writes.
    EXPECT_EQ(std::string(Bas_LastError(c)), "s.bas:3: zub_DBGetPoint: array too short for argument xyz");
    Bas_FreeContext(c);
}

class BasicRuns : public ScratchModelTest {
protected:
    void SetUp() override { OpenScratchModel("basic", 200); }
    void TearDown() override { CloseScratchModel(); }
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = dir + "/" + name;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is handed out. A file of the same name is replaced.
        std::ofstream(path) << text;
        return path;
    }
};

// The limit counts the included files and not the script itself: inc0 to inc8 are nine levels, and
// inc9 is the tenth. The second chain overwrites the files of the first.
TEST_F(BasicRuns, NineNestedIncludesCompileAndTenAreRefused)
{
    // inc0 includes inc1 ... ; the script includes inc0.
    auto chain = [&](int32_t depth) {
        for (int32_t k = 0; k < depth; ++k) {
            const std::string next =
                k + 1 < depth ? "$include: \"" + dir + "/inc" + std::to_string(k + 1) + ".bas\"\n" : "";
            Write("inc" + std::to_string(k) + ".bas",
                  "Print " + std::to_string(k) + "\n" + next + "Print -" + std::to_string(k) + "\n");
        }
        // Angle brackets here and quotes in the chain both work, and the directive is found in
        // capitals or small letters. The second one in this text has neither brackets nor quotes
        // and stays as ordinary text.
        return Write("main.bas",
                     "Print \"start\"\n$INCLUDE: <" + dir + "/inc0.bas>\n  $include: not-an-include\nPrint \"end\"\n");
    };
    char expanded[FILE_MAX_PATH];
    // expanded receives the name of a new file, which the caller has to remove after use; when the
    // expansion is refused, no such file is left.
    ASSERT_TRUE(Basic_ExpandIncludes(chain(9).c_str(), expanded, "$INCLUDE:"));
    std::ifstream in(expanded);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(expanded);
    EXPECT_EQ(all.substr(0, 22), "Print \"start\"\nPrint 0\n");
    EXPECT_NE(all.find("Print 8\nPrint -8\n\nPrint -7\n"), std::string::npos);
    EXPECT_NE(all.find("  $include: not-an-include\nPrint \"end\"\n"), std::string::npos);

    ASSERT_FALSE(Basic_ExpandIncludes(chain(10).c_str(), expanded, "$INCLUDE:"));
    EXPECT_FALSE(std::ifstream(expanded).good());
    EXPECT_NE(LastLine().find("Include Files Too Deeply Nested"), std::string::npos);
}

// Fields count from 0. One that exists but is no number, such as "3X", still answers -1 and sets n
// to 0; fields 3 and 35 lie past the end, answer 0 and leave the 9 in n. Doubles may be written
// the Fortran way: 1.5D3 is 1500, and 2.0-3, an exponent without its letter, is .002. The line end
// after it does no harm.
TEST_F(BasicRuns, MiscFieldFunctions)
{
    const std::string hdr = Write("basichdr.zub", Api_HeaderText());
    const std::string script = Write("f.bas", "Dim n As Long, x As Double\n"
                                              "r = zub_MiscParseInit(\"1 2 3X\")\n"
                                              "r1 = zub_MiscParseInt(2, n): Print r1; \" \"; n\n"
                                              "n = 9: r2 = zub_MiscParseInt(3, n): Print r2; \" \"; n\n"
                                              "r3 = zub_MiscParseInt(35, n): Print r3; \" \"; n\n"
                                              "r = zub_MiscParseInit(\"1.5D3 2.0-3\" & Chr(13) & Chr(10))\n"
                                              "r = zub_MiscParseDouble(0, x): Print x\n"
                                              "r = zub_MiscParseDouble(1, x): Print x\n");
    const std::string cwd = std::filesystem::current_path();
    // The working directory belongs to the whole process, so it is put back as soon as the run is
    // over; later tests would otherwise start in this test's folder.
    std::filesystem::current_path(dir);  // the header is found as named
    EXPECT_EQ(Basic_RunScript(script.c_str()), 0);
    std::filesystem::current_path(cwd);
    const int32_t last = Msg_LineCount();
    EXPECT_EQ(Line(last - 4), "-1 0");  // the X is kept: "3X" is no number
    EXPECT_EQ(Line(last - 3), "0 9");
    EXPECT_EQ(Line(last - 2), "0 9");
    EXPECT_EQ(Line(last - 1), "1500");
    EXPECT_EQ(Line(last), ".002");
    (void)hdr;
}

TEST_F(BasicRuns, CompiledCodeRunsLikeTheSourceAndDamagedCodeIsRefused)
{
    Write("basichdr.zub", Api_HeaderText());
    const std::string script = Write("two.parts.bas", "For i = 1 To 3: s = s & i: Next\nPrint \"out \"; s\n");
    const std::string cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    EXPECT_EQ(Basic_RunScript(script.c_str()), 0);
    EXPECT_EQ(LastLine(), "out 123");
    // The name of the compiled file stops at the first dot of the script's name: two.parts.bas
    // gives two.bax, not two.parts.bax.
    EXPECT_EQ(Basic_CompileScript(script.c_str()), 0);
    EXPECT_EQ(LastLine(), "Script compiled to " + dir + "/two.bax");
    // Recognised by its magic number, whatever its name.
    std::filesystem::copy_file(dir + "/two.bax", dir + "/code.BAX");
    EXPECT_EQ(Basic_RunScript((dir + "/code.BAX").c_str()), 0);
    EXPECT_EQ(LastLine(), "out 123");
    // A source file whose name holds ".bax" is still source.
    const std::string src = Write("x.bax.bas", "Print \"source\"\n");
    EXPECT_EQ(Basic_RunScript(src.c_str()), 0);
    EXPECT_EQ(LastLine(), "source");
    // Damaged code is refused with 10939 and never runs.
    std::string code;
    {
        std::ifstream in(dir + "/two.bax", std::ios::binary);
        code.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Flipping one bit is certain to change this byte, and all other bytes stay the same, so the
    // refusal can come from nothing but this difference.
    code[8] ^= 1;  // the table hash
    std::ofstream(dir + "/bad.bax", std::ios::binary) << code;
    EXPECT_EQ(Basic_RunScript((dir + "/bad.bax").c_str()), BASIC_E_FAIL);
    EXPECT_EQ(Line(Msg_LineCount() - 1), "Unable to Load/Compile Script (" + dir + "/bad.bax).");
    std::filesystem::current_path(cwd);
}

TEST_F(BasicRuns, SyntaxErrorsAreReportedWithTheirLineAndNothingRuns)
{
    Write("basichdr.zub", Api_HeaderText());
    const std::string script = Write("bad.bas", "Print \"ran\"\nFor i = 1 To\n");
    const std::string cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    EXPECT_EQ(Basic_RunScript(script.c_str()), BASIC_E_FAIL);
    std::filesystem::current_path(cwd);
    // Two messages are posted, the general one first and the cause last. The number 2 counts from
    // the script's own first line.
    EXPECT_EQ(Line(Msg_LineCount() - 1), "Errors occurred during compilation of script.");
    EXPECT_EQ(LastLine(), "Script error: " + script + ":2: expected an expression");
}

// A script whose text runs nothing (procedures and declarations only, no Sub Main) says so and
// fails; one with statements outside its procedures, or a Sub Main, runs.
TEST_F(BasicRuns, AScriptWithNothingToRunSaysSo)
{
    Write("basichdr.zub", Api_HeaderText());
    struct Row {
        const char* text;
        bool runs;
    };
    // A Dim, a remark or a Sub that nobody calls leaves nothing to run. Sub Main is started
    // without a call; in the third row it is the Print after End Sub that makes the script run.
    const Row rows[] = {
        {"Dim x As Long\nSub Other\n  Print \"other\"\nEnd Sub\n", false},
        {"' only a remark\n", false},
        {"Sub Other\n  Print \"other\"\nEnd Sub\nPrint \"top\"\n", true},
        {"Dim x As Long\nSub Main\n  Print \"main\"\nEnd Sub\n", true},
    };
    const std::string cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    for (const Row& row : rows) {
        const std::string script = Write("quiet.bas", row.text);
        EXPECT_EQ(Basic_RunScript(script.c_str()), row.runs ? 0 : BASIC_E_FAIL) << row.text;
        if (!row.runs)
            EXPECT_EQ(LastLine(), "Script " + script +
                                      " has nothing to run: no Sub Main and no statement outside a procedure.")
                << row.text;
    }
    std::filesystem::current_path(cwd);
}

// The path arrives one character per call and is kept between the calls; the 0 ends it and starts
// the attempt to run it. With 300 characters the attempt fails, and the message still has to show
// the path to its end, which is why its last six characters are compared.
TEST_F(BasicRuns, EditorPathPastItsBufferIsRefused)
{
    Basic_ScriptFromMessages(2, 1);
    for (int k = 0; k < 300; ++k) Basic_ScriptFromMessages(2, 'a');
    EXPECT_EQ(Basic_ScriptFromMessages(2, 0), 1);
    // The message names the whole path: it goes on over the next lines.
    std::string said;
    for (int32_t l = Msg_LineCount() - 2; l <= Msg_LineCount(); ++l) said += Line(l);
    EXPECT_NE(said.find("Unable to Load/Compile Script"), std::string::npos) << said;
    EXPECT_EQ(said.substr(said.size() - 6), "aaaa).") << said;
    // The collected path outlives the test, so it is started anew for whatever uses it next in
    // this process.
    Basic_ScriptFromMessages(2, 1);
}

TEST_F(BasicRuns, ARunOutsideACommandIsOneUndoStepNamedAfterTheScript)
{
    // A model with undo levels, its journals in the test's folder.
    CloseScratchModel();
    const int32_t levels = Core_Settings().UndoLevels;
    // Set before the model is opened again and put back at the end, since the settings are shared
    // by the whole process.
    Core_Settings().UndoLevels = 5;
    const char* temp = std::getenv("TEMP");
    // Copied before setenv runs, because that call may change or free the string temp points to.
    const std::string oldTemp = temp ? temp : "";
    OpenScratchModel("basic", 200);
    setenv("TEMP", dir.c_str(), 1);
    Write("basichdr.zub", Api_HeaderText());
    const std::string script =
        Write("notes.bas", "r = zub_MiscSaveNotes(\"first\", 0)\nr = zub_MiscSaveNotes(\"second\", 1)\n");
    const std::string cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    auto notes = [] {
        std::string all;
        // The texts are joined with nothing between them, so the line end in "first\nsecond" must
        // come from the stored notes themselves.
        for (int32_t id = 1; id < 5; ++id) {
            NotesRecord rec{};
            if (Get(DBT_NOTES, NOTES_SET_TRANSLATION, id, &rec)) all.append(rec.text, (size_t)rec.length);
        }
        return all;
    };
    const int32_t available = Journal_Available();
    EXPECT_EQ(Basic_RunScript(script.c_str()), 0);
    std::filesystem::current_path(cwd);
    EXPECT_EQ(notes(), "first\nsecond");
    // The step is closed before anything looks at it: its count must have grown by one although
    // the script wrote twice, its header is then read from the file, and a single undo must remove
    // both notes.
    Journal_Close();
    EXPECT_EQ(Journal_Available(), available + 1);  // both writes in one step
    char name[FILE_MAX_PATH];
    // The 5 is the UndoLevels value set above, as the file number is the stamp modulo the levels:
    // stamp 7, for example, means file 2.
    ASSERT_TRUE(Journal_FileName(name, sizeof name, true, Journal_Stamp() % 5));
    JournalHead head{};
    FILE* f = std::fopen(name, "rb");
    ASSERT_NE(f, nullptr) << name;
    EXPECT_EQ(std::fread(&head, sizeof head, 1, f), 1u);
    std::fclose(f);
    EXPECT_STREQ(head.title, "notes.bas ");  // the undo message reads "Undoing notes.bas Command."
    EXPECT_TRUE(Journal_Undo());
    EXPECT_EQ(notes(), "");
    Core_Settings().UndoLevels = levels;
    if (temp) setenv("TEMP", oldTemp.c_str(), 1);
    else unsetenv("TEMP");
}

// 6 and 7 are the Yes and No answers of a message box. A cancelled InputBox gives an empty string
// and not its default "kept"; a cancelled Yes/No box gives No.
TEST_F(BasicRuns, MsgBoxAndInputBoxAreAnsweredThroughTheDialogs)
{
    Write("basichdr.zub", Api_HeaderText());
    const std::string script = Write("ask.bas", "t = InputBox(\"Name?\", \"Who\", \"nobody\")\n"
                                                "Print \"[\" & t & \"]\"\n"
                                                "Print MsgBox(\"Sure?\", 4, \"Check\")\n"
                                                "t = InputBox(\"Again?\", \"\", \"kept\")\n"
                                                "Print \"[\" & t & \"]\"\n"
                                                "Print MsgBox(\"Sure?\", 4)\n");
    // Typed into the answer field (its default is selected), then Enter; Enter takes the box's
    // default button (Yes); nothing is left for the last two, which are cancelled.
    WinNull_Reset();
    WinNull_InputText("Anna");
    WinNull_InputKeystroke(VK_RETURN, 0);
    WinNull_InputKeystroke(VK_RETURN, 0);
    const std::string cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    EXPECT_EQ(Basic_RunScript(script.c_str()), 0) << LastLine();
    std::filesystem::current_path(cwd);
    const int32_t last = Msg_LineCount();
    EXPECT_EQ(Line(last - 3), "[Anna]");
    EXPECT_EQ(Line(last - 2), "6");
    EXPECT_EQ(Line(last - 1), "[]");
    EXPECT_EQ(Line(last), "7");
}

// The program itself with -P: output lines on standard output, exit status 0 or 2.
int RunProgram(const std::string& dir, const std::string& script, std::string* out)
{
    // 2>&1 brings error output into the same text, so tests find script errors there too. TEMP and
    // TMPDIR point to dir as well. The single quotes let a path contain spaces, but not a single
    // quote.
    const std::string cmd =
        "cd '" + dir + "' && TARKO_HEADLESS=1 TEMP='" + dir + "' TMPDIR='" + dir + "' '" TARKO_BINARY_DIR
        "/tarko' m.mod -P '" + script + "' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    // The output is appended, so a caller that uses the same string twice clears it in between.
    // Reading to the end before pclose keeps the child from blocking on a full pipe.
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, p)) > 0) out->append(buf, got);
    const int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(BasicRuns, ProgramRunsTheNotesExampleAndFailsOnARuntimeError)
{
    std::string out;
    EXPECT_EQ(RunProgram(dir, TARKO_SOURCE_DIR "/examples/scripts/notes.bas", &out), 0) << out;
    EXPECT_NE(out.find("fields: 12 25\nnotes: 22 characters\nsecond line\n"), std::string::npos) << out;
    Write("err.bas", "Print \"before\"\nDim a(2)\na(5) = 1\n");
    out.clear();
    EXPECT_EQ(RunProgram(dir, "err.bas", &out), 2) << out;
    EXPECT_NE(out.find("before\nScript error: err.bas:3: subscript out of range"), std::string::npos) << out;
}

TEST_F(BasicRuns, TerminationRequestStopsARunawayScriptThenEndsTheProgram)
{
    Write("loop.bas", "Print \"looping\"\nDo\nLoop\n");
    // exec replaces the shell with the program, so pid is the program itself and the signal does
    // not stop at a waiting shell.
    const std::string cmd =
        "cd '" + dir + "' && TARKO_HEADLESS=1 TEMP='" + dir + "' TMPDIR='" + dir +
        "' exec '" TARKO_BINARY_DIR "/tarko' m.mod -P loop.bas 2>&1";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        execl("/bin/sh", "sh", "-c", cmd.c_str(), (char*)nullptr);
        // Reached only when execl fails. _exit skips the exit handlers and stream buffers this
        // child has copied from the test process.
        _exit(127);
    }
    // As long as the parent holds this end open, read never reports the end of the output and the
    // second read loop would hang.
    close(fds[1]);
    std::string out;
    char buf[4096];
    ssize_t got;
    // The signal has to arrive while the script is looping and not during startup, so its first
    // line is awaited. The search covers the whole text so far because one read may end in the
    // middle of the word.
    while (out.find("looping") == std::string::npos && (got = read(fds[0], buf, sizeof buf)) > 0)
        out.append(buf, (size_t)got);
    kill(pid, SIGTERM);
    while ((got = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, (size_t)got);
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // The signal must not kill the program outright: it stops the script, reports the line and
    // then exits by itself with 128 + 15 = 143.
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM) << out;
    EXPECT_NE(out.find("Script error: loop.bas:2: run stopped"), std::string::npos) << out;
}

}  // namespace

// A script may declare an automation function itself: the resolver judges its spelling (the
// family letters keep their case, the rest is case-blind); a spelling it refuses stops the run
// before anything runs, with a message naming the table's spelling.
TEST_F(BasicRuns, ScriptsDeclareAutomationFunctionsThemselves)
{
    const struct {
        const char* declaration;  // empty: the header's declaration serves
        int status;
        const char* printed;
    } cases[] = {
        {"Declare Function zub_DBExist Lib \"tarko\" (ByVal t As Long, ByVal id As Long) As Long\n", 0, "answer 0"},
        {"Declare Function zub_DBEXIST Lib \"tarko\" (ByVal t As Long, ByVal id As Long) As Long\n", 0, "answer 0"},
        {"Declare Function zub_dbexist Lib \"tarko\" (ByVal t As Long, ByVal id As Long) As Long\n", 2,
         "'zub_dbexist' is not the spelling of an automation function; declare it as zub_DBExist"},
        {"", 0, "answer 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.declaration);
        Write("own.bas", std::string(c.declaration) + "Print \"answer \" & zub_DBExist(7, 99)\n");
        std::string out;
        EXPECT_EQ(RunProgram(dir, "own.bas", &out), c.status) << out;
        EXPECT_NE(out.find(c.printed), std::string::npos) << out;
        // The refusal comes before execution, so even a Print standing ahead of a call could not
        // have written anything.
        if (c.status != 0) EXPECT_EQ(out.find("answer "), std::string::npos) << out;
    }
}

// A script's save writes the model without the script's lists, which stay for the rest of the run.
TEST_F(BasicRuns, ScriptSaveLeavesOutTheScriptsListsAndKeepsThemForTheRun)
{
    Write("save.bas", "r = zub_ListAdd(1, 5): r = zub_ListAdd(1, 6): r = zub_ListAdd(2, 7)\n"
                      "Print \"saved \" & zub_FileSaveAs(\"saved.mod\")\n"
                      "Print \"after \" & zub_ListNumber(1) & \" \" & zub_ListNumber(2)\n");
    std::string out;
    EXPECT_EQ(RunProgram(dir, "save.bas", &out), 0) << out;
    EXPECT_NE(out.find("saved -1\nafter 2 1\n"), std::string::npos) << out;
    // A separate process opens the saved file, so it sees what reached the disk and not what the
    // script run held in memory.
    const std::string dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    const TarkoRun dump = RunBuiltProgram(dbtool, dir, {"dump", "saved.mod"});
    ASSERT_EQ(dump.status, 0) << dump.out << dump.err;
    EXPECT_EQ(dump.out.find("type 101:"), std::string::npos) << dump.out;
    const TarkoRun check = RunBuiltProgram(dbtool, dir, {"check", "saved.mod"});
    EXPECT_EQ(check.status, 0) << check.out;
}
