// New pages past a set's end composed in runs against the same records written a page at a time:
// the saved file; the arena faulted in ahead of them.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>

#include "core/db/db_typed.h"
#include "db_fixture.h"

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
