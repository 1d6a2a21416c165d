// The Olmid solver start; see olmid_solver.h.
#include "interfaces/olmid/olmid_solver.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "core/analysis_codes.h"
#include "core/analysis_job.h"
#include "core/msg/message_output.h"
#include "core/util/deck_output.h"
#include "core/util/file_util.h"
#include "core/util/txt_format.h"
#include "interfaces/deck/deck_run.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/olmid/olm_messages.h"

namespace {

// Shared by all solver starts. The hook stays null until one is installed and is tested before the
// call.
OlmidHooks s_olmHooks{};

constexpr const char* OLM_PROGRAM_VARIABLE = "OLMID_EXE";

// The path with its extension (after the last dot of the file name) replaced.
std::string OlmWithExtension(const char* path, const char* extension)
{
    std::string p = path;
    const size_t slash = p.rfind('/');
    const size_t dot = p.rfind('.');
    // Only a dot after the last slash counts: "a.b/deck" becomes "a.b/deck.RES" and its folder
    // name stays whole.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) p.erase(dot);
    return p + extension;
}

// Olm_StartSolver passes no arguments to the program, so the deck, output and results names are
// given only here, one to a line in a fixed order with the blank lines kept. The file goes into
// the current folder.
bool OlmWriteCommandFile(const char* deck, const std::string& out, const std::string& res)
{
    if (!OutFile_Open("QLSTART", false)) return false;
    OutFile_Printf("QLSTART\n");
    OutFile_Printf("TARKO\n");
    OutFile_Printf(" \n");
    OutFile_Printf("%s\n", deck);
    OutFile_Printf("%s\n", out.c_str());
    OutFile_Printf(" \n");
    OutFile_Printf(" \n");
    OutFile_Printf("%s\n", res.c_str());
    const bool failed = OutFile_Error() != 0;
    // The close comes first in the expression, so the file is closed even after a failed write,
    // and a failure of the close itself also counts.
    return OutFile_Close() == 0 && !failed;
}

// A "FIGVAL" beside the program is copied into the current folder when none is there.
void OlmCopyFigval(const char* program)
{
    if (File_Exists("FIGVAL", nullptr, nullptr)) return;
    struct stat st;
    if (stat("FIGVAL", &st) == 0) return;  // there, only locked
    std::string source = program;
    const size_t slash = source.rfind('/');
    // The program "/opt/olm/run" gives "/opt/olm/FIGVAL". When there is no such regular file,
    // nothing is copied and the start goes on.
    source = (slash == std::string::npos ? std::string(".") : source.substr(0, slash)) + "/FIGVAL";
    if (stat(source.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        File_Copy(source.c_str(), "FIGVAL", FILE_INVALID_HANDLE, FILE_INVALID_HANDLE, false);
}

// The results of this run: the ".res" or ".RES" name, whichever exists and was written since start.
bool OlmFreshResults(const char* deck, time_t start, std::string* found)
{
    for (const char* extension : {".res", ".RES"}) {
        const std::string name = OlmWithExtension(deck, extension);
        struct stat st;
        // File times are compared in whole seconds, so a file written in the same second as the
        // start has to count as new.
        if (stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_mtime >= start) {
            *found = name;
            return true;
        }
    }
    return false;
}

// Usable only once the job exists, since it frees it. Returning false lets a caller report, clean
// up and leave in one statement. The run-failed message takes a number and the others a string,
// hence the two calls.
bool OlmFail(int32_t msgId, const char* argument)
{
    if (msgId == OLM_MSG_RUN_FAILED) Msg_Print(MSGF_ERROR | MSGF_BOX, msgId, -1);
    else Msg_Print(MSGF_ERROR | MSGF_BOX, msgId, argument);
    Job_Free();
    return false;
}

}  // namespace

void Olm_InstallHooks(const OlmidHooks& hooks)
{
    // A null hook leaves the one installed earlier in place.
    if (hooks.postAnalysisExit) s_olmHooks.postAnalysisExit = hooks.postAnalysisExit;
}

// Runs the solver on the deck and waits for it. deckPath is also an output: it must hold
// FILE_MAX_PATH characters and gets the ".RES" name once the command file is written, even when a
// later step fails.
bool Olm_StartSolver(char* deckPath)
{
    char deck[FILE_MAX_PATH];
    Txt_CopyBounded(deck, deckPath, sizeof deck);
    File_FullPath(deck);
    AnalysisJobRecord* record = Job_Create();
    if (record == nullptr) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, OLM_MSG_RUN_FAILED, -1);
        return false;
    }
    record->runKind = PROG_OLMID;
    Txt_CopyBounded(record->jobPath, deck, JOB_PATH_CHARS);
    record->window = 0;
    const std::string out = OlmWithExtension(deck, ".OUT");
    const std::string res = OlmWithExtension(deck, ".RES");
    if (!OlmWriteCommandFile(deck, out, res)) return OlmFail(OLM_MSG_RUN_FAILED, nullptr);
    Txt_CopyBounded(record->resultsPath, res.c_str(), JOB_PATH_CHARS);
    Txt_CopyBounded(deckPath, res.c_str(), FILE_MAX_PATH);

    // Looked up after the command file is written, so QLSTART is there even when no solver is set.
    const char* program = std::getenv(OLM_PROGRAM_VARIABLE);
    if (program == nullptr || program[0] == '\0') return OlmFail(MSG_NO_SOLVER, OLM_PROGRAM_VARIABLE);
    // Only an absolute path to an executable file is started, and never through a shell.
    if (!Deck_ProgramUsable(program)) return OlmFail(MSG_NO_SOLVER, program);
    OlmCopyFigval(program);
    // Results left by an earlier run must not be read as this run's.
    const std::string lower = OlmWithExtension(deck, ".res");
    std::remove(lower.c_str());
    std::remove(res.c_str());
    // Taken after the old results are removed and before the launch, so that OlmFreshResults
    // accepts only files written from here on.
    const time_t start = std::time(nullptr);
    Msg_Print(MSGF_HILITE, MSG_STARTING, program);
    const char* argv[] = {program, nullptr};
    // Starts as a failure value, so a run that reports no exit code does not pass as a success.
    int32_t exitCode = -1;
    if (!File_RunProgram(argv, FILE_RUN_WAIT, "Olmid Solver", &exitCode)) return OlmFail(MSG_NO_SOLVER, program);
    if (exitCode != 0) {
        Msg_Print(MSGF_ERROR, MSG_SOLVER_EXIT, (long)exitCode);
        Job_Free();
        return false;
    }
    std::string found;
    if (!OlmFreshResults(deck, start, &found)) return OlmFail(MSG_NO_RESULTS, lower.c_str());
    // The job is fetched anew after the wait instead of using the earlier pointer; when none is
    // pending the start ends without a message.
    record = Job_Pending();
    if (record == nullptr) return false;
    Txt_CopyBounded(record->jobPath, res.c_str(), JOB_PATH_CHARS);
    record->runKind = PROG_OLMID;
    record->byMessage = 1;
    // The name really found, ".res" or ".RES", while jobPath and deckPath carry the ".RES" form.
    Txt_CopyBounded(record->resultsPath, found.c_str(), JOB_PATH_CHARS);
    record->window = 0;
    if (s_olmHooks.postAnalysisExit) s_olmHooks.postAnalysisExit(1);
    return true;
}

bool Olm_RunSolver(HWND owner)
{
    // Full size because Olm_StartSolver writes the results name back into it. A cancelled choice
    // returns before any job is created.
    char path[FILE_MAX_PATH] = "*.inp";
    if (!IfacePrompt_ChooseFile(owner, path, "*.inp", OLM_STR_ANALYZE, OLM_STR_PROGRAM, OLM_STR_DECK_FILTER,
                                IFACE_FILE_OPEN | IFACE_FILE_MUST_EXIST, nullptr, nullptr))
        return false;
    return Olm_StartSolver(path);
}
