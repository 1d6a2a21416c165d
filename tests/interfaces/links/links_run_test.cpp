// Starting CAEFEM, Flowrin and the Harnik/G converter on a neutral file: each stand-in program
// records its argument vector and environment and writes the results file from a neutral file
// prepared here. One table of runs covers the run that is announced (job record of run kind 20,
// 27 or 30, results read back through the neutral reader) and those that are not: a relative or
// missing program, one that cannot be started, a failing exit code and stale results.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/analysis_codes.h"
#include "core/analysis_job.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/records/analysis_job_record.h"
#include "core/records/output_record.h"
#include "core/util/file_util.h"
#include "interfaces/links/link_internal.h"
#include "interfaces/links/links.h"
#include "interfaces/neutral/neutral_file.h"
#include "tests/support/scratch_model.h"

namespace {

// Values the link hooks read or write. The hook lambdas capture nothing, so this state sits at
// file scope, and SetUp gives it fresh values for each test. A g_linkPosted of -1 means the exit
// hook was not called.
int g_linkPosted = -1;
bool g_linkKzw = false;
std::string g_linkProfile;

// A file that cannot be opened gives "", the same as an empty one, so checks for existence test
// the stream or the file system instead.
std::string LinkReadAll(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The newline that ends the text adds no extra element, but an empty line inside it stays as "".
// An empty argument in the log would therefore still show up as a word of its own.
std::vector<std::string> LinkLines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// The stand-in: argv one per line into $FAKE_LOG (written last, so its presence means done), the
// environment into $FAKE_LOG.env, $FAKE_RESULTS copied to the results file its link reads.
constexpr const char* LINK_STAND_IN =
    "#!/bin/sh\n"
    "for a in \"$0\" \"$@\"; do printf '%s\\n' \"$a\"; done > \"$FAKE_LOG.part\"\n"
    "env > \"$FAKE_LOG.env\"\n"
    "case \"$FAKE_KIND\" in\n"
    "  flow) out=\"$1.trk\" ;;\n"
    "  hrn) out=\"$1.hkb\" ;;\n"
    "  cae) out=\"${2%.*}.cae\" ;;\n"
    "esac\n"
    "[ -z \"$FAKE_NO_RESULTS\" ] && cp \"$FAKE_RESULTS\" \"$out\"\n"
    "[ -n \"$FAKE_FOLDER_RESULTS\" ] && rm -f \"$out\" && mkdir \"$out\"\n"
    "mv \"$FAKE_LOG.part\" \"$FAKE_LOG\"\n"
    "exit ${FAKE_EXIT:-0}\n";

// Gives each test a scratch model, a neutral file ready to serve as solver results, and hooks that
// record what the links report. The tests change the environment and the current folder of the
// whole process, so SetUp saves what TearDown has to put back.
class LinkRunTest : public ScratchModelTest {
protected:
    std::string results;  // a neutral file holding one output set
    std::string savedPath;
    std::filesystem::path savedFolder;
    void SetUp() override
    {
        savedFolder = std::filesystem::current_path();
        OpenScratchModel("links_run", 400);
        Job_Reset();
        Link_Reset();
        // Copied into a string because later setenv calls may invalidate the pointer getenv
        // returned. The fallback covers a process started without PATH.
        savedPath = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
        OutputSetRecord os;
        Ent_InitRecord(DBT_OUTPUT_SET, &os);
        os.analysisType = 1;
        // This title is the mark of the round trip: the set is exported to the results file here
        // and deleted from the model before each run, so finding the title again shows that the
        // file was read.
        std::snprintf(os.title, sizeof os.title, "%s", "Flow Case");
        ASSERT_TRUE(Db_Write(1, &os));
        results = dir + "/source results.neu";
        NeutralWriteOptions o{};
        o.output = 1;
        o.digits = 8;
        o.version = 7.1;
        ASSERT_TRUE(Neu_WriteFile(results.c_str(), PROG_NEUTRAL, &o));
        g_linkPosted = -1;
        g_linkKzw = false;
        g_linkProfile = dir + "/tarko.ini";
        LinkHooks hooks{};
        // The pointer handed out stays valid only while g_linkProfile is unchanged, so the string
        // is set before the hooks are installed and left alone during the test.
        hooks.profilePath = [] { return g_linkProfile.c_str(); };
        hooks.kzwEdition = [] { return g_linkKzw; };
        hooks.postAnalysisExit = [](int32_t code) { g_linkPosted = code; };
        Link_InstallHooks(hooks);
    }
    void TearDown() override
    {
        // Removes what the rows set, so a later test in this process does not inherit a fake exit
        // code or solver folder. PATH is restored instead, because the process needs it.
        for (const char* v : {"FLOWRINDIR", "FAKE_FOLDER_RESULTS", "FAKE_LOG", "FAKE_EXIT", "FAKE_NO_RESULTS", "FAKE_KIND", "FAKE_RESULTS"})
            unsetenv(v);
        setenv("PATH", savedPath.c_str(), 1);
        std::filesystem::current_path(savedFolder);  // the rows work in folders about to be removed
        File_Reset();
        Link_Reset();
        Job_Reset();
        CloseScratchModel();
    }
    // The stand-in as name in folder; kind "ok" executable, "broken" an interpreter that does not
    // exist (the start fails), "plain" not executable.
    static void StandIn(const std::string& folder, const std::string& name, const std::string& kind)
    {
        std::filesystem::create_directories(folder);
        const std::string path = folder + "/" + name;
        std::string text = LINK_STAND_IN;
        // The first 9 characters are exactly "#!/bin/sh". The file keeps its execute permission,
        // so it looks like a program until the system tries to start it.
        if (kind == "broken") text.replace(0, 9, "#!/nonexistent/interpreter\n");
        // The temporary stream is closed at the end of this statement, so the script is complete
        // on disk before its mode is set and anything starts it.
        std::ofstream(path) << text;
        chmod(path.c_str(), kind == "plain" ? 0644 : 0755);
    }
    static std::string WaitForFile(const std::string& path)
    {
        for (int k = 0; k < 200; ++k) {
            if (std::ifstream(path).good()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                return LinkReadAll(path);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return "";
    }
    // Message lines are numbered from 1, and the last number is included.
    static std::string Messages()
    {
        std::string all;
        for (int32_t n = 1; n <= Msg_LineCount(); ++n) all += Line(n) + "\n";
        return all;
    }
};

TEST_F(LinkRunTest, OnlyAStartedRunWithFreshResultsIsAnnounced)
{
    struct Row {
        const char* name;
        const char* link;     // "flow", "hrn" or "cae"
        const char* program;  // "ok", "rel", "missing", "broken", "plain", "cwd" (converter in the current folder only), "bat"
        const char* exitCode;
        bool noResults, stale, kzw;
        int32_t mode;          // the converter's mode
        bool announced;        // job record and, for Flowrin and CAEFEM, results read back
        const char* message;   // expected in the messages window, or ""
    };
    const Row rows[] = {
        {"Flowrin run", "flow", "ok", "0", false, false, false, 0, true, ""},
        {"Flowrin run, KZW edition", "flow", "ok", "0", false, false, true, 0, true, ""},
        {"Flowrin exit code 3", "flow", "ok", "3", false, false, false, 0, false, "exit"},
        {"Flowrin stale .trk", "flow", "ok", "0", true, true, false, 0, false, "trk"},
        {"Flowrin relative FLOWRINDIR", "flow", "rel", "0", false, false, false, 0, false, "Can not find file"},
        {"Flowrin missing", "flow", "missing", "0", false, false, false, 0, false, "Can not find file"},
        {"Flowrin not executable", "flow", "plain", "0", false, false, false, 0, false, "Can not find file"},
        {"Flowrin start failure", "flow", "broken", "0", false, false, false, 0, false, "Can not find file"},
        {"converter, Case Control Only", "hrn", "ok", "0", false, false, false, 2, true, ""},
        {"converter batch file", "hrn", "bat", "0", false, false, false, 0, true, ""},
        {"converter stale .hkb", "hrn", "ok", "0", true, true, false, 1, false, "hkb"},
        {"converter in the current folder only", "hrn", "cwd", "0", false, false, false, 0, false, ""},
        {"CAEFEM run", "cae", "ok", "0", false, false, false, 0, true, "Results have been loaded"},
        {"CAEFEM leaves the neutral file as it was", "cae", "ok", "0", true, false, false, 0, false, "no new results"},
        {"CAEFEM leaves results that cannot be read", "cae", "ok", "0", true, false, false, 0, false, "could not be read"},
        {"CAEFEM relative CACDIR", "cae", "rel", "0", false, false, false, 0, false, "Can not find file"},
        {"CAEFEM without CACDIR", "cae", "missing", "0", false, false, false, 0, false, "Unable to Locate CAEFEM"},
        {"CAEFEM start failure", "cae", "broken", "0", false, false, false, 0, false, "Unable to start"},
    };
    // Indexed by the row's mode: the Case Control Only row has mode 2 and so expects the word CCF.
    const char* const modeWords[3] = {"ALL", "DAT", "CCF"};
    int32_t k = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The rows share one model, so the pending job, error flag, posted code and output sets
        // are cleared first. Otherwise a refused run could appear announced by what the row before
        // it left.
        Job_Reset();
        Msg_SetErrorOccurred(false);
        g_linkPosted = -1;
        g_linkKzw = r.kzw;
        for (int32_t id : Db_Ids(DBT_OUTPUT_SET)) Db_Delete(DBT_OUTPUT_SET, id);
        const std::string link = r.link, program = r.program;
        // A new folder for each row, such as "run 1;x", so no log or results of an earlier row can
        // be found. The blank and the semicolon would split the path if it went through a shell
        // unquoted.
        const std::string folder = dir + "/run " + std::to_string(++k) + ";x";
        const std::string bin = folder + "/solver bin";
        std::filesystem::create_directories(folder);
        const std::string stem = folder + "/my model;1";
        // CAEFEM's input and results are the same .cae file, so its solver overwrites the model it
        // was given. The known text written here lets the end of the row tell whether that
        // happened.
        const std::string neutral = stem + (link == "cae" ? ".cae" : ".neu");
        std::ofstream(neutral) << "the model handed over\n";
        const std::string log = folder + "/argv.log";
        setenv("FAKE_LOG", log.c_str(), 1);
        setenv("FAKE_EXIT", r.exitCode, 1);
        setenv("FAKE_KIND", link.c_str(), 1);
        setenv("FAKE_RESULTS", results.c_str(), 1);
        const bool unreadable = std::string(r.message) == "could not be read";
        if (unreadable) setenv("FAKE_FOLDER_RESULTS", "1", 1);
        else unsetenv("FAKE_FOLDER_RESULTS");
        if (r.noResults) setenv("FAKE_NO_RESULTS", "1", 1);
        else unsetenv("FAKE_NO_RESULTS");
        const std::string resultsPath = stem + (link == "flow" ? ".trk" : link == "hrn" ? ".hkb" : ".cae");
        if (r.stale) std::ofstream(resultsPath) << "old results\n";
        // The "empty" folder is not created, so no program can be found through the program
        // folder.
        File_SetProgramFolder((folder + "/empty").c_str());
        setenv("PATH", "/usr/bin:/bin", 1);
        std::string exe;
        std::vector<std::string> want;
        int32_t kind = 0;
        if (link == "flow") {
            exe = bin + "/flowrin.exe";
            // The relative case installs a working program, so a refusal can only come from the
            // form of the path.
            if (program != "missing") StandIn(bin, "flowrin.exe", program == "rel" ? "ok" : program);
            setenv("FLOWRINDIR", program == "rel" ? "solver bin" : bin.c_str(), 1);
            // From this folder "solver bin" does lead to the program, so the row shows that a
            // relative setting is refused even when it would resolve.
            if (program == "rel") ASSERT_EQ(chdir(folder.c_str()), 0);
            // False is expected from successful runs too; the outcome is seen in the job record
            // and the exit hook, not in the return value.
            EXPECT_FALSE(Flow_RunSolver(neutral.c_str(), 1, 19));
            want = {exe, stem};
            if (r.kzw) want.push_back("-kzw");
            kind = 27;
        } else if (link == "hrn") {
            const std::string name = program == "bat" ? "tarko2hg.bat" : "tarko2hg.exe";
            if (program == "cwd") {
                StandIn(folder, name, "ok");
                // The converter lies in the current folder but in no PATH folder, and it must not
                // be picked up from there.
                ASSERT_EQ(chdir(folder.c_str()), 0);
            } else {
                StandIn(bin, name, "ok");
                setenv("PATH", (bin + ":/usr/bin:/bin").c_str(), 1);
            }
            exe = bin + "/" + name;
            EXPECT_FALSE(Hrn_RunConverter(neutral.c_str(), r.mode, 20));
            want = {exe, stem, modeWords[r.mode]};
            kind = 30;
        } else {
            exe = bin + "/WCAEFEM.EXE";
            if (program != "missing") {
                StandIn(bin, "WCAEFEM.EXE", program == "rel" ? "ok" : program);
                // Opening the profile truncates it, so a CACDIR from an earlier row does not
                // survive into this one.
                std::ofstream(g_linkProfile) << "[CAEFEM]\nCACDIR=" << (program == "rel" ? "solver bin" : bin) << "\n";
                if (program == "rel") ASSERT_EQ(chdir(folder.c_str()), 0);
            } else {
                std::ofstream(g_linkProfile) << "[CAEFEM]\n";
            }
            const bool started = Caefem_RunSolver(neutral.c_str(), "new", 1, 0);
            EXPECT_EQ(started, program == "ok");
            if (started) WaitForFile(log);
            want = {exe, "-trk", neutral, "-ft", "perm", "-fs", "new", "-ver", "7.10", "-dde", "0", "-h", "0", "-an", "ls"};
            kind = 20;
            if (started) Caefem_ReadResultsAfterRun(1, 0);
        }
        ASSERT_EQ(chdir(dir.c_str()), 0);

        // Fetched after CAEFEM's results were read but before Flowrin's, which are read further
        // down once the job record has been checked.
        const AnalysisJobRecord* job = Job_Pending();
        if (r.announced) {
            ASSERT_NE(job, nullptr);
            EXPECT_EQ(job->runKind, kind);
            EXPECT_EQ(std::string(job->resultsPath), resultsPath);
            if (link != "cae") {
                EXPECT_EQ(std::string(job->jobPath), stem);
                EXPECT_EQ(g_linkPosted, 1);
            }
            if (link == "flow") {
                EXPECT_TRUE(Flow_ReadResultsAfterRun(1, 0));
            }
            // The converter's .hkb is not read back into the model, so there is no output set to
            // look for.
            if (link != "hrn") {
                OutputSetRecord os{};
                ASSERT_EQ(Db_CountRecords(DBT_OUTPUT_SET), 1);
                ASSERT_TRUE(Db_Read(Db_NextId(0, DBT_OUTPUT_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1), &os));
                EXPECT_STREQ(os.title, "Flow Case");
            }
            if (link == "cae") EXPECT_FALSE(std::filesystem::exists(resultsPath));  // read, then removed
        } else {
            EXPECT_EQ(g_linkPosted, -1);
            EXPECT_EQ(Db_CountRecords(DBT_OUTPUT_SET), 0);
            // CAEFEM is left out because its rows without new results did start a program, so a
            // job record may exist for them.
            if (link != "cae") EXPECT_EQ(job, nullptr);
        }
        // These programs really ran, including the rows with exit code 3 or stale results, so
        // their log must exist even where nothing is announced.
        if (program == "ok" || program == "bat") {
            // The argument vector exactly: paths with blanks and ";" are single words.
            EXPECT_EQ(LinkLines(LinkReadAll(log)), want);
            EXPECT_NE(LinkReadAll(log + ".env").find("FAKE_KIND=" + link), std::string::npos);
        } else {
            EXPECT_FALSE(std::ifstream(log).good());
        }
        // The stale rows also set noResults, so nothing writes the file again and its absence
        // shows that the old one was deleted.
        if (r.stale) EXPECT_FALSE(std::ifstream(resultsPath).good());  // removed before the run
        if (unreadable) EXPECT_TRUE(std::filesystem::is_directory(resultsPath));  // not removed
        else if (link == "cae" && r.noResults) EXPECT_EQ(LinkReadAll(resultsPath), "the model handed over\n");
        if (r.message[0] != '\0') EXPECT_NE(Messages().find(r.message), std::string::npos) << Messages();
    }
}

// Status 1 is the one the runs above read with. Here 0 and 5 must each give their own message and
// leave the results file in place; for 5 the number appears in the text.
TEST_F(LinkRunTest, CaefemStatusesOtherThanDoneReadNothing)
{
    const std::string cae = dir + "/m.cae";
    std::ofstream(cae) << "x\n";
    struct {
        int32_t status;
        const char* message;
    } rows[] = {{0, "Analysis did not Complete"}, {5, "Analysis Complete (5). Waiting for Results"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.status);
        AnalysisJobRecord* job = Job_Create();
        job->runKind = 20;
        std::snprintf(job->resultsPath, sizeof job->resultsPath, "%s", cae.c_str());
        EXPECT_FALSE(Caefem_ReadResultsAfterRun(r.status, 0));
        EXPECT_TRUE(std::filesystem::exists(cae));
        EXPECT_NE(Messages().find(r.message), std::string::npos) << Messages();
    }
    // A job record this session did not start is not read either.
    AnalysisJobRecord* job = Job_Create();
    job->runKind = 20;
    std::snprintf(job->resultsPath, sizeof job->resultsPath, "%s", cae.c_str());
    // The status is the good one this time, and the record has the right kind and an existing
    // file, so the refusal does not come from any of these.
    EXPECT_FALSE(Caefem_ReadResultsAfterRun(1, 0));
    EXPECT_TRUE(std::filesystem::exists(cae));
}

TEST_F(LinkRunTest, AnalyzeOfAModelWithoutANameWritesANewTemporaryNeutralFile)
{
    const char* saved = std::getenv("TMPDIR");
    // Copied before setenv, which may invalidate the pointer. The pointer itself is later used
    // only to tell whether the variable was set, since unset and empty are different states to
    // restore.
    const std::string keep = saved ? saved : "";
    setenv("TMPDIR", dir.c_str(), 1);
    for (const char* prefix : {"CFD", "HKG"}) {
        SCOPED_TRACE(prefix);
        char path[FILE_MAX_PATH] = "";
        // Starts as true so that the false expected below must have been written by the call.
        bool fromDialog = true;
        ASSERT_TRUE(Link_ChooseNeutralPath(true, prefix, 0, path, &fromDialog));
        EXPECT_FALSE(fromDialog);
        const std::string p = path;
        // With a start position of 0, rfind matches only at the beginning, so this checks that the
        // path starts with the temporary folder and the prefix, such as "CFD".
        EXPECT_EQ(p.rfind(dir + "/" + prefix, 0), 0u) << p;
        EXPECT_EQ(p.substr(p.size() - 4), ".neu") << p;
        EXPECT_TRUE(std::filesystem::exists(p));  // made here, so no other file is taken over
    }
    if (saved) setenv("TMPDIR", keep.c_str(), 1);
    else unsetenv("TMPDIR");
}

}  // namespace
