// Solids from Surfaces through the automation entry: the six faces of a unit box are sized,
// meshed and merged, sorted into one closed shell and filled with tetrahedra whose volumes add
// up to the box's; the faces' planar elements are gone afterwards.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "automation/api_lists.h"
#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "mesh/mesh_tet_cmd.h"
#include "mesh/mesh_tet_run.h"
#include "platform/cfb/cfb.h"
#include "tests/mesh/mesh_readback.h"
#include "tests/support/fixture_model.h"

namespace {

const char* kBox = R"(title "Box from surfaces"
material 1 E=2e11 nu=0.3 rho=7800
property 1 PLATE 1 0.002
property 2 SOLID 1
point 1 0 0 0
point 2 1 0 0
point 3 1 1 0
point 4 0 1 0
point 5 0 0 1
point 6 1 0 1
point 7 1 1 1
point 8 0 1 1
line 1 1 2 mesh=3 bias=1
line 2 2 3 mesh=3 bias=1
line 3 3 4 mesh=3 bias=1
line 4 4 1 mesh=3 bias=1
line 5 5 6 mesh=3 bias=1
line 6 6 7 mesh=3 bias=1
line 7 7 8 mesh=3 bias=1
line 8 8 5 mesh=3 bias=1
line 9 1 5 mesh=3 bias=1
line 10 2 6 mesh=3 bias=1
line 11 3 7 mesh=3 bias=1
line 12 4 8 mesh=3 bias=1
surface 1 0 1 2 3 4
surface 2 0 5 6 7 8
surface 3 0 1 10 5 9 rev=0011
surface 4 0 2 11 6 10 rev=0011
surface 5 0 3 12 7 11 rev=0011
surface 6 0 4 9 8 12 rev=0011
)";

double TetVolume(const MeshSnapshot& m, const ElementRecord& e)
{
    const NodeRecord &a = m.nodes.at(e.node[0]), &b = m.nodes.at(e.node[1]), &c = m.nodes.at(e.node[2]),
                     &d = m.nodes.at(e.node[4]);
    const double u[3] = {b.x - a.x, b.y - a.y, b.z - a.z}, v[3] = {c.x - a.x, c.y - a.y, c.z - a.z},
                 w[3] = {d.x - a.x, d.y - a.y, d.z - a.z};
    return (u[0] * (v[1] * w[2] - v[2] * w[1]) - u[1] * (v[0] * w[2] - v[2] * w[0]) +
            u[2] * (v[0] * w[1] - v[1] * w[0])) /
           6.0;
}

TEST(TetMeshSurfaces, TheSixFacesOfABoxAreMeshedAndFilled)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(kBox, dir.File("box.mod")), "");
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("box.mod").c_str(), &s));
    for (int32_t id = 1; id <= 6; id++) IdList_Add(DBT_SCRIPT_LIST, 3, id);
    EXPECT_EQ(MeshSolidFromSurf(3, 2), -1);
    const MeshSnapshot m = MeshTest_Read();
    Mesh_FreeMesherLibraries();
    ModelDirect_Reset();
    Cfb_Reset();
    double total = 0, smallest = 1e300;
    int32_t tets = 0, others = 0;
    for (const auto& [id, e] : m.elements) {
        if (e.topology != TOPO_TETRA10) {
            others++;
            continue;
        }
        tets++;
        EXPECT_EQ(e.property, 2);
        const double v = TetVolume(m, e);
        smallest = std::min(smallest, v);
        total += v;
    }
    EXPECT_GT(tets, 0);
    EXPECT_EQ(others, 0) << "the faces' elements are deleted after the run";
    EXPECT_GT(smallest, 0);
    EXPECT_NEAR(total, 1.0, 1e-9);
}

}  // namespace

#include <cstring>
#include <fstream>

#include "tests/support/tarko_child.h"

namespace {

// The same box meshed from the menu, headless: the program file picks the six surfaces, accepts
// the sizing and answers dialog 283 with the solid property; the saved tetrahedra, written as a
// format-2 file, pass meshqa.
const char* kMeshTetSurfacesProgram = R"($ tetrahedra from surfaces
{SGO}<@11701>1<@11702>6<OK>#OPT(N)<@19507>2<OK>
{FS}
#ECHO(tet mesh done)
)";

TEST(TetMeshSurfacesProgram, SolidsFromSurfacesFromTheMenuGiveAMeshThatMeshqaPasses)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(kBox, dir.File("box.mod")), "");
    std::ofstream(dir.File("tet_from_surfaces.prg")) << kMeshTetSurfacesProgram;
    const TarkoRun run = RunTarko(dir.path, {"box.mod", "-P", "tet_from_surfaces.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("tet mesh done"), std::string::npos) << run.out;
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("box.mod").c_str(), &s));
    const MeshSnapshot m = MeshTest_Read();
    ModelDirect_Reset();
    Cfb_Reset();
    size_t tets = 0;
    double total = 0;
    const std::string msh = dir.File("box.msh");
    {
        std::ofstream f(msh);
        f << "$MeshFormat\n2.2 0 8\n$EndMeshFormat\n$Nodes\n" << m.nodes.size() << "\n";
        for (const auto& [id, n] : m.nodes) f << id << " " << n.x << " " << n.y << " " << n.z << "\n";
        for (const auto& [id, e] : m.elements) tets += e.topology == TOPO_TETRA10 || e.topology == TOPO_TETRA4;
        f << "$EndNodes\n$Elements\n" << tets << "\n";
        for (const auto& [id, e] : m.elements) {
            if (e.topology != TOPO_TETRA10 && e.topology != TOPO_TETRA4) continue;
            total += TetVolume(m, e);
            f << id << " 4 2 0 1 " << e.node[0] << " " << e.node[1] << " " << e.node[2] << " " << e.node[4] << "\n";
        }
        f << "$EndElements\n";
    }
    ASSERT_GT(tets, 0u);
    EXPECT_NEAR(total, 1.0, 1e-9);
    const std::string qa = MeshTest_Shell(std::string(TARKO_BINARY_DIR) + "/tools/meshqa " + msh);
    EXPECT_EQ(MeshTest_Figure(qa, "tets"), static_cast<double>(tets)) << qa;
    EXPECT_EQ(MeshTest_Figure(qa, "negative_volumes"), 0) << qa;
    EXPECT_EQ(MeshTest_Figure(qa, "slivers"), 0) << qa;
    EXPECT_GT(MeshTest_Figure(qa, "min_dihedral"), 5.0) << qa;
}

}  // namespace

namespace {

// An outside shell: gmsh's triangulated sphere, turned into a model by msh2fixture.py and dbtool,
// filled by meshdemo's elements mode and measured by meshqa.
TEST(TetMeshDemo, AnOutsideSphereShellIsFilledAndPassesMeshqa)
{
    if (std::system("command -v gmsh >/dev/null 2>&1") != 0) GTEST_SKIP() << "gmsh not installed";
    TempFolder dir;
    std::ofstream(dir.File("s.geo")) << "SetFactory(\"OpenCASCADE\");\nSphere(1) = {0,0,0,1};\n"
                                        "Mesh.CharacteristicLengthMax = 0.3;\n";
    const std::string bin = TARKO_BINARY_DIR, src = TARKO_SOURCE_DIR;
    MeshTest_Shell("gmsh " + dir.File("s.geo") + " -2 -format msh2 -o " + dir.File("s.msh") + " >/dev/null 2>&1");
    MeshTest_Shell("/usr/bin/python3 " + src + "/tools/peers/msh2fixture.py " + dir.File("s.msh") + " -o " +
                   dir.File("s.txt") + " --skip-unsupported");
    MeshTest_Shell(bin + "/tools/dbtool load " + dir.File("s.mod") + " " + dir.File("s.txt") + " >/dev/null 2>&1");
    const std::string log = MeshTest_Shell(bin + "/tools/meshdemo --tet-elements " + dir.File("s.mod") + " " +
                                           dir.File("out.msh") + " 2>&1");
    const std::string qa = MeshTest_Shell(bin + "/tools/meshqa " + dir.File("out.msh"));
    EXPECT_GT(MeshTest_Figure(qa, "tets"), 100) << log << qa;
    EXPECT_EQ(MeshTest_Figure(qa, "negative_volumes"), 0) << qa;
    EXPECT_EQ(MeshTest_Figure(qa, "slivers"), 0) << qa;
    // The run's ten-node tetrahedra are written as such, every node of the file in one of them and
    // every midside node halfway along its edge (the sphere's midsides on its faces excepted).
    const std::string judged = MeshTest_Shell(
        "/usr/bin/python3 -c \"import sys, meshio, numpy as np\n"
        "m = meshio.read(sys.argv[1]); t = np.concatenate([c.data for c in m.cells if c.type == 'tetra10'])\n"
        "p = m.points; unused = len(p) - len(np.unique(t))\n"
        "ends = [(0, 1), (1, 2), (2, 0), (0, 3), (1, 3), (2, 3)]\n"
        "off = max(np.linalg.norm(p[t[:, 4 + k]] - (p[t[:, a]] + p[t[:, b]]) / 2, axis=1).max() "
        "for k, (a, b) in enumerate(ends))\n"
        "print(len(t), unused, '%.6g' % off)\" " +
        dir.File("out.msh"));
    long tets10 = -1, unused = -1;
    double off = -1;
    ASSERT_EQ(std::sscanf(judged.c_str(), "%ld %ld %lf", &tets10, &unused, &off), 3) << judged;
    EXPECT_EQ(tets10, static_cast<long>(MeshTest_Figure(qa, "tets"))) << judged;
    EXPECT_EQ(unused, 0) << judged;
    EXPECT_LT(off, 0.05) << judged;
}

}  // namespace

#include <cstdlib>

#include "core/model_header.h"
#include "core/records/solid_record.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/engine_table.h"

namespace {

// A stand-in engine whose one body is bounded by the box's six surfaces.
constexpr int32_t BODY = 77;
bool FaceList(int32_t handle, int32_t* count, int32_t** list)
{
    if (handle != BODY) return false;
    *count = 6;
    *list = static_cast<int32_t*>(std::malloc(6 * sizeof(int32_t)));
    for (int32_t k = 0; k < 6; k++) (*list)[k] = k + 1;
    return true;
}
int32_t BodyUsing(int32_t) { return 1; }

TEST(TetMeshSolids, TheModelsOnlySolidIsMeshedWithoutASelection)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(kBox, dir.File("solid.mod")), "");
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("solid.mod").c_str(), &s));
    static SolidEngine engine{};
    engine.free = std::free;
    engine.getFaceList = FaceList;
    engine.getBodyUsing = BodyUsing;
    Kernel_ResetEngines();
    Kernel_RegisterEngine(0, &engine);
    SolidRecord r{};
    r.bodyHandle = BODY;
    int32_t id = 1;
    ASSERT_TRUE(Db_Write(id, &r));
    ASSERT_EQ(Db_Header()->recordCount[DBT_SOLID], 1);
    EXPECT_EQ(MeshSolid(0, 2), -1);  // no list: the only solid is taken
    const MeshSnapshot m = MeshTest_Read();
    Mesh_FreeMesherLibraries();
    Kernel_ResetEngines();
    ModelDirect_Reset();
    Cfb_Reset();
    double total = 0;
    int32_t tets = 0;
    for (const auto& [eid, e] : m.elements) {
        if (e.topology != TOPO_TETRA10) continue;
        tets++;
        EXPECT_EQ(e.attachTo, 1) << "linked to the solid";
        total += TetVolume(m, e);
    }
    EXPECT_GT(tets, 0);
    EXPECT_NEAR(total, 1.0, 1e-9);
}

}  // namespace

namespace {

// The box without its properties, with or without its material.
std::string TmsBox(bool material)
{
    std::string box = kBox;
    for (const char* line : {"property 1 PLATE 1 0.002\n", "property 2 SOLID 1\n"}) box.erase(box.find(line), std::strlen(line));
    if (!material) box.erase(box.find("material 1 "), box.find('\n', box.find("material 1 ")) + 1 - box.find("material 1 "));
    return box;
}

std::string TmsDump(const TempFolder& dir)
{
    return RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"dump", "box.mod", "--entities"}).out;
}

// The run's own preferences: with noUndo, Undo Levels 0.
TarkoRunOptions TmsUndoLevels(const TempFolder& dir, bool noUndo)
{
    TarkoRunOptions options;
    if (!noUndo) return options;
    std::filesystem::create_directories(dir.File("config/tarko"));
    std::ofstream(dir.File("config/tarko/TARKO.INI")) << "[TARKO]\nUndoLevels=0\n";
    options.env.push_back({"XDG_CONFIG_HOME", dir.File("config")});
    return options;
}

}  // namespace

// A run that must make its solid property: with a material in the model (none active) it takes
// it without asking; with none, the material dialog comes first, and cancelling it leaves the
// model as it was, said "Command Cancelled".
TEST(TetMeshSolidsProgram, ANewSolidPropertyTakesTheModelsMaterialOrAsksForOneBeforeAnythingChanges)
{
    {
        SCOPED_TRACE("material 1, not active");
        TempFolder dir;
        ASSERT_EQ(BuildModelFromText(TmsBox(true), dir.File("box.mod")), "");
        std::ofstream(dir.File("run.prg")) << "{SGO}<@11701>1<@11702>6<OK>#OPT(N)<OK>\n{FS}\n#ECHO(tet mesh done)\n";
        const TarkoRun run = RunTarko(dir.path, {"box.mod", "-P", "run.prg"});
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(run.out.find("Define Isotropic Material"), std::string::npos) << run.out;
        const std::string dump = TmsDump(dir);
        EXPECT_NE(dump.find("property 1 SOLID 1\n"), std::string::npos) << dump;
        EXPECT_EQ(dump.find("material 2 "), std::string::npos) << dump;
        EXPECT_NE(dump.find("element "), std::string::npos) << dump;
    }
    // A Cancel in any dialog of the run takes back what the run made before it, and the program
    // file goes on with its next command.
    const struct {
        const char* name;
        bool material;       // the model holds material 1
        const char* answers;  // after the solids are selected
        bool noUndo = false;  // Preferences Undo Levels 0: no journal to roll the run back
    } cancels[] = {
        {"no material, the material dialog cancelled", false, "<ESC>"},
        {"no material, one made, Automesh Solids cancelled", false,
         "<@11401>Steel<@11300>200000<@11306>0.3<OK>#OPT(N)<ESC>"},
        {"material 1, the property made, Automesh Solids cancelled", true, "#OPT(N)<ESC>"},
        {"no undo levels, a material made, Automesh Solids cancelled", false,
         "<@11401>Steel<@11300>200000<@11306>0.3<OK>#OPT(N)<ESC>", true},
        {"no undo levels, the property made, Automesh Solids cancelled", true, "#OPT(N)<ESC>", true},
    };
    for (const auto& c : cancels) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        ASSERT_EQ(BuildModelFromText(TmsBox(c.material), dir.File("box.mod")), "");
        const std::string before = TmsDump(dir);
        std::ofstream(dir.File("run.prg")) << "{SGO}<@11701>1<@11702>6<OK>" << c.answers << "\n{FS}\n#ECHO(tet mesh done)\n";
        const TarkoRun run = RunTarko(dir.path, {"box.mod", "-P", "run.prg"}, "", TmsUndoLevels(dir, c.noUndo));
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("Command Cancelled. Nothing was Created or Changed."), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("Computing Mesh Sizes"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("can not be executed while you are in another command"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("Saving Database..."), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("tet mesh done"), std::string::npos) << run.out;
        EXPECT_EQ(TmsDump(dir), before);
    }
    // The same on a solid (a block made first) through Mesh Geometry Solids and HexMesh Solids,
    // whichever of their dialogs is cancelled, the first one too: said once, nothing kept.
    const struct {
        const char* name;
        const char* command;
        int model;            // 0 no material, 1 material 1, 2 material 1 and a solid property
        const char* answers;
        bool noUndo = false;  // Preferences Undo Levels 0
        bool sizesAskedAgain = false;  // the sizes computed went too: the next run asks for them
    } solidCancels[] = {
        {"tet, material 1, the sizes dialog cancelled", "{~1340}", 1, "<ESC>"},
        {"tet, a solid property, the sizes dialog cancelled", "{~1340}", 2, "<ESC>"},
        {"tet, a solid property, the options dialog cancelled", "{~1340}", 2, "<@10501>5<OK><ESC>"},
        {"hex, no material, the material dialog cancelled", "{~1384}", 0, "<ESC>"},
        {"hex, no material, one made, the options dialog cancelled", "{~1384}", 0,
         "<@11401>Steel<@11300>200000<@11306>0.3<OK><ESC>"},
        {"hex, material 1, the options dialog cancelled", "{~1384}", 1, "<ESC>"},
        {"no undo levels, tet, a material made, the sizes dialog cancelled", "{~1340}", 0,
         "<@11401>Steel<@11300>200000<@11306>0.3<OK><ESC>", true},
        {"no undo levels, hex, a material made, the options dialog cancelled", "{~1384}", 0,
         "<@11401>Steel<@11300>200000<@11306>0.3<OK><ESC>", true},
        {"no undo levels, tet, a material made, sizes computed, the options dialog cancelled", "{~1340}", 0,
         "<@11401>Steel<@11300>200000<@11306>0.3<OK><@10501>5<OK><ESC>", true, true},
    };
    for (const auto& c : solidCancels) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        std::string model = TmsBox(c.model > 0);
        if (c.model == 2) model += "property 2 SOLID 1\n";
        ASSERT_EQ(BuildModelFromText(model, dir.File("box.mod")), "");
        std::ofstream(dir.File("run.prg")) << "#DELAY(1)\n{ESP}<@14002><SP><@10501>4<@10502>3<@10503>2<OK>\n"
                                           << c.command << c.answers << "\n{FS}\n#ECHO(solid mesh done)\n";
        const TarkoRun run = RunTarko(dir.path, {"box.mod", "-P", "run.prg"}, "", TmsUndoLevels(dir, c.noUndo));
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        const std::string said = "Command Cancelled. Nothing was Created or Changed.";
        const size_t at = run.out.find(said);
        EXPECT_NE(at, std::string::npos) << run.out;
        EXPECT_EQ(run.out.find(said, at + 1), std::string::npos) << "said once\n" << run.out;
        EXPECT_NE(run.out.find("solid mesh done"), std::string::npos) << run.out;
        const std::string dump = TmsDump(dir);
        int materials = 0, properties = 0;
        for (size_t k = dump.find("\nmaterial "); k != std::string::npos; k = dump.find("\nmaterial ", k + 1)) ++materials;
        for (size_t k = dump.find("\nproperty "); k != std::string::npos; k = dump.find("\nproperty ", k + 1)) ++properties;
        EXPECT_EQ(materials, c.model > 0 ? 1 : 0) << dump;
        EXPECT_EQ(properties, c.model == 2 ? 1 : 0) << dump;
        EXPECT_EQ(dump.find("element "), std::string::npos) << dump;
        if (!c.sizesAskedAgain) continue;
        // A new run on the saved model: its Esc cancels the sizes dialog, not the options dialog
        // that a model left with sizes would go on to.
        std::ofstream(dir.File("again.prg")) << c.command << "<@11401>Steel<@11300>200000<@11306>0.3<OK><ESC>\n{FS}\n";
        const TarkoRun again = RunTarko(dir.path, {"box.mod", "-P", "again.prg"}, "", TmsUndoLevels(dir, c.noUndo));
        ASSERT_EQ(again.status, 0) << again.out << again.err;
        EXPECT_NE(again.out.find(said), std::string::npos) << again.out;
        EXPECT_EQ(again.out.find("no input left"), std::string::npos) << again.out;
        EXPECT_EQ(again.out.find("Computing Mesh Sizes"), std::string::npos) << again.out;
    }
}

// A run cancelled after it made a material or property takes back what it made and leaves Undo
// and Redo as they were, as a command that changes no model data does with the solid engine
// loaded: the step undone before it is redone, and the step below it undone again.
TEST(MeshTetSurfaces, RunsTakenBackAndCommandsThatChangeNothingKeepUndoAndRedo)
{
    const struct {
        const char* name;
        int model;           // 0 no material, 1 material 1; -1 no material and no run
        const char* before;  // what the run needs first
        const char* run;
    } cases[] = {
        {"from surfaces, a material made, Automesh Solids cancelled", 0, "",
         "{SGO}<@11701>1<@11702>6<OK><@11401>Steel<@11300>200000<@11306>0.3<OK>#OPT(N)<ESC>"},
        {"from surfaces, the property made, Automesh Solids cancelled", 1, "", "{SGO}<@11701>1<@11702>6<OK>#OPT(N)<ESC>"},
        {"tet, the property made, the sizes dialog cancelled", 1, "{ESP}<@14002><SP><@10501>4<@10502>3<@10503>2<OK>\n",
         "{~1340}<ESC>"},
        {"hex, a material made, the options dialog cancelled", 0, "{ESP}<@14002><SP><@10501>4<@10502>3<@10503>2<OK>\n",
         "{~1384}<@11401>Steel<@11300>200000<@11306>0.3<OK><ESC>"},
        // with the solid engine loaded, commands that change no model data take no step either
        {"a view chosen and the messages saved", -1, "{ESP}<@14002><SP><@10501>4<@10502>3<@10503>2<OK>\n",
         "{VS}<OK>\n{~1014}msgs.txt<OK>"},
        // the solid engine started by a command cancelled keeps the steps before it
        {"the solid engine started by a primitive cancelled", -1, "", "{ESP}<ESC>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        ASSERT_EQ(BuildModelFromText(TmsBox(c.model > 0), dir.File("box.mod")), "");
        std::ofstream(dir.File("run.prg")) << "#DELAY(1)\n" << c.before << "{~1851}<@11500>1<@11401>G<OK>\n{TU}\n"
                                           << c.run << "\n{TR}\n{TU}\n{FS}\n#ECHO(run done)\n";
        const TarkoRun run = RunTarko(dir.path, {"box.mod", "-P", "run.prg"});
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        if (c.model >= 0)
            EXPECT_NE(run.out.find("Command Cancelled. Nothing was Created or Changed."), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("Redoing Group Set"), std::string::npos) << run.out;
        const size_t undo = run.out.find("Undoing Group Set");
        ASSERT_NE(undo, std::string::npos) << run.out;
        EXPECT_NE(run.out.find("Undoing Group Set", undo + 1), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("Undoing Mesh"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("Nothing to "), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("run done"), std::string::npos) << run.out;
        const std::string dump = TmsDump(dir);
        EXPECT_EQ(dump.find("\nmaterial 2 "), std::string::npos) << dump;
        EXPECT_EQ(dump.find("element "), std::string::npos) << dump;
        EXPECT_EQ(dump.find("\ngroup 1 "), std::string::npos) << dump;
    }
}
