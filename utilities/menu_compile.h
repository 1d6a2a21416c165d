// The menu compiler: a user menu text into the bytes of a user menu file ("oem*.zub"): its lines
// trimmed, blank ones dropped, each kept one followed by a NUL, the body obscured for the reader.
#pragma once
#include <string>

// False (file untouched, error saying which line and why) for a text the program's reader would
// cut or refuse: a line longer than the reader's statement room, an entry's command text beyond
// its room, a NUL inside a line, more lines than a 32-bit count holds.
bool Menu_CompileText(const std::string& text, std::string* file, std::string* error);
