// Combination of the loads a deck-mode expansion put on one node: forces, moments and scalar loads
// are summed, enforced motions must agree, loads with different phases or functions stay apart.
// No state beyond one call.
#pragma once
#include <cstdint>

// True when every step succeeded.
bool Expand_CombineNodalLoads(int32_t loadSet);
