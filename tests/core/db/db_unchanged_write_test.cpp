// A rewrite of a record with the bytes it already holds leaves its page clean; every other write
// (other bytes, a record not there, statistics tracked, a page of an older journal stamp) stores
// as a plain write does. A walk's read that clears the record's leading counters gives and stores
// what a read followed by such a rewrite of the cleared record does.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/db/db_unchanged_write.h"
#include "core/entity_types.h"
#include "tests/core/db/db_fixture.h"

namespace {

int g_unchangedWrites = 0;
bool UnchangedCountWrites(int32_t op, const char*, uint64_t, size_t)
{
    if (op == CFB_IO_WRITE) ++g_unchangedWrites;
    return true;
}

// Flushes the cache and tells whether that wrote anything (1) or not (0).
int UnchangedFlushWrites()
{
    g_unchangedWrites = 0;
    Cfb_SetIoHook(UnchangedCountWrites);
    const bool flushed = Db_FlushCache();
    Cfb_SetIoHook(nullptr);
    EXPECT_TRUE(flushed);
    return g_unchangedWrites > 0 ? 1 : 0;
}

}  // namespace

TEST_F(DbTest, ARewriteOfTheSameBytesLeavesItsPageCleanAndOtherWritesStore)
{
    struct Case {
        const char* name;
        int32_t id;            // records 1 to 20 exist
        bool otherBytes, tracking, olderStamp;
        int pageWrites;        // at the flush after the rewrite
    } cases[] = {
        {"the same bytes", 5, false, false, false, 0},
        {"other bytes", 5, true, false, false, 1},
        {"a record not there", 21, false, false, false, 1},
        {"statistics tracked", 5, false, true, false, 1},
        {"a page of an older stamp", 5, false, false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelDirect_Reset();
        Db_RegisterAllRecordSizes();
        Create();
        Db_SetTracking(false, false);
        for (int32_t id = 1; id <= 20; id++) ASSERT_TRUE(Write(DBT_NODE, 1, id, Pattern(DBT_NODE, 1, id).data()));
        ASSERT_TRUE(Db_FlushCache());
        if (c.olderStamp) ++*g_db.stampCell;
        Db_SetTracking(c.tracking, false);
        const std::vector<uint8_t> data = Pattern(DBT_NODE, 1, c.id, c.otherBytes ? 1 : 0);
        ASSERT_TRUE(Db_WriteBytesUnlessSame(DBT_NODE, 1, c.id, data.data(), 0));
        EXPECT_EQ(UnchangedFlushWrites(), c.pageWrites);
        ASSERT_TRUE(Reopen());
        std::vector<uint8_t> got;
        ASSERT_TRUE(Read(DBT_NODE, 1, c.id, &got));
        EXPECT_EQ(got, data);
        EXPECT_EQ(Db_Audit(), 0);
    }
}

// The in-place walks' tests start each case from a new model with nodes 1 to 20 flushed to disk,
// made by stored(id), then the stamp and the tracking the case asks for.
class DbInPlaceTest : public DbTest {
protected:
    template <typename F> void FreshNodes(F stored, bool olderStamp, bool tracking)
    {
        ModelDirect_Reset();
        Db_RegisterAllRecordSizes();
        Create();
        Db_SetTracking(false, false);
        for (int32_t id = 1; id <= 20; id++) ASSERT_TRUE(Write(DBT_NODE, SET_MAIN, id, stored(id).data()));
        ASSERT_TRUE(Db_FlushCache());
        if (olderStamp) ++*g_db.stampCell;
        Db_SetTracking(tracking, false);
    }
};

TEST_F(DbInPlaceTest, AReadClearingCountersStoresWhatAReadAndARewriteWould)
{
    constexpr int32_t COUNTER_BYTES = 12;
    struct Case {
        const char* name;
        int32_t id;  // records 1 to 20 exist
        bool countersSet, tracking, olderStamp;
        bool found;
        int pageWrites;  // at the flush after the read
    } cases[] = {
        {"counters zero", 5, false, false, false, true, 0},
        {"counters set", 5, true, false, false, true, 1},
        {"a record not there", 21, false, false, false, false, 0},
        {"counters zero on a page of an older stamp", 5, false, false, true, true, 1},
        {"counters set with statistics tracked", 5, true, true, false, true, 1},
        {"counters zero with statistics tracked", 5, false, true, false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto stored = [&](int32_t id) {
            std::vector<uint8_t> r = Pattern(DBT_NODE, SET_MAIN, id);
            if (!c.countersSet) std::memset(r.data(), 0, COUNTER_BYTES);
            return r;
        };
        FreshNodes(stored, c.olderStamp, c.tracking);
        const int32_t size = Db_RecordSize(DBT_NODE);
        std::vector<uint8_t> record(static_cast<size_t>(size), 0xEE);
        EXPECT_EQ(Db_ReadClearingCounters(DBT_NODE, SET_MAIN, c.id, record.data(), size, COUNTER_BYTES), c.found);
        std::vector<uint8_t> want(static_cast<size_t>(size), 0);
        if (c.found) {
            want = stored(c.id);
            std::memset(want.data(), 0, COUNTER_BYTES);
        }
        EXPECT_EQ(record, want);
        EXPECT_EQ(UnchangedFlushWrites(), c.pageWrites);
        ASSERT_TRUE(Reopen());
        std::vector<uint8_t> got;
        EXPECT_EQ(Read(DBT_NODE, SET_MAIN, c.id, &got), c.found);
        if (c.found) EXPECT_EQ(got, want);
        EXPECT_EQ(Db_Audit(), 0);
    }
}

// A counter raised in place gives what the adjustment through a read and a rewrite gives: the same
// answer, the same record, the same pages (their journal stamps too), a page written back exactly
// when the adjustment writes one.
TEST_F(DbInPlaceTest, ACounterRaisedInPlaceStoresWhatTheAdjustmentWould)
{
    struct Case {
        const char* name;
        int32_t id;  // records 1 to 20 exist
        int32_t kind;
        bool tracking, olderStamp;
    } cases[] = {
        {"a node named by elements", 5, DBT_ELEMENT, false, false},
        {"on a page of an older stamp", 5, DBT_ELEMENT, false, true},
        {"a record not there", 21, DBT_ELEMENT, false, false},
        {"statistics tracked", 5, DBT_ELEMENT, true, false},
        {"a kind that raises no counter", 5, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        struct Outcome {
            bool found;
            std::vector<uint8_t> record, pages;
            int pageWrites;
        } outcome[2];
        for (int inPlace = 0; inPlace < 2; ++inPlace) {
            FreshNodes([](int32_t id) { return Pattern(DBT_NODE, SET_MAIN, id); }, c.olderStamp, c.tracking);
            Outcome& o = outcome[inPlace];
            o.found = inPlace ? Db_AddToRefCount(DBT_NODE, SET_MAIN, c.id, c.kind, 7)
                              : Db_AdjustRefCounts(DBT_NODE, SET_MAIN, c.id, 0, 1, c.kind, 7);
            o.pageWrites = UnchangedFlushWrites();
            o.pages.assign(static_cast<size_t>(Db_DataSize()), 0);
            size_t got = 0;
            ASSERT_EQ(Cfb_ReadStream(g_db.data, 0, o.pages.data(), o.pages.size(), &got), CFB_OK);
            ASSERT_TRUE(Reopen());
            Read(DBT_NODE, SET_MAIN, c.id, &o.record);
            EXPECT_EQ(Db_Audit(), 0);
        }
        EXPECT_EQ(outcome[1].found, outcome[0].found);
        EXPECT_EQ(outcome[1].record, outcome[0].record);
        EXPECT_EQ(outcome[1].pageWrites, outcome[0].pageWrites);
        EXPECT_TRUE(outcome[1].pages == outcome[0].pages);
    }
    // The counter the elements raise in a node did change.
    ModelDirect_Reset();
    Db_RegisterAllRecordSizes();
    Create();
    const std::vector<uint8_t> before = Pattern(DBT_NODE, 1, 5);
    ASSERT_TRUE(Write(DBT_NODE, SET_MAIN, 5, before.data()));
    ASSERT_TRUE(Db_AddToRefCount(DBT_NODE, SET_MAIN, 5, DBT_ELEMENT, 7));
    std::vector<uint8_t> got;
    ASSERT_TRUE(Read(DBT_NODE, SET_MAIN, 5, &got));
    const size_t at = static_cast<size_t>(Db_CounterIndex(DBT_ELEMENT, DBT_NODE)) * 4;
    int32_t was, now;
    std::memcpy(&was, before.data() + at, 4);
    std::memcpy(&now, got.data() + at, 4);
    EXPECT_EQ(now, was + 7);
}
