// Element type and topology tables: default topologies, linear and parabolic twins, node slots.
#include <gtest/gtest.h>

#include "core/records/element_record.h"
#include "entities/elements/elem_types.h"

namespace {

// Checks the element type and topology lookups against tables of expected values, without a model
// or fixture. The tests cover the default topology of a type, the switch between linear and
// parabolic twins, the slots a topology occupies, and the corners on either side of a midside
// slot. Inputs that are out of range or have no entry are included, and must give the neutral
// answer.
TEST(ElemTypes, DefaultTopologyOfEveryType)
{
    struct Case {
        int32_t type, topology;
    } cases[] = {
        {ELEM_NONE, TOPO_NONE},
        {ELEM_ROD, TOPO_LINE2},
        {ELEM_GAP, TOPO_LINE2},
        {ELEM_PLOT_ONLY, TOPO_LINE2},
        {ELEM_SHEAR, TOPO_QUAD4},
        {ELEM_AXISYMMETRIC_PARABOLIC, TOPO_QUAD4},
        {ELEM_SOLID, TOPO_BRICK8},
        {ELEM_SOLID_PARABOLIC, TOPO_BRICK8},
        {ELEM_MASS, TOPO_POINT1},
        {ELEM_MASS_MATRIX, TOPO_POINT1},
        {ELEM_RIGID, TOPO_RIGID},
        {ELEM_STIFFNESS_MATRIX, TOPO_LINE2},
        {ELEM_CURVED_TUBE, TOPO_LINE2},
        {ELEM_PLOT_PLANAR, TOPO_QUAD4},
        {ELEM_SLIDE_LINE, TOPO_NONE},
        {ELEM_CONTACT_PAIR, TOPO_CONTACT},
        {35, TOPO_NONE},
        {-1, TOPO_NONE},
    };
    for (const Case& c : cases) EXPECT_EQ(Elem_DefaultTopology(c.type), c.topology) << "type " << c.type;
}

TEST(ElemTypes, ParabolicSwitchBothWays)
{
    // Types 11 and 25 have the parabolic twins 12 and 26. Switching up a type without a twin
    // returns false and leaves it alone, also for 0 and 40. Switching down succeeds even for types
    // such as 5, which are not parabolic to begin with.
    struct Case {
        int32_t type;
        bool parabolic;
        int32_t after;
        bool result;
    } cases[] = {
        {11, true, 12, true},  {25, true, 26, true},  {12, true, 12, true},  {26, true, 26, true},
        {1, true, 1, false},   {10, true, 10, false}, {27, true, 27, false}, {34, true, 34, false},
        {0, true, 0, false},   {40, true, 40, false}, {12, false, 11, true}, {26, false, 25, true},
        {11, false, 11, true}, {5, false, 5, true},   {28, false, 28, true},
    };
    for (const Case& c : cases) {
        int32_t t = c.type;
        EXPECT_EQ(Elem_SetParabolic(&t, c.parabolic), c.result) << c.type << (c.parabolic ? " up" : " down");
        EXPECT_EQ(t, c.after) << c.type << (c.parabolic ? " up" : " down");
    }
}

TEST(ElemTypes, CornerAndNodeSlotsOfEveryTopology)
{
    // The counts are slots, not nodes. A four-node tetrahedron reports 5 corner slots because slot
    // 3 is a gap and its apex sits in slot 4; with its midside nodes, the last of them in slot 14,
    // it reports 15.
    struct Case {
        int32_t topology, corners;
        uint8_t gap;
        int32_t nodes;
    } cases[] = {
        {TOPO_LINE2, 2, 0, 2},    {TOPO_LINE3, 0, 0, 0},  {TOPO_TRIA3, 3, 0, 3},    {TOPO_TRIA6, 3, 0, 7},
        {TOPO_QUAD4, 4, 0, 4},    {TOPO_QUAD8, 4, 0, 8},  {TOPO_TETRA4, 5, 1, 5},   {TOPO_WEDGE6, 7, 1, 7},
        {TOPO_BRICK8, 8, 0, 8},   {TOPO_POINT1, 1, 0, 1}, {TOPO_TETRA10, 5, 1, 15}, {TOPO_WEDGE15, 7, 1, 19},
        {TOPO_BRICK20, 8, 0, 20}, {TOPO_RIGID, 1, 0, 1},  {TOPO_PYRAMID, 0, 0, 0},  {TOPO_MASTER_SLAVE, 0, 0, 0},
        {TOPO_CONTACT, 0, 0, 0},  {TOPO_NONE, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Neither expected value is 9, so the function has to write the gap flag even for
        // topologies where it returns 0.
        uint8_t gap = 9;
        EXPECT_EQ(Elem_CornerSlots(c.topology, &gap), c.corners) << "topology " << c.topology;
        EXPECT_EQ(gap, c.gap) << "topology " << c.topology;
        EXPECT_EQ(Elem_NodeSlots(c.topology), c.nodes) << "topology " << c.topology;
    }
    EXPECT_FALSE(Elem_IsCornerSlot(TOPO_TETRA4, 3));
    EXPECT_TRUE(Elem_IsCornerSlot(TOPO_TETRA4, 4));
    EXPECT_FALSE(Elem_IsCornerSlot(TOPO_WEDGE15, 8));
}

TEST(ElemTypes, MidsideSlotsSitBetweenCornersOfTheirEdge)
{
    int32_t slot[ELEM_NODE_SLOTS], a[ELEM_NODE_SLOTS], b[ELEM_NODE_SLOTS];
    // Index 4 is the first upright edge, slot 12 between corners 0 and 4. Index 11 closes the top
    // face from corner 7 back to 4.
    ASSERT_EQ(Elem_MidsideSlots(TOPO_BRICK20, slot, a, b), 12);
    EXPECT_EQ(slot[4], 12);
    EXPECT_EQ(a[4], 0);
    EXPECT_EQ(b[4], 4);
    EXPECT_EQ(slot[11], 19);
    EXPECT_EQ(a[11], 7);
    EXPECT_EQ(b[11], 4);
    // The wedge leaves slot 11 empty, so its midside slots run 8, 9, 10, 12, 13, 14 and index 5 is
    // slot 14, between corners 2 and 6.
    ASSERT_EQ(Elem_MidsideSlots(TOPO_WEDGE15, slot, a, b), 9);
    EXPECT_EQ(slot[5], 14);
    EXPECT_EQ(b[5], 6);
    EXPECT_EQ(Elem_MidsideSlots(TOPO_QUAD4, slot, a, b), 0);
}

}  // namespace
