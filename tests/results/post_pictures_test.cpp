// Pictures of the contour legend in its eight positions, a filled-band triangle, contour lines
// with letter labels and the post titles in the eight positions, drawn on the raster and compared
// with references in tests/fixtures/render/; and the texts of the titles and the view legend.
#include <cstring>
#include <string>
#include <vector>

#include "core/records/view_record.h"
#include "platform/gdi/gdi.h"
#include "render_gdi/post_contour_fill.h"
#include "render_gdi/post_legend.h"
#include "render_gdi/post_levels.h"
#include "render_gdi/post_titles.h"
#include "render_gdi/post_view_data.h"
#include "tests/render_gdi/picture_compare.h"
#include "tests/results/out_fixture.h"
#include "views/color_palette.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_record_ops.h"

namespace {

// Fixture for the pictures and texts. The tests change `view` and then call Draw, which builds a
// new raster and draw state from it, so one picture cannot leave pixels in the next. Results
// attached to Post_DrawData() live outside the fixture and are dropped in TearDown.
class PostPictureTest : public OutTest {
protected:
    ViewRecord view{};
    int32_t set = 0;

    void SetUp() override
    {
        OutTest::SetUp();
        View_DrawReset();
        // A fatal failure in SetUp makes gtest skip the test body but still run TearDown, so a
        // missing palette shows up here and not as a wrong picture.
        ASSERT_TRUE(Color_CreatePalette("", ""));
        View_InitDefault(&view, 0);
        view.item_color[VIEW_ITEM_CONTOUR_LEVELS] = 10;
        // The range 100 to 0 with ten levels gives bands 10 wide, numbered from the top: 97 falls
        // in band 1, 85 in band 2, 55 in band 5 and 3 in band 10. The values used by the triangle
        // tests rely on these numbers.
        view.criteria_max = 100.0;
        view.criteria_min = 0.0;
        view.item_label_mode[VIEW_ITEM_CONTOUR_LEVELS] = POST_LEVEL_MAX_MIN;
        set = Out_CreateSet(0, 0, 0.0, "Static Load");
        view.output_set = set;
    }
    void TearDown() override
    {
        // These states are reached through free functions and outlive the fixture object, so each
        // is reset here or the next test would start with this one's levels, palette and draw
        // data.
        Post_ViewDataReset();
        Post_LevelsReset();
        View_DrawReset();
        Color_Reset();
        OutTest::TearDown();
    }

public:
    // Draws into a black raster of w x h with a draw state set up for the view.
    template <typename F> std::vector<uint32_t> Draw(int w, int h, F draw)
    {
        HDC dc = Dc_CreateRaster(w, h);
        // The black background is what lets a test count any non-black pixel as drawn.
        PatBlt(dc, 0, 0, w, h, BLACKNESS);
        ViewDrawState ds;
        View_SetupDrawState(0, dc, &ds, 1, &view, 0, false, 0, -1);
        View_SetupWindowScale(&ds, 0, 0, w, h);
        // Levels are computed after the state is set up and before the callback runs, because the
        // callbacks turn values into bands through the same draw state.
        Post_ComputeContourLevels(&ds, &view, nullptr);
        draw(&ds);
        View_EndDraw(0, &ds);
        int rw, rh;
        const uint32_t* p = Dc_Pixels(dc, &rw, &rh);
        // Dc_Pixels returns a pointer into the raster, so the pixels are copied before DeleteDC
        // releases it. Tile and the tests index the copy by w and h, which needs rw and rh to
        // equal them.
        std::vector<uint32_t> out(p, p + rw * rh);
        DeleteDC(dc);
        return out;
    }
    // Eight pictures of w x h side by side, `columns` to a row.
    static std::vector<uint32_t> Tile(const std::vector<std::vector<uint32_t>>& parts, int w, int h, int columns = 4)
    {
        // `columns` must divide 8, otherwise the last parts would land below the buffer. Two
        // columns give four rows, four columns give two.
        const int rows = 8 / columns;
        std::vector<uint32_t> out(static_cast<size_t>(columns * w * rows * h), 0);
        for (size_t i = 0; i < parts.size(); i++) {
            // Part 5 of 200 x 160 pictures in four columns goes to column 1, row 1, so its origin
            // is (200, 160).
            const int ox = static_cast<int>(i % columns) * w, oy = static_cast<int>(i / columns) * h;
            for (int y = 0; y < h; y++)
                for (int x = 0; x < w; x++)
                    out[static_cast<size_t>((oy + y) * columns * w + ox + x)] =
                        parts[i][static_cast<size_t>(y * w + x)];
        }
        return out;
    }
};

TEST_F(PostPictureTest, LegendInEveryPosition)
{
    std::vector<std::vector<uint32_t>> parts;
    view.item_color_mode[POST_ITEM_CONTOUR_LEGEND] = 0;  // labels in level colours
    // Only the position code changes between the pictures. Tile puts codes 0 to 3 in the upper row
    // and 4 to 7 in the lower one, which gives the 800 x 320 of the reference.
    for (int32_t code = 0; code < 8; code++) {
        view.item_label_mode[POST_ITEM_CONTOUR_LEGEND] = static_cast<uint8_t>(code);
        parts.push_back(Draw(200, 160, [](ViewDrawState* ds) { Post_DrawContourLegend(ds); }));
    }
    ExpectPicture(Tile(parts, 200, 160), 800, 320, "post_legend_positions.png");
}

TEST_F(PostPictureTest, FilledBandsAndContourLinesOfATriangle)
{
    // Three x, y pairs in raster pixels, in the same order as the values and bands passed beside
    // them.
    const int32_t pts[6] = {20, 180, 180, 150, 90, 20};
    // The corners fall in bands 10, 6 and 1, so the triangle crosses every level limit of the
    // range.
    const double values[3] = {3.0, 48.0, 97.0};
    std::vector<std::vector<uint32_t>> parts;
    // The filled picture is pushed first and so becomes the left half, with the lines on the
    // right.
    for (int32_t filled : {1, 0}) {
        view.item_draw[POST_ITEM_CONTOUR_STYLE] = static_cast<uint8_t>(filled);
        view.item_label_mode[POST_ITEM_CONTOUR_STYLE] = 1;  // letter labels
        view.contour_label_freq = 1;
        parts.push_back(Draw(200, 200, [&](ViewDrawState* ds) {
            int32_t bands[3];
            for (int32_t i = 0; i < 3; i++) bands[i] = Post_ValueToLevel(ds, values[i]);
            Post_FillContourPolygon(ds, 3, pts, values, bands, 1.0);
        }));
    }
    std::vector<uint32_t> both(400 * 200);
    // Joins the two pictures row by row: x = 250 reads column 50 of the second one.
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 400; x++)
            both[static_cast<size_t>(y * 400 + x)] =
                parts[static_cast<size_t>(x / 200)][static_cast<size_t>(y * 200 + x % 200)];
    ExpectPicture(both, 400, 200, "post_contour_triangle.png");
}

TEST_F(PostPictureTest, ContourLinesOnlyBetweenTheBandsSpanned)
{
    // Values in bands 2 and 5: lines for levels 5, 4 and 3, nothing drawn for a one-band triangle.
    view.item_draw[POST_ITEM_CONTOUR_STYLE] = 0;
    const int32_t pts[6] = {10, 90, 90, 90, 50, 10};
    int32_t lit = 0;
    const auto px = Draw(100, 100, [&](ViewDrawState* ds) {
        const double values[3] = {55.0, 85.0, 85.0};
        int32_t bands[3];
        for (int32_t i = 0; i < 3; i++) bands[i] = Post_ValueToLevel(ds, values[i]);
        // 55 lies between 50 and 60, the fifth band from the top, and 85 between 80 and 90, the
        // second.
        EXPECT_EQ(bands[0], 5);
        EXPECT_EQ(bands[1], 2);
        Post_FillContourPolygon(ds, 3, pts, values, bands, 1.0);
    });
    // The mask drops the top byte, so only the colour bytes decide whether a pixel counts as lit.
    for (uint32_t p : px) lit += (p & 0xFFFFFF) != 0;
    EXPECT_GT(lit, 0);
    const auto none = Draw(100, 100, [&](ViewDrawState* ds) {
        // The values differ, but none crosses a limit between 50 and 60, so the three bands are
        // equal and there is no line to place.
        const double values[3] = {51.0, 52.0, 53.0};
        const int32_t bands[3] = {5, 5, 5};
        Post_FillContourPolygon(ds, 3, pts, values, bands, 1.0);
    });
    for (uint32_t p : none) EXPECT_EQ(p & 0xFFFFFF, 0u);
}

TEST_F(PostPictureTest, TitlesInEveryPosition)
{
    Put(set, 1, OTYPE_DISPLACEMENT, {{1, 0.25}});
    Put(set, 3001, OTYPE_STRESS, {{1, 7.0}}, 8);
    for (int32_t id : {1, 3001}) {
        // The record is read back first, so that finishing it with a title keeps what Put stored.
        OutputVectorRecord r = Vector(set, id);
        std::snprintf(r.title, sizeof r.title, id == 1 ? "Total Translation" : "Plate Stress");
        ASSERT_TRUE(Out_FinishVector(set, id, true, &r));
    }
    view.deform_style = DEFORM_STYLE_DEFORM;
    view.deform_vector = 1;
    view.contour_style = CONTOUR_STYLE_CONTOUR;
    view.contour_vector = 3001;
    // Mode 1 prints titles. With 0 the entries are IDs such as C2003001, as the text test below
    // checks.
    view.item_color_mode[POST_ITEM_POST_TITLES] = 1;
    std::vector<std::vector<uint32_t>> parts;
    for (int32_t code = 0; code < 8; code++) {
        view.item_label_mode[POST_ITEM_POST_TITLES] = static_cast<uint8_t>(code);
        parts.push_back(Draw(600, 100, [&](ViewDrawState* ds) {
            // The draw state is local to Draw, so the deformation vector has to be attached again
            // for each picture.
            ds->deformVector = Vector(set, 1);
            Post_DrawData()->contour = Vector(set, 3001);
            Post_DrawTitles(ds);
        }));
    }
    ExpectPicture(Tile(parts, 600, 100, 2), 1200, 400, "post_titles_positions.png");
}

TEST_F(PostPictureTest, TitleAndLegendTexts)
{
    Put(set, 1, OTYPE_DISPLACEMENT, {{1, 0.25}});
    // The ID lies between 2000000 and 2999999, the range whose suffix is "-Real", which is why the
    // contour entry below ends with it.
    Put(set, 2003001, OTYPE_STRESS, {{1, 7.0}}, 8);
    OutputVectorRecord d = Vector(set, 1);
    std::snprintf(d.title, sizeof d.title, "Total Translation");
    d.absMax = 0.25f;
    ASSERT_TRUE(Out_WriteVector(set, 1, &d));
    OutputVectorRecord c = Vector(set, 2003001);
    std::snprintf(c.title, sizeof c.title, "Plate Stress");
    ASSERT_TRUE(Out_WriteVector(set, 2003001, &c));
    view.contour_style = CONTOUR_STYLE_CONTOUR;
    view.contour_vector = 2003001;
    // The text functions get a state filled by hand with no device context; viewId 3 is what later
    // appears as "V3".
    ViewDrawState ds{};
    ds.view = &view;
    ds.viewId = 3;
    ds.deformVector = d;
    Post_DrawData()->contour = c;

    // IDs only, no deformation: output set and contour joined for a centred position.
    view.item_color_mode[POST_ITEM_POST_TITLES] = 0;
    // The set number comes from Out_CreateSet, so it is put into the expected text and not written
    // as a constant.
    EXPECT_EQ(Post_TitleEntries(&ds), (std::vector<std::string>{"O" + std::to_string(set), "C2003001"}));
    view.item_color_mode[POST_ITEM_POST_TITLES] = 1;
    view.deform_style = DEFORM_STYLE_ANIMATE;
    view.deform_vector = 1;
    view.skip_deformation = 1;  // undeformed animation: no deformation entry
    EXPECT_EQ(Post_TitleEntries(&ds),
              (std::vector<std::string>{"Output Set: Static Load", "Contour: Plate Stress-Real"}));
    view.skip_deformation = 0;
    view.deform_style = DEFORM_STYLE_DEFORM;
    const std::vector<std::string> t = Post_TitleEntries(&ds);
    ASSERT_EQ(t.size(), 3u);
    // The deformation takes the second place, after the output set, and carries the vector's
    // absMax of 0.25 in brackets.
    EXPECT_EQ(t[1], "Deformed(0.25): Total Translation");

    char suffix[8];
    // The IDs sit on the edges of the ranges: 999999 is the last below the first suffixed block,
    // 2999999 the last "-Real", 3000000 the first "-Imag", and 4000000 has no suffix again.
    const std::pair<int32_t, const char*> suffixes[] = {
        {999999, ""}, {1000000, "-Phase"}, {2999999, "-Real"}, {3000000, "-Imag"}, {4000000, ""}};
    for (auto [id, want] : suffixes) {
        Post_ComplexSuffix(id, suffix, sizeof suffix);
        EXPECT_STREQ(suffix, want) << id;
    }

    // A legend of the view alone: its entry, no separator.
    std::snprintf(view.title, sizeof view.title, "Front");
    // With these IDs at zero only the view's own entry is left in the legend.
    view.load_set = view.constraint_set = view.group = 0;
    view.item_color_mode[POST_ITEM_VIEW_LEGEND] = 1;
    EXPECT_EQ(Post_ViewLegendEntries(&ds), (std::vector<std::string>{"V: Front"}));
    view.item_color_mode[POST_ITEM_VIEW_LEGEND] = 0;
    EXPECT_EQ(Post_ViewLegendEntries(&ds), (std::vector<std::string>{"V3"}));
}

TEST_F(PostPictureTest, TitlePlacement)
{
    ViewDrawState ds{};
    ds.winLeft = 0, ds.winTop = 0, ds.winRight = 200, ds.winBottom = 100;
    ds.textHeight = 10;
    struct Case {
        int32_t code, h, x, y;
    };
    // Two lines at a step of 12 make a block 24 high in a window of 200 x 100. The top row starts
    // at 4, the middle one at (100 - 24) / 2 = 38 and the bottom one at 100 - 4 - 24 = 72. Across,
    // the anchors are 4, 100 and 196, with h equal to 1, 0 and 2.
    const Case cases[] = {{0, 1, 4, 4},    {1, 0, 100, 4}, {2, 2, 196, 4},  {3, 1, 4, 38},
                          {4, 2, 196, 38}, {5, 1, 4, 72},  {6, 0, 100, 72}, {7, 2, 196, 72}};
    for (const Case& c : cases) {
        // The -1 start values show whether the call wrote each output.
        int32_t h = -1, v = -1, x = -1, y = -1;
        EXPECT_EQ(Post_PlaceTitleText(&ds, 2, c.code, &h, &v, &x, &y), 12);
        EXPECT_EQ((std::vector<int32_t>{h, v, x, y}), (std::vector<int32_t>{c.h, 1, c.x, c.y})) << c.code;
    }
    int32_t h = -1, v = -1, x = -1, y = -1;
    // Code 8 is outside the eight positions and must leave x as it was.
    Post_PlaceTitleText(&ds, 2, 8, &h, &v, &x, &y);
    EXPECT_EQ(x, -1);
}

}  // namespace
