// The plane and vector dialogs driven by keys: methods in rectangular and cylindrical systems,
// the failure messages, and random three-point and bisector planes judged by numpy.
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

#include "core/model_header.h"
#include "core/util/csys_transform.h"
#include "input/locate_dialog.h"
#include "input/plane_dialog.h"
#include "input/vector_dialog.h"
#include "tests/input/select_fixture.h"
#include "tests/support/tarko_child.h"

namespace {

// Drives the plane and vector definition dialogs entirely by queued keys and compares the returned
// geometry with hand-worked or numpy values. A test picks the method in the shared state of
// Dlg_InputMethodState(), queues the field texts, mnemonics and closing keys, and then makes the
// call that opens the dialog, which consumes that queue. The order matters: the method decides
// which fields the texts land in, and the keys must be waiting before the modal call starts.
// Refusals need extra keys, one to close the message box and one to leave the dialog, and are then
// judged by the message history and by the values handed back.
class DefineTest : public SelectTest {
protected:
    void SetUp() override
    {
        SelectTest::SetUp();
        Locate_Reset();
        Plane_Reset();
        Vector_Reset();
    }
    static void SetCsys(int32_t id) { Db_Header()->activeId[DBT_CSYS] = id; }
    // Puts a Tab between texts but none after the last, so {"1", "5", "0"} becomes 1, Tab, 5, Tab,
    // 0. The focus stays in the last field, ready for a mnemonic or Enter.
    static void Fields(std::initializer_list<std::string> texts)
    {
        bool first = true;
        for (const std::string& t : texts) {
            if (!first) Press(VK_TAB);
            first = false;
            Type(t.c_str());
        }
    }
    // Runs the plane dialog over the queued keys from a plane that is not the answer.
    static bool Plane(double o[3], double n[3], double a[3])
    {
        // These values are also what a cancelled dialog has to hand back: the collinear test
        // expects the origin (5, 5, 5) and the normal (0, 1, 0) again.
        o[0] = 5, o[1] = 5, o[2] = 5;
        n[0] = 0, n[1] = 1, n[2] = 0;
        a[0] = 0, a[1] = 0, a[2] = 1;
        return Dlg_DefinePlane(0, 0, o, n, a);
    }
    // Searches the whole history for a substring, with lines numbered from 1 up to and including
    // Msg_LineCount(). A line that cannot be read is skipped. Expecting exactly 1 therefore also
    // catches a message printed twice.
    static int32_t Count(const std::string& text)
    {
        int32_t n = 0;
        char buf[MSG_HISTORY_RECORD_SIZE];
        for (int32_t i = 1; i <= Msg_LineCount(); i++)
            if (Msg_ReadHistoryLine(i, buf) && std::string(buf).find(text) != std::string::npos) n++;
        return n;
    }
};

void ExpectVec(const double v[3], double x, double y, double z, const char* what)
{
    EXPECT_NEAR(v[0], x, 1e-12) << what;
    EXPECT_NEAR(v[1], y, 1e-12) << what;
    EXPECT_NEAR(v[2], z, 1e-12) << what;
}

TEST_F(DefineTest, PlaneMethodsGiveNormalAndAxis)
{
    struct Case {
        int32_t method;
        std::initializer_list<std::string> fields;
        const char* radios;  // Alt mnemonics pressed after the fields
        double normal[3], axis[3];
    };
    // In the first row the edges from the first location are (1, 0, 0) and (0, 1, 0): the first
    // gives the axis and their cross product the normal (0, 0, 1). The components (0, 0, 2) come
    // back at unit length, and the normal from (1, 1, 1) to (1, 4, 1) is (0, 3, 0) scaled to (0,
    // 1, 0).
    const Case cases[] = {
        {PLANE_LOCATE, {"0", "0", "0", "1", "0", "0", "0", "1", "0"}, "", {0, 0, 1}, {1, 0, 0}},
        {PLANE_GLOBAL_PLANE, {"0", "0", "0"}, "NX", {0, 0, -1}, {-1, 0, 0}},
        {PLANE_GLOBAL_PLANE, {"1", "2", "3"}, "PZ", {0, 1, 0}, {0, 0, 1}},
        {PLANE_COMPONENTS, {"0", "0", "0", "0", "0", "2"}, "", {0, 0, 1}, {1, 0, 0}},
        {PLANE_NORMAL, {"1", "1", "1", "1", "4", "1"}, "", {0, 1, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        // The number of texts in a row has to fit its method: nine for three locations, six for a
        // location and a direction or tip, three for a base alone.
        Dlg_InputMethodState()->planeMethod = c.method;
        Fields(c.fields);
        for (const char* r = c.radios; *r; r++) Alt(*r);
        Enter();
        double o[3], n[3], a[3];
        ASSERT_TRUE(Plane(o, n, a)) << c.method << " " << LastLine();
        ExpectVec(n, c.normal[0], c.normal[1], c.normal[2], "normal");
        ExpectVec(a, c.axis[0], c.axis[1], c.axis[2], "axis");
    }
}

TEST_F(DefineTest, PlaneRefusesCollinearAndCoincidentLocations)
{
    Dlg_InputMethodState()->planeMethod = PLANE_LOCATE;
    // The edges (1, 1, 1) and (2, 2, 2) are parallel, so their cross product is zero and no normal
    // exists.
    Fields({"0", "0", "0", "1", "1", "1", "2", "2", "2"});
    Enter();
    Enter();  // the message's box
    // A refusal keeps the dialog open, so without this key the modal call would have no way to
    // finish.
    Escape();
    double o[3], n[3], a[3];
    EXPECT_FALSE(Plane(o, n, a));
    EXPECT_EQ(Count("Vectors/Locations are Colinear."), 1);
    ExpectVec(o, 5, 5, 5, "origin restored");
    ExpectVec(n, 0, 1, 0, "normal restored");

    // all three equal: only the first pair is reported
    Fields({"1", "1", "1", "1", "1", "1", "1", "1", "1"});
    // The same three keys as above: OK, close the box, cancel.
    Enter();
    Enter();
    Escape();
    EXPECT_FALSE(Plane(o, n, a));
    EXPECT_EQ(Count("Specified Locations are Coincident."), 1);
}

TEST_F(DefineTest, SurfaceNormalPlaneRefusesAnUnreadableOffset)
{
    ASSERT_TRUE(ModelDirect_Close(false));
    // The surface is a 4 by 4 square in the plane z = 0, and point 5 at (1, 1, 3) hangs above it,
    // so the normal must run along Z.
    const std::string text = "point 1 0 0 0\npoint 2 4 0 0\npoint 3 4 4 0\npoint 4 0 4 0\npoint 5 1 1 3\n"
                             "line 1 1 2\nline 2 2 3\nline 3 3 4\nline 4 4 1\nsurface 1 0 1 2 3 4\n";
    ASSERT_EQ(BuildModelFromText(text, dir + "/surf.mod"), "");
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open((dir + "/surf.mod").c_str(), &s));
    Dlg_InputMethodState()->planeMethod = PLANE_SURFACE_NORMAL;
    // surface 1, at point 5, axis point 0, offset that does not read: the dialog stays; then 2
    Fields({"1", "5", "0"});
    Alt('B');
    // An expression with its right operand missing, which the evaluator cannot read.
    Type("2*");
    Enter();
    Enter();  // the evaluator's box; the field is focused with its text selected
    // Typing over the selected text leaves "2" in the field; had the selection been lost, the old
    // "2*" would still be part of the entry.
    Type("2");
    Enter();
    double o[3], n[3], a[3];
    ASSERT_TRUE(Plane(o, n, a)) << LastLine();
    // The sign is left open because it follows the orientation of the surface. The origin check
    // uses the returned n[2], so z must be 5 for an upward normal and 1 for a downward one.
    EXPECT_NEAR(std::fabs(n[2]), 1.0, 1e-9);
    EXPECT_NEAR(o[0], 1.0, 1e-9);
    EXPECT_NEAR(o[1], 1.0, 1e-9);
    EXPECT_NEAR(o[2], 3.0 + 2.0 * n[2], 1e-9);  // the At Point moved by the offset along the normal
    EXPECT_EQ(Dlg_InputMethodState()->lastPlaneSurface, 1);
}

TEST_F(DefineTest, VectorMethodsGiveDirectionAndLength)
{
    // base (1, 1, 1) to tip (1, 1, 4)
    Dlg_InputMethodState()->vectorMethod = VEC_LOCATE;
    Fields({"1", "1", "1", "1", "1", "4"});
    Enter();
    // Neither the direction nor the length is the answer, so values left untouched would fail the
    // checks below.
    double base[3] = {0, 0, 0}, dir[3] = {1, 0, 0}, length = 1;
    ASSERT_TRUE(Dlg_DefineVector(0, 0, false, &length, base, dir)) << LastLine();
    ExpectVec(dir, 0, 0, 1, "direction");
    EXPECT_NEAR(length, 3.0, 1e-12);
    ExpectVec(base, 1, 1, 1, "base");

    // direction only: the length field is gone and 1.0 comes back
    Fields({"0", "0", "0", "0", "5", "0"});
    Enter();
    // The tip is 5 away from the base and 7 goes in, so a result of 1.0 can be neither the
    // measured nor the incoming length.
    length = 7;
    ASSERT_TRUE(Dlg_DefineVector(0, 0, true, &length, base, dir));
    EXPECT_DOUBLE_EQ(length, 1.0);
    ExpectVec(dir, 0, 1, 0, "direction only");

    // Axis Y Negative in a cylindrical system: minus the tangential direction at the base
    SetCsys(1);
    Dlg_InputMethodState()->vectorMethod = VEC_AXIS;
    // Read as radius 2, angle 30 degrees and height 0.
    Fields({"2", "30", "0"});
    Alt('N');
    Alt('Y');
    Enter();
    length = 1;
    ASSERT_TRUE(Dlg_DefineVector(0, 0, false, &length, base, dir)) << LastLine();
    const double t = 30 * 3.14159265358979323846 / 180;
    // The tangential direction at 30 degrees is (-0.5, 0.866, 0), so its negative is (0.5, -0.866,
    // 0). The result is in global rectangular components although the base was typed in
    // cylindrical ones.
    ExpectVec(dir, std::sin(t), -std::cos(t), 0, "-theta");
    EXPECT_EQ(Db_Header()->activeId[DBT_CSYS], 1);

    // Bisect with opposite tips: colinear, and the call is cancelled
    SetCsys(0);
    Dlg_InputMethodState()->vectorMethod = VEC_BISECT;
    // The unit directions to the tips are (1, 0, 0) and (-1, 0, 0); they add up to zero, which
    // leaves no bisecting direction.
    Fields({"0", "0", "0", "1", "0", "0", "-1", "0", "0"});
    Enter();
    Enter();
    Escape();
    EXPECT_FALSE(Dlg_DefineVector(0, 0, false, &length, base, dir));
    EXPECT_NE(LastLine().find("Vectors/Locations are Colinear."), std::string::npos) << LastLine();
}

TEST_F(DefineTest, VectorLengthOfZeroIsRefusedAndPointsNeedAModelPoint)
{
    Dlg_InputMethodState()->vectorMethod = VEC_LOCATE_LENGTH;
    // The seventh text is the length, typed apart from the direction (1, 0, 0), which is valid by
    // itself.
    Fields({"0", "0", "0", "1", "0", "0", "0"});
    Enter();
    Enter();  // the box
    Escape();
    double base[3] = {0, 0, 0}, dir[3] = {0, 0, 2}, length = 0;
    EXPECT_FALSE(Dlg_DefineVector(0, 0, false, &length, base, dir));
    EXPECT_NE(LastLine().find("Vector is Zero Length."), std::string::npos);
    EXPECT_DOUBLE_EQ(length, 0.0);  // restored as given

    // points 2 -> 1 of the fixture: from (10, 0, 0) to the origin
    Dlg_InputMethodState()->vectorMethod = VEC_POINTS;
    Fields({"2", "1"});
    Enter();
    length = 1;
    ASSERT_TRUE(Dlg_DefineVector(0, 0, false, &length, base, dir)) << LastLine();
    // The difference (-10, 0, 0) is split into a unit direction and the length 10.
    ExpectVec(dir, -1, 0, 0, "points");
    EXPECT_NEAR(length, 10.0, 1e-12);
}

// Random planes through three locations and random bisector planes against numpy's cross products.
TEST_F(DefineTest, RandomPlanesAgreeWithNumpy)
{
    // A fixed seed repeats the same engine sequence on each run, so a failing plane can be
    // reproduced.
    std::mt19937 rng(26);
    std::uniform_real_distribution<double> u(-10, 10);
    std::ostringstream csv;
    // Seventeen significant digits carry a double through text and back unchanged. The typed
    // fields use the same precision, so the dialog and numpy start from the same coordinates.
    csv.precision(17);
    for (int32_t k = 0; k < 12; k++) {
        const bool bisect = k % 2 == 1;
        double p[9];
        for (double& v : p) v = u(rng);
        Dlg_InputMethodState()->planeMethod = bisect ? PLANE_BISECT : PLANE_LOCATE;
        std::vector<std::string> f;
        for (double v : p) {
            std::ostringstream s;
            s.precision(17);
            s << v;
            f.push_back(s.str());
        }
        // Fields takes an initializer list, which cannot be built from a vector at run time, so
        // the nine texts are spelled out.
        Fields({f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]});
        Enter();
        double o[3], n[3], a[3];
        ASSERT_TRUE(Plane(o, n, a)) << LastLine();
        // A row has 16 columns: the kind, nine coordinates, the normal and the axis. The slices in
        // the script depend on this order.
        csv << (bisect ? 1 : 0);
        for (double v : p) csv << "," << v;
        for (double v : n) csv << "," << v;
        for (double v : a) csv << "," << v;
        csv << "\n";
    }
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before Python reads it.
    std::ofstream(dir + "/planes.csv") << csv.str();
    std::ofstream(dir + "/check.py") << R"(
import numpy as np
bad = 0
for row in np.atleast_2d(np.loadtxt('planes.csv', delimiter=',')):
    kind, o, p1, p2, n, a = row[0], row[1:4], row[4:7], row[7:10], row[10:13], row[13:16]
    if kind == 0:
        en = np.cross(p1 - o, p2 - o); ea = p1 - o
    else:
        d1 = (p1 - o) / np.linalg.norm(p1 - o); d2 = (p2 - o) / np.linalg.norm(p2 - o)
        ea = d1 + d2; en = np.cross(ea, np.cross(d1, d2))
    en /= np.linalg.norm(en); ea /= np.linalg.norm(ea)
    if not (np.allclose(n, en, atol=1e-9) and np.allclose(a, ea, atol=1e-9)):
        bad += 1
print(bad)
)";
    const TarkoRun run = RunBuiltProgram("/usr/bin/python3", dir, {"check.py"});
    // Status 0 shows just that the script ran to its end; disagreeing planes show up in the count
    // it prints.
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "0\n");
}

}  // namespace
