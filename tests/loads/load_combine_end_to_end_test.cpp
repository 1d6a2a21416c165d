// The built program plays Model > Load > Combine... from a program file without a display: set 1
// doubled into a new set, set 2 negated into another, both tripled into a third through More...,
// the model saved; the saved sets hold the
// scaled loads, and Update Database finds every counter right.
#include <fstream>

#include "core/db/model_direct.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "tests/loads/load_fixture.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

const char* kCombine = R"($ combine set 1 twice over into a new set, set 2 negated into another, save
{MDM}<@10501>2<@19000>1<OK>
{MDM}<@10501>-1<@19000>2<OK>
{MDM}<@10501>3<@19000>1<A-M><@19000>2<OK>
{FS}
#ECHO(combine done)
)";

}  // namespace

TEST(LoadCombineEndToEnd, CombinedSetsAreSavedWithScaledLoads)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("beam_frame.txt", dir.File("frame.mod")), "");
    std::ofstream(dir.File("combine.prg")) << kCombine;
    TarkoRun run = RunTarko(dir.path, {"frame.mod", "-P", "combine.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("combine done"), std::string::npos) << run.out;

    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("frame.mod").c_str(), &s));
    EXPECT_EQ(LoadTest::Ids(DBT_LOAD_SET, SET_MAIN), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    LoadSetRecord set;
    ASSERT_TRUE(ScratchModelTest::Get(DBT_LOAD_SET, SET_MAIN, 3, &set));
    EXPECT_STREQ(set.title, "Combined Set");
    EXPECT_EQ(Db_Header()->activeId[DBT_LOAD_SET], 5);  // the target of the last combination
    EXPECT_EQ(LoadTest::Ids(DBT_LOAD, 3), LoadTest::Ids(DBT_LOAD, 1));
    LoadRecord f;
    ASSERT_TRUE(ScratchModelTest::Get(DBT_LOAD, 3, 2, &f));  // 5 0 -2.5 on node 8
    EXPECT_DOUBLE_EQ(f.value[0], 10.0);
    EXPECT_DOUBLE_EQ(f.value[2], -5.0);
    ASSERT_TRUE(ScratchModelTest::Get(DBT_LOAD, 4, 1, &f));  // the displacement of set 2
    EXPECT_DOUBLE_EQ(f.value[2], 0.01);
    EXPECT_EQ(LoadTest::Ids(DBT_NODAL_TEMP, 4), (std::vector<int32_t>{6, 7}));
    EXPECT_EQ(LoadTest::Ids(DBT_LOAD, 5).size(), 4u);  // three loads of set 1, one of set 2
    ASSERT_TRUE(ScratchModelTest::Get(DBT_LOAD, 5, 4, &f));
    EXPECT_DOUBLE_EQ(f.value[2], -0.03);
    const RefCounters saved = LoadTest::ReadCounters();
    EXPECT_TRUE(Model_UpdateDatabase(false));
    EXPECT_EQ(LoadTest::ReadCounters(), saved);
    ModelDirect_Reset();
    Cfb_Reset();
}
