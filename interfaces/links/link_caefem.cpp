// The CAEFEM link: the saved model handed over as a neutral file with the extension ".cae" (or an
// existing CAEFEM database ".cfm" kept), CAEFEM started on it without waiting, and the results it
// writes back into the ".cae" file read when it reports its end.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/analysis_codes.h"
#include "core/analysis_job.h"
#include "core/db/db.h"
#include "core/db/model_file.h"
#include "core/msg/message_ask.h"
#include "core/msg/message_output.h"
#include "core/msg/strings_common.h"
#include "core/shell.h"
#include "core/util/file_util.h"
#include "core/util/txt_format.h"
#include "interfaces/deck/deck_run.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/links/link_internal.h"
#include "interfaces/links/links.h"
#include "interfaces/links/links_messages.h"
#include "interfaces/neutral/neutral_file.h"
#include "platform/ini/ini_file.h"
#include "platform/win/win_defs.h"

namespace {

// What the results file looked like when CAEFEM was started: results are only new when CAEFEM
// wrote the file after that (a file left as it was holds the model handed over, or old results).
struct CaefemFileMark {
    // False when stat failed for whatever reason; the other fields are then zero and are not
    // compared.
    bool present;
    dev_t device;
    // Together with the device this shows a file replaced by another one, even when size and times
    // agree.
    ino_t inode;
    off_t size;
    struct timespec modified;
    // Catches a rewrite whose modification time was set back afterwards.
    struct timespec changed;
};

struct CaefemState {
    // The file the mark belongs to; a finished job naming another path is not judged by this mark.
    char results[FILE_MAX_PATH];
    CaefemFileMark mark;
};
// Carries the mark from the start of CAEFEM to its completion. A successful read or
// Caefem_ForgetRun empties it.
CaefemState s_caefem;

CaefemFileMark CaefemMark(const char* path)
{
    CaefemFileMark m{};
    struct stat st;
    if (stat(path, &st) != 0) return m;
    m.present = true;
    m.device = st.st_dev;
    m.inode = st.st_ino;
    m.size = st.st_size;
    m.modified = st.st_mtim;
    m.changed = st.st_ctim;
    return m;
}

bool CaefemRewritten(const CaefemFileMark& before, const CaefemFileMark& now)
{
    // Presence is settled first: a file missing now was not written, and one that was missing
    // before is new.
    if (!now.present) return false;
    if (!before.present) return true;
    // One difference is enough. A file of the same size written within the same second still
    // counts as rewritten when the nanoseconds differ.
    return before.device != now.device || before.inode != now.inode || before.size != now.size ||
           before.modified.tv_sec != now.modified.tv_sec || before.modified.tv_nsec != now.modified.tv_nsec ||
           before.changed.tv_sec != now.changed.tv_sec || before.changed.tv_nsec != now.changed.tv_nsec;
}

// The word that follows "-an" on the command line; for null, Caefem_RunSolver leaves the option
// out altogether.
const char* CaefemAnalysisOption(int32_t type)
{
    switch (type) {
    case ATYPE_STATIC: return "ls";
    case ATYPE_MODES: return "freq";
    case ATYPE_TRANSIENT: return "ldt";
    case ATYPE_BUCKLING: return "buck";
    case ATYPE_NL_STATIC: return "ns";
    case ATYPE_NL_TRANSIENT: return "nd";
    case ATYPE_RESULTS_RECOVERY: return "res";
    case ATYPE_SS_HEAT: return "ssht";
    case ATYPE_TRANSIENT_HEAT: return "trht";
    default: return nullptr;
    }
}

// The model must be saved to its file before CAEFEM reads it; false when the user declines.
bool CaefemSaveModel(uint8_t* changed)
{
    const bool untitled = Model_FileName() == nullptr || Model_FileName()[0] == '\0';
    // Goes on without a question only when the model has a name, the database is unmodified and
    // the caller's flag, if there is one, is clear.
    if (!untitled && !Db_IsModified() && !(changed != nullptr && *changed != 0)) return true;
    if (Msg_Ask(MB_YESNO, LINK_MSG_SAVE_FIRST) != 1) return false;
    if (untitled) {
        char path[FILE_MAX_PATH] = "";
        if (!Model_ChooseFile(path, nullptr, STR_FILE_SAVE_AS, false, false)) return false;
        // The name must be set before Model_Save, which is given no path.
        Model_SetTitle(path, true);
    }
    if (!Model_Save(false)) return false;
    // Cleared only after the save succeeded, so that a refusal or a failure leaves the caller's
    // flag as it was.
    if (changed != nullptr) *changed = 0;
    return true;
}

}  // namespace

void Caefem_ForgetRun() { s_caefem = CaefemState{}; }

char Caefem_WriteDeck(int32_t analysisType, int32_t programCode, uint8_t* changed, uint8_t dde)
{
    if (!Link_AskTranslate()) {
        Link_ReportErrors();
        return 0;
    }
    // Must come before the file names are formed: it ensures that the model has a name, from which
    // both the ".cfm" and the ".cae" path are derived.
    if (!CaefemSaveModel(changed)) {
        Link_ReportErrors();
        return 0;
    }
    if (dde != 0) {
        // No DDE server answers CAEFEM here: the model goes over as a neutral file instead.
        Msg_Print(MSGF_WARNING, LINK_MSG_DDE_REFUSED);
        dde = 0;
    }
    char database[FILE_MAX_PATH];
    Txt_CopyBounded(database, Model_FileName(), sizeof database);
    File_SetExtension(database, ".cfm", true);
    const char* state = "new";
    char file[FILE_MAX_PATH];
    const bool databaseExists = File_Exists(database, nullptr, nullptr);
    // Results recovery works on an existing database, so it neither asks about overwriting nor
    // writes a neutral file.
    if (analysisType == ATYPE_RESULTS_RECOVERY) {
        if (!databaseExists) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, LINK_MSG_NO_DATABASE, database);
            return 0;
        }
        state = "old";
        Txt_CopyBounded(file, database, sizeof file);
    } else if (databaseExists && Msg_Ask(MB_YESNO, LINK_MSG_OVERWRITE_DATABASE, database) != 1) {
        // Any answer but Yes keeps the database: CAEFEM gets the ".cfm" file as "old" and the
        // model is not written out again.
        state = "old";
        Txt_CopyBounded(file, database, sizeof file);
    } else {
        Txt_CopyBounded(file, Model_FileName(), sizeof file);
        File_SetExtension(file, ".cae", true);
        // A failed write ends the command here, so CAEFEM is not started on an incomplete file.
        if (!Neu_Write(analysisType, programCode, changed, true, file)) {
            Link_ReportErrors();
            return 0;
        }
    }
    const bool started = Caefem_RunSolver(file, state, analysisType, dde);
    Link_ReportErrors();
    return started ? 1 : 0;
}

bool Caefem_RunSolver(const char* file, const char* state, int32_t analysisType, uint8_t dde)
{
    char folder[FILE_MAX_PATH] = "";
    // The hook may be null, so it is tested before the call. A missing hook, an empty profile path
    // and a missing CACDIR entry all end at the empty folder test below.
    const char* profile = Link_Hooks().profilePath ? Link_Hooks().profilePath() : nullptr;
    if (profile != nullptr && profile[0] != '\0')
        Ini_GetString("CAEFEM", "CACDIR", "", folder, sizeof folder, profile);
    if (folder[0] == '\0') {
        Msg_Print(MSGF_ERROR | MSGF_BOX, LINK_MSG_NO_CAEFEM_DIR);
        return false;
    }
    File_FromStoredPath(folder);
    char program[FILE_MAX_PATH] = "WCAEFEM.EXE";
    if (!File_SetFolder(program, folder)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_SOLVER, folder);
        return false;
    }
    File_ResolveCase(program);
    char absolute[FILE_MAX_PATH];
    Txt_CopyBounded(absolute, file, sizeof absolute);
    File_FullPath(absolute);
    char version[16];
    // Two decimals are forced, so 7.1 is passed as "7.10".
    std::snprintf(version, sizeof version, "%4.2lf", 7.1);
    const std::string window = std::to_string(static_cast<unsigned long>(Shell_MainWindow()));
    // Each element is one argument, so a path with blanks needs no quotes.
    std::vector<std::string> argv = {program, "-trk", absolute, "-ft", "perm", "-fs", state, "-ver", version,
                                     "-dde", dde != 0 ? "1" : "0", "-h", window};
    if (const char* option = CaefemAnalysisOption(analysisType)) {
        argv.push_back("-an");
        argv.push_back(option);
    }
    char results[FILE_MAX_PATH];
    Txt_CopyBounded(results, absolute, sizeof results);
    // Also applies when a database is handed over: for wing.cfm the results are expected in
    // wing.cae.
    File_SetExtension(results, ".cae", true);
    // Taken before the start. Taken afterwards, it could already include what a fast run wrote,
    // and those results would then look unchanged.
    const CaefemFileMark mark = CaefemMark(results);
    bool startFailed = false;
    if (!Deck_StartSolver(argv, "CAEFEM", &startFailed)) {
        if (startFailed) Msg_Print(MSGF_ERROR | MSGF_BOX, LINK_MSG_START_FAILED, program, Txt_SystemErrorText());
        return false;
    }
    AnalysisJobRecord* record = Job_Create();
    if (record == nullptr) return false;
    record->runKind = 20;
    Txt_CopyBounded(record->jobPath, results, JOB_PATH_CHARS);
    Txt_CopyBounded(record->resultsPath, results, JOB_PATH_CHARS);
    record->window = 0;
    record->byMessage = 1;
    // The path and mark are stored only once the start succeeded and the job record exists, so a
    // failed start leaves the earlier state alone.
    Txt_CopyBounded(s_caefem.results, results, sizeof s_caefem.results);
    s_caefem.mark = mark;
    return true;
}

bool Caefem_ReadResultsAfterRun(int32_t status, int32_t)
{
    // Status 0 is reported even when no job is pending. Of the others, 1 and 2 go on to the read,
    // while a status such as 5 only prints the waiting message.
    if (status == 0) {
        Msg_Print(MSGF_ERROR, MSG_NOT_COMPLETE);
        return false;
    }
    const AnalysisJobRecord* job = Job_Pending();
    if (job == nullptr) return false;
    if (status != 1 && status != 2) {
        Msg_Print(0, MSG_WAITING_RESULTS, static_cast<long>(status));
        return false;
    }
    char results[JOB_PATH_CHARS];
    std::snprintf(results, sizeof results, "%s", job->resultsPath);
    // A file CAEFEM did not write since its start holds no results of this run.
    const bool ours = std::strcmp(results, s_caefem.results) == 0;
    // The path is compared first, since a mark taken of another file says nothing about this one.
    if (!ours || !CaefemRewritten(s_caefem.mark, CaefemMark(results))) {
        Msg_Print(MSGF_ERROR, LINK_MSG_NO_NEW_RESULTS, results);
        return false;
    }
    if (!Neu_Read(results, true, PROG_CAEFEM, false)) {
        Msg_Print(MSGF_ERROR, LINK_MSG_RESULTS_UNREAD, results);
        return false;
    }
    // Only a successful read gets here. After a failed one the file and the mark both stay, so a
    // further call finds the file still counted as rewritten.
    File_Delete(results);
    s_caefem = CaefemState{};
    Msg_Print(MSGF_HILITE, LINK_MSG_RESULTS_LOADED);
    return true;
}
