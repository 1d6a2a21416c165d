// Material and table cards of a deck: the value slots and settings each card fills, the cards that
// complete a material read before, temperature tables and their functions, and the table forms.
#include <cmath>
#include <vector>

#include "core/records/function_record.h"
#include "core/records/material_record.h"
#include "entities/materials/matl_constants.h"
#include "tests/interfaces/nastran_read/bulk_fixture.h"

namespace {

MaterialRecord Matl(int32_t id)
{
    // Zeroed first, because the EXPECT does not stop the test: after a failed lookup the caller
    // goes on with zeros and the message names the ID.
    MaterialRecord m{};
    EXPECT_TRUE(ScratchModelTest::Get(DBT_MATERIAL, SET_MAIN, id, &m)) << "material " << id;
    return m;
}

FunctionRecord Func(int32_t id)
{
    FunctionRecord f{};
    EXPECT_TRUE(ScratchModelTest::Get(DBT_FUNCTION, SET_MAIN, id, &f)) << "function " << id;
    return f;
}

// The points of a function are stored under the function's ID as their set. A missing function and
// one without points both give an empty list, so existence has to be checked through Func.
std::vector<std::pair<double, double>> Points(int32_t id)
{
    std::vector<std::pair<double, double>> out;
    for (int32_t k : Db_Ids(DBT_FUNCTION_POINT, id)) {
        FunctionPointRecord p{};
        ScratchModelTest::Get(DBT_FUNCTION_POINT, id, k, &p);
        out.emplace_back(p.x, p.y);
    }
    return out;
}

using PointList = std::vector<std::pair<double, double>>;

}  // namespace

// The structural cards: type, slots read and derived, and the WTMASS factor on densities (MATHP
// excepted) when the question is answered Yes.
TEST_F(BulkReadTest, StructuralMaterials)
{
    // The same deck is read twice, and only the densities may differ between the passes.
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "WTMASS Yes" : "WTMASS No");
        // Must come before the read, which is where the question is asked.
        Answer(yes);
        ReadDeck("BEGIN BULK\n" + Card({"PARAM", "WTMASS", "0.5"}) +
                     Card({"MAT1", "1", "2.0e11", "", "0.3", "8.0", "1.2e-5", "20.", "0.02", "+M1"}) +
                     Card({"+M1", "100.", "90.", "80."}) + Card({"MAT1", "2", "200.", "70.", "0.25"}) +
                     Card({"MAT3", "3", "2.", "3.", "4.", "0.1", "0.2", "0.3", "6."}) +
                     Card({"MAT3", "4", "2.", "3.", "", "0.1", "0.2", "0.3"}) +
                     Card({"MAT2", "5", "10.", "1.", "2.", "20.", "3.", "30.", "4.", "+M5"}) +
                     Card({"+M5", "1e-5", "2e-5", "3e-5", "25."}) +
                     Card({"MAT8", "6", "100.", "10.", "0.3", "5.", "4.", "3.", "2.", "+M6"}) +
                     Card({"+M6", "1e-6", "2e-6", "", "11.", "12.", "13.", "14.", "15.", "+M7"}) +
                     Card({"+M7", "0.01", "0.5", "1.0"}) +
                     Card({"MAT9", "7", "1.", "2.", "3.", "4.", "5.", "6.", "7.", "+M8"}) +
                     Card({"+M8", "8.", "9.", "10.", "11.", "12.", "13.", "14.", "15.", "+M9"}) +
                     Card({"+M9", "16.", "17.", "18.", "19.", "20.", "21.", "3.", "1e-5"}) + Card({"MAT6", "8", "1."}) +
                     Card({"MATHP", "9", "1.5", "0.5", "100.", "4."}) + "ENDDATA\n",
                 yes ? "a.bdf" : "b.bdf");
        const double f = yes ? 0.5 : 1.0;
        const MaterialRecord m1 = Matl(1);
        EXPECT_EQ(m1.matlType, MATL_ISOTROPIC);
        // The card leaves G blank, so it is derived as E / (2 (1 + nu)) = 2.0e11 / 2.6, about
        // 7.7e10. At that size a tolerance of 1.0 is tight.
        EXPECT_NEAR(m1.value[3], 2.0e11 / 2.6, 1.0);
        // 8.0 becomes 4.0 when the answer is Yes and stays 8.0 when it is No.
        EXPECT_NEAR(m1.value[49], 8.0 * f, 1e-12);
        EXPECT_NEAR(m1.value[36], 1.2e-5, 1e-18);
        EXPECT_NEAR(m1.value[51], 20., 1e-12);
        EXPECT_NEAR(m1.value[50], 0.02, 1e-12);
        EXPECT_NEAR(m1.value[52], 100., 1e-12);
        EXPECT_NEAR(m1.value[54], 90., 1e-12);
        EXPECT_NEAR(m1.value[56], 80., 1e-12);
        const MaterialRecord m2 = Matl(2);
        EXPECT_NEAR(m2.value[0], 200., 1e-12);
        // A G given on the card wins over the derived one, which would be 200 / 2.5 = 80.
        EXPECT_NEAR(m2.value[3], 70., 1e-12);
        EXPECT_NEAR(m2.value[6], 0.25, 1e-12);
        EXPECT_EQ(Matl(3).matlType, MATL_ORTHO_3D);
        // The card gives the ratio for the opposite direction pair, so it is turned round with the
        // moduli: 0.3 x 2 / 4 = 0.15.
        EXPECT_NEAR(Matl(3).value[8], 2. / 4. * 0.3, 1e-12);
        EXPECT_NEAR(Matl(3).value[49], 6. * f, 1e-12);
        // The third modulus is blank here, so there is nothing to divide by and 0.3 is stored as
        // read.
        EXPECT_NEAR(Matl(4).value[8], 0.3, 1e-12);
        const MaterialRecord m5 = Matl(5);
        EXPECT_EQ(m5.matlType, MATL_ANISO_2D);
        const double g2[] = {10., 1., 2., 20., 3., 30.};
        for (int32_t k = 0; k < 6; ++k) EXPECT_NEAR(m5.value[30 + k], g2[k], 1e-12) << k;
        EXPECT_NEAR(m5.value[36], 1e-5, 1e-18);
        // The second coefficient goes to slot 39 and the third to slot 37, so the expansion slots
        // do not follow the order of the card.
        EXPECT_NEAR(m5.value[39], 2e-5, 1e-18);
        EXPECT_NEAR(m5.value[37], 3e-5, 1e-18);
        EXPECT_NEAR(m5.value[51], 25., 1e-12);
        const MaterialRecord m6 = Matl(6);
        EXPECT_EQ(m6.matlType, MATL_ORTHO_2D);
        // Pairs of slot and expected value, listed in card order. The slots cross over in places:
        // the shear moduli 4. and 3. go to slots 5 and 4, and the limits 12. and 13. go to slots
        // 54 and 53.
        const std::vector<std::pair<int32_t, double>> s6 = {{0, 100.}, {1, 10.},   {6, 0.3},   {3, 5.},    {5, 4.},
                                                            {4, 3.},   {36, 1e-6}, {39, 2e-6}, {52, 11.},  {54, 12.},
                                                            {53, 13.}, {55, 14.},  {56, 15.},  {50, 0.01}, {57, 0.5}};
        for (const auto& [slot, v] : s6) EXPECT_NEAR(m6.value[slot], v, 1e-12) << "slot " << slot;
        EXPECT_NEAR(m6.value[49], 2. * f, 1e-12);
        // Set by the 1.0 in the last field of the card.
        EXPECT_EQ(m6.flag[MATL_FLAG_STRAIN_LIMITS], 1);
        const MaterialRecord m7 = Matl(7);
        EXPECT_EQ(m7.matlType, MATL_ANISO_3D);
        // The 21 constants fill slots 9 to 29 without a gap. The deck numbers them 1 to 21, so any
        // shift shows at once.
        for (int32_t k = 0; k < 21; ++k) EXPECT_NEAR(m7.value[9 + k], k + 1.0, 1e-12) << k;
        EXPECT_NEAR(m7.value[49], 3. * f, 1e-12);
        // MAT6 ends up as the same type as MAT9, with its first constant in the same slot 9.
        EXPECT_EQ(Matl(8).matlType, MATL_ANISO_3D);
        EXPECT_NEAR(Matl(8).value[9], 1., 1e-12);
        const MaterialRecord m9 = Matl(9);
        EXPECT_EQ(m9.matlType, MATL_HYPERELASTIC);
        EXPECT_NEAR(m9.value[64], 1.5, 1e-12);
        EXPECT_NEAR(m9.value[59], 0.5, 1e-12);
        EXPECT_NEAR(m9.value[79], 100., 1e-12);
        // Stays 4. in both passes, since WTMASS is not applied to this card.
        EXPECT_NEAR(m9.value[49], 4., 1e-12);
        // Nine materials are checked above but the message says 8, so its number must not be taken
        // as the number of records stored.
        EXPECT_TRUE(Printed("8 Material(s) Translated."));
        // The second pass uses the same IDs, so it needs an empty model to prove that its own read
        // wrote them.
        CloseScratchModel();
        OpenScratchModel(yes ? "bulk_yes" : "bulk_no", 2000);
    }
}

// Cards that complete a material read before: heat (specific heat per density in every dialect but
// one), nonlinear settings, creep laws and their tables, retyped after the read.
TEST_F(BulkReadTest, CompletingMaterialCards)
{
    // Order matters for MAT4: material 1 already exists with density 4. when its card comes, while
    // material 2 is created by the card itself.
    const std::string deck =
        "BEGIN BULK\n" + Card({"MAT1", "1", "200.", "", "0.3", "4."}) + Card({"MAT4", "1", "50.", "8."}) +
        Card({"MAT4", "2", "50.", "8."}) + Card({"MAT1", "3", "200.", "", "0.3"}) +
        Card({"MATS1", "3", "", "NLELAST", "7."}) + Card({"MATS1", "4", "21", "PLASTIC", "1000.", "1", "2", "300."}) +
        Card({"TABLES1", "21", "", "", "", "", "", "", "", "+S"}) + Card({"+S", "0.", "0.", "0.01", "300.", "ENDT"}) +
        Card({"MATS1", "5", "", "PLASTIC", "", "9", "9"}) +
        Card({"CREEP", "6", "20.", "0.5", "CRLAW", "", "", "", "", "+C"}) + Card({"+C", "111", "1.", "2."}) +
        Card({"CREEP", "7", "", "", "TABLE", "7", "8", "9", "", "+D"}) + Card({"+D", "222"}) +
        Card({"CREEP", "8", "", "", "CRLAW", "", "", "", "", "+E"}) + Card({"+E", "300"}) + Card({"TABLES1", "7"}) +
        Card({"TABLES1", "8"}) + "ENDDATA\n";
    // Of the values checked, only the specific heat in slot 48 depends on this code.
    for (const int32_t code : {0, 1}) {
        SCOPED_TRACE(code);
        {
            std::ofstream f(File("c.nas"));
            f << deck;
        }
        Nas_ReadBulk(code, File("c.nas").c_str());
        const MaterialRecord m1 = Matl(1);
        EXPECT_NEAR(m1.value[42], 50., 1e-12);
        // Code 0 stores the card's 8. as it is. Code 1 divides it by the density of MAT1: 8 / 4 =
        // 2.
        EXPECT_NEAR(m1.value[48], code == 0 ? 8. : 2., 1e-12);
        // MAT4 must add to the record, not replace it, so the modulus from MAT1 is still there.
        EXPECT_NEAR(m1.value[0], 200., 1e-12);
        EXPECT_NEAR(Matl(2).value[48], 8., 1e-12);  // a new material: no density to divide by
        EXPECT_EQ(Matl(3).intSetting[2], 1);
        EXPECT_NEAR(Matl(3).value[0], 200., 1e-12);
        const MaterialRecord m4 = Matl(4);
        // PLASTIC gives 3 here, with a table and a slope of 1000, and 2 for material 5, which has
        // neither.
        EXPECT_EQ(m4.intSetting[2], 3);
        // The card counts its choices from 1 and the record from 0: the fields 1 and 2 are stored
        // as 0 and 1.
        EXPECT_EQ(m4.intSetting[4], 0);  // von Mises
        EXPECT_EQ(m4.intSetting[3], 1);  // kinematic
        EXPECT_NEAR(m4.value[84], 1000., 1e-12);
        EXPECT_NEAR(m4.value[85], 300., 1e-12);
        EXPECT_EQ(m4.function[5], 21);
        EXPECT_EQ(Func(21).funcType, FUNC_STRESS_VS_STRAIN);
        EXPECT_EQ(Points(21), (PointList{{0., 0.}, {0.01, 300.}}));
        EXPECT_EQ(Matl(5).intSetting[2], 2);
        EXPECT_EQ(Matl(5).intSetting[4], 0);  // a criterion outside the list leaves the default
        const MaterialRecord m6 = Matl(6);
        EXPECT_EQ(m6.intSetting[5], 1);
        // Creep type 111 gives 1 here, whereas type 300 of material 8 gives 0.
        EXPECT_EQ(m6.intSetting[6], 1);
        EXPECT_EQ(m6.intSetting[7], 0);
        EXPECT_EQ(m6.intSetting[9], 0);
        EXPECT_NEAR(m6.value[91], 20., 1e-12);
        EXPECT_NEAR(m6.value[94], 2., 1e-12);
        const MaterialRecord m7 = Matl(7);
        EXPECT_EQ(m7.intSetting[5], 2);
        // Type 222 gives 1 in settings 7, 8 and 9, where type 111 of material 6 gives 0 in 7 and
        // 9.
        EXPECT_EQ(m7.intSetting[7], 1);
        EXPECT_EQ(m7.intSetting[8], 1);
        EXPECT_EQ(m7.intSetting[9], 1);
        EXPECT_EQ(m7.function[6], 7);
        EXPECT_EQ(Matl(8).intSetting[6], 0);
        // TABLES1 alone makes a stress-strain function, as table 21 shows. The CREEP card that
        // names tables 7 and 8 comes before them in the deck, so their type can only be changed
        // once the tables have been read.
        EXPECT_EQ(Func(7).funcType, FUNC_VS_STRESS);
        EXPECT_EQ(Func(8).funcType, FUNC_VS_STRESS);
        // MAT4 of material 1 completes it, MATS1 and CREEP are not counted: materials 1, 2 and 3.
        EXPECT_TRUE(Printed("3 Material(s) Translated."));
        // Gives code 1 an empty model; otherwise the cards would complete the materials left by
        // code 0.
        CloseScratchModel();
        OpenScratchModel("bulk_code1", 2000);
    }
}

// A temperature-dependent material: MATT1 names the tables of E and of the density, which are
// functions of temperature with their points; MATT4 adds to the record MATT1 wrote; a table the
// deck lacks is reported and not referenced.
TEST_F(BulkReadTest, MaterialTemperatureTables)
{
    ReadDeck("BEGIN BULK\n" + Card({"MAT1", "1", "200.", "", "0.3", "1."}) +
             Card({"MATT1", "1", "10", "", "", "11", "", "", "99", "+T"}) + Card({"+T", "12"}) +
             Card({"MATT4", "1", "13"}) + Card({"TABLEM1", "10", "", "", "", "", "", "", "", "+A"}) +
             Card({"+A", "0.", "1.", "100.", "0.9", "ENDT"}) + Card({"TABLEM1", "11"}) + Card({"TABLEM1", "12"}) +
             Card({"TABLEM1", "13"}) + "ENDDATA\n");
    MaterialFunctionRecord mf{};
    // ASSERT, because every check on the function slots depends on this record.
    ASSERT_TRUE(Get(DBT_MATERIAL_FUNCTIONS, SET_MAIN, 1, &mf));
    // The function slots have the same numbers as the value slots of the material: 0 for E, 49 for
    // density, 52 for the first stress limit, 42 for the value MAT4 brings and 50 for damping.
    EXPECT_EQ(mf.function[0], 10);
    EXPECT_EQ(mf.function[49], 11);
    EXPECT_EQ(mf.function[52], 12);
    // Found together with the entries above, which shows that MATT4 kept what MATT1 had written.
    EXPECT_EQ(mf.function[42], 13);
    EXPECT_EQ(mf.function[50], 0);  // the deck has no table 99
    EXPECT_TRUE(Printed("Material 1 names Function 99, which Does Not Exist."));
    const FunctionRecord f = Func(10);
    EXPECT_STREQ(f.title, "NASTRAN TABLEM1");
    EXPECT_EQ(f.funcType, FUNC_VS_TEMPERATURE);
    EXPECT_EQ(Points(10), (PointList{{0., 1.}, {100., 0.9}}));
    EXPECT_TRUE(Printed("Function 10 is TABLEM1."));
}

// Table forms: shifted and scaled abscissae, SKIP pairs, damping types, frequency lists, a zero
// scale, and a repeated table ID that replaces the earlier points.
TEST_F(BulkReadTest, TableForms)
{
    // Table 10 appears twice with different points, and tables 6, 7, 8, 11 and 12 have no data
    // lines, so they must still become functions, with no points.
    ReadDeck("BEGIN BULK\n" + Card({"TABLED1", "1", "", "", "", "", "", "", "", "+A"}) +
             Card({"+A", "0.0", "0.0", "1.0", "100.0", "ENDT"}) +
             Card({"TABLED2", "2", "2.0", "", "", "", "", "", "", "+B"}) +
             Card({"+B", "0.", "5.", "SKIP", "9.", "1.", "6.", "ENDT"}) +
             Card({"TABLEM3", "3", "100.", "10.", "", "", "", "", "", "+C"}) + Card({"+C", "1.", "7.", "ENDT"}) +
             Card({"TABLEM3", "4", "100.", "", "", "", "", "", "", "+D"}) + Card({"+D", "1.", "7.", "ENDT"}) +
             Card({"TABDMP1", "5", "CRIT", "", "", "", "", "", "", "+E"}) + Card({"+E", "1.", "0.02", "ENDT"}) +
             Card({"TABDMP1", "6", "Q"}) + Card({"TABDMP1", "7", ""}) + Card({"TABLES1", "8"}) +
             Card({"FREQ", "9", "10.0", "", "20.0", "", "", "", "", "+F"}) + Card({"+F", "30.0"}) +
             Card({"TABLED1", "10", "", "", "", "", "", "", "", "+G"}) + Card({"+G", "0.", "1.", "ENDT"}) +
             Card({"TABLED1", "10", "", "", "", "", "", "", "", "+H"}) + Card({"+H", "5.", "6.", "ENDT"}) +
             Card({"TABRND1", "11"}) + Card({"TABLEST", "12"}) + "ENDDATA\n");
    struct Case {
        int32_t id;
        const char* title;
        int32_t type;
        PointList points;
    };
    // Table 2 shifts by 2, so 0 and 1 become 2 and 3, and its SKIP pair is dropped. Table 3 gives
    // 1 x 10 + 100 = 110. Table 4 has a blank scale and keeps no points. Table 7 has a blank
    // damping type and becomes structural damping. Each frequency of list 9 gets the value 1, and
    // the blank fields between them add no point.
    const Case cases[] = {
        {1, "NASTRAN TABLED1", FUNC_VS_TIME, {{0., 0.}, {1., 100.}}},
        {2, "NASTRAN TABLED2", FUNC_VS_TIME, {{2., 5.}, {3., 6.}}},
        {3, "NASTRAN TABLEM3", FUNC_VS_TEMPERATURE, {{110., 7.}}},
        {4, "NASTRAN TABLEM3", FUNC_VS_TEMPERATURE, {}},
        {5, "NASTRAN TABDMP1", FUNC_CRIT_DAMP_VS_FREQ, {{1., 0.02}}},
        {6, "NASTRAN TABDMP1", FUNC_Q_DAMP_VS_FREQ, {}},
        {7, "NASTRAN TABDMP1", FUNC_STRUCT_DAMP_VS_FREQ, {}},
        {8, "NASTRAN TABLES1", FUNC_STRESS_VS_STRAIN, {}},
        {9, "NASTRAN SOLUTION FREQ", FUNC_VS_FREQUENCY, {{10., 1.}, {20., 1.}, {30., 1.}}},
        {10, "NASTRAN TABLED1", FUNC_VS_TIME, {{5., 6.}}},
        {11, "NASTRAN TABRND1", FUNC_VS_FREQUENCY, {}},
        {12, "NASTRAN TABLEST", FUNC_FUNCTION_VS_TEMP, {}},
    };
    for (const Case& c : cases) {
        // Func fails the test for a missing function, which an empty expected point list would not
        // reveal.
        const FunctionRecord f = Func(c.id);
        EXPECT_STREQ(f.title, c.title) << c.id;
        EXPECT_EQ(f.funcType, c.type) << c.id;
        EXPECT_EQ(Points(c.id), c.points) << c.id;
    }
}

// Zero and negative moduli where values are derived: every stored value stays finite.
TEST_F(BulkReadTest, DegenerateModuliStayFinite)
{
    // Each card aims at a divisor: a ratio of -1 makes 2 (1 + nu) zero for material 2, and
    // materials 5, 6, 8 and 9 have zero moduli where ratios between directions are formed.
    // Materials 4 and 7 have no constants at all.
    ReadDeck("BEGIN BULK\n" + Card({"MAT1", "1", "0.", "", "0."}) + Card({"MAT1", "2", "100.", "", "-1."}) +
             Card({"MAT1", "3", "-100.", "", "0.3"}) + Card({"MAT2", "4"}) + Card({"MAT3", "5", "1.", "0.", "0."}) +
             Card({"MAT8", "6", "0.", "0.", "0.5"}) + Card({"MAT9", "7"}) + Card({"MAT8", "8", "1.", "0.", "0.3"}) +
             Card({"MAT3", "9", "0.", "2.", "3.", "0.2", "0.2", "0.2"}) + "ENDDATA\n");
    // The deck must define every ID from 1 to 9. A missing one would leave a zeroed record, which
    // is finite, and only the check inside Matl would report it.
    for (int32_t id = 1; id <= 9; ++id) {
        const MaterialRecord m = Matl(id);
        for (int32_t k = 0; k < MATL_VALUES; ++k)
            EXPECT_TRUE(std::isfinite(m.value[k])) << "material " << id << " slot " << k;
    }
    // A negative modulus is not replaced by zero: G still follows from the usual formula, about
    // -38.46.
    EXPECT_NEAR(Matl(3).value[3], -100. / 2.6, 1e-9);
}
