// Runs a program as a child and reports its exit status, what it printed and its peak resident
// memory (from the kernel's accounting of the child), for tests that bound what a program takes.
#pragma once
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The most a program may take on an input it refuses at its first block: 100 MB; under the
// address sanitizer, whose shadow memory and quarantine add a share to every program, 400 MB,
// still far under an input read whole.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr long PEAK_RUN_LIMIT_MB = 400;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr long PEAK_RUN_LIMIT_MB = 400;
#else
inline constexpr long PEAK_RUN_LIMIT_MB = 100;
#endif
#else
inline constexpr long PEAK_RUN_LIMIT_MB = 100;
#endif

struct PeakRun {
    int status = -1;        // exit status, or 128 + signal
    std::string said;       // standard output and error
    long peakMegabytes = 0;  // the child's largest resident set
};

// Runs program with args in folder, standard input from the file input (empty: an empty file
// folder/no_input.txt), output gathered in folder/said.txt. With hangSeconds the program is ended
// by SIGALRM after that long (status 142), so that a run that never ends fails its case.
inline PeakRun RunWithPeak(const std::string& program, const std::vector<std::string>& args, const std::string& folder,
                           const std::string& input = "", unsigned hangSeconds = 0)
{
    const std::string said = folder + "/said.txt";
    PeakRun r;
    const pid_t pid = fork();
    if (pid == 0) {
        const std::string none = folder + "/no_input.txt";
        const int in = input.empty() ? open(none.c_str(), O_RDONLY | O_CREAT, 0600) : open(input.c_str(), O_RDONLY);
        const int out = open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || chdir(folder.c_str()) != 0) _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        dup2(out, 2);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (hangSeconds > 0) alarm(hangSeconds);  // kept across the exec
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return r;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.peakMegabytes = usage.ru_maxrss / 1024;
    std::ifstream text(said, std::ios::binary);
    std::stringstream s;
    s << text.rdbuf();
    r.said = s.str();
    return r;
}
