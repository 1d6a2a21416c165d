// The ten unit systems of the universal file, the user-defined one among them, and dataset 164 both
// ways. The model has no units: the reader keeps the file's numbers as they are, and the writer
// names the chosen system over the model's numbers.
#include <cstdio>
#include <cstring>

#include "core/util/deck_output.h"
#include "core/util/txt_format.h"
#include "interfaces/unv/unv_internal.h"
#include "interfaces/unv/unv_unit_classes.h"

namespace {

// Keeps the table of unit systems and moves it to and from dataset 164. The table is a working
// copy of fixed defaults in which only the user-defined entry, code 9, is given new factors, by
// the reader among others. Before writing, the chosen system is resolved into names, factors and
// one conversion per unit class in the writer's options, which the dataset is then written from.
// Cached conversions know systems by code alone, so both directions reset them before relying on
// new factors.
struct UnitSystem {
    const char* name;
    double length, force, temperature, offset;
    bool metric;
};

// The position is the system code minus 1. Factors are units per SI unit, so a length in metres
// times 39.37 is in inches; the offset is what is added to a temperature to make it absolute.
const UnitSystem BUILT_IN[UNV_UNIT_SYSTEMS] = {
    {"SI: Meter (newton)", 1.0, 1.0, 1.0, 273.15, true},
    {"BG: Foot (pound f)", 3.2808398950131235, 0.22480894309971047, 1.8, 459.67, false},
    {"MG: Meter (kilogram f)", 1.0, 0.10197162129779283, 1.0, 273.15, true},
    {"BA: Foot (poundal)", 3.2808398950131235, 7.233013851209894, 1.8, 459.67, false},
    {"MM: mm (milli-newton)", 1000.0, 1000.0, 1.0, 273.15, true},
    {"CM: cm (centi-newton)", 100.0, 100.0, 1.0, 273.15, true},
    {"IN: Inch (pound f)", 39.37007874015748, 0.22480894309971047, 1.8, 459.67, false},
    {"GM: mm (kilogram f)", 1000.0, 0.10197162129779283, 1.0, 273.15, true},
    {"US: User defined", 1.0, 1.0, 1.0, 273.15, true},
    {"MN: mm (newton)", 1000.0, 1.0, 1.0, 273.15, true},
};

UnitSystem s_systems[UNV_UNIT_SYSTEMS] = {BUILT_IN[0], BUILT_IN[1], BUILT_IN[2], BUILT_IN[3], BUILT_IN[4],
                                          BUILT_IN[5], BUILT_IN[6], BUILT_IN[7], BUILT_IN[8], BUILT_IN[9]};

char* UnitExp(double v) { return Txt_FormatExp(v, 25, 17); }

}  // namespace

bool Unv_IsMetricSystem(int32_t code) { return code >= 1 && code <= UNV_UNIT_SYSTEMS && s_systems[code - 1].metric; }

void Unv_SetUserSystem(double length, double force, double temperature, double offset)
{
    // Index 8 is code 9. Name and metric flag stay as they are, and a caller has to reset the
    // cached conversions afterwards, as Unv_ReadUnits does.
    UnitSystem& u = s_systems[8];
    u.length = length;
    u.force = force;
    u.temperature = temperature;
    u.offset = offset;
}

const char* Unv_SystemName(int32_t code)
{
    return code >= 1 && code <= UNV_UNIT_SYSTEMS ? s_systems[code - 1].name : "";
}

void Unv_SystemFactors(int32_t code, double* length, double* force, double* temperature, double* offset)
{
    // An unknown code gets the SI factors, so the outputs are set in either case and none of these
    // factors is zero by default.
    if (code < 1 || code > UNV_UNIT_SYSTEMS) code = 1;
    const UnitSystem& s = s_systems[code - 1];
    *length = s.length;
    *force = s.force;
    *temperature = s.temperature;
    *offset = s.offset;
}

void Unv_ResetUnits()
{
    for (int32_t i = 0; i < UNV_UNIT_SYSTEMS; ++i) s_systems[i] = BUILT_IN[i];
}

// Has to run after the options are set and before Unv_WriteUnits, which prints what is stored
// here. A system code out of range is replaced by 1 in the options themselves.
void Unv_PrepareUnits()
{
    UnvWriteOptions* o = Unv_Options();
    if (o->unitSystem < 1 || o->unitSystem > UNV_UNIT_SYSTEMS) o->unitSystem = 1;
    std::snprintf(o->unitSystemName, sizeof o->unitSystemName, "%s", Unv_SystemName(o->unitSystem));
    Unv_SystemFactors(o->unitSystem, &o->lengthFactor, &o->forceFactor, &o->temperatureFactor, &o->temperatureOffset);
    // Clears factors cached for code 9 under earlier user-defined values before the loop asks for
    // new ones.
    Unv_ResetConversions();
    const int32_t code = o->unitSystem;
    for (int32_t k = 0; k < UNV_UNIT_CLASSES; ++k) {
        // The user-defined system goes out converted to SI under the SI names.
        const int32_t index = code == 9 ? 1 : Unv_SystemUnitIndex(k, code, o->temperatureMode);
        std::snprintf(o->unitNames[k], sizeof o->unitNames[k], "%s", Unv_UnitName(k, index));
        // For codes other than 9 source and target are the same system, so the factors come out as
        // 1 and the temperature shift as 0. For code 9 the target is the named unit 1.
        const int32_t to = code == 9 ? 1 : -code;
        // Mode 2 on the source side keeps the user system's offset. With factor 1 and offset
        // 273.15 the shift is -273.15, and 20 becomes 20 + 273.15 = 293.15 KELVIN.
        if (k == UNV_TEMPERATURE)
            o->classFactor[k] = Unv_ConvertTemperature(-code, to, code == 9 ? 2 : o->temperatureMode,
                                                       code == 9 ? 1 : o->temperatureMode, &o->temperatureShift);
        else o->classFactor[k] = Unv_ConvertClass(k, -code, to);
    }
}

void Unv_ReadUnits()
{
    UnvReadContext* c = Unv_Context();
    // The first line is code, name and temperature mode in 10, 20 and 10 columns, as
    // Unv_WriteUnits prints it. The name is not read; the code alone tells the system.
    const int32_t widths[UNV_WIDTHS] = {10, -20, 10, 0, 0, 0, 0, 0, 0, 0};
    // Each of the three lines is the dataset's own, never its closing "-1" (the file is refused
    // before reading for a dataset short of a line; here it ends the dataset by name all the same).
    const auto cut = [c]() {
        if (!Unv_IsTail(c->line)) return false;
        Unv_BreakOffDataset(164);
        return true;
    };
    Unv_ReadLine();
    if (cut()) return;
    Unv_SetFieldWidths(widths);
    Unv_SplitFixed(c->line);
    const int32_t system = Unv_FieldInt(0, 1), mode = Unv_FieldInt(2, 1);
    Unv_ReadRecord(25);
    if (cut()) return;
    // Kept in locals because the next record uses field 0 again, and because a dataset that ends
    // early must leave the context and the user-defined system untouched.
    const double length = Unv_FieldReal(0, 0.0), force = Unv_FieldReal(1, 0.0), temperature = Unv_FieldReal(2, 0.0);
    Unv_ReadRecord(25);
    if (cut()) return;
    c->unitSystem = system;
    c->temperatureMode = mode;
    c->lengthFactor = length;
    c->forceFactor = force;
    c->temperatureFactor = temperature;
    c->temperatureOffset = Unv_FieldReal(0, 0.0);
    // The file's factors go into the user-defined entry whatever code the file names; the built-in
    // entries are not altered by it.
    Unv_SetUserSystem(c->lengthFactor, c->forceFactor, c->temperatureFactor, c->temperatureOffset);
    Unv_ResetConversions();
    Unv_SkipDataset();
}

void Unv_WriteUnits()
{
    const UnvWriteOptions* o = Unv_Options();
    const char* name = o->unitSystemName;
    // Skips the four characters of the prefix: "SI: Meter (newton)" is written as "Meter
    // (newton)". The built-in names then fit the 20 columns.
    name = std::strlen(name) > 4 ? name + 4 : "";
    Unv_BeginDataset(164);
    OutFile_Printf("%10i%-20s%10i\n", o->unitSystem, name, o->temperatureMode);
    OutFile_Printf("%25s%25s%25s\n", UnitExp(o->lengthFactor), UnitExp(o->forceFactor), UnitExp(o->temperatureFactor));
    OutFile_Printf("%25s\n", UnitExp(o->temperatureOffset));
    Unv_EndDataset();
}
