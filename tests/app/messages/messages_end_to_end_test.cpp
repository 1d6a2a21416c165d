// The built program without a display: File, Messages, Save... from a program file, appending on
// the second run; Page Setup fields kept in TARKO.INI with Permanent.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/tarko_child.h"

namespace {

// Runs the built program as a child process in a temporary folder and checks the files it leaves
// there. Each test writes a program file, passes it with -P, requires exit status 0 and then reads
// the result. Files are written and read in binary mode, so the \r\n line ends compare exactly.
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(MessagesEndToEnd, SavedMessagesAppendOnTheSecondRun)
{
    TempFolder dir;
    // The marker is echoed before the save command runs, so it is already among the messages being
    // saved.
    WriteFile(dir.File("first.prg"), "#ECHO(first run marker)\r\n{FGS}out.lst<OK>\r\n");
    TarkoRun run = RunTarko(dir.path, {"model.mod", "-P", "first.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    std::string text = ReadFile(dir.File("out.lst"));
    EXPECT_NE(text.find("first run marker\r\n"), std::string::npos) << text;

    // The file exists now: No to the overwrite question appends.
    WriteFile(dir.File("second.prg"), "#ECHO(second run marker)\r\n{FGS}out.lst<OK>\r\n#OPT(N)\r\n");
    // The same folder is used again, so out.lst from the first run is what raises the question.
    run = RunTarko(dir.path, {"model.mod", "-P", "second.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    text = ReadFile(dir.File("out.lst"));
    const size_t first = text.find("first run marker\r\n"), second = text.find("second run marker\r\n");
    ASSERT_NE(first, std::string::npos) << text;
    ASSERT_NE(second, std::string::npos) << text;
    // Both markers present, in this order, rules out an overwrite as well as text put in front.
    EXPECT_LT(first, second);
}

TEST(MessagesEndToEnd, PageSetupPermanentWritesTheIniSection)
{
    TempFolder dir;
    WriteFile(dir.File("TARKO.INI"), "[TARKO]\r\n");
    WriteFile(dir.File("page.prg"),
              "{FU}<@11001>Run Header<@11003>0.75<@11006>1.25<@11010>3<@12509><PUSH>\r\n#ECHO(set)\r\n");
    const TarkoRun run = RunTarko(dir.path, {"model.mod", "-P", "page.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    // Interpolation is off so that a % in a value is read literally, and optionxform keeps the
    // capitals of the keys, which configparser would otherwise turn to lower case. The margins
    // pass through float, so 0.75 and .75 would print alike; the header and the pen scale are
    // compared as text.
    const char* script =
        "import configparser\n"
        "c = configparser.ConfigParser(interpolation=None)\n"
        "c.optionxform = str\n"
        "c.read('TARKO.INI')\n"
        "s = [n for n in c.sections() if n.endswith('PG')][0]\n"
        "print(s, c[s]['PgSpHeader'], float(c[s]['PgSpTopMg']), float(c[s]['PgSpRgtMg']), c[s]['PgSpPenScale'])\n";
    const TarkoRun py = RunBuiltProgram("/usr/bin/python3", dir.path, {"-c", script});
    ASSERT_EQ(py.status, 0) << py.err << ReadFile(dir.File("TARKO.INI"));
    EXPECT_EQ(py.out, "TARKOPG Run Header 0.75 1.25 3\n") << ReadFile(dir.File("TARKO.INI"));
}

}  // namespace
