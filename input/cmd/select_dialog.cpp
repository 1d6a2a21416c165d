// The window of the entity selection dialog (templates 44, 45 and 423): reading and checking an
// entry, the buttons that add, list, delete, recall and reset entries, the Group field, the
// method and Pick popups and the region-pick dialog. The entries live in the current range list
// of SelectionState; the window keeps nothing of its own.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/records/group_record.h"
#include "core/group_codes.h"
#include "editing/groups/group_eval.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "core/msg/message_ask.h"
#include "input/input_messages.h"
#include "input/select_entities.h"
#include "views/pick_feedback.h"
#include "views/pick_highlight.h"
#include "views/pick_nearest.h"
#include "views/view_redraw.h"
#include "platform/res/res.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "platform/win/win_menu.h"

namespace {

// Turns what the user types, recalls or picks in the dialog into range records, and shows each
// listed record as one line of the list box. OK and More read the controls into an Entry, append
// it to the range list and then either end the dialog or list the new records. Deleting relies on
// list box position k standing for record k + 1, so records and lines have to change together.
// Initialization lists records that already exist, which lets the dialog be ended for another
// method or a preview and opened again. A failed write or list box call ends the dialog as a
// cancel.
enum : int32_t {
    ID_FIELD = 11701,
    TO_FIELD = 11702,
    BY_FIELD = 11703,
    GROUP_FIELD = 19503,
    KIND_LIST = 19102,
    SHAPE_LIST = 19103,
    ENTRY_LIST = 18500,
    BTN_SELECT_ALL = 12503,
    BTN_PREVIOUS = 12522,
    BTN_RESET = 12504,
    BTN_DELETE = 12506,
    BTN_MORE = 12505,
    BTN_METHOD = 12501,
    BTN_PICK = 12512,
    CMD_REGIONS_ADDED = 12520,
};
constexpr int32_t MSG_NONE_IN_RANGE = 28401, MSG_GROUPS_NOT_ALLOWED = 28402, MSG_ACTIVE_GROUP = 28403,
                  MSG_NO_RULES = 28404, MSG_NO_MEMBERS = 28405;
constexpr int32_t PICK_MENU = 3120;
constexpr int32_t REGION_DIALOG = 367, COPY_OPTIONS_DIALOG = 297;

// These three modes take entity IDs in the from, to and by fields. In the other modes the user
// chooses a kind from a list, and its number is stored in the from field of the record.
bool IdMode(int32_t mode) { return mode == SEL_MODE_RULE_IDS || mode == SEL_MODE_IDS || mode == SEL_MODE_IDS_GROUPS; }

int32_t KindControl(int32_t mode) { return mode == SEL_MODE_SHAPES ? SHAPE_LIST : KIND_LIST; }

// The control that receives the focus after a command, so that the next typed or picked value
// lands in the entry field of the current mode.
int32_t FirstField()
{
    const SelectionState& s = Sel_State();
    return IdMode(s.mode) ? ID_FIELD : KindControl(s.mode);
}

// True while a method other than the plain ID method is current. AddGroup uses it to refuse group
// entries.
bool SelectMethodActive()
{
    const SelectionState& s = Sel_State();
    return s.methodsOffered && s.currentMethod != s.idMethod;
}

// The list-box line of a record: mode character, TAB, then from or from,to,step.
bool ListRecord(HWND dlg, const IdRangeRecord& r)
{
    char line[64];
    const char mode = r.mode == IDRANGE_ADD ? '+' : r.mode == IDRANGE_REMOVE ? '-' : 'x';
    // A to of 0 marks a single value. A record with from 5 and to 0 gives "+", TAB, "5", while 10
    // to 20 by 2 in remove mode gives "-", TAB, "10,20,2".
    if (r.to == 0) std::snprintf(line, sizeof line, "%c\t%ld", mode, static_cast<long>(r.from));
    else
        std::snprintf(line, sizeof line, "%c\t%ld,%ld,%ld", mode, static_cast<long>(r.from), static_cast<long>(r.to),
                      static_cast<long>(r.step));
    const LRESULT at = Win_SendDlgItemMessage(dlg, ENTRY_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
    // The list box answers with the new line's index, or a negative value when it cannot store the
    // line. The index is then used to select the line just added.
    if (at < 0) return false;
    Win_SendDlgItemMessage(dlg, ENTRY_LIST, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
    return true;
}

// Lists the records of the current range list from record ID first on.
bool ListFrom(HWND dlg, int32_t first)
{
    const SelectionState& s = Sel_State();
    // Callers pass LastRecord() + 1, taken before an addition, to list just the new records. A
    // start below ID_MIN is raised to ID_MIN.
    for (int32_t id : Db_Ids(s.rangeType, s.rangeList, first < ID_MIN ? ID_MIN : first)) {
        IdRangeRecord r{};
        int32_t key = id;
        if (!Db_ReadAs(s.rangeType, key, &r, s.rangeList)) continue;
        if (!ListRecord(dlg, r)) return false;
    }
    return true;
}

// Searches downward from ID_MAX, so the result is the highest record ID, or 0 for an empty list.
// Since the entries are numbered from 1 without gaps, it also serves as their count.
int32_t LastRecord()
{
    const SelectionState& s = Sel_State();
    const int32_t last = Db_NextId(0, s.rangeType, DB_SEEK_AT_OR_BEFORE, s.rangeList, ID_MAX, 1);
    return Id_IsNone(last) ? 0 : last;
}

// Reset and Delete make sense only while the list holds entries, so callers switch them whenever
// the list gains its first entry or loses its last.
void EnableEditing(HWND dlg, bool on)
{
    Dlg_Enable(dlg, BTN_RESET, on);
    Dlg_Enable(dlg, BTN_DELETE, on);
}

void ClearFields(HWND dlg)
{
    Dlg_ClearField(dlg, GROUP_FIELD);
    Dlg_ClearField(dlg, TO_FIELD);
    Dlg_ClearField(dlg, ID_FIELD);
    Win_SendDlgItemMessage(dlg, KIND_LIST, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    Win_SendDlgItemMessage(dlg, SHAPE_LIST, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    // The step goes back to 1 and not to blank, the same value ReadEntry takes for an empty field.
    // The existence test is needed because not every template has to contain this control.
    if (Win_GetDlgItem(dlg, BY_FIELD) != 0) Dlg_SetInt(dlg, BY_FIELD, 1);
}

// The dialog fails (a line or record that cannot be stored): the driver takes it as Cancel.
void FailSelection(HWND dlg)
{
    Sel_State().open = 0;
    Win_EndDialog(dlg, IDCANCEL);
}

// Results other than 1 and 2 fall through to add, so add is the default mode.
void ReadAddMode(HWND dlg)
{
    const int32_t k = Dlg_GetRadio(dlg, 14001, 14003, 0);
    Sel_State().addMode = k == 1 ? IDRANGE_REMOVE : k == 2 ? IDRANGE_EXCLUDE : IDRANGE_ADD;
}

// What ReadEntry found in the controls. A nonzero group takes precedence over the range, and blank
// means that no ID or kind was given, in which case AddEntry stores no record.
struct Entry {
    IdRangeRecord range;
    int32_t group;
    bool blank;
};

// Reads the entry fields; with checks also the range order and the existence question.
bool ReadEntry(HWND dlg, bool checks, Entry* e)
{
    SelectionState& s = Sel_State();
    *e = Entry{};
    ReadAddMode(dlg);
    e->range.mode = s.addMode;
    e->range.step = 1;
    HWND groupField = Win_GetDlgItem(dlg, GROUP_FIELD);
    // A group field that is absent, disabled or empty leaves group at 0, which means no group.
    // InitDialog disables the field when groups cannot be used.
    if (groupField != 0 && Win_IsWindowEnabled(groupField) && !Dlg_IsBlank(dlg, GROUP_FIELD)) {
        // The number is read first because 0 is accepted as no group. Only a nonzero number has to
        // pass as the ID of a group.
        if (!Dlg_GetIntInRange(0, ID_MAX, dlg, GROUP_FIELD, &e->group)) return false;
        if (e->group != 0 && !Dlg_GetEntityId(0, DBT_GROUP, 1, dlg, GROUP_FIELD, &e->group)) return false;
    }
    if (IdMode(s.mode)) {
        e->blank = Dlg_IsBlank(dlg, ID_FIELD);
        if (!Dlg_GetIntInRange(0, ID_MAX, dlg, ID_FIELD, &e->range.from)) return false;
        if (!Dlg_GetIntInRange(0, ID_MAX, dlg, TO_FIELD, &e->range.to)) return false;
        if (Dlg_IsBlank(dlg, BY_FIELD)) e->range.step = 1;
        else if (!Dlg_GetIntInRange(1, ID_MAX, dlg, BY_FIELD, &e->range.step)) return false;
        // The checks below concern a typed ID range, so they are skipped when a group replaces it
        // or the ID field is blank.
        if (!checks || e->group != 0 || e->blank) return true;
        // A to of 0 means there is no upper end and is not compared. From 10 to 5 is refused,
        // while from 10 with to 0 is a single ID.
        if (e->range.to != 0 && e->range.to < e->range.from) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_RANGE_STOP, static_cast<long>(e->range.to),
                      static_cast<long>(e->range.from));
            Dlg_RequestFocus(dlg, ID_FIELD);
            return false;
        }
        const ModelHeader* h = Db_Header();
        // The type is tested before it indexes the header arrays. With lowest ID 100 and highest
        // 500, a from of 600 raises the question, and so does 10 to 50. A single 50 does not,
        // because its to is 0.
        if ((s.mode & 0xF0) != 0 && s.entityType > 0 && s.entityType < MODEL_HEADER_TYPES && h != nullptr &&
            (e->range.from > h->highestId[s.entityType] ||
             (e->range.to != 0 && e->range.to < h->lowestId[s.entityType]))) {
            // Yes keeps the entry although nothing matches at present. Any other answer returns to
            // the ID field with nothing stored.
            if (Msg_Ask(MB_YESNO, MSG_NONE_IN_RANGE, Sel_TypeName(s.entityType)) != 1) {  // 1: Yes
                Dlg_RequestFocus(dlg, ID_FIELD);
                return false;
            }
        }
        return true;
    }
    const int32_t kinds = KindControl(s.mode);
    e->blank = Dlg_IsBlank(dlg, kinds);
    // The kind number goes into from, while to stays 0 and step stays 1, so a kind is stored as a
    // single value in the same record type as an ID range.
    return Dlg_GetIntInRange(0, Sel_KindCount(s.mode), dlg, kinds, &e->range.from);
}

// Copy rules or select members: true to select the members.
bool ChooseMembers(HWND dlg, bool* cancelled)
{
    const SelectionState& s = Sel_State();
    *cancelled = false;
    if (s.rule == GRULE_NONE) return true;
    if (s.category == GCAT_NONE) return false;
    if (s.callerRule == GRULE_NONE) return true;
    struct Local {
        static intptr_t Proc(HWND d, UINT msg, WPARAM w, LPARAM l)
        {
            if (msg == WM_INITDIALOG) {
                Dlg_InitPlacement(d, 0, 0);
                Win_CheckRadioButton(d, 14001, 14002, 14001);
                return 1;
            }
            if (msg == WM_COMMAND) {
                Dlg_CommandHook(d, msg, w, l);
                // The dialog result is the number of the chosen radio button, which keeps it
                // distinct from IDCANCEL. If 14002 is not checked, 14001 is returned.
                if (LOWORD(w) == IDOK) Win_EndDialog(d, Win_IsDlgButtonChecked(d, 14002) ? 14002 : 14001);
                else if (LOWORD(w) == IDCANCEL) Win_EndDialog(d, IDCANCEL);
                return 1;
            }
            return 0;
        }
    };
    const intptr_t r = Dlg_Modal(dlg, COPY_OPTIONS_DIALOG, Local::Proc);
    // Any result other than the two radio numbers counts as cancelled, so a dialog that ended in
    // another way adds nothing.
    if (r != 14001 && r != 14002) {
        *cancelled = true;
        return false;
    }
    return r == 14001;
}

// A group entry: its members as ranges, or its rules of the current rule code. False when the
// dialog has to stay as it is (the options question was cancelled) or a write failed (*failed).
bool AddGroup(HWND dlg, int32_t groupId, bool* failed)
{
    SelectionState& s = Sel_State();
    *failed = false;
    const char* groupName = Sel_TypeName(DBT_GROUP);
    uint8_t evaluated = 0;
    Grp_Evaluate(groupId, 0, &evaluated);
    GroupRecord g{};
    if (!Grp_Read(groupId, &g)) return true;
    // A method reads its entries as values (colours, layers ...): group members are not such values.
    if (SelectMethodActive() || (s.category == GCAT_NONE && s.rule == GRULE_NONE)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_GROUPS_NOT_ALLOWED, groupName);
        return true;
    }
    bool cancelled = false;
    const bool members = ChooseMembers(dlg, &cancelled);
    if (cancelled) return false;
    if (!members) {
        // A rule code outside the array gives set 0, which is reported below in the same way as a
        // group without rules.
        const int32_t set = s.rule >= 0 && s.rule < GROUP_RULES ? g.ruleSet[s.rule] : 0;
        // The active group is refused only as a source of rules. Its members can still be
        // selected, because that path does not come through here.
        if (groupId == Grp_ActiveGroup()) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ACTIVE_GROUP);
        else if (set == 0 || Id_IsNone(Db_NextId(0, DBT_GROUP_RULE, DB_SEEK_AT_OR_AFTER, set, ID_MIN, 1)))
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_RULES, groupName, static_cast<long>(groupId));
        else {
            int32_t first = 0;
            *failed = !Sel_CopyRanges(DBT_GROUP_RULE, set, s.rangeType, s.rangeList, false, &first);
        }
        return true;
    }
    // The category picks the group's member list, and 0 means it has none. The ranges made from it
    // take the mode of the radio buttons, whereas the rule copy above is not given that mode.
    const int32_t list = s.category >= 0 && s.category < GROUP_CATEGORIES ? g.listSet[s.category] : 0;
    // A first entry beyond ID_MAX means that the list exists but is empty, so both cases end in
    // the same message.
    if (list == 0 || IdList_Next(DBT_GROUP_LIST, list, -1) > ID_MAX) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_MEMBERS, Sel_TypeName(s.entityType), groupName,
                  static_cast<long>(groupId));
        return true;
    }
    *failed = !IdList_ToRanges(DBT_GROUP_LIST, list, s.rangeType, s.rangeList, s.addMode);
    return true;
}

// OK and More.
void AddEntry(HWND dlg, bool more)
{
    SelectionState& s = Sel_State();
    Entry e;
    if (!ReadEntry(dlg, true, &e)) return;
    // Taken before anything is added, because a group can add several records. If the list ends at
    // 5 and the group adds three, ListFrom starts at 6 and shows just records 6 to 8.
    const int32_t before = LastRecord();
    if (e.group != 0) {
        bool failed = false;
        if (!AddGroup(dlg, e.group, &failed)) return;
        if (failed) return FailSelection(dlg);
        // Only More brings the list box up to date. After OK the window closes, so listing the
        // records would be wasted.
        if (more && !ListFrom(dlg, before + 1)) return FailSelection(dlg);
    } else if (!e.blank) {
        int32_t id = -1;
        if (!IdList_Append(s.rangeType, s.rangeList, &id, &e.range)) return FailSelection(dlg);
        if (more && !ListRecord(dlg, e.range)) return FailSelection(dlg);
    }
    // More keeps the window open for the next entry: the fields are emptied and the focus returns
    // to the first one. A blank entry gets here too and simply adds nothing.
    if (more) {
        EnableEditing(dlg, true);
        ClearFields(dlg);
        Dlg_FocusControl(dlg, FirstField());
        return;
    }
    if (IdMode(s.mode)) {
        // The accepted ID ranges replace the previous selection of this entity type, which the
        // Previous button copies back. The set number is the entity type, so each type keeps its
        // own. The result of the copy is not tested, so it does not affect OK.
        Db_DeleteSet(DBT_PREV_SELECTION, s.entityType);
        int32_t first = 0;
        if (s.entityType > 0) Sel_CopyRanges(s.rangeType, s.rangeList, DBT_PREV_SELECTION, s.entityType, true, &first);
    }
    s.open = 0;
    Win_EndDialog(dlg, IDOK);
}

// Adds one record that covers everything, in add mode whatever the radio buttons say. The dialog
// stays open so that further entries can remove or exclude parts of it.
void SelectAllEntities(HWND dlg)
{
    const SelectionState& s = Sel_State();
    IdRangeRecord r{0, 0, 1, IDRANGE_ADD, 0};
    if (IdMode(s.mode)) {
        const ModelHeader* h = Db_Header();
        if (Sel_NoEntities(s.entityType) || h == nullptr) {
            // Coordinate systems 0 to 2 can be used without a record, so a rule on systems still
            // gets the range 0 to 2 when the model holds none. In other cases the entry is the
            // single value 0.
            r.to = s.mode == SEL_MODE_RULE_IDS && s.entityType == DBT_CSYS ? 2 : 0;
        } else {
            // Modes with a nonzero high digit start at the lowest ID in the model, the others at
            // 0. With IDs 10 to 500 the entry is 10,500,1 or 0,500,1.
            r.from = (s.mode & 0xF0) != 0 ? h->lowestId[s.entityType] : 0;
            r.to = h->highestId[s.entityType];
        }
    } else {
        r.from = 1;
        r.to = Sel_KindSelectAllLast(s.mode);
    }
    int32_t id = -1;
    // The record is stored before its line is added, and if either fails the dialog ends, so it
    // never goes on with a list box that differs from the records.
    if (!IdList_Append(s.rangeType, s.rangeList, &id, &r) || !ListRecord(dlg, r)) return FailSelection(dlg);
    EnableEditing(dlg, true);
    ClearFields(dlg);
}

void ResetEntries(HWND dlg)
{
    const SelectionState& s = Sel_State();
    Db_DeleteSet(s.rangeType, s.rangeList);
    Win_SendDlgItemMessage(dlg, ENTRY_LIST, LB_RESETCONTENT, 0, 0);
    ClearFields(dlg);
    // Nothing is left to delete or reset, so both buttons go off until an entry is added again.
    EnableEditing(dlg, false);
    // The picks reset take their highlight and their marks with them: the views as View Redraw
    // draws them.
    Pick_HighlightUnderCursor(dlg, 0, 0, 0, true);
    if (Pick_MarkersShown()) View_Redraw(0, true, false);
}

// Deletes the entry at list position k and moves the records behind it up by one.
void DeleteEntry(HWND dlg)
{
    const SelectionState& s = Sel_State();
    const LRESULT k = Win_SendDlgItemMessage(dlg, ENTRY_LIST, LB_GETCURSEL, 0, 0);
    // Without a selected line the list box returns a negative index, and nothing is deleted.
    if (k < 0) return;
    const int32_t last = LastRecord();
    // Closes the gap so that position k keeps matching record k + 1. With five records and k = 1,
    // records 3, 4 and 5 are copied to 2, 3 and 4, and the surplus record 5 is deleted afterwards.
    for (int32_t id = static_cast<int32_t>(k) + 1; id < last; id++) {
        IdRangeRecord r{};
        int32_t from = id + 1, to = id;
        if (!Db_ReadAs(s.rangeType, from, &r, s.rangeList) || !Db_WriteAs(s.rangeType, to, &r, s.rangeList))
            return FailSelection(dlg);
    }
    int32_t gone = last;
    if (last >= 1) Db_Delete(s.rangeType, gone, s.rangeList);
    Win_SendDlgItemMessage(dlg, ENTRY_LIST, LB_DELETESTRING, static_cast<WPARAM>(k), 0);
    const LRESULT count = Win_SendDlgItemMessage(dlg, ENTRY_LIST, LB_GETCOUNT, 0, 0);
    // The selection stays at the same position, which now shows the following entry. If the last
    // line was deleted, it moves to the new last line, so Delete can be pressed repeatedly.
    if (count > 0)
        Win_SendDlgItemMessage(dlg, ENTRY_LIST, LB_SETCURSEL, static_cast<WPARAM>(k < count ? k : count - 1), 0);
    ClearFields(dlg);
    EnableEditing(dlg, count > 0);
}

// Adds the stored ranges of this entity type to the entries already present and lists only the
// added ones.
void RecallPrevious(HWND dlg)
{
    const SelectionState& s = Sel_State();
    const int32_t before = LastRecord();
    int32_t first = 0;
    if (!Sel_CopyRanges(DBT_PREV_SELECTION, s.entityType, s.rangeType, s.rangeList, false, &first) ||
        !ListFrom(dlg, before + 1))
        return FailSelection(dlg);
    // The stored selection may be empty, so the buttons follow the actual content of the list
    // instead of being switched on outright.
    EnableEditing(dlg, LastRecord() > 0);
    ClearFields(dlg);
}

// Lists everything from the first record, because the command that leads here does not say which
// records were added.
void RebuildList(HWND dlg)
{
    ClearFields(dlg);
    EnableEditing(dlg, true);
    // Painting is off while the lines are replaced, which avoids flicker. It has to be switched on
    // again before the result is tested, or a list box that stays in use would no longer repaint.
    Win_SendDlgItemMessage(dlg, ENTRY_LIST, WM_SETREDRAW, 0, 0);
    Win_SendDlgItemMessage(dlg, ENTRY_LIST, LB_RESETCONTENT, 0, 0);
    const bool listed = ListFrom(dlg, ID_MIN);
    Win_SendDlgItemMessage(dlg, ENTRY_LIST, WM_SETREDRAW, 1, 0);
    if (!listed) FailSelection(dlg);
}

// Region pick (Box, Circle, Polygon, Freehand): the picking dialog, then the region selection.
void RegionPick(HWND dlg, int32_t command)
{
    static const int32_t kShapes[] = {32, 33, 30, 31};  // 2672 Box, 2673 Circle, 2674 Polygon, 2675 Freehand
    const int32_t shape = kShapes[command - 2672];
    struct Local {
        // The dialog procedure gets no argument of its own from Dlg_Modal, so the shape reaches it
        // through this static. It has to be set before the dialog opens, since WM_INITDIALOG reads
        // it.
        static int32_t& Shape()
        {
            static int32_t shape = 0;
            return shape;
        }
        static intptr_t Proc(HWND d, UINT msg, WPARAM w, LPARAM l)
        {
            if (msg == WM_INITDIALOG) {
                Dlg_InitPlacement(d, 0, 2);
                char text[DLG_TEXT_SIZE];
                const int32_t s = Shape();
                // Shape 30 has no caption of its own here and keeps the texts of the template.
                const int32_t caption = s == 31 ? 28409 : s == 32 ? 28412 : s == 33 ? 28414 : 0;
                if (caption != 0 && Res_LoadString(caption, text, sizeof text) > 0) Win_SetWindowText(d, text);
                if (s == 31) {
                    Dlg_SetResText(d, 17000, 28410);
                    Dlg_SetResText(d, 17001, 28411);
                } else if (s == 32 || s == 33) {
                    Dlg_SetResText(d, 17000, s == 32 ? 28413 : 28415);
                    Dlg_ShowEnable(d, 17001, false);
                }
                // Only shape 30 keeps a visible OK button. For the other shapes the procedure
                // still accepts an IDOK command, which ends the dialog in the same way.
                if (s != 30) Dlg_ShowEnable(d, IDOK, false);
                return 1;
            }
            if (msg == WM_COMMAND) {
                Dlg_CommandHook(d, msg, w, l);
                if (LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL) Win_EndDialog(d, LOWORD(w));
                return 1;
            }
            return 0;
        }
    };
    Local::Shape() = shape;
    // Region picking starts before the dialog opens and is ended below on every path, cancel
    // included. The finishing hook runs in between, while the region is still active.
    Pick_BeginRegion(shape);
    const intptr_t r = Dlg_Modal(dlg, REGION_DIALOG, Local::Proc);
    // the region's entities go into the ID field (or the kind list), whatever held the focus
    // while the outline was drawn
    Dlg_FocusControl(dlg, FirstField());
    if (r == IDOK && Sel_UiHooks().finishRegion != nullptr) Sel_UiHooks().finishRegion(dlg, shape);
    Pick_EndRegion();
    Local::Shape() = 0;
}

// The lower-left corner of a button in the dialog's client coordinates, where the popups open.
void BelowButton(HWND dlg, int32_t id, int32_t* x, int32_t* y)
{
    RECT r{};
    HWND button = Win_GetDlgItem(dlg, id);
    // If the button does not exist the rectangle stays zero, and the popup position is derived
    // from the screen origin.
    if (button != 0) Win_GetWindowRect(button, &r);
    POINT p{r.left, r.bottom};
    Win_ScreenToClient(dlg, &p);
    *x = p.x;
    *y = p.y;
}

void MethodButton(HWND dlg)
{
    SelectionState& s = Sel_State();
    if (Sel_UiHooks().trackMethodPopup == nullptr || !s.methodsOffered) return;
    int32_t x = 0, y = 0;
    BelowButton(dlg, BTN_METHOD, &x, &y);
    const int32_t chosen =
        Sel_UiHooks().trackMethodPopup(dlg, x, y, s.methodMenu, s.currentMethod, s.pickMode, s.entityType);
    // 0 means that nothing was chosen, so the dialog stays as it was.
    if (chosen == 0) return;
    if (Sel_UiHooks().recordPopupHotKey != nullptr) Sel_UiHooks().recordPopupHotKey();
    // Choosing the current method again changes nothing, but its hot key has already been recorded
    // above.
    if (chosen == s.currentMethod) return;
    // The new method is left in the shared state and the dialog ends with its own result code, so
    // the caller can tell a method change from OK and Cancel.
    s.chosenMethod = chosen;
    s.open = 0;
    Win_EndDialog(dlg, SEL_RESULT_METHOD);
}

void PickButton(HWND dlg)
{
    SelectionState& s = Sel_State();
    if (Sel_UiHooks().trackMethodPopup == nullptr) return;
    int32_t x = 0, y = 0;
    BelowButton(dlg, BTN_PICK, &x, &y);
    const int32_t chosen =
        Sel_UiHooks().trackMethodPopup(dlg, x, y, PICK_MENU, s.currentMethod, s.pickMode, s.titleType);
    if (chosen == 0) return;
    if (Sel_UiHooks().recordPopupHotKey != nullptr) Sel_UiHooks().recordPopupHotKey();
    // The focus goes to the entry field first, so that whatever the chosen pick mode delivers
    // finds the right field.
    Dlg_FocusControl(dlg, FirstField());
    switch (chosen) {
    case 2671: s.pickMode = 0; break;
    case 2679: s.pickMode = 1; break;
    case 2680: s.pickMode = 2; break;
    case 2672:
    case 2673:
    case 2674:
    case 2675: RegionPick(dlg, chosen); break;
    case 2681:
        // Tells the next InitDialog that the user returns from a preview, so it does not put a
        // default ID into the empty field.
        s.backFromPreview = 1;
        s.open = 0;
        Win_EndDialog(dlg, SEL_RESULT_PREVIEW);
        break;
    default: break;
    }
}

void SetSelectTitle(HWND dlg)
{
    const SelectionState& s = Sel_State();
    // Room for three parts: the template's caption, the title and the suffix. Each append is
    // limited to the space that remains.
    char caption[DLG_TEXT_SIZE * 3] = "";
    Win_GetWindowText(dlg, caption, DLG_TEXT_SIZE);
    char text[DLG_TEXT_SIZE] = "";
    if (s.titleMessage == SEL_CUSTOM_TITLE) std::snprintf(text, sizeof text, "%s", Sel_CustomTitle());
    else {
        char format[DLG_TEXT_SIZE] = "";
        // A missing number or a string that cannot be loaded falls back to the general title.
        if (s.titleMessage <= 0 || Res_LoadString(s.titleMessage, format, sizeof format) <= 0)
            Res_LoadString(STR_ENTER_IDS, format, sizeof format);
        const char* percent = std::strchr(format, '%');
        // The loaded text is used as a format only if its sole percent sign begins "%s". "Select
        // %s" gets the type name, while "50% of %s" is shown literally, since other conversions
        // would read arguments that are not passed.
        if (percent != nullptr && percent[1] == 's' && std::strchr(percent + 1, '%') == nullptr)
            std::snprintf(text, sizeof text, format, Sel_TypeName(s.titleType));
        else std::snprintf(text, sizeof text, "%s", format);
    }
    std::strncat(caption, text, sizeof caption - std::strlen(caption) - 1);
    char suffix[DLG_TEXT_SIZE] = "";
    if (s.titleSuffix != 0 && Res_LoadString(s.titleSuffix, suffix, sizeof suffix) > 0) {
        std::strncat(caption, "  ", sizeof caption - std::strlen(caption) - 1);
        std::strncat(caption, suffix, sizeof caption - std::strlen(caption) - 1);
    }
    Win_SetWindowText(dlg, caption);
}

// Fills the window from the shared state. False means that the existing entries could not be
// listed, and the dialog procedure then ends the dialog.
bool InitDialog(HWND dlg)
{
    SelectionState& s = Sel_State();
    Dlg_InitPlacement(dlg, 0, 2);
    SetSelectTitle(dlg);
    if (s.entityType == 0) Dlg_Enable(dlg, BTN_SELECT_ALL, false);
    Win_CheckRadioButton(dlg, 14001, 14003, 14001);
    s.addMode = IDRANGE_ADD;
    const ModelHeader* h = Db_Header();
    // The group controls need at least one group in the model and a mode whose low digit is
    // nonzero.
    const bool groups = h != nullptr && h->recordCount[DBT_GROUP] > 0 && (s.mode & 0x0F) != 0;
    if (groups) Dlg_FillEntityCombo(dlg, GROUP_FIELD, DBT_GROUP);
    for (int32_t id : {static_cast<int32_t>(GROUP_FIELD), 17003, 17004}) Dlg_Enable(dlg, id, groups);
    const int32_t tab = 12;  // dialog units: past the mode character
    Win_SendDlgItemMessage(dlg, ENTRY_LIST, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&tab));
    const bool any = LastRecord() > 0;
    if (!ListFrom(dlg, ID_MIN)) return false;
    EnableEditing(dlg, any);
    if (IdMode(s.mode)) {
        Dlg_SetInt(dlg, BY_FIELD, 1);
        // Offers the highest existing ID only for a fresh, empty selection. The search starts at
        // the header's highest ID and moves down until it meets a record.
        if (!any && !s.backFromPreview && h != nullptr && s.entityType > 0 && s.entityType < MODEL_HEADER_TYPES) {
            const int32_t top = Db_NextId(0, s.entityType, DB_SEEK_AT_OR_BEFORE, 1, h->highestId[s.entityType], 1);
            if (!Id_IsNone(top)) Dlg_SetInt(dlg, ID_FIELD, top);
        }
        s.open = 1;
        // Previous is available only if a selection was stored for this type, that is, if the set
        // numbered by the entity type holds a record.
        Dlg_Enable(dlg, BTN_PREVIOUS,
                   s.entityType > 0 &&
                       !Id_IsNone(Db_NextId(0, DBT_PREV_SELECTION, DB_SEEK_AT_OR_AFTER, s.entityType, ID_MIN, 1)));
    } else {
        const int32_t list = KindControl(s.mode);
        for (int32_t k = 1; k <= Sel_KindCount(s.mode); k++)
            Dlg_AddListItemRes(dlg, list, k, Sel_KindStringId(s.mode, k), k == 1, true);
        Dlg_Enable(dlg, BTN_PREVIOUS, false);
    }
    Dlg_FocusControl(dlg, FirstField());
    Dlg_Enable(dlg, BTN_METHOD, s.methodsOffered != 0);
    // Cleared only after the default ID was decided above, so the flag counts for a single
    // opening.
    s.backFromPreview = 0;
    // the ID variants of the node and element methods pick through a filter
    switch (s.currentMethod) {
    case 2638:
    case 2652: Pick_SetFreeEdgeFilter(true); break;
    case 2639:
    case 2653: Pick_SetFreeFaceFilter(true); break;
    case 2640: Pick_SetConstraintFilter(dlg, true); break;
    case 2641: Pick_SetLoadFilter(dlg, DBT_NODE, true); break;
    case 2654: Pick_SetLoadFilter(dlg, DBT_ELEMENT, true); break;
    default: break;
    }
    return true;
}

}  // namespace

intptr_t Sel_DialogProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    SelectionState& s = Sel_State();
    switch (msg) {
    case WM_INITDIALOG:
        if (!InitDialog(dlg)) FailSelection(dlg);
        // Returning 0 tells Windows to leave the focus where InitDialog put it; a nonzero result
        // would move it to the default control.
        return 0;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        const int32_t code = HIWORD(w);
        switch (id) {
        case IDOK: AddEntry(dlg, false); return 1;
        case BTN_MORE: AddEntry(dlg, true); return 1;
        case IDCANCEL:
            s.open = 0;
            Win_EndDialog(dlg, IDCANCEL);
            return 1;
        case BTN_SELECT_ALL: SelectAllEntities(dlg); return 1;
        case BTN_RESET: ResetEntries(dlg); return 1;
        case BTN_DELETE: DeleteEntry(dlg); return 1;
        case BTN_PREVIOUS: RecallPrevious(dlg); return 1;
        case BTN_METHOD: MethodButton(dlg); return 1;
        case BTN_PICK: PickButton(dlg); return 1;
        case CMD_REGIONS_ADDED: RebuildList(dlg); return 1;
        case 14001:
        case 14002:
        case 14003:
            ReadAddMode(dlg);
            if (code == BN_CLICKED) Dlg_FocusControl(dlg, FirstField());
            return 1;
        case GROUP_FIELD:
            // A group replaces a typed range, so choosing one empties the ID fields and sets the
            // step back to 1.
            if (code == CBN_SELCHANGE) {
                Dlg_SetInt(dlg, BY_FIELD, 1);
                Dlg_ClearField(dlg, TO_FIELD);
                Dlg_ClearField(dlg, ID_FIELD);
            }
            return 1;
        default: Dlg_DefaultHandler(dlg, w, l); return 1;
        }
    }
    case WM_MENUSELECT:
        if (Sel_UiHooks().popupItemHelp != nullptr) Sel_UiHooks().popupItemHelp(dlg, w, l, 2601, 2681);
        return 1;
    case WM_DLG_FOCUS_FIELD: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    case WM_DLG_FIELD_LEFT:
        // Checks the fields as the user leaves one, while the focus is still inside the dialog.
        // The values read are dropped, and the order check and the existence question wait for OK
        // or More, because the other fields may not be filled in yet.
        if (Dlg_CheckArmed() && Dlg_FocusInside(dlg)) {
            Entry e;
            ReadEntry(dlg, false, &e);
        }
        return 1;
    default: return 0;
    }
}
