// The built program enters a translation text from a program file, ticks Include, and saves the
// model under a new name through File, Save As; an outside reader of compound files opens the
// copy and dbtool lists its three notes pieces.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "tests/support/tarko_child.h"

namespace {

std::string CommandOutput(const std::string& cmd)
{
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr) return out;
    char buf[256];
    while (std::fgets(buf, sizeof buf, p) != nullptr) out += buf;
    pclose(p);
    return out;
}

TEST(NotesEndToEnd, TranslationTextIsSavedWithTheModelCopy)
{
    TempFolder dir;
    std::string text;
    for (int32_t i = 0; i < 4000; i++) text.push_back((char)('a' + i % 26));
    std::ofstream(dir.File("notes_saveas.prg"))
        << "#DELAY(1)\n{FE}<@14002><SP><@11401>" << text << "<@13001><SP><OK>\n{FA}copy.mod<OK>\n#ECHO(notes saved)\n";
    TarkoRun run = RunTarko(dir.path, {"model.mod", "-P", "notes_saveas.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("notes saved"), std::string::npos) << run.out;

    std::ofstream(dir.File("open.py")) << "import sys, olefile\n"
                                          "ole = olefile.OleFileIO(sys.argv[1])\n"
                                          "print(len(ole.listdir()) > 0)\n";
    EXPECT_EQ(CommandOutput("/usr/bin/python3 '" + dir.File("open.py") + "' '" + dir.File("copy.mod") + "' 2>&1"),
              "True\n");
    const std::string dump =
        CommandOutput(std::string(TARKO_BINARY_DIR) + "/tools/dbtool dump '" + dir.File("copy.mod") + "'");
    EXPECT_NE(dump.find("type 54: 3 records"), std::string::npos) << dump;
}

// A script reads back exactly the text the Translation Text dialog stored (the dialog keeps its
// NUL in the records), and appends to it without that NUL in between.
TEST(NotesEndToEnd, ScriptGetsTheDialogTextWithoutItsEnd)
{
    TempFolder dir;
    std::ofstream(dir.File("notes.prg")) << "#DELAY(1)\n{FE}<@14002><SP><@11401>abc<@13001><SP><OK>\n#RUN(notes.bas)\n";
    std::ofstream(dir.File("notes.bas")) << "Dim s As String\nr = zub_MiscGetNotes(s)\nPrint Len(s)\nPrint s + \"|\"\n"
                                            "r = zub_MiscSaveNotes(\"def\", 1)\nr = zub_MiscGetNotes(s)\n"
                                            "Print Len(s)\n";
    TarkoRun run = RunTarko(dir.path, {"-NOSPL", "-P", "notes.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("\n3\nabc|\n7\n"), std::string::npos) << run.out;
}

}  // namespace
