// Couplings, constraint equations and heat transfer in the Vandor command file: a rigid element
// of 19 dependent nodes as CPDOF cards of at most 8 nodes, an equation of 12 terms cut at 10, and
// a transient heat run of the bracket with a time curve, convection on a face and initial
// temperatures, matched against its golden.
#include <gtest/gtest.h>

#include <string>

#include "core/analysis_codes.h"
#include "core/lists/id_list_records.h"
#include "core/records/constraint_record.h"
#include "core/records/element_record.h"
#include "core/records/function_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/node_record.h"
#include "tests/interfaces/vandor/vnd_write_fixture.h"
#include "tests/support/tarko_child.h"

namespace {

class VndCouplingTest : public VndWriteTest {
protected:
    std::string ModelText() override
    {
        std::string t = "material 1 E=70000 nu=0.3\nproperty 1 ROD 1 1.0\nconstraintset 1\n";
        for (int k = 1; k <= 21; ++k) t += "node " + std::to_string(k) + " " + std::to_string(k) + " 0 0\n";
        t += "element 1 ROD Line2 1 1 2\n";
        return t;
    }
};

TEST_F(VndCouplingTest, RigidElementAndEquationCards)
{
    ElementRecord rigid{};
    rigid.elemType = ELEM_RIGID;
    rigid.topology = TOPO_RIGID;
    rigid.node[0] = 1;
    rigid.nodeListA = 7;
    rigid.releaseA[0] = 1;  // TX coupled
    ASSERT_TRUE(Db_WriteAs(DBT_ELEMENT, 2, &rigid));
    for (int k = 0; k < 19; ++k) {
        IdTableRecord entry{};
        entry.node = k + 3;
        ASSERT_TRUE(Db_WriteAs(DBT_ID_TABLE, k + 1, &entry, 7));
    }
    ConstraintEquationRecord ce{};
    for (int t = 0; t < 12; ++t) {
        ce.node[t] = t + 1;
        ce.dof[t] = 2;
        ce.coefficient[t] = t + 1.0;
    }
    ASSERT_TRUE(Db_WriteAs(DBT_CONSTRAINT_EQ, 4, &ce, 1));
    const std::string text = Write(ATYPE_STATIC, {}, [](VndWriteOptions* o) { o->constraintSet = 1; });
    EXPECT_TRUE(Has(text, "CPDOF,1,UX,9,1 3 4 5 6 7 8 9 10\nCPDOF,2,UX,9,1 11 12 13 14 15 16 17 18\n"
                          "CPDOF,3,UX,4,1 19 20 21\n"))
        << text;
    EXPECT_TRUE(Has(text, "CPEQN,4,1,1 1 UY 1.\n")) << text;
    EXPECT_TRUE(Has(text, "CPEQN,4,10,1 10 UY 10.\n")) << text;
    EXPECT_FALSE(Has(text, "CPEQN,4,11,")) << text;
    EXPECT_TRUE(Has(Messages(), "Constraint Equation 4 has too many terms.")) << Messages();
    // The element pass counts only the rod: the rigid element has no card of its own.
    EXPECT_TRUE(Has(Messages(), "1 Element(s) Translated.")) << Messages();
}

class VndMixedCouplingTest : public VndCouplingTest {
protected:
    std::string ModelText() override { return VndCouplingTest::ModelText() + "csys 3 cyl 0 0 0 0 0 0\n"; }
};

// A rigid element whose nodes lie in two output systems is written whole or not at all: never as a
// coupling of the nodes before the first one of the other system.
TEST_F(VndMixedCouplingTest, ARigidElementOverTwoOutputSystemsIsNamedAndNotWritten)
{
    NodeRecord n{};
    ASSERT_TRUE(Db_ReadAs(DBT_NODE, 5, &n));
    n.outCsys = 3;
    ASSERT_TRUE(Db_WriteAs(DBT_NODE, 5, &n));
    ElementRecord rigid{};
    rigid.elemType = ELEM_RIGID;
    rigid.topology = TOPO_RIGID;
    rigid.node[0] = 3;
    rigid.nodeListA = 7;
    for (int k = 0; k < 6; ++k) rigid.releaseA[k] = 1;
    ASSERT_TRUE(Db_WriteAs(DBT_ELEMENT, 401, &rigid));
    for (int k = 0; k < 3; ++k) {
        IdTableRecord entry{};
        entry.node = k + 4;  // nodes 4, 5 (the other system) and 6
        ASSERT_TRUE(Db_WriteAs(DBT_ID_TABLE, k + 1, &entry, 7));
    }
    const std::string text = Write(ATYPE_STATIC, {}, [](VndWriteOptions* o) { o->constraintSet = 1; });
    EXPECT_FALSE(Has(text, "CPDOF")) << text;
    EXPECT_TRUE(Has(Messages(), "Element 401 invalid. It references Node 3 and Node 5 which have different output "
                                "coordinate systems."))
        << Messages();
}

class VndHeatTest : public VndWriteTest {
protected:
    std::string ModelText() override
    {
        std::ifstream f(FixtureModelPath("bracket.txt"));
        std::stringstream s;
        s << f.rdbuf();
        std::string text = s.str();
        // The bracket's force sets give way to two heat sets: boundary temperatures and initial ones.
        text = text.substr(0, text.find("loadset 1"));
        return text + "loadset 1 title=\"Heated foot\"\nload 1 temperature 17 100\nload 1 temperature 18 100\n"
                      "loadset 2 title=\"Start\"\nload 2 temperature 29 20\n";
    }
};

TEST_F(VndHeatTest, TransientHeatRunMatchesItsGolden)
{
    FunctionRecord f{};
    f.funcType = FUNC_VS_TIME;
    ASSERT_TRUE(Db_WriteAs(DBT_FUNCTION, 3, &f));
    const double points[4][2] = {{0, 0}, {1, 0.5}, {2, 1}, {3, 1}};
    for (int k = 0; k < 4; ++k) {
        FunctionPointRecord p{points[k][0], points[k][1]};
        ASSERT_TRUE(Db_WriteAs(DBT_FUNCTION_POINT, k + 1, &p, 3));
    }
    Edit<TemperatureRecord>(
        DBT_NODAL_TEMP, 17, [](TemperatureRecord& t) { t.function = 3; }, 1);
    LoadRecord c{};
    c.kind = LOAD_CONVECTION;
    c.entity = 7;
    c.dir[0] = 2;  // the brick's top face
    c.value[0] = 15.0;
    c.value[2] = 25.0;
    ASSERT_TRUE(Db_WriteAs(DBT_LOAD, 1, &c, 1));
    Edit<LoadSetRecord>(DBT_LOAD_SET, 2, [](LoadSetRecord& ls) {
        ls.thermalBodyLoad = 1;
        ls.defaultTemperature = 20.0;
    });
    const std::string text = Write(ATYPE_TRANSIENT_HEAT, {1}, [](VndWriteOptions* o) {
        o->initialTemperatureSet = 2;
        o->stopTime = 30.0;
        o->timeIncrement = 0.5;
    });
    ExpectGolden(text, "bracket_heat.gfm");
    EXPECT_TRUE(Has(text, "ACTSET TC 3\nNTND,17,100.\nACTSET TC 0\n")) << text;
    EXPECT_TRUE(Has(text, "CEL,7,15.,25.,6\n")) << text;
    EXPECT_TRUE(Has(text, "TUNIF,20.\nINITIAL,TEMP,29,29,1,20.\n")) << text;
    EXPECT_TRUE(Has(text, "TIMES,0.,30.,0.5\nHT_SOLN,0,0,0.5\n")) << text;
    EXPECT_TRUE(Has(text, "A_THERMAL,T,0.001,1,1,20\nR_THERMAL\n")) << text;
}

}  // namespace

namespace {

// Elements of every topology of the mixed fixture (the parabolic wedge and the pyramid have no card): the golden, and the geometry judged against the
// NASTRAN deck of the same model as meshio reads it.
class VndSolidsTest : public VndWriteTest {
protected:
    std::string ModelText() override
    {
        std::ifstream f(FixtureModelPath("mixed.txt"));
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
};

TEST_F(VndSolidsTest, SolidsMatchTheirGoldenAndTheNastranDeck)
{
    const std::string text = Write(ATYPE_STATIC);
    ExpectGolden(text, "mixed_static.gfm");
    EXPECT_FALSE(Has(text, "EL,10,")) << text;  // the parabolic wedge
    EXPECT_FALSE(Has(text, "EL,13,")) << text;  // the pyramid
    EXPECT_TRUE(Has(Messages(), "Element 10 not supported by Translator.")) << Messages();
    EXPECT_TRUE(Has(Messages(), "Element 13 not supported by Translator.")) << Messages();
    const std::string nasdeck = std::string(TARKO_BINARY_DIR) + "/tools/nasdeck";
    // The judged deck comes from a model of its own (the test holds model.mod open), without the
    // parabolic wedge, which meshio cannot read.
    std::string judged = ModelText();
    const size_t wedge = judged.find("element 10 SOLID Wedge15");
    ASSERT_NE(wedge, std::string::npos);
    judged.erase(wedge, judged.find('\n', wedge) + 1 - wedge);
    ASSERT_EQ(BuildModelFromText(judged, dir + "/judge.mod"), "");
    const TarkoRun deck = RunBuiltProgram(nasdeck, dir, {"judge.mod", "deck.bdf"});
    ASSERT_EQ(deck.status, 0) << deck.out << deck.err;
    const std::string script = std::string(TARKO_FIXTURES) + "/../interfaces/vandor/vnd_meshio_judge.py";
    const TarkoRun judge = RunBuiltProgram("/usr/bin/python3", dir, {script, "deck.gfm", "deck.bdf"});
    EXPECT_EQ(judge.status, 0) << judge.out << judge.err;
    EXPECT_NE(judge.out.find(" 6 elements agree"), std::string::npos) << judge.out << judge.err;
}

}  // namespace
