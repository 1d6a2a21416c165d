// Where the ABAQUS deck writer and reader find the material data beyond the elastic and thermal
// table: integer settings, function slots and value slots of MaterialRecord for plasticity,
// creep, phase change, hyperelastic, Ogden, hyperfoam and cap-plasticity materials.
#pragma once
#include <cstdint>

// Integer settings (MaterialRecord::intSetting).
enum : int32_t {
    ABQM_SET_ORDER = 0,          // distortion order; Ogden/hyperfoam term count N; cap permeability form
    ABQM_SET_VOL_ORDER = 1,      // volumetric order of a hyperelastic material
    ABQM_SET_NONLINEAR = 2,      // 0 none, 1 nonlinear elastic, 2 elasto-plastic, 3 plastic
    ABQM_SET_HARDENING = 3,      // 0 isotropic, 1 kinematic, 2 combined
    ABQM_SET_CRITERION = 4,      // 0 von Mises, 1 Tresca, 2 Mohr-Coulomb, 3 Drucker-Prager
    ABQM_SET_CREEP = 5,          // 0 none, 1 empirical, 2 tabular
    ABQM_SET_CREEP_LAW = 6,      // 0 a*s^b*t^d, else A(1 - exp(-Rt)) + Kt
    ABQM_SET_CREEP_K_FORM = 9,   // 0 e*sinh(f*s)^g, 1 e*exp(f*s)
    ABQM_SET_DP_HARDENING = 10,  // 1 compression, 2 tension, else shear
};

// Function slots (MaterialRecord::function).
enum : int32_t {
    ABQM_SLOT_STRESS_STRAIN = 5,
    ABQM_SLOT_YIELD = 9,
};

// Value slots (MaterialRecord::value).
enum : int32_t {
    ABQM_V_SPECIFIC_HEAT = 48,
    ABQM_V_DENSITY = 49,
    ABQM_V_DAMPING = 50,
    ABQM_V_REF_TEMP = 51,
    ABQM_V_POLY_C01 = 59,     // C01..C05, C10..C14, C20..C23, C30..C32, C40, C41, C50: 59 .. 78
    ABQM_V_POLY_INV_D1 = 79,  // 1/D1 .. 1/D5: 79 .. 83
    ABQM_V_YIELD = 85,        // initial yield stress, or the cohesion of Mohr-Coulomb and Drucker-Prager
    ABQM_V_FRICTION = 86,     // friction angle
    ABQM_V_DILATION = 87,     // dilation angle
    ABQM_V_FLOW_RATIO = 88,   // flow stress ratio K
    ABQM_V_CREEP_A = 93,      // creep coefficients a .. g: 93 .. 99
    ABQM_V_SOLIDUS = 102,
    ABQM_V_MELT_RANGE = 103,
    ABQM_V_LATENT_HEAT = 104,
    // Where the deck reader puts them; a cap-plasticity material (another sub-type) holds its own
    // values from 168 on.
    ABQM_V_OGDEN_MU = 130,     // mu1 .. mu10: 130 .. 139
    ABQM_V_OGDEN_ALPHA = 140,  // alpha1 .. alpha10: 140 .. 149
    ABQM_V_OGDEN_D = 170,      // D1 .. D10 (Ogden) or nu1 .. nu10 (hyperfoam): 170 .. 179
    ABQM_V_CAP_D = 168,        // d, beta, R, initial volumetric plastic strain, alpha, K: 168 .. 173
    ABQM_V_GRAIN_BULK = 174,
    ABQM_V_FLUID_BULK = 175,
    ABQM_V_SPECIFIC_WEIGHT = 176,
    ABQM_V_PERM_K11 = 177,  // k11, k22, k33, k12, k13, k23, void ratio: 177 .. 183
};
constexpr int32_t ABQM_OGDEN_TERMS = 10;

// Value slot of polynomial coefficient Cij (i + j from 1 to 5).
inline int32_t Abqm_PolySlot(int32_t i, int32_t j)
{
    static const int32_t BASE[6] = {59, 64, 69, 73, 76, 78};
    return BASE[i] + j - (i == 0 ? 1 : 0);
}
