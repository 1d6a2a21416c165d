// The ALGOR results reader: files made by algor_results_gen.py from the file layouts (a static
// three-case run and a three-mode run) read into a model of every element kind the stress file
// holds, checked value by value with numpy through the built program, and in process for the set
// titles, the rotation in radians, the triangle, wedge and laminate centroids and the
// centroids-only answer; a read through the store's batch stores what a read value by value does;
// damaged headers and groups are refused with a message and no value.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/analysis_codes.h"
#include "core/records/output_record.h"
#include "core/records/property_record.h"
#include "interfaces/algor/algor_results.h"
#include "results/output_store.h"
#include "tests/interfaces/algor/algor_fixture.h"
#include "tests/results/out_both_ways.h"
#include "tests/support/tarko_child.h"

namespace {

const std::string ALGOR_RES_DIR = std::string(TARKO_FIXTURES) + "/../interfaces/algor/";

std::string AlgorResModelText()
{
    std::ifstream in(ALGOR_RES_DIR + "algor_results_model.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class AlgorResults : public AlgorWriteTest {
protected:
    std::string ModelText() override { return AlgorResModelText(); }
    void Generate(bool laminate)
    {
        std::vector<std::string> args = {ALGOR_RES_DIR + "algor_results_gen.py", dir};
        if (laminate) args.push_back("--laminate");
        ASSERT_EQ(RunBuiltProgram("/usr/bin/python3", dir, args).status, 0);
    }
    // Gives the laminate property one ply.
    static void OnePly()
    {
        PropertyRecord p;
        ASSERT_TRUE(Db_Read(5, &p));
        p.materialSlot[0] = 1;
        ASSERT_TRUE(Db_Write(5, &p));
    }
    static float Value(int32_t set, int32_t vector, int32_t entity, bool* found = nullptr)
    {
        float v = -999.0f;
        const int32_t ds = Out_GetVectorDataSet(set, vector);
        const bool ok = ds != 0 && Out_GetValue(ds, entity, &v);
        if (found != nullptr) *found = ok;
        return v;
    }
    static float Expected(int32_t c, int32_t g, int32_t e, int32_t i)
    {
        return c * 1000 + g * 100 + e * 10 + i * 0.125f;
    }
    std::string File(const std::string& name) const { return dir + "/" + name; }
    void WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        std::ofstream(File(name), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
};

TEST_F(AlgorResults, StaticRunSetsTitlesRotationsAndCentroids)
{
    Generate(true);
    OnePly();
    EXPECT_TRUE(Algor_ReadResultFiles(File("static.do").c_str(), File("static.nso").c_str(), false)) << Messages();
    for (int32_t set = 1; set <= 3; ++set) {
        OutputSetRecord r;
        ASSERT_TRUE(Out_ReadSet(set, &r));
        EXPECT_EQ(std::string(r.title), "Algor Case " + std::to_string(set));
        EXPECT_EQ(r.analysisType, ATYPE_STATIC);
        EXPECT_EQ(r.sourceCode, 10);
    }
    OutputSetRecord none;
    EXPECT_FALSE(Out_ReadSet(4, &none));
    EXPECT_FLOAT_EQ(Value(1, 6, 1), static_cast<float>(M_PI));  // 180 degrees
    EXPECT_FLOAT_EQ(Value(1, 2, 1), 11.0f);                     // translations unchanged
    const std::string msgs = Messages();
    EXPECT_NE(msgs.find("Skipping Output for Nonexistent Node 29."), std::string::npos) << msgs;
    EXPECT_NE(msgs.find("Skipping Output for Group 5 (Element Type 8 not Supported)..."), std::string::npos);
    // Plate group 3: element 3 is a triangle, its centroid the mean of three corners.
    const float tri = (Expected(1, 3, 1, 0) + Expected(1, 3, 1, 7) + Expected(1, 3, 1, 14)) / 3;
    EXPECT_FLOAT_EQ(Value(1, 7220, 3), tri);
    EXPECT_FLOAT_EQ(Value(1, 150420 + 100000, 3), 0.0f);  // corner 4 of the triangle
    // Brick group 4: the wedge averages corners 1, 2, 3, 5, 6, 7.
    float wedge = 0;
    for (int32_t j : {0, 1, 2, 4, 5, 6}) wedge += Expected(1, 4, 1, 9 * j);
    EXPECT_FLOAT_EQ(Value(1, 60010, 5), wedge / 6);
    // Laminate: ply 1 failure index of the corners 0.2, 0.7, 0.1, 0.4; ply 2 has no vectors.
    EXPECT_FLOAT_EQ(Value(1, 7638, 8), 0.7f);
    EXPECT_EQ(Out_GetVectorDataSet(1, 7838), 0);
    OutputVectorRecord v;
    ASSERT_TRUE(Out_ReadVector(1, 7638, &v));
    EXPECT_STREQ(v.title, "Lam1 Max Failure Index");
    ASSERT_TRUE(Out_ReadVector(1, 3155, &v));
    EXPECT_STREQ(v.title, "Beam End2 Ax+Bend2 Stress");
    // Case 3 lands in set 3.
    EXPECT_FLOAT_EQ(Value(3, 3183, 1), Expected(3, 1, 1, 0));
}

TEST_F(AlgorResults, ModesAndCentroidsOnly)
{
    Generate(false);
    EXPECT_TRUE(Algor_ReadResultFiles(File("modes.do").c_str(), File("static.nso").c_str(), true)) << Messages();
    for (int32_t set = 1; set <= 3; ++set) {
        OutputSetRecord r;
        ASSERT_TRUE(Out_ReadSet(set, &r));
        EXPECT_EQ(std::string(r.title), "Algor Mode " + std::to_string(set));
        EXPECT_EQ(r.analysisType, ATYPE_MODES);
    }
    bool found = true;
    Value(1, 100420, 4, &found);  // plate corner
    EXPECT_FALSE(found);
    Value(1, 70010, 6, &found);  // brick corner
    EXPECT_FALSE(found);
    EXPECT_TRUE(Value(1, 7220, 4, &found) != 0 && found);
    EXPECT_TRUE(Value(1, 7020, 4, &found) != 0 && found);  // membrane plus bending at the centroid
    EXPECT_TRUE(Value(1, 3183, 1, &found) != 0 && found);  // trusses in full
}

// Both files through the store's batch and value by value: the same vectors and value records,
// corner and centroid, in every set.
TEST_F(AlgorResults, AReadValueByValueOrThroughTheBatchStoresTheSameRecords)
{
    Generate(true);
    OnePly();
    const std::string d = File("static.do"), n = File("static.nso");
    EXPECT_GT(OutBoth_ExpectSameRecords([&] { return Algor_ReadResultFiles(d.c_str(), n.c_str(), false); }), 100u)
        << Messages();
}

// Little-endian header bytes of a stress file.
std::vector<uint8_t> AlgorResNso(int16_t headerLength, int16_t groups, int16_t cases, int16_t groupHeaderLength,
                                 const std::vector<int16_t>& groupHeader, int32_t valueBytes)
{
    std::vector<uint8_t> b;
    auto i16 = [&b](int16_t v) {
        b.push_back(static_cast<uint8_t>(v & 0xFF));
        b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    };
    i16(headerLength);
    i16(3);
    i16(groups);
    i16(cases);
    i16(0);
    i16(0);
    i16(groupHeaderLength);
    b.resize(36, 0);
    for (int16_t v : groupHeader) i16(v);
    b.resize(b.size() + static_cast<size_t>(valueBytes), 0x40);
    return b;
}

TEST_F(AlgorResults, DamagedFilesAreRefusedWithAMessage)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool stress;
        const char* message;
    };
    std::vector<uint8_t> hugeDo(1024, 0);
    hugeDo[0] = 0x40;  // 1,000,000 nodes in 1,000 cases
    hugeDo[1] = 0x42;
    hugeDo[2] = 0x0F;
    hugeDo[4] = 0xE8;
    hugeDo[5] = 0x03;
    const Case cases[] = {
        {"short header", AlgorResNso(20, 1, 1, 8, {1, 1, 1, 8}, 8), true, "header length 20 is below 36"},
        {"short group header", AlgorResNso(36, 1, 1, 4, {1, 1, 1, 8}, 8), true, "group header length 4 is below 8"},
        {"millions of elements", AlgorResNso(36, 1, 1, 8, {1, 30000, 1, 8}, 8), true, "Its header promises"},
        {"beam of 12 values an end", AlgorResNso(36, 2, 1, 8, {1, 1, 1, 8, 2, 1, 2, 48}, 104), true,
         "24 values per element do not match Element Type 2"},
        {"record beyond 90 values", AlgorResNso(36, 1, 1, 8, {5, 1, 8, 48}, 384), true, "do not fit the layout"},
        {"truncated stress header", std::vector<uint8_t>(20, 0), true, "Its header promises 36 bytes"},
        {"huge displacement header", hugeDo, false, "Its header promises"},
        // A count of cases with no byte behind any of them is refused before a set is made (it
        // once made 32,767 empty sets, each found by a walk over all before it).
        {"32767 cases of nothing", AlgorResNso(36, 0, 32767, 8, {}, 32768 - 36), true,
         "It holds 32767 load sets and no values for them."},
        {"32767 cases of an empty group", AlgorResNso(36, 1, 32767, 8, {1, 0, 1, 8}, 32768 - 44), true,
         "It holds 32767 load sets and no values for them."},
        {"stress file of no case", AlgorResNso(36, 1, 0, 8, {1, 1, 1, 8}, 8), true, "holds no load set. Nothing read."},
        {"zero-filled displacement file", std::vector<uint8_t>(1024, 0), false, "holds no load set. Nothing read."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Msg_Reset();
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 400));
        WriteBytes("bad.bin", c.bytes);
        const std::string path = File("bad.bin");
        const int32_t setsBefore = Db_Header()->recordCount[DBT_OUTPUT_SET];
        const char* refused = nullptr;
        EXPECT_FALSE(Algor_ReadResultFiles(c.stress ? nullptr : path.c_str(), c.stress ? path.c_str() : nullptr, false,
                                           &refused));
        EXPECT_STREQ(refused, path.c_str());
        EXPECT_EQ(Db_Header()->recordCount[DBT_OUTPUT_SET], setsBefore);
        const std::string msgs = Messages();
        EXPECT_NE(msgs.find(c.message), std::string::npos) << msgs;
        // No value in any element vector of a set made (the truss reaches positions 1 and 2 only).
        bool found = false;
        Value(Db_Header()->highestId[DBT_OUTPUT_SET], 3036, 1, &found);
        EXPECT_FALSE(found);
    }
    // A truss group longer than the model's rods: position 3 stops the file with a message after
    // positions 1 and 2 were stored, and the read is taken back: no set and no value stay.
    for (int32_t id = 2; id <= 8; ++id) ASSERT_TRUE(Db_Delete(DBT_ELEMENT, id));
    Msg_Reset();
    ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 400));
    WriteBytes("truss.nso", AlgorResNso(36, 1, 1, 8, {1, 3, 1, 8}, 24));
    const int32_t setsBefore = Db_Header()->recordCount[DBT_OUTPUT_SET];
    const int32_t setAfter = Db_Header()->highestId[DBT_OUTPUT_SET] + 1;  // the set the read made
    EXPECT_FALSE(Algor_ReadResultFiles(nullptr, File("truss.nso").c_str(), false));
    EXPECT_NE(Messages().find("Position 3 has no Element in the current model."), std::string::npos) << Messages();
    EXPECT_NE(Messages().find("The read did not complete: 1 Output Set(s) and "), std::string::npos) << Messages();
    EXPECT_EQ(Db_Header()->recordCount[DBT_OUTPUT_SET], setsBefore);
    EXPECT_FALSE(Db_RecordExists(DBT_OUTPUT_SET, SET_MAIN, setAfter));
    bool found = false;
    Value(setAfter, 3183, 9, &found);
    EXPECT_FALSE(found);
}

// The built program reads the generated files through File, Import, Analysis Results, and numpy
// compares every value dbtool lists with the values the generator computed.
TEST(AlgorResultsEndToEnd, ProgramFileReadsBothFilesIntoThreeSets)
{
    TempFolder folder;
    const std::string d = folder.path;
    ASSERT_EQ(RunBuiltProgram("/usr/bin/python3", d, {ALGOR_RES_DIR + "algor_results_gen.py", d, "--no-stray"}).status,
              0);
    const std::string dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    ASSERT_EQ(RunBuiltProgram(dbtool, d, {"load", "frame.mod", ALGOR_RES_DIR + "algor_results_model.txt"}).status, 0);
    std::ofstream(folder.File("read_algor.prg"))
        << "#DELAY(1)\n{FIR}<@14006><SP><OK>#OPT(Y)static.do<OK>#OPT(Y)#OPT(Y)static.nso<OK>#OPT(Y)#OPT(Y)\n"
           "{FS}\n#ECHO(results read)\n";
    const TarkoRun run = RunTarko(d, {"frame.mod", "-P", "read_algor.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("results read"), std::string::npos) << run.out;
    const TarkoRun dump = RunBuiltProgram(dbtool, d, {"dump", "frame.mod"});
    ASSERT_EQ(dump.status, 0);
    EXPECT_NE(dump.out.find("type 8: 9 records"), std::string::npos) << dump.out;   // the elements stay
    EXPECT_NE(dump.out.find("type 28: 3 records"), std::string::npos) << dump.out;  // one set per case
    const TarkoRun out = RunBuiltProgram(dbtool, d, {"output", "frame.mod", "--values"});
    ASSERT_EQ(out.status, 0);
    EXPECT_NE(out.out.find("set 1 0 \"Algor Case 1\""), std::string::npos) << out.out.substr(0, 2000);
    EXPECT_NE(out.out.find("set 3 0 \"Algor Case 3\""), std::string::npos);
    EXPECT_EQ(out.out.find("set 4 "), std::string::npos);
    std::ofstream(folder.File("listing.txt")) << out.out;
    const TarkoRun judge = RunBuiltProgram(
        "/usr/bin/python3", d,
        {ALGOR_RES_DIR + "algor_results_judge.py", folder.File("listing.txt"), folder.File("expected.json")});
    EXPECT_EQ(judge.status, 0) << judge.out << judge.err;
    EXPECT_NE(judge.out.find("missing 0 bad 0 extra 0"), std::string::npos) << judge.out;
}

}  // namespace

namespace {

// Declining the displacement file and the corner values: the stress file makes its own sets and
// only centroid vectors (trusses and beams in full).
TEST(AlgorResultsEndToEnd, StressFileAloneWithCentroidsOnly)
{
    TempFolder folder;
    const std::string d = folder.path;
    ASSERT_EQ(RunBuiltProgram("/usr/bin/python3", d, {ALGOR_RES_DIR + "algor_results_gen.py", d}).status, 0);
    const std::string dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    ASSERT_EQ(RunBuiltProgram(dbtool, d, {"load", "frame.mod", ALGOR_RES_DIR + "algor_results_model.txt"}).status, 0);
    std::ofstream(folder.File("read_algor.prg"))
        << "#DELAY(1)\n{FIR}<@14006><SP><OK>#OPT(N)#OPT(Y)static.nso<OK>#OPT(Y)#OPT(N)\n{FS}\n#ECHO(results read)\n";
    const TarkoRun run = RunTarko(d, {"frame.mod", "-P", "read_algor.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("results read"), std::string::npos) << run.out;
    const TarkoRun out = RunBuiltProgram(dbtool, d, {"output", "frame.mod"});
    ASSERT_EQ(out.status, 0);
    EXPECT_NE(out.out.find("set 3 0 \"Algor Case 3\""), std::string::npos) << out.out.substr(0, 2000);
    EXPECT_EQ(out.out.find("\"X Translation\""), std::string::npos);
    EXPECT_NE(out.out.find("\"Plate S11 Memb Stress\""), std::string::npos);
    EXPECT_NE(out.out.find("\"Beam End2 Torque\""), std::string::npos);
    // No corner values; the centroid values are there.
    const TarkoRun values = RunBuiltProgram(dbtool, d, {"output", "frame.mod", "--values"});
    EXPECT_EQ(values.out.find("value 1 100420 "), std::string::npos);
    EXPECT_EQ(values.out.find("value 1 70010 "), std::string::npos);
    EXPECT_NE(values.out.find("value 1 7220 4 "), std::string::npos);
    // resread reads the pair beside each other, and refuses a stress file cut short (exit 2).
    const std::string resread = std::string(TARKO_BINARY_DIR) + "/tools/resread";
    ASSERT_EQ(RunBuiltProgram(dbtool, d, {"load", "fresh.mod", ALGOR_RES_DIR + "algor_results_model.txt"}).status, 0);
    // The displacement file's values of node 29, which the model lacks, are passed over by name:
    // a loss, status 2.
    const TarkoRun pair =
        RunBuiltProgram(resread, d, {"algor", folder.File("static.do"), "--model", "fresh.mod", "--messages"});
    EXPECT_EQ(pair.status, 2) << pair.err;
    EXPECT_NE(pair.out.find("Skipping Output for Nonexistent Node 29."), std::string::npos) << pair.out;
    EXPECT_NE(pair.out.find("\"Algor Case 3\""), std::string::npos);
    EXPECT_NE(pair.out.find("\"Solid S11 Normal Stress\""), std::string::npos);
    std::ifstream in(folder.File("static.nso"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(folder.File("cut.nso"), std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    ASSERT_EQ(RunBuiltProgram(dbtool, d, {"load", "cut.mod", ALGOR_RES_DIR + "algor_results_model.txt"}).status, 0);
    const TarkoRun cut = RunBuiltProgram(
        resread, d, {"algor", folder.File("static.do"), "--model", "cut.mod", "--stress", folder.File("cut.nso")});
    EXPECT_EQ(cut.status, 2) << cut.out << cut.err;
    EXPECT_EQ(cut.out.find("set 1 "), std::string::npos) << cut.out;
}

}  // namespace
