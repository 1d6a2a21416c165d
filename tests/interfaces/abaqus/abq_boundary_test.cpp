// Model data of the ABAQUS deck: fixed freedoms and equations, initial temperatures and
// velocities, beam end releases and amplitudes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/lists/geom_links.h"
#include "core/records/constraint_record.h"
#include "core/records/function_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/surface_record.h"
#include "tests/interfaces/abaqus/abq_fixture.h"

namespace {

// Checks, record by record, the text that the boundary, equation, initial-condition, release and
// amplitude writers put into an ABAQUS deck. Each test changes a small beam model in the database,
// runs one writer or the whole deck, and compares the text, often character for character. The
// helpers store equations, velocity loads and functions, and Run gives a writer fresh options.
// Tests that need the pending flag or special options drive the output file themselves: set
// ActiveWriterOptions, open, write, close, then read back. Writers also report through Messages(),
// so several tests check the message next to the text.
class AbqBoundaryTest : public AbqDeckTest {
protected:
    std::string ModelText() override
    {
        // The expected texts below depend on these numbers: beams 7 and 8 join nodes 1-2 and 2-3,
        // node 4 belongs to no element, set 1 holds node 2 in X, and nodes 2 and 4 carry
        // temperatures. A node added here would, for one, change the range of N_ALL.
        return "material 1 E=1000 nu=0.3\nproperty 1 BEAM 1 1 1 1 0 1\n"
               "node 1 0 0 0\nnode 2 1 0 0\nnode 3 2 0 0\nnode 4 3 0 0\n"
               "element 7 BEAM Line2 1 1 2 orient=0,0,1\nelement 8 BEAM Line2 1 2 3 orient=0,0,1\n"
               "constraintset 1\nconstraint 1 2 100000\n"
               "loadset 1\nload 1 temperature 2 50\nload 1 temperature 4 60\n";
    }
    // The writer is a plain function pointer, so a lambda passed here cannot capture; its
    // arguments have to be literals.
    std::string Run(void (*writer)())
    {
        AbqWriteOptions o;
        Abq_InitOptions(&o, 1, 1, 1);
        return Section(writer, &o);
    }
    // Coefficients follow from the position in the list, 0.5, 1, 1.5 and so on, so the deck shows
    // which term landed where. The list must fit into the slots after slot 0.
    void Equation(int id, const std::vector<std::pair<int, int>>& terms)
    {
        ConstraintEquationRecord eq{};
        for (size_t k = 0; k < terms.size(); ++k) {
            eq.node[k + 1] = terms[k].first;  // slot 0 left empty: terms are taken from any slot
            eq.dof[k + 1] = static_cast<uint8_t>(terms[k].second);
            eq.coefficient[k + 1] = 0.5 * static_cast<double>(k + 1);
        }
        Put(DBT_CONSTRAINT_EQ, 1, id, eq);
    }
    void Velocity(int loadId, int node, int kind, double x, double y, double z)
    {
        LoadRecord l{};
        l.entity = node;
        l.kind = kind;
        // All three directions are switched on, zero components included, so a component absent
        // from the deck is left out for its value and not for its flag.
        l.dir[0] = l.dir[1] = l.dir[2] = 1;
        l.value[0] = x;
        l.value[1] = y;
        l.value[2] = z;
        Put(DBT_LOAD, 1, loadId, l);
    }
    // Points are stored under the function's ID as their set and numbered from 1. An empty list
    // leaves a function record without points, which the amplitude test uses.
    void Function(int id, int type, const char* title, const std::vector<std::pair<double, double>>& points)
    {
        FunctionRecord f{};
        f.funcType = type;
        std::snprintf(f.title, sizeof f.title, "%s", title);
        Put(DBT_FUNCTION, SET_MAIN, id, f);
        for (size_t k = 0; k < points.size(); ++k)
            Put(DBT_FUNCTION_POINT, id, static_cast<int>(k + 1),
                FunctionPointRecord{points[k].first, points[k].second});
    }
};

TEST_F(AbqBoundaryTest, FixedFreedomsJoinPermanentAndSetConstraintsAndEquationsBreakAfterFourTerms)
{
    // Index 2 is freedom 3. Node 2 is already held in freedom 1 by set 1, so it must come out with
    // both lines, 1 and 3.
    Edit<NodeRecord>(DBT_NODE, SET_MAIN, 2, [](NodeRecord& n) { n.permConstraint[2] = 1; });
    // Five terms put the fifth, 1,6,2.5, on a second data line. Node 1 occurs twice with different
    // freedoms, and both terms must survive.
    Equation(1, {{1, 1}, {2, 1}, {3, 2}, {4, 3}, {1, 6}});
    // An equation without terms must leave no block: the expected text goes from the one with 5
    // terms straight to the one with 1.
    Equation(2, {});
    Equation(3, {{4, 2}});
    // A constraint on a surface that no longer exists, and TZ on a surface meshed at node 3.
    GeometryConstraintRecord g{};
    g.dof[0] = 1;
    g.entity = 5;
    g.entityType = DBT_SURFACE;
    Put(DBT_GEOM_CONSTRAINT, 1, 1, g);
    Put(DBT_SURFACE, SET_MAIN, 6, SurfaceRecord{});
    ASSERT_TRUE(IdList_AddGeomLink(DBT_SURFACE, 6, 3));
    g = GeometryConstraintRecord{};
    g.dof[2] = 1;
    g.entity = 6;
    g.entityType = DBT_SURFACE;
    Put(DBT_GEOM_CONSTRAINT, 1, 2, g);
    // Goes in as 1 while the header is still to be written; the writer must hand it back as 0.
    uint8_t pending = 1;
    AbqWriteOptions o;
    Abq_InitOptions(&o, 1, 1, 1);
    const std::string path = dir + "/b.inp";
    ActiveWriterOptions = &o;
    ASSERT_TRUE(OutFile_Open(path.c_str(), false));
    Abq_WriteBoundary(1, 1, &pending);
    ASSERT_EQ(OutFile_Close(), 0);
    EXPECT_EQ(pending, 0);
    EXPECT_EQ(Read(path), "*BOUNDARY\n    2,    1\n    2,    3\n    3,    3\n*EQUATION\n    5\n"
                          "1,1,0.5,2,1,1.,3,2,1.5,4,3,2.\n1,6,2.5\n    1\n4,2,0.5\n");
    // The missing surface is reported and its constraint leaves the set; the expansion onto node 3
    // is undone after writing.
    EXPECT_NE(Messages().find("Surface 5 does not exist."), std::string::npos) << Messages();
    EXPECT_FALSE(Db_RecordExists(DBT_GEOM_CONSTRAINT, 1, 1));
    // Node 3 was held only through surface 6, so a nodal record left here would turn a temporary
    // expansion into a lasting change of the model.
    EXPECT_FALSE(Db_RecordExists(DBT_CONSTRAINT, 1, 3));
    GeometryConstraintRecord kept{};
    int32_t at = 2;
    ASSERT_TRUE(Db_Read(at, &kept, 1));
    EXPECT_EQ(kept.expanded, 0);
}

TEST_F(AbqBoundaryTest, StepBoundaryHeaderComesWithTheFirstNodeEvenWithoutFixedFreedoms)
{
    struct Case {
        uint8_t op;
        const char* header;
    } cases[] = {{0, "*BOUNDARY, OP=NEW\n"}, {1, "*BOUNDARY, OP=MOD\n"}};
    // Called with 0, 0 the header carries its OP parameter, which the call with 1, 1 above does
    // not. The header alone still matters: under OP=NEW, ABAQUS then drops the boundary conditions
    // of earlier steps.
    for (const Case& c : cases) {
        AbqWriteOptions o;
        Abq_InitOptions(&o, 1, 0, 0);
        o.constraintOp = c.op;
        uint8_t pending = 1;
        const std::string path = dir + "/s.inp";
        ActiveWriterOptions = &o;
        ASSERT_TRUE(OutFile_Open(path.c_str(), false));
        Abq_WriteBoundary(0, 0, &pending);
        ASSERT_EQ(OutFile_Close(), 0);
        EXPECT_EQ(Read(path), c.header);
        EXPECT_EQ(pending, 0);
    }
}

// A step's block under OP=NEW removes every constraint in effect: it restates the model's set with
// the step's, and a node's permanent constraints wherever no model-level block keeps them.
TEST_F(AbqBoundaryTest, StepBoundaryKeepsTheModelsConstraintsUnderOpNew)
{
    ConstraintSetRecord set2{};
    Put(DBT_CONSTRAINT_SET, SET_MAIN, 2, set2);
    NodalConstraintRecord c{};
    c.dof[1] = 1;
    Put(DBT_CONSTRAINT, 2, 3, c);
    // The kinematic flag stands for a model-level block with set 1 (node 2, freedom 1), stepOn for
    // the step's set 2 (node 3, freedom 2). In the fourth case no model block exists to hold node
    // 4, so the step writes 4, 3 even under OP=MOD. In the fifth the model block holds it, and not
    // even a header appears.
    struct Case {
        const char* what;
        uint8_t op, kinematic, stepOn, permanentAt4;
        const char* deck;
    } cases[] = {
        {"new: model and step", 0, 1, 1, 0, "*BOUNDARY, OP=NEW\n    2,    1\n    3,    2\n"},
        {"modify: the step's alone", 1, 1, 1, 0, "*BOUNDARY, OP=MOD\n    3,    2\n"},
        {"new without a step set", 0, 1, 0, 0, "*BOUNDARY, OP=NEW\n    2,    1\n"},
        {"no sets, a permanent one", 1, 0, 0, 1, "*BOUNDARY, OP=MOD\n    4,    3\n"},
        {"modify, the model's block holds it", 1, 1, 0, 1, ""},
    };
    for (const Case& k : cases) {
        // Set on each turn, zeros included, so that no case depends on the one before it.
        Edit<NodeRecord>(DBT_NODE, SET_MAIN, 4, [&](NodeRecord& n) { n.permConstraint[2] = k.permanentAt4; });
        AbqWriteOptions o;
        Abq_InitOptions(&o, 1, 2, 0);
        o.constraintOp = k.op;
        o.writeKinematicSet = k.kinematic;
        o.kinematicConstraintSet = 1;
        o.stepConstraints = k.stepOn;
        uint8_t pending = 1;
        const std::string path = dir + "/n.inp";
        ActiveWriterOptions = &o;
        ASSERT_TRUE(OutFile_Open(path.c_str(), false));
        Abq_WriteStepBoundary(2, &pending);
        ASSERT_EQ(OutFile_Close(), 0);
        EXPECT_EQ(Read(path), k.deck) << k.what;
    }
}

TEST_F(AbqBoundaryTest, InitialTemperaturesAndSummedVelocities)
{
    Edit<LoadSetRecord>(DBT_LOAD_SET, SET_MAIN, 1, [](LoadSetRecord& s) {
        s.thermalBodyLoad = 1;
        s.defaultTemperature = 20.0;
        s.absoluteOffset = 273.15;  // its temperatures are Celsius
        // At zero the constant is left off the *PHYSICAL CONSTANTS line, which then holds only the
        // offset with its sign turned, -273.15.
        s.stefanBoltzmann = 0.0;
    });
    // Loads 10 and 11 act on the same node and are added before writing: X gives 1 + 1 = 2, a
    // single line for freedom 1.
    Velocity(10, 3, 5, 1.0, 2.0, 0.0);
    Velocity(11, 3, 5, 1.0, -2.0, 0.0);  // Y sums to 0 and is not written
    // Kind 6 is the rotational counterpart of kind 5: its third component lands on freedom 6. Node
    // 1 comes first in the deck although its load has the highest ID, so the lines go by node.
    Velocity(12, 1, 6, 0.0, 0.0, 3.5);
    const std::string text = Run([] { Abq_WriteInitialConditions(1); });
    EXPECT_EQ(text, "*PHYSICAL CONSTANTS, ABSOLUTE ZERO = -273.15\n*NSET, GENERATE, NSET=N_ALL\n    1,    4\n"
                    "*INITIAL CONDITIONS, TYPE=TEMPERATURE\nN_ALL,       20.\n"
                    "*INITIAL CONDITIONS, TYPE=TEMPERATURE\n    2,       50.\n    4,       60.\n"
                    "*INITIAL CONDITIONS, TYPE=VELOCITY\n    1,    6,     3.5\n    3,    1,      2.\n");
    // Without the default-temperature flag only the nodal values and velocities remain.
    Edit<LoadSetRecord>(DBT_LOAD_SET, SET_MAIN, 1, [](LoadSetRecord& s) { s.thermalBodyLoad = 0; });
    const std::string plain = Run([] { Abq_WriteInitialConditions(1); });
    EXPECT_EQ(plain.find("PHYSICAL"), std::string::npos);
    EXPECT_EQ(plain.find("N_ALL"), std::string::npos);
    // Searching backwards from position 0 can match only there, so this asserts that the text
    // begins with the nodal block for node 2.
    EXPECT_EQ(plain.rfind("*INITIAL CONDITIONS, TYPE=TEMPERATURE\n    2,", 0), 0u) << plain;
}

// A model whose loads radiate writes the constants of its load set on *PHYSICAL CONSTANTS once:
// not where the initial conditions wrote them, named where the load set holds no constant, not at
// all without radiation.
TEST_F(AbqBoundaryTest, RadiationTakesItsLoadSetsConstantsOnce)
{
    const auto constants = [&](uint8_t initial, double sigma) {
        Edit<LoadSetRecord>(DBT_LOAD_SET, SET_MAIN, 1, [&](LoadSetRecord& s) {
            s.thermalBodyLoad = initial;
            s.absoluteOffset = 273.15;
            s.stefanBoltzmann = sigma;
        });
    };
    constants(0, 5.669e-11);
    const std::string none = Run([] { Abq_WriteRadiationConstants(0); });
    EXPECT_EQ(none, "") << "no load radiates";
    LoadRecord radiation{};
    radiation.entity = 7;
    radiation.kind = 46;
    radiation.value[0] = 0.9;
    Put(DBT_LOAD, 1, 20, radiation);
    EXPECT_EQ(Run([] { Abq_WriteRadiationConstants(0); }),
              "*PHYSICAL CONSTANTS, ABSOLUTE ZERO = -273.15, STEFAN BOLTZMANN = 5.669E-11\n");
    // The flag in the load set and the writer's argument go to 1 together, as when the initial
    // conditions have already put out the constants.
    constants(1, 5.669e-11);
    EXPECT_EQ(Run([] { Abq_WriteRadiationConstants(1); }), "") << "the initial conditions wrote them";
    // The offset is still 273.15 here; a zero Stefan-Boltzmann constant alone is enough to
    // suppress the line and raise the message.
    constants(0, 0.0);
    EXPECT_EQ(Run([] { Abq_WriteRadiationConstants(0); }), "");
    EXPECT_NE(Messages().find("You must specify the Stefan-Boltzmann Constant and Temperature Offset for Radiation "
                              "Analysis."),
              std::string::npos)
        << Messages();
}

TEST_F(AbqBoundaryTest, ReleasesAreWrittenPerEndWithTheirCodes)
{
    // Indices 3 to 5 are the rotations. Alone, 3 is written as T; 4 with 5 gives M1-M2, and all
    // three give ALLM. End A is S1 and end B is S2.
    Edit<ElementRecord>(DBT_ELEMENT, SET_MAIN, 7, [](ElementRecord& e) { e.releaseB[4] = e.releaseB[5] = 1; });
    Edit<ElementRecord>(DBT_ELEMENT, SET_MAIN, 8, [](ElementRecord& e) {
        e.releaseA[3] = e.releaseA[4] = e.releaseA[5] = 1;
        e.releaseB[3] = 1;
        e.releaseB[0] = 1;  // a translation cannot be released
    });
    const std::string deck = Deck();
    // The match runs on into *ELSET to prove that no further release line follows. Element 8 keeps
    // its valid T at S2 although its translation is refused.
    EXPECT_NE(deck.find("*RELEASE\n 7, S2, M1-M2\n 8, S1, ALLM\n 8, S2, T\n*ELSET"), std::string::npos) << deck;
    EXPECT_NE(Messages().find("Invalid Releases on Element 8."), std::string::npos);
}

TEST_F(AbqBoundaryTest, AmplitudesOfTimeAndFrequencyFunctions)
{
    // Four pairs fit on a data line, so nine points fill two lines and leave the last, time 4 with
    // value 64, alone on a third.
    std::vector<std::pair<double, double>> nine;
    for (int k = 0; k < 9; ++k) nine.push_back({0.5 * k, k * k});
    Function(1, FUNC_VS_TIME, "Load Ramp", nine);
    Function(2, FUNC_VS_TEMPERATURE, "Hot", {{0, 1}, {100, 2}});
    Function(3, FUNC_VS_FREQUENCY, "Empty", {});
    // Times that print alike at four digits get the digits that tell them apart.
    Function(4, FUNC_VS_TIME, "Fine", {{1.0, 0.0}, {1.00001, 1.0}});
    AbqWriteOptions o;
    Abq_InitOptions(&o, 1, 0, 0);
    // The amplitude names then come from the titles, with the blank replaced: Load Ramp becomes
    // AMLoad_Ramp.
    o.titlesAsSetNames = 1;
    const std::string text = Section(Abq_WriteAmplitudes, &o);
    EXPECT_EQ(text, "**  Function 1 : Load Ramp\n*AMPLITUDE, NAME=AMLoad_Ramp, DEFINITION=TABULAR\n"
                    "      0.,        0.,     0.5,        1.,      1.,        4.,     1.5,        9.\n"
                    "      2.,       16.,     2.5,       25.,      3.,       36.,     3.5,       49.\n"
                    "      4.,       64.\n"
                    "**  Function 4 : Fine\n*AMPLITUDE, NAME=AMFine, DEFINITION=TABULAR\n"
                    "      1.,        0., 1.00001,        1.\n");
    EXPECT_NE(Messages().find("Function 3 has no points"), std::string::npos) << Messages();
    // Set for the queries below and cleared after them, because the options are a local of this
    // test. The answers must agree with the text above: function 2 varies with temperature and
    // function 3 has no points, so neither counts as written.
    ActiveWriterOptions = &o;
    EXPECT_TRUE(Abq_AmplitudeWritten(1));
    EXPECT_FALSE(Abq_AmplitudeWritten(2));
    EXPECT_FALSE(Abq_AmplitudeWritten(3));
    ActiveWriterOptions = nullptr;
}

}  // namespace
