// Rules of the Pondrel writer one at a time: the mode-shape file guard compares resolved paths,
// ID runs, the write stopping on a Cancel in the option dialog, and a model without nodes.
#include <unistd.h>

#include <string>

#include "core/analysis_codes.h"
#include "tests/interfaces/pondrel/pnd_write_fixture.h"

namespace {

TEST_F(PndFrameTest, ModeFileGuardComparesResolvedPaths)
{
    const std::string model = dir + "/m.MOD";
    std::ofstream(model) << "model";
    ASSERT_EQ(symlink(model.c_str(), (dir + "/link.MOD").c_str()), 0);
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    const struct {
        std::string deck;
        bool same;
    } rows[] = {
        {dir + "/m.pnd", true},     // the deck beside the model, by its absolute path
        {"./m.pnd", true},          // relative with "."
        {"sub/../m", true},         // through a folder that does not exist: resolved textually
        {dir + "/link.pnd", true},  // a link to the model
        {dir + "/M.pnd", false},    // another case is another file here
        {dir + "/other.pnd", false},
    };
    for (const auto& r : rows) EXPECT_EQ(Pnd_ModeFileIsModel(r.deck.c_str(), model.c_str()), r.same) << r.deck;
    ASSERT_EQ(chdir(cwd), 0);
}

TEST_F(PndFrameTest, IdRunsTakeTheirThreeForms)
{
    const std::string path = dir + "/runs.txt";
    ASSERT_TRUE(OutFile_Open(path.c_str(), false));
    Pnd_WriteIdRange(5, 7);
    Pnd_WriteIdRange(9, 9);
    Pnd_WriteIdRange(5, 6);
    OutFile_Close();
    EXPECT_EQ(Read(path), "5 TO 7 9 5 6 ");
    // Beams 5 to 7 share property 4; beam 8 has another, so 9 (property 4 again) is a run alone.
    EXPECT_EQ(Pnd_FindPropertyRun(5), 7);
    EXPECT_EQ(Pnd_FindPropertyRun(9), 9);
    EXPECT_EQ(Pnd_FindPropertyRun(10), 11);
}

TEST_F(PndFrameTest, CancelInTheDialogLeavesAnExistingFileAlone)
{
    std::ofstream(PndAnswers().path) << "kept\n";
    IfacePromptHooks prompts{};
    prompts.runDialog = [](HWND, int32_t) -> intptr_t { return IDCANCEL; };
    IfacePrompt_InstallHooks(prompts);
    Pnd_WriteDeck(ATYPE_STATIC);
    EXPECT_EQ(Read(PndAnswers().path), "kept\n");
}

class PndEmptyTest : public PndWriteTest {
protected:
    std::string ModelText() override { return "title \"Empty\"\n"; }
};

TEST_F(PndEmptyTest, ModalWithoutNodesOrLoadSetsWritesTheModalLoading)
{
    skipComments = true;
    InstallHooks();
    const std::string text = Write(ATYPE_MODES);
    EXPECT_EQ(text.find("JOINT COORDINATES"), std::string::npos) << text;
    EXPECT_NE(text.find("LOADING 1 MODAL ANALYSIS\nCALCULATE NATURAL FREQUENCY\nPERFORM ANALYSIS"), std::string::npos)
        << text;
}

}  // namespace
