// The states of an LS-DYNA database: the step choices of dialog 386, the global variables and the
// time-history database as functions of time, and the enabling rules of the dialog's switches.
#include <set>

#include "tests/interfaces/lsdyna/lsd_fixture.h"

namespace {

struct DynaStepCase {
    const char* name;
    int32_t stepMode;
    double t1, t2;
    int32_t nth;  // 0: every Nth off
    int32_t states;
    std::vector<int32_t> kept;  // 0-based states kept
};

TEST_F(DynaReadTest, StepChoicesKeepTheirStates)
{
    const DynaStepCase cases[] = {
        {"all", DYNA_STEPS_ALL, 0, 0, 0, 5, {0, 1, 2, 3, 4}},
        {"before", DYNA_STEPS_BEFORE, 0.0025, 0, 0, 5, {0, 1}},
        {"after", DYNA_STEPS_AFTER, 0, 0.003, 0, 5, {2, 3, 4}},
        {"between", DYNA_STEPS_BETWEEN, 0.002, 0.004, 0, 5, {1, 2, 3}},
        {"final", DYNA_STEPS_FINAL, 0, 0, 0, 5, {4}},
        {"every 3rd of 10", DYNA_STEPS_ALL, 0, 0, 3, 10, {0, 3, 6, 9}},
        {"every 3rd of 11, the last read again", DYNA_STEPS_ALL, 0, 0, 3, 11, {0, 3, 6, 9, 10}},
    };
    for (const DynaStepCase& c : cases) {
        SCOPED_TRACE(c.name);
        CloseScratchModel();
        OpenScratchModel("dyna", 6000);
        choices.stepMode = c.stepMode;
        choices.t1 = c.t1;
        choices.t2 = c.t2;
        choices.everyNth = c.nth > 0 ? 1 : 0;
        choices.nth = c.nth > 0 ? c.nth : 1;
        // Three files: the states run on across them, each file closed by the end mark.
        Read(Write(R"({"states": )" + std::to_string(c.states) + R"(, "files_per": 4})"));
        const std::vector<int32_t> sets = Sets();
        ASSERT_EQ(sets.size(), c.kept.size());
        std::map<int32_t, int32_t> setOfState;
        for (size_t k = 0; k < c.kept.size(); k++) {
            setOfState[c.kept[k]] = sets[k];
            EXPECT_NEAR(Set(sets[k]).value, 0.001 * (c.kept[k] + 1), 1e-9);
        }
        ExpectValues(Expected(), setOfState);
    }
}

TEST_F(DynaReadTest, FirstStepInNewFileSkipsTheBaseFile)
{
    choices.firstInNewFile = 1;
    Read(Write(R"({"states": 5, "files_per": 2})"));
    const std::vector<int32_t> sets = Sets();
    ASSERT_EQ(sets.size(), 3u);  // states 3, 4 and 5
    EXPECT_NEAR(Set(sets[0]).value, 0.003, 1e-9);
    EXPECT_EQ(SetTitle(sets[0]), "Step 1 Time 0.003");
}

TEST_F(DynaReadTest, GlobalVariablesBecomeFunctionsOfTime)
{
    choices.globals = 1;
    Read(Write(R"({"states": 3})"));  // 4 materials and one wall
    std::map<std::string, int32_t> byTitle;
    for (int32_t id : Db_Ids(DBT_FUNCTION)) {
        FunctionRecord f;
        ASSERT_TRUE(Db_Read(id, &f));
        EXPECT_EQ(f.funcType, FUNC_VS_TIME);
        byTitle[f.title] = id;
    }
    EXPECT_EQ(byTitle.size(), 7u + 4 * 5 + 1);
    for (const char* title :
         {"Kinetic Energy - Overall", "External Work", "Int Energy: Matl 1", "Z Velocity: Matl 4", "Wall Force 1"})
        EXPECT_EQ(byTitle.count(title), 1u) << title;
    // Position 30 (the wall) holds 30 + 0.5 s in state s.
    const int32_t wall = byTitle["Wall Force 1"];
    int32_t points = 0;
    for (int32_t key : Db_Ids(DBT_FUNCTION_POINT, wall)) {
        FunctionPointRecord p;
        ASSERT_TRUE(Db_Read(key, &p, wall));
        EXPECT_NEAR(p.x, 0.001 * key, 1e-9);
        EXPECT_NEAR(p.y, 31 + 0.5 * (key - 1), 1e-6);
        points++;
    }
    EXPECT_EQ(points, 3);
    EXPECT_EQ(Count(DBT_OUTPUT_SET), 3);
}

TEST_F(DynaReadTest, TimeHistoryDatabaseGivesFunctionsPerEntity)
{
    const std::string path = Write(R"({"name": "d3thdt", "states": 2})", "d3thdt");
    Dyna_DefaultChoices(&choices);
    choices.asFunctions = 1;
    Read(path);
    EXPECT_EQ(Count(DBT_OUTPUT_SET), 0);
    std::map<std::string, int32_t> byTitle;
    for (int32_t id : Db_Ids(DBT_FUNCTION)) {
        FunctionRecord f;
        ASSERT_TRUE(Db_Read(id, &f));
        byTitle[f.title] = id;
    }
    ASSERT_EQ(byTitle.count("Nd2 T1 Translation"), 1u);
    ASSERT_EQ(byTitle.count("El1 X Normal Stress"), 1u);  // "Solid X Normal Stress" after its first word
    ASSERT_EQ(byTitle.count("El4 EndA Axial Force"), 1u);
    const DynaExpected e = Expected();
    for (const DynaExpected::Value& v : e.values) {
        if (v.vector != 2 || v.entity != 2) continue;
        FunctionPointRecord p;
        ASSERT_TRUE(Db_Read(v.state + 1, &p, byTitle["Nd2 T1 Translation"]));
        EXPECT_NEAR(p.y, v.value, 1e-7);
        EXPECT_NEAR(p.x, 0.001 * (v.state + 1), 1e-9);
    }
    // Read into output sets instead, the listed entities carry the same values.
    CloseScratchModel();
    OpenScratchModel("dyna", 6000);
    choices.asFunctions = 0;
    Read(Write(R"({"name": "d3thdt", "states": 2})", "d3thdt"));
    EXPECT_EQ(Count(DBT_OUTPUT_SET), 2);
    ExpectValues(e, FirstSets(2));
}

TEST(DynaChoices, EnablingRulesFollowTheSwitchesAndTheControlBlock)
{
    DynaResultsChoices c{};
    c.hasDisplacement = 1;
    c.version = 960.0f;
    Dyna_DefaultChoices(&c);
    EXPECT_TRUE(Dyna_ControlEnabled(&c, DYNA_IDC_DISPLACEMENT));
    EXPECT_FALSE(Dyna_ControlEnabled(&c, DYNA_IDC_VELOCITY));
    EXPECT_FALSE(Dyna_ControlEnabled(&c, DYNA_IDC_FORCE_STRESS));  // no shell stress or force flag
    EXPECT_FALSE(Dyna_ControlEnabled(&c, DYNA_IDC_FUNCTIONS));     // a state database
    EXPECT_FALSE(Dyna_ControlEnabled(&c, DYNA_IDC_T1));
    c.version = 800.0f;  // old databases offer every element result
    EXPECT_TRUE(Dyna_ControlEnabled(&c, DYNA_IDC_FORCE_STRESS));
    EXPECT_TRUE(Dyna_ControlEnabled(&c, DYNA_IDC_STRAIN));
    c.nodal = 0;
    EXPECT_FALSE(Dyna_ControlEnabled(&c, DYNA_IDC_DISPLACEMENT));
    c.stepMode = DYNA_STEPS_BETWEEN;
    EXPECT_TRUE(Dyna_ControlEnabled(&c, DYNA_IDC_T1));
    EXPECT_TRUE(Dyna_ControlEnabled(&c, DYNA_IDC_T2));
    c.stepMode = DYNA_STEPS_AFTER;
    EXPECT_FALSE(Dyna_ControlEnabled(&c, DYNA_IDC_T1));
    Dyna_ApplyEnablingRules(&c);
    EXPECT_EQ(c.displacement, 0);  // OK stores only what is enabled
    EXPECT_EQ(c.velocity, 0);
}

}  // namespace
