// The KZW edition (-KZW on the command line), from program files: Analyze writes numbered decks
// without a file dialog, with the edition's header, restart line and PARAM defaults; a STATICS
// solution over two subcases switches MULTBC on; the run goes to the solver shell, not to the
// direct solver; the section dialogs' end buttons read "Done".
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

std::string Text(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TarkoRun Analyze(const TempFolder& dir, const std::string& program, const std::vector<std::string>& edition)
{
    std::ofstream(dir.File("analyze.prg")) << program << "#ECHO(analyzed)\n";
    std::vector<std::string> args = edition;
    args.insert(args.end(), {"cant.mod", "-P", "analyze.prg"});
    TarkoRunOptions options;
    options.env = {{"KZWNAST_EXE", dir.File("solver")}, {"FAKE_LOG", dir.File("log.txt")}};
    return RunTarko(dir.path, args, "", options);
}

}  // namespace

TEST(NasKzwEdition, NumberedDecksMultbcDoneAndTheSolverShell)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("cantilever.txt", dir.File("cant.mod")), "");
    std::ofstream(dir.File("solver")) << "#!/bin/sh\nprintf '%s\\n' \"$1\" > \"$FAKE_LOG\"\nexit 0\n";
    chmod(dir.File("solver").c_str(), 0755);

    // Advanced: the executive with solution STATICS, two subcases (each reported in a box), the
    // bulk data, then the box of the solver shell that does not answer.
    TarkoRun run = Analyze(dir,
                           "{FL}<@12001><PUSH>\n<@11402>STATICS<OK>\n<@11401>1<@12001><PUSH>\n#OPT(PUSH)\n"
                           "<OK>\n#OPT(PUSH)\n<OK>\n#OPT(PUSH)\n",
                           {"-kzw"});
    EXPECT_EQ(run.err.find("headless: no input left"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("analyzed"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Opening File " + dir.File("cant000.dat") + "..."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Unable to communicate with KZW.Nastran Server."), std::string::npos) << run.out;
    struct stat st;
    EXPECT_NE(stat(dir.File("log.txt").c_str(), &st), 0) << "the direct solver was started";
    const std::string deck = Text(dir.File("cant000.dat"));
    size_t at = 0;
    for (const char* line :
         {"INIT MASTER(S)", "SOL STATICS", "CEND", "SUBCASE 1", "SUBCASE 2", "BEGIN BULK", "$   Modeller   : 7.10",
          "PARAM,MULTBC,YES", "PARAM,PELMCHK,NO", "PARAM,K6ROT,100.", "PARAM,MAXRATIO,", "ENDDATA"}) {
        at = deck.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << "\n" << deck;
    }

    // The next deck takes the next number. Alt+N is "Done" in the executive: it ends the section
    // with nothing but CEND; the case control's end button ends its section with nothing.
    run = Analyze(dir, "{FL}<@12001><PUSH>\n<A-N>\n<@12513><PUSH>\n<OK>\n#OPT(PUSH)\n", {"-KZW"});
    EXPECT_EQ(run.err.find("headless: no input left"), std::string::npos) << run.err;
    const std::string done = Text(dir.File("cant001.dat"));
    EXPECT_EQ(done.rfind("CEND\r\nBEGIN BULK\r\n", 0), 0u) << done;

    // Without the switch the same keys find no Done button and the file dialog is asked for.
    run = Analyze(dir, "{FL}<@12001><PUSH>\n<A-N>\n", {});
    EXPECT_EQ(run.out.find("Opening File " + dir.File("cant002.dat")), std::string::npos) << run.out;
    EXPECT_NE(stat(dir.File("cant002.dat").c_str(), &st), 0);
}
