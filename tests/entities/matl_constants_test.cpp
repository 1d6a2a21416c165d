// Derived material constants: completion of E, G and nu, the stiffness matrices against an
// independent inversion of the compliance (numpy), engineering constants from a matrix, and the
// copies and tensors each material type implies.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/records/material_record.h"
#include "entities/materials/matl_constants.h"

namespace {

// Fills the value array of a material record with a few entered constants, runs the derivation on
// it in place and checks the entries it writes. That one array holds the elastic constants, the
// two stiffness matrices, the expansion and conduction tensors and the limits, so the tests also
// check which entries must stay untouched. Expected matrices come from closed formulas, from a
// round trip through another material type, or from a numpy script run as a separate process.
// Records start zeroed, and a zero modulus or ratio counts as not given.
MaterialRecord Material(int32_t type)
{
    MaterialRecord m;
    memset(&m, 0, sizeof m);
    m.matlType = type;
    return m;
}

// The nine constants occupy the first nine entries of value in exactly this parameter order, so
// one copy sets them all.
void SetElastic(MaterialRecord* m, double e1, double e2, double e3, double g12, double g23, double g13, double nu12,
                double nu23, double nu13)
{
    const double v[9] = {e1, e2, e3, g12, g23, g13, nu12, nu23, nu13};
    memcpy(m->value, v, sizeof v);
}

// Reads an entry of the 6 by 6 stiffness by zero-based row and column; 21 entries of it are
// stored, the upper triangle row by row.
double C(const MaterialRecord& m, int i, int j) { return m.value[Matl_StiffnessIndex(i, j)]; }
// The same for the 3 by 3 plane-stress matrix, stored as 6 entries.
double M(const MaterialRecord& m, int i, int j) { return m.value[Matl_PlaneIndex(i, j)]; }

TEST(MatlConstants, IsotropicSteelMatrices)
{
    MaterialRecord m = Material(MATL_ISOTROPIC);
    m.value[MATL_V_E1] = 200000;
    m.value[MATL_V_NU12] = 0.3;
    Matl_DeriveConstants(&m);
    // E(1 - nu) / ((1 + nu)(1 - 2nu)) = 140000 / 0.52. The coupling terms below use E nu in place
    // of E(1 - nu), so 60000 / 0.52.
    EXPECT_NEAR(C(m, 0, 0), 269230.77, 0.005);
    EXPECT_NEAR(C(m, 1, 1), 269230.77, 0.005);
    EXPECT_NEAR(C(m, 2, 2), 269230.77, 0.005);
    EXPECT_NEAR(C(m, 0, 1), 115384.62, 0.005);
    EXPECT_NEAR(C(m, 0, 2), 115384.62, 0.005);
    EXPECT_NEAR(C(m, 1, 2), 115384.62, 0.005);
    // The shear modulus completed from E and nu: 200000 / 2.6.
    for (int k = 3; k < 6; ++k) EXPECT_NEAR(C(m, k, k), 76923.08, 0.005);
    EXPECT_EQ(C(m, 0, 3), 0.0);
    // Plane stress divides by 1 - nu squared: 200000 / 0.91, and 0.3 times that for the coupling
    // term.
    EXPECT_NEAR(M(m, 0, 0), 219780.22, 0.005);
    EXPECT_NEAR(M(m, 0, 1), 65934.07, 0.005);
    EXPECT_NEAR(M(m, 1, 1), 219780.22, 0.005);
    EXPECT_NEAR(M(m, 2, 2), 76923.08, 0.005);
    // The record's own G stays 0: only the matrices see the completed value.
    EXPECT_EQ(m.value[MATL_V_G12], 0.0);
    // Unlike the completed G, the values copied to the other directions are stored in the record.
    EXPECT_EQ(m.value[MATL_V_E3], 200000.0);
    EXPECT_EQ(m.value[MATL_V_NU13], 0.3);
}

TEST(MatlConstants, CompleteElasticPerDirection)
{
    // The missing one of three follows from E = 2G(1 + nu): G = 1000 with nu = -0.3 gives E =
    // 1400, and E = 260 with G = 100 gives nu = 0.3. Three given values are kept even when they
    // disagree, as 1, 2, 3 do. With nu = -1 the divisor 1 + nu is zero, so G stays 0 and the
    // result is false.
    struct Case {
        const char* name;
        double e, g, nu;     // in
        double ee, eg, enu;  // expected
        bool complete;
    } cases[] = {
        {"G from E and nu", 200000, 0, 0.3, 200000, 200000 / 2.6, 0.3, true},
        {"negative nu stiffens shear", 200000, 0, -0.3, 200000, 200000 / 1.4, -0.3, true},
        {"E from G and nu", 0, 1000, -0.3, 1400, 1000, -0.3, true},
        {"nu from E and G", 260, 100, 0, 260, 100, 0.3, true},
        {"all given stays", 1, 2, 3, 1, 2, 3, true},
        {"all zero stays", 0, 0, 0, 0, 0, 0, true},
        {"nu = -1 refused", 200000, 0, -1.0, 200000, 0, -1.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Directions 2 and 3 are fully given, so the result depends on direction 1 alone.
        double e[3] = {c.e, 1, 1}, g[3] = {c.g, 1, 1}, nu[3] = {c.nu, 1, 1};
        EXPECT_EQ(Matl_CompleteElastic(e, g, nu), c.complete);
        EXPECT_NEAR(e[0], c.ee, 1e-9 * (1 + std::fabs(c.ee)));
        EXPECT_NEAR(g[0], c.eg, 1e-9 * (1 + std::fabs(c.eg)));
        EXPECT_NEAR(nu[0], c.enu, 1e-12);
        EXPECT_TRUE(std::isfinite(g[0]));
        EXPECT_EQ(e[1], 1.0);  // other directions untouched
    }
}

TEST(MatlConstants, ZeroModuliOrDeterminantClearOnlyTheFirstEntry)
{
    MaterialRecord m = Material(MATL_ORTHO_3D);
    // Marks all 27 matrix entries, 21 of the 3D matrix from 9 and 6 of the plane matrix from 30,
    // to show which ones the call writes.
    for (int k = 9; k <= 35; ++k) m.value[k] = 7.0;
    Matl_CompleteOrthotropic(&m, true, true);  // E, G and nu all zero
    EXPECT_EQ(m.value[MATL_V_C11], 0.0);
    EXPECT_EQ(m.value[MATL_V_M11], 0.0);
    EXPECT_EQ(m.value[10], 7.0);
    EXPECT_EQ(m.value[31], 7.0);

    // nu12 = 1 with equal moduli makes the plane determinant 1 - nu^2 zero.
    m = Material(MATL_ORTHO_3D);
    // The plane determinant is 1 - nu12 squared times E2 / E1, here 1 - 1 = 0.
    SetElastic(&m, 100, 100, 100, 40, 40, 40, 1.0, 0.2, 0.2);
    m.value[33] = 7.0;
    // The first flag asks for the plane matrix and the second for the 3D one.
    Matl_CompleteOrthotropic(&m, true, false);
    EXPECT_EQ(m.value[MATL_V_M11], 0.0);
    EXPECT_EQ(m.value[33], 7.0);
}

// Runs /usr/bin/python3 on script with args and gives its standard output.
std::string Python(const std::string& script, const std::string& args)
{
    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char dir[] = "/tmp/tarko_matl_XXXXXX";
    // An empty answer yields no numbers, so the count check in the calling test fails.
    if (!mkdtemp(dir)) return "";
    const std::string path = std::string(dir) + "/check.py";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // script before python3 opens it.
    std::ofstream(path) << script;
    const std::string cmd = "/usr/bin/python3 '" + path + "' " + args;
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    std::system(("rm -rf '" + std::string(dir) + "'").c_str());
    return out;
}

// The stiffness as the inverse of the engineering compliance, stress order 11, 22, 33, 12, 23, 13,
// and the plane-stress stiffness as the inverse of the reduced compliance: upper triangles.
const char* kInvertCompliance = R"(
import sys
import numpy as np
e1, e2, e3, g12, g23, g13, n12, n23, n13 = map(float, sys.argv[1:10])
s = np.zeros((6, 6))
s[0, 0], s[1, 1], s[2, 2] = 1 / e1, 1 / e2, 1 / e3
s[0, 1] = s[1, 0] = -n12 / e1
s[0, 2] = s[2, 0] = -n13 / e1
s[1, 2] = s[2, 1] = -n23 / e2
s[3, 3], s[4, 4], s[5, 5] = 1 / g12, 1 / g23, 1 / g13
c = np.linalg.inv(s)
p = np.linalg.inv(np.array([[1 / e1, -n12 / e1, 0], [-n12 / e1, 1 / e2, 0], [0, 0, 1 / g12]]))
print(" ".join(repr(c[i, j]) for i in range(6) for j in range(i, 6)))
print(" ".join(repr(p[i, j]) for i in range(3) for j in range(i, 3)))
)";

TEST(MatlConstants, OrthotropicMatricesMatchTheInvertedCompliance)
{
    // Only v goes into the record; full goes to the script, which completes nothing itself. The
    // shear moduli pair up by position, so G13 comes from E3 and nu13: 30000 / 2.2. The 2D
    // material takes E3 from E1, and both nu23 and nu13 from nu12.
    struct Case {
        const char* name;
        int32_t type;
        double v[9];     // E1 E2 E3 G12 G23 G13 nu12 nu23 nu13 as entered
        double full[9];  // the same, completed as the material means it
    } cases[] = {
        {"3D orthotropic",
         MATL_ORTHO_3D,
         {150000, 10000, 12000, 5000, 3500, 6000, 0.3, 0.4, 0.25},
         {150000, 10000, 12000, 5000, 3500, 6000, 0.3, 0.4, 0.25}},
        {"3D orthotropic, shear moduli from nu",
         MATL_ORTHO_3D,
         {70000, 50000, 30000, 0, 0, 0, 0.2, 0.35, 0.1},
         {70000, 50000, 30000, 70000 / 2.4, 50000 / 2.7, 30000 / 2.2, 0.2, 0.35, 0.1}},
        {"2D orthotropic",
         MATL_ORTHO_2D,
         {140000, 9000, 0, 4500, 3000, 3200, 0.28, 0, 0},
         {140000, 9000, 140000, 4500, 3000, 3200, 0.28, 0.28, 0.28}},
        {"isotropic with negative nu",
         MATL_ISOTROPIC,
         {1000, 0, 0, 0, 0, 0, -0.25, 0, 0},
         {1000, 1000, 1000, 1000 / 1.5, 1000 / 1.5, 1000 / 1.5, -0.25, -0.25, -0.25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MaterialRecord m = Material(c.type);
        memcpy(m.value, c.v, sizeof c.v);
        Matl_DeriveConstants(&m);
        std::ostringstream args;
        // 17 significant digits carry a double through text unchanged, so rounding of the
        // arguments adds no difference.
        args.precision(17);
        for (double x : c.full) args << x << ' ';
        std::istringstream out(Python(kInvertCompliance, args.str()));
        std::vector<double> want;
        for (double x; out >> x;) want.push_back(x);
        // 21 entries of the 3D matrix and 6 of the plane matrix. This must stop the test, because
        // the loops below index want up to 26.
        ASSERT_EQ(want.size(), 27u) << "python3 with numpy gave no answer";
        // The script prints its upper triangle row by row, the order of the record. The tolerance
        // is scaled by the first entry, since a relative one would be zero for entries that are
        // exactly 0.
        for (int k = 0; k < 21; ++k)
            EXPECT_NEAR(m.value[MATL_V_C11 + k], want[k], 1e-9 * std::fabs(want[0])) << "C entry " << k;
        for (int k = 0; k < 6; ++k)
            EXPECT_NEAR(m.value[MATL_V_M11 + k], want[21 + k], 1e-9 * std::fabs(want[21])) << "M entry " << k;
    }
}

TEST(MatlConstants, EngineeringConstantsBackFromTheMatrices)
{
    // 3D: a matrix made from known constants gives them back.
    MaterialRecord ortho = Material(MATL_ORTHO_3D);
    SetElastic(&ortho, 150000, 10000, 12000, 5000, 3500, 6000, 0.3, 0.4, 0.25);
    Matl_CompleteOrthotropic(&ortho, true, true);
    MaterialRecord aniso = Material(MATL_ANISO_3D);
    // Only the matrix is handed over; the engineering constants of aniso start at 0 and have to be
    // recovered from it.
    memcpy(&aniso.value[MATL_V_C11], &ortho.value[MATL_V_C11], 21 * sizeof(double));
    // A limit entered on a 3D anisotropic material does not survive the derivation, as the last
    // check of this part shows.
    aniso.value[MATL_V_TENSION1] = 5;
    Matl_DeriveConstants(&aniso);
    for (int k = 0; k < 9; ++k)
        EXPECT_NEAR(aniso.value[k], ortho.value[k], 1e-9 * (1 + std::fabs(ortho.value[k]))) << k;
    for (int k = 0; k < 21; ++k)
        EXPECT_EQ(aniso.value[MATL_V_C11 + k], ortho.value[MATL_V_C11 + k]);  // kept as entered
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(aniso.value[MATL_V_M11 + k], ortho.value[MATL_V_M11 + k], 1e-6) << k;
    EXPECT_EQ(aniso.value[MATL_V_TENSION1], 0.0);

    // A singular normal block keeps the constants; the 2D matrix then comes from them.
    MaterialRecord singular = Material(MATL_ANISO_3D);
    // All entries of the 3 by 3 normal block are equal, so its determinant is 0 and it has no
    // inverse.
    for (int i = 0; i < 3; ++i)
        for (int j = i; j < 3; ++j) singular.value[Matl_StiffnessIndex(i, j)] = 1000;
    SetElastic(&singular, 100, 100, 100, 40, 40, 40, 0.25, 0.25, 0.25);
    Matl_DeriveConstants(&singular);
    EXPECT_EQ(singular.value[MATL_V_E1], 100.0);
    // 100 / 0.9375, about 106.67, from the constants that were kept.
    EXPECT_NEAR(M(singular, 0, 0), 100 / (1 - 0.0625), 1e-9);

    // 2D: from the plane matrix of a 2D orthotropic material.
    MaterialRecord plane = Material(MATL_ANISO_2D);
    MaterialRecord source = Material(MATL_ORTHO_2D);
    // E3, G23, G13 and the other two ratios stay 0, as the plane matrix does not need them.
    SetElastic(&source, 140000, 9000, 0, 4500, 0, 0, 0.28, 0, 0);
    Matl_CompleteOrthotropic(&source, true, false);
    memcpy(&plane.value[MATL_V_M11], &source.value[MATL_V_M11], 6 * sizeof(double));
    Matl_DeriveConstants(&plane);
    EXPECT_NEAR(plane.value[MATL_V_E1], 140000, 1e-6);
    EXPECT_NEAR(plane.value[MATL_V_E2], 9000, 1e-6);
    // The plane matrix says nothing about the third direction: E3 is taken from E1, nu13 from nu12
    // and G23 from G12.
    EXPECT_NEAR(plane.value[MATL_V_E3], 140000, 1e-6);
    EXPECT_NEAR(plane.value[MATL_V_NU13], 0.28, 1e-12);
    EXPECT_EQ(plane.value[MATL_V_G23], 4500.0);
    EXPECT_GT(C(plane, 0, 0), 0.0);

    // M33 = 0 keeps the constants; the 3D matrix is computed from whatever they hold.
    MaterialRecord noShear = Material(MATL_ANISO_2D);
    // Entries 30 and 33 are the two normal terms. The shear term at 35 stays 0, which is what
    // makes the derivation keep the constants.
    noShear.value[MATL_V_M11] = 5;
    noShear.value[33] = 5;
    SetElastic(&noShear, 100, 100, 100, 40, 40, 40, 0.25, 0.25, 0.25);
    Matl_DeriveConstants(&noShear);
    EXPECT_EQ(noShear.value[MATL_V_E1], 100.0);
    EXPECT_EQ(C(noShear, 3, 3), 40.0);
}

TEST(MatlConstants, CopiesTensorsAndLimitsByType)
{
    MaterialRecord iso = Material(MATL_ISOTROPIC);
    double* v = iso.value;
    v[MATL_V_E1] = 1000;
    v[MATL_V_G12] = 400;
    v[MATL_V_A11] = 1.2e-5;
    // A tensor is stored as 11, 12, 13, 22, 23, 33, so 37, 38 and 40 are the off-diagonal terms of
    // expansion. The isotropic type sets them to 0 and repeats the first term along the diagonal;
    // conduction from 42 on works the same way.
    v[37] = v[38] = v[40] = 9;
    v[MATL_V_K11] = 50;
    v[43] = v[44] = v[46] = 9;
    v[MATL_V_TENSION1] = 300;
    v[MATL_V_COMPRESSION1] = 200;
    Matl_DeriveConstants(&iso);
    const double expansion[6] = {1.2e-5, 0, 0, 1.2e-5, 0, 1.2e-5};
    const double conduction[6] = {50, 0, 0, 50, 0, 50};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(v[MATL_V_A11 + k], expansion[k]) << k;
        EXPECT_EQ(v[MATL_V_K11 + k], conduction[k]) << k;
    }
    EXPECT_EQ(v[MATL_V_G13], 400.0);
    // E and G imply nu = 1000 / 800 - 1 = 0.25, but that value is used for the matrices alone.
    EXPECT_EQ(v[MATL_V_NU12], 0.0);  // not completed in the record
    EXPECT_EQ(v[MATL_V_TENSION2], 300.0);
    EXPECT_EQ(v[MATL_V_COMPRESSION2], 200.0);

    MaterialRecord ortho2 = Material(MATL_ORTHO_2D);
    v = ortho2.value;
    v[MATL_V_A11] = 2;
    v[37] = v[38] = v[40] = 9;
    // The second diagonal term is an input of its own for this type and is kept, while the third
    // is taken from the first.
    v[39] = 3;
    v[43] = 9;
    v[MATL_V_TENSION1] = 300;
    Matl_DeriveConstants(&ortho2);
    const double expansion2[6] = {2, 0, 0, 3, 0, 2};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(v[MATL_V_A11 + k], expansion2[k]) << k;
    EXPECT_EQ(v[43], 9.0);               // conductivity as entered
    EXPECT_EQ(v[MATL_V_TENSION2], 0.0);  // limits as entered

    MaterialRecord aniso2 = Material(MATL_ANISO_2D);
    v = aniso2.value;
    v[MATL_V_A11] = 2;
    // The 12 term is repeated into 13 and 23, the first diagonal term into the third, and the
    // second stays as entered, here 0.
    v[37] = 5;
    Matl_DeriveConstants(&aniso2);
    const double expansion3[6] = {2, 5, 5, 0, 5, 2};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(v[MATL_V_A11 + k], expansion3[k]) << k;

    MaterialRecord other = Material(MATL_HYPERELASTIC);
    other.value[MATL_V_E1] = 5;
    // This type has nothing to derive, so a comparison of the whole record must find no change,
    // even with E1 set.
    const MaterialRecord before = other;
    Matl_DeriveConstants(&other);
    EXPECT_EQ(memcmp(&other, &before, sizeof other), 0);
}

TEST(MatlConstants, StrainLimitsBecomeStresses)
{
    MaterialRecord m = Material(MATL_ORTHO_2D);
    // E1 = 100, E2 = 10 and G12 = 5 are all different, so a limit multiplied by the wrong modulus
    // would show.
    SetElastic(&m, 100, 10, 0, 5, 0, 0, 0, 0, 0);
    const double limits[5] = {0.01, 0.02, 0.03, 0.04, 0.05};
    memcpy(&m.value[MATL_V_TENSION1], limits, sizeof limits);
    Matl_StrainLimitsToStress(&m);  // flag clear: nothing happens
    EXPECT_EQ(m.value[MATL_V_TENSION1], 0.01);
    m.flag[MATL_FLAG_STRAIN_LIMITS] = 1;
    Matl_StrainLimitsToStress(&m);
    // The flag is cleared together with the conversion, so a second call would not multiply the
    // limits again.
    EXPECT_EQ(m.flag[MATL_FLAG_STRAIN_LIMITS], 0);
    // Entries 52 and 54 are multiplied by E1, 53 and 55 by E2, and the last by G12: 0.05 * 5 =
    // 0.25.
    EXPECT_DOUBLE_EQ(m.value[52], 1.0);
    EXPECT_DOUBLE_EQ(m.value[53], 0.2);
    EXPECT_DOUBLE_EQ(m.value[54], 3.0);
    EXPECT_DOUBLE_EQ(m.value[55], 0.4);
    EXPECT_DOUBLE_EQ(m.value[56], 0.25);
}

}  // namespace
