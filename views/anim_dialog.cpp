// The Animation Control dialog (144): plays, pauses, steps and times the frames of the active
// view (or of every view under All Views); Cancel puts back every view's record and store.
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/records/view_record.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "views/anim_store.h"
#include "views/view_record_ops.h"
#include "views/view_windows.h"

namespace {

// Runs the modal dialog that edits the playback of the view windows, working on two things at
// once: the frame stores, which change while the dialog is open, and the view records, which are
// written on OK. Anim_ControlDialog first saves the record of each open view and loads the active
// one into s_animDlg, which AnimProc and its helpers share. The buttons go through ApplyControls,
// StepFrame or ChangeDelay to the stores and the timer. Cancel writes the saved records back and
// sets the stores from them again.
constexpr int32_t IDD_ANIMATION = 144;
constexpr int32_t IDC_ANIM_VIEW_ID = 30000, IDC_ANIM_VIEW_TITLE = 30001, IDC_ANIM_ALL_VIEWS = 13500, IDC_DELAY = 10501;
constexpr int32_t IDC_HALF = 14001, IDC_FULL = 14002, IDC_PREV = 12001, IDC_NEXT = 12002, IDC_FASTER = 12003;
constexpr int32_t IDC_SLOWER = 12004, IDC_FAST = 12504, IDC_PLAY = 12505, IDC_PAUSE = 12512;

// One view's record as it stood before the dialog opened, kept for Cancel.
struct SavedView {
    int32_t id;
    ViewRecord record;
};

struct AnimDialogState {
    int32_t viewId;
    ViewRecord work;  // the active view as the dialog edits it
};
AnimDialogState s_animDlg;

bool ReadAnimView(int32_t id, ViewRecord* v)
{
    int32_t key = id;
    // An id of 0 or less names no view and is answered without asking the database.
    return id > 0 && Db_Read(key, v);
}

bool WriteAnimView(int32_t id, ViewRecord* v)
{
    int32_t key = id;
    return id > 0 && Db_Write(key, v);
}

// True for the modes that play there and back. The modes 2, 3, 6 and 7, and values outside 0 to 7,
// count as half.
bool FullMode(int32_t mode) { return mode == 0 || mode == 1 || mode == 4 || mode == 5; }

// The animation mode of the other cycle: full 2->0, 3->1, 6->4, 7->5; half the reverse.
uint8_t ModeForCycle(uint8_t mode, bool full)
{
    if (full && (mode == 2 || mode == 3 || mode == 6 || mode == 7)) return static_cast<uint8_t>(mode - 2);
    if (!full && (mode == 0 || mode == 1 || mode == 4 || mode == 5)) return static_cast<uint8_t>(mode + 2);
    return mode;
}

bool IsAllViewsChecked(HWND dlg) { return Win_IsDlgButtonChecked(dlg, IDC_ANIM_ALL_VIEWS) != 0; }

// Takes the cycle and the delay from the controls into the active store and the working record,
// and under All Views into the other windows too. With save false the database stays untouched,
// which is how the playback buttons try a setting out. False means that the delay was refused.
bool ApplyControls(HWND dlg, bool save)
{
    HWND active = View_ActiveWindow();
    AnimFrameStore* s = Anim_MutableStore(active);
    // With no animation to control there is nothing to check, and true lets OK close the dialog.
    if (s == nullptr || s->frame_count <= 1) return true;
    const bool full = Win_IsDlgButtonChecked(dlg, IDC_FULL) != 0;
    uint8_t& mode = s_animDlg.work.item_label_mode[VIEW_ITEM_ANIMATED_STYLE];
    if (full != (s->full_cycle != 0)) {
        s->full_cycle = full;
        // The two cycles number their positions differently: with 5 frames a full cycle runs from
        // 0 to 7, a half one from 0 to 4, so an old position may not exist in the new cycle.
        s->position = 0;
        mode = ModeForCycle(mode, full);
    }
    int32_t delay = 0;
    if (!Dlg_GetIntInRange(1, 65535, dlg, IDC_DELAY, &delay)) return false;
    s->delay_ms = static_cast<uint32_t>(delay);
    // The record has 16 bits for the delay: 40000 is stored as -25536 and gives 40000 again when
    // it is read through uint16_t, as WM_INITDIALOG does.
    s_animDlg.work.anim_delay = static_cast<int16_t>(static_cast<uint16_t>(delay));
    if (save) WriteAnimView(s_animDlg.viewId, &s_animDlg.work);
    if (IsAllViewsChecked(dlg)) {
        // Slot 0 is left out because the active view was handled above.
        for (int32_t slot = View_WindowCount() - 1; slot >= 1; slot--) {
            HWND h = View_WindowOfSlot(slot);
            AnimFrameStore* o = Anim_MutableStore(h);
            if (o == nullptr || Win_IsIconic(h)) continue;
            o->delay_ms = static_cast<uint32_t>(delay);
            if ((o->full_cycle != 0) != full) {
                o->full_cycle = full;
                o->position = 0;
            }
            // The other view's record is read afresh and only its delay and cycle are replaced, so
            // its own settings survive.
            ViewRecord v;
            if (save && ReadAnimView(View_IdOfSlot(slot), &v)) {
                v.anim_delay = s_animDlg.work.anim_delay;
                v.item_label_mode[VIEW_ITEM_ANIMATED_STYLE] =
                    ModeForCycle(v.item_label_mode[VIEW_ITEM_ANIMATED_STYLE], o->full_cycle != 0);
                WriteAnimView(View_IdOfSlot(slot), &v);
            }
        }
    }
    if (save) ReadAnimView(s_animDlg.viewId, &s_animDlg.work);
    return true;
}

void StepFrame(HWND dlg, bool forward)
{
    // Playback is paused before the step, or the timer would carry the frame on. The forced tick
    // moves paused stores as well. Without All Views the timer keeps running for the other
    // windows.
    if (IsAllViewsChecked(dlg)) {
        Anim_StopTimer(true);
        Anim_Tick(true, forward, false);
    } else if (Anim_Store(View_ActiveWindow()) != nullptr) {
        Anim_SetPaused(View_ActiveWindow(), true);
        Anim_Tick(true, forward, true);
    }
}

void ChangeDelay(HWND dlg, int32_t id)
{
    int32_t delay = 0;
    if (!Dlg_GetIntInRange(1, 65535, dlg, IDC_DELAY, &delay)) return;
    // The limits keep the result within 1 to 65535: 27 becomes 2 while 26 stays, and 65509 becomes
    // 65534 while 65510 stays.
    if (id == IDC_FASTER && delay > 26) delay -= 25;
    else if (id == IDC_SLOWER && delay < 65510) delay += 25;
    else if (id == IDC_FAST) delay = 1;
    Win_SetDlgItemInt(dlg, IDC_DELAY, delay, false);
    // The timer's period is worked out only when it starts, so a new delay needs the restart that
    // Anim_Play makes.
    if (ApplyControls(dlg, false)) Anim_Play(false);
}

intptr_t AnimProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    Dlg_CommandHook(dlg, msg, w, l);
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        Win_SetDlgItemInt(dlg, IDC_ANIM_VIEW_ID, s_animDlg.viewId, false);
        Win_SetDlgItemText(dlg, IDC_ANIM_VIEW_TITLE, s_animDlg.work.title[0] ? s_animDlg.work.title : "Untitled");
        HWND all = Win_GetDlgItem(dlg, IDC_ANIM_ALL_VIEWS);
        Win_CheckDlgButton(dlg, IDC_ANIM_ALL_VIEWS, Anim_AllViews() ? 1 : 0);
        Win_ShowWindow(all, View_WindowCount() > 1 ? SW_SHOW : SW_HIDE);
        Win_EnableWindow(all, View_WindowCount() > 1);
        Win_SetDlgItemInt(dlg, IDC_DELAY, static_cast<uint16_t>(s_animDlg.work.anim_delay), false);
        const bool full = FullMode(s_animDlg.work.item_label_mode[VIEW_ITEM_ANIMATED_STYLE]);
        Win_CheckRadioButton(dlg, IDC_HALF, IDC_FULL, full ? IDC_FULL : IDC_HALF);
        Anim_StartTimer(false);
        return 1;
    }
    case WM_COMMAND:
        switch (LOWORD(w)) {
        case IDOK:
            // A refused delay leaves the dialog open.
            if (ApplyControls(dlg, true)) Win_EndDialog(dlg, IDOK);
            return 1;
        case IDCANCEL: Win_EndDialog(dlg, IDCANCEL); return 1;
        case IDC_PREV: StepFrame(dlg, false); return 1;
        case IDC_NEXT: StepFrame(dlg, true); return 1;
        case IDC_FASTER:
        case IDC_SLOWER:
        case IDC_FAST: ChangeDelay(dlg, LOWORD(w)); return 1;
        case IDC_PLAY:
            if (ApplyControls(dlg, false)) Anim_Play(true);
            return 1;
        case IDC_PAUSE:
            if (IsAllViewsChecked(dlg)) Anim_StopTimer(true);
            else Anim_SetPaused(View_ActiveWindow(), true);
            return 1;
        case IDC_ANIM_ALL_VIEWS: Anim_SetAllViews(IsAllViewsChecked(dlg)); return 1;
        case IDC_HALF:
        case IDC_FULL: ApplyControls(dlg, false); return 1;
        default: return 0;
        }
    default: return 0;
    }
}

}  // namespace

void Anim_ControlDialog(HWND parent)
{
    HWND active = View_ActiveWindow();
    if (active == 0) return;
    // The id is fixed here and used for every later read and write of the active view.
    s_animDlg.viewId = View_IdOfSlot(View_SlotOfWindow(active));
    std::vector<SavedView> saved;
    for (int32_t slot = 0; slot < View_WindowCount(); slot++) {
        SavedView v{View_IdOfSlot(slot), {}};
        if (ReadAnimView(v.id, &v.record)) saved.push_back(v);
    }
    // Leaving here is harmless to the views, as nothing has been changed yet.
    if (!ReadAnimView(s_animDlg.viewId, &s_animDlg.work)) return;
    if (Dlg_Modal(parent, IDD_ANIMATION, AnimProc) != IDCANCEL) return;
    // The timer is stopped before the stores are set back; the pause flags are left to the loop,
    // which takes them from the records.
    Anim_StopTimer(false);
    for (SavedView& v : saved) {
        WriteAnimView(v.id, &v.record);
        HWND h = View_WindowOfSlot(View_SlotOfView(v.id));
        AnimFrameStore* s = Anim_MutableStore(h);
        // The record is already restored at this point; only a store with a real animation has
        // playback state to reset.
        if (s == nullptr || s->frame_count <= 1) continue;
        s->delay_ms = static_cast<uint16_t>(v.record.anim_delay);
        s->paused = v.record.item_draw[VIEW_ITEM_ANIMATED_STYLE] != 0;
        s->position = 0;
        s->full_cycle = FullMode(v.record.item_label_mode[VIEW_ITEM_ANIMATED_STYLE]);
    }
}
