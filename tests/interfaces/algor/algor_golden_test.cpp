// Whole ALGOR model files of the frame against committed golden files (fixed clock, caption and
// entity names): a static write with the base constraint and two load sets as load cases, and a
// modal write. The golden files were read record by record against the record layouts;
// algor_judge.py reads the same records independently (the end-to-end test).
#include <string>

#include "core/analysis_codes.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "tests/interfaces/algor/algor_fixture.h"

namespace {

using AlgorGoldenTest = AlgorWriteTest;

// The title line names the model's file, which lies in the test's own folder.
std::string WithoutTitle(const std::string& text) { return text.substr(text.find('\n') + 1); }

TEST_F(AlgorGoldenTest, StaticFileWithConstraintAndTwoLoadCases)
{
    // Load set 2 pulls down with gravity; the beam without orientation node takes extra node 26.
    Edit<LoadSetRecord>(2, [](LoadSetRecord& s) {
        s.accelBodyLoad = 1;
        s.accel[2] = -386.4;
    });
    const std::string text = Export(ATYPE_STATIC, {1, 2}, [](AlgorWriteOptions* o) {
        o->constraintOn = 1;
        o->constraintSet = 1;
    });
    ASSERT_FALSE(text.empty()) << Messages();
    EXPECT_EQ(text.rfind("Written by Tarko Modeller V7.10 From Model ", 0), 0u) << text;
    EXPECT_TRUE(Has(text, " on Thu Jan  1 00:00:00 1970\n")) << text;
    Compare(WithoutTitle(text), "frame_static.txt");
    const std::string msgs = Messages();
    EXPECT_TRUE(Has(msgs, "23 Node(s) Translated.")) << msgs;
    EXPECT_TRUE(Has(msgs, "2 Dummy Node(s) Translated to fill gaps. Use AEDIT to Remove Unused Nodes.")) << msgs;
    EXPECT_TRUE(Has(msgs, "2 Dummy Node(s) Translated for Beam Orientations.")) << msgs;
    EXPECT_TRUE(Has(msgs, "Translating Element Group 5...")) << msgs;
    EXPECT_FALSE(Has(msgs, "Errors have Occurred")) << msgs;
}

TEST_F(AlgorGoldenTest, ModalFileEndsWithTheEigenvalueControl)
{
    const std::string text = Export(ATYPE_MODES, {}, [](AlgorWriteOptions* o) {
        o->frequencyCount = 4;
        o->sturmCheck = 0;
        o->cutoffFrequency = 100;
        o->rigidBodyModes = 6;
        o->constraintOn = 0;
    });
    ASSERT_FALSE(text.empty()) << Messages();
    EXPECT_EQ(AlgorAnswers().selectShown, 0);
    Compare(WithoutTitle(text), "frame_modes.txt");
}

}  // namespace
