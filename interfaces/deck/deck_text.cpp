// Text on one deck line (see the header).
#include "interfaces/deck/deck_text.h"

#include "core/util/deck_output.h"
#include "core/util/txt_format.h"

void Deck_CleanText(char* text)
{
    for (char* c = text; *c != '\0'; ++c)
        if (static_cast<unsigned char>(*c) < 0x20 || *c == 0x7f) *c = ' ';
}

void Deck_WriteNoteLine(const char* line)
{
    char clean[256];
    Txt_CopyBounded(clean, line, sizeof clean);
    Deck_CleanText(clean);
    OutFile_Printf("%s\n", clean);
}
