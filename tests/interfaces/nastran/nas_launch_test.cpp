// Starting the NASTRAN solvers on a finished deck: the argument words the stand-in solver
// receives, the job record and completion message, the exit codes that count as failures, the
// programs that are refused, the splitting of free-text options, and the hand-over to the solver
// shell through the local IPC link (a stand-in shell in a thread of the test).
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/analysis_job.h"
#include "core/db/db.h"
#include "core/db/model_file.h"
#include "core/msg/message_output.h"
#include "interfaces/deck/deck_run.h"
#include "interfaces/nastran/cmd/nas_launch.h"
#include "interfaces/nastran/nastran_writer.h"
#include "platform/ipc/ipc_frame.h"
#include "platform/ipc/ipc_socket.h"
#include "platform/proc/process.h"

namespace {

// The last code passed to the postAnalysisExit hook, 0 if none came. It is a global because the
// hook is a lambda without captures.
int g_nas_launch_posted = 0;

// Each test runs a real child process, a shell script in the test's own folder. The script takes
// its orders from FAKE_ variables in the inherited environment and answers through files, which
// the tests then read.
class NasLaunchTest : public ::testing::Test {
protected:
    std::string dir;

    void SetUp() override
    {
        Msg_Reset();
        Job_Reset();
        NastranWriter_Reset();
        std::string tmpl = "/tmp/tarko_nasrun_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        // Printed searches this history file, so it has to exist before a launch reports anything.
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 200));
        // The stand-in solver logs each argument on a line of its own and, unless told not to,
        // writes the results file beside the deck (first argument) with FAKE_EXT.
        std::ofstream(dir + "/fake solver") << "#!/bin/sh\n"
                                               "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$FAKE_LOG\"\n"
                                               "[ -z \"$FAKE_NO_RESULTS\" ] && echo r > \"${1%.*}$FAKE_EXT\"\n"
                                               "exit ${FAKE_EXIT:-0}\n";
        // A file made by ofstream has no execute permission, and the launcher refuses such a
        // program.
        chmod((dir + "/fake solver").c_str(), 0755);
        // The script rewrites the log on each run, so it holds the words of the last run only.
        setenv("FAKE_LOG", (dir + "/log.txt").c_str(), 1);
        // The script cuts the deck name at its last dot and adds this: for d.dat it writes d.f06.
        setenv("FAKE_EXT", ".f06", 1);
        // Settings from the developer's shell must not reach the tests, or a real solver could be
        // started. Without FAKE_EXIT the script ends with 0.
        for (const char* v : {"FAKE_NO_RESULTS", "FAKE_EXIT", "KZWNAST_EXE", "NENAST_EXE", "NASTDIR"}) unsetenv(v);
        g_nas_launch_posted = 0;
        NasWriterHooks hooks{};
        hooks.postAnalysisExit = [](int32_t code) { g_nas_launch_posted = code; };
        Nas_InstallHooks(hooks);
    }
    void TearDown() override
    {
        for (const char* v : {"FAKE_LOG", "FAKE_EXT", "FAKE_NO_RESULTS", "FAKE_EXIT", "KZWNAST_EXE", "NENAST_EXE"})
            unsetenv(v);
        NastranWriter_Reset();
        Job_Reset();
        Msg_Reset();
        // The error_code form keeps a failed removal from throwing out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // One entry per argument, so a word with blanks in it stays whole and shows that it was passed
    // as one. Without a log the result is empty.
    std::vector<std::string> LogWords()
    {
        std::vector<std::string> out;
        std::ifstream f(dir + "/log.txt");
        for (std::string line; std::getline(f, line);) out.push_back(line);
        return out;
    }
    // History lines count from 1 to Msg_LineCount inclusive. The text must lie within a single
    // line; a message broken over two is not found.
    static bool Printed(const std::string& text)
    {
        char buf[MSG_HISTORY_RECORD_SIZE];
        for (int32_t n = 1; n <= Msg_LineCount(); ++n)
            if (Msg_ReadHistoryLine(n, buf) && std::string(buf).find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(NasLaunchTest, KzwDirectRunPassesTheDeckAsOneWordAndLeavesTheJobRecord)
{
    setenv("KZWNAST_EXE", (dir + "/fake solver").c_str(), 1);
    // The blank and the semicolon would split this name if it went through a shell unquoted. The
    // log must show it as one word, and only the last extension may change for the results path.
    const std::string deck = dir + "/my deck;x.dat";
    std::ofstream(deck) << "CEND\n";
    ASSERT_TRUE(Nas_RunKzwNastranDirect(deck.c_str(), true));
    EXPECT_EQ(LogWords(), (std::vector<std::string>{deck, "bat=no"}));
    const AnalysisJobRecord* job = Job_Pending();
    // An ASSERT, because the lines below read through the pointer.
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->runKind, NAS_JOB_KZW);
    EXPECT_EQ(std::string(job->jobPath), deck);
    EXPECT_EQ(std::string(job->resultsPath), dir + "/my deck;x.f06");
    EXPECT_EQ(job->byMessage, 1);
    EXPECT_EQ(g_nas_launch_posted, 1);
    EXPECT_TRUE(Printed("Starting " + dir + "/fake solver"));
}

TEST_F(NasLaunchTest, NeDirectRunTakesTheTnoFile)
{
    setenv("NENAST_EXE", (dir + "/fake solver").c_str(), 1);
    setenv("FAKE_EXT", ".tno", 1);
    const std::string deck = dir + "/plate.nas";
    ASSERT_TRUE(Nas_RunNeNastran(deck.c_str(), true));
    // Unlike the KZW run, the deck is the only argument; no bat=no follows.
    EXPECT_EQ(LogWords(), (std::vector<std::string>{deck}));
    ASSERT_NE(Job_Pending(), nullptr);
    EXPECT_EQ(Job_Pending()->runKind, NAS_JOB_NE);
    EXPECT_EQ(std::string(Job_Pending()->resultsPath), dir + "/plate.tno");
}

TEST_F(NasLaunchTest, ExitCodesAndMissingResults)
{
    setenv("KZWNAST_EXE", (dir + "/fake solver").c_str(), 1);
    const std::string deck = dir + "/d.dat";
    // Each row gives the script's exit code, whether it writes results, whether the launch should
    // succeed and the text expected in the history. A null message means no text is checked.
    struct Case {
        const char* exit;
        bool results;
        bool ok;
        const char* message;
    };
    // Exit code 1 still counts as a finished KZW run; 3 does not, whatever it left behind.
    for (const Case& c : {Case{"1", true, true, nullptr}, Case{"3", true, false, "exit code 3"},
                          Case{"0", false, false, "No results"}}) {
        SCOPED_TRACE(c.exit);
        // The first case leaves a job record and a posted code. Without these resets the two
        // failing cases would see them and fail their checks.
        Job_Reset();
        g_nas_launch_posted = 0;
        setenv("FAKE_EXIT", c.exit, 1);
        // The third case also finds d.f06 left behind by the earlier ones, so it passes only if
        // the launcher does not take that old file for a result of this run.
        if (c.results) unsetenv("FAKE_NO_RESULTS");
        else setenv("FAKE_NO_RESULTS", "1", 1);
        EXPECT_EQ(Nas_RunKzwNastranDirect(deck.c_str(), true), c.ok);
        EXPECT_EQ(Job_Pending() != nullptr, c.ok);
        EXPECT_EQ(g_nas_launch_posted, c.ok ? 1 : 0);
        // The history is not cleared between cases; this works because each expected text differs
        // from the others.
        if (c.message) EXPECT_TRUE(Printed(c.message));
    }
}

TEST_F(NasLaunchTest, ResultsOlderThanTheRunAreNotTaken)
{
    setenv("KZWNAST_EXE", (dir + "/fake solver").c_str(), 1);
    setenv("FAKE_NO_RESULTS", "1", 1);
    // The script exits with 0 but writes nothing, so this file is the only one that could pass for
    // results. The launcher has to remove it, not just ignore it.
    std::ofstream(dir + "/old.f06") << "stale\n";
    EXPECT_FALSE(Nas_RunKzwNastranDirect((dir + "/old.dat").c_str(), true));
    EXPECT_FALSE(std::filesystem::exists(dir + "/old.f06"));
    EXPECT_EQ(Job_Pending(), nullptr);
}

// Whether the run was asked for by Analyze or by Run Analysis of an export, a setting that names
// no usable program is reported by name and nothing starts.
TEST_F(NasLaunchTest, RelativeMissingOrNonExecutableProgramsAreRefusedByName)
{
    std::ofstream(dir + "/plain") << "#!/bin/sh\n";
    for (const bool requested : {true, false}) {
        // In order: a relative name, a path that does not exist, a file that can't be executed and
        // a folder. The first names a real script in the test folder and is still refused, since
        // it is not an absolute path.
        for (const std::string& program : {std::string("fake solver"), dir + "/missing", dir + "/plain", dir}) {
            SCOPED_TRACE(program + (requested ? " (Analyze)" : " (Export)"));
            for (const char* variable : {"KZWNAST_EXE", "NENAST_EXE"}) {
                // Both variables lead to the same message, so a fresh history is needed to show
                // that this launch printed it.
                Msg_Reset();
                ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 200));
                setenv(variable, program.c_str(), 1);
                const std::string deck = dir + "/d.dat";
                // The first letter of the variable picks the launcher that reads it.
                EXPECT_FALSE(variable[0] == 'K' ? Nas_RunKzwNastranDirect(deck.c_str(), requested)
                                                : Nas_RunNeNastran(deck.c_str(), requested));
                unsetenv(variable);
                EXPECT_FALSE(std::filesystem::exists(dir + "/log.txt"));
                EXPECT_TRUE(Printed("Can not find file " + program)) << variable;
                EXPECT_EQ(Job_Pending(), nullptr);
            }
        }
        Msg_Reset();
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 200));
        // NASTDIR names a folder, not a program; the launcher adds jelnast.bat, and the message
        // gives the full path.
        setenv("NASTDIR", (dir + "/nojel").c_str(), 1);
        EXPECT_FALSE(Nas_RunJelNastran((dir + "/d.dat").c_str(), requested));
        unsetenv("NASTDIR");
        EXPECT_TRUE(Printed("Can not find file " + dir + "/nojel/jelnast.bat"));
    }
    // Without the variable nothing happens and nothing is printed.
    unsetenv("KZWNAST_EXE");
    Msg_Reset();
    ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 200));
    EXPECT_FALSE(Nas_RunKzwNastranDirect((dir + "/d.dat").c_str(), true));
    // The history was created just above, so even a single printed line would show here.
    EXPECT_EQ(Msg_LineCount(), 0);
}

TEST_F(NasLaunchTest, OptionWordsSplitOnBlanksGroupQuotesAndRefuseControlCharacters)
{
    struct Case {
        const char* text;
        std::vector<std::string> words;
    };
    // Quotes group and are then dropped, even in the middle of a word: x="two words" y gives x=two
    // words and y. A pair of quotes with nothing inside is an empty word, while an empty text has
    // no words. An open quote runs to the end of the text, and a semicolon is an ordinary
    // character.
    for (const Case& c :
         {Case{"", {}}, Case{"  a  b\tc ", {"a", "b", "c"}}, Case{"x=\"two words\" y", {"x=two words", "y"}},
          Case{"\"\"", {""}}, Case{"a;rm -rf", {"a;rm", "-rf"}}, Case{"\"open end", {"open end"}}}) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> words;
        EXPECT_TRUE(Deck_SplitWords(c.text, &words));
        EXPECT_EQ(words, c.words);
    }
    // A refused text must leave the caller's list as it was, so the list starts with a word that
    // has to survive both calls. A tab counts as a blank, but a line feed or an escape character
    // refuses the whole text.
    std::vector<std::string> words = {"kept"};
    EXPECT_FALSE(Deck_SplitWords("a\nb", &words));
    EXPECT_FALSE(Deck_SplitWords("a\x1b[0m", &words));
    EXPECT_EQ(words, std::vector<std::string>{"kept"});
}

// The stand-in solver shell: a "Kzw" server of this process that records every poke and answers
// the pokes of refusedItem with a refusal.
class FakeShell {
public:
    // Filled by the server thread without a lock. Read it only after Wait, whose join makes the
    // entries visible to the test.
    std::vector<std::pair<std::string, std::string>> pokes;

    // The socket listens before the thread starts, so a client may connect as soon as this returns
    // true. On false no thread is running.
    bool Start(const std::string& refusedItem)
    {
        refused_ = refusedItem;
        std::string reason;
        if (!Ipc_PrepareFolder(&reason)) return false;
        path_ = Ipc_SocketPath("Kzw", static_cast<int32_t>(getpid()));
        listen_ = Ipc_Listen(path_, &reason);
        if (listen_ < 0) return false;
        thread_ = std::thread([this] { Serve(); });
        return true;
    }
    // Returns when the client has disconnected or a wait in Serve has run out, so call it after
    // the launch.
    void Wait()
    {
        if (thread_.joinable()) thread_.join();
    }
    ~FakeShell()
    {
        // Destroying a thread that is still joinable would end the program. The join also comes
        // before the close, because Serve uses the listening socket.
        if (thread_.joinable()) thread_.join();
        if (listen_ >= 0) close(listen_);
        if (!path_.empty()) unlink(path_.c_str());
    }

private:
    // Serves a single client and then ends. Each wait is limited to five seconds, so a client that
    // never comes or falls silent can't hang the join.
    void Serve()
    {
        // Both sockets do not block: wait for the client, then for each of its frames.
        uid_t uid = 0;
        pollfd lp{listen_, POLLIN, 0};
        if (poll(&lp, 1, 5000) != 1) return;
        const int fd = Ipc_Accept(listen_, &uid);
        if (fd < 0) return;
        std::vector<uint8_t> buf;
        uint8_t chunk[4096];
        for (;;) {
            IpcFrame f;
            // The parser gives one of two codes or the number of bytes the frame took. An empty
            // buffer is treated as an incomplete frame without a call to the parser.
            const int64_t used = buf.empty() ? IPC_PARSE_MORE : IpcFrame_Parse(buf.data(), buf.size(), &f);
            if (used == IPC_PARSE_BAD) break;
            if (used == IPC_PARSE_MORE) {
                pollfd rp{fd, POLLIN, 0};
                if (poll(&rp, 1, 5000) != 1) break;
                const ssize_t n = read(fd, chunk, sizeof chunk);
                if (n <= 0) break;
                // A read may bring part of a frame or several at once. Bytes collect here and only
                // whole frames are taken off the front.
                buf.insert(buf.end(), chunk, chunk + n);
                continue;
            }
            uint32_t status = IPC_STATUS_OK;
            // The type and the poke's text are copied out before the erase below shifts the buffer
            // they were parsed from.
            const uint32_t tx = f.transaction;
            if (tx == IPC_TX_POKE) {
                const std::string item = f.item;
                pokes.emplace_back(item, std::string(reinterpret_cast<const char*>(f.data), f.dataSize));
                // A refused poke is still recorded, so a test can see that it was sent.
                status = item == refused_ ? IPC_STATUS_NONE : IPC_STATUS_ACK;
            }
            buf.erase(buf.begin(), buf.begin() + used);
            std::vector<uint8_t> answer;
            IpcFrame_EncodeAnswer(status, nullptr, 0, &answer);
            Ipc_WriteAll(fd, answer.data(), answer.size());
            // The disconnect is answered too, before the loop ends.
            if (tx == IPC_TX_DISCONNECT) break;
        }
        close(fd);
    }
    std::string refused_, path_;
    int listen_ = -1;
    std::thread thread_;
};

// Global for the same reason as the posted code: the userString hook captures nothing.
std::string g_shellIni;

class NasShellTest : public NasLaunchTest {
protected:
    void SetUp() override
    {
        NasLaunchTest::SetUp();
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
        g_shellIni = dir + "/shell.ini";
        // Solver is the start of the command sent to the shell. Server is deliberately not an
        // absolute path, so the launcher can't start a shell of its own.
        std::ofstream(g_shellIni) << "[StartProcess]\nSolver=kzwsolve run\nServer=shell-not-absolute\n";
        NasWriterHooks hooks{};
        hooks.userString = [](int32_t key, char* out) {
            if (key != 23317) return false;  // WKXINI
            // 260 is taken as the size of the caller's buffer, with its closing zero.
            std::snprintf(out, 260, "%s", g_shellIni.c_str());
            return true;
        };
        Nas_InstallHooks(hooks);
        // A saved model: the shell runs the model file, so no save question comes first.
        Model_SetTitle((dir + "/bracket.mod").c_str(), false);
        Db_SetModified(false);
        deck = dir + "/my deck.dat";
        std::ofstream(deck) << "CEND\n";
    }
    void TearDown() override
    {
        Model_SetTitle("", false);
        unsetenv("XDG_RUNTIME_DIR");
        // Last, because the base class removes the folder that the title and the runtime directory
        // refer to.
        NasLaunchTest::TearDown();
    }
    std::string deck;
};

TEST_F(NasShellTest, BothRequestsGoToTheShellWithTheHandOverFile)
{
    FakeShell shell;
    ASSERT_TRUE(shell.Start(""));
    uint8_t changed = 0, handed = 0;
    EXPECT_TRUE(Nas_RunKzwNastran(deck.c_str(), (dir + "/out/job").c_str(), &changed, &handed, true, false, false));
    EXPECT_EQ(handed, 1);
    shell.Wait();
    ASSERT_EQ(shell.pokes.size(), 2u);
    EXPECT_EQ(shell.pokes[0].first, "Start");
    // The poke carries its closing zero as data, so the expected string needs one too. The output
    // path has lost nothing but its extension-free form is kept: the results name is built from it
    // further on.
    EXPECT_EQ(shell.pokes[0].second, "kzwsolve run \"" + deck + "\" out=\"" + dir + "/out/job\" scr=yes" + '\0');
    EXPECT_EQ(shell.pokes[1].first, "Restart");
    char self[260] = "";
    // The restart command is this very program with -pf and the path of the hand-over file.
    ASSERT_TRUE(Proc_ProgramPath(self, sizeof self));
    const std::string restart = shell.pokes[1].second.c_str();
    const std::string prefix = std::string(self) + " -pf ";
    ASSERT_EQ(restart.compare(0, prefix.size(), prefix), 0) << restart;
    const std::string handOver = restart.substr(prefix.size());
    struct stat st;
    ASSERT_EQ(stat(handOver.c_str(), &st), 0) << handOver;
    // Only the owner may read or write the hand-over file.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::ifstream f(handOver);
    std::vector<std::string> lines;
    for (std::string line; std::getline(f, line);) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"\"" + dir + "/bracket.mod\"", "0", "\"" + dir + "/out/job.f06\"",
                                               "\"" + deck + "\""}));
    // The launcher leaves the file for the restarted program, so the test has to delete it.
    unlink(handOver.c_str());
}

TEST_F(NasShellTest, ARefusedRequestIsReportedAndTheProgramStays)
{
    FakeShell shell;
    ASSERT_TRUE(shell.Start("Restart"));
    uint8_t changed = 0, handed = 0;
    EXPECT_FALSE(Nas_RunKzwNastran(deck.c_str(), "", &changed, &handed, true, true, false));
    // The Start request was accepted, but one refusal is enough: the job does not count as handed
    // over.
    EXPECT_EQ(handed, 0);
    shell.Wait();
    ASSERT_EQ(shell.pokes.size(), 2u);
    // Saved databases keep the scratch files; an empty output path names the deck's folder.
    EXPECT_EQ(shell.pokes[0].second.c_str(), "kzwsolve run \"" + deck + "\" out=\"" + dir + "\" scr=no");
    EXPECT_TRUE(Printed("did not take the Restart request"));
}

TEST_F(NasShellTest, UnsavedChangesAndNoToTheSaveQuestionStartNothing)
{
    // The headless answer to the save question is No.
    uint8_t changed = 1, handed = 0;
    // No shell is running here, so going past the save question would print the communication
    // message. Its absence shows that the launch stopped at the question.
    EXPECT_FALSE(Nas_RunKzwNastran(deck.c_str(), "", &changed, &handed, true, false, false));
    EXPECT_EQ(handed, 0);
    EXPECT_EQ(changed, 1);
    EXPECT_FALSE(Printed("Unable to communicate"));
}

TEST_F(NasShellTest, NoShellAndAServerLineThatIsNotAnAbsoluteProgram)
{
    uint8_t changed = 0, handed = 0;
    // With no shell listening, the launcher turns to the Server line, refuses its relative name
    // and then reports that it reached nobody.
    EXPECT_FALSE(Nas_RunKzwNastran(deck.c_str(), "", &changed, &handed, true, false, false));
    EXPECT_EQ(handed, 0);
    EXPECT_TRUE(Printed("Can not find file shell-not-absolute"));
    EXPECT_TRUE(Printed("Unable to communicate with KZW.Nastran Server."));
}

}  // namespace
