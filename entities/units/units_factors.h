// Unit conversion factors: the table of six base factors and 26 derived ones (each a multiplier
// and an offset), their derivation, inversion and the conversion factor file (*.CF). The table
// lives only while the conversion command runs.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

constexpr int32_t UNITS_BASE = 6, UNITS_DERIVED = 26, UNITS_TABLE_SIZE = 64;
enum : int32_t { UNIT_L = 0, UNIT_F = 1, UNIT_T = 2, UNIT_M = 3, UNIT_TEMP = 4, UNIT_E = 5 };
// Derived entries.
enum : int32_t {
    UD_LENGTH = 0,
    UD_AREA,
    UD_INERTIA,
    UD_FORCE,
    UD_MOMENT,
    UD_SPRING,
    UD_SPRING_ROT,
    UD_PRESSURE,
    UD_ACCELERATION,
    UD_ACCEL_ROT,
    UD_VELOCITY_ROT,
    UD_DAMPING,
    UD_DAMPING_ROT,
    UD_MASS,
    UD_MASS_LEN,
    UD_MASS_PER_LEN,
    UD_MASS_PER_AREA,
    UD_DENSITY,
    UD_MASS_INERTIA,
    UD_TEMPERATURE,
    UD_THERMAL_EXPANSION,
    UD_CONDUCTIVITY,
    UD_SPECIFIC_HEAT,
    UD_HEAT_GEN,
    UD_VELOCITY,
    UD_ENERGY_PER_MASS,
};

// 0-5 base factors, 6-11 base offsets, 12-37 derived factors, 38-63 derived offsets.
struct UnitFactorTable {
    double v[UNITS_TABLE_SIZE];
    double& BaseFactor(int32_t k) { return v[k]; }
    double& BaseOffset(int32_t k) { return v[UNITS_BASE + k]; }
    double& Factor(int32_t k) { return v[2 * UNITS_BASE + k]; }
    double& Offset(int32_t k) { return v[2 * UNITS_BASE + UNITS_DERIVED + k]; }
};

void Units_Reset(UnitFactorTable* t);
void Units_Derive(UnitFactorTable* t);
void Units_Invert(UnitFactorTable* t);
// Reads a *.CF file into the table (reset first). A file that cannot be opened leaves the table
// reset; a bad header or a line that does not parse is refused with message 10274 naming the file,
// the table left reset. False in those cases.
bool Units_LoadFactors(const char* path, UnitFactorTable* t);
bool Units_SaveFactors(const char* path, UnitFactorTable* t);
