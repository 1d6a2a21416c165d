// The results a finished run leaves, read through the completion of the run (the after-run table
// the program's analysis-exit message reaches): a file of two sets cut part-way leaves the model's
// output as it was, whatever the reader made before the cut, and says so; a file the run did not
// leave is reported, not passed over.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/import_dispatch.h"
#include "core/analysis_job.h"
#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/output_record.h"
#include "results/output_read_undo.h"
#include "results/output_store.h"
#include "tests/interfaces/sap4/sap_frame.h"
#include "tests/support/fixture_model.h"
#include "tests/support/scratch_model.h"
#include "tests/support/two_set_results.h"

namespace {

class AfterRunRead : public ScratchModelTest {
protected:
    void SetUp() override { OpenScratchModel("afterrun", 4000); }
    void TearDown() override
    {
        Job_Reset();
        CloseScratchModel();
    }
    // The model of a format's files: the SAP4 frame or the 4 x 4 plate, built and opened anew.
    void OpenModel(bool sapFrame)
    {
        ModelDirect_Reset();
        Db_RegisterAllRecordSizes();
        const std::string mod = dir + "/model" + std::to_string(++models_) + ".mod";
        ASSERT_EQ(sapFrame ? BuildModelFromText(SAP_FRAME, mod) : BuildModelFromFixture("plate_4x4.txt", mod), "");
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Open(mod.c_str(), &s));
    }
    // The run of kind ends well and its results file is read by its completion.
    static void CompleteRun(int32_t kind, const std::string& results)
    {
        AnalysisJobRecord* job = Job_Create();
        ASSERT_NE(job, nullptr);
        job->runKind = kind;
        job->byMessage = 1;
        std::snprintf(job->resultsPath, sizeof job->resultsPath, "%s", results.c_str());
        App_OnAnalysisExit(1, 0);
    }
    // Every output set with its title and its vectors' ranges.
    static std::string OutputState()
    {
        std::string all;
        for (int32_t set : Db_Ids(DBT_OUTPUT_SET, SET_MAIN)) {
            OutputSetRecord r;
            if (!Out_ReadSet(set, &r)) continue;
            all += "set " + std::to_string(set) + " " + r.title + "\n";
            for (int32_t v : Db_Ids(DBT_OUTPUT_VECTOR, set)) {
                OutputVectorRecord vr;
                if (Out_ReadVector(set, v, &vr))
                    all += " vector " + std::to_string(v) + " " + std::to_string(vr.minValue) + " " +
                           std::to_string(vr.maxValue) + "\n";
            }
        }
        return all;
    }
    static bool PrintedSince(int32_t from, const std::string& text)
    {
        for (int32_t i = from + 1; i <= Msg_LineCount(); i++)
            if (Line(i).find(text) != std::string::npos) return true;
        return false;
    }
    int32_t models_ = 0;
};

TEST_F(AfterRunRead, AResultsFileCutPartWayLeavesTheOutputAsItWas)
{
    struct Format {
        const char* name;
        int32_t runKind;
        const char* extension;
        bool (*write)(const std::string&);
        bool sapFrame;
    };
    const Format formats[] = {
        {"ABAQUS", 16, ".fil", WriteAbaqusTwo, false},
        {"ANSYS", 5, ".rst", WriteAnsys5Two, false},
        {"SAP4", 18, ".011", WriteSapTwo, true},
    };
    for (const Format& f : formats) {
        SCOPED_TRACE(f.name);
        ASSERT_NO_FATAL_FAILURE(OpenModel(f.sapFrame));
        const std::string whole = dir + "/whole" + f.extension, cut = dir + "/cut" + f.extension;
        ASSERT_TRUE(f.write(whole));
        // The whole file reads; its two sets stay through every failed read that follows.
        ASSERT_NO_FATAL_FAILURE(CompleteRun(f.runKind, whole));
        const std::string before = OutputState();
        ASSERT_NE(before.find("set 2 "), std::string::npos) << before;
        const auto size = std::filesystem::file_size(whole);
        int32_t failed = 0, removed = 0;
        for (uintmax_t at = size / 2; at < size; at += (size - size / 2) / 12 + 1) {
            SCOPED_TRACE(at);
            std::filesystem::copy_file(whole, cut, std::filesystem::copy_options::overwrite_existing);
            std::filesystem::resize_file(cut, at);
            const int32_t from = Msg_LineCount();
            const OutReadMark mark = Out_MarkRead();
            Msg_SetErrorOccurred(false);
            ASSERT_NO_FATAL_FAILURE(CompleteRun(f.runKind, cut));
            EXPECT_EQ(Job_Pending(), nullptr);
            const std::string after = OutputState();
            if (!Msg_ErrorOccurred()) {
                // Cut where a set ends: a shorter file of the format, read as such. Back to the
                // two sets for the next cut.
                EXPECT_NE(after.find("set 3 "), std::string::npos) << after;
                Out_UndoRead(mark);
                ASSERT_EQ(OutputState(), before);
                continue;
            }
            ++failed;
            EXPECT_EQ(after, before);
            if (PrintedSince(from, "The read did not complete")) ++removed;
        }
        EXPECT_GT(failed, 0);
        // A run that left no results file: the reader says so, and nothing changes.
        Msg_SetErrorOccurred(false);
        const int32_t from = Msg_LineCount();
        ASSERT_NO_FATAL_FAILURE(CompleteRun(f.runKind, dir + "/gone" + f.extension));
        EXPECT_TRUE(Msg_ErrorOccurred());
        EXPECT_TRUE(PrintedSince(from, "gone" + std::string(f.extension)));
        EXPECT_EQ(OutputState(), before);
        // Each format makes sets before it meets the cut: some were made and removed again.
        EXPECT_GT(removed, 0);
    }
}

}  // namespace
