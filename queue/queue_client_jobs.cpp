// The client's job commands: requests delivered through a temporary "JOB" file, submission,
// fetching results into the folder the client chose, delete, priority, edit and resubmit.
#include "queue/queue_client_jobs.h"

#include <fcntl.h>
#include <pwd.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/util/file_output.h"
#include "queue/queue_engine.h"
#include "queue/queue_files.h"
#include "queue/queue_notify.h"
#include "queue/queue_state.h"
#include "queue/queue_transfer.h"

namespace {

QueueClientSession g_session = {-1, false, 0, "", false, ""};
QueueAskHook g_ask = nullptr;
QueueNotifyHook g_notify = nullptr;

template <size_t N> void QueueJobs_Copy(char (&field)[N], const char* text) { std::snprintf(field, N, "%s", text); }

std::string QueueJobs_Field(const char* field, size_t width) { return std::string(field, strnlen(field, width)); }

const QueueServerEntry& QueueJobs_Server() { return Queue_Client()->servers[Queue_Client()->actServ]; }

// The selected job of the queue copy, or nullptr.
JobRecord* QueueJobs_Selected()
{
    const int32_t i = g_session.selected;
    if (i < 0 || i >= QUEUE_MAX_JOBS) return nullptr;
    JobRecord* j = &Queue_Client()->queue.jobs[i];
    return j->name[0] ? j : nullptr;
}

JobRecord* QueueJobs_At(int32_t index)
{
    if (index < 0) return QueueJobs_Selected();
    if (index >= QUEUE_MAX_JOBS || !Queue_Client()->queue.jobs[index].name[0]) return nullptr;
    return &Queue_Client()->queue.jobs[index];
}

// A new empty file "JOB..." in the system's temporary folder; its absolute path.
bool QueueJobs_TempFile(std::string* path)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string dir = tmp && tmp[0] == '/' ? tmp : "/tmp";
    if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    *path = dir + "/JOBXXXXXX";
    const int fd = mkstemp(path->data());
    if (fd < 0) {
        Queue_Message("Unable to create a temporary file in %s.", dir.c_str());
        return false;
    }
    close(fd);
    return true;
}

// The request's name in the queue folder: the job name with ".job" added.
std::string QueueJobs_RequestPath(const char* jobName)
{
    char path[4096];
    const std::string name = QueueJobs_Field(jobName, 50) + ".job";
    Queue_PathIn(QueueJobs_Server().queDir, name.c_str(), path, sizeof path);
    return path;
}

// Copies the written temporary file to the job's request name (never replacing one the server has
// not taken yet); the temporary file is deleted after a successful copy and kept otherwise.
bool QueueJobs_Send(const std::string& temp, const char* jobName, bool showSystemError)
{
    std::string source = temp;
    std::string destination = QueueJobs_RequestPath(jobName);
    std::string shown = destination;
    if (Queue_PlaceFile(source.data(), destination.data()) == 0) {
        if (showSystemError) Queue_ShowSystemError();
        Queue_Message("Unable to copy %s to Server as %s.", temp.c_str(), shown.c_str());
        return false;
    }
    std::remove(temp.c_str());
    return true;
}

// A request of one key for the job.
bool QueueJobs_Request(const char* jobName, const char* key, const std::string& value, bool showSystemError)
{
    std::string temp;
    if (!QueueJobs_TempFile(&temp)) return false;
    FILE* f = std::fopen(temp.c_str(), "w");
    bool ok = f != nullptr;
    if (f) {
        ok = std::fprintf(f, "[%s]\n%s=%s\n", "WelkServer", key, value.c_str()) > 0;
        ok = std::fclose(f) == 0 && ok;
    }
    if (!ok) {
        Queue_Message("Unable to write the request file %s.", temp.c_str());
        return false;
    }
    return QueueJobs_Send(temp, jobName, showSystemError);
}

const char* QueueJobs_BaseName(const char* path)
{
    const char* base = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == '\\') base = p + 1;
    return base;
}

std::string QueueJobs_Folder(const char* path)
{
    const char* base = QueueJobs_BaseName(path);
    std::string folder(path, static_cast<size_t>(base - path));
    if (folder.empty() || folder[0] != '/') {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd)) folder = std::string(cwd) + "/" + folder;
    }
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::string QueueJobs_Trim(const std::string& text)
{
    const size_t a = text.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    const size_t b = text.find_last_not_of(" \t\r\n");
    return text.substr(a, b - a + 1);
}

bool QueueJobs_SameName(const char* a, const char* b, size_t width) { return strncasecmp(a, b, width) == 0; }

bool QueueJobs_IsOwn(const JobRecord* job)
{
    char user[100], host[100];
    Queue_UserIdentity(user, sizeof user, host, sizeof host);
    return QueueJobs_SameName(job->user, user, sizeof job->user) &&
           QueueJobs_SameName(job->client, host, sizeof job->client);
}

// The remembered folders: one line "server<TAB>job<TAB>folder" each, beside "Welk.ini".
std::string QueueJobs_DestinationFile()
{
    const std::string ini = Queue_IniPath();
    const size_t slash = ini.rfind('/');
    return (slash == std::string::npos ? std::string() : ini.substr(0, slash + 1)) + "WelkDest.ini";
}

struct QueueJobsDest {
    std::string server, job, folder;
};

std::vector<QueueJobsDest> QueueJobs_ReadDestinations()
{
    std::vector<QueueJobsDest> rows;
    FILE* f = std::fopen(QueueJobs_DestinationFile().c_str(), "r");
    if (!f) return rows;
    char line[1024];
    while (std::fgets(line, sizeof line, f)) {
        std::string text(line);
        if (text.empty() || text.back() != '\n') continue;  // over-long or cut: not a row
        text.pop_back();
        const size_t t1 = text.find('\t');
        const size_t t2 = t1 == std::string::npos ? t1 : text.find('\t', t1 + 1);
        if (t2 == std::string::npos) continue;
        rows.push_back({text.substr(0, t1), text.substr(t1 + 1, t2 - t1 - 1), text.substr(t2 + 1)});
    }
    std::fclose(f);
    return rows;
}

bool QueueJobs_WriteDestinations(const std::vector<QueueJobsDest>& rows)
{
    const std::string path = QueueJobs_DestinationFile();
    const std::string temp = path + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "w");
    if (!f) return false;
    bool ok = true;
    for (const QueueJobsDest& r : rows)
        ok = ok && std::fprintf(f, "%s\t%s\t%s\n", r.server.c_str(), r.job.c_str(), r.folder.c_str()) > 0;
    ok = std::fclose(f) == 0 && ok;
    if (ok && std::rename(temp.c_str(), path.c_str()) == 0) return true;
    std::remove(temp.c_str());
    return false;
}

bool QueueJobs_Storable(const char* text)
{
    for (const char* p = text; *p; ++p)
        if (*p == '\t' || *p == '\n' || *p == '\r') return false;
    return true;
}

}  // namespace

QueueClientSession* Queue_ClientSession() { return &g_session; }
void Queue_ResetClientSession() { g_session = {-1, false, 0, "", false, "", 0}; }

void Queue_SetAskHook(QueueAskHook hook) { g_ask = hook; }
void Queue_SetNotifyHook(QueueNotifyHook hook) { g_notify = hook; }

bool Queue_AskBox(const char* format, ...)
{
    char text[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return g_ask ? g_ask(text) : false;
}

void Queue_NotifyMainWindow()
{
    if (g_notify) g_notify(g_session.handedFile);
    else if (g_session.handedMain > 0 && !Queue_SendNotification(g_session.handedMain, g_session.handedFile))
        std::fprintf(stderr, "welkclient: the main program (process %d) could not be told that %s has completed\n",
                     static_cast<int>(g_session.handedMain), g_session.handedFile);
    g_session.notifyPending = false;
}

void Queue_UserIdentity(char* user, size_t userSize, char* host, size_t hostSize)
{
    const size_t u = userSize < 100 ? userSize : 100;
    const size_t h = hostSize < 100 ? hostSize : 100;
    const struct passwd* pw = getpwuid(geteuid());
    const char* env = std::getenv("LOGNAME");
    std::snprintf(user, u, "%s", pw && pw->pw_name ? pw->pw_name : env ? env : "");
    char name[256] = "";
    if (gethostname(name, sizeof name) != 0) name[0] = '\0';
    name[sizeof name - 1] = '\0';
    std::snprintf(host, h, "%s", name);
}

bool Queue_CheckOwner(const JobRecord* job, bool strict)
{
    if (QueueJobs_IsOwn(job)) return true;
    const std::string name = QueueJobs_Field(job->name, sizeof job->name);
    if (strict) {
        Queue_Message("Unable to complete operation. %s is not your job.", name.c_str());
        return false;
    }
    return Queue_AskBox("%s is not your job. Ok to Continue ?", name.c_str());
}

bool Queue_WriteJobFile(JobRecord* job, bool resubmit)
{
    const QueueServerEntry& e = QueueJobs_Server();
    char serverFile[4096];
    Queue_PathIn(e.queDir, QueueJobs_BaseName(job->clientFile), serverFile, sizeof serverFile);
    QueueJobs_Copy(job->serverFile, serverFile);
    std::string temp;
    if (!QueueJobs_TempFile(&temp)) return false;
    std::remove(temp.c_str());  // the submission writer creates it afresh, exclusively
    if (!Queue_WriteSubmission(temp.c_str(), job, resubmit)) {
        Queue_Message("Unable to write the request file %s.", temp.c_str());
        return false;
    }
    std::string source = QueueJobs_Field(job->clientFile, sizeof job->clientFile);
    std::string destination = job->serverFile;
    const std::string shownSource = source, shownDestination = destination;
    if (Queue_PlaceFile(source.data(), destination.data()) == 0) {
        Queue_Message("Unable to copy %s to Server as %s.", shownSource.c_str(), shownDestination.c_str());
        std::remove(temp.c_str());
        return false;
    }
    return QueueJobs_Send(temp, job->name, false);
}

bool Queue_SubmitJob(const QueueSubmitForm* form)
{
    QueueClientState* c = Queue_Client();
    JobRecord job = {};
    QueueJobs_Copy(job.name, QueueJobs_Field(form->jobname, sizeof form->jobname).c_str());
    const std::string file = QueueJobs_Field(form->filename, sizeof form->filename);
    QueueJobs_Copy(job.options, QueueJobs_Field(form->options, sizeof form->options).c_str());
    std::snprintf(job.command, sizeof job.command, "%d",
                  form->commandRow >= 0 && form->commandRow < QUEUE_MAX_LINES ? form->commandRow : 0);
    job.priority = form->priority;
    QueueJobs_Copy(job.retrieve, form->retrieve ? "Y" : "N");
    QueueJobs_Copy(job.deleteAfter, form->deleteAfter ? "Y" : "N");

    struct stat st;
    char full[4096];
    if (file.empty() || stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !realpath(file.c_str(), full) ||
        std::strlen(full) >= sizeof job.clientFile) {
        Queue_Message("File %s does not exist. Try Again.", file.c_str());
        return false;
    }
    QueueJobs_Copy(job.clientFile, full);
    // The name becomes a file name on the server: it must stand as one here too.
    // It is tried in a folder of its own, so that no other file of that name (and no other
    // client's test at the same moment) decides it.
    bool usable = Queue_IsPlainName(job.name);
    if (usable) {
        const char* tmp = std::getenv("TMPDIR");
        std::string folder = std::string(tmp && tmp[0] ? tmp : "/tmp") + "/welkname.XXXXXX";
        usable = mkdtemp(folder.data()) != nullptr;
        if (usable) {
            const std::string probe = folder + "/" + job.name;
            const int fd = open(probe.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
            usable = fd >= 0;
            if (fd >= 0) {
                close(fd);
                unlink(probe.c_str());
            }
            rmdir(folder.c_str());
        }
    }
    if (!usable) {
        Queue_Message("Jobname is invalid. Try Again.");
        return false;
    }
    bool unique = job.name[0] != '\0';
    for (const JobRecord& j : c->queue.jobs)
        if (j.name[0] && QueueJobs_SameName(j.name, job.name, sizeof job.name)) unique = false;
    if (!unique) {
        Queue_Message("Jobname is invalid or not unique. Try Again.");
        return false;
    }
    Queue_UserIdentity(job.user, sizeof job.user, job.client, sizeof job.client);
    if (!Queue_WriteJobFile(&job, false)) return false;
    const std::string folder = QueueJobs_Folder(job.clientFile);
    if (!Queue_RememberDestination(QueueJobs_Server().name, job.name, folder.c_str()))
        Queue_Message("Unable to remember the results folder %s of job %s: its results are not fetched automatically.",
                      folder.c_str(), job.name);
    if (g_session.startedForMain) {
        g_session.notifyPending = form->notify;
        QueueJobs_Copy(g_session.watchedJob, job.name);
        g_session.startedForMain = false;
    }
    return true;
}

bool Queue_DeleteJob(int32_t index)
{
    JobRecord* job = QueueJobs_At(index);
    if (index < 0) {
        if (!job) {
            Queue_Message("You must select a job from the list before you can delete it.");
            return false;
        }
        if (job->status == JOB_ACTIVE) {
            Queue_Message("Unable to delete Active Jobs.");
            return false;
        }
        if (!Queue_CheckOwner(job, true)) return false;
        if (!Queue_AskBox("Ok to Delete Job %s ?", QueueJobs_Field(job->name, sizeof job->name).c_str())) return false;
    }
    if (!job) return false;
    if (!QueueJobs_Request(job->name, "DeleteJob", QueueJobs_Field(job->name, sizeof job->name), true)) return false;
    Queue_ForgetDestination(QueueJobs_Server().name, job->name);
    job->name[0] = '\0';
    return true;
}

bool Queue_SendRetrieveRequest(int32_t index)
{
    JobRecord* job = QueueJobs_At(index);
    if (!job) return false;
    if (!QueueJobs_Request(job->name, "RetrieveJob", QueueJobs_Field(job->name, sizeof job->name), false)) return false;
    job->status = JOB_RETRIEVED;
    return true;
}

bool Queue_CopyJobFiles(const JobRecord* job, const char* destination, const char* patterns, int32_t index)
{
    const QueueClientState* c = Queue_Client();
    const std::string input = QueueJobs_BaseName(QueueJobs_Field(job->clientFile, sizeof job->clientFile).c_str());
    const std::string request = QueueJobs_Field(job->name, sizeof job->name) + ".job";
    char folder[4096];
    Queue_JobFolder(QueueJobs_Server().queDir, job, c->queue.lines, folder, sizeof folder);
    bool ok = true;
    const std::string all = QueueJobs_Trim(patterns ? patterns : "");
    size_t from = 0;
    while (from <= all.size()) {
        const size_t semi = all.find(';', from);
        const std::string piece = all.substr(from, semi == std::string::npos ? std::string::npos : semi - from);
        if (piece.empty()) break;
        from = semi == std::string::npos ? all.size() + 1 : semi + 1;
        char pattern[4096];
        Queue_PathIn(folder, piece.c_str(), pattern, sizeof pattern);
        QueueFindData data;
        const QueueFindHandle h = Queue_FindFirst(pattern, &data);
        if (h == QUEUE_INVALID_HANDLE) continue;
        do {
            // A listing is outside input: only a plain name is joined to the destination.
            if (data.folder || data.hidden || !Queue_IsPlainName(data.name)) continue;
            if (strcasecmp(data.name, input.c_str()) == 0 || strcasecmp(data.name, request.c_str()) == 0) continue;
            char source[4096], target[4096];
            Queue_PathIn(folder, data.name, source, sizeof source);
            Queue_PathIn(destination, data.name, target, sizeof target);
            if (Queue_CopyFile(source, target, false, false) == 0) {
                Queue_Message("Unable to copy %s from Server as %s.", data.name, target);
                ok = false;
            }
        } while (Queue_FindNext(h, &data));
        Queue_FindClose(h);
    }
    if (g_session.notifyPending && QueueJobs_SameName(job->name, g_session.watchedJob, sizeof job->name))
        Queue_NotifyMainWindow();
    if (std::strncmp(job->deleteAfter, "Y", sizeof job->deleteAfter) != 0) Queue_SendRetrieveRequest(index);
    else if (ok) Queue_DeleteJob(index);
    return ok;
}

int32_t Queue_RetrieveAllowed()
{
    const JobRecord* job = QueueJobs_Selected();
    if (!job) {
        Queue_Message("You must select a job from the list before you can retrieve it.");
        return -1;
    }
    const std::string name = QueueJobs_Field(job->name, sizeof job->name);
    if (job->status == JOB_RETRIEVED) {
        if (!Queue_AskBox("Job %s has already been retrieved. Ok to retrieve again?", name.c_str())) return -1;
    } else if (job->status != JOB_COMPLETED) {
        Queue_Message("Only completed jobs can be retrieved.");
        return -1;
    }
    return Queue_CheckOwner(job, false) ? g_session.selected : -1;
}

void Queue_RetrieveFolder(const JobRecord* job, char* out, size_t outSize)
{
    std::snprintf(out, outSize, "%s",
                  QueueJobs_Folder(QueueJobs_Field(job->clientFile, sizeof job->clientFile).c_str()).c_str());
}

int32_t Queue_PriorityAllowed()
{
    const JobRecord* job = QueueJobs_Selected();
    if (!job) {
        Queue_Message("You must select a job from the list before you can retrieve it.");
        return -1;
    }
    if (job->status != JOB_PENDING) {
        Queue_Message("Priority can only be changed on pending jobs.");
        return -1;
    }
    return g_session.selected;
}

bool Queue_ChangePriority(int32_t index, int32_t priority)
{
    JobRecord* job = QueueJobs_At(index);
    if (!job) return false;
    if (!QueueJobs_Request(job->name, "PriorityJob", std::to_string(priority), false)) return false;
    job->priority = priority;
    return true;
}

bool Queue_EditInput()
{
    const JobRecord* job = QueueJobs_Selected();
    if (!job) {
        Queue_Message("You must select a job from the list before you can edit the input file.");
        return false;
    }
    const QueueClientState* c = Queue_Client();
    const std::string editor = QueueJobs_Trim(QueueJobs_Field(c->editor, sizeof c->editor));
    if (editor.empty()) {
        Queue_Message("You must configure your editor before you can use this command.");
        return false;
    }
    if (!Queue_CheckOwner(job, true)) return false;
    // The editor's words, double quotes grouping, then the input file as one more word: no shell.
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, any = false;
    for (char ch : editor) {
        if (ch == '"') {
            quoted = !quoted;
            any = true;
        } else if (!quoted && (ch == ' ' || ch == '\t')) {
            if (any) words.push_back(word);
            word.clear();
            any = false;
        } else {
            word += ch;
            any = true;
        }
    }
    if (any) words.push_back(word);
    words.push_back(QueueJobs_Field(job->clientFile, sizeof job->clientFile));
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());
    argv.push_back(nullptr);
    int32_t process = 0;
    if (Queue_StartProcess(argv.data(), nullptr, &process) != 0) {
        Queue_Message("Unable to start the editor %s.", words[0].c_str());
        return false;
    }
    Queue_LeaveProcess(process);
    return true;
}

bool Queue_ResubmitJob()
{
    const JobRecord* selected = QueueJobs_Selected();
    if (!selected) {
        Queue_Message("You must select a job from the list before you can resubmit it.");
        return false;
    }
    if (selected->status == JOB_ACTIVE || selected->status == JOB_PENDING) {
        Queue_Message("Unable to resubmit Active or Pending Jobs.");
        return false;
    }
    if (!Queue_CheckOwner(selected, true)) return false;
    const std::string name = QueueJobs_Field(selected->name, sizeof selected->name);
    if (!Queue_AskBox("Ok to Delete Job %s from Server and Resubmit ?", name.c_str())) return false;
    JobRecord job = *selected;
    if (!Queue_WriteJobFile(&job, true)) return false;
    const std::string folder = QueueJobs_Folder(QueueJobs_Field(job.clientFile, sizeof job.clientFile).c_str());
    Queue_RememberDestination(QueueJobs_Server().name, name.c_str(), folder.c_str());
    return true;
}

void Queue_AutoRetrieve()
{
    QueueClientState* c = Queue_Client();
    for (int32_t i = 0; i < QUEUE_MAX_JOBS; ++i) {
        const JobRecord& j = c->queue.jobs[i];
        if (!j.name[0] || j.status != JOB_COMPLETED) continue;
        if (std::strncmp(j.retrieve, "Y", sizeof j.retrieve) == 0) {
            if (!QueueJobs_IsOwn(&j)) continue;
            char folder[4096];
            // Only a folder this client chose when it submitted the job receives its files.
            if (!Queue_RememberedDestination(QueueJobs_Server().name, j.name, folder, sizeof folder)) continue;
            const JobRecord copy = j;
            Queue_CopyJobFiles(&copy, folder, c->fileRet, i);
        } else if (g_session.notifyPending && QueueJobs_SameName(j.name, g_session.watchedJob, sizeof j.name)) {
            Queue_NotifyMainWindow();
        }
    }
}

bool Queue_RememberDestination(const char* server, const char* job, const char* folder)
{
    if (!QueueJobs_Storable(server) || !QueueJobs_Storable(job) || !QueueJobs_Storable(folder)) return false;
    std::vector<QueueJobsDest> rows = QueueJobs_ReadDestinations();
    std::vector<QueueJobsDest> kept;
    for (QueueJobsDest& r : rows)
        if (!(r.server == server && strcasecmp(r.job.c_str(), job) == 0)) kept.push_back(std::move(r));
    kept.push_back({server, job, folder});
    return QueueJobs_WriteDestinations(kept);
}

bool Queue_RememberedDestination(const char* server, const char* job, char* out, size_t outSize)
{
    for (const QueueJobsDest& r : QueueJobs_ReadDestinations()) {
        if (r.server != server || strcasecmp(r.job.c_str(), job) != 0) continue;
        if (r.folder.empty() || r.folder[0] != '/' || r.folder.size() >= outSize) return false;
        std::snprintf(out, outSize, "%s", r.folder.c_str());
        return true;
    }
    return false;
}

void Queue_ForgetDestination(const char* server, const char* job)
{
    std::vector<QueueJobsDest> rows = QueueJobs_ReadDestinations();
    std::vector<QueueJobsDest> kept;
    for (QueueJobsDest& r : rows)
        if (!(r.server == server && strcasecmp(r.job.c_str(), job) == 0)) kept.push_back(std::move(r));
    if (kept.size() != rows.size()) QueueJobs_WriteDestinations(kept);
}

bool Queue_WriteFormatList(const char* path)
{
    // Under the output rule: a device or FIFO is written in place, never replaced or removed.
    FileOutput out;
    if (!FileOut_Begin(&out, path, FILEOUT_STREAM, nullptr, nullptr, 0)) return false;
    FILE* f = out.stream;
    const int32_t order = 1;
    bool ok = std::fwrite(&order, sizeof order, 1, f) == 1;
    for (int32_t row = 1; row < QUEUE_PROGRAM_TYPES && ok; ++row) {
        QueueFormatRecord r = {};
        r.code = row - 1;
        std::snprintf(r.name, sizeof r.name, "%s", Queue_ProgramTypeText(row));
        ok = std::fwrite(&r, sizeof r, 1, f) == 1;
    }
    if (!ok) {
        FileOut_Abandon(&out);
        return false;
    }
    return FileOut_Finish(&out, nullptr);
}
