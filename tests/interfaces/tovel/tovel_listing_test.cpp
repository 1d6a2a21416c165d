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
