// The messages of load sets.
#pragma once
#include <cstdint>
#include "core/msg/strings_common.h"
