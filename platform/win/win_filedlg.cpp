// The file dialog: template "FileDialog" of the resources, listing the files of a folder that
// match the chosen type and the folder's subfolders, with the hook protocol of WinOpenFile; and
// the folder browser over template "FolderDialog", which walks the same folder lists.
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fnmatch.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win/win_dialog.h"
#include "platform/win/win_internal.h"

namespace {

constexpr int32_t STR_FILE_TITLE = 65110;
constexpr int32_t TYPED_NAME_MAX = 4096;  // a typed file or folder name, in bytes
// ID_NAME, ID_FOLDERS and ID_FOLDER are used by both dialogs through shared helpers, so both
// templates need controls with these numbers. ID_TYPE and ID_FILES belong to the file dialog
// alone.
constexpr int32_t ID_NAME = 1152, ID_TYPE = 1136, ID_FILES = 1120, ID_FOLDERS = 1121, ID_FOLDER = 1088;

// The state of one Win_GetOpenFileName call. The entries of patterns run parallel to those of the
// type combo box, so the selected index there picks the pattern here.
struct FileRun {
    WinOpenFile* ofn = nullptr;
    std::string dir;
    std::vector<std::string> patterns;  // per filter: the pattern part
    UINT okMessage = 0;
};

// A stack of the running dialogs, innermost last. FileProc works on the last entry, which lets a
// hook open another file dialog on top of the first.
struct FileDialogState {
    std::vector<FileRun*> open;
};
FileDialogState fs;

bool IsDir(const std::string& p)
{
    struct stat st;
    // stat follows links, so a link to a folder counts as a folder. A path that cannot be examined
    // counts as none.
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
bool Exists(const std::string& p)
{
    struct stat st;
    return stat(p.c_str(), &st) == 0;
}

// An absolute name replaces dir altogether. Otherwise "maps" and "a" give "maps/a", "/" and "a"
// give "/a", and a dir of "." is left out, giving plain "a".
std::string Join(const std::string& dir, const std::string& name)
{
    if (!name.empty() && name[0] == '/') return name;
    if (dir.empty() || dir == ".") return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

bool Matches(const std::string& name, const std::string& patterns)
{
    size_t start = 0;
    // The bound includes the size itself so that the last piece is handled too: for "*.a;*.b" the
    // pieces start at 0 and 4, and the next start, 8, exceeds the size of 7. An empty piece
    // matches nothing.
    while (start <= patterns.size()) {
        size_t end = patterns.find(';', start);
        if (end == std::string::npos) end = patterns.size();
        std::string p = patterns.substr(start, end - start);
        while (!p.empty() && p[0] == ' ') p.erase(0, 1);
        // Taken literally, "*.*" would miss names without a dot; as in Windows it stands for all
        // files.
        if (p == "*.*") p = "*";
        if (!p.empty() && fnmatch(p.c_str(), name.c_str(), FNM_CASEFOLD) == 0) return true;
        start = end + 1;
    }
    return false;
}

// The folder an entry of the folder list names, seen from dir ("..": the parent).
std::string EnterDir(const std::string& cur, const std::string& sub)
{
    if (sub != "..") return Join(cur, sub);
    // Relative paths go up by adding, since there is no part left to drop: "." becomes ".." and
    // ".." becomes "../..".
    if (cur.empty() || cur == ".") return "..";
    if (cur.size() >= 2 && cur.substr(cur.size() - 2) == "..") return cur + "/..";
    // Otherwise the last part is dropped: "a/b" gives "a", "a" gives ".", and "/a" gives "/". The
    // root stays the root.
    size_t slash = cur.find_last_of('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : cur.substr(0, slash));
}

// Fills the folder list with ".." and the subfolders of dir and gives the folder's other entries
// (hidden ones left out); false when the folder cannot be read.
bool FillFolderList(HWND dlg, const std::string& dir, std::vector<std::string>* files)
{
    // The list is emptied and the path shown before the folder is opened, so an unreadable folder
    // appears with an empty list instead of the previous folder's entries.
    Win_SendDlgItemMessage(dlg, ID_FOLDERS, LB_RESETCONTENT, 0, 0);
    Win_SetDlgItemText(dlg, ID_FOLDER, dir.c_str());
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return false;
    Win_SendDlgItemMessage(dlg, ID_FOLDERS, LB_ADDSTRING, 0, (LPARAM) "..");
    while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        // The leading dot covers "." and ".." as well as hidden entries; the ".." for going up was
        // added by hand above.
        if (n.empty() || n[0] == '.') continue;
        // Entry names are relative to dir, not to the process's working folder, so they must be
        // joined before the test. The folder browser passes null for files and gets subfolders
        // only.
        if (IsDir(Join(dir, n))) Win_SendDlgItemMessage(dlg, ID_FOLDERS, LB_ADDSTRING, 0, (LPARAM)n.c_str());
        else if (files) files->push_back(n);
    }
    closedir(d);
    return true;
}

// Rereads the folder in run->dir and lists the files that match the selected type, or all of them
// if no type is selected. Anything that changes the folder, the type or its pattern has to call
// this to bring the lists up to date.
void FillFileLists(HWND dlg, FileRun* run)
{
    Win_SendDlgItemMessage(dlg, ID_FILES, LB_RESETCONTENT, 0, 0);
    std::vector<std::string> files;
    if (!FillFolderList(dlg, run->dir, &files)) return;
    int32_t sel = (int32_t)Win_SendDlgItemMessage(dlg, ID_TYPE, CB_GETCURSEL, 0, 0);
    std::string pattern = sel >= 0 && (size_t)sel < run->patterns.size() ? run->patterns[(size_t)sel] : "*";
    for (const std::string& n : files)
        if (Matches(n, pattern)) Win_SendDlgItemMessage(dlg, ID_FILES, LB_ADDSTRING, 0, (LPARAM)n.c_str());
}

void ChangeDir(HWND dlg, FileRun* run, const std::string& sub)
{
    std::string next = EnterDir(run->dir, sub);
    // run->dir changes only once the target is known to be a folder, so a failed step leaves the
    // dialog where it was.
    if (!IsDir(next)) return;
    run->dir = next;
    FillFileLists(dlg, run);
}

std::string ItemText(HWND dlg, int32_t id, int32_t i)
{
    int32_t n = (int32_t)Win_SendDlgItemMessage(dlg, id, LB_GETTEXTLEN, (WPARAM)i, 0);
    // A negative length is the list box's error answer, for instance for an index out of range.
    if (n < 0) return "";
    // One byte more than the text, for the terminator LB_GETTEXT writes; the resize below removes
    // it again.
    std::string s((size_t)n + 1, '\0');
    Win_SendDlgItemMessage(dlg, id, LB_GETTEXT, (WPARAM)i, (LPARAM)&s[0]);
    s.resize((size_t)n);
    return s;
}

// The name field's text with '/' for '\\' and without surrounding blanks.
std::string TypedName(HWND dlg)
{
    char buf[TYPED_NAME_MAX];
    Win_GetDlgItemText(dlg, ID_NAME, buf, sizeof buf);
    std::string name = buf;
    for (auto& c : name)
        if (c == '\\') c = '/';
    while (!name.empty() && name.back() == ' ') name.pop_back();
    while (!name.empty() && name[0] == ' ') name.erase(0, 1);
    return name;
}

bool CallHook(FileRun* run, HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    // Both the flag and the pointer are needed for the hook to run. Its non-zero answer means that
    // it dealt with the message.
    if (!(run->ofn->flags & OFN_ENABLEHOOK) || !run->ofn->hook) return false;
    return run->ofn->hook(dlg, msg, w, l) != 0;
}

// Carries out OK, which does not always close the dialog: a selected folder, a wildcard or a
// folder name only changes what is listed. A file name has to pass the checks in turn, and a
// failed one returns with the dialog still open.
void Ok(HWND dlg, FileRun* run)
{
    WinOpenFile* ofn = run->ofn;
    // With the focus in the folder list, OK enters the selected folder and ignores the name field.
    if (Win_GetFocus() == Win_GetDlgItem(dlg, ID_FOLDERS)) {
        int32_t i = (int32_t)Win_SendDlgItemMessage(dlg, ID_FOLDERS, LB_GETCURSEL, 0, 0);
        if (i >= 0) ChangeDir(dlg, run, ItemText(dlg, ID_FOLDERS, i));
        return;
    }
    const std::string name = TypedName(dlg);
    if (name.empty()) return;
    if (name.find_first_of("*?") != std::string::npos) {
        int32_t sel = (int32_t)Win_SendDlgItemMessage(dlg, ID_TYPE, CB_GETCURSEL, 0, 0);
        // A typed wildcard such as "*.txt" replaces the selected type's pattern for the rest of
        // this dialog. The type's description in the combo box stays as it was.
        if (sel >= 0 && (size_t)sel < run->patterns.size()) run->patterns[(size_t)sel] = name;
        FillFileLists(dlg, run);
        return;
    }
    std::string path = Join(run->dir, name);
    if (IsDir(path)) {
        run->dir = path;
        Win_SetDlgItemText(dlg, ID_NAME, "");
        FillFileLists(dlg, run);
        return;
    }
    // Splits the path for the checks below: "maps/rod" gives parent "maps" and base "rod", "/rod"
    // gives "/" and "rod", and a bare "rod" has the parent ".".
    size_t slash = path.find_last_of('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string parent = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    // A name typed with a final "." names the file without an extension: it gets no default one,
    // and the final dots are no part of the name ("rod." is the file rod).
    const bool noExtension = !base.empty() && base.back() == '.';
    if (noExtension) {
        // Path and base lose the same number of dots. For "maps/rod.." the last other character of
        // the base is at 2, so 5 - 2 - 1 = 2 bytes go from both. A base of dots alone is left as
        // it is.
        size_t keep = base.find_last_not_of('.');
        if (keep != std::string::npos) {
            path.resize(path.size() - (base.size() - keep - 1));
            base.resize(keep + 1);
        }
    }
    // The default extension is added only to a base without any dot: with "map", "rod" becomes
    // "rod.map" while "rod.txt" stays.
    if (!noExtension && ofn->defExt && ofn->defExt[0] && base.find('.') == std::string::npos) {
        path += std::string(".") + ofn->defExt;
        // A file of that name whose extension is in another case is the one meant.
        if (!Exists(path)) {
            const std::string wanted = base + "." + ofn->defExt;
            if (DIR* d = opendir(parent.c_str())) {
                // The comparison of the base comes first and also guarantees that the entry is at
                // least that long, so the offset to its extension stays inside the name. If no
                // entry fits, the path with defExt as given remains.
                while (dirent* e = readdir(d)) {
                    // the name as typed, the extension in any case
                    if (std::strncmp(e->d_name, base.c_str(), base.size()) != 0 ||
                        strcasecmp(e->d_name + base.size(), wanted.c_str() + base.size()) != 0)
                        continue;
                    // Only the last part is exchanged, so the folder stays as typed:
                    // "maps/rod.map" becomes "maps/rod.MAP". The position in slash is still valid
                    // because path has only changed behind it.
                    path = slash == std::string::npos ? std::string(e->d_name) : path.substr(0, slash + 1) + e->d_name;
                    break;
                }
                closedir(d);
            }
        }
    }
    if ((ofn->flags & OFN_PATHMUSTEXIST) && !IsDir(parent)) {
        std::string t = path + "\nPath does not exist.\nCheck the path and try again.";
        Win_MessageBox(dlg, t.c_str(), "Open", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if ((ofn->flags & OFN_FILEMUSTEXIST) && !Exists(path)) {
        std::string t = path + "\nFile not found.\nPlease verify the correct file name was given.";
        Win_MessageBox(dlg, t.c_str(), "Open", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The terminator needs a byte too: a fileSize of 260 takes at most 259 bytes of path.
    if (!ofn->file || ofn->fileSize <= 0 || path.size() + 1 > (size_t)ofn->fileSize) {
        Win_MessageBox(dlg, "The file name is too long.", "Open", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The result and filterIndex are stored before the hook is asked, since it gets ofn to judge
    // the choice. The buffer can therefore hold a name that was refused; the return value of
    // Win_GetOpenFileName tells whether it was accepted.
    memcpy(ofn->file, path.c_str(), path.size() + 1);
    int32_t sel = (int32_t)Win_SendDlgItemMessage(dlg, ID_TYPE, CB_GETCURSEL, 0, 0);
    // filterIndex counts from 1 and the combo box from 0.
    ofn->filterIndex = sel >= 0 ? sel + 1 : 1;
    if (CallHook(run, dlg, run->okMessage, 0, (LPARAM)ofn)) return;  // the hook refused the name
    Win_EndDialog(dlg, IDOK);
}

intptr_t FileProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    // The run comes from the stack, not from the window, so it must be pushed before the dialog is
    // created. Without one, messages are left unhandled.
    FileRun* run = fs.open.empty() ? nullptr : fs.open.back();
    if (!run) return 0;
    switch (msg) {
    case WM_INITDIALOG: {
        WinOpenFile* ofn = run->ofn;
        const char* deflt = Res_String(STR_FILE_TITLE);
        std::string title = ofn->title && ofn->title[0] ? ofn->title : (deflt ? deflt : "Open");
        Win_SetWindowText(dlg, title.c_str());
        Win_Ptr(dlg)->templateName = "file dialog \"" + title + "\"";
        // Filter pairs: description|pattern|...
        std::string f = ofn->filter ? ofn->filter : "";
        // For "Maps (*.bsp)|*.bsp|All|*.*" the first bar is at 12 and the second at 18, so the
        // pattern is bytes 13 to 17 and the next pair starts at 19. A last description without a
        // pattern is dropped.
        size_t at = 0;
        while (at < f.size()) {
            size_t bar = f.find('|', at);
            if (bar == std::string::npos) break;
            std::string desc = f.substr(at, bar - at);
            size_t bar2 = f.find('|', bar + 1);
            std::string pat = f.substr(bar + 1, bar2 == std::string::npos ? std::string::npos : bar2 - bar - 1);
            Win_SendDlgItemMessage(dlg, ID_TYPE, CB_ADDSTRING, 0, (LPARAM)desc.c_str());
            run->patterns.push_back(pat);
            if (bar2 == std::string::npos) break;
            at = bar2 + 1;
        }
        // There is at least one type from here on, so index 0 below is valid.
        if (run->patterns.empty()) {
            Win_SendDlgItemMessage(dlg, ID_TYPE, CB_ADDSTRING, 0, (LPARAM) "All Files (*.*)");
            run->patterns.push_back("*");
        }
        // A filterIndex of 0 or beyond the last filter selects the first one.
        int32_t index =
            ofn->filterIndex >= 1 && (size_t)ofn->filterIndex <= run->patterns.size() ? ofn->filterIndex - 1 : 0;
        Win_SendDlgItemMessage(dlg, ID_TYPE, CB_SETCURSEL, (WPARAM)index, 0);
        if (ofn->file && ofn->fileSize > 0) {
            // The caller's buffer need not be terminated; the search for the end stops at
            // fileSize.
            std::string init(ofn->file, strnlen(ofn->file, (size_t)ofn->fileSize));
            Win_SetDlgItemText(dlg, ID_NAME, init.c_str());
        }
        // Needs the type selected above, because the pattern is looked up by the combo box's
        // current selection.
        FillFileLists(dlg, run);
        Win_SetFocus(Win_GetDlgItem(dlg, ID_NAME));
        Win_SendDlgItemMessage(dlg, ID_NAME, EM_SETSEL, 0, -1);
        // Called last, so the hook finds the controls filled and can change them.
        CallHook(run, dlg, WM_INITDIALOG, 0, (LPARAM)ofn);
        // Zero tells the dialog manager that the focus has been set here and must not be moved to
        // the first control.
        return 0;
    }
    case WM_COMMAND: {
        // The hook sees each command first, and one it handles, OK and Cancel included, goes no
        // further.
        if (CallHook(run, dlg, msg, w, l)) return 1;
        int32_t id = LOWORD(w), code = HIWORD(w);
        if (id == IDOK) Ok(dlg, run);
        else if (id == IDCANCEL) Win_EndDialog(dlg, IDCANCEL);
        else if (id == ID_TYPE && code == CBN_SELCHANGE) FillFileLists(dlg, run);
        else if (id == ID_FILES && code == LBN_SELCHANGE) {
            int32_t i = (int32_t)Win_SendDlgItemMessage(dlg, ID_FILES, LB_GETCURSEL, 0, 0);
            // Selecting a file only copies its name to the name field; OK reads that field, not
            // the list.
            if (i >= 0) Win_SetDlgItemText(dlg, ID_NAME, ItemText(dlg, ID_FILES, i).c_str());
        } else if (id == ID_FILES && code == LBN_DBLCLK) {
            // a double-click on a file opens it, as its name and OK would
            int32_t i = (int32_t)Win_SendDlgItemMessage(dlg, ID_FILES, LB_GETCURSEL, 0, 0);
            if (i >= 0) {
                Win_SetDlgItemText(dlg, ID_NAME, ItemText(dlg, ID_FILES, i).c_str());
                Ok(dlg, run);
            }
        } else if (id == ID_FOLDERS && code == LBN_DBLCLK) {
            int32_t i = (int32_t)Win_SendDlgItemMessage(dlg, ID_FOLDERS, LB_GETCURSEL, 0, 0);
            if (i >= 0) ChangeDir(dlg, run, ItemText(dlg, ID_FOLDERS, i));
        }
        return 1;
    }
    }
    return CallHook(run, dlg, msg, w, l);
}

}  // namespace

bool Win_GetOpenFileName(WinOpenFile* ofn)
{
    if (!ofn) return false;
    const ResDialog* t = Res_FindDialogNamed("FileDialog");
    if (!t) return false;
    // The run lives on this stack frame while fs.open points to it. That holds because
    // Win_DialogBox returns only after the dialog has ended, and the pop follows at once.
    FileRun run;
    run.ofn = ofn;
    run.dir = ofn->initialDir && ofn->initialDir[0] ? ofn->initialDir : ".";
    // The registered message by which Windows file dialogs ask the hook about the chosen name; Ok
    // sends it.
    run.okMessage = Win_RegisterWindowMessage("commdlg_FileNameOK");
    fs.open.push_back(&run);
    intptr_t r = Win_DialogBox(ofn->owner, t, FileProc, (LPARAM)ofn);
    fs.open.pop_back();
    return r == IDOK;
}

namespace {

// The state of one Win_BrowseForFolder call. The caller's buffer is written only when a folder is
// accepted, so cancelling leaves it unchanged.
struct FolderRun {
    char* folder = nullptr;
    int32_t size = 0;
    std::string dir;  // the folder listed, absolute and without links
    std::string title;
};

struct FolderDialogState {
    std::vector<FolderRun*> open;
};
FolderDialogState folderDlg;

// The absolute form of an existing folder, or "" when path is not one.
std::string FolderDlg_Canonical(const std::string& path)
{
    char buf[PATH_MAX];
    // realpath resolves links and ".." parts. Because run->dir is stored in this form, EnterDir
    // can go up by cutting off the last part and arrive at the real parent. The buffer has
    // PATH_MAX bytes because realpath requires that much.
    if (path.empty() || !realpath(path.c_str(), buf) || !IsDir(buf)) return "";
    return buf;
}

// Also puts dir in the name field, so OK straight after entering a folder accepts that folder. dir
// is expected in the form FolderDlg_Canonical gives.
void FolderDlg_Show(HWND dlg, FolderRun* run, const std::string& dir)
{
    run->dir = dir;
    FillFolderList(dlg, dir, nullptr);
    Win_SetDlgItemText(dlg, ID_NAME, dir.c_str());
}

// The folder the selected entry of the list names, or "".
std::string FolderDlg_Selected(HWND dlg, FolderRun* run)
{
    int32_t i = (int32_t)Win_SendDlgItemMessage(dlg, ID_FOLDERS, LB_GETCURSEL, 0, 0);
    // The entry can be "..", which yields the parent. A folder removed since it was listed yields
    // "", which callers take as nothing selected.
    return i < 0 ? "" : FolderDlg_Canonical(EnterDir(run->dir, ItemText(dlg, ID_FOLDERS, i)));
}

void FolderDlg_Ok(HWND dlg, FolderRun* run)
{
    // As in the file dialog, OK with the focus in the folder list enters the selected folder
    // instead of accepting one.
    if (Win_GetFocus() == Win_GetDlgItem(dlg, ID_FOLDERS)) {
        std::string next = FolderDlg_Selected(dlg, run);
        if (!next.empty()) FolderDlg_Show(dlg, run, next);
        return;
    }
    const std::string name = TypedName(dlg);
    if (name.empty()) return;
    // A relative name counts from the folder listed, an absolute one stands alone.
    std::string path = FolderDlg_Canonical(Join(run->dir, name));
    if (path.empty()) {
        std::string t = name + "\nPath does not exist.\nCheck the path and try again.";
        Win_MessageBox(dlg, t.c_str(), run->title.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The cast is sound because Win_BrowseForFolder turns away sizes of 0 and below.
    if (path.size() + 1 > (size_t)run->size) {
        Win_MessageBox(dlg, "The folder name is too long.", run->title.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    memcpy(run->folder, path.c_str(), path.size() + 1);
    Win_EndDialog(dlg, IDOK);
}

intptr_t FolderDlg_Proc(HWND dlg, UINT msg, WPARAM w, LPARAM)
{
    FolderRun* run = folderDlg.open.empty() ? nullptr : folderDlg.open.back();
    if (!run) return 0;
    if (msg == WM_INITDIALOG) {
        Win_SetWindowText(dlg, run->title.c_str());
        Win_Ptr(dlg)->templateName = "folder dialog \"" + run->title + "\"";
        // One byte less than TypedName's buffer, which leaves room for the terminator.
        Win_SendDlgItemMessage(dlg, ID_NAME, EM_LIMITTEXT, TYPED_NAME_MAX - 1, 0);
        FolderDlg_Show(dlg, run, run->dir);
        Win_SetFocus(Win_GetDlgItem(dlg, ID_NAME));
        // Selects the whole path, so the first typed character replaces it.
        Win_SendDlgItemMessage(dlg, ID_NAME, EM_SETSEL, 0, -1);
        return 0;
    }
    if (msg != WM_COMMAND) return 0;
    int32_t id = LOWORD(w), code = HIWORD(w);
    if (id == IDOK) FolderDlg_Ok(dlg, run);
    else if (id == IDCANCEL) Win_EndDialog(dlg, IDCANCEL);
    else if (id == ID_FOLDERS && code == LBN_SELCHANGE) {
        // A single click only writes the entry's full path to the name field, ready for OK; the
        // list stays on the current folder. A double-click moves the list there.
        std::string next = FolderDlg_Selected(dlg, run);
        if (!next.empty()) Win_SetDlgItemText(dlg, ID_NAME, next.c_str());
    } else if (id == ID_FOLDERS && code == LBN_DBLCLK) {
        std::string next = FolderDlg_Selected(dlg, run);
        if (!next.empty()) FolderDlg_Show(dlg, run, next);
    }
    return 1;
}

}  // namespace

bool Win_BrowseForFolder(HWND owner, const char* title, char* folder, int32_t size)
{
    if (!folder || size <= 0) return false;
    const ResDialog* t = Res_FindDialogNamed("FolderDialog");
    if (!t) return false;
    FolderRun run;
    run.folder = folder;
    run.size = size;
    run.title = title && title[0] ? title : "Browse for Folder";
    // The buffer serves as input too: a folder it names is where browsing starts. If it names
    // none, the current folder is used, and the root if even that cannot be resolved, so run->dir
    // is never empty.
    run.dir = FolderDlg_Canonical(std::string(folder, strnlen(folder, (size_t)size)));
    if (run.dir.empty()) run.dir = FolderDlg_Canonical(".");
    if (run.dir.empty()) run.dir = "/";
    folderDlg.open.push_back(&run);
    intptr_t r = Win_DialogBox(owner, t, FolderDlg_Proc, 0);
    folderDlg.open.pop_back();
    return r == IDOK;
}
