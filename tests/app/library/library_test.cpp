// Library files: the header by kind and version, the title line's columns, the entry list with its
// filter, numbering and search, and deleting one entry without ever damaging the library.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/app_entry.h"
#include "app/library.h"
#include "app/preferences.h"
#include "core/msg/message_output.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/function_record.h"
#include "core/records/property_record.h"
#include "core/lists/entity_store.h"
#include "platform/res/res.h"
#include "platform/win/win.h"
#include "platform/win/win_backend.h"
#include "platform/win/win_dialog.h"
#include "tests/support/shell_fixture.h"

namespace fs = std::filesystem;

namespace {

// The temporary stream is destroyed at the end of the statement, so the text is flushed and the
// file closed before the caller's next step opens it. An existing file is replaced, not appended
// to.
void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Binary mode keeps every byte, which the byte-equal and size checks below depend on. A file that
// cannot be opened gives an empty string, not an error.
std::string ReadAll(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Five material entries of sub-types 0, 2, 0, 0 and 2, each with a two-line block.
std::string FiveEntries()
{
    std::string text = "TARKO Version 7.1 Material Library\n";
    // Types and titles run in parallel. The order matters to the tests: sub-type 0 stands at
    // entries 0, 2 and 3, so numbering within the type differs from numbering in the whole
    // library.
    const int32_t types[] = {0, 2, 0, 0, 2};
    const char* titles[] = {"Steel", "Aluminium 6061", "TITANIUM grade 5", "Copper", "Glass Fibre"};
    for (int32_t i = 0; i < 5; ++i) {
        text += Lib_FormatEntryTitle(types[i], 7.1, titles[i]) + "\n";
        // Entry i carries i + 1 in its data line, so a block can be told from the others: "3,0,0"
        // belongs to the third entry alone. With one-digit numbers a block is 6 + 7 + 6 + 6 = 25
        // bytes, a figure the delete test counts on.
        text += "   -1\n   601\n" + std::to_string(i + 1) + ",0,0\n   -1\n";
    }
    return text;
}

// Checks both directions: the header written for a kind, where 5.0 appears as "5" and not "5.0",
// and the lines accepted as a header for that kind.
TEST(LibraryHeader, KindsAndVersions)
{
    char header[LIB_HEADER_SIZE];
    Lib_FormatHeader(header, sizeof header, LIB_KIND_MATERIAL, 5.0);
    EXPECT_NE(std::string(header).find(" Version 5 Material Library"), std::string::npos) << header;
    Lib_FormatHeader(header, sizeof header, LIB_KIND_FUNCTION, 7.1);
    EXPECT_NE(std::string(header).find(" Version 7.1 Function Library"), std::string::npos) << header;
    // The accepted lines show that the text before "Version" is free and that blanks at either end
    // do no harm. The lowest version depends on the kind: 4.2 is refused for materials but good
    // for palettes. Above, 7.1 passes and 7.2 does not.
    struct Case {
        const char* line;
        int32_t kind;
        bool valid;
    } cases[] = {
        {"Anything at all Version 5 Material Library", LIB_KIND_MATERIAL, true},
        {"  X Version 7.1 Material Library  ", LIB_KIND_MATERIAL, true},
        {"X Version 4.5 Material Library", LIB_KIND_MATERIAL, true},
        {"X Version 4.2 Material Library", LIB_KIND_MATERIAL, false},  // materials start at 4.5
        {"X Version 4.2 Palette Library", LIB_KIND_PALETTE, true},
        {"X Version 4 Contour Palette Library", LIB_KIND_CONTOUR_PALETTE, true},
        {"X Version 7.2 Material Library", LIB_KIND_MATERIAL, false},
        {"X Version 7.1 Property Library", LIB_KIND_MATERIAL, false},  // another kind
        {"X Version 6.3 Conversion Factor Library", LIB_KIND_CONVERSION, true},
        {"Material Library", LIB_KIND_MATERIAL, false},
        {"", LIB_KIND_MATERIAL, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Lib_HeaderMatches(c.line, c.kind), c.valid) << c.line;
}

// Fixes the column layout of the title line and then parses the same line back, so that writer and
// reader cannot drift apart unnoticed.
TEST(LibraryTitle, ColumnsOfATypeTwoMaterial)
{
    const std::string line = Lib_FormatEntryTitle(2, 7.1, "Aluminium 6061");
    struct Column {
        size_t first;  // 1-based
        size_t count;
        const char* text;
    } columns[] = {{1, 4, "$COM"}, {5, 1, " "},    {6, 4, "    "},   {10, 1, "2"},
                   {11, 2, "  "},  {13, 3, "7.1"}, {16, 5, "     "}, {21, 14, "Aluminium 6061"}};
    for (const Column& c : columns) EXPECT_EQ(line.substr(c.first - 1, c.count), c.text) << "column " << c.first;
    EXPECT_EQ(line.size(), 34u);

    // Starts at a value no entry here uses, so the 2 must come from the parser.
    int32_t subType = -1;
    std::string title;
    ASSERT_TRUE(Lib_ParseEntryTitle(line.c_str(), &subType, &title));
    EXPECT_EQ(subType, 2);
    EXPECT_EQ(title, "Aluminium 6061");
    // The line ends right at the sub-type in column 10. The title variable still holds "Aluminium
    // 6061" from the call before, so the empty result shows that the parser clears it and doesn't
    // just leave it alone.
    ASSERT_TRUE(Lib_ParseEntryTitle("$COM     3", &subType, &title));  // shorter than 20: no title
    EXPECT_EQ(subType, 3);
    EXPECT_EQ(title, "");
    // Letters in the sub-type columns, and then no sub-type at all, make the whole line invalid.
    // It is not read as type 0.
    EXPECT_FALSE(Lib_ParseEntryTitle("$COM   abc  7.1     x", &subType, &title));
    EXPECT_FALSE(Lib_ParseEntryTitle("$COM", &subType, &title));
}

TEST(LibraryTitle, TheEntryVersionComesFromItsColumns)
{
    // An entry's block is read in the version its title line gives; none there means the current.
    const struct {
        std::string line;
        double version;
    } cases[] = {
        {Lib_FormatEntryTitle(2, 7.1, "A"), 7.1}, {Lib_FormatEntryTitle(0, 5.0, "B"), 5.0},
        {Lib_FormatEntryTitle(0, 6.1, "C"), 6.1}, {"$COM     0", LIB_VERSION},
        {"$COM     0  x.y     D", LIB_VERSION},   {"$COM     0 -4.0     E", LIB_VERSION},
    };
    // Unreadable text and a negative number fall back to LIB_VERSION just as a missing version
    // does, so a bad version column never makes the call fail in these cases.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Lib_ParseEntryVersion(c.line.c_str()), c.version) << c.line;
}

// Follows the number that each row carries with it: the row's place in the list it was built for,
// counted from 0, which is how a chosen row is traced back to its entry.
TEST(LibraryList, FilterNumberingLongTitlesAndSearch)
{
    const std::string text = FiveEntries();
    std::vector<std::string> all = Lib_EntryRows(text, LIB_NO_FILTER);
    ASSERT_EQ(all.size(), 5u);
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(Lib_RowEntryNumber(all[i]), i);
    // Steel, TITANIUM and Copper remain and are numbered 0, 1 and 2. TITANIUM is therefore 1 here
    // but 2 in the unfiltered list, so a row number means something only together with the filter
    // that made it.
    std::vector<std::string> type0 = Lib_EntryRows(text, 0);  // counted among their own type
    ASSERT_EQ(type0.size(), 3u);
    EXPECT_EQ(type0[1].substr(0, 16), "TITANIUM grade 5");
    EXPECT_EQ(Lib_RowEntryNumber(type0[1]), 1);
    EXPECT_EQ(Lib_EntryRows(text, 7).size(), 0u);

    // A title of 130 characters or more still ends in its own number.
    const std::string longTitle(140, 'L');
    // The long title ends in a digit of its own, 9, which must not be taken for the row's number
    // 0. The line with "xy" as its sub-type is passed over and uses up no number, so "B" gets 1
    // and not 2.
    const std::string longText = "H Version 7.1 Function Library\n" +
                                 Lib_FormatEntryTitle(0, 7.1, (longTitle + "9").c_str()) +
                                 "\n$COM   xy  7.1     skipped\n" + Lib_FormatEntryTitle(0, 7.1, "B") + "\n";
    std::vector<std::string> rows = Lib_EntryRows(longText, LIB_NO_FILTER);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(Lib_RowEntryNumber(rows[0]), 0);
    EXPECT_EQ(Lib_RowEntryNumber(rows[1]), 1);

    // Searching ignores case and keeps the numbers of the rows it was given: the only hit stands
    // first in the result but still says 2.
    std::vector<std::string> found = Lib_SearchRows(all, "titanium");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(Lib_RowEntryNumber(found[0]), 2);
    EXPECT_EQ(Lib_SearchRows(all, "i").size(), 3u);  // Aluminium, TITANIUM, Glass Fibre
    EXPECT_TRUE(Lib_SearchRows(all, "brass").empty());
}

// For the property kind an active element type also lists entries of its linear or parabolic
// partner, while another kind compares the plain number. The same text is filtered both ways to
// show the difference.
TEST(LibraryList, PropertiesTakeTheirParabolicTwinsAndBack)
{
    std::string text = "H Version 7.1 Property Library\n";
    // The last type is the one just below ELEM_SHEAR_PARABOLIC. With the parabolic shear type
    // active it is listed as a property, but equal numbers alone would find nothing, hence the
    // pair 1 and 0 below.
    const int32_t types[] = {ELEM_PLATE, ELEM_PLATE_PARABOLIC, ELEM_BEAM, ELEM_SHEAR_PARABOLIC - 1};
    for (int32_t t : types) text += Lib_FormatEntryTitle(t, 7.1, "P") + "\n";
    const struct {
        int32_t active;
        size_t listed, equal;  // as a property library; by the number itself (other kinds)
    } cases[] = {{ELEM_PLATE, 2, 1},
                 {ELEM_PLATE_PARABOLIC, 2, 1},
                 {ELEM_BEAM, 1, 1},
                 {ELEM_SHEAR_PARABOLIC, 1, 0},
                 {ELEM_SOLID_PARABOLIC, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(Lib_EntryRows(text, c.active, LIB_KIND_PROPERTY).size(), c.listed) << c.active;
        EXPECT_EQ(Lib_EntryRows(text, c.active, LIB_KIND_MATERIAL).size(), c.equal) << c.active;
    }
}

// Works on a real file in a folder of its own and starts no shell, because deleting from a file
// needs only a path and an entry number.
class LibraryDelete : public ::testing::Test {
protected:
    void SetUp() override
    {
        Msg_Reset();
        // The process id keeps test processes that run at the same time out of each other's
        // folder. Clearing it first removes what an interrupted run with the same id may have
        // left.
        dir_ = fs::temp_directory_path() / ("tarko_lib_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = dir_ / "material.zub";
        std::ofstream(path_, std::ios::binary) << FiveEntries();
    }
    void TearDown() override
    {
        fs::remove_all(dir_);
        Msg_Reset();
    }
    fs::path dir_;
    fs::path path_;
};

TEST_F(LibraryDelete, TheThirdOfFiveGoesAndTheRestStayInOrder)
{
    const std::string before = ReadAll(path_);
    // The number counts from 0 through the whole library, so 2 is the third entry.
    ASSERT_TRUE(Lib_DeleteEntryFromFile(path_.c_str(), 2));
    const std::string after = ReadAll(path_);
    std::vector<std::string> rows = Lib_EntryRows(after, LIB_NO_FILTER);
    ASSERT_EQ(rows.size(), 4u);
    const char* titles[] = {"Steel", "Aluminium 6061", "Copper", "Glass Fibre"};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(rows[i].substr(0, std::string(titles[i]).size()), titles[i]);
    EXPECT_EQ(after.substr(0, after.find('\n')), "TARKO Version 7.1 Material Library");
    EXPECT_EQ(after.find("3,0,0"), std::string::npos);  // the entry's block went with its title
    // Exactly one entry is gone: 36 bytes of title line (20 columns and 16 letters), its line end
    // and the 25-byte block, 62 in all. Any change to the header or to a neighbouring entry's
    // length would upset this sum.
    EXPECT_EQ(before.size() - after.size(), Lib_FormatEntryTitle(0, 7.1, "TITANIUM grade 5").size() + 1 + 25);
    EXPECT_FALSE(fs::exists(dir_ / "material.zu0"));
}

TEST_F(LibraryDelete, AFailedCopyLeavesTheLibraryByteEqual)
{
    const std::string before = ReadAll(path_);
    // Has to come directly before the delete, as it is the next copy that is made to fail.
    Lib_FailNextCopyForTest();
    EXPECT_FALSE(Lib_DeleteEntryFromFile(path_.c_str(), 1));
    EXPECT_EQ(ReadAll(path_), before);
    EXPECT_FALSE(fs::exists(dir_ / "material.zu0"));

    // Every temporary name taken: nothing is deleted either.
    for (char d = '0'; d <= '9'; ++d) std::ofstream(dir_ / (std::string("material.zu") + d)) << "x";
    EXPECT_FALSE(Lib_DeleteEntryFromFile(path_.c_str(), 1));
    EXPECT_EQ(ReadAll(path_), before);
}

}  // namespace

namespace {

class LibraryDialog : public ShellTest {
protected:
    // A fatal failure while the shell starts becomes one of SetUp, and googletest then skips the
    // test body, which could not work without a main window.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartShell("")); }
    // Reads the rows back from the dialog's combo box, so the tests see what a user would be
    // offered and not the library's internal list.
    std::vector<std::string> Items(HWND dlg)
    {
        std::vector<std::string> all;
        const LRESULT n = Win_SendDlgItemMessage(dlg, 19101, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < n; ++i) {
            // CB_GETLBTEXT is told no buffer size, so each row must fit in these 512 bytes with
            // its closing NUL.
            char text[512] = "";
            Win_SendDlgItemMessage(dlg, 19101, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            all.push_back(text);
        }
        return all;
    }
};

TEST_F(LibraryDialog, SearchAllAndChoosing)
{
    Write(dir.File("material.zub"), FiveEntries());
    // The library is opened before the dialog is created, since the dialog procedure gets no path
    // or kind of its own: its parameter below is 0.
    ASSERT_TRUE(Lib_OpenForDialog(LIB_KIND_MATERIAL, dir.File("material.zub").c_str(), LIB_NO_FILTER));
    HWND dlg = Win_CreateDialog(App_MainWindow(), Res_FindDialog(267), Lib_SelectDialogProc, 0);
    ASSERT_NE(dlg, 0u);
    ASSERT_EQ(Items(dlg).size(), 5u);
    char label[32] = "";
    Win_GetDlgItemText(dlg, 17000, label, sizeof label);
    EXPECT_STREQ(label, "Library Entry");

    // Win_SendMessage returns only after the dialog has handled the command, so the list can be
    // checked at once.
    Win_SendMessage(dlg, WM_COMMAND, 12504, 0);  // no search text: refused, list kept
    EXPECT_EQ(Items(dlg).size(), 5u);
    Win_SetDlgItemText(dlg, 11401, "glass");
    Win_SendMessage(dlg, WM_COMMAND, 12504, 0);
    ASSERT_EQ(Items(dlg).size(), 1u);
    Win_SetDlgItemText(dlg, 11401, "brass");
    Win_SendMessage(dlg, WM_COMMAND, 12504, 0);  // nothing found: the whole list again
    EXPECT_EQ(Items(dlg).size(), 5u);
    Win_SetDlgItemText(dlg, 11401, "COPPER");
    Win_SendMessage(dlg, WM_COMMAND, 12504, 0);
    // Row 0 of the one-row search result is chosen, yet the selected entry is 3, Copper's number
    // in the whole library. The place in the visible list must not be used as the entry number.
    Win_SendDlgItemMessage(dlg, 19101, CB_SETCURSEL, 0, 0);
    Win_SendMessage(dlg, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(Lib_SelectedEntry(), 3);
    Win_DestroyWindow(dlg);
}

TEST_F(LibraryDialog, EntriesNeedTheirBlockFunctionsAndAValidLibrary)
{
    Lib_FilesReset();
    int32_t value = 0;
    char record[64] = {};
    EXPECT_FALSE(Lib_ReadEntry(App_MainWindow(), LIB_KIND_MATERIAL, record, nullptr, &value, 0));
    // The last test passes the same null function and succeeds, but there function 4 has been
    // stored in the database and an answer is queued.
    EXPECT_FALSE(Lib_WriteEntry(LIB_KIND_FUNCTION, record, nullptr, 1));
    EXPECT_FALSE(fs::exists(dir.File("function.zub")));  // nothing written
    // A library of another kind is refused before the question.
    Write(dir.File("material.zub"), "TARKO Version 7.1 Property Library\n");
    const std::string before = ReadAll(dir.File("material.zub"));
    EXPECT_FALSE(Lib_DeleteEntry(App_MainWindow(), LIB_KIND_MATERIAL));
    EXPECT_EQ(ReadAll(dir.File("material.zub")), before);
    // An empty file has no header line, and an empty line matches no material header, so this is
    // refused as well.
    Write(dir.File("material.zub"), "");
    EXPECT_FALSE(Lib_DeleteEntry(App_MainWindow(), LIB_KIND_MATERIAL));
}

TEST_F(LibraryDialog, PropertiesAndFunctionsGoInAndComeBack)
{
    // Neither Lib_WriteEntry nor Lib_ReadEntry takes a path: the preferences name the library.
    // They must be set before the first call so that both work in the test's folder.
    std::snprintf(Pref_Record().PropertyLib, PREF_VALUE_SIZE, "%s", dir.File("property.zub").c_str());
    std::snprintf(Pref_Record().FunctionLib, PREF_VALUE_SIZE, "%s", dir.File("function.zub").c_str());

    PropertyRecord p;
    Ent_InitRecord(DBT_PROPERTY, &p);
    p.propType = ELEM_PLATE;
    // The values pass through text on their way. A plain fraction and a small negative number with
    // an exponent show that sign and magnitude survive.
    p.value[0] = 0.125;
    p.value[7] = -3.5e-7;
    std::snprintf(p.title, sizeof p.title, "Skin 1/8");
    // The key is queued before the call because the question is asked inside Lib_WriteEntry, which
    // does not return until it has its answer.
    WinNull_InputKeystroke(VK_RETURN, 0);  // Yes to saving into the library
    ASSERT_TRUE(Lib_WriteEntry(LIB_KIND_PROPERTY, &p, nullptr, 0));
    EXPECT_EQ(ReadAll(dir.File("property.zub")).rfind("TARKO", 0), 0u) << "a new library starts with its header";

    // The default element type in the model header is the filter for reading properties. The entry
    // is a linear plate, and it comes back as ELEM_PLATE: being listed under the twin does not
    // change its type.
    Db_Header()->defaultSubKind[DBT_ELEMENT] = ELEM_PLATE_PARABOLIC;  // the twin lists it
    PropertyRecord back{};
    int32_t fileId = -1;
    ASSERT_TRUE(Lib_ReadEntry(App_MainWindow(), LIB_KIND_PROPERTY, &back, nullptr, &fileId, 0));
    EXPECT_STREQ(back.title, "Skin 1/8");
    EXPECT_EQ(back.propType, ELEM_PLATE);
    EXPECT_DOUBLE_EQ(back.value[0], 0.125);
    EXPECT_DOUBLE_EQ(back.value[7], -3.5e-7);
    Db_Header()->defaultSubKind[DBT_ELEMENT] = ELEM_BEAM;  // no entry of that type
    EXPECT_FALSE(Lib_ReadEntry(App_MainWindow(), LIB_KIND_PROPERTY, &back, nullptr, &fileId, 0));

    FunctionRecord f;
    Ent_InitRecord(DBT_FUNCTION, &f);
    f.funcType = 1;
    std::snprintf(f.title, sizeof f.title, "Ramp");
    int32_t id = 4;
    // The function is stored as number 4 first, and the same 4 is handed to Lib_WriteEntry as its
    // last argument.
    ASSERT_TRUE(Db_Write(id, &f));
    WinNull_InputKeystroke(VK_RETURN, 0);
    ASSERT_TRUE(Lib_WriteEntry(LIB_KIND_FUNCTION, &f, nullptr, 4));
    // Starts zeroed, so the title and the type 1 checked below can only come from the library.
    FunctionRecord fBack{};
    ASSERT_TRUE(Lib_ReadEntry(App_MainWindow(), LIB_KIND_FUNCTION, &fBack, nullptr, nullptr, 0));
    EXPECT_STREQ(fBack.title, "Ramp");
    EXPECT_EQ(fBack.funcType, 1);
}

}  // namespace
