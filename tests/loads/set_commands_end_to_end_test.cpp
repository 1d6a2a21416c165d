// The built program plays the copy commands of load and constraint sets through the ID box, a
// title typed right after the ID of another set, output sets and vectors (dialogs 191 and 139) and
// a layer coloured from the palette, all from a program file; the saved model holds the results,
// and Update Database finds every counter right.
#include <fstream>

#include "core/db/model_direct.h"
#include "core/records/constraint_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/layer_record.h"
#include "core/records/output_record.h"
#include "core/records/view_record.h"
#include "tests/loads/load_fixture.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"
#include "views/color_palette.h"

namespace {

// Layers repeats (a creating command under automatic repetition): Escape ends the second round.
// Retitle load set 2 by typing its ID and then the title (it becomes active). Copy it: ID 2 exists
// and is asked again, 6 is taken and activated. Copy constraint set 1 to 9 without activating it.
const char* kCommands = R"($ copies, a retitle right after the ID, output sets and vectors, a layer
{MDS}<@11500>2<@11401>Renamed<OK>
{MDC}<@11001>2<OK><CR><@11001>6<OK><A-Y>
{MTC}<@11001>9<OK><A-N>
{MOS}<@11500>4<@11401>Static<@10501>2.5<OK>
{MOV}<@11401>Stress X<@19000>4<OK>
{MOV}<@11500>300001<@11401>Phase Y<@19001>1<OK><CR><@11500>1300000<OK>
{TS}<@11500>3<@11401>Red<@12502><PUSH><@20105><PUSH><CR><@11401><OK>
<ESC>
{FS}
#ECHO(commands done)
)";

}  // namespace

TEST(SetCommandsEndToEnd, CopiesRetitlesOutputSetsAndVectors)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("beam_frame.txt", dir.File("frame.mod")), "");
    std::ofstream(dir.File("sets.prg")) << kCommands;
    TarkoRun run = RunTarko(dir.path, {"frame.mod", "-P", "sets.prg"});
    ASSERT_EQ(run.status, 2) << run.out << run.err;  // the two refusals are printed as errors
    EXPECT_NE(run.out.find("commands done"), std::string::npos) << run.out << run.err;

    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("frame.mod").c_str(), &s));
    EXPECT_EQ(LoadTest::Ids(DBT_LOAD_SET, SET_MAIN), (std::vector<int32_t>{1, 2, 6}));
    EXPECT_EQ(LoadTest::Ids(DBT_LOAD, 6), LoadTest::Ids(DBT_LOAD, 2));
    EXPECT_EQ(LoadTest::Ids(DBT_NODAL_TEMP, 6), LoadTest::Ids(DBT_NODAL_TEMP, 2));
    EXPECT_EQ(Db_Header()->activeId[DBT_LOAD_SET], 6);
    LoadSetRecord set;
    ASSERT_TRUE(ScratchModelTest::Get(DBT_LOAD_SET, SET_MAIN, 2, &set));
    EXPECT_STREQ(set.title, "Renamed");  // not joined to the title shown for set 2
    EXPECT_EQ(LoadTest::Ids(DBT_CONSTRAINT_SET, SET_MAIN), (std::vector<int32_t>{1, 2, 9}));
    EXPECT_EQ(LoadTest::Ids(DBT_CONSTRAINT, 9), LoadTest::Ids(DBT_CONSTRAINT, 1));
    EXPECT_EQ(Db_Header()->activeId[DBT_CONSTRAINT_SET], 1);

    OutputSetRecord out;
    ASSERT_TRUE(ScratchModelTest::Get(DBT_OUTPUT_SET, SET_MAIN, 4, &out));
    EXPECT_STREQ(out.title, "Static");
    EXPECT_DOUBLE_EQ(out.value, 2.5);
    EXPECT_EQ(Db_Header()->activeId[DBT_OUTPUT_SET], 4);
    EXPECT_EQ(LoadTest::Ids(DBT_OUTPUT_VECTOR, 4), (std::vector<int32_t>{300000, 1300000}));
    OutputVectorRecord v;
    ASSERT_TRUE(ScratchModelTest::Get(DBT_OUTPUT_VECTOR, 4, 300000, &v));
    EXPECT_STREQ(v.title, "Stress X");
    EXPECT_EQ(v.outputType, 4);
    EXPECT_EQ(v.entityKind, 7);
    EXPECT_EQ(v.centroid, 1);
    int32_t first = v.dataSet;
    ASSERT_TRUE(ScratchModelTest::Get(DBT_OUTPUT_VECTOR, 4, 1300000, &v));
    EXPECT_STREQ(v.title, "Phase Y");
    EXPECT_NE(v.dataSet, first);
    EXPECT_GT(v.dataSet, 0);
    EXPECT_EQ(Db_Header()->activeId[DBT_OUTPUT_VECTOR], 1300000);
    EXPECT_NE(run.out.find("Load Set 2 already exists. Choose Again."), std::string::npos);
    EXPECT_NE(run.out.find("300001 is not within Allowable Range ( 1300000 to 1999999 )"), std::string::npos);
    const int32_t view = Db_Header()->windowViews[0];  // the view of the one window shows the new set
    ViewRecord vr;
    ASSERT_GT(view, 0);
    ASSERT_TRUE(ScratchModelTest::Get(DBT_VIEW, SET_MAIN, view, &vr));
    EXPECT_EQ(vr.output_set, 4);

    LayerRecord layer;  // coloured from the palette, which starts at the layers' default colour
    ASSERT_TRUE(ScratchModelTest::Get(DBT_LAYER, SET_MAIN, 3, &layer));
    EXPECT_STREQ(layer.title, "Red");
    EXPECT_EQ(layer.color, Color_SelectButton(Db_Header()->defaultColor[DBT_LAYER], 20105));
    EXPECT_NE(layer.color, Db_Header()->defaultColor[DBT_LAYER]);
    EXPECT_EQ(Db_Header()->activeId[DBT_LAYER], 3);

    const RefCounters saved = LoadTest::ReadCounters();
    EXPECT_TRUE(Model_UpdateDatabase(false));
    EXPECT_EQ(LoadTest::ReadCounters(), saved);
    ModelDirect_Reset();
    Cfb_Reset();
}

// Set 1 doubled into a new set, that set copied through the ID box and activated, the model saved:
// dbtool's dump counts the sets and their loads.
TEST(SetCommandsEndToEnd, CombinedSetIsCopiedAndTheDumpCountsTheSets)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("beam_frame.txt", dir.File("frame.mod")), "");
    std::ofstream(dir.File("combine.prg")) << R"($ combine set 1 doubled into a new set, copy it, save
{MDM}<@10501>2<@19000>1<OK>
{MDC}<@11001>4<OK><A-Y>
{FS}
#ECHO(copy done)
)";
    TarkoRun run = RunTarko(dir.path, {"frame.mod", "-P", "combine.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("copy done"), std::string::npos) << run.out;
    const TarkoRun dump =
        RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"dump", "frame.mod"});
    ASSERT_EQ(dump.status, 0) << dump.err;
    EXPECT_NE(dump.out.find("type 12: 4 records (main set: IDs 1 to 4, next free 5)"), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("type 13: 10 records in 4 sets"), std::string::npos) << dump.out;  // 3 + 1 + 3 + 3
    EXPECT_NE(dump.out.find("type 15: 2 records"), std::string::npos) << dump.out;  // the temperatures of set 2 only

    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("frame.mod").c_str(), &s));
    EXPECT_EQ(Db_Header()->activeId[DBT_LOAD_SET], 4);
    LoadRecord f;
    ASSERT_TRUE(ScratchModelTest::Get(DBT_LOAD, 4, 2, &f));  // 5 0 -2.5 on node 8, doubled
    EXPECT_DOUBLE_EQ(f.value[0], 10.0);
    EXPECT_DOUBLE_EQ(f.value[2], -5.0);
    const RefCounters saved = LoadTest::ReadCounters();
    EXPECT_TRUE(Model_UpdateDatabase(false));
    EXPECT_EQ(LoadTest::ReadCounters(), saved);
    ModelDirect_Reset();
    Cfb_Reset();
}

// The active output set goes to the view of the active window, and to every open window's view
// under All Views.
TEST(SetCommandsEndToEnd, OutputSetReachesTheActiveViewOrEveryViewUnderAllViews)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("beam_frame.txt", dir.File("frame.mod")), "");
    std::ofstream(dir.File("views.prg")) << R"($ a second view; output set 4 under All Views, then 5 without
{VN}<OK>
{VI}
{MOS}<@11500>4<@11401>Both<OK>
{VI}
{MOS}<@11500>5<@11401>Active only<OK>
{FS}
#ECHO(views done)
)";
    TarkoRun run = RunTarko(dir.path, {"frame.mod", "-P", "views.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("views done"), std::string::npos) << run.out;

    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("frame.mod").c_str(), &s));
    const int32_t active = Db_Header()->windowViews[0], other = Db_Header()->windowViews[1];
    ASSERT_GT(active, 0);
    ASSERT_GT(other, 0);
    ASSERT_NE(active, other);
    ViewRecord v;
    ASSERT_TRUE(ScratchModelTest::Get(DBT_VIEW, SET_MAIN, active, &v));
    EXPECT_EQ(v.output_set, 5);
    ASSERT_TRUE(ScratchModelTest::Get(DBT_VIEW, SET_MAIN, other, &v));
    EXPECT_EQ(v.output_set, 4);
    ModelDirect_Reset();
    Cfb_Reset();
}
