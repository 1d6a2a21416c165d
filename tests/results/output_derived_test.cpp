// Derived output vectors: the tensor arithmetic against numpy's eigvalsh on random symmetric
// tensors (near-hydrostatic and repeated principal values among them), the textbook states, and
// the derivations of an output set: totals, principal families, layers and plies, their limits.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <array>
#include <string>
#include <vector>

#include <unistd.h>

#include "results/output_derived.h"
#include "results/output_ids.h"
#include "tests/results/out_fixture.h"

namespace {

double VonMisesFromPrincipal(const double p[3])
{
    return std::sqrt(((p[0] - p[1]) * (p[0] - p[1]) + (p[1] - p[2]) * (p[1] - p[2]) + (p[2] - p[0]) * (p[2] - p[0])) /
                     2);
}

// R diag(l) R^T for a random rotation R: X, Y, Z, XY, YZ, ZX.
void Compose(std::mt19937_64& rng, const double l[3], double t[6])
{
    std::normal_distribution<double> g(0, 1);
    double q[4] = {g(rng), g(rng), g(rng), g(rng)};
    double n = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    for (double& v : q) v /= n;
    const double w = q[0], x = q[1], y = q[2], z = q[3];
    const double r[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)},
                            {2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)},
                            {2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)}};
    double m[3][3];
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            m[i][j] = r[i][0] * l[0] * r[j][0] + r[i][1] * l[1] * r[j][1] + r[i][2] * l[2] * r[j][2];
    t[0] = m[0][0];
    t[1] = m[1][1];
    t[2] = m[2][2];
    t[3] = m[0][1];
    t[4] = m[1][2];
    t[5] = m[2][0];
}

// numpy's eigvalsh of each tensor, descending; false when python or numpy could not be run.
bool NumpyEigenvalues(const std::vector<std::array<double, 6>>& tensors, std::vector<std::array<double, 3>>* values)
{
    char dir[] = "/tmp/tarko_tensor_XXXXXX";
    if (!mkdtemp(dir)) return false;
    const std::string in = std::string(dir) + "/t.txt", out = std::string(dir) + "/e.txt";
    {
        std::ofstream f(in);
        f.precision(17);
        for (auto& t : tensors)
            f << t[0] << ' ' << t[1] << ' ' << t[2] << ' ' << t[3] << ' ' << t[4] << ' ' << t[5] << '\n';
    }
    const std::string script = "import sys, numpy as np\n"
                               "out = open(sys.argv[2], 'w')\n"
                               "for line in open(sys.argv[1]):\n"
                               "    x, y, z, xy, yz, zx = map(float, line.split())\n"
                               "    e = np.linalg.eigvalsh(np.array([[x, xy, zx], [xy, y, yz], [zx, yz, z]]))[::-1]\n"
                               "    out.write('%.17g %.17g %.17g\\n' % tuple(e))\n";
    const std::string cmd = "/usr/bin/python3 -c \"" + script + "\" '" + in + "' '" + out + "' 2>&1";
    bool ran = system(cmd.c_str()) == 0;
    std::ifstream ef(out);
    values->clear();
    for (size_t i = 0; ran && i < tensors.size(); i++) {
        std::array<double, 3> e;
        ran = static_cast<bool>(ef >> e[0] >> e[1] >> e[2]);
        values->push_back(e);
    }
    std::remove(out.c_str());
    std::remove(in.c_str());
    rmdir(dir);
    return ran;
}

}  // namespace

// The batch gives every tensor the bits the single solve gives it, whatever its neighbours: zero,
// tiny, diagonal, hydrostatic and double-root tensors, NaN and huge components, and tensors the
// solve skips, mixed with plain ones in batches of every length.
TEST(OutTensor, BatchSolvesEachTensorAsAlone)
{
    const double nan = std::nan("");
    const std::vector<std::array<double, 6>> special = {
        {0, 0, 0, 0, 0, 0},          {-0.0, 0, -0.0, 0, 0, -0.0}, {1e-16, 0, 0, 1e-17, 0, 0},
        {3, -2, 7, 0, 0, 0},         {3, -2, 7, 1e-18, 0, 0},     {5, 5, 5, 0, 0, 0},
        {5, 5, 5, 1, 0, 0},          {2, 2, -1, 0, 0, 0},         {1, 1, 1, 1, 1, 1},
        {nan, 1, 2, 3, 4, 5},        {1, 2, 3, nan, 0, 0},        {1e30, -1e30, 3, 1e29, 0, 1},
        {1e6 + 1, 1e6, 1e6 - 1, 0.5, 0.25, 0.125},               {INFINITY, 0, 0, 1, 0, 0},
        {-4, 1, 1, 2, 2, 2},         {7, 7, 7, 7, 7, 7}};
    std::mt19937_64 rng(20270101);
    std::uniform_real_distribution<double> u(-1, 1);
    std::vector<std::array<double, 6>> tensors = special;
    for (int i = 0; i < 3000; i++) {
        std::array<double, 6> t;
        for (double& v : t) v = (float)(u(rng) * 1000);
        if (i % 5 == 0) t = special[(size_t)i / 5 % special.size()];
        if (i % 7 == 0) t[3] = t[4] = t[5] = 0;
        if (i % 11 == 0) t[1] = t[2] = t[0];
        tensors.push_back(t);
    }
    int32_t wrong = 0;
    for (size_t at = 0, length = 1; at < tensors.size(); at += length, length = length % OUT_SOLVE_BATCH + 1) {
        const int32_t n = (int32_t)std::min(length, tensors.size() - at);
        double in[6][OUT_SOLVE_BATCH], p[3][OUT_SOLVE_BATCH];
        bool ok[OUT_SOLVE_BATCH];
        for (int32_t i = 0; i < n; i++)
            for (int32_t k = 0; k < 6; k++) in[k][i] = tensors[at + (size_t)i][(size_t)k];
        Out_SolvePrincipal3DBatch(n, in, p, ok);
        for (int32_t i = 0; i < n; i++) {
            double alone[3] = {0, 0, 0};
            const bool kept = Out_SolvePrincipal3D(tensors[at + (size_t)i].data(), alone);
            bool same = kept == ok[i];
            for (int32_t j = 0; j < 3 && same && kept; j++) same = memcmp(&alone[j], &p[j][i], sizeof(double)) == 0;
            wrong += !same;
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(OutTensor, PrincipalValuesAndInvariantsMatchNumpy)
{
    std::mt19937_64 rng(20261216);
    std::uniform_real_distribution<double> u(-1, 1);
    std::vector<std::array<double, 6>> tensors;
    // Plain random tensors over many scales.
    for (int i = 0; i < 400; i++) {
        std::array<double, 6> t;
        const double scale = std::pow(10.0, (int)(u(rng) * 8));
        for (double& v : t) v = u(rng) * scale;
        tensors.push_back(t);
    }
    // Repeated and nearly repeated principal values, and states dominated by pressure.
    for (int i = 0; i < 400; i++) {
        double l[3];
        const int kind = i % 4;
        const double a = u(rng) * 100, b = u(rng) * 100;
        if (kind == 0) l[0] = l[1] = a, l[2] = b;
        else if (kind == 1) l[0] = a, l[1] = a * (1 + 1e-9 * u(rng)), l[2] = b;
        else if (kind == 2) l[0] = l[1] = l[2] = a;
        else l[0] = 1e4 + u(rng), l[1] = 1e4 + u(rng), l[2] = 1e4 + u(rng);
        std::array<double, 6> t;
        Compose(rng, l, t.data());
        tensors.push_back(t);
    }
    // Repeated principal values whose cosine ratio rounds to just beyond -1.
    tensors.push_back({0x1.b5bfc106744ffp+3, 0x1.a1a71441d555fp+5, 0x1.a3410c8640a4cp+5, -0x1.c0683065d41e8p+4,
                       -0x1.d497f0130495bp+3, -0x1.bd5a40c7cd2dbp+4});
    tensors.push_back({0x1.1b53500e0e7e2p+5, 0x1.0a0ad58e4622cp+5, 0x1.198560afc3d9fp+5, 0x1.1f34615946248p+5,
                       0x1.2022048b0e006p+5, -0x1.17980285038e8p+5});
    // Pure shear on top of a large pressure: the deviator is a millionth of the tensor.
    tensors.push_back({-1e3, -1e3, -1e3, 1e-3, 0, 0});
    tensors.push_back({1e3, 1e3, 1e3, 1.0, 0.5, 0});

    std::vector<std::array<double, 3>> refs;
    ASSERT_TRUE(NumpyEigenvalues(tensors, &refs));
    size_t checked = 0;
    for (size_t at = 0; at < tensors.size(); at++) {
        const std::array<double, 6>& t = tensors[at];
        const double* ref = refs[at].data();
        double s = 0;
        for (double v : t) s = std::fmax(s, std::fabs(v));
        double p[3];
        ASSERT_TRUE(Out_SolvePrincipal3D(t.data(), p));
        std::ostringstream what;
        what.precision(17);
        what << "tensor " << t[0] << ' ' << t[1] << ' ' << t[2] << ' ' << t[3] << ' ' << t[4] << ' ' << t[5];
        for (int k = 0; k < 3; k++) ASSERT_NEAR(p[k], ref[k], 1e-7 * s) << what.str() << " principal " << k;
        // The invariants that hang on differences of principal values, judged on their own scale.
        double mean, shear, vm;
        Out_TensorMeasures(false, false, t.data(), p, &mean, &shear, &vm);
        const double vmRef = VonMisesFromPrincipal(ref);
        EXPECT_NEAR(mean, (ref[0] + ref[1] + ref[2]) / 3, 1e-12 * s) << what.str();
        EXPECT_NEAR(shear, (ref[0] - ref[2]) / 2, 1e-6 * vmRef + 1e-12 * s) << what.str();
        EXPECT_NEAR(vm, vmRef, 1e-6 * vmRef + 1e-12 * s) << what.str();
        checked++;
    }
    EXPECT_EQ(checked, tensors.size());
}

// The stored values are floats: each principal value is judged in float units in the last place of
// the largest principal value's size, against numpy's, for the states where a cubic's roots are
// hardest to get (equal and nearly equal roots in both orders, the cosine ratio at 1 and -1, a
// deviator a hundred-millionth of the pressure, huge components). A quarter of a unit leaves every
// stored value the nearest float or next to it.
TEST(OutTensor, EdgeStatesWithinAQuarterFloatUnitOfNumpy)
{
    struct Case {
        const char* name;
        std::array<double, 6> t;
    };
    std::vector<Case> cases = {
        {"diagonal", {3, -2, 7, 0, 0, 0}},
        {"diagonal, negligible shear", {3, -2, 7, 1e-18, 0, 0}},
        {"hydrostatic", {5, 5, 5, 0, 0, 0}},
        {"all components equal: a double root at 0", {7, 7, 7, 7, 7, 7}},
        {"pure shear", {0, 0, 0, 0, 0, 12}},
        {"shear under pressure", {-1e3, -1e3, -1e3, 1e-3, 0, 0}},
        {"huge components of mixed sizes", {1e30, -1e30, 3, 1e29, 0, 1}},
        {"the lower two equal", {-4, 1, 1, 2, 2, 2}},
        {"cosine ratio past -1", {0x1.b5bfc106744ffp+3, 0x1.a1a71441d555fp+5, 0x1.a3410c8640a4cp+5,
                                  -0x1.c0683065d41e8p+4, -0x1.d497f0130495bp+3, -0x1.bd5a40c7cd2dbp+4}},
    };
    // Rotated states of chosen principal values: repeated ones in both orders (the cosine ratio at
    // 1 and at -1), ones apart by 1e-5 down to 1e-11 of their size (about one float unit among
    // them, where a solve that takes nearly equal roots for equal ones is a unit out), a small
    // deviator on a large pressure, and huge and small magnitudes.
    const double seps[] = {1e-5, 1.5e-7, 1e-7, 5e-8, 1e-9, 1e-11};
    std::vector<std::array<double, 3>> chosen = {{2, -1, -1}, {1, 1, -2}, {1e4 + 1e-4, 1e4, 1e4 - 3e-4},
                                                 {3e30, -1e30, 2e29}, {3e-12, 1e-12, -2e-12}, {1e8, 0, 0}};
    for (double e : seps) {
        chosen.push_back({2, -1, -1 - e});
        chosen.push_back({1 + e, 1, -2});
        chosen.push_back({1 + e, 1, 1 - e});
    }
    std::mt19937_64 rng(20270102);
    for (const auto& l : chosen)
        for (int i = 0; i < 8; i++) {
            Case c{"rotated", {}};
            Compose(rng, l.data(), c.t.data());
            cases.push_back(c);
        }
    std::vector<std::array<double, 6>> tensors;
    for (const Case& c : cases) tensors.push_back(c.t);
    std::vector<std::array<double, 3>> refs;
    ASSERT_TRUE(NumpyEigenvalues(tensors, &refs));
    for (size_t at = 0; at < cases.size(); at++) {
        const Case& c = cases[at];
        const double* ref = refs[at].data();
        const double big = std::fmax(std::fabs(ref[0]), std::fabs(ref[2]));
        const double unit = std::ldexp(1.0, std::ilogb(big) - 23);
        double p[3];
        ASSERT_TRUE(Out_SolvePrincipal3D(c.t.data(), p)) << c.name;
        for (int k = 0; k < 3; k++)
            EXPECT_LE(std::fabs(p[k] - ref[k]), 0.25 * unit)
                << c.name << " " << at << " principal " << k << ": " << p[k] << " against " << ref[k];
    }
}

// Tensors below the size that counts as zero, and those with a NaN or infinite component, give
// three zeros and are kept.
TEST(OutTensor, NegligibleAndNonFiniteTensorsGiveZeros)
{
    const double nan = std::nan("");
    const double cases[][6] = {{0, 0, 0, 0, 0, 0},       {-0.0, 0, -0.0, 0, 0, -0.0}, {1e-30, -1e-30, 0, 1e-31, 0, 0},
                               {nan, 1, 2, 3, 4, 5},     {1, 2, 3, nan, 0, 0},        {INFINITY, 0, 0, 1, 0, 0},
                               {1, -INFINITY, 0, 0, 0, 0}, {nan, nan, nan, nan, nan, nan}, {1e-16, 0, 0, 0, 0, 0}};
    for (const auto& t : cases) {
        double p[3] = {1, 1, 1};
        ASSERT_TRUE(Out_SolvePrincipal3D(t, p));
        for (double v : p) EXPECT_EQ(v, 0) << t[0] << ' ' << t[3];
    }
}

TEST(OutTensor, TextbookStates)
{
    const double sq3 = std::sqrt(3.0);
    struct Case {
        const char* name;
        bool plane, strain;
        double t[6];
        double p[3], mean, shear, vm;
    };
    const Case cases[] = {
        {"plate uniaxial", true, false, {100, 0, 0, 0, 0, 0}, {100, 0, 0}, 50, 50, 100},
        {"plate uniaxial compression", true, false, {-40, 0, 0, 0, 0, 0}, {0, -40, 0}, -20, 20, 40},
        {"plate pure shear", true, false, {0, 0, 0, 25, 0, 0}, {25, -25, 0}, 0, 25, 25 * sq3},
        {"solid uniaxial", false, false, {0, -70, 0, 0, 0, 0}, {0, 0, -70}, -70.0 / 3, 35, 70},
        {"solid pure shear", false, false, {0, 0, 0, 0, 0, 12}, {12, 0, -12}, 0, 12, 12 * sq3},
        {"solid hydrostatic", false, false, {10, 10, 10, 0, 0, 0}, {10, 10, 10}, 10, 0, 0},
        {"solid shear under pressure", false, false, {-1e3, -1e3, -1e3, 1, 0, 0}, {-999, -1e3, -1001}, -1e3, 1, sq3},
        {"solid zero", false, false, {1e-16, -1e-16, 0, 0, 5e-16, 0}, {0, 0, 0}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double p[3] = {0, 0, 0};
        if (c.plane) Out_PlanePrincipal(c.t[0], c.t[1], c.t[3], &p[0], &p[1]);
        else ASSERT_TRUE(Out_SolvePrincipal3D(c.t, p));
        for (int k = 0; k < (c.plane ? 2 : 3); k++) EXPECT_NEAR(p[k], c.p[k], 1e-9 * (1 + std::fabs(c.p[k])));
        double mean, shear, vm;
        Out_TensorMeasures(c.plane, c.strain, c.t, p, &mean, &shear, &vm);
        EXPECT_NEAR(mean, c.mean, 1e-9 * (1 + std::fabs(c.mean)));
        EXPECT_NEAR(shear, c.shear, 1e-9 * (1 + c.shear));
        EXPECT_NEAR(vm, c.vm, 1e-9 * (1 + c.vm));
    }
}

// ---------------------------------------------------------------- derivations of a set

TEST_F(OutTest, TotalsCoverModelEntitiesWithAnyComponent)
{
    MakeRange(DBT_NODE, 1, 5);
    int32_t set = Out_CreateSet(0, 1, 0, "s");
    Put(set, 2, 1, {{1, 3}, {2, 1}, {9, 5}});  // node 9 is not in the model
    Put(set, 3, 1, {{1, 4}, {3, -2}});
    ASSERT_TRUE(Out_ComputeDerivedVectors(set, true, true, true, true));
    OutputVectorRecord t = Vector(set, 1);
    EXPECT_STREQ(t.title, "Total Translation");
    EXPECT_EQ(t.entityKind, 7);
    EXPECT_EQ(t.outputType, 1);
    EXPECT_EQ(Value(set, 1, 1), 5.0);
    EXPECT_EQ(Value(set, 1, 2), 1.0);
    EXPECT_EQ(Value(set, 1, 3), 2.0);
    EXPECT_TRUE(std::isnan(Value(set, 1, 4)));
    EXPECT_TRUE(std::isnan(Value(set, 1, 9)));
    EXPECT_EQ(t.maxValue, 5.0f);
    EXPECT_EQ(t.maxId, 1);
    EXPECT_EQ(t.minValue, 1.0f);
    EXPECT_FALSE(Out_VectorExists(set, 5));

    // A total that the results hold is kept.
    int32_t set2 = Out_CreateSet(0, 1, 0, "s2");
    Put(set2, 1, 1, {{1, 42}});
    Put(set2, 2, 1, {{1, 3}});
    ASSERT_TRUE(Out_ComputeDerivedVectors(set2, true, true, true, true));
    EXPECT_EQ(Value(set2, 1, 1), 42.0);

    // The displacement flag alone: no other totals.
    int32_t set3 = Out_CreateSet(0, 1, 0, "s3");
    Put(set3, 2, 1, {{1, 3}});
    Put(set3, 42, 3, {{1, 3}});
    ASSERT_TRUE(Out_ComputeDerivedVectors(set3, true, false, false, true));
    EXPECT_TRUE(Out_VectorExists(set3, 1));
    EXPECT_FALSE(Out_VectorExists(set3, 41));

    // Results of nodes the model does not hold: no total at all, rather than one without values
    // whose unset range would read as numbers.
    int32_t set4 = Out_CreateSet(0, 1, 0, "s4");
    Put(set4, 2, 1, {{7, 3}, {9, 1}});
    Put(set4, 3, 1, {{8, 4}});
    ASSERT_TRUE(Out_ComputeDerivedVectors(set4, true, true, true, true));
    EXPECT_FALSE(Out_VectorExists(set4, 1));

    // Nodes added since the last set's totals count in the next set's: the model's node list
    // made for the earlier derivations is not taken over once the nodes changed.
    MakeRange(DBT_NODE, 6, 9);
    int32_t set5 = Out_CreateSet(0, 1, 0, "s5");
    Put(set5, 2, 1, {{7, 3}, {9, 1}});
    Put(set5, 3, 1, {{8, 4}});
    ASSERT_TRUE(Out_ComputeDerivedVectors(set5, true, true, true, true));
    ASSERT_TRUE(Out_VectorExists(set5, 1));
    EXPECT_EQ(Value(set5, 1, 8), 4.0);
    EXPECT_EQ(Value(set5, 1, 9), 1.0);
}

TEST_F(OutTest, NothingIsDerivedBesideUpperBlocks)
{
    MakeRange(DBT_NODE, 1, 3);
    int32_t set = Out_CreateSet(0, 1, 0, "s");
    Put(set, 2, 1, {{1, 3}});
    Put(set, 1000001, 1, {{1, 3}});
    ASSERT_TRUE(Out_ComputeDerivedVectors(set, true, true, true, true));
    EXPECT_EQ(VectorIds(set), (std::vector<int32_t>{2, 1000001}));
}

TEST_F(OutTest, PlateAndSolidFamiliesAtElements)
{
    MakeRange(DBT_ELEMENT, 1, 4);
    int32_t set = Out_CreateSet(0, 1, 0, "s");
    // Plate top stresses X = 100, Y = 0, XY = 0 at element 1.
    Put(set, 7020, 4, {{1, 100}});
    Put(set, 7021, 4, {{1, 0}});
    Put(set, 7023, 4, {{1, 0}});
    // Solid stress X = Y = Z = 10 at element 2; solid strain X = 0.001, XY = 0.002 at element 3.
    for (int k = 0; k < 6; k++) Put(set, 60010 + k, 4, {{2, k < 3 ? 10.0 : 0.0}});
    const double strain[6] = {0.001, 0, 0, 0.002, 0, 0};
    for (int k = 0; k < 6; k++) Put(set, 60050 + k, 5, {{3, strain[k]}});
    ASSERT_TRUE(Out_ComputeDerivedVectors(set, true, true, true, true));

    EXPECT_EQ(Value(set, 7026, 1), 100.0);
    EXPECT_EQ(Value(set, 7027, 1), 0.0);
    EXPECT_EQ(Value(set, 7030, 1), 50.0);
    EXPECT_EQ(Value(set, 7031, 1), 50.0);
    EXPECT_EQ(Value(set, 7033, 1), 100.0);
    EXPECT_STREQ(Vector(set, 7026).title, "Plate Top Major Stress");
    EXPECT_STREQ(Vector(set, 7033).title, "Plate Top VonMises Stress");
    EXPECT_FALSE(Out_VectorExists(set, 7028));

    EXPECT_EQ(Value(set, 60016, 2), 10.0);
    EXPECT_EQ(Value(set, 60017, 2), 10.0);
    EXPECT_EQ(Value(set, 60018, 2), 10.0);
    EXPECT_EQ(Value(set, 60028, 2), 0.0);
    EXPECT_EQ(Value(set, 60031, 2), 0.0);
    EXPECT_STREQ(Vector(set, 60018).title, "Solid Int Prin Stress");

    // Tensor shear 0.001: principal 0.0005 +- sqrt(0.0005^2 + 0.001^2), then 0.
    const double r = std::sqrt(0.0005 * 0.0005 + 0.001 * 0.001);
    EXPECT_NEAR(Value(set, 60056, 3), 0.0005 + r, 1e-9);
    EXPECT_NEAR(Value(set, 60058, 3), 0.0, 1e-9);
    EXPECT_NEAR(Value(set, 60057, 3), 0.0005 - r, 1e-9);
    EXPECT_NEAR(Value(set, 60059, 3), 2 * r, 1e-9);  // strain max shear P1 - P3
    EXPECT_STREQ(Vector(set, 60061).title, "Solid Von Mises Strain");
    // A second run derives nothing new and changes no value.
    std::vector<int32_t> ids = VectorIds(set);
    ASSERT_TRUE(Out_ComputeDerivedVectors(set, true, true, true, true));
    EXPECT_EQ(VectorIds(set), ids);
}

TEST_F(OutTest, LayersPliesAndTheirTitles)
{
    MakeRange(DBT_ELEMENT, 1, 2);
    int32_t set = Out_CreateSet(0, 1, 0, "s");
    // Plate top as a 3D layer (7024 and 7025 present).
    for (int32_t o : {20, 21, 22, 23, 24, 25}) Put(set, 7000 + o, 4, {{1, (double)o}});
    // Plies 1 to 3, ply 1 with a top surface; ply 5 without ply 4.
    for (int32_t ply : {1, 2, 3, 5})
        for (int32_t o : {20, 21, 23}) Put(set, Out_LayerBase(ply) + o, 4, {{1, 1.0 + o}});
    for (int32_t o : {50, 51, 53}) Put(set, Out_LayerBase(1) + o, 4, {{1, 2.0}});
    ASSERT_TRUE(Out_ComputeDerivedVectors(set, true, true, true, true));

    EXPECT_STREQ(Vector(set, 7028).title, "Plate Top IntPrin Stress");
    EXPECT_STREQ(Vector(set, 7027).title, "Plate Top Minor Stress");
    EXPECT_GE(Value(set, 7026, 1), Value(set, 7028, 1));
    EXPECT_GE(Value(set, 7028, 1), Value(set, 7027, 1));
    EXPECT_STREQ(Vector(set, Out_LayerBase(1) + 26).title, "Lam1 Bot Major Stress");
    EXPECT_STREQ(Vector(set, Out_LayerBase(1) + 56).title, "Lam1 Top Major Stress");
    EXPECT_STREQ(Vector(set, Out_LayerBase(2) + 33).title, "Lam2 VonMises Stress");
    EXPECT_TRUE(Out_VectorExists(set, Out_LayerBase(3) + 26));
    EXPECT_FALSE(Out_VectorExists(set, Out_LayerBase(5) + 26));
}

TEST_F(OutTest, CornerFamiliesAndSums)
{
    MakeRange(DBT_ELEMENT, 1, 2);
    int32_t set = Out_CreateSet(0, 1, 0, "s");
    const int32_t b = Out_PlateCornerLayerBase(2, -2);  // corner 2, plate top
    for (int32_t o : {20, 21, 23}) Put(set, b + o, 4, {{1, o == 20 ? 10.0 : 0.0}});
    Put(set, 150418, 6, {{1, 3}});
    Put(set, 150419, 6, {{1, 4}});
    const int32_t s3 = Out_SolidCornerId(3, 60010);
    for (int k = 0; k < 6; k++) Put(set, s3 + k, 4, {{2, k == 0 ? 6.0 : 0.0}});
    Put(set, 80010, 6, {{2, 2}});
    ASSERT_TRUE(Out_ComputeDerivedVectors(set, true, true, true, true));
    EXPECT_STREQ(Vector(set, b + 31).title, "PltC2 Top MxShear Stress");
    EXPECT_EQ(Value(set, b + 33, 1), 10.0);
    EXPECT_STREQ(Vector(set, 150417).title, "PltC2 Sum Temp Gradient");
    EXPECT_EQ(Value(set, 150417, 1), 5.0);
    EXPECT_STREQ(Vector(set, Out_SolidCornerId(3, 60031)).title, "SolidC3 Von Mises Stress");
    EXPECT_EQ(Value(set, Out_SolidCornerId(3, 60031), 2), 6.0);
    EXPECT_EQ(Vector(set, Out_SolidCornerId(3, 60031)).centroid, 0);
    EXPECT_EQ(Value(set, 80013, 2), 2.0);
}

TEST_F(OutTest, PrincipalFlagOffKeepsTotalsAndSums)
{
    MakeRange(DBT_NODE, 1, 2);
    MakeRange(DBT_ELEMENT, 1, 2);
    int32_t set = Out_CreateSet(0, 1, 0, "s");
    for (int32_t v : {61, 62, 63}) Put(set, v, 4, {{1, 1}});
    Put(set, 2, 1, {{1, 1}});
    for (int32_t v : {7020, 7021, 7023}) Put(set, v, 4, {{1, 1}});
    Put(set, 7218, 6, {{1, 1}});
    Put(set, 6015, 3, {{1, 1}});
    Put(set, 6016, 3, {{1, 2}});
    Put(set, 6017, 3, {{1, 3}});
    Put(set, 6018, 3, {{1, 6}, {2, 1}});
    ASSERT_TRUE(Out_ComputeDerivedVectors(set, true, true, true, false));
    EXPECT_TRUE(Out_VectorExists(set, 1));
    EXPECT_TRUE(Out_VectorExists(set, 7217));
    EXPECT_EQ(Value(set, 6083, 1), 3.0);
    EXPECT_TRUE(std::isnan(Value(set, 6083, 2)));
    for (int32_t v : {64, 65, 67, 68, 69, 7026, 7027, 7030, 7031, 7033}) EXPECT_FALSE(Out_VectorExists(set, v)) << v;
}

TEST_F(OutTest, ExistingPrincipalValuesFeedTheMissingMeasures)
{
    MakeRange(DBT_NODE, 1, 3);
    int32_t set = Out_CreateSet(0, 1, 0, "s");
    // Nodal plate top with its principal values given by the results (deliberately not the
    // solution of X, Y, XY, so that the test tells which were used).
    Put(set, 61, 4, {{1, 1}, {2, 1}});
    Put(set, 62, 4, {{1, 1}, {2, 1}});
    Put(set, 63, 4, {{1, 0}, {2, 0}});
    Put(set, 64, 4, {{1, 30}, {2, 8}});
    Put(set, 65, 4, {{1, 10}});  // node 2 lacks its minor value: skipped
    ASSERT_TRUE(Out_ComputeDerivedVectors(set, false, true, false, true));
    EXPECT_EQ(Value(set, 64, 1), 30.0);
    EXPECT_EQ(Value(set, 69, 1), 20.0);
    EXPECT_EQ(Value(set, 67, 1), 10.0);
    EXPECT_NEAR(Value(set, 68, 1), std::sqrt(700.0), 1e-4);
    EXPECT_TRUE(std::isnan(Value(set, 69, 2)));
    EXPECT_STREQ(Vector(set, 67).title, "Top Max Shear Stress");
}
