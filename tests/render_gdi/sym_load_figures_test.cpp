// Load figures drawn into a raster: vector loads take only their flagged components, pressures put
// the head on the face for a positive value, temperatures outside the view are left out, and the
// draw callbacks skip loads on entities that do not read.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>
#include <cstdint>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/node_record.h"
#include "core/records/view_record.h"
#include "platform/gdi/gdi.h"
#include "core/records/depth_list_record.h"
#include "render_gdi/gdi_elem_items.h"
#include "render_gdi/gdi_hidden.h"
#include "render_gdi/sym_load_draw.h"
#include "render_gdi/sym_load_figures.h"
#include "tests/views/views_fixture.h"
#include "views/color_palette.h"
#include "views/view_caches.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_projection.h"

namespace {

constexpr uint16_t kSymLoadFiguresWord = 10;  // the view colour every load item is drawn in

// The fixture stores one 10 by 10 plate in the plane z = 0 (nodes 1 to 4, element 1). A test
// stores loads, passes a drawing callback to Drawn and judges the mask of coloured pixels it
// returns. Whole masks can be compared because each Drawn call starts on a new black raster of the
// same size.
class SymLoadFiguresTest : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        View_DrawReset();
        ASSERT_TRUE(Color_CreatePalette("", ""));
        View_InitDefault(&view, 0);
        // With no rotation, global X runs right and global Y runs up the screen. The checks for
        // left and right or above and below a node rest on this.
        view.rotation[0] = view.rotation[1] = view.rotation[2] = 0;
        // PutLoad and the direct Put calls store loads and temperatures in set 1, so the view has
        // to show that set.
        view.load_set = 1;
        view.show_all_layers = 1;
        for (int32_t item : {SYM_ITEM_FORCE, SYM_ITEM_MOMENT, SYM_ITEM_PRESSURE, SYM_ITEM_THERMAL}) {
            view.item_draw[item] = 1;
            view.item_color_mode[item] = 1;
            view.item_color[item] = kSymLoadFiguresWord;
            view.item_label_mode[item] = 0;
        }
        const double corners[4][3] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
        for (int32_t k = 0; k < 4; k++) {
            NodeRecord n{};
            n.x = corners[k][0], n.y = corners[k][1], n.z = corners[k][2];
            ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, k + 1, &n));
        }
        ElementRecord e{};
        e.topology = TOPO_QUAD4;
        for (int32_t k = 0; k < 4; k++) e.node[k] = k + 1;
        ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, 1, &e));
        // The extents are taken after the nodes and the element are stored, so that the view is
        // centred on the plate. Nodes a test adds later do not move the view.
        View_ComputeModelExtents();
        View_CenterOnModel(&view);
        view.scale *= 0.5;  // room around the plate for the symbols
    }
    void TearDown() override
    {
        View_DrawReset();
        ViewsTest::TearDown();
    }
    // Pixels of the load colour after one callback call on a fresh 200 by 200 raster.
    template <typename Draw> std::vector<uint8_t> Drawn(Draw draw)
    {
        HDC dc = Dc_CreateRaster(200, 200);
        // The black ground gives a known start, so the mask picks up what the callback draws in
        // the load colour.
        PatBlt(dc, 0, 0, 200, 200, BLACKNESS);
        ViewDrawState ds;
        View_SetupDrawState(0, dc, &ds, 1, &view, 0, false, 0, -1);
        View_SetupWindowScale(&ds, 0, 0, 200, 200);
        draw(&ds);
        // Node 1 is projected while the draw state still exists, with the same scale the callback
        // used, so node1Win is in the pixels of this raster.
        View_ProjectEntity(&ds, DBT_NODE, 1, node1, nullptr, nullptr, nullptr);
        View_ModelToScreen(&ds, node1[0], node1[1], &node1Win[0], &node1Win[1]);
        View_EndDraw(0, &ds);
        const HGDIOBJ palette = Color_Palette();
        // The word goes through the palette to an RGB value, and the top byte is dropped here and
        // in the pixel compare, so the three colour channels alone decide a match.
        const uint32_t rgb = Color_ToRgb(palette, Color_ToDevice(0, palette, kSymLoadFiguresWord)) & 0xFFFFFF;
        int w = 0, h = 0;
        const uint32_t* p = Dc_Pixels(dc, &w, &h);
        std::vector<uint8_t> out(static_cast<size_t>(w) * h);
        for (size_t i = 0; i < out.size(); i++) out[i] = (p[i] & 0xFFFFFF) == rgb;
        // The pixels belong to the raster of this device context, so the mask has to be filled
        // before the context is deleted.
        DeleteDC(dc);
        return out;
    }
    static int32_t Count(const std::vector<uint8_t>& px)
    {
        return static_cast<int32_t>(std::count(px.begin(), px.end(), 1));
    }
    // The entity is a node id for a force (kind 1) and an element id for a pressure (kind 42). The
    // flags land in dir, whose meaning also follows the kind: one flag per component for a force,
    // but the face number in the first place for a pressure. Storing under a used id replaces the
    // earlier load.
    void PutLoad(int32_t id, int32_t kind, std::array<double, 3> v, std::array<uint8_t, 3> flags, int32_t entity = 1)
    {
        LoadRecord l{};
        l.entity = entity, l.kind = kind;
        for (int k = 0; k < 3; k++) l.value[k] = v[k], l.dir[k] = flags[k];
        ASSERT_TRUE(Put(DBT_LOAD, 1, id, &l));
    }
    ViewRecord view{};
    double node1[3] = {};
    // Holds node 1 in window pixels, column first, and is meaningful only after a call of Drawn.
    int32_t node1Win[2] = {};
};

// A force along +X gives the reference picture, and the other cases are compared with it pixel by
// pixel. Equal pictures mean that the same components were drawn at the same length.
TEST_F(SymLoadFiguresTest, VectorLoadsDrawOnlyTheirFlaggedComponents)
{
    PutLoad(1, 1, {3, 0, 0}, {1, 1, 1});
    const std::vector<uint8_t> alongX = Drawn([](ViewDrawState* ds) { EXPECT_TRUE(Sym_DrawLoad(ds, 1, 0)); });
    // The reference must hold a real symbol, or two blank pictures would compare as equal below.
    ASSERT_GT(Count(alongX), 10);
    struct Case {
        std::array<double, 3> values;
        std::array<uint8_t, 3> flags;
        bool sameAsAlongX;
        bool nothing;
    };
    const Case cases[] = {
        {{3, 900, 0}, {1, 0, 1}, true, false},  // a stored Y whose flag is clear is not drawn
        {{7, 0, 0}, {1, 1, 1}, true, false},    // "Uniform": the length does not follow the value
        {{3, 4, 0}, {0, 0, 0}, false, true},    // no flag: no symbol
        {{0, 0, 0}, {1, 1, 1}, false, true},    // nothing to show
        {{0, 4, 0}, {1, 1, 1}, false, false},   // along Y: another picture
    };
    for (const Case& c : cases) {
        // Each case overwrites load 1, so a single load is drawn each time.
        PutLoad(1, 1, c.values, c.flags);
        const std::vector<uint8_t> px = Drawn([](ViewDrawState* ds) { EXPECT_TRUE(Sym_DrawLoad(ds, 1, 0)); });
        if (c.nothing) EXPECT_EQ(Count(px), 0) << c.values[0] << ' ' << c.values[1];
        else EXPECT_EQ(px == alongX, c.sameAsAlongX) << c.values[0] << ' ' << c.values[1];
    }
    // The arrow of +X starts at the node and runs right along its row.
    int32_t right = 0, left = 0;
    // node1Win comes from the last Drawn call but also fits the first picture, since the view has
    // not changed in between.
    for (int32_t x = 0; x < 200; x++) {
        if (!alongX[static_cast<size_t>(node1Win[1]) * 200 + x]) continue;
        // Columns within 3 pixels of the node count for neither side, so the width of the symbol
        // at its start does not matter.
        if (x > node1Win[0] + 3) right++;
        if (x < node1Win[0] - 3) left++;
    }
    EXPECT_GT(right, 10);
    EXPECT_EQ(left, 0);
}

// Arrows of both signs lie on the line through the face centre and differ in where the head is. A
// head covers more pixels than a bare shaft, so the pixels in a 9 by 9 window around the centre
// tell the two apart.
TEST_F(SymLoadFiguresTest, PressureHeadSitsOnTheFaceOnlyForPositiveValues)
{
    view.rotation[0] = 30, view.rotation[1] = 20;  // the arrow along the plate normal shows as a line
    auto headPixelsNearCentre = [&](double value) {
        LoadRecord l{};
        // For kind 42 dir[0] is the face number, here face 1 of the plate.
        l.entity = 1, l.kind = 42, l.value[0] = value, l.dir[0] = 1;
        EXPECT_TRUE(Put(DBT_LOAD, 1, 1, &l));
        // Filled inside the callback, because projecting the centre needs the draw state, which
        // exists only during Drawn.
        int32_t centre[2] = {};
        const std::vector<uint8_t> px = Drawn([&](ViewDrawState* ds) {
            EXPECT_TRUE(Sym_DrawLoad(ds, 1, 0));
            double p[3];
            const double c[3] = {5, 5, 0};
            // With type and id 0 the point comes from the three coordinate pointers instead of a
            // stored node.
            View_ProjectEntity(ds, 0, 0, p, &c[0], &c[1], &c[2]);
            View_ModelToScreen(ds, p[0], p[1], &centre[0], &centre[1]);
        });
        int32_t near = 0;
        for (int32_t y = centre[1] - 4; y <= centre[1] + 4; y++)
            for (int32_t x = centre[0] - 4; x <= centre[0] + 4; x++)
                if (x >= 0 && y >= 0 && x < 200 && y < 200) near += px[static_cast<size_t>(y) * 200 + x];
        // The whole symbol is counted too. Otherwise a negative pressure that drew nothing would
        // pass the comparison below with 0 pixels near the centre.
        EXPECT_GT(Count(px), 10) << value;
        return near;
    };
    EXPECT_GT(headPixelsNearCentre(5), headPixelsNearCentre(-5) + 4);
}

TEST_F(SymLoadFiguresTest, TemperaturesOutsideTheViewAreNotDrawnAtAll)
{
    TemperatureRecord t{};
    t.temperature = 100;
    ASSERT_TRUE(Put(DBT_NODAL_TEMP, 1, 1, &t));
    EXPECT_GT(Count(Drawn([](ViewDrawState* ds) { EXPECT_TRUE(Sym_DrawNodalTemperature(ds, 1, 0)); })), 5);
    NodeRecord far{};
    // The view was centred before this node was stored, so x = 10000 lies about a thousand plate
    // widths outside the picture.
    far.x = 1e4;
    ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, 9, &far));
    ASSERT_TRUE(Put(DBT_NODAL_TEMP, 1, 9, &t));
    // The callback still returns true, since leaving out a temperature that cannot be seen is not
    // a failure.
    EXPECT_EQ(Count(Drawn([](ViewDrawState* ds) { EXPECT_TRUE(Sym_DrawNodalTemperature(ds, 9, 0)); })), 0);
    ASSERT_TRUE(Put(DBT_ELEM_TEMP, 1, 1, &t));
    EXPECT_GT(Count(Drawn([](ViewDrawState* ds) { EXPECT_TRUE(Sym_DrawElementTemperature(ds, 1, 0)); })), 5);
}

// All the calls share one raster and one draw state, so a single pixel count at the end shows that
// none of them left a mark. A true result means that the walk over the loads may go on.
TEST_F(SymLoadFiguresTest, LoadsOnMissingEntitiesAreSkippedAndTheWalkGoesOn)
{
    PutLoad(1, 1, {3, 4, 0}, {1, 1, 1}, 77);   // missing node
    PutLoad(2, 42, {5, 0, 0}, {1, 0, 0}, 77);  // missing element
    PutLoad(3, 42, {5, 0, 0}, {9, 0, 0}, 1);   // a face the plate does not have
    PutLoad(4, 12, {5, 0, 0}, {1, 0, 0}, 1);   // nonlinear force whose second node is missing
    TemperatureRecord t{};
    ASSERT_TRUE(Put(DBT_ELEM_TEMP, 1, 55, &t));  // missing element
    // SetUp does not switch this item on. Load 4 needs it to get as far as looking for its second
    // node.
    view.item_draw[SYM_ITEM_NONLINEAR] = 1;
    const std::vector<uint8_t> px = Drawn([](ViewDrawState* ds) {
        EXPECT_TRUE(Sym_DrawLoad(ds, 1, 0));
        EXPECT_TRUE(Sym_DrawLoad(ds, 2, 0));
        EXPECT_TRUE(Sym_DrawLoad(ds, 3, 0));
        EXPECT_FALSE(Sym_DrawLoad(ds, 4, 0));  // the one failure the callbacks report
        EXPECT_TRUE(Sym_DrawLoad(ds, 99, 0));  // no such load
        EXPECT_TRUE(Sym_DrawElementTemperature(ds, 55, 0));
        // Node 3 exists but has no temperature stored, which counts as nothing to draw.
        EXPECT_TRUE(Sym_DrawNodalTemperature(ds, 3, 0));
    });
    EXPECT_EQ(Count(px), 0);
}

// Each kind goes through four checks: the item it belongs to, the extent of its glyph around the
// node, its difference from the glyphs before it, and its absence once the item is switched off.
TEST_F(SymLoadFiguresTest, FluidConditionsDrawTheirGlyphsAroundTheNode)
{
    for (int32_t item :
         {SYM_ITEM_FLUID_TRACKING, SYM_ITEM_UNKNOWN, SYM_ITEM_SLIP_WALL, SYM_ITEM_FAN_CURVE, SYM_ITEM_PERIODIC}) {
        // The pressure item of kinds 13 and 14 was prepared in SetUp. The other items get the same
        // colour here so that the mask can find them.
        view.item_draw[item] = 1, view.item_color_mode[item] = 1, view.item_color[item] = kSymLoadFiguresWord;
        view.item_label_mode[item] = 0;
    }
    struct Case {
        int32_t kind, item;
    } cases[] = {{13, SYM_ITEM_PRESSURE},       {14, SYM_ITEM_PRESSURE},       {15, SYM_ITEM_FLUID_TRACKING},
                 {16, SYM_ITEM_FLUID_TRACKING}, {17, SYM_ITEM_FLUID_TRACKING}, {18, SYM_ITEM_FLUID_TRACKING},
                 {19, SYM_ITEM_UNKNOWN},        {20, SYM_ITEM_SLIP_WALL},      {21, SYM_ITEM_FAN_CURVE},
                 {22, SYM_ITEM_PERIODIC}};
    std::vector<std::vector<uint8_t>> seen;
    for (const Case& c : cases) {
        EXPECT_EQ(Sym_FluidItem(c.kind), c.item) << c.kind;
        // Kind 13 pairs with 92 and kind 22 with 101.
        EXPECT_EQ(Sym_FluidItem(c.kind + 79), c.item) << c.kind + 79;  // the same glyph on points
        LoadRecord l{};
        l.entity = 1, l.kind = c.kind, l.value[0] = 2;
        l.option[1] = 2;  // a periodic condition along global Z: seen end on from the top
        ASSERT_TRUE(Put(DBT_LOAD, 1, 1, &l));
        int32_t s = 0;
        const std::vector<uint8_t> px = Drawn([&](ViewDrawState* ds) {
            EXPECT_TRUE(Sym_DrawLoad(ds, 1, 0));
            // The symbol size is copied out because the draw state is local to Drawn.
            s = ds->symbolSize;
        });
        // This stops the test before the bounds are used. With no pixel found they would keep
        // their start values, 200 for the minimum and -1 for the maximum.
        ASSERT_GT(Count(px), 4) << c.kind;
        // Every glyph stays within 5 symbol sizes and a pixel of the node, centred on it.
        int32_t minX = 200, maxX = -1, minY = 200, maxY = -1;
        for (int32_t y = 0; y < 200; y++)
            for (int32_t x = 0; x < 200; x++)
                if (px[static_cast<size_t>(y) * 200 + x]) {
                    minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y),
                    maxY = std::max(maxY, y);
                }
        // A symbol size of 6 would allow 5 * 6 + 2 = 32 pixels on each side of the node.
        const int32_t reach = 5 * s + 2;
        EXPECT_LE(std::max(node1Win[0] - minX, maxX - node1Win[0]), reach) << c.kind;
        EXPECT_LE(std::max(node1Win[1] - minY, maxY - node1Win[1]), reach) << c.kind;
        // The left and right reach may differ by one pixel. The height is held to the limit above
        // but not to symmetry, so a glyph may stand higher on one side of the node.
        EXPECT_LE(std::abs((node1Win[0] - minX) - (maxX - node1Win[0])), 1) << c.kind;
        for (const std::vector<uint8_t>& other : seen) EXPECT_NE(px, other) << c.kind;  // ten different glyphs
        seen.push_back(px);
        // Several kinds share an item, such as 15 to 18, so the item has to be switched on again
        // before the next kind is drawn.
        view.item_draw[c.item] = 0;
        EXPECT_EQ(Count(Drawn([](ViewDrawState* ds) { EXPECT_TRUE(Sym_DrawLoad(ds, 1, 0)); })), 0) << c.kind;
        view.item_draw[c.item] = 1;
    }
}

// The view looks straight down on the plate, so an arrow lying in the face shows at full length,
// and its ends can be checked against projected model points.
TEST_F(SymLoadFiguresTest, ConvectionInFaceFormCrossesTheFaceFromItsFirstEdge)
{
    view.item_draw[SYM_ITEM_CONVECTION] = 1, view.item_color_mode[SYM_ITEM_CONVECTION] = 1;
    view.item_color[SYM_ITEM_CONVECTION] = kSymLoadFiguresWord, view.item_label_mode[SYM_ITEM_CONVECTION] = 0;
    view.load_vector_length = 100;
    LoadRecord l{};
    // dir[0] names face 1, and option[0] = 1 selects the face form.
    l.entity = 1, l.kind = 45, l.value[0] = 3, l.dir[0] = 1, l.option[0] = 1;
    ASSERT_TRUE(Put(DBT_LOAD, 1, 1, &l));
    int32_t from[2] = {}, to[2] = {};
    const std::vector<uint8_t> px = Drawn([&](ViewDrawState* ds) {
        EXPECT_TRUE(Sym_DrawLoad(ds, 1, 0));
        // 0.6 of the side, centred on the face, from edge 1-2 towards edge 3-4.
        const double a[3] = {5, 2, 0}, b[3] = {5, 8, 0};
        double p[3];
        View_ProjectEntity(ds, 0, 0, p, &a[0], &a[1], &a[2]);
        View_ModelToScreen(ds, p[0], p[1], &from[0], &from[1]);
        View_ProjectEntity(ds, 0, 0, p, &b[0], &b[1], &b[2]);
        View_ModelToScreen(ds, p[0], p[1], &to[0], &to[1]);
    });
    int32_t minY = 200, maxY = -1, shaft = 0;
    for (int32_t y = 0; y < 200; y++)
        for (int32_t x = 0; x < 200; x++)
            if (px[static_cast<size_t>(y) * 200 + x]) {
                minY = std::min(minY, y), maxY = std::max(maxY, y);
                // Counts the pixels in the column of the start point, which the shaft follows
                // because both ends have x = 5.
                shaft += x == from[0];
            }
    // Screen rows grow downwards, so the start at the lower model y has the largest row and the
    // end the smallest.
    EXPECT_NEAR(maxY, from[1], 1);
    EXPECT_NEAR(minY, to[1], 1);
    // A full line from row 150 to row 90 has 61 pixels and the check asks for 59, which leaves
    // room for one pixel of rounding at each end.
    EXPECT_GE(shaft, from[1] - to[1] - 1);
    l.option[0] = 0;  // without the face form: the convection arrow along the face normal
    ASSERT_TRUE(Put(DBT_LOAD, 1, 1, &l));
    EXPECT_NE(Drawn([](ViewDrawState* ds) { EXPECT_TRUE(Sym_DrawLoad(ds, 1, 0)); }), px);
}

// The side of the arrows is read in the pixel column through each end of the beam, so each end is
// judged by its own value.
TEST_F(SymLoadFiguresTest, DistributedLoadOfOppositeEndSignsStandsOnBothSides)
{
    view.item_draw[SYM_ITEM_DISTRIBUTED] = 1;
    view.item_color_mode[SYM_ITEM_DISTRIBUTED] = 1;
    view.item_color[SYM_ITEM_DISTRIBUTED] = kSymLoadFiguresWord;
    view.item_label_mode[SYM_ITEM_DISTRIBUTED] = 0;
    ElementRecord beam{};
    // The beam shares nodes 1 and 2 with the lower edge of the plate. Neither element is drawn,
    // since the callback draws the load alone.
    beam.topology = TOPO_LINE2, beam.node[0] = 1, beam.node[1] = 2;  // along global X
    ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, 2, &beam));
    struct Case {
        double a, b;
        int32_t aSide, bSide;  // screen side of the arrows at each end: -1 above the beam, +1 below
    };
    // Direction code 5 (global Y): a positive value is an arrow pointing up the screen with its head
    // on the beam, so it stands below; a negative one stands above.
    const Case cases[] = {{2, -3, 1, -1}, {2, 3, 1, 1}, {-2, -3, -1, -1}};
    for (const Case& c : cases) {
        LoadRecord l{};
        // For kind 41 the two values belong to the first and second end, and dir[0] holds a
        // direction code, not a flag or a face number.
        l.entity = 2, l.kind = 41, l.value[0] = c.a, l.value[1] = c.b, l.dir[0] = 5;
        ASSERT_TRUE(Put(DBT_LOAD, 1, 1, &l));
        int32_t wa[2] = {}, wb[2] = {};
        const std::vector<uint8_t> px = Drawn([&](ViewDrawState* ds) {
            EXPECT_TRUE(Sym_DrawLoad(ds, 1, 0));
            for (int32_t k = 0; k < 2; k++) {
                double p[3];
                View_ProjectEntity(ds, DBT_NODE, k + 1, p, nullptr, nullptr, nullptr);
                View_ModelToScreen(ds, p[0], p[1], k == 0 ? &wa[0] : &wb[0], k == 0 ? &wa[1] : &wb[1]);
            }
        });
        // Rows within 3 pixels of the beam are ignored, so that parts on the beam itself do not
        // count. A tie gives 0, which no case expects, so an end without arrows fails the test.
        auto side = [&](const int32_t w[2]) {
            int32_t above = 0, below = 0;
            for (int32_t y = 0; y < 200; y++)
                if (px[static_cast<size_t>(y) * 200 + w[0]] && std::abs(y - w[1]) > 3) (y < w[1] ? above : below)++;
            return above > below ? -1 : below > above ? 1 : 0;
        };
        EXPECT_EQ(side(wa), c.aSide) << c.a << ' ' << c.b;
        EXPECT_EQ(side(wb), c.bSide) << c.a << ' ' << c.b;
    }
}

// Element 2 reaches y = 5 through its offsets and element 3 through its nodes. Everything else
// about them is the same, so their pictures must match pixel for pixel.
TEST_F(SymLoadFiguresTest, DistributedLoadStandsOnTheOffsetEnds)
{
    // A bar offset by 5 along Y carries the same arrows as a bar drawn 5 higher without offsets.
    view.item_draw[SYM_ITEM_DISTRIBUTED] = 1, view.item_color_mode[SYM_ITEM_DISTRIBUTED] = 1;
    view.item_color[SYM_ITEM_DISTRIBUTED] = kSymLoadFiguresWord, view.item_label_mode[SYM_ITEM_DISTRIBUTED] = 0;
    // Offsets move the arrows only while this item is shown, so it has to be on for the first
    // comparison.
    view.item_draw[GDI_ITEM_ELEM_OFFSETS] = 1;
    for (int32_t k = 0; k < 2; k++) {
        NodeRecord n{};
        n.x = 10.0 * k, n.y = 5;
        ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, 5 + k, &n));
    }
    ElementRecord bar{};
    bar.elemType = ELEM_BAR, bar.topology = TOPO_LINE2, bar.node[0] = 1, bar.node[1] = 2;
    bar.offsetA[1] = bar.offsetB[1] = 5;
    ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, 2, &bar));
    // Copying the bar keeps its element type and topology, so only the nodes and the offsets
    // differ.
    ElementRecord plain = bar;
    plain.node[0] = 5, plain.node[1] = 6;
    plain.offsetA[1] = plain.offsetB[1] = 0;
    ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, 3, &plain));
    // Every call rewrites load 1 for the given element and returns the mask by value, so earlier
    // pictures stay valid.
    auto arrows = [&](int32_t element) {
        LoadRecord l{};
        l.entity = element, l.kind = 41, l.value[0] = 2, l.value[1] = 1, l.dir[0] = 5;
        EXPECT_TRUE(Put(DBT_LOAD, 1, 1, &l));
        return Drawn([](ViewDrawState* ds) { EXPECT_TRUE(Sym_DrawLoad(ds, 1, 0)); });
    };
    // The declarators run from left to right, so element 2 is drawn before load 1 is moved to
    // element 3.
    const std::vector<uint8_t> offset = arrows(2), moved = arrows(3);
    // Two blank pictures would be equal as well, so the first one must show real arrows.
    EXPECT_GT(Count(offset), 10);
    EXPECT_EQ(offset, moved);
    view.item_draw[GDI_ITEM_ELEM_OFFSETS] = 0;  // offsets not shown: the arrows stay on the nodes
    EXPECT_NE(arrows(2), moved);
}

// Here the depth list is judged instead of pixels, so the test sets up its own draw state in the
// order used by Drawn. Loads that would draw nothing must not get an entry.
TEST_F(SymLoadFiguresTest, HiddenLineDepthListTakesLoadsAndTemperatures)
{
    view.display_style = VIEW_STYLE_QUICK_HIDDEN;
    PutLoad(1, 1, {3, 4, 0}, {1, 1, 1});      // vector entry
    PutLoad(2, 1, {3, 4, 0}, {0, 0, 0});      // no flag: no entry
    PutLoad(3, 42, {5, 0, 0}, {1, 0, 0});     // face 1 of the plate
    PutLoad(4, 42, {5, 0, 0}, {9, 0, 0});     // no such face: no entry
    PutLoad(5, 1, {3, 4, 0}, {1, 1, 1}, 77);  // missing node: no entry
    // The temperature is 0, and both records still get an entry.
    TemperatureRecord t{};
    ASSERT_TRUE(Put(DBT_NODAL_TEMP, 1, 2, &t));
    ASSERT_TRUE(Put(DBT_ELEM_TEMP, 1, 1, &t));
    HDC dc = Dc_CreateRaster(200, 200);
    ViewDrawState ds;
    View_SetupDrawState(0, dc, &ds, 1, &view, 0, false, 0, -1);
    View_SetupWindowScale(&ds, 0, 0, 200, 200);
    ASSERT_TRUE(Gdi_BuildDepthList(&ds));
    View_EndDraw(0, &ds);
    DeleteDC(dc);
    std::vector<std::pair<int32_t, int32_t>> symbols;  // (type, id) of the load and temperature entries
    for (int32_t id : Db_Ids(DBT_DEPTH_LIST, 1)) {
        DepthEntryRecord e;
        int32_t key = id;
        ASSERT_TRUE(Db_Read(key, &e, 1));
        // The list may hold other kinds of entries. The range test keeps the symbols and needs the
        // nodal temperature code to lie between the codes for loads and element temperatures.
        if (e.entityType >= GDI_DEPTH_LOAD && e.entityType <= GDI_DEPTH_ELEM_TEMP)
            symbols.emplace_back(e.entityType, e.entityId);
    }
    // Sorting makes the result independent of the order of the depth list. The wanted pairs are
    // written in sorted order, by type and then by id.
    std::sort(symbols.begin(), symbols.end());
    const std::vector<std::pair<int32_t, int32_t>> want = {
        {GDI_DEPTH_LOAD, 1}, {GDI_DEPTH_LOAD, 3}, {GDI_DEPTH_NODAL_TEMP, 2}, {GDI_DEPTH_ELEM_TEMP, 1}};
    EXPECT_EQ(symbols, want);
}

}  // namespace
