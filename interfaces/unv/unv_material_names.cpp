// The material dataset's name table: the 37 property names the reader knows, with the dimension
// class of each, the material values it fills and the material type it sets; the shape and value
// count of every property name; and the factor that brings a property's file unit to the file's
// unit system.
#include <cstring>

#include "core/records/material_record.h"
#include "interfaces/unv/unv_internal.h"
#include "interfaces/unv/unv_unit_classes.h"

namespace {

// Class of the dimensionless properties such as Poisson's ratios and damping;
// Unv_PropertyUnitFactor gives these factor 1 and offset 0 whatever the unit label says.
constexpr int32_t UNV_NO_CLASS = -1;

// Each row's position plus one is its index in Unv_PropertyName and Unv_PropertyIndex, so
// inserting or reordering rows renumbers the properties. The braces list target value slots in the
// order the file gives the values. ROW 1 to ROW 6 hold the upper triangle of a symmetric 6x6
// matrix, 6+5+4+3+2+1 = 21 values in slots 9 to 29. The expansion vector fills 36, 39, 41 first,
// the same slots as the X, Y and Z names, then 37, 40, 38. A last field of -1 names no material
// type.
const UnvPropertyName UNV_PROPERTY_NAMES[UNV_PROPERTY_NAME_COUNT] = {
    {"MODULUS OF ELASTICITY", UNV_STRESS, 1, {0}, MATL_ISOTROPIC},
    {"SHEAR MODULUS", UNV_STRESS, 1, {3}, -1},
    {"POISSONS RATIO", UNV_NO_CLASS, 1, {6}, -1},
    {"COEFFICIENT OF THERMAL EXPANSION", UNV_EXPANSION, 1, {36}, -1},
    {"THERMAL CONDUCTIVITY", UNV_CONDUCTIVITY, 1, {42}, -1},
    {"MODULUS OF ELASTICITY X", UNV_STRESS, 1, {0}, MATL_ORTHO_3D},
    {"MODULUS OF ELASTICITY Y", UNV_STRESS, 1, {1}, MATL_ORTHO_3D},
    {"MODULUS OF ELASTICITY Z", UNV_STRESS, 1, {2}, MATL_ORTHO_3D},
    {"SHEAR MODULUS XY", UNV_STRESS, 1, {3}, -1},
    {"SHEAR MODULUS YZ", UNV_STRESS, 1, {4}, -1},
    {"SHEAR MODULUS XZ", UNV_STRESS, 1, {5}, -1},
    {"POISSONS RATIO XY", UNV_NO_CLASS, 1, {6}, -1},
    {"POISSONS RATIO YZ", UNV_NO_CLASS, 1, {7}, -1},
    {"POISSONS RATIO XZ", UNV_NO_CLASS, 1, {8}, -1},
    {"COEFFICIENT OF THERMAL EXPANSION X", UNV_EXPANSION, 1, {36}, -1},
    {"COEFFICIENT OF THERMAL EXPANSION Y", UNV_EXPANSION, 1, {39}, -1},
    {"COEFFICIENT OF THERMAL EXPANSION Z", UNV_EXPANSION, 1, {41}, -1},
    {"THERMAL CONDUCTIVITY X", UNV_CONDUCTIVITY, 1, {42}, -1},
    {"THERMAL CONDUCTIVITY Y", UNV_CONDUCTIVITY, 1, {45}, -1},
    {"THERMAL CONDUCTIVITY Z", UNV_CONDUCTIVITY, 1, {47}, -1},
    {"ROW 1 MATERIAL PROPERTY MATRIX", UNV_STRESS, 6, {9, 10, 11, 12, 13, 14}, MATL_ANISO_3D},
    {"ROW 2 MATERIAL PROPERTY MATRIX", UNV_STRESS, 5, {15, 16, 17, 18, 19}, MATL_ANISO_3D},
    {"ROW 3 MATERIAL PROPERTY MATRIX", UNV_STRESS, 4, {20, 21, 22, 23}, MATL_ANISO_3D},
    {"ROW 4 MATERIAL PROPERTY MATRIX", UNV_STRESS, 3, {24, 25, 26}, MATL_ANISO_3D},
    {"ROW 5 MATERIAL PROPERTY MATRIX", UNV_STRESS, 2, {27, 28}, MATL_ANISO_3D},
    {"ROW 6 MATERIAL PROPERTY MATRIX", UNV_STRESS, 1, {29}, MATL_ANISO_3D},
    {"THERMAL EXPANSION VECTOR", UNV_EXPANSION, 6, {36, 39, 41, 37, 40, 38}, -1},
    {"THERMAL CONDUCTIVITY MATRIX", UNV_CONDUCTIVITY, 6, {42, 45, 47, 43, 46, 44}, -1},
    {"MASS DENSITY", UNV_DENSITY, 1, {49}, -1},
    {"SPECIFIC HEAT", UNV_SPECIFIC_HEAT, 1, {48}, -1},
    {"STRUCTURAL ELEMENT DAMPING COEFFICIENT", UNV_NO_CLASS, 1, {50}, -1},
    {"THERMAL EXPANSION REFERENCE TEMPERATURE", UNV_TEMPERATURE, 1, {51}, -1},
    {"ALLOWABLE STRESS IN TENSION X-DIR", UNV_STRESS, 1, {52}, -1},
    {"ALLOWABLE STRESS IN COMPRESSION X-DIR", UNV_STRESS, 1, {54}, -1},
    {"ALLOWABLE STRESS IN TENSION Y-DIR", UNV_STRESS, 1, {53}, -1},
    {"ALLOWABLE STRESS IN COMPRESSION Y-DIR", UNV_STRESS, 1, {55}, -1},
    {"ALLOWABLE IN-PLANE SHEAR STRESS", UNV_STRESS, 1, {56}, -1},
};

// A name with the number of values that stand under it.
struct UnvShapedName {
    const char* name;
    int32_t count;
};

// None of these names is in UNV_PROPERTY_NAMES, so Unv_PropertyIndex gives 0 for them while their
// shape and count are still known.
const UnvShapedName UNV_MATRIX_NAMES[] = {
    {"MEMBRANE PROPERTIES", 9}, {"COUPLED MEMBRANE-BENDING PROPERTIES", 6},
    {"BENDING PROPERTIES", 6},  {"TRANSVERSE SHEAR PROPERTIES", 9},
    {"STRESS STRAIN DATA", 40},
};

// Names shared with UNV_PROPERTY_NAMES must keep the same count in both tables. ROW 6 is left out
// because its single value already gets the default shape 1 and count 1.
const UnvShapedName UNV_ROW_NAMES[] = {
    {"ROW 1 MATERIAL PROPERTY MATRIX", 6},    {"ROW 2 MATERIAL PROPERTY MATRIX", 5},
    {"ROW 3 MATERIAL PROPERTY MATRIX", 4},    {"ROW 4 MATERIAL PROPERTY MATRIX", 3},
    {"ROW 5 MATERIAL PROPERTY MATRIX", 2},    {"THERMAL EXPANSION VECTOR", 6},
    {"THERMAL CONDUCTIVITY MATRIX", 6},       {"EFFECTIVE MEM-THERMAL EXPANSION COEF", 3},
    {"EFFECTIVE MEM-BEND EXPANSION COEF", 3}, {"EFFECTIVE BEND-THERMAL EXPANSION COE", 3},
};

}  // namespace

// Index runs from 1 to UNV_PROPERTY_NAME_COUNT; anything outside, 0 included, gives null.
const UnvPropertyName* Unv_PropertyName(int32_t index)
{
    return index >= 1 && index <= UNV_PROPERTY_NAME_COUNT ? &UNV_PROPERTY_NAMES[index - 1] : nullptr;
}

// Inverse of Unv_PropertyName. The match is exact, so case and trailing blanks in the name count;
// 0 means not found.
int32_t Unv_PropertyIndex(const char* name)
{
    for (int32_t i = 0; i < UNV_PROPERTY_NAME_COUNT; ++i)
        if (std::strcmp(UNV_PROPERTY_NAMES[i].name, name) == 0) return i + 1;
    return 0;
}

int32_t Unv_PropertyShape(const char* name)
{
    for (const UnvShapedName& m : UNV_MATRIX_NAMES)
        if (std::strcmp(m.name, name) == 0) return 3;
    for (const UnvShapedName& r : UNV_ROW_NAMES)
        if (std::strcmp(r.name, name) == 0) return 2;
    // A name in neither list, even an unknown one, counts as a single value.
    return 1;
}

int32_t Unv_PropertyValueCount(const char* name)
{
    for (const UnvShapedName& m : UNV_MATRIX_NAMES)
        if (std::strcmp(m.name, name) == 0) return m.count;
    for (const UnvShapedName& r : UNV_ROW_NAMES)
        if (std::strcmp(r.name, name) == 0) return r.count;
    return 1;
}

// Factor and offset are set to 1 and 0 first, so each early return leaves values unchanged. Index
// 0 asks for a plain temperature here; it does not mean "unknown name", though Unv_PropertyIndex
// returns 0 for that.
void Unv_PropertyUnitFactor(int32_t index, const char* label, int32_t systemCode, int32_t temperatureMode,
                            double* factor, double* offset)
{
    *factor = 1.0;
    *offset = 0.0;
    const UnvPropertyName* p = index == 0 ? nullptr : Unv_PropertyName(index);
    // An index that is negative or past the table has no entry and falls to UNV_NO_CLASS, hence no
    // conversion.
    const int32_t unitClass = index == 0 ? UNV_TEMPERATURE : p != nullptr ? p->unitClass : UNV_NO_CLASS;
    // Without a units dataset the file's numbers are kept as they are.
    if (unitClass == UNV_NO_CLASS || systemCode < 1 || systemCode > UNV_UNIT_SYSTEMS) return;
    const int32_t from = Unv_FindUnit(unitClass, label);
    // A label not found within the property's class also leaves the numbers as they are.
    if (from == 0) return;
    // Any mode other than 2 is taken as 1.
    const int32_t mode = temperatureMode == 2 ? 2 : 1;
    if (unitClass == UNV_TEMPERATURE) {
        // The source is a unit number, the target a negated system code. Only this branch keeps
        // the offset, since temperature scales can differ in their zero point.
        Unv_ConvertUnits(unitClass, from, -systemCode, 1, mode, mode, factor, offset);
        return;
    }
    // The other classes, expansion per degree among them, are purely scaled, so the offset is put
    // back to 0 after the call.
    Unv_ConvertUnits(unitClass, from, -systemCode, 0, 1, 1, factor, offset);
    *offset = 0.0;
}
