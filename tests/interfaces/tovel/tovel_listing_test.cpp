// The print-listing reader on hand-written listings of the Tovel test frame: a static case whose
// displacement block is broken by a page header, beam forces of a deck element number that lies
// after the mass and the gap (which take no number), a repeated case header adding to the same
// output set, and a frequency listing whose PHASE part is passed over.
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "core/analysis_codes.h"
#include "core/db/db_typed.h"
#include "interfaces/tovel/tovel_results.h"
#include "tests/interfaces/tovel/tovel_deck_fixture.h"
#include "tests/support/output_lookup.h"
#include "tests/support/tarko_child.h"
#include "tests/results/out_both_ways.h"

namespace {

class TovelListingTest : public TovelDeckTest, protected OutputLookup {
protected:
    std::string Write(const std::string& text)
    {
        const std::string path = dir + "/frame.prt";
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

const char* const TVL_STATIC_LISTING = "KZW/tovel 2 run of the frame\n"
                                       "SUBCASE 1   STATIC  ANALYSIS\n"
                                       "   DISPLACEMENTS\n"
                                       "   NODE DIR       VALUE\n"
                                       "   3 X TRANS  1.5E-03   3 Z TRANS -2.0E-03  17 Y ROT 4.0E-04\n"
                                       "KZW/tovel 2                        Page   2\n"
                                       "   18 Z TRANS -1.0E-02\n"
                                       "SUBCASE 1   STATIC  ANALYSIS\n"
                                       "   BEAM     FORCE RESULTS FOR ELEMENT   6\n"
                                       "  10.0  -1.0  2.0  3.0\n"
                                       "  0.5  -0.5  4.0  5.0\n"
                                       "   BEAM     FORCE RESULTS FOR ELEMENT   99\n"
                                       "  1.0  1.0  1.0  1.0\n"
                                       "  1.0  1.0  1.0  1.0\n";

TEST_F(TovelListingTest, StaticCaseLandsOnTheRightNodesAndElements)
{
    std::vector<int32_t> sets;
    ASSERT_TRUE(Tvl_ReadListingFile(Write(TVL_STATIC_LISTING).c_str(), PROG_TOVEL2, &sets));
    ASSERT_EQ(sets.size(), 1u);  // the repeated header adds to the same set
    const int32_t s = sets[0];
    EXPECT_EQ(SetTitle(s), "TOVEL2 Case 1");
    EXPECT_FLOAT_EQ(Value(s, 2, 3), 1.5e-3f);
    EXPECT_FLOAT_EQ(Value(s, 4, 3), -2.0e-3f);
    EXPECT_FLOAT_EQ(Value(s, 7, 17), 4.0e-4f);
    EXPECT_FLOAT_EQ(Value(s, 4, 18), -1.0e-2f);  // after the page header
    // Deck element 6 is the first bar (element 8): the gap and the mass took no number.
    EXPECT_FLOAT_EQ(Value(s, 3008, 8), 10.0f);
    EXPECT_FLOAT_EQ(Value(s, 3003, 8), 5.0f);
    EXPECT_TRUE(std::isnan(Value(s, 3008, 7)));
    const std::vector<int32_t> map = Tvl_ListingElementMap();
    const std::vector<int32_t> want = {0, 1, 2, 3, 4, 7, 8, 9, 10, 11, 12};
    EXPECT_EQ(map, want);
}

TEST_F(TovelListingTest, AListingReadValueByValueOrThroughTheBatchStoresTheSameRecords)
{
    // Two cases: displacements across a page header and beam forces; each case's clean-up runs
    // when the next case begins.
    const std::string text = std::string(TVL_STATIC_LISTING) +
                             "SUBCASE 2   STATIC  ANALYSIS\n"
                             "   DISPLACEMENTS\n"
                             "   NODE DIR       VALUE\n"
                             "   18 X TRANS  2.5E-03   3 Y TRANS -4.0E-03  17 Z ROT 1.0E-04\n"
                             "   3 X TRANS  1.0E-03\n";
    const std::string path = Write(text);
    EXPECT_GT(OutBoth_ExpectSameRecords([&] {
                  std::vector<int32_t> sets;
                  return Tvl_ReadListingFile(path.c_str(), PROG_TOVEL2, &sets);
              }),
              5u);
}

// Each force and stress block of a static case, on the deck numbers of the frame: beam forces with
// their stress points, beam maximum stresses at both ends, quadrilateral and triangle maximum
// stresses (centre and corners by node), plate stresses by fiber at a corner, shell nodal stresses,
// shear panel stresses and curved beam forces.
TEST_F(TovelListingTest, StressBlocksLandOnTheirVectors)
{
    const std::string text = "SUBCASE 1   STATIC  ANALYSIS\n"
                             "   BEAM     FORCE RESULTS FOR ELEMENT   2\n"
                             "  1.0  2.0  3.0  4.0\n"
                             "  5.0  6.0  7.0  8.0\n"
                             "   LOCATION                     NORMAL  STRESS\n"
                             "   C.G.     11.0   12.0\n"
                             "   POINT 1  0.1  0.2  21.0  22.0\n"
                             "   POINT 4  0.1  0.2  41.0  42.0\n"
                             "   MAXIMUM STRESSES FOR BEAM ELEMENTS\n"
                             "   ELEM   MAJOR   MINOR   SHEAR   VONMISES   PCT   NODE   NODE\n"
                             "2  1. 2. 3. 4. 5.  2  2\n"
                             "2  6. 7. 8. 9. 10. 3  2  3\n"
                             "   MAXIMUM STRESSES FOR QUAD ELEMENTS\n"
                             "   ELEM   NODE   MAJOR   MINOR   SHEAR   VONMISES   PCT\n"
                             "4  0  1. 2. 3. 4. 5.\n"
                             "4  4  11. 12. 13. 14. 15.\n"
                             "4  5  21. 22. 23. 24. 25.\n"
                             "4  6  31. 32. 33. 34. 35.\n"
                             "4  7  41. 42. 43. 44. 45.\n"
                             "   MAXIMUM STRESSES FOR TRIANGLE ELEMENTS\n"
                             "5  51. 52. 53. 54. 55.\n"
                             "   QUAD PLATE NUMBER   4   NODE   5\n"
                             " U      1.0  0  0  1.1  1.2\n"
                             " V      2.0  0  0  2.1  2.2\n"
                             " UV     3.0  0  0  3.1  3.2\n"
                             " MAJOR  4.0  0  0  4.1  4.2\n"
                             " MINOR  5.0  0  0  5.1  5.2\n"
                             " MXSHR  6.0  0  0  6.1  6.2\n"
                             " ANGLE  7.0  0  0  7.1  7.2\n"
                             " TRANS SHEAR TAU  0 0 0 0 0 8.5 0 0 0 9.5\n"
                             "   MAXIMUM STRESSES FOR SHELL ELEMENTS\n"
                             "   NODE   MAJOR   MINOR   SHEAR   VONMISES\n"
                             "5  61. 62. 63. 64.\n"
                             "   QUAD SHEAR ELEMENT STRESSES\n"
                             "4  71. 72. 73.\n"
                             "   CURVED BEAM FORCE RESULTS FOR ELEMENT   3\n"
                             "   AXIAL   V SHEAR   W SHEAR   TORSION   V MOMENT   W MOMENT\n"
                             "  1.0 2.0 3.0 4.0 5.0 6.0\n"
                             "  7.0 8.0 9.0 10.0 11.0 12.0\n";
    std::vector<int32_t> sets;
    ASSERT_TRUE(Tvl_ReadListingFile(Write(text).c_str(), PROG_TOVEL2, &sets));
    ASSERT_EQ(sets.size(), 1u);
    const int32_t s = sets[0];
    const struct {
        int32_t vector, entity;
        float value;
    } want[] = {
        {3008, 2, 1.0f},    {3003, 2, 8.0f},   // beam forces of deck element 2
        {3170, 2, 11.0f},   {3176, 2, 12.0f},  // its axial stress at both ends
        {3139, 2, 21.0f},   {3154, 2, 42.0f},  // points 1 and 4
        {3192, 2, 1.0f},    {3196, 2, 5.0f},    {3197, 2, 6.0f},
        {3201, 2, 10.0f},   {6036, 4, 1.0f},    {6040, 4, 5.0f},     // quadrilateral centre
        {100000, 4, 11.0f}, {150004, 4, 25.0f}, {250000, 4, 41.0f},  // corners 1, 2 and 4 by node
        {6036, 7, 51.0f},                                            // deck 5 is the triangle, element 7
        {150220, 4, 1.1f},  {150420, 4, 1.0f},  {150620, 4, 1.2f},   // U at corner 2: top, mid, bottom
        {150229, 4, 7.1f},  {150825, 4, 8.5f},  {150824, 4, 9.5f},
        {64, 5, 61.0f},     {68, 5, 64.0f},    // shell stresses at node 5
        {6020, 4, 71.0f},   {6023, 4, 73.0f},  // shear panel
        {3022, 3, 1.0f},    {3017, 3, 12.0f},  // curved beam, both ends
    };
    for (const auto& w : want) EXPECT_FLOAT_EQ(Value(s, w.vector, w.entity), w.value) << w.vector << " " << w.entity;
}

TEST_F(TovelListingTest, FrequencyListingPassesOverThePhaseParts)
{
    const std::string text = "SUBCASE 3   FREQUENCY ANALYSIS   12.5\n"
                             "   DISPLACEMENTS\n   NODE DIR VALUE\n   2 X TRANS 1.0\n"
                             "SUBCASE 3   FREQUENCY ANALYSIS   12.5 PHASE\n"
                             "   (degrees)\n"
                             "   DISPLACEMENTS\n   NODE DIR VALUE\n   2 X TRANS 90.0\n"
                             "SUBCASE 4   FREQUENCY ANALYSIS   25.0\n"
                             "   DISPLACEMENTS\n   NODE DIR VALUE\n   2 X TRANS 2.0\n";
    std::vector<int32_t> sets;
    ASSERT_TRUE(Tvl_ReadListingFile(Write(text).c_str(), PROG_TOVEL2, &sets));
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_FLOAT_EQ(Value(sets[0], 2, 2), 1.0f);
    EXPECT_FLOAT_EQ(Value(sets[1], 2, 2), 2.0f);
    EXPECT_EQ(SetTitle(sets[1]).rfind("Case 4 ", 0), 0u) << SetTitle(sets[1]);
}

// File Import Results through the program reads the listing (Yes to 15023).
TEST(TovelListingEndToEnd, ProgramReadsAListing)
{
    TempFolder folder;
    ASSERT_EQ(BuildModelFromText(TOVEL_FRAME, folder.File("frame.mod")), "");
    std::ofstream(folder.File("frame.prt")) << TVL_STATIC_LISTING;
    std::ofstream(folder.File("read.prg"))
        << "#DELAY(1)\n{FIR}<@14002><SP><OK>frame.prt<OK>#OPT(Y)\n{FS}\n#ECHO(results read)\n";
    const TarkoRun run = RunTarko(folder.path, {"frame.mod", "-P", "read.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const TarkoRun dump = RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", folder.path,
                                          {"output", "frame.mod", "--values"});
    EXPECT_NE(dump.out.find("\nvalue 1 3008 8 10\n"), std::string::npos) << dump.out << run.out;
}

// One program file exports the frame for Tovel 2 (definition file only) and as a Lumbra neutral
// file, then reads a listing of it; the independent readers accept both files.
TEST(TovelListingEndToEnd, OneProgramFileExportsBothFormatsAndReadsAListing)
{
    TempFolder folder;
    ASSERT_EQ(BuildModelFromText(TOVEL_FRAME, folder.File("frame.mod")), "");
    std::ofstream(folder.File("frame.prt")) << TVL_STATIC_LISTING;
    std::ofstream(folder.File("tovel_lumbra.prg"))
        << "{FTM}<@14002><SP><OK>\n<@13002><SP><OK>\nframe.txt<OK>\n<OK>#OPT(PUSH)\n"
           "{FTM}<@14008><SP><OK>\nframe.lbn<OK>#OPT(PUSH)\n"
           "#DELAY(1)\n{FIR}<@14002><SP><OK>frame.prt<OK>#OPT(Y)\n{FS}\n#ECHO(all done)\n";
    const TarkoRun run = RunTarko(folder.path, {"frame.mod", "-P", "tovel_lumbra.prg"});
    ASSERT_EQ(run.status, 2) << run.out << run.err;  // the gap and the curved beam are reported
    EXPECT_NE(run.out.find("all done"), std::string::npos) << run.out;
    const std::string source = std::string(TARKO_SOURCE_DIR) + "/tests/interfaces/";
    const TarkoRun tovel =
        RunBuiltProgram("/usr/bin/python3", folder.path, {source + "tovel/tovel_deck_judge.py", "frame.txt"});
    EXPECT_EQ(tovel.status, 0) << tovel.err;
    EXPECT_NE(tovel.out.find("\nelement 10 8 9 13 14\nend\n"), std::string::npos) << tovel.out;
    const TarkoRun lumbra =
        RunBuiltProgram("/usr/bin/python3", folder.path, {source + "lumbra/lumbra_packet_judge.py", "frame.lbn"});
    EXPECT_EQ(lumbra.status, 0) << lumbra.err;
    const TarkoRun dump = RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", folder.path,
                                          {"output", "frame.mod", "--values"});
    EXPECT_NE(dump.out.find("\nvalue 1 3008 8 10\n"), std::string::npos) << dump.out << run.out;
}

// resread tovel reads the same listing into a model from the command line.
TEST(TovelListingEndToEnd, ResreadReadsAListing)
{
    TempFolder folder;
    ASSERT_EQ(BuildModelFromText(TOVEL_FRAME, folder.File("frame.mod")), "");
    std::ofstream(folder.File("frame.prt")) << TVL_STATIC_LISTING;
    const TarkoRun run = RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/resread", folder.path,
                                         {"tovel", "frame.prt", "--model", "frame.mod", "--values"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("set 1 0 \"TOVEL2 Case 1\"\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\nvalue 1 3008 8 10\n"), std::string::npos) << run.out;
}

}  // namespace
