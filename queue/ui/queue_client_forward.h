// One client per user: the first client listens on its socket in the user's private IPC folder
// (peers of another user are refused); a later client hands its command line over and ends. The
// text arrives in the first client's window as the "TARKO_COMMAND_LINE" message sequence.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/win/win_defs.h"

constexpr size_t QUEUE_FORWARD_BUFFER = 620;  // the receiving buffer, closing NUL included

// The command line after the program name as one text; an argument holding a blank is quoted.
std::string Queue_CommandLineText(int argc, char** argv);
// True when a running client took the text (this one then ends); *taker: its process id.
bool Queue_ForwardToRunningClient(const std::string& text, int32_t* taker = nullptr);
// Starts listening for the window; false (with a line on stderr) when the socket cannot be made.
bool Queue_ListenForForwarding(HWND window);
void Queue_StopListening();
UINT Queue_CommandLineMessage();  // the registered "TARKO_COMMAND_LINE"
// One character of a forwarded text (index 0 starts it, character 0 ends it); at the end the
// text is taken as the hand-over and Submit is posted to window (0: none). True when a hand-over
// was taken.
bool Queue_OnForwardedChar(HWND window, WPARAM index, LPARAM character);
// "handle code file": false for a text with fewer than two blanks.
bool Queue_ParseHandOver(const char* text, int32_t* handle, int32_t* code, char* file, size_t fileSize);
