// Text the deck writers put on one deck line: titles, names and paths with their control
// characters blanked, so that no text can break a card or a command.
#pragma once

// Turns every control character of the NUL-terminated text (below 0x20, and 0x7f) into a blank.
void Deck_CleanText(char* text);

// One line of the model's notes written to the open deck as a line of its own: its first 255
// characters, control characters blanked. The writers hand it to their model-notes hook.
void Deck_WriteNoteLine(const char* line);
