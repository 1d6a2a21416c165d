// Files and folders of the operating system under the file utilities: handles opened with a share
// mode (advisory whole-file locks, the same kind the compound-file layer takes), reads and writes that
// finish or fail, sizes and times, the current folder and case-insensitive names.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int32_t SYS_INVALID_HANDLE = -1;

enum : int32_t {
    SYS_OPEN_READ = 0,    // an existing file, read only
    SYS_OPEN_CREATE = 1,  // a new or emptied file, read and write (emptied only once the lock is held)
    SYS_OPEN_NEW = 2,     // a file that must not exist yet, read and write
    SYS_OPEN_UPDATE = 3,  // an existing file, read and write, kept as it is
};
enum : int32_t {
    SYS_SHARE_READ = 1,  // others may read meanwhile (shared lock)
    SYS_SHARE_NONE = 0,  // exclusive
};

// Opens a file (folders are refused). Returns the handle, or SYS_INVALID_HANDLE with the errno value
// in *err; Sys_IsInUse(*err) tells that another opener holds the file.
int32_t Sys_OpenFile(const char* path, int32_t how, int32_t share, bool sequential, int32_t* err);
bool Sys_IsInUse(int32_t err);
bool Sys_CloseFile(int32_t fd);
// Reads until len bytes or the end of the file; the count read, or -1 (errno kept) on an error.
int64_t Sys_ReadFile(int32_t fd, void* buf, size_t len);
// Writes all of buf; the count written (short only on an error), or -1 when nothing could be written.
int64_t Sys_WriteFile(int32_t fd, const void* buf, size_t len);
// whence 0 from the start, 1 from the current offset, 2 from the end; the new offset or -1.
int64_t Sys_SeekFile(int32_t fd, int64_t offset, int32_t whence);
int64_t Sys_HandleSize(int32_t fd);  // -1 on an error
bool Sys_HandleTime(int32_t fd, int64_t* seconds, int32_t* nanoseconds);

// Folder entry of a path: false when it does not exist (errno kept).
bool Sys_PathInfo(const char* path, int64_t* size, bool* isFolder);
// What a path names, following symbolic links: a reader may open only a regular file, and a writer
// may rename its temporary file only over a regular file or a free name.
enum : int32_t {
    SYS_KIND_ABSENT = 0,   // nothing by that name (or a link to nothing)
    SYS_KIND_REGULAR = 1,  // a regular file
    SYS_KIND_FOLDER = 2,
    SYS_KIND_FIFO = 3,
    SYS_KIND_DEVICE = 4,  // a character or block device
    SYS_KIND_OTHER = 5,   // a socket, or a path that cannot be examined
};
int32_t Sys_PathKind(const char* path);
// A new file that must not exist yet, for reading and writing, created with mode (less the umask).
// The handle, or SYS_INVALID_HANDLE with the errno value in *err. No lock is taken.
int32_t Sys_CreateNewFile(const char* path, int32_t mode, int32_t* err);
// An existing FIFO or device opened for writing in place, without waiting: a FIFO that no program
// reads is refused at once with ENXIO in *err. Once open, writes wait as to any file (the reader
// takes what is written), and a reader that goes away makes a write fail with EPIPE instead of
// ending this process. The handle, or SYS_INVALID_HANDLE with the errno value in *err.
int32_t Sys_OpenInPlace(const char* path, int32_t* err);
// The permission bits of an existing file (-1 when it cannot be examined), and setting them on a handle.
int32_t Sys_FileMode(const char* path);
bool Sys_SetHandleMode(int32_t fd, int32_t mode);
// The path with every symbolic link and "." or ".." resolved; false when it does not exist or does not fit.
bool Sys_ResolvePath(const char* path, char* out, size_t outSize);
// Calls visit with each entry name of folder ("." and ".." left out); false when it cannot be listed.
bool Sys_ListFolder(const char* folder, void (*visit)(const char* name, void* context), void* context);
// True only when no process of that number runs (the system says so): a process of another user,
// or one that cannot be asked about, counts as running.
bool Sys_ProcessIsGone(int64_t pid);
// True when path itself (not a file a link names) is a regular file of this process's user.
bool Sys_IsOwnRegularFile(const char* path);
// A file that a sweep of ended processes' files could take for one of theirs is held while its
// process writes it: Sys_HoldNewFile takes an exclusive lock on its handle fd (waiting while a
// sweep looks at it) and confirms that path still names that file. False when it does not (a sweep
// removed it first) or the lock cannot be had: the caller makes its file again. The lock goes with
// the handle's close; process numbers need not be visible to the sweeping process.
bool Sys_HoldNewFile(int32_t fd, const char* path);
// A second handle of the same open file, sharing its lock; SYS_INVALID_HANDLE with errno set.
int32_t Sys_DuplicateHandle(int32_t fd);
// Removes path, a regular file of this user, only when no process holds a lock of either kind on
// it: the file is locked first and the name confirmed to name the file locked, so that a file a
// running process holds (Sys_HoldNewFile, or a share mode of Sys_OpenFile) is never removed. True
// when it was removed.
bool Sys_DeleteUnheldFile(const char* path);
// True when one of this process's own arguments names the file at path (the same file, by any of
// its names): the file a program was asked to work on.
bool Sys_IsNamedByArguments(const char* path);
int64_t Sys_ProcessId();  // this process's number
// The bytes free to this process in the file system that holds path; -1 when it cannot be told.
int64_t Sys_FreeBytes(const char* path);
bool Sys_DeleteFile(const char* path);
bool Sys_RenameFile(const char* oldPath, const char* newPath);
bool Sys_CurrentFolder(char* out, size_t outSize);
bool Sys_SetCurrentFolder(const char* path);
// The name of an entry of folder that equals name without regard to case (an exact match first).
bool Sys_FindNameNoCase(const char* folder, const char* name, char* out, size_t outSize);
// The same, with only the extension (from the last ".") told apart without regard to case: "rod.mod"
// finds "rod.MOD", never "Rod.mod".
bool Sys_FindExtensionNoCase(const char* folder, const char* name, char* out, size_t outSize);

int32_t Sys_LastError();
void Sys_SetLastError(int32_t err);
// The system's text for an error number, into out (always terminated).
const char* Sys_ErrorText(int32_t err, char* out, size_t outSize);
