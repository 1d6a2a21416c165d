// The old-model converters' run: command line, the model's scratch copy (a unique name in TEMP
// that keeps the model's name and ".scr"), the exact version test, one read of every record and
// the close, which deletes the scratch copy on every path out.
#include "converters/legacy/legacy_program.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <strings.h>

#include "converters/legacy/legacy_lists.h"
#include "converters/legacy/neutral/neu_legacy.h"
#include "core/db/model_file.h"
#include "core/msg/message_output.h"
#include "core/util/file_output.h"
#include "core/util/file_util.h"
#include "platform/proc/sys_file.h"

namespace Legacy {
namespace {

constexpr int32_t LCONV_MSG_CANNOT_OPEN = 10004;  // "Unable to Open File %s: %s."
constexpr int32_t LCONV_MSG_BAD_VERSION = 10299;  // "Invalid Version %.3lg Model Database (%.3lg)..."

struct LconvState {
    char scratch[CONV_PATH_CHARS] = "";
    // The model, held exclusively while it is converted: a second conversion of it, which would
    // write the same neutral file, is refused while this one runs.
    int32_t model = SYS_INVALID_HANDLE;
};
LconvState g_lconv;

void Lconv_ReleaseModel()
{
    if (g_lconv.model != SYS_INVALID_HANDLE) Sys_CloseFile(g_lconv.model);
    g_lconv.model = SYS_INVALID_HANDLE;
}

void Lconv_DropScratch()
{
    if (g_lconv.scratch[0] != '\0') File_Delete(g_lconv.scratch);
    g_lconv.scratch[0] = '\0';
}

// The TEMP folder: TEMP, else TMPDIR, else /tmp.
const char* Lconv_TempFolder()
{
    const char* tmp = std::getenv("TEMP");
    if (tmp == nullptr || tmp[0] == '\0') tmp = std::getenv("TMPDIR");
    return tmp == nullptr || tmp[0] == '\0' ? "/tmp" : tmp;
}

// What killed runs left under the scratch names below, of any model.
void Lconv_RemoveDeadScratch() { FileOut_RemoveDeadScratch(Lconv_TempFolder(), ".scr"); }

// A unique empty scratch file "<TEMP>/<model name up to its first dot>~<process>[.<n>].scr"; what
// killed runs left under such names goes first here too, for callers that open a model alone.
bool Lconv_MakeScratch(const char* model)
{
    Lconv_RemoveDeadScratch();
    const char* slash = std::strrchr(model, '/');
    char stem[CONV_PATH_CHARS];
    std::snprintf(stem, sizeof stem, "%s", slash != nullptr ? slash + 1 : model);
    if (char* dot = std::strchr(stem, '.')) *dot = '\0';
    const char* tmp = Lconv_TempFolder();
    char pattern[CONV_PATH_CHARS + 64];
    int fd = -1, n = 0;
    for (int tries = 0; fd < 0 && tries < 100; ++tries) {
        const long pid = static_cast<long>(getpid());
        n = tries == 0 ? std::snprintf(pattern, sizeof pattern, "%s/%s~%ld.scr", tmp, stem, pid)
                       : std::snprintf(pattern, sizeof pattern, "%s/%s~%ld.%d.scr", tmp, stem, pid, tries);
        if (n < 0 || n >= CONV_PATH_CHARS) return false;
        fd = open(pattern, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    close(fd);
    std::memcpy(g_lconv.scratch, pattern, static_cast<size_t>(n) + 1);
    return true;
}

// The fatal write path: the scratch copy goes with the program.
void Lconv_FatalEnd()
{
    Lconv_DropScratch();
    Msg_FlushConsole();
}

}  // namespace

const char* Conv_ScratchPath() { return g_lconv.scratch; }

bool Conv_ParseArgs(int32_t argc, char** argv, ConvArgs* out)
{
    *out = ConvArgs{};
    out->digits = 8;
    for (int32_t i = 1; i < argc; ++i) {
        const char* a = argv[i];
        // Options start with '-' or '/'; an absolute path also starts with '/' and is a model
        // unless it names one of the two options.
        const bool named = strcasecmp(a + 1, "HWND") == 0 || strcasecmp(a + 1, "DIG") == 0;
        if (a[0] == '-' || (a[0] == '/' && named)) {
            if (strcasecmp(a + 1, "HWND") == 0 && i + 1 < argc) out->owner = std::atoll(argv[++i]);
            else if (strcasecmp(a + 1, "DIG") == 0 && i + 1 < argc) out->digits = std::atoi(argv[++i]);
            continue;
        }
        if (std::strlen(a) >= static_cast<size_t>(CONV_PATH_CHARS)) {
            out->tooLong = true;
            std::snprintf(out->fileName, sizeof out->fileName, "%.*s", CONV_PATH_CHARS - 1, a);
            continue;
        }
        out->tooLong = false;
        std::snprintf(out->fileName, sizeof out->fileName, "%s", a);
    }
    return out->fileName[0] != '\0' && !out->tooLong;
}

bool Conv_OpenModel(const DbVersion* v, const char* modelPath)
{
    for (int32_t t = 0; t < DB_MAX_TYPES; ++t) {
        if (v->sizes[t] != 0) Db_SetRecordSize(t, v->sizes[t]);
    }
    Db_SetFatalHook(Lconv_FatalEnd);
    int32_t err = 0;
    Lconv_ReleaseModel();
    g_lconv.model = Sys_OpenFile(modelPath, SYS_OPEN_READ, SYS_SHARE_NONE, true, &err);
    if (g_lconv.model == SYS_INVALID_HANDLE) {
        char reason[160];
        if (Sys_IsInUse(err)) std::snprintf(reason, sizeof reason, "the file is in use");
        else Sys_ErrorText(err, reason, sizeof reason);
        Msg_Print(MSGF_ERROR | MSGF_BOX, LCONV_MSG_CANNOT_OPEN, modelPath, reason);
        return false;
    }
    // The version is the header's first double: a file of another version (or no model at all) is
    // refused before its scratch copy is made, at once whatever its size.
    double fileVersion = 0;
    const bool versionRead = Sys_SeekFile(g_lconv.model, 0, SEEK_SET) == 0 &&
                             Sys_ReadFile(g_lconv.model, &fileVersion, sizeof fileVersion) ==
                                 static_cast<int64_t>(sizeof fileVersion) &&
                             Sys_SeekFile(g_lconv.model, 0, SEEK_SET) == 0;
    if (versionRead && !(fileVersion == v->version)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, LCONV_MSG_BAD_VERSION, v->version, fileVersion);
        Lconv_ReleaseModel();
        return false;
    }
    // The file is written in whole blocks after a header of its own: one that ends inside either
    // was cut short, and its last records would read as missing or as zeros.
    const int64_t size = Sys_HandleSize(g_lconv.model);
    if (size >= 0 && size < v->headerBytes) {
        char reason[160];
        std::snprintf(reason, sizeof reason, "the file is cut short (%lld bytes, its header alone takes %d)",
                      static_cast<long long>(size), static_cast<int>(v->headerBytes));
        Msg_Print(MSGF_ERROR | MSGF_BOX, LCONV_MSG_CANNOT_OPEN, modelPath, reason);
        Lconv_ReleaseModel();
        return false;
    }
    if (versionRead && size >= 0 && size % DB_PAGE_SIZE != 0) {
        char reason[160];
        std::snprintf(reason, sizeof reason, "the file is cut short (%lld bytes, no whole number of %d-byte blocks)",
                      static_cast<long long>(size), static_cast<int>(DB_PAGE_SIZE));
        Msg_Print(MSGF_ERROR | MSGF_BOX, LCONV_MSG_CANNOT_OPEN, modelPath, reason);
        Lconv_ReleaseModel();
        return false;
    }
    if (!Lconv_MakeScratch(modelPath)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, LCONV_MSG_CANNOT_OPEN, modelPath, "no scratch copy can be made");
        Lconv_ReleaseModel();
        return false;
    }
    if (!File_Copy(modelPath, g_lconv.scratch, g_lconv.model, FILE_INVALID_HANDLE, false) ||
        !Db_OpenFile(v, g_lconv.scratch)) {
        Lconv_DropScratch();
        Lconv_ReleaseModel();
        return false;
    }
    // Cut at a block's edge: its pages link to blocks it no longer holds, whose records would be
    // left out without a word.
    if (const int64_t past = Db_LinksPastEnd()) {
        char reason[160];
        std::snprintf(reason, sizeof reason, "the file is cut short (%lld link(s) to blocks past its end)",
                      static_cast<long long>(past));
        Msg_Print(MSGF_ERROR | MSGF_BOX, LCONV_MSG_CANNOT_OPEN, modelPath, reason);
        Conv_CloseModel();
        return false;
    }
    // A block zeroed or shifted with the length kept: its pages no longer match their records.
    if (const int64_t astray = Db_PagesAstray()) {
        char reason[160];
        std::snprintf(reason, sizeof reason,
                      "the file is damaged (%lld page(s) that do not match their directory records)",
                      static_cast<long long>(astray));
        Msg_Print(MSGF_ERROR | MSGF_BOX, LCONV_MSG_CANNOT_OPEN, modelPath, reason);
        Conv_CloseModel();
        return false;
    }
    double version;
    std::memcpy(&version, Db_Header(), 8);
    if (!(version == v->version)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, LCONV_MSG_BAD_VERSION, v->version, version);
        Conv_CloseModel();
        return false;
    }
    // The neutral file names no open view windows.
    std::memset(Db_Header() + v->offViews, 0, 4 * DB_VIEW_SLOTS);
    // Statistics and the change log are on in every version (fixed in 4.5 and 4.4).
    Db_SetTracking(true, true);
    Lists_UseOldModel(true);
    return true;
}

int64_t Conv_ReadAll(int32_t* typesWithRecords)
{
    const DbVersion* v = Db_CurrentVersion();
    int64_t records = 0;
    int32_t types = 0;
    static uint8_t buf[DB_PAGE_SIZE];
    for (int32_t t = 3; t < v->typeCount; ++t) {
        if (v->sizes[t] == 0) continue;
        bool any = false;
        int32_t set = Db_NextSet(0, t, 3, 1);
        for (int64_t guard = 0; set >= 1 && set <= DB_MAX_ID && guard <= Db_FileBlocks(); ++guard) {
            int32_t id = 0;
            while (Db_AccessOldRecord(DB_OP_READ, t, 1, set, &id, buf, 0)) {
                ++records;
                any = true;
            }
            set = Db_NextSet(0, t, 1, set);
        }
        if (any) ++types;
    }
    if (typesWithRecords != nullptr) *typesWithRecords = types;
    return records;
}

void Conv_CloseModel()
{
    Lists_UseOldModel(false);
    Db_CloseFile(false);
    Lconv_DropScratch();
    Lconv_ReleaseModel();
}

int32_t Conv_WinMain(int32_t argc, char** argv, int32_t program)
{
    Msg_SetConsoleEcho(true);
    const DbVersion* v = Db_Version(program);
    ConvArgs args;
    bool named = Conv_ParseArgs(argc, argv, &args);
    if (args.tooLong) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, LCONV_MSG_CANNOT_OPEN, args.fileName, "the name is too long");
        named = false;
    }
    char model[CONV_PATH_CHARS + 8] = "";
    bool ok = named && v != nullptr;
    // What killed runs of any converter left goes first, whatever this run is given: their scratch
    // copies in TEMP, and the temporary neutral files beside the model named.
    Lconv_RemoveDeadScratch();
    FileOut_RemoveDeadTemporaries(".");  // and the working folder's
    if (ok) {
        std::snprintf(model, sizeof model, "%s", args.fileName);
        File_SetExtension(model, ".mod", false);
        {
            // The extension is matched whatever its case: rod.mod finds rod.MOD.
            char found[FILE_MAX_PATH];
            const char* named = Model_FindNamed(model, found);
            if (named != model) std::snprintf(model, sizeof model, "%s", named);
        }
        char folder[FILE_MAX_PATH];
        std::snprintf(folder, sizeof folder, "%s", model);
        if (std::strlen(model) < static_cast<size_t>(CONV_PATH_CHARS) && File_FolderOf(folder))
            FileOut_RemoveDeadTemporaries(folder);
        bool inUse = false;
        char why[128] = "";
        if (std::strlen(model) < static_cast<size_t>(CONV_PATH_CHARS) && access(model, F_OK) == 0 &&
            !File_CheckInput(model, why, sizeof why)) {
            // A folder, FIFO or device is refused unopened, with the reason.
            Msg_Print(MSGF_ERROR | MSGF_BOX, LCONV_MSG_CANNOT_OPEN, model, why);
            ok = false;
        } else if (std::strlen(model) >= static_cast<size_t>(CONV_PATH_CHARS) || !File_Exists(model, &inUse, nullptr)) {
            const char* reason = std::strlen(model) >= static_cast<size_t>(CONV_PATH_CHARS) ? "the name is too long"
                                 : inUse ? "the file is in use"
                                         : std::strerror(ENOENT);
            Msg_Print(MSGF_ERROR | MSGF_BOX, LCONV_MSG_CANNOT_OPEN, model, reason);
            ok = false;
        }
    }
    if (ok) ok = Conv_OpenModel(v, model);
    if (ok) {
        int32_t scratch = 0;
        ok = Neu_Write(0, 9, &scratch, 1, model, args.digits);
        Conv_CloseModel();
    }
    Msg_FlushConsole();
    return ok ? 0 : 1;
}

}  // namespace Legacy
