// Entity deletion: every type deleted when unused and skipped when used, the dependents that go
// with sets, groups, views and output, Delete All, the composite deletions, and the consistency
// check that every case ends with.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/function_record.h"
#include "core/records/group_record.h"
#include "core/records/load_set_record.h"
#include "core/records/node_record.h"
#include "core/records/output_record.h"
#include "core/records/solid_record.h"
#include "core/records/surface_record.h"
#include "core/records/view_record.h"
#include "editing/delete/del_commands.h"
#include "results/output_delete.h"
#include "editing/delete/del_delete.h"
#include "editing/update/update_check.h"
#include "platform/cfb/cfb.h"
#include "solids/binding/engine_table.h"
#include "tests/support/fixture_model.h"

namespace {

// Runs the deletion routines on a small model that is built from text in a fresh temporary folder,
// then judges them by the records left, the reference counters at the head of each record and the
// last message printed. The database, its header, the message log and the engine table are global,
// so SetUp and TearDown reset them around each test. Tests that loop over a table call both by
// hand to give each row an untouched model. Selections travel as ID lists stored in the database
// itself, and a list the callee does not consume is dropped before the consistency check.
constexpr int32_t DELETE_LIST = 4;

// Points 1-3 make the lines 1-3 of surface 1; points 4, 5 make the unused line 4; point 6 is
// alone. Node 5 is used by both elements, node 30 by nothing; csys 3 holds node 30, csys 4 nothing;
// property 2 (with material 2) and material 3 are unused. Load set 1 loads node 9, constraint set 1 holds node 5.
const char* kDeleteFixture =
    "csys 3 rect 0 0 0 0 0 0\ncsys 4 rect 1 0 0 0 0 0\n"
    "material 1 E=70000 nu=0.3\nmaterial 2 E=1 nu=0.3\nmaterial 3 E=1 nu=0.3\n"
    "property 1 PLATE 1 1.0\nproperty 2 PLATE 2 1.0\n"
    "node 5 0 0 0\nnode 7 1 0 0\nnode 9 1 1 0\nnode 10 0 1 0\nnode 20 2 1 0\nnode 30 5 5 5 3\n"
    "element 2 PLATE Quad4 1 5 7 9 10\n"
    "element 4 PLATE Tria3 1 5 20 9\n"
    "point 1 0 0 0\npoint 2 1 0 0\npoint 3 0 1 0\npoint 4 3 0 0\npoint 5 4 0 0\npoint 6 9 9 9\n"
    "line 1 1 2\nline 2 2 3\nline 3 3 1\nline 4 4 5\n"
    "surface 1 0 1 2 3 0\n"
    "loadset 1\nload 1 force 9 10 - -\nload 1 temperature 9 50\n"
    "constraintset 1\nconstraint 1 5 111000\n"
    "group 1\n";

// Clears the target first, padding included, so two reads of an unchanged record can be compared
// with memcmp. The size of T is not passed on, so T must be the type that is stored under this
// record type.
template <typename T> bool Read(int32_t type, int32_t set, int32_t id, T* out)
{
    std::memset(out, 0, sizeof *out);
    return Db_ReadBytes(type, id, out, 0, set);
}
// Takes the record by const reference so that a temporary can be passed; the cast is there only
// because Db_WriteBytes wants a non-const pointer.
template <typename T> bool Write(int32_t type, int32_t set, int32_t id, const T& record)
{
    return Db_WriteBytes(type, id, const_cast<T*>(&record), sizeof record, set);
}
// Looks in the main set only. Records kept in numbered sets, such as loads or output vectors, are
// tested with Db_RecordExists or SetHasRecords.
bool Exists(int32_t type, int32_t id) { return Db_RecordExists(type, SET_MAIN, id); }
// Reads just the first 28 bytes of a record, which are seven 4-byte reference counters. For a node
// the tests use slot 0 for loads, slot 1 for elements and slot 2 for constraints; for a property
// slot 1 counts elements.
int32_t Counter(int32_t type, int32_t id, int32_t slot)
{
    int32_t c[7] = {};
    Db_ReadBytes(type, id, c, 28);
    return c[slot];
}
// Seeks the first record at or after ID 0, so it answers for a whole set without knowing which IDs
// it holds.
bool SetHasRecords(int32_t type, int32_t set) { return !Id_IsNone(Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, set, 1, 1)); }
// The last message line printed, through the messages' log sink.
std::string& LastText()
{
    // The log sink is a bare function with no context argument, so the text has to live in a
    // static. It therefore outlasts a test, and SetUp clears it.
    static std::string text;
    return text;
}
void KeepLine(const char*, const char* text)
{
    // A lone newline is dropped, since one that arrived after a message would otherwise replace
    // the text the tests want to read.
    if (text != nullptr && std::strcmp(text, "\n") != 0) LastText() = text;
}
std::string LastLine() { return LastText(); }

class DeleteTest : public ::testing::Test {
protected:
    // Keeps its value after TearDown, so a second SetUp on the same object still knows which
    // folder to remove.
    std::string dir;

    // Must stand being run again on the same object, because the table tests call it after the
    // framework already has. The old model is let go before its folder is removed, and record
    // sizes are registered before a model is built or opened.
    void SetUp() override
    {
        ModelDirect_Reset();
        Cfb_Reset();
        Msg_Reset();
        IdList_Reset();
        Kernel_ResetEngines();
        Db_RegisterAllRecordSizes();
        // A case set up again inside its test ends the folder of the set-up before it.
        if (!dir.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and the
        // real name is known only after the call.
        std::string tmpl = "/tmp/tarko_delete_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 200));
        Msg_SetLogSink(KeepLine);
        // Text left by an earlier test could satisfy a search in LastLine, so each set-up starts
        // with an empty line.
        LastText().clear();
        ASSERT_EQ(BuildModelFromText(kDeleteFixture, dir + "/model.mod"), "");
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Open((dir + "/model.mod").c_str(), &s));
        // Checks the untouched fixture, so that a problem found later in a test comes from what
        // the test did.
        ExpectClean();
    }
    // Runs twice in a row after the last row of a table test, once by hand and once by the
    // framework. Removing a folder that is already gone is harmless, as the error code keeps it
    // from throwing.
    void TearDown() override
    {
        ModelDirect_Reset();
        Kernel_ResetEngines();
        Msg_Reset();
        Cfb_Reset();
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
    // Turns each problem into a failure of its own, so the log shows all of them and not just that
    // the check failed.
    static void ExpectClean()
    {
        std::vector<std::string> problems;
        EXPECT_TRUE(Model_CheckConsistency(&problems));
        for (const std::string& p : problems) ADD_FAILURE() << p;
    }
    // Replaces the whole selection. A list holds bare numbers, so it can name IDs that the model
    // does not have, such as 99. The return type is void because ASSERT_TRUE requires it.
    static void List(std::initializer_list<int32_t> ids)
    {
        Db_DeleteSet(DBT_ID_BITS, DELETE_LIST);
        for (int32_t id : ids) ASSERT_TRUE(IdList_Add(DBT_ID_BITS, DELETE_LIST, id));
    }
};

TEST_F(DeleteTest, CheckerFindsWrongCountersMissingRecordsAndScratchAndChangesNothing)
{
    NodeRecord before;
    ASSERT_TRUE(Read(DBT_NODE, SET_MAIN, 5, &before));
    // Node 7 belongs to element 2 only, so its element counter goes from 1 to 2 while a single
    // reference exists.
    Db_AdjustRefCounts(DBT_NODE, SET_MAIN, 7, 0, 1, DBT_ELEMENT, 1);  // one reference too many
    int32_t gone = 20;
    // Db_Delete removes the bare record without asking who uses it, unlike the Del_ routines, and
    // that is how element 4 comes to name a missing node.
    ASSERT_TRUE(Db_Delete(DBT_NODE, gone));  // element 4 dangles
    ASSERT_TRUE(IdList_Add(DBT_ID_BITS, 99999999, 3));
    // A copy and not the pointer, because Db_Header returns the live header and comparing that
    // with itself would prove nothing.
    const ModelHeader header = *Db_Header();
    std::vector<std::string> problems;
    EXPECT_FALSE(Model_CheckConsistency(&problems));
    // Exactly three, one for each damage done above. The lines below also rely on their order:
    // missing record, wrong counter, scratch list.
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("missing"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find(" 20 "), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("7 counter 1 is 2, references 1"), std::string::npos) << problems[1];
    EXPECT_NE(problems[2].find("99999999"), std::string::npos) << problems[2];

    NodeRecord after;
    ASSERT_TRUE(Read(DBT_NODE, SET_MAIN, 5, &after));
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
    EXPECT_EQ(std::memcmp(&header, Db_Header(), sizeof header), 0);
    EXPECT_EQ(Counter(DBT_NODE, 7, 1), 2);  // the check wrote nothing back
}

// Each row names one ID that something refers to and one that nothing does; 0 means the fixture
// has no such ID for that type. For materials, 1 is held by property 1 and stays, while 3 has no
// user and goes.
TEST_F(DeleteTest, EveryTypeGoesWhenUnusedAndIsSkippedWhenUsed)
{
    const struct {
        int32_t type, used, unused;
    } cases[] = {
        {DBT_POINT, 1, 6},    {DBT_CURVE, 1, 4},          {DBT_SURFACE, 0, 1},  {DBT_NODE, 5, 30},
        {DBT_CSYS, 3, 4},     {DBT_MATERIAL, 1, 3},       {DBT_PROPERTY, 1, 2}, {DBT_ELEMENT, 0, 2},
        {DBT_LOAD_SET, 0, 1}, {DBT_CONSTRAINT_SET, 0, 1}, {DBT_GROUP, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Each row needs a fresh model because a deletion frees other records: once element 2 is
        // gone, for example, nothing uses node 7 any more.
        SetUp();
        if (c.used != 0) {
            // With both list arguments 0 the single ID is the selection; the list tests pass the
            // list type and set and give 0 as the ID. The last argument is true in each call whose
            // message is read afterwards.
            EXPECT_EQ(Del_DeleteSelected(c.type, 0, 0, c.used, false, true), 0);
            EXPECT_TRUE(Exists(c.type, c.used));
            EXPECT_NE(LastLine().find("0 "), std::string::npos);
            EXPECT_NE(LastLine().find("1 NonDeleteable"), std::string::npos) << LastLine();
        }
        if (c.unused != 0) {
            EXPECT_EQ(Del_DeleteSelected(c.type, 0, 0, c.unused, false, true), 1);
            EXPECT_FALSE(Exists(c.type, c.unused));
            EXPECT_NE(LastLine().find("0 NonDeleteable"), std::string::npos) << LastLine();
        }
        ExpectClean();
        TearDown();
    }
}

TEST_F(DeleteTest, ListsCountMissingIdsAsNeitherAndReleaseInOrder)
{
    // Element 4 first frees node 20; a missing ID (99) is passed over.
    List({2, 4, 99});
    // Two elements go and ID 99 counts neither as deleted nor as skipped.
    EXPECT_EQ(Del_DeleteSelected(DBT_ELEMENT, DBT_ID_BITS, DELETE_LIST, 0, false, true), 2);
    EXPECT_NE(LastLine().find("2 "), std::string::npos);
    // Both elements used node 5, so its counter fell from 2 to 0.
    EXPECT_EQ(Counter(DBT_NODE, 5, 1), 0);
    // With the elements gone, nodes 7 and 20 are free and get deleted, 5 and 9 are skipped, and 77
    // does not exist: two deleted, two reported as skipped.
    List({5, 7, 9, 20, 77});
    // Node 9 still carries a load and node 5 a constraint.
    EXPECT_EQ(Del_DeleteSelected(DBT_NODE, DBT_ID_BITS, DELETE_LIST, 0, false, true), 2);
    EXPECT_NE(LastLine().find("2 NonDeleteable"), std::string::npos) << LastLine();
    Db_DeleteSet(DBT_ID_BITS, DELETE_LIST);
    ExpectClean();
    // A single missing ID deletes and reports nothing.
    LastText().clear();
    EXPECT_EQ(Del_DeleteSelected(DBT_NODE, 0, 0, 12345, false, true), 0);
    EXPECT_EQ(LastLine(), "");
}

TEST_F(DeleteTest, SetsGroupsViewsAndOutputTakeTheirDependentsAlong)
{
    // A function named by the load set, a group with a rule set and a member list, a view with its
    // layer list, an output set with one vector and its values.
    FunctionRecord f{};
    ASSERT_TRUE(Write(DBT_FUNCTION, SET_MAIN, 8, f));
    // The points of a function sit in a set numbered by the function's own ID, here 8.
    ASSERT_TRUE(Write(DBT_FUNCTION_POINT, 8, 1, FunctionPointRecord{}));
    std::vector<uint8_t> lsBuffer(sizeof(LoadSetRecord));
    LoadSetRecord* ls = reinterpret_cast<LoadSetRecord*>(lsBuffer.data());
    ASSERT_TRUE(Read(DBT_LOAD_SET, SET_MAIN, 1, ls));
    ls->psdFunction = 8;
    int32_t lsid = 1;
    ASSERT_TRUE(Db_Write(lsid, ls));
    // Writing the load set does not count the reference it now holds, so the function's counter is
    // raised by hand. Without this the model would not pass the check before the deletions.
    Db_AdjustRefCounts(DBT_FUNCTION, SET_MAIN, 8, 0, 1, DBT_LOAD, 1);
    std::vector<uint8_t> gBuffer(sizeof(GroupRecord));
    GroupRecord* g = reinterpret_cast<GroupRecord*>(gBuffer.data());
    ASSERT_TRUE(Read(DBT_GROUP, SET_MAIN, 1, g));
    // The group stores the numbers of the sets that hold its rules and members. 41 and 42 are free
    // choices, but they must match the sets filled just below.
    g->ruleSet[3] = 41;
    g->listSet[7] = 42;
    int32_t gid = 1;
    ASSERT_TRUE(Db_Write(gid, g));
    IdRangeRecord range{};
    int32_t at = -1;
    ASSERT_TRUE(IdList_Append(DBT_GROUP_RULE, 41, &at, &range));
    ASSERT_TRUE(IdList_Add(DBT_GROUP_LIST, 42, 5));
    std::vector<uint8_t> view(static_cast<size_t>(Db_RecordSize(DBT_VIEW)), 0);
    int32_t vid = 6;
    ASSERT_TRUE(Db_WriteBytes(DBT_VIEW, vid, view.data(), 0));
    // The layer list of a view is the set with the view's ID, so set 6 belongs to view 6.
    ASSERT_TRUE(IdList_Add(DBT_VIEW_LAYER_LIST, 6, 1));
    ASSERT_TRUE(IdList_Add(DBT_VIEW_LAYER_LIST, 6, 2));
    ASSERT_TRUE(Write(DBT_OUTPUT_SET, SET_MAIN, 1, OutputSetRecord{}));
    OutputVectorRecord v{};
    // A vector names the set of its values by number, so values are found through 17 and not
    // through the vector's ID.
    v.dataSet = 17;
    v.entityKind = 7;
    ASSERT_TRUE(Write(DBT_OUTPUT_VECTOR, 1, 1, v));
    ASSERT_TRUE(Write(DBT_OUTPUT_DATA, 17, 5, OutputDataRecord{}));
    ASSERT_TRUE(Db_EnsureLayer(2));
    ExpectClean();

    // The function is refused while load set 1 names it. Deleting the load set releases that
    // reference, and the same call then succeeds, so the order of these steps is the point.
    EXPECT_EQ(Del_DeleteSelected(DBT_FUNCTION, 0, 0, 8, false, false), 0);  // the load set names it
    EXPECT_EQ(Del_DeleteSelected(DBT_LOAD_SET, 0, 0, 1, false, false), 1);
    EXPECT_FALSE(SetHasRecords(DBT_LOAD, 1));
    EXPECT_FALSE(SetHasRecords(DBT_NODAL_TEMP, 1));
    // Node 9 carried both a force and a temperature, and both have released it.
    EXPECT_EQ(Counter(DBT_NODE, 9, 0), 0);
    EXPECT_EQ(Del_DeleteSelected(DBT_FUNCTION, 0, 0, 8, false, false), 1);
    EXPECT_FALSE(SetHasRecords(DBT_FUNCTION_POINT, 8));

    EXPECT_EQ(Del_DeleteSelected(DBT_CONSTRAINT_SET, 0, 0, 1, false, false), 1);
    EXPECT_FALSE(SetHasRecords(DBT_CONSTRAINT, 1));
    EXPECT_EQ(Counter(DBT_NODE, 5, 2), 0);

    EXPECT_EQ(Del_DeleteSelected(DBT_GROUP, 0, 0, 1, false, false), 1);
    EXPECT_FALSE(SetHasRecords(DBT_GROUP_RULE, 41));
    EXPECT_FALSE(IdList_Contains(DBT_GROUP_LIST, 42, 5));

    // Deleting a layer takes it off the list of view 6 and leaves layer 1 there, so the view's own
    // deletion below still has an entry to remove.
    EXPECT_EQ(Del_DeleteSelected(DBT_LAYER, 0, 0, 2, false, false), 1);
    EXPECT_FALSE(IdList_Contains(DBT_VIEW_LAYER_LIST, 6, 2));
    EXPECT_TRUE(IdList_Contains(DBT_VIEW_LAYER_LIST, 6, 1));
    EXPECT_EQ(Del_DeleteSelected(DBT_VIEW, 0, 0, 6, false, false), 1);
    EXPECT_FALSE(IdList_Contains(DBT_VIEW_LAYER_LIST, 6, 1));

    // The deletion goes two levels down, from the output set to its vectors and from the vector to
    // value set 17.
    EXPECT_EQ(Del_DeleteSelected(DBT_OUTPUT_SET, 0, 0, 1, false, false), 1);
    EXPECT_FALSE(SetHasRecords(DBT_OUTPUT_VECTOR, 1));
    EXPECT_FALSE(SetHasRecords(DBT_OUTPUT_DATA, 17));
    ExpectClean();
}

// In each row the first two flags say what to delete and the other four which kinds must survive.
// Curves are expected to share the fate of points, and elements and loads that of nodes. Groups
// survive in each row.
TEST_F(DeleteTest, DeleteAllLeavesExactlyTheOtherPart)
{
    const struct {
        bool geometry, model;
        bool points, nodes, csys, groups;
    } cases[] = {
        {true, false, false, true, true, true},
        // The model has points: its coordinate systems stay with the geometry.
        {false, true, true, false, true, true},
        {true, true, false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.geometry) + std::to_string(c.model));
        SetUp();
        Del_DeleteAllCmd(c.geometry, c.model, true);
        EXPECT_EQ(SetHasRecords(DBT_POINT, SET_MAIN), c.points);
        EXPECT_EQ(SetHasRecords(DBT_CURVE, SET_MAIN), c.points);
        EXPECT_EQ(SetHasRecords(DBT_NODE, SET_MAIN), c.nodes);
        EXPECT_EQ(SetHasRecords(DBT_ELEMENT, SET_MAIN), c.nodes);
        EXPECT_EQ(SetHasRecords(DBT_LOAD_SET, SET_MAIN), c.nodes);
        EXPECT_EQ(SetHasRecords(DBT_LOAD, 1), c.nodes);
        EXPECT_EQ(SetHasRecords(DBT_CSYS, SET_MAIN), c.csys);
        EXPECT_EQ(SetHasRecords(DBT_GROUP, SET_MAIN), c.groups);
        if (!c.nodes) {
            // Numbering starts again at 1, although the fixture had nodes up to 30.
            EXPECT_EQ(Db_Header()->nextFreeId[DBT_NODE], 1);
        }
        ExpectClean();
        TearDown();
    }
}

TEST_F(DeleteTest, ElementsGoWithTheNodesPropertiesAndMaterialsOnlyTheyUsed)
{
    // Element 4 alone: node 20 goes, nodes shared with element 2 and property 1 stay.
    List({4});
    // The three flags let nodes, properties and materials go along with the elements. Even with
    // all of them set, whatever element 2 still uses has to stay.
    Del_DeleteElementsWithDependents(DELETE_LIST, true, true, true);
    EXPECT_FALSE(Exists(DBT_ELEMENT, 4));
    EXPECT_FALSE(Exists(DBT_NODE, 20));
    EXPECT_TRUE(Exists(DBT_NODE, 5));
    EXPECT_TRUE(Exists(DBT_PROPERTY, 1));
    // Element 2 without the dependents: its nodes and property stay.
    List({2});
    Del_DeleteElementsWithDependents(DELETE_LIST, false, false, false);
    EXPECT_TRUE(Exists(DBT_NODE, 7));
    EXPECT_TRUE(Exists(DBT_PROPERTY, 1));
    // No element uses property 1 any more, and it still exists: a counter of zero permits deletion
    // but does not cause it when the flag is false.
    EXPECT_EQ(Counter(DBT_PROPERTY, 1, 1), 0);
    Db_DeleteSet(DBT_ID_BITS, DELETE_LIST);
    ExpectClean();
}

TEST_F(DeleteTest, CurveGoesWithThePointsNoOtherCurveUses)
{
    Del_DeleteCurveWithPoints(4);
    EXPECT_FALSE(Exists(DBT_CURVE, 4));
    EXPECT_FALSE(Exists(DBT_POINT, 4));
    EXPECT_FALSE(Exists(DBT_POINT, 5));
    Del_DeleteCurveWithPoints(1);  // used by surface 1: stays, and so do its points
    EXPECT_TRUE(Exists(DBT_CURVE, 1));
    EXPECT_TRUE(Exists(DBT_POINT, 1));
    ExpectClean();
}

// A solid-engine stand-in: edge 7 belongs to solid 3 (a wire body when wire is set), edge 8 to no
// solid; face 9 belongs to solid 3 (a sheet body when sheet is set).
struct EdgeEngine {
    // The engine calls plain static functions without a context, so the test steers their answers
    // through statics. These outlive the test, which is why it sets the wire flag back.
    static bool& Wire()
    {
        static bool w = false;
        return w;
    }
    static bool& Sheet()
    {
        static bool s = false;
        return s;
    }
    // Answers with the solid's ID, 3, and gives -1 for a handle that no solid owns, such as 8.
    static int32_t BodyUsing(int32_t handle) { return handle == 7 || handle == 9 ? 3 : -1; }
    static bool IsWire(int32_t) { return Wire(); }
    static bool IsSheet(int32_t) { return Sheet(); }
    static bool DeleteFace(int32_t face, int32_t) { return face == 9; }
    // Receives the body handle stored in the solid record, 70, and not the solid's ID. The array
    // comes from malloc and passes to the caller, which matches the std::free registered as the
    // engine's free function.
    static bool CurveList(int32_t body, int32_t* count, int32_t** list)
    {
        if (body != 70) return false;
        *list = static_cast<int32_t*>(std::malloc(sizeof(int32_t)));
        (*list)[0] = 51;
        *count = 1;
        return true;
    }
};

TEST_F(DeleteTest, SolidEdgesAndFacesGoThroughTheEngine)
{
    SolidEngine e{};
    e.getBodyUsing = EdgeEngine::BodyUsing;
    e.isBodyWire = EdgeEngine::IsWire;
    e.isBodySheet = EdgeEngine::IsSheet;
    e.deleteFaceFromSheetBody = EdgeEngine::DeleteFace;
    e.getCurveList = EdgeEngine::CurveList;
    e.free = std::free;
    Kernel_RegisterEngine(0, &e);
    SolidRecord solid{};
    solid.bodyHandle = 70;
    ASSERT_TRUE(Write(DBT_SOLID, SET_MAIN, 3, solid));
    ASSERT_TRUE(Write(DBT_SOLID_VOLUME, SET_MAIN, 3, SolidVolumeEntry{DBT_SOLID, 0}));
    CurveRecord edge{};
    edge.kind = CURVE_SOLID_EDGE;
    edge.edgeHandle = 8;  // no owning solid: nothing happens, and it counts as skipped
    ASSERT_TRUE(Write(DBT_CURVE, SET_MAIN, 50, edge));
    edge.edgeHandle = 7;
    ASSERT_TRUE(Write(DBT_CURVE, SET_MAIN, 51, edge));

    EXPECT_EQ(Del_DeleteSelected(DBT_CURVE, 0, 0, 50, false, true), 0);
    EXPECT_NE(LastLine().find("1 NonDeleteable"), std::string::npos) << LastLine();
    EXPECT_TRUE(Exists(DBT_CURVE, 50));
    // Handle 7 leads to solid 3, but that body is not a wire yet, so the edge is refused and the
    // solid stays.
    EXPECT_EQ(Del_DeleteSelected(DBT_CURVE, 0, 0, 51, false, true), 0);  // edge of a solid body
    EXPECT_TRUE(Exists(DBT_SOLID, 3));
    EdgeEngine::Wire() = true;
    // The result is 1 although both the solid and the curve disappear: it counts the selected
    // curve, not the records removed.
    EXPECT_EQ(Del_DeleteSelected(DBT_CURVE, 0, 0, 51, false, true), 1);  // the whole wire goes
    EXPECT_FALSE(Exists(DBT_SOLID, 3));
    EXPECT_FALSE(Exists(DBT_CURVE, 51));
    EdgeEngine::Wire() = false;
    // The engine table is a local variable, so it is unregistered before it goes out of scope.
    Kernel_RegisterEngine(0, nullptr);
}

TEST_F(DeleteTest, LoadsByTypeTakeOnlyTheChosenKindsOnTheChosenNodes)
{
    // Forces on Node/Elem: the force on node 9 goes, its temperature stays.
    ASSERT_TRUE(IdList_AddAllOfType(DBT_ID_BITS, 2, DBT_NODE));
    // The nodes are not passed in: the routine works on ID set 2 and leaves it empty, so each
    // further call needs the set filled again. The mask 0x10 is what Del_LoadKindBit gives for
    // load type 1.
    Del_LoadsByType(0x10, DEFINED_ON_NODE_ELEM);
    EXPECT_FALSE(SetHasRecords(DBT_LOAD, 1));
    EXPECT_TRUE(Db_RecordExists(DBT_NODAL_TEMP, 1, 9));
    EXPECT_FALSE(SetHasRecords(DBT_ID_BITS, 2));
    ExpectClean();
    // Temperatures of nodes not chosen stay; of chosen nodes they go.
    ASSERT_TRUE(IdList_Add(DBT_ID_BITS, 2, 5));
    // Only node 5 is chosen and the temperature is on node 9, so nothing goes until 9 is added for
    // the next call.
    Del_LoadsByType(0x1000, DEFINED_ON_NODE_ELEM);
    EXPECT_TRUE(Db_RecordExists(DBT_NODAL_TEMP, 1, 9));
    ASSERT_TRUE(IdList_Add(DBT_ID_BITS, 2, 9));
    Del_LoadsByType(0x1000, DEFINED_ON_NODE_ELEM);
    EXPECT_FALSE(Db_RecordExists(DBT_NODAL_TEMP, 1, 9));
    ExpectClean();
    EXPECT_EQ(Del_LoadKindBit(1), 0x10u);
    EXPECT_EQ(Del_LoadKindBit(176), 0x4u);
    EXPECT_EQ(Del_LoadKindBit(193), 0x400000u);
    // A load type that belongs to no kind gives 0, so no mask can select it.
    EXPECT_EQ(Del_LoadKindBit(60), 0u);
}

TEST_F(DeleteTest, ConstraintsByTypeReleaseTheirNodes)
{
    // Constraints are chosen through the same ID set 2 as loads.
    ASSERT_TRUE(IdList_Add(DBT_ID_BITS, 2, 5));
    Del_ConstraintsByType(CONSTRAINT_MASK_NODAL);
    EXPECT_FALSE(Db_RecordExists(DBT_CONSTRAINT, 1, 5));
    EXPECT_EQ(Counter(DBT_NODE, 5, 2), 0);
    ExpectClean();
}

TEST_F(DeleteTest, ComponentsOnlyKeepsTheNonComponentVectors)
{
    const struct {
        int32_t id;
        // True means that a components-only deletion spares the vector. The next test uses the
        // first two rows as a pair: 6019 stays and 6021 goes.
        bool keep;
    } cases[] = {
        {6019, true},   {6021, false},  {4000000, true}, {1006040, true}, {7026, true},  {7226, true},
        {7025, false},  {100002, true}, {150016, true},  {100004, false}, {60071, true}, {70216, true},
        {60019, false}, {5000, true},   {85000, true},   {-3, true},
    };
    for (const auto& c : cases) EXPECT_EQ(Del_IsNonComponentVector(c.id), c.keep) << c.id;
}

TEST_F(DeleteTest, OutputVectorsAndEntries)
{
    ASSERT_TRUE(Write(DBT_OUTPUT_SET, SET_MAIN, 1, OutputSetRecord{}));
    ASSERT_TRUE(Write(DBT_OUTPUT_SET, SET_MAIN, 2, OutputSetRecord{}));
    OutputVectorRecord v{};
    v.entityKind = 7;
    v.outputType = 4;
    // Counted up before use, so the value sets are 21 and 22 for vectors 6019 and 6021 of output
    // set 1, and 23 and 24 for those of set 2.
    int32_t data = 20;
    for (int32_t set : {1, 2})
        for (int32_t id : {6019, 6021}) {
            v.dataSet = ++data;
            ASSERT_TRUE(Write(DBT_OUTPUT_VECTOR, set, id, v));
            ASSERT_TRUE(Write(DBT_OUTPUT_DATA, data, 5, OutputDataRecord{1.0f}));
            ASSERT_TRUE(Write(DBT_OUTPUT_DATA, data, 7, OutputDataRecord{9.0f}));
        }
    OutputVectorDeleteChoice c{};
    c.outputSet = 1;
    c.category[6] = 1;  // stress, components only
    EXPECT_EQ(Del_OutputVectors(c), 1);
    EXPECT_TRUE(Db_RecordExists(DBT_OUTPUT_VECTOR, 1, 6019));
    EXPECT_FALSE(Db_RecordExists(DBT_OUTPUT_VECTOR, 1, 6021));
    EXPECT_FALSE(SetHasRecords(DBT_OUTPUT_DATA, 22));
    c = OutputVectorDeleteChoice{};
    c.outputSet = 2;
    // This flag widens the choice beyond output set 2, so vector 6019 goes from both sets and the
    // result is 2.
    c.allSets = 1;
    c.byVector = 1;
    c.vector = 6019;
    EXPECT_EQ(Del_OutputVectors(c), 2);
    EXPECT_TRUE(Db_RecordExists(DBT_OUTPUT_VECTOR, 2, 6021));

    // Entries of the active vector: the range follows the values left; the last value takes the vector.
    Db_Header()->activeId[DBT_OUTPUT_SET] = 2;
    // Del_OutputEntries gets only the list, so the vector it edits is the one made active in the
    // header.
    Db_Header()->activeId[DBT_OUTPUT_VECTOR] = 6021;
    ASSERT_TRUE(IdList_Add(DBT_ID_BITS, 1, 7));
    Del_OutputEntries(1);
    ASSERT_TRUE(Read(DBT_OUTPUT_VECTOR, 2, 6021, &v));
    // The vector was written with an empty range. With the 9.0 of ID 7 gone, the 1.0 of ID 5 is
    // the largest value left, so the range was worked out from the remaining values.
    EXPECT_EQ(v.maxValue, 1.0f);
    EXPECT_EQ(v.maxId, 5);
    // ID 5 holds the last value, and a vector left without values is deleted as well.
    ASSERT_TRUE(IdList_Add(DBT_ID_BITS, 1, 5));
    Del_OutputEntries(1);
    EXPECT_FALSE(Db_RecordExists(DBT_OUTPUT_VECTOR, 2, 6021));
    Db_DeleteSet(DBT_ID_BITS, 1);
    ExpectClean();
}

TEST_F(DeleteTest, DeleteMeshTakesLoadsConstraintsAndOnlyAnsweredProperties)
{
    // The answer decides about property 1 and material 1 only; the other expectations are the same
    // in both passes. Each pass needs its own model because the first one removes the mesh.
    for (bool answer : {false, true}) {
        SCOPED_TRACE(answer);
        SetUp();
        ASSERT_TRUE(IdList_AddAllOfType(DBT_ID_BITS, 1, DBT_ELEMENT));
        Del_Mesh(1, answer);
        EXPECT_FALSE(SetHasRecords(DBT_ELEMENT, SET_MAIN));
        EXPECT_FALSE(Exists(DBT_NODE, 5));  // its constraint went first
        EXPECT_FALSE(Exists(DBT_NODE, 9));  // so did its load and temperature
        EXPECT_TRUE(Exists(DBT_NODE, 30));  // no element used it
        EXPECT_TRUE(Exists(DBT_CSYS, 3));   // node 30 still uses it
        EXPECT_EQ(Exists(DBT_PROPERTY, 1), !answer);
        EXPECT_EQ(Exists(DBT_MATERIAL, 1), !answer);
        EXPECT_TRUE(Exists(DBT_PROPERTY, 2));  // never used by the mesh
        Db_DeleteSet(DBT_ID_BITS, 1);
        ExpectClean();
        TearDown();
    }
}

}  // namespace

namespace {

TEST_F(DeleteTest, ACounterAlreadyAtZeroNeverGoesBelow)
{
    // A damaged model: node 20's element counter lost its count. Deleting the element that uses
    // it leaves the counter at zero, and the model is sound again.
    Db_AdjustRefCounts(DBT_NODE, SET_MAIN, 20, 0, 1, DBT_ELEMENT, -1);
    std::vector<std::string> problems;
    // Element 4 still refers to node 20 while the counter says 0, so the check has to fail at this
    // point.
    EXPECT_FALSE(Model_CheckConsistency(&problems));
    EXPECT_EQ(Del_DeleteSelected(DBT_ELEMENT, 0, 0, 4, false, false), 1);
    // Releasing the reference takes one from a counter that is already 0. It stops there instead
    // of reaching -1, and since no element uses node 20 now, 0 is the true count.
    EXPECT_EQ(Counter(DBT_NODE, 20, 1), 0);
    ExpectClean();
}

}  // namespace
