// The queue end to end: tarko analyses the cantilever headless from a program file and hands the
// ABAQUS deck to its queue client; that client finds a client already running (this test, on the
// null back end, where a user presses Enter in Submit), hands the job over and ends; the console
// server runs CalculiX on the deck in the job's folder; this client fetches the results and tells
// tarko over its local channel, and tarko prints the completion line. A notice from a process
// tarko did not start is ignored.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "core/msg/strings_common.h"
#include "platform/ipc/ipc_socket.h"
#include "platform/res/res.h"
#include "platform/win/win.h"
#include "platform/win/win_backend.h"
#include "platform/win/win_poll.h"
#include "queue/queue_client_jobs.h"
#include "queue/ui/queue_client_forward.h"
#include "queue/ui/queue_client_window.h"
#include "queue_fixture.h"
#include "tests/support/fixture_model.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

void QueueE2e_Copy(const fs::path& from, const fs::path& to)
{
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    fs::permissions(to, fs::perms::owner_all);
}

// What the test started, ended on every way out of it: tarko's run is waited for, the server is
// stopped, the client window and the runtime folder variable are put back.
struct QueueE2e_Cleanup {
    std::string hadRuntime;
    bool hadRuntimeSet = false;
    pid_t server = 0;
    std::thread child;
    ~QueueE2e_Cleanup()
    {
        if (child.joinable()) child.join();
        if (server > 0) {
            kill(server, SIGKILL);
            waitpid(server, nullptr, 0);
        }
        if (Queue_ClientWindow()) Win_DestroyWindow(Queue_ClientWindow());
        Win_PumpMessages();
        Queue_SetMessageOutput(nullptr);
        Queue_SetIniPath(nullptr);
        Win_Reset();
        if (hadRuntimeSet) setenv("XDG_RUNTIME_DIR", hadRuntime.c_str(), 1);
        else unsetenv("XDG_RUNTIME_DIR");
    }
};

std::string QueueE2e_Read(const fs::path& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(QueueEndToEnd, TarkoHandsItsDeckToTheQueueAndHearsTheJobComplete)
{
    if (std::system("command -v ccx > /dev/null 2>&1") != 0) GTEST_SKIP() << "ccx not installed";
    TempFolder root;
    const fs::path base = root.path, bin = base / "bin", srv = base / "srv", q = base / "q", work = base / "work",
                   run = base / "run";
    for (const fs::path& p : {bin, srv, q, work, run}) fs::create_directory(p);
    fs::permissions(run, fs::perms::owner_all);
    TarkoRun tarko;  // filled by the thread that runs it, joined by the cleanup
    QueueE2e_Cleanup cleanup;
    cleanup.hadRuntimeSet = std::getenv("XDG_RUNTIME_DIR") != nullptr;
    if (cleanup.hadRuntimeSet) cleanup.hadRuntime = std::getenv("XDG_RUNTIME_DIR");
    setenv("XDG_RUNTIME_DIR", run.c_str(), 1);  // this test's clients and tarko meet here only

    // tarko finds its queue client beside itself; the server reads the Welk.ini beside its own file.
    QueueE2e_Copy(fs::path(TARKO_BINARY_DIR) / "tarko", bin / "tarko");
    for (const fs::directory_entry& e : fs::directory_iterator(TARKO_BINARY_DIR)) {
        const std::string ext = e.path().extension().string();
        if (e.is_regular_file() && (ext == ".so" || ext == ".HLP" || ext == ".zub"))
            fs::create_symlink(e.path(), bin / e.path().filename());  // the modules tarko loads from its folder
    }
    QueueE2e_Copy(fs::path(TARKO_BINARY_DIR) / "queue" / "welkclient", bin / "welkclient");
    QueueE2e_Copy(fs::path(TARKO_BINARY_DIR) / "queue" / "welkservice", srv / "welkservice");
    std::ofstream(srv / "Welk.ini") << "[WelkServer]\nQueDir=" << q.string()
                                    << "\nQueTimer=1\nQueNumJob=1\nCmdTitle0=CalculiX\nCmdCmd0=/usr/bin/python3 "
                                    << TARKO_SOURCE_DIR << "/tools/peers/ccx_solve.py %f\nCmdProg0=17\nCmdMaxJob0=1\n";
    {
        const std::string program = (srv / "welkservice").string();
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, (srv / "server.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_EQ(posix_spawn(&cleanup.server, argv[0], &actions, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
    }

    // This user's client, already running: results of ccx come back by themselves.
    Win_Reset();
    Queue_ResetState();
    Queue_SetIniPath((base / "Welk.ini").c_str());
    std::ofstream(base / "Welk.ini") << "[WelkClient]\nQueTimer=1\nFileRet=*.neu;*_ccx.frd\nAutoRet=Y\n[Server 0]\n"
                                        "ServName=Local\nMethod=0\nQueDir="
                                     << q.string() << "\n";
    char name[] = "welkclient";
    char* argv[] = {name, nullptr};
    const HWND window = Queue_CreateClientWindow(1, argv);
    ASSERT_NE(window, 0u);
    std::vector<std::string> boxes;
    static std::vector<std::string>* s_boxes = nullptr;
    s_boxes = &boxes;
    Queue_SetMessageOutput([](const char* text) { s_boxes->push_back(text); });

    ASSERT_EQ(BuildModelFromFixture("cantilever.txt", (work / "cantilever.mod").string()), "");
    // ABAQUS chosen in the Translate dialog; Analyze writes the deck (one static step) and hands it
    // to the queue; tarko then stays while the program it started last runs.
    std::ofstream(work / "submit.prg") << "{FTM}<@14016><SP><OK>\n<Esc>\n"
                                          "{FL}<@12002><PUSH><@14003><SP><OK><OK>\n<@14302><SP><OK>\n<Esc>\n"
                                          "#EXEC(/bin/sleep 20)\n#ECHO(handed over)\n";
    cleanup.child = std::thread([&] {
        tarko = RunBuiltProgram((bin / "tarko").string(), work.string(), {"cantilever.mod", "-P", "submit.prg"});
    });

    // The hand-over arrives: a user presses Enter in the Submit dialog it opens.
    const UINT forwarded = Queue_CommandLineMessage();
    MSG m;
    bool handed = false;
    for (int i = 0; i < 3000 && !handed; ++i) {
        Win_ServicePollSources(10);
        handed = Win_PeekMessage(&m, window, forwarded, forwarded, PM_NOREMOVE);
    }
    ASSERT_TRUE(handed);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Win_ServicePollSources(10);  // the whole line
    WinNull_InputKeystroke(VK_RETURN, 0);
    Win_PumpMessages();
    EXPECT_EQ(boxes, std::vector<std::string>{});
    EXPECT_TRUE(fs::exists(q / "cantilever" / "cantilever.inp") || fs::exists(q / "cantilever.job"));

    // Another process of this user that tarko did not start is not heard.
    std::vector<IpcServerEntry> tarkos;
    for (int i = 0; i < 100 && tarkos.empty(); ++i) {
        tarkos = Ipc_ListServers(Res_String(STR_PROGRAM_NAME));
        if (tarkos.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_EQ(tarkos.size(), 1u);
    const std::string forged = "forged.inp";
    for (size_t k = 0; k <= forged.size(); ++k) {
        const std::string item = "ANALYSIS_NOTIFY_MESSAGE," + std::to_string(k) + "," +
                                 std::to_string(k < forged.size() ? static_cast<int>(forged[k]) : 0);
        const TarkoRun poke = RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/ipctool", base.string(),
                                              {"--pid", std::to_string(tarkos[0].pid), "poke", "NOTIFY", item});
        EXPECT_NE(poke.status, 0) << item;  // refused
    }

    // The server solves the deck; the client's timer fetches the results and tells tarko.
    for (int i = 0; i < 600 && !fs::exists(work / "cantilever.neu"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        Win_AdvanceClock(1000);
        Win_PumpMessages();
    }
    EXPECT_TRUE(fs::exists(work / "cantilever.neu")) << QueueE2e_Read(srv / "server.log");
    EXPECT_TRUE(fs::exists(work / "cantilever_ccx.frd"));
    EXPECT_FALSE(Queue_ClientSession()->notifyPending);
    // tarko shows the completion in a box: the user closes it (Escape, sent as a program text).
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const TarkoRun enter =
        RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/ipctool", base.string(),
                        {"--pid", std::to_string(tarkos[0].pid), "poke", "PRG", "0", "--text", "<Esc>\n"});
    EXPECT_EQ(enter.status, 0) << enter.err;
    cleanup.child.join();
    EXPECT_EQ(tarko.status, 0) << tarko.out << tarko.err;
    EXPECT_NE(tarko.out.find("Analysis of file "), std::string::npos) << tarko.out;
    EXPECT_NE(tarko.out.find("cantilever.inp has completed."), std::string::npos) << tarko.out;
    EXPECT_EQ(tarko.out.find("forged.inp"), std::string::npos) << tarko.out;
}
