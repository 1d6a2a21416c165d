// BASIC scripts: the checks before a run.
#include "automation/basic_script.h"

#include "core/msg/message_output.h"
#include "core/util/file_util.h"

bool Basic_RunScript(const char* file)
{
    FileHandle h = File_Open(file, false, false);
    if (h == FILE_INVALID_HANDLE) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, 10004, file, Txt_SystemErrorText());
        return false;
    }
    File_Close(h);
    return true;
}

uint8_t Basic_ScriptFromMessages(WPARAM, LPARAM) { return 0; }
