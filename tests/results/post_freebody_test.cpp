// Freebody display data: node sums of applied and reaction loads, their colours, the interface
// total force and moment (checked against numpy), arrow lengths and the vector IDs by output set.
#include <cmath>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/node_record.h"
#include "core/records/view_record.h"
#include "render_gdi/post_freebody.h"
#include "results/post_tables.h"
#include "render_gdi/post_view_data.h"
#include "tests/results/out_fixture.h"
#include "tests/support/tarko_child.h"
#include "views/color_palette.h"
#include "views/view_draw_state.h"
#include "views/view_record_ops.h"

namespace {

constexpr int32_t VIEW = 4;
// Three groups of four: nodes 1-4 carry applied loads only, 5-8 applied and reaction, 9-12
// reaction only. The colour test picks one node from each group.
constexpr int32_t NODES = 12;

// Fixture with one output set of random nodal loads. The arrays keep what was stored, so a test
// can work out the expected sums without asking the display code.
class FreebodyTest : public OutTest {
protected:
    ViewRecord view{};
    ViewDrawState ds{};
    int32_t set = 0;
    // Indexed by node ID, so row 0 stays unused.
    double pos[NODES + 1][3] = {};
    double applied[NODES + 1][6] = {}, reaction[NODES + 1][6] = {};

    void SetUp() override
    {
        OutTest::SetUp();
        ASSERT_TRUE(Color_CreatePalette("", ""));
        View_InitDefault(&view, 0);
        // ds holds a pointer, not a copy: a test that changes view afterwards changes what the
        // display code sees through ds.
        ds.view = &view;
        ds.viewId = VIEW;
        ds.palette = Color_Palette();
        set = Out_CreateSet(0, 0, 0.0, "s");
        view.output_set = set;
        view.freebody_flags[POST_FB_SHOW] = 1;
        view.freebody_group = 0;
        // The fixed seed gives the same loads on each run, so a failure can be repeated.
        std::mt19937 rng(62);
        std::uniform_real_distribution<double> u(-10.0, 10.0);
        for (int32_t n = 1; n <= NODES; n++) {
            NodeRecord r;
            std::memset(&r, 0, sizeof r);
            r.x = pos[n][0] = u(rng), r.y = pos[n][1] = u(rng), r.z = pos[n][2] = u(rng);
            int32_t at = n;
            ASSERT_TRUE(Db_Write(at, &r));
            for (int32_t j = 0; j < 6; j++) {
                applied[n][j] = n <= 8 ? std::round(u(rng) * 1000) / 1000 : 0.0;   // nodes 9-12 unloaded
                reaction[n][j] = n >= 5 ? std::round(u(rng) * 1000) / 1000 : 0.0;  // nodes 1-4 applied only
            }
        }
        // Column j means the same in both lists and in the arrays: 0-2 are the force components,
        // 3-5 the moment components.
        const int32_t appliedIds[6] = {42, 43, 44, 46, 47, 48}, reactionIds[6] = {52, 53, 54, 56, 57, 58};
        for (int32_t j = 0; j < 6; j++) {
            std::vector<std::pair<int32_t, double>> a, r;
            for (int32_t n = 1; n <= NODES; n++) {
                // Zeros are left out rather than stored, so nodes 9-12 have no entry in the
                // applied vectors and nodes 1-4 none in the reaction vectors.
                if (applied[n][j] != 0) a.push_back({n, applied[n][j]});
                if (reaction[n][j] != 0) r.push_back({n, reaction[n][j]});
            }
            Put(set, appliedIds[j], OTYPE_FORCE, a);
            Put(set, reactionIds[j], OTYPE_FORCE, r);
        }
    }
    void TearDown() override
    {
        Post_ViewDataReset();
        Color_Reset();
        OutTest::TearDown();
    }
    // Reads a node's display record under the view's ID. A failed read is reported with the node
    // number, and the test goes on with the record it has.
    static FreebodyNodeRecord Node(int32_t n)
    {
        FreebodyNodeRecord r{};
        int32_t at = n;
        EXPECT_TRUE(Db_Read(at, &r, VIEW)) << n;
        return r;
    }
};

TEST_F(FreebodyTest, NodeSumsAndInterfaceTotalMatchNumpy)
{
    view.freebody_options[POST_FBO_INTERFACE] = 1;
    // The same point is written as L in the script below; change both together or the moments will
    // differ.
    view.freebody_interface_point[0] = 1.5, view.freebody_interface_point[1] = -2,
    view.freebody_interface_point[2] = 0.5;
    ASSERT_TRUE(Post_BuildVectorDisplayData(&ds));
    Post_DrawNodeMarks(&ds, true);

    TempFolder dir;
    std::ostringstream csv;
    // 17 significant digits carry a double through text unchanged.
    csv.precision(17);
    for (int32_t n = 1; n <= NODES; n++) {
        csv << n;
        for (double p : pos[n]) csv << "," << p;
        // Loads are narrowed to float before numpy adds them, while positions keep double
        // precision.
        for (double a : applied[n]) csv << "," << static_cast<float>(a);
        for (double r : reaction[n]) csv << "," << static_cast<float>(r);
        csv << "\n";
    }
    std::ofstream(dir.File("loads.csv")) << csv.str();
    // Columns are the ID, position (1-3), applied (4-9) and reaction (10-15). The output is one
    // line of six sums per node, then the total force and the moment about L, each force adding
    // (position - L) x force. The reads below follow that order.
    std::ofstream(dir.File("check.py"))
        << "import numpy as np\n"
           "d = np.loadtxt('loads.csv', delimiter=',', ndmin=2)\n"
           "s = d[:, 4:10] + d[:, 10:16]\n"
           "for row in s: print(' '.join('%.9g' % x for x in row))\n"
           "L = np.array([1.5, -2.0, 0.5])\n"
           "F = s[:, 0:3].sum(axis=0)\n"
           "M = s[:, 3:6].sum(axis=0) + np.cross(d[:, 1:4] - L, s[:, 0:3]).sum(axis=0)\n"
           "print(' '.join('%.12g' % x for x in np.concatenate([F, M])))\n";
    // The script opens loads.csv by its bare name, so it has to run in the temporary folder.
    // Without numpy it exits with an error and the test stops here.
    const TarkoRun run = RunBuiltProgram("/usr/bin/python3", dir.path, {"check.py"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream in(run.out);
    for (int32_t n = 1; n <= NODES; n++) {
        const FreebodyNodeRecord r = Node(n);
        const float got[6] = {r.force[0], r.force[1], r.force[2], r.moment[0], r.moment[1], r.moment[2]};
        for (int32_t j = 0; j < 6; j++) {
            double want = 0;
            ASSERT_TRUE(in >> want);
            // Relative tolerance above magnitude 1, absolute below: 0.0002 for a sum of 20,
            // 0.00001 for 0.3.
            EXPECT_NEAR(got[j], want, 1e-5 * std::fmax(1.0, std::fabs(want))) << n << " " << j;
        }
        EXPECT_EQ(r.interface, 0);
    }
    const double* total = Post_DrawData()->freebodyTotal;
    for (int32_t k = 0; k < 6; k++) {
        double want = 0;
        ASSERT_TRUE(in >> want);
        EXPECT_NEAR(total[k], want, 1e-5 * std::fmax(1.0, std::fabs(want))) << k;
    }
}

TEST_F(FreebodyTest, ColoursByKind)
{
    ASSERT_TRUE(Post_BuildVectorDisplayData(&ds));
    EXPECT_EQ(Node(2).color, static_cast<uint16_t>(view.item_color[POST_ITEM_LOAD_FORCE]));    // applied only
    EXPECT_EQ(Node(6).color, static_cast<uint16_t>(view.item_color[POST_ITEM_VECTOR_STYLE]));  // applied and reaction
    EXPECT_EQ(Node(10).color, static_cast<uint16_t>(view.item_color[POST_ITEM_CONSTRAINT]));   // reaction only
    // Built once: a second call keeps the table.
    FreebodyNodeRecord r = Node(2);
    // No real sum can reach 1234, as two loads of at most 10 add up to 20 at most. A rebuild would
    // therefore overwrite it visibly.
    r.force[0] = 1234;
    int32_t at = 2;
    ASSERT_TRUE(Db_Write(at, &r, VIEW));
    ASSERT_TRUE(Post_BuildVectorDisplayData(&ds));
    EXPECT_FLOAT_EQ(Node(2).force[0], 1234.0f);
}

TEST_F(FreebodyTest, ArrowLengthsAndMomentOfAForce)
{
    view.freebody_options[POST_FBO_SCALE] = 1;
    ASSERT_TRUE(Post_BuildVectorDisplayData(&ds));
    const double largest = Post_DrawData()->freebodyLargest;
    ASSERT_GT(largest, 0);
    // With scaling on, length follows load / largest: full load gives 50 and a factor of 0.75
    // gives 37.5. A zero load still gets 12.5, a quarter of the full length.
    EXPECT_DOUBLE_EQ(Post_FreebodyArrowLength(&ds, largest, 1.0), 50.0);
    EXPECT_DOUBLE_EQ(Post_FreebodyArrowLength(&ds, largest, 0.75), 37.5);
    EXPECT_DOUBLE_EQ(Post_FreebodyArrowLength(&ds, 0.0, 1.0), 12.5);
    view.freebody_options[POST_FBO_SCALE] = 0;
    // With scaling off, a load of 1 gets the full 50, whatever the largest is.
    EXPECT_DOUBLE_EQ(Post_FreebodyArrowLength(&ds, 1.0, 1.0), 50.0);

    std::memset(view.freebody_interface_point, 0, sizeof view.freebody_interface_point);
    double* t = Post_DrawData()->freebodyTotal;
    // The build may have left sums here, and the call below adds to them.
    for (int32_t k = 0; k < 6; k++) t[k] = 0;
    // Force (0, 10, 0) at (1, 0, 0) about the origin: the z moment is 1 * 10 - 0 * 0 = 10, the
    // last of the six totals.
    Post_AccumulateFreebodyLoad(&ds, false, 1, 0, 0, 0, 10, 0);
    EXPECT_EQ((std::vector<double>(t, t + 6)), (std::vector<double>{0, 10, 0, 0, 0, 10}));
}

TEST_F(FreebodyTest, VectorIdsFollowTheOutputSet)
{
    int32_t ids[6];
    ASSERT_TRUE(Post_FreebodyKindVectors(set, POST_FB_APPLIED, ids));
    EXPECT_EQ((std::vector<int32_t>(ids, ids + 6)), (std::vector<int32_t>{42, 43, 44, 46, 47, 48}));
    // Once the set holds vector 85000, the applied IDs move up by 130, 42 becoming 172. Vectors
    // 172-178 were never stored here, so success does not mean that they exist.
    Put(set, 85000, OTYPE_FORCE, {{1, 1.0}}, 8);
    ASSERT_TRUE(Post_FreebodyKindVectors(set, POST_FB_APPLIED, ids));
    EXPECT_EQ((std::vector<int32_t>(ids, ids + 6)), (std::vector<int32_t>{172, 173, 174, 176, 177, 178}));
    EXPECT_FALSE(Post_FreebodyKindVectors(set, POST_FB_INTERNAL, ids));
}

}  // namespace
