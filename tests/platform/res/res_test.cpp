// The resource compiler on good and malformed scripts, the built-in tables and the rescomp
// program itself.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/res/res.h"
#include "platform/res/res_script.h"
#include "platform/win/win_defs.h"
#include "tests/support/tarko_child.h"

namespace {

// Feeds short resource scripts to the compiler and checks the parsed tables or the first error,
// then looks resources up through the Res_ calls, and finally runs the rescomp program on files.
// Res_Reset runs before and after each test because loaded scripts are shared state: they take
// precedence over the built-in tables until the next reset.
class ResTest : public ::testing::Test {
protected:
    void SetUp() override { Res_Reset(); }
    void TearDown() override { Res_Reset(); }
};

// Returns the error text, or an empty string on success. A caller that wants the parsed script
// passes out; for the others a local one is filled and dropped. The name "t.rc" is what the
// expected messages start with.
std::string Compile(const char* text, ResScript* out = nullptr)
{
    ResScript local;
    std::string err;
    if (!ResScript_Parse(text, strlen(text), "t.rc", nullptr, out ? out : &local, &err)) return err;
    return "";
}

TEST_F(ResTest, GoodScriptGivesEveryKindOfResource)
{
    const char* text =
        "// comment\n"
        "#define IDD_ONE 44\n"
        "#define IDC_ID (11700 + 1)\n"
        "STRINGTABLE BEGIN 20110 \"Untitled\" 20, \"say \"\"hi\"\"\\n\" END\n"
        "IDD_ONE DIALOGEX 0, 0, 100, 50, 0\n"
        "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION\n"
        "CAPTION \"Entity Selection\"\n"
        "FONT 8, \"Helv\", 400, 0, 1\n"
        "{\n"
        "  LTEXT \"&ID\", -1, 1, 2, 3, 4\n"
        "  EDITTEXT IDC_ID, 5, 6, 7, 8, ES_AUTOHSCROLL | NOT WS_BORDER\n"
        "  COMBOBOX 19503, 1, 1, 1, 1, CBS_DROPDOWNLIST | WS_VSCROLL\n"
        "  CONTROL \"x\", 7, \"Button\", BS_AUTORADIOBUTTON | WS_GROUP, 1, 2, 3, 4, WS_EX_TOPMOST\n"
        "  /* block\n comment */ DEFPUSHBUTTON \"&OK\", IDOK, 0, 0, 10, 10\n"
        "}\n"
        "Menu1 MENU BEGIN POPUP \"&File\" BEGIN MENUITEM \"&Run\", 801 MENUITEM SEPARATOR\n"
        "  MENUITEM \"&Rec\", 802, GRAYED, CHECKED END MENUITEM \"&Help\", 2101 END\n"
        "Keys ACCELERATORS BEGIN VK_F4, 804, VIRTKEY, CONTROL \"q\", 803, VIRTKEY, SHIFT, CONTROL \"^Z\", 5, ASCII END\n";
    ResScript s;
    ASSERT_EQ(Compile(text, &s), "");
    ResScript_Finish(&s);
    // The strings now stand in order of their IDs, 20 before 20110, although the script lists them
    // the other way round.
    ASSERT_EQ(s.strings.size(), 2u);
    EXPECT_EQ(s.strings[0].first, 20);
    // In the script a doubled quote stands for one quote, and backslash n becomes a line break.
    EXPECT_EQ(s.strings[0].second, "say \"hi\"\n");
    ASSERT_EQ(s.dialogs.size(), 1u);
    const ResScriptDialog& d = s.dialogs[0];
    EXPECT_EQ(d.id, 44);
    EXPECT_EQ(d.caption, "Entity Selection");
    // The STYLE line does not name DS_SETFONT; it is expected because the dialog has a FONT line.
    EXPECT_EQ(d.style, DS_MODALFRAME | WS_POPUP | WS_CAPTION | DS_SETFONT);
    ASSERT_EQ(d.controls.size(), 5u);
    EXPECT_EQ(d.controls[0].id, -1);
    EXPECT_EQ(d.controls[0].className, "Static");
    // The symbol stands for the expression (11700 + 1), so this also checks that defines are
    // evaluated.
    EXPECT_EQ(d.controls[1].id, 11701);
    // An edit control starts with default styles. NOT WS_BORDER takes the border out of them, and
    // ES_AUTOHSCROLL is added.
    EXPECT_EQ(d.controls[1].style, WS_CHILD | WS_VISIBLE | ES_LEFT | WS_TABSTOP | ES_AUTOHSCROLL);
    // The low two bits hold the kind of combo box, so the mask leaves out WS_VSCROLL and the
    // defaults.
    EXPECT_EQ(d.controls[2].style & 3u, CBS_DROPDOWNLIST);
    EXPECT_EQ(d.controls[3].exStyle, WS_EX_TOPMOST);
    EXPECT_EQ(d.controls[4].style & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    ASSERT_EQ(s.menus.size(), 1u);
    // The menu tree is stored flat, with a popup followed directly by its items. MF_END marks the
    // last item of a level: "&Rec" closes the popup and "&Help" closes the menu itself.
    const auto& items = s.menus[0].items;
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].flags, MF_POPUP);
    EXPECT_EQ(items[1].id, 801);
    EXPECT_EQ(items[2].flags, MF_SEPARATOR);
    EXPECT_EQ(items[3].flags, MF_GRAYED | MF_CHECKED | MF_END);
    EXPECT_EQ(items[4].flags, MF_END);
    ASSERT_EQ(s.accels.size(), 1u);
    const auto& a = s.accels[0].entries;
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[0].flags, FVIRTKEY | FCONTROL);
    EXPECT_EQ(a[0].key, VK_F4);
    // With VIRTKEY a letter names a key and not a character, so "q" is stored as the capital 'Q'.
    EXPECT_EQ(a[1].key, 'Q');
    EXPECT_EQ(a[1].flags, FVIRTKEY | FSHIFT | FCONTROL);
    // "^Z" means the control character: 'Z' is 90, and 90 - 64 = 26.
    EXPECT_EQ(a[2].key, 26);
    EXPECT_EQ(a[2].flags, 0);
}

TEST_F(ResTest, LineEndsAndByteOrderMarkAreAccepted)
{
    ResScript s;
    // The text opens with the three bytes of a UTF-8 byte order mark. The S may follow \xBF
    // directly only because it is no hex digit; a letter from A to F would be read as part of the
    // escape.
    ASSERT_EQ(Compile("\xEF\xBB\xBFSTRINGTABLE\r\nBEGIN\r\n 1, \"a\"\r\nEND\r\n", &s), "");
    ASSERT_EQ(s.strings.size(), 1u);
    EXPECT_EQ(s.strings[0].second, "a");
    EXPECT_EQ(Compile("STRINGTABLE\r\nBEGIN\r\n 1 \"a\r\nEND"), "t.rc:3: error: string not closed");
}

TEST_F(ResTest, MalformedScriptsNameFileAndLine)
{
    struct Case {
        const char* text;
        const char* want;
    };
    const Case cases[] = {
        {"STRINGTABLE BEGIN\n 1 \"open\n END", "t.rc:2: error: string not closed"},
        {"STRINGTABLE BEGIN\n 1 \"a\"\n 1 \"b\"\nEND", "t.rc:3: error: string 1 defined twice"},
        {"STRINGTABLE BEGIN 1 \"a\"\n", "t.rc:2: error: STRINGTABLE not closed by END"},
        {"STRINGTABLE BEGIN 70000 \"a\" END", "t.rc:1: error: string ID out of range"},
        {"1 DIALOG 0,0,10,10\nBEGIN\n  SLIDER 5, 0,0,1,1\nEND", "t.rc:3: error: unknown control statement 'SLIDER'"},
        {"1 DIALOG 0,0,10,10\nBEGIN\n  EDITTEXT IDC_NOPE, 0,0,1,1\nEND", "t.rc:3: error: unknown symbol 'IDC_NOPE'"},
        {"1 DIALOG 0,0,10,10\nBEGIN\n  EDITTEXT 5, 0,0,1\nEND", "t.rc:4: error: expected ','"},
        {"1 DIALOG 0,0,0,10\nBEGIN END", "t.rc:1: error: dialog size must be positive"},
        {"1 DIALOG 0,0,10,10 BEGIN END\n\n1 DIALOG 0,0,10,10 BEGIN END", "t.rc:3: error: dialog 1 defined twice"},
        {"M MENU BEGIN\n POPUP \"&F\" BEGIN END\nEND", "t.rc:2: error: empty menu"},
        {"M MENU BEGIN\n MENUITEM \"&F\" 5\nEND", "t.rc:2: error: expected ',' and the command ID"},
        {"A ACCELERATORS BEGIN\n \"ab\", 5\nEND", "t.rc:2: error: an accelerator key is one character"},
        {"A ACCELERATORS BEGIN\n VK_F1, 5, VIRTKEY, HYPER\nEND", "t.rc:2: error: unknown accelerator option 'HYPER'"},
        {"#include \"x.h\"", "t.rc:1: error: unsupported directive '#include'"},
        {"1 ICON \"x.ico\"", "t.rc:1: error: unsupported resource type 'ICON'"},
        {"B BITMAP \"/nonexistent/x.bmp\"", "t.rc:1: error: cannot open bitmap file"},
        {"/* open comment", "t.rc:1: error: comment not closed"},
        {"1 DIALOG 0x1G,0,10,10", "t.rc:1: error: malformed number"},
        {"STRINGTABLE BEGIN 1 \"a\\q\" END", "t.rc:1: error: unknown escape \\q"},
        {"@", "t.rc:1: error: unexpected character '@'"},
        {"#define X ((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((1",
         "t.rc:1: error: expression nested too deeply"},
    };
    for (const Case& c : cases) {
        std::string err = Compile(c.text);
        // Finding the wanted text at position 0 makes this a prefix check, so a message may go on
        // with further detail.
        EXPECT_EQ(err.rfind(c.want, 0), 0u) << c.text << "\n got: " << err;
    }
}

TEST_F(ResTest, LoadedTablesComeBeforeBuiltInOnes)
{
    ASSERT_NE(Res_String(65101), nullptr);
    EXPECT_STREQ(Res_String(65101), "OK");
    const ResDialog* fd = Res_FindDialogNamed("filedialog");
    ASSERT_NE(fd, nullptr);
    // The controls may come in any order, but the ID and the class must match on the same control.
    bool name = false, type = false;
    for (int32_t i = 0; i < fd->controlCount; i++) {
        name |= fd->controls[i].id == 1152 && strcmp(fd->controls[i].className, "Edit") == 0;
        type |= fd->controls[i].id == 1136 && strcmp(fd->controls[i].className, "ComboBox") == 0;
    }
    EXPECT_TRUE(name && type);

    char err[200];
    ASSERT_TRUE(Res_LoadScript("STRINGTABLE BEGIN 65101 \"Fine\" 5 \"five\" END", "x.rc", nullptr, err, sizeof err))
        << err;
    EXPECT_STREQ(Res_String(65101), "Fine");
    char buf[4];
    // Four bytes hold three characters and the zero, so "five" is cut to "fiv" and the result is
    // the length copied. Unlike this, the unknown ID 6 gives 0 and empties the buffer.
    EXPECT_EQ(Res_LoadString(5, buf, sizeof buf), 3);
    EXPECT_STREQ(buf, "fiv");
    EXPECT_EQ(Res_LoadString(6, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");
    EXPECT_FALSE(Res_LoadScript("STRINGTABLE BEGIN 7 END", "bad.rc", nullptr, err, sizeof err));
    EXPECT_STREQ(err, "bad.rc:1: error: expected a string");
    // A script that fails to load leaves no entry behind for its ID.
    EXPECT_EQ(Res_String(7), nullptr);
    Res_Reset();
    EXPECT_STREQ(Res_String(65101), "OK");
}

TEST_F(ResTest, BitmapsAreEmbeddedWhole)
{
    const TempFolder scratch;
    const std::string dir = scratch.path;
    std::string path = dir + "/tiny.bmp";
    {
        std::ofstream f(path, std::ios::binary);
        std::string bytes = "BM";
        // Resizing keeps "BM" and adds 56 filler bytes, for the 58 expected below.
        bytes.resize(58, '\x01');
        f << bytes;
    }
    char err[200];
    std::string text = "Tiny BITMAP \"tiny.bmp\"\n";
    // The script names the bitmap without a folder, so dir tells the loader where to look.
    ASSERT_TRUE(Res_LoadScript(text.c_str(), "b.rc", dir.c_str(), err, sizeof err)) << err;
    // The script spells the name "Tiny", so this lookup also shows that case does not matter.
    const ResBitmap* b = Res_FindBitmapNamed("TINY");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->size, 58);
    EXPECT_EQ(b->bytes[0], 'B');
}

// Runs the program through the shell and returns its exit code, or -1 if it did not exit normally.
// Its error output goes to a file in dir and from there into err, replacing what err held. The
// paths are not quoted and must hold no blanks.
int RunRescomp(const std::string& dir, const std::string& args, std::string* err)
{
    std::string errFile = dir + "/rescomp.err";
    std::string cmd = std::string(TARKO_BINARY_DIR) + "/rescomp " + args + " 2>" + errFile;
    int rc = std::system(cmd.c_str());
    std::ifstream f(errFile);
    err->assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

TEST_F(ResTest, RescompProgramWritesTablesOrReportsTheError)
{
    const TempFolder scratch;
    const std::string dir = scratch.path;
    std::ofstream(dir + "/good.rc")
        << "STRINGTABLE BEGIN 1 \"one\" END\nD DIALOG 0,0,10,10 BEGIN LTEXT \"&a\", 1, 0,0,1,1 END\n";
    std::ofstream(dir + "/bad.rc") << "STRINGTABLE BEGIN\n  1 \"one\"\n  2 oops\nEND\n";
    std::string err;
    std::remove((dir + "/out.cpp").c_str());
    EXPECT_EQ(RunRescomp(dir, "-o " + dir + "/out.cpp " + dir + "/good.rc", &err), 0) << err;
    std::ifstream out(dir + "/out.cpp");
    std::string code((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    // Looks for pieces of the generated source only, so its layout may change without breaking the
    // test.
    EXPECT_NE(code.find("{1, \"one\"}"), std::string::npos);
    EXPECT_NE(code.find("RES_BUILTIN"), std::string::npos);

    std::remove((dir + "/out2.cpp").c_str());
    EXPECT_EQ(RunRescomp(dir, "-o " + dir + "/out2.cpp " + dir + "/bad.rc", &err), 1);
    // The message is searched for and not compared from the start, because the script was given
    // with its folder in front.
    EXPECT_NE(err.find("bad.rc:3: error: expected a string"), std::string::npos) << err;
    // A failed run must leave no output file, or a build could pick up a partial table.
    EXPECT_FALSE(std::ifstream(dir + "/out2.cpp").good());
}

}  // namespace
