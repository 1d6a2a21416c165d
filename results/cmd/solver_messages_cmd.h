// Commands and dialogs declared apart from the model header
// results/solver_messages.h: menu commands, selections and dialog procedures of this folder.
#pragma once
#include <cstdint>

#include "results/solver_messages.h"
#include "platform/win/win_defs.h"

// With no message: message 10716. Otherwise the summary dialog 277 and, on "Sh&ow Details...",
// the details dialog 272 over the file still open in the line reader. Every message record is
// dropped at the end. A non-zero hideHelp hides the details dialog's "&Help".
void Out_ReviewMessagesCmd(HWND parent, int32_t hideHelp);
// Installed by the shell: opens the analysis help at a context number.
void Out_SetHelpHook(int32_t (*showAnalysisHelp)(int32_t context));
void Out_SolverMessagesReset();
