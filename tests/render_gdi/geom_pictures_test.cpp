// Geometry and beams in a view, as pictures and as measured results: a frame of one beam per
// standard cross-section with stress recovery marks and orientation arrows, a sheet of curves with
// direction arrows and mesh-size marks, the arc of a curved beam (a half circle when the bend
// radius is half the chord, nothing when it is less), and a snap grid on a workplane seen edge-on,
// which is refused as too dense instead of walked point by point.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/records/curve_record.h"
#include "core/records/element_record.h"
#include "core/util/vec_math.h"
#include "geometry/curve_eval.h"
#include "core/records/property_record.h"
#include "core/records/solid_record.h"
#include "core/records/text_record.h"
#include "core/records/view_record.h"
#include "platform/gdi/gdi.h"
#include "render_gdi/gdi_beam_orient.h"
#include "render_gdi/gdi_elem_items.h"
#include "render_gdi/gdi_elements.h"
#include "render_gdi/gdi_geom_curves.h"
#include "render_gdi/gdi_geom_mesh_size.h"
#include "render_gdi/gdi_geom_text.h"
#include "render_gdi/gdi_post_hooks.h"
#include "render_gdi/gdi_wireframe.h"
#include "render_gdi/sym_workplane.h"
#include "tests/render_gdi/picture_compare.h"
#include "tests/support/fixture_model.h"
#include "tests/views/views_fixture.h"
#include "views/view_draw.h"
#include "views/view_caches.h"
#include "views/view_draw_state.h"
#include "views/view_geom_constraints.h"
#include "views/view_projection.h"
#include "views/view_redraw.h"
#include "views/view_windows.h"
#include "views/workplane.h"
#include "core/workplane_state.h"
#include "views/view_record_ops.h"

namespace {

class GeomPictureTest : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        View_DrawReset();
        View_RedrawReset();
        Gdi_ElementsReset();
        Gdi_PostHooksReset();
        Sym_WorkplaneReset();
        Gdi_InstallRenderer();
        ASSERT_TRUE(Color_CreatePalette("", ""));
    }
    void TearDown() override
    {
        View_DrawReset();
        View_ProjectionReset();
        ViewsTest::TearDown();
    }
    void Open(const std::string& text)
    {
        const std::string mod = dir + "/geom.mod";
        ASSERT_EQ(BuildModelFromText(text, mod), "");
        ModelDirect_Reset();
        Db_RegisterAllRecordSizes();
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Open(mod.c_str(), &s));
        View_ComputeModelExtents();
    }
    static ViewRecord PlainView(double ax, double ay, double az)
    {
        ViewRecord v;
        View_InitDefault(&v, 0);
        v.rotation[0] = ax, v.rotation[1] = ay, v.rotation[2] = az;
        for (int32_t item : {VIEW_ITEM_NODE, VIEW_ITEM_POINT, VIEW_ITEM_CSYS, VIEW_ITEM_ORIGIN, VIEW_ITEM_VIEW_AXES,
                             VIEW_ITEM_WORKPLANE, VIEW_ITEM_GRID})
            v.item_draw[item] = 0;
        View_CenterOnModel(&v);
        return v;
    }
    template <typename Draw> static std::vector<uint32_t> Raster(ViewRecord* v, int w, int h, Draw draw)
    {
        HDC dc = Dc_CreateRaster(w, h);
        PatBlt(dc, 0, 0, w, h, BLACKNESS);
        ViewDrawState ds;
        View_SetupDrawState(0, dc, &ds, 1, v, 0, false, 0, -1);
        View_SetupWindowScale(&ds, 0, 0, w, h);
        EXPECT_TRUE(View_DrawBackground(0, &ds));  // as a paint does: the point buffer of polylines
        draw(&ds);
        View_EndDraw(0, &ds);
        int rw, rh;
        const uint32_t* p = Dc_Pixels(dc, &rw, &rh);
        std::vector<uint32_t> out(p, p + rw * rh);
        DeleteDC(dc);
        return out;
    }
    static int32_t Lit(const std::vector<uint32_t>& px)
    {
        return static_cast<int32_t>(
            std::count_if(px.begin(), px.end(), [](uint32_t p) { return (p & 0xFFFFFF) != 0; }));
    }
    static void SetSection(int32_t id, int32_t code, const std::vector<double>& dims)
    {
        PropertyRecord p{};
        int32_t key = id;
        ASSERT_TRUE(Db_Read(key, &p));
        p.optionB = static_cast<uint8_t>(code);
        int k = 40;
        for (double d : dims) p.value[k++] = d;
        // Stress recovery points at the corners of a 0.3 square.
        const double c[8] = {0.3, 0.3, 0.3, -0.3, -0.3, -0.3, -0.3, 0.3};
        for (int i = 0; i < 8; i++) p.value[8 + i] = c[i];
        key = id;
        ASSERT_TRUE(Db_Write(key, &p));
    }
};

// Fourteen vertical beams in two rows of seven, one per standard shape, oriented along global X.
std::string FrameText()
{
    std::string t = "material 1 E=210000 nu=0.3\n";
    for (int k = 1; k <= 14; k++) {
        const std::string x = std::to_string(2.5 * ((k - 1) % 7)), y = std::to_string(3.0 * ((k - 1) / 7));
        t += "property " + std::to_string(k) + " BEAM 1 1 1 1\n";
        t += "node " + std::to_string(2 * k - 1) + " " + x + " " + y + " 0\n";
        t += "node " + std::to_string(2 * k) + " " + x + " " + y + " 2\n";
        t += "element " + std::to_string(k) + " BEAM Line2 " + std::to_string(k) + " " + std::to_string(2 * k - 1) +
             " " + std::to_string(2 * k) + " orient=1,0,0\n";
    }
    return t;
}

TEST_F(GeomPictureTest, BeamFrameShowsEveryStandardSectionWithRecoveryMarksAndOrientation)
{
    Open(FrameText());
    // H, Wt, Wb, Tt, Tb, T of each shape (the round and hexagonal ones take H as the radius).
    const std::vector<std::vector<double>> dims = {{1.2, 0.8, 0, 0, 0, 0},
                                                   {1.2, 0.8, 0, 0, 0, 0.15},
                                                   {1.2, 0.6, 1.0, 0, 0, 0},
                                                   {1.2, 0.6, 1.0, 0, 0, 0.15},
                                                   {0.6, 0, 0, 0, 0, 0},
                                                   {0.6, 0, 0, 0, 0, 0.15},
                                                   {0.6, 0, 0, 0, 0, 0},
                                                   {0.6, 0, 0, 0, 0, 0.15},
                                                   {1.2, 0.8, 1.0, 0.15, 0.2, 0.1},
                                                   {1.2, 0.8, 1.0, 0.15, 0.2, 0.1},
                                                   {1.2, 0.8, 0, 0, 0.15, 0.15},
                                                   {1.2, 1.0, 0, 0.2, 0, 0.15},
                                                   {1.2, 0.6, 0.6, 0.15, 0.15, 0.1},
                                                   {1.0, 0.6, 1.2, 0, 0, 0.12}};
    for (int k = 1; k <= 14; k++) SetSection(k, k, dims[k - 1]);
    ViewRecord v = PlainView(-25, 0, -15);
    v.other_vector_length = 8;
    v.item_draw[VIEW_ITEM_ELEMENT] = 1;
    v.item_color_mode[VIEW_ITEM_ELEMENT] = 1;
    v.item_color[VIEW_ITEM_ELEMENT] = 124;
    const std::vector<uint32_t> lines =
        Raster(&v, 480, 320, [](ViewDrawState* ds) { EXPECT_TRUE(Gdi_DrawWireframe(0, ds)); });
    v.item_draw[GDI_ITEM_ELEM_SHAPE] = 1;  // "Show Orientation"
    v.item_draw[GDI_ITEM_ELEM_YAXIS] = 1;  // "Show Y Axis"
    v.item_color_mode[GDI_ITEM_ELEM_YAXIS] = 1;
    v.item_color[GDI_ITEM_ELEM_YAXIS] = 10;
    v.item_label_mode[GDI_ITEM_ELEM_SHAPE] = 4;  // "Show Stress Recovery"
    const std::vector<uint32_t> px =
        Raster(&v, 480, 320, [](ViewDrawState* ds) { EXPECT_TRUE(Gdi_DrawWireframe(0, ds)); });
    EXPECT_GT(Lit(px), 3 * Lit(lines));
    ExpectPicture(px, 480, 320, "geom_beam_sections.png");
}

TEST_F(GeomPictureTest, CurvedBeamArcIsAHalfCircleOrNothing)
{
    Open("material 1 E=1 nu=0.3\nproperty 1 CURVED_BEAM 1 1 1 1\nnode 1 0 0 0\nnode 2 10 0 0\n"
         "element 1 CURVED_BEAM Line2 1 1 2 orient=0,1,0\n");
    PropertyRecord p{};
    int32_t key = 1;
    ASSERT_TRUE(Db_Read(key, &p));
    ElementRecord e{};
    key = 1;
    ASSERT_TRUE(Db_Read(key, &e));
    ViewRecord v = PlainView(0, 0, 0);
    struct Case {
        double radius;
        bool drawn;
    } cases[] = {{5, true}, {4.9, false}, {50, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        p.value[17] = c.radius;
        key = 1;
        ASSERT_TRUE(Db_Write(key, &p));
        bool drawn = false;
        double label[3] = {0, 0, 0}, mid[3], refA[3] = {7, 7, 7}, refB[3];
        int32_t window[2];
        const std::vector<uint32_t> px = Raster(&v, 200, 200, [&](ViewDrawState* ds) {
            double ends[2][3];
            ASSERT_TRUE(View_ProjectEntity(ds, DBT_NODE, 1, ends[0], nullptr, nullptr, nullptr));
            ASSERT_TRUE(View_ProjectEntity(ds, DBT_NODE, 2, ends[1], nullptr, nullptr, nullptr));
            for (int k = 0; k < 3; k++) mid[k] = (ends[0][k] + ends[1][k]) / 2;
            drawn = Gdi_DrawCurvedBeamArc(ds, &e, ends, 0xFFFFFF, 0, label, window, refA, refB);
        });
        EXPECT_EQ(drawn, c.drawn);
        EXPECT_EQ(Lit(px) > 0, c.drawn);
        if (!c.drawn) {
            EXPECT_EQ(refA[0], 7);  // outputs untouched
            continue;
        }
        // The arc's middle lies off the chord's middle by the sagitta R - sqrt(R^2 - (L/2)^2).
        const double sag = c.radius - std::sqrt(c.radius * c.radius - 25);
        EXPECT_NEAR(std::hypot(label[0] - mid[0], label[1] - mid[1], label[2] - mid[2]), sag, 1e-9);
    }
}

TEST_F(GeomPictureTest, CurveSheetWithDirectionArrowsAndMeshSizeMarks)
{
    Open("point 1 0 0 0\npoint 2 4 0 0\npoint 3 6 0 0\npoint 4 8 0 0\npoint 5 7 1 0\npoint 6 6 2 0\n"
         "point 7 0 2 0\npoint 8 4 3 0\n"
         "point 9 0 4 0\npoint 10 1 6 0\npoint 11 3 3 0\npoint 12 4 5 0\n"
         "point 13 7 5 0\npoint 14 8 5 0\npoint 15 7 6 0\n"
         "point 16 0 7 0\npoint 17 1 8 0\npoint 18 2 6.5 0\npoint 19 3 8 0\npoint 20 4 7 0\npoint 21 6 5 0\n"
         "line 1 1 2 mesh=4\narc 2 3 4 5 6\nline 3 7 8 mesh=6 bias=2\n");
    // A spline, a circle, a B-spline and a solid edge with its stored facet polyline.
    auto curve = [](int32_t id, int32_t kind, std::initializer_list<int32_t> points) {
        CurveRecord c{};
        c.kind = kind;
        int k = 0;
        for (int32_t p : points) c.point[k++] = p;
        int32_t key = id;
        ASSERT_TRUE(Db_Write(key, &c));
    };
    curve(4, CURVE_SPLINE, {9, 10, 11, 12});
    curve(5, CURVE_CIRCLE, {13, 14, 15, 0, 21});
    curve(6, CURVE_BSPLINE, {});
    curve(7, CURVE_SOLID_EDGE, {});
    auto b = std::make_unique<BsplineRecord>();
    b->order = 3, b->count = 5;
    const double knots[8] = {0, 0, 0, 0.4, 0.6, 1, 1, 1};
    for (int i = 0; i < 5; i++) b->point[i] = 16 + i, b->weight[i] = 1;
    for (int i = 0; i < 8; i++) b->knot[i] = knots[i];
    b->domainEnd = 1;
    int32_t key = 6;
    ASSERT_TRUE(Db_WriteBytes(DBT_ENGINE_CURVE, key, b.get(), DB_ALL_RECORD));
    auto facets = std::make_unique<EdgePolylineRecord>();
    facets->count = 5;
    for (int i = 0; i < 5; i++) facets->point[i][0] = 6 + 0.5 * i, facets->point[i][1] = 7.5 + 0.3 * (i % 2);
    facets->last = 1;
    key = 7;
    ASSERT_TRUE(Db_WriteBytes(DBT_EDGE_POLYLINE, key, facets.get(), DB_ALL_RECORD, 1));
    ViewRecord v = PlainView(0, 0, 0);
    v.item_draw[VIEW_ITEM_CURVE] = 1;
    v.item_color_mode[VIEW_ITEM_CURVE] = 1;
    v.item_color[VIEW_ITEM_CURVE] = 124;
    v.item_label_mode[VIEW_ITEM_CURVE] = 1;
    v.item_color_mode[GDI_ITEM_ACCURACY] = 1;  // "Show Arrows"
    v.item_draw[GDI_ITEM_CURVE_MESH_SIZE] = 1;
    v.item_label_mode[GDI_ITEM_CURVE_MESH_SIZE] = 3;  // "Symbols and Count"
    v.item_color_mode[GDI_ITEM_CURVE_MESH_SIZE] = 1;
    v.item_color[GDI_ITEM_CURVE_MESH_SIZE] = 10;
    const std::vector<uint32_t> px =
        Raster(&v, 320, 320, [](ViewDrawState* ds) { EXPECT_TRUE(Gdi_DrawWireframe(0, ds)); });
    ExpectPicture(px, 320, 320, "geom_curve_sheet.png");
}

TEST_F(GeomPictureTest, SurfaceAsGridAndAsFilledCells)
{
    // A Coons surface over a square.
    Open(
        "point 1 0 0 0\npoint 2 4 0 0\npoint 3 4 4 0\npoint 4 0 4 0\nline 1 1 2\nline 2 2 3\nline 3 3 4\nline 4 4 1\nsurface 1 3 1 2 3 4\n");
    ViewRecord v = PlainView(-30, 0, -20);
    v.item_draw[VIEW_ITEM_CURVE] = 0;
    v.item_draw[VIEW_ITEM_SURFACE] = 1;
    v.item_color_mode[VIEW_ITEM_SURFACE] = 1;
    v.item_color[VIEW_ITEM_SURFACE] = 60;
    v.item_label_mode[GDI_ITEM_ACCURACY] = 1;  // the view's own divisions
    v.surface_divisions = 6;
    const std::vector<uint32_t> grid =
        Raster(&v, 200, 160, [](ViewDrawState* ds) { EXPECT_TRUE(Gdi_DrawWireframe(0, ds)); });
    ExpectPicture(grid, 200, 160, "geom_surface_grid.png");
    v.item_draw[GDI_ITEM_FILL] = 1;
    v.item_draw[GDI_ITEM_FILLED_EDGES] = 1;
    v.item_color_mode[GDI_ITEM_FILLED_EDGES] = 1;
    v.item_color[GDI_ITEM_FILLED_EDGES] = 124;
    const std::vector<uint32_t> cells =
        Raster(&v, 200, 160, [](ViewDrawState* ds) { EXPECT_TRUE(Gdi_DrawWireframe(0, ds)); });
    EXPECT_GT(Lit(cells), 3 * Lit(grid));
    ExpectPicture(cells, 200, 160, "geom_surface_cells.png");
    // Division counts of 0 draw nothing; 255 is drawn cell by cell and ends.
    for (int32_t n : {0, 255}) {
        v.surface_divisions = static_cast<uint8_t>(n);
        const std::vector<uint32_t> px =
            Raster(&v, 200, 160, [](ViewDrawState* ds) { EXPECT_TRUE(Gdi_DrawWireframe(0, ds)); });
        EXPECT_EQ(Lit(px) > 0, n > 0) << n;
    }
}

TEST_F(GeomPictureTest, SurfaceSymbolPlacesFillACacheOnce)
{
    Open("point 1 0 0 0\npoint 2 4 0 0\npoint 3 4 4 0\npoint 4 0 4 0\nline 1 1 2\nline 2 2 3\nline 3 3 4\n"
         "line 4 4 1\nsurface 1 3 1 2 3 4\n");
    ViewRecord v = PlainView(0, 0, 0);
    Raster(&v, 100, 100, [](ViewDrawState* ds) {
        ds->modelDiagonal = 4;  // the surface's sides are as long as the diagonal: 5 cells a side
        ASSERT_TRUE(Sym_SurfaceSymbolPoints(ds, 1));
    });
    struct Place {
        double x, y, z, u, v;
        uint8_t zero[8];
    };
    std::vector<Place> places;
    for (int32_t id = 1;; id++) {
        Place p{};
        int32_t key = id;
        if (!Db_ReadBytes(DBT_SURFACE_POINTS, key, &p, DB_ALL_RECORD, 1)) break;
        places.push_back(p);
    }
    ASSERT_EQ(places.size(), 36u);  // 6 by 6 cell centres
    EXPECT_DOUBLE_EQ(places[0].u, 0.5 / 6);
    EXPECT_DOUBLE_EQ(places[7].v, 1.5 / 6);
    // A second call reads the cache: nothing is added.
    Raster(&v, 100, 100, [](ViewDrawState* ds) { ASSERT_TRUE(Sym_SurfaceSymbolPoints(ds, 1)); });
    int32_t key = 37;
    Place extra{};
    EXPECT_FALSE(Db_ReadBytes(DBT_SURFACE_POINTS, key, &extra, DB_ALL_RECORD, 1));
}

ViewWorkplane s_plane;

TEST_F(GeomPictureTest, WorkplaneFitsThePlanarSurfaceItWasPlacedOn)
{
    Open("point 1 2 3 0\npoint 2 6 3 0\npoint 3 6 5 0\npoint 4 2 5 0\npoint 5 -20 -20 0\npoint 6 30 30 0\n"
         "line 1 1 2\nline 2 2 3\nline 3 3 4\nline 4 4 1\nsurface 1 0 1 2 3 4\n");
    View_GetWorkplane(&s_plane);
    s_plane.surface = 1;
    ViewProjectionHooks hooks{};
    hooks.workplane = [](ViewWorkplane* out) { *out = s_plane; };
    View_SetProjectionHooks(hooks);
    ViewRecord v = PlainView(0, 0, 0);
    struct Case {
        uint8_t adjustToSurfaces;
        double extents[4];
    } cases[] = {{1, {2, 6, 3, 5}}, {0, {-20, 30, -20, 30}}};  // the surface, else the model
    for (const Case& c : cases) {
        s_plane.adjustToSurfaces = c.adjustToSurfaces;
        Raster(&v, 100, 100, [](ViewDrawState* ds) { EXPECT_TRUE(Sym_DrawWorkplane(ds, 0, 0)); });
        double e[4];
        Sym_WorkplaneExtents(e);
        for (int k = 0; k < 4; k++) EXPECT_NEAR(e[k], c.extents[k], 1e-9) << int(c.adjustToSurfaces) << " " << k;
    }
}

TEST_F(GeomPictureTest, SnapGridOnAWorkplaneSeenEdgeOnIsRefusedAtOnce)
{
    Open("point 1 0 0 0\npoint 2 1 1 1\n");
    View_GetWorkplane(&s_plane);
    s_plane.adjustToModel = 0;
    s_plane.gridStyle = 1;
    s_plane.xSpacing = s_plane.ySpacing = 1;
    s_plane.size[0] = s_plane.size[2] = -1e7;
    s_plane.size[1] = s_plane.size[3] = 1e7;
    ViewProjectionHooks hooks{};
    hooks.workplane = [](ViewWorkplane* out) { *out = s_plane; };
    View_SetProjectionHooks(hooks);
    for (double tilt : {90.0, 89.9999}) {
        SCOPED_TRACE(tilt);
        ViewRecord v = PlainView(tilt, 0, 0);
        v.item_draw[VIEW_ITEM_GRID] = 1;
        v.item_color[VIEW_ITEM_GRID] = 10;
        const int32_t printedBefore = Msg_LineCount();
        Raster(&v, 200, 160, [](ViewDrawState* ds) {
            EXPECT_TRUE(Sym_DrawWorkplane(ds, 0, 0));
            EXPECT_TRUE(Sym_DrawSnapGrid(ds));
        });
        EXPECT_GT(Msg_LineCount(), printedBefore);
        EXPECT_TRUE(Printed("Snap Grid too Dense for Display in View"));
    }
}

// "Automatic" grid and ruler spacing: one twentieth of the model's diagonal rounded by powers of
// ten, for models of 1, 80 and 10^4 units across; the ruler labels of the default view never
// touch however dense the ticks. A uniform grid of 1e-6 on a model of 1000 is refused at once and
// keeps its spacing when the extents are worked out again.
TEST_F(GeomPictureTest, AutomaticSpacingFollowsTheModelAndRulerLabelsNeverTouch)
{
    ViewProjectionHooks hooks{};
    hooks.workplane = Pick_ReadViewWorkplane;
    View_SetProjectionHooks(hooks);
    const struct {
        double size, step;
    } cases[] = {{1, 0.05}, {80, 4.5}, {1e4, 500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        Workplane_ResetState();
        char text[120];
        std::snprintf(text, sizeof text, "point 1 0 0 0\npoint 2 %.17g %.17g 0\n", c.size, c.size / 2);
        Open(text);
        const WorkplaneState& w = *Pick_Workplane();
        EXPECT_NEAR(w.ruler_spacing, c.step, c.step * 1e-12);
        EXPECT_NEAR(w.x_grid, c.step, c.step * 1e-12);
        EXPECT_NEAR(w.y_grid, c.step, c.step * 1e-12);
        ViewRecord v;
        View_InitDefault(&v, 0);
        View_CenterOnModel(&v);
        Raster(&v, 400, 300, [](ViewDrawState* ds) { EXPECT_TRUE(Sym_DrawWorkplane(ds, 0, 0)); });
        const std::vector<RECT>& boxes = Sym_RulerLabelBoxes();
        EXPECT_GE(boxes.size(), 4u) << "labels on both rulers";
        for (size_t i = 0; i < boxes.size(); i++) {
            EXPECT_GT(boxes[i].right, boxes[i].left);
            for (size_t j = i + 1; j < boxes.size(); j++) {
                const RECT& a = boxes[i];
                const RECT& b = boxes[j];
                EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
                    << "labels " << i << " and " << j << " overlap";
            }
        }
    }

    Workplane_ResetState();
    Open("point 1 0 0 0\npoint 2 1000 1000 0\n");
    WorkplaneState& w = *Pick_Workplane();
    w.spacing_mode = 1;
    w.grid_style = 1;
    w.x_grid = w.y_grid = w.ruler_spacing = 1e-6;
    View_ComputeModelExtents();
    EXPECT_EQ(w.x_grid, 1e-6) << "a uniform spacing is the user's";
    ViewRecord v;
    View_InitDefault(&v, 0);
    View_CenterOnModel(&v);
    v.item_draw[VIEW_ITEM_GRID] = 1;
    const int32_t printedBefore = Msg_LineCount();
    Raster(&v, 400, 300, [](ViewDrawState* ds) { EXPECT_TRUE(Sym_DrawSnapGrid(ds)); });
    EXPECT_EQ(Msg_LineCount(), printedBefore + 1);
    EXPECT_TRUE(Printed("Snap Grid too Dense for Display in View"));
}

}  // namespace

namespace {

// Window points the curve drawing put in the point buffer against numpy's Bezier and scipy's
// B-spline evaluations of the same curves, mapped to the window the same way.
TEST_F(GeomPictureTest, SplineAndBsplinePointsMatchIndependentEvaluations)
{
    Open("point 1 0 0 0\npoint 2 1 3 0\npoint 3 3 -1 0\npoint 4 4 2 0\npoint 5 5 0 0\npoint 6 6 3 0\n"
         "point 7 8 1 0\n");
    const double ctrl[7][3] = {{0, 0, 0}, {1, 3, 0}, {3, -1, 0}, {4, 2, 0}, {5, 0, 0}, {6, 3, 0}, {8, 1, 0}};
    const double knots[11] = {0, 0, 0, 0, 0.3, 0.5, 0.6, 1, 1, 1, 1};
    auto b = std::make_unique<BsplineRecord>();
    b->order = 4;
    b->count = 7;
    for (int i = 0; i < 7; i++) b->point[i] = i + 1, b->weight[i] = 1;
    for (int i = 0; i < 11; i++) b->knot[i] = knots[i];
    b->domainStart = 0, b->domainEnd = 1;
    CurveRecord c{};
    c.kind = CURVE_BSPLINE;
    ViewRecord v = PlainView(0, 0, 0);
    int32_t n = 0;
    std::vector<int32_t> bspline, bezier;
    int32_t bezierCount = 0;
    Raster(&v, 400, 300, [&](ViewDrawState* ds) {
        double p[7][3];
        for (int i = 0; i < 7; i++)
            ASSERT_TRUE(View_ProjectEntity(ds, DBT_POINT, 0, p[i], &ctrl[i][0], &ctrl[i][1], &ctrl[i][2]));
        n = Curve_SegmentsPerCircle(7, ds->segmentAngle);
        Gdi_DrawCurveBspline(ds, p, &c, b.get(), 0xFFFFFF, 0, false);
        bspline.assign(ds->pointBuffer, ds->pointBuffer + 2 * (n + 1));
        Gdi_DrawCurveSpline(ds, p, 0xFFFFFF, 0, false);
        bezierCount = Vec_Round(360.0 / ds->segmentAngle) + 1;
        bezier.assign(ds->pointBuffer, ds->pointBuffer + 2 * bezierCount);
    });
    ASSERT_GT(n, 10);
    const std::string py = dir + "/eval.py", out = dir + "/eval.txt";
    FILE* f = std::fopen(py.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fprintf(f,
                 "import numpy as np\nfrom scipy.interpolate import BSpline\n"
                 "c = np.array([[0,0,0],[1,3,0],[3,-1,0],[4,2,0],[5,0,0],[6,3,0],[8,1,0]], float)\n"
                 "s = BSpline(np.array([0,0,0,0,0.3,0.5,0.6,1,1,1,1.0]), c, 3)\n"
                 "with open('%s', 'w') as o:\n"
                 "    for t in np.arange(0, %d + 1) / %d: o.write('%%.17g %%.17g\\n' %% tuple(s(t)[:2]))\n"
                 "    for t in np.arange(0, %d) / %d:\n"
                 "        w = np.array([(1-t)**3, 3*t*(1-t)**2, 3*t*t*(1-t), t**3])\n"
                 "        o.write('%%.17g %%.17g\\n' %% tuple((w @ c[:4])[:2]))\n",
                 out.c_str(), n, n, bezierCount, bezierCount - 1);
    std::fclose(f);
    ASSERT_EQ(std::system(("/usr/bin/python3 " + py).c_str()), 0);
    f = std::fopen(out.c_str(), "r");
    ASSERT_NE(f, nullptr);
    std::vector<double> xy;
    double x, y;
    while (std::fscanf(f, "%lf %lf", &x, &y) == 2) xy.push_back(x), xy.push_back(y);
    std::fclose(f);
    ASSERT_EQ(xy.size(), static_cast<size_t>(2 * (n + 1 + bezierCount)));
    Raster(&v, 400, 300, [&](ViewDrawState* ds) {
        for (int32_t i = 0; i < n + 1 + bezierCount; i++) {
            const double z = 0;
            double p[3];
            ASSERT_TRUE(View_ProjectEntity(ds, DBT_POINT, 0, p, &xy[2 * i], &xy[2 * i + 1], &z));
            int32_t wx, wy;
            View_ModelToScreen(ds, p[0], p[1], &wx, &wy);
            const int32_t* got = i <= n ? &bspline[2 * i] : &bezier[2 * (i - n - 1)];
            EXPECT_NEAR(got[0], wx, 1) << i;
            EXPECT_NEAR(got[1], wy, 1) << i;
        }
    });
}

}  // namespace

namespace {

// The mesh-size command's live marks: drawn straight into the active view, XORed so that the same
// call again leaves the window as it was; nothing while the view hides mesh sizes.
TEST_F(GeomPictureTest, LiveMeshSizeMarksXorOnAndOff)
{
    Open("point 1 0 0 0\npoint 2 4 0 0\npoint 3 0 2 0\nline 1 1 2 mesh=4\nline 2 1 3\n");
    ASSERT_TRUE(View_NewViews(1, 0, 0, "sizes"));
    HWND w = View_ActiveWindow();
    ASSERT_NE(w, 0);
    const int32_t viewId = View_IdOfSlot(View_SlotOfWindow(w));
    ViewRecord v = PlainView(0, 0, 0);
    v.item_draw[VIEW_ITEM_CURVE] = 1;
    v.item_draw[GDI_ITEM_CURVE_MESH_SIZE] = 0;
    ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, viewId, &v));
    View_Redraw(0, false, false);
    Win_UpdateWindow(w);
    auto pixels = [&] {
        int ww, wh;
        const uint32_t* p = Dc_Pixels(View_WindowDC(w), &ww, &wh);
        return std::vector<uint32_t>(p, p + ww * wh);
    };
    const std::vector<uint32_t> before = pixels();
    Gdi_DrawCurveSizesNow(1, 0, 0, true);
    EXPECT_EQ(pixels(), before) << "the view hides mesh sizes";
    v.item_draw[GDI_ITEM_CURVE_MESH_SIZE] = 1;
    v.item_label_mode[GDI_ITEM_CURVE_MESH_SIZE] = 0;  // "Symbols Only"
    ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, viewId, &v));
    Gdi_DrawCurveSizesNow(1, 0, 0, true);
    const std::vector<uint32_t> marked = pixels();
    EXPECT_NE(marked, before);
    Gdi_DrawCurveSizesNow(1, 0, 0, true);
    EXPECT_EQ(pixels(), before) << "a second XOR drawing takes the marks away";
    Gdi_DrawCurveSizesNow(2, 0, 0, true);  // no size of its own: nothing under "Symbols Only"
    EXPECT_EQ(pixels(), before);
}

}  // namespace

namespace {

void PutText(int32_t id, bool model, double x, double y, const char* text, bool border, bool pointer, double px,
             double py)
{
    TextRecord t{};
    t.modelText = model ? 1 : 0;
    t.origin[0] = x, t.origin[1] = y;
    t.pointer[0] = px, t.pointer[1] = py;
    t.allViews = 1;
    t.drawBorder = border ? 1 : 0;
    t.drawPointer = pointer ? 1 : 0;
    std::snprintf(t.text, sizeof t.text, "%s", text);
    t.textColor = 124, t.borderColor = 10, t.backgroundColor = 0;
    int32_t key = id;
    ASSERT_TRUE(Db_Write(key, &t));
}

// Texts: one in the middle of the window with a border and a pointer to its left, one at a model
// point with two lines and a pointer above; the Text item's "Model Positioned" mode leaves out the
// window text, and a text of no lines draws only its pointer.
TEST_F(GeomPictureTest, TextEntitiesWithBorderPointerAndLines)
{
    Open("point 1 0 0 0\npoint 2 10 6 0\n");
    PutText(1, false, 50, 50, "Middle", true, true, 10, 50);
    PutText(2, true, 7, 2, "two\r\nlines", false, true, 7, 5);
    PutText(3, false, 20, 80, "", false, true, 30, 90);
    ViewRecord v = PlainView(0, 0, 0);
    v.item_draw[VIEW_ITEM_TEXT] = 1;
    auto draw = [&](int32_t id) {
        return Raster(&v, 240, 160, [id](ViewDrawState* ds) { EXPECT_TRUE(Gdi_DrawTextEntity(ds, id, 0)); });
    };
    std::vector<uint32_t> all(240 * 160, 0);
    for (int32_t id : {1, 2, 3}) {
        const std::vector<uint32_t> one = draw(id);
        EXPECT_GT(Lit(one), 0) << id;
        for (size_t i = 0; i < all.size(); i++) all[i] |= one[i];
    }
    ExpectPicture(all, 240, 160, "geom_texts.png");
    v.item_label_mode[VIEW_ITEM_TEXT] = 1;  // "Model Positioned"
    EXPECT_EQ(Lit(draw(1)), 0);
    EXPECT_GT(Lit(draw(2)), 0);
    v.item_label_mode[VIEW_ITEM_TEXT] = 2;  // "View Positioned"
    EXPECT_EQ(Lit(draw(2)), 0);
}

}  // namespace

namespace {

// A curved beam drawn by the element drawing as the arc of its bend radius, with its cross-section
// set square to the arc at both ends; with a radius below half the chord it is drawn straight.
TEST_F(GeomPictureTest, CurvedBeamElementDrawsItsArcAndEndSections)
{
    Open("material 1 E=1 nu=0.3\nproperty 1 CURVED_BEAM 1 1 1 1 0 0 0 0 0 0.4 0.3 0.4 -0.3 -0.4 -0.3 -0.4 0.3\n"
         "node 1 0 0 0\nnode 2 10 0 0\nelement 1 CURVED_BEAM Line2 1 1 2 orient=0,1,0\n");
    PropertyRecord p{};
    int32_t key = 1;
    ASSERT_TRUE(Db_Read(key, &p));
    p.value[17] = 6;
    ASSERT_TRUE(Db_Write(key, &p));
    ViewRecord v = PlainView(-20, 0, 0);
    v.item_draw[VIEW_ITEM_ELEMENT] = 1;
    v.item_color_mode[VIEW_ITEM_ELEMENT] = 1;
    v.item_color[VIEW_ITEM_ELEMENT] = 124;
    v.item_draw[GDI_ITEM_ACCURACY] = 1;
    v.item_label_mode[GDI_ITEM_ELEM_SHAPE] = 3;  // "Show Cross Section"
    const std::vector<uint32_t> arc =
        Raster(&v, 240, 160, [](ViewDrawState* ds) { EXPECT_TRUE(Gdi_DrawWireframe(0, ds)); });
    ExpectPicture(arc, 240, 160, "geom_curved_beam.png");
    p.value[17] = 4.9;
    ASSERT_TRUE(Db_Write(key, &p));
    const std::vector<uint32_t> straight =
        Raster(&v, 240, 160, [](ViewDrawState* ds) { EXPECT_TRUE(Gdi_DrawWireframe(0, ds)); });
    EXPECT_NE(straight, arc);
    EXPECT_GT(Lit(straight), 0);
}

}  // namespace

namespace {

// Curves whose definitions are degenerate draw what is defined and end: coincident points, an arc
// of zero radius, and B-splines whose knots or counts cannot be evaluated.
TEST_F(GeomPictureTest, DegenerateCurvesDrawWhatIsDefinedAndEnd)
{
    Open("point 1 1 1 0\npoint 2 1 1 0\npoint 3 1 1 0\npoint 4 1 1 0\npoint 5 3 2 0\n");
    struct Case {
        const char* what;
        int32_t kind;
        std::vector<int32_t> points;
        int32_t order, count;
        std::vector<double> knots;
    } cases[] = {
        {"arc of zero radius", CURVE_ARC, {1, 2, 3, 4}, 0, 0, {}},
        {"circle of zero radius", CURVE_CIRCLE, {1, 2, 3, 0, 4}, 0, 0, {}},
        {"spline of one point", CURVE_SPLINE, {1, 2, 3, 4}, 0, 0, {}},
        {"decreasing knots", CURVE_BSPLINE, {}, 3, 4, {0, 0, 0, 1, 0.5, 1, 1}},
        {"order above count", CURVE_BSPLINE, {}, 5, 3, {0, 0, 0, 0, 0, 1, 1, 1}},
        {"count past the record", CURVE_BSPLINE, {}, 3, 500, {0, 0, 0, 1, 1, 1}},
        {"not-a-number knot", CURVE_BSPLINE, {}, 3, 4, {0, 0, 0, NAN, 1, 1, 1}},
    };
    ViewRecord v = PlainView(0, 0, 0);
    v.item_draw[VIEW_ITEM_CURVE] = 1;
    v.item_color_mode[GDI_ITEM_ACCURACY] = 1;
    int32_t id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CurveRecord r{};
        r.kind = c.kind;
        for (size_t k = 0; k < c.points.size(); k++) r.point[k] = c.points[k];
        int32_t key = ++id;
        ASSERT_TRUE(Db_Write(key, &r));
        if (c.kind == CURVE_BSPLINE) {
            auto b = std::make_unique<BsplineRecord>();
            b->order = c.order, b->count = c.count;
            for (int32_t k = 0; k < BSPLINE_MAX_POINTS; k++) b->point[k] = k % 2 == 0 ? 1 : 5, b->weight[k] = 1;
            for (size_t k = 0; k < c.knots.size(); k++) b->knot[k] = c.knots[k];
            key = id;
            ASSERT_TRUE(Db_WriteBytes(DBT_ENGINE_CURVE, key, b.get(), DB_ALL_RECORD));
        }
        Raster(&v, 80, 80, [id](ViewDrawState* ds) { EXPECT_TRUE(Gdi_DrawCurve(ds, id, 0)); });
    }
}

}  // namespace

namespace {

// Divisions from the mesh sizes: a bias on the bounding edges of a direction crowds that
// direction's grid lines the way the mesher will place its nodes.
TEST_F(GeomPictureTest, SurfaceGridFollowsTheBiasOfItsEdges)
{
    // Edge 3 runs from x = 4 back to 0: its bias is the inverse for the same crowding along x.
    auto grid = [&](const char* bottom, const char* top) {
        Open(std::string("point 1 0 0 0\npoint 2 4 0 0\npoint 3 4 4 0\npoint 4 0 4 0\nline 1 1 2 mesh=4") + bottom +
             "\nline 2 2 3 mesh=4\nline 3 3 4 mesh=4" + top + "\nline 4 4 1 mesh=4\nsurface 1 3 1 2 3 4\n");
        ViewRecord v = PlainView(0, 0, 0);
        v.item_draw[VIEW_ITEM_CURVE] = 0;
        v.item_draw[VIEW_ITEM_SURFACE] = 1;
        v.item_color_mode[VIEW_ITEM_SURFACE] = 1;
        v.item_color[VIEW_ITEM_SURFACE] = 60;
        v.item_label_mode[GDI_ITEM_ACCURACY] = 2;  // "Show Mesh Size"
        return Raster(&v, 160, 160, [](ViewDrawState* ds) { EXPECT_TRUE(Gdi_DrawWireframe(0, ds)); });
    };
    const std::vector<uint32_t> even = grid("", ""), biased = grid(" bias=3", " bias=0.3333333333333333");
    // Lit columns of the middle row: the x of each vertical grid line.
    auto columns = [](const std::vector<uint32_t>& px) {
        std::vector<int> xs;
        for (int x = 0; x < 160; x++)
            if ((px[70 * 160 + x] & 0xFFFFFF) != 0) xs.push_back(x);
        return xs;
    };
    const std::vector<int> a = columns(even), b = columns(biased);
    ASSERT_EQ(a.size(), 5u);
    ASSERT_EQ(b.size(), 5u);
    EXPECT_EQ(a.front(), b.front());
    EXPECT_EQ(a.back(), b.back());
    // Even steps, then steps growing by the bias (last over first = 3).
    EXPECT_NEAR(a[1] - a[0], a[4] - a[3], 1);
    EXPECT_NEAR(static_cast<double>(b[4] - b[3]) / (b[1] - b[0]), 3.0, 0.5);
}

}  // namespace
