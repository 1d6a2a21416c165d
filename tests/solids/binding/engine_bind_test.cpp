// The program-side engine table bound to both real engine libraries: every entry whose export the
// engine builds is bound and no stand-in is; on a box and a cylinder made through the Solid menu,
// face parameters round trip, normals and closed directions match the shapes, ordered loops, curve
// evaluation and lengths, mass properties; and the surface mesh command meshes a real box, its
// mesh read back by gmsh and meshio.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"
#include "core/records/solid_record.h"
#include "core/records/surface_record.h"
#include "engines/common/solid_engine.h"
#include "core/lists/entity_store.h"
#include "engines/common/solid_curves.h"
#include "geometry/curve_eval.h"
#include "geometry/curve_offset.h"
#include "views/workplane.h"
#include "mesh/mesh_curve_sizes.h"
#include "mesh/mesh_surface_cmd.h"
#include "platform/occ/occ_files.h"
#include "platform/occ/occ.h"
#include "solids/binding/engine_bind_thunks.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/solid_bodies.h"
#include "solids/solid_cmd.h"
#include "solids/binding/engine_table.h"
#include "tests/mesh/mesh_readback.h"
#include "tests/support/scratch_model.h"

namespace {
const std::string KERNEL_BIND_BIN = TARKO_BINARY_DIR;
const double KERNEL_BIND_PI = std::acos(-1.0);
const char* const LIBRARIES[2] = {"libparaengine.so", "libacisengine.so"};

double Dist(const double a[3], const double b[3])
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}
double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

struct Face {
    int32_t id, handle;
};
struct Edge {
    int32_t id, handle;
};

class KernelBind : public ScratchModelTest, public ::testing::WithParamInterface<int32_t> {
protected:
    const SolidEngine* e = nullptr;

    void SetUp() override
    {
        OpenScratchModel("kernelbind", 200);
        Kernel_ResetLoad();
        Kernel_ResetEngines();
        Kernel_SetLibraryFolder(KERNEL_BIND_BIN.c_str());
        Kernel_SetGeometrySwitch(true);
        Kernel_Select(GetParam());
        ASSERT_TRUE(Kernel_Ensure(false));
        Workplane_Reset();
        const double quality = 1.0;
        std::memcpy(reinterpret_cast<uint8_t*>(Db_Header()) + MODEL_HEADER_FACET_QUALITY, &quality, sizeof quality);
        e = Kernel_Current();
        ASSERT_NE(e, nullptr);
    }
    void TearDown() override
    {
        Kernel_UnloadAll(false, true, true);
        Kernel_SetLibraryFolder("");
        Kernel_ResetLoad();
        Kernel_ResetEngines();
        CloseScratchModel();
    }
    static int32_t Make(int32_t kind, double a, double b, double c)
    {
        PrimitiveOptions o;
        Kernel_PrimitiveDefaults(&o);
        o.kind = kind;
        o.operation = SOLID_OP_NEW;
        o.size[0] = a, o.size[1] = b, o.size[2] = c;
        EXPECT_TRUE(Kernel_MakePrimitives(&o));
        return o.activeSolid;
    }
    static int32_t BodyHandle(int32_t solid)
    {
        SolidRecord r;
        int32_t key = solid;
        EXPECT_TRUE(Db_Read(key, &r));
        return r.bodyHandle;
    }
    static std::vector<Face> Faces()
    {
        std::vector<Face> out;
        for (int32_t id : Db_Ids(DBT_SURFACE)) {
            SurfaceRecord s;
            int32_t key = id;
            if (Db_Read(key, &s) && s.kind == SURF_SOLID_FACE) out.push_back({id, s.faceHandle});
        }
        return out;
    }
    static std::vector<Edge> Edges()
    {
        std::vector<Edge> out;
        for (int32_t id : Db_Ids(DBT_CURVE)) {
            CurveRecord c;
            BsplineRecord b;
            if (Curve_ReadById(id, &c, &b) && c.kind == CURVE_SOLID_EDGE) out.push_back({id, c.edgeHandle});
        }
        return out;
    }
    // A list the engine made, copied and handed back through its free entry.
    std::vector<int32_t> Take(int32_t count, int32_t* list) const
    {
        std::vector<int32_t> v(list, list + count);
        e->free(list);
        return v;
    }
    std::vector<int32_t> FacePoints(int32_t face) const
    {
        int32_t count = 0, *list = nullptr;
        EXPECT_TRUE(e->getPointList(face, &count, &list));
        return Take(count, list);
    }
};

// Each entry is bound exactly when the engine's export is its own (a strong symbol), never when
// it is the parameterless stand-in: calling that through the entry's type is undefined.
TEST_P(KernelBind, EveryBuiltExportIsBoundAndNoStandIn)
{
    const std::string nm = "nm -D --defined-only " + KERNEL_BIND_BIN + "/" + LIBRARIES[GetParam()];
    std::map<std::string, char> kind;
    FILE* p = popen(nm.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char line[512];
    while (std::fgets(line, sizeof line, p) != nullptr) {
        char addr[64], type[4], name[400];
        if (std::sscanf(line, "%63s %3s %399s", addr, type, name) == 3) kind[name] = type[0];
    }
    pclose(p);
    // An engine's own do-nothing entries (declared without parameters) count as stand-ins too.
    const std::string folder =
        std::string(TARKO_SOURCE_DIR) + (GetParam() == 0 ? "/engines/paraengine" : "/engines/acisengine");
    std::set<std::string> notBuilt;
    FILE* g = popen(("grep -ho 'NOT_IMPLEMENTED(Solid_[A-Za-z0-9]*)' " + folder + "/*.cpp").c_str(), "r");
    ASSERT_NE(g, nullptr);
    while (std::fgets(line, sizeof line, g) != nullptr) {
        std::string s = line;
        const size_t open = s.find('('), close = s.find(')');
        if (open != std::string::npos && close != std::string::npos)
            notBuilt.insert(s.substr(open + 1, close - open - 1));
    }
    pclose(g);
    if (GetParam() == 1) {
        EXPECT_TRUE(notBuilt.count("Solid_MakeLine")) << "the scan finds the engine's own stand-ins";
    }
#define ROW(field, ordinal)                                                                                            \
    {                                                                                                                  \
#field, ordinal, e->field != nullptr                                                                           \
    }
    const struct {
        const char* field;
        int32_t ordinal;
        bool bound;
    } rows[] = {
        ROW(free, SOLID_ORD_FREE),
        ROW(getBodyUsing, SOLID_ORD_GET_BODY_USING),
        ROW(isBodyWire, SOLID_ORD_IS_BODY_WIRE),
        ROW(findScale, SOLID_ORD_FIND_SCALE),
        ROW(getCurveEndpoints, SOLID_ORD_GET_CURVE_ENDPOINTS),
        ROW(evalCurve, SOLID_ORD_EVAL_CURVE),
        ROW(evalCurveTangent, SOLID_ORD_EVAL_CURVE_TANGENT),
        ROW(xyzToS, SOLID_ORD_XYZ_TO_S),
        ROW(projectOntoCurve, SOLID_ORD_PROJECT_ONTO_CURVE),
        ROW(lengthCurve, SOLID_ORD_LENGTH_CURVE),
        ROW(partialLengthCurve, SOLID_ORD_PARTIAL_LENGTH_CURVE),
        ROW(findFaceCurveIntersect, SOLID_ORD_FIND_FACE_CURVE_INTERSECT),
        ROW(copyBCurve, SOLID_ORD_COPY_B_CURVE),
        ROW(bCurveGetInterval, SOLID_ORD_B_CURVE_GET_INTERVAL),
        ROW(makeLine, SOLID_ORD_MAKE_LINE),
        ROW(makeArc, SOLID_ORD_MAKE_ARC),
        ROW(makeBCurveFromCircle, SOLID_ORD_MAKE_B_CURVE_FROM_CIRCLE),
        ROW(getCurveList, SOLID_ORD_GET_CURVE_LIST),
        ROW(getFaceList, SOLID_ORD_GET_FACE_LIST),
        ROW(getPointList, SOLID_ORD_GET_POINT_LIST),
        ROW(getOrderedFaceCurveList, SOLID_ORD_GET_ORDERED_FACE_CURVE_LIST),
        ROW(uvToXYZ, SOLID_ORD_UV_TO_XYZ),
        ROW(rationalUVtoXYZ, SOLID_ORD_RATIONAL_UV_TO_XYZ),
        ROW(xyzToUV, SOLID_ORD_XYZ_TO_UV),
        ROW(evalFaceNormal, SOLID_ORD_EVAL_FACE_NORMAL),
        ROW(evalFaceTangents, SOLID_ORD_EVAL_FACE_TANGENTS),
        ROW(faceIsPlanar, SOLID_ORD_FACE_IS_PLANAR),
        ROW(projectOntoSurfaces, SOLID_ORD_PROJECT_ONTO_SURFACES),
        ROW(massProp, SOLID_ORD_MASS_PROP),
        ROW(isBodySheet, SOLID_ORD_IS_BODY_SHEET),
        ROW(deleteFaceFromSheetBody, SOLID_ORD_DELETE_FACE_FROM_SHEET_BODY),
        ROW(deleteEntity, SOLID_ORD_DELETE_ENTITY),
        ROW(getSmallLoopList, SOLID_ORD_GET_SMALL_LOOP_LIST),
        ROW(loopFindFeature, SOLID_ORD_LOOP_FIND_FEATURE),
        ROW(edgeFindInternalLoop, SOLID_ORD_EDGE_FIND_INTERNAL_LOOP),
        ROW(areaFace, SOLID_ORD_AREA_FACE),
        ROW(splitEdge, SOLID_ORD_SPLIT_EDGE),
        ROW(projectOntoSolid, SOLID_ORD_PROJECT_ONTO_SOLID),
        ROW(faceIsClosed, SOLID_ORD_FACE_IS_CLOSED),
        ROW(faceHasPole, SOLID_ORD_FACE_HAS_POLE),
        ROW(adjustClosedParam, SOLID_ORD_ADJUST_CLOSED_PARAM),
        ROW(evalCurveEndTangent, SOLID_ORD_EVAL_CURVE_END_TANGENT),
        ROW(faceSetReparam, SOLID_ORD_FACE_SET_REPARAM),
        ROW(faceDeleteReparam, SOLID_ORD_FACE_DELETE_REPARAM),
        ROW(makeExtrudedFace, SOLID_ORD_MAKE_EXTRUDED_FACE),
        ROW(makeRevolvedFace, SOLID_ORD_MAKE_REVOLVED_FACE),
        ROW(createSweep, SOLID_ORD_CREATE_SWEEP),
        ROW(makeRuledFace, SOLID_ORD_MAKE_RULED_FACE),
        ROW(makeLoftedFace, SOLID_ORD_MAKE_LOFTED_FACE),
        ROW(makeFaceFromPoints, SOLID_ORD_MAKE_FACE_FROM_POINTS),
        ROW(makeTriangularFaceFromPoints, SOLID_ORD_MAKE_TRIANGULAR_FACE_FROM_POINTS),
        ROW(makePlanarSurface, SOLID_ORD_MAKE_PLANAR_SURFACE),
        ROW(makeCylindricalFace, SOLID_ORD_MAKE_CYLINDRICAL_FACE),
        ROW(makeConicalFace, SOLID_ORD_MAKE_CONICAL_FACE),
        ROW(makeSphericalSurface, SOLID_ORD_MAKE_SPHERICAL_SURFACE),
        ROW(makeBestFitFace, SOLID_ORD_MAKE_BEST_FIT_FACE),
        ROW(makeSPCurveFrom3D, SOLID_ORD_MAKE_SP_CURVE_FROM_3D),
        ROW(makeBCurveFromLine, SOLID_ORD_MAKE_B_CURVE_FROM_LINE),
    };
#undef ROW
    for (const auto& r : rows) {
        const std::string name = Solid_EntryName(r.ordinal);
        ASSERT_TRUE(kind.count(name)) << name;
        const bool strong = kind[name] == 'T' && !notBuilt.count(name);
        EXPECT_EQ(r.bound, strong) << r.field << " (" << name << " is " << kind[name] << ")";
        EXPECT_EQ(KernelBind_EngineBuilds(GetParam(), r.ordinal), strong) << name;
    }
    EXPECT_NE(e->curveToBSpline, nullptr);  // made over the engine's curve makers
}

// A 2 x 4 x 1 block at the origin: every face planar with an axis normal pointing out of the
// block, its corners round tripping through their parameters, one loop of four edges in order,
// edges of lengths 1, 2 and 4 evaluated along their lines, the block's mass properties.
TEST_P(KernelBind, BoxFacesEdgesAndMass)
{
    const int32_t solid = Make(PRIM_BLOCK_CORNER, 2, 4, 1);
    ASSERT_NE(solid, 0);
    const double centre[3] = {1, 2, 0.5};
    const std::vector<Face> faces = Faces();
    ASSERT_EQ(faces.size(), 6u);
    for (const Face& f : faces) {
        SCOPED_TRACE(testing::Message() << "face " << f.id);
        double planeNormal[3];
        ASSERT_TRUE(e->faceIsPlanar(f.handle, planeNormal));
        const std::vector<int32_t> corners = FacePoints(f.handle);
        ASSERT_EQ(corners.size(), 4u);
        double uvSum[2] = {0, 0}, faceCentre[3] = {0, 0, 0};
        for (int32_t pid : corners) {
            double p[3], back[3], u = 0, v = 0;
            ASSERT_TRUE(Curve_ReadPoint(pid, p));
            ASSERT_TRUE(e->xyzToUV(f.handle, p, &u, &v));
            ASSERT_TRUE(e->uvToXYZ(f.handle, u, v, back));
            EXPECT_LT(Dist(p, back), 1e-9);
            uvSum[0] += u / 4, uvSum[1] += v / 4;
            for (int k = 0; k < 3; k++) faceCentre[k] += p[k] / 4;
        }
        // The mid parameters of a plane's corners are its centre; the normal there points out.
        double mid[3], n[3], du[3], dv[3];
        ASSERT_TRUE(e->uvToXYZ(f.handle, uvSum[0], uvSum[1], mid));
        EXPECT_LT(Dist(mid, faceCentre), 1e-9);
        ASSERT_TRUE(e->evalFaceNormal(f.handle, uvSum[0], uvSum[1], n));
        const double out[3] = {faceCentre[0] - centre[0], faceCentre[1] - centre[1], faceCentre[2] - centre[2]};
        EXPECT_NEAR(Dot(n, out), std::sqrt(Dot(out, out)), 1e-9) << "unit outward axis normal";
        EXPECT_NEAR(std::fabs(Dot(n, planeNormal)), 1.0, 1e-9);
        ASSERT_TRUE(e->evalFaceTangents(f.handle, uvSum[0], uvSum[1], du, dv));
        EXPECT_NEAR(Dot(du, n), 0.0, 1e-9);
        EXPECT_NEAR(Dot(dv, n), 0.0, 1e-9);
        uint8_t uClosed = 1, vClosed = 1;
        double uPeriod = 0, vPeriod = 0;
        EXPECT_FALSE(e->faceIsClosed(f.handle, &uClosed, &vClosed, &uPeriod, &vPeriod));
        EXPECT_EQ(uClosed, 0);
        EXPECT_EQ(vClosed, 0);
        // One loop of four edges, each starting where the one before it ends.
        int32_t loops = 0, count = 0, *list = nullptr;
        ASSERT_TRUE(e->getOrderedFaceCurveList(f.handle, &loops, &count, &list));
        std::vector<int32_t> ordered = Take(count, list);
        std::erase(ordered, 0);
        EXPECT_EQ(loops, 1);
        ASSERT_EQ(ordered.size(), 4u);
        std::set<int32_t> shared;
        for (size_t k = 0; k < 4; k++) {
            CurveRecord a, b;
            BsplineRecord ba, bb;
            ASSERT_TRUE(Curve_ReadById(std::abs(ordered[k]), &a, &ba));
            ASSERT_TRUE(Curve_ReadById(std::abs(ordered[(k + 1) % 4]), &b, &bb));
            int32_t pa[2], pb[2];
            ASSERT_TRUE(e->getCurveEndpoints(a.edgeHandle, pa));
            ASSERT_TRUE(e->getCurveEndpoints(b.edgeHandle, pb));
            const bool touch = pa[0] == pb[0] || pa[0] == pb[1] || pa[1] == pb[0] || pa[1] == pb[1];
            EXPECT_TRUE(touch) << ordered[k] << " then " << ordered[(k + 1) % 4];
        }
        double lo[3] = {1e30, 1e30, 1e30}, hi[3] = {-1e30, -1e30, -1e30};
        for (int32_t pid : corners) {
            double p[3];
            ASSERT_TRUE(Curve_ReadPoint(pid, p));
            for (int k = 0; k < 3; k++) lo[k] = std::min(lo[k], p[k]), hi[k] = std::max(hi[k], p[k]);
        }
        double area = 1;
        for (int k = 0; k < 3; k++)
            if (hi[k] - lo[k] > 1e-9) area *= hi[k] - lo[k];
        EXPECT_NEAR(e->areaFace(f.handle, 1), area, 1e-9);
    }
    // Edges: four each of lengths 1, 2 and 4, points along the straight segment between the ends.
    std::map<long, int> lengths;
    for (const Edge& c : Edges()) {
        SCOPED_TRACE(testing::Message() << "edge " << c.id);
        const double length = e->lengthCurve(c.handle);
        lengths[std::lround(length)]++;
        int32_t ends[2];
        ASSERT_TRUE(e->getCurveEndpoints(c.handle, ends));
        double a[3], b[3], p0[3], p1[3], half[3], t = -1;
        ASSERT_TRUE(Curve_ReadPoint(ends[0], a));
        ASSERT_TRUE(Curve_ReadPoint(ends[1], b));
        ASSERT_TRUE(e->evalCurve(c.handle, 0.0, p0));
        ASSERT_TRUE(e->evalCurve(c.handle, 1.0, p1));
        ASSERT_TRUE(e->evalCurve(c.handle, 0.25, half));
        EXPECT_LT(Dist(p0, a), 1e-9);
        EXPECT_LT(Dist(p1, b), 1e-9);
        EXPECT_NEAR(Dist(half, a), 0.25 * length, 1e-9);
        EXPECT_NEAR(e->partialLengthCurve(c.handle, 0.0, 0.25), 0.25 * length, 1e-9);
        ASSERT_TRUE(e->xyzToS(c.handle, half, &t));
        EXPECT_NEAR(t, 0.25, 1e-9);
        double tangent[3], off[3] = {half[0] + 3, half[1] + 3, half[2] + 3}, onto[3];
        ASSERT_TRUE(e->evalCurveTangent(c.handle, 0.25, tangent));
        EXPECT_NEAR(Dot(tangent, tangent), 1.0, 1e-9);
        ASSERT_TRUE(e->projectOntoCurve(c.handle, off, true, onto));
        // The foot is on the edge's line; the second engine does not clip it to the edge's ends.
        const double along[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]},
                     rel[3] = {onto[0] - a[0], onto[1] - a[1], onto[2] - a[2]},
                     toOff[3] = {off[0] - onto[0], off[1] - onto[1], off[2] - onto[2]};
        const double s = Dot(rel, along) / (length * length);
        const double foot[3] = {a[0] + s * along[0], a[1] + s * along[1], a[2] + s * along[2]};
        EXPECT_LT(Dist(foot, onto), 1e-9) << "on the line";
        if (GetParam() == 0) {
            EXPECT_LT(Dist(onto, a) + Dist(onto, b), length + 1e-9) << "on the bounded segment";
        } else {
            EXPECT_NEAR(Dot(toOff, along), 0.0, 1e-9) << "the perpendicular foot";
        }
    }
    EXPECT_EQ(lengths, (std::map<long, int>{{1, 4}, {2, 4}, {4, 4}}));
    double volume = 0, cog[3], inertia[9], area = 0;
    ASSERT_TRUE(e->massProp(BodyHandle(solid), &volume, cog, inertia, &area));
    EXPECT_NEAR(volume, 8.0, 1e-9);
    EXPECT_LT(Dist(cog, centre), 1e-9);
    EXPECT_NEAR(area, 28.0, 1e-9);
    EXPECT_EQ(e->getBodyUsing(faces[0].handle), solid);
    EXPECT_FALSE(e->isBodySheet(BodyHandle(solid)));
    EXPECT_FALSE(e->isBodyWire(BodyHandle(solid)));
}

// A cylinder of radius 1 and height 2 on the z axis made by the Solid menu: its side comes in two
// halves (the engines split closed faces of what they make), each with radial outward normals and
// points round tripping through its parameters; its circles of length 2 pi; its mass properties.
TEST_P(KernelBind, CylinderSidesCirclesAndMass)
{
    const int32_t solid = Make(PRIM_CYLINDER, 1, 0, 2);
    ASSERT_NE(solid, 0);
    int32_t sides = 0;
    double sideArea = 0;
    for (const Face& f : Faces()) {
        double planeNormal[3];
        if (e->faceIsPlanar(f.handle, planeNormal)) continue;
        SCOPED_TRACE(testing::Message() << "face " << f.id);
        sides++;
        sideArea += e->areaFace(f.handle, 1);
        for (double a : {0.3, 1.7, 3.1, 4.4, 6.0}) {
            const double p[3] = {std::cos(a), std::sin(a), 0.7}, radial[3] = {std::cos(a), std::sin(a), 0};
            double onFace[3];
            const int32_t mine = f.handle;
            if (!e->projectOntoSurfaces(1, &mine, p, onFace) || Dist(onFace, p) > 1e-9) continue;  // the other half
            double u = 0, v = 0, back[3], n[3];
            ASSERT_TRUE(e->xyzToUV(f.handle, p, &u, &v));
            ASSERT_TRUE(e->uvToXYZ(f.handle, u, v, back));
            EXPECT_LT(Dist(p, back), 1e-9) << a;
            ASSERT_TRUE(e->evalFaceNormal(f.handle, u, v, n));
            EXPECT_NEAR(Dot(n, radial), 1.0, 1e-9) << a;
        }
    }
    EXPECT_EQ(sides, 2);
    EXPECT_NEAR(sideArea, 4 * KERNEL_BIND_PI, 1e-6);
    int32_t circles = 0;
    double circleLength = 0;
    for (const Edge& c : Edges()) {
        double a[3], b[3];
        ASSERT_TRUE(e->evalCurve(c.handle, 0.0, a));
        ASSERT_TRUE(e->evalCurve(c.handle, 1.0, b));
        if (std::fabs(a[2] - b[2]) > 1e-9) continue;  // a line along the side
        circles++;
        const double length = e->lengthCurve(c.handle);
        circleLength += length;
        for (double t : {0.0, 0.2, 0.5, 0.9}) {
            double p[3];
            ASSERT_TRUE(e->evalCurve(c.handle, t, p));
            EXPECT_NEAR(std::hypot(p[0], p[1]), 1.0, 1e-9);
            EXPECT_NEAR(p[2], a[2], 1e-9);
        }
        EXPECT_NEAR(e->partialLengthCurve(c.handle, 0.0, 0.5), length / 2, 1e-6);
    }
    EXPECT_GE(circles, 2);
    EXPECT_NEAR(circleLength, 4 * KERNEL_BIND_PI, 1e-6) << "the two circles whole";
    double volume = 0, cog[3], inertia[9], area = 0;
    ASSERT_TRUE(e->massProp(BodyHandle(solid), &volume, cog, inertia, &area));
    EXPECT_NEAR(volume, 2 * KERNEL_BIND_PI, 1e-6);
    EXPECT_NEAR(area, 6 * KERNEL_BIND_PI, 1e-6);
}

// A whole cylinder side as a body brought in from a part file keeps its seam: the face is closed
// in u with period 2 pi, a period on is the same point, and a parameter next to the seam moves
// across it to the side of a previous point.
TEST_P(KernelBind, ClosedCylinderSideFromAPartFile)
{
    ASSERT_EQ(Occ_Start(), OCC_OK);
    ASSERT_EQ(OccFile_Start(), OCC_FILE_OK);
    const double o[3] = {0, 0, 0}, z[3] = {0, 0, 1};
    int32_t body = 0;
    ASSERT_EQ(Occ_MakeCylinder(o, z, 1, 2, &body), OCC_OK);
    std::string data;
    ASSERT_EQ(Occ_WriteContainer(&body, 1, false, false, &data), OCC_OK);
    const std::string path = dir + "/cylinder.part";
    ASSERT_EQ(OccFile_WritePart(path.c_str(), OCC_FILE_FORMAT_TEXT, data, "SCH=TEST;"), OCC_FILE_OK);
    int32_t handle = 0;
    auto open = reinterpret_cast<SolidOpenBodyFn>(Kernel_EngineEntry(GetParam(), SOLID_ORD_OPEN_BODY));
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(open(path.c_str(), &handle, 0, nullptr));
    int32_t closedFaces = 0;
    for (const Face& f : Faces()) {
        uint8_t uClosed = 0, vClosed = 0;
        double uPeriod = 0, vPeriod = 0;
        if (!e->faceIsClosed(f.handle, &uClosed, &vClosed, &uPeriod, &vPeriod)) continue;
        closedFaces++;
        EXPECT_EQ(uClosed, 1);
        EXPECT_EQ(vClosed, 0);
        EXPECT_NEAR(uPeriod, 2 * KERNEL_BIND_PI, 1e-9);
        for (double a : {0.3, 3.1, 6.0}) {
            const double p[3] = {std::cos(a), std::sin(a), 0.7}, radial[3] = {std::cos(a), std::sin(a), 0};
            double u = 0, v = 0, back[3], n[3];
            ASSERT_TRUE(e->xyzToUV(f.handle, p, &u, &v));
            ASSERT_TRUE(e->uvToXYZ(f.handle, u, v, back));
            EXPECT_LT(Dist(p, back), 1e-9) << a;
            ASSERT_TRUE(e->uvToXYZ(f.handle, u + uPeriod, v, back));
            EXPECT_LT(Dist(p, back), 1e-9) << a;
            ASSERT_TRUE(e->evalFaceNormal(f.handle, u, v, n));
            EXPECT_NEAR(Dot(n, radial), 1.0, 1e-9) << a;
        }
        // The seam's start next to a previous point just below the period goes to the period.
        double u = 0, v = 0.5;
        int32_t changed = 0;
        e->adjustClosedParam(f.handle, uPeriod - 0.1, 0.5, &u, &v, &changed);
        EXPECT_EQ(changed, 1);
        EXPECT_NEAR(u, uPeriod, 1e-9);
        EXPECT_NEAR(v, 0.5, 1e-12);
    }
    EXPECT_EQ(closedFaces, 1);
    // Meshed whole: no element spans the seam, so none is longer than a few of its divisions.
    for (const Edge& c : Edges()) {
        const int32_t n = std::max<int32_t>(2, static_cast<int32_t>(std::lround(4 * e->lengthCurve(c.handle))));
        ASSERT_TRUE(Mesh_SetCurveSize(c.id, n, 1.0));
    }
    Db_DeleteSet(DBT_ID_BITS, 1);
    for (const Face& f : Faces()) IdList_Add(DBT_ID_BITS, 1, f.id);
    uint8_t failed = 0;
    ASSERT_TRUE(Mesh_SurfacesCmd(0, DBT_ID_RANGES, 1, 0, 1, 0, 4, &failed, 0, 0));
    EXPECT_EQ(failed, 0);
    const MeshSnapshot m = MeshTest_Read();
    ASSERT_GT(m.elements.size(), 20u);
    for (const auto& [id, el] : m.elements) {
        const int corners = el.topology == TOPO_QUAD4 ? 4 : 3;
        for (int k = 0; k < corners; k++) {
            const NodeRecord &p = m.nodes.at(el.node[k]), &q = m.nodes.at(el.node[(k + 1) % corners]);
            EXPECT_LT(std::hypot(p.x - q.x, p.y - q.y, p.z - q.z), 0.8) << "element " << id;
        }
    }
    Occ_End();
    OccFile_Reset();
}

// The surface mesh command on the six faces of a real engine's 2 x 4 x 1 block with one element
// per unit length: 28 quadrilaterals over the 30 nodes of the block's surface grid once merged,
// every node on the block's surface; gmsh reads the mesh and meshio its copy.
TEST_P(KernelBind, SurfaceMeshOfARealBox)
{
    ASSERT_NE(Make(PRIM_BLOCK_CORNER, 2, 4, 1), 0);
    for (const Edge& c : Edges()) {
        const int32_t n = static_cast<int32_t>(std::lround(e->lengthCurve(c.handle)));
        ASSERT_TRUE(Mesh_SetCurveSize(c.id, n, 1.0));
    }
    Db_DeleteSet(DBT_ID_BITS, 1);
    for (const Face& f : Faces()) IdList_Add(DBT_ID_BITS, 1, f.id);
    uint8_t failed = 0;
    ASSERT_TRUE(Mesh_SurfacesCmd(0, DBT_ID_RANGES, 1, 0, 1, 0, 4, &failed, 0, 0));
    EXPECT_EQ(failed, 0);
    const MeshSnapshot m = MeshTest_Read();
    EXPECT_EQ(m.elements.size(), 28u);
    EXPECT_EQ(m.nodes.size(), 30u);
    for (const auto& [id, el] : m.elements) EXPECT_EQ(el.topology, TOPO_QUAD4) << id;
    for (const auto& [id, n] : m.nodes) {
        const double p[3] = {n.x, n.y, n.z};
        bool onSurface = false;
        const double hi[3] = {2, 4, 1};
        for (int k = 0; k < 3; k++) {
            EXPECT_GT(p[k], -1e-9);
            EXPECT_LT(p[k], hi[k] + 1e-9);
            onSurface = onSurface || std::fabs(p[k]) < 1e-9 || std::fabs(p[k] - hi[k]) < 1e-9;
        }
        EXPECT_TRUE(onSurface) << id;
        EXPECT_LT(std::fabs(p[0] - std::round(p[0])) + std::fabs(p[1] - std::round(p[1])) +
                      std::fabs(p[2] - std::round(p[2])),
                  1e-9)
            << "a node of the unit grid";
    }
    const std::string ours = dir + "/ours.msh", back = dir + "/back.msh";
    ASSERT_TRUE(MeshTest_WriteMsh2(m, ours));
    MeshTest_Shell("gmsh " + ours + " -0 -format msh2 -o " + back + " >/dev/null 2>&1");
    const std::string counts =
        MeshTest_Shell("/usr/bin/python3 -c \"import meshio; m = meshio.read('" + back +
                       "'); print(len(m.points), sum(len(b.data) for b in m.cells if b.type == 'quad'))\"");
    EXPECT_EQ(counts.substr(counts.find_first_not_of('\n')), "30 28\n") << "gmsh's copy read by meshio";
}

int32_t StorePoint(double x, double y, double z)
{
    PointRecord p;
    Ent_InitPoint(&p, x, y, z);
    const int32_t id = Db_Header()->nextFreeId[DBT_POINT];
    EXPECT_TRUE(Ent_StorePoint(id, &p, false, false));
    return id;
}
int32_t StoreCurve(int32_t kind, std::vector<std::array<double, 3>> points, const BsplineRecord* b = nullptr)
{
    int32_t ids[5] = {0, 0, 0, 0, 0};
    for (size_t k = 0; k < points.size() && k < 5; k++) ids[k] = StorePoint(points[k][0], points[k][1], points[k][2]);
    CurveRecord c;
    Ent_InitCurve(&c, kind == CURVE_BSPLINE ? CURVE_LINE : kind, ids[0], ids[1], ids[2], ids[3], ids[4]);
    c.kind = kind;
    const int32_t id = Db_Header()->nextFreeId[DBT_CURVE];
    EXPECT_TRUE(Ent_StoreCurve(id, &c, b, false));
    return id;
}
// The cubic segment P0..P3 (x, z in the plane y = 2) with weights where it crosses z = 1 on its
// second half.
std::array<double, 3> CubicCrossing(const double x[4], const double z[4], const double w[4])
{
    auto at = [&](double t, const double* c) {
        const double b[4] = {(1 - t) * (1 - t) * (1 - t), 3 * t * (1 - t) * (1 - t), 3 * t * t * (1 - t), t * t * t};
        double num = 0, den = 0;
        for (int i = 0; i < 4; i++) num += b[i] * w[i] * c[i], den += b[i] * w[i];
        return num / den;
    };
    double lo = 0.5, hi = 1.0;  // z falls through 1 here
    for (int k = 0; k < 200; k++) {
        const double mid = (lo + hi) / 2;
        (at(mid, z) > 1 ? lo : hi) = mid;
    }
    return {at(lo, x), 2.0, 1.0};
}

// Program curves made into engine curves and cut with the top face (z = 1) of a real block: a
// line, an arc of 270 degrees that reaches the face only the long way round, a circle, a cubic
// segment and the same segment as a plain and a rational B-spline.
TEST_P(KernelBind, ProgramCurvesCutARealFace)
{
    ASSERT_NE(Make(PRIM_BLOCK_CORNER, 2, 4, 1), 0);
    int32_t top = 0;
    for (const Face& f : Faces()) {
        double n[3];
        if (e->faceIsPlanar(f.handle, n) && std::fabs(n[2]) > 0.5) {
            double p[3];
            const int32_t first = FacePoints(f.handle)[0];
            ASSERT_TRUE(Curve_ReadPoint(first, p));
            if (p[2] > 0.5) top = f.id;
        }
    }
    ASSERT_NE(top, 0);
    const double s = std::sqrt(0.5) * 0.5;
    const double bx[4] = {0.5, 0.5, 1.5, 1.5}, bz[4] = {0.5, 1.5, 1.5, 0.5}, ones[4] = {1, 1, 1, 1},
                 w[4] = {1, 2, 2, 1};
    auto bspline = [&](const double* weights) {
        static BsplineRecord b;
        std::memset(&b, 0, sizeof b);
        b.order = 4;
        b.count = 4;
        for (int i = 0; i < 4; i++) {
            b.point[i] = StorePoint(bx[i], 2, bz[i]);
            b.weight[i] = static_cast<float>(weights[i]);
        }
        b.rational = weights == w ? 1 : 0;
        const double knots[8] = {0, 0, 0, 0, 1, 1, 1, 1};
        std::memcpy(b.knot, knots, sizeof knots);
        b.domainStart = 0;
        b.domainEnd = 1;
        return &b;
    };
    const struct Case {
        const char* name;
        int32_t curve;
        std::array<double, 3> reference, expected;
    } cases[] = {
        {"line", StoreCurve(CURVE_LINE, {{1, 2, -1}, {1, 2, 3}}), {1, 2, 1.2}, {1, 2, 1}},
        {"arc the long way",
         StoreCurve(CURVE_ARC, {{1, 2, 1}, {1 + s, 2, 1 + s}, {1, 2, 0.5}, {1 - s, 2, 1 + s}}),
         {1.6, 2, 1},
         {1.5, 2, 1}},
        {"circle",
         StoreCurve(CURVE_CIRCLE, {{1, 2, 1}, {1.5, 2, 1}, {1, 2, 1.5}, {0.5, 2, 1}, {1, 2, 0.5}}),
         {0.4, 2, 1},
         {0.5, 2, 1}},
        {"cubic segment",
         StoreCurve(CURVE_SPLINE, {{bx[0], 2, bz[0]}, {bx[1], 2, bz[1]}, {bx[2], 2, bz[2]}, {bx[3], 2, bz[3]}}),
         {1.5, 2, 1},
         CubicCrossing(bx, bz, ones)},
        {"B-spline", StoreCurve(CURVE_BSPLINE, {}, bspline(ones)), {1.5, 2, 1}, CubicCrossing(bx, bz, ones)},
        {"rational B-spline", StoreCurve(CURVE_BSPLINE, {}, bspline(w)), {1.5, 2, 1}, CubicCrossing(bx, bz, w)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double out[3];
        ASSERT_TRUE(Surf_IntersectCurve(top, c.curve, c.reference.data(), out));
        EXPECT_LT(Dist(out, c.expected.data()), 1e-6) << out[0] << " " << out[1] << " " << out[2];
    }
}

// The conversion itself: a line at scale 10 is the engine line of a tenth of its length over 0 to
// 1, a B-spline keeps its record's range, a solid edge and a curve with a missing point fail with
// the outputs unchanged.
TEST_P(KernelBind, CurveToBSplineScalesAndRefuses)
{
    auto nurbs = reinterpret_cast<bool (*)(int32_t, BCurveData*)>(
        Kernel_EngineEntry(GetParam(), SOLID_ORD_CONVERT_EDGE_TO_TARKO_CURVE));
    ASSERT_NE(nurbs, nullptr);
    CurveRecord c;
    BsplineRecord b;
    ASSERT_TRUE(Curve_ReadById(StoreCurve(CURVE_LINE, {{0, 0, 0}, {10, 0, 0}}), &c, &b));
    double t0 = 5, t1 = 7;
    int32_t handle = 0;
    ASSERT_TRUE(Kernel_CurveToBSpline(&c, &b, &t0, &t1, 10.0, &handle));
    EXPECT_EQ(t0, 0.0);
    EXPECT_EQ(t1, 1.0);
    BCurveData d{};
    ASSERT_TRUE(nurbs(handle, &d));
    ASSERT_NE(d.vertices, nullptr);
    const double start[3] = {0, 0, 0}, end[3] = {1, 0, 0};
    const int32_t last = d.kind == SOLID_CURVE_KIND_LINE ? 1 : d.vertexCount - 1;
    const int32_t dim = d.kind == SOLID_CURVE_KIND_LINE ? 3 : d.vertexDim;
    EXPECT_LT(Dist(d.vertices, start), 1e-12);
    EXPECT_LT(Dist(d.vertices + dim * last, end), 1e-12);
    e->free(d.vertices);
    if (d.kind != SOLID_CURVE_KIND_LINE && d.knots != nullptr) e->free(d.knots);

    BsplineRecord r;
    std::memset(&r, 0, sizeof r);
    r.order = 2;
    r.count = 3;
    for (int i = 0; i < 3; i++) r.point[i] = StorePoint(i, i * i, 0);
    const double knots[5] = {0, 0, 0.5, 2, 2};
    std::memcpy(r.knot, knots, sizeof knots);
    r.domainStart = 0;
    r.domainEnd = 2;
    ASSERT_TRUE(Curve_ReadById(StoreCurve(CURVE_BSPLINE, {}, &r), &c, &b));
    t0 = 5, t1 = 7;
    ASSERT_TRUE(Kernel_CurveToBSpline(&c, &b, &t0, &t1, 1.0, &handle));
    EXPECT_EQ(t0, 0.0);
    EXPECT_EQ(t1, 2.0);

    // Refusals leave the outputs as they were.
    CurveRecord edge = c;
    edge.kind = CURVE_SOLID_EDGE;
    CurveRecord missing;
    ASSERT_TRUE(Curve_ReadById(StoreCurve(CURVE_LINE, {{0, 0, 0}, {1, 0, 0}}), &missing, &b));
    missing.point[1] = 999999;
    for (const CurveRecord* bad : {&edge, &missing}) {
        t0 = 5, t1 = 7, handle = 42;
        EXPECT_FALSE(Kernel_CurveToBSpline(bad, &b, &t0, &t1, 1.0, &handle));
        EXPECT_EQ(t0, 5.0);
        EXPECT_EQ(t1, 7.0);
        EXPECT_EQ(handle, 42);
    }
}

// An edge of a real block split at its middle through the table: the block then has 13 edges,
// the split edge keeps its ID as one half and the new edge is the other; a point at an end of an
// edge is refused and nothing changes.
TEST_P(KernelBind, SplitEdgeKeepsTheIdAndAddsTheOtherHalf)
{
    const int32_t solid = Make(PRIM_BLOCK_CORNER, 2, 4, 1);
    ASSERT_NE(solid, 0);
    ASSERT_NE(e->splitEdge, nullptr);
    Edge longest{0, 0};
    for (const Edge& c : Edges())
        if (std::fabs(e->lengthCurve(c.handle) - 4) < 1e-9) longest = c;
    ASSERT_NE(longest.id, 0);
    double end[3];
    ASSERT_TRUE(e->evalCurve(longest.handle, 1.0, end));
    EXPECT_FALSE(e->splitEdge(longest.handle, end)) << "an end is no split";
    EXPECT_EQ(Edges().size(), 12u);
    double mid[3];
    ASSERT_TRUE(e->evalCurve(longest.handle, 0.5, mid));
    ASSERT_TRUE(e->splitEdge(longest.handle, mid));
    const std::vector<Edge> after = Edges();
    EXPECT_EQ(after.size(), 13u);
    std::map<long, int> lengths;
    bool kept = false;
    for (const Edge& c : after) {
        const double length = e->lengthCurve(c.handle);
        lengths[std::lround(length)]++;
        if (c.id == longest.id) {
            kept = true;
            EXPECT_NEAR(length, 2.0, 1e-9);
        }
    }
    EXPECT_TRUE(kept);
    EXPECT_EQ(lengths, (std::map<long, int>{{1, 4}, {2, 6}, {4, 3}}));
    double volume = 0, cog[3], inertia[9], area = 0;
    ASSERT_TRUE(e->massProp(BodyHandle(solid), &volume, cog, inertia, &area));
    EXPECT_NEAR(volume, 8.0, 1e-9);
}

// A 10 x 10 x 2 plate with a hole of radius 0.5 through it: the hole's loops are the small
// loops below a feature size of 2 and none below 0.5, each loop's feature lists the hole's
// surfaces, and the hole's edges lie on an internal loop.
TEST_P(KernelBind, SmallLoopsOfAHole)
{
    const int32_t plate = Make(PRIM_BLOCK_CORNER, 10, 10, 2);
    ASSERT_NE(plate, 0);
    PrimitiveOptions o;
    Kernel_PrimitiveDefaults(&o);
    o.kind = PRIM_CYLINDER;
    o.operation = SOLID_OP_REMOVE;
    o.activeSolid = plate;
    o.size[0] = 0.5, o.size[1] = 0, o.size[2] = 2;
    o.originX = 5, o.originY = 5;
    ASSERT_TRUE(Kernel_MakePrimitives(&o));
    const int32_t body = BodyHandle(plate);
    int32_t count = -1, *loops = nullptr;
    EXPECT_FALSE(e->getSmallLoopList(body, 1, 0.5, &count, &loops)) << "a hole of diameter 1 is no feature below 0.5";
    EXPECT_EQ(count, 0);
    ASSERT_TRUE(e->getSmallLoopList(body, 1, 2.0, &count, &loops));
    const std::vector<int32_t> small = Take(count, loops);
    ASSERT_GE(small.size(), 2u) << "the hole's ends on the two faces";
    std::set<int32_t> holeFaces;
    for (const Face& f : Faces()) {
        double n[3];
        if (!e->faceIsPlanar(f.handle, n)) holeFaces.insert(f.id);
    }
    ASSERT_FALSE(holeFaces.empty());
    for (int32_t loop : small) {
        int32_t table[500] = {};
        ASSERT_TRUE(e->loopFindFeature(loop, 500, table));
        std::set<int32_t> surfaces;
        for (int32_t k = 0; k < 500 && table[k] != 0; k++)
            if (table[k] < 0) surfaces.insert(-table[k]);
        EXPECT_EQ(surfaces, holeFaces);
    }
    int32_t onLoops = 0;
    for (const Edge& c : Edges()) {
        double a[3];
        ASSERT_TRUE(e->evalCurve(c.handle, 0.5, a));
        int32_t loop = 0;
        const bool onHole = std::hypot(a[0] - 5, a[1] - 5) < 0.5 + 1e-9;
        if (onHole && std::fabs(a[2] - 1) > 1e-9) {  // a circle of the hole, not a seam line
            EXPECT_TRUE(e->edgeFindInternalLoop(c.handle, &loop)) << c.id;
            onLoops++;
        }
    }
    EXPECT_GE(onLoops, 2);
}

// Normalised face parameters reach the corners of a block face; a parameter scale set on the face
// changes its parameters but not its points, and its removal restores them.
TEST_P(KernelBind, RationalParametersAndFaceReparam)
{
    ASSERT_NE(Make(PRIM_BLOCK_CORNER, 2, 4, 1), 0);
    const Face f = Faces()[0];
    std::set<std::array<long, 3>> corners, rational;
    for (int32_t pid : FacePoints(f.handle)) {
        double p[3];
        ASSERT_TRUE(Curve_ReadPoint(pid, p));
        corners.insert({std::lround(p[0] * 1e6), std::lround(p[1] * 1e6), std::lround(p[2] * 1e6)});
    }
    for (double u : {0.0, 1.0})
        for (double v : {0.0, 1.0}) {
            double p[3];
            ASSERT_TRUE(e->rationalUVtoXYZ(f.handle, u, v, p));
            rational.insert({std::lround(p[0] * 1e6), std::lround(p[1] * 1e6), std::lround(p[2] * 1e6)});
        }
    EXPECT_EQ(rational, corners);
    double p[3];
    ASSERT_TRUE(Curve_ReadPoint(FacePoints(f.handle)[2], p));
    double u0 = 0, v0 = 0, u1 = 0, v1 = 0, u2 = 0, v2 = 0, back[3];
    ASSERT_TRUE(e->xyzToUV(f.handle, p, &u0, &v0));
    ASSERT_TRUE(e->faceSetReparam(f.handle, 16.0));
    ASSERT_TRUE(e->xyzToUV(f.handle, p, &u1, &v1));
    ASSERT_TRUE(e->uvToXYZ(f.handle, u1, v1, back));
    EXPECT_LT(Dist(p, back), 1e-9);
    EXPECT_GT(std::fabs(u1 - u0) + std::fabs(v1 - v0), 1e-6) << "the parameters are scaled";
    ASSERT_TRUE(e->faceDeleteReparam(f.handle));
    ASSERT_TRUE(e->xyzToUV(f.handle, p, &u2, &v2));
    EXPECT_NEAR(u2, u0, 1e-9);
    EXPECT_NEAR(v2, v0, 1e-9);
}

// The surface mesh command on a real cylinder (radius 1, height 2; its side in two halves): every
// face meshes, every node lies on the cylinder's surface, the side's elements on its side, and the
// meshed area comes near the surface's 6 pi.
TEST_P(KernelBind, SurfaceMeshOfARealCylinder)
{
    ASSERT_NE(Make(PRIM_CYLINDER, 1, 0, 2), 0);
    for (const Edge& c : Edges()) {
        const int32_t n = std::max<int32_t>(2, static_cast<int32_t>(std::lround(4 * e->lengthCurve(c.handle))));
        ASSERT_TRUE(Mesh_SetCurveSize(c.id, n, 1.0));
    }
    Db_DeleteSet(DBT_ID_BITS, 1);
    for (const Face& f : Faces()) IdList_Add(DBT_ID_BITS, 1, f.id);
    uint8_t failed = 0;
    ASSERT_TRUE(Mesh_SurfacesCmd(0, DBT_ID_RANGES, 1, 0, 1, 0, 2, &failed, 0, 0));
    EXPECT_EQ(failed, 0);
    const MeshSnapshot m = MeshTest_Read();
    ASSERT_GT(m.elements.size(), 20u);
    std::set<int32_t> meshed;
    double area = 0;
    for (const auto& [id, el] : m.elements) {
        meshed.insert(el.attachTo);
        const int corners = el.topology == TOPO_QUAD4 ? 4 : 3;
        double n[3] = {0, 0, 0};
        for (int k = 0; k < corners; k++) {
            const NodeRecord &p = m.nodes.at(el.node[k]), &q = m.nodes.at(el.node[(k + 1) % corners]);
            n[0] += p.y * q.z - p.z * q.y;
            n[1] += p.z * q.x - p.x * q.z;
            n[2] += p.x * q.y - p.y * q.x;
        }
        area += 0.5 * std::sqrt(Dot(n, n));
    }
    EXPECT_EQ(meshed.size(), Faces().size()) << "every face meshed";
    for (const auto& [id, n] : m.nodes) {
        const double r = std::hypot(n.x, n.y);
        const bool onSide = std::fabs(r - 1) < 1e-9 && n.z > -1e-9 && n.z < 2 + 1e-9;
        const bool onCap = (std::fabs(n.z) < 1e-9 || std::fabs(n.z - 2) < 1e-9) && r < 1 + 1e-9;
        EXPECT_TRUE(onSide || onCap) << id << ": " << n.x << " " << n.y << " " << n.z;
    }
    EXPECT_NEAR(area, 6 * KERNEL_BIND_PI, 0.05 * 6 * KERNEL_BIND_PI) << "chords cut the curved side a little short";
}

// A cylindrical sheet (two half faces): the body is a sheet and not a wire; deleting one face
// through the table leaves the other, and the deleted face's surface record goes with it.
TEST_P(KernelBind, FaceDeletedFromASheetBody)
{
    typedef bool (*CylinderFaceFn)(double*, const double*, double, double*);
    auto make = reinterpret_cast<CylinderFaceFn>(Kernel_EngineEntry(GetParam(), SOLID_ORD_MAKE_CYLINDRICAL_FACE));
    ASSERT_NE(make, nullptr);
    double base[3] = {0, 0, 0}, point[3] = {1, 0, 0};
    const double axis[3] = {0, 0, 1};
    ASSERT_TRUE(make(base, axis, 2.0, point));
    const std::vector<Face> faces = Faces();
    ASSERT_EQ(faces.size(), 2u);
    const int32_t solid = e->getBodyUsing(faces[0].handle);
    ASSERT_GE(solid, 1);
    const int32_t body = BodyHandle(solid);
    EXPECT_TRUE(e->isBodySheet(body));
    EXPECT_FALSE(e->isBodyWire(body));
    ASSERT_TRUE(e->deleteFaceFromSheetBody(faces[0].handle, 1));
    const std::vector<Face> left = Faces();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].id, faces[1].id);
    EXPECT_NEAR(e->areaFace(left[0].handle, 1), 2 * KERNEL_BIND_PI, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(BothEngines, KernelBind, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int32_t>& i) {
                             return std::string(i.param == 0 ? "First" : "Second");
                         });

}  // namespace
