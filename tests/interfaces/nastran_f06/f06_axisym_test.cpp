// Axisymmetric ring tables of listings: triangular ring forces at three corners and stresses, the
// six-node ring's centre and corner stresses with von Mises or octahedral last columns, the corner
// question answered No, and a complex table with partners.
#include <cmath>
#include <string>

#include "interfaces/nastran/nas_f06.h"
#include "tests/interfaces/nastran_f06/f06_fixture.h"

namespace {

// Builds small listings as strings, writes each to a file and lets the reader load it, then looks
// up single values by set, vector and entity. PAGE opens each listing with the page header and
// subcase line, END closes it, and the tables go between them. Triax6 makes the six-node ring
// table in real or complex form, with numbers that differ by column and corner, so a value stored
// under a wrong vector shows up. Expect does the comparing for all three tests.
const char* const PAGE =
    "1    RING RUN                                  DECEMBER  17, 2026  KZW.NASTRAN  12/17/26   PAGE     1\n"
    "     RING RUN\n"
    "0                                                                                                            SUBCASE 1\n";
const char* const END = "                        * * * *  END OF JOB  * * * *\n";

class F06AxisymTest : public F06ReadTest {
protected:
    // Uses EXPECT because a gtest ASSERT can't stand in a function that returns a value. With no
    // sets it records the failure and returns 0, so the checks after it still run.
    static int32_t OnlySet()
    {
        const auto sets = Sets();
        EXPECT_EQ(sets.size(), 1u);
        return sets.empty() ? 0 : sets.begin()->first;
    }
    // An expected NAN means the vector must hold no value for that entity. Otherwise the tolerance
    // is absolute near zero and relative for large numbers: 73.0 allows 7.4e-5.
    static void Expect(int32_t set, int32_t vector, int32_t entity, double value)
    {
        const double v = Value(set, vector, entity);
        if (std::isnan(value)) EXPECT_TRUE(std::isnan(v)) << "vector " << vector << " entity " << entity;
        else EXPECT_NEAR(v, value, 1e-6 * (1 + std::fabs(value))) << "vector " << vector << " entity " << entity;
    }
    // A six-node ring table of one element: centre label, then three corner lines.
    static std::string Triax6(const char* label, bool complex)
    {
        std::string t =
            std::string("        ") + (complex ? "C O M P L E X   " : "") +
            "S T R E S S E S   I N   A X I S Y M M E T R I C   T R I A N G U L A R   R I N G   E L E M E N T S   ( T R I A X 6 )\n";
        if (complex) t += "                                                          (REAL/IMAGINARY)\n";
        t +=
            "   ELEMENT  GRID     RADIAL       AZIMUTHAL    AXIAL        SHEAR        PRINCIPAL    MAX SHEAR    LAST\n";
        // A complex row has four real/imaginary pairs and stops at shear, though the column
        // heading above is the same for both forms.
        if (complex) {
            t += std::string("0      3    ") + label +
                 "   1.0E+00/ 1.1E+00   2.0E+00/ 2.1E+00   3.0E+00/ 3.1E+00   4.0E+00/ 4.1E+00\n";
            for (int g = 1; g <= 3; ++g)
                t += "              " + std::to_string(g) + "   1" + std::to_string(g) + ".0/ 1" + std::to_string(g) +
                     ".5   2.0/ 2.5   3.0/ 3.5   4.0/ 4.5\n";
        } else {
            t += std::string("0      3    ") + label +
                 "   1.0E+00   2.0E+00   3.0E+00   4.0E+00   5.0E+00   6.0E+00   7.0E+00\n";
            // The digit g is joined into the text, not added: corner 2 prints radial 12.0 and last
            // column 72.0.
            for (int g = 1; g <= 3; ++g)
                t += "              " + std::to_string(g) + "   1" + std::to_string(g) +
                     ".0   2.0   3.0   4.0   5.0   6.0   7" + std::to_string(g) + ".0\n";
        }
        return t;
    }
};

TEST_F(F06AxisymTest, TriangularRingForcesAndStresses)
{
    AddElement(4);
    const std::string text =
        std::string(PAGE) +
        "                 F O R C E S   I N   A X I S Y M M E T R I C   T R I A N G U L A R   R I N G   E L E M E N T S   ( C T R I A R G )\n"
        "   ELEMENT  CORNER   RADIAL   CIRCUMFERENTIAL   AXIAL\n"
        "0      4      11   1.0E+00   2.0E+00   3.0E+00\n"
        "              12   4.0E+00   5.0E+00   6.0E+00\n"
        "              13   7.0E+00   8.0E+00   9.0E+00\n"
        "                 S T R E S S E S   I N   A X I S Y M M E T R I C   T R I A N G U L A R   R I N G   E L E M E N T S   ( C T R I A R G )\n"
        "   ELEMENT   RADIAL   CIRCUMFERENTIAL   AXIAL   SHEAR\n"
        "0      4   1.5E+01   2.5E+01   3.5E+01   4.5E+01\n" +
        END;
    Read(Write("triarg.f06", text));
    const int32_t set = OnlySet();
    // The nine forces run corner by corner, three components each: k = 4 is vector 6050, the
    // second component at the second corner, 5.0.
    for (int k = 0; k < 9; ++k) Expect(set, 6046 + k, 4, k + 1.0);
    Expect(set, 6028, 4, 15.0);
    Expect(set, 6031, 4, 45.0);
}

TEST_F(F06AxisymTest, SixNodeRingCentreAndCornersByLastColumnAndAnswer)
{
    AddElement(3);
    // The centre label decides what the last column is: "0" puts it in 6035 and 100017 at the
    // corners, "CEN" in 6034 and 100016.
    struct Case {
        const char* label;
        int32_t answer;
        int32_t last, cornerLast;
    } cases[] = {{"0", 1, 6035, 100017}, {"CEN", 1, 6034, 100016}, {"0", 0, 6035, 100017}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " answer " + std::to_string(c.answer));
        // Every pass clears the output of the one before. Otherwise OnlySet would count more than
        // one set, and corner values left from an earlier pass could break the NAN check for
        // answer 0.
        Nas_F06Reset();
        DeleteOutput();
        Nas_F06PresetAnswer(15151, c.answer);
        Read(Write("triax6.f06", std::string(PAGE) + Triax6(c.label, false) + END));
        const int32_t set = OnlySet();
        Expect(set, 6028, 3, 1.0);
        Expect(set, 6033, 3, 6.0);
        Expect(set, c.last, 3, 7.0);
        if (c.answer == 1) {
            Expect(set, 100010, 3, 11.0);          // corner 1 radial
            Expect(set, 100010 + 50000, 3, 12.0);  // corner 2
            // Corners lie 50000 apart, so the third is at +100000: 100017 becomes 200017 and holds
            // 73.0.
            Expect(set, c.cornerLast + 100000, 3, 73.0);
        } else {
            Expect(set, 100010, 3, NAN);
        }
    }
}

TEST_F(F06AxisymTest, ComplexSixNodeRingKeepsPartners)
{
    AddElement(3);
    Nas_F06PresetAnswer(15151, 1);
    Read(Write("triax6c.f06", std::string(PAGE) + Triax6("0", true) + END));
    // Only the first set is checked here, and the number of sets is left open. The ASSERT guards
    // begin() on an empty map.
    const auto sets = Sets();
    ASSERT_FALSE(sets.empty());
    const int32_t set = sets.begin()->first;
    // Real parts in the 2000000 block, imaginary parts in the 3000000 block.
    Expect(set, 2006028, 3, 1.0);
    // The partner keeps the real vector's number plus 1000000: the pair 1.0/ 1.1 goes to 2006028
    // and 3006028.
    Expect(set, 3006028, 3, 1.1);
    Expect(set, 3006031, 3, 4.1);
    Expect(set, 2100010, 3, 11.0);
    Expect(set, 3100010, 3, 11.5);
    Expect(set, 2006032, 3, NAN);  // no principal in a complex table
}

}  // namespace
