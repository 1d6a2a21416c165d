// Text split into its lines in place: carriage returns dropped, each line feed a line end.
#pragma once
#include <cstdint>

// text: NUL-terminated, changed in place (the lines follow one another, each ended by a NUL).
// The number of lines; 0 for an empty or blank text. A text ending with LF has an empty last line.
int32_t View_SplitTextLines(char* text);
