// Local IPC sockets: the per-user folder (private, 0700) that holds one Unix-domain stream socket
// per serving process, named "<service>.<pid>", the listening and connecting ends, the peer's
// credentials, and whole-frame reads and writes with a time limit for clients.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

// The folder: $XDG_RUNTIME_DIR/tarko, else /tmp/tarko-<uid>.
std::string Ipc_FolderPath();
// Creates the folder when missing (0700) and checks that it is a folder of ours with mode 0700
// and no link; false (with a reason) otherwise.
bool Ipc_PrepareFolder(std::string* reason);
std::string Ipc_SocketPath(const char* service, int32_t pid);

// A listening socket at path (an old socket file of a dead process is replaced, and the sockets of
// other processes that no longer run are removed from its folder); -1 on failure.
int Ipc_Listen(const std::string& path, std::string* reason);
// Accepts one connection (non-blocking listener); -1 when none is waiting. *peerUid is the uid
// the kernel reports for the peer, or the test hook's answer.
int Ipc_Accept(int listenFd, uid_t* peerUid);
// The process id the kernel reports for the peer of an accepted connection (the process that
// connected); -1 when it reports none.
int32_t Ipc_PeerPid(int fd);
// Tests: the uid reported for accepted peers instead of the kernel's; a negative value undoes it.
void Ipc_SetPeerUidHookForTest(int64_t uid);

// A connection to path; -1 on failure.
int Ipc_Connect(const std::string& path);
// Writes all bytes; false on failure.
bool Ipc_WriteAll(int fd, const uint8_t* data, size_t size);
// Client side: reads one answer frame (length first) within timeoutMs; false on failure or time-out.
bool Ipc_ReadAnswer(int fd, int32_t timeoutMs, std::vector<uint8_t>* frame);
// The same, its status in *status and its data alone in *data (no frame copied out of); false
// on failure or time-out, with *data empty.
bool Ipc_ReadAnswerData(int fd, int32_t timeoutMs, uint32_t* status, std::vector<uint8_t>* data);

// The servers of a service in the folder: (pid, path) of sockets whose process still runs.
struct IpcServerEntry {
    int32_t pid;
    std::string path;
};
std::vector<IpcServerEntry> Ipc_ListServers(const char* service);
