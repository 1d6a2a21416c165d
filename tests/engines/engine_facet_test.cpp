// Faceting of both engine libraries on bodies built here: facet records per face through the
// record callback, judged against the faces' own areas and surfaces, closed and outward, read back
// by meshio and gmsh as an STL; hatch lines, edge polylines and refused input.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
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

typedef bool (*FacetBodyFn)(int32_t, double, const void*);
typedef bool (*FacetCurveFn)(int32_t, double, double, int32_t, double*, double*, int32_t*);
typedef double (*AreaFn)(int32_t, uint8_t);
typedef bool (*EngineFacetXYZtoUVFn)(int32_t, const double*, double*);
typedef bool (*EngineFacetUVtoXYZFn)(int32_t, const double*, double*);

const double ENGINE_FACET_PI = std::acos(-1.0);

struct FaceSet {
    std::map<int32_t, SolidFacetVertexPayload> nodes;
    std::map<int32_t, SolidFacetPayload> facets;
    int32_t deletes = 0;
};
struct EngineFacetReported {
    std::map<int32_t, int32_t> faces, edges;  // handle -> program ID
    std::map<int32_t, FaceSet> sets;          // facet records by face ID
    int32_t next = 0, stores = 0;
};
EngineFacetReported g_engine_facet_r;

bool EngineFacetRecord(int32_t op, int32_t kind, int32_t handle, int32_t set, int32_t* id, void* data)
{
    if (op == SOLID_OP_DELETE && kind == SOLID_KIND_FACET) {
        g_engine_facet_r.sets[*id] = FaceSet();
        ++g_engine_facet_r.sets[*id].deletes;
        return true;
    }
    if (op != SOLID_OP_STORE) return true;
    ++g_engine_facet_r.stores;
    if (kind == SOLID_KIND_FACET_VERTEX) {
        g_engine_facet_r.sets[set].nodes[*id] = *static_cast<SolidFacetVertexPayload*>(data);
        return true;
    }
    if (kind == SOLID_KIND_FACET) {
        g_engine_facet_r.sets[set].facets[*id] = *static_cast<SolidFacetPayload*>(data);
        return true;
    }
    if (*id == SOLID_NEW_ID) *id = ++g_engine_facet_r.next;
    if (kind == SOLID_KIND_SURFACE) g_engine_facet_r.faces[handle] = *id;
    if (kind == SOLID_KIND_CURVE) g_engine_facet_r.edges[handle] = *id;
    return true;
}
void EngineFacetText(int32_t, const char*, ...) {}
void EngineFacetMessage(int32_t, int32_t, ...) {}

struct EngineFacetEngineCase {
    const char* name;
    const char* path;
    bool second;
};

typedef std::array<double, 3> P3;
P3 Sub(const double a[3], const double b[3]) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
P3 Cross(const P3& a, const P3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double EngineFacetDot(const P3& a, const P3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double Norm(const P3& a) { return std::sqrt(EngineFacetDot(a, a)); }

class EngineFacet : public ::testing::TestWithParam<EngineFacetEngineCase> {
protected:
    LibHandle lib = nullptr;
    LibEntry e[SOLID_ENTRY_COUNT] = {};
    std::string dir;
    double header[4840 / 8] = {};

    template <class F> F Get(int32_t ord) const { return reinterpret_cast<F>(e[ord - 1]); }
    void SetUp() override
    {
        g_engine_facet_r = EngineFacetReported{};
        char tmpl[] = "/tmp/enginefacetXXXXXX";
        dir = mkdtemp(tmpl);
        lib = Lib_Load(GetParam().path);
        ASSERT_NE(lib, nullptr) << Lib_LastError();
        ASSERT_EQ(Lib_BindEntries(lib, e, SOLID_ENTRY_COUNT), 0);
        header[4664 / 8] = 1.0;
        Get<SolidIOFn>(SOLID_ORD_IO)(EngineFacetText, EngineFacetMessage, EngineFacetRecord, header,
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
        const std::string cmd = "rm -rf " + dir;
        if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << cmd;
    }
    int32_t Open(int32_t body, const std::string& name, double scale)
    {
        std::string data;
        EXPECT_EQ(Occ_WriteContainer(&body, 1, false, false, &data), OCC_OK);
        const std::string path = dir + "/" + name + ".part";
        EXPECT_EQ(OccFile_WritePart(path.c_str(), OCC_FILE_FORMAT_TEXT, data, "SCH=TEST;"), OCC_FILE_OK);
        g_engine_facet_r.faces.clear();
        g_engine_facet_r.edges.clear();
        int32_t handle = 0;
        EXPECT_TRUE(Get<SolidOpenBodyFn>(SOLID_ORD_OPEN_BODY)(path.c_str(), &handle, 0, nullptr));
        if (scale != 1.0) EXPECT_EQ(Get<SolidSetScaleFn>(SOLID_ORD_SET_SCALE)(handle, scale), 0);
        return handle;
    }
    // block 10 x 20 x 30 at the origin, cylinder r 5 h 10 on the origin, sphere r 10 about it.
    int32_t Shape(const std::string& kind, double scale = 1.0)
    {
        const double o[3] = {0, 0, 0}, z[3] = {0, 0, 1}, k = 1.0 / scale;
        int32_t b = 0;
        if (kind == "block") {
            const double d[3] = {10 * k, 20 * k, 30 * k};
            EXPECT_EQ(Occ_MakeBlock(o, d, &b), OCC_OK);
        } else if (kind == "cylinder") {
            EXPECT_EQ(Occ_MakeCylinder(o, z, 5 * k, 10 * k, &b), OCC_OK);
        } else {
            EXPECT_EQ(Occ_MakeSphere(o, 10 * k, &b), OCC_OK);
        }
        return Open(b, kind, scale);
    }
    // Both engines read the hatch counts as the model header holds them: two bytes.
    bool Facet(int32_t entity, double q, int32_t hu, int32_t hv)
    {
        const uint8_t bytes[2] = {static_cast<uint8_t>(hu), static_cast<uint8_t>(hv)};
        return Get<FacetBodyFn>(SOLID_ORD_FACET_BODY)(entity, q, bytes);
    }
    // Triangles of one face's set, as three node positions each.
    static std::vector<std::array<P3, 3>> Triangles(const FaceSet& s)
    {
        std::vector<std::array<P3, 3>> out;
        for (const auto& [id, f] : s.facets) {
            if (id == 1 || f.vertex[2] == 0) continue;
            std::array<P3, 3> t;
            for (int k = 0; k < 3; ++k) {
                const SolidFacetVertexPayload& v = s.nodes.at(f.vertex[k]);
                t[k] = {v.xyz[0], v.xyz[1], v.xyz[2]};
            }
            out.push_back(t);
        }
        return out;
    }
    static double Area(const std::array<P3, 3>& t)
    {
        return 0.5 * Norm(Cross(Sub(t[1].data(), t[0].data()), Sub(t[2].data(), t[0].data())));
    }
};

// Each face's triangles cover its area (within 1 % at qualities 5 and 95), their nodes lie on the
// face within the linear deflection, they and their node normals face out of the solid, and the
// face summary holds the next free facet ID; at scale factor 2.5 too.
TEST_P(EngineFacet, FacetsFollowEachFace)
{
    for (const char* kind : {"block", "cylinder", "sphere"}) {
        for (double scale : {1.0, 2.5}) {
            for (double q : {5.0, 95.0}) {
                const std::string what =
                    std::string(kind) + " q " + std::to_string(q) + " scale " + std::to_string(scale);
                const int32_t body = Shape(kind, scale);
                g_engine_facet_r.sets.clear();
                ASSERT_TRUE(Facet(body, q, 0, 0)) << what;
                ASSERT_EQ(g_engine_facet_r.sets.size(), g_engine_facet_r.faces.size()) << what;
                const double centre[3] = {std::string(kind) == "block" ? 5.0 : 0.0,
                                          std::string(kind) == "block" ? 10.0 : 0.0,
                                          std::string(kind) == "block"      ? 15.0
                                          : std::string(kind) == "cylinder" ? 5.0
                                                                            : 0.0};
                const double deflection = 1e-3 * (std::string(kind) == "block"      ? std::sqrt(1400.0)
                                                  : std::string(kind) == "cylinder" ? std::sqrt(300.0)
                                                                                    : std::sqrt(1200.0));
                for (const auto& [face, id] : g_engine_facet_r.faces) {
                    const FaceSet& s = g_engine_facet_r.sets.at(id);
                    EXPECT_EQ(s.deletes, 1) << what;
                    const auto tris = Triangles(s);
                    ASSERT_FALSE(tris.empty()) << what;
                    double area = 0;
                    for (const auto& t : tris) {
                        area += Area(t);
                        const P3 n = Cross(Sub(t[1].data(), t[0].data()), Sub(t[2].data(), t[0].data()));
                        const P3 mid = {(t[0][0] + t[1][0] + t[2][0]) / 3 - centre[0],
                                        (t[0][1] + t[1][1] + t[2][1]) / 3 - centre[1],
                                        (t[0][2] + t[1][2] + t[2][2]) / 3 - centre[2]};
                        EXPECT_GT(EngineFacetDot(n, mid), 0) << what << " triangle turned inward";
                    }
                    const double exact = Get<AreaFn>(SOLID_ORD_AREA_FACE)(face, 1);
                    EXPECT_NEAR(area, exact, 0.01 * exact) << what;
                    for (const auto& [nid, v] : s.nodes) {
                        double uv[2], on[3];
                        ASSERT_TRUE(Get<EngineFacetXYZtoUVFn>(SOLID_ORD_XYZ_TO_UV)(face, v.xyz, uv)) << what;
                        ASSERT_TRUE(Get<EngineFacetUVtoXYZFn>(SOLID_ORD_UV_TO_XYZ)(face, uv, on)) << what;
                        EXPECT_LE(Norm(Sub(v.xyz, on)), deflection * scale * 1.01 + 1e-9) << what;
                        const P3 n = {v.normal[0], v.normal[1], v.normal[2]};
                        if (Norm(n) == 0) continue;  // a line's node
                        EXPECT_NEAR(Norm(n), 1.0, 1e-9) << what;
                        EXPECT_GT(EngineFacetDot(n, Sub(v.xyz, centre)), -1e-9) << what << " normal turned inward";
                    }
                    EXPECT_EQ(s.facets.at(1).vertex[0], static_cast<int32_t>(s.facets.size()) + 1) << what;
                }
            }
        }
    }
}

// The sphere's facets as enginetool writes them (ASCII STL): closed, its volume within 2 % of
// 4000 pi / 3 by meshio, every facet normal of unit length and pointing out of the sphere, and
// read by gmsh without error.
TEST_P(EngineFacet, SphereFacetsJudgedByMeshioAndGmsh)
{
    const std::string stl = dir + "/s.stl";
    const std::string tool = std::string(TARKO_ENGINETOOL) + " " + GetParam().path + " facet sphere 10 --stl " + stl +
                             " > " + dir + "/tool.log 2>&1";
    ASSERT_EQ(std::system(tool.c_str()), 0);
    const std::string py = dir + "/judge.py";
    std::ofstream(py) << "import meshio, numpy as np, collections, sys\n"
                         "m = meshio.read(sys.argv[1])\n"
                         "p = m.points; t = m.cells_dict['triangle']\n"
                         "e = collections.Counter()\n"
                         "for a, b, c in t:\n"
                         "    for u, v in ((a, b), (b, c), (c, a)): e[(min(u, v), max(u, v))] += 1\n"
                         "assert all(n == 2 for n in e.values()), 'open mesh'\n"
                         "v = sum(np.dot(p[a], np.cross(p[b], p[c])) for a, b, c in t) / 6\n"
                         "want = 4000 * np.pi / 3\n"
                         "assert abs(v - want) < 0.02 * want, v\n"
                         "nrm = np.asarray(m.cell_data['facet_normals'][0])\n"
                         "assert np.allclose(np.linalg.norm(nrm, axis=1), 1, atol=1e-6), 'normals not unit'\n"
                         "cen = (p[t[:, 0]] + p[t[:, 1]] + p[t[:, 2]]) / 3\n"
                         "assert (np.sum(nrm * cen, axis=1) > 0).all(), 'normals not outward'\n";
    EXPECT_EQ(std::system(("/usr/bin/python3 " + py + " " + stl).c_str()), 0);
    EXPECT_EQ(std::system(("gmsh " + stl + " -0 -o " + dir + "/s.msh > " + dir + "/gmsh.log 2>&1").c_str()), 0);
}

// Hatch lines lie on their face; a hatch count of 0 draws none; the first engine adds its edges'
// polylines. Refused input (quality out of range, not a body or face, faces without program IDs)
// writes nothing and keeps the old facets.
TEST_P(EngineFacet, HatchLinesAndRefusals)
{
    const int32_t body = Shape("cylinder");
    ASSERT_TRUE(Facet(body, 10, 0, 0));
    auto lines = [](const FaceSet& s) {
        int32_t n = 0;
        for (const auto& [id, f] : s.facets) n += id != 1 && f.vertex[2] == 0;
        return n;
    };
    int32_t bare = 0;
    for (const auto& [id, s] : g_engine_facet_r.sets) bare += lines(s);
    EXPECT_EQ(bare == 0, GetParam().second);  // the first engine draws its edges
    ASSERT_TRUE(Facet(body, 10, 4, 2));
    int32_t hatched = 0;
    for (const auto& [face, id] : g_engine_facet_r.faces) {
        const FaceSet& s = g_engine_facet_r.sets.at(id);
        hatched += lines(s);
        for (const auto& [fid, f] : s.facets) {
            if (fid == 1 || f.vertex[2] != 0) continue;
            ASSERT_LT(f.vertex[0], f.vertex[1]);
            for (int32_t n = f.vertex[0]; n <= f.vertex[1]; ++n) {
                const SolidFacetVertexPayload& v = s.nodes.at(n);
                double uv[2], on[3];
                ASSERT_TRUE(Get<EngineFacetXYZtoUVFn>(SOLID_ORD_XYZ_TO_UV)(face, v.xyz, uv));
                ASSERT_TRUE(Get<EngineFacetUVtoXYZFn>(SOLID_ORD_UV_TO_XYZ)(face, uv, on));
                EXPECT_LT(Norm(Sub(v.xyz, on)), 1e-6);
            }
        }
    }
    EXPECT_GT(hatched, bare);

    const int32_t stores = g_engine_facet_r.stores;
    const auto before = g_engine_facet_r.sets;
    EXPECT_FALSE(Facet(body, 101, 1, 1));
    EXPECT_FALSE(Facet(body, -1, 1, 1));
    EXPECT_FALSE(Facet(body, std::numeric_limits<double>::quiet_NaN(), 1, 1));
    EXPECT_FALSE(Facet(0, 10, 1, 1));
    EXPECT_FALSE(Facet(g_engine_facet_r.edges.begin()->first, 10, 1, 1));
    // A copy without program IDs (both engines copy so): its facets would land in set 0.
    int32_t copy = 0;
    ASSERT_TRUE(Get<SolidCopyEntityFn>(SOLID_ORD_COPY_ENTITY)(&body, &copy, 1));
    EXPECT_FALSE(Facet(copy, 10, 1, 1));
    EXPECT_EQ(g_engine_facet_r.stores, stores);
    EXPECT_EQ(g_engine_facet_r.sets.size(), before.size());
    for (const auto& [id, s] : before) EXPECT_EQ(g_engine_facet_r.sets.at(id).facets.size(), s.facets.size());
}

// Edge polylines: a circle's points lie on it in model units, a straight edge gives its two ends,
// and too small a buffer or a bad handle fails.
TEST_P(EngineFacet, EdgePolylines)
{
    Shape("cylinder", 2.0);
    const auto curve = Get<FacetCurveFn>(SOLID_ORD_FACET_CURVE);
    std::vector<double> pts(3 * 675), params(675);
    int32_t circles = 0, straight = 0;
    for (const auto& [edge, id] : g_engine_facet_r.edges) {
        int32_t count = 0;
        const double value = GetParam().second ? 0.5 : 5.0;
        ASSERT_TRUE(curve(edge, value, 10.0, 675, pts.data(), params.data(), &count));
        ASSERT_GE(count, 2);
        const double r0 = std::hypot(pts[0], pts[1]);
        if (std::fabs(r0 - 5) < 1e-9 && std::fabs(pts[2] - pts[3 * count - 1]) < 1e-9 && count > 2) {
            ++circles;
            for (int32_t i = 0; i < count; ++i) EXPECT_NEAR(std::hypot(pts[3 * i], pts[3 * i + 1]), 5.0, 1e-9);
        } else if (count == 2) {
            ++straight;
            EXPECT_NEAR(std::fabs(pts[5] - pts[2]), 10.0, 1e-9);  // the seam, along the axis
        }
    }
    EXPECT_EQ(circles, 2);
    EXPECT_EQ(straight, 1);
    if (!GetParam().second) {
        // The kit's polyline of a circle at quality 0.5 needs more than 16 points: uniform samples,
        // steps of the angle along the radius (about 32) capped at the 16 allowed, ends included.
        for (const auto& [edge, id] : g_engine_facet_r.edges) {
            int32_t count = 0;
            ASSERT_TRUE(curve(edge, 0.5, 10.0, 16, pts.data(), nullptr, &count));
            if (count == 2) continue;
            EXPECT_EQ(count, 16);
            for (int32_t i = 0; i < count; ++i) EXPECT_NEAR(std::hypot(pts[3 * i], pts[3 * i + 1]), 5.0, 1e-9);
            EXPECT_LT(std::hypot(pts[0] - pts[45], pts[1] - pts[46]), 1e-9);  // a closed circle
        }
    }
    int32_t count = -1;
    EXPECT_FALSE(curve(0, 5.0, 10.0, 675, pts.data(), params.data(), &count));
    EXPECT_FALSE(curve(g_engine_facet_r.edges.begin()->first, 5.0, 10.0, 1, pts.data(), params.data(), &count));
    EXPECT_EQ(count, -1);
}

INSTANTIATE_TEST_SUITE_P(BothEngines, EngineFacet,
                         ::testing::Values(EngineFacetEngineCase{"First", TARKO_PARAENGINE, false},
                                           EngineFacetEngineCase{"Second", TARKO_ACISENGINE, true}),
                         [](const ::testing::TestParamInfo<EngineFacetEngineCase>& i) {
                             return std::string(i.param.name);
                         });

}  // namespace
