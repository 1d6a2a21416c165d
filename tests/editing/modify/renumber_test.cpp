// Renumbering of a caller's list of nodes or elements: new IDs, every reference carried along,
// and the failure paths that must leave the model exactly as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/group_record.h"
#include "core/records/output_record.h"
#include "core/records/view_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/group_codes.h"
#include "editing/modify/mod_renumber.h"
#include "editing/update/update_check.h"
#include "platform/cfb/cfb.h"
#include "tests/support/fixture_model.h"

namespace {

// One set ID serves both kinds of list the tests prepare: the bits under DBT_ID_BITS and, in the
// selection order case, the ranges under DBT_ID_RANGES. The renumbering is handed just this
// number.
constexpr int32_t RENUMBER_LIST = 3;  // the caller's bit-set list

// Nodes 5, 7, 9, 10 and 20; elements 2 (5 7 9 10) and 4 (7 9 20 10); node 5 constrained,
// node 9 loaded and heated.
const char* kRenumberFixture = "material 1 E=70000 nu=0.3\n"
                               "property 1 PLATE 1 1.0\n"
                               "node 5 0 0 0\nnode 7 1 0 0\nnode 9 1 1 0\nnode 10 0 1 0\nnode 20 2 1 0\n"
                               "element 2 PLATE Quad4 1 5 7 9 10\n"
                               "element 4 PLATE Quad4 1 7 20 9 10\n"
                               "constraintset 1\nconstraint 1 5 111000\n"
                               "loadset 1\nload 1 force 9 10 - -\nload 1 temperature 9 50\n"
                               "csys 3 rect 0 0 0 0 0 0\nnode 40 5 5 0 3\n"
                               "group 1\ngroup 2\nview 1 constraints=1 loads=1\n";

using Dump = std::map<std::tuple<int32_t, int32_t, int32_t>, std::vector<uint8_t>>;

// Fixture built on global state: the open model, the history file and the renumbering's own
// settings are process-wide, so SetUp resets them before it builds a model in a new folder. Tests
// with a table of cases call SetUp and TearDown themselves in the loop, giving each row an
// untouched model and its own consistency check.
class RenumberTest : public ::testing::Test {
protected:
    // Folder of the current set-up, empty until the first one succeeds. It keeps its value after
    // TearDown, so a later SetUp may find a name whose folder is already gone.
    std::string dir;

    void SetUp() override
    {
        // The resets come before the old folder is removed, because the model file and the history
        // file of the last set-up lie in it.
        ModelDirect_Reset();
        Cfb_Reset();
        Msg_Reset();
        IdList_Reset();
        Mod_RenumberReset();
        Db_RegisterAllRecordSizes();
        // A case set up again inside its test ends the folder of the set-up before it.
        if (!dir.empty()) {
            // With an error code, remove_all reports trouble there instead of throwing, and a
            // folder that no longer exists simply counts as nothing removed.
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
        // mkdtemp writes the chosen name over the six X characters in place, so it needs a
        // writable buffer. The length stays the same, which keeps the string valid, and dir takes
        // the name after success.
        std::string tmpl = "/tmp/tarko_renumber_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 200));
        ASSERT_EQ(BuildModelFromText(kRenumberFixture, dir + "/model.mod"), "");
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Open((dir + "/model.mod").c_str(), &s));
    }
    void TearDown() override
    {
        // Every case ends with the model's references and counters true and no scratch left.
        Db_DeleteSet(DBT_ID_BITS, RENUMBER_LIST);
        // The check reads the open model, so it has to run before the reset below. Each problem
        // becomes a failure of its own, which puts its text in the test report.
        std::vector<std::string> problems;
        EXPECT_TRUE(Model_CheckConsistency(&problems));
        for (const std::string& p : problems) ADD_FAILURE() << p;
        ModelDirect_Reset();
        Mod_RenumberReset();
        Msg_Reset();
        Cfb_Reset();
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }

    // Replaces the list rather than adding to it. A bit set has no memory of order: {9, 5, 7}
    // leaves the same list as {5, 7, 9}, so a case that depends on order must supply ranges as
    // well.
    static void List(std::initializer_list<int32_t> ids)
    {
        Db_DeleteSet(DBT_ID_BITS, RENUMBER_LIST);
        for (int32_t id : ids) ASSERT_TRUE(IdList_Add(DBT_ID_BITS, RENUMBER_LIST, id));
    }
    // Copies the IDs to a vector, so a test can compare a whole set of records in one step and see
    // missing and surplus IDs alike. The expected lists are written in ascending order.
    static std::vector<int32_t> Ids(int32_t type, int32_t set)
    {
        std::vector<int32_t> out;
        for (int32_t id : Db_Ids(type, set)) out.push_back(id);
        return out;
    }
    static ElementRecord Element(int32_t id)
    {
        // A failed read marks the test as failed but still returns the zeroed record, since the
        // fatal ASSERT macros cannot be used in a function that returns a value.
        ElementRecord e{};
        EXPECT_TRUE(Db_Read(id, &e));
        return e;
    }
    static LoadRecord Load(int32_t set, int32_t id)
    {
        LoadRecord l{};
        EXPECT_TRUE(Db_Read(id, &l, set));
        return l;
    }
    // Every record of the model types a renumbering may touch, in every set.
    static Dump DumpModel()
    {
        // The key is type, set and ID and the value is the raw record, so comparing two dumps
        // reveals a record that was lost, added, moved to another set or changed in a single byte.
        Dump d;
        for (int32_t type :
             {DBT_NODE, DBT_ELEMENT, DBT_LOAD, DBT_NODAL_TEMP, DBT_ELEM_TEMP, DBT_CONSTRAINT, DBT_CONSTRAINT_EQ}) {
            // The walk covers whatever sets exist, not a fixed list, so node or element records
            // left behind in the scratch set would also make two dumps differ.
            for (int32_t s = Db_NextSet(0, type, DB_SEEK_AT_OR_AFTER, 1); !Id_IsNone(s);
                 s = Db_NextSet(0, type, DB_SEEK_NEXT, s)) {
                for (int32_t id : Ids(type, s)) {
                    // The buffer takes its size from the sizes registered in SetUp; the length of
                    // 0 in the read below asks for the whole record.
                    std::vector<uint8_t> b(static_cast<size_t>(Db_RecordSize(type)));
                    int32_t key = id;
                    EXPECT_TRUE(Db_ReadBytes(type, key, b.data(), 0, s));
                    d[{type, s, id}] = b;
                }
            }
        }
        return d;
    }
    static bool Run(int32_t type, RenumberFixup fixup, int32_t start, int32_t method = RENUM_SORT_ORIGINAL_ID,
                    bool ascending = true, bool offset = false, int32_t increment = 1, bool verify = false)
    {
        // Goes to Renum_Run directly, because Mod_RenumberCmd as called here takes a start ID but
        // no sort method, direction, increment, offset or verification. Left at their defaults,
        // the arguments number the list upwards by original ID in steps of 1.
        RenumberOptions o{};
        o.entityType = type;
        o.startId = start;
        o.increment = increment;
        o.sortMethod = method;
        o.ascending = ascending ? 1 : 0;
        o.constantOffset = offset ? 1 : 0;
        o.verify = verify ? 1 : 0;
        return Renum_Run(&o, fixup, RENUMBER_LIST);
    }
    template <typename R> static R Read(int32_t type, int32_t set, int32_t id)
    {
        // Nothing ties R to the type number, so the caller must name the record struct that
        // belongs to it. The streamed type, set and ID identify the record when a read fails.
        R r{};
        EXPECT_TRUE(Db_ReadBytes(type, id, &r, 0, set)) << type << " " << set << " " << id;
        return r;
    }
    template <typename R> static void Write(int32_t type, int32_t set, int32_t id, const R& r)
    {
        // The cast is needed because Db_WriteBytes takes a pointer to non-const data. This write
        // bypasses the entity stores, so a test that adds a reference this way must also raise the
        // counter of what it names.
        ASSERT_TRUE(Db_WriteBytes(type, id, const_cast<R*>(&r), 0, set));
    }
    static bool HistoryHas(const char* text)
    {
        // Lines count from 1. A line that cannot be read is skipped before the search, so the text
        // of the previous line left in the buffer is not matched a second time.
        char buf[MSG_HISTORY_RECORD_SIZE];
        for (int32_t line = 1; line <= Msg_LineCount(); ++line)
            if (Msg_ReadHistoryLine(line, buf) && std::strstr(buf, text) != nullptr) return true;
        return false;
    }
    static void ExpectNoScratchLeft(int32_t type)
    {
        // Checks the two places a renumbering works in: the scratch set of the renumbered type and
        // the map set under DBT_ID_ORDER. Failed and declined runs must empty them too.
        EXPECT_TRUE(Ids(type, RENUM_SCRATCH_SET).empty());
        EXPECT_TRUE(Ids(DBT_ID_ORDER, RENUM_MAP_SET).empty());
    }
};

TEST_F(RenumberTest, NodesGetNewIdsFromTheStartAndEveryReferenceFollows)
{
    // In the second row node 5 may take 9, because the old node 9 is itself in the list; 10 is
    // passed over, so 7 gets 11 and 9 gets 12. In the third row 6 and 8 do not exist and use up no
    // number, so 9 follows 5 directly with 31.
    const struct {
        const char* name;
        std::initializer_list<int32_t> list;
        int32_t start;
        std::map<int32_t, int32_t> map;  // old -> new
    } cases[] = {
        {"5 7 9 to 1 2 3", {5, 7, 9}, 1, {{5, 1}, {7, 2}, {9, 3}}},
        // 10 is taken and not listed: skipped; 5 and 7 count as free once set aside.
        {"past a taken ID", {5, 7, 9}, 9, {{5, 9}, {7, 11}, {9, 12}}},
        {"missing IDs dropped", {5, 6, 8, 9}, 30, {{5, 30}, {9, 31}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Node 5 is read before the command runs, as its record will afterwards be found under
        // another ID.
        const NodeRecord before5 = [] {
            NodeRecord n{};
            int32_t k = 5;
            Db_Read(k, &n, 1);
            return n;
        }();
        List(c.list);
        ASSERT_TRUE(Mod_RenumberCmd(0, DBT_NODE, Renum_FixNodeRefs, RENUMBER_LIST, c.start));
        // Maps an old ID to its expected new one. IDs outside the table map to themselves, so the
        // checks below cover untouched nodes as well.
        auto to = [&](int32_t old) {
            auto it = c.map.find(old);
            return it == c.map.end() ? old : it->second;
        };
        // The mapped IDs need sorting before the comparison: the third row gives 30, 7, 31, 10,
        // 20, 40, while the model lists 7, 10, 20, 30, 31, 40.
        std::vector<int32_t> expectNodes;
        for (int32_t n : {5, 7, 9, 10, 20, 40}) expectNodes.push_back(to(n));
        std::sort(expectNodes.begin(), expectNodes.end());
        EXPECT_EQ(Ids(DBT_NODE, SET_MAIN), expectNodes);
        // The record moved whole, counters and all.
        NodeRecord n5{};
        int32_t k = to(5);
        ASSERT_TRUE(Db_Read(k, &n5));
        EXPECT_EQ(std::memcmp(&n5, &before5, sizeof n5), 0);
        const ElementRecord e2 = Element(2), e4 = Element(4);
        // The new IDs must stand in the same corner slots as the old ones, since the order of the
        // corners defines the element.
        EXPECT_EQ(std::vector<int32_t>(e2.node, e2.node + 4), (std::vector<int32_t>{to(5), to(7), to(9), to(10)}));
        EXPECT_EQ(std::vector<int32_t>(e4.node, e4.node + 4), (std::vector<int32_t>{to(7), to(20), to(9), to(10)}));
        // Constraints and nodal temperatures are stored under the ID of their node, so here the
        // record itself has to move. The load below keeps its own ID 1 and has just its entity
        // field changed.
        EXPECT_EQ(Ids(DBT_CONSTRAINT, 1), std::vector<int32_t>{to(5)});
        EXPECT_EQ(Ids(DBT_NODAL_TEMP, 1), std::vector<int32_t>{to(9)});
        EXPECT_EQ(Load(1, 1).entity, to(9));
        ExpectNoScratchLeft(DBT_NODE);
        EXPECT_TRUE(Ids(DBT_ID_ORDER, 2).empty()) << "the entry-order list of the selection is gone";
        Db_DeleteSet(DBT_ID_RANGES, RENUMBER_LIST);
        TearDown();
    }
}

TEST_F(RenumberTest, ElementsRenumberAndOnlyElementLoadsFollow)
{
    // Kind 45 names an element; kind 60 is not an element load and keeps its field.
    LoadRecord l{};
    l.kind = 45;
    l.entity = 2;
    int32_t id = 10;
    ASSERT_TRUE(Db_Write(id, &l, 1));
    // The raw write above counts nothing. Without this the counter of element 2 would be one short
    // and the consistency check in TearDown would fail; the kind 60 load gets no count because its
    // field is no element reference.
    Db_AdjustRefCounts(DBT_ELEMENT, SET_MAIN, 2, 0, 1, DBT_LOAD, 1);  // as the load stores count it
    l.kind = 60;
    id = 11;
    ASSERT_TRUE(Db_Write(id, &l, 1));
    List({2, 4});
    ASSERT_TRUE(Mod_RenumberCmd(0, DBT_ELEMENT, Renum_FixElementRefs, RENUMBER_LIST, 100));
    EXPECT_EQ(Ids(DBT_ELEMENT, SET_MAIN), (std::vector<int32_t>{100, 101}));
    // Element 101 is the old element 4, recognised by node 20 in its second slot.
    EXPECT_EQ(Element(101).node[1], 20);
    EXPECT_EQ(Load(1, 10).entity, 100);
    // Still 2, although no element 2 exists any more.
    EXPECT_EQ(Load(1, 11).entity, 2);
    ExpectNoScratchLeft(DBT_ELEMENT);
}

TEST_F(RenumberTest, MaterialsRenumberAndPropertiesAndConvectionLoadsFollow)
{
    LoadRecord l{};
    l.kind = 45;
    // This load holds two references, element 2 in entity and material 1 in entity2, so both
    // counters are raised by hand below. The material's one is raised under the kind DBT_PROPERTY.
    l.entity = 2;
    l.entity2 = 1;
    l.option[2] = 0x02;  // the second ID names a material
    int32_t id = 10;
    ASSERT_TRUE(Db_Write(id, &l, 1));
    Db_AdjustRefCounts(DBT_ELEMENT, SET_MAIN, 2, 0, 1, DBT_LOAD, 1);
    Db_AdjustRefCounts(DBT_MATERIAL, SET_MAIN, 1, 0, 1, DBT_PROPERTY, 1);
    List({1});
    ASSERT_TRUE(Mod_RenumberCmd(0, DBT_MATERIAL, Renum_FixMaterialRefs, RENUMBER_LIST, 40));
    EXPECT_EQ(Ids(DBT_MATERIAL, SET_MAIN), (std::vector<int32_t>{40}));
    PropertyRecord p{};
    id = 1;
    ASSERT_TRUE(Db_Read(id, &p));
    EXPECT_EQ(p.material, 40);
    EXPECT_EQ(Load(1, 10).entity2, 40);
    ExpectNoScratchLeft(DBT_MATERIAL);
}

TEST_F(RenumberTest, FailuresLeaveTheModelAsItWas)
{
    // failAfter is the number of write-backs that succeed before one is made to fail, and -1 turns
    // this off. With 2, two of the four nodes are already stored under new IDs when the third
    // fails, so those have to be taken back.
    const struct {
        const char* name;
        int32_t start;
        int32_t failAfter;
        const char* message;
    } cases[] = {
        {"new IDs pass the last ID", 99999998, -1, "IDs go outside of valid range"},
        {"first write-back fails", 1, 0, "Unable to Renumber"},
        {"write-back fails midway", 1, 2, "Unable to Renumber"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const Dump before = DumpModel();
        List({5, 7, 9, 10});
        Renum_FailWriteBackAfter(c.failAfter);
        EXPECT_FALSE(Mod_RenumberCmd(0, DBT_NODE, Renum_FixNodeRefs, RENUMBER_LIST, c.start));
        // The setting outlives the call, so it is switched off before anything else could run into
        // it.
        Renum_FailWriteBackAfter(-1);
        // Comparing inside EXPECT_TRUE makes a mismatch fail without printing the bytes of both
        // dumps.
        EXPECT_TRUE(DumpModel() == before);
        ExpectNoScratchLeft(DBT_NODE);
        bool seen = false;
        char buf[MSG_HISTORY_RECORD_SIZE];
        for (int32_t line = 1; line <= Msg_LineCount(); ++line)
            if (Msg_ReadHistoryLine(line, buf) && std::strstr(buf, c.message) != nullptr) seen = true;
        EXPECT_TRUE(seen);
        TearDown();
    }
}

TEST_F(RenumberTest, SortOrderIncrementAndOffsetDecideTheNewIds)
{
    // In the swap both new IDs belong to listed nodes, which works only when the two are set aside
    // before either is written back. By constant offset, the start 35 less the lowest listed ID 5
    // gives 30, added to each ID, so 7 becomes 37; the sort method and direction given there have
    // no effect on the result.
    const struct {
        const char* name;
        std::initializer_list<int32_t> list;
        int32_t start, method, increment;
        bool ascending, offset;
        std::map<int32_t, int32_t> map;
    } cases[] = {
        {"descending", {5, 7, 9}, 1, RENUM_SORT_ORIGINAL_ID, 1, false, false, {{9, 1}, {7, 2}, {5, 3}}},
        {"swap", {5, 7}, 5, RENUM_SORT_ORIGINAL_ID, 2, false, false, {{7, 5}, {5, 7}}},
        {"increment 2", {5, 7, 9}, 1, RENUM_SORT_ORIGINAL_ID, 2, true, false, {{5, 1}, {7, 3}, {9, 5}}},
        // X: 5 and 10 at 0, 7 and 9 at 1; ties keep the ID order.
        {"by X", {5, 7, 9, 10}, 1, RENUM_SORT_X, 1, true, false, {{5, 1}, {10, 2}, {7, 3}, {9, 4}}},
        {"constant offset", {5, 7, 9}, 35, RENUM_SORT_Z, 1, false, true, {{5, 35}, {7, 37}, {9, 39}}},
        // The selection's ranges named 9, then 5, then 7.
        {"selection order", {9, 5, 7}, 1, RENUM_SORT_SELECTION, 1, true, false, {{9, 1}, {5, 2}, {7, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        List(c.list);
        if (c.method == RENUM_SORT_SELECTION)
            for (int32_t id : c.list) {
                // A range with an end of 0 names a single ID. Appending one per node keeps the
                // order 9, 5, 7, which the bit list cannot hold.
                IdRangeRecord r{id, 0, 1, IDRANGE_ADD, 0};
                int32_t at = -1;
                ASSERT_TRUE(IdList_Append(DBT_ID_RANGES, RENUMBER_LIST, &at, &r));
            }
        ASSERT_TRUE(Run(DBT_NODE, Renum_FixNodeRefs, c.start, c.method, c.ascending, c.offset, c.increment));
        auto to = [&](int32_t old) {
            auto it = c.map.find(old);
            return it == c.map.end() ? old : it->second;
        };
        const ElementRecord e2 = Element(2);
        EXPECT_EQ(std::vector<int32_t>(e2.node, e2.node + 4), (std::vector<int32_t>{to(5), to(7), to(9), to(10)}));
        EXPECT_EQ(Ids(DBT_CONSTRAINT, 1), std::vector<int32_t>{to(5)});
        EXPECT_EQ(Load(1, 1).entity, to(9));
        // Node 7 lies at x = 1 and node 5 at x = 0, so after the swap this tells whether the
        // records really changed places or just the references did.
        EXPECT_DOUBLE_EQ(Read<NodeRecord>(DBT_NODE, SET_MAIN, to(7)).x, 1.0);
        ExpectNoScratchLeft(DBT_NODE);
        TearDown();
    }
}

TEST_F(RenumberTest, RefusedOffsetsAndDeclinedVerificationChangeNothing)
{
    // With start 15 the offset is 15 - 5 = 10. With start 99999995 it is 99999990, which would
    // take node 10 to 100000000. Declining is the user's choice and not an error, so that run
    // returns true although it changes nothing.
    const struct {
        const char* name;
        int32_t start;
        bool offset, verify;
        bool result;
        const char* message;
    } cases[] = {
        // 10 + 10 lands on node 20, which is not listed.
        {"offset onto an unlisted node", 15, true, false, false, "exists in renumbering range"},
        {"offset past the last ID", 99999995, true, false, false, "IDs go outside of valid range"},
        // Nobody answers the question: the renumbering is declined.
        {"verification declined", 1, false, true, true, "will be renumbered to"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const Dump before = DumpModel();
        List({5, 7, 9, 10});
        EXPECT_EQ(Run(DBT_NODE, Renum_FixNodeRefs, c.start, RENUM_SORT_ORIGINAL_ID, true, c.offset, 1, c.verify),
                  c.result);
        EXPECT_TRUE(DumpModel() == before);
        ExpectNoScratchLeft(DBT_NODE);
        EXPECT_TRUE(HistoryHas(c.message));
        TearDown();
    }
}

TEST_F(RenumberTest, NodeRenumberingCarriesOutputValuesAndGroupRules)
{
    OutputSetRecord os{};
    Write(DBT_OUTPUT_SET, SET_MAIN, 1, os);
    OutputVectorRecord v{};
    // The vector names data set 6, and the values are stored there under their node IDs. Both the
    // keys of the values and the IDs of the extremes in the vector therefore have to follow the
    // nodes.
    v.dataSet = 6;
    v.entityKind = DBT_NODE;
    v.maxId = 9;
    v.minId = 5;
    Write(DBT_OUTPUT_VECTOR, 1, 1, v);
    // Each value equals its node's old ID, so a value found later shows which node it came from.
    for (int32_t n : {5, 7, 9, 10, 20, 40}) Write(DBT_OUTPUT_DATA, 6, n, OutputDataRecord{static_cast<float>(n)});
    // Both groups name nodes 5 to 10; group 2 asks to keep its rules.
    for (int32_t g : {1, 2}) {
        // The group is read, changed and written back, which keeps its other fields. Its node
        // rules go to set 11 or 12.
        GroupRecord gr = Read<GroupRecord>(DBT_GROUP, SET_MAIN, g);
        gr.ruleSet[GRULE_NODE_ID] = 10 + g;
        gr.noRenumber = g == 2 ? 1 : 0;
        Write(DBT_GROUP, SET_MAIN, g, gr);
        Write(DBT_GROUP_RULE, 10 + g, 1, IdRangeRecord{5, 10, 1, IDRANGE_ADD, 0});
    }
    List({5, 7, 9});
    ASSERT_TRUE(Mod_RenumberCmd(0, DBT_NODE, Renum_FixNodeRefs, RENUMBER_LIST, 1));

    const OutputVectorRecord after = Read<OutputVectorRecord>(DBT_OUTPUT_VECTOR, 1, 1);
    EXPECT_EQ(after.maxId, 3);
    EXPECT_EQ(after.minId, 1);
    EXPECT_EQ(Ids(DBT_OUTPUT_DATA, 6), (std::vector<int32_t>{1, 2, 3, 10, 20, 40}));
    // Node 7 became node 2 and brought its value 7 along.
    EXPECT_EQ(Read<OutputDataRecord>(DBT_OUTPUT_DATA, 6, 2).value, 7.0f);

    // Group 1: 1-3 and 10; group 2 untouched.
    EXPECT_EQ(Ids(DBT_GROUP_RULE, 11), (std::vector<int32_t>{1, 2}));
    // The range 5 to 10 covered the existing nodes 5, 7, 9 and 10, now 1, 2, 3 and 10. A single
    // range 1 to 10 could take in nodes that were never members, so two rules are needed, the
    // second with end 0 for the lone ID.
    const IdRangeRecord r1 = Read<IdRangeRecord>(DBT_GROUP_RULE, 11, 1),
                        r2 = Read<IdRangeRecord>(DBT_GROUP_RULE, 11, 2);
    EXPECT_EQ(std::make_tuple(r1.from, r1.to, r1.mode), std::make_tuple(1, 3, int16_t{IDRANGE_ADD}));
    EXPECT_EQ(std::make_tuple(r2.from, r2.to), std::make_tuple(10, 0));
    EXPECT_EQ(Read<GroupRecord>(DBT_GROUP, SET_MAIN, 1).evalFlags, GRP_EVAL_PENDING);
    const IdRangeRecord kept = Read<IdRangeRecord>(DBT_GROUP_RULE, 12, 1);
    EXPECT_EQ(std::make_tuple(kept.from, kept.to), std::make_tuple(5, 10));
    ExpectNoScratchLeft(DBT_NODE);
}

TEST_F(RenumberTest, LoadSetsSwapTheirLoadsWithoutMixingThem)
{
    LoadSetRecord ls = Read<LoadSetRecord>(DBT_LOAD_SET, SET_MAIN, 1);
    Write(DBT_LOAD_SET, SET_MAIN, 2, ls);
    // Load 1 now exists in both sets, on node 9 in set 1 and on node 7 in set 2. Moving one set
    // straight onto the other would overwrite a load with the same ID.
    LoadRecord l = Load(1, 1);
    l.entity = 7;
    Write(DBT_LOAD, 2, 1, l);
    Db_AdjustRefCounts(DBT_NODE, SET_MAIN, 7, 0, 1, DBT_LOAD, 1);
    List({1, 2});
    // Descending from 1, set 2 becomes 1 and set 1 becomes 2. The view and the active set of the
    // header pointed to set 1 and must follow it to 2.
    ASSERT_TRUE(Run(DBT_LOAD_SET, Renum_FixLoadSetRefs, 1, RENUM_SORT_ORIGINAL_ID, false));
    EXPECT_EQ(Load(1, 1).entity, 7);
    EXPECT_EQ(Load(2, 1).entity, 9);
    EXPECT_EQ(Ids(DBT_NODAL_TEMP, 2), std::vector<int32_t>{9});
    EXPECT_TRUE(Ids(DBT_NODAL_TEMP, 1).empty());
    EXPECT_EQ(Read<ViewRecord>(DBT_VIEW, SET_MAIN, 1).load_set, 2);
    EXPECT_EQ(Db_Header()->activeId[DBT_LOAD_SET], 2);
    ExpectNoScratchLeft(DBT_LOAD_SET);
}

TEST_F(RenumberTest, SetLikeTypesCoordinateSystemsAndPropertiesCarryTheirReferences)
{
    OutputSetRecord os{};
    Write(DBT_OUTPUT_SET, SET_MAIN, 1, os);
    OutputVectorRecord v{};
    v.entityKind = DBT_NODE;
    Write(DBT_OUTPUT_VECTOR, 1, 3, v);
    // The fixture's view names no output set or group, so both are filled in here for the later
    // renumberings to carry along.
    ViewRecord view = Read<ViewRecord>(DBT_VIEW, SET_MAIN, 1);
    view.output_set = 1;
    view.group = 1;
    Write(DBT_VIEW, SET_MAIN, 1, view);

    // The list holds bare IDs and no type, and the command leaves it in place, so this one list
    // serves constraint set 1, output set 1, group 1 and property 1 in turn.
    List({1});
    ASSERT_TRUE(Mod_RenumberCmd(0, DBT_CONSTRAINT_SET, Renum_FixConstraintSetRefs, RENUMBER_LIST, 5));
    EXPECT_EQ(Ids(DBT_CONSTRAINT, 5), std::vector<int32_t>{5});
    EXPECT_EQ(Read<ViewRecord>(DBT_VIEW, SET_MAIN, 1).constraint_set, 5);
    EXPECT_EQ(Db_Header()->activeId[DBT_CONSTRAINT_SET], 5);

    ASSERT_TRUE(Mod_RenumberCmd(0, DBT_OUTPUT_SET, Renum_FixOutputSetRefs, RENUMBER_LIST, 4));
    // The vector keeps its ID 3; just the set that holds it changes.
    EXPECT_EQ(Ids(DBT_OUTPUT_VECTOR, 4), std::vector<int32_t>{3});
    EXPECT_TRUE(Ids(DBT_OUTPUT_VECTOR, 1).empty());
    EXPECT_EQ(Read<ViewRecord>(DBT_VIEW, SET_MAIN, 1).output_set, 4);

    ASSERT_TRUE(Mod_RenumberCmd(0, DBT_GROUP, Renum_FixGroupRefs, RENUMBER_LIST, 7));
    EXPECT_EQ(Ids(DBT_GROUP, SET_MAIN), (std::vector<int32_t>{2, 7}));
    EXPECT_EQ(Read<ViewRecord>(DBT_VIEW, SET_MAIN, 1).group, 7);
    EXPECT_EQ(Db_Header()->activeId[DBT_GROUP], 7);

    ASSERT_TRUE(Mod_RenumberCmd(0, DBT_PROPERTY, Renum_FixPropertyRefs, RENUMBER_LIST, 6));
    EXPECT_EQ(Element(2).property, 6);
    EXPECT_EQ(Element(4).property, 6);

    List({3});
    ASSERT_TRUE(Mod_RenumberCmd(0, DBT_CSYS, Renum_FixCsysRefs, RENUMBER_LIST, 8));
    // Node 40 is defined in system 3 by the fixture.
    EXPECT_EQ(Read<NodeRecord>(DBT_NODE, SET_MAIN, 40).defCsys, 8);
    ExpectNoScratchLeft(DBT_CSYS);
}

}  // namespace
