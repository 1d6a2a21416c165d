// Questions to the user: a message of the string table, formatted, in a message box with the
// program caption. Without anybody to answer, the window layer answers Cancel (No without one).
#pragma once
#include <cstdint>

// style: the box's buttons, icon, default button and modality (MB_YESNO, MB_YESNOCANCEL, ...).
// 1 for OK or Yes, 0 for No or Abort, -1 for Cancel, Retry, Ignore and anything else. While a
// program file is recorded the answer is written as "#OPT(PUSH)", "#OPT(Y)", "#OPT(N)" or
// "#OPT(Esc)"; Abort, Retry and Ignore as "#OPT(A)", "#OPT(R)" and "#OPT(I)" (their hot keys).
int32_t Msg_Ask(uint32_t style, int32_t msgId, ...);
// The same for a ready text under a caption of the caller's (null or empty: the program caption).
int32_t Msg_AskText(uint32_t style, const char* caption, const char* text);

// Questions being asked, and whether a question box is on the screen (a program file's player
// answers only then).
int32_t Msg_AskDepth();
bool Msg_AskUp();
