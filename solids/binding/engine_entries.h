// A bound engine's entry of an ordinal as its function type, of the current engine or of the
// first one; null when not bound.
#pragma once
#include <cstdint>

#include "solids/binding/engine_binding.h"

// The current engine's entry of an ordinal as its function type; null when not bound.
template <class F> F KernelEntry(int32_t ordinal)
{
    return reinterpret_cast<F>(Kernel_EngineEntry(Kernel_Selected(), ordinal));
}
// The first engine's entry of an ordinal as its function type; null when not bound.
template <class F> F KernelFirstEngineEntry(int32_t ordinal)
{
    return reinterpret_cast<F>(Kernel_EngineEntry(0, ordinal));
}
