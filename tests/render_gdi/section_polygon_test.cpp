// Section-cut polygons of brick meshes, judged by numpy: the polygons of a unit cube cut by an
// axis-aligned plane add up to area 1, the plane x + y + z = 1.5 cuts one unit brick in a regular
// hexagon of area 3 sqrt(3) / 4, and the corners always run round the plane normal (positive
// shoelace sign in the plane's frame). The view is turned so the view plane is not the model's.
// Two planes of cuts are painted nearest last, each with its outline.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/post_display_tables.h"
#include "core/records/section_cut_record.h"
#include "core/records/view_record.h"
#include "platform/gdi/gdi.h"
#include "render_gdi/gdi_section_cut.h"
#include "render_gdi/gdi_elem_items.h"
#include "render_gdi/gdi_post_hooks.h"
#include "tests/render_gdi/picture_compare.h"
#include "tests/views/views_fixture.h"
#include "views/view_caches.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"

namespace {

// Reads lines "nx ny nz u v w u v w ..." and prints, per line, the polygon area and the sign of
// its winding about n.
constexpr const char* NUMPY_AREAS = R"(
import sys, numpy as np
for line in open(sys.argv[1]):
    x = np.array([float(t) for t in line.split()])
    n, p = x[:3] / np.linalg.norm(x[:3]), x[3:].reshape(-1, 3)
    e1 = p[1] - p[0]; e1 -= n * (n @ e1); e1 /= np.linalg.norm(e1); e2 = np.cross(n, e1)
    q = (p - p.mean(axis=0)) @ np.stack([e1, e2]).T
    s = 0.5 * np.sum(q[:, 0] * np.roll(q[:, 1], -1) - np.roll(q[:, 0], -1) * q[:, 1])
    print(abs(s), 1 if s > 0 else -1)
)";

class SectionPolygonTest : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        View_DrawReset();
        Gdi_PostHooksReset();  // one plain colour per polygon
        View_InitDefault(&view, 0);
        view.rotation[0] = 20, view.rotation[1] = -35, view.rotation[2] = 50;
        view.contour_style = CONTOUR_STYLE_SECTION_CUT;
    }
    void TearDown() override
    {
        if (dc != nullptr) {
            View_EndDraw(0, &ds);
            DeleteDC(dc);
        }
        ViewsTest::TearDown();
    }
    // An n x n x n brick mesh of the unit cube.
    void Cube(int32_t n)
    {
        auto id = [n](int32_t i, int32_t j, int32_t k) { return 1 + i + (n + 1) * (j + (n + 1) * k); };
        for (int32_t k = 0; k <= n; k++)
            for (int32_t j = 0; j <= n; j++)
                for (int32_t i = 0; i <= n; i++) {
                    NodeRecord r{};
                    r.x = double(i) / n, r.y = double(j) / n, r.z = double(k) / n, r.layer = 1;
                    ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, id(i, j, k), &r));
                }
        int32_t e = 0;
        for (int32_t k = 0; k < n; k++)
            for (int32_t j = 0; j < n; j++)
                for (int32_t i = 0; i < n; i++) {
                    ElementRecord r{};
                    r.elemType = ELEM_SOLID, r.topology = TOPO_BRICK8, r.layer = 1;
                    const int32_t c[8] = {
                        id(i, j, k),     id(i + 1, j, k),     id(i + 1, j + 1, k),     id(i, j + 1, k),
                        id(i, j, k + 1), id(i + 1, j, k + 1), id(i + 1, j + 1, k + 1), id(i, j + 1, k + 1)};
                    for (int32_t s = 0; s < 8; s++) r.node[s] = c[s];
                    ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, ++e, &r));
                }
        View_ComputeModelExtents();
        View_CenterOnModel(&view);
        dc = Dc_CreateRaster(200, 200);
        View_SetupDrawState(0, dc, &ds, 1, &view, 0, false, 0, -1);
        View_SetupWindowScale(&ds, 0, 0, 200, 200);
    }
    // Cuts with the view's planes; gives numpy's (area, winding sign) of every polygon.
    std::vector<std::pair<double, int>> Polygons()
    {
        EXPECT_TRUE(Gdi_BuildSectionCutTable(&ds));
        const std::string data = dir + "/polygons.txt", script = dir + "/areas.py", out = dir + "/areas.txt";
        {
            std::ofstream f(data);
            f.precision(17);
            const double* M = ds.matrix;
            const double* n = view.section_normal;
            for (int32_t id : Db_Ids(DBT_POST_SECTION, ds.viewId)) {
                SectionCutRecord r;
                int32_t key = id;
                EXPECT_TRUE(Db_Read(key, &r, ds.viewId));
                double c[12][3];
                int32_t count = 0;
                if (!Gdi_SectionPolygon(&ds, r.elementId, r.plane, c, nullptr, 12, &count)) continue;
                for (int32_t row = 0; row < 3; row++)  // the normal in view-plane axes, v downward
                    f << (row == 1 ? -1 : 1) * (M[3 * row] * n[0] + M[3 * row + 1] * n[1] + M[3 * row + 2] * n[2])
                      << ' ';
                for (int32_t k = 0; k < count; k++) f << c[k][0] << ' ' << c[k][1] << ' ' << c[k][2] << ' ';
                f << '\n';
            }
            std::ofstream(script) << NUMPY_AREAS;
        }
        const std::string cmd = "/usr/bin/python3 " + script + " " + data + " > " + out;
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        std::vector<std::pair<double, int>> result;
        std::ifstream in(out);
        for (double a; in >> a;) {
            int sign = 0;
            in >> sign;
            result.push_back({a, sign});
        }
        return result;
    }
    ViewRecord view;
    ViewDrawState ds{};
    HDC dc = nullptr;
};

TEST_F(SectionPolygonTest, AxisPlanesThroughCubeMeshSumToUnitArea)
{
    Cube(2);
    struct Case {
        double normal[3];
        double at;
    };
    const Case cases[] = {{{1, 0, 0}, 0.3}, {{0, 1, 0}, 0.8}, {{0, 0, 1}, 0.55}, {{0, 0, -2}, 0.2}};
    for (const Case& c : cases) {
        for (int32_t i = 0; i < 3; i++) {
            view.section_normal[i] = c.normal[i];
            view.section_origin[i] = 0.5;
        }
        for (int32_t i = 0; i < 3; i++)
            if (c.normal[i] != 0) view.section_origin[i] = c.normal[i] > 0 ? c.at : 1 - c.at;
        view.section_count = 1;
        const auto polygons = Polygons();
        ASSERT_EQ(polygons.size(), 4u) << c.at;
        double area = 0;
        for (const auto& [a, sign] : polygons) {
            area += a;
            EXPECT_EQ(sign, 1) << c.at;
        }
        EXPECT_NEAR(area, 1.0, 1e-9) << c.at;
    }
}

TEST_F(SectionPolygonTest, PlaneThroughAJitteredNodeLayerStillCutsTheWholeSection)
{
    // The plane x = 0.5 through the middle layer of nodes, each moved off it by 1e-12 to one side
    // or the other, as a mesher's rounding leaves them: the edges within the layer cross the
    // plane nearly parallel to it, and the cuts still add up to the whole section.
    Cube(2);
    for (int32_t id = 1; id <= 27; id++) {
        NodeRecord n;
        ASSERT_TRUE(Get(DBT_NODE, SET_MAIN, id, &n));
        if (n.x != 0.5) continue;
        n.x += ((id - 1) / 9 % 2 == 0 ? 1e-12 : -1e-12);  // by layer along z
        ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, id, &n));
    }
    view.section_normal[0] = 1, view.section_normal[1] = view.section_normal[2] = 0;
    view.section_origin[0] = view.section_origin[1] = view.section_origin[2] = 0.5;
    view.section_count = 1;
    double area = 0;
    for (const auto& [a, sign] : Polygons()) area += a;
    EXPECT_NEAR(area, 1.0, 1e-6);
}

TEST_F(SectionPolygonTest, ObliquePlaneCutsRegularHexagonInCyclicOrder)
{
    Cube(1);
    for (double& n : view.section_normal) n = 1;
    for (double& p : view.section_origin) p = 0.5;
    view.section_count = 1;
    const auto polygons = Polygons();
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_NEAR(polygons[0].first, 3 * std::sqrt(3.0) / 4, 1e-9);
    EXPECT_EQ(polygons[0].second, 1);
}

TEST_F(SectionPolygonTest, PlanesTouchingFacesOrCornersAndSeveralPlanes)
{
    Cube(1);
    // The bottom face lies in plane 0 (four corners on it): cut. A plane through corner 1 only
    // with the normal (1, 1, 1): not cut. Three planes 0.25 apart along z: three quadrilaterals.
    view.section_normal[0] = 0, view.section_normal[1] = 0, view.section_normal[2] = 1;
    view.section_origin[0] = view.section_origin[1] = view.section_origin[2] = 0;
    view.section_count = 1;
    const auto face = Polygons();  // the face itself, its corners taken once each
    ASSERT_EQ(face.size(), 1u);
    EXPECT_NEAR(face[0].first, 1.0, 1e-9);
    for (double& n : view.section_normal) n = 1;
    EXPECT_TRUE(Gdi_BuildSectionCutTable(&ds));
    EXPECT_FALSE(Id_IsValid(Db_NextId(0, DBT_POST_SECTION, DB_SEEK_AT_OR_AFTER, ds.viewId, ID_MIN, 1)));
    view.section_normal[0] = view.section_normal[1] = 0, view.section_normal[2] = 1;
    view.section_origin[2] = 0.25;
    view.section_spacing = 0.25;
    view.section_count = 3;
    const auto three = Polygons();
    ASSERT_EQ(three.size(), 3u);
    for (const auto& [a, sign] : three) EXPECT_NEAR(a, 1.0, 1e-9);
}

TEST_F(SectionPolygonTest, CutsPaintedInContourColoursWithTheirOutlines)
{
    // Two planes across the cube, nodal values growing with x, cut edges shown.
    Cube(2);
    ASSERT_TRUE(Color_CreatePalette("", ""));
    view.section_normal[0] = view.section_normal[1] = 0, view.section_normal[2] = 1;
    view.section_origin[0] = view.section_origin[1] = 0, view.section_origin[2] = 0.2;
    view.section_spacing = 0.6;
    view.section_count = 2;
    view.item_label_mode[GDI_ITEM_FILLED_EDGES] = 1;
    view.item_color[GDI_ITEM_FILLED_EDGES] = 151;  // colour 1 (modulo 150)
    for (int32_t id = 1; id <= 27; id++) {
        NodeRecord n;
        ASSERT_TRUE(Get(DBT_NODE, SET_MAIN, id, &n));
        const float value = static_cast<float>(n.x);
        ASSERT_TRUE(Put(DBT_POST_CONTOUR, ds.viewId, id, &value));
    }
    PatBlt(dc, 0, 0, 200, 200, BLACKNESS);
    EXPECT_TRUE(Gdi_DrawSectionCuts(&ds));
    int w = 0, h = 0;
    const uint32_t* p = Dc_Pixels(dc, &w, &h);
    ExpectPicture(std::vector<uint32_t>(p, p + w * h), w, h, "section_cuts_two_planes.png");
}

}  // namespace
