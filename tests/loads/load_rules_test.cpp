// Load kind families and pairs, components in another system, element temperatures, corner
// pressure averages, and the kind list by ThermOnly with its pair and same-kind filters.
#include <cstring>
#include <vector>

#include "core/records/csys_record.h"
#include "loads/loads/load_entry_state.h"
#include "loads/loads/load_kinds.h"
#include "loads/loads/load_rules.h"
#include "loads/loads/load_store.h"
#include "tests/loads/load_fixture.h"

namespace {

using LoadRulesTest = LoadTest;

TEST(LoadRules, KindFamiliesAndPairs) {
    struct { int32_t kind, family, type; bool want; } matches[] = {
        {123, 1, DBT_CURVE, true}, {123, 1, DBT_SURFACE, false}, {42, 42, DBT_ELEMENT, true},
        {1, 1, DBT_NODE, true},    {81, 1, DBT_NODE, false},      {85, 5, DBT_POINT, true},
        {176, 10, DBT_SURFACE, true}, {190, 19, DBT_SURFACE, true}, {147, 15, DBT_CURVE, true},
        {12, 12, DBT_NODE, true},  {9, 9, DBT_NODE, true},        {9, 2, DBT_NODE, false},
        {999, 1, DBT_NODE, false}, {-4, 1, DBT_NODE, false},
    };
    for (const auto& m : matches)
        EXPECT_EQ(Load_KindMatches(m.kind, m.family, m.type), m.want) << m.kind << " " << m.family << " " << m.type;
    struct { int32_t a, b; bool want; } pairs[] = {
        {15, 18, true}, {2, 3, false}, {9, 9, true}, {1, 2, true}, {8, 7, true}, {13, 14, true},
        {14, 15, false}, {4, 3, true}, {81, 82, false},
    };
    for (const auto& p : pairs) EXPECT_EQ(Load_KindsPair(p.a, p.b), p.want) << p.a << " " << p.b;
}

TEST(LoadRules, CornerPressureAverageByTopologyAndFace) {
    LoadRecord p;
    memset(&p, 0, sizeof p);
    p.value[0] = 1.0;
    p.value[1] = 2.0;
    p.value[2] = 3.0;
    p.value[3] = 6.0;
    ElementRecord e;
    memset(&e, 0, sizeof e);
    struct { int32_t topology, face; double want; } cases[] = {
        {TOPO_TRIA3, 1, 2.0},  {TOPO_TRIA6, 3, 1.5},   {TOPO_QUAD4, 2, 3.0},  {TOPO_QUAD8, 4, 1.5},
        {TOPO_BRICK8, 5, 3.0}, {TOPO_BRICK20, 1, 3.0}, {TOPO_WEDGE6, 1, 2.0}, {TOPO_WEDGE15, 3, 3.0},
        {TOPO_TETRA4, 1, 2.0},
    };
    for (const auto& c : cases) {
        e.topology = c.topology;
        p.dir[0] = static_cast<uint8_t>(c.face);
        EXPECT_DOUBLE_EQ(Load_CornerPressureAverage(&p, &e), c.want) << c.topology << " face " << c.face;
    }
}

TEST_F(LoadRulesTest, ElementTemperatureFromItsOwnRecordItsNodesOrTheDefault) {
    LoadSetRecord set;
    memset(&set, 0, sizeof set);
    ASSERT_TRUE(Put(DBT_LOAD_SET, SET_MAIN, 1, &set));
    ElementRecord e;
    ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, 1, &e));   // nodes 1, 2, 6, 5
    TemperatureRecord t{};
    for (int32_t n : {1, 2, 6}) {
        t.temperature = 10.0 * n;
        ASSERT_TRUE(Load_StoreTemperature(DBT_NODAL_TEMP, 1, n, &t));
    }
    EXPECT_DOUBLE_EQ(Load_ElementTemperature(1, 1, -7.0, &e), -7.0);   // node 5 has none, no default on
    set.thermalBodyLoad = 1;
    set.defaultTemperature = 50.0;
    ASSERT_TRUE(Put(DBT_LOAD_SET, SET_MAIN, 1, &set));
    EXPECT_DOUBLE_EQ(Load_ElementTemperature(1, 1, -7.0, &e), (10.0 + 20.0 + 60.0 + 50.0) / 4.0);
    t.temperature = 99.0;
    ASSERT_TRUE(Load_StoreTemperature(DBT_ELEM_TEMP, 1, 1, &t));
    EXPECT_DOUBLE_EQ(Load_ElementTemperature(1, 1, -7.0, &e), 99.0);
    EXPECT_DOUBLE_EQ(Load_ElementTemperature(2, 1, -7.0, &e), -7.0);   // no such load set
    ElementRecord none;
    memset(&none, 0, sizeof none);
    EXPECT_DOUBLE_EQ(Load_ElementTemperature(1, 2, -7.0, &none), -7.0);   // no node: no division by zero
}

TEST_F(LoadRulesTest, ComponentInAnotherSystem) {
    CsysRecord c;
    memset(&c, 0, sizeof c);
    c.angles[2] = 90.0;   // x along global Y
    ASSERT_TRUE(Put(DBT_CSYS, SET_MAIN, 3, &c));
    memset(&c, 0, sizeof c);
    c.kind = CSYS_CYL;
    ASSERT_TRUE(Put(DBT_CSYS, SET_MAIN, 4, &c));
    Node(20, 2.0, 0.0, 1.0);   // on the cylinder's radial X
    Node(21, 1.0, 1.0, 0.0);   // at 45 degrees
    LoadRecord f;
    memset(&f, 0, sizeof f);
    f.kind = 1;
    f.entity = 20;
    f.dir[0] = 1;   // X only, given in system 3
    f.csys = 3;
    EXPECT_TRUE(Load_ComponentInCsys(0, 3, &f));
    EXPECT_FALSE(Load_ComponentInCsys(1, 3, &f));
    EXPECT_FALSE(Load_ComponentInCsys(0, 0, &f));   // global: along Y
    EXPECT_TRUE(Load_ComponentInCsys(1, 0, &f));
    EXPECT_FALSE(Load_ComponentInCsys(2, 0, &f));
    f.csys = 0;   // global X: radial at node 20, radial and tangential at node 21
    EXPECT_TRUE(Load_ComponentInCsys(0, 4, &f));
    EXPECT_FALSE(Load_ComponentInCsys(1, 4, &f));
    f.entity = 21;
    EXPECT_TRUE(Load_ComponentInCsys(0, 4, &f));
    EXPECT_TRUE(Load_ComponentInCsys(1, 4, &f));
    EXPECT_FALSE(Load_ComponentInCsys(2, 4, &f));
}

std::vector<int32_t> KindList(int32_t type, const LoadEntryState* block = nullptr) {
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

TEST(LoadKinds, ListsByThermOnlyAndFilters) {
    Loads_Reset();
    EXPECT_EQ(KindList(DBT_ELEMENT), (std::vector<int32_t>{41, 42, 999, 43, 999, 44, 45, 46, 47}));
    EXPECT_EQ(KindList(DBT_NODE).size(), 24u);   // eight motions, temperature, two heat loads, ten fluid kinds, three separators
    EXPECT_EQ(KindList(DBT_POINT)[0], 81);
    EXPECT_EQ(KindList(DBT_POINT).back(), 101);
    EXPECT_EQ(KindList(DBT_SURFACE)[1], 162);
    EXPECT_TRUE(KindList(DBT_CSYS).empty());
    LoadEntryState pair{3, true, false};
    EXPECT_EQ(KindList(DBT_NODE, &pair), (std::vector<int32_t>{3, 4}));
    LoadEntryState fluid{16, true, false};
    EXPECT_EQ(KindList(DBT_NODE, &fluid), (std::vector<int32_t>{15, 16, 17, 18}));
    LoadEntryState same{42, false, true};
    EXPECT_EQ(KindList(DBT_ELEMENT, &same), (std::vector<int32_t>{42}));
    Loads_Settings().ThermOnly = 1;
    EXPECT_EQ(KindList(DBT_NODE), (std::vector<int32_t>{9, 10, 11}));
    Loads_Settings().ThermOnly = 2;
    EXPECT_EQ(KindList(DBT_NODE), (std::vector<int32_t>{9, 10}));
    EXPECT_EQ(KindList(DBT_ELEMENT), (std::vector<int32_t>{44, 45, 46, 47}));
    Loads_Reset();

    EXPECT_EQ(Load_KindNameMsg(1), 20397);
    EXPECT_EQ(Load_KindNameMsg(161), 20397);    // a twin's name
    EXPECT_EQ(Load_KindNameMsg(175), 21940);    // a name of its own
    EXPECT_EQ(Load_KindNameMsg(150), 22700);
    EXPECT_EQ(Load_KindNameMsg(139), 20402);
    EXPECT_EQ(Load_KindNameMsg(23), 0);
    EXPECT_EQ(Load_KindNameMsg(LOAD_KIND_SEPARATOR), 0);
}

}  // namespace
