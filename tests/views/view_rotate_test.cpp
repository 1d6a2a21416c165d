// Orientation of views: the standard and preference orientations, rotation about screen and model
// axes through the orientation matrix, toolbar rotate, typed angles, align to a coordinate system,
// along a vector and the rotation centre switch. The expected matrices (model axes in view
// coordinates, row by row) come from an independent rotation library.
#include <cmath>
#include <cstring>

#include "core/entity_types.h"
#include "core/records/csys_record.h"
#include "core/util/vec_math.h"
#include "tests/views/views_fixture.h"
#include "views/view_options.h"
#include "views/view_rotate.h"

namespace {

// One expected orientation. The name labels failures, and m holds the 3x3 matrix row by row, so
// row r, column c is entry 3 * r + c. Each row is a model axis, each column a view axis.
struct ViewRotateExpected {
    const char* name;
    double m[9];
};

}  // namespace

// The tests work on stored view records: Open creates a view, the tested call changes it, and View
// reads it back from the database.
class ViewRotateTest : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        View_RotateSettingsReset();
    }
    void TearDown() override
    {
        // The alignment test turns All Views on and leaves it on, so it is switched off here
        // before the base class tears down.
        View_SetAllViews(false);
        ViewsTest::TearDown();
    }
    // Stores the record before creating the window, which is given the same id. The ASSERT macros
    // need a void function, and a failure leaves only Open, so the calling test runs on.
    static void Open(int32_t id)
    {
        ViewRecord v;
        View_InitDefault(&v, 0);
        ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, id, &v));
        ASSERT_TRUE(View_CreateWindow(0, true, 0, 0, 0, 0, v.title, true, 2, id));
    }
    // Returns a fresh copy, so changes to it need a Put to take effect. A failed read is reported
    // and yields a zeroed record.
    static ViewRecord View(int32_t id)
    {
        ViewRecord v{};
        EXPECT_TRUE(Get(DBT_VIEW, SET_MAIN, id, &v));
        return v;
    }
    static void SetAngles(int32_t id, const double a[3])
    {
        ViewRecord v = View(id);
        // The size comes from the destination array, because the parameter a is only a pointer and
        // its sizeof would be that of a pointer.
        std::memcpy(v.rotation, a, sizeof v.rotation);
        ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, id, &v));
    }
    // The orientation matrix of the stored angles against the expected one.
    static void ExpectMatrix(int32_t id, const ViewRotateExpected& e)
    {
        SCOPED_TRACE(e.name);
        const ViewRecord v = View(id);
        double m[3][3];
        // Matrices are compared rather than angles, because different angle triples can describe
        // the same orientation.
        Vec_RotationFromAngles(v.rotation[0], v.rotation[1], v.rotation[2], m);
        // Entry 5, for example, is compared with m[1][2], the third view coordinate of the model Y
        // axis.
        for (int32_t i = 0; i < 9; i++) EXPECT_NEAR(m[i / 3][i % 3], e.m[i], 1e-7) << "entry " << i;
    }
};

TEST_F(ViewRotateTest, OrientationsGiveTheirMatrices)
{
    // The order matters: entry i is checked against orientation 12001 + i.
    const ViewRotateExpected cases[] = {
        {"orientation 12001",
         {1.000000000000, 0.000000000000, 0.000000000000, 0.000000000000, 1.000000000000, 0.000000000000,
          0.000000000000, 0.000000000000, 1.000000000000}},
        {"orientation 12002",
         {0.000000000000, 0.000000000000, 1.000000000000, -0.000000000000, 1.000000000000, 0.000000000000,
          -1.000000000000, -0.000000000000, 0.000000000000}},
        {"orientation 12003",
         {1.000000000000, 0.000000000000, -0.000000000000, -0.000000000000, 0.000000000000, -1.000000000000,
          0.000000000000, 1.000000000000, 0.000000000000}},
        {"orientation 12004",
         {1.000000000000, 0.000000000000, 0.000000000000, 0.000000000000, -1.000000000000, 0.000000000000,
          0.000000000000, -0.000000000000, -1.000000000000}},
        {"orientation 12005",
         {0.000000000000, 0.000000000000, -1.000000000000, 0.000000000000, 1.000000000000, 0.000000000000,
          1.000000000000, 0.000000000000, 0.000000000000}},
        {"orientation 12006",
         {1.000000000000, 0.000000000000, 0.000000000000, 0.000000000000, 0.000000000000, 1.000000000000,
          0.000000000000, -1.000000000000, 0.000000000000}},
        {"orientation 12007",
         {0.707106781187, -0.408248293661, 0.577350266929, 0.000000000000, 0.816496577731, 0.577350273711,
          -0.707106781187, -0.408248293661, 0.577350266929}},
        {"orientation 12008",
         {0.577350273711, -0.408248288865, 0.707106778418, 0.816496577731, 0.288675136855, -0.500000003915,
          0.000000000000, 0.866025403784, 0.500000000000}},
        {"orientation 12009",
         {0.866025403784, 0.250000000000, -0.433012701892, -0.000000000000, 0.866025403784, 0.500000000000,
          0.500000000000, -0.433012701892, 0.750000000000}},
    };
    Open(1);
    for (int32_t i = 0; i < 9; i++) {
        double a[3];
        ASSERT_TRUE(View_OrientationAngles(12001 + i, a));
        // The return value is not checked, since setting angles the view already has returns
        // false.
        View_SetRotationAngles(a, false);
        ExpectMatrix(1, cases[i]);
    }
    double a[3];
    // One past the last orientation, 12009, is refused.
    EXPECT_FALSE(View_OrientationAngles(12010, a));
    // Isometric looks along a cube diagonal: the viewing direction is the third column.
    ASSERT_TRUE(View_OrientationAngles(12007, a));
    double m[3][3];
    Vec_RotationFromAngles(a[0], a[1], a[2], m);
    // The isometric angles are rounded to five decimals, so entries such as 0.577350273711 miss
    // 1/sqrt(3) by a few 1e-9, within the tolerance.
    for (int32_t k = 0; k < 3; k++) EXPECT_NEAR(m[k][2], 1.0 / std::sqrt(3.0), 1e-8);
    EXPECT_NEAR(a[0], std::atan(1.0 / std::sqrt(2.0)) * 180.0 / M_PI, 1e-5);
}

TEST_F(ViewRotateTest, RotationGoesThroughTheMatrix)
{
    // A turn of -10 degrees raises the angle to +10: with cos 10 = 0.9848 and sin 10 = 0.1736, the
    // model Y axis becomes (0, 0.9848, 0.1736) for axis 0.
    const ViewRotateExpected screen[] = {
        {"screen 0 by -10 from top",
         {1.000000000000, 0.000000000000, 0.000000000000, 0.000000000000, 0.984807753012, 0.173648177667,
          0.000000000000, -0.173648177667, 0.984807753012}},
        {"screen 1 by -10 from top",
         {0.984807753012, 0.000000000000, -0.173648177667, 0.000000000000, 1.000000000000, 0.000000000000,
          0.173648177667, 0.000000000000, 0.984807753012}},
        {"screen 2 by -10 from top",
         {0.984807753012, 0.173648177667, 0.000000000000, -0.173648177667, 0.984807753012, 0.000000000000,
          0.000000000000, 0.000000000000, 1.000000000000}},
    };
    // A turn about a model axis leaves that axis's own row as it was in the isometric view and
    // mixes the other two. For axis 0, row 1 becomes cos 10 * row 1 + sin 10 * row 2, whose first
    // entry is 0.1736 * -0.7071 = -0.1228.
    const ViewRotateExpected model[] = {
        {"model 0 by -10 from isometric",
         {0.707106781187, -0.408248293661, 0.577350266929, -0.122787803969, 0.733200587828, 0.668834847482,
          -0.696364240320, -0.543829227545, 0.468323196170}},
        {"model 1 by -10 from isometric",
         {0.819152044289, -0.331154512521, 0.468323197348, 0.000000000000, 0.816496577731, 0.577350273711,
          -0.573576436351, -0.472937656981, 0.668834840803}},
        {"model 2 by -10 from isometric",
         {0.696364240320, -0.260262941957, 0.668834841981, -0.122787803969, 0.874983732287, 0.468323204026,
          -0.707106781187, -0.408248293661, 0.577350266929}},
    };
    const double top[3] = {0, 0, 0}, iso[3] = {35.26439, -45, 0};
    Open(1);
    for (int32_t axis = 0; axis < 3; axis++) {
        // In the top view the model axes coincide with the screen axes, so both settings must give
        // the same matrix.
        for (bool modelAxes : {false, true}) {
            // Starting again from the top view keeps the turns from adding up.
            SetAngles(1, top);
            ViewRecord v = View(1);
            // The view is passed as a local copy, but the checks read the database, so the call
            // must also store the result.
            View_RotateAboutAxis(1, &v, modelAxes, axis, -10.0, false);
            ExpectMatrix(1, screen[axis]);
            // From the top view a turn about one axis alone moves that angle only.
            EXPECT_NEAR(View(1).rotation[axis], 10.0, 1e-9);
        }
        SetAngles(1, iso);
        ViewRecord v = View(1);
        View_RotateAboutAxis(1, &v, true, axis, -10.0, false);
        ExpectMatrix(1, model[axis]);
    }
}

TEST_F(ViewRotateTest, ToolbarRotateStepsAndTypedAngles)
{
    // The command picks the axis: 2266, 2267 and 2268 change angles 0, 1 and 2. Modifiers 0 and 1
    // step by 10 degrees, 2 and 3 by 90, and 7 leaves the angles at zero; reverse flips the sign.
    struct Case {
        int32_t command, modifier;
        bool reverse;
        double angles[3];
    } cases[] = {
        {2266, 0, false, {10, 0, 0}}, {2267, 1, false, {0, 10, 0}}, {2268, 2, false, {0, 0, 90}},
        {2268, 2, true, {0, 0, -90}}, {2266, 3, false, {90, 0, 0}}, {2267, 7, false, {0, 0, 0}},
    };
    const double top[3] = {0, 0, 0};
    Open(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << " " << c.modifier << " " << c.reverse);
        SetAngles(1, top);
        View_ToolbarRotate(c.command, c.modifier, c.reverse);
        for (int32_t k = 0; k < 3; k++) EXPECT_NEAR(View(1).rotation[k], c.angles[k], 1e-9);
    }
    // Typed angles are wrapped into -180..180; the same angles again change nothing.
    const double typed[3] = {190, -200, 30};
    // 190 becomes 190 - 360 = -170 and -200 becomes -200 + 360 = 160.
    EXPECT_TRUE(View_SetRotationAngles(typed, false));
    EXPECT_DOUBLE_EQ(View(1).rotation[0], -170.0);
    EXPECT_DOUBLE_EQ(View(1).rotation[1], 160.0);
    // The stored angles are already wrapped, so the typed ones must be wrapped before they are
    // compared, or 190 would count as a change from -170.
    EXPECT_FALSE(View_SetRotationAngles(typed, false));
}

TEST_F(ViewRotateTest, AlignToCoordinateSystemsAndVectors)
{
    const ViewRotateExpected csys[] = {
        {"csys 30 20 10",
         {0.925416578398, -0.163175911167, 0.342020143326, 0.318795777597, 0.823172944646, -0.469846310393,
          -0.204874128703, 0.543838142482, 0.813797681349}},
    };
    // The view looks along the vector, so the third column is the negated unit vector: (1, 2, 3)
    // has length sqrt(14) and gives (-0.267, -0.535, -0.802).
    const ViewRotateExpected vectors[] = {
        {"vector (0, 0, -1)",
         {-1.000000000000, 0.000000000000, -0.000000000000, -0.000000000000, -1.000000000000, 0.000000000000,
          -0.000000000000, 0.000000000000, 1.000000000000}},
        {"vector (0, 1, 0)",
         {0.000000000000, 1.000000000000, 0.000000000000, 0.000000000000, 0.000000000000, -1.000000000000,
          -1.000000000000, 0.000000000000, -0.000000000000}},
        {"vector (1, 2, 3)",
         {0.948683298051, 0.169030850946, -0.267261241912, 0.000000000000, -0.845154254729, -0.534522483825,
          -0.316227766017, 0.507092552837, -0.801783725737}},
    };
    Open(1);
    Open(2);
    View_SetAllViews(true);
    CsysRecord c{};
    c.angles[0] = 30;
    c.angles[1] = 20;
    c.angles[2] = 10;
    ASSERT_TRUE(Put(DBT_CSYS, SET_MAIN, 5, &c));
    // Passing true with All Views on must turn both views, not just the one opened last.
    ASSERT_TRUE(View_AlignToCsysId(5, true));
    ExpectMatrix(1, csys[0]);
    ExpectMatrix(2, csys[0]);
    // Systems 0, 1 and 2 are accepted although the test stores no records for them, and each gives
    // zero angles. The call returns true even when the view is already there, as on the second and
    // third pass.
    for (int32_t global : {0, 1, 2}) {
        ASSERT_TRUE(View_AlignToCsysId(global, false));
        for (int32_t k = 0; k < 3; k++) EXPECT_DOUBLE_EQ(View(2).rotation[k], 0.0);
    }
    // No coordinate system 77 was stored, so the alignment fails.
    EXPECT_FALSE(View_AlignToCsysId(77, false));

    const double dirs[3][3] = {{0, 0, -1}, {0, 1, 0}, {1, 2, 3}};
    for (int32_t i = 0; i < 3; i++) {
        double a[3];
        // The direction need not have unit length, as (1, 2, 3) shows.
        View_AlignAnglesForVector(dirs[i], a);
        View_AlignToAngles(a, false);
        ExpectMatrix(2, vectors[i]);
    }
    double a[3];
    View_AlignAnglesForVector(dirs[0], a);
    // Turns of +180 and -180 degrees are the same orientation, so the sign is left open.
    EXPECT_NEAR(std::fabs(a[2]), 180.0, 1e-9);
    // Half turns about X and Y together equal a half turn about Z, so the matrix alone would not
    // show that the turn is kept in the third angle.
    EXPECT_NEAR(a[0], 0.0, 1e-9);
}

TEST_F(ViewRotateTest, UseRotationCenterInvertsEachView)
{
    Open(1);
    Open(2);
    ViewRecord v = View(1);
    // The views start with different values, which tells inverting each one apart from copying one
    // value to both: view 1 goes from 1 to 0 while view 2 ends at 1.
    v.use_rotation_center = 1;
    ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 1, &v));
    EXPECT_TRUE(View_ToggleRotationCenter(true));
    EXPECT_EQ(View(1).use_rotation_center, 0);
    EXPECT_EQ(View(2).use_rotation_center, 1);
}
