// The unit classes of the universal file (see unv_unit_classes.h): the named units as data, their
// records read from the names' sub-units, and the cached conversions.
#include "interfaces/unv/unv_unit_classes.h"

#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "core/msg/message_output.h"
#include "interfaces/unv/unv_internal.h"

namespace {

// Turns unit names into conversion factors. A class pairs a list of names with the exponents of
// its physical dimension; a name is cut into phrases, the phrases fill a record of sub-units per
// SI unit, and the exponents reduce that record to one factor and one offset. Unit systems reach
// the same kind of record from their length, force and temperature factors, so named units and
// systems convert into each other. The last conversion of a class is kept in a shared table keyed
// by unit references, not by factors, so it has to be reset when the user-defined system changes.
constexpr int32_t MSG_UNKNOWN_UNIT = 22757;  // "Unknown Unit %s. Values Read Unconverted."

// Exponents run in the order of UnvUnitRecord::base: length, mass, time, temperature, energy and
// the idle sixth. Stress is {-1, 1, -2}, mass per length and time squared, which is why force has
// no place of its own.
struct UnitClass {
    int32_t exponents[6];
    const char* const* names;
    int32_t count;
};

// A unit's index is its position counted from 1, and SYSTEM_UNITS refers to units by that number.
// A name inserted in the middle would shift the choices behind it, so a new one belongs at the
// end. PASCAL matches no sub-unit and keeps the factor 1 of an all-ones record.
const char* const STRESS[] = {"PASCAL",
                              "DYNE/CENTIMETER^2",
                              "KILOGRAM FORCE/MM^2",
                              "KIP/INCH^2",
                              "KILOGRAM FORCE/M^2",
                              "POUNDAL/FOOT^2",
                              "MILLINEWTON/MILLIMETER^2",
                              "CENTINEWTON/CENTIMETER^2",
                              "POUND FORCE/FOOT^2",
                              "POUND FORCE/INCH^2",
                              "NEWTON/MILLIMETER^2"};
// The leading "1" matches no sub-unit; the class's temperature exponent of -1 does the inversion,
// so 1/FAHRENHEIT gets 1 / 1.8 = 0.5556.
const char* const EXPANSION[] = {"1/KELVIN", "1/CELSIUS", "1/FAHRENHEIT", "1/RANKINE"};
const char* const CONDUCTIVITY[] = {"J/M/K/SEC",       "KCAL/M/C/SEC",    "CAL/CM/C/SEC",    "CAL/MM/C/SEC",
                                    "BTU/FT/F/HR",     "BTU/IN/F/HR",     "CN CM/CM/C/SEC",  "MN MM/MM/C/SEC",
                                    "KGF M/M/C/SEC",   "LBF FT/FT/F/SEC", "PDL FT/FT/F/SEC", "KGF MM/MM/C/SEC",
                                    "LBF IN/IN/F/SEC", "N MM/MM/C/SEC"};
const char* const DENSITY[] = {"KILOGRAM/METER^3",  "KILOGRAM/CENTIMETER^3", "KILOGRAM/MILLIMETER^3",
                               "GRAM/CENTIMETER^3", "GRAM/MILLIMETER^3",     "KGF SEC^2/M^4",
                               "KGF SEC^2/MM^4",    "POUND MASS/FOOT^3",     "POUND MASS/INCH^3",
                               "LBF SEC^2/FT^4",    "LBF SEC^2/IN^4",        "TONNE/MILLIMETER^3"};
// The bracketed parts are masses built from a force. Their length has exponent 0 in this class but
// still matters, because it decides which pound-force or kilogram-force mass is taken.
const char* const SPECIFIC_HEAT[] = {"J/KG/K",
                                     "KCAL/KG/C",
                                     "CAL/G/C",
                                     "BTU/LBM/F",
                                     "LBF FT/(LBF SEC^2/FT)/F",
                                     "KGF M/(KGF SEC^2/M)/C",
                                     "PDL FT/LBM/F",
                                     "MN MM/KG/C",
                                     "CN CM/KG/C",
                                     "LBF IN/(LBF SEC^2/IN)/F",
                                     "KGF MM/(KGF SEC^2/MM)/C",
                                     "N MM/TONNE/C"};
const char* const HEAT_GENERATION[] = {"J/M^3/SEC",       "KCAL/M^3/SEC",   "CAL/CM^3/SEC",    "CAL/MM^3/SEC",
                                       "BTU/FT^3/HR",     "BTU/IN^3/HR",    "LBF FT/FT^3/SEC", "KGF M/M^3/SEC",
                                       "PDL FT/FT^3/SEC", "MN MM/MM^3/SEC", "CN CM/CM^3/SEC",  "LBF IN/IN^3/SEC",
                                       "KGF MM/MM^3/SEC", "N MM/MM^3/SEC"};
// Unv_NamedUnitRecord gives indices 2 and 3 their offsets by number, so CELSIUS and FAHRENHEIT
// have to keep these places.
const char* const TEMPERATURE[] = {"KELVIN", "CELSIUS", "FAHRENHEIT", "RANKINE"};
const char* const CONVECTION[] = {"J/M^2/K/SEC",       "KCAL/M^2/C/SEC",   "CAL/CM^2/C/SEC",    "CAL/MM^2/C/SEC",
                                  "BTU/FT^2/F/HR",     "BTU/IN^2/F/HR",    "LBF FT/FT^2/F/SEC", "KGF M/M^2/C/SEC",
                                  "PDL FT/FT^2/F/SEC", "MN MM/MM^2/C/SEC", "CN CM/CM^2/C/SEC",  "LBF IN/IN^2/F/SEC",
                                  "KGF MM/MM^2/C/SEC", "N MM/MM^2/C/SEC"};
const char* const PER_AREA_DEGREE[] = {
    "J/M^2/K",     "KCAL/M^2/C",    "CAL/CM^2/C",   "CAL/MM^2/C",   "BTU/FT^2/F",    "BTU/IN^2/F",    "LBF FT/FT^2/F",
    "KGF M/M^2/C", "PDL FT/FT^2/F", "MN MM/MM^2/C", "CN CM/CM^2/C", "LBF IN/IN^2/F", "KGF MM/MM^2/C", "N MM/MM^2/C"};
const char* const HEAT_FLUX[] = {"J/M^2/SEC",       "KCAL/M^2/SEC",    "CAL/CM^2/SEC",    "CAL/MM^2/SEC",
                                 "BTU/FT^2/HR",     "BTU/IN^2/HR",     "CN CM/CM^2/SEC",  "MN MM/MM^2/SEC",
                                 "KGF M/M^2/SEC",   "KGF MM/MM^2/SEC", "LBF FT/FT^2/SEC", "PDL FT/FT^2/SEC",
                                 "LBF IN/IN^2/SEC", "N MM/MM^2/SEC"};
const char* const VISCOSITY[] = {"KG/M/SEC",   "G/CM/SEC",           "G/MM/SEC",           "LBM/FT/SEC",
                                 "LBM/IN/SEC", "LBF SEC^2/FT^2/SEC", "KGF SEC^2/M^2/SEC",  "KG/MM/SEC",
                                 "KG/CM/SEC",  "LBF SEC^2/IN^2/SEC", "KGF SEC^2/MM^2/SEC", "TONNE/MM/SEC"};
const char* const RATE_PER_LENGTH[] = {
    "J/M/SEC",      "KCAL/M/SEC",  "CAL/CM/SEC",    "CAL/MM/SEC",    "BTU/FT/HR",     "BTU/IN/HR",     "CN CM/CM/SEC",
    "MN MM/MM/SEC", "KGF M/M/SEC", "KGF MM/MM/SEC", "LBF FT/FT/SEC", "PDL FT/FT/SEC", "LBF IN/IN/SEC", "N MM/MM/SEC"};

// The count comes from sizeof, so the argument has to be the array itself, not a pointer to it.
#define NAMES(a) a, static_cast<int32_t>(sizeof(a) / sizeof(a[0]))
// Rows follow the order of the UNV_ class constants, which index this table, SYSTEM_UNITS and the
// cache directly.
const UnitClass CLASSES[UNV_UNIT_CLASSES] = {
    {{-1, 1, -2, 0, 0, 0}, NAMES(STRESS)},          {{0, 0, 0, -1, 0, 0}, NAMES(EXPANSION)},
    {{-1, 0, -1, -1, 1, 0}, NAMES(CONDUCTIVITY)},   {{-3, 1, 0, 0, 0, 0}, NAMES(DENSITY)},
    {{0, -1, 0, -1, 1, 0}, NAMES(SPECIFIC_HEAT)},   {{-3, 0, -1, 0, 1, 0}, NAMES(HEAT_GENERATION)},
    {{0, 0, 0, 1, 0, 0}, NAMES(TEMPERATURE)},       {{-2, 0, -1, -1, 1, 0}, NAMES(CONVECTION)},
    {{-2, 0, 0, -1, 1, 0}, NAMES(PER_AREA_DEGREE)}, {{-2, 0, -1, 0, 1, 0}, NAMES(HEAT_FLUX)},
    {{-1, 1, -1, 0, 0, 0}, NAMES(VISCOSITY)},       {{-1, 0, -1, 0, 1, 0}, NAMES(RATE_PER_LENGTH)},
};

// The writer's named unit per class and unit-system code 1 to 10 (temperature: modes 1 and 2).
const int8_t SYSTEM_UNITS[UNV_UNIT_CLASSES + 1][10] = {
    {1, 9, 5, 6, 7, 8, 10, 3, 1, 11},    {1, 4, 1, 4, 1, 1, 4, 1, 1, 1},      {1, 10, 9, 11, 8, 7, 13, 12, 1, 14},
    {1, 10, 6, 8, 3, 2, 11, 7, 1, 12},   {1, 5, 6, 7, 8, 9, 10, 11, 1, 12},   {1, 7, 8, 9, 10, 11, 12, 13, 1, 14},
    {1, 4, 1, 4, 1, 1, 4, 1, 1, 1},      {1, 7, 8, 9, 10, 11, 12, 13, 1, 14}, {1, 7, 8, 9, 10, 11, 12, 13, 1, 14},
    {1, 11, 9, 12, 8, 7, 13, 10, 1, 14}, {1, 6, 7, 4, 8, 9, 10, 11, 1, 12},   {1, 11, 9, 12, 8, 7, 13, 10, 1, 14},
    {2, 3, 2, 3, 2, 2, 3, 2, 2, 2},  // temperature, mode 2
};

// These values index UnvUnitRecord::base and match the order of the exponents, so the three have
// to change together. Energy is a quantity of its own: BTU or CAL then needs no link to the mass
// and length units of the same name.
enum : int32_t { Q_LENGTH, Q_MASS, Q_TIME, Q_TEMPERATURE, Q_ENERGY };

struct SubUnit {
    const char* phrase;
    int32_t quantity;
    double factor;
};

// Sub-units, longest phrases first. The force-like masses depend on the name's length unit. The
// lengths and the pound mass are the exact reciprocals of their definitions (0.0254 m, 0.3048 m,
// 0.45359237 kg), as the unit systems' factors are: rounded ones turned a value read in a named unit
// by up to 3e-7 (a modulus of 210000 came back as 210000.0343), and so are the pound-force masses
// below.
const SubUnit SUB_UNITS[] = {
    {"LBF FT", Q_ENERGY, 0.7375621211696556},
    {"PDL FT", Q_ENERGY, 23.730360457056232},
    {"LBF IN", Q_ENERGY, 8.850745454035867},
    {"KGF MM", Q_ENERGY, 101.97162129779284},
    {"KGF M", Q_ENERGY, 0.10197162129779283},
    {"CN CM", Q_ENERGY, 10000.0},
    {"MN MM", Q_ENERGY, 1000000.0},
    {"N MM", Q_ENERGY, 1000.0},
    {"KCAL", Q_ENERGY, 0.00023884589662749592},
    {"CAL", Q_ENERGY, 0.23884589662749595},
    {"BTU", Q_ENERGY, 0.0009478169879134378},
    {"J", Q_ENERGY, 1.0},
    {"POUND MASS", Q_MASS, 2.2046226218487757},
    {"LBM", Q_MASS, 2.2046226218487757},
    {"TONNE", Q_MASS, 0.001},
    {"KILOGRAM", Q_MASS, 1.0},
    {"KG", Q_MASS, 1.0},
    {"GRAM", Q_MASS, 1000.0},
    {"G", Q_MASS, 1000.0},
    {"METER", Q_LENGTH, 1.0},
    {"M", Q_LENGTH, 1.0},
    {"CENTIMETER", Q_LENGTH, 100.0},
    {"CM", Q_LENGTH, 100.0},
    {"MILLIMETER", Q_LENGTH, 1000.0},
    {"MM", Q_LENGTH, 1000.0},
    {"FOOT", Q_LENGTH, 3.2808398950131235},
    {"FT", Q_LENGTH, 3.2808398950131235},
    {"INCH", Q_LENGTH, 39.37007874015748},
    {"IN", Q_LENGTH, 39.37007874015748},
    {"SEC", Q_TIME, 1.0},
    {"HR", Q_TIME, 0.0002777777777777778},
    {"KELVIN", Q_TEMPERATURE, 1.0},
    {"K", Q_TEMPERATURE, 1.0},
    {"CELSIUS", Q_TEMPERATURE, 1.0},
    {"C", Q_TEMPERATURE, 1.0},
    {"FAHRENHEIT", Q_TEMPERATURE, 1.8},
    {"F", Q_TEMPERATURE, 1.8},
    {"RANKINE", Q_TEMPERATURE, 1.8},
    {"R", Q_TEMPERATURE, 1.8},
};

// The pound-force masses from 1 lbf = 4.4482216152605 N, as the unit systems' force factor.
constexpr double LBF_SEC2_FT = 0.06852176585679176, LBF_SEC2_IN = 0.0057101471547326465;
// 1 kgf is 9.80665 N, so 1 kg is 1 / 9.80665 = 0.10197 kgf s^2/m, and a thousandth of that per
// millimetre.
constexpr double KGF_SEC2_M = 0.10197162129779283, KGF_SEC2_MM = 0.00010197162129779284;

// The references have the signs Unv_ConvertUnits takes: positive for a named unit, negative for a
// system. Modes and offset matter to the temperature class alone.
struct Cache {
    int32_t from, to, fromMode, toMode;
    double factor, offset;
};
Cache s_cache[UNV_UNIT_CLASSES];
// Holds names without their class, so a name unknown in two classes is reported once until the
// next reset.
std::set<std::string> s_reported;

// The name cut into its sub-unit phrases: '/' and parentheses separate, "^n" is dropped.
int32_t Phrases(const char* name, std::string out[8])
{
    // "LBF FT/(LBF SEC^2/FT)/F" gives "LBF FT", "LBF SEC", "FT" and "F". Dropping the powers loses
    // nothing, since the class's exponents supply them.
    int32_t n = 0;
    std::string cur;
    // Only blanks at the ends go; the inner one stays, which keeps "LBF FT" a single energy phrase
    // instead of a force and a length.
    auto flush = [&]() {
        while (!cur.empty() && cur.back() == ' ') cur.pop_back();
        while (!cur.empty() && cur.front() == ' ') cur.erase(cur.begin());
        // Empty pieces, as between "/" and "(", are skipped, and phrases beyond the eighth are
        // dropped to stay within the caller's array.
        if (!cur.empty() && n < 8) out[n++] = cur;
        cur.clear();
    };
    for (const char* p = name; *p != '\0'; ++p) {
        if (*p == '/' || *p == '(' || *p == ')') flush();
        else if (*p == '^')
            while (p[1] >= '0' && p[1] <= '9') ++p;
        else cur += *p;
    }
    // The last phrase has no separator behind it, so it is stored here.
    flush();
    return n;
}

}  // namespace

int32_t Unv_UnitCount(int32_t unitClass)
{
    // The count 0 for a class out of range also keeps Unv_UnitName and Unv_FindUnit from indexing
    // CLASSES with it.
    return unitClass >= 0 && unitClass < UNV_UNIT_CLASSES ? CLASSES[unitClass].count : 0;
}

const char* Unv_UnitName(int32_t unitClass, int32_t index)
{
    if (index < 1 || index > Unv_UnitCount(unitClass)) return "";
    return CLASSES[unitClass].names[index - 1];
}

int32_t Unv_FindUnit(int32_t unitClass, const char* name)
{
    for (int32_t i = 1; i <= Unv_UnitCount(unitClass); ++i)
        if (std::strcmp(CLASSES[unitClass].names[i - 1], name) == 0) return i;
    // A value kept in a unit other than the one it is given in is a value changed: a named loss.
    if (s_reported.insert(name).second) Msg_Print(MSGF_LOSS, MSG_UNKNOWN_UNIT, name);
    // Passed on to Unv_ConvertUnits, 0 is neither a named unit nor a system and gives factor 1, so
    // the value stays as read.
    return 0;
}

// Works in two passes, because the mass behind a force depends on a length that may come later in
// the name. An index out of range gives an empty name and therefore the all-ones record without
// offset.
void Unv_NamedUnitRecord(int32_t unitClass, int32_t index, UnvUnitRecord* r)
{
    for (double& b : r->base) b = 1.0;
    r->multiplier = 1.0;
    r->offset = 0.0;
    const char* name = Unv_UnitName(unitClass, index);
    std::string parts[8];
    const int32_t n = Phrases(name, parts);
    double length = 1.0;
    bool lengthSeen = false;
    for (int32_t i = 0; i < n; ++i) {
        // Whole phrases are compared, so "M" cannot match inside "MM" or "KGF M".
        for (const SubUnit& s : SUB_UNITS) {
            if (parts[i] != s.phrase) continue;
            if (s.quantity != Q_LENGTH) {
                r->base[s.quantity] = s.factor;
            } else if (!lengthSeen) {  // the first length of the name is its length unit
                r->base[Q_LENGTH] = length = s.factor;
                lengthSeen = true;
            }
            break;
        }
    }
    // Forces count through their masses, chosen by the length unit of the name.
    const bool inches = length > 39.0 && length < 40.0;
    // A name without a length leaves 1.0 here and so gets the foot and metre variants below.
    const bool millimetres = length == 1000.0;
    for (int32_t i = 0; i < n; ++i) {
        const std::string& p = parts[i];
        // The mass is the force times s^2 per length unit. NEWTON, MILLINEWTON, CENTINEWTON and
        // DYNE have one fixed value, as each occurs in the tables with a single length: 1 N s^2/mm
        // is 1000 kg, hence 0.001.
        if (p == "POUND FORCE" || p == "LBF SEC" || p == "KIP") r->base[Q_MASS] = inches ? LBF_SEC2_IN : LBF_SEC2_FT;
        else if (p == "KILOGRAM FORCE" || p == "KGF SEC") r->base[Q_MASS] = millimetres ? KGF_SEC2_MM : KGF_SEC2_M;
        else if (p == "POUNDAL") r->base[Q_MASS] = 2.204622431;
        else if (p == "DYNE") r->base[Q_MASS] = 1000.0;
        else if (p == "MILLINEWTON" || p == "CENTINEWTON") r->base[Q_MASS] = 1.0;
        else if (p == "NEWTON") r->base[Q_MASS] = 0.001;
        // The mass above is that of one pound force; a kip is 1000 of them, so the number of units
        // falls to a thousandth.
        if (p == "KIP") r->multiplier = 0.001;
    }
    // In the record's sense, value = SI x factor + offset: 300 K is 300 - 273.15 = 26.85 CELSIUS.
    if (unitClass == UNV_TEMPERATURE && index == 2) r->offset = -273.15;
    if (unitClass == UNV_TEMPERATURE && index == 3) r->offset = -459.67;
}

void Unv_UnitFactor(const UnvUnitRecord* r, const int32_t exponents[6], double* factor, double* offset)
{
    double f = r->multiplier;
    // For NEWTON/MILLIMETER^2 the length is 1000 and the mass 0.001, so stress gives 1000^-1 x
    // 0.001 = 1e-6 per pascal.
    for (int32_t q = 0; q < 6; ++q) f *= std::pow(r->base[q], exponents[q]);
    *factor = f;
    *offset = r->offset;
}

void Unv_SystemUnitFactor(double length, double force, double temperature, double offsetO, const int32_t exponents[6],
                          double* factor, double* offset)
{
    // Mass is force / length and energy force x length, with time in seconds. Millimetre and
    // newton give 1 / 1000 = 0.001 for mass, the same as TONNE. The system's offset is what is
    // added to reach absolute temperature, hence the minus sign.
    const UnvUnitRecord r{{length, force / length, 1.0, temperature, force * length, 1.0}, 1.0, -offsetO};
    Unv_UnitFactor(&r, exponents, factor, offset);
}

// Both sides are first expressed against SI and then divided. CELSIUS to FAHRENHEIT gives factor
// 1.8 and offset -273.15 x 1.8 + 459.67 = -32, so 100 becomes 180 + 32 = 212. The class is used as
// an index unchecked and has to be in range.
void Unv_ConvertUnits(int32_t unitClass, int32_t from, int32_t to, int32_t temperatureFlag, int32_t fromMode,
                      int32_t toMode, double* factor, double* offset)
{
    const int32_t* exps = CLASSES[unitClass].exponents;
    auto side = [&](int32_t ref, int32_t mode, double* f, double* o) {
        *f = 1.0;
        *o = 0.0;
        if (ref >= 1 && ref <= Unv_UnitCount(unitClass)) {
            UnvUnitRecord r;
            Unv_NamedUnitRecord(unitClass, ref, &r);
            Unv_UnitFactor(&r, exps, f, o);
        } else if (ref <= -1 && ref >= -UNV_UNIT_SYSTEMS) {
            // A negative reference is the system code with its sign turned.
            double l, fo, t, off;
            Unv_SystemFactors(-ref, &l, &fo, &t, &off);
            Unv_SystemUnitFactor(l, fo, t, off, exps, f, o);
            // A system's offset survives only with the temperature flag set and either mode 2 on
            // this side or the user-defined system as target. Otherwise temperatures count as
            // absolute. Named units keep their offset regardless.
            if (!(temperatureFlag == 1 && (mode == 2 || to == -9))) *o = 0.0;
        }
    };
    double fF, oF, fT, oT;
    side(from, fromMode, &fF, &oF);
    side(to, toMode, &fT, &oT);
    *factor = fT / fF;
    *offset = oF * *factor - oT;
}

double Unv_ConvertClass(int32_t unitClass, int32_t from, int32_t to)
{
    Cache& c = s_cache[unitClass];
    // Only the references are compared, so new factors for the user-defined system go unnoticed
    // until Unv_ResetConversions.
    if (c.from != from || c.to != to) {
        double offset = 0.0;
        Unv_ConvertUnits(unitClass, from, to, 0, 1, 1, &c.factor, &offset);
        c.from = from;
        c.to = to;
    }
    return c.factor;
}

double Unv_ConvertTemperature(int32_t from, int32_t to, int32_t fromMode, int32_t toMode, double* offset)
{
    Cache& c = s_cache[UNV_TEMPERATURE];
    // The modes belong to the key because they decide whether a system's offset counts; the same
    // two references can give different offsets.
    if (c.from != from || c.to != to || c.fromMode != fromMode || c.toMode != toMode) {
        Unv_ConvertUnits(UNV_TEMPERATURE, from, to, 1, fromMode, toMode, &c.factor, &c.offset);
        c.from = from;
        c.to = to;
        c.fromMode = fromMode;
        c.toMode = toMode;
    }
    *offset = c.offset;
    return c.factor;
}

void Unv_ResetConversions()
{
    // The pair 0, 0 with factor 1 is a true entry: it is what Unv_ConvertUnits returns for two
    // references that name no unit.
    for (Cache& c : s_cache) c = Cache{0, 0, 1, 1, 1.0, 0.0};
    s_reported.clear();
}

int32_t Unv_SystemUnitIndex(int32_t unitClass, int32_t code, int32_t temperatureMode)
{
    // Index 1 is the SI unit of the class, the fallback for a bad code or class.
    if (code < 1 || code > UNV_UNIT_SYSTEMS || unitClass < 0 || unitClass >= UNV_UNIT_CLASSES) return 1;
    // The extra last row names CELSIUS or FAHRENHEIT where the mode 1 row names KELVIN or RANKINE.
    if (unitClass == UNV_TEMPERATURE && temperatureMode == 2) return SYSTEM_UNITS[UNV_UNIT_CLASSES][code - 1];
    return SYSTEM_UNITS[unitClass][code - 1];
}
