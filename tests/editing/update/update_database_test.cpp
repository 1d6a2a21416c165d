// Update Database: exact recount of scrambled counters, the reports of dangling references and
// model checks, the purge of orphaned solid geometry, compaction failure and the ID statistics.
// Every model is built in the test through the stores and the record interface.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "core/msg/message_output.h"
#include "core/settings.h"
#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/geom_links.h"
#include "core/lists/id_list.h"
#include "editing/update/update_database.h"
#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "entities/elements/elem_store.h"
#include "entities/entity_hooks.h"
#include "core/records/material_record.h"
#include "entities/materials/matl_store.h"
#include "core/records/node_record.h"
#include "entities/properties/prop_store.h"
#include "core/records/property_record.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"
#include "core/records/surface_record.h"
#include "core/records/constraint_record.h"
#include "core/records/contact_record.h"
#include "core/records/function_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "platform/cfb/cfb.h"
#include "results/output_store.h"
#include "core/records/solid_record.h"
#include "solids/binding/solid_bodies.h"
#include "solids/binding/engine_table.h"
#include "tests/support/scratch_model.h"

namespace {

// The referable types and how many leading counters each has.
const struct {
    // The counters are the first 32-bit integers of a record, so a read or write of counters * 4
    // bytes reaches exactly them. from is the ID at which the walk begins: coordinate systems
    // start at 3, because 1 and 2 are built in and can be named without a record.
    int32_t type, counters, from;
} kReferable[] = {
    {DBT_POINT, 4, 1},    {DBT_CURVE, 4, 1},   {DBT_SURFACE, 4, 1},         {DBT_VOLUME, 4, 1},
    {DBT_NODE, 3, 1},     {DBT_ELEMENT, 2, 1}, {DBT_MATERIAL, 1, 1},        {DBT_PROPERTY, 2, 1},
    {DBT_FUNCTION, 3, 1}, {DBT_CSYS, 7, 3},    {DBT_CONTACT_SEGMENT, 2, 1},
};

using Counters = std::map<std::pair<int32_t, int32_t>, std::vector<int32_t>>;

// Fixture with a scratch model and scripted answers to the update's questions. The helpers come in
// two kinds: Point, Curve, Node, Property and StoreElement go through the stores, which count
// references, while Put and Del touch the bare record and leave the counters alone. Tests use the
// second kind to create damage, or pair it with Raise to imitate a store.
class UpdateTest : public ScratchModelTest {
protected:
    void SetUp() override { Open(); }
    void TearDown() override { Close(); }

    // Separate from SetUp so that a test with a table of cases can close the model and open a new
    // one for each row. Clearing answers and asked keeps a question or a leftover answer of one
    // row from reaching the next.
    void Open()
    {
        Ent_Reset();
        Entities_Reset();
        Model_ResetUpdate();
        answers().clear();
        asked().clear();
        OpenScratchModel("update", 500);
        EntityHooks hooks{};
        hooks.ask = Ask;
        Entities_SetHooks(&hooks);
    }
    // The hooks go before the model closes, so functions that a test installed are not in force
    // for the next model.
    void Close()
    {
        Model_ResetUpdate();
        Entities_Reset();
        CloseScratchModel();
    }

public:
    // Writes the record as it stands: no reference is counted and none is checked. This is how a
    // test stores a record that names something missing.
    static void Put(int32_t type, int32_t set, int32_t id, const void* rec)
    {
        ASSERT_TRUE(Db_WriteBytes(type, id, const_cast<void*>(rec), 0, set));
    }
    // Deletes the record and leaves whatever names it, which is how the tests make dangling
    // references.
    static void Del(int32_t type, int32_t set, int32_t id) { ASSERT_TRUE(Db_Delete(type, id, set)); }
    // What a store of a record of kind `kind` does for one reference.
    static void Raise(int32_t type, int32_t id, int32_t kind) { Db_AdjustRefCounts(type, 1, id, 0, 1, kind, 1); }

    static void Point(int32_t id, double x, int32_t csys = 0)
    {
        PointRecord p;
        Ent_InitPoint(&p, x, 0, 0);
        p.defCsys = csys;
        ASSERT_TRUE(Ent_StorePoint(id, &p, false, false));
    }
    static void Curve(int32_t id, int32_t kind, int32_t p1, int32_t p2, int32_t p3 = 0, int32_t p4 = 0, int32_t p5 = 0)
    {
        // Slots that are not passed stay 0, which is right for kinds that need fewer points. A
        // line that lacks its second point, however, is a defect the update reports.
        CurveRecord c;
        Ent_InitCurve(&c, kind, p1, p2, p3, p4, p5);
        ASSERT_TRUE(Ent_StoreCurve(id, &c, nullptr, false));
    }
    static void Node(int32_t id, double x, int32_t defCsys = 0, int32_t outCsys = 0)
    {
        NodeRecord n;
        Ent_InitRecord(DBT_NODE, &n);
        n.x = x;
        n.defCsys = defCsys;
        n.outCsys = outCsys;
        ASSERT_TRUE(Ent_StoreNode(id, &n, false));
    }
    static void Property(int32_t id, int32_t type, int32_t material)
    {
        std::vector<uint8_t> buf(sizeof(PropertyRecord));
        PropertyRecord* p = reinterpret_cast<PropertyRecord*>(buf.data());
        Ent_InitRecord(DBT_PROPERTY, p);
        p->propType = type;
        p->material = material;
        // A link property keeps its references elsewhere: the material in a slot of its own and a
        // function ID among the real values. The recount has to look there as well, so property 3
        // of the model below counts for material 1 and function 2.
        if (type == ELEM_LINK) {
            p->materialSlot[0] = material;
            p->value[41] = 2.0;  // function 2, kept as a real
        }
        ASSERT_TRUE(Prop_Store(id, p, false));
    }
    static ElementRecord Element(int32_t type, int32_t topology, int32_t property, std::initializer_list<int32_t> nodes)
    {
        ElementRecord e;
        Ent_InitRecord(DBT_ELEMENT, &e);
        e.elemType = type;
        e.topology = topology;
        e.property = property;
        // Fills the node slots in the order given. A 0 in the list takes up a slot, which lets a
        // test leave a corner empty; the length of the list is not checked against the record.
        int k = 0;
        for (int32_t n : nodes) e.node[k++] = n;
        return e;
    }
    static void StoreElement(int32_t id, ElementRecord e) { ASSERT_TRUE(Elem_Store(id, &e, false, false)); }
    // Bars 7 and 8 of property 2 between the nodes given, oriented by (0, 0, 1).
    static void TwoBars(std::initializer_list<int32_t> seven, std::initializer_list<int32_t> eight)
    {
        // The orientation matters even where a test is about nodes: a bar without one is reported
        // and would add a line to the expected output.
        ElementRecord bar = Element(ELEM_BAR, TOPO_LINE2, 2, seven);
        bar.orient[2] = 1;
        StoreElement(7, bar);
        bar = Element(ELEM_BAR, TOPO_LINE2, 2, eight);
        bar.orient[2] = 1;
        StoreElement(8, bar);
    }

    // A small model with a reference of every kind the update counts, made as the stores make it.
    static void BuildModel()
    {
        // The functions hold no references themselves and can be written raw. They come first
        // because the material, the link property and the loads below name them.
        FunctionRecord fn;
        memset(&fn, 0, sizeof fn);
        Put(DBT_FUNCTION, 1, 1, &fn);
        Put(DBT_FUNCTION, 1, 2, &fn);

        CsysRecord cs;
        memset(&cs, 0, sizeof cs);
        cs.layer = 1;
        Put(DBT_CSYS, 1, 3, &cs);
        cs.kind = CSYS_CYL;
        // System 4 is defined in system 3, a reference between two records of one type. The raw
        // write does not count it, hence the raise that follows.
        cs.refCsys = 3;
        Put(DBT_CSYS, 1, 4, &cs);
        Raise(DBT_CSYS, 3, DBT_CSYS);

        MaterialRecord m;
        std::vector<uint8_t> mbuf(sizeof m);
        MaterialRecord* mat = reinterpret_cast<MaterialRecord*>(mbuf.data());
        Ent_InitRecord(DBT_MATERIAL, mat);
        mat->function[0] = 1;
        ASSERT_TRUE(Matl_Store(1, mat, nullptr, false, false));
        Property(1, ELEM_PLATE, 1);
        Property(2, ELEM_BAR, 1);
        Property(3, ELEM_LINK, 1);

        // Point 1 is placed in system 3, so points add to the system's counters too.
        Point(1, 0, 3);
        Point(2, 1);
        Point(3, 2);
        Point(4, 3);
        Curve(1, CURVE_LINE, 1, 2);
        Curve(2, CURVE_LINE, 2, 3);
        // The B-spline keeps its points 1, 3 and 4 in a separate record, with the slots of the
        // curve itself at 0. A recount that looked at the curve's slots alone would miss them.
        CurveRecord c;
        Ent_InitCurve(&c, CURVE_BSPLINE, 0, 0, 0, 0, 0);
        c.meshProperty = 3;
        std::vector<uint8_t> bbuf(sizeof(BsplineRecord), 0);
        BsplineRecord* b = reinterpret_cast<BsplineRecord*>(bbuf.data());
        b->order = 3;
        b->count = 3;
        b->point[0] = 1;
        b->point[1] = 3;
        b->point[2] = 4;
        ASSERT_TRUE(Ent_StoreCurve(3, &c, b, false));

        // The surface is written raw, so its three curves and its meshing property are raised by
        // hand.
        SurfaceRecord s;
        Ent_InitRecord(DBT_SURFACE, &s);
        s.kind = SURF_BILINEAR;
        s.curve[0] = 1;
        s.curve[1] = 2;
        s.curve[2] = 3;
        s.meshProperty = 1;
        Put(DBT_SURFACE, 1, 1, &s);
        for (int32_t k : {1, 2, 3}) Raise(DBT_CURVE, k, DBT_SURFACE);
        Raise(DBT_PROPERTY, 1, 74);

        // Node 1 is placed in system 4 and gives its output in system 3, two references from one
        // record to different systems.
        Node(1, 0, 4, 3);
        for (int32_t n = 2; n <= 5; ++n) Node(n, n);
        StoreElement(1, Element(ELEM_PLATE, TOPO_QUAD4, 1, {1, 2, 3, 4}));
        ElementRecord bar = Element(ELEM_BAR, TOPO_LINE2, 2, {1, 2});
        // Node 5 is no corner of any element here. Bar 2 refers to it through the orientation, so
        // the recount must follow that field as well.
        bar.orientNode = 5;
        bar.offsetA[1] = 0.1;
        StoreElement(2, bar);
        // Element 3 has node 1 in its own slots and finds its other nodes, 3 and 4, in set 1 of
        // the ID table through nodeListA. The rows are written before the element that names them.
        IdTableRecord row;
        memset(&row, 0, sizeof row);
        row.node = 3;
        Put(DBT_ID_TABLE, 1, 1, &row);
        row.node = 4;
        Put(DBT_ID_TABLE, 1, 2, &row);
        ElementRecord rigid = Element(ELEM_RIGID, TOPO_RIGID, 0, {1});
        rigid.nodeListA = 1;
        StoreElement(3, rigid);

        // A load set can name functions of its own, apart from the loads in it. Such a reference
        // is counted under the kind DBT_LOAD.
        std::vector<uint8_t> lsbuf(sizeof(LoadSetRecord), 0);
        reinterpret_cast<LoadSetRecord*>(lsbuf.data())->conductivityFunction = 2;
        Put(DBT_LOAD_SET, 1, 1, lsbuf.data());
        Raise(DBT_FUNCTION, 2, DBT_LOAD);
        // One load with three references, to node 2, function 1 and system 3, and so three raises.
        LoadRecord load;
        Ent_InitRecord(DBT_LOAD, &load);
        load.kind = 1;
        load.entity = 2;
        load.function[0] = 1;
        load.csys = 3;
        Put(DBT_LOAD, 1, 1, &load);
        Raise(DBT_NODE, 2, DBT_LOAD);
        Raise(DBT_FUNCTION, 1, DBT_LOAD);
        Raise(DBT_CSYS, 3, DBT_LOAD);
        std::vector<uint8_t> glbuf(sizeof(GeometryLoadRecord), 0);
        GeometryLoadRecord* gl = reinterpret_cast<GeometryLoadRecord*>(glbuf.data());
        gl->load.kind = 81;
        // For this kind of load the entity is a point, so it is point 2 that is raised. Together
        // with curves 1 and 2 this gives that point two different counters above zero.
        gl->load.entity = 2;
        Put(DBT_GEOM_LOAD, 1, 1, gl);
        Raise(DBT_POINT, 2, DBT_GEOM_LOAD);
        TemperatureRecord t;
        memset(&t, 0, sizeof t);
        // The ID 4 is the node itself. Temperatures and nodal constraints have no field for the
        // node, as the key already names it.
        Put(DBT_NODAL_TEMP, 1, 4, &t);
        Raise(DBT_NODE, 4, DBT_NODAL_TEMP);

        uint8_t set[40] = {0};
        Put(DBT_CONSTRAINT_SET, 1, 1, set);
        NodalConstraintRecord nc;
        memset(&nc, 0, sizeof nc);
        Put(DBT_CONSTRAINT, 1, 2, &nc);
        Raise(DBT_NODE, 2, DBT_CONSTRAINT);
        GeometryConstraintRecord gc;
        memset(&gc, 0, sizeof gc);
        gc.entity = 1;
        // The entity number means nothing without its type here: 1 is curve 1, not point 1.
        gc.entityType = DBT_CURVE;
        Put(DBT_GEOM_CONSTRAINT, 1, 1, &gc);
        Raise(DBT_CURVE, 1, DBT_GEOM_CONSTRAINT);
        std::vector<uint8_t> eqbuf(sizeof(ConstraintEquationRecord), 0);
        ConstraintEquationRecord* eq = reinterpret_cast<ConstraintEquationRecord*>(eqbuf.data());
        eq->node[0] = 3;
        eq->node[1] = 4;
        Put(DBT_CONSTRAINT_EQ, 1, 1, eq);
        Raise(DBT_NODE, 3, DBT_CONSTRAINT_EQ);
        Raise(DBT_NODE, 4, DBT_CONSTRAINT_EQ);

        ContactSegmentRecord seg;
        memset(&seg, 0, sizeof seg);
        // Node references from contact segments go to the same counter as those from elements, for
        // the reference node and for entries alike.
        seg.refNode = 5;
        Put(DBT_CONTACT_SEGMENT, 1, 1, &seg);
        Raise(DBT_NODE, 5, DBT_ELEMENT);
        ContactSegmentEntry entry;
        memset(&entry, 0, sizeof entry);
        entry.entityType = DBT_NODE;
        entry.entity = 1;
        Put(DBT_CONTACT_ENTRY, 1, 1, &entry);
        Raise(DBT_NODE, 1, DBT_ELEMENT);
        // The entry is reused with its entity still 1, which now means surface 1 instead of node
        // 1.
        entry.entityType = DBT_SURFACE;
        Put(DBT_CONTACT_ENTRY, 1, 2, &entry);
        Raise(DBT_SURFACE, 1, 74);
    }

    static Counters ReadCounters()
    {
        Counters out;
        for (const auto& r : kReferable)
            for (int32_t id = Db_NextId(0, r.type, DB_SEEK_AT_OR_AFTER, 1, r.from, 1); id <= ID_MAX;
                 id = Db_NextId(0, r.type, DB_SEEK_NEXT, 1, id, 1)) {
                // Seven is the largest number of counters in the table, that of the coordinate
                // systems. Types with fewer fill just the front of the array, and the copy below
                // takes no more than those.
                int32_t c[7] = {0};
                Db_ReadBytes(r.type, id, c, r.counters * 4, 1);
                out[{r.type, id}] = std::vector<int32_t>(c, c + r.counters);
            }
        return out;
    }
    static void ScrambleCounters()
    {
        // The salt runs on across records and types, so neighbouring counters differ, and it is
        // the same in each run, so a failure can be repeated. Starting from 7, the first value is
        // 7 * 31 % 1009 - 300 = -83 and the second -855: wrong counters may be negative as well as
        // too large.
        int32_t salt = 7;
        for (const auto& r : kReferable)
            for (int32_t id = Db_NextId(0, r.type, DB_SEEK_AT_OR_AFTER, 1, r.from, 1); id <= ID_MAX;
                 id = Db_NextId(0, r.type, DB_SEEK_NEXT, 1, id, 1)) {
                int32_t c[7];
                for (int32_t& v : c) v = salt = salt * 31 % 1009 - 300;
                // Writing counters * 4 bytes leaves the rest of the record, and with it all
                // references, intact.
                Db_WriteBytes(r.type, id, c, r.counters * 4, 1);
            }
    }
    static std::vector<std::string> LinesFrom(int32_t first)
    {
        // Callers take Msg_LineCount() + 1 before the update runs, so they get what was printed
        // from then on and nothing from building the model.
        std::vector<std::string> out;
        for (int32_t n = first; n <= Msg_LineCount(); ++n) {
            char buf[MSG_HISTORY_RECORD_SIZE] = {0};
            if (Msg_ReadHistoryLine(n, buf)) out.push_back(buf);
        }
        return out;
    }
    static std::string Joined(const std::vector<std::string>& lines)
    {
        // Puts the printed lines into the failure message of an update that was expected to
        // succeed.
        std::string s;
        for (const auto& l : lines) s += l + "\n";
        return s;
    }
};

TEST_F(UpdateTest, ScrambledCountersAreRecountedExactly)
{
    BuildModel();
    // The target is what the stores and the raises counted while the model was built, not a table
    // of numbers in the test. Recount and stores are thus checked against each other.
    const Counters want = ReadCounters();
    // A point used by two curves and one load on geometry.
    EXPECT_EQ(want.at({DBT_POINT, 2})[1], 2);
    // The load on geometry goes to a counter of its own and does not add to the curves' one.
    EXPECT_EQ(want.at({DBT_POINT, 2})[3], 1);
    EXPECT_EQ(want.at({DBT_CSYS, 3})[3], 1);  // system 4 is defined in system 3

    ScrambleCounters();
    // h points to the live header, which the lines below spoil, so the counts needed for
    // comparison are copied first.
    ModelHeader* h = Db_Header();
    const ModelHeader before = *h;
    // The statistics of these types are set to values that cannot be right together, such as a
    // highest ID of 5000 with a next free ID of 1, so correct ones afterwards must come from the
    // update.
    for (int32_t t : {3, 4, 5, 7, 8, 9, 11, 33}) {
        h->recordCount[t] = 77;
        h->highestId[t] = 5000;
        h->lowestId[t] = 0;
        h->nextFreeId[t] = 1;
    }
    h->notRebuilt = 0;
    // Starts at 0 so that the 1 expected later can be seen to come from the update.
    h->extentsStale = 0;
    const int32_t first = Msg_LineCount() + 1;
    ASSERT_TRUE(Model_UpdateDatabase(false)) << Joined(LinesFrom(first));
    Msg_ReleaseHeld();  // the command ends: its closing line is said
    EXPECT_EQ(ReadCounters(), want);

    const std::vector<std::string> lines = LinesFrom(first);
    // Exactly two lines: the layer that the update creates on the way is not announced.
    ASSERT_EQ(lines.size(), 2u) << Joined(lines);
    EXPECT_EQ(lines[0], "Beginning Update of Database...");
    EXPECT_EQ(lines[1], "Database Update Completed. No Errors.");
    EXPECT_EQ(h->notRebuilt, 0);
    EXPECT_EQ(h->extentsStale, 1);
    EXPECT_EQ(h->elementOffsetMark, 1);
    for (int32_t t : {3, 4, 5, 7, 8, 11}) EXPECT_EQ(h->recordCount[t], before.recordCount[t]) << t;
    // The layer the records name did not exist: the update made it.
    EXPECT_TRUE(Db_RecordExists(DBT_LAYER, 1, 1));
    EXPECT_EQ(h->recordCount[DBT_LAYER], 1);
    EXPECT_EQ(h->recordCount[DBT_CSYS], 2);
    // The next free ID of a type without gaps is one past the highest. System IDs begin at 3, yet
    // the next free one is 5, not 1. For volumes, which the model lacks, the highest is 0, the
    // lowest is the mark for none and the next free ID is 1.
    struct Stat {
        int32_t type, highest, lowest, nextFree;
    } stats[] = {{DBT_POINT, 4, 1, 5},
                 {DBT_NODE, 5, 1, 6},
                 {DBT_ELEMENT, 3, 1, 4},
                 {DBT_CSYS, 4, 3, 5},
                 {DBT_VOLUME, 0, ID_NONE_UP, 1}};
    for (const Stat& s : stats) {
        EXPECT_EQ(h->highestId[s.type], s.highest) << s.type;
        EXPECT_EQ(h->lowestId[s.type], s.lowest) << s.type;
        EXPECT_EQ(h->nextFreeId[s.type], s.nextFree) << s.type;
    }

    // A second run finds the same counts.
    ASSERT_TRUE(Model_UpdateDatabase(false));
    // The update must not add to counters it finds. If it did, the first run could still pass by
    // starting from zero, but the second would double them.
    EXPECT_EQ(ReadCounters(), want);
}

// Node IDs far apart and on both sides of the end of the table the recount tallies dense IDs in:
// every node's element counter comes out exact.
TEST_F(UpdateTest, NodeCountersAreExactAcrossTheWholeIdRange)
{
    BuildModel();
    // 4194303 is the last ID inside the dense table and 4194304 the first beyond it.
    for (int32_t id : {4194302, 4194303, 4194304, 9000000, 90000000}) Node(id, 1);
    // The pairs place both ends inside the table, one on each side of its end, and both beyond it.
    // The last two join a far node to the small IDs of the base model.
    const int32_t ends[][2] = {{4194302, 4194303},  {4194303, 4194304}, {4194304, 9000000},
                               {9000000, 90000000}, {90000000, 1},      {4194304, 2}};
    int32_t id = 20;
    for (const auto& e : ends) {
        ElementRecord bar = Element(ELEM_BAR, TOPO_LINE2, 2, {e[0], e[1]});
        bar.orient[2] = 1;
        StoreElement(id++, bar);
    }
    const Counters want = ReadCounters();
    // Node 4194304 is in the second, third and sixth pair. Checking this number guards against
    // stores and recount agreeing on a wrong value.
    EXPECT_EQ(want.at({DBT_NODE, 4194304})[1], 3);
    ScrambleCounters();
    const int32_t first = Msg_LineCount() + 1;
    ASSERT_TRUE(Model_UpdateDatabase(false)) << Joined(LinesFrom(first));
    EXPECT_EQ(ReadCounters(), want);
}

// Elements in runs of one property and in alternation, and node and element IDs with and without
// gaps: every counter comes out as the stores made it, and the ID statistics are what a search of
// the model finds (the first free ID after the last one, or the first gap).
TEST_F(UpdateTest, PropertyRunsAndIdGapsAreCountedExactly)
{
    // Runs matter because neighbouring elements of one property can be counted together; a change
    // of property, or a gap in the IDs, must not lose or repeat part of a run.
    struct Case {
        const char* name;
        std::vector<int32_t> nodes;                            // beside nodes 1 to 5
        std::vector<std::pair<int32_t, int32_t>> elements;  // bars beside elements 1 to 3: ID, property
    } cases[] = {
        {"one long run, no gaps", {6, 7, 8, 9}, {{4, 2}, {5, 2}, {6, 2}, {7, 2}, {8, 2}}},
        {"alternating properties", {6, 7, 8, 9}, {{4, 2}, {5, 4}, {6, 2}, {7, 4}, {8, 4}, {9, 2}}},
        {"runs with gaps among the nodes and the elements", {6, 8, 9, 12}, {{4, 4}, {6, 4}, {7, 2}, {8, 2}, {11, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp has already opened a model, so each row closes the one before it and builds
        // afresh.
        Close();
        Open();
        BuildModel();
        // Property 4 is made before the bars that use it, so the store can count them on it.
        Property(4, ELEM_BAR, 1);
        for (int32_t n : c.nodes) Node(n, n);
        for (size_t k = 0; k < c.elements.size(); ++k) {
            // Bar k joins node k of the row to the next one, wrapping round at the end: with nodes
            // 6, 7, 8, 9 the fourth bar joins 9 and 6 and the fifth joins 6 and 7 again.
            const int32_t a = c.nodes[k % c.nodes.size()], b = c.nodes[(k + 1) % c.nodes.size()];
            ElementRecord bar = Element(ELEM_BAR, TOPO_LINE2, c.elements[k].second, {a, b});
            bar.orient[2] = 1;
            StoreElement(c.elements[k].first, bar);
        }
        const Counters want = ReadCounters();
        ScrambleCounters();
        ModelHeader* h = Db_Header();
        for (int32_t t : {DBT_NODE, DBT_ELEMENT}) h->nextFreeId[t] = h->highestId[t] = h->lowestId[t] = 77;
        const int32_t first = Msg_LineCount() + 1;
        ASSERT_TRUE(Model_UpdateDatabase(false)) << Joined(LinesFrom(first));
        EXPECT_EQ(ReadCounters(), want);
        for (int32_t t : {DBT_NODE, DBT_ELEMENT}) {
            // A first argument of 1 makes the search look for a free ID instead of a used one. In
            // the row with gaps, nodes 1 to 6 and 8 exist, so the next free node is 7, and for the
            // elements it is 5.
            EXPECT_EQ(h->nextFreeId[t], Db_NextId(1, t, DB_SEEK_AT_OR_AFTER, 1, 1, 1)) << t;
            EXPECT_EQ(h->lowestId[t], 1) << t;
            EXPECT_EQ(h->highestId[t], Db_NextId(0, t, DB_SEEK_AT_OR_BEFORE, 1, ID_MAX, 1)) << t;
        }
    }
}

// Each defect on top of the clean model: the lines it prints and whether the update stays clean.
TEST_F(UpdateTest, DefectsAreReportedAndMarkTheModel)
{
    // clean is what the update returns, which is not the same as printing nothing: the contact
    // entry of a wrong type prints a line and still counts as clean.
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas cannot capture anything and work through the
        // static helpers of the fixture.
        void (*defect)();
        std::vector<std::string> lines;  // printed between the first and the last line
        bool clean;
    } cases[] = {
        {"element names a deleted node",
         [] {
             // Node 12 has to exist while the bar is stored and is deleted from under it
             // afterwards. The order gives an element that was valid once and now dangles.
             Node(12, 9);
             ElementRecord bar = Element(ELEM_BAR, TOPO_LINE2, 2, {1, 12});
             bar.orient[2] = 1;
             StoreElement(7, bar);
             Del(DBT_NODE, 1, 12);
         },
         {"Node 12 Does Not Exist. Referenced by Element 7."},
         false},
        {"two elements name one deleted node, each reported where the walk meets it",
         [] {
             Node(12, 9);
             TwoBars({1, 12}, {12, 2});
             Del(DBT_NODE, 1, 12);
         },
         {"Node 12 Does Not Exist. Referenced by Element 7.", "Node 12 Does Not Exist. Referenced by Element 8."},
         false},
        {"elements name deleted nodes on both sides of the end of the node tally's table (4194304)",
         [] {
             // Node 4194304 is not deleted, so no line may name it, although it shares element 7
             // with a missing node.
             for (int32_t id : {4194303, 4194304, 9000000}) Node(id, 9);
             TwoBars({4194303, 4194304}, {9000000, 4194303});
             Del(DBT_NODE, 1, 4194303);
             Del(DBT_NODE, 1, 9000000);
         },
         {"Node 4194303 Does Not Exist. Referenced by Element 7.",
          "Node 9000000 Does Not Exist. Referenced by Element 8.",
          "Node 4194303 Does Not Exist. Referenced by Element 8."},
         false},
        {"quadrilateral with empty corners beside a deleted node, each reported in slot order",
         [] {
             // Written raw, since the element is deliberately incomplete. An empty corner is
             // reported as node 0, and twice here: missing nodes are not merged within an element.
             Node(12, 9);
             const ElementRecord quad = Element(ELEM_PLATE, TOPO_QUAD4, 1, {1, 0, 12, 0});
             Put(DBT_ELEMENT, 1, 7, &quad);
             Del(DBT_NODE, 1, 12);
         },
         {"Node 0 Does Not Exist. Referenced by Element 7.", "Node 12 Does Not Exist. Referenced by Element 7.",
          "Node 0 Does Not Exist. Referenced by Element 7."},
         false},
        {"tetrahedron with an empty corner and its gap slot empty, the gap not reported",
         [] {
             // The new property is a solid one, so the element's type agrees with it and adds no
             // second line. Of the two empty slots, the third is a corner and is reported, while
             // the fourth is the gap in the tetrahedron's slots and the last corner stands in the
             // fifth.
             Property(9, ELEM_SOLID, 1);
             const ElementRecord tet = Element(ELEM_SOLID, TOPO_TETRA4, 9, {1, 2, 0, 0, 4});
             Put(DBT_ELEMENT, 1, 7, &tet);
         },
         {"Node 0 Does Not Exist. Referenced by Element 7."},
         false},
        {"load on a node that is gone, in load set 3",
         [] {
             uint8_t ls[sizeof(LoadSetRecord)] = {0};
             // Sets 1 and 3 both hold a load 1 after this, which is why the report has to name the
             // set.
             Put(DBT_LOAD_SET, 1, 3, ls);
             LoadRecord load;
             memset(&load, 0, sizeof load);
             load.kind = 1;
             load.entity = 12;
             Put(DBT_LOAD, 3, 1, &load);
         },
         {"Node 12 Does Not Exist. Referenced by Load 1 in Set 3."},
         false},
        // One missing system a node is placed in and gives its output in is one reference said once;
        // two missing systems are two.
        {"nodes placed in and giving output in missing systems",
         [] {
             Node(12, 9, 77, 77);
             Node(13, 9, 77, 78);
         },
         {"Coordinate System 77 Does Not Exist. Referenced by Node 12.",
          "Coordinate System 77 Does Not Exist. Referenced by Node 13.",
          "Coordinate System 78 Does Not Exist. Referenced by Node 13."},
         false},
        {"line with an empty second slot",
         [] {
             // Stored raw with 0 in a slot that a line needs. The report treats the empty slot as
             // a reference to point 0.
             CurveRecord c;
             Ent_InitCurve(&c, CURVE_LINE, 1, 0, 0, 0, 0);
             Put(DBT_CURVE, 1, 5, &c);
         },
         {"Point 0 Does Not Exist. Referenced by Curve 5."},
         false},
        {"circle with five points", [] { Curve(6, CURVE_CIRCLE, 1, 2, 3, 4, 1); }, {}, true},
        {"elements of a deleted property between runs of one that exists",
         [] {
             Property(9, ELEM_BAR, 1);
             // The bars 7 to 10 use the properties 2, 9, 9, 2. Unlike missing nodes, a missing
             // property is reported once with the elements listed together, here 8 and 9, and the
             // runs of property 2 on both sides must not be drawn in.
             const int32_t properties[] = {2, 9, 9, 2};
             for (int32_t k = 0; k < 4; ++k) {
                 ElementRecord bar = Element(ELEM_BAR, TOPO_LINE2, properties[k], {1, 2});
                 bar.orient[2] = 1;
                 StoreElement(7 + k, bar);
             }
             Del(DBT_PROPERTY, 1, 9);
         },
         {"Property 9 Does Not Exist. Referenced by 2 Elements (8, 9)."},
         false},
        {"bar with orientation vector (0, 0, 1)",
         [] {
             ElementRecord bar = Element(ELEM_BAR, TOPO_LINE2, 2, {1, 2});
             bar.orient[2] = 1;
             StoreElement(9, bar);
         },
         {},
         true},
        {"bar without orientation",
         [] {
             StoreElement(9, Element(ELEM_BAR, TOPO_LINE2, 2, {1, 2}));
         },
         {"Element 9 has no Orientation."},
         false},
        {"element and property types disagree",
         [] {
             // Property 1 exists but is a plate property, and the element is a rod, so no
             // reference is missing and the disagreement alone is reported.
             ElementRecord e = Element(ELEM_ROD, TOPO_LINE2, 1, {1, 2});
             StoreElement(10, e);
         },
         {"Element and Property Types Disagree. Element 10"},
         false},
        {"contact segment entry of entity type 6",
         [] {
             ContactSegmentEntry entry;
             memset(&entry, 0, sizeof entry);
             // An entry may name a node or a surface, as in the base model; a volume is not
             // accepted. Entity 1 is therefore not looked up as a volume, and no missing reference
             // is reported.
             entry.entityType = DBT_VOLUME;
             entry.entity = 1;
             Put(DBT_CONTACT_ENTRY, 1, 3, &entry);
         },
         {"Invalid Data Type selected in Contact Segment 1, ID 3."},
         true},
        {"rigid element's node list names a missing node",
         [] {
             IdTableRecord row;
             memset(&row, 0, sizeof row);
             row.node = 40;
             // Row 3 joins set 1 of the ID table, the list that element 3 already names, so the
             // report names that element and not the table.
             Put(DBT_ID_TABLE, 1, 3, &row);
         },
         {"Node 40 Does Not Exist. Referenced by Element 3."},
         false},
        {"rigid element without a node list",
         [] {
             ElementRecord rigid = Element(ELEM_RIGID, TOPO_RIGID, 0, {1});
             StoreElement(11, rigid);
         },
         {"Node 0 Does Not Exist. Referenced by Element 11."},
         false},
        {"nodes in the built-in systems",
         [] {
             // The systems 0, 1 and 2 have no records in this model and must still not be reported
             // as missing.
             Node(20, 1, 1, 2);
             Node(21, 1, 0, 2);
         },
         {},
         true},
        {"boundary surface without its boundary",
         [] {
             SurfaceRecord s;
             Ent_InitRecord(DBT_SURFACE, &s);
             s.kind = SURF_BOUNDARY;
             // A boundary surface finds its boundary under its own ID, which is why the expected
             // line has 8 twice.
             Put(DBT_SURFACE, 1, 8, &s);
         },
         {"Boundary 8 Does Not Exist. Referenced by Surface 8."},
         false},
        {"constraint equation naming a missing node in set 1",
         [] {
             std::vector<uint8_t> buf(sizeof(ConstraintEquationRecord), 0);
             reinterpret_cast<ConstraintEquationRecord*>(buf.data())->node[0] = 33;
             Put(DBT_CONSTRAINT_EQ, 1, 2, buf.data());
         },
         {"Node 33 Does Not Exist. Referenced by Constraint Equation 2 in Set 1."},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Close();
        Open();
        BuildModel();
        c.defect();
        Msg_SetErrorOccurred(false);  // as the dispatcher does before each command
        const int32_t first = Msg_LineCount() + 1;
        EXPECT_EQ(Model_UpdateDatabase(false), c.clean);
        Msg_ReleaseHeld();  // the command ends: its closing line is said
        std::vector<std::string> lines = LinesFrom(first);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines.front(), "Beginning Update of Database...");
        // "No Errors" closes a clean update only where no error was said before it.
        std::vector<std::string> said(lines.begin() + 1, lines.end());
        // In the one row that is clean but prints a line there is no closing line, so nothing is
        // checked or removed and all lines after the first are compared. In the other rows the
        // last line is the closing one and is taken off before the comparison.
        if (!c.clean || c.lines.empty()) {
            EXPECT_EQ(lines.back(),
                      c.clean ? "Database Update Completed. No Errors." : "Database Update Completed. Errors Found.");
            said.pop_back();
        }
        EXPECT_EQ(said, c.lines);
        // The header mark must agree with the returned result, since it stays with the model after
        // the update.
        EXPECT_EQ(Db_Header()->notRebuilt, c.clean ? 0 : 1);
    }
}

TEST_F(UpdateTest, OrphanedSolidGeometryIsPurgedOnlyWhenTheUserAgrees)
{
    static const SolidEngine engine{};
    // A handle of 0 means that the body is gone only if the engine that would supply the handles
    // is loaded. Without this registration nothing below would count as orphaned.
    Kernel_RegisterEngine(ENGINE_PARASOLID, &engine);  // the solids' engine is loaded
    BuildModel();
    SolidRecord solid;
    memset(&solid, 0, sizeof solid);
    Put(DBT_SOLID, 1, 1, &solid);  // body gone
    // The one struct is written twice, first with handle 0 and then with 55, giving an orphan and
    // a survivor that differ in nothing else. The faces 20 and 21 are made the same way.
    solid.bodyHandle = 55;
    Put(DBT_SOLID, 1, 2, &solid);  // body loaded
    SolidVolumeEntry sv = {DBT_SOLID, 0};
    Put(DBT_SOLID_VOLUME, 1, 1, &sv);
    PointRecord vertex;
    Ent_InitPoint(&vertex, 5, 5, 5);
    vertex.pointKind = POINT_SOLID_VERTEX;
    Put(DBT_POINT, 1, 10, &vertex);  // vertex handle 0
    SurfaceRecord face;
    Ent_InitRecord(DBT_SURFACE, &face);
    face.kind = SURF_SOLID_FACE;
    Put(DBT_SURFACE, 1, 20, &face);  // face handle 0
    face.faceHandle = 9;
    Put(DBT_SURFACE, 1, 21, &face);
    std::vector<uint8_t> glbuf(sizeof(GeometryLoadRecord), 0);
    GeometryLoadRecord* gl = reinterpret_cast<GeometryLoadRecord*>(glbuf.data());
    // Load 2 sits on the orphaned face and load 3 on the one that stays, so the purge must judge a
    // load by the surface it names.
    gl->load.kind = 161;
    gl->load.entity = 20;
    Put(DBT_GEOM_LOAD, 1, 2, gl);
    gl->load.entity = 21;
    Put(DBT_GEOM_LOAD, 1, 3, gl);
    GeometryConstraintRecord gc;
    memset(&gc, 0, sizeof gc);
    gc.entity = 10;
    gc.entityType = DBT_POINT;
    Put(DBT_GEOM_CONSTRAINT, 1, 2, &gc);
    // Links to geometry are kept in a list apart from the records, so the purge has to clear the
    // entry of surface 20 there too.
    IdList_AddGeomLink(DBT_SURFACE, 20, 3);

    // Refused: everything stays and the update goes on.
    answers().push_back(ENT_ASK_NO);
    EXPECT_TRUE(Model_UpdateDatabase(false));
    EXPECT_EQ(asked(), std::deque<int32_t>{15192});
    for (auto [type, set, id] :
         {std::tuple{DBT_SOLID, 1, 1}, {DBT_POINT, 1, 10}, {DBT_SURFACE, 1, 20}, {DBT_GEOM_LOAD, 1, 2}})
        EXPECT_TRUE(Db_RecordExists(type, set, id)) << type << "/" << id;

    // The hooks are lambdas without captures and can reach just static variables. These keep their
    // values when the test is repeated in one process, hence the explicit clearing.
    static std::vector<int32_t> bodiesDeleted;
    static int clears = 0;
    bodiesDeleted.clear();
    clears = 0;
    ModelUpdateHooks hooks{};
    hooks.deleteBodyFiles = [](int32_t id) { bodiesDeleted.push_back(id); };
    hooks.clearElementGeometryRefs = [] { ++clears; };
    Model_SetUpdateHooks(&hooks);
    answers().push_back(ENT_ASK_YES);
    EXPECT_TRUE(Model_UpdateDatabase(false));
    for (auto [type, set, id] : {std::tuple{DBT_SOLID, 1, 1},
                                 {DBT_SOLID_VOLUME, 1, 1},
                                 {DBT_POINT, 1, 10},
                                 {DBT_SURFACE, 1, 20},
                                 {DBT_GEOM_LOAD, 1, 2},
                                 {DBT_GEOM_CONSTRAINT, 1, 2}})
        EXPECT_FALSE(Db_RecordExists(type, set, id)) << type << "/" << id;
    // Load 1 on point 2 and constraint 1 on curve 1 belong to ordinary geometry and must survive
    // along with the records of the loaded body.
    for (auto [type, set, id] : {std::tuple{DBT_SOLID, 1, 2},
                                 {DBT_SURFACE, 1, 21},
                                 {DBT_GEOM_LOAD, 1, 3},
                                 {DBT_GEOM_LOAD, 1, 1},
                                 {DBT_GEOM_CONSTRAINT, 1, 1}})
        EXPECT_TRUE(Db_RecordExists(type, set, id)) << type << "/" << id;
    EXPECT_EQ(IdList_FindGeomLink(DBT_SURFACE, 20, 3, false, nullptr, nullptr), 0);
    // Solid 2 has a body, so its files must not be touched.
    EXPECT_EQ(bodiesDeleted, std::vector<int32_t>{1});
    EXPECT_EQ(clears, 1);
    // The scratch lists are gone again.
    EXPECT_GT(Db_NextSet(0, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, 1), ID_MAX);

    // Nothing orphaned: no question.
    asked().clear();
    // No answer is queued for this run, as none should be needed.
    EXPECT_TRUE(Model_UpdateDatabase(false));
    EXPECT_TRUE(asked().empty());
}

// A solid vertex (point 10) and a face of the engine (surface 20), both without a handle.
void PutVertexAndFace(uint8_t faceEngine)
{
    PointRecord vertex;
    Ent_InitPoint(&vertex, 5, 5, 5);
    vertex.pointKind = POINT_SOLID_VERTEX;
    // Both records are written raw with handle 0, the state that would make them orphans if their
    // engine and body were available.
    ScratchModelTest::Put(DBT_POINT, 1, 10, &vertex);
    SurfaceRecord face;
    Ent_InitRecord(DBT_SURFACE, &face);
    face.kind = SURF_SOLID_FACE;
    face.engineIndex = faceEngine;
    ScratchModelTest::Put(DBT_SURFACE, 1, 20, &face);
}

TEST_F(UpdateTest, SolidGeometryOfAnEngineNotLoadedIsLeftAlone)
{
    // Two solids of an engine whose library could not be loaded: every handle is 0, as it is for a
    // body that vanished, but nothing may be purged, asked or deleted.
    Kernel_ResetEngines();
    BuildModel();
    SolidRecord solid;
    memset(&solid, 0, sizeof solid);
    // The two solids differ in their engine, so that one engine can be loaded while the other is
    // still missing.
    solid.engineIndex = ENGINE_PARASOLID;
    Put(DBT_SOLID, 1, 1, &solid);
    solid.engineIndex = ENGINE_ACIS;
    Put(DBT_SOLID, 1, 2, &solid);
    PutVertexAndFace(ENGINE_ACIS);
    static int bodiesDeleted = 0;
    bodiesDeleted = 0;
    ModelUpdateHooks hooks{};
    hooks.deleteBodyFiles = [](int32_t) { ++bodiesDeleted; };
    Model_SetUpdateHooks(&hooks);
    for (bool otherLoaded : {false, true}) {
        // With only the first engine loaded, the second engine's solid and the points stay too.
        static const SolidEngine engine{};
        // The first pass registers no engine at all, the second registers the first one. Solid 1
        // belongs to that engine and with handle 0 would then be a true orphan, so it is deleted
        // beforehand and what remains depends on the second engine alone.
        Kernel_RegisterEngine(ENGINE_PARASOLID, otherLoaded ? &engine : nullptr);
        if (otherLoaded) Del(DBT_SOLID, 1, 1);
        asked().clear();
        EXPECT_TRUE(Model_UpdateDatabase(false));
        EXPECT_TRUE(asked().empty());
        for (auto [type, id] : {std::pair{DBT_SOLID, 2}, {DBT_POINT, 10}, {DBT_SURFACE, 20}})
            EXPECT_TRUE(Db_RecordExists(type, 1, id)) << type << "/" << id;
    }
    EXPECT_EQ(bodiesDeleted, 0);
    Kernel_ResetEngines();
}

TEST_F(UpdateTest, SolidGeometryOfABodyThatCouldNotBeLoadedIsLeftAlone)
{
    // The engine is loaded, but one solid's body could not be read this session: its solid, faces,
    // edges and vertices (all with handle 0) stay until a session that can load it.
    Kernel_ResetEngines();
    BuildModel();
    static const SolidEngine engine{};
    Kernel_RegisterEngine(ENGINE_PARASOLID, &engine);
    SolidRecord solid;
    memset(&solid, 0, sizeof solid);
    Put(DBT_SOLID, 1, 1, &solid);
    PutVertexAndFace(ENGINE_PARASOLID);
    // The mark tells a body that failed to load from one that has vanished, which the handle
    // cannot do, as it is 0 in both cases. The vertex and the face do not name their solid here,
    // yet they must be spared as well.
    Kernel_MarkSolidUnavailable(1);
    asked().clear();
    EXPECT_TRUE(Model_UpdateDatabase(false));
    EXPECT_TRUE(asked().empty());
    for (auto [type, id] : {std::pair{DBT_SOLID, 1}, {DBT_POINT, 10}, {DBT_SURFACE, 20}})
        EXPECT_TRUE(Db_RecordExists(type, 1, id)) << type << "/" << id;
    // Without the mark the same records are orphans, offered for deletion.
    Kernel_ForgetUnavailable();
    // The result is not checked: what counts is that the question comes up now, with the same
    // records and the mark removed.
    Model_UpdateDatabase(false);
    EXPECT_FALSE(asked().empty());
    Kernel_ResetEngines();
}

TEST_F(UpdateTest, CompactionFailureStopsTheUpdate)
{
    BuildModel();
    const Counters want = ReadCounters();
    ScrambleCounters();
    // Kept to prove later that a failed compaction stops the update before it recounts anything.
    const Counters scrambled = ReadCounters();
    ModelUpdateHooks hooks{};
    hooks.compact = [] { return false; };
    Model_SetUpdateHooks(&hooks);
    // Switched on beforehand, so the check at the end shows that leaving early still gives the
    // user's setting back.
    Core_Settings().AutoPlotOn = true;
    const int32_t first = Msg_LineCount() + 1;
    EXPECT_FALSE(Model_UpdateDatabase(true));
    const std::vector<std::string> lines = LinesFrom(first);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"Beginning Update of Database...", "Database is Corrupted. Contact OBEL."}));
    EXPECT_EQ(Db_Header()->notRebuilt, 1);
    EXPECT_EQ(ReadCounters(), scrambled);
    EXPECT_TRUE(Core_Settings().AutoPlotOn);

    // The database's own compaction, then the recount.
    Model_SetUpdateHooks(nullptr);
    // The deletion is raw, so curve 3 still refers to the point.
    Del(DBT_POINT, 1, 4);                      // leaves room for the compaction to take back
    EXPECT_FALSE(Model_UpdateDatabase(true));  // curve 3 still names point 4
    // Stored anew, point 4 starts without the count from curve 3. The recount has to supply it for
    // the counters to match those of the model as first built.
    Point(4, 3);
    EXPECT_TRUE(Model_UpdateDatabase(true));
    EXPECT_EQ(ReadCounters(), want);
}

TEST_F(UpdateTest, OutputVectorsAreFinished)
{
    const int32_t set = Out_CreateSet(1, 1, 0.0, "run");
    ASSERT_GT(set, 0);
    const int32_t ds = Out_FindOrCreateVector(set, 1, 1, "Total Translation");
    ASSERT_GT(ds, 0);
    const double values[3] = {1.5, -4.0, 2.5};
    // Three values starting at ID 1, so node 2 holds -4.0 and node 3 holds 2.5.
    ASSERT_TRUE(Out_PutValueRange(3, 1, ds, values));
    OutputVectorRecord v;
    ASSERT_TRUE(Out_ReadVector(set, 1, &v));
    // The extremes are spoiled in the stored vector while the values stay, so the update has to
    // find them again from the data.
    v.maxValue = 0;
    v.minValue = 0;
    ASSERT_TRUE(Out_WriteVector(set, 1, &v));
    Db_Header()->highestOutputSet = 0;
    EXPECT_TRUE(Model_UpdateDatabase(false));
    ASSERT_TRUE(Out_ReadVector(set, 1, &v));
    // The maximum goes by signed value: -4.0 is larger in magnitude but is the minimum.
    EXPECT_EQ(v.maxValue, 2.5f);
    EXPECT_EQ(v.minValue, -4.0f);
    EXPECT_EQ(v.maxId, 3);
    EXPECT_EQ(v.minId, 2);
    // The header's highest output set was cleared above and must be found again from the stored
    // vectors.
    EXPECT_EQ(Db_Header()->highestOutputSet, ds);
}

}  // namespace
