// Load symbol services: the magnitude scaling of symbol lengths, element centres, face centres and
// normals (judged by numpy for every face of distorted solids and both sides and edges of plates),
// group membership of loads and loads given in a coordinate system.
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "core/records/group_record.h"
#include "core/records/load_record.h"
#include "core/records/node_record.h"
#include "core/records/view_record.h"
#include "core/group_codes.h"
#include "render_gdi/sym_load_scale.h"
#include "tests/views/views_fixture.h"
#include "views/view_draw_state.h"

namespace {

// These services are called without a raster. The draw state holds little more than a pointer to
// the view, and the records they need are stored through the small helpers below.
class SymLoadScaleTest : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        View_InitDefault(&view, 0);
        view.load_set = 1;
        ds = ViewDrawState{};
        // The draw state points at the fixture's view, so a test that changes the view changes
        // what the next call sees.
        ds.view = &view;
    }
    void Node(int32_t id, double x, double y, double z)
    {
        NodeRecord n{};
        n.x = x, n.y = y, n.z = z;
        ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, id, &n));
    }
    // Node ids fill the slots from 0 upwards, and a 0 in the list leaves its slot empty. Slots
    // beyond the list stay 0 too.
    void Element(int32_t id, int32_t topology, std::initializer_list<int32_t> slots)
    {
        ElementRecord e{};
        e.topology = topology;
        int32_t k = 0;
        for (int32_t n : slots) e.node[k++] = n;
        ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, id, &e));
    }
    // The corners argument goes to option[0]. For a pressure, 1 means that the values are separate
    // corner pressures and 0 that the first value holds for the whole face.
    void Load(int32_t id, int32_t kind, std::array<double, 4> values, std::array<uint8_t, 3> flags = {1, 1, 1},
              uint8_t corners = 0, int32_t entity = 1)
    {
        LoadRecord l{};
        l.entity = entity;
        l.kind = kind;
        for (int k = 0; k < 4; k++) l.value[k] = values[k];
        for (int k = 0; k < 3; k++) l.dir[k] = flags[k];
        l.option[0] = corners;
        ASSERT_TRUE(Put(DBT_LOAD, 1, id, &l));
    }
    ViewRecord view{};
    ViewDrawState ds{};
};

// The cases lie mostly at the ends of runs of kinds: 81 and 88 give slots 14 and 21, and 121 and
// 132 give 22 and 33. Slot 0 is the answer for a kind that is not scaled, such as 9 or 43.
TEST_F(SymLoadScaleTest, ScaleSlotsOfKinds)
{
    const int32_t cases[][2] = {{1, 1},    {8, 8},   {9, 0},    {41, 9},   {42, 10},  {43, 0},   {44, 11},  {46, 13},
                                {47, 0},   {81, 14}, {88, 21},  {89, 0},   {121, 22}, {132, 33}, {161, 34}, {172, 45},
                                {178, 46}, {179, 0}, {180, 47}, {182, 49}, {183, 0},  {0, 0}};
    for (const auto& c : cases) EXPECT_EQ(Sym_LoadScaleSlot(c[0]), c[1]) << c[0];
}

// Scaling takes two steps. Sym_LoadScales finds the largest magnitude for each slot in the shown
// load set, and Sym_LoadScaleFactor then sets one value against the maximum of its kind.
TEST_F(SymLoadScaleTest, ScaleByMagnitudeGivesTheLargestLoadOfAKindFactorOne)
{
    Load(1, 1, {3, 4, 0, 0});                  // |F| = 5, the largest force
    Load(2, 1, {1.5, 2, 0, 0});                // half of it
    Load(3, 1, {0, 900, 1, 0}, {1, 0, 1});     // a cleared component does not count: magnitude 1
    Load(4, 41, {-10, -1, 0, 0});              // distributed ends: the largest is 10, not 1
    Load(5, 42, {2, -7, 3, 0}, {1, 1, 1}, 1);  // corner pressures: 7
    Load(6, 42, {-4, 0, 0, 0});                // one value: 4, below the corner form's 7
    Load(7, 9, {1000, 0, 0, 0});               // a kind without a slot changes nothing
    GeometryLoadRecord g{};
    // Loads on geometry are in a table of their own but share the array of maxima. Kind 81 has
    // slot 14, and its magnitude is the root of 36 + 64, which is 10.
    g.load.kind = 81, g.load.value[0] = 6, g.load.value[1] = 8, g.load.dir[0] = g.load.dir[1] = 1;
    ASSERT_TRUE(Put(DBT_GEOM_LOAD, 1, 1, &g));
    Sym_LoadScales(&ds);
    EXPECT_FLOAT_EQ(ds.loadMaxMagnitude[1], 5);
    EXPECT_FLOAT_EQ(ds.loadMaxMagnitude[9], 10);
    EXPECT_FLOAT_EQ(ds.loadMaxMagnitude[10], 7);
    EXPECT_FLOAT_EQ(ds.loadMaxMagnitude[14], 10);
    // Load 7 has a value of 1000 but its kind maps to slot 0, which must stay empty.
    EXPECT_FLOAT_EQ(ds.loadMaxMagnitude[0], 0);

    const double f = 0.2;
    // The smallest fraction keeps weak loads visible: the factor is f + (1 - f) * |value| /
    // maximum. A force of 2.5 against 5 gives 0.2 + 0.8 * 0.5 = 0.6, and a value of 0 gives 0.2.
    ds.loadMinFraction = f;
    struct Case {
        int32_t kind;
        double value, want;
    };
    // The sign does not count, so -10 against 10 gives 1. Kind 2 has a slot but no stored load, so
    // its maximum is 0 and the factor must be 1 without a division. Kind 9 has no slot and also
    // gives 1.
    const Case scaled[] = {{1, 5, 1},
                           {1, 2.5, f + (1 - f) / 2},
                           {1, 0, f},
                           {41, -10, 1},
                           {41, -1, f + (1 - f) / 10},
                           {42, 7, 1},
                           {81, -10, 1},
                           {2, 3, 1},
                           {9, 5, 1}};
    view.item_label_mode[SYM_ITEM_LOAD_VECTORS] = 0;  // "Uniform": every symbol the same
    for (const Case& c : scaled) EXPECT_DOUBLE_EQ(Sym_LoadScaleFactor(&ds, c.kind, c.value), 1) << c.kind;
    view.item_label_mode[SYM_ITEM_LOAD_VECTORS] = 1;  // "Scale by Magnitude"
    for (const Case& c : scaled)
        EXPECT_NEAR(Sym_LoadScaleFactor(&ds, c.kind, c.value), c.want, 1e-6) << c.kind << ' ' << c.value;

    ViewDrawState none{};
    // A copy of the view is changed, so the fixture's view keeps its load set.
    ViewRecord noSet = view;
    noSet.load_set = 0;
    none.view = &noSet;
    Sym_LoadScales(&none);  // no load set shown: nothing filled
    for (float m : none.loadMaxMagnitude) EXPECT_EQ(m, 0);
}

// The sum is divided by the number of corners that were read, not by the number the topology has.
TEST_F(SymLoadScaleTest, ElementCenterAveragesTheCornersThatRead)
{
    Node(1, 0, 0, 0), Node(2, 4, 0, 0), Node(3, 0, 4, 0), Node(4, 0, 0, 4);
    Element(1, TOPO_TETRA4, {1, 2, 3, 0, 4});  // slot 3 of a tetrahedron stays empty
    Element(2, TOPO_QUAD4, {1, 2, 77, 3});     // a missing node is left out
    Element(3, TOPO_TRIA3, {70, 71, 72});      // no corner reads
    struct Case {
        int32_t id;
        bool ok;
        double x, y, z;
    };
    // The tetrahedron has one corner at 4 on each axis, so each mean is 4 / 4 = 1. The quad loses
    // node 77 and averages three corners, which gives 4 / 3 in x and y. Element 99 does not exist
    // and fails like the element without readable corners.
    const Case cases[] = {
        {1, true, 1, 1, 1}, {2, true, 4.0 / 3, 4.0 / 3, 0}, {3, false, 0, 0, 0}, {99, false, 0, 0, 0}};
    for (const Case& c : cases) {
        double x = -1, y = -1, z = -1;
        ASSERT_EQ(Sym_ElementCenter(&ds, c.id, &x, &y, &z), c.ok) << c.id;
        // After a refusal the coordinates are not looked at, since only the result is part of the
        // check.
        if (!c.ok) continue;
        EXPECT_NEAR(x, c.x, 1e-12);
        EXPECT_NEAR(y, c.y, 1e-12);
        EXPECT_NEAR(z, c.z, 1e-12);
    }
}

// numpy judges each face independently of the face table: the centre is the mean of the corners,
// the corners are distinct element corners, the normal is a unit vector across the corner chords;
// solid faces point into the element and together name every corner three times; a plate's face 1
// follows the node order by the right-hand rule and face 2 is its opposite; an edge's normal lies
// in the plate, across the edge, pointing into the plate.
const char* kFaceCheck = R"PY(
import sys, numpy as np
bad = 0; elem = None; faces = []
def close_elem():
    global bad
    if elem is None or elem['planar']: return
    counts = {}
    for c in faces:
        for k in c: counts[k] = counts.get(k, 0) + 1
    if sorted(counts.values()) != [3] * len(elem['p']) or len(set(faces)) != len(faces):
        bad += 1; print('solid faces do not close', elem['topo'], faces)
for line in open(sys.argv[1]):
    t = line.split()
    if t[0] == 'E':
        close_elem(); faces = []
        n = int(t[3]); p = np.array([float(v) for v in t[4:4 + 3 * n]]).reshape(n, 3)
        elem = {'topo': int(t[1]), 'planar': t[2] == '1', 'p': p}
        continue
    face = int(t[1]); cnt = int(t[2]); f = [float(v) for v in t[3:]]
    c = np.array(f[0:3]); nrm = np.array(f[3:6]); k = np.array(f[6:6 + 3 * cnt]).reshape(cnt, 3)
    p = elem['p']; g = p.mean(axis=0)
    idx = [int(np.argmin(np.linalg.norm(p - q, axis=1))) for q in k]
    ok = all(np.linalg.norm(p[i] - q) < 1e-12 for i, q in zip(idx, k)) and len(set(idx)) == cnt
    ok = ok and abs(np.linalg.norm(nrm) - 1) < 1e-9 and np.allclose(c, k.mean(axis=0), atol=1e-12)
    if cnt >= 3:
        ok = ok and abs(np.dot(nrm, k[2] - k[1])) < 1e-9 and abs(np.dot(nrm, k[0] - k[1])) < 1e-9
        if elem['planar']:
            right = np.cross(p[1] - p[0], p[2] - p[0]); right /= np.linalg.norm(right)
            ok = ok and np.allclose(nrm, right if face == 1 else -right, atol=1e-9)
        else:
            ok = ok and np.dot(nrm, g - c) > 0
            faces.append(tuple(sorted(idx)))
    else:
        plate = np.cross(p[1] - p[0], p[2] - p[0])
        ok = ok and abs(np.dot(nrm, plate)) < 1e-9 and abs(np.dot(nrm, k[1] - k[0])) < 1e-9 and np.dot(nrm, g - c) > 0
    if not ok: bad += 1; print('bad face', elem['topo'], line.strip())
close_elem()
print('bad', bad)
)PY";

// The test writes a text file with an E line for each element, holding its corners, followed by an
// F line for each face, holding centre, normal and face corners. The Python script reads the file
// and counts the faces that break its geometric rules.
TEST_F(SymLoadScaleTest, FaceCentresAndNormalsOfEveryFaceAgreeWithNumpy)
{
    // The fixed seed gives the same shapes on each run with the same library, so a failure can be
    // repeated.
    std::mt19937 rng(37);
    std::uniform_real_distribution<double> jitter(-0.15, 0.15), angle(0, 2 * M_PI);
    struct Shape {
        int32_t topology;
        bool planar;
        std::vector<std::array<double, 3>> corners;  // in corner-slot order
        // Maps each listed corner to its node slot. The fourth corner of a tetrahedron goes to
        // slot 4, and the upper triangle of a wedge to slots 4 to 6, with slot 3 left empty.
        std::vector<int32_t> slots;
        // For plates this counts both sides and the edges, so a quad has 2 + 4 = 6 and a triangle
        // 2 + 3 = 5.
        int32_t faces;
    };
    // The higher-order shapes fill their corner slots only. Their midside slots stay 0, so the
    // faces must be computed from the corners alone.
    const std::vector<Shape> shapes = {
        {TOPO_BRICK8,
         false,
         {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}, {0, 0, 3}, {2, 0, 3}, {2, 1, 3}, {0, 1, 3}},
         {0, 1, 2, 3, 4, 5, 6, 7},
         6},
        {TOPO_BRICK20,
         false,
         {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}, {0, 0, 3}, {2, 0, 3}, {2, 1, 3}, {0, 1, 3}},
         {0, 1, 2, 3, 4, 5, 6, 7},
         6},
        {TOPO_TETRA4, false, {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 2}}, {0, 1, 2, 4}, 4},
        {TOPO_TETRA10, false, {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 2}}, {0, 1, 2, 4}, 4},
        {TOPO_WEDGE6, false, {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {2, 0, 2}, {0, 2, 2}}, {0, 1, 2, 4, 5, 6}, 5},
        {TOPO_WEDGE15,
         false,
         {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {2, 0, 2}, {0, 2, 2}},
         {0, 1, 2, 4, 5, 6},
         5},
        {TOPO_QUAD4, true, {{0, 0, 0}, {3, 0, 0}, {3.5, 2, 0}, {0.2, 1.5, 0}}, {0, 1, 2, 3}, 6},
        {TOPO_QUAD8, true, {{0, 0, 0}, {3, 0, 0}, {3.5, 2, 0}, {0.2, 1.5, 0}}, {0, 1, 2, 3}, 6},
        {TOPO_TRIA3, true, {{0, 0, 0}, {3, 0.5, 0}, {1, 2, 0}}, {0, 1, 2}, 5},
        {TOPO_TRIA6, true, {{0, 0, 0}, {3, 0.5, 0}, {1, 2, 0}}, {0, 1, 2}, 5},
    };
    const std::string data = dir + "/faces.txt", script = dir + "/faces.py";
    std::ofstream out(data);
    // Seventeen significant digits carry a double through text without loss. The script needs
    // this, as it matches face corners to element corners within 1e-12.
    out.precision(17);
    int32_t nodeId = 0, elemId = 0;
    for (int round = 0; round < 3; round++) {
        for (const Shape& s : shapes) {
            // A turned copy; solids also get their corners moved a little off the box.
            const double a = angle(rng), b = angle(rng);
            ElementRecord e{};
            e.topology = s.topology;
            out << "E " << s.topology << ' ' << s.planar << ' ' << s.corners.size();
            for (size_t k = 0; k < s.corners.size(); k++) {
                double p[3] = {s.corners[k][0], s.corners[k][1], s.corners[k][2]};
                // Plates keep their exact corners, because moving one corner of a quad out of the
                // plane would leave it without a single normal.
                if (!s.planar)
                    for (double& v : p) v += jitter(rng);
                // The shape turns about Z by the first angle and then about X by the second. The
                // shift that follows takes it away from the origin, so a normal that is right only
                // around the origin would be caught.
                const double x1 = p[0] * std::cos(a) - p[1] * std::sin(a), y1 = p[0] * std::sin(a) + p[1] * std::cos(a);
                const double y2 = y1 * std::cos(b) - p[2] * std::sin(b), z2 = y1 * std::sin(b) + p[2] * std::cos(b);
                Node(++nodeId, x1 + 10, y2 - 5, z2 + 1);
                e.node[s.slots[k]] = nodeId;
                out << ' ' << x1 + 10 << ' ' << y2 - 5 << ' ' << z2 + 1;
            }
            out << '\n';
            ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, ++elemId, &e));
            for (int32_t face = 1; face <= s.faces; face++) {
                // A face has at most four corners here. The count says how many rows of k are
                // filled: three or four for a side and two for a plate edge, which is how the
                // script tells them apart.
                double c[3], n[3], k[4][3];
                int32_t count = 0;
                ASSERT_TRUE(Sym_LoadFaceNodes(&ds, e, static_cast<uint8_t>(face), c, n, k, &count))
                    << s.topology << ' ' << face;
                out << "F " << face << ' ' << count;
                for (double v : c) out << ' ' << v;
                for (double v : n) out << ' ' << v;
                for (int32_t j = 0; j < count; j++) out << ' ' << k[j][0] << ' ' << k[j][1] << ' ' << k[j][2];
                out << '\n';
            }
            double c[3], n[3];
            // The number after the last face must be refused. The two null pointers show that a
            // caller may leave out the corners and their count.
            EXPECT_FALSE(Sym_LoadFaceNodes(&ds, e, static_cast<uint8_t>(s.faces + 1), c, n, nullptr, nullptr));
            EXPECT_FALSE(Sym_LoadFaceNodes(nullptr, e, 0, c, n, nullptr, nullptr));
        }
    }
    // Closing the stream writes out its buffer, so Python reads the complete file.
    out.close();
    // The temporary stream is destroyed at the end of this statement, so the script is on disk
    // before it is run.
    std::ofstream(script) << kFaceCheck;
    std::string result;
    // Error output is joined to the normal output, so a Python failure appears in the test
    // message.
    FILE* f = popen(("/usr/bin/python3 '" + script + "' '" + data + "' 2>&1").c_str(), "r");
    ASSERT_NE(f, nullptr);
    char buf[512];
    while (fgets(buf, sizeof buf, f) != nullptr) result += buf;
    pclose(f);
    // The script prints its count last. If it stops early the text is missing and the test fails,
    // so a crash cannot pass as a good result.
    EXPECT_NE(result.find("bad 0"), std::string::npos) << result;
}

// A refusal has three kinds of cause here: a topology for which no face is given, a corner node
// that does not read, and a face number beyond the last one.
TEST_F(SymLoadScaleTest, FacesThatCannotBeComputedAreRefused)
{
    Node(1, 0, 0, 0), Node(2, 1, 0, 0), Node(3, 0, 1, 0);
    struct Case {
        int32_t topology;
        std::array<int32_t, 4> nodes;
        uint8_t face;
    };
    // A triangle has faces 1 to 5, so 6 is refused even though its nodes exist. With node 99
    // absent, face 1 is refused as well. Node lists shorter than four are filled up with 0.
    const Case cases[] = {{TOPO_LINE2, {1, 2}, 1},     {TOPO_POINT1, {1}, 1},      {TOPO_RIGID, {1, 2}, 1},
                          {TOPO_TRIA3, {1, 2, 99}, 1}, {TOPO_TRIA3, {1, 2, 3}, 6}, {TOPO_PYRAMID, {1, 2, 3}, 1}};
    for (const Case& c : cases) {
        ElementRecord e{};
        e.topology = c.topology;
        for (int k = 0; k < 4; k++) e.node[k] = c.nodes[k];
        double centre[3], normal[3];
        EXPECT_FALSE(Sym_LoadFaceNodes(&ds, e, c.face, centre, normal, nullptr, nullptr)) << c.topology;
    }
}

// Membership is decided by the entity a load acts on, not by the load's own id. The kind chooses
// which of the group's lists is searched for that entity.
TEST_F(SymLoadScaleTest, LoadsInTheShownGroupByTheirEntity)
{
    GroupRecord g{};
    // The group holds list numbers, and each list gets a single id, so a search in the wrong list
    // cannot succeed by chance.
    g.listSet[GCAT_NODAL_LOAD] = 5, g.listSet[GCAT_ELEM_LOAD] = 6, g.listSet[GCAT_CURVE_LOAD] = 7;
    ASSERT_TRUE(IdList_Add(DBT_GROUP_LIST, 5, 10));
    ASSERT_TRUE(IdList_Add(DBT_GROUP_LIST, 6, 20));
    ASSERT_TRUE(IdList_Add(DBT_GROUP_LIST, 7, 30));
    struct Case {
        int32_t kind, entity;
        bool want;
    };
    // Kind 42 on entity 10 fails because 10 is in the nodal list but not in the element list.
    // Kinds 12 and 43 fail although their entity is in one of the lists, so they belong to neither
    // category.
    const Case mesh[] = {{1, 10, true},  {11, 10, true},  {1, 11, false},  {42, 20, true},
                         {47, 20, true}, {42, 10, false}, {12, 10, false}, {43, 20, false}};
    int32_t id = 0;
    for (const Case& c : mesh) {
        Load(++id, c.kind, {1, 0, 0, 0}, {1, 1, 1}, 0, c.entity);
        EXPECT_EQ(Sym_LoadInGroup(1, id, &g), c.want) << c.kind << ' ' << c.entity;
    }
    EXPECT_FALSE(Sym_LoadInGroup(1, 999, &g));
    // Load 1 is in the group g by the first case, so the missing group alone makes this false.
    EXPECT_FALSE(Sym_LoadInGroup(1, 1, nullptr));
    // Kinds 121 and 153 look in the curve list. Kinds 81 and 161 are refused with the same entity
    // 30, since they do not count as curve loads.
    const Case geom[] = {{121, 30, true}, {153, 30, true}, {121, 31, false}, {81, 30, false}, {161, 30, false}};
    for (const Case& c : geom) {
        GeometryLoadRecord l{};
        l.load.kind = c.kind, l.load.entity = c.entity;
        ASSERT_TRUE(Put(DBT_GEOM_LOAD, 1, ++id, &l));
        EXPECT_EQ(Sym_GeomLoadInGroup(1, id, &g), c.want) << c.kind << ' ' << c.entity;
    }
}

// The turn depends on the position, because the radial direction of a cylindrical system changes
// with the angle around its axis.
TEST_F(SymLoadScaleTest, ComponentsInACylindricalSystemTurnToGlobal)
{
    CsysRecord cs{};
    cs.kind = CSYS_CYL;  // cylindrical about global Z
    ASSERT_TRUE(Put(DBT_CSYS, SET_MAIN, 5, &cs));
    GeometryLoadRecord l{};
    l.load.csys = 5, l.load.value[0] = 2;  // radial
    // This point is at 90 degrees, where the radial direction is global +Y. A radial component of
    // 2 therefore becomes (0, 2, 0).
    const double at[3] = {0, 3, 0};
    // The load is changed in place, so each call works on a copy and the input stays the same for
    // both.
    GeometryLoadRecord turned = l;
    Sym_ToLoadCsys(at, &turned);
    EXPECT_NEAR(turned.load.value[0], 0, 1e-12);
    EXPECT_NEAR(turned.load.value[1], 2, 1e-12);
    GeometryLoadRecord byVector = l;
    byVector.dirMethod = LOAD_DIR_VECTOR;  // only components are turned
    Sym_ToLoadCsys(at, &byVector);
    // The comparison is exact because the value must be left untouched, not turned and rounded.
    EXPECT_EQ(byVector.load.value[0], 2);
}

}  // namespace
