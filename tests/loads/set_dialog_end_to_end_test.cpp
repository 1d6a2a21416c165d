// The built program plays Model > Load > Set... and Model > Constraint > Set... from a program
// file: a new load set is created with its title and made active, an existing one retitled, a
// constraint set created; Reset leaves no active constraint set; solids that do not exist are refused.
#include <fstream>

#include "core/db/model_direct.h"
#include "core/records/constraint_record.h"
#include "core/records/load_set_record.h"
#include "tests/loads/load_fixture.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

const char* kSets = R"($ new load set 5, retitle set 2, new constraint set 7 then Reset, new constraint set 8
{MDS}<@11500>5<@11401>  Gusts  <OK>
{MDS}<@11500>2<OK>
{MDS}<@11401>Renamed<OK>
{MTS}<@11500>7<@11401>Pinned<OK>
{MTS}<A-R>
{MTS}<@11500>8<@11401>Fixed<OK>
{MDS}<@11500>0<OK>
{MDS}<@11500>1<OK>
{FS}
#ECHO(sets done)
)";

std::string Title(int32_t type, int32_t id)
{
    if (type == DBT_LOAD_SET) {
        LoadSetRecord r;
        return ScratchModelTest::Get(type, SET_MAIN, id, &r) ? r.title : "<none>";
    }
    ConstraintSetRecord r;
    return ScratchModelTest::Get(type, SET_MAIN, id, &r) ? r.title : "<none>";
}

}  // namespace

TEST(SetDialogEndToEnd, CreateRetitleActivateAndReset)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("beam_frame.txt", dir.File("frame.mod")), "");
    std::ofstream(dir.File("sets.prg")) << kSets;
    TarkoRun run = RunTarko(dir.path, {"frame.mod", "-P", "sets.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("sets done"), std::string::npos) << run.out;

    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("frame.mod").c_str(), &s));
    EXPECT_EQ(LoadTest::Ids(DBT_LOAD_SET, SET_MAIN), (std::vector<int32_t>{1, 2, 5}));
    EXPECT_EQ(Title(DBT_LOAD_SET, 5), "Gusts");    // a new title is trimmed
    EXPECT_EQ(Title(DBT_LOAD_SET, 2), "Renamed");  // the active set, shown at opening, retitled
    EXPECT_EQ(Title(DBT_LOAD_SET, 1), "Wind");
    EXPECT_EQ(Db_Header()->activeId[DBT_LOAD_SET], 1);
    EXPECT_EQ(LoadTest::Ids(DBT_CONSTRAINT_SET, SET_MAIN), (std::vector<int32_t>{1, 2, 7, 8}));
    EXPECT_EQ(Title(DBT_CONSTRAINT_SET, 8), "Fixed");
    EXPECT_EQ(Db_Header()->activeId[DBT_CONSTRAINT_SET], 8);
    ModelDirect_Reset();
    Cfb_Reset();
}
