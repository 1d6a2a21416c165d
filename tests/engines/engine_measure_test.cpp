// Measures and projections of both engine libraries on bodies built here: mass properties of
// solids and sheets against closed forms at two scale factors, lengths of whole and partial
// edges, face areas, boxes in kernel units, nearest points on faces, bodies and edges, and the
// failure values on bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "engines/common/solid_engine.h"
#include "platform/occ/occ_files.h"
#include "platform/occ/occ.h"
#include "platform/lib/library.h"

namespace {

// These pointer types are applied by a plain cast in Get, so the compiler cannot compare them with
// what the engine exports. A change to an entry's signature has to be repeated here by hand.
typedef double (*LengthFn)(int32_t);
typedef double (*PartialFn)(int32_t, double, double);
typedef double (*EngineMeasureAreaFn)(int32_t, uint8_t);
typedef bool (*EngineMeasureMassFn)(int32_t, double*, double*, double*, double*);
typedef bool (*EngineMeasureBoxFn)(int32_t, double*);
typedef bool (*OntoSurfacesFn)(int32_t, const int32_t*, const double*, double*);
typedef bool (*OntoSolidFn)(int32_t, const double*, double*);
typedef bool (*OntoCurveFn)(int32_t, const double*, uint8_t, double*);
typedef bool (*EngineMeasureCurveFn)(int32_t, double, double*);
typedef bool (*EngineMeasurePlanarFn)(int32_t, double*);
// Arguments in order: face handle, curve handle, search interval, reference point, resulting
// point.
typedef bool (*IntersectFn)(int32_t, int32_t, const double*, const double*, double*);

const double ENGINE_MEASURE_PI = std::acos(-1.0);

// Both maps go from an engine handle to its program ID. The tests mostly use the keys, as the list
// of faces and edges of the body opened last.
struct EngineMeasureReported {
    std::map<int32_t, int32_t> faces, edges;
    int32_t next = 0;
};
// Global because the record callback has no argument through which the fixture could be passed.
EngineMeasureReported g_engine_measure_r;

// Called by the engine while it reports entities. A store that carries SOLID_NEW_ID gets the next
// number, starting at 1, written back through id, while an ID already set is kept. Other
// operations are accepted without being recorded.
bool EngineMeasureRecord(int32_t op, int32_t kind, int32_t handle, int32_t, int32_t* id, void*)
{
    if (op != SOLID_OP_STORE) return true;
    if (*id == SOLID_NEW_ID) *id = ++g_engine_measure_r.next;
    if (kind == SOLID_KIND_SURFACE) g_engine_measure_r.faces[handle] = *id;
    if (kind == SOLID_KIND_CURVE) g_engine_measure_r.edges[handle] = *id;
    return true;
}
void EngineMeasureText(int32_t, const char*, ...) {}
void EngineMeasureMessage(int32_t, int32_t, ...) {}

struct EngineMeasureEngineCase {
    const char* name;
    const char* path;
    // Selects the expected result wherever the two engines follow different conventions.
    bool second;
};

double EngineMeasureDist(const double a[3], const double b[3])
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}
// The tolerance is relative with a floor of 1e-6: 0.006 for an expected 6000, but still 1e-6 for
// an expected 0, where a purely relative bound would demand an exact match.
void EngineMeasureExpectRel(double got, double want, const std::string& what)
{
    EXPECT_NEAR(got, want, 1e-6 * std::fmax(1.0, std::fabs(want))) << what;
}

// Bodies are built in the test program's own Occ session and reach the engine under test only
// through a part file. Handles from Occ_ calls and handles from the engine are therefore separate
// numbers: only what Open returns, or what the callback recorded, may go to an engine entry.
class EngineMeasure : public ::testing::TestWithParam<EngineMeasureEngineCase> {
protected:
    LibHandle lib = nullptr;
    LibEntry e[SOLID_ENTRY_COUNT] = {};
    std::string dir;
    double header[4840 / 8] = {};

    // Ordinals count from 1 while the table counts from 0, hence the subtraction. F must be the
    // exact type of the entry, as nothing checks the cast.
    template <class F> F Get(int32_t ord) const { return reinterpret_cast<F>(e[ord - 1]); }
    void SetUp() override
    {
        g_engine_measure_r = EngineMeasureReported{};
        // mkdtemp overwrites the X characters in place, so this has to be a writable array and not
        // a pointer to a literal.
        char tmpl[] = "/tmp/enginemeasureXXXXXX";
        dir = mkdtemp(tmpl);
        lib = Lib_Load(GetParam().path);
        ASSERT_NE(lib, nullptr) << Lib_LastError();
        ASSERT_EQ(Lib_BindEntries(lib, e, SOLID_ENTRY_COUNT), 0);
        // Offsets into the header are in bytes and the array holds doubles, so byte 4664 is
        // element 583 of 605.
        header[4664 / 8] = 1.0;
        // The callbacks are handed over before the engine starts and before any body is opened, so
        // the reports made by an open already reach EngineMeasureRecord.
        Get<SolidIOFn>(SOLID_ORD_IO)(EngineMeasureText, EngineMeasureMessage, EngineMeasureRecord, header,
                                     (dir + "/model").c_str());
        uint8_t rollback = 0;
        ASSERT_TRUE(Get<SolidStartFn>(SOLID_ORD_START)(&rollback, 0));
        Occ_Start();
        OccFile_Start();
    }
    void TearDown() override
    {
        Get<SolidEndFn>(SOLID_ORD_END)();
        OccFile_Reset();
        Occ_End();
        // The directory goes last, once the engine and the Occ session have ended, and takes the
        // part files of the test with it.
        const std::string cmd = "rm -rf " + dir;
        if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << cmd;
    }
    // A body of this program's kernel session opened in the engine with the given scale factor.
    int32_t Open(int32_t body, const std::string& name, double scale = 1.0)
    {
        std::string data;
        EXPECT_EQ(Occ_WriteContainer(&body, 1, false, false, &data), OCC_OK);
        const std::string path = dir + "/" + name + ".part";
        EXPECT_EQ(OccFile_WritePart(path.c_str(), OCC_FILE_FORMAT_TEXT, data, "SCH=TEST;"), OCC_FILE_OK);
        // Cleared before the open call, because the callback fills the maps during it. Afterwards
        // they describe this body alone, though bodies opened earlier keep their engine handles.
        // The ID counter is not reset, so new IDs do not repeat those of an earlier body.
        g_engine_measure_r.faces.clear();
        g_engine_measure_r.edges.clear();
        int32_t handle = 0;
        EXPECT_TRUE(Get<SolidOpenBodyFn>(SOLID_ORD_OPEN_BODY)(path.c_str(), &handle, 0, nullptr));
        if (scale != 1.0) EXPECT_EQ(Get<SolidSetScaleFn>(SOLID_ORD_SET_SCALE)(handle, scale), 0);
        return handle;
    }
    // A shape given in program units, built at 1/scale in the kernel and opened with that scale.
    int32_t Shape(const std::string& kind, double scale)
    {
        // At scale 2.5, k is 0.4: the block is built as 4 x 8 x 12 in the kernel and measures 10 x
        // 20 x 30 again once the engine applies the scale. Expected values can thus stay the same
        // at every scale.
        const double k = 1.0 / scale, o[3] = {0, 0, 0}, z[3] = {0, 0, 1};
        int32_t b = 0;
        if (kind == "block") {
            const double d[3] = {10 * k, 20 * k, 30 * k};
            EXPECT_EQ(Occ_MakeBlock(o, d, &b), OCC_OK);
        } else if (kind == "cylinder") {
            EXPECT_EQ(Occ_MakeCylinder(o, z, 5 * k, 10 * k, &b), OCC_OK);
        } else if (kind == "cone") {
            EXPECT_EQ(Occ_MakeCone(o, z, 5 * k, 0, 12 * k, &b), OCC_OK);
        } else if (kind == "sphere") {
            EXPECT_EQ(Occ_MakeSphere(o, 3 * k, &b), OCC_OK);
        } else {  // a flat sheet 4 x 4 in the xy plane
            // Four corner points with the second direction running fastest: (0,0), (0,4), (4,0),
            // (4,4) in program units.
            const double v[12] = {0, 0, 0, 0, 4 * k, 0, 4 * k, 0, 0, 4 * k, 4 * k, 0};
            const double knot[2] = {0, 1};
            // Each end knot counts twice, giving 4 knots per direction, which is what 2 points at
            // degree 1 require (2 + 1 + 1).
            const int32_t mult[2] = {2, 2};
            OccNurbsForm s;
            s.degree[0] = s.degree[1] = 1;
            s.count[0] = s.count[1] = 2;
            s.dim = 3;
            s.vertices = v;
            s.knots[0] = s.knots[1] = 2;
            s.knot[0] = s.knot[1] = knot;
            s.mult[0] = s.mult[1] = mult;
            bool fellBack = false;
            EXPECT_EQ(Occ_MakeTrimmedSheet(s, nullptr, nullptr, 0, 1e-6, &b, &fellBack), OCC_OK);
        }
        // The scale is part of the file name (block10, block25), so the same shape at another
        // scale does not overwrite the earlier file.
        return Open(b, kind + std::to_string(static_cast<int>(scale * 10)), scale);
    }
    bool Mass(int32_t entity, double* amount, double cog[3], double inertia[9], double* periphery)
    {
        return Get<EngineMeasureMassFn>(SOLID_ORD_MASS_PROP)(entity, amount, cog, inertia, periphery);
    }
    // Evaluates the edge at fractions 0 and 1 of its length of parameter. It returns void because
    // the ASSERT macros can only be used in such functions, so the points come back through the
    // arguments.
    void Ends(int32_t edge, double a[3], double b[3])
    {
        ASSERT_TRUE(Get<EngineMeasureCurveFn>(SOLID_ORD_EVAL_CURVE)(edge, 0.0, a));
        ASSERT_TRUE(Get<EngineMeasureCurveFn>(SOLID_ORD_EVAL_CURVE)(edge, 1.0, b));
    }
    // A straight edge of the reported block between the given end points in program units (either
    // way round).
    int32_t EdgeBetween(const double p[3], const double q[3])
    {
        for (const auto& [edge, id] : g_engine_measure_r.edges) {
            double a[3], b[3];
            Ends(edge, a, b);
            if ((EngineMeasureDist(a, p) < 1e-9 && EngineMeasureDist(b, q) < 1e-9) ||
                (EngineMeasureDist(a, q) < 1e-9 && EngineMeasureDist(b, p) < 1e-9))
                return edge;
        }
        return 0;
    }
};

// Volume, area and centre of every fixture against closed forms, in program units whatever the
// body's scale factor; the block's inertia about its centre against the closed form.
TEST_P(EngineMeasure, MassPropertiesMatchClosedForms)
{
    struct Case {
        const char* kind;
        double volume, area, centre[3];
    };
    // The cone has base radius 5 and height 12, so its slant is 13: volume 25 pi * 12 / 3 = 100
    // pi, area 5 pi * (5 + 13) = 90 pi, centre at a quarter of the height, 3. The sheet has no
    // volume, counts one side only (4 x 4 = 16) and has its centre at the middle of that area.
    const Case cases[] = {
        {"block", 6000, 2200, {5, 10, 15}},
        {"cylinder", 250 * ENGINE_MEASURE_PI, 150 * ENGINE_MEASURE_PI, {0, 0, 5}},
        {"cone", 100 * ENGINE_MEASURE_PI, 90 * ENGINE_MEASURE_PI, {0, 0, 3}},
        {"sphere", 36 * ENGINE_MEASURE_PI, 36 * ENGINE_MEASURE_PI, {0, 0, 0}},
        {"sheet", 0, 16, {2, 2, 0}},
    };
    for (double scale : {1.0, 2.5}) {
        for (const Case& c : cases) {
            const std::string what = std::string(c.kind) + " at scale " + std::to_string(scale);
            const int32_t body = Shape(c.kind, scale);
            // Starting at -1 means an output left unwritten cannot pass, not even for the sheet,
            // whose expected volume is 0.
            double amount = -1, cog[3], inertia[9], periphery = -1;
            ASSERT_TRUE(Mass(body, &amount, cog, inertia, &periphery)) << what;
            EngineMeasureExpectRel(amount, c.volume, what + " volume");
            EngineMeasureExpectRel(periphery, c.area, what + " area");
            for (int i = 0; i < 3; ++i) EngineMeasureExpectRel(cog[i], c.centre[i], what + " centre");
            if (std::string(c.kind) == "block") {
                // I = V (b^2 + c^2) / 12 about each axis through the centre; no products.
                const double want[9] = {6000 * (400 + 900) / 12.0, 0, 0, 0, 6000 * (100 + 900) / 12.0, 0, 0, 0,
                                        6000 * (100 + 400) / 12.0};
                for (int i = 0; i < 9; ++i) EngineMeasureExpectRel(inertia[i], want[i], what + " inertia");
            }
            double sum = 0;
            // Adds up the faces recorded for this body, which ties the single-face entry to the
            // total that the mass entry returned as periphery.
            for (const auto& [face, id] : g_engine_measure_r.faces)
                sum += Get<EngineMeasureAreaFn>(SOLID_ORD_AREA_FACE)(face, 1);
            EngineMeasureExpectRel(sum, c.area, what + " summed face areas");
        }
    }
}

// Products of inertia come as the tensor's terms (-Ixy): the block 10 x 20 x 30 turned 45 degrees
// about z has (Ixx0 - Iyy0) sin cos = 75000 at (0, 1) and (1, 0), principal moments unchanged.
TEST_P(EngineMeasure, ProductsOfInertiaAreTensorTerms)
{
    const double o[3] = {0, 0, 0}, d[3] = {10, 20, 30}, c = std::sqrt(0.5);
    // Three rows of four, rotation first and shift last: x' = c x - c y, y' = c x + c y, z' = z,
    // with no shift.
    const double turn[12] = {c, -c, 0, 0, c, c, 0, 0, 0, 0, 1, 0};
    int32_t block = 0, turned = 0;
    ASSERT_EQ(Occ_MakeBlock(o, d, &block), OCC_OK);
    ASSERT_EQ(Occ_Transform(block, turn, &turned), OCC_OK);
    const int32_t body = Open(turned, "turned");
    double amount, cog[3], inertia[9], periphery;
    ASSERT_TRUE(Mass(body, &amount, cog, inertia, &periphery));
    // The unturned block has 650000, 500000 and 250000 on the diagonal. A 45 degree turn makes the
    // first two their mean, 575000, and gives the product 150000 * 0.5 = 75000; the z term does
    // not change.
    const double want[9] = {575000, 75000, 0, 75000, 575000, 0, 0, 0, 250000};
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(inertia[i], want[i], 1e-3) << i;
}

// Bad handles, a face given as a body and null outputs fail and write nothing; the second engine
// measures planar faces.
TEST_P(EngineMeasure, MassPropertiesRefuseWhatTheyCannotMeasure)
{
    const int32_t body = Shape("block", 1.0);
    // The -7 values are markers that no valid measurement here would give, so finding them
    // afterwards shows that the refused calls wrote nothing.
    double amount = -7, cog[3] = {-7, -7, -7}, inertia[9], periphery = -7;
    EXPECT_FALSE(Mass(0, &amount, cog, inertia, &periphery));
    EXPECT_FALSE(Mass(body + 100000, &amount, cog, inertia, &periphery));
    EXPECT_FALSE(Mass(body, nullptr, cog, inertia, &periphery));
    EXPECT_EQ(amount, -7);
    EXPECT_EQ(cog[0], -7);
    int32_t top = 0;
    for (const auto& [face, id] : g_engine_measure_r.faces) {
        double n[3];
        // The normal points out of the solid, so of the two faces across z only the upper one, at
        // z = 30, passes the test; the lower one has n[2] near -1.
        if (Get<EngineMeasurePlanarFn>(SOLID_ORD_FACE_IS_PLANAR)(face, n) && n[2] > 0.999) top = face;
    }
    ASSERT_NE(top, 0);
    if (GetParam().second) {
        ASSERT_TRUE(Mass(top, &amount, cog, inertia, &periphery));
        // A face encloses no volume, so the amount is 0 and the periphery carries its area, 10 x
        // 20 = 200.
        EXPECT_EQ(amount, 0);
        EngineMeasureExpectRel(periphery, 200, "top face area");
        const double want[3] = {5, 10, 30};
        EXPECT_LT(EngineMeasureDist(cog, want), 1e-6);
    } else {
        EXPECT_FALSE(Mass(top, &amount, cog, inertia, &periphery));
    }
    EXPECT_EQ(Get<EngineMeasureAreaFn>(SOLID_ORD_AREA_FACE)(0, 1), 0.0);
}

// Whole and partial lengths of straight and circular edges, scaled; an edge that cannot be
// measured gives the failure value 0, never the scale factor.
TEST_P(EngineMeasure, LengthsOfWholeAndPartialEdges)
{
    const double scale = 2.5;
    Shape("block", scale);
    const double o[3] = {0, 0, 0}, x[3] = {10, 0, 0};  // program units
    // The edge is 4 long in the kernel and 10 in program units, so a length returned without the
    // scale would fail below.
    const int32_t edge = EdgeBetween(o, x);
    ASSERT_NE(edge, 0);
    EngineMeasureExpectRel(Get<LengthFn>(SOLID_ORD_LENGTH_CURVE)(edge), 10, "edge length");
    const auto partial = Get<PartialFn>(SOLID_ORD_PARTIAL_LENGTH_CURVE);
    EngineMeasureExpectRel(partial(edge, 0.25, 0.75), 5, "middle half");
    EngineMeasureExpectRel(partial(edge, 0.0, 1.0), 10, "whole edge");
    EXPECT_EQ(partial(edge, 0.5, 0.5), 0.0);
    // The second engine measures the stretch between the fractions in either order, the first
    // gives 0 when they are reversed.
    EngineMeasureExpectRel(partial(edge, 0.75, 0.25), GetParam().second ? 5 : 0, "fractions the other way");
    EXPECT_EQ(partial(edge, std::numeric_limits<double>::quiet_NaN(), 1.0), 0.0);
    EXPECT_EQ(Get<LengthFn>(SOLID_ORD_LENGTH_CURVE)(0), 0.0);
    EXPECT_EQ(Get<LengthFn>(SOLID_ORD_LENGTH_CURVE)(edge + 100000), 0.0);

    // Opening the cylinder replaces the recorded edges, so the loop below no longer sees the
    // block's.
    Shape("cylinder", 1.0);
    int32_t circles = 0;
    for (const auto& [e, id] : g_engine_measure_r.edges) {
        const double l = Get<LengthFn>(SOLID_ORD_LENGTH_CURVE)(e);
        // A rim of radius 5 is 10 pi long, about 31.4. The straight seam, 10 long, is not counted.
        if (std::fabs(l - 10 * ENGINE_MEASURE_PI) < 1e-6) ++circles;
    }
    EXPECT_EQ(circles, 2);
}

// The box is in kernel units whatever the scale factor.
TEST_P(EngineMeasure, BoxInKernelUnits)
{
    const int32_t body = Shape("block", 2.0);
    double box[6] = {};
    ASSERT_TRUE(Get<EngineMeasureBoxFn>(SOLID_ORD_BODY_BOX)(body, box));
    // Lower corner first, then upper. With scale 2 the block is 5 x 10 x 15 in the kernel; a box
    // in program units would end at 10, 20, 30.
    const double want[6] = {0, 0, 0, 5, 10, 15};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(box[i], want[i], 1e-7) << i;
    EXPECT_FALSE(Get<EngineMeasureBoxFn>(SOLID_ORD_BODY_BOX)(0, box));
}

// Nearest points on faces, the body and edges in program units at scale 2; points inside the
// solid and beyond an edge's end by each engine's convention; non-finite points fail.
TEST_P(EngineMeasure, ProjectionsOntoFacesBodiesAndEdges)
{
    const double scale = 2.0;
    const int32_t body = Shape("block", scale);
    std::vector<int32_t> faces;
    for (const auto& [face, id] : g_engine_measure_r.faces) faces.push_back(face);
    const double above[3] = {5, 10, 40}, onTop[3] = {5, 10, 30};
    double out[3] = {};
    ASSERT_TRUE(Get<OntoSurfacesFn>(SOLID_ORD_PROJECT_ONTO_SURFACES)(static_cast<int32_t>(faces.size()), faces.data(),
                                                                     above, out));
    EXPECT_LT(EngineMeasureDist(out, onTop), 1e-7);
    ASSERT_TRUE(Get<OntoSolidFn>(SOLID_ORD_PROJECT_ONTO_SOLID)(body, above, out));
    EXPECT_LT(EngineMeasureDist(out, onTop), 1e-7);
    EXPECT_NEAR(EngineMeasureDist(above, out), 10, 1e-7);

    // The distances to the walls are 3 and 7 along x, 10 along y and 15 along z, so the nearest
    // wall is unambiguous. The second engine projects onto it, while the first treats the solid as
    // filled and returns the point itself.
    const double inside[3] = {3, 10, 15};
    ASSERT_TRUE(Get<OntoSolidFn>(SOLID_ORD_PROJECT_ONTO_SOLID)(body, inside, out));
    if (GetParam().second) {
        const double wall[3] = {0, 10, 15};  // the nearest face, x = 0
        EXPECT_LT(EngineMeasureDist(out, wall), 1e-7);
    } else {
        EXPECT_LT(EngineMeasureDist(out, inside), 1e-7);
    }

    const double o[3] = {0, 0, 0}, x[3] = {10, 0, 0};  // program units
    const int32_t edge = EdgeBetween(o, x);
    ASSERT_NE(edge, 0);
    // The point lies 4 past the end of the edge and 3 to the side. The first engine stops at the
    // end point (10, 0, 0), the second drops the perpendicular onto the extended line at (14, 0,
    // 0), whichever value exact has.
    const double beyond[3] = {14, 3, 0};
    for (uint8_t exact : {0, 1}) {
        ASSERT_TRUE(Get<OntoCurveFn>(SOLID_ORD_PROJECT_ONTO_CURVE)(edge, beyond, exact, out));
        const double end[3] = {10, 0, 0}, foot[3] = {14, 0, 0};
        EXPECT_LT(EngineMeasureDist(out, GetParam().second ? foot : end), 1e-7);
    }

    const double nan[3] = {std::numeric_limits<double>::quiet_NaN(), 0, 0};
    double untouched[3] = {-7, -7, -7};
    EXPECT_FALSE(Get<OntoSolidFn>(SOLID_ORD_PROJECT_ONTO_SOLID)(body, nan, untouched));
    // An empty face list is refused even though the array pointer is valid.
    EXPECT_FALSE(Get<OntoSurfacesFn>(SOLID_ORD_PROJECT_ONTO_SURFACES)(0, faces.data(), above, untouched));
    // A body handle is not accepted where an edge is expected.
    EXPECT_FALSE(Get<OntoCurveFn>(SOLID_ORD_PROJECT_ONTO_CURVE)(body, above, 1, untouched));
    EXPECT_EQ(untouched[0], -7);
}

// A line through a cylinder pierces its side twice: the piercing nearer to the reference point
// comes back; a face of no body or a bad curve gives false.
TEST_P(EngineMeasure, FaceCurveIntersectionNearestToReference)
{
    // The bar serves only to supply a straight edge, the one along the x axis from -20 to 20.
    const double corner[3] = {-20, 0, 0}, size[3] = {40, 1, 1};
    int32_t bar = 0;
    ASSERT_EQ(Occ_MakeBlock(corner, size, &bar), OCC_OK);
    Open(bar, "bar");
    const double a[3] = {-20, 0, 0}, b[3] = {20, 0, 0};
    // Looked up before the cylinder is opened, because that clears the edge map. The handle itself
    // stays usable, as the bar remains open in the engine.
    const int32_t line = EdgeBetween(a, b);
    ASSERT_NE(line, 0);
    // The cylinder runs from z = -5 to 5, so the x axis meets its side at mid height, at x = 5 and
    // x = -5, well away from the rims.
    const double base[3] = {0, 0, -5}, z[3] = {0, 0, 1};
    int32_t cyl = 0;
    ASSERT_EQ(Occ_MakeCylinder(base, z, 5, 10, &cyl), OCC_OK);
    Open(cyl, "cylinder");
    int32_t side = 0;
    for (const auto& [face, id] : g_engine_measure_r.faces) {
        double n[3];
        // The side is the one face that the planar query refuses; both caps are flat.
        if (!Get<EngineMeasurePlanarFn>(SOLID_ORD_FACE_IS_PLANAR)(face, n)) side = face;
    }
    ASSERT_NE(side, 0);
    const auto intersect = Get<IntersectFn>(SOLID_ORD_FIND_FACE_CURVE_INTERSECT);
    // Wide enough to take in both piercings, which leaves the choice to the reference point alone.
    const double interval[2] = {-100, 100};
    // From x = 6 the piercings are 1 and 11 away, so 5 is expected; from -6 it is -5. Testing both
    // sides rules out an engine that just returns the first hit.
    for (double x : {6.0, -6.0}) {
        const double ref[3] = {x, 0, 0}, want[3] = {x > 0 ? 5.0 : -5.0, 0, 0};
        double out[3] = {};
        ASSERT_TRUE(intersect(side, line, interval, ref, out));
        EXPECT_LT(EngineMeasureDist(out, want), 1e-7);
    }
    const double ref[3] = {0, 0, 0};
    double out[3] = {-7, -7, -7};
    EXPECT_FALSE(intersect(0, line, interval, ref, out));
    EXPECT_FALSE(intersect(side, 0, interval, ref, out));
    EXPECT_EQ(out[0], -7);
}

// Runs each test above once per engine, with the library paths supplied by the build as macros.
INSTANTIATE_TEST_SUITE_P(BothEngines, EngineMeasure,
                         ::testing::Values(EngineMeasureEngineCase{"First", TARKO_PARAENGINE, false},
                                           EngineMeasureEngineCase{"Second", TARKO_ACISENGINE, true}),
                         [](const ::testing::TestParamInfo<EngineMeasureEngineCase>& i) {
                             // The name becomes the suffix of the test name, so it must be unique
                             // and consist of letters, digits or underscores.
                             return std::string(i.param.name);
                         });

}  // namespace
