// Element store: the derived type order, formulation word and material orientation, the counters
// it raises, failed writes, the sorted store of many elements, and the node-list walks and copies.
#include <cstring>
#include <string>
#include <vector>

#include "core/model_header.h"
#include "core/records/element_record.h"
#include "entities/elements/elem_store.h"
#include "entities/elements/elem_types.h"
#include "core/records/contact_record.h"
#include "tests/entities/entity_fixture.h"

namespace {

// Checks what Elem_Store writes and counts by reading records and reference counters back from a
// scratch model. A test first makes the nodes, properties, segments and node lists its elements
// refer to, then stores the elements and compares counters, message lines and records. The sorted
// store is held to the result of the single store by comparing snapshots of whole models. The fail
// switch and the orientation call count are static, so they outlive a test and have to be reset.
class ElemStoreTest : public EntityTest {
protected:
    // Clears the whole record, padding included, because the snapshots below compare raw bytes.
    // The nodes fill the slots from 0 upwards and the remaining slots stay 0.
    static ElementRecord Elem(int32_t type, int32_t topology, std::initializer_list<int32_t> nodes)
    {
        ElementRecord e;
        memset(&e, 0, sizeof e);
        e.elemType = type;
        e.topology = topology;
        int k = 0;
        for (int32_t n : nodes) e.node[k++] = n;
        return e;
    }
    // Adds one row to a node list: the set number is the list and the entry its position. It
    // returns void because ASSERT_TRUE needs that, so a failure leaves only this helper and not
    // the calling test.
    static void ListEntry(int32_t set, int32_t entry, int32_t node)
    {
        NodeListEntry row;
        memset(&row, 0, sizeof row);
        row.node = node;
        ASSERT_TRUE(Put(DBT_ID_TABLE, set, entry, &row));
    }
    // A function-local static shared by the tests of this process; a test that reads it sets it to
    // 0 first.
    static int32_t& orientCalls()
    {
        static int32_t n = 0;
        return n;
    }
    static bool Orient(int32_t, ElementRecord* rec, bool)
    {
        ++orientCalls();
        rec->orient[0] = 30.0;
        rec->materialAngleSet = 1;
        return true;
    }
};

TEST_F(ElemStoreTest, TypeFollowsTheOrderOfTheTopology)
{
    // The topology decides the order of the stored type: a shear element with six-node triangle
    // topology becomes parabolic, and a parabolic plate with four nodes becomes linear. Mass, beam
    // and plot planar keep their type, the last even with the eight-node quad.
    struct Case {
        int32_t type, topology, stored;
    } cases[] = {
        {ELEM_SHEAR, TOPO_TRIA6, ELEM_SHEAR_PARABOLIC},
        {ELEM_PLATE_PARABOLIC, TOPO_QUAD4, ELEM_PLATE},
        {ELEM_SOLID, TOPO_BRICK20, ELEM_SOLID_PARABOLIC},
        {ELEM_SOLID_PARABOLIC, TOPO_TETRA4, ELEM_SOLID},
        {ELEM_MASS, TOPO_POINT1, ELEM_MASS},
        {ELEM_BEAM, TOPO_LINE2, ELEM_BEAM},
        {ELEM_PLOT_PLANAR, TOPO_QUAD8, ELEM_PLOT_PLANAR},
    };
    int32_t id = 1;
    for (const Case& c : cases) {
        // No nodes are named, so the store has no node counters to raise and the model needs no
        // nodes here.
        ElementRecord e = Elem(c.type, c.topology, {});
        ASSERT_TRUE(Elem_Store(id, &e, false, false));
        ElementRecord back;
        ASSERT_TRUE(Get(DBT_ELEMENT, 1, id, &back));
        EXPECT_EQ(back.elemType, c.stored) << "type " << c.type << " topology " << c.topology;
        ++id;
    }
}

TEST_F(ElemStoreTest, RaisesEveryReferenceOnceForEachTimeItIsNamed)
{
    for (int32_t n = 1; n <= 8; ++n) Node(n, n, 0, 0);
    Blank(DBT_PROPERTY, 5);
    Blank(DBT_CONTACT_SEGMENT, 3);
    Blank(DBT_CONTACT_SEGMENT, 4);
    ListEntry(20, 1, 6);
    ListEntry(20, 2, 7);
    ListEntry(21, 1, 7);

    ElementRecord e = Elem(ELEM_BEAM, TOPO_LINE2, {1, 2});
    e.node[5] = 1;  // the same node in a second slot counts twice
    e.property = 5;
    e.orientNode = 8;
    e.masterSegment = 3;
    e.slaveSegment = 4;
    e.nodeListA = 20;
    e.nodeListB = 21;
    ASSERT_TRUE(Elem_Store(10, &e, false, false));

    EXPECT_EQ(Counter(DBT_PROPERTY, 5, 1), 1);
    EXPECT_EQ(Counter(DBT_NODE, 1, 1), 2);
    EXPECT_EQ(Counter(DBT_NODE, 2, 1), 1);
    EXPECT_EQ(Counter(DBT_NODE, 8, 1), 1);
    EXPECT_EQ(Counter(DBT_NODE, 6, 1), 1);
    // Node 7 is an entry of both list 20 and list 21, so it is counted once for each.
    EXPECT_EQ(Counter(DBT_NODE, 7, 1), 2);
    // Node 3 exists but nothing names it. It shares its number with contact segment 3, so a raise
    // made in the wrong table would show here.
    EXPECT_EQ(Counter(DBT_NODE, 3, 1), 0);
    EXPECT_EQ(Counter(DBT_CONTACT_SEGMENT, 3, 1), 1);
    EXPECT_EQ(Counter(DBT_CONTACT_SEGMENT, 4, 1), 1);
    EXPECT_EQ(Counter(DBT_NODE, 1, 0), 0);  // the load counter is not touched
}

TEST_F(ElemStoreTest, PlotOnlyRigidAndPlotPlanarNameNoProperty)
{
    Blank(DBT_PROPERTY, 5);
    // Each record carries property 5, which exists, yet its counter must stay 0 after all three
    // stores.
    const int32_t types[] = {ELEM_PLOT_ONLY, ELEM_RIGID, ELEM_PLOT_PLANAR};
    int32_t id = 1;
    for (int32_t t : types) {
        ElementRecord e = Elem(t, Elem_DefaultTopology(t), {});
        e.property = 5;
        ASSERT_TRUE(Elem_Store(id++, &e, false, false));
    }
    EXPECT_EQ(Counter(DBT_PROPERTY, 5, 1), 0);
}

TEST_F(ElemStoreTest, FormulationWordAndOrientationAreDerived)
{
    uint8_t* h = reinterpret_cast<uint8_t*>(Db_Header());
    const int32_t word = 0x1234;
    // The header holds one 4-byte formulation word per element type, indexed by the type number.
    // memcpy writes it without assuming the byte offset is aligned for an int32_t.
    memcpy(h + ELEM_FORMULATION_HEADER_OFFSET + 4 * ELEM_PLATE, &word, sizeof word);
    EntityHooks hooks{};
    hooks.materialOrientation = Orient;
    // InstallHooks fills in ask and writeRecord on its copy, so the orientation hook set above
    // stays in the set it installs.
    InstallHooks(hooks);
    orientCalls() = 0;

    ElementRecord plate = Elem(ELEM_PLATE, TOPO_QUAD4, {});
    ASSERT_TRUE(Elem_Store(1, &plate, true, false));
    ElementRecord back;
    ASSERT_TRUE(Get(DBT_ELEMENT, 1, 1, &back));
    EXPECT_EQ(back.formulation, word);
    EXPECT_EQ(back.orient[0], 30.0);
    EXPECT_EQ(back.materialAngleSet, 1);

    ElementRecord solid = Elem(ELEM_SOLID, TOPO_BRICK8, {});  // not planar: no orientation
    ASSERT_TRUE(Elem_Store(2, &solid, true, false));
    ElementRecord quiet = Elem(ELEM_PLATE, TOPO_TRIA3, {});  // orient flag clear
    ASSERT_TRUE(Elem_Store(3, &quiet, false, false));
    // One call from three stores: only the first element is both planar and stored with the
    // orientation flag set.
    EXPECT_EQ(orientCalls(), 1);
}

TEST_F(ElemStoreTest, AnnounceAndFailedWrite)
{
    Node(1, 0, 0, 0);
    InstallHooks();
    const int32_t lines = Msg_LineCount();
    ElementRecord e = Elem(ELEM_MASS, TOPO_POINT1, {1});
    ASSERT_TRUE(Elem_Store(1, &e, false, false));
    EXPECT_EQ(Msg_LineCount(), lines);
    ASSERT_TRUE(Elem_Store(2, &e, false, true));
    EXPECT_EQ(Msg_LineCount(), lines + 1);
    EXPECT_EQ(LastLineFlags(), MSGF_HILITE);
    // The same record was stored under two IDs, and each store counted its node.
    EXPECT_EQ(Counter(DBT_NODE, 1, 1), 2);

    // The counter, the message count and the record must all stay as they were, so neither the
    // raise nor the announcement may happen before the write has succeeded.
    failWrites() = true;
    EXPECT_FALSE(Elem_Store(3, &e, false, true));
    EXPECT_EQ(Counter(DBT_NODE, 1, 1), 2);
    EXPECT_EQ(Msg_LineCount(), lines + 1);
    EXPECT_FALSE(Db_RecordExists(DBT_ELEMENT, 1, 3));
}

// Many elements written by the sorted store, with the node counters raised in the same call or
// held back for a later raise, leave the records, counters and header counts that storing them
// one at a time leaves: nodes close together and nodes far apart (counted two ways), references
// of every kind, IDs with gaps over many pages, and IDs out of order (written one at a time).
TEST_F(ElemStoreTest, SortedStoreLeavesWhatOneAtATimeLeaves)
{
    // Far above the IDs 1 to 40, so that including it stretches the range of node IDs from 40 to
    // five million.
    constexpr int32_t FAR_NODE = 5000000;
    // Uses no random input: each call gives the same model, IDs and elements, which is what lets
    // snapshots from separate models be compared.
    auto build = [](bool farNode, std::vector<int32_t>* ids, std::vector<ElementRecord>* elems) {
        for (int32_t n = 1; n <= 40; ++n) Node(n, n, 0, 0);
        Node(FAR_NODE, 0, 1, 0);
        Blank(DBT_PROPERTY, 5);
        Blank(DBT_CONTACT_SEGMENT, 3);
        Blank(DBT_CONTACT_SEGMENT, 4);
        ListEntry(20, 1, 6);
        ListEntry(20, 2, 7);
        ListEntry(21, 1, 7);
        ids->clear();
        elems->clear();
        for (int32_t i = 0; i < 600; ++i) {
            // The modulo keeps node IDs within 1 to 40. Some elements name a node twice: at i = 13
            // the second and third slots both come to 15, since 94 % 40 and 174 % 40 are both 14.
            ElementRecord e = Elem(i % 7 == 0 ? ELEM_PLOT_ONLY : ELEM_PLATE, TOPO_TRIA3,
                                   {1 + i % 40, 1 + (i * 7 + 3) % 40, 1 + (i * 13 + 5) % 40});
            e.property = 5;
            if (i % 50 == 0) e.orientNode = 8;
            if (i % 90 == 1) e.masterSegment = 3;
            if (i % 90 == 2) e.slaveSegment = 4;
            if (i % 100 == 3) e.nodeListA = 20;
            if (i % 100 == 4) e.nodeListB = 21;
            if (farNode && i == 300) e.node[2] = FAR_NODE;
            // Strictly rising with uneven gaps: 10, 14, 16, 20 and so on up to 1808 for i = 599.
            ids->push_back(10 + 3 * i + i % 2);
            elems->push_back(e);
        }
    };
    // Joins the record bytes, the reference counters and the header's element counts into one
    // string, so a difference in any of them makes two snapshots unequal. It uses EXPECT_TRUE
    // because ASSERT_TRUE cannot be used in a lambda that returns a value.
    auto snapshot = [](const std::vector<int32_t>& ids) {
        std::string s;
        auto add = [&s](const void* p, size_t n) { s.append(static_cast<const char*>(p), n); };
        for (int32_t id : ids) {
            ElementRecord e;
            memset(&e, 0, sizeof e);
            EXPECT_TRUE(Get(DBT_ELEMENT, 1, id, &e)) << "element " << id;
            add(&e, sizeof e);
        }
        for (int32_t n = 1; n <= 40; ++n)
            for (int32_t c = 0; c < 7; ++c) s += std::to_string(Counter(DBT_NODE, n, c)) + ",";
        s += std::to_string(Counter(DBT_NODE, FAR_NODE, 1)) + ";" + std::to_string(Counter(DBT_PROPERTY, 5, 1)) + ";" +
             std::to_string(Counter(DBT_CONTACT_SEGMENT, 3, 1)) + ";" + std::to_string(Counter(DBT_CONTACT_SEGMENT, 4, 1));
        const ModelHeader* h = Db_Header();
        s += ";" + std::to_string(h->recordCount[DBT_ELEMENT]) + ";" + std::to_string(h->nextFreeId[DBT_ELEMENT]) + ";" +
             std::to_string(h->highestId[DBT_ELEMENT]) + ";" + std::to_string(h->lowestId[DBT_ELEMENT]);
        return s;
    };
    for (bool farNode : {false, true}) {
        SCOPED_TRACE(farNode ? "far node" : "near nodes");
        std::vector<int32_t> ids;
        std::vector<ElementRecord> elems;
        // Gives each variant a fresh model inside one test. The framework has already run SetUp
        // and will run TearDown at the end, so the pair has to be called in this order to stay
        // balanced.
        TearDown();
        SetUp();
        build(farNode, &ids, &elems);
        // The reference result: one store per element, in order of ID.
        for (size_t i = 0; i < ids.size(); ++i) ASSERT_TRUE(Elem_Store(ids[i], &elems[i], false, false));
        const std::string single = snapshot(ids);

        TearDown();
        SetUp();
        build(farNode, &ids, &elems);
        // With no vector to hold them, the node references are raised within the call itself.
        ASSERT_TRUE(Elem_StoreSorted(static_cast<int32_t>(ids.size()), ids.data(), elems.data(), nullptr));
        EXPECT_EQ(snapshot(ids), single) << "one call";

        TearDown();
        SetUp();
        build(farNode, &ids, &elems);
        std::vector<int32_t> held;
        // The first 250 elements and the next 350 make up the 600. Both calls add to the same
        // vector, so one raise afterwards has to cover them all.
        ASSERT_TRUE(Elem_StoreSorted(250, ids.data(), elems.data(), &held));
        ASSERT_TRUE(Elem_StoreSorted(350, ids.data() + 250, elems.data() + 250, &held));
        EXPECT_EQ(Counter(DBT_NODE, 1, 1), 0) << "node counters wait for the raise";
        // The plot-only elements name no property: i = 0, 7, up to 595 are 86 of the 600, which
        // leaves 514 references.
        EXPECT_EQ(Counter(DBT_PROPERTY, 5, 1), 600 - 86) << "the others are raised at once";
        Elem_RaiseNodeReferences(&held);
        EXPECT_TRUE(held.empty());
        EXPECT_EQ(snapshot(ids), single) << "two calls, nodes raised after";

        TearDown();
        SetUp();
        build(farNode, &ids, &elems);
        // IDs and records are swapped together, so each ID keeps its own element and only the
        // order changes: 44 now comes before 40.
        std::swap(ids[10], ids[11]);
        std::swap(elems[10], elems[11]);
        ASSERT_TRUE(Elem_StoreSorted(static_cast<int32_t>(ids.size()), ids.data(), elems.data(), nullptr));
        // Puts the IDs back in rising order, because the snapshot joins the records in the order
        // of this list.
        std::swap(ids[10], ids[11]);
        EXPECT_EQ(snapshot(ids), single) << "IDs out of order";
    }
}

// A replaced writer that fails: the sorted store stops at the failed element and raises no
// counter of it, as the single store does.
TEST_F(ElemStoreTest, SortedStoreThroughAFailingWriter)
{
    Node(1, 0, 0, 0);
    InstallHooks();
    failWrites() = true;
    std::vector<int32_t> ids = {1, 2};
    std::vector<ElementRecord> elems = {Elem(ELEM_MASS, TOPO_POINT1, {1}), Elem(ELEM_MASS, TOPO_POINT1, {1})};
    EXPECT_FALSE(Elem_StoreSorted(2, ids.data(), elems.data(), nullptr));
    EXPECT_EQ(Counter(DBT_NODE, 1, 1), 0);
    EXPECT_FALSE(Db_RecordExists(DBT_ELEMENT, 1, 1));
}

TEST_F(ElemStoreTest, NodeListWalkCountsAndReportsMissingNodes)
{
    Node(1, 0, 0, 0);
    ListEntry(30, 1, 1);
    // Node 99 does not exist. It still counts as an entry, so the walk returns 3, while only the
    // two entries for node 1 raise a counter.
    ListEntry(30, 2, 99);
    ListEntry(30, 3, 1);
    // Clears the error flag, so the check further down shows an error raised in this test.
    Msg_SetErrorOccurred(false);
    const int32_t lines = Msg_LineCount();
    EXPECT_EQ(Elem_CheckReferences(30, 1, false, 7), 3);
    EXPECT_EQ(Msg_LineCount(), lines);
    EXPECT_EQ(Counter(DBT_NODE, 1, 1), 2);
    // The second argument is added for each entry: two entries of -2 take the counter from 2 to
    // -2, with no stop at zero. Reporting is now on, and the one missing node gives one line.
    EXPECT_EQ(Elem_CheckReferences(30, -2, true, 7), 3);
    EXPECT_EQ(Msg_LineCount(), lines + 1);
    EXPECT_TRUE(Msg_ErrorOccurred());
    EXPECT_EQ(Counter(DBT_NODE, 1, 1), -2);
    EXPECT_EQ(Elem_CheckReferences(0, 1, true, 7), 0);
}

TEST_F(ElemStoreTest, CopyNodeListToANewSet)
{
    ListEntry(1, 1, 5);  // sets 1 and 2 are in use
    ListEntry(2, 1, 6);
    ListEntry(2, 2, 7);
    // With the last argument true the copy picks the set itself and returns its number here; sets
    // 1 and 2 are taken, so it is 3.
    int32_t target = 0;
    EXPECT_EQ(Elem_CopyNodeList(2, &target, true), 2);
    EXPECT_EQ(target, 3);
    NodeListEntry row;
    ASSERT_TRUE(Get(DBT_ID_TABLE, 3, 2, &row));
    EXPECT_EQ(row.node, 7);
    // With the last argument false the copy goes into the set given. Set 1 had only entry 1, so
    // finding node 7 at entry 2 proves that the row came from set 2.
    int32_t same = 1;
    EXPECT_EQ(Elem_CopyNodeList(2, &same, false), 2);
    ASSERT_TRUE(Get(DBT_ID_TABLE, 1, 2, &row));
    EXPECT_EQ(row.node, 7);
}

}  // namespace
