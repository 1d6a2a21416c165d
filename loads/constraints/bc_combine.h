// Model > Constraint > Combine...: merging whole constraint sets into one target set.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// Combines the source set into the target: nodal constraints and constraints on geometry merged
// (Combine: the target's DOFs kept as well; overwrite: the source's replace them), equations added
// after the target's last. False for a source equal to the target or at the first failed write.
bool Bc_CombineSets(int32_t source, int32_t target, bool overwrite);
