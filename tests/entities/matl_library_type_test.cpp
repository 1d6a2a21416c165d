// Library material types: the entry parser over its bad forms, the shipped definition file read
// the same by an independent ini reader (python3 configparser), a missing file reported with an
// empty page, and the page stepping through a section of 30 entries with its bounds checked.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/model_header.h"
#include "core/records/material_record.h"
#include "entities/materials/cmd/matl_edit.h"
#include "entities/materials/matl_library_type.h"
#include "entities/materials/cmd/matl_library_page.h"
#include "platform/res/res.h"
#include "tests/input/input_fixture.h"

namespace {

intptr_t MatlLibraryTypePlainProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG ? 1 : 0; }

// Splits a buffer of zero-terminated strings laid end to end and closed by an empty one. For "ab",
// "c" and the closing zero, p goes 0, 3, 5 and stops there. The last string must have its
// terminator, as it is read up to the zero without a look at the buffer's size.
std::vector<std::string> Lines(const std::vector<char>& b)
{
    std::vector<std::string> out;
    for (size_t p = 0; p < b.size() && b[p] != '\0';) {
        out.emplace_back(b.data() + p);
        p += out.back().size() + 1;
    }
    return out;
}

class MatlLibraryTypeTest : public InputTest {
protected:
    void SetUp() override
    {
        InputTest::SetUp();
        Matl_EditReset();
        Matl_LibraryReset();
    }
    void TearDown() override
    {
        Matl_EditReset();
        InputTest::TearDown();
    }
    // Writes the text as the definition file and points the settings at it. The temporary stream
    // closes at the end of its statement, so the file is complete before anything reads it. A
    // second call in the same test replaces the content under the same path.
    void UseFile(const std::string& text)
    {
        const std::string path = dir + "/def.zub";
        std::ofstream(path) << text;
        std::snprintf(Matl_EditSettings().MatlDefLib, sizeof Matl_EditSettings().MatlDefLib, "%s", path.c_str());
    }
};

TEST(MatlLibraryEntry, ParsesIndexBoundsAndLabel)
{
    // One entry text with the parser's inputs and expected results. Index and label are compared
    // only for accepted texts, low and high only when bounds are expected.
    struct Case {
        const char* text;
        bool real;
        int32_t bound;
        bool ok;
        int32_t index;
        bool hasBounds;
        double low, high;
        const char* label;
    };
    // The label runs from the first quote to the last, so inner quotes stay in it. One number
    // after the index is accepted but gives no bounds, since they come as a pair. A Fortran D
    // exponent counts as E: 1.5D2 is 150. Index 250 is refused against a bound of 200.
    const Case cases[] = {
        {"5,1,10=\"Plateau\"", true, 200, true, 5, true, 1, 10, "Plateau"},
        {"7=\"a \"quoted\" label\"", true, 200, true, 7, false, 0, 0, "a \"quoted\" label"},
        {"3,2=\"Lower only\"", false, 25, true, 3, false, 0, 0, "Lower only"},
        {"4,1.5D2,2E+3=\"Fortran\"", true, 200, true, 4, true, 150, 2000, "Fortran"},
        {"250=\"beyond\"", true, 200, false, 0, false, 0, 0, ""},
        {"-1=\"negative\"", true, 200, false, 0, false, 0, 0, ""},
        {"5 \"no equals\"", true, 200, false, 0, false, 0, 0, ""},
        {"5=unquoted", true, 200, false, 0, false, 0, 0, ""},
        {"5=\"unclosed", true, 200, false, 0, false, 0, 0, ""},
        {"5,x,y=\"bad bounds\"", true, 200, false, 0, false, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts at a value that no case expects, so an index the parser failed to set cannot pass
        // by chance.
        int32_t index = -9;
        bool hasBounds = false;
        double low = 0, high = 0;
        std::string label;
        ASSERT_EQ(Matl_ParseLibraryEntry(c.text, c.real, c.bound, &index, &hasBounds, &low, &high, &label), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(hasBounds, c.hasBounds);
        EXPECT_EQ(label, c.label);
        if (c.hasBounds) {
            EXPECT_EQ(low, c.low);
            EXPECT_EQ(high, c.high);
        }
    }
    int32_t index = 0;
    std::string label;
    EXPECT_TRUE(Matl_ParseLibraryEntry("5,1,10=\"x\"", true, 200, &index, nullptr, nullptr, nullptr, &label))
        << "without outputs no bounds are read";
}

// Builds the same text twice, once from our reader and once from Python, first the section labels
// and then the entries, and compares the two as whole strings.
TEST_F(MatlLibraryTypeTest, ShippedFileListsWhatConfigparserReads)
{
    const std::string shipped = std::string(TARKO_SOURCE_DIR) + "/resources/matl_def.zub";
    std::snprintf(Matl_EditSettings().MatlDefLib, sizeof Matl_EditSettings().MatlDefLib, "%s", shipped.c_str());
    std::vector<char> labels;
    // Section 0 asks for the labels of all sections, in the form number..name; a section number
    // asks for that section's lines.
    ASSERT_TRUE(Matl_ReadDefLibrary(0, false, &labels));
    std::string ours;
    for (const std::string& l : Lines(labels)) ours += l + "\n";
    // Python prints the entries of all sections in file order, so this list has to name all the
    // sections of the shipped file in that same order. A section added to the file must be added
    // here too.
    for (const char* section : {"12", "20", "31"}) {
        std::vector<char> lines;
        ASSERT_TRUE(Matl_ReadDefLibrary(std::atoi(section), false, &lines));
        for (const std::string& l : Lines(lines)) ours += std::string(section) + ":" + l + "\n";
    }
    const std::string script = dir + "/read.py";
    // The parser's defaults are narrowed to match the format: they would also split at a colon,
    // take # as a comment and turn keys to lower case. The Name key is printed among the items, as
    // our reader returns it too.
    std::ofstream(script) << "import configparser, sys\n"
                             "c = configparser.RawConfigParser(delimiters=('=',), comment_prefixes=(';',))\n"
                             "c.optionxform = str\n"
                             "c.read(sys.argv[1])\n"
                             "for s in c.sections():\n"
                             "    print(s + '..' + c[s].get('Name', 'Untitled'))\n"
                             "for s in c.sections():\n"
                             "    for k, v in c[s].items():\n"
                             "        print(s + ':' + k + '=' + v)\n";
    // The single quotes keep a path with spaces in one piece for the shell.
    const std::string cmd = "/usr/bin/python3 '" + script + "' '" + shipped + "' > '" + dir + "/py.txt'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(dir + "/py.txt");
    std::stringstream theirs;
    theirs << in.rdbuf();
    EXPECT_EQ(ours, theirs.str());
    std::vector<char> one;
    // With the flag set, the call returns the label of the one section instead of its lines.
    ASSERT_TRUE(Matl_ReadDefLibrary(12, true, &one));
    EXPECT_STREQ(one.data(), "12..Foam");
}

TEST_F(MatlLibraryTypeTest, MissingFileIsReportedAndThePageStaysEmpty)
{
    std::snprintf(Matl_EditSettings().MatlDefLib, sizeof Matl_EditSettings().MatlDefLib, "%s",
                  (dir + "/none.zub").c_str());
    std::vector<char> labels;
    // Answers the message box that reports the missing file.
    Press(VK_RETURN);
    EXPECT_FALSE(Matl_ReadDefLibrary(0, false, &labels));
    EXPECT_NE(LastLine().find("Unable to Open or Create Library"), std::string::npos) << LastLine();
}

TEST_F(MatlLibraryTypeTest, PageStepsThroughThirtyEntriesAndChecksBounds)
{
    // Thirty entries, R120 to R149, more than the 24 rows checked on one page, so stepping is
    // needed to reach the last.
    std::string text = "[7]\nName=Many\n";
    for (int32_t k = 0; k < 30; ++k)
        text += "R" + std::to_string(120 + k) + "=\"Entry " + std::to_string(k + 1) + "\"\n";
    text += "[8]\nR5,1,10=\"Bounded\"\nR250=\"Beyond\"\nName=Second\n";
    UseFile(text);
    Matl_EditState().subType = 7;
    // Slot 125 belongs to R125, the sixth entry, so its value must show in the field of row 5,
    // control 10501 + 5.
    Matl_EditState().rec.value[125] = 6.5;
    HWND dlg = Win_CreateDialog(0, Res_FindDialog(MATL_DLG_LIBRARY), MatlLibraryTypePlainProc, 0);
    ASSERT_NE(dlg, HWND(0));
    char buf[64];
    // The last argument is the number of entries skipped. With 0, row 23 shows entry 24 and six
    // entries remain, so button 12523 is enabled.
    Matl_FillLibraryPage(dlg, -1, 0);
    Win_GetWindowText(Win_GetDlgItem(dlg, 17010 + 23), buf, sizeof buf);
    EXPECT_STREQ(buf, "Entry 24");
    Win_GetWindowText(Win_GetDlgItem(dlg, 10501 + 5), buf, sizeof buf);
    EXPECT_STREQ(buf, "6.5");
    EXPECT_TRUE(Win_IsWindowEnabled(Win_GetDlgItem(dlg, 12523)));
    // Skipping 12 puts entry 13 in row 0 and entry 30 in row 17. Row 18 has no entry left and its
    // field is hidden.
    Matl_FillLibraryPage(dlg, -1, 12);
    Win_GetWindowText(Win_GetDlgItem(dlg, 17010), buf, sizeof buf);
    EXPECT_STREQ(buf, "Entry 13");
    EXPECT_FALSE(Win_IsWindowEnabled(Win_GetDlgItem(dlg, 12523))) << "the section ends on this page";
    EXPECT_FALSE(Win_IsWindowVisible(Win_GetDlgItem(dlg, 10501 + 18)));

    // Section 8 lost its first entry to the name line; the index beyond the record leaves its row empty.
    Matl_EditState().subType = 8;
    Matl_FillLibraryPage(dlg, -1, 0);
    EXPECT_FALSE(Win_IsWindowVisible(Win_GetDlgItem(dlg, 10501)));
    std::vector<char> label;
    ASSERT_TRUE(Matl_ReadDefLibrary(8, true, &label));
    // The label is still right although the name is the section's last line.
    EXPECT_STREQ(label.data(), "8..Second");
    Win_DestroyWindow(dlg);

    // The bounded entry refuses 11.
    UseFile("[9]\nName=B\nR5,1,10=\"Bounded\"\n");
    Matl_EditState().subType = 9;
    dlg = Win_CreateDialog(0, Res_FindDialog(MATL_DLG_LIBRARY), MatlLibraryTypePlainProc, 0);
    Matl_FillLibraryPage(dlg, -1, 0);
    // R5 allows 1 to 10, so 11 is refused and 4, typed afterwards, goes into slot 5.
    Win_SetDlgItemText(dlg, 10501, "11");
    int32_t id = 1;
    Press(VK_RETURN);
    EXPECT_FALSE(Matl_ReadLibraryPage(dlg, &id, 0, false));
    Win_SetDlgItemText(dlg, 10501, "4");
    ASSERT_TRUE(Matl_ReadLibraryPage(dlg, &id, 0, false));
    EXPECT_EQ(Matl_EditState().rec.value[5], 4.0);
    // The accepted read also sets the record's type, which the test never assigned.
    EXPECT_EQ(Matl_EditState().rec.matlType, MATL_OTHER);
    Win_DestroyWindow(dlg);
}

TEST_F(MatlLibraryTypeTest, ThermalModeCreatesALibraryTypeMaterial)
{
    UseFile("[5]\nName=Gasket\nR120,0,100=\"Seal Pressure\"\n[12]\nName=Foam\nR121=\"Plateau\"\n");
    // With this setting a new material opens on the library page, so Enter alone is enough to
    // create one of a library type.
    Matl_EditSettings().ThermOnly = 2;
    Press(VK_RETURN);
    int32_t id = 0;
    ASSERT_TRUE(Matl_CreateEditCmd(0, -1, &id));
    MaterialRecord m{};
    int32_t at = id;
    ASSERT_TRUE(Db_Read(at, &m));
    EXPECT_EQ(m.matlType, MATL_OTHER);
    EXPECT_EQ(m.librarySubType, 5) << "a sub-type the file lacks opens on its first type";

    // Editing it again shows and keeps its sub-type and values.
    m.value[120] = 42.0;
    // Written straight to the database, past the editor, so that the next edit starts from a value
    // the page has not yet seen.
    ASSERT_TRUE(Put(DBT_MATERIAL, SET_MAIN, id, &m));
    Press(VK_RETURN);
    ASSERT_TRUE(Matl_CreateEditCmd(0, id, nullptr));
    MaterialRecord back{};
    at = id;
    ASSERT_TRUE(Db_Read(at, &back));
    EXPECT_EQ(std::memcmp(&back, &m, sizeof m), 0);
}

}  // namespace
