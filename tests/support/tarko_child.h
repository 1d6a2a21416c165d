// Running the built program in tests: a temporary folder of its own, and tarko started as a child
// process in it without a display, with its standard output, standard error and exit status.
#pragma once
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// A new empty folder in the temporary folder (TMPDIR, else /tmp), removed with everything in it
// by the destructor.
struct TempFolder {
    std::string path;
    TempFolder()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string tmpl = std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/tarko_test_XXXXXX";
        const char* made = mkdtemp(tmpl.data());
        if (made == nullptr) {
            // A test that cannot make its own folder must not write anywhere else.
            std::fprintf(stderr, "cannot make a test folder %s\n", tmpl.c_str());
            std::abort();
        }
        path = made;
    }
    ~TempFolder()
    {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string File(const std::string& name) const { return path + "/" + name; }
};

// An environment variable set for the life of the object, then put back as it was (or removed).
struct ScopedEnv {
    std::string name, old;
    bool had = false;
    ScopedEnv(const char* variable, const std::string& value) : name(variable)
    {
        const char* v = std::getenv(variable);
        had = v != nullptr;
        if (had) old = v;
        setenv(variable, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (had) setenv(name.c_str(), old.c_str(), 1);
        else unsetenv(name.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
};

struct TarkoRun {
    int status = -1;  // exit status, or 128 + signal
    std::string out;
    std::string err;
};

// What a run may add: variables of its environment, a signal sent once its standard output holds
// a text (a request to end in the middle of its work), and a limit after which it is killed, so
// that a program that hangs fails its test instead of stalling it.
struct TarkoRunOptions {
    std::vector<std::pair<std::string, std::string>> env;
    std::string signalWhen;  // sent when standard output first contains this text
    int signal = 0;
    int limitSeconds = 300;  // then SIGKILL: the status becomes 128 + 9
};

// Runs a built program (path) with args in folder, headless, with TEMP and TMPDIR set to temp (or
// folder), so that what the program puts in its temporary folder goes with the test's folder.
inline TarkoRun RunBuiltProgram(const std::string& program, const std::string& folder,
                                const std::vector<std::string>& args, const std::string& temp = "",
                                const TarkoRunOptions& options = {})
{
    TarkoRun run;
    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return run;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        close(outPipe[0]);
        close(errPipe[0]);
        if (chdir(folder.c_str()) != 0) _exit(99);
        setenv("TARKO_HEADLESS", "1", 1);
        setenv("TEMP", (temp.empty() ? folder : temp).c_str(), 1);
        setenv("TMPDIR", (temp.empty() ? folder : temp).c_str(), 1);
        // A settings file found nowhere else goes to the run's folder, not the user's.
        setenv("XDG_CONFIG_HOME", (folder + "/.config").c_str(), 0);
        for (const auto& [name, value] : options.env) setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(98);
    }
    close(outPipe[1]);
    close(errPipe[1]);
    // Read both pipes until both are closed, so neither can fill up and stall the child.
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    int open = 2;
    bool signalled = false, killed = false;
    const time_t deadline = time(nullptr) + options.limitSeconds;
    while (open > 0) {
        if (!killed && time(nullptr) >= deadline) {
            kill(pid, SIGKILL);
            killed = true;
        }
        if (poll(fds, 2, 1000) < 0) break;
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
        if (options.signal != 0 && !signalled && run.out.find(options.signalWhen) != std::string::npos) {
            kill(pid, options.signal);
            signalled = true;
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

// Runs TARKO_BINARY_DIR/tarko with args in folder, headless, with TEMP set to temp (or folder).
inline TarkoRun RunTarko(const std::string& folder, const std::vector<std::string>& args, const std::string& temp = "",
                         const TarkoRunOptions& options = {})
{
    return RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tarko", folder, args, temp, options);
}
