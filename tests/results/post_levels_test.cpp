// Contour levels: the automatic and user-defined level tables, bands of values, the range over a
// multi-set walk, level colours from the cache and the user palette, animation scaling, labels.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/records/view_record.h"
#include "render_gdi/post_levels.h"
#include "tests/results/out_fixture.h"
#include "views/color_palette.h"
#include "views/view_draw_state.h"
#include "views/view_record_ops.h"

namespace {

class LevelsTest : public OutTest {
protected:
    ViewRecord view{};
    ViewDrawState ds{};
    OutputVectorRecord contour{};

    void SetUp() override
    {
        OutTest::SetUp();
        ASSERT_TRUE(Color_CreatePalette("", ""));
        View_InitDefault(&view, 0);
        ds.view = &view;
        ds.palette = Color_Palette();
        view.item_color[VIEW_ITEM_CONTOUR_LEVELS] = 10;
        view.item_label_mode[VIEW_ITEM_CONTOUR_LEVELS] = POST_LEVEL_AUTOMATIC;
        contour.entityKind = 8;
        contour.maxValue = 100.0f;
        contour.minValue = 0.0f;
    }
    void TearDown() override
    {
        Post_LevelsReset();
        Color_Reset();
        OutTest::TearDown();
    }
    void UserLevels(const std::vector<std::pair<int16_t, double>>& entries)
    {
        view.item_label_mode[VIEW_ITEM_CONTOUR_LEVELS] = POST_LEVEL_USER;
        view.criteria_max = 100.0;
        view.criteria_min = 0.0;
        std::memset(view.contour_level_numbers, 0, sizeof view.contour_level_numbers);
        for (size_t i = 0; i < entries.size(); i++) {
            view.contour_level_numbers[i + 1] = entries[i].first;
            view.contour_level_values[i + 1] = entries[i].second;
        }
        Post_ComputeContourLevels(&ds, &view, &contour);
    }
    std::vector<double> Values()
    {
        std::vector<double> out;
        for (int32_t level = 1; level <= 11; level++) out.push_back(Post_LevelValue(&ds, level));
        return out;
    }
    // Every value lies in its band: level value band+1 <= x <= level value band.
    void ExpectBandsHold()
    {
        const int32_t n = view.item_color[VIEW_ITEM_CONTOUR_LEVELS];
        for (double x = -20.0; x <= 120.0; x += 0.25) {
            const int32_t band = Post_ValueToLevel(&ds, x);
            ASSERT_GE(band, 1) << x;
            ASSERT_LE(band, n) << x;
            if (x > view.criteria_min && x < view.criteria_max) {
                EXPECT_LE(Post_LevelValue(&ds, band + 1), x + 1e-9) << x;
                EXPECT_GE(Post_LevelValue(&ds, band), x - 1e-9) << x;
            }
        }
    }
};

void ExpectValues(const std::vector<double>& got, const std::vector<double>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); i++) EXPECT_NEAR(got[i], want[i], 1e-9) << "level " << i + 1;
}

}  // namespace

TEST_F(LevelsTest, AutomaticLevelsAndBands)
{
    Post_ComputeContourLevels(&ds, &view, &contour);
    EXPECT_EQ(view.criteria_max, 100.0);
    EXPECT_EQ(view.criteria_min, 0.0);
    ExpectValues(Values(), {100, 90, 80, 70, 60, 50, 40, 30, 20, 10, 0});
    struct Band {
        double x;
        int32_t band;
    };
    for (const Band& b : {Band{95, 1}, Band{5, 10}, Band{-3, 10}, Band{120, 1}, Band{50, 6}, Band{NAN, 10}})
        EXPECT_EQ(Post_ValueToLevel(&ds, b.x), b.band) << b.x;
    ExpectBandsHold();

    // A constant vector widens to [value, value + 1].
    contour.maxValue = contour.minValue = 5.0f;
    Post_ComputeContourLevels(&ds, &view, &contour);
    EXPECT_EQ(view.criteria_max, 6.0);
    EXPECT_EQ(view.criteria_min, 5.0);
    EXPECT_EQ(Post_ValueToLevel(&ds, 5.0), 10);

    // "Max Min" keeps the view's own range.
    view.item_label_mode[VIEW_ITEM_CONTOUR_LEVELS] = POST_LEVEL_MAX_MIN;
    view.criteria_max = 40.0;
    view.criteria_min = -40.0;
    Post_ComputeContourLevels(&ds, &view, &contour);
    EXPECT_EQ(view.criteria_max, 40.0);
    EXPECT_EQ(Post_LevelValue(&ds, 6), 0.0);
}

TEST_F(LevelsTest, UserDefinedLevels)
{
    UserLevels({{4, 50.0}, {8, 10.0}});
    EXPECT_EQ(view.contour_level_count, 2);
    ExpectValues(Values(), {100, 100 - 50.0 / 3, 100 - 100.0 / 3, 50, 40, 30, 20, 10, 10 - 10.0 / 3, 10 - 20.0 / 3, 0});
    struct Band {
        double x;
        int32_t band;
    };
    for (const Band& b : {Band{60, 3}, Band{45, 4}, Band{5, 9}, Band{100, 1}, Band{0, 10}})
        EXPECT_EQ(Post_ValueToLevel(&ds, b.x), b.band) << b.x;
    ExpectBandsHold();

    // The list ends at the first unnumbered entry, a number beyond n, or a value on the range's ends.
    struct Cut {
        std::vector<std::pair<int16_t, double>> entries;
        int16_t count;
    };
    const Cut cuts[] = {{{{4, 50.0}, {0, 10.0}, {9, 5.0}}, 1},
                        {{{4, 100.0}, {8, 10.0}}, 0},
                        {{{4, 50.0}, {11, 10.0}}, 1},
                        {{{4, 50.0}, {8, 0.0}}, 1}};
    for (const Cut& c : cuts) {
        UserLevels(c.entries);
        EXPECT_EQ(view.contour_level_count, c.count);
    }
}

// The range the user types for "Contour/Criteria Levels" in View Options is kept as the level
// table's ends (entry 0 the maximum, entry 11 the minimum, in either order): "Max Min" and "User
// Defined" draw between them whatever range the view held before, and a table without ends keeps
// the view's own range.
TEST_F(LevelsTest, TypedRangeIsTheRangeOfMaxMinAndUserLevels)
{
    struct Case {
        int32_t mode;
        double typedMax, typedMin;
        double wantMax, wantMin;
    };
    for (const Case& c : {Case{POST_LEVEL_MAX_MIN, 70, 20, 70, 20}, Case{POST_LEVEL_MAX_MIN, 20, 70, 70, 20},
                          Case{POST_LEVEL_MAX_MIN, 0, 0, 100, 0}, Case{POST_LEVEL_USER, 70, 20, 70, 20}}) {
        view.criteria_max = 100.0;
        view.criteria_min = 0.0;
        std::memset(view.contour_level_numbers, 0, sizeof view.contour_level_numbers);
        std::memset(view.contour_level_values, 0, sizeof view.contour_level_values);
        view.contour_level_values[0] = c.typedMax;
        view.contour_level_values[11] = c.typedMin;
        if (c.mode == POST_LEVEL_USER) {
            view.contour_level_numbers[1] = 3;
            view.contour_level_values[1] = 50.0;
        }
        view.item_label_mode[VIEW_ITEM_CONTOUR_LEVELS] = c.mode;
        Post_ComputeContourLevels(&ds, &view, &contour);
        EXPECT_EQ(view.criteria_max, c.wantMax) << c.mode << " " << c.typedMax;
        EXPECT_EQ(view.criteria_min, c.wantMin) << c.mode << " " << c.typedMax;
        EXPECT_NEAR(Post_LevelValue(&ds, 1), c.wantMax, 1e-9);
        EXPECT_NEAR(Post_LevelValue(&ds, 11), c.wantMin, 1e-9);
        if (c.mode == POST_LEVEL_MAX_MIN) {
            EXPECT_EQ(Post_ValueToLevel(&ds, c.wantMax - 1.0), 1);
            EXPECT_EQ(Post_ValueToLevel(&ds, c.wantMin + 1.0), 10);
        } else {
            EXPECT_NEAR(Post_LevelValue(&ds, 3), 50.0, 1e-9);  // the user's level inside the typed range
        }
        ExpectBandsHold();
    }
}

TEST_F(LevelsTest, UserLevelsOutOfOrderStayInRange)
{
    // Values that rise with the level number, and level numbers that fall: every band is 1 .. n.
    const std::vector<std::vector<std::pair<int16_t, double>>> tables = {
        {{4, 30.0}, {8, 60.0}}, {{6, 50.0}, {3, 20.0}}, {{2, 90.0}, {2, 80.0}, {9, 85.0}}, {{10, 1.0}}};
    for (const auto& t : tables) {
        UserLevels(t);
        for (double x = -20.0; x <= 120.0; x += 0.125) {
            const int32_t band = Post_ValueToLevel(&ds, x);
            ASSERT_GE(band, 1) << x;
            ASSERT_LE(band, 10) << x;
            ASSERT_TRUE(std::isfinite(Post_LevelValue(&ds, band))) << x;
        }
        const int32_t nanBand = Post_ValueToLevel(&ds, NAN);
        EXPECT_TRUE(nanBand >= 1 && nanBand <= 10);
    }
}

TEST_F(LevelsTest, MultiSetRangeAndAnimationScale)
{
    const int32_t s1 = Out_CreateSet(0, 0, 1.0, "a");
    const int32_t s2 = Out_CreateSet(0, 0, 2.0, "b");
    const int32_t s3 = Out_CreateSet(0, 0, 3.0, "c");
    Put(s1, 9001, 0, {{1, 0.0}, {2, 5.0}}, 7);
    Put(s2, 9001, 0, {{1, -3.0}, {2, 2.0}}, 7);
    Put(s3, 9001, 0, {{1, 50.0}}, 7);
    for (int32_t s : {s1, s2, s3}) {
        OutputVectorRecord r = Vector(s, 9001);
        ASSERT_TRUE(Out_FinishVector(s, 9001, true, &r));
    }
    view.contour_vector = 9001;
    view.output_set = s1;
    view.anim_final_set = s2;  // the third set is outside the walk
    view.anim_set_step = 1;
    view.deform_style = DEFORM_STYLE_ANIMATE_MULTISET;
    Post_ComputeContourLevels(&ds, &view, &contour);
    EXPECT_EQ(view.criteria_max, 5.0);
    EXPECT_EQ(view.criteria_min, -3.0);

    // A nodal contour clears the double-sided planar contours.
    view.item_draw[80] = 1;
    contour.entityKind = 7;
    Post_ComputeContourLevels(&ds, &view, &contour);
    EXPECT_EQ(view.item_draw[80], 0);

    // Animated contours shrink towards zero, or towards the range's end nearest zero.
    view.item_label_mode[VIEW_ITEM_CONTOUR_LEVELS] = POST_LEVEL_MAX_MIN;
    view.deform_style = DEFORM_STYLE_ANIMATE;
    view.item_draw[VIEW_ITEM_CONTOUR_LEVELS] = 1;
    ds.frameFactor = -0.5;
    struct Scale {
        double hi, lo, x, want;
    };
    for (const Scale& s : {Scale{20, -10, 10, 5}, Scale{-2, -10, -6, -4}, Scale{10, 2, 6, 4}}) {
        view.criteria_max = s.hi;
        view.criteria_min = s.lo;
        EXPECT_DOUBLE_EQ(Post_ScaleContourValue(&ds, s.x), s.want) << s.hi << " " << s.lo;
    }
    view.item_draw[VIEW_ITEM_CONTOUR_LEVELS] = 0;
    EXPECT_EQ(Post_ScaleContourValue(&ds, 6.0), 6.0);
}

TEST_F(LevelsTest, LevelColoursAndLabels)
{
    Post_ComputeContourLevels(&ds, &view, &contour);
    for (int32_t level = 1; level <= 10; level++) {
        uint32_t c = 0, want = 0;
        int32_t style = 0, pattern = 0, wantStyle = 0, wantPattern = 0;
        Post_GetLevelColor(&ds, level, &c, &style, &pattern);
        Color_ContourLevel(&ds, level, &want, &wantStyle, &wantPattern);
        EXPECT_EQ(c, want) << level;
        EXPECT_EQ(style, wantStyle) << level;
        EXPECT_EQ(pattern, wantPattern) << level;
    }

    // A user palette sets n to its colour count and colours each level by its own word.
    const uint16_t words[3] = {0x3105, 0x7F20, 0x0E10};
    Color_SetContourEntries(words, 3);
    view.item_color_mode[VIEW_ITEM_CONTOUR_LEVELS] = 1;
    Post_ComputeContourLevels(&ds, &view, &contour);
    EXPECT_EQ(view.item_color[VIEW_ITEM_CONTOUR_LEVELS], 3);
    for (int32_t level = 1; level <= 3; level++) {
        const uint16_t w = words[level - 1];
        uint32_t c = 0;
        int32_t style = 0, pattern = 0;
        Post_GetLevelColor(&ds, level, &c, &style, &pattern);
        EXPECT_EQ(c, Color_ToDevice(ds.deviceKind, ds.palette, w)) << level;
        EXPECT_EQ(style, (w >> 12) % 8) << level;
        EXPECT_EQ(pattern, ((w >> 8) & 15) % 15) << level;
    }
    // An empty user palette falls back to the standard one.
    Color_SetContourEntries(words, 0);
    Post_ComputeContourLevels(&ds, &view, &contour);
    EXPECT_EQ(view.item_color_mode[VIEW_ITEM_CONTOUR_LEVELS], 0);

    struct Label {
        int32_t level;
        const char* text;
    };
    for (const Label& l :
         {Label{2, "A"}, Label{4, "C"}, Label{27, "Z"}, Label{28, "A1"}, Label{54, "A2"}, Label{1, ""}}) {
        char text[16];
        Post_LevelLabel(l.level, text, sizeof text);
        EXPECT_STREQ(text, l.text) << l.level;
    }
}
