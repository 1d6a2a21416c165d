// Field readers on valid, invalid and out-of-range input (message, error box, refocus, false),
// the writers' texts, and the refocus protocol in a dialog driven by typed keys.
#include <cstdio>
#include <string>
#include <vector>

#include "app/app_init.h"
#include "core/records/csys_record.h"
#include "core/records/material_record.h"
#include "core/records/text_record.h"
#include "input/dialog_fields.h"
#include "input_fixture.h"

namespace {

// Checks how dialog fields are read, refused and written, with FieldsProc serving as the procedure
// of both the fixture's modeless dialog and the modal one in the last test. A reader that refuses
// its input stores nothing and queues a focus request; handling that request moves the focus back
// and queues a confirmation, after which the leave check is armed. The direct tests play this
// exchange by hand through TakeFocusRequest, while the typed session lets the modal loop do it.
// The globals carry the accepted values and the trace of re-checks out of the procedure, so they
// must be cleared before use.
std::vector<std::string> g_trace;
double g_real;
int32_t g_count;

// A dialog procedure that keeps the toolkit's protocol.
intptr_t FieldsProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: Dlg_InitPlacement(dlg, 0, 2); return 1;
    case WM_COMMAND:
        // The hook sees each command before the procedure acts on it, OK and Cancel included.
        Dlg_CommandHook(dlg, msg, w, l);
        if (LOWORD(w) == IDOK) {
            double real = 0;
            int32_t count = 0;
            // The short circuit stops at the first refusal, so one press of OK raises one error
            // box at most. Returning here keeps the dialog open with both globals untouched; they
            // are set together once both fields have been accepted.
            if (!Dlg_GetReal(dlg, 10001, &real) || !Dlg_GetIntInRange(1, 100, dlg, 10002, &count)) return 1;
            g_real = real;
            g_count = count;
            Win_EndDialog(dlg, IDOK);
        } else if (LOWORD(w) == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        }
        return 1;
    // The word parameter is the control to focus and the long one the stage: 0 for the request, 1
    // for the confirmation that follows.
    case WM_DLG_FOCUS_FIELD: Dlg_FocusField(dlg, (int32_t)w, l); return 1;
    case WM_DLG_FIELD_LEFT:
        // Both conditions guard against a loop of boxes: while a refocus is pending the check is
        // not armed, and a focus that has gone outside the dialog is no reason to judge the field.
        if (Dlg_CheckArmed() && Dlg_FocusInside(dlg)) {
            g_trace.push_back("recheck");
            int32_t count = 0;
            // The result is not needed, since on bad input the reader itself prints the message
            // and asks for the focus again.
            Dlg_GetIntInRange(1, 100, dlg, 10002, &count);
        }
        return 1;
    }
    return 0;
}

// Gives each test a live dialog made from template 7001 without a modal loop, so messages queued
// by the readers stay there until the test takes them.
class FieldsTest : public InputTest {
protected:
    HWND dlg = 0;
    void SetUp() override
    {
        InputTest::SetUp();
        // The trace is a global and would otherwise keep entries from an earlier test in the same
        // process.
        g_trace.clear();
        dlg = Win_CreateDialog(0, Res_FindDialog(7001), FieldsProc, 0);
        ASSERT_NE(dlg, 0u);
    }
    // The focus request the reader left in the queue, handled as the dialog handles it.
    bool TakeFocusRequest(int32_t id)
    {
        MSG m;
        // The filter takes this one message and leaves anything else in the queue.
        if (!Win_PeekMessage(&m, dlg, WM_DLG_FOCUS_FIELD, WM_DLG_FOCUS_FIELD, PM_REMOVE)) return false;
        if ((int32_t)m.wParam != id || m.lParam != 0) return false;
        EXPECT_FALSE(Dlg_CheckArmed()) << "leaving the field must not re-check it before the refocus";
        // Dispatching runs FieldsProc, whose call of Dlg_FocusField sets the focus and queues the
        // second message with 1 in lParam.
        Win_DispatchMessage(&m);
        // The confirmation follows the focus change.
        if (!Win_PeekMessage(&m, dlg, WM_DLG_FOCUS_FIELD, WM_DLG_FOCUS_FIELD, PM_REMOVE) || m.lParam != 1) return false;
        Win_DispatchMessage(&m);
        // True only when both stages arrived in order for the expected control and the check ended
        // up armed.
        return Dlg_CheckArmed();
    }
};

// The number is a long to match %ld, so an int literal such as 3 is converted at the call.
std::string Format(const char* fmt, const char* a, long b)
{
    char buf[200];
    std::snprintf(buf, sizeof buf, fmt, a, b);
    return buf;
}

// The order counts: values up to REAL_RANGE are read as doubles from field 10001, later ones as
// integers from 10002. A new real reader has to go before INT.
enum Reader { REAL, REAL_NONZERO, REAL_RANGE, INT, INT_RANGE, CSYS_ID, NEW_MATERIAL_ID };

struct ReaderCase {
    Reader reader;
    const char* text;
    bool ok;
    double value;         // when ok
    // A final '*' means that just the text before it must match the start of the line.
    std::string message;  // when refused: the line printed ("" for none)
};

TEST_F(FieldsTest, ReadersAcceptRefuseAndRefocus)
{
    // Makes material 3 exist, so 3 is refused as a new id while 4 is free.
    MaterialRecord m{};
    ASSERT_TRUE(Put(DBT_MATERIAL, 1, 3, &m));
    // The type names come from the application, so the expected messages follow its wording.
    const std::string csys = App_EntityTypeName(DBT_CSYS), matl = App_EntityTypeName(DBT_MATERIAL);
    ASSERT_FALSE(csys.empty());
    // Blank text counts as 0, which a plain reader accepts but the non-zero reader and the range 1
    // to 100 refuse. Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. The integer limit
    // is applied before rounding, since 2147483647.4 is refused although it would round to
    // 2147483647. From "12..Steel" just the number ahead of the two dots is used.
    const ReaderCase cases[] = {
        {REAL, "", true, 0.0, ""},
        {REAL, "1.5*2", true, 3.0, ""},
        {REAL, "12..Steel", true, 12.0, ""},
        {REAL, "9.99e30", true, 9.99e30, ""},
        {REAL, "-9.99E30", true, -9.99e30, ""},
        {REAL, "abc", false, 0, "Invalid Calculator Function ( ABC ) )."},
        {REAL, "1e31", false, 0, "1E+31 is not within Allowable Range ( -9.99E+30 to 9.99E+30 )."},
        {REAL, "LOG(-1)", false, 0, "Invalid Value ( *"},
        {REAL, "ASIN(1.5)", false, 0, "Invalid Value ( *"},
        {REAL, "EXP(800)", false, 0, "Invalid Value ( *"},
        {REAL_NONZERO, "", false, 0, "Value must not be Zero."},
        {REAL_NONZERO, "1-1", false, 0, "Value must not be Zero."},
        {REAL_NONZERO, "0.5", true, 0.5, ""},
        {REAL_RANGE, "10", true, 10.0, ""},
        {REAL_RANGE, "0", true, 0.0, ""},
        {REAL_RANGE, "10.5", false, 0, "10.5 is not within Allowable Range ( 0 to 10 )."},
        {INT, "", true, 0, ""},
        {INT, "-2.5", true, -3, ""},
        {INT, "2.5", true, 3, ""},
        {INT, "2147483647", true, 2147483647.0, ""},
        {INT, "-2147483648", true, -2147483648.0, ""},
        {INT, "2147483648", false, 0, ""},
        {INT, "2147483647.4", false, 0, ""},
        {INT, "7..Steel", true, 7, ""},
        {INT, "x", false, 0, "Invalid Calculator Function ( X ) )."},
        {INT_RANGE, "100", true, 100, ""},
        {INT_RANGE, "101", false, 0, "Specified Value 101 is not within Allowable Range ( 1 to 100 )."},
        {INT_RANGE, "", false, 0, "Specified Value 0 is not within Allowable Range ( 1 to 100 )."},
        {CSYS_ID, "0", true, 0, ""},
        {CSYS_ID, "2", true, 2, ""},
        {CSYS_ID, "3", false, 0, Format("%s %ld Does Not Exist.", csys.c_str(), 3)},
        {CSYS_ID, "100000000", false, 0, "Specified Value 100000000 is not within Allowable Range ( 0 to 99999999 )."},
        {NEW_MATERIAL_ID, "4", true, 4, ""},
        {NEW_MATERIAL_ID, "3", false, 0, Format("%s %ld Already Exists.", matl.c_str(), 3)},
        {NEW_MATERIAL_ID, "0", false, 0, "Specified Value 0 is not within Allowable Range ( 1 to 99999999 )."},
    };
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(std::string("reader ") + std::to_string(c.reader) + " text \"" + c.text + "\"");
        const int32_t id = c.reader <= REAL_RANGE ? 10001 : 10002;
        Win_SetDlgItemText(dlg, id, c.text);
        const int32_t lines = Msg_LineCount(), boxes = Win_HeadlessAnswerCount();
        // No row expects -777, so finding it afterwards shows that the reader did not write to its
        // output.
        double real = -777;
        int32_t integer = -777;
        bool ok = false;
        switch (c.reader) {
        case REAL: ok = Dlg_GetReal(dlg, id, &real); break;
        case REAL_NONZERO: ok = Dlg_GetRealNonZero(dlg, id, &real); break;
        case REAL_RANGE: ok = Dlg_GetRealInRange(0.0, 10.0, dlg, id, &real); break;
        case INT: ok = Dlg_GetInt(dlg, id, &integer); break;
        case INT_RANGE: ok = Dlg_GetIntInRange(1, 100, dlg, id, &integer); break;
        // A first argument of 0 asks for an id that exists, 1 in the next case for one still free.
        case CSYS_ID: ok = Dlg_GetEntityId(0, DBT_CSYS, 1, dlg, id, &integer); break;
        case NEW_MATERIAL_ID: ok = Dlg_GetEntityId(1, DBT_MATERIAL, 1, dlg, id, &integer); break;
        }
        // A double holds any 32-bit integer exactly, so one comparison serves both kinds of
        // reader.
        const double got = c.reader <= REAL_RANGE ? real : integer;
        EXPECT_EQ(ok, c.ok);
        char text[DLG_TEXT_SIZE];
        Win_GetDlgItemText(dlg, id, text, sizeof text);
        EXPECT_STREQ(text, c.text) << "the field keeps the user's text";
        if (c.ok) {
            EXPECT_EQ(got, c.value);
            EXPECT_EQ(Msg_LineCount(), lines);
            MSG m;
            // Looks without removing: accepted input must not ask for the focus.
            EXPECT_FALSE(Win_PeekMessage(&m, dlg, WM_DLG_FOCUS_FIELD, WM_DLG_FOCUS_FIELD, PM_NOREMOVE));
            continue;
        }
        EXPECT_EQ(got, -777) << "nothing is stored";
        // Integers beyond 32 bits are refused silently, yet the focus request below is still
        // expected for them.
        if (c.message.empty()) {
            EXPECT_EQ(Msg_LineCount(), lines) << "refused without a message";
            EXPECT_EQ(Win_HeadlessAnswerCount(), boxes);
        } else {
            // Searching backwards from position 0 can match at the very start or not at all, which
            // makes it a prefix test.
            if (c.message.back() == '*')
                EXPECT_EQ(LastLine().rfind(c.message.substr(0, c.message.size() - 1), 0), 0u) << LastLine();
            else EXPECT_EQ(LastLine(), c.message);
            EXPECT_EQ(LastLineFlags() & MSGF_ERROR, MSGF_ERROR);
            EXPECT_EQ(Win_HeadlessAnswerCount(), boxes + 1) << "one error box";
        }
        // Also empties the queue, so a request left by this row cannot be mistaken for one from
        // the next.
        EXPECT_TRUE(TakeFocusRequest(id));
        EXPECT_EQ(Win_GetFocus(), Win_GetDlgItem(dlg, id));
        // The start is preset to 99, so reading 0 shows that the control really reported a
        // selection.
        uint32_t from = 99, to = 0;
        Win_SendDlgItemMessage(dlg, id, EM_GETSEL, (WPARAM)&from, (LPARAM)&to);
        EXPECT_EQ(from, 0u);
        EXPECT_EQ(to, (uint32_t)strlen(c.text)) << "the whole text is selected";
    }
}

TEST_F(FieldsTest, TextBlankRadioAndListReaders)
{
    // A known text shows whether a failed read leaves the caller's buffer alone.
    char buf[DLG_TEXT_SIZE] = "kept";
    EXPECT_EQ(Dlg_GetText(dlg, 10004, buf, sizeof buf), 0);  // list box without selection
    EXPECT_STREQ(buf, "kept");
    EXPECT_EQ(Dlg_GetText(dlg, 4242, buf, sizeof buf), 0);  // no such control
    EXPECT_STREQ(buf, "kept");
    Win_SendDlgItemMessage(dlg, 10004, LB_ADDSTRING, 0, (LPARAM) "5..Plate");
    Win_SendDlgItemMessage(dlg, 10004, LB_SETCURSEL, 0, 0);
    EXPECT_EQ(Dlg_GetText(dlg, 10004, buf, sizeof buf), 8);
    EXPECT_STREQ(buf, "5..Plate");
    int32_t v = 0;
    // The integer reader works on the selected line of a list box too, again using the part ahead
    // of the dots.
    EXPECT_TRUE(Dlg_GetInt(dlg, 10004, &v));
    EXPECT_EQ(v, 5);

    Win_SetDlgItemText(dlg, 10001, "  \t ");
    EXPECT_TRUE(Dlg_IsBlank(dlg, 10001));
    Win_SetDlgItemText(dlg, 10001, "");
    EXPECT_FALSE(Dlg_GetTextNonBlank(dlg, 10001, buf, sizeof buf));
    EXPECT_EQ(LastLine(), "Invalid Entry. Field must not be Blank.");
    EXPECT_TRUE(TakeFocusRequest(10001));
    Win_SetDlgItemText(dlg, 10001, "x");
    EXPECT_TRUE(Dlg_GetTextNonBlank(dlg, 10001, buf, sizeof buf));

    // A checked but disabled button counts as nothing checked.
    Win_CheckRadioButton(dlg, 10010, 10012, 10011);
    // The answer is the offset from the first button of the group, here 10011 - 10010 = 1.
    EXPECT_EQ(Dlg_GetRadio(dlg, 10010, 10012, -1), 1);
    Win_EnableWindow(Win_GetDlgItem(dlg, 10011), false);
    const int32_t lines = Msg_LineCount();
    // A default of 0 or more is returned quietly when nothing counts as checked. With -1, as
    // below, a choice is compulsory: the message appears and the focus goes to the first button of
    // the group.
    EXPECT_EQ(Dlg_GetRadio(dlg, 10010, 10012, 2), 2);
    EXPECT_EQ(Msg_LineCount(), lines);
    EXPECT_EQ(Dlg_GetRadio(dlg, 10010, 10012, -1), -1);
    EXPECT_EQ(LastLine(), "You must select one of the available options.");
    EXPECT_TRUE(TakeFocusRequest(10010));
}

TEST_F(FieldsTest, ComboTitlesByQuote)
{
    Win_SendDlgItemMessage(dlg, 10003, CB_ADDSTRING, 0, (LPARAM) "3..Steel");
    Win_SendDlgItemMessage(dlg, 10003, CB_ADDSTRING, 0, (LPARAM) "4..Steel 2");
    Win_SendDlgItemMessage(dlg, 10003, CB_ADDSTRING, 0, (LPARAM) "9 no title");
    // A leading double quote asks for the whole title without regard to case, the closing quote
    // being optional, so "Steel finds 3 and not 4. A single quote accepts any part of a title:
    // 'EEL 2 fits one line, but 'Steel fits two and is refused with the number found.
    struct {
        const char* text;
        bool ok;
        int32_t value;
        const char* message;
    } cases[] = {
        {"\"Steel", true, 3, ""},
        {"\"steel 2\"", true, 4, ""},
        {"'EEL 2", true, 4, ""},
        {"'Steel", false, 0, "2 entries found with title 'Steel. You must specify a unique title."},
        {"\"Iron", false, 0, "No entries found with title \"Iron."},
        {"\"", false, 0, "No entries found with title \"."},
        {"4", true, 4, ""},
    };
    for (const auto& c : cases) {
        Win_SetDlgItemText(dlg, 10003, c.text);
        int32_t v = -1;
        EXPECT_EQ(Dlg_GetInt(dlg, 10003, &v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        } else {
            EXPECT_EQ(LastLine(), c.message) << c.text;
            MSG m;
            EXPECT_TRUE(Win_PeekMessage(&m, dlg, WM_DLG_FOCUS_FIELD, WM_DLG_FOCUS_FIELD, PM_REMOVE)) << c.text;
            Win_DispatchMessage(&m);
            // Lets the confirmation queued by the dispatch run, so the next row begins with no
            // focus message waiting.
            Win_PumpMessages();
        }
    }
}

TEST_F(FieldsTest, WritersFormatTheUsualWay)
{
    char buf[DLG_TEXT_SIZE];
    Dlg_SetInt(dlg, 10001, -42);
    Win_GetDlgItemText(dlg, 10001, buf, sizeof buf);
    EXPECT_STREQ(buf, "-42");
    Dlg_SetReal(dlg, 10001, 1.5, 10, 7);
    Win_GetDlgItemText(dlg, 10001, buf, sizeof buf);
    double back = 0;
    // The value is read back instead of comparing the text, so the test does not depend on the
    // chosen notation.
    EXPECT_TRUE(Dlg_GetReal(dlg, 10001, &back));
    EXPECT_EQ(back, 1.5) << buf;
    char title[DLG_TITLE_CHARS + 1] = "   ";
    Dlg_SetTitle(dlg, 10001, title);
    // A blank title is replaced in the caller's buffer as well, which is why the array is writable
    // and has room for a full title.
    EXPECT_STREQ(title, "Untitled");
    Dlg_SetIdText(dlg, 10001, 7, "Flange");
    Win_GetDlgItemText(dlg, 10001, buf, sizeof buf);
    EXPECT_STREQ(buf, "7..Flange");

    CsysRecord c{};
    std::snprintf(c.title, sizeof c.title, "Local");
    ASSERT_TRUE(Put(DBT_CSYS, 1, 5, &c));
    MaterialRecord m{};
    ASSERT_TRUE(Put(DBT_MATERIAL, 1, 3, &m));
    TextRecord t{};
    // Carriage return and line feed each become a dot and the title is cut after 25 characters: 10
    // for "First line", 2 dots, and 13 for "Second line o".
    std::snprintf(t.text, sizeof t.text, "First line\r\nSecond line of a long text");
    ASSERT_TRUE(Put(DBT_TEXT, 1, 2, &t));
    struct {
        int32_t type, id;
        const char* want;
    } titles[] = {
        {DBT_CSYS, 0, "0..Global Rectangular"},
        {DBT_CSYS, 2, "2..Global Spherical"},
        {DBT_CSYS, 5, "5..Local"},
        {DBT_MATERIAL, 3, "3..Untitled"},
        {DBT_TEXT, 2, "2..First line..Second line o"},
        {DBT_NODE, 12, "12"},
    };
    for (const auto& e : titles) {
        ASSERT_TRUE(Dlg_FormatEntityTitle(buf, e.type, 1, e.id)) << e.want;
        EXPECT_STREQ(buf, e.want);
    }
    // For a missing entity the buffer must keep what it held, so callers cannot count on it being
    // cleared.
    std::snprintf(buf, sizeof buf, "unchanged");
    EXPECT_FALSE(Dlg_FormatEntityTitle(buf, DBT_MATERIAL, 1, 4));
    EXPECT_STREQ(buf, "unchanged");

    Dlg_SetCoordLabels(dlg, 10020, 10021, 10022, 1, false);
    const char* cyl[] = {"R", "T", "Z"};
    for (int32_t i = 0; i < 3; i++) {
        Win_GetDlgItemText(dlg, 10020 + i, buf, sizeof buf);
        EXPECT_STREQ(buf, cyl[i]);
    }
    // An ampersand in the first label makes the new labels carry one too, as the third shows with
    // "&P"; the plain labels before it gave a plain "Z".
    Win_SetDlgItemText(dlg, 10020, "&X");
    Dlg_SetCoordLabels(dlg, 10020, 10021, 10022, 2, false);
    Win_GetDlgItemText(dlg, 10022, buf, sizeof buf);
    EXPECT_STREQ(buf, "&P");
}

TEST_F(FieldsTest, RefocusProtocolInATypedSession)
{
    // The modal call below creates its own dialog from the same template, so the fixture's copy is
    // removed first.
    Win_DestroyWindow(dlg);
    // A wrong count, OK: the error box is closed with Enter, the field comes back with its text
    // selected, so typing replaces it. Leaving it with a wrong value again re-checks it.
    Type("2*3");
    Press(VK_TAB);
    Type("500");
    Press(VK_RETURN);  // OK: refused
    Press(VK_RETURN);  // closes the error box
    Type("0");         // replaces the selected text
    Press(VK_TAB);     // leaving the field re-checks it: a second box
    Press(VK_RETURN);
    Type("50");
    Press(VK_RETURN);  // OK
    // Unlike in the direct reader tests, this count must not grow: the queued Return keys close
    // the boxes before an automatic answer is needed.
    const int32_t boxes = Win_HeadlessAnswerCount();
    g_real = g_count = 0;
    EXPECT_EQ(Dlg_Modal(0, 7001, FieldsProc), IDOK);
    EXPECT_EQ(g_real, 6.0);
    EXPECT_EQ(g_count, 50);
    // Exactly one entry: leaving the real field adds none, and leaving the count field with 0 adds
    // the one.
    EXPECT_EQ(g_trace, std::vector<std::string>{"recheck"});
    EXPECT_EQ(Win_HeadlessAnswerCount(), boxes) << "every box was answered by the typed keys";
    // The last message names 0 and not 500, so the second box came from the re-check and the final
    // 50 was accepted without another.
    EXPECT_EQ(LastLine(), "Specified Value 0 is not within Allowable Range ( 1 to 100 ).");
    EXPECT_TRUE(Dlg_CheckArmed());
}

}  // namespace
