// Nonlinear, hyperelastic and the remaining solid tables of listings: the nonlinear question and
// its effect on later linear tables, rods, beams, plates with and without the z column and in
// plane strain, solids sorted by element into the sets of their steps, integration points mapped
// onto corners with centre means, the COSMIC one-line table, IHEX blocks and complex solids.
#include <cmath>
#include <string>
#include <vector>

#include "core/analysis_codes.h"
#include "interfaces/nastran/nas_f06.h"
#include "tests/interfaces/nastran_f06/f06_fixture.h"

namespace {

const char* const F06_NONLINEAR_PAGE =
    "1    NONLINEAR RUN                             DECEMBER  17, 2026  KZW.NASTRAN  12/17/26   PAGE     1\n"
    "     NONLINEAR RUN\n"
    "0                                                                                                            SUBCASE 1\n";
const char* const F06_NONLINEAR_END = "                        * * * *  END OF JOB  * * * *\n";
const double F06_NONLINEAR_NONE = std::nan("");

class F06NonlinearTest : public F06ReadTest {
protected:
    static void AddElementOf(int32_t id, int32_t type, std::initializer_list<int32_t> nodes = {})
    {
        ElementRecord e{};
        e.elemType = type;
        int32_t k = 0;
        for (int32_t n : nodes) e.node[k++] = n;
        ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, id, &e));
    }
    struct Expect {
        int32_t vector, entity;
        double value;
    };
    static void Check(int32_t set, const std::vector<Expect>& table)
    {
        for (const Expect& e : table) {
            SCOPED_TRACE("vector " + std::to_string(e.vector) + " entity " + std::to_string(e.entity));
            const double v = Value(set, e.vector, e.entity);
            if (std::isnan(e.value)) EXPECT_TRUE(std::isnan(v)) << v;
            else EXPECT_NEAR(v, e.value, 1e-6 * (1 + std::fabs(e.value)));
        }
    }
    static int32_t FirstSet()
    {
        const auto sets = Sets();
        return sets.empty() ? 0 : sets.begin()->first;
    }
};

const char* const NONLINEAR_ROD =
    "          N O N L I N E A R   S T R E S S E S   I N   R O D   E L E M E N T S      ( C R O D )\n"
    "   ELEMENT-ID   AXIAL STRESS  EQUIVALENT STRESS  TOTAL STRAIN  EFF. STRAIN PLASTIC  EFF. STRAIN CREEP  TORSION\n"
    "0       7   1.0E+01   2.0E+01   3.0E-03   4.0E-04   5.0E-05   6.0E+00\n"
    "        8   1.1E+01   2.1E+01   3.1E-03   4.1E-04   5.1E-05   6.1E+00\n"
    " \n";
const char* const LINEAR_ROD =
    "                                 S T R E S S E S   I N   R O D   E L E M E N T S      ( C R O D )\n"
    "       ELEMENT       AXIAL       SAFETY      TORSIONAL     SAFETY\n"
    "         ID.        STRESS       MARGIN        STRESS      MARGIN\n"
    "            7    9.900000E+01             9.800000E+01\n"
    " \n";

// Yes reads the nonlinear rods and makes the later linear rod table pass by; No passes over the
// nonlinear table and leaves the linear one to be read.
TEST_F(F06NonlinearTest, NonlinearQuestionDecidesWhichRodTableIsRead)
{
    AddElementOf(7, 0);
    AddElementOf(8, 0);
    for (const int32_t answer : {1, 0}) {
        SCOPED_TRACE(answer);
        Nas_F06Reset();
        DeleteOutput();
        Nas_F06PresetAnswer(15111, answer);
        Read(Write("rod.f06", std::string(F06_NONLINEAR_PAGE) + NONLINEAR_ROD + LINEAR_ROD + F06_NONLINEAR_END));
        ASSERT_EQ(Sets().size(), 1u);
        const int32_t set = FirstSet();
        if (answer == 1) {
            Check(set, {{3183, 7, 10.0},
                        {3285, 7, 20.0},
                        {3184, 7, 3e-3},
                        {3286, 7, 4e-4},
                        {3287, 8, 5.1e-5},
                        {3186, 8, 6.1}});
            EXPECT_EQ(VectorTitle(set, 3285), "Rod Equivalent Stress");
            EXPECT_TRUE(Printed("Reading ROD"));
            EXPECT_TRUE(Printed("STRAINS, Case 1."));
        } else {
            Check(set, {{3183, 7, 99.0}, {3285, 7, F06_NONLINEAR_NONE}});
        }
    }
}

// A beam block: end A points C to F, end B points C to F, five values a point.
TEST_F(F06NonlinearTest, NonlinearBeamBlockFillsBothEnds)
{
    AddElementOf(5, 0);
    std::string text =
        std::string(F06_NONLINEAR_PAGE) +
        "          N O N L I N E A R   S T R E S S E S   I N   B E A M   E L E M E N T S      ( C B E A M )\n"
        "   ELEMENT   GRID   POINT   STRESS   EQUIVALENT   TOTAL   PLASTIC   CREEP\n";
    const char* points = "CDEF";
    for (int end = 0; end < 2; ++end)
        for (int p = 0; p < 4; ++p) {
            std::string v;
            for (int q = 0; q < 5; ++q) v += "   " + std::to_string(100 * (end + 1) + 10 * p + q) + ".0";
            if (p == 0 && end == 0) text += "0      5      11   C" + v + "\n";
            else if (p == 0) text += "             12   C" + v + "\n";
            else text += std::string("                  ") + points[p] + v + "\n";
        }
    text += std::string(" \n") + F06_NONLINEAR_END;
    Nas_F06PresetAnswer(15111, 1);
    Read(Write("beam.f06", text));
    const int32_t set = FirstSet();
    Check(set, {{3139, 5, 100.0},
                {3360, 5, 101.0},
                {3420, 5, 104.0},
                {3142, 5, 130.0},
                {3423, 5, 134.0},
                {3151, 5, 200.0},
                {3370, 5, 201.0},
                {3154, 5, 230.0},
                {3433, 5, 234.0}});
}

// Plates: a line with the z column, a line without it (z 0 for both fibres), and a plane-strain
// element whose one fibre is copied to the other with zero fibre distances.
TEST_F(F06NonlinearTest, NonlinearPlatesWithAndWithoutZAndPlaneStrain)
{
    AddElementOf(1, 17);
    AddElementOf(2, 17);
    AddElementOf(3, 19);
    const std::string text =
        std::string(F06_NONLINEAR_PAGE) +
        "          N O N L I N E A R   S T R E S S E S   I N   Q U A D R I L A T E R A L   E L E M E N T S    ( Q U A D 4 )\n"
        "   ELEMENT   FIBRE   STRESSES/ TOTAL STRAINS   EQUIVALENT   EFF. STRAIN   EFF. CREEP\n"
        "0      1  -0.5   1.0   2.0   3.0   4.0   5.0   6.0   7.0\n"
        "              11.0   12.0   13.0   14.0\n"
        "           0.5   21.0   22.0   23.0   24.0   25.0   26.0   27.0\n"
        "              31.0   32.0   33.0   34.0\n"
        "       2  -0.5   1.0   2.0   4.0   5.0   6.0   7.0\n"
        "              11.0   12.0   14.0\n"
        "           0.5   21.0   22.0   24.0   25.0   26.0   27.0\n"
        "              31.0   32.0   34.0\n"
        "       3   1.0   2.0   3.0   4.0   5.0   6.0   7.0\n"
        "              11.0   12.0   13.0   14.0\n"
        " \n" +
        F06_NONLINEAR_END;
    Nas_F06PresetAnswer(15111, 1);
    Read(Write("plate.f06", text));
    const int32_t set = FirstSet();
    // fibre 1 (bottom) at 7420.., fibre 2 (top) at 7020..
    Check(set, {{6044, 1, -0.5}, {7420, 1, 1.0},  {7422, 1, 3.0},  {7423, 1, 4.0},  {7433, 1, 5.0},  {7489, 1, 7.0},
                {7465, 1, 11.0}, {7468, 1, 14.0}, {6043, 1, 0.5},  {7020, 1, 21.0}, {7022, 1, 23.0}, {7089, 1, 27.0},
                {7067, 1, 33.0}, {7422, 2, 0.0},  {7423, 2, 4.0},  {7489, 2, 7.0},  {7467, 2, 0.0},  {7468, 2, 14.0},
                {7022, 2, 0.0},  {7023, 2, 24.0}, {7068, 2, 34.0}, {6044, 3, 0.0},  {6043, 3, 0.0},  {7420, 3, 1.0},
                {7020, 3, 1.0},  {7489, 3, 7.0},  {7089, 3, 7.0},  {7067, 3, 13.0}});
    EXPECT_EQ(VectorTitle(set, 7420), "Plate Bot X Normal Stress");
}

// A solid table sorted by element: every time line goes to the output set of its step, corners
// of a TETRA to positions 1, 2, 3 and 5, the equivalent stress titled by the reader.
TEST_F(F06NonlinearTest, NonlinearSolidSortedByElementFollowsItsSteps)
{
    AddElementOf(9, 0);
    Nas_F06PresetAnswer(15111, 1);
    Nas_F06PresetAnswer(15054, 1);
    std::string text =
        std::string(F06_NONLINEAR_PAGE) + "      ELEMENT-ID =         9\n" +
        "          N O N L I N E A R   S T R E S S E S   I N   T E T R A H E D R O N   E L E M E N T S   ( T E T R A )\n"
        "      TIME   GRID/POINT   STRESSES   EQUIVALENT   PLASTIC   CREEP\n";
    for (int step = 1; step <= 2; ++step) {
        const std::string t = std::to_string(step) + ".0";
        const std::string base = std::to_string(step * 100);
        text += "   " + t + "  GRID  CENTER  " + base + ".1 2.0 3.0 4.0 5.0 6.0 7.0 8.0 9.0\n";
        text += "   11.0 12.0 13.0 14.0 15.0 16.0\n";
        for (int c = 1; c <= 4; ++c) {
            text += "   " + std::to_string(c) + "  " + base + "." + std::to_string(c) +
                    "  2.0 3.0 4.0 5.0 6.0 7.0 8.0 9.0\n";
            text += "   21.0 22.0 23.0 24.0 25.0 26.0\n";
        }
    }
    text += std::string(" \n") + F06_NONLINEAR_END;
    Read(Write("solid.f06", text));
    const auto sets = Sets();
    ASSERT_EQ(sets.size(), 2u);
    const int32_t first = sets.begin()->first, second = std::next(sets.begin())->first;
    EXPECT_NEAR(sets.at(second).value, 2.0, 1e-12);
    Check(first, {{60010, 9, 100.1},
                  {60031, 9, 7.0},
                  {60072, 9, 8.0},
                  {60073, 9, 9.0},
                  {60050, 9, 11.0},
                  {60055, 9, 16.0},
                  {70010, 9, 100.1},
                  {70410, 9, 100.3},
                  {70610, 9, F06_NONLINEAR_NONE},
                  {70810, 9, 100.4},
                  {70850, 9, 21.0}});
    Check(second, {{60010, 9, 200.1}, {70810, 9, 200.4}});
    EXPECT_EQ(VectorTitle(first, 60031), "Solid Equiv Stress");
    EXPECT_EQ(VectorTitle(first, 70831), "SolidC5 Equiv Stress");
}

// Integration points onto corners: QUAD4FD swaps its last two points and means the centre,
// PENTA6FD keeps only the mean, TRIA3FD its one point at the centre, HEXAFD point 14 at the
// centre and its eight outermost points at the corners.
TEST_F(F06NonlinearTest, HyperelasticPointsGoToCornersAndCentres)
{
    struct Case {
        const char* word;
        bool solid;
        int32_t points;
        std::vector<Expect> expect;  // value of point k is k (first slot)
    };
    const int32_t plateX = 7220, solidX = 60010;
    const std::vector<Case> cases = {
        {"QUAD4FD",
         false,
         4,
         {{plateX, 4, 2.5},
          {7020 + 93400, 4, 1.0},
          {7020 + 93400 + 50000, 4, 2.0},
          {7020 + 93400 + 150000, 4, 3.0},
          {7020 + 93400 + 100000, 4, 4.0}}},
        {"PENTA6FD", true, 6, {{solidX, 4, 3.5}, {70010, 4, F06_NONLINEAR_NONE}}},
        {"TRIA3FD", false, 1, {{plateX, 4, 1.0}, {7020 + 93400, 4, F06_NONLINEAR_NONE}}},
        {"H E X A F D",
         true,
         27,
         {{solidX, 4, 14.0}, {70010, 4, 27.0}, {70010 + 200, 4, 25.0}, {70010 + 1200, 4, 1.0}, {70010 + 1400, 4, 3.0}}},
    };
    AddElementOf(4, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        Nas_F06Reset();
        DeleteOutput();
        Nas_F06PresetAnswer(15111, 1);
        std::string text =
            std::string(F06_NONLINEAR_PAGE) +
            "     N O N L I N E A R   S T R E S S E S   I N   H Y P E R E L A S T I C   E L E M E N T S  ( " + c.word +
            " )\n   ELEMENT   GAUSS   STRESSES   PRESSURE   VOL. STRAIN\n";
        const int32_t first = c.solid ? 8 : 6, second = c.solid ? 6 : 4;
        for (int k = 1; k <= c.points; ++k) {
            std::string line = k == 1 ? "0      4   GAUS   1" : "             " + std::to_string(k);
            for (int v = 0; v < first; ++v) line += "  " + std::to_string(v == 0 ? k : 100 + v) + ".0";
            text += line + "\n";
            std::string strains = "           ";
            for (int v = 0; v < second; ++v) strains += "  " + std::to_string(200 + v) + ".0";
            text += strains + "\n";
        }
        text += std::string(" \n") + F06_NONLINEAR_END;
        Read(Write("hyper.f06", text));
        const int32_t set = FirstSet();
        ASSERT_NE(set, 0);
        Check(set, c.expect);
    }
    // answered No, the table is passed over
    Nas_F06Reset();
    DeleteOutput();
    Nas_F06PresetAnswer(15111, 0);
    Read(Write(
        "hyper_no.f06",
        std::string(F06_NONLINEAR_PAGE) +
            "     N O N L I N E A R   S T R E S S E S   I N   H Y P E R E L A S T I C   E L E M E N T S  ( TRIA3FD )\n"
            "   ELEMENT   GAUSS\n0      4   GAUS   1  1.0 2.0 3.0 4.0 5.0 6.0\n   7.0 8.0 9.0 1.0\n" +
            F06_NONLINEAR_END));
    EXPECT_EQ(Sets().size(), 0u);
}

// The COSMIC dialect's one-line solid table (shears yz, zx, xy, octahedral, mean), IHEX blocks
// at the centre and at a grid found among the element's corners, and a complex HEXA table.
TEST_F(F06NonlinearTest, CosmicIhexAndComplexSolidTables)
{
    AddElementOf(6, 0, {61, 62, 63, 64, 65, 66, 67, 68});
    {
        const std::string text =
            std::string(F06_NONLINEAR_PAGE) +
            "          S T R E S S E S   I N   H E X A H E D R O N   S O L I D   E L E M E N T S   ( H E X A )\n"
            "   ELEMENT   NORMAL-X   NORMAL-Y   NORMAL-Z   SHEAR-YZ   SHEAR-ZX   SHEAR-XY   OCTAHEDRAL   MEAN\n"
            "0      6   1.0   2.0   3.0   4.0   5.0   6.0   7.0   8.0\n"
            " \n" +
            F06_NONLINEAR_END;
        Read(Write("cosmic.f06", text), PROG_COSMIC_NASTRAN);
        const int32_t set = FirstSet();
        Check(set, {{60010, 6, 1.0},
                    {60012, 6, 3.0},
                    {60014, 6, 4.0},
                    {60015, 6, 5.0},
                    {60013, 6, 6.0},
                    {60033, 6, 7.0},
                    {60029, 6, -8.0}});  // the pressure P as the mean stress
        EXPECT_EQ(VectorTitle(set, 60033), "Solid OctShear Stress");
    }
    {
        Nas_F06Reset();
        DeleteOutput();
        Nas_F06PresetAnswer(15054, 1);
        std::string text =
            std::string(F06_NONLINEAR_PAGE) +
            "          S T R E S S E S   I N   I S O P A R A M E T R I C   S O L I D   E L E M E N T S   ( C I H E X 1 )\n"
            "   ELEMENT   POINT   NORMAL   SHEAR   PRINCIPAL   DIR. COSINES   MEAN   MAX SHEAR\n";
        for (const int32_t point : {0, 63, 99}) {
            const std::string b = std::to_string(point == 0 ? 1 : point);
            text += "0      6   " + std::to_string(point) + "   X  " + b +
                    ".5  XY  2.0   A  3.0  LX 0.1 0.2 0.3   4.0   5.0\n";
            text += "                Y  6.0  YZ  7.0   B  8.0  LY 0.1 0.2 0.3\n";
            text += "                Z  9.0  ZX  10.0   C  11.0  LZ 0.4 0.5 0.6\n";
        }
        text += std::string(" \n") + F06_NONLINEAR_END;
        Read(Write("ihex.f06", text));
        const int32_t set = FirstSet();
        Check(set, {{60010, 6, 1.5},
                    {60013, 6, 2.0},
                    {60016, 6, 3.0},
                    {60029, 6, -4.0},  // the mean pressure as the mean stress
                    {60033, 6, 5.0},   // the octahedral shear under its own ID and title
                    {60028, 6, 4.0},   // half the spread of the principal values 3, 8 and 11
                    {60011, 6, 6.0},
                    {60015, 6, 10.0},
                    {70010 + 400, 6, 63.5},
                    {70033 + 400, 6, 5.0},
                    {70028 + 400, 6, 4.0},
                    {70010 + 200, 6, F06_NONLINEAR_NONE}});
        EXPECT_EQ(VectorTitle(set, 60028), "Solid Max Shear Stress");
        EXPECT_EQ(VectorTitle(set, 60033), "Solid OctShear Stress");
        EXPECT_EQ(VectorTitle(set, 70033 + 400), "SolidC3 OctShear Stress");
    }
    {
        Nas_F06Reset();
        DeleteOutput();
        Nas_F06PresetAnswer(15054, 1);
        std::string text =
            std::string(F06_NONLINEAR_PAGE) +
            "          C O M P L E X   S T R E S S E S   I N   H E X A H E D R O N   S O L I D   E L E M E N T S   ( H E X A )\n"
            "                                                          (REAL/IMAGINARY)\n"
            "   ELEMENT   GRID   NORMAL-X   NORMAL-Y   NORMAL-Z   SHEAR-XY   SHEAR-YZ   SHEAR-ZX\n"
            "0      6   0GRID CS  8 GP\n"
            "       CENTER   1.0   2.0   3.0   4.0   5.0   6.0\n"
            "   1.5   2.5   3.5   4.5   5.5   6.5\n";
        for (int c = 1; c <= 8; ++c) {
            text += "   6" + std::to_string(c) + "   " + std::to_string(10 * c) + ".0   2.0   3.0   4.0   5.0   6.0\n";
            text += "   " + std::to_string(10 * c) + ".5   2.5   3.5   4.5   5.5   6.5\n";
        }
        text += std::string(" \n") + F06_NONLINEAR_END;
        Read(Write("complex.f06", text));
        const int32_t set = FirstSet();
        Check(set, {{2060010, 6, 1.0},
                    {3060010, 6, 1.5},
                    {3060015, 6, 6.5},
                    {2070010, 6, 10.0},
                    {3070010, 6, 10.5},
                    {2070010 + 1400, 6, 80.0}});
    }
}

// Broken tables end quietly: a plate block cut after its first line, a beam block at the end of
// the file, a hyperelastic element line with no ID.
TEST_F(F06NonlinearTest, TruncatedNonlinearTablesEndQuietly)
{
    AddElementOf(1, 17);
    const char* bodies[] = {
        "          N O N L I N E A R   S T R E S S E S   I N   Q U A D R I L A T E R A L   E L E M E N T S    ( Q U A D 4 )\n"
        "   ELEMENT   FIBRE\n0      1  -0.5   1.0   2.0   3.0   4.0   5.0   6.0   7.0\n",
        "          N O N L I N E A R   S T R E S S E S   I N   B E A M   E L E M E N T S      ( C B E A M )\n"
        "   ELEMENT   GRID\n0      1      11   C   1.0 2.0 3.0 4.0 5.0\n                  D   1.0\n",
        "     N O N L I N E A R   S T R E S S E S   I N   H Y P E R E L A S T I C   E L E M E N T S  ( QUAD4FD )\n"
        "   ELEMENT   GAUSS\n0      X   GAUS   1  1.0 2.0 3.0 4.0 5.0 6.0\n",
    };
    for (const char* body : bodies) {
        Nas_F06Reset();
        DeleteOutput();
        Nas_F06PresetAnswer(15111, 1);
        Read(Write("cut.f06", std::string(F06_NONLINEAR_PAGE) + body));
        const int32_t set = FirstSet();
        EXPECT_TRUE(std::isnan(Value(set, 7020, 1)));
        EXPECT_TRUE(std::isnan(Value(set, 3139, 1)));
    }
}

}  // namespace
