// Solver messages found in a printed-output file (warnings, information, fatal errors): scratch
// records of the model (type 93) kept while one read runs, then reviewed in the Message Review
// dialogs, with the lines that follow each message read again from the file, and dropped.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/win_defs.h"

enum : int32_t { OUT_SOLVER_WARNING = 1, OUT_SOLVER_INFORMATION = 2, OUT_SOLVER_FATAL = 3 };

// Drops every stored message.
void Out_ClearMessages();
// Stores the line the line reader delivered last under its category, with the file offset where
// that line began. The result is the record write's.
bool Out_StoreMessage(int32_t category, const char* line);

// The number of messages stored in a category (the highest key of its set).
int32_t Out_MessageCount(int32_t category);
// Message i (0 up) in review order (warnings, information, fatal; each in storing order): its
// category, file offset and text (160 bytes). False past the end.
bool Out_GetMessage(int32_t i, int32_t* category, int64_t* offset, char* text);
// The n lines of the file from the start of message index's line (fewer at the end of the file),
// read through the line reader that still holds the file. False for no such message.
bool Out_MessageDetails(int32_t index, int32_t lines, std::vector<std::string>* out);
// The help context of a message text: the number of its first run of decimal digits, 0 when none.
int32_t Out_MessageHelpContext(const char* text);
