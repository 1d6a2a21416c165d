// Solver messages found in a results listing (warnings, information, fatal errors): kept while a
// read runs, then shown and dropped. Kept in memory; the message records and their review dialog
// take this place later.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

enum : int32_t { OUT_SOLVER_WARNING = 1, OUT_SOLVER_INFORMATION = 2, OUT_SOLVER_FATAL = 3 };

// Drops every stored message.
void Out_ClearMessages();
// Stores one message line of the given kind with its position (1 up) in the order of storing.
bool Out_StoreMessage(int32_t kind, const char* line);
// Shows the stored messages (10716 when there are none) in the messages window, then drops them.
void Out_ReviewMessagesCmd(HWND parent, int32_t programCode);

int32_t Out_MessageCount();
// The kind and text of message i (0 up); false past the end.
bool Out_GetMessage(int32_t i, int32_t* kind, const char** line);
void Out_SolverMessagesReset();
