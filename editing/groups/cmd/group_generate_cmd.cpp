// The group generation commands: the element selection, the segmentation dialog (241) and the peel
// dialog (258), then the generators.
#include "editing/groups/group_generate.h"
#include "editing/groups/cmd/group_generate_cmd.h"

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/msg/unattended_answer.h"
#include "core/records/element_record.h"
#include "core/shell.h"
#include "core/group_codes.h"
#include "editing/groups/group_commands.h"
#include "editing/groups/group_eval.h"
#include "editing/groups/group_generate_internal.h"
#include "editing/groups/group_internal.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Runs the two generators that build groups from selected elements: segments and peeled layers.
// Each command empties the DBT_ID_BITS sets, has the user select elements into set 1 there, shows
// a modal dialog and hands the accepted options to the generator. The dialog procedures take no
// options argument, so choices travel through the file's static variables, which makes the code
// non-reentrant. Leaving the selection or the dialog early returns true, because a cancelled
// command counts as handled.
enum : int32_t {
    MSG_CHOOSE_OPTION = 10644,
    IDD_SEGMENTS = 241,
    IDD_PEEL = 258,
};

bool IsPlanarElemType(int32_t type) { return (type >= 11 && type <= 24) || type == 32; }
bool IsSolid(int32_t type) { return type == 25 || type == 26; }

// Carries the options both ways between the caller and SegmentDlgProc. It must be filled before
// Dlg_Modal, since WM_INITDIALOG sets the controls from it.
SegmentOptions s_segment;

// Dlg_GetRadio gives the zero-based position in the button range, so the angle field 10501 is live
// only with 14201 (planar) and 14102 (break by angle) checked.
void SegmentEnable(HWND dlg)
{
    const bool planar = Dlg_GetRadio(dlg, 14201, 14202, 0) == 0;
    const bool angle = Dlg_GetRadio(dlg, 14101, 14102, 0) == 1;
    Dlg_Enable(dlg, 10501, planar && angle);
}

bool SegmentRead(HWND dlg)
{
    // Reads into a copy, so a rejected angle leaves s_segment as it was while the dialog stays
    // open.
    SegmentOptions o = s_segment;
    o.attributeBreak = Dlg_GetRadio(dlg, 14001, 14003, 0);
    o.checkLayers = Win_IsDlgButtonChecked(dlg, 13001) != 0;
    o.checkColors = Win_IsDlgButtonChecked(dlg, 13002) != 0;
    o.addLayers = Win_IsDlgButtonChecked(dlg, 13003) != 0;
    // With the type choice locked, planar keeps the value the caller put in s_segment.
    if (o.typeChoiceEnabled != 0) o.planar = Dlg_GetRadio(dlg, 14201, 14202, 0) == 0 ? 1 : 0;
    // A non-planar choice forces angleBreak to 0, whatever the greyed-out angle setting still
    // shows.
    o.angleBreak = o.planar != 0 ? Dlg_GetRadio(dlg, 14101, 14102, 0) : 0;
    // The angle is checked only when it will be used; otherwise maxAngle keeps its former value
    // and a bad entry cannot block OK.
    if (o.planar != 0 && o.angleBreak == 1 && !Dlg_GetRealInRange(0.0, 180.0, dlg, 10501, &o.maxAngle)) return false;
    s_segment = o;
    return true;
}

intptr_t SegmentDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        Win_CheckRadioButton(dlg, 14001, 14003, 14001 + s_segment.attributeBreak);
        Win_CheckRadioButton(dlg, 14101, 14102, 14101 + s_segment.angleBreak);
        Win_CheckRadioButton(dlg, 14201, 14202, s_segment.planar != 0 ? 14201 : 14202);
        Dlg_SetReal(dlg, 10501, s_segment.maxAngle, 0, 0);
        for (int32_t id : {14201, 14202, 16002}) Dlg_Enable(dlg, id, s_segment.typeChoiceEnabled != 0);
        // Must follow the radio setup, because it derives the field's state from the checked
        // buttons.
        SegmentEnable(dlg);
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            if (SegmentRead(dlg)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if ((id >= 14101 && id <= 14102) || (id >= 14201 && id <= 14202)) {
            SegmentEnable(dlg);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

// Results of the last accepted peel dialog. The dialog does not start from them: it opens with one
// layer, outer on and core off each time.
int32_t s_peelLayers = 1;
bool s_peelOuter = true, s_peelCore = false;

intptr_t PeelDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        Dlg_SetInt(dlg, 11001, 1);
        Win_CheckDlgButton(dlg, 13001, BST_CHECKED);
        Win_CheckDlgButton(dlg, 13002, BST_UNCHECKED);
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            int32_t layers = 0;
            const bool outer = Win_IsDlgButtonChecked(dlg, 13001) != 0, core = Win_IsDlgButtonChecked(dlg, 13002) != 0;
            if (Dlg_GetIntInRange(1, ID_MAX, dlg, 11001, &layers)) {
                // At least one of the two boxes must be checked; otherwise a message appears, the
                // dialog stays open and the previous results are kept.
                if (!outer && !core) {
                    Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CHOOSE_OPTION);
                } else {
                    s_peelLayers = layers, s_peelOuter = outer, s_peelCore = core;
                    Win_EndDialog(dlg, IDOK);
                }
            }
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

// Selects entities into set 1 of DBT_ID_BITS, the set the commands read afterwards. Both callers
// treat a result of zero or less as nothing to work on.
int32_t SelectInto78(int32_t category, int32_t type, int32_t prompt)
{
    GroupSelectRequest req{17, GRULE_NONE, category, type, prompt, DBT_ID_RANGES, 1, DBT_ID_BITS, 1, true, true, 1};
    return Grp_Select(&req);
}

}  // namespace

// Works for callers that bring their own options. On cancel *options is left untouched, though
// s_segment has already been overwritten with them.
bool Grp_SegmentDialog(SegmentOptions* options)
{
    s_segment = *options;
    if (Dlg_Modal(Shell_MainWindow(), IDD_SEGMENTS, SegmentDlgProc) != IDOK) return false;
    *options = s_segment;
    return true;
}

bool Grp_GenerateSegmentsCmd()
{
    // Each run starts from these defaults, not from the last choices. The values are positional,
    // so reordering the fields of SegmentOptions would silently change them.
    s_segment = SegmentOptions{1, 1, 1, 1, 20.0, 0, 0, 0, 0};
    Db_DeleteAllSets(DBT_ID_BITS);
    if (SelectInto78(GCAT_ELEMENT, DBT_ELEMENT, 20272) <= 0) return true;
    GrpRecordBuffer b;
    // The first planar or solid element in the set decides the starting type. With element 5 of
    // type 3, 9 of type 17 and 12 of type 25, element 5 is passed over, 9 sets planar to 1 and 12
    // is never read. If none qualifies, planar keeps its default.
    for (int32_t e = IdList_Next(DBT_ID_BITS, 1, -1); Grp_IdValid(e); e = IdList_Next(DBT_ID_BITS, 1, e)) {
        if (!Grp_ReadEntity(DBT_ELEMENT, e, &b)) continue;
        const int32_t t = reinterpret_cast<const ElementRecord*>(b.bytes)->elemType & 0xFF;
        if (IsPlanarElemType(t) || IsSolid(t)) {
            s_segment.planar = IsPlanarElemType(t) ? 1 : 0;
            break;
        }
    }
    if (Dlg_Modal(Shell_MainWindow(), IDD_SEGMENTS, SegmentDlgProc) != IDOK) return true;
    int32_t first = 0, last = 0;
    if (!Grp_ExtractSegments(&s_segment, 1, &first, &last)) {
        Db_DeleteAllSets(DBT_ID_BITS);
        return true;
    }
    // The result is held so that the working sets can be emptied before returning.
    const bool ok = Grp_MakeSegmentGroups(&s_segment, first, last);
    Db_DeleteAllSets(DBT_ID_BITS);
    return ok;
}

bool Grp_PeelCmd()
{
    Db_DeleteAllSets(DBT_ID_BITS);
    if (SelectInto78(GCAT_ELEMENT, DBT_ELEMENT, 21397) <= 0) return true;
    if (Dlg_Modal(Shell_MainWindow(), IDD_PEEL, PeelDlgProc) != IDOK) return true;
    const GroupUiHooks* ui = Grp_UiHooks();
    if (ui->freeFaceOwners == nullptr) Msg_AnswerUnattended("Free Faces");
    const bool ok = Grp_Peel(s_peelLayers, s_peelOuter, s_peelCore);
    Db_DeleteAllSets(DBT_ID_BITS);
    return ok;
}
