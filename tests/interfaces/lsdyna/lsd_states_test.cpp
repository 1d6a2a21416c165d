// The states of an LS-DYNA database: the step choices of dialog 386, the global variables and the
// time-history database as functions of time, and the enabling rules of the dialog's switches.
#include <cstdio>
#include <cstring>
#include <set>

#include "results/output_bulk.h"
#include "results/output_workers.h"
#include "tests/interfaces/lsdyna/lsd_fixture.h"

namespace {

// One row of the step table. The state written at 0-based index k has the time 0.001 * (k + 1), so
// t1 and t2 are compared with 0.001, 0.002 and so on, and stay 0 in the rows whose choice takes no
// time.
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
    // The time limits count as inside: "after" 0.003 keeps index 2, whose time is 0.003, and
    // "between" keeps both of its ends. "After" takes its limit from t2, not t1. Every 3rd of 11
    // gives 0, 3, 6, 9 and then 10, because the last state is kept even when the stride misses it.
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
        // Each case needs an empty model, since the sets counted below must come from this read
        // alone.
        CloseScratchModel();
        OpenScratchModel("dyna", 6000);
        choices.stepMode = c.stepMode;
        choices.t1 = c.t1;
        choices.t2 = c.t2;
        // An nth of 0 in the table becomes switch off with a harmless stride of 1.
        choices.everyNth = c.nth > 0 ? 1 : 0;
        choices.nth = c.nth > 0 ? c.nth : 1;
        // Three files: the states run on across them, each file closed by the end mark.
        Read(Write(R"({"states": )" + std::to_string(c.states) + R"(, "files_per": 4})"));
        const std::vector<int32_t> sets = Sets();
        // This has to be an ASSERT: the loop below indexes sets by the positions of kept.
        ASSERT_EQ(sets.size(), c.kept.size());
        // Ties each kept state to the output set it landed in, so that ExpectValues can compare by
        // state although the sets are numbered without the gaps.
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
    // With two states a file, states 1 and 2 lie in the base file and are passed over.
    ASSERT_EQ(sets.size(), 3u);  // states 3, 4 and 5
    EXPECT_NEAR(Set(sets[0]).value, 0.003, 1e-9);
    // The step number counts the states stored, not those in the database: the third state is Step
    // 1 but keeps its own time.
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
    // Seven overall variables, five for each of the four materials and one wall force make 28. The
    // map is keyed by title, so two functions with the same title would also make this fail.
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
        // Point keys run from 1, one a state: key 1 is (0.001, 31) and key 3 is (0.003, 32).
        EXPECT_NEAR(p.x, 0.001 * key, 1e-9);
        EXPECT_NEAR(p.y, 31 + 0.5 * (key - 1), 1e-6);
        points++;
    }
    // Without this count the loop above would pass on a function that has no points.
    EXPECT_EQ(points, 3);
    // Asking for the global variables does not replace the output sets; there is still one for
    // each state.
    EXPECT_EQ(Count(DBT_OUTPUT_SET), 3);
}

TEST_F(DynaReadTest, TimeHistoryDatabaseGivesFunctionsPerEntity)
{
    const std::string path = Write(R"({"name": "d3thdt", "states": 2})", "d3thdt");
    Dyna_DefaultChoices(&choices);
    // Set after the defaults so that this choice has the last word.
    choices.asFunctions = 1;
    Read(path);
    EXPECT_EQ(Count(DBT_OUTPUT_SET), 0);
    std::map<std::string, int32_t> byTitle;
    for (int32_t id : Db_Ids(DBT_FUNCTION)) {
        FunctionRecord f;
        ASSERT_TRUE(Db_Read(id, &f));
        byTitle[f.title] = id;
    }
    // These are ASSERTs because byTitle[...] on a missing title would insert it with ID 0, and the
    // reads below would then look up the wrong function.
    ASSERT_EQ(byTitle.count("Nd2 T1 Translation"), 1u);
    ASSERT_EQ(byTitle.count("El1 X Normal Stress"), 1u);  // "Solid X Normal Stress" after its first word
    ASSERT_EQ(byTitle.count("El4 EndA Axial Force"), 1u);
    // Kept for the second half of the test, where the same values must come back from output sets.
    const DynaExpected e = Expected();
    for (const DynaExpected::Value& v : e.values) {
        // Only the T1 translation (vector 2) of node 2 is compared. States count from 0 and point
        // keys from 1, hence the + 1 below.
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

// Works on a choices structure filled by hand, with no database or model, so each rule can be seen
// by changing one field at a time.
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
    // The nodal switch rules over the displacement one: the database still has displacements, yet
    // the control goes off.
    c.nodal = 0;
    EXPECT_FALSE(Dyna_ControlEnabled(&c, DYNA_IDC_DISPLACEMENT));
    c.stepMode = DYNA_STEPS_BETWEEN;
    EXPECT_TRUE(Dyna_ControlEnabled(&c, DYNA_IDC_T1));
    EXPECT_TRUE(Dyna_ControlEnabled(&c, DYNA_IDC_T2));
    // "After" uses the second time box only, which is why the step table above gives its limit in
    // t2.
    c.stepMode = DYNA_STEPS_AFTER;
    EXPECT_FALSE(Dyna_ControlEnabled(&c, DYNA_IDC_T1));
    Dyna_ApplyEnablingRules(&c);
    EXPECT_EQ(c.displacement, 0);  // OK stores only what is enabled
    EXPECT_EQ(c.velocity, 0);
}

}  // namespace

namespace {

// A state database of many beams between two nodes: two states of six result words a beam, the
// first column NaN over its first 33,000 beams, the second negative zero before positive zero,
// the others repeating their values so that each extreme is met many times.
constexpr int32_t kManyBeams = 40000;

// The one source of the beam results: the file is written from it and the values read back are
// compared with it. The results are NaN, zeros or small whole numbers, which a float holds
// exactly, so they can be compared with EXPECT_EQ.
float ManyBeamValue(int32_t state, int32_t beam, int32_t word)
{
    // 33000 is a multiple of 300, so the first real number, at beam index 33000, is also the
    // smallest (0 in state 0), and the largest, 299, first comes at index 33299.
    if (word == 0) return beam < 33000 ? std::nanf("") : (float)(beam % 300 + state);
    if (word == 1) return beam < 35000 ? -0.0f : 0.0f;
    // The pattern repeats every 500 beams, from 0 to 499 in state 0 and from -250 to 249 in state
    // 1.
    return (float)((beam * 7 + word) % 500) - 250.0f * (float)state;
}

// Writes the database word by word: control block, coordinates, beam connectivity, then for each
// state its time, globals, coordinates and beam results, and last the end mark. It returns void
// because the ASSERT macros need that.
void WriteManyBeams(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    int32_t control[64] = {};
    std::memcpy(control, "many beams", 10);
    const float version = 960.0f;
    std::memcpy(&control[14], &version, 4);
    // These counts must agree with what is written below: control[16] with the two nodes,
    // control[18] with the 13 globals, control[28] with the beams and control[30] with the six
    // words of each. A wrong one would shift every word read after it.
    control[15] = 3, control[16] = 2, control[18] = 13, control[20] = 1;
    control[28] = kManyBeams, control[29] = 1, control[30] = 6, control[36] = 3, control[43] = 1;
    std::fwrite(control, 4, 64, f);
    const float coords[6] = {0, 0, 0, 1, 0, 0};
    std::fwrite(coords, 4, 6, f);
    for (int32_t b = 0; b < kManyBeams; b++) {
        const int32_t w[6] = {1, 2, 2, 0, 0, 1};
        std::fwrite(w, 4, 6, f);
    }
    std::vector<float> values((size_t)kManyBeams * 6), globals(13, 1.0f);
    for (int32_t state = 0; state < 2; state++) {
        const float time = 0.001f * (float)(state + 1);
        for (int32_t b = 0; b < kManyBeams; b++)
            for (int32_t w = 0; w < 6; w++) values[(size_t)b * 6 + (size_t)w] = ManyBeamValue(state, b, w);
        std::fwrite(&time, 4, 1, f);
        std::fwrite(globals.data(), 4, globals.size(), f);
        // The same coordinates as in the base geometry, so the nodes do not move.
        std::fwrite(coords, 4, 6, f);
        std::fwrite(values.data(), 4, values.size(), f);
    }
    const float end = -999999.0f;
    std::fwrite(&end, 4, 1, f);
    // The writes are not checked one by one; closing flushes the buffer, so a failure at that
    // point shows here.
    ASSERT_EQ(std::fclose(f), 0);
}

// What one read stored. Both lists run in step, six entries a state: word w of state s is at s * 6
// + w.
struct ManyBeamsRead {
    std::vector<OutputVectorRecord> vectors;
    std::vector<std::vector<float>> values;
};

TEST_F(DynaReadTest, ManyBeamsStoreTheSameValuesAndExtremesOnOneThreadOrMany)
{
    // The output vector that takes each result word, in word order: word 0 goes to 3022.
    static constexpr int32_t kVectors[6] = {3022, 3018, 3019, 3014, 3015, 3024};
    ManyBeamsRead reads[2];
    // First a limit of one thread, then 0, the value the limit is also put back to after each
    // read.
    for (int32_t threads : {1, 0}) {
        SCOPED_TRACE(threads);
        CloseScratchModel();
        OpenScratchModel("dyna", 6000);
        const std::string path = dir + "/d3plot";
        WriteManyBeams(path);
        OutWorkers_SetLimit(threads);
        Read(path);
        // Put back before the checks, because a failing ASSERT leaves the test and would pass the
        // limit on to later ones.
        OutWorkers_SetLimit(0);
        const std::vector<int32_t> sets = Sets();
        ASSERT_EQ(sets.size(), 2u);
        ManyBeamsRead& r = reads[threads == 0];
        for (int32_t state = 0; state < 2; state++)
            for (int32_t w = 0; w < 6; w++) {
                OutputVectorRecord v;
                ASSERT_TRUE(Out_ReadVector(sets[(size_t)state], kVectors[w], &v)) << w;
                r.vectors.push_back(v);
                std::vector<int32_t> ids;
                std::vector<float> values;
                ASSERT_TRUE(Out_GetVectorValues(v.dataSet, &ids, &values));
                ASSERT_EQ(ids.size(), (size_t)kManyBeams);
                // A sample of 41 beams is enough here; the whole columns of both reads are
                // compared at the end.
                for (int32_t b = 0; b < kManyBeams; b += 997) {
                    const float want = ManyBeamValue(state, b, w);
                    EXPECT_EQ(ids[(size_t)b], b + 1);
                    // NaN is not equal to itself, so it needs its own check.
                    if (std::isnan(want)) EXPECT_TRUE(std::isnan(values[(size_t)b])) << w << " " << b;
                    else EXPECT_EQ(values[(size_t)b], want) << w << " " << b;
                }
                r.values.push_back(values);
            }
    }
    // The extremes as a walk in ID order finds them: the first beam that holds each.
    ASSERT_EQ(reads[0].vectors.size(), reads[1].vectors.size());
    // The NaN beams before it take no part in the extremes. Index 33299 is the first to hold 299,
    // and IDs are one more than the index.
    EXPECT_EQ(reads[0].vectors[0].maxId, 33000 + 299 + 1);
    EXPECT_EQ(reads[0].vectors[0].minId, 33000 + 1);
    EXPECT_EQ(reads[0].vectors[1].maxId, 1);
    // The two zeros compare equal, so a positive zero met later must not replace the first beam's
    // negative one; only the sign bit shows which was kept.
    EXPECT_TRUE(std::signbit(reads[0].vectors[1].maxValue));
    for (size_t k = 0; k < reads[0].vectors.size(); k++) {
        SCOPED_TRACE(k);
        const OutputVectorRecord &a = reads[0].vectors[k], &b = reads[1].vectors[k];
        // Compared as bytes, since == would take -0 for +0 and would fail on the NaN values
        // compared below.
        EXPECT_EQ(std::memcmp(&a.maxValue, &b.maxValue, 4), 0);
        EXPECT_EQ(std::memcmp(&a.minValue, &b.minValue, 4), 0);
        EXPECT_EQ(a.maxId, b.maxId);
        EXPECT_EQ(a.minId, b.minId);
        EXPECT_EQ(std::memcmp(reads[0].values[k].data(), reads[1].values[k].data(), 4 * (size_t)kManyBeams), 0);
    }
}

}  // namespace
