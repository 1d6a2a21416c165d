// Layered plate tables of listings: ply stresses with maximum shear in the last column, the failure
// indices of a three-ply element under two theories, a symmetric laminate, and the older dialect's
// ply lines with bond indices, a starred value and the element's maximum.
#include <cmath>
#include <string>
#include <vector>

#include "core/analysis_codes.h"
#include "core/records/property_record.h"
#include "tests/interfaces/nastran_f06/f06_fixture.h"

namespace {

// Each test composes a small listing from a page heading, one or more layered plate tables and the
// end-of-job line, reads it and checks single values by vector number. The numbers follow a
// pattern the checks rely on: a quantity of ply n lies 200 × (n - 1) above the same quantity of
// ply 1. The failure tests first store laminate properties, because the ply count and symmetry
// come from there, while the stress tests use bare elements.
const char* const F06_LAMINATES_PAGE =
    "1    LAMINATE RUN                              DECEMBER  17, 2026  KZW.NASTRAN  12/17/26   PAGE     1\n"
    "     LAMINATE RUN\n"
    "0                                                                                                            SUBCASE 1\n";
const char* const F06_LAMINATES_END = "                        * * * *  END OF JOB  * * * *\n";

class F06LaminatesTest : public F06ReadTest {
protected:
    // A laminate property with the given number of ply entries, and an element on it.
    static void AddLaminateElement(int32_t element, int32_t property, int32_t plies, bool symmetric)
    {
        // The record starts zeroed, so exactly the first plies slots name a material and the rest
        // stay 0.
        PropertyRecord p{};
        for (int32_t k = 0; k < plies; ++k) p.materialSlot[k] = 1;
        p.optionB = symmetric ? 1 : 0;
        ASSERT_TRUE(Put(DBT_PROPERTY, SET_MAIN, property, &p));
        ElementRecord e{};
        e.property = property;
        ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, element, &e));
    }
    // EXPECT is used because a fatal assertion cannot stand in a function that returns a value.
    // Without a set the result is 0; with several it is the lowest number, and the test has
    // already failed.
    static int32_t OnlySet()
    {
        const auto sets = Sets();
        EXPECT_EQ(sets.size(), 1u);
        return sets.empty() ? 0 : sets.begin()->first;
    }
    // An expected NaN means the entity must have no value in the vector. It needs its own branch
    // because EXPECT_NEAR fails for NaN even when both sides are NaN. Otherwise the tolerance
    // grows with the value: 20 allows 0.000021.
    static void Expect(int32_t set, int32_t vector, int32_t entity, double value)
    {
        const double v = Value(set, vector, entity);
        if (std::isnan(value)) EXPECT_TRUE(std::isnan(v)) << "vector " << vector << " entity " << entity;
        else EXPECT_NEAR(v, value, 1e-6 * (1 + std::fabs(value))) << "vector " << vector << " entity " << entity;
    }
};

TEST_F(F06LaminatesTest, PlyStressesWithMaximumShear)
{
    AddElement(5);
    AddElement(6);
    const std::string text =
        std::string(F06_LAMINATES_PAGE) +
        "                   S T R E S S E S   I N   L A Y E R E D   C O M P O S I T E   E L E M E N T S   ( Q U A D 4 )\n"
        "   ELEMENT  PLY  STRESSES IN FIBER AND MATRIX DIRECTIONS    INTER-LAMINAR  STRESSES  PRINCIPAL STRESSES (ZERO SHEAR)      MAX\n"
        "     ID      ID    NORMAL-1     NORMAL-2     SHEAR-12     SHEAR XZ-MAT  SHEAR YZ-MAT  ANGLE    MAJOR        MINOR        SHEAR\n"
        "0       5    1   1.00E+01   2.00E+00   3.00E+00   4.00E-01   5.00E-01   6.00E+01   1.10E+01   1.20E+00   4.90E+00\n"
        "        5    2   2.00E+01   3.00E+00   4.00E+00   5.00E-01   6.00E-01   7.00E+01   2.10E+01   2.20E+00   5.90E+00\n"
        "        6    1  -1.00E+01   1.00E+00   0.00E+00   0.00E+00   0.00E+00   0.00E+00   1.00E+00  -1.00E+01   5.50E+00\n" +
        F06_LAMINATES_END;
    Read(Write("plies.f06", text));
    const int32_t set = OnlySet();
    // The two inter-laminar columns land in reverse order: the first, 0.4, in 7625 and the second,
    // 0.5, in 7624. Ply 2 repeats the layout 200 higher, so normal-1 moves from 7620 to 7820 and
    // maximum shear from 7631 to 7831.
    Expect(set, 7620, 5, 10.0);  // ply 1 normal-1
    Expect(set, 7625, 5, 0.4);   // ply 1 shear-1z
    Expect(set, 7624, 5, 0.5);   // ply 1 shear-2z
    Expect(set, 7631, 5, 4.9);   // ply 1 maximum shear
    Expect(set, 7820, 5, 20.0);  // ply 2
    Expect(set, 7831, 5, 5.9);
    Expect(set, 7620, 6, -10.0);
    EXPECT_EQ(VectorTitle(set, 7620).rfind("Lam Ply1", 0), 0u) << VectorTitle(set, 7620);
}

TEST_F(F06LaminatesTest, FailureIndicesByTheoryAndPlyCount)
{
    AddLaminateElement(7, 3, 3, false);
    AddLaminateElement(9, 4, 1, false);
    // Builds one element's table as alternating ply and bond lines. Only the first line names the
    // element and theory, so the later ones must be attributed to it. The last ply has no bond
    // below it and is followed by the maximum, further to the right. For element 7 under HILL the
    // values run 0.5, 0.01, 0.6, 0.02, 0.7, 0.7. bonds needs one entry fewer than plies, so it is
    // empty for a single ply.
    auto table = [](const char* theory, int32_t element, const std::vector<double>& plies,
                    const std::vector<double>& bonds, double maximum) {
        std::string t =
            "   F A I L U R E   I N D I C E S   F O R   L A Y E R E D   C O M P O S I T E   E L E M E N T S   ( Q U A D 4 )\n"
            "   ELEMENT  FAILURE   PLY   FP=FAILURE INDEX FOR PLY   FB=FAILURE INDEX FOR BONDING   MAX OF FP,FB FOR ALL PLIES\n"
            "     ID      THEORY    ID   (DIRECT STRESSES/STRAINS)  (INTER-LAMINAR STRESSES)\n";
        char line[200];
        for (size_t n = 0; n < plies.size(); ++n) {
            if (n == 0)
                std::snprintf(line, sizeof line, "0  %6d     %-8s   1      %10.4f\n", element, theory, plies[0]);
            else
                std::snprintf(line, sizeof line, "                       %d      %10.4f\n", static_cast<int>(n + 1),
                              plies[n]);
            t += line;
            const double below = n + 1 < plies.size() ? bonds[n] : maximum;
            std::snprintf(line, sizeof line,
                          n + 1 < plies.size()
                              ? "                                                 %10.4f\n"
                              : "                                                                      %10.4f\n",
                          below);
            t += line;
        }
        return t;
    };
    // Element 7 appears under two theories, which must not overwrite each other: HILL goes to 7690
    // and 7691, TSAI-WU to 7694 and 7695, each rising by 200 a ply.
    const std::string text = std::string(F06_LAMINATES_PAGE) + table("HILL", 7, {0.5, 0.6, 0.7}, {0.01, 0.02}, 0.7) +
                             table("TSAI-WU", 7, {0.25, 0.35, 0.45}, {0.03, 0.04}, 0.45) +
                             table("HILL", 9, {0.9}, {}, 0.9) + F06_LAMINATES_END;
    Read(Write("failure.f06", text));
    const int32_t set = OnlySet();
    Expect(set, 7690, 7, 0.5);
    Expect(set, 7890, 7, 0.6);
    Expect(set, 8090, 7, 0.7);
    Expect(set, 7691, 7, 0.01);
    Expect(set, 7891, 7, 0.02);
    Expect(set, 7694, 7, 0.25);
    Expect(set, 8094, 7, 0.45);
    Expect(set, 7695, 7, 0.03);
    Expect(set, 7895, 7, 0.04);
    // 6060 takes the maximum over the element's plies, which for a single ply equals its own
    // index, so 0.9 is expected in both vectors.
    Expect(set, 6060, 9, 0.9);
    Expect(set, 7690, 9, 0.9);
    Expect(set, 7691, 9, NAN);  // one ply: no bond
    EXPECT_EQ(VectorTitle(set, 7890), "HILL Ply 2 Failure Index");
    EXPECT_EQ(VectorTitle(set, 7895), "Tsai Bond2-3 Fail Index");
}

TEST_F(F06LaminatesTest, SymmetricLaminateDoublesItsPlies)
{
    // Two stored entries with the symmetry flag stand for four plies, and the listing below prints
    // all four.
    AddLaminateElement(11, 5, 2, true);
    std::string text =
        std::string(F06_LAMINATES_PAGE) +
        "   F A I L U R E   I N D I C E S   F O R   L A Y E R E D   C O M P O S I T E   E L E M E N T S   ( T R I A 3 )\n"
        "     ID      THEORY    ID\n"
        "0      11     HOFFMAN    1      0.1000\n";
    // Ply 1 is already in the heading text, so the first pass adds only its bond line. Indices are
    // 0.1 × n and bonds 0.01 × n, and the fourth pass ends with the maximum, 0.4.
    for (int n = 1; n <= 4; ++n) {
        char line[200];
        if (n > 1) {
            std::snprintf(line, sizeof line, "                       %d      %10.4f\n", n, 0.1 * n);
            text += line;
        }
        std::snprintf(line, sizeof line, "                                                 %10.4f\n",
                      n < 4 ? 0.01 * n : 0.4);
        text += line;
    }
    text += F06_LAMINATES_END;
    Read(Write("symmetric.f06", text));
    const int32_t set = OnlySet();
    // This theory's ply 1 lies at 7692 and its first bond at 7693, between the pairs of the other
    // two theories. Ply 4 is thus 8292 and bond 3-4 is 8093.
    Expect(set, 7492 + 200 * 4, 11, 0.4);   // ply 4 under the second theory's offset
    Expect(set, 7493 + 200 * 3, 11, 0.03);  // bond 3-4
    Expect(set, 6060, 11, 0.4);
}

TEST_F(F06LaminatesTest, BondDialectPliesStarsAndMaximum)
{
    AddElement(8);
    char maxLine[200];
    // The maximum stands from the 61st character of the phrase on.
    std::snprintf(maxLine, sizeof maxLine, "   HILL  %-60s%10.4f\n", "FAILURE THEORY WAS USED", 0.35);
    // The second ply line leaves out the element number, and the star takes the place of one
    // blank, so the columns after it stay aligned.
    const std::string text =
        std::string(F06_LAMINATES_PAGE) +
        "                   S T R E S S E S   I N   L A Y E R E D   C O M P O S I T E   E L E M E N T S   ( Q U A D 4 )\n"
        "   ELEMENT  PLY   NORMAL-1   NORMAL-2   SHEAR-12   FAIL-INDEX   SHEAR-1Z   SHEAR-2Z   BOND-INDEX\n"
        "0       8    1   1.0E+00   2.0E+00   3.0E+00   1.0E-01   4.0E+00   5.0E+00   1.0E-02\n"
        "             2   1.5E+00   2.5E+00   3.5E+00   2.0E-01*  4.5E+00   5.5E+00   2.0E-02\n" +
        maxLine + F06_LAMINATES_END;
    // The program code is passed because this dialect puts failure and bond indices among the
    // stresses, a different column order under the same table title.
    Read(Write("bonds.f06", text), PROG_VYR_NASTRAN);
    const int32_t set = OnlySet();
    Expect(set, 7620, 8, 1.0);
    Expect(set, 7690, 8, 0.1);   // ply 1 fibre failure index
    Expect(set, 7691, 8, 0.01);  // bond 1-2
    Expect(set, 7820, 8, 1.5);   // the continuation line belongs to element 8
    Expect(set, 7890, 8, 0.2);   // the starred value
    Expect(set, 7824, 8, 5.5);
    Expect(set, 7891, 8, 0.02);
    // 0.35 is neither ply's index, so it can only have come from the closing line and not from a
    // maximum worked out over 0.1 and 0.2.
    Expect(set, 6060, 8, 0.35);
    EXPECT_EQ(VectorTitle(set, 7891), "Lam Bond2-3 Fail Index");
}

}  // namespace
