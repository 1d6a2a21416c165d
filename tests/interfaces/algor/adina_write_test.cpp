// The ADINA input file writer, which no command offers, driven through its entry: the file and the
// load sets answered in process, dialog 253 run for real with typed keys. The file holds the program
// cards, banner, nodes, groups with their element data and pressures, boundaries and load cases;
// Cancel in the dialog leaves an existing file as it was; elements without property, plies of no
// thickness and loads on geometry are reported; a table of the record edge cases.
#include <string>
#include <vector>

#include "core/analysis_codes.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "interfaces/adina/adina_writer.h"
#include "interfaces/adina/cmd/adina_dialogs.h"
#include "platform/win/win_backend.h"
#include "platform/win/win_defs.h"
#include "tests/interfaces/algor/algor_fixture.h"
#include "tests/support/tarko_child.h"

namespace {

void AdinaType(const char* text)
{
    for (const char* p = text; *p; ++p) {
        const char c = *p;
        if (c >= 'a' && c <= 'z') WinNull_InputKeystroke(static_cast<uint32_t>(c - 32), 0);
        else if (c >= 'A' && c <= 'Z') WinNull_InputKeystroke(static_cast<uint32_t>(c), WINKEY_SHIFT);
        else if (c >= '0' && c <= '9') WinNull_InputKeystroke(static_cast<uint32_t>(c), 0);
        else if (c == ' ') WinNull_InputKeystroke(VK_SPACE, 0);
        else WinNull_InputChar(static_cast<unsigned char>(c));
    }
}

struct AdinaAnswers {
    std::string keys;  // typed into dialog 253 before Enter; "\x1b" alone cancels it
    std::vector<int32_t> loadSets;
    std::string path;
};
AdinaAnswers& AdinaAsk()
{
    static AdinaAnswers a;
    return a;
}

class AdinaWriteTest : public AlgorWriteTest {
protected:
    std::string ModelText() override
    {
        return "material 1 E=210000 nu=0.3 rho=7.85e-09 title=\"Steel\"\n"
               "property 1 ROD 1 2.5\nproperty 2 PLATE 1 0.5\nproperty 3 SOLID 1\nproperty 4 PLATE 1 0.75\n"
               "node 1 0 0 0\nnode 2 1 0 0\nnode 3 1 1 0\nnode 4 0 1 0\nnode 5 0 0 1\n"
               "element 1 ROD Line2 1 1 2\nelement 2 PLATE Quad4 2 1 2 3 4\n"
               "element 3 SOLID Tetra4 3 1 2 4 5\nelement 4 PLATE Quad4 4 1 2 3 4\n"
               "element 5 PLATE Quad4 2 1 2 3 4\n"
               "constraintset 1 title=\"Base\"\nconstraint 1 1 101000\n"
               "loadset 1 title=\"Pull\"\nload 1 force 3 10 0 -5\n";
    }
    void SetUp() override
    {
        AlgorWriteTest::SetUp();
        AdinaWriter_Reset();
        Adina_SetClock([] { return static_cast<time_t>(0); });
        AdinaAsk() = AdinaAnswers{};
        AdinaAsk().path = dir + "/model.in";
        IfacePromptHooks prompts{};
        prompts.chooseFile = [](HWND, char* path, const char*, int32_t, int32_t, int32_t, uint32_t, int32_t*,
                                bool* append) {
            std::snprintf(path, 260, "%s", AdinaAsk().path.c_str());
            *append = false;
            return true;
        };
        prompts.runDialog = [](HWND owner, int32_t id) -> intptr_t {
            if (id != ADINA_IDD_OPTIONS) return IDCANCEL;
            if (AdinaAsk().keys == "\x1b") {
                WinNull_InputKeystroke(VK_ESCAPE, 0);
            } else {
                AdinaType(AdinaAsk().keys.c_str());
                WinNull_InputKeystroke(VK_RETURN, 0);
            }
            return Adina_OptionsDialog(owner);
        };
        prompts.selectEntities = [](HWND, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                    int32_t bitsType, int32_t bitsSet, int32_t, int32_t) {
            int32_t n = 0;
            for (int32_t s : AdinaAsk().loadSets) n += IdList_Add(bitsType, bitsSet, s) ? 1 : 0;
            return n;
        };
        IfacePrompt_InstallHooks(prompts);
    }
    void TearDown() override
    {
        AdinaWriter_Reset();
        AlgorWriteTest::TearDown();
    }
    std::string Write(int32_t analysisType, const std::string& keys, std::vector<int32_t> sets = {1})
    {
        AdinaAsk().keys = keys;
        AdinaAsk().loadSets = std::move(sets);
        uint8_t changed = 0;
        Adina_WriteDeck(analysisType, &changed);
        return Read(AdinaAsk().path);
    }
    // The whole file of a state, without dialogs.
    std::string Direct(AdinaWriterState* s)
    {
        const std::string path = dir + "/direct.in";
        Adina_WriteDeckFile(path.c_str(), false, s);
        return Read(path);
    }
};

TEST_F(AdinaWriteTest, StaticFileThroughTheDialog)
{
    LoadRecord p{};
    p.kind = LOAD_PRESSURE;
    p.entity = 2;
    p.dir[0] = 1;
    p.value[0] = -5;
    ASSERT_TRUE(Db_Write(2, &p, 1));
    const std::string text = Write(ATYPE_STATIC, "Panel");
    const char* want[] = {
        "FEPROGRAM PROGRAM = ADINA\nCONTROL MODE = NONINTERACTIVE\n********************",
        "*****  Written by : Tarko Modeller\n*****  Version    : 7.10\n",
        "*****  Date       : Thu Jan  1 00:00:00 1970\n",
        "DATABASE CREATE\nHEADING STRING = 'Panel'\nPRINTOUT VOLUME = MAXIMUM\n",
        "COORDINATES\nENTRIES NODE        X            Y            Z\n           1           0.           0.",
        "SHELLNODES DOF-DEFAULT=AUTOMATIC\n",
        "MATERIAL N = 1 TYPE = ELASTIC E = ",
        "* TARKO Property 1\nEGROUP N = 1 TRUSS MATERIAL = 1\nENODES\n1  1  2\nEDATA\nENTRIES EL AREA\n1 ",
        "EGROUP N = 2 SHELL MATERIAL = 1 STRESSREFERENCE = 1\n",
        "ENODES\nENTRIES EL N1 N2 N3 N4\n1 1 2 3 4\nEDATA\nENTRIES EL NTH TABLE\n1 1 1\nLOADS ELEMENT\n1 -3 ",
        // the tetrahedron: its apex four times, its first corner twice
        "ENTRIES EL N1 N2 N3 N4 N5 N6 N7 N8\n1 5 5 5 5 1 2 4 1\n",
        // element 5 re-enters group 2 and continues its numbering
        "EGROUP 2\nENODES\nENTRIES EL N1 N2 N3 N4\n2 1 2 3 4\nEDATA\nENTRIES EL NTH TABLE\n2 1 1\n",
        "* TARKO Constraint Set 1: Base\nBOUNDARIES IDOF = 101000\n1\n",
        "LCASE 1\n* TARKO Load Set 1: Pull\nLOADS CONCENTRATED TYPE = NODES\n3 1 ",
        "\n3 3 ",
        "*\nADINA\n*\n",
    };
    for (const char* w : want) EXPECT_TRUE(Has(text, w)) << w << "\n" << text;
    EXPECT_FALSE(Has(text, "3 2 ")) << text;  // the zero Y component has no entry
    EXPECT_TRUE(Has(Messages(), "5 Element(s) Translated.")) << Messages();
    // Each group numbers its elements from 1: those of other numbers are named.
    EXPECT_TRUE(Has(Messages(), "Element(s), 2 to 5, written in their groups (each numbered from 1) as 1 to 2"))
        << Messages();
}

// Cancel in dialog 253 leaves an existing file as it was: the file is opened only after OK.
TEST_F(AdinaWriteTest, CancelLeavesTheFileAlone)
{
    std::ofstream(AdinaAsk().path) << "keep\n";
    EXPECT_EQ(Write(ATYPE_STATIC, "\x1b"), "keep\n");
    EXPECT_EQ(Write(ATYPE_STATIC, "", {}), "keep\n");  // no load set chosen
}

TEST_F(AdinaWriteTest, BadReferencesAreReportedAndSkipped)
{
    // Element 4 loses its property; a laminate whose plies have no thickness; a load on a point.
    ASSERT_TRUE(Db_Delete(DBT_ELEMENT, 4));
    ElementRecord e;
    ASSERT_TRUE(Db_Read(2, &e));
    e.property = 77;
    ASSERT_TRUE(Db_Write(4, &e));
    PropertyRecord lam{};
    lam.propType = ELEM_LAMINATE;
    lam.materialSlot[0] = 1;
    lam.materialSlot[1] = 1;
    ASSERT_TRUE(Db_Write(9, &lam));
    e.elemType = ELEM_LAMINATE;
    e.property = 9;
    ASSERT_TRUE(Db_Write(6, &e));
    GeometryLoadRecord g{};
    g.load.kind = LOAD_POINT_FORCE;
    g.load.entity = 1;
    ASSERT_TRUE(Db_Write(1, &g, 1));
    AdinaWriterState s;
    Adina_ResetState(&s, ATYPE_STATIC);
    Adina_SetCaseSets({1});
    const std::string text = Direct(&s);
    EXPECT_FALSE(Has(text, "nan")) << text;
    EXPECT_FALSE(Has(text, "inf")) << text;
    EXPECT_TRUE(Has(text, "LAYER N = 1 MATERIAL = 1 PTHICK = 0.")) << text;
    const std::string msgs = Messages();
    EXPECT_TRUE(Has(msgs, "Element 4 has no Property. Element not written.")) << msgs;
    EXPECT_TRUE(Has(msgs, "Property 9: every ply has thickness 0.")) << msgs;
    EXPECT_TRUE(Has(msgs, "Load 1 of Load Set 1 lies on geometry and is not written.")) << msgs;
    EXPECT_TRUE(Has(msgs, "5 Element(s) Translated.")) << msgs;
}

// A prescribed motion of zero along an axis holds that axis: it is written, where a force of zero is
// not. At a node of a cylindrical output system the motion goes out on the axes its given global
// components reach there (radial and tangential), the tangential one of zero included.
TEST_F(AdinaWriteTest, PrescribedMotionsKeepTheirZeroComponents)
{
    NodeRecord n{};
    ASSERT_TRUE(Db_Read(3, &n));
    n.outCsys = 1;
    ASSERT_TRUE(Db_Write(3, &n));
    const std::pair<int32_t, std::array<double, 2>> motions[] = {{2, {0.01, 0.0}}, {3, {0.01, 0.01}}};
    int32_t id = 20;
    for (const auto& [node, xy] : motions) {
        LoadRecord d{};
        d.kind = LOAD_DISPLACEMENT;
        d.entity = node;
        d.value[0] = xy[0];
        d.value[1] = xy[1];
        LoadRec_SetComponent(d, 0, true);
        LoadRec_SetComponent(d, 1, true);
        ASSERT_TRUE(Db_Write(id++, &d, 1));
    }
    AdinaWriterState s;
    Adina_ResetState(&s, ATYPE_STATIC);
    Adina_SetCaseSets({1});
    const std::string text = Direct(&s);
    const size_t block = text.find("LOADS DISPLACEMENTS TYPE = NODES\n");
    ASSERT_NE(block, std::string::npos) << text;
    const std::string motion = text.substr(block, text.find("\n", text.find("\n3 2 ", block) + 1) - block + 1);
    EXPECT_TRUE(Has(motion, "\n2 1 0.01\n2 2 0.\n")) << motion;
    EXPECT_FALSE(Has(motion, "\n2 3 ")) << motion;
    EXPECT_TRUE(Has(motion, "\n3 1 0.0141421\n3 2 0.\n")) << motion;
    EXPECT_FALSE(Has(motion, "\n3 3 ")) << motion;
}

// A motion along global X alone at a node of a cylindrical output system reaches its radius and
// azimuth there: held on both, more than the model holds, and named.
TEST_F(AdinaWriteTest, AMotionHeldOnMoreAxesThanGivenIsNamed)
{
    NodeRecord n{};
    ASSERT_TRUE(Db_Read(3, &n));
    n.outCsys = 1;
    ASSERT_TRUE(Db_Write(3, &n));
    LoadRecord d{};
    d.kind = LOAD_DISPLACEMENT;
    d.entity = 3;
    d.value[0] = 0.01;
    LoadRec_SetComponent(d, 0, true);
    ASSERT_TRUE(Db_Write(20, &d, 1));
    AdinaWriterState s;
    Adina_ResetState(&s, ATYPE_STATIC);
    Adina_SetCaseSets({1});
    const std::string text = Direct(&s);
    EXPECT_TRUE(Has(text, "\n3 1 ") && Has(text, "\n3 2 ")) << text;
    EXPECT_TRUE(Has(Messages(), "1 Node(s) with an enforced motion of Load Set 1 given in another system than the axes "
                                "the file gives them"))
        << Messages();
}

TEST_F(AdinaWriteTest, AnalysisCommandsAndLayers)
{
    struct {
        int32_t type;
        std::vector<std::string> has, hasNot;
    } rows[] = {
        {ATYPE_BUCKLING, {"FEPROGRAM PROGRAM = ADINA\n", "BUCKLINGLOADS\n"}, {"FREQUENCIES"}},
        {ATYPE_MODES,
         {"FREQUENCIES DETERMINANT-SEARCH\nNEIG = 10\nNMOD = 0\nCOFQ = ", "\nNITEMM = 60\n"},
         {"INTERVAL", "LCASE", "HEADING"}},
        {ATYPE_TRANSIENT, {"FEPROGRAM PROGRAM = ADINA-T\n"}, {"FREQUENCIES"}},
        {ATYPE_SS_HEAT, {"CONTROL MODE = NONINTERACTIVE\n"}, {"FEPROGRAM"}},
    };
    for (const auto& r : rows) {
        AdinaWriterState s;
        Adina_ResetState(&s, r.type);
        const std::string text = Direct(&s);
        for (const std::string& h : r.has) EXPECT_TRUE(Has(text, h)) << r.type << " " << h << "\n" << text;
        for (const std::string& h : r.hasNot) EXPECT_FALSE(Has(text, h)) << r.type << " " << h;
    }
    // Subspace iteration with an interval; a laminate of plies 1 and 3 thick is 4, shares 25 and 75.
    PropertyRecord lam{};
    lam.propType = ELEM_LAMINATE;
    lam.materialSlot[0] = 1;
    lam.materialSlot[1] = 1;
    lam.value[10] = 1;
    lam.value[12] = 3;
    ASSERT_TRUE(Db_Write(9, &lam));
    ElementRecord e;
    ASSERT_TRUE(Db_Read(2, &e));
    e.elemType = ELEM_LAMINATE;
    e.property = 9;
    ASSERT_TRUE(Db_Write(6, &e));
    AdinaWriterState s;
    Adina_ResetState(&s, ATYPE_MODES);
    s.subspace = 1;
    s.frequencyInterval = 1;
    s.minFrequency = 10;
    s.maxFrequency = 200;
    const std::string text = Direct(&s);
    for (const char* h : {"FREQUENCIES SUBSPACE-ITERATION\n", "INTERVAL = 1\nSHIFT1 = 10.,SHIFT2 = 200.\n",
                          "THICK1 = 4.\n", "PTHICK = 25.", "PTHICK = 75."})
        EXPECT_TRUE(Has(text, h)) << h << "\n" << text;
}

}  // namespace

namespace {

// The frame written as an ADINA file and, by the NASTRAN writer, as a bulk data deck read by
// meshio: the nodes and the element node sets and volumes agree.
class AdinaFrame : public AlgorWriteTest {};

TEST_F(AdinaFrame, MeshioOnTheNastranDeckAgreesWithTheAdinaFile)
{
    AdinaWriter_Reset();
    AdinaWriterState s;
    Adina_ResetState(&s, ATYPE_STATIC);
    const std::string path = dir + "/frame.in";
    ASSERT_TRUE(Adina_WriteDeckFile(path.c_str(), false, &s)) << Messages();
    ASSERT_EQ(BuildModelFromText(ALGOR_FRAME, dir + "/copy.mod"), "");
    const TarkoRun nas =
        RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/nasdeck", dir, {"copy.mod", "frame.dat"});
    ASSERT_EQ(nas.status, 0) << nas.err;
    std::ofstream(dir + "/compare.py")
        << "import meshio, subprocess, sys\n"
           "import numpy as np\n"
           "m = meshio.read('frame.dat', file_format='nastran')\n"
           "out = subprocess.run([sys.executable, sys.argv[1], 'frame.in'], capture_output=True, text=True,\n"
           "                     check=True).stdout.split('\\n')\n"
           "xyz = {}\n"
           "for l in out:\n"
           "    w = l.split()\n"
           "    if w and w[0] == 'node': xyz[int(w[1])] = np.array([float(v) for v in w[2:5]])\n"
           "def tet(a, b, c, d): return np.dot(np.cross(b - a, c - a), d - a) / 6.0\n"
           "def volume(nodes):\n"
           "    p = [xyz[n] for n in nodes]\n"
           "    if len(p) == 4: return abs(tet(*p))\n"
           "    if len(p) == 6: p = [p[0], p[1], p[2], p[2], p[3], p[4], p[5], p[5]]\n"
           "    if len(p) != 8: return 0.0\n"
           "    t = [(0, 1, 2, 6), (0, 2, 3, 6), (0, 3, 7, 6), (0, 7, 4, 6), (0, 4, 5, 6), (0, 5, 1, 6)]\n"
           "    return abs(sum(tet(p[a], p[b], p[c], p[d]) for a, b, c, d in t))\n"
           "ids = sorted(i for i in xyz if i <= 25)\n"
           "assert len(m.points) == len(ids), (len(m.points), ids)\n"
           "bad = [i for i, p in zip(ids, m.points) if np.max(np.abs(p - xyz[i])) > 1e-9]\n"
           "adina = []\n"
           "for l in out:\n"
           "    w = l.split()\n"
           "    if not w or w[0] != 'element': continue\n"
           "    nodes = [int(v) for v in w[4:]]\n"
           "    adina.append((tuple(sorted(set(nodes))), round(volume(nodes), 9)))\n"
           "mesh = []\n"
           "for b in m.cells:\n"
           "    for c in b.data:\n"
           "        nodes = [ids[k] for k in c]\n"
           "        mesh.append((tuple(sorted(set(nodes))), round(volume(nodes), 9)))\n"
           "print('points', len(m.points), 'bad', bad)\n"
           "print('cells agree' if sorted(adina) == sorted(mesh) else 'cells differ %s %s' % (sorted(adina), "
           "sorted(mesh)))\n";
    const TarkoRun judge =
        RunBuiltProgram("/usr/bin/python3", dir,
                        {"compare.py", std::string(TARKO_SOURCE_DIR) + "/tests/interfaces/algor/adina_judge.py"});
    ASSERT_EQ(judge.status, 0) << judge.err << Read(path);
    EXPECT_EQ(judge.out, "points 23 bad []\ncells agree\n") << Read(path);
}

}  // namespace
