// Files a solver wrote, each read into an empty model by File Import (a program file, as a user
// runs it) and by resread: both roads end with the same status and name the same losses. A
// listing and an OUTPUT2 file read whole end 0; a listing whose strains of bars, beams and rods
// have no reader, an OUTPUT2 file whose bush tables have none, and element shares of a force
// balance that an empty model has no element for end 2, the line that says so on both roads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/tarko_child.h"
#include "tests/support/shared_data.h"

namespace {

const std::string kRoadsData = Shared_Path("data/nastran-output");
const std::string kRoadsDbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
const std::string kRoadsResread = std::string(TARKO_BINARY_DIR) + "/tools/resread";

TEST(ResultsRoadsStatus, FileImportAndResreadEndAlike)
{
    if (!std::filesystem::exists(kRoadsData + "/plate.f06")) GTEST_SKIP() << Shared_Needs("data/nastran-output/plate.f06", "results a solver wrote");
    const struct {
        const char* file;  // under the data folder
        int status;
        const char* said;  // a line both roads print (nullptr: none asked)
    } cases[] = {
        {"plate.f06", 0, nullptr},
        {"plate.op2", 0, nullptr},
        {"mode_solid_shell_bar.f06", 2, "Skipping table STRAINS IN ROD ELEMENTS (CROD): 3 Table(s)"},
        {"corpus/cbush.op2", 2, "Skipping Elemental Data Block (EType=102"},
        {"mode_solid_shell_bar.op2", 2, "element share(s) of the grid point force balance: the model holds no element"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // A shared folder without one of these files (a partial copy) leaves that row out, saying so.
        if (!std::filesystem::exists(kRoadsData + "/" + c.file)) {
            std::printf("%s\n", Shared_Needs(std::string("data/nastran-output/") + c.file, "results a solver wrote; row not tried").c_str());
            continue;
        }
        const std::string name = std::filesystem::path(c.file).filename().string();
        TempFolder dir;
        std::filesystem::copy_file(kRoadsData + "/" + c.file, dir.File(name));
        ASSERT_EQ(RunBuiltProgram(kRoadsDbtool, dir.path, {"create", "empty.mod"}).status, 0);
        std::ofstream(dir.File("read.prg")) << "#DELAY(1)\n{FIR}<OK>" << name << "<OK>\n{FS}\n#ECHO(read done)\n";
        const TarkoRun import = RunTarko(dir.path, {"empty.mod", "-P", "read.prg"});
        EXPECT_NE(import.out.find("read done"), std::string::npos) << import.out;
        EXPECT_EQ(import.status, c.status) << import.out << import.err;
        const TarkoRun tool = RunBuiltProgram(kRoadsResread, dir.path, {"nastran", dir.File(name), "--messages"});
        EXPECT_EQ(tool.status, c.status) << tool.out << tool.err;
        if (c.said != nullptr) {
            EXPECT_NE(import.out.find(c.said), std::string::npos) << import.out;
            EXPECT_NE(tool.out.find(c.said), std::string::npos) << tool.out;
        }
    }
}

}  // namespace
