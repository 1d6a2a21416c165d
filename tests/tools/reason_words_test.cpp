// A tool's refusal reads as plain words after the file's name: "it is a folder" for the program's
// own reasons, the system's text as it stands ("No such file or directory"), never "it No such ...".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/util/file_util.h"
#include "tests/support/tarko_child.h"

TEST(ReasonWords, OwnReasonsTakeItAndTheSystemsStandAlone)
{
    const struct {
        const char* why;
        const char* words;
    } cases[] = {
        {"is a folder", "it is a folder"},
        {"does not exist", "it does not exist"},
        {"is a FIFO, not a file", "it is a FIFO, not a file"},
        {"Permission denied", "Permission denied"},
        {"No such file or directory", "No such file or directory"},
        {"", "it cannot be used"},
    };
    for (const auto& c : cases) EXPECT_STREQ(File_ReasonWords(c.why), c.words) << c.why;
}

TEST(ReasonWords, ToolsThatCannotCreateTheirOutputSayTheSystemsReason)
{
    TempFolder dir;
    const std::string bin = std::string(TARKO_BINARY_DIR) + "/tools/";
    const struct {
        const char* tool;
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {"dbtool", {"create", "no/such/m.mod"}, "dbtool: cannot create model no/such/m.mod: No such file or directory"},
        {"cfbtool", {"create", "no/such/c.cfb", "."}, "cfbtool: cannot create no/such/c.cfb: No such file or directory"},
        {"neutool", {"read", "m.mod", "."}, "neutool: cannot read .: it is a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " " + c.args[0] + " " + c.args[1]);
        const TarkoRun run = RunBuiltProgram(bin + c.tool, dir.path, c.args);
        EXPECT_NE(run.status, 0);
        EXPECT_NE((run.out + run.err).find(c.says), std::string::npos) << run.out << run.err;
        EXPECT_EQ((run.out + run.err).find(": it No"), std::string::npos) << run.out << run.err;
    }
}
