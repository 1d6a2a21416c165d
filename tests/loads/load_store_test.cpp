// Load and temperature stores: new IDs, the counters a replaced record gives back, write failures,
// kinds outside the table, and the recount of Update Database as the judge of the counting rules.
#include <cstring>

#include "core/records/load_record.h"
#include "loads/loads/load_store.h"
#include "tests/loads/load_fixture.h"

namespace {

using LoadStoreTest = LoadTest;

TEST_F(LoadStoreTest, NewIdsFollowTheHighestOrTakeTheLowestFree)
{
    LoadSet(1, "A");
    LoadRecord f = Load(1, 5, 1.0);
    ASSERT_TRUE(Load_StoreRecord(1, 0, &f, false));
    ASSERT_TRUE(Load_StoreRecord(1, -1, &f, false));
    EXPECT_EQ(Ids(DBT_LOAD, 1), (std::vector<int32_t>{1, 2}));
    ASSERT_TRUE(Load_StoreRecord(1, ID_MAX, &f, false));
    ASSERT_TRUE(Load_StoreRecord(1, 0, &f, false));
    EXPECT_EQ(Ids(DBT_LOAD, 1), (std::vector<int32_t>{1, 2, 3, ID_MAX}));
    EXPECT_EQ(Counter(DBT_NODE, 5, 0), 4);
}

TEST_F(LoadStoreTest, ReplacingMovesEveryCounterTheRecordsName)
{
    LoadSet(1, "A");
    LoadRecord force = Load(1, 5, 1.0);
    force.function[0] = 1;
    ASSERT_TRUE(Load_StoreRecord(1, 3, &force, false));
    LoadRecord flux = Load(10, 6, 2.0);
    flux.entity2 = 9;
    flux.function2[2] = 2;
    ASSERT_TRUE(Load_StoreRecord(1, 3, &flux, false));
    EXPECT_EQ(Counter(DBT_NODE, 5, 0), 0);
    EXPECT_EQ(Counter(DBT_NODE, 6, 0), 1);
    EXPECT_EQ(Counter(DBT_NODE, 9, 0), 1);
    EXPECT_EQ(Counter(DBT_FUNCTION, 1, 0), 0);
    EXPECT_EQ(Counter(DBT_FUNCTION, 2, 0), 1);

    // A convection names a material, counted on its property counter; a replacement gives it back.
    LoadRecord conv = Load(45, 2, 10.0);
    conv.entity2 = 1;
    ASSERT_TRUE(Load_StoreRecord(1, 4, &conv, false));
    EXPECT_EQ(Counter(DBT_MATERIAL, 1, 0), 1);
    EXPECT_EQ(Counter(DBT_ELEMENT, 2, 0), 1);
    LoadRecord pressure = Load(42, 2, 3.0);
    ASSERT_TRUE(Load_StoreRecord(1, 4, &pressure, false));
    EXPECT_EQ(Counter(DBT_MATERIAL, 1, 0), 0);
    EXPECT_EQ(Counter(DBT_ELEMENT, 2, 0), 1);

    // A temperature kept in a load record counts its function but no entity.
    LoadRecord temp = Load(43, 3, 80.0);
    temp.function[2] = 3;
    ASSERT_TRUE(Load_StoreRecord(1, 5, &temp, false));
    EXPECT_EQ(Counter(DBT_ELEMENT, 3, 0), 0);
    EXPECT_EQ(Counter(DBT_FUNCTION, 3, 0), 1);
}

TEST_F(LoadStoreTest, FailedWriteKeepsTheOldRecordAndEveryCounter)
{
    LoadSet(1, "A");
    LoadRecord force = Load(1, 5, 1.0);
    force.function[1] = 1;
    ASSERT_TRUE(Load_StoreRecord(1, 1, &force, false));
    TemperatureRecord t{};
    t.temperature = 20.0;
    t.function = 2;
    ASSERT_TRUE(Load_StoreTemperature(DBT_NODAL_TEMP, 1, 7, &t));
    const RefCounters before = ReadCounters();

    failAfter() = 0;
    LoadRecord other = Load(2, 8, 5.0);
    EXPECT_FALSE(Load_StoreRecord(1, 1, &other, false));
    TemperatureRecord t2 = t;
    t2.function = 3;
    EXPECT_FALSE(Load_StoreTemperature(DBT_NODAL_TEMP, 1, 7, &t2));
    EXPECT_EQ(ReadCounters(), before);
    LoadRecord stored;
    ASSERT_TRUE(Get(DBT_LOAD, 1, 1, &stored));
    EXPECT_EQ(stored.entity, 5);
}

TEST_F(LoadStoreTest, TemperatureStoredTwiceKeepsOneReference)
{
    LoadSet(1, "A");
    TemperatureRecord t{};
    t.temperature = 20.0;
    ASSERT_TRUE(Load_StoreTemperature(DBT_NODAL_TEMP, 1, 7, &t));
    t.temperature = 30.0;
    ASSERT_TRUE(Load_StoreTemperature(DBT_NODAL_TEMP, 1, 7, &t));
    ASSERT_TRUE(Load_StoreTemperature(DBT_ELEM_TEMP, 1, 2, &t));
    EXPECT_EQ(Ids(DBT_NODAL_TEMP, 1), (std::vector<int32_t>{7}));
    EXPECT_EQ(Counter(DBT_NODE, 7, 0), 1);
    EXPECT_EQ(Counter(DBT_ELEMENT, 2, 0), 1);
    EXPECT_FALSE(Load_StoreTemperature(DBT_LOAD, 1, 7, &t));  // not a temperature type
}

TEST_F(LoadStoreTest, UnknownKindsAndOptionBytesAreStoredUnchanged)
{
    LoadSet(1, "A");
    for (int32_t kind : {0, 23, 999, -5, 1000000}) {
        LoadRecord r = Load(kind, 5, 1.5, 2.5, 3.5);
        r.option[0] = 0xEE;
        r.reserved54[1] = 0x77;
        r.function[4] = 4;
        r.csys = 1;
        ASSERT_TRUE(Load_StoreRecord(1, 0, &r, true));
        LoadRecord back;
        ASSERT_TRUE(Get(DBT_LOAD, 1, Ids(DBT_LOAD, 1).back(), &back));
        EXPECT_EQ(memcmp(&back, &r, sizeof r), 0) << kind;
    }
    EXPECT_EQ(Counter(DBT_NODE, 5, 0), 0);      // no entity for a code outside the table
    EXPECT_EQ(Counter(DBT_FUNCTION, 4, 0), 5);  // its functions are counted all the same
}

// Points, curves and surfaces keep the load counter of geometric loads at their fourth word.
TEST_F(LoadStoreTest, StoredGeometricLoadsCountTheirEntities)
{
    for (int32_t id = 1; id <= 2; ++id) {
        uint8_t blank[4096] = {0};
        ASSERT_TRUE(Put(DBT_POINT, SET_MAIN, id, blank));
        ASSERT_TRUE(Put(DBT_CURVE, SET_MAIN, id, blank));
        ASSERT_TRUE(Put(DBT_SURFACE, SET_MAIN, id, blank));
    }
    LoadSet(1, "A");
    GeometryLoadRecord g;
    memset(&g, 0, sizeof g);
    struct Case {
        int32_t kind, entity, entity2, type, counter2Type;
    } cases[] = {
        {81, 1, 0, DBT_POINT, 0},
        {90, 1, 2, DBT_POINT, DBT_POINT},
        {135, 2, 1, DBT_CURVE, DBT_POINT},
        {141, 1, 1, DBT_CURVE, DBT_MATERIAL},
        {183, 2, 2, DBT_SURFACE, DBT_POINT},
    };
    for (const Case& c : cases) {
        g.load.kind = c.kind;
        g.load.entity = c.entity;
        g.load.entity2 = c.entity2;
        ASSERT_TRUE(Load_StoreGeometric(1, 0, &g, false));
    }
    EXPECT_EQ(Counter(DBT_POINT, 1, 3), 3);  // 81, 90 and the sensor of 135
    EXPECT_EQ(Counter(DBT_POINT, 2, 3), 2);  // sensor of 90 and of 183
    EXPECT_EQ(Counter(DBT_CURVE, 1, 3), 1);
    EXPECT_EQ(Counter(DBT_CURVE, 2, 3), 1);
    EXPECT_EQ(Counter(DBT_SURFACE, 2, 3), 1);
    EXPECT_EQ(Counter(DBT_MATERIAL, 1, 0), 1);
}

}  // namespace
