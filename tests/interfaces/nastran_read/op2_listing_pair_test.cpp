// A listing and an OUTPUT2 file written from the same numbers read into the same model: the sets
// they make agree in kind and value, and every vector and value agrees to 6 significant digits.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/analysis_codes.h"
#include "core/util/line_reader.h"
#include "interfaces/nastran/nas_f06.h"
#include "tests/interfaces/nastran_read/op2_fixture.h"

namespace {

// One table of a case: its listing title, OUTPUT2 block and table code, and the value scale.
struct PairTable {
    // The title selects the table in the listing, the block and code select it in OUTPUT2; they
    // have to name the same kind of result. The scale goes to both, which is what makes the
    // numbers equal.
    const char* title;
    const char* block;
    int32_t tableCode;
    float scale;
};

// One case: its heading lines in the listing, and the IDENT words that name it in OUTPUT2.
struct PairCase {
    // Repeated in the listing before each table of the case, not just before the first.
    std::string heading;
    // Approach 1 goes with the static cases and 2 with the eigenvector ones. The fifth word is 0
    // for the static cases and the mode number for the others.
    int32_t approach, subcase, word5;
    float eigenvalue;
    std::vector<PairTable> tables;
};

const char* const OP2_LISTING_PAIR_PAGE =
    "1    PAIR CHECK RUN                        DECEMBER  17, 2026  KZW.NASTRAN  12/17/26   PAGE     1\n"
    "     PAIR CHECK RUN\n";

// Prints the values that Op2RealNodal encodes for the same grid and scale, both taken from
// Op2TestValue. Each snprintf continues at offset n; the full row is 113 characters for grids of
// up to eight digits.
std::string ListingRow(int32_t grid, float scale)
{
    char row[160];
    int n = std::snprintf(row, sizeof row, "      %8d      G  ", grid);
    for (int32_t c = 0; c < 6; ++c)
        n += std::snprintf(row + n, sizeof row - static_cast<size_t>(n), " %14.6E", Op2TestValue(grid, c, scale));
    return std::string(row) + "\n";
}

// Relative agreement to 6 significant digits.
bool Op2ListingPairAgree(double a, double b)
{
    // The absolute term is negligible, so small results such as 0.0035 are still held to the
    // relative limit. A NaN on either side, or on both, counts as a failure.
    return std::fabs(a - b) <= 5e-6 * std::fmax(std::fabs(a), std::fabs(b)) + 1e-30;
}

}  // namespace

TEST_F(Op2ReadTest, ListingAndOutput2OfTheSameNumbersAgree)
{
    const std::vector<int32_t> grids = {1, 2, 7, 1000};
    for (int32_t g : grids) PutNode(g, g, 0, 0);
    // Scales with seven significant digits, so that the listing's rounding shows.
    const std::vector<PairCase> runs[] = {
        {{"0                                                   SUBCASE 1\n",
          1,
          1,
          0,
          0.0f,
          {{"D I S P L A C E M E N T   V E C T O R", "OUGV1", 1, 1.234567f},
           {"F O R C E S   O F   S I N G L E - P O I N T   C O N S T R A I N T", "OQG1", 3, -98.76543f}}},
         {"0                                                   SUBCASE 2\n",
          1,
          2,
          0,
          0.0f,
          {{"D I S P L A C E M E N T   V E C T O R", "OUGV1", 1, 3.141593e-3f},
           {"L O A D   V E C T O R", "OPG1", 2, 2.718282e4f}}}},
        {{"0                                                   SUBCASE 1\n      EIGENVALUE =  3.947842E+04\n"
          "          CYCLES =  3.162278E+01",
          2,
          1,
          1,
          3.947842e4f,
          {{"R E A L   E I G E N V E C T O R   N O .          1", "OPHIG", 7, 0.7071068f}}},
         {"      EIGENVALUE =  1.579137E+05\n          CYCLES =  6.324555E+01",
          2,
          1,
          2,
          1.579137e5f,
          {{"R E A L   E I G E N V E C T O R   N O .          2", "OPHIG", 7, -0.5773503f}}}},
    };
    // Three groups of six, each repeating the translation and rotation pattern 2, 3, 4, 6, 7, 8 at
    // a different offset. A case fills one group per table, so the others are expected to be
    // absent.
    const int32_t vectorIds[] = {2, 3, 4, 6, 7, 8, 42, 43, 44, 46, 47, 48, 52, 53, 54, 56, 57, 58};
    for (const std::vector<PairCase>& run : runs) {
        SCOPED_TRACE(run.front().tables.front().title);
        std::string listing = OP2_LISTING_PAIR_PAGE;
        Op2Writer w;
        w.Start();
        // Builds both files in one pass, so cases and tables come in the same order in each; the
        // sets are later paired by that order.
        for (const PairCase& c : run) {
            for (const PairTable& t : c.tables) {
                // Eigenvector titles share the line of the cycles.
                listing += c.heading;
                // Static headings end with a line break, so their title goes on a line of its own
                // after a blank one. The eigenvector headings end at the cycles without a break,
                // and the title is added to that same line.
                listing += (c.approach == 2 ? "         " : "\n                                        ") +
                           std::string(t.title) +
                           "\n \n      POINT ID.   TYPE          T1             T2             T3             R1"
                           "             R2             R3\n";
                for (int32_t g : grids) listing += ListingRow(g, t.scale);
                w.BeginBlock(t.block);
                // The eigenvalue is passed as the bits of a float, while the word before it is an
                // integer. The last argument, 8, is the entry width that Op2RealNodal writes.
                w.Pair(Op2Writer::Ident(c.approach, t.tableCode, c.subcase, static_cast<uint32_t>(c.word5),
                                        Op2Writer::F(c.eigenvalue), 0, 1, 8),
                       Op2RealNodal(grids, t.scale));
                w.EndBlock();
            }
        }
        listing += "                        * * * *  END OF JOB  * * * *\n";
        const std::string f06 = dir + "/pair.f06";
        std::ofstream(f06, std::ios::binary) << listing;

        const int32_t first = SetCount();
        uint8_t unattended = 1;
        Nas_ReadF06(&unattended, 0, f06.c_str());
        Nas_F06Reset();
        Txt_ResetReader();
        const int32_t made = SetCount() - first;
        // One set per case is expected, not one per table: the two tables of a static case share a
        // set.
        ASSERT_EQ(made, static_cast<int32_t>(run.size()));
        Read(w, 0, "pair.op2");
        // The OUTPUT2 read has to make sets of its own instead of adding to the listing's, or
        // there would be nothing to compare.
        ASSERT_EQ(SetCount() - first, 2 * made);
        for (int32_t k = 1; k <= made; ++k) {
            // With two sets made from an empty model, set 1 is paired with 3 and set 2 with 4.
            const int32_t fromListing = first + k, fromOp2 = first + made + k;
            SCOPED_TRACE("sets " + std::to_string(fromListing) + " and " + std::to_string(fromOp2));
            const OutputSetRecord a = Set(fromListing), b = Set(fromOp2);
            EXPECT_EQ(a.analysisType, b.analysisType);
            EXPECT_TRUE(Op2ListingPairAgree(a.value, b.value)) << a.value << " " << b.value;
            if (a.analysisType == ATYPE_STATIC) {
                EXPECT_EQ(SetTitle(fromListing), SetTitle(fromOp2));
            }
            int32_t vectors = 0;
            for (int32_t v : vectorIds) {
                // Stops at a vector that only one reader made; one missing from both passes here
                // and is caught by the count below.
                ASSERT_EQ(Out_VectorExists(fromListing, v), Out_VectorExists(fromOp2, v)) << "vector " << v;
                if (!Out_VectorExists(fromListing, v)) continue;
                ++vectors;
                EXPECT_EQ(VectorTitle(fromListing, v), VectorTitle(fromOp2, v));
                for (int32_t g : grids) {
                    EXPECT_TRUE(Op2ListingPairAgree(Value(fromListing, v, g), Value(fromOp2, v, g)))
                        << "vector " << v << " grid " << g << ": " << Value(fromListing, v, g) << " "
                        << Value(fromOp2, v, g);
                }
            }
            // Six vectors per table: 12 for a static case with two tables, 6 for a mode. This
            // catches a table that both readers dropped.
            EXPECT_EQ(vectors, 6 * static_cast<int32_t>(run[static_cast<size_t>(k - 1)].tables.size()));
        }
    }
}
