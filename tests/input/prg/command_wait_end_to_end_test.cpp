// The built program plays a program file whose # commands follow a menu command still open: they
// wait for it to end. An import whose deck raises a message box is finished (and the box answered)
// before the script after it saves the model; a dialog the file leaves open without a display is
// answered Cancel, and the script still runs after the command has ended.
#include <cstdio>
#include <sstream>
#include <string>

#include "tests/input/prg/prg_fixture.h"

namespace {

int32_t CountOf(const std::string& text, const std::string& what)
{
    int32_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

const char* const kSaveScript = "Sub Main\n    Print \"saved \" & zub_FileSaveAs(\"saved.mod\")\nEnd Sub\n";

TEST(CommandWaitEndToEnd, ScriptAfterAnImportWithABoxSavesEveryImportedNode)
{
    TempFolder dir;
    // Forty nodes on a line, and an include the reader cannot find: its error box comes up at the
    // end of the reader's first pass, before a single node is written.
    std::ostringstream deck;
    deck << "*HEADING\na line of bars\n*NODE\n";
    for (int32_t i = 1; i <= 40; ++i) deck << i << ", " << i - 1 << ".0, 0.0, 0.0\n";
    deck << "*ELEMENT, TYPE=T3D2, ELSET=BARS\n";
    for (int32_t i = 1; i < 40; ++i) deck << i << ", " << i << ", " << i + 1 << "\n";
    deck << "*INCLUDE, INPUT=missing.inp\n";
    WriteFile(dir.File("line.inp"), deck.str());
    WriteFile(dir.File("save.bas"), kSaveScript);
    WriteFile(dir.File("import.prg"), "{FIM}<@14016><SP><OK>line.inp<OK>\n#RUN(save.bas)\n#ECHO(after the script)\n");
    const TarkoRun run = RunTarko(dir.path, {"-P", "import.prg"});
    // The missing include is an error of the deck (status 2); the boxes were answered by the
    // player, none was left for want of input.
    EXPECT_EQ(run.status, 2) << run.out << run.err;
    EXPECT_EQ(run.err.find("no input left"), std::string::npos) << run.err;
    const size_t translated = run.out.find("40 Node(s) Translated.");
    const size_t saved = run.out.find("saved -1");
    const size_t after = run.out.find("after the script");
    ASSERT_NE(translated, std::string::npos) << run.out;
    ASSERT_NE(saved, std::string::npos) << run.out;
    EXPECT_LT(translated, saved) << run.out;
    EXPECT_LT(saved, after) << run.out;

    // The element set BARS is a group, which has no line of its own in this form (dbtool says so
    // and exits 1).
    const TarkoRun dump =
        RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"dump", "saved.mod", "--entities"});
    EXPECT_NE(dump.out.find("# group 1 cannot be written in this form"), std::string::npos) << dump.out << dump.err;
    EXPECT_EQ(CountOf(dump.out, "\nnode "), 40) << dump.out;
    EXPECT_EQ(CountOf(dump.out, "\nelement "), 39) << dump.out;
}

TEST(CommandWaitEndToEnd, ADialogLeftOpenIsCancelledBeforeTheScriptRuns)
{
    TempFolder dir;
    WriteFile(dir.File("save.bas"), kSaveScript);
    // The file names no deck: the file dialog of the import is open when #RUN is reached.
    WriteFile(dir.File("open.prg"), "{FIM}<@14016><SP><OK>\n#RUN(save.bas)\n#ECHO(after the script)\n");
    const TarkoRun run = RunTarko(dir.path, {"-P", "open.prg"});
    EXPECT_EQ(run.status, 3) << run.out << run.err;
    EXPECT_NE(run.err.find("no input left for file dialog \"Read Model From ABAQUS\": answered Cancel"),
              std::string::npos)
        << run.err;
    EXPECT_LT(run.out.find("saved -1"), run.out.find("after the script")) << run.out;
    EXPECT_NE(run.out.find("after the script"), std::string::npos) << run.out;
}

// A question of the running command that the text leaves unanswered (File Export asks whether a
// model that has not passed its update is to be translated) takes its default answer when the text
// goes on to the next dialog: the characters after it reach that dialog, never the box (the "n" of
// a file name pressed No there, and no deck was written). #OPT answers it as the text says.
TEST(CommandWaitEndToEnd, AQuestionLeftUnansweredLeavesTheNextKeysToTheirDialog)
{
    TempFolder dir;
    // An element naming a node the deck lacks: the model does not pass its update.
    WriteFile(dir.File("bad.inp"), "*NODE\n1, 0., 0., 0.\n2, 1., 0., 0.\n3, 1., 1., 0.\n"
                                   "*ELEMENT, TYPE=S3, ELSET=P\n1, 1, 2, 9\n2, 1, 2, 3\n"
                                   "*MATERIAL, NAME=M\n*ELASTIC\n1000., 0.3\n*SHELL SECTION, ELSET=P, MATERIAL=M\n1.\n");
    WriteFile(dir.File("import.prg"), "{FIM}<@14016><SP><OK>bad.inp<OK>\n{FA}m.mod<OK>\n");
    const TarkoRun in = RunTarko(dir.path, {"-P", "import.prg"});
    ASSERT_NE(in.out.find("Errors Found"), std::string::npos) << in.out << in.err;
    const struct {
        const char* name;
        const char* answer;  // between the Translate dialog and the deck's name
        const char* deck;    // the deck's name, typed into the file dialog
        bool written;
    } rows[] = {
        {"left unanswered", "", "written.inp", true},
        {"answered Yes", "#OPT(Y)\n", "written.inp", true},
        {"answered No", "#OPT(N)\n", "written.inp", false},
        {"answered by its hot key alone", "N\n", "written.inp", false},
        // A name that starts with a hot key's letter is a name, whatever follows the letter.
        {"left unanswered, a name starting with Y", "", "Y+2.inp", true},
        {"left unanswered, a name starting with N", "", "N x.inp", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::remove(dir.File(row.deck).c_str());
        WriteFile(dir.File("export.prg"), std::string("{FTM}<@14016><SP><OK>\n") + row.answer + row.deck +
                                              "<OK>\n<OK>\n<OK>\n<Esc>\n#ECHO(exported)\n");
        const TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "export.prg"});
        EXPECT_EQ(run.err.find("no input left"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("Invalid"), std::string::npos) << run.err;
        EXPECT_NE(run.out.find("exported"), std::string::npos) << run.out;
        EXPECT_EQ(ReadFile(dir.File(row.deck)).find("*ELEMENT") != std::string::npos, row.written) << run.out;
    }
}

}  // namespace
