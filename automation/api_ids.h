// The range of entity, set and list IDs the script and message interfaces accept.
#pragma once
#include <cstdint>

#include "core/record_address.h"

inline bool Api_IdOk(int32_t id) { return id >= ID_MIN && id <= ID_MAX; }
