// The built program plays the load-set option commands from a program file without a display: a
// function built by a linear ramp, the dynamic options of set 1 naming it, the nonlinear defaults
// turned transient, gravity and a heat-transfer constant; then each dialog is changed and left with
// Escape. The saved record of set 1 equals, byte for byte, the fixture's record with exactly the
// fields the dialogs set, and the function's load counter is the one reference the set makes.
#include <cstring>
#include <fstream>

#include "core/db/model_direct.h"
#include "core/records/function_record.h"
#include "core/records/load_set_record.h"
#include "tests/loads/load_fixture.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

// Each line opens a command and fills its controls by number; OK stores the dialog and Escape
// drops it. The ramp comes first because the dynamic options then name it as function 1. The last
// four commands change something and escape, so their 99, 3 and 1 must not appear in the saved
// set.
const char* kOptions = R"($ a ramp function, dynamic, nonlinear, body and heat options of set 1, then Escape
{MU}<@11407>Ramp<@19000><~1><@14002><ON><@11401>0<@11402>0<@11403>1<@11404>10<@11405>0.25<OK>
<ESC>
{MDY}<@14002><ON><@11401>0.02<@11408>100<@11409>0.001<@11410>1<@19001>1<OK>
{MDL}<A-D><@14004><ON><@11401>7<OK>
{MDB}<@13001><ON><@10503>-9.81<OK>
{MDH}<@10502>5.67e-8<OK>
{MDL}<@14002><ON><@11401>99<ESC>
{MDY}<@14001><ON><ESC>
{MDB}<@10501>3<ESC>
{MDH}<@10502>1<ESC>
{FS}
#ECHO(options done)
)";

// What Defaults... writes, apart from the solution type and the iterations before an update.
void NonlinearDefaults(LoadSetRecord* r)
{
    // Only the fields that Defaults... changes are assigned and the rest of the record is kept, so
    // this can be laid over a record that already holds dynamic options. The caller sets
    // nlSolutionType and nlStiffnessIterations itself.
    r->arcMaxAdjust = 4.0;
    r->arcMinAdjust = 0.25;
    r->nlBounds = 0.75;
    r->nlDispTol = 0.001;
    r->nlLoadTol = 0.001;
    r->nlWorkTol = 1e-7;
    r->nlStressFraction = 0.2;
    r->nlLineSearchTol = 0.5;
    r->nlMaxAdjusted = 20.0;
    r->nlMaxRotation = 20.0;
    r->nlMinStability = 0.1;
    r->arcConstraintType = 1;
    r->arcDesiredIterations = 12;
    r->arcMaxIncrements = 20;
    r->nlMaxDiverging = 3;
    r->nlIntermediateOutput = 2;
    r->nlMaxBisections = 5;
    r->nlMaxIterations = 25;
    r->nlMaxLineSearches = 4;
    r->nlOutputEvery = 1;
    r->nlQuasiNewtonVectors = 25;
    r->nlSkipFactor = 5;
    r->nlUseLoadTol = 1;
    r->nlUseWorkTol = 1;
}

// The open model is state of the whole process, so what an earlier open left behind is reset and
// the record sizes are registered before the file is opened. Callers reset again when they are
// done with it.
bool OpenModel(const std::string& path)
{
    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    return ModelDirect_Open(path.c_str(), &s);
}

}  // namespace

TEST(LoadSetOptionsEndToEnd, DialogsWriteExactlyTheirFieldsOnOkAndNothingOnEscape)
{
    TempFolder dir;
    // Two equal models are built: before.mod is only read, for the starting record, and frame.mod
    // is the one the program changes.
    ASSERT_EQ(BuildModelFromFixture("beam_frame.txt", dir.File("before.mod")), "");
    ASSERT_EQ(BuildModelFromFixture("beam_frame.txt", dir.File("frame.mod")), "");
    ASSERT_TRUE(OpenModel(dir.File("before.mod")));
    // The expected record starts as the fixture's own, so each field not assigned below is
    // required to stay as it was.
    LoadSetRecord want;
    ASSERT_TRUE(ScratchModelTest::Get(DBT_LOAD_SET, SET_MAIN, 1, &want));
    ModelDirect_Reset();
    Cfb_Reset();

    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before the program starts.
    std::ofstream(dir.File("options.prg")) << kOptions;
    TarkoRun run = RunTarko(dir.path, {"frame.mod", "-P", "options.prg"});
    // Leaving a dialog with Escape is no error, so the status stays 0; a refused value would make
    // it 2.
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("options done"), std::string::npos) << run.out;

    // Dynamic: direct transient, G, steps, time per step, output interval, the frequency function.
    want.dynFormulation = 1;
    want.dynKind = 1;
    want.structuralDamping = 0.02;
    want.transientSteps = 100;
    want.transientTimeStep = 0.001;
    want.transientOutputInterval = 1;
    want.freqFunction = 1;
    // Nonlinear: the defaults, then transient with 7 time steps; the dynamic bytes stay as chosen.
    NonlinearDefaults(&want);
    // The three fields after the defaults depend on the chosen method: 7 is the number typed
    // before OK, and the later 99 was dropped by Escape.
    want.nlIncrements = 7;
    want.nlStiffnessIterations = 5;
    want.nlSolutionType = 3;
    // Body: gravity in Z, acceleration active. Heat transfer: the Stefan-Boltzmann constant.
    want.accel[2] = -9.81;
    want.accelBodyLoad = 1;
    want.stefanBoltzmann = 5.67e-8;

    // The program ran as a separate process, so its result is read back from the file it saved.
    ASSERT_TRUE(OpenModel(dir.File("frame.mod")));
    LoadSetRecord got;
    ASSERT_TRUE(ScratchModelTest::Get(DBT_LOAD_SET, SET_MAIN, 1, &got));
    // Comparing bytes instead of named fields also catches a write to a field this test does not
    // know. The printed byte is the offset in LoadSetRecord, from which the field can be found.
    for (size_t i = 0; i < sizeof got; i++)
        EXPECT_EQ(reinterpret_cast<const uint8_t*>(&got)[i], reinterpret_cast<const uint8_t*>(&want)[i])
            << "byte " << i;

    FunctionRecord f;
    ASSERT_TRUE(ScratchModelTest::Get(DBT_FUNCTION, SET_MAIN, 1, &f));
    EXPECT_STREQ(f.title, "Ramp");
    EXPECT_EQ(f.funcType, FUNC_VS_TIME);
    // The set names the function once, through freqFunction, so the counter must be exactly 1.
    EXPECT_EQ(f.refCount[0], 1);
    // A step of 0.25 from 0 to 1 gives five points on the line y = 10 x, both ends included; x =
    // 0.25 gives 2.5.
    const double xs[] = {0, 0.25, 0.5, 0.75, 1}, ys[] = {0, 2.5, 5, 7.5, 10};
    EXPECT_EQ(LoadTest::Ids(DBT_FUNCTION_POINT, 1), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    for (int32_t i = 0; i < 5; i++) {
        FunctionPointRecord p;
        ASSERT_TRUE(ScratchModelTest::Get(DBT_FUNCTION_POINT, 1, i + 1, &p));
        EXPECT_DOUBLE_EQ(p.x, xs[i]);
        EXPECT_DOUBLE_EQ(p.y, ys[i]);
    }
    // Model_UpdateDatabase counts the references afresh. Equal counters before and after mean that
    // the program had kept them right while it edited.
    const RefCounters saved = LoadTest::ReadCounters();
    EXPECT_TRUE(Model_UpdateDatabase(false));
    EXPECT_EQ(LoadTest::ReadCounters(), saved);
    ModelDirect_Reset();
    Cfb_Reset();
}

namespace {

// Two entries are refused on purpose. On the advanced page the upper frequency 2 lies below the
// minimum 10 just typed; CR answers the message, 200 replaces it and two OKs close the page and
// its parent. In the nonlinear dialog 0 is refused and 4 is accepted.
const char* kModalAndStrategy = R"($ modal frequency with its advanced page, then modified Newton-Raphson
{MDY}<@14005><ON><@11404>10<@11405>1<@11406>500<@14102><ON><@12003><PUSH><@14202><ON><@14302><ON><@19000><~3><@11404>5<@11403>3<@11401>10<@11402>2<OK><CR><@11402>200<OK><OK>
{MDL}<A-D><@14103><ON><@11408>0<@13005><OFF><OK><CR><@11408>4<OK>
{FS}
#ECHO(modal done)
)";

}  // namespace

TEST(LoadSetOptionsEndToEnd, ModalFrequencyPageAndStrategyRefusals)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("beam_frame.txt", dir.File("before.mod")), "");
    ASSERT_EQ(BuildModelFromFixture("beam_frame.txt", dir.File("frame.mod")), "");
    ASSERT_TRUE(OpenModel(dir.File("before.mod")));
    LoadSetRecord want;
    ASSERT_TRUE(ScratchModelTest::Get(DBT_LOAD_SET, SET_MAIN, 1, &want));
    ModelDirect_Reset();
    Cfb_Reset();

    std::ofstream(dir.File("modal.prg")) << kModalAndStrategy;
    TarkoRun run = RunTarko(dir.path, {"frame.mod", "-P", "modal.prg"});
    ASSERT_EQ(run.status, 2) << run.out << run.err;  // the two refusals are printed as errors
    EXPECT_NE(run.out.find("modal done"), std::string::npos) << run.out;
    // The lower limit in this message is not fixed: it is the minimum frequency typed just before,
    // 10.
    EXPECT_NE(run.out.find("2 is not within Allowable Range ( 10 to 9.99E+30 )."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Specified Value 0 is not within Allowable Range ( 1 to 99999999 )."), std::string::npos);

    want.dynFormulation = 2;
    want.dynKind = 2;
    want.modesCount = 10;
    want.modesLowFreq = 1;
    want.modesHighFreq = 500;
    want.modesOption = 1;
    want.massFormulation = 1;
    want.dataRecovery = 1;
    want.freqInputType = 3;
    want.freqCluster = 5;
    want.freqPerMode = 3;
    // The refused upper limit 2 leaves no trace; the record holds the 200 entered after it.
    want.freqMin = 10;
    want.freqMax = 200;
    // Nonlinear defaults (static) with the modified Newton-Raphson override and line search off.
    NonlinearDefaults(&want);
    // These lines follow NonlinearDefaults as they do in the dialog: 4 is the entry accepted after
    // the refused 0, and solution type 1 is static where the first test had 3.
    want.nlStiffnessIterations = 4;
    want.nlStrategy = 2;
    want.nlSolutionType = 1;
    want.nlLineSearchOff = 1;

    ASSERT_TRUE(OpenModel(dir.File("frame.mod")));
    LoadSetRecord got;
    ASSERT_TRUE(ScratchModelTest::Get(DBT_LOAD_SET, SET_MAIN, 1, &got));
    for (size_t i = 0; i < sizeof got; i++)
        EXPECT_EQ(reinterpret_cast<const uint8_t*>(&got)[i], reinterpret_cast<const uint8_t*>(&want)[i])
            << "byte " << i;
    ModelDirect_Reset();
    Cfb_Reset();
}

TEST(LoadSetOptionsEndToEnd, ThermalModeBodyLoadsSetOnlyTheDefaultTemperature)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("beam_frame.txt", dir.File("before.mod")), "");
    ASSERT_EQ(BuildModelFromFixture("beam_frame.txt", dir.File("frame.mod")), "");
    ASSERT_TRUE(OpenModel(dir.File("before.mod")));
    LoadSetRecord want;
    ASSERT_TRUE(ScratchModelTest::Get(DBT_LOAD_SET, SET_MAIN, 1, &want));
    ModelDirect_Reset();
    Cfb_Reset();

    // Gravity is set in a first run, before TARKO.INI exists, so that Body... still offers its
    // full dialog.
    std::ofstream(dir.File("gravity.prg")) << "{MDB}<@13001><ON><@10503>-9.81<OK>\n{FS}\n";
    TarkoRun run = RunTarko(dir.path, {"frame.mod", "-P", "gravity.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    // Thermal mode: Body... asks for the default temperature alone; Escape changes nothing.
    std::ofstream(dir.File("TARKO.INI")) << "[Tarko]\nThermOnly=2\n";
    std::ofstream(dir.File("thermal.prg")) << "{MDB}<@11001>250<OK>\n{MDB}<@11001>99<ESC>\n{FS}\n";
    // The second run works on the model the first one saved and finds ThermOnly=2 in the same
    // folder.
    run = RunTarko(dir.path, {"frame.mod", "-P", "thermal.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;

    // Gravity has to survive the second run: the short dialog may not clear fields it does not
    // show. Entering 250 also turns thermalBodyLoad on, and the escaped 99 changes nothing.
    want.accel[2] = -9.81;
    want.accelBodyLoad = 1;
    want.defaultTemperature = 250;
    want.thermalBodyLoad = 1;
    ASSERT_TRUE(OpenModel(dir.File("frame.mod")));
    LoadSetRecord got;
    ASSERT_TRUE(ScratchModelTest::Get(DBT_LOAD_SET, SET_MAIN, 1, &got));
    for (size_t i = 0; i < sizeof got; i++)
        EXPECT_EQ(reinterpret_cast<const uint8_t*>(&got)[i], reinterpret_cast<const uint8_t*>(&want)[i])
            << "byte " << i;
    ModelDirect_Reset();
    Cfb_Reset();
}

TEST(LoadSetOptionsEndToEnd, CopyTakesTheOptionsOfAnotherSetButNotItsStrategy)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("beam_frame.txt", dir.File("frame.mod")), "");
    // Options of set 1, then set 2 made active and given them through Copy... in both dialogs.
    std::ofstream(dir.File("copy.prg")) << "{MDL}<A-D><@14103><ON><@11408>3<OK>\n"
                                           "{MDY}<@14003><ON><@11401>0.05<@11404>12<OK>\n"
                                           "{MDS}<@11500>2<@11401>Settlement and heat<OK>\n"
                                           "{MDL}<@12508><PUSH><@11701>1<OK><OK>\n"
                                           "{MDY}<@12508><PUSH><@11701>1<OK><OK>\n"
                                           "{FS}\n";
    TarkoRun run = RunTarko(dir.path, {"frame.mod", "-P", "copy.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;

    ASSERT_TRUE(OpenModel(dir.File("frame.mod")));
    LoadSetRecord one, two;
    ASSERT_TRUE(ScratchModelTest::Get(DBT_LOAD_SET, SET_MAIN, 1, &one));
    ASSERT_TRUE(ScratchModelTest::Get(DBT_LOAD_SET, SET_MAIN, 2, &two));
    // Set 1 still has strategy 2 after the copies, so the 0 expected in set 2 comes from the copy
    // leaving that field out.
    EXPECT_EQ(one.nlStrategy, 2);
    EXPECT_EQ(one.dynFormulation, 2);
    EXPECT_EQ(one.modesCount, 12);
    EXPECT_STREQ(two.title, "Settlement and heat");
    // Set 2 must equal set 1 in every byte but the title and the strategy. Anything set 1 held
    // outside the two copied dialogs would show up as a difference too.
    LoadSetRecord want = one;
    std::memcpy(want.title, two.title, sizeof want.title);
    want.nlStrategy = 0;
    for (size_t i = 0; i < sizeof two; i++)
        EXPECT_EQ(reinterpret_cast<const uint8_t*>(&two)[i], reinterpret_cast<const uint8_t*>(&want)[i])
            << "byte " << i;
    ModelDirect_Reset();
    Cfb_Reset();
}

TEST(LoadSetOptionsEndToEnd, ModalFrequencyTableBecomesTheFrequencyFunction)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("beam_frame.txt", dir.File("frame.mod")), "");
    // Three modes; an even number of points per mode is refused, then 3 points with +/-20 %.
    std::ofstream(dir.File("table.prg"))
        << "{MOS}<@11500>1<@11401>Mode 1<@10501>10<OK>\n"
           "{MOS}<@11500>2<@11401>Mode 2<@10501>20<OK>\n"
           "{MOS}<@11500>3<@11401>Mode 3<@10501>45<OK>\n"
           "{MDY}<@14005><ON><@12001><PUSH><@11401>4<OK><CR><@11401>3<@11402>20<OK><OK>\n"
           "{FS}\n";
    TarkoRun run = RunTarko(dir.path, {"frame.mod", "-P", "table.prg"});
    ASSERT_EQ(run.status, 2) << run.out << run.err;  // the refusal is printed as an error
    EXPECT_NE(run.out.find("You must specify an odd number of frequencies."), std::string::npos) << run.out;

    ASSERT_TRUE(OpenModel(dir.File("frame.mod")));
    LoadSetRecord set;
    ASSERT_TRUE(ScratchModelTest::Get(DBT_LOAD_SET, SET_MAIN, 1, &set));
    EXPECT_EQ(set.dynFormulation, 2);
    EXPECT_EQ(set.dynKind, 2);
    // The script types no function number; OK on the table page creates the function and enters it
    // in the set.
    EXPECT_EQ(set.freqFunction, 1);
    FunctionRecord f;
    ASSERT_TRUE(ScratchModelTest::Get(DBT_FUNCTION, SET_MAIN, 1, &f));
    EXPECT_STREQ(f.title, "Modal Frequency Table");
    EXPECT_EQ(f.funcType, FUNC_VS_FREQUENCY);
    EXPECT_EQ(f.refCount[0], 1);
    // Three points per mode with 20 % to either side give 0.8 f, f and 1.2 f: mode 1 at 10 gives
    // 8, 10 and 12. The value is 1 at the mode and 0 at both edges. An odd count puts the middle
    // point on the mode itself, which 4 points would not.
    const double want[9][2] = {{8, 0}, {10, 1}, {12, 0}, {16, 0}, {20, 1}, {24, 0}, {36, 0}, {45, 1}, {54, 0}};
    ASSERT_EQ(LoadTest::Ids(DBT_FUNCTION_POINT, 1).size(), 9u);
    for (int32_t i = 0; i < 9; i++) {
        FunctionPointRecord p;
        ASSERT_TRUE(ScratchModelTest::Get(DBT_FUNCTION_POINT, 1, i + 1, &p));
        // The frequencies are computed from the percentage and so are compared with a tolerance,
        // while the values are exactly 0 or 1.
        EXPECT_NEAR(p.x, want[i][0], 1e-12) << i;
        EXPECT_EQ(p.y, want[i][1]) << i;
    }
    ModelDirect_Reset();
    Cfb_Reset();
}
