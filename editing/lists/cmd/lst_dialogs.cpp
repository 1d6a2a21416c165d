// The listing dialogs: Listing Destination (159), Listing Options (41) and the per-entity
// listing options (149, 150, 151, 196, 212, 218).
#include <unistd.h>

#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/listing.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "core/shell.h"
#include "core/util/file_util.h"
#include "editing/lists/lst_frame.h"
#include "editing/lists/cmd/lst_commands.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "input/file_dialog.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Runs the modal dialogs that choose where listings go and how they are sorted. The destination
// procedure loads the current settings into the draft s_dest, its helpers change that draft, and
// the listing settings are written only when OK passes every check. The two options procedures
// each do their own setup and then hand the other messages to OptionsCommon with a read function
// that stores into Lst_SortOptions(). A read function that returns false keeps its dialog open, so
// a caller sees IDOK only after the values were accepted.
enum : int32_t {
    IDD_DESTINATION = 159,
    IDD_LIST_OPTIONS = 41,
    IDC_TO_WINDOW = 13001,
    IDC_TO_PRINTER = 13002,
    IDC_TO_FILE = 13003,
    IDC_FILE_NAME = 30000,
    IDC_SELECT_FILE = 12001,
    IDC_CONTINUOUS = 14001,
    IDC_LINES = 14002,
    IDC_PAGE_LENGTH = 11401,
    IDC_LIST_CSYS = 19501,
    // 13002 and 13003 are also the printer and file buttons of the destination dialog, and 14001
    // is both IDC_CONTINUOUS and the first sort key. The dialog handle passed with the ID tells
    // them apart, so never look one up in the other kind of dialog.
    IDC_LIST_ABSOLUTE = 13002,
    IDC_LIST_ADVANCED = 13003,
    IDC_KEY_FIRST = 14001,
    IDC_LIST_ASCENDING = 14101,
    IDC_LIST_DESCENDING = 14102,
};
constexpr int32_t MSG_NO_DESTINATION = 10204, MSG_NO_FILE = 10205, MSG_FILE_TITLE = 20748;
// Bounds for a typed page length. The continuous choice skips them and is stored as -1.
constexpr int32_t PAGE_MIN = 5, PAGE_MAX = 32767;

// Draft of the file choice while the destination dialog is open. It is static because the dialog
// procedure is re-entered for each message, and WM_INITDIALOG reloads it, so nothing left by a
// cancelled run carries over.
struct DestinationState {
    char fileName[260];
    bool overwrite;  // the chosen file is emptied when the dialog ends with OK
};
DestinationState s_dest;

// A control the dialog lacks counts as unchecked, which lets the same readers serve dialogs with
// different sets of buttons.
bool IsListOptionChecked(HWND dlg, int32_t id)
{
    return Win_GetDlgItem(dlg, id) != 0 && Win_IsDlgButtonChecked(dlg, id) == BST_CHECKED;
}

// OK is disabled while the file button is checked without a name, even if the window or printer is
// checked too. Call this after any change to the button or to the draft name.
void UpdateFileControls(HWND dlg)
{
    const bool toFile = IsListOptionChecked(dlg, IDC_TO_FILE);
    Dlg_Enable(dlg, IDC_SELECT_FILE, toFile);
    Dlg_Enable(dlg, IDOK, !toFile || s_dest.fileName[0] != '\0');
}

void SelectFile(HWND dlg)
{
    // The chooser works on a copy, so cancelling it leaves the draft name and the overwrite choice
    // as they were.
    char path[FILE_MAX_PATH];
    std::strncpy(path, s_dest.fileName, sizeof path - 1);
    // strncpy writes no terminator when the source fills the buffer, so it is set by hand here and
    // after the other copies.
    path[sizeof path - 1] = '\0';
    bool append = false;
    if (!Dlg_ChooseFile(dlg, path, "*.LST", MSG_FILE_TITLE, 0, STR_LISTING_FILTER, DLG_FILE_SAVE | DLG_FILE_APPEND,
                        nullptr, &append))
        return;
    std::strncpy(s_dest.fileName, path, sizeof s_dest.fileName - 1);
    s_dest.fileName[sizeof s_dest.fileName - 1] = '\0';
    // Overwriting waits for OK: a Cancel of this dialog leaves the file as it was.
    s_dest.overwrite = !append;
    Win_SetDlgItemText(dlg, IDC_FILE_NAME, s_dest.fileName);
    UpdateFileControls(dlg);
}

// Checks everything before the first setter runs, so a false return leaves the listing settings
// unchanged and the dialog open.
bool ReadDestination(HWND dlg)
{
    int32_t flags = 0;
    if (IsListOptionChecked(dlg, IDC_TO_WINDOW)) flags |= LIST_TO_WINDOW;
    if (IsListOptionChecked(dlg, IDC_TO_PRINTER)) flags |= LIST_TO_PRINTER;
    if (IsListOptionChecked(dlg, IDC_TO_FILE)) flags |= LIST_TO_FILE;
    if (flags == 0) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_DESTINATION);
        return false;
    }
    // -1 stands for continuous output. The range check runs, and the field must hold a valid
    // number, only when the continuous button is not checked.
    int32_t pageLength = -1;
    if (!IsListOptionChecked(dlg, IDC_CONTINUOUS) &&
        !Dlg_GetIntInRange(PAGE_MIN, PAGE_MAX, dlg, IDC_PAGE_LENGTH, &pageLength))
        return false;
    // Without file output the name is cleared as well, so List_SetFileName below receives an empty
    // name and no overwrite request is passed on.
    if ((flags & LIST_TO_FILE) == 0) {
        std::memset(s_dest.fileName, 0, sizeof s_dest.fileName);
        s_dest.overwrite = false;
    } else if (s_dest.fileName[0] == '\0') {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_FILE);
        return false;
    }
    List_SetDestination(flags);
    List_Settings().pageLength = pageLength;
    List_SetFileName(s_dest.fileName);
    // Replaced by the next listing once it is written whole, not emptied now.
    if (s_dest.overwrite) List_StartFileEmpty();
    // The request is handed over once; a later OK needs a new file choice to raise it again.
    s_dest.overwrite = false;
    return true;
}

// The radio buttons of the sort key that the dialog has: 14001 + key.
int32_t ReadSortKey(HWND dlg)
{
    // The first checked button wins, and keys without a button in this dialog are passed over.
    // With only button 14003 checked, k stops at 2.
    for (int32_t k = 0; k < SORT_KEY_COUNT; ++k)
        if (IsListOptionChecked(dlg, IDC_KEY_FIRST + k)) return k;
    // Reached when no key button is checked or the dialog has none.
    return SORT_ID;
}

// Each opening starts at key 0, ascending; the choice of an earlier run is not brought back. In a
// dialog without a button for key 0 no key starts checked, and ReadSortKey then falls back to
// SORT_ID.
void InitSortButtons(HWND dlg)
{
    for (int32_t k = 0; k < SORT_KEY_COUNT; ++k)
        if (Win_GetDlgItem(dlg, IDC_KEY_FIRST + k) != 0)
            Win_CheckDlgButton(dlg, IDC_KEY_FIRST + k, k == 0 ? BST_CHECKED : BST_UNCHECKED);
    Win_CheckDlgButton(dlg, IDC_LIST_ASCENDING, BST_CHECKED);
    Win_CheckDlgButton(dlg, IDC_LIST_DESCENDING, BST_UNCHECKED);
}

// Message handling shared by the options dialogs. WM_INITDIALOG must be dealt with by the caller
// first, since here it would fall to the default case.
intptr_t OptionsCommon(HWND dlg, UINT msg, WPARAM w, LPARAM l, bool (*read)(HWND))
{
    switch (msg) {
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            // A failed read leaves the dialog up for the user to correct the entry.
            if (read(dlg)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else {
            Dlg_DefaultHandler(dlg, w, l);
        }
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    // Runs the same read as OK but neither closes the dialog nor uses the result, and only while
    // the focus is inside this dialog.
    case DLG_CHECK_REQUEST:
        if (Dlg_FocusInside(dlg)) read(dlg);
        return 1;
    default: return 0;
    }
}

}  // namespace

intptr_t Lst_DestinationDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        const int32_t flags = List_Destination();
        // The draft starts from the settings in force, so pressing OK without touching the file
        // keeps the same name and, with overwrite false, does not ask for the file to be emptied.
        std::strncpy(s_dest.fileName, List_FileName(), sizeof s_dest.fileName - 1);
        s_dest.fileName[sizeof s_dest.fileName - 1] = '\0';
        s_dest.overwrite = false;
        Win_CheckDlgButton(dlg, IDC_TO_WINDOW, (flags & LIST_TO_WINDOW) ? BST_CHECKED : BST_UNCHECKED);
        Win_CheckDlgButton(dlg, IDC_TO_PRINTER, (flags & LIST_TO_PRINTER) ? BST_CHECKED : BST_UNCHECKED);
        Win_CheckDlgButton(dlg, IDC_TO_FILE, (flags & LIST_TO_FILE) ? BST_CHECKED : BST_UNCHECKED);
        if (flags & LIST_TO_FILE) Win_SetDlgItemText(dlg, IDC_FILE_NAME, s_dest.fileName);
        // Must follow the three button settings, because it reads the file button back from the
        // dialog.
        UpdateFileControls(dlg);
        const int32_t length = List_Settings().pageLength;
        // Zero and negative lengths both show as continuous. A length of 60 checks the lines
        // button and fills the field; -1 checks continuous and leaves the field alone.
        Win_CheckDlgButton(dlg, IDC_CONTINUOUS, length <= 0 ? BST_CHECKED : BST_UNCHECKED);
        Win_CheckDlgButton(dlg, IDC_LINES, length > 0 ? BST_CHECKED : BST_UNCHECKED);
        if (length > 0) Dlg_SetInt(dlg, IDC_PAGE_LENGTH, length);
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            if (ReadDestination(dlg)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            s_dest.overwrite = false;
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == IDC_SELECT_FILE) {
            SelectFile(dlg);
        } else {
            // Only the file button affects which controls are enabled, so the other buttons need
            // no update.
            if (id == IDC_TO_FILE) UpdateFileControls(dlg);
            Dlg_DefaultHandler(dlg, w, l);
        }
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

intptr_t Lst_DestinationCmd(HWND parent) { return Dlg_Modal(parent, IDD_DESTINATION, Lst_DestinationDlgProc); }

bool Lst_ReadSortOptions(HWND dlg)
{
    ListSortOptions& o = Lst_SortOptions();
    int32_t csys = -1;
    // A blank field is accepted and leaves -1, meaning no coordinate system to list in. Anything
    // else must pass as an entity ID, and this is tested before any option is stored.
    if (!Dlg_IsBlank(dlg, IDC_LIST_CSYS) && !Dlg_GetEntityId(0, DBT_CSYS, 1, dlg, IDC_LIST_CSYS, &csys)) return false;
    o.listCsys = csys;
    o.sortKey = static_cast<uint8_t>(ReadSortKey(dlg));
    o.absolute = IsListOptionChecked(dlg, IDC_LIST_ABSOLUTE) ? 1 : 0;
    o.ascending = IsListOptionChecked(dlg, IDC_LIST_ASCENDING) ? 1 : 0;
    return true;
}

intptr_t Lst_SortOptionsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_INITDIALOG) {
        Dlg_InitPlacement(dlg, 0, 0);
        Dlg_FillEntityCombo(dlg, IDC_LIST_CSYS, DBT_CSYS);
        // Clears the text after the fill, so the default is the blank that the read turns into -1.
        Win_SetDlgItemText(dlg, IDC_LIST_CSYS, "");
        InitSortButtons(dlg);
        Dlg_FocusControl(dlg, IDC_LIST_CSYS);
        // Zero tells Windows that the focus was already set; a nonzero result would let it move
        // the focus to its own default control.
        return 0;
    }
    return OptionsCommon(dlg, msg, w, l, Lst_ReadSortOptions);
}

bool Lst_ReadSortOptionsEx(HWND dlg)
{
    ListSortOptions& o = Lst_SortOptions();
    const int32_t key = ReadSortKey(dlg);
    // The coordinate system matters only when sorting by X, Y or Z. For other keys, or without the
    // field, listCsys keeps its earlier value. There is no blank test here as in
    // Lst_ReadSortOptions: the field goes straight to Dlg_GetEntityId.
    if (Win_GetDlgItem(dlg, IDC_LIST_CSYS) != 0 && (key == SORT_X || key == SORT_Y || key == SORT_Z)) {
        int32_t csys = 0;
        if (!Dlg_GetEntityId(0, DBT_CSYS, 1, dlg, IDC_LIST_CSYS, &csys)) return false;
        o.listCsys = csys;
    }
    o.sortKey = static_cast<uint8_t>(key);
    o.absolute = IsListOptionChecked(dlg, IDC_LIST_ABSOLUTE) ? 1 : 0;
    o.advanced = IsListOptionChecked(dlg, IDC_LIST_ADVANCED) ? 1 : 0;
    o.ascending = IsListOptionChecked(dlg, IDC_LIST_ASCENDING) ? 1 : 0;
    return true;
}

intptr_t Lst_SortOptionsExDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_INITDIALOG) {
        Dlg_InitPlacement(dlg, 0, 0);
        InitSortButtons(dlg);
        // Without the coordinate system field there is nothing to fill or focus, so 1 leaves the
        // initial focus to Windows.
        if (Win_GetDlgItem(dlg, IDC_LIST_CSYS) == 0) return 1;
        Dlg_FillEntityCombo(dlg, IDC_LIST_CSYS, DBT_CSYS);
        const ModelHeader* h = Db_Header();
        // Proposes the active coordinate system, or ID 0 when no model header is available.
        Dlg_SetEntityTitle(dlg, IDC_LIST_CSYS, DBT_CSYS, 1, h != nullptr ? h->activeId[DBT_CSYS] : 0);
        Dlg_FocusControl(dlg, IDC_LIST_CSYS);
        return 0;
    }
    return OptionsCommon(dlg, msg, w, l, Lst_ReadSortOptionsEx);
}

bool Lst_RunOptionsDialog(int32_t dialogId)
{
    // Every ID other than 41 gets the extended procedure, which copes with missing controls by
    // testing for them.
    const DLGPROC proc = dialogId == IDD_LIST_OPTIONS ? Lst_SortOptionsDlgProc : Lst_SortOptionsExDlgProc;
    return Dlg_Modal(Shell_MainWindow(), dialogId, proc) == IDOK;
}
