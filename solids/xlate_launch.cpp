// The CAD translator launchers: program check, temporary names, parameter record, the run of the
// front end from an argument vector, the log echo and the read of the part file it wrote.
#include "solids/xlate_launch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/msg/app_services.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/solid_record.h"
#include "core/settings.h"
#include "core/shell.h"
#include "core/util/file_util.h"
#include "core/group_codes.h"
#include "solids/binding/engine_binding.h"
#include "solids/part_import.h"
#include "solids/solid_messages.h"
#include "solids/translator_params.h"
#include "solids/xlate_dialog_hooks.h"

namespace {

enum : int32_t {
    MSG_NO_STEP = 11226,
    MSG_NO_IGES = 11271,
    MSG_PROE_UNREADABLE = 11272,
    MSG_PROE_NO_SOLIDS = 11273,
    MSG_NO_CATIA = 11275,
    MSG_NO_RQL = 11276,
    MSG_NO_PROE = 11277,
    MSG_NO_VDA = 11278,
    MSG_NO_SOLID_EDGE = 11280,
    MSG_ACIS_SKIPPED = 13022,
    MSG_NO_PARASOLID_SOLIDS = 13023,
    MSG_NO_UG = 25400,
    STR_STEP_FILTER = 22462,
};
constexpr int32_t XLATE_EXPORT_LIST = SET_SCRATCH_FIRST;
constexpr double STEP_TOLERANCE = 1e-8;
constexpr int32_t PROE_NO_SOLIDS = -2;
constexpr int32_t PROE_UNREADABLE = -1;

// What stood at an export's name before the front end ran, so that a file found there afterwards
// is known to be the front end's: it renames its finished file into place, a new file.
struct ExportTarget {
    char path[APP_MAX_PATH];  // the file to write: the chosen name, through a link the file it names
    bool existed;
    dev_t device;
    ino_t inode;
};

// Takes the chosen name of an export: a regular file (kept until the front end's new one replaces
// it) or a free name. A folder, FIFO or device is refused with message 10004: the front end's
// rename would replace it.
bool TakeExportTarget(const char* chosen, ExportTarget* t)
{
    *t = ExportTarget{};
    struct stat st;
    if (::stat(chosen, &st) != 0) {
        std::snprintf(t->path, sizeof t->path, "%s", chosen);
        return true;
    }
    if (!S_ISREG(st.st_mode)) {
        char why[64] = "";
        File_CheckInput(chosen, why, sizeof why);
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, chosen, why[0] ? why : "is not a file");
        return false;
    }
    char* real = ::realpath(chosen, nullptr);
    std::snprintf(t->path, sizeof t->path, "%s", real != nullptr && std::strlen(real) < sizeof t->path ? real : chosen);
    std::free(real);
    t->existed = true;
    t->device = st.st_dev;
    t->inode = st.st_ino;
    return true;
}

// True when the front end put a file of its own, not empty, at the export's name.
bool ExportWritten(const ExportTarget& t)
{
    struct stat st;
    if (::stat(t.path, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) return false;
    return !t.existed || st.st_dev != t.device || st.st_ino != t.inode;
}

bool Exists(const char* path)
{
    struct stat st;
    return path[0] != '\0' && ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}
bool NonEmpty(const char* path)
{
    struct stat st;
    return path[0] != '\0' && ::stat(path, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

// Reservations held by the run in progress: each is the empty file App_TempFileName made, kept
// until the run ends so that no other process is given its number (and so the names made from
// it) while the front end uses them.
std::vector<std::string> g_HeldNames;

// Removes the reservations taken since it was made, at the end of a run.
struct HeldNames {
    size_t mark = g_HeldNames.size();
    HeldNames() = default;
    HeldNames(const HeldNames&) = delete;
    HeldNames& operator=(const HeldNames&) = delete;
    ~HeldNames()
    {
        for (size_t i = mark; i < g_HeldNames.size(); ++i) File_Delete(g_HeldNames[i].c_str());
        g_HeldNames.resize(mark);
    }
};

// A temporary name with the three-letter prefix in the scratch folder (or the system's). With
// suffix null the name is the reserved empty file itself (a parameter file is written over it);
// otherwise the extension becomes suffix ("" for none), the reservation is held until the run
// ends (HeldNames), and any file already at the new name is removed so that a file found after
// the run is this run's.
bool TempName(const char* prefix, const char* suffix, char* out)
{
    out[0] = '\0';
    if (App_TempFileName(Core_Settings().DiskModelScr, prefix, 0, out) == 0) return false;
    if (suffix == nullptr) return true;
    const std::string reserved = out;
    char* dot = std::strrchr(out, '.');
    char* slash = std::strrchr(out, '/');
    if (dot != nullptr && (slash == nullptr || dot > slash)) *dot = '\0';
    const size_t n = std::strlen(out);
    if (n + std::strlen(suffix) >= static_cast<size_t>(APP_MAX_PATH) || reserved == std::string(out) + suffix) {
        File_Delete(reserved.c_str());
        out[0] = '\0';
        return false;
    }
    std::memcpy(out + n, suffix, std::strlen(suffix) + 1);
    g_HeldNames.push_back(reserved);
    File_Delete(out);
    return true;
}

// path with its extension replaced by suffix (out holds APP_MAX_PATH bytes).
bool WithSuffix(const char* path, const char* suffix, char* out)
{
    const char* dot = std::strrchr(path, '.');
    const char* slash = std::strrchr(path, '/');
    const size_t stem =
        (dot != nullptr && (slash == nullptr || dot > slash)) ? static_cast<size_t>(dot - path) : std::strlen(path);
    const int n = std::snprintf(out, APP_MAX_PATH, "%.*s%s", static_cast<int>(stem), path, suffix);
    return n > 0 && n < APP_MAX_PATH;
}
bool Append(char* path, const char* suffix)
{
    const size_t n = std::strlen(path), m = std::strlen(suffix);
    if (n + m >= static_cast<size_t>(APP_MAX_PATH)) return false;
    std::memcpy(path + n, suffix, m + 1);
    return true;
}

bool RunFrontEnd(const char* const* argv, const char* title, int32_t* code)
{
    int32_t exitCode = 0;
    const bool started = File_RunProgram(argv, FILE_RUN_WAIT_QUIET, title, &exitCode);
    if (code != nullptr) *code = exitCode;
    return started;
}

// Reads the part file a front end wrote (when there is one) and deletes it.
bool ReadTransmit(const char* path, const SolidReadOptions* options)
{
    bool ok = false;
    if (NonEmpty(path)) ok = Xlate_ImportBody(XLATE_KIND_PARASOLID, path, true, options);
    File_Delete(path);
    return ok;
}

// Import through a parameter record (VDA-FS and Unigraphics): the record's own options dialog,
// then the run and the read.
template <class Params>
bool ImportWithRecord(const char* path, const char* program, int32_t missingMsg, const char* title, int32_t dialog,
                      Params* p)
{
    char exe[APP_MAX_PATH];
    if (!Xlate_FindFrontEnd(program, missingMsg, exe)) return false;
    Kernel_Select(0);
    if (path == nullptr || path[0] == '\0') return false;
    if (!Kernel_EnsureInterface()) return false;
    if (!Xlate_EditOptions(dialog, p)) return false;
    HeldNames held;
    char transmit[APP_MAX_PATH], log[APP_MAX_PATH], params[APP_MAX_PATH];
    if (!TempName("XMT", ".x_t", transmit) || !WithSuffix(transmit, ".log", log)) return false;
    File_Delete(log);
    if (!Xlate_SetParamPaths(&p->head, path, transmit, log) || !TempName("VDP", nullptr, params)) return false;
    if (!Xlate_WriteParams(params, p, sizeof *p)) {
        File_Delete(params);
        return false;
    }
    const char* argv[] = {exe, params, nullptr};
    RunFrontEnd(argv, title, nullptr);
    File_Delete(params);
    Xlate_ShowLog(log, '\0', true);
    return ReadTransmit(transmit, nullptr);
}

// Import of a proprietary part file: the program gets the input and transmit paths as one
// argument each (what quoting them on a command line achieves; no shell sees them).
bool ImportQuoted(const char* path, const char* program, int32_t missingMsg, const char* title, bool proe, bool catia,
                  bool rql)
{
    char exe[APP_MAX_PATH];
    if (!Xlate_FindFrontEnd(program, missingMsg, exe)) return false;
    Kernel_Select(0);
    if (!Kernel_EnsureInterface() || path == nullptr || path[0] == '\0') return false;
    HeldNames held;
    char transmit[APP_MAX_PATH];
    if (!TempName("XMT", ".x_t", transmit)) return false;
    std::vector<std::string> words = {exe, path, transmit};
    if (rql) {
        char scale[64];
        std::snprintf(scale, sizeof scale, "%.6f", Xlate_ImportScale());
        words.push_back(scale);
    }
    std::vector<const char*> argv;
    for (const auto& w : words) argv.push_back(w.c_str());
    argv.push_back(nullptr);
    int32_t code = 0;
    const bool ran = RunFrontEnd(argv.data(), title, &code);
    // An exit status reaches us as one byte: the negative codes arrive as 254 and 255.
    const int32_t status = static_cast<int8_t>(code & 0xFF);
    if (proe && ran && (status == PROE_NO_SOLIDS || status == PROE_UNREADABLE))
        Msg_Print(MSGF_ERROR | MSGF_BOX, status == PROE_NO_SOLIDS ? MSG_PROE_NO_SOLIDS : MSG_PROE_UNREADABLE, path);
    if (catia) {
        char log[APP_MAX_PATH];
        if (WithSuffix(transmit, ".log", log)) Xlate_ShowLog(log, '\0', true);
    }
    return ReadTransmit(transmit, nullptr);
}

// The line of a STEP import that read nothing and whose front end said no cause.
std::string StepNothingRead(const char* path)
{
    return std::string("Error: nothing was read from the STEP file ") + path + ".";
}

}  // namespace

bool Xlate_FindFrontEnd(const char* name, int32_t missingMsg, char* out)
{
    const int n = std::snprintf(out, APP_MAX_PATH, "%s/%s", File_ProgramFolder(), name);
    if (n <= 0 || n >= APP_MAX_PATH || !Exists(out) || ::access(out, X_OK) != 0) {
        out[0] = '\0';
        Msg_Print(MSGF_ERROR | MSGF_BOX, missingMsg);
        return false;
    }
    return true;
}

bool Xlate_ImportStep(HWND window, const char* path, bool quiet)
{
    char exe[APP_MAX_PATH];
    if (!Xlate_FindFrontEnd("stepconv", MSG_NO_STEP, exe)) return false;
    SolidReadOptions o;
    Xlate_DefaultReadOptions(&o);
    o.conversionNotOffered = 1;
    Kernel_Select(0);
    char chosen[APP_MAX_PATH] = "";
    if (path == nullptr || path[0] == '\0') {
        if (!Xlate_ChooseFile(window != 0 ? window : Shell_MainWindow(), chosen, "*.step", STR_READ_TITLE, 0,
                              STR_STEP_FILTER, false))
            return false;
        path = chosen;
    }
    Xlate_TitleFromPath(path, o.title);
    if (!quiet && !Xlate_EditOptions(XLATE_DLG_STEP_READ_OPTIONS, &o)) return false;
    if (!Kernel_EnsureInterface()) return false;

    StepParams p;
    Xlate_DefaultStepParams(&p, false);
    p.head.direction = 1;
    p.tolerance1 = p.tolerance2 = STEP_TOLERANCE;
    std::memcpy(p.advanced, o.stepOptions, sizeof p.advanced);
    HeldNames held;
    char transmit[APP_MAX_PATH], log[APP_MAX_PATH], params[APP_MAX_PATH] = "";
    if (!TempName("XMT", "", transmit) || !TempName("SPL", "", log)) return false;
    if (!Xlate_SetParamPaths(&p.head, path, transmit, log) || !TempName("STP", nullptr, params)) return false;
    // The front end adds the extensions; files of an earlier run there must not pass for this one's.
    if (!Append(transmit, ".X_T") || !Append(log, ".LOG")) return false;
    File_Delete(transmit);
    File_Delete(log);
    bool ok = false;
    if (Xlate_WriteParams(params, &p, sizeof p)) {
        const char* argv[] = {exe, params, nullptr};
        RunFrontEnd(argv, "STEP Import", nullptr);
        const int32_t errors = Msg_ErrorsPrinted();
        Xlate_ShowLog(log, ':', true);
        std::snprintf(o.sourcePath, sizeof o.sourcePath, "%s", path);
        ok = ReadTransmit(transmit, &o);
        // An import that read nothing is a refusal of the file: said once, by the front end's own
        // error line where it wrote one.
        if (!ok && Msg_ErrorsPrinted() == errors) Msg_Print(MSGF_REFUSAL, MSG_PLAIN_TEXT, StepNothingRead(path).c_str());
    }
    File_Delete(params);
    return ok;
}

bool Xlate_ImportVda(HWND, const char* path, int32_t)
{
    VdaParams p;
    Xlate_DefaultVdaParams(&p);
    p.head.direction = 1;
    return ImportWithRecord(path, "vdaconv", MSG_NO_VDA, "VDA Import", XLATE_DLG_VDA_OPTIONS, &p);
}

bool Xlate_ImportUg(HWND, const char* path, int32_t)
{
    UgParams p;
    Xlate_DefaultUgParams(&p);
    p.head.direction = 1;
    return ImportWithRecord(path, "ugextract", MSG_NO_UG, "Unigraphcis Import", XLATE_DLG_UG_OPTIONS, &p);
}

bool Xlate_ImportProE(HWND, const char* path, int32_t)
{
    return ImportQuoted(path, "proeconv", MSG_NO_PROE, "Pro/ENGINEER Import", true, false, false);
}
bool Xlate_ImportCatia(HWND, const char* path, int32_t)
{
    return ImportQuoted(path, "catiaconv", MSG_NO_CATIA, "CATIA Import", false, true, false);
}
bool Xlate_ImportSolidEdge(HWND, const char* path, int32_t)
{
    return ImportQuoted(path, "sedgeconv", MSG_NO_SOLID_EDGE, "Solid Edge Import", false, false, false);
}
bool Xlate_ImportRql(HWND, const char* path, int32_t)
{
    return ImportQuoted(path, "rqllisten", MSG_NO_RQL, "Orvessa RQL Import", false, false, true);
}

bool Iges_ImportViaTranslator(const char* path)
{
    IgesParams p;
    Xlate_DefaultIgesParams(&p, false);
    p.direction = 1;
    p.readFreeCurves = p.readUntrimmed = p.readTrimmed = p.readSolids = 1;
    char exe[APP_MAX_PATH];
    if (!Xlate_FindFrontEnd("igesconv", MSG_NO_IGES, exe)) return false;
    if (path == nullptr || path[0] == '\0') return false;
    if (!Xlate_EditOptions(XLATE_DLG_ALT_IGES_OPTIONS, &p)) return false;
    // The part file and the log go under names of their own (held by their reservations), so
    // that only the front end's own output can be read afterwards.
    HeldNames held;
    char transmit[APP_MAX_PATH], log[APP_MAX_PATH], params[APP_MAX_PATH];
    if (!TempName("IGO", "", transmit) || !TempName("IGL", "", log)) return false;
    if (!Xlate_SetParamPaths(reinterpret_cast<TranslatorParams*>(&p), path, transmit, log) ||
        !TempName("IGP", nullptr, params))
        return false;
    bool ok = false;
    if (Xlate_WriteParams(params, &p, sizeof p)) {
        const char* argv[] = {exe, params, nullptr};
        Kernel_Select(0);
        RunFrontEnd(argv, "IGES Interface", nullptr);
        Xlate_ShowLog(log, '\0', true);
        ok = ReadTransmit(transmit, nullptr);
    }
    File_Delete(params);
    return ok;
}

bool Iges_ExportViaTranslator(HWND window, IgesParams* p)
{
    char exe[APP_MAX_PATH];
    if (p == nullptr || !Xlate_FindFrontEnd("igesconv", MSG_NO_IGES, exe)) return false;
    char chosen[APP_MAX_PATH] = "";
    if (!Xlate_ChooseFile(window, chosen, "*.igs", STR_WRITE_MODEL_TO, STR_IGES, STR_IGES_FILTER, true)) return false;
    ExportTarget target;
    if (!TakeExportTarget(chosen, &target)) return false;
    const char* iges = target.path;
    HeldNames held;
    char transmit[APP_MAX_PATH], log[APP_MAX_PATH], params[APP_MAX_PATH];
    if (!TempName("IGI", nullptr, transmit) || !TempName("IGL", "", log)) return false;
    p->direction = 0;
    if (!Xlate_SetParamPaths(reinterpret_cast<TranslatorParams*>(p), transmit, iges, log)) {
        File_Delete(transmit);
        return false;
    }
    Kernel_Select(0);
    if (!Xlate_ExportBodies(window, XLATE_KIND_PARASOLID, 0.0, transmit)) {
        File_Delete(transmit);
        return false;
    }
    bool ok = false;
    if (TempName("IGP", nullptr, params) && Xlate_WriteParams(params, p, sizeof *p)) {
        // The old file stays until the front end's new one replaces it: a failed run keeps it.
        const char* argv[] = {exe, params, nullptr};
        RunFrontEnd(argv, "IGES Interface", nullptr);
        Xlate_ShowLog(log, '\0', true);
        ok = ExportWritten(target);
        if (!ok) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_FILE_WRITE_ERROR, chosen, "the IGES interface wrote no file");
    }
    File_Delete(params);
    File_Delete(transmit);
    return ok;
}

bool Xlate_ExportStep(HWND window, int32_t)
{
    char exe[APP_MAX_PATH];
    if (!Xlate_FindFrontEnd("stepconv", MSG_NO_STEP, exe)) return false;
    Db_DeleteSet(DBT_ID_BITS, XLATE_EXPORT_LIST);
    Db_DeleteSet(DBT_ID_RANGES, XLATE_EXPORT_LIST);
    const int32_t selected = Xlate_SelectSolids(window, STR_SELECT_SOLIDS, XLATE_EXPORT_LIST, true);
    std::vector<int32_t> bodies;
    for (int32_t id = selected > 0 ? IdList_Next(DBT_ID_BITS, XLATE_EXPORT_LIST, -1) : ID_NONE_UP; !Id_IsNone(id);
         id = IdList_Next(DBT_ID_BITS, XLATE_EXPORT_LIST, id)) {
        SolidRecord r;
        int32_t at = id;
        if (!Db_Read(at, &r)) continue;
        if (r.engineIndex == ENGINE_ACIS) {
            Msg_Print(MSGF_ERROR, MSG_ACIS_SKIPPED, static_cast<long>(id));
            continue;
        }
        if (r.bodyHandle != 0) bodies.push_back(r.bodyHandle);
    }
    Db_DeleteSet(DBT_ID_BITS, XLATE_EXPORT_LIST);
    Db_DeleteSet(DBT_ID_RANGES, XLATE_EXPORT_LIST);
    if (selected <= 0) return false;
    if (bodies.empty()) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_PARASOLID_SOLIDS);
        return false;
    }
    Kernel_Select(0);
    char chosen[APP_MAX_PATH] = "";
    if (!Xlate_ChooseFile(window, chosen, "*.stp", STR_WRITE_TITLE, 0, STR_STEP_FILTER, true)) return false;
    ExportTarget target;
    if (!TakeExportTarget(chosen, &target)) return false;
    const char* step = target.path;
    if (!Kernel_EnsureInterface()) return false;

    StepParams p;
    Xlate_DefaultStepParams(&p, true);
    p.head.direction = 0;
    p.tolerance1 = p.tolerance2 = STEP_TOLERANCE;
    std::memset(p.advanced, 0, sizeof p.advanced);
    HeldNames held;
    char transmit[APP_MAX_PATH], log[APP_MAX_PATH], params[APP_MAX_PATH] = "";
    if (!TempName("XMT", ".X_T", transmit) || !TempName("SPL", "", log)) return false;
    if (!Xlate_SetParamPaths(&p.head, transmit, step, log) || !Append(log, ".LOG")) return false;
    File_Delete(log);
    if (!TempName("STP", nullptr, params) || !Xlate_WriteParams(params, &p, sizeof p)) {
        if (params[0] != '\0') File_Delete(params);
        return false;
    }
    if (!Xlate_WriteBodies(transmit, bodies.data(), static_cast<int32_t>(bodies.size()), 0.0)) {
        File_Delete(transmit);
        File_Delete(params);
        return false;
    }
    // The old file stays until the front end's new one replaces it: a failed run keeps it.
    const char* argv[] = {exe, params, nullptr};
    RunFrontEnd(argv, "STEP Export", nullptr);
    Xlate_ShowLog(log, ':', true);
    File_Delete(transmit);
    File_Delete(params);
    if (!ExportWritten(target)) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_FILE_WRITE_ERROR, chosen, "the STEP interface wrote no file");
    return true;
}
