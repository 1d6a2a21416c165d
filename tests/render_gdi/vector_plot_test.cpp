// Contour vector plots: element-relative vectors turned global for each reference choice, arrows
// drawn at a point by style and length mode, the group filter of the whole plot, and a reference
// picture of the principal stresses of a small plate mesh.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/group_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/records/view_record.h"
#include "core/group_codes.h"
#include "platform/gdi/gdi.h"
#include "render_gdi/gdi_vector_plot.h"
#include "render_gdi/gdi_wireframe.h"
#include "results/post_tables.h"
#include "render_gdi/post_view_data.h"
#include "tests/render_gdi/picture_compare.h"
#include "tests/views/views_fixture.h"
#include "views/color_palette.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_projection.h"
#include "views/view_renderer.h"

namespace {

// Index into the view's per-item arrays (item_color, item_draw, item_label_mode, item_color_mode)
// under which the vector settings below are stored.
constexpr int32_t kStyle = 75;  // "Contour Vector Style"
// Palette words for a record's first and second vector. They must stay different from each other
// and from the element colour, because the tests tell arrows apart only by counting pixels of an
// exact colour.
constexpr uint16_t kWord1 = 10, kWord2 = 14;

// Fixture whose tests store a small model, adjust view and the shared post data, then render
// through Raster and judge the returned pixels.
class VectorPlotTest : public ViewsTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first and the palette exists before any drawing, since Rgb reads
        // Color_Palette(). View_InitDefault fills the whole record, so the settings below have to
        // follow it.
        ViewsTest::SetUp();
        View_DrawReset();
        ASSERT_TRUE(Color_CreatePalette("", ""));
        View_InitDefault(&view, 0);
        view.rotation[0] = view.rotation[1] = view.rotation[2] = 0;
        view.contour_style = CONTOUR_STYLE_VECTOR;
        view.show_all_layers = 1;
        view.other_vector_length = 400;  // long enough to measure
        view.item_color[kStyle] = kWord1;
        view.contour_vector2_color = kWord2;
        view.item_color_mode[kStyle] = 1;  // "Use View Color"
        view.item_draw[kStyle] = 0;        // lengths from each value
        view.item_label_mode[kStyle] = 5;  // "No Arrow": plain shafts
        view.contour_vector_axes = 0;
        view.contour_vector_type = 0;
        *Post_DrawData() = PostDrawData{};
        Post_DrawData()->contour.entityKind = OUT_KIND_NODAL;
        // Nonzero by default; it matters once a test switches to lengths scaled by the largest
        // magnitude.
        Post_DrawData()->contour.absMax = 1;
    }
    void TearDown() override
    {
        View_DrawReset();
        ViewsTest::TearDown();
    }
    // An ASSERT in a helper returns from the helper only: a failed Put marks the test as failed,
    // but the test body carries on.
    static void Node(int32_t id, double x, double y, double z = 0)
    {
        NodeRecord n{};
        n.x = x, n.y = y, n.z = z;
        ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, id, &n));
    }
    // Fills node slots from 0 upwards and leaves the rest zero, so a brick given six nodes has
    // zeros in its last two slots. The list must fit the record's node array, as nothing here
    // checks it.
    static void Element(int32_t id, int32_t type, int32_t topology, std::vector<int32_t> nodes, int32_t property = 0)
    {
        ElementRecord e{};
        e.elemType = type, e.topology = topology, e.property = property;
        for (size_t k = 0; k < nodes.size(); k++) e.node[k] = nodes[k];
        ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, id, &e));
    }
    // Stores one contour record under id, which is read as a node or an element number depending
    // on contour.entityKind. Each value needs its own row of three components; slots not given
    // stay zero and draw nothing.
    static void Vectors(int32_t id, std::vector<float> values, std::vector<std::vector<float>> components)
    {
        ContourVectorRecord r{};
        for (size_t k = 0; k < values.size(); k++) {
            r.magnitude[k] = values[k];
            for (int i = 0; i < 3; i++) r.component[k][i] = components[k][i];
        }
        ASSERT_TRUE(Put(DBT_POST_CONTOUR_VECTOR, 1, id, &r));
    }
    // Draws into a fresh raster, then hands the pixels to look.
    template <typename Draw> std::vector<uint32_t> Raster(int w, int h, Draw draw)
    {
        // Extents are computed anew on each call, so a test must have stored its nodes before it
        // calls Raster. The scale factor comes after centring and changes the fixture's own view.
        View_ComputeModelExtents();
        View_CenterOnModel(&view);
        view.scale *= 0.6;
        HDC dc = Dc_CreateRaster(w, h);
        // Clears the raster so that pixel counts start from a known background.
        PatBlt(dc, 0, 0, w, h, BLACKNESS);
        ViewDrawState ds;
        View_SetupDrawState(0, dc, &ds, 1, &view, 0, false, 0, -1);
        View_SetupWindowScale(&ds, 0, 0, w, h);
        draw(&ds);
        View_EndDraw(0, &ds);
        int pw = 0, ph = 0;
        const uint32_t* p = Dc_Pixels(dc, &pw, &ph);
        // The pixels are copied while dc still exists, because p is obtained from it and the DC is
        // deleted on the next line.
        std::vector<uint32_t> px(p, p + pw * ph);
        DeleteDC(dc);
        return px;
    }
    // Takes a colour word through the same palette the drawing uses and drops the top byte, so it
    // can be compared with raster pixels masked the same way.
    static uint32_t Rgb(uint16_t word)
    {
        const HGDIOBJ palette = Color_Palette();
        return Color_ToRgb(palette, Color_ToDevice(0, palette, word)) & 0xFFFFFF;
    }
    // Counts exact matches over the whole picture, so anything else drawn in the same colour would
    // be counted as arrow.
    static int32_t Count(const std::vector<uint32_t>& px, uint16_t word)
    {
        const uint32_t rgb = Rgb(word);
        return static_cast<int32_t>(
            std::count_if(px.begin(), px.end(), [&](uint32_t c) { return (c & 0xFFFFFF) == rgb; }));
    }
    ViewRecord view{};
};

TEST_F(VectorPlotTest, ElementRelativeVectorsTurnedGlobal)
{
    // A general quadrilateral, so that every reference choice gives its own x axis.
    Node(1, 0, 0), Node(2, 4, 0), Node(3, 4, 2), Node(4, 0, 3), Node(5, 0, 0, 4), Node(6, 4, 0, 4);
    Element(1, ELEM_PLATE, TOPO_QUAD4, {1, 2, 3, 4});
    Element(2, ELEM_LAMINATE, TOPO_QUAD4, {1, 2, 3, 4}, 20);
    Element(3, ELEM_PLATE, TOPO_TRIA3, {1, 2, 3});
    Element(4, ELEM_BEAM, TOPO_LINE2, {1, 2});
    Element(5, ELEM_SOLID, TOPO_BRICK8, {1, 2, 3, 4, 5, 6}, 30);
    // Differs from element 5 only in its property, so the differing results in the table come from
    // optionA.
    Element(6, ELEM_SOLID, TOPO_BRICK8, {1, 2, 3, 4, 5, 6}, 31);
    // Reads the stored record back and changes two fields, which keeps the topology, nodes and
    // property written above.
    ElementRecord lam;
    ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, 2, &lam));
    lam.orient[0] = 30, lam.materialAngleSet = 1;
    ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, 2, &lam));
    PropertyRecord plies{};
    plies.propType = ELEM_LAMINATE;
    // Slot 9 + 2 * 2 = 13. The 45 degrees here add to the element's own 30 to give the 75 expected
    // for vector index 1.
    plies.value[9 + 2 * 2] = 45;  // ply 2
    ASSERT_TRUE(Put(DBT_PROPERTY, SET_MAIN, 20, &plies));
    PropertyRecord global{};
    ASSERT_TRUE(Put(DBT_PROPERTY, SET_MAIN, 30, &global));
    PropertyRecord flagged{};
    flagged.optionA = 1;
    ASSERT_TRUE(Put(DBT_PROPERTY, SET_MAIN, 31, &flagged));
    // Only index 1 is set. Index 0 keeps layer 0 from SetUp, which gives the case that turns by 30
    // degrees alone.
    Post_DrawData()->categoryLayer[1] = 2;  // vector 2 comes from ply 2

    const double a75 = 75 * M_PI / 180;
    // Edge 3-0 has its midpoint at (0, 1.5) and edge 1-2 at (4, 1), so the axis is (4, -0.5), or
    // about (0.992, -0.124) as a unit vector.
    const double mid[2] = {4 - 0, 1 - 1.5};  // midpoint of edge 3-0 to midpoint of edge 1-2
    const double midLen = std::hypot(mid[0], mid[1]);
    // The diagonals are (4, 2) with length sqrt(20) and (4, -3) with length 5. Their unit vectors
    // add up to about (1.694, -0.153), which normalises to (0.996, -0.090).
    const double d1 = 1 / std::sqrt(20.0), d2 = 1 / 5.0;  // unit(P2 - P0) + unit(P1 - P3)
    const double bis[2] = {4 * d1 + 4 * d2, 2 * d1 - 3 * d2};
    const double bisLen = std::hypot(bis[0], bis[1]);
    // relative goes into contour_vector_axes and k is the vector's index in its record. Where ok
    // is false only the return value is checked, so out is left empty.
    struct Case {
        int32_t element, relative, k;
        float in[3];
        bool ok;
        double out[3];
    } cases[] = {
        {1, -1, 0, {1, 0, 0}, true, {1, 0, 0}},
        {1, -1, 0, {0, 2, 3}, true, {0, 2, 3}},
        {1, -2, 0, {1, 0, 0}, true, {mid[0] / midLen, mid[1] / midLen, 0}},
        {1, -2, 0, {0, 1, 0}, true, {-mid[1] / midLen, mid[0] / midLen, 0}},
        {1, -3, 0, {1, 0, 0}, true, {bis[0] / bisLen, bis[1] / bisLen, 0}},
        {3, -3, 0, {1, 0, 0}, true, {1, 0, 0}},                                    // triangles keep the first edge
        {2, -4, 1, {1, 0, 0}, true, {std::cos(a75), std::sin(a75), 0}},            // 30 + 45 of ply 2
        {2, -4, 0, {1, 0, 0}, true, {std::cos(M_PI / 6), std::sin(M_PI / 6), 0}},  // no ply: 30 only
        {1, -4, 0, {1, 0, 0}, true, {1, 0, 0}},                                    // angle flag clear
        {5, -1, 0, {1, 2, 3}, true, {1, 2, 3}},                                    // solid in global axes
        {6, -1, 0, {1, 2, 3}, false, {}},
        {4, -1, 0, {1, 2, 3}, false, {}},  // line elements have no such axes
        {99, -1, 0, {1, 2, 3}, false, {}},
    };
    // Raster is used here just for its prepared draw state; the picture is dropped.
    Raster(40, 40, [&](ViewDrawState* ds) {
        for (const Case& c : cases) {
            // Set after the draw state was built, so the table relies on the call seeing the
            // view's current value.
            view.contour_vector_axes = c.relative;
            // The call turns the vector in place, so each case works on a copy of its input.
            float v[3] = {c.in[0], c.in[1], c.in[2]};
            // A failure here returns from the lambda and so skips the remaining cases.
            ASSERT_EQ(Gdi_ElementVectorToGlobal(ds, c.element, c.k, v), c.ok) << c.element << " " << c.relative;
            if (!c.ok) continue;
            for (int i = 0; i < 3; i++) EXPECT_NEAR(v[i], c.out[i], 1e-5) << c.element << " " << c.relative << " " << i;
        }
    });
}

TEST_F(VectorPlotTest, ArrowsByValueAndLengthMode)
{
    // The arrows start at node 1; node 2 only gives the model an extent to scale to.
    Node(1, 0, 0), Node(2, 10, 10);
    auto draw = [&](ContourVectorRecord r) {
        return Raster(100, 100, [&](ViewDrawState* ds) {
            double at[3];
            View_ProjectEntity(ds, DBT_NODE, 1, at, nullptr, nullptr, nullptr);
            Gdi_DrawVectorsAtPoint(ds, at, r);
        });
    };
    ContourVectorRecord zero{};
    zero.component[0][0] = 5;  // components without a value are not drawn
    EXPECT_EQ(Count(draw(zero), kWord1), 0);

    ContourVectorRecord r{};
    r.magnitude[0] = 2, r.component[0][0] = 2;
    // The component stays positive while the value is negative, so the reversal can come only from
    // the sign of the value.
    r.magnitude[1] = -2, r.component[1][0] = 2;
    const int32_t positive = Count(draw(r), kWord1), negative = Count(draw(r), kWord2);
    // Keeps the comparison below from passing on two empty counts.
    EXPECT_GT(positive, 5);
    EXPECT_NEAR(negative, positive, 2);  // a negative value reverses the arrow, same length

    // Lengths by magnitude with a largest magnitude of 0: nothing to scale by, nothing drawn.
    view.item_draw[kStyle] = 1;
    Post_DrawData()->contour.absMax = 0;
    const std::vector<uint32_t> none = draw(r);
    EXPECT_EQ(Count(none, kWord1) + Count(none, kWord2), 0);
    // The value 2 against a largest of 4 gives 2 / 4 = 0.5 of the full length.
    Post_DrawData()->contour.absMax = 4;  // half the largest: half as long
    r.magnitude[1] = 0;
    EXPECT_NEAR(Count(draw(r), kWord1), positive / 2.0, 2.0);
}

TEST_F(VectorPlotTest, SingleValueFollowsTheDisplayDirection)
{
    // Along screen Y whatever the sign of the value, and as long as a value-length vector.
    Node(1, 0, 0), Node(2, 10, 0), Node(3, 0, 10);
    // One vector lies along x and the other along z. Neither has a y part, so an upright arrow
    // must take its direction from contour_vector_direction.
    Vectors(1, {3}, {{3, 0, 0}});
    Vectors(2, {0, -3}, {{0, 0, 0}, {0, 0, -3}});
    view.contour_vector_type = 1;
    view.contour_vector_direction[0] = 0, view.contour_vector_direction[1] = 1, view.contour_vector_direction[2] = 0;
    int32_t nodeX[2] = {}, nodeY[2] = {};
    const std::vector<uint32_t> px = Raster(100, 100, [&](ViewDrawState* ds) {
        EXPECT_TRUE(Gdi_DrawVectorPlot(ds));
        for (int32_t k = 0; k < 2; k++) {
            double at[3];
            // Screen positions are taken inside the callback, while the draw state is still open.
            View_ProjectEntity(ds, DBT_NODE, k + 1, at, nullptr, nullptr, nullptr);
            View_ModelToScreen(ds, at[0], at[1], &nodeX[k], &nodeY[k]);
        }
    });
    int32_t lengths[2] = {};
    for (int32_t k = 0; k < 2; k++) {
        const uint16_t word = k == 0 ? kWord1 : kWord2;
        const int32_t x0 = nodeX[k], y0 = nodeY[k];
        const uint32_t rgb = Rgb(word);
        // Start values outside the 100 rows: if no pixel matches, bottom - top is -1001 and the
        // length check fails.
        int32_t top = 1000, bottom = -1, off = 0;
        for (int y = 0; y < 100; y++)
            for (int x = 0; x < 100; x++) {
                if ((px[y * 100 + x] & 0xFFFFFF) != rgb) continue;
                // One column of tolerance either side of the node; anything further out means the
                // shaft is not vertical.
                if (std::abs(x - x0) > 1) off++;
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        EXPECT_EQ(off, 0) << word;
        EXPECT_GT(bottom - top, 5) << word;
        EXPECT_LE(bottom, y0 + 1) << word;  // both point up the screen from their node
        lengths[k] = bottom - top;
    }
    EXPECT_EQ(lengths[0], lengths[1]);
}

TEST_F(VectorPlotTest, GroupShownPlotsOnlyItsNodes)
{
    Node(1, 0, 0), Node(2, 10, 10);
    Vectors(1, {1}, {{1, 0, 0}});
    Vectors(2, {1}, {{1, 0, 0}});
    GroupRecord g{};
    g.listSet[GCAT_NODE] = 7;
    // The group's node list is list 7 and holds node 2 alone, so node 1's vector has to disappear
    // when the group is shown.
    ASSERT_TRUE(IdList_Add(DBT_GROUP_LIST, 7, 2));
    int32_t withGroup = 0, without = 0;
    for (bool grouped : {false, true}) {
        const std::vector<uint32_t> px = Raster(100, 100, [&](ViewDrawState* ds) {
            // Set on the draw state, which Raster builds afresh for each pass, so the grouped pass
            // leaves nothing behind.
            ds->groupShown = grouped ? 1 : 0;
            ds->group = grouped ? &g : nullptr;
            EXPECT_TRUE(Gdi_DrawVectorPlot(ds));
        });
        (grouped ? withGroup : without) = Count(px, kWord1);
    }
    EXPECT_GT(withGroup, 0);
    // Both vectors are equal, so the ungrouped plot has about twice the pixels, give or take a few
    // from rounding.
    EXPECT_NEAR(without, 2 * withGroup, 4);
}

TEST_F(VectorPlotTest, MissingElementCentreStopsThePlot)
{
    Node(1, 0, 0), Node(2, 10, 10);
    // Repeats two nodes; the element is there only to have a centre.
    Element(2, ELEM_PLATE, TOPO_QUAD4, {1, 2, 1, 2});
    Post_DrawData()->contour.entityKind = OUT_KIND_ELEMENTAL;
    Vectors(1, {1}, {{1, 0, 0}});  // element 1 does not exist
    // This vector could be drawn. The zero count below therefore shows that the plot stops at
    // element 1 instead of skipping it.
    Vectors(2, {1}, {{1, 0, 0}});
    const std::vector<uint32_t> px = Raster(60, 60, [&](ViewDrawState* ds) { EXPECT_FALSE(Gdi_DrawVectorPlot(ds)); });
    EXPECT_EQ(Count(px, kWord1), 0);
}

TEST_F(VectorPlotTest, HiddenWithTheirElementsTheElementDrawingPlotsThem)
{
    // Elemental vectors at the element's centroid, nodal ones at each of its nodes.
    Node(1, 0, 0), Node(2, 10, 0), Node(3, 10, 10), Node(4, 0, 10);
    Element(1, ELEM_PLATE, TOPO_QUAD4, {1, 2, 3, 4});
    view.item_draw[VIEW_ITEM_NODE] = 0;
    view.item_draw[VIEW_ITEM_ELEMENT] = 1;
    view.item_color_mode[VIEW_ITEM_ELEMENT] = 1;
    // A colour other than kWord1, so the element's edges do not enter the arrow count.
    view.item_color[VIEW_ITEM_ELEMENT] = 124;
    Gdi_InstallRenderer();
    auto wireframe = [&](bool hide) {
        view.contour_vector_hide = hide ? 1 : 0;
        return Count(Raster(100, 100, [](ViewDrawState* ds) { EXPECT_TRUE(Gdi_DrawWireframe(0, ds)); }), kWord1);
    };
    Post_DrawData()->contour.entityKind = OUT_KIND_ELEMENTAL;
    Vectors(1, {1}, {{1, 0, 0}});
    const int32_t elemental = wireframe(true);
    EXPECT_GT(elemental, 5);
    EXPECT_EQ(wireframe(false), 0);  // not hidden: drawn after the model, not with the element
    Post_DrawData()->contour.entityKind = OUT_KIND_NODAL;
    // Starts at 2 because record 1, stored above for element 1, is now read as node 1's.
    for (int32_t n = 2; n <= 4; n++) Vectors(n, {1}, {{1, 0, 0}});
    // Four full arrows would give 4 * elemental; asking for more than three leaves room for pixels
    // lost under the edges.
    EXPECT_GT(wireframe(true), 3 * elemental);  // four arrows, some pixels shared with edges
}

// Principal stresses of a 2 x 2 plate mesh: tension along x (vector 1, heads out) and compression
// along y (vector 2, heads in), centred dual arrows at the element centres, drawn by the view's
// overlay entry the renderer installs.
TEST_F(VectorPlotTest, PlateStressPicture)
{
    int32_t id = 1;
    // Numbers the nodes row by row, three to a row, so node (i, j) has id j * 3 + i + 1.
    for (int j = 0; j <= 2; j++)
        for (int i = 0; i <= 2; i++) Node(id++, i * 10.0, j * 10.0);
    id = 1;
    for (int j = 0; j < 2; j++)
        for (int i = 0; i < 2; i++, id++) {
            // The element's lower left node. For i = 1, j = 1 it is 5, and the corners run 5, 6,
            // 9, 8 around the quad.
            const int32_t n0 = j * 3 + i + 1;
            Element(id, ELEM_PLATE, TOPO_QUAD4, {n0, n0 + 1, n0 + 4, n0 + 3});
            // Over elements 1 to 4, s1 runs 1.0, 1.5, 2.0, 2.5 and s2 runs -0.75, -1.0, -1.25,
            // -1.5.
            const float s1 = 1.0f + 0.5f * static_cast<float>(id - 1), s2 = -0.5f - 0.25f * static_cast<float>(id);
            Vectors(id, {s1, s2}, {{s1, 0, 0}, {0, s2, 0}});
        }
    Post_DrawData()->contour.entityKind = OUT_KIND_ELEMENTAL;
    // Equals element 4's s1, the largest magnitude in the mesh, so element 1's tension arrow has 1
    // / 2.5 = 0.4 of the full length.
    Post_DrawData()->contour.absMax = 2.5f;
    view.item_draw[kStyle] = 1;        // "Adjust Length"
    view.item_label_mode[kStyle] = 0;  // "Center, Dual Arrow"
    view.contour_vector_hide = 0;
    Gdi_InstallRenderer();
    // Fatal, because the pointer is called further down.
    ASSERT_NE(View_Renderer().postOverlays, nullptr);
    view.item_draw[VIEW_ITEM_NODE] = 0;
    view.item_draw[VIEW_ITEM_ELEMENT] = 1;
    view.item_color_mode[VIEW_ITEM_ELEMENT] = 1;
    view.item_color[VIEW_ITEM_ELEMENT] = 124;
    const std::vector<uint32_t> px = Raster(200, 200, [&](ViewDrawState* ds) {
        // With hiding off, the wireframe pass leaves the vectors out and the overlay pass then
        // draws them over the finished model.
        EXPECT_TRUE(Gdi_DrawWireframe(0, ds));
        EXPECT_TRUE(View_Renderer().postOverlays(0, ds));
    });
    // Checked before the picture, so a missing vector is reported by colour and not just as a
    // picture difference.
    EXPECT_GT(Count(px, kWord1), 0);
    EXPECT_GT(Count(px, kWord2), 0);
    ExpectPicture(px, 200, 200, "vector_plot_plate_stress.png");
}

}  // namespace
