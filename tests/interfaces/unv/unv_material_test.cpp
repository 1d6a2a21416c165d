// The universal file's material dataset: isotropic, orthotropic and anisotropic materials with a
// temperature table written and read back into an empty model within the format's losses, and
// material datasets that are short, miscounted or name what the reader does not use.
#include <cmath>
#include <string>
#include <vector>

#include "core/lists/entity_store.h"
#include "core/records/function_record.h"
#include "core/records/material_record.h"
#include "tests/interfaces/unv/unv_fixture.h"

namespace {

// The points are stored in a set numbered like the function, which is how MatPoints finds them
// again. x is the temperature and y the factor on the material's value.
void MatPutFunction(int32_t id, const std::vector<std::pair<double, double>>& points)
{
    FunctionRecord f;
    Ent_InitRecord(DBT_FUNCTION, &f);
    f.funcType = FUNC_VS_TEMPERATURE;
    std::snprintf(f.title, sizeof f.title, "E vs T");
    ASSERT_TRUE(Db_Write(id, &f));
    int32_t k = 0;
    for (const auto& [x, y] : points) {
        // Point IDs start at 1, in the order given.
        FunctionPointRecord p{x, y};
        ASSERT_TRUE(Db_Write(++k, &p, id));
    }
}

std::vector<std::pair<double, double>> MatPoints(int32_t function)
{
    std::vector<std::pair<double, double>> out;
    FunctionPointRecord p{};
    // Starting from 0 puts the walk before the first point. A function without points gives an
    // empty list.
    int32_t id = 0;
    while (Db_ReadNext(&id, &p, function)) out.emplace_back(p.x, p.y);
    return out;
}

// Starts from the initialised record, so values a test leaves alone hold their defaults. The tests
// also use such a record as the expected result for a value the reader must not touch. A title too
// long for its field is cut.
MaterialRecord MatNewMaterial(int32_t type, const char* title)
{
    MaterialRecord m;
    Ent_InitRecord(DBT_MATERIAL, &m);
    m.matlType = type;
    std::snprintf(m.title, sizeof m.title, "%s", title);
    return m;
}

void MatClearMaterials()
{
    // Functions and their points go along with the materials; otherwise those of an earlier pass
    // would be found again or counted with the new ones.
    for (int32_t type :
         {int32_t(DBT_MATERIAL), int32_t(DBT_MATERIAL_FUNCTIONS), int32_t(DBT_FUNCTION), int32_t(DBT_FUNCTION_POINT)})
        Db_DeleteAllSets(type);
}

// The named units of the inch system carry their own constants, a few parts in ten million
// from the system's factors; SI converts exactly.
double s_tolerance = 1e-12;
// The tolerance is relative above 1 and absolute below: at 1e-6, 7850 may be off by 0.00785 and
// 0.3 by 0.000001.
bool MatNear(double a, double b) { return std::fabs(a - b) <= s_tolerance * std::max(1.0, std::fabs(b)); }

// A material dataset from its property blocks and default lines (the material ID and title fixed).
std::string MaterialDataset(int32_t id, int32_t blocks, const std::string& properties, const std::string& defaults,
                            const std::string& types = "         1  REFERENCE ENTITIES\n         1  MATERIAL TYPES\n"
                                                       "FEM                                     ISOTROPIC MATERIALS\n")
{
    // The number of blocks is written as given and not counted from the properties, which lets a
    // caller state a wrong one. The properties hold the data, while the default lines name the
    // ones the material uses, so a block missing from them has no effect on the material.
    const std::string eq(80, '='), dash(80, '-');
    char head[64];
    std::snprintf(head, sizeof head, "%10d  Plain\n", id);
    std::string s = eq + "\nMATERIAL\n" + eq + "\n" + head;
    s += "         0  LINE(S) OF TEXT\n         0  MATERIAL CLASS(ES)\n         0  MATERIAL ATTRIBUTE(S)\n";
    s += "         0  MATERIAL COMPONENT(S)\n         0  MATERIAL SPECIFICATION(S)\n" + dash + "\n";
    s += "         0  MATERIAL VARIABLE(S)\n" + dash + "\n";
    char count[48];
    std::snprintf(count, sizeof count, "%10d  MATERIAL PROPERT(IES)\n", blocks);
    s += count + dash + "\n" + properties + "DEFAULT MATERIAL PROPERT(IES):\n" + defaults + dash + "\n" + types + eq +
         "\n";
    return UnvTest::Dataset(1710, s);
}

// Reals three to a line in fields of 25 columns.
std::string MatReals(std::initializer_list<double> values)
{
    // The line breaks after each third value, and the check after the loop closes only a line left
    // open: three values make one line, four make two, and an empty list gives an empty string.
    std::string s;
    int32_t k = 0;
    for (double v : values) {
        char field[32];
        std::snprintf(field, sizeof field, "%25.17E", v);
        s += field;
        if (++k % 3 == 0) s += "\n";
    }
    if (k % 3 != 0) s += "\n";
    return s;
}

std::string MatScalar(const std::string& name, const std::string& value)
{
    // The value must come without its newline, since one is added here; callers cut a MatReals
    // line to its 25 columns. Padding the eight letters of PRESSURE with 32 blanks puts the unit
    // name in column 41.
    std::string s = name + "\n         1  VERSION NUMBER\n         0  LINE(S) OF TEXT\nDIMENSIONS AND UNITS:\n";
    s += std::string("PRESSURE") + std::string(32, ' ') + "PASCAL\nCONSTANT\n" + value + "\n" + std::string(80, '-') +
         "\n";
    return s;
}

std::string MatDefault(const std::string& name)
{
    char line[96];
    // The name takes 40 columns, the version label 10 and the number 10.
    std::snprintf(line, sizeof line, "%-40s%-10s%10i\n", name.c_str(), "VERSION :", 1);
    return line;
}

// Factors of 1 leave the numbers in the material blocks unscaled, so the tests can expect them
// back as typed.
std::string MatSiUnits()
{
    char head[48];
    std::snprintf(head, sizeof head, "%10i%-20s%10i\n", 1, "Meter (newton)", 1);
    return UnvTest::Dataset(164, head + MatReals({1, 1, 1}) + MatReals({273.15}));
}

}  // namespace

TEST_F(UnvTest, MaterialsOfEveryKindComeBackWithinTheFormatsLosses)
{
    // Isotropic with a temperature table on E, orthotropic 2-D, anisotropic 2-D.
    MaterialRecord iso = MatNewMaterial(MATL_ISOTROPIC, "Steel");
    // Pairs of value index and value, the index held as a double and cast back below. Indices 53
    // and 55 are left out on purpose: they come back as copies of 52 and 54, here 4e8 and 3e8.
    const double isoValues[][2] = {{0, 2.1e11},  {3, 8.1e10}, {6, 0.3},    {36, 1.2e-5}, {42, 45.0}, {48, 460.0},
                                   {49, 7850.0}, {50, 0.02},  {51, 293.0}, {52, 4e8},    {54, 3e8},  {56, 2e8}};
    for (const auto& v : isoValues) iso.value[static_cast<int32_t>(v[0])] = v[1];
    // Differs from the default, so that the check after reading can tell a value that was not read
    // from one that was.
    iso.value[100] = 5.0;
    ASSERT_TRUE(Db_Write(1, &iso));
    // The factor 1.0 sits at 300, which is only 7 away from the 293 in value 51, while 250 is 43
    // away. That keeps E itself at 2.1e11 after the round trip; moving the points or the reference
    // temperature changes what has to be expected.
    MatPutFunction(7, {{250.0, 1.1}, {300.0, 1.0}, {400.0, 0.9}});
    MaterialFunctionRecord isoFn{};
    // Slot 0 of the function record belongs to value 0, the modulus E.
    isoFn.function[0] = 7;
    ASSERT_TRUE(Db_Write(1, &isoFn));
    MaterialRecord ortho = MatNewMaterial(MATL_ORTHO_2D, "");
    // Each index gets its own number, 1000.125 up to 9000.125, so two values swapped on the way
    // show up.
    for (int32_t k = 0; k <= 8; ++k) ortho.value[k] = 1000.0 * (k + 1) + 0.125;
    ortho.value[36] = 1e-6;
    ortho.value[39] = 2e-6;
    ortho.value[41] = 3e-6;
    ortho.value[53] = 11.0;
    ortho.value[55] = 12.0;
    ASSERT_TRUE(Db_Write(2, &ortho));
    MaterialRecord aniso = MatNewMaterial(MATL_ANISO_2D, "Laminate with a long title");
    // The 3 taken off tests the digits written: for index 29 the tolerance of 1e-12 allows about
    // 0.03, so a value rounded to 2.9e10 would fail in the first unit system.
    for (int32_t k = 9; k <= 29; ++k) aniso.value[k] = 1.0e9 * k - 3.0;
    for (int32_t k = 36; k <= 47; ++k) aniso.value[k] = 0.5 * k;
    ASSERT_TRUE(Db_Write(3, &aniso));

    // The temperature mode changes together with the unit system, so two combinations run. Each
    // pass destroys the model and the end of the loop puts the materials back, because the next
    // pass writes them again.
    for (int32_t system : {1, 7}) {
        UnvWriteOptions o;
        Unv_DefaultWriteOptions(&o);
        o.unitSystem = system;
        o.temperatureMode = system == 1 ? 1 : 2;
        s_tolerance = system == 1 ? 1e-12 : 1e-6;
        const std::string text = WriteModel("mat.unv", &o);
        EXPECT_NE(text.find("MODULUS OF ELASTICITY"), std::string::npos);
        // Read after the write and before the clearing, and indexed by material ID, so slot 0
        // stays unused.
        MaterialRecord before[4];
        for (int32_t id = 1; id <= 3; ++id) ASSERT_TRUE(Db_Read(id, &before[id]));
        ClearModel();
        // Materials, functions and points must be gone before the read, or the records compared
        // below could be the old ones.
        MatClearMaterials();
        ASSERT_TRUE(Unv_ReadFile(File("mat.unv").c_str())) << system;
        MaterialRecord after[4];
        for (int32_t id = 1; id <= 3; ++id) ASSERT_TRUE(Db_Read(id, &after[id])) << id;
        EXPECT_STREQ(after[1].title, "Steel (1)");
        // The title had 26 characters and comes back with 25, leaving no room for the ID that
        // "Steel (1)" gained.
        EXPECT_STREQ(after[3].title, "Laminate with a long titl");
        EXPECT_EQ(after[1].matlType, MATL_ISOTROPIC);
        EXPECT_EQ(after[2].matlType, MATL_ORTHO_3D) << "2-D orthotropic comes back 3-D";
        EXPECT_EQ(after[3].matlType, MATL_ANISO_3D);
        // Value 0 is left to the check beside its table, and value 100 lies outside this range and
        // has its own check.
        for (int32_t k = 1; k < 57; ++k) {
            // An isotropic material's Y allowables come back as its X allowables.
            const double want = k == 53 ? before[1].value[52] : k == 55 ? before[1].value[54] : before[1].value[k];
            EXPECT_TRUE(MatNear(after[1].value[k], want)) << system << " value " << k << " " << after[1].value[k];
        }
        // E has its table: the value and the factors on it as they were (the factor is 1 at the
        // point nearest the reference temperature).
        EXPECT_TRUE(MatNear(after[1].value[0], 2.1e11)) << system << " " << after[1].value[0];
        EXPECT_EQ(after[1].value[100], MatNewMaterial(0, "").value[100]) << "heat generation is not read";
        MaterialFunctionRecord fn{};
        ASSERT_TRUE(Db_Read(1, &fn));
        // The function may come back under another number than 7, so its points are looked up by
        // the number the material now refers to.
        ASSERT_GT(fn.function[0], 0);
        const auto points = MatPoints(fn.function[0]);
        ASSERT_EQ(points.size(), 3u);
        const double xs[] = {250.0, 300.0, 400.0}, ys[] = {1.1, 1.0, 0.9};
        // The size asserted above keeps these accesses within the list.
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_TRUE(MatNear(points[i].first, xs[i])) << system << " " << points[i].first;
            EXPECT_TRUE(MatNear(points[i].second, ys[i])) << system << " " << points[i].second;
        }
        // Material 2 went out without a table, so reading must not leave it a function record
        // either.
        EXPECT_FALSE(Db_RecordExists(DBT_MATERIAL_FUNCTIONS, SET_MAIN, 2));
        // Only the indices filled above are compared.
        for (int32_t k : {0, 1, 2, 3, 4, 5, 6, 7, 8, 36, 39, 41, 53, 55})
            EXPECT_TRUE(MatNear(after[2].value[k], before[2].value[k])) << system << " value " << k;
        // Indices 30 to 35 were never filled by this test and are passed over.
        for (int32_t k = 9; k <= 47; ++k)
            if (k <= 29 || k >= 36)
                EXPECT_TRUE(MatNear(after[3].value[k], before[3].value[k])) << system << " value " << k;
        // Back to the model as it was for the next unit system.
        MatClearMaterials();
        ASSERT_TRUE(Db_Write(1, &iso));
        MatPutFunction(7, {{250.0, 1.1}, {300.0, 1.0}, {400.0, 0.9}});
        ASSERT_TRUE(Db_Write(1, &isoFn));
        ASSERT_TRUE(Db_Write(2, &ortho));
        ASSERT_TRUE(Db_Write(3, &aniso));
    }
}

TEST_F(UnvTest, MaterialDatasetsThatAreShortOrNameWhatIsNotUsed)
{
    // The cut to 25 columns drops the newline that MatScalar adds itself.
    const std::string e = MatScalar("MODULUS OF ELASTICITY", MatReals({2e5}).substr(0, 25));
    // Nine reals fill three lines. The reader has to step over exactly these to find the modulus
    // block behind them, which the case checks through E being 2e5.
    const std::string membrane = std::string("MEMBRANE PROPERTIES\n         1  VERSION NUMBER\n") +
                                 "         0  LINE(S) OF TEXT\nDIMENSIONS AND UNITS:\nPRESSURE\n"
                                 "         0  OVER-RIDING DIMENSION(S):\nCONSTANT\n" +
                                 MatReals({1, 2, 3, 4, 5, 6, 7, 8, 9}) + std::string(80, '-') + "\n";
    // Four temperatures and then four values, each wrapped onto a second line after three. The
    // same block serves in a case where the default list names it and in one where it does not.
    const std::string table = std::string("POISSONS RATIO\n         1  VERSION NUMBER\n") +
                              "         0  LINE(S) OF TEXT\nDIMENSIONS AND UNITS:\nDIMENSIONLESS\nTABLE\n"
                              "         1  TABLE VARIABLE(S):\n"
                              "TEMPERATURE                             KELVIN\n"
                              " VARIABLE LIMITS :    1.0E+00      4.0E+00\n"
                              "         4  POINT VALUES:\n" +
                              MatReals({1, 2, 3, 4}) + "TABLE VALUES\n" + MatReals({0.1, 0.2, 0.3, 0.4}) +
                              std::string(80, '-') + "\n";
    // A negative e or nu means that the default must have been left in place. functions is the
    // number of functions expected in the whole store, and is checked for refused datasets too.
    struct Case {
        const char* what;
        std::string text;
        bool stored;
        double e, nu;
        int32_t functions;
    };
    // Still fits a 32-bit integer, so the count parses without overflow; what makes it wrong is
    // that the dataset has far fewer lines.
    const std::string big = "2000000000";
    const Case cases[] = {
        {"plain", MaterialDataset(5, 1, e, MatDefault("MODULUS OF ELASTICITY")), true, 2e5, -1, 0},
        {"a matrix property is skipped in place",
         MaterialDataset(5, 2, membrane + e, MatDefault("MODULUS OF ELASTICITY")), true, 2e5, -1, 0},
        {"a table not in the default list leaves no function",
         MaterialDataset(5, 2, table + e, MatDefault("MODULUS OF ELASTICITY")), true, 2e5, -1, 0},
        // The value at the point nearest the reference temperature (0 here: the first), the
        // function its factors.
        {"a table in the default list",
         MaterialDataset(5, 2, table + e, MatDefault("MODULUS OF ELASTICITY") + MatDefault("POISSONS RATIO")), true,
         2e5, 0.1, 1},
        {"unknown name",
         MaterialDataset(5, 1, MatScalar("NO SUCH PROPERTY", MatReals({1}).substr(0, 25)),
                         MatDefault("NO SUCH PROPERTY")),
         true, -1, -1, 0},
        {"a block count past the dataset", MaterialDataset(5, 2000000000, e, MatDefault("MODULUS OF ELASTICITY")),
         false, 0, 0, 0},
        {"a text count past the dataset",
         Dataset(1710, std::string(80, '=') + "\nMATERIAL\n" + std::string(80, '=') + "\n         5  Plain\n" + big +
                           "  LINE(S) OF TEXT\n"),
         false, 0, 0, 0},
        {"a point count past the dataset",
         MaterialDataset(5, 1, table.substr(0, table.find("         4  POINT")) + "2000000000  POINT VALUES:\n", ""),
         false, 0, 0, 0},
        {"an ID outside the range", MaterialDataset(0, 1, e, MatDefault("MODULUS OF ELASTICITY")), false, 0, 0, 0},
    };
    // Supplies the expected numbers where a case gives -1.
    const MaterialRecord fresh = MatNewMaterial(MATL_ISOTROPIC, "");
    for (const Case& c : cases) {
        // The cases share one store, so a material 5 left by the previous case would make a
        // refused dataset look stored.
        MatClearMaterials();
        // The ID is taken from the text: a zero in the ten-column field before the title marks the
        // case with ID 0, and the others use 5.
        const int32_t id = c.text.find("         0  Plain") != std::string::npos ? 0 : 5;
        // The units come first so that they are known when the material is read, and an empty
        // dataset follows so that the material's end is not the end of the file. The verdict comes
        // from the store, not from the return value.
        ReadText(MatSiUnits() + c.text + Dataset(2411, ""));
        MaterialRecord m{};
        EXPECT_EQ(Db_Read(id, &m), c.stored) << c.what;
        EXPECT_EQ(Db_CountRecords(DBT_FUNCTION), c.functions) << c.what;
        // A refused material leaves m without content to compare.
        if (!c.stored) continue;
        EXPECT_EQ(m.value[0], c.e < 0 ? fresh.value[0] : c.e) << c.what;
        EXPECT_EQ(m.value[6], c.nu < 0 ? fresh.value[6] : c.nu) << c.what;
        EXPECT_STREQ(m.title, "Plain") << c.what;
    }
}
