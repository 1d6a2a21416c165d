// The Pondrel results reader on fixture plot files: unit factors, mode sets titled by the
// listing's frequencies, later files filling the first file's sets by their kept IDs (also after
// a declined first file), short and mismatched files read up to their last whole case, and the
// answers to question 15051.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "interfaces/pondrel/pondrel_results.h"
#include "tests/support/iface_model_test.h"
#include "tests/support/output_lookup.h"
#include "tests/support/pnd_plot_writer.h"
#include "tests/results/out_both_ways.h"

namespace {

// Three members (10, 11, 13), two plates (20, 21) and a plot-only element between them.
const char* const PND_RESULTS_MODEL =
    "material 1 E=29000 nu=0.3\n"
    "property 1 BEAM 1 12 100 50 0 5\nproperty 2 PLATE 1 0.5\n"
    "node 1 0 0 0\nnode 2 10 0 0\nnode 3 20 0 0\nnode 4 0 10 0\nnode 5 10 10 0\nnode 6 20 10 0\n"
    "element 10 BEAM Line2 1 1 2 orient=0,1,0\nelement 11 BEAM Line2 1 2 3 orient=0,1,0\n"
    "element 12 PLOT_ONLY Line2 0 1 4\nelement 13 BEAM Line2 1 4 5 orient=0,1,0\n"
    "element 20 PLATE Tria3 2 1 2 5\nelement 21 PLATE Quad4 2 2 3 6 5\n";

class PndResultsTest : public IfaceModelTest, protected OutputLookup {
protected:
    std::string ModelText() override { return PND_RESULTS_MODEL; }
    const char* FolderPattern() const override { return "/tmp/tarko_pndr_XXXXXX"; }
    void ResetInterface() override { PondrelResults_Reset(); }
    void SetUpInterface() override { Deck("UNIT FEET KIP"); }
    void Deck(const std::string& unitLine)
    {
        std::ofstream(dir + "/frame") << "PONDREL SPACE\n" << unitLine << "\nJOINT COORDINATES\nFINISH\n";
    }
    std::string File(const char* ext) const { return dir + "/frame" + ext; }
    // Two cases of nodes 1 to 3: case c gives node n the translation (c, n, c + n) in feet.
    void WriteNodes(const char* ext, int32_t cases = 2)
    {
        PndPlotWriter w;
        for (int32_t c = 1; c <= cases; ++c)
            for (int32_t n = 1; n <= 3; ++n)
                w.Node(n, static_cast<float>(c), static_cast<float>(n), static_cast<float>(c + n));
        ASSERT_TRUE(w.Save(File(ext)));
    }
    // Cases of one record per member (45 floats) or plate (11 floats): float k of record r in
    // case c is 100 c + 10 r + k.
    void WriteRecords(const char* ext, int32_t floats, int32_t perCase, int32_t cases, size_t cut = 0)
    {
        PndPlotWriter w;
        for (int32_t c = 1; c <= cases; ++c)
            for (int32_t r = 0; r < perCase; ++r) w.Record(floats, static_cast<float>(100 * c + 10 * r));
        ASSERT_TRUE(w.Save(File(ext), cut));
    }
    bool Read(std::initializer_list<int32_t> answers = {})
    {
        std::vector<int32_t> a(answers);
        Pnd_PresetFileAnswers(a.data(), static_cast<int32_t>(a.size()));
        uint8_t noQuestions = a.empty() ? 1 : 0;
        const bool read = Pnd_ReadResults(&noQuestions, File("").c_str());
        EXPECT_EQ(noQuestions, 0);
        return read;
    }
};

TEST(PndUnits, FactorsFollowTheUnitWords)
{
    const struct {
        const char* line;
        double length, force, moment, stress;
    } rows[] = {
        {"UNIT INCHES POUND", 1.0, 1000.0, 1000.0, 1000.0},
        {"UNIT FEET KIP", 1.0 / 12.0, 1.0, 1.0 / 12.0, 144.0},
        {"UNIT FT NEWTON", 1.0 / 12.0, 4448.220311313236, 4448.220311313236 / 12.0, 4448.220311313236 * 144.0},
        {"UNIT MMS KNS", 25.40005, 4.448220311313236, 25.40005 * 4.448220311313236,
         4.448220311313236 / (25.40005 * 25.40005)},
        {"UNIT STONES", 1.0, 1.0, 1.0, 1.0},  // an unknown word changes nothing
        {"UNIT", 1.0, 1.0, 1.0, 1.0},
    };
    for (const auto& r : rows) {
        PndUnitFactors f{1.0, 1.0, 1.0, 1.0};
        Pnd_SetUnitFactors(r.line, &f);
        EXPECT_DOUBLE_EQ(f.length, r.length) << r.line;
        EXPECT_DOUBLE_EQ(f.force, r.force) << r.line;
        EXPECT_DOUBLE_EQ(f.moment, r.moment) << r.line;
        EXPECT_DOUBLE_EQ(f.stress, r.stress) << r.line;
        EXPECT_DOUBLE_EQ(Pnd_ScaleResult(f, 3, 2.0f), 2.0 * r.stress) << r.line;
    }
}

TEST_F(PndResultsTest, ModeShapesForcesAndStressesFillTheModeSets)
{
    ASSERT_TRUE(PndWriteListing(File(".anl"), {12.5, 31.25}));
    WriteNodes(".mod");
    WriteRecords(".ben", 45, 3, 2);
    WriteRecords(".str", 11, 2, 2);
    ASSERT_TRUE(Read());
    ASSERT_EQ(Db_CountRecords(DBT_OUTPUT_SET), 2);
    const int32_t s1 = Db_NextId(0, DBT_OUTPUT_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1);
    const int32_t s2 = Db_NextId(0, DBT_OUTPUT_SET, DB_SEEK_NEXT, SET_MAIN, s1, 1);
    EXPECT_EQ(SetTitle(s1), "Mode 1 12.5 Hz");
    EXPECT_EQ(SetTitle(s2), "Mode 2 31.25 Hz");
    EXPECT_EQ(Set(s2).analysisType, ATYPE_MODES);
    EXPECT_DOUBLE_EQ(Set(s2).value, 31.25);
    // Lengths in feet: node 3 of case 2 moved (2, 3, 5) inches.
    EXPECT_FLOAT_EQ(Value(s2, 2, 3), 2.0f / 12.0f);
    EXPECT_FLOAT_EQ(Value(s2, 4, 3), 5.0f / 12.0f);
    EXPECT_EQ(VectorTitle(s1, 3), "T2 Translation");
    // Members by their order: the third member is element 13, past the plot-only element.
    EXPECT_FLOAT_EQ(Value(s2, 3018, 13), 220.0f);          // end A shear 1, force factor 1
    EXPECT_FLOAT_EQ(Value(s2, 3014, 13), 221.0f / 12.0f);  // end A moment 1, moment factor
    EXPECT_FLOAT_EQ(Value(s1, 3302, 10), 104.0f);          // intermediate point 1, shear 1
    EXPECT_FLOAT_EQ(Value(s1, 3333, 10), 139.0f / 12.0f);  // intermediate point 9, moment 2
    EXPECT_FLOAT_EQ(Value(s1, 3022, 11), 110.0f + 44.0f);  // axial force
    EXPECT_EQ(VectorTitle(s1, 3335), "Member Int 9 Shear 2");
    // Plates by their order; stresses times 144.
    EXPECT_FLOAT_EQ(Value(s2, 6036, 21), 210.0f * 144.0f);
    EXPECT_FLOAT_EQ(Value(s2, 7214, 21), 217.0f);
    EXPECT_EQ(VectorTitle(s2, 7215), "Element TransShear QY");
    EXPECT_FLOAT_EQ(Value(s1, 7456, 20), 110.0f * 144.0f);
    EXPECT_TRUE(std::isnan(Value(s1, 6036, 12)));
}

TEST_F(PndResultsTest, AReadValueByValueOrThroughTheBatchStoresTheSameRecords)
{
    ASSERT_TRUE(PndWriteListing(File(".anl"), {12.5, 31.25}));
    WriteNodes(".mod");
    WriteRecords(".ben", 45, 3, 2);
    WriteRecords(".str", 11, 2, 2);
    EXPECT_GT(OutBoth_ExpectSameRecords([&] { return Read(); }), 20u);
}

TEST_F(PndResultsTest, WithoutListingTheSetsAreStaticAndLaterFilesFillThem)
{
    Deck("* no units");
    WriteNodes(".dis");
    WriteRecords(".ben", 45, 3, 2);
    ASSERT_TRUE(Read());
    ASSERT_EQ(Db_CountRecords(DBT_OUTPUT_SET), 2);
    const int32_t s1 = Db_NextId(0, DBT_OUTPUT_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1);
    const int32_t s2 = Db_NextId(0, DBT_OUTPUT_SET, DB_SEEK_NEXT, SET_MAIN, s1, 1);
    EXPECT_EQ(SetTitle(s1), "Quodex Output Set 1");
    EXPECT_EQ(Set(s1).analysisType, ATYPE_STATIC);
    EXPECT_FLOAT_EQ(Value(s1, 2, 1), 1.0f);
    EXPECT_FLOAT_EQ(Value(s2, 3018, 10), 200.0f);
    EXPECT_FLOAT_EQ(Value(s2, 3014, 10), 201.0f);
}

TEST_F(PndResultsTest, AnswersToTheFileQuestion)
{
    const struct {
        std::vector<int32_t> answers;  // to .dis then .ben
        int32_t sets;
        bool displacements, forces;
    } rows[] = {
        {{1, 1}, 2, true, true},
        {{0, 1}, 2, false, true},  // the declined first file leaves the later one sets of its own
        {{1, 0}, 2, true, false},
        {{-1}, 0, false, false},  // Cancel reads nothing
        {{0, 0}, 0, false, false},
    };
    for (const auto& r : rows) {
        if (&r != rows) {  // each row on a fresh model
            TearDown();
            SetUp();
        }
        WriteNodes(".dis");
        WriteRecords(".ben", 45, 3, 2);
        Pnd_PresetFileAnswers(r.answers.data(), static_cast<int32_t>(r.answers.size()));
        uint8_t noQuestions = 0;
        Pnd_ReadResults(&noQuestions, File("").c_str());
        EXPECT_EQ(Db_CountRecords(DBT_OUTPUT_SET), r.sets) << r.answers[0];
        const int32_t s2 = Db_NextId(0, DBT_OUTPUT_SET, DB_SEEK_AT_OR_BEFORE, SET_MAIN, ID_MAX, 1);
        if (r.sets == 0) continue;
        EXPECT_EQ(!std::isnan(Value(s2, 2, 1)), r.displacements) << r.answers[0] << r.answers[1];
        EXPECT_EQ(!std::isnan(Value(s2, 3018, 10)), r.forces) << r.answers[0] << r.answers[1];
        EXPECT_FALSE(Out_VectorExists(100000000, 3018));
    }
}

TEST_F(PndResultsTest, ShortAndMismatchedFilesKeepTheWholeCases)
{
    // The second case of the forces ends inside its second member; the stresses hold three
    // records where the model has two plates.
    WriteNodes(".dis");
    WriteRecords(".ben", 45, 3, 2, 180 + 20);
    WriteRecords(".str", 11, 3, 1);
    Read();
    const int32_t s1 = Db_NextId(0, DBT_OUTPUT_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1);
    const int32_t s2 = Db_NextId(0, DBT_OUTPUT_SET, DB_SEEK_NEXT, SET_MAIN, s1, 1);
    EXPECT_FLOAT_EQ(Value(s1, 3018, 13), 120.0f);
    EXPECT_TRUE(std::isnan(Value(s2, 3018, 10)));
    EXPECT_NE(Messages().find("Member Force and Bending Moment File"), std::string::npos) << Messages();
    EXPECT_NE(Messages().find("Element Stress File"), std::string::npos) << Messages();
    // Three records for two plates: the first whole case is read, the odd record is not.
    EXPECT_FLOAT_EQ(Value(s1, 6036, 20), 100.0f * 144.0f);
    EXPECT_TRUE(std::isnan(Value(s2, 6036, 20)));
}

TEST_F(PndResultsTest, NoPlotFilesIsReported)
{
    EXPECT_FALSE(Read());
    EXPECT_NE(Messages().find("No Output Files found for model"), std::string::npos) << Messages();
    EXPECT_EQ(Db_CountRecords(DBT_OUTPUT_SET), 0);
}

}  // namespace
