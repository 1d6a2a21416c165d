// The built program reads ANSYS results files through File, Import, Analysis Results from a
// program file (ANSYS, the revision, the file, the question before reading) and saves the model;
// dbtool shows the output sets and vectors the file brought.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/ans44_fixture.h"
#include "tests/support/ans5_fixture.h"
#include "tests/support/tarko_child.h"

namespace {

const std::string kAnsResDbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
const std::string kPlate = std::string(TARKO_SOURCE_DIR) + "/tests/fixtures/models/plate_4x4.txt";

TEST(AnsResEndToEnd, Revision5FileOverThePlate)
{
    TempFolder dir;
    ASSERT_EQ(RunBuiltProgram(kAnsResDbtool, dir.path, {"load", "plate.mod", kPlate}).status, 0);
    Ans5Fixture f;
    f.dofCodes = {1, 2, 3, 4, 5, 6};
    for (int32_t n = 1; n <= 25; n++) f.nodeIds.push_back(n);
    for (int32_t e = 1; e <= 16; e++) f.elementIds.push_back(e);
    f.elementTypes.assign(16, 1);
    f.routines = {{1, 63}};
    Ans5Fixture::Set s;
    for (int32_t n = 1; n <= 25; n++) s.nodal.push_back({0, 0, 0.5 * n, 0, 0, 0});
    for (int32_t e = 1; e <= 16; e++) {
        std::vector<double> stress(88, 0.0);
        stress[0] = 10.0 * e;  // top corner 1 X
        s.elements.push_back(
            {Ans5Fixture::ElementResult{1, {1.0 * e, 2, 3, 4, 5, 6}}, Ans5Fixture::ElementResult{3, stress}});
    }
    f.sets.push_back(s);
    ASSERT_TRUE(f.Save(dir.File("job.rst")));
    std::ofstream(dir.File("read_rst.prg"))
        << "#DELAY(1)\n{FIR}<@14004><SP><OK><@14002><SP><OK>job.rst<OK>#OPT(Y)\n{FS}\n#ECHO(results read)\n";
    const TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "read_rst.prg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("results read"), std::string::npos) << run.out;
    const TarkoRun out = RunBuiltProgram(kAnsResDbtool, dir.path, {"output", "plate.mod"});
    ASSERT_EQ(out.status, 0);
    EXPECT_NE(out.out.find("set 1 0 \"Step 1, Sub 1, - 0.\""), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("vector 1 4 kind 7 type 1 min 0.5 max 12.5 \"Z Translation\""), std::string::npos)
        << out.out;
    EXPECT_NE(out.out.find("vector 1 7206 kind 8 type 3 min 1 max 16 \"Plate X Force\""), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("vector 1 100220 kind 8 type 4 min 10 max 160 \"PltC1 Top X Norm Stress\""),
              std::string::npos)
        << out.out;
    const TarkoRun dump = RunBuiltProgram(kAnsResDbtool, dir.path, {"dump", "plate.mod"});
    ASSERT_EQ(dump.status, 0);
    EXPECT_NE(dump.out.find("type 28: 1 records"), std::string::npos) << dump.out;
}

// A displacement past 1E+29 (the solver's mark of a value it has not) is named as a note by both
// revisions' readers: the same file ends 0 through File Import and through resread, with the line
// on both roads and no "Errors have Occurred" (over the plate's model: values of nodes a model does
// not hold are passed over, a named loss).
TEST(AnsResEndToEnd, ValuesPastTheLimitEndBothRoadsAlike)
{
    TempFolder dir;
    ASSERT_EQ(RunBuiltProgram(kAnsResDbtool, dir.path, {"load", "plate.mod", kPlate}).status, 0);
    Ans5Fixture f;
    f.dofCodes = {1, 2, 3};
    for (int32_t n = 1; n <= 25; n++) f.nodeIds.push_back(n);
    Ans5Fixture::Set s;
    for (int32_t n = 1; n <= 25; n++) s.nodal.push_back({0, 0, n == 7 ? 3e29 : 0.5 * n});
    f.sets.push_back(s);
    ASSERT_TRUE(f.Save(dir.File("job.rst")));
    Ans44Fixture old;
    old.Header(0, 25, 3, 0);
    std::vector<std::vector<double>> rows;
    for (int32_t n = 1; n <= 25; n++) rows.push_back({0, 0, n == 7 ? 3e29 : -1.0 * n});
    old.Displacements(1, 1, 1.0, rows, 3);
    ASSERT_TRUE(old.SaveText(dir.File("job.dat")));
    const struct {
        const char* file;
        const char* revision;  // the revision's button in the import dialog
        const char* tool;      // resread's name of the format
    } cases[] = {{"job.rst", "<@14002>", "ansys5"}, {"job.dat", "<@14001>", "ansys44"}};
    const char* line = "Skipping all Displacements that are larger than 1E+29.";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::filesystem::copy_file(dir.File("plate.mod"), dir.File("target.mod"),
                                   std::filesystem::copy_options::overwrite_existing);
        std::ofstream(dir.File("read.prg")) << "#DELAY(1)\n{FIR}<@14004><SP><OK>" << c.revision << "<SP><OK>" << c.file
                                            << "<OK>#OPT(Y)\n{FS}\n#ECHO(results read)\n";
        const TarkoRun import = RunTarko(dir.path, {"target.mod", "-P", "read.prg"});
        EXPECT_EQ(import.status, 0) << import.out << import.err;
        EXPECT_NE(import.out.find("results read"), std::string::npos) << import.out;
        EXPECT_NE(import.out.find(line), std::string::npos) << import.out;
        EXPECT_EQ(import.out.find("Errors have Occurred"), std::string::npos) << import.out;
        const TarkoRun tool = RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/resread", dir.path,
                                              {c.tool, dir.File(c.file), "--model", dir.File("plate.mod"), "--messages"});
        EXPECT_EQ(tool.status, 0) << tool.out << tool.err;
        EXPECT_NE(tool.out.find(line), std::string::npos) << tool.out;
    }
}

// Values of nodes the model does not hold are passed over and named once a read with their count,
// a loss that ends 2 through File Import and resread alike; a file whose nodes are all in the
// model ends 0 with no such line. The plate's model holds nodes 1 to 25; node 26 (and, for the
// older revision's dense records, node 27 whose record is all zero) it lacks.
TEST(AnsResEndToEnd, NodesTheModelLacksAreNamedOnBothRoads)
{
    TempFolder dir;
    ASSERT_EQ(RunBuiltProgram(kAnsResDbtool, dir.path, {"load", "plate.mod", kPlate}).status, 0);
    for (const int32_t nodes : {25, 26}) {
        Ans5Fixture f;
        f.dofCodes = {1, 2, 3};
        for (int32_t n = 1; n <= nodes; n++) f.nodeIds.push_back(n);
        Ans5Fixture::Set s;
        for (int32_t n = 1; n <= nodes; n++) s.nodal.push_back({0, 0, 0.5 * n});
        f.sets.push_back(s);
        Ans5Fixture::Set second = s;  // the same node in two sets is one node passed over
        f.sets.push_back(second);
        ASSERT_TRUE(f.Save(dir.File("job" + std::to_string(nodes) + ".rst")));
        Ans44Fixture old;
        old.Header(0, nodes == 26 ? 27 : 25, 3, 0);
        std::vector<std::vector<double>> rows;
        for (int32_t n = 1; n <= nodes; n++) rows.push_back({0, 0, -1.0 * n});
        if (nodes == 26) rows.push_back({0, 0, 0});
        old.Displacements(1, 1, 1.0, rows, 3);
        ASSERT_TRUE(old.SaveText(dir.File("job" + std::to_string(nodes) + ".dat")));
    }
    const struct {
        const char* file;
        const char* revision;  // the revision's button in the import dialog
        const char* tool;      // resread's name of the format
        int status;
    } cases[] = {{"job25.rst", "<@14002>", "ansys5", 0},
                 {"job26.rst", "<@14002>", "ansys5", 2},
                 {"job25.dat", "<@14001>", "ansys44", 0},
                 {"job26.dat", "<@14001>", "ansys44", 2}};
    const std::string line = "1 Node(s) of the results file are not in the model: their values were passed over.";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::filesystem::copy_file(dir.File("plate.mod"), dir.File("target.mod"),
                                   std::filesystem::copy_options::overwrite_existing);
        std::ofstream(dir.File("read.prg")) << "#DELAY(1)\n{FIR}<@14004><SP><OK>" << c.revision << "<SP><OK>" << c.file
                                            << "<OK>#OPT(Y)\n{FS}\n#ECHO(results read)\n";
        const TarkoRun import = RunTarko(dir.path, {"target.mod", "-P", "read.prg"});
        EXPECT_EQ(import.status, c.status) << import.out << import.err;
        EXPECT_NE(import.out.find("results read"), std::string::npos) << import.out;
        const TarkoRun tool = RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/resread", dir.path,
                                              {c.tool, dir.File(c.file), "--model", dir.File("plate.mod"), "--messages"});
        EXPECT_EQ(tool.status, c.status) << tool.out << tool.err;
        for (const std::string& out : {import.out, tool.out}) {
            const size_t at = out.find(line);
            EXPECT_EQ(at != std::string::npos, c.status == 2) << out;
            if (at != std::string::npos) EXPECT_EQ(out.find(line, at + 1), std::string::npos) << out;  // once a read
        }
    }
    // Without a model every node is one the model lacks.
    const TarkoRun bare = RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/resread", dir.path,
                                          {"ansys5", dir.File("job25.rst"), "--messages"});
    EXPECT_EQ(bare.status, 2) << bare.out << bare.err;
    EXPECT_NE(bare.out.find("25 Node(s) of the results file are not in the model"), std::string::npos) << bare.out;
}

TEST(AnsResEndToEnd, Revision44TextFileOverThePlate)
{
    TempFolder dir;
    ASSERT_EQ(RunBuiltProgram(kAnsResDbtool, dir.path, {"load", "plate.mod", kPlate}).status, 0);
    Ans44Fixture f;
    f.Header(0, 25, 3, 0);
    std::vector<std::vector<double>> rows;
    for (int32_t n = 1; n <= 25; n++) rows.push_back({0, 0, -1.0 * n});
    f.Displacements(1, 2, 1.0, rows, 3);
    ASSERT_TRUE(f.SaveText(dir.File("job.dat")));
    std::ofstream(dir.File("read_dat.prg"))
        << "#DELAY(1)\n{FIR}<@14004><SP><OK><@14001><SP><OK>job.dat<OK>#OPT(Y)\n{FS}\n#ECHO(results read)\n";
    const TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "read_dat.prg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("results read"), std::string::npos) << run.out;
    const TarkoRun out = RunBuiltProgram(kAnsResDbtool, dir.path, {"output", "plate.mod"});
    ASSERT_EQ(out.status, 0);
    EXPECT_NE(out.out.find("set 1 1 \"Load Step 1, Iter 2\""), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("vector 1 4 kind 7 type 1 min -25 max -1 \"T3 Translation\""), std::string::npos) << out.out;
}

}  // namespace
