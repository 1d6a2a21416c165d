// Message output: every user-visible report goes through Msg_Print (a message by number),
// Msg_PrintId and Msg_PrintText. Lines go to the messages window, the history ring and,
// without a display, to standard output.
#pragma once
#include <cstdint>

enum : int32_t {
    MSGF_HILITE = 0x10,
    MSGF_WARNING = 0x20,
    MSGF_ERROR = 0x40,
    MSGF_REVERSE = 0x80,
    MSGF_NEWLINE = 0x100,
    MSGF_BOX = 0x100,
    MSGF_SYSTEM_BOX = 0x200,
    MSGF_REPAINT = 0x2000,
};

// Prints string resource msgId formatted with the printf-style arguments, on a new line.
void Msg_Print(int32_t flags, int32_t msgId, ...);
