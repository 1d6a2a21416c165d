// View Options, Quick Options and the level dialogs driven directly: the item table, the record
// bytes each store changes, Cancel after Apply, the popup styles and the contour level rules.
#include <cmath>
#include <cstddef>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/records/layer_record.h"
#include "core/records/view_record.h"
#include "platform/win/win_backend.h"
#include "platform/win/win_dialog.h"
#include "tests/views/views_fixture.h"
#include "views/view_dynamic_cut.h"
#include "views/cmd/view_layers_dlg.h"
#include "views/view_layers.h"
#include "views/view_levels.h"
#include "views/view_option_items.h"
#include "views/view_options.h"
#include "views/view_position.h"
#include "views/view_quick_options.h"

namespace {

// Keystrokes are queued, not handled at once. A test therefore presses the keys before it calls a
// modal dialog, and the dialog's message loop takes them in that order.
void ViewOptionsPress(uint32_t vk, uint32_t mods = 0) { WinNull_InputKeystroke(vk, mods); }
// Letters and digits go in as key codes, which equal the upper-case ASCII code: 'a' is 97 - 32 =
// 65, the A key without Shift. Other characters are sent as characters, because their ASCII code
// names another key: '.' is 46, which as a key code is Delete. So "100.5" becomes three digit
// keys, one character and one digit key.
void Type(const char* text)
{
    for (const char* p = text; *p; p++) {
        const char c = *p;
        if (c >= 'a' && c <= 'z') ViewOptionsPress(static_cast<uint32_t>(c - 32));
        else if (c >= 'A' && c <= 'Z') ViewOptionsPress(static_cast<uint32_t>(c), WINKEY_SHIFT);
        else if (c >= '0' && c <= '9') ViewOptionsPress(static_cast<uint32_t>(c));
        else WinNull_InputChar(static_cast<unsigned char>(c));
    }
}

// A span of bytes in ViewRecord: offset is the first byte and offset + size is the first byte
// after it.
struct Range {
    size_t offset, size;
};

// Every byte that differs lies in one of the ranges, and each range holds a difference.
void ExpectChangedOnly(const ViewRecord& before, const ViewRecord& after, const std::vector<Range>& ranges,
                       const std::string& what)
{
    // Comparing raw bytes instead of named fields also reveals a write to a field that the case
    // did not think of.
    const auto* a = reinterpret_cast<const uint8_t*>(&before);
    const auto* b = reinterpret_cast<const uint8_t*>(&after);
    // One flag per range, so the check runs both ways: no change outside the ranges, and no range
    // without a change.
    std::vector<bool> hit(ranges.size(), false);
    for (size_t i = 0; i < sizeof(ViewRecord); i++) {
        if (a[i] == b[i]) continue;
        bool inside = false;
        // The loop goes on after a match, so a byte that lies in two overlapping ranges marks both
        // as hit.
        for (size_t r = 0; r < ranges.size(); r++)
            if (i >= ranges[r].offset && i < ranges[r].offset + ranges[r].size) inside = hit[r] = true;
        EXPECT_TRUE(inside) << what << ": byte " << i << " changed";
    }
    // One differing byte is enough for a range: a double going from 1.0 to 2.5 differs in just two
    // of its eight bytes. A value equal to the stored one would fail here, so the cases must enter
    // values that are new to the record.
    for (size_t r = 0; r < ranges.size(); r++) EXPECT_TRUE(hit[r]) << what << ": range at " << ranges[r].offset;
}

// These helpers turn an item number into the bytes that item owns. The number is the one from the
// item table, not the position in the dialog's list.
Range DrawOf(int32_t i) { return {offsetof(ViewRecord, item_draw) + i, 1}; }
Range LabelOf(int32_t i) { return {offsetof(ViewRecord, item_label_mode) + i, 1}; }
Range ModeOf(int32_t i) { return {offsetof(ViewRecord, item_color_mode) + i, 1}; }
// Colours take two bytes per item, so the offset advances by two: item 9 owns bytes 18 and 19 of
// the array.
Range ColorOf(int32_t i) { return {offsetof(ViewRecord, item_color) + 2 * i, 2}; }

}  // namespace

// Drives the option dialogs in two ways. A modeless dialog held in dlg takes messages from Command
// and SelectItem, with the results read between steps; a modal one runs on keys queued beforehand.
// Tests that create a dialog themselves put it in dlg too, so that TearDown destroys it.
class ViewOptionsTest : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        // The dialog remembers its last category and item between openings, so without this reset
        // a test would start from the place the previous one left.
        View_OptionsReset();
    }
    void TearDown() override
    {
        // A test that destroys the dialog itself, or whose command ends it, must set dlg back to
        // 0, or the window would be destroyed a second time here.
        if (dlg != 0) Win_DestroyWindow(dlg);
        // The registered working copy belongs to the fixture or is a local of the test body, and
        // neither lasts beyond the test, so the registration is dropped.
        View_SetWorkingCopy(nullptr, 0);
        ViewsTest::TearDown();
    }
    // Stores view id (title "View id") and opens its window, which becomes the active one.
    static ViewRecord Open(int32_t id)
    {
        // The record starts uninitialised and View_InitDefault fills it in, so that call has to
        // come before the title is written.
        ViewRecord v;
        View_InitDefault(&v, 0);
        std::snprintf(v.title, sizeof v.title, "View %d", id);
        // EXPECT rather than ASSERT, because a fatal GoogleTest assertion needs a function
        // returning void and this one returns the record.
        EXPECT_TRUE(Put(DBT_VIEW, SET_MAIN, id, &v));
        // The window opened last sits in slot 0. Tests with two views therefore open 2 first and 1
        // last, which makes view 1 the active one and view 2 the other.
        EXPECT_TRUE(View_CreateWindow(0, true, 0, 0, 0, 0, v.title, true, 2, id));
        return v;
    }
    // Reads the record back from the database, so a check on the result sees what was really
    // stored and not what the dialog holds in its working copy.
    static ViewRecord Stored(int32_t id)
    {
        ViewRecord v{};
        EXPECT_TRUE(Get(DBT_VIEW, SET_MAIN, id, &v));
        return v;
    }
    // Opens dialog 96 modeless on the active view.
    void OpenOptions()
    {
        // The order matters: the record is read, then registered as the working copy, then the
        // dialog is created. The dialog gets no record through its creation parameter, which is 0.
        ASSERT_TRUE(View_ReadRecord(View_IdOfSlot(0), &work));
        View_SetWorkingCopy(&work, View_IdOfSlot(0));
        dlg = Win_CreateDialog(0, Res_FindDialog(96), View_OptionsDialogProc, 0);
        ASSERT_NE(dlg, 0u);
    }
    // Imitates the notification a control sends to its parent: the identifier in the low word, the
    // code in the high word and the control's handle in lParam. The message is sent, not posted,
    // so its effects are complete on return.
    void Command(int32_t id, uint32_t code = BN_CLICKED)
    {
        Win_SendMessage(dlg, WM_COMMAND, MAKEWPARAM(static_cast<uint32_t>(id), code),
                        static_cast<LPARAM>(Win_GetDlgItem(dlg, id)));
    }
    void SelectItem(int32_t category, int32_t position)
    {
        // Setting a radio button or a list selection by message does not notify the dialog, hence
        // the Command after each. The category goes first because the position counts within that
        // category's list: (2, 9) presses 14003 and then picks row 9.
        Win_CheckRadioButton(dlg, 14001, 14003, 14001 + category);
        Command(14001 + category);
        Win_SendDlgItemMessage(dlg, 18000, LB_SETCURSEL, static_cast<WPARAM>(position), 0);
        Command(18000, LBN_SELCHANGE);
    }
    // Tests the control's own style bit. The usual visibility call would also require the parent
    // windows to be shown.
    bool Visible(int32_t id) { return (Win_GetWindowLong(Win_GetDlgItem(dlg, id), GWL_STYLE) & WS_VISIBLE) != 0; }

    // 0 means that no dialog is open.
    HWND dlg = 0;
    // The record OpenOptions registers as the working copy. It is a member because the dialog goes
    // on using it after OpenOptions has returned.
    ViewRecord work{};
};

// Walks each category from position 0 until the table answers with a negative number, collecting
// the item numbers on the way.
TEST_F(ViewOptionsTest, ItemTableCoversEveryItemOnce)
{
    // The three lengths add up to 38 + 17 + 30 = 85, which is the 86 numbers 0 to 85 without 70.
    const int32_t sizes[3] = {38, 17, 30};
    // A multiset keeps duplicates, so an item listed in two categories shows up as a count of 2; a
    // plain set would hide it.
    std::multiset<int32_t> seen;
    for (int32_t c = 0; c < 3; c++) {
        int32_t p = 0;
        const char* label = nullptr;
        for (; View_OptionItem(c, p, &label) >= 0; p++) {
            ASSERT_NE(label, nullptr);
            EXPECT_GT(std::strlen(label), 0u);
            // Passes null for the label, which checks that the caller may ask for the item number
            // alone.
            seen.insert(View_OptionItem(c, p, nullptr));
        }
        EXPECT_EQ(p, sizes[c]) << c;
    }
    for (int32_t i = 0; i <= 85; i++) EXPECT_EQ(seen.count(i), i == 70 ? 0u : 1u) << i;
    // Together with the counts above, the total of 85 rules out item numbers beyond 85.
    EXPECT_EQ(seen.size(), 85u);
    // Anchors of the three lists and positions outside them.
    struct Anchor {
        int32_t category, position, item;
        const char* label;
    };
    const Anchor anchors[] = {{0, 0, 0, "Label Parameters"},
                              {0, 4, 24, "Curve - Mesh Size"},
                              {0, 37, 79, "Contact Segment"},
                              {1, 0, 22, "Free Edge and Face"},
                              {1, 16, 39, "Curve and Surface Accuracy"},
                              {2, 0, 40, "Post Titles"},
                              {2, 7, 80, "Contour Type"},
                              {2, 29, 65, "XY Curve 9"}};
    for (const Anchor& a : anchors) {
        const char* label = nullptr;
        EXPECT_EQ(View_OptionItem(a.category, a.position, &label), a.item);
        EXPECT_STREQ(label, a.label);
    }
    // A marker that has to survive the refused lookups: a position outside the table returns -1
    // and leaves the caller's label pointer alone.
    const char* untouched = "x";
    for (auto cp : {std::pair{0, 38}, {1, 17}, {2, 30}, {3, 0}, {-1, 0}, {0, -1}})
        EXPECT_EQ(View_OptionItem(cp.first, cp.second, &untouched), -1);
    EXPECT_STREQ(untouched, "x");
    ViewOptionLayout l;
    // The layout lookup must know the same items as the lists: a control layout for 0 to 85, and a
    // refusal for 70.
    for (int32_t i = 0; i <= 85; i++) EXPECT_EQ(View_OptionLayout(i, &l), i != 70) << i;
}

// Applies one item at a time with All Views checked and compares both stored records byte by byte.
// The changes stay in the records, so a later case starts from what the earlier ones left.
TEST_F(ViewOptionsTest, EachStoreChangesOnlyTheShownFieldsOfBothViews)
{
    ViewRecord second = Open(2);
    second.item_label_mode[38] = 3;  // a value the dialog must not overwrite in either view
    ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 2, &second));
    Open(1);
    // One edit of the dialog. label and mode are combo box positions; a null text leaves that edit
    // field as the dialog filled it. changed lists all bytes the edit may and must alter in both
    // views.
    struct Case {
        int32_t category, position;
        bool toggleCheck;
        int32_t label, mode;  // -1: leave
        const char* color;
        const char* value1;
        const char* value2;
        std::vector<Range> changed;
    };
    const std::vector<Case> cases = {
        {0, 11, true, 5, 3, "20", nullptr, nullptr, {DrawOf(9), LabelOf(9), ModeOf(9), ColorOf(9)}},
        {0, 0, false, 20, 2, nullptr, nullptr, nullptr, {LabelOf(0), ModeOf(0)}},
        {1, 15, true, -1, -1, nullptr, "2.5", nullptr, {DrawOf(38), {offsetof(ViewRecord, aspect_ratio), 8}}},
        {1, 1, true, -1, -1, nullptr, "50", nullptr, {DrawOf(23), {offsetof(ViewRecord, shrink_percent), 4}}},
        {1,
         16,
         false,
         2,
         1,
         nullptr,
         "1",
         "9",
         {LabelOf(39),
          ModeOf(39),
          {offsetof(ViewRecord, curve_error), 4},
          {offsetof(ViewRecord, surface_divisions), 1}}},
        {2,
         3,
         true,
         5,
         1,
         "30",
         "10",
         "300",
         {DrawOf(43), LabelOf(43), ModeOf(43), ColorOf(43), {offsetof(ViewRecord, anim_frames), 4}}},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.category) + "/" + std::to_string(c.position);
        // Read again for every case, because the previous case has already changed both records.
        const ViewRecord before1 = Stored(1), before2 = Stored(2);
        OpenOptions();
        // All Views makes Apply reach view 2 as well; without it the second comparison below would
        // find none of its ranges changed.
        Win_CheckDlgButton(dlg, 13500, 1);
        SelectItem(c.category, c.position);
        // Toggled rather than set, so the flag is sure to change whatever value the record holds.
        if (c.toggleCheck) Win_CheckDlgButton(dlg, 13001, !Win_IsDlgButtonChecked(dlg, 13001));
        if (c.label >= 0) Win_SendDlgItemMessage(dlg, 18501, CB_SETCURSEL, static_cast<WPARAM>(c.label), 0);
        if (c.mode >= 0) Win_SendDlgItemMessage(dlg, 18502, CB_SETCURSEL, static_cast<WPARAM>(c.mode), 0);
        if (c.color) Win_SetDlgItemText(dlg, 11501, c.color);
        if (c.value1) Win_SetDlgItemText(dlg, 10501, c.value1);
        if (c.value2) Win_SetDlgItemText(dlg, 10502, c.value2);
        Command(12505);  // Apply
        ExpectChangedOnly(before1, Stored(1), c.changed, what + " active");
        ExpectChangedOnly(before2, Stored(2), c.changed, what + " other");
        // The next case opens a new dialog, which starts from the record just stored.
        Win_DestroyWindow(dlg);
        dlg = 0;
    }
    // The item at category 1, position 15 is number 38, and its case leaves the label box alone.
    // View 2 must keep its 3 and view 1 its 1; copying the whole label setting from the active
    // view would have turned the 3 into a 1.
    EXPECT_EQ(Stored(2).item_label_mode[38], 3);
    EXPECT_EQ(Stored(1).item_label_mode[38], 1);
    // The All Views choice outlives the dialog that made it.
    EXPECT_TRUE(View_AllViews());
}

// Each case pairs a valid change, the toggled check box, with a number that is refused. The whole
// item must then stay unstored.
TEST_F(ViewOptionsTest, RefusedFieldsStoreNothingOfTheItem)
{
    Open(1);
    const ViewRecord before = Stored(1);
    struct Case {
        int32_t category, position, field;
        const char* text;
        const char* message;
    };
    // Most values lie one step outside their limit: 30589 above 30588, 1 below 2, 257 above 256,
    // 101 above 100 and 0 below 1.
    const Case cases[] = {
        {0, 11, 11501, "30589", "Specified Value 30589 is not within Allowable Range ( 0 to 30588 )."},
        {2, 9, 11501, "1", "Specified Value 1 is not within Allowable Range ( 2 to 256 )."},
        {2, 9, 11501, "257", "Specified Value 257 is not within Allowable Range ( 2 to 256 )."},
        {1, 1, 10501, "101", "101 is not within Allowable Range ( 0 to 100 )."},
        {2, 3, 10502, "0", "Specified Value 0 is not within Allowable Range ( 1 to 65535 )."},
    };
    for (const Case& c : cases) {
        OpenOptions();
        SelectItem(c.category, c.position);
        // This change is acceptable in itself. If the store wrote the flag before it checked the
        // number, the byte comparison below would reveal it.
        Win_CheckDlgButton(dlg, 13001, !Win_IsDlgButtonChecked(dlg, 13001));
        Win_SetDlgItemText(dlg, c.field, c.text);
        EXPECT_FALSE(View_ApplyOptionControls(dlg, true, true)) << c.text;
        EXPECT_EQ(LastLine(), c.message);
        const ViewRecord after = Stored(1);
        // One reference record serves all cases, since no refused case may alter it.
        EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0) << c.text;
        Win_DestroyWindow(dlg);
        dlg = 0;
    }
}

// Goes through the dialog's own behaviour: controls shown per item, a pair of limits entered the
// wrong way round, the double click, and the place remembered for the next opening.
TEST_F(ViewOptionsTest, OrderedPairsAndListsAndRememberedPlace)
{
    Open(1);
    OpenOptions();
    // First opening: category 0 with "Label Parameters" shown, its 77 fonts listed.
    EXPECT_EQ(Win_SendDlgItemMessage(dlg, 18000, LB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(Win_SendDlgItemMessage(dlg, 18501, CB_GETCOUNT, 0, 0), 77);
    EXPECT_FALSE(Visible(10501));
    SelectItem(2, 9);              // Contour/Criteria Levels: minimum 5, maximum 1 entered
    EXPECT_FALSE(Visible(12502));  // "# of Levels" has no palette button
    EXPECT_TRUE(Visible(12500));
    Win_SetDlgItemText(dlg, 10501, "5");
    Win_SetDlgItemText(dlg, 10502, "1");
    Command(12505);
    // The pair is put in order before it is stored. Slot 0 takes the larger value and slot 11 the
    // smaller, so entering 5 and 1 gives 5 in slot 0 and 1 in slot 11.
    EXPECT_EQ(Stored(1).contour_level_values[11], 1.0);
    EXPECT_EQ(Stored(1).contour_level_values[0], 5.0);
    SelectItem(1, 14);  // Symbols: no check box, 21 sizes
    EXPECT_FALSE(Visible(13001));
    EXPECT_EQ(Win_SendDlgItemMessage(dlg, 18501, CB_GETCOUNT, 0, 0), 21);
    // A double click toggles the check box of the item then shown.
    Win_SendDlgItemMessage(dlg, 18000, LB_SETCURSEL, 1, 0);
    // Row 1 was selected without a selection notification, so the double click has to show that
    // item first and then toggle its box. Otherwise the box of the item shown before would be hit,
    // and that one has none.
    Command(18000, LBN_DBLCLK);
    EXPECT_TRUE(Visible(13001));
    // The box shows the opposite of the stored flag, so the double click has changed the control
    // but not yet the record.
    EXPECT_EQ(Win_IsDlgButtonChecked(dlg, 13001), Stored(1).item_draw[23] ? 0 : 1);
    Win_DestroyWindow(dlg);
    dlg = 0;
    OpenOptions();  // the category of the last change, nothing selected after a category change
    // 14002 is 14001 plus category 1, the category selected last, and row 1 is the one that was
    // double-clicked.
    EXPECT_TRUE(Win_IsDlgButtonChecked(dlg, 14002));
    EXPECT_EQ(Win_SendDlgItemMessage(dlg, 18000, LB_GETCURSEL, 0, 0), 1);
    EXPECT_FALSE(Win_IsWindowEnabled(Win_GetDlgItem(dlg, 13500)));  // one window: no All Views
}

// Runs the real modal dialog twice on queued keys. The first run applies a change to both views
// and cancels it; the second confirms the same change.
TEST_F(ViewOptionsTest, CancelAfterApplyRestoresEveryOpenView)
{
    Open(2);
    Open(1);
    const ViewRecord v1 = Stored(1), v2 = Stored(2);
    // All Views on, the label prefix of "Label Parameters" toggled, Apply, then Cancel.
    ViewOptionsPress('V', WINKEY_ALT);
    ViewOptionsPress('X', WINKEY_ALT);
    ViewOptionsPress('A', WINKEY_ALT);
    ViewOptionsPress(VK_ESCAPE);
    // Returns once Escape has been taken from the queue. The Apply before it had already written
    // to the database, so Cancel has to put back both records and not merely drop the working
    // copy.
    View_OptionsDialog(0);
    const ViewRecord a1 = Stored(1), a2 = Stored(2);
    EXPECT_EQ(std::memcmp(&v1, &a1, sizeof v1), 0);
    EXPECT_EQ(std::memcmp(&v2, &a2, sizeof v2), 0);
    // The same with OK keeps the change in both.
    ViewOptionsPress('X', WINKEY_ALT);
    ViewOptionsPress(VK_RETURN);
    // Alt+V is not pressed in this run. View 2 changes all the same, because All Views is still on
    // from the cancelled run: Cancel restores the records, not that choice.
    View_OptionsDialog(0);
    EXPECT_NE(Stored(1).item_draw[0], v1.item_draw[0]);
    EXPECT_NE(Stored(2).item_draw[0], v2.item_draw[0]);
}

// Table of small scenarios on one view: setup edits a default record, run issues the command on
// the active view, and check reads the stored result.
TEST_F(ViewOptionsTest, QuickStylesAndPostToggles)
{
    struct Case {
        const char* name;
        // Plain function pointers suffice because the lambdas capture nothing; whatever a case
        // needs has to come through the record.
        void (*setup)(ViewRecord*);
        void (*run)();
        void (*check)(const ViewRecord&);
    };
    const Case cases[] = {
        {"hidden keeps full hidden",
         [](ViewRecord* v) {
             // Style 3 has to stay as it is, while the fill flag, item 25, is still cleared.
             v->display_style = 3;
             v->item_draw[25] = 1;
         },
         [] { View_QuickStyle(VIEW_QUICK_HIDDEN); },
         [](const ViewRecord& v) {
             EXPECT_EQ(v.display_style, 3);
             EXPECT_EQ(v.item_draw[25], 0);
         }},
        {"wireframe clears post styles of a GL view",
         [](ViewRecord* v) {
             v->render_mode = 1;
             v->deform_style = 2;
             v->contour_style = 1;
             v->item_draw[28] = 1;
         },
         [] { View_QuickStyle(VIEW_QUICK_WIREFRAME); },
         [](const ViewRecord& v) {
             EXPECT_EQ(v.deform_style, 0);
             EXPECT_EQ(v.contour_style, 0);
             EXPECT_EQ(v.item_draw[28], 0);
         }},
        {"solid fills zero light values",
         [](ViewRecord* v) {
             // A zero light value counts as not set and gets a default, 25 for the ambient part
             // and 1000 for the distance. The next case shows that values other than zero are
             // kept.
             v->ambient_percent = 0;
             v->light_distance = 0;
         },
         [] { View_QuickStyle(VIEW_QUICK_SOLID); },
         [](const ViewRecord& v) {
             EXPECT_EQ(v.display_style, 2);
             EXPECT_EQ(v.ambient_percent, 25.0f);
             EXPECT_EQ(v.light_distance, 1000.0f);
             EXPECT_EQ(v.item_draw[25], 1);
             EXPECT_EQ(v.item_draw[28], 1);
         }},
        {"solid keeps set light values",
         [](ViewRecord* v) {
             v->ambient_percent = 7;
             v->light_distance = 3;
         },
         [] { View_QuickStyle(VIEW_QUICK_SOLID); },
         [](const ViewRecord& v) {
             EXPECT_EQ(v.ambient_percent, 7.0f);
             EXPECT_EQ(v.light_distance, 3.0f);
         }},
        {"orientation sets directions",
         [](ViewRecord* v) {
             // Item 12 decides and item 10 follows it. Item 10 starts at 1 here, so a command that
             // flipped both on their own would wrongly turn it to 0.
             v->item_draw[12] = 0;
             v->item_draw[10] = 1;
         },
         [] { View_QuickStyle(VIEW_QUICK_ORIENTATION); },
         [](const ViewRecord& v) {
             EXPECT_EQ(v.item_draw[12], 1);
             EXPECT_EQ(v.item_draw[10], 1);
         }},
        {"orientation off clears directions",
         [](ViewRecord* v) {
             v->item_draw[12] = 1;
             v->item_draw[10] = 1;
         },
         [] { View_QuickStyle(VIEW_QUICK_ORIENTATION); },
         [](const ViewRecord& v) {
             EXPECT_EQ(v.item_draw[12], 0);
             EXPECT_EQ(v.item_draw[10], 0);
         }},
        {"rendered solid", [](ViewRecord* v) { v->render_mode = 0; },
         [] { View_QuickStyle(VIEW_QUICK_RENDERED_SOLID); },
         [](const ViewRecord& v) {
             EXPECT_EQ(v.render_mode, 1);
             EXPECT_EQ(v.item_draw[28], 1);
         }},
        {"shading sets ambient",
         [](ViewRecord* v) {
             v->item_draw[28] = 0;
             v->ambient_percent = 0;
         },
         [] { View_QuickStyle(VIEW_QUICK_SHADING); },
         [](const ViewRecord& v) {
             EXPECT_EQ(v.item_draw[28], 1);
             EXPECT_EQ(v.ambient_percent, 25.0f);
         }},
        {"shrink, offsets, mesh size, render toggle",
         [](ViewRecord* v) {
             // The four commands touch separate fields, so they can share one record. The start
             // values are mixed so that both directions occur: items 11 and 24 go from 1 to 0,
             // shrink and the render mode from 0 to 1.
             v->item_draw[23] = 0;
             v->item_draw[11] = 1;
             v->item_draw[24] = 1;
             v->render_mode = 0;
         },
         [] {
             View_QuickStyle(VIEW_QUICK_SHRINK);
             View_QuickStyle(VIEW_QUICK_OFFSETS);
             View_QuickStyle(VIEW_QUICK_MESH_SIZE);
             View_QuickStyle(VIEW_QUICK_RENDER);
         },
         [](const ViewRecord& v) {
             EXPECT_EQ(v.item_draw[23], 1);
             EXPECT_EQ(v.item_draw[11], 0);
             EXPECT_EQ(v.item_draw[24], 0);
             EXPECT_EQ(v.render_mode, 1);
         }},
        {"post toggles",
         [](ViewRecord* v) {
             // The start values alternate, so two of the toggles are seen switching off and two
             // switching on.
             v->item_draw[45] = 1;
             v->item_draw[41] = 0;
             v->item_draw[46] = 1;
             v->item_draw[47] = 0;
         },
         [] {
             View_ToggleUndeformed();
             View_ToggleActualDeform();
             View_ToggleFilledContours();
             View_ToggleAnimateContours();
         },
         [](const ViewRecord& v) {
             EXPECT_EQ(v.item_draw[45], 0);
             EXPECT_EQ(v.item_draw[41], 1);
             EXPECT_EQ(v.item_draw[46], 0);
             EXPECT_EQ(v.item_draw[47], 1);
         }},
    };
    Open(1);
    const ViewRecord fresh = Stored(1);
    for (const Case& c : cases) {
        // Starts from the untouched default record, so nothing a previous case set can influence
        // this one.
        ViewRecord v = fresh;
        c.setup(&v);
        ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 1, &v));
        c.run();
        SCOPED_TRACE(c.name);
        c.check(Stored(1));
    }
}

// Separates two rules that look alike with a single view: a quick style brings all views to the
// same value, whereas a post toggle flips the flag of each view on its own.
TEST_F(ViewOptionsTest, AllViewsStylesAgreeWhilePostTogglesFlipEachView)
{
    ViewRecord v2 = Open(2);
    v2.item_draw[25] = 1;
    v2.item_draw[45] = 0;
    ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 2, &v2));
    ViewRecord v1 = Open(1);
    // Both flags start out opposite to those of view 2, which is what makes copying and flipping
    // give different results.
    v1.item_draw[25] = 0;
    v1.item_draw[45] = 1;
    ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 1, &v1));
    View_QuickStyle(VIEW_QUICK_FILL);  // All Views off: only the active view
    EXPECT_EQ(Stored(1).item_draw[25], 1);
    EXPECT_EQ(Stored(2).item_draw[25], 1);
    // The second call takes view 1 back from 1 to 0. View 2 stays at 1 throughout, as All Views is
    // off.
    View_QuickStyle(VIEW_QUICK_FILL);
    EXPECT_EQ(Stored(2).item_draw[25], 1);
    View_SetAllViews(true);
    // View 1 is at 0 here, so both views get 1. Had each view flipped its own flag, view 2 would
    // have gone from 1 to 0.
    View_QuickStyle(VIEW_QUICK_FILL);  // the opposite of the active view's flag for both
    EXPECT_EQ(Stored(1).item_draw[25], 1);
    EXPECT_EQ(Stored(2).item_draw[25], 1);
    // All Views is still on, yet view 1 goes from 1 to 0 while view 2 goes from 0 to 1.
    View_ToggleUndeformed();
    EXPECT_EQ(Stored(1).item_draw[45], 0);
    EXPECT_EQ(Stored(2).item_draw[45], 1);
}

TEST_F(ViewOptionsTest, AnimationShapeStepsComeBackAfterTwo)
{
    // The first table flips bit 0 of the shape number and the second flips bit 1: shape 4 becomes
    // 5 in the first and 6 in the second. Flipping the same bit again gives the start value, which
    // the last two checks confirm.
    const int32_t positive[8] = {1, 0, 3, 2, 5, 4, 7, 6}, loadUnload[8] = {2, 3, 0, 1, 6, 7, 4, 5};
    for (int32_t s = 0; s < 8; s++) {
        EXPECT_EQ(View_PositiveOnlyShape(s), positive[s]) << s;
        EXPECT_EQ(View_LoadUnloadShape(s), loadUnload[s]) << s;
        EXPECT_EQ(View_PositiveOnlyShape(View_PositiveOnlyShape(s)), s);
        EXPECT_EQ(View_LoadUnloadShape(View_LoadUnloadShape(s)), s);
    }
}

// Works on a record in memory, without a window or a stored view. The buttons are pressed one
// after another on the same record, so later checks see the effect of the earlier buttons too.
TEST_F(ViewOptionsTest, QuickGroupButtons)
{
    ViewRecord v;
    View_InitDefault(&v, 0);
    // Kept from before the first button, as the reference for the items a button must leave alone.
    const ViewRecord fresh = v;
    View_QuickGroupButton(&v, 1, 12001);  // labels on, except the items whose labels are styles
    for (int32_t i : {2, 3, 7, 9, 79, 85}) EXPECT_EQ(v.item_label_mode[i], 1) << i;
    for (int32_t i : {0, 6, 10, 12, 24, 78, 40}) EXPECT_EQ(v.item_label_mode[i], fresh.item_label_mode[i]) << i;
    View_QuickGroupButton(&v, 1, 12006);  // geometry off
    for (int32_t i : {2, 3, 4, 5, 6, 27}) EXPECT_EQ(v.item_draw[i], 0) << i;
    // An item just outside the geometry group stays on, so the button does not simply clear a
    // whole block of numbers.
    EXPECT_EQ(v.item_draw[7], 1);
    View_QuickGroupButton(&v, 1, 12014);  // loads and constraints off
    for (int32_t i : {14, 21, 66, 73, 81, 85}) EXPECT_EQ(v.item_draw[i], 0) << i;
    EXPECT_EQ(v.item_draw[79], 1);
    View_QuickGroupButton(&v, 1, 12010);  // view colours, but not for load vectors
    EXPECT_EQ(v.item_color_mode[9], 1);
    EXPECT_EQ(v.item_color_mode[78], fresh.item_color_mode[78]);
    EXPECT_EQ(v.item_color_mode[40], fresh.item_color_mode[40]);
}

// Tests of the level dialogs. The caller's record is registered as the working copy and the dialog
// stores straight into it, so these tests check that record and not the database.
class ContourLevelsTest : public ViewOptionsTest {
protected:
    void OpenLevels(ViewRecord* v)
    {
        View_SetWorkingCopy(v, 1);
        dlg = Win_CreateDialog(0, Res_FindDialog(143), View_ContourLevelsProc, 0);
        ASSERT_NE(dlg, 0u);
    }
    // Row k has its level number in control 11000 + k and its value in 10500 + k. Two empty texts
    // take the row out of use.
    void Row(int32_t k, const char* level, const char* value)
    {
        Win_SetDlgItemText(dlg, 11000 + k, level);
        Win_SetDlgItemText(dlg, 10500 + k, value);
    }
};

TEST_F(ContourLevelsTest, RowsAreSortedAndEndsKept)
{
    ViewRecord v;
    View_InitDefault(&v, 0);
    // Slots 0 and 11 hold the upper and lower end and are not rows of the dialog, so storing the
    // rows must leave 99 and -4 in place.
    v.contour_level_values[0] = 99;
    v.contour_level_values[11] = -4;
    OpenLevels(&v);
    // The rows are entered out of order and row 3 is left empty. Storing closes the gap and sorts
    // by level: 7, 3, 5 become 3, 5, 7, and the values 10, 50, 20 move along as 50, 20, 10.
    Row(1, "7", "10");
    Row(2, "3", "50");
    Row(4, "5", "20");
    ASSERT_TRUE(View_StoreContourLevels(dlg, true));
    EXPECT_EQ(v.contour_level_count, 3);
    // Entries start at index 1; index 0 belongs to the upper end and carries level number 0.
    const int16_t numbers[4] = {0, 3, 5, 7};
    const double values[4] = {99, 50, 20, 10};
    for (int32_t k = 0; k < 4; k++) {
        EXPECT_EQ(v.contour_level_numbers[k], numbers[k]) << k;
        EXPECT_EQ(v.contour_level_values[k], values[k]) << k;
    }
    EXPECT_EQ(v.contour_level_values[11], -4);
    // The slot after the last entry is cleared, so no number from an earlier list lingers behind
    // the count.
    EXPECT_EQ(v.contour_level_numbers[4], 0);
}

TEST_F(ContourLevelsTest, RefusedRows)
{
    ViewRecord v;
    View_InitDefault(&v, 0);
    OpenLevels(&v);
    Row(1, "3", "10");
    Row(2, "5", "20");
    // Values have to fall as the level rises. Level 5 has 20, which is more than the 10 of level
    // 3.
    EXPECT_FALSE(View_StoreContourLevels(dlg, true));
    EXPECT_EQ(LastLine(), "Values for Level 5 must be less than for Level 3.");
    EXPECT_EQ(v.contour_level_count, 2);  // the sorted entries stay stored
    Row(1, "4", "30");
    Row(2, "4", "20");
    // Set to 0 so that the check below can tell the two refusals apart: a repeated level is
    // refused before the entries are stored, a wrong order of values after it.
    v.contour_level_count = 0;
    EXPECT_FALSE(View_StoreContourLevels(dlg, true));
    EXPECT_EQ(LastLine(), "Can Not Specify Level 4 more than one time.");
    EXPECT_EQ(v.contour_level_count, 0);
    const int32_t lines = Msg_LineCount();
    Command(12504);  // Reset Color: stored without the checks, the later row wins
    // No new message line, although the two rows still name level 4 twice.
    EXPECT_EQ(Msg_LineCount(), lines);
    EXPECT_EQ(v.contour_level_count, 1);
    // Row 1 gave 30 and row 2 gave 20 for the same level; one entry remains, with the 20 of row 2.
    EXPECT_EQ(v.contour_level_values[1], 20.0);
    EXPECT_EQ(v.contour_key_colors[1], 0x4018);
    // The two numbers directly outside the allowed 2 to 255.
    for (const char* level : {"1", "256"}) {
        Row(1, level, "1");
        Row(2, "", "");
        EXPECT_FALSE(View_StoreContourLevels(dlg, true));
        EXPECT_EQ(LastLine(), std::string("Specified Value ") + level + " is not within Allowable Range ( 2 to 255 ).");
    }
    Row(1, "", "");
    // No rows at all is a valid entry and leaves a count of 0.
    ASSERT_TRUE(View_StoreContourLevels(dlg, true));
    EXPECT_EQ(v.contour_level_count, 0);
    int16_t first[6];
    std::memcpy(first, v.contour_key_colors, sizeof first);
    Command(12516);
    Command(12516);  // Reverse twice: the first order again
    EXPECT_EQ(std::memcmp(first, v.contour_key_colors, sizeof first), 0);
    Command(12516);
    // After an odd number of reversals the first colour is the one that stood at index 5, so the
    // order of six entries is turned round.
    EXPECT_EQ(v.contour_key_colors[0], first[5]);
}

TEST_F(ContourLevelsTest, ContourOptionsEnableAndStore)
{
    ViewRecord v;
    View_InitDefault(&v, 0);
    v.item_label_mode[12] = 0;  // element shape "Line/Plane Only"
    v.item_label_mode[80] = 1;  // elemental
    v.item_draw[80] = 1;        // double-sided
    v.item_color_mode[80] = 1;  // level colours
    v.output_set = 1;
    View_SetWorkingCopy(&v, 1);
    EXPECT_FALSE(View_EditContourOptions(0, &v));  // headless Cancel: everything as it was
    EXPECT_EQ(v.item_color_mode[80], 1);
    // This dialog receives the record through its creation parameter as well, unlike the levels
    // dialog, which gets 0 there.
    dlg = Win_CreateDialog(0, Res_FindDialog(391), View_ContourOptionsProc, reinterpret_cast<LPARAM>(&v));
    ASSERT_NE(dlg, 0u);
    // Double-sided planar contours on a line/plane view: only Continuous.
    EXPECT_TRUE(Win_IsDlgButtonChecked(dlg, 14201));
    EXPECT_FALSE(Win_IsWindowEnabled(Win_GetDlgItem(dlg, 14202)));
    // A vector that the output set does not hold is refused; 0 is accepted.
    Win_SetDlgItemText(dlg, 19516, "77");
    EXPECT_FALSE(View_StoreContourOptions(dlg));
    EXPECT_NE(LastLine().find("77 Does Not Exist."), std::string::npos) << LastLine();
    Win_SetDlgItemText(dlg, 19516, "0");
    // Nodal: the discontinuity controls are disabled and the angle is not read.
    Win_CheckDlgButton(dlg, 13014, 1);
    // An angle outside the range on purpose. It must do no harm while its field is disabled, and
    // it stays in the field for the last check of this test.
    Win_SetDlgItemText(dlg, 10501, "500");
    Win_CheckRadioButton(dlg, 14001, 14002, 14001);
    // The radio buttons were set without a notification; this command makes the dialog bring the
    // other controls into line.
    Command(14001);
    for (int32_t id : {13009, 13010, 13011, 13014, 10501, 13002, 19516})
        EXPECT_FALSE(Win_IsWindowEnabled(Win_GetDlgItem(dlg, id))) << id;
    Win_CheckRadioButton(dlg, 14101, 14103, 14103);
    Win_CheckDlgButton(dlg, 13001, 0);
    ASSERT_TRUE(View_StoreContourOptions(dlg));
    EXPECT_EQ(v.item_label_mode[80], 0);
    // Two controls end up in one code: the third button of the 14101 group together with the
    // unchecked box 13001 gives 5.
    EXPECT_EQ(v.item_color_mode[46], 5);  // minimum without corner data
    // The stored angle is still 20, so the 500 in the disabled field was ignored and not merely
    // limited.
    EXPECT_EQ(v.contour_break_angle, 20.0);
    // Elemental again: the angle is read and checked.
    Win_CheckRadioButton(dlg, 14001, 14002, 14002);
    Command(14002);
    EXPECT_TRUE(Win_IsWindowEnabled(Win_GetDlgItem(dlg, 10501)));
    // The same 500 is still in the field; now that the field is enabled again, it is refused.
    EXPECT_FALSE(View_StoreContourOptions(dlg));
    EXPECT_EQ(LastLine(), "500 is not within Allowable Range ( 0 to 180 ).");
}

TEST_F(ViewOptionsTest, TitlesAndPositionDialogs)
{
    Open(1);
    ViewRecord v = Stored(1);
    View_SetWorkingCopy(&v, 1);
    // Both texts are queued before the dialog exists and reach its title field once the dialog
    // runs.
    Type("Abcdefghijklmnopqrstuvwxy");
    Type("Z12345");
    ViewOptionsPress(VK_RETURN);
    ASSERT_TRUE(View_XYTitlesDialog(0));
    EXPECT_STREQ(v.xy_title, "Abcdefghijklmnopqrstuvwxy");  // 31 typed, the first 25 kept
    EXPECT_FALSE(View_XYTitlesDialog(0));                   // no input: Cancel puts the titles back
    EXPECT_STREQ(v.xy_title, "Abcdefghijklmnopqrstuvwxy");
    // The position is passed in and out through these two: the dialog starts with 5 and 90 and
    // overwrites them when it is confirmed.
    double x = 5, y = 90;
    ViewOptionsPress(VK_TAB);  // to Y, its text selected
    // The selected 90 is replaced by the typed text. 100 is the upper limit itself and has to be
    // accepted, while the 100.5 typed for X is refused.
    Type("100");
    ViewOptionsPress(VK_TAB, WINKEY_SHIFT);
    Type("100.5");
    ViewOptionsPress(VK_RETURN);  // refused
    ViewOptionsPress(VK_RETURN);  // closes the box; X comes back selected
    Type("0");
    ViewOptionsPress(VK_RETURN);
    // A single call consumes all the keys above, including the refusal, its message box and the
    // corrected X of 0.
    EXPECT_TRUE(View_SelectPositionDialog(0, &x, &y, 21707));
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 100.0);
    EXPECT_TRUE(Printed("100.5 is not within Allowable Range ( 0 to 100 )."));
}

namespace {

// The library the Quick Options dialog reads and writes in these tests.
struct FakeLibrary {
    ViewRecord entry;
    bool has;
    int32_t writes;
};
// Global because the hooks are plain functions and can carry no state of their own. The test that
// uses it clears it first.
FakeLibrary g_library;

// Returning false stands for a user who picked nothing; out is left untouched in that case.
bool FakeRead(HWND, ViewRecord* out)
{
    if (!g_library.has) return false;
    *out = g_library.entry;
    return true;
}

// Counts the call and ignores the record, which is enough to tell whether a save got through.
bool FakeWrite(const ViewRecord*)
{
    g_library.writes++;
    return true;
}

}  // namespace

TEST_F(ViewOptionsTest, QuickOptionsBoxesSaveAndLoadView)
{
    Open(2);
    Open(1);
    // Static because the views code is handed a pointer to it. It thus stays valid even if a fatal
    // assertion leaves the test before the hooks are taken out.
    static const ViewLibraryHooks hooks{FakeRead, FakeWrite};
    View_SetLibraryHooks(&hooks);
    g_library = FakeLibrary{};
    ASSERT_TRUE(View_ReadRecord(1, &work));
    View_SetWorkingCopy(&work, 1);
    dlg = Win_CreateDialog(0, Res_FindDialog(97), View_QuickOptionsProc, 0);
    ASSERT_NE(dlg, 0u);
    // "Element" off for the active view only; with All Views for both.
    Win_CheckDlgButton(dlg, 13010, 0);
    // Setting the box sends nothing by itself; the command is what stores the flag. All Views is
    // off at this point, so view 2 keeps its 1.
    Command(13010);
    EXPECT_EQ(Stored(1).item_draw[9], 0);
    EXPECT_EQ(Stored(2).item_draw[9], 1);
    Win_CheckDlgButton(dlg, 13500, 1);
    Win_CheckDlgButton(dlg, 13002, 0);
    Command(13002);
    EXPECT_EQ(Stored(1).item_draw[3], 0);
    EXPECT_EQ(Stored(2).item_draw[3], 0);
    Command(12003);  // All Entities On: the boxes follow
    EXPECT_EQ(Stored(2).item_draw[9], 1);
    // This box was cleared earlier in the test, so finding it checked shows that the group button
    // refreshed the dialog and not just the records.
    EXPECT_TRUE(Win_IsDlgButtonChecked(dlg, 13010));
    // A title of blanks is not saved.
    std::snprintf(work.title, sizeof work.title, "   ");
    Command(12509);
    EXPECT_EQ(g_library.writes, 0);
    EXPECT_TRUE(Printed("is Untitled."));
    std::snprintf(work.title, sizeof work.title, "Saved");
    Command(12509);
    EXPECT_EQ(g_library.writes, 1);
    // Nothing picked: nothing changes and the dialog stays.
    const ViewRecord before = Stored(1);
    // The library has no entry yet, so the read hook returns false.
    Command(12507);
    const ViewRecord unchanged = Stored(1);
    EXPECT_EQ(std::memcmp(&before, &unchanged, sizeof before), 0);
    EXPECT_TRUE(Win_IsWindow(dlg));
    // A library entry with counts out of range and titles without their NUL comes in repaired.
    View_InitDefault(&g_library.entry, 0);
    std::memset(g_library.entry.title, 'T', sizeof g_library.entry.title);
    std::memset(g_library.entry.xy_title, 'X', sizeof g_library.entry.xy_title);
    // The count falls back to 10 and the label font 200 to 1. The other two checks demand a lower
    // limit only: at least 1 for label 37 and at least 2 frames.
    g_library.entry.contour_level_count = 300;
    g_library.entry.item_label_mode[0] = 200;
    g_library.entry.item_label_mode[37] = 0;
    g_library.entry.anim_frames = 1;
    g_library.entry.window_place[0] = 0.25f;
    g_library.entry.window_place[1] = 0.0f;
    g_library.entry.window_place[2] = 0.75f;
    g_library.entry.window_place[3] = 0.5f;
    g_library.has = true;
    Command(12507);
    const ViewRecord loaded = Stored(1);
    EXPECT_EQ(loaded.contour_level_count, 10);
    EXPECT_EQ(loaded.item_label_mode[0], 1);
    EXPECT_GE(loaded.item_label_mode[37], 1);
    EXPECT_GE(loaded.anim_frames, 2);
    // A length of 25 in a field that was filled to its last byte means that a terminating NUL has
    // been put in.
    EXPECT_EQ(strnlen(loaded.title, sizeof loaded.title), 25u);
    EXPECT_EQ(strnlen(loaded.xy_title, sizeof loaded.xy_title), 25u);
    char caption[64];
    Win_GetWindowText(View_WindowOfSlot(0), caption, sizeof caption);
    // Finding the text at position 0 means the caption begins with the loaded title, so the window
    // was renamed along with the record.
    EXPECT_EQ(std::string(caption).find(std::string(25, 'T')), 0u) << caption;
    RECT r{};
    Win_GetWindowRect(View_WindowOfSlot(0), &r);
    // The stored window place is made of fractions; 0.25 and 0.75 must come back as the left and
    // right edge in pixels.
    EXPECT_EQ(r.left, View_FractionToPixels(0.25f, false));
    EXPECT_EQ(r.right, View_FractionToPixels(0.75f, false));
    dlg = 0;  // ended by the load
    // Every one of the 77 label fonts is a code the record keeps.
    g_library.entry.item_label_mode[0] = 76;
    // The load ended the first dialog, so the working copy is read afresh and a second dialog is
    // created. Code 76 is the highest of 0 to 76 and must survive the repair that replaced 200.
    ASSERT_TRUE(View_ReadRecord(1, &work));
    dlg = Win_CreateDialog(0, Res_FindDialog(97), View_QuickOptionsProc, 0);
    Command(12507);
    EXPECT_EQ(Stored(1).item_label_mode[0], 76);
    dlg = 0;
    View_SetLibraryHooks(nullptr);
}

TEST_F(ViewOptionsTest, DynamicCutRangeAndSlider)
{
    ViewRecord v;
    View_InitDefault(&v, 0);
    // Minimum and maximum in pairs: x from -2 to 8, y from 0 to 4, z from 0 to 3. With the normal
    // along x the range is simply the x extent.
    const double box[6] = {-2, 8, 0, 4, 0, 3};
    double lo = 0, hi = 0;
    v.section_normal[0] = 1;
    v.section_normal[2] = 0;
    Dyn_SectionRange(&v, box, &lo, &hi);
    EXPECT_NEAR(lo, -2, 1e-9);
    EXPECT_NEAR(hi, 8, 1e-9);
    // Along the box diagonal: opposite corners, x pushed outwards by half the difference between
    // the diagonal and the x extent before the projection.
    v.section_normal[0] = 10;
    v.section_normal[1] = 4;
    v.section_normal[2] = 3;
    Dyn_SectionRange(&v, box, &lo, &hi);
    // The diagonal is the root of 125, about 11.18, against an x extent of 10. So h is about 0.59
    // and x runs from -2.59 to 8.59.
    const double diagonal = std::sqrt(100.0 + 16 + 9), h = (diagonal - 10) / 2;
    // Two angles that turn the x axis onto the normal. The resulting u is (10, 4, 3) divided by
    // 11.18, about (0.894, 0.358, 0.268), which gives a range of roughly -2.32 to 9.92.
    const double theta = -std::atan(3.0 / 10), phi = std::atan(4.0 / (10 / std::cos(theta)));
    const double u[3] = {std::cos(phi) * std::cos(theta), std::sin(phi), -std::cos(phi) * std::sin(theta)};
    EXPECT_NEAR(lo, u[0] * (-2 - h) + 0 + 0, 1e-6);
    EXPECT_NEAR(hi, u[0] * (8 + h) + u[1] * 4 + u[2] * 3, 1e-6);

    v.item_label_mode[VIEW_ITEM_ISOSURFACE] = 0;
    v.isosurface_value = -1;
    ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 1, &v));
    Dyn_SetView(1, &v);
    *Dyn_State() = DynamicCutState{false, 0, 10, 0, 0};
    dlg = Win_CreateDialog(0, Res_FindDialog(338), View_DynamicCutDialogProc, 0);
    ASSERT_NE(dlg, 0u);
    // The slider has 10000 positions over the range of 0 to 10, so a value of 0.6 stands at 600
    // and position 2500 means 2.5.
    auto position = [&] { return static_cast<int32_t>(Win_SendDlgItemMessage(dlg, 20001, SBM_GETPOS, 0, 0)); };
    EXPECT_EQ(position(), 0);  // opens at Min with the box at the left end
    for (int32_t i = 0; i < 4; i++) Win_SendMessage(dlg, WM_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_NEAR(Dyn_State()->value, 0.4, 1e-12);  // four arrows: 4 % of the range
    Win_SendMessage(dlg, WM_HSCROLL, SB_PAGERIGHT, 0);
    EXPECT_NEAR(Dyn_State()->value, 0.6, 1e-12);  // a page: 2 %
    EXPECT_EQ(position(), 600);
    // Delta 0.5 from 3: a page right shows and draws 8.
    Win_SetDlgItemText(dlg, 10502, "0.5");
    Win_SetDlgItemText(dlg, 10501, "3");
    // With a Delta given, a page is ten Deltas: 3 + 10 x 0.5 = 8. The step starts from the typed 3
    // and not from the 0.6 reached before.
    Win_SendMessage(dlg, WM_HSCROLL, SB_PAGERIGHT, 0);
    EXPECT_NEAR(Dyn_State()->value, 8, 1e-12);
    EXPECT_EQ(position(), 8000);
    EXPECT_EQ(Stored(1).isosurface_value, 8.0);  // every applied value is stored
    EXPECT_EQ(Stored(1).item_label_mode[VIEW_ITEM_ISOSURFACE], 1);
    // Below Min: drawn at Min and the box goes to the left end.
    Win_SetDlgItemText(dlg, 10501, "-5");
    Dyn_ApplyCutValue(dlg, true);
    EXPECT_EQ(Dyn_State()->value, 0.0);
    EXPECT_EQ(position(), 0);
    Win_SendMessage(dlg, WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 2500), 0);
    EXPECT_NEAR(Dyn_State()->value, 2.5, 1e-12);
    Win_SetDlgItemText(dlg, 10502, "-1");  // a negative Delta is refused, nothing moves
    Win_SendMessage(dlg, WM_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_NEAR(Dyn_State()->value, 2.5, 1e-12);
    EXPECT_EQ(LastLine(), "-1 is not within Allowable Range ( 0 to 9.99E+30 ).");
    Win_DestroyWindow(dlg);
    dlg = 0;
    // The command: Cancel (headless) puts the stored record back.
    Open(1);
    v = Stored(1);
    // No input is queued, so the dialog ends as cancelled.
    EXPECT_EQ(View_DynamicCutDialog(0, false), IDCANCEL);
    const ViewRecord after = Stored(1);
    EXPECT_EQ(std::memcmp(&v, &after, sizeof v), 0);
}

TEST_F(ViewOptionsTest, LayersMoveAndCancel)
{
    for (int32_t id = 1; id <= 3; id++) {
        LayerRecord l{};
        std::snprintf(l.title, sizeof l.title, "Layer %d", id);
        ASSERT_TRUE(Put(DBT_LAYER, SET_MAIN, id, &l));
    }
    Open(1);
    // View 1 starts with layer 2 alone in its list, so the other layers can enter it only through
    // the dialog.
    ASSERT_TRUE(IdList_Add(DBT_VIEW_LAYER_LIST, 1, 2));
    // Show All -> then Cancel: the list stays as it was and the working list is gone.
    ViewOptionsPress('W', WINKEY_ALT);
    ViewOptionsPress(VK_ESCAPE);
    EXPECT_FALSE(View_LayersDialog(0));
    // Show All had added layer 1 to the dialog's own list; the list of the view must not have it
    // after Cancel.
    EXPECT_FALSE(IdList_Contains(DBT_VIEW_LAYER_LIST, 1, 1));
    EXPECT_TRUE(Id_IsNone(IdList_Next(DBT_VIEW_LAYER_LIST, 2, -1)));
    // Show All ->, visible layers only, OK: every layer in the list.
    ViewOptionsPress('W', WINKEY_ALT);
    ViewOptionsPress('B', WINKEY_ALT);
    ViewOptionsPress(VK_RETURN);
    EXPECT_TRUE(View_LayersDialog(0));
    for (int32_t id = 1; id <= 3; id++) EXPECT_TRUE(IdList_Contains(DBT_VIEW_LAYER_LIST, 1, id)) << id;
    EXPECT_EQ(Stored(1).show_all_layers, 0);
    EXPECT_EQ(Db_Header()->activeId[DBT_LAYER], 1);
}

TEST_F(ViewOptionsTest, SetLevelsKeepsMaximumAndMinimumInEveryView)
{
    Open(2);
    ViewRecord v1 = Open(1);
    // View 2 keeps its default ends, so finding 9 and -9 there later shows that they came from the
    // active view.
    v1.contour_level_values[0] = 9;
    v1.contour_level_values[11] = -9;
    ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 1, &v1));
    OpenOptions();
    Win_CheckDlgButton(dlg, 13500, 1);
    SelectItem(2, 9);  // Contour/Criteria Levels, "Set Levels..."
    Type("3");         // the levels dialog opens on the first level field
    ViewOptionsPress(VK_TAB);
    Type("5");
    ViewOptionsPress(VK_RETURN);
    // Opens the levels dialog from within this call, which is why its keys had to be queued first.
    // Apply is not pressed afterwards: confirming the levels stores them in both views by itself.
    Command(12500);
    for (int32_t id : {1, 2}) {
        const ViewRecord v = Stored(id);
        EXPECT_EQ(v.contour_level_count, 1) << id;
        EXPECT_EQ(v.contour_level_numbers[1], 3) << id;
        EXPECT_EQ(v.contour_level_values[1], 5.0) << id;
        EXPECT_EQ(v.contour_level_values[0], 9.0) << id;
        EXPECT_EQ(v.contour_level_values[11], -9.0) << id;
    }
}
