// Pondrel command files of the frame and the plate panel against their goldens (fixed clock,
// comments on and off, static and modal), and the sections' rules one at a time: ID runs, the
// rod's release lines, the unit switch, supports, BETA and REF runs, the modal requests.
#include <string>

#include "core/analysis_codes.h"
#include "tests/interfaces/pondrel/pnd_write_fixture.h"

namespace {

TEST_F(PndFrameTest, StaticWithCommentsMatchesGolden)
{
    const std::string text = Write(ATYPE_STATIC, {1, 2});
    ASSERT_FALSE(text.empty());
    Compare(text, "frame_static.pnd");
    EXPECT_EQ(PndAnswers().dialogShown, 1);
}

TEST_F(PndFrameTest, ModalWithoutCommentsMatchesGolden)
{
    skipComments = true;
    InstallHooks();
    const std::string text = Write(ATYPE_MODES, {1}, [](PndWriteOptions* o) {
        o->cutOffFrequency = 50.0;
        o->cutOffMode = 4;
        o->modalMethod = 1;
    });
    ASSERT_FALSE(text.empty());
    Compare(text, "frame_modes.pnd");
}

TEST_F(PndPanelTest, PlaneStressRunsMatchGolden)
{
    skipComments = true;
    InstallHooks();
    const std::string text = Write(ATYPE_STATIC, {1}, [](PndWriteOptions* o) {
        std::snprintf(o->propertyUnit, sizeof o->propertyUnit, "%s", "FEET");
    });
    ASSERT_FALSE(text.empty());
    Compare(text, "panel_static.pnd");
    EXPECT_NE(Messages().find("Corner Pressures on Element 4"), std::string::npos) << Messages();
}

}  // namespace
