// Derived constants of a material: the missing one of E, G and nu of each direction, the plane-
// stress and three-dimensional stiffness matrices, engineering constants from an entered matrix,
// and the directional copies and thermal tensors that each material type implies.
#pragma once
#include <cstdint>

struct MaterialRecord;

// Value slots of MaterialRecord::value.
enum : int32_t {
    MATL_V_E1 = 0,
    MATL_V_E2 = 1,
    MATL_V_E3 = 2,
    MATL_V_G12 = 3,
    MATL_V_G23 = 4,
    MATL_V_G13 = 5,
    MATL_V_NU12 = 6,
    MATL_V_NU23 = 7,
    MATL_V_NU13 = 8,
    MATL_V_C11 = 9,   // 3D matrix, upper triangle by rows, stresses 11, 22, 33, 12, 23, 13: values 9 .. 29
    MATL_V_M11 = 30,  // 2D matrix, upper triangle by rows, stresses 11, 22, 12: values 30 .. 35
    MATL_V_A11 = 36,  // thermal expansion a11, a12, a13, a22, a23, a33: values 36 .. 41
    MATL_V_K11 = 42,  // conductivity k11, k12, k13, k22, k23, k33: values 42 .. 47
    MATL_V_TENSION1 = 52,
    MATL_V_TENSION2 = 53,
    MATL_V_COMPRESSION1 = 54,
    MATL_V_COMPRESSION2 = 55,
    MATL_V_SHEAR_LIMIT = 56,
};
constexpr int32_t MATL_FLAG_STRAIN_LIMITS = 0;

// Value index of 3D matrix entry (i, j), 0-based stress order 11, 22, 33, 12, 23, 13.
int32_t Matl_StiffnessIndex(int32_t i, int32_t j);
// Value index of 2D matrix entry (i, j), 0-based stress order 11, 22, 12.
int32_t Matl_PlaneIndex(int32_t i, int32_t j);

// For each direction on its own, fills one missing value: E = 2G(1 + nu) when E is 0, else
// G = E / (2(1 + nu)) when G is 0, else nu = E / (2G) - 1 when nu is 0. A direction with
// nu = -1 and G = 0 is left as it is; the result is then false.
bool Matl_CompleteElastic(double e[3], double g[3], double nu[3]);

// The 2D matrix (values 30 .. 35) with plane, the 3D matrix (values 9 .. 29) with solid, from the
// completed copies of E, G and nu; the record's E, G and nu are not changed.
void Matl_CompleteOrthotropic(MaterialRecord* record, bool plane, bool solid);

// Engineering constants of a 2D or 3D anisotropic material from its matrix; other types unchanged.
void Matl_EngineeringFromMatrix(MaterialRecord* record);

// Every derived value of the record by its type (isotropic to 3D anisotropic; others unchanged).
void Matl_DeriveConstants(MaterialRecord* record);

// When the limits are strains (flag 0): clears the flag and turns them into stresses.
void Matl_StrainLimitsToStress(MaterialRecord* record);
