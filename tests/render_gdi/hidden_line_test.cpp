// The hidden-line styles: the depth comparisons of the ordering pass, which element slots a face
// carries, the cache (a repaint builds nothing, dropping it builds again), aborts and failed
// writes that leave no partial list, piece numbers past 255, and reference pictures of a plate in
// front of a brick block, two interpenetrating plates and a gmsh tetrahedral ball.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/record_address.h"
#include "core/records/constraint_record.h"
#include "core/records/csys_record.h"
#include "core/records/depth_list_record.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/point_record.h"
#include "core/records/view_record.h"
#include "platform/gdi/gdi.h"
#include "platform/win/win.h"
#include "render_gdi/gdi_elem_items.h"
#include "render_gdi/gdi_elements.h"
#include "geometry/spline_math.h"
#include "render_gdi/gdi_free_views.h"
#include "render_gdi/gdi_hidden.h"
#include "render_gdi/gdi_post_hooks.h"
#include "render_gdi/gdi_section_cut.h"
#include "render_gdi/gdi_wireframe.h"
#include "tests/render_gdi/picture_compare.h"
#include "tests/support/fixture_model.h"
#include "tests/views/views_fixture.h"
#include "views/view_caches.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_redraw.h"

namespace {

DepthPlaneRecord Plane(std::initializer_list<std::array<double, 3>> vertices)
{
    DepthPlaneRecord r{};
    int32_t i = 0;
    for (const auto& p : vertices) {
        r.outlineU[i] = static_cast<float>(p[0]);
        r.outlineV[i] = static_cast<float>(p[1]);
        if (i < 3) r.plane[i] = p[2];
        r.last = static_cast<int16_t>(i++);
    }
    r.box[0] = r.box[2] = r.box[4] = 3.4e38f;
    r.box[1] = r.box[3] = r.box[5] = -3.4e38f;
    for (const auto& p : vertices) {
        r.box[0] = std::min(r.box[0], float(p[0])), r.box[1] = std::max(r.box[1], float(p[0]));
        r.box[2] = std::min(r.box[2], float(p[1])), r.box[3] = std::max(r.box[3], float(p[1]));
    }
    Gdi_DepthPlane(&r);
    if (r.plane[2] >= 1e-7) {  // stored planes face away, as the add operation leaves them
        for (double& x : r.plane) x = -x;
        if (r.last >= 2) std::swap(r.outlineU[0], r.outlineU[2]), std::swap(r.outlineV[0], r.outlineV[2]);
    }
    r.outlineU[r.last + 1] = r.outlineU[0];
    r.outlineV[r.last + 1] = r.outlineV[0];
    return r;
}

TEST(DepthOrderTest, OverlapDecidesAndTouchingDoesNot)
{
    const DepthPlaneRecord far = Plane({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}});
    const DepthPlaneRecord nearTri = Plane({{1, 1, 2}, {3, 1, 2}, {2, 3, 2}});
    const DepthPlaneRecord touching = Plane({{4, 0, 5}, {8, 0, 5}, {8, 4, 5}, {4, 4, 5}});
    const DepthPlaneRecord crossing = Plane({{-1, 2, 3}, {5, 2, 3}});  // a segment in front
    const DepthPlaneRecord point = Plane({{2, 2, -9}});
    const DepthPlaneRecord tilted = Plane({{-1, -1, -1}, {5, -1, -1}, {5, 5, 3}});  // through far
    struct Case {
        const DepthPlaneRecord* p;
        const DepthPlaneRecord* q;
        bool obscures;
        const char* what;
    };
    const Case cases[] = {
        {&nearTri, &far, true, "a triangle inside a face and nearer"},
        {&far, &nearTri, false, "the face behind it"},
        {&touching, &far, false, "faces sharing an edge only"},
        {&crossing, &far, true, "a nearer segment across a face"},
        {&point, &far, true, "a point on a face, even behind it"},
        {&far, &point, false, "the face under a point"},
    };
    for (const Case& c : cases) EXPECT_EQ(Gdi_DepthObscures(*c.p, *c.q), c.obscures) << c.what;
    EXPECT_EQ(Gdi_DepthCompareAt(tilted, far, 4.5, 4.5), 1);
    EXPECT_EQ(Gdi_DepthCompareAt(tilted, far, 0, 0), -1);
}

TEST(DepthOrderTest, FaceSlotsOfEachTopology)
{
    struct Case {
        int32_t topology, face, slot;
        bool on;
    };
    const Case cases[] = {{TOPO_TETRA4, 2, 4, true},    {TOPO_TETRA4, 2, 2, false}, {TOPO_TETRA4, 5, 0, false},
                          {TOPO_BRICK8, 6, 7, true},    {TOPO_BRICK8, 6, 1, false}, {TOPO_BRICK20, 5, 18, true},
                          {TOPO_WEDGE15, 1, 16, false}, {TOPO_QUAD4, 3, 2, true},   {TOPO_RIGID, 7, 7, true},
                          {TOPO_RIGID, 7, 3, false},    {TOPO_RIGID, 7, 0, true},   {TOPO_BRICK8, 0, 5, true}};
    for (const Case& c : cases)
        EXPECT_EQ(Gdi_NodeOnElementFace(c.topology, c.face, c.slot), c.on)
            << c.topology << " " << c.face << " " << c.slot;
}

class HiddenLineTest : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        View_DrawReset();
        View_RedrawReset();
        Gdi_ElementsReset();
        Gdi_PostHooksReset();
        Gdi_InstallRenderer();
        ASSERT_TRUE(Color_CreatePalette("", ""));
    }
    void TearDown() override
    {
        Gdi_SetDepthWriteLimit(-1);
        DropMessages();
        View_DrawReset();
        ViewsTest::TearDown();
    }
    void Open(const std::string& fixtureFile)
    {
        const std::string mod = dir + "/mesh.mod";
        ASSERT_EQ(BuildModelFromFixtureFile(fixtureFile, mod), "");
        ModelDirect_Reset();
        Db_RegisterAllRecordSizes();
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Open(mod.c_str(), &s));
    }
    static void DropMessages()
    {
        MSG m;
        while (Win_PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {}
    }
    static ViewRecord MeshView(int32_t style, double ax, double ay, double az)
    {
        ViewRecord v;
        View_InitDefault(&v, 0);
        v.display_style = style;
        v.rotation[0] = ax, v.rotation[1] = ay, v.rotation[2] = az;
        v.item_draw[VIEW_ITEM_NODE] = 0;
        v.item_draw[VIEW_ITEM_POINT] = 0;
        v.item_draw[VIEW_ITEM_CSYS] = 0;
        v.item_draw[VIEW_ITEM_ELEMENT] = 1;
        v.item_color_mode[VIEW_ITEM_ELEMENT] = 1;
        v.item_color[VIEW_ITEM_ELEMENT] = 124;
        View_ComputeModelExtents();
        View_CenterOnModel(&v);
        return v;
    }
    // Paints the view as view 1 into a w x h raster with the renderer of its style; ok gets the
    // renderer's answer.
    static std::vector<uint32_t> Paint(ViewRecord* v, bool* ok = nullptr, int w = 200, int h = 200)
    {
        HDC dc = Dc_CreateRaster(w, h);
        PatBlt(dc, 0, 0, w, h, BLACKNESS);
        ViewDrawState ds;
        View_SetupDrawState(0, dc, &ds, 1, v, 0, false, 0, -1);
        View_SetupWindowScale(&ds, 0, 0, w, h);
        const bool result = v->display_style == VIEW_STYLE_FREE_EDGE   ? Gdi_DrawFreeEdgeView(0, &ds)
                            : v->display_style == VIEW_STYLE_FREE_FACE ? Gdi_DrawFreeFaceView(0, &ds)
                                                                       : Gdi_DrawHiddenView(0, &ds);
        if (ok != nullptr) *ok = result;
        View_EndDraw(0, &ds);
        int rw, rh;
        const uint32_t* p = Dc_Pixels(dc, &rw, &rh);
        std::vector<uint32_t> out(p, p + rw * rh);
        DeleteDC(dc);
        return out;
    }
    static bool HasList(int32_t type = DBT_DEPTH_LIST)
    {
        return Id_IsValid(Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, 1, ID_MIN, 1));
    }
    static void Node(int32_t id, double x, double y, double z)
    {
        NodeRecord n{};
        n.x = x, n.y = y, n.z = z, n.layer = 1;
        ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, id, &n));
    }
    static void Quad(int32_t id, int32_t a, int32_t b, int32_t c, int32_t d)
    {
        ElementRecord e{};
        e.elemType = ELEM_PLATE, e.topology = TOPO_QUAD4, e.layer = 1, e.property = 1;
        e.node[0] = a, e.node[1] = b, e.node[2] = c, e.node[3] = d;
        ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, id, &e));
    }
    // The brick block with a plate held in front of one of its corners.
    void BlockAndPlate()
    {
        Open(FixtureModelPath("brick_2x2x2.txt"));
        Node(101, 3, 14, -2), Node(102, 13, 14, -2), Node(103, 13, 14, 7), Node(104, 3, 14, 7);
        Quad(101, 101, 102, 103, 104);
    }
};

TEST_F(HiddenLineTest, PlateHidesWhatItCoversInQuickAndFullMode)
{
    BlockAndPlate();
    for (int32_t style : {VIEW_STYLE_QUICK_HIDDEN, VIEW_STYLE_FULL_HIDDEN}) {
        ViewRecord v = MeshView(style, -60, 0, -135);
        bool ok = false;
        const std::vector<uint32_t> px = Paint(&v, &ok);
        EXPECT_TRUE(ok);
        ExpectPicture(px, 200, 200,
                      style == VIEW_STYLE_QUICK_HIDDEN ? "hidden_plate_block_quick.png"
                                                       : "hidden_plate_block_full.png");
        EXPECT_FALSE(HasList(DBT_DEPTH_PLANE));  // planes live only until painting starts
        View_InvalidateCaches(1, false, true, false, true, false, false);
    }
}

// A bilinear surface held in front of the middle of a plate mesh: in Full Hidden Line its cells
// enter the depth list and cover the element edges behind them; with Surface not drawn the edges
// show there.
TEST_F(HiddenLineTest, SurfaceInFrontOfAMeshHidesWhatLiesBehindIt)
{
    std::ifstream plate(FixtureModelPath("plate_4x4.txt"));
    std::stringstream text;
    text << plate.rdbuf()
         << "point 1 20 20 10\npoint 2 80 20 10\npoint 3 80 80 10\npoint 4 20 80 10\n"
            "line 1 1 2\nline 2 2 3\nline 3 3 4\nline 4 4 1\nsurface 1 0 1 2 3 4\n";
    std::ofstream(dir + "/front.txt") << text.str();
    Open(dir + "/front.txt");
    ASSERT_TRUE(Spline_AllocWorkArrays());  // surface definitions, as the program allocates them at start
    int32_t covered[2] = {0, 0};
    for (int32_t drawn : {1, 0}) {
        ViewRecord v = MeshView(VIEW_STYLE_FULL_HIDDEN, 0, 0, 0);
        v.item_draw[VIEW_ITEM_SURFACE] = static_cast<uint8_t>(drawn);
        v.item_draw[VIEW_ITEM_CURVE] = 0;
        v.item_label_mode[GDI_ITEM_ACCURACY] = 1;  // "View Divisions"
        v.surface_divisions = 4;
        bool ok = false;
        const std::vector<uint32_t> px = Paint(&v, &ok);
        EXPECT_TRUE(ok);
        int32_t cells = 0;
        for (int32_t id : Db_Ids(DBT_DEPTH_LIST, 1)) {
            DepthEntryRecord r;
            if (Db_Read(id, &r, 1) && r.entityType == GDI_DEPTH_SURFACE) cells++;
        }
        EXPECT_EQ(cells > 0, drawn == 1) << "surface cells in the depth list";
        // The element edges at x = 50 and y = 50 cross the middle of the window, under the
        // surface's inner cells; count the white element pixels near the centre.
        const uint32_t white = px[0] | 0xFFFFFF;
        for (int y = 85; y < 115; y++)
            for (int x = 85; x < 115; x++)
                if ((px[static_cast<size_t>(y) * 200 + x] & 0xFFFFFF) == (white & 0xFFFFFF)) covered[drawn]++;
        View_InvalidateCaches(1, false, true, false, true, false, false);
    }
    EXPECT_GT(covered[0], 20) << "the element edges show without the surface";
    EXPECT_EQ(covered[1], 0) << "the surface hides them";
    Spline_FreeWorkArrays();
}

// The same surface in a default view, as File New makes it, set to Full Hidden Line and nothing
// else: the surface (stored without display divisions, as a model whose header has none stores
// it) and its curves enter the depth list, and nothing behind the surface shows.
TEST_F(HiddenLineTest, SurfaceHidesTheMeshInADefaultView)
{
    std::ifstream plate(FixtureModelPath("plate_4x4.txt"));
    std::stringstream text;
    text << plate.rdbuf()
         << "point 1 20 20 10\npoint 2 80 20 10\npoint 3 80 80 10\npoint 4 20 80 10\n"
            "line 1 1 2\nline 2 2 3\nline 3 3 4\nline 4 4 1\nsurface 1 0 1 2 3 4\n";
    std::ofstream(dir + "/front.txt") << text.str();
    Open(dir + "/front.txt");
    ASSERT_TRUE(Spline_AllocWorkArrays());
    ViewRecord v;
    View_InitDefault(&v, 0);
    v.display_style = VIEW_STYLE_FULL_HIDDEN;
    v.rotation[0] = v.rotation[1] = v.rotation[2] = 0;
    View_ComputeModelExtents();
    View_CenterOnModel(&v);
    bool ok = false;
    const std::vector<uint32_t> px = Paint(&v, &ok);
    EXPECT_TRUE(ok);
    int32_t cells = 0, chords = 0;
    for (int32_t id : Db_Ids(DBT_DEPTH_LIST, 1)) {
        DepthEntryRecord r;
        if (!Db_Read(id, &r, 1)) continue;
        cells += r.entityType == GDI_DEPTH_SURFACE;
        chords += r.entityType == GDI_DEPTH_CURVE;
    }
    EXPECT_EQ(cells, 1) << "one cell for a surface without display divisions";
    EXPECT_EQ(chords, 4) << "a chord for each line";
    // The element edges and node marks at x = 50 and y = 50 cross the middle of the window,
    // under the surface: nothing is drawn there.
    int32_t drawn = 0;
    for (int y = 85; y < 115; y++)
        for (int x = 85; x < 115; x++) drawn += (px[static_cast<size_t>(y) * 200 + x] & 0xFFFFFF) != (px[0] & 0xFFFFFF);
    EXPECT_EQ(drawn, 0);
    Spline_FreeWorkArrays();
}

// A constraint on a surface enters the depth list at every symbol place of the surface, pieces
// 1, 2, ... without a gap.
TEST_F(HiddenLineTest, ConstraintOnASurfaceEntersAtItsSymbolPlaces)
{
    std::ofstream(dir + "/surface.txt") << "point 1 0 0 0\npoint 2 10 0 0\npoint 3 10 10 0\npoint 4 0 10 0\n"
                                           "line 1 1 2\nline 2 2 3\nline 3 3 4\nline 4 4 1\nsurface 1 0 1 2 3 4\n";
    Open(dir + "/surface.txt");
    ASSERT_TRUE(Spline_AllocWorkArrays());
    GeometryConstraintRecord g{};
    g.entityType = DBT_SURFACE, g.entity = 1, g.layer = 1, g.dof[2] = 1;
    ASSERT_TRUE(Put(DBT_GEOM_CONSTRAINT, 1, 5, &g));
    ViewRecord v = MeshView(VIEW_STYLE_FULL_HIDDEN, 0, 0, 0);
    v.item_draw[VIEW_ITEM_SURFACE] = 0;
    v.item_draw[VIEW_ITEM_CONSTRAINT] = 1;
    v.constraint_set = 1;
    bool ok = false;
    Paint(&v, &ok);
    EXPECT_TRUE(ok);
    std::vector<int32_t> pieces;
    for (int32_t id : Db_Ids(DBT_DEPTH_LIST, 1)) {
        DepthEntryRecord e;
        ASSERT_TRUE(Db_Read(id, &e, 1));
        if (e.entityType == GDI_DEPTH_GEOM_CONSTRAINT && e.entityId == 5) pieces.push_back(e.piece);
    }
    std::sort(pieces.begin(), pieces.end());
    ASSERT_GE(pieces.size(), 4u) << "at least the corners";
    for (size_t i = 0; i < pieces.size(); i++) EXPECT_EQ(pieces[i], static_cast<int32_t>(i + 1));
    Spline_FreeWorkArrays();
}

TEST_F(HiddenLineTest, InterpenetratingTiltedPlatesInFullMode)
{
    Open(FixtureModelPath("plate_4x4.txt"));
    Db_DeleteSet(DBT_NODE, SET_MAIN);
    // Two plates that cross each other along a line, each tilted the other way.
    Node(201, -2, 0, -3), Node(202, 6, 0, 3), Node(203, 6, 4, 3), Node(204, -2, 4, -3);
    Node(205, -2, 1, 3), Node(206, 6, 1, -3), Node(207, 6, 5, -3), Node(208, -2, 5, 3);
    Db_DeleteSet(DBT_ELEMENT, SET_MAIN);
    Quad(1, 201, 202, 203, 204);
    Quad(2, 205, 206, 207, 208);
    ViewRecord v = MeshView(VIEW_STYLE_FULL_HIDDEN, -20, 0, 0);
    ExpectPicture(Paint(&v), 200, 200, "hidden_crossing_plates.png");
}

TEST_F(HiddenLineTest, GmshBallInQuickAndFullMode)
{
    const std::string root = std::string(TARKO_FIXTURES) + "/..";
    const std::string cmd = "/usr/bin/python3 " + root + "/render_gdi/free_tables_gmsh.py sphere_tetra " + dir + " " +
                            root + "/../tools/peers > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    Open(dir + "/mesh.txt");
    for (int32_t style : {VIEW_STYLE_QUICK_HIDDEN, VIEW_STYLE_FULL_HIDDEN}) {
        ViewRecord v = MeshView(style, -30, 20, 10);
        bool ok = false;
        const std::vector<uint32_t> px = Paint(&v, &ok);
        EXPECT_TRUE(ok);
        ExpectPicture(px, 200, 200,
                      style == VIEW_STYLE_QUICK_HIDDEN ? "hidden_ball_quick.png" : "hidden_ball_full.png");
        View_InvalidateCaches(1, false, true, false, true, false, false);
    }
}

TEST_F(HiddenLineTest, RepaintUsesTheCacheUntilItIsDropped)
{
    BlockAndPlate();
    ViewRecord v = MeshView(VIEW_STYLE_FULL_HIDDEN, -60, 0, -135);
    Gdi_ResetDepthWrites();
    const std::vector<uint32_t> first = Paint(&v);
    EXPECT_GT(Gdi_DepthWrites(), 0);
    Gdi_ResetDepthWrites();
    EXPECT_EQ(Paint(&v), first);
    EXPECT_EQ(Gdi_DepthWrites(), 0);
    View_InvalidateCaches(1, false, true, false, false, false, false);
    EXPECT_EQ(Paint(&v), first);
    EXPECT_GT(Gdi_DepthWrites(), 0);
}

TEST_F(HiddenLineTest, SectionCutDisplayListsTheCutPolygons)
{
    Open(FixtureModelPath("brick_2x2x2.txt"));
    ViewRecord v = MeshView(VIEW_STYLE_QUICK_HIDDEN, -60, 0, -135);
    v.contour_style = CONTOUR_STYLE_SECTION_CUT;
    v.section_origin[0] = v.section_origin[1] = 0, v.section_origin[2] = 2.5;
    v.section_normal[0] = v.section_normal[1] = 0, v.section_normal[2] = 1;
    v.section_spacing = 5;
    v.section_count = 2;
    HDC dc = Dc_CreateRaster(200, 200);
    ViewDrawState ds;
    View_SetupDrawState(0, dc, &ds, 1, &v, 0, false, 0, -1);
    View_SetupWindowScale(&ds, 0, 0, 200, 200);
    ASSERT_TRUE(Gdi_BuildSectionCutTable(&ds));
    ASSERT_TRUE(Gdi_BuildDepthList(&ds));
    View_EndDraw(0, &ds);
    DeleteDC(dc);
    int32_t cuts = 0, faces = 0;
    for (int32_t id : Db_Ids(DBT_DEPTH_LIST, 1)) {
        DepthEntryRecord e;
        int32_t key = id;
        ASSERT_TRUE(Db_Read(key, &e, 1));
        cuts += e.entityType == GDI_DEPTH_SECTION;
        faces += e.entityType == GDI_DEPTH_ELEMENT;
    }
    EXPECT_EQ(cuts, 8);    // four bricks on each of the two planes
    // The free faces that look toward the viewer, and those looking away that reach the plane
    // that cuts the model away (for their edges along the cut); the cut faces close the rest.
    EXPECT_EQ(faces, 20);
}

TEST_F(HiddenLineTest, SymbolsEnterWithTheirPieces)
{
    // A coordinate system, a constraint equation over three nodes and a constraint on a point.
    Open(FixtureModelPath("plate_4x4.txt"));
    CsysRecord c{};
    c.origin[0] = 2, c.layer = 1;
    ASSERT_TRUE(Put(DBT_CSYS, SET_MAIN, 3, &c));
    ConstraintEquationRecord eq{};
    eq.node[0] = 1, eq.node[1] = 2, eq.node[2] = 3, eq.layer = 1;
    ASSERT_TRUE(Put(DBT_CONSTRAINT_EQ, 1, 4, &eq));
    PointRecord p{};
    p.x = 1, p.layer = 1;
    ASSERT_TRUE(Put(DBT_POINT, SET_MAIN, 6, &p));
    GeometryConstraintRecord g{};
    g.entityType = DBT_POINT, g.entity = 6, g.layer = 1, g.dof[0] = 1;
    ASSERT_TRUE(Put(DBT_GEOM_CONSTRAINT, 1, 8, &g));
    ViewRecord v = MeshView(VIEW_STYLE_FULL_HIDDEN, 0, 0, 0);
    v.item_draw[VIEW_ITEM_ELEMENT] = 0;
    v.item_draw[VIEW_ITEM_CSYS] = v.item_draw[VIEW_ITEM_CONSTRAINT_EQ] = v.item_draw[VIEW_ITEM_CONSTRAINT] = 1;
    v.constraint_set = 1;
    bool ok = false;
    Paint(&v, &ok);
    EXPECT_TRUE(ok);
    std::vector<std::array<int32_t, 3>> got;
    for (int32_t id : Db_Ids(DBT_DEPTH_LIST, 1)) {
        DepthEntryRecord e;
        int32_t key = id;
        ASSERT_TRUE(Db_Read(key, &e, 1));
        got.push_back({e.entityType, e.entityId, e.piece});
    }
    std::sort(got.begin(), got.end());
    const std::vector<std::array<int32_t, 3>> want = {{GDI_DEPTH_CSYS, 3, 0},
                                                      {GDI_DEPTH_GEOM_CONSTRAINT, 8, 1},
                                                      {GDI_DEPTH_CONSTRAINT_EQ, 4, 1},
                                                      {GDI_DEPTH_CONSTRAINT_EQ, 4, 2},
                                                      {GDI_DEPTH_CONSTRAINT_EQ, 4, 3}};
    std::vector<std::array<int32_t, 3>> sorted = want;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(got, sorted);
}

TEST_F(HiddenLineTest, PlatesShownAsSlabsEnterAsTheirFacingFaces)
{
    // Sixteen plates 2.5 thick as slabs, seen tilted: of each slab's six faces three look toward
    // the viewer. Without the shape option each plate is one entry.
    Open(FixtureModelPath("plate_4x4.txt"));
    ViewRecord v = MeshView(VIEW_STYLE_QUICK_HIDDEN, -50, 0, -30);
    auto count = [&]() {
        View_InvalidateCaches(1, false, true, false, true, false, false);
        Paint(&v);
        std::vector<int32_t> pieces(7, 0);
        for (int32_t id : Db_Ids(DBT_DEPTH_LIST, 1)) {
            DepthEntryRecord e;
            int32_t key = id;
            EXPECT_TRUE(Db_Read(key, &e, 1));
            if (e.piece >= 0 && e.piece <= 6) pieces[e.piece]++;
        }
        return pieces;
    };
    EXPECT_EQ(count(), (std::vector<int32_t>{16, 0, 0, 0, 0, 0, 0}));
    v.item_label_mode[GDI_ITEM_ELEM_SHAPE] = 1;
    const std::vector<int32_t> slabs = count();
    EXPECT_EQ(slabs[0], 0);
    int32_t total = 0;
    for (int32_t f = 1; f <= 6; f++) total += slabs[f];
    EXPECT_EQ(total, 48);
}

TEST_F(HiddenLineTest, BrokenMeshesPaintWithoutHarm)
{
    // A brick collapsed by repeated nodes, a second brick on the first one's nodes, a brick whose
    // upper nodes do not exist, a quad of zero area and a tetrahedron with a missing apex.
    Open(FixtureModelPath("brick_2x2x2.txt"));
    auto element = [&](int32_t id, int32_t topology, std::initializer_list<int32_t> nodes) {
        ElementRecord e{};
        e.elemType = topology >= TOPO_TETRA4 ? ELEM_SOLID : ELEM_PLATE, e.topology = topology, e.layer = 1;
        int32_t s = 0;
        for (int32_t n : nodes) e.node[s++] = n;
        ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, id, &e));
    };
    element(20, TOPO_BRICK8, {1, 2, 5, 5, 10, 11, 14, 14});
    element(21, TOPO_BRICK8, {1, 2, 5, 4, 10, 11, 14, 13});
    element(22, TOPO_BRICK8, {1, 2, 5, 4, 900, 901, 902, 903});
    element(23, TOPO_QUAD4, {1, 2, 2, 1});
    element(24, TOPO_TETRA4, {1, 2, 5, 0, 0});
    for (int32_t style :
         {VIEW_STYLE_QUICK_HIDDEN, VIEW_STYLE_FULL_HIDDEN, VIEW_STYLE_FREE_EDGE, VIEW_STYLE_FREE_FACE}) {
        ViewRecord v = MeshView(style, -60, 0, -135);
        const std::vector<uint32_t> first = Paint(&v);
        EXPECT_EQ(Paint(&v), first) << style;  // the cached tables paint the same
        View_InvalidateCaches(1, false, true, false, true, false, false);
    }
}

TEST_F(HiddenLineTest, CyclicOverlapEndsAtTheRememberedPair)
{
    // Three segments round a triangle, each above the next where they cross: A over B at (0, 0),
    // B over C at (10, 0), C over A at (5, 8). Sorted A, B, C (A reaches deepest; B faces the
    // viewer more squarely than C). The pass moves A behind B, B behind C, C behind A, then meets
    // A over B again, the pair its series remembers, and stops there: A, C, B. The same in memory
    // and on the records.
    for (bool inPlace : {false, true}) {
        View_InvalidateCaches(1, false, true, false, false, false, false);
        ViewRecord v;
        View_InitDefault(&v, 0);
        v.display_style = VIEW_STYLE_FULL_HIDDEN;
        ViewDrawState ds{};
        ds.view = &v, ds.viewId = 1, ds.pollMode = 2;
        auto segment = [&](int32_t id, std::array<double, 3> x1, std::array<double, 3> x2) {
            std::array<double, 3> a, b;
            for (int32_t k = 0; k < 3; k++) a[k] = x1[k] - 0.2 * (x2[k] - x1[k]), b[k] = x2[k] + 0.2 * (x2[k] - x1[k]);
            int32_t counter = id - 1;
            ASSERT_TRUE(Gdi_AddDepthPolygon(&ds, &counter, GDI_DEPTH_ELEMENT, id, 0, a.data(), b.data(), nullptr,
                                            nullptr, false));
        };
        segment(1, {0, 0, 2.5}, {5, 8, 1});  // A
        segment(2, {0, 0, 1}, {10, 0, 2});   // B
        segment(3, {10, 0, 1}, {5, 8, 2});   // C
        IdList_SetSortInPlace(inPlace);
        IdSortBlock* block = nullptr;
        IdList_Sort(DBT_DEPTH_LIST, 1, true, true, true, false, &block);
        IdList_SetSortInPlace(false);
        EXPECT_EQ(block == nullptr, inPlace);
        auto order = []() {
            std::vector<int32_t> ids;
            for (int32_t k = 1; k <= 3; k++) {
                DepthEntryRecord e{};
                int32_t key = k;
                EXPECT_TRUE(Db_Read(key, &e, 1));
                ids.push_back(e.entityId);
            }
            return ids;
        };
        EXPECT_EQ(order(), (std::vector<int32_t>{1, 2, 3})) << inPlace;
        ASSERT_TRUE(Gdi_OrderDepthList(&ds, block));
        EXPECT_EQ(order(), (std::vector<int32_t>{1, 3, 2})) << inPlace;
    }
}

TEST_F(HiddenLineTest, OrderingThroughTheRecordsPaintsTheSame)
{
    // Without memory for the sort block the ordering pass works on the records themselves.
    BlockAndPlate();
    ViewRecord v = MeshView(VIEW_STYLE_FULL_HIDDEN, -60, 0, -135);
    const std::vector<uint32_t> memory = Paint(&v);
    View_InvalidateCaches(1, false, true, false, false, false, false);
    IdList_SetSortInPlace(true);
    const std::vector<uint32_t> records = Paint(&v);
    IdList_SetSortInPlace(false);
    EXPECT_EQ(records, memory);
}

TEST_F(HiddenLineTest, AbortOrFailedWriteKeepsNoPartialList)
{
    BlockAndPlate();
    ViewRecord v = MeshView(VIEW_STYLE_FULL_HIDDEN, -60, 0, -135);
    const std::vector<uint32_t> once = Paint(&v);
    View_InvalidateCaches(1, false, true, false, true, false, false);

    // A key press waiting: the paint stops, keeps nothing, and the next paint is whole.
    ASSERT_TRUE(Win_PostMessage(0, WM_CHAR, 'x', 0));
    bool ok = false;
    Paint(&v, &ok);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(HasList());
    EXPECT_FALSE(HasList(DBT_DEPTH_PLANE));
    DropMessages();
    EXPECT_EQ(Paint(&v), once);

    // A write that fails part way: false, and neither list nor planes stay behind.
    View_InvalidateCaches(1, false, true, false, true, false, false);
    Gdi_SetDepthWriteLimit(7);
    Paint(&v, &ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(HasList());
    EXPECT_FALSE(HasList(DBT_DEPTH_PLANE));
    Gdi_SetDepthWriteLimit(-1);
    EXPECT_EQ(Paint(&v), once);
}

TEST_F(HiddenLineTest, RigidSpokePastTwoHundredFiftyFiveKeepsItsPiece)
{
    // A rigid element with 300 spokes, and a slide line of two three-node lists (segments within
    // each list, then the two that join them).
    Open(FixtureModelPath("plate_4x4.txt"));
    Db_DeleteSet(DBT_ELEMENT, SET_MAIN);
    ElementRecord rigid{};
    rigid.elemType = ELEM_RIGID, rigid.topology = TOPO_RIGID, rigid.layer = 1;
    rigid.node[0] = 1, rigid.nodeListA = 900;
    ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, 5, &rigid));
    for (int32_t k = 1; k <= 300; k++) {
        IdTableRecord r{};
        r.node = 2 + k % 20;
        ASSERT_TRUE(Put(DBT_ID_TABLE, 900, k, &r));
    }
    ElementRecord slide{};
    slide.elemType = ELEM_RIGID, slide.topology = TOPO_MASTER_SLAVE, slide.layer = 1;
    slide.nodeListA = 910, slide.nodeListB = 911;
    ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, 6, &slide));
    for (int32_t k = 1; k <= 3; k++) {
        IdTableRecord r{};
        r.node = k;
        ASSERT_TRUE(Put(DBT_ID_TABLE, 910, k, &r));
        r.node = 10 + k;
        ASSERT_TRUE(Put(DBT_ID_TABLE, 911, k, &r));
    }
    ViewRecord v = MeshView(VIEW_STYLE_QUICK_HIDDEN, 0, 0, 0);
    Paint(&v);
    std::map<int32_t, std::vector<int32_t>> pieces;
    for (int32_t id : Db_Ids(DBT_DEPTH_LIST, 1)) {
        DepthEntryRecord e;
        int32_t key = id;
        ASSERT_TRUE(Db_Read(key, &e, 1));
        pieces[e.entityId].push_back(e.piece);
    }
    for (auto& [id, list] : pieces) std::sort(list.begin(), list.end());
    ASSERT_EQ(pieces[5].size(), 300u);
    EXPECT_EQ(pieces[5].front(), 1);
    EXPECT_EQ(pieces[5][255], 256);
    EXPECT_EQ(pieces[5].back(), 300);
    EXPECT_EQ(pieces[6], (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
}

}  // namespace
