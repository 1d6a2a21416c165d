// Processes over posix_spawn and waitpid.
#include "platform/proc/process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Starts programs and accounts for how they end. A start reaps detached children, finds the
// executable and spawns it. The resulting ID is then either waited for or polled until its exit
// status is collected, or detached into a shared table that later starts sweep. The kernel hands
// out an exit status once, so an ID that was waited for, polled to its end or detached must not be
// waited for again. Processes that are not children are examined through /proc instead.
extern char** environ;

namespace {

constexpr int DETACHED_MAX = 64;

// Only the first detachedCount entries count, packed without gaps. No lock guards the table, so
// calls that start, detach, reap or reset must not overlap.
struct ProcState {
    pid_t detached[DETACHED_MAX];
    int detachedCount;
};

ProcState g_proc = {{}, 0};

bool IsExecutableFile(const char* path)
{
    // The regular-file test is needed because folders usually carry the execute bit too. stat
    // follows links, so a link to an executable passes.
    struct stat st;
    return stat(path, &st) == 0 && S_ISREG(st.st_mode) && access(path, X_OK) == 0;
}

}  // namespace

bool Proc_FindProgram(const char* name, char* out, size_t outSize)
{
    if (!name || !name[0] || outSize == 0) return false;
    if (std::strchr(name, '/')) {
        if (!IsExecutableFile(name) || std::strlen(name) + 1 > outSize) return false;
        std::memcpy(out, name, std::strlen(name) + 1);
        return true;
    }
    const char* path = std::getenv("PATH");
    if (!path || !path[0]) path = "/usr/local/bin:/usr/bin:/bin";
    const char* p = path;
    // With PATH "/opt/a::bin:/usr/bin" and name "ls" this tries "/opt/a/ls", skips the empty entry
    // and "bin", then tries "/usr/bin/ls".
    while (*p) {
        const char* end = std::strchr(p, ':');
        size_t len = end ? static_cast<size_t>(end - p) : std::strlen(p);
        if (len > 0 && p[0] == '/') {
            char cand[4096];
            int n = std::snprintf(cand, sizeof cand, "%.*s/%s", static_cast<int>(len), p, name);
            if (n > 0 && n < static_cast<int>(sizeof cand) && IsExecutableFile(cand)) {
                // A match too long for out ends the search, so a program from a later folder is
                // not returned in place of the first one.
                if (static_cast<size_t>(n) + 1 > outSize) return false;
                std::memcpy(out, cand, static_cast<size_t>(n) + 1);
                return true;
            }
        }
        if (!end) break;
        p = end + 1;
    }
    return false;
}

int32_t Proc_Start(const char* const* argv, ProcId* id) { return Proc_StartIn(argv, nullptr, id); }

int32_t Proc_StartIn(const char* const* argv, const char* folder, ProcId* id)
{
    // Set before the checks, so that a failing return leaves PROC_NONE rather than an old ID.
    if (id) *id = PROC_NONE;
    if (!argv || !argv[0] || !argv[0][0]) return EINVAL;
    Proc_ReapDetached();
    char path[4096];
    if (!Proc_FindProgram(argv[0], path, sizeof path)) return ENOENT;

    // The child starts with no blocked signals and default handling of the signals a parent may
    // ignore (a broken pipe must end a child that writes to a closed reader).
    posix_spawnattr_t attr;
    if (posix_spawnattr_init(&attr) != 0) return ENOMEM;
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    sigaddset(&defaults, SIGCHLD);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    // Without these flags the spawn ignores the mask and the default set stored in attr.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) {
        posix_spawnattr_destroy(&attr);
        return ENOMEM;
    }
    if (folder && folder[0]) posix_spawn_file_actions_addchdir_np(&actions, folder);
    pid_t pid = -1;
    // The resolved path selects the file, while the program sees argv[0] as the caller wrote it.
    // argv must end with a null pointer.
    int rc = posix_spawn(&pid, path, &actions, &attr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    // posix_spawn returns its error number directly, so errno is not consulted.
    if (rc != 0) return rc;
    if (id) *id = static_cast<ProcId>(pid);
    return 0;
}

bool Proc_Wait(ProcId id, int32_t* exitCode)
{
    // waitpid reads 0 and negative IDs as groups of children or any child, which would collect the
    // status of some other program.
    if (id <= 0) return false;
    int status = 0;
    pid_t r;
    do {
        r = waitpid(static_cast<pid_t>(id), &status, 0);
    } while (r < 0 && errno == EINTR);
    if (r != static_cast<pid_t>(id)) return false;
    int32_t code = 0;
    // Exit code 3 gives 3; a program ended by signal 9 gives 128 + 9 = 137.
    if (WIFEXITED(status)) code = WEXITSTATUS(status);
    else if (WIFSIGNALED(status)) code = 128 + WTERMSIG(status);
    if (exitCode) *exitCode = code;
    return true;
}

int32_t Proc_Poll(ProcId id, int32_t* exitCode)
{
    int32_t code = 0, signal = 0;
    const int32_t state = Proc_PollEnd(id, &code, &signal);
    if (state == PROC_ENDED && exitCode) *exitCode = signal ? 128 + signal : code;
    return state;
}

int32_t Proc_PollEnd(ProcId id, int32_t* exitCode, int32_t* signal)
{
    if (exitCode) *exitCode = 0;
    if (signal) *signal = 0;
    if (id <= 0) return PROC_UNKNOWN;
    int status = 0;
    pid_t r;
    do {
        r = waitpid(static_cast<pid_t>(id), &status, WNOHANG);
    } while (r < 0 && errno == EINTR);
    // Zero means the child exists but has not ended. A negative result, as for an ID already
    // collected, becomes PROC_UNKNOWN, so PROC_ENDED is reported once per child.
    if (r == 0) return PROC_RUNNING;
    if (r != static_cast<pid_t>(id)) return PROC_UNKNOWN;
    if (WIFEXITED(status) && exitCode) *exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status) && signal) *signal = WTERMSIG(status);
    return PROC_ENDED;
}

namespace {

// The system's start time in seconds since 1970 ("btime" of /proc/stat); 0 when unknown.
int64_t BootTime()
{
    std::FILE* f = std::fopen("/proc/stat", "r");
    if (f == nullptr) return 0;
    char line[256];
    long long boot = 0;
    // A line longer than the buffer arrives in pieces; the loop simply reads on until one starts
    // with "btime".
    while (std::fgets(line, sizeof line, f) != nullptr)
        if (std::sscanf(line, "btime %lld", &boot) == 1) break;
    std::fclose(f);
    return static_cast<int64_t>(boot);
}

}  // namespace

bool Proc_OtherRunning(ProcId id, int64_t startedAt)
{
    if (id <= 0) return false;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(id));
    std::FILE* f = std::fopen(path, "r");
    if (f == nullptr) return false;
    char text[1024];
    const size_t n = std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
    text[n] = '\0';
    // "pid (name) state ppid ...": the name may hold blanks and parentheses, so the fields are
    // counted from the last ")". The start time is the 22nd field, in clock ticks since boot.
    const char* close = std::strrchr(text, ')');
    if (close == nullptr) return false;
    char state = 0;
    unsigned long long ticks = 0;
    const char* p = close + 1;
    // For "7 (a b) S 1 ..." the walk starts after ")", so field 3 is "S" and field 4 is "1".
    for (int field = 3; field <= 22 && *p; ++field) {
        while (*p == ' ') ++p;
        if (field == 3) state = *p;
        if (field == 22) ticks = std::strtoull(p, nullptr, 10);
        while (*p && *p != ' ') ++p;
    }
    if (state == 0 || state == 'Z' || state == 'X' || state == 'x') return false;  // ended, not yet reaped
    if (startedAt <= 0) return true;
    const long hz = sysconf(_SC_CLK_TCK);
    const int64_t boot = BootTime();
    if (hz <= 0 || boot <= 0) return true;
    // With 250000 ticks at 100 per second and boot at 1700000000, began is 1700002500. Both
    // sources are cut to whole seconds, hence the tolerance of 5 either way.
    const int64_t began = boot + static_cast<int64_t>(ticks / static_cast<unsigned long long>(hz));
    return began >= startedAt - 5 && began <= startedAt + 5;
}

int32_t Proc_ReapDetached()
{
    int keep = 0;
    for (int i = 0; i < g_proc.detachedCount; ++i) {
        pid_t pid = g_proc.detached[i];
        int status = 0;
        pid_t r;
        do {
            r = waitpid(pid, &status, WNOHANG);
        } while (r < 0 && errno == EINTR);
        // Survivors move down in place: {10, 11, 12} with 11 ended becomes {10, 12}. keep never
        // passes i, so no unread entry is overwritten. An ID that waitpid rejects is dropped as
        // well.
        if (r == 0) g_proc.detached[keep++] = pid;  // still running
    }
    g_proc.detachedCount = keep;
    return keep;
}

void Proc_Detach(ProcId id)
{
    if (id <= 0) return;
    // Sweeping first frees the slots of ended programs before the table's limit is tested.
    Proc_ReapDetached();
    if (g_proc.detachedCount < DETACHED_MAX) g_proc.detached[g_proc.detachedCount++] = static_cast<pid_t>(id);
}

bool Proc_GetEnv(const char* name, char* out, size_t outSize)
{
    if (outSize > 0) out[0] = '\0';
    const char* v = name ? std::getenv(name) : nullptr;
    if (!v) return false;
    size_t len = std::strlen(v);
    // A value that does not fit leaves out empty instead of cut short.
    if (len + 1 > outSize) return false;
    std::memcpy(out, v, len + 1);
    return true;
}

bool Proc_ProgramPath(char* out, size_t outSize)
{
    if (outSize == 0) return false;
    ssize_t n = readlink("/proc/self/exe", out, outSize);
    // readlink adds no terminator and cuts silently, so a result that fills the whole buffer may
    // be incomplete and counts as failure.
    if (n <= 0 || static_cast<size_t>(n) >= outSize) {
        out[0] = '\0';
        return false;
    }
    out[n] = '\0';
    return true;
}

void Proc_Reset()
{
    Proc_ReapDetached();
    g_proc.detachedCount = 0;
}
