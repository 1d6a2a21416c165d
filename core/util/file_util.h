// File, path and process utilities shared by the whole program: absolute paths, extensions and
// folders, existence and in-use tests, copies (file to file, file to and from compound-file streams),
// search along a path variable, backups, free numbered names, starting programs, byte swapping.
// Owns the program folder and the system error text buffer.
#pragma once
#include <cstddef>
#include <cstdint>

struct CfbStorage;

// Paths are POSIX paths of at most 259 characters in the caller's 260-byte buffer. An operation
// whose result would not fit refuses: it returns false and leaves the path as it was.
constexpr int32_t FILE_MAX_PATH = 260;
typedef int32_t FileHandle;
constexpr FileHandle FILE_INVALID_HANDLE = -1;

// ---- paths (in place on the caller's buffer) ----
bool File_FullPath(char* path);          // absolute against the current folder, "." and ".." resolved
bool File_FolderOf(char* path);          // the absolute path's folder, without a trailing "/" ("/" for the root)
void File_FixDriveRelative(char* path);  // POSIX paths have no drive-relative form: nothing to do
// Trims the path; with replace the last component's extension (from its first ".") is removed, and
// ext (which includes its ".") is appended; without replace a path that has an extension is left.
bool File_SetExtension(char* path, const char* ext, bool replace);
// The same for the last extension only: "a.b.mod" with ".neu" gives "a.b.neu", so that models whose
// names differ after their first dot never share a derived file (a leading dot starts no extension).
bool File_SetLastExtension(char* path, const char* ext);
// Appends the pattern's extension ("*.mod" gives ".mod") when the last component has none.
bool File_DefaultExtension(char* path, const char* pattern);
// A last component typed with a final "." names a file without an extension ("rod." is the file
// rod): those dots are removed, and true says so (the name then gets no default extension). A
// component of dots only ("." or "..") is left as it is.
bool File_DropFinalDots(char* path);
// folder + "/" + name and extension; with no or an empty folder only the name and extension remain.
bool File_SetFolder(char* path, const char* folder);
// Puts a path that has no folder into folder (when folder is not empty).
bool File_DefaultFolder(char* path, const char* folder);
bool File_ChangeFolder(const char* path);  // the folder of the path becomes the current folder
// The first prefix + "000".."999" + suffix that neither exists nor is held by another program.
bool File_NumberedName(const char* prefix, const char* suffix, char* out);
// A path read from one of the system's own files: backslashes are taken as "/".
void File_FromStoredPath(char* path);
// When the path does not exist as written, a last component that matches an entry of its folder
// without regard to case is replaced by that entry's name; true when the path then exists.
bool File_ResolveCase(char* path);
// The same for the extension alone: a path that does not exist as written becomes the entry of its
// folder whose name differs only in the case of its extension ("rod.mod" finds "rod.MOD").
bool File_ResolveExtensionCase(char* path);

// ---- files ----
// True when the file can be opened for reading while others may read it. inUse (optional) tells
// that another program holds it; absOut (optional, FILE_MAX_PATH bytes) receives the absolute path.
bool File_Exists(const char* path, bool* inUse, char* absOut);
bool File_CanCreate(const char* path);
// An input file a reader may open: true for a regular file. Otherwise false, and why (whySize bytes,
// may be null) receives the reason in words ("does not exist", "is a folder", "is a FIFO, not a
// file", "is a device, not a file", ...), so that the caller names the file and the reason in its
// own message. Nothing is opened: a FIFO or a device is refused without a blocking read.
bool File_CheckInput(const char* path, char* why, size_t whySize);
// The same for an input the user named: false after message 10004 (an error with a box) names the
// file and the reason. With absentPasses a missing file passes, for callers that report it themselves.
bool File_ConfirmInput(const char* path, bool absentPasses);
// The reason of File_CheckInput or FileOut_Begin as words that follow a file's name and a colon:
// "it is a folder", "it does not exist", or the system's text as it stands ("Permission denied").
// In this module's buffer, valid until the next call.
const char* File_ReasonWords(const char* why);
// True when the regular file at path holds nothing but white space (an empty file included); its
// first 64 KiB are read, a longer blank run counting as content.
bool File_HoldsOnlyBlanks(const char* path);
// The size in bytes, or -1 (and 0 in *size) when the file is missing.
int64_t File_Size(const char* path, int64_t* size);
bool File_Delete(const char* path);
// 1 first newer, -1 first older, 0 less than a second apart or the first unreadable, 2 second unreadable.
int32_t File_CompareDates(const char* first, const char* second);
// An existing file for reading, or with create a new or emptied file for reading and writing;
// others may read it meanwhile. FILE_INVALID_HANDLE on failure (Txt_SystemErrorText tells why).
FileHandle File_Open(const char* path, bool create, bool randomAccess);
void File_Close(FileHandle h);
int64_t File_Read(FileHandle h, void* buf, size_t len);           // bytes read, -1 on an error
int64_t File_Write(FileHandle h, const void* buf, size_t len);    // bytes written, -1 on an error
int64_t File_Seek(FileHandle h, int64_t offset, int32_t whence);  // 0 start, 1 current, 2 end
bool File_AtEnd(FileHandle h);
// Copies through one large buffer; open handles may be given for either side (they stay open).
// Failures print 10004, 10010 or 10011 with an error box. With progress, a source of at least
// FILE_COPY_PROGRESS_MIN bytes runs the progress meter.
constexpr int64_t FILE_COPY_PROGRESS_MIN = 100000;
bool File_Copy(const char* source, const char* target, FileHandle sourceHandle, FileHandle targetHandle, bool progress);
bool File_CopyStreamToFile(const char* streamName, CfbStorage* storage, const char* filePath);
bool File_CopyFileToStream(const char* filePath, const char* streamName, CfbStorage* storage);
// The file as given when it exists; else its name in the current folder, in each folder of the
// variable's value (folders separated by ":") and in the program folder, names matched without
// regard to case. out (FILE_MAX_PATH bytes) is empty on failure.
bool File_FindOnSearchPath(const char* variable, const char* file, char* out);
bool File_FindOnPath(const char* file, char* out);
bool File_Backup(const char* path);  // renames to the same name with ".bak", replacing an old backup
bool File_RenameIfFree(const char* oldPath, const char* newPath);

// ---- processes ----
enum : int32_t {
    FILE_RUN_NOWAIT = 0,     // return at once
    FILE_RUN_WAIT = 1,       // wait for the end and take the exit code
    FILE_RUN_WAIT_QUIET = 2  // the same, the program not put in front
};
// Starts argv[0] with the arguments argv (each passed as it is, never through a shell). The title
// names a console window on systems that have one. True when the program was started.
bool File_RunProgram(const char* const* argv, int32_t mode, const char* title, int32_t* exitCode);
// Hands an analysis job (program code and deck path) to the job-queue client of the program folder.
// The client is told this program's process id, by which it finds this program's local channel to
// report the job's completion; the client's process is remembered so that only it is heard.
bool File_StartQueueClient(int32_t programCode, const char* filePath, bool noQuestion);
int32_t File_QueueClientProcess();  // the client last started, 0 before any
// The client started handed its job to the one already running, whose process this is.
void File_SetQueueClientProcess(int32_t pid);

void File_SwapBytes(void* value, int32_t byteCount);  // at most 20 bytes
// The system's text for the last system error (errno), in this module's 160-character buffer.
const char* Txt_SystemErrorText();

// The program folder: where the program's own file lies (found from the running program unless start-up
// sets it). The queue client and files not found elsewhere are looked for there.
void File_SetProgramFolder(const char* folder);
const char* File_ProgramFolder();

void File_Reset();
