// The client's way to the server's queue folder, chosen by the active server entry's Method: a
// shared folder reached with the file system, or an FTP server (one kept connection, rebuilt once
// when an operation fails). A failed FTP connection blocks FTP until the user reconfigures.
#pragma once
#include <cstdint>

struct QueueFindData {
    char name[260];
    int64_t size;
    bool folder;
    bool hidden;
};
typedef int32_t QueueFindHandle;
constexpr QueueFindHandle QUEUE_INVALID_HANDLE = -1;

bool Queue_FtpConnect();
void Queue_CloseInternet();
// Nonzero on success. Upload: source local, destination remote; never replaces when failIfExists.
// Download: source remote, destination local (binary, replacing unless failIfExists). The remote
// path's "\" become "/" in the caller's text.
int32_t Queue_CopyFile(char* source, char* destination, bool failIfExists, bool upload);
// Uploads source to destination so that the file appears under its name only once whole: it is
// copied to a hidden name beside the destination (a dot, the name, the process ID, ".part"), then renamed to the
// destination, which is never replaced. 1 on success; 0 when the destination exists or a step
// failed, and nothing is left under either name.
int32_t Queue_PlaceFile(char* source, char* destination);
// pattern: a folder and a file pattern ("dir/*.out"); "\" become "/" for FTP.
QueueFindHandle Queue_FindFirst(char* pattern, QueueFindData* data);
bool Queue_FindNext(QueueFindHandle handle, QueueFindData* data);
void Queue_FindClose(QueueFindHandle handle);
void Queue_ShowSystemError();

// The flags the client's dialogs and timer consult.
bool Queue_NeedsReconfigure();
void Queue_ClearReconfigure();  // confirming the Servers dialog
bool Queue_TimerRunning();
void Queue_SetTimerRunning(bool running);
// The server's last response text of the FTP connection (for tests and messages).
const char* Queue_LastFtpResponse();
