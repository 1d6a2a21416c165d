// The last way to trim an IGES surface, through the whole import: with an engine that can neither
// bound a face by the boundary curves nor imprint them, the outer boundary's pieces are chained
// into one loop, their meeting ends made to coincide, and a face fitted to the loop on the
// surface ("New3DTrim"). The stand-in engine records the loop it is handed.
#include <dlfcn.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/msg/message_output.h"
#include "solids/iges/iges_reader.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/solid_bodies.h"
#include "solids/binding/engine_table.h"
#include "tests/interfaces/cad_files/stl_fixture.h"
#include "tests/solids/iges/iges_fixture.h"
#include "tests/solids/iges/iges_trim_engine.h"

using namespace igesfx;

namespace {
const std::string FOLDER = std::string(TARKO_FAKE_ENGINES) + "/iges_trim";

// A flat 3 x 2 B-spline patch in z = 0, x along u and y along v.
const char* const PLATE =
    ",1,1,1,1,0,0,1,0,0,0.,0.,1.,1.,0.,0.,1.,1.,1.,1.,1.,1.,0.,0.,0.,3.,0.,0.,0.,2.,0.,3.,2.,0.,0.,1.,0.,1.";

std::string LineFrom(double x0, double y0, double x1, double y1)
{
    char b[160];
    std::snprintf(b, sizeof b, ",%.9g,%.9g,0.,%.9g,%.9g,0.", x0, y0, x1, y1);
    return b;
}

struct P2 {
    double x, y;
};
}  // namespace

class IgesEdgeLoopTest : public StlTest {
protected:
    IgesTrimEngineFits* fits = nullptr;
    void SetUp() override
    {
        StlTest::SetUp();
        Iges_Reset();
        Kernel_ResetLoad();
        Kernel_ResetEngines();
        Kernel_SetLibraryFolder(FOLDER.c_str());
        Kernel_SetGeometrySwitch(true);
        Kernel_Select(0);
        ASSERT_TRUE(Kernel_Ensure(false));
        void* lib = dlopen((FOLDER + "/libparaengine.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
        ASSERT_NE(lib, nullptr);
        auto get = reinterpret_cast<IgesTrimEngineFitsFn>(dlsym(lib, "IgesTrimEngine_Fits"));
        dlclose(lib);
        ASSERT_NE(get, nullptr);
        fits = get();
    }
    void TearDown() override
    {
        Kernel_UnloadAll(false, true, true);
        Kernel_SetLibraryFolder("");
        Kernel_ResetLoad();
        Kernel_ResetEngines();
        StlTest::TearDown();
    }
    static bool HasMessage(const std::string& text, int32_t after)
    {
        for (int32_t i = after + 1; i <= Msg_LineCount(); i++)
            if (Line(i).find(text) != std::string::npos) return true;
        return false;
    }
};

// The boundary is the rectangle 0.5 <= x <= 2.5, 0.5 <= y <= 1.5 on the plate, its sides a
// bottom, b right, c top and d left, each running anticlockwise unless said otherwise.
// Entities: 1 the plate, then the sides as the case stores them, the composite of them, the
// curve on the surface and the trimmed surface (DE 15 with four sides).
TEST_F(IgesEdgeLoopTest, OuterBoundaryChainedIntoOneLoop)
{
    const double tol = 1e-3, gap = 0.4 * tol;
    const std::string a = LineFrom(0.5, 0.5, 2.5, 0.5), b = LineFrom(2.5, 0.5, 2.5, 1.5),
                      c = LineFrom(2.5, 1.5, 0.5, 1.5), d = LineFrom(0.5, 1.5, 0.5, 0.5);
    const struct {
        const char* name;
        std::vector<std::string> sides;  // as stored, composite members in this order
        bool fitted;
        std::vector<P2> corners;  // where the loop's pieces start, in loop order
        std::vector<bool> reversed;
    } cases[] = {
        {"stored a, c, b, d",
         {a, c, b, d},
         true,
         {{0.5, 0.5}, {2.5, 0.5}, {2.5, 1.5}, {0.5, 1.5}},
         {false, false, false, false}},
        {"right side stored backwards",
         {a, LineFrom(2.5, 1.5, 2.5, 0.5), c, d},
         true,
         {{0.5, 0.5}, {2.5, 0.5}, {2.5, 1.5}, {0.5, 1.5}},
         {false, true, false, false}},
        // The top starts 0.4 tolerances right of the right side's end: both ends move to the
        // middle, in the program's points and in the curves handed to the engine.
        {"ends apart within the tolerance",
         {a, b, LineFrom(2.5 + gap, 1.5, 0.5, 1.5), d},
         true,
         {{0.5, 0.5}, {2.5, 0.5}, {2.5 + gap / 2, 1.5}, {0.5, 1.5}},
         {false, false, false, false}},
        {"a side missing", {a, b, d}, false, {}, {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        CloseScratchModel();
        OpenScratchModel("igesedges", 2000);
        fits->calls = 0;
        std::vector<Entity> entities = {{128, PLATE}};
        for (const std::string& side : k.sides) entities.push_back({110, side});
        std::string members = "," + std::to_string(k.sides.size());
        for (size_t i = 0; i < k.sides.size(); i++) members += "," + std::to_string(3 + 2 * i);
        const int composite = int(3 + 2 * k.sides.size()), onSurface = composite + 2, trimmed = composite + 4;
        entities.push_back({102, members});
        entities.push_back({142, ",1,1,0," + std::to_string(composite) + ",2"});
        entities.push_back({144, ",1,1,0," + std::to_string(onSurface)});
        const std::string de = std::to_string(trimmed);
        IgesReadOptions o;
        o.trimCurves = 2;
        o.tolerance = tol;
        IgesReadCounts n{};
        const int32_t before = Msg_LineCount();
        ASSERT_TRUE(Iges_ReadFile(Write("in.igs", IgesFile(entities)).c_str(), o, &n));
        if (!k.fitted) {
            EXPECT_EQ(fits->calls, 0);
            EXPECT_EQ(n.n[IGES_CNT_TRIMMED], 0);
            EXPECT_TRUE(HasMessage("Failed to Create Trimmed Surface " + de, before));
            continue;
        }
        ASSERT_EQ(fits->calls, 1);
        EXPECT_NE(fits->surface, 0);  // fitted on the plate's surface
        EXPECT_EQ(fits->outerLoops, 1);
        EXPECT_EQ(n.n[IGES_CNT_TRIMMED], 1);
        EXPECT_TRUE(HasMessage("Successfully used New3DTrim on Surface " + de + ".", before));
        EXPECT_TRUE(HasMessage("Created Trimmed Surface " + de, before));
        ASSERT_EQ(fits->count, 4);
        for (int32_t i = 0; i < 4; i++) {
            SCOPED_TRACE(i);
            const IgesTrimEngineEntry& e = fits->entries[i];
            const bool back = e.entry.reversed != 0;
            EXPECT_EQ(back, bool(k.reversed[size_t(i)]));
            // Where the piece starts and ends along the loop.
            const double* from = back ? e.entry.endPoint : e.entry.startPoint;
            const double* to = back ? e.entry.startPoint : e.entry.endPoint;
            const P2 want = k.corners[size_t(i)], next = k.corners[size_t(i + 1) % 4];
            EXPECT_NEAR(from[0], want.x, 1e-12);
            EXPECT_NEAR(from[1], want.y, 1e-12);
            EXPECT_NEAR(to[0], next.x, 1e-12);
            EXPECT_NEAR(to[1], next.y, 1e-12);
            // The engine's curve runs as the file stores the piece, between the same ends.
            ASSERT_EQ(e.curve.handle, e.entry.curve);
            for (int c = 0; c < 3; c++) {
                EXPECT_NEAR(e.curve.first[c], e.entry.startPoint[c], 1e-12);
                EXPECT_NEAR(e.curve.last[c], e.entry.endPoint[c], 1e-12);
            }
        }
    }
}
