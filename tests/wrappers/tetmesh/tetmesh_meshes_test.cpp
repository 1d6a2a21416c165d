// The mesher library on real closed surfaces made by gmsh: the tetrahedra fill the enclosed
// volume, keep every surface triangle as the face of exactly one tetrahedron and the input nodes
// unmoved; gmsh and meshio accept the written mesh, CalculiX solves a bar in tension on it; a
// crossing surface and too small a memory are refused with their codes.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/proc/process.h"
#include "tools/tetmeshtool/msh_surface.h"
#include "wrappers/tetmesh/ghs_services.h"

namespace {

struct Captured {
    std::vector<std::string> lines;
    std::vector<int32_t> progress;
    std::vector<float> xyz;
    std::vector<int32_t> tets;
    int32_t inputNodes = 0;
    int32_t wordsAnswer = 0;
    int32_t firstWordsAnswer = 0;  // the answer to the first memory question only
    int32_t questions = 0;
};
Captured g_cap;

void TetmeshMeshesLine(int32_t, int32_t, const char*, ...);
void TetmeshMeshesLine(int32_t, int32_t, const char* format, ...)
{
    va_list a;
    va_start(a, format);
    g_cap.lines.emplace_back(va_arg(a, const char*));
    va_end(a);
}
void TetmeshMeshesByNumber(int32_t, int32_t, ...) {}
void TetmeshMeshesResults(int32_t inputNodes, int32_t nodes, int32_t tets, const float* xyz, const int32_t* tetNodes,
                          int32_t, void*)
{
    g_cap.inputNodes = inputNodes;
    g_cap.xyz.assign(xyz, xyz + 3 * static_cast<size_t>(nodes));
    g_cap.tets.assign(tetNodes, tetNodes + 4 * static_cast<size_t>(tets));
}
void TetmeshMeshesProgress(int32_t v) { g_cap.progress.push_back(v); }
void TetmeshMeshesMemory(int32_t* words)
{
    if (g_cap.wordsAnswer) *words = g_cap.wordsAnswer;
    if (g_cap.questions++ == 0 && g_cap.firstWordsAnswer) *words = g_cap.firstWordsAnswer;
}

int32_t RunProgram(std::vector<const char*> argv)
{
    argv.push_back(nullptr);
    ProcId id;
    int32_t code = -1;
    if (Proc_Start(argv.data(), &id) != 0 || !Proc_Wait(id, &code)) return -1;
    return code;
}

class TetmeshMeshes : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::strcpy(s_dir, "/tmp/tetmesh_test_XXXXXX");
        ASSERT_NE(mkdtemp(s_dir), nullptr);
    }
    static void TearDownTestSuite() { RunProgram({"rm", "-rf", s_dir}); }
    void SetUp() override
    {
        Ghs_Reset();
        g_cap = Captured{};
    }

    std::string Tmp(const std::string& name) { return std::string(s_dir) + "/" + name; }

    MshSurface Surface(const char* fixture)
    {
        std::string geo = std::string(TARKO_FIXTURES) + "/tetmesh/" + fixture + ".geo";
        std::string out = Tmp(std::string(fixture) + "_surface.msh");
        EXPECT_EQ(RunProgram({"gmsh", "-2", "-format", "msh22", "-v", "0", "-o", out.c_str(), geo.c_str()}), 0);
        std::ifstream in(out, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        MshSurface s;
        std::string error;
        EXPECT_TRUE(Msh_ReadSurface(text.data(), text.size(), &s, &error)) << error;
        return s;
    }

    int32_t Mesh(const MshSurface& s, int32_t elems = 0, double ratio = 1.5)
    {
        MeshGHS_IO(TetmeshMeshesLine, TetmeshMeshesByNumber, TetmeshMeshesResults, TetmeshMeshesProgress,
                   TetmeshMeshesMemory);
        return MeshGHS_Mesh(static_cast<int32_t>(s.ids.size()), s.xyz.data(), static_cast<int32_t>(s.tri.size() / 3),
                            s.tri.data(), s.ids.data(), nullptr, elems, 0, ratio, 0, 0);
    }

    static char s_dir[64];
};
char TetmeshMeshes::s_dir[64];

double SignedVolume(const std::vector<float>& x, const int32_t* t)
{
    auto P = [&](int k, int a) { return static_cast<double>(x[3 * (t[k] - 1) + a]); };
    double b[3], c[3], d[3];
    for (int a = 0; a < 3; ++a) {
        b[a] = P(1, a) - P(0, a);
        c[a] = P(2, a) - P(0, a);
        d[a] = P(3, a) - P(0, a);
    }
    return (b[0] * (c[1] * d[2] - c[2] * d[1]) - b[1] * (c[0] * d[2] - c[2] * d[0]) +
            b[2] * (c[0] * d[1] - c[1] * d[0])) /
           6.0;
}

TEST_F(TetmeshMeshes, FillsClosedSurfacesExactly)
{
    for (const char* fixture : {"cube", "cylinder", "plate_hole"}) {
        SCOPED_TRACE(fixture);
        g_cap = Captured{};
        MshSurface s = Surface(fixture);
        ASSERT_EQ(Mesh(s), 1);
        EXPECT_EQ(g_cap.progress, (std::vector<int32_t>{0, 1, 2, 3, 4, -1}));
        const size_t n = s.ids.size(), tets = g_cap.tets.size() / 4;
        ASSERT_GT(tets, 0u);
        EXPECT_EQ(g_cap.inputNodes, static_cast<int32_t>(n));
        ASSERT_GE(g_cap.xyz.size(), 3 * n);
        EXPECT_EQ(std::memcmp(g_cap.xyz.data(), s.xyz.data(), 12 * n), 0);  // unmoved, bit for bit

        // Every tetrahedron positive; each face keyed by its sorted nodes with the fourth node.
        double total = 0;
        std::map<std::array<int32_t, 3>, std::vector<std::pair<int32_t, int32_t>>> faces;
        const int FACE[4][4] = {{0, 1, 2, 3}, {0, 1, 3, 2}, {0, 2, 3, 1}, {1, 2, 3, 0}};
        int nonPositive = 0;
        for (size_t t = 0; t < tets; ++t) {
            const int32_t* v = &g_cap.tets[4 * t];
            double vol = SignedVolume(g_cap.xyz, v);
            nonPositive += vol <= 0;
            total += vol;
            for (const auto& f : FACE) {
                std::array<int32_t, 3> key = {v[f[0]], v[f[1]], v[f[2]]};
                std::sort(key.begin(), key.end());
                faces[key].push_back({static_cast<int32_t>(t), v[f[3]]});
            }
        }
        EXPECT_EQ(nonPositive, 0);
        // Divergence theorem over the surface, each triangle turned outward by its tetrahedron.
        double enclosed = 0;
        int wrongCount = 0;
        for (size_t i = 0; i < s.tri.size() / 3; ++i) {
            const int32_t* v = &s.tri[3 * i];
            std::array<int32_t, 3> key = {v[0], v[1], v[2]};
            std::sort(key.begin(), key.end());
            auto it = faces.find(key);
            if (it == faces.end() || it->second.size() != 1) {
                ++wrongCount;
                continue;
            }
            int32_t tet[4] = {v[0], v[1], v[2], it->second[0].second};
            double side = SignedVolume(g_cap.xyz, tet) > 0 ? -1.0 : 1.0;  // inside above: flip
            const float* a = &g_cap.xyz[3 * (v[0] - 1)];
            const float* b = &g_cap.xyz[3 * (v[1] - 1)];
            const float* c = &g_cap.xyz[3 * (v[2] - 1)];
            double bc[3] = {double(b[1]) * c[2] - double(b[2]) * c[1], double(b[2]) * c[0] - double(b[0]) * c[2],
                            double(b[0]) * c[1] - double(b[1]) * c[0]};
            enclosed += side * (a[0] * bc[0] + a[1] * bc[1] + a[2] * bc[2]) / 6.0;
        }
        EXPECT_EQ(wrongCount, 0);
        EXPECT_NEAR(total, enclosed, 1e-9 * enclosed);

        // gmsh and meshio read the written mesh with the same counts.
        std::string vol = Tmp(std::string(fixture) + "_volume.msh");
        ASSERT_TRUE(Msh_WriteVolume(vol.c_str(), static_cast<int32_t>(g_cap.xyz.size() / 3), g_cap.xyz.data(),
                                    static_cast<int32_t>(tets), g_cap.tets.data(), s.tri));
        EXPECT_EQ(RunProgram({"gmsh", "-check", "-v", "1", vol.c_str()}), 0);
        std::string counts = Tmp(std::string(fixture) + "_counts.txt");
        ASSERT_EQ(RunProgram({"/usr/bin/python3", "-c",
                              "import meshio,sys\n"
                              "m=meshio.read(sys.argv[1])\n"
                              "t=sum(len(c.data) for c in m.cells if c.type=='tetra')\n"
                              "open(sys.argv[2],'w').write('%d %d' % (len(m.points), t))\n",
                              vol.c_str(), counts.c_str()}),
                  0);
        std::ifstream in(counts);
        size_t points = 0, readTets = 0;
        in >> points >> readTets;
        EXPECT_EQ(points, g_cap.xyz.size() / 3);
        EXPECT_EQ(readTets, tets);
    }
}

TEST_F(TetmeshMeshes, BarInTensionMatchesTheHandResult)
{
    MshSurface s = Surface("bar");
    ASSERT_EQ(Mesh(s), 1);
    std::string vol = Tmp("bar_volume.msh"), out = Tmp("bar_result.txt");
    ASSERT_TRUE(Msh_WriteVolume(vol.c_str(), static_cast<int32_t>(g_cap.xyz.size() / 3), g_cap.xyz.data(),
                                static_cast<int32_t>(g_cap.tets.size() / 4), g_cap.tets.data(), s.tri));
    std::string script = std::string(TARKO_SOURCE_DIR) + "/tests/wrappers/tetmesh/bar_tension.py";
    ASSERT_EQ(RunProgram({"/usr/bin/python3", script.c_str(), vol.c_str(), s_dir, out.c_str()}), 0);
    std::ifstream in(out);
    double tip = 0, expected = 0;
    in >> tip >> expected;
    ASSERT_GT(expected, 0);
    EXPECT_NEAR(tip, expected, 0.03 * expected);
}

TEST_F(TetmeshMeshes, CrossingSurfaceIsRefusedNamingItsNodes)
{
    MshSurface s = Surface("crossing_boxes");
    EXPECT_EQ(Mesh(s), 0);
    EXPECT_TRUE(g_cap.tets.empty());
    bool named = false;
    for (const std::string& l : g_cap.lines) {
        int n[6] = {0, 0, 0, 0, 0, 0};
        if (std::sscanf(l.c_str(), "Surface triangles of nodes %d, %d, %d and of nodes %d, %d, %d cross", &n[0], &n[1],
                        &n[2], &n[3], &n[4], &n[5]) == 6)
            named = std::all_of(n, n + 6, [&](int a) { return a > 0 && std::count(s.ids.begin(), s.ids.end(), a) == 1; });
    }
    EXPECT_TRUE(named);
    EXPECT_EQ(g_cap.progress.back(), -1);
}

TEST_F(TetmeshMeshes, TooLittleMemoryGives99)
{
    MshSurface s = Surface("cube");
    g_cap.wordsAnswer = 300000;  // room for fewer than 1000 points
    EXPECT_EQ(Mesh(s), 99);
    EXPECT_TRUE(g_cap.tets.empty());
    ASSERT_FALSE(g_cap.lines.empty());
    EXPECT_NE(g_cap.lines.back().find("memory"), std::string::npos);
}

TEST_F(TetmeshMeshes, ExhaustedPointBudgetStillDeliversAValidMeshWith98)
{
    MshSurface s = Surface("cylinder");
    // 5000 tetrahedra leave room for 1245 points; sizing for half the surface edge wants more.
    EXPECT_EQ(Mesh(s, 5000, 0.5), 98);
    const size_t tets = g_cap.tets.size() / 4;
    ASSERT_GT(tets, 0u);
    EXPECT_LE(g_cap.xyz.size() / 3, 1245u + 20);  // the mesher may finish the point it is on
    double total = 0;
    int nonPositive = 0;
    for (size_t t = 0; t < tets; ++t) {
        double v = SignedVolume(g_cap.xyz, &g_cap.tets[4 * t]);
        total += v;
        nonPositive += v <= 0;
    }
    EXPECT_EQ(nonPositive, 0);
    g_cap = Captured{};
    ASSERT_EQ(Mesh(s), 1);  // the same surface meshed in full encloses the same volume
    double full = 0;
    for (size_t t = 0; t < g_cap.tets.size() / 4; ++t) full += SignedVolume(g_cap.xyz, &g_cap.tets[4 * t]);
    EXPECT_NEAR(total, full, 1e-9 * full);
}

// Without a count from the user the library's own plan grows when the refinement uses it up: a
// first plan with room for 1245 points (as above) is asked again, larger, and the mesh ends
// complete (1, not 98), every tetrahedron positive, with the volume the surface encloses.
TEST_F(TetmeshMeshes, OwnPlanGrowsInsteadOfEndingTheMeshEarly)
{
    MshSurface s = Surface("cylinder");
    ASSERT_EQ(Mesh(s, 0, 0.5), 1);
    const size_t planned = g_cap.tets.size() / 4;
    double full = 0;
    for (size_t t = 0; t < planned; ++t) full += SignedVolume(g_cap.xyz, &g_cap.tets[4 * t]);
    g_cap = Captured{};
    g_cap.firstWordsAnswer = static_cast<int32_t>(GHS_FIXED_WORDS + GHS_WORDS_PER_TET * 5000);
    EXPECT_EQ(Mesh(s, 0, 0.5), 1);
    EXPECT_GT(g_cap.questions, 1);
    const size_t tets = g_cap.tets.size() / 4;
    EXPECT_EQ(tets, planned);  // the same mesh as with room enough from the start
    double total = 0;
    int nonPositive = 0;
    for (size_t t = 0; t < tets; ++t) {
        const double v = SignedVolume(g_cap.xyz, &g_cap.tets[4 * t]);
        total += v;
        nonPositive += v <= 0;
    }
    EXPECT_EQ(nonPositive, 0);
    EXPECT_NEAR(total, full, 1e-9 * full);
}

// A surface of two closed shells, one inside the other: the library leaves the inner one empty,
// whichever shell's triangles come first, so the tetrahedra fill the hollow sphere only and every
// shell triangle is a face of one tetrahedron.
TEST_F(TetmeshMeshes, AVoidIsLeftEmptyInEitherOrder)
{
    MshSurface s = Surface("hollow_sphere");
    double enclosed = 0;  // outer shell minus inner, whatever way the triangles run
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        if (pass == 1) {
            // The other shell first: the triangles in reverse order.
            std::vector<int32_t> reversed;
            for (size_t t = s.tri.size() / 3; t-- > 0;) reversed.insert(reversed.end(), &s.tri[3 * t], &s.tri[3 * t + 3]);
            s.tri = reversed;
        }
        g_cap = Captured{};
        ASSERT_EQ(Mesh(s), 1);
        double total = 0;
        int nonPositive = 0;
        for (size_t t = 0; t < g_cap.tets.size() / 4; ++t) {
            const double v = SignedVolume(g_cap.xyz, &g_cap.tets[4 * t]);
            total += v;
            nonPositive += v <= 0;
        }
        EXPECT_EQ(nonPositive, 0);
        const double hollow = 4.0 / 3.0 * M_PI * (1 - 0.216);
        EXPECT_NEAR(total, hollow, 2e-2 * hollow);
        if (pass == 0) enclosed = total;
        else EXPECT_NEAR(total, enclosed, 1e-9 * enclosed);
    }
}

TEST_F(TetmeshMeshes, ToolMeshesThroughTheLoadedLibrary)
{
    MshSurface s = Surface("cube");
    std::string in = Tmp("cube_surface.msh"), out = Tmp("cube_tool.msh");
    EXPECT_EQ(RunProgram({TARKO_BINARY_DIR "/tetmeshtool", in.c_str(), out.c_str()}), 0);
    std::ifstream f(out);
    std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("$Elements"), std::string::npos);
}

// The mesher works on single-precision copies; the tool's output still gives the shell's own
// nodes first with the file's doubles, so they compare bit for bit with gmsh's.
TEST_F(TetmeshMeshes, ToolWritesTheShellNodesAsTheInputGaveThem)
{
    const std::string geo = Tmp("ball.geo"), in = Tmp("ball_surface.msh"), out = Tmp("ball_tool.msh");
    std::ofstream(geo) << "SetFactory(\"OpenCASCADE\");\nSphere(1) = {0.1, 0.2, 0.3, 1.3};\n"
                          "Mesh.CharacteristicLengthMax = 0.3;\n";
    ASSERT_EQ(RunProgram({"gmsh", "-2", "-format", "msh22", "-v", "0", "-o", in.c_str(), geo.c_str()}), 0);
    EXPECT_EQ(RunProgram({TARKO_BINARY_DIR "/tetmeshtool", in.c_str(), out.c_str()}), 0);
    const auto nodes = [](const std::string& path) {
        std::ifstream f(path);
        std::string word;
        while (f >> word && word != "$Nodes") {}
        size_t n = 0;
        f >> n;
        std::vector<std::array<double, 3>> xyz(n);
        long id = 0;
        for (auto& p : xyz) f >> id >> p[0] >> p[1] >> p[2];
        return xyz;
    };
    const auto given = nodes(in), written = nodes(out);
    ASSERT_GT(given.size(), 100u);
    ASSERT_GT(written.size(), given.size());
    size_t moved = 0, inexact = 0;
    for (size_t i = 0; i < given.size(); ++i) {
        moved += std::memcmp(given[i].data(), written[i].data(), sizeof given[i]) != 0;
        for (double v : given[i]) inexact += static_cast<double>(static_cast<float>(v)) != v;
    }
    EXPECT_GT(inexact, 0u) << "the shell has coordinates a float does not hold";
    EXPECT_EQ(moved, 0u);
}

}  // namespace
