// The built program opens a model whose active view is an XY plot of two output sets written
// through the output store, redraws and saves it from a program file without a display: it ends
// with status 0, prints nothing on standard error, and the saved view holds the frame and ranges
// of the plot its screen draw left.
#include <cstring>
#include <fstream>
#include <vector>

#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "core/records/node_record.h"
#include "core/records/output_record.h"
#include "core/records/view_record.h"
#include "results/output_store.h"
#include "tests/support/tarko_child.h"
#include "tests/views/views_fixture.h"
#include "views/xy_data.h"

namespace {

// Ten nodes, two output sets with one nodal vector each, view 1 in the XY vs ID style showing both.
bool WriteResultsModel(const std::string& path)
{
    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    if (!ModelDirect_Create(path.c_str(), &s)) return false;
    for (int32_t id = 1; id <= 10; id++) {
        NodeRecord n{};
        n.x = id;
        if (!ScratchModelTest::Put(DBT_NODE, SET_MAIN, id, &n)) return false;
    }
    ViewRecord v;
    View_InitDefault(&v, 0);
    std::strcpy(v.title, "Results");
    std::strcpy(v.xy_title, "Displacement");
    v.display_style = VIEW_STYLE_XY_VS_ID;
    const float place[4] = {0, 0, 1, 1};  // the whole view area
    std::memcpy(v.window_place, place, sizeof place);
    for (int32_t c = 0; c < VIEW_XY_CURVES; c++) v.item_draw[VIEW_ITEM_XY_CURVE_1 + c] = c < 2;
    for (int32_t set = 1; set <= 2; set++) {
        if (Out_CreateSet(0, OSRC_THIS_PROGRAM, set, set == 1 ? "Load 1" : "Load 2") != set) return false;
        const int32_t data = Out_CreateVectorOfKind(set, 300001, OTYPE_DISPLACEMENT, OUT_KIND_NODAL, "Total");
        if (data == 0) return false;
        for (int32_t id = 1; id <= 10; id++) {
            const float value = static_cast<float>(set * id * id);
            if (!Out_PutIdValuePairs(1, data, &id, &value)) return false;
        }
        OutputVectorRecord r;
        if (!Out_ReadVector(set, 300001, &r) || !Out_FinishVector(set, 300001, true, &r)) return false;
        v.xy_output_set[set - 1] = set;
        v.xy_vector[set - 1] = 300001;
        v.xy_curve_factor[set - 1] = 1.0f;
    }
    if (!ScratchModelTest::Put(DBT_VIEW, SET_MAIN, 1, &v)) return false;
    Db_Header()->windowViews[0] = 1;
    const bool saved = ModelDirect_Close(true);
    ModelDirect_Reset();
    Cfb_Reset();
    return saved;
}

bool XyEndToEndReadView(const std::string& path, ViewRecord* v)
{
    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    if (!ModelDirect_Open(path.c_str(), &s)) return false;
    const bool ok = ScratchModelTest::Get(DBT_VIEW, SET_MAIN, 1, v);
    ModelDirect_Reset();
    Cfb_Reset();
    return ok;
}

}  // namespace

TEST(XyEndToEnd, ProgramDrawsAndSavesAnXyView)
{
    TempFolder dir;
    ASSERT_TRUE(WriteResultsModel(dir.File("results.mod")));
    std::ofstream(dir.File("xy.prg")) << "{VD}\n{FS}\n#ECHO(xy done)\n";
    const TarkoRun run = RunTarko(dir.path, {"results.mod", "-P", "xy.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("xy done"), std::string::npos) << run.out;

    ViewRecord v;
    ASSERT_TRUE(XyEndToEndReadView(dir.File("results.mod"), &v));
    EXPECT_EQ(v.display_style, VIEW_STYLE_XY_VS_ID);
    // Frame in percent of the window, ranges in axis space: node IDs 1 to 10, values up to 200.
    EXPECT_GT(v.xy_plot_ranges[0], 0);
    EXPECT_LT(v.xy_plot_ranges[0], v.xy_plot_ranges[2]);
    EXPECT_LE(v.xy_plot_ranges[2], 100);
    EXPECT_LT(v.xy_plot_ranges[1], v.xy_plot_ranges[3]);
    EXPECT_FLOAT_EQ(v.xy_plot_ranges[4], 1);
    EXPECT_FLOAT_EQ(v.xy_plot_ranges[5], 10);
    EXPECT_FLOAT_EQ(v.xy_plot_ranges[6], 1);
    EXPECT_FLOAT_EQ(v.xy_plot_ranges[7], 200);
}
