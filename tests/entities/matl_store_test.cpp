// Material store: function counters follow the stored record, the function record is replaced or
// deleted, and a failed write keeps the stored records and every counter.
#include <cstring>

#include "core/records/material_record.h"
#include "entities/materials/matl_store.h"
#include "tests/entities/entity_fixture.h"

namespace {

// Stores small material records through Matl_Store, then compares the function counters, the
// stored records and the message log with numbers worked out by hand. Matl and Extra build the two
// record types, and Counts takes a snapshot that a test can compare as one vector. The counters
// belong to functions 1 to 6, so SetUp makes those functions before a test stores anything.
class MatlStoreTest : public EntityTest {
protected:
    void SetUp() override
    {
        EntityTest::SetUp();
        for (int32_t f = 1; f <= 6; ++f) Blank(DBT_FUNCTION, f);
        InstallHooks();
    }
    // Takes the function IDs slot by slot; a 0 leaves its slot without a function, and the zeroed
    // record does the same for the slots after the list. The list length is not checked, so it
    // must fit the array.
    static MaterialRecord Matl(std::initializer_list<int32_t> functions)
    {
        MaterialRecord m;
        memset(&m, 0, sizeof m);
        int s = 0;
        for (int32_t f : functions) m.function[s++] = f;
        return m;
    }
    static MaterialFunctionRecord Extra(std::initializer_list<int32_t> functions)
    {
        MaterialFunctionRecord r;
        memset(&r, 0, sizeof r);
        int s = 0;
        for (int32_t f : functions) r.function[s++] = f;
        return r;
    }
    // The material counters of functions 1 to 6.
    static std::vector<int32_t> Counts()
    {
        std::vector<int32_t> c;
        for (int32_t f = 1; f <= 6; ++f) c.push_back(Counter(DBT_FUNCTION, f, 1));
        return c;
    }
};

TEST_F(MatlStoreTest, ReplacingAMaterialMovesItsFunctionCounters)
{
    MaterialRecord a = Matl({1, 2, 2});
    ASSERT_TRUE(Matl_Store(7, &a, nullptr, false, false));
    EXPECT_EQ(Counts(), (std::vector<int32_t>{1, 2, 0, 0, 0, 0}));
    // The old slots 1, 2, 2 are released and 3 and 1 are counted, while the 0 counts for nothing.
    // Function 1 goes 1 - 1 + 1 = 1, function 2 goes 2 - 2 = 0 and function 3 goes from 0 to 1.
    MaterialRecord b = Matl({0, 3, 1});
    ASSERT_TRUE(Matl_Store(7, &b, nullptr, false, false));
    EXPECT_EQ(Counts(), (std::vector<int32_t>{1, 0, 1, 0, 0, 0}));
    EXPECT_EQ(Counter(DBT_FUNCTION, 1, 0), 0);  // the load and property counters are not touched
    EXPECT_EQ(Counter(DBT_FUNCTION, 1, 2), 0);

    // The functions come from the stored record, now {0, 3, 1}, so functions 3 and 1 drop by one
    // each.
    Matl_AdjustFunctionRefs(7, -1);
    EXPECT_EQ(Counts(), (std::vector<int32_t>{0, 0, 0, 0, 0, 0}));
    Matl_AdjustFunctionRefs(8, 1);  // no such material: nothing happens
    EXPECT_EQ(Counts(), (std::vector<int32_t>{0, 0, 0, 0, 0, 0}));
}

TEST_F(MatlStoreTest, FunctionRecordIsReplacedDeletedOrLeftAlone)
{
    // The material names no function itself, so the counters below come from the function record
    // alone.
    MaterialRecord m = Matl({});
    MaterialFunctionRecord x = Extra({4, 4, 5});
    ASSERT_TRUE(Matl_Store(7, &m, &x, true, false));
    EXPECT_EQ(Counts(), (std::vector<int32_t>{0, 0, 0, 2, 1, 0}));

    ASSERT_TRUE(Matl_Store(7, &m, nullptr, false, false));  // none given: the stored one stays
    EXPECT_TRUE(Db_RecordExists(DBT_MATERIAL_FUNCTIONS, 1, 7));
    EXPECT_EQ(Counts(), (std::vector<int32_t>{0, 0, 0, 2, 1, 0}));

    MaterialFunctionRecord y = Extra({6});
    ASSERT_TRUE(Matl_Store(7, &m, &y, true, false));
    EXPECT_EQ(Counts(), (std::vector<int32_t>{0, 0, 0, 0, 0, 1}));

    ASSERT_TRUE(Matl_Store(7, &m, &y, false, false));  // given but not to be written: deleted
    EXPECT_FALSE(Db_RecordExists(DBT_MATERIAL_FUNCTIONS, 1, 7));
    EXPECT_EQ(Counts(), (std::vector<int32_t>{0, 0, 0, 0, 0, 0}));
}

TEST_F(MatlStoreTest, FailedWriteLosesNothing)
{
    MaterialRecord a = Matl({1, 2});
    a.value[0] = 100;
    MaterialFunctionRecord x = Extra({5});
    ASSERT_TRUE(Matl_Store(7, &a, &x, true, false));
    const std::vector<int32_t> before = Counts();

    // From here writes fail, for the replacement of material 7 and for the new material 8. The
    // announcement is asked for as well, so the unchanged line count shows that a failed store
    // stays silent.
    failWrites() = true;
    MaterialRecord b = Matl({3});
    MaterialFunctionRecord y = Extra({6});
    const int32_t lines = Msg_LineCount();
    EXPECT_FALSE(Matl_Store(7, &b, &y, true, true));
    EXPECT_EQ(Counts(), before);
    EXPECT_EQ(Msg_LineCount(), lines);
    MaterialRecord stored;
    ASSERT_TRUE(Get(DBT_MATERIAL, 1, 7, &stored));
    EXPECT_EQ(stored.value[0], 100.0);
    EXPECT_EQ(stored.function[0], 1);
    MaterialFunctionRecord storedExtra;
    ASSERT_TRUE(Get(DBT_MATERIAL_FUNCTIONS, 1, 7, &storedExtra));
    EXPECT_EQ(storedExtra.function[0], 5);
    EXPECT_FALSE(Matl_Store(8, &b, nullptr, false, false));
    EXPECT_FALSE(Db_RecordExists(DBT_MATERIAL, 1, 8));
    EXPECT_EQ(Counts(), before);
}

TEST_F(MatlStoreTest, AnnounceAndExtraRefsOfTheStoredRecord)
{
    MaterialRecord m = Matl({});
    MaterialFunctionRecord x = Extra({0, 0, 2});
    const int32_t lines = Msg_LineCount();
    ASSERT_TRUE(Matl_Store(3, &m, &x, true, true));
    EXPECT_EQ(Msg_LineCount(), lines + 1);
    EXPECT_EQ(LastLineFlags(), MSGF_HILITE);
    // Storing counted function 2 once; the step of 2 then gives 1 + 2 = 3.
    Matl_AdjustExtraFunctionRefs(3, 2);
    EXPECT_EQ(Counter(DBT_FUNCTION, 2, 1), 3);
}

}  // namespace
