// The built program opens a node model built from fixture text, makes a view, turns All Views on
// and regenerates and redraws it without a display from a program file: it ends with status 0
// and prints nothing on standard error.
#include <fstream>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"
#include <gtest/gtest.h>

namespace {

const char* kNodes = R"(title "Nodes"
csys 3 rect 5 5 0 0 0 45
node 1 0 0 0
node 2 10 0 0
node 3 10 10 0
node 4 0 10 0 3
point 1 5 5 0
constraintset 1
constraint 1 1 111111
constraint 1 2 011000
)";

// View/New, All Views on, Regenerate, Redraw, then the same again through the keys.
const char* kRedraw = R"({VN}<OK>
{VI}
{VG}
{VD}
<C-G>
<C-D>
#ECHO(redraw done)
)";

}  // namespace

TEST(RedrawEndToEnd, NewViewAllViewsRegenerateRedrawExitsClean)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(kNodes, dir.File("nodes.mod")), "");
    std::ofstream(dir.File("redraw.prg")) << kRedraw;
    const TarkoRun run = RunTarko(dir.path, {"nodes.mod", "-P", "redraw.prg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("redraw done"), std::string::npos) << run.out;
}
