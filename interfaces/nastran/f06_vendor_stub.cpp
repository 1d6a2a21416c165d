// The vendor-word binary results reader the listing reader hands files to, until it is built: it
// says that the command is not available yet.
#include "core/msg/message_output.h"
#include "interfaces/nastran/nas_f06.h"

namespace {
constexpr int32_t MSG_UNAVAILABLE = 10883;  // "Command Not Currently Available."
}

void Nas_ReadBinaryResultsFile(const char*) { Msg_Print(MSGF_ERROR, MSG_UNAVAILABLE); }
