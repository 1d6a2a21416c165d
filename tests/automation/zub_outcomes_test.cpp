// What a script function answers against what it did: a call that reads, writes or builds answers
// yes (or the new ID) exactly when the model or the file holds its work afterwards, and a call
// that did nothing answers no after one line that names the function (and the cause, or after the
// error that says it). A run whose script never ran, or whose save found no room, ends with 2.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/automation/script_fixture.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"
#include "tests/support/virtual_desktop.h"

namespace {

class ScriptOutcomes : public ScriptTest {
protected:
    void SetUp() override { OpenScriptModel("zubout"); }
    static int32_t Count(int32_t type) { return Db_Header()->recordCount[type]; }
};

const char* const DECK = "BEGIN BULK\nGRID,1,,0.,0.,0.\nGRID,2,,1.,0.,0.\nGRID,3,,1.,1.,0.\nENDDATA\n";

// Each row runs one call in the same model, in order; done says whether the call's work is in the
// model or on disk afterwards, and the answer must say the same.
TEST_F(ScriptOutcomes, EachAnswerSaysWhatTheModelOrTheFileHolds)
{
    std::ofstream(dir + "/good.bdf") << DECK;
    // A set ID of 0 refuses the whole deck: the model is left as it was.
    std::ofstream(dir + "/refused.bdf") << "BEGIN BULK\nGRID,7,,0.,0.,0.\nFORCE,0,7,0,1.0,1.0,0.,0.\nENDDATA\n";
    std::ofstream(dir + "/junk.neu") << "This is a text file.\nIt holds no model.\n";
    const std::string lines = "Dim a(2) As Double, b(2) As Double\nb(0) = 10\n";
    struct Row {
        const char* name;
        std::string call;                 // a script whose last line prints the answer
        std::function<bool()> done;       // the work is there afterwards
        const char* said;                 // the refusal line of a call that did nothing
    };
    const std::vector<Row> rows = {
        {"a deck read", "Print zub_FileNastranRead(\"good.bdf\", 4)\n", [] { return Count(DBT_NODE) == 3; }, nullptr},
        {"a deck refused", "Print zub_FileNastranRead(\"refused.bdf\", 4)\n", [] { return Count(DBT_NODE) != 3; },
         "zub_FileNastranRead refused the call."},
        {"a deck not there", "Print zub_FileNastranRead(\"none.bdf\", 4)\n", [] { return Count(DBT_NODE) != 3; },
         "zub_FileNastranRead refused the call: none.bdf not found."},
        {"a dialect not taken", "Print zub_FileNastranRead(\"good.bdf\", 5)\n", [] { return Count(DBT_NODE) != 3; },
         "zub_FileNastranRead refused the call: 5 is no NASTRAN dialect code."},
        {"a neutral file written", "Print zub_FileNeutralWrite(\"out.neu\")\n",
         [&] { return std::filesystem::file_size(dir + "/out.neu") > 0; }, nullptr},
        {"a neutral file into no folder", "Print zub_FileNeutralWrite(\"none/out.neu\")\n",
         [&] { return std::filesystem::exists(dir + "/none"); }, "zub_FileNeutralWrite refused the call."},
        {"a text that is no neutral file", "Print zub_FileNeutralRead(\"junk.neu\")\n",
         [] { return Count(DBT_NODE) != 3; }, "zub_FileNeutralRead refused the call."},
        {"a line built", lines + "Print zub_LineEndpoints(0, 1, a, b)\n", [] { return Count(DBT_CURVE) == 1; },
         nullptr},
        {"a line of no length", lines + "Print zub_LineEndpoints(0, 1, a, a)\n", [] { return Count(DBT_CURVE) != 1; },
         "zub_LineEndpoints refused the call."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const int32_t errors = Msg_ErrorsPrinted();
        const std::vector<std::string> said = Run(row.call);
        ASSERT_FALSE(said.empty());
        const std::string answer = said.back();
        const bool yes = answer != "0";
        if (row.said == nullptr) {
            EXPECT_TRUE(yes) << answer;
            EXPECT_TRUE(row.done()) << "answered " << answer << " but its work is not there";
            EXPECT_EQ(Msg_ErrorsPrinted(), errors);
            continue;
        }
        EXPECT_EQ(answer, "0");
        EXPECT_FALSE(row.done()) << "answered 0 but its work is there";
        ASSERT_GE(said.size(), 2u);
        EXPECT_EQ(said[said.size() - 2], row.said);
        // Said once: one refusal line, and an error of the run.
        int refusals = 0;
        for (const std::string& l : said) refusals += l.find("refused the call") != std::string::npos ? 1 : 0;
        EXPECT_EQ(refusals, 1);
        EXPECT_GT(Msg_ErrorsPrinted(), errors);
    }
}

// A program file's #RUN of a script that is not there says so once and ends the run with 2; the
// program file goes on.
TEST(ScriptRuns, RunOfAMissingScriptSaysNotFoundOnceAndEndsTheRunWith2)
{
    TempFolder dir;
    std::ofstream(dir.File("run.prg")) << "#RUN(nosuch.bas)\n#ECHO(program done)\n";
    const TarkoRun run = RunTarko(dir.path, {"new.mod", "-P", "run.prg"});
    EXPECT_EQ(run.status, 2) << run.out << run.err;
    const std::string said = "Unable to Open File nosuch.bas: Not Found.";
    const size_t first = run.out.find(said);
    ASSERT_NE(first, std::string::npos) << run.out;
    EXPECT_EQ(run.out.find(said, first + 1), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("nothing to run"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("program done"), std::string::npos) << run.out;
}

// A script's save onto a disk without room tries, says why it failed and ends the run with 2, as
// the menu's save does once its question is answered; the folder holds nothing new. The disk is a
// small file system mounted for the run alone; where none can be mounted the test skips.
TEST(ScriptRuns, SaveAsOntoAFullDiskSaysWhyAndEndsWith2)
{
    if (!HaveTool("unshare")) GTEST_SKIP() << "unshare is not installed";
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("plate_hole.txt", dir.File("plate.mod")), "");
    std::ofstream(dir.File("save.bas")) << "Print \"room \" & zub_FileSaveAs(\"ok.mod\")\n"
                                          << "Print \"saved \" & zub_FileSaveAs(\"full/new.mod\")\n";
    std::ofstream(dir.File("save.prg")) << "#RUN(save.bas)\n#ECHO(program done)\n";
    std::filesystem::create_directory(dir.File("full"));
    std::ofstream(dir.File("fill.bin"), std::ios::binary) << std::string(60 * 1024, '\0');  // fills the 64 KiB disk
    const std::string tarko = std::string(TARKO_BINARY_DIR) + "/tarko";
    const std::string shell = "mount -t tmpfs -o size=64k tmpfs full 2>/dev/null || exit 97\n"
                              "cp fill.bin full/fill 2>/dev/null\n"
                              "'" + tarko + "' plate.mod -P save.prg; s=$?; rm -f full/fill; ls full; exit $s\n";
    const TarkoRun run = RunBuiltProgram("/usr/bin/unshare", dir.path, {"--mount", "sh", "-c", shell});
    if (run.status == 97) GTEST_SKIP() << "no file system can be mounted for the run";
    EXPECT_EQ(run.status, 2) << run.out << run.err;
    EXPECT_NE(run.out.find("new.mod: No space left on device."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("zub_FileSaveAs refused the call."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("saved 0"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("room -1"), std::string::npos) << run.out;
    EXPECT_GT(std::filesystem::file_size(dir.File("ok.mod")), 0u);
    EXPECT_EQ(run.err.find("OK to Save"), std::string::npos) << run.err;  // nobody was asked
    // ls of the emptied disk prints nothing: no new model and no half-written one beside it.
    const std::string tail = run.out.substr(run.out.find("program done") + 12);
    EXPECT_EQ(tail.find_first_not_of("\n"), std::string::npos) << tail;
}

}  // namespace
