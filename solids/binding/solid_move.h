// Moving solids in place: each listed solid's body is moved or turned in its engine (points and
// lengths divided by the body's own scale factor) and saved again, so that its program points,
// curves and surfaces follow, then faceted again. Lists are DBT_ID_BITS lists of solid IDs.
#pragma once
#include <cstdint>

// Moves the listed solids by length along the direction (normalised here). True when at least
// one body moved.
bool Kernel_TranslateSolid(int32_t list, double dx, double dy, double dz, double length);
// Turns the listed solids by angle degrees about the axis through base.
bool Kernel_RotateSolid(int32_t list, const double base[3], const double axis[3], double angle);
