// An IGES trimmed surface whose outer boundary is a composite curve stored out of loop order, or
// with a piece running backwards, through the whole import with the first solid engine: the
// sheet is the face the four pieces enclose, not the whole surface.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/msg/message_output.h"
#include "core/records/solid_record.h"
#include "engines/common/solid_engine.h"
#include "solids/iges/iges_reader.h"
#include "solids/kernel_binding.h"
#include "solids/solid_bodies.h"
#include "solids/solid_engine.h"
#include "tests/interfaces/cad_files/stl_fixture.h"
#include "tests/solids/iges/iges_fixture.h"

using namespace igesfx;

namespace {
const std::string BIN = TARKO_BINARY_DIR;
typedef bool (*MassFn)(int32_t, double*, double*, double*, double*);

// A flat 3 x 2 B-spline patch in z = 0, x along u and y along v.
const char* const PLATE =
    ",1,1,1,1,0,0,1,0,0,0.,0.,1.,1.,0.,0.,1.,1.,1.,1.,1.,1.,0.,0.,0.,3.,0.,0.,0.,2.,0.,3.,2.,0.,0.,1.,0.,1.";

std::string LineFrom(double x0, double y0, double x1, double y1)
{
    char b[128];
    std::snprintf(b, sizeof b, ",%g,%g,0.,%g,%g,0.", x0, y0, x1, y1);
    return b;
}
}  // namespace

class IgesBoundaryOrderTest : public StlTest {
protected:
    void SetUp() override
    {
        StlTest::SetUp();
        Iges_Reset();
        Kernel_ResetLoad();
        Kernel_ResetEngines();
        Kernel_SetLibraryFolder(BIN.c_str());
        Kernel_SetGeometrySwitch(true);
        Kernel_Select(0);
        ASSERT_TRUE(Kernel_Ensure(false));
    }
    void TearDown() override
    {
        Kernel_UnloadAll(false, true, true);
        Kernel_SetLibraryFolder("");
        Kernel_ResetLoad();
        Kernel_ResetEngines();
        StlTest::TearDown();
    }
};

// The boundary is the rectangle 0.5 <= x <= 2.5, 0.5 <= y <= 1.5 inside the plate: a bottom,
// b right, c top, d left. Entities: 1 the plate, 3 to 9 the sides, 11 the right side backwards,
// 13 the composite, 15 the curve on the surface, 17 the trimmed surface.
TEST_F(IgesBoundaryOrderTest, PiecesInAnyOrderBoundTheSheet)
{
    const struct {
        const char* name;
        const char* members;
        int32_t trimCurves;
    } cases[] = {
        {"in loop order", ",4,3,5,7,9", 2},
        {"stored a, c, b, d", ",4,3,7,5,9", 2},
        {"stored a, c, b, d, imprinted", ",4,3,7,5,9", 1},
        {"right side backwards", ",4,3,11,7,9", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CloseScratchModel();
        OpenScratchModel("igesorder", 2000);
        const std::string text = IgesFile({
            {128, PLATE},
            {110, LineFrom(0.5, 0.5, 2.5, 0.5)},
            {110, LineFrom(2.5, 0.5, 2.5, 1.5)},
            {110, LineFrom(2.5, 1.5, 0.5, 1.5)},
            {110, LineFrom(0.5, 1.5, 0.5, 0.5)},
            {110, LineFrom(2.5, 1.5, 2.5, 0.5)},
            {102, c.members},
            {142, ",1,1,0,13,2"},
            {144, ",1,1,0,15"},
        });
        IgesReadOptions o;
        o.trimCurves = c.trimCurves;
        IgesReadCounts n{};
        ASSERT_TRUE(Iges_ReadFile(Write("in.igs", text).c_str(), o, &n));
        EXPECT_EQ(n.n[IGES_CNT_TRIMMED], 1);
        std::vector<std::string> titles;
        std::vector<double> areas;
        auto mass = reinterpret_cast<MassFn>(Kernel_EngineEntry(0, SOLID_ORD_MASS_PROP));
        ASSERT_NE(mass, nullptr);
        for (int32_t id = Db_NextId(0, DBT_SOLID, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1); !Id_IsNone(id);
             id = Db_NextId(0, DBT_SOLID, DB_SEEK_NEXT, SET_MAIN, id, 1)) {
            SolidRecord r;
            ASSERT_TRUE(Get(DBT_SOLID, SET_MAIN, id, &r));
            double amount = 0, centroid[3], inertia[9], area = 0;
            ASSERT_TRUE(mass(r.bodyHandle, &amount, centroid, inertia, &area));
            titles.push_back(std::string(r.title, strnlen(r.title, sizeof r.title)));
            areas.push_back(area);
            EXPECT_NEAR(centroid[0], 1.5, 1e-6);
            EXPECT_NEAR(centroid[1], 1.0, 1e-6);
        }
        ASSERT_EQ(titles, std::vector<std::string>{"IGES 144 - 17"});
        EXPECT_NEAR(areas[0], 2.0, 2e-3);
    }
}
