// The analysis data of a deck: materials (elastic, thermal, plastic, hyperelastic, soil), amplitudes,
// step load and constraint sets with their loads, temperatures, boundary conditions and equations,
// contact properties, pairs and surfaces, rigid surfaces and bodies, and the fix-ups after reading.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/lists/id_list.h"
#include "core/records/constraint_record.h"
#include "core/records/contact_record.h"
#include "core/records/curve_record.h"
#include "core/records/function_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/point_record.h"

#include "entities/sections/sect_shapes.h"
#include "tests/interfaces/abaqus_read/abq_read_fixture.h"

namespace {

// Each test writes a deck as a string, passes it to ReadDeck and then looks at the records left in
// the model and at the printed messages. Ids are given out by the reader, so the tests find
// records by title through Titled, and then follow the ids stored in them: a material leads to its
// functions, a load set to its loads, a segment to its entries. The helpers copy records out of
// the model, so what they return is a snapshot of the moment of the call.
class AbqAnalysisTest : public AbqReadTest {
protected:
    // Walks the ids of one type in the order Db_Ids gives them and returns the first whose title
    // matches exactly. 0 means that no record has the title, which is why callers test for an id
    // greater than 0 before they use it. T has to be the record type stored under the given type
    // and needs a title member.
    template <typename T> static int32_t Titled(int32_t type, const std::string& title)
    {
        for (int32_t id : Db_Ids(type)) {
            T r;
            if (Get(type, SET_MAIN, id, &r) && title == r.title) return id;
        }
        return 0;
    }
    // A missing material is reported by name with EXPECT_GT, since the ASSERT macros of GoogleTest
    // cannot be used in a function that returns a value. The lookup then goes on with id 0, so
    // further failures after this one are its consequence.
    static MaterialRecord Material(const std::string& name)
    {
        const int32_t id = Titled<MaterialRecord>(DBT_MATERIAL, name);
        EXPECT_GT(id, 0) << name;
        return Rec<MaterialRecord>(DBT_MATERIAL, id);
    }
    // The points of a function are stored in a set numbered by the function's id. They come back
    // in the order of Db_Ids, so a comparison with a literal vector checks the order of the points
    // as well as their values.
    static std::vector<std::pair<double, double>> Points(int32_t function)
    {
        std::vector<std::pair<double, double>> out;
        for (int32_t id : Db_Ids(DBT_FUNCTION_POINT, function)) {
            FunctionPointRecord p;
            Get(DBT_FUNCTION_POINT, function, id, &p);
            out.push_back({p.x, p.y});
        }
        return out;
    }
    static FunctionRecord Function(int32_t id) { return Rec<FunctionRecord>(DBT_FUNCTION, id); }
    // Loads are stored under the id of their load set, so the argument is what Titled returns for
    // a title such as "Step 1 Load Set". Several loads on one entity all appear, one element of
    // the vector for each record.
    static std::vector<LoadRecord> Loads(int32_t set)
    {
        std::vector<LoadRecord> out;
        for (int32_t id : Db_Ids(DBT_LOAD, set)) {
            LoadRecord l;
            Get(DBT_LOAD, set, id, &l);
            out.push_back(l);
        }
        return out;
    }
    // Entries are stored under the id of their contact segment, and their order matters to
    // callers: the tests compare the side of the entry at position k with a value computed from k.
    static std::vector<ContactSegmentEntry> Entries(int32_t segment)
    {
        std::vector<ContactSegmentEntry> out;
        for (int32_t id : Db_Ids(DBT_CONTACT_ENTRY, segment)) {
            ContactSegmentEntry e;
            Get(DBT_CONTACT_ENTRY, segment, id, &e);
            out.push_back(e);
        }
        return out;
    }
};

// Brick 1 (C3D8) on the cube, shell 2 (S4) on its bottom face, beam 3 on one edge.
std::string Mesh()
{
    // The first operand is made a std::string so that + can join it to the literal. The decks
    // below append their own keywords to this text, which ends after a complete *BEAM SECTION, and
    // they count on elements 1 to 3, the cube's nodes and the node set TOP.
    return std::string(AbqCubeNodes()) + "*ELEMENT, TYPE=C3D8, ELSET=SOL\n1, 1, 2, 3, 4, 5, 6, 7, 8\n"
                                         "*ELEMENT, TYPE=S4, ELSET=SKIN\n2, 1, 2, 3, 4\n"
                                         "*ELEMENT, TYPE=B31, ELSET=BEAM\n3, 1, 2\n"
                                         "*NSET, NSET=TOP\n5, 6, 7, 8\n"
                                         "*MATERIAL, NAME=STEEL\n*ELASTIC\n200000., 0.3\n"
                                         "*SOLID SECTION, ELSET=SOL, MATERIAL=STEEL\n"
                                         "*SHELL SECTION, ELSET=SKIN, MATERIAL=STEEL\n1.0\n"
                                         "*BEAM SECTION, ELSET=BEAM, MATERIAL=STEEL, SECTION=RECT\n0.1, 0.2\n0, 1, 0\n";
}

}  // namespace

// Four materials cover the ways a table can be read: one row without temperature, two rows at
// different temperatures, a repeated temperature, and a lamina with orthotropic expansion and
// latent heat. The slots of the value array are checked by index, so a change in the layout of the
// record shows up here.
TEST_F(AbqAnalysisTest, ElasticAndThermalTables)
{
    ReadDeck("*MATERIAL, NAME=ISO\n*ELASTIC\n200000., 0.3\n*DENSITY\n7.85e-9\n*DAMPING, COMPOSITE=0.05\n"
             "*MATERIAL, NAME=HOT\n*ELASTIC\n200000., 0.3, 20.\n180000., 0.3, 100.\n"
             "*MATERIAL, NAME=SAME\n*ELASTIC\n210000., 0.25, 20.\n190000., 0.3, 20.\n170000., 0.3, 200.\n"
             "*MATERIAL, NAME=LAM\n*ELASTIC, TYPE=LAMINA\n100., 50., 0.3, 20., 10., 10.\n"
             "*EXPANSION, TYPE=ORTHO\n1e-5, 2e-5, 3e-5\n"
             "*LATENT HEAT\n300., 1200., 1250.\n"
             "*SOLID SECTION, ELSET=X, MATERIAL=ISO\n");
    const MaterialRecord iso = Material("ISO");
    EXPECT_EQ(iso.matlType, MATL_ISOTROPIC);
    EXPECT_DOUBLE_EQ(iso.value[0], 200000.0);
    EXPECT_DOUBLE_EQ(iso.value[6], 0.3);
    EXPECT_DOUBLE_EQ(iso.value[51], 0.0);
    EXPECT_DOUBLE_EQ(iso.value[49], 7.85e-9);
    // The damping slot holds twice the composite fraction of the deck: 0.05 is stored as 0.1.
    EXPECT_DOUBLE_EQ(iso.value[50], 0.1);
    MaterialFunctionRecord none;
    int32_t isoId = Titled<MaterialRecord>(DBT_MATERIAL, "ISO");
    // A table of one row needs no functions, so not even an empty function record may exist for
    // the material.
    EXPECT_FALSE(Get(DBT_MATERIAL_FUNCTIONS, SET_MAIN, isoId, &none)) << "no table varies";

    // Temperature dependent: the values become factors of functions of temperature; the reference
    // temperature keeps what was read (none), not the factor.
    const int32_t hotId = Titled<MaterialRecord>(DBT_MATERIAL, "HOT");
    const MaterialRecord hot = Rec<MaterialRecord>(DBT_MATERIAL, hotId);
    EXPECT_DOUBLE_EQ(hot.value[0], 1.0);
    EXPECT_DOUBLE_EQ(hot.value[6], 1.0);
    EXPECT_DOUBLE_EQ(hot.value[51], 0.0);
    const MaterialFunctionRecord f = Rec<MaterialFunctionRecord>(DBT_MATERIAL_FUNCTIONS, hotId);
    // The function at index k belongs to the value at index k. The modulus is therefore value[0]
    // times function[0]: 1.0 times 200000 at 20 degrees, 1.0 times 180000 at 100.
    ASSERT_GT(f.function[0], 0);
    EXPECT_EQ(f.function[51], 0);
    EXPECT_EQ(Function(f.function[0]).funcType, FUNC_VS_TEMPERATURE);
    EXPECT_EQ(std::string(Function(f.function[0]).title), "Temp Depend Mat " + std::to_string(hotId));
    EXPECT_EQ(Points(f.function[0]), (std::vector<std::pair<double, double>>{{20.0, 200000.0}, {100.0, 180000.0}}));
    // Poisson's ratio is the same in both rows and still becomes a function, with 0.3 at both
    // temperatures, which fits the factor 1.0 in value[6].
    EXPECT_EQ(Points(f.function[6]), (std::vector<std::pair<double, double>>{{20.0, 0.3}, {100.0, 0.3}}));

    // A repeated temperature keeps the first set and ignores the rest of the table.
    const MaterialRecord same = Material("SAME");
    EXPECT_DOUBLE_EQ(same.value[0], 210000.0);
    // Once the table is reduced to its first row, that row's temperature is kept as the reference
    // temperature. HOT, whose rows all went into functions, leaves this slot at 0.
    EXPECT_DOUBLE_EQ(same.value[51], 20.0);

    const MaterialRecord lam = Material("LAM");
    EXPECT_EQ(lam.matlType, MATL_ORTHO_2D) << "ORTHO expansion keeps a lamina two-dimensional";
    EXPECT_DOUBLE_EQ(lam.value[36], 1e-5);
    EXPECT_DOUBLE_EQ(lam.value[39], 2e-5);
    EXPECT_DOUBLE_EQ(lam.value[104], 300.0);
    EXPECT_DOUBLE_EQ(lam.value[102], 1200.0);
    // The record holds the width of the melting range and not its upper end: 1250 - 1200 = 50. The
    // lower end is in value[102].
    EXPECT_NEAR(lam.value[103], 50.0, 1e-12);
}

// A hardening table is split up: the first stress becomes the yield stress in value[85], and the
// remaining rows become a curve. Several temperatures put a table of curves above that, and
// several rates put another table above those, so function[5] can lead through one, two or three
// levels of functions.
TEST_F(AbqAnalysisTest, PlasticityBecomesNestedFunctions)
{
    ReadDeck("*MATERIAL, NAME=ONE\n*ELASTIC\n200000., 0.3\n*PLASTIC\n250., 0.\n300., 0.05\n350., 0.2\n"
             "*MATERIAL, NAME=TEMPS\n*PLASTIC\n0., 0., 20.\n300., 0.1, 20.\n200., 0., 300.\n250., 0.1, 300.\n"
             "*MATERIAL, NAME=RATES\n*PLASTIC, RATE=0.\n250., 0., 20.\n300., 0.1, 20.\n200., 0., 300.\n"
             "260., 0.1, 300.\n*PLASTIC, RATE=10.\n280., 0.\n330., 0.1\n"
             "*MATERIAL, NAME=DP\n*DRUCKER PRAGER\n30., 1., 10.\n*DRUCKER PRAGER HARDENING, TYPE=SHEAR\n100., 0.\n"
             "*MATERIAL, NAME=MC\n*MOHR COULOMB\n25., 5.\n*MOHR COULOMB HARDENING\n50., 0.\n"
             "*MATERIAL, NAME=BACK\n*PLASTIC\n100., 0.\n120., 0.2\n110., 0.1\n"
             "*SOLID SECTION, ELSET=X, MATERIAL=ONE\n");
    const MaterialRecord one = Material("ONE");
    EXPECT_EQ(one.intSetting[2], 2);
    EXPECT_DOUBLE_EQ(one.value[85], 250.0);
    EXPECT_EQ(Function(one.function[5]).funcType, FUNC_STRESS_VS_PLASTIC_STRAIN);
    // The row at zero plastic strain is left out because its stress, 250, is already the yield
    // value. The pairs are turned round against the deck: the strain is x and the stress is y, so
    // the row "300., 0.05" becomes (0.05, 300).
    EXPECT_EQ(Points(one.function[5]), (std::vector<std::pair<double, double>>{{0.05, 300.0}, {0.2, 350.0}}));

    const MaterialRecord temps = Material("TEMPS");
    EXPECT_DOUBLE_EQ(temps.value[85], 1.0) << "a first stress of 0 is stored as 1";
    const FunctionRecord table = Function(temps.function[5]);
    EXPECT_EQ(table.funcType, FUNC_FUNCTION_VS_TEMP);
    // In a table of functions x is the temperature and y is the id of the curve for that
    // temperature, held as a double. It has to be rounded back to an integer before it can be used
    // as an id.
    const auto curves = Points(temps.function[5]);
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_EQ(curves[0].first, 20.0);
    EXPECT_EQ(curves[1].first, 300.0);
    EXPECT_EQ(Points(static_cast<int32_t>(std::lround(curves[1].second))),
              (std::vector<std::pair<double, double>>{{0.1, 250.0}}));
    // function[9] scales the yield stress with temperature relative to the first one. The first
    // stress was stored as 1, so the factors are 1 / 1 = 1 at 20 degrees and 200 / 1 = 200 at 300
    // degrees. A stored yield stress of 0 could not be scaled to 200 by any factor.
    const auto ratios = Points(temps.function[9]);
    ASSERT_EQ(ratios.size(), 2u);
    EXPECT_DOUBLE_EQ(ratios[0].second, 1.0);
    EXPECT_DOUBLE_EQ(ratios[1].second, 200.0);

    // Rate blocks: a table against strain rate whose entries are the temperature table of the
    // first block and the single curve of the second.
    const MaterialRecord rates = Material("RATES");
    EXPECT_EQ(Function(rates.function[5]).funcType, FUNC_FUNCTION_VS_STRAIN_RATE);
    // Here x is the strain rate from the RATE parameter. The entries need not be of one kind: y
    // leads to a temperature table for rate 0 and straight to a stress curve for rate 10, so the
    // type of the function found has to be checked before it is followed.
    const auto byRate = Points(rates.function[5]);
    ASSERT_EQ(byRate.size(), 2u);
    EXPECT_EQ(byRate[0].first, 0.0);
    EXPECT_EQ(byRate[1].first, 10.0);
    const int32_t firstBlock = static_cast<int32_t>(std::lround(byRate[0].second));
    EXPECT_EQ(Function(firstBlock).funcType, FUNC_FUNCTION_VS_TEMP);
    EXPECT_EQ(Points(firstBlock).size(), 2u);
    EXPECT_EQ(Points(static_cast<int32_t>(std::lround(byRate[1].second))),
              (std::vector<std::pair<double, double>>{{0.1, 330.0}}));

    const MaterialRecord dp = Material("DP");
    EXPECT_EQ(dp.intSetting[4], 3);
    EXPECT_EQ(dp.intSetting[10], 3) << "TYPE=SHEAR";
    // The three numbers of the data line do not go to neighbouring slots in order: 30 goes to 86,
    // the second number, 1, to 88, and the third, 10, to 87. The hardening stress goes to 89.
    EXPECT_DOUBLE_EQ(dp.value[86], 30.0);
    EXPECT_DOUBLE_EQ(dp.value[88], 1.0);
    EXPECT_DOUBLE_EQ(dp.value[87], 10.0);
    EXPECT_DOUBLE_EQ(dp.value[89], 100.0);
    const MaterialRecord mc = Material("MC");
    EXPECT_EQ(mc.intSetting[4], 2);
    // Mohr-Coulomb shares the slots 86, 87 and 89 with Drucker-Prager, so intSetting[4] is needed
    // to tell the two apart: 2 here, 3 above.
    EXPECT_DOUBLE_EQ(mc.value[86], 25.0);
    EXPECT_DOUBLE_EQ(mc.value[87], 5.0);
    EXPECT_DOUBLE_EQ(mc.value[89], 50.0);

    // The row at strain 0 gives the yield stress and (0.2, 120) is stored. The last row falls back
    // from 0.2 to 0.1 and is dropped with a message, which leaves one point.
    EXPECT_EQ(Points(Material("BACK").function[5]).size(), 1u) << "a falling plastic strain is not stored";
    EXPECT_TRUE(Printed("Plastic Strain Does Not Increase"));
}

// The number of coefficients in a data line depends on the model and on N, so each deck line ends
// with a different mix. For the polynomial with N=2 there are five C values, two D values and a
// temperature; for Ogden with N=1 there are three coefficients and a temperature.
TEST_F(AbqAnalysisTest, HyperelasticModels)
{
    ReadDeck("*MATERIAL, NAME=NEO\n*HYPERELASTIC, NEO HOOKE\n0.5, 0.\n"
             "*MATERIAL, NAME=POLY\n*HYPERELASTIC, POLYNOMIAL, N=2\n1., 2., 3., 4., 5., 0.5, 0.25, 30.\n"
             "*MATERIAL, NAME=OGD\n*HYPERELASTIC, OGDEN, N=1\n0.4, 2., 0.01, 25.\n"
             "*MATERIAL, NAME=AB\n*HYPERELASTIC, ARRUDA-BOYCE\n1., 2., 3.\n"
             "*SOLID SECTION, ELSET=X, MATERIAL=NEO\n");
    const MaterialRecord neo = Material("NEO");
    EXPECT_EQ(neo.matlType, MATL_HYPERELASTIC);
    EXPECT_DOUBLE_EQ(neo.value[64], 0.5);
    // A compressibility D is stored as its reciprocal, which has no finite value for D = 0, so
    // 1e20 takes its place.
    EXPECT_DOUBLE_EQ(neo.value[79], 1e20) << "D1 = 0 is incompressible";
    const MaterialRecord poly = Material("POLY");
    EXPECT_EQ(poly.intSetting[0], 2);
    EXPECT_DOUBLE_EQ(poly.value[64], 1.0);  // C10
    EXPECT_DOUBLE_EQ(poly.value[59], 2.0);  // C01
    EXPECT_DOUBLE_EQ(poly.value[69], 3.0);  // C20
    EXPECT_DOUBLE_EQ(poly.value[65], 4.0);  // C11
    EXPECT_DOUBLE_EQ(poly.value[60], 5.0);  // C02
    // The reciprocals of the two D values: 1 / 0.5 = 2 and 1 / 0.25 = 4. The number after them,
    // 30, is the temperature.
    EXPECT_DOUBLE_EQ(poly.value[79], 2.0);
    EXPECT_DOUBLE_EQ(poly.value[80], 4.0);
    EXPECT_DOUBLE_EQ(poly.value[51], 30.0);
    const MaterialRecord ogd = Material("OGD");
    EXPECT_EQ(ogd.matlType, MATL_OTHER);
    EXPECT_EQ(ogd.librarySubType, 200);
    EXPECT_DOUBLE_EQ(ogd.value[130], 0.4);
    EXPECT_DOUBLE_EQ(ogd.value[140], 2.0);
    // Ogden's D is kept as it was read, 0.01, and is not turned into a reciprocal as the
    // polynomial's are. Code that uses both models has to tell them apart by matlType and
    // librarySubType.
    EXPECT_DOUBLE_EQ(ogd.value[170], 0.01);
    EXPECT_DOUBLE_EQ(ogd.value[51], 25.0);
    EXPECT_TRUE(Printed("Hyperelastic Material Model type not Supported by Translator"));
    // A model that is not read still leaves its material in the model, so Material finds it by
    // name. Its coefficient slot stays 0, although the data line began with 1.
    EXPECT_DOUBLE_EQ(Material("AB").value[64], 0.0);
}

// Set lines are read after numbered ones; the last line of a node holds all the same, as the solver
// takes it, in the initial conditions and in a step.
TEST_F(AbqAnalysisTest, LastTemperatureOfANodeHolds)
{
    // The order of the lines decides. Before the steps TOP gives 20 to nodes 5 to 8 and node 5 is
    // then set to 50. In the step node 6 has 400 until the later TOP line makes it 100, and node 7
    // is set to 300 after TOP. Applying all set lines last would wrongly give node 5 the value 20
    // and node 7 the value 100.
    ReadDeck(Mesh() + "*INITIAL CONDITIONS, TYPE=TEMPERATURE\nTOP, 20.\n5, 50.\n"
                      "*STEP\n*STATIC\n*TEMPERATURE\n6, 400.\nTOP, 100.\n7, 300.\n*END STEP\n");
    const int32_t step0 = Titled<LoadSetRecord>(DBT_LOAD_SET, "Step 0 Load Set");
    const int32_t step1 = Titled<LoadSetRecord>(DBT_LOAD_SET, "Step 1 Load Set");
    // Titled returns 0 for a title that is not found, so the product is greater than 0 only if
    // both load sets exist.
    ASSERT_GT(step0 * step1, 0);
    const std::vector<std::pair<int32_t, double>> initial = {{5, 50.0}, {6, 20.0}, {8, 20.0}};
    for (const auto& [node, value] : initial)
        EXPECT_DOUBLE_EQ(Rec<TemperatureRecord>(DBT_NODAL_TEMP, node, step0).temperature, value) << node;
    const std::vector<std::pair<int32_t, double>> inStep = {{6, 100.0}, {7, 300.0}, {8, 100.0}};
    for (const auto& [node, value] : inStep)
        EXPECT_DOUBLE_EQ(Rec<TemperatureRecord>(DBT_NODAL_TEMP, node, step1).temperature, value) << node;
    EXPECT_TRUE(Printed("Multiple Temperatures found for Node 5, Load Set " + std::to_string(step0) +
                        ".  Using Last Temperature defined."));
}

// *PHYSICAL CONSTANTS are the constants radiation needs: every step's load set holds them (its
// temperatures' offset from the absolute zero, and the Stefan-Boltzmann constant), nothing skipped.
// Heat loads of labels of no form the model holds are named.
// A value that is no number is named and not read.
TEST_F(AbqAnalysisTest, PhysicalConstantsBelongToEveryStepsLoadSet)
{
    // The keyword stands before the first step and must reach both steps' load sets. In step 2 the
    // labels R3CR and F2NU describe loads that are not stored, so of its three load lines only
    // *CFLUX makes a load.
    ReadDeck(Mesh() + "*PHYSICAL CONSTANTS, ABSOLUTE ZERO=-273.15, STEFAN BOLTZMANN=5.669E-11\n"
                      "*STEP\n*HEAT TRANSFER, STEADY STATE\n*RADIATE\n1, R1, 300., 0.8\n*END STEP\n"
                      "*STEP\n*HEAT TRANSFER, STEADY STATE\n*CFLUX\n7, 11, 5.\n*RADIATE\n1, R3CR, 300., 0.8\n"
                      "*FILM\n1, F2NU, 20., 5.\n*END STEP\n");
    int32_t sets = 0;
    for (const char* title : {"Step 1 Load Set", "Step 2 Load Set"}) {
        // Adds the title of the load set to each failure inside the loop body, so that a failure
        // tells which step it belongs to.
        SCOPED_TRACE(title);
        const int32_t id = Titled<LoadSetRecord>(DBT_LOAD_SET, title);
        ASSERT_GT(id, 0);
        const LoadSetRecord ls = Rec<LoadSetRecord>(DBT_LOAD_SET, id);
        // The sign is turned round: the deck gives absolute zero on the temperature scale in use,
        // -273.15, while the load set holds what has to be added to a temperature to make it
        // absolute, +273.15.
        EXPECT_DOUBLE_EQ(ls.absoluteOffset, 273.15);
        EXPECT_DOUBLE_EQ(ls.stefanBoltzmann, 5.669e-11);
        ++sets;
    }
    EXPECT_EQ(sets, 2);
    // The search is for a part of the keyword, so any message that names it fails the test,
    // whether it says that the keyword was skipped or that a value was bad.
    EXPECT_FALSE(Printed("PHYSICAL")) << AllLines();
    // Cavity radiation and a subroutine's film are no load the model holds: named, not read as
    // radiation and film to the ambient.
    EXPECT_TRUE(Printed("Skipping 1 Element(s) of *RADIATE Lines of the Label R3CR: No Load the Model Holds."))
        << AllLines();
    EXPECT_TRUE(Printed("Skipping 1 Element(s) of *FILM Lines of the Label F2NU: No Load the Model Holds."));
    for (const LoadRecord& l : Loads(Titled<LoadSetRecord>(DBT_LOAD_SET, "Step 2 Load Set")))
        EXPECT_TRUE(l.kind != LOAD_RADIATION && l.kind != LOAD_CONVECTION) << l.kind;
}

// One bad parameter must not spoil the other on the same line: the offset keeps 0 and the
// Stefan-Boltzmann constant is still read.
TEST_F(AbqAnalysisTest, APhysicalConstantThatIsNoNumberIsNamed)
{
    ReadDeck(Mesh() + "*PHYSICAL CONSTANTS, ABSOLUTE ZERO=COLD, STEFAN BOLTZMANN=5.669E-11\n"
                      "*STEP\n*HEAT TRANSFER, STEADY STATE\n*RADIATE\n1, R1, 300., 0.8\n*END STEP\n");
    const LoadSetRecord ls = Rec<LoadSetRecord>(DBT_LOAD_SET, Titled<LoadSetRecord>(DBT_LOAD_SET, "Step 1 Load Set"));
    EXPECT_DOUBLE_EQ(ls.absoluteOffset, 0.0);
    EXPECT_DOUBLE_EQ(ls.stefanBoltzmann, 5.669e-11);
    // The parameter appears as ABSOLUTEZERO because blanks inside keywords and parameter names are
    // dropped before they are compared, and the message shows the name in that form.
    EXPECT_TRUE(Printed("*PHYSICAL CONSTANTS: ABSOLUTEZERO=COLD Is No Number. The Constant Is Not Read.")) << AllLines();
}

// One deck with two steps and data before them. Good lines are mixed with bad ones, such as the
// missing node 99, the reversed range "4, 3, 1", DOF 7, an equation that is cut short and the
// unknown set NOSUCH. The bad lines have to be reported without disturbing what the lines around
// them produce.
TEST_F(AbqAnalysisTest, StepsLoadsAndConstraints)
{
    ReadDeck(Mesh() + "*AMPLITUDE, NAME=RAMP\n0., 0., 1., 1., 2., 0.5\n"
                      "*AMPLITUDE, NAME=ODD\n0., 0., 1.\n"
                      "*INITIAL CONDITIONS, TYPE=TEMPERATURE\n1, 20.\n"
                      "*INITIAL CONDITIONS, TYPE=VELOCITY\n3, 1, 2.5\n"
                      "*BOUNDARY\n1, ENCASTRE\n2, XSYMM\n3, 1, 3\n99, 1, 3\n4, 3, 1\n4, 7\n"
                      "*EQUATION\n3\n5, 1, 1., 6, 1, -1., 7, 2, 0.5\n2\n5, 2, 1.\n"
                      "*STEP\n*STATIC\n"
                      "*CLOAD, AMPLITUDE=RAMP\n5, 2, 100.\n5, 6, 10.\n99, 1, 1.\n"
                      "*DLOAD\n1, P2, 1.5\n2, P2, 2.5\n3, PY, 3.\n2, P, 4.\nSOL, GRAV, 9.81, 0., 0., -1.\n"
                      "*TEMPERATURE\n6, 50.\n6, 60.\n"
                      "*BOUNDARY\n8, 1, 6, 0.5\nTOP, 3\n"
                      "*END STEP\n"
                      "*STEP\n*HEAT TRANSFER\n"
                      "*CFLUX\n7, 11, 5.\n"
                      "*FILM\n1, F3, 25., 12.\n2, FNEG, 30., 5.\n"
                      "*RADIATE\n1, R1, 300., 0.8\n"
                      "*DFLUX\n1, S2, 7.\n1, BF, 8.\n"
                      "*DLOAD\nNOSUCH, P1, 1.\n1, CENTRIF, 100., 0., 0., 0., 0., 0., 1.\n"
                      "*END STEP\n");
    // Amplitudes
    const int32_t ramp = Titled<FunctionRecord>(DBT_FUNCTION, "RAMP");
    // The check has to come before the loads are looked at: with ramp at 0, the later comparison
    // with the force's function would also hold for a force that has no amplitude.
    ASSERT_GT(ramp, 0);
    EXPECT_EQ(Function(ramp).funcType, FUNC_VS_TIME);
    EXPECT_EQ(Points(ramp), (std::vector<std::pair<double, double>>{{0, 0}, {1, 1}, {2, 0.5}}));
    EXPECT_TRUE(Printed("Amplitude ODD Has an Odd Number of Values"));

    const int32_t step0 = Titled<LoadSetRecord>(DBT_LOAD_SET, "Step 0 Load Set");
    const int32_t step1 = Titled<LoadSetRecord>(DBT_LOAD_SET, "Step 1 Load Set");
    const int32_t step2 = Titled<LoadSetRecord>(DBT_LOAD_SET, "Step 2 Load Set");
    const int32_t bc0 = Titled<ConstraintSetRecord>(DBT_CONSTRAINT_SET, "Step 0 Constraint Set");
    const int32_t bc1 = Titled<ConstraintSetRecord>(DBT_CONSTRAINT_SET, "Step 1 Constraint Set");
    ASSERT_GT(step0 * step1 * step2 * bc0 * bc1, 0);
    // Data before the first *STEP goes to sets titled Step 0, so two steps give three load sets.
    // There are only two constraint sets because step 2 has no *BOUNDARY line and makes none.
    EXPECT_EQ(Count(DBT_LOAD_SET), 3);
    EXPECT_EQ(Count(DBT_CONSTRAINT_SET), 2);

    // Step 0: initial conditions, constraints and equations.
    EXPECT_DOUBLE_EQ(Rec<TemperatureRecord>(DBT_NODAL_TEMP, 1, step0).temperature, 20.0);
    const std::vector<LoadRecord> initial = Loads(step0);
    // The initial temperature is stored as a nodal temperature and not as a load, so the initial
    // velocity of node 3 is the only load of step 0. Its DOF 1 is component 0 of the value.
    ASSERT_EQ(initial.size(), 1u);
    EXPECT_EQ(initial[0].kind, 5);
    EXPECT_EQ(initial[0].entity, 3);
    EXPECT_DOUBLE_EQ(initial[0].value[0], 2.5);
    // The named conditions written out as freedoms: ENCASTRE fixes all six, and XSYMM fixes the
    // translation along X and the rotations about Y and Z, which are DOFs 1, 5 and 6. Node 3 was
    // given the range 1 to 3.
    const struct {
        int32_t node;
        uint8_t dof[6];
    } fixed[] = {{1, {1, 1, 1, 1, 1, 1}}, {2, {1, 0, 0, 0, 1, 1}}, {3, {1, 1, 1, 0, 0, 0}}};
    for (const auto& c : fixed) {
        const NodalConstraintRecord n = Rec<NodalConstraintRecord>(DBT_CONSTRAINT, c.node, bc0);
        for (int32_t k = 0; k < 6; ++k) EXPECT_EQ(n.dof[k] != 0, c.dof[k] != 0) << "node " << c.node << " dof " << k;
    }
    // Node 4 has two lines, the reversed range and DOF 7, and neither leaves a constraint, so only
    // nodes 1, 2 and 3 are counted.
    EXPECT_EQ(Count(DBT_CONSTRAINT, bc0), 3) << "missing node 99 and the reversed range are skipped";
    EXPECT_TRUE(Printed("Node 99 Does Not Exist"));
    EXPECT_TRUE(Printed("DOF Range 3 to 1 Reversed"));
    EXPECT_TRUE(Printed("Constraint on DOF 7 Not Supported by Translator."));
    // The terms are stored side by side, one position in each array for a term: (5, 1, 1.0), (6,
    // 1, -1.0) and (7, 2, 0.5). A node of 0 at position 3 shows that the list ends after three
    // terms.
    const ConstraintEquationRecord eq = Rec<ConstraintEquationRecord>(DBT_CONSTRAINT_EQ, 1, bc0);
    EXPECT_EQ(eq.node[0], 5);
    EXPECT_EQ(eq.node[2], 7);
    EXPECT_EQ(eq.dof[2], 2);
    EXPECT_DOUBLE_EQ(eq.coefficient[1], -1.0);
    EXPECT_EQ(eq.node[3], 0);
    EXPECT_TRUE(Printed("Constraint Equation 2 Ends After 1 of its 2 Terms."));

    // Step 1: forces and moments with their amplitude, pressures on faces, a beam load, gravity
    // once, the last of two temperatures, enforced motions split into translations and rotations.
    std::vector<LoadRecord> loads = Loads(step1);
    // Returns the first load of a kind on an entity, or a null pointer. The lambda refers to the
    // loads vector itself, so after the vector is filled again it searches the new step's loads,
    // but pointers obtained earlier are then invalid and must not be used any more.
    auto find = [&](int32_t kind, int32_t entity) -> const LoadRecord* {
        for (const LoadRecord& l : loads)
            if (l.kind == kind && l.entity == entity) return &l;
        return nullptr;
    };
    const LoadRecord* force = find(1, 5);
    ASSERT_NE(force, nullptr);
    // Components are counted from 0, so DOF 2 of the *CLOAD line is component 1. The dir entry
    // marks a component as given, apart from its value.
    EXPECT_EQ(force->dir[1], 1);
    EXPECT_DOUBLE_EQ(force->value[1], 100.0);
    EXPECT_EQ(force->function[0], ramp);
    const LoadRecord* moment = find(2, 5);
    ASSERT_NE(moment, nullptr);
    // DOFs 4 to 6 become a load of their own kind with components 0 to 2, so DOF 6 is component 2
    // of the moment. The force on the same node is a separate load.
    EXPECT_EQ(moment->dir[2], 1);
    EXPECT_DOUBLE_EQ(moment->value[2], 10.0);
    EXPECT_EQ(find(1, 99), nullptr);
    ASSERT_NE(find(42, 1), nullptr);
    EXPECT_EQ(find(42, 1)->dir[0], 2) << "a brick's face 2";
    ASSERT_NE(find(42, 2), nullptr);
    // The faces 1 and 2 of a shell are its two sides, so its edges are counted from 3 on and edge
    // 2 becomes face 4.
    EXPECT_EQ(find(42, 2)->dir[0], 4) << "a shell's face 2 is its edge face 4";
    // Element 2 carries two pressures, and find returns just the first it meets. The loop picks
    // out the one from "2, P, 4." by its face and its value and also proves that it was stored
    // once.
    int32_t sides = 0;
    for (const LoadRecord& l : loads)
        if (l.kind == 42 && l.entity == 2 && l.dir[0] == 1 && l.value[0] == 4.0) ++sides;
    EXPECT_EQ(sides, 1) << "P alone is the shell's face 1";
    const LoadRecord* beam = find(41, 3);
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->dir[0], 5);
    EXPECT_DOUBLE_EQ(beam->value[0], 3.0);
    EXPECT_DOUBLE_EQ(beam->value[1], 3.0);
    const LoadSetRecord s1 = Rec<LoadSetRecord>(DBT_LOAD_SET, step1);
    EXPECT_EQ(s1.accelBodyLoad, 1);
    // Gravity is a property of the load set and not a load on elements. The vector is the
    // magnitude times the direction: 9.81 times (0, 0, -1).
    EXPECT_DOUBLE_EQ(s1.accel[2], -9.81);
    EXPECT_TRUE(Printed("Multiple Temperatures found for Node 6, Load Set " + std::to_string(step1) +
                        ".  Using Last Temperature defined."));
    EXPECT_DOUBLE_EQ(Rec<TemperatureRecord>(DBT_NODAL_TEMP, 6, step1).temperature, 60.0);
    // The line "8, 1, 6, 0.5" covers six freedoms and becomes two loads, kind 3 for the
    // translations and kind 4 for the rotations. DOF 6 is therefore component 2 of the second one.
    ASSERT_NE(find(3, 8), nullptr);
    ASSERT_NE(find(4, 8), nullptr);
    EXPECT_DOUBLE_EQ(find(4, 8)->value[2], 0.5);
    const NodalConstraintRecord top = Rec<NodalConstraintRecord>(DBT_CONSTRAINT, 7, bc1);
    EXPECT_EQ(top.dof[2], 1) << "a node set's line applies to every member";
    // The four members of TOP. Node 8 is named by both *BOUNDARY lines and counts once, since a
    // set holds one constraint record for a node.
    EXPECT_EQ(Count(DBT_CONSTRAINT, bc1), 4);

    // Step 2: heat loads keep their values; an unknown set is reported; the rotation body load.
    loads = Loads(step2);
    ASSERT_NE(find(10, 7), nullptr);
    EXPECT_DOUBLE_EQ(find(10, 7)->value[0], 5.0);
    // The film line gives the sink temperature before the coefficient, while the record holds the
    // coefficient in value[0] and the temperature in value[2]. The radiation line below is turned
    // round in the same way: "300., 0.8" is stored as 0.8 and 300.
    const LoadRecord* film = find(45, 1);
    ASSERT_NE(film, nullptr);
    EXPECT_EQ(film->dir[0], 3);
    EXPECT_DOUBLE_EQ(film->value[0], 12.0) << "film coefficient";
    EXPECT_DOUBLE_EQ(film->value[2], 25.0) << "sink temperature";
    ASSERT_NE(find(45, 2), nullptr);
    EXPECT_EQ(find(45, 2)->dir[0], 2) << "FNEG is the shell's face 2";
    const LoadRecord* radiation = find(46, 1);
    ASSERT_NE(radiation, nullptr);
    EXPECT_DOUBLE_EQ(radiation->value[0], 0.8);
    EXPECT_DOUBLE_EQ(radiation->value[2], 300.0);
    ASSERT_NE(find(44, 1), nullptr);
    EXPECT_DOUBLE_EQ(find(44, 1)->value[0], 7.0);
    ASSERT_NE(find(47, 1), nullptr) << "a body flux is heat generation";
    EXPECT_DOUBLE_EQ(find(47, 1)->value[0], 8.0);
    EXPECT_TRUE(Printed("No ID match for ElementSET NOSUCH. Skipping Loads on ElementSET NOSUCH: 1 Line(s)."))
        << AllLines();
    const LoadSetRecord s2 = Rec<LoadSetRecord>(DBT_LOAD_SET, step2);
    EXPECT_EQ(s2.velocityBodyLoad, 1);
    // *DLOAD CENTRIF gives the square of the angular velocity, and the load set holds revolutions
    // per unit of time about each axis. 100 gives 10 radians, and 10 / (2 pi) is about 1.59 about
    // Z.
    EXPECT_NEAR(s2.rotVelocity[2], 10.0 * 0.5 / 3.14159265358979323846, 1e-12);
}

// The first *SYSTEM has its origin at (10, 0, 0) and its X axis towards (10, 1, 0), which is
// global Y. Local (1, 0, 0) is therefore global (10, 1, 0). A *SYSTEM without data returns to the
// global system, so node 2 stays where its line puts it and has no definition system.
TEST_F(AbqAnalysisTest, SystemPlacesTheFollowingNodes)
{
    ReadDeck("*SYSTEM\n10., 0., 0., 10., 1., 0.\n*NODE\n1, 1., 0., 0.\n*SYSTEM\n*NODE\n2, 1., 0., 0.\n");
    ExpectAt(1, 10.0, 1.0, 0.0);
    EXPECT_GT(Node(1).defCsys, 0);
    ExpectAt(2, 1.0, 0.0, 0.0);
    EXPECT_EQ(Node(2).defCsys, 0);
}

namespace {

// A brick of side 10 written by hand: corner 2 in a turned rectangular *TRANSFORM, corners 3 and 8
// in a cylindrical one whose axis runs off the origin; 2 and 3 moved by enforced components along
// their transform's axes, 8 loaded by a force given so, and 6 placed through a *SYSTEM.
const char* const TRANSFORM_DECK =
    "*NODE, NSET=PLAIN\n1, 0., 0., 0.\n4, 0., 10., 0.\n5, 0., 0., 10.\n7, 10., 10., 10.\n"
    "*SYSTEM\n3., 0., 0., 4., 0., 0.\n*NODE, NSET=PLAIN\n6, 7., 0., 10.\n*SYSTEM\n"
    "*NODE, NSET=TR\n2, 10., 0., 0.\n*NODE, NSET=TC\n3, 10., 10., 0.\n8, 0., 10., 10.\n"
    "*NSET, NSET=ALL, GENERATE\n1, 8, 1\n"
    "*TRANSFORM, NSET=TR, TYPE=R\n2., 1., 2., -1., 2., 3.\n"
    "*TRANSFORM, NSET=TC, TYPE=C\n-30., 20., 5., -28., 21., 7.\n"
    "*ELEMENT, TYPE=C3D8, ELSET=E\n1, 1, 2, 3, 4, 5, 6, 7, 8\n*MATERIAL, NAME=M\n*ELASTIC\n210000., 0.3\n"
    "*SOLID SECTION, ELSET=E, MATERIAL=M\n*BOUNDARY\n1, 1, 3\n4, 1, 3\n5, 1, 3\n"
    "*STEP\n*STATIC\n*BOUNDARY\n2, 1, 1, 0.01\n2, 2, 2, -0.02\n2, 3, 3, 0.005\n3, 1, 1, 0.004\n"
    "3, 2, 2, -0.006\n3, 3, 3, 0.015\n*CLOAD\n8, 1, -500.\n8, 2, 250.\n8, 3, 350.\n6, 2, 100.\n"
    "*NODE PRINT, NSET=ALL, GLOBAL=YES\nU\n*END STEP\n";

struct Vec {
    double x, y, z;
};
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y, k * a.z}; }
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// The vector must not have length 0, since the division has no check. The axes and points used in
// this test all meet that condition.
Vec Unit(Vec a) { return (1 / std::sqrt(Dot(a, a))) * a; }

// The global vector of components c along a transform's axes at p: a rectangular one's first axis
// runs to a and its second lies towards b; a cylindrical one's third runs along its axis from a to
// b, its first radially out from that axis to p.
Vec TransformVector(bool cylindrical, Vec a, Vec b, Vec p, Vec c)
{
    Vec e1, e3;
    if (cylindrical) {
        e3 = Unit(b - a);
        const Vec d = p - a;
        // Subtracting the part of d along the axis leaves the part at right angles to it, which is
        // the radial direction at p. A point on the axis has no such direction, so p has to lie
        // off it.
        e1 = Unit(d - Dot(d, e3) * e3);
    } else {
        // A rectangular transform has no origin of its own, so a is taken as a direction from the
        // global origin and p plays no part.
        e1 = Unit(a);
        // The third axis is normal to the plane of a and b, so the two must not be parallel.
        e3 = Unit(Cross(a, b));
    }
    // The second axis is the cross product of the third and the first, which makes the system
    // right-handed. For the cylindrical case it is the tangential direction.
    return c.x * e1 + c.y * Cross(e3, e1) + c.z * e3;
}

}  // namespace

// The value of a *BOUNDARY or *CLOAD line at a node of a *TRANSFORM is the component along that
// transform's axis: the loads read make at each node the global vector that CalculiX moves the
// enforced nodes by (it was taken as a global component); a *SYSTEM, which only places nodes,
// turns no freedom.
TEST_F(AbqAnalysisTest, TransformedLoadsAreTheGlobalVectorsCalculixMovesTheNodesBy)
{
    ReadDeck(TRANSFORM_DECK);
    ASSERT_FALSE(Printed("Errors have Occurred")) << AllLines();
    const int32_t step = Titled<LoadSetRecord>(DBT_LOAD_SET, "Step 1 Load Set");
    ASSERT_GT(step, 0);
    // A new entry of the map starts as (0, 0, 0), so the sum is right whether the reader stores
    // the components of a node in one load or in several. Without the sum, only the last record of
    // a node would be compared.
    std::map<std::pair<int32_t, int32_t>, Vec> read;  // by kind and node: the sum of the loads' vectors
    for (const LoadRecord& l : Loads(step)) {
        Vec& v = read[{l.kind, l.entity}];
        v = v + Vec{l.value[0], l.value[1], l.value[2]};
    }
    const Vec ra{2, 1, 2}, rb{-1, 2, 3}, ca{-30, 20, 5}, cb{-28, 21, 7};
    const Vec enforced2 = TransformVector(false, ra, rb, {10, 0, 0}, {0.01, -0.02, 0.005});
    const Vec enforced3 = TransformVector(true, ca, cb, {10, 10, 0}, {0.004, -0.006, 0.015});
    const Vec force8 = TransformVector(true, ca, cb, {0, 10, 10}, {-500, 250, 350});
    // Node 6 was placed through a *SYSTEM and has no *TRANSFORM, so its force must stay (0, 100,
    // 0) in global components. A reader that mixed up the two keywords would fail on this case.
    const struct {
        int32_t kind, node;
        Vec want;
    } cases[] = {{LOAD_DISPLACEMENT, 2, enforced2},
                 {LOAD_DISPLACEMENT, 3, enforced3},
                 {LOAD_FORCE, 8, force8},
                 {LOAD_FORCE, 6, {0, 100, 0}}};
    for (const auto& c : cases) {
        const auto it = read.find({c.kind, c.node});
        ASSERT_NE(it, read.end()) << "kind " << c.kind << " at node " << c.node;
        // The tolerance follows the length of the vector, because a force of about 660 and a
        // displacement of about 0.02 are compared in the same loop.
        const double size = std::sqrt(Dot(c.want, c.want));
        EXPECT_NEAR(it->second.x, c.want.x, 1e-12 * size) << "node " << c.node;
        EXPECT_NEAR(it->second.y, c.want.y, 1e-12 * size) << "node " << c.node;
        EXPECT_NEAR(it->second.z, c.want.z, 1e-12 * size) << "node " << c.node;
    }
    // The *SYSTEM moves the origin to (3, 0, 0) and leaves the axes parallel to the global ones,
    // so the local point (7, 0, 10) lands at (10, 0, 10).
    ExpectAt(6, 10, 0, 10);

    // CalculiX moves the enforced nodes by those vectors: the closed form reads the transforms as
    // the solver does.
    if (std::system("command -v ccx > /dev/null 2>&1") != 0) GTEST_SKIP() << "ccx not installed";
    // CalculiX takes the name of the job without its extension, reads deck.inp and writes
    // deck.dat. The command changes to the test's directory first so that its files end up there.
    ASSERT_EQ(std::system(("cd '" + dir + "' && ccx deck > ccx.log 2>&1").c_str()), 0);
    std::ifstream dat(File("deck.dat"));
    std::map<int32_t, Vec> moved;
    for (std::string line; std::getline(dat, line);) {
        int32_t node;
        Vec u;
        // Only lines made of a node number and three reals pass this test, so headings and blank
        // lines of the output drop out. The displacements are global because the deck asks for
        // GLOBAL=YES.
        if (std::sscanf(line.c_str(), "%d %lf %lf %lf", &node, &u.x, &u.y, &u.z) == 4) moved[node] = u;
    }
    for (const auto& [node, want] : {std::pair<int32_t, Vec>{2, enforced2}, {3, enforced3}}) {
        ASSERT_EQ(moved.count(node), 1u) << node;
        // The tolerance is absolute and wider than the one for the loads, since the result file
        // holds rounded decimal numbers.
        EXPECT_NEAR(moved[node].x, want.x, 1e-8) << "node " << node;
        EXPECT_NEAR(moved[node].y, want.y, 1e-8) << "node " << node;
        EXPECT_NEAR(moved[node].z, want.z, 1e-8) << "node " << node;
    }
}

// The same elements are reached through different sets on purpose of comparison: element 1 through
// CUBE, through BLOCK and by its number. Which way a *SURFACE DEFINITION names them decides
// whether the segment holds faces or a property. The contact pairs then refer to these segments by
// name.
TEST_F(AbqAnalysisTest, ContactPairsAndSurfaces)
{
    ReadDeck(std::string(AbqCubeNodes()) +
             "*NODE\n9, 0, 0, 2\n10, 1, 0, 2\n11, 1, 1, 2\n12, 0, 1, 2\n"
             "*ELEMENT, TYPE=C3D8, ELSET=BLOCK\n1, 1, 2, 3, 4, 5, 6, 7, 8\n"
             "*ELEMENT, TYPE=S4, ELSET=LID\n2, 9, 10, 11, 12\n"
             "*ELEMENT, TYPE=CAX4, ELSET=AXI\n3, 1, 2, 3, 4\n"
             "*SOLID SECTION, ELSET=BLOCK\n*SHELL SECTION, ELSET=LID\n1.\n*SOLID SECTION, ELSET=AXI\n"
             "*ELSET, ELSET=CUBE\n1\n*ELSET, ELSET=RING\n3\n"
             "*SURFACE DEFINITION, NAME=FACES\nCUBE\n"
             "*SURFACE DEFINITION, NAME=TOPS\n1, S2\n2, S2\n"
             "*SURFACE DEFINITION, NAME=EDGES\nRING\n*SURFACE DEFINITION, NAME=WHOLE\nBLOCK\n"
             "*CONTACT NODE SET, NAME=PTS, GENERATE\n1, 9, 4\n"
             "*SURFACE INTERACTION, NAME=ROUGH\n*FRICTION\n0.3\n"
             "*SURFACE INTERACTION, NAME=STICK\n*FRICTION, ROUGH\n"
             "*CONTACT PAIR, INTERACTION=ROUGH\nTOPS, FACES\nPTS, FACES\n"
             "*CONTACT PAIR, INTERACTION=ROUGH, SMALL SLIDING\nPTS, TOPS\n"
             "*CONTACT PAIR, INTERACTION=ROUGH\nMISSING, FACES\nEDGES, NOWHERE\n"
             "*RIGID BODY, ELSET=LID, REF NODE=12\n"
             "*STEP\n*STATIC\n*END STEP\n");
    const int32_t rough = Titled<PropertyRecord>(DBT_PROPERTY, "ROUGH");
    const int32_t stick = Titled<PropertyRecord>(DBT_PROPERTY, "STICK");
    ASSERT_GT(rough, 0);
    EXPECT_EQ(Property(rough).propType, ELEM_CONTACT_PAIR);
    EXPECT_DOUBLE_EQ(Property(rough).value[0], 0.3);
    // The pair with SMALL SLIDING has to get a copy of the property: setting the option in the
    // shared one would change the other pairs that use ROUGH too.
    EXPECT_DOUBLE_EQ(Property(rough).value[15], 0.0) << "a pair's own option never changes the interaction";
    EXPECT_DOUBLE_EQ(Property(stick).value[23], 3.0);

    std::vector<ElementRecord> pairs;
    for (int32_t id : Db_Ids(DBT_ELEMENT))
        if (Element(id).elemType == ELEM_CONTACT_PAIR) pairs.push_back(Element(id));
    // The deck has five data lines in three *CONTACT PAIR blocks. The line with the slave MISSING
    // makes no element, which leaves four, and the checks below count on them being in the order
    // of the lines.
    ASSERT_EQ(pairs.size(), 4u) << "every data line makes its pair; the unknown slave makes none";
    const int32_t faces = Titled<ContactSegmentRecord>(DBT_CONTACT_SEGMENT, "FACES");
    const int32_t tops = Titled<ContactSegmentRecord>(DBT_CONTACT_SEGMENT, "TOPS");
    const int32_t pts = Titled<ContactSegmentRecord>(DBT_CONTACT_SEGMENT, "PTS");
    const int32_t edges = Titled<ContactSegmentRecord>(DBT_CONTACT_SEGMENT, "EDGES");
    // A data line names the slave first and the master second, so "TOPS, FACES" has FACES as its
    // master.
    EXPECT_EQ(pairs[0].masterSegment, faces);
    EXPECT_EQ(pairs[0].slaveSegment, tops);
    EXPECT_EQ(pairs[1].slaveSegment, pts);
    EXPECT_EQ(pairs[0].property, rough);
    EXPECT_NE(pairs[2].property, rough);
    EXPECT_DOUBLE_EQ(Property(pairs[2].property).value[15], 1.0);
    EXPECT_DOUBLE_EQ(Property(pairs[2].property).value[0], 0.3) << "the pair's property starts from the interaction";
    // The line is "EDGES, NOWHERE": the master does not exist, so the slave segment is stored as
    // the master as well.
    EXPECT_EQ(pairs[3].masterSegment, edges) << "an unknown master is self-contact";
    EXPECT_TRUE(Printed("No ID obtained for Slave Surface. Skipping Contact Pair Data."));
    EXPECT_TRUE(Printed("Assuming Self-Contact for Contact Segment EDGES"));

    // Whole solid and axisymmetric elements became their free faces and edges.
    const auto solid = Entries(faces);
    // The brick stands alone in the set CUBE, so none of its six faces is shared and all of them
    // are free.
    ASSERT_EQ(solid.size(), 6u);
    for (int32_t k = 0; k < 6; ++k) EXPECT_EQ(solid[k].side, k + 1);
    const auto axi = Entries(edges);
    ASSERT_EQ(axi.size(), 4u);
    // The edges of an axisymmetric element are numbered from 3, as a shell's are, so edges 1 to 4
    // become sides 3 to 6.
    for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(axi[k].side, k + 3);
    const int32_t whole = Titled<ContactSegmentRecord>(DBT_CONTACT_SEGMENT, "WHOLE");
    EXPECT_EQ(Rec<ContactSegmentRecord>(DBT_CONTACT_SEGMENT, whole).outputType, 11)
        << "a section's set is its property";
    // WHOLE names BLOCK, the set of a *SOLID SECTION, and gets a single entry for the property.
    // CUBE holds the same brick but belongs to no section, which is why FACES was spread out into
    // six faces.
    ASSERT_EQ(Entries(whole).size(), 1u);
    EXPECT_EQ(Entries(whole)[0].entityType, 11);
    const auto top = Entries(tops);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].side, 2);
    // The label S2 means different things by element: side 2 for the brick and side 4 for the
    // shell, whose edges are counted from 3.
    EXPECT_EQ(top[1].side, 4);
    const auto nodes = Entries(pts);
    // GENERATE runs from 1 to 9 in steps of 4, which gives the nodes 1, 5 and 9.
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[2].entity, 9);
    EXPECT_EQ(nodes[2].entityType, 7);

    // The rigid body marks the first segment of its elements.
    const ContactSegmentRecord rigid = Rec<ContactSegmentRecord>(DBT_CONTACT_SEGMENT, tops);
    EXPECT_EQ(rigid.rigid, 0) << "TOPS starts with the block, not the lid";
}

// The profile is drawn by a pen that starts at (0, 0) and moves to the end of each segment. The
// line ends at (2, 0), and the arc runs from there to (4, 2) about (2, 2). The next LINE goes to
// (4, 2), where the pen already is, and the next CIRCL has its centre at that same point, so
// neither makes a curve.
TEST_F(AbqAnalysisTest, RigidSurfaceProfileAndRigidBody)
{
    ReadDeck("*NODE\n1, 0, 0, 0\n2, 1, 0, 0\n3, 1, 1, 0\n4, 0, 1, 0\n100, 0, 0, 5\n"
             "*ELEMENT, TYPE=S4, ELSET=LID\n1, 1, 2, 3, 4\n*SHELL SECTION, ELSET=LID\n1.\n"
             "*SURFACE DEFINITION, NAME=LIDS\nLID, SPOS\n"
             "*RIGID BODY, ELSET=LID, REF NODE=100\n"
             "*RIGID BODY, ELSET=LID\n"
             "*RIGID SURFACE, NAME=DIE, TYPE=SEGMENTS, REF NODE=100\n"
             "START, 0., 0.\nLINE, 2., 0.\nCIRCL, 4., 2., 2., 2.\nLINE, 4., 2.\nCIRCL, 5., 2., 4., 2.\nBEZIER, 1., 1.\n"
             "*RIGID SURFACE, NAME=REV, TYPE=REVOLUTION\nSTART, 0., 0.\n"
             "*CONTACT PAIR\nLIDS, DIE\n"
             "*STEP\n*STATIC\n*END STEP\n");
    const int32_t lids = Titled<ContactSegmentRecord>(DBT_CONTACT_SEGMENT, "LIDS");
    const ContactSegmentRecord seg = Rec<ContactSegmentRecord>(DBT_CONTACT_SEGMENT, lids);
    // The first *RIGID BODY marks the segment made from LID and gives it its reference node. The
    // second has no REF NODE and is skipped with a message, and it must not clear what the first
    // one set.
    EXPECT_EQ(seg.rigid, 1);
    EXPECT_EQ(seg.refNode, 100);
    EXPECT_TRUE(Printed("No ID obtained for Rigid Body. Skipping Rigid Body Data."));

    const int32_t group = GroupTitled("Rigid Surface DIE");
    ASSERT_GT(group, 0);
    std::vector<CurveRecord> curves;
    for (int32_t id : Db_Ids(DBT_CURVE)) curves.push_back(Rec<CurveRecord>(DBT_CURVE, id));
    ASSERT_EQ(curves.size(), 2u) << "a line, an arc; the zero-length line, the arc about its start and the "
                                    "unknown segment are skipped";
    EXPECT_EQ(curves[0].kind, CURVE_LINE);
    EXPECT_EQ(curves[1].kind, CURVE_ARC);
    // An arc holds four points in a fixed order: centre, start, middle and end. The deck gives
    // only the end and the centre; the start is where the segment before it stopped, and the
    // middle has to be computed.
    const PointRecord centre = Rec<PointRecord>(DBT_POINT, curves[1].point[0]);
    EXPECT_DOUBLE_EQ(centre.x, 2.0);
    EXPECT_DOUBLE_EQ(centre.y, 2.0);
    const PointRecord start = Rec<PointRecord>(DBT_POINT, curves[1].point[1]);
    const PointRecord mid = Rec<PointRecord>(DBT_POINT, curves[1].point[2]);
    const PointRecord end = Rec<PointRecord>(DBT_POINT, curves[1].point[3]);
    EXPECT_DOUBLE_EQ(start.x, 2.0);
    EXPECT_DOUBLE_EQ(end.x, 4.0);
    EXPECT_DOUBLE_EQ(end.y, 2.0);
    // Quarter arc counter-clockwise from (2, 0) to (4, 2) about (2, 2): its middle at -45 degrees.
    EXPECT_NEAR(mid.x, 2.0 + std::sqrt(2.0), 1e-12);
    // The radius is 2, and the cosine of 45 degrees times 2 is the square root of 2. The middle is
    // therefore at about (3.414, 0.586), below and to the right of the centre.
    EXPECT_NEAR(mid.y, 2.0 - std::sqrt(2.0), 1e-12);
    EXPECT_TRUE(Printed("Zero Radius Arc or Coincident Points in Rigid Surface Group"));
    EXPECT_TRUE(Printed("Unknown or Unsupported Analytical Curve for Rigid Body in Group"));
    EXPECT_TRUE(Printed("Rigid Surface Type Revolution and Users Not Supported."));

    // A rigid-surface master makes no element: the slave segment joins the surface's group.
    for (int32_t id : Db_Ids(DBT_ELEMENT)) EXPECT_NE(Element(id).elemType, ELEM_CONTACT_PAIR);
    EXPECT_TRUE(Printed("Group " + std::to_string(group) +
                        " Contains Contact Information for Contact between Analytical Rigid Surface DIE and Contact "
                        "Segment LIDS, No. " +
                        std::to_string(lids) + "."));
    GroupRecord g;
    ASSERT_TRUE(Get(DBT_GROUP, SET_MAIN, group, &g));
    // The group refers to its list of contact segments by an id, and the list is read from that id
    // on the next line, so the id has to be checked first.
    ASSERT_GT(g.listSet[22], 0);
    EXPECT_TRUE(IdList_Contains(DBT_GROUP_LIST, g.listSet[22], lids));
}

// The fuzz seeds of the analysis keywords: a whole two-step deck and one of bad data, read as they
// are and under deterministic mutations; every read ends and the reader is ready again.
TEST_F(AbqAnalysisTest, BadAndMutatedAnalysisDecksEndTheirRead)
{
    // Reads the whole file as bytes, without changing line ends. A file that cannot be opened
    // gives an empty string, which the ASSERT_FALSE after each call turns into a failure.
    auto load = [](const std::string& path) {
        std::ifstream in(std::string(TARKO_SOURCE_DIR) + "/" + path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::string odd = load("fuzz/corpus/abaqus_inp/analysis_odds.inp");
    ASSERT_FALSE(odd.empty());
    ReadDeck(odd, "odd.inp");
    for (const char* message : {"No Terms found for Constraint Equation", "Constraint Equation 1 has too many terms.",
                                "Constraint on DOF 9 Not Supported by Translator.", "Amplitude A Has an Odd Number",
                                "Zero Radius Arc or Coincident Points", "No ID match for NodeSET"})
        EXPECT_TRUE(Printed(message)) << message << "\n" << AllLines();
    const std::string deck = load("tests/fixtures/abaqus/two_step.inp");
    ASSERT_FALSE(deck.empty());
    // The seed is fixed, and the sequence of std::mt19937 is set by the C++ standard, so each run
    // sees the same 150 decks and a failing round can be repeated.
    std::mt19937 random(111);
    const char alphabet[] = "*,=\n 0123456789.-EABCGNSTRP";
    for (int32_t round = 0; round < 150; ++round) {
        const std::string text = AbqMutateDeck(deck, random, alphabet);
        Abq_ReadModelReset();
        ReadDeck(text, "mutated.inp");
    }
    // No reset is called between the last mutated deck and this one. A plain deck has to be read
    // correctly all the same, which shows that the reader leaves no state behind that spoils the
    // next read.
    ReadDeck("*NODE\n100, 1, 2, 3\n", "last.inp");
    ExpectAt(100, 1, 2, 3);
}

// Plates with thicknesses per node get properties of their own, one per distinct set of corner
// thicknesses; a released beam end takes its release once every element is read.
TEST_F(AbqAnalysisTest, NodalThicknessAndReleaseFixUps)
{
    // *RELEASE names element 7 before any element has been read, so the release has to be kept
    // until the end. Corner thicknesses taken from the nodes are (1, 1, 2, 2) for elements 1 and 2
    // and (2, 2, 2, 2) for element 3, which makes two distinct sets.
    ReadDeck("*RELEASE\n7, S1, M1\n"
             "*NODE\n1, 0, 0, 0\n2, 1, 0, 0\n3, 1, 1, 0\n4, 0, 1, 0\n5, 2, 0, 0\n6, 2, 1, 0\n"
             "7, 0, 2, 0\n8, 1, 2, 0\n"
             "*ELEMENT, TYPE=S4, ELSET=PL\n1, 1, 2, 3, 4\n2, 2, 5, 6, 3\n3, 4, 3, 8, 7\n"
             "*ELEMENT, TYPE=B31, ELSET=BM\n7, 1, 2\n"
             "*MATERIAL, NAME=M\n*ELASTIC\n1., 0.3\n"
             "*SHELL SECTION, ELSET=PL, MATERIAL=M, NODAL THICKNESS\n1.\n"
             "*BEAM SECTION, ELSET=BM, MATERIAL=M, SECTION=RECT\n0.1, 0.2\n0, 1, 0\n"
             "*NODAL THICKNESS\n1, 1.\n2, 1.\n3, 2.\n4, 2.\n5, 1.\n6, 2.\n7, 2.\n8, 2.\n");
    const int32_t p1 = Element(1).property, p2 = Element(2).property, p3 = Element(3).property;
    EXPECT_NE(p1, p3);
    const PropertyRecord a = Property(p1);
    EXPECT_DOUBLE_EQ(a.value[0], 1.0);
    // The third and fourth corners of element 1 are nodes 3 and 4, both 2 thick. These values
    // replace the single thickness of 1 in the section's data line.
    EXPECT_DOUBLE_EQ(a.value[2], 2.0);
    EXPECT_DOUBLE_EQ(a.value[3], 2.0);
    EXPECT_EQ(p1, p2) << "the same corner thicknesses share one property";
    EXPECT_DOUBLE_EQ(Property(p3).value[0], 2.0);
    // S1 is the first end of the beam, and the six freedoms are counted from 0 with the rotations
    // at 3 to 5, so the rotation about the first section axis, M1, is found at index 4.
    EXPECT_EQ(Element(7).releaseA[4], 1) << "M1 at S1 releases the second rotation of end A";
    EXPECT_TRUE(Printed("Computing Section Properties for Standard Shape Beams referencing Property " +
                        std::to_string(Element(7).property) + "."));
}

// Blanks in a keyword mean nothing: a step ended by *ENDSTEP is whole, a step ended by nothing is
// still a cut deck.
TEST_F(AbqReadTest, AStepEndedByEndstepWithoutItsBlankIsWhole)
{
    const std::string model = "*NODE\n1, 0, 0, 0\n2, 1, 0, 0\n*ELEMENT, TYPE=T3D2, ELSET=T\n1, 1, 2\n"
                              "*MATERIAL, NAME=M\n*ELASTIC\n1., 0.3\n*SOLID SECTION, ELSET=T, MATERIAL=M\n1.\n"
                              "*BOUNDARY\n1, 1, 3\n";
    // The first step is closed by *ENDSTEP and the second by *endstep, so the test covers the
    // missing blank and lower-case letters together.
    ReadDeck(model + "*STEP\n*STATIC\n*CLOAD\n2, 1, 1.\n*ENDSTEP\n*STEP\n*STATIC\n*CLOAD\n2, 1, 2.\n*endstep\n");
    EXPECT_FALSE(Printed("the file is cut")) << AllLines();
    // One load set for each step. There are no initial conditions, so no set for step 0 is made.
    EXPECT_EQ(Count(DBT_LOAD_SET), 2) << AllLines();
    EXPECT_EQ(Count(DBT_NODE), 2);
}

// The first step is closed by *ENDSTEP and the second is left open, so the reader has to name the
// second. Its *STEP is the eleventh line of the deck, which proves that the first step was
// recognized as closed.
TEST_F(AbqReadTest, AStepWithoutItsEndIsStillACutDeck)
{
    ReadDeck("*NODE\n1, 0, 0, 0\n2, 1, 0, 0\n*ELEMENT, TYPE=T3D2, ELSET=T\n1, 1, 2\n"
             "*STEP\n*STATIC\n*CLOAD\n2, 1, 1.\n*ENDSTEP\n*STEP\n*STATIC\n*CLOAD\n2, 1, 2.\n");
    EXPECT_TRUE(Printed("it ends before the *END STEP that closes the *STEP of line 11")) << AllLines();
    // A cut deck is refused as a whole: even the two complete *NODE lines at its start must leave
    // nothing in the model.
    EXPECT_EQ(Count(DBT_NODE), 0);
}

// A pipe section on beams is a hollow circle of the pipe's radius and wall, its values computed and
// its direction line the beams' orientation; offsets of a beam section, which the model's beams do
// not take in parts of the section, are named.
TEST_F(AbqReadTest, PipeSectionsOnBeamsAndOffsetsOfBeamSections)
{
    ReadDeck("*NODE\n1, 0, 0, 0\n2, 250, 0, 0\n3, 500, 0, 0\n*ELEMENT, TYPE=B31, ELSET=P\n1, 1, 2\n"
             "*ELEMENT, TYPE=B31, ELSET=R\n2, 2, 3\n*MATERIAL, NAME=STEEL\n*ELASTIC\n210000., 0.3\n"
             "*BEAM SECTION, ELSET=P, MATERIAL=STEEL, SECTION=PIPE\n20., 3.\n0., 0., 1.\n"
             "*BEAM SECTION, ELSET=R, MATERIAL=STEEL, SECTION=RECT, OFFSET1=-0.5, OFFSET2=0\n10., 20.\n0., 1., 0.\n"
             "*BOUNDARY\n1, 1, 6\n*STEP\n*STATIC\n*CLOAD\n3, 2, 100.\n*END STEP\n");
    EXPECT_FALSE(Printed("has no Orientation")) << AllLines();
    const ElementRecord e = Element(1);
    const PropertyRecord p = Property(e.property);
    EXPECT_EQ(p.propType, ELEM_BEAM);
    EXPECT_EQ(p.optionB, SHAPE_CIRC_TUBE);
    // The pipe's data line gives the outer radius and the wall thickness, 20 and 3. They go to the
    // first and the sixth of the shape's dimensions.
    EXPECT_DOUBLE_EQ(p.value[SECT_V_DIM], 20.0);
    EXPECT_DOUBLE_EQ(p.value[SECT_V_DIM + 5], 3.0);
    const double pi = 3.14159265358979;
    // The inner radius is 20 - 3 = 17, so the area is pi * (400 - 289), about 348.7. The tolerance
    // is a thousandth of the value.
    EXPECT_NEAR(p.value[0], pi * (20.0 * 20.0 - 17.0 * 17.0), 1e-3 * p.value[0]);
    // The second moment of area of a ring, pi / 4 * (160000 - 83521), is about 60067. A round
    // section has the same value about both axes, so value[1] and value[2] are compared with one
    // number.
    const double i = pi / 4.0 * (std::pow(20.0, 4) - std::pow(17.0, 4));
    EXPECT_NEAR(p.value[1], i, 1e-3 * i);
    EXPECT_NEAR(p.value[2], i, 1e-3 * i);
    // The section's direction line "0., 0., 1." has to reach the beam itself; orient[2] is its Z
    // component.
    EXPECT_DOUBLE_EQ(e.orient[2], 1.0);
    // The message counts the keywords and names the parameter that was left out. Only the section
    // of the set R has an OFFSET1 other than 0, so it is printed once with the count 1.
    EXPECT_EQ(CountPrinted("Skipping 1 *BEAMSECTION, OFFSET1 Keyword(s): Not Read by the Translator."), 1)
        << AllLines();
    EXPECT_FALSE(Printed("OFFSET2")) << "an offset of 0 loses nothing";
}
