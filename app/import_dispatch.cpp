// The import dispatch's checks before reading.
#include "app/import_dispatch.h"

#include "core/msg/message_output.h"
#include "core/util/file_util.h"

namespace {
bool CanRead(const char* file)
{
    FileHandle h = File_Open(file, false, false);
    if (h == FILE_INVALID_HANDLE) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, 10004, file, Txt_SystemErrorText());
        return false;
    }
    File_Close(h);
    return true;
}
}  // namespace

bool App_ReadModelCmd(int32_t, const char* file) { return CanRead(file); }
bool App_ReadResultsCmd(int32_t, const char* file) { return CanRead(file); }
bool App_ImportGeometryCmd(const char* file, const char*, int32_t) { return CanRead(file); }
void App_FreeAnalysisJob() {}
void App_OnAnalysisExit(WPARAM, LPARAM) { App_FreeAnalysisJob(); }
