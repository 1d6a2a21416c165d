// The arithmetic of element drawing: section boxes and surface distances, shrink, face light
// intensity (judged by numpy), shaded colours, the segment numbering of node-list elements and
// the section clip of faces, plus elements whose records are broken.
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list_records.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/records/section_cut_record.h"
#include "core/records/view_record.h"
#include "platform/gdi/gdi.h"
#include "render_gdi/gdi_elem_color.h"
#include "render_gdi/gdi_elem_face.h"
#include "render_gdi/gdi_elem_items.h"
#include "render_gdi/gdi_elem_points.h"
#include "render_gdi/gdi_elem_segments.h"
#include "render_gdi/gdi_elements.h"
#include "render_gdi/gdi_section_cut.h"
#include "render_gdi/gdi_shading.h"
#include "render_gdi/gdi_thick.h"
#include "tests/views/views_fixture.h"
#include "views/view_caches.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"

namespace {

// Puts a view and a draw state over an off-screen raster, so that tests can call the drawing
// functions directly. A test writes its nodes first, then calls Begin, and after that may still
// change the view. Tests that need no projection leave Begin out.
class ElemGeometryTest : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        View_DrawReset();
        Gdi_ElementsReset();
        View_InitDefault(&view, 0);
        // With zero rotation the model's X and Y axes lie along the screen's, so expected pixels
        // and facings can be worked out by hand.
        view.rotation[0] = view.rotation[1] = view.rotation[2] = 0;
    }
    void TearDown() override
    {
        // A null dc means that the test did not call Begin and there is no drawing to end.
        // Otherwise the draw state is closed while its DC still exists, and both go before the
        // base fixture is torn down.
        if (dc != nullptr) {
            View_EndDraw(0, &ds);
            DeleteDC(dc);
        }
        ViewsTest::TearDown();
    }
    // Stores a node on layer 1. ASSERT_TRUE leaves just this helper when it fails; the calling
    // test runs on with the failure recorded.
    void Node(int32_t id, double x, double y, double z)
    {
        NodeRecord n{};
        n.x = x, n.y = y, n.z = z;
        n.layer = 1;
        ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, id, &n));
    }
    // Value slots that are not named stay zero. The check is an EXPECT because the ASSERT macros
    // return without a value and so cannot stand in a function that returns a record.
    PropertyRecord Property(int32_t id, int32_t type, std::initializer_list<std::pair<int32_t, double>> values)
    {
        PropertyRecord p{};
        p.propType = type;
        for (const auto& [k, v] : values) p.value[k] = v;
        EXPECT_TRUE(Put(DBT_PROPERTY, SET_MAIN, id, &p));
        return p;
    }
    // A draw state over a 200 by 200 raster for the nodes written so far.
    void Begin()
    {
        // The extents come from the nodes already stored, and the centring and the window scale
        // build on them. Nodes written after this call do not change the projection set up here.
        View_ComputeModelExtents();
        View_CenterOnModel(&view);
        dc = Dc_CreateRaster(200, 200);
        View_SetupDrawState(0, dc, &ds, 1, &view, 0, false, 0, -1);
        View_SetupWindowScale(&ds, 0, 0, 200, 200);
    }
    // The draw state is set up with this object's address, so tests change its fields after Begin
    // and expect the next drawing call to follow them.
    ViewRecord view;
    ViewDrawState ds{};
    // Stays null until Begin; TearDown uses it to tell whether a drawing was started.
    HDC dc = nullptr;
};

TEST(ElemSections, EquivalentRectangleOfAreaAndInertias)
{
    double e[4];
    // A rectangle of height 6 and width 2 has area 12 and inertias 2 * 216 / 12 = 36 and 6 * 8 /
    // 12 = 4. The result holds its half sizes, 3 and 1, followed by their negatives.
    Gdi_EquivRectSection(12, 36, 4, e);
    EXPECT_DOUBLE_EQ(e[0], 3);
    EXPECT_DOUBLE_EQ(e[1], 1);
    EXPECT_DOUBLE_EQ(e[2], -3);
    EXPECT_DOUBLE_EQ(e[3], -1);
    // A zero area, a zero inertia or a negative inertia has no equivalent rectangle; the box must
    // collapse to zeros instead of carrying a NaN from a division or a square root.
    for (const auto& bad : {std::array<double, 3>{0, 36, 4}, {12, 0, 4}, {12, 36, -4}}) {
        Gdi_EquivRectSection(bad[0], bad[1], bad[2], e);
        EXPECT_EQ(e[0], 0);
        EXPECT_EQ(e[3], 0);
    }
}

TEST_F(ElemGeometryTest, PlateSurfaceDistancesByPropertyType)
{
    // One property and the surface distances expected from it, measured from the element's plane
    // at four corners; ok is false where the property gives no usable thickness.
    struct Case {
        const char* what;
        int32_t type, topology;
        std::vector<std::pair<int32_t, double>> values;
        std::vector<int32_t> plies;  // material IDs of plies 1..n; thickness at 8 + 2i
        uint8_t symmetric;
        bool ok;
        double upper[4], lower[4];
    };
    // A plain plate reaches half its thickness to each side. With value 2 blank, value 0 serves
    // all corners, though 1 and 3 are set. A symmetric laminate counts its plies twice: 2 * (0.1 +
    // 0.2) = 0.6, hence 0.3 each way. When value 0 gives the bottom as -0.1, the top is -0.1 + 0.6
    // = 0.5. The membrane takes no notice of value 8.
    const Case cases[] = {
        {"corner thicknesses",
         ELEM_PLATE,
         TOPO_QUAD4,
         {{0, 1}, {1, 2}, {2, 3}, {3, 4}},
         {},
         0,
         true,
         {0.5, 1, 1.5, 2},
         {-0.5, -1, -1.5, -2}},
        {"T3 blank",
         ELEM_PLATE,
         TOPO_QUAD4,
         {{0, 1}, {1, 2}, {3, 4}},
         {},
         0,
         true,
         {0.5, 0.5, 0.5, 0.5},
         {-0.5, -0.5, -0.5, -0.5}},
        {"top fibre only", ELEM_PLATE, TOPO_QUAD4, {{0, 1}, {8, 0.5}}, {}, 0, true, {0.5, 0.5, 0.5, 0.5}, {0, 0, 0, 0}},
        {"membrane", ELEM_MEMBRANE, TOPO_QUAD4, {{0, 2}, {8, 5}}, {}, 0, true, {1, 1, 1, 1}, {-1, -1, -1, -1}},
        {"laminate symmetric",
         ELEM_LAMINATE,
         TOPO_QUAD4,
         {{10, 0.1}, {12, 0.2}},
         {1, 1},
         1,
         true,
         {0.3, 0.3, 0.3, 0.3},
         {-0.3, -0.3, -0.3, -0.3}},
        {"laminate bottom",
         ELEM_LAMINATE,
         TOPO_QUAD4,
         {{0, -0.1}, {10, 0.1}, {12, 0.2}},
         {1, 1},
         1,
         true,
         {0.5, 0.5, 0.5, 0.5},
         {-0.1, -0.1, -0.1, -0.1}},
        {"zero thickness", ELEM_PLATE, TOPO_QUAD4, {}, {}, 0, false, {}, {}},
        {"negative membrane", ELEM_MEMBRANE, TOPO_QUAD4, {{0, -2}}, {}, 0, false, {}, {}},
        {"not planar", ELEM_ROD, TOPO_QUAD4, {{0, 1}}, {}, 0, false, {}, {}},
    };
    int32_t id = 0;
    for (const Case& c : cases) {
        PropertyRecord p{};
        p.propType = c.type;
        for (const auto& [k, v] : c.values) p.value[k] = v;
        for (size_t i = 0; i < c.plies.size(); i++) p.materialSlot[i] = c.plies[i];
        p.optionB = c.symmetric;
        // Each case gets a property ID of its own, so no case reads a record left by the one
        // before.
        ++id;
        ASSERT_TRUE(Put(DBT_PROPERTY, SET_MAIN, id, &p));
        // The element itself is not stored: the function takes it by pointer and looks up just its
        // property in the model.
        ElementRecord e{};
        e.elemType = c.type, e.topology = c.topology, e.property = id;
        double up[8], lo[8];
        ASSERT_EQ(Gdi_PlateFiberDistances(&e, up, lo), c.ok) << c.what;
        // For a rejected property the two arrays hold nothing the test relies on, so they are not
        // compared.
        if (!c.ok) continue;
        for (int32_t s = 0; s < 4; s++) {
            EXPECT_NEAR(up[s], c.upper[s], 1e-12) << c.what << " slot " << s;
            EXPECT_NEAR(lo[s], c.lower[s], 1e-12) << c.what << " slot " << s;
        }
    }
    // A property ID without a record must be reported as a failure too, not treated as a thickness
    // of zero.
    ElementRecord missing{};
    missing.elemType = ELEM_PLATE, missing.property = 999;
    double up[8], lo[8];
    EXPECT_FALSE(Gdi_PlateFiberDistances(&missing, up, lo));
}

TEST_F(ElemGeometryTest, ShrinkMovesCornersTowardsTheCentroidByTheFactor)
{
    Node(1, 0, 0, 0);
    Node(2, 30, 0, 0);
    Node(3, 0, 30, 0);
    Begin();
    // The percentage is what remains of the distance to the centroid: at 70, a corner 10 units
    // away ends up 7 units away.
    view.shrink_percent = 70;
    const int32_t nodes[ELEM_NODE_SLOTS] = {1, 2, 3};
    double pts[ELEM_NODE_SLOTS][3];
    int32_t pos[ELEM_NODE_SLOTS][2];
    // The third argument is the index of the last slot, not a count: 2 for three corners, 7 for
    // eight nodes.
    ASSERT_TRUE(Gdi_ProjectElementNodes(&ds, nodes, 2, TOPO_TRIA3, pts, pos, true));
    double c[3];
    int32_t cx, cy;
    ASSERT_TRUE(Gdi_ElementCentroid(&ds, nodes, 0, 0, 3, pts, c, &cx, &cy));
    // The shrink overwrites pts in place, so the corners are copied first. The centroid is also
    // taken beforehand and stays the fixed point of the comparison.
    double before[3][3];
    std::memcpy(before, pts, sizeof before);
    Gdi_ShrinkElement(&ds, 2, c, pts, pos);
    for (int32_t s = 0; s < 3; s++)
        for (int32_t k = 0; k < 3; k++) EXPECT_NEAR(pts[s][k] - c[k], 0.7 * (before[s][k] - c[k]), 1e-9);
    // An element none of whose slots holds a node has no centroid: it is skipped, not placed at NaN.
    const int32_t none[ELEM_NODE_SLOTS] = {};
    EXPECT_FALSE(Gdi_ElementCentroid(&ds, none, 0, 0, 3, pts, c, &cx, &cy));
    EXPECT_FALSE(Gdi_ElementCentroid(&ds, none, 0, 0, 0, pts, c, &cx, &cy));
}

TEST_F(ElemGeometryTest, MidsideSlotsWithoutNodesSitOnTheDrawnEdges)
{
    Node(1, 0, 0, 0);
    Node(2, 20, 0, 0);
    Node(3, 20, 20, 0);
    Node(4, 0, 20, 0);
    Node(5, 10, -4, 0);
    Begin();
    // Slots 5 to 7 are empty midside slots, while slot 4 has a real node, 4 units off the straight
    // edge between nodes 1 and 2.
    const int32_t nodes[ELEM_NODE_SLOTS] = {1, 2, 3, 4, 5, 0, 0, 0};
    double pts[ELEM_NODE_SLOTS][3];
    int32_t pos[ELEM_NODE_SLOTS][2];
    ASSERT_TRUE(Gdi_ProjectElementNodes(&ds, nodes, 7, TOPO_QUAD8, pts, pos, true));
    // Slot 6 belongs to the edge between slots 2 and 3. Being empty, it must be filled with the
    // middle of that edge, or the edge would be drawn through a stray point.
    for (int32_t k = 0; k < 3; k++) EXPECT_NEAR(pts[6][k], (pts[2][k] + pts[3][k]) / 2, 1e-12);
    EXPECT_GT(std::fabs(pts[4][1] - (pts[0][1] + pts[1][1]) / 2), 1);  // the node of slot 4 stays
    // Zero in a slot means no node and is tolerated above; 77 names a node that does not exist,
    // and that fails the whole projection.
    const int32_t missing[ELEM_NODE_SLOTS] = {1, 2, 77};
    EXPECT_FALSE(Gdi_ProjectElementNodes(&ds, missing, 2, TOPO_TRIA3, pts, pos, true));
}

// numpy's Lambert: n = (P2 - P0) x (P1 - P0) normalised, t = n.z, a + |t| (1 - a), ambient
// only for a back face lit from behind.
const char* kLambert = R"PY(
import sys, numpy as np
bad = 0
for line in open(sys.argv[1]):
    f = [float(t) for t in line.split()]
    p = np.array(f[0:9]).reshape(3, 3); a = f[9] / 100; back = f[10]; got = f[11]
    n = np.cross(p[2] - p[0], p[1] - p[0]); n = n / np.linalg.norm(n)
    t = n[2]
    want = a if (back and t > 0) else min(1.0, a + abs(t) * (1 - a))
    if abs(want - got) > 1e-12: bad += 1; print(line.strip(), want)
print('bad', bad)
)PY";

TEST_F(ElemGeometryTest, FaceLightIntensityIsLambertWithTheAmbientFraction)
{
    Begin();
    struct Case {
        double angle, ambient, want;
    };
    // A face turned by angle degrees about X from facing the viewer, light at the viewer.
    for (const Case& c : {Case{0, 20, 1}, Case{90, 20, 0.2}, Case{60, 20, 0.6}, Case{180, 0, 1}}) {
        // The intensity is ambient + |cos(angle)| * (1 - ambient). At 60 degrees and 20 percent
        // that is 0.2 + 0.5 * 0.8 = 0.6; edge-on, just the ambient 0.2 is left. At 180 degrees the
        // absolute value still gives full light.
        view.ambient_percent = static_cast<float>(c.ambient);
        const double r = c.angle * M_PI / 180;
        // The normal (P2 - P0) x (P1 - P0) works out as (0, -sin r, cos r), so its z component is
        // the cosine of the turning angle.
        const double p[3][3] = {{0, 0, 0}, {0, std::cos(r), std::sin(r)}, {1, 0, 0}};
        EXPECT_NEAR(Gdi_FaceLightIntensity(&ds, p, 0, 1, 2, false), c.want, 1e-12) << c.angle;
    }
    view.ambient_percent = 20;
    const double facing[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};  // n = (0, 0, -1)... seen from its back
    const double turned[3][3] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};  // n = (0, 0, 1): t > 0
    // With the back face flag set, the sign of the normal's z matters: a positive one leaves the
    // ambient share alone, a negative one is lit as usual.
    EXPECT_NEAR(Gdi_FaceLightIntensity(&ds, turned, 0, 1, 2, true), 0.2, 1e-12);
    EXPECT_NEAR(Gdi_FaceLightIntensity(&ds, facing, 0, 1, 2, true), 1, 1e-12);

    const std::string data = dir + "/lambert.txt", script = dir + "/lambert.py";
    {
        // The stream lives in this inner block so that it is flushed and closed before Python
        // opens the file.
        std::ofstream out(data);
        // The fixed seed makes the same triangles come up on each run, so a failure can be
        // repeated.
        std::mt19937 rng(31);
        std::uniform_real_distribution<double> u(-10, 10), amb(0, 100);
        // Seventeen significant digits carry a double through text without loss; fewer would swamp
        // the 1e-12 tolerance of the script.
        out.precision(17);
        for (int i = 0; i < 200; i++) {
            double p[3][3];
            for (auto& row : p)
                for (double& x : row) x = u(rng);
            view.ambient_percent = static_cast<float>(amb(rng));
            // Odd rows are tested as back faces, so both branches of the formula get a hundred
            // triangles.
            const bool back = i % 2 == 1;
            const double got = Gdi_FaceLightIntensity(&ds, p, 0, 1, 2, back);
            for (auto& row : p)
                for (double x : row) out << x << ' ';
            // The ambient value is written as the view holds it, after narrowing to float. The
            // unrounded random number would make numpy compute from a different input than the
            // tested function.
            out << view.ambient_percent << ' ' << back << ' ' << got << '\n';
        }
        std::ofstream(script) << kLambert;
    }
    std::string result;
    // Error output is merged into the result, so a missing interpreter or numpy shows up in the
    // failure message instead of as an empty string.
    FILE* f = popen(("/usr/bin/python3 '" + script + "' '" + data + "' 2>&1").c_str(), "r");
    ASSERT_NE(f, nullptr);
    char buf[512];
    while (fgets(buf, sizeof buf, f) != nullptr) result += buf;
    pclose(f);
    EXPECT_NE(result.find("bad 0"), std::string::npos) << result;
}

TEST_F(ElemGeometryTest, ShadeColorScalesChannelsAndTurnsBlackToGrey)
{
    ASSERT_TRUE(Color_CreatePalette("", ""));
    struct Case {
        uint32_t rgb;
        double intensity;
        uint32_t want;
    };
    // Channels are scaled and rounded: 255 * 0.5 = 127.5 becomes 0x80. Black has nothing to scale,
    // so it turns into the grey 255 * (1 - intensity): at 0.3 that is 178.5, rounded to 0xB3. An
    // intensity above 1 must leave black as it is, not wrap below zero.
    const Case cases[] = {{0x0000FF, 0.5, 0x000080}, {0x00FF00, 1.0, 0x00FF00},  {0x000000, 0.3, 0xB3B3B3},
                          {0x000000, 1.0, 0x000000}, {0x204060, 0.25, 0x081018}, {0x000000, 1.5, 0x000000}};
    for (const Case& c : cases)
        EXPECT_EQ(Gdi_ShadeColor(Color_Palette(), c.rgb, c.intensity), c.want) << std::hex << c.rgb;
}

TEST_F(ElemGeometryTest, NodeListSegmentsChainThenCross)
{
    // Writes a node list whose entries 1 to count hold the nodes base + 1 to base + count, so an
    // expected node number shows both its list and its position: 204 is the fourth node of list
    // 502.
    auto list = [&](int32_t set, int32_t count, int32_t base) {
        for (int32_t k = 1; k <= count; k++) {
            NodeListEntry e{};
            e.node = base + k;
            ASSERT_TRUE(Put(DBT_ID_TABLE, set, k, &e));
        }
    };
    list(501, 5, 100);
    list(502, 5, 200);
    list(503, 3, 300);
    list(504, 3, 400);
    list(505, 1, 500);
    list(506, 1, 600);
    struct Case {
        int32_t k, a, b;
        bool ok;
        int32_t n1, n2;
    };
    // Two lists of five give segments 1 to 4 along the first, 5 to 8 along the second, then three
    // crossings: second to second last, the reverse, and middle to middle. Lists of three have
    // four chain segments and cross at their ends. Lists of one have no chain, and numbers 1 and 2
    // both join the two nodes. Number 0, a number past the end and absent lists are refused.
    const Case cases[] = {
        {1, 501, 502, true, 101, 102},  {4, 501, 502, true, 104, 105}, {5, 501, 502, true, 201, 202},
        {8, 501, 502, true, 204, 205},  {9, 501, 502, true, 102, 204}, {10, 501, 502, true, 104, 202},
        {11, 501, 502, true, 103, 203}, {12, 501, 502, false, 0, 0},   {5, 503, 504, true, 301, 403},
        {6, 503, 504, true, 303, 401},  {7, 503, 504, false, 0, 0},    {1, 505, 506, true, 501, 601},
        {2, 505, 506, true, 501, 601},  {3, 505, 506, false, 0, 0},    {1, 0, 0, false, 0, 0},
        {0, 501, 502, false, 0, 0},
    };
    for (const Case& c : cases) {
        // Starting from -1 shows that a refused segment sets both nodes to 0 and does not merely
        // leave them alone.
        int32_t n1 = -1, n2 = -1;
        EXPECT_EQ(Gdi_ListElementSegment(c.k, c.a, c.b, &n1, &n2), c.ok) << c.k << " " << c.a;
        EXPECT_EQ(n1, c.n1) << c.k << " " << c.a;
        EXPECT_EQ(n2, c.n2) << c.k << " " << c.a;
    }
}

TEST_F(ElemGeometryTest, SectionClipKeepsTheRemainingSideOfEveryRun)
{
    // An octagon of eight nodes on the circle of radius 10; the plane x = 0 with normal +x cuts
    // away the right half.
    for (int32_t k = 0; k < 8; k++)
        Node(k + 1, 10 * std::cos(k * M_PI / 4 + M_PI / 8), 10 * std::sin(k * M_PI / 4 + M_PI / 8), 0);
    Begin();
    view.section_normal[0] = 1;
    int32_t nodes[ELEM_NODE_SLOTS] = {};
    double pts[ELEM_NODE_SLOTS][3];
    int32_t pos[ELEM_NODE_SLOTS][2];
    for (int32_t k = 0; k < 8; k++) nodes[k] = k + 1;
    ASSERT_TRUE(Gdi_ProjectElementNodes(&ds, nodes, 7, TOPO_NONE, pts, pos, true));
    const int32_t list[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    // Restores the full octagon before each clip, because the call rewrites the count, the polygon
    // and the vertex values in place. The values are simply the vertex numbers.
    auto clip = [&](const double normal[3], int32_t* count, int32_t(*poly)[2], double* values) {
        for (int32_t k = 0; k < 3; k++) view.section_normal[k] = normal[k];
        *count = 8;
        for (int32_t k = 0; k < 8; k++) poly[k][0] = pos[k][0], poly[k][1] = pos[k][1], values[k] = k;
        return Gdi_ClipFaceAtSection(&ds, count, list, nodes, poly, values);
    };
    // The buffers need more room than the face has corners, since clipping can add vertices: the
    // saddle below grows from 8 to 12.
    int32_t poly[GDI_FACE_MAX_VERTICES][2], count;
    double values[GDI_FACE_MAX_VERTICES];
    const double right[3] = {1, 0, 0}, none[3] = {0, 0, 1}, all[3] = {0, 0, -1};
    ASSERT_TRUE(clip(right, &count, poly, values));
    EXPECT_EQ(count, 6);  // four kept vertices and two crossings
    // Vertices 1 and 2 stand at 67.5 and 112.5 degrees, mirrored across x = 0, so the middle of
    // their screen positions is where the plane lies. The extra pixel allows for rounding to whole
    // pixels.
    for (int32_t k = 0; k < count; k++) EXPECT_LE(poly[k][0], (pos[1][0] + pos[2][0]) / 2 + 1) << k;
    view.section_origin[2] = 1;  // the face lies below the plane z = 1: nothing cut
    ASSERT_TRUE(clip(none, &count, poly, values));
    EXPECT_EQ(count, 8);
    // With the normal turned round, the whole face lies on the side that is cut away, and false
    // tells the caller that nothing is left to draw.
    EXPECT_FALSE(clip(all, &count, poly, values));
    view.section_origin[2] = 0;

    // A saddle: alternate vertices raised above the plane z = 1 make four runs of one vertex each.
    for (int32_t k = 0; k < 8; k += 2) {
        NodeRecord n{};
        int32_t key = k + 1;
        // Reading the record first keeps the node's x, y and layer. The screen positions are not
        // projected again; the clip gets the node IDs but not pts, so the new heights have to
        // reach it through the IDs.
        ASSERT_TRUE(Db_Read(key, &n));
        n.z = 5;
        ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, k + 1, &n));
    }
    const double up[3] = {0, 0, 1};
    view.section_origin[2] = 1;
    ASSERT_TRUE(clip(up, &count, poly, values));
    EXPECT_EQ(count, 12);  // four kept vertices, two crossings around each of the four cut ones
}

TEST_F(ElemGeometryTest, TracesGrowWithTheAnimationFrame)
{
    Node(1, 0, 0, 0);
    Node(2, 100, 100, 0);
    Begin();
    ASSERT_TRUE(Color_CreatePalette("", ""));
    // The palette was created after Begin, so the draw state has to be given it by hand.
    ds.palette = Color_Palette();
    // A black raster lets a pixel test tell whether a trace was drawn.
    PatBlt(dc, 0, 0, 200, 200, BLACKNESS);
    // One node moving right by 20 pixels a frame along the middle row, five frames.
    double u0, v0;
    View_ScreenToModel(&ds, 20, 100, &u0, &v0);
    double u1, v1;
    View_ScreenToModel(&ds, 40, 100, &u1, &v1);
    // Set n holds the position at pixel 20 * n, from 20 to 100, so the pixels 30, 50, 70 and 90
    // each lie inside a different segment.
    for (int32_t n = 1; n <= 5; n++) {
        const double p[3] = {u0 + (n - 1) * (u1 - u0), v0, 0};
        ASSERT_TRUE(Put(DBT_POST_TRACE, n, 1, p));
    }
    view.item_color_mode[GDI_ITEM_TRACE_STYLE] = 1;  // "Animate Growth"
    view.item_color[GDI_ITEM_TRACE_STYLE] = 124;
    // Looks at one pixel of row 100, the row the node moves along, and masks the top byte because
    // it is not part of the colour.
    auto lit = [&](int32_t x) {
        int w, h;
        const uint32_t* px = Dc_Pixels(dc, &w, &h);
        return (px[100 * w + x] & 0xFFFFFF) != 0;
    };
    // The raster is not cleared between the draws, so the checks go from the shortest trace to the
    // longest. At frame 0 there is one position and hence no line, which still counts as success.
    ds.currentFrame = 0;
    EXPECT_TRUE(Gdi_DrawTraces(&ds));
    EXPECT_FALSE(lit(30));
    ds.currentFrame = 2;
    EXPECT_TRUE(Gdi_DrawTraces(&ds));
    EXPECT_TRUE(lit(30));                            // set 1 to 2
    EXPECT_TRUE(lit(50));                            // set 2 to 3
    EXPECT_FALSE(lit(70));                           // set 3 to 4 waits for frame 3
    view.item_color_mode[GDI_ITEM_TRACE_STYLE] = 0;  // "Full Length"
    // Frame 2 is still current here, so a lit pixel 90 shows that this mode disregards the frame.
    EXPECT_TRUE(Gdi_DrawTraces(&ds));
    EXPECT_TRUE(lit(90));
}

TEST_F(ElemGeometryTest, BrokenElementsDropOnlyThemselves)
{
    Node(1, 0, 0, 0);
    Node(2, 10, 0, 0);
    Node(3, 10, 10, 0);
    Begin();
    view.item_draw[VIEW_ITEM_ELEMENT] = 1;
    // One record is altered step by step and stored under a new ID each time, so each broken
    // element differs from the sound triangle in known fields.
    ElementRecord e{};
    e.elemType = ELEM_PLATE, e.topology = TOPO_TRIA3, e.layer = 1;
    e.node[0] = 1, e.node[1] = 2, e.node[2] = 3;
    ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, 1, &e));
    EXPECT_TRUE(Gdi_DrawElement(&ds, 1, 0));  // no property: drawn plainly
    e.topology = 77;
    ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, 2, &e));
    EXPECT_TRUE(Gdi_DrawElement(&ds, 2, 0));  // unknown topology: nothing but labels
    e.topology = TOPO_QUAD4;
    e.node[3] = 99;
    ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, 3, &e));
    EXPECT_TRUE(Gdi_DrawElement(&ds, 3, 0));   // a missing node drops this element only
    // False is kept for an element that has no record. The broken ones before it return true, so
    // that one bad element does not stop the drawing of the others.
    EXPECT_FALSE(Gdi_DrawElement(&ds, 4, 0));  // no such element
    e.topology = TOPO_MASTER_SLAVE;
    e.nodeListA = 0;
    ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, 5, &e));
    EXPECT_TRUE(Gdi_DrawElement(&ds, 5, 0));  // no nodes to place it: skipped
    // A slab of a plate whose thickness is zero or negative stays flat.
    Property(1, ELEM_PLATE, {{0, 0}});
    // Makes the record a sound triangle again, now with the zero thickness property, so that the
    // thickness alone can keep it flat.
    e.topology = TOPO_TRIA3, e.property = 1, e.node[3] = 0;
    double pts[ELEM_NODE_SLOTS][3];
    int32_t pos[ELEM_NODE_SLOTS][2];
    ASSERT_TRUE(Gdi_ProjectElementNodes(&ds, e.node, 2, TOPO_TRIA3, pts, pos, true));
    // Getting back the topology that went in means that no solid shape was made from the element.
    EXPECT_EQ(Gdi_ThickElementShape(&ds, &e, pts, pos, nullptr, nullptr), TOPO_TRIA3);
    Property(2, ELEM_ROD, {{0, -3}});
    ElementRecord rod{};
    rod.elemType = ELEM_ROD, rod.topology = TOPO_LINE2, rod.property = 2, rod.node[0] = 1, rod.node[1] = 2;
    // The rod joins nodes 1 and 2, the first two corners of the triangle, so the points already
    // projected serve as its ends too.
    const double ends[2][3] = {{pts[0][0], pts[0][1], pts[0][2]}, {pts[1][0], pts[1][1], pts[1][2]}};
    EXPECT_EQ(Gdi_ThickElementShape(&ds, &rod, pts, pos, nullptr, ends), TOPO_LINE2);
}

}  // namespace

namespace {

// Adds a square plate of side 10 and a palette for the tests of colour and visibility. The plate
// stays in memory and is handed over by pointer; it is not stored in the model.
class ElemLookTest : public ElemGeometryTest {
protected:
    void SetUp() override
    {
        ElemGeometryTest::SetUp();
        ASSERT_TRUE(Color_CreatePalette("", ""));
        Node(1, 0, 0, 0);
        Node(2, 10, 0, 0);
        Node(3, 10, 10, 0);
        Node(4, 0, 10, 0);
        Begin();
        // Set after Begin, which is what fills in the draw state.
        ds.palette = Color_Palette();
        element.elemType = ELEM_PLATE, element.topology = TOPO_QUAD4, element.layer = 1;
        element.node[0] = 1, element.node[1] = 2, element.node[2] = 3, element.node[3] = 4;
        element.color = static_cast<uint16_t>(0x2000 | 12);  // palette 12, dotted
    }
    // Expected colours go through the same conversion as the tested ones, so the tests compare
    // device colours and do not depend on the palette's contents.
    uint32_t Device(uint16_t w) { return Color_ToDevice(0, ds.palette, w); }
    ElementRecord element{};
};

TEST_F(ElemLookTest, ColourWordFollowsColourModeAnimationAndFill)
{
    GdiElementLook look{};
    view.item_color_mode[VIEW_ITEM_ELEMENT] = 4;  // material colours, but the property is missing
    EXPECT_EQ(Gdi_ElementColor(&ds, 1, &element, &look), element.color);
    EXPECT_EQ(look.visible, 1);
    EXPECT_EQ(look.edgeColor, Device(element.color));
    // The style comes from the upper bits of the colour word: 0x2000 is style 2, and the low part
    // is the palette number 12.
    EXPECT_EQ(look.edgeStyle, 2);
    EXPECT_EQ(look.faceColor, Device(static_cast<uint16_t>(view.background_color)));
    EXPECT_EQ(look.fillFlags, 0);

    view.deform_style = 2;  // animated, monochrome: palette 124 with the element's own style
    view.item_color_mode[GDI_ITEM_ANIMATED_STYLE] = 1;
    // Just the palette number is replaced; the style bits of the element's own word survive.
    EXPECT_EQ(Gdi_ElementColor(&ds, 1, &element, &look), 0x2000 | 124);
    // Each block puts its setting back, so that the next one tests a single change.
    view.deform_style = 0;

    view.display_style = 2;  // hidden line without "Fill On": faces filled in the background colour
    Gdi_ElementColor(&ds, 1, &element, &look);
    EXPECT_EQ(look.fillFlags, GDI_FILL_HIDDEN);
    view.display_style = 0;

    view.item_draw[GDI_ITEM_FILL] = 1;  // a mass with "Fill On" keeps its own colour for both
    element.topology = TOPO_POINT1;
    Gdi_ElementColor(&ds, 1, &element, &look);
    EXPECT_EQ(look.faceColor, Device(element.color));
    EXPECT_EQ(look.edgeColor, Device(element.color));
}

TEST_F(ElemLookTest, CriteriaLimitsAndInvisibleFailures)
{
    view.criteria_max = 100, view.criteria_min = -10;
    struct Case {
        int32_t mode;
        bool absolute;
        double value;
        bool pass;
    };
    // With limits of -10 and 100, mode 1 asks for at least the maximum, mode 2 for at most the
    // minimum, mode 3 for a value between them and mode 4 for one outside. The absolute flag turns
    // -150 into 150, which passes mode 1. Mode 0 and the unknown mode 9 pass nothing.
    const Case cases[] = {{1, false, 100, true}, {1, false, 99, false}, {1, true, -150, true}, {1, false, -150, false},
                          {2, false, -10, true}, {2, false, 0, false},  {3, false, 50, true},  {3, false, 101, false},
                          {4, false, 101, true}, {4, false, 50, false}, {0, false, 50, false}, {9, false, 50, false}};
    for (const Case& c : cases) {
        // One view item holds both settings: its label mode selects the comparison, and its draw
        // flag asks for absolute values.
        view.item_label_mode[GDI_ITEM_CRIT_LIMITS] = static_cast<uint8_t>(c.mode);
        view.item_draw[GDI_ITEM_CRIT_LIMITS] = c.absolute;
        EXPECT_EQ(Gdi_CriteriaPasses(&ds, c.value), c.pass) << c.mode << " " << c.value;
    }
    // Limits "Between" and no criteria value: invisible when failing elements are not drawn; with
    // no limits drawn in palette 124.
    view.item_draw[GDI_ITEM_CRIT_LIMITS] = 0;
    view.contour_style = 2;
    view.item_label_mode[GDI_ITEM_CRIT_LIMITS] = 3;
    view.item_draw[GDI_ITEM_CRIT_FAIL] = 0;
    GdiElementLook look{};
    Gdi_ElementColor(&ds, 1, &element, &look);
    EXPECT_EQ(look.visible, 0);
    // Without limits the element stays visible, even though failing elements are still switched
    // off and the pass test itself returns false for mode 0.
    view.item_label_mode[GDI_ITEM_CRIT_LIMITS] = 0;
    Gdi_ElementColor(&ds, 1, &element, &look);
    EXPECT_EQ(look.visible, 1);
    EXPECT_EQ(look.faceColor, Device(124));  // "Filled (or Line)" is on by default: the face takes it
    EXPECT_EQ(look.fillFlags, GDI_FILL_CRITERIA);
    // With the fill option off, the criteria colour moves from the face to the edge, and the edge
    // becomes solid instead of taking the element's dotted style.
    view.item_draw[GDI_ITEM_CONTOUR_STYLE] = 0;
    Gdi_ElementColor(&ds, 1, &element, &look);
    EXPECT_EQ(look.edgeColor, Device(124));
    EXPECT_EQ(look.edgeStyle, 0);
}

TEST_F(ElemLookTest, BackfaceOptionsCullPlatesByTheirFacing)
{
    // Seen from the top the quad's corners run anticlockwise: its normal points at the viewer.
    double pts[ELEM_NODE_SLOTS][3];
    int32_t pos[ELEM_NODE_SLOTS][2];
    ASSERT_TRUE(Gdi_ProjectElementNodes(&ds, element.node, 3, TOPO_QUAD4, pts, pos, true));
    GdiFaceList face{};
    int32_t faces = 0;
    // Describes the quad as one face made of slots 0 to 3; -1 marks the unused places.
    Gdi_AppendSegment(&faces, &face, 0, 1, 2, 3, -1, -1, -1, -1);
    struct Case {
        int32_t backfaces;
        bool reversed, drawn;
    };
    // Options 0 and 1 leave plates alone whichever way they face. Option 2 drops the order that
    // reports facing 0, option 3 the one that reports facing 1.
    const Case cases[] = {{0, false, true}, {1, false, true}, {2, false, false}, {3, false, true},
                          {2, true, true},  {3, true, false}, {1, true, true}};
    for (const Case& c : cases) {
        view.item_label_mode[GDI_ITEM_FILL] = static_cast<uint8_t>(c.backfaces);
        GdiFaceList f = face;
        // Swapping two opposite corners turns the order 0, 1, 2, 3 into 0, 3, 2, 1. That flips the
        // normal while the corner points stay put.
        if (c.reversed) std::swap(f.slot[1], f.slot[3]);
        int32_t pattern = 0, style = 0;
        uint32_t edge = 0;
        // Neither 0 nor 1, so the check below shows that the function reports the facing, even for
        // a face it culls.
        uint8_t facing = 9;
        // The counters add up over calls and are cleared so that each case sees its own face
        // alone.
        ds.facesTried = ds.facesCulled = 0;
        EXPECT_EQ(Gdi_ElementFaceVisible(&ds, 0, ELEM_PLATE, pts, &f, nullptr, &pattern, &edge, &style, &facing),
                  c.drawn)
            << c.backfaces << " " << c.reversed;
        EXPECT_EQ(facing, c.reversed ? 1 : 0);
        EXPECT_EQ(ds.facesCulled, c.drawn ? 0 : 1);
    }
    // Solid back faces are culled by "Skip Solid Backfaces"; their front faces are not.
    view.item_label_mode[GDI_ITEM_FILL] = 1;
    uint8_t facing = 0;
    int32_t pattern = 0, style = 0, fill = GDI_FILL_ON;
    uint32_t edge = 0;
    // The corner order that was drawn for a plate under this option counts as a back face on a
    // solid.
    EXPECT_FALSE(Gdi_ElementFaceVisible(&ds, 0, ELEM_SOLID, pts, &face, &fill, &pattern, &edge, &style, &facing));
    std::swap(face.slot[1], face.slot[3]);
    EXPECT_TRUE(Gdi_ElementFaceVisible(&ds, 0, ELEM_SOLID, pts, &face, &fill, &pattern, &edge, &style, &facing));
}

}  // namespace

namespace {

// Two unit bricks side by side along X, a plate across them and a brick on a hidden layer.
TEST_F(ElemGeometryTest, SectionCutListsEverySolidAndPlaneThatCross)
{
    // Lays out a grid of 3 by 2 by 2 nodes with x running fastest: i = 11 gives node 12 at (2, 1,
    // 1).
    for (int32_t i = 0; i < 12; i++) Node(1 + i, i % 3, (i / 3) % 2, i / 6);
    auto solid = [&](int32_t id, int32_t type, int32_t layer, std::vector<int32_t> nodes) {
        ElementRecord e{};
        e.elemType = type;
        e.topology = type == ELEM_PLATE ? TOPO_QUAD4 : TOPO_BRICK8;
        e.layer = layer;
        for (size_t k = 0; k < nodes.size(); k++) e.node[k] = nodes[k];
        ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, id, &e));
    };
    // Corners: node 1 + x + 3y + 6z.
    solid(1, ELEM_SOLID, 1, {1, 2, 5, 4, 7, 8, 11, 10});
    solid(2, ELEM_SOLID_PARABOLIC, 1, {2, 3, 6, 5, 8, 9, 12, 11});
    solid(3, ELEM_PLATE, 1, {1, 3, 12, 10});
    // Has the same corners as brick 1, so only its layer can keep it out of the table.
    solid(4, ELEM_SOLID, 5, {1, 2, 5, 4, 7, 8, 11, 10});
    ASSERT_TRUE(IdList_Add(DBT_VIEW_LAYER_LIST, 1, 1));
    // With this off, the layer list of view 1 decides what is shown, and it holds layer 1 alone.
    view.show_all_layers = 0;
    view.section_origin[0] = 0.5;
    // The length of 2 is deliberate: the build has to bring the normal to unit length, or
    // distances along it would not match the spacing.
    view.section_normal[0] = 2, view.section_normal[1] = 0, view.section_normal[2] = 0;
    view.section_spacing = 0.5;
    view.section_count = 4;  // x = 0.5, 1, 1.5, 2
    Begin();
    // A leftover from an earlier build. If it were not removed, it would turn up below as an extra
    // entry with an ID out of sequence.
    int32_t stale = 7;
    SectionCutRecord old{9, 9, {0, 0}};
    ASSERT_TRUE(Put(DBT_POST_SECTION, 1, stale, &old));
    ASSERT_TRUE(Gdi_BuildSectionCutTable(&ds));
    EXPECT_DOUBLE_EQ(view.section_normal[0], 1.0) << "the normal is normalised in the view";
    std::vector<std::pair<int32_t, int32_t>> got;
    for (int32_t id : Db_Ids(DBT_POST_SECTION, 1)) {
        SectionCutRecord r{};
        int32_t at = id;
        ASSERT_TRUE(Db_Read(at, &r, 1));
        EXPECT_EQ(id, static_cast<int32_t>(got.size()) + 1) << "records numbered from 1";
        got.push_back({r.elementId, r.plane});
    }
    // A face on the plane (four corners on it) counts as a cut; the plate and the hidden brick do not.
    const std::vector<std::pair<int32_t, int32_t>> want = {{1, 0}, {1, 1}, {2, 1}, {2, 2}, {2, 3}};
    EXPECT_EQ(got, want);
}

}  // namespace
