// The input-first view commands with their dialogs accepted as they open or cancelled: rotation
// centre and axis (one or all views), Align Along Vector with its default direction and Align By
// Coord Sys with a global system.
#include <cmath>
#include <cstring>

#include "core/entity_types.h"
#include "core/util/vec_math.h"
#include "platform/win/win_backend.h"
#include "tests/views/views_fixture.h"
#include "views/view_options.h"
#include "views/view_rotate.h"

class ViewAlignDialogTest : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        View_SetAllViews(false);
    }
    void TearDown() override
    {
        View_SetAllViews(false);
        ViewsTest::TearDown();
    }
    static void Open(int32_t id, double cx)
    {
        ViewRecord v;
        View_InitDefault(&v, 0);
        v.rotation[0] = 10, v.rotation[1] = 20, v.rotation[2] = 30;
        v.rotation_center[0] = cx;
        ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, id, &v));
        ASSERT_TRUE(View_CreateWindow(0, true, 0, 0, 0, 0, v.title, true, 2, id));
    }
    static ViewRecord View(int32_t id)
    {
        ViewRecord v{};
        EXPECT_TRUE(Get(DBT_VIEW, SET_MAIN, id, &v));
        return v;
    }
};

TEST_F(ViewAlignDialogTest, RotationCentreAndAxis)
{
    Open(2, 7.0);
    Open(1, 3.0);
    // Cancelled input changes nothing.
    const ViewRecord start = View(1);
    EXPECT_FALSE(View_SetRotationCenter(0, true));
    EXPECT_FALSE(View_SetRotationAxis(0, true));
    const ViewRecord same = View(1);
    EXPECT_EQ(std::memcmp(&start, &same, sizeof same), 0);

    // Accepted as it opens: the centre of the active view, and with all views the others too.
    WinNull_InputKeystroke(VK_RETURN, 0);
    EXPECT_TRUE(View_SetRotationCenter(0, true));
    for (int32_t id : {1, 2}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(View(id).use_rotation_center, 1);
        EXPECT_DOUBLE_EQ(View(id).rotation_center[0], 3.0);
    }
    // A zero axis starts as X; only the active view without all views.
    WinNull_InputKeystroke(VK_RETURN, 0);
    EXPECT_TRUE(View_SetRotationAxis(0, false));
    EXPECT_NEAR(View(1).rotation_axis[0], 1.0, 1e-12);
    EXPECT_NEAR(View(2).rotation_axis[0], 0.0, 1e-12);
}

TEST_F(ViewAlignDialogTest, AlignAlongTheDefaultVectorAndToAGlobalSystem)
{
    Open(1, 0.0);
    // Looking along (0, 0, -1): the XY plane from +Z turned half a turn.
    WinNull_InputKeystroke(VK_RETURN, 0);
    View_AlignToVector(0);
    double m[3][3], e[3][3];
    const ViewRecord v = View(1);
    Vec_RotationFromAngles(v.rotation[0], v.rotation[1], v.rotation[2], m);
    Vec_RotationFromAngles(0, 0, 180, e);
    for (int32_t i = 0; i < 3; i++)
        for (int32_t j = 0; j < 3; j++) EXPECT_NEAR(m[i][j], e[i][j], 1e-9);
    // Cancel keeps the angles; a global system gives 0, 0, 0.
    View_AlignToCsys(0);
    EXPECT_DOUBLE_EQ(View(1).rotation[0], v.rotation[0]);
    WinNull_InputKeystroke(VK_RETURN, 0);
    View_AlignToCsys(0);
    for (int32_t k = 0; k < 3; k++) EXPECT_NEAR(View(1).rotation[k], 0.0, 1e-12);
}
