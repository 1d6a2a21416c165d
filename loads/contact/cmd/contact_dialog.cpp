// Dialog 388 for contact segments: backup on open, entries written while it runs, restore on Cancel.
#include "loads/contact/cmd/contact_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/contact_record.h"
#include "entities/cmd/entity_cmd_input.h"
#include "entities/entity_hooks.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "input/entity_dialogs.h"
#include "loads/contact/contact_segments.h"
#include "loads/expansion/expand_lists.h"
#include "loads/loads/load_faces.h"
#include "loads/loads/cmd/load_faces_dlg.h"
#include "loads/loads_hooks.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "views/color_palette.h"

namespace {

// Runs the dialog that defines a contact segment from surfaces, curves, elements, nodes or
// properties. Entries go to the database as soon as they are added or deleted, stored under the
// segment's ID as their set, while the segment record itself is written by Store on OK.
// Bc_DefineContactSegmentCmd frames this: it copies an existing segment to a backup, opens the
// dialog, then either restores from the backup or settles the reference counts and drops it. The
// handlers share s_segment, whose current ID can change while the dialog is open, so it has to be
// read again afterwards. After each change to the entries, Bc_ContactSegmentControls must run to
// bring the buttons in line with them.
constexpr int32_t IDD_SEGMENT = 388;
constexpr int32_t IDC_SEGMENT_ID = 11500, IDC_TITLE = 30000, IDC_SEGMENT_COLOR = 11501;
constexpr int32_t IDC_SEGMENT_PALETTE = 12502, IDC_SEGMENT_LAYER = 11503;
constexpr int32_t IDC_DEFORMABLE = 14001, IDC_RIGID = 14002, IDC_REF_LABEL = 17004, IDC_REF_NODE = 11102;
constexpr int32_t IDC_OUT_NODES = 14101, IDC_OUT_ELEMENTS = 14102, IDC_TYPE_GROUP = 16000, IDC_OUT_GROUP = 16001;
constexpr int32_t IDC_BY_FIRST = 14201, IDC_BY_PROPERTY = 14205, IDC_KIND_LABEL = 17002;
constexpr int32_t IDC_FACE_LABEL = 17003, IDC_FACE = 11710, IDC_POSITIVE = 13001;
constexpr int32_t IDC_SEGMENT_ADD = 12505, IDC_SEGMENT_MULTIPLE = 12001, IDC_BOX = 12002, IDC_BOX_DELETE = 12003;
constexpr int32_t IDC_SEGMENT_LIST = 18000, IDC_SEGMENT_DELETE = 12506, IDC_RESET = 12504;
constexpr int32_t MSG_BOX_CORNER = 22459, MSG_BOX_OPPOSITE = 22460, MSG_DELETE_BOX = 15160;
constexpr int32_t SEGMENT_COLOR_LAST = 30588;
// Defined By, in button order: surfaces, curves, elements, nodes, properties; and their ID fields.
constexpr int32_t KIND_TYPE[5] = {DBT_SURFACE, DBT_CURVE, DBT_ELEMENT, DBT_NODE, DBT_PROPERTY};
// Both tables are indexed by the result of Kind, and tests such as k == 4 for properties depend on
// this order too.
constexpr int32_t KIND_FIELD[5] = {11053, 11052, 11054, 11050, 11055};

// Lives from one Bc_DefineContactSegmentCmd call to the next, which resets it. The box is held
// here until Store copies it to the record, so Cancel simply drops a changed box.
struct SegmentState {
    int32_t current;  // the segment whose entries the dialog writes
    bool isNew;
    // Elements 0 to 2 are the record's boxMin and 3 to 5 its boxMax.
    double box[6];
};
SegmentState s_segment;

std::vector<int32_t> SegmentEntryIds(int32_t segment) { return Expand_RecordIds(DBT_CONTACT_ENTRY, segment); }

int32_t Kind(HWND dlg) { return Dlg_GetRadio(dlg, IDC_BY_FIRST, IDC_BY_PROPERTY, 0); }

void SetKind(HWND dlg, int32_t k) { Win_CheckRadioButton(dlg, IDC_BY_FIRST, IDC_BY_PROPERTY, IDC_BY_FIRST + k); }

int32_t ListRows(HWND dlg)
{
    return static_cast<int32_t>(Win_SendDlgItemMessage(dlg, IDC_SEGMENT_LIST, LB_GETCOUNT, 0, 0));
}

void RefillList(HWND dlg)
{
    Win_SendDlgItemMessage(dlg, IDC_SEGMENT_LIST, LB_RESETCONTENT, 0, 0);
    for (int32_t id : SegmentEntryIds(s_segment.current)) {
        ContactSegmentEntry e;
        // Passes store as false because these entries are already in the database; true would
        // append each of them a second time.
        if (Db_Read(id, &e, s_segment.current)) Bc_ListContactEntry(dlg, IDC_SEGMENT_LIST, e, false);
    }
}

// Deletes list row `row` of the segment's listed entries: later entries move down one ID.
void DeleteRow(HWND dlg, int32_t row)
{
    const std::vector<int32_t> ids = SegmentEntryIds(s_segment.current);
    // With no row selected LB_GETCURSEL gives -1, which ends here without a change.
    if (row < 0 || row >= static_cast<int32_t>(ids.size())) return;
    // Closes the gap by copying each entry over the one before it. With IDs 1 to 4 and row 1,
    // entry 3 goes to 2 and 4 goes to 3; the last ID, 4, is then a spare copy and is deleted
    // below. Going upwards matters, as each entry must be read before it is overwritten.
    for (size_t k = static_cast<size_t>(row); k + 1 < ids.size(); ++k) {
        ContactSegmentEntry e;
        if (!Db_Read(ids[k + 1], &e, s_segment.current)) continue;
        int32_t at = ids[k];
        Db_Write(at, &e, s_segment.current);
    }
    int32_t last = ids.back();
    Db_Delete(DBT_CONTACT_ENTRY, last, s_segment.current);
    Win_SendDlgItemMessage(dlg, IDC_SEGMENT_LIST, LB_DELETESTRING, static_cast<WPARAM>(row), 0);
    const int32_t rows = ListRows(dlg);
    // Keeps a row selected so that Delete can be pressed repeatedly. After the last of four rows
    // goes, row 3 no longer exists and row 2 is selected.
    if (rows > 0)
        Win_SendDlgItemMessage(dlg, IDC_SEGMENT_LIST, LB_SETCURSEL, static_cast<WPARAM>(row < rows ? row : rows - 1),
                               0);
}

// Fills the fields from the record, or from the header defaults for a new segment, whose working
// ID is also chosen here and put in s_segment.current.
void InitSegmentDialog(HWND dlg)
{
    Dlg_InitPlacement(dlg, 0, 0);
    const ModelHeader* h = Db_Header();
    ContactSegmentRecord s{};
    int32_t at = s_segment.current;
    const bool exists = !s_segment.isNew && Db_Read(at, &s);
    if (exists) {
        // An existing segment keeps its ID; Store reads this field only for a new one.
        Dlg_Enable(dlg, IDC_SEGMENT_ID, false);
        std::memcpy(s_segment.box, s.boxMin, sizeof s.boxMin);
        std::memcpy(s_segment.box + 3, s.boxMax, sizeof s.boxMax);
    } else {
        s.outputType = DBT_ELEMENT;
        s.color = h->defaultColor[DBT_CONTACT_SEGMENT];
        s.layer = h->activeId[DBT_LAYER];
        // The proposed ID must be free: Cancel deletes whatever the dialog gathered under it.
        s_segment.current = h->nextFreeId[DBT_CONTACT_SEGMENT];
        // Entries may exist under an ID that has no segment record, so both are looked up before
        // the header's proposal is accepted.
        if (s_segment.current < ID_MIN || Db_RecordExists(DBT_CONTACT_SEGMENT, SET_MAIN, s_segment.current) ||
            !Id_IsNone(Db_NextId(0, DBT_CONTACT_ENTRY, DB_SEEK_AT_OR_AFTER, s_segment.current, ID_MIN, 1)))
            s_segment.current = Db_NextId(1, DBT_CONTACT_SEGMENT, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
    }
    Dlg_SetInt(dlg, IDC_SEGMENT_ID, s_segment.current);
    char title[26];
    std::memcpy(title, s.title, sizeof title);
    title[25] = '\0';
    Win_SetDlgItemText(dlg, IDC_TITLE, title);
    Dlg_LimitText(dlg, IDC_TITLE, 26);
    Dlg_SetInt(dlg, IDC_SEGMENT_COLOR, s.color);
    Dlg_SetInt(dlg, IDC_SEGMENT_LAYER, s.layer);
    Win_CheckRadioButton(dlg, IDC_DEFORMABLE, IDC_RIGID, s.rigid ? IDC_RIGID : IDC_DEFORMABLE);
    Win_CheckRadioButton(dlg, IDC_OUT_NODES, IDC_OUT_ELEMENTS,
                         s.outputType == DBT_NODE ? IDC_OUT_NODES : IDC_OUT_ELEMENTS);
    // Zero means no reference node, and the field is then left blank.
    if (s.refNode != 0) Dlg_SetInt(dlg, IDC_REF_NODE, s.refNode);
    SetKind(dlg, 0);
    Win_CheckDlgButton(dlg, IDC_POSITIVE, 1);
    RefillList(dlg);
    // Comes last because it reads the radio buttons and the number of list rows set up above, and
    // may change the chosen kind.
    Bc_ContactSegmentControls(dlg);
}

// Stores the segment record from the fields; false keeps the dialog open.
bool Store(HWND dlg)
{
    int32_t id = s_segment.current, color = 0, layer = 0, refNode = 0;
    if (s_segment.isNew && !Dlg_GetEntityId(1, DBT_CONTACT_SEGMENT, SET_MAIN, dlg, IDC_SEGMENT_ID, &id)) return false;
    const bool rigid = Win_IsDlgButtonChecked(dlg, IDC_RIGID) != 0;
    // The reference node is required only for a rigid segment; a deformable one stores 0, which
    // clears any node it had before.
    if (rigid && !Dlg_GetEntityId(0, DBT_NODE, SET_MAIN, dlg, IDC_REF_NODE, &refNode)) return false;
    if (!Dlg_GetIntInRange(0, SEGMENT_COLOR_LAST, dlg, IDC_SEGMENT_COLOR, &color)) return false;
    if (!Dlg_GetIntInRange(ID_MIN, ID_MAX, dlg, IDC_SEGMENT_LAYER, &layer)) return false;
    ContactSegmentRecord s{};
    int32_t at = s_segment.current;
    // An existing record is read first so that members this dialog does not set keep their values.
    if (!s_segment.isNew) Db_Read(at, &s);
    s.rigid = rigid ? 1 : 0;
    s.refNode = refNode;
    // Segments defined by property store 11 whatever the output buttons say; those buttons are
    // disabled for that kind.
    s.outputType = Kind(dlg) == 4 ? 11 : Win_IsDlgButtonChecked(dlg, IDC_OUT_NODES) ? DBT_NODE : DBT_ELEMENT;
    // Clears the old title first, so that a shorter new one leaves no trailing characters of it in
    // the record.
    std::memset(s.title, 0, sizeof s.title);
    Dlg_GetText(dlg, IDC_TITLE, s.title, sizeof s.title);
    s.color = static_cast<uint16_t>(color);
    s.layer = layer;
    std::memcpy(s.boxMin, s_segment.box, sizeof s.boxMin);
    std::memcpy(s.boxMax, s_segment.box + 3, sizeof s.boxMax);
    if (id != s_segment.current) {
        // A new segment takes the ID entered: its entries move with it.
        for (int32_t e : SegmentEntryIds(s_segment.current)) {
            ContactSegmentEntry entry;
            if (!Db_Read(e, &entry, s_segment.current)) continue;
            int32_t to = e;
            Db_Write(to, &entry, id);
        }
        // The old set may go only after the loop has copied its entries to the new ID.
        Db_DeleteSet(DBT_CONTACT_ENTRY, s_segment.current);
        // From here on the entries belong to the new ID. If the write below fails and the dialog
        // stays open, both another OK and a Cancel then work on the right set.
        s_segment.current = id;
    }
    at = id;
    if (!Db_Write(at, &s)) return false;
    Db_EnsureLayer(layer);
    return true;
}

// The dialog is hidden so that the user can reach the model behind it. Both corners start from the
// present box, and it is replaced only when both have been given; cancelling the first skips the
// second.
void ContactBox(HWND dlg)
{
    double a[3] = {s_segment.box[0], s_segment.box[1], s_segment.box[2]};
    double b[3] = {s_segment.box[3], s_segment.box[4], s_segment.box[5]};
    Win_ShowWindow(dlg, SW_HIDE);
    const bool got = CmdInput_Locate(dlg, MSG_BOX_CORNER, a) && CmdInput_Locate(dlg, MSG_BOX_OPPOSITE, b);
    Win_ShowWindow(dlg, SW_SHOW);
    if (!got) return;
    for (int k = 0; k < 3; ++k) {
        s_segment.box[k] = a[k];
        s_segment.box[3 + k] = b[k];
    }
}

}  // namespace

bool Bc_ListContactEntry(HWND dlg, int32_t listId, const ContactSegmentEntry& entry, bool store)
{
    // The write comes before the list line, so an entry that could not be stored never shows up in
    // the list.
    if (store && !Bc_AppendContactEntry(s_segment.current, entry)) return false;
    const std::string line = Bc_ContactEntryText(entry);
    // An entry without text gets no line, but that still counts as success.
    if (!line.empty()) Win_SendDlgItemMessage(dlg, listId, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    return true;
}

// Gathers the chosen items as entity and face pairs first, so that single and multiple input share
// the loop that writes them. False means no valid input, no selection or a failed write.
bool Bc_AddContactEntries(HWND dlg, bool multiple)
{
    const int32_t k = Kind(dlg);
    const int32_t type = KIND_TYPE[k];
    std::vector<std::pair<int32_t, int32_t>> items;  // entity, face
    if (!multiple) {
        int32_t id = 0, face = 0;
        if (!Dlg_GetEntityId(0, type, SET_MAIN, dlg, KIND_FIELD[k], &id)) return false;
        if (type == DBT_ELEMENT && !Dlg_GetIntInRange(1, 6, dlg, IDC_FACE, &face)) return false;
        items.push_back({id, face});
    } else {
        Win_ShowWindow(dlg, SW_HIDE);
        bool chosen = false;
        if (type == DBT_ELEMENT) {
            chosen = Load_SelectFaceList(dlg, true, &items);
        } else {
            std::vector<int32_t> ids;
            chosen = CmdInput_SelectEntities(dlg, type, PROMPT_ENTER_TO_SELECT, &ids) > 0;
            std::sort(ids.begin(), ids.end());
            // A repeated pick would otherwise give the segment two identical entries. The face is
            // 0 here because only elements use it.
            ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
            for (int32_t id : ids) items.push_back({id, 0});
        }
        // The dialog must come back before the test below can return, or a cancelled selection
        // would leave it hidden.
        Win_ShowWindow(dlg, SW_SHOW);
        if (!chosen) return false;
    }
    const int32_t side = Win_IsDlgButtonChecked(dlg, IDC_POSITIVE) ? 1 : 2;
    for (const auto& [entity, face] : items) {
        ContactSegmentEntry e{};
        e.entityType = type;
        e.entity = entity;
        // The meaning of side depends on the type: 1 or 2 for a curve or surface, the face number
        // for an element, and 0 for nodes and properties. Face 3 of element 40 is thus stored with
        // side 3.
        e.side = type == DBT_CURVE || type == DBT_SURFACE ? side : type == DBT_ELEMENT ? face : 0;
        // Stops at the first failed write; items handled before it stay stored and listed.
        if (!Bc_ListContactEntry(dlg, IDC_SEGMENT_LIST, e, true)) return false;
    }
    return true;
}

// Works out the state of the controls anew from the stored entries and the radio buttons. The
// first part may switch the kind or the output type, so the order counts: what is shown for a kind
// is decided only after k is read, once these rules have settled it.
void Bc_ContactSegmentControls(HWND dlg)
{
    const bool rigid = Win_IsDlgButtonChecked(dlg, IDC_RIGID) != 0;
    Dlg_Enable(dlg, IDC_REF_LABEL, rigid);
    Dlg_Enable(dlg, IDC_REF_NODE, rigid);
    // Enables all five kinds again, as the rules below only ever disable them; without this a kind
    // once barred would stay barred after its cause was deleted.
    for (int32_t c = IDC_BY_FIRST; c <= IDC_BY_PROPERTY; ++c) Dlg_Enable(dlg, c, true);
    const bool thermal = Loads_Settings().ThermOnly == 2;
    if (thermal)
        for (int32_t c : {IDC_DEFORMABLE, IDC_RIGID, IDC_TYPE_GROUP, IDC_REF_LABEL, IDC_REF_NODE, IDC_BY_PROPERTY})
            Dlg_Enable(dlg, c, false);
    const std::vector<int32_t> ids = SegmentEntryIds(s_segment.current);
    bool anyNode = false;
    for (int32_t id : ids) {
        ContactSegmentEntry e;
        if (Db_Read(id, &e, s_segment.current) && e.entityType == DBT_NODE) anyNode = true;
    }
    ContactSegmentEntry first{};
    // Properties don't mix with the other kinds. If the first entry is a property, only that kind
    // stays open; if it is something else, the property button is barred and a chosen kind 4 falls
    // back to surfaces.
    if (!ids.empty() && Db_Read(ids.front(), &first, s_segment.current) && first.entityType == DBT_PROPERTY) {
        SetKind(dlg, 4);
        for (int32_t c = IDC_BY_FIRST; c < IDC_BY_PROPERTY; ++c) Dlg_Enable(dlg, c, false);
    } else if (!ids.empty() || thermal) {
        Dlg_Enable(dlg, IDC_BY_PROPERTY, false);
        if (Kind(dlg) == 4) SetKind(dlg, 0);
    }
    // A single node entry forces output at nodes, and the elements button stays barred until no
    // such entry is left.
    if (anyNode) {
        Win_CheckRadioButton(dlg, IDC_OUT_NODES, IDC_OUT_ELEMENTS, IDC_OUT_NODES);
        Dlg_Enable(dlg, IDC_OUT_ELEMENTS, false);
    } else {
        Dlg_Enable(dlg, IDC_OUT_ELEMENTS, true);
    }
    // The reverse of the rule above: while elements are the output, nodes can't be picked as the
    // kind, so the user must switch the output to nodes first.
    if (Win_IsDlgButtonChecked(dlg, IDC_OUT_ELEMENTS)) {
        Dlg_Enable(dlg, IDC_BY_FIRST + 3, false);
        if (Kind(dlg) == 3) SetKind(dlg, 0);
    }
    const int32_t k = Kind(dlg);
    for (int32_t c : {IDC_OUT_GROUP, IDC_OUT_NODES, IDC_OUT_ELEMENTS})
        Dlg_Enable(dlg, c, k != 4 && (c != IDC_OUT_ELEMENTS || !anyNode));
    // Shows just the ID field that belongs to the kind. It runs before the focus is set, since a
    // hidden or disabled field can't take the focus.
    for (int32_t j = 0; j < 5; ++j) Dlg_ShowEnable(dlg, KIND_FIELD[j], j == k);
    char name[21];
    Win_SetDlgItemText(dlg, IDC_KIND_LABEL, Entities_TypeName(KIND_TYPE[k], name));
    Dlg_FocusControl(dlg, KIND_FIELD[k]);
    // Matches what Bc_AddContactEntries reads: the side button for surfaces and curves, the face
    // field for elements.
    Dlg_ShowEnable(dlg, IDC_POSITIVE, k == 0 || k == 1);
    Dlg_ShowEnable(dlg, IDC_FACE_LABEL, k == 2);
    Dlg_ShowEnable(dlg, IDC_FACE, k == 2);
    Dlg_ShowEnable(dlg, IDC_BOX, k == 4);
    Dlg_ShowEnable(dlg, IDC_BOX_DELETE, k == 4);
    const bool rows = ListRows(dlg) > 0;
    Dlg_Enable(dlg, IDC_SEGMENT_DELETE, rows);
    Dlg_Enable(dlg, IDC_RESET, rows);
}

// Cancel undoes nothing here; it only ends the dialog, and Bc_DefineContactSegmentCmd then puts
// the entries back.
intptr_t Bc_ContactSegmentDialog(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: InitSegmentDialog(dlg); return 0;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            if (Store(dlg)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == IDC_SEGMENT_ADD || id == IDC_SEGMENT_MULTIPLE) {
            Bc_AddContactEntries(dlg, id == IDC_SEGMENT_MULTIPLE);
            // Runs whatever the result was, because a multiple add that failed partway may still
            // have stored some entries.
            Bc_ContactSegmentControls(dlg);
        } else if (id == IDC_SEGMENT_DELETE) {
            DeleteRow(dlg, static_cast<int32_t>(Win_SendDlgItemMessage(dlg, IDC_SEGMENT_LIST, LB_GETCURSEL, 0, 0)));
            Bc_ContactSegmentControls(dlg);
        } else if (id == IDC_RESET) {
            // Deletes by set, which also removes entries that have no line in the list.
            Db_DeleteSet(DBT_CONTACT_ENTRY, s_segment.current);
            Win_SendDlgItemMessage(dlg, IDC_SEGMENT_LIST, LB_RESETCONTENT, 0, 0);
            Bc_ContactSegmentControls(dlg);
        } else if (id == IDC_BOX) {
            ContactBox(dlg);
        } else if (id == IDC_BOX_DELETE) {
            if (Entities_Ask(ENT_ASK_STYLE_YESNO, MSG_DELETE_BOX) == ENT_ASK_YES)
                for (double& v : s_segment.box) v = 0.0;
        } else if (id == IDC_SEGMENT_PALETTE) {
            int32_t color = 0;
            Dlg_GetIntInRange(0, SEGMENT_COLOR_LAST, dlg, IDC_SEGMENT_COLOR, &color);
            Dlg_SetInt(dlg, IDC_SEGMENT_COLOR, Color_Pick(dlg, static_cast<uint16_t>(color)));
        } else if ((id >= IDC_BY_FIRST && id <= IDC_BY_PROPERTY) || id == IDC_DEFORMABLE || id == IDC_RIGID ||
                   id == IDC_OUT_NODES || id == IDC_OUT_ELEMENTS) {
            // The click is passed on first, and the controls are then refreshed from the buttons.
            Dlg_DefaultHandler(dlg, w, l);
            Bc_ContactSegmentControls(dlg);
        } else {
            Dlg_DefaultHandler(dlg, w, l);
        }
        return 1;
    }
    case WM_DLG_FOCUS_FIELD: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

// Leaves the segment's ID in s_segment.current on return. False means the dialog was cancelled or
// the backup could not be made.
bool Bc_DefineContactSegmentCmd(HWND parent, int32_t segmentId)
{
    s_segment = SegmentState{};
    s_segment.current = segmentId > 0 ? segmentId : 0;
    // A positive ID without a record counts as new, and InitSegmentDialog then proposes a free ID
    // in its place.
    s_segment.isNew = segmentId < 1 || !Db_RecordExists(DBT_CONTACT_SEGMENT, SET_MAIN, segmentId);
    // Stays 0 for a new segment, and the code below takes 0 to mean that there is no backup.
    int32_t backup = 0;
    if (!s_segment.isNew) {
        backup = Db_NextId(1, DBT_CONTACT_SEGMENT, DB_SEEK_AT_OR_AFTER, SET_MAIN, 2, 1);
        // Without a backup Cancel could not restore the entries, so the dialog is not opened at
        // all.
        if (!Bc_CopyContactSegment(segmentId, backup, false)) return false;
    }
    if (Dlg_Modal(parent, IDD_SEGMENT, Bc_ContactSegmentDialog) != IDOK) {
        // Restores the edited segment and its entries, or removes what a new one gathered.
        Bc_CopyContactSegment(backup, s_segment.current, backup != 0);
        return false;
    }
    if (backup != 0) {
        // The backup still holds the entries as they were, so the old references are taken off
        // through it before it is removed, and those of the edited segment are added after. A
        // surface dropped during the edit is therefore released and not counted again.
        Bc_CountContactSegmentRefs(false, backup);
        Bc_CopyContactSegment(0, backup, false);
    }
    Bc_CountContactSegmentRefs(true, s_segment.current);
    return true;
}

bool Bc_EditContactSegmentCmd(HWND parent)
{
    const int32_t id = Dlg_SelectEntity(parent, DBT_CONTACT_SEGMENT, MSG_SELECT_TO_EDIT, STR_ID, 0, 0);
    // An ID that isn't positive means nothing was chosen, and must not be passed on, because it
    // would start a new segment.
    return id > 0 && Bc_DefineContactSegmentCmd(parent, id);
}
