// The one rule every writer of a file follows, in the program and in its tools: the bytes go to a
// temporary name beside the target, renamed over it only once written whole, and only when the
// target is a regular file (a link to one: the file it names) or free; a device or FIFO is written
// in place (a FIFO refused where the format must be positioned in); a folder is always refused. Every
// write, flush and close is checked, and a failed output's temporary file is removed; one a killed
// process left is removed by the next write into its folder.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "core/util/file_util.h"

enum : int32_t {
    FILEOUT_STREAM = 1,    // a stdio stream is opened on the file; without it only the name is made
    FILEOUT_SEEKABLE = 2,  // the format is positioned in: a FIFO is refused
    FILEOUT_APPEND = 4,    // an existing regular file is extended in place (a new one as without);
                           // with a stream, an append that fails is cut back to the file's old end
    FILEOUT_PRIVATE = 8,   // a new file is readable and writable by its owner only
};

// Room for the temporary name: the target's, a leading "." and ".tarko.<process>.<n>.tmp".
constexpr int32_t FILEOUT_PATH_CHARS = FILE_MAX_PATH + 40;

struct FileOutput {
    char target[FILEOUT_PATH_CHARS];   // the file the output becomes
    char written[FILEOUT_PATH_CHARS];  // the file the bytes go into now: the temporary one or the target
    std::FILE* stream;                 // with FILEOUT_STREAM, until finished
    bool inPlace;                      // written straight into the target (a device, a FIFO, an append)
    bool active;                       // begun and not yet finished or abandoned
    int32_t errorsAtBegin;             // errors the message service had printed when it began
    int64_t appendFrom;                // an append's file size when it began (-1: no append)
    int32_t held;                      // a handle that holds the temporary file's lock from its
                                       // creation until it is renamed into place or removed (-1: none)
};

// Prepares an output at target. A temporary file is held by a lock from its creation until it has
// been renamed over the target (or removed), through the stream's close and the rename, so that no
// sweep of ended processes' files takes it meanwhile, whatever process number it names; a writer
// that opens it by its name itself (without FILEOUT_STREAM) may lock it through the compound-file
// layer, which shares that hold. False with the errno value in *err (may be null) and the reason in
// words in why (whySize bytes, may be null): "is a folder", "is a FIFO, not a file" ... Nothing is
// created or changed on a refusal. A FIFO or device is opened without waiting: a FIFO that no
// program reads is refused at once (ENXIO, "no program reads FIFO <target>"); one that is read is
// written whole.
bool FileOut_Begin(FileOutput* out, const char* target, int32_t flags, int32_t* err, char* why, size_t whySize);
// Whether an output could begin at target, told before the work that would go into it, changing
// nothing: a folder is refused, an existing file must open for writing, a new one must be creatable
// in its folder (it is made and removed again). A FIFO or device is not opened (a trial open closed
// again would end a FIFO's reader's read): FileOut_Begin says whether it is read. False with the
// errno value in *err (may be null) and the reason in words in why (whySize bytes, may be null).
bool FileOut_Probe(const char* target, int32_t* err, char* why, size_t whySize);
// Closes the stream (flush and close checked) and moves the temporary file over the target. False
// with the errno value in *err (and errno) when a write, the flush, the close or the rename failed:
// the temporary file is then removed and the target is as it was before.
bool FileOut_Finish(FileOutput* out, int32_t* err);
// Ends an output that is not wanted: the stream is closed and the temporary file removed; the target
// is untouched (a device or FIFO keeps what it was given; an append is cut back to the file's old
// end). errno is kept.
void FileOut_Abandon(FileOutput* out);
// Counts an output given up because the user cancelled a dialog of its write: the command that ran
// it made nothing, whatever its writer said before the cancel.
void FileOut_NoteCancelled();
int32_t FileOut_CancelledCount();  // outputs given up by a cancel since start
// The whole output at once: data written to target by the rule above (flags as for FileOut_Begin,
// FILEOUT_STREAM implied). False with the reason in words in why (whySize bytes, may be null), the
// target then as it was.
bool FileOut_WriteAll(const char* target, const void* data, size_t size, int32_t flags, char* why, size_t whySize);
// A temporary name of this process beside target (FILEOUT_PATH_CHARS bytes), whether or not it
// exists: "." <target's name> ".tarko." <process> ["." <n>] ".tmp" in the target's folder, a form of
// the program's own, so that the sweeps below never take a user's file for one. Of a name too long
// for the whole to fit a folder's 255 bytes, its first bytes (whole characters) stand for it.
bool FileOut_TempName(const char* target, int32_t n, char* out);
// Removes what killed processes left in folder under names of their own: the regular files of this
// user named before + <process number> + ["." <n>] + after whose process is gone (this process's
// own and those of running processes, or of processes that cannot be asked about, are kept).
// FileOut_Begin does so for the temporary names of its target.
void FileOut_RemoveDeadFiles(const char* folder, const char* before, const char* after);
// The same for every temporary name an output of any target leaves in folder: the regular files of
// this user named as FileOut_TempName names them whose process is gone (a user's "<name>.<n>.tmp"
// is never touched). FileOut_Begin does so for its target's folder, and the separate
// programs for the folders they write as they start, so that what a killed run left goes with the
// next run that writes there whatever it is given.
void FileOut_RemoveDeadTemporaries(const char* folder);
// The same for the scratch copies the converters make: files named <name> "~" <process> ["." <n>]
// ext in folder, of any name, whose process is gone.
void FileOut_RemoveDeadScratch(const char* folder, const char* ext);
// The same for only those of such files that isOurs (given the file's path) takes for one of the
// program's own, where names of that form may be the user's too.
void FileOut_RemoveDeadScratchWhere(const char* folder, const char* ext, bool (*isOurs)(const char* path));

// Outputs finished whole since start (FileOut_Finish that succeeded): whether a stretch of work
// wrote a file.
int32_t FileOut_FinishedCount();

// Failed outputs are noted as they happen (a FileOut_Finish that failed, an output abandoned after a
// write of its stream failed, and what a writer notes itself), each with the count of errors the
// message service had printed then (for a finished or abandoned output: when it began, so that a
// writer that named a failed write before its close failed too is not reported again). A command
// that ends calls FileOut_ReportUnsaid: every failure after which no error named its reason (the
// system's text of its errno) is reported as "Error Writing File <target>: <reason>." (an error, so
// that a run without a display ends with status 2), and the notes are cleared. A writer that names
// its own failure is thus never reported twice; one that fails without a word, or says only that
// its output is incomplete, is. The failures reported close with "Errors have Occurred" (Msg_CloseCommand).
void FileOut_NoteFailure(const char* target, int32_t err);
// The failures reported now (0 when every one had been said).
int32_t FileOut_ReportUnsaid();
