// The quick post-processing commands on stored views: which record fields each command sets, the
// defaults it takes from the model's active output set, and the messages at the ends of the sets
// and vectors, with and without the All Views flag.
#include <cstdio>
#include <string>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/records/function_record.h"
#include "core/records/node_record.h"
#include "core/records/output_record.h"
#include "core/records/view_record.h"
#include "results/output_store.h"
#include "tests/views/views_fixture.h"
#include "views/view_options.h"
#include "views/view_post_quick.h"
#include "views/view_post_select.h"

namespace {

// Expected when a style command finds the view's vector missing from its set, as with vector 6100
// on set A. The view's fields must then stay as they were.
const char* const NO_DATA = "No Data Available for Postprocessing.";
// Expected when a step would pass the first or last set or vector, or when the view has no set to
// step in.
const char* const NO_REQUESTED = "Requested Output Data does not Exist.";

// The part of a view record that the commands are compared on. The case tables fill it by
// position, so the order of the members matters: {B, 1, 0, 1, 0} is set B, deformation vector 1,
// no contour vector, deformed style 1, contour style 0.
struct Fields {
    int32_t set, deformVector, contourVector, deformStyle, contourStyle;
};

Fields FieldsOf(const ViewRecord& v)
{
    return {v.output_set, v.deform_vector, v.contour_vector, v.deform_style, v.contour_style};
}

bool operator==(const Fields& a, const Fields& b)
{
    return a.set == b.set && a.deformVector == b.deformVector && a.contourVector == b.contourVector &&
           a.deformStyle == b.deformStyle && a.contourStyle == b.contourStyle;
}

// Puts the fields into a failure message. The fixed text takes 30 characters and five 32-bit
// numbers at most 55, so 120 is enough.
std::string Show(const Fields& f)
{
    char text[120];
    std::snprintf(text, sizeof text, "set %d deform %d contour %d styles %d/%d", f.set, f.deformVector, f.contourVector,
                  f.deformStyle, f.contourStyle);
    return text;
}

}  // namespace

// Two output sets that share only vector 1. Every other vector is in one set and missing from the
// other, which is what the refusal cases and the contour defaults depend on.
class ViewPostQuickTest : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        View_SetAllViews(false);
        // set 3: displacement, 7033 and 60031; set 5 (created last, so active): 1, 6100, 6200
        setA = Out_CreateSet(0, OSRC_THIS_PROGRAM, 0, "A");
        for (int32_t id : {1, 7033, 60031}) ASSERT_NE(Out_CreateVectorOfKind(setA, id, 0, OUT_KIND_NODAL, "V"), 0);
        setB = Out_CreateSet(0, OSRC_THIS_PROGRAM, 1, "B");
        for (int32_t id : {1, 6100, 6200}) ASSERT_NE(Out_CreateVectorOfKind(setB, id, 0, OUT_KIND_NODAL, "V"), 0);
        // The stepping cases expect set B after set A, and the default cases expect B to be
        // active. A failure here ends the set-up, and the test body is then not run.
        ASSERT_LT(setA, setB);
        ASSERT_EQ(Db_Header()->activeId[DBT_OUTPUT_SET], setB);
    }
    // Some tests end with All Views on, so the flag is cleared here before the base fixture is
    // taken down.
    void TearDown() override
    {
        View_SetAllViews(false);
        ViewsTest::TearDown();
    }
    // Stores the view record first and then opens a window on its id. The view opened last is the
    // active one, so the order of the calls decides which view a command reaches first.
    static void Open(int32_t id, const Fields& f, int32_t group = 0)
    {
        ViewRecord v;
        View_InitDefault(&v, 0);
        std::snprintf(v.title, sizeof v.title, "View %d", id);
        v.output_set = f.set;
        v.deform_vector = f.deformVector;
        v.contour_vector = f.contourVector;
        v.deform_style = f.deformStyle;
        v.contour_style = f.contourStyle;
        v.group = group;
        ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, id, &v));
        ASSERT_TRUE(View_CreateWindow(0, true, 0, 0, 0, 0, v.title, true, 2, id));
    }
    // Reads the view back from the database, so the tests see what a command stored. A failed read
    // is reported, but the test goes on.
    static ViewRecord Stored(int32_t id)
    {
        ViewRecord v{};
        EXPECT_TRUE(Get(DBT_VIEW, SET_MAIN, id, &v));
        return v;
    }
    int32_t setA = 0, setB = 0;
};

TEST_F(ViewPostQuickTest, CommandsSetTheViewFields)
{
    // Each style group is a run of consecutive values, so a command less the first of its run is
    // the style itself: DEF_ANIM is 820, and 820 - 818 = 2. A new entry inside a run would shift
    // the styles after it.
    enum { DEF_NONE = 818, DEF_ON, DEF_ANIM, CON_NONE, CON_ON, CON_CRIT, NEXT_SET, PREV_SET, NEXT_VEC, PREV_VEC };
    struct Case {
        const char* what;
        int32_t activeSet;  // 0: set B
        Fields before;
        int32_t command;
        Fields after;
        const char* message;  // null: none
    };
    const int32_t A = setA, B = setB;
    // In the refused rows the fields after equal the fields before. With nothing chosen, contour
    // gives 7033 when A is active, but 6100 when B is, the lowest of B's vectors from 6000 up.
    const Case cases[] = {
        {"deformed without a set takes the active set and vector 1",
         0,
         {0, 0, 0, 0, 0},
         DEF_ON,
         {B, 1, 0, 1, 0},
         nullptr},
        {"animate keeps the view's own set", 0, {A, 1, 0, 0, 0}, DEF_ANIM, {A, 1, 0, 2, 0}, nullptr},
        {"no deformation needs no data", 0, {0, 0, 0, 1, 0}, DEF_NONE, {0, 0, 0, 0, 0}, nullptr},
        {"deformed with a vector missing from the set", 0, {A, 6100, 0, 0, 0}, DEF_ON, {A, 6100, 0, 0, 0}, NO_DATA},
        {"contour prefers 7033", A, {0, 0, 0, 0, 0}, CON_ON, {A, 0, 7033, 0, 1}, nullptr},
        {"contour without 7033 or 60031 takes the first from 6000",
         0,
         {0, 0, 0, 0, 0},
         CON_ON,
         {B, 0, 6100, 0, 1},
         nullptr},
        {"contour keeps its own vector with the active set",
         0,
         {0, 0, 6200, 0, 0},
         CON_CRIT,
         {B, 0, 6200, 0, 2},
         nullptr},
        {"contour with a vector missing from the set", 0, {A, 0, 6200, 0, 0}, CON_ON, {A, 0, 6200, 0, 0}, NO_DATA},
        {"no contour needs no data", 0, {A, 0, 6200, 0, 1}, CON_NONE, {A, 0, 6200, 0, 0}, nullptr},
        {"next set", 0, {A, 1, 7033, 1, 1}, NEXT_SET, {B, 1, 7033, 1, 1}, nullptr},
        {"previous set", 0, {B, 1, 6100, 1, 1}, PREV_SET, {A, 1, 6100, 1, 1}, nullptr},
        {"previous set at the first", 0, {A, 1, 7033, 1, 1}, PREV_SET, {A, 1, 7033, 1, 1}, NO_REQUESTED},
        {"next set at the last", 0, {B, 1, 6100, 1, 1}, NEXT_SET, {B, 1, 6100, 1, 1}, NO_REQUESTED},
        {"next vector, the deformation vector stays", 0, {A, 1, 7033, 1, 1}, NEXT_VEC, {A, 1, 60031, 1, 1}, nullptr},
        {"previous vector", 0, {A, 7033, 7033, 1, 1}, PREV_VEC, {A, 7033, 1, 1, 1}, nullptr},
        {"next vector at the last", 0, {A, 1, 60031, 1, 1}, NEXT_VEC, {A, 1, 60031, 1, 1}, NO_REQUESTED},
        {"previous vector at the first", 0, {B, 1, 1, 1, 1}, PREV_VEC, {B, 1, 1, 1, 1}, NO_REQUESTED},
        {"vector step without a set", 0, {0, 1, 0, 0, 0}, NEXT_VEC, {0, 1, 0, 0, 0}, NO_REQUESTED},
    };
    // Each case gets a view id of its own, so a result cannot be read from the record of an
    // earlier case.
    int32_t viewId = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        View_WindowsReset();
        // Set anew for each case, because the row that makes set A active must not affect the rows
        // after it.
        Db_Header()->activeId[DBT_OUTPUT_SET] = c.activeSet != 0 ? c.activeSet : setB;
        Open(viewId, c.before);
        // Counted after the view is opened, so only lines written by the command itself count
        // against a case that expects no message.
        const int32_t lines = Msg_LineCount();
        switch (c.command) {
        case DEF_NONE:
        case DEF_ON:
        case DEF_ANIM: View_SetDeformedStyle(c.command - DEF_NONE); break;
        case CON_NONE:
        case CON_ON:
        case CON_CRIT: View_SetContourStyle(c.command - CON_NONE); break;
        // The first argument steps the output set and the second the contour vector. The 0 leaves
        // the other one alone.
        case NEXT_SET: View_StepOutput(1, 0); break;
        case PREV_SET: View_StepOutput(-1, 0); break;
        case NEXT_VEC: View_StepOutput(0, 1); break;
        case PREV_VEC: View_StepOutput(0, -1); break;
        }
        const Fields got = FieldsOf(Stored(viewId));
        EXPECT_TRUE(got == c.after) << Show(got);
        if (c.message != nullptr) EXPECT_NE(LastLine().find(c.message), std::string::npos) << LastLine();
        else EXPECT_EQ(Msg_LineCount(), lines) << LastLine();
        viewId++;
    }
}

TEST_F(ViewPostQuickTest, AllViewsStopsAtTheFirstFailure)
{
    // View 3 is opened last and starts at 60031, the last vector of set A, so the first step
    // forward fails on the first view visited.
    Open(1, {setA, 1, 7033, 0, 0});
    Open(2, {setB, 1, 6100, 0, 0});  // active window: slot 0
    Open(3, {setA, 1, 60031, 0, 0});
    View_SetAllViews(true);
    // slot order is activation order: view 3 first, then 2, then 1
    View_StepOutput(0, 1);
    EXPECT_EQ(Stored(3).contour_vector, 60031) << "the failing view keeps its vector";
    EXPECT_NE(LastLine().find(NO_REQUESTED), std::string::npos);
    View_StepOutput(0, -1);
    EXPECT_EQ(Stored(3).contour_vector, 7033);
    // This also shows that the refused step stopped before view 2. Had it gone on to 6200, the
    // step back would give 6100, not 1. In the same way view 1 would be back at 7033.
    EXPECT_EQ(Stored(2).contour_vector, 1);
    EXPECT_EQ(Stored(1).contour_vector, 1);
    View_StepOutput(0, -1);  // view 3 steps down, view 2 is at its first vector: views done keep it
    EXPECT_EQ(Stored(3).contour_vector, 1);
    EXPECT_EQ(Stored(2).contour_vector, 1);
    EXPECT_NE(LastLine().find(NO_REQUESTED), std::string::npos);
    View_SetAllViews(false);
    // Set A holds view 3's deformation vector 1, so the style is accepted.
    View_SetDeformedStyle(1);
    EXPECT_EQ(Stored(3).deform_style, 1);
    EXPECT_EQ(Stored(2).deform_style, 0) << "without All Views only the active view changes";
}

TEST_F(ViewPostQuickTest, GroupToggleFollowsTheActiveView)
{
    Open(1, {0, 0, 0, 0, 0}, -1);
    Open(2, {0, 0, 0, 0, 0}, 5);
    View_SetAllViews(true);
    // A group other than 0 on the active view becomes 0, and 0 becomes -1. Group 5 is therefore
    // not brought back by the second call.
    View_ToggleActiveGroup();  // the active view shows group 5: whole model everywhere
    EXPECT_EQ(Stored(1).group, 0);
    EXPECT_EQ(Stored(2).group, 0);
    View_ToggleActiveGroup();
    EXPECT_EQ(Stored(1).group, -1);
    EXPECT_EQ(Stored(2).group, -1);
}

TEST_F(ViewPostQuickTest, SelectCheckByStyle)
{
    // Function 7 and node 40 are the ones that exist. The cases that must fail name function 8 and
    // node 41.
    FunctionRecord function{};
    ASSERT_TRUE(Put(DBT_FUNCTION, SET_MAIN, 7, &function));
    NodeRecord node{};
    ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, 40, &node));
    const int32_t A = setA, B = setB;
    struct Case {
        const char* what;
        // A plain function pointer, so the edits can capture nothing and are handed the set ids as
        // arguments.
        void (*edit)(ViewRecord*, int32_t A, int32_t B);
        int32_t message, hint;  // 0, 0: passes
    };
    const Case cases[] = {
        {"plain model", [](ViewRecord*, int32_t, int32_t) {}, 0, 0},
        {"deformed without a set",
         [](ViewRecord* v, int32_t, int32_t) {
             v->deform_style = 1;
             v->deform_vector = 1;
         },
         VIEW_MSG_SELECT_OUTPUT, VIEW_HINT_POST_DATA},
        {"deformed with its vector",
         [](ViewRecord* v, int32_t a, int32_t) {
             v->deform_style = 1;
             v->output_set = a;
             v->deform_vector = 1;
         },
         0, 0},
        {"animate with skip needs no vector",
         [](ViewRecord* v, int32_t, int32_t) {
             // The skip flag excuses only the animated style here. The next deformed case sets the
             // same flag with style 1 and is still refused.
             v->deform_style = 2;
             v->skip_deformation = 1;
         },
         0, 0},
        {"deformed without skip",
         [](ViewRecord* v, int32_t, int32_t) {
             v->deform_style = 1;
             v->skip_deformation = 1;
         },
         VIEW_MSG_SELECT_OUTPUT, VIEW_HINT_POST_DATA},
        {"contour with a vector of another set",
         [](ViewRecord* v, int32_t a, int32_t) {
             v->contour_style = 1;
             v->output_set = a;
             // Vector 6100 exists, but in set B. The check has to look in the view's own set.
             v->contour_vector = 6100;
         },
         VIEW_MSG_SELECT_OUTPUT, VIEW_HINT_POST_DATA},
        {"contour",
         [](ViewRecord* v, int32_t, int32_t b) {
             v->contour_style = 2;
             v->output_set = b;
             v->contour_vector = 6100;
         },
         0, 0},
        {"vector contour, standard uses component 1 only",
         [](ViewRecord* v, int32_t, int32_t b) {
             v->contour_style = CONTOUR_STYLE_VECTOR;
             v->output_set = b;
             // Index 1 is component 2. The standard type does not look at it, so the view counts
             // as having no vector. The next case changes only the type to 2, and the same entry
             // passes.
             v->contour_vector1[1] = 6100;
         },
         VIEW_MSG_SELECT_OUTPUT, VIEW_HINT_POST_DATA},
        {"vector contour, 2-D uses component 2",
         [](ViewRecord* v, int32_t, int32_t b) {
             v->contour_style = CONTOUR_STYLE_VECTOR;
             v->contour_vector_type = 2;
             v->output_set = b;
             v->contour_vector1[1] = 6100;
         },
         0, 0},
        {"vector contour, 2-D ignores component 3",
         [](ViewRecord* v, int32_t, int32_t b) {
             v->contour_style = CONTOUR_STYLE_VECTOR;
             v->contour_vector_type = 2;
             v->output_set = b;
             v->contour_vector1[2] = 6100;
         },
         VIEW_MSG_SELECT_OUTPUT, VIEW_HINT_POST_DATA},
        {"XY of a missing function",
         [](ViewRecord* v, int32_t, int32_t) {
             v->display_style = 10;
             v->function_id = 8;
         },
         VIEW_MSG_SELECT_XY, VIEW_HINT_FUNCTION},
        {"XY of a function",
         [](ViewRecord* v, int32_t, int32_t) {
             v->display_style = 10;
             v->function_id = 7;
         },
         0, 0},
        {"XY vs ID with curves 2 and 5",
         [](ViewRecord* v, int32_t a, int32_t b) {
             // Curve 1 is left empty, so a gap before the first used curve is allowed. Each curve
             // is looked up in its own set: 7033 in A, 6200 in B.
             v->display_style = 6;
             v->xy_output_set[1] = a;
             v->xy_vector[1] = 7033;
             v->xy_output_set[4] = b;
             v->xy_vector[4] = 6200;
         },
         0, 0},
        {"XY vs ID with no curve", [](ViewRecord* v, int32_t, int32_t) { v->display_style = 6; },
         VIEW_MSG_SELECT_OUTPUT, VIEW_HINT_XY_DATA},
        {"XY vs set needs the location",
         [](ViewRecord* v, int32_t a, int32_t) {
             v->display_style = 7;
             v->xy_output_set[0] = a;
             v->xy_vector[0] = 1;
             // The set and vector exist and only node 41 is missing, so the message asks for the
             // XY choice and not for output.
             v->xy_entity[0] = 41;
         },
         VIEW_MSG_SELECT_XY, VIEW_HINT_XY_DATA},
        {"XY vs set with its node",
         [](ViewRecord* v, int32_t a, int32_t) {
             v->display_style = 8;
             v->xy_output_set[0] = a;
             v->xy_vector[0] = 1;
             v->xy_entity[0] = 40;
         },
         0, 0},
        {"XY vs position in a missing system",
         [](ViewRecord* v, int32_t a, int32_t) {
             v->display_style = 9;
             // Set A holds vector 1, so system 12 is what fails the check.
             v->xy_csys = 12;
             v->xy_output_set[0] = a;
             v->xy_vector[0] = 1;
         },
         VIEW_MSG_SELECT_XY, VIEW_HINT_XY_DATA},
        {"XY vs position in a basic system",
         [](ViewRecord* v, int32_t a, int32_t) {
             v->display_style = 9;
             // System 2 passes although this test stores no coordinate system, and no entity is
             // named for the curve.
             v->xy_csys = 2;
             v->xy_output_set[0] = a;
             v->xy_vector[0] = 1;
         },
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case edits a fresh default record, so no choice carries over from the case before.
        ViewRecord v;
        View_InitDefault(&v, 0);
        c.edit(&v, A, B);
        const ViewSelectCheck got = View_CheckSelect(&v);
        // A result is ok exactly when its message is 0, so a refusal without a message fails here
        // too.
        EXPECT_EQ(got.ok, c.message == 0);
        EXPECT_EQ(got.message, c.message);
        EXPECT_EQ(got.hint, c.hint);
    }
}
