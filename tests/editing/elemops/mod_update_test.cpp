// The Modify > Update cores on records: reference updates that refuse cycles and keep counters
// right, property and material checks, line element orientation, element type changes, load
// scaling and phase, and variable plate thickness turned into properties.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/lists/entity_store.h"
#include "core/model_header.h"
#include "core/records/curve_record.h"
#include "core/records/csys_record.h"
#include "core/records/element_ops_records.h"
#include "core/records/property_record.h"
#include "editing/modify/mod_update_curves.h"
#include "editing/modify/mod_update_elements.h"
#include "editing/modify/mod_update_frame.h"
#include "editing/modify/mod_update_line.h"
#include "editing/modify/mod_update_loads.h"
#include "editing/modify/mod_update_refs.h"
#include "editing/modify/mod_variable_thickness.h"
#include "entities/elements/elem_beam_orientation.h"
#include "geometry/spline_math.h"
#include "tests/editing/elemops/elemops_fixture.h"

namespace {

// The systems form a chain, 7 in 6 and 6 in 5, for the cycle tests. The rod runs along X and the
// beam along Z, so that both directions of default orientation can be tested. A dash in a force
// leaves that component unset.
const char* kModUpdateModel =
    "csys 5 rect 0 0 0 0 0 0\ncsys 6 rect 1 0 0 0 0 0 ref=5\ncsys 7 rect 2 0 0 0 0 0 ref=6\n"
    "material 1 E=1 nu=0.3\nmaterial 2 E=2 nu=0.3\n"
    "property 1 PLATE 1 1.0\nproperty 2 GAP 0\nproperty 3 BEAM 1 1.0\nproperty 4 MEMBRANE 1 1.0\n"
    "property 5 ROD 1 1.0\n"
    "node 1 0 0 0\nnode 2 1 0 0\nnode 3 1 1 0\nnode 4 0 1 0\nnode 5 0.5 0 0\nnode 6 1 0.5 0\nnode 7 0.5 1 0\n"
    "node 8 0 0.5 0\nnode 9 0 0 3\nnode 100 0 5 0\n"
    "element 1 PLATE Quad8 1 1 2 3 4 5 6 7 8\n"
    "element 2 ROD Line2 5 1 2\n"
    "element 3 BEAM Line2 3 1 9 orient=0,1,0\n"
    "loadset 1\nload 1 force 3 3 4 -\nload 1 force 4 2 - -\nload 1 temperature 2 50\n";

CsysRecord Csys(int32_t id)
{
    CsysRecord c{};
    EXPECT_TRUE(Db_Read(id, &c));
    return c;
}

TEST_F(ElemOpsTest, CoordinateSystemReferencesRefuseEveryCycle)
{
    Load(kModUpdateModel);
    // The rows build on each other. After 7 has been moved to 5, system 6 may refer to 7, which
    // gives 6 -> 7 -> 5. Only then would 7 -> 6 close a loop, although 7 was defined in 6 at the
    // start. Reordering the rows changes the expected results.
    const struct {
        int32_t system, reference;
        bool changed;
        const char* why;
    } cases[] = {
        {5, 5, false, "itself"},
        {5, 6, false, "6 is defined in 5"},
        {5, 7, false, "7 is defined in 6, which is defined in 5"},
        {7, 5, true, "no cycle"},
        {6, 7, true, "6 -> 7 -> 5 holds no cycle"},
        {7, 6, false, "6 is now defined in 7"},
    };
    for (const auto& c : cases) {
        // Remembered so that a refused call can be shown to leave the old reference in place.
        const int32_t before = Csys(c.system).refCsys;
        EXPECT_EQ(Mod_SetCsysReference(DBT_CSYS, MOD_REF_DEFINITION, c.system, c.reference), c.changed) << c.why;
        EXPECT_EQ(Csys(c.system).refCsys, c.changed ? c.reference : before) << c.why;
        if (!c.changed && c.system == c.reference) {
            EXPECT_NE(LastLine().find("can not reference itself"), std::string::npos) << LastLine();
        }
    }
    // The moved references must also have moved their counters from the old system to the new one.
    EXPECT_EQ(Problems(), "");
}

TEST_F(ElemOpsTest, NodeReferencesMoveTheirCountsAndAnUnchangedValueWritesNothing)
{
    Load(kModUpdateModel);
    // System 6 already refers to 5, so the counter does not start at 0 and the test looks at the
    // difference.
    const int32_t before5 = Csys(5).refCount[1];
    EXPECT_TRUE(Mod_SetCsysReference(DBT_NODE, MOD_REF_OUTPUT, 1, 5));
    EXPECT_EQ(Node(1).outCsys, 5);
    EXPECT_EQ(Csys(5).refCount[1], before5 + 1);
    // False here means that nothing had to change. Counting the same reference again would leave
    // the counter one too high.
    EXPECT_FALSE(Mod_SetCsysReference(DBT_NODE, MOD_REF_OUTPUT, 1, 5));
    EXPECT_EQ(Csys(5).refCount[1], before5 + 1);
    // Setting the reference and then clearing it has to raise and lower the counter of system 6 by
    // the same amount, which the consistency check confirms.
    EXPECT_TRUE(Mod_SetCsysReference(DBT_NODE, MOD_REF_DEFINITION, 2, 6));
    EXPECT_TRUE(Mod_SetCsysReference(DBT_NODE, MOD_REF_DEFINITION, 2, 0));
    EXPECT_EQ(Problems(), "");
}

TEST_F(ElemOpsTest, PropertyAndMaterialUpdatesCheckTheTypes)
{
    Load(kModUpdateModel);
    PropertyRecord p{};
    int32_t id = 2;
    EXPECT_FALSE(Mod_SetPropertyReference(DBT_PROPERTY, 2, 2, 0));  // a GAP takes no material
    EXPECT_NE(LastLine().find("No Material is required"), std::string::npos) << LastLine();
    // The refusal must come before anything is stored: the gap property still has no material.
    ASSERT_TRUE(Db_Read(id, &p));
    EXPECT_EQ(p.material, 0);
    EXPECT_TRUE(Mod_SetPropertyReference(DBT_PROPERTY, 1, 2, 0));
    // The last argument is the type of the property being assigned. It is compared with the type
    // of the element, which keeps its old property when the two differ.
    EXPECT_FALSE(Mod_SetPropertyReference(DBT_ELEMENT, 1, 3, ELEM_BEAM));  // a plate element, a beam property
    EXPECT_NE(LastLine().find("does not match"), std::string::npos) << LastLine();
    EXPECT_EQ(Element(1).property, 1);
    EXPECT_EQ(Problems(), "");
}

TEST_F(ElemOpsTest, ElementTypeUpdatesKeepTheOrderAndAskForAnOrientation)
{
    Load(kModUpdateModel);
    // Starts as true, so that a false afterwards must have been set by the call.
    bool needs = true;
    ASSERT_TRUE(Mod_SetElementType(1, 4, ELEM_MEMBRANE, &needs));
    EXPECT_FALSE(needs);
    // The linear type was asked for, but the element is a Quad8, so the parabolic form of the type
    // is stored and the midside nodes stay in their slots.
    EXPECT_EQ(Element(1).elemType, ELEM_MEMBRANE_PARABOLIC);
    EXPECT_EQ(Element(1).node[7], 8);
    // A beam has two end nodes and cannot take over an eight-node plate.
    EXPECT_FALSE(Mod_SetElementType(1, 3, ELEM_BEAM, &needs));
    EXPECT_NE(LastLine().find("not Compatible"), std::string::npos) << LastLine();
    // Rod and beam have the same two-node shape, so the change is allowed. A rod carries no
    // orientation, and the call reports that one is now needed without choosing it itself.
    ASSERT_TRUE(Mod_SetElementType(2, 3, ELEM_BEAM, &needs));
    EXPECT_TRUE(needs);
    ElementRecord rod = Element(2);
    // With true the default is also written to the stored element, as the read below shows. With
    // false, as in the next test, only the record passed in is filled.
    Elem_DefaultBeamOrientation(2, &rod, true);
    EXPECT_EQ(Element(2).orient[1], 1.0);
    EXPECT_EQ(Problems(), "");
}

TEST_F(ElemOpsTest, DefaultAndDerivedOrientationsOfLineElements)
{
    Load(kModUpdateModel);
    const struct {
        int32_t a, b;
        double v[3];
    } cases[] = {{1, 2, {0, 1, 0}}, {1, 9, {3, 0, 0}}, {1, 1, {0, 1, 0}}};
    for (const auto& c : cases) {
        ElementRecord e{};
        e.node[0] = c.a;
        e.node[1] = c.b;
        Elem_DefaultBeamOrientation(0, &e, false);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(e.orient[i], c.v[i]) << c.a << "-" << c.b << " component " << i;
    }
    ElementRecord beam = Element(3);
    // Node 100 lies at (0, 5, 0) and the beam starts at the origin, so the vector that replaces
    // the node is (0, 5, 0). The reference to the node is dropped, as the two ways of orienting
    // exclude each other here.
    beam.orientNode = 100;
    ASSERT_TRUE(Mod_OrientLineElement(&beam, MOD_ORIENT_EQUIVALENT, 0, nullptr));
    EXPECT_EQ(beam.orientNode, 0);
    EXPECT_EQ(beam.orient[1], 5.0);
    ElementRecord parallel = Element(3);
    parallel.orient[0] = 0;
    parallel.orient[1] = 0;
    parallel.orient[2] = 2;  // along the axis 1 -> 9
    ASSERT_TRUE(Mod_OrientLineElement(&parallel, MOD_ORIENT_PERPENDICULAR, 0, nullptr));
    // A vector along the axis has no perpendicular part, so the result is the zero vector. The
    // call still returns true, which means that a caller who needs a direction has to check the
    // length.
    EXPECT_EQ(parallel.orient[0] * parallel.orient[0] + parallel.orient[1] * parallel.orient[1] +
                  parallel.orient[2] * parallel.orient[2],
              0.0);
    ElementRecord rod = Element(2);
    // A rod has no orientation to set, so the call is refused even with a usable vector.
    EXPECT_FALSE(Mod_OrientLineElement(&rod, MOD_ORIENT_VECTOR, 0, beam.orient));
}

TEST_F(ElemOpsTest, ForceScalingActsOnTheLengthAlongTheLoadedComponents)
{
    Load(kModUpdateModel);
    Db_Header()->activeId[DBT_LOAD_SET] = 1;
    List({3, 4}, MOD_SELECTION);
    // The new length is m * length + a and the direction is kept. Force (3, 4, 0) has length 5 and
    // becomes 5 * 1 + 5 = 10, that is (6, 8, 0); the single component 2 becomes 7. The second row
    // starts from these results, so the order of the rows matters.
    const struct {
        double m, a;
        double first[3], second[3];
    } steps[] = {
        {1, 5, {6, 8, 0}, {7, 0, 0}},     // length 5 grows by 5 along (0.6, 0.8)
        {2, 0, {12, 16, 0}, {14, 0, 0}},  // doubled
    };
    for (const auto& s : steps) {
        bool skipped = false;
        ASSERT_TRUE(Mod_ScaleLoads(1, DBT_NODE, -1, s.m, s.a, &skipped));
        EXPECT_FALSE(skipped);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(Load(1, 1).value[i], s.first[i], 1e-12) << i;
            EXPECT_NEAR(Load(1, 2).value[i], s.second[i], 1e-12) << i;
        }
    }
    // A load made by expanding a load on geometry is left and reported.
    LoadRecord l = Load(1, 1);
    l.expanded = 1;
    int32_t key = 1;
    ASSERT_TRUE(Db_Write(key, &l, 1));
    bool skipped = false;
    // The factor 0 with the addend 1 sets the length to 1 whatever it was. The first load keeps
    // its 12, while the second goes from 14 to 1. The call still returns true; only the flag tells
    // that a load was passed over.
    ASSERT_TRUE(Mod_ScaleLoads(1, DBT_NODE, -1, 0, 1, &skipped));
    EXPECT_TRUE(skipped);
    EXPECT_NEAR(Load(1, 1).value[0], 12, 1e-12);
    EXPECT_NEAR(Load(1, 2).value[0], 1, 1e-12);
    // Nodal temperatures scale through their own records.
    List({2}, MOD_SELECTION);
    // The temperature of node 2 is stored under the node's ID and not under a load ID, and 50 * 2
    // + 1 gives 101.
    ASSERT_TRUE(Mod_ScaleLoads(9, DBT_NODE, -1, 2, 1, &skipped));
    TemperatureRecord t{};
    key = 2;
    ASSERT_TRUE(Db_Read(key, &t, 1));
    EXPECT_EQ(t.temperature, 101);
    Mod_EndUpdate();
    EXPECT_EQ(Problems(), "");
}

TEST_F(ElemOpsTest, LoadPhaseReachesDynamicLoadsOnly)
{
    Load(kModUpdateModel);
    Db_Header()->activeId[DBT_LOAD_SET] = 1;
    PutFaceLoad(1, 13, 44, 1, 1, 2.0);  // heat flux on an element: thermal, never phased here
    PutFaceLoad(1, 14, 42, 1, 1, 2.0);
    List({3, 4}, MOD_SELECTION);
    // False is not a failure here, since the phase was stored all the same. It lands in value[4]
    // of the load.
    EXPECT_FALSE(Mod_SetLoadPhase(DBT_NODE, 30, false));
    EXPECT_EQ(Load(1, 1).value[4], 30);
    // The same list now holds an element ID, and the entity type passed to the call says how to
    // read it.
    List({1}, MOD_SELECTION);
    Mod_SetLoadPhase(DBT_ELEMENT, 45, false);
    EXPECT_EQ(Load(1, 13).value[4], 0);
    EXPECT_EQ(Load(1, 14).value[4], 45);
    Mod_EndUpdate();
}

TEST_F(ElemOpsTest, CornerThicknessesBecomeOnePropertyPerCombination)
{
    std::string text = "material 1 E=1 nu=0.3\nproperty 99999990 PLATE 1 1.0\n";
    // The node IDs rise in steps of two in each row, so that an equation of the ID gives
    // neighbouring corners clearly different values in the second half of the test.
    for (int i = 0; i <= 10; ++i) text += "node " + std::to_string(100 + 2 * i) + " " + std::to_string(i) + " 0 0\n";
    for (int i = 0; i <= 10; ++i) text += "node " + std::to_string(200 + 2 * i) + " " + std::to_string(i) + " 1 0\n";
    for (int i = 0; i < 10; ++i)
        text += "element " + std::to_string(i + 1) + " PLATE Quad4 99999990 " + std::to_string(100 + 2 * i) + " " +
                std::to_string(102 + 2 * i) + " " + std::to_string(202 + 2 * i) + " " + std::to_string(200 + 2 * i) +
                "\n";
    Load(text);
    // Ten plates, thicknesses that round to two combinations; the old property's ID is near the top.
    for (int32_t el = 1; el <= 10; ++el) {
        CornerThicknessRecord c{};
        // Entry 0 holds the ID of the property to start from, entries 1 to 4 the corner
        // thicknesses. Elements 1 to 4 differ by about 1e-12, far below the tolerance of 1e-8, and
        // so must fall into one combination.
        c.value[0] = 99999990;
        for (int k = 1; k <= 4; ++k) c.value[k] = el <= 4 ? 1.0 + 1e-12 * el : 2.0;
        int32_t key = el;
        ASSERT_TRUE(Db_Write(key, &c, 1));
    }
    Mod_ExpandVariableThickness(1, 1e-8);
    EXPECT_NE(LastLine().find("Updated 10 "), std::string::npos) << LastLine();
    EXPECT_NE(LastLine().find("Created 2 "), std::string::npos) << LastLine();
    EXPECT_EQ(Element(1).property, Element(4).property);
    EXPECT_EQ(Element(5).property, Element(10).property);
    EXPECT_NE(Element(1).property, Element(10).property);
    PropertyRecord p{};
    int32_t id = Element(10).property;
    ASSERT_TRUE(Db_Read(id, &p));
    EXPECT_EQ(p.value[2], 2.0);
    // Elements 5 to 10 share the second property, which makes six references.
    EXPECT_EQ(p.refCount[1], 6);
    // The corner records are used up by the call; none may be left for a later one to apply again.
    EXPECT_EQ(Db_NextSet(0, DBT_CORNER_THICKNESS, DB_SEEK_AT_OR_AFTER, ID_MIN) <= ID_MAX, false);
    EXPECT_EQ(Problems(), "");

    // An equation of the node ID, rounded to the tolerance grid: element 3 has the nodes 104, 106,
    // 206 and 204, whose 1.04, 1.06, 2.06 and 2.04 become 1.0, 1.1, 2.1 and 2.0.
    List({3}, MOD_SELECTION);
    VariableThicknessParams v;
    v.betweenNodes = false;
    // The term !i stands for the node ID, so each corner gets its own value from the same text.
    std::snprintf(v.equation, sizeof v.equation, "!i*0.01");
    v.tolerance = 0.1;
    v.minimum = 0.1;
    v.maximum = 9.99e30;
    ASSERT_TRUE(Mod_ApplyVariableThickness(v));
    // Read again, because the element has been moved to another property than the one checked
    // above.
    id = Element(3).property;
    ASSERT_TRUE(Db_Read(id, &p));
    // The thicknesses follow the element's corner order, which is why 2.1 of node 206 comes before
    // 2.0 of node 204.
    const double expected[4] = {1.0, 1.1, 2.1, 2.0};
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(p.value[k], expected[k], 1e-9) << k;
    Mod_EndUpdate();
    EXPECT_EQ(Problems(), "");
}

}  // namespace

namespace {

TEST_F(ElemOpsTest, CurveReversalAndSplineOrderRefuseWhatTheyCannotDo)
{
    Load("point 1 0 0 0\npoint 2 2 0 0\npoint 3 2 2 0\npoint 4 0 2 0\npoint 5 5 0 0\npoint 6 6 0 0\n"
         "point 7 7 1 0\npoint 8 8 0 0\n"
         "line 1 1 2\nline 2 2 3\nline 3 3 4\nline 4 4 1\nline 5 5 6\nsurface 1 0 1 2 3 4\n");
    // A cubic B-spline over points 5 to 8.
    CurveRecord c;
    Ent_InitCurve(&c, CURVE_BSPLINE, 0, 0, 0, 0, 0);
    BsplineRecord b{};
    // Order 4 is one more than the degree, and 4 points are the fewest such a spline can have.
    b.order = 4;
    b.count = 4;
    for (int i = 0; i < 4; ++i) b.point[i] = 5 + i;
    Spline_UniformKnots(true, &b);
    ASSERT_TRUE(Ent_StoreCurve(6, &c, &b, false));

    const int32_t curves[] = {1, 5, 6};
    // The return value counts the curves that were reversed. A refused curve does not stop the
    // loop, so 5 and 6 are handled although curve 1 comes first.
    EXPECT_EQ(Mod_ReverseCurves(curves, 3), 2);  // line 1 bounds the surface
    EXPECT_NE(LastLine().find("Curve 1. Curves can only be reversed"), std::string::npos);
    CurveRecord line{};
    int32_t key = 5;
    ASSERT_TRUE(Db_Read(key, &line));
    // For a line, reversal swaps the end points; for the spline the control points themselves are
    // stored in reverse order, so point 8 comes first.
    EXPECT_EQ(line.point[0], 6);
    BsplineRecord reversed{};
    key = 6;
    ASSERT_TRUE(Db_Read(key, &reversed));
    EXPECT_EQ(reversed.point[0], 8);

    const int32_t spline[] = {6, 5};
    // The order cannot exceed the number of control points, so 5 is lowered to 4 and reported, and
    // the curve still counts as changed.
    EXPECT_EQ(Mod_SetSplineOrder(spline, 2, 5), 1);  // the line has no B-spline
    EXPECT_NE(LastLine().find("Set to 4 for Curve 6"), std::string::npos) << LastLine();
    ASSERT_TRUE(Db_Read(key, &reversed));
    EXPECT_EQ(reversed.order, 4);
    // A count of 1 leaves the line out of the list.
    EXPECT_EQ(Mod_SetSplineOrder(spline, 1, 3), 1);
    ASSERT_TRUE(Db_Read(key, &reversed));
    EXPECT_EQ(reversed.order, 3);
    EXPECT_EQ(reversed.knot[0], 0.0);
    // A lower order needs new knots. Their number is points plus order, here 4 + 3 = 7, so index 6
    // is the last one and must hold the end of the 0 to 1 range. The old spline had 8, and its
    // knots would not fit.
    EXPECT_EQ(reversed.knot[6], 1.0);
    EXPECT_EQ(Problems(), "");
}

}  // namespace
