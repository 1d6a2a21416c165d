// A new active output set chosen in Tools > Parameters reaches the view, as the set commands'
// choice does: the saved view record shows the set made active.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/records/view_record.h"
#include "platform/cfb/cfb.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

TEST(ActiveOutputViews, ParametersGiveTheNewActiveSetToTheView)
{
    TempFolder dir;
    // Set 2 is active; the view the program opens shows it.
    ASSERT_EQ(BuildModelFromText("node 1 0 0 0\noutputset 1 title=first\noutputset 2 title=second\n",
                                 dir.File("m.mod")),
              "");
    std::ofstream(dir.File("params.prg")) << "{TP}<@19514>1<OK>\n{FS}\n#ECHO(program done)\n";
    const TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "params.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("program done"), std::string::npos) << run.out;

    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("m.mod").c_str(), &s));
    EXPECT_EQ(Db_Header()->activeId[DBT_OUTPUT_SET], 1);
    int32_t views = 0;
    for (int32_t id : Db_Ids(DBT_VIEW)) {
        ViewRecord v{};
        int32_t key = id;
        ASSERT_TRUE(Db_Read(key, &v));
        EXPECT_EQ(v.output_set, 1) << "view " << id;
        views++;
    }
    EXPECT_EQ(views, 1);
    ModelDirect_Reset();
    Cfb_Reset();
}
