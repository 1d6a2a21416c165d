// Derived material constants.
#include "entities/materials/matl_constants.h"

#include <cstring>

#include "core/util/vec_math.h"
#include "core/records/material_record.h"

namespace {

// Row starts of the upper triangles: 3D rows hold 6, 5, 4, 3, 2, 1 entries; 2D rows 3, 2, 1.
const int32_t kRow3D[6] = {0, 6, 11, 15, 18, 20};
const int32_t kRow2D[3] = {0, 3, 5};

double& C(MaterialRecord* r, int32_t i, int32_t j) { return r->value[Matl_StiffnessIndex(i, j)]; }
double& M(MaterialRecord* r, int32_t i, int32_t j) { return r->value[Matl_PlaneIndex(i, j)]; }

}  // namespace

// Only the upper triangle is stored, so the indices are swapped until i <= j. Entry (3, 1) becomes
// (1, 3) and gives 9 + 6 + 2 = 17. Both indices must lie in 0 to 5.
int32_t Matl_StiffnessIndex(int32_t i, int32_t j)
{
    if (i > j) {
        const int32_t t = i;
        i = j;
        j = t;
    }
    return MATL_V_C11 + kRow3D[i] + (j - i);
}

int32_t Matl_PlaneIndex(int32_t i, int32_t j)
{
    if (i > j) {
        const int32_t t = i;
        i = j;
        j = t;
    }
    return MATL_V_M11 + kRow2D[i] + (j - i);
}

// The shear modulus is E / (2(1 + nu)) with the signed ratio: materials with a negative Poisson's
// ratio are stiffer in shear, not softer. nu = -1 has no finite shear modulus and is refused.
bool Matl_CompleteElastic(double e[3], double g[3], double nu[3])
{
    bool complete = true;
    for (int i = 0; i < 3; ++i) {
        // Zero means not given, and the chain fills at most one value of each direction. E is
        // tested first: G = 80 and nu = 0.25 give 2 * 80 * 1.25 = 200. When E and G are both 0, E
        // stays 0.
        if (e[i] == 0.0) {
            e[i] = 2.0 * g[i] * (1.0 + nu[i]);
        } else if (g[i] == 0.0) {
            if (1.0 + nu[i] == 0.0) complete = false;
            else g[i] = e[i] / (2.0 * (1.0 + nu[i]));
        } else if (nu[i] == 0.0) {
            // Reached only with E and G both given, so a nu of 0 counts as missing here: E = 200
            // and G = 80 give 200 / 160 - 1 = 0.25.
            nu[i] = e[i] / (2.0 * g[i]) - 1.0;
        }
    }
    return complete;
}

void Matl_CompleteOrthotropic(MaterialRecord* r, bool plane, bool solid)
{
    double e[3], g[3], nu[3];
    std::memcpy(e, &r->value[MATL_V_E1], sizeof e);
    std::memcpy(g, &r->value[MATL_V_G12], sizeof g);
    std::memcpy(nu, &r->value[MATL_V_NU12], sizeof nu);
    Matl_CompleteElastic(e, g, nu);
    const double e1 = e[0], e2 = e[1], e3 = e[2];
    const double nu12 = nu[0], nu23 = nu[1], nu13 = nu[2];

    if (plane) {
        // M11 is zeroed first and filled again only when the constants allow it, so a 0 there
        // marks a matrix that could not be formed. Matl_EngineeringFromMatrix tests for that 0 in
        // a 2D matrix.
        M(r, 0, 0) = 0.0;
        if (e1 != 0.0) {
            // This is 1 - nu12 * nu21, since nu21 = nu12 * E2 / E1. E1 = E2 = 200 with nu12 = 0.25
            // gives d = 0.9375, M11 about 213.3 and M12 about 53.3.
            const double d = 1.0 - nu12 * nu12 * e2 / e1;
            if (d != 0.0) {
                M(r, 0, 0) = e1 / d;
                M(r, 0, 1) = nu12 * e2 / d;
                M(r, 1, 1) = e2 / d;
                M(r, 2, 2) = g[0];
            }
        }
    }
    if (solid) {
        C(r, 0, 0) = 0.0;
        if (e1 != 0.0 && e2 != 0.0 && e3 != 0.0) {
            const double nu21 = nu12 * e2 / e1, nu32 = nu23 * e3 / e2, nu31 = nu13 * e3 / e1;
            const double delta =
                (1.0 - nu12 * nu21 - nu23 * nu32 - nu31 * nu13 - 2.0 * nu21 * nu32 * nu13) / e1 / e2 / e3;
            // An incompressible isotropic material has no finite 3D stiffness: nu = 0.5 gives 1 -
            // 3 * 0.25 - 2 * 0.125 = 0, and the divisions below would fail. E = 200 with nu = 0.25
            // gives C11 = 240 and C12 = 80.
            if (delta != 0.0) {
                C(r, 0, 0) = (1.0 - nu23 * nu32) / delta / e2 / e3;
                C(r, 0, 1) = (nu12 + nu32 * nu13) / delta / e1 / e3;
                C(r, 0, 2) = (nu13 + nu12 * nu23) / delta / e1 / e2;
                C(r, 1, 1) = (1.0 - nu31 * nu13) / delta / e3 / e1;
                C(r, 1, 2) = (nu23 + nu21 * nu13) / delta / e1 / e2;
                C(r, 2, 2) = (1.0 - nu12 * nu21) / delta / e1 / e2;
                C(r, 3, 3) = g[0];
                C(r, 4, 4) = g[1];
                C(r, 5, 5) = g[2];
            }
        }
    }
}

void Matl_EngineeringFromMatrix(MaterialRecord* r)
{
    double* v = r->value;
    if (r->matlType == MATL_ANISO_2D) {
        const double m11 = M(r, 0, 0), m12 = M(r, 0, 1), m22 = M(r, 1, 1), m33 = M(r, 2, 2);
        if (m11 == 0.0 || m22 == 0.0 || m33 == 0.0) return;
        // Inverts the plane-stress formulas of Matl_CompleteOrthotropic: M12 / M22 leaves nu12,
        // and f equals the d used there, so multiplying by f brings back E1 and E2.
        const double nu12 = m12 / m22;
        const double f = 1.0 - nu12 * m12 / m11;
        v[MATL_V_E1] = m11 * f;
        v[MATL_V_E2] = m22 * f;
        v[MATL_V_E3] = v[MATL_V_E1];
        v[MATL_V_G12] = v[MATL_V_G23] = v[MATL_V_G13] = m33;
        v[MATL_V_NU12] = v[MATL_V_NU23] = v[MATL_V_NU13] = nu12;
    } else if (r->matlType == MATL_ANISO_3D) {
        double s[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) s[i][j] = C(r, i, j);
        // The normal-stress block is replaced by its inverse, the compliance. Its diagonal holds 1
        // / E and entry (1, 0) holds -nu12 / E1, hence the products with the negative sign below.
        // When the inversion fails, the engineering constants stay as they were.
        if (!Vec_InvertSym3(s)) return;
        double e[3];
        for (int i = 0; i < 3; ++i) e[i] = s[i][i] != 0.0 ? 1.0 / s[i][i] : 0.0;
        v[MATL_V_E1] = e[0];
        v[MATL_V_E2] = e[1];
        v[MATL_V_E3] = e[2];
        v[MATL_V_NU12] = -s[1][0] * e[0];
        v[MATL_V_NU23] = -s[2][1] * e[1];
        v[MATL_V_NU13] = -s[2][0] * e[0];
        v[MATL_V_G12] = C(r, 3, 3);
        v[MATL_V_G23] = C(r, 4, 4);
        v[MATL_V_G13] = C(r, 5, 5);
    }
}

void Matl_DeriveConstants(MaterialRecord* r)
{
    double* v = r->value;
    double* a = &v[MATL_V_A11];  // a11, a12, a13, a22, a23, a33
    double* k = &v[MATL_V_K11];
    switch (r->matlType) {
    case MATL_ISOTROPIC:
        // The directional copies must come before Matl_CompleteOrthotropic, which reads all nine
        // constants from the record.
        v[MATL_V_E2] = v[MATL_V_E3] = v[MATL_V_E1];
        v[MATL_V_G23] = v[MATL_V_G13] = v[MATL_V_G12];
        v[MATL_V_NU23] = v[MATL_V_NU13] = v[MATL_V_NU12];
        Matl_CompleteOrthotropic(r, true, true);
        a[1] = a[2] = 0.0;
        a[3] = a[0];
        a[4] = 0.0;
        a[5] = a[0];
        k[1] = k[2] = 0.0;
        k[3] = k[0];
        k[4] = 0.0;
        k[5] = k[0];
        v[MATL_V_TENSION2] = v[MATL_V_TENSION1];
        v[MATL_V_COMPRESSION2] = v[MATL_V_COMPRESSION1];
        break;
    case MATL_ORTHO_2D:
        v[MATL_V_E3] = v[MATL_V_E1];
        v[MATL_V_NU23] = v[MATL_V_NU13] = v[MATL_V_NU12];
        Matl_CompleteOrthotropic(r, true, true);
        a[1] = a[2] = 0.0;
        a[4] = 0.0;
        a[5] = a[0];
        break;
    case MATL_ORTHO_3D:
        Matl_CompleteOrthotropic(r, true, true);
        v[MATL_V_TENSION2] = v[MATL_V_TENSION1];
        v[MATL_V_COMPRESSION2] = v[MATL_V_COMPRESSION1];
        a[1] = a[2] = a[4] = 0.0;
        break;
    case MATL_ANISO_2D:
        Matl_EngineeringFromMatrix(r);
        // The plane argument is false so that the entered 2D matrix is not overwritten; the 3D
        // matrix follows from the constants just taken from it. The 3D anisotropic case does the
        // reverse.
        Matl_CompleteOrthotropic(r, false, true);
        a[2] = a[1];
        a[4] = a[1];
        a[5] = a[0];
        v[MATL_V_TENSION2] = v[MATL_V_TENSION1];
        v[MATL_V_COMPRESSION2] = v[MATL_V_COMPRESSION1];
        break;
    case MATL_ANISO_3D:
        Matl_EngineeringFromMatrix(r);
        Matl_CompleteOrthotropic(r, true, false);
        for (int32_t i = MATL_V_TENSION1; i <= MATL_V_SHEAR_LIMIT; ++i) v[i] = 0.0;
        break;
    default: break;
    }
}

void Matl_StrainLimitsToStress(MaterialRecord* r)
{
    if (r->flag[MATL_FLAG_STRAIN_LIMITS] == 0) return;
    // Clearing the flag keeps a second call from multiplying the limits again. A strain limit of
    // 0.002 with E1 = 200000 becomes a stress of 400.
    r->flag[MATL_FLAG_STRAIN_LIMITS] = 0;
    double* v = r->value;
    v[MATL_V_TENSION1] *= v[MATL_V_E1];
    v[MATL_V_TENSION2] *= v[MATL_V_E2];
    v[MATL_V_COMPRESSION1] *= v[MATL_V_E1];
    v[MATL_V_COMPRESSION2] *= v[MATL_V_E2];
    v[MATL_V_SHEAR_LIMIT] *= v[MATL_V_G12];
}
