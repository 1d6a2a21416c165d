// Paths and files: the path operations work on the caller's 260-byte buffer and refuse results that
// would not fit; the file operations sit on the operating-system layer of platform/proc.
#include "core/util/file_util.h"

#include <cerrno>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/msg/progress.h"
#include "core/util/file_internal.h"
#include "core/util/txt_format.h"
#include "core/util/util_messages.h"
#include "platform/proc/process.h"
#include "platform/proc/sys_file.h"

namespace {

// State shared by the whole program. File_ProgramFolder and Txt_SystemErrorText return pointers
// into it, so a caller that keeps such a text past a later call or File_Reset must copy it.
struct FileUtilState {
    char programFolder[FILE_MAX_PATH];  // empty: not known yet
    char errorText[160];
};

FileUtilState g_file = {{}, {}};

constexpr size_t WORK = 8192;  // scratch for paths while they are built (the result must still fit)

// Takes the length without the terminator, hence the strict comparison: in a 260-byte buffer 259
// characters fit and 260 do not.
bool FitsPath(size_t len) { return len < static_cast<size_t>(FILE_MAX_PATH); }

// Leaves path unchanged when the text is too long; memmove allows text to lie inside path itself.
bool StorePath(char* path, const char* text)
{
    size_t len = std::strlen(text);
    if (!FitsPath(len)) return false;
    std::memmove(path, text, len + 1);
    return true;
}

// Absolute form of in, "." and ".." resolved and repeated "/" folded; false when it cannot be had
// or does not fit out (FILE_MAX_PATH bytes).
bool AbsolutePath(const char* in, char* out)
{
    if (!in || !in[0]) return false;
    char src[WORK];
    if (in[0] == '/') {
        if (std::snprintf(src, sizeof src, "%s", in) >= static_cast<int>(sizeof src)) return false;
    } else {
        char cwd[WORK];
        if (!Sys_CurrentFolder(cwd, sizeof cwd)) return false;
        if (std::snprintf(src, sizeof src, "%s/%s", cwd, in) >= static_cast<int>(sizeof src)) return false;
    }
    // Builds the result one component at a time, each stored with its leading "/". For
    // "/a/b/../c", dst grows to "/a/b", ".." cuts it back to "/a", and "c" makes it "/a/c". A ".."
    // at the root has nothing to drop. This works on the text alone, so ".." after a symbolic link
    // drops the link's name, not the folder it leads to.
    char dst[WORK];
    size_t d = 0;
    const char* p = src;
    while (*p) {
        while (*p == '/') ++p;
        const char* end = p;
        while (*end && *end != '/') ++end;
        size_t len = static_cast<size_t>(end - p);
        if (len == 0) break;
        if (len == 1 && p[0] == '.') {
            // stays in this folder
        } else if (len == 2 && p[0] == '.' && p[1] == '.') {
            while (d > 0 && dst[d - 1] != '/') --d;
            if (d > 0) --d;  // the "/" before the dropped component
        } else {
            // Room for the "/", the component and the final terminator, which is written after the
            // loop without another check.
            if (d + 1 + len + 1 > sizeof dst) return false;
            dst[d++] = '/';
            std::memcpy(dst + d, p, len);
            d += len;
        }
        p = end;
    }
    // Nothing is left of inputs such as "/" or "/a/..", and their absolute form is the root.
    if (d == 0) dst[d++] = '/';
    dst[d] = '\0';
    if (!FitsPath(d)) return false;
    std::memcpy(out, dst, d + 1);
    return true;
}

// Start of the last component (after the last "/").
const char* NamePart(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

void SetErrorText(int32_t err) { Sys_SetLastError(err); }

void ReportFileError(int32_t msgId, const char* name, int32_t err)
{
    char reason[160];
    Sys_ErrorText(err, reason, sizeof reason);
    File_ReportError(msgId, name, reason);
}

}  // namespace

// ---- paths -----------------------------------------------------------------------------------

bool File_FullPath(char* path)
{
    char abs[FILE_MAX_PATH];
    if (!AbsolutePath(path, abs)) return false;
    std::memcpy(path, abs, std::strlen(abs) + 1);
    return true;
}

// Makes the path absolute first, so a bare name gives the current folder and a final "/" does not
// count: "/a/b/" gives "/a". The result has no final "/" except for the root, and path is
// unchanged on failure.
bool File_FolderOf(char* path)
{
    char abs[FILE_MAX_PATH];
    if (!AbsolutePath(path, abs)) return false;
    char* slash = std::strrchr(abs, '/');
    if (slash == abs) abs[1] = '\0';
    else if (slash) *slash = '\0';
    std::memcpy(path, abs, std::strlen(abs) + 1);
    return true;
}

void File_FixDriveRelative(char*) {}

namespace {

// The path trimmed, its extension (from the first "." of the last component, or with last from
// its last "." that does not start the name) removed when replace, ext appended unless the path
// keeps an extension; false when the result does not fit.
bool SetExtensionFrom(char* path, const char* ext, bool replace, bool last)
{
    char work[WORK];
    std::snprintf(work, sizeof work, "%s", path);
    Txt_Trim(work);
    char* name = const_cast<char*>(NamePart(work));
    char* dot = last ? std::strrchr(name, '.') : std::strchr(name, '.');
    // A name such as ".profile" has no extension in this mode, so ".bak" is appended to give
    // ".profile.bak" instead of replacing the whole name.
    if (last && dot == name) dot = nullptr;
    if (dot) {
        // The extension is kept, but the path is still written back because it has been trimmed.
        if (!replace) return StorePath(path, work);
        *dot = '\0';
    }
    if (ext && ext[0]) {
        size_t len = std::strlen(work);
        if (std::snprintf(work + len, sizeof work - len, "%s", ext) >= static_cast<int>(sizeof work - len))
            return false;
    }
    return StorePath(path, work);
}

}  // namespace

// Everything from the first "." of the name goes: "run.v2.dat" with ".bak" becomes "run.bak". An
// empty or null ext with replace just removes the extension.
bool File_SetExtension(char* path, const char* ext, bool replace) { return SetExtensionFrom(path, ext, replace, false); }

// Cuts at the last "." instead, so "run.v2.dat" with ".bak" becomes "run.v2.bak".
bool File_SetLastExtension(char* path, const char* ext) { return SetExtensionFrom(path, ext, true, true); }

// True means that dots were removed, as in "model.." to "model". A name of dots alone, such as
// "..", is left as it is, since removing them would leave no name.
bool File_DropFinalDots(char* path)
{
    char* name = const_cast<char*>(NamePart(path));
    size_t keep = std::strlen(name);
    if (keep == 0 || name[keep - 1] != '.') return false;
    while (keep > 0 && name[keep - 1] == '.') --keep;
    if (keep == 0) return false;
    name[keep] = '\0';
    return true;
}

// Appends the pattern's text from its first ".", so "model" with "*.dat" becomes "model.dat". A
// "." anywhere in the name counts as an extension. False means just that the result would not fit;
// having nothing to add is a success.
bool File_DefaultExtension(char* path, const char* pattern)
{
    if (std::strchr(NamePart(path), '.') || !pattern) return true;
    const char* ext = std::strchr(pattern, '.');
    if (!ext) return true;
    size_t len = std::strlen(path);
    if (!FitsPath(len + std::strlen(ext))) return false;
    std::memcpy(path + len, ext, std::strlen(ext) + 1);
    return true;
}

// Swaps whatever folder the path has for the given one: "/x/a.dat" with "/tmp" becomes
// "/tmp/a.dat". A null or empty folder leaves the bare name. The name points into path, so the
// result is put together in work before path is overwritten.
bool File_SetFolder(char* path, const char* folder)
{
    char work[WORK];
    const char* name = NamePart(path);
    if (folder && folder[0]) {
        size_t fl = std::strlen(folder);
        const char* sep = folder[fl - 1] == '/' ? "" : "/";
        if (std::snprintf(work, sizeof work, "%s%s%s", folder, sep, name) >= static_cast<int>(sizeof work))
            return false;
    } else {
        std::snprintf(work, sizeof work, "%s", name);
    }
    return StorePath(path, work);
}

// A path with any "/" already names its folder, even a relative one, and is kept.
bool File_DefaultFolder(char* path, const char* folder)
{
    if (std::strchr(path, '/') || !folder || !folder[0]) return true;
    return File_SetFolder(path, folder);
}

// Enters the folder that holds path, not path itself: "/a/b" leads to "/a", even when b is a
// folder.
bool File_ChangeFolder(const char* path)
{
    char folder[FILE_MAX_PATH];
    if (!AbsolutePath(path, folder) || !File_FolderOf(folder)) return false;
    return Sys_SetCurrentFolder(folder);
}

// Tries 000 to 999 in turn: "run" and ".tmp" give "run000.tmp", or "run001.tmp" if that is taken.
// The name is not created here, so another process can still take it before the caller does. When
// no name is free or it would not fit, out is empty and the result false.
bool File_NumberedName(const char* prefix, const char* suffix, char* out)
{
    for (int i = 0; i <= 999; ++i) {
        char name[WORK];
        int n = std::snprintf(name, sizeof name, "%s%03i%s", prefix ? prefix : "", i, suffix ? suffix : "");
        if (n < 0 || !FitsPath(static_cast<size_t>(n))) break;
        bool inUse = false;
        if (Sys_PathInfo(name, nullptr, nullptr) || File_Exists(name, &inUse, nullptr) || inUse) continue;
        std::memcpy(out, name, static_cast<size_t>(n) + 1);
        return true;
    }
    out[0] = '\0';
    return false;
}

void File_FromStoredPath(char* path)
{
    for (char* p = path; *p; ++p)
        if (*p == '\\') *p = '/';
}

namespace {

// The path as it is when it exists, else its last component replaced by the entry of its folder
// that find (a Sys_Find*NoCase) gives.
bool ResolveWith(char* path, bool (*find)(const char*, const char*, char*, size_t))
{
    if (!path || !path[0]) return false;
    // An exact match wins, so the folder is searched only when the spelling given does not exist.
    // The folder part itself must already be spelled correctly.
    if (Sys_PathInfo(path, nullptr, nullptr)) return true;
    char folder[WORK];
    const char* name = NamePart(path);
    size_t fl = static_cast<size_t>(name - path);
    if (fl >= sizeof folder) return false;
    std::memcpy(folder, path, fl);
    folder[fl] = '\0';
    char found[FILE_MAX_PATH];
    if (!find(folder, name, found, sizeof found)) return false;
    if (!FitsPath(fl + std::strlen(found))) return false;
    std::memcpy(path + fl, found, std::strlen(found) + 1);
    return true;
}

}  // namespace

bool File_ResolveCase(char* path) { return ResolveWith(path, Sys_FindNameNoCase); }

bool File_ResolveExtensionCase(char* path) { return ResolveWith(path, Sys_FindExtensionNoCase); }

// ---- files -----------------------------------------------------------------------------------

bool File_Exists(const char* path, bool* inUse, char* absOut)
{
    if (inUse) *inUse = false;
    char abs[FILE_MAX_PATH];
    if (!AbsolutePath(path, abs)) {
        if (absOut) absOut[0] = '\0';
        SetErrorText(ENAMETOOLONG);
        return false;
    }
    if (absOut) std::memcpy(absOut, abs, std::strlen(abs) + 1);
    int32_t err = 0;
    // A file counts as existing when it can be opened for reading, so one that is present but
    // refused gives false. With inUse the caller can tell a file held by another user of it from
    // one that is missing, and the stored error gives the reason.
    int32_t fd = Sys_OpenFile(abs, SYS_OPEN_READ, SYS_SHARE_READ, true, &err);
    if (fd == SYS_INVALID_HANDLE) {
        if (inUse) *inUse = Sys_IsInUse(err);
        SetErrorText(err);
        return false;
    }
    Sys_CloseFile(fd);
    return true;
}

// Decides by the kind of the path, and writes why only on a refusal. The phrases start with words
// that File_ReasonWords knows, so it can put "it" before them.
bool File_CheckInput(const char* path, char* why, size_t whySize)
{
    const char* reason = nullptr;
    switch (Sys_PathKind(path)) {
    case SYS_KIND_REGULAR: return true;
    case SYS_KIND_ABSENT: reason = "does not exist"; break;
    case SYS_KIND_FOLDER: reason = "is a folder"; break;
    case SYS_KIND_FIFO: reason = "is a FIFO, not a file"; break;
    case SYS_KIND_DEVICE: reason = "is a device, not a file"; break;
    default: reason = "is not a regular file"; break;
    }
    if (why && whySize > 0) std::snprintf(why, whySize, "%s", reason);
    return false;
}

bool File_ConfirmInput(const char* path, bool absentPasses)
{
    char why[64];
    if (absentPasses && Sys_PathKind(path) == SYS_KIND_ABSENT) return true;
    if (File_CheckInput(path, why, sizeof why)) return true;
    File_ReportError(MSG_CANNOT_OPEN_FILE, path, why);
    return false;
}

// A file that opens for reading passes without a test of writing. Otherwise a new file is made and
// removed again, which shows whether the folder accepts one.
bool File_CanCreate(const char* path)
{
    if (File_Exists(path, nullptr, nullptr)) return true;
    char abs[FILE_MAX_PATH];
    if (!AbsolutePath(path, abs)) return false;
    int32_t err = 0;
    int32_t fd = Sys_OpenFile(abs, SYS_OPEN_NEW, SYS_SHARE_NONE, true, &err);
    if (fd == SYS_INVALID_HANDLE) {
        SetErrorText(err);
        return false;
    }
    Sys_DeleteFile(abs);
    Sys_CloseFile(fd);
    return true;
}

// Returns -1 for a null or missing path or a folder, while *size becomes 0, so only the return
// value tells these from an empty file. File_CopyBufferFor accepts the -1 as an unknown size.
int64_t File_Size(const char* path, int64_t* size)
{
    int64_t s = 0;
    bool folder = false;
    if (!path || !Sys_PathInfo(path, &s, &folder) || folder) {
        if (size) *size = 0;
        return -1;
    }
    if (size) *size = s;
    return s;
}

bool File_Delete(const char* path) { return path && Sys_DeleteFile(path); }

// Gives 1 when the first file is newer, -1 when it is older, and 2 when only the second cannot be
// opened. 0 stands for equal times, but also for a first file that cannot be opened or a time that
// cannot be read.
int32_t File_CompareDates(const char* first, const char* second)
{
    int32_t err = 0;
    int32_t a = Sys_OpenFile(first, SYS_OPEN_READ, SYS_SHARE_READ, true, &err);
    if (a == SYS_INVALID_HANDLE) return 0;
    int32_t b = Sys_OpenFile(second, SYS_OPEN_READ, SYS_SHARE_READ, true, &err);
    if (b == SYS_INVALID_HANDLE) {
        Sys_CloseFile(a);
        return 2;
    }
    int64_t sa = 0, sb = 0;
    int32_t na = 0, nb = 0;
    bool ok = Sys_HandleTime(a, &sa, &na) && Sys_HandleTime(b, &sb, &nb);
    Sys_CloseFile(a);
    Sys_CloseFile(b);
    if (!ok) return 0;
    // Differences below one second count as equal. The nanoseconds are included so that 10.2 s
    // against 9.9 s is 0.3 s and gives 0, although the whole seconds differ; 10.9 s against 9.0 s
    // gives 1.
    int64_t diffNs = (sa - sb) * 1000000000LL + (na - nb);
    if (diffNs >= 1000000000LL) return 1;
    if (diffNs <= -1000000000LL) return -1;
    return 0;
}

// Makes a reason fit into a sentence: "is a folder" becomes "it is a folder", while a system text
// stays as it is. The result lies in a static buffer that the next call may overwrite.
const char* File_ReasonWords(const char* why)
{
    static char words[192];
    if (why == nullptr || why[0] == '\0') return "it cannot be used";
    // The module's own reasons are phrases about the file ("is a folder"); the system's are its text.
    static const char* const kPhrases[] = {"is ", "has ", "does ", "cannot ", "was ", "holds "};
    bool phrase = false;
    for (const char* p : kPhrases) phrase = phrase || std::strncmp(why, p, std::strlen(p)) == 0;
    std::snprintf(words, sizeof words, phrase ? "it %s" : "%s", why);
    return words;
}

bool File_HoldsOnlyBlanks(const char* path)
{
    std::FILE* f = path ? std::fopen(path, "rbe") : nullptr;
    if (f == nullptr) return false;
    char chunk[65536];
    const size_t got = std::fread(chunk, 1, sizeof chunk, f);
    std::fclose(f);
    // A full chunk may have more behind it, so a file of 65536 bytes or more is taken as not blank
    // without looking further. An empty file passes the loop below and counts as blank.
    if (got == sizeof chunk) return false;
    for (size_t i = 0; i < got; ++i)
        if (!std::isspace(static_cast<unsigned char>(chunk[i]))) return false;
    return true;
}

FileHandle File_Open(const char* path, bool create, bool randomAccess)
{
    int32_t err = 0;
    int32_t fd = Sys_OpenFile(path, create ? SYS_OPEN_CREATE : SYS_OPEN_READ, SYS_SHARE_READ, !randomAccess, &err);
    if (fd == SYS_INVALID_HANDLE) SetErrorText(err);
    return fd;
}

void File_Close(FileHandle h)
{
    if (h != FILE_INVALID_HANDLE) Sys_CloseFile(h);
}

int64_t File_Read(FileHandle h, void* buf, size_t len) { return Sys_ReadFile(h, buf, len); }

int64_t File_Write(FileHandle h, const void* buf, size_t len) { return Sys_WriteFile(h, buf, len); }

int64_t File_Seek(FileHandle h, int64_t offset, int32_t whence) { return Sys_SeekFile(h, offset, whence); }

// Seeking by 0 from the current position reads the position without moving it. If the position or
// size cannot be had, the answer is false.
bool File_AtEnd(FileHandle h)
{
    int64_t pos = Sys_SeekFile(h, 0, 1);
    int64_t size = Sys_HandleSize(h);
    return pos >= 0 && size >= 0 && pos >= size;
}

// Searches the name as given, the current folder, the variable's folders and last the program
// folder; the first hit wins. A file found as given is returned in the caller's own spelling, one
// from the list as an absolute path. After the first test only the last component of file is used.
bool File_FindOnSearchPath(const char* variable, const char* file, char* out)
{
    out[0] = '\0';
    if (!file || !file[0]) return false;
    if (File_Exists(file, nullptr, nullptr)) {
        if (!FitsPath(std::strlen(file))) return false;
        std::memcpy(out, file, std::strlen(file) + 1);
        return true;
    }
    const char* name = NamePart(file);
    // The current folder, then each folder of the variable's value.
    char list[WORK + 8];
    std::snprintf(list, sizeof list, ".");
    char value[WORK];
    if (variable && Proc_GetEnv(variable, value, sizeof value)) {
        size_t len = std::strlen(list);
        std::snprintf(list + len, sizeof list - len, ":%s", value);
    }
    const char* p = list;
    while (true) {
        const char* end = std::strchr(p, ':');
        size_t len = end ? static_cast<size_t>(end - p) : std::strlen(p);
        // Empty entries, as in "/a::/b", are skipped; the current folder has been searched already
        // through the leading ".".
        if (len > 0) {
            char cand[WORK];
            std::snprintf(cand, sizeof cand, "%.*s/%s", static_cast<int>(len), p, name);
            // File_ResolveCase rewrites cand to the spelling found in the folder, so the result
            // names the real file even when the case differed.
            if (FitsPath(std::strlen(cand)) && File_ResolveCase(cand) && File_Exists(cand, nullptr, nullptr)) {
                char abs[FILE_MAX_PATH];
                if (AbsolutePath(cand, abs)) {
                    std::memcpy(out, abs, std::strlen(abs) + 1);
                    return true;
                }
            }
        }
        if (!end) break;
        p = end + 1;
    }
    char cand[FILE_MAX_PATH];
    if (!StorePath(cand, name) || !File_SetFolder(cand, File_ProgramFolder())) return false;
    if (File_ResolveCase(cand) && File_Exists(cand, nullptr, nullptr)) {
        std::memcpy(out, cand, std::strlen(cand) + 1);
        return true;
    }
    return false;
}

bool File_FindOnPath(const char* file, char* out) { return File_FindOnSearchPath("PATH", file, out); }

// Keeps a single backup per base name: the extension is cut at the first ".", so "run.v1.dat" and
// "run.dat" both go to "run.bak".
bool File_Backup(const char* path)
{
    if (!File_Exists(path, nullptr, nullptr)) return false;
    char bak[FILE_MAX_PATH];
    if (!StorePath(bak, path) || !File_SetExtension(bak, ".bak", true)) return false;
    char absPath[FILE_MAX_PATH], absBak[FILE_MAX_PATH];
    // Absolute forms are compared so that different spellings of one path, such as "./a.bak" and
    // "a.bak", are seen as the same file.
    if (AbsolutePath(path, absPath) && AbsolutePath(bak, absBak) && std::strcmp(absPath, absBak) == 0)
        return false;  // the file is its own backup name: deleting "the old backup" would lose it
    Msg_Print(MSGF_HILITE, MSG_BACKING_UP, path, bak);
    Sys_DeleteFile(bak);
    Sys_RenameFile(path, bak);
    return true;
}

bool File_RenameIfFree(const char* oldPath, const char* newPath)
{
    // The new name is tested with Sys_PathInfo rather than File_Exists, so a folder or a file that
    // cannot be opened also counts as taken.
    if (!File_Exists(oldPath, nullptr, nullptr) || Sys_PathInfo(newPath, nullptr, nullptr)) return false;
    Sys_RenameFile(oldPath, newPath);
    return true;
}

// Reverses the bytes in place: 1 2 3 4 becomes 4 3 2 1, and the middle byte of an odd count stays.
// Counts below 2 or above 20, the size of work, change nothing. Copying through work lets value
// have any alignment.
void File_SwapBytes(void* value, int32_t byteCount)
{
    if (!value || byteCount <= 1 || byteCount > 20) return;
    unsigned char work[20];
    std::memcpy(work, value, static_cast<size_t>(byteCount));
    for (int32_t i = 0; i < byteCount / 2; ++i) {
        unsigned char t = work[i];
        work[i] = work[byteCount - 1 - i];
        work[byteCount - 1 - i] = t;
    }
    std::memcpy(value, work, static_cast<size_t>(byteCount));
}

const char* Txt_SystemErrorText()
{
    // The error is fetched before any other call can replace it. FILE_ERR_NOT_TEXT is the module's
    // own code, so its words are supplied here instead of by the system.
    int32_t err = Sys_LastError();
    std::memset(g_file.errorText, 0, sizeof g_file.errorText);
    if (err == FILE_ERR_NOT_TEXT) std::snprintf(g_file.errorText, sizeof g_file.errorText, "Not a text file");
    else Sys_ErrorText(err, g_file.errorText, sizeof g_file.errorText);
    return g_file.errorText;
}

// A null or too long folder clears the setting, and File_ProgramFolder then works it out again
// from the program's path.
void File_SetProgramFolder(const char* folder)
{
    if (!folder || !StorePath(g_file.programFolder, folder)) g_file.programFolder[0] = '\0';
}

// Found on first use and kept. If the program's path cannot be had, the text stays empty and the
// next call tries again.
const char* File_ProgramFolder()
{
    if (!g_file.programFolder[0]) {
        char self[FILE_MAX_PATH];
        if (Proc_ProgramPath(self, sizeof self) && File_FolderOf(self))
            std::memcpy(g_file.programFolder, self, std::strlen(self) + 1);
    }
    return g_file.programFolder;
}

void File_Reset() { std::memset(&g_file, 0, sizeof g_file); }

// ---- copies ----------------------------------------------------------------------------------

unsigned char* File_CopyBufferFor(int64_t size, size_t* got)
{
    // The buffer is a quarter of the file, between 30000 and 10000000 bytes: 100000 bytes would
    // give 25000, so 30000 is used; 1000000 give 250000. An empty or unknown size gets the
    // largest.
    int64_t want = 10000000;
    if (size > 0 && size / 4 < want) want = size / 4 < 30000 ? 30000 : size / 4;
    while (want >= 1000) {
        if (auto* b = static_cast<unsigned char*>(::operator new(static_cast<size_t>(want), std::nothrow))) {
            *got = static_cast<size_t>(want);
            return b;
        }
        // When memory is short, a tenth is tried: 30000, then 3000, and then null, since 300 is
        // below the minimum of 1000. The caller frees the block with ::operator delete and must
        // use the size in *got, which may be smaller than planned.
        want /= 10;
    }
    return nullptr;
}

void File_ReportError(int32_t msgId, const char* name, const char* reason)
{
    Msg_Print(MSGF_ERROR | MSGF_BOX, msgId, name, reason);
}

// A valid handle passed in is used from its current position and left open for the caller;
// FILE_INVALID_HANDLE makes the copy open and close the file itself. The names are still needed
// with handles, for the size and the messages.
bool File_Copy(const char* source, const char* target, FileHandle sourceHandle, FileHandle targetHandle, bool progress)
{
    int64_t size = File_Size(source, nullptr);
    size_t bufSize = 0;
    unsigned char* buf = File_CopyBufferFor(size, &bufSize);
    if (!buf) return false;
    int32_t err = 0;
    FileHandle in = sourceHandle;
    if (in == FILE_INVALID_HANDLE) {
        in = Sys_OpenFile(source, SYS_OPEN_READ, SYS_SHARE_READ, true, &err);
        if (in == SYS_INVALID_HANDLE) {
            ReportFileError(10004, source, err);
            ::operator delete(buf);
            SetErrorText(err);
            return false;
        }
    }
    FileHandle out = targetHandle;
    if (out == FILE_INVALID_HANDLE) {
        out = Sys_OpenFile(target, SYS_OPEN_CREATE, SYS_SHARE_NONE, true, &err);
        if (out == SYS_INVALID_HANDLE) {
            ReportFileError(10004, target, err);
            if (sourceHandle == FILE_INVALID_HANDLE) Sys_CloseFile(in);
            ::operator delete(buf);
            SetErrorText(err);
            return false;
        }
    }
    bool ok = true;
    // The meter is for copies long enough to be watched.
    const bool meter = progress && size >= FILE_COPY_PROGRESS_MIN;
    // Total and progress are divided by the same scale, so the meter's 32-bit numbers stay in
    // proportion.
    const int64_t scale = Progress_Scale(size);
    int64_t copied = 0;
    if (meter) Status_ShowProgress(true, static_cast<int32_t>(size / scale));
    while (true) {
        int64_t n = Sys_ReadFile(in, buf, bufSize);
        if (n < 0) {
            // Saved at once, because the report and the closes that follow may replace the
            // system's last error.
            err = Sys_LastError();
            ReportFileError(10010, source, err);
            ok = false;
            break;
        }
        if (n == 0) break;
        int64_t w = Sys_WriteFile(out, buf, static_cast<size_t>(n));
        if (w != n) {
            err = Sys_LastError();
            ReportFileError(10011, target, err);
            ok = false;
            break;
        }
        copied += n;
        if (meter) Status_UpdateProgress(static_cast<int32_t>(copied / scale));
    }
    if (meter) Status_ShowProgress(false, 0);
    ::operator delete(buf);
    if (sourceHandle == FILE_INVALID_HANDLE) Sys_CloseFile(in);
    // The target is closed even after a failure, but a failed close is reported only if nothing
    // went wrong before, so the first error stays the one the caller sees.
    if (targetHandle == FILE_INVALID_HANDLE && !Sys_CloseFile(out) && ok) {
        err = Sys_LastError();
        ReportFileError(10011, target, err);
        ok = false;
    }
    // Restores the copy's own error after the cleanup, so that Txt_SystemErrorText can still give
    // its reason.
    if (!ok) SetErrorText(err);
    return ok;
}
