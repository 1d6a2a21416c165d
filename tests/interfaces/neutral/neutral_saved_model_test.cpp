// A binary neutral file read into a new model saves the same model file whether the pages the read
// creates stay in the cache (an empty cache of many blocks, where the update's passes find them)
// or go to the scratch file as they are composed (a cache too small to keep a run of them): nodes
// and plates as a mesh has them, their counters raised by the update, some pages evicted again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/lists/entity_store.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "interfaces/neutral/neutral_file.h"
#include "tests/support/saved_streams.h"
#include "tests/support/scratch_model.h"

namespace {

constexpr int32_t ROW = 100, NODES = ROW * ROW, PLATES = (ROW - 1) * (ROW - 1);

class NeutralSavedModelTest : public ScratchModelTest {
protected:
    void SetUp() override { OpenScratchModel("neusaved", 4000); }
    void TearDown() override { CloseScratchModel(); }
};

void PutPlateMesh()
{
    PropertyRecord p;
    Ent_InitRecord(DBT_PROPERTY, &p);
    p.propType = ELEM_PLATE;
    p.value[0] = 1.0;
    int32_t pid = 1;
    ASSERT_TRUE(Db_Write(pid, &p));
    for (int32_t id = 1; id <= NODES; id++) {
        NodeRecord n;
        Ent_InitRecord(DBT_NODE, &n);
        n.x = (id - 1) % ROW;
        n.y = (id - 1) / ROW;
        ASSERT_TRUE(Db_Write(id, &n));
    }
    for (int32_t id = 1; id <= PLATES; id++) {
        ElementRecord e;
        Ent_InitRecord(DBT_ELEMENT, &e);
        e.elemType = ELEM_PLATE;
        e.topology = TOPO_QUAD4;
        e.property = 1;
        const int32_t base = (id - 1) / (ROW - 1) * ROW + (id - 1) % (ROW - 1) + 1;
        e.node[0] = base;
        e.node[1] = base + 1;
        e.node[2] = base + ROW + 1;
        e.node[3] = base + ROW;
        ASSERT_TRUE(Db_Write(id, &e));
    }
}

}  // namespace

TEST_F(NeutralSavedModelTest, AReadSavesTheSameModelFileWithItsPagesKeptInTheCacheOrWrittenAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(PutPlateMesh());
    const std::string file = dir + "/mesh.neu";
    NeutralWriteOptions w{};
    w.geometry = w.analysis = w.output = 1;
    w.binary = 1;
    w.digits = 8;
    w.version = 7.1;
    ASSERT_TRUE(Neu_WriteFile(file.c_str(), 9, &w));
    // Kept: the cache's 256 blocks (the fewest that keep runs of 64 pages) hold the first runs of
    // new pages, about a third of the read's. Written at once: 40 blocks keep no run.
    const int32_t caches[2] = {256, 40};
    std::vector<uint8_t> saved[2][3];
    for (int32_t pass = 0; pass < 2; pass++) {
        SCOPED_TRACE(testing::Message() << "cache " << caches[pass]);
        const std::string model = dir + "/back" + std::to_string(pass) + ".mod";
        ModelDirect_Reset();
        Db_RegisterAllRecordSizes();
        DbCacheSettings s;
        s.maxCachePages = static_cast<int16_t>(caches[pass]);
        ASSERT_TRUE(ModelDirect_Create(model.c_str(), &s));
        Db_SetTracking(true, false);
        NeutralReadOptions r{};
        r.geometry = r.analysis = r.output = 1;
        ASSERT_TRUE(Neu_ReadFile(file.c_str(), &r));
        EXPECT_EQ(Db_Header()->recordCount[DBT_NODE], NODES);
        EXPECT_EQ(Db_Header()->recordCount[DBT_ELEMENT], PLATES);
        EXPECT_GT(Db_PageCount(), 2 * caches[0]);  // more pages than the larger cache holds
        EXPECT_EQ(Db_Audit(), 0);
        ASSERT_TRUE(ModelDirect_Close(true));
        ASSERT_NO_FATAL_FAILURE(SavedStream_Comparable(model, saved[pass]));
    }
    SavedStream_ExpectSame(saved[0], saved[1]);
    ModelDirect_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Create((dir + "/model.mod").c_str(), &s));
}
