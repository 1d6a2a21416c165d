// Element definition checks: node slots, coincident nodes, inverted and twisted solids and
// quadrilaterals, line orientation, rigid and slide-line node lists, contact pairs, property types;
// the centroid and the shape measures.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/lists/id_list_records.h"
#include "core/records/element_record.h"
#include "entities/elements/elem_check.h"
#include "entities/elements/elem_types.h"
#include "core/records/property_record.h"
#include "core/records/contact_record.h"
#include "tests/entities/entity_fixture.h"

namespace {

struct P {
    double x, y, z;
};

// Unit cube corners: bottom 1-4 anticlockwise seen from above, top 5-8 above them.
const P kCube[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};

class ElemCheckTest : public EntityTest {
protected:
    int32_t nextNode = 100;

    void SetUp() override
    {
        EntityTest::SetUp();
        for (int32_t i = 0; i < 8; ++i) Node(i + 1, kCube[i].x, kCube[i].y, kCube[i].z);
        Node(9, 0, 0, -1);      // below the cube's bottom
        Node(10, 1e-9, 0, 0);   // coincides with node 1
        Node(11, 0.5, 0.5, 0);  // inside the bottom face
        PropertyRecord gap;     // a gap property oriented by its coordinate system
        memset(&gap, 0, sizeof gap);
        gap.propType = ELEM_GAP;
        gap.optionA = 1;
        ASSERT_TRUE(Put(DBT_PROPERTY, 1, 3, &gap));
        Msg_SetErrorOccurred(false);
    }
    // A new node at the midpoint of two existing nodes.
    int32_t Mid(int32_t a, int32_t b)
    {
        NodeRecord na, nb;
        Get(DBT_NODE, 1, a, &na);
        Get(DBT_NODE, 1, b, &nb);
        Node(nextNode, 0.5 * (na.x + nb.x), 0.5 * (na.y + nb.y), 0.5 * (na.z + nb.z));
        return nextNode++;
    }
    static ElementRecord Elem(int32_t type, int32_t topology, std::vector<int32_t> slots)
    {
        ElementRecord e;
        memset(&e, 0, sizeof e);
        e.elemType = type;
        e.topology = topology;
        for (size_t k = 0; k < slots.size(); ++k) e.node[k] = slots[k];
        return e;
    }
    // Readers and meshers: report failures, repair, report notices; no box, no questions, no property.
    static bool ReaderCheck(ElementRecord* e, bool fix = true)
    {
        return Elem_CheckDefinition(0, 1, e, true, false, fix, true, false, false);
    }
    static std::vector<int32_t> Slots(const ElementRecord& e, int32_t n)
    {
        return std::vector<int32_t>(e.node, e.node + n);
    }
};

struct SlotCase {
    const char* name;
    int32_t type, topology;
    std::vector<int32_t> slots;
    bool fix;
    bool pass;
    int32_t lines;               // lines printed
    bool error;                  // an error was recorded
    std::vector<int32_t> after;  // slots afterwards (empty: unchanged)
};

TEST_F(ElemCheckTest, CasesOfSlotsCoincidentNodesAndInvertedSolids)
{
    const SlotCase cases[] = {
        {"good brick", ELEM_SOLID, TOPO_BRICK8, {1, 2, 3, 4, 5, 6, 7, 8}, true, true, 0, false, {}},
        {"good tetra", ELEM_SOLID, TOPO_TETRA4, {1, 2, 4, 0, 5}, true, true, 0, false, {}},
        {"good wedge", ELEM_SOLID, TOPO_WEDGE6, {1, 2, 4, 0, 5, 6, 8}, true, true, 0, false, {}},
        {"good quad", ELEM_PLATE, TOPO_QUAD4, {1, 2, 3, 4}, true, true, 0, false, {}},
        {"node twice", ELEM_PLATE, TOPO_QUAD4, {1, 2, 3, 1}, true, false, 1, true, {}},
        {"empty corner", ELEM_PLATE, TOPO_TRIA3, {1, 0, 3}, true, false, 1, true, {}},
        {"missing node", ELEM_PLATE, TOPO_TRIA3, {1, 2, 77}, true, false, 1, true, {}},
        {"stray slot 3 of a tetra", ELEM_SOLID, TOPO_TETRA4, {1, 2, 4, 3, 5}, true, false, 1, true, {}},
        {"stray slot of a quad", ELEM_PLATE, TOPO_QUAD4, {1, 2, 3, 4, 0, 0, 0, 0, 5}, true, false, 1, true, {}},
        {"coincident rod", ELEM_ROD, TOPO_LINE2, {1, 10}, true, false, 1, true, {}},
        {"coincident gap warns", ELEM_GAP, TOPO_LINE2, {1, 10}, true, true, 1, false, {}},
        {"coincident link warns", ELEM_LINK, TOPO_LINE2, {10, 1}, true, true, 1, false, {}},
        {"coincident quad corners", ELEM_PLATE, TOPO_QUAD4, {1, 10, 3, 4}, true, false, 1, true, {}},
        {"flat tetra", ELEM_SOLID, TOPO_TETRA4, {1, 2, 4, 0, 11}, true, false, 2, true, {}},
        {"inverted tetra", ELEM_SOLID, TOPO_TETRA4, {1, 2, 4, 0, 9}, true, true, 1, true, {1, 4, 2, 0, 9}},
        {"inverted brick",
         ELEM_SOLID,
         TOPO_BRICK8,
         {5, 6, 7, 8, 1, 2, 3, 4},
         true,
         true,
         1,
         true,
         {1, 2, 3, 4, 5, 6, 7, 8}},
        {"inverted brick, no fix", ELEM_SOLID, TOPO_BRICK8, {5, 6, 7, 8, 1, 2, 3, 4}, false, true, 1, true, {}},
        {"inverted wedge", ELEM_SOLID, TOPO_WEDGE6, {5, 6, 8, 0, 1, 2, 4}, true, true, 1, true, {1, 2, 4, 0, 5, 6, 8}},
        {"bow tie", ELEM_PLATE, TOPO_QUAD4, {1, 2, 4, 3}, true, true, 1, true, {1, 2, 3, 4}},
        {"bow tie, no fix", ELEM_PLATE, TOPO_QUAD4, {1, 2, 4, 3}, false, false, 1, true, {}},
        {"twisted brick top",
         ELEM_SOLID,
         TOPO_BRICK8,
         {1, 2, 3, 4, 6, 5, 7, 8},
         true,
         true,
         1,
         true,
         {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    // Every case the same with the positions read from the records and from a held table.
    for (const bool held : {false, true}) {
        if (held) ASSERT_TRUE(Elem_HoldNodePositions());
        for (const SlotCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (held ? ", positions held" : ""));
            ElementRecord e = Elem(c.type, c.topology, c.slots);
            if (c.type == ELEM_GAP) e.property = 3;
            const ElementRecord before = e;
            Msg_SetErrorOccurred(false);
            const int32_t lines = Msg_LineCount();
            EXPECT_EQ(ReaderCheck(&e, c.fix), c.pass);
            EXPECT_EQ(Msg_LineCount() - lines, c.lines);
            EXPECT_EQ(Msg_ErrorOccurred(), c.error);
            if (c.after.empty()) EXPECT_EQ(Slots(e, ELEM_NODE_SLOTS), Slots(before, ELEM_NODE_SLOTS));
            else EXPECT_EQ(Slots(e, static_cast<int32_t>(c.after.size())), c.after);
            if (c.pass && c.fix) {
                // What a repair leaves behind passes the check without repairs and without notices.
                const int32_t again = Msg_LineCount();
                ElementRecord copy = e;
                EXPECT_TRUE(ReaderCheck(&copy, false));
                if (c.type != ELEM_GAP && c.type != ELEM_LINK) {
                    EXPECT_EQ(Msg_LineCount(), again);
                }
            }
        }
    }
    Elem_ReleaseNodePositions();
}

// Held positions serve the nodes there were when they were taken: a node made later is read from
// its record, a released hold serves none, and IDs far sparser than the nodes are not held.
TEST_F(ElemCheckTest, HeldPositionsServeOnlyTheNodesOfTheHold)
{
    ASSERT_TRUE(Elem_HoldNodePositions());
    double p[3] = {0, 0, 0};
    ASSERT_TRUE(Elem_HeldNodePosition(7, p));
    EXPECT_EQ(p[0], 1.0);
    EXPECT_EQ(p[2], 1.0);
    Node(50, 0, 0, 1);  // above node 1: with (0, 0, 0) in its place the tetra would be flat
    EXPECT_FALSE(Elem_HeldNodePosition(50, p));
    ElementRecord tetra = Elem(ELEM_SOLID, TOPO_TETRA4, {1, 2, 4, 0, 50});
    EXPECT_TRUE(ReaderCheck(&tetra));
    EXPECT_EQ(Slots(tetra, 5), (std::vector<int32_t>{1, 2, 4, 0, 50}));
    Elem_ReleaseNodePositions();
    EXPECT_FALSE(Elem_HeldNodePosition(7, p));

    Node(9000000, 0, 0, 0);
    EXPECT_FALSE(Elem_HoldNodePositions());
    EXPECT_FALSE(Elem_HeldNodePosition(7, p));
}

TEST_F(ElemCheckTest, ParabolicSolidsWithAndWithoutMidsideNodes)
{
    // Brick20 with every midside node at its edge's midpoint.
    const int32_t b[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const int32_t edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {1, 5},
                                  {2, 6}, {3, 7}, {4, 5}, {5, 6}, {6, 7}, {7, 4}};
    std::vector<int32_t> slots(b, b + 8);
    for (const auto& ed : edges) slots.push_back(Mid(b[ed[0]], b[ed[1]]));
    ElementRecord brick = Elem(ELEM_SOLID_PARABOLIC, TOPO_BRICK20, slots);
    EXPECT_TRUE(ReaderCheck(&brick, false));

    // The same brick upside down: faces and midsides are exchanged together.
    std::vector<int32_t> flipped = {5, 6, 7, 8, 1, 2, 3, 4};
    for (int k = 16; k < 20; ++k) flipped.push_back(slots[k]);
    for (int k = 12; k < 16; ++k) flipped.push_back(slots[k]);
    for (int k = 8; k < 12; ++k) flipped.push_back(slots[k]);
    ElementRecord upside = Elem(ELEM_SOLID_PARABOLIC, TOPO_BRICK20, flipped);
    EXPECT_TRUE(ReaderCheck(&upside, true));
    EXPECT_EQ(Slots(upside, 20), slots);

    // Tetra10 and Tria6 with every midside omitted are checked straight-sided.
    ElementRecord tetra = Elem(ELEM_SOLID_PARABOLIC, TOPO_TETRA10, {1, 2, 4, 0, 5});
    EXPECT_TRUE(ReaderCheck(&tetra, false));
    ElementRecord tria = Elem(ELEM_PLATE_PARABOLIC, TOPO_TRIA6, {1, 2, 3});
    EXPECT_TRUE(ReaderCheck(&tria, false));

    // A Tria6 whose midside node lies across the opposite corner is twisted.
    ElementRecord bent = Elem(ELEM_PLATE_PARABOLIC, TOPO_TRIA6, {1, 2, 4, 0, 7});
    EXPECT_FALSE(ReaderCheck(&bent, false));
}

TEST_F(ElemCheckTest, StraySlotAndMissingNodeAreRepairedOnlyWhenTheUserAgrees)
{
    InstallHooks();
    ElementRecord e = Elem(ELEM_SOLID, TOPO_TETRA4, {1, 2, 4, 3, 5});
    answers() = {ENT_ASK_YES};
    EXPECT_TRUE(Elem_CheckDefinition(0, 1, &e, true, true, true, true, true, false));
    EXPECT_EQ(asked(), std::deque<int32_t>{15009});
    EXPECT_EQ(e.node[3], 0);

    e = Elem(ELEM_SOLID, TOPO_TETRA4, {1, 2, 4, 3, 5});
    asked().clear();
    answers() = {ENT_ASK_NO};
    EXPECT_FALSE(Elem_CheckDefinition(0, 1, &e, true, true, true, true, true, false));
    EXPECT_EQ(e.node[3], 3);

    // A missing node is created through the node editor and shown in the dialog's field.
    static int32_t shownField = 0, shownValue = 0;
    EntityHooks hooks{};
    hooks.editNode = [](uint32_t, int32_t* id) {
        NodeRecord n;
        memset(&n, 0, sizeof n);
        n.x = 0;
        n.y = 0;
        n.z = 2;
        *id = Db_Header()->nextFreeId[DBT_NODE];
        return Db_Write(*id, &n, 1);
    };
    hooks.setDialogInt = [](uint32_t, int32_t control, int32_t value) {
        shownField = control;
        shownValue = value;
    };
    InstallHooks(hooks);
    asked().clear();
    answers() = {ENT_ASK_YES};
    e = Elem(ELEM_SOLID, TOPO_TETRA4, {1, 2, 4, 0, 555});
    EXPECT_TRUE(Elem_CheckDefinition(7, 1, &e, true, true, true, true, true, false));
    EXPECT_EQ(asked(), std::deque<int32_t>{15008});
    EXPECT_EQ(e.node[4], 555);
    EXPECT_EQ(shownField, 11105);
    EXPECT_EQ(shownValue, 555);
    NodeRecord made;
    ASSERT_TRUE(Get(DBT_NODE, 1, 555, &made));
    EXPECT_EQ(made.z, 2.0);
}

TEST_F(ElemCheckTest, LineOrientation)
{
    struct Case {
        const char* name;
        int32_t type;
        double orient[3];
        int32_t orientNode;
        bool pass;
    } cases[] = {
        {"beam along its axis", ELEM_BEAM, {1, 0, 0}, 0, false},
        {"beam across", ELEM_BEAM, {0, 1, 0}, 0, true},
        {"bar with orientation node on the axis", ELEM_BAR, {0, 0, 0}, 2, false},
        {"bar with orientation node off the axis", ELEM_BAR, {0, 0, 0}, 4, true},
        {"rod needs none", ELEM_ROD, {0, 0, 0}, 0, true},
        {"curved tube without vector", ELEM_CURVED_TUBE, {0, 0, 0}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ElementRecord e = Elem(c.type, TOPO_LINE2, {1, 2});
        memcpy(e.orient, c.orient, sizeof c.orient);
        e.orientNode = c.orientNode;
        EXPECT_EQ(ReaderCheck(&e), c.pass);
    }
    // Offsets move the axis: an orientation vector along the offset axis is collinear.
    ElementRecord off = Elem(ELEM_BEAM, TOPO_LINE2, {1, 2});
    off.offsetB[1] = 1.0;  // axis from (0,0,0) to (1,1,0)
    off.orient[0] = 1.0;
    off.orient[1] = 1.0;
    EXPECT_FALSE(ReaderCheck(&off));

    // A gap is oriented by its property's coordinate system when the property says so.
    PropertyRecord prop;
    ASSERT_TRUE(Get(DBT_PROPERTY, 1, 3, &prop));
    ElementRecord gap = Elem(ELEM_GAP, TOPO_LINE2, {1, 2});
    gap.property = 3;
    EXPECT_TRUE(ReaderCheck(&gap));
    prop.optionA = 0;
    ASSERT_TRUE(Put(DBT_PROPERTY, 1, 3, &prop));
    EXPECT_FALSE(ReaderCheck(&gap));
}

TEST_F(ElemCheckTest, PropertyTypeMustMatchTheElementType)
{
    PropertyRecord prop;
    memset(&prop, 0, sizeof prop);
    prop.propType = ELEM_PLATE;
    ASSERT_TRUE(Put(DBT_PROPERTY, 1, 4, &prop));
    ElementRecord e = Elem(ELEM_PLATE_PARABOLIC, TOPO_QUAD8, {1, 2, 3, 4});
    e.property = 4;
    EXPECT_TRUE(Elem_CheckDefinition(0, 1, &e, true, false, true, true, false, true));
    e.elemType = ELEM_MEMBRANE;
    const int32_t lines = Msg_LineCount();
    EXPECT_FALSE(Elem_CheckDefinition(0, 1, &e, true, false, true, true, false, true));
    EXPECT_EQ(Msg_LineCount(), lines + 1);
    e.property = 5;  // no such property: fails without a message
    EXPECT_FALSE(Elem_CheckDefinition(0, 1, &e, true, false, true, true, false, true));
    EXPECT_EQ(Msg_LineCount(), lines + 1);
    ElementRecord plot = Elem(ELEM_PLOT_ONLY, TOPO_LINE2, {1, 2});  // needs no property
    EXPECT_TRUE(Elem_CheckDefinition(0, 1, &plot, true, false, true, true, false, true));

    struct Case {
        int32_t prop, elem;
        bool ok;
    } cases[] = {{11, 12, true},  {12, 11, true}, {26, 25, true}, {12, 13, false},
                 {10, 11, false}, {5, 5, true},   {2, 5, false}};
    for (const Case& c : cases)
        EXPECT_EQ(Elem_TypesCompatible(c.prop, c.elem, false, true), c.ok) << c.prop << "/" << c.elem;
}

TEST_F(ElemCheckTest, RigidSlideLineAndContactPairLists)
{
    auto row = [](int32_t set, int32_t entry, int32_t node) {
        NodeListEntry r;
        memset(&r, 0, sizeof r);
        r.node = node;
        ASSERT_TRUE(Put(DBT_ID_TABLE, set, entry, &r));
    };
    ElementRecord rigid = Elem(ELEM_RIGID, TOPO_RIGID, {1});
    EXPECT_FALSE(ReaderCheck(&rigid));  // no dependent nodes
    row(40, 1, 2);
    row(40, 2, 1);
    rigid.nodeListA = 40;
    EXPECT_FALSE(ReaderCheck(&rigid));  // independent node among the dependent ones
    rigid.releaseB[0] = 1;              // an interpolation element may name it
    EXPECT_TRUE(ReaderCheck(&rigid));

    ElementRecord slide = Elem(ELEM_SLIDE_LINE, TOPO_MASTER_SLAVE, {});
    EXPECT_FALSE(ReaderCheck(&slide));
    row(41, 1, 1);  // master 1 -> 2 along +x
    row(41, 2, 2);
    row(42, 1, 5);  // slave 5 -> 6 along +x: reversed order expected, so ask
    row(42, 2, 6);
    row(42, 3, 2);  // node 2 is also a master
    slide.nodeListA = 41;
    slide.nodeListB = 42;
    EXPECT_FALSE(ReaderCheck(&slide));
    int32_t third = 3;
    ASSERT_TRUE(Db_Delete(DBT_ID_TABLE, third, 42));
    InstallHooks();
    answers() = {ENT_ASK_YES};
    EXPECT_TRUE(Elem_CheckDefinition(0, 1, &slide, true, false, true, true, true, false));
    EXPECT_EQ(asked(), std::deque<int32_t>{15107});
    NodeListEntry first;
    ASSERT_TRUE(Get(DBT_ID_TABLE, 42, 1, &first));
    EXPECT_EQ(first.node, 6);
    asked().clear();
    EXPECT_TRUE(Elem_CheckDefinition(0, 1, &slide, true, false, true, true, true, false));
    EXPECT_TRUE(asked().empty());  // now in the expected order

    ElementRecord pair = Elem(ELEM_CONTACT_PAIR, TOPO_CONTACT, {});
    Blank(DBT_CONTACT_SEGMENT, 1);
    Blank(DBT_CONTACT_SEGMENT, 2);
    pair.masterSegment = 1;
    pair.slaveSegment = 2;
    ContactSegmentEntry entry;
    memset(&entry, 0, sizeof entry);
    entry.entityType = DBT_NODE;
    entry.entity = 1;
    ASSERT_TRUE(Put(DBT_CONTACT_ENTRY, 1, 1, &entry));
    EXPECT_FALSE(ReaderCheck(&pair));  // segment 2 has no entries
    ASSERT_TRUE(Put(DBT_CONTACT_ENTRY, 2, 1, &entry));
    EXPECT_TRUE(ReaderCheck(&pair));
}

TEST_F(ElemCheckTest, CentroidAndShapeMeasures)
{
    double x, y, z;
    ElementRecord brick = Elem(ELEM_SOLID, TOPO_BRICK8, {1, 2, 3, 4, 5, 6, 7, 8});
    ASSERT_TRUE(Elem_Centroid(0, &brick, &x, &y, &z));
    EXPECT_DOUBLE_EQ(x, 0.5);
    EXPECT_DOUBLE_EQ(y, 0.5);
    EXPECT_DOUBLE_EQ(z, 0.5);
    ElementRecord tria6 = Elem(ELEM_PLATE_PARABOLIC, TOPO_TRIA6, {1, 2, 4, 0, 7, 7, 7});  // midsides ignored
    ASSERT_TRUE(Elem_Centroid(0, &tria6, &x, &y, &z));
    EXPECT_DOUBLE_EQ(x, 1.0 / 3);
    EXPECT_DOUBLE_EQ(z, 0.0);
    ASSERT_TRUE(Put(DBT_ELEMENT, 1, 3, &brick));
    ASSERT_TRUE(Elem_Centroid(3, nullptr, &x, &y, &z));
    EXPECT_DOUBLE_EQ(z, 0.5);
    EXPECT_FALSE(Elem_Centroid(4, nullptr, &x, &y, &z));
    ElementRecord line3 = Elem(ELEM_ROD, TOPO_LINE3, {1, 2, 3});
    EXPECT_FALSE(Elem_Centroid(0, &line3, &x, &y, &z));

    ElementRecord quad = Elem(ELEM_PLATE, TOPO_QUAD4, {1, 2, 3, 4});
    EXPECT_TRUE(Elem_QuadIsConvex(&quad));
    Node(12, 0.8, 0.2, 0);  // pushes the fourth corner inside: a dart
    ElementRecord dart = Elem(ELEM_PLATE, TOPO_QUAD4, {1, 2, 3, 12});
    EXPECT_FALSE(Elem_QuadIsConvex(&dart));

    Node(13, 0.5, std::sqrt(3.0) / 2, 0);
    ElementRecord equilateral = Elem(ELEM_PLATE, TOPO_TRIA3, {1, 2, 13});
    EXPECT_NEAR(Elem_TriangleRadiusRatio(&equilateral), 2.0, 1e-12);
    ElementRecord right = Elem(ELEM_PLATE, TOPO_TRIA3, {1, 2, 4});  // R = sqrt(2)/2, r = 1 - sqrt(2)/2
    EXPECT_NEAR(Elem_TriangleRadiusRatio(&right), (std::sqrt(2.0) / 2) / (1 - std::sqrt(2.0) / 2), 1e-12);
    Node(14, 0.5, 0, 0);
    ElementRecord flat = Elem(ELEM_PLATE, TOPO_TRIA3, {1, 2, 14});
    EXPECT_EQ(Elem_TriangleRadiusRatio(&flat), ELEM_RATIO_UNDEFINED);
    EXPECT_EQ(Elem_TriangleRadiusRatio(&quad), ELEM_RATIO_UNDEFINED);
}

}  // namespace
