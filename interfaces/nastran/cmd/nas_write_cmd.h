// The NASTRAN writer's command: the deck file asked for (or numbered for an analysis run), the
// deck written through the Analysis Control or the step-by-step dialogs, and the solver started on
// a complete deck. The deck text itself comes from the writer (nastran_writer.h).
#pragma once
#include <cstdint>

// The one entry of the writer: prepares the state, asks for the deck file, writes the deck through
// the Analysis Control dialog (KZW and JEL) or in one go, closes it and starts the solver when
// asked and the deck is complete. Outcome is reported in the messages window.
void Nas_WriteModel(int32_t analysisType, int32_t programCode, uint8_t* changeFlags, bool runRequested,
                    uint8_t* handedToShell);
// Whether the last Nas_WriteModel wrote its deck to the end (false when it was cancelled or failed).
bool Nas_LastDeckComplete();
// Why the last Nas_WriteModel did not complete its deck, in words for a tool's message; empty when
// it did.
const char* Nas_LastDeckCause();
// Whether the last Nas_WriteModel, leaving no deck, said why itself ("No deck was written: ...").
bool Nas_LastDeckCauseSaid();
