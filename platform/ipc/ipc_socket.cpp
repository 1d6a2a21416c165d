// Unix-domain sockets in the private per-user folder.
#include "platform/ipc/ipc_socket.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/ipc/ipc_frame.h"

namespace {

struct SocketState {
    // Negative means no override, so uid 0 can be faked too.
    int64_t fakePeerUid = -1;
};
SocketState s_sock;

bool FillAddress(const std::string& path, sockaddr_un* a)
{
    std::memset(a, 0, sizeof *a);
    a->sun_family = AF_UNIX;
    // The path must fit with its NUL. Cutting it short would name a different socket.
    if (path.size() + 1 > sizeof a->sun_path) return false;
    std::memcpy(a->sun_path, path.c_str(), path.size() + 1);
    return true;
}

// The sockets "<service>.<pid>" in folder whose process no longer runs: a killed run could not
// remove its own. Only sockets are removed, and only of a process the system says is gone.
void RemoveDeadSockets(const std::string& folder)
{
    DIR* d = opendir(folder.c_str());
    if (!d) return;
    while (dirent* e = readdir(d)) {
        // The pid follows the last dot, so a service name may hold dots itself.
        const char* dot = std::strrchr(e->d_name, '.');
        if (!dot || dot == e->d_name || dot[1] == '\0') continue;
        char* end = nullptr;
        const long pid = std::strtol(dot + 1, &end, 10);
        // strtol also takes leading blanks and a sign, hence the digit test: "x.+12" is skipped.
        // The range keeps the cast to pid_t exact and keeps 0 and negative numbers, which address
        // process groups, away from kill.
        if (!end || *end != '\0' || pid <= 0 || pid > 0x7FFFFFFF || dot[1] < '0' || dot[1] > '9') continue;
        // Signal 0 delivers nothing and just tests for the process. A failure other than ESRCH,
        // such as EPERM for another user's process, means it may still run, so its socket stays.
        if (kill((pid_t)pid, 0) == 0 || errno != ESRCH) continue;
        const std::string path = folder + "/" + e->d_name;
        struct stat st;
        // lstat looks at the entry itself, so a link that points to a socket is not taken for one.
        if (lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) unlink(path.c_str());
    }
    closedir(d);
}

}  // namespace

std::string Ipc_FolderPath()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // A relative value is passed over, since the folder would then depend on the working directory
    // of each process.
    if (runtime && runtime[0] == '/') return std::string(runtime) + "/tarko";
    return "/tmp/tarko-" + std::to_string((unsigned long)getuid());
}

bool Ipc_PrepareFolder(std::string* reason)
{
    const std::string dir = Ipc_FolderPath();
    // An existing entry is no error here; the checks below decide whether it can be used.
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        *reason = dir + ": " + std::strerror(errno);
        return false;
    }
    struct stat st;
    // With lstat a symbolic link shows up as a link and fails the folder test, even when its
    // target is a proper folder.
    if (lstat(dir.c_str(), &st) != 0) {
        *reason = dir + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        *reason = dir + ": not a folder";
        return false;
    }
    if (st.st_uid != getuid()) {
        *reason = dir + ": owned by another user";
        return false;
    }
    // The mask takes in the set-id and sticky bits as well, so 01700 is refused just like 0755. A
    // wrong mode is reported, not changed.
    if ((st.st_mode & 07777) != 0700) {
        *reason = dir + ": mode is not 0700";
        return false;
    }
    return true;
}

std::string Ipc_SocketPath(const char* service, int32_t pid)
{
    return Ipc_FolderPath() + "/" + service + "." + std::to_string(pid);
}

int Ipc_Listen(const std::string& path, std::string* reason)
{
    sockaddr_un a;
    if (!FillAddress(path, &a)) {
        *reason = path + ": name too long";
        return -1;
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        *reason = std::strerror(errno);
        return -1;
    }
    unlink(path.c_str());  // the name carries our pid: an old one is a dead process's
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0) RemoveDeadSockets(path.substr(0, slash));
    // The order matters: bind creates the file under the umask, chmod narrows it, and until listen
    // runs a connection attempt is refused. No client gets in before the mode is set.
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || chmod(path.c_str(), 0600) != 0 ||
        listen(fd, 16) != 0) {
        *reason = path + ": " + std::strerror(errno);
        // The reason is built before this cleanup because close and unlink may overwrite errno.
        close(fd);
        unlink(path.c_str());
        return -1;
    }
    return fd;
}

int Ipc_Accept(int listenFd, uid_t* peerUid)
{
    // An accepted socket does not inherit the listener's flags on Linux, so both are asked for
    // again.
    const int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) return -1;
    ucred cred{};
    socklen_t len = sizeof cred;
    // No credentials: the peer counts as nobody we know, so it is refused.
    *peerUid = getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 ? cred.uid : (uid_t)-1;
    // The hook comes last and so also replaces the result of a failed credential lookup.
    if (s_sock.fakePeerUid >= 0) *peerUid = (uid_t)s_sock.fakePeerUid;
    return fd;
}

int32_t Ipc_PeerPid(int fd)
{
    ucred cred{};
    socklen_t len = sizeof cred;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.pid <= 0) return -1;
    return static_cast<int32_t>(cred.pid);
}

void Ipc_SetPeerUidHookForTest(int64_t uid) { s_sock.fakePeerUid = uid; }

int Ipc_Connect(const std::string& path)
{
    sockaddr_un a;
    if (!FillAddress(path, &a)) return -1;
    // Unlike the listening end, this socket is blocking; the time limit on answers comes from
    // IpcSock_RecvExact.
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool Ipc_WriteAll(int fd, const uint8_t* data, size_t size)
{
    while (size > 0) {
        // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error; without it SIGPIPE
        // would by default end the process.
        const ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd, POLLOUT, 0};
            // The five seconds apply to each stall, so a long write may take more in total while
            // the peer keeps reading.
            if (poll(&p, 1, 5000) <= 0) return false;
            continue;
        }
        if (n <= 0) return false;
        // send may take just part of the bytes, so the loop goes on with the rest.
        data += n;
        size -= (size_t)n;
    }
    return true;
}

namespace {

// Reads exactly size bytes into p, waiting at most timeoutMs for each piece; false on failure,
// time-out or end of stream.
bool IpcSock_RecvExact(int fd, int32_t timeoutMs, uint8_t* p, size_t size)
{
    size_t got = 0;
    while (got < size) {
        // MSG_DONTWAIT makes a blocking socket return at once too, so that waiting happens in
        // poll, where timeoutMs applies.
        const ssize_t n = recv(fd, p + got, size - got, MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd w{fd, POLLIN, 0};
            if (poll(&w, 1, timeoutMs) <= 0) return false;
            continue;
        }
        // Zero is the end of the stream: the peer closed before all the bytes came.
        if (n <= 0) return false;
        got += (size_t)n;
    }
    return true;
}

bool ReadAnswerInto(int fd, int32_t timeoutMs, std::vector<uint8_t>* frame)
{
    // The length first, then the body straight into its place.
    frame->resize(4);
    if (!IpcSock_RecvExact(fd, timeoutMs, frame->data(), 4)) return false;
    const uint32_t body = Ipc_GetU32(frame->data());
    // Checked before the resize, so a bad length cannot ask for a huge buffer.
    if (body > IPC_FRAME_MAX || body < 4) return false;
    // The length word stays in front, giving the layout IpcFrame_ParseAnswer expects: a body of 12
    // makes a frame of 16 bytes.
    frame->resize(4 + (size_t)body);
    return IpcSock_RecvExact(fd, timeoutMs, frame->data() + 4, body);
}

}  // namespace

bool Ipc_ReadAnswer(int fd, int32_t timeoutMs, std::vector<uint8_t>* frame)
{
    if (ReadAnswerInto(fd, timeoutMs, frame)) return true;
    frame->clear();
    return false;
}

bool Ipc_ReadAnswerData(int fd, int32_t timeoutMs, uint32_t* status, std::vector<uint8_t>* data)
{
    // The length and the status, then the data straight into the caller's vector.
    uint8_t head[8];
    data->clear();
    // A valid answer has at least these 8 bytes, so this read does not run into a following one.
    if (!IpcSock_RecvExact(fd, timeoutMs, head, 8)) return false;
    const uint32_t body = Ipc_GetU32(head);
    if (body > IPC_FRAME_MAX || body < 4) return false;
    *status = Ipc_GetU32(head + 4);
    // The body length includes the status already read: a body of 10 leaves 6 data bytes. With a
    // body of 4 nothing is left and the next read succeeds without touching the socket.
    data->resize((size_t)body - 4);
    if (IpcSock_RecvExact(fd, timeoutMs, data->data(), data->size())) return true;
    data->clear();
    return false;
}

std::vector<IpcServerEntry> Ipc_ListServers(const char* service)
{
    std::vector<IpcServerEntry> out;
    const std::string dir = Ipc_FolderPath();
    DIR* d = opendir(dir.c_str());
    if (!d) return out;
    // The dot belongs to the prefix, so service "ab" does not match "abc.12".
    const std::string prefix = std::string(service) + ".";
    while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        char* end = nullptr;
        const long pid = std::strtol(name.c_str() + prefix.size(), &end, 10);
        // The rest of the name must be a number to its end, so service "a" does not pick up
        // "a.b.12".
        if (!end || *end != '\0' || pid <= 0 || pid > 0x7FFFFFFF) continue;
        // A process that exists but may not be signalled still counts as running. Entries come in
        // directory order, which is not sorted.
        if (kill((pid_t)pid, 0) != 0 && errno == ESRCH) continue;
        out.push_back(IpcServerEntry{(int32_t)pid, dir + "/" + name});
    }
    closedir(d);
    return out;
}
