// The file dialog answered from typed keys as a recorded session delivers them: default
// extensions, names with several dots, the overwrite question with and without appending,
// files that must exist, the chosen file type.
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "input_fixture.h"

namespace {

class FileDialogTest : public InputTest {
protected:
    char path[FILE_MAX_PATH];
    void SetUp() override
    {
        InputTest::SetUp();
        char err[256];
        const char* strings = "STRINGTABLE\nBEGIN\n"
                              " 64200, \"Programs (*.PRG)|*.PRG|\"\n"
                              " 64201, \"Programs (*.PRG)|*.PRG|Text (*.TXT)|*.TXT|\"\n"
                              " 64202, \"Read Program From \"\n"
                              " 64203, \"Test\"\n"
                              "END\n";
        ASSERT_TRUE(Res_LoadScript(strings, "files.rc", nullptr, err, sizeof err)) << err;
        ASSERT_EQ(chdir(dir.c_str()), 0);
        std::ofstream("exists.txt") << "data\n";
        std::memset(path, 'x', sizeof path);
    }
    // The name field holds the refused name: select it all and type over it.
    static void ReplaceName(const char* name)
    {
        Press(VK_HOME);
        Press(VK_END, WINKEY_SHIFT);
        Type(name);
    }
    bool Choose(uint32_t flags, int32_t* index = nullptr, bool* append = nullptr, int32_t filter = 64200)
    {
        return Dlg_ChooseFile(0, path, "*.PRG", 64202, 64203, filter, flags, index, append);
    }
};

TEST_F(FileDialogTest, TypedNamesAndDefaultExtension)
{
    struct {
        const char* typed;
        const char* chosen;
    } cases[] = {
        {"a.b.txt", "a.b.txt"},  // every dot of a typed name stays
        {"prog", "prog.prg"},  // the file type's extension, in lower case
        {"name.", "name"},  // a final full stop: no extension, and the stop is no part of the name
        {"name..", "name"},
        {"sub.dir.x", "sub.dir.x"},
    };
    for (const auto& c : cases) {
        Type(c.typed);
        Press(VK_RETURN);
        bool append = true;
        EXPECT_TRUE(Choose(DLG_FILE_SAVE, nullptr, &append)) << c.typed;
        EXPECT_STREQ(path, c.chosen);
        EXPECT_FALSE(append);
        EXPECT_EQ(LastLine(), std::string("Opening File ") + c.chosen + "...");
        EXPECT_EQ(LastLineFlags() & MSGF_HILITE, MSGF_HILITE);
    }
    Press(VK_ESCAPE);
    EXPECT_FALSE(Choose(DLG_FILE_SAVE));
    EXPECT_STREQ(path, "");
    EXPECT_EQ(Win_ExitStatus(), 0) << "every dialog was answered by the keys";
}

TEST_F(FileDialogTest, OverwriteQuestion)
{
    // Write, asking overwrite or append (260): No appends.
    Type("exists.txt");
    Press(VK_RETURN);
    Press('N');
    bool append = false;
    EXPECT_TRUE(Choose(DLG_FILE_WRITE | DLG_FILE_APPEND, nullptr, &append));
    EXPECT_STREQ(path, "exists.txt");
    EXPECT_TRUE(append);
    // Yes overwrites.
    Type("exists.txt");
    Press(VK_RETURN);
    Press('Y');
    EXPECT_TRUE(Choose(DLG_FILE_WRITE | DLG_FILE_APPEND, nullptr, &append));
    EXPECT_FALSE(append);
    // Cancel in the question returns to the dialog, here cancelled too.
    Type("exists.txt");
    Press(VK_RETURN);
    Press(VK_ESCAPE);
    Press(VK_ESCAPE);
    EXPECT_FALSE(Choose(DLG_FILE_WRITE | DLG_FILE_APPEND, nullptr, &append));
    // Save (2): No returns to the dialog, where another name is typed.
    Type("exists.txt");
    Press(VK_RETURN);
    Press('N');
    ReplaceName("other.txt");
    Press(VK_RETURN);
    EXPECT_TRUE(Choose(DLG_FILE_SAVE, nullptr, &append));
    EXPECT_STREQ(path, "other.txt");
    EXPECT_FALSE(append);
    EXPECT_EQ(Win_ExitStatus(), 0);
}

TEST_F(FileDialogTest, OpenNeedsAnExistingFileAndAsksNothing)
{
    std::ofstream("run.PRG") << "#LOG\n";
    Type("missing");
    Press(VK_RETURN);  // "File not found" from the dialog itself
    Press(VK_RETURN);  // closes that box
    ReplaceName("run");
    Press(VK_RETURN);
    EXPECT_TRUE(Choose(17));
    EXPECT_STREQ(path, "run.PRG");  // the file there, whatever the case of its extension
    // An existing file chosen for reading raises no overwrite question.
    Type("exists.txt");
    Press(VK_RETURN);
    bool append = true;
    EXPECT_TRUE(Choose(17, nullptr, &append));
    EXPECT_FALSE(append);
    EXPECT_EQ(Win_ExitStatus(), 0);
}

TEST_F(FileDialogTest, ChosenFileTypeGivesIndexAndExtension)
{
    Press('T', WINKEY_ALT);  // "List files of &type:"
    Press(VK_DOWN);          // Text (*.TXT)
    Press('N', WINKEY_ALT);  // "File &name:"
    Type("notes");
    Press(VK_RETURN);
    int32_t index = 0;
    EXPECT_TRUE(Choose(DLG_FILE_SAVE, &index, nullptr, 64201));
    EXPECT_EQ(index, 2);
    EXPECT_STREQ(path, "notes.txt");
}

// A player's timer posts one step per tick to the window with the focus: a typed text as
// characters, or a key.
std::vector<std::string> g_steps;

void PostKey(HWND f, uint32_t vk)
{
    Win_PostMessage(f, WM_KEYDOWN, vk, (LPARAM)(1 | (Win_MapVirtualKey(vk) << 16)));
    Win_PostMessage(f, WM_KEYUP, vk, (LPARAM)(uint32_t)(1 | ((Win_MapVirtualKey(vk) | 0xC000) << 16)));
}

void PlayerTick(HWND, UINT, uintptr_t, uint32_t)
{
    if (g_steps.empty()) return;
    const std::string step = g_steps.front();
    g_steps.erase(g_steps.begin());
    HWND f = Win_GetFocus();
    if (step == "<Enter>") {
        PostKey(f, VK_RETURN);
    } else if (step == "<Esc>") {
        PostKey(f, VK_ESCAPE);
    } else {
        for (char c : step) Win_PostMessage(f, WM_CHAR, (WPARAM)(unsigned char)c, 1);
    }
}

TEST_F(FileDialogTest, AnsweredByAPlayersPostedKeys)
{
    const uintptr_t t = Win_SetTimer(0, 0, 25, PlayerTick);
    ASSERT_NE(t, 0u);
    g_steps = {"a.b.txt", "<Enter>"};
    EXPECT_TRUE(Choose(DLG_FILE_SAVE));
    EXPECT_STREQ(path, "a.b.txt");
    // The overwrite question is answered by the mnemonic of its No button: append.
    g_steps = {"exists.txt", "<Enter>", "n"};
    bool append = false;
    EXPECT_TRUE(Choose(DLG_FILE_WRITE | DLG_FILE_APPEND, nullptr, &append));
    EXPECT_STREQ(path, "exists.txt");
    EXPECT_TRUE(append);
    g_steps = {"<Esc>"};
    EXPECT_FALSE(Choose(DLG_FILE_OPEN));
    Win_KillTimer(0, t);
    EXPECT_TRUE(g_steps.empty());
    EXPECT_EQ(Win_ExitStatus(), 0);
}

TEST_F(FileDialogTest, UnansweredDialogIsCancelled)
{
    EXPECT_FALSE(Choose(DLG_FILE_OPEN | DLG_FILE_NEW_MODEL));
    EXPECT_STREQ(path, "");
    EXPECT_EQ(Win_ExitStatus(), 3);
}

}  // namespace
