// The pages of File, Preferences opened modeless on a started shell: the ranges each page refuses
// with the field reader's message, the cache share, the colour reset, the lists stored as
// numbers, and the shortcut page's add and delete.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/app_entry.h"
#include "app/preferences.h"
#include "app/preferences_dialog.h"
#include "core/msg/message_output.h"
#include "platform/res/res.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "tests/support/shell_fixture.h"

namespace {

// Opens single preference pages without a modal loop, fills their controls by number, and has
// Pref_ReadPage check the fields and store them. The pages work on a copy of the preferences,
// which SetUp fills from the live record after resetting the dialog state. A test may change that
// copy before Open to choose what a page shows, and inspects it after reading. Refusals are
// recognised by the text they add to the message history.
class PreferencesDialog : public ShellTest {
protected:
    void SetUp() override
    {
        // If the shell does not start, SetUp returns here and the test body is not run.
        ASSERT_NO_FATAL_FAILURE(StartShell(""));
        Pref_DialogReset();
        Pref_WorkingCopy() = Pref_Record();
    }
    // The page is modeless, so the call returns at once and the test itself plays the user. The
    // caller destroys the window.
    static HWND Open(int32_t id, DLGPROC proc)
    {
        return Win_CreateDialog(App_MainWindow(), Res_FindDialog(id), proc, 0);
    }
    // The argument from is a line count taken before the action, so only lines added since then
    // are searched. Any line containing the text will do.
    static bool PrintedSince(int32_t from, const std::string& text)
    {
        char buf[MSG_HISTORY_RECORD_SIZE];
        for (int32_t i = from + 1; i <= Msg_LineCount(); i++)
            if (Msg_ReadHistoryLine(i, buf) && std::string(buf).find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(PreferencesDialog, DatabasePageRefusesCachePagesOutsideBothRanges)
{
    HWND dlg = Open(352, Pref_DatabaseDlgProc);
    ASSERT_NE(dlg, 0u);
    char text[32];
    Win_GetDlgItemText(dlg, 11404, text, sizeof text);
    // The page shows the 10 undo levels of the working copy.
    EXPECT_STREQ(text, "10");
    Win_SetDlgItemText(dlg, 11412, "0");  // no labels: the share stays small
    struct Case {
        const char* pages;
        // The sign decides which range the message names: -5 is measured against -100 to -10,
        // while 0 counts with the positive values and is measured against 1 to 15000.
        const char* message;  // nullptr: accepted
    } cases[] = {
        {"-5", "Specified Value -5 is not within Allowable Range ( -100 to -10 )."},
        {"-101", "Specified Value -101 is not within Allowable Range ( -100 to -10 )."},
        {"0", "Specified Value 0 is not within Allowable Range ( 1 to 15000 )."},
        {"15001", "Specified Value 15001 is not within Allowable Range ( 1 to 15000 )."},
        {"-10", nullptr},
        {"15000", nullptr},
        {"1", nullptr},
    };
    for (const Case& c : cases) {
        Win_SetDlgItemText(dlg, 11411, c.pages);
        // Taken anew for each row, so that a message from an earlier row cannot satisfy this one.
        const int32_t before = Msg_LineCount();
        EXPECT_EQ(Pref_ReadPage(dlg, 352), c.message == nullptr) << c.pages;
        if (c.message != nullptr) EXPECT_TRUE(PrintedSince(before, c.message)) << c.message;
        else EXPECT_EQ(Pref_WorkingCopy().MaxCachePages, std::atoi(c.pages));
    }
    // Fields before the refused one are stored; the live record is untouched until the main OK.
    Win_SetDlgItemText(dlg, 11404, "20");
    Win_SetDlgItemText(dlg, 11411, "-5");
    EXPECT_FALSE(Pref_ReadPage(dlg, 352));
    EXPECT_EQ(Pref_WorkingCopy().UndoLevels, 20);
    EXPECT_EQ(Pref_Record().UndoLevels, 10);
    Win_DestroyWindow(dlg);
}

TEST_F(PreferencesDialog, CacheShareUsesWideArithmetic)
{
    const int64_t gib = int64_t{1} << 30;
    // The results are whole percentages of the given memory. In the row expecting 71, 71% of 8 GiB
    // is about 6.1 billion bytes, more than 32 bits can hold, so the product must be formed in 64
    // bits before the division.
    struct Case {
        int64_t memory;
        int32_t pages, labels, blocks;
        int64_t share;
    } cases[] = {
        {16 * gib, -35, 0, 1, 35},                                             // a percentage is its own share
        {16 * gib, 0, 1000000, 1, 0},        {16 * gib, 5000, 1000000, 1, 0},  // 20 MB of 16 GB
        {64 * gib, 15000, 99999999, 100, 9},                                   // products beyond 32 bits
        {8 * gib, 15000, 0, 100, 71},        {30000000, 5000, 1000000, 1, 0},  // nothing fits: counts as 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(Pref_CacheSharePercent(c.memory, c.pages, c.labels, c.blocks), c.share) << c.memory << " " << c.pages;
}

TEST_F(PreferencesDialog, ScrollBackBelowTheWindowLinesNamesThemAsTheBound)
{
    HWND dlg = Open(354, Pref_MessagesDlgProc);
    ASSERT_NE(dlg, 0u);
    // The 50 entered here becomes the lower bound for field 11410, so 40 is refused although it
    // would pass with fewer window lines.
    Win_SetDlgItemText(dlg, 11401, "50");
    Win_SetDlgItemText(dlg, 11410, "40");
    Win_CheckDlgButton(dlg, 13008, BST_UNCHECKED);
    const int32_t before = Msg_LineCount();
    EXPECT_FALSE(Pref_ReadPage(dlg, 354));
    EXPECT_TRUE(PrintedSince(before, "Specified Value 40 is not within Allowable Range ( 50 to 32767 )."));
    EXPECT_FALSE(Pref_WorkingCopy().MWinOffScr);  // check boxes are stored first
    // Equal to the bound, hence accepted. The next refusal can then only come from the blank face.
    Win_SetDlgItemText(dlg, 11410, "50");
    Win_SetDlgItemText(dlg, 19527, "   ");
    EXPECT_FALSE(Pref_ReadPage(dlg, 354));  // a blank font face
    Win_SetDlgItemText(dlg, 19527, "Mono");
    EXPECT_TRUE(Pref_ReadPage(dlg, 354));
    EXPECT_EQ(Pref_WorkingCopy().ScrollBufferLines, 50);
    EXPECT_STREQ(Pref_WorkingCopy().MWinFontFace, "Mono");
    Win_DestroyWindow(dlg);
}

TEST_F(PreferencesDialog, ListsStoreEntryNumbersAndVersionsAsReals)
{
    // A reference to the working copy: values set before Open appear on the page, and the checks
    // after Pref_ReadPage see what it stored.
    PreferencesRecord& w = Pref_WorkingCopy();
    w.NeuVer = 4.42;
    w.DefAnalysis = 15;  // not in the list: the first entry is shown
    HWND dlg = Open(350, Pref_InterfacesDlgProc);
    ASSERT_NE(dlg, 0u);
    // 4.42 is shown as entry 4, "4.5", and not as entry 6, "4.4", although that one is nearer.
    EXPECT_EQ(Win_SendDlgItemMessage(dlg, 19002, CB_GETCURSEL, 0, 0), 4);  // "4.5"
    EXPECT_EQ(Win_SendDlgItemMessage(dlg, 19001, CB_GETCURSEL, 0, 0), 0);
    Win_SendDlgItemMessage(dlg, 19002, CB_SETCURSEL, 6, 0);   // "4.4"
    Win_SendDlgItemMessage(dlg, 19001, CB_SETCURSEL, 12, 0);  // type 17
    Win_SendDlgItemMessage(dlg, 19000, CB_SETCURSEL, 16, 0);
    ASSERT_TRUE(Pref_ReadPage(dlg, 350));
    EXPECT_DOUBLE_EQ(w.NeuVer, 4.4);
    // The stored number is the analysis type that belongs to entry 12, not the entry's position.
    // The translator below keeps the position itself, 16.
    EXPECT_EQ(w.DefAnalysis, 17);
    EXPECT_EQ(w.Translator, 16);
    Win_DestroyWindow(dlg);

    dlg = Open(351, Pref_MenusDlgProc);
    ASSERT_NE(dlg, 0u);
    EXPECT_EQ(Win_SendDlgItemMessage(dlg, 19003, CB_GETCURSEL, 0, 0), 2);  // PosCmdbar 3: "Right"
    Win_SendDlgItemMessage(dlg, 19002, CB_SETCURSEL, 1, 0);
    ASSERT_TRUE(Pref_ReadPage(dlg, 351));
    // These positions count from 1 while list entries count from 0: entry 1 is stored as 2, just
    // as the stored 3 above is shown as entry 2.
    EXPECT_EQ(w.PosToolbar, 2);
    Win_DestroyWindow(dlg);
}

TEST_F(PreferencesDialog, ColourResetAndRefusedColour)
{
    HWND dlg = Open(299, Pref_ColorsDlgProc);
    ASSERT_NE(dlg, 0u);
    // The fields run in step with the colour array: 11408 is EntityColors[7] and 11415 is
    // EntityColors[14].
    Win_SetDlgItemText(dlg, 11408, "30589");
    EXPECT_FALSE(Pref_ReadPage(dlg, 299));
    // The reset rewrites the fields on the page, so the refused 30589 is replaced by the default
    // 46 and the page can be read again.
    Win_SendMessage(dlg, WM_COMMAND, 12504, 0);
    char text[16];
    Win_GetDlgItemText(dlg, 11408, text, sizeof text);
    EXPECT_STREQ(text, "46");
    Win_SetDlgItemText(dlg, 11415, "0");
    ASSERT_TRUE(Pref_ReadPage(dlg, 299));
    EXPECT_EQ(Pref_WorkingCopy().EntityColors[14], 0);
    Win_DestroyWindow(dlg);
}

TEST_F(PreferencesDialog, MessagesPageListsFontsAndChecksColoursBeforeTheChooser)
{
    std::snprintf(Pref_WorkingCopy().MWinFontFace, sizeof Pref_WorkingCopy().MWinFontFace, "%s", "No Such Face");
    Pref_WorkingCopy().MWinFontSize = 13;
    HWND dlg = Open(354, Pref_MessagesDlgProc);
    ASSERT_NE(dlg, 0u);
    HWND faces = Win_GetDlgItem(dlg, 19527), sizes = Win_GetDlgItem(dlg, 19525);
    const LRESULT faceCount = Win_SendMessage(faces, CB_GETCOUNT, 0, 0);
    // The test needs at least one installed font, since it picks the first entry later on.
    ASSERT_GT(faceCount, 0);
    char text[64] = "";
    Win_GetWindowText(faces, text, sizeof text);
    EXPECT_STREQ(text, "No Such Face");  // the stored face is shown even when it is not installed
    // No sizes can be listed for a face that is not installed.
    EXPECT_EQ(Win_SendMessage(sizes, CB_GETCOUNT, 0, 0), 0);

    // Choosing an installed face shows it and fills its sizes; the size shown stays.
    Win_SendMessage(faces, CB_SETCURSEL, 0, 0);
    char first[64] = "";
    Win_SendMessage(faces, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first));
    // CB_SETCURSEL does not notify the parent, so the test sends the notice that a user's choice
    // would raise.
    Win_SendMessage(dlg, WM_COMMAND, MAKEWPARAM(19527, CBN_SELCHANGE), static_cast<LPARAM>(faces));
    Win_GetWindowText(faces, text, sizeof text);
    EXPECT_STREQ(text, first);
    EXPECT_GT(Win_SendMessage(sizes, CB_GETCOUNT, 0, 0), 0);
    Win_GetWindowText(sizes, text, sizeof text);
    // 13 was set in the working copy and must survive the refilling of the list.
    EXPECT_EQ(std::atoi(text), 13);
    ASSERT_TRUE(Pref_ReadPage(dlg, 354));
    EXPECT_STREQ(Pref_WorkingCopy().MWinFontFace, first);

    // A colour outside the palette is refused before the chooser opens; a cancelled chooser
    // leaves the colour as it was.
    Win_SetDlgItemText(dlg, 11003, "150");
    const int32_t before = Msg_LineCount();
    // The refusal shows only as a new message line; its text is not checked here.
    Win_SendMessage(dlg, WM_COMMAND, 12003, 0);
    EXPECT_GT(Msg_LineCount(), before);
    Win_SetDlgItemText(dlg, 11003, "42");
    // 42 gets past the check, so the chooser opens and, with nobody to answer it, is cancelled.
    Win_SendMessage(dlg, WM_COMMAND, 12003, 0);
    Win_GetDlgItemText(dlg, 11003, text, sizeof text);
    EXPECT_STREQ(text, "42");
    Win_DestroyWindow(dlg);
}

TEST_F(PreferencesDialog, GeometryFactorsLieBetweenZeroAndOne)
{
    HWND dlg = Open(356, Pref_GeometryDlgProc);
    ASSERT_NE(dlg, 0u);
    Win_SetDlgItemText(dlg, 10502, "1.5");
    EXPECT_FALSE(Pref_ReadPage(dlg, 356));
    // Made valid first, so that the next refusal can only be due to field 10504.
    Win_SetDlgItemText(dlg, 10502, "0.5");
    Win_SetDlgItemText(dlg, 10504, "0");
    // The lower end is excluded: 0 is refused, whereas 1 is accepted below.
    EXPECT_FALSE(Pref_ReadPage(dlg, 356));
    Win_SetDlgItemText(dlg, 10504, "1");
    ASSERT_TRUE(Pref_ReadPage(dlg, 356));
    EXPECT_DOUBLE_EQ(Pref_WorkingCopy().GeomLoadTriFact, 0.5);
    Win_DestroyWindow(dlg);
}

TEST_F(PreferencesDialog, ShortcutsAreAddedAndDeletedByLetter)
{
    Pref_WorkingCopy().KeyDefUpper[2] = 1024;
    HWND dlg = Open(310, Pref_ShortcutKeysDlgProc);
    ASSERT_NE(dlg, 0u);
    // 26 lower-case letters followed by 26 upper-case ones. Row 25 is z, and C is row 26 + 2 = 28.
    ASSERT_EQ(Win_SendDlgItemMessage(dlg, 18001, LB_GETCOUNT, 0, 0), 52);
    char row[400];
    Win_SendDlgItemMessage(dlg, 18001, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(row));
    EXPECT_STREQ(row, "a\t...");
    Win_SendDlgItemMessage(dlg, 18001, LB_GETTEXT, 28, reinterpret_cast<LPARAM>(row));
    EXPECT_EQ(std::string(row).substr(0, 2), "C\t");
    EXPECT_NE(std::string(row).find("\t1024"), std::string::npos) << row;
    // The button stays disabled while there is no chosen menu entry and letter to join.
    EXPECT_FALSE(Win_IsWindowEnabled(Win_GetDlgItem(dlg, 12505)));

    // The menu list holds "path\tID" rows; the File menu's Preferences is among them.
    const LRESULT n = Win_SendDlgItemMessage(dlg, 18000, LB_GETCOUNT, 0, 0);
    LRESULT prefRow = -1;
    // Stops at the first match. The row number is looked up because it depends on the menus, and
    // prefRow stays -1 when the entry is missing.
    for (LRESULT i = 0; i < n && prefRow < 0; ++i) {
        Win_SendDlgItemMessage(dlg, 18000, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(row));
        if (std::string(row) == "File -> Preferences\t1024") prefRow = i;
    }
    ASSERT_GE(prefRow, 0);
    Win_SendDlgItemMessage(dlg, 18000, LB_SETCURSEL, static_cast<WPARAM>(prefRow), 0);
    Win_SendDlgItemMessage(dlg, 18001, LB_SETCURSEL, 25, 0);  // z
    // Setting a selection from code raises no notice, so it is sent by hand for the page to enable
    // the button.
    Win_SendMessage(dlg, WM_COMMAND, MAKEWPARAM(18001, LBN_SELCHANGE), 0);
    EXPECT_TRUE(Win_IsWindowEnabled(Win_GetDlgItem(dlg, 12505)));
    Win_SendMessage(dlg, WM_COMMAND, 12505, 0);
    Win_SendDlgItemMessage(dlg, 18001, LB_GETTEXT, 25, reinterpret_cast<LPARAM>(row));
    EXPECT_STREQ(row, "z\tFile -> Preferences\t1024");
    // The command number at the end of the menu row is what gets stored for the letter.
    EXPECT_EQ(Pref_WorkingCopy().KeyDefLower[25], 1024);

    Win_SendDlgItemMessage(dlg, 18001, LB_SETCURSEL, 28, 0);
    // A double click on a letter deletes its shortcut: the row goes back to dots and the stored
    // number to 0.
    Win_SendMessage(dlg, WM_COMMAND, MAKEWPARAM(18001, LBN_DBLCLK), 0);
    Win_SendDlgItemMessage(dlg, 18001, LB_GETTEXT, 28, reinterpret_cast<LPARAM>(row));
    EXPECT_STREQ(row, "C\t...");
    EXPECT_EQ(Pref_WorkingCopy().KeyDefUpper[2], 0);
    Win_DestroyWindow(dlg);
}

TEST_F(PreferencesDialog, ACancelledPageRestoresOnlyItsOwnChanges)
{
    Pref_WorkingCopy().UndoLevels = 20;  // an earlier page's change
    // Without anybody to answer, the page is cancelled as soon as it opens.
    EXPECT_EQ(Pref_RunPage(App_MainWindow(), 354), IDCANCEL);
    // The page goes back to the state it was opened with. Restoring from the live record instead
    // would give 10 and lose the earlier page's change.
    EXPECT_EQ(Pref_WorkingCopy().UndoLevels, 20);
    EXPECT_EQ(Pref_RunPage(App_MainWindow(), 12345), IDCANCEL);  // no such page
}

}  // namespace
