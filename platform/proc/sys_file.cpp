// Files and folders over POSIX calls. Share modes are flock() locks taken without waiting, so that a
// file another opener holds is reported as in use rather than waited for.
#include "platform/proc/sys_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>

// Wraps POSIX file calls so that results come back as handles, counts or flags, with errors in an
// err argument or left in errno. Opening examines the handle, then locks it, and only then
// truncates, so a file another opener has locked keeps its contents. A newly created file can be
// held by a waiting lock that also confirms its name still leads to it; deletion takes the same
// kind of lock without waiting and makes the same check. Identity is judged by device and inode,
// not by path text. The locks are advisory and bind only programs that take them too.
int32_t Sys_OpenFile(const char* path, int32_t how, int32_t share, bool sequential, int32_t* err)
{
    int32_t dummy = 0;
    // Pointing err at a local lets the rest of the function store errors without testing for null
    // each time.
    if (!err) err = &dummy;
    *err = 0;
    if (!path || !path[0]) {
        *err = ENOENT;
        return SYS_INVALID_HANDLE;
    }
    // Opened without waiting: a FIFO would otherwise hold the opener until its other end opens.
    int flags = O_CLOEXEC | O_NONBLOCK;
    if (how == SYS_OPEN_READ) flags |= O_RDONLY;
    else if (how == SYS_OPEN_CREATE) flags |= O_RDWR | O_CREAT;
    else if (how == SYS_OPEN_UPDATE) flags |= O_RDWR;
    else flags |= O_RDWR | O_CREAT | O_EXCL;
    int fd;
    do {
        fd = open(path, flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        *err = errno;
        return SYS_INVALID_HANDLE;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        *err = S_ISDIR(st.st_mode) ? EISDIR : errno;
        close(fd);
        return SYS_INVALID_HANDLE;
    }
    // Left set, the flag would make later reads and writes on a FIFO fail with EAGAIN instead of
    // waiting for the other end.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Only SYS_SHARE_READ lets several openers hold the file together; any other share value asks
    // for sole use.
    int op = (share == SYS_SHARE_READ ? LOCK_SH : LOCK_EX) | LOCK_NB;
    while (flock(fd, op) != 0) {
        if (errno == EINTR) continue;
        *err = errno;
        close(fd);
        return SYS_INVALID_HANDLE;
    }
    // Truncation waits until the lock is held; O_TRUNC in the open call would empty a file that
    // another opener is still using. Devices and FIFOs have no length to cut, so they are left
    // out.
    if (how == SYS_OPEN_CREATE && S_ISREG(st.st_mode) && st.st_size != 0 && ftruncate(fd, 0) != 0) {
        *err = errno;
        close(fd);
        return SYS_INVALID_HANDLE;
    }
    posix_fadvise(fd, 0, 0, sequential ? POSIX_FADV_SEQUENTIAL : POSIX_FADV_RANDOM);
    return fd;
}

// Meant for the error of Sys_OpenFile, whose lock attempt fails with EWOULDBLOCK when the file is
// held. POSIX allows the two codes to differ, so both are tested.
bool Sys_IsInUse(int32_t err) { return err == EWOULDBLOCK || err == EAGAIN; }

bool Sys_CloseFile(int32_t fd)
{
    if (fd < 0) return false;
    // Closing also drops the flock lock, unless a duplicate of the handle is still open.
    return close(fd) == 0;
}

int64_t Sys_ReadFile(int32_t fd, void* buf, size_t len)
{
    size_t done = 0;
    while (done < len) {
        ssize_t n = read(fd, static_cast<char*>(buf) + done, len - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Bytes already read are reported before the error: if 4096 arrive and the next read
            // fails, the result is 4096, not -1. A count below len can therefore mean the end of
            // the file or a failure.
            return done > 0 ? static_cast<int64_t>(done) : -1;
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return static_cast<int64_t>(done);
}

int64_t Sys_WriteFile(int32_t fd, const void* buf, size_t len)
{
    size_t done = 0;
    while (done < len) {
        ssize_t n = write(fd, static_cast<const char*>(buf) + done, len - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return done > 0 ? static_cast<int64_t>(done) : -1;
        }
        if (n == 0) {
            // A write that accepts nothing would loop forever. It ends the loop with an error code
            // set, and the caller recognizes it by a count smaller than len.
            errno = ENOSPC;
            break;
        }
        done += static_cast<size_t>(n);
    }
    return static_cast<int64_t>(done);
}

int64_t Sys_SeekFile(int32_t fd, int64_t offset, int32_t whence)
{
    // 0 counts from the start and 1 from the current position; any other value counts from the
    // end.
    int w = whence == 0 ? SEEK_SET : (whence == 1 ? SEEK_CUR : SEEK_END);
    off_t r = lseek(fd, static_cast<off_t>(offset), w);
    return r < 0 ? -1 : static_cast<int64_t>(r);
}

int64_t Sys_HandleSize(int32_t fd)
{
    struct stat st;
    if (fstat(fd, &st) != 0) return -1;
    return static_cast<int64_t>(st.st_size);
}

bool Sys_HandleTime(int32_t fd, int64_t* seconds, int32_t* nanoseconds)
{
    struct stat st;
    if (fstat(fd, &st) != 0) return false;
    *seconds = static_cast<int64_t>(st.st_mtim.tv_sec);
    *nanoseconds = static_cast<int32_t>(st.st_mtim.tv_nsec);
    return true;
}

bool Sys_PathInfo(const char* path, int64_t* size, bool* isFolder)
{
    struct stat st;
    if (!path || stat(path, &st) != 0) return false;
    if (size) *size = static_cast<int64_t>(st.st_size);
    if (isFolder) *isFolder = S_ISDIR(st.st_mode);
    return true;
}

int32_t Sys_PathKind(const char* path)
{
    struct stat st;
    if (!path || !path[0]) return SYS_KIND_ABSENT;
    // Only a missing name or a non-folder in the path counts as absent. A refused lookup, for
    // example, gives SYS_KIND_OTHER, so callers do not take an unreadable place for a free name. A
    // link whose target is missing is absent too, since stat follows links.
    if (stat(path, &st) != 0) return errno == ENOENT || errno == ENOTDIR ? SYS_KIND_ABSENT : SYS_KIND_OTHER;
    if (S_ISREG(st.st_mode)) return SYS_KIND_REGULAR;
    if (S_ISDIR(st.st_mode)) return SYS_KIND_FOLDER;
    if (S_ISFIFO(st.st_mode)) return SYS_KIND_FIFO;
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return SYS_KIND_DEVICE;
    return SYS_KIND_OTHER;
}

int32_t Sys_CreateNewFile(const char* path, int32_t mode, int32_t* err)
{
    int32_t dummy = 0;
    if (!err) err = &dummy;
    *err = 0;
    if (!path || !path[0]) {
        *err = ENOENT;
        return SYS_INVALID_HANDLE;
    }
    int fd;
    do {
        // O_EXCL makes the call fail with EEXIST if the name exists, even as a dangling link. The
        // process umask still removes bits from mode. No lock is taken here; Sys_HoldNewFile does
        // that.
        fd = open(path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode & 07777));
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) *err = errno;
    return fd < 0 ? SYS_INVALID_HANDLE : fd;
}

int32_t Sys_OpenInPlace(const char* path, int32_t* err)
{
    int32_t dummy = 0;
    if (!err) err = &dummy;
    *err = 0;
    if (!path || !path[0]) {
        *err = ENOENT;
        return SYS_INVALID_HANDLE;
    }
    int fd;
    do {
        // Opening a FIFO for writing without waiting fails with ENXIO while it has no reader.
        // O_NOCTTY keeps a terminal from becoming the controlling one.
        fd = open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        *err = errno;
        return SYS_INVALID_HANDLE;
    }
    struct stat st;
    const bool examined = fstat(fd, &st) == 0;
    if (!examined || S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) {
        *err = examined ? EINVAL : errno;  // the name names a file by now: it is not written in place
        close(fd);
        return SYS_INVALID_HANDLE;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (S_ISFIFO(st.st_mode)) {
        // A reader that closes its end early must not end the program with its work unsaved.
        struct sigaction now;
        // The change applies to the whole process and stays after the handle is closed. A handler
        // the program installed itself is left alone. Writes to a closed FIFO then fail with
        // EPIPE.
        if (sigaction(SIGPIPE, nullptr, &now) == 0 && now.sa_handler == SIG_DFL) signal(SIGPIPE, SIG_IGN);
    }
    return fd;
}

int32_t Sys_FileMode(const char* path)
{
    struct stat st;
    if (!path || stat(path, &st) != 0) return -1;
    return static_cast<int32_t>(st.st_mode & 07777);
}

// Unlike the mode given at creation, this one is not reduced by the umask.
bool Sys_SetHandleMode(int32_t fd, int32_t mode) { return fchmod(fd, static_cast<mode_t>(mode & 07777)) == 0; }

bool Sys_ResolvePath(const char* path, char* out, size_t outSize)
{
    if (!path || !path[0] || outSize == 0) return false;
    char resolved[PATH_MAX];
    // realpath resolves links and needs the whole path to exist, so a name about to be created
    // fails here.
    if (!realpath(path, resolved)) return false;
    const size_t n = std::strlen(resolved);
    if (n + 1 > outSize) return false;
    std::memcpy(out, resolved, n + 1);
    return true;
}

bool Sys_ListFolder(const char* folder, void (*visit)(const char* name, void* context), void* context)
{
    DIR* d = opendir(folder && folder[0] ? folder : ".");
    if (!d) return false;
    while (struct dirent* e = readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        // The name belongs to the directory stream and may be overwritten by the next readdir, so
        // visit must copy what it wants to keep.
        visit(e->d_name, context);
    }
    closedir(d);
    return true;
}

bool Sys_ProcessIsGone(int64_t pid)
{
    if (pid <= 0 || pid > INT_MAX) return false;
    // Signal 0 delivers nothing and only tests for existence. A process of another user fails with
    // EPERM and so is not gone; an ended but unreaped one still counts as present. IDs out of
    // range also answer false, which means "not known to be gone".
    return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

int64_t Sys_ProcessId() { return static_cast<int64_t>(getpid()); }

bool Sys_IsOwnRegularFile(const char* path)
{
    struct stat st;
    // lstat does not follow links, so a link fails the test even when it leads to a regular file
    // of this user.
    return path && lstat(path, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid();
}

bool Sys_HoldNewFile(int32_t fd, const char* path)
{
    if (fd < 0 || !path || !path[0]) return false;
    // This waits, unlike the lock in Sys_OpenFile. Another process may have removed or replaced
    // the name between creation and lock, hence the comparison below. On a mismatch the lock stays
    // with fd until the caller closes it.
    while (flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) return false;
    }
    struct stat held, named;
    return fstat(fd, &held) == 0 && lstat(path, &named) == 0 && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Both handles share one file position and one flock lock, which lasts until the last of them is
// closed.
int32_t Sys_DuplicateHandle(int32_t fd) { return fd < 0 ? SYS_INVALID_HANDLE : fcntl(fd, F_DUPFD_CLOEXEC, 0); }

bool Sys_DeleteUnheldFile(const char* path)
{
    if (!Sys_IsOwnRegularFile(path)) return false;
    // Opened without waiting and never through a link: a FIFO put in its place meanwhile holds
    // nobody. For writing where it may be (a file system that keeps such locks as record locks
    // takes an exclusive one only on a handle open for writing).
    const int how = O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
    int fd = open(path, O_RDWR | how);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = open(path, O_RDONLY | how);
    if (fd < 0) return false;
    bool removed = false;
    int rc;
    while ((rc = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    struct stat held, named;
    // The name is looked up again under the lock, because it may have come to mean another file
    // since the open. Only when device and inode agree is the name removed.
    if (rc == 0 && fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && lstat(path, &named) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino)
        removed = unlink(path) == 0;
    close(fd);
    return removed;
}

bool Sys_IsNamedByArguments(const char* path)
{
    struct stat target;
    if (!path || stat(path, &target) != 0) return false;
    const int fd = open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // The arguments, each ended by a zero byte; the program's own name first.
    std::string all;
    char chunk[4096];
    for (ssize_t n; (n = read(fd, chunk, sizeof chunk)) > 0;) all.append(chunk, static_cast<size_t>(n));
    close(fd);
    bool named = false;
    // For "prog", "a", "b" the text holds zero bytes at 4, 6 and 8. The first turn cuts out "a"
    // from 5, the second "b" from 7, and at 8 nothing follows, so the loop ends.
    for (size_t at = all.find('\0'), next; !named && at != std::string::npos && at + 1 < all.size(); at = next) {
        next = all.find('\0', at + 1);
        const std::string arg = all.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
        struct stat st;
        // Comparing files rather than text also matches a different spelling or a link. Relative
        // arguments are resolved against the current folder at the time of this call.
        named = !arg.empty() && stat(arg.c_str(), &st) == 0 && st.st_dev == target.st_dev && st.st_ino == target.st_ino;
    }
    return named;
}

int64_t Sys_FreeBytes(const char* path)
{
    struct statvfs fs;
    if (!path || !path[0] || statvfs(path, &fs) != 0) return -1;
    // f_bavail leaves out blocks reserved for privileged users and counts in units of f_frsize:
    // 1000 blocks of 4096 give 4096000 bytes.
    return static_cast<int64_t>(fs.f_bavail) * static_cast<int64_t>(fs.f_frsize);
}

bool Sys_DeleteFile(const char* path) { return unlink(path) == 0; }

bool Sys_RenameFile(const char* oldPath, const char* newPath) { return rename(oldPath, newPath) == 0; }

bool Sys_CurrentFolder(char* out, size_t outSize)
{
    if (!getcwd(out, outSize)) {
        if (outSize > 0) out[0] = '\0';
        return false;
    }
    return true;
}

bool Sys_SetCurrentFolder(const char* path) { return chdir(path) == 0; }

bool Sys_FindExtensionNoCase(const char* folder, const char* name, char* out, size_t outSize)
{
    if (!name || !name[0] || std::strchr(name, '/')) return false;
    const char* dot = std::strrchr(name, '.');
    // A name whose only dot comes first, such as ".profile", has no extension to vary.
    if (!dot || dot == name) return false;
    const size_t stem = static_cast<size_t>(dot - name);
    const char* dirPath = (folder && folder[0]) ? folder : ".";
    DIR* d = opendir(dirPath);
    if (!d) return false;
    bool found = false;
    while (struct dirent* e = readdir(d)) {
        // For "photo.JPG" the stem is 5 bytes: "photo" must match exactly and ".JPG" in any case,
        // so "photo.jpg" is found but "Photo.jpg" is not. The stem test comes first and also
        // ensures the entry is long enough for the offset.
        if (std::strncmp(e->d_name, name, stem) != 0 || strcasecmp(e->d_name + stem, dot) != 0) continue;
        const size_t len = std::strlen(e->d_name);
        if (len + 1 <= outSize) {
            std::memcpy(out, e->d_name, len + 1);
            found = true;
        }
        break;
    }
    closedir(d);
    return found;
}

bool Sys_FindNameNoCase(const char* folder, const char* name, char* out, size_t outSize)
{
    if (!name || !name[0] || std::strchr(name, '/')) return false;
    const char* dirPath = (folder && folder[0]) ? folder : ".";
    char probe[4096];
    // An exact match wins over names differing only in case, whatever order the folder lists them
    // in. A path too long for the buffer skips this test and goes to the scan.
    if (std::snprintf(probe, sizeof probe, "%s/%s", dirPath, name) < static_cast<int>(sizeof probe)) {
        struct stat st;
        if (stat(probe, &st) == 0) {
            if (std::strlen(name) + 1 > outSize) return false;
            std::memcpy(out, name, std::strlen(name) + 1);
            return true;
        }
    }
    DIR* d = opendir(dirPath);
    if (!d) return false;
    bool found = false;
    while (struct dirent* e = readdir(d)) {
        // The first match in listing order ends the scan, even if it does not fit in out; the
        // result is then false.
        if (strcasecmp(e->d_name, name) == 0) {
            size_t len = std::strlen(e->d_name);
            if (len + 1 <= outSize) {
                std::memcpy(out, e->d_name, len + 1);
                found = true;
            }
            break;
        }
    }
    closedir(d);
    return found;
}

int32_t Sys_LastError() { return errno; }

void Sys_SetLastError(int32_t err) { errno = err; }

const char* Sys_ErrorText(int32_t err, char* out, size_t outSize)
{
    if (outSize == 0) return out;
    std::snprintf(out, outSize, "%s", std::strerror(err));
    return out;
}
