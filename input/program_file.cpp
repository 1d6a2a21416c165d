// Program files: the checks before playback.
#include "input/program_file.h"

#include <cstdio>

#include "app/messages/message_output.h"
#include "core/util/file_util.h"

namespace {
struct ProgramFileState {
    char lastFile[FILE_MAX_PATH];
};
ProgramFileState s_prg;
}  // namespace

bool Prg_RunCommand(HWND, const char* file)
{
    FileHandle h = File_Open(file, false, false);
    if (h == FILE_INVALID_HANDLE) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, 10004, file, Txt_SystemErrorText());
        return false;
    }
    File_Close(h);
    std::snprintf(s_prg.lastFile, sizeof s_prg.lastFile, "%s", file);
    return true;
}

void Prg_Stop(bool) {}
const char* Prg_LastFile() { return s_prg.lastFile; }
void Prg_Reset() { s_prg = ProgramFileState{}; }
