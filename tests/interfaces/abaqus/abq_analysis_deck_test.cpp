// The analysis part of the ABAQUS deck: materials with temperature tables, plasticity and creep,
// hyperelastic data, contact interactions, steps with their procedures, loads and output requests;
// and a whole deck of a cube in tension solved by CalculiX against the hand result.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/records/function_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/material_record.h"
#include "core/records/property_record.h"
#include "core/util/csys_transform.h"
#include "interfaces/abaqus/abq_material_slots.h"
#include "tests/interfaces/abaqus/abq_cantilever.h"
#include "tests/support/ccx_filter.h"
#include "tests/interfaces/abaqus/abq_fixture.h"

namespace {

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

std::string After(const std::string& text, const std::string& from)
{
    const size_t at = text.find(from);
    return at == std::string::npos ? std::string() : text.substr(at);
}

class AbqAnalysisDeckTest : public AbqDeckTest {
protected:
    std::string ModelText() override
    {
        // A unit cube, one brick, pulled along X by 1000 spread over its far face.
        return "material 1 E=210000 nu=0.3 rho=7.85e-9\nproperty 1 SOLID 1\n"
               "node 1 0 0 0\nnode 2 1 0 0\nnode 3 1 1 0\nnode 4 0 1 0\n"
               "node 5 0 0 1\nnode 6 1 0 1\nnode 7 1 1 1\nnode 8 0 1 1\n"
               "element 1 SOLID Brick8 1 1 2 3 4 5 6 7 8\n"
               "constraintset 1\nconstraint 1 1 111000\nconstraint 1 4 101000\nconstraint 1 5 110000\n"
               "constraint 1 8 100000\n"
               "loadset 1 title=\"Pull\"\nload 1 force 2 250 - -\nload 1 force 3 250 - -\nload 1 force 6 250 - -\n"
               "load 1 force 7 250 - -\n";
    }
    void Function(int id, int type, const std::vector<std::pair<double, double>>& points)
    {
        FunctionRecord f{};
        f.funcType = type;
        Put(DBT_FUNCTION, SET_MAIN, id, f);
        int k = 1;
        for (auto [x, y] : points) Put(DBT_FUNCTION_POINT, id, k++, FunctionPointRecord{x, y});
    }
    MaterialRecord Material(int id = 1)
    {
        MaterialRecord m{};
        int32_t at = id;
        EXPECT_TRUE(Db_Read(at, &m));
        return m;
    }
    std::string Run(void (*writer)(), int analysisType = 1, AbqWriteOptions* tune = nullptr)
    {
        AbqWriteOptions o;
        Abq_InitOptions(&o, analysisType, 1, 1);
        if (tune != nullptr) o = *tune;
        o.keepGoing = 1;
        return Section(writer, &o);
    }
    // The material block of material 1 alone.
    std::string MaterialBlock(MaterialRecord m, int analysisType = 1)
    {
        Put(DBT_MATERIAL, SET_MAIN, 1, m);
        return After(Run(Abq_WriteMaterials, analysisType), "*MATERIAL");
    }
};

TEST_F(AbqAnalysisDeckTest, ElasticAndThermalBlocksByMaterialType)
{
    struct Case {
        const char* name;
        void (*edit)(MaterialRecord&);
        int analysisType;
        std::vector<std::string> present, absent;
    };
    const Case cases[] = {
        {"E from G and nu",
         [](MaterialRecord& m) {
             m.matlType = MATL_ISOTROPIC;
             m.value[0] = 0;
             m.value[3] = 80000;
             m.value[6] = 0.25;
             m.value[51] = 20;
         },
         1,
         {"*ELASTIC, TYPE=ISOTROPIC\n   200000.,      0.25,       20.\n"},
         {"*EXPANSION"}},
        // CalculiX reads no lamina constants: the solid of E3 = E2 and nu13 = nu23 = nu12 stands for
        // them, and constants that make no stable solid so keep the lamina form.
        {"lamina as engineering constants writes a33 as 0 and an empty orthotropic conductivity",
         [](MaterialRecord& m) {
             m.matlType = MATL_ORTHO_2D;
             const double lamina[7] = {130000, 9000, 0, 5000, 3000, 5000, 0.3};  // E1 E2 - G12 G23 G13 nu12
             for (int k = 0; k < 7; ++k) m.value[k] = lamina[k];
             m.value[36] = 1e-5;
             for (int k = 42; k < 48; ++k) m.value[k] = 0;
         },
         1,
         {"*ELASTIC, TYPE=ENGINEERING CONSTANTS\n130000.,9000.,9000.,0.3,0.3,0.3,5000.,5000.\n3000.,",
          "*EXPANSION, TYPE=ORTHO\n   0.00001,        0.,        0.,        0.\n",
          "*CONDUCTIVITY, TYPE=ORTHO\n        0.,        0.,        0.,        0.\n"},
         {"TYPE=LAMINA"}},
        {"lamina of no stable solid",
         [](MaterialRecord& m) {
             m.matlType = MATL_ORTHO_2D;
             const double lamina[7] = {1000, 1000, 0, 400, 400, 400, 0.9};
             for (int k = 0; k < 7; ++k) m.value[k] = lamina[k];
         },
         1,
         {"*ELASTIC, TYPE=LAMINA\n"},
         {"ENGINEERING"}},
        {"explicit leaves damping, latent heat and conductivity out",
         [](MaterialRecord& m) {
             m.value[ABQM_V_DAMPING] = 0.04;
             m.value[ABQM_V_LATENT_HEAT] = 300;
             m.value[42] = 50;
         },
         9,
         {"*DENSITY\n"},
         {"*DAMPING", "*LATENT HEAT", "*CONDUCTIVITY"}},
        {"standard keeps them, damping halved",
         [](MaterialRecord& m) {
             m.value[ABQM_V_DAMPING] = 0.04;
             m.value[ABQM_V_LATENT_HEAT] = 300;
             m.value[ABQM_V_SOLIDUS] = 1400;
             m.value[ABQM_V_MELT_RANGE] = 50;
             m.value[42] = 50;
         },
         1,
         {"*DAMPING, COMPOSITE=0.02\n", "*LATENT HEAT\n      300.,      1400.,      1450.\n",
          "*CONDUCTIVITY, TYPE=ISO\n       50.,"},
         {}},
        {"no density: no specific heat either",
         [](MaterialRecord& m) {
             m.value[ABQM_V_DENSITY] = 0;
             m.value[ABQM_V_SPECIFIC_HEAT] = 450;
         },
         1,
         {},
         {"*DENSITY", "*SPECIFIC HEAT"}},
        {"fluid: name and tail only",
         [](MaterialRecord& m) { m.matlType = MATL_FLUID; },
         1,
         {"*DENSITY\n"},
         {"*ELASTIC"}},
    };
    const MaterialRecord base = Material();
    for (const Case& c : cases) {
        MaterialRecord m = base;
        c.edit(m);
        const std::string block = MaterialBlock(m, c.analysisType);
        EXPECT_EQ(block.rfind("*MATERIAL, NAME=M1\n", 0), 0u) << c.name << "\n" << block;
        for (const std::string& p : c.present) EXPECT_NE(block.find(p), std::string::npos) << c.name << "\n" << block;
        for (const std::string& a : c.absent) EXPECT_EQ(block.find(a), std::string::npos) << c.name << "\n" << block;
    }
}

TEST_F(AbqAnalysisDeckTest, TemperatureTableJoinsTheFunctionsAbscissaeAndExtrapolates)
{
    // E over 0..100, nu over 50..200: four temperatures; E is extrapolated beyond 100.
    Function(1, FUNC_VS_TEMPERATURE, {{0, 1.0}, {100, 0.9}});
    Function(2, FUNC_VS_TEMPERATURE, {{50, 1.0}, {200, 1.2}});
    MaterialFunctionRecord f{};
    f.function[0] = 1;
    f.function[6] = 2;
    Put(DBT_MATERIAL_FUNCTIONS, SET_MAIN, 1, f);
    MaterialRecord m = Material();
    m.value[0] = 200000;
    m.value[3] = 0;
    m.value[6] = 0.3;
    const std::string block = MaterialBlock(m);
    EXPECT_NE(block.find("*ELASTIC, TYPE=ISOTROPIC\n"
                         "   200000.,      0.28,        0.\n"
                         "   190000.,       0.3,       50.\n"
                         "   180000.,      0.32,      100.\n"
                         "   160000.,      0.36,      200.\n"),
              std::string::npos)
        << block;
}

TEST_F(AbqAnalysisDeckTest, NotFiniteMaterialKeepsItsNameButNoData)
{
    MaterialRecord m = Material();
    m.value[0] = std::nan("");
    const std::string block = MaterialBlock(m);
    EXPECT_EQ(block, "*MATERIAL, NAME=M1\n");
    EXPECT_NE(Messages().find("Material 1 has a value that is not a number"), std::string::npos);
}

TEST_F(AbqAnalysisDeckTest, PlasticCurveAboveYieldAndKinematicLimit)
{
    Function(5, FUNC_STRESS_VS_STRAIN, {{0.001, 200}, {0.002, 260}, {0.01, 300}});
    MaterialRecord m = Material();
    m.value[0] = 200000;
    m.intSetting[ABQM_SET_NONLINEAR] = 2;
    m.function[ABQM_SLOT_STRESS_STRAIN] = 5;
    m.value[ABQM_V_YIELD] = 250;
    EXPECT_NE(MaterialBlock(m).find("*PLASTIC, HARDENING = ISOTROPIC\n"
                                    "      250.,       0.0\n"
                                    "      260.,     0.0007\n"
                                    "      300.,     0.0085\n"),
              std::string::npos);
    m.intSetting[ABQM_SET_HARDENING] = 1;
    const std::string kinematic = MaterialBlock(m);
    EXPECT_NE(kinematic.find("*PLASTIC, HARDENING = KINEMATIC\n      250.,       0.0\n      260.,     0.0007\n"),
              std::string::npos)
        << kinematic;
    EXPECT_EQ(kinematic.find("300."), std::string::npos);
    EXPECT_NE(Messages().find("Function 5 contains too many Stress Strain points"), std::string::npos);
}

TEST_F(AbqAnalysisDeckTest, PlasticityRefusalsAndCreepLaws)
{
    MaterialRecord m = Material();
    m.intSetting[ABQM_SET_NONLINEAR] = 2;
    m.intSetting[ABQM_SET_HARDENING] = 1;  // kinematic without a curve
    m.value[ABQM_V_YIELD] = 250;
    MaterialBlock(m);
    EXPECT_NE(Messages().find("No Function Dependence defined for Kinematic Hardening"), std::string::npos);
    EXPECT_NE(Messages().find("Inappropriate nonlinear function types for Material 1"), std::string::npos);

    m.intSetting[ABQM_SET_HARDENING] = 0;
    m.intSetting[ABQM_SET_CRITERION] = 3;  // Drucker-Prager, no dilation: beta twice, shear hardening
    m.value[ABQM_V_FRICTION] = 30;
    m.value[ABQM_V_FLOW_RATIO] = 0.8;
    EXPECT_NE(MaterialBlock(m).find("*DRUCKER PRAGER\n       30.,       0.8,       30.\n"
                                    "*DRUCKER PRAGER HARDENING, TYPE = SHEAR\n      250., 0.0\n"),
              std::string::npos);

    struct Creep {
        int law;
        double a, d;
        bool written;
    };
    for (const Creep& c :
         {Creep{0, 1e-20, 0, true}, Creep{0, 1e-20, -1, true}, Creep{0, 1e-20, 0.1, false}, Creep{1, 1, 0, true}}) {
        MaterialRecord k = Material();
        k.intSetting[ABQM_SET_CREEP] = 1;
        k.intSetting[ABQM_SET_CREEP_LAW] = c.law;
        k.value[ABQM_V_CREEP_A] = c.a;
        k.value[ABQM_V_CREEP_A + 1] = 3;
        k.value[ABQM_V_CREEP_A + 3] = c.d;
        const std::string block = MaterialBlock(k);
        EXPECT_EQ(block.find("*CREEP") != std::string::npos, c.written) << c.law << " " << c.d << "\n" << block;
    }
    EXPECT_NE(Messages().find("Creep Exponent d must be between -1 and 0."), std::string::npos);
    EXPECT_NE(Messages().find("Non-zero Creep parameters a, b, c, d skipped."), std::string::npos);
}

// Hardening curves by temperature and by strain rate: each block starts at the yield stress the
// yield function gives for its temperature or rate, the rate blocks' yield interpolated between
// the two bracketing rates' functions of temperature.
TEST_F(AbqAnalysisDeckTest, PlasticCurvesByTemperatureAndByRate)
{
    Function(6, FUNC_STRESS_VS_STRAIN, {{0.001, 200}, {0.01, 300}});
    Function(8, FUNC_STRESS_VS_STRAIN, {{0.002, 400}, {0.02, 500}});
    Function(10, FUNC_VS_TEMPERATURE, {{20, 1.0}, {300, 0.8}});
    Function(11, FUNC_VS_TEMPERATURE, {{20, 1.2}, {300, 1.0}});
    Function(5, FUNC_FUNCTION_VS_TEMP, {{20, 6}, {300, 8}});
    MaterialRecord m = Material();
    m.value[0] = 200000;
    m.intSetting[ABQM_SET_NONLINEAR] = 2;
    m.value[ABQM_V_YIELD] = 250;
    m.function[ABQM_SLOT_STRESS_STRAIN] = 5;
    m.function[ABQM_SLOT_YIELD] = 10;
    const std::string byTemperature = MaterialBlock(m);
    EXPECT_NE(byTemperature.find("*PLASTIC, HARDENING = ISOTROPIC\n"
                                 "      250.,       0.0,       20.\n"
                                 "      300.,    0.0085,       20.\n"
                                 "      200.,       0.0,      300.\n"
                                 "      500.,    0.0175,      300.\n"),
              std::string::npos)
        << byTemperature;

    Function(7, FUNC_FUNCTION_VS_TEMP, {{20, 6}, {300, 8}});
    Function(9, FUNC_FUNCTION_VS_STRAIN_RATE, {{0, 10}, {10, 11}});
    Function(12, FUNC_FUNCTION_VS_STRAIN_RATE, {{0, 6}, {5, 7}, {20, 8}});
    m.function[ABQM_SLOT_STRESS_STRAIN] = 12;
    m.function[ABQM_SLOT_YIELD] = 9;
    const std::string byRate = MaterialBlock(m);
    EXPECT_NE(byRate.find("*PLASTIC, HARDENING = ISOTROPIC, RATE = 0.\n"
                          "     2500.,       0.0\n"
                          "*PLASTIC, HARDENING = ISOTROPIC, RATE = 5.\n"
                          "      275.,       0.0,       20.\n"
                          "      300.,    0.0085,       20.\n"
                          "      225.,       0.0,      300.\n"
                          "      500.,    0.0175,      300.\n"
                          "*PLASTIC, HARDENING = ISOTROPIC, RATE = 20.\n"
                          "     3000.,       0.0\n"),
              std::string::npos)
        << byRate;

    m.intSetting[ABQM_SET_CRITERION] = 2;  // Mohr-Coulomb takes no rates
    MaterialBlock(m);
    EXPECT_NE(Messages().find("Mohr Coulomb Hardening Data cannot be Strain Rate Dependent."), std::string::npos)
        << Messages();
}

TEST_F(AbqAnalysisDeckTest, HyperelasticForms)
{
    MaterialRecord m = Material();
    m.matlType = MATL_HYPERELASTIC;
    m.intSetting[ABQM_SET_ORDER] = 1;
    m.value[Abqm_PolySlot(1, 0)] = 0.5;
    m.value[ABQM_V_POLY_INV_D1] = 0.5;
    EXPECT_NE(MaterialBlock(m).find("*HYPERELASTIC, POLYNOMIAL, N=1\n       0.5,        0.,        2.\n"),
              std::string::npos);
    m.value[ABQM_V_POLY_INV_D1] = 0;
    EXPECT_NE(MaterialBlock(m).find("9.99E+30"), std::string::npos);
    EXPECT_NE(Messages().find("Unable to Invert Di term"), std::string::npos);

    // Ogden with three terms: mu, alpha pairs then D1, D2 on the first line; D3 and T on the second.
    MaterialRecord o = Material();
    o.matlType = MATL_OTHER;
    o.librarySubType = 200;
    o.intSetting[ABQM_SET_ORDER] = 3;
    for (int i = 0; i < 3; ++i) {
        o.value[ABQM_V_OGDEN_MU + i] = i + 1;
        o.value[ABQM_V_OGDEN_ALPHA + i] = 10 * (i + 1);
        o.value[ABQM_V_OGDEN_D + i] = 0.001 * (i + 1);
    }
    o.value[ABQM_V_REF_TEMP] = 20;
    const std::string ogden = MaterialBlock(o);
    EXPECT_NE(ogden.find("*HYPERELASTIC, OGDEN, N=3\n 1., 10., 2., 20., 3., 30., 0.001, 0.002\n 0.003, 20.\n"),
              std::string::npos)
        << ogden;
}

TEST_F(AbqAnalysisDeckTest, SurfaceInteractionFrictionForms)
{
    struct Case {
        double mu1, mu2;
        int type;
        int analysisType;
        const char* expected;
    };
    const Case cases[] = {
        {0.3, 0, 0, 1, "*SURFACE INTERACTION, NAME = CP5\n\n*FRICTION\n       0.3\n"},
        {0, 0, 3, 1, "*SURFACE INTERACTION, NAME = CP5\n\n*FRICTION, ROUGH\n"},
        {0.3, 0.2, 0, 1, "*SURFACE INTERACTION, NAME = CP5\n\n*FRICTION, ANISOTROPIC\n       0.3,       0.2\n"},
        {0.3, 0.2, 0, 9, "*SURFACE INTERACTION, NAME = CP5\n*FRICTION\n       0.3\n"},
    };
    for (const Case& c : cases) {
        PropertyRecord p{};
        p.propType = 34;
        p.value[0] = c.mu1;
        p.value[1] = c.mu2;
        p.value[23] = c.type;
        Put(DBT_PROPERTY, SET_MAIN, 5, p);
        AbqWriteOptions o;
        Abq_InitOptions(&o, c.analysisType, 1, 1);
        o.explicitDeck = c.analysisType == 9;
        IdList_Add(DBT_ID_BITS, ABQ_SET_CONTACT_PROPS, 5);
        EXPECT_EQ(Run(Abq_WriteSurfaceInteractions, c.analysisType, &o), c.expected) << c.mu1 << " " << c.type;
    }
}

TEST_F(AbqAnalysisDeckTest, StepHeadAndProcedures)
{
    struct Case {
        int type;
        void (*tune)(AbqWriteOptions&);
        const char* expected;
    };
    const Case cases[] = {
        {1, [](AbqWriteOptions& o) { o.timePeriod = o.initialIncrement = o.minIncrement = o.maxIncrement = 0; },
         "*STATIC\n\n"},
        {1,
         [](AbqWriteOptions& o) {
             o.timePeriod = 1;
             o.linearPerturbation = 1;
         },
         "*STATIC\n\n"},
        {2,
         [](AbqWriteOptions& o) {
             o.eigenCount = 10;
             o.maxFrequency = o.shiftFrequency = 0;
         },
         "*FREQUENCY\n   10,          ,          ,          \n"},
        {2,
         [](AbqWriteOptions& o) {
             o.eigenCount = 3;
             o.maxFrequency = 1000;
             o.shiftFrequency = 0;
         },
         "*FREQUENCY\n    3,          ,     1000.,          \n"},
        {7,
         [](AbqWriteOptions& o) {
             o.eigenCount = 3;
             o.maxFrequency = 0;
         },
         "*BUCKLE\n    3,          \n"},
        {7,
         [](AbqWriteOptions& o) {
             o.eigenCount = 3;
             o.maxFrequency = 50;
         },
         "*BUCKLE\n    3,          \n"},
    };
    for (const Case& c : cases) {
        AbqWriteOptions o;
        Abq_InitOptions(&o, c.type, 1, 1);
        c.tune(o);
        o.autoContact = o.stabilizeContact = 0;
        ActiveWriterOptions = &o;
        EXPECT_EQ(Run([] { Abq_WriteProcedure(1, 1); }, c.type, &o), c.expected) << c.type;
    }
    AbqWriteOptions o;
    Abq_InitOptions(&o, 1, 1, 1);
    o.linearPerturbation = 1;
    o.amplitude = 2;
    EXPECT_EQ(Run([] { Abq_WriteStepHeader("Pull", 1, 1); }, 1, &o),
              "*STEP, INC=100, AMPLITUDE=RAMP, PERTURBATION\nPull\n");
}

TEST_F(AbqAnalysisDeckTest, OutputRequests)
{
    struct Case {
        const char* name;
        int type;
        void (*tune)(AbqWriteOptions&);
        const char* expected;
    };
    const Case cases[] = {
        {"heat, nodal temperature only", 20,
         [](AbqWriteOptions& o) { o.outNodalHeatFlux = o.outElementTemperature = o.outElementHeatFlux = 0; },
         "*NODE PRINT\n   NT\n*FILE FORMAT, ASCII\n*NODE FILE\n   NT\n"},
        {"post only: the print requests are switched off first", 1,
         [](AbqWriteOptions& o) {
             o.outputDestination = 2;
             o.outAppliedLoads = o.outReactions = o.outSectionForces = o.outStress = 0;
         },
         "*EL PRINT, FREQUENCY = 0\n*NODE PRINT, FREQUENCY = 0\n*FILE FORMAT, ASCII\n*NODE FILE\n    U\n"},
        {"explicit without intervals asks for 5", 9,
         [](AbqWriteOptions& o) {
             o.outputIntervals = 0;
             o.outputDestination = 1;
             o.outAppliedLoads = o.outReactions = o.outSectionForces = o.outStress = o.outDisplacement = 0;
         },
         "*FILE OUTPUT, NUMBER INTERVAL = 5\n"},
    };
    for (const Case& c : cases) {
        AbqWriteOptions o;
        Abq_InitOptions(&o, c.type, 1, 1);
        c.tune(o);
        EXPECT_EQ(Run([] { Abq_WriteOutputRequests(1, 1); }, c.type, &o), c.expected) << c.name;
    }
}

// Plate output of section forces and stresses: *EL PRINT holds only what CalculiX takes there (S),
// the results file all of it; the change is named without an error, printed only as not written
// (the deck solves the same model, with other output than the dialog asked).
TEST_F(AbqAnalysisDeckTest, PrintedElementOutputCalculixStopsAtGoesToTheResultsFileOrIsNamedNotWritten)
{
    for (uint8_t destination : {0, 1}) {
        AbqWriteOptions o;
        Abq_InitOptions(&o, 1, 1, 1);
        for (int32_t& set : o.outputSets) set = 0;
        o.outputSets[4] = 1;
        o.outputDestination = destination;
        o.outSectionForces = o.outStress = 1;
        o.outStrain = o.outEnergyDensity = o.outElementTemperature = o.outElementHeatFlux = 0;
        o.outAtNodes = o.outAtIntegration = 0;
        const int32_t errors = Msg_ErrorsPrinted();
        const std::string text = Run(
            [] {
                Abq_WriteOutputRequests(1, 1);
                Abq_NamePrintLeftOut();
            },
            1, &o);
        const size_t print = text.find("*EL PRINT, ELSET=OUT_PLT");
        ASSERT_NE(print, std::string::npos) << text;
        const std::string printed = text.substr(print, text.find("*", print + 1) - print);
        EXPECT_EQ(printed.find("SF"), std::string::npos) << text;
        EXPECT_EQ(printed.find("SINV"), std::string::npos) << text;
        EXPECT_NE(printed.find("    S\n"), std::string::npos) << text;
        const bool inFile = text.find("*EL FILE, ELSET=OUT_PLT\n   SF\n    S\n SINV\n") != std::string::npos;
        EXPECT_EQ(inFile, destination == 0) << text;
        EXPECT_EQ(Msg_ErrorsPrinted() - errors, 0) << int(destination);
    }
}

TEST_F(AbqAnalysisDeckTest, LaterStepClosesTheKindsItDoesNotWrite)
{
    LoadSetRecord ls{};
    std::snprintf(ls.title, sizeof ls.title, "Press");
    Put(DBT_LOAD_SET, SET_MAIN, 5, ls);
    LoadRecord p{};
    p.entity = 1;
    p.kind = 42;
    p.dir[0] = 1;
    p.value[0] = 10;
    Put(DBT_LOAD, 5, 1, p);
    AbqWriteOptions o;
    Abq_InitOptions(&o, 1, 1, 5);
    o.stepNumber = 2;
    o.stepConstraints = 0;
    o.outputDestination = 3;  // no output requests
    const std::string text = Run(
        [] {
            uint8_t first = 0;
            Abq_WriteLoadStep(&first);
        },
        1, &o);
    EXPECT_NE(text.find("*STATIC\n\n*DLOAD, OP=NEW\n    1,P1   ,       10.\n*CLOAD, OP=NEW\n*BOUNDARY, OP=NEW\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(Count(text, "*DLOAD"), 1u) << text;
}

TEST_F(AbqAnalysisDeckTest, PrescribedMotionAddsUpPerNodeAndFreedom)
{
    Function(11, FUNC_VS_TIME, {{0, 0}, {1, 1}});
    Function(12, FUNC_VS_TIME, {{0, 0}, {2, 1}});
    // Two displacements of node 2 along X with different amplitudes, an acceleration in a static step.
    const struct {
        int kind, function;
        double x;
    } loads[] = {{3, 11, 0.25}, {3, 12, 0.5}, {7, 0, 9.0}};
    int id = 1;
    for (const auto& l : loads) {
        LoadRecord r{};
        r.entity = 2;
        r.kind = l.kind;
        r.function[0] = l.function;
        r.dir[0] = 1;
        r.value[0] = l.x;
        Put(DBT_LOAD, 6, id++, r);
    }
    const std::string text = Run([] {
        uint8_t pending = 1;
        Abq_WritePrescribedMotion(6, &pending);
    });
    EXPECT_EQ(text, "*BOUNDARY, TYPE=DISPLACEMENT, AMPLITUDE=AMc, OP=NEW\n    2,    1,    ,      0.75\n");
    const std::string m = Messages();
    EXPECT_NE(m.find("Multiple Transient Functions on Nodal Loads Found for Node 2, DOF 1."), std::string::npos) << m;
    EXPECT_NE(m.find("Nodal Acceleration Loads cannot be used in STATIC Analysis."), std::string::npos) << m;
}

TEST_F(AbqAnalysisDeckTest, BodyLoads)
{
    LoadSetRecord ls{};
    ls.accelBodyLoad = 1;
    ls.accel[2] = -9.81;
    ls.velocityBodyLoad = 1;
    ls.rotVelocity[2] = 1;
    Put(DBT_LOAD_SET, SET_MAIN, 2, ls);
    const std::string text = Run([] {
        LoadSetRecord r{};
        int32_t at = 2;
        Db_Read(at, &r);
        uint8_t pending = 1;
        Abq_WriteBodyLoads(r, &pending);
    });
    EXPECT_EQ(text, "*ELSET, ELSET=E_ALL, GENERATE\n 1, 1\n*DLOAD, OP=NEW\n"
                    "E_ALL, GRAV,      9.81,        0.,        0.,       -1.\n"
                    "E_ALL,CENTRIF, 39.4784, 0., 0., 0., 0., 0., 1.\n");
}

TEST_F(AbqAnalysisDeckTest, DistributedLoadsRefuseWhatTheyCannotName)
{
    // A beam line load with an unknown direction code is reported, never written under another label.
    LoadRecord l{};
    l.entity = 1;
    l.kind = 41;
    l.dir[0] = 9;
    l.value[0] = l.value[1] = 5;
    Put(DBT_LOAD, 3, 1, l);
    ElementRecord e{};
    int32_t at = 1;
    ASSERT_TRUE(Db_Read(at, &e));
    const std::string text = Run([] {
        uint8_t pending = 1;
        Abq_WriteDistributedLoads(3, &pending);
    });
    EXPECT_EQ(text.find("P1"), std::string::npos);
    EXPECT_NE(Messages().find("Distributed Loads not supported for Element 1."), std::string::npos);

    // Frequency response: a force at 90 degrees has no cosine part.
    LoadRecord f{};
    f.entity = 2;
    f.kind = 1;
    f.dir[0] = 1;
    f.value[0] = 100;
    f.value[4] = 90;
    Put(DBT_LOAD, 4, 1, f);
    const std::string freq = Run(
        [] {
            uint8_t pending = 1;
            Abq_WriteNodalForces(4, &pending);
        },
        4);
    EXPECT_EQ(freq, "*CLOAD, OP=NEW, LOAD CASE = 2\n    2,    1,      100.\n");
}

// Writes the whole deck (sections, then one step per load set given), runs CalculiX on its
// filtered copy and gives the printed results ("" when the run failed, with the log in *log).
std::string SolveDeck(AbqDeckTest* t, const std::string& dir, AbqWriteOptions* o, const std::vector<int>& loadSets,
                      std::string* log, std::string (*judged)(const std::string&) = nullptr)
{
    const std::string path = dir + "/deck.inp";
    ActiveWriterOptions = o;
    if (!OutFile_Open(path.c_str(), false)) return "";
    Abq_WriteAllSections();
    uint8_t first = 1;
    for (int set : loadSets) {
        if (!first) OutFile_Printf("*END STEP\n");
        o->stepLoadSet = set;
        o->keepGoing = 1;
        Abq_WriteLoadStep(&first);
        first = 0;
    }
    OutFile_Printf("*END STEP\n");
    OutFile_Close();
    ActiveWriterOptions = nullptr;
    (void)t;
    std::ifstream in(path);
    std::stringstream deck;
    deck << in.rdbuf();
    std::vector<std::string> changes;
    std::string filtered = Ccx_FilterDeck(deck.str(), &changes);
    if (judged != nullptr) filtered = judged(filtered);
    std::ofstream(dir + "/solve.inp") << filtered;
    for (const std::string& c : changes) std::printf("ccx filter: %s\n", c.c_str());
    const std::string cmd = "cd '" + dir + "' && ccx solve > solve.log 2>&1";
    const int rc = std::system(cmd.c_str());
    std::ifstream lf(dir + "/solve.log");
    std::stringstream ls;
    ls << lf.rdbuf();
    *log = ls.str() + "\n" + filtered;
    if (rc != 0) return "";
    std::ifstream df(dir + "/solve.dat");
    std::stringstream ds;
    ds << df.rdbuf();
    return ds.str();
}

// The first row of a printed table whose first number is id: the numbers after it.
std::vector<double> Row(const std::string& dat, const std::string& table, int id)
{
    std::vector<double> v;
    const size_t at = dat.find(table);
    if (at == std::string::npos) return v;
    std::istringstream lines(dat.substr(at));
    std::string line;
    std::getline(lines, line);
    bool rows = false;  // headings come before the rows; the first text after them ends the table
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        int first = 0;
        if (!(words >> first)) {
            if (rows && line.find_first_not_of(" ") != std::string::npos) break;
            continue;
        }
        rows = true;
        if (first != id) continue;
        double x;
        while (words >> x) v.push_back(x);
        return v;
    }
    return v;
}

bool HaveCcx() { return std::system("command -v ccx > /dev/null 2>&1") == 0; }

TEST_F(AbqAnalysisDeckTest, CubeInTensionSolvesToTheHandResult)
{
    if (!HaveCcx()) GTEST_SKIP() << "ccx not installed";
    AbqWriteOptions o;
    Abq_InitOptions(&o, 1, 1, 1);
    o.outputDestination = 1;  // printed output only
    std::string log;
    const std::string dat = SolveDeck(this, dir, &o, {1}, &log);
    ASSERT_FALSE(dat.empty()) << log;
    const std::vector<double> u = Row(dat, "displacements (vx,vy,vz)", 2);
    ASSERT_EQ(u.size(), 3u) << dat;
    EXPECT_NEAR(u[0], 1000.0 / 210000.0, 1e-6 * 1000.0 / 210000.0);  // PL/EA
}

TEST_F(AbqAnalysisDeckTest, FreeThermalExpansionAndPlasticHardeningSolve)
{
    if (!HaveCcx()) GTEST_SKIP() << "ccx not installed";
    // Free expansion: alpha 1e-5, 100 degrees above the reference, no load: u = alpha dT L.
    MaterialRecord m = Material();
    m.value[36] = 1e-5;
    Put(DBT_MATERIAL, SET_MAIN, 1, m);
    LoadSetRecord heat{};
    std::snprintf(heat.title, sizeof heat.title, "Heat");
    Put(DBT_LOAD_SET, SET_MAIN, 2, heat);
    for (int node = 1; node <= 8; ++node) {
        TemperatureRecord t{};
        t.temperature = 100;
        Put(DBT_NODAL_TEMP, 2, node, t);
    }
    LoadSetRecord start{};
    Put(DBT_LOAD_SET, SET_MAIN, 4, start);  // the initial temperatures, 0 everywhere
    for (int node = 1; node <= 8; ++node) Put(DBT_NODAL_TEMP, 4, node, TemperatureRecord{});
    AbqWriteOptions o;
    Abq_InitOptions(&o, 1, 1, 2);
    o.outputDestination = 1;
    o.writeInitialConditions = 1;
    o.initialConditionLoadSet = 4;
    std::string log;
    std::string dat = SolveDeck(this, dir, &o, {2}, &log);
    ASSERT_FALSE(dat.empty()) << log;
    std::vector<double> u = Row(dat, "displacements (vx,vy,vz)", 7);
    ASSERT_EQ(u.size(), 3u) << dat;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(u[i], 1e-3, 1e-9) << i;

    // The plastic curve of the golden above, pulled to a total strain of 0.01: the stress is the
    // written hardening point, 300 at plastic strain 0.0085.
    Function(5, FUNC_STRESS_VS_STRAIN, {{0.001, 200}, {0.002, 260}, {0.01, 300}});
    m = Material();
    m.value[36] = 0;
    m.value[0] = 200000;
    m.intSetting[ABQM_SET_NONLINEAR] = 2;
    m.function[ABQM_SLOT_STRESS_STRAIN] = 5;
    m.value[ABQM_V_YIELD] = 250;
    Put(DBT_MATERIAL, SET_MAIN, 1, m);
    LoadSetRecord pull{};
    std::snprintf(pull.title, sizeof pull.title, "Stretch");
    Put(DBT_LOAD_SET, SET_MAIN, 3, pull);
    int id = 1;
    for (int node : {2, 3, 6, 7}) {
        LoadRecord l{};
        l.entity = node;
        l.kind = 3;
        l.dir[0] = 1;
        l.value[0] = 0.01;
        Put(DBT_LOAD, 3, id++, l);
    }
    Abq_InitOptions(&o, 1, 1, 3);
    o.outputDestination = 1;
    o.timePeriod = 1;
    o.initialIncrement = 0.05;
    o.minIncrement = 1e-5;
    o.maxIncrement = 0.1;
    dat = SolveDeck(this, dir, &o, {3}, &log);
    ASSERT_FALSE(dat.empty()) << log;
    const size_t last = dat.rfind("stresses (elem");
    ASSERT_NE(last, std::string::npos) << dat;
    std::vector<double> s = Row(dat.substr(last), "stresses (elem", 1);
    ASSERT_GE(s.size(), 2u) << dat;
    EXPECT_NEAR(s[1], 300.0, 0.5) << dat.substr(last);  // after the point number: sxx
}

// The systems of AbqTransformDeckTest: kind (1 rectangular, 2 cylindrical, 3 spherical), origin
// and the angles of its turn about the global X, then Y, then Z axes (degrees). The cylinder's axis
// lies far from the brick: its *TRANSFORM points must carry ten digits to give the directions at
// the nodes to 1e-7.
struct TransformSystem {
    int32_t id, kind;
    double origin[3], angles[3];
};
const TransformSystem TRANSFORM_SYSTEMS[] = {
    {3, 1, {100, -50, 20}, {30, 20, 10}}, {4, 2, {-4000, 3000, 1000}, {15, 0, 45}}, {5, 3, {20, 40, -30}, {10, 0, 25}}};

// A brick of side 10 and three systems off the origin: a rectangular one turned about all three
// axes, a cylindrical and a spherical one. Three corners are held, three moved by enforced
// displacements and two loaded by forces, each in one system; each node's output system is the
// rectangular or the cylindrical one (CalculiX takes no spherical *TRANSFORM), the load's own where
// it is one of them.
class AbqTransformDeckTest : public AbqDeckTest {
protected:
    std::string ModelText() override
    {
        std::ostringstream t;
        t << "material 1 E=210000 nu=0.3\nproperty 1 SOLID 1\n";
        for (const TransformSystem& c : TRANSFORM_SYSTEMS)
            t << "csys " << c.id << " " << (c.kind == 1 ? "rect" : c.kind == 2 ? "cyl" : "sph") << " " << c.origin[0]
              << " " << c.origin[1] << " " << c.origin[2] << " " << c.angles[0] << " " << c.angles[1] << " "
              << c.angles[2] << "\n";
        return t.str() +
               "node 1 0 0 0\nnode 2 10 0 0\nnode 3 10 10 0\nnode 4 0 10 0\n"
               "node 5 0 0 10\nnode 6 10 0 10\nnode 7 10 10 10\nnode 8 0 10 10\n"
               "element 1 SOLID Brick8 1 1 2 3 4 5 6 7 8\nloadset 1 title=Systems\n";
    }
};

// The global vector that the components c in system csys make at the point p: the system's axes
// are the columns of Rx(a) Ry(b) Rz(c); a cylindrical system's components run along (R, theta, Z),
// a spherical one's along (R, theta from its Z axis, phi about it) at the point's local position.
void TransformClosedForm(int32_t csys, const double p[3], const double c[3], double out[3])
{
    const TransformSystem* s = nullptr;
    for (const TransformSystem& t : TRANSFORM_SYSTEMS)
        if (t.id == csys) s = &t;
    for (int k = 0; k < 3; ++k) out[k] = c[k];
    if (s == nullptr) return;
    const double deg = std::acos(-1.0) / 180;
    double turn[3][3][3];  // the three turns about X, Y and Z
    for (int axis = 0; axis < 3; ++axis) {
        const double co = std::cos(s->angles[axis] * deg), si = std::sin(s->angles[axis] * deg);
        const int i = (axis + 1) % 3, j = (axis + 2) % 3;
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k) turn[axis][r][k] = r == k ? 1.0 : 0.0;
        turn[axis][i][i] = co, turn[axis][i][j] = -si, turn[axis][j][i] = si, turn[axis][j][j] = co;
    }
    double r[3][3], xy[3][3];
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) {
            xy[a][b] = 0;
            for (int k = 0; k < 3; ++k) xy[a][b] += turn[0][a][k] * turn[1][k][b];
        }
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) {
            r[a][b] = 0;
            for (int k = 0; k < 3; ++k) r[a][b] += xy[a][k] * turn[2][k][b];
        }
    double q[3];  // the point in the system's rectangular axes
    for (int a = 0; a < 3; ++a) q[a] = r[0][a] * (p[0] - s->origin[0]) + r[1][a] * (p[1] - s->origin[1]) +
                                       r[2][a] * (p[2] - s->origin[2]);
    double local[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // the components' directions in those axes
    if (s->kind == 2) {
        const double t = std::atan2(q[1], q[0]);
        const double d[3][3] = {{std::cos(t), std::sin(t), 0}, {-std::sin(t), std::cos(t), 0}, {0, 0, 1}};
        std::memcpy(local, d, sizeof local);
    } else if (s->kind == 3) {
        const double t = std::acos(q[2] / std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]));
        const double f = std::atan2(q[1], q[0]);
        const double d[3][3] = {{std::sin(t) * std::cos(f), std::sin(t) * std::sin(f), std::cos(t)},
                                {std::cos(t) * std::cos(f), std::cos(t) * std::sin(f), -std::sin(t)},
                                {-std::sin(f), std::cos(f), 0}};
        std::memcpy(local, d, sizeof local);
    }
    for (int g = 0; g < 3; ++g) {
        out[g] = 0;
        for (int i = 0; i < 3; ++i)
            for (int a = 0; a < 3; ++a) out[g] += c[i] * local[i][a] * r[g][a];
    }
}

// A load: its kind, node, system, the node's output system and the components in the system (NaN:
// not given; the record holds a stale value there, as a dialog leaves one behind).
constexpr double TRANSFORM_FREE = std::numeric_limits<double>::quiet_NaN();
struct TransformLoad {
    int32_t kind, node, csys, outCsys;
    double local[3];
};
const TransformLoad TRANSFORM_LOADS[] = {
    {LOAD_DISPLACEMENT, 1, 0, 0, {0, 0, 0}},
    {LOAD_DISPLACEMENT, 4, 0, 3, {0, 0, 0}},
    {LOAD_DISPLACEMENT, 5, 0, 4, {0, 0, 0}},
    {LOAD_DISPLACEMENT, 2, 3, 3, {0.01, -0.02, 0.005}},
    {LOAD_DISPLACEMENT, 3, 4, 4, {0.004, -0.006, 0.015}},
    {LOAD_DISPLACEMENT, 7, 5, 3, {0.02, 0.007, TRANSFORM_FREE}},
    {LOAD_FORCE, 6, 5, 4, {-300, TRANSFORM_FREE, -800}},
    {LOAD_FORCE, 8, 4, 4, {-500, 250, 350}}};
const double TRANSFORM_NODES[9][3] = {{0, 0, 0},  {0, 0, 0},   {10, 0, 0},  {10, 10, 0}, {0, 10, 0},
                                      {0, 0, 10}, {10, 0, 10}, {10, 10, 10}, {0, 10, 10}};

// The judged deck prints every node's displacement in global components.
std::string PrintEveryNodeGlobal(const std::string& deck)
{
    std::string out = deck;
    const size_t step = out.find("*STEP");
    const size_t print = out.find("*NODE PRINT, NSET=GLOBAL");
    if (step == std::string::npos || print == std::string::npos) return out;
    out.replace(print, std::strlen("*NODE PRINT, NSET=GLOBAL"), "*NODE PRINT, NSET=JUDGED, GLOBAL=YES");
    out.insert(step, "*NSET, NSET=JUDGED, GENERATE\n1, 8\n");
    return out;
}

// The global vector of a load's given components (those not given taken as 0 or as stale).
void TransformGlobal(const TransformLoad& l, double stale, double out[3])
{
    double c[3];
    for (int k = 0; k < 3; ++k) c[k] = std::isnan(l.local[k]) ? stale : l.local[k];
    TransformClosedForm(l.csys, TRANSFORM_NODES[l.node], c, out);
}

// The load's record as a dialog leaves it: in its own system, holding the global vector of its
// components (a stale 0.5 in those not given, which are flagged off).
LoadRecord TransformRecord(const TransformLoad& l)
{
    LoadRecord r{};
    r.kind = l.kind;
    r.entity = l.node;
    r.csys = l.csys;
    TransformGlobal(l, 0.5, r.value);
    for (int k = 0; k < 3; ++k) LoadRec_SetComponent(r, k, !std::isnan(l.local[k]));
    return r;
}

// CalculiX moves each node of a *TRANSFORM as the global vector its load makes: the enforced
// corners by the closed form of their given components, and every node as far as in the deck where
// every node is global and each load is given as that closed-form global vector.
TEST_F(AbqTransformDeckTest, CalculixMovesTransformedNodesByTheGlobalVectors)
{
    if (!HaveCcx()) GTEST_SKIP() << "ccx not installed";
    for (int32_t id = 1; id <= static_cast<int32_t>(std::size(TRANSFORM_LOADS)); ++id) {
        const TransformLoad& l = TRANSFORM_LOADS[id - 1];
        Put(DBT_LOAD, 1, id, TransformRecord(l));
        WriteNode(l.node, l.outCsys);
    }
    std::map<int32_t, std::vector<double>> moved[2];  // with the output systems, then every node global
    for (int global = 0; global < 2; ++global) {
        for (int32_t id = 1; global == 1 && id <= static_cast<int32_t>(std::size(TRANSFORM_LOADS)); ++id) {
            const TransformLoad& l = TRANSFORM_LOADS[id - 1];
            LoadRecord r{};
            r.kind = l.kind;
            r.entity = l.node;
            TransformGlobal(l, 0, r.value);
            for (int k = 0; k < 3; ++k) LoadRec_SetComponent(r, k, true);
            Put(DBT_LOAD, 1, id, r);
            WriteNode(l.node, 0);
        }
        AbqWriteOptions o;
        Abq_InitOptions(&o, 1, 1, 1);
        o.outputDestination = 1;  // printed output only
        std::string log;
        const std::string dat = SolveDeck(this, dir, &o, {1}, &log, PrintEveryNodeGlobal);
        ASSERT_FALSE(dat.empty()) << log;
        const size_t transforms = Count(log, "*TRANSFORM, NSET=");
        ASSERT_EQ(transforms, global == 0 ? 2u : 0u) << log;
        for (int32_t node = 1; node <= 8; ++node) {
            moved[global][node] = Row(dat, "displacements (vx,vy,vz)", node);
            ASSERT_EQ(moved[global][node].size(), 3u) << node << "\n" << dat;
        }
    }
    for (const TransformLoad& l : TRANSFORM_LOADS) {
        if (l.kind != LOAD_DISPLACEMENT) continue;
        double want[3];
        TransformGlobal(l, 0, want);
        for (int k = 0; k < 3; ++k)
            for (int global = 0; global < 2; ++global)
                EXPECT_NEAR(moved[global][l.node][k], want[k], 1e-6 * 0.03)
                    << "node " << l.node << " in system " << l.csys << ", component " << k
                    << (global == 0 ? " (*TRANSFORM of system " + std::to_string(l.outCsys) + ")" : " (global)");
    }
    for (int32_t node = 1; node <= 8; ++node) {
        const std::vector<double>& g = moved[1][node];
        const double size = std::sqrt(g[0] * g[0] + g[1] * g[1] + g[2] * g[2]);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(moved[0][node][k], g[k], 1e-6 * size + 1e-12) << "node " << node << ", component " << k;
    }
}

// Initial velocities given in a turned rectangular and a spherical system (the record holding their
// global vectors, one component not given with a stale value left in it) go out as those global
// vectors of the components given (they were turned to global a second time, and the stale value
// with them).
TEST_F(AbqTransformDeckTest, InitialVelocitiesInLocalSystemsAreTheirGlobalVectors)
{
    const TransformLoad velocities[] = {{LOAD_VELOCITY, 7, 5, 3, {1.5, -2, TRANSFORM_FREE}},
                                        {LOAD_ROT_VELOCITY, 2, 3, 0, {0.25, TRANSFORM_FREE, -0.75}}};
    std::map<int32_t, std::vector<double>> want;  // by node: the six velocity components
    for (int32_t id = 1; id <= 2; ++id) {
        const TransformLoad& l = velocities[id - 1];
        Put(DBT_LOAD, 1, id, TransformRecord(l));
        WriteNode(l.node, l.outCsys);
        double g[3];
        TransformGlobal(l, 0, g);
        std::vector<double>& w = want[l.node];
        w.resize(6);
        for (int k = 0; k < 3; ++k) w[(l.kind == LOAD_VELOCITY ? 0 : 3) + k] = g[k];
    }
    AbqWriteOptions o;
    Abq_InitOptions(&o, 9, 1, 1);
    const std::string text = After(Section([] { Abq_WriteInitialConditions(1); }, &o), "*INITIAL CONDITIONS, TYPE=VELOCITY");
    ASSERT_FALSE(text.empty()) << Messages();
    std::map<int32_t, std::vector<double>> written;
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        long node;
        int dof;
        double v;
        ASSERT_EQ(std::sscanf(line.c_str(), "%ld , %d , %lf", &node, &dof, &v), 3) << text;
        std::vector<double>& w = written[static_cast<int32_t>(node)];
        w.resize(6);
        w[static_cast<size_t>(dof - 1)] = v;
    }
    ASSERT_EQ(written.size(), want.size()) << text;
    for (const auto& [node, w] : want)
        for (size_t k = 0; k < 6; ++k)
            EXPECT_NEAR(written[node][k], w[k], 1e-5 * (std::fabs(w[k]) + 1e-3)) << "node " << node << " dof " << k + 1
                                                                                 << "\n" << text;
}

class AbqCantileverDeckTest : public AbqDeckTest {
protected:
    std::string ModelText() override { return CantileverText(20, 20.0, 1.0); }
};

TEST_F(AbqCantileverDeckTest, FrequencyBucklingAndSteadyHeatSolve)
{
    if (!HaveCcx()) GTEST_SKIP() << "ccx not installed";
    // Modes: the first bending frequency of the clamped bar, 3.516 sqrt(EI / rho A L^4) / 2 pi.
    AbqWriteOptions o;
    Abq_InitOptions(&o, 2, 1, 1);
    o.eigenCount = 4;
    o.loadSelection = 2;
    o.outputDestination = 1;
    std::string log;
    std::string dat = SolveDeck(this, dir, &o, {1}, &log);
    ASSERT_FALSE(dat.empty()) << log;
    const std::vector<double> mode = Row(dat, "E I G E N V A L U E   O U T P U T", 1);
    ASSERT_GE(mode.size(), 3u) << dat;
    const double hand = 3.516 * std::sqrt(210000.0 / 12.0 / (7.85e-9 * 1.0 * std::pow(20.0, 4))) / (2 * M_PI);
    EXPECT_NEAR(mode[2], hand, 0.02 * hand);  // cycles per time

    // Buckling under an axial tip load of 1: the factor is Euler's pi^2 EI / 4L^2.
    LoadSetRecord axial{};
    std::snprintf(axial.title, sizeof axial.title, "Axial");
    Put(DBT_LOAD_SET, SET_MAIN, 3, axial);
    int id = 1;
    for (int k = 0; k < 4; ++k)
        for (auto [node, share] : {std::pair{1 + 20 * 20 + k, -1.0 / 12}, std::pair{5 + 20 * 20 + k, 1.0 / 3}}) {
            LoadRecord l{};
            l.entity = node;
            l.kind = 1;
            l.dir[0] = 1;
            l.value[0] = -share;
            Put(DBT_LOAD, 3, id++, l);
        }
    Abq_InitOptions(&o, 7, 1, 3);
    o.eigenCount = 2;
    o.outputDestination = 1;
    dat = SolveDeck(this, dir, &o, {3}, &log);
    ASSERT_FALSE(dat.empty()) << log;
    const std::vector<double> factor = Row(dat, "B U C K L I N G   F A C T O R   O U T P U T", 1);
    ASSERT_GE(factor.size(), 1u) << dat;
    const double euler = M_PI * M_PI * 210000.0 / 12.0 / (4 * 20.0 * 20.0);
    EXPECT_NEAR(factor[0], euler, 0.02 * euler);

    // Steady heat: the two ends held at 0 and 100, the temperature along the bar is linear.
    MaterialRecord m{};
    int32_t at = 1;
    ASSERT_TRUE(Db_Read(at, &m));
    m.value[42] = 50;
    Put(DBT_MATERIAL, SET_MAIN, 1, m);
    LoadSetRecord ends{};
    std::snprintf(ends.title, sizeof ends.title, "Ends");
    Put(DBT_LOAD_SET, SET_MAIN, 2, ends);
    for (int k = 0; k < 8; ++k) {
        const int root = k < 4 ? 1 + k : 5 + (k - 4), tip = root + 20 * 20;
        Put(DBT_NODAL_TEMP, 2, root, TemperatureRecord{});
        TemperatureRecord t{};
        t.temperature = 100;
        Put(DBT_NODAL_TEMP, 2, tip, t);
    }
    Abq_InitOptions(&o, 20, 0, 2);
    o.outputDestination = 1;
    o.timePeriod = o.initialIncrement = 1;
    o.minIncrement = 1e-5;
    o.maxIncrement = 1;
    dat = SolveDeck(this, dir, &o, {2}, &log);
    ASSERT_FALSE(dat.empty()) << log;
    for (int station : {5, 10, 15}) {
        const std::vector<double> t = Row(dat, "temperatures for set", 1 + 20 * station);
        ASSERT_EQ(t.size(), 1u) << dat;
        EXPECT_NEAR(t[0], 100.0 * station / 20, 1e-6) << station;
    }
}

}  // namespace

namespace {

// Static decks of the committed fixture models of the families CalculiX takes (solids, shells,
// trusses; a Standard deck's beams use *BEAM GENERAL SECTION, which CalculiX refuses).
class AbqFixtureDeckTest : public AbqDeckTest, public ::testing::WithParamInterface<const char*> {
protected:
    std::string ModelText() override
    {
        std::ifstream f(FixtureModelPath(GetParam()));
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
};

TEST_P(AbqFixtureDeckTest, StaticDeckSolves)
{
    if (!HaveCcx()) GTEST_SKIP() << "ccx not installed";
    AbqWriteOptions o;
    Abq_InitOptions(&o, 1, 1, 1);
    o.outputDestination = 1;
    std::string log;
    const std::string dat = SolveDeck(this, dir, &o, {1}, &log);
    ASSERT_FALSE(dat.empty()) << log;
    EXPECT_NE(dat.find("displacements (vx,vy,vz)"), std::string::npos) << dat;
}

INSTANTIATE_TEST_SUITE_P(Models, AbqFixtureDeckTest,
                         ::testing::Values("brick_2x2x2.txt", "plate_4x4.txt", "bracket.txt"));

}  // namespace

namespace {

class AbqBeamLoadTest : public AbqDeckTest {
protected:
    std::string ModelText() override
    {
        return "material 1 E=1000 nu=0.3\nproperty 1 BEAM 1 1 1 1 0 1\nnode 1 0 0 0\nnode 2 1 0 0\n"
               "element 1 BEAM Line2 1 1 2 orient=0,0,1\nloadset 1\n";
    }
    void LineLoad(int id, int direction, double a, double b)
    {
        LoadRecord l{};
        l.entity = 1;
        l.kind = 41;
        l.dir[0] = static_cast<uint8_t>(direction);
        l.value[0] = a;
        l.value[1] = b;
        Put(DBT_LOAD, 1, id, l);
    }
};

TEST_F(AbqBeamLoadTest, LineLoadLabelsAndRefusals)
{
    LineLoad(1, 2, 4, 6);             // averaged, local y: P1
    LineLoad(2, 9, 5, 5);             // no such direction: reported, never "P1" again
    LineLoad(3, 1, 5, 5);             // element X: refused
    LineLoad(4, 6, std::nan(""), 5);  // not a number: reported
    LineLoad(5, 6, 7, 7);             // global Z: PZ
    AbqWriteOptions o;
    Abq_InitOptions(&o, 1, 0, 1);
    o.keepGoing = 1;
    const std::string text = Section(
        [] {
            uint8_t pending = 1;
            Abq_WriteDistributedLoads(1, &pending);
        },
        &o);
    EXPECT_EQ(text, "*DLOAD, OP=NEW\n    1, P1,         5.\n    1, PZ,         7.\n");
    const std::string m = Messages();
    EXPECT_NE(m.find("Only Uniform Distributed Loads are Supported. Averaging load on Element 1."), std::string::npos);
    EXPECT_NE(m.find("Distributed Load on Element 1 has direction code 9. Not written."), std::string::npos) << m;
    EXPECT_NE(m.find("Distributed Loads Not Supported in Elemental X Direction."), std::string::npos);
    EXPECT_NE(m.find("Load 4 of Load Set 1 has a value that is not a number."), std::string::npos);
}

}  // namespace
