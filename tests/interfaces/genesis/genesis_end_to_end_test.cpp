// The built program reads a GENESIS results file through File, Import, Analysis Results from a
// program file over the plate model; dbtool lists the set and vectors it brought.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/tarko_child.h"

namespace {

// Builds a model from the plate fixture in a temporary folder, has the built program import a
// handwritten results file into it, and lists the outcome with dbtool. Each step is a separate
// process, so they share only the files in that folder. The model must exist before the program
// runs, and the listing proves what reached the disk, not what was in memory.
const std::string kGenDbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
const std::string kGenPlate = std::string(TARKO_SOURCE_DIR) + "/tests/fixtures/models/plate_4x4.txt";

TEST(GenesisEndToEnd, ResultsOverThePlate)
{
    TempFolder dir;
    ASSERT_EQ(RunBuiltProgram(kGenDbtool, dir.path, {"load", "plate.mod", kGenPlate}).status, 0);
    std::ofstream pst(dir.File("job.PST"));
    pst << "       1       0       4      25       6\n";
    // Each record is an id and six values over two lines. The third value is 0.5 * n, so nodes 1
    // to 25 give the 0.5 and 12.5 expected of vector 4.
    for (int32_t n = 1; n <= 25; n++) pst << n << " 0 0 " << 0.5 * n << " 0 0\n0\n";
    // One record of 14 values numbered by position, so the 12 expected in vector 7020 shows that
    // the twelfth value went there.
    pst << "       2       3       4       1      14\n1 1 2 3 4 5\n6 7 8 9 10\n11 12 13 14\n";
    // Closed here because the program opens the file while this stream is still in scope.
    pst.close();
    std::ofstream(dir.File("read_pst.prg")) << "#DELAY(1)\n{FIR}<@14024><SP><OK>job.PST<OK>\n{FS}\n#ECHO(pst read)\n";
    const TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "read_pst.prg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("pst read"), std::string::npos) << run.out;
    const TarkoRun out = RunBuiltProgram(kGenDbtool, dir.path, {"output", "plate.mod"});
    ASSERT_EQ(out.status, 0);
    EXPECT_NE(out.out.find("\"GENESIS Case 4\""), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("vector 1 4 kind 7 type 1 min 0.5 max 12.5 \"T3 Translation\""), std::string::npos)
        << out.out;
    EXPECT_NE(out.out.find("vector 1 7020 kind 8 type 4 min 12 max 12 \"Plate Top X Normal Stress\""),
              std::string::npos)
        << out.out;
}

}  // namespace
