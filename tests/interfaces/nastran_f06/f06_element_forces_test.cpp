// Element force tables of listings read into output vectors: rods two to a line, springs, gaps,
// shear panels, beam end stations, bends and bars, complex pairs, and plate forces at centres and
// corners with the corner question and a listing that does not match the model.
#include <cmath>
#include <string>
#include <vector>

#include "core/analysis_codes.h"
#include "core/settings.h"
#include "interfaces/nastran/f06_internal.h"
#include "tests/interfaces/nastran_f06/f06_fixture.h"

namespace {

class F06ElementForcesTest : public F06ReadTest {
protected:
    static void AddElementNodes(int32_t id, std::initializer_list<int32_t> nodes)
    {
        ElementRecord e{};
        int32_t k = 0;
        for (int32_t n : nodes) e.node[k++] = n;
        ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, id, &e));
    }
    static int32_t OnlySet()
    {
        const auto sets = Sets();
        EXPECT_EQ(sets.size(), 1u);
        return sets.empty() ? 0 : sets.begin()->first;
    }
    struct Expect {
        int32_t vector, entity;
        double value;
        const char* title;  // null: not checked
    };
    static void Check(int32_t set, const std::vector<Expect>& table)
    {
        for (const Expect& e : table) {
            SCOPED_TRACE("vector " + std::to_string(e.vector) + " entity " + std::to_string(e.entity));
            if (std::isnan(e.value)) EXPECT_TRUE(std::isnan(Value(set, e.vector, e.entity)));
            else EXPECT_NEAR(Value(set, e.vector, e.entity), e.value, 1e-6 * (1 + std::fabs(e.value)));
            if (e.title != nullptr) EXPECT_EQ(VectorTitle(set, e.vector), e.title);
        }
    }
};

const double NONE = std::nan("");

TEST_F(F06ElementForcesTest, LineElementTablesFillTheirVectors)
{
    EXPECT_EQ(Read(Fixture("line_forces.f06")), 0);
    const int32_t set = OnlySet();
    Check(set, {
                   // rods: two to a line, a line with one
                   {3036, 101, 150.0, "Rod Axial Force"},
                   {3038, 101, 2.0, "Rod Torque Force"},
                   {3036, 102, -30.0, nullptr},
                   {3036, 103, 7.0, nullptr},
                   // springs: three pairs on a line of four places
                   {3028, 201, 10.0, "Spring Axial Force"},
                   {3028, 203, 30.0, nullptr},
                   // gap: forces then displacements, the status word left alone
                   {3226, 301, -100.0, "Gap X Force"},
                   {3229, 301, 3.0, nullptr},
                   {3230, 301, -4e-3, nullptr},
                   {3234, 301, 8e-5, nullptr},
                   // shear panel: corner forces, then kicks and shears interleaved on the second line
                   {6001, 401, 1.0, nullptr},
                   {6008, 401, 8.0, nullptr},
                   {6011, 401, 11.0, nullptr},
                   {6015, 401, 12.0, nullptr},
                   {6014, 401, 17.0, nullptr},
                   {6018, 401, 18.0, "ShearPan Shear Force41"},
                   // beam: end stations only, the middle one passed over
                   {3014, 501, 10.0, "Beam EndA Plane1 Moment"},
                   {3022, 501, 50.0, nullptr},
                   {3026, 501, 70.0, "Beam EndA Warping Torque"},
                   {3016, 501, 11.0, nullptr},
                   {3027, 501, 71.0, "Beam EndB Warping Torque"},
                   // bend: no warping torque
                   {3014, 601, 1.0, nullptr},
                   {3024, 601, 6.0, nullptr},
                   {3026, 601, 0.0, nullptr},
                   {3016, 601, 1.5, nullptr},
                   {3025, 601, 6.5, nullptr},
                   {3027, 601, 0.0, nullptr},
                   // bar, one line: moments at both ends, shears, axial force, torque
                   {3000, 701, 1.0, "Bar EndA Plane1 Moment"},
                   {3003, 701, 4.0, nullptr},
                   {3005, 701, 6.0, nullptr},
                   {3008, 701, 7.0, nullptr},
                   {3010, 701, 8.0, nullptr},
               });
    EXPECT_TRUE(Printed("Reading ROD"));
    EXPECT_TRUE(Printed("Reading BEAM"));
}

// Complex rod and spring lines write each pair with a slash; bar stations in the other dialect's
// layout; a bar station table whose element starts away from end A ends there.
TEST_F(F06ElementForcesTest, ComplexPairsStationsAndTheCbarDialects)
{
    const std::string head = "1    RUN    KZW.NASTRAN   PAGE 1\n     RUN\n0   SUBCASE 1\n";
    const std::string rod = head +
                            "      C O M P L E X   F O R C E S   I N   R O D   E L E M E N T S   ( C R O D )\n"
                            "                       (MAGNITUDE/PHASE)\n"
                            "   ELEMENT    AXIAL FORCE    TORQUE\n"
                            "      101     1.5 / 30.0     2.0 / 45.0\n"
                            "      C O M P L E X   F O R C E S   I N   S C A L A R   S P R I N G S   ( C E L A S 2 )\n"
                            "                       (REAL/IMAGINARY)\n"
                            "   ELEMENT    FORCE     ELEMENT   FORCE\n"
                            "      201     3.0 / -1.0     202    4.0 / 0.5\n"
                            " END\n";
    Read(Write("complex.f06", rod));
    const auto sets = Sets();
    ASSERT_FALSE(sets.empty());
    const int32_t set = sets.begin()->first;
    Check(set, {{3036, 101, 1.5, "Rod Axial Force"},
                {1003036, 101, 30.0, "Rod Axial Force"},
                {3038, 101, 2.0, nullptr},
                {1003038, 101, 45.0, nullptr},
                {2003028, 201, 3.0, nullptr},
                {3003028, 201, -1.0, nullptr},
                {2003028, 202, 4.0, nullptr},
                {3003028, 202, 0.5, nullptr}});

    // The VYR dialect prints bars in the beam layout.
    DeleteOutput();
    const std::string vyrBar = "1    RUN    VYR.NASTRAN   PAGE 1\n     RUN\n0   SUBCASE 1\n"
                               "      F O R C E S   I N   B A R   E L E M E N T S   ( C B A R )\n"
                               "   ELEMENT-ID  GRID  LENGTH  PLANE 1  PLANE 2\n"
                               "   701\n"
                               "   1  0.000  1.0 2.0 3.0 4.0 5.0 6.0 0.0\n"
                               "   2  1.000  1.5 2.5 3.5 4.5 5.5 6.5 0.0\n"
                               " END\n";
    Read(Write("vyr.f06", vyrBar), PROG_VYR_NASTRAN);
    Check(OnlySet(),
          {{3014, 701, 1.0, "Beam EndA Plane1 Moment"}, {3017, 701, 2.5, nullptr}, {3000, 701, NONE, nullptr}});

    // Bar stations: end A at 0, end B at 1; an element whose first station is not 0 ends the table.
    DeleteOutput();
    const std::string stations = head + "      F O R C E S   I N   B A R   E L E M E N T S   ( C B A R )\n"
                                        "   ELEMENT  STATION   PLANE 1  PLANE 2\n"
                                        "   701   0.0   1.0 2.0 3.0 4.0 5.0 6.0\n"
                                        "   701   0.5   9.0 9.0 9.0 9.0 9.0 9.0\n"
                                        "   701   1.0   1.5 2.5 3.5 4.5 5.5 6.5\n"
                                        "   702   0.5   9.0 9.0 9.0 9.0 9.0 9.0\n"
                                        "   703   0.0   9.0 9.0 9.0 9.0 9.0 9.0\n"
                                        " END\n";
    Read(Write("stations.f06", stations));
    Check(OnlySet(), {{3000, 701, 1.0, nullptr},
                      {3010, 701, 6.0, nullptr},
                      {3002, 701, 1.5, "Bar EndB Plane1 Moment"},
                      {3011, 701, 6.5, nullptr},
                      {3000, 702, NONE, nullptr},
                      {3000, 703, NONE, nullptr}});
}

TEST_F(F06ElementForcesTest, PlateForcesAtCentresAndCorners)
{
    // Element 11 has more nodes in the model than the listing's QUAD4 shows: its grid 5 sits in
    // slot 5, which has no corner vectors, and is passed over.
    AddElementNodes(11, {1, 2, 3, 4, 5, 6, 7, 8});
    AddElementNodes(12, {1, 2, 3});
    struct Answer {
        int32_t answer;
        bool corners;
    };
    for (const Answer a : {Answer{1, true}, Answer{0, false}}) {
        SCOPED_TRACE(a.answer);
        DeleteOutput();
        Nas_F06PresetAnswer(15060, a.answer);
        EXPECT_EQ(Read(Fixture("plate_forces.f06")), 0);
        const int32_t set = OnlySet();
        Check(set, {{7206, 11, 1.0, "Plate X Membrane Force"},
                    {7215, 11, 8.0, "Plate Y TransShear Force"},
                    {7206, 12, 9.0, nullptr},
                    {7215, 12, 2.0, nullptr}});
        if (a.corners) {
            Check(set, {{100406, 11, 1.1, "PltC1 X Membrane Force"},
                        {150415, 11, 8.2, nullptr},
                        {250406, 11, 1.4, "PltC4 X Membrane Force"},
                        {250415, 11, 8.4, nullptr},
                        {200406, 11, NONE, nullptr}});
        } else {
            EXPECT_EQ(VectorTitle(set, 100406), "<none>");
        }
    }
}

// Corner lines with no centre line before them, a grid not in the element, letters for numbers
// and a lone shear-panel line: the table ends, what was stored stays.
TEST_F(F06ElementForcesTest, MalformedTablesEndQuietly)
{
    AddElementNodes(11, {1, 2, 3, 4});
    Nas_F06PresetAnswer(15060, 1);
    const std::string head = "1    RUN    KZW.NASTRAN   PAGE 1\n     RUN\n0   SUBCASE 1\n";
    const std::string quad =
        "      F O R C E S   I N   Q U A D R I L A T E R A L   E L E M E N T S   ( Q U A D 4 )  OPTION = BILIN\n"
        "   ID   GRID-ID   FX\n";
    struct Case {
        std::string text;
        int32_t vector, entity;
        double value;
    };
    const Case cases[] = {
        {head + quad + "   11  CEN/4  1 2 3 4 5 6 7 8\n   9  1 1 1 1 1 1 1 1\n   1  2 2 2 2 2 2 2 2\n END\n", 7206, 11,
         1.0},
        // the grid not in the element ended the table before corner 1's line
        {head + quad + "   11  CEN/4  1 2 3 4 5 6 7 8\n   9  1 1 1 1 1 1 1 1\n   1  2 2 2 2 2 2 2 2\n END\n", 100406,
         11, NONE},
        {head + quad + "   1  2 2 2 2 2 2 2 2\n END\n", 7206, 11, NONE},
        {head + quad + "   11  CEN/4  1 2 3 x 5 6 7 8\n END\n", 7206, 11, NONE},
        {head + "   F O R C E S   I N   R O D   E L E M E N T S   ( C R O D )\n   ID  AXIAL\n"
                "   101  1.0  2.0  102  abc  1.0\n   103  1.0  1.0\n END\n",
         3036, 101, 1.0},
        {head + "   F O R C E S   A C T I N G   O N   S H E A R   P A N E L   E L E M E N T S   ( C S H E A R )\n"
                "   ID  F-FROM-4\n   401  1 2 3 4 5 6 7 8\n",
         6001, 401, NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DeleteOutput();
        EXPECT_EQ(Read(Write("bad.f06", c.text)), 0);
        double got = NONE;
        for (const auto& [id, s] : Sets()) got = Value(id, c.vector, c.entity);
        if (std::isnan(c.value)) EXPECT_TRUE(std::isnan(got));
        else EXPECT_DOUBLE_EQ(got, c.value);
    }
}

}  // namespace

namespace {

// Plate stresses with BILIN corners, a triangle without them (maximum shear in the last column)
// and strains in the curvature form; the No answer keeps the centre values only.
TEST_F(F06ElementForcesTest, PlateStressesAndStrainsFibresCornersAndCurvatures)
{
    AddElementNodes(21, {1, 2, 3, 4});
    AddElementNodes(22, {1, 2, 3});
    for (const int32_t answer : {1, 0}) {
        SCOPED_TRACE(answer);
        DeleteOutput();
        Nas_F06PresetAnswer(15060, answer);
        EXPECT_EQ(Read(Fixture("plate_stresses.f06")), 0);
        const int32_t set = OnlySet();
        Check(set, {
                       // QUAD4 centre: bottom fibre under layer 0, top fibre under layer -2
                       {6044, 21, -0.05, "Plate Bottom Fiber"},
                       {7420, 21, 10.0, "Plate Bot X Normal Stress"},
                       {7423, 21, 30.0, nullptr},
                       {7429, 21, 40.0, "Plate Bot PrnStress Angle"},
                       {7433, 21, 70.0, "Plate Bot VonMises Stress"},
                       {6043, 21, 0.05, "Plate Top Fiber"},
                       {7020, 21, 11.0, "Plate Top X Normal Stress"},
                       {7033, 21, 71.0, nullptr},
                       // TRIA3: maximum shear, no corners
                       {7431, 22, 7.0, "Plate Bot MaxShear Stress"},
                       {7031, 22, 7.5, nullptr},
                       {7433, 22, NONE, nullptr},
                       // curvature form: mid-surface strains at layer -1, curvatures, no fibres
                       {7265, 22, 1e-3, "Plate Mid X Normal Strain"},
                       {7277, 22, 7e-3, "Plate Mid VonMises Strain"},
                       {6270, 22, 0.15, "Plate X Normal Curvature"},
                       {6277, 22, 0.75, "Plate VonMises Curvature"},
                       {7465, 22, NONE, nullptr},
                   });
        if (answer == 1) {
            Check(set, {{150008, 21, -0.05, "PltC1 Bottom Fiber"},
                        {100620, 21, 12.0, "PltC1 Bot X Normal Stress"},
                        {150007, 21, 0.05, "PltC1 Top Fiber"},
                        {100220, 21, 13.0, "PltC1 Top X Normal Stress"},
                        {250620, 21, 18.0, nullptr},
                        {250233, 21, 79.0, "PltC4 Top VonMises Stress"}});
        } else {
            EXPECT_EQ(VectorTitle(set, 100620), "<none>");
        }
    }
}

}  // namespace

namespace {

// A complex stress table: slashed pairs give the normal and shear stresses of both fibres their
// partners; angle, principal and last columns are not printed and stay empty.
TEST_F(F06ElementForcesTest, ComplexPlateStressesFillPairs)
{
    const std::string text =
        "1    RUN    KZW.NASTRAN   PAGE 1\n     RUN\n0   SUBCASE 1\n"
        "      C O M P L E X   S T R E S S E S   I N   T R I A N G U L A R   E L E M E N T S   ( T R I A 3 )\n"
        "                          (MAGNITUDE/PHASE)\n"
        "   ELEMENT   FIBRE   NORMAL-X   NORMAL-Y   SHEAR-XY\n"
        "   22  -0.05   1.0 / 10.0   2.0 / 20.0   3.0 / 30.0\n"
        "        0.05   4.0 / 40.0   5.0 / 50.0   6.0 / 60.0\n"
        " END\n";
    Read(Write("complex_plate.f06", text));
    Check(OnlySet(), {{6044, 22, -0.05, nullptr},
                      {7420, 22, 1.0, "Plate Bot X Normal Stress"},
                      {1007420, 22, 10.0, nullptr},
                      {7423, 22, 3.0, nullptr},
                      {1007423, 22, 30.0, nullptr},
                      {7020, 22, 4.0, nullptr},
                      {1007021, 22, 50.0, nullptr},
                      {1007023, 22, 60.0, nullptr},
                      {7429, 22, NONE, nullptr},
                      {7433, 22, NONE, nullptr}});
}

}  // namespace

namespace {

// A TETRA stress table with corner blocks: corners go to positions 1, 2, 3 and 5, direction
// cosines printed without blanks are split, and are kept only with the ReadDirCos setting.
TEST_F(F06ElementForcesTest, SolidStressesCentreCornersAndCosines)
{
    const bool saved = Core_Settings().ReadDirCos;
    for (const bool cosines : {true, false}) {
        SCOPED_TRACE(cosines);
        DeleteOutput();
        Core_Settings().ReadDirCos = cosines;
        Nas_F06PresetAnswer(15054, 1);
        EXPECT_EQ(Read(Fixture("solid_stresses.f06")), 0);
        const int32_t set = OnlySet();
        Check(set, {{60010, 31, 1.0, "Solid X Normal Stress"},
                    {60013, 31, 4.0, nullptr},
                    {60016, 31, 7.0, "Solid Max Prin Stress"},
                    {60029, 31, -10.0, "Solid Mean Stress"},  // the mean pressure printed
                    {60031, 31, 11.0, "Solid VonMises Stress"},
                    {60011, 31, 2.0, nullptr},
                    {60017, 31, 8.0, nullptr},
                    {60012, 31, 3.0, nullptr},
                    {60018, 31, 9.0, nullptr},
                    {70010, 31, 101.0, "SolidC1 X Normal Stress"},
                    {70410, 31, 301.0, nullptr},
                    {70610, 31, NONE, nullptr},
                    {70810, 31, 401.0, "SolidC5 X Normal Stress"},
                    {70831, 31, 411.0, "SolidC5 VonMises Stress"}});
        if (cosines) {
            Check(set, {{60019, 31, -0.12, "Solid DirCos 11 Stress"},
                        {60020, 31, -0.34, nullptr},
                        {60021, 31, 0.56, nullptr},
                        {60027, 31, 0.6, nullptr}});
        } else {
            EXPECT_EQ(VectorTitle(set, 60019), "<none>");
        }
    }
    Core_Settings().ReadDirCos = saved;
}

TEST(F06SolidHelpers, NegativeNumbersSeparatedWithinTheLine)
{
    struct Case {
        const char* in;
        size_t size;
        const char* out;
    };
    const Case cases[] = {
        {"X 1.0 LX-0.12-0.34 0.56 9.0", 64, "X 1.0 LX -0.12 -0.34 0.56 9.0"},
        {"no cosines -1-2", 64, "no cosines -1-2"},  // no capital L: unchanged
        {"LX-1-2", 7, "LX -1 "},                     // a full buffer loses its end, never more
    };
    for (const Case& c : cases) {
        char buf[64] = {};
        std::snprintf(buf, c.size, "%s", c.in);
        F06_SeparateNegativeNumbers(buf, c.size);
        EXPECT_STREQ(buf, c.out) << c.in;
    }
    double a = 1, b = 3, c = 2;
    F06_SortThreeDescending(&a, &b, &c);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 1);
}

}  // namespace

namespace {

// Rod, spring and shear-panel stresses, several elements a line: a blank rod margin column
// reads 0 and keeps the torsional values in their vectors; a blank shear margin moves the second
// element one field to the left.
TEST_F(F06ElementForcesTest, LineElementStressesWithBlankMargins)
{
    EXPECT_EQ(Read(Fixture("line_stresses.f06")), 0);
    Check(OnlySet(), {{3183, 101, 40.0, "Rod Axial Stress"},
                      {3185, 101, 0.0, "Rod Axial Stress M.S."},
                      {3186, 101, 2.0, "Rod Torsional Stress"},
                      {3187, 101, 0.25, nullptr},
                      {3183, 102, 50.0, nullptr},
                      {3185, 102, 0.10, nullptr},
                      {3186, 102, 3.0, nullptr},
                      {3187, 102, 0.33, nullptr},
                      {3183, 103, 7.0, nullptr},
                      {3182, 201, 10.0, "Spring Axial Stress"},
                      {3182, 203, 30.0, nullptr},
                      {6019, 401, 100.0, "Shear Panel Max Stress"},
                      {6020, 401, 80.0, nullptr},
                      {6021, 401, 0.0, nullptr},
                      {6019, 402, 30.0, nullptr},
                      {6021, 402, 0.5, nullptr}});
    EXPECT_TRUE(Printed("Reading ROD"));
}

TEST(F06LineStressHelpers, ZeroBlankFieldFillsOnlyAWhollyBlankSpanInsideTheLine)
{
    struct Case {
        const char* in;
        int32_t base, first, last;
        const char* out;
    };
    const Case cases[] = {
        {"12 1.0      2.0", 2, 4, 9, "12 1.0     02.0"},
        {"12 1.0   x  2.0", 2, 4, 9, "12 1.0   x  2.0"},  // not blank: unchanged
        {"12 1.0", 2, 4, 9, "12 1.0"},                    // past the end: unchanged
        {"nospace", 0, 0, 2, "nospace"},
    };
    for (const Case& c : cases) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s", c.in);
        F06_ZeroBlankField(buf, c.base, c.first, c.last);
        EXPECT_STREQ(buf, c.out) << c.in;
    }
}

}  // namespace

namespace {

// Bar stresses on two lines per element (a blank tension margin reads 0), and beam stresses at
// the end stations: a margin printed alone in the compression column moves there, and end A's
// missing margins come from end B.
TEST_F(F06ElementForcesTest, BarAndBeamStressesEndsAndMargins)
{
    const std::string head = "1    RUN    KZW.NASTRAN   PAGE 1\n     RUN\n0   SUBCASE 1\n";
    const std::string text = head + "      S T R E S S E S   I N   B A R   E L E M E N T S   ( C B A R )\n"
                                    "   ID.   SA1   SA2   SA3   SA4   AXIAL   SA-MAX   SA-MIN   M.S.-T\n"
                                    "   701   1.0   2.0   3.0   4.0   5.0   6.0   -6.0\n"
                                    "         1.5   2.5   3.5   4.5   6.5   -6.5   0.9\n"
                                    "      S T R E S S E S   I N   B E A M   E L E M E N T S   ( C B E A M )\n"
                                    "   ELEMENT-ID  GRID  STAT DIST  SXC  SXD  SXE  SXF  S-MAX  S-MIN  M.S.-T  M.S.-C\n"
                                    "   501\n"
                                    "   11  0.000  1.0  2.0  3.0  4.0  5.0  -1.0               0.2\n"
                                    "   0   0.500  9.0  9.0  9.0  9.0  9.0  -9.0  9.0  9.0\n"
                                    "   12  1.000  1.5  2.5  3.5  4.5  5.5  -1.5  0.7  0.8\n"
                                    " END\n";
    Read(Write("bar_beam.f06", text));
    Check(OnlySet(), {{3075, 701, 1.0, "Bar EndA Pt1 Bend Stress"},
                      {3107, 701, 5.0, "Bar EndA Axial Stress"},
                      {3110, 701, -6.0, nullptr},
                      {3113, 701, 0.0, "Bar Tension M.S."},
                      {3083, 701, 1.5, nullptr},
                      {3112, 701, -6.5, nullptr},
                      {3114, 701, 0.9, "Bar Compression M.S."},
                      {3139, 501, 1.0, "Beam EndA Pt1 Comb Stress"},
                      {3165, 501, -1.0, nullptr},
                      {3151, 501, 1.5, nullptr},
                      {3167, 501, -1.5, nullptr},
                      {3168, 501, 0.7, "Beam Tension M.S."},
                      {3169, 501, 0.2, "Beam Compression M.S."}});
}

}  // namespace
