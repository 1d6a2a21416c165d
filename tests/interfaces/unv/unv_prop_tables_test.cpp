// The universal file's physical property tables: every property type that has a family code
// written and read back into an empty model within the format's losses, and the older list
// dataset and numbered entries that are miscounted, out of range or cut short.
#include <cmath>
#include <string>
#include <vector>

#include "core/lists/entity_store.h"
#include "core/records/property_record.h"
#include "tests/interfaces/unv/unv_fixture.h"

namespace {

void PtClearProperties() { Db_DeleteAllSets(DBT_PROPERTY); }

PropertyRecord PtNewProperty(int32_t type)
{
    PropertyRecord p;
    Ent_InitRecord(DBT_PROPERTY, &p);
    p.propType = type;
    return p;
}

bool PtNear9(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b)); }

std::string PtHead(int32_t a, int32_t b, int32_t c)
{
    char line[48];
    std::snprintf(line, sizeof line, "%10d%10d%10d\n", a, b, c);
    return line;
}

std::string PtReals(std::initializer_list<double> values)
{
    std::string s;
    int32_t k = 0;
    for (double v : values) {
        char field[24];
        std::snprintf(field, sizeof field, "%15.6E", v);
        s += field;
        if (++k % 5 == 0) s += "\n";
    }
    if (k % 5 != 0) s += "\n";
    return s;
}

}  // namespace

TEST_F(UnvTest, EveryPropertyTypeWithAFamilyCodeComesBack)
{
    // Type, what the reader makes of it, the values that travel, the flag byte that travels with it: a
    // spring's axial flag (optionB), a beam's tapered flag (optionA).
    struct Case {
        int32_t type, readAs;
        std::vector<int32_t> values;
        uint8_t flag;
    };
    const Case cases[] = {
        {ELEM_ROD, ELEM_ROD, {7}, 0},
        {ELEM_BAR, ELEM_BEAM, {7}, 0},
        {ELEM_TUBE, ELEM_TUBE, {7}, 0},
        {ELEM_BEAM, ELEM_BEAM, {7, 27}, 1},
        {ELEM_SPRING, ELEM_SPRING, {0, 1}, 1},  // stiffness and damping
        {ELEM_SPRING, ELEM_SPRING, {0, 1}, 0},
        {ELEM_CURVED_BEAM, ELEM_CURVED_BEAM, {7}, 0},
        {ELEM_MEMBRANE, ELEM_PLANE_STRAIN, {0, 7}, 0},
        {ELEM_PLATE, ELEM_PLATE, {0, 1, 2, 3, 7, 8, 9, 10, 11}, 0},
        {ELEM_PLANE_STRAIN_PARABOLIC, ELEM_PLANE_STRAIN, {0, 7}, 0},
        {ELEM_AXISYMMETRIC, ELEM_AXISYMMETRIC, {}, 0},
        {ELEM_SOLID, ELEM_SOLID, {}, 0},
        {ELEM_MASS, ELEM_MASS, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 0},
        {ELEM_CURVED_TUBE, ELEM_CURVED_TUBE, {7}, 0},
    };
    int32_t id = 0;
    for (const Case& c : cases) {
        ++id;
        PropertyRecord p = PtNewProperty(c.type);
        if (c.type == ELEM_SPRING)
            p.optionB = c.flag;
        else
            p.optionA = c.flag;
        for (int32_t k : c.values) p.value[k] = 1.25 * (k + 1) + 0.001 * id;
        std::snprintf(p.title, sizeof p.title, "Prop %d", id);
        if (c.type == ELEM_MASS) p.csys = 0;
        // A plate bending with its own material, without transverse shear or coupling material.
        if (c.type == ELEM_PLATE) p.materialSlot[0] = 0, p.materialSlot[1] = -1, p.materialSlot[2] = 0;
        ASSERT_TRUE(Db_Write(id, &p));
    }
    // A gap gets no table.
    PropertyRecord gap = PtNewProperty(ELEM_GAP);
    ASSERT_TRUE(Db_Write(99, &gap));
    const std::string text = WriteModel("props.unv");
    EXPECT_NE(text.find("\r\n  2437\r\n"), std::string::npos);
    std::vector<PropertyRecord> before(id + 1);
    for (int32_t i = 1; i <= id; ++i) ASSERT_TRUE(Db_Read(i, &before[i]));
    ClearModel();
    PtClearProperties();
    ASSERT_TRUE(Unv_ReadFile(File("props.unv").c_str()));
    EXPECT_FALSE(Db_RecordExists(DBT_PROPERTY, SET_MAIN, 99));
    for (int32_t i = 1; i <= id; ++i) {
        const Case& c = cases[i - 1];
        PropertyRecord after{};
        ASSERT_TRUE(Db_Read(i, &after)) << i;
        EXPECT_EQ(after.propType, c.readAs) << i;
        char title[40];
        std::snprintf(title, sizeof title, "Prop %d (%d)", i, i);
        EXPECT_STREQ(after.title, title) << i;
        for (int32_t k : c.values) EXPECT_TRUE(PtNear9(after.value[k], before[i].value[k])) << i << " value " << k;
        if (c.type == ELEM_SPRING) EXPECT_EQ(after.optionB, c.flag) << i;
        if (c.type == ELEM_PLATE) {
            for (int32_t k = 0; k < 3; ++k) EXPECT_EQ(after.materialSlot[k], before[i].materialSlot[k]) << "slot " << k;
        }
    }
}

TEST_F(UnvTest, PropertyTablesMiscountedOutOfRangeOrCutShort)
{
    // 2437: a mass table with P23 and a system number no ID can be; a rod table with an entry numbered past 807 and one whose
    // count later disagrees; a table with ID 0; a plate table whose entry count runs past the end.
    const std::string mass =
        PtHead(1, 161, 2) + "Mass\n" + PtHead(23, 2, 1) + PtReals({4.5}) + PtHead(56, 2, 1) + PtReals({2.9e31});
    const std::string rod = PtHead(2, 10, 3) + "Rod\n" + PtHead(900, 2, 1) + PtReals({9}) + PtHead(25, 2, 1) +
                            PtReals({0.5}) + PtHead(25, 2, 2) + PtReals({7, 8});
    const std::string unnumbered = PtHead(0, 10, 1) + "Nobody\n" + PtHead(25, 2, 1) + PtReals({1});
    const std::string cut = PtHead(3, 90, 2000000000) + "Plate\n" + PtHead(1, 2, 4) + PtReals({1, 2, 3, 4});
    ASSERT_TRUE(ReadText(Dataset(2437, mass + rod + unnumbered + cut)));
    PropertyRecord p{};
    ASSERT_TRUE(Db_Read(1, &p));
    EXPECT_EQ(p.propType, ELEM_MASS);
    EXPECT_EQ(p.value[7], 4.5);
    EXPECT_EQ(p.value[11], 4.5);
    EXPECT_EQ(p.value[12], 4.5);
    EXPECT_EQ(p.csys, 0);
    ASSERT_TRUE(Db_Read(2, &p));
    EXPECT_EQ(p.value[7], 0.5) << "the later entry of another count is read past";
    EXPECT_STREQ(p.title, "Rod");
    EXPECT_FALSE(Db_RecordExists(DBT_PROPERTY, SET_MAIN, 0));
    EXPECT_FALSE(Db_RecordExists(DBT_PROPERTY, SET_MAIN, 3)) << "a table cut short";
    // 789: 72 values of which 70 are kept, then a line without a point starts the next table.
    PtClearProperties();
    std::string many;
    for (int32_t i = 0; i < 14; ++i) many += PtReals({1.0 * i, 2.0, 3.0, 4.0, 5.0});
    many += PtReals({6.0, 7.0});
    const std::string old = PtHead(4, 22, 0) + "Old beam\n" + many + PtHead(5, 133, 0) + "Old spring\n" +
                            PtReals({250.0}) + PtHead(6, 100, 0) + "Old solid\n";
    ASSERT_TRUE(ReadText(Dataset(789, old)));
    ASSERT_TRUE(Db_Read(4, &p));
    EXPECT_EQ(p.propType, ELEM_BEAM);
    EXPECT_EQ(p.value[7], 2.0) << "r6 and r7: the second line's second and third values";
    EXPECT_EQ(p.value[27], 3.0);
    ASSERT_TRUE(Db_Read(5, &p));
    EXPECT_EQ(p.propType, ELEM_SPRING);
    EXPECT_EQ(p.optionB, 1) << "a translational spring";
    EXPECT_EQ(p.value[0], 250.0);
    ASSERT_TRUE(Db_Read(6, &p));
    EXPECT_EQ(p.propType, ELEM_SOLID);
}
