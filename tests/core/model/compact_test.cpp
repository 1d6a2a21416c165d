// Compaction keeps every record while removing the free pages, also when a read or write fails on
// the way; the audit reports a damaged directory.
#include "tests/core/model/model_fixture.h"

class CompactTest : public ModelTest {
protected:
    // Records of several types and sets, with pages and set nodes freed in between.
    void Fill()
    {
        NewModel();
        for (int32_t id = 1; id <= 6000; id++) ASSERT_TRUE(Write(DBT_NODE, id, 1));
        for (int32_t id = 1; id <= 600; id++) ASSERT_TRUE(Write(DBT_ELEMENT, id, 1));
        for (int32_t set = 2; set <= 6; set++) ASSERT_TRUE(Write(DBT_LOAD, set, 1, set));
        for (int32_t id = 1; id <= 1500; id++) ASSERT_TRUE(Delete(DBT_NODE, id));  // the lower pages
        for (int32_t id = 2001; id <= 2500; id++) ASSERT_TRUE(Delete(DBT_NODE, id));
        for (int32_t id = 100; id <= 200; id++) ASSERT_TRUE(Delete(DBT_ELEMENT, id));
        ASSERT_TRUE(Db_DeleteSet(DBT_LOAD, 3));
        ASSERT_TRUE(Db_DeleteSet(DBT_LOAD, 5));
        for (int32_t id = 1; id <= 50; id++) ASSERT_TRUE(Write(DBT_POINT, id, 1));
    }
    static int32_t FreePages()
    {
        int32_t n = 0;
        for (int32_t p = Db_Header()->freePageHead; p != -1; p = g_db.pageNodes[p].next) n++;
        return n;
    }
};

TEST_F(CompactTest, RemovesFreePagesAndKeepsEveryRecord)
{
    Fill();
    Snapshot before = Snap();
    const int32_t pages = Db_PageCount(), freed = FreePages();
    ASSERT_GT(freed, 10);
    ASSERT_TRUE(Db_Compact());
    EXPECT_TRUE(Consistent());
    EXPECT_EQ(Db_PageCount(), pages - freed);
    EXPECT_EQ(Db_Header()->freePageHead, -1);
    EXPECT_EQ(Db_Header()->freeSetHead, -1);
    EXPECT_EQ(Db_DataSize(), (int64_t)Db_PageCount() * DB_PAGE_SIZE);
    for (int32_t p = 0; p < Db_PageCount(); p++) ASSERT_EQ(g_db.pageNodes[p].page, p);
    EXPECT_EQ(Diff(Snap(), before), "");
    // The model still takes new records, saves and reopens whole.
    ASSERT_TRUE(Write(DBT_NODE, 9000, 9));
    before = Snap();
    std::string path = dir + "/c.mod";
    Model_SetTitle(path.c_str(), false);
    ASSERT_TRUE(Model_CloseFile(true));
    OpenModel(path);
    EXPECT_EQ(Diff(Snap(), before), "");
    // A second compaction has nothing to remove and keeps every page number.
    ASSERT_TRUE(Db_Compact());
    EXPECT_EQ(Diff(Snap(), before), "");
    EXPECT_TRUE(Consistent());
}

TEST_F(CompactTest, DeletingAWholeTypeLeavesItsEntryEmpty)
{
    Fill();
    for (int32_t id = 1; id <= 600; id++) Delete(DBT_ELEMENT, id);
    Snapshot before = Snap();
    ASSERT_TRUE(Db_Compact());
    EXPECT_EQ(g_db.types[DBT_ELEMENT].setCursor, 0);
    EXPECT_EQ(Diff(Snap(), before), "");
    EXPECT_TRUE(Consistent());
}

// Every read and write of the pass failed in turn: the model stays whole and consistent.
TEST_F(CompactTest, StopsAtAFailedReadOrWriteAndStaysConsistent)
{
    for (int64_t n = 1;; n++) {
        Model_Reset();
        Db_RegisterAllRecordSizes();
        Fill();
        ASSERT_TRUE(Db_FlushCache());
        Snapshot before = Snap();
        FailingIo::Arm(n, true);
        bool ok = Db_Compact();
        FailingIo::Disarm();
        ASSERT_TRUE(Consistent()) << n;
        ASSERT_EQ(Diff(Snap(), before), "") << n;
        // What a stopped pass left is still compacted fully afterwards.
        if (!ok) {
            ASSERT_TRUE(Db_Compact()) << n;
            ASSERT_EQ(Diff(Snap(), before), "") << n;
            ASSERT_EQ(Db_Header()->freePageHead, -1);
        }
        if (ok && FailingIo::failures == 0) break;
        ASSERT_LT(n, 200);
    }
}

TEST_F(CompactTest, AuditReportsDamage)
{
    ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 2000));
    Fill();
    EXPECT_EQ(Db_Audit(), 0);
    // A used page node also put on the free list is counted twice.
    int32_t p = g_db.setNodes[g_db.types[DBT_POINT].setCursor].firstPage;
    g_db.pageNodes[p].next = Db_Header()->freePageHead;
    Db_Header()->freePageHead = p;
    EXPECT_GE(Db_Audit(), 1);
    char line[200];
    bool found = false;
    for (int32_t i = 0; i < Msg_LineCount(); i++)
        if (Msg_ReadHistoryLine(i, line) && strstr(line, "Corruption: ID ") && strstr(line, "Set Used 2 times"))
            found = true;
    EXPECT_TRUE(found);
    Model_Reset();
}
