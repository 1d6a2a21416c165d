// The Vandor results reader: hand-written listing excerpts (displacement, reaction, error-estimate
// pages, frequency tables and mode shapes), binary displacement, mode-shape and heat-transfer files
// made by a generator from the format's record layouts, and the line routines.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/output_record.h"
#include "core/shell.h"
#include "core/util/line_reader.h"
#include "interfaces/vandor/vandor_results.h"
#include "platform/win/win_backend.h"
#include "results/output_store.h"
#include "tests/support/scratch_model.h"
#include "tests/support/tarko_child.h"

namespace {

TEST(VndResultsLines, NumbersRunTogetherAndCleanedLines)
{
    const struct {
        const char* in;
        const char* out;
    } splits[] = {{"1.0E+01-2.0E+00", "1.0E+01 -2.0E+00"},
                  {"1  1.0E-01-2.0E-02 3.0E+00", "1  1.0E-01 -2.0E-02 3.0E+00"},
                  {"1.0E+01 2.0", "1.0E+01 2.0"},
                  {"1.0E+01", "1.0E+01"},
                  {"5.0E-03-1.0E-03-2.0E-03", "5.0E-03 -1.0E-03 -2.0E-03"},
                  {"", ""}};
    for (const auto& c : splits) {
        char text[64];
        std::snprintf(text, sizeof text, "%s", c.in);
        Vnd_SplitExponents(text, sizeof text);
        EXPECT_STREQ(text, c.out) << c.in;
    }
    char small[16] = "1.0E+01-2.0E+00";  // no room for the blank: left as it is
    Vnd_SplitExponents(small, sizeof small);
    EXPECT_STREQ(small, "1.0E+01-2.0E+00");

    char digits[] = "LOAD CASE NUMBER.  12";
    Vnd_CleanNumericLine(digits, 0);
    EXPECT_STREQ(digits, "                   12");
    char number[] = "SX=1.5E+02 (e) 3.E5 x.y";
    Vnd_CleanNumericLine(number, 1);
    EXPECT_STREQ(number, "   1.5E+02     3  5    ");
}

class VndResultsTest : public ScratchModelTest {
protected:
    void SetUp() override
    {
        Txt_ResetReader();
        Vnd_ReadResultsReset();
        WinNull_Reset();
        Shell_ResetHooks();
        ShellHooks h{};
        h.caption = [] { return "Tarko Modeller"; };
        h.entityTypeName = [](int32_t type) -> const char* { return type == DBT_OUTPUT_SET ? "Output Set" : "Entity"; };
        Shell_InstallHooks(h);
        OpenScratchModel("vndres", 4000);
        for (int32_t id = 1; id <= 2; ++id) {
            NodeRecord n;
            Ent_InitRecord(DBT_NODE, &n);
            n.x = id;
            ASSERT_TRUE(Db_Write(id, &n));
            ElementRecord e;
            Ent_InitRecord(DBT_ELEMENT, &e);
            e.elemType = ELEM_ROD;
            e.topology = TOPO_LINE2;
            e.node[0] = 1;
            e.node[1] = 2;
            ASSERT_TRUE(Db_Write(id, &e));
        }
    }
    void TearDown() override
    {
        Shell_ResetHooks();
        Txt_ResetReader();
        CloseScratchModel();
    }
    static std::string Fixture(const std::string& name) { return std::string(TARKO_FIXTURES) + "/vandor/" + name; }
    static OutputSetRecord Set(int32_t id)
    {
        OutputSetRecord r{};
        EXPECT_TRUE(Out_ReadSet(id, &r)) << id;
        return r;
    }
    // The value of a node or element in vector vectorId of set setId; NaN when it has none.
    static double Value(int32_t setId, int32_t vectorId, int32_t entity)
    {
        const int32_t ds = Out_GetVectorDataSet(setId, vectorId);
        float v = 0.0f;
        if (ds == 0 || !Out_GetValue(ds, entity, &v)) return std::nan("");
        return v;
    }
    static int32_t CountPrinted(const std::string& text)
    {
        int32_t n = 0;
        for (int32_t i = 1; i <= Msg_LineCount(); ++i)
            if (Line(i).find(text) != std::string::npos) ++n;
        return n;
    }
    static std::string AllLines()
    {
        std::string all;
        for (int32_t i = 1; i <= Msg_LineCount(); ++i) all += Line(i) + "\n";
        return all;
    }
    void Generate(const char* option = nullptr)
    {
        const std::string script = std::string(TARKO_FIXTURES) + "/../interfaces/vandor/vnd_results_gen.py";
        std::vector<std::string> args = {script, dir};
        if (option) args.push_back(option);
        const TarkoRun gen = RunBuiltProgram("/usr/bin/python3", dir, args);
        ASSERT_EQ(gen.status, 0) << gen.out << gen.err;
    }
};

// Pages before any case are reported and skipped; case 1 and 2 take displacements (numbers run
// together split), reactions of both banner forms ("----" leaves a component unset, a degree of
// freedom outside 1 to 6 is reported) and error estimates; a case number that does not parse
// stops the listing, and both sets are finished by the clean-up.
TEST_F(VndResultsTest, StaticListingPages)
{
    Vnd_ReadResults(Fixture("results_static.out").c_str(), 7);
    EXPECT_EQ(CountPrinted("Results before any case are skipped"), 2) << AllLines();
    EXPECT_EQ(CountPrinted("PROBLEM NAME: FRAME"), 1) << AllLines();
    ASSERT_EQ(Db_CountRecords(DBT_OUTPUT_SET), 2) << AllLines();
    EXPECT_STREQ(Set(1).title, "Vandor Case 1");
    EXPECT_EQ(Set(1).analysisType, 1);
    EXPECT_EQ(Set(1).sourceCode, 7);
    EXPECT_STREQ(Set(2).title, "Vandor Case 2");
    EXPECT_NEAR(Value(1, 2, 1), 0.1, 1e-7);
    EXPECT_NEAR(Value(1, 3, 1), -0.02, 1e-7);
    EXPECT_NEAR(Value(1, 2, 2), 0.15, 1e-7);
    EXPECT_NEAR(Value(1, 8, 2), 0.003, 1e-7);
    EXPECT_NEAR(Value(1, 53, 1), -10.0, 1e-7);
    EXPECT_TRUE(std::isnan(Value(1, 54, 1)));  // "----"
    EXPECT_NEAR(Value(1, 58, 1), 5.0, 1e-7);
    EXPECT_NEAR(Value(2, 2, 1), 2.0, 1e-7);
    EXPECT_NEAR(Value(2, 2, 2), 3.0, 1e-7);  // past the filtered line
    EXPECT_NEAR(Value(2, 53, 1), -20.0, 1e-7);
    EXPECT_EQ(CountPrinted("Reaction of degree of freedom 9 at Node 1 skipped"), 1) << AllLines();
    EXPECT_NEAR(Value(2, 80003, 1), 0.05, 1e-7);
    EXPECT_NEAR(Value(2, 80003, 2), 0.10, 1e-7);
    EXPECT_EQ(CountPrinted("Cleanup of Output Set 1 is Complete."), 1) << AllLines();
    EXPECT_EQ(CountPrinted("Cleanup of Output Set 2 is Complete."), 1) << AllLines();
    for (int32_t set : {1, 2}) EXPECT_TRUE(std::isnan(Value(set, 2, 7))) << set;
}

TEST_F(VndResultsTest, FrequencyTableAndModeShapes)
{
    Vnd_ReadResults(Fixture("results_modes.out").c_str(), 7);
    ASSERT_EQ(Db_CountRecords(DBT_OUTPUT_SET), 3) << AllLines();
    EXPECT_STREQ(Set(1).title, "Mode 1 1.5 Hz");
    EXPECT_DOUBLE_EQ(Set(1).value, 1.5);
    EXPECT_EQ(Set(1).analysisType, 2);
    EXPECT_STREQ(Set(2).title, "Mode 2 3.25 Hz");
    EXPECT_STREQ(Set(3).title, "Mode 3 0. Hz");  // not in the table: the given value
    EXPECT_NEAR(Value(1, 4, 2), 0.6, 1e-7);
    EXPECT_NEAR(Value(2, 2, 1), -0.1, 1e-7);
    EXPECT_NEAR(Value(3, 2, 2), 1.0, 1e-7);
}

// The generator's displacement file (two static cases, reactions at node 1 only) and, in a second
// reading, its mode-shape file (three modes with their frequencies); each file is confirmed.
TEST_F(VndResultsTest, BinaryDisplacementAndModeFiles)
{
    Generate();
    WinNull_InputKeystroke('Y', 0);  // the displacement file
    WinNull_InputKeystroke('N', 0);  // not the mode-shape file
    Vnd_ReadResults((dir + "/frame").c_str(), 7);
    ASSERT_EQ(Db_CountRecords(DBT_OUTPUT_SET), 2) << AllLines();
    for (int32_t c = 1; c <= 2; ++c)
        for (int32_t n = 1; n <= 2; ++n)
            for (int32_t k = 0; k < 6; ++k)
                EXPECT_NEAR(Value(c, k < 3 ? 2 + k : 3 + k, n), c * 10 + n + k / 10.0, 1e-5) << c << n << k;
    for (int32_t c = 1; c <= 2; ++c)
        for (int32_t k = 0; k < 6; ++k) EXPECT_NEAR(Value(c, k < 3 ? 52 + k : 53 + k, 1), -(c * 100.0 + k), 1e-6);
    EXPECT_TRUE(std::isnan(Value(1, 52, 2)));  // all zero at node 2: nothing stored
    EXPECT_STREQ(Set(1).title, "Vandor Case 1");
    EXPECT_EQ(CountPrinted("Cleanup of Output Set 2 is Complete."), 1) << AllLines();

    WinNull_InputKeystroke('N', 0);
    WinNull_InputKeystroke('Y', 0);
    Vnd_ReadResults((dir + "/frame").c_str(), 7);
    ASSERT_EQ(Db_CountRecords(DBT_OUTPUT_SET), 5) << AllLines();
    const char* titles[3] = {"Mode 1 1.5 Hz", "Mode 2 3.25 Hz", "Mode 3 7. Hz"};
    for (int32_t m = 1; m <= 3; ++m) {
        EXPECT_STREQ(Set(2 + m).title, titles[m - 1]);
        EXPECT_EQ(Set(2 + m).analysisType, 2);
        for (int32_t n = 1; n <= 2; ++n)
            for (int32_t k = 0; k < 6; ++k)
                EXPECT_NEAR(Value(2 + m, k < 3 ? 2 + k : 3 + k, n), m + n / 10.0 + k / 100.0, 1e-6) << m << n << k;
    }
}

TEST_F(VndResultsTest, BinaryHeatTransferSteps)
{
    Generate();
    Vnd_ReadResults((dir + "/heat.hto").c_str(), 7);
    ASSERT_EQ(Db_CountRecords(DBT_OUTPUT_SET), 2) << AllLines();
    EXPECT_EQ(Set(1).analysisType, 21);
    EXPECT_STREQ(Set(1).title, "Time 1 - 0.5");
    EXPECT_STREQ(Set(2).title, "Time 2 - 1.");
    const int32_t order[9] = {37, 31, 38, 33, 34, 35, 40, 39, 104};
    for (int32_t s = 1; s <= 2; ++s)
        for (int32_t n = 1; n <= 2; ++n)
            for (int32_t v = 0; v < 9; ++v) EXPECT_NEAR(Value(s, order[v], n), s * 100 + n * 10 + v, 1e-4);
    EXPECT_EQ(CountPrinted("Nodes: 2   Elems: 1"), 1) << AllLines();
}

// Headers whose record length is 0, or above the 200 bytes of a node record, are refused with a
// message naming the file; nothing is read.
TEST_F(VndResultsTest, RecordLengthsOutsideTheBuffersAreRefused)
{
    Generate("--bad-length");
    WinNull_InputKeystroke('Y', 0);
    WinNull_InputKeystroke('Y', 0);
    Vnd_ReadResults((dir + "/frame").c_str(), 7);
    Vnd_ReadResults((dir + "/heat.hto").c_str(), 7);
    EXPECT_EQ(Db_CountRecords(DBT_OUTPUT_SET), 0) << AllLines();
    EXPECT_EQ(CountPrinted("its record length 0 cannot be read"), 2) << AllLines();
    EXPECT_EQ(CountPrinted("frame.lcm refused: its record length 240 cannot be read"), 1) << AllLines();
    EXPECT_EQ(CountPrinted("frame.lcd refused"), 1) << AllLines();
}

}  // namespace
