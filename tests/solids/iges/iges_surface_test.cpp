// IGES surfaces through the first solid engine: B-spline surfaces become sheets over their
// parameter range (areas judged against gmsh reading the same file), surfaces outside the engine's
// box or with broken data are passed over, trimmed surfaces without boundaries become sheets on
// copies of their surfaces, and the free wireframe of a mixed file stays.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"
#include "core/records/solid_record.h"
#include "engines/common/solid_engine.h"
#include "solids/iges/iges_reader.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/solid_bodies.h"
#include "solids/binding/engine_table.h"
#include "tests/interfaces/cad_files/stl_fixture.h"
#include "tests/solids/iges/iges_fixture.h"

using namespace igesfx;

namespace {
const std::string IGES_SURFACE_BIN = TARKO_BINARY_DIR;
typedef bool (*IgesSurfaceMassFn)(int32_t, double*, double*, double*, double*);

std::string Num(double v)
{
    char b[32];
    std::snprintf(b, sizeof b, "%.17g", v);
    std::string s = b;
    if (s.find_first_of(".eE") == std::string::npos) s += ".";
    return s;
}

struct Surf {
    int k1 = 1, k2 = 1, m1 = 1, m2 = 1;
    int prop[5] = {0, 0, 1, 0, 0};
    std::vector<double> uKnots{0, 0, 1, 1}, vKnots{0, 0, 1, 1};
    std::vector<double> weights{1, 1, 1, 1};
    std::vector<double> points;  // u index fastest
    std::vector<double> range{0, 1, 0, 1};
    std::string Params() const
    {
        std::string p =
            "," + std::to_string(k1) + "," + std::to_string(k2) + "," + std::to_string(m1) + "," + std::to_string(m2);
        for (int v : prop) p += "," + std::to_string(v);
        for (const auto* list : {&uKnots, &vKnots, &weights, &points, &range})
            for (double v : *list) p += "," + Num(v);
        return p;
    }
};

// A flat 3 x 2 patch in z = 0 (x along u, y along v).
Surf Plate()
{
    Surf s;
    s.points = {0, 0, 0, 3, 0, 0, 0, 2, 0, 3, 2, 0};
    return s;
}

// A quarter of a cylinder of radius 2 and length 3 about the z axis: rational quadratic in u.
Surf QuarterCylinder()
{
    Surf s;
    s.k1 = 2;
    s.m1 = 2;
    s.prop[2] = 0;
    s.uKnots = {0, 0, 0, 1, 1, 1};
    const double w = std::sqrt(0.5);
    s.weights = {1, w, 1, 1, w, 1};
    s.points = {2, 0, 0, 2, 2, 0, 0, 2, 0, 2, 0, 3, 2, 2, 3, 0, 2, 3};
    return s;
}
// A flat 3 x 2 B-spline patch in z = 0, x along u and y along v.
const char* const FLAT_PLATE =
    ",1,1,1,1,0,0,1,0,0,0.,0.,1.,1.,0.,0.,1.,1.,1.,1.,1.,1.,0.,0.,0.,3.,0.,0.,0.,2.,0.,3.,2.,0.,0.,1.,0.,1.";

std::string IgesSurfaceLineFrom(double x0, double y0, double x1, double y1)
{
    char b[128];
    std::snprintf(b, sizeof b, ",%g,%g,0.,%g,%g,0.", x0, y0, x1, y1);
    return b;
}
}  // namespace

class IgesSurfaceTest : public StlTest {
protected:
    void SetUp() override
    {
        StlTest::SetUp();
        Iges_Reset();
        Kernel_ResetLoad();
        Kernel_ResetEngines();
        Kernel_SetLibraryFolder(IGES_SURFACE_BIN.c_str());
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
    IgesReadCounts Read(const std::string& text, IgesReadOptions o = {})
    {
        IgesReadCounts c{};
        EXPECT_TRUE(Iges_ReadFile(Write("in.igs", text).c_str(), o, &c));
        return c;
    }
    struct Sheet {
        std::string title;
        double area;
        double centroid[3];
    };
    static std::vector<Sheet> Sheets()
    {
        std::vector<Sheet> out;
        auto mass = reinterpret_cast<IgesSurfaceMassFn>(Kernel_EngineEntry(0, SOLID_ORD_MASS_PROP));
        for (int32_t id : Db_Ids(DBT_SOLID)) {
            SolidRecord r;
            int32_t key = id;
            if (!Db_Read(key, &r)) continue;
            double amount = 0, c[3], inertia[9], periphery = 0;
            EXPECT_TRUE(mass != nullptr && mass(r.bodyHandle, &amount, c, inertia, &periphery));
            // A sheet: its area and the centroid of its area.
            out.push_back({std::string(r.title, strnlen(r.title, sizeof r.title)), periphery, {c[0], c[1], c[2]}});
        }
        return out;
    }
    // The area of each surface gmsh reads from an IGES file, in its order.
    std::vector<double> GmshAreas(const std::string& path)
    {
        const std::string script = File("judge.py");
        Write("judge.py", "import gmsh, sys\n"
                          "gmsh.initialize()\n"
                          "gmsh.option.setNumber('General.Terminal', 0)\n"
                          "gmsh.open(sys.argv[1])\n"
                          "for d, t in sorted(gmsh.model.getEntities(2)):\n"
                          "    print('AREA %.9f' % gmsh.model.occ.getMass(d, t))\n"
                          "gmsh.finalize()\n");
        const std::string cmd = "/usr/bin/python3 " + script + " " + path + " 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        if (p == nullptr) return {};
        std::vector<double> theirs;
        char line[512];
        double a;
        while (std::fgets(line, sizeof line, p) != nullptr)
            if (std::sscanf(line, "AREA %lf", &a) == 1) theirs.push_back(a);
        pclose(p);
        return theirs;
    }
    static bool HasMessage(const std::string& text)
    {
        for (int32_t i = 1; i <= Msg_LineCount(); i++)
            if (Line(i).find(text) != std::string::npos) return true;
        return false;
    }
    static int32_t Count(int32_t type) { return Db_CountRecords(type); }
};

// Each case is one surface entity followed by a line: whether the line is still read tells
// whether the pass went on.
TEST_F(IgesSurfaceTest, BsplineSurfacesBecomeSheetsOverTheirRange)
{
    struct Case {
        const char* name;
        Surf surf;
        bool cutAfterPoints;  // the record ends after the control points
        int sheets;
        double area;
        const char* message;
        bool lineRead;
    };
    Surf half = Plate();
    half.range = {0, 0.5, 0, 1};
    Surf rational = Plate();
    rational.prop[2] = 0;
    rational.weights = {1, 2, 1, 2};
    Surf closedByGeometry = QuarterCylinder();
    closedByGeometry.points = {2, 0, 0, 2, 2, 0, 2, 0, 0, 2, 0, 3, 2, 2, 3, 2, 0, 3};
    Surf far = Plate();
    far.points[3] = 600;
    Surf farNegative = Plate();
    farNegative.points[0] = -600;
    Surf badFlag = Plate();
    badFlag.prop[0] = 2;
    Surf periodic = Plate();
    periodic.prop[3] = 1;
    Surf huge = Plate();
    huge.k1 = 2000000;
    Surf degreeAboveCount = Plate();
    degreeAboveCount.m1 = 3;
    const Case cases[] = {
        {"plate", Plate(), false, 1, 6.0, "Created Untrimmed Surface 1", true},
        {"half range", half, false, 1, 3.0, nullptr, true},
        {"rational weights", rational, false, 1, 6.0, nullptr, true},
        {"quarter cylinder", QuarterCylinder(), false, 1, 3 * M_PI, nullptr, true},
        {"periodic flag on an open surface", periodic, false, 1, 6.0, "Found a Periodic Surface", true},
        {"outside the box", far, false, 0, 0, "Surface 1 being skipped, outside of Parasolid Box.", true},
        {"outside the box, negative", farNegative, false, 0, 0, "Surface 1 being skipped", true},
        {"range missing", Plate(), true, 0, 0, "Failed to Create Untrimmed Surface 1", true},
        {"property flag 2 is reported, the rest read", badFlag, false, 0, 0, "Unable to Convert Entity 1 (Type 128)",
         true},
        {"huge count", huge, false, 0, 0, nullptr, true},
        {"degree above the count", degreeAboveCount, false, 0, 0, nullptr, true},
        {"closed by geometry", closedByGeometry, false, -1, 0, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CloseScratchModel();
        OpenScratchModel("igessurf", 2000);
        std::string params = c.surf.Params();
        if (c.cutAfterPoints) params = params.substr(0, params.size() - std::string(",0.,1.,0.,1.").size());
        const IgesReadCounts n = Read(IgesFile({{128, params}, {110, ",0.,0.,0.,1.,1.,1."}}));
        const auto sheets = Sheets();
        if (c.sheets >= 0) {
            ASSERT_EQ(int(sheets.size()), c.sheets);
            if (c.sheets == 1) {
                EXPECT_EQ(sheets[0].title, "IGES Untr Surf 1");
                EXPECT_NEAR(sheets[0].area, c.area, 1e-3 * c.area);
            }
        }
        if (c.message != nullptr) {
            EXPECT_TRUE(HasMessage(c.message)) << c.message;
        }
        EXPECT_EQ(n.n[IGES_CNT_LINES], c.lineRead ? 1 : 0);
    }
}

TEST_F(IgesSurfaceTest, SurfacesOffKeepsTheWireframeOnly)
{
    IgesReadOptions o;
    o.surfaces = false;
    const IgesReadCounts n = Read(IgesFile({{128, Plate().Params()}, {110, ",0.,0.,0.,1.,1.,1."}}), o);
    EXPECT_EQ(n.n[IGES_CNT_BSURFACES], 0);
    EXPECT_EQ(n.n[IGES_CNT_LINES], 1);
    EXPECT_TRUE(Sheets().empty());
}

// Entities: 1 the surface, 3 a trimmed surface on it, 5 a second surface, 7 a line.
TEST_F(IgesSurfaceTest, TrimmedSurfacesWithoutBoundariesBecomeWholeSheets)
{
    struct Case {
        const char* name;
        std::string trimmed;
        std::vector<std::string> titles;
        const char* message;
    };
    const Case cases[] = {
        {"whole surface", ",1,0,0,0", {"IGES 144 - 3", "IGES Untr Surf 5"}, "Created Trimmed Surface 3"},
        {"outer pointer ignored without its flag", ",1,0,0,9", {"IGES 144 - 3", "IGES Untr Surf 5"}, nullptr},
        // A file not read whole keeps nothing, not even the surfaces no trimmed surface used. A
        // pointer at an entry the file lacks refuses its entity by name.
        {"missing surface", ",11,0,0,0", {}, "Unable to Convert Entity 3 (Type 144)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CloseScratchModel();
        OpenScratchModel("igestrim", 2000);
        Surf second = Plate();
        for (size_t k = 0; k < second.points.size(); k += 3) second.points[k + 2] = 1.0;
        const IgesReadCounts n = Read(
            IgesFile({{128, Plate().Params()}, {144, c.trimmed}, {128, second.Params()}, {110, ",0.,0.,0.,1.,1.,1."}}));
        std::vector<std::string> titles;
        for (const Sheet& s : Sheets()) {
            titles.push_back(s.title);
            EXPECT_NEAR(s.area, 6.0, 6e-3);
        }
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(n.n[IGES_CNT_BSURFACES], 2);
        EXPECT_EQ(n.n[IGES_CNT_LINES], 1);
        if (c.message != nullptr) {
            EXPECT_TRUE(HasMessage(c.message)) << c.message;
        }
    }
}

// Broken curve-on-surface and trimmed-surface records are named by their DE numbers; the file is
// then not read whole, and nothing of it stays: neither the surface before them nor the line after.
TEST_F(IgesSurfaceTest, BrokenTrimmingRecordsAreReportedAndNothingIsKept)
{
    const char* records[][2] = {
        {"142", ",0,0,0,0,1"},   // no surface
        {"144", ",0,1,0,0"},     // no surface
        {"144", ",1,1,3,0,21"},  // three inner boundaries, one given
        {"144", ",1,1,-1,0"},    // negative count
    };
    for (const auto& r : records) {
        SCOPED_TRACE(r[1]);
        CloseScratchModel();
        OpenScratchModel("igesbroken", 2000);
        const IgesReadCounts n =
            Read(IgesFile({{128, Plate().Params()}, {std::atoi(r[0]), r[1]}, {110, ",0.,0.,0.,1.,1.,1."}}));
        EXPECT_EQ(n.n[IGES_CNT_LINES], 1);
        EXPECT_TRUE(HasMessage(std::string("Unable to Convert Entity 3 (Type ") + r[0] + ")"));
        // Neither the surface read before the fault nor the line after it stays.
        EXPECT_TRUE(HasMessage("The file was not read whole: nothing of it is kept"));
        EXPECT_EQ(Sheets().size(), 0u);
    }
}

// gmsh reads the same file: the number of surfaces and each one's area agree.
TEST_F(IgesSurfaceTest, AreasAgreeWithGmsh)
{
    Surf tilted = Plate();
    tilted.points = {0, 0, 0, 3, 0, 1, 0, 2, 0, 3, 2, 2};  // a twisted bilinear patch
    const std::string path = Write("judge.igs", IgesFile({{128, QuarterCylinder().Params()}, {128, tilted.Params()}}));
    Read(IgesFile({{128, QuarterCylinder().Params()}, {128, tilted.Params()}}));
    const auto sheets = Sheets();
    ASSERT_EQ(sheets.size(), 2u);
    const std::vector<double> theirs = GmshAreas(path);
    ASSERT_EQ(theirs.size(), sheets.size());
    for (size_t k = 0; k < theirs.size(); k++) EXPECT_NEAR(sheets[k].area, theirs[k], 1e-3 * theirs[k]) << k;
}

// A 3 x 2 plate with a round hole of radius 0.5: the outer boundary a composite of four lines,
// the hole a circle, both as model-space curves on the surface; a free line lies beside it.
// Whether embedded or imprinted, the sheet's area is the plate's less the hole's, as gmsh
// reads the same file.
TEST_F(IgesSurfaceTest, TrimmedPlateWithAHole)
{
    struct Case {
        const char* name;
        bool rational;
        int preference;
        int32_t trimCurves;
        const char* freeLineStatus;
        int freePoints;  // program points left: the free line's, unless it is marked dependent
    };
    const Case cases[] = {
        {"model-space preference", false, 2, 0, "00000000", 2},
        {"parameter-space preference falls back to imprinting", false, 1, 0, "00000000", 2},
        {"rational surface imprinted", true, 0, 2, "00000000", 2},
        {"a physically dependent line goes too", false, 2, 0, "00010000", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CloseScratchModel();
        OpenScratchModel("igeshole", 2000);
        Surf plate = Plate();
        if (c.rational) plate.prop[2] = 0;
        const std::string pref = std::to_string(c.preference);
        const std::string text = IgesFile({
            {128, plate.Params()},                                         // 1
            {110, ",0.,0.,0.,3.,0.,0."},                                   // 3
            {110, ",3.,0.,0.,3.,2.,0."},                                   // 5
            {110, ",3.,2.,0.,0.,2.,0."},                                   // 7
            {110, ",0.,2.,0.,0.,0.,0."},                                   // 9
            {102, ",4,3,5,7,9"},                                           // 11
            {142, ",1,1,0,11," + pref},                                    // 13
            {100, ",0.,1.5,1.,2.,1.,2.,1."},                               // 15
            {142, ",1,1,0,15," + pref},                                    // 17
            {144, ",1,1,1,13,17"},                                         // 19
            {110, ",0.,0.,5.,1.,0.,5.", 0, 0, 0, 0, 0, c.freeLineStatus},  // 21
        });
        IgesReadOptions o;
        o.trimCurves = c.trimCurves;
        const IgesReadCounts n = Read(text, o);
        EXPECT_EQ(n.n[IGES_CNT_TRIMMED], 1);
        EXPECT_EQ(n.n[IGES_CNT_LINES], 5);
        const auto sheets = Sheets();
        ASSERT_EQ(sheets.size(), 1u);
        EXPECT_EQ(sheets[0].title, "IGES 144 - 19");
        EXPECT_NEAR(sheets[0].area, 6.0 - M_PI / 4, 1e-3 * 6.0);
        EXPECT_TRUE(HasMessage("Created Trimmed Surface 19"));
        // The boundary curves served the surface only: they and their points are gone. Left are
        // the free line's points and the plate's four control points (made as points because the
        // surface is entity 1).
        int32_t points = 0, corners = 0;
        for (int32_t id : Db_Ids(DBT_POINT)) {
            PointRecord p{};
            if (!Get(DBT_POINT, SET_MAIN, id, &p) || p.pointKind == POINT_SOLID_VERTEX) continue;
            if (p.z == 5.0) points++;
            else if (p.z == 0.0 && (p.x == 0.0 || p.x == 3.0) && (p.y == 0.0 || p.y == 2.0)) corners++;
            else ADD_FAILURE() << "point " << id << " at " << p.x << ", " << p.y << ", " << p.z;
        }
        EXPECT_EQ(points, c.freePoints);
        EXPECT_EQ(corners, 4);
        if (c.rational) continue;
        const std::string path = Write("hole.igs", text);
        const std::vector<double> theirs = GmshAreas(path);
        ASSERT_EQ(theirs.size(), 1u);
        EXPECT_NEAR(sheets[0].area, theirs[0], 1e-3 * theirs[0]);
    }
}

// Surfaces swept from curves read before them: a line turned about the z axis between the start
// and terminate angles, and tabulated cylinders along their generatrix. Entities: 1 the axis or
// directrix, 3 the generatrix (a line at x = 2 along z), 5 the surface.
TEST_F(IgesSurfaceTest, RevolvedAndTabulatedSurfaces)
{
    struct Case {
        const char* name;
        int type;
        std::string first, params;
        bool surfaces;
        int sheets;
        double area;
        bool judge;  // gmsh reads the same file
    };
    const std::string axis = ",0.,0.,0.,0.,0.,1.";
    const std::string quarterArc = ",0.,0.,0.,2.,0.,0.,2.";
    const Case cases[] = {
        {"quarter turn", 120, axis, ",1,3,0.,1.5707963267948966", true, 1, 3 * M_PI, true},
        {"from a quarter to a half turn", 120, axis, ",1,3,1.5707963267948966,3.141592653589793", true, 1, 3 * M_PI,
         true},
        {"whole turn", 120, axis, ",1,3,0.,6.283185307179586", true, 1, 12 * M_PI, false},
        {"unknown generatrix", 120, axis, ",1,9,0.,1.", true, 0, 0, false},
        {"tabulated along a line", 122, ",0.,0.,0.,1.,0.,0.", ",1,0.,0.,5.", true, 1, 5.0, true},
        {"tabulated along an arc", 122, quarterArc, ",1,2.,0.,3.", true, 1, 3 * M_PI, true},
        {"tabulated, surfaces off", 122, ",0.,0.,0.,1.,0.,0.", ",1,0.,0.,5.", false, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CloseScratchModel();
        OpenScratchModel("igesswept", 2000);
        const std::string text =
            IgesFile({{c.first == quarterArc ? 100 : 110, c.first}, {110, ",2.,0.,0.,2.,0.,3."}, {c.type, c.params}});
        IgesReadOptions o;
        o.surfaces = c.surfaces;
        const IgesReadCounts n = Read(text, o);
        EXPECT_EQ(n.n[c.type == 120 ? IGES_CNT_REVOLVED : IGES_CNT_TABULATED], c.sheets);
        const auto sheets = Sheets();
        ASSERT_EQ(int(sheets.size()), c.sheets);
        if (c.sheets == 0) continue;
        EXPECT_EQ(sheets[0].title, "IGES Untr Surf 5");
        EXPECT_NEAR(sheets[0].area, c.area, 1e-3 * c.area);
        if (!c.judge) continue;
        const std::vector<double> theirs = GmshAreas(Write("swept.igs", text));
        ASSERT_EQ(theirs.size(), 1u);
        EXPECT_NEAR(sheets[0].area, theirs[0], 1e-3 * theirs[0]);
    }
}

// The plate's bottom side is one B-spline of 121 points, too large for the program's curve
// record: it becomes an engine curve that trims the surface with the three other sides. Every
// entity is moved by 10 along x through one transformation matrix, the surface as well as its
// curves.
TEST_F(IgesSurfaceTest, LargeBoundaryCurveAndAMatrix)
{
    std::string bottom = ",120,1,0,1,0,0";
    bottom += ",0.,0.";
    for (int k = 1; k < 120; k++) bottom += "," + Num(k / 120.0);
    bottom += ",1.,1.";
    for (int k = 0; k < 121; k++) bottom += ",1.";
    for (int k = 0; k <= 120; k++) bottom += "," + Num(k / 40.0) + ",0.,0.";
    bottom += ",0.,1.,0.,0.,1.";
    IgesReadOptions o;
    o.trimCurves = 2;
    const IgesReadCounts n = Read(IgesFile({
                                      {124, ",1.,0.,0.,10.,0.,1.,0.,0.,0.,0.,1.,0."},  // 1
                                      {128, Plate().Params(), 0, 1},                   // 3
                                      {126, bottom, 0, 1},                             // 5
                                      {110, ",3.,0.,0.,3.,2.,0.", 0, 1},               // 7
                                      {110, ",3.,2.,0.,0.,2.,0.", 0, 1},               // 9
                                      {110, ",0.,2.,0.,0.,0.,0.", 0, 1},               // 11
                                      {102, ",4,5,7,9,11"},                            // 13
                                      {142, ",1,3,0,13,2"},                            // 15
                                      {100, ",0.,1.5,1.,2.,1.,2.,1.", 0, 1},           // 17
                                      {142, ",1,3,0,17,2"},                            // 19
                                      {144, ",3,1,1,15,19"},                           // 21
                                  }),
                                  o);
    EXPECT_EQ(n.n[IGES_CNT_BCURVES], 1);
    EXPECT_EQ(n.n[IGES_CNT_TRIMMED], 1);
    const auto sheets = Sheets();
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].title, "IGES 144 - 21");
    EXPECT_NEAR(sheets[0].area, 6.0 - M_PI / 4, 6e-3);
    EXPECT_NEAR(sheets[0].centroid[0], 11.5, 1e-3);
    EXPECT_NEAR(sheets[0].centroid[1], 1.0, 1e-3);
}

// Boundaries given in the surface's parameters only (no model-space curves): a plate whose u and
// v are its x and y. The outer boundary is four lines, or four straight B-spline segments that
// make an axis-parallel rectangle; the hole two half arcs about (1.5, 1) of radius 0.5, or one
// whole circle. Entities: 1 the plate, 3 to 9 the outer pieces, 11 their composite, 13 and 15 the
// hole's pieces, 17 their composite, 19 and 21 the curves on the surface, 23 the trimmed surface.
TEST_F(IgesSurfaceTest, ParameterSpaceBoundaries)
{
    auto line = [](double x0, double y0, double x1, double y1) {
        return Entity{110, "," + Num(x0) + "," + Num(y0) + ",0.," + Num(x1) + "," + Num(y1) + ",0."};
    };
    auto segment = [](double x0, double y0, double x1, double y1) {
        return Entity{126, ",1,1,1,0,1,0,0.,0.,1.,1.,1.,1.," + Num(x0) + "," + Num(y0) + ",0.," + Num(x1) + "," +
                               Num(y1) + ",0.,0.,1."};
    };
    const std::vector<Entity> lines = {line(0, 0, 3, 0), line(3, 0, 3, 2), line(3, 2, 0, 2), line(0, 2, 0, 0)};
    const std::vector<Entity> rectangle = {segment(.5, .5, 2.5, .5), segment(2.5, .5, 2.5, 1.5),
                                           segment(2.5, 1.5, .5, 1.5), segment(.5, 1.5, .5, .5)};
    const Entity top{100, ",0.,1.5,1.,2.,1.,1.,1."}, bottom{100, ",0.,1.5,1.,1.,1.,2.,1."};
    const Entity circle{100, ",0.,1.5,1.,2.,1.,2.,1."};
    struct Case {
        const char* name;
        std::vector<Entity> outer;
        Entity hole[2];
        std::string holes;  // the composite's members
        std::string trimmed;
        const char* title;
        double area;
    };
    const Case cases[] = {
        {"plate with a hole", lines, {top, bottom}, ",2,13,15", ",1,1,1,19,21", "IGES 144 - 23", 6.0 - M_PI / 4},
        {"rectangle", rectangle, {top, bottom}, ",2,13,15", ",1,1,0,19", "IGES 144 - 23", 2.0},
        // A hole of one whole circle in parameter space (it made no engine curve, and the surface
        // was not made); entity 15 is then a free point.
        {"whole circle", lines, {circle, {116, ",0.,0.,0."}}, ",1,13", ",1,1,1,19,21", "IGES 144 - 23", 6.0 - M_PI / 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CloseScratchModel();
        OpenScratchModel("igesuv", 2000);
        Surf plate = Plate();
        plate.uKnots = {0, 0, 3, 3};
        plate.vKnots = {0, 0, 2, 2};
        plate.range = {0, 3, 0, 2};
        std::vector<Entity> file{{128, plate.Params()}};
        file.insert(file.end(), c.outer.begin(), c.outer.end());
        file.push_back({102, ",4,3,5,7,9"});
        file.push_back(c.hole[0]);
        file.push_back(c.hole[1]);
        file.push_back({102, c.holes});
        file.push_back({142, ",1,1,11,0,1"});
        file.push_back({142, ",1,1,17,0,1"});
        file.push_back({144, c.trimmed});
        const std::string text = IgesFile(file);
        Read(text);
        const auto sheets = Sheets();
        ASSERT_EQ(sheets.size(), 1u);
        EXPECT_EQ(sheets[0].title, c.title);
        EXPECT_NEAR(sheets[0].area, c.area, 1e-3 * c.area);
        EXPECT_TRUE(HasMessage("Created Trimmed Surface 23"));
        // The parameter-space curves served the surface only.
        for (int32_t id : Db_Ids(DBT_CURVE)) {
            CurveRecord k{};
            ASSERT_TRUE(Get(DBT_CURVE, SET_MAIN, id, &k));
            EXPECT_EQ(k.kind, CURVE_SOLID_EDGE) << id;  // the sheet's edges only
        }
        const std::vector<double> theirs = GmshAreas(Write("uv.igs", text));
        ASSERT_EQ(theirs.size(), 1u);
        EXPECT_NEAR(sheets[0].area, theirs[0], 1e-3 * theirs[0]);
    }
}

// Conic arcs become engine curves that trim: a whole ellipse of semi-axes 0.6 and 0.4 moved by a
// matrix to (1.5, 1) cuts a hole out of the 3 x 2 plate, whichever of its axes is the longer. A
// parabola makes nothing. The clean-up takes the points that placed the conic and a physically
// dependent point, and leaves the independent one. Entities: 1 the plate, 3 to 9 its sides, 11
// their composite, 13 its curve on the surface, 15 the matrix, 17 the conic, 19 its curve on the
// surface, 21 the trimmed surface, 23 and 25 the points at z = 7.
TEST_F(IgesSurfaceTest, ConicArcsAsEngineCurves)
{
    struct Case {
        const char* name;
        std::string conic;
        int ellipses;
        double area;
    };
    const Case cases[] = {
        {"wide ellipse", "," + Num(1 / 0.36) + ",0.," + Num(1 / 0.16) + ",0.,0.,-1.,0.,.6,0.,.6,0.", 1,
         6.0 - 0.24 * M_PI},
        {"tall ellipse", "," + Num(1 / 0.16) + ",0.," + Num(1 / 0.36) + ",0.,0.,-1.,0.,.4,0.,.4,0.", 1,
         6.0 - 0.24 * M_PI},
        {"parabola", ",1.,0.,0.,0.,-1.,0.,0.,0.,0.,1.,1.", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CloseScratchModel();
        OpenScratchModel("igesconic", 2000);
        IgesReadOptions o;
        o.trimCurves = 2;
        const IgesReadCounts n = Read(IgesFile({
                                          {128, Plate().Params()},                         // 1
                                          {110, ",0.,0.,0.,3.,0.,0."},                     // 3
                                          {110, ",3.,0.,0.,3.,2.,0."},                     // 5
                                          {110, ",3.,2.,0.,0.,2.,0."},                     // 7
                                          {110, ",0.,2.,0.,0.,0.,0."},                     // 9
                                          {102, ",4,3,5,7,9"},                             // 11
                                          {142, ",1,1,0,11,2"},                            // 13
                                          {124, ",1.,0.,0.,1.5,0.,1.,0.,1.,0.,0.,1.,0."},  // 15
                                          {104, c.conic, 1, 15},                           // 17
                                          {142, ",1,1,0,17,2"},                            // 19
                                          {144, ",1,1,1,13,19"},                           // 21
                                          {116, ",0.,0.,7."},                              // 23
                                          {116, ",1.,0.,7.", 0, 0, 0, 0, 0, "00010000"},   // 25
                                      }),
                                      o);
        EXPECT_EQ(n.n[IGES_CNT_CONICS], c.ellipses);
        const auto sheets = Sheets();
        if (c.ellipses == 0) {
            EXPECT_TRUE(HasMessage("Failed to Create Trimmed Surface 21"));
            EXPECT_TRUE(sheets.empty());
            continue;
        }
        ASSERT_EQ(sheets.size(), 1u);
        EXPECT_EQ(sheets[0].title, "IGES 144 - 21");
        EXPECT_NEAR(sheets[0].area, c.area, 1e-3 * c.area);
        EXPECT_NEAR(sheets[0].centroid[0], 1.5, 1e-3);
        EXPECT_NEAR(sheets[0].centroid[1], 1.0, 1e-3);
        // Left: the independent point and the plate's corners.
        int32_t free = 0;
        for (int32_t id : Db_Ids(DBT_POINT)) {
            PointRecord p{};
            if (!Get(DBT_POINT, SET_MAIN, id, &p) || p.pointKind == POINT_SOLID_VERTEX) continue;
            if (p.z == 7.0) {
                EXPECT_EQ(p.x, 0.0);
                free++;
            } else if (!(p.z == 0.0 && (p.x == 0.0 || p.x == 3.0) && (p.y == 0.0 || p.y == 2.0))) {
                ADD_FAILURE() << "point " << id << " at " << p.x << ", " << p.y << ", " << p.z;
            }
        }
        EXPECT_EQ(free, 1);
    }
}

// A file with a trimmed surface is cleaned up after it: the axis and generatrix of an engine
// surface of revolution go with the construction curves, a free line stays. Entities: 1 the axis,
// 3 the generatrix, 5 the surface of revolution, 7 a plate, 9 its trimmed surface, 11 the line.
TEST_F(IgesSurfaceTest, SweptSurfacesTakeTheirCurvesAlong)
{
    Read(IgesFile({{110, ",0.,0.,0.,0.,0.,1."},
                   {110, ",2.,0.,0.,2.,0.,3."},
                   {120, ",1,3,0.,1.5707963267948966"},
                   {128, Plate().Params()},
                   {144, ",7,0,0,0"},
                   {110, ",0.,0.,5.,1.,0.,5."}}));
    EXPECT_EQ(Sheets().size(), 2u);
    std::vector<int32_t> kept;
    for (int32_t id : Db_Ids(DBT_CURVE)) {
        CurveRecord k{};
        ASSERT_TRUE(Get(DBT_CURVE, SET_MAIN, id, &k));
        if (k.kind != CURVE_SOLID_EDGE) kept.push_back(k.kind);
    }
    EXPECT_EQ(kept, std::vector<int32_t>{CURVE_LINE});
}

// An outer boundary that is a composite curve stored out of loop order, or with a piece running
// backwards, through the whole import: the sheet is the face the four pieces enclose, not the
// whole surface.
// The boundary is the rectangle 0.5 <= x <= 2.5, 0.5 <= y <= 1.5 inside the plate: a bottom,
// b right, c top, d left. Entities: 1 the plate, 3 to 9 the sides, 11 the right side backwards,
// 13 the composite, 15 the curve on the surface, 17 the trimmed surface.
TEST_F(IgesSurfaceTest, PiecesInAnyOrderBoundTheSheet)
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
            {128, FLAT_PLATE},
            {110, IgesSurfaceLineFrom(0.5, 0.5, 2.5, 0.5)},
            {110, IgesSurfaceLineFrom(2.5, 0.5, 2.5, 1.5)},
            {110, IgesSurfaceLineFrom(2.5, 1.5, 0.5, 1.5)},
            {110, IgesSurfaceLineFrom(0.5, 1.5, 0.5, 0.5)},
            {110, IgesSurfaceLineFrom(2.5, 1.5, 2.5, 0.5)},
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
        for (const Sheet& s : Sheets()) {
            titles.push_back(s.title);
            areas.push_back(s.area);
            EXPECT_NEAR(s.centroid[0], 1.5, 1e-6);
            EXPECT_NEAR(s.centroid[1], 1.0, 1e-6);
        }
        ASSERT_EQ(titles, std::vector<std::string>{"IGES 144 - 17"});
        EXPECT_NEAR(areas[0], 2.0, 2e-3);
    }
}
