// Starting a solver on a finished deck; see deck_run.h.
#include "interfaces/deck/deck_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "core/analysis_job.h"
#include "core/msg/message_output.h"
#include "core/util/file_util.h"
#include "core/util/txt_format.h"
#include "interfaces/interfaces_messages.h"

namespace {

constexpr size_t PATH_LIMIT = 260;

}  // namespace

bool Deck_ProgramUsable(const char* path)
{
    struct stat st;
    return path != nullptr && path[0] == '/' && std::strlen(path) < PATH_LIMIT && stat(path, &st) == 0 &&
           S_ISREG(st.st_mode) && access(path, X_OK) == 0;
}

bool Deck_SplitWords(const char* text, std::vector<std::string>* words)
{
    if (text == nullptr) return true;
    for (const char* p = text; *p; ++p)
        if (static_cast<unsigned char>(*p) < 0x20 && *p != '\t') return false;
    std::vector<std::string> out;
    std::string word;
    bool inWord = false, quoted = false;
    for (const char* p = text; *p; ++p) {
        if (*p == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (*p == ' ' || *p == '\t')) {
            if (inWord) out.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += *p;
            inWord = true;
        }
    }
    if (inWord) out.push_back(word);
    for (std::string& w : out) words->push_back(std::move(w));
    return true;
}

bool Deck_RunSolver(const DeckSolverRun& run)
{
    if (run.argv.empty() || !Deck_ProgramUsable(run.argv[0].c_str())) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_SOLVER, run.argv.empty() ? "" : run.argv[0].c_str());
        return false;
    }
    // A results file left from an earlier run must not be read as this run's.
    std::remove(run.resultsPath);
    std::vector<const char*> argv;
    for (const std::string& w : run.argv) argv.push_back(w.c_str());
    argv.push_back(nullptr);
    Msg_Print(MSGF_HILITE, MSG_STARTING, run.argv[0].c_str());
    int32_t exitCode = -1;
    if (!File_RunProgram(argv.data(), FILE_RUN_WAIT, run.title, &exitCode)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_SOLVER, run.argv[0].c_str());
        return false;
    }
    const bool exitOk = exitCode >= 0 && exitCode < 31 && (run.okExitCodes & (1 << exitCode)) != 0;
    if (!exitOk) {
        Msg_Print(MSGF_ERROR, MSG_SOLVER_EXIT, static_cast<long>(exitCode));
        return false;
    }
    struct stat rs;
    if (stat(run.resultsPath, &rs) != 0) {
        Msg_Print(MSGF_ERROR, MSG_NO_RESULTS, run.resultsPath);
        return false;
    }
    AnalysisJobRecord* record = Job_Create();
    if (record == nullptr) return false;
    record->runKind = run.runKind;
    char absolute[PATH_LIMIT + 8];
    Txt_CopyBounded(absolute, run.deckPath, sizeof absolute);
    File_FullPath(absolute);
    Txt_CopyBounded(record->jobPath, absolute, JOB_PATH_CHARS);
    Txt_CopyBounded(absolute, run.resultsPath, sizeof absolute);
    File_FullPath(absolute);
    Txt_CopyBounded(record->resultsPath, absolute, JOB_PATH_CHARS);
    record->window = 0;
    record->byMessage = 1;
    if (run.postAnalysisExit) run.postAnalysisExit(1);
    return true;
}

bool Deck_StartSolver(const std::vector<std::string>& argv, const char* title, bool* startFailed)
{
    if (startFailed) *startFailed = false;
    if (argv.empty() || !Deck_ProgramUsable(argv[0].c_str())) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_SOLVER, argv.empty() ? "" : argv[0].c_str());
        return false;
    }
    std::vector<const char*> words;
    for (const std::string& w : argv) words.push_back(w.c_str());
    words.push_back(nullptr);
    Msg_Print(MSGF_HILITE, MSG_STARTING, argv[0].c_str());
    if (!File_RunProgram(words.data(), FILE_RUN_NOWAIT, title, nullptr)) {
        if (startFailed) *startFailed = true;
        return false;
    }
    return true;
}
