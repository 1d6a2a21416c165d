// The unit classes of the universal file: twelve physical quantities with their named units (as
// the material datasets name them), the unit records built from the names, and the conversions
// between a named unit, a unit system and the user-defined system, each class keeping its last.
#pragma once
#include <cstdint>

enum : int32_t {
    UNV_STRESS,
    UNV_EXPANSION,
    UNV_CONDUCTIVITY,
    UNV_DENSITY,
    UNV_SPECIFIC_HEAT,
    UNV_HEAT_GENERATION,
    UNV_TEMPERATURE,
    UNV_CONVECTION,
    UNV_HEAT_PER_AREA_DEGREE,
    UNV_HEAT_FLUX,
    UNV_VISCOSITY,
    UNV_HEAT_RATE_PER_LENGTH,
    UNV_UNIT_CLASSES
};

// A unit: the number of its own sub-units per SI base unit (length, mass, time, temperature,
// energy, a sixth of no use), a multiplier, and an offset (value in the unit = SI x factor + offset).
struct UnvUnitRecord {
    double base[6];
    double multiplier;
    double offset;
};

int32_t Unv_UnitCount(int32_t unitClass);
const char* Unv_UnitName(int32_t unitClass, int32_t index);  // index 1 to the count; "" outside
// Index 1 to the count of an exact match, 0 when none (reported once per name and read).
int32_t Unv_FindUnit(int32_t unitClass, const char* name);
void Unv_NamedUnitRecord(int32_t unitClass, int32_t index, UnvUnitRecord* record);

void Unv_UnitFactor(const UnvUnitRecord* record, const int32_t exponents[6], double* factor, double* offset);
void Unv_SystemUnitFactor(double length, double force, double temperature, double offsetO, const int32_t exponents[6],
                          double* factor, double* offset);
// from and to: a named unit 1 to count, a unit system -1 to -10, anything else factor 1, offset 0.
// A value converts as value x factor - offset.
void Unv_ConvertUnits(int32_t unitClass, int32_t from, int32_t to, int32_t temperatureFlag, int32_t fromMode,
                      int32_t toMode, double* factor, double* offset);
// The class converter with its cache: the temperature class with its modes and offset, the
// others with modes 1, 1 and no offset.
double Unv_ConvertClass(int32_t unitClass, int32_t from, int32_t to);
double Unv_ConvertTemperature(int32_t from, int32_t to, int32_t fromMode, int32_t toMode, double* offset);
void Unv_ResetConversions();
// The named unit the writer names for a class in a unit system (temperature by its mode).
int32_t Unv_SystemUnitIndex(int32_t unitClass, int32_t code, int32_t temperatureMode);
