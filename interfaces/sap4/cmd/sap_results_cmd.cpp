// The SAP4 readers' commands: the file dialog and the question to begin around
// Sap_ReadResultsFile, the corner output question that closes every reading, the reading of the
// pending job's results when the solver reports its completion, and the deck chosen for import.
#include "interfaces/sap4/cmd/sap_results_cmd.h"

#include <cstring>

#include "core/analysis_job.h"
#include "core/msg/message_ask.h"
#include "core/msg/message_output.h"
#include "core/msg/strings_common.h"
#include "core/shell.h"
#include "core/util/file_util.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/sap4/sap_messages.h"
#include "interfaces/sap4/sap_reader.h"
#include "interfaces/sap4/sap_results.h"
#include "platform/win/win_defs.h"
#include "results/cmd/output_commands.h"

namespace {

bool SapResCmd_Confirm(const char* path) { return Msg_Ask(MB_YESNO, MSG_BEGIN_READING, path) == 1; }

}  // namespace

bool Sap_ReadResults(uint8_t pathGiven, const char* path)
{
    SapResultsStatus status = SAP_RESULTS_NOT_OPENED;
    if (pathGiven != 0) {
        status = Sap_ReadResultsFile(path, nullptr);
        if (status == SAP_RESULTS_NOT_OPENED) {
            // A named file that cannot be opened (a run that left none) is no reading.
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, path != nullptr ? path : "",
                      Txt_SystemErrorText());
            return false;
        }
    } else {
        char chosen[FILE_MAX_PATH] = "";
        for (;;) {
            if (!IfacePrompt_ChooseFile(Shell_MainWindow(), chosen, "*.011", STR_READ_OUTPUT_FROM, SAP_STR_LABEL,
                                        SAP_STR_RESULTS_FILTER, IFACE_FILE_OPEN | IFACE_FILE_MUST_EXIST, nullptr,
                                        nullptr))
                break;
            status = Sap_ReadResultsFile(chosen, SapResCmd_Confirm);
            if (status != SAP_RESULTS_DECLINED) break;
        }
    }
    // A file that stopped part-way is not read: its sets are taken back by the caller, so the
    // corner question is not asked for them.
    if (status == SAP_RESULTS_STOPPED) return false;
    if (Msg_Ask(MB_YESNO, SAP_MSG_ASK_CORNERS) == 1) Out_CornerOutputCmd(1);
    return true;
}

bool Sap_ReadResultsAfterRun(int32_t completionCode)
{
    if (completionCode == 0) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NOT_COMPLETE);
        return false;
    }
    const AnalysisJobRecord* job = Job_Pending();
    if (job == nullptr) return false;
    char path[JOB_PATH_CHARS + 1] = {};
    std::memcpy(path, job->resultsPath, JOB_PATH_CHARS);
    switch (completionCode) {
    case 1: return Sap_ReadResults(1, path);
    case 2:
        if (Msg_Ask(MB_YESNO, MSG_ANALYSIS_WARNINGS) != 0) return Sap_ReadResults(1, path);
        break;
    case 3: Msg_Print(MSGF_HILITE, MSG_DATA_CHECK); break;
    default: Msg_Print(MSGF_HILITE, MSG_WAITING_RESULTS, static_cast<long>(completionCode)); break;
    }
    return true;
}

void Sap_ReadModel(const char* path)
{
    char chosen[FILE_MAX_PATH] = "";
    if (path != nullptr && path[0] != '\0') {
        Sap_ReadModelFile(path);
        return;
    }
    if (!IfacePrompt_ChooseFile(Shell_MainWindow(), chosen, "*.SAP", STR_READ_MODEL_FROM, SAP_STR_LABEL, SAP_STR_FILTER,
                                IFACE_FILE_OPEN | IFACE_FILE_MUST_EXIST, nullptr, nullptr))
        return;
    Sap_ReadModelFile(chosen);
}
