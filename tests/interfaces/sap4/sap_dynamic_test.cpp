// The dynamic cards of the SAP4 deck: a modal time history whose loads on one node use two time
// functions (each keeps its own cards), a load without function on the constant function, a ground
// motion sharing a load's function number, a function of seven points on two lines, a function
// deleted after the dialog; and a response spectrum given against frequency, written by period.
#include <fstream>
#include <string>

#include "core/analysis_codes.h"
#include "core/records/function_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/util/txt_format.h"
#include "tests/interfaces/sap4/sap_deck_fixture.h"

namespace {

class SapDynamic : public SapDeckTest {
protected:
    void Function(int32_t id, int32_t type, const char* title, std::initializer_list<std::pair<double, double>> pts)
    {
        FunctionRecord f{};
        f.funcType = type;
        Txt_CopyBounded(f.title, title, sizeof f.title);
        ASSERT_TRUE(Db_Write(id, &f));
        int32_t k = 1;
        for (auto [x, y] : pts) {
            const FunctionPointRecord p{x, y};
            ASSERT_TRUE(Db_Write(k++, &p, id));
        }
    }
    void Force(int32_t set, int32_t id, int32_t node, int32_t dof, double value, int32_t function)
    {
        LoadRecord l{};
        l.kind = 1;
        l.entity = node;
        l.dir[dof] = 1;
        l.value[dof] = value;
        l.function[0] = function;
        ASSERT_TRUE(Db_Write(id, &l, set));
    }
    static std::string After(const std::string& text, const std::string& from)
    {
        const size_t at = text.find(from);
        return at == std::string::npos ? std::string() : text.substr(at);
    }
};

TEST_F(SapDynamic, TimeHistoryKeepsEachFunctionOfANode)
{
    Function(1, 1, "Pulse", {{0, 0}, {0.01, 1}, {0.02, 0.5}, {0.03, 0}, {0.04, 0}, {0.05, 0}, {0.06, 0}});
    Function(2, 1, "Ramp", {{0, 0}, {1, 1}});
    LoadSetRecord set{};
    set.dynFormulation = 2;
    set.dynKind = 1;
    set.transientSteps = 10;
    set.transientTimeStep = 0.01;
    set.transientOutputInterval = 2;
    set.structuralDamping = 0.02;
    ASSERT_TRUE(Db_Write(3, &set));
    Force(3, 1, 2, 0, 5.0, 1);
    Force(3, 2, 2, 0, 3.0, 2);
    Force(3, 3, 3, 1, 4.0, 0);
    Force(3, 4, 3, 1, 1.0, 77);  // its function is gone: the constant function
    SapWriteOptions o;
    Sap_ResetOptions(&o, ATYPE_TRANSIENT);
    o.dynamicSet = 3;
    o.dynamicMethod = 2;
    o.groundMotionOn[0] = 1;
    o.groundMotionFunction[0] = 1;
    o.groundMotionOn[2] = 1;
    o.groundMotionFunction[2] = 99;  // deleted after the dialog: no Z ground motion
    const std::string deck = Deck(&o);
    EXPECT_EQ(After(deck, "    0    0  100"),
              "    0    0  100     1.E-5        0.    0\n"
              "    3    1    0   10    2      0.01      0.02\n"
              "    2    1    1    0        5.\n"
              "    2    1    2    0        3.\n"
              "    3    2    3    0        5.\n"
              "\n"
              "    1    0    0    0    0    0\n"
              "\n"
              "    7        1.Pulse                    \n"
              "    0.    0.  0.01    1.  0.02   0.5  0.03    0.  0.04    0.  0.05    0.\n"
              "  0.06    0.\n"
              "    2        1.Ramp                     \n"
              "    0.    0.    1.    1.\n"
              "    2        1.Constant Function        \n"
              "    0.    1.   0.2    1.\n"
              "    3    0\n    0    0\n    3    0\n    0    0\n");
}

TEST_F(SapDynamic, SpectrumAgainstFrequencyIsWrittenByPeriod)
{
    Function(4, FUNC_VS_FREQUENCY, "Spectrum", {{1, 0.3}, {2, 0.7}});
    SapWriteOptions o;
    Sap_ResetOptions(&o, ATYPE_RESPONSE_SPECTRUM);
    o.spectrumFactor[0] = 1.0;
    o.spectrumFunction = 4;
    o.accelerationSpectrum = 1;
    const std::string deck = Deck(&o);
    EXPECT_EQ(After(deck, "    0    0  100"), "    0    0  100     1.E-5        0.    0\n"
                                              "        1.        0.        0.    1      0.05\n"
                                              "Spectrum                 \n"
                                              "    2        1.\n"
                                              "       0.5       0.7\n"
                                              "        1.       0.3\n");
}

// A number of steps wider than its five columns is said and leaves the deck incomplete: no
// time-history control card is written shifted.
TEST_F(SapDynamic, StepsWiderThanTheirColumnsLeaveTheDeckIncomplete)
{
    LoadSetRecord set{};
    set.dynFormulation = 1;
    set.dynKind = 1;
    set.transientSteps = 123456;
    set.transientTimeStep = 0.01;
    ASSERT_TRUE(Db_Write(3, &set));
    Force(3, 1, 2, 0, 5.0, 0);
    SapWriteOptions o;
    Sap_ResetOptions(&o, ATYPE_TRANSIENT);
    o.dynamicSet = 3;
    o.dynamicMethod = 1;
    const std::string path = dir + "/steps.sap";
    EXPECT_FALSE(Sap_WriteDeckFile(path.c_str(), &o));
    EXPECT_FALSE(std::ifstream(path).good()) << Read(path);  // a refused deck leaves no file
    EXPECT_NE(Messages().find("number of steps 123456 does not fit in 5 columns"), std::string::npos) << Messages();
}

}  // namespace
