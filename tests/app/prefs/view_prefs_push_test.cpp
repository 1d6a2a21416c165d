// The rotate and dynamic-display preferences reach the views when the preferences are pushed:
// the rotate step, the three preference orientations (names cut to 11 characters) and the drag
// speed, where a speed near zero reads as 1.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "app/preferences.h"
#include "views/view_dynamic.h"
#include "views/view_rotate.h"

TEST(ViewPrefsPush, RotateStepOrientationsAndDragSpeed)
{
    Pref_Reset();
    Pref_ReadAll(true, false);
    PreferencesRecord& p = Pref_Record();
    p.DeltaAngle = 15.0;
    std::snprintf(p.IsometricName, sizeof p.IsometricName, "%s", "Iso-longname");
    p.DimetricZ = -12.5;
    p.ViewDynamic = 2;
    struct Case {
        double speed, expected;
    } cases[] = {{3.0, 3.0}, {0.005, 1.0}, {-0.009, 1.0}, {-2.0, -2.0}};
    for (const Case& c : cases) {
        p.ViewDynSpd = c.speed;
        Pref_PushCoreSettings();
        EXPECT_DOUBLE_EQ(View_DynamicSettings()->speed, c.expected) << c.speed;
    }
    EXPECT_DOUBLE_EQ(View_RotateSettings()->deltaAngle, 15.0);
    EXPECT_STREQ(View_RotateSettings()->names[0], "Iso-longnam");
    EXPECT_DOUBLE_EQ(View_RotateSettings()->orientation[1][2], -12.5);
    EXPECT_DOUBLE_EQ(View_RotateSettings()->orientation[0][0], 35.26439);  // the default
    EXPECT_EQ(View_DynamicSettings()->redraw, 2);
    Pref_Reset();
}
