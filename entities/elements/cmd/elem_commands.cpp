// Element create and edit commands with their dialogs, and the node lists of rigid and
// slide-line elements.
#include "entities/elements/cmd/elem_commands.h"
#include "entities/elements/elem_internal.h"
#include "entities/properties/cmd/prop_edit.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/util/txt_format.h"
#include "core/util/vec_math.h"
#include "entities/elements/elem_check.h"
#include "entities/elements/elem_store.h"
#include "entities/elements/elem_types.h"
#include "entities/cmd/entity_cmd_input.h"
#include "entities/entities_messages.h"
#include "entities/entity_hooks.h"
#include "views/color_palette.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "core/msg/message_ask.h"
#include "loads/contact/cmd/contact_dialog.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Creates and edits elements through a dialog chosen by the active element type.
// Elem_CreateEditCmd prepares s_elem, ElemProc and its helpers work on the record in it, and
// Elem_ReadDialog moves the fields into that record before Elem_Store writes it. The active type
// lives in the model header, and a change of type or rigid mode closes the dialog with DLG_REOPEN
// so that the command loop opens the matching one. Node lists are separate database sets changed
// while the dialog is still open, which is why the command copies them first and restores or
// deletes them when nothing is stored.
constexpr int32_t IDC_ELEM_PALETTE = 12502;
constexpr int32_t IDC_ELEM_ID = 11500, IDC_ELEM_ID_LABEL = 17001, IDC_ELEM_COLOR = 11501, IDC_ELEM_LAYER = 11503,
                  IDC_PROPERTY = 19507;
constexpr int32_t IDC_PROPERTY_LABEL = 17003, IDC_ELEM_TYPE = 12501, IDC_NODE_FIRST = 11101, IDC_ORIENT_NODE = 11121;
constexpr int32_t IDC_RELEASES = 12001, IDC_VECTOR = 12002, IDC_END_A = 12003, IDC_END_B = 12004;
constexpr int32_t IDC_NO_OFFSETS = 12005, IDC_B_IS_A = 12006, IDC_MASTER = 12007, IDC_SLAVE = 12008;
constexpr int32_t IDC_SINGLE = 12009, IDC_ELEM_RESET = 12504, IDC_NODES = 12505, IDC_ELEM_DELETE = 12506;
constexpr int32_t IDC_ELEM_LIST = 18000, IDC_FACTOR_BOX = 13010, IDC_FACTOR = 10501, IDC_FACTOR_LABEL = 17009;
// The numbers count within one dialog: the releases dialog uses 13001 to 13012 for its twelve
// boxes, which overlaps the factor box and the dependent freedoms of the rigid dialog.
constexpr int32_t IDC_DOF_FIRST = 13001, IDC_DEP_DOF_FIRST = 13011, IDC_MASTER_SEG = 19550, IDC_SLAVE_SEG = 19551;
constexpr int32_t IDC_DEFINE_SEGMENT = 12010, IDC_EDIT_SEGMENT = 12011;
constexpr int32_t IDC_ORIENT_GROUP = 16001, IDC_ORIENT_LABEL = 17007, IDC_OFFSET_GROUP = 16000;
constexpr int32_t IDC_INDEP_GROUP = 16002, IDC_DEP_GROUP = 16003;
constexpr int32_t IDC_QUAD = 14101, IDC_TRIANGLE = 14102, IDC_BRICK = 14001, IDC_WEDGE = 14002, IDC_TETRA = 14003;
constexpr int32_t DLG_RELEASES = 53, ELEM_COLOR_MAX = 30588, NODE_FIELDS = 20;
constexpr int32_t MSG_NO_DOF = 10291;
constexpr int32_t STR_DEPENDENT = 21033, STR_MASTER = 21553, STR_SLAVE = 21554;
constexpr int32_t STR_INDEPENDENT = 21776, STR_DEPENDENT_GROUP = 21777, STR_REFERENCE = 21778, STR_AVERAGE = 21779;
constexpr int32_t ACTIVE_ELEM_TYPE = DBT_ELEMENT;  // index of the active type in the default kinds

// Values carried from one created element to the next. They outlive the command and return to
// kStartDefaults in Elem_CommandsReset.
struct ElemDefaults {
    int32_t topology;
    int32_t orientNode;
    double orient[3];
    double offsetA[3], offsetB[3];
    uint8_t releaseA[6], releaseB[6];
    // Freedoms last accepted for a rigid element, kept apart from the releases because both use
    // releaseA in the record.
    uint8_t rigidDofs[6];
    // Selects dialog 313 with one dependent node in place of the list dialog 52; cleared after a
    // command unless it stored and AutoRepeatCreate is on.
    bool singleRigid;
};

const ElemDefaults kStartDefaults = {TOPO_NONE, 0, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {}, {}, {1, 1, 1, 1, 1, 1}, false};

// Shared by the command and its dialog procedures, which get no context of their own. The defaults
// persist, while the rest is set up again by a run or its dialog.
struct ElemCmdState {
    ElemDefaults defaults;
    ElementRecord rec;
    int32_t id;
    bool editing;
    char captionBase[6][64];  // buttons whose captions show a state: 12001 to 12004, 12007, 12008
};
ElemCmdState s_elem{kStartDefaults, {}, 0, false, {}};
ElemCmdSettings s_settings{};

ModelHeader* H() { return Db_Header(); }
// Kept in the model header instead of s_elem, so the property command and the type chooser read
// and change the same value. Code that needs another type for a while has to put the old one back.
int32_t ActiveType() { return H()->defaultSubKind[ACTIVE_ELEM_TYPE]; }
void SetActiveType(int32_t t) { H()->defaultSubKind[ACTIVE_ELEM_TYPE] = static_cast<uint8_t>(t); }

bool IsOriented(int32_t t)
{
    return t == ELEM_BAR || t == ELEM_BEAM || t == ELEM_CURVED_BEAM || t == ELEM_GAP || t == ELEM_CURVED_TUBE;
}
bool HasOffsets(int32_t t) { return t == ELEM_BAR || t == ELEM_BEAM || t == ELEM_CURVED_BEAM; }
bool HasReleases(int32_t t) { return t == ELEM_BAR || t == ELEM_BEAM; }
// The types without a property store 0 there, whatever the field shows.
bool NamesProperty(int32_t t) { return t != ELEM_PLOT_ONLY && t != ELEM_RIGID && t != ELEM_PLOT_PLANAR; }
bool IsZero(const double v[3]) { return v[0] == 0.0 && v[1] == 0.0 && v[2] == 0.0; }

// List A holds the dependent nodes of a rigid element or the master nodes of a slide line; list B
// holds the slave nodes.
int32_t ListOf(const ElementRecord* r, int32_t index) { return index == 0 ? r->nodeListA : r->nodeListB; }

// Set 0 means the element has no list and gives an empty result. An entry that cannot be read is
// left out.
std::vector<NodeListEntry> ReadList(int32_t set)
{
    std::vector<NodeListEntry> out;
    if (set == 0) return out;
    for (int32_t e : Db_Ids(DBT_ID_TABLE, set)) {
        NodeListEntry entry;
        int32_t at = e;
        if (Db_Read(at, &entry, set)) out.push_back(entry);
    }
    return out;
}

// Rewrites a node list with the entries numbered from 1.
void WriteList(int32_t set, const std::vector<NodeListEntry>& entries)
{
    // Without the delete, a list that became shorter would keep its old last entries.
    Db_DeleteSet(DBT_ID_TABLE, set);
    for (size_t k = 0; k < entries.size(); ++k) {
        // Numbers follow the position, so they close up after a removal: with entries 1, 2 and 3,
        // dropping the second leaves 1 and 2.
        int32_t at = static_cast<int32_t>(k) + 1;
        NodeListEntry e = entries[k];
        Db_Write(at, &e, set);
    }
}

// Returns the set number of a list, giving the record one if it has none, or 0 when no number is
// free. Nothing is written to the set here, and the number goes straight into the record.
int32_t EnsureList(ElementRecord* r, int32_t index)
{
    int32_t& set = index == 0 ? r->nodeListA : r->nodeListB;
    if (set == 0) {
        const int32_t free = Db_NextSet(1, DBT_ID_TABLE, DB_SEEK_AT_OR_AFTER, SET_MAIN);
        if (Id_IsNone(free)) return 0;
        set = free;
    }
    return set;
}

// ---- field enabling and captions

void EnableShape(HWND dlg)
{
    const int32_t type = ActiveType();
    // Enabling everything first brings back the fields that a former shape had switched off, for
    // example on going from tetra to brick.
    for (int32_t k = 0; k < NODE_FIELDS; ++k) Dlg_Enable(dlg, IDC_NODE_FIRST + k, true);
    std::vector<int32_t> off;
    if (type == ELEM_SOLID || type == ELEM_SOLID_PARABOLIC) {
        const bool parabolic = type == ELEM_SOLID_PARABOLIC;
        if (Win_IsDlgButtonChecked(dlg, IDC_WEDGE)) {
            // Slots count from 0. A wedge drops 2 of 8 nodes and leaves 6; the parabolic one drops
            // 5 of 20 and leaves 15.
            off = {3, 7};
            if (parabolic) off.insert(off.end(), {11, 15, 19});
        } else if (Win_IsDlgButtonChecked(dlg, IDC_TETRA)) {
            // A tetra keeps slots 0, 1, 2 and 4. The parabolic one drops 10 of 20 and keeps 10.
            off = {3, 5, 6, 7};
            if (parabolic) off.insert(off.end(), {11, 15, 16, 17, 18, 19});
        }
    } else if (Win_IsDlgButtonChecked(dlg, IDC_TRIANGLE)) {
        off = {3};
        // Within this range the even type numbers are the parabolic ones, as in TopologyFor; there
        // the midside slot 7 goes too, leaving 6 of 8 nodes.
        if (type >= ELEM_SHEAR && type <= ELEM_AXISYMMETRIC_PARABOLIC && type % 2 == 0) off.push_back(7);
    }
    for (int32_t slot : off) {
        // Cleared as well as disabled, so that no node of the former shape stays visible in a
        // field the new shape lacks.
        Dlg_ClearField(dlg, IDC_NODE_FIRST + slot);
        Dlg_Enable(dlg, IDC_NODE_FIRST + slot, false);
    }
}

void EnableRigid(HWND dlg)
{
    if (ActiveType() != ELEM_RIGID || s_elem.defaults.singleRigid) return;
    const bool factor = Win_IsDlgButtonChecked(dlg, IDC_FACTOR_BOX) != 0;
    const bool empty = ReadList(s_elem.rec.nodeListA).empty();
    // The factor box is open to change while the list is empty. Entries are added either with a
    // factor and freedoms or without, and switching midway would mix the two in one list.
    Dlg_Enable(dlg, IDC_FACTOR_BOX, empty);
    Dlg_Enable(dlg, IDC_FACTOR, factor);
    Dlg_Enable(dlg, IDC_FACTOR_LABEL, factor);
    for (int32_t k = 0; k < 6; ++k) Dlg_Enable(dlg, IDC_DEP_DOF_FIRST + k, factor);
    // The single form holds neither a factor nor a longer list, so the switch to it is closed in
    // factor mode and during an edit.
    Dlg_Enable(dlg, IDC_SINGLE, !factor && !s_elem.editing);
    Dlg_SetResText(dlg, IDC_INDEP_GROUP, factor ? STR_REFERENCE : STR_INDEPENDENT);
    Dlg_SetResText(dlg, IDC_DEP_GROUP, factor ? STR_AVERAGE : STR_DEPENDENT_GROUP);
    // LB_GETCURSEL gives a negative value when no line is selected, and then there is nothing to
    // delete.
    Dlg_Enable(dlg, IDC_ELEM_DELETE, Win_SendDlgItemMessage(dlg, IDC_ELEM_LIST, LB_GETCURSEL, 0, 0) >= 0);
}

void EnableFields(HWND dlg)
{
    const int32_t type = ActiveType();
    // Goes first because it enables all the node fields.
    EnableShape(dlg);
    Dlg_ShowEnable(dlg, IDC_RELEASES, HasReleases(type));
    for (int32_t id : {IDC_ORIENT_GROUP, IDC_VECTOR, IDC_ORIENT_LABEL, IDC_ORIENT_NODE})
        Dlg_ShowEnable(dlg, id, IsOriented(type));
    for (int32_t id : {IDC_OFFSET_GROUP, IDC_END_A, IDC_END_B, IDC_NO_OFFSETS, IDC_B_IS_A})
        Dlg_ShowEnable(dlg, id, HasOffsets(type));
    EnableRigid(dlg);
    // An existing element keeps its ID and type. This comes last so that nothing above can open
    // these fields again.
    if (s_elem.editing)
        for (int32_t id : {IDC_ELEM_ID_LABEL, IDC_ELEM_ID, IDC_ELEM_TYPE}) Dlg_Enable(dlg, id, false);
}

// The position here is also the index into captionBase, so both must keep the same order and
// length.
constexpr int32_t CAPTIONED[6] = {IDC_RELEASES, IDC_VECTOR, IDC_END_A, IDC_END_B, IDC_MASTER, IDC_SLAVE};

// Has to run before the first RefreshCaptions, which builds a caption from these texts. Cutting at
// the parenthesis drops any state text already in the caption; a button the dialog lacks gives an
// empty base.
void TakeCaptionBases(HWND dlg)
{
    for (int32_t k = 0; k < 6; ++k) {
        char text[64] = "";
        const HWND h = Win_GetDlgItem(dlg, CAPTIONED[k]);
        if (h != 0) Win_GetWindowText(h, text, sizeof text);
        if (char* p = std::strchr(text, '(')) *p = '\0';
        std::snprintf(s_elem.captionBase[k], sizeof s_elem.captionBase[k], "%s", text);
    }
}

// Lists the released freedoms as digits 1 to 6: {1,0,0,0,1,1} gives "156" and no release gives
// "-". The longest result needs 7 bytes including the terminator.
void ReleaseDigits(const uint8_t r[6], char* out)
{
    int32_t n = 0;
    for (int32_t k = 0; k < 6; ++k)
        if (r[k]) out[n++] = static_cast<char>('1' + k);
    if (n == 0) out[n++] = '-';
    out[n] = '\0';
}

// Rebuilds the captions from their bases instead of extending the present text, so repeated calls
// do not pile up suffixes. It must be called after any change to the releases, vectors or lists
// they show.
void RefreshCaptions(HWND dlg)
{
    const ElementRecord& r = s_elem.rec;
    for (int32_t k = 0; k < 6; ++k) {
        const HWND h = Win_GetDlgItem(dlg, CAPTIONED[k]);
        if (h == 0) continue;
        char text[96];
        std::snprintf(text, sizeof text, "%s", s_elem.captionBase[k]);
        char suffix[32] = "";
        switch (CAPTIONED[k]) {
        case IDC_RELEASES: {
            bool any = false;
            // Either end is enough. With freedoms 5 and 6 released at end A and none at end B, the
            // suffix is "(56/-)".
            for (int32_t j = 0; j < 6; ++j) any = any || r.releaseA[j] || r.releaseB[j];
            if (any) {
                char a[8], b[8];
                ReleaseDigits(r.releaseA, a);
                ReleaseDigits(r.releaseB, b);
                std::snprintf(suffix, sizeof suffix, "(%s/%s)", a, b);
            }
            break;
        }
        case IDC_VECTOR:
            if (!IsZero(r.orient)) std::strcpy(suffix, "(On)");
            break;
        case IDC_END_A:
            if (!IsZero(r.offsetA)) std::strcpy(suffix, "(On)");
            break;
        case IDC_END_B:
            if (!IsZero(r.offsetB)) std::strcpy(suffix, "(On)");
            break;
        default:
            // The master and slave captions depend on the list entries in the database, not on the
            // set number, since a record may name a set that is empty.
            if (!ReadList(ListOf(&r, CAPTIONED[k] == IDC_MASTER ? 0 : 1)).empty()) std::strcpy(suffix, "(On)");
            break;
        }
        std::strncat(text, suffix, sizeof text - std::strlen(text) - 1);
        Win_SetWindowText(h, text);
    }
}

// ---- loading

void LoadFields(HWND dlg)
{
    const ElementRecord& r = s_elem.rec;
    const int32_t type = ActiveType();
    Dlg_SetInt(dlg, IDC_ELEM_ID, s_elem.id);
    Dlg_SetInt(dlg, IDC_ELEM_COLOR, r.color);
    Dlg_SetInt(dlg, IDC_ELEM_LAYER, r.layer);
    Dlg_FillEntityCombo(dlg, IDC_PROPERTY, DBT_PROPERTY);
    if (r.property != 0) Dlg_SetEntityTitle(dlg, IDC_PROPERTY, DBT_PROPERTY, SET_MAIN, r.property);
    Dlg_Enable(dlg, IDC_PROPERTY, NamesProperty(type));
    Dlg_Enable(dlg, IDC_PROPERTY_LABEL, NamesProperty(type));
    // Unused slots hold 0 and leave their fields blank instead of showing a node 0.
    for (int32_t k = 0; k < NODE_FIELDS; ++k)
        if (r.node[k] != 0) Dlg_SetInt(dlg, IDC_NODE_FIRST + k, r.node[k]);
    if (type == ELEM_RIGID) {
        // A rigid element uses the release bytes differently: releaseB[0] is the factor switch and
        // releaseA the six freedoms of the boxes from 13001 on.
        Win_CheckDlgButton(dlg, IDC_FACTOR_BOX, r.releaseB[0] ? 1 : 0);
        Dlg_SetReal(dlg, IDC_FACTOR, r.orient[0], 10, 7);
        Elem_FillNodeListBox(dlg, IDC_ELEM_LIST, &r, 0, r.releaseB[0] != 0);
    }
    if (type == ELEM_CONTACT_PAIR) {
        Dlg_FillEntityCombo(dlg, IDC_MASTER_SEG, DBT_CONTACT_SEGMENT);
        Dlg_FillEntityCombo(dlg, IDC_SLAVE_SEG, DBT_CONTACT_SEGMENT);
        if (r.masterSegment) Dlg_SetEntityTitle(dlg, IDC_MASTER_SEG, DBT_CONTACT_SEGMENT, SET_MAIN, r.masterSegment);
        if (r.slaveSegment) Dlg_SetEntityTitle(dlg, IDC_SLAVE_SEG, DBT_CONTACT_SEGMENT, SET_MAIN, r.slaveSegment);
    }
    if (r.orientNode != 0) Dlg_SetInt(dlg, IDC_ORIENT_NODE, r.orientNode);
    for (int32_t k = 0; k < 6; ++k) Win_CheckDlgButton(dlg, IDC_DOF_FIRST + k, r.releaseA[k] ? 1 : 0);
    // The shape buttons follow the stored topology and must be set before EnableShape reads them
    // to choose the open node fields. Other topologies fall back to brick and quad.
    switch (r.topology) {
    case TOPO_TRIA3:
    case TOPO_TRIA6: Win_CheckRadioButton(dlg, IDC_QUAD, IDC_TRIANGLE, IDC_TRIANGLE); break;
    case TOPO_QUAD4:
    case TOPO_QUAD8: Win_CheckRadioButton(dlg, IDC_QUAD, IDC_TRIANGLE, IDC_QUAD); break;
    case TOPO_TETRA4:
    case TOPO_TETRA10: Win_CheckRadioButton(dlg, IDC_BRICK, IDC_TETRA, IDC_TETRA); break;
    case TOPO_WEDGE6:
    case TOPO_WEDGE15: Win_CheckRadioButton(dlg, IDC_BRICK, IDC_TETRA, IDC_WEDGE); break;
    default:
        Win_CheckRadioButton(dlg, IDC_BRICK, IDC_TETRA, IDC_BRICK);
        Win_CheckRadioButton(dlg, IDC_QUAD, IDC_TRIANGLE, IDC_QUAD);
        break;
    }
}

void InitDialog(HWND dlg)
{
    Dlg_InitPlacement(dlg, 0, 0);
    char caption[128] = "", format[96] = "";
    Win_GetWindowText(dlg, format, sizeof format);
    const int32_t type = ActiveType();
    const char* name = type >= 0 && type < ELEM_TYPE_COUNT ? MsgStr_Find(STR_TYPE_NAMES + type) : nullptr;
    // The caption from the dialog template serves as the format, with the type name put in for %s.
    // Captions without it stay as they are, and an unknown type gives an empty name.
    if (std::strstr(format, "%s") != nullptr) {
        std::snprintf(caption, sizeof caption, format, name ? name : "");
        Win_SetWindowText(dlg, caption);
    }
    // The order matters: the bases are taken while the captions are plain, the loaded shape and
    // list decide which fields open, and the captions then show the loaded record.
    TakeCaptionBases(dlg);
    LoadFields(dlg);
    EnableFields(dlg);
    RefreshCaptions(dlg);
}

// ---- dialog 53: releases

intptr_t ReleasesProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        for (int32_t k = 0; k < 6; ++k) {
            // Boxes 13001 to 13006 belong to end A and 13007 to 13012 to end B, in freedom order.
            Win_CheckDlgButton(dlg, IDC_DOF_FIRST + k, s_elem.rec.releaseA[k] ? 1 : 0);
            Win_CheckDlgButton(dlg, IDC_DOF_FIRST + 6 + k, s_elem.rec.releaseB[k] ? 1 : 0);
        }
        return 1;
    case WM_COMMAND:
        Dlg_CommandHook(dlg, msg, w, l);
        if (LOWORD(w) == IDOK) {
            // The record is written on OK alone, so cancelling keeps the former releases.
            for (int32_t k = 0; k < 6; ++k) {
                s_elem.rec.releaseA[k] = Win_IsDlgButtonChecked(dlg, IDC_DOF_FIRST + k) ? 1 : 0;
                s_elem.rec.releaseB[k] = Win_IsDlgButtonChecked(dlg, IDC_DOF_FIRST + 6 + k) ? 1 : 0;
            }
            Win_EndDialog(dlg, IDOK);
        } else if (LOWORD(w) == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    default: return 0;
    }
}

// ---- the element dialog

void AskVector(HWND dlg, int32_t which)
{
    ElementRecord& r = s_elem.rec;
    // Takes over the nodes typed so far, because the base point below comes from the record. The
    // result is ignored, as an incomplete dialog may still ask for a vector.
    Elem_ReadDialog(dlg, s_elem.id, &r, false);
    const int32_t slot = which == IDC_END_B ? 1 : 0;
    double base[3] = {0, 0, 0};
    Elem_ReadNodeXyz(r.node[slot], base);
    double* target = which == IDC_VECTOR ? r.orient : which == IDC_END_A ? r.offsetA : r.offsetB;
    // The orientation vector starts at the offset end A, not at the node itself.
    if (which == IDC_VECTOR)
        for (int32_t k = 0; k < 3; ++k) base[k] += r.offsetA[k];
    double dir[3] = {target[0], target[1], target[2]}, len = Vec_Length(target[0], target[1], target[2]);
    // A zero vector has no direction to offer, so the X axis with length 1 is proposed.
    if (len == 0.0) dir[0] = 1.0, len = 1.0;
    const int32_t title = which == IDC_VECTOR  ? TITLE_ORIENT_VECTOR
                          : which == IDC_END_A ? TITLE_OFFSET_A
                                               : TITLE_OFFSET_B;
    if (!CmdInput_DefineVector(dlg, title, base, dir, &len)) return;
    // An orientation keeps the direction alone, while an offset needs its length: direction
    // (0,0.6,0.8) and length 5 store (0,0.6,0.8) for the first and (0,3,4) for the second.
    for (int32_t k = 0; k < 3; ++k) target[k] = which == IDC_VECTOR ? dir[k] : dir[k] * len;
    if (which == IDC_VECTOR) {
        // Vector and orientation node exclude each other. If the node stayed in its field, OK
        // would read it again and zero the vector just defined.
        Dlg_ClearField(dlg, IDC_ORIENT_NODE);
        r.orientNode = 0;
    }
    RefreshCaptions(dlg);
}

void DeleteListLine(HWND dlg)
{
    const intptr_t sel = Win_SendDlgItemMessage(dlg, IDC_ELEM_LIST, LB_GETCURSEL, 0, 0);
    std::vector<NodeListEntry> entries = ReadList(s_elem.rec.nodeListA);
    // The box is filled in the order ReadList gives, so the line index is also the entry index. No
    // selection or a stale index changes nothing.
    if (sel < 0 || static_cast<size_t>(sel) >= entries.size()) return;
    entries.erase(entries.begin() + sel);
    WriteList(s_elem.rec.nodeListA, entries);
    Elem_FillNodeListBox(dlg, IDC_ELEM_LIST, &s_elem.rec, 0, Win_IsDlgButtonChecked(dlg, IDC_FACTOR_BOX) != 0);
    const intptr_t count = static_cast<intptr_t>(entries.size());
    // The selection stays at its place so that lines can be deleted in a row; after the last of
    // three lines (index 2) it moves to min(2, 1) = 1.
    if (count > 0) Win_SendDlgItemMessage(dlg, IDC_ELEM_LIST, LB_SETCURSEL, std::min<intptr_t>(sel, count - 1), 0);
    // Removing the last entry makes the factor box available again, and the delete button follows
    // the selection.
    EnableRigid(dlg);
}

void AddDependents(HWND dlg)
{
    const bool factorOn = Win_IsDlgButtonChecked(dlg, IDC_FACTOR_BOX) != 0;
    double factor = 0.0;
    uint8_t dofs[6] = {};
    // The factor and freedoms are checked before the dialog is hidden, so that a message can still
    // lead the user to the field at fault.
    if (factorOn) {
        if (!Dlg_GetRealNonZero(dlg, IDC_FACTOR, &factor)) return;
        bool any = false;
        for (int32_t k = 0; k < 6; ++k) {
            dofs[k] = Win_IsDlgButtonChecked(dlg, IDC_DEP_DOF_FIRST + k) ? 1 : 0;
            any = any || dofs[k];
        }
        if (!any) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_DOF);
            Dlg_RequestFocus(dlg, IDC_DEP_DOF_FIRST);
            return;
        }
    }
    Win_ShowWindow(dlg, SW_HIDE);
    // Without a factor the choice replaces the list and starts from its present nodes. With one
    // the nodes are appended, because earlier entries carry a factor and freedoms of their own.
    // Cancelling leaves the list alone, and the dialog is shown again either way.
    Elem_SelectNodeList(dlg, &s_elem.rec, 0, !factorOn, factor, factorOn ? dofs : nullptr);
    Win_ShowWindow(dlg, SW_SHOW);
    Elem_FillNodeListBox(dlg, IDC_ELEM_LIST, &s_elem.rec, 0, factorOn);
    EnableRigid(dlg);
}

intptr_t ElemProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: InitDialog(dlg); return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        ElementRecord& r = s_elem.rec;
        switch (id) {
        case IDOK:
            // A refused field keeps the dialog open; Elem_ReadDialog directs the user to it or has
            // already asked for a reopening.
            if (Elem_ReadDialog(dlg, s_elem.id, &r, true)) Win_EndDialog(dlg, IDOK);
            break;
        case IDCANCEL: Win_EndDialog(dlg, IDCANCEL); break;
        case IDC_ELEM_PALETTE: {
            int32_t color = 0;
            Dlg_GetInt(dlg, IDC_ELEM_COLOR, &color);
            Dlg_SetInt(dlg, IDC_ELEM_COLOR, Color_Pick(dlg, static_cast<uint16_t>(color)));
            break;
        }
        case IDC_RELEASES:
            // The releases dialog edits the record in s_elem directly, so after a cancel the
            // refreshed captions come out unchanged.
            Dlg_Modal(dlg, DLG_RELEASES, ReleasesProc);
            RefreshCaptions(dlg);
            break;
        case IDC_VECTOR:
        case IDC_END_A:
        case IDC_END_B: AskVector(dlg, id); break;
        case IDC_NO_OFFSETS:
            std::memset(r.offsetA, 0, sizeof r.offsetA);
            std::memset(r.offsetB, 0, sizeof r.offsetB);
            RefreshCaptions(dlg);
            break;
        case IDC_B_IS_A:
            std::memcpy(r.offsetB, r.offsetA, sizeof r.offsetB);
            RefreshCaptions(dlg);
            break;
        case IDC_DEFINE_SEGMENT:
            if (Bc_DefineContactSegmentCmd(dlg, 0))
                for (int32_t combo : {IDC_MASTER_SEG, IDC_SLAVE_SEG}) {
                    // Refilled with the new segment, keeping what the field holds.
                    char text[DLG_TEXT_SIZE] = "";
                    Dlg_GetText(dlg, combo, text, sizeof text);
                    Dlg_FillEntityCombo(dlg, combo, DBT_CONTACT_SEGMENT);
                    Win_SetDlgItemText(dlg, combo, text);
                }
            break;
        case IDC_EDIT_SEGMENT: Bc_EditContactSegmentCmd(dlg); break;
        case IDC_MASTER:
        case IDC_SLAVE:
            Elem_SelectNodeList(dlg, &r, id == IDC_MASTER ? 0 : 1, true, 0.0, nullptr);
            RefreshCaptions(dlg);
            break;
        case IDC_SINGLE:
            // Read before the mode changes: the reader takes the factor switch from the list
            // dialog, but forces it off once singleRigid is set. The values in the record then
            // reappear in the reopened dialog.
            Elem_ReadDialog(dlg, s_elem.id, &r, false);
            s_elem.defaults.singleRigid = true;
            Win_EndDialog(dlg, DLG_REOPEN);
            break;
        case IDC_ELEM_RESET:
            // The entries go but the set number stays in the record, so the next choice of nodes
            // fills the same set again.
            if (r.nodeListA != 0) Db_DeleteSet(DBT_ID_TABLE, r.nodeListA);
            Dlg_ClearField(dlg, IDC_ELEM_LIST);
            EnableRigid(dlg);
            break;
        case IDC_NODES: AddDependents(dlg); break;
        case IDC_ELEM_DELETE: DeleteListLine(dlg); break;
        case IDC_ELEM_LIST: EnableRigid(dlg); break;
        case IDC_FACTOR_BOX:
            if (Win_IsDlgButtonChecked(dlg, IDC_FACTOR_BOX)) {
                // Switching the factor on proposes 1.0 and checks the three translations in the
                // boxes from 13001 on, clearing the three rotations.
                Dlg_SetReal(dlg, IDC_FACTOR, 1.0, 10, 7);
                for (int32_t k = 0; k < 6; ++k) Win_CheckDlgButton(dlg, IDC_DOF_FIRST + k, k < 3 ? 1 : 0);
            }
            EnableRigid(dlg);
            break;
        case IDC_QUAD:
        case IDC_TRIANGLE:
        case IDC_BRICK:
        case IDC_WEDGE:
        case IDC_TETRA:
            // Records the topology of the button just pressed, then opens the node fields that fit
            // it.
            Elem_ReadDialog(dlg, s_elem.id, &r, false);
            EnableShape(dlg);
            break;
        case IDC_ELEM_TYPE: {
            // The type dialog the property command shares; a new type reopens the element dialog.
            const int32_t old = ActiveType();
            if (!Prop_ChooseType(dlg)) break;
            const int32_t now = ActiveType();
            // The chooser has already changed the active type, but the open dialog still has the
            // old type's controls. The old type is put back while they are read, then the new one
            // set for the reopening.
            SetActiveType(old);
            Elem_ReadDialog(dlg, s_elem.id, &r, false);
            SetActiveType(now);
            Win_EndDialog(dlg, DLG_REOPEN);
            break;
        }
        default: break;  // Palette... and the contact-segment buttons come with their commands
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    case DLG_CHECK_REQUEST:
        // A light check while the user moves between fields; it changes the record but leaves
        // property and layer creation to OK.
        if (Dlg_CheckArmed() && Dlg_FocusInside(dlg)) Elem_ReadDialog(dlg, s_elem.id, &s_elem.rec, false);
        return 1;
    default: return 0;
    }
}

// Derives the topology from the type and the checked shape. Line, point, rigid, slide-line and
// contact types have one fixed topology, so the buttons do not count for them.
int32_t TopologyFor(HWND dlg, int32_t type)
{
    const bool tri = Win_IsDlgButtonChecked(dlg, IDC_TRIANGLE) != 0;
    const bool wedge = Win_IsDlgButtonChecked(dlg, IDC_WEDGE) != 0, tetra = Win_IsDlgButtonChecked(dlg, IDC_TETRA) != 0;
    switch (type) {
    case ELEM_ROD:
    case ELEM_BAR:
    case ELEM_TUBE:
    case ELEM_LINK:
    case ELEM_BEAM:
    case ELEM_SPRING:
    case ELEM_DOF_SPRING:
    case ELEM_CURVED_BEAM:
    case ELEM_GAP:
    case ELEM_PLOT_ONLY:
    case ELEM_STIFFNESS_MATRIX:
    case ELEM_CURVED_TUBE: return TOPO_LINE2;
    case ELEM_SOLID: return tetra ? TOPO_TETRA4 : wedge ? TOPO_WEDGE6 : TOPO_BRICK8;
    case ELEM_SOLID_PARABOLIC: return tetra ? TOPO_TETRA10 : wedge ? TOPO_WEDGE15 : TOPO_BRICK20;
    case ELEM_MASS:
    case ELEM_MASS_MATRIX: return TOPO_POINT1;
    case ELEM_RIGID: return TOPO_RIGID;
    case ELEM_SLIDE_LINE: return TOPO_MASTER_SLAVE;
    case ELEM_CONTACT_PAIR: return TOPO_CONTACT;
    default:
        // Even type numbers in this range are parabolic, hence 6 or 8 nodes; the other planar
        // types get 3 or 4.
        if (type >= ELEM_SHEAR && type <= ELEM_AXISYMMETRIC_PARABOLIC && type % 2 == 0)
            return tri ? TOPO_TRIA6 : TOPO_QUAD8;
        return tri ? TOPO_TRIA3 : TOPO_QUAD4;
    }
}

// Keeps just the parts the stored type carries. Storing a rod, for example, leaves the releases
// and offsets remembered from the last bar for the next one.
void Remember(const ElementRecord& r)
{
    ElemDefaults& d = s_elem.defaults;
    d.topology = r.topology;
    if (IsOriented(r.elemType)) {
        d.orientNode = r.orientNode;
        std::memcpy(d.orient, r.orient, sizeof d.orient);
    }
    if (HasOffsets(r.elemType)) {
        std::memcpy(d.offsetA, r.offsetA, sizeof d.offsetA);
        std::memcpy(d.offsetB, r.offsetB, sizeof d.offsetB);
    }
    if (HasReleases(r.elemType)) {
        std::memcpy(d.releaseA, r.releaseA, sizeof d.releaseA);
        std::memcpy(d.releaseB, r.releaseB, sizeof d.releaseB);
    }
}

// New elements of the types that carry them start from the remembered orientation, offsets, releases.
void ApplyDefaults(ElementRecord* r)
{
    // Follows the active type, since a new record has no type of its own before the dialog has
    // been read.
    const ElemDefaults& d = s_elem.defaults;
    const int32_t type = ActiveType();
    if (IsOriented(type)) {
        r->orientNode = d.orientNode;
        std::memcpy(r->orient, d.orient, sizeof r->orient);
    }
    if (HasOffsets(type)) {
        std::memcpy(r->offsetA, d.offsetA, sizeof r->offsetA);
        std::memcpy(r->offsetB, d.offsetB, sizeof r->offsetB);
    }
    if (HasReleases(type)) {
        std::memcpy(r->releaseA, d.releaseA, sizeof r->releaseA);
        std::memcpy(r->releaseB, d.releaseB, sizeof r->releaseB);
    }
}

// Takes back the references the element held before an edit. It works from the old record and the
// list copies, because the sets under the old numbers may already hold the new entries.
void LowerCounters(const ElementRecord& old, int32_t copyA, int32_t copyB)
{
    // An ID of 0 marks an empty slot and has no counter to lower.
    auto lower = [](int32_t type, int32_t id) {
        if (id != 0) Db_AdjustRefCounts(type, SET_MAIN, id, 0, 1, DBT_ELEMENT, -1);
    };
    if (NamesProperty(old.elemType)) lower(DBT_PROPERTY, old.property);
    lower(DBT_NODE, old.orientNode);
    for (int32_t k = 0; k < ELEM_NODE_SLOTS; ++k) lower(DBT_NODE, old.node[k]);
    lower(DBT_CONTACT_SEGMENT, old.masterSegment);
    lower(DBT_CONTACT_SEGMENT, old.slaveSegment);
    if (copyA != 0) Elem_CheckReferences(copyA, -1, false, 0);
    if (copyB != 0) Elem_CheckReferences(copyB, -1, false, 0);
}

// Puts a list back as it was before the edit, under its old number, because the stored element
// still names that set. Without a copy the set is left empty.
void RestoreList(int32_t list, int32_t copy)
{
    if (list == 0) return;
    Db_DeleteSet(DBT_ID_TABLE, list);
    if (copy != 0) {
        int32_t target = list;
        Elem_CopyNodeList(copy, &target, false);
    }
}

}  // namespace

// Gives the dialog number for a type, or 0 for a type without one, which ends the command with
// nothing stored. The planar types share dialog 49 when odd and dialog 50 when even.
int32_t Elem_DialogOfType(int32_t type, bool singleRigid)
{
    switch (type) {
    case ELEM_BAR:
    case ELEM_BEAM:
    case ELEM_CURVED_BEAM:
    case ELEM_GAP:
    case ELEM_CURVED_TUBE: return 46;
    case ELEM_ROD:
    case ELEM_TUBE:
    case ELEM_LINK:
    case ELEM_SPRING:
    case ELEM_DOF_SPRING:
    case ELEM_PLOT_ONLY:
    case ELEM_STIFFNESS_MATRIX: return 186;
    case ELEM_PLOT_PLANAR: return 49;
    case ELEM_SOLID: return 51;
    case ELEM_SOLID_PARABOLIC: return 47;
    case ELEM_MASS:
    case ELEM_MASS_MATRIX: return 48;
    case ELEM_RIGID: return singleRigid ? 313 : 52;
    case ELEM_SLIDE_LINE: return 273;
    case ELEM_CONTACT_PAIR: return 387;
    default:
        if (type >= ELEM_SHEAR && type <= ELEM_AXISYMMETRIC_PARABOLIC) return type % 2 ? 49 : 50;
        return 0;
    }
}

// With check false this gathers what the fields hold; with check true it also tests the whole
// definition, creates the layer and asks about a missing property. Fields enter the record as they
// are read, so after false it may be partly updated and must not be stored.
bool Elem_ReadDialog(HWND dlg, int32_t id, ElementRecord* r, bool check)
{
    const int32_t type = ActiveType();
    int32_t newId = id;
    if (!s_elem.editing) {
        if (check ? !Dlg_GetEntityId(1, DBT_ELEMENT, SET_MAIN, dlg, IDC_ELEM_ID, &newId)
                  : !Dlg_GetIntInRange(0, ID_MAX, dlg, IDC_ELEM_ID, &newId))
            return false;
        // Kept in the state as well, so that a reopened dialog shows the ID the user typed.
        s_elem.id = newId;
    }
    if (NamesProperty(type)) {
        int32_t prop = 0;
        if (!Dlg_GetIntInRange(0, ID_MAX, dlg, IDC_PROPERTY, &prop)) return false;
        if (check && !Db_RecordExists(DBT_PROPERTY, SET_MAIN, prop)) {
            char name[21];
            Entities_TypeName(DBT_PROPERTY, name);
            // Yes runs the property command for a new property (proposing the ID typed); the
            // dialog stays open either way, reopened when that command changed the active type.
            if (Msg_Ask(MB_YESNO, MSG_ASK_CREATE, name, static_cast<long>(prop)) == 1) {
                int32_t made = 0;
                if (Prop_CreateEditCmd(dlg, prop, &made) && made > 0) {
                    r->property = made;
                    // A property of another element type needs another dialog. The new property is
                    // already in the record and survives the reopening if the new type names one.
                    if (ActiveType() != type) {
                        Win_EndDialog(dlg, DLG_REOPEN);
                        return false;
                    }
                    Dlg_ClearField(dlg, IDC_PROPERTY);
                    Dlg_FillEntityCombo(dlg, IDC_PROPERTY, DBT_PROPERTY);
                    Dlg_SetEntityTitle(dlg, IDC_PROPERTY, DBT_PROPERTY, SET_MAIN, made);
                }
            }
            // Returns false even when the property was made, so the user sees it in the field and
            // confirms with OK again.
            Dlg_RequestFocus(dlg, IDC_PROPERTY);
            return false;
        }
        r->property = prop;
    } else {
        r->property = 0;
    }
    if (type == ELEM_RIGID) {
        bool any = false;
        for (int32_t k = 0; k < 6; ++k) {
            r->releaseA[k] = Win_IsDlgButtonChecked(dlg, IDC_DOF_FIRST + k) ? 1 : 0;
            any = any || r->releaseA[k];
        }
        if (check && !any) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_DOF);
            Dlg_RequestFocus(dlg, IDC_DOF_FIRST);
            return false;
        }
    }
    int32_t color = 0, layer = 0;
    if (!Dlg_GetIntInRange(0, ELEM_COLOR_MAX, dlg, IDC_ELEM_COLOR, &color)) return false;
    if (!Dlg_GetIntInRange(ID_MIN, ID_MAX, dlg, IDC_ELEM_LAYER, &layer)) return false;
    r->color = static_cast<uint16_t>(color);
    r->layer = layer;
    // Creating the layer waits for OK, so a layer number passed through while typing adds nothing
    // to the model.
    if (check) Db_EnsureLayer(layer);
    for (int32_t k = 0; k < NODE_FIELDS; ++k) {
        // The dialogs differ in their number of node fields. A slot without a field gets node 0,
        // which clears nodes left over from a type with more of them.
        const HWND field = Win_GetDlgItem(dlg, IDC_NODE_FIRST + k);
        int32_t node = 0;
        if (field != 0 && !Dlg_GetIntInRange(0, ID_MAX, dlg, IDC_NODE_FIRST + k, &node)) return false;
        r->node[k] = node < 1 ? 0 : node;
    }
    r->topology = TopologyFor(dlg, type);
    if (IsOriented(type) && Win_GetDlgItem(dlg, IDC_ORIENT_NODE) != 0) {
        int32_t node = 0;
        if (!Dlg_GetIntInRange(0, ID_MAX, dlg, IDC_ORIENT_NODE, &node)) return false;
        if (node != 0 && !Db_RecordExists(DBT_NODE, SET_MAIN, node)) {
            char name[21];
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_DOES_NOT_EXIST, Entities_TypeName(DBT_NODE, name),
                      static_cast<long>(node));
            Dlg_RequestFocus(dlg, IDC_ORIENT_NODE);
            return false;
        }
        r->orientNode = node;
        // On OK a named node takes precedence over a vector. Before that the vector stays, in case
        // the user empties the field again.
        if (check && node != 0) std::memset(r->orient, 0, sizeof r->orient);
    }
    if (type == ELEM_CONTACT_PAIR && check) {
        if (!Dlg_GetEntityId(0, DBT_CONTACT_SEGMENT, SET_MAIN, dlg, IDC_MASTER_SEG, &r->masterSegment)) return false;
        if (!Dlg_GetEntityId(0, DBT_CONTACT_SEGMENT, SET_MAIN, dlg, IDC_SLAVE_SEG, &r->slaveSegment)) return false;
    }
    if (type == ELEM_RIGID) {
        if (s_elem.defaults.singleRigid) {
            r->releaseB[0] = 0;
            if (check) {
                if (!Db_RecordExists(DBT_NODE, SET_MAIN, r->node[1])) {
                    char name[21];
                    Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_DOES_NOT_EXIST, Entities_TypeName(DBT_NODE, name),
                              static_cast<long>(r->node[1]));
                    Dlg_RequestFocus(dlg, IDC_NODE_FIRST + 1);
                    return false;
                }
                // The single form is stored like the list form: the dependent node from the second
                // field becomes the one entry of list A and leaves its slot. With node 25 typed,
                // the list holds 25 and node[1] ends as 0.
                const int32_t set = EnsureList(r, 0);
                NodeListEntry e{};
                e.node = r->node[1];
                WriteList(set, {e});
                r->node[1] = 0;
            }
        } else {
            r->releaseB[0] = Win_IsDlgButtonChecked(dlg, IDC_FACTOR_BOX) ? 1 : 0;
        }
        // Remembered as soon as OK reads the freedoms, even if a later check refuses the element.
        if (check) std::memcpy(s_elem.defaults.rigidDofs, r->releaseA, sizeof r->releaseA);
    }
    r->elemType = type;
    // The definition is checked last, when type, topology, nodes and lists in the record agree
    // with the dialog.
    if (check) return Elem_CheckDefinition(dlg, s_elem.id, r, true, true, true, true, true, true);
    return true;
}

int32_t Elem_SelectNodeList(HWND window, ElementRecord* record, int32_t listIndex, bool replace, double factor,
                            const uint8_t dofs[6])
{
    // A new record has no type until the dialog has been read, so the active type is asked as
    // well.
    const int32_t title = record->elemType == ELEM_RIGID || ActiveType() == ELEM_RIGID ? STR_DEPENDENT
                          : listIndex == 0                                             ? STR_MASTER
                                                                                       : STR_SLAVE;
    std::vector<int32_t> ids;
    std::vector<NodeListEntry> entries = ReadList(ListOf(record, listIndex));
    // When replacing, the present nodes are offered, so the user can adjust the choice instead of
    // starting again.
    if (replace)
        for (const NodeListEntry& e : entries) ids.push_back(e.node);
    // Leaving here on a cancel or an empty choice keeps the present list and gives the record no
    // set number.
    if (CmdInput_SelectEntities(window, DBT_NODE, title, &ids) < 1 || ids.empty()) return 0;
    const int32_t set = EnsureList(record, listIndex);
    if (set == 0) return 0;
    // Without this the chosen nodes follow the present ones: 2 entries and 3 picked nodes give 5,
    // numbered 1 to 5.
    if (replace) entries.clear();
    for (int32_t node : ids) {
        NodeListEntry e{};
        e.node = node;
        e.factor = factor;
        if (dofs != nullptr) std::memcpy(e.dof, dofs, sizeof e.dof);
        entries.push_back(e);
    }
    WriteList(set, entries);
    // Counts the nodes just chosen, not the length of the list after appending.
    return static_cast<int32_t>(ids.size());
}

void Elem_FillNodeListBox(HWND dlg, int32_t listBox, const ElementRecord* record, int32_t listIndex, bool withFactor)
{
    Dlg_ClearField(dlg, listBox);
    const std::vector<NodeListEntry> entries = ReadList(ListOf(record, listIndex));
    for (const NodeListEntry& e : entries) {
        char line[DLG_TEXT_SIZE];
        if (withFactor) {
            // A freedom that is off shows as a dash: node 12 with freedoms 1, 2 and 6 starts "12,
            // TXY-, R--Z".
            auto f = [&](int32_t k) { return e.dof[k] ? "XYZXYZ"[k] : '-'; };
            std::snprintf(line, sizeof line, "%ld, T%c%c%c, R%c%c%c, %s", static_cast<long>(e.node), f(0), f(1), f(2),
                          f(3), f(4), f(5), Txt_FormatRealFirst(e.factor, 10, 7, true));
        } else {
            std::snprintf(line, sizeof line, "%ld", static_cast<long>(e.node));
        }
        Dlg_AddListItem(dlg, listBox, -1, line, false, false);
    }
    // The last line is selected, so callers run EnableRigid afterwards to let the delete button
    // follow.
    if (!entries.empty())
        Win_SendDlgItemMessage(dlg, listBox, LB_SETCURSEL, static_cast<WPARAM>(entries.size() - 1), 0);
}

// Returns 1 when the element was stored, else 0. An ID below 1 creates; any other edits that
// element.
int32_t Elem_CreateEditCmd(HWND window, int32_t id)
{
    ModelHeader* h = H();
    ElemDefaults& d = s_elem.defaults;
    s_elem.rec = ElementRecord{};
    s_elem.editing = id >= 1;
    ElementRecord old{};
    int32_t copyA = 0, copyB = 0;
    if (!s_elem.editing) {
        const int32_t next = Db_NextId(1, DBT_ELEMENT, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
        s_elem.id = Id_IsNone(next) ? ID_MIN : next;
        s_elem.rec.layer = h->activeId[DBT_LAYER] > 0 ? h->activeId[DBT_LAYER] : 1;  // no active layer: the first
        s_elem.rec.color = h->defaultColor[DBT_ELEMENT];
        s_elem.rec.property = h->activeId[DBT_PROPERTY];
        s_elem.rec.topology = d.topology;
        if (ActiveType() == ELEM_RIGID) std::memcpy(s_elem.rec.releaseA, d.rigidDofs, 6);
    } else {
        int32_t at = id;
        // Leaves before any list is copied, so nothing has to be cleaned up.
        if (!Db_Read(at, &s_elem.rec)) return 0;
        s_elem.id = id;
        old = s_elem.rec;
        // The dialogs go by the active type, so an edit switches it to the element's own. It is
        // not put back here; callers that need the old value save it.
        SetActiveType(s_elem.rec.elemType);
        // The dialog rewrites node lists in the database at once, so the state to return to must
        // be copied before it opens.
        if (old.nodeListA != 0) Elem_CopyNodeList(old.nodeListA, &copyA, true);
        if (old.nodeListB != 0) Elem_CopyNodeList(old.nodeListB, &copyB, true);
    }
    intptr_t end = 0;
    for (;;) {
        // Applied on each pass, because the clearing at the end of the loop empties these fields
        // and a changed type may carry other remembered values.
        if (!s_elem.editing) ApplyDefaults(&s_elem.rec);
        const int32_t dialog = Elem_DialogOfType(ActiveType(), d.singleRigid);
        if (dialog == 0) break;
        end = Dlg_Modal(window, dialog, ElemProc);
        if (end != DLG_REOPEN) break;
        // The type or the rigid mode changed: the type-specific part starts cleared.
        ElementRecord& r = s_elem.rec;
        // The same bytes mean different things by type, releaseA being end releases on a bar but
        // coupled freedoms on a rigid element, so they must not carry over. Nodes, colour, layer
        // and lists stay.
        r.orientNode = 0;
        std::memset(r.orient, 0, sizeof r.orient);
        std::memset(r.offsetA, 0, sizeof r.offsetA);
        std::memset(r.offsetB, 0, sizeof r.offsetB);
        std::memset(r.releaseA, 0, sizeof r.releaseA);
        std::memset(r.releaseB, 0, sizeof r.releaseB);
        r.topology = Elem_DefaultTopology(ActiveType());
        if (ActiveType() == ELEM_RIGID) std::memcpy(r.releaseA, d.rigidDofs, 6);
        if (!NamesProperty(ActiveType())) r.property = 0;
    }
    int32_t result = 0;
    if (end == IDOK) {
        if (Elem_Store(s_elem.id, &s_elem.rec, !s_elem.editing, !s_elem.editing)) {
            result = 1;
            if (s_elem.editing) {
                // Follows the successful store, since a failed one leaves the old element, and
                // with it the old references, in place.
                LowerCounters(old, copyA, copyB);
            } else {
                h->activeId[DBT_LAYER] = s_elem.rec.layer;
                Db_EnsureLayer(s_elem.rec.layer);
                h->defaultColor[DBT_ELEMENT] = s_elem.rec.color;
                h->activeId[DBT_PROPERTY] = s_elem.rec.property;
                Remember(s_elem.rec);
            }
        } else {
            char what[48];
            char name[21];
            std::snprintf(what, sizeof what, "%s %ld", Entities_TypeName(DBT_ELEMENT, name),
                          static_cast<long>(s_elem.id));
            Msg_Print(MSGF_ERROR, MSG_DB_WRITE_FAILED, what);
        }
    }
    if (result == 0 && s_elem.editing) {
        // A cancelled or failed edit puts the lists back, since they may have changed even though
        // the element record did not.
        RestoreList(old.nodeListA, copyA);
        RestoreList(old.nodeListB, copyB);
    } else if (result == 0) {
        // Lists picked for an element that was not stored belong to nothing.
        if (s_elem.rec.nodeListA != 0) Db_DeleteSet(DBT_ID_TABLE, s_elem.rec.nodeListA);
        if (s_elem.rec.nodeListB != 0) Db_DeleteSet(DBT_ID_TABLE, s_elem.rec.nodeListB);
    }
    // The copies are temporary and go on both paths, after LowerCounters or RestoreList has used
    // them.
    if (copyA != 0) Db_DeleteSet(DBT_ID_TABLE, copyA);
    if (copyB != 0) Db_DeleteSet(DBT_ID_TABLE, copyB);
    PropertyRecord p;
    int32_t at = h->activeId[DBT_PROPERTY];
    // Drops the active property when it no longer exists or when its type has another default
    // topology than the active type, so that the next new element is not offered a property that
    // does not fit.
    if (at != 0 && (!Db_Read(at, &p) || Elem_DefaultTopology(p.propType & 0xFF) != Elem_DefaultTopology(ActiveType())))
        h->activeId[DBT_PROPERTY] = 0;
    // The single form lasts beyond one command only for a stored element with automatic
    // repetition.
    if (result == 0 || !s_settings.AutoRepeatCreate) d.singleRigid = false;
    return result;
}

bool Elem_EditCmd(HWND window)
{
    std::vector<int32_t> ids;
    if (CmdInput_SelectEntities(window, DBT_ELEMENT, TITLE_SELECT_TO_EDIT, &ids) < 1) return false;
    std::sort(ids.begin(), ids.end());
    // The edits switch the active type to that of the edited elements; it is saved here and put
    // back after success or a stop alike.
    const int32_t type = ActiveType();
    bool all = true;
    for (int32_t id : ids)
        if (Elem_CreateEditCmd(window, id) == 0) {
            all = false;
            break;
        }
    SetActiveType(type);
    return all;
}

int32_t Elem_DefineContactCmd(HWND window, int32_t id)
{
    const int32_t type = ActiveType();
    // The type decides which dialog a new element gets, so it is switched for this one run and
    // restored whatever the result. An edit then takes the type from the stored element.
    SetActiveType(ELEM_CONTACT_PAIR);
    const int32_t result = Elem_CreateEditCmd(window, id);
    SetActiveType(type);
    return result;
}

ElemCmdSettings& Elem_CmdSettings() { return s_settings; }

// Returns remembered values and settings to their start. The active type, layer, colour and
// property are in the model header and are not touched here.
void Elem_CommandsReset()
{
    s_elem = ElemCmdState{kStartDefaults, {}, 0, false, {}};
    s_settings = ElemCmdSettings{};
}
