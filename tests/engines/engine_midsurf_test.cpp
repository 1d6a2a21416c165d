// Mid-surfaces of thin walls in both engine libraries: the sheets of a plate, a tube, a conical
// wall and an L-shaped bracket with their thickness and source faces, the opposite-face search, the
// mid-sheet test, refusals that leave the model untouched, and the circle-fit recognisers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "engines/common/solid_engine.h"
#include "engines/common/solid_midsurf_fit.h"
#include "platform/occ/occ_files.h"
#include "platform/occ/occ.h"
#include "platform/lib/library.h"
#include "tests/engines/engine_session.h"

namespace {

// Each function type is paired by hand with an ordinal where Get is called, so a signature changed
// here has to match the engine entry behind that ordinal; the compiler cannot compare the two.
typedef bool (*EngineMidsurfPrimitiveFn)(int32_t, const double*, const double*, const double*, const double*, int32_t*);
typedef bool (*EngineMidsurfBooleanFn)(int32_t, int32_t, int32_t);
// Arguments after the body are the amount (a solid's volume), the centre, nine inertia terms and
// the periphery. For a sheet body the periphery is what the tests read as its area.
typedef bool (*EngineMidsurfMassFn)(int32_t, double*, double*, double*, double*);
// Fills six doubles, the low x, y, z followed by the high x, y, z, so b[2] and b[5] are the height
// range that most checks below look at.
typedef bool (*EngineMidsurfBoxFn)(int32_t, double*);

const double ENGINE_MIDSURF_PI = std::acos(-1.0);

// Plays the part of the model that the engine reports into. It is replaced as a whole in SetUp, so
// IDs restart at 1 for each test.
struct EngineMidsurfRecords {
    int32_t next = 0;
    int32_t calls = 0;
    std::map<int32_t, int32_t> solids;      // body handle -> solid ID
    std::map<int32_t, std::string> titles;  // solid ID -> title
    // Emptied by Faces() before it saves a body, so after that call it describes that body's
    // faces; later saves add to it until the next Faces().
    std::map<int32_t, int32_t> faceIds;     // face handle -> surface ID (last store)
    // Unlike faceIds this map is not emptied between saves, so a query still finds the faces of
    // bodies stored earlier in the test.
    std::map<int32_t, int32_t> faceOf;      // surface ID -> face handle
};
// The callback gets no context argument, so its records have to live at namespace scope.
EngineMidsurfRecords g_engine_midsurf_rec;

// Answers the engine's model requests. A query hands a surface ID in through handle and gets the
// face handle back through id; a store hands in a body or face handle and gets an ID back.
bool EngineMidsurfRecord(int32_t op, int32_t kind, int32_t handle, int32_t, int32_t* id, void* data)
{
    // Counted before any return, so that even a query that fails shows up. The refusal test
    // depends on this to prove that a refused call never reached the model.
    ++g_engine_midsurf_rec.calls;
    if (op == SOLID_OP_QUERY && kind == SOLID_KIND_SURFACE) {
        const auto it = g_engine_midsurf_rec.faceOf.find(handle);
        // An unknown surface ID is refused and id is left as it was.
        if (it == g_engine_midsurf_rec.faceOf.end()) return false;
        *id = it->second;
        return true;
    }
    if (op == SOLID_OP_STORE) {
        // One counter serves solids and surfaces alike, so IDs only grow and the largest solid ID
        // is the latest one. An entity that arrives with an ID keeps it.
        if (*id == SOLID_NEW_ID) *id = ++g_engine_midsurf_rec.next;
        if (kind == SOLID_KIND_SOLID) {
            g_engine_midsurf_rec.solids[handle] = *id;
            if (data != nullptr) g_engine_midsurf_rec.titles[*id] = static_cast<const char*>(data);
        }
        // The comma joins both assignments under the one condition, which keeps the two directions
        // of the face map in step.
        if (kind == SOLID_KIND_SURFACE)
            g_engine_midsurf_rec.faceIds[handle] = *id, g_engine_midsurf_rec.faceOf[*id] = handle;
    }
    // Operations and kinds not handled above are accepted without being recorded.
    return true;
}
void EngineMidsurfMessage(int32_t, int32_t, ...) {}

const double EngineMidsurfX[3] = {1, 0, 0}, EngineMidsurfY[3] = {0, 1, 0}, EngineMidsurfO[3] = {0, 0, 0};

class EngineMidsurf : public EngineSessionTest {
protected:
    void SetUp() override
    {
        // Cleared before the session starts, so nothing from the previous test or engine can be
        // counted in this one.
        g_engine_midsurf_rec = EngineMidsurfRecords{};
        StartSession(EngineMidsurfRecord, EngineMidsurfMessage, 50.0);
    }
    // The title each engine gives its mid-surface sheets.
    const char* SheetTitle() const { return Second() ? "Mid-Surface" : "MidPlane Surfaces"; }
    // Builds a primitive at origin along the global axes and saves it, which is what gives its
    // faces surface IDs. By the calls below, kind 1 is a box of d0 x d1 x d2, kind 2 a cylinder of
    // radius d0 and height d2, and kind 3 a cone going from radius d0 to d1 over height d2.
    // Returns 0 if the engine refuses.
    int32_t Make(int32_t kind, double d0, double d1, double d2, const double origin[3] = EngineMidsurfO)
    {
        const double d[3] = {d0, d1, d2};
        int32_t body = 0;
        if (!Get<EngineMidsurfPrimitiveFn>(SOLID_ORD_MAKE_PRIMITIVE)(kind, d, origin, EngineMidsurfX, EngineMidsurfY,
                                                                     &body))
            return 0;
        EXPECT_TRUE(Get<SolidSaveBodyFn>(SOLID_ORD_SAVE_BODY)(body, nullptr, 0));
        return body;
    }
    // A thick-walled tube (outer minus inner cylinder) or conical wall (outer minus inner cone).
    int32_t Wall(int32_t kind, const double outer[3], const double inner[3])
    {
        const int32_t body = Make(kind, outer[0], outer[1], outer[2]);
        // The hole starts one unit below the base, and the callers make it two units taller than
        // the body, so it pierces both ends without end faces that coincide with the body's.
        const double below[3] = {0, 0, -1};
        const int32_t hole = Make(kind, inner[0], inner[1], inner[2], below);
        // Operation 2 subtracts the second body from the first, and the result stays under the
        // first handle.
        EXPECT_TRUE(Get<EngineMidsurfBooleanFn>(SOLID_ORD_BOOLEAN)(body, hole, 2));
        // Saved again because the cut has changed the faces since Make stored them.
        EXPECT_TRUE(Get<SolidSaveBodyFn>(SOLID_ORD_SAVE_BODY)(body, nullptr, 0));
        return body;
    }
    // Saves the body again into an emptied map and returns a copy, so callers can loop over it
    // while other calls change the records. Id() answers from the same map, so read the IDs of one
    // body before calling this for another.
    std::map<int32_t, int32_t> Faces(int32_t body)
    {
        g_engine_midsurf_rec.faceIds.clear();
        EXPECT_TRUE(Get<SolidSaveBodyFn>(SOLID_ORD_SAVE_BODY)(body, nullptr, 0));
        return g_engine_midsurf_rec.faceIds;
    }
    bool Box(int32_t h, double b[6]) { return Get<EngineMidsurfBoxFn>(SOLID_ORD_BODY_BOX)(h, b); }
    // The first face whose box matches lo and hi per axis (NAN: any).
    int32_t FaceAt(int32_t body, const double lo[3], const double hi[3])
    {
        // The map is ordered by face handle, so where several faces match, the one with the lowest
        // handle is returned.
        for (const auto& [f, id] : Faces(body)) {
            double b[6];
            if (!Box(f, b)) continue;
            bool ok = true;
            for (int k = 0; k < 3; ++k) {
                // A NAN limit is skipped, which leaves that side of the box open. Limits are
                // compared in the units of the box, which are not the model's when the body is
                // scaled.
                if (!std::isnan(lo[k]) && std::fabs(b[k] - lo[k]) > 1e-6) ok = false;
                if (!std::isnan(hi[k]) && std::fabs(b[k + 3] - hi[k]) > 1e-6) ok = false;
            }
            if (ok) return f;
        }
        return 0;
    }
    int32_t Id(int32_t face)
    {
        // Looked up with count first, because indexing the map would insert an entry for an
        // unknown face. A result of 0 means the face was not among the last ones stored.
        return g_engine_midsurf_rec.faceIds.count(face) ? g_engine_midsurf_rec.faceIds[face] : 0;
    }
    double Area(int32_t body)
    {
        // Starting at -1 keeps a call that fills in nothing from passing for a real area.
        double amount = -1, c[3], inertia[9], periphery = -1;
        EXPECT_TRUE(Get<EngineMidsurfMassFn>(SOLID_ORD_MASS_PROP)(body, &amount, c, inertia, &periphery));
        return periphery;
    }
    // With inSolid the sheet is trimmed to the solid; without it the sheet runs on past the faces.
    bool Mid(int32_t a, int32_t b, bool inSolid)
    {
        return Get<SolidCreateMidFaceFn>(SOLID_ORD_CREATE_MID_FACE)(a, b, inSolid ? 1 : 0);
    }
    // The body of the newest solid, 0 when none was reported since `before` solids.
    int32_t Newest(size_t before)
    {
        // Solids are keyed by body handle, so saving a known body again does not grow the map,
        // while a sheet under a new handle does.
        if (g_engine_midsurf_rec.solids.size() <= before) return 0;
        int32_t body = 0, best = -1;
        // Handles need not rise with time but IDs do, so the newest solid is found by its ID.
        for (const auto& [h, id] : g_engine_midsurf_rec.solids)
            if (id > best) best = id, body = h;
        return body;
    }
    double Thick(int32_t body) { return Get<SolidGetThickFn>(SOLID_ORD_GET_THICK)(body); }
    // The sheet body through the kit's check and, in this program's own session, its marks.
    void ReadBack(int32_t body, int32_t* f1, int32_t* f2, std::string* brep)
    {
        const std::string part = dir + "/sheet.part";
        ASSERT_TRUE(Get<SolidCloseBodyFn>(SOLID_ORD_CLOSE_BODY)(part.c_str(), body, 0, 0, 0, nullptr));
        std::string data;
        ASSERT_EQ(OccFile_ReadPart(part.c_str(), &data), OCC_FILE_OK);
        std::vector<int32_t> bodies;
        ASSERT_EQ(Occ_ReadContainer(data.data(), data.size(), &bodies, true), OCC_OK);
        ASSERT_EQ(bodies.size(), 1u);
        EXPECT_TRUE(Occ_Check(bodies[0]));
        *f1 = *f2 = -9;
        // Both outputs were just set to -9, so a missing mark fails the comparison with a surface
        // ID instead of matching by chance.
        Occ_AttrGetInt(bodies[0], OCC_ATTR_F1, f1);
        Occ_AttrGetInt(bodies[0], OCC_ATTR_F2, f2);
        if (brep != nullptr) ASSERT_TRUE(Occ_ContainerToBrep(data.data(), data.size(), brep));
    }
};

// Marks a box limit that FaceAt should ignore.
const double ANY = NAN;

TEST_P(EngineMidsurf, PlateSheetLiesMidwayWithTheWallThickness)
{
    const int32_t plate = Make(1, 100, 50, 10);
    const double topLo[3] = {0, 0, 10}, topHi[3] = {100, 50, 10}, botLo[3] = {0, 0, 0}, botHi[3] = {100, 50, 0};
    const int32_t top = FaceAt(plate, topLo, topHi), bottom = FaceAt(plate, botLo, botHi);
    ASSERT_NE(top, 0);
    ASSERT_NE(bottom, 0);
    // Taken while the last face save is still the plate's, because the marks on the sheet are
    // compared with these IDs later.
    const int32_t idTop = Id(top), idBottom = Id(bottom);
    const size_t before = g_engine_midsurf_rec.solids.size();
    ASSERT_TRUE(Mid(top, bottom, true));
    const int32_t sheet = Newest(before);
    ASSERT_NE(sheet, 0);
    EXPECT_EQ(g_engine_midsurf_rec.titles[g_engine_midsurf_rec.solids[sheet]], SheetTitle());
    double b[6];
    ASSERT_TRUE(Box(sheet, b));
    // Midway between the faces at 0 and 10; equal low and high values also show that the sheet is
    // flat and level.
    EXPECT_NEAR(b[2], 5.0, 1e-6);
    EXPECT_NEAR(b[5], 5.0, 1e-6);
    EXPECT_NEAR(Area(sheet), 5000.0, 1e-6 * 5000);
    EXPECT_NEAR(Thick(sheet), 10.0, 1e-9);
    EXPECT_TRUE(Get<SolidCheckBodyFn>(SOLID_ORD_CHECK_BODY)(sheet));
    int32_t f1, f2;
    std::string brep;
    ReadBack(sheet, &f1, &f2, &brep);
    // The first mark names the first face passed to Mid and the second mark the second face, so
    // the order of the arguments matters here.
    EXPECT_EQ(f1, idTop);
    EXPECT_EQ(f2, idBottom);

    // Untrimmed, the sheet still lies at mid height; the second engine stores no thickness then.
    const size_t count = g_engine_midsurf_rec.solids.size();
    // The faces are passed the other way round this time; the height must not depend on their
    // order.
    ASSERT_TRUE(Mid(bottom, top, false));
    const int32_t loose = Newest(count);
    ASSERT_TRUE(Box(loose, b));
    EXPECT_NEAR(b[2], 5.0, 1e-6);
    EXPECT_NEAR(b[5], 5.0, 1e-6);
    EXPECT_GT(Area(loose), 5000.0);
    EXPECT_DOUBLE_EQ(Thick(loose), GetParam().second ? 0.0 : 10.0);

    // gmsh meshes the trimmed sheet; meshio's summed triangle area.
    if (std::system("gmsh --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "gmsh not found";
    // The gmsh test above comes after the engine checks, so those still run on a machine without
    // gmsh even though the test is then reported as skipped.
    const std::string file = dir + "/mid.brep", msh = dir + "/mid.msh", py = dir + "/area.py", out = dir + "/a.txt";
    std::ofstream(file) << brep;
    // The option -2 asks for a surface mesh and -clmax 5 caps the element size at 5.
    ASSERT_EQ(std::system(("gmsh -2 " + file + " -clmax 5 -o " + msh + " -format msh22 > /dev/null 2>&1").c_str()), 0);
    // Each triangle adds half the length of the cross product of two of its edges. The sum goes to
    // a file because std::system hands back only an exit status.
    std::ofstream(py) << "import meshio, numpy as np, sys\n"
                         "m = meshio.read(sys.argv[1])\n"
                         "a = 0.0\n"
                         "for c in m.cells:\n"
                         "    if c.type == 'triangle':\n"
                         "        p = m.points[c.data]\n"
                         "        a += 0.5 * np.linalg.norm(np.cross(p[:,1]-p[:,0], p[:,2]-p[:,0]), axis=1).sum()\n"
                         "open(sys.argv[2], 'w').write(repr(a))\n";
    ASSERT_EQ(std::system(("/usr/bin/python3 " + py + " " + msh + " " + out).c_str()), 0);
    double area = 0;
    std::ifstream(out) >> area;
    EXPECT_NEAR(area, 5000.0, 0.005 * 5000);
}

// A wedge whose top falls from 20 to 10 over its length: the sheet lies on the bisecting plane,
// where a point's height z and its distance (h - z) cos(a) to the top are equal (h the top's height
// above it, a the top's slope), and no thickness is stored for faces that are not parallel.
TEST_P(EngineMidsurf, TaperedWallGivesTheBisectorAndNoThickness)
{
    const int32_t wedge = Make(1, 100, 50, 20);
    // Length of the sloping top, about 100.5, used to make the cutter's x direction a unit vector.
    const double len = std::sqrt(100.0 * 100 + 10 * 10);
    // With x running down the slope and y along the global y axis, the cutter's own z points up
    // and away from the slope, so the box removes what lies above the line from z = 20 at x = 0 to
    // z = 10 at x = 100. At 200 long it reaches well past the far end.
    const double down[3] = {100 / len, 0, -10 / len}, corner[3] = {0, 0, 20}, dims[3] = {200, 50, 50};
    int32_t cutter = 0;
    ASSERT_TRUE(
        Get<EngineMidsurfPrimitiveFn>(SOLID_ORD_MAKE_PRIMITIVE)(1, dims, corner, down, EngineMidsurfY, &cutter));
    ASSERT_TRUE(Get<SolidSaveBodyFn>(SOLID_ORD_SAVE_BODY)(cutter, nullptr, 0));
    ASSERT_TRUE(Get<EngineMidsurfBooleanFn>(SOLID_ORD_BOOLEAN)(wedge, cutter, 2));
    // The cut top slants, so its box spans the heights 10 to 20 instead of being flat.
    const double topLo[3] = {0, 0, 10}, topHi[3] = {100, 50, 20}, botLo[3] = {0, 0, 0}, botHi[3] = {100, 50, 0};
    const int32_t top = FaceAt(wedge, topLo, topHi), bottom = FaceAt(wedge, botLo, botHi);
    ASSERT_TRUE(top && bottom);
    const size_t before = g_engine_midsurf_rec.solids.size();
    ASSERT_TRUE(Mid(top, bottom, true));
    const int32_t sheet = Newest(before);
    double b[6];
    ASSERT_TRUE(Box(sheet, b));
    const double c = std::cos(std::atan(0.1));
    // Solving z = (h - z) c for z gives h c / (1 + c). With c about 0.99504 the sheet runs from
    // about 4.988 where the top is at 10 to about 9.975 where it is at 20, slightly below half
    // height.
    EXPECT_NEAR(b[2], 10 * c / (1 + c), 1e-6);
    EXPECT_NEAR(b[5], 20 * c / (1 + c), 1e-6);
    // The bisector tilts by half the top's angle, so its 100 x 50 footprint is stretched by 1 /
    // cos of that half angle, to about 5006.2.
    EXPECT_NEAR(Area(sheet), 50 * 100 / std::cos(0.5 * std::atan(0.1)), 1e-6 * 5000);
    EXPECT_DOUBLE_EQ(Thick(sheet), 0.0);
    EXPECT_TRUE(Get<SolidCheckBodyFn>(SOLID_ORD_CHECK_BODY)(sheet));
}

// A model whose geometry is held at half size: the thickness and the search distance stay in
// model units.
TEST_P(EngineMidsurf, ScaledBodyKeepsModelUnits)
{
    // Has to be set before the plate is built: Make still takes 100 x 50 x 10, and the kernel's
    // geometry comes out as 50 x 25 x 5.
    header[4664 / 8] = 2.0;
    const int32_t plate = Make(1, 100, 50, 10);
    // Boxes are in the kernel's units: half the model's.
    const double topLo[3] = {0, 0, 5}, topHi[3] = {50, 25, 5}, botLo[3] = {0, 0, 0}, botHi[3] = {50, 25, 0};
    const int32_t top = FaceAt(plate, topLo, topHi), bottom = FaceAt(plate, botLo, botHi);
    ASSERT_TRUE(top && bottom);
    const auto opposite = Get<SolidFindOppositeFaceFn>(SOLID_ORD_FIND_OPPOSITE_FACE);
    EXPECT_EQ(opposite(top, 10.25), Id(bottom));
    // The wall is only 5 thick in kernel units, so a search that took 9.5 in those units would
    // find the bottom. Getting 0 proves that the distance is read in model units.
    EXPECT_EQ(opposite(top, 9.5), 0);
    const size_t before = g_engine_midsurf_rec.solids.size();
    ASSERT_TRUE(Mid(top, bottom, true));
    const int32_t sheet = Newest(before);
    double b[6];
    ASSERT_TRUE(Box(sheet, b));
    // The box stays in kernel units, 2.5 being half of 5, while the area and thickness below are
    // converted back; unconverted they would be 1250 and 5.
    EXPECT_NEAR(b[2], 2.5, 1e-6);
    EXPECT_NEAR(Area(sheet), 5000.0, 1e-6 * 5000);  // model units
    EXPECT_NEAR(Thick(sheet), 10.0, 1e-9);
}

TEST_P(EngineMidsurf, OppositeFacesAndTheMidSheetTest)
{
    const int32_t plate = Make(1, 100, 50, 10);
    const double topLo[3] = {0, 0, 10}, topHi[3] = {100, 50, 10}, botLo[3] = {0, 0, 0}, botHi[3] = {100, 50, 0};
    // Fixing x at 0 on both limits selects the end face in the plane x = 0, whatever its extent in
    // y and z.
    const double sideLo[3] = {0, ANY, ANY}, sideHi[3] = {0, ANY, ANY};
    const int32_t top = FaceAt(plate, topLo, topHi), bottom = FaceAt(plate, botLo, botHi);
    const int32_t side = FaceAt(plate, sideLo, sideHi);
    ASSERT_NE(side, 0);
    const auto opposite = Get<SolidFindOppositeFaceFn>(SOLID_ORD_FIND_OPPOSITE_FACE);
    // The search returns a surface ID, not a face handle, hence the comparison with Id(). The
    // distance 10.25 is just above the wall's 10.
    EXPECT_EQ(opposite(top, 10.25), Id(bottom));
    EXPECT_EQ(opposite(bottom, 10.25), Id(top));
    EXPECT_EQ(opposite(top, 9.5), 0);     // the wall is thicker than asked
    EXPECT_EQ(opposite(side, 10.25), 0);  // 100 across: no wall
    // A zero face handle gives the same 0 as a search that finds nothing.
    EXPECT_EQ(opposite(0, 10.25), 0);

    const size_t before = g_engine_midsurf_rec.solids.size();
    ASSERT_TRUE(Mid(top, bottom, true));
    const auto sheetFaces = Faces(Newest(before));
    ASSERT_EQ(sheetFaces.size(), 1u);
    const auto isMid = Get<SolidIsFaceMidSheetFn>(SOLID_ORD_IS_FACE_MID_SHEET);
    EXPECT_TRUE(isMid(sheetFaces.begin()->first));
    // A face of the solid itself must not pass for a mid sheet, even though one was made from it.
    EXPECT_FALSE(isMid(top));
}

TEST_P(EngineMidsurf, TubeAndConeWallsGiveRevolvedMidSheets)
{
    // The holes start 1 below the base and end 1 above the top; the cone narrows 0.2 per unit.
    struct Case {
        const char* what;
        int32_t kind;
        double outer[3], inner[3];
        double reach;  // radius of the mid sheet's wide end
        double thick;  // the wall measured square to it
    } cases[] = {
        {"tube", 2, {24, 0, 50}, {20, 0, 52}, 22, 4},
        {"cone", 3, {30, 20, 50}, {26.2, 15.8, 52}, 28, 4 * std::cos(std::atan(0.2))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t wall = Wall(c.kind, c.outer, c.inner);
        ASSERT_NE(wall, 0);
        // A curved face of each side: the outer one reaches the largest radius, the inner one not.
        int32_t outer = 0, innerFace = 0;
        for (const auto& [f, id] : Faces(wall)) {
            double b[6];
            // Skips the flat rings at the two ends, whose boxes have no height.
            if (!Box(f, b) || std::fabs(b[5] - b[2]) < 1) continue;
            // The largest distance from the axis along x, read from the box: 24 or 30 for the
            // outer side, 20 or 26 for the inner.
            const double reach = std::fmax(std::fabs(b[0]), std::fabs(b[3]));
            // Requiring y above 1 on both sides keeps the pair on the same half of the wall, so
            // that the two faces look at each other across it, should the engine split a round
            // wall into halves.
            if (reach > c.outer[0] - 1e-6 && outer == 0 && b[4] > 1) outer = f;
            if (reach < c.outer[0] - 1 && innerFace == 0 && b[4] > 1) innerFace = f;
        }
        ASSERT_NE(outer, 0);
        ASSERT_NE(innerFace, 0);
        const size_t before = g_engine_midsurf_rec.solids.size();
        ASSERT_TRUE(Mid(outer, innerFace, false));
        double b[6];
        // Untrimmed, the sheet reaches a tenth of the faces' length beyond each end.
        ASSERT_TRUE(Box(Newest(before), b));
        EXPECT_NEAR(b[2], -5.0, 1e-4);
        EXPECT_NEAR(b[5], 55.0, 1e-4);
        ASSERT_TRUE(Mid(outer, innerFace, true));
        // The count dates from before the untrimmed sheet, so two solids are new by now; Newest
        // picks the trimmed one by its higher ID.
        const int32_t sheet = Newest(before);
        ASSERT_NE(sheet, 0);
        EXPECT_TRUE(Get<SolidCheckBodyFn>(SOLID_ORD_CHECK_BODY)(sheet));
        ASSERT_TRUE(Box(sheet, b));
        EXPECT_NEAR(b[2], 0.0, 1e-4);
        EXPECT_NEAR(b[5], 50.0, 1e-4);
        // The sheet's radius at its ends: its box reaches it along y (the faces cover y > 0).
        EXPECT_NEAR(b[4], c.reach, 1e-4);
        EXPECT_NEAR(Thick(sheet), c.thick, 1e-6);
        const auto isMid = Get<SolidIsFaceMidSheetFn>(SOLID_ORD_IS_FACE_MID_SHEET);
        for (const auto& [f, id] : Faces(sheet)) EXPECT_TRUE(isMid(f));
        EXPECT_FALSE(isMid(outer));
    }
}

TEST_P(EngineMidsurf, BracketSheetsNameTheirFaces)
{
    // An L of a 100 x 40 x 5 foot and a 5 x 40 x 60 upright.
    const int32_t bracket = Make(1, 100, 40, 5);
    // Operation 1 unites the upright with the foot, and the result stays under the bracket's
    // handle.
    ASSERT_TRUE(Get<EngineMidsurfBooleanFn>(SOLID_ORD_BOOLEAN)(bracket, Make(1, 5, 40, 60), 1));
    ASSERT_TRUE(Get<SolidSaveBodyFn>(SOLID_ORD_SAVE_BODY)(bracket, nullptr, 0));
    // The bottom's low x is left open, so the face matches whether it runs the whole length or
    // starts at the upright's edge. The low z of the outer face is open for the same reason.
    const double footTopLo[3] = {5, 0, 5}, footTopHi[3] = {100, 40, 5}, botLo[3] = {ANY, 0, 0}, botHi[3] = {100, 40, 0};
    const double inLo[3] = {5, 0, 5}, inHi[3] = {5, 40, 60}, outLo[3] = {0, 0, ANY}, outHi[3] = {0, 40, 60};
    const int32_t footTop = FaceAt(bracket, footTopLo, footTopHi), bottom = FaceAt(bracket, botLo, botHi);
    const int32_t inner = FaceAt(bracket, inLo, inHi), outer = FaceAt(bracket, outLo, outHi);
    ASSERT_TRUE(footTop && bottom && inner && outer) << footTop << " " << bottom << " " << inner << " " << outer;
    const auto opposite = Get<SolidFindOppositeFaceFn>(SOLID_ORD_FIND_OPPOSITE_FACE);
    EXPECT_EQ(opposite(footTop, 5.125), Id(bottom));
    EXPECT_EQ(opposite(inner, 5.125), Id(outer));
    // The upright's inner face starts at z = 5, yet its sheet is expected from 0 to 60: trimming
    // follows the solid, which continues down through the corner, and not the outline of the face.
    struct Pair {
        int32_t a, b;
        double z0, z1;  // the sheet's height range
    } pairs[] = {{footTop, bottom, 2.5, 2.5}, {inner, outer, 0, 60}};
    for (const Pair& p : pairs) {
        // Read before ReadBack and the next round, while the IDs from the bracket's last face save
        // are still held.
        const int32_t idA = Id(p.a), idB = Id(p.b);
        const size_t before = g_engine_midsurf_rec.solids.size();
        ASSERT_TRUE(Mid(p.a, p.b, true));
        const int32_t sheet = Newest(before);
        double b[6];
        ASSERT_TRUE(Box(sheet, b));
        EXPECT_NEAR(b[2], p.z0, 1e-6);
        EXPECT_NEAR(b[5], p.z1, 1e-6);
        EXPECT_NEAR(Thick(sheet), 5.0, 1e-9);
        int32_t f1, f2;
        ReadBack(sheet, &f1, &f2, nullptr);
        EXPECT_EQ(f1, idA);
        EXPECT_EQ(f2, idB);
    }
}

// A portal: a bar on two legs. The mid plane of the bar's top and one leg's foot crosses both legs;
// only the piece nearest the top face's first inner sample is kept and reported.
TEST_P(EngineMidsurf, SeveralPiecesInTheSolidKeepOne)
{
    // The bar fills z 50 to 60, and the legs stand under its ends at x 0 to 10 and 90 to 100.
    const double barAt[3] = {0, 0, 50}, rightAt[3] = {90, 0, 0};
    const int32_t portal = Make(1, 100, 50, 10, barAt);
    ASSERT_TRUE(Get<EngineMidsurfBooleanFn>(SOLID_ORD_BOOLEAN)(portal, Make(1, 10, 50, 50), 1));
    ASSERT_TRUE(Get<EngineMidsurfBooleanFn>(SOLID_ORD_BOOLEAN)(portal, Make(1, 10, 50, 50, rightAt), 1));
    ASSERT_TRUE(Get<SolidSaveBodyFn>(SOLID_ORD_SAVE_BODY)(portal, nullptr, 0));
    const double topLo[3] = {0, 0, 60}, topHi[3] = {100, 50, 60}, footLo[3] = {0, 0, 0}, footHi[3] = {10, 50, 0};
    const int32_t top = FaceAt(portal, topLo, topHi), foot = FaceAt(portal, footLo, footHi);
    ASSERT_TRUE(top && foot);
    // Counted after the legs were made, because Make saves them as solids of their own.
    const size_t before = g_engine_midsurf_rec.solids.size();
    ASSERT_TRUE(Mid(top, foot, true));
    // Exactly one new solid shows that the piece in the other leg was not reported either.
    EXPECT_EQ(g_engine_midsurf_rec.solids.size(), before + 1);
    const int32_t sheet = Newest(before);
    double b[6];
    ASSERT_TRUE(Box(sheet, b));
    // Halfway between the faces at 60 and 0, a level that meets just the two legs. Each section
    // there is 10 x 50, so keeping both would give a width of 100 and an area of 1000.
    EXPECT_NEAR(b[2], 30.0, 1e-6);
    EXPECT_NEAR(b[3] - b[0], 10.0, 1e-6);  // one leg's section
    EXPECT_NEAR(Area(sheet), 500.0, 1e-6 * 500);
    // The thickness is the distance between the two chosen faces, even though the solid does not
    // fill the space between them.
    EXPECT_NEAR(Thick(sheet), 60.0, 1e-9);
    EXPECT_TRUE(Get<SolidCheckBodyFn>(SOLID_ORD_CHECK_BODY)(sheet));
}

TEST_P(EngineMidsurf, RefusalsLeaveTheModelUnchanged)
{
    const int32_t plate = Make(1, 100, 50, 10);
    // The second block floats 10 above the plate, so its bottom at z = 20 faces the plate's top
    // across a gap. The pair is parallel and opposed, and differs from a good one in belonging to
    // two bodies.
    const double at[3] = {0, 0, 20};
    const int32_t other = Make(1, 100, 50, 10, at);
    const double topLo[3] = {0, 0, 10}, topHi[3] = {100, 50, 10}, botLo[3] = {0, 0, 0}, botHi[3] = {100, 50, 0};
    const double sideLo[3] = {0, ANY, ANY}, sideHi[3] = {0, ANY, ANY};
    const double otherLo[3] = {0, 0, 20}, otherHi[3] = {100, 50, 20};
    const int32_t top = FaceAt(plate, topLo, topHi), bottom = FaceAt(plate, botLo, botHi);
    const int32_t side = FaceAt(plate, sideLo, sideHi), otherBottom = FaceAt(other, otherLo, otherHi);
    ASSERT_TRUE(top && bottom && side && otherBottom);
    // A one-face sheet of the plate's top.
    int32_t sheet = 0;
    typedef bool (*OffsetFn)(int32_t, double, uint8_t, int32_t*);
    ASSERT_TRUE(Get<OffsetFn>(SOLID_ORD_CREATE_OFFSET_FACE)(top, 1.0, 0, &sheet));
    ASSERT_NE(sheet, 0);
    std::vector<int32_t> sheetFaces;
    ASSERT_TRUE(Get<SolidSaveBodyFn>(SOLID_ORD_SAVE_BODY)(sheet, nullptr, 0));
    const int32_t sheetFace = Faces(sheet).begin()->first;
    struct Case {
        const char* what;
        int32_t a, b;
    } cases[] = {{"different bodies", top, otherBottom},
                 {"a sheet's face", sheetFace, bottom},
                 {"not facing", top, side},
                 {"same face", top, top},
                 {"no face", 0, bottom}};
    // The plate's volume is measured before the refused calls and again after them, as a check
    // that its geometry was not touched.
    double volume = 0, c[3], inertia[9], periphery;
    ASSERT_TRUE(Get<EngineMidsurfMassFn>(SOLID_ORD_MASS_PROP)(plate, &volume, c, inertia, &periphery));
    for (const Case& k : cases) {
        // Taken anew for each case; an unchanged count means that a refused call neither stored
        // nor queried anything.
        const int32_t calls = g_engine_midsurf_rec.calls;
        EXPECT_FALSE(Mid(k.a, k.b, true)) << k.what;
        EXPECT_FALSE(Mid(k.a, k.b, false)) << k.what;
        EXPECT_EQ(g_engine_midsurf_rec.calls, calls) << k.what;
    }
    double after = 0;
    ASSERT_TRUE(Get<EngineMidsurfMassFn>(SOLID_ORD_MASS_PROP)(plate, &after, c, inertia, &periphery));
    EXPECT_NEAR(after, volume, 1e-9 * volume);
    EXPECT_TRUE(Get<SolidCheckBodyFn>(SOLID_ORD_CHECK_BODY)(plate));
}

ENGINE_TEST_BOTH(EngineMidsurf);

// ---------------------------------------------------------------- circle fits

TEST(MidsurfFit, CircleThroughThreePoints)
{
    struct Case {
        const char* what;
        // In the second case the points lie in the plane z = 3 at distance 7 from (0, 0, 3), the
        // last one at 225 degrees, where both coordinates are -7 / sqrt(2). The noise of 1e-9 in
        // the first case stays below the 1e-8 allowed on the radius.
        double a[3], b[3], c[3];
        bool circle;
        double radius;
    } cases[] = {
        {"radius 7 with noise", {7 + 1e-9, 0, 0}, {0, 7, 1e-9}, {-7, -1e-9, 0}, true, 7},
        {"tilted radius 7", {7, 0, 3}, {0, 7, 3}, {-4.9497474683058327, -4.9497474683058327, 3}, true, 7},
        {"collinear", {0, 0, 0}, {1, 1, 1}, {2, 2, 2}, false, 0},
        {"coincident", {1, 2, 3}, {1, 2, 3}, {4, 5, 6}, false, 0},
    };
    for (const Case& k : cases) {
        double centre[3], r = -1;
        EXPECT_EQ(SolidMid_CircleOf(k.a, k.b, k.c, centre, &r), k.circle) << k.what;
        // The radius is checked only where a circle is expected; for collinear or coincident
        // points the return value alone counts.
        if (k.circle) EXPECT_NEAR(r, k.radius, 1e-8) << k.what;
    }
}

TEST(MidsurfFit, RecognisesCylindersAndConesInEitherDirection)
{
    // Surfaces (angle, height) -> point, angle along u or along v.
    auto cylinder = [](bool angleInU) {
        // Captures by value, because the returned sampler is called after angleInU has gone out of
        // scope.
        return SolidMidSampler([angleInU](double u, double v, double p[3]) {
            const double a = angleInU ? u : v, h = angleInU ? v : u;
            p[0] = 5 + 3 * std::cos(a), p[1] = 3 * std::sin(a), p[2] = h;
            return true;
        });
    };
    auto cone = [](double u, double v, double p[3]) {  // narrows along u: radius 10 - 0.2 u
        const double r = 10 - 0.2 * u;
        p[0] = r * std::cos(v), p[1] = r * std::sin(v), p[2] = u;
        return true;
    };
    auto plane = [](double u, double v, double p[3]) {
        p[0] = u, p[1] = v, p[2] = 0;
        return true;
    };
    // The ranges are u from and to, then v from and to. The angle covers just a quarter turn, so
    // the fits must work from part of a surface.
    const double angleU[4] = {0, ENGINE_MIDSURF_PI / 2, 0, 20}, angleV[4] = {0, 20, 0, ENGINE_MIDSURF_PI / 2};
    double pt[3], d[3], r = 0, half = 0;
    for (bool inU : {false, true}) {
        ASSERT_TRUE(SolidMid_FitCylinder(cylinder(inU), inU ? angleU : angleV, pt, d, &r)) << inU;
        EXPECT_NEAR(r, 3, 1e-9);
        // Either sense of the axis is accepted for a cylinder, whereas the cone below has a set
        // direction.
        EXPECT_NEAR(std::fabs(d[2]), 1, 1e-9);
        EXPECT_NEAR(pt[0], 5, 1e-9);
    }
    ASSERT_TRUE(SolidMid_FitCone(cone, angleV, pt, d, &r, &half));
    EXPECT_NEAR(d[2], -1, 1e-9);  // the radius grows against u
    // The radius is 10 at u = 0 and falls to 10 - 0.2 x 20 = 6 at u = 20, so the wide end is at
    // height 0.
    EXPECT_NEAR(r, 10, 1e-9);     // at the wide end, the first station
    EXPECT_NEAR(pt[2], 0, 1e-9);
    EXPECT_NEAR(half, std::atan(0.2), 1e-9);
    // A radius that changes from 10 to 6 along the axis must not be taken for a cylinder.
    EXPECT_FALSE(SolidMid_FitCylinder(cone, angleV, pt, d, &r));
    const double box[4] = {0, 10, 0, 10};
    EXPECT_FALSE(SolidMid_FitCylinder(plane, box, pt, d, &r));
    EXPECT_FALSE(SolidMid_FitCone(plane, box, pt, d, &r, &half));
    // A sampler that cannot deliver points has to make the fit fail, not leave it working on unset
    // coordinates.
    EXPECT_FALSE(SolidMid_FitCylinder([](double, double, double*) { return false; }, box, pt, d, &r));
}

}  // namespace
