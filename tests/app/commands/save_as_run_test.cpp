// File, Save As into a folder that does not exist: the program says the folder cannot be reached,
// writes nothing and keeps the model under its name; the run reports the error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/tarko_child.h"

namespace {

TEST(SaveAsRun, MissingFolderIsReportedAndNothingIsWritten)
{
    TempFolder dir;
    std::ofstream(dir.File("save_as.prg")) << "#DELAY(1)\n{FA}nofolder/copy.mod<OK>\n";
    const TarkoRun run = RunTarko(dir.path, {"-NOSPL", "-P", "save_as.prg"});
    EXPECT_EQ(run.status, 2) << run.out << run.err;
    EXPECT_NE(run.out.find("Unable to access nofolder"), std::string::npos) << run.out;
    // The two sentences of the message are apart on its line.
    const size_t second = run.out.find("Either this directory does not exist");
    ASSERT_NE(second, std::string::npos) << run.out;
    EXPECT_EQ(run.out[second - 1], ' ') << run.out;
    EXPECT_FALSE(std::filesystem::exists(dir.File("nofolder")));
    // The dialog stayed open and was cancelled: the model kept no new name and nothing was saved.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path))
        EXPECT_NE(entry.path().extension(), ".mod") << entry.path();
}

}  // namespace
