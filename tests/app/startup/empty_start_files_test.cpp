// Files named on the command line that hold nothing: an empty program file or script, an empty
// hand-over file and an empty IGES file each end the run with status 2 and say why; none of them
// is deleted, and none ends in a report of success.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/tarko_child.h"

TEST(EmptyStartFiles, EachIsAnErrorThatSaysWhyAndKeepsTheFile)
{
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* file;
        const char* says;
    } cases[] = {
        {"program file", {"-P", "empty.prg"}, "empty.prg", "Program File empty.prg is empty: nothing is run."},
        {"blank script", {"-P", "blank.bas"}, "blank.bas", "Program File blank.bas is empty: nothing is run."},
        {"hand-over file", {"-PF", "handover.txt"}, "handover.txt",
         "Hand-over File handover.txt is empty: nothing is read, and the file is kept."},
        {"IGES file", {"-IGES", "empty.igs"}, "empty.igs", "Error Reading File empty.igs: it holds no IGES start section."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        std::ofstream(dir.File(c.file)) << (std::string(c.file) == "blank.bas" ? " \n\t\n" : "");
        const TarkoRun run = RunTarko(dir.path, c.args);
        EXPECT_EQ(run.status, 2) << run.out << run.err;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("No Errors"), std::string::npos) << run.out;
        EXPECT_TRUE(std::filesystem::exists(dir.File(c.file)));
    }
}
