// Opening, saving and closing the current model through its scratch copy, and the window title.
#include "core/db/model_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <filesystem>
#include <string>
#include <vector>

#include "core/db/db_messages.h"
#include "core/msg/app_services.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/msg/msg_common.h"
#include "core/settings.h"
#include "core/util/file_output.h"
#include "core/db/db_internal.h"
#include "core/db/db_write_failure.h"
#include "core/db/journal.h"
#include "core/db/model_direct.h"
#include "core/util/file_util.h"
#include "core/msg/unattended_answer.h"
#include "platform/cfb/cfb.h"
#include "platform/proc/process.h"
#include "platform/proc/sys_file.h"
#include "core/db/model_hooks.h"

namespace {

struct ModelFileState {
    char fileName[FILE_MAX_PATH];
    char scratchName[FILE_MAX_PATH];
    char title[FILE_MAX_PATH + 64];
    bool scratchInUse;
    bool open;
    bool readOnly;  // ReadOnlyModel
    ModelAskHook ask;
    ModelChooseFileHook choose;
    ModelWindowTitleHook setTitle;
};
ModelFileState s_model;

const char* ErrText(int32_t err)
{
    static char buf[160];
    return Sys_ErrorText(err, buf, sizeof buf);
}

// ---------------------------------------------------------------- leftovers of ended sessions

// The owner mark of a scratch file: "<scratch>.<process>.own" beside it, made right after the
// scratch file and removed right after it; a mark whose process has ended tells that its scratch
// file was left by a session that was killed (a scratch file kept on purpose has no mark).
bool ScratchMarkName(const char* scratch, int64_t pid, char* out, size_t outSize)
{
    int w = snprintf(out, outSize, "%s.%lld.own", scratch, (long long)pid);
    return w > 0 && w < (int)outSize;
}

void MarkScratch(const char* scratch)
{
    char mark[FILE_MAX_PATH + 32];
    if (!ScratchMarkName(scratch, Sys_ProcessId(), mark, sizeof mark)) return;
    int32_t err = 0;
    int32_t fd = Sys_CreateNewFile(mark, 0600, &err);
    if (fd != SYS_INVALID_HANDLE) Sys_CloseFile(fd);
}

void UnmarkScratch(const char* scratch)
{
    char mark[FILE_MAX_PATH + 32];
    if (scratch[0] && ScratchMarkName(scratch, Sys_ProcessId(), mark, sizeof mark)) Sys_DeleteFile(mark);
}

// "<stem>.<digits><suffix>": the digits as a process number in *pid, the stem's length in *stemLen.
bool SplitProcessName(const char* name, const char* suffix, int64_t* pid, size_t* stemLen)
{
    const size_t n = strlen(name), sl = strlen(suffix);
    if (n <= sl || strcmp(name + n - sl, suffix) != 0) return false;
    size_t end = n - sl, start = end;
    while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9') --start;
    if (start == end || end - start > 9 || start < 2 || name[start - 1] != '.') return false;
    int64_t v = 0;
    for (size_t i = start; i < end; ++i) v = v * 10 + (name[i] - '0');
    *pid = v;
    *stemLen = start - 1;
    return true;
}

// The names a scratch file of ours has: the model's name with ".scr" (or "~N.scr"), or a new
// model's temporary "MOD....TMP".
bool IsScratchName(const char* name)
{
    const size_t n = strlen(name);
    if (n > 4 && strcmp(name + n - 4, ".scr") == 0) return true;
    return n == 11 && strncmp(name, "MOD", 3) == 0 && strcmp(name + 7, ".TMP") == 0;
}

struct LeftoverScan {
    const char* folder;
    const char* modelBase;  // the model's file name: its save files are looked for (may be null)
    std::vector<std::string> names;
};

void CollectName(const char* name, void* context) { static_cast<LeftoverScan*>(context)->names.push_back(name); }

bool HeldByAnyone(const char* path)
{
    int32_t err = 0;
    int32_t fd = Sys_OpenFile(path, SYS_OPEN_READ, SYS_SHARE_NONE, true, &err);
    if (fd == SYS_INVALID_HANDLE) return Sys_IsInUse(err);
    Sys_CloseFile(fd);
    return false;
}

// True when the file at path is empty or begins with the compound file's signature, as every
// model file and every save under way does.
bool BeginsAsModelFile(const char* path)
{
    static const unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return false;
    unsigned char head[8] = {};
    const size_t got = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    return got == 0 || (got == sizeof head && std::memcmp(head, kSignature, sizeof head) == 0);
}

// ANY_SAVES: the half-made saves of every model name go too, as in the model's own folder.
void RemoveLeftoversIn(const char* folder, const char* modelBase, bool anySaves = false)
{
    LeftoverScan scan{folder, modelBase, {}};
    if (!Sys_ListFolder(folder, CollectName, &scan)) return;
    auto full = [&](const std::string& name) { return std::string(folder) + "/" + name; };
    for (const std::string& name : scan.names) {
        int64_t pid = 0;
        size_t stem = 0;
        if (modelBase && SplitProcessName(name.c_str(), ".sav", &pid, &stem) && stem == strlen(modelBase) &&
            name.compare(0, stem, modelBase) == 0 && Sys_ProcessIsGone(pid) &&
            Sys_PathKind(full(name).c_str()) == SYS_KIND_REGULAR) {
            // Removed under a lock of its own: a save under way holds its file from its creation.
            Sys_DeleteUnheldFile(full(name).c_str());
            continue;
        }
        // The half-made save of another model's name, which a killed Save As to it left: it goes too,
        // so that nobody has to open a model of that name first. Only a model file's save is taken
        // for one ("NAME.mod.<process>.sav", the extension in any case) that is empty or begins as a
        // model file does: a user's "budget.xls.<number>.sav" begins with the same signature.
        if ((modelBase || anySaves) && SplitProcessName(name.c_str(), ".sav", &pid, &stem) && stem > 4 &&
            strncasecmp(name.c_str() + stem - 4, ".mod", 4) == 0 && Sys_ProcessIsGone(pid) &&
            Sys_PathKind(full(name).c_str()) == SYS_KIND_REGULAR && BeginsAsModelFile(full(name).c_str())) {
            Sys_DeleteUnheldFile(full(name).c_str());
            continue;
        }
        // The copy a model or scratch file was moving into (to larger sectors) when its process
        // ended: "<file name>.<process>.grow" beside it.
        if (SplitProcessName(name.c_str(), ".grow", &pid, &stem)) {
            const std::string of = name.substr(0, stem);
            if (((modelBase && of == modelBase) || IsScratchName(of.c_str())) && Sys_ProcessIsGone(pid) &&
                Sys_PathKind(full(name).c_str()) == SYS_KIND_REGULAR)
                Sys_DeleteUnheldFile(full(name).c_str());
            continue;
        }
        if (!SplitProcessName(name.c_str(), ".own", &pid, &stem) || !Sys_ProcessIsGone(pid)) continue;
        const std::string scratch = name.substr(0, stem);
        if (!IsScratchName(scratch.c_str())) continue;
        // Another mark of the same scratch name whose process runs: that session owns it now.
        bool owned = false;
        for (const std::string& other : scan.names) {
            int64_t otherPid = 0;
            size_t otherStem = 0;
            if (other != name && SplitProcessName(other.c_str(), ".own", &otherPid, &otherStem) &&
                other.compare(0, otherStem, scratch) == 0 && otherStem == scratch.size() && !Sys_ProcessIsGone(otherPid))
                owned = true;
        }
        const std::string scratchPath = full(scratch);
        if (owned || HeldByAnyone(scratchPath.c_str())) continue;
        if (Sys_PathKind(scratchPath.c_str()) == SYS_KIND_REGULAR) Sys_DeleteFile(scratchPath.c_str());
        Sys_DeleteFile(full(name).c_str());
    }
}

// Copies a whole file into an empty one without moving the bytes through this process; false (with
// the target emptied again) when the system cannot, so that the ordinary copy takes over.
bool CopyInKernel(const char* source, int32_t targetFd)
{
    int32_t err = 0;
    int32_t in = Sys_OpenFile(source, SYS_OPEN_READ, SYS_SHARE_READ, true, &err);
    if (in == SYS_INVALID_HANDLE) return false;
    int64_t size = Sys_HandleSize(in);
    int64_t done = 0;
    while (size >= 0 && done < size) {
        ssize_t n = copy_file_range(in, nullptr, targetFd, nullptr, (size_t)(size - done), 0);
        if (n <= 0) break;
        done += n;
    }
    Sys_CloseFile(in);
    if (size >= 0 && done == size) return true;
    if (ftruncate(targetFd, 0) != 0 || Sys_SeekFile(targetFd, 0, 0) != 0) return false;
    return false;
}

// Copies the model file into a scratch file of a name no other file has: the model's name with
// ".scr" in the scratch folder, or with "~1", "~2" ... before the extension when that is taken.
// The name is reserved by creating the file, so two sessions never work in the same scratch file.
bool MakeScratchCopy(const char* model)
{
    char folder[FILE_MAX_PATH];
    const CoreSettings& pref = Core_Settings();
    if (pref.DiskModelScr[0]) snprintf(folder, sizeof folder, "%s", pref.DiskModelScr);
    else if (!Model_TempFolder(folder, sizeof folder)) return false;
    const char* base = strrchr(model, '/');
    base = base ? base + 1 : model;
    char stem[FILE_MAX_PATH];
    snprintf(stem, sizeof stem, "%s", base);
    if (char* dot = strchr(stem, '.')) *dot = 0;
    for (int32_t n = 0; n < 1000; n++) {
        char name[FILE_MAX_PATH];
        int w = n == 0 ? snprintf(name, sizeof name, "%s/%s.scr", folder, stem)
                       : snprintf(name, sizeof name, "%s/%s~%d.scr", folder, stem, (int)n);
        if (w < 0 || w >= (int)sizeof name) return false;
        // The mark goes first: a session killed between the two leaves a mark without its scratch
        // file, which the next open removes, never a scratch file no mark names.
        MarkScratch(name);
        int32_t err = 0;
        int32_t fd = Sys_OpenFile(name, SYS_OPEN_NEW, SYS_SHARE_NONE, true, &err);
        if (fd == SYS_INVALID_HANDLE) {
            UnmarkScratch(name);
            if (err == EEXIST) continue;
            Msg_Print(MSGF_BOX | MSGF_ERROR, MSG_CANNOT_OPEN_FILE, name, ErrText(err));
            return false;
        }
        Msg_Print(MSGF_HILITE, MSG_OPENING_DB);
        bool ok = CopyInKernel(model, fd) || File_Copy(model, name, FILE_INVALID_HANDLE, fd, true);
        Sys_CloseFile(fd);
        if (!ok) {
            Sys_DeleteFile(name);
            UnmarkScratch(name);
            return false;
        }
        snprintf(s_model.scratchName, sizeof s_model.scratchName, "%s", name);
        return true;
    }
    return false;
}

// Makes a new file's content and its name durable before it replaces another file.
bool SyncFile(const char* path)
{
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
}

void SyncFolderOf(const char* path)
{
    char folder[FILE_MAX_PATH];
    snprintf(folder, sizeof folder, "%s", path);
    char* slash = strrchr(folder, '/');
    if (!slash) snprintf(folder, sizeof folder, ".");
    else if (slash == folder) folder[1] = 0;
    else *slash = 0;
    int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// What ended sessions left beside the model file (or the file a save goes to): its save files,
// half-made copies and the scratch files of that folder.
void RemoveLeftoversBeside(const char* model)
{
    if (!model || !model[0]) return;
    char folder[FILE_MAX_PATH];
    snprintf(folder, sizeof folder, "%s", model);
    const char* slash = strrchr(model, '/');
    if (!slash) snprintf(folder, sizeof folder, ".");
    else if (slash == model) snprintf(folder, sizeof folder, "/");
    else folder[slash - model] = 0;
    RemoveLeftoversIn(folder, slash ? slash + 1 : model);
    // The temporary outputs (decks, neutral files, pictures) of killed runs, of any name.
    FileOut_RemoveDeadTemporaries(folder);
}

// The new file of a save, "<model>.<process>.sav", made and held by a lock on the handle returned,
// lent to the compound-file layer that writes it: a start whose sweep cannot see this process
// (another process namespace) leaves it alone. A file of that name an ended process left goes
// first (one another process holds stays, and the save is refused). SYS_INVALID_HANDLE with the
// errno value in *err.
int32_t HoldSaveFile(const char* temp, int32_t* err)
{
    for (int32_t tries = 0; tries < 100; ++tries) {
        const int32_t fd = Sys_CreateNewFile(temp, 0666, err);
        if (fd == SYS_INVALID_HANDLE) {
            if (*err != EEXIST || !Sys_DeleteUnheldFile(temp)) return SYS_INVALID_HANDLE;
            continue;
        }
        // A sweep that took the file before it was held leaves the name free: the next try.
        if (Sys_HoldNewFile(fd, temp)) {
            if (Cfb_LendHold(fd)) return fd;
            Sys_CloseFile(fd);
            Sys_DeleteFile(temp);
            *err = EMFILE;
            return SYS_INVALID_HANDLE;
        }
        Sys_CloseFile(fd);
    }
    *err = EEXIST;
    return SYS_INVALID_HANDLE;
}

void ReleaseSaveHold(int32_t fd)
{
    Cfb_EndLend(fd);
    Sys_CloseFile(fd);
}

// The copy behind Db_CopyToFile and Model_Save: a new file beside path, then (after an optional
// backup of the old file as .bak) renamed over path, all while path is held against other writers.
bool CopyToFileSafely(const char* givenPath, bool quiet, bool backup)
{
    if (!g_db.root) return false;
    // A model replaces only a regular file (through a link: the file it names) or takes a free
    // name; a folder, FIFO or device in its place is refused, never replaced.
    const int32_t kind = Sys_PathKind(givenPath);
    if (kind != SYS_KIND_ABSENT && kind != SYS_KIND_REGULAR) {
        char why[64];
        File_CheckInput(givenPath, why, sizeof why);
        if (!quiet) Msg_Print(MSGF_BOX | MSGF_ERROR, MSG_SAVE_FAILED, givenPath, why);
        return false;
    }
    char real[FILE_MAX_PATH];
    const char* path = givenPath;
    if (kind == SYS_KIND_REGULAR && Sys_ResolvePath(givenPath, real, sizeof real)) path = real;
    // A file this user may not write is refused, though its folder takes a new name: the new file
    // and its rename would replace it past its own permissions.
    if (kind == SYS_KIND_REGULAR && faccessat(AT_FDCWD, path, W_OK, AT_EACCESS) != 0 &&
        (errno == EACCES || errno == EPERM || errno == EROFS)) {
        const int32_t e = errno;
        if (!quiet) Msg_Print(MSGF_BOX | MSGF_ERROR, MSG_SAVE_FAILED, path, ErrText(e));
        return false;
    }
    // A save that a killed run of any model left half made at this name goes first: it is no
    // file of anyone's, and would stay there for good when nobody opens a model of that name.
    RemoveLeftoversBeside(path);
    if (!Db_CheckDiskSpace(path, quiet)) return false;
    // The new file's name holds this process's number: only a process that ended can have left a
    // file of that name, so it may be replaced.
    char temp[FILE_MAX_PATH];
    int w = snprintf(temp, sizeof temp, "%s.%ld.sav", path, (long)getpid());
    if (w < 0 || w >= (int)sizeof temp) {
        if (!quiet) Msg_Print(MSGF_BOX | MSGF_ERROR, MSG_CANNOT_OPEN_FILE, path, ErrText(ENAMETOOLONG));
        return false;
    }
    // The old file is held while it is replaced, so another session neither reads a half-made
    // model nor saves over this one meanwhile.
    int32_t holdErr = 0;
    int32_t hold = Sys_OpenFile(path, SYS_OPEN_READ, SYS_SHARE_NONE, true, &holdErr);
    if (hold == SYS_INVALID_HANDLE && holdErr != ENOENT) {
        if (!quiet) Msg_Print(MSGF_BOX | MSGF_ERROR, MSG_CANNOT_OPEN_FILE, path, ErrText(holdErr));
        return false;
    }
    // The new file is held from its creation until it has replaced the old one: through the
    // copy, its sync and the rename.
    int32_t saveErr = 0;
    const int32_t saveHold = HoldSaveFile(temp, &saveErr);
    if (saveHold == SYS_INVALID_HANDLE) {
        if (hold != SYS_INVALID_HANDLE) Sys_CloseFile(hold);
        if (!quiet) Msg_Print(MSGF_BOX | MSGF_ERROR, MSG_SAVE_FAILED, path, ErrText(saveErr));
        return false;
    }
    errno = 0;
    int32_t rc = Cfb_CopyToFile(g_db.root, temp);
    if (rc == CFB_OK && fsync(saveHold) != 0) rc = CFB_E_IO;
    // A failed create, write or sync names the system's reason (a full disk, a read-only file
    // system), not only the file layer's.
    const int32_t ioErr = rc == CFB_E_IO || rc == CFB_E_ACCESS ? errno : 0;
    if (rc != CFB_OK) {
        Sys_DeleteFile(temp);
        ReleaseSaveHold(saveHold);
        if (hold != SYS_INVALID_HANDLE) Sys_CloseFile(hold);
        if (!quiet)
            Msg_Print(MSGF_BOX | MSGF_ERROR, MSG_SAVE_FAILED, path, ioErr != 0 ? ErrText(ioErr) : Cfb_ResultText(rc));
        return false;
    }
    if (backup && hold != SYS_INVALID_HANDLE) {
        char bak[FILE_MAX_PATH];
        snprintf(bak, sizeof bak, "%s", path);
        // A second name for the old file: the model's name never points at nothing.
        if (File_SetExtension(bak, ".bak", true)) {
            Sys_DeleteFile(bak);
            if (link(path, bak) != 0) File_Backup(path);
        }
    }
    bool renamed = Sys_RenameFile(temp, path);
    int32_t renameErr = errno;
    if (!renamed) Sys_DeleteFile(temp);
    ReleaseSaveHold(saveHold);
    if (hold != SYS_INVALID_HANDLE) Sys_CloseFile(hold);
    if (!renamed) {
        if (!quiet) Msg_Print(MSGF_BOX | MSGF_ERROR, MSG_SAVE_FAILED, path, ErrText(renameErr));
        return false;
    }
    SyncFolderOf(path);
    return true;
}

// Whether two names reach one file: the same file when both exist, else the same full path.
bool SameFile(const char* a, const char* b)
{
    struct stat sa, sb;
    if (stat(a, &sa) == 0 && stat(b, &sb) == 0) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    char fa[FILE_MAX_PATH], fb[FILE_MAX_PATH];
    snprintf(fa, sizeof fa, "%s", a);
    snprintf(fb, sizeof fb, "%s", b);
    return File_FullPath(fa) && File_FullPath(fb) && strcmp(fa, fb) == 0;
}

void ReleaseDatabase()
{
    Db_Shutdown();
    Db_CloseStorage();
    Journal_Shutdown();
}

int32_t AskUnattended(int32_t buttons, int32_t, const char* text)
{
    char name[80];
    size_t n = text ? strcspn(text, "\r\n") : 0;
    if (n >= sizeof name) n = sizeof name - 1;
    if (n) memcpy(name, text, n);
    name[n] = 0;
    int32_t answer = Msg_AnswerUnattended(name);
    if (answer == MODEL_ANSWER_CANCEL && buttons == MODEL_ASK_YESNO) answer = MODEL_ANSWER_NO;
    return answer;
}

// A regular file of this user that holds nothing.
bool IsEmptyOwnFile(const char* path)
{
    struct stat st;
    return Sys_IsOwnRegularFile(path) && stat(path, &st) == 0 && st.st_size == 0;
}

}  // namespace

// ---------------------------------------------------------------- state and hooks

bool Model_IsOpen() { return s_model.open; }
bool Model_ScratchInUse() { return s_model.scratchInUse; }
const char* Model_FileName() { return s_model.fileName; }
const char* Model_ScratchName() { return s_model.scratchName; }
const char* Model_WindowTitle() { return s_model.title; }
bool Model_IsReadOnly() { return s_model.readOnly; }
void Model_SetReadOnly(bool on) { s_model.readOnly = on; }
void Model_SetAskHook(ModelAskHook ask) { s_model.ask = ask; }
ModelAskHook Model_AskHookInstalled() { return s_model.ask; }
void Model_SetChooseFileHook(ModelChooseFileHook choose) { s_model.choose = choose; }
void Model_SetWindowTitleHook(ModelWindowTitleHook setTitle) { s_model.setTitle = setTitle; }

int32_t Model_Ask(int32_t buttons, int32_t msgId, ...)
{
    char format[256], text[512];
    Msg_LoadString(msgId, format, sizeof format);
    va_list ap;
    va_start(ap, msgId);
    vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    return s_model.ask ? s_model.ask(buttons, msgId, text) : AskUnattended(buttons, msgId, text);
}

bool Model_TempFolder(char* out, size_t outSize)
{
    if (Proc_GetEnv("TEMP", out, outSize) && out[0]) return true;
    if (Proc_GetEnv("TMPDIR", out, outSize) && out[0]) return true;
    return snprintf(out, outSize, "/tmp") < (int)outSize;
}

bool Model_IsModelUnderWay(const char* path)
{
    if (!Sys_IsOwnRegularFile(path) || (s_model.fileName[0] && SameFile(path, s_model.fileName))) return false;
    struct stat st;
    if (stat(path, &st) != 0) return false;
    if (st.st_size == 0) return true;
    return BeginsAsModelFile(path) && Model_CompoundFileError(path) != CFB_OK;
}

void Model_MarkScratch(const char* scratch) { MarkScratch(scratch); }
void Model_UnmarkScratch(const char* scratch) { UnmarkScratch(scratch); }

void Model_RemoveLeftovers(const char* model)
{
    RemoveLeftoversBeside(model);
    // The folder this process works in, whatever model it opens (none, or one elsewhere): a killed
    // Save As there left its half-made save under the name it was saving to, and killed exports
    // their temporary outputs, which no later start would otherwise ever take away.
    Model_RemoveLeftoversIn(".");
    // The scratch folders: the preference's, the TEMP folder and the system's temporary folder.
    char folders[3][FILE_MAX_PATH] = {"", "", ""};
    snprintf(folders[0], sizeof folders[0], "%s", Core_Settings().DiskModelScr);
    Model_TempFolder(folders[1], sizeof folders[1]);
    if (!Proc_GetEnv("TMPDIR", folders[2], sizeof folders[2]) || !folders[2][0]) snprintf(folders[2], sizeof folders[2], "/tmp");
    for (int32_t i = 0; i < 3; ++i) {
        bool seen = !folders[i][0];
        for (int32_t j = 0; j < i && !seen; ++j) seen = strcmp(folders[i], folders[j]) == 0;
        if (!seen) RemoveLeftoversIn(folders[i], nullptr);
    }
    Journal_RemoveEndedSessions();  // their undo and redo files with them
}

void Model_RemoveLeftoversIn(const char* folder)
{
    if (!folder || !folder[0]) return;
    RemoveLeftoversIn(folder, nullptr, true);
    FileOut_RemoveDeadTemporaries(folder);
    // The model a killed converter was writing beside its output, "NAME~<process>[.<n>].mod",
    // empty or cut short; a later conversion there would be the only other to take it. A whole
    // model of that name is the user's.
    FileOut_RemoveDeadScratchWhere(folder, ".mod", Model_IsModelUnderWay);
    // And its neutral file place "NAME~<process>[.<n>].neu" while still empty; one with anything in
    // it is the user's.
    FileOut_RemoveDeadScratchWhere(folder, ".neu", IsEmptyOwnFile);
}

void Model_Reset()
{
    if (s_model.open) ReleaseDatabase();
    Db_Reset();
    Journal_ResetState();
    s_model = ModelFileState{};
}

// ---------------------------------------------------------------- open, save, close

bool Model_Open()
{
    if (s_model.open) return false;
    const CoreSettings& pref = Core_Settings();
    s_model.scratchInUse = pref.UseScratchFile || s_model.readOnly;
    const bool newModel = s_model.fileName[0] == 0;
    if (newModel) {
        s_model.scratchInUse = true;
    } else {
        bool inUse = false;
        char abs[FILE_MAX_PATH], why[128] = "";
        if (Sys_PathKind(s_model.fileName) != SYS_KIND_ABSENT && !File_CheckInput(s_model.fileName, why, sizeof why)) {
            // A folder, FIFO or device is no model: refused unopened, with the reason.
            Msg_Print(MSGF_BOX | MSGF_ERROR, MSG_CANNOT_OPEN_FILE, s_model.fileName, why);
            return false;
        }
        if (!File_Exists(s_model.fileName, &inUse, abs)) {
            if (inUse) Msg_Print(MSGF_BOX | MSGF_ERROR, MSG_FILE_IN_USE, s_model.fileName);
            return false;
        }
        snprintf(s_model.fileName, sizeof s_model.fileName, "%s", abs);
        // A model cut short is refused by name and left as it is, not read with zeros for what it lacks.
        if (Model_IsCutShort(s_model.fileName)) {
            Msg_Print(MSGF_BOX | MSGF_ERROR, MSG_CANNOT_OPEN_FILE, s_model.fileName, Cfb_ResultText(CFB_E_CORRUPT));
            return false;
        }
    }
    Model_RemoveLeftovers(newModel ? nullptr : s_model.fileName);
    s_model.scratchName[0] = 0;
    if (newModel) {
        if (App_TempFileName(pref.DiskModelScr, "MOD", 0, s_model.scratchName) == 0) return false;
        MarkScratch(s_model.scratchName);
    } else if (s_model.scratchInUse) {
        if (!MakeScratchCopy(s_model.fileName)) return false;
    } else {
        snprintf(s_model.scratchName, sizeof s_model.scratchName, "%s", s_model.fileName);
    }

    DbCacheSettings settings;
    settings.maxCachePages = pref.MaxCachePages;
    settings.cacheBlocksPerPage = pref.CacheBlocksPerPage;
    settings.maxCacheLabel = pref.MaxCacheLabel;
    Db_Configure(&settings);
    if (!Db_CreateStorage(true, newModel, s_model.scratchName, DB_SUBSTORAGE)) {
        Msg_Print(MSGF_BOX | MSGF_ERROR, MSG_CANNOT_OPEN_FILE, s_model.scratchName,
                  Cfb_ResultText(Db_LastStorageError()));
        if (s_model.scratchInUse) {
            Sys_DeleteFile(s_model.scratchName);
            UnmarkScratch(s_model.scratchName);
        }
        return false;
    }
    if (!Db_Start(newModel)) {
        // A model refused at its open is left as it was: what the open mended in memory (sectors
        // made free, say) is never written back to it.
        if (!newModel && g_db.root) Cfb_LeaveUnwritten(g_db.root);
        ReleaseDatabase();
        if (s_model.scratchInUse) {
            Sys_DeleteFile(s_model.scratchName);
            UnmarkScratch(s_model.scratchName);
        }
        return false;
    }
    Db_SetDirectIndex(DBT_NODE, SET_MAIN);
    Db_SetDirectIndex(DBT_ELEMENT, SET_MAIN);
    if (!newModel) Db_BuildDirectIndexes();
    Db_SetModified(newModel);
    s_model.open = true;
    return true;
}

bool Model_Save(bool quiet)
{
    if (!s_model.open) return false;
    // A read-only model (option -R, or a scratch file that could not be written) is never saved
    // over its model file.
    if (s_model.readOnly) return false;
    if (!Model_UnloadBodies(true, false, false) &&
        Model_Ask(MODEL_ASK_YESNO, MSG_ASK_CONTINUE_SAVE) != MODEL_ANSWER_YES)
        return false;
    if (!Db_FlushCache() || !Db_ReadWriteDirectory(false, false, true) || !Db_ReadWriteInfo(false, true)) return false;
    if (s_model.scratchInUse) {
        if (Db_IsModified()) {
            if (!s_model.fileName[0]) {
                char chosen[FILE_MAX_PATH] = "";
                if (!Model_ChooseFile(chosen, nullptr, 20176, false, false) || !chosen[0]) return false;
                Model_SetTitle(chosen, true);
            }
            Msg_Print(MSGF_HILITE, MSG_SAVING_DB);
            if (!CopyToFileSafely(s_model.fileName, quiet, Core_Settings().MakeModelBackup)) return false;
        }
    } else {
        int32_t rc = Cfb_Flush(g_db.root);
        if (rc == CFB_OK && !SyncFile(s_model.fileName)) rc = CFB_E_IO;
        if (rc != CFB_OK) {
            Msg_Print(MSGF_ERROR, MSG_DB_WRITE_FAILED, Cfb_ResultText(rc));
            return false;
        }
    }
    Db_SetModified(false);
    return true;
}

bool Model_SaveAs(const char* path, bool quiet)
{
    if (!s_model.open || !path || !path[0]) return false;
    char before[FILE_MAX_PATH];
    snprintf(before, sizeof before, "%s", s_model.fileName);
    if (before[0] && SameFile(before, path)) {
        Model_SetTitle(path, true);
        return Model_Save(quiet);
    }
    const bool wasModified = Db_IsModified();
    const bool inPlace = !s_model.scratchInUse;
    Model_SetTitle(path, false);
    Db_SetModified(true);  // a new name gets the whole model, whatever changed since the last save
    if (inPlace) s_model.scratchInUse = true;  // copied like a scratch file, never moved
    const bool saved = Model_Save(quiet);
    if (inPlace) s_model.scratchInUse = false;
    if (!saved) Db_SetModified(wasModified);
    // Worked on in place, the file that stays open is the model again; a failed save keeps the old name.
    Model_SetTitle(saved && !inPlace ? path : before, saved);
    return saved;
}

bool Db_CopyToFile(const char* path, bool quiet) { return CopyToFileSafely(path, quiet, false); }

bool Db_CheckDiskSpace(const char* path, bool quiet)
{
    if (quiet) return true;
    int64_t needed = Db_DataSize();
    char folder[FILE_MAX_PATH];
    snprintf(folder, sizeof folder, "%s", path);
    if (!File_FolderOf(folder)) return true;
    std::error_code ec;
    std::filesystem::space_info space = std::filesystem::space(folder, ec);
    if (ec) return true;
    int64_t avail = (int64_t)space.available;
    int64_t size = 0;
    if (File_Size(path, &size) >= 0) avail += size;
    if (needed <= avail) return true;
    return Model_Ask(MODEL_ASK_YESNO, MSG_ASK_SAVE_NO_ROOM, path) == MODEL_ANSWER_YES;
}

bool Model_CloseFile(bool saveFirst)
{
    if (!s_model.open) return true;
    if (saveFirst && Db_IsModified() && !Model_Save(false)) return false;
    ReleaseDatabase();
    if (s_model.scratchInUse) {
        char scratchAtOpen[FILE_MAX_PATH];
        snprintf(scratchAtOpen, sizeof scratchAtOpen, "%s", s_model.scratchName);
        const bool kill = Core_Settings().KillScratchFile;
        if (s_model.fileName[0] && !kill) {
            // Kept as the model's name with ".scr" in the TEMP folder, unless a file has that name.
            char kept[FILE_MAX_PATH], folder[FILE_MAX_PATH];
            const char* base = strrchr(s_model.fileName, '/');
            base = base ? base + 1 : s_model.fileName;
            if (Model_TempFolder(folder, sizeof folder) &&
                snprintf(kept, sizeof kept, "%s/%s", folder, base) < (int)sizeof kept &&
                File_SetExtension(kept, ".scr", true) && strcmp(kept, s_model.scratchName) != 0 &&
                link(s_model.scratchName, kept) == 0) {
                Sys_DeleteFile(s_model.scratchName);
                snprintf(s_model.scratchName, sizeof s_model.scratchName, "%s", kept);
            }
        } else if (kill) {
            Sys_DeleteFile(s_model.scratchName);
        }
        UnmarkScratch(scratchAtOpen);
    }
    s_model.open = false;
    return true;
}

// ---------------------------------------------------------------- title and file dialog

void Model_FormatTitle(char* out, size_t outSize, const char* name)
{
    char shown[FILE_MAX_PATH];
    if (!name || !name[0]) Msg_LoadString(MSG_UNTITLED, shown, sizeof shown);
    else snprintf(shown, sizeof shown, "%s", name);
    char upper[FILE_MAX_PATH];
    for (size_t i = 0; i <= strlen(shown); i++) upper[i] = (char)toupper((unsigned char)shown[i]);
    if (const char* mod = strstr(upper, ".MOD")) shown[mod - upper] = 0;
    char caption[64];
    Msg_LoadString(App_EditionTitleId(0), caption, sizeof caption);
    snprintf(out, outSize, "%s - %s", shown, caption);
}

void Model_SetTitle(const char* path, bool addToRecent)
{
    snprintf(s_model.fileName, sizeof s_model.fileName, "%s", path ? path : "");
    if (addToRecent && s_model.fileName[0]) Model_AddRecentFile(s_model.fileName);
    const char* base = strrchr(s_model.fileName, '/');
    Model_FormatTitle(s_model.title, sizeof s_model.title, base ? base + 1 : s_model.fileName);
    if (s_model.setTitle) s_model.setTitle(s_model.title);
}

const char* Model_FindNamed(const char* given, char* found)
{
    const size_t length = std::strlen(given);
    if (length == 0 || length >= FILE_MAX_PATH || access(given, F_OK) == 0) return given;
    std::memcpy(found, given, length + 1);
    // "rod." is the file rod, never rod.mod.
    if (File_DropFinalDots(found)) return access(found, F_OK) == 0 ? found : given;
    if (!File_DefaultExtension(found, "*.mod")) return given;
    File_ResolveExtensionCase(found);
    return access(found, F_OK) == 0 ? found : given;
}

bool Model_ChooseFile(char* path, int32_t* filterOut, int32_t titleId, bool mustExist, bool extraOption)
{
    const int32_t filters = filterOut ? 22688 : 21299;
    const int32_t options = (mustExist ? 17 : 2) | (extraOption ? 8 : 0);
    if (!s_model.choose) {
        char name[64];
        Msg_LoadString(titleId, name, sizeof name);
        Msg_AnswerUnattended(name);
        return false;
    }
    return s_model.choose(path, filterOut, titleId, filters, options);
}
