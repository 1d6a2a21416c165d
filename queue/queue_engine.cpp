// The server engine over the module state of queue_state.h.
#include "queue/queue_engine.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/util/file_util.h"
#include "platform/proc/process.h"
#include "queue/queue_files.h"
#include "queue/queue_settings.h"
#include "queue/queue_state.h"

namespace {

// Moves path aside to "<stem>.bad", or "<stem>.bad.2" and on when that is taken: a copy set aside
// before is never replaced. The name used goes to bad; false (errno kept) when none could be made.
bool SetAside(const char* path, const char* stem, char* bad, size_t badSize)
{
    for (int32_t n = 1; n <= 999; ++n) {
        if (n == 1) std::snprintf(bad, badSize, "%s.bad", stem);
        else std::snprintf(bad, badSize, "%s.bad.%d", stem, static_cast<int>(n));
        if (link(path, bad) == 0) return unlink(path) == 0 || errno == ENOENT;
        if (errno == EEXIST) continue;
        // A file system without hard links: a free name is taken by a rename.
        if (access(bad, F_OK) == 0) continue;
        return std::rename(path, bad) == 0;
    }
    errno = EEXIST;
    return false;
}

int64_t SystemClock() { return static_cast<int64_t>(std::time(nullptr)); }

int32_t RealStart(const char* const* argv, const char* folder, int32_t* process)
{
    ProcId id = PROC_NONE;
    const int32_t rc = Proc_StartIn(argv, folder, &id);
    *process = rc == 0 ? id : 0;
    return rc;
}

int32_t RealPoll(int32_t process, int32_t* code, int32_t* signal) { return Proc_PollEnd(process, code, signal); }

const QueueProcessOps QUEUE_REAL_OPS = {RealStart, RealPoll};
QueueClock g_clock = SystemClock;
QueueProcessOps g_ops = QUEUE_REAL_OPS;
QueueRefreshHook g_refreshHook = nullptr;

template <size_t N> void CopyText(char (&field)[N], const char* text) { std::snprintf(field, N, "%s", text); }

bool SameName(const JobRecord& j, const char* name)
{
    return j.name[0] && strncasecmp(j.name, name, sizeof j.name) == 0 && std::strlen(name) < sizeof j.name;
}

void JobFolderOf(const JobRecord& j, char* out, size_t size)
{
    const QueueServerState* s = Queue_Server();
    Queue_JobFolder(s->queDir, &j, s->lines, out, size);
}

bool CanList(const char* folder)
{
    DIR* d = opendir(folder);
    if (!d) return false;
    closedir(d);
    return true;
}

// True when a job's folder is a folder itself, not a link to one.
bool IsRealFolder(const JobRecord& j)
{
    char folder[4096];
    JobFolderOf(j, folder, sizeof folder);
    struct stat st;
    return lstat(folder, &st) == 0 && S_ISDIR(st.st_mode);
}

// The base folder a job's folder lies in.
void BaseOf(const JobRecord& j, char* out, size_t size)
{
    char folder[4096];
    JobFolderOf(j, folder, sizeof folder);
    std::snprintf(out, size, "%s", folder);
    char* slash = std::strrchr(out, '/');
    if (slash && slash != out) *slash = '\0';
}

// A running job that stops being Active: its program is left to run and reaped when it ends.
void LeaveActive(JobRecord& j)
{
    if (j.status == JOB_ACTIVE && j.process > 0) Proc_Detach(j.process);
    j.process = 0;
}

// Moves a file; across file systems by a copy that is removed again when it fails.
bool MoveFile(const char* from, const char* to)
{
    if (std::rename(from, to) == 0) return true;
    if (errno != EXDEV) return false;
    FILE* in = std::fopen(from, "rb");
    if (!in) return false;
    FILE* out = std::fopen(to, "wbx");
    if (!out) {
        std::fclose(in);
        return false;
    }
    char buffer[65536];
    size_t n;
    bool ok = true;
    while (ok && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0) ok = std::fwrite(buffer, 1, n, out) == n;
    ok = !std::ferror(in) && ok;
    std::fclose(in);
    ok = std::fclose(out) == 0 && ok;
    if (ok && std::remove(from) == 0) return true;
    std::remove(to);
    return false;
}

// The part of a path after its last "/" or "\".
const char* NamePart(const char* path)
{
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == '\\') name = p + 1;
    return name;
}

std::string WithoutExtension(const std::string& path)
{
    const size_t name = path.find_last_of("/\\");
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (name != std::string::npos && dot < name)) return path;
    return path.substr(0, dot);
}

int32_t HourMinute(int64_t now)
{
    const time_t t = static_cast<time_t>(now);
    struct tm local;
    localtime_r(&t, &local);
    return local.tm_hour * 100 + local.tm_min;
}

int32_t LimitRow(int32_t line)
{
    const QueueCommandLine* lines = Queue_Server()->lines;
    const int32_t max = lines[line].maxJob;
    return max < 0 && ~max < QUEUE_MAX_LINES ? ~max : line;
}

// Words of a text: blanks separate, double quotes group (and are removed).
std::vector<std::string> SplitWords(const char* text)
{
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, any = false;
    for (const char* p = text; *p; ++p) {
        if (*p == '"') {
            quoted = !quoted;
            any = true;
        } else if (!quoted && (*p == ' ' || *p == '\t')) {
            if (any) words.push_back(word);
            word.clear();
            any = false;
        } else {
            word += *p;
            any = true;
        }
    }
    if (any) words.push_back(word);
    return words;
}

// Frees a record whose request could not be accepted, and undoes its folder.
void Unaccept(JobRecord& j, const char* folder)
{
    if (folder) rmdir(folder);
    std::memset(&j, 0, sizeof j);
}

// A file name as a message line shows it: control characters (line ends above all) are written as
// "\n", "\t" or "\xNN", so that no name can start a line of its own in the server's log.
std::string ShownName(const char* name)
{
    std::string shown;
    for (const char* p = name; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '\n') shown += "\\n";
        else if (c == '\r') shown += "\\r";
        else if (c == '\t') shown += "\\t";
        else if (c < 0x20 || c == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned>(c));
            shown += hex;
        } else shown += *p;
    }
    return shown;
}

bool HasControlCharacters(const char* name)
{
    for (const char* p = name; *p; ++p)
        if (static_cast<unsigned char>(*p) < 0x20 || *p == 0x7F) return true;
    return false;
}

// Sets a request aside as "<name>.bad" (or the next free ".bad.N") and says why.
void SetAsideRequest(const char* requestPath, const char* requestName, const char* why)
{
    char aside[4096], stem[300], stemPath[4096];
    std::snprintf(stem, sizeof stem, "%s", requestName);
    if (char* dot = std::strrchr(stem, '.')) *dot = '\0';
    // "Welk.que.bad" is the name a damaged queue file is kept under: such a request keeps its whole name.
    if (strcasecmp(stem, "Welk.que") == 0) std::snprintf(stem, sizeof stem, "%s", requestName);
    Queue_PathIn(Queue_Server()->queDir, stem, stemPath, sizeof stemPath);
    if (!SetAside(requestPath, stemPath, aside, sizeof aside)) std::snprintf(aside, sizeof aside, "%s", requestPath);
    Queue_Message("Request %s %s; set aside as %s.", ShownName(requestName).c_str(), why, ShownName(NamePart(aside)).c_str());
}

// A submission's claim on an input file of the queue folder: the request's name and its owner.
struct InputClaim {
    std::string request;
    uid_t owner;
};
// The input files the submissions of one scan name, by the file each name finds (device and
// inode): names that differ only in case are two files where the file system keeps them apart and
// one file where it does not.
using InputClaims = std::map<std::pair<dev_t, ino_t>, std::vector<InputClaim>>;

// The requests that a missing input file was already named for, so that each is told once.
std::set<std::string> g_toldWaiting;
// The requests told that the queue's job records are all in use.
std::set<std::string> g_toldFull;

void AcceptSubmission(const char* requestPath, const char* requestName, const JobRequest& r, const InputClaims& claims,
                      bool* accepted)
{
    QueueServerState* s = Queue_Server();
    const char* serverName = NamePart(r.serverFile);
    if (!Queue_IsPlainName(r.jobname) || !Queue_IsPlainName(serverName)) {
        // Set aside, so that a request can never name a place outside the queue folder.
        SetAsideRequest(requestPath, requestName, "names a job or input file that is not a plain file name");
        return;
    }
    char input[4096];
    Queue_PathIn(s->queDir, serverName, input, sizeof input);
    // The input is the one regular file the client placed beside its request: never a folder (another
    // job's folder), a link, the queue file, a request or a request set aside.
    struct stat st;
    const bool inputThere = lstat(input, &st) == 0;
    const char* notInput = nullptr;
    if (strcasecmp(serverName, "Welk.que") == 0) notInput = "the queue file";
    else if (strcasecmp(serverName, requestName) == 0 || fnmatch("*.job", serverName, FNM_CASEFOLD) == 0)
        notInput = "a request file";
    else if (fnmatch("*.bad", serverName, FNM_CASEFOLD) == 0 || fnmatch("*.bad.*", serverName, FNM_CASEFOLD) == 0)
        notInput = "a request set aside";
    else if (serverName[0] == '.' && fnmatch("*.part", serverName, FNM_CASEFOLD) == 0)
        notInput = "a file another transfer is still placing";
    else if (inputThere && S_ISDIR(st.st_mode)) notInput = "a folder";
    else if (inputThere && !S_ISREG(st.st_mode)) notInput = "no regular file";
    if (!notInput && inputThere && st.st_nlink > 1) {
        // The queue moves only a file of one name: a hard link kept elsewhere (the user's own copy,
        // another job's file) would go on naming what the job's program changes.
        char why[600];
        std::snprintf(why, sizeof why,
                      "names as its input file %s, which has %lu names (a hard link: another name elsewhere is "
                      "linked to it); the queue takes only a file of one name: place a copy",
                      serverName, static_cast<unsigned long>(st.st_nlink));
        SetAsideRequest(requestPath, requestName, why);
        return;
    }
    if (notInput) {
        char why[600];
        std::snprintf(why, sizeof why, "names as its input file %s, which is %s, not an input file", serverName,
                      notInput);
        SetAsideRequest(requestPath, requestName, why);
        return;
    }
    // A request takes only a file that is its own: one of its owner, named by no other request of
    // that owner. A file two requests name belongs to neither for certain: both are refused and
    // the file stays where it is.
    struct stat request;
    if (inputThere && stat(requestPath, &request) == 0 && request.st_uid != st.st_uid) {
        char why[600];
        std::snprintf(why, sizeof why, "names as its input file %s, which belongs to another user, not to the owner of the request",
                      serverName);
        SetAsideRequest(requestPath, requestName, why);
        return;
    }
    if (inputThere) {
        const auto claim = claims.find({st.st_dev, st.st_ino});
        const char* other = nullptr;
        if (claim != claims.end())
            for (const InputClaim& c : claim->second)
                if (!other && c.owner == st.st_uid && c.request != requestName) other = c.request.c_str();
        if (other) {
            char why[900];
            std::snprintf(why, sizeof why, "names as its input file %s, which request %s names too: the file is not its own",
                          serverName, other);
            SetAsideRequest(requestPath, requestName, why);
            return;
        }
    }
    if (!inputThere) {
        // A file that a job of another user, or one still waiting or running, has taken is not
        // this request's: it is set aside with the job named, where it would wait for ever, and
        // told what becomes of a file of that name placed later. A file the same user's ended job
        // took (a next run of that input, a resubmission of the job) is awaited as any other.
        const bool resubmits = r.resubmit[0] == 'Y' || r.resubmit[0] == 'y';
        for (const JobRecord& j : s->jobs) {
            if (j.name[0] == '\0') continue;
            char held[sizeof j.serverFile + 1] = {};
            std::memcpy(held, j.serverFile, sizeof j.serverFile);
            if (std::strcmp(NamePart(held), serverName) != 0) continue;
            const bool sameUser = strncasecmp(j.user, r.user, sizeof j.user) == 0;
            const bool ended = j.status != JOB_ACTIVE && j.status != JOB_PENDING;
            if (sameUser && (ended || (resubmits && SameName(j, r.jobname)))) continue;
            char why[900];
            std::snprintf(why, sizeof why,
                          "names as its input file %s, which job %.50s took before it (a job of %s, %s): the file is "
                          "not its own, and a file of that name placed later stays in the queue folder",
                          serverName, j.name, sameUser ? "the same user" : "another user",
                          j.status == JOB_ACTIVE ? "running" : j.status == JOB_PENDING ? "waiting" : "ended");
            g_toldWaiting.erase(requestName);
            SetAsideRequest(requestPath, requestName, why);
            return;
        }
        if (g_toldWaiting.insert(requestName).second)
            Queue_Message("Request %s waits for its input file %s, which is not in the queue folder.", requestName,
                          serverName);
        return;
    }
    g_toldWaiting.erase(requestName);
    const bool resubmit = r.resubmit[0] == 'Y' || r.resubmit[0] == 'y';
    if (resubmit) {
        for (;;) {
            int32_t found = -1;
            for (int32_t i = 0; i < QUEUE_MAX_JOBS && found < 0; ++i)
                if (SameName(s->jobs[i], r.jobname) && s->jobs[i].status != JOB_ACTIVE) found = i;
            if (found < 0) break;
            Queue_ServerDeleteJob(found);
        }
    }
    // Job names are one in any case: a second job of a name is refused, and a resubmission waits
    // while the job it replaces is still Active.
    for (const JobRecord& other : s->jobs) {
        if (!SameName(other, r.jobname)) continue;
        if (resubmit) return;
        char why[600];
        std::snprintf(why, sizeof why, "submits job %s, but the queue holds job %.50s (names differ only in case or not at all)",
                      r.jobname, other.name);
        SetAsideRequest(requestPath, requestName, why);
        return;
    }
    int32_t free = -1;
    for (int32_t i = 0; i < QUEUE_MAX_JOBS && free < 0; ++i)
        if (s->jobs[i].name[0] == '\0') free = i;
    if (free < 0) return;
    JobRecord& j = s->jobs[free];
    std::memset(&j, 0, sizeof j);
    CopyText(j.user, r.user);
    CopyText(j.client, r.client);
    CopyText(j.name, r.jobname);
    CopyText(j.clientFile, r.clientFile);
    CopyText(j.serverFile, r.serverFile);
    CopyText(j.options, r.commandOpt);
    std::memcpy(j.command, r.command, std::min(std::strlen(r.command), sizeof j.command - 1));
    // The values were checked whole (Queue_RequestValuesFit): a priority of 1, 2, 4 or 8, flags Y or N.
    j.priority = r.priority[0] - '0';
    j.retrieve[0] = (r.retrieve[0] == 'Y' || r.retrieve[0] == 'y') ? 'Y' : 'N';
    j.deleteAfter[0] = (r.deleteAfter[0] == 'Y' || r.deleteAfter[0] == 'y') ? 'Y' : 'N';
    j.submitted = static_cast<int32_t>(Queue_Now());

    char folder[4096], moved[4096], requestMoved[4096];
    JobFolderOf(j, folder, sizeof folder);
    // The input's place in the job folder must fit the job record: a longer one could never be
    // taken, so the request is set aside by name before anything is made.
    Queue_PathIn(folder, serverName, moved, sizeof moved);
    if (std::strlen(moved) >= sizeof j.serverFile) {
        Unaccept(j, nullptr);
        char why[600];
        std::snprintf(why, sizeof why, "names an input file whose place in the job folder (%d characters) passes the %d a job holds",
                      static_cast<int>(std::strlen(moved)), static_cast<int>(sizeof j.serverFile - 1));
        SetAsideRequest(requestPath, requestName, why);
        return;
    }
    if (mkdir(folder, 0755) != 0) {
        const int e = errno;
        struct stat inWay;
        Unaccept(j, nullptr);
        // No later scan could take the request either: it is set aside with the reason, never left
        // to wait without a word.
        char why[900];
        if (e == EEXIST && lstat(folder, &inWay) == 0 && !S_ISDIR(inWay.st_mode))
            // A file of the job's name (the queue file, an input) stands where its folder must go.
            std::snprintf(why, sizeof why, "submits job %s, whose folder cannot be made: a file of that name is in its place",
                          r.jobname);
        else if (e == EEXIST)
            // A folder no job of the queue owns (one a deleted job left, holding folders of its own).
            std::snprintf(why, sizeof why, "submits job %s, whose folder %s is there already, owned by no job of the queue",
                          r.jobname, folder);
        else
            std::snprintf(why, sizeof why, "submits job %s, whose folder %s cannot be made (%s)", r.jobname, folder,
                          std::strerror(e));
        SetAsideRequest(requestPath, requestName, why);
        return;
    }
    if (!MoveFile(input, moved)) {
        Unaccept(j, folder);
        return;
    }
    Queue_PathIn(folder, requestName, requestMoved, sizeof requestMoved);
    if (!MoveFile(requestPath, requestMoved)) {
        MoveFile(moved, input);
        Unaccept(j, folder);
        return;
    }
    CopyText(j.serverFile, moved);
    j.status = JOB_PENDING;
    *accepted = true;
    Queue_Note("Job %s accepted.", j.name);
}

}  // namespace

void Queue_SetClock(QueueClock clock) { g_clock = clock ? clock : SystemClock; }
void Queue_SetProcessOps(const QueueProcessOps* ops) { g_ops = ops ? *ops : QUEUE_REAL_OPS; }
int64_t Queue_Now() { return g_clock(); }
int32_t Queue_StartProcess(const char* const* argv, const char* folder, int32_t* process)
{
    return g_ops.start(argv, folder, process);
}

void Queue_LeaveProcess(int32_t process)
{
    if (g_ops.start == RealStart && process > 0) Proc_Detach(process);
}

int Queue_CompareJobs(const JobRecord* a, const JobRecord* b)
{
    const bool fa = a->name[0] == '\0', fb = b->name[0] == '\0';
    if (fa || fb) return fa == fb ? 0 : (fa ? 1 : -1);
    if (a->status != b->status) return a->status < b->status ? -1 : 1;
    if (a->priority != b->priority) return a->priority < b->priority ? -1 : 1;
    if (a->submitted != b->submitted) return a->submitted < b->submitted ? -1 : 1;
    return 0;
}

void Queue_SetRefreshHook(QueueRefreshHook hook) { g_refreshHook = hook; }

void Queue_RefreshServerList()
{
    JobRecord* jobs = Queue_Server()->jobs;
    std::stable_sort(jobs, jobs + QUEUE_MAX_JOBS,
                     [](const JobRecord& a, const JobRecord& b) { return Queue_CompareJobs(&a, &b) < 0; });
    if (g_refreshHook) g_refreshHook();
    Queue_WriteQueueFile();
}

void Queue_LoadQueueFile()
{
    QueueServerState* s = Queue_Server();
    // Without a queue folder there is no queue: nothing is read or written (a name without a
    // folder would land in whatever folder the server happened to be started in).
    if (s->queDir[0] == '\0' || !CanList(s->queDir)) return;
    char path[4096];
    Queue_QueueFilePath(s->queDir, path, sizeof path);
    if (access(path, F_OK) != 0) {
        Queue_WriteQueueFile();
        return;
    }
    QueueFileContent* content = new QueueFileContent{};
    struct stat st;
    const bool read = Queue_ReadQueueFileAt(path, content);
    if (!read && stat(path, &st) == 0 && S_ISREG(st.st_mode)) {
        // A queue file that cannot be read is kept for whoever wants to look into it, before the
        // new queue replaces it.
        char bad[4200];
        if (SetAside(path, path, bad, sizeof bad))
            Queue_Message("The queue file %s cannot be read; it is kept as %s and a new queue is started.", path, bad);
        else
            Queue_Message("The queue file %s cannot be read and cannot be kept as %s (%s).", path, bad,
                          std::strerror(errno));
    } else if (read) {
        std::memset(s->jobs, 0, sizeof s->jobs);
        s->timeWord = content->time;
        for (int32_t i = 0; i < content->jobCount; ++i) {
            const JobRecord& j = content->jobs[i];
            if (!Queue_IsPlainName(j.name)) {
                Queue_Message("A job record in %s has a name that is not a plain file name; it is dropped.", path);
                continue;
            }
            s->jobs[i] = j;
        }
    }
    delete content;
    Queue_DropOrphanJobs();
    Queue_RefreshServerList();
}

bool Queue_DropOrphanJobs()
{
    QueueServerState* s = Queue_Server();
    // A queue folder (or base folder) that cannot be listed says nothing about its jobs.
    if (!CanList(s->queDir)) return false;
    bool dropped = false;
    for (JobRecord& j : s->jobs) {
        if (j.name[0] == '\0') continue;
        char base[4096], folder[4096];
        BaseOf(j, base, sizeof base);
        JobFolderOf(j, folder, sizeof folder);
        struct stat st;
        if (!CanList(base)) continue;
        const bool there = lstat(folder, &st) == 0;
        if (there && S_ISDIR(st.st_mode)) continue;
        // A link in the place of a job folder is not the folder the server made: the job is never
        // run, listed or deleted through it, and neither the link nor what it points to is touched.
        if (there && S_ISLNK(st.st_mode))
            Queue_Message("Job %.50s is dropped from the queue: its job folder %s is a link, not a folder; the link "
                          "and what it points to are left alone.", j.name, folder);
        else
            Queue_Message("Job %.50s is dropped from the queue: its job folder %s is gone.", j.name, folder);
        LeaveActive(j);
        std::memset(&j, 0, sizeof j);
        dropped = true;
    }
    return dropped;
}

void Queue_ServerDeleteJob(int32_t index)
{
    QueueServerState* s = Queue_Server();
    if (index < 0 || index >= QUEUE_MAX_JOBS) return;
    JobRecord& j = s->jobs[index];
    if (j.name[0] == '\0' || j.status == JOB_ACTIVE) return;
    char folder[4096];
    JobFolderOf(j, folder, sizeof folder);
    // The folder is opened without following a link, and its files are removed through that one
    // opened folder: a link put in its place (or swapped in while deleting) never leads outside.
    const int dirFd = open(folder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat self;
    if (dirFd < 0 && lstat(folder, &self) == 0 && S_ISLNK(self.st_mode)) {
        Queue_Message("Job %.50s is deleted from the queue, but its job folder %s is a link, not a folder: neither "
                      "the link nor what it points to is touched.", j.name, folder);
    } else if (dirFd >= 0) {
        const int listFd = dup(dirFd);
        DIR* d = listFd >= 0 ? fdopendir(listFd) : nullptr;
        if (!d && listFd >= 0) close(listFd);
        if (d) {
            while (dirent* e = readdir(d)) {
                if (e->d_name[0] == '.') continue;  // hidden entries, "." and ".." stay
                struct stat st;
                if (fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode))
                    unlinkat(dirFd, e->d_name, 0);
            }
            closedir(d);
        }
        close(dirFd);
        if (rmdir(folder) != 0)
            Queue_Message("Job %.50s is deleted from the queue; its folder %s is kept: %s.", j.name, folder,
                          errno == ENOTEMPTY || errno == EEXIST ? "it holds folders, which the server does not delete"
                                                                : std::strerror(errno));
    }
    std::memset(&j, 0, sizeof j);
    Queue_RefreshServerList();
}

void Queue_ScanJobFiles()
{
    QueueServerState* s = Queue_Server();
    bool changed = Queue_DropOrphanJobs();
    std::vector<std::string> names;
    if (DIR* d = opendir(s->queDir)) {
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] == '.' || fnmatch("*.job", e->d_name, FNM_CASEFOLD) != 0) continue;
            names.push_back(e->d_name);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    // The input files every submission names, before any is taken: a file two requests name is
    // found so whichever comes first in the scan.
    InputClaims claims;
    for (const std::string& name : names) {
        char path[4096];
        Queue_PathIn(s->queDir, name.c_str(), path, sizeof path);
        struct stat st;
        JobRequest r;
        if (HasControlCharacters(name.c_str()) || lstat(path, &st) != 0 || !S_ISREG(st.st_mode) ||
            !Queue_ReadRequest(path, &r))
            continue;
        const uint32_t single = QUEUE_KEY_FINISH | QUEUE_KEY_DELETE | QUEUE_KEY_RETRIEVE | QUEUE_KEY_PRIORITYJOB;
        char why[400];
        if ((r.present & single) || !Queue_RequestWhole(&r, why, sizeof why) ||
            !Queue_RequestUnambiguous(&r, why, sizeof why) || !Queue_RequestValuesFit(&r, why, sizeof why))
            continue;
        const char* input = NamePart(r.serverFile);
        char inputPath[4096];
        struct stat in;
        if (!input[0] || !Queue_IsPlainName(input)) continue;
        Queue_PathIn(s->queDir, input, inputPath, sizeof inputPath);
        if (lstat(inputPath, &in) == 0) claims[{in.st_dev, in.st_ino}].push_back({name, st.st_uid});
    }
    for (const std::string& name : names) {
        char path[4096];
        Queue_PathIn(s->queDir, name.c_str(), path, sizeof path);
        struct stat st;
        if (lstat(path, &st) != 0) continue;
        if (HasControlCharacters(name.c_str())) {
            SetAsideRequest(path, name.c_str(), "has a name holding control characters (a line end or the like), "
                                                "which no request name may hold");
            continue;
        }
        // A request is the file its client placed: a link (to another user's request, say) is never
        // read in its place, and a FIFO or device would hold the scan.
        if (S_ISLNK(st.st_mode)) {
            SetAsideRequest(path, name.c_str(), "is a link, not a request file: what it points to is not read");
            continue;
        }
        if (S_ISDIR(st.st_mode)) continue;  // a folder (a job's, whose name ends so) is no request
        if (!S_ISREG(st.st_mode)) {
            SetAsideRequest(path, name.c_str(), "is no regular file (a FIFO, device or socket), not a request file");
            continue;
        }
        JobRequest r;
        if (!Queue_ReadRequest(path, &r)) continue;
        char why[400];
        if (!Queue_RequestWhole(&r, why, sizeof why)) {
            // Never run with defaults in place of what the client meant.
            char text[500];
            std::snprintf(text, sizeof text, "is incomplete: %s", why);
            SetAsideRequest(path, name.c_str(), text);
            continue;
        }
        if (!Queue_RequestUnambiguous(&r, why, sizeof why)) {
            // Never run with one of two values the client wrote.
            char text[500];
            std::snprintf(text, sizeof text, "is ambiguous: %s", why);
            SetAsideRequest(path, name.c_str(), text);
            continue;
        }
        if (!Queue_RequestValuesFit(&r, why, sizeof why)) {
            // Never run with a value cut to its field or replaced by a default.
            char text[500];
            std::snprintf(text, sizeof text, "holds a value no job can take: %s", why);
            SetAsideRequest(path, name.c_str(), text);
            continue;
        }
        const int32_t now = static_cast<int32_t>(Queue_Now());
        if (r.finishJob[0]) {
            for (JobRecord& j : s->jobs) {
                if (!SameName(j, r.finishJob)) continue;
                LeaveActive(j);
                j.status = JOB_COMPLETED;
                j.finished = now;
                Queue_RefreshServerList();
            }
            std::remove(path);
        } else if (r.deleteJob[0]) {
            // The job of exactly that name when there is one (a queue written before names were one
            // in any case may hold two that differ in case), else the one that matches in any case.
            bool exact = false;
            for (const JobRecord& j : s->jobs) exact = exact || (j.name[0] && std::strncmp(j.name, r.deleteJob, sizeof j.name) == 0);
            for (;;) {
                int32_t found = -1;
                for (int32_t i = 0; i < QUEUE_MAX_JOBS && found < 0; ++i) {
                    const JobRecord& j = s->jobs[i];
                    const bool named = exact ? j.name[0] && std::strncmp(j.name, r.deleteJob, sizeof j.name) == 0
                                             : SameName(j, r.deleteJob);
                    if (named && j.status != JOB_ACTIVE) found = i;
                }
                if (found < 0) break;
                Queue_ServerDeleteJob(found);
            }
            for (const JobRecord& j : s->jobs) {
                const bool named = exact ? j.name[0] && std::strncmp(j.name, r.deleteJob, sizeof j.name) == 0
                                         : SameName(j, r.deleteJob);
                if (named && j.status == JOB_ACTIVE)
                    Queue_Message("Request %s asks to delete job %.50s, which is Active; it is not deleted (a "
                                  "FinishJob request ends it first).", name.c_str(), j.name);
            }
            std::remove(path);
        } else if (r.retrieveJob[0]) {
            for (JobRecord& j : s->jobs) {
                if (!SameName(j, r.retrieveJob)) continue;
                LeaveActive(j);
                j.status = JOB_RETRIEVED;
                Queue_RefreshServerList();
            }
            std::remove(path);
        } else if (r.priorityJob[0]) {
            const std::string job = WithoutExtension(name);
            const int32_t p = r.priorityJob[0] - '0';
            if (p == PRIO_HIGH || p == PRIO_NORMAL || p == PRIO_LOW || p == PRIO_OVERNIGHT) {
                for (JobRecord& j : s->jobs) {
                    if (!SameName(j, job.c_str())) continue;
                    j.priority = p;
                    Queue_RefreshServerList();
                }
            } else {
                Queue_Message("Request %s asks for priority %s, which is not 1, 2, 4 or 8; nothing is changed.",
                              name.c_str(), r.priorityJob);
            }
            std::remove(path);
        } else {
            // Only a submission needs a record of its own: with every record used it waits for a
            // free one, told so once, while the requests that end or delete jobs are read.
            bool anyFree = false;
            for (const JobRecord& j : s->jobs) anyFree = anyFree || j.name[0] == '\0';
            if (!anyFree) {
                if (g_toldFull.insert(name).second)
                    Queue_Message("Request %s waits: the queue holds %d jobs, as many as it can; it is taken when a "
                                  "job is deleted.",
                                  name.c_str(), static_cast<int>(QUEUE_MAX_JOBS));
                continue;
            }
            g_toldFull.erase(name);
            AcceptSubmission(path, name.c_str(), r, claims, &changed);
        }
    }
    if (changed) Queue_RefreshServerList();
    Queue_StartJobs();
}

int32_t Queue_PollJobs()
{
    bool changed = false;
    int32_t running = 0;
    for (JobRecord& j : Queue_Server()->jobs) {
        if (j.name[0] == '\0' || j.status != JOB_ACTIVE) continue;
        if (j.process == 0) {
            ++running;
            continue;
        }
        int32_t code = 0, signal = 0;
        int32_t state = g_ops.poll(j.process, &code, &signal);
        // A program that a previous run of the server started is no child of this one: after a
        // restart it is looked for among the system's processes, so that its job stays Active (and
        // its results are not offered) until it has really ended.
        if (state == PROC_UNKNOWN && g_ops.poll == RealPoll && Proc_OtherRunning(j.process, j.started))
            state = PROC_RUNNING;
        if (state == PROC_RUNNING) {
            ++running;
            continue;
        }
        j.process = 0;
        j.status = JOB_COMPLETED;
        j.finished = static_cast<int32_t>(Queue_Now());
        changed = true;
        if (state == PROC_UNKNOWN)
            Queue_Message("Job %s completed: its program, started before this server was, has ended; how it ended "
                          "is not known to this server.", j.name);
        else if (signal > 0)
            Queue_Message("Job %s completed: its program was killed by signal %d (%s).", j.name, static_cast<int>(signal),
                          strsignal(signal));
        else if (code != 0)
            Queue_Message("Job %s completed (exit %d): its program reported a failure.", j.name, static_cast<int>(code));
        else
            Queue_Note("Job %s completed (exit 0).", j.name);
    }
    if (changed) Queue_RefreshServerList();
    return running;
}

bool Queue_OvernightAllowed(int32_t ovStart, int32_t ovEnd, int32_t now)
{
    if (ovStart == 0) return true;
    if (ovStart >= ovEnd) return now >= ovStart || now <= ovEnd;
    return ovStart <= now && now <= ovEnd;
}

void Queue_StartJobs()
{
    QueueServerState* s = Queue_Server();
    const int32_t running = Queue_PollJobs();
    if (running >= s->queNumJob) return;
    const int32_t hhmm = HourMinute(Queue_Now());
    // A job whose command line is not defined could never run: it is finished with its reason
    // instead of waiting for ever (the program always comes from a configured command).
    bool refused = false;
    for (JobRecord& j : s->jobs) {
        if (j.name[0] == '\0' || j.status != JOB_PENDING) continue;
        const int32_t line = Queue_JobCommandIndex(&j);
        if (line >= 0 && s->lines[line].title[0] != '\0' && !SplitWords(s->lines[line].command).empty()) continue;
        j.status = JOB_COMPLETED;
        j.started = j.finished = static_cast<int32_t>(Queue_Now());
        j.process = 0;
        Queue_Message("Job %s names command line %.3s, which is not defined on this server; it is not run.", j.name,
                      j.command);
        refused = true;
    }
    if (refused) Queue_RefreshServerList();
    int32_t pick = -1;
    for (int32_t i = 0; i < QUEUE_MAX_JOBS && pick < 0; ++i) {
        const JobRecord& j = s->jobs[i];
        if (j.name[0] == '\0' || j.status != JOB_PENDING) continue;
        const int32_t line = Queue_JobCommandIndex(&j);
        if (j.priority == PRIO_OVERNIGHT && !Queue_OvernightAllowed(s->queOvStart, s->queOvEnd, hhmm)) continue;
        if (!IsRealFolder(j)) continue;  // a link in its place: the next scan drops the job
        if (running > 0) {
            const int32_t row = LimitRow(line);
            int32_t count = 0;
            for (const JobRecord& a : s->jobs) {
                const int32_t other = a.name[0] && a.status == JOB_ACTIVE ? Queue_JobCommandIndex(&a) : -1;
                if (other >= 0 && LimitRow(other) == row) ++count;
            }
            const int32_t limit = s->lines[row].maxJob > 0 ? s->lines[row].maxJob : 1;
            if (count >= limit) continue;
        }
        pick = i;
    }
    if (pick < 0) return;
    JobRecord& j = s->jobs[pick];
    const QueueCommandLine& line = s->lines[Queue_JobCommandIndex(&j)];
    std::vector<std::string> words;
    Queue_BuildCommand(&line, &j, false, &words);
    char folder[4096];
    JobFolderOf(j, folder, sizeof folder);
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());
    argv.push_back(nullptr);
    int32_t process = 0;
    const int32_t rc = words.empty() ? ENOENT : g_ops.start(argv.data(), folder, &process);
    j.started = static_cast<int32_t>(Queue_Now());
    if (rc != 0) {
        // Nothing runs for it, yet it stays Active and holds its place in the limits until a
        // FinishJob request ends it: whoever looks after the server sees it and decides.
        j.status = JOB_ACTIVE;
        j.process = 0;
        Queue_Message("Job %s could not be started (%s): %s. It stays Active until a FinishJob request ends it.",
                      j.name, words.empty() ? "no command" : words[0].c_str(), std::strerror(rc));
    } else {
        j.status = JOB_ACTIVE;
        j.process = process;
        Queue_Note("Job %s started: %s.", j.name, words[0].c_str());
    }
    Queue_RefreshServerList();
}

void Queue_BuildCommand(const QueueCommandLine* line, const JobRecord* job, bool window,
                        std::vector<std::string>* words)
{
    words->clear();
    char command[sizeof line->command + 1] = {};
    std::memcpy(command, line->command, sizeof line->command);
    char options[sizeof job->options + 1] = {};
    std::memcpy(options, job->options, sizeof job->options);
    const std::string path(job->serverFile, strnlen(job->serverFile, sizeof job->serverFile));
    const std::string name = NamePart(path.c_str());
    const std::string field[3] = {std::string(job->client, strnlen(job->client, sizeof job->client)),
                                  std::string(job->name, strnlen(job->name, sizeof job->name)),
                                  std::string(job->user, strnlen(job->user, sizeof job->user))};
    std::vector<std::string> raw = SplitWords(command);
    for (const std::string& w : SplitWords(options)) raw.push_back(w);
    for (const std::string& w : raw) {
        // One pass from left to right: a replacement is never read again.
        std::string out;
        for (size_t i = 0; i < w.size(); ++i) {
            if (w[i] != '%') {
                out += w[i];
                continue;
            }
            if (i + 1 == w.size()) break;  // a lone "%" at the end is dropped
            switch (w[++i]) {
            case 'b': out += WithoutExtension(name); break;
            case 'f': out += name; break;
            case 'n': out += WithoutExtension(path); break;
            case 'p': out += path; break;
            case 'h':
                if (window) out += field[0];
                break;
            case 'j':
                if (window) out += field[1];
                break;
            case 'u':
                if (window) out += field[2];
                break;
            default: break;
            }
        }
        if (!out.empty()) words->push_back(out);
    }
}

int Queue_ConsoleMain(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // The settings file and the queue file must be files: a folder, FIFO or device in their place
    // stops the server at once (a FIFO would hold it before its first line).
    char why[128] = "";
    if (access(Queue_IniPath(), F_OK) == 0 && !File_CheckInput(Queue_IniPath(), why, sizeof why)) {
        Queue_Message("The settings file %s %s; the server stops.", Queue_IniPath(), why);
        return 2;
    }
    Queue_ReadServerSettings();
    const QueueServerState* s = Queue_Server();
    char que[4096];
    Queue_QueueFilePath(s->queDir, que, sizeof que);
    if (s->queDir[0] != '\0' && access(que, F_OK) == 0 && !File_CheckInput(que, why, sizeof why)) {
        Queue_Message("The queue file %s %s; the server stops.", que, why);
        return 2;
    }
    if (s->queDir[0] == '\0' || !CanList(s->queDir)) {
        // Nothing has been written: without its queue folder the server has no place to write to.
        if (access(Queue_IniPath(), F_OK) != 0)
            Queue_Message("The settings file %s does not exist (it names the queue folder by QueDir); the server stops.",
                          Queue_IniPath());
        else if (s->queDir[0] == '\0')
            Queue_Message("%s sets no queue folder (QueDir in section [WelkServer]); the server stops.", Queue_IniPath());
        else
            Queue_Message("The queue folder \"%s\" set by QueDir in %s cannot be read; the server stops.", s->queDir,
                          Queue_IniPath());
        return 2;
    }
    Queue_Message("Queue server on %s: a scan every %i seconds, at most %i jobs at once.", s->queDir,
                  static_cast<int>(s->queTimer), static_cast<int>(s->queNumJob));
    for (;;) {
        sleep(static_cast<unsigned>(s->queTimer));
        Queue_ScanJobFiles();
    }
}
