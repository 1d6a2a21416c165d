// Section cuts and isosurfaces of gmsh-made 10 x 10 x 10 blocks of hexahedra, wedges and
// tetrahedra with the nodal field f = x + 2y + 3z: the cut at z = 3.3 covers the block's cross
// section of area 100 with every vertex on the plane carrying the field's level there, and the
// isosurface f = 15 lies on its value with the area of the plane x + 2y + 3z = 15 inside the block;
// gmsh's CutPlane, Isosurface and Integrate plugins on the same mesh and field agree with the
// cut's area and integral of f and with the isosurface's area.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <fstream>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/model_header.h"
#include "core/records/node_record.h"
#include "core/records/output_record.h"
#include "core/records/view_record.h"
#include "core/settings.h"
#include "platform/cfb/cfb.h"
#include "render_gl/gl_cut.h"
#include "render_gl/gl_model_cache.h"
#include "results/output_store.h"
#include "views/view_draw_state.h"
#include "views/view_record_ops.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

struct BlockCase {
    const char* name;
    const char* geo;
};
const BlockCase kBlocks[] = {
    {"hex", "Point(1) = {0, 0, 0};\nl[] = Extrude {10, 0, 0} {Point{1}; Layers{5};};\n"
            "s[] = Extrude {0, 10, 0} {Curve{l[1]}; Layers{5}; Recombine;};\n"
            "v[] = Extrude {0, 0, 10} {Surface{s[1]}; Layers{4}; Recombine;};\nPhysical Volume(\"v\") = {v[1]};\n"},
    {"wedge", "SetFactory(\"OpenCASCADE\");\nRectangle(1) = {0, 0, 0, 10, 10};\nMesh.MeshSizeMax = 3;\n"
              "e[] = Extrude {0, 0, 10} {Surface{1}; Layers{4};};\nPhysical Volume(\"v\") = {e[1]};\n"},
    {"tet", "SetFactory(\"OpenCASCADE\");\nBox(1) = {0, 0, 0, 10, 10, 10};\nMesh.MeshSizeMax = 3;\n"
            "Physical Volume(\"v\") = {1};\n"},
};

class GlCutMesh : public ::testing::TestWithParam<BlockCase> {
protected:
    TempFolder dir;
    ViewRecord view{};
    ViewDrawState ds{};

    void SetUp() override { Core_ResetSettings(); }
    void TearDown() override
    {
        Gl_FreeModelCache();
        Core_ResetSettings();
        ModelDirect_Reset();
        Msg_Reset();
        Cfb_Reset();
    }
    void Open(const std::string& fixture)
    {
        ASSERT_EQ(BuildModelFromFixtureFile(fixture, dir.File("m.mod")), "");
        ModelDirect_Reset();
        Cfb_Reset();
        Msg_Reset();
        IdList_Reset();
        Db_RegisterAllRecordSizes();
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.path.c_str(), 200));
        DbCacheSettings settings;
        ASSERT_TRUE(ModelDirect_Open(dir.File("m.mod").c_str(), &settings));
    }
};

// Sum of the triangle areas, and the largest distance of a vertex from f = value (or z = value).
void Measure(bool iso, double value, double* area, double* off, double* levelOff, double lo, double hi)
{
    const GlFloatTable& t = *Gl_TriangleList();
    *area = *off = *levelOff = 0.0;
    for (int64_t i = 0; i + GL_TRI_VERTEX_FLOATS <= t.count; i += GL_TRI_VERTEX_FLOATS) {
        const float* v = t.data + i;
        if (i % (3 * GL_TRI_VERTEX_FLOATS) == 0)
            *area += 0.5 * std::sqrt(double(v[3]) * v[3] + double(v[4]) * v[4] + double(v[5]) * v[5]);
        const double f = double(v[0]) + 2.0 * v[1] + 3.0 * v[2];
        *off = std::max(*off, std::fabs((iso ? f : v[2]) - value));
        *levelOff = std::max(*levelOff, std::fabs(v[6] - (f - lo) / (hi - lo) * 1000.0));
    }
}

// Integral of f = x + 2y + 3z over the triangles (exact for the linear field: area times the
// mean of the corner values).
double IntegralOfField()
{
    const GlFloatTable& t = *Gl_TriangleList();
    double sum = 0.0;
    for (int64_t i = 0; i + 3 * GL_TRI_VERTEX_FLOATS <= t.count; i += 3 * GL_TRI_VERTEX_FLOATS) {
        const float* v = t.data + i;
        const double area = 0.5 * std::sqrt(double(v[3]) * v[3] + double(v[4]) * v[4] + double(v[5]) * v[5]);
        double mean = 0.0;
        for (int k = 0; k < 3; k++) {
            const float* p = v + k * GL_TRI_VERTEX_FLOATS;
            mean += (double(p[0]) + 2.0 * p[1] + 3.0 * p[2]) / 3.0;
        }
        sum += area * mean;
    }
    return sum;
}

// gmsh's answers on the same mesh and field: the integral of f and the area of the cut z = 3.3,
// and the area of the isosurface f = 15 (views of f and of 1 cut, then integrated).
bool GmshPlugins(const std::string& dir, const std::string& nodeData, double* cutIntegral, double* cutArea,
                 double* isoArea)
{
    std::ofstream(dir + "/d.msh") << "$MeshFormat\n2.2 0 8\n$EndMeshFormat\n" << nodeData;
    std::ofstream(dir + "/plugins.geo")
        << "Merge \"m.msh\";\nMerge \"d.msh\";\n"
           "Plugin(CutPlane).A = 0; Plugin(CutPlane).B = 0; Plugin(CutPlane).C = 1; Plugin(CutPlane).D = -3.3;\n"
           "Plugin(CutPlane).View = 0; Plugin(CutPlane).Run;\nPlugin(CutPlane).View = 1; Plugin(CutPlane).Run;\n"
           "Plugin(Isosurface).Value = 15; Plugin(Isosurface).View = 0; Plugin(Isosurface).OtherView = 1;\n"
           "Plugin(Isosurface).Run;\n"
           "For k In {2:4}\n  Plugin(Integrate).View = k; Plugin(Integrate).Run;\nEndFor\n"
           "Save View[5] \"i0.pos\";\nSave View[6] \"i1.pos\";\nSave View[7] \"i2.pos\";\n";
    const TarkoRun run = RunBuiltProgram("/usr/bin/gmsh", dir, {"plugins.geo", "-parse_and_exit", "-v", "1"});
    if (run.status != 0) return false;
    double* out[3] = {cutIntegral, cutArea, isoArea};
    for (int k = 0; k < 3; k++) {
        std::ifstream in(dir + "/i" + std::to_string(k) + ".pos");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t brace = text.find("){");
        if (brace == std::string::npos) return false;
        *out[k] = std::strtod(text.c_str() + brace + 2, nullptr);
    }
    return true;
}

TEST_P(GlCutMesh, CutAndIsoSurfaceOfTheLinearField)
{
    std::ofstream(dir.File("m.geo")) << GetParam().geo;
    const TarkoRun gmsh = RunBuiltProgram("/usr/bin/gmsh", dir.path, {"-3", "m.geo", "-o", "m.msh", "-v", "1"});
    ASSERT_EQ(gmsh.status, 0) << gmsh.out << gmsh.err;
    const std::string src = TARKO_SOURCE_DIR;
    const TarkoRun conv =
        RunBuiltProgram("/usr/bin/python3", dir.path, {src + "/tools/peers/msh2fixture.py", "m.msh", "-o", "m.txt"});
    ASSERT_EQ(conv.status, 0) << conv.err;
    Open(dir.File("m.txt"));

    const int32_t set = Out_CreateSet(0, 0, 0.0, "s");
    ASSERT_GT(set, 0);
    const int32_t data = Out_CreateVectorOfKind(set, 1000, 0, OUT_KIND_NODAL, "f");
    ASSERT_NE(data, 0);
    int32_t id = 0;
    NodeRecord n{};
    std::string fValues, ones;
    int32_t nodes = 0;
    while (Db_ReadNext(&id, &n)) {
        const double f = n.x + 2 * n.y + 3 * n.z;
        ASSERT_TRUE(Out_PutValueRange(1, id, data, &f));
        char line[64];
        std::snprintf(line, sizeof line, "%d %.17g\n", id, f);
        fValues += line;
        ones += std::to_string(id) + " 1\n";
        nodes++;
    }
    auto nodeData = [&](const char* name, const std::string& values) {
        return std::string("$NodeData\n1\n\"") + name + "\"\n1\n0.0\n3\n0\n1\n" + std::to_string(nodes) + "\n" +
               values + "$EndNodeData\n";
    };
    double gmshIntegral = 0, gmshCut = 0, gmshIso = 0;
    ASSERT_TRUE(
        GmshPlugins(dir.path, nodeData("f", fValues) + nodeData("one", ones), &gmshIntegral, &gmshCut, &gmshIso));
    OutputVectorRecord r{};
    ASSERT_TRUE(Out_ReadVector(set, 1000, &r));
    r.entityKind = OUT_KIND_NODAL;
    ASSERT_TRUE(Out_FinishVector(set, 1000, true, &r));

    View_InitDefault(&view, 0);
    view.show_all_layers = 1;
    view.output_set = set;
    view.contour_vector = 1000;
    view.contour_style = CONTOUR_STYLE_SECTION_CUT;
    view.section_normal[0] = 0, view.section_normal[1] = 0, view.section_normal[2] = 1;
    ds.view = &view;
    ds.viewId = 1;
    ds.frameFactor = 1.0;
    ASSERT_TRUE(Gl_BuildNodeTable(&ds));
    ASSERT_TRUE(Gl_BuildElementTable(&ds));

    Gl_PrepareSectionCut(&ds);
    view.contour_level_values[0] = 60.0, view.contour_level_values[11] = 0.0;
    Gl_DrawSectionCut(&ds, 3.3, 1.0);
    double area = 0, off = 0, levelOff = 0;
    Measure(false, 3.3, &area, &off, &levelOff, 0.0, 60.0);
    EXPECT_NEAR(area, 100.0, 1e-4);
    EXPECT_LT(off, 3.3e-6);
    EXPECT_LT(levelOff, 1e-2);
    EXPECT_NEAR(area, gmshCut, 1e-4 * gmshCut);
    EXPECT_NEAR(IntegralOfField(), gmshIntegral, 1e-4 * gmshIntegral);

    // f = 15: the plane x + 2y + 3z = 15 meets the axes at 15, 7.5 and 5.
    Gl_PrepareIsoSurface(&ds, 1000);
    EXPECT_DOUBLE_EQ(view.contour_level_values[11], 0.0);
    EXPECT_DOUBLE_EQ(view.contour_level_values[0], 60.0);
    Gl_DrawIsoSurface(&ds, 15.0);
    Measure(true, 15.0, &area, &off, &levelOff, 0.0, 60.0);
    EXPECT_LT(off, 1e-5 * 15.0);
    EXPECT_LT(levelOff, 1e-2);
    // The plane cut by the block [0, 10]^3: clip its triangle (15, 0, 0), (0, 7.5, 0), (0, 0, 5)
    // at x = 10: the corner beyond x = 10 is the small triangle with legs scaled by 5/15.
    const double a = 15, b = 7.5, c = 5;
    const double whole = 0.5 * std::sqrt(a * a * b * b + b * b * c * c + c * c * a * a);
    const double beyond = whole * (5.0 / 15.0) * (5.0 / 15.0);
    EXPECT_NEAR(area, whole - beyond, 1e-4 * whole);
    EXPECT_NEAR(area, gmshIso, 1e-4 * gmshIso);
}

INSTANTIATE_TEST_SUITE_P(Gmsh, GlCutMesh, ::testing::ValuesIn(kBlocks),
                         [](const ::testing::TestParamInfo<BlockCase>& i) { return std::string(i.param.name); });

}  // namespace
