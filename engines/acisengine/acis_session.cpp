// The second engine's session: not built yet, so its start refuses and the program never keeps it
// loaded. Defined with the entry's own signature so that the call through the bound table matches.
#include <cstdint>

extern "C" __attribute__((visibility("default"))) bool Solid_Start(uint8_t* rollback, uint8_t journal)
{
    (void)rollback;
    (void)journal;
    return false;
}
