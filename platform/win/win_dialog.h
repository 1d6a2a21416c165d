// Dialogs: modal and modeless dialogs built from resource templates, the dialog manager's
// keyboard (Tab order, mnemonics, default button, Escape, arrows), the standard controls
// (classes "Static", "Button", "Edit", "ListBox", "ComboBox", "ScrollBar"), message boxes,
// the file dialog, the folder browser and the text clipboard.
#pragma once
#include "platform/res/res.h"
#include "platform/win/win_defs.h"

// Controls answer the usual messages (WM_GETTEXT, EM_*, BM_*, LB_*, CB_*, SBM_*) and send their
// notifications to the parent as WM_COMMAND (scroll bars: WM_HSCROLL/WM_VSCROLL). Limits: an
// edit field takes 32767 characters unless EM_LIMITTEXT says otherwise; a list holds 32767
// items (then LB_ERRSPACE/CB_ERRSPACE); LB_GETTEXT and CB_GETLBTEXT copy the whole item, so
// their buffer must hold LB_GETTEXTLEN/CB_GETLBTEXTLEN + 1 bytes. A combo box with an edit
// field has it as its child with ID 1001; the drop-down kinds are as tall as the closed box.

// ---- dialogs
// Modal dialogs return the value given to Win_EndDialog, or -1 when the dialog cannot be made.
// Without input left (headless), a dialog gets WM_COMMAND IDCANCEL, and is ended with IDCANCEL
// when it is still open at the next wait.
intptr_t Win_DialogBox(HWND owner, const ResDialog* tmpl, DLGPROC proc, LPARAM init);
intptr_t Win_DialogBoxId(HWND owner, int32_t id, DLGPROC proc, LPARAM init);
intptr_t Win_DialogBoxNamed(HWND owner, const char* name, DLGPROC proc, LPARAM init);
HWND Win_CreateDialog(HWND owner, const ResDialog* tmpl, DLGPROC proc, LPARAM init);  // modeless
bool Win_EndDialog(HWND dlg, intptr_t result);
bool Win_IsDialogMessage(HWND dlg, MSG* m);  // handles the dialog keyboard; true when it took m
// How many of the dialog's controls the keyboard takes the letter ch for (Alt+ch presses a button
// only when no other control shares the letter).
int32_t Win_CountDlgMnemonic(HWND dlg, uint32_t ch);
LRESULT Win_DefDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
HWND Win_GetNextDlgTabItem(HWND dlg, HWND ctl, bool previous);
HWND Win_GetNextDlgGroupItem(HWND dlg, HWND ctl, bool previous);
void Win_DialogUnitsToPixels(RECT* r);  // dialog units of the templates to pixels
int32_t Win_GetDialogBaseUnits();       // MAKELONG(horizontal, vertical)

LRESULT Win_SendDlgItemMessage(HWND dlg, int32_t id, UINT msg, WPARAM w, LPARAM l);
bool Win_SetDlgItemText(HWND dlg, int32_t id, const char* text);
int32_t Win_GetDlgItemText(HWND dlg, int32_t id, char* buf, int32_t size);
bool Win_SetDlgItemInt(HWND dlg, int32_t id, int32_t value, bool isSigned);
int32_t Win_GetDlgItemInt(HWND dlg, int32_t id, bool* ok, bool isSigned);
bool Win_CheckDlgButton(HWND dlg, int32_t id, int32_t state);
int32_t Win_IsDlgButtonChecked(HWND dlg, int32_t id);
// Whether a check box or radio button is set (checked or in its third state).
inline bool Win_IsChecked(HWND dlg, int32_t id) { return Win_IsDlgButtonChecked(dlg, id) != 0; }
bool Win_CheckRadioButton(HWND dlg, int32_t first, int32_t last, int32_t check);

// ---- message boxes
// type: MB_OK ... MB_RETRYCANCEL, an MB_ICON*, MB_DEFBUTTON1-3 and a modality. Returns IDOK,
// IDCANCEL, IDYES, IDNO, IDABORT, IDRETRY or IDIGNORE. Without input left the box is answered
// Cancel, else No, else its first button.
int32_t Win_MessageBox(HWND owner, const char* text, const char* caption, uint32_t type);
HWND Win_GetOpenMessageBox();  // the message box being shown, or 0

// ---- file dialog
// Dialog "FileDialog" of the resources: file-name field 1152, file-type combo box 1136, the
// file list 1120, the folder list 1121 and its label 1088, OK and Cancel. The hook sees
// WM_INITDIALOG (lParam: the WinOpenFile), every WM_COMMAND and, when a name is confirmed, the
// registered message "commdlg_FileNameOK" (lParam: the WinOpenFile, file already filled);
// a hook that returns nonzero for it keeps the dialog open.
struct WinOpenFile {
    HWND owner;
    const char* filter;   // "Description|pattern;pattern|...", '|' separated pairs
    int32_t filterIndex;  // 1-based, in and out
    char* file;           // in: initial name; out: the full path
    int32_t fileSize;
    const char* initialDir;
    const char* title;
    const char* defExt;  // added to a name typed without extension (may change while open)
    uint32_t flags;      // OFN_*
    DLGPROC hook;
    LPARAM custData;
};
bool Win_GetOpenFileName(WinOpenFile* ofn);  // false when cancelled

// ---- print setup
// Dialog "PrintSetupDialog" of the resources: the printer list 1136 (a drop-down list of the given
// names), the orientation radio buttons 1056 Portrait and 1057 Landscape, OK and Cancel. The hook
// (may be null) sees WM_INITDIALOG first, to place the dialog. printer and landscape: in, the
// choice shown first (a printer outside the list shows the first); out, the choice on OK.
struct WinPrintSetup {
    HWND owner;
    const char* const* printers;
    int32_t printerCount;
    int32_t printer;
    bool landscape;
    DLGPROC hook;
};
bool Win_PrintSetupDialog(WinPrintSetup* setup);  // false when cancelled or there is no printer

// ---- folder browser
// Dialog "FolderDialog" of the resources: the folder field 1152 (the folder to choose, selected
// whole on opening), the list 1121 of the shown folder's subfolders with ".." first, the shown
// folder 1088, OK and Cancel. A selection in the list puts that folder into the field; a double
// click, or OK while the list has the focus, shows it. OK takes the field only when it names an
// existing folder (relative names from the shown folder) and gives it absolute, without links.
// folder: in, the folder to show first (else the working folder); out, the chosen one, size bytes
// at most. False when cancelled.
bool Win_BrowseForFolder(HWND owner, const char* title, char* folder, int32_t size);

// ---- clipboard (text and any other format as bytes)
bool Win_OpenClipboard(HWND owner);
bool Win_CloseClipboard();
bool Win_EmptyClipboard();
bool Win_SetClipboardData(UINT format, const void* bytes, int32_t size);
int32_t Win_GetClipboardData(UINT format, void* buf,
                             int32_t size);  // bytes copied; size of the data with buf nullptr; -1 when absent
bool Win_IsClipboardFormatAvailable(UINT format);
UINT Win_RegisterClipboardFormat(const char* name);
bool Win_SetClipboardText(const char* text);            // opens, empties, sets CF_TEXT, closes
int32_t Win_GetClipboardText(char* buf, int32_t size);  // length copied, 0 when none
