// The record interface: reads, writes, deletes, searches, statistics, counters and the change log.
#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <tuple>

#include "db_fixture.h"

TEST_F(DbTest, RecordSizesAndRecordsPerPage)
{
    struct Case {
        int32_t type, size, perPage;
    } cases[] = {
        {0, 1, 1023},  {67, 1, 1023}, {23, 4, 987}, {7, 72, 54},   {8, 232, 17},  {9, 200, 19},
        {72, 16, 246}, {33, 36, 109}, {39, 44, 89}, {32, 3840, 1}, {22, 1536, 2}, {111, 176, 22},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Db_RecordSize(c.type), c.size) << "type " << c.type;
        EXPECT_EQ(Db_RecordsPerPage(c.type), c.perPage) << "type " << c.type;
    }
    for (int32_t t = 0; t <= 111; t++) EXPECT_GT(Db_RecordSize(t), 0) << "type " << t;
    for (int32_t t = 112; t < 128; t++) EXPECT_EQ(Db_RecordSize(t), 0) << "type " << t;
}

// Every registered type: records at the first and last slot of a page, on a far page and in a
// second set survive a save, close and reopen byte for byte, and walk in order.
TEST_F(DbTest, EveryTypeRoundTripsThroughTheFile)
{
    Create(5);  // a small cache, so that blocks are written back and read again
    auto idsFor = [](int32_t t) {
        int32_t n = Db_RecordsPerPage(t);
        std::vector<int32_t> ids = {1, n, n + 1, 5000, ID_MAX};
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        return ids;
    };
    for (int32_t t = 0; t <= 111; t++)
        for (int32_t set : {1, 7})
            for (int32_t id : idsFor(t)) ASSERT_TRUE(Write(t, set, id, Pattern(t, set, id).data())) << t << "/" << id;
    ASSERT_TRUE(Reopen(5));
    std::vector<uint8_t> got;
    for (int32_t t = 0; t <= 111; t++) {
        if (t == DBT_CHANGE_LOG) continue;  // the log also holds the entries of the writes
        for (int32_t set : {1, 7}) {
            for (int32_t id : idsFor(t)) {
                ASSERT_TRUE(Read(t, set, id, &got)) << t << "/" << set << "/" << id;
                EXPECT_EQ(got, Pattern(t, set, id)) << t << "/" << set << "/" << id;
            }
            EXPECT_EQ(Walk(t, set), idsFor(t)) << "type " << t;
        }
        EXPECT_EQ(Db_NextSet(0, t, DB_SEEK_AT_OR_AFTER, 1), 1);
        EXPECT_EQ(Db_NextSet(0, t, DB_SEEK_NEXT, 1), 7);
        EXPECT_EQ(Db_NextSet(0, t, DB_SEEK_NEXT, 7), ID_NONE_UP);
    }
    // Statistics of the main set were kept and stored with the header.
    EXPECT_EQ(Db_Header()->recordCount[DBT_NODE], 5);
    EXPECT_EQ(Db_Header()->highestId[DBT_NODE], ID_MAX);
    EXPECT_EQ(Db_Header()->lowestId[DBT_NODE], 1);
}

// A random mix of writes, partial writes, deletes and set deletions over several types and sets,
// checked against a plain map after every phase and after reopening, with tiny caches.
TEST_F(DbTest, RandomOperationsMatchAReferenceModel)
{
    for (int32_t blocksPerPage : {1, 4}) {
        SCOPED_TRACE(blocksPerPage);
        ModelDirect_Reset();
        Db_RegisterAllRecordSizes();
        Create(5, blocksPerPage);
        Db_SetTracking(true, false);
        std::map<std::tuple<int32_t, int32_t, int32_t>, std::vector<uint8_t>> ref;
        std::mt19937 rng(1234 + (uint32_t)blocksPerPage);
        const int32_t types[] = {7, 8, 22, 32, 3};
        for (int32_t step = 0; step < 20000; step++) {
            int32_t t = types[rng() % 5];
            int32_t set = 1 + (int32_t)(rng() % 3);
            int32_t id = 1 + (int32_t)(rng() % 400);
            uint32_t op = rng() % 100;
            auto key = std::make_tuple(t, set, id);
            if (op < 55) {
                auto rec = Pattern(t, set, id, (uint32_t)step);
                ASSERT_TRUE(Write(t, set, id, rec.data()));
                ref[key] = rec;
            } else if (op < 65) {
                auto rec = Pattern(t, set, id, (uint32_t)step);
                int32_t len = 1 + (int32_t)(rng() % (uint32_t)Db_RecordSize(t));
                ASSERT_TRUE(Write(t, set, id, rec.data(), len));
                auto it = ref.find(key);
                std::vector<uint8_t> now = it != ref.end() ? it->second : std::vector<uint8_t>(rec.size(), 0);
                std::copy(rec.begin(), rec.begin() + len, now.begin());
                ref[key] = now;
            } else if (op < 97) {
                bool pageExists = false;
                for (auto& [k, v] : ref) {
                    auto [kt, ks, kid] = k;
                    int32_t n = Db_RecordsPerPage(t);
                    if (kt == t && ks == set && (kid - 1) / n == (id - 1) / n) pageExists = true;
                }
                EXPECT_EQ(Delete(t, set, id), pageExists);
                ref.erase(key);
            } else {
                bool had = false;
                for (auto it = ref.begin(); it != ref.end();) {
                    if (std::get<0>(it->first) == t && std::get<1>(it->first) == set) {
                        it = ref.erase(it);
                        had = true;
                    } else {
                        ++it;
                    }
                }
                EXPECT_EQ(Db_DeleteSet(t, set), had);
            }
            if (step == 10000) {
                ASSERT_TRUE(Reopen(5, blocksPerPage));
            }
        }
        for (int32_t pass = 0; pass < 2; pass++) {
            std::vector<uint8_t> got;
            for (int32_t t : types)
                for (int32_t set = 1; set <= 3; set++) {
                    std::vector<int32_t> want;
                    for (auto& [k, v] : ref)
                        if (std::get<0>(k) == t && std::get<1>(k) == set) want.push_back(std::get<2>(k));
                    ASSERT_EQ(Walk(t, set), want) << "type " << t << " set " << set;
                    for (int32_t id : want) {
                        ASSERT_TRUE(Read(t, set, id, &got));
                        ASSERT_EQ(got, ref[std::make_tuple(t, set, id)]) << t << "/" << set << "/" << id;
                    }
                    EXPECT_EQ(Db_RecordExists(t, set, 401), false);
                }
            if (pass == 0) {
                ASSERT_TRUE(Reopen(5, blocksPerPage));
            }
        }
    }
}

TEST_F(DbTest, PartialWriteIntoAFreedSlotReadsZeroBeyondTheLength)
{
    Create();
    std::vector<uint8_t> full(72, 0xAB), part(8, 0x11), got;
    ASSERT_TRUE(Write(DBT_NODE, 1, 5, full.data()));
    ASSERT_TRUE(Write(DBT_NODE, 1, 6, full.data()));  // keeps the page alive
    ASSERT_TRUE(Delete(DBT_NODE, 1, 5));
    ASSERT_TRUE(Write(DBT_NODE, 1, 5, part.data(), 8));
    ASSERT_TRUE(Read(DBT_NODE, 1, 5, &got));
    std::vector<uint8_t> want(72, 0);
    std::fill(want.begin(), want.begin() + 8, 0x11);
    EXPECT_EQ(got, want);
    // A partial write of an existing record keeps the rest of it.
    ASSERT_TRUE(Write(DBT_NODE, 1, 6, part.data(), 8));
    ASSERT_TRUE(Read(DBT_NODE, 1, 6, &got));
    std::fill(want.begin() + 8, want.end(), 0xAB);
    EXPECT_EQ(got, want);
}

TEST_F(DbTest, SearchesForUsedAndFreeIds)
{
    Create();
    std::vector<uint8_t> rec(80, 1);
    EXPECT_EQ(Db_NextId(0, DBT_POINT, 1, 1, 0, 1), ID_NONE_UP);
    EXPECT_EQ(Db_NextId(0, DBT_POINT, 4, 1, ID_MAX, 1), ID_NONE_DOWN);
    EXPECT_EQ(Db_NextId(0, DBT_POINT, 9, 1, 5, 1), ID_NONE_UP);
    ASSERT_TRUE(Write(DBT_POINT, 1, 3, rec.data()));
    ASSERT_TRUE(Write(DBT_POINT, 1, 9, rec.data()));
    int32_t id = 5;
    EXPECT_TRUE(Db_AccessRecord(DB_OP_READ, DBT_POINT, 3, 1, &id, rec.data(), 0));
    EXPECT_EQ(id, 9);
    id = 5;
    EXPECT_TRUE(Db_AccessRecord(DB_OP_READ, DBT_POINT, 4, 1, &id, rec.data(), 0));
    EXPECT_EQ(id, 3);
    id = 9;
    EXPECT_FALSE(Db_AccessRecord(DB_OP_READ, DBT_POINT, 1, 1, &id, rec.data(), 0));
    EXPECT_EQ(id, ID_NONE_UP);
    // A write with a search takes the free ID it finds.
    id = 3;
    EXPECT_TRUE(Db_AccessRecord(DB_OP_WRITE, DBT_POINT, 3, 1, &id, rec.data(), 0));
    EXPECT_EQ(id, 4);

    // Points: 49 per page. Fill page 50..98 from 50 to 60 and page 1..49 except slot 0.
    for (int32_t i = 50; i <= 60; i++) ASSERT_TRUE(Write(DBT_POINT, 1, i, rec.data()));
    for (int32_t i = 2; i <= 49; i++) ASSERT_TRUE(Write(DBT_POINT, 1, i, rec.data()));
    EXPECT_EQ(Db_NextId(1, DBT_POINT, 4, 1, 60, 1), 1);  // free downward crosses into the previous page
    EXPECT_EQ(Db_NextId(1, DBT_POINT, 3, 1, 50, 1), 61);
    EXPECT_EQ(Db_NextId(1, DBT_POINT, 3, 1, 2, 1), 61);  // page 1..49 is full from 2: on into the next page
    EXPECT_EQ(Db_NextId(0, DBT_POINT, 2, 1, 50, 1), 49);
    EXPECT_EQ(Db_NextId(0, DBT_POINT, 1, 1, 60, 1), ID_NONE_UP);
    EXPECT_EQ(Db_NextId(0, DBT_POINT, 3, 1, -5, 1), 2);
    EXPECT_EQ(Db_NextId(1, DBT_POINT, 4, 1, ID_MAX + 5, 1), ID_MAX);
}

TEST_F(DbTest, SearchesWithAStep)
{
    Create();
    std::vector<uint8_t> rec(72, 1);
    for (int32_t id : {10, 20, 30, 1000, 5000}) ASSERT_TRUE(Write(DBT_NODE, 1, id, rec.data()));
    struct Case {
        int32_t free, mode, id, step, want;
    } cases[] = {
        {0, 1, 0, 10, 10},          {0, 3, 10, 10, 10},
        {0, 1, 10, 10, 20},         {0, 1, 30, 10, 1000},
        {0, 1, 30, 11, ID_NONE_UP}, {0, 1, 30, 7, 5000},
        {0, 1, 30, 970, 1000},      {0, 2, 1000, 10, 30},
        {0, 4, 5000, 1000, 5000},   {0, 2, 5000, 2500, ID_NONE_DOWN},
        {1, 1, 0, 10, 40},          {1, 3, 10, 10, 40},
        {1, 2, 30, 10, 0},          {1, 4, 40, 10, 40},
        {0, 3, 10, -10, 10},        {0, 3, ID_MAX - 1, 5, ID_NONE_UP},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Db_NextId(c.free, DBT_NODE, c.mode, 1, c.id, c.step), c.want)
            << "free " << c.free << " mode " << c.mode << " id " << c.id << " step " << c.step;
    int32_t found = 0;
    EXPECT_TRUE(Db_FindIdInRange(1, DBT_NODE, 1, 1, 15, 1, &found));
    EXPECT_EQ(found, 10);
    EXPECT_FALSE(Db_FindIdInRange(1, DBT_NODE, 1, 31, 999, 1, &found));
    EXPECT_TRUE(Db_FindIdInRange(0, DBT_NODE, 1, 10, 30, 10, &found));  // 10, 20 and 30 are all in use
    EXPECT_EQ(found, 40);
    EXPECT_FALSE(Db_FindIdInRange(0, DBT_NODE, 1, 10, 40, 10, &found));
    EXPECT_FALSE(Db_FindIdInRange(2, DBT_NODE, 1, 1, 5, 1, &found));
}

TEST_F(DbTest, SetSearchesAndSetOperations)
{
    Create();
    std::vector<uint8_t> rec(16, 3), got;
    for (int32_t set : {5, 6, 8}) ASSERT_TRUE(Write(DBT_CONSTRAINT, set, 1, rec.data()));
    EXPECT_EQ(Db_NextSet(1, DBT_CONSTRAINT, 3, 5), 7);
    EXPECT_EQ(Db_NextSet(1, DBT_CONSTRAINT, 1, 4), 7);
    EXPECT_EQ(Db_NextSet(1, DBT_CONSTRAINT, 4, 8), 7);
    EXPECT_EQ(Db_NextSet(1, DBT_CONSTRAINT, 2, 7), 4);
    EXPECT_EQ(Db_NextSet(0, DBT_CONSTRAINT, 1, 6), 8);
    EXPECT_EQ(Db_NextSet(0, DBT_CONSTRAINT, 3, 6), 6);
    EXPECT_EQ(Db_NextSet(0, DBT_CONSTRAINT, 2, 6), 5);
    EXPECT_EQ(Db_NextSet(0, DBT_CONSTRAINT, 4, 7), 6);
    EXPECT_EQ(Db_NextSet(0, DBT_CONSTRAINT, 2, 5), ID_NONE_DOWN);
    EXPECT_TRUE(Db_DeleteSet(DBT_CONSTRAINT, 5));
    EXPECT_EQ(Db_NextSet(1, DBT_CONSTRAINT, 3, 5), 5);
    EXPECT_FALSE(Db_DeleteSet(DBT_CONSTRAINT, 5));

    // Copy a set, delete one ID from every set, delete the sets after one and then all.
    for (int32_t id = 1; id <= 300; id++) ASSERT_TRUE(Write(DBT_CONSTRAINT, 6, id, Pattern(18, 6, id).data()));
    ASSERT_TRUE(Db_CopySet(DBT_CONSTRAINT, 6, DBT_CONSTRAINT, 20));
    EXPECT_EQ(Walk(DBT_CONSTRAINT, 20).size(), 300u);
    ASSERT_TRUE(Read(DBT_CONSTRAINT, 20, 299, &got));
    EXPECT_EQ(got, Pattern(18, 6, 299));
    ASSERT_TRUE(Db_DeleteFromAllSets(DBT_CONSTRAINT, 1));
    for (int32_t set : {6, 8, 20}) EXPECT_FALSE(Db_RecordExists(DBT_CONSTRAINT, set, 1)) << set;
    EXPECT_EQ(Db_NextSet(0, DBT_CONSTRAINT, 3, 1), 6);  // set 8 held only ID 1 and is gone
    Db_DeleteSetsAfter(DBT_CONSTRAINT, 6);
    EXPECT_EQ(Db_NextSet(0, DBT_CONSTRAINT, 1, 6), ID_NONE_UP);
    Db_DeleteAllSets(DBT_CONSTRAINT);
    EXPECT_EQ(Db_NextSet(0, DBT_CONSTRAINT, 3, 1), ID_NONE_UP);
    EXPECT_EQ(g_db.types[DBT_CONSTRAINT].setCursor, 0);
}

TEST_F(DbTest, DeletesAndEmptiedPages)
{
    Create();
    Db_SetTracking(true, false);  // no change-log pages among the counted ones
    std::vector<uint8_t> rec(72, 7), got;
    EXPECT_FALSE(Delete(DBT_NODE, 1, 3));  // no page
    ASSERT_TRUE(Write(DBT_NODE, 1, 2, rec.data()));
    EXPECT_TRUE(Delete(DBT_NODE, 1, 3));  // page exists, slot free
    EXPECT_TRUE(Delete(DBT_NODE, 1, 2));
    EXPECT_EQ(Db_PageCount(), 1);
    EXPECT_EQ(g_db.header->freePageHead, 0);  // the emptied page went back
    EXPECT_EQ(g_db.types[DBT_NODE].setCursor, 0);
    ASSERT_TRUE(Write(DBT_NODE, 1, 3, rec.data(), 4));
    ASSERT_TRUE(Read(DBT_NODE, 1, 3, &got));
    std::vector<uint8_t> want(72, 0);
    std::fill(want.begin(), want.begin() + 4, 7);
    EXPECT_EQ(got, want);
    EXPECT_FALSE(Read(DBT_NODE, 1, 2, &got));
    EXPECT_EQ(g_db.header->freePageHead, -1);
    // Out-of-range addresses are refused quietly.
    for (int32_t bad : {0, -1, ID_MAX + 1}) {
        EXPECT_FALSE(Write(DBT_NODE, 1, bad, rec.data()));
        EXPECT_FALSE(Write(DBT_NODE, bad, 1, rec.data()));
        EXPECT_FALSE(Read(DBT_NODE, 1, bad, &got));
    }
    EXPECT_FALSE(Write(120, 1, 1, rec.data()));
    int32_t id = 1;
    EXPECT_FALSE(Db_AccessRecord(7, DBT_NODE, 0, 1, &id, rec.data(), 0));
    EXPECT_TRUE(Db_RecordExists(DBT_CSYS, 1, 0));
    EXPECT_TRUE(Db_RecordExists(DBT_CSYS, 1, 2));
    EXPECT_FALSE(Db_RecordExists(DBT_CSYS, 1, 3));
}

TEST_F(DbTest, HeaderStatisticsFollowWritesAndDeletes)
{
    Create();
    ModelHeader* h = Db_Header();
    std::vector<uint8_t> rec(600, 0);
    ASSERT_TRUE(Write(DBT_POINT, 1, 7, rec.data()));
    EXPECT_EQ(h->highestId[DBT_POINT], 7);
    EXPECT_EQ(h->lowestId[DBT_POINT], 7);
    EXPECT_EQ(h->nextFreeId[DBT_POINT], 8);
    EXPECT_EQ(h->recordCount[DBT_POINT], 1);
    ASSERT_TRUE(Delete(DBT_POINT, 1, 7));
    EXPECT_EQ(h->highestId[DBT_POINT], 0);
    EXPECT_EQ(h->lowestId[DBT_POINT], ID_NONE_UP);
    EXPECT_EQ(h->nextFreeId[DBT_POINT], 8);
    EXPECT_EQ(h->recordCount[DBT_POINT], 0);

    ASSERT_TRUE(Write(DBT_CSYS, 1, ID_MAX, rec.data()));
    EXPECT_EQ(h->nextFreeId[DBT_CSYS], 3);
    h->idIncrement[DBT_CURVE] = 10;
    ASSERT_TRUE(Write(DBT_CURVE, 1, 5, rec.data()));
    EXPECT_EQ(h->nextFreeId[DBT_CURVE], 15);

    // Deleting the active load set moves it down, else up, else to none.
    for (int32_t id : {2, 4, 6}) ASSERT_TRUE(Write(DBT_LOAD_SET, 1, id, rec.data()));
    h->activeId[DBT_LOAD_SET] = 4;
    ASSERT_TRUE(Delete(DBT_LOAD_SET, 1, 4));
    EXPECT_EQ(h->activeId[DBT_LOAD_SET], 2);
    ASSERT_TRUE(Delete(DBT_LOAD_SET, 1, 2));
    EXPECT_EQ(h->activeId[DBT_LOAD_SET], 6);
    ASSERT_TRUE(Delete(DBT_LOAD_SET, 1, 6));
    EXPECT_EQ(h->activeId[DBT_LOAD_SET], 0);

    // Other sets keep no statistics; deleting the main set clears them.
    ASSERT_TRUE(Write(DBT_POINT, 2, 50, rec.data()));
    EXPECT_EQ(h->recordCount[DBT_POINT], 0);
    for (int32_t id : {3, 9}) ASSERT_TRUE(Write(DBT_POINT, 1, id, rec.data()));
    h->activeId[DBT_POINT] = 3;
    ASSERT_TRUE(Db_DeleteSet(DBT_POINT, 1));
    EXPECT_EQ(h->recordCount[DBT_POINT], 0);
    EXPECT_EQ(h->highestId[DBT_POINT], 0);
    EXPECT_EQ(h->lowestId[DBT_POINT], ID_NONE_UP);
    EXPECT_EQ(h->activeId[DBT_POINT], 0);
    EXPECT_TRUE(Db_RecordExists(DBT_POINT, 2, 50));
}

TEST_F(DbTest, ChangeLogRecordsStoredEntities)
{
    Create();
    std::vector<uint8_t> rec(80, 0), list(16, 0);
    ASSERT_TRUE(Write(DBT_POINT, 1, 5, rec.data()));
    ASSERT_TRUE(Write(DBT_POINT, 1, 5, rec.data()));
    ASSERT_TRUE(Write(DBT_POINT, 1, 6, rec.data()));
    ASSERT_TRUE(Write(76, 1, 1, list.data()));  // a range list is not drawn: no entry
    EXPECT_EQ(Db_ChangeNumber(), 3);
    DbChangeEntry e;
    int32_t id = 2;
    ASSERT_TRUE(Db_AccessRecord(DB_OP_READ, DBT_CHANGE_LOG, 0, 1, &id, &e, 0));
    EXPECT_EQ(e.type, DBT_POINT);
    EXPECT_EQ(e.set, 1);
    EXPECT_EQ(e.id, 5);
    EXPECT_EQ(e.existed, 1);

    ASSERT_TRUE(Delete(DBT_POINT, 1, 6));
    int32_t cursor = 0;
    bool existed = true;
    EXPECT_EQ(Db_NextChange(DBT_POINT, 1, &cursor, &existed), 5);
    EXPECT_FALSE(existed);
    EXPECT_EQ(Db_NextChange(DBT_POINT, 1, &cursor, &existed), 5);
    EXPECT_TRUE(existed);
    EXPECT_EQ(Db_NextChange(DBT_POINT, 1, &cursor, &existed), ID_NONE_UP);  // 6 no longer exists
    EXPECT_EQ(cursor, ID_NONE_UP);

    // Drawing clears the log (as a redraw does) and restarts the numbers; switches and AutoPlotOn
    // stop logging.
    Db_ClearChangeLog();
    EXPECT_EQ(Db_ChangeNumber(), 0);
    EXPECT_EQ(Walk(DBT_CHANGE_LOG, 1).size(), 0u);
    Db_SetAutoPlot(false);
    ASSERT_TRUE(Write(DBT_POINT, 1, 7, rec.data()));
    Db_SetAutoPlot(true);
    Db_SetTracking(true, false);
    ASSERT_TRUE(Write(DBT_POINT, 1, 8, rec.data()));
    EXPECT_EQ(Db_ChangeNumber(), 0);
    Db_SetTracking(true, true);
    ASSERT_TRUE(Write(DBT_SOLID, 3, 1, rec.data()));
    EXPECT_EQ(Db_ChangeNumber(), 1);
}

TEST_F(DbTest, ReferenceCountersDecideDeletion)
{
    Create();
    std::vector<uint8_t> rec(1960, 0);
    ASSERT_TRUE(Write(DBT_MATERIAL, 1, 1, rec.data()));
    ASSERT_TRUE(Write(DBT_FUNCTION, 1, 1, rec.data()));
    ASSERT_TRUE(Write(DBT_POINT, 1, 1, rec.data()));
    for (int32_t n = 2; n <= 4; n++) ASSERT_TRUE(Write(DBT_NODE, 1, n, rec.data()));
    EXPECT_TRUE(Db_IsUnreferenced(DBT_MATERIAL, 1, 1));

    struct Case {
        int32_t type, kind, counter;
    } cases[] = {
        {DBT_MATERIAL, 11, 0}, {DBT_FUNCTION, 11, 2}, {DBT_FUNCTION, 10, 1}, {DBT_POINT, 14, 3},
        {DBT_POINT, 3, 5},     {DBT_NODE, 8, 1},      {DBT_NODE, 18, 2},     {DBT_NODE, 13, 0},
    };
    std::vector<uint8_t> got;
    for (const Case& c : cases) {
        Db_AdjustRefCounts(c.type, 1, c.type == DBT_NODE ? 2 : 1, 0, 1, c.kind, 2);
        ASSERT_TRUE(Read(c.type, 1, c.type == DBT_NODE ? 2 : 1, &got));
        int32_t v;
        memcpy(&v, got.data() + c.counter * 4, 4);
        EXPECT_EQ(v, 2) << "type " << c.type << " kind " << c.kind;
        bool matters = !(c.type == DBT_POINT && c.counter == 5);
        EXPECT_EQ(Db_IsUnreferenced(c.type, 1, c.type == DBT_NODE ? 2 : 1), !matters)
            << "type " << c.type << " kind " << c.kind;
        Db_AdjustRefCounts(c.type, 1, c.type == DBT_NODE ? 2 : 1, 0, 1, c.kind, -2);
        EXPECT_TRUE(Db_IsUnreferenced(c.type, 1, c.type == DBT_NODE ? 2 : 1));
    }
    // A range stops at the first missing record; counter writes leave no change-log entry.
    int32_t before = Db_ChangeNumber();
    Db_AdjustRefCounts(DBT_NODE, 1, 2, 10, 1, 8, 1);
    EXPECT_EQ(Db_ChangeNumber(), before);
    for (int32_t n = 2; n <= 4; n++) EXPECT_FALSE(Db_IsUnreferenced(DBT_NODE, 1, n)) << n;
    // A point whose field at offset 24 holds 1 is never deletable.
    int32_t one = 1;
    memcpy(rec.data() + 24, &one, 4);
    ASSERT_TRUE(Write(DBT_POINT, 1, 2, rec.data()));
    EXPECT_FALSE(Db_IsUnreferenced(DBT_POINT, 1, 2));
    EXPECT_FALSE(Db_IsUnreferenced(DBT_POINT, 1, 99));
    // Built-in coordinate systems are never counted.
    Db_AdjustRefCounts(DBT_CSYS, 1, 1, 2, 1, 7, 1);
    EXPECT_FALSE(Db_RecordExists(DBT_CSYS, 1, 3));
}

TEST_F(DbTest, EnsureLayerCreatesNamedLayers)
{
    Create();
    Db_Header()->defaultColor[DBT_LAYER] = 124;
    ASSERT_TRUE(Db_EnsureLayer(1));
    ASSERT_TRUE(Db_EnsureLayer(9999));
    ASSERT_TRUE(Db_EnsureLayer(5));
    std::vector<uint8_t> got;
    ASSERT_TRUE(Read(DBT_LAYER, 1, 1, &got));
    EXPECT_STREQ((const char*)got.data() + 8, "Default Layer");
    uint16_t color;
    memcpy(&color, got.data() + 34, 2);
    EXPECT_EQ(color, 124);
    ASSERT_TRUE(Read(DBT_LAYER, 1, 9999, &got));
    EXPECT_STREQ((const char*)got.data() + 8, "Construction Layer");
    ASSERT_TRUE(Read(DBT_LAYER, 1, 5, &got));
    EXPECT_STREQ((const char*)got.data() + 8, "");
    // An existing layer is left as it is.
    got[8] = 'X';
    ASSERT_TRUE(Write(DBT_LAYER, 1, 1, got.data()));
    ASSERT_TRUE(Db_EnsureLayer(1));
    ASSERT_TRUE(Read(DBT_LAYER, 1, 1, &got));
    EXPECT_EQ(got[8], 'X');
}

// A page walk from an ID starts at the page that covers it (54 nodes a page: 1-54, 55-108, ...),
// whether or not the ID itself is in use, and hands the pages after it in order.
TEST_F(DbTest, PageWalkFromAnIdStartsAtThePageThatCoversIt)
{
    Create();
    for (int32_t id : {1, 54, 55, 100, 163, 216}) ASSERT_TRUE(Write(DBT_NODE, SET_MAIN, id, Pattern(DBT_NODE, 0, id).data()));
    auto visit = [](void* context, int32_t firstId, const uint16_t* useBits, int32_t slots, const uint8_t*,
                    int32_t) -> bool {
        auto* seen = static_cast<std::vector<int32_t>*>(context);
        seen->push_back(-firstId);  // a page is marked by its first ID, negated
        for (int32_t s = 0; s < slots; s++)
            if (Db_SlotInUse(useBits, s)) seen->push_back(firstId + s);
        return true;
    };
    struct Case {
        int32_t from;
        std::vector<int32_t> seen;
    } cases[] = {
        {ID_MIN, {-1, 1, 54, -55, 55, 100, -163, 163, 216}},
        {54, {-1, 1, 54, -55, 55, 100, -163, 163, 216}},
        {55, {-55, 55, 100, -163, 163, 216}},
        {120, {-163, 163, 216}},  // 109-162 holds nothing and has no page
        {216, {-163, 163, 216}},
        {217, {}},
        {ID_MAX, {}},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> seen;
        EXPECT_TRUE(Db_VisitPagesFrom(DBT_NODE, SET_MAIN, c.from, visit, &seen));
        EXPECT_EQ(seen, c.seen) << "from " << c.from;
    }
}

// A batch walk hands out every record of the set once, in ID order, with the bytes a read gives,
// whatever the batch size and whatever changes the database between batches: records deleted
// behind the walk (freeing the page it read last), records added behind and ahead of it, the
// pages compacted and renumbered. A set of many times the cache's pages is read partly past the
// cache while the changes go through it.
TEST_F(DbTest, BatchWalkGivesEachRecordOnceInIdOrderThroughChangesBetweenBatches)
{
    enum Change { NONE, DELETE_BEHIND, ADD_AROUND, COMPACT };
    const struct {
        int32_t batch;
        Change change;
        int32_t records;
    } cases[] = {{1, NONE, 3000},        {7, NONE, 3000},          {10000, NONE, 3000},   {5, DELETE_BEHIND, 3000},
                 {64, DELETE_BEHIND, 3000}, {3, ADD_AROUND, 3000}, {100, ADD_AROUND, 3000}, {9, COMPACT, 3000},
                 {256, NONE, 20000},     {64, DELETE_BEHIND, 20000}, {50, ADD_AROUND, 20000}, {300, COMPACT, 20000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "batch " << c.batch << " change " << c.change << " records " << c.records);
        Create(64);
        Db_SetTracking(true, false);
        std::map<int32_t, std::vector<uint8_t>> model;  // what the set holds now
        for (int32_t id = 1; id <= c.records; id++) {
            if (id % 5 == 0 || (id > 900 && id < 1700)) continue;  // gaps, and pages with no records
            model[id] = Pattern(DBT_NODE, SET_MAIN, id);
            ASSERT_TRUE(Write(DBT_NODE, SET_MAIN, id, model[id].data()));
        }
        model[ID_MAX] = Pattern(DBT_NODE, SET_MAIN, ID_MAX);
        ASSERT_TRUE(Write(DBT_NODE, SET_MAIN, ID_MAX, model[ID_MAX].data()));
        const size_t rs = (size_t)Db_RecordSize(DBT_NODE);
        std::vector<uint8_t> records(rs * (size_t)c.batch);
        std::vector<int32_t> ids((size_t)c.batch);
        std::set<int32_t> addedBehind;
        std::vector<int32_t> seen;
        DbBatchCursor cursor;
        Db_StartBatch(&cursor, DBT_NODE, SET_MAIN, ID_MIN);
        int32_t got;
        while ((got = Db_ReadBatch(&cursor, ids.data(), records.data(), c.batch)) > 0) {
            ASSERT_LE(got, c.batch);
            for (int32_t k = 0; k < got; k++) {
                ASSERT_TRUE(model.count(ids[k])) << ids[k];
                ASSERT_EQ(0, memcmp(records.data() + (size_t)k * rs, model[ids[k]].data(), rs)) << ids[k];
                ASSERT_TRUE(seen.empty() || ids[k] > seen.back()) << ids[k];
                seen.push_back(ids[k]);
            }
            const int32_t last = seen.back();
            if (last == ID_MAX) continue;
            if (c.change == DELETE_BEHIND)
                for (int32_t k = 0; k < got; k++) {
                    ASSERT_TRUE(Delete(DBT_NODE, SET_MAIN, ids[k]));
                    model.erase(ids[k]);
                }
            if (c.change == ADD_AROUND && last > 3 && last < c.records + 1000) {
                for (int32_t id : {last - 2, last + 1, last + 200}) {
                    if (model.count(id)) continue;
                    model[id] = Pattern(DBT_NODE, SET_MAIN, id, 1);
                    ASSERT_TRUE(Write(DBT_NODE, SET_MAIN, id, model[id].data()));
                    if (id < last) addedBehind.insert(id);
                }
            }
            if (c.change == COMPACT && seen.size() % 4 == 0) {
                ASSERT_TRUE(Delete(DBT_NODE, SET_MAIN, last));
                model.erase(last);
                ASSERT_TRUE(Db_Compact());
            }
        }
        EXPECT_EQ(got, 0);
        EXPECT_EQ(Db_ReadBatch(&cursor, ids.data(), records.data(), c.batch), 0);  // stays at the end
        // Every record the set holds now was handed out, except those added behind the walk.
        for (const auto& [id, bytes] : model)
            if (!addedBehind.count(id)) EXPECT_TRUE(std::binary_search(seen.begin(), seen.end(), id)) << id;
        EXPECT_EQ(Db_Audit(), 0);
        ModelDirect_Reset();  // a new model for the next case, as the fixture makes one
        Cfb_Reset();
        Db_RegisterAllRecordSizes();
        std::remove(path.c_str());
    }
}

namespace {
bool DbBatchTest_FailReads(int32_t op, const char*, uint64_t, size_t) { return op != CFB_IO_READ; }

// The pages the cache holds now, by page number.
std::set<int32_t> DbBatchTest_CachedPages()
{
    std::set<int32_t> pages;
    for (int32_t page = 0; page < g_db.lookupCap; page++)
        if ((g_db.lookup[page] >> 16) != DB_NO_BLOCK) pages.insert(page);
    return pages;
}
}  // namespace

// A walk over a set of many times the cache reads the pages the cache lacks past it: the cache
// keeps the pages it held, changes still in the cache and those written back both show, and a
// read that fails is reported and ends the walk with what was handed out before it.
TEST_F(DbTest, BatchWalkReadsPastTheCacheAndLeavesItsPages)
{
    Create(64);
    Db_SetTracking(true, false);
    constexpr int32_t RECORDS = 20000;  // about 370 pages of nodes
    std::map<int32_t, std::vector<uint8_t>> model;
    for (int32_t id = 1; id <= RECORDS; id++) {
        model[id] = Pattern(DBT_NODE, SET_MAIN, id);
        ASSERT_TRUE(Write(DBT_NODE, SET_MAIN, id, model[id].data()));
    }
    // A change written back to the file (the reads after it turn the cache over), and changes
    // still in the cache.
    for (int32_t id : {10, 11, 19990, 20000}) {
        if (id == 19990) {
            std::vector<uint8_t> got;
            for (int32_t r = 5000; r <= 9000; r += 20) ASSERT_TRUE(Read(DBT_NODE, SET_MAIN, r, &got));
        }
        model[id] = Pattern(DBT_NODE, SET_MAIN, id, 3);
        ASSERT_TRUE(Write(DBT_NODE, SET_MAIN, id, model[id].data()));
    }
    const std::set<int32_t> cachedBefore = DbBatchTest_CachedPages();
    ASSERT_FALSE(cachedBefore.empty());
    const size_t rs = (size_t)Db_RecordSize(DBT_NODE);
    constexpr int32_t BATCH = 256;
    std::vector<uint8_t> records(rs * BATCH);
    std::vector<int32_t> ids(BATCH);
    DbBatchCursor cursor;
    Db_StartBatch(&cursor, DBT_NODE, SET_MAIN, ID_MIN);
    int32_t got, expect = 1;
    while ((got = Db_ReadBatch(&cursor, ids.data(), records.data(), BATCH)) > 0)
        for (int32_t k = 0; k < got; k++, expect++) {
            ASSERT_EQ(ids[k], expect);
            ASSERT_EQ(0, memcmp(records.data() + (size_t)k * rs, model[ids[k]].data(), rs)) << ids[k];
        }
    EXPECT_EQ(got, 0);
    EXPECT_EQ(expect, RECORDS + 1);
    EXPECT_EQ(DbBatchTest_CachedPages(), cachedBefore);

    // A failing read past the cache: the load that follows it fails as well and says so.
    Db_StartBatch(&cursor, DBT_NODE, SET_MAIN, ID_MIN);
    Cfb_SetIoHook(DbBatchTest_FailReads);
    testing::internal::CaptureStdout();
    got = Db_ReadBatch(&cursor, ids.data(), records.data(), BATCH);
    const std::string out = testing::internal::GetCapturedStdout();
    Cfb_SetIoHook(nullptr);
    EXPECT_EQ(got, -1);
    EXPECT_NE(out.find("Unable to Read From Database"), std::string::npos) << out;
    EXPECT_EQ(Db_Audit(), 0);
}

// A page walk that stops every few hundred records and goes on from the next page's first ID (as
// a whole-model writer does) hands out every record once, with the bytes a read gives, through
// changes between the walks: the records of the page it stopped at moved to another set of the
// type (whose new page takes the freed page's number and first ID), the pages compacted and
// renumbered. The set is many times the cache; the cache keeps the pages it held.
TEST_F(DbTest, PageWalkGoesOnWhereItStoppedThroughChangesBetweenWalks)
{
    enum Change { NONE, MOVE_TO_OTHER_SET, COMPACT };
    struct Gather {
        int32_t from, resume;
        std::vector<int32_t> ids;
        std::vector<std::vector<uint8_t>> records;
        int32_t pageFirst;  // first ID of the page the walk stopped at
    };
    auto visit = [](void* context, int32_t firstId, const uint16_t* useBits, int32_t slots, const uint8_t* records,
                    int32_t rs) -> bool {
        auto* g = static_cast<Gather*>(context);
        for (int32_t s = 0; s < slots; s++)
            if (Db_SlotInUse(useBits, s) && firstId + s >= g->from) {
                g->ids.push_back(firstId + s);
                g->records.emplace_back(records + (size_t)s * rs, records + (size_t)(s + 1) * rs);
            }
        g->resume = firstId + slots;
        g->pageFirst = firstId;
        return g->ids.size() < 300;
    };
    for (Change change : {NONE, MOVE_TO_OTHER_SET, COMPACT}) {
        SCOPED_TRACE(testing::Message() << "change " << change);
        Create(64);
        std::map<int32_t, std::vector<uint8_t>> model;  // the main set
        for (int32_t id = 1; id <= 20000; id++) {
            if (id % 7 == 0) continue;
            model[id] = Pattern(DBT_NODE, SET_MAIN, id);
            ASSERT_TRUE(Write(DBT_NODE, SET_MAIN, id, model[id].data()));
        }
        const std::set<int32_t> cachedBefore = DbBatchTest_CachedPages();
        std::vector<int32_t> seen;
        for (int32_t from = ID_MIN, walks = 0; from != 0; walks++) {
            Gather g{from, 0, {}, {}, 0};
            ASSERT_TRUE(Db_VisitPagesFrom(DBT_NODE, SET_MAIN, from, visit, &g));
            for (size_t k = 0; k < g.ids.size(); k++) {
                ASSERT_TRUE(model.count(g.ids[k])) << g.ids[k];
                ASSERT_EQ(g.records[k], model[g.ids[k]]) << g.ids[k];
                ASSERT_TRUE(seen.empty() || g.ids[k] > seen.back()) << g.ids[k];
                seen.push_back(g.ids[k]);
            }
            if (g.ids.size() < 300) break;  // the walk reached the set's end
            from = g.resume;
            if (change == MOVE_TO_OTHER_SET && walks % 3 == 0) {
                std::vector<int32_t> moved;
                for (int32_t id = g.pageFirst; id < g.resume; id++)
                    if (model.erase(id)) moved.push_back(id);
                for (int32_t id : moved) ASSERT_TRUE(Delete(DBT_NODE, SET_MAIN, id));
                for (int32_t id : moved) ASSERT_TRUE(Write(DBT_NODE, 2, id, Pattern(DBT_NODE, 2, id).data()));
            }
            if (change == COMPACT && walks % 5 == 0) {
                ASSERT_TRUE(Delete(DBT_NODE, SET_MAIN, seen.back()));
                model.erase(seen.back());
                ASSERT_TRUE(Db_Compact());
            }
        }
        // Every record the set holds now was handed out.
        for (const auto& [id, bytes] : model) EXPECT_TRUE(std::binary_search(seen.begin(), seen.end(), id)) << id;
        if (change == NONE) EXPECT_EQ(DbBatchTest_CachedPages(), cachedBefore);
        EXPECT_EQ(Db_Audit(), 0);
        ModelDirect_Reset();  // a new model for the next case, as the fixture makes one
        Cfb_Reset();
        Db_RegisterAllRecordSizes();
        std::remove(path.c_str());
    }
}

TEST_F(DbTest, FreeIdSearchReadsPastTheCacheAndLeavesItsPages)
{
    Create(64);
    Db_SetTracking(false, false);
    constexpr int32_t RECORDS = 20000;  // about 370 pages of nodes, far more than the cache holds
    const std::vector<uint8_t> r = Pattern(DBT_NODE, SET_MAIN, 1);
    for (int32_t id = 1; id <= RECORDS; id++) ASSERT_TRUE(Write(DBT_NODE, SET_MAIN, id, r.data()));
    // A free slot written back to the file (the reads after it turn the cache over), and one freed
    // in the cache only: the file still shows that record in use.
    ASSERT_TRUE(Db_Delete(DBT_NODE, 12000, SET_MAIN));
    std::vector<uint8_t> got;
    for (int32_t id = 1000; id <= 9000; id += 20) ASSERT_TRUE(Read(DBT_NODE, SET_MAIN, id, &got));
    ASSERT_TRUE(Db_Delete(DBT_NODE, 19000, SET_MAIN));
    const std::set<int32_t> cachedBefore = DbBatchTest_CachedPages();
    struct Case {
        int32_t from, free;
    } cases[] = {{1, 12000}, {12000, 12000}, {12001, 19000}, {19001, RECORDS + 1}};
    for (const Case& c : cases) EXPECT_EQ(Db_NextId(1, DBT_NODE, DB_SEEK_AT_OR_AFTER, SET_MAIN, c.from, 1), c.free);
    EXPECT_EQ(DbBatchTest_CachedPages(), cachedBefore);
    EXPECT_EQ(Db_Audit(), 0);
}
