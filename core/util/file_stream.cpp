// Copies between files and the streams of a compound-file storage, block by block through one buffer
// sized like a file copy's. Stream names are UTF-8 texts, as the compound-file layer takes them.
#include <cstring>

#include "core/msg/msg_common.h"
#include "core/util/file_internal.h"
#include "core/util/file_util.h"
#include "platform/cfb/cfb.h"
#include "platform/proc/sys_file.h"

namespace {

// The caller passes the error code because it must be fetched before another system call replaces
// it; its text becomes the reason in the message.
void ReportSystem(int32_t msgId, const char* name, int32_t err)
{
    char reason[160];
    Sys_ErrorText(err, reason, sizeof reason);
    File_ReportError(msgId, name, reason);
}

}  // namespace

// Opens the stream before the target file, so a stream that cannot be opened leaves the file
// untouched. True means that every read, every write and the closing of the file succeeded; the
// storage stays open for the caller.
bool File_CopyStreamToFile(const char* streamName, CfbStorage* storage, const char* filePath)
{
    CfbStream* stream = nullptr;
    if (!storage || !streamName || Cfb_OpenStream(storage, streamName, &stream) != CFB_OK) {
        File_ReportError(MSG_CANNOT_OPEN_FILE, streamName ? streamName : "", "");
        return false;
    }
    uint64_t size = 0;
    // The size just guides the buffer: an unknown one becomes 0, for which File_CopyBufferFor
    // first asks for its largest block, and the loop below still reads until nothing more comes.
    if (Cfb_GetStreamSize(stream, &size) != CFB_OK) size = 0;
    size_t bufSize = 0;
    unsigned char* buf = File_CopyBufferFor(static_cast<int64_t>(size > INT64_MAX ? INT64_MAX : size), &bufSize);
    if (!buf) {
        Cfb_CloseStream(stream);
        return false;
    }
    int32_t err = 0;
    int32_t out = Sys_OpenFile(filePath, SYS_OPEN_CREATE, SYS_SHARE_NONE, true, &err);
    if (out == SYS_INVALID_HANDLE) {
        ReportSystem(10004, filePath, err);
        ::operator delete(buf);
        Cfb_CloseStream(stream);
        return false;
    }
    bool ok = true;
    uint64_t offset = 0;
    while (true) {
        size_t got = 0;
        if (Cfb_ReadStream(stream, offset, buf, bufSize, &got) != CFB_OK) {
            File_ReportError(MSG_FILE_READ_ERROR, streamName, "");
            ok = false;
            break;
        }
        if (got == 0) break;
        if (Sys_WriteFile(out, buf, got) != static_cast<int64_t>(got)) {
            ReportSystem(10011, filePath, Sys_LastError());
            ok = false;
            break;
        }
        offset += got;
    }
    // Closing can be the first step to show a failed write, so it counts as one; after an earlier
    // error the file is still closed, but nothing more is reported.
    if (!Sys_CloseFile(out) && ok) {
        ReportSystem(10011, filePath, Sys_LastError());
        ok = false;
    }
    ::operator delete(buf);
    Cfb_CloseStream(stream);
    return ok;
}

bool File_CopyFileToStream(const char* filePath, const char* streamName, CfbStorage* storage)
{
    size_t bufSize = 0;
    unsigned char* buf = File_CopyBufferFor(File_Size(filePath, nullptr), &bufSize);
    if (!buf) return false;
    int32_t err = 0;
    int32_t in = Sys_OpenFile(filePath, SYS_OPEN_READ, SYS_SHARE_READ, true, &err);
    if (in == SYS_INVALID_HANDLE) {
        ReportSystem(10004, filePath, err);
        ::operator delete(buf);
        return false;
    }
    CfbStream* stream = nullptr;
    // The stream is created after the input has opened, so an input that cannot be opened leaves
    // the storage as it was.
    if (!storage || !streamName || Cfb_CreateStream(storage, streamName, &stream) != CFB_OK) {
        File_ReportError(MSG_CANNOT_OPEN_FILE, streamName ? streamName : "", "");
        ::operator delete(buf);
        Sys_CloseFile(in);
        return false;
    }
    bool ok = true;
    uint64_t offset = 0;
    while (true) {
        int64_t n = Sys_ReadFile(in, buf, bufSize);
        if (n < 0) {
            ReportSystem(10010, filePath, Sys_LastError());
            ok = false;
            break;
        }
        if (n == 0) break;
        if (Cfb_WriteStream(stream, offset, buf, static_cast<size_t>(n)) != CFB_OK) {
            File_ReportError(MSG_FILE_WRITE_ERROR, streamName, "");
            ok = false;
            break;
        }
        offset += static_cast<uint64_t>(n);
    }
    ::operator delete(buf);
    // The stream is closed after a failure too, and a failed close turns a copy that seemed
    // complete into a failed one. The input was only read, so its close is not checked.
    if (Cfb_CloseStream(stream) != CFB_OK && ok) {
        File_ReportError(MSG_FILE_WRITE_ERROR, streamName, "");
        ok = false;
    }
    Sys_CloseFile(in);
    return ok;
}
