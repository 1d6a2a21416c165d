// The file dialog of the program over the window layer's file dialog.
#include "input/file_dialog.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "core/util/file_util.h"
#include "input/dialog_runner.h"
#include "core/msg/message_ask.h"
#include "input/input_messages.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

enum : int32_t {
    MSG_OVERWRITE_APPEND = 15029,
};
constexpr int32_t ID_FILE_NAME = 1152, ID_FILE_TYPE = 1136;
constexpr int32_t FILTER_CHARS = 520;
constexpr int32_t DLG_TITLE_SIZE = 160;

struct FileDialogState {
    uint32_t flags;
    bool* append;
    bool wantIndex;
    char defExt[16];
    char filter[FILTER_CHARS + 32];
    UINT okMessage;
};
FileDialogState s_file;

// The description of filter number index (0-based) of a "description|pattern|..." filter.
bool FilterDescription(int32_t index, char* out, size_t size)
{
    const char* p = s_file.filter;
    for (int32_t i = 0; i < index; i++) {
        for (int32_t bars = 0; bars < 2; bars++) {
            p = std::strchr(p, '|');
            if (!p) return false;
            p++;
        }
    }
    const char* end = std::strchr(p, '|');
    const size_t n = end ? static_cast<size_t>(end - p) : std::strlen(p);
    std::snprintf(out, size, "%.*s", static_cast<int>(n), p);
    return true;
}

// The number of description and pattern pairs of the loaded filter.
int32_t FilterCount()
{
    int32_t bars = 0;
    for (const char* p = s_file.filter; *p; p++)
        if (*p == '|') bars++;
    return bars / 2;
}

// The extension a name gets is lower case, as every reader and tool looks for it ("rod" saved from
// "Model Files (*.MOD)" becomes rod.mod): file names are told apart by case here.
void LowerExtension()
{
    for (char* p = s_file.defExt; *p; p++) *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
}

// The default extension follows the chosen file type: from "Programs (*.PRG)" the text "prg".
void ExtensionFromType(HWND dlg)
{
    const int32_t sel = static_cast<int32_t>(Win_SendDlgItemMessage(dlg, ID_FILE_TYPE, CB_GETCURSEL, 0, 0));
    char desc[FILTER_CHARS];
    if (sel < 0 || !FilterDescription(sel, desc, sizeof desc)) return;
    const char* dot = std::strchr(desc, '.');
    const char* close = dot ? std::strchr(dot, ')') : nullptr;
    if (!dot || !close) return;
    std::snprintf(s_file.defExt, sizeof s_file.defExt, "%.*s", static_cast<int>(close - dot - 1), dot + 1);
    LowerExtension();
}

// A file to be written needs its folder: a missing one is reported with the message for a
// folder that cannot be reached, and the dialog stays open with nothing written.
bool FolderExists(const char* path)
{
    if (s_file.flags & DLG_FILE_MUST_EXIST) return true;  // the dialog itself checked the path
    char folder[FILE_MAX_PATH];
    std::snprintf(folder, sizeof folder, "%s", path);
    const char* slash = std::strrchr(folder, '/');
    if (slash == nullptr) return true;  // the current folder
    folder[slash == folder ? 1 : slash - folder] = '\0';
    struct stat st {};
    if (stat(folder, &st) == 0 && S_ISDIR(st.st_mode)) return true;
    Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_FOLDER_ACCESS, folder);
    return false;
}

intptr_t FileHook(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_INITDIALOG) {
        Dlg_InitPlacement(dlg, 0, 0);
        const char* ok = s_file.flags & DLG_FILE_OPEN    ? "&Open"
                         : s_file.flags & DLG_FILE_SAVE  ? "&Save"
                         : s_file.flags & DLG_FILE_WRITE ? "&Write"
                                                         : nullptr;
        if (ok) Win_SetDlgItemText(dlg, IDOK, ok);
        if (s_file.flags & DLG_FILE_NEW_MODEL) Win_SetDlgItemText(dlg, IDCANCEL, "&New Model");
        Win_SetFocus(Win_GetDlgItem(dlg, ID_FILE_NAME));
        return 0;
    }
    if (msg == WM_COMMAND) {
        Dlg_CommandHook(dlg, msg, w, l);
        if (LOWORD(w) == ID_FILE_TYPE && HIWORD(w) == CBN_SELCHANGE && s_file.wantIndex) ExtensionFromType(dlg);
        return 0;
    }
    if (msg == s_file.okMessage && msg != 0) {
        WinOpenFile* ofn = reinterpret_cast<WinOpenFile*>(l);
        // The layer has already put the default extension on a name typed without one; every
        // dot of a name typed with an extension stays.
        if (!ofn || !ofn->file) return 0;
        if (!FolderExists(ofn->file)) return 1;
        return Dlg_ConfirmOverwrite(ofn->file) ? 1 : 0;
    }
    return 0;
}

}  // namespace

bool Dlg_ConfirmOverwrite(const char* path)
{
    if (s_file.append) *s_file.append = false;
    if (s_file.flags & DLG_FILE_MUST_EXIST) return false;
    if (!File_Exists(path, nullptr, nullptr)) return false;
    const bool offerAppend = (s_file.flags & DLG_FILE_APPEND) != 0;
    const int32_t answer = offerAppend ? Msg_Ask(MB_YESNOCANCEL | MB_DEFBUTTON3, MSG_OVERWRITE_APPEND, path)
                                       : Msg_Ask(MB_YESNO | MB_DEFBUTTON2, MSG_OVERWRITE, path);
    if (answer == 1) return false;
    if (answer == 0 && offerAppend) {
        if (s_file.append) *s_file.append = true;
        return false;
    }
    return true;
}

bool Dlg_ChooseFile(HWND owner, char* path, const char* defaultPattern, int32_t titleId, int32_t suffixId,
                    int32_t filterId, uint32_t flags, int32_t* filterIndex, bool* append)
{
    const FileDialogState saved = s_file;
    s_file = FileDialogState{};
    s_file.flags = flags;
    s_file.append = append;
    if (append) *append = false;
    s_file.wantIndex = filterIndex != nullptr;
    s_file.okMessage = Win_RegisterWindowMessage("commdlg_FileNameOK");
    path[0] = '\0';
    const char* dot = defaultPattern ? std::strchr(defaultPattern, '.') : nullptr;
    if (dot) std::snprintf(s_file.defExt, sizeof s_file.defExt, "%s", dot + 1);
    LowerExtension();
    if (filterId != 0) {
        Msg_LoadString(filterId, s_file.filter, FILTER_CHARS + 1);
        if (!filterIndex) {
            char all[64];
            if (Msg_LoadString(STR_ALL_FILES, all, sizeof all) <= 0)
                std::snprintf(all, sizeof all, "All Files (*.*)|*.*|");
            std::strncat(s_file.filter, all, sizeof s_file.filter - std::strlen(s_file.filter) - 1);
        }
    }
    char title[DLG_TITLE_SIZE] = "";
    if (titleId != 0 || suffixId != 0) {
        char a[DLG_TITLE_SIZE / 2] = "", b[DLG_TITLE_SIZE / 2] = "";  // together they fit the title
        if (titleId) Msg_LoadString(titleId, a, sizeof a);
        if (suffixId) Msg_LoadString(suffixId, b, sizeof b);
        std::snprintf(title, sizeof title, "%s%s", a, b);
    }
    WinOpenFile ofn{};
    ofn.owner = owner;
    ofn.filter = s_file.filter[0] ? s_file.filter : nullptr;
    ofn.filterIndex = 1;
    ofn.file = path;
    ofn.fileSize = FILE_MAX_PATH;
    ofn.initialDir = ".";
    ofn.title = title[0] ? title : nullptr;
    ofn.defExt = s_file.defExt;
    // A file to open must exist, its folder with it; the folder of a file to write is checked by
    // the hook, which reports it as a folder that cannot be reached.
    ofn.flags =
        OFN_ENABLEHOOK | OFN_HIDEREADONLY | (flags & DLG_FILE_MUST_EXIST ? OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST : 0);
    ofn.hook = FileHook;
    const int32_t previous = Win_SetCursor(IDC_ARROW);
    const bool ok = Win_GetOpenFileName(&ofn);
    Win_SetCursor(previous);
    const int32_t filters = FilterCount();
    s_file = saved;
    if (!ok) {
        path[0] = '\0';
        return false;
    }
    // Any filter of the list may be chosen (the geometry list has 13): an index outside the list gives 1.
    if (filterIndex) *filterIndex = ofn.filterIndex >= 1 && ofn.filterIndex <= filters ? ofn.filterIndex : 1;
    if ((flags & DLG_FILE_QUIET) == 0) Msg_Print(MSGF_HILITE, MSG_OPENING_FILE, path);
    Dlg_CountAnswer();  // a command left by a later Cancel says so
    return true;
}

void Dlg_FileReset() { s_file = FileDialogState{}; }
