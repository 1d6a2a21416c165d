// dbtool load as a program: a refused fixture gives file, line and reason on standard error, exit
// status 2, and leaves no model file (and an existing one untouched).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/fixture_model.h"

namespace {

std::string DbtoolLoadDbtool() { return std::string(TARKO_BINARY_DIR) + "/tools/dbtool"; }

std::string ReadAll(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

int32_t FilesIn(const std::string& dir)
{
    int32_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) n += e.is_regular_file();
    return n;
}

TEST(DbtoolLoad, RefusedFixtureNamesFileAndLineAndLeavesNoModel)
{
    TempFolder dir;
    std::ofstream(dir.File("bad.txt")) << "# a plate\r\nnode 1 0 0 0\r\nnode 2 1 0 0\r\nnode 2 1 1 0\r\n";
    const TarkoRun run = RunBuiltProgram(DbtoolLoadDbtool(), dir.path, {"load", "m.mod", "bad.txt"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "bad.txt:4: node 2 is defined twice\n");
    EXPECT_EQ(FilesIn(dir.path), 1) << "only the fixture itself";

    // An existing model stays as it was; a good fixture then replaces it.
    ASSERT_EQ(BuildModelFromText("node 1 0 0 0\n", dir.File("m.mod")), "");
    const std::string before = ReadAll(dir.File("m.mod"));
    const TarkoRun again = RunBuiltProgram(DbtoolLoadDbtool(), dir.path, {"load", "m.mod", "bad.txt"});
    EXPECT_EQ(again.status, 2);
    EXPECT_EQ(ReadAll(dir.File("m.mod")), before);
    EXPECT_EQ(FilesIn(dir.path), 2);

    const TarkoRun missing = RunBuiltProgram(DbtoolLoadDbtool(), dir.path, {"load", "n.mod", "gone.txt"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("gone.txt"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.File("n.mod")));
}

TEST(DbtoolLoad, DumpOfAModelOutsideTheFormSaysSoAndFails)
{
    TempFolder dir;
    // Plates on property 1 that no record defines: still dumpable, and the text names the
    // property, so loading it back is refused at the first element.
    ASSERT_EQ(BuildModelWithDanglingProperty(dir.File("f.mod")), "");
    const TarkoRun dump = RunBuiltProgram(DbtoolLoadDbtool(), dir.path, {"dump", "f.mod", "--entities"});
    EXPECT_EQ(dump.status, 0) << dump.err;
    const size_t element = dump.out.find("element 1 PLATE Quad4 1 1 2 3 4");
    ASSERT_NE(element, std::string::npos) << dump.out;
    const long line = 1 + std::count(dump.out.begin(), dump.out.begin() + static_cast<long>(element), '\n');
    const std::string err = BuildModelFromText(dump.out, dir.File("g.mod"));
    EXPECT_NE(err.find(":" + std::to_string(line) + ": property 1 is not defined"), std::string::npos) << err;
}

}  // namespace
