// The state of one Brantor model read; reset at the start of every read and by tests.
#include <cstring>

#include "interfaces/brantor/brantor.h"

BrtReadState g_BrtRead;

void BrtReadState_Reset()
{
    std::memset(&g_BrtRead, 0, sizeof g_BrtRead);
    g_BrtRead.ok = 1;
    g_BrtRead.gravity = BRT_DEFAULT_GRAVITY;
    g_BrtRead.askElbow = 1;
    for (int32_t k = 0; k < BRT_FAMILIES; ++k) g_BrtRead.familyMin[k] = BRT_NO_ID;
}
