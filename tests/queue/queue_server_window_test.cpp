// The window server on the null back end, driven by posted commands and keys with a fake clock and
// process starter: the scan timer takes jobs in and shows them, the job view (split, details,
// filter), Delete and Change Priority, and the Directory, Command Lines and Options dialogs.
#include <unistd.h>

#include "platform/win/win.h"
#include "platform/win/win_backend.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_poll.h"
#include "queue/queue_client_jobs.h"
#include "queue/ui/queue_job_view.h"
#include "queue/ui/queue_server_dialogs.h"
#include "queue/ui/queue_server_window.h"
#include "queue_fixture.h"

class QueueServerWindowTest : public QueueTest {
protected:
    static inline std::vector<std::string> asked;
    HWND window = 0;

    static bool Ask(const char* text)
    {
        asked.push_back(text);
        return true;
    }
    void SetUp() override
    {
        QueueTest::SetUp();
        Win_Reset();
        asked.clear();
        WriteText(dir / "Welk.ini", "[WelkServer]\nQueDir=" + Q().string() +
                                        "\nQueTimer=5\nQueNumJob=1\n"
                                        "CmdTitle0=Nastran\nCmdCmd0=nastran %p\nCmdMaxJob0=-2\n"
                                        "CmdTitle1=Solve\nCmdCmd1=solve %p\nCmdDir1=\nCmdProg1=17\nCmdMaxJob1=3\n"
                                        "CmdTitle2=Ccx\nCmdCmd2=ccx %b\nCmdMaxJob2=4\n");
    }
    void TearDown() override
    {
        if (Queue_ServerWindow()) Win_DestroyWindow(Queue_ServerWindow());
        Win_PumpMessages();
        Queue_SetAskHook(nullptr);
        Win_Reset();
        QueueTest::TearDown();
    }
    void Open()
    {
        window = Queue_CreateServerWindow();
        ASSERT_NE(window, 0u);
        Queue_SetMessageOutput(Output);  // the boxes' texts, recorded
        Queue_SetAskHook(Ask);
    }
    void Command(int32_t id)
    {
        Win_PostMessage(window, WM_COMMAND, static_cast<WPARAM>(id), 0);
        Win_PumpMessages();
    }
    static void Field(char mnemonic, const char* text)
    {
        WinNull_InputKeystroke(static_cast<uint32_t>(mnemonic), WINKEY_ALT);
        WinNull_InputText(text);
    }
    std::vector<std::string> Items(int32_t id) const
    {
        std::vector<std::string> items;
        const HWND list = Win_GetDlgItem(window, id);
        const LRESULT n = Win_SendMessage(list, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < n; ++i) {
            char text[1200] = "";
            Win_SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            items.push_back(text);
        }
        return items;
    }
    void SelectLine(int32_t line)
    {
        const HWND list = Win_GetDlgItem(window, QUEUE_JOB_LIST);
        Win_SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(line), 0);
        Win_SendMessage(window, WM_COMMAND, MAKEWPARAM(QUEUE_JOB_LIST, LBN_SELCHANGE), static_cast<LPARAM>(list));
    }
    std::string Ini() const
    {
        std::ifstream f(dir / "Welk.ini");
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
    RECT ChildRect(int32_t id) const
    {
        RECT r = {};
        Win_GetWindowRect(Win_GetDlgItem(window, id), &r);
        return r;
    }
};

TEST_F(QueueServerWindowTest, ScanTimerTakesJobsInAndTheOperatorManagesThem)
{
    Open();
    EXPECT_TRUE(Queue_ScanTimerRunning());
    Submit("one", 2);
    Submit("two", 2);
    Win_AdvanceClock(5000);  // one scan: both accepted, one started
    Win_PumpMessages();
    EXPECT_EQ(Items(QUEUE_JOB_LIST), (std::vector<std::string>{"A .. one (ann@ws1)", "P .. two (ann@ws1)"}));
    ASSERT_EQ(StartedJobs(), std::vector<std::string>{"one"});

    // Details of the Pending job, with its folder's files and their total.
    WriteText(Q() / "two" / "big.out", std::string(1234567, 'x'));
    SelectLine(1);
    const std::vector<std::string> details = Items(QUEUE_DETAILS_LIST);
    ASSERT_GE(details.size(), 17u);
    EXPECT_EQ(details[0], "Status: Pending");
    EXPECT_EQ(details[1], "Submitted By: ann@ws1");
    EXPECT_EQ(details[4], "Command Line: Ccx");
    EXPECT_EQ(details[6], "Priority: Normal");
    EXPECT_EQ(details[11], "Started:  ");
    EXPECT_EQ(details[14], "Files:");
    EXPECT_TRUE(std::count(details.begin(), details.end(), "  big.out (1,234,567 Bytes)") == 1);
    EXPECT_EQ(details.back(),
              "Total Size: " + Queue_Thousands(1234567 + 12 + std::filesystem::file_size(Q() / "two" / "two.job")) +
                  " Bytes");

    // Delete and Change Priority refuse the Active job; the Pending one gets High, then goes.
    SelectLine(0);
    Command(1300);
    Command(1301);
    EXPECT_EQ(messages, (std::vector<std::string>{"Unable to delete Active Jobs.",
                                                  "Priority can only be changed on pending jobs."}));
    SelectLine(1);
    WinNull_InputKeystroke('H', WINKEY_ALT);
    WinNull_InputKeystroke(VK_RETURN, 0);
    Command(1301);
    EXPECT_EQ(Job("two")->priority, PRIO_HIGH);
    EXPECT_EQ(Queue_ServerSelectedJob() >= 0 ? std::string(Queue_Server()->jobs[Queue_ServerSelectedJob()].name) : "",
              "two");
    Command(1300);
    EXPECT_EQ(asked, std::vector<std::string>{"Ok to Delete Job two ?"});
    EXPECT_EQ(Job("two"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(Q() / "two"));
    EXPECT_EQ(Items(QUEUE_JOB_LIST), std::vector<std::string>{"A .. one (ann@ws1)"});
    messages.clear();
    Win_SendMessage(Win_GetDlgItem(window, QUEUE_JOB_LIST), LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    Command(1300);
    EXPECT_EQ(messages, std::vector<std::string>{"You must select a job from the list before you can retrieve it."});

    // Pause stops the scans and the Status menu shows it; Start resumes them.
    Command(1001);
    const HMENU status = Win_GetSubMenu(Win_GetMenu(window), 0);
    Win_SendMessage(window, WM_INITMENUPOPUP, status, 0);
    EXPECT_EQ(Win_GetMenuState(status, 1001, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(Win_GetMenuState(status, 1000, MF_BYCOMMAND) & MF_CHECKED, 0);
    Submit("three", 2);
    Win_AdvanceClock(5000);
    Win_PumpMessages();
    EXPECT_EQ(Job("three"), nullptr);
    Command(1000);  // Start
    Win_AdvanceClock(5000);
    Win_PumpMessages();
    EXPECT_NE(Job("three"), nullptr);
    Command(1002);
    EXPECT_EQ(Queue_ServerWindow(), 0u);
}

TEST_F(QueueServerWindowTest, JobViewSplitFilterAndUnlistableFolder)
{
    Open();
    // A 40-pixel window leaves the job list 10 pixels; a drag to x = 0 sets the split to 1 / W.
    Win_MoveWindow(window, 0, 0, 40, 300, false);
    Win_SendMessage(window, WM_SIZE, 0, MAKELPARAM(40, 300));
    EXPECT_EQ(ChildRect(QUEUE_JOB_LIST).right - ChildRect(QUEUE_JOB_LIST).left, 10);
    Win_MoveWindow(window, 0, 0, 400, 300, false);
    Win_SendMessage(window, WM_SIZE, 0, MAKELPARAM(400, 300));
    const int32_t line = Queue_JobListWidth(400) + 10;
    Win_SendMessage(window, WM_LBUTTONDOWN, 0, MAKELPARAM(line + 3, 50));
    EXPECT_EQ(Win_GetCapture(), window);
    Win_SendMessage(window, WM_MOUSEMOVE, 0, MAKELPARAM(0, 50));
    Win_SendMessage(window, WM_LBUTTONUP, 0, MAKELPARAM(0, 50));
    EXPECT_DOUBLE_EQ(Queue_View()->split, 1.0 / 400);
    EXPECT_EQ(Win_GetCapture(), 0u);
    EXPECT_EQ(ChildRect(QUEUE_JOB_LIST).right - ChildRect(QUEUE_JOB_LIST).left, 10);

    // A record of an unknown status shows R under All but not under Retrieved; its folder is
    // gone, so its details list no files.
    JobRecord& odd = Queue_Server()->jobs[0];
    odd = JobRecord{};
    std::snprintf(odd.name, sizeof odd.name, "odd");
    std::snprintf(odd.user, sizeof odd.user, "bo");
    std::snprintf(odd.client, sizeof odd.client, "ws2");
    std::snprintf(odd.command, sizeof odd.command, "1");
    odd.status = 3;
    odd.priority = 3;
    Queue_FillServerList();
    EXPECT_EQ(Items(QUEUE_JOB_LIST), std::vector<std::string>{"R .. odd (bo@ws2)"});
    SelectLine(0);
    const std::vector<std::string> details = Items(QUEUE_DETAILS_LIST);
    ASSERT_GE(details.size(), 2u);
    EXPECT_EQ(details[0], "Status: Retrieved");
    EXPECT_EQ(details[6], "Priority: Overnight");
    EXPECT_EQ(details[details.size() - 2], "Files:");
    EXPECT_EQ(details.back(), "Total Size: 0 Bytes");
    Queue_ViewCommand(1204);
    Queue_FillServerList();
    EXPECT_TRUE(Items(QUEUE_JOB_LIST).empty());
    const HMENU view = Win_GetSubMenu(Win_GetMenu(window), 2);
    Win_SendMessage(window, WM_INITMENUPOPUP, view, 0);
    EXPECT_EQ(Win_GetMenuState(view, 1204, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(Win_GetMenuState(view, 1200, MF_BYCOMMAND) & MF_CHECKED, 0);
}

TEST_F(QueueServerWindowTest, OptionsTakeOvernightTimesAndRefuseTimesOfNoDay)
{
    struct Case {
        const char* begins;
        const char* ends;
        bool taken;
        int32_t start, end;
    } cases[] = {{"17:30", "07:00", true, 1730, 700},
                 {"0:00", "07:00", false, 0, 0},
                 {"25:99", "07:00", false, 0, 0},
                 {"12:75", "13:00", false, 0, 0},
                 {"8:00", "1700", true, 800, 1700}};
    Open();
    for (const Case& c : cases) {
        messages.clear();
        Queue_ReadServerSettings();
        Queue_Server()->queOvStart = 0;
        Queue_WriteServerSettings();
        WinNull_InputKeystroke('V', WINKEY_ALT);  // Run Overnight
        Field('B', c.begins);
        Field('E', c.ends);
        Field('J', "3");
        WinNull_InputKeystroke(VK_RETURN, 0);
        if (!c.taken) WinNull_InputKeystroke(VK_ESCAPE, 0);
        Command(1102);
        if (c.taken) {
            EXPECT_TRUE(messages.empty()) << c.begins;
            EXPECT_TRUE(Has(Ini(), "QueOvStart=" + std::to_string(c.start) + "\n")) << c.begins;
            EXPECT_TRUE(Has(Ini(), "QueOvEnd=" + std::to_string(c.end) + "\n")) << c.begins;
            EXPECT_TRUE(Has(Ini(), "QueNumJob=3\n")) << c.begins;
        } else {
            EXPECT_EQ(messages, std::vector<std::string>{"Invalid Time. Set Time in Format HH:MM (like 17:30), "
                                                         "between 0:00 and 23:59"})
                << c.begins;
            EXPECT_TRUE(Has(Ini(), "QueOvStart=0\n")) << c.begins;
            EXPECT_EQ(Queue_Server()->queOvStart, 0) << c.begins;  // Cancel read the file again
        }
    }
    // Run Anytime clears the window; an interval out of range keeps the dialog open.
    messages.clear();
    WinNull_InputKeystroke('A', WINKEY_ALT);
    Field('I', "0");
    WinNull_InputKeystroke(VK_RETURN, 0);
    Field('I', "30");
    WinNull_InputKeystroke(VK_RETURN, 0);
    Command(1102);
    EXPECT_EQ(messages, std::vector<std::string>{"Specified Value 0 is not within Allowable Range ( 1 to 3600 )."});
    EXPECT_TRUE(Has(Ini(), "QueOvStart=0\n"));
    EXPECT_TRUE(Has(Ini(), "QueTimer=30\n"));
}

TEST_F(QueueServerWindowTest, CommandLinesDialogStoresLinksAndDeletes)
{
    Open();
    // Linking line 2 to line 0, itself linked to line 1, is refused: line 2 keeps its limit.
    WinNull_InputKeystroke('S', WINKEY_ALT);  // the list of command lines
    WinNull_InputKeystroke(VK_END, 0);
    WinNull_InputKeystroke('L', WINKEY_ALT);  // Link To
    WinNull_InputKeystroke(VK_TAB, 0);
    WinNull_InputKeystroke(VK_HOME, 0);
    WinNull_InputKeystroke('U', WINKEY_ALT);  // Update
    WinNull_InputKeystroke(VK_RETURN, 0);
    Command(1101);
    EXPECT_EQ(messages, std::vector<std::string>{"Unable to link to another linked command line."});
    EXPECT_TRUE(Has(Ini(), "CmdMaxJob2=4\n"));

    // Fields edited without Update are not stored by OK; New stores them into the first free line.
    messages.clear();
    Field('T', "Changed");
    WinNull_InputKeystroke(VK_RETURN, 0);
    Command(1101);
    EXPECT_TRUE(Has(Ini(), "CmdTitle0=Nastran\n"));
    Field('T', "Marc");
    Field('C', "marc -j %b");
    WinNull_InputKeystroke('M', WINKEY_ALT);
    WinNull_InputKeystroke(VK_TAB, 0);
    WinNull_InputText("0");
    WinNull_InputKeystroke('N', WINKEY_ALT);  // refused: a limit of 0
    WinNull_InputKeystroke('M', WINKEY_ALT);
    WinNull_InputKeystroke(VK_TAB, 0);
    WinNull_InputText("2");
    WinNull_InputKeystroke('N', WINKEY_ALT);
    WinNull_InputKeystroke(VK_RETURN, 0);
    Command(1101);
    EXPECT_EQ(messages, std::vector<std::string>{"Specified Value 0 is not within Allowable Range ( 1 to 300 )."});
    EXPECT_TRUE(Has(Ini(), "CmdTitle3=Marc\nCmdCmd3=marc -j %b\nCmdDir3=\nCmdProg3=0\nCmdMaxJob3=2\n")) << Ini();

    // Deleting line 0 of the lines moves the others up with everything they hold.
    WinNull_InputKeystroke('S', WINKEY_ALT);
    WinNull_InputKeystroke(VK_HOME, 0);
    WinNull_InputKeystroke('D', WINKEY_ALT);
    WinNull_InputKeystroke(VK_RETURN, 0);
    Command(1101);
    EXPECT_TRUE(Has(Ini(), "CmdTitle0=Solve\nCmdCmd0=solve %p\nCmdDir0=\nCmdProg0=17\nCmdMaxJob0=3\n")) << Ini();
    EXPECT_TRUE(Has(Ini(), "CmdTitle1=Ccx\nCmdCmd1=ccx %b\nCmdDir1=\nCmdProg1=0\nCmdMaxJob1=4\n")) << Ini();
    EXPECT_TRUE(Has(Ini(), "CmdTitle2=Marc\n"));
    EXPECT_FALSE(Has(Ini(), "CmdTitle3="));

    // Cancel throws every change of the dialog away.
    WinNull_InputKeystroke('S', WINKEY_ALT);
    WinNull_InputKeystroke(VK_HOME, 0);
    WinNull_InputKeystroke('D', WINKEY_ALT);
    WinNull_InputKeystroke(VK_ESCAPE, 0);
    Command(1101);
    EXPECT_STREQ(Queue_Server()->lines[0].title, "Solve");
}

TEST_F(QueueServerWindowTest, LinksKeepTheirLineWhenAnEarlierLineIsDeleted)
{
    Queue_ReadServerSettings();
    QueueCommandLine* l = Queue_Server()->lines;
    l[2].maxJob = -2;  // line 2 counts against line 1
    l[3] = l[1];
    std::snprintf(l[3].title, sizeof l[3].title, "Linked to Nastran");
    l[3].maxJob = -1;  // against line 0
    Queue_DeleteCommandLine(0);
    EXPECT_EQ(l[0].maxJob, 3);   // Solve
    EXPECT_EQ(l[1].maxJob, -1);  // Ccx: still Solve, now line 0
    EXPECT_EQ(l[2].maxJob, 0);   // its line is gone: a limit of 1
}

TEST_F(QueueServerWindowTest, DirectoryMustTakeANewFile)
{
    Open();
    const std::filesystem::path other = dir / "other";
    std::filesystem::create_directory(other);
    Field('D', (dir / "missing").c_str());
    WinNull_InputKeystroke(VK_RETURN, 0);
    Field('D', other.c_str());
    WinNull_InputKeystroke(VK_RETURN, 0);
    Command(1100);
    EXPECT_EQ(messages, std::vector<std::string>{"Working directory is invalid or has incorrect permissions.\n\r\n"
                                                 "Press OK and Respecify."});
    EXPECT_TRUE(Has(Ini(), "QueDir=" + other.string() + "\n"));
    EXPECT_TRUE(std::filesystem::exists(other / "Welk.que"));
    EXPECT_FALSE(std::filesystem::exists(other / "zub.tmp"));
    // A "zub.tmp" that is there already is left alone.
    WriteText(other / "zub.tmp", "someone's\n");
    EXPECT_TRUE(Queue_FolderWritable(other.c_str()));
    EXPECT_TRUE(std::filesystem::exists(other / "zub.tmp"));
    EXPECT_EQ(Queue_ParseClockTime("23:59"), 2359);
    EXPECT_EQ(Queue_ParseClockTime("24:00"), -1);
}

// Browse puts the chosen folder into the field and the settings at once: OK writes it, Cancel of the
// dialog reads the old one again, and a folder that does not exist is refused by the browser.
TEST_F(QueueServerWindowTest, DirectoryBrowseTakesAFolderUntilCancel)
{
    Open();
    const std::filesystem::path chosen = std::filesystem::canonical(dir) / "chosen";
    const std::filesystem::path dropped = std::filesystem::canonical(dir) / "dropped";
    std::filesystem::create_directory(chosen);
    std::filesystem::create_directory(dropped);
    const auto browse = [](const std::filesystem::path& folder) {
        WinNull_InputKeystroke('B', WINKEY_ALT);  // Browse
        Field('F', folder.c_str());               // the browser's folder field
        WinNull_InputKeystroke(VK_RETURN, 0);
    };
    browse(chosen);
    WinNull_InputKeystroke(VK_RETURN, 0);
    Command(1100);
    EXPECT_STREQ(Queue_Server()->queDir, chosen.c_str());
    EXPECT_TRUE(Has(Ini(), "QueDir=" + chosen.string() + "\n"));
    EXPECT_TRUE(std::filesystem::exists(chosen / "Welk.que"));

    browse(dropped);
    EXPECT_EQ(Win_GetOpenMessageBox(), 0u);
    WinNull_InputKeystroke(VK_ESCAPE, 0);
    Command(1100);
    EXPECT_STREQ(Queue_Server()->queDir, chosen.c_str());
    EXPECT_FALSE(std::filesystem::exists(dropped / "Welk.que"));

    // The missing folder: the browser's box (Enter), the browser stays until Escape; OK then keeps
    // the field as it was.
    browse(dir / "missing");
    WinNull_InputKeystroke(VK_RETURN, 0);
    WinNull_InputKeystroke(VK_ESCAPE, 0);
    WinNull_InputKeystroke(VK_RETURN, 0);
    Command(1100);
    EXPECT_STREQ(Queue_Server()->queDir, chosen.c_str());
    EXPECT_TRUE(Has(Ini(), "QueDir=" + chosen.string() + "\n"));
    EXPECT_TRUE(messages.empty());
}

// The built welkserver without a display: it reads the Welk.ini beside its program file, takes the
// job in at its first scan, starts it, and ends once only its timer is left to run.
TEST_F(QueueServerWindowTest, BuiltProgramRunsHeadless)
{
    const std::filesystem::path bin = dir / "bin";
    std::filesystem::create_directory(bin);
    std::filesystem::copy_file(std::filesystem::path(TARKO_BINARY_DIR) / "queue" / "welkserver", bin / "welkserver");
    std::filesystem::permissions(bin / "welkserver", std::filesystem::perms::owner_all);
    WriteText(bin / "Welk.ini", "[WelkServer]\nQueDir=" + Q().string() +
                                    "\nQueTimer=5\nQueNumJob=1\nCmdTitle0=Shell\nCmdCmd0=/bin/cp %f copy.dat\n");
    Submit("run1", 0);
    const std::string command =
        "cd " + dir.string() + " && TARKO_HEADLESS=1 " + (bin / "welkserver").string() + " > server.out 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (int i = 0; i < 200 && !std::filesystem::exists(Q() / "run1" / "copy.dat"); ++i) usleep(10000);
    EXPECT_TRUE(std::filesystem::exists(Q() / "run1" / "copy.dat"));
    QueueFileContent* content = new QueueFileContent{};
    ASSERT_TRUE(Queue_ReadQueueFileAt((Q() / "Welk.que").c_str(), content));
    EXPECT_EQ(content->jobCount, 1);
    EXPECT_STREQ(content->jobs[0].name, "run1");
    EXPECT_NE(content->jobs[0].status, JOB_PENDING);
    delete content;
}
