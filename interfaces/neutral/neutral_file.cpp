// The neutral file's checks before reading and writing.
#include "interfaces/neutral/neutral_file.h"

#include "core/msg/message_output.h"
#include "core/util/file_util.h"

bool Neu_Read(int32_t, const char* file)
{
    FileHandle h = File_Open(file, false, false);
    if (h == FILE_INVALID_HANDLE) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, 10004, file, Txt_SystemErrorText());
        return false;
    }
    File_Close(h);
    return true;
}

bool Neu_Write(int32_t, const char*) { return false; }
