// The built program imports a MARC post file as a model and then its increments from a program
// file (File, Import, Analysis Model and Analysis Results); dbtool lists what the reads made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/tarko_child.h"

namespace {

const std::string kMarcDbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
const std::string kMarcWriter = std::string(TARKO_SOURCE_DIR) + "/tests/interfaces/marc/t16_writer.py";

TEST(MarcEndToEnd, ModelThenIncrementsThroughTheImportCommands)
{
    TempFolder dir;
    ASSERT_EQ(std::system(("/usr/bin/python3 " + kMarcWriter + " " + dir.File("job.t16") +
                           " '{\"endian\": \">\", \"framed\": 1, \"chunk\": 64}'")
                              .c_str()),
              0);
    ASSERT_EQ(RunBuiltProgram(kMarcDbtool, dir.path, {"create", "empty.mod"}).status, 0);
    std::ofstream(dir.File("read_marc.prg")) << "#DELAY(1)\n"
                                                "{FIM}<@14032><SP><OK>job.t16<OK>\n"
                                                "{FIR}<@14032><SP><OK>job.t16<OK>\n"
                                                "{FS}\n#ECHO(marc read)\n";
    const TarkoRun run = RunTarko(dir.path, {"empty.mod", "-P", "read_marc.prg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("marc read"), std::string::npos) << run.out << run.err;
    const TarkoRun dump = RunBuiltProgram(kMarcDbtool, dir.path, {"dump", "empty.mod"});
    EXPECT_NE(dump.out.find("type 7: 12 records"), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("type 8: 7 records"), std::string::npos) << dump.out;
    const TarkoRun out = RunBuiltProgram(kMarcDbtool, dir.path, {"output", "empty.mod"});
    ASSERT_EQ(out.status, 0);
    EXPECT_NE(out.out.find("\"Step 1,0 Time 0.5\""), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("\"Step 2,0 Time 1.\""), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("\"T1 Applied Force\""), std::string::npos) << out.out;
}

}  // namespace
