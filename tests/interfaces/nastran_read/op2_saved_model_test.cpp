// A results read saves the same model file whether its new value pages go out in runs or one by
// one or stay in the cache until the save, in caches far smaller than the results, with blocks of
// several pages and with a read budget the results exceed.
#include <cstring>
#include <vector>

#include "core/db/db_format.h"
#include "core/db/model_direct.h"
#include "core/model_header.h"
#include "tests/interfaces/nastran_read/op2_fixture.h"
#include "tests/support/saved_streams.h"

namespace {

// Grids with gaps, so that some pages hold holes and some vectors end inside a page.
std::vector<int32_t> GappedGrids()
{
    std::vector<int32_t> g = Op2Grids(3, 4000);
    for (int32_t id : Op2Grids(5000, 2500)) g.push_back(id);
    for (int32_t id = 9001; id <= 12000; id += 3) g.push_back(id);
    return g;
}

std::string WriteResults(const std::string& path)
{
    const std::vector<int32_t> grids = GappedGrids();
    Op2Writer w;
    w.Start();
    w.BeginBlock("OUGV1");
    for (int32_t sc = 1; sc <= 3; sc++) w.Pair(Op2Writer::Ident(1, 1, sc, 0, 0, 0, 1, 8), Op2RealNodal(grids, (float)sc));
    w.EndBlock();
    w.BeginBlock("OQG1");
    w.Pair(Op2Writer::Ident(1, 3, 2, 0, 0, 0, 1, 8), Op2RealNodal(grids, -0.5f));
    w.EndBlock();
    EXPECT_TRUE(w.Save(path));
    return path;
}

}  // namespace

TEST_F(Op2ReadTest, AResultsReadSavesTheSameModelFileWithPageRunsOrWithout)
{
    const std::string results = WriteResults(dir + "/runs.op2");
    struct Case {
        const char* what;
        int32_t maxCachePages, cacheBlocksPerPage;
        uint64_t physicalMemory;  // the read budget is an eighth of it (0: of the machine's)
    };
    const Case cases[] = {
        {"the default cache", 5000, 1, 0},
        {"a cache of 40 pages", 40, 1, 0},
        {"blocks of 4 pages, 12 of them", 12, 4, 0},
        {"a read budget of 260 pages", 40, 1, 8ull * 260 * 4096},
    };
    // One page at a time, in runs written as they are made, in runs kept in the cache.
    constexpr int32_t PASSES = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> saved[PASSES][3];
        for (int32_t pass = 0; pass < PASSES; pass++) {
            Db_SetNewPageRuns(pass >= 1);
            Db_SetReadBudgetEnabled(pass == 2);
            const std::string model = dir + "/runs" + std::to_string(pass) + ".mod";
            ModelDirect_Reset();
            Op2_Reset();
            Db_RegisterAllRecordSizes();
            DbCacheSettings s;
            s.maxCachePages = c.maxCachePages;
            s.cacheBlocksPerPage = c.cacheBlocksPerPage;
            s.physicalMemory = c.physicalMemory;
            ASSERT_TRUE(ModelDirect_Create(model.c_str(), &s));
            ASSERT_NE(Op2_ReadFile(results.c_str(), 0), 0);
            if (pass == 0) EXPECT_GT(Db_PageCount(), 260);
            EXPECT_GT(SetCount(), 2);
            EXPECT_EQ(Db_Audit(), 0);
            ASSERT_TRUE(ModelDirect_Close(true));
            ASSERT_NO_FATAL_FAILURE(SavedStream_Comparable(model, saved[pass]));
        }
        Db_SetNewPageRuns(true);
        Db_SetReadBudgetEnabled(true);
        EXPECT_GT(saved[0][0].size(), (size_t)100 * 4096);
        for (int32_t pass = 1; pass < PASSES; pass++) {
            EXPECT_TRUE(saved[0][0] == saved[pass][0]) << "the data pages differ, pass " << pass;
            EXPECT_TRUE(saved[0][1] == saved[pass][1]) << "the directory differs, pass " << pass;
            EXPECT_TRUE(saved[0][2] == saved[pass][2]) << "the header differs, pass " << pass;
        }
    }
    ModelDirect_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Create((dir + "/model.mod").c_str(), &s));
}
