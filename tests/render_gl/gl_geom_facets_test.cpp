// Surface facets of the OpenGL geometry cache: grid, triangles, boundary flags, lines and the
// three counters for four- and three-sided surfaces and each grid mode; the normals of a
// cylindrical patch against numpy's radial directions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/lists/id_list.h"
#include "core/records/group_record.h"
#include "core/records/surface_facet_record.h"
#include "core/records/view_record.h"
#include "render_gl/gl_consts.h"
#include "render_gl/gl_geom_cache.h"
#include "render_gl/gl_module.h"
#include "render_gl/gl_render_state.h"
#include "render_gl/gl_geom_facets.h"
#include "render_gl/gl_geom_workplane.h"
#include "render_gdi/sym_workplane.h"
#include "views/view_projection.h"
#include "tests/geometry/surface_fixture.h"
#include "tests/support/tarko_child.h"
#include "views/view_draw_state.h"

namespace {

struct Facets {
    std::map<int32_t, SurfaceGridPoint> points;
    int32_t first = 0;  // F: the record after the last triangle
    std::vector<SurfaceFacetRecord> triangles, lines;
};

Facets ReadFacets(int32_t surfaceId)
{
    Facets f;
    for (int32_t id = Db_NextId(0, DBT_SURFACE_GRID_POINT, DB_SEEK_AT_OR_AFTER, surfaceId, 1, 1); id <= ID_MAX;
         id = Db_NextId(0, DBT_SURFACE_GRID_POINT, DB_SEEK_NEXT, surfaceId, id, 1)) {
        SurfaceGridPoint p;
        int32_t key = id;
        EXPECT_TRUE(Db_Read(key, &p, surfaceId));
        f.points[id] = p;
    }
    SurfaceFacetRecord head{};
    int32_t key = 1;
    if (!Db_Read(key, &head, surfaceId)) return f;
    f.first = head.point[0];
    for (int32_t id = 2;; id++) {
        SurfaceFacetRecord r;
        key = id;
        if (!Db_Read(key, &r, surfaceId)) break;
        (id < f.first ? f.triangles : f.lines).push_back(r);
    }
    return f;
}

class GlFacetsTest : public SurfaceTest {
protected:
    void SetUp() override
    {
        SurfaceTest::SetUp();
        view.item_label_mode[39] = GL_SURF_DIV_ENTITY;
        ds.view = &view;
    }
    int32_t Square(uint8_t s, uint8_t r)
    {
        const int32_t id = Quad(SURF_BILINEAR, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
        return SetDivisions(id, s, r);
    }
    int32_t Triangle(uint8_t s, uint8_t r)
    {
        const int32_t a = Line({0, 0, 0}, {3, 0, 0}), b = Line({3, 0, 0}, {0, 2, 0}), c = Line({0, 2, 0}, {0, 0, 0});
        return SetDivisions(Surface(SURF_COONS, {a, b, c}), s, r);
    }
    static int32_t SetDivisions(int32_t id, uint8_t s, uint8_t r)
    {
        SurfaceRecord rec = ReadSurface(id);
        rec.divisionsS = s, rec.divisionsT = r;
        int32_t key = id;
        EXPECT_TRUE(Db_Write(key, &rec));
        return id;
    }
    void Build(int32_t id, int32_t counters[3])
    {
        const SurfaceRecord rec = ReadSurface(id);
        Gl_BuildSurfaceFacets(&ds, id, &rec, &counters[0], &counters[1], &counters[2]);
    }
    ViewRecord view{};
    ViewDrawState ds{};
};

TEST_F(GlFacetsTest, GridTrianglesLinesAndCountersByShape)
{
    struct Case {
        const char* name;
        bool three;
        uint8_t s, r;           // surface bytes
        int32_t mode, viewDiv;  // grid mode and the view's count
        int32_t points, triangles, rowLines, columnLines;
        int32_t counters[3];  // boundary, line and triangle vertices
    };
    const Case cases[] = {
        {"one division", false, 1, 1, GL_SURF_DIV_ENTITY, 0, 4, 2, 0, 0, {8, 0, 6}},
        {"four-sided 3 x 2", false, 3, 2, GL_SURF_DIV_ENTITY, 0, 12, 12, 1, 2, {20, 14, 36}},
        {"three-sided 3 x 2", true, 3, 2, GL_SURF_DIV_ENTITY, 0, 9, 9, 1, 2, {14, 14, 27}},
        {"three-sided 1 x 1", true, 1, 1, GL_SURF_DIV_ENTITY, 0, 3, 1, 0, 0, {6, 0, 3}},
        {"view divisions", false, 7, 7, GL_SURF_DIV_VIEW, 2, 9, 8, 1, 1, {16, 8, 24}},
        {"zero taken as one", false, 0, 3, GL_SURF_DIV_ENTITY, 0, 8, 6, 2, 0, {16, 4, 18}},
        {"zero view count", false, 5, 5, GL_SURF_DIV_VIEW, 0, 4, 2, 0, 0, {8, 0, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.item_label_mode[39] = static_cast<uint8_t>(c.mode);
        view.surface_divisions = static_cast<uint8_t>(c.viewDiv);
        const int32_t id = c.three ? Triangle(c.s, c.r) : Square(c.s, c.r);
        int32_t counters[3] = {100, 200, 300};  // added to, never reset
        Build(id, counters);
        EXPECT_EQ(counters[0] - 100, c.counters[0]);
        EXPECT_EQ(counters[1] - 200, c.counters[1]);
        EXPECT_EQ(counters[2] - 300, c.counters[2]);
        const Facets f = ReadFacets(id);
        ASSERT_EQ(static_cast<int32_t>(f.triangles.size()), c.triangles);
        EXPECT_EQ(f.first, c.triangles + 2);
        ASSERT_EQ(static_cast<int32_t>(f.lines.size()), c.rowLines + c.columnLines);
        // Boundary flags and lines agree with the counters.
        int32_t flagged = 0, segments = 0;
        for (const auto& t : f.triangles)
            for (int k = 0; k < 3; k++) {
                flagged += t.boundary[k];
                EXPECT_TRUE(f.points.count(t.point[k])) << t.point[k];
            }
        for (const auto& l : f.lines) {
            segments += l.point[1] - l.point[0];
            for (int32_t p = l.point[0]; p <= l.point[1]; p++) EXPECT_TRUE(f.points.count(p)) << p;
        }
        EXPECT_EQ(2 * flagged, c.counters[0]);
        EXPECT_EQ(2 * segments, c.counters[1]);
        // Grid points, then one copy of each inner column (rows 0 ... r) for the column lines.
        int32_t copies = 0;
        for (size_t i = c.rowLines; i < f.lines.size(); i++) copies += f.lines[i].point[1] - f.lines[i].point[0] + 1;
        EXPECT_EQ(static_cast<int32_t>(f.points.size()), c.points + copies);
        // Every normal of a flat surface in z = 0 is the unit z axis, up to one sign.
        for (const auto& [id2, p] : f.points) EXPECT_NEAR(std::fabs(p.normal[2]), 1.0, 1e-12) << id2;
    }
}

TEST_F(GlFacetsTest, OneDivisionFlagsEverySquareEdgeAndThreeSidedFansToTheApex)
{
    int32_t n[3] = {0, 0, 0};
    const int32_t sq = Square(1, 1);
    Build(sq, n);
    const Facets a = ReadFacets(sq);
    ASSERT_EQ(a.triangles.size(), 2u);
    // (1, 2, 4) with its first two edges on the boundary, (1, 4, 3) with its last two.
    EXPECT_EQ(std::vector<int32_t>(a.triangles[0].point, a.triangles[0].point + 3), (std::vector<int32_t>{1, 2, 4}));
    EXPECT_EQ(std::vector<int32_t>(a.triangles[1].point, a.triangles[1].point + 3), (std::vector<int32_t>{1, 4, 3}));
    EXPECT_EQ(std::vector<int>(a.triangles[0].boundary, a.triangles[0].boundary + 3), (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(std::vector<int>(a.triangles[1].boundary, a.triangles[1].boundary + 3), (std::vector<int>{0, 1, 1}));

    const int32_t tri = Triangle(3, 2);
    Build(tri, n);
    const Facets b = ReadFacets(tri);
    const int32_t apex = 9;
    ASSERT_EQ(b.triangles.size(), 9u);
    // The last row: three triangles to the apex, only the outer ones carry a side flag.
    for (int j = 0; j < 3; j++) {
        const SurfaceFacetRecord& t = b.triangles[6 + j];
        EXPECT_EQ(t.point[0], 5 + j);
        EXPECT_EQ(t.point[2], apex);
        EXPECT_EQ(t.boundary[1], j == 2 ? 1 : 0);
        EXPECT_EQ(t.boundary[2], j == 0 ? 1 : 0);
    }
    // Row line through points 5 ... 8; column lines copy rows 0, 1 and the apex.
    EXPECT_EQ(b.lines[0].point[0], 5);
    EXPECT_EQ(b.lines[0].point[1], 8);
    for (int c = 0; c < 2; c++) {
        const SurfaceFacetRecord& l = b.lines[1 + c];
        EXPECT_EQ(l.point[1] - l.point[0], 2);
        const int32_t src[3] = {2 + c, 6 + c, apex};
        for (int i = 0; i < 3; i++)
            for (int t = 0; t < 3; t++) EXPECT_EQ(b.points.at(l.point[0] + i).xyz[t], b.points.at(src[i]).xyz[t]);
    }
    // The apex sits where both slanted edges meet.
    EXPECT_NEAR(b.points.at(apex).xyz[0], 0.0, 1e-12);
    EXPECT_NEAR(b.points.at(apex).xyz[1], 2.0, 1e-12);

    // A second call replaces the records rather than adding to them.
    SetDivisions(tri, 1, 1);
    Build(tri, n);
    const Facets c = ReadFacets(tri);
    EXPECT_EQ(c.triangles.size(), 1u);
    EXPECT_EQ(c.points.size(), 3u);
    EXPECT_TRUE(c.lines.empty());
}

TEST_F(GlFacetsTest, MissingCurveLeavesOldFacetsAndCounters)
{
    const int32_t id = Square(2, 2);
    int32_t n[3] = {0, 0, 0};
    Build(id, n);
    const Facets before = ReadFacets(id);
    SurfaceRecord rec = ReadSurface(id);
    rec.curve[1] = 987654;  // a damaged model: an edge names a missing curve
    int32_t m[3] = {0, 0, 0};
    Gl_BuildSurfaceFacets(&ds, id, &rec, &m[0], &m[1], &m[2]);
    EXPECT_EQ(m[0] + m[1] + m[2], 0);
    const Facets after = ReadFacets(id);
    EXPECT_EQ(after.points.size(), before.points.size());
    EXPECT_EQ(after.triangles.size(), before.triangles.size());
}

// A quarter cylinder of radius 1 about z, 8 divisions round and 3 along: interior columns lie on
// the radial direction; the two edge columns see one side only and take the normal of the chord
// to their neighbour, half a step inward.
TEST_F(GlFacetsTest, CylinderNormalsAgreeWithRadialDirections)
{
    const double h = std::sqrt(0.5);
    const int32_t a0 = Curve(CURVE_ARC, {{0, 0, 0}, {1, 0, 0}, {h, h, 0}, {0, 1, 0}});
    const int32_t l1 = Line({0, 1, 0}, {0, 1, 2});
    const int32_t a2 = Curve(CURVE_ARC, {{0, 0, 2}, {0, 1, 2}, {h, h, 2}, {1, 0, 2}});
    const int32_t l3 = Line({1, 0, 2}, {1, 0, 0});
    const int32_t id = SetDivisions(Surface(SURF_COONS, {a0, l1, a2, l3}), 8, 3);
    int32_t n[3] = {0, 0, 0};
    Build(id, n);
    const Facets f = ReadFacets(id);
    const std::string csv = std::string(dir) + "/normals.csv";
    {
        std::ofstream out(csv);
        for (int32_t k = 1; k <= 9 * 4; k++) {
            const SurfaceGridPoint& p = f.points.at(k);
            out << (k - 1) % 9 << ',' << p.xyz[0] << ',' << p.xyz[1] << ',' << p.xyz[2] << ',' << p.normal[0] << ','
                << p.normal[1] << ',' << p.normal[2] << '\n';
        }
    }
    const std::string py = std::string(dir) + "/check.py";
    std::ofstream(py) << R"(import sys, numpy as np
d = np.loadtxt(sys.argv[1], delimiter=',', ndmin=2)
j, xyz, nrm = d[:, 0].astype(int), d[:, 1:4], d[:, 4:7]
s, step = 8, np.pi / 2 / 8
theta = np.arctan2(xyz[:, 1], xyz[:, 0])
theta = np.where(j == 0, theta + step / 2, theta)
theta = np.where(j == s, theta - step / 2, theta)
radial = np.stack([np.cos(theta), np.sin(theta), np.zeros_like(theta)], axis=1)
assert np.allclose(np.hypot(xyz[:, 0], xyz[:, 1]), 1.0, atol=1e-9), 'off the cylinder'
sign = np.sign(np.sum(nrm * radial, axis=1))
assert np.all(sign == sign[0]), 'normals flip'
err = np.abs(nrm * sign[0] - radial).max()
print('max', err)
sys.exit(0 if err < 1e-3 else 1)
)";
    const TarkoRun run = RunBuiltProgram("/usr/bin/python3", dir, {py, csv});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
}

}  // namespace

TEST(GlGeomPalette, PatternAlphaTable)
{
    const int expected[15] = {255, 65, 97, 129, 161, 193, 225, 0, 31, 63, 95, 127, 159, 191, 223};
    for (uint32_t p = 0; p < 15; p++) EXPECT_EQ(Gl_PatternAlpha(p << 8 | 7), expected[p]) << p;
    EXPECT_EQ(Gl_PatternAlpha(15u << 8), 255);  // 15 wraps to the solid pattern
    uint8_t r, g, b, a;
    Gl_PaletteRgba(nullptr, 3u << 8 | 152, &r, &g, &b, &a);  // index 152 wraps to 2
    uint8_t r2, g2, b2;
    Gl_PaletteRgb(nullptr, 2, &r2, &g2, &b2);
    EXPECT_EQ(a, 129);
    EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({r2, g2, b2}));
}

namespace {

void PutFacetRecord(int32_t set, int32_t id, int32_t a, int32_t b, int32_t c, uint8_t f0 = 0, uint8_t f1 = 0,
                    uint8_t f2 = 0)
{
    SurfaceFacetRecord f{{a, b, c}, {f0, f1, f2}, 0};
    int32_t key = id;
    ASSERT_TRUE(Db_Write(key, &f, set));
}

void PutVertex(int32_t set, int32_t id, double x, double y, double z)
{
    SurfaceGridPoint p{{x, y, z}, {0, 0, 1e-9}};
    int32_t key = id;
    ASSERT_TRUE(Db_Write(key, &p, set));
}

}  // namespace

// A program surface faceted on the fly beside a solid face whose facet records are partly
// damaged: the sound ones are drawn, the damaged skipped, and nothing is written past the arrays.
TEST_F(GlFacetsTest, SurfaceTableReadsProgramSurfacesAndSolidFaces)
{
    view.show_all_layers = 1;
    const int32_t sq = Square(2, 1);
    SurfaceRecord rec = ReadSurface(sq);
    rec.color = static_cast<uint16_t>(3 << 8 | 5);  // pattern 3: translucent
    int32_t key = sq;
    ASSERT_TRUE(Db_Write(key, &rec));

    SurfaceRecord face{};
    face.kind = SURF_SOLID_FACE;
    face.color = 9;
    const int32_t fid = sq + 10;
    key = fid;
    ASSERT_TRUE(Db_Write(key, &face));
    for (int i = 1; i <= 4; i++) PutVertex(fid, i, i, 0, 5);
    PutFacetRecord(fid, 1, 5, 0, 0);            // F = 5: triangles 2 ... 4
    PutFacetRecord(fid, 2, 1, 2, 3, 1, 0, 0);   // sound, one flagged edge
    PutFacetRecord(fid, 3, 1, 2, 77, 1, 1, 1);  // a missing vertex: skipped
    PutFacetRecord(fid, 5, 1, 4, 0);            // polyline 1 ... 4: three segments
    PutFacetRecord(fid, 6, 3, 4000000, 0);      // polyline past the vertices: skipped

    Gl_BuildSurfaceTable(&ds);
    const GlGeomCache& g = *Gl_GeomCache();
    // Square: 4 triangles, 6 boundary edges, one column line of one segment; face: 1 triangle.
    EXPECT_EQ(g.facetFloats, 4 * (12 + 3));
    EXPECT_EQ(g.flaggedVertices, 2 * 6 + 2);
    EXPECT_EQ(g.polylineVertices, 2 * 1 + 2 * 3);
    EXPECT_LE(g.facetFloats / 4, g.facetRoom);
    EXPECT_LE(g.flaggedVertices + g.polylineVertices, g.edgeRoom);
    EXPECT_EQ(g.facetVertices[4 * 12 + 3], static_cast<float>(fid));
    EXPECT_EQ(g.facetVertices[4 * 12 + 2], 5.0f);
    EXPECT_EQ(g.facetNormals[4 * 12 + 2], 0.0f);  // 1e-9 is drawn as 0
    // Polylines follow the flagged edges: the face's runs 1-2, 2-3, 3-4.
    const float* last = g.edgeVertices + 4 * (g.flaggedVertices + g.polylineVertices - 1);
    EXPECT_EQ(last[0], 4.0f);
    EXPECT_EQ(last[3], static_cast<float>(fid));

    Gl_ColorFacets(&ds);
    EXPECT_EQ(g.facetColors[3], 129);           // the square's pattern
    EXPECT_EQ(g.facetColors[4 * 12 + 3], 255);  // the face is opaque
    uint8_t r, gr, b;
    Gl_PaletteRgb(&ds, 9, &r, &gr, &b);
    EXPECT_EQ(g.facetColors[4 * 12], r);
    Gl_FreeGeomCache();
    EXPECT_EQ(Gl_GeomCache()->facetVertices, nullptr);
}

// Points by ID with the view's colour mode; curves by kind, a curve naming a missing point, and
// more B-splines of 110 control points and order 11 than the room first set aside holds.
TEST_F(GlFacetsTest, PointAndCurveTablesGrowForLargeBsplines)
{
    const int32_t line = Line({0, 0, 0}, {1, 0, 0});
    int32_t brokenId = Line({0, 0, 0}, {0, 1, 0});
    CurveRecord broken;
    BsplineRecord none;
    Read(brokenId, &broken, &none);
    broken.point[1] = 999999;  // a damaged model: the end point is missing
    ASSERT_TRUE(Db_Write(brokenId, &broken));
    std::vector<Vec3> ctrl;
    for (int i = 0; i < 110; i++) ctrl.push_back({double(i), std::sin(i * 0.1), 0});
    const int32_t big = BSpline(ctrl, 11);
    CurveRecord bc;
    auto* bb = new BsplineRecord;
    Read(big, &bc, bb);
    ASSERT_EQ(bb->count + bb->order, 121);
    constexpr int32_t copies = 129;
    for (int k = 0; k < copies; k++) WriteBack(BSpline({{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 1, 0}}, 2), bb);

    view.item_color_mode[2] = 1;
    view.item_color[2] = 7;
    Gl_BuildPointTable(&ds);
    const GlGeomCache& g = *Gl_GeomCache();
    ASSERT_EQ(g.pointCount, 4 + 110 + copies * 4);
    for (int32_t i = 1; i < g.pointCount; i++) EXPECT_LT(g.pointId[i - 1], g.pointId[i]);
    EXPECT_EQ(g.pointColor[0], 7);
    EXPECT_EQ(g.px[1], 1.0f);

    Gl_BuildCurveTable(&ds);
    EXPECT_EQ(g.pointMap, nullptr);  // freed once the curves are built
    ASSERT_EQ(g.curveCells, GL_CURVE_CELLS * (3 + copies));
    const int32_t* r0 = g.curves;
    EXPECT_EQ(r0[GL_CURVE_ID], line);
    EXPECT_EQ(g.pointId[r0[1]], 2);
    EXPECT_EQ(g.pointId[g.curves[GL_CURVE_CELLS]], broken.point[0]);
    const int32_t* rb = g.curves + GL_CURVE_CELLS;
    EXPECT_EQ(rb[GL_CURVE_ID], brokenId);
    EXPECT_EQ(rb[1], -1);
    EXPECT_EQ(g.controlUsed, 110 * (1 + copies));
    EXPECT_EQ(g.knotUsed, 121 * (1 + copies));
    EXPECT_LE(g.knotUsed, g.knotRoom);
    const int32_t* last = g.curves + GL_CURVE_CELLS * (2 + copies);
    EXPECT_EQ(last[GL_CURVE_KIND], CURVE_BSPLINE);
    EXPECT_EQ(last[4], 11);
    ASSERT_EQ(last[3] - last[2] + 1, 121);
    ASSERT_EQ(last[1] - last[0] + 1, 110);
    for (int i = 0; i < 121; i++) EXPECT_EQ(g.knots[last[2] + i], static_cast<float>(bb->knot[i])) << i;
    for (int i = 0; i < 110; i++) EXPECT_EQ(g.pointId[g.controlPoints[last[0] + i]], bb->point[i]) << i;
    delete bb;
    Gl_FreeGeomCache();
}

namespace {

// A module table that records what the drawers ask for, with no OpenGL behind it.
struct Recorder {
    bool depthWrites = true;
    int32_t verticesWithDepth = 0, verticesWithoutDepth = 0, colors = 0, arraysDrawn = 0, lineVertices = 0;
    int32_t lineBegins = 0, loopVertices = 0, texts = 0;
    uint32_t mode = 0;
    std::vector<int> alphas;
};
Recorder g_rec;

class GlGeomFacetsRecordingModule {
public:
    GlGeomFacetsRecordingModule() : saved(g_glModule)
    {
        g_rec = Recorder{};
        GlModuleTable& gl = g_glModule;
        gl.GL_EnableClientState = [](uint32_t) {};
        gl.GL_DisableClientState = [](uint32_t) {};
        gl.GL_Enable = [](uint32_t) {};
        gl.GL_Disable = [](uint32_t) {};
        gl.GL_Begin = [](uint32_t m) { g_rec.mode = m, g_rec.lineBegins += m == GLC_LINES ? 1 : 0; };
        gl.GL_Vertex3d = [](double, double, double) { g_rec.loopVertices += g_rec.mode == GLC_LINE_LOOP ? 1 : 0; };
        gl.GL_Color3f = [](float, float, float) {};
        gl.GL_RasterPos3i = [](double, double, double) {};
        gl.GL_ListBase = [](uint32_t) {};
        gl.GL_CallLists = [](int32_t, uint32_t, const void*) { g_rec.texts++; };
        gl.GL_End = [] {};
        gl.GL_Normal3f = [](float, float, float) {};
        gl.GL_DepthMask = [](int32_t on) { g_rec.depthWrites = on != 0; };
        gl.GL_Color4b = [](uint32_t, uint32_t, uint32_t, uint32_t a) {
            g_rec.colors++, g_rec.alphas.push_back(int(a));
        };
        gl.GL_Color3b = [](uint32_t, uint32_t, uint32_t) {};
        gl.GL_Vertex3f = [](float, float, float) {
            (g_rec.depthWrites ? g_rec.verticesWithDepth : g_rec.verticesWithoutDepth)++;
        };
        gl.GL_ColorPointer = [](int32_t, uint32_t, int32_t, const void*) {};
        gl.GL_VertexPointer = [](int32_t, uint32_t, int32_t, const void*) {};
        gl.GL_DrawArrays = [](uint32_t, int32_t, int32_t count) { g_rec.arraysDrawn++, g_rec.lineVertices += count; };
    }
    ~GlGeomFacetsRecordingModule() { g_glModule = saved; }

private:
    GlModuleTable saved;
};

}  // namespace

// Opaque surfaces are drawn with depth writes, translucent ones after them without; a model
// whose every surface is hollow (pattern 7) is drawn wholly in the translucent pass.
TEST_F(GlFacetsTest, TranslucentRunsAreDrawnAfterOpaqueOnesWithoutDepthWrites)
{
    view.show_all_layers = 1;
    view.item_draw[25] = 1;  // the surfaces take their own colours
    auto colour = [](int32_t id, uint16_t word) {
        SurfaceRecord rec = ReadSurface(id);
        rec.color = word;
        ASSERT_TRUE(Db_Write(id, &rec));
    };
    const int32_t a = Square(2, 2), b = Square(1, 1), c = Square(1, 2);
    struct Case {
        const char* name;
        uint16_t words[3];
        int32_t withDepth, withoutDepth;
    };
    const Case cases[] = {
        {"all solid", {5, 6, 7}, 3 * (8 + 2 + 4), 0},
        {"middle translucent", {5, 3 << 8 | 6, 7}, 3 * (8 + 4), 3 * 2},
        {"all hollow", {7 << 8 | 5, 7 << 8 | 6, 7 << 8 | 7}, 0, 3 * (8 + 2 + 4)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        colour(a, k.words[0]), colour(b, k.words[1]), colour(c, k.words[2]);
        Gl_BuildSurfaceTable(&ds);
        Gl_ColorFacets(&ds);
        GlGeomFacetsRecordingModule module;
        Gl_DrawSurfaces(&ds);
        EXPECT_EQ(g_rec.verticesWithDepth, k.withDepth);
        EXPECT_EQ(g_rec.verticesWithoutDepth, k.withoutDepth);
        EXPECT_TRUE(g_rec.depthWrites);  // switched on again at the end
        EXPECT_EQ(g_rec.colors, (k.withDepth + k.withoutDepth) / 3);
    }
    EXPECT_TRUE(std::all_of(g_rec.alphas.begin(), g_rec.alphas.end(), [](int x) { return x == 0; }));

    // Edges: flagged triangle edges only in the shaded styles with facet edges on; boundary
    // polylines unless the shaded styles hide them.
    Gl_Switches()->vertexArrays = 1;
    const GlGeomCache& g = *Gl_GeomCache();
    struct EdgeCase {
        int32_t style, facetEdges, hideBoundary, expected;
    };
    const EdgeCase edges[] = {
        {0, 1, 1, g.polylineVertices},
        {2, 1, 0, g.flaggedVertices + g.polylineVertices},
        {2, 1, 1, g.flaggedVertices},
        {3, 0, 1, 0},
    };
    for (const EdgeCase& e : edges) {
        view.display_style = e.style;
        view.item_draw[26] = static_cast<uint8_t>(e.facetEdges);
        view.item_label_mode[77] = static_cast<uint8_t>(e.hideBoundary);
        GlGeomFacetsRecordingModule module;
        Gl_DrawSurfaceEdges(&ds);
        EXPECT_EQ(g_rec.lineVertices, e.expected) << e.style << e.facetEdges << e.hideBoundary;
    }
    Gl_Switches()->vertexArrays = 0;
    Gl_FreeGeomCache();
}

// Ruler ticks: every 2 with spacing 10 and 5 divisions (no middle ticks), a middle tick with 4,
// -1e-12 labelled 0, ticks on the step grid for positive and negative starts, and no ticks for
// a spacing or a division count that would never advance.
TEST(GlWorkplaneTicks, StepsLabelsAndMiddleTicks)
{
    struct Case {
        double tmin, tmax, spacing;
        int32_t divisions;
        std::vector<double> values;
        std::string kinds;  // S short, M middle, L labelled
    };
    const Case cases[] = {
        {-10, 10, 10, 5, {-10, -8, -6, -4, -2, 0, 2, 4, 6, 8, 10}, "LSSSSLSSSSL"},
        {-3, 12, 10, 5, {-2, 0, 2, 4, 6, 8, 10, 12}, "SLSSSSLS"},
        {0.5, 10, 10, 5, {2, 4, 6, 8, 10}, "SSSSL"},
        {0, 10, 10, 4, {0, 2.5, 5, 7.5, 10}, "LSMSL"},
        {-1e-12, 5, 10, 2, {-1e-12, 5}, "LM"},
        {0, 10, 0, 5, {}, ""},
        {0, 10, -1, 5, {}, ""},
        {0, 10, 10, 0, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tmin << " " << c.spacing << "/" << c.divisions);
        const std::vector<GlRulerTick> t = Gl_WorkplaneTicks(c.tmin, c.tmax, c.spacing, c.divisions);
        ASSERT_EQ(t.size(), c.values.size());
        std::string kinds;
        for (size_t i = 0; i < t.size(); i++) {
            EXPECT_NEAR(t[i].value, c.values[i], 1e-9);
            kinds += "SML"[t[i].kind];
        }
        EXPECT_EQ(kinds, c.kinds);
    }
    const std::vector<GlRulerTick> z = Gl_WorkplaneTicks(-1e-12, 5, 10, 2);
    ASSERT_FALSE(z.empty());
    EXPECT_EQ(std::string(z[0].label).find('-'), std::string::npos) << z[0].label;
    EXPECT_NEAR(std::atof(z[0].label), 0.0, 0.0);
    EXPECT_NEAR(std::atof(Gl_WorkplaneTicks(0, 10, 10, 5).back().label), 10.0, 1e-9);
}

// The workplane outline, then per ruler its axis line, letter, ticks and labels; nothing of the
// rulers when the view skips them.
TEST_F(GlFacetsTest, WorkplaneDrawsOutlineAndRulers)
{
    ViewWorkplane wp;
    View_GetWorkplane(&wp);
    view.item_draw[34] = 1;
    ds.symbolLength = 1.0;
    {
        GlGeomFacetsRecordingModule module;
        ASSERT_TRUE(Gl_DrawWorkplane(&ds, 3));
        double e[4];
        Sym_WorkplaneExtents(e);
        const auto tx = Gl_WorkplaneTicks(e[0], e[1], wp.rulerSpacing, wp.rulerDivisions);
        const auto ty = Gl_WorkplaneTicks(e[2], e[3], wp.rulerSpacing, wp.rulerDivisions);
        ASSERT_FALSE(tx.empty());
        int32_t labels = 0;
        for (const auto* t : {&tx, &ty})
            for (const GlRulerTick& k : *t) labels += k.kind == GL_TICK_LABELLED ? 1 : 0;
        EXPECT_EQ(g_rec.loopVertices, 4);
        EXPECT_EQ(g_rec.lineBegins, 2 + static_cast<int32_t>(tx.size() + ty.size()));
        // Both letters; labels that would touch one already drawn are left out.
        EXPECT_GE(g_rec.texts, 3);
        EXPECT_LE(g_rec.texts, 2 + labels);
    }
    view.item_label_mode[34] = 1;
    GlGeomFacetsRecordingModule module;
    Gl_DrawWorkplane(&ds, 3);
    EXPECT_EQ(g_rec.loopVertices, 4);
    EXPECT_EQ(g_rec.lineBegins, 0);
    view.item_draw[34] = 0;
    GlGeomFacetsRecordingModule off;
    Gl_DrawWorkplane(&ds, 3);
    EXPECT_EQ(g_rec.loopVertices, 0);
}

// Points on hidden layers, or outside the group the window clips to, are not drawn.
TEST_F(GlFacetsTest, PointsFollowLayersAndTheClippingGroup)
{
    const int32_t a = Pt(0, 0), b = Pt(1, 0), c = Pt(2, 0);
    PointRecord p;
    int32_t key = c;
    ASSERT_TRUE(Db_Read(key, &p));
    p.layer = 77;
    ASSERT_TRUE(Db_Write(key, &p));
    Gl_BuildPointTable(&ds);
    view.show_all_layers = 0;
    ds.viewId = 1;
    PointRecord pa;
    int32_t ka = a;
    ASSERT_TRUE(Db_Read(ka, &pa));
    ASSERT_TRUE(IdList_Add(DBT_VIEW_LAYER_LIST, ds.viewId, pa.layer));
    {
        GlGeomFacetsRecordingModule module;
        Gl_DrawPoints(&ds);
        EXPECT_EQ(g_rec.verticesWithDepth, 2);  // c's layer is hidden
    }
    GroupRecord group{};
    group.listSet[1] = 4242;
    ASSERT_TRUE(IdList_Add(DBT_GROUP_LIST, 4242, b));
    ds.group = &group;
    ds.groupShown = 1;
    GlGeomFacetsRecordingModule module;
    Gl_DrawPoints(&ds);
    EXPECT_EQ(g_rec.verticesWithDepth, 1);
    ds.group = nullptr;
    ds.groupShown = 0;
    Gl_FreeGeomCache();
}
