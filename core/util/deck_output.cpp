// The deck-output stream over stdio in binary mode; line feeds are expanded here so that the file is
// the same on every system.
#include "core/util/deck_output.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "core/util/deck_line.h"
#include "core/util/file_output.h"
#include "core/util/file_util.h"
#include "core/util/txt_format.h"
#include "platform/proc/sys_file.h"

namespace {

// Four pages: a quarter of the system calls of stdio's own buffer, while a write that fails (a
// full disk) still shows on the call that wrote any line longer than the buffer.
constexpr size_t OUTFILE_BUFFER_BYTES = 16 * 1024;

struct OutFileState {
    std::FILE* stream;
    int32_t openError;  // errno of the last failed open
    char openWhy[FILEOUT_PATH_CHARS + 40];  // its reason in words
    char* buffer;       // the stream's buffer, kept from one deck to the next (null: stdio's own)
    bool seekFailed;    // a return to a remembered offset failed (a FIFO or device cannot)
    int32_t writeError; // errno of the first write that failed, taken when it failed
    FileOutput file;    // the output under the rule of file_output.h
    int64_t handed;     // bytes handed to the stream since it opened: the position where it has none
    int64_t lines;      // line ends written since it opened
};

OutFileState g_out = {nullptr, 0, "", nullptr, false, 0, {}, 0, 0};

// fwrite onto the deck's stream, counting what it took.
size_t PutBytes(const char* bytes, size_t n)
{
    const size_t put = fwrite_unlocked(bytes, 1, n, g_out.stream);
    g_out.handed += static_cast<int64_t>(put);
    return put;
}

// Notes the reason of a failed write while errno still holds it; false, for the caller to return.
bool WriteFailed()
{
    if (g_out.writeError == 0) g_out.writeError = errno != 0 ? errno : EIO;
    return false;
}

// Writes text with every line feed stored as CR LF; false on a write error. Short runs and their
// line ends are gathered into one piece first, so that a deck line costs one buffered write;
// a long run goes out as it stands.
bool WriteConverted(const char* text, size_t len)
{
    char staged[512];
    size_t n = 0;
    const char* p = text;
    const char* end = text + len;
    while (p < end) {
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        const size_t run = static_cast<size_t>((lf ? lf : end) - p);
        if (n + run + 2 <= sizeof staged) {
            std::memcpy(staged + n, p, run);
            n += run;
        } else {
            if (n > 0 && PutBytes(staged, n) != n) return WriteFailed();
            n = 0;
            if (run > 0 && PutBytes(p, run) != run) return WriteFailed();
        }
        if (!lf) break;
        ++g_out.lines;
        staged[n++] = '\r';
        staged[n++] = '\n';
        p = lf + 1;
    }
    if (n > 0 && PutBytes(staged, n) != n) return WriteFailed();
    return !ferror_unlocked(g_out.stream) || WriteFailed();
}

}  // namespace

bool OutFile_Open(const char* path, bool append)
{
    if (g_out.stream) {
        g_out.openError = EBUSY;  // another writer's file is open
        g_out.openWhy[0] = '\0';
        return false;
    }
    // Binary mode (line feeds are expanded here). A new deck goes to a temporary name beside its
    // target and replaces it only when whole; appending opens an existing file for update and moves
    // to the end, not in append mode: a writer that returns to a remembered offset (OutFile_Seek)
    // must change the bytes there, which append mode never does.
    g_out.stream = nullptr;
    g_out.seekFailed = false;
    g_out.writeError = 0;
    int32_t err = 0;
    g_out.openWhy[0] = '\0';
    if (!path || !FileOut_Begin(&g_out.file, path, FILEOUT_STREAM | (append ? FILEOUT_APPEND : 0), &err, g_out.openWhy,
                                sizeof g_out.openWhy)) {
        g_out.openError = err ? err : ENOENT;
        errno = g_out.openError;
        return false;
    }
    g_out.stream = g_out.file.stream;
    g_out.handed = 0;
    g_out.lines = 0;
    // Decks run to hundreds of megabytes: a larger buffer means fewer system calls. The C library
    // takes a size only with a buffer of the caller's (without one it keeps a page-sized one).
    if (!g_out.buffer) g_out.buffer = new (std::nothrow) char[OUTFILE_BUFFER_BYTES];
    if (g_out.buffer) std::setvbuf(g_out.stream, g_out.buffer, _IOFBF, OUTFILE_BUFFER_BYTES);
    g_out.openError = 0;
    return true;
}

int32_t OutFile_Close()
{
    if (!g_out.stream) return EOF;
    g_out.stream = nullptr;
    if (g_out.seekFailed) {
        // The file is not what the writer meant to write: it does not replace its target.
        FileOut_Abandon(&g_out.file);
        FileOut_NoteFailure(g_out.file.target, ESPIPE);
        errno = ESPIPE;
        return EOF;
    }
    if (g_out.writeError != 0 && std::ferror(g_out.file.stream)) {
        // A write failed and nothing cleared it: given up with that write's reason, which a flush
        // now could no longer give (the system's errno of a stream already failed is gone).
        errno = g_out.writeError;
        FileOut_Abandon(&g_out.file);
        errno = g_out.writeError;
        return EOF;
    }
    return FileOut_Finish(&g_out.file, nullptr) ? 0 : EOF;
}

void OutFile_Discard()
{
    if (!g_out.stream) return;
    g_out.stream = nullptr;
    FileOut_Abandon(&g_out.file);
}

void OutFile_Cancel()
{
    if (!g_out.stream) return;
    OutFile_Discard();
    FileOut_NoteCancelled();
}

bool OutFile_KeepIncomplete(char* kept)
{
    kept[0] = '\0';
    if (!g_out.stream) return false;
    if (g_out.file.inPlace || g_out.seekFailed) {
        // A device or FIFO has what it was given; an append is cut back to where the file ended.
        OutFile_Discard();
        return false;
    }
    // A name of its own beside the target: the first of "<target>.incomplete", "<target>.incomplete2"
    // ... that names nothing yet.
    char aside[FILEOUT_PATH_CHARS];
    bool free = false;
    for (int32_t n = 1; n <= 99 && !free; ++n) {
        const int len = n == 1 ? std::snprintf(aside, sizeof aside, "%s.incomplete", g_out.file.target)
                               : std::snprintf(aside, sizeof aside, "%s.incomplete%d", g_out.file.target,
                                               static_cast<int>(n));
        if (len <= 0 || len >= FILE_MAX_PATH) break;
        free = Sys_PathKind(aside) == SYS_KIND_ABSENT;
    }
    if (!free) {
        OutFile_Discard();
        return false;
    }
    std::memcpy(g_out.file.target, aside, sizeof aside);
    g_out.stream = nullptr;
    if (!FileOut_Finish(&g_out.file, nullptr)) return false;
    std::memcpy(kept, aside, sizeof aside);
    return true;
}

int32_t OutFile_Printf(const char* format, ...)
{
    Txt_ResetRing();
    if (!g_out.stream || !format) return -1;
    if (!std::strchr(format, '%')) {
        size_t len = std::strlen(format);
        return WriteConverted(format, len) ? static_cast<int32_t>(len) : -1;
    }
    va_list args;
    if (format[0] == '%' && format[1] == 's' && format[2] == '\0') {
        // A finished line: written as it is, without a formatting pass that only copies it.
        va_start(args, format);
        const char* text = va_arg(args, const char*);
        va_end(args);
        if (!text) text = "(null)";
        const size_t len = std::strlen(text);
        return WriteConverted(text, len) ? static_cast<int32_t>(len) : -1;
    }
    char small[2048];
    va_start(args, format);
    int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (n < 0) return -1;
    const char* text = small;
    std::unique_ptr<char[]> big;
    if (static_cast<size_t>(n) >= sizeof small) {
        big.reset(new (std::nothrow) char[static_cast<size_t>(n) + 1]);
        if (!big) return -1;
        va_start(args, format);
        std::vsnprintf(big.get(), static_cast<size_t>(n) + 1, format, args);
        va_end(args);
        text = big.get();
    }
    return WriteConverted(text, static_cast<size_t>(n)) ? n : -1;
}

bool OutFile_Write(const char* text, size_t len)
{
    if (!g_out.stream || !text) return false;
    return WriteConverted(text, len);
}

bool OutFile_WriteLine(DeckLine* line)
{
    if (!g_out.stream || !line) return false;
    const size_t len = static_cast<size_t>(line->len);
    if (len + 2 >= DECK_LINE_CHARS) {
        // No room for CR LF and the terminator: the staged form, which costs a copy.
        if (!WriteConverted(line->text, len)) return false;
        return WriteConverted("\n", 1);
    }
    line->text[len] = '\r';
    line->text[len + 1] = '\n';
    ++g_out.lines;
    const bool ok = PutBytes(line->text, len + 2) == len + 2 || WriteFailed();
    line->text[len] = '\0';  // the line as it was
    return ok && (!ferror_unlocked(g_out.stream) || WriteFailed());
}

int32_t OutFile_Error()
{
    if (g_out.stream) {
        if (g_out.seekFailed) return ESPIPE;
        if (!std::ferror(g_out.stream)) return 0;
        return g_out.writeError != 0 ? g_out.writeError : EIO;
    }
    return g_out.openError;
}

const char* OutFile_ErrorText()
{
    const int32_t err = OutFile_Error();
    // A FIFO that no program reads is named as such: the system's text of ENXIO would not say it.
    if (!g_out.stream && err == ENXIO && g_out.openWhy[0] != '\0') return g_out.openWhy;
    return std::strerror(err != 0 ? err : EIO);
}

bool OutFile_CopyFrom(const char* path)
{
    if (!g_out.stream) return false;
    int64_t size = File_Size(path, nullptr);
    if (size < 0 || static_cast<uint64_t>(size) > SIZE_MAX - 1) return false;
    std::unique_ptr<char[]> buf(new (std::nothrow) char[static_cast<size_t>(size) + 1]);
    if (!buf) return false;
    FileHandle h = File_Open(path, false, false);
    if (h == FILE_INVALID_HANDLE) return false;
    int64_t got = File_Read(h, buf.get(), static_cast<size_t>(size));
    File_Close(h);
    if (got < 0) return false;
    return WriteConverted(buf.get(), static_cast<size_t>(got));
}

int64_t OutFile_Tell()
{
    if (!g_out.stream) return -1;
    // A FIFO or device has no position: the bytes written so far stand in for it, so that a writer
    // that tells whether a call wrote anything still can.
    const int64_t at = static_cast<int64_t>(ftello(g_out.stream));
    return at >= 0 ? at : g_out.handed;
}

int64_t OutFile_Written() { return g_out.stream ? g_out.handed : -1; }

int64_t OutFile_LinesWritten() { return g_out.stream ? g_out.lines : -1; }

bool OutFile_Seekable() { return g_out.stream && ftello(g_out.stream) >= 0; }

bool OutFile_FlushOk()
{
    if (!g_out.stream) return false;
    if (std::fflush(g_out.stream) != 0) return WriteFailed();
    return OutFile_Error() == 0;
}

void OutFile_Seek(int64_t offset)
{
    if (!g_out.stream) return;
    std::clearerr(g_out.stream);
    g_out.writeError = 0;
    const int rc = offset == -1 ? fseeko(g_out.stream, 0, SEEK_END)
                                : fseeko(g_out.stream, static_cast<off_t>(offset), SEEK_SET);
    // A FIFO or device cannot be positioned in: the file cannot be finished as its writer means.
    if (rc != 0) g_out.seekFailed = true;
}

bool OutFile_AppendEntry(const char* path, const char* name, char* filePath)
{
    File_FullPath(filePath);
    if (!OutFile_Open(path, true)) return false;
    OutFile_Printf("{%s \"%s\"}\n", name, filePath);
    return OutFile_Close() == 0;
}

void OutFile_Reset()
{
    OutFile_Discard();
    g_out.stream = nullptr;
    g_out.openError = 0;
    g_out.openWhy[0] = '\0';
    g_out.seekFailed = false;
    g_out.writeError = 0;
}
