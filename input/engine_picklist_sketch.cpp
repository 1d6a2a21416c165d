// Geometry Engine dialog, pick list file, PickAllInside switch and the Sketch dialog. The sketch
// collects the curves drawn while it is open in a scratch boundary and, on Finish, first cancels
// a curve command that still waits for input (one posted message at a time) before it builds the
// boundary surface.
#include "input/engine_picklist_sketch.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "core/command_ids.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/shell.h"
#include "core/util/file_util.h"
#include "core/group_codes.h"
#include "input/dialog_runner.h"
#include "core/msg/message_ask.h"
#include "input/input_messages.h"
#include "input/select_entities.h"
#include "platform/res/res.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "solids/binding/solid_bodies.h"

namespace {

// Lets the user choose the solid engine in a modal dialog, writes picked entity IDs to a file and
// keeps one modeless sketch window, whose state lives in s_sketch. Opening the sketch makes a
// boundary record, and its finishing buttons hand that record's ID to the installed boundary
// command before they post WM_CLOSE. Closing destroys the window, and WM_DESTROY then deletes the
// record and tells the shell hooks that the sketch is over. The hooks and the boundary command are
// installed from outside and outlive each sketch.
constexpr int32_t MSG_ENGINE_ON = 28406, MSG_ENGINE_OFF = 28407, STR_PICK_TITLE = 28408, MSG_BOUNDARY_FAILED = 15137;
constexpr int32_t ENGINE_DIALOG = 331, SKETCH_DIALOG = 329, SOLID_SKETCH_DIALOG = 339;
constexpr int32_t BTN_EXTRUDE = 31901, BTN_REVOLVE = 31902, BTN_FINISH = 31903, BTN_CANCEL = 31904;
// Bounds the re-posting: each call of CancelWaitingDialog that passes the limit test counts, even
// one that finds nothing to cancel, and opening a sketch starts again from 0.
constexpr int32_t SKETCH_RETRIES = 10;
const char* const kEngines[2] = {"paraengine", "acisengine"};

// There is one sketch at a time. A boundaryId of 0 means that no scratch record exists, so none is
// deleted at the end.
struct SketchState {
    HWND window;
    int32_t boundaryId;
    HWND remembered;  // the window that lost activation to the sketch
    int32_t retries;
    PickShellHooks hooks;
    SketchBoundaryCmd boundaryCmd;
};
SketchState s_sketch;

intptr_t EngineProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 2);
        const bool present[2] = {Dlg_EngineLibraryPresent(kEngines[0]), Dlg_EngineLibraryPresent(kEngines[1])};
        Win_EnableWindow(Win_GetDlgItem(dlg, 14002), present[0]);
        Win_EnableWindow(Win_GetDlgItem(dlg, 14003), present[1]);
        // Button 14001 stands for no engine and 14002 + n for engine n. With engine 1 selected and
        // its library present, 14003 is checked; if the library is absent, 14001 is checked
        // instead of a disabled button.
        int32_t checked = 14001;
        const int32_t engine = Kernel_Selected();
        if (engine == 0 || engine == 1)
            if (present[engine]) checked = 14002 + engine;
        Win_CheckRadioButton(dlg, 14001, 14003, checked);
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            // Stays -1, no engine, unless an engine button is both checked and enabled.
            int32_t engine = -1;
            for (int32_t k = 0; k < 2; k++)
                if (Win_IsDlgButtonChecked(dlg, 14002 + k) && Win_IsWindowEnabled(Win_GetDlgItem(dlg, 14002 + k)))
                    engine = k;
            Kernel_Select(engine);
            // OK clears the active solid even when the same engine was chosen again. Db_Header
            // gives null when there is no model.
            if (ModelHeader* h = Db_Header()) h->activeId[DBT_SOLID] = 0;
            Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else {
            Dlg_DefaultHandler(dlg, w, l);
        }
        return 1;
    }
    default: return 0;
    }
}

// A missing hook counts as shown, so the bar comes off only when the hook says so.
bool TitleBarShown() { return s_sketch.hooks.showTitleBar == nullptr || s_sketch.hooks.showTitleBar(); }

// Step a of the button protocol: while a command waits in another dialog, cancel that dialog
// first and handle the command again afterwards. True when it re-posted.
bool CancelWaitingDialog(HWND dlg, int32_t command)
{
    if (s_sketch.retries >= SKETCH_RETRIES) return false;
    s_sketch.retries++;
    HWND other = s_sketch.remembered;
    // Re-posting makes sense only while a command runs and the remembered window still exists and
    // has a Cancel button to answer.
    if (!Shell_CommandRunning() || other == 0 || !Win_IsWindow(other) || Win_GetDlgItem(other, IDCANCEL) == 0)
        return false;
    // Both messages are posted, Cancel first, so on a shared message queue the other dialog and
    // its command can end before this command comes round again.
    Win_PostMessage(other, WM_COMMAND, IDCANCEL, 0);
    Win_PostMessage(dlg, WM_COMMAND, static_cast<WPARAM>(command), 0);
    // The next pass cancels the parent, so nested dialogs are closed from the inside out, one per
    // pass. The parent is read now, while the posted Cancel has not yet closed the window.
    s_sketch.remembered = Win_GetParent(other);
    return true;
}

bool BuildBoundary(HWND dlg)
{
    // The surface boundary command of the geometry subsystem is connected by the shell.
    if (s_sketch.boundaryCmd == nullptr) {
        Msg_Print(MSGF_ERROR, MSG_COMMAND_UNAVAILABLE);
        return false;
    }
    return s_sketch.boundaryCmd(dlg, s_sketch.boundaryId);
}

void FinishSketch(HWND dlg, int32_t command)
{
    // Nothing else may happen on this pass, since the same command arrives again.
    if (CancelWaitingDialog(dlg, command)) return;
    // The question appears only when the build failed. Answer 1 keeps the window and the scratch
    // boundary; any other answer closes the sketch.
    if (!BuildBoundary(dlg) && Msg_Ask(MB_YESNO, MSG_BOUNDARY_FAILED) == 1) return;  // Yes: go on sketching
    // Posted ahead of the solid command, so that on a shared queue the sketch is gone, with its
    // scratch boundary, before extruding or revolving starts.
    Win_PostMessage(dlg, WM_CLOSE, 0, 0);
    HWND main = Shell_MainWindow();
    if (main == 0) return;
    if (command == BTN_EXTRUDE) Win_PostMessage(main, WM_COMMAND, CMD_GEOMETRY_SOLID_EXTRUDE, 0);
    else if (command == BTN_REVOLVE) Win_PostMessage(main, WM_COMMAND, CMD_GEOMETRY_SOLID_REVOLVE, 0);
}

// Undoes what Pick_ShowSketchDialog set up; the record is deleted only while a model is present.
void SketchGone()
{
    s_sketch.window = 0;
    if (s_sketch.boundaryId != 0 && Db_Header() != nullptr) {
        int32_t id = s_sketch.boundaryId;
        Db_Delete(DBT_BOUNDARY, id, SKETCH_BOUNDARY_SET);
    }
    s_sketch.boundaryId = 0;
    if (s_sketch.hooks.registerSketch != nullptr) s_sketch.hooks.registerSketch(0);
    if (s_sketch.hooks.sketchMode != nullptr) s_sketch.hooks.sketchMode(false);
}

intptr_t SketchProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: return 1;
    case WM_ACTIVATE:
        // On activation l is the window losing it. It can be 0, and then the earlier window stays
        // remembered.
        if (LOWORD(w) != WA_INACTIVE && l != 0) s_sketch.remembered = static_cast<HWND>(l);
        return 0;
    case WM_COMMAND: {
        const int32_t id = LOWORD(w);
        switch (id) {
        case BTN_FINISH:
        case BTN_EXTRUDE:
        case BTN_REVOLVE:
        case IDOK: FinishSketch(dlg, id); return 1;
        case BTN_CANCEL:
        case IDCANCEL:
            if (!CancelWaitingDialog(dlg, id)) Win_PostMessage(dlg, WM_CLOSE, 0, 0);
            return 1;
        default: return 0;
        }
    }
    case WM_LBUTTONDBLCLK: Win_PostMessage(dlg, WM_CLOSE, 0, 0); return 1;
    case WM_RBUTTONDOWN:
        // A negative key state means that Shift is held down.
        if (Win_GetKeyState(VK_SHIFT) < 0) Dlg_ToggleTitleBar(dlg, true);
        return 1;
    // The window is modeless, so it is destroyed rather than ended with Win_EndDialog.
    case WM_CLOSE: Win_DestroyWindow(dlg); return 1;
    case WM_DESTROY:
        // A window destroyed before it was stored as the sketch must not clear the shared state.
        if (dlg == s_sketch.window) SketchGone();
        return 1;
    default: return 0;
    }
}

}  // namespace

void Dlg_GeometryEngineCmd()
{
    if (Dlg_Modal(Shell_MainWindow(), ENGINE_DIALOG, EngineProc) != IDOK) return;
    Msg_Print(MSGF_HILITE, Kernel_Selected() >= 0 ? MSG_ENGINE_ON : MSG_ENGINE_OFF);
}

bool Dlg_EngineLibraryPresent(const char* baseName)
{
    if (baseName == nullptr || baseName[0] == '\0') return false;
    const char* folder = File_ProgramFolder();
    char names[4][FILE_MAX_PATH];
    std::snprintf(names[0], FILE_MAX_PATH, "%s.dll", baseName);
    std::snprintf(names[1], FILE_MAX_PATH, "lib%s.a", baseName);
    std::snprintf(names[2], FILE_MAX_PATH, "lib%s.so", baseName);
    std::snprintf(names[3], FILE_MAX_PATH, "lib%s.sl", baseName);
    for (char* name : names) {
        if (!File_SetFolder(name, folder)) continue;
        // With an error code the test returns false for a missing or unreadable path instead of
        // throwing.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(name, ec)) continue;  // a folder of that name is no library
        bool inUse = false;
        // A library that is in use counts as present even if File_Exists says no.
        if (File_Exists(name, &inUse, nullptr) || inUse) return true;
    }
    return false;
}

void Pick_WriteListFile(HWND owner, int32_t entityType)
{
    (void)owner;
    // The old list goes first, so every early return below leaves no list rather than a stale one.
    File_Delete(PICK_LIST_FILE);
    if (entityType <= 0 || entityType >= MODEL_HEADER_TYPES) return;  // an outside caller's bad type: nothing
    const int32_t count =
        Dlg_SelectEntities(Shell_MainWindow(), SEL_MODE_IDS_GROUPS, GRULE_NONE, Grp_TypeToCategory(entityType),
                           entityType, STR_PICK_TITLE, DBT_ID_RANGES, 1, 1, DBT_ID_BITS, 1, 1, 1);
    if (count <= 0) return;
    std::vector<uint8_t> bytes;
    for (int32_t id = IdList_Next(DBT_ID_BITS, 1, -1); id >= 0 && id <= ID_MAX; id = IdList_Next(DBT_ID_BITS, 1, id)) {
        const uint32_t v = static_cast<uint32_t>(id);
        // Each ID takes four bytes, lowest first: 258 is written as 2, 1, 0, 0.
        for (int32_t k = 0; k < 4; k++) bytes.push_back(static_cast<uint8_t>(v >> (8 * k)));
    }
    // The IDs are already copied, so the set is emptied here, before a failed open can return.
    Db_DeleteSet(DBT_ID_BITS, 1);
    const FileHandle f = File_Open(PICK_LIST_FILE, true, false);
    if (f == FILE_INVALID_HANDLE) return;
    const bool written = File_Write(f, bytes.data(), bytes.size()) == static_cast<int64_t>(bytes.size());
    File_Close(f);
    if (!written) File_Delete(PICK_LIST_FILE);  // never a partial list
}

void Pick_TogglePickInside()
{
    // Without the query hook the switch counts as off, so each call turns it on.
    const bool on = s_sketch.hooks.pickAllInside != nullptr && s_sketch.hooks.pickAllInside();
    if (s_sketch.hooks.setPickAllInside != nullptr) s_sketch.hooks.setPickAllInside(!on);
}

void Pick_ShowSketchDialog(HWND owner, bool solidLayout)
{
    // Calling this while the sketch is open works like its Finish button.
    if (s_sketch.window != 0 && Win_IsWindow(s_sketch.window)) {
        Win_PostMessage(s_sketch.window, WM_COMMAND, BTN_FINISH, 0);
        return;
    }
    // Switched on before the window exists, so a failed creation has to switch it off again.
    if (s_sketch.hooks.sketchMode != nullptr) s_sketch.hooks.sketchMode(true);
    HWND dlg =
        Win_CreateDialog(owner, Res_FindDialog(solidLayout ? SOLID_SKETCH_DIALOG : SKETCH_DIALOG), SketchProc, 0);
    if (dlg == 0) {
        Msg_Print(0x240, MSG_NO_DIALOG);
        if (s_sketch.hooks.sketchMode != nullptr) s_sketch.hooks.sketchMode(false);
        return;
    }
    s_sketch.window = dlg;
    s_sketch.remembered = 0;
    if (s_sketch.hooks.registerSketch != nullptr) s_sketch.hooks.registerSketch(dlg);
    Win_SetWindowPos(dlg, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    if (!TitleBarShown()) Dlg_ToggleTitleBar(dlg, true);
    Win_ShowWindow(dlg, SW_SHOW);

    // The scratch boundary that collects the curves drawn meanwhile.
    const int32_t size = Db_RecordSize(DBT_BOUNDARY);
    if (Db_Header() != nullptr && size > 0) {
        std::vector<uint8_t> record(static_cast<size_t>(size), 0);
        Ent_InitRecord(DBT_BOUNDARY, record.data());
        int32_t id = Db_NextId(1, DBT_BOUNDARY, DB_SEEK_AT_OR_BEFORE, SKETCH_BOUNDARY_SET, ID_MAX, 1);
        // The ID is kept only after a successful write; otherwise boundaryId stays 0 and the
        // boundary command receives 0.
        if (!Id_IsNone(id) && Db_WriteBytes(DBT_BOUNDARY, id, record.data(), 0, SKETCH_BOUNDARY_SET))
            s_sketch.boundaryId = id;
    }
    // Placed at the lower right of the work area only now, because taking the title bar off
    // changes the height.
    Dlg_PlaceWindow(dlg, 2, 2, true, false);
    s_sketch.retries = 0;
}

HWND Pick_SketchWindow() { return s_sketch.window; }
int32_t Pick_SketchBoundaryId() { return s_sketch.boundaryId; }

// The hooks are copied, so the caller's block need not live on; null clears them all.
void Pick_SetShellHooks(const PickShellHooks* hooks) { s_sketch.hooks = hooks != nullptr ? *hooks : PickShellHooks{}; }

void Pick_SetSketchBoundaryCmd(SketchBoundaryCmd cmd) { s_sketch.boundaryCmd = cmd; }

void Pick_SketchReset()
{
    const PickShellHooks hooks = s_sketch.hooks;
    const SketchBoundaryCmd cmd = s_sketch.boundaryCmd;
    // Must come before the state is wiped: WM_DESTROY arrives during this call, and SketchGone
    // needs the window, the boundary ID and the hooks.
    if (s_sketch.window != 0 && Win_IsWindow(s_sketch.window)) Win_DestroyWindow(s_sketch.window);
    s_sketch = SketchState{};
    s_sketch.hooks = hooks;
    s_sketch.boundaryCmd = cmd;
}
