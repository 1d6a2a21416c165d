// Listings read into output sets: cases and their titles per dialect, SORT1 and SORT2 nodal
// tables, complex forms, rotation out of nodal output systems, heat-transfer tables, strain
// energies, solver messages and the ways a read stops or hands over.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/analysis_codes.h"
#include "tests/interfaces/nastran_f06/f06_fixture.h"

namespace {

std::vector<std::string> g_handedOver;
void RecordOp2(const char* path, int32_t) { g_handedOver.push_back(std::string("op2 ") + path); }
void RecordVendor(const char* path, int32_t) { g_handedOver.push_back(std::string("tno ") + path); }

}  // namespace

TEST_F(F06ReadTest, StaticSubcasesPageBreaksMessagesAndRepeatedTables)
{
    AddNode(1, 0, 0, 0);
    AddNode(2, 1, 0, 0);
    AddNode(3, 0, 2, 0, 1);  // cylindrical output system: radial along Y, tangential along -X
    EXPECT_EQ(Read(Fixture("static_sort1.f06")), 0);
    const auto sets = Sets();
    ASSERT_EQ(sets.size(), 3u);
    const std::vector<std::string> titles = {"KZW/NASTRAN Case 1", "KZW/NASTRAN Case 7", "KZW/NASTRAN Case 8"};
    int32_t k = 0;
    int32_t ids[3] = {};
    for (const auto& [id, s] : sets) {
        EXPECT_EQ(s.title, titles[k]);
        EXPECT_EQ(s.type, ATYPE_STATIC);
        EXPECT_EQ(s.source, 4);
        ids[k++] = id;
    }
    EXPECT_EQ(VectorTitle(ids[0], 2), "T1 Translation");
    EXPECT_EQ(VectorType(ids[0], 8), 1);
    EXPECT_DOUBLE_EQ(Value(ids[0], 2, 2), -0.1f);
    EXPECT_DOUBLE_EQ(Value(ids[0], 8, 2), -0.02f);
    // The table went on after the page break, and node 3's values were turned into global axes.
    EXPECT_NEAR(Value(ids[0], 2, 3), -2.0, 1e-6);
    EXPECT_NEAR(Value(ids[0], 3, 3), 1.0, 1e-6);
    EXPECT_NEAR(Value(ids[0], 4, 3), 3.0, 1e-6);
    EXPECT_NEAR(Value(ids[0], 6, 3), -5.0, 1e-6);
    EXPECT_NEAR(Value(ids[0], 7, 3), 4.0, 1e-6);
    EXPECT_EQ(VectorTitle(ids[0], 52), "T1 Constraint Force");
    EXPECT_DOUBLE_EQ(Value(ids[0], 52, 1), -100.0);
    // "MESSAGE" alone gave way to the line after it, the SUBCASE 7 heading.
    EXPECT_DOUBLE_EQ(Value(ids[1], 2, 1), 7.0);
    EXPECT_EQ(VectorTitle(ids[1], 43), "T2 Applied Force");
    EXPECT_DOUBLE_EQ(Value(ids[1], 43, 2), 50.0);
    // A second displacement table of node 1 without a heading is the next case.
    EXPECT_DOUBLE_EQ(Value(ids[2], 2, 1), 9.0);
    EXPECT_TRUE(std::isnan(Value(ids[2], 2, 2)));
    EXPECT_TRUE(Printed("Reading DISPLACEMENTS, Case 1."));
    EXPECT_EQ(CountPrinted("Reading DISPLACEMENTS, Case 1."), 1);
    // The warning was stored for the review dialog instead of the "none found" line.
    EXPECT_FALSE(Printed("No Errors or Messages Found in File."));
}

TEST_F(F06ReadTest, ModesAndBucklingTitlesValuesAndTypes)
{
    struct Case {
        const char* file;
        int32_t type;
        std::string first, second;
        double firstValue;
    };
    const Case cases[] = {
        {"modes.f06", ATYPE_MODES, "Mode 1 31.62278 Hz", "Mode 3 63.24555 Hz", 31.62278},
        {"buckling.f06", ATYPE_BUCKLING, "Eigenvalue 1 39478.42", "Eigenvalue 3 157913.7", 39478.42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        DeleteOutput();
        Read(Fixture(c.file));
        const auto sets = Sets();
        // The mid-line "EIGENVALUE =" started no third mode.
        ASSERT_EQ(sets.size(), 2u);
        const auto first = sets.begin(), second = std::next(first);
        EXPECT_EQ(first->second.title, c.first);
        EXPECT_EQ(second->second.title, c.second);
        EXPECT_EQ(first->second.type, c.type);
        EXPECT_NEAR(first->second.value, c.firstValue, 1e-3);
        EXPECT_DOUBLE_EQ(Value(second->first, 3, 2), -1.0);
    }
}

TEST_F(F06ReadTest, ComplexTablesMagnitudePhaseAndRealImaginary)
{
    struct Case {
        const char* file;
        int32_t first, second;
    };
    for (const Case& c : {Case{"complex_mp.f06", 2, 1000002}, Case{"complex_ri.f06", 2000002, 3000002}}) {
        SCOPED_TRACE(c.file);
        const int32_t before = static_cast<int32_t>(Sets().size());
        Read(Fixture(c.file));
        const auto sets = Sets();
        ASSERT_EQ(static_cast<int32_t>(sets.size()), before + 1);
        const auto& [set, info] = *sets.rbegin();
        EXPECT_EQ(info.type, ATYPE_FREQUENCY);  // a static case whose first table is complex
        EXPECT_EQ(info.title, "Case 1 Freq 10.");
        EXPECT_EQ(VectorTitle(set, c.first), "T1 Translation");
        EXPECT_EQ(VectorTitle(set, c.second), "T1 Translation");
        EXPECT_DOUBLE_EQ(Value(set, c.first, 1), 1.0);
        EXPECT_DOUBLE_EQ(Value(set, c.second, 1), 90.0);
        EXPECT_DOUBLE_EQ(Value(set, c.second + 2, 1), 180.0);
        EXPECT_DOUBLE_EQ(Value(set, c.second + 6, 2), 30.0);
    }
}

TEST_F(F06ReadTest, Sort2StepsShareSetsAcrossPointsAndMergeNearValues)
{
    Read(Fixture("transient_sort2.f06"));
    const auto sets = Sets();
    ASSERT_EQ(sets.size(), 3u);
    std::vector<int32_t> ids;
    for (const auto& [id, s] : sets) {
        EXPECT_EQ(s.type, ATYPE_TRANSIENT);
        ids.push_back(id);
    }
    EXPECT_EQ(sets.at(ids[0]).title, "Case 1 Time 0.");
    EXPECT_EQ(sets.at(ids[1]).title, "Case 2 Time 0.1");
    EXPECT_NEAR(sets.at(ids[2]).value, 0.2, 1e-12);
    EXPECT_DOUBLE_EQ(Value(ids[0], 4, 2), 5.0);
    EXPECT_DOUBLE_EQ(Value(ids[1], 2, 1), 1.0);
    EXPECT_DOUBLE_EQ(Value(ids[1], 2, 2), 3.0);
    EXPECT_DOUBLE_EQ(Value(ids[2], 2, 2), 4.0);
    // Point 3 lists its steps out of order, one of them a little off: both find their sets.
    EXPECT_DOUBLE_EQ(Value(ids[2], 2, 3), 6.0);
    EXPECT_DOUBLE_EQ(Value(ids[1], 2, 3), 7.0);
    EXPECT_TRUE(Printed("Merging Output from Steps"));
}

TEST_F(F06ReadTest, Sort2StepsBeyondTheTableAreSkippedNotStoredInSetZero)
{
    std::string text = "1    RUN    KZW.NASTRAN   PAGE 1\n     RUN\n      POINT-ID =         1\n"
                       "     D I S P L A C E M E N T   V E C T O R\n      TIME  TYPE  T1 T2 T3 R1 R2 R3\n";
    for (int32_t i = 1; i <= 2003; ++i)
        text += "   " + std::to_string(i) + ".0  G  " + std::to_string(i) + ".0 0.0 0.0 0.0 0.0 0.0\n";
    text += " END OF JOB\n";
    Read(Write("many.f06", text));
    EXPECT_EQ(Sets().size(), 2000u);
    EXPECT_EQ(CountPrinted("Further Steps are Skipped"), 1);
    EXPECT_EQ(Out_GetVectorDataSet(0, 2), 0);
}

TEST_F(F06ReadTest, HeatTransferTemperaturesGradientsFlowsAndScalarForces)
{
    for (int32_t n : {1, 3, 4}) AddNode(n, n, 0, 0);
    AddElement(20);
    AddElement(21);
    Read(Fixture("heat.f06"));
    const auto sets = Sets();
    ASSERT_EQ(sets.size(), 1u);
    const int32_t set = sets.begin()->first;
    EXPECT_EQ(sets.begin()->second.type, ATYPE_SS_HEAT);
    EXPECT_EQ(VectorTitle(set, 31), "Temperature");
    EXPECT_DOUBLE_EQ(Value(set, 31, 1), 10.0);
    EXPECT_DOUBLE_EQ(Value(set, 31, 2), 20.0);  // grid 2 is not in the model: kept all the same
    EXPECT_DOUBLE_EQ(Value(set, 31, 3), 30.0);
    EXPECT_DOUBLE_EQ(Value(set, 31, 4), 40.0);
    // A two-dimensional gradient line leaves the Z vectors without a value.
    EXPECT_EQ(VectorTitle(set, 80011), "Elem Y Temp Gradient");
    EXPECT_DOUBLE_EQ(Value(set, 80011, 10), 2.0);
    EXPECT_DOUBLE_EQ(Value(set, 80021, 10), 4.0);
    EXPECT_TRUE(std::isnan(Value(set, 80012, 10)));
    EXPECT_DOUBLE_EQ(Value(set, 80022, 11), 6.0);
    // A line element prints its X gradient and X flux alone: the flux is the X flux, as the
    // binary results of the same run give it, and no Y or Z value is made up.
    EXPECT_DOUBLE_EQ(Value(set, 80010, 12), -1.5);
    EXPECT_DOUBLE_EQ(Value(set, 80020, 12), 75.0);
    EXPECT_DOUBLE_EQ(Value(set, 80020, 13), -30.0);
    for (int32_t key : {80011, 80012, 80021, 80022}) EXPECT_TRUE(std::isnan(Value(set, key, 12))) << key;
    // Element 99, which the model lacks, neither ends the heat-flow table nor loses its row.
    EXPECT_EQ(VectorTitle(set, 80034), "Elem Total Heat Flow");
    EXPECT_DOUBLE_EQ(Value(set, 80034, 20), 10.0);
    EXPECT_DOUBLE_EQ(Value(set, 80034, 99), 4.0);
    EXPECT_DOUBLE_EQ(Value(set, 80034, 21), 20.0);
    EXPECT_EQ(VectorTitle(set, 59), "Thermal Constraint Load");
    EXPECT_DOUBLE_EQ(Value(set, 59, 2), -6.0);
}

TEST_F(F06ReadTest, StrainEnergyByDialect)
{
    struct Case {
        int32_t code;
        const char* title;
        bool density;
    };
    for (const Case& c : {Case{0, "KZW/NASTRAN Case 3", true}, Case{14, " NASTRAN Case 3", false}}) {
        SCOPED_TRACE(c.code);
        const int32_t before = static_cast<int32_t>(Sets().size());
        const int32_t printed = CountPrinted("Reading STRAIN ENERGIES");
        Read(Fixture("energy.f06"), c.code);
        const auto sets = Sets();
        // The second table holds only its subtotal: no further set.
        ASSERT_EQ(static_cast<int32_t>(sets.size()), before + 1);
        const auto& [set, info] = *sets.rbegin();
        EXPECT_EQ(info.title, c.title);
        EXPECT_DOUBLE_EQ(Value(set, 80000, 2), 6.0);
        EXPECT_DOUBLE_EQ(Value(set, 80001, 1), 40.0);
        EXPECT_EQ(Out_VectorExists(set, 80002), c.density);
        EXPECT_EQ(CountPrinted("Reading STRAIN ENERGIES, Case 3."), printed + 1);
    }
}

TEST_F(F06ReadTest, RefusedRunReadsNothingAndKeepsTheFlag)
{
    EXPECT_EQ(Read(Fixture("refused.f06")), 1);
    EXPECT_TRUE(Sets().empty());
    EXPECT_TRUE(Printed("You are not authorized for this Analysis. SUBROUTINE MAPPING"));
    // Formatting characters after the comma are text, not a format.
    EXPECT_EQ(Read(Write("pct.f06", " FATAL 3060,  %s%n%s\n")), 1);
    EXPECT_TRUE(Printed("Analysis.  %s%n%s"));
}

TEST_F(F06ReadTest, BinaryFilesAndCompanionsAreHandedOver)
{
    Nas_F06SetBinaryReaders(RecordOp2, RecordVendor);
    g_handedOver.clear();
    // A listing without results, with an OUTPUT2 file of the same name beside it.
    std::ifstream in(Fixture("no_tables.f06"));
    Write("run.f06", std::string(std::istreambuf_iterator<char>(in), {}));
    Write("run.op2", "binary");
    EXPECT_EQ(Read(File("run.f06")), 0);
    Read(File("other.F11"));
    Read(File("other.tno"), PROG_JEL_NASTRAN);
    Read(File("other.tno"), PROG_KZW_NASTRAN);  // not a vendor file in this dialect: a listing that is not there
    const std::vector<std::string> expected = {"op2 " + File("run.op2"), "op2 " + File("other.F11"),
                                               "tno " + File("other.tno")};
    EXPECT_EQ(g_handedOver, expected);
    EXPECT_TRUE(Sets().empty());
    EXPECT_TRUE(Printed("No Errors or Messages Found in File."));
}

TEST_F(F06ReadTest, TwoReadsInARowStartClean)
{
    AddNode(1, 0, 0, 0);
    AddNode(2, 1, 0, 0);
    AddNode(3, 0, 2, 0);
    Read(Fixture("static_sort1.f06"));
    Read(Fixture("static_sort1.f06"));
    const auto sets = Sets();
    ASSERT_EQ(sets.size(), 6u);
    std::vector<std::string> titles;
    for (const auto& [id, s] : sets) titles.push_back(s.title);
    EXPECT_EQ(titles[0], titles[3]);
    EXPECT_EQ(titles[2], titles[5]);
    EXPECT_DOUBLE_EQ(Value(std::next(sets.begin(), 3)->first, 2, 1), 1.0);
}

TEST_F(F06ReadTest, BadListingsEndTheirTablesQuietly)
{
    AddNode(1, 0, 0, 0);
    const std::string head = "1    RUN    KZW.NASTRAN   PAGE 1\n     RUN\n";
    const std::string title = "     D I S P L A C E M E N T   V E C T O R\n     POINT ID.  TYPE  T1\n";
    const std::string cases[] = {
        head + title,                                                    // a heading without a table
        head + title + "  1  G  1.0  2.0\n",                             // truncated inside the last line
        head + "  1  G  1.0 2.0 3.0 4.0 5.0 6.0\n END\n",                // a table without a heading
        head + title + "  0  G  1.0 2.0 3.0 4.0 5.0 6.0\n END\n",        // an ID of 0
        head + title + "  999999999999  G  1.0\n END\n",                 // an ID too big for a number
        head + title + "  1  G  " + std::string(300, '7') + "\n END\n",  // a line too long
        head + title + "  1  G  x y z\n  2  G  1.0\n END\n",             // numbers that do not parse
        head + "      POINT-ID =\n" + title + "  1.0  G  1.0\n END\n",   // SORT2 without an entity
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Read(Write("bad.f06", text)), 0);
    }
    // Nothing past the line that ended a table was stored.
    for (const auto& [id, s] : Sets()) {
        float v = 0;
        for (int32_t node = 2; node < 10; ++node)
            EXPECT_FALSE(Out_GetValue(Out_GetVectorDataSet(id, 2), node, &v)) << "set " << id << " node " << node;
    }
}

// A listing cut off after a table (no closing lines) keeps the table's last row, whatever ends
// the file's last line.
TEST_F(F06ReadTest, LastLineOfTheFileIsRead)
{
    AddNode(1, 0, 0, 0);
    AddNode(2, 1, 0, 0);
    const std::string head = "1    RUN    KZW.NASTRAN   PAGE 1\n     RUN\n";
    const std::string displacements = head + "     D I S P L A C E M E N T   V E C T O R\n"
                                             "     POINT ID.  TYPE  T1 T2 T3 R1 R2 R3\n"
                                             "  1  G  1.0 0.0 0.0 0.0 0.0 0.0\n"
                                             "  2  G  2.0 0.0 0.0 0.0 0.0 0.0";
    const std::string energies = head + "     E L E M E N T   S T R A I N   E N E R G I E S\n"
                                        "       MODE               3\n"
                                        "     ELEMENT-ID   STRAIN-ENERGY   PERCENT OF TOTAL   STRAIN-ENERGY-DENSITY\n"
                                        "     5   4.0   40.0   0.1";
    struct Case {
        const std::string* text;
        int32_t vector, entity;
        double value;
    };
    for (const Case& c : {Case{&displacements, 2, 2, 2.0}, Case{&energies, 80000, 5, 4.0}}) {
        const std::pair<const char*, const char*> ends[] = {
            {"", "none"}, {"\n", "LF"}, {"\r\n", "CRLF"}, {"\n\n", "blank line"}};
        for (const auto& [end, name] : ends) {
            SCOPED_TRACE(std::to_string(c.vector) + " line end " + name);
            const int32_t before = static_cast<int32_t>(Sets().size());
            Read(Write("cut.f06", *c.text + end));
            const auto sets = Sets();
            ASSERT_EQ(static_cast<int32_t>(sets.size()), before + 1);
            EXPECT_DOUBLE_EQ(Value(sets.rbegin()->first, c.vector, c.entity), c.value);
        }
    }
    // A case heading on the last line still ends the table before it and makes no empty set.
    const int32_t before = static_cast<int32_t>(Sets().size());
    Read(Write("heading_last.f06", displacements + "\n0   SUBCASE 2"));
    EXPECT_EQ(static_cast<int32_t>(Sets().size()), before + 1);
}

TEST_F(F06ReadTest, CaseHeadingsByDialect)
{
    struct Case {
        int32_t code;
        const char* heading;
        const char* title;
        int32_t type;
    };
    const Case cases[] = {
        {0, "TIME =  1.000000E-01", "Case 1 Time 0.1", ATYPE_TRANSIENT},
        {13, "EIGENVALUE =  4.000000E+02  MODE NUMBER =  1  FREQUENCY =  3.183099E+00", "Mode 1 3.183099 Hz",
         ATYPE_MODES},
        {26, "EIGENVALUE =  4.000000E+02  FREQ =  3.183099E+00", "Mode 1 3.183099 Hz", ATYPE_MODES},
        {26, "EIGENVALUE =  4.000000E+02", "JEL/NASTRAN Case 1", ATYPE_STATIC},  // no FREQ: no mode
        {0, "EIGENVALUE =  4.000000E+02", "Eigenvalue 400.", ATYPE_MODES},       // no cycles
        {13, "TIME = 1", "VYR/NASTRAN Case 1", ATYPE_TRANSIENT},                 // no decimal point: no step
        {14, "LOAD STEP =  5.000000E-01", "Case 1 Time 0.5", ATYPE_NL_STATIC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        const int32_t before = static_cast<int32_t>(Sets().size());
        Read(Write("heading.f06", "1    RUN    NASTRAN   PAGE 1\n     RUN\n     " + std::string(c.heading) +
                                      "\n     D I S P L A C E M E N T   V E C T O R\n     POINT ID.  TYPE  T1\n"
                                      "  1  G  1.0 2.0 3.0 0.0 0.0 0.0\n END\n"),
             c.code);
        const auto sets = Sets();
        ASSERT_EQ(static_cast<int32_t>(sets.size()), before + 1);
        EXPECT_EQ(sets.rbegin()->second.title, c.title);
        EXPECT_EQ(sets.rbegin()->second.type, c.type);
        EXPECT_DOUBLE_EQ(Value(sets.rbegin()->first, 3, 1), 2.0);
    }
}

// Tables of a title the reader has no reader for are named once each with their count; the deck
// echo is no table; the tables that are read are not named.
TEST_F(F06ReadTest, EveryUnreadTableIsNamedOnceWithItsCount)
{
    AddNode(1, 0, 0, 0);
    std::string text = "1    RUN                         DECEMBER  17, 2026  KZW.NASTRAN  12/17/26   PAGE     1\n"
                       "     RUN\n"
                       "0        N A S T R A N    E X E C U T I V E    C O N T R O L    E C H O\n"
                       "0                                                                                 SUBCASE 1\n";
    for (int32_t k = 0; k < 2; ++k)
        text += "                           E P S I L O N   R E S I D U A L S\n"
                "  SUBCASE/    LOAD\n  DAREA ID    TYPE       T1            T2\n        1     FX    1.000000E+00     ----\n";
    text += "                           G R I D   P O I N T   W E I G H T   G E N E R A T O R\n"
            "                                             D I S P L A C E M E N T   V E C T O R\n \n"
            "      POINT ID.   TYPE          T1             T2             T3             R1             R2             R3\n"
            "             1      G      1.000000E+00   0.0            0.0            0.0            0.0            0.0\n";
    Read(Write("unread.f06", text));
    EXPECT_EQ(CountPrinted("Skipping table "), 2);
    EXPECT_TRUE(Printed("Skipping table EPSILON RESIDUALS: 2 Table(s)"));
    EXPECT_TRUE(Printed("Skipping table GRID POINT WEIGHT GENERATOR: 1 Table(s)"));
    EXPECT_EQ(Db_Header()->recordCount[DBT_OUTPUT_SET], 1);
}
