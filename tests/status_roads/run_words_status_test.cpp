// The words of a run against its status, each leg in its own process: a run that ends 2 never says
// "No Errors" and closes with "Errors have Occurred" (a program file's #RUN included), a line too
// long is said once in its file however many passes read it, and nasdeck refuses a dialect its
// writer does not have.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

size_t RwCount(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TarkoRun RwRun(const TempFolder& dir, const std::string& program)
{
    std::ofstream(dir.File("run.prg")) << program << "#ECHO(run done)\n";
    TarkoRun run = RunTarko(dir.path, {"-P", "run.prg"});
    EXPECT_NE(run.out.find("run done"), std::string::npos) << run.out << run.err;
    return run;
}

// Imports that read a text of another kind end 2 with their refusal: the update before it says no
// "No Errors"; a deck read whole still says it.
TEST(RunWords, ARefusedImportSaysNoNoErrors)
{
    const char* const letter = "This is a letter, not a model.\nIt has two lines of prose, 1 2 3.\n";
    const struct {
        const char* name;
        const char* file;
        const char* keys;
    } refused[] = {
        {"ABAQUS", "rw.inp", "{FN}\n{FIM}<@14016><SP><OK>rw.inp<OK>\n"},
        {"SAP4", "rw.sap", "{FN}\n{FIM}<@14018><SP><OK>rw.sap<OK>\n#OPT(Y)\n<OK>\n<OK>\n"},
        {"Lumbra", "rw.lbn", "{FN}\n{FIM}<@14008><SP><OK>rw.lbn<OK>\n<OK>\n<OK>\n"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        std::ofstream(dir.File(c.file)) << letter;
        const TarkoRun run = RwRun(dir, c.keys);
        EXPECT_EQ(run.status, 2) << run.out;
        EXPECT_NE(run.out.find("Errors have Occurred"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("No Errors"), std::string::npos) << run.out;
    }
    TempFolder dir;
    std::ofstream(dir.File("ok.nas")) << "SOL 101\nCEND\nBEGIN BULK\nGRID,1,,0.,0.,0.\nGRID,2,,1.,0.,0.\n"
                                         "GRID,3,,1.,1.,0.\nCTRIA3,1,1,1,2,3\nPSHELL,1,1,1.\nMAT1,1,1.,,.3\nENDDATA\n";
    const TarkoRun whole = RwRun(dir, "{FN}\n{FIM}<@14001><SP><OK>ok.nas<OK>#OPT(Y)\n");
    EXPECT_EQ(whole.status, 0) << whole.out;
    EXPECT_EQ(RwCount(whole.out, "Database Update Completed. No Errors."), 1u) << whole.out;
}

// A program file whose first command names a loss (a damaged import) and whose later commands go
// well (another import, a File Rebuild): the run ends 2, and none of the later steps says "No Errors".
TEST(RunWords, ALaterStepOfARunThatHeldALossSaysNoNoErrors)
{
    const char* const deck = "SOL 101\nCEND\nBEGIN BULK\nGRID,1,,0.,0.,0.\nGRID,2,,1.,0.,0.\nGRID,3,,1.,1.,0.\n"
                             "CTRIA3,1,1,1,2,3\nPSHELL,1,1,1.\nMAT1,1,1.,,.3\nENDDATA\n";
    std::string damaged = deck;
    damaged.replace(damaged.find("GRID,2,,1."), 10, "GRID,2,,O.");
    TempFolder dir;
    std::ofstream(dir.File("bad.nas")) << damaged;
    std::ofstream(dir.File("ok.nas")) << deck;
    const TarkoRun run = RwRun(dir, "{FN}\n{FIM}<@14001><SP><OK>bad.nas<OK>#OPT(Y)\n"
                                    "{FN}\n#OPT(N)\n{FIM}<@14001><SP><OK>ok.nas<OK>#OPT(Y)\n"
                                    "{~1023}#OPT(N)\n");
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_NE(run.out.find("1 Card(s) Skipped"), std::string::npos) << run.out;
    EXPECT_EQ(RwCount(run.out, "Beginning Update of Database..."), 3u) << run.out;
    EXPECT_EQ(run.out.find("No Errors"), std::string::npos) << run.out;
}

// One line too long in a deck whose reader reads it in more than one pass: said once, with status 2.
TEST(RunWords, ALineTooLongIsSaidOnceInItsFile)
{
    const std::string longLine = std::string(400, 'x');
    const struct {
        const char* name;
        const char* file;
        std::string text;
        const char* keys;
    } cases[] = {
        {"NASTRAN", "long.nas",
         "SOL 101\nCEND\nBEGIN BULK\n$ " + longLine +
             "\nGRID,1,,0.,0.,0.\nGRID,2,,1.,0.,0.\nGRID,3,,1.,1.,0.\nCTRIA3,1,1,1,2,3\nPSHELL,1,1,1.\nMAT1,1,1.,,.3\n"
             "ENDDATA\n",
         "{FN}\n{FIM}<@14001><SP><OK>long.nas<OK>#OPT(Y)\n"},
        {"ABAQUS", "long.inp",
         "*HEADING\n** " + longLine + "\n*NODE\n1, 0., 0., 0.\n2, 1., 0., 0.\n3, 1., 1., 0.\n"
                                      "*ELEMENT, TYPE=S3, ELSET=P\n1, 1, 2, 3\n",
         "{FN}\n{FIM}<@14016><SP><OK>long.inp<OK>\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        std::ofstream(dir.File(c.file)) << c.text;
        const TarkoRun run = RwRun(dir, c.keys);
        EXPECT_EQ(RwCount(run.out, "Line Truncated. Too Long."), 1u) << run.out;
        EXPECT_EQ(run.status, 2) << run.out;
        EXPECT_EQ(run.out.find("No Errors"), std::string::npos) << run.out;
    }
}

// A notice a command shows while it reads (a line too long) has nothing to decide: without a
// display it answers itself, said on standard error, and the program file's answers stay with
// the dialogs they were written for, so the import ends and the next menu command runs.
TEST(RunWords, ANoticeDuringAnImportLeavesTheProgramFileItsInput)
{
    TempFolder dir;
    std::ofstream(dir.File("long.pnd"))
        << "PONDREL SPACE\nUNIT INCHES POUND\n* " << std::string(598, 'x')
        << "\nJOINT COORDINATES\n1 0. 0. 0.\n2 10. 0. 0.\n3 10. 10. 0.\n4 0. 10. 0.\nELEMENT INCIDENCES\n"
           "1 1 2 3 4\nELEMENT PROPERTY\n1 TO 1 THICKNESS 2.\nCONSTANTS\nE 210000. MEMBER 1 TO 1\n"
           "POISSON 0.3 MEMBER 1 TO 1\nSUPPORTS\n1 FIXED\nFINISH\n";
    const TarkoRun run = RwRun(dir, "{FN}\n{FIM}<@14015><SP><OK>\nlong.pnd<OK>\n<OK>\n{FA}back.mod<OK>\n");
    EXPECT_EQ(run.status, 2) << run.out << run.err;
    EXPECT_EQ(RwCount(run.out, "Line Truncated. Too Long."), 1u) << run.out;
    EXPECT_NE(run.err.find("is a notice: answered OK"), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("can not be executed while you are in another command"), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find("no input left"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("4 Node(s) Translated."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Saving Database..."), std::string::npos) << run.out;
    EXPECT_TRUE(std::filesystem::exists(dir.File("back.mod")));
}

// A program file's #RUN of a script that is not there, and of scripts whose calls are refused or
// fail (each call's reader or writer would close its own stretch): the run ends 2, and the script
// closes once, at its end, with "Errors have Occurred" after its last line.
TEST(RunWords, AScriptRunThatEndsTwoClosesOnceAtItsEnd)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText("node 1 0 0 0\nnode 2 10 0 0\n", dir.File("whole.mod")), "");
    std::ofstream(dir.File("cut.neu")) << "   -1\n   100\n<NULL>\n7.1,\n   -1\n   -1\n   403\n";
    const struct {
        const char* name;
        const char* body;  // null: the script is not there
    } scripts[] = {
        {"absent.bas", nullptr},
        {"read_missing.bas", "Print zub_FileNeutralRead(\"missing.neu\")\n"},
        {"reads_refused.bas", "Print zub_FileNeutralRead(\"missing.neu\")\nPrint zub_FileNeutralRead(\"cut.neu\")\n"
                              "Print zub_FileNeutralRead(\"cut.neu\")\n"},
        {"writes_refused.bas", "Print zub_FileNeutralWrite(\"nofolder/x.neu\")\n"
                               "Print zub_FileNeutralWrite(\"nofolder/x.neu\")\nPrint zub_FileSaveAs(\"nofolder/x.mod\")\n"},
    };
    for (const auto& c : scripts) {
        SCOPED_TRACE(c.name);
        if (c.body != nullptr) std::ofstream(dir.File(c.name)) << c.body << "Print \"script ends\"\n";
        std::ofstream(dir.File("run.prg")) << "#RUN(" << c.name << ")\n#ECHO(run done)\n";
        const TarkoRun run = RunTarko(dir.path, {"whole.mod", "-P", "run.prg"});
        EXPECT_EQ(run.status, 2) << run.out;
        EXPECT_EQ(RwCount(run.out, "Errors have Occurred"), 1u) << run.out;
        if (c.body != nullptr) EXPECT_LT(run.out.find("script ends"), run.out.find("Errors have Occurred")) << run.out;
        EXPECT_LT(run.out.find("Errors have Occurred"), run.out.find("run done")) << run.out;
    }
}

// nasdeck writes only the dialects its writer has: another number (a negative or empty one too) is
// a usage error, status 2, and no deck is written.
TEST(RunWords, NasdeckRefusesADialectItDoesNotWrite)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText("material 1 E=210000 nu=0.3\nproperty 1 PLATE 1 2.0\nnode 1 0 0 0\n"
                                 "node 2 10 0 0\nnode 3 10 10 0\nelement 1 PLATE Tria3 1 1 2 3\n",
                                 dir.File("whole.mod")),
              "");
    const std::string nasdeck = std::string(TARKO_BINARY_DIR) + "/tools/nasdeck";
    for (const char* dialect : {"99", "2", "-1", "", "100", "x"}) {
        SCOPED_TRACE(dialect);
        const TarkoRun run = RunBuiltProgram(nasdeck, dir.path, {"whole.mod", "d.nas", dialect});
        EXPECT_EQ(run.status, 2) << run.out << run.err;
        EXPECT_NE(run.err.find("usage: nasdeck"), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(dir.File("d.nas")));
    }
    const TarkoRun written = RunBuiltProgram(nasdeck, dir.path, {"whole.mod", "d.nas", "24"});
    EXPECT_EQ(written.status, 0) << written.out << written.err;
    EXPECT_TRUE(std::filesystem::exists(dir.File("d.nas")));
}

// The separate programs end a refused or failed read or write as every run that said one does:
// status 2, with the line that says why; a usage error keeps its own code.
TEST(RunWords, SeparateProgramsEndTwoForARefusal)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText("material 1 E=210000 nu=0.3\nproperty 1 PLATE 1 2.0\nnode 1 0 0 0\n"
                                 "node 2 10 0 0\nnode 3 10 10 0\nelement 1 PLATE Tria3 1 1 2 3\n",
                                 dir.File("whole.mod")),
              "");
    std::filesystem::create_directory(dir.File("afolder.nas"));
    const std::string bin = std::string(TARKO_BINARY_DIR);
    const struct {
        const char* name;
        std::string program;
        std::vector<std::string> args;
        int status;
        const char* said;
    } rows[] = {
        {"neutool write, text", bin + "/tools/neutool", {"write", "whole.mod", "nofolder/x.neu"}, 2, "nofolder/x.neu"},
        {"neutool write, binary", bin + "/tools/neutool", {"write", "whole.mod", "nofolder/x.neu", "-b"}, 2,
         "nofolder/x.neu"},
        {"neutool read", bin + "/tools/neutool", {"read", "new.mod", "missing.neu"}, 2, "missing.neu"},
        {"modconv_71", bin + "/modconv_71", {"missing.mod"}, 2, "missing.mod"},
        {"nasdeck onto a folder", bin + "/tools/nasdeck", {"whole.mod", "afolder.nas"}, 2, "afolder.nas"},
        {"nasdeck, a model that is not there", bin + "/tools/nasdeck", {"missing.mod", "d.nas"}, 2, "missing.mod"},
        {"neutool usage", bin + "/tools/neutool", {"write"}, 2, "usage: neutool"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const TarkoRun run = RunBuiltProgram(row.program, dir.path, row.args);
        EXPECT_EQ(run.status, row.status) << run.out << run.err;
        EXPECT_NE((run.out + run.err).find(row.said), std::string::npos) << run.out << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("new.mod")));
}

}  // namespace
