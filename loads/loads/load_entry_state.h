// The working block of the load command: the kind being entered and the filters of its kind list.
// The command that fills the rest of the block owns it; the kind list reads these fields.
#pragma once
#include <cstdint>

struct LoadEntryState {
    int32_t kind;        // the kind the block works on
    bool pairFlag;       // the list offers only kinds paired with kind
    bool sameKindFlag;   // the list offers only kind itself
};
