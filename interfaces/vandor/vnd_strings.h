// The strings the Vandor command-file writer and reader share: the program's name and the file
// dialog's filter.
#pragma once
#include <cstdint>

enum : int32_t {
    VND_STR_VANDOR = 20421,
    VND_STR_FILTER = 21322,
};
