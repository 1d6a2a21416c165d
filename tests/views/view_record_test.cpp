// New-view defaults byte by byte, repair of records read from files, and the small operations.
#include <cstring>
#include <vector>

#include "tests/views/views_fixture.h"

namespace {

// Per-item values of a new view, item 0 first: draw flag, label mode, colour mode, colour.
const uint8_t kDraw[90] = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 0, 1, 1, 0, 0,
                           0, 1, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 0, 1, 0, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1,
                           1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 0, 1, 0, 0, 0, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1};
const uint8_t kLabel[90] = {1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0,
                            0, 0, 0, 0, 0, 0, 0, 2, 1, 0, 5, 0, 0, 0, 0, 0, 0, 0, 4, 0, 1, 0, 1, 5, 0, 0, 0, 0, 0, 0,
                            0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 1, 1, 1, 0, 1, 0, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1};
// Entry 77 isn't final: Expected sets it from renMidside.
const uint8_t kMode[90] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 2, 0, 0, 0,
                           0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 1, 0, 1, 0, 0, 0, 1, 1, 1,
                           1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// Used only for screens with many colours. Some entries don't fit in a byte, so they go into the
// record as two bytes each.
const uint16_t kColor[90] = {
    124, 60,     24,  120,    60,     0x6042, 124, 46,     120, 124,    124, 14,  62,  62,  10,  52,     4,   120,
    12,  2,      120, 0x2078, 0x6018, 0,      123, 0,      124, 0x6048, 124, 4,   100, 124, 60,  56,     24,  0x2018,
    4,   124,    0,   0,      124,    0,      24,  124,    100, 100,    0,   16,  124, 62,  124, 0x203E, 124, 0,
    124, 100,    100, 46,     120,    4,      52,  24,     93,  12,     10,  104, 100, 24,  60,  104,    0,   90,
    14,  0x2045, 19,  24,     4,      0,      0,   0x2009, 0,   20,     34,  9,   49,  105, 0,   0,      0,   0};

struct Options {
    int32_t colors;
    bool altContPal, wpNewView, renMidside;
    double aspect;
};

// Callers name T because its size decides how many bytes are written. As int16_t, the value 2 at
// offset 122 fills bytes 122 and 123; deduced from the literal, T would be int and would also
// reach 124 and 125. memcpy copes with offsets that aren't aligned for T.
template <typename T> void ViewRecordAt(std::vector<uint8_t>& b, size_t off, T v)
{
    std::memcpy(b.data() + off, &v, sizeof v);
}

// The bytes of a new view in an empty model, written by offset.
std::vector<uint8_t> Expected(const Options& o)
{
    // An offset that isn't written below states that the byte must be 0 in a new view, padding
    // included.
    std::vector<uint8_t> b(1536, 0);
    std::memcpy(b.data(), "Default XY View", 15);
    ViewRecordAt<double>(b, 88, 1.0);
    ViewRecordAt<double>(b, 96, o.aspect);
    b[120] = 1;
    ViewRecordAt<int16_t>(b, 122, 2);
    b[124] = 1;
    ViewRecordAt<int32_t>(b, 128, -1);
    ViewRecordAt<int32_t>(b, 132, -1);
    // Offsets share the float array with the values; whole numbers this small are exact in a
    // float, so the cast back loses nothing.
    const float floats[][2] = {{264, 2.0f},    {268, 1.0f},    {272, 70.0f},    {276, 0.5f},   {284, 25.0f},
                               {300, 5.0f},    {304, 90.0f},   {308, 10.0f},    {312, 10.0f},  {316, 1.0f},
                               {1116, 100.0f}, {1120, 100.0f}, {1308, 1000.0f}, {1344, 25.0f}, {1348, 100.0f}};
    for (const auto& f : floats) ViewRecordAt<float>(b, static_cast<size_t>(f[0]), f[1]);
    ViewRecordAt<int16_t>(b, 320, 4);
    ViewRecordAt<int16_t>(b, 322, 1);
    ViewRecordAt<int16_t>(b, 450, 5);
    const int16_t keys[6] = {
        0x0004, 0x4018, 0x0014, 0x4078, int16_t(o.altContPal ? 110 : 100), int16_t(o.altContPal ? 0x4032 : 0x4068)};
    for (int k = 0; k < 6; k++) ViewRecordAt<int16_t>(b, 454 + 2 * k, keys[k]);
    for (int k = 0; k < 9; k++) ViewRecordAt<float>(b, 520 + 4 * k, 1.0f);
    // A count of 0 falls outside the range and is treated like many colours, as is 16 and above.
    const bool few = o.colors >= 1 && o.colors <= 15;
    for (int i = 0; i < 90; i++) {
        // The four arrays lie back to back: 90 mode bytes from 652, 90 two-byte colours from 742,
        // 90 draw flags from 922 and 90 label modes from 1012, ending before 1102.
        b[652 + i] = kMode[i];
        ViewRecordAt<int16_t>(b, 742 + 2 * i, int16_t(few ? (i == 33 ? 0 : 124) : kColor[i]));
        b[922 + i] = kDraw[i];
        b[1012 + i] = kLabel[i];
    }
    // Item 47 is 16 on few-colour screens too, so this must follow the loop, which has written 124
    // there in that case.
    ViewRecordAt<int16_t>(b, 742 + 2 * 47, 16);
    if (o.wpNewView) b[922 + 34] = 0;
    b[652 + 77] = o.renMidside ? 0 : 1;
    ViewRecordAt<int32_t>(b, 1104, 1);
    b[1108] = 7;
    ViewRecordAt<double>(b, 1152, 1.0);
    b[1160] = 1;
    ViewRecordAt<double>(b, 1208, 1.0);
    ViewRecordAt<double>(b, 1216, 1.0);
    ViewRecordAt<int16_t>(b, 1224, 1);
    ViewRecordAt<int32_t>(b, 1232, 4000000);
    ViewRecordAt<double>(b, 1296, 1.0);
    ViewRecordAt<int16_t>(b, 1376, 14);
    ViewRecordAt<int16_t>(b, 1378, 110);
    // The gaps behind these three runs, 1387 to 1391, 1404 to 1407 and 1470 to 1471, stay zero.
    const uint8_t fb[7] = {0, 1, 1, 1, 0, 1, 0};
    const uint8_t fo[12] = {1, 1, 0, 1, 1, 0, 1, 1, 1, 0, 0, 1};
    const uint8_t br[6] = {0, 1, 1, 0, 0, 1};
    std::memcpy(b.data() + 1380, fb, 7);
    std::memcpy(b.data() + 1392, fo, 12);
    std::memcpy(b.data() + 1464, br, 6);
    ViewRecordAt<double>(b, 1408, 1e-8);
    ViewRecordAt<double>(b, 1416, 25.0);
    ViewRecordAt<double>(b, 1424, 100.0);
    ViewRecordAt<int16_t>(b, 1456, 20);
    ViewRecordAt<double>(b, 1472, 20.0);
    return b;
}

}  // namespace

TEST_F(ViewsTest, NewViewBytesFollowTheDefaultsAndThePreferences)
{
    const Options cases[] = {
        {256, false, false, true, 1.0},  // defaults on a many-colour screen
        {16, false, false, true, 1.0},   // 16 colours still count as many
        {15, false, false, true, 1.0},   // few colours: white items, black origin
        {256, true, true, false, 2.5},   // the four preferences changed
    };
    for (const Options& o : cases) {
        View_Settings().screenColors = o.colors;
        View_Settings().AltContPal = o.altContPal;
        View_Settings().WPNewView = o.wpNewView;
        View_Settings().RenMidside = o.renMidside;
        View_Settings().AspectRatio = o.aspect;
        ViewRecord v;
        // The fill makes a byte that View_InitDefault leaves alone show up as 0xAB instead of
        // passing as an accidental zero.
        std::memset(&v, 0xAB, sizeof v);
        View_InitDefault(&v, 1);
        const std::vector<uint8_t> want = Expected(o);
        const uint8_t* got = reinterpret_cast<const uint8_t*>(&v);
        for (size_t i = 0; i < want.size(); i++)
            ASSERT_EQ(got[i], want[i]) << "byte " << i << " with " << o.colors << " colours";
    }
}

TEST_F(ViewsTest, LibraryDefaultIsTriedOnlyWithAnEntryNumberAndAFile)
{
    // Static so that the lambda can count without a capture. The value survives a repeated run in
    // the same process, hence the reset.
    static int calls;
    calls = 0;
    View_SetLibraryReader([](const char*, int32_t entry, void* record) {
        calls++;
        auto* v = static_cast<ViewRecord*>(record);
        std::memset(v, 'x', sizeof *v);  // a hostile entry: nothing terminated, counts out of range
        v->contour_level_count = 300;
        v->anim_frames = 0;
        // The record is already overwritten when this returns false, so a failed read must not let
        // that content through to the view.
        return entry == 1;
    });
    const std::string lib = dir + "/view.zub";
    FILE* f = std::fopen(lib.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("library\n", f);
    std::fclose(f);
    std::snprintf(View_Settings().ViewLib, sizeof View_Settings().ViewLib, "%s", lib.c_str());

    ViewRecord v;
    View_Settings().ViewDefault = 0;  // no entry: the library is not read even though it exists
    View_InitDefault(&v, 1);
    EXPECT_EQ(calls, 0);
    EXPECT_STREQ(v.title, "Default XY View");

    // ViewDefault counts from 1 and the reader's entry from 0, so 2 asks for entry 1, the one that
    // succeeds.
    View_Settings().ViewDefault = 2;
    View_InitDefault(&v, 0);  // not asked for the library
    EXPECT_EQ(calls, 0);
    View_InitDefault(&v, 1);
    EXPECT_EQ(calls, 1);
    // The unterminated title is cut to 25 characters. Numbers are brought into range as well: 300
    // contour levels become 10, 0 frames become 2, and the symbol label mode 'x', which is 120,
    // has to drop to 100 or less.
    EXPECT_EQ(std::strlen(v.title), 25u);
    EXPECT_LT(std::strlen(v.xy_title), 26u);
    EXPECT_LT(std::strlen(v.xy_subtitle), 26u);
    EXPECT_EQ(v.contour_level_count, 10);
    EXPECT_LT(v.item_label_mode[VIEW_ITEM_LABELS], VIEW_FONT_CODES);
    EXPECT_LE(v.item_label_mode[VIEW_ITEM_SYMBOLS], 100);
    EXPECT_EQ(v.anim_frames, 2);

    View_Settings().ViewDefault = 5;  // beyond the library: built-in defaults
    View_InitDefault(&v, 1);
    EXPECT_STREQ(v.title, "Default XY View");
    View_SetLibraryReader(nullptr);
}

TEST_F(ViewsTest, PairedPlyVectorsAndPositions)
{
    struct Case {
        int32_t id;
        bool paired;
        int32_t offset, second;
    };
    // Ids 7000 to 7199 pair with the id 400 higher and 7400 to 7599 with the one 400 lower, so
    // 7000 and 7400 point at each other. The cases sit on both sides of each boundary.
    const Case cases[] = {{7000, true, 400, 0},  {7199, true, 400, 0},  {7200, false, 0, 0}, {7399, false, 0, 0},
                          {7400, true, -400, 1}, {7599, true, -400, 1}, {7600, false, 0, 0}, {6999, false, 0, 0}};
    for (const Case& c : cases) {
        // No case expects 99, so it shows that an unpaired id leaves both outputs alone.
        int32_t offset = 99, second = 99;
        EXPECT_EQ(View_PairedPlyVectorOffset(c.id, &offset, &second), c.paired) << c.id;
        EXPECT_EQ(offset, c.paired ? c.offset : 99) << c.id;
        EXPECT_EQ(second, c.paired ? c.second : 99) << c.id;
    }
    ViewRecord v;
    View_InitDefault(&v, 0);
    v.center[0] = 3;
    v.scale = 4;
    View_SavePosition(&v);
    EXPECT_EQ(v.saved_center[0], 3);
    EXPECT_EQ(v.saved_scale, 4);
    // The flag marks the box in the header as out of date, so centring has to measure the model
    // again. The result is -0.5 to 0.5, whose middle gives the centre 0.
    Db_Header()->extentsStale = 1;  // an empty model: the default box around the origin
    View_CenterOnModel(&v);
    // The saved centre still holds the position from before the move.
    EXPECT_EQ(v.saved_center[0], 3);
    EXPECT_EQ(v.center[0], 0.0);
    EXPECT_EQ(v.scale, 1.0);
    EXPECT_EQ(Db_Header()->extents[0], -0.5);
    EXPECT_EQ(Db_Header()->extents[5], 0.5);
}

// The record is repaired in place, so a caller that must keep its stored settings passes a copy.
// References that can't be resolved become 0: group -1, load set 77 and constraint set -1.
TEST_F(ViewsTest, ValidationRepairsOnlyTheDrawCopy)
{
    ViewRecord v;
    View_InitDefault(&v, 0);
    v.group = -1;
    v.load_set = 77;        // missing
    v.constraint_set = -1;  // active constraint set (none)
    v.display_style = VIEW_STYLE_FULL_HIDDEN;
    v.deform_style = DEFORM_STYLE_ANIMATE;
    v.contour_style = CONTOUR_STYLE_CONTOUR;
    View_ValidateSettings(&v, true, true);
    EXPECT_EQ(v.group, 0);
    EXPECT_EQ(v.load_set, 0);
    EXPECT_EQ(v.constraint_set, 0);
    EXPECT_EQ(v.display_style, VIEW_STYLE_DRAW_MODEL);
    EXPECT_EQ(v.deform_style, DEFORM_STYLE_NONE);  // animated views paint changes undeformed
    EXPECT_EQ(v.contour_style, CONTOUR_STYLE_NONE);
}
