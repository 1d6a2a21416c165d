// Crash save and the signal handlers that lead to it. Everything from the handler on is
// async-signal-safe: names are built by hand in static memory, files are made with open(2), the
// model is written by the crash image (core/db) from a child made with _Fork (no fork handlers,
// so no allocator lock is taken), and the message goes out with write(2).
#include "app/crash_save.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/preferences.h"
#include "core/db/db.h"
#include "core/db/db_crash_image.h"
#include "core/db/model_file.h"
#include "core/util/file_util.h"
#include "platform/cfb/cfb.h"
#include "platform/proc/process.h"

namespace {

const int kHandledSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTERM, SIGHUP};
constexpr size_t ALT_STACK_BYTES = 64 * 1024;
constexpr int32_t BACKUP_NUMBERS = 1000;

struct CrashSaveState {
    volatile sig_atomic_t armed;
    volatile sig_atomic_t deferTermination;   // a script runs: a termination request stops it first
    volatile sig_atomic_t terminationSignal;  // the deferred request's signal, 0 for none
    volatile sig_atomic_t endingSignal;       // SIGTERM or SIGHUP that ends the run, 0 for a fault
    bool installed;
    char backupPrefix[FILE_MAX_PATH];   // "<folder>/back", "back" for the current folder, "" for none
    char scratchPrefix[FILE_MAX_PATH];  // the same in the working file's folder ("" without one)
    char name[FILE_MAX_PATH];
    alignas(16) char altStack[ALT_STACK_BYTES];
};
CrashSaveState s_crash;

// ---- async-signal-safe text

bool Append(char* out, size_t cap, const char* text)
{
    size_t n = std::strlen(out), t = std::strlen(text);
    if (n + t >= cap) return false;
    std::memcpy(out + n, text, t + 1);
    return true;
}

void WriteAll(int fd, const char* text)
{
    size_t len = std::strlen(text);
    while (len > 0) {
        ssize_t n = write(fd, text, len);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text += n;
        len -= (size_t)n;
    }
}

// prefix + "000".."999" + ".mod" into out (FILE_MAX_PATH bytes).
bool NumberedName(const char* prefix, int32_t number, char* out)
{
    char digits[8] = {(char)('0' + number / 100),
                      (char)('0' + number / 10 % 10),
                      (char)('0' + number % 10),
                      '.',
                      'm',
                      'o',
                      'd',
                      '\0'};
    out[0] = '\0';
    return Append(out, FILE_MAX_PATH, prefix) && Append(out, FILE_MAX_PATH, digits);
}

// Makes the backup file: the first free numbered name after prefix, else (and without a prefix)
// "~backup.mod" in the current folder. The descriptor, or -1 when the folder takes no new file.
int OpenBackup(const char* prefix, char* name)
{
    for (int32_t i = 0; i < BACKUP_NUMBERS && prefix[0] != '\0'; i++) {
        if (!NumberedName(prefix, i, name)) break;
        int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        if (errno != EEXIST) return -1;
    }
    std::memcpy(name, "~backup.mod", sizeof "~backup.mod");
    return open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}

void DefaultAction(int sig)
{
    struct sigaction sa {};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
}

// The model into fd from a child: a fault while reading the model's memory ends the child, not
// the save. Without a child the image is written from here, still without locks.
bool WriteImage(int fd)
{
    pid_t pid = _Fork();
    if (pid == 0) {
        for (int sig : kHandledSignals) DefaultAction(sig);
        _exit(Db_WriteCrashImage(fd) ? 0 : 1);
    }
    if (pid < 0) return Db_WriteCrashImage(fd);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The backup under prefix; true with its name when it holds the whole model.
bool SaveUnder(const char* prefix, char* name)
{
    int fd = OpenBackup(prefix, name);
    if (fd < 0) return false;
    bool saved = WriteImage(fd);
    close(fd);
    if (!saved) unlink(name);  // an incomplete model must not pass for a backup
    return saved;
}

// The folder part of path with "/back" after it ("" when path names no folder).
void PrefixOf(const char* path, char* out)
{
    out[0] = '\0';
    const char* slash = std::strrchr(path, '/');
    if (slash == nullptr) return;
    size_t n = (size_t)(slash - path) + 1;
    if (n + 5 > FILE_MAX_PATH) return;
    std::memcpy(out, path, n);
    std::memcpy(out + n, "back", 5);
}

void OnSignal(int sig)
{
    if (!s_crash.armed) {
        DefaultAction(sig);
        raise(sig);
        return;
    }
    if ((sig == SIGTERM || sig == SIGHUP) && s_crash.deferTermination && !s_crash.terminationSignal) {
        // The running script polls the request and ends at its next statement; the shell then
        // ends the process as below. A second request does not wait for it.
        s_crash.terminationSignal = sig;
        return;
    }
    s_crash.armed = 0;
    // A fault in what follows ends the process at once instead of coming back here.
    for (int s : kHandledSignals) DefaultAction(s);
    if (sig == SIGTERM || sig == SIGHUP) s_crash.endingSignal = sig;
    App_CrashSave();
    _exit(128 + sig);
}

void FaultInCode()
{
    // A page that may not be touched: a real invalid access, as a stray pointer makes one.
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED) raise(SIGSEGV);
    *static_cast<volatile int*>(page) = 1;
}

bool FaultOnWrite(int32_t op, const char*, uint64_t, size_t)
{
    if (op == CFB_IO_WRITE) FaultInCode();
    return true;
}

}  // namespace

void App_PrepareCrashSave()
{
    char folder[FILE_MAX_PATH] = "";
    const PreferencesRecord& pref = Pref_Record();
    if (pref.DiskModelScr[0] != '\0') std::snprintf(folder, sizeof folder, "%s", pref.DiskModelScr);
    else if (!Proc_GetEnv("TEMP", folder, sizeof folder)) folder[0] = '\0';
    int n = folder[0] != '\0' ? std::snprintf(s_crash.backupPrefix, sizeof s_crash.backupPrefix, "%s%sback", folder,
                                              folder[std::strlen(folder) - 1] == '/' ? "" : "/")
                              : std::snprintf(s_crash.backupPrefix, sizeof s_crash.backupPrefix, "back");
    // A folder name too long for a numbered name leaves only "~backup.mod".
    if (n < 0 || n >= (int)sizeof s_crash.backupPrefix - 8) s_crash.backupPrefix[0] = '\0';
    s_crash.scratchPrefix[0] = '\0';
    if (Model_IsOpen() && Model_ScratchInUse()) PrefixOf(Model_ScratchName(), s_crash.scratchPrefix);
}

void App_InstallFaultHandlers()
{
    App_PrepareCrashSave();
    stack_t ss{};
    ss.ss_sp = s_crash.altStack;
    ss.ss_size = sizeof s_crash.altStack;
    sigaltstack(&ss, nullptr);
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigfillset(&sa.sa_mask);  // one signal at a time: a termination request waits for a fault's save
    sa.sa_flags = SA_ONSTACK;
    for (int sig : kHandledSignals) sigaction(sig, &sa, nullptr);
    s_crash.armed = 1;
    s_crash.installed = true;
}

void App_RemoveFaultHandlers()
{
    if (!s_crash.installed) return;
    s_crash.armed = 0;
    for (int sig : kHandledSignals) DefaultAction(sig);
    stack_t ss{};
    ss.ss_flags = SS_DISABLE;
    sigaltstack(&ss, nullptr);
    s_crash.installed = false;
}

void App_CrashSave()
{
    if (!Model_IsOpen()) return;
    static char name[FILE_MAX_PATH];
    bool saved = SaveUnder(s_crash.backupPrefix, name);
    // The backup folder takes no file: the working file's folder, which holds the work already.
    if (!saved && s_crash.scratchPrefix[0] != '\0') saved = SaveUnder(s_crash.scratchPrefix, name);
    if (!saved && Model_ScratchInUse()) {
        // Nothing could be written: the working file itself is moved to a backup name, as it stands.
        const char* scratch = Model_ScratchName();
        std::memcpy(name, scratch, std::strlen(scratch) + 1);
        for (int32_t i = 0; i < BACKUP_NUMBERS && s_crash.scratchPrefix[0] != '\0'; i++) {
            char candidate[FILE_MAX_PATH];
            if (!NumberedName(s_crash.scratchPrefix, i, candidate)) break;
            if (access(candidate, F_OK) == 0 || errno != ENOENT) continue;
            if (rename(scratch, candidate) == 0) std::memcpy(name, candidate, std::strlen(candidate) + 1);
            break;
        }
    } else if (!saved) {
        // A model worked on in place keeps what reached its own file: name that one.
        const char* own = Model_FileName();
        std::memcpy(name, own, std::strlen(own) + 1);
    }
    std::memcpy(s_crash.name, name, std::strlen(name) + 1);

    // A request to end (a logout, kill) is no error of the program: the user is told what it was.
    const int ending = s_crash.endingSignal;
    if (ending == SIGTERM || ending == SIGHUP) {
        WriteAll(2, ending == SIGTERM ? "The program was ended by a signal (SIGTERM). "
                                      : "The program was ended by a signal (SIGHUP). ");
        WriteAll(2, "Your current session has been saved to ");
    } else {
        WriteAll(2, "An unrecoverable error has occurred. Your current session has been saved to ");
    }
    WriteAll(2, name);
    WriteAll(2, ". To recover open that model, but check it carefully for errors.\n");
}

const char* App_CrashSaveName() { return s_crash.name; }

void App_FaultForTest(int32_t place)
{
    if (place == APP_TESTFAULT_MALLOC) {
        // An allocator put in front of the system's (a test's LD_PRELOAD library) faults inside
        // this call while it holds its lock.
        void* volatile p = std::malloc(APP_TESTFAULT_MALLOC_BYTES);
        std::free(p);
    } else if (place == APP_TESTFAULT_CACHE) {
        Cfb_SetIoHook(FaultOnWrite);
        Db_FlushCache();
        Cfb_SetIoHook(nullptr);
    }
    FaultInCode();
}

void App_SetTerminationDeferred(bool on) { s_crash.deferTermination = on ? 1 : 0; }

bool App_TerminationRequested() { return s_crash.terminationSignal != 0; }

void App_EndIfTerminationRequested()
{
    const int sig = s_crash.terminationSignal;
    if (sig == 0) return;
    s_crash.armed = 0;
    for (int s : kHandledSignals) DefaultAction(s);
    s_crash.endingSignal = sig;
    App_CrashSave();
    _exit(128 + sig);
}

void CrashSave_Reset()
{
    s_crash.deferTermination = 0;
    s_crash.terminationSignal = 0;
    s_crash.endingSignal = 0;
    App_RemoveFaultHandlers();
    s_crash.name[0] = '\0';
    s_crash.backupPrefix[0] = '\0';
    s_crash.scratchPrefix[0] = '\0';
}
