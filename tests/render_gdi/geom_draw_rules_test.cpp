// Rules of geometry and beam drawing that need no picture: the chord counts of arcs and circles
// at a view's curve accuracy, the element axes of a diagram direction code, and a boundary surface
// whose curve has gone: the paint leaves the model alone, the deletion that follows is one undo
// step, and Undo brings the boundary back.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/records/element_record.h"
#include "core/records/surface_record.h"
#include "core/records/view_record.h"
#include "geometry/curve_eval.h"
#include "render_gdi/gdi_beam_orient.h"
#include "render_gdi/gdi_geom_curves.h"
#include "tests/support/undo_model.h"
#include "views/view_draw_state.h"
#include "views/view_text_lines.h"

namespace {

TEST(GeomDrawRules, ArcAndCircleChordsFollowTheSegmentAngle)
{
    struct Case {
        double sweep, segmentAngle;
        int32_t chords;
    } cases[] = {
        {360, 10, 36}, {90, 10, 9},         {95, 10, 10},  // halves round away from zero
        {15, 10, 2},   {14, 10, 1},                        // below 2 chords: one chord, start to end
        {90, 0, 1},    {1e9, 1e-9, 100000},                // no accuracy, and a bound on absurd requests
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sweep << " / " << c.segmentAngle);
        EXPECT_EQ(Gdi_ArcChordCount(c.sweep, c.segmentAngle), c.chords);
    }
    // B-splines: a full turn's chords, scaled by control points / 6 from 7 points on.
    EXPECT_EQ(Curve_SegmentsPerCircle(4, 10), 36);
    EXPECT_EQ(Curve_SegmentsPerCircle(12, 10), 72);
}

TEST(GeomDrawRules, LineElementAxesByDirectionCode)
{
    ViewRecord view;
    std::memset(&view, 0, sizeof view);
    ViewDrawState ds;
    std::memset(&ds, 0, sizeof ds);
    ds.view = &view;
    struct Case {
        int32_t type, code;
        double orient[3], axis[3], out[3];
    } cases[] = {
        {ELEM_BEAM, 0, {1, 1, 0}, {10, 0, 0}, {0, 1, 0}},  // Y: the orientation's part normal to the axis
        {ELEM_BEAM, 1, {1, 1, 0}, {10, 0, 0}, {0, 0, 1}},
        {ELEM_ROD, 0, {0, 0, 0}, {0, 0, 5}, {0, -1, 0}},  // along Z: reference global X
        {ELEM_ROD, 1, {0, 0, 0}, {0, 0, 5}, {1, 0, 0}},
        {ELEM_ROD, 0, {0, 0, 0}, {10, 0, 0}, {0, 1, 0}},  // elsewhere: reference global Z
        {ELEM_ROD, 1, {0, 0, 0}, {10, 0, 0}, {0, 0, 1}},
        {ELEM_BEAM, 2, {1, 1, 0}, {10, 0, 0}, {1, 0, 0}},
        {ELEM_BEAM, 7, {1, 1, 0}, {10, 0, 0}, {1, 0, 0}},  // "Global X RevB" gives the same direction
        {ELEM_BEAM, 9, {1, 1, 0}, {10, 0, 0}, {0, 0, 1}},
        {ELEM_ROD, 0, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},  // no axis: no direction
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " code " << c.code);
        ElementRecord e;
        std::memset(&e, 0, sizeof e);
        e.elemType = c.type;
        std::memcpy(e.orient, c.orient, sizeof e.orient);
        double x[3] = {c.axis[0], c.axis[1], c.axis[2]}, out[3] = {9, 9, 9};
        Gdi_LineElementAxes(&ds, c.code, &e, x, out);
        for (int k = 0; k < 3; k++) EXPECT_NEAR(out[k], c.out[k], 1e-12) << k;
    }
}

TEST(GeomDrawRules, DeformedAxisKeepsTheGivenOneWhenTheFirstNodeIsMissing)
{
    ViewRecord view;
    std::memset(&view, 0, sizeof view);
    view.deform_style = 1;
    ViewDrawState ds;
    std::memset(&ds, 0, sizeof ds);
    ds.view = &view;
    ElementRecord e;
    std::memset(&e, 0, sizeof e);
    e.elemType = ELEM_ROD;
    e.node[0] = 77777;  // no model is open: neither node reads
    e.node[1] = 77778;
    double x[3] = {10, 0, 0}, out[3];
    Gdi_LineElementAxes(&ds, 1, &e, x, out);
    EXPECT_EQ(x[0], 10);
    EXPECT_NEAR(out[2], 1, 1e-12);
}

TEST(GeomDrawRules, TextSplitsIntoLinesInPlace)
{
    struct Case {
        const char* in;
        int32_t lines;
        std::vector<std::string> out;
    } cases[] = {
        {"a\r\nb", 2, {"a", "b"}}, {"", 0, {}},         {"  \r\n ", 0, {}},
        {"a\n", 2, {"a", ""}},     {"one", 1, {"one"}}, {"x\n\ny", 3, {"x", "", "y"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s", c.in);
        ASSERT_EQ(View_SplitTextLines(buf), c.lines);
        const char* at = buf;
        for (const std::string& line : c.out) {
            EXPECT_EQ(std::string(at), line);
            at += std::strlen(at) + 1;
        }
    }
    // Many lines stay within the text: 255 line feeds give 256 empty lines.
    std::string many(255, '\n');
    many = "t" + many.substr(1);
    std::vector<char> buf(many.begin(), many.end());
    buf.push_back(0);
    EXPECT_EQ(View_SplitTextLines(buf.data()), 255);
}

const char* kSquare = R"(point 1 0 0 0
point 2 1 0 0
point 3 1 1 0
point 4 0 1 0
line 1 1 2
line 2 2 3
line 3 3 4
line 4 4 1
)";

class BrokenBoundaryTest : public UndoModelTest {
protected:
    void SetUp() override
    {
        OpenUndoModel("brokenbnd", kSquare);
        Gdi_TakeBrokenBoundaries();
        // A boundary surface over the square whose first curve (9) no longer exists.
        Command(1001, [] {});
        SurfaceRecord s;
        std::memset(&s, 0, sizeof s);
        s.kind = SURF_BOUNDARY;
        s.color = 60;
        int32_t id = 1;
        ASSERT_TRUE(Db_Write(id, &s));
        static BoundaryRecord b;
        std::memset(&b, 0, sizeof b);
        const int32_t curves[5] = {9, 1, 2, 3, 4};
        for (int i = 0; i < 5; i++) b.curve[i] = curves[i];
        b.curveFlags[0] = BND_LOOP_FIRST;
        b.curveFlags[4] = BND_LOOP_LAST;
        id = 1;
        ASSERT_TRUE(Db_Write(id, &b));
        Command(1001, [] {});
    }
};

TEST_F(BrokenBoundaryTest, PaintLeavesTheModelAndTheDeletionIsOneUndoableStep)
{
    const RecordDump before = DumpAllRecords();
    ViewRecord view;
    std::memset(&view, 0, sizeof view);
    view.show_all_layers = 1;
    ViewDrawState ds;
    std::memset(&ds, 0, sizeof ds);
    ds.view = &view;
    Msg_SetErrorOccurred(false);
    EXPECT_TRUE(Gdi_DrawBoundary(&ds, 1, 0));
    EXPECT_TRUE(Gdi_DrawBoundary(&ds, 1, 0));  // a second paint queues it once
    EXPECT_TRUE(DumpAllRecords() == before);
    EXPECT_TRUE(Msg_ErrorOccurred());  // the message is an error

    Gdi_DeleteBrokenBoundaries();
    EXPECT_FALSE(Db_RecordExists(DBT_SURFACE, SET_MAIN, 1));
    EXPECT_FALSE(Db_RecordExists(DBT_BOUNDARY, SET_MAIN, 1));
    EXPECT_TRUE(Db_RecordExists(DBT_CURVE, SET_MAIN, 1));
    EXPECT_TRUE(Gdi_TakeBrokenBoundaries().empty());

    ASSERT_TRUE(Undo());
    EXPECT_TRUE(DumpAllRecords() == before);
}

}  // namespace
