// The desktop as a user works it, with the X server's own input (XTest) on a virtual display
// (Xvfb 1280 x 1024): the node selection of List, Model, Node takes the nodes inside a box and a
// circle from its Pick menu (the box by two clicks and by a press, a drag and a release), a polygon
// from the same menu reached by keys, and a Shift-drag box,
// each outline shown while it is drawn and gone once it closed; a double-click on a file row of
// File, Open opens that model; a model saved by File, Save As under a plain name reopens by it; OK
// by mouse closes Select PostProcessing Data; a message box a script shows takes Enter. Skipped
// without Xvfb or ImageMagick.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

#include "tests/support/desktop_session.h"
#include "tests/support/dialog_place.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"
#include "tests/support/virtual_desktop.h"
#include "tests/support/x_input.h"

namespace {

bool DesktopToolsMissing()
{
    return !HaveTool("Xvfb") || !HaveTool("xwininfo") || !HaveTool("import") || !HaveTool("convert");
}

// The plate's 5 x 5 nodes as the view shows them: node n at column (n - 1) % 5 and row
// (n - 1) / 5, row 0 at the bottom. The nodes' marks are found on the screen (each a small cross
// of the node colour), and their lattice gives every node's pixel, hidden ones too.
struct NodeLattice {
    double x0 = 0, y0 = 0, step = 0;  // node 1's pixel, and the distance between neighbours
    int found = 0;
    double X(double column) const { return x0 + column * step; }
    double Y(double row) const { return y0 - row * step; }
};

NodeLattice FindNodes(const VirtualDesktop& desk, const std::string& shot)
{
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    NodeLattice l;
    for (const MarkCentre& c : NodeMarks(desk, shot)) {
        minX = std::min(minX, c.x), maxX = std::max(maxX, c.x), minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
        l.found++;
    }
    l.x0 = minX;
    l.y0 = maxY;
    l.step = (maxX - minX) / 4;
    return l;
}

// White pixels (the outlines are drawn white) within a rectangle of a screenshot.
long WhitePixels(const VirtualDesktop& desk, const std::string& shot, int x, int y, int w, int h)
{
    return ColourPixels(desk, shot, x, y, w, h, "#FFFFFF");
}

// The IDs of the lines the listing wrote, each its first number: "       7        0       0 ..."
std::set<int> ListedNodes(const std::string& out)
{
    std::set<int> ids;
    std::istringstream in(out);
    std::string line;
    const std::regex row(R"(^\s+(\d+)\s+0\s+0\s+[-0-9.]+\s+[-0-9.]+\s+[-0-9.]+\s)");
    while (std::getline(in, line)) {
        std::smatch m;
        if (std::regex_search(line, m, row)) ids.insert(std::stoi(m[1]));
    }
    return ids;
}


TEST(DesktopPicks, BoxCircleAndPolygonFromThePickMenuAndAShiftDragSelectTheNodesInside)
{
    if (DesktopToolsMissing()) GTEST_SKIP() << "Xvfb, xwininfo or ImageMagick is not installed";
    DesktopSession run;
    ASSERT_EQ(BuildModelFromFixture("plate_4x4.txt", run.dir.File("plate.mod")), "");
    std::ofstream(run.dir.File("TARKO.INI")) << "[TARKO]\n";
    // The selection and the listing's options are the user's; the end of the file ends the run.
    std::ofstream(run.dir.File("pick.prg")) << "{LMN}<USER>\n#ECHO(listed)\n";
    run.Start("-NOSPL plate.mod -P pick.prg");
    ASSERT_FALSE(run.desk->display.empty());
    const XWindow* found = run.Await("Select Node(s) to List");
    ASSERT_NE(found, nullptr) << run.Said();
    const XWindow dialog = *found;
    run.d = XOpenDisplay(run.desk->display.c_str());
    ASSERT_NE(run.d, nullptr);
    Display* d = run.d;
    // The view is drawn a while after the dialog shows on a slow machine.
    NodeLattice nodes;
    for (int i = 0; i < 40 && nodes.found < 20; i++) {
        XInput_Pause(250);
        Screenshot(*run.desk, "plate.png");
        nodes = FindNodes(*run.desk, "plate.png");
    }
    ASSERT_GE(nodes.found, 20) << "the view shows no nodes";
    ASSERT_GT(nodes.step, 40);
    const double s = nodes.step;
    const ScreenPoint pick = DialogPoint(dialog, 114 + 20, 70 + 7);  // "Pi&ck ^"
    auto pickMenu = [&](int downs) {  // the Pick popup's rows: Normal, Query, Front, Box, Circle, Polygon
        for (int i = 0; i < downs; i++) XInput_Tap(d, XK_Down);
        XInput_Tap(d, XK_Return);
    };

    // Box by the mouse: the Pick button, Box, then two corners around nodes 7, 8, 12 and 13. The
    // dotted outline follows the pointer once the first corner is set.
    XInput_Click(d, pick.x, pick.y);
    XInput_Pause(400);
    pickMenu(4);
    ASSERT_NE(run.Await("Box Picking", 50), nullptr) << run.Said();
    const int bx0 = int(nodes.X(1) - 0.15 * s), by0 = int(nodes.Y(2) - 0.15 * s);
    const int bx1 = int(nodes.X(2) + 0.15 * s), by1 = int(nodes.Y(1) + 0.15 * s);
    XInput_Click(d, bx0, by0);
    XInput_Move(d, (bx0 + bx1) / 2, (by0 + by1) / 2);
    XInput_Move(d, bx1, by1);
    long band = 0;
    for (int i = 0; i < 20 && band == 0; i++) {
        XInput_Pause(200);
        Screenshot(*run.desk, "band.png");
        // the outline's top edge between the grid's columns, where nothing else is white
        band = WhitePixels(*run.desk, "band.png", int(nodes.X(1) + 0.2 * s), by0, int(0.6 * s), 1);
    }
    EXPECT_GT(band, s * 0.15) << "no outline while the box is drawn";
    XInput_Click(d, bx1, by1);
    ASSERT_TRUE(run.Gone("Box Picking")) << run.Said();

    // Box again, by a press at one corner, a drag and a release at the other, round nodes 17 and 18.
    XInput_Click(d, pick.x, pick.y);
    XInput_Pause(400);
    pickMenu(4);
    ASSERT_NE(run.Await("Box Picking", 50), nullptr) << run.Said();
    XInput_Pause(300);
    XInput_Move(d, int(nodes.X(1) - 0.2 * s), int(nodes.Y(3) - 0.2 * s));
    XInput_Pause(100);
    XInput_Button(d, true);
    XInput_Pause(100);
    XInput_Move(d, int(nodes.X(1) + 0.4 * s), int(nodes.Y(3)));
    XInput_Move(d, int(nodes.X(2) + 0.2 * s), int(nodes.Y(3) + 0.2 * s));
    XInput_Pause(200);
    XInput_Button(d, false);
    ASSERT_TRUE(run.Gone("Box Picking")) << run.Said();

    // Circle from the same menu: about node 22, reaching less than half way to its neighbours.
    XInput_Click(d, pick.x, pick.y);
    XInput_Pause(400);
    pickMenu(5);
    ASSERT_NE(run.Await("Circle Picking", 50), nullptr) << run.Said();
    XInput_Click(d, int(nodes.X(1)), int(nodes.Y(4)));
    XInput_Click(d, int(nodes.X(1) + 0.3 * s), int(nodes.Y(4)));
    ASSERT_TRUE(run.Gone("Circle Picking")) << run.Said();

    // Polygon by keys (Alt and the button's letter, then the menu's arrows): a triangle round
    // nodes 9, 10 and 15 that leaves 14 out, closed by a double-click on its last corner. Its
    // closing side runs through an empty cell of the grid; once closed nothing of it stays.
    XInput_Chord(d, XK_Alt_L, XK_c);
    XInput_Pause(400);
    pickMenu(6);
    ASSERT_NE(run.Await("Polygon Picking", 50), nullptr) << run.Said();
    const int ax = int(nodes.X(3) - 0.4 * s), ay = int(nodes.Y(1) + 0.2 * s);
    const int cx = int(nodes.X(4) + 0.2 * s), cy = int(nodes.Y(2) - 0.4 * s);
    XInput_Click(d, ax, ay);
    XInput_Click(d, cx, ay);
    XInput_Move(d, cx, cy);
    const int mx = (ax + cx) / 2, my = (ay + cy) / 2;
    long closing = 0;
    for (int i = 0; i < 20 && closing == 0; i++) {
        XInput_Pause(200);
        Screenshot(*run.desk, "polygon.png");
        closing = WhitePixels(*run.desk, "polygon.png", mx - 6, my - 6, 13, 13);
    }
    EXPECT_GT(closing, 0) << "no outline while the polygon is drawn";
    XInput_DoubleClick(d, cx, cy);
    ASSERT_TRUE(run.Gone("Polygon Picking")) << run.Said();
    XInput_Move(d, 20, 300);  // the pointer away from the view
    long left = -1;
    for (int i = 0; i < 10 && left != 0; i++) {
        XInput_Pause(200);
        Screenshot(*run.desk, "closed.png");
        left = WhitePixels(*run.desk, "closed.png", mx - 6, my - 6, 13, 13);
    }
    EXPECT_EQ(left, 0) << "a piece of the polygon's outline stayed on the screen";

    // A Shift-drag round nodes 19 and 20.
    XInput_Move(d, int(nodes.X(3) - 0.2 * s), int(nodes.Y(3) - 0.2 * s));
    XInput_Key(d, XK_Shift_L, true);
    XInput_Button(d, true);
    XInput_Move(d, int(nodes.X(3) + 0.3 * s), int(nodes.Y(3)));
    XInput_Move(d, int(nodes.X(4) + 0.2 * s), int(nodes.Y(3) + 0.2 * s));
    XInput_Button(d, false);
    XInput_Key(d, XK_Shift_L, false);
    XInput_Pause(300);

    // Enter is OK of the selection, then OK of the listing's options.
    XInput_Tap(d, XK_Return);
    ASSERT_NE(run.Await("Listing Options", 100), nullptr) << run.Said();
    XInput_Tap(d, XK_Return);
    EXPECT_EQ(run.Ended(), 0) << run.Said();
    EXPECT_NE(run.Out().find("12 Node(s) Selected..."), std::string::npos) << run.Said();
    EXPECT_EQ(ListedNodes(run.Out()), (std::set<int>{7, 8, 9, 10, 12, 13, 15, 17, 18, 19, 20, 22})) << run.Said();
    EXPECT_EQ(run.Said().find("Can not Pick"), std::string::npos) << run.Said();
}

TEST(DesktopPicks, ADoubleClickOnAFileRowOpensThatModel)
{
    if (DesktopToolsMissing()) GTEST_SKIP() << "Xvfb, xwininfo or ImageMagick is not installed";
    DesktopSession run;
    ASSERT_EQ(BuildModelFromFixture("cantilever.txt", run.dir.File("beam.mod")), "");
    std::ofstream(run.dir.File("TARKO.INI")) << "[TARKO]\n";
    std::ofstream(run.dir.File("open.prg")) << "{FO}<USER>\n";
    run.Start("-NOSPL -P open.prg");
    const XWindow* found = run.Await("Open");
    ASSERT_NE(found, nullptr) << run.Said();
    const XWindow dialog = *found;
    run.d = XOpenDisplay(run.desk->display.c_str());
    ASSERT_NE(run.d, nullptr);
    XInput_Pause(500);
    const ListPlace list = FileDialogList();
    XInput_DoubleClick(run.d, dialog.x + list.x + 30, dialog.y + list.y + WIN_LIST_FIRST_ROW + 5);
    const XWindow* main = run.Await("beam - TARKO");
    ASSERT_NE(main, nullptr) << DesktopReadAll(run.dir.File("tree.txt")) << run.Said();
    RequestClose(run.d, main->id);
    EXPECT_EQ(run.Ended(), 0) << run.Said();
}

// A click that reaches a dialog before its program listens for input, or at where the dialog stood
// before its program placed it, is lost, which a loaded machine makes likely: the dialog is looked
// up again and clicked again at dialog units (x, y) while it stays up.
bool ClickUntilGone(DesktopSession& run, const std::string& caption, int unitsX, int unitsY)
{
    for (int tries = 0; tries < 4; tries++) {
        const XWindow* w = run.Await(caption, 50);
        if (w == nullptr) return true;
        const ScreenPoint p = DialogPoint(*w, unitsX, unitsY);
        XInput_Click(run.d, p.x, p.y);
        if (run.Gone(caption)) return true;
    }
    return false;
}

bool ScriptBoxUp(const VirtualDesktop& desk)
{
    for (const XWindow& w : TopWindows(desk))
        if (w.name == "TARKO") return true;  // the box's caption is the program's name alone
    return false;
}

TEST(DesktopPicks, OkClosesThePostProcessingDialogAndEnterAnswersAScriptsBox)
{
    if (DesktopToolsMissing()) GTEST_SKIP() << "Xvfb, xwininfo or ImageMagick is not installed";
    DesktopSession run;
    ASSERT_EQ(BuildModelFromFixture("dialog_survey.txt", run.dir.File("post.mod")), "");
    std::ofstream(run.dir.File("TARKO.INI")) << "[TARKO]\n";
    std::ofstream(run.dir.File("box.bas")) << "Print \"answered \"; MsgBox(\"Close me with Enter\", 0)\n";
    // View Select with Deform, then its Deformed and Contour Data... are the user's; then a
    // script's box.
    std::ofstream(run.dir.File("post.prg")) << "{~2004}<@14102><ON><@12003><PUSH><USER>\n#RUN(box.bas)\n";
    run.Start("-NOSPL post.mod -P post.prg");
    ASSERT_NE(run.Await("Select PostProcessing Data"), nullptr) << run.Said();
    run.d = XOpenDisplay(run.desk->display.c_str());
    ASSERT_NE(run.d, nullptr);
    XInput_Pause(500);
    ASSERT_TRUE(ClickUntilGone(run, "Select PostProcessing Data", 218 + 25, 240 + 7)) << run.Said();
    ASSERT_NE(run.Await("View Select", 50), nullptr) << run.Said();
    ASSERT_TRUE(ClickUntilGone(run, "View Select", 218 + 25, 186 + 7)) << run.Said();
    // The box comes up wherever the pointer rests: over the view, away from it.
    XInput_Move(run.d, 300, 300);
    bool box = false;
    for (int i = 0; i < 100 && !box; i++) {
        box = ScriptBoxUp(*run.desk);
        if (!box) XInput_Pause(100);
    }
    ASSERT_TRUE(box) << run.Said();
    XInput_Pause(500);
    for (int tries = 0; tries < 4 && ScriptBoxUp(*run.desk); tries++) {
        XInput_Tap(run.d, XK_Return);
        for (int i = 0; i < 30 && ScriptBoxUp(*run.desk); i++) XInput_Pause(100);
    }
    EXPECT_EQ(run.Ended(), 0) << run.Said();
    EXPECT_NE(run.Out().find("answered 1"), std::string::npos) << run.Said();
}

}  // namespace

// File, Save As by its keys with the plain name rod, then the main window closed: the folder holds
// rod.mod, which a start by the plain name opens, and the tools find, with the plate's 25 nodes and
// 16 elements.
TEST(DesktopPicks, AModelSavedAsAPlainNameReopensByThatName)
{
    if (DesktopToolsMissing()) GTEST_SKIP() << "Xvfb, xwininfo or ImageMagick is not installed";
    DesktopSession run;
    ASSERT_EQ(BuildModelFromFixture("plate_4x4.txt", run.dir.File("plate.mod")), "");
    std::ofstream(run.dir.File("TARKO.INI")) << "[TARKO]\n";
    run.Start("-NOSPL plate.mod");
    ASSERT_NE(run.Await("plate - TARKO"), nullptr) << run.Said();
    ASSERT_TRUE(run.Connect());
    XInput_Pause(500);
    XInput_Chord(run.d, XK_Alt_L, XK_f);
    XInput_Tap(run.d, XK_a);
    ASSERT_NE(run.Await("File Save As", 100), nullptr) << run.Said();
    XInput_Pause(300);
    for (KeySym k : {XK_r, XK_o, XK_d}) XInput_Tap(run.d, k);
    XInput_Tap(run.d, XK_Return);
    const XWindow* renamed = run.Await("rod - TARKO", 100);
    ASSERT_NE(renamed, nullptr) << run.Said();
    RequestClose(run.d, renamed->id);
    EXPECT_EQ(run.Ended(), 0) << run.Said();
    EXPECT_TRUE(std::filesystem::exists(run.dir.File("rod.mod")));
    EXPECT_FALSE(std::filesystem::exists(run.dir.File("rod.MOD")));

    std::ofstream(run.dir.File("q.prg")) << "#ECHO(opened)\n";
    const TarkoRun reopened = RunTarko(run.dir.path, {"rod", "-P", "q.prg"});
    EXPECT_EQ(reopened.status, 0) << reopened.out << reopened.err;
    EXPECT_EQ(reopened.out.find("does not Exist"), std::string::npos) << reopened.out;
    const TarkoRun dump = RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", run.dir.path, {"dump", "rod", "--entities"});
    ASSERT_EQ(dump.status, 0) << dump.out << dump.err;
    int nodes = 0, elements = 0;
    std::istringstream in(dump.out);
    for (std::string line; std::getline(in, line);) {
        nodes += line.rfind("node ", 0) == 0 ? 1 : 0;
        elements += line.rfind("element ", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(nodes, 25);
    EXPECT_EQ(elements, 16);
}
