// The transfer layer against a local FTP server (pyftpdlib on the loopback interface, checked
// independently with the curl tool) and against a shared folder.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "queue/queue_client_jobs.h"
#include "queue/queue_client_view.h"
#include "queue/queue_transfer.h"
#include "queue_fixture.h"

namespace {

int FreePort()
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        return -1;
    close(s);
    return ntohs(a.sin_port);
}

bool Accepts(int port)
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(s);
    return ok;
}

std::string ReadAll(const std::filesystem::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

}  // namespace

class QueueFtpTest : public QueueTest {
protected:
    pid_t server = -1;
    int port = -1;

    void SetUp() override
    {
        QueueTest::SetUp();
        if (std::system("/usr/bin/python3 -c 'import pyftpdlib' > /dev/null 2>&1") != 0) GTEST_SKIP() << "no pyftpdlib";
        std::filesystem::create_directories(dir / "root" / "q");
        port = FreePort();
        ASSERT_GT(port, 0);
        const std::string p = std::to_string(port), root = (dir / "root").string(), log = (dir / "ftp.log").string();
        server = fork();
        ASSERT_GE(server, 0);
        if (server == 0) {
            if (!freopen(log.c_str(), "w", stdout) || !freopen(log.c_str(), "a", stderr)) _exit(127);
            execl("/usr/bin/python3", "python3", "-m", "pyftpdlib", "-i", "127.0.0.1", "-p", p.c_str(), "-d",
                  root.c_str(), "-u", "ann", "-P", "right", "-w", static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 200 && !Accepts(port); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(Accepts(port)) << ReadAll(dir / "ftp.log");
        QueueServerEntry& e = Queue_Client()->servers[0];
        std::strcpy(e.name, "ftp");
        e.method = XFER_FTP;
        std::strcpy(e.queDir, "/q");
        std::snprintf(e.ftpAddr, sizeof e.ftpAddr, "127.0.0.1:%d", port);
        std::strcpy(e.ftpUser, "ann");
        std::strcpy(e.ftpPass, "right");
    }
    void TearDown() override
    {
        Queue_ClearReconfigure();
        if (server > 0) {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
        QueueTest::TearDown();
    }
    std::string Curl(const std::string& remote)
    {
        const std::string out = (dir / "curl.out").string();
        const std::string command = "curl -s -o " + out + " ftp://ann:right@127.0.0.1:" + std::to_string(port) + remote;
        if (std::system(command.c_str()) != 0) return "FAILED";
        return ReadAll(out);
    }
};

TEST_F(QueueFtpTest, UploadDownloadListAndRefuseToReplace)
{
    WriteText(dir / "deck.dat", "line one\nline two\n");
    std::string local = (dir / "deck.dat").string(), remote = "\\q\\Run1.dat";
    ASSERT_EQ(Queue_CopyFile(local.data(), remote.data(), true, true), 1) << ReadAll(dir / "ftp.log");
    EXPECT_EQ(remote, "/q/Run1.dat");  // the caller's text is changed
    std::string stored = Curl("/q/Run1.dat");
    stored.erase(std::remove(stored.begin(), stored.end(), '\r'), stored.end());
    EXPECT_EQ(stored, "line one\nline two\n");
    // never over an existing file, and no message for that
    WriteText(dir / "other.dat", "other\n");
    std::string other = (dir / "other.dat").string();
    EXPECT_EQ(Queue_CopyFile(other.data(), remote.data(), true, true), 0);
    EXPECT_TRUE(messages.empty());
    EXPECT_NE(Curl("/q/Run1.dat").find("line one"), std::string::npos);

    // binary download, replacing; refused over an existing file when asked
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    bytes += "\r\n\n\r";
    WriteText(dir / "root" / "q" / "Run1.out", bytes);
    std::string from = "/q/Run1.out", to = (dir / "got.out").string();
    WriteText(to, "old");
    ASSERT_EQ(Queue_CopyFile(from.data(), to.data(), false, false), 1);
    EXPECT_EQ(ReadAll(to), bytes);
    EXPECT_EQ(Queue_CopyFile(from.data(), to.data(), true, false), 0);
    EXPECT_TRUE(messages.empty());

    // listings by pattern, without regard to case; an empty folder gives no handle and no message
    WriteText(dir / "root" / "q" / "Run1.LOG", "log");
    std::filesystem::create_directory(dir / "root" / "empty");
    std::string pattern = "\\q\\run1.*";
    QueueFindData d;
    QueueFindHandle h = Queue_FindFirst(pattern.data(), &d);
    ASSERT_NE(h, QUEUE_INVALID_HANDLE);
    std::set<std::string> names = {d.name};
    while (Queue_FindNext(h, &d)) names.insert(d.name);
    Queue_FindClose(h);
    EXPECT_EQ(names, (std::set<std::string>{"Run1.dat", "Run1.out", "Run1.LOG"}));
    std::string none = "/empty/*";
    EXPECT_EQ(Queue_FindFirst(none.data(), &d), QUEUE_INVALID_HANDLE);
    EXPECT_TRUE(messages.empty());
}

TEST_F(QueueFtpTest, WrongPasswordAsksForReconfigurationUntilConfirmed)
{
    std::strcpy(Queue_Client()->servers[0].ftpPass, "wrong");
    Queue_SetTimerRunning(true);
    std::string from = "/q/x", to = (dir / "x").string();
    EXPECT_EQ(Queue_CopyFile(from.data(), to.data(), false, false), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("Unable to open FTP Session. Check address, username and password.\n530", 0), 0u)
        << messages[0];
    EXPECT_EQ(messages[0].find("wrong"), std::string::npos);  // the password is never shown
    EXPECT_FALSE(Queue_TimerRunning());
    std::strcpy(Queue_Client()->servers[0].ftpPass, "right");
    EXPECT_EQ(Queue_CopyFile(from.data(), to.data(), false, false), 0);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], "You must reconfigure the FTP Options before continuing.");
    Queue_ClearReconfigure();  // the Servers dialog confirmed
    WriteText(dir / "root" / "q" / "x", "x");
    EXPECT_EQ(Queue_CopyFile(from.data(), to.data(), false, false), 1);
    EXPECT_EQ(messages.size(), 2u);
}

TEST_F(QueueTest, SharedFolderCopiesNeverReplaceAndReportNothing)
{
    QueueServerEntry& e = Queue_Client()->servers[0];
    std::strcpy(e.name, "share");
    e.method = XFER_SHARED;
    WriteText(dir / "a.job", "[WelkServer]\n");
    std::string from = (dir / "a.job").string(), to = (Q() / "a.job").string();
    EXPECT_EQ(Queue_CopyFile(from.data(), to.data(), true, true), 1);
    WriteText(dir / "a.job", "[WelkServer]\nnewer\n");
    EXPECT_EQ(Queue_CopyFile(from.data(), to.data(), true, true), 0);  // the server has not taken it yet
    EXPECT_EQ(ReadAll(to), "[WelkServer]\n");
    std::string missing = (dir / "absent" / "a.job").string();
    EXPECT_EQ(Queue_CopyFile(from.data(), missing.data(), true, true), 0);
    EXPECT_TRUE(messages.empty());
    WriteText(Q() / ".hidden.job", "");
    std::string pattern = (Q() / "*.JOB").string();
    QueueFindData d;
    QueueFindHandle h = Queue_FindFirst(pattern.data(), &d);
    ASSERT_NE(h, QUEUE_INVALID_HANDLE);
    std::map<std::string, bool> seen = {{d.name, d.hidden}};
    while (Queue_FindNext(h, &d)) seen[d.name] = d.hidden;
    Queue_FindClose(h);
    EXPECT_EQ(seen, (std::map<std::string, bool>{{"a.job", false}, {".hidden.job", true}}));
}

TEST_F(QueueFtpTest, ClientSubmitsAndFetchesResultsOverFtp)
{
    const std::filesystem::path q = dir / "root" / "q", work = dir / "work";
    std::filesystem::create_directory(work);
    std::snprintf(Queue_Server()->queDir, sizeof Queue_Server()->queDir, "%s", q.c_str());
    std::snprintf(Queue_Client()->fileRet, sizeof Queue_Client()->fileRet, "*.f06;*.op2");
    Queue_ResetClientSession();
    QueueCommandLine& l = Queue_Server()->lines[0];
    std::snprintf(l.title, sizeof l.title, "Solve");
    std::snprintf(l.command, sizeof l.command, "solve %%p");
    Queue_RefreshServerList();
    ASSERT_TRUE(Queue_ClientReadQueue(true)) << ReadAll(dir / "ftp.log");
    WriteText(work / "Deck.nas", "deck\n");
    QueueSubmitForm f = {};
    std::strcpy(f.jobname, "Deck");
    std::snprintf(f.filename, sizeof f.filename, "%s", (work / "Deck.nas").c_str());
    f.priority = PRIO_NORMAL;
    f.retrieve = true;
    ASSERT_TRUE(Queue_SubmitJob(&f)) << ReadAll(dir / "ftp.log");
    EXPECT_EQ(ReadAll(q / "Deck.nas"), "deck\n");
    Queue_ScanJobFiles();
    ASSERT_EQ(StatusOf("Deck"), JOB_ACTIVE);
    for (const char* name : {"Deck.f06", "Deck.op2", "Deck.log"}) WriteText(q / "Deck" / name, name);
    running.clear();
    now += 5;
    Queue_ScanJobFiles();
    ASSERT_TRUE(Queue_ClientReadQueue(true));
    Queue_AutoRetrieve();
    EXPECT_EQ(ReadAll(work / "Deck.f06"), "Deck.f06");
    EXPECT_EQ(ReadAll(work / "Deck.op2"), "Deck.op2");
    EXPECT_FALSE(std::filesystem::exists(work / "Deck.log"));
    EXPECT_FALSE(std::filesystem::exists(work / "Deck.job"));
    Queue_ScanJobFiles();
    EXPECT_EQ(StatusOf("Deck"), JOB_RETRIEVED);
}
