// Text on one deck line (see the header).
#include "interfaces/deck/deck_text.h"

void Deck_CleanText(char* text)
{
    for (char* c = text; *c != '\0'; ++c)
        if (static_cast<unsigned char>(*c) < 0x20 || *c == 0x7f) *c = ' ';
}
