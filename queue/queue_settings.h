// The queue programs' settings in "Welk.ini": the client's section "WelkClient" with its 25 server
// sections, the server's section "WelkServer" with its 50 command lines, and the scrambled form of
// an FTP password. Values outside their ranges read as their defaults, with a line on stderr.
#pragma once
#include <cstddef>
#include <cstdint>

bool Queue_ReadClientSettings();   // ends by reading the active server's queue file afresh
bool Queue_WriteClientSettings();  // false when the file could not be written (it is then unchanged)
bool Queue_ReadServerSettings();   // ends by loading the queue file (Queue_LoadQueueFile)
bool Queue_WriteServerSettings();  // ends by writing the queue file

// unscramble true: a stored value to the password; false: a password to its stored value (two
// lowercase hexadecimal digits a character). The result is cut to outSize - 1 characters.
void Queue_ScramblePassword(const char* input, char* out, size_t outSize, bool unscramble);
