// The Vandor results reader: hand-written listing excerpts (displacement, reaction, error-estimate
// pages, frequency tables and mode shapes), binary displacement, mode-shape and heat-transfer files
// made by a generator from the format's record layouts, and the line routines.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/output_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "core/util/line_reader.h"
#include "interfaces/vandor/vandor_results.h"
#include "platform/win/win_backend.h"
#include "results/output_store.h"
#include "tests/results/out_both_ways.h"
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

// A file that gives no output set and says nothing of why is refused by name, as an error of the
// run: a text of another kind, zeros, random bytes (no displacement, mode or stress file beside
// them) and a listing without a page of results. A listing read is none.
TEST_F(VndResultsTest, AFileThatHoldsNoResultsIsRefusedByName)
{
    std::string random(4096, '\0');
    for (size_t i = 0; i < random.size(); ++i) random[i] = static_cast<char>((i * 2654435761u) >> 13);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"notes.txt", "This is a text file.\nIt holds no results.\n"},
        {"zeros", std::string(4096, '\0')},
        {"random", random},
        {"empty.out", "PROBLEM NAME: NOTHING\nDATE: TODAY\nNo pages follow.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/" + c.name;
        std::ofstream(path, std::ios::binary) << c.bytes;
        const int32_t errors = Msg_ErrorsPrinted();
        Vnd_ReadResults(path.c_str(), 7);
        EXPECT_EQ(Db_CountRecords(DBT_OUTPUT_SET), 0);
        EXPECT_GT(Msg_ErrorsPrinted(), errors) << AllLines();
        const std::string said = "File " + path + " is not a valid Vandor Results File.";
        // Said once; a text refused at its first block says why itself instead.
        const int32_t named = CountPrinted(said.c_str());
        EXPECT_LE(named, 1) << AllLines();
        if (std::string(c.name) != "zeros") EXPECT_EQ(named, 1) << AllLines();
    }
    Vnd_ReadResults(Fixture("results_modes.out").c_str(), 7);
    EXPECT_GT(Db_CountRecords(DBT_OUTPUT_SET), 0);
    EXPECT_EQ(CountPrinted("is not a valid Vandor Results File"), 4) << AllLines();
}

TEST_F(VndResultsTest, AListingReadValueByValueOrThroughTheBatchStoresTheSameRecords)
{
    const std::string listing = Fixture("results_static.out");
    EXPECT_GT(OutBoth_ExpectSameRecords([&] {
                  Vnd_ReadResults(listing.c_str(), 7);
                  return true;
              }),
              5u);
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
    WinNull_InputKeystroke('N', 0);  // nor the stress file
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
    WinNull_InputKeystroke('N', 0);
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

// Headers whose record length is 0, or above the 200 bytes of a node record, and a stress file
// whose element table runs past its end are refused with a message naming the file; nothing is read.
TEST_F(VndResultsTest, RecordLengthsOutsideTheBuffersAreRefused)
{
    Generate("--bad-length");
    for (int32_t file = 0; file < 3; ++file) WinNull_InputKeystroke('Y', 0);
    Vnd_ReadResults((dir + "/frame").c_str(), 7);
    Vnd_ReadResults((dir + "/heat.hto").c_str(), 7);
    EXPECT_EQ(Db_CountRecords(DBT_OUTPUT_SET), 0) << AllLines();
    EXPECT_EQ(CountPrinted("its record length 0 cannot be read"), 2) << AllLines();
    EXPECT_EQ(CountPrinted("frame.lcm refused: its record length 240 cannot be read"), 1) << AllLines();
    EXPECT_EQ(CountPrinted("frame.lcd refused"), 1) << AllLines();
    EXPECT_EQ(CountPrinted("frame.ste: record 14 lies beyond the end of the file"), 1) << AllLines();
}

// Stress pages by the model element's type: a rod line of seven fields stores five values; beams
// with and without "Smax" on their fourth line; a solid's centre, strain, node and energy lines
// (ZX printed before YZ); a plate's forces, surfaces and energy; a mass page is refused.
TEST_F(VndResultsTest, ElementStressPages)
{
    auto element = [](int32_t id, int32_t type, int32_t topology, std::initializer_list<int32_t> nodes) {
        ElementRecord e;
        Ent_InitRecord(DBT_ELEMENT, &e);
        e.elemType = type;
        e.topology = topology;
        int32_t slot = 0;
        for (int32_t n : nodes) e.node[slot++] = n;
        ASSERT_TRUE(Db_Write(id, &e));
    };
    element(1, ELEM_ROD, TOPO_LINE2, {1, 2});
    element(2, ELEM_BEAM, TOPO_LINE2, {1, 2});
    element(5, ELEM_BEAM, TOPO_LINE2, {1, 2});
    element(3, ELEM_SOLID, TOPO_BRICK8, {11, 12, 13, 14, 15, 16, 17, 18});
    element(4, ELEM_PLATE, TOPO_QUAD4, {1, 2, 21, 22});
    element(6, ELEM_MASS, TOPO_POINT1, {1});
    element(9, ELEM_PLANE_STRAIN_PARABOLIC, TOPO_QUAD8, {1, 2, 21, 22, 77, 78, 79, 80});
    element(10, ELEM_AXISYMMETRIC, TOPO_TRIA3, {1, 2, 21});
    element(13, ELEM_LAMINATE, TOPO_QUAD4, {1, 2, 21, 22});
    element(15, ELEM_CURVED_TUBE, TOPO_LINE2, {1, 2});
    element(17, ELEM_PLATE_PARABOLIC, TOPO_QUAD8, {1, 2, 21, 22, 77, 78, 79, 80});
    element(18, ELEM_PLATE_PARABOLIC, TOPO_QUAD8, {1, 2, 21, 22, 77, 78, 79, 80});
    element(16, ELEM_CURVED_TUBE, TOPO_LINE2, {1, 2});
    element(14, ELEM_LAMINATE, TOPO_QUAD4, {1, 2, 21, 22});
    PropertyRecord layup;
    Ent_InitRecord(DBT_PROPERTY, &layup);
    layup.propType = ELEM_LAMINATE;
    layup.materialSlot[0] = layup.materialSlot[1] = 1;
    ASSERT_TRUE(Db_Write(1, &layup));
    layup.propType = ELEM_LAMINATE_PARABOLIC;
    ASSERT_TRUE(Db_Write(2, &layup));
    element(19, ELEM_LAMINATE_PARABOLIC, TOPO_QUAD8, {1, 2, 21, 22, 77, 78, 79, 80});
    ElementRecord withLayup;
    ASSERT_TRUE(Db_Read(19, &withLayup));
    withLayup.property = 2;
    ASSERT_TRUE(Db_Write(19, &withLayup));
    Vnd_ReadResults(Fixture("results_stress.out").c_str(), 7);
    ASSERT_EQ(Db_CountRecords(DBT_OUTPUT_SET), 1) << AllLines();
    const double rod[5] = {100.0, 10.0, 5e-5, 2.5, 0.5};
    const int32_t rodIds[5] = {3036, 3183, 3184, 80000, 80002};
    for (int32_t k = 0; k < 5; ++k) EXPECT_NEAR(Value(1, rodIds[k], 1), rod[k], 1e-6) << rodIds[k];
    EXPECT_NEAR(Value(1, 3051, 2), 10.0, 1e-6);
    EXPECT_NEAR(Value(1, 3180, 2), 35.0, 1e-6);
    EXPECT_NEAR(Value(1, 3202, 2), 40.0, 1e-6);
    EXPECT_NEAR(Value(1, 3164, 2), 42.0, 1e-6);  // with "Smax": combined stresses
    EXPECT_NEAR(Value(1, 3167, 2), 51.0, 1e-6);
    EXPECT_TRUE(std::isnan(Value(1, 3139, 2)));
    EXPECT_NEAR(Value(1, 3202, 5), 60.0, 1e-6);
    EXPECT_NEAR(Value(1, 3139, 5), 62.0, 1e-6);  // without it: the YZ Loc stresses
    EXPECT_NEAR(Value(1, 3151, 5), 63.0, 1e-6);
    EXPECT_TRUE(std::isnan(Value(1, 3164, 5)));
    EXPECT_TRUE(std::isnan(Value(1, 3165, 5)));
    EXPECT_NEAR(Value(1, 60010, 3), 1.0, 1e-6);
    EXPECT_NEAR(Value(1, 60014, 3), 6.0, 1e-6);  // YZ
    EXPECT_NEAR(Value(1, 60015, 3), 5.0, 1e-6);  // ZX
    EXPECT_NEAR(Value(1, 60017, 3), 10.0, 1e-6);
    EXPECT_NEAR(Value(1, 60055, 3), 0.5, 1e-6);
    EXPECT_NEAR(Value(1, 70210, 3), 11.0, 1e-6);  // node 12 is slot 2
    EXPECT_NEAR(Value(1, 70211, 3), -2.0, 1e-6);
    EXPECT_TRUE(std::isnan(Value(1, 70010, 3)));
    EXPECT_NEAR(Value(1, 80000, 3), 0.25, 1e-6);
    const struct {
        int32_t id;
        double value;
    } plate[] = {{7206, 1.0},  {7215, 8.0},  {7020, 11.0}, {7033, 16.0}, {7065, 0.1},  {7069, 0.5},
                 {7026, 21.0}, {7027, 23.0}, {7420, 31.0}, {7433, 36.0}, {80000, 0.7}, {80002, 0.8}};
    for (const auto& p : plate) EXPECT_NEAR(Value(1, p.id, 4), p.value, 1e-6) << p.id;
    EXPECT_EQ(CountPrinted("Skipping Output for Nonexistent Entity 6."), 1) << AllLines();
    // The plane page: centre, corners 1 and 3 (nodes 1 and 21), a mid-side node's line passed over,
    // the strain line; then element 10 from a line holding only its number.
    EXPECT_NEAR(Value(1, 7220, 9), 1.0, 1e-6);
    EXPECT_NEAR(Value(1, 7229, 9), 8.0, 1e-6);
    EXPECT_NEAR(Value(1, 100420, 9), 11.0, 1e-6);
    EXPECT_NEAR(Value(1, 100429 + 100000, 9), 28.0, 1e-6);
    EXPECT_TRUE(std::isnan(Value(1, 100420 + 50000, 9)));
    EXPECT_NEAR(Value(1, 7267, 9), 0.4, 1e-6);
    EXPECT_NEAR(Value(1, 7220, 10), 5.0, 1e-6);
    // The laminate page under Tsai-Wu: plies 2 and 1, the failure values in the Tsai-Wu vectors
    // only; element 14 names a third ply the model has not: reported, the page ends there.
    const int32_t P2 = 800, P1 = 600;
    const struct {
        int32_t id;
        double value;
    } lam[] = {{7206, 1.0},       {7215, 8.0},       {7050 + P2, 21.0}, {7020 + P2, 31.0},
               {7040 + P2, 0.01}, {7056 + P2, 41.0}, {7027 + P2, 46.0}, {7078 + P2, 0.1},
               {7069 + P2, 1.0},  {7063 + P2, 0.9},  {7044 + P2, 0.8},  {7050 + P1, 51.0},
               {7040 + P1, 0.0},  {7057 + P1, 73.0}, {80000, 0.3},      {80002, 0.4}};
    for (const auto& l : lam) EXPECT_NEAR(Value(1, l.id, 13), l.value, 1e-6) << l.id;
    // Under Tsai-Wu the failure values go to neither the Hill nor the von Mises vector (the
    // clean-up derives von Mises from the components).
    EXPECT_TRUE(std::isnan(Value(1, 7064 + P2, 13)));
    EXPECT_GT(std::fabs(Value(1, 7062 + P2, 13) - 0.9), 1e-3);
    EXPECT_NEAR(Value(1, 7206, 14), 9.0, 1e-6);
    EXPECT_EQ(CountPrinted("Output Skipped for Nonexistent Ply 3, for Entity 14."), 1) << AllLines();
    // The curved tube: six lines by field positions and its energies; the next element is cut
    // off by the end of the file and not stored.
    const struct {
        int32_t id;
        double value;
    } elbow[] = {{3235, 1.0},  {3240, 6.0},  {3253, 11.0}, {3257, 15.0}, {3241, 21.0}, {3246, 26.0}, {3258, 31.0},
                 {3262, 35.0}, {3247, 41.0}, {3252, 46.0}, {3263, 51.0}, {3267, 55.0}, {80000, 0.5}, {80002, 0.6}};
    for (const auto& b : elbow) EXPECT_NEAR(Value(1, b.id, 15), b.value, 1e-6) << b.id;
    EXPECT_TRUE(std::isnan(Value(1, 3235, 16)));
    // The parabolic plate: strains, principal stresses, corner forces and stresses (corner 4 not
    // listed counts as 0 in the centroid means) and energies; the next element stores zeros.
    const struct {
        int32_t id;
        double value;
    } para[] = {{7065, 0.1},
                {7469, 1.0},
                {7026, 1.0},
                {7427, 6.0},
                {100411, 10.0},
                {100408, 17.0},
                {100411 + 100000, 30.0},
                {100220, 40.0},
                {100620 + 50000, 70.0},
                {7211, 15.0},
                {7208, 20.25},
                {7020, 25.0},
                {7420, 30.0},
                {80000, 0.9},
                {80002, 1.9}};
    for (const auto& p : para) EXPECT_NEAR(Value(1, p.id, 17), p.value, 1e-5) << p.id;
    EXPECT_NEAR(Value(1, 7211, 18), 0.0, 1e-9);
    EXPECT_NEAR(Value(1, 7065, 18), 0.0, 1e-9);
    // The parabolic laminate: principal stresses and strains of plies 2 and 1, corner forces
    // and stresses by node and ply, the centroids their means.
    const struct {
        int32_t id;
        double value;
    } plam[] = {{7211, 25.0},       {7056 + 800, 1.0},  {7027 + 600, 12.0}, {7078 + 800, 0.1},
                {7069 + 800, 1.0},  {101050, 100.0},    {101020, 110.0},    {100850, 200.0},
                {7050 + 800, 25.0}, {7020 + 600, 52.5}, {80000, 0.5},       {7078 + 600, 0.0}};
    for (const auto& p : plam) EXPECT_NEAR(Value(1, p.id, 19), p.value, 1e-5) << p.id;
    EXPECT_EQ(CountPrinted("STRESSES, Case 1."), 9) << AllLines();
}

// The generator's stress file: cases 1 and 3 (case 2 empty), a truss, a triangle of a plane kind
// whose four corner records are read as three (its topology's corners, their mean its centroid
// stresses), a spring whose third value has its own vector, a laminate of two plies and one whose
// ply count exceeds the model's (its plies refused); error estimates of all.
TEST_F(VndResultsTest, BinaryStressFile)
{
    auto element = [](int32_t id, int32_t type, int32_t topology) {
        ElementRecord e;
        Ent_InitRecord(DBT_ELEMENT, &e);
        e.elemType = type;
        e.topology = topology;
        e.node[0] = 1;
        e.node[1] = 2;
        if (topology == TOPO_TRIA3 || topology == TOPO_QUAD4) e.node[2] = 1;
        if (topology == TOPO_QUAD4) e.node[3] = 2;
        ASSERT_TRUE(Db_Write(id, &e));
    };
    element(7, ELEM_PLANE_STRAIN, TOPO_TRIA3);
    element(8, ELEM_SPRING, TOPO_LINE2);
    element(11, ELEM_LAMINATE, TOPO_QUAD4);
    element(12, ELEM_LAMINATE, TOPO_QUAD4);
    PropertyRecord layup;
    Ent_InitRecord(DBT_PROPERTY, &layup);
    layup.propType = ELEM_LAMINATE;
    layup.materialSlot[0] = layup.materialSlot[1] = 1;  // two plies: the model's largest count
    ASSERT_TRUE(Db_Write(1, &layup));
    Generate();
    WinNull_InputKeystroke('N', 0);
    WinNull_InputKeystroke('N', 0);
    WinNull_InputKeystroke('Y', 0);
    Vnd_ReadResults((dir + "/frame").c_str(), 7);
    ASSERT_EQ(Db_CountRecords(DBT_OUTPUT_SET), 2) << AllLines();
    EXPECT_STREQ(Set(1).title, "Vandor Case 1");
    EXPECT_STREQ(Set(2).title, "Vandor Case 3");
    for (int32_t set = 1; set <= 2; ++set) {
        const int32_t c = set == 1 ? 1 : 3;
        EXPECT_NEAR(Value(set, 3036, 1), c * 10 + 1, 1e-4);
        EXPECT_NEAR(Value(set, 3183, 1), c * 10 + 2, 1e-4);
        EXPECT_NEAR(Value(set, 80003, 1), 0.01 * c, 1e-6);
        EXPECT_NEAR(Value(set, 80003, 7), 0.07 * c, 1e-6);
        EXPECT_NEAR(Value(set, 7265, 7), c, 1e-5);
        for (int32_t n = 1; n <= 3; ++n)
            EXPECT_NEAR(Value(set, 100420 + 50000 * (n - 1), 7), 1000 * c + 10 * n + 1, 1e-3);
        EXPECT_TRUE(std::isnan(Value(set, 100420 + 150000, 7)));    // the fourth record is not read
        EXPECT_NEAR(Value(set, 7220, 7), 1000 * c + 20 + 1, 1e-3);  // mean of corners 1 to 3
        EXPECT_NEAR(Value(set, 7224, 7), 1000 * c + 20 + 6, 1e-3);  // YZ: the sixth value
        EXPECT_NEAR(Value(set, 3028, 8), c * 10 + 4, 1e-4);
        EXPECT_NEAR(Value(set, 3038, 8), c * 10 + 5, 1e-4);
        EXPECT_NEAR(Value(set, 80002, 8), c * 10 + 6, 1e-4);  // the spring's own energy density
        EXPECT_NEAR(Value(set, 7206, 11), c * 100, 1e-3);
        EXPECT_NEAR(Value(set, 7078 + 600, 11), c * 1000 + 100, 1e-3);                 // ply 1 top X strain
        EXPECT_NEAR(Value(set, 7020 + 800, 11), c * 1000 + 200 + 29, 1e-3);            // ply 2 bottom X stress
        EXPECT_NEAR(Value(set, 100050 + 800 + 50000, 11), c * 1000 + 100 + 60, 1e-3);  // ply 1 corner 2
        EXPECT_NEAR(Value(set, 6061, 11), c * 1000 + 200 + 28, 1e-3);                  // the last ply's maximum
        EXPECT_NEAR(Value(set, 7206, 12), c * 100, 1e-3);
        EXPECT_TRUE(std::isnan(Value(set, 7078 + 600, 12)));
    }
    EXPECT_EQ(CountPrinted("Output Skipped for Nonexistent Ply 5, for Entity 12."), 2) << AllLines();
    EXPECT_EQ(CountPrinted("Reading STRESSES, Case 3."), 1) << AllLines();
}

// A path with no room for the derived names (".HTO" and the extensions) is refused whole; a path
// beside which the same name with ".HTO" exists is read as that heat-transfer file.
TEST_F(VndResultsTest, LongPathsAreRefusedAndTheHeatFileBesideAPathIsRead)
{
    const std::string longPath = dir + "/" + std::string(251 - dir.size(), 'a') + ".out";  // 256 characters
    Vnd_ReadResults(longPath.c_str(), 7);
    EXPECT_EQ(CountPrinted("File name too long to be read: "), 1) << AllLines();
    EXPECT_EQ(Db_CountRecords(DBT_OUTPUT_SET), 0);
    Generate();
    std::rename((dir + "/heat.hto").c_str(), (dir + "/run.HTO").c_str());
    Vnd_ReadResults((dir + "/run").c_str(), 7);
    EXPECT_EQ(Db_CountRecords(DBT_OUTPUT_SET), 2) << AllLines();
    EXPECT_EQ(Set(1).analysisType, 21);
}

// A buckling table gives its eigenvalues to the mode titles; a later case banner of the same
// number under another analysis type retitles that set instead of making a second one.
TEST_F(VndResultsTest, BucklingTableAndARetitledCase)
{
    const std::string path = dir + "/buckling.out";
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("B U C K L I N G    E I G E N V A L U E S\nMODE\nNUMBER   EIGENVALUE\n1   2.5\n2   4.75\n"
               "M O D E   S H A P E   N O .  1\nNODE\nNUMBER\n1  0.1 0 0 0 0 0\n"
               "M O D E   S H A P E   N O .  2\nNODE\nNUMBER\n1  0.2 0 0 0 0 0\n"
               "LOAD CASE NUMBER.  1\nD I S P L A C E M E N T S\nNODE\nNUMBER\n1  0.7 0 0 0 0 0\n",
               f);
    std::fclose(f);
    Vnd_ReadResults(path.c_str(), 7);
    ASSERT_EQ(Db_CountRecords(DBT_OUTPUT_SET), 2) << AllLines();
    EXPECT_STREQ(Set(2).title, "Eigen 2 4.75");
    EXPECT_EQ(Set(2).analysisType, 7);
    EXPECT_DOUBLE_EQ(Set(2).value, 4.75);
    EXPECT_STREQ(Set(1).title, "Vandor Case 1");
    EXPECT_EQ(Set(1).analysisType, 1);
    EXPECT_NEAR(Value(1, 2, 1), 0.7, 1e-6);
    EXPECT_EQ(CountPrinted("Creating Output Set 1..."), 1) << AllLines();
}

}  // namespace
