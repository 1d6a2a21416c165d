// Dialogs with nobody to answer them: a run without a display, or a program file with no input
// left. The dialog is answered Cancel, a line on standard error names it, and the run remembers
// it so that its exit status can say so. Dialogs and message boxes of the window layer are noted
// by the layer itself (Win_ExitStatus); this serves questions asked outside it.
#pragma once
#include <cstdint>

constexpr int32_t DLG_ANSWER_CANCEL = 2;

// Names the dialog on standard error and counts it; returns the Cancel answer.
int32_t Dlg_AnswerUnattended(const char* dialogName);
// How many dialogs were answered this way since the last reset.
int32_t Dlg_UnattendedCount();
void Dlg_ResetUnattended();
