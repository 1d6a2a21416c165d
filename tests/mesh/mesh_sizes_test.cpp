// Mesh sizes on curves: the node distribution checked against an independent script of the
// formulas and against gmsh's transfinite laws, the size word packing, the element count for an
// element size, and the custom mesh interval operations on a scratch model.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/lists/id_list.h"
#include "core/records/curve_mesh_segments_record.h"
#include "geometry/curve_length.h"
#include "mesh/mesh_curve_sizes.h"
#include "mesh/mesh_size_word.h"
#include "tests/geometry/geometry_fixture.h"

namespace {

// One case of the distribution tests. The two bools are turned into the option flags by Fraction,
// and they also go into the formula script's input as 0 or 1.
struct Row {
    int32_t n;  // elements
    double b;
    bool symmetric, geometric;
};

// The rows cover a single element, a bias below, at and above 1, and symmetric spacing with both
// even and odd counts, since an even count has a node at the centre and an odd one has an element
// there. The order matters: the script's output lines are matched to these rows by position.
const Row ROWS[] = {
    {1, 2, false, false},  {4, 1, false, false}, {4, 1, true, true},  {3, 2, false, false}, {5, 3, false, false},
    {5, 3, false, true},   {2, 5, false, true},  {4, 2, true, false}, {3, 2, true, false},  {6, 0.4, true, false},
    {7, 0.4, true, false}, {8, 3, true, true},   {9, 3, true, true},  {2, 4, true, false},  {12, 0.25, false, true},
};

// Location of node i, from 0 at the start to 1 at the end, for i from 0 to n. Rows count elements
// but Curve_BiasedParam takes the number of nodes, hence n + 1: 4 elements have the nodes 0 to 4.
double Fraction(const Row& r, int32_t i)
{
    return Curve_BiasedParam(i, r.n + 1, r.b, r.symmetric ? CURVE_MESH_CENTER : 0,
                             r.geometric ? CURVE_MESH_GEOMETRIC : 0, nullptr);
}

// Returns what the command writes to standard output. The exit status is dropped and a failed
// popen gives an empty string, so callers notice a failure by the output or file they then miss.
std::string RunCommand(const std::string& cmd)
{
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr) return out;
    char buf[4096];
    while (fgets(buf, sizeof buf, p) != nullptr) out += buf;
    pclose(p);
    return out;
}

}  // namespace

TEST(MeshDistribution, AgreesWithFormulaScript)
{
    const std::string in = std::string(TARKO_BINARY_DIR) + "/mesh_rows.txt";
    {
        // The inner block closes the stream, and so flushes the rows to disk, before the script
        // opens the file as its input.
        std::ofstream f(in);
        for (const Row& r : ROWS) f << r.n << ' ' << r.b << ' ' << r.symmetric << ' ' << r.geometric << '\n';
    }
    std::istringstream lines(
        RunCommand("/usr/bin/python3 " TARKO_SOURCE_DIR "/tests/mesh/node_distribution.py < " + in));
    for (const Row& r : ROWS) {
        std::string line;
        ASSERT_TRUE(std::getline(lines, line)) << "script gave no line for n " << r.n;
        std::istringstream v(line);
        for (int32_t i = 0; i <= r.n; i++) {
            // If the line runs out of numbers the extraction leaves -1 here, which lies outside 0
            // to 1, so a short line fails the comparison instead of passing as a node at 0.
            double want = -1;
            v >> want;
            EXPECT_NEAR(Fraction(r, i), want, 1e-12)
                << "n " << r.n << " b " << r.b << " sym " << r.symmetric << " geo " << r.geometric << " i " << i;
        }
    }
}

TEST(MeshDistribution, KnownValues)
{
    // Symmetric, smallest at the centre; linear bias 2 over three elements gives lengths 1 : 1.5 : 2.
    const double four[] = {0, 1.0 / 3, 0.5, 2.0 / 3, 1}, three[] = {0, 0.4, 0.6, 1};
    // In the symmetric cases the bias is the ratio of an end element to a centre one. Four
    // elements have lengths 1/3, 1/6, 1/6, 1/3, and three have 0.4, 0.2, 0.4.
    for (int32_t i = 0; i <= 4; i++) EXPECT_NEAR(Fraction({4, 2, true, false}, i), four[i], 1e-12);
    for (int32_t i = 0; i <= 3; i++) EXPECT_NEAR(Fraction({3, 2, true, false}, i), three[i], 1e-12);
    const Row lin{3, 2, false, false};
    const double l1 = Fraction(lin, 1), l2 = Fraction(lin, 2) - l1, l3 = 1 - Fraction(lin, 2);
    EXPECT_NEAR(l2 / l1, 1.5, 1e-12);
    EXPECT_NEAR(l3 / l1, 2.0, 1e-12);
}

// gmsh's transfinite progression on a unit line: equal spacing (ratio 1) and geometric growth
// (ratio r = B^(1/(n-1))) are the same laws as ours; gmsh's geometric nodes carry about 2e-9 of
// its own rounding.
TEST(MeshDistribution, GmshTransfiniteProgressionAgrees)
{
    if (system("command -v gmsh >/dev/null 2>&1") != 0) GTEST_SKIP() << "gmsh not installed";
    struct {
        int32_t n;
        double b;
    } cases[] = {{6, 1.0}, {5, 3.0}, {8, 0.2}};
    for (const auto& c : cases) {
        const Row r{c.n, c.b, false, true};
        // Progression wants the ratio between neighbouring elements, while the bias is last over
        // first, and n elements have n - 1 steps between them. For 5 elements with bias 3 the
        // ratio is 3^(1/4), about 1.316, and four such steps give 3 again.
        const double ratio = std::pow(c.b, 1.0 / (c.n - 1));
        const std::string geo = std::string(TARKO_BINARY_DIR) + "/mesh_prog.geo",
                          msh = std::string(TARKO_BINARY_DIR) + "/mesh_prog.msh";
        {
            std::ofstream f(geo);
            // Seventeen digits carry a double through text unchanged, so the ratio gmsh reads adds
            // no error of its own to the 5e-9 allowed below.
            f.precision(17);
            f << "Point(1) = {0,0,0,1};\nPoint(2) = {1,0,0,1};\nLine(1) = {1,2};\n"
              << "Transfinite Curve {1} = " << c.n + 1 << " Using Progression " << ratio << ";\n";
        }
        // Meshing in one dimension is enough for a line. The msh2 format is asked for because the
        // reader below expects its layout: a $Nodes line, the count, then an id and three
        // coordinates per node.
        RunCommand("gmsh -1 -format msh2 -o " + msh + " " + geo + " >/dev/null 2>&1");
        std::ifstream m(msh);
        std::string tok;
        while (m >> tok && tok != "$Nodes") {}
        // Stays 0 when there is no mesh file to read, so the count check below stops the test
        // before any node is compared.
        int32_t count = 0;
        m >> count;
        ASSERT_EQ(count, c.n + 1);
        std::vector<double> xs;
        for (int32_t k = 0; k < count; k++) {
            int32_t id;
            double x, y, z;
            m >> id >> x >> y >> z;
            xs.push_back(x);
        }
        // The file need not list the nodes in order along the line, as the end points come before
        // the interior ones, so they are sorted by x to match the index i.
        std::sort(xs.begin(), xs.end());
        for (int32_t i = 0; i <= c.n; i++) EXPECT_NEAR(Fraction(r, i), xs[i], 5e-9) << "n " << c.n << " i " << i;
    }
}

// Packing reports a clamped count by returning false, yet still writes a word with the nearest
// count allowed: 65536 becomes 65535 and 0 becomes 1.
TEST(MeshSizeWord, PackClampsAndSplits)
{
    int32_t word = 0, n, s, y, g;
    EXPECT_TRUE(Mesh_CombineOptionBits(7, CURVE_MESH_BY_LENGTH, CURVE_MESH_CENTER, CURVE_MESH_GEOMETRIC, &word));
    Mesh_SplitOptionBits(word, &n, &s, &y, &g);
    EXPECT_EQ(n, 7);
    EXPECT_EQ(s, CURVE_MESH_BY_LENGTH);
    EXPECT_EQ(y, CURVE_MESH_CENTER);
    EXPECT_EQ(g, CURVE_MESH_GEOMETRIC);
    // A count beyond the count bits never reaches the flags.
    EXPECT_FALSE(Mesh_CombineOptionBits(65536, 0, 0, 0, &word));
    EXPECT_EQ(word, 65535);
    EXPECT_FALSE(Mesh_CombineOptionBits(0, 0, 0, 0, &word));
    EXPECT_EQ(word, 1);
}

TEST(MeshSizeWord, CountForElementSize)
{
    // The three minimums apply in turn to a line, a full circle and a spline. An arc takes its
    // share of the circle's: 90 degrees of 12 gives 3. The curves of length 0.1 are far shorter
    // than the element size, so their minimum decides the count.
    const MeshSizeMinimums mins{1, 12, 2}, lineMin{5, 12, 2};
    // 1.0 / 0.3 is 3.33, rounded to 3. With lineMin the minimum of 5 wins over it.
    EXPECT_EQ(Mesh_CountForElementSize(CURVE_LINE, 1.0, 0, 0.3, mins), 3);
    EXPECT_EQ(Mesh_CountForElementSize(CURVE_LINE, 1.0, 0, 0.3, lineMin), 5);
    EXPECT_EQ(Mesh_CountForElementSize(CURVE_ARC, 0.1, 90, 1.0, mins), 3);
    EXPECT_EQ(Mesh_CountForElementSize(CURVE_CIRCLE, 0.1, 0, 1.0, mins), 12);
    EXPECT_EQ(Mesh_CountForElementSize(CURVE_SPLINE, 0.1, 0, 1.0, mins), 2);
    EXPECT_EQ(Mesh_CountForElementSize(CURVE_LINE, 1.0, 0, 0.4, mins), 3);  // 2.5 rounds away from zero
    // A billion elements would spill out of the count bits, so the result stops at the largest
    // count they hold.
    EXPECT_EQ(Mesh_CountForElementSize(CURVE_LINE, 1e9, 0, 1.0, mins), 65535);
}

// The helpers read the record from the database anew on each call, so a check after an operation
// sees what was stored and not a copy taken before it.
class CustomMeshTest : public GeometryTest {
protected:
    static CurveMeshSegmentsRecord ReadCustom(int32_t id)
    {
        CurveMeshSegmentsRecord r{};
        EXPECT_TRUE(Mesh_ReadCustomMesh(id, &r));
        return r;
    }
    static CurveRecord ReadC(int32_t id)
    {
        CurveRecord c;
        BsplineRecord b;
        Read(id, &c, &b);
        return c;
    }
};

TEST_F(CustomMeshTest, AddReplaceAndSharedSpacing)
{
    const int32_t id = Curve(CURVE_LINE, {{0, 0, 0}, {10, 0, 0}});
    ASSERT_TRUE(Mesh_SetCurveSize(id, 4, 2.0));
    int32_t at = -1;
    // The curve has one size for its whole length. Adding a point at 0.5 splits it: the new
    // interval of 3 elements takes slot 0, and the old size moves to slot 1.
    ASSERT_TRUE(Mesh_AddMeshPoint(id, 0.5, 3, 0, 1.0, 0, 0, &at));
    EXPECT_EQ(at, 0);
    auto r = ReadCustom(id);
    EXPECT_EQ(r.word[0], 3);
    EXPECT_EQ(r.end[0], 0.5f);
    EXPECT_EQ(r.word[1], 4);  // the old single interval, now from 0.5 to 1
    EXPECT_EQ(r.bias[1], 2.0f);
    EXPECT_TRUE(ReadC(id).meshDivisions & CURVE_MESH_CUSTOM);
    // Within 0.00001 of a location: replaces that interval; the new spacing goes to all.
    ASSERT_TRUE(Mesh_AddMeshPoint(id, 0.500004, 6, CURVE_MESH_BY_LENGTH, 1.0, 0, 0, &at));
    EXPECT_EQ(at, 0);
    r = ReadCustom(id);
    EXPECT_EQ(r.word[0], 6 | CURVE_MESH_BY_LENGTH);
    EXPECT_EQ(r.word[1], 4 | CURVE_MESH_BY_LENGTH);
    // An end of 0 marks an unused slot, so this shows that the point replaced an interval and did
    // not insert a third one.
    EXPECT_EQ(r.end[2], 0.0f);
    int32_t n, centre, kind;
    double bias, *params = nullptr;
    CurveRecord c = ReadC(id);
    ASSERT_TRUE(Curve_MeshDivisions(id, &c, nullptr, false, &n, &bias, &centre, &kind, &params));
    // 6 and 4 elements make 10, so 11 nodes. Node 6 closes the first interval and therefore sits
    // at its end location.
    EXPECT_EQ(n, 11);
    ASSERT_NE(params, nullptr);
    EXPECT_NEAR(params[6], 0.500004, 1e-6);  // the replacing location is kept
    Curve_FreeDivisions(&params);
    // A new size along the curve drops the custom mesh.
    ASSERT_TRUE(Mesh_SetCurveSize(id, 5, 1.0));
    EXPECT_FALSE(Db_RecordExists(DBT_CURVE_MESH_SEGMENTS, SET_MAIN, id));
    EXPECT_EQ(ReadC(id).meshDivisions, 5);
}

TEST_F(CustomMeshTest, FullTableAndDeletes)
{
    const int32_t id = Curve(CURVE_LINE, {{0, 0, 0}, {1, 0, 0}});
    // 160 intervals fill the table. They end at (k + 1) / 160, which puts slot 79 at 0.5.
    ASSERT_TRUE(Mesh_EqualCustomMesh(id, 160));
    auto r = ReadCustom(id);
    EXPECT_EQ(r.end[159], 1.0f);
    EXPECT_NEAR(r.end[79], 0.5f, 1e-6);
    int32_t at;
    // 0.0031 falls inside the first interval, which ends at 0.00625, and is near no existing end,
    // so it would need a slot of its own.
    EXPECT_FALSE(Mesh_AddMeshPoint(id, 0.0031, 1, 0, 1.0, 0, 0, &at));  // full: refused
    EXPECT_TRUE(Mesh_AddMeshPoint(id, 0.5, 2, 0, 1.0, 0, 0, &at));      // replacing still works
    EXPECT_EQ(at, 79);
    // The last interval has to end at 1, so it cannot go while others remain.
    EXPECT_FALSE(Mesh_DeleteMeshPoint(id, 159));  // final interval of several
    // Deleting slot 0 moves the rest down by one: the end at 1 goes from slot 159 to 158, and the
    // freed slot is cleared.
    ASSERT_TRUE(Mesh_DeleteMeshPoint(id, 0));
    r = ReadCustom(id);
    EXPECT_EQ(r.end[158], 1.0f);
    EXPECT_EQ(r.end[159], 0.0f);

    const int32_t single = Curve(CURVE_LINE, {{0, 1, 0}, {1, 1, 0}});
    ASSERT_TRUE(Mesh_AddMeshPoint(single, 1.0, 3, 0, 1.0, 0, 0, &at));
    ASSERT_TRUE(Mesh_DeleteMeshPoint(single, 0));  // the only interval: the curve loses its size
    EXPECT_FALSE(Db_RecordExists(DBT_CURVE_MESH_SEGMENTS, SET_MAIN, single));
    EXPECT_EQ(ReadC(single).meshDivisions, 0);
}

TEST_F(CustomMeshTest, DamagedRecordsRefused)
{
    const int32_t id = Curve(CURVE_LINE, {{0, 0, 0}, {1, 0, 0}});
    CurveMeshSegmentsRecord bad{};
    // In turn: the last end falls short of 1, a used interval has no elements, the ends run
    // backwards, and an end lies beyond 1.
    struct {
        int32_t word0;
        float end0, end1;
    } cases[] = {{2, 0.5f, 0.9f}, {0, 0.5f, 1.0f}, {2, 0.7f, 0.6f}, {2, 0.5f, 1.5f}};
    for (const auto& k : cases) {
        std::memset(&bad, 0, sizeof bad);
        bad.word[0] = k.word0;
        bad.word[1] = 1;
        bad.bias[0] = bad.bias[1] = 1.0f;
        bad.end[0] = k.end0;
        bad.end[1] = k.end1;
        int32_t x = id;
        // Written straight to the database, because the mesh operations would not produce such a
        // record. Each round overwrites the one before under the same ID.
        ASSERT_TRUE(Db_Write(x, &bad));
        CurveMeshSegmentsRecord got;
        EXPECT_FALSE(Mesh_ReadCustomMesh(id, &got)) << k.word0 << ' ' << k.end0 << ' ' << k.end1;
    }
}

TEST_F(CustomMeshTest, DefaultAndPointSizes)
{
    Mesh_SetDefaultSize(1.0, 0);
    double size;
    int32_t minimum;
    Mesh_GetDefaultSize(&size, &minimum);
    EXPECT_EQ(size, 1.0);
    const int32_t id = Curve(CURVE_LINE, {{0, 0, 0}, {10, 0, 0}});
    CurveRecord c = ReadC(id);
    // The curve has no size of its own, so its division follows from the sizes at its two ends:
    // 0.5 at this point and the default 1.0 at the other. Their ratio gives the bias of 2 checked
    // below.
    EXPECT_EQ(Mesh_SetPointSizes(&c.point[0], 1, 0.5), 1);
    int32_t n, centre, kind;
    double bias, *params = nullptr;
    Curve_MeshDivisions(id, &c, nullptr, false, &n, &bias, &centre, &kind, &params);
    EXPECT_EQ(n, 14);  // round(20 / 1.5) = 13 elements
    EXPECT_NEAR(bias, 2.0, 1e-12);
    // A size of 0 takes the point's own size away. Both ends then use the default, and 10 / 1.0
    // gives 10 elements, so 11 nodes.
    EXPECT_EQ(Mesh_SetPointSizes(&c.point[0], 1, 0.0), 1);
    Curve_MeshDivisions(id, &c, nullptr, false, &n, &bias, &centre, &kind, &params);
    EXPECT_EQ(n, 11);
}

TEST_F(CustomMeshTest, ExpandFillMatchAndConvert)
{
    const int32_t id = Curve(CURVE_LINE, {{0, 0, 0}, {10, 0, 0}});
    ASSERT_TRUE(Mesh_SetCurveSize(id, 4, 1.0));
    ASSERT_TRUE(Mesh_ExpandCustomMesh(id));  // one interval per element
    auto r = ReadCustom(id);
    for (int32_t k = 0; k < 4; k++) {
        EXPECT_EQ(r.word[k], 1);
        EXPECT_NEAR(r.end[k], 0.25 * (k + 1), 1e-6);
    }
    EXPECT_EQ(r.word[4], 0);
    ASSERT_TRUE(Mesh_FillCustomMesh(id, 1.0));  // 2.5 long each: round(2.5) = 3
    r = ReadCustom(id);
    for (int32_t k = 0; k < 4; k++) EXPECT_EQ(r.word[k], 3) << k;
    EXPECT_EQ(r.word[4], 0);

    ASSERT_TRUE(Mesh_SetCurveSize(id, 200, 1.0));
    EXPECT_FALSE(Mesh_ExpandCustomMesh(id)) << "201 nodes do not fit";
    r = ReadCustom(id);
    // The refusal leaves a usable record: one interval over the whole curve that holds all 200
    // elements.
    EXPECT_EQ(r.word[0], 200);
    EXPECT_EQ(r.end[0], 1.0f);

    // Match: the nodes of a sized source project onto the target; the ends are left out.
    const int32_t source = Curve(CURVE_LINE, {{0.004, 1, 0}, {10, 1, 0}});
    // Two elements put the source's nodes at x = 0.004, 5.002 and 10, which project to 0.0004,
    // 0.5002 and 1 on the target of length 10.
    ASSERT_TRUE(Mesh_SetCurveSize(source, 2, 1.0));
    const int32_t target = Curve(CURVE_LINE, {{0, 0, 0}, {10, 0, 0}});
    // Set 7 is a scratch list that names the source curves for the match. It is deleted straight
    // afterwards so that it does not stay in the model.
    IdList_Add(DBT_ID_BITS, 7, source);
    ASSERT_TRUE(Mesh_MatchCurveMesh(target, 7));
    Db_DeleteSet(DBT_ID_BITS, 7);
    r = ReadCustom(target);
    EXPECT_NEAR(r.end[0], 0.5002, 1e-6);
    EXPECT_EQ(r.end[1], 1.0f);
    EXPECT_EQ(r.word[2], 0) << "the node at 0.0004 lies within the end gap";

    // Spacing conversion on a curve whose parameter is not its length, there and back.
    const int32_t spline = BSpline({{0, 0, 0}, {1, 0, 0}, {6, 0, 0}, {10, 0, 0}}, 4);
    int32_t at;
    ASSERT_TRUE(Mesh_AddMeshPoint(spline, 0.5, 2, 0, 1.0, 0, 0, &at));
    CurveRecord c;
    BsplineRecord b;
    Read(spline, &c, &b);
    double expected = 0.5;
    Curve_EvenParams(0, &c, &b, 1, &expected);
    // Guards the test itself: if both locations were nearly equal, a conversion that left the end
    // untouched would pass too.
    ASSERT_GT(std::fabs(expected - 0.5), 0.01);
    ASSERT_TRUE(Mesh_ConvertCustomSpacing(spline, CURVE_MESH_BY_LENGTH));
    r = ReadCustom(spline);
    EXPECT_NEAR(r.end[0], expected, 1e-6);
    EXPECT_EQ(r.word[0], 2 | CURVE_MESH_BY_LENGTH);
    EXPECT_EQ(r.end[1], 1.0f);
    EXPECT_FALSE(Mesh_ConvertCustomSpacing(spline, CURVE_MESH_BY_LENGTH)) << "already by length";
    ASSERT_TRUE(Mesh_ConvertCustomSpacing(spline, 0));
    EXPECT_NEAR(ReadCustom(spline).end[0], 0.5, 1e-4);
}

// Spacing by length on a curve whose parameter is not its arc length: the nodes' length fractions
// follow the distribution (checked above against the formulas), their parameters do not.
TEST_F(CustomMeshTest, LengthSpacingOnANonUniformCurve)
{
    const int32_t id = BSpline({{0, 0, 0}, {1, 0, 0}, {6, 2, 0}, {10, 0, 0}}, 4);
    struct Case {
        int32_t word;
        double bias;
    } cases[] = {{5 | CURVE_MESH_BY_LENGTH, 1.0},
                 {6 | CURVE_MESH_BY_LENGTH, 3.0},
                 {7 | CURVE_MESH_BY_LENGTH | CURVE_MESH_GEOMETRIC, 0.5},
                 {6 | CURVE_MESH_BY_LENGTH | CURVE_MESH_CENTER, 2.0}};
    for (const Case& k : cases) {
        ASSERT_TRUE(Mesh_SetCurveSize(id, k.word, k.bias));
        CurveRecord c;
        BsplineRecord b;
        Read(id, &c, &b);
        std::vector<double> nodes;
        ASSERT_TRUE(Mesh_CurveNodeParams(id, &nodes));
        // The word carries option flags above the count, so they are masked off first: 5 with the
        // by-length flag gives 5 elements and 6 nodes.
        const int32_t n = (k.word & CURVE_MESH_COUNT_MASK) + 1;
        ASSERT_EQ(static_cast<int32_t>(nodes.size()), n);
        const double L = Curve_Length(&c, &b, false);
        bool parameterDiffers = false;
        for (int32_t i = 0; i < n; i++) {
            const double want =
                Curve_BiasedParam(i, n, k.bias, k.word & CURVE_MESH_CENTER, k.word & CURVE_MESH_GEOMETRIC, nullptr);
            // Measures the length from the start to the node and divides by the whole, so the node
            // is compared as a length fraction, whatever its parameter is.
            EXPECT_NEAR(Curve_LengthBetween(&c, &b, 0.0, nodes[static_cast<size_t>(i)]) / L, want, 1e-4)
                << k.word << " node " << i;
            // One node whose parameter clearly differs from its length fraction is enough to show
            // that spacing by parameter would not have passed here.
            if (std::fabs(nodes[static_cast<size_t>(i)] - want) > 1e-3) parameterDiffers = true;
        }
        EXPECT_TRUE(parameterDiffers) << "the curve's parameter should not be its length";
    }
}
