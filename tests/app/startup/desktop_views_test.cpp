// The views on a virtual desktop (Xvfb 1280 x 1024) as a user works them with the X server's own
// input (XTest): the node a List command's selection highlighted under the pointer, in a GDI view
// and in one drawn through OpenGL, leaves the screen when the command's dialog closes; a contoured plate half deleted through the menus shows
// what View Redraw draws, and so it does after each Undo (Ctrl+Z, then Ctrl+Y repeating it) and
// each Redo; commands that change nothing (the messages saved, a Delete that deletes nothing) leave
// the view as View Redraw draws it and the undo steps as they were; File Picture Save Desktop writes
// the screen as the server shows it. Skipped without Xvfb or ImageMagick.
#include <gtest/gtest.h>

#include <cctype>
#include <regex>

#include "platform/gdi/dib.h"
#include "tests/support/animated_plate.h"
#include "tests/support/desktop_session.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"
#include "tests/support/virtual_desktop.h"
#include "tests/support/x_input.h"

namespace {

bool ViewDesktopToolsMissing()
{
    return !HaveTool("Xvfb") || !HaveTool("xwininfo") || !HaveTool("import") || !HaveTool("convert");
}




// List, Model, Node with its selection the user's, in a GDI view and in one drawn through OpenGL:
// the pointer rests on a node, which the view highlights; the pointer leaves the view, OK and OK
// of the listing's options end the listing, and while a script's box then waits the node is drawn
// as before the pointer came.
void ListHighlightGoes(bool rendered)
{
    DesktopSession run;
    ASSERT_EQ(BuildModelFromFixture("plate_4x4.txt", run.dir.File("plate.mod")), "");
    std::ofstream(run.dir.File("TARKO.INI")) << "[TARKO]\n";
    std::ofstream(run.dir.File("box.bas")) << "Print \"answered \"; MsgBox(\"Close me with Enter\", 0)\n";
    std::ofstream(run.dir.File("list.prg")) << (rendered ? "{~2239}\n" : "") << "{LMN}<USER>\n#RUN(box.bas)\n";
    run.Start("-NOSPL plate.mod -P list.prg", rendered);
    ASSERT_FALSE(run.desk->display.empty());
    const XWindow* found = run.Await("Select Node(s) to List");
    ASSERT_NE(found, nullptr) << run.Said();
    const XWindow dialog = *found;
    ASSERT_TRUE(run.Connect());
    // The view redraws once its new window has kept its size for a moment, which would take any
    // highlight with it: the pointer comes after that.
    XInput_Pause(2000);
    std::vector<MarkCentre> marks;
    for (int i = 0; i < 40 && marks.size() < 20; i++) {
        XInput_Pause(250);
        Screenshot(*run.desk, "still.png");
        marks = NodeMarks(*run.desk, "still.png");
    }
    ASSERT_GE(marks.size(), 20u) << "the view shows no nodes";
    // The node farthest from the dialog.
    MarkCentre node = marks[0];
    double farthest = -1;
    for (const MarkCentre& m : marks) {
        const double dx = m.x - (dialog.x + dialog.w / 2.0), dy = m.y - (dialog.y + dialog.h / 2.0);
        if (dx * dx + dy * dy > farthest) farthest = dx * dx + dy * dy, node = m;
    }
    constexpr int R = 12;
    XInput_Move(run.d, int(node.x) + 30, int(node.y) + 20);
    XInput_Move(run.d, int(node.x) + 1, int(node.y) + 1);
    XInput_Move(run.d, int(node.x), int(node.y));
    long shown = 0;
    for (int i = 0; i < 20 && shown == 0; i++) {
        XInput_Pause(200);
        Screenshot(*run.desk, "hover.png");
        shown = run.Differing("still.png", "hover.png", node.x, node.y, R);
    }
    ASSERT_GT(shown, 0) << "no highlight under the pointer";

    // Off the view: the highlight stays while the pointer is away.
    XInput_Move(run.d, dialog.x + dialog.w / 2, dialog.y + 8);
    XInput_Pause(300);
    XInput_Tap(run.d, XK_Return);
    ASSERT_NE(run.Await("Listing Options", 100), nullptr) << run.Said();
    XInput_Pause(300);
    XInput_Tap(run.d, XK_Return);
    bool box = false;
    for (int i = 0; i < 100 && !box; i++) {
        for (const XWindow& w : TopWindows(*run.desk)) box = box || w.name == "TARKO";
        if (!box) XInput_Pause(100);
    }
    ASSERT_TRUE(box) << run.Said();
    long left = -1;
    for (int i = 0; i < 10 && left != 0; i++) {
        XInput_Pause(200);
        Screenshot(*run.desk, "listed.png");
        left = run.Differing("still.png", "listed.png", node.x, node.y, R);
    }
    EXPECT_EQ(left, 0) << "the highlight stayed after the listing";
    XInput_Tap(run.d, XK_Return);
    EXPECT_EQ(run.Ended(), 0) << run.Said();
}

// The view as the screen shows it once a step is drawn: the view's window grabbed from the server
// until two grabs in a row agree (the step's own message lines do not count: they are outside the
// view). A grab holds the view's pixels alone, uncompressed, so that a grab and a comparison cost
// one small process each.
struct ViewShots {
    DesktopSession* run;
    XWindow view;
    int taken = 0;
    // Pixels in which two grabs differ; with rows, in their top rows only.
    long Differ(const std::string& a, const std::string& b, int rows = 0) const
    {
        const std::string& folder = run->desk->folder;
        const std::string part = rows > 0 ? "[" + std::to_string(view.w) + "x" + std::to_string(rows) + "+0+0]" : "";
        (void)std::system(("cd '" + folder + "' && compare -metric AE '" + a + part + "' '" + b + part +
                           "' null: 2>ae.txt; true")
                              .c_str());
        const std::string said = DesktopReadAll(folder + "/ae.txt");
        return !said.empty() && std::isdigit((unsigned char)said[0]) ? std::atol(said.c_str()) : -1;  // -1: no comparison
    }
    // The view's pixels now, in name (a .ppm file).
    std::string Grab(const std::string& name) const
    {
        const std::string crop = std::to_string(view.w) + "x" + std::to_string(view.h) + "+" + std::to_string(view.x) +
                                 "+" + std::to_string(view.y);
        (void)std::system(("DISPLAY=" + run->desk->display + " import -window root -crop " + crop + " +repage '" +
                           run->desk->folder + "/" + name + "'")
                              .c_str());
        return name;
    }
    // A settled grab named name; when from is given, one that also differs from it.
    std::string Take(const std::string& name, const std::string& from = "")
    {
        std::string last;
        for (int i = 0; i < 60; i++) {
            XInput_Pause(i == 0 ? 400 : 250);
            const std::string shot = Grab(name + "_" + std::to_string(taken++) + ".ppm");
            if (!last.empty() && Differ(last, shot) == 0 && (from.empty() || Differ(from, shot) != 0)) {
                (void)std::rename((run->desk->folder + "/" + shot).c_str(), (run->desk->folder + "/" + name).c_str());
                return name;
            }
            last = shot;
        }
        return last;
    }
};

// Delete, Model, Element by keys: the IDs first to last typed into the selection, OK, then Yes.
void DeleteElements(DesktopSession& run, int first, int last)
{
    XInput_Chord(run.d, XK_Alt_L, XK_d);
    XInput_Tap(run.d, XK_m);
    XInput_Tap(run.d, XK_e);
    ASSERT_NE(run.Await("Select Element(s) to Delete", 100), nullptr) << run.Said();
    XInput_Pause(300);
    for (char c : std::to_string(first)) XInput_Tap(run.d, XK_0 + (c - '0'));
    XInput_Chord(run.d, XK_Alt_L, XK_t);
    for (char c : std::to_string(last)) XInput_Tap(run.d, XK_0 + (c - '0'));
    XInput_Tap(run.d, XK_Return);
    bool asked = false;
    for (int i = 0; i < 100 && !asked; i++) {
        for (const XWindow& w : TopWindows(*run.desk)) asked = asked || w.name == "TARKO";
        if (!asked) XInput_Pause(100);
    }
    ASSERT_TRUE(asked) << run.Said();
    XInput_Pause(300);
    XInput_Tap(run.d, XK_Return);
}

void Keys(Display* d, std::initializer_list<KeySym> held, KeySym key)
{
    for (KeySym k : held) XInput_Key(d, k, true);
    XInput_Tap(d, key);
    for (KeySym k : held) XInput_Key(d, k, false);
    XInput_Pause(80);
}

}  // namespace

TEST(DesktopViews, AListsPickHighlightGoesWhenItsSelectionCloses)
{
    if (ViewDesktopToolsMissing()) GTEST_SKIP() << "Xvfb, xwininfo or ImageMagick is not installed";
    for (bool rendered : {false, true}) {
        SCOPED_TRACE(rendered ? "OpenGL" : "GDI");
        ListHighlightGoes(rendered);
    }
}

// The plate contoured by its X displacement: elements 1 to 4 and then 5 to 8 (its lower half)
// deleted through the menus, each view as drawn when Delete ends and after Ctrl+D (View Redraw);
// Ctrl+Z undoes the second, Ctrl+Y repeats the Undo for the first, and Ctrl+Shift+Z twice redoes
// both, each step showing the picture of its state.
TEST(DesktopViews, DeleteUndoAndRedoShowWhatViewRedrawDraws)
{
    if (ViewDesktopToolsMissing()) GTEST_SKIP() << "Xvfb, xwininfo or ImageMagick is not installed";
    DesktopSession run;
    std::string plate = AnimatedPlate("contour=2 contourstyle=1");
    const std::string animate = "deformstyle=2";
    plate.replace(plate.rfind(animate), animate.size(), "deformstyle=0");
    ASSERT_EQ(BuildModelFromText(plate, run.dir.File("plate.mod")), "");
    std::ofstream(run.dir.File("TARKO.INI")) << "[TARKO]\n";
    // A window on the contoured view, then the desktop is the user's while the file waits.
    std::ofstream(run.dir.File("view.prg")) << "{VN}<A-C><@19000>1<OK>\n#DELAY(50000)\n";
    run.Start("-NOSPL plate.mod -P view.prg");
    ASSERT_FALSE(run.desk->display.empty());
    const XWindow* main = run.Await("plate - TARKO");
    ASSERT_NE(main, nullptr) << run.Said();
    const unsigned long mainId = main->id;
    const XWindow* view = run.Await("XY View", 100);
    ASSERT_NE(view, nullptr) << DesktopReadAll(run.dir.File("tree.txt")) << run.Said();
    ASSERT_TRUE(run.Connect());
    ViewShots shots{&run, *view};
    // Inside the view's frame, clear of its border and caption.
    shots.view.x += 8, shots.view.y += 30, shots.view.w -= 16, shots.view.h -= 38;
    const std::string whole = shots.Take("whole.ppm");

    DeleteElements(run, 1, 4);
    const std::string first = shots.Take("first.ppm", whole);
    Keys(run.d, {XK_Control_L}, XK_d);
    const std::string firstRedrawn = shots.Take("first_redrawn.ppm");
    EXPECT_EQ(shots.Differ(first, firstRedrawn), 0) << "the view after the first Delete is not the redrawn view";
    EXPECT_NE(shots.Differ(whole, firstRedrawn), 0) << "nothing left the view";

    DeleteElements(run, 5, 8);
    const std::string second = shots.Take("second.ppm", firstRedrawn);
    Keys(run.d, {XK_Control_L}, XK_d);
    const std::string secondRedrawn = shots.Take("second_redrawn.ppm");
    EXPECT_EQ(shots.Differ(second, secondRedrawn), 0) << "the view after the second Delete is not the redrawn view";

    Keys(run.d, {XK_Control_L}, XK_z);
    EXPECT_EQ(shots.Differ(shots.Take("undo1.ppm", secondRedrawn), firstRedrawn), 0) << "Ctrl+Z" << run.Said();
    Keys(run.d, {XK_Control_L}, XK_y);
    EXPECT_EQ(shots.Differ(shots.Take("undo2.ppm", firstRedrawn), whole), 0) << "Ctrl+Y after Ctrl+Z" << run.Said();
    Keys(run.d, {XK_Control_L, XK_Shift_L}, XK_z);
    EXPECT_EQ(shots.Differ(shots.Take("redo1.ppm", whole), firstRedrawn), 0) << "first Redo" << run.Said();
    Keys(run.d, {XK_Control_L, XK_Shift_L}, XK_z);
    EXPECT_EQ(shots.Differ(shots.Take("redo2.ppm", firstRedrawn), secondRedrawn), 0) << "second Redo" << run.Said();
    EXPECT_EQ(run.Said().find("Nothing to Redo."), std::string::npos) << run.Said();
    RequestClose(run.d, mainId);
}

// The contoured plate's lower half deleted, the messages saved by the File menu's keys: one Ctrl+Z
// brings the elements back. A Delete of nodes picked with the mouse, which the elements keep,
// deletes nothing: the marks of picks its Reset took back leave the view at once, the others when
// it ends, leaving what View Redraw draws, and Redo (Ctrl+Shift+Z) still brings back the half.
TEST(DesktopViews, CommandsThatChangeNothingLeaveTheViewAndTheUndoStepsAsTheyWere)
{
    if (ViewDesktopToolsMissing()) GTEST_SKIP() << "Xvfb, xwininfo or ImageMagick is not installed";
    DesktopSession run;
    std::string plate = AnimatedPlate("contour=2 contourstyle=1");
    const std::string animate = "deformstyle=2";
    plate.replace(plate.rfind(animate), animate.size(), "deformstyle=0");
    ASSERT_EQ(BuildModelFromText(plate, run.dir.File("plate.mod")), "");
    std::ofstream(run.dir.File("TARKO.INI")) << "[TARKO]\n";
    std::ofstream(run.dir.File("view.prg")) << "{VN}<A-C><@19000>1<OK>\n#DELAY(50000)\n";
    run.Start("-NOSPL plate.mod -P view.prg");
    ASSERT_FALSE(run.desk->display.empty());
    const XWindow* main = run.Await("plate - TARKO");
    ASSERT_NE(main, nullptr) << run.Said();
    const unsigned long mainId = main->id;
    const XWindow* view = run.Await("XY View", 100);
    ASSERT_NE(view, nullptr) << run.Said();
    ASSERT_TRUE(run.Connect());
    ViewShots shots{&run, *view};
    shots.view.x += 8, shots.view.y += 30, shots.view.w -= 16, shots.view.h -= 38;
    const std::string whole = shots.Take("whole.ppm");

    DeleteElements(run, 1, 8);
    shots.Take("half.ppm", whole);
    Keys(run.d, {XK_Control_L}, XK_d);
    const std::string half = shots.Take("half_redrawn.ppm");
    XInput_Chord(run.d, XK_Alt_L, XK_f);
    XInput_Tap(run.d, XK_g);
    XInput_Tap(run.d, XK_s);
    ASSERT_NE(run.Await("Save Messages As", 100), nullptr) << run.Said();
    XInput_Pause(300);
    for (KeySym k : {XK_m, XK_period, XK_t, XK_x, XK_t}) XInput_Tap(run.d, k);
    XInput_Tap(run.d, XK_Return);
    ASSERT_TRUE(run.Gone("Save Messages As")) << run.Said();
    Keys(run.d, {XK_Control_L}, XK_z);
    EXPECT_EQ(shots.Differ(shots.Take("undone.ppm", half), whole), 0) << "one Ctrl+Z" << run.Said();

    // Delete, Model, Node: three nodes picked by clicks inside the view, OK, then Yes.
    XInput_Chord(run.d, XK_Alt_L, XK_d);
    XInput_Tap(run.d, XK_m);
    XInput_Tap(run.d, XK_n);
    ASSERT_NE(run.Await("Select Node(s) to Delete", 100), nullptr) << run.Said();
    const XWindow* selection = run.Await("Select Node(s) to Delete", 10);
    ASSERT_NE(selection, nullptr) << run.Said();
    const int awayX = selection->x + selection->w / 2, awayY = selection->y + 8;  // the dialog's caption
    XInput_Move(run.d, awayX, awayY);
    const std::string open = shots.Take("open.ppm");
    const XWindow& v = shots.view;
    const auto pickThree = [&] {
        for (int i = 1; i <= 3; i++) {
            XInput_Click(run.d, v.x + v.w * i / 4, v.y + v.h / 2);
            XInput_Pause(200);
        }
        XInput_Move(run.d, awayX, awayY);
        XInput_Pause(500);
    };
    pickThree();
    // The view above the dialog, whose own fields change with the picks.
    const int above = selection->y - v.y;
    ASSERT_GT(above, v.h / 2 + 10);
    const std::string marked = shots.Grab("marked.ppm");
    EXPECT_NE(shots.Differ(marked, open, above), 0) << "the picks marked nothing";
    // Reset takes the picks back, and their marks with them.
    XInput_Chord(run.d, XK_Alt_L, XK_e);  // "R&eset"
    EXPECT_EQ(shots.Differ(shots.Take("reset.ppm", marked), open, above), 0) << "the marks of the picks reset stayed";
    pickThree();
    XInput_Tap(run.d, XK_Return);
    bool asked = false;
    for (int i = 0; i < 100 && !asked; i++) {
        for (const XWindow& w : TopWindows(*run.desk)) asked = asked || w.name == "TARKO";
        if (!asked) XInput_Pause(100);
    }
    ASSERT_TRUE(asked) << run.Said();
    XInput_Pause(300);
    XInput_Tap(run.d, XK_Return);
    const std::string nothing = shots.Take("nothing.ppm");
    Keys(run.d, {XK_Control_L}, XK_d);
    const std::string redrawn = shots.Take("nothing_redrawn.ppm");
    EXPECT_EQ(shots.Differ(nothing, redrawn), 0) << "the marks of a Delete that deleted nothing stayed";
    EXPECT_EQ(shots.Differ(redrawn, whole), 0);
    EXPECT_NE(run.Said().find("0 Node(s) Deleted. 3 NonDeleteable Node(s) Skipped."), std::string::npos) << run.Said();

    Keys(run.d, {XK_Control_L, XK_Shift_L}, XK_z);
    EXPECT_EQ(shots.Differ(shots.Take("redone.ppm", whole), half), 0) << "Redo after the Delete of nothing" << run.Said();
    EXPECT_EQ(run.Said().find("Nothing to Redo."), std::string::npos) << run.Said();
    const std::string said = run.Said();
    size_t undoing = 0;
    for (size_t at = said.find("Undoing "); at != std::string::npos; at = said.find("Undoing ", at + 1)) undoing++;
    EXPECT_EQ(undoing, 1u) << said;
    RequestClose(run.d, mainId);
}

// File Picture Save Desktop with the contoured plate's window open: the saved picture, in full
// colour, is the screen as the X server shows it once the save ended (read back from the server
// with ImageMagick), pixel for pixel: the main window's caption and menu bar, the toolbars, the
// view windows in their stacking order, the messages and the status bar.
TEST(DesktopViews, SavedDesktopIsTheScreen)
{
    if (ViewDesktopToolsMissing()) GTEST_SKIP() << "Xvfb, xwininfo or ImageMagick is not installed";
    DesktopSession run;
    std::string plate = AnimatedPlate("contour=2 contourstyle=1");
    const std::string animate = "deformstyle=2";
    plate.replace(plate.rfind(animate), animate.size(), "deformstyle=0");
    ASSERT_EQ(BuildModelFromText(plate, run.dir.File("plate.mod")), "");
    std::ofstream(run.dir.File("TARKO.INI")) << "[TARKO]\n";
    // Nothing is printed after the save, so that the screen stays as it was saved.
    std::ofstream(run.dir.File("desk.prg")) << "{VN}<A-C><@19000>1<OK>\n{~1011}<@1152>desk.bmp<OK>#OPT(N)\n"
                                               "#DELAY(30000)\n";
    run.Start("-NOSPL plate.mod -P desk.prg");
    ASSERT_FALSE(run.desk->display.empty());
    DibPicture saved;
    for (int i = 0; i < 300 && saved.px.empty(); i++) {
        XInput_Pause(100);
        (void)Dib_ReadFile(run.dir.File("desk.bmp").c_str(), &saved);  // written whole, then renamed
    }
    ASSERT_FALSE(saved.px.empty()) << run.Said();
    EXPECT_GE(saved.bitCount, 24);
    XInput_Pause(1000);
    Screenshot(*run.desk, "screen.png");
    ASSERT_FALSE(DesktopReadAll(run.dir.File("screen.png")).empty()) << "no screen grab";
    ASSERT_EQ(std::system(("cd '" + run.dir.path + "' && convert desk.bmp desk.png").c_str()), 0);
    EXPECT_EQ(DifferingPixels(*run.desk, "screen.png", "desk.png", 0, 0, SCREEN_W, SCREEN_H), 0)
        << "the saved desktop is not the screen";
}
