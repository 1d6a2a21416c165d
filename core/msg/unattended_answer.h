// Questions with nobody to answer them, the default answer of the message service: a run without
// a display, or a program file with no input left. Core's questions (Model_Ask, the write-failure
// question) go to the hook a subsystem installs and come here when none is installed. The dialog
// is answered Cancel, a line on standard error names it, and the run remembers it so that its
// exit status can say so. Dialogs and boxes of the window layer are noted by the layer itself.
#pragma once
#include <cstdint>

constexpr int32_t MSG_ANSWER_CANCEL = 2;

// Names the dialog on standard error and counts it; returns the Cancel answer.
int32_t Msg_AnswerUnattended(const char* dialogName);
// How many dialogs were answered this way since the last reset.
int32_t Msg_UnattendedCount();
void Msg_ResetUnattended();
