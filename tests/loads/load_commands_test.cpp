// The parts of the load commands below their dialogs: the zero test of the definition dialog, the
// store loop (per face, per entity from expressions, own direction surfaces, a failed store), the
// records an edit opens, the merge of coincident loads, and the base of enforced motion.
#include <cstring>

#include "core/lists/entity_store.h"
#include "core/records/property_record.h"
#include "core/records/variable_record.h"
#include "loads/loads/load_coincident.h"
#include "loads/loads/load_create.h"
#include "loads/loads/cmd/load_define_dlg.h"
#include "loads/loads/load_edit.h"
#include "loads/loads/load_entry_state.h"
#include "loads/loads/load_nonlinear.h"
#include "loads/loads/load_store.h"
#include "tests/loads/load_fixture.h"

namespace {

// Fills value[] and dir[] by position from index 0. What the lists leave out stays zero through
// the memset, so Image(42, 0, {0, 3, 3, 3}) has value[0] = 0, value[1] to value[3] = 3 and no
// direction flag set.
GeometryLoadRecord Image(int32_t kind, int32_t method, std::initializer_list<double> values,
                         std::initializer_list<int> flags = {})
{
    GeometryLoadRecord g;
    std::memset(&g, 0, sizeof g);
    g.load.kind = kind;
    g.dirMethod = method;
    int32_t i = 0;
    for (double v : values) g.load.value[i++] = v;
    i = 0;
    for (int f : flags) g.load.dir[i++] = static_cast<uint8_t>(f);
    return g;
}

// The first two cases form a pair: {5, 0, 0} with only Z flagged counts as zero because the 5 sits
// in an unflagged component, while {0, 0, 5} with the same flag does not.
TEST(LoadIsZero, ByKindMethodAndFlags)
{
    struct Case {
        GeometryLoadRecord g;
        bool zero;
        const char* what;
    } cases[] = {
        {Image(1, 0, {5, 0, 0}, {0, 0, 1}), true, "only Z flagged and Z zero"},
        {Image(1, 0, {0, 0, 5}, {0, 0, 1}), false, "Z flagged and set"},
        {Image(1, 0, {0, 0, 1e-16}, {1, 1, 1}), true, "below 1e-15"},
        {Image(161, 1, {0, 7, 7}), true, "a magnitude method reads value 1 only"},
        {Image(88, 3, {2}), false, "magnitude on a point"},
        {Image(41, 0, {0, 2}), false, "distributed: end B alone"},
        {Image(41, 0, {0, 0}), true, "distributed: both ends zero"},
        {Image(42, 0, {0, 3, 3, 3}), true, "pressure: value 1"},
        {Image(183, 0, {-1}), false, "heat generation on a surface"},
        {Image(9, 0, {0, 0, 0}), false, "temperatures are never zero"},
        {Image(13, 0, {0}), false, "fluid kinds are never zero"},
    };
    // All cases share this one expectation, so the text in what is the only thing that tells which
    // one failed.
    for (const Case& c : cases) EXPECT_EQ(Load_IsZero(&c.g), c.zero) << c.what;
}

class LoadCommandsTest : public LoadTest {
protected:
    LoadEntryState block;
    // The base SetUp has to come first because it opens the model that LoadSet writes into. A
    // fatal failure here keeps the test body from running on a half-built block.
    void SetUp() override
    {
        LoadTest::SetUp();
        LoadSet(1, "Loads");
        Db_Header()->activeId[DBT_LOAD_SET] = 1;
        ASSERT_TRUE(Load_InitEntryState(&block, DBT_NODE));
    }
    // Reads set 1 in ascending ID order, so loads[k] is the record with the k-th lowest ID. EXPECT
    // is used because gtest's ASSERT macros need a function returning void.
    static std::vector<LoadRecord> All()
    {
        std::vector<LoadRecord> out;
        for (int32_t id : Ids(DBT_LOAD, 1)) {
            LoadRecord r;
            EXPECT_TRUE(Get(DBT_LOAD, 1, id, &r));
            out.push_back(r);
        }
        return out;
    }
};

TEST_F(LoadCommandsTest, NewBlockStartsFromTheDefaultsAndTheLastKind)
{
    EXPECT_EQ(block.rec.load.kind, 1);
    EXPECT_EQ(block.rec.dirVector[2], 1.0);
    EXPECT_STREQ(block.rec.idVariable, "i");
    EXPECT_EQ(block.rec.midsideAdjust, 1);
    EXPECT_FALSE(Load_InitEntryState(&block, DBT_CSYS));
    // The setting has to change before the block is initialised, since that is when the starting
    // kind is chosen: 174 for surfaces here, against 1 for the nodal block above.
    Loads_Settings().ThermOnly = 2;
    ASSERT_TRUE(Load_InitEntryState(&block, DBT_SURFACE));
    EXPECT_EQ(block.rec.load.kind, 174);
}

TEST_F(LoadCommandsTest, StoreLoopPerFacePerEntityAndAfterAFailure)
{
    // One record per marked face, in the marks' order, the face in byte 48.
    block.rec.load.kind = 42;
    block.rec.load.value[0] = 3;
    // Element 3 is in the entity list below but has no marks, so it gets no load. The count of 3
    // comes from faces 1 and 3 of element 1 and face 2 of element 2.
    block.faceMarks = {{1, {1, 3}}, {2, {2}}};
    int32_t count = 0;
    ASSERT_TRUE(Load_StoreEntries(&block, 1, {2, 1, 3}, -1, &count));
    EXPECT_EQ(count, 3);
    std::vector<LoadRecord> loads = All();
    ASSERT_EQ(loads.size(), 3u);
    EXPECT_EQ((std::vector<int>{loads[0].entity, loads[0].dir[0], loads[1].entity, loads[1].dir[0], loads[2].entity,
                                loads[2].dir[0]}),
              (std::vector<int>{1, 1, 1, 3, 2, 2}));
    // The counter follows records, not entities: two loaded faces on element 1 count twice.
    EXPECT_EQ(Counter(DBT_ELEMENT, 1, 0), 2);

    // Values from expressions of the ID variable, per node.
    ASSERT_TRUE(Load_InitEntryState(&block, DBT_NODE));
    // With constant off, the store takes the number from valueText and evaluates it again for each
    // node. The variable i holds the node ID, so node 4 gives 40 and node 7 gives 70.
    block.constant = false;
    std::strcpy(block.valueText[0], "!i*10");
    block.rec.load.dir[0] = 1;
    // The nodes are passed as 7, 4 but stored in ascending order, which is why loads[3] belongs to
    // node 4.
    ASSERT_TRUE(Load_StoreEntries(&block, 1, {7, 4}, -1, &count));
    loads = All();
    ASSERT_EQ(loads.size(), 5u);
    EXPECT_EQ(loads[3].entity, 4);
    EXPECT_EQ(loads[3].value[0], 40.0);
    EXPECT_EQ(loads[4].value[0], 70.0);

    // A failed store ends the loop: what was stored stays, the counters match the records.
    block.constant = true;
    block.rec.load.value[0] = 1;
    // One write passes and the next is refused: node 8 gets its load, node 9 fails and node 10
    // gets none. The count still reports the one stored record although the call returns false.
    failAfter() = 1;
    EXPECT_FALSE(Load_StoreEntries(&block, 1, {8, 9, 10}, -1, &count));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(Ids(DBT_LOAD, 1).size(), 6u);
    EXPECT_EQ(Counter(DBT_NODE, 8, 0), 1);
    // Node 9 must not be counted for a load that was never written.
    EXPECT_EQ(Counter(DBT_NODE, 9, 0), 0);
}

TEST_F(LoadCommandsTest, SurfaceLoadsNormalToThemselvesAndTemperatures)
{
    ASSERT_TRUE(Load_InitEntryState(&block, DBT_SURFACE));
    // With this method each record takes its own surface as dirEntity, so one block serves several
    // surfaces. Surfaces 5 and 2 are stored in ascending order, giving ID 1 to surface 2.
    block.rec.dirMethod = LOAD_DIR_SURFACE;
    block.rec.load.value[0] = 5;
    int32_t count = 0;
    ASSERT_TRUE(Load_StoreEntries(&block, 1, {5, 2}, -1, &count));
    GeometryLoadRecord g;
    ASSERT_TRUE(Get(DBT_GEOM_LOAD, 1, 1, &g));
    EXPECT_EQ(g.load.entity, 2);
    EXPECT_EQ(g.dirEntity, 2);
    ASSERT_TRUE(Get(DBT_GEOM_LOAD, 1, 2, &g));
    EXPECT_EQ(g.dirEntity, 5);

    ASSERT_TRUE(Load_InitEntryState(&block, DBT_NODE));
    // Kind 9 does not become a load record. It goes to the nodal temperatures under the node's own
    // ID, with temperature and function taken from index 2 of the block's arrays.
    block.rec.load.kind = 9;
    block.rec.load.value[2] = 80;
    block.rec.load.function[2] = 3;
    ASSERT_TRUE(Load_StoreEntries(&block, 1, {12}, -1, &count));
    TemperatureRecord t;
    ASSERT_TRUE(Get(DBT_NODAL_TEMP, 1, 12, &t));
    EXPECT_EQ(t.temperature, 80.0);
    EXPECT_EQ(t.function, 3);
    EXPECT_EQ(t.phase, -1.0);
    EXPECT_TRUE(Ids(DBT_LOAD, 1).empty());
}

TEST_F(LoadCommandsTest, EditOpensEveryLoadOfTheCategoryOnTheEntities)
{
    for (int32_t n : {3, 4, 5})
        for (int32_t k = 0; k < 2; ++k) {
            // IDs are handed out in order, two per node: 1 and 2 on node 3, 3 and 4 on node 4, 5
            // and 6 on node 5. The expected lists below rest on this.
            LoadRecord r = Load(k == 0 ? 1 : 2, n, 1.0);
            ASSERT_TRUE(Load_StoreRecord(1, -1, &r, false));
        }
    // Kind 3 shares node 4 but belongs to another category. It gets ID 7 and must show up only
    // under bit 0x20.
    LoadRecord other = Load(3, 4, 1.0);
    ASSERT_TRUE(Load_StoreRecord(1, -1, &other, false));
    EXPECT_EQ(Load_EditTargets(1, DBT_LOAD, Load_CategoryOfBit(0x10), DBT_NODE, {3, 4, 5}),
              (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Load_EditTargets(1, DBT_LOAD, Load_CategoryOfBit(0x20), DBT_NODE, {3, 4, 5}), (std::vector<int32_t>{7}));
    EXPECT_EQ(Load_EditTargets(1, DBT_LOAD, Load_CategoryOfBit(0x10), DBT_NODE, {4}), (std::vector<int32_t>{3, 4}));
}

TEST_F(LoadCommandsTest, CoincidentLoadsMergeOnlyWhatCanJoin)
{
    auto store = [](LoadRecord r) { EXPECT_TRUE(Load_StoreRecord(1, -1, &r, false)); };
    // The two forces flag different directions, so their merge can keep both components. Stored in
    // sequence, the six loads of this test get IDs 1 to 6.
    LoadRecord fx = Load(1, 3, 1.0), fy = Load(1, 3, 0, 2.0);
    fx.dir[0] = 1;
    fy.dir[1] = 1;
    store(fx);
    store(fy);
    LoadRecord p1 = Load(42, 2, 3.0), p2 = Load(42, 2, 4.0);
    p1.dir[0] = p2.dir[0] = 2;
    p1.value[4] = p2.value[4] = 30.0;  // the same phase
    store(p1);
    store(p2);
    LoadRecord uniform = Load(42, 1, 5.0), corners = Load(42, 1, 1.0, 2.0, 3.0);
    uniform.dir[0] = corners.dir[0] = 1;
    // This makes ID 6 a pressure per corner, while ID 5 is uniform on the same face. The two
    // cannot be added into one record.
    corners.option[0] = 1;
    corners.value[3] = 4.0;
    store(uniform);
    store(corners);

    bool failed = false;
    // The last two numbers are the entity and its face, with face 0 for a nodal load. The merge
    // keeps the lower ID and deletes the other, so IDs 2 and 4 disappear.
    Load_CombineCoincident(1, 1, 3, 0, &failed);
    Load_CombineCoincident(1, 42, 2, 2, &failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(Ids(DBT_LOAD, 1), (std::vector<int32_t>{1, 3, 5, 6}));
    LoadRecord r;
    ASSERT_TRUE(Get(DBT_LOAD, 1, 1, &r));
    EXPECT_EQ((std::vector<double>{r.value[0], r.value[1], r.value[2]}), (std::vector<double>{1, 2, 0}));
    EXPECT_EQ((std::vector<int>{r.dir[0], r.dir[1], r.dir[2]}), (std::vector<int>{1, 1, 0}));
    ASSERT_TRUE(Get(DBT_LOAD, 1, 3, &r));
    EXPECT_EQ(r.value[0], 7.0);
    EXPECT_EQ(r.value[4], 30.0);  // the phase stays, never doubled
    // Deleting the merged record must also release its reference: node 3 drops from 2 to 1.
    EXPECT_EQ(Counter(DBT_NODE, 3, 0), 1);
    EXPECT_EQ(Counter(DBT_ELEMENT, 2, 0), 1);

    // Taken before the call so that line before + 1 is the first message the refused merge writes.
    const int32_t before = Msg_LineCount();
    Load_CombineCoincident(1, 42, 1, 1, &failed);
    EXPECT_TRUE(failed);
    EXPECT_EQ(Ids(DBT_LOAD, 1), (std::vector<int32_t>{1, 3, 5, 6}));
    ASSERT_TRUE(Get(DBT_LOAD, 1, 5, &r));
    // A refused merge must leave the record as it was, not partly summed: 5, not 5 + 1 = 6.
    EXPECT_EQ(r.value[0], 5.0);
    EXPECT_NE(Line(before + 1).find("Unable to combine coincident Elemental Pressures on Element 1."),
              std::string::npos)
        << Line(before + 1);
}

TEST_F(LoadCommandsTest, EnforcedMotionBuildsBaseMassAndForce)
{
    // The motion is imposed through a large mass: 2.0 times the factor 1000000 gives 2000000 on
    // the base node, and the force is that mass times the acceleration, 2000000 * -9.81 =
    // -19620000.
    LoadRecord accel = Load(7, 0, 0, 0, -9.81);
    accel.dir[2] = 1;
    const double base[3] = {5, 5, -1};
    const int32_t nodes[] = {1, 2, 3};
    ASSERT_TRUE(Load_BuildEnforcedMotion(1, 20, base, nodes, 3, accel, 2.0, 1000000.0));
    NodeRecord n;
    ASSERT_TRUE(Get(DBT_NODE, SET_MAIN, 20, &n));
    EXPECT_EQ(n.z, -1.0);
    ElementRecord rigid, mass;
    // The fixture already holds elements 1 to 3, so the rigid element becomes 4 and the mass
    // element 5.
    ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, 4, &rigid));
    EXPECT_EQ(rigid.topology, TOPO_RIGID);
    EXPECT_EQ(rigid.node[0], 20);
    std::vector<int32_t> listed;
    // The rigid element keeps only the base node in node[]. The driven nodes are entries in the ID
    // table, in the set named by nodeListA.
    for (int32_t id : Ids(DBT_ID_TABLE, rigid.nodeListA)) {
        NodeListEntry e;
        ASSERT_TRUE(Get(DBT_ID_TABLE, rigid.nodeListA, id, &e));
        listed.push_back(e.node);
    }
    EXPECT_EQ(listed, (std::vector<int32_t>{1, 2, 3}));
    ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, 5, &mass));
    EXPECT_EQ(mass.topology, TOPO_POINT1);
    PropertyRecord p;
    ASSERT_TRUE(Get(DBT_PROPERTY, SET_MAIN, mass.property, &p));
    EXPECT_EQ(p.value[7], 2000000.0);
    const std::vector<LoadRecord> loads = All();
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].kind, 1);
    EXPECT_EQ(loads[0].entity, 20);
    EXPECT_EQ(loads[0].value[2], -19620000.0);

    accel.kind = 8;
    ASSERT_TRUE(Load_BuildEnforcedMotion(1, 21, base, nodes, 1, accel, 1.0, 1.0));
    EXPECT_EQ(All().back().kind, 2);  // a rotational acceleration gives a moment
}

}  // namespace
