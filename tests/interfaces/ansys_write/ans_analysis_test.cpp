// The analysis part of the ANSYS deck: materials with temperature tables and TB data, loads and
// temperatures, load steps with their delete commands, constraint sets and equations, coupled
// rigid elements and PSD steps; values that are not numbers never reach the deck.
#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "core/records/constraint_record.h"
#include "core/records/contact_record.h"
#include "core/records/function_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/material_record.h"
#include "entities/elements/elem_faces.h"
#include "interfaces/ansys/ansys_writer.h"
#include "platform/win/win_backend.h"
#include "tests/interfaces/ansys_write/ans_write_fixture.h"
#include "tests/support/tarko_child.h"

namespace {

// A unit brick and a tetrahedron of linear solids, two load sets and one constraint set.
const char* const SOLID_MODEL = "title \"Solids\"\n"
                                "material 1 E=200000 nu=0.3 rho=7.8e-9 title=\"Steel\"\n"
                                "property 1 SOLID 1 title=\"Solid\"\n"
                                "node 1 0 0 0\nnode 2 1 0 0\nnode 3 1 1 0\nnode 4 0 1 0\n"
                                "node 5 0 0 1\nnode 6 1 0 1\nnode 7 1 1 1\nnode 8 0 1 1\n"
                                "node 9 2 0 0\n"
                                "element 1 SOLID Brick8 1 1 2 3 4 5 6 7 8\n"
                                "element 2 SOLID Tetra4 1 2 9 3 6\n"
                                "loadset 1 title=\"Pull\"\n"
                                "load 1 force 7 10 - -\n"
                                "load 1 force 7 5 - -\n"
                                "loadset 2 title=\"Push\"\n"
                                "load 2 force 8 - -20 -\n"
                                "constraintset 1 title=\"Base\"\n"
                                "constraint 1 1 111000\nconstraint 1 4 111000\n";

class AnsAnalysisTest : public AnsWriteTest {
protected:
    std::string ModelText() override { return SOLID_MODEL; }

    static void PutFunction(int32_t id, int32_t type, const std::vector<std::pair<double, double>>& points)
    {
        FunctionRecord f{};
        f.funcType = type;
        int32_t at = id;
        ASSERT_TRUE(Db_Write(at, &f));
        for (size_t i = 0; i < points.size(); ++i) {
            FunctionPointRecord p{points[i].first, points[i].second};
            at = static_cast<int32_t>(i + 1);
            ASSERT_TRUE(Db_Write(at, &p, id));
        }
    }
    static void PutLoad(int32_t set, int32_t id, const LoadRecord& r)
    {
        LoadRecord copy = r;
        int32_t at = id;
        ASSERT_TRUE(Db_Write(at, &copy, set));
    }
    static LoadRecord Pressure(int32_t element, int32_t face, double value)
    {
        LoadRecord r{};
        r.entity = element;
        r.kind = 42;
        r.dir[0] = static_cast<uint8_t>(face);
        r.value[0] = value;
        return r;
    }
    void ClearLoads(int32_t set) { Db_DeleteSet(DBT_LOAD, set); }
};

TEST_F(AnsAnalysisTest, MaterialPropertiesConstantAndAsTemperatureTables)
{
    PutFunction(5, FUNC_VS_TEMPERATURE, {{20, 1.0}, {100, 0.5}});
    PutFunction(6, FUNC_VS_TIME, {{0, 1.0}});
    MaterialFunctionRecord fr{};
    fr.function[0] = 5;   // E
    fr.function[6] = 5;   // nu: the same table, written once
    fr.function[49] = 6;  // density on a function of time: dropped with a message
    int32_t at = 1;
    ASSERT_TRUE(Db_Write(at, &fr));
    Edit<MaterialRecord>(DBT_MATERIAL, 1, [](MaterialRecord& m) { m.value[51] = 20.0; });
    state.revision = 5;
    const std::string text = Cards([] { Ans_WriteMaterials(); });
    // The second property on the same table writes no MPTEMP lines of its own; the next constant
    // first erases the table.
    EXPECT_TRUE(Has(text, "TREF,20.\n"
                          "MPTEMP,1,20.\nMPTEMP,2,100.\n"
                          "MPDATA,EX,1,1,200000.\nMPDATA,EX,1,2,100000.\n"
                          "MPDATA,NUXY,1,1,0.3\nMPDATA,NUXY,1,2,0.15\nMPTEMP\nDENS,1,7.8E-9\n"))
        << text;
    EXPECT_TRUE(Has(text, "MP,REFT,1,20.\n")) << text;
    EXPECT_TRUE(Has(Messages(), "Not Temperature Dependent")) << Messages();
}

// A ply material of a Tsai-Wu laminate and of a maximum-strain laminate: its own failure table
// under its ID, and a copy under the next free material number for the other theory.
TEST_F(AnsAnalysisTest, FailureCriteriaOfPlyMaterialsAndTheirCopies)
{
    Edit<MaterialRecord>(DBT_MATERIAL, 1, [](MaterialRecord& m) {
        m.value[52] = 500.0;
        m.value[53] = 40.0;
        m.value[54] = -300.0;
        m.value[55] = -100.0;
        m.value[56] = 60.0;
        m.value[57] = -0.5;
    });
    for (int32_t k = 0; k < 2; ++k) {
        PropertyRecord p{};
        p.propType = ELEM_LAMINATE;
        p.material = 1;
        p.materialSlot[0] = 1;
        p.optionA = static_cast<uint8_t>(k == 0 ? 3 : 4);
        p.value[8] = 0.1;
        int32_t at = 3 + k;
        ASSERT_TRUE(Db_Write(at, &p));
        ElementRecord e{};
        e.elemType = ELEM_LAMINATE;
        e.topology = TOPO_QUAD4;
        e.property = 3 + k;
        e.node[0] = 1;
        e.node[1] = 2;
        e.node[2] = 3;
        e.node[3] = 4;
        at = 10 + k;
        ASSERT_TRUE(Db_Write(at, &e));
    }
    state.revision = 5;
    const std::string text = Cards([] {
        Ans_ElementPrePass();
        Ans_WriteMaterials();
    });
    EXPECT_TRUE(Has(text,
                    "TB, FAIL, 1, 1\nTBTEMP,,CRIT\nTBDATA, 1, 0, 0, 0, 1, 0, 0\nTBTEMP,0.\n"
                    "TBDATA, 10, 500., -300., 40., -100., 50000000000.\nTBDATA, 16, 60., 50000000000., 50000000000.\n"
                    "TBDATA, 19, -1., 0.0, 0.0\n"))
        << text;
    EXPECT_TRUE(Has(text, "EX,2,200000.\n")) << text;
    EXPECT_TRUE(Has(text, "TB, FAIL, 2, 1\nTBTEMP,,CRIT\nTBDATA, 1, 0, 0, 1, 0, 0, 0\n")) << text;
    EXPECT_TRUE(Has(Messages(), "2 Material(s) Translated.")) << Messages();
}

struct TbCase {
    const char* name;
    int32_t nonlinear, hardening, criterion;
    const char* expected;
};

TEST_F(AnsAnalysisTest, NonlinearTablesByKind)
{
    PutFunction(7, FUNC_STRESS_VS_STRAIN, {{0.001, 200}, {0.01, 300}});
    const TbCase cases[] = {
        {"bilinear isotropic", 3, 0, 0, "TB,BISO,1,1\nTBTEMP,0.\nTBDATA,1,250.,18181.82\n"},
        {"bilinear kinematic", 3, 1, 0, "TB,BKIN,1,1\n"},
        {"multilinear isotropic", 2, 0, 0,
         "TB,MISO,1,1,2\nTBTEMP,0.\nTBPT, DEFI, 0.001, 200.\nTBPT, DEFI, 0.01, 300.\n"},
        {"multilinear kinematic", 2, 1, 0, "TB,KINH,1,1,2\n"},
        {"Drucker-Prager", 2, 0, 2, "TB,DP,1\nTBDATA,1,125.,30.,0.\n"},
        {"nonlinear elastic", 1, 0, 0, "TB,MELAS,1,1,2\nTBTEMP, 0.\n"},
    };
    state.revision = 5;
    for (const TbCase& c : cases) {
        SCOPED_TRACE(c.name);
        Edit<MaterialRecord>(DBT_MATERIAL, 1, [&](MaterialRecord& m) {
            m.intSetting[2] = c.nonlinear;
            m.intSetting[3] = c.hardening;
            m.intSetting[4] = c.criterion;
            m.function[5] = 7;
            m.value[84] = 20000.0;
            m.value[85] = 250.0;
            m.value[86] = 30.0;
        });
        state.tableFunction = 0;
        const std::string text = Cards([] { Ans_WriteMaterials(); });
        EXPECT_TRUE(Has(text, c.expected)) << text;
    }
}

TEST_F(AnsAnalysisTest, MaterialsNotNumbersOrMissingFunctionsAreReported)
{
    MaterialFunctionRecord fr{};
    fr.function[0] = 99;  // no such function
    int32_t at = 1;
    ASSERT_TRUE(Db_Write(at, &fr));
    state.revision = 5;
    std::string text = Cards([] { Ans_WriteMaterials(); });
    EXPECT_TRUE(Has(text, "EX,1,200000.\n")) << text;
    EXPECT_TRUE(Has(Messages(), "Function 99 named by Material 1 does not exist")) << Messages();
    Edit<MaterialRecord>(DBT_MATERIAL, 1,
                         [](MaterialRecord& m) { m.value[0] = std::numeric_limits<double>::quiet_NaN(); });
    text = Cards([] { Ans_WriteMaterials(); });
    EXPECT_FALSE(Has(text, "EX,")) << text;
    EXPECT_FALSE(Has(text, "nan")) << text;
    EXPECT_TRUE(Has(Messages(), "Material 1 has a value that is not a number")) << Messages();
}

TEST_F(AnsAnalysisTest, FaceMapOfEachElementShape)
{
    struct FaceCase {
        int32_t topology, type, formulation;
        uint8_t solid92;
        int32_t faces[6];
    };
    const FaceCase cases[] = {
        {TOPO_BRICK8, ELEM_SOLID, 0, 0, {1, 6, 2, 3, 4, 5}},
        {TOPO_WEDGE6, ELEM_SOLID, 0, 0, {1, 6, 2, 3, 5, 0}},
        {TOPO_TETRA4, ELEM_SOLID, 0, 0, {1, 2, 3, 5, 0, 0}},
        {TOPO_TETRA10, ELEM_SOLID_PARABOLIC, 0, 0, {1, 2, 3, 5, 0, 0}},
        {TOPO_TETRA10, ELEM_SOLID_PARABOLIC, 0, 1, {1, 2, 3, 4, 0, 0}},  // written as SOLID92
        {TOPO_TETRA10, ELEM_SOLID_PARABOLIC, 0x20000, 0, {1, 2, 3, 4, 0, 0}},
        {TOPO_TRIA3, ELEM_PLATE, 0, 0, {1, 2, 3, 4, 6, 0}},
        {TOPO_TRIA3, ELEM_AXISYMMETRIC, 0, 0, {0, 0, 1, 2, 4, 0}},
        {TOPO_QUAD4, ELEM_AXISYMMETRIC, 0, 0, {0, 0, 1, 2, 3, 4}},
        {TOPO_QUAD4, ELEM_PLATE, 0, 0, {1, 2, 3, 4, 5, 6}},
    };
    AnsysActiveWriter = &state;
    for (const FaceCase& c : cases) {
        state.tetraAsSolid92 = c.solid92;
        for (int32_t f = 1; f <= 6; ++f)
            EXPECT_EQ(Ans_FaceNumber(f, c.topology, c.type, c.formulation), c.faces[f - 1])
                << "topology " << c.topology << " type " << c.type << " face " << f;
        EXPECT_EQ(Ans_FaceNumber(7, c.topology, c.type, c.formulation),
                  c.topology == TOPO_QUAD4 && c.type == ELEM_PLATE ? 7 : 0);
    }
    AnsysActiveWriter = nullptr;
}

TEST_F(AnsAnalysisTest, ForcesSummedPressuresOnFacesAndBodyLoads)
{
    for (int32_t f = 1; f <= 6; ++f) PutLoad(1, 10 + f, Pressure(1, f, 1.5 * f));
    PutLoad(1, 20, Pressure(2, 4, 3.0));
    PutLoad(1, 21, Pressure(2, 5, 9.0));  // a tetrahedron has no face 5
    LoadRecord bad{};
    bad.entity = 6;
    bad.kind = 1;
    bad.dir[0] = 1;
    bad.value[0] = std::numeric_limits<double>::infinity();
    PutLoad(1, 22, bad);
    Edit<LoadSetRecord>(DBT_LOAD_SET, 1, [](LoadSetRecord& ls) {
        ls.accelBodyLoad = 1;
        ls.accel[2] = 9.81;
        ls.velocityBodyLoad = 1;
        ls.rotVelocity[2] = 1.0;
    });
    state.revision = 5;
    const std::string deck = Deck();
    EXPECT_TRUE(Has(deck, "CGLOC,0.,0.,0.\nACEL,0.,0.,-9.81\nDCGOMG,0.,0.,0.\nCGOMGA,0.,0.,6.283185\n")) << deck;
    EXPECT_TRUE(Has(deck, "F,7,FX,15.\n")) << deck;  // two forces on one DOF: one line
    EXPECT_FALSE(Has(deck, "F,6,")) << deck;
    EXPECT_TRUE(Has(deck, "SFE,1,1,PRES,,1.5\nSFE,1,6,PRES,,3.\nSFE,1,2,PRES,,4.5\nSFE,1,3,PRES,,6.\n"
                          "SFE,1,4,PRES,,7.5\nSFE,1,5,PRES,,9.\nSFE,2,5,PRES,,3.\n"))
        << deck;
    EXPECT_TRUE(Has(Messages(), "Pressure not supported on Face 5 of Element 2.")) << Messages();
    EXPECT_TRUE(Has(Messages(), "Node 6 has a value that is not a number")) << Messages();
}

// Pressures on every face of a brick, a tetrahedron and a parabolic tetrahedron act on the faces
// the model names: an independent script turns each SFE face back into nodes by the solver's own
// face definitions.
TEST_F(AnsAnalysisTest, PressureFacesAgreeWithTheModelFaces)
{
    // A parabolic tetrahedron on nodes 2, 9, 3, 6 with straight-edged midside nodes 20 to 25.
    const int32_t corners[4] = {2, 9, 3, 6};
    const int32_t edges[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};
    const int32_t midSlots[6] = {8, 9, 10, 12, 13, 14};
    ElementRecord tet10{};
    ASSERT_TRUE(Get(DBT_ELEMENT, 2, &tet10));
    tet10.topology = TOPO_TETRA10;
    tet10.elemType = ELEM_SOLID_PARABOLIC;
    for (int32_t k = 0; k < 6; ++k) {
        NodeRecord a{}, b{};
        ASSERT_TRUE(Get(DBT_NODE, corners[edges[k][0]], &a));
        ASSERT_TRUE(Get(DBT_NODE, corners[edges[k][1]], &b));
        NodeRecord m = a;
        m.x = (a.x + b.x) / 2;
        m.y = (a.y + b.y) / 2;
        m.z = (a.z + b.z) / 2;
        int32_t at = 20 + k;
        ASSERT_TRUE(Db_Write(at, &m));
        tet10.node[midSlots[k]] = 20 + k;
    }
    int32_t at = 3;
    ASSERT_TRUE(Db_Write(at, &tet10));
    ClearLoads(1);
    std::ofstream list(dir + "/pressures.txt");
    int32_t id = 1;
    for (int32_t element : {1, 2, 3}) {
        ElementRecord e{};
        ASSERT_TRUE(Get(DBT_ELEMENT, element, &e));
        for (int32_t f = 1; f <= 6; ++f) {
            int32_t nodes[ELEM_FACE_NODES];
            uint8_t edge = 0, tri = 0, mid = 0;
            if (!Gdi_ElementFaceNodes(e, f, nodes, 1, 1, &edge, &tri, &mid)) continue;
            const double value = 10.0 * element + f;
            PutLoad(1, id++, Pressure(element, f, value));
            list << "P " << element << " " << value;
            for (int32_t k = 0; k < (tri ? 3 : 4); ++k) list << " " << nodes[k];
            list << "\n";
        }
    }
    list.close();
    // The parabolic tetrahedron as SOLID95 (No) and as SOLID92 (Yes), whose fourth face differs.
    for (const bool solid92 : {false, true}) {
        SCOPED_TRACE(solid92 ? "SOLID92" : "SOLID95");
        state = AnsysWriterState{};
        Ans_InitWriterState(&state, 0, 1, 1);
        WinNull_InputKeystroke(solid92 ? 'Y' : 'N', 0);
        const std::string deck = Deck();
        EXPECT_EQ(Has(deck, "SOLID92"), solid92) << deck;
        const std::string script = std::string(TARKO_FIXTURES) + "/../support/ansys_face_check.py";
        const TarkoRun judge = RunBuiltProgram("/usr/bin/python3", dir, {script, DeckPath(), dir + "/pressures.txt"});
        EXPECT_EQ(judge.status, 0) << judge.out << judge.err << deck;
        EXPECT_TRUE(Has(judge.out, "14 pressures checked")) << judge.out << deck;
    }
}

TEST_F(AnsAnalysisTest, ElementTemperaturesByRevision)
{
    TemperatureRecord t{};
    t.temperature = 75.0;
    int32_t at = 1;
    ASSERT_TRUE(Db_WriteAs(DBT_ELEM_TEMP, at, &t, 1));
    t.temperature = 30.0;
    at = 5;
    ASSERT_TRUE(Db_Write(at, &t, 1));
    state.revision = 5;
    std::string text = Cards([] {
        Ans_WriteTemperatures(1, DBT_NODAL_TEMP, true);
        Ans_WriteTemperatures(1, DBT_ELEM_TEMP, true);
    });
    EXPECT_EQ(text, "KTEMP,-1\nBF,5,TEMP,30.\nKTEMP,-1\nBFE,1,TEMP,1,75.,\n");
    EXPECT_TRUE(state.temperaturesWritten);
    state.revision = 4;
    text = Cards([] { Ans_WriteTemperatures(1, DBT_ELEM_TEMP, false); });
    EXPECT_EQ(text, "TE,1,75.,75.,75.,75.,75.,75.,\nTEMORE,75.,75.,\n");
}

// Frequency response: a force at phase 90 has no real part (not the rounding residue of the
// cosine); heat transfer: prescribed
// temperatures, heat flux, convection on a face and radiation reported.
TEST_F(AnsAnalysisTest, PhasedForcesAndHeatLoads)
{
    LoadRecord f{};
    int32_t at = 1;
    ASSERT_TRUE(Db_Read(at, &f, 2));
    f.value[4] = 90.0;
    PutLoad(2, 1, f);
    state.analysisType = 4;
    state.revision = 5;
    EXPECT_EQ(Cards([] { Ans_WriteNodalLoads(2, 1, nullptr); }), "F,8,FY,0.,-20.\n");

    TemperatureRecord t{};
    t.temperature = 30.0;
    at = 5;
    ASSERT_TRUE(Db_Write(at, &t, 1));
    LoadRecord flux{};
    flux.entity = 3;
    flux.kind = 10;
    flux.value[0] = 2.5;
    PutLoad(1, 30, flux);
    LoadRecord conv{};
    conv.entity = 1;
    conv.kind = 45;
    conv.dir[0] = 2;
    conv.value[0] = 12.0;
    conv.value[2] = 300.0;
    PutLoad(1, 31, conv);
    LoadRecord rad{};
    rad.entity = 1;
    rad.kind = 46;
    PutLoad(1, 32, rad);
    state.analysisType = 20;
    state.heatTransfer = 1;
    const std::string text = Cards([] {
        Ans_WriteTemperatureConstraints(1);
        Ans_WriteHeatLoads(1);
    });
    EXPECT_EQ(text, "D,5,TEMP,30.\nF,3,HEAT,2.5\nSFE,1,6,CONV,,12.\nSFE,1,6,CONV,2,300.\n");
    EXPECT_TRUE(Has(Messages(), "Radiation Loads Skipped.")) << Messages();
}

TEST_F(AnsAnalysisTest, StaticRunWritesOneStepPerLoadSetWithResets)
{
    state.revision = 5;
    const std::string deck = Deck();
    const std::string first = "D,1,UX  ,0.0\nD,1,UY  ,0.0\nD,1,UZ  ,0.0\nD,4,UX  ,0.0\nD,4,UY  ,0.0\nD,4,UZ  ,0.0\n";
    EXPECT_TRUE(
        Has(deck, first + "F,7,FX,15.\nFINISH\n/SOLU\nSOLVE\nFDELE,ALL,ALL\nSFEDELE,ALL,ALL,PRES\nF,8,FY,-20.\n"))
        << deck;
    EXPECT_TRUE(Has(deck, "F,8,FY,-20.\nIMMED,ON\nEPLOT\n/GOPR\nSOLVE\nFINISH\n/EXIT,SOLU\n")) << deck;
    state = AnsysWriterState{};
    Ans_InitWriterState(&state, 0, 1, 1);
    state.revision = 4;
    const std::string deck4 = Deck();
    EXPECT_TRUE(Has(deck4, "F,7,FX,15.\nLWRITE\nFDELE,ALL,ALL\nEPDELE,ALL,,,ALL\nF,8,FY,-20.\nLWRITE\n")) << deck4;
}

TEST_F(AnsAnalysisTest, NonlinearOptionsWithTheFirstStepOnly)
{
    for (int32_t set : {1, 2})
        Edit<LoadSetRecord>(DBT_LOAD_SET, set, [](LoadSetRecord& ls) {
            ls.nlSolutionType = 1;
            ls.nlIncrements = 10;
            ls.nlMaxBisections = 5;
            ls.nlMaxIterations = 25;
            ls.nlStrategy = 1;
            ls.nlUseDispTol = 1;
            ls.nlDispTol = 0.001;
        });
    Ans_InitWriterState(&state, 0, 10, 1);
    state.revision = 5;
    const std::string deck = Deck();
    const std::string options = "NSUBST,10,50\nAUTOTS,ON\nNEQIT,25\nNROPT,FULL\nLNSRCH,ON\nCNVTOL,U,1.,0.001\n";
    EXPECT_TRUE(Has(deck, options + "F,7,FX,15.\n")) << deck;
    EXPECT_EQ(deck.find("NSUBST"), deck.rfind("NSUBST")) << deck;
    // Without options on the first set the deck stops with the message.
    Edit<LoadSetRecord>(DBT_LOAD_SET, 1, [](LoadSetRecord& ls) { ls.nlSolutionType = 0; });
    state = AnsysWriterState{};
    Ans_InitWriterState(&state, 0, 10, 1);
    Deck(false);
    EXPECT_TRUE(Has(Messages(), "You have selected nonlinear analysis for Load Set 1.")) << Messages();
}

TEST_F(AnsAnalysisTest, ModalRunWithTotalAndNoMasterDof)
{
    Ans_InitWriterState(&state, 0, 2, 1);
    state.revision = 5;
    state.modeCount = 5;
    state.masterDofEnabled = 0;
    state.autoDofEnabled = 1;
    state.masterDofCount = 40;
    std::string deck = Deck();
    EXPECT_TRUE(Has(deck, "TOTAL,40,1\n")) << deck;
    EXPECT_FALSE(Has(deck, "\nM,")) << deck;
    EXPECT_TRUE(Has(deck, "/SOLU\nMXPAND,5,0.,0.,NO\nSOLVE\n")) << deck;
    // With the master DOF set on, its freedoms are written as M lines without values.
    state = AnsysWriterState{};
    Ans_InitWriterState(&state, 0, 2, 1);
    state.modeCount = 5;
    deck = Deck();
    EXPECT_TRUE(Has(deck, "M,1,UX  \nM,1,UY  \n")) << deck;
}

// A transient load set of 100 steps of 0.01: loads with a function of time refer to their *DIM
// table (named from the base-36 node ID and the slot), loads without one are written as values.
TEST_F(AnsAnalysisTest, TransientLoadsFollowTheirTables)
{
    NodeRecord n{};
    ASSERT_TRUE(Get(DBT_NODE, 7, &n));
    n.x = 3.0;
    int32_t at = 100;
    ASSERT_TRUE(Db_Write(at, &n));
    PutFunction(40, FUNC_VS_TIME, {{0.0, 0.0}, {1.0, 2.0}});
    LoadRecord r{};
    r.entity = 100;
    r.kind = 1;
    r.dir[2] = 1;
    r.value[2] = 5.0;
    r.function[0] = 40;
    PutLoad(1, 10, r);
    PutLoad(1, 11, Pressure(1, 2, 4.0));
    Edit<LoadSetRecord>(DBT_LOAD_SET, 1, [](LoadSetRecord& ls) {
        ls.dynFormulation = 1;
        ls.dynKind = 1;
        ls.transientSteps = 100;
        ls.transientTimeStep = 0.01;
    });
    Ans_InitWriterState(&state, 0, 3, 1);
    state.revision = 5;
    const std::string deck = Deck();
    EXPECT_TRUE(Has(deck, "*DIM,NF2s2,TABLE,2,1\nNF2s2(0,1) = 1\nNF2s2(1,0) = 0.\nNF2s2(1,1) = 0.\n"
                          "NF2s2(2,0) = 1.\nNF2s2(2,1) = 10.\n"))
        << deck;
    EXPECT_TRUE(Has(deck, "TM_START = 1.E-8\nTM_END = 1.\nTM_INCR = 0.01\n*DO, TM, TM_START, TM_END, TM_INCR\n"
                          "TIME,TM\nTIMINT,ON\n"))
        << deck;
    EXPECT_TRUE(Has(deck, "F,7,FX,15.\nF,100,FZ,NF2s2(TM)\n")) << deck;
    EXPECT_TRUE(Has(deck, "SFE,1,6,PRES,,4.\n")) << deck;
    EXPECT_TRUE(Has(deck, "SOLVE\n*ENDDO\n")) << deck;
    // A step of zero would loop for ever: the loads are solved once without the loop.
    Edit<LoadSetRecord>(DBT_LOAD_SET, 1, [](LoadSetRecord& ls) { ls.transientTimeStep = 0.0; });
    state = AnsysWriterState{};
    Ans_InitWriterState(&state, 0, 3, 1);
    const std::string flat = Deck();
    EXPECT_FALSE(Has(flat, "*DO") || Has(flat, "*ENDDO")) << flat;
    EXPECT_TRUE(Has(flat, "F,100,FZ,NF2s2(TM)\n") || Has(flat, "F,100,FZ,NF2s2")) << flat;
    EXPECT_TRUE(Has(Messages(), "Load Set 1 has no time step or no steps")) << Messages();
}

// An interpolation element on a free reference node gets a point mass under the first element ID
// the model does not use; one on a node of a solid gets none.
TEST_F(AnsAnalysisTest, InterpolationElementsWithReferenceMass)
{
    auto rbe3 = [&](int32_t id, int32_t reference, int32_t list) {
        for (int32_t i = 0; i < 2; ++i) {
            IdTableRecord row{};
            row.node = 5 + i;
            row.factor = 0.5 + i;
            row.dof[0] = row.dof[1] = row.dof[2] = 1;
            int32_t at = i + 1;
            ASSERT_TRUE(Db_Write(at, &row, list));
        }
        ElementRecord e{};
        e.elemType = ELEM_RIGID;
        e.topology = TOPO_RIGID;
        e.node[0] = reference;
        e.nodeListA = list;
        e.releaseA[0] = e.releaseA[1] = e.releaseA[2] = 1;
        e.releaseB[0] = 1;
        int32_t at = id;
        ASSERT_TRUE(Db_Write(at, &e));
    };
    NodeRecord free{};
    ASSERT_TRUE(Get(DBT_NODE, 9, &free));
    free.z = 5.0;
    int32_t at = 50;
    ASSERT_TRUE(Db_Write(at, &free));
    rbe3(3, 50, 600);  // free reference node: a point mass as element 4
    rbe3(4, 7, 601);   // node of the brick: no mass
    rbe3(8, 7, 602);   // weights all zero: reported and left out
    for (int32_t row = 1; row <= 2; ++row) {
        IdTableRecord r{};
        int32_t key = row;
        ASSERT_TRUE(Db_Read(key, &r, 602));
        r.factor = 0.0;
        key = row;
        ASSERT_TRUE(Db_Write(key, &r, 602));
    }
    state.revision = 5;
    const std::string deck = Deck();
    EXPECT_TRUE(Has(deck, "TYPE,2\nEN,5,50\n*DIM,RBE3_ND,ARRAY,2\n*DIM,RBE3_WT,ARRAY,2\n"
                          "*SET,RBE3_ND(1),5\n*SET,RBE3_WT(1),0.5\n*SET,RBE3_ND(2),6\n*SET,RBE3_WT(2),1.5\n"
                          "RBE3,50,UX,RBE3_ND(1),RBE3_WT(1)\n"))
        << deck;
    EXPECT_TRUE(Has(deck, "R,2,1.E-8,1.E-8,1.E-8\nREAL,2\n")) << deck;
    EXPECT_EQ(deck.find("EN,5,"), deck.rfind("EN,5,")) << deck;
    EXPECT_FALSE(Has(deck, ",7\n*DIM")) << deck;
    EXPECT_EQ(deck.find("RBE3,7,UX"), deck.rfind("RBE3,7,UX")) << deck;
    EXPECT_TRUE(Has(Messages(), "Element 8 skipped: its node list is missing or its weights")) << Messages();
}

// A pair with a rigid target on the top face of the brick and a contact surface on the base of the
// tetrahedron: its own friction material and real constants (zero values as empty fields), the
// target type with its shape and pilot node, and a CONTA173 with the node-detection key option.
TEST_F(AnsAnalysisTest, ContactPairAsTargetAndContactElements)
{
    auto segment = [&](int32_t id, int32_t element, int32_t face, bool rigid) {
        ContactSegmentRecord seg{};
        seg.rigid = rigid ? 1 : 0;
        seg.refNode = rigid ? 9 : 0;
        seg.outputType = 8;
        int32_t at = id;
        ASSERT_TRUE(Db_Write(at, &seg));
        ContactSegmentEntry entry{};
        entry.entityType = DBT_ELEMENT;
        entry.entity = element;
        entry.side = face;
        at = 1;
        ASSERT_TRUE(Db_Write(at, &entry, id));
        entry.entity = 77;  // a deleted element: passed over
        at = 2;
        ASSERT_TRUE(Db_Write(at, &entry, id));
    };
    segment(1, 1, 2, true);
    segment(2, 2, 1, false);
    PropertyRecord p{};
    p.propType = ELEM_CONTACT_PAIR;
    p.value[0] = 0.2;
    p.value[125] = 1.0;  // contact detection at the nodes
    int32_t at = 5;
    ASSERT_TRUE(Db_Write(at, &p));
    ElementRecord pair{};
    pair.elemType = ELEM_CONTACT_PAIR;
    pair.topology = TOPO_CONTACT;
    pair.property = 5;
    pair.masterSegment = 1;
    pair.slaveSegment = 2;
    at = 3;
    ASSERT_TRUE(Db_Write(at, &pair));
    state.revision = 5;
    const std::string deck = Deck();
    EXPECT_TRUE(Has(deck, "MAT,2\nMPDATA,MU,2, ,0.2\nR,5,0.,0.,,,,\nRMODIF,5,7,,,,,\nREAL, 5\n"
                          "TSHAP,QUAD\nET,2,TARGE170\nTYPE, 2\nEN,4,5,6,7,8\nTSHAP,PILOT\nEN,5, 9\n"
                          "ET,3,CONTA173\nKEYOPT,3,4,1\nTYPE, 3\nEN,6,2,3,9,9\n"))
        << deck;
    // Room for one more type only: the pair needs two, so none of it is written.
    state = AnsysWriterState{};
    Ans_InitWriterState(&state, 0, 1, 1);
    state.highestType = state.maxElementTypes - 1;
    const std::string none = Cards([] {
        Ans_ElementPrePass();
        Ans_WriteContactPairs();
    });
    EXPECT_EQ(none, "");
    EXPECT_TRUE(Has(Messages(), "Contact pair Element 3 skipped: no further element type can be defined"))
        << Messages();
}

TEST_F(AnsAnalysisTest, ConstraintEquationsThreeTermsToALine)
{
    ConstraintEquationRecord ce{};
    for (int32_t t = 0; t < 5; ++t) {
        ce.node[t] = t + 1;
        ce.dof[t] = static_cast<uint8_t>(t % 3 + 1);
        ce.coefficient[t] = t + 1.0;
    }
    int32_t at = 3;
    ASSERT_TRUE(Db_Write(at, &ce, 1));
    Edit<NodeRecord>(DBT_NODE, 2, [](NodeRecord& n) { n.permConstraint[5] = 1; });
    state.revision = 5;
    state.inPrep7 = 1;
    const std::string text = Cards([] { Ans_WriteConstraintSet(false, 1); });
    EXPECT_TRUE(Has(text, "D,2,ROTZ,0.0\n")) << text;  // the permanent constraint joins the set
    EXPECT_TRUE(Has(text, "CE,3,0.0,1,UX  ,1.,2,UY  ,2.,3,UZ  ,3.\nCE,3,0.0,4,UX  ,4.,5,UY  ,5.\n")) << text;
    EXPECT_TRUE(Has(Messages(), "Writing nodal permanent constraints with Constraint Set 1.")) << Messages();
    // After the preprocessor a revision 5 deck cannot change equations: a changed set is reported.
    state.inPrep7 = 0;
    state.ceSet = 0;
    const std::string later = Cards([] { Ans_WriteConstraintSet(false, 1); });
    EXPECT_FALSE(Has(later, "CE,")) << later;
    EXPECT_TRUE(Has(Messages(), "Constraint Equations can not be changed")) << Messages();
    // Revision 4 writes equations in every step, with the size once per deck.
    state.revision = 4;
    const std::string rev4 = Cards([] {
        Ans_WriteConstraintSet(false, 1);
        Ans_WriteConstraintSet(false, 1);
    });
    EXPECT_EQ(rev4.find("CESIZE,70\nCE,3,0.0,1,UX  ,1.,"), rev4.find("CESIZE")) << rev4;
    EXPECT_EQ(rev4.find("CESIZE"), rev4.rfind("CESIZE")) << rev4;
    EXPECT_NE(rev4.find("CE,3,0.0,4,UX  ,4.,5,UY  ,5.\n"), rev4.rfind("CE,3,0.0,4,UX  ,4.,5,UY  ,5.\n")) << rev4;
}

// A step without a constraint set of its own writes the nodes' permanent constraints alone, in
// node order, and a master-DOF pass none of them.
TEST_F(AnsAnalysisTest, PermanentConstraintsWithoutAConstraintSet)
{
    Edit<NodeRecord>(DBT_NODE, 9, [](NodeRecord& n) { n.permConstraint[1] = 1; });
    Edit<NodeRecord>(DBT_NODE, 2, [](NodeRecord& n) {
        n.permConstraint[0] = 1;
        n.permConstraint[5] = 1;
    });
    // A node the node writer leaves out (no position) keeps its constraint lines.
    Edit<NodeRecord>(DBT_NODE, 5, [](NodeRecord& n) {
        n.permConstraint[2] = 1;
        n.x = std::numeric_limits<double>::quiet_NaN();
    });
    state.revision = 5;
    state.inPrep7 = 1;
    // The same lines whether the constrained nodes come from a walk of their own or from the
    // node writer's walk earlier in the deck.
    for (const bool afterNodeWriter : {false, true}) {
        SCOPED_TRACE(afterNodeWriter ? "after the node writer" : "without the node writer");
        state.masterDofPass = 0;
        if (afterNodeWriter) Cards([] { Ans_WriteNodes(); });
        const std::string text = Cards([] { Ans_WriteConstraintSet(false, 7); });
        EXPECT_EQ(text, "D,2,UX  ,0.0\nD,2,ROTZ,0.0\nD,5,UZ  ,0.0\nD,9,UY  ,0.0\n");
        EXPECT_TRUE(Has(Messages(), "Writing nodal permanent constraints with Constraint Set 7.")) << Messages();
        state.masterDofPass = 1;
        EXPECT_EQ(Cards([] { Ans_WriteConstraintSet(false, 7); }), "");
    }
}

TEST_F(AnsAnalysisTest, RigidElementsAsCoupledSets)
{
    // Two rigid elements on independent node 1; the second adds its nodes to the first one's sets.
    auto rigid = [&](int32_t id, int32_t list, std::vector<int32_t> nodes) {
        for (size_t i = 0; i < nodes.size(); ++i) {
            IdTableRecord row{};
            row.node = nodes[i];
            row.factor = 1.0;
            int32_t at = static_cast<int32_t>(i + 1);
            ASSERT_TRUE(Db_Write(at, &row, list));
        }
        ElementRecord e{};
        e.elemType = ELEM_RIGID;
        e.topology = TOPO_RIGID;
        e.node[0] = 1;
        e.nodeListA = list;
        e.releaseA[0] = e.releaseA[1] = 1;
        int32_t at = id;
        ASSERT_TRUE(Db_Write(at, &e));
    };
    rigid(10, 500, {2, 3});
    rigid(11, 501, {5});
    rigid(12, 0, {});  // no node table
    state.revision = 5;
    state.rigidPresent = 1;
    const std::string text = Cards([] { Ans_WriteRigidCoupling(); });
    EXPECT_EQ(text, "CP,1,UX,1,2,3\nCP,2,UY,1,2,3\nCP,1,UX,5\nCP,2,UY,5\n");
    EXPECT_TRUE(Has(Messages(), "Element 12 skipped: its node list is missing or empty.")) << Messages();
}

// Yes to the CERIG question: one line per dependent node, the DOF labels for revision 5 and the
// translational code for revision 4.
TEST_F(AnsAnalysisTest, RigidElementsAsCerig)
{
    for (int32_t i = 0; i < 2; ++i) {
        IdTableRecord row{};
        row.node = 2 + i;
        int32_t at = i + 1;
        ASSERT_TRUE(Db_Write(at, &row, 500));
    }
    ElementRecord e{};
    e.elemType = ELEM_RIGID;
    e.topology = TOPO_RIGID;
    e.node[0] = 1;
    e.nodeListA = 500;
    e.releaseA[0] = e.releaseA[1] = e.releaseA[2] = 1;
    int32_t at = 10;
    ASSERT_TRUE(Db_Write(at, &e));
    state.rigidPresent = 1;
    for (int32_t revision : {5, 4}) {
        state.revision = revision;
        WinNull_InputKeystroke('Y', 0);
        const std::string text = Cards([] { Ans_WriteRigidCoupling(); });
        EXPECT_EQ(text, revision == 5 ? "CERIG,1,2,UX,UY,UZ\nCERIG,1,3,UX,UY,UZ\n" : "CERIG,1,2,1\nCERIG,1,3,1\n");
    }
}

TEST_F(AnsAnalysisTest, RandomStepsWritePsdTablesAndSkipEmptySpectra)
{
    std::vector<std::pair<double, double>> nine;
    for (int32_t i = 1; i <= 9; ++i) nine.push_back({10.0 * i, 0.01});
    PutFunction(30, FUNC_VS_FREQUENCY, nine);
    PutFunction(31, FUNC_VS_FREQUENCY, {});
    Edit<LoadSetRecord>(DBT_LOAD_SET, 1, [](LoadSetRecord& ls) {
        ls.psdFunction = 30;
        ls.structuralDamping = 0.02;
    });
    Edit<LoadSetRecord>(DBT_LOAD_SET, 2, [](LoadSetRecord& ls) {
        ls.psdFunction = 31;
        ls.structuralDamping = 0.02;
    });
    state.analysisType = 6;
    state.revision = 5;
    Ans_SetStepDialogs(false);  // every load set, as in the headless deck
    const std::string text = Cards([] { Ans_WriteRandomLoadSteps(); });
    EXPECT_TRUE(Has(text, "PSDUNIT,30,ACEL\nPSDFRQ, 30, , 10. ,20. ,30. ,40. ,50. ,60. ,70.\nPSDFRQ, 30, , 80. ,90.\n"
                          "BETAD,0.0002\nALPHAD,0.18\n"))
        << text;
    EXPECT_TRUE(Has(text, "PFACT, 30, NODE\n")) << text;
    EXPECT_FALSE(Has(text, "PSDUNIT,31")) << text;
    EXPECT_FALSE(Has(text, "nan") || Has(text, "inf")) << text;
    EXPECT_TRUE(Has(Messages(), "Load Set 2: its PSD function has no points.")) << Messages();
}

// Materials, constraints and loads of a written deck read back into an empty model. The reader
// makes a load set per load step and a constraint set for the D lines of the first step.
TEST_F(AnsAnalysisTest, RoundTripThroughThePrep7Reader)
{
    state.revision = 5;
    Deck();
    ReadBackIntoEmptyModel();
    MaterialRecord m{};
    ASSERT_TRUE(Get(DBT_MATERIAL, 1, &m)) << Messages();
    EXPECT_NEAR(m.value[0], 200000.0, 1e-6);
    EXPECT_NEAR(m.value[6], 0.3, 1e-9);
    EXPECT_NEAR(m.value[49], 7.8e-9, 1e-15);
    NodalConstraintRecord c{};
    int32_t at = 4;
    bool found = false;
    for (int32_t set : Db_Ids(DBT_CONSTRAINT_SET)) {
        at = 4;
        if (Db_Read(at, &c, set)) found = true;
    }
    ASSERT_TRUE(found) << Messages();
    EXPECT_EQ(c.dof[0] && c.dof[1] && c.dof[2] && !c.dof[3], true);
    // Both load steps come back with their forces.
    std::vector<double> fx, fy;
    for (int32_t set : Db_Ids(DBT_LOAD_SET))
        for (int32_t id : Db_Ids(DBT_LOAD, set)) {
            LoadRecord r;
            at = id;
            if (!Db_Read(at, &r, set)) continue;
            if (r.entity == 7 && r.dir[0]) fx.push_back(r.value[0]);
            if (r.entity == 8 && r.dir[1]) fy.push_back(r.value[1]);
        }
    EXPECT_EQ(fx, std::vector<double>{15.0}) << Messages();
    EXPECT_EQ(fy, std::vector<double>{-20.0}) << Messages();
}

}  // namespace
