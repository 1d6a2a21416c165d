// Unit conversion factors (derivation, inversion, the factor file and its refusals) and the
// conversion of a model: record fields by their dimension, and a cantilever that CalculiX solves
// before and after converting m/N/kg/s to mm/N/t/s.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "core/model_header.h"
#include "core/records/element_record.h"
#include "core/records/function_record.h"
#include "core/records/load_record.h"
#include "core/records/material_record.h"
#include "core/records/property_record.h"
#include "entities/units/units_convert.h"
#include "entities/units/units_factors.h"
#include "entity_fixture.h"
#include "tests/support/ccx_deck.h"

namespace {

// Each test starts from the table t with every base and derived factor at 1 and every offset at 0,
// sets the few base factors it needs, and calls Units_Derive before it reads or applies derived
// factors. A test that converts a model first stores its records through Put and reads them back
// through Get afterwards.
class UnitsTest : public EntityTest {
protected:
    UnitFactorTable t{};
    void SetUp() override
    {
        EntityTest::SetUp();
        Units_Reset(&t);
        Units_Reset();
    }
    // Binary mode keeps the line ends exactly as the case spells them, "\n" or "\r\n". The stream
    // is a temporary, so it is flushed and closed before the path is returned and a loader sees
    // the whole text.
    std::string File(const char* name, const std::string& text)
    {
        const std::string path = dir + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Static, with a parameter that hides the member t, so that a table local to a test can be
    // checked too. The comparisons are exact: a reset must store 1 and 0, not values derived close
    // to them.
    static bool IsReset(UnitFactorTable& t)
    {
        for (int32_t k = 0; k < UNITS_BASE; ++k)
            if (t.BaseFactor(k) != 1.0 || t.BaseOffset(k) != 0.0) return false;
        for (int32_t k = 0; k < UNITS_DERIVED; ++k)
            if (t.Factor(k) != 1.0 || t.Offset(k) != 0.0) return false;
        return true;
    }
};

TEST_F(UnitsTest, DerivedFactorsOfCommonSystems)
{
    // Inch, pound-force, second, pound-mass, Fahrenheit, BTU to millimetre ... in SI where asked.
    t.BaseFactor(UNIT_L) = 25.4;
    t.BaseFactor(UNIT_F) = 4.4482216152605;
    t.BaseFactor(UNIT_M) = 0.45359237;
    t.BaseFactor(UNIT_TEMP) = 5.0 / 9.0;
    // The offset is added after scaling, new = old * 5/9 - 160/9: 32 F gives 17.78 - 17.78 = 0 C
    // and 212 F gives 117.78 - 17.78 = 100 C.
    t.BaseOffset(UNIT_TEMP) = -160.0 / 9.0;
    t.BaseFactor(UNIT_E) = 1055.056;
    Units_Derive(&t);
    EXPECT_DOUBLE_EQ(t.Factor(UD_LENGTH), 25.4);
    EXPECT_DOUBLE_EQ(t.Factor(UD_FORCE), 4.4482216152605);
    // Pressure is force over length squared: 4.44822 / 25.4^2 = 0.00689476 N per square
    // millimetre. The 1e6 turns that into Pa, since the new length unit here is the millimetre.
    EXPECT_NEAR(t.Factor(UD_PRESSURE) * 1e6, 6894.757, 1e-3) << "psi to Pa with lengths in metres";
    EXPECT_DOUBLE_EQ(t.Factor(UD_MASS), 0.45359237);
    EXPECT_NEAR(t.Factor(UD_TEMPERATURE), 5.0 / 9.0, 1e-15);
    EXPECT_NEAR(t.Offset(UD_TEMPERATURE), -160.0 / 9.0, 1e-13);
    // Expansion is per degree, so it takes the reciprocal of the temperature factor. It depends on
    // a temperature difference, which is why the temperature offset must not leak into it.
    EXPECT_NEAR(t.Factor(UD_THERMAL_EXPANSION), 9.0 / 5.0, 1e-14);
    EXPECT_EQ(t.Offset(UD_THERMAL_EXPANSION), 0.0);
    // BTU/(h ft F) and BTU/(lb F) with hours and feet.
    UnitFactorTable h = t;
    // The copy keeps pound-mass, Fahrenheit and BTU from t; only length and time change.
    // Conductivity is then 1055.056 / (3600 * 0.3048 * 5/9) = 1.7307, and specific heat, free of
    // both, 1055.056 / (0.45359237 * 5/9) = 4186.8.
    h.BaseFactor(UNIT_L) = 0.3048;
    h.BaseFactor(UNIT_T) = 3600.0;
    Units_Derive(&h);
    EXPECT_NEAR(h.Factor(UD_CONDUCTIVITY), 1.730735, 1e-6);
    EXPECT_NEAR(h.Factor(UD_SPECIFIC_HEAT), 4186.8, 1e-2);
    // Metres to millimetres.
    Units_Reset(&t);
    t.BaseFactor(UNIT_L) = 1000.0;
    Units_Derive(&t);
    EXPECT_DOUBLE_EQ(t.Factor(UD_AREA), 1e6);
    EXPECT_DOUBLE_EQ(t.Factor(UD_INERTIA), 1e12);
    EXPECT_DOUBLE_EQ(t.Factor(UD_PRESSURE), 1e-6);
    // Mass is left at 1, so density changes by 1 / 1000^3 alone.
    EXPECT_DOUBLE_EQ(t.Factor(UD_DENSITY), 1e-9);
    EXPECT_DOUBLE_EQ(t.Factor(UD_VELOCITY), 1000.0);
    // Invert: factor 0.5 offset 10 -> 2 and -20.
    Units_Reset(&t);
    t.BaseFactor(UNIT_TEMP) = 0.5;
    t.BaseOffset(UNIT_TEMP) = 10.0;
    // Solving new = 0.5 * old + 10 for old gives old = 2 * new - 20: the factor becomes its
    // reciprocal and the offset is negated and divided by the old factor.
    Units_Invert(&t);
    EXPECT_EQ(t.BaseFactor(UNIT_TEMP), 2.0);
    EXPECT_EQ(t.BaseOffset(UNIT_TEMP), -20.0);
}

TEST_F(UnitsTest, SavedTableLoadsBackAndInvertsTwiceToItself)
{
    t.BaseFactor(UNIT_L) = 25.4;
    t.BaseFactor(UNIT_F) = 4.4482216152605;
    t.BaseFactor(UNIT_TEMP) = 5.0 / 9.0;
    t.BaseOffset(UNIT_TEMP) = -160.0 / 9.0;
    Units_Derive(&t);
    const std::string plain = dir + "/plain.cf";
    ASSERT_TRUE(Units_SaveFactors(plain.c_str(), &t));
    std::ifstream in(plain, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(" Version 7.1 Conversion Factor Library\r\n"), std::string::npos);
    // Derived factors that equal what the base factors give are not written, as loading derives
    // them again. A derived value gets a line of its own only when it has been overridden, as
    // density is below.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 7) << "the header and the six base lines only";

    // Set after Units_Derive, because deriving again would compute density from the base factors
    // and lose the override.
    t.Factor(UD_DENSITY) = 3.5;
    t.Offset(UD_DENSITY) = 0.25;
    const std::string path = dir + "/table.cf";
    ASSERT_TRUE(Units_SaveFactors(path.c_str(), &t));
    text = std::string((std::istreambuf_iterator<char>(std::ifstream(path, std::ios::binary).rdbuf())), {});
    UnitFactorTable back;
    ASSERT_TRUE(Units_LoadFactors(path.c_str(), &back)) << text;
    // The tolerance is purely relative, so an entry that is 0, such as most offsets, has to come
    // back as exactly 0.
    for (int32_t k = 0; k < UNITS_TABLE_SIZE; ++k) EXPECT_NEAR(back.v[k], t.v[k], 1e-9 * std::fabs(t.v[k])) << k;
    UnitFactorTable twice = back;
    Units_Invert(&twice);
    Units_Invert(&twice);
    // Here the 1 in the tolerance leaves room for rounding in entries that are 0, since the
    // offsets go through two divisions.
    for (int32_t k = 0; k < UNITS_TABLE_SIZE; ++k)
        EXPECT_NEAR(twice.v[k], back.v[k], 1e-12 * (1 + std::fabs(back.v[k])));
}

TEST_F(UnitsTest, BadFilesAreRefusedWithTheTableReset)
{
    const std::string header = "TARKO Version 7.1 Conversion Factor Library\n";
    const std::string base = "1000 0\n1 0\n1 0\n1 0\n1 0\n1 0\n";
    struct Case {
        const char* name;
        std::string text;
        // The extra lines after the six base lines read "index factor offset", with indices 0 to
        // 25. 2147483648 is one more than the largest int32_t, so it must not wrap into a negative
        // or valid index. The older version also carries "\r\n" line ends, which must be accepted.
        bool accepted;
    } cases[] = {
        {"good with an override", header + base + "17 2.5 0\n", true},
        {"older version", "X Version 5.3 Conversion Factor Library\r\n" + base, true},
        {"wrong kind", "TARKO Version 7.1 Material Library\n" + base, false},
        {"index above 25", header + base + "26 1 0\n", false},
        {"huge index", header + base + "2147483648 1 0\n", false},
        {"negative index", header + base + "-1 1 0\n", false},
        {"missing offset", header + base + "3 1\n", false},
        {"text in a base line", header + "1000 zero\n" + base, false},
        {"overlong line", header + base + "3 1 0" + std::string(400, '0') + "\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = File("case.cf", c.text);
        // A value that is neither 1 nor 0 shows that a refused load really resets the table, and
        // that an accepted one overwrites it.
        for (double& v : t.v) v = 7.0;
        const int32_t lines = Msg_LineCount();
        EXPECT_EQ(Units_LoadFactors(path.c_str(), &t), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(t.BaseFactor(UNIT_L), 1000.0);
            continue;
        }
        EXPECT_TRUE(IsReset(t));
        EXPECT_GT(Msg_LineCount(), lines);
        // This flag hides the string of the same name for the rest of the loop body. A bad header
        // is reported by one closing line, whereas a bad data line is followed by a second message
        // that quotes it.
        const bool header = std::string(c.name) == "wrong kind";
        // The line read is named whole: a long one goes on over the next lines of the window.
        int32_t said = Msg_LineCount();
        while (!header && said > lines + 1 && Line(said).rfind("Unable to read the line \"", 0) != 0) --said;
        EXPECT_NE(Line(said - (header ? 0 : 1)).find("is not a valid"), std::string::npos);
        if (!header) {
            EXPECT_EQ(Line(said).rfind("Unable to read the line \"", 0), 0u) << Line(said);
        }
    }
    UnitFactorTable good;
    ASSERT_TRUE(Units_LoadFactors(File("o.cf", header + base + "17 2.5 0.5\n").c_str(), &good));
    EXPECT_EQ(good.Factor(UD_DENSITY), 2.5);
    EXPECT_EQ(good.Offset(UD_DENSITY), 0.5);
    // The override replaces density only; area is still derived from the length factor, 1000^2.
    EXPECT_DOUBLE_EQ(good.Factor(UD_AREA), 1e6);
    // A mass factor of 0 derives infinite factors (energy per mass): refused, the table reset.
    UnitFactorTable zero;
    for (double& v : zero.v) v = 7.0;
    EXPECT_FALSE(Units_LoadFactors(File("z.cf", header + "1 0\n1 0\n1 0\n0 0\n1 0\n1 0\n").c_str(), &zero));
    EXPECT_TRUE(IsReset(zero));
}

// Fields of each family against their dimension, metres to millimetres and Celsius to Kelvin.
TEST_F(UnitsTest, ConvertScalesEveryFieldByItsDimension)
{
    InstallHooks();
    Node(1, 1, 2, 3);
    MaterialRecord m{};
    m.value[0] = 2.0e11;
    m.value[49] = 7850;
    m.value[51] = 20;
    m.value[52] = 4e8;
    m.value[84] = 1e9;
    m.value[85] = 2.5e8;
    m.value[91] = 400;
    ASSERT_TRUE(Put(DBT_MATERIAL, 1, 1, &m));
    // The same record is stored again as material 2, so the two differ only in this flag and in
    // value[52]. That makes the flag the sole reason why one limit is scaled and the other kept.
    m.flag[0] = 1;  // strain limits stay
    m.value[52] = 0.002;
    ASSERT_TRUE(Put(DBT_MATERIAL, 1, 2, &m));
    PropertyRecord plate{}, beam{}, gap{};
    plate.propType = ELEM_PLATE;
    plate.value[0] = 0.01;
    beam.propType = ELEM_BEAM;
    beam.value[18] = 1e-9;
    gap.propType = ELEM_GAP;
    gap.value[1] = 5e6;
    ASSERT_TRUE(Put(DBT_PROPERTY, 1, 1, &plate));
    ASSERT_TRUE(Put(DBT_PROPERTY, 1, 2, &beam));
    ASSERT_TRUE(Put(DBT_PROPERTY, 1, 3, &gap));
    Blank(DBT_LOAD_SET, 1);
    LoadRecord dist{};
    dist.kind = 41;
    dist.value[0] = 100;
    dist.value[1] = 200;
    ASSERT_TRUE(Put(DBT_LOAD, 1, 1, &dist));
    GeometryLoadRecord corners{};
    corners.load.kind = 178;
    corners.load.option[0] = 1;
    for (int k = 0; k < 4; ++k) corners.load.value[k] = 1e6 * (k + 1);
    ASSERT_TRUE(Put(DBT_GEOM_LOAD, 1, 1, &corners));
    FunctionRecord f13{}, f1{};
    f13.funcType = 13;
    f1.funcType = 1;
    ASSERT_TRUE(Put(DBT_FUNCTION, 1, 1, &f13));
    ASSERT_TRUE(Put(DBT_FUNCTION, 1, 2, &f1));
    const FunctionPointRecord point{0.5, 3e8};
    // The second key is the function's ID: both functions get the same point, so differing results
    // come from their types alone. Type 13 scales y as a stress and leaves x; type 1 treats x as
    // time and leaves y.
    ASSERT_TRUE(Put(36, 1, 1, &point));
    ASSERT_TRUE(Put(36, 2, 1, &point));

    t.BaseFactor(UNIT_L) = 1000;
    t.BaseFactor(UNIT_T) = 2;
    t.BaseOffset(UNIT_T) = 1;
    t.BaseOffset(UNIT_TEMP) = 273.15;
    // Convert reads derived factors, so they must be current first. With length 1000 and force 1,
    // stress scales by 1e-6, force per length by 1e-3 and density by 1e-9.
    Units_Derive(&t);
    Units_Convert(&t);

    NodeRecord n;
    ASSERT_TRUE(Get(DBT_NODE, 1, 1, &n));
    EXPECT_DOUBLE_EQ(n.x, 1000);
    EXPECT_DOUBLE_EQ(n.z, 3000);
    MaterialRecord a, b;
    ASSERT_TRUE(Get(DBT_MATERIAL, 1, 1, &a));
    ASSERT_TRUE(Get(DBT_MATERIAL, 1, 2, &b));
    EXPECT_DOUBLE_EQ(a.value[0], 2.0e5);
    EXPECT_DOUBLE_EQ(a.value[49], 7.85e-6);
    EXPECT_DOUBLE_EQ(a.value[51], 293.15);
    EXPECT_DOUBLE_EQ(a.value[52], 400);
    EXPECT_DOUBLE_EQ(a.value[84], 1e3) << "plasticity modulus is a stress";
    EXPECT_DOUBLE_EQ(a.value[85], 250) << "yield stress";
    EXPECT_DOUBLE_EQ(a.value[91], 673.15) << "creep reference temperature";
    EXPECT_DOUBLE_EQ(b.value[52], 0.002);
    PropertyRecord p;
    ASSERT_TRUE(Get(DBT_PROPERTY, 1, 1, &p));
    EXPECT_DOUBLE_EQ(p.value[0], 10);
    ASSERT_TRUE(Get(DBT_PROPERTY, 1, 2, &p));
    // The factor is 1e18, length to the sixth power: 1e-9 * 1000^6 = 1e9.
    EXPECT_NEAR(p.value[18], 1e9, 1e-3);
    ASSERT_TRUE(Get(DBT_PROPERTY, 1, 3, &p));
    EXPECT_DOUBLE_EQ(p.value[1], 5e3) << "gap stiffness is force per length";
    LoadRecord l;
    ASSERT_TRUE(Get(DBT_LOAD, 1, 1, &l));
    EXPECT_DOUBLE_EQ(l.value[0], 0.1) << "distributed load is force per length";
    EXPECT_DOUBLE_EQ(l.value[1], 0.2);
    GeometryLoadRecord g;
    ASSERT_TRUE(Get(DBT_GEOM_LOAD, 1, 1, &g));
    for (int k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(g.load.value[k], k + 1.0) << "corner " << k + 1;
    FunctionPointRecord q;
    ASSERT_TRUE(Get(36, 1, 1, &q));
    EXPECT_EQ(q.x, 0.5);
    EXPECT_DOUBLE_EQ(q.y, 300);
    ASSERT_TRUE(Get(36, 2, 1, &q));
    // 0.5 * 2 + 1 = 2, factor first and then offset.
    EXPECT_EQ(q.x, 2.0) << "time: base factor and offset";
    EXPECT_EQ(q.y, 3e8);
}

TEST_F(UnitsTest, IdentityTableChangesNoValue)
{
    InstallHooks();
    Node(1, 1.5, -2, 3);
    PropertyRecord plate{};
    plate.propType = ELEM_PLATE;
    plate.value[0] = 0.01;
    ASSERT_TRUE(Put(DBT_PROPERTY, 1, 1, &plate));
    int scaled = 0;
    UnitsHooks hooks{};
    // The lambda captures nothing, and can reach the counter only because this pointer is static.
    // It adds 1 for a factor of exactly 1 and 100 for any other, so a total of 1 means one call
    // with the right factor.
    static int* counter;
    counter = &scaled;
    hooks.scaleSolids = [](double f) { *counter += f == 1.0 ? 1 : 100; };
    Units_SetHooks(&hooks);
    Units_Convert(&t);
    NodeRecord n;
    ASSERT_TRUE(Get(DBT_NODE, 1, 1, &n));
    EXPECT_EQ(n.x, 1.5);
    PropertyRecord p;
    ASSERT_TRUE(Get(DBT_PROPERTY, 1, 1, &p));
    EXPECT_EQ(p.value[0], 0.01);
    EXPECT_EQ(scaled, 1) << "solids are rescaled through the hook";
}

// A Brick8 cantilever in m, N, kg, s solved before and after the conversion to mm, N, t, s.
TEST_F(UnitsTest, ConvertedCantileverSolvesToTheScaledAnswer)
{
    InstallHooks();
    // 2 x 0.2 x 0.1 m in four bricks along X.
    int32_t id = 1;
    for (int i = 0; i <= 4; ++i)
        for (int j = 0; j <= 1; ++j)
            for (int k = 0; k <= 1; ++k) Node(id++, 0.5 * i, 0.2 * j, 0.1 * k);
    // Must follow the loop above, where k runs fastest, then j, then i: the far corner (4, 1, 1)
    // is 1 + 16 + 2 + 1 = 20, the last node.
    auto nodeAt = [](int i, int j, int k) { return 1 + 4 * i + 2 * j + k; };
    MaterialRecord m{};
    m.value[0] = 2.1e11;
    m.value[6] = 0.3;
    m.value[49] = 7850;
    ASSERT_TRUE(Put(DBT_MATERIAL, 1, 1, &m));
    PropertyRecord p{};
    p.propType = ELEM_SOLID;
    p.material = 1;
    ASSERT_TRUE(Put(DBT_PROPERTY, 1, 1, &p));
    for (int i = 0; i < 4; ++i) {
        ElementRecord e{};
        e.elemType = ELEM_SOLID;
        e.topology = TOPO_BRICK8;
        e.property = 1;
        // The four corners at z = 0 in order around the face, then those above them in the same
        // order; the first brick is 1, 5, 7, 3, 2, 6, 8, 4. Another order would twist the element.
        const int32_t corners[8] = {nodeAt(i, 0, 0), nodeAt(i + 1, 0, 0), nodeAt(i + 1, 1, 0), nodeAt(i, 1, 0),
                                    nodeAt(i, 0, 1), nodeAt(i + 1, 0, 1), nodeAt(i + 1, 1, 1), nodeAt(i, 1, 1)};
        std::memcpy(e.node, corners, sizeof corners);
        ASSERT_TRUE(Put(DBT_ELEMENT, 1, i + 1, &e));
    }
    Blank(DBT_LOAD_SET, 1);
    for (int32_t tip = 0; tip < 4; ++tip) {
        LoadRecord f{};
        // tip / 2 is j and tip % 2 is k, so the loads fall on nodes 17 to 20, 250 N each
        // downwards, 1000 N in all.
        f.entity = nodeAt(4, tip / 2, tip % 2);
        f.kind = 1;
        f.value[2] = -250.0;
        ASSERT_TRUE(Put(DBT_LOAD, 1, tip + 1, &f));
    }
    // Reads the loads back from the model on each call, so the second deck carries whatever the
    // conversion made of them. The supports hold directions 1 to 3 at the four nodes of the x = 0
    // end and need no scaling.
    auto deck = [&](const char* name) {
        std::vector<CcxLoad> loads;
        for (int32_t k = 1; k <= 4; ++k) {
            LoadRecord f;
            EXPECT_TRUE(Get(DBT_LOAD, 1, k, &f));
            loads.push_back({f.entity, 3, f.value[2]});
        }
        std::vector<CcxSupport> supports;
        for (int j = 0; j <= 1; ++j)
            for (int k = 0; k <= 1; ++k) supports.push_back({nodeAt(0, j, k), 1, 3});
        EXPECT_TRUE(Ccx_WriteDeck(dir, name, loads, supports));
        return Ccx_Run(dir, name);
    };
    const CcxResults before = deck("si");
    ASSERT_TRUE(before.ok) << before.log;
    t.BaseFactor(UNIT_L) = 1000;
    // Tonnes keep the system consistent: 1 t mm/s^2 = 1000 kg * 0.001 m/s^2 = 1 N, so force and
    // time stay at 1. The modulus becomes 2.1e5 and the density 7.85e-9.
    t.BaseFactor(UNIT_M) = 0.001;
    Units_Derive(&t);
    Units_Convert(&t);
    const CcxResults after = deck("mm");
    ASSERT_TRUE(after.ok) << after.log;
    ASSERT_EQ(before.displacement.size(), 20u);
    ASSERT_EQ(after.displacement.size(), 20u);
    // Makes sure the tip really moves down; two solutions of all zeros would also pass the scaled
    // comparison below.
    EXPECT_LT(before.displacement.at(nodeAt(4, 0, 0))[2], 0.0);
    for (auto& [node, u] : before.displacement)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(after.displacement.at(node)[c], 1000.0 * u[c], 1e-6 * std::fabs(1000.0 * u[c]) + 1e-12)
                << node << " " << c;
    ASSERT_EQ(before.stress.size(), after.stress.size());
    ASSERT_FALSE(before.stress.empty());
    // Stresses are matched by position, which relies on both decks listing the same elements in
    // the same order; from Pa to N/mm^2 the factor is 1e-6.
    for (size_t i = 0; i < before.stress.size(); ++i)
        for (int c = 0; c < 6; ++c)
            EXPECT_NEAR(after.stress[i][c], 1e-6 * before.stress[i][c],
                        1e-6 * std::fabs(1e-6 * before.stress[i][c]) + 1e-9);
    // The masses CalculiX finds agree as well: kilograms to tonnes.
    for (auto& [elem, mass] : before.mass) EXPECT_NEAR(after.mass.at(elem), 1e-3 * mass, 1e-6 * 1e-3 * mass);
}

}  // namespace
