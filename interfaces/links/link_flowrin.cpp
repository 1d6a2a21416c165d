// The Flowrin link: the model as a neutral file (program code 28), Flowrin started on it and
// waited for, and its neutral results file (".trk" beside the input) read back after the run.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/analysis_codes.h"
#include "core/analysis_job.h"
#include "core/msg/message_ask.h"
#include "core/msg/message_output.h"
#include "core/util/file_util.h"
#include "interfaces/deck/deck_run.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/links/link_internal.h"
#include "interfaces/links/links.h"
#include "interfaces/links/links_messages.h"
#include "interfaces/neutral/neutral_file.h"
#include "platform/win/win_defs.h"

char Flow_WriteDeck(int32_t analysisType, uint8_t* changed, uint8_t run)
{
    if (!Link_AskTranslate()) {
        Link_ReportErrors();
        return 0;
    }
    char path[FILE_MAX_PATH] = "";
    bool fromDialog = false;
    if (!Link_ChooseNeutralPath(run != 0, "CFD", LINK_STR_FLOWRIN, path, &fromDialog)) return 0;
    const bool written = Neu_Write(analysisType, PROG_FLOWRIN, changed, true, path);
    const bool reported = Msg_ErrorOccurred();  // the neutral writer's own box said so
    // Only a neutral file written to its end goes to Flowrin.
    if (written) Flow_RunSolver(path, run, analysisType);
    if (!reported) Link_ReportErrors();
    return written ? 1 : 0;
}

bool Flow_RunSolver(const char* neutralPath, uint8_t run, int32_t)
{
    const char* folder = std::getenv("FLOWRINDIR");
    if (folder == nullptr) return false;
    const std::string program = std::string(folder) + "/flowrin.exe";
    // An export asks before the start; a missing program is reported by the start itself.
    if (run == 0 && Deck_ProgramUsable(program.c_str()) && Msg_Ask(MB_YESNO, MSG_ASK_BEGIN_SOLUTION) != 1)
        return false;
    char stem[FILE_MAX_PATH], results[FILE_MAX_PATH];
    if (!Link_StemAndResults(neutralPath, ".trk", stem, results)) return false;
    std::vector<std::string> argv = {program, stem};
    if (Link_Hooks().kzwEdition && Link_Hooks().kzwEdition()) argv.push_back("-kzw");
    Link_RunAndWait(std::move(argv), "Flowrin", stem, results, 27);
    return false;
}

bool Flow_ReadResultsAfterRun(int32_t status, int32_t)
{
    if (status == 0) {
        Msg_Print(MSGF_ERROR, MSG_NOT_COMPLETE);
        return false;
    }
    const AnalysisJobRecord* job = Job_Pending();
    if (job == nullptr) return false;
    if (status != 1) {
        Msg_Print(0, MSG_WAITING_RESULTS, static_cast<long>(status));
        return false;
    }
    char results[JOB_PATH_CHARS];
    std::snprintf(results, sizeof results, "%s", job->resultsPath);
    return Neu_Read(results, true, PROG_FLOWRIN, false);
}
