// Expansion of loads on geometry as a whole: the kinds' targets, deck-mode round trips, permanent
// conversion, the loads that fail while the others expand, point loads, temperatures, face loads,
// the thermostat sensor and the combination of loads meeting on a node.
#include <cmath>

#include "core/records/function_record.h"
#include "core/records/variable_record.h"
#include "core/util/expr_eval.h"
#include "loads/expansion/expand_combine.h"
#include "loads/expansion/expand_factors.h"
#include "loads/expansion/expand_shares.h"
#include "loads/functions/func_points.h"
#include "loads/loads/load_direction.h"
#include "tests/loads/expand_fixture.h"

namespace {

// The tests share this two-square mesh because loads on its surfaces and curves meet on common
// nodes. The ID members stay 0 until TwoSurfaces runs, so a test that uses them must call it
// first.
class ExpandLoadsTest : public ExpandTest {
public:
    // Two unit squares side by side meshed with Quad4 (2 x 2 each) sharing the edge x = 1.
    int32_t left = 0, right = 0, edge = 0, bottom = 0, corner = 0;  // corner: the node at (1, 0)
    // Must run before a test makes nodes or elements of its own, since the tests count on the IDs
    // that result. Elements go row by row: 1 and 2 lie in the left square and 3 and 4 in the
    // right, then 5, 6 and 7, 8 above them. The grid has 5 x 3 = 15 nodes, 9 on each surface, 3 of
    // them shared.
    void TwoSurfaces()
    {
        edge = Line({1, 0, 0}, {1, 1, 0});
        bottom = Line({0, 0, 0}, {1, 0, 0});
        // Built on the very curves edge and bottom, so that loads on those curves and loads on the
        // surface reach the same nodes.
        left = Surface(SURF_BILINEAR, {bottom, edge, Line({1, 1, 0}, {0, 1, 0}), Line({0, 1, 0}, {0, 0, 0})});
        right = Quad(SURF_BILINEAR, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0});
        std::map<std::pair<int32_t, int32_t>, int32_t> ids;
        // Makes a grid node on the first request and returns the same ID afterwards. Neighbouring
        // elements are thereby joined instead of getting coincident nodes, and (0, 0), asked for
        // first, becomes node 1.
        auto at = [&](int32_t i, int32_t j) {
            auto key = std::make_pair(i, j);
            if (!ids.count(key)) ids[key] = Node(0.5 * i, 0.5 * j, 0);
            return ids[key];
        };
        std::vector<int32_t> l, r;
        for (int32_t j = 0; j < 2; ++j)
            for (int32_t i = 0; i < 4; ++i)
                Element(ELEM_PLATE, TOPO_QUAD4, {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
        // The column with i = 2 passes both tests and goes into both lists. Those three nodes at x
        // = 1 are where loads from the two surfaces meet.
        for (auto& [key, id] : ids) {
            if (key.first <= 2) l.push_back(id);
            if (key.first >= 2) r.push_back(id);
        }
        Link(DBT_SURFACE, left, l);
        Link(DBT_SURFACE, right, r);
        Link(DBT_CURVE, edge, {at(2, 0), at(2, 1), at(2, 2)});
        Link(DBT_CURVE, bottom, {at(0, 0), at(1, 0), at(2, 0)});
        corner = at(2, 0);
    }
};

// Every kind family lands where it belongs; deck mode and removal give back the very records.
TEST_F(ExpandLoadsTest, DeckModeRoundTripReturnsTheSetRecordForRecord)
{
    TwoSurfaces();
    const int32_t point = Pt(0, 0, 0);
    // Node 1 is the grid's first node and sits at (0, 0, 0), the place of the point.
    Link(DBT_POINT, point, {1});
    // Both temperature kinds carry their number in the third value, while the other kinds in this
    // test use the first.
    GeometryLoadRecord temp = GeomLoad(173, left, 0, 0, 80.0);   // nodal temperature
    GeometryLoadRecord press = GeomLoad(178, right, 5.0);        // pressure on the back faces
    GeometryLoadRecord etemp = GeomLoad(179, left, 0, 0, 40.0);  // element temperature
    GeometryLoadRecord conv = GeomLoad(141, bottom, 12.0);       // convection on the edges
    GeometryLoadRecord disp = GeomLoad(127, edge, 0.0);          // enforced zero displacement
    GeometryLoadRecord force = GeomLoad(81, point, 4.0, 0, 0);
    GeometryLoadRecord flux = GeomLoad(175, right, 2.0);
    for (const auto* g : {&temp, &press, &etemp, &conv, &disp, &force, &flux}) StoreGeom(*g);
    // Taken once all geometric loads are stored and before anything expands, so the comparison at
    // the end covers the marks on the geometric loads as well as the created records.
    const auto before = Dump();
    const RefCounters counters = LoadTest::ReadCounters();

    // The number of the next message line to be printed, so that LinesSince shows just what the
    // expansion says.
    const int32_t first = Msg_LineCount() + 1;
    ASSERT_TRUE(Expand_GeometricLoads(1, -1, false, true)) << LinesSince(first);
    EXPECT_EQ(LoadTest::Ids(DBT_NODAL_TEMP, 1).size(), 9u);
    EXPECT_EQ(LoadTest::Ids(DBT_ELEM_TEMP, 1), (std::vector<int32_t>{1, 2, 5, 6}));
    std::map<int32_t, std::vector<int32_t>> byKind;  // created kind -> entities
    for (const LoadRecord& r : Loads()) {
        EXPECT_EQ(r.expanded, 1);
        byKind[r.kind].push_back(r.entity);
        if (r.kind == 42) {
            EXPECT_EQ(r.dir[0], 2);  // the back face
        }
        if (r.kind == 45) {
            EXPECT_EQ(r.dir[0], 3);  // edge 0-1 of elements 1 and 2
        }
    }
    // The pressure lands on the four elements of the right square, in both rows, and on none of
    // the left.
    EXPECT_EQ(byKind[42], (std::vector<int32_t>{3, 4, 7, 8}));
    EXPECT_EQ(byKind[45], (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(byKind[3].size(), 3u);  // a zero displacement is created on every node
    EXPECT_EQ(byKind[1], (std::vector<int32_t>{1}));
    // The right square has an area of 1, so a flux of 2.0 must add up to 2.0 however it is split.
    EXPECT_NEAR(Sum(10), 2.0, 1e-12);
    // Deck mode keeps the geometric loads and marks them as expanded. Removal has to clear these
    // marks too, or the final dump would differ from the first.
    for (int32_t id : LoadTest::Ids(DBT_GEOM_LOAD, 1)) {
        GeometryLoadRecord g;
        ASSERT_TRUE(Get(DBT_GEOM_LOAD, 1, id, &g));
        EXPECT_EQ(g.expanded, 1);
    }
    LoadTest::ExpectRecountAgrees();

    // A second deck-mode expansion makes nothing new.
    const size_t made = Loads().size();
    EXPECT_TRUE(Expand_GeometricLoads(1, -1, false, true));
    EXPECT_EQ(Loads().size(), made);

    Expand_RemoveExpanded(1, true);
    EXPECT_EQ(Dump(), before);
    // Compared apart from the records: a removal that deleted loads but left the reference counts
    // of their nodes or elements raised would be caught here.
    EXPECT_EQ(LoadTest::ReadCounters(), counters);
}

TEST_F(ExpandLoadsTest, PermanentModeReplacesTheGeometricLoads)
{
    TwoSurfaces();
    StoreGeom(GeomLoad(162, left, 0, 0, -2.0));
    StoreGeom(GeomLoad(178, right, 3.0));
    // The third argument asks for the permanent conversion: the geometric loads are deleted and
    // the new loads carry no expanded mark, so nothing ties them to geometry any more.
    ASSERT_TRUE(Expand_GeometricLoads(1, 0, true, true));
    EXPECT_TRUE(LoadTest::Ids(DBT_GEOM_LOAD, 1).empty());
    for (const LoadRecord& r : Loads()) EXPECT_EQ(r.expanded, 0);
    // The left square has an area of 1, so its nodal forces in z add up to the whole -2.0. The
    // pressure on the right is of another kind and does not enter this sum.
    EXPECT_NEAR(Sum(1, 2), -2.0, 1e-12);
    LoadTest::ExpectRecountAgrees();
    const auto after = Dump();
    Expand_RemoveExpanded(1, true);  // nothing is marked: the conversion stays
    EXPECT_EQ(Dump(), after);
}

// Loads that cannot be expanded report and are skipped; the others expand, the result says so, and
// the removal returns the set to its state before.
TEST_F(ExpandLoadsTest, BadLoadsFailAloneAndTheRestExpands)
{
    TwoSurfaces();
    const int32_t bare = Line({5, 0, 0}, {6, 0, 0});  // no nodes
    const int32_t gone = Line({7, 0, 0}, {8, 0, 0});  // deleted below
    const int32_t tri = Quad(SURF_BILINEAR, {0, 5, 0}, {1, 5, 0}, {1, 6, 0}, {0, 6, 0});
    const int32_t a = Node(0, 5, 0), b = Node(1, 5, 0), c = Node(1, 6, 0), m = Node(0.5, 5, 0);
    // The three corners come first and the midside nodes start at the fifth place. Only m, halfway
    // between a and b, is given; the zeros after it are the two missing ones.
    Element(ELEM_PLATE_PARABOLIC, TOPO_TRIA6, {a, b, c, 0, m, 0, 0});  // midside nodes missing
    Link(DBT_SURFACE, tri, {a, b, c, m});
    GeometryLoadRecord eq = GeomLoad(162, left, 0, 0, 1.0);
    eq.multMethod = LOAD_MULT_EQUATION;
    std::strcpy(eq.equation, "1/(x-x)+");  // does not evaluate
    // Built as a valid surface load and then given a kind that does not belong there. No message
    // is demanded for it; the check on good - 1 below covers it.
    GeometryLoadRecord wrongKind = GeomLoad(161, right, 1.0);
    wrongKind.load.kind = 110;

    StoreGeom(GeomLoad(122, bare, 1.0));
    const int32_t goneLoad = StoreGeom(GeomLoad(122, gone, 1.0));
    StoreGeom(GeomLoad(161, tri, 1.0));
    StoreGeom(eq);
    StoreGeom(wrongKind);
    // Stored directly after wrongKind, so good - 1 is the ID of wrongKind. Changing the order of
    // these stores would break that check.
    const int32_t good = StoreGeom(GeomLoad(161, right, 0, 6.0, 0));
    // The curve goes without its load (as a deletion that forgot it would leave it).
    int32_t cid = gone;
    ASSERT_TRUE(Db_Delete(DBT_CURVE, cid));
    // Taken after the curve is deleted but while its load is still stored, so this dump contains
    // goneLoad.
    const auto before = Dump();

    const int32_t first = Msg_LineCount() + 1;
    // One failed load is enough for a false result, even though the good load did expand.
    EXPECT_FALSE(Expand_GeometricLoads(1, -1, false, true));
    const std::string printed = LinesSince(first);
    const std::string missing = "Curve " + std::to_string(gone) + " does not exist";
    for (const std::string& text :
         {std::string("No Nodes attached"), missing, std::string("Missing Midside Nodes"),
          std::string("Error Evaluating Equation"), "Unable to Expand Load on Surface " + std::to_string(left)})
        EXPECT_NE(printed.find(text), std::string::npos) << text << "\n" << printed;
    EXPECT_FALSE(Db_RecordExists(DBT_GEOM_LOAD, 1, goneLoad));  // deleted with its geometry
    EXPECT_NEAR(Sum(1, 1), 6.0, 1e-12);                         // the good load expanded
    GeometryLoadRecord g;
    ASSERT_TRUE(Get(DBT_GEOM_LOAD, 1, good, &g));
    EXPECT_EQ(g.expanded, 1);
    ASSERT_TRUE(Get(DBT_GEOM_LOAD, 1, good - 1, &g));
    EXPECT_EQ(g.expanded, 0);

    Expand_RemoveExpanded(1, true);
    auto after = Dump();
    auto expected = before;
    // The expansion deletes the load of the missing curve for good, and removal does not bring it
    // back. That is the one difference allowed between the two dumps.
    expected.erase({DBT_GEOM_LOAD, goneLoad});
    EXPECT_EQ(after, expected);
}

TEST_F(ExpandLoadsTest, PointLoadsShareAmountsButNotStates)
{
    const int32_t p = Pt(1, 1, 1);
    const int32_t n1 = Node(1, 1, 1), n2 = Node(1, 1, 1), n3 = Node(1, 1, 1);
    // Three nodes on one point make the difference visible between a value divided among them and
    // a value given whole to each.
    Link(DBT_POINT, p, {n1, n2, n3});
    StoreGeom(GeomLoad(81, p, 30.0));
    StoreGeom(GeomLoad(83, p, 0.01, 0, 0));
    GeometryLoadRecord mult = GeomLoad(82, p, 0, 0, 30.0);
    mult.multMethod = LOAD_MULT_EQUATION;
    std::strcpy(mult.equation, "!x+1");
    StoreGeom(mult);
    GeometryLoadRecord zero = GeomLoad(81, p, 0.0);
    StoreGeom(zero);
    // The loads are expanded one at a time by ID, in the order they were stored: force,
    // displacement, moment with the equation, zero force.
    ASSERT_TRUE(Expand_GeometricLoads(1, 1, false, false));
    ASSERT_TRUE(Expand_GeometricLoads(1, 2, false, false));
    ASSERT_TRUE(Expand_GeometricLoads(1, 3, false, false));
    ASSERT_TRUE(Expand_GeometricLoads(1, 4, false, false));
    // The force is an amount and is divided: 30 / 3 = 10 on each node.
    EXPECT_EQ(ByNode(1), (std::map<int32_t, double>{{n1, 10.0}, {n2, 10.0}, {n3, 10.0}}));
    for (auto [node, v] : ByNode(3)) EXPECT_DOUBLE_EQ(v, 0.01) << node;  // each node is displaced whole
    EXPECT_EQ(ByNode(3).size(), 3u);
    // The equation gives 1 + 1 = 2 at x = 1, and each node gets 30 x 2 = 60, not a third of it.
    EXPECT_EQ(ByNode(2, 2), (std::map<int32_t, double>{{n1, 60.0}, {n2, 60.0}, {n3, 60.0}}));
    // Three loads each from the force, the displacement and the kind 82 load. A zero force is
    // dropped, whereas a zero displacement does create loads, since it holds the node.
    EXPECT_EQ(Loads().size(), 9u);  // the zero force made nothing
    // The equation left the place's coordinates behind as variables.
    char name[] = "x";
    int32_t id = 0;
    ASSERT_TRUE(Expr_VariableId(name, &id));
    VariableRecord v;
    ASSERT_TRUE(Get(DBT_VARIABLE, 1, id, &v));
    EXPECT_DOUBLE_EQ(v.value, 1.0);
}

TEST_F(ExpandLoadsTest, DirectionsResolveAtEachNode)
{
    GeometryLoadRecord r = GeomLoad(1, Node(0, 0, 0), 10.0);
    r.dirMethod = LOAD_DIR_VECTOR;
    r.dirVector[0] = 0;
    r.dirVector[1] = 3;
    r.dirVector[2] = 4;
    // The vector (0, 3, 4) has length 5, so a load of 10 becomes 10 x 3 / 5 = 6 in y and 10 x 4 /
    // 5 = 8 in z.
    ASSERT_TRUE(Load_ResolveDirection(&r, nullptr, nullptr));
    EXPECT_NEAR(r.load.value[1], 6.0, 1e-12);
    EXPECT_NEAR(r.load.value[2], 8.0, 1e-12);
    EXPECT_EQ(r.load.dir[0] + r.load.dir[1] + r.load.dir[2], 3);

    // Normal to the surface it lies on: the surface's own normal, resolved per node and stored global.
    const int32_t s = Quad(SURF_BILINEAR, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
    SurfaceMesh(s, 1.0, 1.0, 2, 2, TOPO_QUAD4);
    GeometryLoadRecord n = GeomLoad(162, s, 3.0);
    n.dirMethod = LOAD_DIR_SURFACE;
    n.dirEntity = s;
    ASSERT_TRUE(Expand_GeometricLoads(1, StoreGeom(n), false, false));
    double normal[3];
    ASSERT_TRUE(Surf_NormalAtParam(s, 0.5, 0.5, normal));
    // The quotient is just the sign of the normal's z, so the test holds whichever way the surface
    // faces. The area is 1, so the total is 3.0 or -3.0, although the 3.0 was entered as the first
    // value.
    EXPECT_NEAR(Sum(1, 2), 3.0 * normal[2] / std::fabs(normal[2]), 1e-12);
    EXPECT_NEAR(Sum(1, 0), 0.0, 1e-12);
    for (const LoadRecord& l : Loads()) EXPECT_EQ(l.csys, 0);

    GeometryLoadRecord along = GeomLoad(1, 999, 1.0);
    along.dirMethod = LOAD_DIR_CURVE;
    along.dirEntity = 77;  // no such curve
    EXPECT_FALSE(Load_ResolveDirection(&along, nullptr, nullptr));
}

TEST_F(ExpandLoadsTest, MultipliersOverACurve)
{
    const int32_t curve = Line({0, 0, 0}, {10, 0, 0});
    const int32_t n0 = Node(0, 0, 0), n5 = Node(5, 0, 0), n10 = Node(10, 0, 0), beyond = Node(12, 0, 0);
    FunctionRecord f;
    std::memset(&f, 0, sizeof f);
    f.funcType = FUNC_VS_CURVE_LENGTH;
    ASSERT_TRUE(Put(DBT_FUNCTION, SET_MAIN, 1, &f));
    int32_t pid = 0;
    // The two points (0, 1) and (10, 3) give 1 + 0.2 x length: 2 at the middle of the curve and 3
    // at its end.
    ASSERT_TRUE(Func_InsertPoint(1, 0, 1, &pid));
    ASSERT_TRUE(Func_InsertPoint(1, 10, 3, &pid));
    const double at[4][3] = {{5, 0, 0}, {10, 0, 0}, {12, 0, 0}, {0, 1, 0}};
    const double want[4] = {2, 3, 0, 1};  // the nearest point of the line through the curve lies beyond its end
    for (int i = 0; i < 4; ++i) {
        double factor = -1;
        ASSERT_TRUE(Expand_FunctionFactor(curve, 1, at[i], &factor));
        EXPECT_NEAR(factor, want[i], 1e-12) << i;
    }
    double factor = -1;
    const double far[3] = {15, 0, 0};
    f.funcType = 1;
    ASSERT_TRUE(Put(DBT_FUNCTION, SET_MAIN, 2, &f));
    // A refusal is wanted here, not a factor of 0. Lying beyond the end is no failure in itself,
    // as x = 12 above succeeded with 0; function 2 differs in its type and has no points.
    EXPECT_FALSE(Expand_FunctionFactor(curve, 2, far, &factor));

    // Interpolation from 4 at x = 2 to 8 at x = 6, 0 outside; corners on one point give corner 1 there.
    const double p3[3] = {3, 0, 0}, p7[3] = {7, 0, 0}, p2[3] = {2, 0, 0};
    // One quarter of the way from 2 to 6, so 4 + (8 - 4) x 1 / 4 = 5.
    EXPECT_NEAR(Expand_TwoPointFactor(curve, p3, 4, 8, 2, 6), 5.0, 1e-12);
    EXPECT_EQ(Expand_TwoPointFactor(curve, p7, 4, 8, 2, 6), 0.0);
    // With both corners at x = 2 the interpolation would divide by 2 - 2 = 0, so this case needs
    // its own answer.
    EXPECT_EQ(Expand_TwoPointFactor(curve, p2, 4, 8, 2, 2), 4.0);
    EXPECT_EQ(Expand_TwoPointFactor(curve, p3, 4, 8, 2, 2), 0.0);

    Link(DBT_CURVE, curve, {n0, n5, n10});
    GeometryLoadRecord g = GeomLoad(123, curve, 1.0, 0, 0);
    g.multMethod = LOAD_MULT_FUNCTION;
    g.multFunction = 1;
    ASSERT_TRUE(Expand_GeometricLoads(1, StoreGeom(g), false, false));
    // Each node takes the load of 1.0 times the function at its own distance along the curve: 1, 2
    // and 3 at lengths 0, 5 and 10.
    EXPECT_EQ(ByNode(1), (std::map<int32_t, double>{{n0, 1.0}, {n5, 2.0}, {n10, 3.0}}));
    (void)beyond;
}

// Shells and solids on one surface: the load goes on the shells only; plot-only elements take none.
TEST_F(ExpandLoadsTest, FacesOfSolidsUnderShellsAndPlotOnlyElementsAreLeftOut)
{
    const int32_t s = Quad(SURF_BILINEAR, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
    const int32_t a = Node(0, 0, 0), b = Node(1, 0, 0), c = Node(1, 1, 0), d = Node(0, 1, 0);
    const int32_t e = Node(0, 0, -1), f = Node(1, 0, -1), g = Node(1, 1, -1), h = Node(0, 1, -1);
    const int32_t shell = Element(ELEM_PLATE, TOPO_QUAD4, {a, b, c, d});
    // The last four nodes are those of the shell, so the top face of the brick coincides with it
    // and both would qualify for the load.
    Element(ELEM_SOLID, TOPO_BRICK8, {e, f, g, h, a, b, c, d});
    const int32_t plot = Element(ELEM_PLOT_PLANAR, TOPO_QUAD4, {a, b, c, d});
    Link(DBT_SURFACE, s, {a, b, c, d});
    const int32_t first = Msg_LineCount() + 1;
    // Leaving out the plot-only element and the solid's face is reported but is not a failure, so
    // the result stays true.
    ASSERT_TRUE(Expand_GeometricLoads(1, StoreGeom(GeomLoad(180, s, 2.0)), false, false));
    const std::string printed = LinesSince(first);
    EXPECT_NE(printed.find("Plot-Only Element 3 Attached to Surface 1"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Duplicate Solid Faces and Planar Elements"), std::string::npos) << printed;
    std::vector<int32_t> loaded;
    for (const LoadRecord& r : Loads()) loaded.push_back(r.entity);
    EXPECT_EQ(loaded, (std::vector<int32_t>{shell}));
    (void)plot;
}

TEST_F(ExpandLoadsTest, ThermostatSensorIsTheNearestNode)
{
    Loads_Settings().ThermOnly = 2;
    const int32_t curve = Line({0, 0, 0}, {1, 0, 0});
    CurveStrip(curve, 1.0, 2, false, true);  // nodes 1, 2, 3 at x = 0, 0.5, 1
    const int32_t sensor = Pt(0.6, 0.2, 0);
    // The sensor is about 0.22 from node 2 at x = 0.5, 0.45 from node 3 and 0.63 from node 1.
    EXPECT_EQ(Expand_SensorNode(sensor), 2);
    const int32_t first = Msg_LineCount() + 1;
    // A missing point gives 0 in place of a node ID, together with a message.
    EXPECT_EQ(Expand_SensorNode(999), 0);
    EXPECT_NE(ScratchModelTest::Line(first).find("Point 999 Referenced for Sensor Location"), std::string::npos);
    GeometryLoadRecord g = GeomLoad(136, curve, 5.0);
    g.load.option[2] = 1;
    // Before expansion this field holds the ID of a point; in the loads that come out it holds the
    // ID of the nearest node.
    g.load.entity2 = sensor;
    ASSERT_TRUE(Expand_GeometricLoads(1, StoreGeom(g), false, false));
    for (const LoadRecord& r : Loads()) {
        EXPECT_EQ(r.kind, 10);
        EXPECT_EQ(r.entity2, 2);
    }
    LoadTest::ExpectRecountAgrees();
}

TEST_F(ExpandLoadsTest, LoadsMeetingOnANodeCombine)
{
    TwoSurfaces();
    // Forces of 10 per node on two curves meeting at node (1, 0).
    StoreGeom(GeomLoad(123, edge, 10.0, 0, 0));
    StoreGeom(GeomLoad(123, bottom, 10.0, 0, 0));
    ASSERT_TRUE(Expand_GeometricLoads(1, -1, false, true));
    auto f = ByNode(1);
    // Three nodes on each curve with the corner in common make 3 + 3 - 1 = 5, and the corner alone
    // gets 10 + 10 = 20.
    EXPECT_EQ(f.size(), 5u);
    EXPECT_DOUBLE_EQ(f[corner], 20.0);
    for (const LoadRecord& r : Loads()) {
        EXPECT_EQ(r.csys, 0);
        EXPECT_EQ(r.expanded, 1);
    }
    Expand_RemoveExpanded(1, true);

    // Displacements that meet are not added: the value of the left surface, stored first, is kept.
    // A second value off by 0.000005 passes silently, while 0.02 against 0.01 draws the message.
    struct Case {
        double second;
        bool message;
        double kept;
    } cases[] = {{0.010005, false, 0.01}, {0.02, true, 0.01}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        for (int32_t id : LoadTest::Ids(DBT_GEOM_LOAD, 1)) {
            int32_t at = id;
            GeometryLoadRecord g;
            ASSERT_TRUE(Get(DBT_GEOM_LOAD, 1, id, &g));
            // The references are given back while the record is still in hand, before it is
            // deleted. Otherwise the counters would stay too high and the recount at the end of
            // the test would disagree.
            Load_AdjustRefs(&g.load, DBT_GEOM_LOAD, -1);
            Db_Delete(DBT_GEOM_LOAD, at, 1);
        }
        StoreGeom(GeomLoad(167, left, 0.01, 0, 0));
        StoreGeom(GeomLoad(167, right, c.second, 0, 0));
        const int32_t first = Msg_LineCount() + 1;
        ASSERT_TRUE(Expand_GeometricLoads(1, -1, false, true));
        const std::string printed = LinesSince(first);
        EXPECT_EQ(printed.find("Multiple Displacements") != std::string::npos, c.message) << printed;
        if (c.message) {
            EXPECT_NE(LinesSince(first).find("DOF 1."), std::string::npos);
        }
        EXPECT_DOUBLE_EQ(ByNode(3)[corner], c.kept);
        // Each surface has 9 nodes and 3 are shared, so 9 + 9 - 3 = 15 nodes are displaced.
        EXPECT_EQ(ByNode(3).size(), 15u);
        Expand_RemoveExpanded(1, true);
    }

    // An enforced zero displacement from both surfaces stays a support on the shared nodes.
    for (int32_t id : LoadTest::Ids(DBT_GEOM_LOAD, 1)) {
        GeometryLoadRecord g;
        ASSERT_TRUE(Get(DBT_GEOM_LOAD, 1, id, &g));
        // Changes the two displacement loads left by the last case in place: x becomes an enforced
        // zero and y is freed. The x and z flags must survive combining although their values are
        // 0.
        g.load.value[0] = 0.0;
        g.load.dir[1] = 0;
        ASSERT_TRUE(Load_StoreGeometric(1, id, &g, false));
    }
    ASSERT_TRUE(Expand_GeometricLoads(1, -1, false, true));
    int32_t shared = 0;
    for (const LoadRecord& r : Loads()) {
        EXPECT_EQ(r.dir[0], 1) << r.entity;
        EXPECT_EQ(r.dir[1], 0) << r.entity;
        EXPECT_EQ(r.dir[2], 1) << r.entity;
        if (r.entity == corner) ++shared;
    }
    // The two equal zero displacements on the corner merge into a single load.
    EXPECT_EQ(shared, 1);
    Expand_RemoveExpanded(1, true);

    // Different phases stay apart.
    GeometryLoadRecord p1 = GeomLoad(123, edge, 1.0, 0, 0), p2 = GeomLoad(123, bottom, 1.0, 0, 0);
    // The fifth value is the phase. With 90 against 0 the forces on the corner must not be summed.
    p2.load.value[4] = 90.0;
    StoreGeom(p1);
    StoreGeom(p2);
    const size_t loadsBefore = Loads().size();
    const int32_t first = Msg_LineCount() + 1;
    ASSERT_TRUE(Expand_GeometricLoads(1, -1, false, true));
    EXPECT_NE(
        LinesSince(first).find("Different Phases found for Expanded Geometric Loads on Node " + std::to_string(corner)),
        std::string::npos);
    // The displacement loads of the step before are still in the set and expand again, so the
    // count takes in forces only.
    int32_t onCorner = 0;
    for (const LoadRecord& r : Loads())
        if (r.kind == 1 && r.entity == corner) ++onCorner;
    EXPECT_EQ(onCorner, 2);
    (void)loadsBefore;
    LoadTest::ExpectRecountAgrees();
}

}  // namespace
