// Sorted writes of a logged type against its single writes in ID order, each in a model of its
// own: the same records, the same header counts, and the same change log (entries, numbers and
// their order), whether the records go to new pages past the set's end, over records that exist,
// or over a mix of existing pages, gaps between them and new pages.
#include <map>
#include <vector>

#include "core/db/db_format.h"
#include "core/model_header.h"
#include "core/records/node_record.h"
#include "tests/core/db/db_fixture.h"

namespace {

struct LoggedWrites {
    std::map<int32_t, std::vector<uint8_t>> records;  // node ID -> bytes
    std::vector<std::pair<int32_t, DbChangeEntry>> log;  // change number -> entry, in number order
    int32_t changeNumber = 0;
    int32_t recordCount = 0, highestId = 0, lowestId = 0, nextFreeId = 0;
};

NodeRecord SortedLogNode(int32_t id, double x)
{
    NodeRecord n;
    memset(&n, 0, sizeof n);
    n.x = x;
    n.y = id * 0.5;
    n.color = (uint16_t)(id % 150);
    return n;
}

class DbSortedLog : public DbTest {
protected:
    // In a new model: the existing nodes written unlogged, the log cleared, one logged point so
    // that the writes' numbers do not start at 1, then the written nodes (length bytes of each)
    // one by one or in one sorted write, with the change log on.
    LoggedWrites Run(const char* name, const std::vector<int32_t>& existing, const std::vector<int32_t>& written,
                     int32_t length, bool sorted)
    {
        LoggedWrites out;
        DbCacheSettings s;
        EXPECT_TRUE(ModelDirect_Create((dir + "/" + name).c_str(), &s));
        Db_SetAutoPlot(true);
        Db_SetTracking(true, false);
        for (int32_t id : existing) {
            NodeRecord n = SortedLogNode(id, -id);
            EXPECT_TRUE(Db_Write(id, &n));
        }
        Db_ClearChangeLog();
        Db_SetTracking(true, true);
        uint8_t point[80] = {};
        int32_t pid = 4;
        EXPECT_TRUE(Db_AccessRecord(DB_OP_WRITE, DBT_POINT, 0, SET_MAIN, &pid, point, 0));
        std::vector<NodeRecord> recs;
        for (int32_t id : written) recs.push_back(SortedLogNode(id, id * 2.0));
        if (sorted) {
            EXPECT_TRUE(Db_WriteSorted(DBT_NODE, SET_MAIN, (int32_t)recs.size(), written.data(), recs.data(),
                                       (int32_t)sizeof(NodeRecord), length));
        } else {
            for (size_t k = 0; k < recs.size(); k++) {
                int32_t id = written[k];
                EXPECT_TRUE(Db_AccessRecord(DB_OP_WRITE, DBT_NODE, 0, SET_MAIN, &id, &recs[k], length));
            }
        }
        for (int32_t id = Db_NextId(0, DBT_NODE, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1); id >= 1 && id <= ID_MAX;
             id = Db_NextId(0, DBT_NODE, DB_SEEK_NEXT, SET_MAIN, id, 1)) {
            std::vector<uint8_t> r(sizeof(NodeRecord));
            int32_t rid = id;
            EXPECT_TRUE(Db_AccessRecord(DB_OP_READ, DBT_NODE, 0, SET_MAIN, &rid, r.data(), 0));
            out.records[id] = r;
        }
        for (int32_t n = Db_NextId(0, DBT_CHANGE_LOG, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1); n >= 1 && n <= ID_MAX;
             n = Db_NextId(0, DBT_CHANGE_LOG, DB_SEEK_NEXT, SET_MAIN, n, 1)) {
            DbChangeEntry e;
            int32_t rid = n;
            EXPECT_TRUE(Db_AccessRecord(DB_OP_READ, DBT_CHANGE_LOG, 0, SET_MAIN, &rid, &e, (int32_t)sizeof e));
            out.log.push_back({n, e});
        }
        out.changeNumber = Db_ChangeNumber();
        const ModelHeader* h = Db_Header();
        out.recordCount = h->recordCount[DBT_NODE];
        out.highestId = h->highestId[DBT_NODE];
        out.lowestId = h->lowestId[DBT_NODE];
        out.nextFreeId = h->nextFreeId[DBT_NODE];
        EXPECT_TRUE(ModelDirect_Close(false));
        return out;
    }
};

std::vector<int32_t> SortedLogIds(int32_t first, int32_t last, int32_t step = 1)
{
    std::vector<int32_t> ids;
    for (int32_t id = first; id <= last; id += step) ids.push_back(id);
    return ids;
}

TEST_F(DbSortedLog, LoggedSortedWritesLeaveWhatLoggedSingleWritesLeave)
{
    const int32_t rpp = Db_RecordsPerPage(DBT_NODE);
    // Existing records on pages 1 and 2 and on page 6; the writes cover them, the empty pages 3
    // to 5 between them, and new pages past page 6, with gaps.
    std::vector<int32_t> mixedExisting = SortedLogIds(1, 2 * rpp, 3);
    mixedExisting.push_back(5 * rpp + 7);
    std::vector<int32_t> mixed = SortedLogIds(2, 7 * rpp, 2);
    for (int32_t id : SortedLogIds(7 * rpp + 1, 40 * rpp)) mixed.push_back(id);
    mixed.push_back(45 * rpp);
    struct Case {
        const char* what;
        std::vector<int32_t> existing, written;
        int32_t length;
    };
    const Case cases[] = {
        // More entries than one stretch of the log, over many runs of new pages.
        {"new pages only", {}, SortedLogIds(1, 20000), 0},
        {"every record exists", SortedLogIds(1, 3 * rpp), SortedLogIds(1, 3 * rpp), 0},
        {"existing pages, gaps and new pages", mixedExisting, mixed, 0},
        {"the same, part of each record", mixedExisting, mixed, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LoggedWrites single = Run("single.mod", c.existing, c.written, c.length, false);
        const LoggedWrites sorted = Run("sorted.mod", c.existing, c.written, c.length, true);
        ASSERT_EQ(single.log.size(), c.written.size() + 1);
        EXPECT_EQ(single.records, sorted.records);
        ASSERT_EQ(single.log.size(), sorted.log.size());
        int32_t existed = 0;
        for (size_t k = 0; k < single.log.size(); k++) {
            const DbChangeEntry &a = single.log[k].second, &b = sorted.log[k].second;
            EXPECT_EQ(single.log[k].first, sorted.log[k].first) << k;
            EXPECT_EQ(memcmp(&a, &b, sizeof a), 0) << "entry " << single.log[k].first << ": node " << a.id << " and "
                                                   << b.id << ", existed " << (int)a.existed << " and "
                                                   << (int)b.existed;
            existed += a.existed;
        }
        EXPECT_EQ(single.changeNumber, sorted.changeNumber);
        EXPECT_EQ(single.recordCount, sorted.recordCount);
        EXPECT_EQ(single.highestId, sorted.highestId);
        EXPECT_EQ(single.lowestId, sorted.lowestId);
        EXPECT_EQ(single.nextFreeId, sorted.nextFreeId);
        // The cases reach what they are for: records that existed, and new ones.
        if (!c.existing.empty()) {
            EXPECT_GT(existed, 0);
        }
        EXPECT_EQ(existed == (int32_t)c.written.size(), c.existing == c.written);
        unlink((dir + "/single.mod").c_str());
        unlink((dir + "/sorted.mod").c_str());
    }
}

}  // namespace
