// New pages past a set's end composed in runs against the same records written a page at a time:
// the saved file; the arena faulted in ahead of them.
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>

#include "core/db/db_typed.h"
#include "core/db/db_write_failure.h"
#include "core/msg/unattended_answer.h"
#include "db_fixture.h"
#include "tests/support/page_checks.h"

namespace {

std::vector<uint8_t> NewPages_SavedStream(const std::string& model, const char* name)
{
    std::vector<uint8_t> out;
    CfbStorage* root = nullptr;
    CfbStorage* sub = nullptr;
    CfbStream* s = nullptr;
    uint64_t size = 0;
    size_t got = 0;
    if (Cfb_OpenFile(model.c_str(), CFB_OPEN_READ, &root) == CFB_OK &&
        Cfb_OpenStorage(root, DB_SUBSTORAGE, &sub) == CFB_OK && Cfb_OpenStream(sub, name, &s) == CFB_OK &&
        Cfb_GetStreamSize(s, &size) == CFB_OK) {
        out.resize((size_t)size);
        EXPECT_EQ(Cfb_ReadStream(s, 0, out.data(), out.size(), &got), CFB_OK);
    } else {
        ADD_FAILURE() << "no stream " << name << " in " << model;
    }
    if (s) Cfb_CloseStream(s);
    if (sub) Cfb_CloseStorage(sub);
    if (root) Cfb_CloseStorage(root);
    return out;
}

std::atomic<int32_t> g_newPagesBehindCalls{0};
int32_t g_newPagesBehindFailAt = 0;  // the write behind that fails (0: none)
bool NewPages_FailBehind(const char*, uint64_t, size_t) { return ++g_newPagesBehindCalls != g_newPagesBehindFailAt; }

int NewPages_Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

// Pages composed in runs over a buffer that held other pages before: IDs with gaps, records
// written in part (the rest zero) and a stride wider than the record save the same file as the
// same records written one page at a time.
TEST_F(DbTest, NewPagesWithGapsAndPartRecordsSaveAsSinglePagesDo)
{
    struct Case {
        const char* what;
        int32_t type;
        int32_t step;    // between IDs
        int32_t gapAt;   // every gapAt-th ID is left out (0: none)
        int32_t length;  // bytes of each record written (0: all)
        int32_t stride;  // bytes between records in memory past the record size
    };
    const Case cases[] = {
        {"dense values", DBT_OUTPUT_DATA, 1, 0, 0, 0},
        {"every third value", DBT_OUTPUT_DATA, 3, 0, 0, 0},
        {"a gap after every 40 values", DBT_OUTPUT_DATA, 1, 41, 0, 0},
        {"nodes written in part from wider rows", DBT_NODE, 1, 7, 20, 16},
        {"whole nodes from wider rows", DBT_NODE, 2, 0, 0, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t rs = Db_RecordSize(c.type);
        const int32_t stride = c.stride > 0 ? c.stride + rs : rs;
        std::vector<int32_t> ids;
        for (int32_t id = 1; (int32_t)ids.size() < 150 * Db_RecordsPerPage(c.type); id += c.step)
            if (c.gapAt == 0 || id % c.gapAt != 0) ids.push_back(id);
        std::vector<uint8_t> rows(ids.size() * (size_t)stride);
        for (size_t k = 0; k < rows.size(); k++) rows[k] = (uint8_t)(k * 131 + 7);
        // What fills the run buffers first: a dense set of bytes that are never zero.
        const int32_t dirtyRpp = Db_RecordsPerPage(DBT_OUTPUT_DATA);
        std::vector<int32_t> dirtyIds;
        for (int32_t id = 1; id <= 130 * dirtyRpp; id++) dirtyIds.push_back(id);
        std::vector<float> dirty(dirtyIds.size(), -1.5f);
        std::vector<uint8_t> saved[2][2];
        for (int32_t runs = 0; runs < 2; runs++) {
            ModelDirect_Reset();
            Cfb_Reset();
            Db_RegisterAllRecordSizes();
            Create(12);
            Db_SetTracking(true, false);
            ASSERT_TRUE(
                Db_WriteSorted(DBT_OUTPUT_DATA, 3, (int32_t)dirtyIds.size(), dirtyIds.data(), dirty.data(), 4, 4));
            Db_SetNewPageRuns(runs == 1);
            ASSERT_TRUE(Db_WriteSorted(c.type, 9, (int32_t)ids.size(), ids.data(), rows.data(), stride, c.length));
            Db_SetNewPageRuns(true);
            EXPECT_EQ(Db_Audit(), 0);
            ASSERT_TRUE(ModelDirect_Close(true));
            saved[runs][0] = NewPages_SavedStream(path, "DBData");
            saved[runs][1] = NewPages_SavedStream(path, "DBDir");
            // The type table's remembered pages are cache positions, cleared when a model is read.
            ASSERT_GE(saved[runs][1].size(), (size_t)DB_TYPE_TABLE_BYTES);
            for (size_t t = 0; t < DB_TYPE_TABLE_BYTES / sizeof(DbTypeEntry); t++)
                memset(saved[runs][1].data() + t * sizeof(DbTypeEntry) + offsetof(DbTypeEntry, cacheBlock), 0, 4);
            // So are the check table's words that follow the header's save time; its page checks stay.
            const size_t table = PageChecks_TableAt(saved[runs][1]);
            ASSERT_NE(table, std::string::npos);
            memset(saved[runs][1].data() + table + offsetof(DbCheckTail, infoCheck), 0, 4);
            memset(saved[runs][1].data() + table + offsetof(DbCheckTail, tailCheck), 0, 4);
            unlink(path.c_str());
        }
        EXPECT_GT(saved[0][0].size(), (size_t)250 * 4096);
        EXPECT_TRUE(saved[0][0] == saved[1][0]) << "the data pages differ";
        EXPECT_TRUE(saved[0][1] == saved[1][1]) << "the directory differs";
    }
}

// The arena faulted in ahead of a read's runs: what no block took is given back when the budget
// ends (none of it stays resident), and the values of the runs read back.
TEST_F(DbTest, MemoryFaultedInAheadOfAReadGoesBackWithItsBudget)
{
    DbCacheSettings s;
    s.maxCachePages = 10;
    s.physicalMemory = 8ull << 30;  // a budget of 1 GB of blocks
    ASSERT_TRUE(ModelDirect_Create(path.c_str(), &s));
    if (!g_db.arena) GTEST_SKIP() << "no arena: blocks are allocated one by one";
    Db_SetTracking(true, false);
    const int32_t rpp = Db_RecordsPerPage(DBT_OUTPUT_DATA);
    std::vector<int32_t> ids;
    std::vector<float> values;
    for (int32_t id = 1; id <= 1000 * rpp; id++) {
        ids.push_back(id);
        values.push_back((float)id * 0.5f);
    }
    const long unit = sysconf(_SC_PAGE_SIZE);
    // The arena's resident system pages from the first block no block holds to the arena's end;
    // a huge page (2 MB) that the blocks reach into is resident whole, so it is passed over.
    auto residentPastBlocks = [&]() {
        int32_t b = g_db.blockCount;
        while (b < g_db.capBlocks && g_db.blocks[b].mem) b++;
        constexpr uintptr_t HUGE_PAGE = (uintptr_t)2 << 20;
        uintptr_t from = (uintptr_t)(g_db.arena + (size_t)b * (size_t)g_db.bytesPerBlock);
        from = (from + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE;
        const uintptr_t end = (uintptr_t)(g_db.arena + (size_t)g_db.capBlocks * (size_t)g_db.bytesPerBlock);
        if (end <= from) return (size_t)0;
        std::vector<unsigned char> in((end - from + (uintptr_t)unit - 1) / (uintptr_t)unit);
        if (mincore((void*)from, end - from, in.data()) != 0) return (size_t)0;
        size_t n = 0;
        for (unsigned char c : in) n += c & 1;
        return n;
    };
    Db_BeginReadBudget();
    ASSERT_TRUE(Db_WriteSorted(DBT_OUTPUT_DATA, 7, (int32_t)ids.size(), ids.data(), values.data(), 4, 4));
    // The helper faults in ahead of the runs on its own time.
    bool ahead = false;
    for (int32_t i = 0; i < 400 && !ahead; i++) {
        ahead = residentPastBlocks() > 0;
        if (!ahead) usleep(5000);
    }
    Db_EndReadBudget();
    EXPECT_EQ(residentPastBlocks(), 0u) << (ahead ? "faulted in ahead" : "nothing was faulted in ahead");
    for (int32_t id : {1, 500 * rpp + 3, 1000 * rpp}) {
        float got = 0;
        ASSERT_TRUE(Db_ReadBytes(DBT_OUTPUT_DATA, id, &got, 4, 7));
        EXPECT_EQ(got, (float)id * 0.5f);
    }
}

// A read larger than its budget: the runs past it go out behind the read, and the same file is
// saved as with every run written by the read itself. A write behind that fails stops the read at
// the next write with the one failure message naming its cause, later writes fail without more,
// the model is not saved over, and the model file opens as it was saved before the read.
TEST_F(DbTest, RunsWrittenBehindAReadSaveTheSameFileAndAFailedOneStopsTheRead)
{
    const int32_t rpp = Db_RecordsPerPage(DBT_OUTPUT_DATA);
    constexpr int32_t CHUNK_PAGES = 100, CHUNKS = 40;  // 16 MB of values, past where the file holds room ahead
    std::vector<int32_t> ids;
    std::vector<float> values;
    for (int32_t id = 1; id <= CHUNKS * CHUNK_PAGES * rpp; id++) {
        ids.push_back(id);
        values.push_back((float)id * 0.75f);
    }
    const int32_t chunk = CHUNK_PAGES * rpp;
    // The model saved first, then the read in chunks within a budget of 300 blocks; true when
    // every chunk was stored.
    auto run = [&](bool behind, int32_t failAt, std::string* out) {
        ModelDirect_Reset();
        Cfb_Reset();
        Msg_Reset();
        Db_RegisterAllRecordSizes();
        DbCacheSettings s;
        s.maxCachePages = 10;
        s.physicalMemory = 8ull * 300 * 4096;
        EXPECT_TRUE(ModelDirect_Create(path.c_str(), &s));
        Db_SetTracking(true, false);
        for (int32_t id = 1; id <= 20; id++) EXPECT_TRUE(Write(DBT_BOUNDARY, 1, id, Pattern(DBT_BOUNDARY, 1, id).data()));
        EXPECT_TRUE(ModelDirect_Save());
        Db_SetWriteBehind(behind);
        g_newPagesBehindCalls = 0;
        g_newPagesBehindFailAt = failAt;
        Cfb_SetBehindHook(NewPages_FailBehind);
        Msg_ResetUnattended();
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        bool stored = true;
        Db_BeginReadBudget();
        for (int32_t c = 0; c < CHUNKS && stored; c++)
            stored = Db_WriteSorted(DBT_OUTPUT_DATA, 7, chunk, ids.data() + (size_t)c * chunk,
                                    values.data() + (size_t)c * chunk, 4, 4);
        Db_EndReadBudget();
        *out = testing::internal::GetCapturedStdout();
        *out += testing::internal::GetCapturedStderr();
        Db_SetWriteBehind(true);
        return stored;
    };
    std::string out;
    std::vector<uint8_t> saved[2][2];
    for (int32_t behind = 0; behind < 2; behind++) {
        ASSERT_TRUE(run(behind == 1, 0, &out)) << out;
        if (behind == 1 && g_newPagesBehindCalls == 0) GTEST_SKIP() << "the file system holds no room ahead";
        if (behind == 0) EXPECT_EQ(g_newPagesBehindCalls, 0);
        EXPECT_EQ(Db_Audit(), 0);
        ASSERT_TRUE(ModelDirect_Close(true));
        saved[behind][0] = NewPages_SavedStream(path, "DBData");
        saved[behind][1] = NewPages_SavedStream(path, "DBDir");
        // The check table's words that follow the header's save time; its page checks stay.
        const size_t table = PageChecks_TableAt(saved[behind][1]);
        ASSERT_NE(table, std::string::npos);
        memset(saved[behind][1].data() + table + offsetof(DbCheckTail, infoCheck), 0, 4);
        memset(saved[behind][1].data() + table + offsetof(DbCheckTail, tailCheck), 0, 4);
        unlink(path.c_str());
    }
    EXPECT_GT(saved[0][0].size(), (size_t)CHUNKS * CHUNK_PAGES * 4096);
    EXPECT_TRUE(saved[0][0] == saved[1][0]) << "the data pages differ";
    EXPECT_TRUE(saved[0][1] == saved[1][1]) << "the directory differs";

    // The 30th write behind fails.
    EXPECT_FALSE(run(true, 30, &out));
    EXPECT_EQ(NewPages_Count(out, "Unable to Write to Model Scratch File " + path), 1) << out;
    EXPECT_NE(out.find("could not be read or written (Input/output error)"), std::string::npos) << out;
    EXPECT_TRUE(Db_ScratchWriteFailed());
    EXPECT_EQ(Msg_UnattendedCount(), 1);
    EXPECT_EQ(g_newPagesBehindCalls, 30) << "nothing is written behind after the failed write";
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Db_WriteSorted(DBT_OUTPUT_DATA, 8, chunk, ids.data(), values.data(), 4, 4));
    EXPECT_FALSE(ModelDirect_Save());
    out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("Unable to Write to Model Scratch File"), std::string::npos) << out;
    EXPECT_EQ(Msg_UnattendedCount(), 1);
    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(path.c_str(), &s));
    std::vector<uint8_t> got;
    EXPECT_EQ(Walk(DBT_BOUNDARY, 1).size(), 20u);
    for (int32_t id = 1; id <= 20; id++) {
        ASSERT_TRUE(Read(DBT_BOUNDARY, 1, id, &got));
        EXPECT_EQ(got, Pattern(DBT_BOUNDARY, 1, id)) << id;
    }
    EXPECT_TRUE(Walk(DBT_OUTPUT_DATA, 7).empty());
    EXPECT_EQ(Db_Audit(), 0);
}
