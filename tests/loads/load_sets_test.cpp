// Load set copy and combine: what they write, the counters after a table of sequences judged by
// the recount of Update Database, the source-equals-target refusal and injected write failures.
#include <cmath>
#include <cstring>

#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "loads/loads/load_store.h"
#include "loads/loadsets/load_sets.h"
#include "tests/loads/load_fixture.h"

namespace {

class LoadSetsTest : public LoadTest {
protected:
    // Set 1: forces on nodes 5 and 6, a pressure per corner, a temperature on node 7 and element 2,
    // gravity and a fluid-conductivity function. Set 2: a force on node 5 and a temperature on 7.
    void TwoSets()
    {
        LoadSetRecord a;
        memset(&a, 0, sizeof a);
        strcpy(a.title, "A");
        a.accelBodyLoad = 1;
        a.accel[2] = -9.81;
        a.rotVelocity[0] = 2.0;
        a.velocityBodyLoad = 1;
        a.conductivityFunction = 4;
        a.thermalBodyLoad = 1;
        a.defaultTemperature = 15.0;
        ASSERT_TRUE(Write(DBT_LOAD_SET, SET_MAIN, 1, &a));
        Load_SetFunctionRefs(&a, 1);
        LoadRecord f = Load(1, 5, 1.0, 2.0, 3.0);
        f.function[0] = 1;
        f.value[4] = 45.0;  // phase
        ASSERT_TRUE(Load_StoreRecord(1, 0, &f, true));
        LoadRecord m = Load(2, 6, 0.0, 4.0, 0.0);
        ASSERT_TRUE(Load_StoreRecord(1, 0, &m, true));
        LoadRecord p = Load(42, 1, 1.0, 2.0, 3.0);
        p.value[3] = 4.0;
        p.option[0] = 1;
        ASSERT_TRUE(Load_StoreRecord(1, 0, &p, true));
        TemperatureRecord t{};
        t.temperature = 100.0;
        t.phase = -1.0;
        ASSERT_TRUE(Load_StoreTemperature(DBT_NODAL_TEMP, 1, 7, &t));
        ASSERT_TRUE(Load_StoreTemperature(DBT_ELEM_TEMP, 1, 2, &t));

        LoadSet(2, "B");
        LoadRecord g = Load(1, 5, 10.0, 0.0, 0.0);
        g.function[0] = 2;
        ASSERT_TRUE(Load_StoreRecord(2, 0, &g, true));
        t.temperature = 200.0;
        ASSERT_TRUE(Load_StoreTemperature(DBT_NODAL_TEMP, 2, 7, &t));
        Db_Header()->activeId[DBT_LOAD_SET] = 1;
    }
    static LoadRecord ReadLoad(int32_t set, int32_t id)
    {
        LoadRecord r;
        EXPECT_TRUE(Get(DBT_LOAD, set, id, &r));
        return r;
    }
    static LoadSetRecord ReadSet(int32_t id)
    {
        LoadSetRecord r;
        EXPECT_TRUE(Get(DBT_LOAD_SET, SET_MAIN, id, &r));
        return r;
    }
};

TEST_F(LoadSetsTest, CombineScalesLoadsKeepsFunctionsAndSumsBodyLoads)
{
    TwoSets();
    ASSERT_TRUE(Load_CombineSets(1, 3, 2.0));
    ASSERT_TRUE(Load_CombineSets(2, 3, -1.0));

    const LoadSetRecord c = ReadSet(3);
    EXPECT_STREQ(c.title, "Combined Set");
    EXPECT_DOUBLE_EQ(c.accel[2], -19.62);  // cleared first, then 2 x A
    EXPECT_DOUBLE_EQ(c.rotVelocity[0], 4.0);
    EXPECT_DOUBLE_EQ(c.defaultTemperature, 15.0);
    EXPECT_EQ(c.conductivityFunction, 4);

    // Three loads of A then one of B, never merged: node 5 carries two forces.
    EXPECT_EQ(Ids(DBT_LOAD, 3), (std::vector<int32_t>{1, 2, 3, 4}));
    const LoadRecord f = ReadLoad(3, 1);
    EXPECT_EQ(f.entity, 5);
    EXPECT_DOUBLE_EQ(f.value[0], 2.0);
    EXPECT_DOUBLE_EQ(f.value[2], 6.0);
    EXPECT_DOUBLE_EQ(f.value[4], 45.0);  // the phase is not scaled
    EXPECT_EQ(f.function[0], 1);
    const LoadRecord p = ReadLoad(3, 3);
    EXPECT_DOUBLE_EQ(p.value[3], 8.0);  // every corner
    const LoadRecord g = ReadLoad(3, 4);
    EXPECT_EQ(g.entity, 5);
    EXPECT_DOUBLE_EQ(g.value[0], -10.0);
    EXPECT_EQ(g.function[0], 2);

    // The temperature of the set combined last, unscaled.
    TemperatureRecord t;
    ASSERT_TRUE(Get(DBT_NODAL_TEMP, 3, 7, &t));
    EXPECT_DOUBLE_EQ(t.temperature, 200.0);
    EXPECT_EQ(Counter(DBT_NODE, 7, 0), 3);  // one per set that holds it
    ExpectRecountAgrees();
}

TEST_F(LoadSetsTest, CombineOfASetIntoItselfIsRefusedAndChangesNothing)
{
    TwoSets();
    const RefCounters before = ReadCounters();
    const std::vector<int32_t> loads = Ids(DBT_LOAD, 1);
    EXPECT_FALSE(Load_CombineSets(1, 1, 2.0));
    EXPECT_EQ(LastLine(), "Load Set 1 cannot be combined into itself.");
    EXPECT_EQ(Ids(DBT_LOAD, 1), loads);
    EXPECT_DOUBLE_EQ(ReadLoad(1, 1).value[0], 1.0);
    EXPECT_DOUBLE_EQ(ReadSet(1).accel[2], -9.81);
    EXPECT_EQ(ReadCounters(), before);
    EXPECT_FALSE(Load_CombineSets(9, 3, 1.0));  // no such source
    EXPECT_FALSE(Db_RecordExists(DBT_LOAD_SET, SET_MAIN, 3));
}

TEST_F(LoadSetsTest, CopyAsksAgainForAnExistingIdAndCopiesEverything)
{
    TwoSets();
    ids() = {2, 5};
    answers() = {ENT_ASK_YES};
    ASSERT_TRUE(Load_CopySetCmd(0));
    EXPECT_EQ(asked(), (std::deque<int32_t>{15062}));
    EXPECT_EQ(Db_Header()->activeId[DBT_LOAD_SET], 5);
    EXPECT_STREQ(ReadSet(5).title, "A");
    EXPECT_EQ(Ids(DBT_LOAD, 5), Ids(DBT_LOAD, 1));
    EXPECT_EQ(Ids(DBT_NODAL_TEMP, 5), (std::vector<int32_t>{7}));
    EXPECT_EQ(Ids(DBT_ELEM_TEMP, 5), (std::vector<int32_t>{2}));
    EXPECT_EQ(Counter(DBT_FUNCTION, 4, 0), 2);  // the set's own function
    EXPECT_EQ(Counter(DBT_FUNCTION, 1, 0), 2);
    ExpectRecountAgrees();

    ids().clear();  // Cancel in the ID box
    const RefCounters before = ReadCounters();
    EXPECT_FALSE(Load_CopySetCmd(0));
    EXPECT_EQ(ReadCounters(), before);
    EXPECT_EQ(Ids(DBT_LOAD_SET, SET_MAIN), (std::vector<int32_t>{1, 2, 5}));
}

TEST_F(LoadSetsTest, NoActiveSetAndNoDialogEndsCopyWithoutChange)
{
    TwoSets();
    Db_Header()->activeId[DBT_LOAD_SET] = 0;
    ids() = {5};
    EXPECT_FALSE(Load_CopySetCmd(0));
    EXPECT_FALSE(Load_EnsureActiveSet(0));
    EXPECT_EQ(Ids(DBT_LOAD_SET, SET_MAIN), (std::vector<int32_t>{1, 2}));
}

// Store, replace, copy, combine twice: after every sequence the recount finds the counters right.
TEST_F(LoadSetsTest, RecountAgreesAfterEverySequence)
{
    struct Step {
        const char* name;
        void (*run)();
    };
    const Step steps[] = {
        {"replace a force by a pressure",
         [] {
             LoadRecord p = Load(42, 3, 7.0);
             p.function[1] = 3;
             ASSERT_TRUE(Load_StoreRecord(1, 2, &p, false));
         }},
        {"replace a temperature",
         [] {
             TemperatureRecord t{};
             t.function = 2;
             ASSERT_TRUE(Load_StoreTemperature(DBT_NODAL_TEMP, 1, 7, &t));
         }},
        {"copy the active set",
         [] {
             ids() = {4};
             ASSERT_TRUE(Load_CopySetCmd(0));
         }},
        {"combine with factor 2", [] { ASSERT_TRUE(Load_CombineSets(1, 6, 2.0)); }},
        {"combine with factor -1", [] { ASSERT_TRUE(Load_CombineSets(2, 6, -1.0)); }},
        {"store into a full set",
         [] {
             LoadRecord f = Load(3, 11, 0.5);
             ASSERT_TRUE(Load_StoreRecord(6, ID_MAX, &f, false));
             ASSERT_TRUE(Load_StoreRecord(6, 0, &f, false));
         }},
    };
    TwoSets();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.run();
        ExpectRecountAgrees();
    }
}

// A write that fails inside copy or combine: the records before it stay, nothing after it is
// written, and every counter is what the recount finds.
TEST_F(LoadSetsTest, InjectedWriteFailureLeavesCountersRight)
{
    TwoSets();
    for (int32_t n = 0; n < 6; ++n) {  // copy writes six records
        SCOPED_TRACE(n);
        failAfter() = n;
        ids() = {20 + n};
        EXPECT_FALSE(Load_CopySetCmd(0));
        failAfter() = -1;
        // Copy order: set record, three loads, element then nodal temperature.
        const size_t loads = n <= 1 ? 0 : std::min<size_t>(n - 1, 3);
        EXPECT_EQ(Ids(DBT_LOAD, 20 + n).size(), loads);
        ExpectRecountAgrees();

        failAfter() = n;
        EXPECT_FALSE(Load_CombineSets(1, 40 + n, 3.0));
        failAfter() = -1;
        ExpectRecountAgrees();
    }
}

}  // namespace
