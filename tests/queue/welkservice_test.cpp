// The console server as a user runs it: its program file beside "Welk.ini", request files dropped
// into the queue folder, and a configured command that really runs in each job folder.
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "queue_fixture.h"

namespace {

struct Seen {
    uint8_t run1 = 0, run2 = 0;
};

pid_t StartServer(const std::string& program, const std::string& log)
{
    const pid_t pid = fork();
    if (pid == 0) {
        if (!freopen(log.c_str(), "a", stdout)) _exit(127);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

Seen Statuses(const std::filesystem::path& que)
{
    Seen s;
    QueueFileContent* c = new QueueFileContent{};
    if (Queue_ReadQueueFileAt(que.c_str(), c)) {
        for (int32_t i = 0; i < c->jobCount; ++i) {
            if (std::strcmp(c->jobs[i].name, "run1") == 0) s.run1 = c->jobs[i].status;
            if (std::strcmp(c->jobs[i].name, "run2") == 0) s.run2 = c->jobs[i].status;
        }
    }
    delete c;
    return s;
}

}  // namespace

TEST_F(QueueTest, ConsoleServerRunsTwoJobsOneAfterTheOtherInTheirFolders)
{
    const std::filesystem::path bin = dir / "bin";
    std::filesystem::create_directory(bin);
    std::filesystem::copy_file(std::string(TARKO_BINARY_DIR) + "/queue/welkservice", bin / "welkservice");
    // The configured program happens to be a shell; the server itself never uses one.
    WriteText(bin / "Welk.ini", "[WelkServer]\nQueDir=" + Q().string() +
                                    "\nQueTimer=1\nQueNumJob=2\nCmdTitle0=Shell\n"
                                    "CmdCmd0=/bin/sh -c \"sleep 1; echo done > out.txt\"\nCmdMaxJob0=1\n");
    for (const char* name : {"run1", "run2"}) Submit(name, 0);
    const std::string program = (bin / "welkservice").string(), log = (dir / "server.log").string();
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (!freopen(log.c_str(), "w", stdout)) _exit(127);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    std::vector<std::pair<uint8_t, uint8_t>> states;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < end) {
        const Seen s = Statuses(Q() / "Welk.que");
        if (states.empty() || states.back() != std::make_pair(s.run1, s.run2)) states.emplace_back(s.run1, s.run2);
        if (s.run1 == JOB_COMPLETED && s.run2 == JOB_COMPLETED) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream f(log);
    const std::string printed((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // run1 runs while run2 waits for the line's one place; then run2 runs; both end
    auto saw = [&](uint8_t a, uint8_t b) {
        for (const auto& s : states)
            if (s.first == a && s.second == b) return true;
        return false;
    };
    EXPECT_TRUE(saw(JOB_ACTIVE, JOB_PENDING)) << printed;
    EXPECT_TRUE(saw(JOB_COMPLETED, JOB_ACTIVE)) << printed;
    ASSERT_TRUE(saw(JOB_COMPLETED, JOB_COMPLETED)) << printed;
    for (const char* name : {"run1", "run2"}) {
        std::ifstream out(Q() / name / "out.txt");
        std::string line;
        std::getline(out, line);
        EXPECT_EQ(line, "done") << name;
        EXPECT_TRUE(std::filesystem::exists(Q() / name / (std::string(name) + ".dat")));
    }
    EXPECT_NE(printed.find("Job run1 started: /bin/sh."), std::string::npos) << printed;
    EXPECT_NE(printed.find("Job run2 completed (exit 0)."), std::string::npos) << printed;
}

TEST_F(QueueTest, ConsoleServerWithoutAQueueFolderSaysSoAndStops)
{
    const std::filesystem::path bin = dir / "bin";
    std::filesystem::create_directory(bin);
    std::filesystem::copy_file(std::string(TARKO_BINARY_DIR) + "/queue/welkservice", bin / "welkservice");
    WriteText(bin / "Welk.ini", "[WelkServer]\nQueDir=" + (dir / "missing").string() + "\n");
    const std::string command = (bin / "welkservice").string() + " > " + (dir / "out.txt").string();
    EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 2);
    std::ifstream f(dir / "out.txt");
    const std::string printed((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_NE(printed.find("cannot be read; the server stops."), std::string::npos) << printed;
}

// A server killed while its job runs and started again at once: the job stays Active while its
// program still runs, and becomes Completed only once the program has ended and written its
// results, so that a client never fetches them early.
TEST_F(QueueTest, ARestartedServerKeepsARunningJobActiveUntilItsProgramEnds)
{
    const std::filesystem::path bin = dir / "bin";
    std::filesystem::create_directory(bin);
    std::filesystem::copy_file(std::string(TARKO_BINARY_DIR) + "/queue/welkservice", bin / "welkservice");
    WriteText(bin / "Welk.ini", "[WelkServer]\nQueDir=" + Q().string() +
                                    "\nQueTimer=1\nQueNumJob=1\nCmdTitle0=Shell\n"
                                    "CmdCmd0=/bin/sh -c \"sleep 4; echo done > out.txt\"\nCmdMaxJob0=1\n");
    Submit("run1", 0);
    const std::string program = (bin / "welkservice").string(), log = (dir / "server.log").string();
    pid_t server = StartServer(program, log);
    ASSERT_GT(server, 0);
    const auto until = [](int seconds) { return std::chrono::steady_clock::now() + std::chrono::seconds(seconds); };
    for (auto end = until(20); std::chrono::steady_clock::now() < end;) {
        if (Statuses(Q() / "Welk.que").run1 == JOB_ACTIVE) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_EQ(Statuses(Q() / "Welk.que").run1, JOB_ACTIVE);
    kill(server, SIGKILL);
    waitpid(server, nullptr, 0);
    server = StartServer(program, log);
    ASSERT_GT(server, 0);
    bool activeWhileRunning = false, completedEarly = false, completed = false;
    for (auto end = until(30); std::chrono::steady_clock::now() < end && !completed;) {
        const bool written = std::filesystem::exists(Q() / "run1" / "out.txt");
        const uint8_t status = Statuses(Q() / "Welk.que").run1;
        if (status == JOB_ACTIVE && !written) activeWhileRunning = true;
        if (status == JOB_COMPLETED) {
            completed = true;
            completedEarly = !written;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    std::ifstream f(log);
    const std::string printed((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(activeWhileRunning) << printed;
    EXPECT_TRUE(completed) << printed;
    EXPECT_FALSE(completedEarly) << printed;
    std::ifstream out(Q() / "run1" / "out.txt");
    std::string line;
    std::getline(out, line);
    EXPECT_EQ(line, "done");
}

// Without usable settings the server stops with its reason and writes nothing anywhere; a queue
// file it cannot read is kept beside as Welk.que.bad before a new queue is written.
TEST_F(QueueTest, ConsoleServerWithoutUsableSettingsWritesNothingAndKeepsADamagedQueueFile)
{
    const struct {
        const char* label;
        const char* ini;  // null: no settings file at all
        const char* said;
    } cases[] = {
        {"no settings", nullptr, "does not exist"},
        {"empty settings", "", "sets no queue folder"},
        {"garbage settings", "\x01\x02 not a settings file \xff\n[[[\n", "sets no queue folder"},
        {"another section", "[WelkClient]\nQueDir=/tmp\n", "sets no queue folder"},
    };
    for (const auto& c : cases) {
        const std::filesystem::path bin = dir / c.label;
        std::filesystem::create_directory(bin);
        std::filesystem::copy_file(std::string(TARKO_BINARY_DIR) + "/queue/welkservice", bin / "welkservice");
        if (c.ini != nullptr) WriteText(bin / "Welk.ini", c.ini);
        const std::string command =
            "cd '" + bin.string() + "' && ./welkservice > '" + (dir / "out.txt").string() + "' 2>&1";
        EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 2) << c.label;
        std::ifstream f(dir / "out.txt");
        const std::string printed((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        EXPECT_NE(printed.find(c.said), std::string::npos) << c.label << "\n" << printed;
        std::vector<std::string> left;
        for (const auto& e : std::filesystem::directory_iterator(bin)) left.push_back(e.path().filename().string());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (c.ini != nullptr ? std::vector<std::string>{"Welk.ini", "welkservice"}
                                          : std::vector<std::string>{"welkservice"}))
            << c.label;
    }

    // A damaged queue file: kept, and a new queue written in its place; a second one is kept beside
    // the first, never over it.
    const std::filesystem::path bin = dir / "bin";
    std::filesystem::create_directory(bin);
    std::filesystem::copy_file(std::string(TARKO_BINARY_DIR) + "/queue/welkservice", bin / "welkservice");
    WriteText(bin / "Welk.ini", "[WelkServer]\nQueDir=" + Q().string() + "\nQueTimer=1\n");
    const std::string damaged[2] = {"damaged queue file, not in any layout", "a second damaged queue file"};
    for (int32_t round = 0; round < 2; ++round) {
        SCOPED_TRACE("damaged queue file " + std::to_string(round + 1));
        WriteText(Q() / "Welk.que", damaged[round]);
        const pid_t pid = StartServer((bin / "welkservice").string(), (dir / "server.log").string());
        ASSERT_GT(pid, 0);
        QueueFileContent* content = new QueueFileContent{};
        bool fresh = false;
        for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
             !fresh && std::chrono::steady_clock::now() < end;) {
            fresh = Queue_ReadQueueFileAt((Q() / "Welk.que").c_str(), content);
            if (!fresh) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        delete content;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        EXPECT_TRUE(fresh);
        std::ifstream f(dir / "server.log");
        const std::string printed((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        EXPECT_NE(printed.find("it is kept as"), std::string::npos) << printed;
    }
    const char* kept[2] = {"Welk.que.bad", "Welk.que.bad.2"};
    for (int32_t round = 0; round < 2; ++round) {
        std::ifstream bad(Q() / kept[round], std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(bad)), std::istreambuf_iterator<char>()), damaged[round])
            << kept[round];
    }
}

// Jobs whose programs fail, are killed or cannot be started, run by the console server with real
// processes: each end says how, and the job that never started stays Active.
TEST_F(QueueTest, ConsoleServerSaysHowEachJobEnded)
{
    const std::filesystem::path bin = dir / "bin";
    std::filesystem::create_directory(bin);
    std::filesystem::copy_file(std::string(TARKO_BINARY_DIR) + "/queue/welkservice", bin / "welkservice");
    WriteText(bin / "Welk.ini", "[WelkServer]\nQueDir=" + Q().string() +
                                    "\nQueTimer=1\nQueNumJob=3\n"
                                    "CmdTitle0=Fails\nCmdCmd0=/bin/sh -c \"exit 3\"\nCmdMaxJob0=1\n"
                                    "CmdTitle1=Killed\nCmdCmd1=/bin/sh -c \"kill -9 $$\"\nCmdMaxJob1=1\n"
                                    "CmdTitle2=Missing\nCmdCmd2=" + (dir / "no-such-solver").string() +
                                    " %p\nCmdMaxJob2=1\n");
    Submit("run1", 0);
    Submit("run2", 1);
    Submit("run3", 2);
    const std::string log = (dir / "server.log").string();
    const pid_t server = StartServer((bin / "welkservice").string(), log);
    ASSERT_GT(server, 0);
    std::string printed;
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
         std::chrono::steady_clock::now() < end;) {
        std::ifstream f(log);
        printed.assign((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        if (printed.find("run1 completed") != std::string::npos && printed.find("run2 completed") != std::string::npos &&
            printed.find("run3 could not be started") != std::string::npos)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // one more scan
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    std::ifstream f(log);
    printed.assign((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_NE(printed.find("Job run1 completed (exit 3)"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Job run2 completed: its program was killed by signal 9"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Job run3 could not be started"), std::string::npos) << printed;
    EXPECT_NE(printed.find("It stays Active until a FinishJob request ends it."), std::string::npos) << printed;
    QueueFileContent* c = new QueueFileContent{};
    ASSERT_TRUE(Queue_ReadQueueFileAt((Q() / "Welk.que").c_str(), c));
    std::map<std::string, uint8_t> status;
    for (int32_t i = 0; i < c->jobCount; ++i) status[c->jobs[i].name] = c->jobs[i].status;
    delete c;
    EXPECT_EQ(status["run1"], JOB_COMPLETED);
    EXPECT_EQ(status["run2"], JOB_COMPLETED);
    EXPECT_EQ(status["run3"], JOB_ACTIVE);
}
