// Results after a NASTRAN run the program started: by the run's status, the printed output (JEL
// and KZW dialects) or the neutral file (NE/Nastran) named in the pending job record is read
// without asking for the file.
#include "core/analysis_codes.h"
#include "core/analysis_job.h"
#include "core/msg/message_output.h"
#include "core/msg/message_ask.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/nastran/nas_f06.h"
#include "interfaces/neutral/neutral_file.h"
#include "platform/win/win_defs.h"

namespace {

enum class AfterRunReader { JEL, KZW, NE };

void ReadResults(AfterRunReader reader, const char* path)
{
    uint8_t unattended = 1;
    switch (reader) {
    case AfterRunReader::JEL: Nas_ReadF06(&unattended, PROG_JEL_NASTRAN, path); break;
    case AfterRunReader::KZW: Nas_ReadF06(&unattended, PROG_KZW_NASTRAN, path); break;
    case AfterRunReader::NE: Neu_Read(path, true, PROG_NE_NASTRAN, true); break;
    }
}

bool LoadAfterRun(AfterRunReader reader, int32_t status)
{
    if (status == 0) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NOT_COMPLETE);
        return false;
    }
    const AnalysisJobRecord* job = Job_Pending();
    if (job == nullptr) return false;
    char path[JOB_PATH_CHARS + 1] = {};
    for (int32_t i = 0; i < JOB_PATH_CHARS && job->resultsPath[i] != '\0'; ++i) path[i] = job->resultsPath[i];
    switch (status) {
    case 1: ReadResults(reader, path); break;
    case 2:
        if (Msg_Ask(MB_YESNO, MSG_ANALYSIS_WARNINGS) == 1) ReadResults(reader, path);
        break;
    case 3: Msg_Print(MSGF_HILITE, MSG_DATA_CHECK); break;
    default: Msg_Print(MSGF_HILITE, MSG_WAITING_RESULTS, static_cast<long>(status)); break;
    }
    return true;
}

}  // namespace

bool Nas_LoadJelResultsAfterRun(int32_t status) { return LoadAfterRun(AfterRunReader::JEL, status); }
bool Nas_LoadKzwResultsAfterRun(int32_t status) { return LoadAfterRun(AfterRunReader::KZW, status); }
bool Nas_LoadNeResultsAfterRun(int32_t status) { return LoadAfterRun(AfterRunReader::NE, status); }
