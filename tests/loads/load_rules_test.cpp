// Load kind families and pairs, components in another system, element temperatures, corner
// pressure averages, and the kind list by ThermOnly with its pair and same-kind filters.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/records/csys_record.h"
#include "core/util/csys_transform.h"
#include "loads/loads/load_entry_state.h"
#include "loads/loads/load_kinds.h"
#include "loads/loads/load_rules.h"
#include "loads/loads/load_store.h"
#include "tests/loads/load_fixture.h"

namespace {

using LoadRulesTest = LoadTest;

// The expected answers fold a geometry code to its twin before it is held against a family: 85 on
// a point stands for 5, 176 on a surface for 10, 190 for 19. The entity type must fit as well, so
// 123 matches on a curve but not on a surface, and 81 does not match on a node.
TEST(LoadRules, KindFamiliesAndPairs)
{
    // A family can be wider than one code: 147 is 121 + 26, whose twin is 16, and it still matches
    // family 15. Codes that belong to no type, such as 999 and -4, match nothing.
    struct {
        int32_t kind, family, type;
        bool want;
    } matches[] = {
        {123, 1, DBT_CURVE, true},    {123, 1, DBT_SURFACE, false}, {42, 42, DBT_ELEMENT, true},
        {1, 1, DBT_NODE, true},       {81, 1, DBT_NODE, false},     {85, 5, DBT_POINT, true},
        {176, 10, DBT_SURFACE, true}, {190, 19, DBT_SURFACE, true}, {147, 15, DBT_CURVE, true},
        {12, 12, DBT_NODE, true},     {9, 9, DBT_NODE, true},       {9, 2, DBT_NODE, false},
        {999, 1, DBT_NODE, false},    {-4, 1, DBT_NODE, false},
    };
    for (const auto& m : matches)
        EXPECT_EQ(Load_KindMatches(m.kind, m.family, m.type), m.want) << m.kind << " " << m.family << " " << m.type;
    // Kinds 15 to 18 act as one group, so 15 pairs with 18, while 14 and 15 are neighbours in
    // different groups. A kind pairs with itself. The codes are compared as given: 81 and 82 do
    // not pair, though their twins 1 and 2 do.
    struct {
        int32_t a, b;
        bool want;
    } pairs[] = {
        {15, 18, true}, {2, 3, false},   {9, 9, true}, {1, 2, true},    {8, 7, true},
        {13, 14, true}, {14, 15, false}, {4, 3, true}, {81, 82, false},
    };
    for (const auto& p : pairs) EXPECT_EQ(Load_KindsPair(p.a, p.b), p.want) << p.a << " " << p.b;
}

// Every stored code against its twin, from the stored numbers: the kinds on geometry are spelled
// by name and their twins by differences of names, so a slip in either shows here.
TEST(LoadRules, KindTwinOfEveryCode)
{
    // A code inside first..last has the twin number given here, counted on from it when stepped is
    // set. Both ends belong to the run.
    struct Run {
        int32_t first, last, twin;
        bool stepped;  // the twin follows the code, or one twin for the whole run
    };
    // Point codes skip one nodal kind: 91 folds to 11 and 92 already to 13, so no point code has
    // the twin 12.
    std::vector<Run> runs = {{1, 22, 1, true}, {41, 47, 41, true}, {81, 91, 1, true}, {92, 101, 13, true}};
    // Curves start at 121 and surfaces at 161 and share one table of offsets. Offset 2 gives 1 for
    // both 123 and 163; offset 17 gives the elemental kind 42 for 138 and 178.
    for (int32_t base : {121, 161}) {
        const Run curve[] = {{0, 2, 1, false},    {3, 5, 2, false},   {6, 12, 3, true},  {13, 15, 10, false},
                             {16, 16, 11, false}, {17, 22, 42, true}, {23, 32, 13, true}};
        for (const Run& r : curve) runs.push_back({base + r.first, base + r.last, r.twin, r.stepped});
    }
    // The sweep also takes negative codes, zero and the gaps between runs (23 to 40, 48 to 80, 102
    // to 120, 154 to 160, 194 and up), where the twin has to be 0. The runs do not overlap, so at
    // most one of them sets want.
    for (int32_t code = -2; code <= 200; ++code) {
        int32_t want = 0;
        for (const Run& r : runs)
            if (code >= r.first && code <= r.last) want = r.stepped ? r.twin + (code - r.first) : r.twin;
        EXPECT_EQ(Load_KindTwin(code), want) << code;
    }
}

TEST(LoadRules, CornerPressureAverageByTopologyAndFace)
{
    // The four corner values are chosen so that the number of corners shows in the mean: two give
    // 1.5, three give 2 and four give 3.
    LoadRecord p;
    memset(&p, 0, sizeof p);
    p.value[0] = 1.0;
    p.value[1] = 2.0;
    p.value[2] = 3.0;
    p.value[3] = 6.0;
    ElementRecord e;
    memset(&e, 0, sizeof e);
    // The face decides how many corners count, not the number of nodes: face 3 of a six-node
    // triangle is an edge with (1 + 2) / 2 = 1.5, and face 3 of a wedge is a quadrilateral with 12
    // / 4 = 3.
    struct {
        int32_t topology, face;
        double want;
    } cases[] = {
        {TOPO_TRIA3, 1, 2.0},  {TOPO_TRIA6, 3, 1.5},   {TOPO_QUAD4, 2, 3.0},
        {TOPO_QUAD8, 4, 1.5},  {TOPO_BRICK8, 5, 3.0},  {TOPO_BRICK20, 1, 3.0},
        {TOPO_WEDGE6, 1, 2.0}, {TOPO_WEDGE15, 3, 3.0}, {TOPO_TETRA4, 1, 2.0},
    };
    for (const auto& c : cases) {
        e.topology = c.topology;
        // For a pressure, dir[0] carries the face number; for a force the same byte is the flag of
        // the X component.
        p.dir[0] = static_cast<uint8_t>(c.face);
        EXPECT_DOUBLE_EQ(Load_CornerPressureAverage(&p, &e), c.want) << c.topology << " face " << c.face;
    }
}

TEST_F(LoadRulesTest, ElementTemperatureFromItsOwnRecordItsNodesOrTheDefault)
{
    // The zeroed set leaves thermalBodyLoad off, so its default temperature does not take part
    // until the flag is set below.
    LoadSetRecord set;
    memset(&set, 0, sizeof set);
    ASSERT_TRUE(Put(DBT_LOAD_SET, SET_MAIN, 1, &set));
    ElementRecord e;
    ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, 1, &e));  // nodes 1, 2, 6, 5
    TemperatureRecord t{};
    // Node 5, the fourth corner of element 1, is left without a temperature, so the mean over the
    // nodes is incomplete.
    for (int32_t n : {1, 2, 6}) {
        t.temperature = 10.0 * n;
        ASSERT_TRUE(Load_StoreTemperature(DBT_NODAL_TEMP, 1, n, &t));
    }
    // The third argument is what comes back when no temperature can be found; -7 cannot be
    // mistaken for any stored value.
    EXPECT_DOUBLE_EQ(Load_ElementTemperature(1, 1, -7.0, &e), -7.0);  // node 5 has none, no default on
    set.thermalBodyLoad = 1;
    set.defaultTemperature = 50.0;
    ASSERT_TRUE(Put(DBT_LOAD_SET, SET_MAIN, 1, &set));
    // With the default switched on, node 5 counts as 50 and the mean is 140 / 4 = 35.
    EXPECT_DOUBLE_EQ(Load_ElementTemperature(1, 1, -7.0, &e), (10.0 + 20.0 + 60.0 + 50.0) / 4.0);
    // The element's own record wins over its nodes: 99 comes back, not 35.
    t.temperature = 99.0;
    ASSERT_TRUE(Load_StoreTemperature(DBT_ELEM_TEMP, 1, 1, &t));
    EXPECT_DOUBLE_EQ(Load_ElementTemperature(1, 1, -7.0, &e), 99.0);
    EXPECT_DOUBLE_EQ(Load_ElementTemperature(2, 1, -7.0, &e), -7.0);  // no such load set
    ElementRecord none;
    memset(&none, 0, sizeof none);
    EXPECT_DOUBLE_EQ(Load_ElementTemperature(1, 2, -7.0, &none), -7.0);  // no node: no division by zero
}

TEST_F(LoadRulesTest, ComponentInAnotherSystem)
{
    // The load names the system its components are given in (csys), and the second argument of
    // Load_ComponentInCsys names the system they are asked for in. Both have to be resolved at the
    // load's node, because cylindrical directions turn with position.
    CsysRecord c;
    memset(&c, 0, sizeof c);
    c.angles[2] = 90.0;  // x along global Y
    ASSERT_TRUE(Put(DBT_CSYS, SET_MAIN, 3, &c));
    memset(&c, 0, sizeof c);
    c.kind = CSYS_CYL;
    ASSERT_TRUE(Put(DBT_CSYS, SET_MAIN, 4, &c));
    Node(20, 2.0, 0.0, 1.0);  // on the cylinder's radial X
    Node(21, 1.0, 1.0, 0.0);  // at 45 degrees
    LoadRecord f;
    memset(&f, 0, sizeof f);
    f.kind = 1;
    f.entity = 20;
    f.dir[0] = 1;  // X only, given in system 3
    f.csys = 3;
    EXPECT_TRUE(Load_ComponentInCsys(0, 3, &f));
    EXPECT_FALSE(Load_ComponentInCsys(1, 3, &f));
    EXPECT_FALSE(Load_ComponentInCsys(0, 0, &f));  // global: along Y
    EXPECT_TRUE(Load_ComponentInCsys(1, 0, &f));
    EXPECT_FALSE(Load_ComponentInCsys(2, 0, &f));
    // At node 21 the radial direction is at 45 degrees, so a unit global X splits into about 0.707
    // radial and -0.707 tangential. A negative part counts as present too.
    f.csys = 0;  // global X: radial at node 20, radial and tangential at node 21
    EXPECT_TRUE(Load_ComponentInCsys(0, 4, &f));
    EXPECT_FALSE(Load_ComponentInCsys(1, 4, &f));
    f.entity = 21;
    EXPECT_TRUE(Load_ComponentInCsys(0, 4, &f));
    EXPECT_TRUE(Load_ComponentInCsys(1, 4, &f));
    EXPECT_FALSE(Load_ComponentInCsys(2, 4, &f));
}

// scipy builds each system's axes from its angles (intrinsic X, Y, Z turns), numpy the radial,
// tangential and axial directions at the node; a component counts when it is at least 1e-8 of
// the turned unit vector. Each line: node, the two systems (kind, origin, angles), the given
// direction, the program's turned vector and its three answers.
const char* kCsysJudge = R"PY(
import sys, numpy as np
from scipy.spatial.transform import Rotation
def basis(kind, origin, angles, p):
    m = Rotation.from_euler('XYZ', angles, degrees=True).as_matrix().T
    x, y, z = m @ (p - origin)
    if kind == 0: rows = np.eye(3)
    elif kind == 1:
        t = np.arctan2(y, x)
        rows = np.array([[np.cos(t), np.sin(t), 0], [-np.sin(t), np.cos(t), 0], [0, 0, 1]])
    else:
        t = np.arccos(z / np.linalg.norm([x, y, z])); f = np.arctan2(y, x)
        rows = np.array([[np.sin(t)*np.cos(f), np.sin(t)*np.sin(f), np.cos(t)],
                         [np.cos(t)*np.cos(f), np.cos(t)*np.sin(f), -np.sin(t)],
                         [-np.sin(f), np.cos(f), 0]])
    return rows @ m
bad = 0; zeros = 0
for line in open(sys.argv[1]):
    f = [float(t) for t in line.split()]
    p = np.array(f[0:3]); a = f[3:10]; b = f[10:17]; j = int(f[17]); got = np.array(f[18:21]); flags = f[21:24]
    g = basis(int(a[0]), np.array(a[1:4]), a[4:7], p)[j]
    want = basis(int(b[0]), np.array(b[1:4]), b[4:7], p) @ g
    wflags = [1.0 if abs(want[i]) >= 1e-8 * np.linalg.norm(want) else 0.0 for i in range(3)]
    zeros += wflags.count(0.0)
    if np.max(np.abs(want - got)) > 1e-9 or wflags != flags: bad += 1; print(line.strip(), want, wflags)
print('bad', bad, 'zeros', zeros)
)PY";

// Five nodes, twenty ordered pairs of different systems and three unit directions give 300 lines,
// each with the turned vector and three yes or no answers for the script to recompute.
TEST_F(LoadRulesTest, ComponentInCsysAgreesWithNumpyRotations)
{
    struct System {
        int32_t id;
        uint8_t kind;
        double origin[3], angles[3];
    };
    // 10 and 11 share their axes, so the cylinder's axial direction has no radial part in 10.
    const System systems[] = {{0, CSYS_RECT, {0, 0, 0}, {0, 0, 0}},
                              {10, CSYS_RECT, {1, -2, 0.5}, {30, -20, 75}},
                              {11, CSYS_CYL, {1, -2, 0.5}, {30, -20, 75}},
                              {12, CSYS_SPH, {-1, 2, 3}, {0, 45, 10}},
                              {13, CSYS_CYL, {0, 0, 0}, {0, 0, 0}}};
    for (const System& s : systems) {
        // System 0 is the global one; it is listed for the script's sake and gets no stored
        // record.
        if (s.id == 0) continue;
        CsysRecord c;
        memset(&c, 0, sizeof c);
        c.kind = s.kind;
        memcpy(c.origin, s.origin, sizeof c.origin);
        memcpy(c.angles, s.angles, sizeof c.angles);
        ASSERT_TRUE(Put(DBT_CSYS, SET_MAIN, s.id, &c));
    }
    Node(30, 4.0, 0.0, 1.0);  // on the radial X of system 13
    const std::string data = dir + "/csys.txt", script = dir + "/csys.py";
    {
        // This stream lives in its own block so that it is flushed and closed before Python opens
        // the file.
        std::ofstream out(data);
        // Seventeen significant digits bring a double back unchanged from text. The default of six
        // would lose more than the script's tolerance of 1e-9.
        out.precision(17);
        for (int32_t node : {1, 4, 7, 12, 30}) {
            NodeRecord n;
            ASSERT_TRUE(Get(DBT_NODE, SET_MAIN, node, &n));
            for (const System& a : systems)
                for (const System& b : systems) {
                    if (a.id == b.id) continue;
                    for (int32_t j = 0; j < 3; ++j) {
                        LoadRecord f;
                        memset(&f, 0, sizeof f);
                        f.kind = 1;
                        f.entity = node;
                        f.csys = a.id;
                        f.dir[j] = 1;
                        double v[3] = {0, 0, 0};
                        v[j] = 1.0;
                        // The unit vector goes from system a to global and on to system b, both at
                        // the same node, which is the route the script follows with its two bases.
                        ASSERT_TRUE(Csys_NodeVectorToGlobal(a.id, node, v));
                        ASSERT_TRUE(Csys_NodeVectorFromGlobal(b.id, node, v));
                        out << n.x << ' ' << n.y << ' ' << n.z;
                        // Each system takes seven columns (kind, three origin, three angles),
                        // which the script cuts out as f[3:10] and f[10:17]. A change here must be
                        // made in both places.
                        for (const System* s : {&a, &b}) {
                            // The kind is a uint8_t and would be written as a character without
                            // the cast.
                            out << ' ' << int(s->kind);
                            for (double x : s->origin) out << ' ' << x;
                            for (double x : s->angles) out << ' ' << x;
                        }
                        out << ' ' << j << ' ' << v[0] << ' ' << v[1] << ' ' << v[2];
                        for (int32_t i = 0; i < 3; ++i) out << ' ' << (Load_ComponentInCsys(i, b.id, &f) ? 1 : 0);
                        out << '\n';
                    }
                }
        }
        std::ofstream(script) << kCsysJudge;
    }
    std::string result;
    // Standard error is joined to the output, so a Python failure such as a missing module appears
    // in the message of the check below.
    FILE* p = popen(("/usr/bin/python3 '" + script + "' '" + data + "' 2>&1").c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[512];
    while (fgets(buf, sizeof buf, p) != nullptr) result += buf;
    pclose(p);
    // The text decides, not the exit status: a script that stops early prints no summary line and
    // fails here as well.
    EXPECT_NE(result.find("bad 0 "), std::string::npos) << result;
    EXPECT_EQ(result.find("zeros 0"), std::string::npos) << result;  // the cases hold components that vanish
}

LoadEntryState Filter(int32_t kind, bool pair, bool same)
{
    LoadEntryState b{};
    b.rec.load.kind = kind;
    b.pairFlag = pair;
    b.sameKindFlag = same;
    return b;
}

// The position is passed by address, so the call can move it past entries that a filter hides
// before the loop steps on. A negative kind ends the list, and every entry, the separator 999
// included, must come with a message.
std::vector<int32_t> KindList(int32_t type, const LoadEntryState* block = nullptr)
{
    std::vector<int32_t> out;
    for (int32_t p = 0;; ++p) {
        int32_t msg = 0;
        const int32_t k = Load_KindListEntry(type, &p, &msg, block);
        if (k < 0) break;
        EXPECT_NE(msg, 0);
        out.push_back(k);
    }
    return out;
}

TEST(LoadKinds, ListsByThermOnlyAndFilters)
{
    // The settings are shared by the whole process, so they are reset before the first list and
    // again after the ThermOnly changes.
    Loads_Reset();
    EXPECT_EQ(KindList(DBT_ELEMENT), (std::vector<int32_t>{41, 42, 999, 43, 999, 44, 45, 46, 47}));
    EXPECT_EQ(KindList(DBT_NODE).size(),
              24u);  // eight motions, temperature, two heat loads, ten fluid kinds, three separators
    EXPECT_EQ(KindList(DBT_POINT)[0], 81);
    EXPECT_EQ(KindList(DBT_POINT).back(), 101);
    EXPECT_EQ(KindList(DBT_SURFACE)[1], 162);
    EXPECT_TRUE(KindList(DBT_CSYS).empty());
    // The pair filter keeps the kinds that pair with the block's kind and drops the separators: 3
    // leaves 3 and 4, while 16 leaves its whole group of four.
    const LoadEntryState pair = Filter(3, true, false);
    EXPECT_EQ(KindList(DBT_NODE, &pair), (std::vector<int32_t>{3, 4}));
    const LoadEntryState fluid = Filter(16, true, false);
    EXPECT_EQ(KindList(DBT_NODE, &fluid), (std::vector<int32_t>{15, 16, 17, 18}));
    const LoadEntryState same = Filter(42, false, true);
    EXPECT_EQ(KindList(DBT_ELEMENT, &same), (std::vector<int32_t>{42}));
    // Value 1 keeps the nodal temperature and both heat loads; value 2 drops 11 as well and cuts
    // the elemental list to 44 to 47, without separators.
    Loads_Settings().ThermOnly = 1;
    EXPECT_EQ(KindList(DBT_NODE), (std::vector<int32_t>{9, 10, 11}));
    Loads_Settings().ThermOnly = 2;
    EXPECT_EQ(KindList(DBT_NODE), (std::vector<int32_t>{9, 10}));
    EXPECT_EQ(KindList(DBT_ELEMENT), (std::vector<int32_t>{44, 45, 46, 47}));
    Loads_Reset();

    EXPECT_EQ(Load_KindNameMsg(1), 20397);
    EXPECT_EQ(Load_KindNameMsg(161), 20397);  // a twin's name
    EXPECT_EQ(Load_KindNameMsg(175), 21940);  // a name of its own
    EXPECT_EQ(Load_KindNameMsg(150), 22700);
    EXPECT_EQ(Load_KindNameMsg(139), 20402);
    // 23 lies just past the last nodal code, 22, and has no name.
    EXPECT_EQ(Load_KindNameMsg(23), 0);
    EXPECT_EQ(Load_KindNameMsg(LOAD_KIND_SEPARATOR), 0);
}

}  // namespace
