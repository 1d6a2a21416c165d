// The converter's run: the command line, the direction and the two paths, the model opened through
// a scratch copy or made new, one conversion, and the output renamed into place only when it was
// written whole, so that a failed run leaves no partial file for the main program to import.
#include "converters/current/conv_program.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "converters/current/conv_layout70.h"
#include "converters/current/conv_messages.h"
#include "core/db/db_storage_version.h"
#include "core/db/db.h"
#include "core/db/db_write_failure.h"
#include "core/db/model_direct.h"
#include "core/db/model_file.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "editing/update/update_check.h"
#include "core/msg/message_strings.h"
#include "core/util/file_output.h"
#include "core/util/file_util.h"
#include "interfaces/neutral/neutral_file.h"
#include "platform/cfb/cfb.h"
#include "platform/proc/sys_file.h"
#include "platform/win/win.h"
#include "platform/win/win_backend.h"
#include "platform/win/win_dialog.h"

namespace {

struct ConvState {
    int32_t layout = CONV_LAYOUT_71;
    ConvArgs args{};
    char neutralPath[CONV_PATH_CHARS] = "";
    char modelPath[CONV_PATH_CHARS] = "";
    char scratchPath[CONV_PATH_CHARS] = "";  // the model worked on, in the TEMP folder
    char outputTemp[CONV_PATH_CHARS] = "";   // the output until it is whole, in the output's folder
    int outputHold = -1;  // a handle that holds outputTemp while nothing else of this run does
    bool toNeutral = true;
    bool lineOpen = false;  // the status line that a continued segment extends
};
ConvState g_conv;

double ConvVersion() { return g_conv.layout == CONV_LAYOUT_70 ? 7.0 : MODEL_VERSION; }

// Every line the message service stores also goes into the status dialog.
void Conv_LogSink(const char* tag, const char* text)
{
    if (tag == nullptr) {
        g_conv.lineOpen = false;
        return;
    }
    const HWND dlg = Conv_StatusWindow();
    if (g_conv.lineOpen && dlg != 0) {
        char line[161] = "";
        const int32_t last = CONV_STATUS_FIRST + CONV_STATUS_LINES - 1;
        Win_GetDlgItemText(dlg, last, line, sizeof line);
        const size_t used = std::strlen(line);
        std::snprintf(line + used, sizeof line - used, "%s", text);
        Win_SetDlgItemText(dlg, last, line);
        return;
    }
    Conv_StatusText(0, 0, "%s", text);
    g_conv.lineOpen = true;
}

// A failed write to the scratch model: said on the status line and in a box; the run then ends
// without its output, whatever the database does next.
int32_t Conv_WriteFailureAsk(const char* scratchName)
{
    Msg_Print(MSGF_ERROR | MSGF_BOX, CONV_MSG_SCRATCH_FAILED, scratchName != nullptr ? scratchName : "");
    return DB_WRITE_FAILURE_CONTINUE;
}

// The file refused, with the reason in words.
bool Refuse(const char* path, const char* reason)
{
    Msg_Print(MSGF_ERROR | MSGF_BOX, CONV_MSG_CANNOT_OPEN, path, reason);
    return false;
}

constexpr const char* CONV_NAME_TOO_LONG = "the name is too long";

bool Fits(const char* text) { return std::strlen(text) < static_cast<size_t>(CONV_PATH_CHARS); }

// A unique empty file beside path, named for it and this run: "<folder>/<name>~<process>[.<n>]
// <extension>". What a killed run left under such a name goes first. With hold, the file stays
// open and held in *hold, so that a start whose sweep cannot see this process (another process
// namespace) leaves it alone.
bool MakeTempBeside(const char* folderOf, const char* ext, char* out, int* hold = nullptr)
{
    char folder[CONV_PATH_CHARS];
    std::snprintf(folder, sizeof folder, "%s", folderOf);
    char* slash = std::strrchr(folder, '/');
    const char* name = slash != nullptr ? slash + 1 : folder;
    char stem[CONV_PATH_CHARS];
    std::snprintf(stem, sizeof stem, "%s", name);
    if (char* dot = std::strchr(stem, '.')) *dot = '\0';
    if (slash != nullptr) slash[1] = '\0';
    else folder[0] = '\0';
    // Scratch copies of killed runs go first; beside an output, the start took what they left.
    if (std::strcmp(ext, ".scr") == 0) {
        char before[CONV_PATH_CHARS + 2];
        std::snprintf(before, sizeof before, "%s~", stem);
        FileOut_RemoveDeadFiles(folder[0] != '\0' ? folder : ".", before, ext);
    }
    char pattern[CONV_PATH_CHARS + 64];
    int fd = -1;
    for (int tries = 0; fd < 0 && tries < 100; ++tries) {
        const long pid = static_cast<long>(getpid());
        const int n = tries == 0 ? std::snprintf(pattern, sizeof pattern, "%s%s~%ld%s", folder, stem, pid, ext)
                                 : std::snprintf(pattern, sizeof pattern, "%s%s~%ld.%d%s", folder, stem, pid, tries, ext);
        if (n < 0 || n >= CONV_PATH_CHARS) {
            errno = ENAMETOOLONG;
            return false;
        }
        fd = open(pattern, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) return false;
        // Held from the start: a sweep that took the file first leaves its name to the next try.
        if (fd >= 0 && hold != nullptr && !Sys_HoldNewFile(fd, pattern)) {
            close(fd);
            fd = -1;
        }
    }
    if (fd < 0) return false;
    // The file gets the permissions of any file the user makes, not the private ones of a
    // temporary file: it becomes the output.
    const mode_t mask = umask(0);
    umask(mask);
    const bool permitted = fchmod(fd, 0666 & ~mask) == 0;
    if (!permitted || hold == nullptr) close(fd);
    if (!permitted) {
        unlink(pattern);
        return false;
    }
    if (hold != nullptr) *hold = fd;
    std::snprintf(out, CONV_PATH_CHARS, "%s", pattern);
    return true;
}

// The scratch copy of the model in the TEMP folder, which the run works on; the file named on the
// command line is only read.
bool MakeScratch(const char* model)
{
    char temp[CONV_PATH_CHARS];
    if (!Model_TempFolder(temp, sizeof temp)) return false;
    const char* name = std::strrchr(model, '/');
    name = name != nullptr ? name + 1 : model;
    char beside[CONV_PATH_CHARS + 64];
    const int n = std::snprintf(beside, sizeof beside, "%s/%s", temp, name);
    if (n < 0 || n >= CONV_PATH_CHARS) return Refuse(beside, CONV_NAME_TOO_LONG);
    FileOut_RemoveDeadScratch(temp, ".scr");  // killed runs' copies, of any model
    if (!MakeTempBeside(beside, ".scr", g_conv.scratchPath)) return Refuse(beside, std::strerror(errno));
    // Marked as this run's, so that the next open removes it should the run be killed.
    Model_MarkScratch(g_conv.scratchPath);
    return true;
}

// An output under way that a killed run left: a neutral file's place, empty until the file written
// whole is moved into it, or a model, empty or cut short. A whole file of either is the user's.
bool IsOutputUnderWay(const char* path)
{
    const size_t n = std::strlen(path);
    if (n > 4 && strcasecmp(path + n - 4, ".mod") == 0) return Model_IsModelUnderWay(path);
    struct stat st;
    return lstat(path, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() && st.st_size == 0;
}

// What killed runs of any converter left in the folder of path: their outputs' temporary files and
// the outputs under way of any name ("<name>~<process>[.<n>].neu" and ".mod"), which only a run of
// the same name would otherwise remove.
void RemoveDeadTemporariesBeside(const char* path)
{
    char folder[FILE_MAX_PATH];
    std::snprintf(folder, sizeof folder, "%s", path);
    if (!File_FolderOf(folder)) return;
    FileOut_RemoveDeadTemporaries(folder);
    FileOut_RemoveDeadScratchWhere(folder, ".neu", IsOutputUnderWay);
    FileOut_RemoveDeadScratchWhere(folder, ".mod", IsOutputUnderWay);
}

// Lets go of the output under way: the model layer holds it from here, or it is done with.
void ReleaseOutputHold()
{
    if (g_conv.outputHold >= 0) close(g_conv.outputHold);
    g_conv.outputHold = -1;
}

// The model layer makes the model in the output under way, held by it from then on; the file it
// made must be the one named so (a sweep may have taken the empty file as it changed hands).
bool CreateOutputModel(DbCacheSettings* settings)
{
    ReleaseOutputHold();
    if (!ModelDirect_Create(g_conv.outputTemp, settings)) return false;
    if (Sys_PathKind(g_conv.outputTemp) != SYS_KIND_REGULAR) return Refuse(g_conv.modelPath, std::strerror(ENOENT));
    return true;
}

// Moves the finished output into place; never over a file that appeared meanwhile.
bool PlaceOutput(const char* output)
{
    if (link(g_conv.outputTemp, output) != 0) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, CONV_MSG_CANNOT_OPEN, output, std::strerror(errno));
        return false;
    }
    unlink(g_conv.outputTemp);
    g_conv.outputTemp[0] = '\0';
    ReleaseOutputHold();
    return true;
}

void DropFile(char* path)
{
    if (path[0] != '\0') unlink(path);
    path[0] = '\0';
}

NeutralWriteOptions WriteOptions()
{
    NeutralWriteOptions o{};
    o.geometry = 1;
    o.analysis = 1;
    o.output = 1;
    o.minimizeSize = 1;
    o.digits = g_conv.args.digits;
    o.version = Db_Header()->version;
    if (g_conv.layout == CONV_LAYOUT_70) Conv70_BeginWrite(&o);
    return o;
}

// Model to neutral: the model's scratch copy written as a text neutral file.
bool Conv_ModelToNeutral()
{
    // A damaged model gives no neutral file: one written from it would name records it lacks.
    if (!Model_NameMissingReferences(g_conv.modelPath)) return false;
    // An element without a property is written as it is, and named: a model read from the neutral
    // file reports each as naming Property 0, which does not exist.
    std::vector<int32_t> bare;
    if (const int32_t n = Model_FindElementsWithoutProperty(&bare); n > 0) {
        std::string named;
        for (size_t i = 0; i < bare.size() && i < 3; ++i) named += (i ? ", " : "") + std::to_string(bare[i]);
        if (bare.size() > 3) named += ", ...";
        Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                      "%d Element(s) without a Property (Element %s) are written to %s: a model read from it "
                      "names each as referencing Property 0, which does not exist.",
                      static_cast<int>(n), named.c_str(), g_conv.neutralPath);
    }
    if (!MakeTempBeside(g_conv.neutralPath, ".neu", g_conv.outputTemp, &g_conv.outputHold))
        return Refuse(g_conv.neutralPath, std::strerror(errno));
    const NeutralWriteOptions o = WriteOptions();
    // Any error of the writer (a block it could not write, a failed write) leaves no file.
    const int32_t errorsBefore = Msg_ErrorsPrinted();
    return Neu_WriteFile(g_conv.outputTemp, 9, &o) && Msg_ErrorsPrinted() == errorsBefore;
}

// Neutral to model: the file read into the new model, which is saved.
bool Conv_NeutralToModel()
{
    NeutralReadOptions r{};
    r.geometry = 1;
    r.analysis = 1;
    r.output = 1;
    r.noEngines = 1;
    r.skipOldestLayouts = 1;
    r.noResultsHandOver = 1;
    int32_t readErrors = 0;
    r.readErrors = &readErrors;
    if (g_conv.layout == CONV_LAYOUT_70) Conv70_BeginRead(&r);
    // A file that could not be read whole (unknown blocks, blocks that lie or break off) gives no
    // model; what the check of the model's references finds afterwards is reported and kept. A
    // newer file the user declined to read (a run without a user declines) gives none either: a
    // model of the blocks read before the question would be no conversion of the file.
    const bool read = Neu_ReadFile(g_conv.neutralPath, &r);
    if (readErrors != 0 || !read) return false;
    return Conv_SaveModel(false);
}

}  // namespace

bool Conv_SaveModel(bool)
{
    // No solid-engine step: the bodies are in the model storage already. Any error of the save
    // (a page, the directory or the header that could not be written) is a failed save.
    Msg_Print(MSGF_WARNING, CONV_MSG_SAVING);
    const int32_t errorsBefore = Msg_ErrorsPrinted();
    return ModelDirect_Save() && Msg_ErrorsPrinted() == errorsBefore;
}

bool Conv_IsNeutralName(const char* path)
{
    const char* name = std::strrchr(path, '/');
    name = name != nullptr ? name + 1 : path;
    char lower[CONV_PATH_CHARS];
    size_t i = 0;
    for (; name[i] != '\0' && i + 1 < sizeof lower; ++i)
        lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    lower[i] = '\0';
    return std::strstr(lower, ".neu") != nullptr;
}

bool Conv_ParseArgs(int32_t argc, char** argv, ConvArgs* out)
{
    *out = ConvArgs{};
    out->digits = 8;
    for (int32_t i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (a[0] == '-' || a[0] == '/') {
            // "/" starts an option only when one of the two options follows: an absolute path
            // is a file name.
            const bool hwnd = strcasecmp(a + 1, "HWND") == 0, dig = strcasecmp(a + 1, "DIG") == 0;
            if (hwnd || dig) {
                if (i + 1 >= argc) continue;  // an option as the last argument is ignored
                const int32_t n = std::atoi(argv[++i]);
                if (hwnd) out->owner = static_cast<HWND>(n);
                else out->digits = n;
                continue;
            }
            if (a[0] == '-') continue;  // any other option is skipped alone
        }
        if (!Fits(a)) {
            out->tooLong = true;
            std::snprintf(out->fileName, sizeof out->fileName, "%.*s", CONV_PATH_CHARS - 1, a);
            continue;
        }
        std::snprintf(out->fileName, sizeof out->fileName, "%s", a);
        out->tooLong = false;
    }
    return !out->tooLong;
}

bool Conv_Startup(int32_t argc, char** argv)
{
    Model_RemoveLeftovers(nullptr);  // scratch files of killed runs and sessions
    Conv_ParseArgs(argc, argv, &g_conv.args);
    Conv_SetOwner(g_conv.args.owner);
    if (g_conv.args.tooLong) return Refuse(g_conv.args.fileName, CONV_NAME_TOO_LONG);
    if (g_conv.args.fileName[0] == '\0' &&
        !Model_ChooseFile(g_conv.args.fileName, nullptr, CONV_STR_OPEN_MODEL, true, false))
        return false;
    std::snprintf(g_conv.neutralPath, sizeof g_conv.neutralPath, "%s", g_conv.args.fileName);
    std::snprintf(g_conv.modelPath, sizeof g_conv.modelPath, "%s", g_conv.args.fileName);
    g_conv.toNeutral = !Conv_IsNeutralName(g_conv.args.fileName);
    char* derived = g_conv.toNeutral ? g_conv.neutralPath : g_conv.modelPath;
    char work[CONV_PATH_CHARS + 8];
    std::snprintf(work, sizeof work, "%s", derived);
    if (!File_SetLastExtension(work, g_conv.toNeutral ? ".neu" : ".mod") || !Fits(work))
        return Refuse(work, CONV_NAME_TOO_LONG);
    std::snprintf(derived, CONV_PATH_CHARS, "%s", work);
    if (g_conv.toNeutral) {
        // The model as the program finds it: "rod" converts rod.mod (or rod.MOD) into rod.neu.
        char found[FILE_MAX_PATH];
        std::snprintf(work, sizeof work, "%s", Model_FindNamed(g_conv.modelPath, found));
        std::snprintf(g_conv.modelPath, sizeof g_conv.modelPath, "%s", work);
    }
    const char* input = g_conv.toNeutral ? g_conv.modelPath : g_conv.neutralPath;
    const char* output = g_conv.toNeutral ? g_conv.neutralPath : g_conv.modelPath;
    RemoveDeadTemporariesBeside(output);
    // A folder, FIFO or device is refused unopened (a FIFO would hold the run), with the reason.
    char why[128] = "";
    if (access(input, F_OK) == 0 && !File_CheckInput(input, why, sizeof why)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, CONV_MSG_CANNOT_OPEN, input, why);
        return false;
    }
    if (!File_Exists(input, nullptr, nullptr)) return Refuse(input, std::strerror(ENOENT));
    if (File_Exists(output, nullptr, nullptr) || access(output, F_OK) == 0) return Refuse(output, std::strerror(EEXIST));
    return Conv_Init(true);
}

bool Conv_Init(bool first)
{
    (void)first;
    Conv_ShowStatus();
    if (g_conv.layout == CONV_LAYOUT_70) Conv70_RegisterRecordSizes();
    else Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    if (g_conv.toNeutral) {
        // An existing model: refused when cut short (an open would read zeros for what it lacks),
        // then its version, then a scratch copy to work on.
        if (Model_IsCutShort(g_conv.modelPath)) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, CONV_MSG_CANNOT_OPEN, g_conv.modelPath, Cfb_ResultText(CFB_E_CORRUPT));
            return false;
        }
        const double version = Model_ReadFileVersion(g_conv.modelPath);
        if (version != ConvVersion()) {
            // A compound file cut short or damaged is named so, not taken for another version.
            const int32_t storage = version == 0               ? Model_CompoundFileError(g_conv.modelPath)
                                    : Db_VersionIsDamaged(version) ? CFB_E_CORRUPT
                                                                   : CFB_OK;
            if (storage != CFB_OK)
                Msg_Print(MSGF_ERROR | MSGF_BOX, CONV_MSG_CANNOT_OPEN, g_conv.modelPath, Cfb_ResultText(storage));
            else
                Msg_Print(MSGF_ERROR | MSGF_BOX, CONV_MSG_BAD_VERSION, ConvVersion(), version);
            return false;
        }
        if (Db_ReadStorageVersion(g_conv.modelPath) != version) {
            // The version is right but the file is no model storage (older models began with
            // their version too): refused by its own name, with the storage layer's reason.
            CfbStorage* root = nullptr;
            const int32_t rc = Cfb_OpenFile(g_conv.modelPath, CFB_OPEN_READ, &root);
            if (root != nullptr) Cfb_CloseStorage(root);
            Msg_Print(MSGF_ERROR | MSGF_BOX, CONV_MSG_CANNOT_OPEN, g_conv.modelPath,
                      rc != CFB_OK ? Cfb_ResultText(rc) : "it is no model file");
            return false;
        }
        Msg_Print(MSGF_WARNING, CONV_MSG_OPENING);
        if (!MakeScratch(g_conv.modelPath)) return false;
        if (!File_Copy(g_conv.modelPath, g_conv.scratchPath, FILE_INVALID_HANDLE, FILE_INVALID_HANDLE, false))
            return false;
        if (g_conv.layout == CONV_LAYOUT_70) {
            // The scratch copy read into a model of this version's layout, in its place.
            if (!Conv70_OpenAsCurrent(g_conv.scratchPath, g_conv.scratchPath)) return false;
        } else if (!ModelDirect_Open(g_conv.scratchPath, &settings)) {
            return false;
        }
    } else if (g_conv.layout == CONV_LAYOUT_70) {
        // The 7.0 model is written from a model of the current layout once it is read whole.
        if (!MakeTempBeside(g_conv.modelPath, ".mod", g_conv.outputTemp, &g_conv.outputHold))
            return Refuse(g_conv.modelPath, std::strerror(errno));
        Conv70_RegisterScratchRecordSizes();
        if (!MakeScratch(g_conv.modelPath) || !ModelDirect_Create(g_conv.scratchPath, &settings)) return false;
    } else {
        if (!MakeTempBeside(g_conv.modelPath, ".mod", g_conv.outputTemp, &g_conv.outputHold))
            return Refuse(g_conv.modelPath, std::strerror(errno));
        if (!CreateOutputModel(&settings)) return false;
    }
    Db_SetTracking(true, false);
    return true;
}

bool Conv_Shutdown(bool, int32_t)
{
    const bool closed = ModelDirect_Close(false);
    if (g_conv.scratchPath[0] != '\0') Model_UnmarkScratch(g_conv.scratchPath);
    DropFile(g_conv.scratchPath);
    return closed;
}

int32_t Conv_WinMain(int32_t argc, char** argv, int32_t layout)
{
    g_conv = ConvState{};
    g_conv.layout = layout;
    if (std::strcmp(Win_GetBackend()->name, "null") == 0) Msg_SetConsoleEcho(true);
    Msg_SetLogSink(Conv_LogSink);
    Db_SetWriteFailureAsk(Conv_WriteFailureAsk);
    bool ok = Conv_Startup(argc, argv);
    if (ok) ok = g_conv.toNeutral ? Conv_ModelToNeutral() : Conv_NeutralToModel();
    if (ok && !g_conv.toNeutral && g_conv.layout == CONV_LAYOUT_70) {
        ReleaseOutputHold();
        ok = Conv70_SaveAs70(g_conv.outputTemp) && Sys_PathKind(g_conv.outputTemp) == SYS_KIND_REGULAR;
    }
    ok = Conv_Shutdown(false, 0) && ok;
    // A failed write to the scratch model means the output is not whole, whatever came after.
    ok = ok && !Db_ScratchWriteFailed();
    const char* output = g_conv.toNeutral ? g_conv.neutralPath : g_conv.modelPath;
    if (ok && g_conv.outputTemp[0] != '\0') ok = PlaceOutput(output);
    if (ok) {
        Msg_Print(MSGF_WARNING, CONV_MSG_DONE, g_conv.toNeutral ? g_conv.modelPath : g_conv.neutralPath, output);
    } else {
        DropFile(g_conv.outputTemp);
        ReleaseOutputHold();
        if (output[0] != '\0') Msg_Print(MSGF_ERROR, CONV_MSG_NOT_DONE, g_conv.args.fileName);
    }
    Msg_SetLogSink(nullptr);
    Msg_FlushConsole();
    return ok ? 0 : 1;
}
