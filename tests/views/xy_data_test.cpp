// XY plot data: the axis arithmetic (ticks, pixels and back, range correction, logarithmic axes)
// and the gathering of curves from output vectors written through the output store and from
// function points.
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/records/function_record.h"
#include "core/records/group_record.h"
#include "core/records/node_record.h"
#include "core/records/output_record.h"
#include "core/records/view_record.h"
#include "loads/functions/func_points.h"
#include "results/output_store.h"
#include "tests/views/views_fixture.h"
#include "tests/views/xy_vectors.h"
#include "views/view_draw_state.h"
#include "views/xy_data.h"

namespace {

struct Point {
    double x, y;
    int32_t entity, number, kind;
};

// The view of a draw state for the arithmetic: only the Plot Type matters.
struct PlotState {
    ViewRecord view{};
    ViewDrawState ds{};
    explicit PlotState(int32_t plotType)
    {
        view.item_label_mode[VIEW_ITEM_XY_AXES_STYLE] = static_cast<uint8_t>(plotType);
        ds.view = &view;
        ds.pollMode = 2;  // never polls
    }
};

double Key(const uint8_t k[4])
{
    float f;
    std::memcpy(&f, k, sizeof f);
    return f;
}

// The point table of a curve in table order.
std::vector<Point> Table(int32_t set)
{
    std::vector<Point> out;
    for (int32_t id : Db_Ids(DBT_ID_SORT, set)) {
        XyPointRecord r;
        EXPECT_TRUE(ScratchModelTest::Get(DBT_ID_SORT, set, id, &r));
        out.push_back({Key(r.key1), Key(r.key2), r.entity, r.carried[0], r.carried[2]});
    }
    return out;
}

TEST(XyArithmetic, TickValues)
{
    struct Case {
        int32_t plotType;
        bool xAxis;
        double start, step;
        int32_t k;
        double want;
    } cases[] = {
        {XY_PLOT_LINEAR, true, 0.5, 0.25, 0, 0.5},
        {XY_PLOT_LINEAR, false, 0.5, 0.25, 3, 1.25},
        {XY_PLOT_LINEAR, true, -10, 5, 4, 10},
        {XY_PLOT_SEMILOG_Y, true, 3, 2, 2, 7},  // X stays linear on a semi-log Y plot
        {XY_PLOT_SEMILOG_X, false, 3, 2, 2, 7},
        // Decades from 2.3: 100, 200, ... 900, 1000, then 1000 again as the first of the next decade.
        {XY_PLOT_SEMILOG_Y, false, 2.3, 99, 0, 2},
        {XY_PLOT_SEMILOG_Y, false, 2.3, 99, 1, std::log10(200.0)},
        {XY_PLOT_SEMILOG_Y, false, 2.3, 99, 8, std::log10(900.0)},
        {XY_PLOT_SEMILOG_Y, false, 2.3, 99, 9, 3},
        {XY_PLOT_LOG_LOG, true, 2.3, 99, 10, 3},
        {XY_PLOT_SEMILOG_X, true, 2.3, 99, 11, std::log10(2000.0)},
        {XY_PLOT_LOG_LOG, false, -1.5, 0, 4, std::log10(0.5)},
        {7, true, 2.3, 1, 3, 0},  // no such Plot Type
    };
    for (const Case& c : cases) {
        PlotState p(c.plotType);
        EXPECT_NEAR(View_XyTickValue(&p.ds, c.start, c.k, c.step, c.xAxis), c.want, 1e-12)
            << "type " << c.plotType << " start " << c.start << " k " << c.k;
    }
}

// A window position back to values undoes the mapping of values to pixels, within one pixel.
TEST(XyArithmetic, PercentToValueInvertsToPixel)
{
    std::mt19937 rng(34);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const int32_t areaRight = 999, areaBottom = 799;
    for (int32_t plotType = 0; plotType < 4; plotType++) {
        PlotState p(plotType);
        for (int32_t n = 0; n < 200; n++) {
            const int32_t left = 20 + static_cast<int32_t>(u(rng) * 200),
                          right = left + 200 + static_cast<int32_t>(u(rng) * 500);
            const int32_t top = 10 + static_cast<int32_t>(u(rng) * 100),
                          bottom = top + 200 + static_cast<int32_t>(u(rng) * 400);
            XyRanges r;
            r.xMin = -3 + u(rng) * 6, r.xMax = r.xMin + 0.1 + u(rng) * 8;
            r.yMin = -3 + u(rng) * 6, r.yMax = r.yMin + 0.1 + u(rng) * 8;
            const double ax = r.xMin + (r.xMax - r.xMin) * u(rng), ay = r.yMin + (r.yMax - r.yMin) * u(rng);
            int32_t px, py;
            View_XyToPixel(left, top, right, bottom, r, ax, ay, &px, &py);
            const float frame[8] = {left * 100.0f / areaRight,  top * 100.0f / areaBottom,
                                    right * 100.0f / areaRight, bottom * 100.0f / areaBottom,
                                    static_cast<float>(r.xMin), static_cast<float>(r.xMax),
                                    static_cast<float>(r.yMin), static_cast<float>(r.yMax)};
            double x, y;
            View_XyPercentToValue(plotType, frame, px * 100.0 / areaRight, py * 100.0 / areaBottom, &x, &y);
            const double backX = View_XyLogAxis(plotType, true) ? std::log10(x) : x;
            const double backY = View_XyLogAxis(plotType, false) ? std::log10(y) : y;
            EXPECT_NEAR(backX, ax, 0.6 * (r.xMax - r.xMin) / (right - left) + 1e-5) << plotType << " " << n;
            EXPECT_NEAR(backY, ay, 0.6 * (r.yMax - r.yMin) / (bottom - top) + 1e-5) << plotType << " " << n;
            if (View_XyLogAxis(plotType, true)) {
                EXPECT_GT(x, 0);
            }
        }
    }
}

TEST(XyArithmetic, PixelsStayInRangeAndEmptyRangesNeverDivide)
{
    XyRanges r;
    r.xMin = 0, r.xMax = 10, r.yMin = 0, r.yMax = 100;
    int32_t px, py;
    View_XyToPixel(100, 50, 600, 450, r, 10, 100, &px, &py);
    EXPECT_EQ(px, 600);
    EXPECT_EQ(py, 50);  // Y grows upwards
    View_XyToPixel(100, 50, 600, 450, r, 0.01, 0.125, &px, &py);
    EXPECT_EQ(px, 101);  // half a pixel rounds away from zero
    EXPECT_EQ(py, 449);
    // Values as large as the store's undefined marker: the offset from the rectangle's edge is
    // clamped to the 16-bit range before it becomes an integer, and so is the pixel.
    View_XyToPixel(100, 50, 600, 450, r, 9.99e30, -9.99e30, &px, &py);
    EXPECT_EQ(px, 32767);
    EXPECT_EQ(py, 32767);
    View_XyToPixel(100, 50, 600, 450, r, -9.99e30, 9.99e30, &px, &py);
    EXPECT_EQ(px, 100 - 32768);
    EXPECT_EQ(py, 450 - 32767);
    // A single point (ranges of zero width and height) lands in the middle.
    r.xMin = r.xMax = 5, r.yMin = r.yMax = -2;
    View_XyToPixel(100, 50, 600, 450, r, 5, -2, &px, &py);
    EXPECT_EQ(px, 350);
    EXPECT_EQ(py, 250);
}

TEST(XyArithmetic, CheckRanges)
{
    struct Case {
        int32_t style, plotType;
        double in[4], want[4];
    } cases[] = {
        {VIEW_STYLE_XY_VS_ID, XY_PLOT_LINEAR, {-3, 7, 0, 1}, {1, 11, 0, 1}},
        {VIEW_STYLE_XY_VS_SET, XY_PLOT_SEMILOG_Y, {0.5, 3, 0, 1}, {1, 3.5, 0, 1}},
        {VIEW_STYLE_XY_VS_ID, XY_PLOT_LINEAR, {5, 2e8, 0, 1}, {5, 99999999, 0, 1}},
        {VIEW_STYLE_XY_VS_ID, XY_PLOT_LOG_LOG, {-3, 7, 0, 1}, {-3, 7, 0, 1}},  // log X: no ID shift
        {VIEW_STYLE_XY_VS_SET_VALUE, XY_PLOT_LINEAR, {-3, 7, 0, 1}, {-3, 7, 0, 1}},
        {VIEW_STYLE_XY_VS_POSITION, XY_PLOT_LINEAR, {5, 5, 2, 2}, {4, 6, 1, 3}},
        {VIEW_STYLE_XY_VS_ID, XY_PLOT_LINEAR, {5, 5, 0, 0}, {4, 6, -1, 1}},
    };
    for (const Case& c : cases) {
        double r[4] = {c.in[0], c.in[1], c.in[2], c.in[3]};
        View_XyCheckRanges(c.style, c.plotType, &r[0], &r[1], &r[2], &r[3]);
        for (int32_t i = 0; i < 4; i++) EXPECT_DOUBLE_EQ(r[i], c.want[i]) << "style " << c.style << " value " << i;
    }
    // Where one unit is lost in the magnitude the range still opens.
    double x0 = 1e20, x1 = 1e20, y0 = -3e25, y1 = -3e25;
    View_XyCheckRanges(VIEW_STYLE_XY_VS_SET_VALUE, XY_PLOT_LINEAR, &x0, &x1, &y0, &y1);
    EXPECT_LT(x0, x1);
    EXPECT_LT(y0, y1);
}

// Values without a place on a logarithmic axis are left out instead of plotting where 1 plots.
TEST(XyArithmetic, StorePointOnLogAxes)
{
    PlotState p(XY_PLOT_SEMILOG_Y);
    XyRanges r;
    XyPointRecord rec;
    ASSERT_TRUE(View_XyStorePoint(&p.ds, &rec, 1, 17, 7, -4, 100, &r));
    EXPECT_FLOAT_EQ(Key(rec.key1), -4);
    EXPECT_FLOAT_EQ(Key(rec.key2), 2);
    EXPECT_EQ(rec.entity, 17);
    EXPECT_EQ(rec.carried[0], 1);
    EXPECT_EQ(rec.carried[1], 0);
    EXPECT_EQ(rec.carried[2], 7);
    EXPECT_EQ(rec.carried[3], 0);
    for (double bad : {0.0, -1.0, -9.99e30, static_cast<double>(NAN)})
        EXPECT_FALSE(View_XyStorePoint(&p.ds, &rec, 2, 18, 7, 1, bad, &r)) << bad;
    EXPECT_DOUBLE_EQ(r.yMin, 2);
    EXPECT_DOUBLE_EQ(r.yMax, 2);
    EXPECT_DOUBLE_EQ(r.xMin, -4);
    // Tiny positive values keep their logarithm.
    ASSERT_TRUE(View_XyStorePoint(&p.ds, &rec, 2, 18, 7, 1, 1e-20, &r));
    EXPECT_DOUBLE_EQ(r.yMin, -20);
    PlotState loglog(XY_PLOT_LOG_LOG);
    EXPECT_FALSE(View_XyStorePoint(&loglog.ds, &rec, 1, 1, 7, 0, 5, &r));  // X = 0 on a log X axis
    EXPECT_DOUBLE_EQ(r.xMin, -4);
}

class XyGatherTest : public ViewsTest {
protected:
    ViewRecord view{};
    ViewDrawState ds{};
    XyRanges ranges;
    bool nodes = false, elements = false;

    void SetUp() override
    {
        ViewsTest::SetUp();
        View_InitDefault(&view, 0);
        ds.view = &view;
        ds.pollMode = 2;
    }
    static void PutNode(int32_t id, double x, double y, double z)
    {
        NodeRecord n{};
        n.x = x, n.y = y, n.z = z;
        ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, id, &n));
    }
    void Curve(int32_t style, int32_t curve, int32_t set, int32_t vector, int32_t entity, float scale)
    {
        view.display_style = style;
        view.xy_output_set[curve] = set;
        view.xy_vector[curve] = vector;
        view.xy_entity[curve] = entity;
        view.xy_curve_factor[curve] = scale;
    }
    void Range(bool xAxis, int32_t mode, double lo, double hi)
    {
        view.item_label_mode[xAxis ? VIEW_ITEM_XY_X_RANGE : VIEW_ITEM_XY_Y_RANGE] = static_cast<uint8_t>(mode);
        (xAxis ? view.xy_x_min : view.xy_y_min) = lo;
        (xAxis ? view.xy_x_max : view.xy_y_max) = hi;
    }
    std::vector<Point> Gather(int32_t curve, int32_t set)
    {
        EXPECT_TRUE(View_GatherXyCurve(&ds, curve, set, &ranges, &nodes, &elements));
        return Table(set);
    }
};

TEST_F(XyGatherTest, FunctionCurveIsTheFunctionsPoints)
{
    const double pts[][2] = {{0, 1}, {2, 5}, {1, -3}, {1, 4}, {5, 0.5}};  // inserted out of order
    int32_t id;
    for (const auto& p : pts) ASSERT_TRUE(Func_InsertPoint(6, p[0], p[1], &id));
    Curve(VIEW_STYLE_XY_OF_FUNCTION, 0, 0, 0, 0, 3.0f);  // the scale does not apply to functions
    view.function_id = 6;
    const std::vector<Point> got = Gather(0, 1);
    std::vector<FunctionPointRecord> want;
    for (int32_t p : Db_Ids(DBT_FUNCTION_POINT, 6)) {
        FunctionPointRecord r;
        ASSERT_TRUE(Get(DBT_FUNCTION_POINT, 6, p, &r));
        want.push_back(r);
    }
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); i++) {
        EXPECT_FLOAT_EQ(got[i].x, want[i].x) << i;
        EXPECT_FLOAT_EQ(got[i].y, want[i].y) << i;
        EXPECT_EQ(got[i].entity, 6);
        EXPECT_EQ(got[i].number, static_cast<int32_t>(i + 1));
        EXPECT_EQ(got[i].kind, XY_KIND_FUNCTION_POINT);
    }
    EXPECT_DOUBLE_EQ(ranges.xMin, 0);
    EXPECT_DOUBLE_EQ(ranges.xMax, 5);
    EXPECT_DOUBLE_EQ(ranges.yMin, -3);
    EXPECT_DOUBLE_EQ(ranges.yMax, 5);

    // "Max Min" keeps the points inside the X bounds and sets both ranges from the bounds.
    ranges = XyRanges{};
    Range(true, XY_RANGE_MAX_MIN, 0.5, 2);
    Range(false, XY_RANGE_MAX_MIN, -10, 10);
    const std::vector<Point> cut = Gather(0, 1);
    ASSERT_EQ(cut.size(), 3u);
    EXPECT_FLOAT_EQ(cut[0].x, 1);
    EXPECT_FLOAT_EQ(cut[2].x, 2);
    EXPECT_DOUBLE_EQ(ranges.xMin, 0.5);
    EXPECT_DOUBLE_EQ(ranges.yMax, 10);

    // A missing function gives no points and leaves the table empty.
    ranges = XyRanges{};
    Range(true, XY_RANGE_AUTOMATIC, 0, 0);
    Range(false, XY_RANGE_AUTOMATIC, 0, 0);
    view.function_id = 7;
    EXPECT_TRUE(Gather(0, 1).empty());
    EXPECT_GT(ranges.xMin, ranges.xMax);
}

TEST_F(XyGatherTest, ById)
{
    for (int32_t id = 1; id <= 30; id++) PutNode(id, id, 0, 0);
    const int32_t set = Out_CreateSet(0, OSRC_THIS_PROGRAM, 0, "S");
    std::vector<std::pair<int32_t, float>> values;
    for (int32_t id = 30; id >= 5; id--) values.push_back({id, 0.5f * id - 3});  // written out of ID order
    values.push_back({3, static_cast<float>(OUTPUT_UNDEFINED)});                 // undefined: left out
    PutXyVector(set, 300001, OUT_KIND_NODAL, values, "V");
    Curve(VIEW_STYLE_XY_VS_ID, 2, set, 300001, 0, 1.0f);

    const std::vector<Point> all = Gather(2, 3);
    ASSERT_EQ(all.size(), 26u);
    for (size_t i = 0; i < all.size(); i++) {
        const int32_t id = static_cast<int32_t>(i) + 5;
        EXPECT_FLOAT_EQ(all[i].x, id);
        EXPECT_FLOAT_EQ(all[i].y, 0.5f * id - 3);
        EXPECT_EQ(all[i].entity, id);
        EXPECT_EQ(all[i].kind, OUT_KIND_NODAL);
    }
    EXPECT_TRUE(nodes);
    EXPECT_FALSE(elements);
    // "Automatic": X spans the node IDs in use, Y the vector's stored extremes.
    EXPECT_DOUBLE_EQ(ranges.xMin, 1);
    EXPECT_DOUBLE_EQ(ranges.xMax, 30);
    EXPECT_DOUBLE_EQ(ranges.yMin, -0.5);
    EXPECT_DOUBLE_EQ(ranges.yMax, 12);

    // "Max Min" 10 to 20 gathers one ID beyond each bound, then takes the bounds as the X range.
    ranges = XyRanges{};
    Range(true, XY_RANGE_MAX_MIN, 10, 20);
    const std::vector<Point> cut = Gather(2, 3);
    ASSERT_EQ(cut.size(), 13u);
    EXPECT_FLOAT_EQ(cut.front().x, 9);
    EXPECT_FLOAT_EQ(cut.back().x, 21);
    EXPECT_DOUBLE_EQ(ranges.xMin, 10);
    EXPECT_DOUBLE_EQ(ranges.xMax, 20);

    // A negative factor on a semi-log Y axis leaves nothing to plot, and nothing widens the range.
    ranges = XyRanges{};
    view.item_label_mode[VIEW_ITEM_XY_AXES_STYLE] = XY_PLOT_SEMILOG_Y;
    view.xy_curve_factor[2] = -2.0f;
    EXPECT_TRUE(Gather(2, 3).empty());
    EXPECT_GT(ranges.yMin, ranges.yMax);

    // A vector that does not exist: no points.
    view.item_label_mode[VIEW_ITEM_XY_AXES_STYLE] = XY_PLOT_LINEAR;
    view.xy_vector[2] = 300002;
    EXPECT_TRUE(Gather(2, 3).empty());
}

TEST_F(XyGatherTest, ByIdWithinTheViewGroup)
{
    for (int32_t id = 1; id <= 10; id++) PutNode(id, id, 0, 0);
    const int32_t set = Out_CreateSet(0, OSRC_THIS_PROGRAM, 0, "S");
    std::vector<std::pair<int32_t, float>> values;
    for (int32_t id = 1; id <= 10; id++) values.push_back({id, static_cast<float>(id)});
    PutXyVector(set, 300001, OUT_KIND_NODAL, values, "V");
    Curve(VIEW_STYLE_XY_VS_ID, 0, set, 300001, 0, 1.0f);
    GroupRecord g{};
    g.listSet[7] = 40;
    for (int32_t id : {2, 5, 9}) ASSERT_TRUE(IdList_Add(DBT_GROUP_LIST, 40, id));
    ds.group = &g;
    ds.groupShown = 1;
    const std::vector<Point> got = Gather(0, 1);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].entity, 2);
    EXPECT_EQ(got[1].entity, 5);
    EXPECT_EQ(got[2].entity, 9);
}

TEST_F(XyGatherTest, BySetWithANegativeFactor)
{
    int32_t sets[5];
    for (int32_t k = 0; k < 5; k++) {
        sets[k] = Out_CreateSet(0, OSRC_THIS_PROGRAM, 0.25 * (k + 1), "S");
        PutXyVector(sets[k], 300001, OUT_KIND_NODAL, {{17, 2.0f * k + 1}, {18, 100}}, "V");
    }
    Curve(VIEW_STYLE_XY_VS_SET, 1, 0, 300001, 17, -1.0f);
    std::vector<Point> got = Gather(1, 2);
    ASSERT_EQ(got.size(), 5u);
    for (int32_t k = 0; k < 5; k++) {
        EXPECT_FLOAT_EQ(got[k].x, sets[k]);
        EXPECT_FLOAT_EQ(got[k].y, -(2.0f * k + 1));
        EXPECT_EQ(got[k].entity, 17);
    }
    EXPECT_DOUBLE_EQ(ranges.xMin, sets[0]);
    EXPECT_DOUBLE_EQ(ranges.xMax, sets[4]);
    EXPECT_DOUBLE_EQ(ranges.yMin, -9);  // no widening by the vector in this style
    EXPECT_DOUBLE_EQ(ranges.yMax, -1);

    // By set value, "Max Min" on the X axis keeps the sets whose value lies inside.
    ranges = XyRanges{};
    view.display_style = VIEW_STYLE_XY_VS_SET_VALUE;
    Range(true, XY_RANGE_MAX_MIN, 0.5, 1.0);
    got = Gather(1, 2);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_FLOAT_EQ(got[0].x, 0.5f);
    EXPECT_FLOAT_EQ(got[2].x, 1.0f);
    EXPECT_DOUBLE_EQ(ranges.xMin, 0.5);

    // A set bound beyond the last set ends at the last set; an entity without values gives nothing.
    ranges = XyRanges{};
    view.display_style = VIEW_STYLE_XY_VS_SET;
    Range(true, XY_RANGE_AUTOMATIC, 0, 0);
    view.xy_first_set = sets[3];
    view.xy_last_set = 0;
    EXPECT_EQ(Gather(1, 2).size(), 2u);
    view.xy_entity[1] = 19;
    EXPECT_TRUE(Gather(1, 2).empty());
}

TEST_F(XyGatherTest, SetsWithGapsGiveOnePointEach)
{
    for (int32_t id : {1, 3, 7}) {
        OutputSetRecord s{};
        std::strcpy(s.title, "S");
        ASSERT_TRUE(Put(DBT_OUTPUT_SET, SET_MAIN, id, &s));
        PutXyVector(id, 300001, OUT_KIND_NODAL, {{4, static_cast<float>(id * id)}}, "V");
    }
    Curve(VIEW_STYLE_XY_VS_SET, 0, 0, 300001, 4, 1.0f);
    const std::vector<Point> got = Gather(0, 1);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_FLOAT_EQ(got[0].x, 1);
    EXPECT_FLOAT_EQ(got[1].x, 3);
    EXPECT_FLOAT_EQ(got[2].x, 7);
    EXPECT_FLOAT_EQ(got[2].y, 49);
    EXPECT_DOUBLE_EQ(ranges.xMin, 1);
    EXPECT_DOUBLE_EQ(ranges.xMax, 7);
}

TEST_F(XyGatherTest, ByPositionSortsByXThenY)
{
    // IDs in the reverse order of their X; nodes 2 and 4 share a position.
    PutNode(1, 0, 9, 0);
    PutNode(2, 0, 5, 0);
    PutNode(3, 0, 1, 0);
    PutNode(4, 0, 5, 0);
    const int32_t set = Out_CreateSet(0, OSRC_THIS_PROGRAM, 0, "S");
    PutXyVector(set, 300001, OUT_KIND_NODAL, {{1, 10}, {2, 30}, {3, 20}, {4, -5}}, "V");
    Curve(VIEW_STYLE_XY_VS_POSITION, 0, set, 300001, 0, 1.0f);
    view.xy_position_axis = 1;  // Y
    const std::vector<Point> got = Gather(0, 1);
    ASSERT_EQ(got.size(), 4u);
    const int32_t order[] = {3, 4, 2, 1};
    for (int32_t i = 0; i < 4; i++) EXPECT_EQ(got[i].entity, order[i]) << i;
    EXPECT_FLOAT_EQ(got[1].y, -5);
    EXPECT_FLOAT_EQ(got[2].y, 30);
    EXPECT_DOUBLE_EQ(ranges.yMin, -5);
    EXPECT_DOUBLE_EQ(ranges.yMax, 30);
}

}  // namespace
