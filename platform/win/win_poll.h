// Poll sources of the window layer: file descriptors (sockets) whose input the message loops
// service between messages, on the one thread, in every loop (the main one and every modal one).
// A source may keep a run waiting: while one such source exists, no input left is not the end.
#pragma once
#include <cstdint>

// Called when fd is readable or hung up.
typedef void (*WinPollFn)(int fd, void* user);

// Adds or replaces the source of fd; false when fd is negative or the table is full.
bool Win_AddPollSource(int fd, WinPollFn fn, void* user, bool keepsAlive);
void Win_RemovePollSource(int fd);
// Polls every source for at most timeoutMs (0: a look only; negative: without limit) and calls
// those that are ready; the number called.
int32_t Win_ServicePollSources(int32_t timeoutMs);
bool Win_HasPollSources();
// Whether a source that keeps the run waiting exists.
bool Win_PollKeepsAlive();
// Something else that keeps a run without a display waiting (programs it started and left
// running); null: nothing.
void Win_SetKeepAliveHook(bool (*keepAlive)());
bool Win_KeepAlive();  // a keeping source, or the hook's answer
void Win_PollReset();
