// Sheets in both engine libraries: areas of planar, cylindrical, conical, spherical, extruded,
// revolved, ruled, lofted, point-grid and trimmed sheets against closed forms, every sheet
// through the kit's check, gmsh meshing the exported sheets; intersections, projections and plane
// cuts; trimmed-face records and grids that give no sheet.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "engines/common/solid_curves.h"
#include "engines/common/solid_engine.h"
#include "engines/common/solid_sheets.h"
#include "platform/occ/occ_files.h"
#include "platform/occ/occ.h"
#include "platform/lib/library.h"
#include "tests/engines/engine_session.h"

namespace {

// These signatures are the only description of the library's entries that the compiler sees. Get
// casts the bound address to whichever type is named, so a wrong parameter list here still
// compiles and passes wrong arguments at run time. Parameters left non-const are ones the entry
// may write to, which is why the tests pass local arrays for them.
typedef bool (*EngineSheetsPlanarFn)(double*, double*, double*, double, int32_t*, uint8_t, double, double);
typedef bool (*CylinderFn)(double*, const double*, double, double*);
typedef bool (*ConeFn)(double*, const double*, double, double*, double*, double, double);
typedef bool (*SphereFn)(const double*, const double*, const double*, double);
typedef bool (*EngineSheetsSweepFn)(int32_t, double, double, const double*, const double*, double);
typedef bool (*RuledFn)(int32_t, int32_t, uint8_t, uint8_t, double, double, double, double);
typedef bool (*LoftFn)(const CurveSpan*, int32_t);
typedef bool (*GridFn)(const double*, int32_t, int32_t);
typedef bool (*TrimmedDataFn)(const TrimmedFaceData*, int32_t*, int32_t*, double);
typedef bool (*TrimmedRecordFn)(const TrimmedFaceRecord*, int32_t*, int32_t*, double);
// The last flag chooses the result: 0 asks for new wire bodies and leaves the sheets alone, 1
// imprints the curves on the bodies in place. CutFn ends with the same choice.
typedef bool (*EngineSheetsIntersectFn)(int32_t, int32_t, int32_t, uint8_t);
// After the curve array come the body, the curve count, the in-place flag, a flag for projecting
// along the face normal rather than the vector, and the vector itself.
typedef bool (*EngineSheetsProjectFn)(const int32_t*, int32_t, int32_t, uint8_t, uint8_t, const double*);
typedef bool (*CutFn)(int32_t, const double*, const double*, const double*, uint8_t);
typedef bool (*EngineSheetsFromLineFn)(const double*, int32_t*);
typedef bool (*EngineSheetsFromCircleFn)(const double*, double*, const double*, int32_t*);
typedef bool (*EngineSheetsFromArcFn)(const double*, const double*, double, const double*, const double*, double*,
                                      double*, int32_t*);
typedef bool (*EngineSheetsMakeBCurveFn)(const BCurveData*, int32_t*);
typedef bool (*EngineSheetsListFn)(int32_t, int32_t*, int32_t**);
typedef double (*EngineSheetsAreaFn)(int32_t, uint8_t);
typedef double (*EngineSheetsLengthFn)(int32_t);

const double ENGINE_SHEETS_PI = std::acos(-1.0);

struct Solid {
    int32_t body;
    std::string title;
};
// What the engine has told the program through the record callback. It is a global because the
// callback is a plain function without a user pointer, so a test can read its results only from
// here.
struct EngineSheetsReported {
    std::vector<Solid> solids;         // solid records stored, in order
    std::map<int32_t, int32_t> edges;  // edge handle -> ID
    std::vector<int32_t> faces;        // face handles stored, in order
    int32_t next = 0;
};
EngineSheetsReported g_engine_sheets_r;

// Plays the program's side of the record keeping. Operations other than a store are accepted
// without effect. A store first gets its ID settled and is then filed by kind, so the edge map
// below holds the final ID and not the placeholder.
bool EngineSheetsRecord(int32_t op, int32_t kind, int32_t handle, int32_t, int32_t* id, void* data)
{
    if (op != SOLID_OP_STORE) return true;
    // The new ID goes back to the engine through the pointer. The counter is raised before use, so
    // the first record gets 1 and 0 is never handed out. Solids, curves and faces share the one
    // sequence.
    if (*id == SOLID_NEW_ID) *id = ++g_engine_sheets_r.next;
    if (kind == SOLID_KIND_SOLID) {
        const std::string title = data != nullptr ? static_cast<const char*>(data) : "";
        // A body stored again only has its title replaced and keeps its place in the list. Sizes
        // therefore count bodies rather than store calls, and a sheet changed in place after a
        // mark does not show up among the new ones.
        bool known = false;
        for (Solid& s : g_engine_sheets_r.solids)
            if (s.body == handle) s.title = title, known = true;
        if (!known) g_engine_sheets_r.solids.push_back({handle, title});
    }
    // Keyed by handle because the length entry wants a handle, while the list entries return IDs.
    // WireLength searches this map backwards to get from one to the other.
    if (kind == SOLID_KIND_CURVE) g_engine_sheets_r.edges[handle] = *id;
    // Appended on every store without looking for duplicates, so back() is the face stored last.
    if (kind == SOLID_KIND_SURFACE) g_engine_sheets_r.faces.push_back(handle);
    return true;
}
void EngineSheetsMessage(int32_t, int32_t, ...) {}

class EngineSheets : public EngineSessionTest {
protected:
    void SetUp() override
    {
        // The record outlives a single test, as all tests of the process share it. It is cleared
        // before the session starts so that IDs begin at 1 again and the solid counts hold only
        // this test's bodies.
        g_engine_sheets_r = EngineSheetsReported{};
        StartSession(EngineSheetsRecord, EngineSheetsMessage, 0.5);
    }

    // Curves in the engine's session.
    int32_t Line(double x0, double y0, double z0, double x1, double y1, double z1)
    {
        // The resulting curve runs over the parameters 0 to 1. The half range 0 to 0.5 of a line
        // of length 10 measures 5 in the test of curves on surfaces.
        const double p[6] = {x0, y0, z0, x1, y1, z1};
        int32_t c = 0;
        // EXPECT and not ASSERT, since gtest's ASSERT macros work only in functions returning
        // void. If the entry fails, the failure is recorded and the test carries on with whatever
        // c holds.
        EXPECT_TRUE(Get<EngineSheetsFromLineFn>(SOLID_ORD_MAKE_B_CURVE_FROM_LINE)(p, &c));
        return c;
    }
    // The radius is not passed; it follows from the distance between centre and point. Centre (2,
    // 2, 0) with point (3, 2, 0) gives radius 1. The normal is given as three numbers and put in a
    // local array because the entry takes it as non-const.
    int32_t Circle(const double centre[3], double nx, double ny, double nz, const double point[3])
    {
        double n[3] = {nx, ny, nz};
        int32_t c = 0;
        EXPECT_TRUE(Get<EngineSheetsFromCircleFn>(SOLID_ORD_MAKE_B_CURVE_FROM_CIRCLE)(centre, n, point, &c));
        return c;
    }
    // A closed square polyline of side a in the plane z = 0, as one degree-1 B-spline.
    int32_t Square(double a)
    {
        // The first corner is repeated as the fifth vertex to close the polyline. A degree-1
        // spline over 5 vertices needs 5 + 1 + 1 = 7 knots, with the end knots doubled so that the
        // curve starts and ends on its end vertices.
        double v[15] = {0, 0, 0, a, 0, 0, a, a, 0, 0, a, 0, 0, 0, 0};
        double k[7] = {0, 0, 1, 2, 3, 4, 4};
        // Brings the knots to 0, 0, 0.25, 0.5, 0.75, 1, 1, so that they match the start and end of
        // 0 and 1 set below and each side takes a quarter of the range.
        for (double& x : k) x /= 4;
        // The braces zero the fields that are not set below.
        BCurveData d{};
        d.degree = 1, d.vertexCount = 5, d.vertexDim = 3, d.vertices = v, d.knotCount = 7, d.knots = k;
        d.start = 0, d.end = 1;
        int32_t c = 0;
        EXPECT_TRUE(Get<EngineSheetsMakeBCurveFn>(SOLID_ORD_MAKE_B_CURVE)(&d, &c));
        return c;
    }
    // Returns the IDs the engine holds for a body's faces, edges or vertices, depending on the
    // ordinal. A refused call gives an empty list, so through Faces or Vertices it reads as a
    // count of 0.
    std::vector<int32_t> List(int32_t ord, int32_t body)
    {
        int32_t n = 0, *ids = nullptr;
        if (!Get<EngineSheetsListFn>(ord)(body, &n, &ids)) return {};
        std::vector<int32_t> out(ids, ids + n);
        // The array belongs to the engine's allocator, so it is copied first and then given back
        // through the engine's own free entry, not with free or delete.
        Get<SolidFreeFn>(SOLID_ORD_FREE)(ids);
        return out;
    }
    size_t Faces(int32_t body) { return List(SOLID_ORD_GET_FACE_LIST, body).size(); }
    size_t Vertices(int32_t body) { return List(SOLID_ORD_GET_POINT_LIST, body).size(); }
    // The entry takes a single face handle as well as a body; the trimmed-plane test measures
    // both. The result is in model units, so a sheet of 10 square kernel units at scale 2 reads
    // 40.
    double Area(int32_t body) { return Get<EngineSheetsAreaFn>(SOLID_ORD_AREA_FACE)(body, 1); }
    bool Check(int32_t body) { return Get<SolidCheckBodyFn>(SOLID_ORD_CHECK_BODY)(body); }
    // Bodies reported since the mark, with their titles.
    std::vector<Solid> Since(size_t mark) const
    {
        // The mark is the list's size taken before the call under test. It stays valid for the
        // whole test because the list only grows between set-ups. The result is a copy, so later
        // stores do not disturb it.
        return std::vector<Solid>(g_engine_sheets_r.solids.begin() + static_cast<long>(mark),
                                  g_engine_sheets_r.solids.end());
    }
    // The summed length of the edges of wire bodies.
    double WireLength(const std::vector<Solid>& wires)
    {
        // The curve list gives program IDs, so each is turned back into an edge handle through the
        // recorded map before it is measured. An edge that was never reported to the callback adds
        // nothing, and the sum then comes out short.
        double sum = 0;
        for (const Solid& w : wires)
            for (int32_t id : List(SOLID_ORD_GET_CURVE_LIST, w.body))
                for (const auto& [edge, eid] : g_engine_sheets_r.edges)
                    if (eid == id) sum += Get<EngineSheetsLengthFn>(SOLID_ORD_LENGTH_CURVE)(edge);
        return sum;
    }
    // gmsh meshes the bodies' boundary representation; meshio's summed triangle area.
    double GmshArea(const std::vector<int32_t>& bodies, const std::string& name)
    {
        // Sends the bodies through the whole export chain: the engine writes a part file, this
        // program's kernel session reads it and turns it into a boundary representation, gmsh
        // meshes that and a script adds up the triangles. Each step that can fail returns its own
        // negative number. True areas are positive, so the comparison fails and its message shows
        // which step broke.
        const std::string part = dir + "/" + name + ".part";
        if (!Get<SolidCloseAssemblyFn>(SOLID_ORD_CLOSE_ASSEMBLY)(part.c_str(), bodies.data(),
                                                                 static_cast<int32_t>(bodies.size()), 7.1))
            return -1;
        std::string data, brep;
        if (OccFile_ReadPart(part.c_str(), &data) != OCC_FILE_OK ||
            !Occ_ContainerToBrep(data.data(), data.size(), &brep))
            return -2;
        const std::string b = dir + "/" + name + ".brep", msh = dir + "/" + name + ".msh", py = dir + "/area.py";
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before gmsh opens it. A named stream would still hold its buffer at that point.
        // The script below is written the same way.
        std::ofstream(b) << brep;
        // Flat triangles lie inside a curved sheet, so the meshed area comes out a little small.
        // With edges of at most 0.2 on a radius of 2, a chord is about 0.04 percent shorter than
        // its arc, well within the 1 percent the caller allows. The mesher's output goes to a log
        // in the scratch folder.
        if (std::system(
                ("gmsh -2 " + b + " -clmax 0.2 -o " + msh + " -format msh22 > " + dir + "/gmsh.log 2>&1").c_str()) != 0)
            return -3;
        // Half the length of the cross product of two edge vectors is a triangle's area. Cell
        // blocks of other types, such as the lines along the edges, are passed over. The result
        // travels through a file because std::system hands back only a status.
        std::ofstream(py) << "import meshio, numpy as np, sys\n"
                             "m = meshio.read(sys.argv[1])\n"
                             "a = 0.0\n"
                             "for c in m.cells:\n"
                             "    if c.type == 'triangle':\n"
                             "        p = m.points[c.data]\n"
                             "        a += 0.5 * np.linalg.norm(np.cross(p[:,1]-p[:,0], p[:,2]-p[:,0]), axis=1).sum()\n"
                             "open(sys.argv[2], 'w').write(repr(a))\n";
        const std::string out = dir + "/area.txt";
        if (std::system(("/usr/bin/python3 " + py + " " + msh + " " + out).c_str()) != 0) return -4;
        // Keeps this value if the result file cannot be opened.
        double a = -5;
        std::ifstream(out) >> a;
        return a;
    }
};

TEST_P(EngineSheets, AreasAgainstClosedForms)
{
    // One row for each way of making a sheet. The area is the sum over all solids the maker
    // reports, so a sheet that arrives as two bodies is still compared as a whole. Rows marked
    // firstOnly take the refusal branch of the loop when the second engine runs.
    struct Case {
        const char* what;
        // The maker is called from the loop and not while the table is built, so its bodies are
        // reported after the mark taken for its own row. The captures are references to o, z and
        // the fixture, which outlive the loop.
        std::function<bool()> make;
        double area;
        size_t solids;  // solids the maker reports
        bool firstOnly;
    };
    const double o[3] = {0, 0, 0}, z[3] = {0, 0, 1};
    const Case cases[] = {
        {"planar 3 x 4",
         [&] {
             double c[3] = {1, 1, 1}, n[3] = {0, 0, 1}, d[3] = {1, 0, 0};
             return Get<EngineSheetsPlanarFn>(SOLID_ORD_MAKE_PLANAR_SURFACE)(c, n, d, 0.0, nullptr, 1, 3.0, 4.0);
         },
         12.0, 1, false},
        {"cylinder r 2 h 5",
         [&] {
             // The radius comes from the point's distance to the axis, here 2, so the side
             // measures 2 pi x 2 x 5 = 20 pi.
             double b[3] = {0, 0, 0}, p[3] = {2, 0, 0};
             return Get<CylinderFn>(SOLID_ORD_MAKE_CYLINDRICAL_FACE)(b, z, 5.0, p);
         },
         20 * ENGINE_SHEETS_PI, 1, false},
        {"quarter arc r 2 extruded 5",
         [&] {
             // A quarter of a circle of radius 2 is 2 x pi / 2 = pi long; swept over 5 it gives 5
             // pi.
             const double s[3] = {2, 0, 0}, en[3] = {0, 2, 0};
             double t0 = 0, t1 = 0;
             int32_t arc = 0;
             EXPECT_TRUE(Get<EngineSheetsFromArcFn>(SOLID_ORD_MAKE_B_CURVE_FROM_ARC)(o, z, 2.0, s, en, &t0, &t1, &arc));
             return Get<EngineSheetsSweepFn>(SOLID_ORD_MAKE_EXTRUDED_FACE)(arc, 0.0, 1.0, o, z, 5.0);
         },
         5 * ENGINE_SHEETS_PI, 1, false},
        {"cone r 2 to 1 over 3",
         [&] {
             // The slant height is sqrt(1 + 9), from a radius falling by 1 over a height of 3. The
             // side is pi x (2 + 1) x sqrt(10), spread over the two bodies reported.
             double b[3] = {0, 0, 0}, bp[3] = {2, 0, 0}, tp[3] = {1, 0, 3};
             return Get<ConeFn>(SOLID_ORD_MAKE_CONICAL_FACE)(b, z, 3.0, bp, tp, 2.0, 1.0);
         },
         ENGINE_SHEETS_PI * 3 * std::sqrt(10.0), 2, true},
        {"sphere r 1.5",
         [&] {
             // The axis has length 2 on purpose: only its direction may count. The expected area 4
             // pi x 2.25 holds for the radius 1.5 alone.
             const double c[3] = {1, 2, 3}, a[3] = {0, 0, 2}, r[3] = {1, 0, 0};
             return Get<SphereFn>(SOLID_ORD_MAKE_SPHERICAL_SURFACE)(c, a, r, 1.5);
         },
         4 * ENGINE_SHEETS_PI * 2.25, 1, false},
        {"closed square side 2 extruded 3",
         [&] { return Get<EngineSheetsSweepFn>(SOLID_ORD_MAKE_EXTRUDED_FACE)(Square(2.0), 0.0, 1.0, o, z, 3.0); }, 24.0,
         1, false},
        {"full circle r 1 extruded 2",
         [&] {
             // The range is given as -1 to -1 instead of a real interval, and the whole circle is
             // swept: 2 pi x 1 x 2 = 4 pi. The loft below passes its circles the same way.
             const double p[3] = {1, 0, 0};
             return Get<EngineSheetsSweepFn>(SOLID_ORD_MAKE_EXTRUDED_FACE)(Circle(o, 0, 0, 1, p), -1.0, -1.0, o, z,
                                                                           2.0);
         },
         4 * ENGINE_SHEETS_PI, 1, false},
        {"line revolved into a cylinder's side",
         [&] {
             // The angle is in degrees. A line parallel to the axis at distance 2 and 5 long
             // sweeps 2 pi x 2 x 5 = 20 pi over the full 360; the next row's 90 gives a quarter of
             // that.
             return Get<EngineSheetsSweepFn>(SOLID_ORD_MAKE_REVOLVED_FACE)(Line(2, 0, 0, 2, 0, 5), 0.0, 1.0, o, z,
                                                                           360.0);
         },
         20 * ENGINE_SHEETS_PI, 1, false},
        {"line revolved by 90 degrees",
         [&] {
             return Get<EngineSheetsSweepFn>(SOLID_ORD_MAKE_REVOLVED_FACE)(Line(2, 0, 0, 2, 0, 5), 0.0, 1.0, o, z,
                                                                           90.0);
         },
         5 * ENGINE_SHEETS_PI, 1, false},
        {"ruled between parallel lines",
         [&] {
             return Get<RuledFn>(SOLID_ORD_MAKE_RULED_FACE)(Line(0, 0, 0, 4, 0, 0), Line(0, 3, 0, 4, 3, 0), 0, 1, 0.0,
                                                            1.0, 0.0, 1.0);
         },
         12.0, 1, false},
        {"ruled between lines running against each other",
         [&] {
             // The same 4 x 3 rectangle as the row above, but the second line runs backwards and
             // the second flag is 0 instead of 1. Flag and direction have to change together:
             // joining the lines the wrong way would cross the rulings and the area would no
             // longer be 12.
             return Get<RuledFn>(SOLID_ORD_MAKE_RULED_FACE)(Line(0, 0, 0, 4, 0, 0), Line(4, 3, 0, 0, 3, 0), 0, 0, 0.0,
                                                            1.0, 0.0, 1.0);
         },
         12.0, 1, false},
        {"loft through three circles r 1",
         [&] {
             std::vector<CurveSpan> spans;
             for (double h : {0.0, 2.0, 4.0}) {
                 const double c[3] = {0, 0, h}, p[3] = {1, 0, h};
                 spans.push_back(CurveSpan{Circle(c, 0, 0, 1, p), {}, -1.0, -1.0});
             }
             // The circles stand at heights 0, 2 and 4, so the loft is a cylinder side of 2 pi x 1
             // x 4 = 8 pi. The first engine reports it as two bodies and the second as one, and
             // the summed area is the same.
             return Get<LoftFn>(SOLID_ORD_MAKE_LOFTED_FACE)(spans.data(), 3);
         },
         8 * ENGINE_SHEETS_PI, GetParam().second ? 1u : 2u, false},
        {"three-sided sheet through five sections to an apex",
         [&] {
             // Sections across a triangle (0 0) (4 0) (2 5) of the plane z = 2, apex (2 5).
             std::vector<double> pts;
             // The entry receives only the points and no counts, so these run lengths and their
             // order are part of its contract: 10 + 8 + 6 + 6 + 4 points row by row, then the
             // apex, 35 in all. Changing a run would shift every point after it.
             const int runs[5] = {10, 8, 6, 6, 4};
             for (int k = 0; k < 5; ++k)
                 for (int i = 0; i < runs[k]; ++i) {
                     // The ends of row k lie on the triangle's sides. At k = 3 the row runs from x
                     // = 1.2 to 2.8 at y = 3, and both sides meet at (2, 5). The area is 4 x 5 / 2
                     // = 10.
                     const double x0 = 0.4 * k, x1 = 4 - 0.4 * k;
                     pts.insert(pts.end(), {x0 + (x1 - x0) * i / (runs[k] - 1), double(k), 2.0});
                 }
             pts.insert(pts.end(), {2.0, 5.0, 2.0});
             return reinterpret_cast<bool (*)(const double*)>(e[SOLID_ORD_MAKE_TRIANGULAR_FACE_FROM_POINTS - 1])(
                 pts.data());
         },
         10.0, 1, true},
        {"point grid 3 x 3 on a plane",
         [&] {
             // Three points each way at spacing 1 span 2 x 2, hence the area 4. The plane lies at
             // z = 1.
             std::vector<double> pts;
             for (int i = 0; i < 3; ++i)
                 for (int j = 0; j < 3; ++j) pts.insert(pts.end(), {double(i), double(j), 1.0});
             return Get<GridFn>(SOLID_ORD_MAKE_FACE_FROM_POINTS)(pts.data(), 3, 3);
         },
         4.0, 1, true},
    };
    for (const Case& c : cases) {
        const size_t mark = g_engine_sheets_r.solids.size();
        if (c.firstOnly && Second()) {
            typedef bool (*NoArguments)();
            // The ordinal is picked by the first letter of the row's title: c for the cone, t for
            // the three-sided sheet, anything else for the point grid. Other rows also begin with
            // c, but they are not firstOnly and do not get here. A new firstOnly row needs a title
            // that fits this choice or a branch of its own.
            const int32_t ord = c.what[0] == 'c'   ? SOLID_ORD_MAKE_CONICAL_FACE
                                : c.what[0] == 't' ? SOLID_ORD_MAKE_TRIANGULAR_FACE_FROM_POINTS
                                                   : SOLID_ORD_MAKE_FACE_FROM_POINTS;
            EXPECT_FALSE(reinterpret_cast<NoArguments>(e[ord - 1])()) << c.what;
            continue;
        }
        // Fatal, because everything below reads the bodies this call should have reported.
        ASSERT_TRUE(c.make()) << c.what;
        const std::vector<Solid> made = Since(mark);
        ASSERT_EQ(made.size(), c.solids) << c.what;
        double area = 0;
        for (const Solid& s : made) {
            EXPECT_TRUE(Check(s.body)) << c.what;
            area += Area(s.body);
        }
        // The tolerance is relative, so large and small sheets are held to the same precision: for
        // an area of 12 it is 0.0012.
        EXPECT_NEAR(area, c.area, 1e-4 * c.area) << c.what;
    }
}

TEST_P(EngineSheets, TitlesScaleAndTheClosedSphere)
{
    // The engine was given the address of this block when the session started, so writing the
    // scale here is enough for the next call to work at 2 without a restart.
    header[4664 / 8] = 2.0;
    double c[3] = {2, 2, 0}, n[3] = {0, 0, 1}, d[3] = {1, 0, 0};
    double w = 10, h = 4;
    // The centre is an array and comes back divided by the scale, while width and height go by
    // value. In the kernel the sheet is 5 x 2, and the 10 x 4 = 40 expected below shows that the
    // area is scaled back by 2 squared.
    ASSERT_TRUE(Get<EngineSheetsPlanarFn>(SOLID_ORD_MAKE_PLANAR_SURFACE)(c, n, d, 0.0, nullptr, 1, w, h));
    EXPECT_DOUBLE_EQ(c[0], 1.0);  // divided in the caller's array
    ASSERT_EQ(g_engine_sheets_r.solids.size(), 1u);
    EXPECT_EQ(g_engine_sheets_r.solids[0].title, "Planar Surface");
    EXPECT_DOUBLE_EQ(Get<SolidFindScaleFn>(SOLID_ORD_FIND_SCALE)(g_engine_sheets_r.solids[0].body, SOLID_SCALE_BODY),
                     2.0);
    EXPECT_NEAR(Area(g_engine_sheets_r.solids[0].body), 40.0, 1e-9);  // model units

    const double o[3] = {0, 0, 0}, z[3] = {0, 0, 1}, x[3] = {1, 0, 0};
    ASSERT_TRUE(Get<EngineSheetsSweepFn>(SOLID_ORD_MAKE_EXTRUDED_FACE)(Line(0, 0, 0, 1, 0, 0), 0.0, 1.0, o, z, 2.0));
    EXPECT_EQ(g_engine_sheets_r.solids.back().title, Second() ? "Extrude Surface" : "Extruded Surface");
    // The line is in kernel units, the length in model units: 1 x 1 in the kernel, 2 x 2 in the model.
    EXPECT_NEAR(Area(g_engine_sheets_r.solids.back().body), 4.0, 1e-9);
    ASSERT_TRUE(Get<SphereFn>(SOLID_ORD_MAKE_SPHERICAL_SURFACE)(o, z, x, 2.0));
    const int32_t sphere = g_engine_sheets_r.solids.back().body;
    EXPECT_EQ(g_engine_sheets_r.solids.back().title, "Spherical Surface");
    EXPECT_EQ(Faces(sphere), 6u);
    // The first engine's sphere is one closed sheet of the radius as given, unmarked; the second's
    // a solid of the scaled radius, marked: both measure 16 pi in model units.
    EXPECT_EQ(Get<SolidBodyTestFn>(SOLID_ORD_IS_BODY_SOLID)(sphere), Second());
    // The scale must match how each engine built its sphere. The first has radius 2 at scale 1, so
    // 4 pi x 4. The second has radius 1 at scale 2, so 4 pi x 1 x 4. Both come to 16 pi.
    EXPECT_DOUBLE_EQ(Get<SolidFindScaleFn>(SOLID_ORD_FIND_SCALE)(sphere, SOLID_SCALE_BODY), Second() ? 2.0 : 1.0);
    EXPECT_NEAR(Area(sphere), 16 * ENGINE_SHEETS_PI, 1e-6 * 16 * ENGINE_SHEETS_PI);
}

TEST_P(EngineSheets, GmshMeshesEachSheet)
{
    const double o[3] = {0, 0, 0}, z[3] = {0, 0, 1}, x[3] = {1, 0, 0};
    double c[3] = {0, 0, 0}, n[3] = {0, 0, 1}, d[3] = {1, 0, 0}, b[3] = {0, 0, 0}, p[3] = {2, 0, 0};
    ASSERT_TRUE(Get<EngineSheetsPlanarFn>(SOLID_ORD_MAKE_PLANAR_SURFACE)(c, n, d, 0.0, nullptr, 1, 3.0, 4.0));
    ASSERT_TRUE(Get<CylinderFn>(SOLID_ORD_MAKE_CYLINDRICAL_FACE)(b, z, 5.0, p));
    ASSERT_TRUE(Get<SphereFn>(SOLID_ORD_MAKE_SPHERICAL_SURFACE)(o, z, x, 1.5));
    ASSERT_TRUE(Get<RuledFn>(SOLID_ORD_MAKE_RULED_FACE)(Line(0, 0, 0, 4, 0, 0), Line(0, 3, 1, 4, 3, 1), 0, 1, 0.0, 1.0,
                                                        0.0, 1.0));
    // The expected areas below are matched by position, so each maker has to report exactly one
    // solid and in the order of the calls.
    ASSERT_EQ(g_engine_sheets_r.solids.size(), 4u);
    // The ruled sheet rises by 1 across a distance of 3, so it is sqrt(10) wide and 4 long. The
    // sphere of radius 1.5 gives 4 pi x 2.25 = 9 pi.
    const double want[4] = {12.0, 20 * ENGINE_SHEETS_PI, 9 * ENGINE_SHEETS_PI, 4 * std::sqrt(10.0)};
    for (size_t i = 0; i < 4; ++i) {
        // The index in the name gives each body its own part, brep and mesh files within the
        // scratch folder.
        const double a = GmshArea({g_engine_sheets_r.solids[i].body}, "s" + std::to_string(i));
        EXPECT_NEAR(a, want[i], 0.01 * want[i]) << g_engine_sheets_r.solids[i].title;
    }
}

TEST_P(EngineSheets, TrimmedPlaneWithAHole)
{
    // The outer square 4 x 4 of four lines and a circular hole of radius 1.
    const double centre[3] = {2, 2, 0}, rim[3] = {3, 2, 0};
    // The four lines run head to tail round the square and the circle comes last, so the table
    // holds one outer loop followed by one inner loop.
    const int32_t curves[5] = {Line(0, 0, 0, 4, 0, 0), Line(4, 0, 0, 4, 4, 0), Line(4, 4, 0, 0, 4, 0),
                               Line(0, 4, 0, 0, 0, 0), Circle(centre, 0, 0, 1, rim)};
    TrimCurveEntry entries[5] = {};
    for (int i = 0; i < 5; ++i) entries[i] = TrimCurveEntry{i < 4 ? 7 : 8, curves[i], 0.0, 1.0, 0, {}, {}, {}};
    double org[3] = {2, 2, 0}, n[3] = {0, 0, 1}, d[3] = {1, 0, 0};
    int32_t base = 0, body = 0, face = 0;
    ASSERT_TRUE(Get<EngineSheetsPlanarFn>(SOLID_ORD_MAKE_PLANAR_SURFACE)(org, n, d, 2.0, &base, 0, 0.0, 0.0));
    // Both engines use the same ordinal but take differently laid out records, so the type and the
    // record are chosen together. The base surface and the table are read at the time of each
    // call, so the changes made to them further down reach the next call without rebuilding
    // anything.
    auto make = [&](int32_t outer, int32_t inner, int32_t count) {
        if (Second()) {
            const TrimmedFaceRecord r{base, outer, inner, count, entries};
            return Get<TrimmedRecordFn>(SOLID_ORD_MAKE_TRIMMED_FACE)(&r, &body, &face, 1e-6);
        }
        const TrimmedFaceData t{base, 0, outer, inner, count, {}, 0, 1, 0, 1, entries, 0, {}};
        return Get<TrimmedDataFn>(SOLID_ORD_MAKE_TRIMMED_FACE)(&t, &body, &face, 1e-6);
    };
    // One outer loop, one inner loop and five curves. The area is the square less the disc, 16 -
    // pi, about 12.858.
    ASSERT_TRUE(make(1, 1, 5));
    EXPECT_TRUE(Check(body));
    EXPECT_NEAR(Area(body), 16 - ENGINE_SHEETS_PI, 1e-6);
    EXPECT_NEAR(Get<EngineSheetsAreaFn>(SOLID_ORD_AREA_FACE)(face, 1), 16 - ENGINE_SHEETS_PI, 1e-6);
    // The first engine gives the hole's ring edge a second vertex half-way round.
    if (!Second()) EXPECT_EQ(Vertices(body), 6u);
    // Outside input: counts and loops the table cannot hold, a loop without curves.
    struct Bad {
        // The numbers are read as loop counts and a curve count. {1, 5, 5} wants six loops from
        // five curves, and {1, 2, 5} wants three loops where the curves close only two.
        int32_t outer, inner, count;
    } bad[] = {{0, 0, 5}, {2, 0, 5}, {-1, 1, 5}, {1, 1, 0}, {1, 1, -3}, {1, 5, 5}, {1, 2, 5}};
    for (const Bad& x : bad)
        EXPECT_FALSE(make(x.outer, x.inner, x.count)) << x.outer << " " << x.inner << " " << x.count;
    if (Second()) {
        // Curves beyond the face divide nothing: the square passes outside a 1 x 1 face.
        const int32_t wide = base;
        double small[3] = {2, 2, 0};
        ASSERT_TRUE(Get<EngineSheetsPlanarFn>(SOLID_ORD_MAKE_PLANAR_SURFACE)(small, n, d, 0.25, &base, 0, 0.0, 0.0));
        EXPECT_FALSE(make(1, 1, 5));
        // Puts the large plane back, so that the next refusal comes from the open loop and not
        // from the small face.
        base = wide;
    }
    // A loop that does not close: the last side stops 0.1 short.
    entries[3].curve = Line(0, 4, 0, 0, 0.1, 0);
    EXPECT_FALSE(make(1, 1, 5));
}

TEST_P(EngineSheets, DegenerateGridsGiveNoSheet)
{
    if (Second()) GTEST_SKIP() << "the second engine builds no point-grid sheet";
    std::vector<double> row = {0, 0, 0, 1, 0, 0, 2, 0, 0};
    EXPECT_FALSE(Get<GridFn>(SOLID_ORD_MAKE_FACE_FROM_POINTS)(row.data(), 1, 3));
    std::vector<double> repeated = {0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};  // rows 1 and 2 alike
    EXPECT_FALSE(Get<GridFn>(SOLID_ORD_MAKE_FACE_FROM_POINTS)(repeated.data(), 3, 2));
    // A refused grid must not leave a record behind either.
    EXPECT_TRUE(g_engine_sheets_r.solids.empty());
}

TEST_P(EngineSheets, IntersectionOfAPlaneWithACylinder)
{
    const double z[3] = {0, 0, 1};
    double b[3] = {0, 0, 0}, p[3] = {2, 0, 0};
    ASSERT_TRUE(Get<CylinderFn>(SOLID_ORD_MAKE_CYLINDRICAL_FACE)(b, z, 5.0, p));
    const int32_t cyl = g_engine_sheets_r.solids.back().body;
    struct Case {
        // The plane is 10 x 10 and centred at half the cylinder's height, so it reaches past the
        // cylinder on all sides and the curves are complete. Across the axis the circle is 2 pi x
        // 2 long; through the axis there are two lines of 5 each.
        double c[3], n[3], d[3];
        double length;                                                       // of all intersection curves
    } cases[] = {{{0, 0, 2.5}, {0, 0, 1}, {1, 0, 0}, 4 * ENGINE_SHEETS_PI},  // across the axis: one circle
                 {{0, 0, 2.5}, {0, 1, 0}, {1, 0, 0}, 10.0}};                 // through the axis: two lines
    // A body cannot be intersected with itself. This is tried before the first imprint, while the
    // cylinder is still whole.
    EXPECT_FALSE(Get<EngineSheetsIntersectFn>(SOLID_ORD_FIND_FACE_FACE_INTERSECTION_CURVES)(cyl, cyl, 0, 1));
    for (Case& c : cases) {
        ASSERT_TRUE(
            Get<EngineSheetsPlanarFn>(SOLID_ORD_MAKE_PLANAR_SURFACE)(c.c, c.n, c.d, 0.0, nullptr, 1, 10.0, 10.0));
        const int32_t plane = g_engine_sheets_r.solids.back().body;
        const size_t mark = g_engine_sheets_r.solids.size();
        if (!Second()) {
            ASSERT_TRUE(Get<EngineSheetsIntersectFn>(SOLID_ORD_FIND_FACE_FACE_INTERSECTION_CURVES)(plane, cyl, 0, 0));
            const std::vector<Solid> wires = Since(mark);
            ASSERT_FALSE(wires.empty());
            for (const Solid& w : wires) {
                EXPECT_EQ(w.title, "Intersection Curve");
                EXPECT_TRUE(Get<SolidBodyTestFn>(SOLID_ORD_IS_BODY_WIRE)(w.body));
            }
            // Only the total is compared, not the number of wires. The cylinder keeps the circle
            // imprinted in the first case, so the lines of the second case may arrive in pieces,
            // but they still add up to 10.
            EXPECT_NEAR(WireLength(wires), c.length, 1e-6 * c.length);
            EXPECT_EQ(Faces(plane), 1u);  // the sheets are left alone
        } else {
            // Only imprints: no new curves.
            EXPECT_FALSE(Get<EngineSheetsIntersectFn>(SOLID_ORD_FIND_FACE_FACE_INTERSECTION_CURVES)(plane, cyl, 0, 0));
        }
        // In place: the plane gains the edges where the bodies meet.
        const size_t edgesBefore = List(SOLID_ORD_GET_CURVE_LIST, plane).size();
        ASSERT_TRUE(Get<EngineSheetsIntersectFn>(SOLID_ORD_FIND_FACE_FACE_INTERSECTION_CURVES)(plane, cyl, 0, 1));
        EXPECT_GT(List(SOLID_ORD_GET_CURVE_LIST, plane).size(), edgesBefore);
        EXPECT_TRUE(Check(plane));
        // The same cylinder serves both cases and gathers the imprints of each, so this checks a
        // body that has been cut more than once.
        EXPECT_TRUE(Check(cyl));
    }
}

TEST_P(EngineSheets, CircleProjectedOntoACylinderFace)
{
    const double z[3] = {0, 0, 1};
    double b[3] = {0, 0, 0}, p[3] = {2, 0, 0};
    ASSERT_TRUE(Get<CylinderFn>(SOLID_ORD_MAKE_CYLINDRICAL_FACE)(b, z, 5.0, p));
    const int32_t cyl = g_engine_sheets_r.solids.back().body;
    ASSERT_EQ(Faces(cyl), 2u);  // split at the seam
    // A small circle in the plane y = 5 facing the half y > 0.
    const double centre[3] = {0, 5, 2.5}, rim[3] = {0.5, 5, 2.5}, toward[3] = {0, -1, 0};
    const int32_t circle = Circle(centre, 0, 1, 0, rim);
    double t0 = 0, t1 = 0;
    // The curve's interval is kept so that it can be compared after the projection, which is
    // expected to work without changing the caller's curve.
    ASSERT_TRUE(Get<bool (*)(int32_t, double*, double*)>(SOLID_ORD_B_CURVE_GET_INTERVAL)(circle, &t0, &t1));
    const size_t faces = Faces(cyl), vertices = Vertices(cyl), mark = g_engine_sheets_r.solids.size();
    if (!Second()) {
        // As new curves: a wire of each new edge, the face unchanged.
        ASSERT_TRUE(Get<EngineSheetsProjectFn>(SOLID_ORD_PROJECT_CURVES_ONTO_FACE)(&circle, cyl, 1, 0, 0, toward));
        const std::vector<Solid> wires = Since(mark);
        ASSERT_FALSE(wires.empty());
        for (const Solid& w : wires) EXPECT_EQ(w.title, "Imprinted Curve");
        // The radial foot of the circle: an ellipse of semi-axes 0.5 along the axis and the arc
        // 2 atan(0.1) round it (Ramanujan's perimeter).
        const double a = 2 * std::atan(0.1), b = 0.5;
        const double perimeter = ENGINE_SHEETS_PI * (3 * (a + b) - std::sqrt((3 * a + b) * (a + 3 * b)));
        EXPECT_NEAR(WireLength(wires), perimeter, 2e-3);
        EXPECT_EQ(Faces(cyl), faces);
    }
    // In place, along the normal or along the vector (the second engine only along the vector).
    ASSERT_TRUE(
        Get<EngineSheetsProjectFn>(SOLID_ORD_PROJECT_CURVES_ONTO_FACE)(&circle, cyl, 1, 1, Second() ? 0 : 1, toward));
    EXPECT_TRUE(Check(cyl));
    // The closed curve lies inside one half of the cylinder and divides that face into a disc and
    // the rest, so the count goes from 2 to 3.
    EXPECT_EQ(Faces(cyl), faces + 1);
    if (!Second()) EXPECT_EQ(Vertices(cyl), vertices + 2);  // the ring edge got two vertices
    // The caller's curve is as it was.
    double a = 0, c = 0;
    ASSERT_TRUE(Get<bool (*)(int32_t, double*, double*)>(SOLID_ORD_B_CURVE_GET_INTERVAL)(circle, &a, &c));
    EXPECT_EQ(a, t0);
    EXPECT_EQ(c, t1);
    // A curve that does not exist fails the projection and leaves the body.
    const int32_t bad[2] = {circle, 987654};
    EXPECT_FALSE(Get<EngineSheetsProjectFn>(SOLID_ORD_PROJECT_CURVES_ONTO_FACE)(bad, cyl, 2, 1, 1, toward));
    EXPECT_EQ(Faces(cyl), faces + 1);
    if (Second()) {
        // Each handle here is valid, so an unknown curve as in the check above is not the reason
        // for the refusal.
        std::vector<int32_t> many(51, circle);
        EXPECT_FALSE(
            Get<EngineSheetsProjectFn>(SOLID_ORD_PROJECT_CURVES_ONTO_FACE)(many.data(), cyl, 51, 1, 1, toward));
    }
}

TEST_P(EngineSheets, PlaneCutOfASheetDoublesItsFaces)
{
    double c[3] = {0, 0, 0}, n[3] = {0, 0, 1}, d[3] = {1, 0, 0};
    ASSERT_TRUE(Get<EngineSheetsPlanarFn>(SOLID_ORD_MAKE_PLANAR_SURFACE)(c, n, d, 0.0, nullptr, 1, 4.0, 4.0));
    const int32_t sheet = g_engine_sheets_r.solids.back().body;
    // The plane x = 0.5 crosses the sheet, which runs from -2 to 2 both ways, along a line of
    // length 4.
    const double point[3] = {0.5, 0, 0}, normal[3] = {1, 0, 0}, ref[3] = {0, 1, 0};
    const size_t mark = g_engine_sheets_r.solids.size();
    if (!Second()) {
        ASSERT_TRUE(Get<CutFn>(SOLID_ORD_CUT_SURFACE_WITH_PLANE)(sheet, point, normal, ref, 0));
        const std::vector<Solid> wires = Since(mark);
        ASSERT_EQ(wires.size(), 1u);
        EXPECT_EQ(wires[0].title, "Imprinted Curve");
        EXPECT_NEAR(WireLength(wires), 4.0, 1e-9);
        EXPECT_EQ(Faces(sheet), 1u);
    } else {
        // As with intersections, the second engine makes no separate curves and refuses the
        // request.
        EXPECT_FALSE(Get<CutFn>(SOLID_ORD_CUT_SURFACE_WITH_PLANE)(sheet, point, normal, ref, 0));
    }
    ASSERT_TRUE(Get<CutFn>(SOLID_ORD_CUT_SURFACE_WITH_PLANE)(sheet, point, normal, ref, 1));
    EXPECT_EQ(Faces(sheet), 2u);
    EXPECT_TRUE(Check(sheet));
    // The parts measure 2.5 x 4 = 10 and 1.5 x 4 = 6: the cut divides the sheet without losing any
    // of it.
    EXPECT_NEAR(Area(sheet), 16.0, 1e-9);
    // A plane that misses the sheet imprints nothing.
    const double away[3] = {10, 0, 0};
    EXPECT_FALSE(Get<CutFn>(SOLID_ORD_CUT_SURFACE_WITH_PLANE)(sheet, away, normal, ref, 1));
    EXPECT_EQ(Faces(sheet), 2u);
}

TEST_P(EngineSheets, RevolvedSurfaceRecognition)
{
    typedef bool (*MakeBSurfFn)(BSurfData*, int32_t*);
    typedef bool (*BodyFromBSurfFn)(int32_t, double*, int32_t*);
    typedef bool (*ConvertFn)(int32_t*, double*, uint8_t*);
    if (Second()) GTEST_SKIP() << "the second engine recognises no surface of revolution";
    // A full cylinder r 2 from z 0 to 5: a rational circle across u, a straight line along v.
    const double w = std::sqrt(0.5);
    // The standard nine-point rational circle. Even points lie on the circle with weight 1; odd
    // points are the corners of the square round it with weight sqrt(0.5), the cosine of 45
    // degrees.
    const double circle[9][3] = {{2, 0, 0},   {2, 2, 0},  {0, 2, 0},  {-2, 2, 0}, {-2, 0, 0},
                                 {-2, -2, 0}, {0, -2, 0}, {2, -2, 0}, {2, 0, 0}};
    std::vector<double> v;
    // The two points along v are written together for each of the nine across u, so v runs
    // fastest. The fourth number is the weight, and x, y and z are given without being multiplied
    // by it.
    for (int i = 0; i < 9; ++i)
        for (double zz : {0.0, 5.0}) v.insert(v.end(), {circle[i][0], circle[i][1], zz, i % 2 ? w : 1.0});
    // Knot counts are points + degree + 1: 9 + 2 + 1 = 12 across u and 2 + 1 + 1 = 4 along v. The
    // doubled inner knots separate the four quarter arcs.
    double uk[12] = {0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1}, vk[4] = {0, 0, 1, 1};
    BSurfData cyl{};
    cyl.uDegree = 2, cyl.vDegree = 1, cyl.uCount = 9, cyl.vCount = 2, cyl.vertexDim = 4, cyl.rational = 1;
    cyl.vertices = v.data(), cyl.uKnotCount = 12, cyl.vKnotCount = 4, cyl.uKnots = uk, cyl.vKnots = vk;
    int32_t surf = 0;
    ASSERT_TRUE(Get<MakeBSurfFn>(SOLID_ORD_MAKE_B_SURF)(&cyl, &surf));
    const int32_t old = surf;
    // Starts from values that no real range would give, so that the box checked below must have
    // been written by the conversion.
    double box[4] = {-7, -7, -7, -7};
    uint8_t full = 0;
    ASSERT_TRUE(Get<ConvertFn>(SOLID_ORD_CONVERT_B_SURF_TO_REVOLVED_B_SURF)(&surf, box, &full));
    EXPECT_NE(surf, old);
    EXPECT_EQ(full, 1);
    // The box holds the low u and v and then the high u and v, so elements 2 and 0 span the angle
    // in radians.
    EXPECT_NEAR(box[2] - box[0], 2 * ENGINE_SHEETS_PI, 1e-9);
    // The spun line was lengthened by 0.05 L^2 = 1.25 at each end before spinning.
    int32_t body = 0;
    ASSERT_TRUE(Get<BodyFromBSurfFn>(SOLID_ORD_MAKE_BODY_FROM_B_SURF)(surf, box, &body));
    double bb[6];
    ASSERT_TRUE(Get<bool (*)(int32_t, double*)>(SOLID_ORD_BODY_BOX)(body, bb));
    EXPECT_NEAR(bb[2], -1.25, 1e-6);
    EXPECT_NEAR(bb[5], 6.25, 1e-6);
    // The lengthened line is 5 + 2 x 1.25 = 7.5 long, so the side measures 2 pi x 2 x 7.5 = 30 pi.
    // Without the lengthening it would be 20 pi.
    EXPECT_NEAR(Area(body), 2 * ENGINE_SHEETS_PI * 2 * 7.5, 1e-6 * 30 * ENGINE_SHEETS_PI);

    // A quarter of that cylinder: a quarter turn, the flag left clear.
    std::vector<double> q;
    for (int i = 0; i < 3; ++i)
        for (double zz : {0.0, 5.0}) q.insert(q.end(), {circle[i][0], circle[i][1], zz, i == 1 ? w : 1.0});
    double qk[6] = {0, 0, 0, 1, 1, 1}, qv[4] = {0, 0, 1, 1};  // fresh: the maker rewrites its input
    BSurfData quarter{};
    quarter.uDegree = 2, quarter.vDegree = 1, quarter.uCount = 3, quarter.vCount = 2, quarter.vertexDim = 4;
    quarter.rational = 1, quarter.vertices = q.data(), quarter.uKnotCount = 6, quarter.vKnotCount = 4;
    quarter.uKnots = qk, quarter.vKnots = qv;
    ASSERT_TRUE(Get<MakeBSurfFn>(SOLID_ORD_MAKE_B_SURF)(&quarter, &surf));
    // The full turn above left the flag at 1, so it is cleared before the partial one is tested.
    full = 0;
    ASSERT_TRUE(Get<ConvertFn>(SOLID_ORD_CONVERT_B_SURF_TO_REVOLVED_B_SURF)(&surf, box, &full));
    EXPECT_EQ(full, 0);
    EXPECT_NEAR(box[2] - box[0], ENGINE_SHEETS_PI / 2, 1e-9);
    ASSERT_TRUE(Get<BodyFromBSurfFn>(SOLID_ORD_MAKE_BODY_FROM_B_SURF)(surf, box, &body));
    // A quarter of the 30 pi above, since this line is lengthened in the same way.
    EXPECT_NEAR(Area(body), ENGINE_SHEETS_PI * 7.5, 1e-6 * 7.5 * ENGINE_SHEETS_PI);

    // Three quarters of it: the signed angle of -90 degrees reads as 270.
    std::vector<double> t;
    for (int i = 0; i < 7; ++i)
        for (double zz : {0.0, 5.0}) t.insert(t.end(), {circle[i][0], circle[i][1], zz, i % 2 ? w : 1.0});
    double tk[10] = {0, 0, 0, 1.0 / 3, 1.0 / 3, 2.0 / 3, 2.0 / 3, 1, 1, 1}, tv[4] = {0, 0, 1, 1};
    // Takes the degrees, the dimension, the rational flag and the v count from the quarter. The
    // copied pointers still refer to the quarter's arrays, so the points and both knot arrays have
    // to be replaced along with their counts.
    BSurfData threeQuarters = quarter;
    threeQuarters.uCount = 7, threeQuarters.uKnotCount = 10, threeQuarters.vKnotCount = 4;
    threeQuarters.vertices = t.data(), threeQuarters.uKnots = tk, threeQuarters.vKnots = tv;
    ASSERT_TRUE(Get<MakeBSurfFn>(SOLID_ORD_MAKE_B_SURF)(&threeQuarters, &surf));
    full = 0;
    ASSERT_TRUE(Get<ConvertFn>(SOLID_ORD_CONVERT_B_SURF_TO_REVOLVED_B_SURF)(&surf, box, &full));
    EXPECT_EQ(full, 0);
    // The seven points end at (0, -2), which is reached from (2, 0) by 270 degrees
    // counter-clockwise, or 1.5 pi.
    EXPECT_NEAR(box[2] - box[0], 1.5 * ENGINE_SHEETS_PI, 1e-9);

    // A saddle z = x y (bilinear) and a plane are left as they are.
    struct Flat {
        // Corners are listed with v running fastest, as above. The two surfaces differ only in the
        // height of the last corner, 1 for the saddle and 0 for the plane.
        double corner[4][3];
    } flats[] = {{{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 1}}}, {{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}}}};
    for (const Flat& f : flats) {
        std::vector<double> fv;
        for (const auto& p : f.corner) fv.insert(fv.end(), {p[0], p[1], p[2]});
        double k[4] = {0, 0, 1, 1};
        BSurfData d{};
        d.uDegree = 1, d.vDegree = 1, d.uCount = 2, d.vCount = 2, d.vertexDim = 3;
        d.vertices = fv.data(), d.uKnotCount = 4, d.vKnotCount = 4, d.uKnots = k, d.vKnots = k;
        ASSERT_TRUE(Get<MakeBSurfFn>(SOLID_ORD_MAKE_B_SURF)(&d, &surf));
        const int32_t before = surf;
        // A refused conversion must leave the handle, the box and the flag as they were. The value
        // 9 shows whether the box was touched.
        double untouched[4] = {9, 9, 9, 9};
        full = 0;
        EXPECT_FALSE(Get<ConvertFn>(SOLID_ORD_CONVERT_B_SURF_TO_REVOLVED_B_SURF)(&surf, untouched, &full));
        EXPECT_EQ(surf, before);
        EXPECT_EQ(untouched[0], 9);
        EXPECT_EQ(full, 0);
    }
}

TEST_P(EngineSheets, SheetSweptIntoASolid)
{
    typedef bool (*ExtrudeFn)(const double*, int32_t);
    if (Second()) GTEST_SKIP() << "the second engine's sweep of a face is built with its solid sweeps";
    double c[3] = {0, 0, 0}, n[3] = {0, 0, 1}, d[3] = {1, 0, 0};
    ASSERT_TRUE(Get<EngineSheetsPlanarFn>(SOLID_ORD_MAKE_PLANAR_SURFACE)(c, n, d, 0.0, nullptr, 1, 3.0, 4.0));
    const int32_t sheet = g_engine_sheets_r.solids.back().body;
    const double vec[3] = {0, 0, 2};
    ASSERT_TRUE(Get<ExtrudeFn>(SOLID_ORD_EXTRUDE_FACE_INTO_SOLID)(vec, sheet));
    // The sheet's own handle is tested: the sweep turns that body into the solid and does not hand
    // back a new one.
    EXPECT_TRUE(Get<SolidBodyTestFn>(SOLID_ORD_IS_BODY_SOLID)(sheet));
    EXPECT_TRUE(Check(sheet));
    EXPECT_EQ(Faces(sheet), 6u);
    // Two faces of 3 x 4 and four sides of height 2 round a perimeter of 14: 24 + 28 = 52.
    EXPECT_NEAR(Area(sheet), 2 * 12 + 2 * 2 * 7, 1e-9);
}

TEST_P(EngineSheets, CurvesOnSurfacesAndImprintTrimmedFaces)
{
    typedef bool (*SPFn)(int32_t, int32_t, int32_t*, int32_t*);
    typedef bool (*SP3DFn)(int32_t, int32_t, int32_t*, int32_t*, double, double, double);
    typedef bool (*ImprintTrimmedFn)(const TrimmedFaceData*, int32_t*, double);
    if (Second()) GTEST_SKIP() << "the second engine embeds no curves and imprints no trimmed faces";
    double org[3] = {0, 0, 0}, n[3] = {0, 0, 1}, d[3] = {1, 0, 0};
    int32_t plane = 0;
    ASSERT_TRUE(Get<EngineSheetsPlanarFn>(SOLID_ORD_MAKE_PLANAR_SURFACE)(org, n, d, 1.0, &plane, 0, 0.0, 0.0));
    // A curve of the plane's parameters (z dropped) and a curve of space lying on the plane: each
    // one curve of the same length; a curve off the plane gives none.
    int32_t count = 0, sp[9] = {};
    // The line's height of 7 plays no part. What remains is the step (3, 4), of length 5.
    ASSERT_TRUE(Get<SPFn>(SOLID_ORD_MAKE_SP_CURVE)(plane, Line(0, 0, 7, 3, 4, 7), &count, sp));
    ASSERT_EQ(count, 1);
    EXPECT_NEAR(Get<EngineSheetsLengthFn>(SOLID_ORD_LENGTH_CURVE)(sp[0]), 5.0, 1e-9);
    ASSERT_TRUE(
        Get<SP3DFn>(SOLID_ORD_MAKE_SP_CURVE_FROM_3D)(plane, Line(0, 0, 0, 6, 8, 0), &count, sp, 0.0, 0.5, 1e-6));
    ASSERT_EQ(count, 1);
    EXPECT_NEAR(Get<EngineSheetsLengthFn>(SOLID_ORD_LENGTH_CURVE)(sp[0]), 5.0, 1e-7);
    // This line runs parallel to the plane at height 1, so no part of it lies on the surface.
    EXPECT_FALSE(
        Get<SP3DFn>(SOLID_ORD_MAKE_SP_CURVE_FROM_3D)(plane, Line(0, 0, 1, 6, 8, 1), &count, sp, 0.0, 1.0, 1e-6));

    // A circle r 1 imprinted on a 10 x 10 box of the plane: the disc it encloses is kept; a circle
    // off the box divides nothing and the whole box is kept.
    struct Case {
        double cx, area;
    } cases[] = {{0.0, ENGINE_SHEETS_PI}, {20.0, 100.0}};
    for (const Case& c : cases) {
        const double centre[3] = {c.cx, 0, 0}, rim[3] = {c.cx + 1, 0, 0};
        TrimCurveEntry entry{0, Circle(centre, 0, 0, 1, rim), 0.0, 1.0, 0, {}, {}, {}};
        // The last four numbers before the table bound the plane to -5 to 5 both ways, an area of
        // 100. The circle centred at 20 is wholly outside, so nothing is divided.
        const TrimmedFaceData t{plane, 0, 1, 0, 1, {}, -5, 5, -5, 5, &entry, 0, {}};
        int32_t body = 0;
        ASSERT_TRUE(Get<ImprintTrimmedFn>(SOLID_ORD_MAKE_IMPRINT_TRIMMED_FACE)(&t, &body, 1e-6)) << c.cx;
        EXPECT_TRUE(Check(body));
        EXPECT_NEAR(Area(body), c.area, 1e-6 * c.area) << c.cx;
    }
    // An entry with curve handle 0 names no curve and is refused.
    TrimCurveEntry none{0, 0, 0.0, 1.0, 0, {}, {}, {}};
    const TrimmedFaceData bad{plane, 0, 1, 0, 1, {}, -5, 5, -5, 5, &none, 0, {}};
    int32_t body = 0;
    EXPECT_FALSE(Get<ImprintTrimmedFn>(SOLID_ORD_MAKE_IMPRINT_TRIMMED_FACE)(&bad, &body, 1e-6));
}

TEST_P(EngineSheets, CoveredLoopsAndFaceCopies)
{
    typedef bool (*BestFitFn)(const TrimmedFaceRecord*, int32_t*, int32_t*, double, int32_t, int32_t);
    typedef bool (*FaceToBodyFn)(int32_t, int32_t*);
    if (!Second()) GTEST_SKIP() << "the first engine's forms of these entries are built with its face commands";
    // Four lines round a 4 x 3 rectangle, and the same with one corner lifted out of the plane.
    for (double lift : {0.0, 1.0}) {
        // The lines bound the loop but do not run head to tail: the second goes from the far
        // corner back to the end of the first. The entry must therefore join them by their end
        // points and not by their direction.
        const int32_t lines[4] = {Line(0, 0, 0, 4, 0, 0), Line(4, 3, lift, 4, 0, 0), Line(4, 3, lift, 0, 3, 0),
                                  Line(0, 3, 0, 0, 0, 0)};
        TrimCurveEntry entries[5] = {};
        for (int i = 0; i < 4; ++i) entries[i].curve = lines[i];
        // No base surface is given, only one outer loop of four curves, so the engine has to find
        // the surface itself.
        const TrimmedFaceRecord r{0, 1, 0, 4, entries};
        int32_t body = 0, face = 0;
        ASSERT_TRUE(Get<BestFitFn>(SOLID_ORD_MAKE_BEST_FIT_FACE)(&r, &body, &face, 1e-6, 0, 0)) << lift;
        EXPECT_TRUE(Check(body));
        // The flat loop must give exactly 4 x 3. The lifted one still covers the same rectangle
        // when seen from above, and a surface that leaves the plane has a larger area than its
        // outline below.
        if (lift == 0.0) EXPECT_NEAR(Area(body), 12.0, 1e-9);
        else EXPECT_GT(Area(body), 12.0);
        // The fifth curve repeats a valid line, so the handle itself is good and the longer loop
        // is what gets refused.
        entries[4].curve = lines[0];
        const TrimmedFaceRecord five{0, 1, 0, 5, entries};
        EXPECT_FALSE(Get<BestFitFn>(SOLID_ORD_MAKE_BEST_FIT_FACE)(&five, &body, &face, 1e-6, 0, 0));
    }
    EXPECT_TRUE(g_engine_sheets_r.solids.empty());  // handed back, not reported

    // A face of a sheet of scale 2 becomes a sheet of scale 2 without program IDs.
    header[4664 / 8] = 2.0;
    double c[3] = {0, 0, 0}, n[3] = {0, 0, 1}, d[3] = {1, 0, 0};
    ASSERT_TRUE(Get<EngineSheetsPlanarFn>(SOLID_ORD_MAKE_PLANAR_SURFACE)(c, n, d, 0.0, nullptr, 1, 6.0, 4.0));
    ASSERT_FALSE(g_engine_sheets_r.faces.empty());
    // The model goes back to scale 1 before the copy is made. A copy that reads 2 must then have
    // taken its scale from the sheet and not from the model.
    header[4664 / 8] = 1.0;
    int32_t copy = 0;
    ASSERT_TRUE(Get<FaceToBodyFn>(SOLID_ORD_CONVERT_FACE_TO_BODY)(g_engine_sheets_r.faces.back(), &copy));
    EXPECT_DOUBLE_EQ(Get<SolidFindScaleFn>(SOLID_ORD_FIND_SCALE)(copy, SOLID_SCALE_BODY), 2.0);
    EXPECT_NEAR(Area(copy), 24.0, 1e-9);
    // The list gives -1 for faces that carry no program ID.
    for (int32_t id : List(SOLID_ORD_GET_FACE_LIST, copy)) EXPECT_EQ(id, -1);
    // The single entry is the planar sheet; the copy is returned through the handle without being
    // stored as a record.
    EXPECT_EQ(g_engine_sheets_r.solids.size(), 1u);
}

TEST_P(EngineSheets, IntersectionBringsBodiesToTheModelScale)
{
    const double z[3] = {0, 0, 1};
    double b[3] = {0, 0, 0}, p[3] = {2, 0, 0}, c[3] = {0, 0, 2.5}, n[3] = {0, 0, 1}, d[3] = {1, 0, 0};
    // The plane made at scale 2, the cylinder at scale 1 in a model of scale 1: the plane is
    // brought to 1, its model geometry unchanged, the cylinder left alone.
    header[4664 / 8] = 2.0;
    ASSERT_TRUE(Get<EngineSheetsPlanarFn>(SOLID_ORD_MAKE_PLANAR_SURFACE)(c, n, d, 0.0, nullptr, 1, 10.0, 10.0));
    const int32_t plane = g_engine_sheets_r.solids.back().body;
    header[4664 / 8] = 1.0;
    ASSERT_TRUE(Get<CylinderFn>(SOLID_ORD_MAKE_CYLINDRICAL_FACE)(b, z, 5.0, p));
    const int32_t cyl = g_engine_sheets_r.solids.back().body;
    const size_t mark = g_engine_sheets_r.solids.size();
    // The second engine makes no separate intersection curves, so it is asked for the imprint
    // instead. The scales have to be brought into line either way.
    ASSERT_TRUE(
        Get<EngineSheetsIntersectFn>(SOLID_ORD_FIND_FACE_FACE_INTERSECTION_CURVES)(plane, cyl, 0, Second() ? 1 : 0));
    for (int32_t body : {cyl, plane})
        EXPECT_DOUBLE_EQ(Get<SolidFindScaleFn>(SOLID_ORD_FIND_SCALE)(body, SOLID_SCALE_BODY), 1.0);
    // At scale 2 the plane was 5 x 5 in the kernel; at scale 1 it has to be 10 x 10 there to keep
    // its model area of 100. Changing only the mark would give 25.
    EXPECT_NEAR(Area(plane), 100.0, 1e-9);
    if (!Second()) EXPECT_NEAR(WireLength(Since(mark)), 4 * ENGINE_SHEETS_PI, 1e-6 * 4 * ENGINE_SHEETS_PI);
}

// Without this the tests above are never run, as TEST_P only registers their bodies. Each then
// runs once for every library, with names ending in First or Second.
ENGINE_TEST_BOTH(EngineSheets);

}  // namespace
