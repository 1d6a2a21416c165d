// The built program reads an OUTPUT2 file through File, Import, Analysis Results from a program
// file and saves the model; dbtool shows the output sets and vectors the file brought.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/interfaces/nastran_read/op2_fixture.h"
#include "tests/support/tarko_child.h"

TEST(Op2EndToEnd, Output2FileImportedFromAProgramFile)
{
    TempFolder dir;
    Op2Writer w;
    w.Start();
    w.BeginBlock("OUGV1");
    w.Pair(Op2Writer::Ident(1, 1, 1, 0, 0, 0, 1, 8), Op2RealNodal({1, 2}));
    w.Pair(Op2Writer::Ident(1, 1, 4, 0, 0, 0, 1, 8), Op2RealNodal({1, 2}, -2.0f));
    w.EndBlock();
    w.BeginBlock("OQG1");
    w.Pair(Op2Writer::Ident(1, 3, 4, 0, 0, 0, 1, 8), Op2RealNodal({1}, 10.0f));
    w.EndBlock();
    ASSERT_TRUE(w.Save(dir.File("results.op2")));
    const std::string dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    std::ofstream(dir.File("base.txt")) << "material 1 E=2e11 nu=0.3\nproperty 1 ROD 1 1\n"
                                           "node 1 0 0 0\nnode 2 1 0 0\nelement 1 ROD Line2 1 1 2\n";
    ASSERT_EQ(RunBuiltProgram(dbtool, dir.path, {"load", "model.mod", "base.txt"}).status, 0);
    // The Translate dialog (NASTRAN), then the file: an OUTPUT2 file is read without a question.
    std::ofstream(dir.File("read_op2.prg")) << "#DELAY(1)\n{FIR}<OK>results.op2<OK>\n{FS}\n#ECHO(output2 read)\n";
    const TarkoRun run = RunTarko(dir.path, {"model.mod", "-P", "read_op2.prg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("output2 read"), std::string::npos) << run.out;
    const TarkoRun out = RunBuiltProgram(dbtool, dir.path, {"output", "model.mod"});
    ASSERT_EQ(out.status, 0);
    EXPECT_NE(out.out.find("set 1 0 \"KZW/NASTRAN Case 1\""), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("set 2 0 \"KZW/NASTRAN Case 4\""), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("vector 1 2 kind 7 type 1 min 1.125 max 2.125 \"T1 Translation\""), std::string::npos)
        << out.out;
    EXPECT_NE(out.out.find("vector 2 2 kind 7 type 1 min -4.25 max -2.25 \"T1 Translation\""), std::string::npos)
        << out.out;
    EXPECT_NE(out.out.find("\"T1 Constraint Force\""), std::string::npos) << out.out;
    EXPECT_EQ(out.out.find("set 3 "), std::string::npos) << out.out;
}

TEST(Op2EndToEnd, PlateCornerStressesShownByTheDump)
{
    TempFolder dir;
    // CQUAD4 corner stresses of elements 1 and 2: every word its own value.
    std::vector<uint32_t> data;
    for (int32_t e : {1, 2}) {
        data.push_back((uint32_t)(e * 10 + 1));
        for (int32_t w = 1; w < 87; w++) data.push_back(Op2Writer::F((float)e * 100.0f + (float)w));
    }
    std::vector<uint32_t> ident = Op2Writer::Ident(1, 5, 1, 0, 0, 0, 1, 87);
    ident[2] = 144;
    Op2Writer w;
    w.Start();
    w.BeginBlock("OES1X");
    w.Pair(ident, data);
    w.EndBlock();
    ASSERT_TRUE(w.Save(dir.File("plate.op2")));
    const std::string dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    const std::string fixture = std::string(TARKO_SOURCE_DIR) + "/tests/fixtures/models/plate_4x4.txt";
    ASSERT_EQ(RunBuiltProgram(dbtool, dir.path, {"load", "plate.mod", fixture}).status, 0);
    std::ofstream(dir.File("read_op2_elems.prg")) << "#DELAY(1)\n{FIR}<OK>plate.op2<OK>\n{FS}\n#ECHO(elements read)\n";
    const TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "read_op2_elems.prg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("elements read"), std::string::npos) << run.out;
    const TarkoRun out = RunBuiltProgram(dbtool, dir.path, {"output", "plate.mod", "--values"});
    ASSERT_EQ(out.status, 0);
    // Centre bottom X normal stress is word 4; corner 1 bottom word 21, corner 4 top word 80.
    EXPECT_NE(out.out.find("vector 1 7420 kind 8 type 4 min 104 max 204 \"Plate Bot X Normal Stress\""),
              std::string::npos)
        << out.out;
    EXPECT_NE(out.out.find("value 1 7420 2 204\n"), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("\"PltC1 Bot X Normal Stress\""), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("value 1 100620 1 121\n"), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("value 1 250220 2 280\n"), std::string::npos) << out.out;
}

// An OUTPUT2 file cut inside its second table, read from a program file into a model that holds
// the sets of the whole file: the reader reports the cut, the sets it made before it (the first
// table's and the part of the second) are removed again with their vectors and values, and the
// model's output is as it was.
TEST(Op2EndToEnd, AFileCutPartWayLeavesTheModelsOutputAsItWas)
{
    TempFolder dir;
    Op2Writer w;
    w.Start();
    w.BeginBlock("OUGV1");
    w.Pair(Op2Writer::Ident(1, 1, 1, 0, 0, 0, 1, 8), Op2RealNodal({1, 2}));
    w.EndBlock();
    w.BeginBlock("OUGV1");
    w.Pair(Op2Writer::Ident(1, 1, 2, 0, 0, 0, 1, 8), Op2RealNodal({1, 2}, -2.0f));
    w.EndBlock();
    ASSERT_TRUE(w.Save(dir.File("whole.op2")));
    std::ifstream in(dir.File("whole.op2"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(dir.File("cut.op2"), std::ios::binary) << bytes.substr(0, bytes.size() - 40);
    const std::string dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    std::ofstream(dir.File("base.txt")) << "material 1 E=2e11 nu=0.3\nproperty 1 ROD 1 1\n"
                                           "node 1 0 0 0\nnode 2 1 0 0\nelement 1 ROD Line2 1 1 2\n";
    ASSERT_EQ(RunBuiltProgram(dbtool, dir.path, {"load", "model.mod", "base.txt"}).status, 0);
    std::ofstream(dir.File("whole.prg")) << "#DELAY(1)\n{FIR}<OK>whole.op2<OK>\n{FS}\n#ECHO(whole read)\n";
    const TarkoRun whole = RunTarko(dir.path, {"model.mod", "-P", "whole.prg"});
    ASSERT_EQ(whole.status, 0) << whole.out << whole.err;
    const TarkoRun before = RunBuiltProgram(dbtool, dir.path, {"output", "model.mod", "--values"});
    ASSERT_NE(before.out.find("set 2 "), std::string::npos) << before.out;
    std::ofstream(dir.File("cut.prg")) << "#DELAY(1)\n{FIR}<OK>cut.op2<OK><OK>\n{FS}\n#ECHO(cut read)\n";
    const TarkoRun cut = RunTarko(dir.path, {"model.mod", "-P", "cut.prg"});
    EXPECT_NE(cut.out.find("cut read"), std::string::npos) << cut.out << cut.err;
    EXPECT_NE((cut.out + cut.err).find("is not a valid OUTPUT2 Results File"), std::string::npos) << cut.out;
    EXPECT_NE((cut.out + cut.err).find("The read did not complete: 2 Output Set(s) and"), std::string::npos)
        << cut.out;
    const TarkoRun after = RunBuiltProgram(dbtool, dir.path, {"output", "model.mod", "--values"});
    EXPECT_EQ(after.out, before.out);
}

// An optimization's file read from a program file: each design cycle of subcase 1 comes back as a
// set of its own with its own values, and a table the reader has no reader for (two OCRUG blocks)
// is named once with its count.
TEST(Op2EndToEnd, DesignCyclesComeBackAsManySetsAsTheFileHolds)
{
    TempFolder dir;
    Op2Writer w;
    w.Start();
    for (float cycle : {1.0f, 2.0f}) {
        w.BeginBlock("OUGV1");
        w.Pair(Op2Writer::Ident(1, 1, 1, 0, 0, 0, 1, 8), Op2RealNodal({1, 2}, cycle));
        w.EndBlock();
        w.BeginBlock("OCRUG");
        w.Pair(Op2Writer::Ident(8, 1, 1, 1, Op2Writer::F(2.5f), 0, 1, 8), Op2RealNodal({1, 2}, 5.0f));
        w.EndBlock();
    }
    ASSERT_TRUE(w.Save(dir.File("cycles.op2")));
    const std::string dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    std::ofstream(dir.File("base.txt")) << "material 1 E=2e11 nu=0.3\nproperty 1 ROD 1 1\n"
                                           "node 1 0 0 0\nnode 2 1 0 0\nelement 1 ROD Line2 1 1 2\n";
    ASSERT_EQ(RunBuiltProgram(dbtool, dir.path, {"load", "model.mod", "base.txt"}).status, 0);
    std::ofstream(dir.File("cycles.prg")) << "#DELAY(1)\n{FIR}<OK>cycles.op2<OK>\n{FS}\n#ECHO(cycles read)\n";
    const TarkoRun run = RunTarko(dir.path, {"model.mod", "-P", "cycles.prg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("cycles read"), std::string::npos) << run.out;
    EXPECT_NE((run.out + run.err).find("Skipping table OCRUG: 2 Table(s)"), std::string::npos) << run.out;
    const TarkoRun out = RunBuiltProgram(dbtool, dir.path, {"output", "model.mod"});
    ASSERT_EQ(out.status, 0);
    EXPECT_NE(out.out.find("set 1 0 \"KZW/NASTRAN Case 1\""), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("set 2 0 \"C2 KZW/NASTRAN Case 1\""), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("vector 1 2 kind 7 type 1 min 1.125 max 2.125 \"T1 Translation\""), std::string::npos)
        << out.out;
    EXPECT_NE(out.out.find("vector 2 2 kind 7 type 1 min 2.25 max 4.25 \"T1 Translation\""), std::string::npos)
        << out.out;
    EXPECT_EQ(out.out.find("set 3 "), std::string::npos) << out.out;
}
