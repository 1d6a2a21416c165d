// Element measures and masses: the reference cases as a table, distorted solids against CalculiX,
// and the mass-property sums (totals, centres, inertias in global and rotated systems) against numpy.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "core/records/material_record.h"
#include "core/records/property_record.h"
#include "core/util/vec_math.h"
#include "entities/elements/elem_mass.h"
#include "entity_fixture.h"
#include "tests/support/ccx_deck.h"

namespace {

constexpr double PI = 3.14159265358979323846;

class ElemMassTest : public EntityTest {
public:
    static void Material(int32_t id, double density, double e = 210000.0, double nu = 0.3)
    {
        MaterialRecord m;
        std::memset(&m, 0, sizeof m);
        m.value[0] = e;
        m.value[6] = nu;
        m.value[49] = density;
        ASSERT_TRUE(Put(DBT_MATERIAL, 1, id, &m));
    }
    static void Property(int32_t id, int32_t type, int32_t material, std::vector<double> values, int32_t csys = 0,
                         uint8_t optionA = 0)
    {
        PropertyRecord p;
        std::memset(&p, 0, sizeof p);
        p.propType = type;
        p.material = material;
        p.csys = csys;
        p.optionA = optionA;
        for (size_t k = 0; k < values.size(); ++k) p.value[k] = values[k];
        ASSERT_TRUE(Put(DBT_PROPERTY, 1, id, &p));
    }
    static void Element(int32_t id, int32_t type, int32_t topo, int32_t prop, std::vector<int32_t> nodes,
                        const double offA[3] = nullptr, const double offB[3] = nullptr)
    {
        ElementRecord e;
        std::memset(&e, 0, sizeof e);
        e.elemType = type;
        e.topology = topo;
        e.property = prop;
        for (size_t k = 0; k < nodes.size(); ++k) e.node[k] = nodes[k];
        for (int k = 0; k < 3; ++k) {
            e.offsetA[k] = offA ? offA[k] : 0.0;
            e.offsetB[k] = offB ? offB[k] : 0.0;
        }
        ASSERT_TRUE(Put(DBT_ELEMENT, 1, id, &e));
    }
};

// One element per case, with the expected measures and masses.
struct MeasureCase {
    const char* name;
    int32_t elem;
    double length, area, volume, cx, cy, cz;
    double total;  // < 0: Elem_ElementMass must fail
};

TEST_F(ElemMassTest, MeasuresOfTheReferenceElements)
{
    InstallHooks();
    const double up[3] = {0, 1, 0};
    // Bar from the origin along X; unit square in XY; axisymmetric square from X = 1 to 2; tetra,
    // cube of side 2; curved beams of chord 2 (radius 1) and chord 3 (radius 1: no arc).
    Node(1, 0, 0, 0);
    Node(2, 10, 0, 0);
    Node(11, 0, 0, 0);
    Node(12, 1, 0, 0);
    Node(13, 1, 1, 0);
    Node(14, 0, 1, 0);
    Node(21, 1, 0, 0);
    Node(22, 2, 0, 0);
    Node(23, 2, 1, 0);
    Node(24, 1, 1, 0);
    Node(31, 0, 0, 1);
    Node(41, 0, 0, 0);
    Node(42, 2, 0, 0);
    Node(43, 2, 2, 0);
    Node(44, 0, 2, 0);
    Node(45, 0, 0, 2);
    Node(46, 2, 0, 2);
    Node(47, 2, 2, 2);
    Node(48, 0, 2, 2);
    Node(51, 0, 0, 0);
    Node(52, 2, 0, 0);
    Node(53, 3, 0, 0);
    Material(1, 3.0);
    Property(1, ELEM_BAR, 1, {2, 0, 0, 0, 0, 0, 0, 0.5});
    Property(2, ELEM_PLATE, 1, {0.1});
    Property(3, ELEM_PLATE, 1, {1, 2, 3, 4});
    Property(4, ELEM_AXISYMMETRIC, 1, {});
    Property(5, ELEM_SOLID, 1, {});
    std::vector<double> curved(18, 0.0);
    curved[0] = 1.0;
    curved[17] = 1.0;
    Property(6, ELEM_CURVED_BEAM, 1, curved);
    Property(7, ELEM_PLATE, 0, {0.1});
    Element(1, ELEM_BAR, TOPO_LINE2, 1, {1, 2});
    Element(2, ELEM_BAR, TOPO_LINE2, 1, {1, 2}, up, up);
    Element(3, ELEM_PLATE, TOPO_QUAD4, 2, {11, 12, 13, 14});
    Element(4, ELEM_PLATE, TOPO_QUAD4, 3, {11, 12, 13, 14});
    Element(5, ELEM_SOLID, TOPO_TETRA4, 5, {11, 12, 14, 0, 31});
    Element(6, ELEM_SOLID, TOPO_BRICK8, 5, {41, 42, 43, 44, 45, 46, 47, 48});
    Element(7, ELEM_AXISYMMETRIC, TOPO_QUAD4, 4, {21, 22, 23, 24});
    Element(8, ELEM_CURVED_BEAM, TOPO_LINE2, 6, {51, 52});
    Element(9, ELEM_CURVED_BEAM, TOPO_LINE2, 6, {51, 53});
    Element(10, ELEM_PLATE, TOPO_QUAD4, 7, {11, 12, 13, 14});
    Element(11, ELEM_PLATE, TOPO_TRIA3, 2, {11, 12, 13});

    const MeasureCase cases[] = {
        {"bar", 1, 10, 0, 20, 5, 0, 0, 65},
        {"bar with offsets", 2, 10, 0, 20, 5, 1, 0, 65},
        {"unit quad", 3, 0, 1, 0.1, 0.5, 0.5, 0, 0.3},
        {"quad of four thicknesses", 4, 0, 1, 2.5, 0.5, 0.5, 0, 7.5},
        {"tetra", 5, 0, 0, 1.0 / 6, 0.25, 0.25, 0.25, 0.5},
        {"cube of side 2", 6, 0, 0, 8, 1, 1, 1, 24},
        {"axisymmetric square", 7, 0, 0, 2 * PI * 1.5, 0, 0.5, 0, 3 * 2 * PI * 1.5},
        {"curved beam", 8, PI, 0, PI, 1, 0, 0, 3 * PI},
        {"chord beyond the diameter", 9, 3, 0, 3, 1.5, 0, 0, 9},
        {"plate without material", 10, 0, 1, 0.1, 0.5, 0.5, 0, -1},
        {"triangle", 11, 0, 0.5, 0.05, 2.0 / 3, 1.0 / 3, 0, 0.15},
    };
    for (const MeasureCase& c : cases) {
        SCOPED_TRACE(c.name);
        ElementMeasures m;
        ASSERT_TRUE(Elem_MassProperties(c.elem, &m));
        EXPECT_NEAR(m.length, c.length, 1e-12);
        EXPECT_NEAR(m.area, c.area, 1e-12);
        EXPECT_NEAR(m.volume, c.volume, 1e-12);
        EXPECT_NEAR(m.centroid[0], c.cx, 1e-12);
        EXPECT_NEAR(m.centroid[1], c.cy, 1e-12);
        EXPECT_NEAR(m.centroid[2], c.cz, 1e-12);
        ElementMass em;
        if (c.total < 0) {
            EXPECT_FALSE(Elem_ElementMass(c.elem, &em));
            continue;
        }
        ASSERT_TRUE(Elem_ElementMass(c.elem, &em));
        EXPECT_NEAR(em.total, c.total, 1e-12);
    }
    ElementMass bar;
    ASSERT_TRUE(Elem_ElementMass(1, &bar));
    EXPECT_DOUBLE_EQ(bar.structural, 60.0);
    EXPECT_DOUBLE_EQ(bar.nonStructural, 5.0);
    EXPECT_FALSE(Elem_MassProperties(99, &bar.measures));

    // The material-less plate is left out of the sums.
    MassTotals t;
    Elem_SumMassProperties({3, 10}, 0, false, nullptr, &t);
    EXPECT_EQ(t.counted, 1);
    EXPECT_NEAR(t.mass[2], 0.3, 1e-12);
}

// Distorted straight-edged solids: volume and mass of each element as CalculiX computes them.
TEST_F(ElemMassTest, DistortedSolidsAgreeWithCalculix)
{
    InstallHooks();
    // Two bricks, a wedge and a tetra sharing nodes, every corner moved off the regular grid.
    const double xyz[][3] = {{0, 0, 0},         {1.1, 0.05, -0.1}, {1.2, 1.05, 0.1},  {-0.05, 0.95, 0.02},
                             {0.1, -0.1, 1.05}, {1.0, 0.1, 0.95},  {1.3, 1.1, 1.2},   {0.05, 1.0, 1.1},
                             {2.3, 0.1, 0.05},  {2.2, 1.2, -0.1},  {2.25, 0.05, 1.1}, {2.4, 1.3, 0.9},
                             {3.1, 0.6, 0.2},   {3.0, 0.7, 1.3}};
    for (int i = 0; i < 14; ++i) Node(i + 1, xyz[i][0], xyz[i][1], xyz[i][2]);
    Material(1, 7.85e-9);
    Property(1, ELEM_SOLID, 1, {});
    Element(1, ELEM_SOLID, TOPO_BRICK8, 1, {1, 2, 3, 4, 5, 6, 7, 8});
    Element(2, ELEM_SOLID, TOPO_BRICK8, 1, {2, 9, 10, 3, 6, 11, 12, 7});
    Element(3, ELEM_SOLID, TOPO_WEDGE6, 1, {9, 13, 10, 0, 11, 14, 12});
    Element(4, ELEM_SOLID, TOPO_TETRA4, 1, {1, 2, 4, 0, 5});
    ASSERT_TRUE(Ccx_WriteDeck(dir, "solids", {{14, 3, 1.0}}, {{1, 1, 3}, {4, 1, 3}, {5, 1, 3}, {8, 1, 3}}));
    const CcxResults r = Ccx_Run(dir, "solids");
    ASSERT_TRUE(r.ok) << r.log;
    ASSERT_EQ(r.volume.size(), 4u) << r.log;
    for (int32_t id = 1; id <= 4; ++id) {
        SCOPED_TRACE(id);
        ElementMass em;
        ASSERT_TRUE(Elem_ElementMass(id, &em));
        // CalculiX prints seven significant digits.
        EXPECT_NEAR(em.measures.volume, r.volume.at(id), 6e-7 * std::fabs(r.volume.at(id)));
        EXPECT_NEAR(em.total, r.mass.at(id), 6e-7 * std::fabs(r.mass.at(id)));
    }
}

// A beam, a plate and two point masses: the totals, centres and inertias against numpy's sums, and
// the inertias in a rotated, shifted system against R I Rᵀ with the parallel-axis shift.
TEST_F(ElemMassTest, SumsAgreeWithNumpyInGlobalAndRotatedSystems)
{
    InstallHooks();
    Node(1, 0, 0, 0);
    Node(2, 4, 1, 0.5);
    Node(3, 1, 2, 3);
    Node(4, 2, 2, 3);
    Node(5, 2, 3, 3.5);
    Node(6, -1, 0.5, 2);
    Material(1, 2.0);
    Property(1, ELEM_ROD, 1, {0.3, 0, 0, 0, 0, 0, 0, 0.1});
    Property(2, ELEM_PLATE, 1, {0.2});
    // Point mass 5 with its own inertia (values 1..6: Ixx Ixy Iyy Izx Iyz Izz) and a plain point mass.
    Property(3, ELEM_MASS, 0, {0, 0.4, 0.05, 0.6, 0.02, 0.03, 0.8, 5.0});
    Property(4, ELEM_MASS, 0, {0, 0, 0, 0, 0, 0, 0, 2.5});
    Element(1, ELEM_ROD, TOPO_LINE2, 1, {1, 2});
    Element(2, ELEM_PLATE, TOPO_TRIA3, 2, {3, 4, 5});
    Element(3, ELEM_MASS, TOPO_POINT1, 3, {5});
    Element(4, ELEM_MASS, TOPO_POINT1, 4, {6});
    // System 3: rotated by (30, -20, 45) degrees, origin (1, -2, 0.5).
    CsysRecord cs;
    std::memset(&cs, 0, sizeof cs);
    cs.origin[0] = 1;
    cs.origin[1] = -2;
    cs.origin[2] = 0.5;
    cs.angles[0] = 30;
    cs.angles[1] = -20;
    cs.angles[2] = 45;
    ASSERT_TRUE(Put(DBT_CSYS, 1, 3, &cs));
    // System 4: turned about Z alone by 30 degrees, at the global origin.
    CsysRecord z30;
    std::memset(&z30, 0, sizeof z30);
    z30.angles[2] = 30;
    ASSERT_TRUE(Put(DBT_CSYS, 1, 4, &z30));

    std::ostringstream data;
    data.precision(17);
    for (int32_t id = 1; id <= 4; ++id) {
        ElementMass em;
        ASSERT_TRUE(Elem_ElementMass(id, &em));
        data << em.total << " " << em.measures.centroid[0] << " " << em.measures.centroid[1] << " "
             << em.measures.centroid[2];
        for (double v : em.inertia) data << " " << v;
        data << "\n";
    }
    MassTotals g;
    Elem_SumMassProperties({1, 2, 3, 4}, 0, false, nullptr, &g);
    auto put = [&](const double* v, int n) {
        for (int k = 0; k < n; ++k) data << v[k] << (k + 1 < n ? " " : "\n");
    };
    put(g.mass, 3);
    put(g.centre[2], 3);
    put(g.aboutCsys, 6);
    put(g.aboutCg, 6);
    for (const CsysRecord* sys : {&cs, &z30}) {
        MassTotals r;
        Elem_SumMassProperties({1, 2, 3, 4}, sys == &cs ? 3 : 4, false, nullptr, &r);
        double rot[3][3];
        Vec_RotationFromAngles(sys->angles[0], sys->angles[1], sys->angles[2], rot);
        put(&rot[0][0], 9);
        put(sys->origin, 3);
        put(r.centre[2], 3);
        put(r.aboutCsys, 6);
        put(r.aboutCg, 6);
    }
    std::ofstream(dir + "/sums.txt") << data.str();
    // Each element: a point mass at its centroid plus its own inertia. Products of inertia are
    // summed as + m x y, the convention of the command's report; the inertia tensor that turns
    // with the axes holds minus the products off its diagonal.
    const char* script = R"(
import sys, numpy as np
rows = [list(map(float, l.split())) for l in open(sys.argv[1])]
el = np.array(rows[:4])
gm, gc, gI, gIcg = [np.array(r) for r in rows[4:8]]
m = el[:, 0]; c = el[:, 1:4]
def tensor(v):  # xx yy zz xy yz zx (products of inertia) -> the inertia tensor
    return np.array([[v[0], -v[3], -v[5]], [-v[3], v[1], -v[4]], [-v[5], -v[4], v[2]]])
def pack(T): return np.array([T[0, 0], T[1, 1], T[2, 2], -T[0, 1], -T[1, 2], -T[0, 2]])
def point(mm, p):
    x, y, z = p
    return mm * np.array([[y*y + z*z, -x*y, -x*z], [-x*y, x*x + z*z, -y*z], [-x*z, -y*z, x*x + y*y]])
M = m.sum(); C = (m[:, None] * c).sum(0) / M
I0 = sum(point(m[i], c[i]) + tensor(el[i, 4:10]) for i in range(4))
Icg = I0 - point(M, C)
assert np.isclose(gm[2], M, rtol=1e-12), (gm, M)
assert np.allclose(gc, C, rtol=1e-12, atol=1e-12), (gc, C)
assert np.allclose(gI, pack(I0), rtol=1e-12, atol=1e-12), (gI, pack(I0))
assert np.allclose(gIcg, pack(Icg), rtol=1e-10, atol=1e-10), (gIcg, pack(Icg))
for at in (8, 13):
    R = np.array(rows[at]).reshape(3, 3); O = np.array(rows[at + 1])
    rc, rI, rIcg = [np.array(r) for r in rows[at + 2:at + 5]]
    Cl = R @ (C - O)
    # The sums made again from the masses' local coordinates, each element's own inertia turned.
    p = (c - O) @ R.T
    Il = sum(point(m[i], p[i]) + R @ tensor(el[i, 4:10]) @ R.T for i in range(4))
    assert np.allclose(rc, Cl, rtol=1e-12, atol=1e-12), (rc, Cl)
    assert np.allclose(rI, pack(Il), rtol=1e-10, atol=1e-10), (rI, pack(Il))
    assert np.allclose(rIcg, pack(Il - point(M, Cl)), rtol=1e-10, atol=1e-10), (rIcg, pack(Il - point(M, Cl)))
)";
    std::ofstream(dir + "/check.py") << script;
    const std::string cmd = "/usr/bin/python3 " + dir + "/check.py " + dir + "/sums.txt";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

}  // namespace
