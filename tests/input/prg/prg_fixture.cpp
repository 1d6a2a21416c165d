// Helpers of the program-file tests.
#include "tests/input/prg/prg_fixture.h"

#include <poll.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/win/win_backend.h"

PrgTempFolder::PrgTempFolder()
{
    char tmpl[] = "/tmp/tarko_prg_XXXXXX";
    const char* made = mkdtemp(tmpl);
    path = made != nullptr ? made : "/tmp";
}

PrgTempFolder::~PrgTempFolder()
{
    std::error_code ec;
    if (path != "/tmp") std::filesystem::remove_all(path, ec);
}

void PrgTest::SetUp()
{
    App_ResetSession();
    ASSERT_NE(getcwd(oldCwd, sizeof oldCwd), nullptr);
    ASSERT_EQ(chdir(dir.path.c_str()), 0);
    setenv("TEMP", dir.path.c_str(), 1);
}

void PrgTest::TearDown()
{
    Win_SetBackend(nullptr);  // a test that stood in for a display leaves the null back end
    App_DiscardModel();
    App_ResetSession();
    unsetenv("TEMP");
    if (chdir(oldCwd) != 0) ADD_FAILURE() << "cannot go back to " << oldCwd;
}

void PrgTest::Start(const std::vector<std::string>& words)
{
    std::vector<const char*> argv{"tarko"};
    for (const std::string& w : words) argv.push_back(w.c_str());
    ASSERT_TRUE(App_RegisterClasses());
    ASSERT_TRUE(App_InitInstance(static_cast<int32_t>(argv.size()), argv.data(), SW_SHOWMAXIMIZED));
    errorsBefore = Msg_ErrorsPrinted();
}

void PrgTest::RunUntilStopped(int32_t maxTicks)
{
    for (int32_t i = 0; i < maxTicks && Prg_Playing(); i++) {
        Win_AdvanceClock(Prg_Period());
        Win_PumpMessages();
    }
    Win_PumpMessages();
}

void PrgTest::Play(const std::string& text, int32_t maxTicks)
{
    ASSERT_TRUE(Prg_Load(1, text.c_str()));
    RunUntilStopped(maxTicks);
}

std::string PrgTest::Lines() const
{
    std::string all;
    char buf[MSG_HISTORY_RECORD_SIZE];
    for (int32_t i = 0; i <= Msg_LineCount(); i++) {  // the last line is still open
        if (Msg_ReadHistoryLine(i, buf)) {
            all += buf;
            all += "\n";
        }
    }
    return all;
}

ChildRun RunTarkoChild(const std::string& folder, const std::vector<std::string>& args)
{
    ChildRun run;
    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return run;
    const std::string program = std::string(TARKO_BINARY_DIR) + "/tarko";
    pid_t pid = fork();
    if (pid == 0) {
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        close(outPipe[0]);
        close(errPipe[0]);
        if (chdir(folder.c_str()) != 0) _exit(99);
        setenv("TARKO_HEADLESS", "1", 1);
        setenv("TEMP", folder.c_str(), 1);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(98);
    }
    close(outPipe[1]);
    close(errPipe[1]);
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    int open = 2;
    while (open > 0 && poll(fds, 2, -1) > 0) {
        for (pollfd& p : fds) {
            if (p.fd < 0 || !(p.revents & (POLLIN | POLLHUP))) continue;
            char buf[4096];
            ssize_t n = read(p.fd, buf, sizeof buf);
            if (n > 0) {
                (p.fd == outPipe[0] ? run.out : run.err).append(buf, static_cast<size_t>(n));
            } else {
                close(p.fd);
                p.fd = -1;
                open--;
            }
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream f(path, std::ios::binary);
    f << text;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}
