// Dialogs driven only by keys: the notification trace a user of the dialog manager expects.
#include <algorithm>

#include "platform/win/win_paint.h"
#include "tests/platform/win/win_test_util.h"

namespace {

std::vector<std::string> g_trace;
std::string g_name, g_count;

const char* CodeName(HWND ctl, UINT code)
{
    char cls[32];
    Win_GetClassName(ctl, cls, sizeof cls);
    std::string c = cls;
    if (c == "Edit") {
        switch (code) {
        case EN_SETFOCUS: return "EN_SETFOCUS";
        case EN_KILLFOCUS: return "EN_KILLFOCUS";
        case EN_CHANGE: return "EN_CHANGE";
        case EN_UPDATE: return nullptr;
        case EN_MAXTEXT: return "EN_MAXTEXT";
        }
    } else if (c == "Button") {
        if (code == BN_CLICKED) return "BN_CLICKED";
    } else if (c == "ListBox") {
        switch (code) {
        case LBN_SELCHANGE: return "LBN_SELCHANGE";
        case LBN_SETFOCUS: return "LBN_SETFOCUS";
        case LBN_KILLFOCUS: return "LBN_KILLFOCUS";
        case LBN_DBLCLK: return "LBN_DBLCLK";
        }
    } else if (c == "ComboBox") {
        switch (code) {
        case CBN_SELCHANGE: return "CBN_SELCHANGE";
        case CBN_SETFOCUS: return "CBN_SETFOCUS";
        case CBN_KILLFOCUS: return "CBN_KILLFOCUS";
        case CBN_EDITCHANGE: return "CBN_EDITCHANGE";
        case CBN_EDITUPDATE: return nullptr;
        case CBN_DROPDOWN: return "CBN_DROPDOWN";
        case CBN_CLOSEUP: return "CBN_CLOSEUP";
        case CBN_SELENDOK: return "CBN_SELENDOK";
        case CBN_SELENDCANCEL: return "CBN_SELENDCANCEL";
        }
    }
    return "?";
}

intptr_t TestProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        for (const char* s : {"one", "two", "three"}) Win_SendDlgItemMessage(dlg, 110, LB_ADDSTRING, 0, (LPARAM)s);
        for (const char* s : {"Red", "Green"}) Win_SendDlgItemMessage(dlg, 112, CB_ADDSTRING, 0, (LPARAM)s);
        for (const char* s : {"Alpha", "Beta", "Gamma"}) Win_SendDlgItemMessage(dlg, 114, CB_ADDSTRING, 0, (LPARAM)s);
        Win_SendDlgItemMessage(dlg, 104, EM_LIMITTEXT, 4, 0);
        return 1;
    }
    case WM_HSCROLL: g_trace.push_back("130 scroll " + std::to_string(LOWORD(w))); return 1;
    case WM_COMMAND: {
        const char* name = CodeName((HWND)l, HIWORD(w));
        if (name) g_trace.push_back(std::to_string(LOWORD(w)) + " " + name);
        if (LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL) {
            char buf[64];
            Win_GetDlgItemText(dlg, 102, buf, sizeof buf);
            g_name = buf;
            Win_GetDlgItemText(dlg, 104, buf, sizeof buf);
            g_count = buf;
            Win_EndDialog(dlg, LOWORD(w));
        }
        return 1;
    }
    }
    return 0;
}

class DialogTest : public WinTest {
protected:
    void SetUp() override
    {
        WinTest::SetUp();
        g_trace.clear();
        g_name.clear();
        g_count.clear();
    }
    intptr_t Run() { return Win_DialogBoxId(main, 100, TestProc, 0); }
};

using Trace = std::vector<std::string>;

TEST_F(DialogTest, TypingTabMnemonicsAndDefaultButton)
{
    Type("abc");
    Press(VK_TAB);
    Type("12345");           // the field takes 4 characters
    Press('V', WINKEY_ALT);  // check box: focused and clicked
    Press('A', WINKEY_ALT);  // push button: clicked, the focus stays
    Press(VK_RETURN);        // the default button
    EXPECT_EQ(Run(), IDOK);
    Trace want = {"102 EN_SETFOCUS", "102 EN_CHANGE",    "102 EN_CHANGE",  "102 EN_CHANGE",  "102 EN_KILLFOCUS",
                  "104 EN_SETFOCUS", "104 EN_CHANGE",    "104 EN_CHANGE",  "104 EN_CHANGE",  "104 EN_CHANGE",
                  "104 EN_MAXTEXT",  "104 EN_KILLFOCUS", "105 BN_CLICKED", "120 BN_CLICKED", "1 BN_CLICKED"};
    EXPECT_EQ(g_trace, want);
    EXPECT_EQ(g_name, "abc");
    EXPECT_EQ(g_count, "1234");
    EXPECT_EQ(Win_ExitStatus(), 0);
    EXPECT_TRUE(Win_IsWindowEnabled(main));
    EXPECT_EQ(Win_GetActiveWindow(), main);
}

TEST_F(DialogTest, LabelsRadioGroupsListsAndEscape)
{
    Press('L', WINKEY_ALT);  // label: the list after it gets the focus
    Press(VK_DOWN);
    Press(VK_DOWN);
    Press('R', WINKEY_ALT);       // radio button: focused and checked
    Press(VK_RIGHT);              // the next radio button of the group
    Press(VK_TAB);                // the list is the next tab stop after the group
    Press(VK_TAB, WINKEY_SHIFT);  // back into the group: the checked button
    Press('V');                   // a plain mnemonic works outside edit fields
    Press(VK_ESCAPE);
    EXPECT_EQ(Run(), IDCANCEL);
    Trace want = {"102 EN_SETFOCUS",   "102 EN_KILLFOCUS",  "110 LBN_SETFOCUS", "110 LBN_SELCHANGE",
                  "110 LBN_SELCHANGE", "110 LBN_KILLFOCUS", "106 BN_CLICKED",   "107 BN_CLICKED",
                  "110 LBN_SETFOCUS",  "110 LBN_KILLFOCUS", "105 BN_CLICKED",   "2 BN_CLICKED"};
    EXPECT_EQ(g_trace, want);
}

intptr_t StateProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    intptr_t r = TestProc(dlg, msg, w, l);
    if (msg == WM_COMMAND && LOWORD(w) == IDOK) {
        g_trace.clear();
        g_trace.push_back("radio " + std::to_string(Win_IsDlgButtonChecked(dlg, 106)) +
                          std::to_string(Win_IsDlgButtonChecked(dlg, 107)) +
                          std::to_string(Win_IsDlgButtonChecked(dlg, 108)));
        g_trace.push_back("list " + std::to_string(Win_SendDlgItemMessage(dlg, 110, LB_GETCURSEL, 0, 0)));
        char buf[32];
        Win_GetDlgItemText(dlg, 112, buf, sizeof buf);
        g_trace.push_back(std::string("combo ") + buf);
        Win_GetDlgItemText(dlg, 114, buf, sizeof buf);
        g_trace.push_back(std::string("droplist ") + buf);
        g_trace.push_back("check " + std::to_string(Win_IsDlgButtonChecked(dlg, 105)));
    }
    return r;
}

TEST_F(DialogTest, CombosAndDropDownKeys)
{
    Press('O', WINKEY_ALT);  // label of the combo box with an edit field
    Type("re");
    Press(VK_DOWN);  // first item into the field
    Press(VK_DOWN, WINKEY_ALT);
    Press(VK_ESCAPE);        // closes the list, not the dialog
    Press('T', WINKEY_ALT);  // the drop-down list
    Type("g");               // first letter selects
    Press(VK_RETURN);
    g_trace.clear();
    EXPECT_EQ(Win_DialogBoxId(main, 100, TestProc, 0), IDOK);
    Trace want = {"102 EN_SETFOCUS",      "102 EN_KILLFOCUS",  "112 CBN_SETFOCUS", "112 CBN_EDITCHANGE",
                  "112 CBN_EDITCHANGE",   "112 CBN_SELCHANGE", "112 CBN_DROPDOWN", "112 CBN_CLOSEUP",
                  "112 CBN_SELENDCANCEL", "112 CBN_KILLFOCUS", "114 CBN_SETFOCUS", "114 CBN_SELCHANGE",
                  "1 BN_CLICKED",         "114 CBN_KILLFOCUS"};  // the focus leaves as the dialog closes
    EXPECT_EQ(g_trace, want);
}

TEST_F(DialogTest, StateAfterKeys)
{
    Press('B', WINKEY_ALT);
    Press(VK_LEFT);  // Green
    Press('L', WINKEY_ALT);
    Press(VK_END);
    Press('O', WINKEY_ALT);
    Press(VK_DOWN);
    Press(VK_DOWN);
    Press('T', WINKEY_ALT);
    Press(VK_END);
    Press('V', WINKEY_ALT);
    Press(VK_SPACE);  // Space toggles the focused check box back
    Press(VK_RETURN);
    EXPECT_EQ(Win_DialogBoxId(main, 100, StateProc, 0), IDOK);
    Trace want = {"radio 010", "list 2", "combo Green", "droplist Gamma", "check 0"};
    EXPECT_EQ(g_trace, want);
}

TEST_F(DialogTest, ScrollBarKeysAndEnterOnFocusedButton)
{
    Press(VK_TAB, WINKEY_SHIFT);  // from the first field back to the scroll bar, the last tab stop
    Press(VK_RIGHT);
    Press(VK_NEXT);
    Press(VK_TAB, WINKEY_SHIFT);  // Apply
    Press(VK_RETURN);             // Enter presses the focused push button
    Press(VK_CANCEL);             // the Cancel key cancels like Escape
    EXPECT_EQ(Run(), IDCANCEL);
    Trace want = {"102 EN_SETFOCUS", "102 EN_KILLFOCUS", "130 scroll 1",   "130 scroll 8",
                  "130 scroll 3",    "130 scroll 8",     "120 BN_CLICKED", "2 BN_CLICKED"};
    EXPECT_EQ(g_trace, want);
}

TEST_F(DialogTest, EditSelectionAndClipboard)
{
    Type("hello");
    Press(VK_HOME);
    Press(VK_RIGHT, WINKEY_SHIFT);
    Press(VK_RIGHT, WINKEY_SHIFT);
    Press('C', WINKEY_CONTROL);  // copies "he"
    Press(VK_END);
    Press('V', WINKEY_CONTROL);  // pastes it at the end
    Press(VK_BACK);
    Press(VK_TAB);
    Press(VK_TAB, WINKEY_SHIFT);  // back: the whole text is selected
    Type("x");                    // and replaced
    Press(VK_RETURN);
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(g_name, "x");
    char buf[16];
    EXPECT_EQ(Win_GetClipboardText(buf, sizeof buf), 2);
    EXPECT_STREQ(buf, "he");
}

// ---------------------------------------------------------------- nested modal loops and timers

std::vector<std::pair<uint32_t, uint32_t>> g_script;  // (vk, modifiers) typed by the timer
int32_t g_boxAnswer;

void PlayerTick(HWND, UINT, uintptr_t, uint32_t)
{
    // Like a program-file player: one key per tick, posted to the focus.
    if (g_script.empty()) return;
    auto [vk, mods] = g_script.front();
    g_script.erase(g_script.begin());
    HWND f = Win_GetFocus();
    bool alt = mods & WINKEY_ALT;
    LPARAM down = (LPARAM)(uint32_t)(1 | ((Win_MapVirtualKey(vk) | (alt ? 0x2000 : 0x0100)) << 16));
    LPARAM up = (LPARAM)(uint32_t)(1 | ((Win_MapVirtualKey(vk) | (alt ? 0xE000 : 0xC100)) << 16));
    Win_PostMessage(f, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, down);
    Win_PostMessage(f, alt ? WM_SYSKEYUP : WM_KEYUP, vk, up);
}

intptr_t NestingProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_COMMAND && LOWORD(w) == 120) {
        TestProc(dlg, msg, w, l);
        g_trace.push_back("box opens at " + std::to_string(Win_GetTickCount()));
        g_boxAnswer = Win_MessageBox(dlg, "Apply the changes?", "Question", MB_YESNOCANCEL | MB_ICONQUESTION);
        g_trace.push_back("box answered " + std::to_string(g_boxAnswer));
        return 1;
    }
    return TestProc(dlg, msg, w, l);
}

TEST_F(DialogTest, NestedModalLoopsShareTheQueueAndTimers)
{
    g_script = {{'A', WINKEY_ALT}, {'N', 0}, {'A', WINKEY_ALT}, {VK_ESCAPE, 0}, {VK_ESCAPE, 0}};
    uintptr_t t = Win_SetTimer(0, 0, 25, PlayerTick);
    ASSERT_NE(t, 0u);
    EXPECT_EQ(Win_DialogBoxId(main, 100, NestingProc, 0), IDCANCEL);
    Win_KillTimer(0, t);
    // The box takes the focus from the field and gives it back when it closes.
    Trace want = {"102 EN_SETFOCUS", "120 BN_CLICKED", "box opens at 25", "102 EN_KILLFOCUS", "102 EN_SETFOCUS",
                  "box answered 7",  "120 BN_CLICKED", "box opens at 75", "102 EN_KILLFOCUS", "102 EN_SETFOCUS",
                  "box answered 2",  "2 BN_CLICKED",   "102 EN_KILLFOCUS"};
    EXPECT_EQ(g_trace, want);
    EXPECT_EQ(Win_ExitStatus(), 0);
}

// ---------------------------------------------------------------- headless answers

intptr_t StubbornProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

TEST_F(DialogTest, HeadlessAnswersAreCancelOrNoAndSetExitStatus)
{
    struct Case {
        uint32_t type;
        int32_t answer;
        const char* word;
    };
    const Case cases[] = {{MB_OK, IDOK, "OK"},
                          {MB_OKCANCEL, IDCANCEL, "Cancel"},
                          {MB_YESNO | MB_DEFBUTTON1, IDNO, "No"},
                          {MB_YESNOCANCEL, IDCANCEL, "Cancel"},
                          {MB_RETRYCANCEL, IDCANCEL, "Cancel"},
                          {MB_ABORTRETRYIGNORE, IDABORT, "Abort"}};
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(Win_MessageBox(main, "Save file before closing?", "TARKO", c.type), c.answer);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("message box \"TARKO\" (\"Save file before closing?\")"), std::string::npos) << err;
        EXPECT_NE(err.find(std::string("answered ") + c.word), std::string::npos) << err;
    }
    EXPECT_EQ(Win_ExitStatus(), 3);
    EXPECT_EQ(Win_HeadlessAnswerCount(), 6);

    testing::internal::CaptureStderr();
    EXPECT_EQ(Run(), IDCANCEL);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("dialog 100 \"Test Dialog\""), std::string::npos) << err;
    EXPECT_NE(std::find(g_trace.begin(), g_trace.end(), "2 BN_CLICKED"), g_trace.end());

    testing::internal::CaptureStderr();
    EXPECT_EQ(Win_DialogBoxNamed(main, "Stubborn", StubbornProc, 0), IDCANCEL);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Win_HeadlessAnswerCount(), 8);
    EXPECT_TRUE(Win_IsWindowEnabled(main));
}

TEST_F(DialogTest, QuietHeadlessAnswersAreTheSameWithoutALine)
{
    Win_SetHeadlessQuiet(true);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Win_MessageBox(main, "Save file before closing?", "TARKO", MB_YESNO), IDNO);
    EXPECT_EQ(Win_MessageBox(main, "Done.", "TARKO", MB_OK), IDOK);
    EXPECT_EQ(Win_DialogBoxNamed(main, "Stubborn", StubbornProc, 0), IDCANCEL);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("headless:"), std::string::npos) << err;
    EXPECT_EQ(Win_HeadlessAnswerCount(), 3);
    EXPECT_EQ(Win_ExitStatus(), 3);

    Win_SetHeadlessQuiet(false);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Win_MessageBox(main, "Done.", "TARKO", MB_OK), IDOK);
    err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("headless: no input left for message box"), std::string::npos) << err;
}

TEST_F(DialogTest, MessageBoxKeys)
{
    struct Case {
        uint32_t type;
        std::vector<std::pair<uint32_t, uint32_t>> keys;
        int32_t answer;
    };
    const Case cases[] = {
        {MB_YESNO, {{VK_RETURN, 0}}, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, {{VK_RETURN, 0}}, IDNO},
        {MB_YESNO, {{'N', 0}}, IDNO},
        {MB_YESNOCANCEL, {{'Y', WINKEY_ALT}}, IDYES},
        {MB_YESNOCANCEL, {{VK_ESCAPE, 0}}, IDCANCEL},
        {MB_OK, {{VK_ESCAPE, 0}}, IDOK},
        {MB_OKCANCEL, {{VK_TAB, 0}, {VK_SPACE, 0}}, IDCANCEL},
        {MB_YESNO, {{VK_ESCAPE, 0}, {VK_RIGHT, 0}, {VK_RETURN, 0}}, IDNO},  // Escape does nothing here
    };
    for (const Case& c : cases) {
        for (auto& k : c.keys) Press(k.first, k.second);
        EXPECT_EQ(Win_MessageBox(main, "Text", "Caption", c.type), c.answer) << c.type;
        WinNull_Reset();  // the last key-up is left for whatever comes next
    }
    EXPECT_EQ(Win_ExitStatus(), 0);
}

TEST_F(DialogTest, MissingTemplateFailsWithMinusOne)
{
    EXPECT_EQ(Win_DialogBoxId(main, 9999, TestProc, 0), -1);
    EXPECT_TRUE(Win_IsWindowEnabled(main));
}

}  // namespace

namespace {

intptr_t QuietProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

TEST_F(DialogTest, ComboGeometryLetsTheFieldFindItsComboBox)
{
    HWND dlg = Win_CreateDialog(main, Res_FindDialog(100), QuietProc, 0);
    ASSERT_NE(dlg, 0u);
    Win_ShowWindow(dlg, SW_SHOW);
    HWND combo = Win_GetDlgItem(dlg, 112);
    HWND edit = Win_GetWindow(combo, GW_CHILD);
    ASSERT_NE(edit, 0u);
    EXPECT_EQ(Win_GetDlgCtrlID(edit), 1001);
    RECT r, c;
    Win_GetWindowRect(edit, &r);
    Win_GetWindowRect(combo, &c);
    EXPECT_LT(c.bottom - c.top, 40);  // the closed box, not the template's dropped height
    EXPECT_EQ(Win_WindowFromPoint(POINT{r.right, r.top}), combo);
    EXPECT_EQ(Win_WindowFromPoint(POINT{r.left + 1, r.top + 1}), edit);
    Win_DestroyWindow(dlg);
}

}  // namespace

namespace {

TEST_F(DialogTest, ClicksPressButtonsAndSelectListItems)
{
    HWND dlg = Win_CreateDialog(main, Res_FindDialog(100), TestProc, 0);
    ASSERT_NE(dlg, 0u);
    Win_ShowWindow(dlg, SW_SHOW);
    g_trace.clear();
    HWND apply = Win_GetDlgItem(dlg, 120), list = Win_GetDlgItem(dlg, 110);
    WinNull_InputMessage(apply, WM_LBUTTONDOWN, 0, MAKELPARAM(2, 2));
    WinNull_InputMessage(list, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));     // goes to the capture: the button
    const int32_t second = WIN_LIST_FIRST_ROW + Win_ListRowHeight() + 2;  // inside the second line
    WinNull_InputMessage(list, WM_LBUTTONDOWN, 0, MAKELPARAM(2, second));
    WinNull_InputMessage(list, WM_LBUTTONDBLCLK, 0, MAKELPARAM(2, second));
    MSG m;
    while (Win_GetMessage(&m, 0, 0, 0) > 0)
        if (!Win_IsDialogMessage(dlg, &m)) Win_DispatchMessage(&m);
    std::vector<std::string> want = {"102 EN_KILLFOCUS", "120 BN_CLICKED", "110 LBN_SETFOCUS", "110 LBN_SELCHANGE",
                                     "110 LBN_DBLCLK"};
    EXPECT_EQ(g_trace, want);
    EXPECT_EQ(Win_SendMessage(list, LB_GETCURSEL, 0, 0), 1);
    Win_DestroyWindow(dlg);
}

// A click selects the row painted under it, down the whole list: the rows are hit-tested and
// counted with the height they are painted with (the highlight of the selected row lies under the
// pointer), and a page holds the rows that fit between the borders.
TEST_F(DialogTest, ClickOnEachRowSelectsTheRowPaintedThere)
{
    const int32_t lh = Win_ListRowHeight();
    ASSERT_GT(lh, 0);
    HWND list = Win_CreateWindow(0, "ListBox", "", WS_CHILD | WS_VISIBLE | LBS_NOTIFY, 10, 10, 200,
                                 2 * WIN_LIST_FIRST_ROW + 14 * lh, main, 77, nullptr);
    ASSERT_NE(list, 0u);
    for (int32_t i = 0; i < 30; ++i) {
        const std::string text = "row " + std::to_string(i);
        Win_SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    for (int32_t row = 0; row < 12; ++row) {
        SCOPED_TRACE(row);
        for (const int32_t dy : {1, lh / 2, lh - 1}) {
            const int32_t y = WIN_LIST_FIRST_ROW + row * lh + dy;
            Win_SendMessage(list, WM_LBUTTONDOWN, 0, MAKELPARAM(20, y));
            Win_SendMessage(list, WM_LBUTTONUP, 0, MAKELPARAM(20, y));
            EXPECT_EQ(Win_SendMessage(list, LB_GETCURSEL, 0, 0), row) << "y " << y;
            HDC dc = Dc_CreateRaster(200, 2 * WIN_LIST_FIRST_ROW + 14 * lh);
            Win_RenderWindow(list, dc, 0, 0);
            int32_t w = 0, h = 0;
            const uint32_t* px = Dc_Pixels(dc, &w, &h);
            ASSERT_NE(px, nullptr);
            EXPECT_EQ(px[y * w + 150] & 0xFFFFFF, Win_GetSysColor(COLOR_HIGHLIGHT) & 0xFFFFFF) << "y " << y;
            DeleteDC(dc);
        }
    }
    // The page is the 14 whole rows: moving down from the top row by a page lands on row 13.
    Win_SendMessage(list, LB_SETCURSEL, 0, 0);
    Win_SetFocus(list);
    Win_SendMessage(list, WM_KEYDOWN, VK_NEXT, 0);
    EXPECT_EQ(Win_SendMessage(list, LB_GETCURSEL, 0, 0), 13);
}

// A dropped combo list is a list shown under the box with the box's items and selection; a press
// on a row of it selects that row in the box and closes the list.
TEST_F(DialogTest, DroppedComboListShowsItsRowsAndAPressSelectsOne)
{
    HWND combo = Win_CreateWindow(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 20, 20, 150, 120, main,
                                  83, nullptr);
    ASSERT_NE(combo, 0u);
    for (int32_t i = 0; i < 12; ++i) {
        const std::string text = "choice " + std::to_string(i);
        Win_SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    Win_SendMessage(combo, CB_SETCURSEL, 2, 0);
    Win_SendMessage(combo, CB_SHOWDROPDOWN, 1, 0);
    ASSERT_EQ(Win_SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), 1);
    RECT box{};
    Win_GetWindowRect(combo, &box);
    HWND list = Win_WindowFromPoint(POINT{box.left + 10, box.bottom + 5});
    ASSERT_NE(list, 0u);
    ASSERT_NE(list, main);
    char name[32] = "";
    Win_GetClassName(list, name, sizeof name);
    EXPECT_STREQ(name, "ListBox");
    EXPECT_EQ(Win_SendMessage(list, LB_GETCOUNT, 0, 0), 12);
    EXPECT_EQ(Win_SendMessage(list, LB_GETCURSEL, 0, 0), 2);
    // The fifth row, pressed where it is painted.
    const int32_t y = WIN_LIST_FIRST_ROW + 4 * Win_ListRowHeight() + Win_ListRowHeight() / 2;
    Win_SendMessage(list, WM_LBUTTONDOWN, 0, MAKELPARAM(10, y));
    Win_PumpMessages();
    EXPECT_EQ(Win_SendMessage(combo, CB_GETCURSEL, 0, 0), 4);
    EXPECT_EQ(Win_SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), 0);
    EXPECT_FALSE(Win_IsWindow(list));
}

// Pixels of colour c in the painted window.
int32_t PaintedPixels(HWND h, COLORREF c, int32_t x0 = 0, int32_t y0 = 0, int32_t x1 = 1 << 20, int32_t y1 = 1 << 20)
{
    RECT r{};
    Win_GetClientRect(h, &r);
    HDC dc = Dc_CreateRaster(r.right, r.bottom);
    Win_RenderWindow(h, dc, 0, 0);
    int32_t w = 0, ht = 0;
    const uint32_t* px = Dc_Pixels(dc, &w, &ht);
    int32_t n = 0;
    for (int32_t y = y0; y < ht && y < y1; ++y)
        for (int32_t x = x0; x < w && x < x1; ++x)
            if ((px[y * w + x] & 0xFFFFFF) == (c & 0xFFFFFF)) n++;
    DeleteDC(dc);
    return n;
}

// A list of style WS_VSCROLL whose rows outrun it shows its bar at the right; the arrows scroll a
// row, the track beside the thumb a page, the held thumb as far as it is dragged and the wheel
// three rows a notch, all without touching the selection; a click afterwards selects the row
// painted under it. A dropped combo list scrolls the same way.
TEST_F(DialogTest, ListsThatOutrunTheirRowsScrollByTheBarAndTheWheel)
{
    const int32_t lh = Win_ListRowHeight(), rows = 7, ht = 2 * WIN_LIST_FIRST_ROW + rows * lh;
    HWND list = Win_CreateWindow(0, "ListBox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY, 10, 10, 200, ht,
                                 main, 77, nullptr);
    HWND plain = Win_CreateWindow(0, "ListBox", "", WS_CHILD | WS_VISIBLE | LBS_NOTIFY, 10, 200, 200, ht, main, 78,
                                  nullptr);
    ASSERT_NE(list, 0u);
    RECT bar{}, thumb{};
    for (int32_t i = 0; i < 30; ++i) {
        const std::string text = "file " + std::to_string(i);
        Win_SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        Win_SendMessage(plain, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        // No bar while every row fits.
        if (i == rows - 1) EXPECT_FALSE(Win_ListScrollBar(list, &bar, &thumb));
    }
    EXPECT_FALSE(Win_ListScrollBar(plain, &bar, &thumb));  // a list declared without one
    ASSERT_TRUE(Win_ListScrollBar(list, &bar, &thumb));
    EXPECT_EQ(bar.right - bar.left, WIN_LIST_BAR_WIDTH);
    EXPECT_EQ(bar.right, 200 - WIN_LIST_FIRST_ROW);
    // Painted: the thumb's face and the arrows' glyphs where the bar is, no row's highlight under it.
    Win_SendMessage(list, LB_SETCURSEL, 0, 0);
    EXPECT_GT(PaintedPixels(list, Win_GetSysColor(COLOR_BTNFACE), bar.left, bar.top, bar.right, bar.bottom), 100);
    EXPECT_GT(PaintedPixels(list, Win_GetSysColor(COLOR_BTNTEXT), bar.left, bar.top, bar.right, bar.bottom), 10);
    EXPECT_EQ(PaintedPixels(list, Win_GetSysColor(COLOR_HIGHLIGHT), bar.left, bar.top, bar.right, bar.bottom), 0);
    Win_SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);

    const int32_t x = (bar.left + bar.right) / 2, maxTop = 30 - rows;
    auto press = [&](int32_t y) {
        Win_SendMessage(list, WM_LBUTTONDOWN, 1, MAKELPARAM(x, y));
        Win_SendMessage(list, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    };
    auto top = [&] { return static_cast<int32_t>(Win_SendMessage(list, LB_GETTOPINDEX, 0, 0)); };
    press(bar.bottom - 2);  // the down arrow
    EXPECT_EQ(top(), 1);
    press(bar.top + 2);  // the up arrow
    EXPECT_EQ(top(), 0);
    press(bar.top + 2);  // no further than the first row
    EXPECT_EQ(top(), 0);
    ASSERT_TRUE(Win_ListScrollBar(list, &bar, &thumb));
    press(thumb.bottom + 2);  // the track below the thumb: a page
    EXPECT_EQ(top(), rows);
    ASSERT_TRUE(Win_ListScrollBar(list, &bar, &thumb));
    press(thumb.top - 2);  // above it: a page back
    EXPECT_EQ(top(), 0);
    // The thumb taken and dragged past the bar's end stops at the last page, and back at the first.
    ASSERT_TRUE(Win_ListScrollBar(list, &bar, &thumb));
    Win_SendMessage(list, WM_LBUTTONDOWN, 1, MAKELPARAM(x, thumb.top + 3));
    EXPECT_EQ(Win_GetCapture(), list);
    Win_SendMessage(list, WM_MOUSEMOVE, 1, MAKELPARAM(x, bar.bottom + 40));
    EXPECT_EQ(top(), maxTop);
    ASSERT_TRUE(Win_ListScrollBar(list, &bar, &thumb));
    EXPECT_EQ(thumb.bottom, bar.bottom - WIN_LIST_BAR_WIDTH);
    Win_SendMessage(list, WM_MOUSEMOVE, 1, MAKELPARAM(x, bar.top + WIN_LIST_BAR_WIDTH + 3));
    EXPECT_EQ(top(), 0);
    Win_SendMessage(list, WM_LBUTTONUP, 0, MAKELPARAM(x, 0));
    EXPECT_EQ(Win_GetCapture(), 0u);
    Win_SendMessage(list, WM_MOUSEMOVE, 0, MAKELPARAM(x, bar.bottom));  // released: no more dragging
    EXPECT_EQ(top(), 0);
    EXPECT_EQ(Win_SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR);

    // Six notches towards the user: row 18 at the top; half notches add up; never past the end.
    for (int32_t i = 0; i < 6; ++i) Win_SendMessage(list, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
    EXPECT_EQ(top(), 18);
    Win_SendMessage(list, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA / 2), 0);
    EXPECT_EQ(top(), 18);
    Win_SendMessage(list, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA / 2), 0);
    EXPECT_EQ(top(), 15);
    Win_SendMessage(list, WM_MOUSEWHEEL, MAKEWPARAM(0, -3 * WHEEL_DELTA), 0);
    EXPECT_EQ(top(), 24 < maxTop ? 24 : maxTop);
    Win_SendMessage(list, WM_MOUSEWHEEL, MAKEWPARAM(0, 6 * WHEEL_DELTA), 0);
    EXPECT_EQ(top(), 5);
    // A click on the third row shown selects file 7.
    const int32_t y = WIN_LIST_FIRST_ROW + 2 * lh + lh / 2;
    Win_SendMessage(list, WM_LBUTTONDOWN, 1, MAKELPARAM(20, y));
    Win_SendMessage(list, WM_LBUTTONUP, 0, MAKELPARAM(20, y));
    char text[32] = "";
    Win_SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(Win_SendMessage(list, LB_GETCURSEL, 0, 0)),
                    reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "file 7");

    // A dropped list of more items than it shows: its bar, the wheel, and a press on a row after it.
    HWND combo = Win_CreateWindow(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 300, 20, 150, 120, main,
                                  83, nullptr);
    for (int32_t i = 0; i < 20; ++i) {
        const std::string choice = "choice " + std::to_string(i);
        Win_SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice.c_str()));
    }
    Win_SendMessage(combo, CB_SHOWDROPDOWN, 1, 0);
    RECT box{};
    Win_GetWindowRect(combo, &box);
    HWND dropped = Win_WindowFromPoint(POINT{box.left + 10, box.bottom + 5});
    ASSERT_NE(dropped, main);
    ASSERT_TRUE(Win_ListScrollBar(dropped, &bar, &thumb));
    Win_SendMessage(dropped, WM_LBUTTONDOWN, 1, MAKELPARAM((bar.left + bar.right) / 2, bar.bottom - 2));
    EXPECT_EQ(Win_SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), 1);  // the bar's press closes nothing
    Win_SendMessage(dropped, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
    EXPECT_EQ(Win_SendMessage(dropped, LB_GETTOPINDEX, 0, 0), 4);
    Win_SendMessage(dropped, WM_LBUTTONDOWN, 1, MAKELPARAM(10, WIN_LIST_FIRST_ROW + lh / 2));
    Win_PumpMessages();
    EXPECT_EQ(Win_SendMessage(combo, CB_GETCURSEL, 0, 0), 4);
    EXPECT_EQ(Win_SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), 0);
}

// A radio button is round (its box's corners keep the face colour) with a round mark; a message
// box's icon is a picture (the stop icon red), not the word that names it.
TEST_F(DialogTest, RadioButtonsAreRoundAndIconsArePictures)
{
    HWND radio = Win_CreateWindow(0, "Button", "Choice", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 10, 10, 100, 16,
                                  main, 81, nullptr);
    ASSERT_NE(radio, 0u);
    Win_SendMessage(radio, BM_SETCHECK, BST_CHECKED, 0);
    const int32_t top = (16 - 12) / 2;
    EXPECT_EQ(PaintedPixels(radio, Win_GetSysColor(COLOR_BTNFACE), 0, top, 1, top + 1), 1);  // a corner
    EXPECT_EQ(PaintedPixels(radio, Win_GetSysColor(COLOR_BTNFACE), 11, top + 11, 12, top + 12), 1);
    EXPECT_EQ(PaintedPixels(radio, Win_GetSysColor(COLOR_WINDOWTEXT), 5, top + 5, 7, top + 7), 4);  // the mark

    HWND icon = Win_CreateWindow(0, "Static", "error", WS_CHILD | WS_VISIBLE | SS_ICON, 10, 40, 32, 32, main, 82,
                                 nullptr);
    ASSERT_NE(icon, 0u);
    EXPECT_GT(PaintedPixels(icon, RGB(0xE0, 0x20, 0x20)), 300);
    EXPECT_EQ(PaintedPixels(icon, Win_GetSysColor(COLOR_WINDOWTEXT)), 0);  // no text
    for (const char* kind : {"question", "warning", "information"}) {
        Win_SetWindowText(icon, kind);
        EXPECT_LT(PaintedPixels(icon, Win_GetSysColor(COLOR_BTNFACE)), 32 * 32 * 3 / 4) << kind;
    }
}

}  // namespace

namespace {

HWND g_seenBox;

void AnswerBoxTick(HWND, UINT, uintptr_t, uint32_t)
{
    // A player answers a box only while one is up.
    HWND box = Win_GetOpenMessageBox();
    if (!box) return;
    g_seenBox = box;
    HWND f = Win_GetFocus();
    Win_PostMessage(f, WM_CHAR, 'y', (LPARAM)0xC0000001u);  // plain mnemonic of "&Yes"
}

TEST_F(DialogTest, OpenMessageBoxIsKnownWhileItWaits)
{
    EXPECT_EQ(Win_GetOpenMessageBox(), 0u);
    uintptr_t t = Win_SetTimer(0, 0, 25, AnswerBoxTick);
    g_seenBox = 0;
    EXPECT_EQ(Win_MessageBox(main, "Continue?", "Question", MB_YESNO | MB_ICONQUESTION), IDYES);
    EXPECT_NE(g_seenBox, 0u);
    EXPECT_FALSE(Win_IsWindow(g_seenBox));
    EXPECT_EQ(Win_GetOpenMessageBox(), 0u);
    Win_KillTimer(0, t);
}

}  // namespace
