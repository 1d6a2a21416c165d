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

// The walks over whole types read their records a batch at a time while clearing their counters,
// and raise one counter of many records at once: each must store what its one-record form does,
// record by record in the same order (the records handed out, the pages and their journal stamps,
// the header's statistics, a page written back exactly when the one-record form writes one).
class DbManyRecordsTest : public DbTest {
protected:
    static constexpr int32_t NODES = 150;  // three pages of nodes, IDs 60 to 70 left out
    static constexpr int32_t COUNTER_BYTES = 12;

    struct Outcome {
        std::vector<int32_t> ids;
        std::vector<uint8_t> handed, pages;
        int32_t highest = 0, lowest = 0, nextFree = 0;
        int pageWrites = 0;
    };

    void Nodes(bool pastCache, bool olderStamp, bool tracking, bool someCounters = true)
    {
        ModelDirect_Reset();
        Db_RegisterAllRecordSizes();
        Create();
        Db_SetTracking(false, false);
        for (int32_t id = 1; id <= NODES; id++) {
            if (id >= 60 && id <= 70) continue;
            std::vector<uint8_t> r = Pattern(DBT_NODE, SET_MAIN, id);
            if (!someCounters || id % 7 != 0) std::memset(r.data(), 0, COUNTER_BYTES);  // most already zero
            ASSERT_TRUE(Write(DBT_NODE, SET_MAIN, id, r.data()));
        }
        ASSERT_TRUE(Db_FlushCache());
        if (pastCache) ASSERT_TRUE(Reopen());
        if (olderStamp) ++*g_db.stampCell;
        Db_SetTracking(tracking, false);
    }
    void Finish(Outcome* o)
    {
        const ModelHeader* h = Db_Header();
        o->highest = h->highestId[DBT_NODE];
        o->lowest = h->lowestId[DBT_NODE];
        o->nextFree = h->nextFreeId[DBT_NODE];
        o->pageWrites = UnchangedFlushWrites();
        o->pages.assign(static_cast<size_t>(Db_DataSize()), 0);
        size_t got = 0;
        ASSERT_EQ(Cfb_ReadStream(g_db.data, 0, o->pages.data(), o->pages.size(), &got), CFB_OK);
        EXPECT_EQ(Db_Audit(), 0);
    }
};

TEST_F(DbManyRecordsTest, ABatchReadClearingCountersStoresWhatReadsClearingOneByOneWould)
{
    struct Case {
        const char* name;
        bool pastCache, olderStamp, tracking, someCounters;
        int32_t batch;
    } cases[] = {
        {"pages in the cache", false, false, false, true, 512},
        {"counters all zero", false, false, false, false, 512},
        {"pages read past the cache", true, false, false, true, 512},
        {"counters all zero read past the cache", true, false, false, false, 512},
        {"batches that end inside a page", true, false, false, true, 13},
        {"pages of an older stamp", false, true, false, true, 40},
        {"counters all zero on pages of an older stamp", true, true, false, false, 40},
        {"statistics tracked", false, false, true, true, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome outcome[2];
        const int32_t size = Db_RecordSize(DBT_NODE);
        for (int batched = 0; batched < 2; ++batched) {
            Nodes(c.pastCache, c.olderStamp, c.tracking, c.someCounters);
            Outcome& o = outcome[batched];
            if (batched) {
                DbBatchCursor cursor;
                Db_StartBatch(&cursor, DBT_NODE, SET_MAIN, ID_MIN);
                std::vector<int32_t> ids(static_cast<size_t>(c.batch));
                std::vector<uint8_t> records(static_cast<size_t>(c.batch * size));
                int32_t n;
                while ((n = Db_ReadBatchClearing(&cursor, ids.data(), records.data(), c.batch, COUNTER_BYTES)) > 0) {
                    o.ids.insert(o.ids.end(), ids.begin(), ids.begin() + n);
                    o.handed.insert(o.handed.end(), records.begin(), records.begin() + n * size);
                }
                EXPECT_EQ(n, 0);
            } else {
                std::vector<uint8_t> record(static_cast<size_t>(size));
                for (int32_t id = Db_NextId(0, DBT_NODE, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1); !Id_IsNone(id);
                     id = Db_NextId(0, DBT_NODE, DB_SEEK_NEXT, SET_MAIN, id, 1)) {
                    ASSERT_TRUE(Db_ReadClearingCounters(DBT_NODE, SET_MAIN, id, record.data(), size, COUNTER_BYTES));
                    o.ids.push_back(id);
                    o.handed.insert(o.handed.end(), record.begin(), record.end());
                }
            }
            Finish(&o);
        }
        EXPECT_EQ(outcome[1].ids, outcome[0].ids);
        EXPECT_EQ(outcome[1].handed, outcome[0].handed);
        EXPECT_EQ(outcome[1].pageWrites, outcome[0].pageWrites);
        EXPECT_TRUE(outcome[1].pages == outcome[0].pages);
        EXPECT_EQ(outcome[1].ids.size(), static_cast<size_t>(NODES - 11));
    }
}

TEST_F(DbManyRecordsTest, CountersRaisedTogetherStoreWhatAdjustmentsOneByOneWould)
{
    // Existing nodes with several deltas, a node twice, records that do not exist (65, 151).
    const std::vector<int32_t> ids = {3, 4, 5, 65, 80, 80, 149, 150, 151};
    const std::vector<int32_t> deltas = {1, 2, -1, 4, 5, 6, 7, 1, 3};
    struct Case {
        const char* name;
        int32_t kind;
        bool olderStamp, tracking, oddStatistics;
    } cases[] = {
        {"nodes named by loads", DBT_LOAD, false, false, false},
        {"nodes named by elements on pages of an older stamp", DBT_ELEMENT, true, false, false},
        {"statistics tracked", DBT_LOAD, false, true, false},
        {"statistics tracked with a stale highest ID and no free ID", DBT_LOAD, false, true, true},
        {"a kind that raises no counter", 1, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome outcome[2];
        std::vector<uint8_t> found[2];
        for (int together = 0; together < 2; ++together) {
            Nodes(false, c.olderStamp, c.tracking);
            if (c.oddStatistics) {
                Db_Header()->highestId[DBT_NODE] = 10;
                Db_Header()->nextFreeId[DBT_NODE] = ID_MAX + 1;
            }
            Outcome& o = outcome[together];
            found[together].assign(ids.size(), 9);
            if (together) {
                EXPECT_EQ(Db_AddToRefCounts(DBT_NODE, SET_MAIN, c.kind, static_cast<int32_t>(ids.size()), ids.data(),
                                            deltas.data(), found[1].data()),
                          7);  // seven of the nine records exist
            } else {
                for (size_t i = 0; i < ids.size(); ++i)
                    found[0][i] = Db_AdjustRefCounts(DBT_NODE, SET_MAIN, ids[i], 0, 1, c.kind, deltas[i]) ? 1 : 0;
            }
            Finish(&o);
        }
        EXPECT_EQ(found[1], found[0]);
        EXPECT_EQ(outcome[1].highest, outcome[0].highest);
        EXPECT_EQ(outcome[1].lowest, outcome[0].lowest);
        EXPECT_EQ(outcome[1].nextFree, outcome[0].nextFree);
        EXPECT_EQ(outcome[1].pageWrites, outcome[0].pageWrites);
        EXPECT_TRUE(outcome[1].pages == outcome[0].pages);
    }
}

namespace {
bool g_failWrites = false;
bool UnchangedFailWrites(int32_t op, const char*, uint64_t, size_t) { return !(g_failWrites && op == CFB_IO_WRITE); }
}  // namespace

TEST_F(DbManyRecordsTest, CountersRaisedTogetherInIdOrderStoreWhatAdjustmentsOneByOneWould)
{
    // Rising IDs take the pages a run at a time: those in the cache there, the others read past it
    // and written back together. Records 65 and 151 do not exist, 155 lies past the last page.
    const std::vector<int32_t> ids = {3, 4, 5, 49, 50, 51, 65, 80, 99, 100, 101, 149, 150, 151, 155};
    const std::vector<int32_t> deltas = {1, 2, -1, 3, 1, 1, 4, 5, 2, 2, 2, 7, 1, 3, 1};
    struct Case {
        const char* name;
        bool pastCache, oneCached, olderStamp, failWrites;
    } cases[] = {
        {"pages in the cache", false, false, false, false},
        {"pages past the cache", true, false, false, false},
        {"one page in the cache, the others past it", true, true, false, false},
        {"pages of an older stamp past the cache", true, false, true, false},
        {"the write of the changed pages fails", true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome outcome[2];
        std::vector<uint8_t> found[2], read[2];
        for (int together = 0; together < 2; ++together) {
            Nodes(c.pastCache, c.olderStamp, false);
            if (c.oneCached) ASSERT_TRUE(Db_RecordExists(DBT_NODE, SET_MAIN, 75));
            found[together].assign(ids.size(), 9);
            if (together) {
                g_failWrites = c.failWrites;
                Cfb_SetIoHook(UnchangedFailWrites);
                EXPECT_EQ(Db_AddToRefCounts(DBT_NODE, SET_MAIN, DBT_ELEMENT, static_cast<int32_t>(ids.size()),
                                            ids.data(), deltas.data(), found[1].data()),
                          12);
                Cfb_SetIoHook(nullptr);
                g_failWrites = false;
            } else {
                for (size_t i = 0; i < ids.size(); ++i)
                    found[0][i] = Db_AdjustRefCounts(DBT_NODE, SET_MAIN, ids[i], 0, 1, DBT_ELEMENT, deltas[i]) ? 1 : 0;
            }
            // Read through the cache before it is flushed: no cached image may be older than the stream.
            for (int32_t id : {5, 50, 100, 150}) {
                std::vector<uint8_t> record;
                ASSERT_TRUE(Read(DBT_NODE, SET_MAIN, id, &record));
                read[together].insert(read[together].end(), record.begin(), record.end());
            }
            Finish(&outcome[together]);
        }
        EXPECT_EQ(found[1], found[0]);
        EXPECT_EQ(read[1], read[0]);
        EXPECT_TRUE(outcome[1].pages == outcome[0].pages);
    }
}
