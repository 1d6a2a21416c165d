// The output rule over the system-file layer (see the header).
#include "core/util/file_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "platform/cfb/cfb.h"
#include "platform/proc/sys_file.h"

namespace {

constexpr int32_t FILEOUT_TEMP_TRIES = 100;
constexpr size_t FILEOUT_NAME_MAX = 255;  // bytes of one name in a folder

// The failures noted since the last report; more in one command than this keep the first ones.
constexpr int32_t FILEOUT_MAX_FAILURES = 8;

struct FileOutFailure {
    char target[FILEOUT_PATH_CHARS];
    int32_t err;
    int32_t errorsBefore;  // errors the message service had printed when it failed
};

struct FileOutFailures {
    FileOutFailure list[FILEOUT_MAX_FAILURES];
    int32_t count;
};

FileOutFailures g_failures = {};
int32_t g_finished = 0;  // outputs finished whole since start
int32_t g_cancelled = 0;  // outputs given up because the user cancelled a dialog of their write

void SetReason(char* why, size_t whySize, const char* text)
{
    if (why && whySize > 0) std::snprintf(why, whySize, "%s", text);
}

bool Refuse(int32_t code, int32_t* err, char* why, size_t whySize, const char* text)
{
    if (err) *err = code;
    SetReason(why, whySize, text);
    errno = code;
    return false;
}

bool Copy(char* to, const char* from)
{
    const size_t n = std::strlen(from);
    if (n + 1 > static_cast<size_t>(FILEOUT_PATH_CHARS)) return false;
    std::memcpy(to, from, n + 1);
    return true;
}

void NoteFailureSince(const char* target, int32_t err, int32_t errorsBefore)
{
    if (g_failures.count >= FILEOUT_MAX_FAILURES) return;
    FileOutFailure& f = g_failures.list[g_failures.count++];
    std::snprintf(f.target, sizeof f.target, "%s", target ? target : "");
    f.err = err != 0 ? err : EIO;
    f.errorsBefore = errorsBefore;
}

// The process number in name when it is before + <process> + ["." <n>] + after; 0 when not.
int64_t NamedProcess(const char* name, const char* before, const char* after)
{
    const size_t n = std::strlen(before);
    if (std::strncmp(name, before, n) != 0) return 0;
    const char* p = name + n;
    int64_t pid = 0;
    int32_t digits = 0;
    for (; *p >= '0' && *p <= '9' && digits < 10; ++p, ++digits) pid = pid * 10 + (*p - '0');
    if (digits == 0) return 0;
    if (std::strcmp(p, after) == 0) return pid;
    if (p[0] != '.' || p[1] < '0' || p[1] > '9') return 0;
    for (++p; *p >= '0' && *p <= '9'; ++p) {
    }
    return std::strcmp(p, after) == 0 ? pid : 0;
}

// A process that may still own a name: this one, a running one or one that cannot be asked about.
bool MayOwn(int64_t pid) { return pid <= 0 || pid == Sys_ProcessId() || !Sys_ProcessIsGone(pid); }

// Removes folder/name when it is a regular file of this user that no process holds: its process
// may run where this one cannot see it (another process namespace), and holds what it writes.
void DeleteOwnFile(const char* folder, const char* name)
{
    char path[2 * FILEOUT_PATH_CHARS];
    const int w = std::snprintf(path, sizeof path, "%s/%s", folder, name);
    if (w > 0 && w < static_cast<int>(sizeof path)) Sys_DeleteUnheldFile(path);
}

// What a sweep of a folder removes: names before + <process> + ["." <n>] + after (before null:
// any name up to its last "~" and the "~" itself, as the converters' scratch copies are named).
struct DeadFileSweep {
    const char* folder;
    const char* before;
    const char* after;
    bool (*isOurs)(const char* path);  // null: every file of the name's form
};

void RemoveIfDead(const char* name, void* context)
{
    const DeadFileSweep* sweep = static_cast<const DeadFileSweep*>(context);
    std::string before = sweep->before != nullptr ? sweep->before : "";
    if (sweep->before == nullptr) {
        const char* tilde = std::strrchr(name, '~');
        if (tilde == nullptr || tilde == name) return;
        before.assign(name, static_cast<size_t>(tilde - name) + 1);
    }
    const int64_t pid = NamedProcess(name, before.c_str(), sweep->after);
    if (pid <= 0 || MayOwn(pid)) return;
    if (sweep->isOurs != nullptr) {
        // Only a regular file of this user is looked into (a FIFO would hold the start), and never
        // the file the program was asked to work on, whatever its name.
        char path[2 * FILEOUT_PATH_CHARS];
        const int w = std::snprintf(path, sizeof path, "%s/%s", sweep->folder, name);
        if (w <= 0 || w >= static_cast<int>(sizeof path) || !Sys_IsOwnRegularFile(path) || Sys_IsNamedByArguments(path) ||
            !sweep->isOurs(path))
            return;
    }
    DeleteOwnFile(sweep->folder, name);
}

// The trailing "." <digits> of name[0, end), its value in *value and where its dot is; -1 when the
// name does not end so.
ptrdiff_t TrailingNumber(const char* name, ptrdiff_t end, int64_t* value)
{
    ptrdiff_t i = end;
    while (i > 0 && name[i - 1] >= '0' && name[i - 1] <= '9') --i;
    if (i == end || end - i > 10 || i < 2 || name[i - 1] != '.') return -1;
    int64_t v = 0;
    for (ptrdiff_t k = i; k < end; ++k) v = v * 10 + (name[k] - '0');
    *value = v;
    return i - 1;
}

// The word every temporary name of an output carries, so that a sweep never takes a user's file
// for one: "." <name> "." FILEOUT_TEMP_WORD "." <process> ["." <n>] ".tmp".
constexpr const char* FILEOUT_TEMP_WORD = ".tarko";

// The process number of a temporary name of that form; 0 when the name is not one.
int64_t TemporaryProcess(const char* name)
{
    const ptrdiff_t len = static_cast<ptrdiff_t>(std::strlen(name));
    const ptrdiff_t word = static_cast<ptrdiff_t>(std::strlen(FILEOUT_TEMP_WORD));
    if (name[0] != '.' || len < word + 8 || std::strcmp(name + len - 4, ".tmp") != 0) return 0;
    auto wordEndsAt = [&](ptrdiff_t end) {
        return end - word >= 2 && std::strncmp(name + end - word, FILEOUT_TEMP_WORD, static_cast<size_t>(word)) == 0;
    };
    int64_t last = 0, before = 0;
    const ptrdiff_t dot = TrailingNumber(name, len - 4, &last);
    if (dot <= 0) return 0;
    if (wordEndsAt(dot)) return last;
    const ptrdiff_t dot2 = TrailingNumber(name, dot, &before);
    return dot2 > 0 && wordEndsAt(dot2) ? before : 0;
}

void RemoveIfDeadTemporary(const char* name, void* context)
{
    const int64_t pid = TemporaryProcess(name);
    if (pid <= 0 || MayOwn(pid)) return;
    DeleteOwnFile(static_cast<const char*>(context), name);
}

}  // namespace

void FileOut_RemoveDeadScratch(const char* folder, const char* ext) { FileOut_RemoveDeadScratchWhere(folder, ext, nullptr); }

void FileOut_RemoveDeadScratchWhere(const char* folder, const char* ext, bool (*isOurs)(const char* path))
{
    if (!folder || !folder[0] || !ext || !ext[0]) return;
    const DeadFileSweep sweep = {folder, nullptr, ext, isOurs};
    Sys_ListFolder(folder, RemoveIfDead, const_cast<DeadFileSweep*>(&sweep));
}

void FileOut_RemoveDeadTemporaries(const char* folder)
{
    if (!folder || !folder[0]) return;
    Sys_ListFolder(folder, RemoveIfDeadTemporary, const_cast<char*>(folder));
}

bool FileOut_TempName(const char* target, int32_t n, char* out)
{
    const long pid = static_cast<long>(Sys_ProcessId());
    const char* slash = std::strrchr(target, '/');
    const int folderChars = slash ? static_cast<int>(slash - target) + 1 : 0;
    const char* base = target + folderChars;
    // What follows the target's name: the word, the process and the try.
    char tail[64];
    if (n == 0) std::snprintf(tail, sizeof tail, "%s.%ld.tmp", FILEOUT_TEMP_WORD, pid);
    else std::snprintf(tail, sizeof tail, "%s.%ld.%d.tmp", FILEOUT_TEMP_WORD, pid, static_cast<int>(n));
    // A name near the file system's limit keeps as much of itself as leaves room for the dot
    // before it and the tail (cut where a character begins): the form the sweep knows stays
    // whole, and a second target of the same beginning takes the next try.
    size_t baseChars = std::strlen(base);
    const size_t room = FILEOUT_NAME_MAX - 1 - std::strlen(tail);
    if (baseChars > room) {
        baseChars = room;
        while (baseChars > 0 && (static_cast<unsigned char>(base[baseChars]) & 0xC0) == 0x80) --baseChars;
    }
    const int w = std::snprintf(out, FILEOUT_PATH_CHARS, "%.*s.%.*s%s", folderChars, target, static_cast<int>(baseChars),
                                base, tail);
    return w > 0 && w < FILEOUT_PATH_CHARS;
}

namespace {

// Lets go of the temporary file's hold: once it is in place, or after it was removed.
void ReleaseHold(FileOutput* out)
{
    if (out->held == SYS_INVALID_HANDLE) return;
    Cfb_EndLend(out->held);
    Sys_CloseFile(out->held);
    out->held = SYS_INVALID_HANDLE;
}

}  // namespace

bool FileOut_Begin(FileOutput* out, const char* target, int32_t flags, int32_t* err, char* why, size_t whySize)
{
    *out = FileOutput{};
    out->held = SYS_INVALID_HANDLE;
    out->errorsAtBegin = Msg_ErrorsPrinted();
    out->appendFrom = -1;
    if (err) *err = 0;
    SetReason(why, whySize, "");
    if (!target || !target[0]) return Refuse(ENOENT, err, why, whySize, "has no name");
    if (std::strlen(target) >= static_cast<size_t>(FILE_MAX_PATH))
        return Refuse(ENAMETOOLONG, err, why, whySize, "has a name that is too long");
    Copy(out->target, target);
    const int32_t kind = Sys_PathKind(target);
    if (kind == SYS_KIND_FOLDER) return Refuse(EISDIR, err, why, whySize, "is a folder");
    const bool seekable = (flags & FILEOUT_SEEKABLE) != 0;
    if (kind == SYS_KIND_FIFO || kind == SYS_KIND_DEVICE || kind == SYS_KIND_OTHER) {
        // A FIFO is never positioned in; a device may be (a write that cannot be positioned fails
        // at that write, which its writer reports).
        if ((seekable && kind == SYS_KIND_FIFO) || kind == SYS_KIND_OTHER) {
            const char* text = kind == SYS_KIND_FIFO ? "is a FIFO, not a file" : "is not a file";
            return Refuse(kind == SYS_KIND_OTHER ? EINVAL : ESPIPE, err, why, whySize, text);
        }
        // Written in place: the device or FIFO stays what it is.
        out->inPlace = true;
        Copy(out->written, target);
        // Opened without waiting: a FIFO that no program reads is refused at once, not waited on.
        int32_t e = 0;
        const int32_t fd = Sys_OpenInPlace(target, &e);
        if (fd == SYS_INVALID_HANDLE) {
            if (e == ENXIO && kind == SYS_KIND_FIFO) {
                char text[FILEOUT_PATH_CHARS + 40];
                std::snprintf(text, sizeof text, "no program reads FIFO %s", target);
                return Refuse(e, err, why, whySize, text);
            }
            return Refuse(e ? e : EIO, err, why, whySize, std::strerror(e ? e : EIO));
        }
        if (flags & FILEOUT_STREAM) {
            out->stream = fdopen(fd, "wb");
            if (!out->stream) {
                const int32_t fe = errno ? errno : ENOMEM;
                Sys_CloseFile(fd);
                return Refuse(fe, err, why, whySize, std::strerror(fe));
            }
        } else {
            // Only the name was asked for: the FIFO's reader is there, and the writer opens it itself.
            Sys_CloseFile(fd);
        }
        out->active = true;
        return true;
    }
    if (kind == SYS_KIND_REGULAR) {
        // A link to a regular file: the file it names is replaced, the link kept.
        char real[FILEOUT_PATH_CHARS];
        if (Sys_ResolvePath(target, real, sizeof real) && std::strlen(real) < static_cast<size_t>(FILE_MAX_PATH))
            Copy(out->target, real);
        // A file this user may not write is refused, though its folder takes a new name: the
        // temporary file and its rename would replace it past its own permissions.
        if (faccessat(AT_FDCWD, out->target, W_OK, AT_EACCESS) != 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
            const int32_t e = errno;
            return Refuse(e, err, why, whySize, std::strerror(e));
        }
        if (flags & FILEOUT_APPEND) {
            out->inPlace = true;
            Copy(out->written, out->target);
            if (flags & FILEOUT_STREAM) {
                errno = 0;
                out->stream = std::fopen(out->target, "r+be");
                if (out->stream && fseeko(out->stream, 0, SEEK_END) != 0) {
                    const int e = errno;
                    std::fclose(out->stream);
                    out->stream = nullptr;
                    errno = e;
                }
                if (!out->stream) {
                    const int32_t e = errno ? errno : EIO;
                    return Refuse(e, err, why, whySize, std::strerror(e));
                }
                out->appendFrom = static_cast<int64_t>(ftello(out->stream));
            }
            out->active = true;
            return true;
        }
    }
    // A new file under a temporary name beside the target, with the old file's permissions; what
    // killed earlier writes left in its folder goes first, whatever target they were writing: a
    // run killed while it wrote another name there is gone, and nothing else would remove it.
    {
        char folder[FILEOUT_PATH_CHARS];
        std::snprintf(folder, sizeof folder, "%s", out->target);
        char* slash = std::strrchr(folder, '/');
        if (slash) *slash = '\0';
        FileOut_RemoveDeadTemporaries(slash ? (folder[0] ? folder : "/") : ".");
    }
    const int32_t oldMode = kind == SYS_KIND_REGULAR ? Sys_FileMode(out->target) : -1;
    const int32_t mode = (flags & FILEOUT_PRIVATE) ? 0600 : 0666;
    int32_t fd = SYS_INVALID_HANDLE, e = 0;
    for (int32_t n = 0; n < FILEOUT_TEMP_TRIES && fd == SYS_INVALID_HANDLE; ++n) {
        if (!FileOut_TempName(out->target, n, out->written))
            return Refuse(ENAMETOOLONG, err, why, whySize, "has a name that is too long");
        fd = Sys_CreateNewFile(out->written, mode, &e);
        if (fd == SYS_INVALID_HANDLE && e != EEXIST) break;
        // The file is held from here until it is in place, so that no sweep takes it (one that
        // took it first leaves the name free or taken: the next try).
        if (fd != SYS_INVALID_HANDLE && !Sys_HoldNewFile(fd, out->written)) {
            Sys_CloseFile(fd);
            fd = SYS_INVALID_HANDLE;
            e = EEXIST;
        }
    }
    if (fd == SYS_INVALID_HANDLE) {
        out->written[0] = '\0';
        if (e == 0) e = EEXIST;
        return Refuse(e, err, why, whySize, std::strerror(e));
    }
    if (oldMode >= 0) Sys_SetHandleMode(fd, oldMode);
    if (flags & FILEOUT_STREAM) {
        // The hold is a second handle of the stream's file: the lock outlasts the stream's close.
        out->held = Sys_DuplicateHandle(fd);
        out->stream = out->held != SYS_INVALID_HANDLE ? fdopen(fd, "wb") : nullptr;
        if (!out->stream) {
            const int32_t fe = errno ? errno : ENOMEM;
            Sys_CloseFile(fd);
            Sys_DeleteFile(out->written);
            ReleaseHold(out);
            out->written[0] = '\0';
            return Refuse(fe, err, why, whySize, std::strerror(fe));
        }
    } else {
        // Only the name is given out: the handle stays as the hold, lent to the compound-file
        // layer, which locks what it opens.
        out->held = fd;
        if (!Cfb_LendHold(fd)) {
            Sys_DeleteFile(out->written);
            ReleaseHold(out);
            out->written[0] = '\0';
            return Refuse(EMFILE, err, why, whySize, std::strerror(EMFILE));
        }
    }
    out->active = true;
    return true;
}

bool FileOut_Probe(const char* target, int32_t* err, char* why, size_t whySize)
{
    if (err) *err = 0;
    SetReason(why, whySize, "");
    if (!target || !target[0]) return Refuse(ENOENT, err, why, whySize, "has no name");
    const int32_t kind = Sys_PathKind(target);
    if (kind == SYS_KIND_FOLDER) return Refuse(EISDIR, err, why, whySize, "is a folder");
    if (kind == SYS_KIND_FIFO || kind == SYS_KIND_DEVICE) return true;
    if (kind == SYS_KIND_REGULAR) {
        errno = 0;
        std::FILE* f = std::fopen(target, "abe");
        if (!f) {
            const int32_t e = errno ? errno : EIO;
            return Refuse(e, err, why, whySize, std::strerror(e));
        }
        std::fclose(f);
        return true;
    }
    int32_t e = 0;
    const int32_t fd = Sys_CreateNewFile(target, 0600, &e);
    if (fd == SYS_INVALID_HANDLE) return Refuse(e ? e : EIO, err, why, whySize, std::strerror(e ? e : EIO));
    Sys_CloseFile(fd);
    Sys_DeleteFile(target);
    return true;
}

bool FileOut_Finish(FileOutput* out, int32_t* err)
{
    if (err) *err = 0;
    if (!out->active) {
        if (err) *err = EBADF;
        errno = EBADF;
        return false;
    }
    int32_t failure = 0;
    if (out->stream) {
        errno = 0;
        if (std::fflush(out->stream) != 0 || std::ferror(out->stream)) failure = errno ? errno : EIO;
        errno = 0;
        if (std::fclose(out->stream) != 0 && failure == 0) failure = errno ? errno : EIO;
        out->stream = nullptr;
    }
    if (failure == 0 && !out->inPlace && !Sys_RenameFile(out->written, out->target)) failure = errno ? errno : EIO;
    if (failure != 0 && !out->inPlace) Sys_DeleteFile(out->written);
    ReleaseHold(out);
    // An append that could not be written whole (a full disk) is taken off again, so that the file
    // ends where it ended; the failure is reported either way.
    if (failure != 0 && out->inPlace && out->appendFrom >= 0 &&
        truncate(out->target, static_cast<off_t>(out->appendFrom)) != 0) {
        // Not cut back: the failure noted below still says the write failed.
    }
    out->active = false;
    if (failure != 0) NoteFailureSince(out->target, failure, out->errorsAtBegin);
    else ++g_finished;
    if (err) *err = failure;
    errno = failure;
    return failure == 0;
}

int32_t FileOut_FinishedCount() { return g_finished; }

void FileOut_Abandon(FileOutput* out)
{
    if (!out->active) return;
    const int e = errno;
    // An output given up after its writes failed is a failed write, whoever gives it up.
    if (out->stream && std::ferror(out->stream)) NoteFailureSince(out->target, e != 0 ? e : EIO, out->errorsAtBegin);
    if (out->stream) std::fclose(out->stream);
    out->stream = nullptr;
    if (!out->inPlace) Sys_DeleteFile(out->written);
    ReleaseHold(out);
    // An append given up is taken off again: the file ends where it ended before.
    if (out->inPlace && out->appendFrom >= 0 && truncate(out->target, static_cast<off_t>(out->appendFrom)) != 0) {
        // Not cut back: nothing more can be done about it here.
    }
    out->active = false;
    errno = e;
}

void FileOut_NoteCancelled() { ++g_cancelled; }
int32_t FileOut_CancelledCount() { return g_cancelled; }

void FileOut_RemoveDeadFiles(const char* folder, const char* before, const char* after)
{
    if (!folder || !before || !after || !before[0]) return;
    const DeadFileSweep sweep = {folder, before, after, nullptr};
    Sys_ListFolder(folder, RemoveIfDead, const_cast<DeadFileSweep*>(&sweep));
}

bool FileOut_WriteAll(const char* target, const void* data, size_t size, int32_t flags, char* why, size_t whySize)
{
    FileOutput out;
    if (!FileOut_Begin(&out, target, flags | FILEOUT_STREAM, nullptr, why, whySize)) return false;
    if (size > 0 && std::fwrite(data, 1, size, out.stream) != size) {
        const int32_t e = errno ? errno : EIO;
        FileOut_Abandon(&out);
        return Refuse(e, nullptr, why, whySize, std::strerror(e));
    }
    int32_t err = 0;
    if (!FileOut_Finish(&out, &err)) return Refuse(err, nullptr, why, whySize, std::strerror(err));
    return true;
}

void FileOut_NoteFailure(const char* target, int32_t err) { NoteFailureSince(target, err, Msg_ErrorsPrinted()); }

int32_t FileOut_ReportUnsaid()
{
    // Taken first: a report prints an error, which must not count as said for the ones after it.
    const FileOutFailures failures = g_failures;
    g_failures.count = 0;
    int32_t reported = 0;
    const int32_t errorsBefore = Msg_ErrorsPrinted(), summariesBefore = Msg_SummariesPrinted();
    for (int32_t i = 0; i < failures.count; ++i) {
        const FileOutFailure& f = failures.list[i];
        // Said when an error since named the reason (the writer's own "Error Writing ..."); an
        // error that only says the output is incomplete leaves the reason to be said here.
        if (Msg_ErrorSaidSince(f.errorsBefore, std::strerror(f.err))) continue;
        // Only the first of several failures of one target is named.
        bool seen = false;
        for (int32_t j = 0; j < i && !seen; ++j) seen = std::strcmp(failures.list[j].target, f.target) == 0;
        if (seen) continue;
        Msg_Print(MSGF_ERROR, MSG_FILE_WRITE_ERROR, f.target, std::strerror(f.err));
        ++reported;
    }
    // The errors said here close with the summary, as a writer's own would (in the window: the
    // failure itself was said without a box).
    if (reported > 0) Msg_CloseRun(errorsBefore, summariesBefore);
    return reported;
}
