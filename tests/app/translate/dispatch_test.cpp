// File Import, Export and Analyze through the dispatch tables, with recording stubs in place of
// the interfaces: which entry each program code reaches, the save offers, the geometry kinds,
// and the completion of an analysis run.
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/analysis_codes.h"
#include "app/app_entry.h"
#include "app/commands/cmd_dispatch.h"
#include "app/dispatch_tables.h"
#include "app/import_dispatch.h"
#include "app/preferences.h"
#include "core/analysis_job.h"
#include "core/db/db.h"
#include "core/db/model_file.h"
#include "core/msg/unattended_answer.h"
#include "core/util/file_util.h"
#include "platform/win/win_backend.h"
#include "translate_fixture.h"

namespace {

// One string per stub call, in call order. The tests compare the whole text and the number of
// entries, so a wrong slot, a wrong argument or a second call each shows up. It is shared by all
// the stubs and has to be cleared between cases.
std::vector<std::string> g_calls;
// What the writer stubs hand back through the call's outcome pointer, standing in for what a real
// writer would report. SetUp puts it back to 0, and the save-offer test sets it to 1 and then 2.
uint8_t g_outcome = 0;

// A stub that records its slot name with the call's code, type and run flag.
template <int Slot> bool Record(const AppTranslateCall* c)
{
    // Indexed by writer slot, so the order here must follow the slots of g_App_DeckWriters: slot
    // 10 records itself as "abaqus". A new slot needs a name here too, or its stub reads past the
    // end of the array.
    static const char* const kNames[] = {"nastran", "tovel",   "brantor",   "ansys",      "algor",  "vandor",
                                         "lumbra",  "neutral", "csv",       "pondrel",    "abaqus", "olmid",
                                         "sap",     "caefem",  "orvessa",   "flowrin",    "dyna",   "marc",
                                         "harnik",  "fatigue", "run-olmid", "run-fatigue"};
    g_calls.push_back(std::string(kNames[Slot]) + " " + std::to_string(c->code) + " " + std::to_string(c->type) + " " +
                      std::to_string(c->run));
    // The pointer is optional; a caller with no interest in the outcome may leave it null.
    if (c->outcome != nullptr) *c->outcome = g_outcome;
    return true;
}

// The table holds plain function pointers, which cannot carry a slot number with them. The fold
// therefore instantiates one Record per slot, and each instance knows its own index at compile
// time.
template <int... Slots> void InstallWriters(std::integer_sequence<int, Slots...>)
{
    ((g_App_DeckWriters[Slots] = Record<Slots>), ...);
}

bool RecordResults(const AppTranslateCall* c)
{
    // A null path is recorded as "-", and a null fileGiven counts as 0, so either can be missing
    // without a crash. Code 26 with a file given becomes "results 26 <path> 1".
    g_calls.push_back("results " + std::to_string(c->code) + " " + (c->path ? c->path : "-") + " " +
                      std::to_string(c->fileGiven != nullptr && *c->fileGiven));
    return true;
}

void RecordAfterRun(WPARAM status, LPARAM) { g_calls.push_back("after " + std::to_string(status)); }

// Replaces every deck writer with a stub for each test. The other tables keep their normal entries
// unless a test overrides the ones it needs.
class Dispatch : public TranslateTest {
protected:
    void SetUp() override
    {
        TranslateTest::SetUp();
        g_calls.clear();
        g_outcome = 0;
        InstallWriters(std::make_integer_sequence<int, APP_WRITER_SLOTS>());
    }
    void TearDown() override
    {
        // The tables are global and outlive the fixture, so the stubs are taken out here before
        // the next test can meet them.
        App_ResetDispatchTables();
        TranslateTest::TearDown();
    }
};

TEST_F(Dispatch, ExportAndAnalyzeReachTheirWriters)
{
    struct Case {
        int32_t code, type;
        bool analyze;
        // The expected record: slot name, code, analysis type and run flag. {16, 2, true} gives
        // "abaqus 16 2 1", and the same pair exported gives "abaqus 16 2 0".
        const char* call;
    } cases[] = {
        {0, 19, false, "flowrin 0 19 0"},  // KZW with fluids goes to the fluids writer
        {0, 19, true, "nastran 0 19 0"},   // but Analyze keeps the NASTRAN writer
        {13, 1, true, "nastran 13 1 0"},   // VYR has no solver to start: exported only
        {16, 2, false, "abaqus 16 2 0"},    {16, 2, true, "abaqus 16 2 1"}, {5, 1, false, "ansys 5 1 0"},
        {19, 3, true, "caefem 19 3 1"},     {19, 3, false, "tovel 19 3 0"}, {17, 1, true, "run-olmid 17 1 1"},
        {36, 17, false, "fatigue 36 17 0"}, {9, 1, false, "neutral 9 1 0"},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        Pref_Record().Translator = c.code;
        Pref_Record().DefAnalysis = c.type;
        // Starts as true so that finding it false afterwards proves the command wrote to it.
        bool handOver = true;
        EXPECT_TRUE(c.analyze ? App_RunAnalysisCmd(App_MainWindow(), true, &handOver)
                              : App_WriteDeckCmd(App_MainWindow(), true, &handOver));
        EXPECT_FALSE(handOver);
        // Must stop the test on failure, because the next line reads element 0.
        ASSERT_EQ(g_calls.size(), 1u) << c.code;
        EXPECT_EQ(g_calls[0], c.call);
    }
    // A code without an interface does nothing and still succeeds.
    g_calls.clear();
    Pref_Record().Translator = 10;
    EXPECT_TRUE(App_WriteDeckCmd(App_MainWindow(), true, nullptr));
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(Dispatch, AnEntryNotBuiltSaysSo)
{
    // Takes out the stubs that SetUp installed; only the MARC slot is then emptied by hand,
    // whatever the default table holds there.
    App_ResetDispatchTables();
    g_App_DeckWriters[APP_WRITE_MARC] = nullptr;  // an empty slot
    Pref_Record().Translator = PROG_MARC;
    const int32_t before = Msg_LineCount();
    EXPECT_TRUE(App_WriteDeckCmd(App_MainWindow(), true, nullptr));
    EXPECT_TRUE(PrintedSince(before, "Command Not Currently Available."));
}

TEST_F(Dispatch, RenumberingWriterOffersASave)
{
    // Gives the model a file name in the test's folder, so whether that file exists afterwards
    // shows whether the offered save took place.
    Model_SetTitle(dir.File("offer.mod").c_str(), false);
    Pref_Record().Translator = 16;
    g_outcome = 1;
    // The answer has to be queued before the command, which asks its question and reads the reply
    // before it returns.
    WinNull_InputKeystroke('N', 0);  // No to 15069
    EXPECT_TRUE(App_WriteDeckCmd(App_MainWindow(), true, nullptr));
    EXPECT_FALSE(std::ifstream(dir.File("offer.mod")).good());
    g_outcome = 2;
    WinNull_InputKeystroke('Y', 0);  // Yes to 15101
    EXPECT_TRUE(App_WriteDeckCmd(App_MainWindow(), true, nullptr));
    EXPECT_TRUE(std::ifstream(dir.File("offer.mod")).good());
}

TEST_F(Dispatch, ResultsFromTheCommandLineNeedNoDialog)
{
    g_App_ResultsReaders[APP_RESULTS_NASTRAN] = RecordResults;
    std::ofstream(dir.File("job.f06")) << "results\n";
    const std::string path = dir.File("job.f06");
    EXPECT_TRUE(App_ReadResultsCmd(App_MainWindow(), true, 26, path.c_str()));
    // With -1 as the code, the reader's code comes from the Translator preference, here 13. The
    // record then ends in 0 instead of 1, so fileGiven tells an explicit code from a default one.
    // Both codes reach the NASTRAN reader slot.
    Pref_Record().Translator = 13;
    EXPECT_TRUE(App_ReadResultsCmd(App_MainWindow(), true, -1, path.c_str()));
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[0], "results 26 " + path + " 1");
    EXPECT_EQ(g_calls[1], "results 13 " + path + " 0");
    // A file that cannot be read reaches no reader.
    EXPECT_TRUE(App_ReadResultsCmd(App_MainWindow(), true, 26, dir.File("gone.f06").c_str()));
    EXPECT_EQ(g_calls.size(), 2u);
    EXPECT_NE(LastLine().find("gone.f06"), std::string::npos);
}

TEST_F(Dispatch, GeometryKindFromFilterAndExtension)
{
    // For .prt the contents matter as well as the extension. Of the four .prt cases only this one
    // gives 38; "UGII" at offset 2, a file of one byte and a file that does not exist all give 42.
    std::ofstream(dir.File("hash.prt")) << "#UGII header";
    std::ofstream(dir.File("ug.Prt")) << "xxUGII rest";
    std::ofstream(dir.File("short.prt")) << "#";
    struct Case {
        std::string file;
        // Filter 1 leaves the choice to the extension, in either letter case, with 11 for an
        // unknown or absent one; a dot in a folder name does not count. Other filters decide by
        // themselves: model.stl is 27 under filter 1 but 29 under filter 2.
        int32_t filter, code;
    } cases[] = {
        {"model.stp", 1, 34},
        {"model.step", 1, 34},
        {"model.stl", 1, 27},
        {"model.sat", 1, 29},
        {"model.rql", 1, 21},
        {"model.x_t", 1, 30},
        {"model.igs", 1, 11},
        {"model.dxf", 1, 10},
        {"model.dlv", 1, 37},
        {"model.exp", 1, 37},
        {"model.mdl", 1, 37},
        {"model.par", 1, 40},
        {"model.vda", 1, 39},
        {"model.xyz", 1, 11},
        {"model.XMT_TXT", 1, 30},
        {"model.abc", 1, 11},
        {"model", 1, 11},
        {"dir.sat/model", 1, 11},
        {dir.File("hash.prt"), 1, 38},
        {dir.File("ug.Prt"), 1, 42},
        {dir.File("short.prt"), 1, 42},
        {dir.File("missing.prt"), 1, 42},
        {"model.stl", 2, 29},
        {"x", 5, 27},
        {"x", 13, 42},
        {"x", 11, 38},
        {"x", 14, 11},
        {"x", 0, 11},
    };
    for (const Case& c : cases)
        EXPECT_EQ(App_GeometryCodeForFile(c.file.c_str(), c.filter), c.code) << c.file << " " << c.filter;
    EXPECT_EQ(Msg_UnattendedCount(), 0);  // no question was asked
}

TEST_F(Dispatch, CompletionOfARun)
{
    std::ofstream(dir.File("run.f06")) << "done\n";
    g_App_AfterRunReaders[16] = RecordAfterRun;
    g_App_ResultsReaders[APP_RESULTS_NASTRAN] = RecordResults;
    App_OnAnalysisExit(1, 0);  // no job: nothing
    EXPECT_TRUE(g_calls.empty());

    AnalysisJobRecord* job = Job_Create();
    job->runKind = 16;
    // Marks the job as one whose end is announced by message, so polling must not complete it;
    // only App_OnAnalysisExit does, passing its status 2 on to the after-run reader.
    job->byMessage = 1;
    App_PollAnalysisJob();  // completion comes by message: left alone
    EXPECT_TRUE(App_AnalysisJobPending());
    App_OnAnalysisExit(2, 0);
    EXPECT_FALSE(App_AnalysisJobPending());
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0], "after 2");

    struct Case {
        std::string results;
        bool read;
    } cases[] = {{dir.File("run.f06"), true}, {dir.File("gone.f06"), false}};
    for (const Case& c : cases) {
        g_calls.clear();
        job = Job_Create();
        // Unlike kind 16 above, this run is completed by the poll and goes to the NASTRAN results
        // reader, which receives code 0, not 4.
        job->runKind = 4;
        std::snprintf(job->resultsPath, sizeof job->resultsPath, "%s", c.results.c_str());
        const int32_t before = Msg_LineCount();
        WinNull_InputKeystroke('Y', 0);  // 15093: read the output
        App_PollAnalysisJob();
        EXPECT_FALSE(App_AnalysisJobPending());
        EXPECT_EQ(g_calls.size(), c.read ? 1u : 0u);
        if (c.read) {
            EXPECT_EQ(g_calls[0], "results 0 " + c.results + " 1");
        } else {
            EXPECT_TRUE(PrintedSince(before, "Unable to Open Output File."));
        }
    }
}

}  // namespace

namespace {

TEST_F(Dispatch, GeometryExportWithoutEnginesOffersStereolithography)
{
    HWND dlg = Open(344, App_ExportGeometryDlgProc);
    ASSERT_NE(dlg, 0u);
    EXPECT_EQ(Win_IsDlgButtonChecked(dlg, 14003), BST_CHECKED);
    for (int32_t id : {14001, 14002, 14005, 14006}) EXPECT_FALSE(Win_IsWindowEnabled(Win_GetDlgItem(dlg, id))) << id;
    EXPECT_FALSE(Win_IsWindowEnabled(Win_GetDlgItem(dlg, 18000)));
    EXPECT_FALSE(Win_IsWindowEnabled(Win_GetDlgItem(dlg, 12001)));
    Win_SendMessage(dlg, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(App_ExportFormat(), 2);
    // IDOK may already have destroyed the dialog, so it is destroyed here only if it still exists.
    if (Win_IsWindow(dlg)) Win_DestroyWindow(dlg);
}

TEST_F(Dispatch, ModelFileChooserGivesEveryFileKind)
{
    std::ofstream(dir.File("deck.nas")) << "BEGIN BULK\n";
    // The name typed below is relative, so the test's folder has to be the current one; the path
    // also comes back exactly as typed.
    ASSERT_EQ(chdir(dir.path.c_str()), 0);
    WinNull_InputKeystroke('T', WINKEY_ALT);  // the file type list
    // Four steps down from the first file type reach the fifth, which is why kind is expected to
    // be 5. All keys are queued beforehand because the chooser does not return until it is
    // finished.
    for (int32_t i = 0; i < 4; i++) WinNull_InputKeystroke(VK_DOWN, 0);
    WinNull_InputKeystroke('N', WINKEY_ALT);
    WinNull_InputText("deck.nas");
    WinNull_InputKeystroke(VK_RETURN, 0);
    char path[FILE_MAX_PATH] = "";
    int32_t kind = 0;
    ASSERT_TRUE(Model_ChooseFile(path, &kind, 20943, true, false));
    EXPECT_EQ(kind, 5);  // NASTRAN decks: the fifth type
    EXPECT_STREQ(path, "deck.nas");
}

}  // namespace

namespace {

// Records only the code, so one stub can serve model readers, results readers, importers and
// exporters alike.
bool RecordAny(const AppTranslateCall* c)
{
    g_calls.push_back("entry " + std::to_string(c->code));
    return true;
}

TEST_F(Dispatch, MenuCommandsReachTheirEntries)
{
    g_App_ModelReaders[APP_MODEL_NEUTRAL] = RecordAny;
    g_App_ModelReaders[APP_MODEL_ABAQUS] = RecordAny;
    g_App_ResultsReaders[APP_RESULTS_ABAQUS] = RecordAny;
    // Importers are indexed by geometry code, and a .dxf file gives 10; exporters are indexed by
    // export format, and 2 is the one the export dialog gives when accepted unchanged.
    g_App_GeometryImporters[10] = RecordAny;
    g_App_GeometryExporters[2] = RecordAny;
    std::ofstream(dir.File("part.dxf")) << "0\nEOF\n";
    ASSERT_EQ(chdir(dir.path.c_str()), 0);
    // These two values supply the "16 1" in the expected records. The neutral commands 1035 and
    // 1039 pass 9 whatever the translator is, though 1039 still takes its type from the
    // preference.
    Pref_Record().Translator = 16;
    Pref_Record().DefAnalysis = 1;
    struct Case {
        int32_t id;
        std::vector<std::pair<uint32_t, uint32_t>> keys;  // key and modifiers
        const char* typed;
        const char* call;
    } cases[] = {
        {1017, {}, nullptr, "abaqus 16 1 1"},
        {1037, {{'K', WINKEY_ALT}}, nullptr, "abaqus 16 1 0"},
        {1033, {{'K', WINKEY_ALT}}, nullptr, "entry 16"},
        {1034, {{'Y', 0}, {'K', WINKEY_ALT}}, nullptr, "entry 16"},  // no mesh: asked first
        {1035, {}, nullptr, "entry 9"},
        {1039, {}, nullptr, "neutral 9 1 0"},
        {1032, {}, "part.dxf", "entry 10"},
        {1036, {{'O', WINKEY_ALT}}, nullptr, "entry 2"},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        // Keys go in first, then any typed name with Return, in the order the command's dialogs
        // will consume them. Input left over from one case would spill into the next.
        for (const auto& k : c.keys) WinNull_InputKeystroke(k.first, k.second);
        if (c.typed != nullptr) {
            WinNull_InputText(c.typed);
            WinNull_InputKeystroke(VK_RETURN, 0);
        }
        EXPECT_TRUE(Cmd_Dispatch(c.id, App_MainMenu())) << c.id;
        ASSERT_EQ(g_calls.size(), 1u) << c.id;
        EXPECT_EQ(g_calls[0], c.call) << c.id;
    }
    // Stays at 0 even though 1034 asks a question, because the queued Y answers it.
    EXPECT_EQ(Msg_UnattendedCount(), 0);
}

}  // namespace
