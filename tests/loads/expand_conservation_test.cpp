// Loads on curves and surfaces spread over the nodes: the created nodal values add up to the
// applied total for every weighted kind and mesh, with and without the midside adjustment, and
// parabolic meshes take the consistent shares.
#include <cmath>

#include "loads/expansion/expand_shares.h"
#include "tests/loads/expand_fixture.h"

namespace {

enum class Mesh { Line2, Line3, Arc, Tria3, Tria6, Quad4, Quad8 };

struct KindCase {
    int32_t curveKind;  // the kind on a curve; the surface twin is 40 above
    int32_t created;    // the kind created on the nodes
    int32_t component;  // the value that carries it
    enum { Total, PerUnit, PerNode } how;
};

const KindCase KINDS[] = {
    {121, 1, 0, KindCase::Total},    {122, 1, 0, KindCase::PerUnit}, {123, 1, 0, KindCase::PerNode},
    {124, 2, 0, KindCase::Total},    {125, 2, 2, KindCase::PerUnit}, {134, 10, 0, KindCase::Total},
    {135, 10, 0, KindCase::PerUnit},
};

class ExpandConservationTest : public ExpandTest, public ::testing::WithParamInterface<std::tuple<Mesh, bool>> {};

TEST_P(ExpandConservationTest, CreatedValuesAddUpToTheAppliedTotal)
{
    const auto [mesh, adjust] = GetParam();
    for (const KindCase& k : KINDS) {
        SCOPED_TRACE(k.curveKind);
        TearDown();
        SetUp();
        nextNode = nextElement = 1;
        int32_t geom = 0, kind = k.curveKind, nodes = 0;
        double measure = 0;
        switch (mesh) {
        case Mesh::Line2:
        case Mesh::Line3:
            geom = Line({0, 0, 0}, {3, 0, 0});
            nodes = CurveStrip(geom, 3.0, 5, mesh == Mesh::Line3, false);
            measure = 3.0;
            break;
        case Mesh::Arc: {
            // A quarter circle of radius 2 meshed with line elements through points on it.
            geom = Curve(CURVE_ARC, {{0, 0, 0}, {2, 0, 0}, {std::sqrt(2.0), std::sqrt(2.0), 0}, {0, 2, 0}});
            std::vector<int32_t> on;
            int32_t prev = 0;
            for (int32_t i = 0; i <= 8; ++i) {
                const double t = M_PI / 2 * i / 8;
                const int32_t n = Node(2 * std::cos(t), 2 * std::sin(t), 0);
                if (prev) Element(ELEM_PLOT_ONLY, TOPO_LINE2, {prev, n});
                on.push_back(n);
                prev = n;
            }
            Link(DBT_CURVE, geom, on);
            nodes = 9;
            measure = M_PI;
            break;
        }
        default: {
            geom = Quad(SURF_BILINEAR, {0, 0, 0}, {2, 0, 0}, {2, 1.5, 0}, {0, 1.5, 0});
            const int32_t topo = mesh == Mesh::Tria3   ? TOPO_TRIA3
                                 : mesh == Mesh::Tria6 ? TOPO_TRIA6
                                 : mesh == Mesh::Quad4 ? TOPO_QUAD4
                                                       : TOPO_QUAD8;
            nodes = SurfaceMesh(geom, 2.0, 1.5, 3, 2, topo);
            measure = 3.0;
            kind += 40;
        }
        }
        GeometryLoadRecord g = GeomLoad(kind, geom, 7.0, -3.0, 2.5);
        if (k.created == 10) g.load.value[1] = g.load.value[2] = 0;
        g.midsideAdjust = adjust ? 1 : 0;
        const int32_t id = StoreGeom(g);
        const int32_t first = Msg_LineCount() + 1;
        ASSERT_TRUE(Expand_GeometricLoads(1, id, false, false)) << LinesSince(first);
        const double applied = g.load.value[k.component] * (k.how == KindCase::Total     ? 1.0
                                                            : k.how == KindCase::PerUnit ? measure
                                                                                         : nodes);
        EXPECT_NEAR(Sum(k.created, k.component), applied, 1e-9 * std::fabs(applied));
        if (k.created <= 2) {  // every given component keeps the same proportion
            EXPECT_NEAR(Sum(k.created, 1) / Sum(k.created, 0), -3.0 / 7.0, 1e-12);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Meshes, ExpandConservationTest,
                         ::testing::Combine(::testing::Values(Mesh::Line2, Mesh::Line3, Mesh::Arc, Mesh::Tria3,
                                                              Mesh::Tria6, Mesh::Quad4, Mesh::Quad8),
                                            ::testing::Bool()));

// One parabolic element: the consistent shares with the default preferences.
TEST_F(ExpandTest, ParabolicElementsTakeTheConsistentShares)
{
    const int32_t curve = Line({0, 0, 0}, {1, 0, 0});
    CurveStrip(curve, 1.0, 1, true, false);  // nodes 1 and 2 at the ends, 5 in the middle
    GeometryLoadRecord g = GeomLoad(121, curve, 1.0);
    g.midsideAdjust = 1;
    ASSERT_TRUE(Expand_GeometricLoads(1, StoreGeom(g), false, false));
    auto edge = ByNode(1);
    EXPECT_NEAR(edge[1], 1.0 / 6, 1e-12);
    EXPECT_NEAR(edge[5], 2.0 / 3, 1e-12);
    EXPECT_NEAR(edge[3], 1.0 / 6, 1e-12);

    struct {
        int32_t topology;
        double corner, midside;
    } faces[] = {
        {TOPO_QUAD8, -1.0 / 12, 1.0 / 3},
        {TOPO_TRIA6, 0.0, 1.0 / 3},
    };
    for (const auto& f : faces) {
        TearDown();
        SetUp();
        nextNode = nextElement = 1;
        const int32_t s = Quad(SURF_BILINEAR, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
        SurfaceMesh(s, 1.0, 1.0, 1, 1, f.topology);
        GeometryLoadRecord p = GeomLoad(162, s, 0, 0, 1.0);  // per area along Z
        p.midsideAdjust = 1;
        ASSERT_TRUE(Expand_GeometricLoads(1, StoreGeom(p), false, false));
        auto z = ByNode(1, 2);
        const double area = f.topology == TOPO_QUAD8 ? 1.0 : 0.5;  // per element
        const int32_t corner = grid[{0, 0}], mid = grid[{1, 0}];
        if (f.topology == TOPO_QUAD8) {
            EXPECT_NEAR(z[corner], f.corner * area, 1e-12);
        } else {
            EXPECT_EQ(z.count(corner), 0u);  // a zero share creates no load
        }
        EXPECT_NEAR(z[mid], f.midside * area, 1e-12);
        EXPECT_NEAR(Sum(1, 2), 1.0, 1e-12);
    }
}

// Tributary lengths of three equally spaced nodes, on an open and on a closed curve, and a single
// node that cannot carry a total.
TEST_F(ExpandTest, CurveSharesFollowTheTributaryLengths)
{
    const int32_t open = Line({0, 0, 0}, {2, 0, 0});
    Link(DBT_CURVE, open, {Node(0, 0, 0), Node(1, 0, 0), Node(2, 0, 0)});
    ASSERT_TRUE(Expand_GeometricLoads(1, StoreGeom(GeomLoad(121, open, 10.0)), false, false));
    EXPECT_EQ(ByNode(1), (std::map<int32_t, double>{{1, 2.5}, {2, 5.0}, {3, 2.5}}));

    // A full circle: the last node's share runs round to the first.
    const int32_t circle = Curve(CURVE_CIRCLE, {{10, 0, 0}, {11, 0, 0}, {10, 1, 0}, {10, 0, 0}, {10, 0, 1}});
    double length = 0;
    ASSERT_TRUE(Expand_ClosedCurveLength(circle, &length));
    EXPECT_NEAR(length, 2 * M_PI, 1e-9);
    std::vector<int32_t> on;
    for (int32_t i = 0; i < 3; ++i) on.push_back(Node(10 + std::cos(2 * M_PI * i / 3), std::sin(2 * M_PI * i / 3), 0));
    Link(DBT_CURVE, circle, on);
    Expand_RemoveExpanded(1, true);
    ASSERT_TRUE(Expand_GeometricLoads(1, StoreGeom(GeomLoad(121, circle, 3.0)), false, false));
    for (int32_t n : on) EXPECT_NEAR(ByNode(1)[n], 1.0, 1e-9);

    const int32_t single = Line({5, 0, 0}, {6, 0, 0});
    Link(DBT_CURVE, single, {Node(5.5, 0, 0)});
    const int32_t first = Msg_LineCount() + 1;
    EXPECT_FALSE(Expand_GeometricLoads(1, StoreGeom(GeomLoad(121, single, 1.0)), false, false));
    EXPECT_NE(LinesSince(first).find("Curve Length too small"), std::string::npos);
    const size_t before = Loads().size();
    EXPECT_TRUE(Expand_GeometricLoads(1, StoreGeom(GeomLoad(122, single, 1.0)), false, false));
    EXPECT_EQ(Loads().size(), before);  // weight 0: no load
}

}  // namespace
