// The Locate dialog driven by keys: typed coordinates, offsets, distances and the Between method
// in rectangular and cylindrical systems, the change-of-system question, Cancel and the ID field.
#include <cmath>

#include "core/model_header.h"
#include "input/locate_dialog.h"
#include "tests/input/select_fixture.h"

namespace {

class LocateTest : public SelectTest {
protected:
    void SetUp() override
    {
        SelectTest::SetUp();
        Locate_Reset();
    }
    static void UseMethod(int32_t m) { Dlg_InputMethodState()->locateMethod = m; }
    static void SetCsys(int32_t id) { Db_Header()->activeId[DBT_CSYS] = id; }
    static int32_t Csys() { return Db_Header()->activeId[DBT_CSYS]; }
    // Types each text into the next field (the first one is focused with its text selected).
    static void Fields(std::initializer_list<const char*> texts)
    {
        bool first = true;
        for (const char* t : texts) {
            if (!first) Press(VK_TAB);
            first = false;
            Type(t);
        }
    }
};

constexpr double kDeg = 3.14159265358979323846 / 180.0;

TEST_F(LocateTest, MethodsComputeGlobalLocationsInTheActiveSystem)
{
    struct Case {
        int32_t method, csys;
        std::initializer_list<const char*> fields;
        double expected[3];
    };
    const Case cases[] = {
        {LOC_LOCATE, 0, {"1", "2", "3"}, {1, 2, 3}},
        {LOC_LOCATE, 1, {"2", "90", "5"}, {0, 2, 5}},
        // radius 1, angle 45: along the arc, not the middle of the chord
        {LOC_BETWEEN, 1, {"1", "0", "0", "1", "90", "0", "50"}, {std::cos(45 * kDeg), std::sin(45 * kDeg), 0}},
        {LOC_BETWEEN, 0, {"0", "0", "0", "10", "20", "-4", "25"}, {2.5, 5, -1}},
        // offsets add to radius, angle and height
        {LOC_OFFSET, 1, {"1", "0", "1", "1", "30", "2"}, {2 * std::cos(30 * kDeg), 2 * std::sin(30 * kDeg), 3}},
        {LOC_OFFSET, 0, {"1", "2", "3", "0.5", "-2", "1"}, {1.5, 0, 4}},
        {LOC_AT_DISTANCE, 0, {"1", "2", "3", "0", "0", "0", "7"}, {1, 2, 3}},      // zero vector: the base
        {LOC_AT_DISTANCE, 0, {"1", "2", "3", "0", "3", "4", "-10"}, {1, -4, -5}},  // negative: the other way
        // the vector is taken at the base: radial at (1, 90, 0) is global +Y
        {LOC_AT_DISTANCE, 1, {"1", "90", "0", "1", "0", "0", "2"}, {0, 3, 0}},
    };
    for (const Case& c : cases) {
        SetCsys(c.csys);
        UseMethod(c.method);
        Fields(c.fields);
        Enter();
        double x = 9, y = 9, z = 9;
        ASSERT_TRUE(Dlg_Locate(0, 1, 0, &x, &y, &z, nullptr)) << c.method << " " << LastLine();
        EXPECT_NEAR(x, c.expected[0], 1e-9) << c.method;
        EXPECT_NEAR(y, c.expected[1], 1e-9) << c.method;
        EXPECT_NEAR(z, c.expected[2], 1e-9) << c.method;
        EXPECT_EQ(Csys(), c.csys);
    }
    EXPECT_DOUBLE_EQ(Dlg_InputMethodState()->percentage, 25.0);
}

TEST_F(LocateTest, NodesAndPointsGiveTheirCoordinates)
{
    UseMethod(LOC_ON_NODE);
    Type("7");
    Enter();
    double x = 0, y = 0, z = 0;
    ASSERT_TRUE(Dlg_Locate(0, 1, 0, &x, &y, &z, nullptr));
    EXPECT_DOUBLE_EQ(x, 7.0);
    UseMethod(LOC_ON_POINT);
    Type("2");
    Enter();
    ASSERT_TRUE(Dlg_Locate(0, 1, 0, &x, &y, &z, nullptr));
    EXPECT_DOUBLE_EQ(x, 10.0);
    // a missing node is refused and the dialog stays
    UseMethod(LOC_ON_NODE);
    Type("4");
    Enter();
    Enter();  // the message's box
    Escape();
    EXPECT_FALSE(Dlg_Locate(0, 1, 0, &x, &y, &z, nullptr));
    EXPECT_DOUBLE_EQ(x, 10.0);
    EXPECT_NE(LastLine().find(" 4 Does Not Exist."), std::string::npos) << LastLine();
}

TEST_F(LocateTest, ChangingTheSystemAsksAndCancelRestoresIt)
{
    // Yes: the typed global position converted, the new system kept
    Fields({"0", "2", "5", "1"});
    Enter();
    Type("Y");
    double x = 0, y = 0, z = 0;
    ASSERT_TRUE(Dlg_Locate(0, 1, 0, &x, &y, &z, nullptr));
    EXPECT_NEAR(x, 0, 1e-12);
    EXPECT_NEAR(y, 2, 1e-12);
    EXPECT_NEAR(z, 5, 1e-12);
    EXPECT_EQ(Csys(), 1);

    // No keeps the dialog open; Cancel then gives back the system and the location
    SetCsys(0);
    Fields({"3", "4", "0", "1"});
    Enter();
    Type("N");
    Escape();
    x = 1, y = 1, z = 1;
    EXPECT_FALSE(Dlg_Locate(0, 1, 0, &x, &y, &z, nullptr));
    EXPECT_EQ(Csys(), 0);
    EXPECT_DOUBLE_EQ(x, 1.0);
    EXPECT_DOUBLE_EQ(y, 1.0);
}

TEST_F(LocateTest, TheIdFieldTakesOnlyANewId)
{
    double x = 0, y = 0, z = 0;
    int32_t id = 31;
    Fields({"1", "1", "1", "40"});
    Enter();
    ASSERT_TRUE(Dlg_Locate(0, DBT_NODE, 0, &x, &y, &z, &id));
    EXPECT_EQ(id, 40);
    // an existing ID is shown locked and returned unchanged
    id = 5;
    Fields({"2", "2", "2"});
    Enter();
    ASSERT_TRUE(Dlg_Locate(0, DBT_NODE, 0, &x, &y, &z, &id));
    EXPECT_EQ(id, 5);
    EXPECT_DOUBLE_EQ(x, 2.0);
}

TEST_F(LocateTest, CurveMethodsOnTheFixtureLine)
{
    // line 3 runs from point 1 (0, 0, 0) to point 2 (10, 0, 0)
    struct Case {
        int32_t method;
        std::initializer_list<const char*> fields;
        double expected[3];
    };
    const Case cases[] = {
        {LOC_MIDPOINT, {"3"}, {5, 0, 0}},
        {LOC_ALONG_CURVE, {"3", "10", "0", "0", "25"}, {7.5, 0, 0}},  // measured from the nearer end
        {LOC_ALONG_CURVE, {"3", "5", "0", "0", "25"}, {2.5, 0, 0}},   // a tie takes the first end
        {LOC_LENGTH_ALONG, {"3", "1", "0", "0", "4"}, {4, 0, 0}},
        {LOC_LENGTH_ALONG, {"3", "9", "0", "0", "4"}, {6, 0, 0}},
        {LOC_ONTO_CURVE, {"3", "4", "0", "3"}, {3, 0, 0}},  // the base first, then the curve
    };
    for (const Case& c : cases) {
        UseMethod(c.method);
        Fields(c.fields);
        Enter();
        double x = 9, y = 9, z = 9;
        ASSERT_TRUE(Dlg_Locate(0, 1, 0, &x, &y, &z, nullptr)) << c.method << " " << LastLine();
        EXPECT_NEAR(x, c.expected[0], 1e-9) << c.method;
        EXPECT_NEAR(y, c.expected[1], 1e-9) << c.method;
        EXPECT_NEAR(z, c.expected[2], 1e-9) << c.method;
    }

    // Center of a line is refused with the curve field focused; the location stays
    UseMethod(LOC_CENTER);
    Type("3");
    Enter();
    Enter();  // the message's box
    Escape();
    double x = 1, y = 2, z = 3;
    EXPECT_FALSE(Dlg_Locate(0, 1, 0, &x, &y, &z, nullptr));
    EXPECT_NE(LastLine().find("3 is not an arc or circle."), std::string::npos) << LastLine();
    EXPECT_DOUBLE_EQ(x, 1.0);
}

TEST_F(LocateTest, SurfaceMethodsAndTheSameCurveTwice)
{
    ASSERT_TRUE(ModelDirect_Close(false));
    const std::string text = "point 1 0 0 0\npoint 2 4 0 0\npoint 3 4 4 0\npoint 4 0 4 0\n"
                             "line 1 1 2\nline 2 2 3\nline 3 3 4\nline 4 4 1\nsurface 1 0 1 2 3 4\n";
    ASSERT_EQ(BuildModelFromText(text, dir + "/surf.mod"), "");
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open((dir + "/surf.mod").c_str(), &s));
    struct Case {
        int32_t method;
        std::initializer_list<const char*> fields;
        double expected[3];
    };
    const Case cases[] = {
        {LOC_ONTO_SURFACE, {"1", "3", "5", "1"}, {1, 3, 0}},  // the base, then the surface
        {LOC_IN_SURFACE, {"1", "0.5", "0.25"}, {2, 1, 0}},    // the surface, then u and v
        {LOC_INTERSECT_CURVES, {"1", "2", "9", "0", "0"}, {4, 0, 0}},
    };
    for (const Case& c : cases) {
        UseMethod(c.method);
        Fields(c.fields);
        Enter();
        double x = 9, y = 9, z = 9;
        ASSERT_TRUE(Dlg_Locate(0, 1, 0, &x, &y, &z, nullptr)) << c.method << " " << LastLine();
        EXPECT_NEAR(x, c.expected[0], 1e-6) << c.method;
        EXPECT_NEAR(y, c.expected[1], 1e-6) << c.method;
        EXPECT_NEAR(z, c.expected[2], 1e-6) << c.method;
    }
    // the same curve twice computes nothing
    UseMethod(LOC_INTERSECT_CURVES);
    Fields({"2", "2"});
    Enter();
    Enter();  // the message's box
    Escape();
    double x = 1, y = 1, z = 1;
    EXPECT_FALSE(Dlg_Locate(0, 1, 0, &x, &y, &z, nullptr));
    EXPECT_NE(LastLine().find("You can not select the same"), std::string::npos) << LastLine();
}

}  // namespace
