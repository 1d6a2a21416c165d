// The built program plays View/New, View/Activate and View/Tile from a program file without a
// display; the saved model holds four views, the window order and their tiled fractions, and
// reopening it brings the four windows back where they were.
#include <fstream>

#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/records/view_record.h"
#include "tests/support/tarko_child.h"
#include "tests/views/views_fixture.h"

namespace {

const char* kViews = R"($ three new views (the second a copy of view 1), view 2 brought to the front, tiled, saved
{VN}<OK>
{VN}<A-C><@19000>1<OK>
{VN}<OK>
{VT}<@18001>2<A-C><@18000>2<A-T><OK>
{VL}
{FS}
#ECHO(views done)
)";

struct Saved {
    int32_t order[4];
    float place[4][4];
    int32_t views;
};

bool ReadSaved(const std::string& model, Saved* out)
{
    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    if (!ModelDirect_Open(model.c_str(), &s)) return false;
    for (int32_t i = 0; i < 4; i++) out->order[i] = Db_Header()->windowViews[i];
    out->views = 0;
    for (int32_t id = 1; id <= 4; id++) {
        ViewRecord v;
        if (!ScratchModelTest::Get(DBT_VIEW, SET_MAIN, id, &v)) continue;
        out->views++;
        std::memcpy(out->place[id - 1], v.window_place, sizeof v.window_place);
    }
    ModelDirect_Reset();
    Cfb_Reset();
    return true;
}

std::string RunCommandOutput(const std::string& cmd)
{
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr) return out;
    char buf[256];
    while (std::fgets(buf, sizeof buf, p) != nullptr) out += buf;
    pclose(p);
    return out;
}

}  // namespace

TEST(ViewsEndToEnd, NewActivateTileSaveAndReopen)
{
    Db_RegisterAllRecordSizes();
    TempFolder dir;
    std::ofstream(dir.File("views.prg")) << kViews;
    TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "views.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    for (const char* line : {"View 2 Created.", "View 3 Created.", "View 4 Created.", "views done"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;

    Saved first{};
    ASSERT_TRUE(ReadSaved(dir.File("plate.mod"), &first));
    EXPECT_EQ(first.views, 4);
    const int32_t order[4] = {2, 4, 3, 1};  // view 2 closed and opened again: the active one
    for (int32_t i = 0; i < 4; i++) EXPECT_EQ(first.order[i], order[i]) << i;
    // Four tiles: view 2 top right, the others in slot order down the columns from the right.
    const float* p = first.place[1];
    EXPECT_NEAR(p[0], 0.5, 0.01);
    EXPECT_NEAR(p[1], 0.0, 0.01);
    EXPECT_NEAR(p[2], 1.0, 0.01);
    EXPECT_NEAR(p[3], 0.5, 0.01);

    std::ofstream(dir.File("again.prg")) << "{FS}\n#ECHO(reopened)\n";
    run = RunTarko(dir.path, {"plate.mod", "-P", "again.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    Saved second{};
    ASSERT_TRUE(ReadSaved(dir.File("plate.mod"), &second));
    EXPECT_EQ(second.views, 4);
    for (int32_t i = 0; i < 4; i++) EXPECT_EQ(second.order[i], order[i]) << i;
    for (int32_t v = 0; v < 4; v++)
        for (int32_t k = 0; k < 4; k++) EXPECT_NEAR(second.place[v][k], first.place[v][k], 0.002) << v << " " << k;
    const std::string dump =
        RunCommandOutput(std::string(TARKO_BINARY_DIR) + "/tools/dbtool dump '" + dir.File("plate.mod") + "'");
    EXPECT_NE(dump.find("type 22: 4 records"), std::string::npos) << dump;
}
