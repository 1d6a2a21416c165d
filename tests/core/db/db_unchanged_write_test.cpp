// A rewrite of a record with the bytes it already holds leaves its page clean; every other write
// (other bytes, a record not there, statistics tracked, a page of an older journal stamp) stores
// as a plain write does.
#include <gtest/gtest.h>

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
        g_unchangedWrites = 0;
        Cfb_SetIoHook(UnchangedCountWrites);
        ASSERT_TRUE(Db_FlushCache());
        Cfb_SetIoHook(nullptr);
        EXPECT_EQ(g_unchangedWrites > 0 ? 1 : 0, c.pageWrites);
        ASSERT_TRUE(Reopen());
        std::vector<uint8_t> got;
        ASSERT_TRUE(Read(DBT_NODE, 1, c.id, &got));
        EXPECT_EQ(got, data);
        EXPECT_EQ(Db_Audit(), 0);
    }
}
