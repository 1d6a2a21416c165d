// The client window on the null back end, driven by posted commands and keys with the server
// engine in the same test: a hand-over opens Submit prefilled, a command while a dialog is open is
// refused, the timer reads the queue and fetches the results, Retrieve and Change Priority dialogs.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/ipc/ipc_socket.h"
#include "platform/win/win.h"
#include "platform/win/win_poll.h"
#include "queue/ui/queue_client_forward.h"
#include "platform/win/win_backend.h"
#include "platform/win/win_dialog.h"
#include "queue/queue_client_jobs.h"
#include "queue/ui/queue_client_window.h"
#include "queue_fixture.h"

class QueueClientWindowTest : public QueueTest {
protected:
    static inline std::vector<std::string> notified;
    static inline std::vector<std::string> asked;
    std::filesystem::path work;
    HWND window = 0;
    std::string runtime;  // the XDG_RUNTIME_DIR the test found
    bool hadRuntime = false;

    static void Notify(const char* file) { notified.push_back(file); }
    static bool Ask(const char* text)
    {
        asked.push_back(text);
        return true;
    }

    void SetUp() override
    {
        QueueTest::SetUp();
        // A private socket folder: clients of other tests running meanwhile stay apart.
        std::filesystem::create_directory(dir / "run");
        std::filesystem::permissions(dir / "run", std::filesystem::perms::owner_all);
        if (const char* r = std::getenv("XDG_RUNTIME_DIR")) {
            runtime = r;
            hadRuntime = true;
        }
        setenv("XDG_RUNTIME_DIR", (dir / "run").c_str(), 1);
        Win_Reset();
        notified.clear();
        asked.clear();
        work = dir / "work";
        std::filesystem::create_directory(work);
        WriteText(dir / "Welk.ini", "[WelkClient]\nActServ=0\nQueTimer=5\nFileRet=*.frd\nAutoRet=Y\n[Server 0]\n"
                                    "ServName=Local\nMethod=0\nQueDir=" +
                                        Q().string() + "\n");
        Line(0, "Nastran", "nastran %p");
        Line(1, "Solve", "solve %p");
        Queue_Server()->lines[1].prog = 17;  // for program code 16
        Queue_RefreshServerList();
    }
    void TearDown() override
    {
        if (Queue_ClientWindow()) Win_DestroyWindow(Queue_ClientWindow());
        Win_PumpMessages();
        Queue_SetNotifyHook(nullptr);
        Queue_SetAskHook(nullptr);
        Win_Reset();
        if (hadRuntime) setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        else unsetenv("XDG_RUNTIME_DIR");
        QueueTest::TearDown();
    }
    void Open(std::vector<std::string> args)
    {
        args.insert(args.begin(), "welkclient");
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        window = Queue_CreateClientWindow(static_cast<int>(argv.size()), argv.data());
        ASSERT_NE(window, 0u);
        Queue_SetMessageOutput(Output);  // the boxes' texts, recorded
        Queue_SetAskHook(Ask);
        Queue_SetNotifyHook(Notify);
        // Reading the client's settings reset the whole module state: the engine's side again.
        std::snprintf(Queue_Server()->queDir, sizeof Queue_Server()->queDir, "%s", Q().c_str());
        Line(0, "Nastran", "nastran %p");
        Line(1, "Solve", "solve %p");
        Queue_Server()->lines[1].prog = 17;
    }
    void Command(int32_t id)
    {
        Win_PostMessage(window, WM_COMMAND, static_cast<WPARAM>(id), 0);
        Win_PumpMessages();
    }
    HWND List() const { return Win_GetDlgItem(window, 100); }
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        const LRESULT n = Win_SendMessage(List(), LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < n; ++i) {
            char text[512] = "";
            Win_SendMessage(List(), LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            lines.push_back(text);
        }
        return lines;
    }
    void SelectLine(int32_t line)
    {
        Win_SendMessage(List(), LB_SETCURSEL, static_cast<WPARAM>(line), 0);
        Win_SendMessage(window, WM_COMMAND, MAKEWPARAM(100, LBN_SELCHANGE), static_cast<LPARAM>(List()));
    }
    void SelectJob(const std::string& name)
    {
        const std::vector<std::string> lines = Lines();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(" .. " + name + " (") == 1) SelectLine(static_cast<int32_t>(i));
    }
    std::string Title() const
    {
        char text[256] = "";
        Win_GetWindowText(window, text, sizeof text);
        return text;
    }
    static std::string Me()
    {
        char user[100], host[100];
        Queue_UserIdentity(user, sizeof user, host, sizeof host);
        return std::string(user) + "@" + host;
    }
};

TEST_F(QueueClientWindowTest, HandOverSubmitsThenTheTimerFetchesAndNotifies)
{
    WriteText(work / "plate.inp", "*HEADING\n");
    const std::string deck = (work / "plate.inp").string();
    // While Submit is open a second command is refused; then Enter confirms the prefilled form.
    Open({"7", "16", deck});
    WinNull_InputMessage(window, WM_COMMAND, 1004, 0);
    WinNull_InputKeystroke(VK_RETURN, 0);
    Win_PumpMessages();
    EXPECT_EQ(messages,
              std::vector<std::string>{"Unable to execute a command while another command is still running."});
    JobRequest r;
    ASSERT_TRUE(Queue_ReadRequest((Q() / "plate.job").c_str(), &r));
    EXPECT_STREQ(r.jobname, "plate");
    EXPECT_STREQ(r.command, "1");  // the line whose program is the handed-over code + 1
    EXPECT_STREQ(r.retrieve, "Y");
    EXPECT_TRUE(Queue_ClientSession()->notifyPending);
    EXPECT_FALSE(Queue_ClientSession()->startedForMain);

    Queue_ScanJobFiles();
    WriteText(Q() / "plate" / "plate.frd", "results\n");
    WriteText(Q() / "plate" / "plate.dat", "printed\n");
    running.clear();
    Queue_ScanJobFiles();
    ASSERT_EQ(StatusOf("plate"), JOB_COMPLETED);
    Win_AdvanceClock(5000);  // one tick of the status timer
    Win_PumpMessages();
    EXPECT_TRUE(std::filesystem::exists(work / "plate.frd"));
    EXPECT_FALSE(std::filesystem::exists(work / "plate.dat"));
    EXPECT_EQ(notified, std::vector<std::string>{deck});
    EXPECT_EQ(Lines(), std::vector<std::string>{"R .. plate (" + Me() + ")"});
    Queue_ScanJobFiles();
    EXPECT_EQ(StatusOf("plate"), JOB_RETRIEVED);
}

TEST_F(QueueClientWindowTest, RetrieveAndPriorityDialogsOnTheSelectedJob)
{
    Open({});
    EXPECT_EQ(Title(), "Welk Client");
    for (const char* name : {"one", "two"}) {
        WriteText(work / (std::string(name) + ".nas"), "deck\n");
        QueueSubmitForm f = {};
        std::snprintf(f.jobname, sizeof f.jobname, "%s", name);
        std::snprintf(f.filename, sizeof f.filename, "%s", (work / (std::string(name) + ".nas")).c_str());
        f.priority = PRIO_NORMAL;
        ASSERT_TRUE(Queue_SubmitJob(&f));
        now += 1;
        Queue_ScanJobFiles();
    }
    Command(1206);  // Refresh
    ASSERT_EQ(Lines(), (std::vector<std::string>{"A .. one (" + Me() + ")", "P .. two (" + Me() + ")"}));
    SelectLine(1);
    EXPECT_EQ(Title(), "P:two-Welk Client");
    {
        // The details list the job folder through the transfer layer: the deck and the request.
        std::vector<std::string> details;
        const HWND list = Win_GetDlgItem(window, 101);
        for (LRESULT i = 0; i < Win_SendMessage(list, LB_GETCOUNT, 0, 0); ++i) {
            char text[1200] = "";
            Win_SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            details.push_back(text);
        }
        ASSERT_GE(details.size(), 17u);
        EXPECT_EQ(details[0], "Status: Pending");
        EXPECT_EQ(details[4], "Command Line: Nastran");
        EXPECT_EQ(std::count(details.begin(), details.end(), "  two.nas (5 Bytes)"), 1);
        EXPECT_EQ(details.back(), "Total Size: " + std::to_string(5 + std::filesystem::file_size(Q() / "two" / "two.job")) +
                                      " Bytes");
    }
    Command(1203);  // View Completed: the title still names the Pending job
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(Title(), "P:two-Welk Client");
    Command(1200);

    // Change Priority: refused on the Active job before any dialog; on the Pending one, High.
    messages.clear();
    SelectLine(0);
    Command(1301);
    EXPECT_EQ(messages, std::vector<std::string>{"Priority can only be changed on pending jobs."});
    SelectLine(1);
    WinNull_InputChar('h');
    WinNull_InputKeystroke(VK_RETURN, 0);
    Command(1301);
    JobRequest r;
    ASSERT_TRUE(Queue_ReadRequest((Q() / "two.job").c_str(), &r));
    EXPECT_STREQ(r.priorityJob, "1");
    Queue_ScanJobFiles();
    EXPECT_EQ(Job("two")->priority, PRIO_HIGH);

    // Retrieve: the dialog proposes the deck's folder and the configured patterns.
    WriteText(Q() / "one" / "one.frd", "r\n");
    WriteText(Q() / "one" / "one.log", "l\n");
    running.clear();
    now += 5;
    Queue_ScanJobFiles();
    Command(1206);
    SelectJob("one");
    WinNull_InputKeystroke(VK_RETURN, 0);
    Command(1004);
    EXPECT_TRUE(std::filesystem::exists(work / "one.frd"));
    EXPECT_FALSE(std::filesystem::exists(work / "one.log"));
    EXPECT_TRUE(std::filesystem::exists(Q() / "one.job"));

    Command(1002);  // Exit
    EXPECT_EQ(Queue_ClientWindow(), 0u);
}

extern char** environ;

// A second welkclient started while the window runs: it hands its command line over and ends.
static int RunSecondClient(const std::vector<std::string>& args)
{
    std::vector<std::string> all = {std::string(TARKO_BINARY_DIR) + "/queue/welkclient"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    setenv("TARKO_HEADLESS", "1", 1);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    for (int i = 0; i < 400; ++i) {
        Win_ServicePollSources(10);  // the first client answers from its message loop
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

TEST_F(QueueClientWindowTest, SecondClientForwardsItsCommandLineToTheFirst)
{
    WriteText(work / "deck one.nas", "deck\n");
    const std::string deck = (work / "deck one.nas").string();
    Open({});
    ASSERT_EQ(RunSecondClient({"0", "1", deck}), 0);
    WinNull_InputKeystroke(VK_RETURN, 0);
    Win_PumpMessages();
    JobRequest r;
    ASSERT_TRUE(Queue_ReadRequest((Q() / "deck one.job").c_str(), &r));
    EXPECT_EQ(std::string(r.clientFile), deck);

    // Texts the window does not take: fewer than two blanks, and one longer than the buffer.
    const UINT msg = Queue_CommandLineMessage();
    for (const std::string& text : {std::string("0 x.nas"), "0 1 " + std::string(700, 'a')}) {
        for (size_t i = 0; i <= text.size(); ++i)
            Win_SendMessage(window, msg, i, i < text.size() ? static_cast<LPARAM>(text[i]) : 0);
        EXPECT_FALSE(Queue_ClientSession()->startedForMain) << text.size();
    }
    int32_t handle = 0, code = 0;
    char file[260];
    ASSERT_TRUE(Queue_ParseHandOver("12 16 \"/a b/c.inp\"", &handle, &code, file, sizeof file));
    EXPECT_EQ(handle, 12);
    EXPECT_EQ(code, 16);
    EXPECT_STREQ(file, "/a b/c.inp");

    // Another user's program is refused: nothing reaches the window.
    Ipc_SetPeerUidHookForTest(static_cast<int64_t>(getuid()) + 1);
    RunSecondClient({"0", "1", deck});
    Ipc_SetPeerUidHookForTest(-1);
    Win_PumpMessages();
    EXPECT_FALSE(Queue_ClientSession()->startedForMain);
}

TEST_F(QueueClientWindowTest, OptionsDialogStoresAndWritesTheSettings)
{
    Open({});
    // An interval out of range keeps the dialog open; Escape then throws the edits away.
    WinNull_InputKeystroke('I', WINKEY_ALT);  // to the interval's field
    WinNull_InputText("0");
    WinNull_InputKeystroke(VK_RETURN, 0);
    WinNull_InputKeystroke(VK_ESCAPE, 0);
    Command(1102);
    EXPECT_EQ(messages, std::vector<std::string>{"Job Status Interval must be 1 to 3600 seconds."});
    EXPECT_EQ(Queue_Client()->queTimer, 5);
    WinNull_InputKeystroke('I', WINKEY_ALT);
    WinNull_InputText("12");
    WinNull_InputKeystroke(VK_RETURN, 0);
    Command(1102);
    EXPECT_EQ(Queue_Client()->queTimer, 12);
    std::ifstream f(dir / "Welk.ini");
    const std::string ini((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_NE(ini.find("QueTimer=12"), std::string::npos) << ini;
    EXPECT_NE(ini.find("FileRet=*.frd"), std::string::npos) << ini;
}

TEST_F(QueueClientWindowTest, ServersDialogDefinesANewServerAndWritesIt)
{
    Open({});
    const std::string folder = (dir / "q2").string();
    for (const char* name : {"LOCAL", "Second"}) {
        WinNull_InputKeystroke('N', WINKEY_ALT);  // New...
        WinNull_InputKeystroke('S', WINKEY_ALT);  // its Server Name field
        WinNull_InputText(name);
        WinNull_InputKeystroke(VK_RETURN, 0);
        if (name[0] == 'L') WinNull_InputKeystroke(VK_ESCAPE, 0);  // refused: the dialog stays open
    }
    WinNull_InputKeystroke('W', WINKEY_ALT);
    WinNull_InputText(folder.c_str());
    WinNull_InputKeystroke(VK_RETURN, 0);
    Command(1100);
    EXPECT_EQ(messages, std::vector<std::string>{"Server name is already defined. Choose another name."});
    EXPECT_EQ(Queue_Client()->actServ, 1);
    EXPECT_STREQ(Queue_Client()->servers[1].name, "Second");
    EXPECT_EQ(std::string(Queue_Client()->servers[1].queDir), folder);
    std::ifstream f(dir / "Welk.ini");
    const std::string ini((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_NE(ini.find("[Server 1]\nServName=Second"), std::string::npos) << ini;
}

// Browse... of the Servers dialog puts the chosen folder into Working Directory, stored by OK; a
// folder browsed and then cancelled in the browser leaves the field as it was.
TEST_F(QueueClientWindowTest, ServersBrowsePutsTheChosenFolderIntoWorkingDirectory)
{
    Open({});
    const std::filesystem::path chosen = std::filesystem::canonical(dir) / "shared";
    std::filesystem::create_directory(chosen);
    WinNull_InputKeystroke('B', WINKEY_ALT);  // Browse...
    WinNull_InputKeystroke('F', WINKEY_ALT);  // the browser's folder field
    WinNull_InputText(chosen.c_str());
    WinNull_InputKeystroke(VK_RETURN, 0);
    WinNull_InputKeystroke(VK_RETURN, 0);  // OK of Servers
    Command(1100);
    EXPECT_EQ(std::string(Queue_Client()->servers[0].queDir), chosen.string());
    std::ifstream f(dir / "Welk.ini");
    const std::string ini((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_NE(ini.find("QueDir=" + chosen.string() + "\n"), std::string::npos) << ini;

    WinNull_InputKeystroke('B', WINKEY_ALT);
    WinNull_InputKeystroke('F', WINKEY_ALT);
    WinNull_InputText(Q().c_str());
    WinNull_InputKeystroke(VK_ESCAPE, 0);  // the browser cancelled
    WinNull_InputKeystroke(VK_RETURN, 0);  // OK of Servers stores the field as it was
    Command(1100);
    EXPECT_EQ(std::string(Queue_Client()->servers[0].queDir), chosen.string());
}
