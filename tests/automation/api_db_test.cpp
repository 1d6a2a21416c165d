// The DB family through scripts: IDs and existence, the Get functions on a small model, the load
// kind table, titles, and Puts that change only their fields and move the reference counters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/api_db.h"
#include "core/entity_types.h"
#include "core/records/constraint_record.h"
#include "core/records/curve_record.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/point_record.h"
#include "core/records/surface_record.h"
#include "tests/automation/script_fixture.h"

namespace {

// Two of the tests start from a small model of linked records, run script text against it and
// compare the printed lines with the expected ones. One calls the Get functions; the other changes
// records through the Put functions and reads them back from C++, which shows fields and counters
// the script did not print. SetUp writes its records without those functions, so it fills in the
// reference counters by hand to match the links. The load kind table needs no model and is called
// directly.
class DbFunctions : public ScriptTest {
protected:
    void SetUp() override
    {
        OpenScriptModel("apidb");
        const double xyz[4][3] = {{0, 0, 0}, {1.5, -2, 0.25}, {3, 0, 0}, {0, 1, 0}};
        for (int32_t id = 1; id <= 3; ++id) {
            PointRecord p{};
            p.x = xyz[id - 1][0], p.y = xyz[id - 1][1], p.z = xyz[id - 1][2];
            // The counters of points 1, 2 and 3 start as 1, 1, 0. When the script puts curve 10 on
            // points 3 and 2 they must become 0, 1, 1.
            p.refCount[1] = id == 3 ? 0 : 1;  // curve 10 uses points 1 and 2
            ASSERT_TRUE(Put(DBT_POINT, SET_MAIN, id, &p));
        }
        CurveRecord c{};
        c.point[0] = 1, c.point[1] = 2;
        // 0x20004 is 131076, the number the script prints from f(6). A Single holds it exactly, as
        // it does whole numbers up to 2^24.
        c.meshDivisions = 0x20004;
        c.refCount[1] = 1;
        ASSERT_TRUE(Put(DBT_CURVE, SET_MAIN, 10, &c));
        // Curve 11 names no point and starts with counter 0; surface 20 moves onto it in the Put
        // test, which raises the counter to 1.
        c = CurveRecord{};
        ASSERT_TRUE(Put(DBT_CURVE, SET_MAIN, 11, &c));
        SurfaceRecord s{};
        s.kind = 1;
        s.curve[0] = 10;
        ASSERT_TRUE(Put(DBT_SURFACE, SET_MAIN, 20, &s));
        for (int32_t id = 1; id <= 4; ++id) {
            NodeRecord n{};
            n.x = id;
            n.refCount[1] = 1;  // element 5
            ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, id, &n));
        }
        ElementRecord e{};
        e.elemType = 17;
        e.property = 7;
        e.topology = TOPO_QUAD4;
        for (int32_t k = 0; k < 4; ++k) e.node[k] = k + 1;
        // With orientNode 0 the script gets this vector from f(24) on: .5, then 0.
        e.orient[0] = 0.5;
        ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, 5, &e));
        e = ElementRecord{};
        e.elemType = 25;
        e.topology = TOPO_BRICK8;
        // Stored but not handed to the script: for this element, words 23, 24 and 26 keep the 9
        // they held before the call.
        e.orientNode = 3;
        ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, 6, &e));
        // Load set 1: a force on node 2, a curve load of kind 132 along curve 55.
        LoadRecord l{};
        l.entity = 2, l.kind = 1, l.function[0] = 3;
        ASSERT_TRUE(Put(DBT_LOAD, 1, 4, &l));
        GeometryLoadRecord g{};
        g.load.entity = 10, g.load.kind = 132, g.load.function[0] = 12;
        g.load.value[0] = 3.5, g.load.value[4] = 90;
        g.dirMethod = 2, g.dirEntity = 55;
        ASSERT_TRUE(Put(DBT_GEOM_LOAD, 1, 8, &g));
        NodalConstraintRecord nc{};
        nc.dof[0] = nc.dof[1] = nc.dof[2] = 1;
        ASSERT_TRUE(Put(DBT_CONSTRAINT, 1, 3, &nc));
        GeometryConstraintRecord gc{};
        gc.dof[2] = gc.dof[5] = 1;
        // The type is part of the search: asked for surface 20 the script gets dof 2 and 5, asked
        // for curve 20 (type 4) it gets 0.
        gc.entity = 20, gc.entityType = DBT_SURFACE;
        ASSERT_TRUE(Put(DBT_GEOM_CONSTRAINT, 1, 2, &gc));
        std::vector<BoundaryRecord> b(1);
        b[0].mappingSurface = 20;
        b[0].curve[0] = 10, b[0].curve[1] = 11;
        ASSERT_TRUE(Put(DBT_BOUNDARY, SET_MAIN, 30, b.data()));
        MaterialRecord m{};
        std::snprintf(m.title, sizeof m.title, "steel");
        ASSERT_TRUE(Put(DBT_MATERIAL, SET_MAIN, 4, &m));
    }
};

// -1 is success and 0 failure. Arrays are preset to 9 or 77 before some calls: a word that still
// shows the preset was not written, which tells it apart from a zero that was.
TEST_F(DbFunctions, GetsAnswerTheRecordsAndMissingIdsWriteNothing)
{
    // From node 4, the highest, the search upward ends at 2147483647, the largest Long; from node
    // 1 the search downward ends at 0.
    const std::vector<std::string> lines = Run(
        "Dim f(26) As Single, v(7) As Long, w(15) As Long, t As String\n"
        "Print zub_DBNextEntity(0, 7, 1, 4); \" \"; zub_DBNextEntity(0, 7, 2, 1); \" \"; zub_DBNextEntity(0, 7, 3, 2); \" \"; zub_DBNextEntity(1, 7, 3, 1)\n"
        "Print zub_DBExist(9, 1); \" \"; zub_DBExist(7, 9); \" \"; zub_DBExist(7, 4); \" \"; zub_DBExist(500, 1)\n"
        "r = zub_DBGetPoint(2, f(0)): Print r; \" \"; f(0); \" \"; f(1); \" \"; f(2)\n"
        "f(0) = 9: r = zub_DBGetPoint(99, f(0)): Print r; \" \"; f(0)\n"
        "r = zub_DBGetCurve(10, f(0)): Print r; \" \"; f(0); \" \"; f(1); \" \"; f(2); \" \"; f(3); \" \"; f(6)\n"
        "For k = 0 To 26: f(k) = 9: Next\n"
        "r = zub_DBGetElement(5, f(0))\n"
        "Print r; \" \"; f(0); \" \"; f(1); \" \"; f(2); \" \"; f(3); \" \"; f(6); \" \"; f(23); \" \"; f(24); \" \"; f(25)\n"
        "For k = 0 To 26: f(k) = 9: Next\n"
        "r = zub_DBGetElement(6, f(0)): Print r; \" \"; f(0); \" \"; f(23); \" \"; f(24); \" \"; f(26)\n"
        "r = zub_DBGetLoad(4, 8, 10, 1, v(0), 0, w(0)): Print r; \" \"; v(4); \" \"; v(6); \" \"; v(7); \" \"; w(14)\n"
        "Print zub_DBGetLoad(4, 12, 10, 1, v(0), 0, w(0)); \" \"; zub_DBGetLoad(6, 1, 10, 1, v(0), 0, w(0))\n"
        "v(7) = 77: r = zub_DBGetLoad(7, 1, 2, 1, v(0), 0, w(0)): Print r; \" \"; v(4); \" \"; v(7)\n"
        "r = zub_DBGetBC(7, 3, 1, f(0)): Print r; \" \"; f(0); \" \"; f(3)\n"
        "r = zub_DBGetBC(5, 20, 1, f(0)): Print r; \" \"; f(0); \" \"; f(2); \" \"; f(5)\n"
        "Print zub_DBGetBC(4, 20, 1, f(0)); \" \"; zub_DBGetBC(7, 1, 1, f(0))\n"
        "r = zub_DBGetBoundary(30, f(0)): Print r; \" \"; f(0); \" \"; f(1)\n"
        "r = zub_DBGetBoundary(30, f(0)): Print r; \" \"; f(1)\n"
        "r = zub_DBGetTitle(10, 4, t): Print r; \" [\"; t; \"]\"\n"
        "t = \"old\": r = zub_DBGetTitle(7, 1, t): Print r; \" [\"; t; \"]\"\n");
    const std::vector<std::string> expected = {
        "2147483647 0 2 5",
        "-1 0 -1 0",
        "-1 1.5 -2 .25",
        "0 9",
        "-1 0 1 2 0 131076",
        "-1 17 7 4 1 4 9 .5 0",  // a plate without orientation node: the vector
        "-1 25 9 9 9",           // a solid: no orientation
        "-1 12 0 0 55",          // given kind 8 on a curve is kind 132
        "0 0",                   // kind 12 has no curve kind; type 6 has no loads
        "-1 3 77",               // a nodal load leaves word 7
        "-1 1 0",
        "-1 0 1 1",
        "0 0",
        "-1 20 1",
        "-1 2",  // each call makes a new list
        "-1 [steel]",
        "0 []",
    };
    EXPECT_EQ(lines, expected);
}

// The expected counters follow from the links that move: curve 10 gives up point 1 for 3, surface
// 20 gives up curve 10 for 11, and element 5 names node 3 twice and node 4 no more.
TEST_F(DbFunctions, PutsChangeTheirFieldsAndMoveTheCounters)
{
    const std::vector<std::string> lines =
        Run("Dim f(22) As Single\n"
            "f(0) = 7.5: f(1) = 8: f(2) = 9\n"
            "Print zub_DBPutPoint(3, f(0)); \" \"; zub_DBPutPoint(99, f(0))\n"
            "f(0) = 2: f(1) = 3: f(2) = 2.9: f(3) = -2.9: f(4) = 0: f(5) = 0: f(6) = 5\n"
            "Print zub_DBPutCurve(10, f(0))\n"
            "f(0) = 1: f(1) = 11: f(2) = 0\n"
            "Print zub_DBPutSurface(20, f(0))\n"
            "For k = 0 To 22: f(k) = 0: Next\n"
            "f(0) = 17: f(1) = 8: f(2) = 4: f(3) = 1: f(4) = 2: f(5) = 3: f(6) = 3\n"
            "Print zub_DBPutElement(5, f(0))\n"
            "f(0) = 1: f(1) = 2: f(2) = 3: f(3) = 1: f(4) = 0: f(5) = 1: f(6) = 0: f(7) = 0: f(8) = 0\n"
            "Print zub_DBPutNode(4, f(0))\n");
    // Point 99 does not exist, so its Put answers 0. A successful zub_DBPutSurface answers 1 where
    // the others answer -1, so a script that compares with -1 would take it for a failure.
    EXPECT_EQ(lines, (std::vector<std::string>{"-1 0", "-1", "1", "-1", "-1"}));

    PointRecord p;
    ASSERT_TRUE(Get(DBT_POINT, SET_MAIN, 3, &p));
    EXPECT_EQ(p.x, 7.5);
    EXPECT_EQ(p.refCount[1], 1);  // now named by curve 10
    EXPECT_FALSE(Db_RecordExists(DBT_POINT, SET_MAIN, 99));
    ASSERT_TRUE(Get(DBT_POINT, SET_MAIN, 1, &p));
    EXPECT_EQ(p.refCount[1], 0);
    ASSERT_TRUE(Get(DBT_POINT, SET_MAIN, 2, &p));
    EXPECT_EQ(p.refCount[1], 1);  // still named (slot 2 now)

    CurveRecord c;
    ASSERT_TRUE(Get(DBT_CURVE, SET_MAIN, 10, &c));
    EXPECT_EQ(c.kind, 2);
    EXPECT_EQ(c.point[0], 3);
    EXPECT_EQ(c.point[1], 2);   // 2.9 truncated
    EXPECT_EQ(c.point[2], -2);  // -2.9 truncated; unchecked
    EXPECT_EQ(c.meshDivisions, 5);
    EXPECT_EQ(c.refCount[1], 0);  // surface 20 moved to curve 11
    ASSERT_TRUE(Get(DBT_CURVE, SET_MAIN, 11, &c));
    EXPECT_EQ(c.refCount[1], 1);

    ElementRecord e;
    ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, 5, &e));
    EXPECT_EQ(e.property, 8);
    EXPECT_EQ(e.node[3], 3);
    EXPECT_EQ(e.orient[0], 0.5);  // not a field of the Put
    NodeRecord n;
    ASSERT_TRUE(Get(DBT_NODE, SET_MAIN, 4, &n));
    EXPECT_EQ(n.refCount[1], 0);
    EXPECT_EQ(n.x, 1);
    EXPECT_EQ(n.permConstraint[0], 1);
    EXPECT_EQ(n.permConstraint[2], 1);
    ASSERT_TRUE(Get(DBT_NODE, SET_MAIN, 3, &n));
    // Counted per slot, not per element: slot 2 names node 3 as before, and slot 3, which named
    // node 4, now adds one more.
    EXPECT_EQ(n.refCount[1], 2);
}

// Api_GeometryLoadKind turns a nodal or elemental load kind into the one used on a point, curve or
// surface; 0 means there is none. The distance is not constant: on points 11 becomes 91 (+80) but
// 13 becomes 92 (+79), since 12 has no counterpart. The type matters too: 123 is 163 on a surface
// and 0 on a curve.
TEST(DbLoadKinds, NodalAndElementalKindsTranslateByGeometry)
{
    struct Row {
        int32_t type, kind, expected;
    };
    const Row rows[] = {
        {DBT_POINT, 1, 81},      {DBT_POINT, 11, 91},     {DBT_POINT, 13, 92},    {DBT_POINT, 22, 101},
        {DBT_POINT, 42, 0},      {DBT_POINT, 12, 0},      {DBT_CURVE, 2, 124},    {DBT_CURVE, 8, 132},
        {DBT_CURVE, 11, 137},    {DBT_CURVE, 42, 138},    {DBT_CURVE, 47, 143},   {DBT_CURVE, 123, 0},
        {DBT_SURFACE, 3, 167},   {DBT_SURFACE, 10, 174},  {DBT_SURFACE, 22, 193}, {DBT_SURFACE, 123, 163},
        {DBT_SURFACE, 126, 166}, {DBT_SURFACE, 136, 176}, {DBT_SURFACE, 48, 0},   {DBT_NODE, 1, 0},
    };
    for (const Row& r : rows) EXPECT_EQ(Api_GeometryLoadKind(r.type, r.kind), r.expected) << r.type << " " << r.kind;
}

}  // namespace
