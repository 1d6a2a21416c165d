// Results after a NASTRAN run the program started: by the run's status, the printed output (JEL
// and KZW dialects) or the neutral file (NE/Nastran) named in the pending job record is read
// without asking for the file. The answer is false when a read ran and failed (the caller then
// takes back what it made) or there was nothing to read.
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

bool ReadResults(AfterRunReader reader, const char* path)
{
    uint8_t unattended = 1;
    switch (reader) {
    case AfterRunReader::JEL: return Nas_ReadF06(&unattended, PROG_JEL_NASTRAN, path);
    case AfterRunReader::KZW: return Nas_ReadF06(&unattended, PROG_KZW_NASTRAN, path);
    case AfterRunReader::NE: return Neu_Read(path, true, PROG_NE_NASTRAN, true);
    }
    return false;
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
    case 1: return ReadResults(reader, path);
    case 2:
        if (Msg_Ask(MB_YESNO, MSG_ANALYSIS_WARNINGS) == 1) return ReadResults(reader, path);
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
