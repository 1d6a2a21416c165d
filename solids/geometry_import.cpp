// Geometry file imports: the checks before reading.
#include "solids/geometry_import.h"

#include "core/msg/message_output.h"
#include "core/util/file_util.h"

namespace {
// Tests whether an IGES file can be opened by opening and at once closing it, and reports a
// failure with the system's error text.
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

bool Iges_Import(const char* file) { return CanRead(file); }
