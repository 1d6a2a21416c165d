// Property store: recovery-point completion, the counters of every kind of property, the question
// before an unusual property is created, failed writes; type names and linear twins.
#include <cstring>

#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "entities/properties/prop_store.h"
#include "core/records/property_record.h"
#include "tests/entities/entity_fixture.h"

namespace {

// Stores properties of many types and checks the stored record, the counts raised on the
// materials, functions and coordinate system it names, the question asked first and the effect of
// a failed write. The fixture supplies blank targets for those references, and tests build a
// zeroed record, set a few fields and pass it to Prop_Store. Value completion is checked twice,
// directly through Prop_CompleteValues and again through a store. The type name and linear type
// lookups need no model and run without the fixture.
class PropStoreTest : public EntityTest {
protected:
    void SetUp() override
    {
        EntityTest::SetUp();
        // The tests refer only to materials and functions 1 to 9 and to coordinate system 5, so
        // each reference they make has a record whose counter can be read.
        for (int32_t id = 1; id <= 9; ++id) {
            Blank(DBT_MATERIAL, id);
            Blank(DBT_FUNCTION, id);
        }
        Blank(DBT_CSYS, 5);
        InstallHooks();
    }
    static PropertyRecord Prop(int32_t type)
    {
        PropertyRecord p;
        // Clears padding as well as fields, because one test compares whole records with memcmp.
        memset(&p, 0, sizeof p);
        p.propType = type;
        return p;
    }
    static std::vector<int32_t> MaterialCounts()
    {
        std::vector<int32_t> c;
        // Ids start at 1 and the vector at 0, so material 3 is found at index 2.
        for (int32_t id = 1; id <= 9; ++id) c.push_back(Counter(DBT_MATERIAL, id, 0));
        return c;
    }
    static std::vector<int32_t> FunctionCounts()
    {
        std::vector<int32_t> c;
        for (int32_t id = 1; id <= 9; ++id) c.push_back(Counter(DBT_FUNCTION, id, 2));
        return c;
    }
};

TEST_F(PropStoreTest, RecoveryPointsAreCompletedFromPointOne)
{
    struct Case {
        const char* name;
        uint8_t tapered;
        // Point 1 of end A is values 8 and 9, with points 2 to 4 following in pairs; end B starts
        // at index 20, which is value 28. From (0.5, 0.25) the other three points become (0.5,
        // -0.25), (-0.5, -0.25) and (-0.5, 0.25). Entries not listed are zero.
        double in[28];  // values 8 .. 35
        double out[28];
    } cases[] = {
        {"square from point 1", 0, {0.5, 0.25}, {0.5, 0.25, 0.5, -0.25, -0.5, -0.25, -0.5, 0.25}},
        {"point 3 given: kept as entered", 0, {0.5, 0.25, 0, 0, 1, 1}, {0.5, 0.25, 0, 0, 1, 1}},
        {"not tapered: end B never filled", 0, {1, 2}, {1, 2, 1, -2, -1, -2, -1, 2}},
        {"tapered: end B from end A", 1, {1, 2}, {1, 2, 1, -2, -1, -2, -1, 2, 0, 0,  0,  0,  0,  0,
                                                  0, 0, 0, 0,  0,  0,  1,  2, 1, -2, -1, -2, -1, 2}},
        {"tapered with its own end B point",
         1,
         {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 4},
         {1, 2, 1, -2, -1, -2, -1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 4, 3, -4, -3, -4, -3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PropertyRecord p = Prop(ELEM_BEAM);
        p.optionA = c.tapered;
        memcpy(&p.value[8], c.in, sizeof c.in);
        Prop_CompleteValues(&p);
        for (int k = 0; k < 28; ++k) EXPECT_EQ(p.value[8 + k], c.out[k]) << "value " << 8 + k;
    }
    // A blank point set stays blank, byte for byte (no negative zeros).
    PropertyRecord blank = Prop(ELEM_BAR);
    const PropertyRecord before = blank;
    Prop_CompleteValues(&blank);
    // The loop above could not show this, since -0.0 equals 0.0 as a double; mirroring a zero
    // point by negation would only show up in the bytes.
    EXPECT_EQ(memcmp(&blank, &before, sizeof blank), 0);
}

TEST_F(PropStoreTest, StoreCompletesBarsButLeavesTheCallersRecord)
{
    PropertyRecord bar = Prop(ELEM_BAR);
    bar.value[8] = 0.5;
    bar.value[9] = 0.25;
    ASSERT_TRUE(Prop_Store(1, &bar, false));
    // Value 12 is the first coordinate of point 3: it stays 0 in the caller's record and becomes
    // -0.5 in the stored one, so completion must work on a copy.
    EXPECT_EQ(bar.value[12], 0.0);
    PropertyRecord stored;
    ASSERT_TRUE(Get(DBT_PROPERTY, 1, 1, &stored));
    EXPECT_EQ(stored.value[12], -0.5);
    PropertyRecord rod = Prop(ELEM_ROD);  // not a bar or beam: values as given
    rod.value[8] = 0.5;
    ASSERT_TRUE(Prop_Store(2, &rod, false));
    ASSERT_TRUE(Get(DBT_PROPERTY, 1, 2, &stored));
    EXPECT_EQ(stored.value[10], 0.0);
}

TEST_F(PropStoreTest, CountersOfEveryKindOfProperty)
{
    struct Case {
        const char* name;
        int32_t type;
        int32_t material;
        // Which fields count depends on the type. The plate counts material 2 and slot 7 but skips
        // -1 and 0; the laminate counts material 3 once per ply, so three times; the link counts
        // its slots but not material 9; the beam counts material 8 but neither its slot nor value
        // 41.
        std::vector<int32_t> slots;
        // Pairs of value index and content. Some types keep a function id in a value, as a double:
        // the mass's 3.4 in value 20 counts function 3.
        std::vector<std::pair<int, double>> values;
        std::vector<int32_t> materials;  // counts of materials 1 .. 9
        std::vector<int32_t> functions;  // counts of functions 1 .. 9
        int32_t csys;                    // count on coordinate system 5
    } cases[] = {
        {"plate", ELEM_PLATE, 2, {-1, 0, 7}, {}, {0, 1, 0, 0, 0, 0, 1, 0, 0}, {}, 0},
        {"laminate plies", ELEM_LAMINATE, 0, {3, 3, 3, 0, 4}, {}, {0, 0, 3, 1, 0, 0, 0, 0, 0}, {}, 0},
        {"link with view factor",
         ELEM_LINK,
         9,
         {1, 0, 0, 2},
         {{41, 6.0}},
         {1, 1, 0, 0, 0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0, 1, 0, 0, 0},
         0},
        {"mass", ELEM_MASS, 1, {4}, {{20, 3.4}}, {0, 0, 0, 1, 0, 0, 0, 0, 0}, {0, 0, 1, 0, 0, 0, 0, 0, 0}, 1},
        {"contact pair",
         ELEM_CONTACT_PAIR,
         0,
         {8, 9},
         {{46, 1}, {53, 2}, {104, 3}, {105, 4}, {106, 5}, {107, 6}},
         {0, 0, 0, 0, 0, 0, 0, 1, 1},
         {1, 1, 1, 1, 1, 1, 0, 0, 0},
         0},
        {"solid", ELEM_SOLID_PARABOLIC, 6, {1}, {}, {0, 0, 0, 0, 0, 1, 0, 0, 0}, {}, 1},
        {"gap", ELEM_GAP, 6, {1}, {}, {}, {}, 1},
        {"spring", ELEM_SPRING, 6, {}, {}, {}, {}, 0},
        {"slide line", ELEM_SLIDE_LINE, 6, {}, {}, {}, {}, 1},
        {"code 35 counts its material", 35, 5, {}, {}, {0, 0, 0, 0, 1, 0, 0, 0, 0}, {}, 0},
        {"beam", ELEM_BEAM, 8, {2}, {{41, 2}}, {0, 0, 0, 0, 0, 0, 0, 1, 0}, {}, 0},
    };
    int32_t id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counters keep growing from case to case in the same model, so each case is judged by its
        // rise over these starting counts.
        const std::vector<int32_t> m0 = MaterialCounts(), f0 = FunctionCounts();
        const int32_t c0 = Counter(DBT_CSYS, 5, 4);
        PropertyRecord p = Prop(c.type);
        p.material = c.material;
        // Set for every case, so a zero in the last column shows that the type ignores its
        // coordinate system.
        p.csys = 5;
        for (size_t s = 0; s < c.slots.size(); ++s) p.materialSlot[s] = c.slots[s];
        for (const auto& [k, v] : c.values) p.value[k] = v;
        // A fresh id each time makes every store a creation, with no earlier record's references
        // mixed into the difference.
        ASSERT_TRUE(Prop_Store(id++, &p, false));
        std::vector<int32_t> m = MaterialCounts(), f = FunctionCounts();
        for (int k = 0; k < 9; ++k) {
            // An empty list in the table means that no count may change.
            EXPECT_EQ(m[k] - m0[k], c.materials.empty() ? 0 : c.materials[k]) << "material " << k + 1;
            EXPECT_EQ(f[k] - f0[k], c.functions.empty() ? 0 : c.functions[k]) << "function " << k + 1;
        }
        EXPECT_EQ(Counter(DBT_CSYS, 5, 4) - c0, c.csys);
    }
}

TEST_F(PropStoreTest, UnusualTypesAskOnceBeforeTheyAreCreated)
{
    PropertyRecord plot = Prop(ELEM_PLOT_ONLY);
    answers() = {ENT_ASK_NO};
    EXPECT_FALSE(Prop_Store(1, &plot, true));
    EXPECT_FALSE(Db_RecordExists(DBT_PROPERTY, 1, 1));
    answers() = {ENT_ASK_YES};
    EXPECT_TRUE(Prop_Store(1, &plot, true));
    EXPECT_TRUE(Prop_Store(1, &plot, true));  // exists now: no question
    // Three stores but two questions: the refused one and the accepted one asked, the repeat on an
    // existing property did not.
    EXPECT_EQ(asked(), (std::deque<int32_t>{15047, 15047}));

    // Without anyone to answer, the question counts as unanswered and the property is not made.
    Entities_Reset();
    // Id 2 is still free, which matters because an existing property is stored without the
    // question.
    PropertyRecord rigid = Prop(ELEM_RIGID);
    EXPECT_FALSE(Prop_Store(2, &rigid, false));
    EXPECT_FALSE(Db_RecordExists(DBT_PROPERTY, 1, 2));
}

TEST_F(PropStoreTest, FailedWriteRaisesNothing)
{
    PropertyRecord p = Prop(ELEM_PLATE);
    p.material = 3;
    failWrites() = true;
    // Baseline for both stores below: the failed one must add no message line and the successful
    // one exactly one.
    const int32_t lines = Msg_LineCount();
    EXPECT_FALSE(Prop_Store(1, &p, true));
    // References may be counted only once the write has succeeded, otherwise material 3 would stay
    // marked as used by a property that does not exist.
    EXPECT_EQ(Counter(DBT_MATERIAL, 3, 0), 0);
    EXPECT_EQ(Msg_LineCount(), lines);
    failWrites() = false;
    EXPECT_TRUE(Prop_Store(1, &p, true));
    EXPECT_EQ(Counter(DBT_MATERIAL, 3, 0), 1);
    EXPECT_EQ(Msg_LineCount(), lines + 1);
}

TEST(PropTypes, NamesAndLinearTwins)
{
    struct Case {
        // The linear type is one lower for 12, 16, 18, 22, 24 and 26 and otherwise the type
        // itself, so parity is no guide: 10 and 28 stay as they are. Codes 0, 35 and -3 share name
        // 20225 and pass through unchanged.
        int32_t type, name, linear;
    } cases[] = {
        {0, 20225, 0},   {1, 20226, 1},   {9, 20429, 9},   {10, 20430, 10}, {11, 20234, 11}, {12, 20234, 11},
        {16, 20237, 15}, {18, 20239, 17}, {19, 20427, 19}, {22, 20241, 21}, {24, 20245, 23}, {26, 20247, 25},
        {27, 20249, 27}, {28, 20243, 28}, {29, 20250, 29}, {30, 20428, 30}, {31, 20236, 31}, {32, 21178, 32},
        {33, 21528, 33}, {34, 22433, 34}, {35, 20225, 35}, {-3, 20225, -3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Prop_TypeNameId(c.type), c.name) << c.type;
        EXPECT_EQ(Prop_LinearType(c.type), c.linear) << c.type;
    }
}

}  // namespace
