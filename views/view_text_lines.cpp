// Text lines of notes, listings and view texts.
#include "views/view_text_lines.h"

int32_t View_SplitTextLines(char* text)
{
    if (text == nullptr) return 0;
    bool blank = true;
    for (const char* p = text; *p != 0; p++)
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') blank = false;
    if (blank) return 0;
    int32_t lines = 1;
    // The write position never passes the read position, since each character read stores at most
    // one. "A\r\nB" becomes A, NUL, B, NUL and counts 2 lines.
    char* out = text;
    for (const char* p = text; *p != 0; p++) {
        if (*p == '\r') continue;
        if (*p == '\n') {
            *out++ = 0;
            lines++;
        } else {
            *out++ = *p;
        }
    }
    *out = 0;
    return lines;
}
