// The SAP4 results reader on files of every analysis kind written by the test writer for the
// test frame (rod, beam, plate, brick): sets, titles, values, boundary forces, element matching,
// cut and hostile files, and the reading after a solver run by its completion code.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <string>
#include <vector>

#include "core/analysis_codes.h"
#include "core/records/element_record.h"
#include "core/analysis_job.h"
#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "interfaces/sap4/cmd/sap_results_cmd.h"
#include "interfaces/sap4/sap_results.h"
#include "interfaces/sap4/sap_writer.h"
#include "core/record_address.h"
#include "results/output_ids.h"
#include "results/output_store.h"
#include "tests/interfaces/sap4/sap_deck_fixture.h"
#include "tests/support/output_lookup.h"
#include "tests/interfaces/sap4/sap_results_frame.h"

namespace {

// Drives the results reader against SAP4 files built in memory and checks what lands in the
// model's output store. A test fills a writer, Read saves it in the fixture's folder and runs the
// reader on it, and the assertions then look up sets, titles and values through the OutputLookup
// base, while Lines searches the message history. The IDs of the created sets pass through the
// shared member made, which the next Read clears, so a test must check one file's sets before it
// reads another. The last two tests reach the reader through Sap_ReadResultsAfterRun, which finds
// the file through the pending job record.
class SapResultsTest : public SapDeckTest, protected OutputLookup {
protected:
    // IDs of the sets created by the latest Read, in the order of the file's cases, modes or
    // steps; made[0] is the first of them.
    std::vector<int32_t> made;
    SapResultsStatus Read(const SapW& w, const std::string& name = "frame.011")
    {
        const std::string path = dir + "/" + name;
        // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot stand in a
        // function that returns a status.
        EXPECT_TRUE(w.Save(path));
        made.clear();
        return Sap_ReadResultsFile(path.c_str(), nullptr, &made);
    }
    // Counts history lines that contain the text, not occurrences: a line holding it twice counts
    // once. The count covers everything since the log was last reset, so a second Read in the same
    // test adds to it.
    static int32_t Lines(const std::string& text)
    {
        int32_t count = 0;
        for (int32_t i = 1; i <= Msg_LineCount(); ++i) {
            char buf[MSG_HISTORY_RECORD_SIZE] = {0};
            if (Msg_ReadHistoryLine(i, buf) && std::string(buf).find(text) != std::string::npos) ++count;
        }
        return count;
    }
};

// The expected numbers follow from the formulas in SapStaticFrameResults. Node n in case s holds n
// + 0.1 s as X translation, so node 17 in case 2 gives 17.2. The beam's twelve values are 100 c +
// k, so its first and last in case 1 are 101 and 112.
TEST_F(SapResultsTest, StaticCasesFillEveryGroupAndBoundaryForcesAddUp)
{
    ASSERT_EQ(Read(SapStaticFrameResults()), SAP_RESULTS_READ);
    ASSERT_EQ(made.size(), 2u);
    const int32_t s1 = made[0], s2 = made[1];
    EXPECT_EQ(SetTitle(s1), "SAP4 Case 1");
    EXPECT_EQ(SetTitle(s2), "SAP4 Case 2");
    EXPECT_EQ(Set(s2).analysisType, ATYPE_STATIC);
    EXPECT_EQ(Set(s2).sourceCode, PROG_SAP4);
    EXPECT_FLOAT_EQ(Value(s2, 2, 17), 17.2f);   // X translation
    EXPECT_FLOAT_EQ(Value(s1, 3, 12), -12.1f);  // Y translation
    EXPECT_FLOAT_EQ(Value(s2, 8, 5), 0.02f);    // Z rotation
    EXPECT_TRUE(std::isnan(Value(s1, 2, 99)));
    EXPECT_EQ(Lines("Skipping Output for Nonexistent"), 1);  // node 99 only: node 98 is all 0
    // Truss stress and force; beam end 2 moment; plate bending scaled by 6/t^2 (t = 0.5).
    EXPECT_FLOAT_EQ(Value(s2, 3183, 1), 20.0f);
    EXPECT_FLOAT_EQ(Value(s2, 3036, 1), 50.0f);
    EXPECT_FLOAT_EQ(Value(s1, 3022, 2), 101.0f);
    EXPECT_FLOAT_EQ(Value(s1, 3017, 2), 112.0f);
    EXPECT_EQ(VectorTitle(s1, 3017), "Beam End2 Bend3 Moment");
    // The plate's six values are 1 to 6: three membrane, then three bending. With 6/t^2 = 24 the
    // first bending value 4 becomes 96, so the two faces show 1 + 96 = 97 and 1 - 96 = -95; the
    // shear on the second face is 3 - 6 * 24.
    EXPECT_FLOAT_EQ(Value(s1, 7220, 3), 1.0f);
    EXPECT_FLOAT_EQ(Value(s1, 7235, 3), 96.0f);
    EXPECT_FLOAT_EQ(Value(s1, 7020, 3), 97.0f);
    EXPECT_FLOAT_EQ(Value(s1, 7420, 3), -95.0f);
    EXPECT_FLOAT_EQ(Value(s1, 7423, 3), 3.0f - 144.0f);
    EXPECT_EQ(VectorTitle(s1, 7423), "Plate S12 Shr-Bend Stress");
    // The brick: centroid, then corners 1 to 8 from the blocks in order.
    EXPECT_FLOAT_EQ(Value(s2, 60010, 4), 2000.0f);
    // Brick values are 1000 c + 10 b + k, with block b = 0 for the centroid and k for the
    // component. Corner 1 in case 2 is therefore 2010, and the last component of corner 8 is 2000
    // + 80 + 5 = 2085.
    EXPECT_FLOAT_EQ(Value(s2, 70010, 4), 2010.0f);
    EXPECT_FLOAT_EQ(Value(s2, 71415, 4), 2085.0f);
    EXPECT_EQ(VectorTitle(s2, 70010), "SolC1 S11 Normal Stress");
    EXPECT_EQ(VectorTitle(s2, 60015), "Solid S31 Shear Stress");
    // Boundary elements 1 (along X) and 2 (along Y) on node 1.
    EXPECT_FLOAT_EQ(Value(s2, 52, 1), 10.0f);
    EXPECT_FLOAT_EQ(Value(s2, 53, 1), 20.0f);
    EXPECT_FLOAT_EQ(Value(s2, 56, 1), 0.5f);
    EXPECT_FLOAT_EQ(Value(s2, 57, 1), 1.0f);
    EXPECT_FLOAT_EQ(Value(s1, 52, 1), 5.0f);
}

TEST_F(SapResultsTest, SetsTheUserAlreadyHadAreNeverWritten)
{
    // Created before the read, so the reader meets an occupied set ID and has to number its own
    // sets around it.
    const int32_t mine = Out_CreateSet(ATYPE_STATIC, 0, 0.0, "mine");
    ASSERT_GT(mine, 0);
    ASSERT_EQ(Read(SapStaticFrameResults()), SAP_RESULTS_READ);
    ASSERT_EQ(made.size(), 2u);
    for (int32_t s : made) EXPECT_NE(s, mine);
    // ID_NONE_UP from a search starting at vector 1 means the user's set still holds no vector at
    // all.
    EXPECT_EQ(Out_FirstVectorFrom(mine, 1), ID_NONE_UP);
    EXPECT_EQ(SetTitle(mine), "mine");
}

TEST_F(SapResultsTest, ModesSpectrumAndTimeSteps)
{
    {
        SapW w;
        w.Header("MODES", 15, 0, 0, 2, 1).BoundaryTable({}).D(12.5).D(40.0);
        SapFrameNodes(w, 2);
        ASSERT_EQ(Read(w, "modes.011"), SAP_RESULTS_READ);
        ASSERT_EQ(made.size(), 2u);
        EXPECT_EQ(Set(made[1]).analysisType, ATYPE_MODES);
        EXPECT_DOUBLE_EQ(Set(made[1]).value, 40.0);
        EXPECT_EQ(SetTitle(made[0]).rfind("Mode 1 ", 0), 0u) << SetTitle(made[0]);
        EXPECT_NE(SetTitle(made[0]).find("12.5"), std::string::npos) << SetTitle(made[0]);
        EXPECT_FLOAT_EQ(Value(made[1], 2, 3), 3.2f);
    }
    {
        // Two modes, two responses and the RSS set, which alone receives the rod's output.
        SapW w;
        // The two frequencies follow the boundary table. The nodes are then written twice: first
        // with one set per mode, then with three sets, for the two responses and the RSS. That
        // gives made[0..1] modes, made[2..3] responses and made[4] the RSS.
        w.Header("SPECTRUM", 15, 1, 0, 2, 3).BoundaryTable({}).D(3.0).D(7.0);
        SapFrameNodes(w, 2);
        SapFrameNodes(w, 3);
        w.I(1).I(1).Dynamic(1, {4.0, 8.0});
        ASSERT_EQ(Read(w, "spectrum.011"), SAP_RESULTS_READ);
        ASSERT_EQ(made.size(), 5u);
        EXPECT_EQ(Set(made[3]).analysisType, ATYPE_RESPONSE_SPECTRUM);
        EXPECT_DOUBLE_EQ(Set(made[3]).value, 7.0);
        EXPECT_EQ(SetTitle(made[3]).rfind("Resp 2 ", 0), 0u) << SetTitle(made[3]);
        EXPECT_EQ(SetTitle(made[4]), "RSS Frequency Response");
        EXPECT_DOUBLE_EQ(Set(made[4]).value, 0.0);
        EXPECT_FLOAT_EQ(Value(made[4], 3036, 1), 8.0f);
        // The RSS is the third set of the second node block, hence 5 + 0.1 * 3.
        EXPECT_FLOAT_EQ(Value(made[4], 2, 5), 5.3f);
        EXPECT_TRUE(std::isnan(Value(made[3], 3036, 1)));
    }
    {
        // Mode superposition: one mode, two steps, then each step's element section.
        SapW w;
        w.Header("HISTORY", 15, 1, 0, 1, 2).BoundaryTable({}).D(9.0);
        SapFrameNodes(w, 1);
        w.I(2);
        for (int32_t s = 1; s <= 2; ++s) {
            w.D(0.25 * s);
            SapFrameNodes(w, 1);
        }
        // The element sections come after the node blocks of both steps and carry a time of 0
        // here. The set value of 0.5 expected below therefore has to come from the node part, and
        // the sections must be paired with the steps by their order.
        for (int32_t s = 1; s <= 2; ++s) w.D(0).I(1).I(1).Dynamic(1, {1.0 * s, 2.0 * s});
        ASSERT_EQ(Read(w, "history.011"), SAP_RESULTS_READ);
        ASSERT_EQ(made.size(), 3u);
        EXPECT_EQ(Set(made[2]).analysisType, ATYPE_TRANSIENT);
        EXPECT_DOUBLE_EQ(Set(made[2]).value, 0.5);
        EXPECT_EQ(SetTitle(made[2]).rfind("Step 2 Time ", 0), 0u) << SetTitle(made[2]);
        EXPECT_FLOAT_EQ(Value(made[1], 3036, 1), 2.0f);
        EXPECT_FLOAT_EQ(Value(made[2], 3036, 1), 4.0f);
    }
    {
        // Direct integration ignores the header's frequency count.
        SapW w;
        // The header says 3 frequencies but none are written: the step count follows the boundary
        // table directly. A reader that trusted the 3 would take the step data for frequencies.
        // Here each step holds its nodes and its elements together.
        w.Header("DIRECT", 15, 1, 0, 3, 4).BoundaryTable({}).I(2);
        for (int32_t s = 1; s <= 2; ++s) {
            w.D(0.1 * s);
            SapFrameNodes(w, 1);
            w.I(1).I(1).Dynamic(1, {3.0 * s, 6.0 * s});
        }
        ASSERT_EQ(Read(w, "direct.011"), SAP_RESULTS_READ);
        ASSERT_EQ(made.size(), 2u);
        EXPECT_EQ(Set(made[0]).analysisType, ATYPE_TRANSIENT);
        EXPECT_FLOAT_EQ(Value(made[1], 3183, 1), 6.0f);
    }
}

TEST_F(SapResultsTest, ElementMatching)
{
    // One file layout and its expected outcome. The model holds a rod, a beam, a plate and a brick
    // in that order, so type 1 fits only its first element and type 2 only its second.
    struct Case {
        const char* what;
        int32_t groupCount;
        std::vector<std::pair<int32_t, int32_t>> groups;  // type, count
        SapResultsStatus status;
    };
    // With a positive count or -1 the file must follow the model's order: two elements of type 1
    // fail because the second in the model is a beam. With -2 beam before rod is accepted, but two
    // rods still fail since the model has one.
    const Case cases[] = {
        {"strict order", 2, {{1, 1}, {2, 1}}, SAP_RESULTS_READ},
        {"a written type out of place", 1, {{1, 2}}, SAP_RESULTS_STOPPED},
        {"-1 keeps strict order", -1, {{2, 1}}, SAP_RESULTS_STOPPED},
        {"by type in any order", -2, {{2, 1}, {1, 1}}, SAP_RESULTS_READ},
        {"by type, too many", -2, {{1, 2}}, SAP_RESULTS_STOPPED},
    };
    for (const Case& c : cases) {
        // A fresh log for each case; otherwise the mismatch message of an earlier case would still
        // be counted for a later one that reads well.
        Msg_Reset();
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 400));
        SapW w;
        w.Header("MATCH", 0, c.groupCount, 0, 0, 4).BoundaryTable({}).I(1).D(0.5);
        for (const auto& [type, count] : c.groups) {
            w.I(type).I(count);
            // Two values for a rod and twelve for a beam, all 7, so the value checks below hold
            // whichever group came first.
            for (int32_t p = 1; p <= count; ++p) w.Dynamic(p, std::vector<double>(type == 1 ? 2 : 12, 7.0));
        }
        EXPECT_EQ(Read(w, "match.011"), c.status) << c.what;
        EXPECT_EQ(Lines("Elements do not match current model") > 0, c.status != SAP_RESULTS_READ) << c.what;
        if (c.status == SAP_RESULTS_READ) {
            EXPECT_FLOAT_EQ(Value(made[0], 3183, 1), 7.0f) << c.what;
            EXPECT_FLOAT_EQ(Value(made[0], 3022, 2), 7.0f) << c.what;
        }
    }
}

// Every cut of each file stops cleanly and keeps the model's nodes; hostile counts create nothing.
TEST_F(SapResultsTest, CutAndHostileFilesStopCleanly)
{
    NodeRecord before;
    ASSERT_TRUE(Db_Read(17, &before));
    SapW history;
    history.Header("HISTORY", 15, 1, 0, 1, 2).BoundaryTable({}).D(9.0);
    SapFrameNodes(history, 1);
    history.I(1).D(0.25);
    SapFrameNodes(history, 1);
    history.D(0).I(1).I(1).Dynamic(1, {1.0, 2.0});
    for (const SapW& full : {SapStaticFrameResults(), history}) {
        // Cuts at 0, 13, 26 and so on, always short of the full size. The odd step makes them fall
        // on both even and odd offsets, thus inside fields as well as between them.
        for (size_t cut = 0; cut < full.bytes.size(); cut += 13) {
            SapW part;
            part.bytes = full.bytes.substr(0, cut);
            EXPECT_NE(Read(part, "cut.011"), SAP_RESULTS_READ) << cut;
        }
    }
    NodeRecord after;
    ASSERT_TRUE(Db_Read(17, &after));
    // Compares the whole record, so a change to any field of node 17 shows, not only to its
    // coordinates.
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);

    // Taken after the cut files, since a file that stops midway may leave sets behind; the limit
    // below concerns the bad counts alone.
    const int32_t setsBefore = Db_CountRecords(DBT_OUTPUT_SET);
    struct Hostile {
        const char* what;
        SapW file;
    };
    std::vector<Hostile> hostile;
    hostile.push_back({"huge node count", SapW().Header("H", 0x7FFFFFFF, 0, 9, 0, 0).BoundaryTable({})});
    hostile.push_back({"huge case count", SapW().Header("H", 0, 0, 0x7FFFFFFF, 0, 0).BoundaryTable({})});
    hostile.push_back({"negative modes", SapW().Header("H", 0, 0, 0, -5, 1).BoundaryTable({})});
    // Cases of no node: nothing could fill them (the fuzzer's slow input made 65536 empty sets).
    hostile.push_back({"cases without nodes", SapW().Header("H", 0, 131072, 65536, 65536, 0).BoundaryTable({})});
    hostile.push_back({"huge boundary block", SapW().Header("H", 0, 0, 1, 0, 0).I(0x7FFFFFFF)});
    hostile.push_back({"huge step count", SapW().Header("H", 0, 0, 0, 0, 4).BoundaryTable({}).I(0x7FFFFFFF)});
    // The last two files are sound up to the element section of their one step, so a set may
    // already exist when the bad count is met. This is why one made set is tolerated per file.
    hostile.push_back(
        {"negative element count", SapW().Header("H", 0, 1, 0, 0, 4).BoundaryTable({}).I(1).D(0).I(1).I(-3)});
    hostile.push_back({"huge value count",
                       SapW().Header("H", 0, 1, 0, 0, 4).BoundaryTable({}).I(1).D(0).I(1).I(1).I(1).I(0x7FFFFFFF)});
    for (Hostile& h : hostile) {
        EXPECT_EQ(Read(h.file, "hostile.011"), SAP_RESULTS_STOPPED) << h.what;
        EXPECT_LE(made.size(), 1u) << h.what;
    }
    // Tighter than the check in the loop: over the whole list at most three sets may remain, not
    // one for each file.
    EXPECT_LE(Db_CountRecords(DBT_OUTPUT_SET), setsBefore + 3);
    EXPECT_GT(Lines("does not match its counts"), 0);
}

TEST_F(SapResultsTest, TetrahedraFillTheirCornersOrOnlyTheCentroid)
{
    // Replaces the brick with two tetrahedra of the same nodes.
    ElementRecord e;
    ASSERT_TRUE(Db_Read(4, &e));
    e.topology = TOPO_TETRA4;
    ASSERT_TRUE(Db_Write(4, &e));
    // The same record stored under two IDs gives two tetrahedra, 4 and 5, for the two entries of
    // the type 8 group.
    ASSERT_TRUE(Db_Write(5, &e));
    SapW w;
    w.Header("TETRA", 0, -2, 0, 0, 4).BoundaryTable({}).I(1).D(0.5).I(8).I(2);
    // Thirty values are five blocks of six: the centroid and four corners. Each value equals its
    // index, so a result tells which position of the file it was read from.
    std::vector<double> full(30);
    for (int32_t k = 0; k < 30; ++k) full[static_cast<size_t>(k)] = k;
    w.Dynamic(1, full).Dynamic(2, {1, 2, 3, 4, 5, 6}).I(1).I(1).Dynamic(1, {8, 9});
    ASSERT_EQ(Read(w, "tetra.011"), SAP_RESULTS_READ);
    const int32_t s = made[0];
    EXPECT_FLOAT_EQ(Value(s, 60010, 4), 0.0f);
    // Corner 3 starts at index 3 * 6 = 18. The fourth corner of a tetrahedron is stored under
    // solid corner 5, leaving corner 4 empty; its last component is index 4 * 6 + 5 = 29.
    EXPECT_FLOAT_EQ(Value(s, Out_SolidCornerId(3, 60010), 4), 18.0f);
    EXPECT_TRUE(std::isnan(Value(s, Out_SolidCornerId(4, 60010), 4)));
    EXPECT_FLOAT_EQ(Value(s, Out_SolidCornerId(5, 60015), 4), 29.0f);
    // The second tetrahedron has only six values, so the centroid is filled, its corners stay
    // unset and one message reports the skip.
    EXPECT_FLOAT_EQ(Value(s, 60011, 5), 2.0f);
    EXPECT_TRUE(std::isnan(Value(s, Out_SolidCornerId(1, 60010), 5)));
    EXPECT_EQ(Lines("Corner Output Skipped for"), 1);
    EXPECT_EQ(Lines("Assuming that Type 8 Output"), 1);
    EXPECT_FLOAT_EQ(Value(s, 3036, 1), 9.0f);
}

TEST_F(SapResultsTest, AfterRunByCompletionCode)
{
    SapW w;
    w.Header("AFTER", 15, 0, 1, 0, 0).BoundaryTable({});
    SapFrameNodes(w, 1);
    // No stress blocks follow, so the file ends after the nodes and yields a single set.
    w.I(0);
    const std::string path = dir + "/job.011";
    ASSERT_TRUE(w.Save(path));
    Job_Reset();
    // Even the code for a completed run is refused when no job record names a results file.
    EXPECT_FALSE(Sap_ReadResultsAfterRun(1));  // no job record
    AnalysisJobRecord* job = Job_Create();
    std::snprintf(job->resultsPath, sizeof job->resultsPath, "%s", path.c_str());
    struct Row {
        int32_t code;
        bool handled;
        const char* line;
        int32_t sets;
    };
    // The order matters because the set counts are totals for the model: code 1, the only one that
    // creates a set, has to come last for the rows before it to expect 0.
    const Row rows[] = {
        {0, false, "Analysis did not Complete.", 0},
        {3, true, "Data Check Run.", 0},
        {7, true, "Analysis Complete (7). Waiting for Results...", 0},
        {2, true, nullptr, 0},  // 15125: the headless answer is No
        {1, true, "Creating", 1},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Sap_ReadResultsAfterRun(r.code), r.handled) << r.code;
        if (r.line != nullptr) EXPECT_GT(Lines(r.line), 0) << r.code;
        EXPECT_EQ(Db_CountRecords(DBT_OUTPUT_SET), r.sets) << r.code;
    }
    Job_Reset();
}

// The whole run without the completion message: the stand-in solver named by WINTESS leaves the
// prepared results beside the deck, and the completion code reads the job's results file.
TEST_F(SapResultsTest, AfterAStandInSolverRun)
{
    ASSERT_TRUE(SapStaticFrameResults(false).Save(dir + "/prepared.011"));
    const std::string solver = dir + "/fake_sap";
    // The script copies under another name and then renames, so the .011 file appears only when
    // complete and the wait below cannot meet a half-written one. The quotes keep the deck's name,
    // which contains a space, as one argument.
    std::ofstream(solver) << "#!/bin/sh\ncp \"" << dir << "/prepared.011\" \"${1%.sap}.part\"\n"
                          << "mv \"${1%.sap}.part\" \"${1%.sap}.011\"\n";
    // Without the execute permission the script could not be started as a program.
    chmod(solver.c_str(), 0755);
    const std::string deck = dir + "/run deck.sap";
    std::ofstream(deck) << "deck\n";
    setenv("WINTESS", solver.c_str(), 1);
    Job_Reset();
    ASSERT_TRUE(Sap_StartSolver(deck.c_str(), true));
    // Cleared once the solver has been started, so that the variable does not reach later tests in
    // the same process.
    unsetenv("WINTESS");
    const std::string results = dir + "/run deck.011";
    // Waits at most 100 * 50 ms = 5 s for the results file and leaves the loop early once it can
    // be opened. On a timeout the read further down fails the test.
    for (int k = 0; k < 100 && !std::ifstream(results).good(); ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_NE(Job_Pending(), nullptr);
    EXPECT_EQ(std::string(Job_Pending()->resultsPath), results);
    EXPECT_TRUE(Sap_ReadResultsAfterRun(1));
    EXPECT_EQ(Db_CountRecords(DBT_OUTPUT_SET), 2);
    // The model had no sets before, so the two cases take IDs 1 and 2; the rod stress of case 2 is
    // 10 * 2.
    EXPECT_FLOAT_EQ(Value(2, 3183, 1), 20.0f);
    Job_Reset();
}

}  // namespace
