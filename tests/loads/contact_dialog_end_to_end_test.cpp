// The built program creates a node-output contact segment on a surface through dialog 388, then
// edits it, empties it with Reset and cancels: the segment comes back with its entry and no
// backup segment is left; each entry counts once on its surface.
#include <fstream>

#include "core/db/model_direct.h"
#include "core/model_header_defaults.h"
#include "core/records/contact_record.h"
#include "tests/loads/expand_fixture.h"
#include "tests/support/tarko_child.h"

namespace {

const char* kSegment = R"($ create, then edit, reset and cancel
{MCS}<@11500>5<@30000>Top<@14101><ON><@11053>{S}<@12505><PUSH><@13001><OFF><@11053>{S}<@12505><PUSH><OK><Esc>
#ECHO(created)
{ODA}<@11701>5<OK><@12504><PUSH><Esc>
{FS}
#ECHO(contact done)
)";

class ContactDialogEndToEnd : public ExpandTest {};

TEST_F(ContactDialogEndToEnd, CreateThenCancelledResetRestoresEntries)
{
    const int32_t surface = Quad(SURF_BILINEAR, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
    // The header the program gives a new model (the active layer among it), as dbtool load gives it.
    ModelHeader_SetNewDefaults(Db_Header(), ModelHeader_DefaultSettings());
    std::string program = kSegment;
    for (size_t p = program.find("{S}"); p != std::string::npos; p = program.find("{S}"))
        program.replace(p, 3, std::to_string(surface));
    ASSERT_TRUE(ModelDirect_Save());
    ModelDirect_Reset();
    std::ofstream(dir + "/contact.prg") << program;
    const TarkoRun run = RunTarko(dir, {"model.mod", "-P", "contact.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("contact done"), std::string::npos) << run.out;

    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    ASSERT_TRUE(ModelDirect_Open((dir + "/model.mod").c_str(), &settings));
    EXPECT_EQ(LoadTest::Ids(DBT_CONTACT_SEGMENT, SET_MAIN), std::vector<int32_t>{5});
    ContactSegmentRecord s{};
    ASSERT_TRUE(Get(DBT_CONTACT_SEGMENT, SET_MAIN, 5, &s));
    EXPECT_EQ(s.outputType, 7);
    EXPECT_EQ(std::string(s.title), "Top");
    ASSERT_EQ(LoadTest::Ids(DBT_CONTACT_ENTRY, 5), (std::vector<int32_t>{1, 2}));
    ContactSegmentEntry e{};
    ASSERT_TRUE(Get(DBT_CONTACT_ENTRY, 5, 1, &e));
    EXPECT_EQ(e.entityType, DBT_SURFACE);
    EXPECT_EQ(e.entity, surface);
    EXPECT_EQ(e.side, 1);
    ASSERT_TRUE(Get(DBT_CONTACT_ENTRY, 5, 2, &e));
    EXPECT_EQ(e.side, 2);
    int32_t counters[4] = {};
    int32_t at = surface;
    ASSERT_TRUE(Db_ReadBytes(DBT_SURFACE, at, counters, sizeof counters));
    EXPECT_EQ(counters[Db_CounterIndex(74, DBT_SURFACE)], 2);
}

}  // namespace
