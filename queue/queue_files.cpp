// The queue file's encoding and parsing, the request files, job folders and the shown words.
#include "queue/queue_files.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>
#include <vector>

#include "core/util/file_output.h"
#include "core/util/file_util.h"
#include "core/util/txt_format.h"
#include "platform/ini/ini_file.h"
#include "queue/queue_engine.h"

namespace {

const char* const QUEUE_PROGRAM_TEXTS[QUEUE_PROGRAM_TYPES] = {
    "0..Unknown",
    "1..KZW/NASTRAN",
    "2..ZYT/NASTRAN",
    "3..KZW/Tovel 2",
    "4..BRANTOR",
    "5..ANSYS",
    "6..ANSYS PC/Linear",
    "7..ALGOR",
    "8..VANDOR",
    "9..LUMBRA Neutral",
    "10..TARKO Neutral",
    "11..DXF (AutoCAD)",
    "12..IGES",
    "13..Comma-Separated Table",
    "14..VYR/NASTRAN",
    "15..COSMIC NASTRAN",
    "16..PONDREL/QUODEX",
    "17..ABAQUS",
    "18..OLMID",
    "19..Tessmar*STRESS (Ravelt)",
    "20..CDA/Sprint",
    "21..CAEFEM",
    "22..Orvessa Velder",
    "23..ME/NASTRAN",
    "24..ADINA",
    "25..GENESIS",
    "26..ODBC Database",
    "27..JEL/NASTRAN",
    "28..Stereo Lithography",
    "29..Flowrin",
};

constexpr size_t QUEUE_HEAD = 12;  // byte order, time, row count

void PutWord(std::string* out, int32_t v)
{
    const uint32_t u = static_cast<uint32_t>(v);
    const char b[4] = {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
                       static_cast<char>((u >> 16) & 0xFF), static_cast<char>((u >> 24) & 0xFF)};
    out->append(b, 4);
}

int32_t GetWord(const uint8_t* p, bool swapped)
{
    const uint32_t u = swapped ? (uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3])
                               : (uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
    return static_cast<int32_t>(u);
}

template <size_t N> void EndText(char (&field)[N]) { field[N - 1] = '\0'; }

// A record as stored: its 32-bit fields little-endian whatever the machine.
void PutLine(std::string* out, const QueueCommandLine& l)
{
    QueueCommandLine c = l;
    c.prog = 0;
    c.maxJob = 0;
    const size_t at = out->size();
    out->append(reinterpret_cast<const char*>(&c), sizeof c);
    std::string w;
    PutWord(&w, l.prog);
    PutWord(&w, l.maxJob);
    out->replace(at + offsetof(QueueCommandLine, prog), 8, w);
}

void PutJob(std::string* out, const JobRecord& j)
{
    const size_t at = out->size();
    out->append(reinterpret_cast<const char*>(&j), sizeof j);
    std::string w;
    PutWord(&w, j.priority);
    PutWord(&w, j.submitted);
    PutWord(&w, j.started);
    PutWord(&w, j.finished);
    out->replace(at, 16, w);
    w.clear();
    PutWord(&w, j.process);
    out->replace(at + offsetof(JobRecord, process), 4, w);
}

}  // namespace

const char* Queue_ProgramTypeText(int32_t row)
{
    return row >= 0 && row < QUEUE_PROGRAM_TYPES ? QUEUE_PROGRAM_TEXTS[row] : nullptr;
}

int32_t Queue_ProgramTypeValue(int32_t row)
{
    const char* t = Queue_ProgramTypeText(row);
    return t ? std::atoi(t) : -1;
}

const char* Queue_StatusLetter(uint8_t status)
{
    return status == JOB_ACTIVE ? "A" : status == JOB_PENDING ? "P" : status == JOB_COMPLETED ? "C" : "R";
}

const char* Queue_StatusWord(uint8_t status)
{
    return status == JOB_ACTIVE      ? "Active"
           : status == JOB_PENDING   ? "Pending"
           : status == JOB_COMPLETED ? "Completed"
                                     : "Retrieved";
}

const char* Queue_PriorityWord(int32_t priority)
{
    return priority == PRIO_HIGH     ? "High"
           : priority == PRIO_NORMAL ? "Normal"
           : priority == PRIO_LOW    ? "Low"
                                     : "Overnight";
}

std::string Queue_EncodeQueueFile(int32_t time, const QueueCommandLine* lines, int32_t lineCount, const JobRecord* jobs,
                                  int32_t jobCount)
{
    int32_t rows = 0;
    while (rows < lineCount && rows < QUEUE_MAX_LINES && lines[rows].title[0]) ++rows;
    int32_t used = 0;
    for (int32_t i = 0; i < jobCount && i < QUEUE_MAX_JOBS; ++i) used += jobs[i].name[0] ? 1 : 0;
    std::string out;
    PutWord(&out, 1);
    PutWord(&out, time);
    PutWord(&out, rows);
    for (int32_t r = 0; r < rows; ++r) PutLine(&out, lines[r]);
    PutWord(&out, used);
    for (int32_t i = 0; i < jobCount && i < QUEUE_MAX_JOBS; ++i)
        if (jobs[i].name[0]) PutJob(&out, jobs[i]);
    return out;
}

int32_t Queue_ParseQueueFile(const uint8_t* data, size_t size, QueueFileContent* content, std::string* reason)
{
    auto bad = [&](const char* why) {
        if (reason) *reason = why;
        return QUEUE_FILE_BAD;
    };
    if (size < 4) return bad("the file is shorter than its byte-order word");
    const int32_t order = GetWord(data, false);
    bool swapped = false;
    if (order != 1) {
        if (GetWord(data, true) != 1) {
            if (reason) *reason = "the byte-order word is neither 1 nor 1 reversed";
            return QUEUE_FILE_BAD_ORDER;
        }
        swapped = true;
    }
    if (size < QUEUE_HEAD) return bad("the file ends inside its header");
    const int32_t rows = GetWord(data + 8, swapped);
    if (rows < 0 || rows > QUEUE_MAX_LINES) return bad("the count of command lines is not 0 to 50");
    const size_t jobsAt = QUEUE_HEAD + static_cast<size_t>(rows) * sizeof(QueueCommandLine);
    if (size < jobsAt + 4) return bad("the file ends inside its command lines");
    const int32_t jobs = GetWord(data + jobsAt, swapped);
    if (jobs < 0 || jobs > QUEUE_MAX_JOBS) return bad("the count of jobs is not 0 to 300");
    if (size < jobsAt + 4 + static_cast<size_t>(jobs) * sizeof(JobRecord)) return bad("the file ends inside its jobs");

    QueueFileContent* c = new QueueFileContent{};
    c->time = GetWord(data + 4, swapped);
    c->lineCount = rows;
    for (int32_t r = 0; r < rows; ++r) {
        const uint8_t* p = data + QUEUE_HEAD + static_cast<size_t>(r) * sizeof(QueueCommandLine);
        QueueCommandLine& l = c->lines[r];
        std::memcpy(&l, p, sizeof l);
        l.prog = GetWord(p + offsetof(QueueCommandLine, prog), swapped);
        l.maxJob = GetWord(p + offsetof(QueueCommandLine, maxJob), swapped);
        EndText(l.title);
        EndText(l.command);
        EndText(l.dir);
    }
    c->jobCount = jobs;
    for (int32_t i = 0; i < jobs; ++i) {
        const uint8_t* p = data + jobsAt + 4 + static_cast<size_t>(i) * sizeof(JobRecord);
        JobRecord& j = c->jobs[i];
        std::memcpy(&j, p, sizeof j);
        j.priority = GetWord(p, swapped);
        j.submitted = GetWord(p + 4, swapped);
        j.started = GetWord(p + 8, swapped);
        j.finished = GetWord(p + 12, swapped);
        j.process = GetWord(p + offsetof(JobRecord, process), false);  // meaningful to its writer only
        EndText(j.name);
        EndText(j.user);
        EndText(j.client);
        EndText(j.clientFile);
        EndText(j.serverFile);
        EndText(j.options);
        EndText(j.command);
        EndText(j.retrieve);
        EndText(j.deleteAfter);
    }
    *content = *c;
    delete c;
    return QUEUE_FILE_OK;
}

bool Queue_ReadQueueFileAt(const char* path, QueueFileContent* content)
{
    // A folder, FIFO or device is refused before it is opened (a FIFO would wait for a writer).
    char why[128] = "";
    if (!File_CheckInput(path, why, sizeof why)) {
        if (access(path, F_OK) == 0) std::fprintf(stderr, "%s is not read: %s\n", path, File_ReasonWords(why));
        return false;
    }
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    std::vector<uint8_t> data;
    uint8_t buffer[65536];
    size_t n;
    // A queue file is at most its header, 50 rows and 300 jobs long: a longer one is not read on.
    const size_t most =
        QUEUE_HEAD + 4 + QUEUE_MAX_LINES * sizeof(QueueCommandLine) + QUEUE_MAX_JOBS * sizeof(JobRecord);
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0 && data.size() <= most)
        data.insert(data.end(), buffer, buffer + n);
    std::fclose(f);
    std::string reason;
    const int32_t rc = Queue_ParseQueueFile(data.data(), data.size(), content, &reason);
    if (rc != QUEUE_FILE_OK) std::fprintf(stderr, "%s is not read: %s\n", path, reason.c_str());
    return rc == QUEUE_FILE_OK;
}

void Queue_QueueFilePath(const char* queDir, char* out, size_t outSize)
{
    Queue_PathIn(queDir, "Welk.que", out, outSize);
}

bool Queue_WriteQueueFile()
{
    QueueServerState* s = Queue_Server();
    const int32_t now = static_cast<int32_t>(Queue_Now());
    const int32_t time = now > s->timeWord ? now : s->timeWord + 1;
    const std::string bytes = Queue_EncodeQueueFile(time, s->lines, QUEUE_MAX_LINES, s->jobs, QUEUE_MAX_JOBS);
    char path[4096];
    Queue_QueueFilePath(s->queDir, path, sizeof path);
    // A queue that did not change is not written again: its time word would run ahead of the clock
    // at every restart, and clients would read the same queue again.
    struct stat st;
    FILE* f = stat(path, &st) == 0 && S_ISREG(st.st_mode) ? std::fopen(path, "rb") : nullptr;
    if (f) {
        std::string old(bytes.size() + 1, '\0');
        const size_t n = std::fread(old.data(), 1, old.size(), f);
        std::fclose(f);
        if (n == bytes.size() && n >= 8 && std::memcmp(old.data(), bytes.data(), 4) == 0 &&
            std::memcmp(old.data() + 8, bytes.data() + 8, n - 8) == 0) {
            int32_t kept = 0;
            std::memcpy(&kept, old.data() + 4, 4);
            if (kept == s->timeWord) return true;
        }
    }
    // Under the output rule: a new file renamed over the old one, never over a device or folder.
    // The queue file is read back: a FIFO in its place is refused (its open would wait for a reader).
    FileOutput out;
    char why[128] = "";
    if (!FileOut_Begin(&out, path, FILEOUT_STREAM | FILEOUT_SEEKABLE, nullptr, why, sizeof why)) {
        Queue_Message("Unable to write the queue file %s: %s.", path, File_ReasonWords(why[0] ? why : "cannot be made"));
        return false;
    }
    if (!out.inPlace) fchmod(fileno(out.stream), 0644);
    if (std::fwrite(bytes.data(), 1, bytes.size(), out.stream) != bytes.size()) {
        FileOut_Abandon(&out);
        Queue_Message("Unable to write the queue file %s.", path);
        return false;
    }
    if (!FileOut_Finish(&out, nullptr)) {
        Queue_Message("Unable to write the queue file %s.", path);
        return false;
    }
    s->timeWord = time;
    return true;
}

void Queue_PathIn(const char* folder, const char* name, char* out, size_t outSize)
{
    const size_t n = std::strlen(folder);
    const bool slash = n > 0 && folder[n - 1] == '/';
    std::snprintf(out, outSize, "%s%s%s", folder, slash || n == 0 ? "" : "/", name);
}

int32_t Queue_JobCommandIndex(const JobRecord* job)
{
    char text[sizeof job->command + 1] = {};
    std::memcpy(text, job->command, sizeof job->command);
    if (text[0] == '\0') return -1;
    for (const char* p = text; *p; ++p)
        if (!std::isdigit(static_cast<unsigned char>(*p))) return -1;
    const int32_t v = std::atoi(text);
    return v >= 0 && v < QUEUE_MAX_LINES ? v : -1;
}

void Queue_JobFolder(const char* queDir, const JobRecord* job, const QueueCommandLine* lines, char* out, size_t outSize)
{
    char base[300] = "";
    const int32_t line = Queue_JobCommandIndex(job);
    if (line >= 0 && lines) {
        std::memcpy(base, lines[line].dir, strnlen(lines[line].dir, sizeof lines[line].dir));
        Txt_Trim(base);
    }
    char name[sizeof job->name + 1] = {};
    std::memcpy(name, job->name, sizeof job->name);
    Queue_PathIn(base[0] ? base : queDir, name, out, outSize);
}

bool Queue_IsPlainName(const char* name)
{
    if (!name || !name[0] || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
    for (const char* p = name; *p; ++p)
        if (*p == '/' || *p == '\\' || static_cast<unsigned char>(*p) < 0x20 || *p == 0x7F) return false;
    return true;
}

namespace {

// The request keys in the order a submission writes them, with their bits.
struct RequestKey {
    const char* name;
    uint32_t bit;
};
const RequestKey REQUEST_KEYS[] = {
    {"FinishJob", QUEUE_KEY_FINISH},     {"DeleteJob", QUEUE_KEY_DELETE},        {"RetrieveJob", QUEUE_KEY_RETRIEVE},
    {"PriorityJob", QUEUE_KEY_PRIORITYJOB}, {"Resubmit", QUEUE_KEY_RESUBMIT},    {"User", QUEUE_KEY_USER},
    {"Client", QUEUE_KEY_CLIENT},        {"Jobname", QUEUE_KEY_JOBNAME},        {"ClientFile", QUEUE_KEY_CLIENTFILE},
    {"ServerFile", QUEUE_KEY_SERVERFILE}, {"Command", QUEUE_KEY_COMMAND},        {"CommandOpt", QUEUE_KEY_COMMANDOPT},
    {"Priority", QUEUE_KEY_PRIORITY},    {"Retrieve", QUEUE_KEY_RETRIEVEFLAG},  {"Delete", QUEUE_KEY_DELETEFLAG},
};

}  // namespace

bool Queue_ReadRequest(const char* path, JobRequest* r)
{
    if (access(path, R_OK) != 0) return false;
    std::memset(r, 0, sizeof *r);
    const char* S = "WelkServer";
    // No value read from a profile line holds a line end: a key the file lacks reads as one.
    // A value is read whole and then placed in its field: one longer than the field is marked cut.
    std::vector<char> whole(4096);
    auto get = [&](const char* key, char* out, int32_t width) {
        Ini_GetString(S, key, "\x01", whole.data(), static_cast<int32_t>(whole.size()), path);
        out[0] = '\0';
        if (std::strcmp(whole.data(), "\x01") == 0) return;
        const size_t n = std::strlen(whole.data());
        std::memcpy(out, whole.data(), std::min(n, static_cast<size_t>(width - 1)));
        out[std::min(n, static_cast<size_t>(width - 1))] = '\0';
        for (const RequestKey& k : REQUEST_KEYS)
            if (std::strcmp(k.name, key) == 0) {
                r->present |= k.bit;
                if (n >= static_cast<size_t>(width)) r->cut |= k.bit;
            }
    };
    get("FinishJob", r->finishJob, sizeof r->finishJob);
    get("DeleteJob", r->deleteJob, sizeof r->deleteJob);
    get("RetrieveJob", r->retrieveJob, sizeof r->retrieveJob);
    get("PriorityJob", r->priorityJob, sizeof r->priorityJob);
    get("Resubmit", r->resubmit, sizeof r->resubmit);
    get("User", r->user, sizeof r->user);
    get("Client", r->client, sizeof r->client);
    get("Jobname", r->jobname, sizeof r->jobname);
    get("ClientFile", r->clientFile, sizeof r->clientFile);
    get("ServerFile", r->serverFile, sizeof r->serverFile);
    get("Command", r->command, sizeof r->command);
    get("CommandOpt", r->commandOpt, sizeof r->commandOpt);
    get("Priority", r->priority, sizeof r->priority);
    get("Retrieve", r->retrieve, sizeof r->retrieve);
    get("Delete", r->deleteAfter, sizeof r->deleteAfter);
    // The profile reader takes a key's first line: a key given again is counted, so that a request
    // holding two values of a key is never taken with one of them.
    {
        std::vector<char> lines(size_t(1) << 18);
        Ini_GetSection(S, lines.data(), static_cast<int32_t>(lines.size()), path);
        uint32_t seen = 0;
        for (const char* line = lines.data(); *line; line += std::strlen(line) + 1) {
            const char* eq = std::strchr(line, '=');
            if (!eq) continue;
            std::string key(line, static_cast<size_t>(eq - line));
            while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.pop_back();
            for (const RequestKey& k : REQUEST_KEYS) {
                if (strcasecmp(k.name, key.c_str()) != 0) continue;
                if (seen & k.bit) r->twice |= k.bit;
                seen |= k.bit;
            }
        }
    }
    // Every line a client writes ends with a line end, the section line first.
    if (FILE* f = std::fopen(path, "rb")) {
        char head[32] = "";
        const size_t n = std::fread(head, 1, sizeof head - 1, f);
        head[n] = '\0';
        // The section's name is matched as the profile reader matches it, in any case, after a
        // byte-order mark an editor may have put first.
        const char* start = std::strncmp(head, "\xEF\xBB\xBF", 3) == 0 ? head + 3 : head;
        r->noSection = strncasecmp(start, "[WelkServer]", 12) != 0;
        int last = EOF;
        if (std::fseek(f, -1, SEEK_END) == 0) last = std::fgetc(f);
        r->lastLineCut = last != '\n';
        // The key lines above are those of the section list the profile reader gives, which holds
        // QUEUE_REQUEST_MAX_BYTES: a longer file could hide a key given again past it.
        const long size = std::fseek(f, 0, SEEK_END) == 0 ? std::ftell(f) : -1;
        r->tooLarge = size < 0 || size > QUEUE_REQUEST_MAX_BYTES;
        // A second section of the name gives every key again in another place.
        if (!r->tooLarge && std::fseek(f, 0, SEEK_SET) == 0) {
            std::vector<char> text(static_cast<size_t>(size) + 1, '\0');
            const size_t got = std::fread(text.data(), 1, static_cast<size_t>(size), f);
            text[got] = '\0';
            for (size_t at = 0; at < got;) {
                size_t end = at;
                while (end < got && text[end] != '\n') ++end;
                size_t b = at, e = end;
                if (at == 0 && e - b >= 3 && std::memcmp(&text[b], "\xEF\xBB\xBF", 3) == 0) b += 3;
                while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
                while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t' || text[e - 1] == '\r')) --e;
                if (e - b == 12 && strncasecmp(&text[b], "[WelkServer]", 12) == 0) ++r->sections;
                at = end + 1;
            }
        }
        std::fclose(f);
    }
    return true;
}

bool Queue_RequestWhole(const JobRequest* r, char* why, size_t whySize)
{
    if (whySize) why[0] = '\0';
    if (r->noSection) {
        std::snprintf(why, whySize, "it does not begin with the line [WelkServer]");
        return false;
    }
    if (r->lastLineCut) {
        std::snprintf(why, whySize, "its last line has no line end (the file was cut while it was written)");
        return false;
    }
    if (r->tooLarge) {
        std::snprintf(why, whySize, "it is longer than the %ld bytes a request is read to", QUEUE_REQUEST_MAX_BYTES);
        return false;
    }
    const uint32_t single = QUEUE_KEY_FINISH | QUEUE_KEY_DELETE | QUEUE_KEY_RETRIEVE | QUEUE_KEY_PRIORITYJOB;
    if (r->present & single) return true;
    const uint32_t missing = QUEUE_KEYS_SUBMISSION & ~r->present;
    if (missing == 0) return true;
    std::string names;
    for (const RequestKey& k : REQUEST_KEYS) {
        if (!(missing & k.bit)) continue;
        if (!names.empty()) names += ", ";
        names += k.name;
    }
    std::snprintf(why, whySize, "it lacks the key%s %s", (missing & (missing - 1)) ? "s" : "", names.c_str());
    return false;
}

bool Queue_RequestUnambiguous(const JobRequest* r, char* why, size_t whySize)
{
    if (whySize) why[0] = '\0';
    if (r->sections > 1) {
        std::snprintf(why, whySize, "it holds the section [WelkServer] %d times", static_cast<int>(r->sections));
        return false;
    }
    if (r->twice == 0) return true;
    std::string names;
    for (const RequestKey& k : REQUEST_KEYS) {
        if (!(r->twice & k.bit)) continue;
        if (!names.empty()) names += ", ";
        names += k.name;
    }
    std::snprintf(why, whySize, "it gives the key%s %s more than once", (r->twice & (r->twice - 1)) ? "s" : "",
                  names.c_str());
    return false;
}

bool Queue_RequestValuesFit(const JobRequest* r, char* why, size_t whySize)
{
    if (whySize) why[0] = '\0';
    for (const RequestKey& k : REQUEST_KEYS)
        if (r->cut & k.bit) {
            std::snprintf(why, whySize, "its value of %s is longer than the field a job holds it in", k.name);
            return false;
        }
    const uint32_t single = QUEUE_KEY_FINISH | QUEUE_KEY_DELETE | QUEUE_KEY_RETRIEVE | QUEUE_KEY_PRIORITYJOB;
    // A key that names a job but is given without one asks nothing: never read as a submission.
    const struct {
        uint32_t bit;
        const char* key;
        const char* value;
    } named[] = {{QUEUE_KEY_FINISH, "FinishJob", r->finishJob},
                 {QUEUE_KEY_DELETE, "DeleteJob", r->deleteJob},
                 {QUEUE_KEY_RETRIEVE, "RetrieveJob", r->retrieveJob},
                 {QUEUE_KEY_PRIORITYJOB, "PriorityJob", r->priorityJob}};
    for (const auto& k : named)
        if ((r->present & k.bit) && k.value[0] == '\0') {
            std::snprintf(why, whySize, "its %s is given without a value (it names no job)", k.key);
            return false;
        }
    if (r->present & single) return true;  // PriorityJob names its own refusal
    if (std::strcmp(r->priority, "1") != 0 && std::strcmp(r->priority, "2") != 0 && std::strcmp(r->priority, "4") != 0 &&
        std::strcmp(r->priority, "8") != 0) {
        std::snprintf(why, whySize, "its Priority %s is not 1, 2, 4 or 8", r->priority);
        return false;
    }
    const struct {
        const char* key;
        const char* value;
    } flags[] = {{"Resubmit", r->resubmit}, {"Retrieve", r->retrieve}, {"Delete", r->deleteAfter}};
    for (const auto& f : flags)
        if (strcasecmp(f.value, "Y") != 0 && strcasecmp(f.value, "N") != 0) {
            std::snprintf(why, whySize, "its %s %s is not Y or N", f.key, f.value);
            return false;
        }
    return true;
}

bool Queue_WriteSubmission(const char* path, const JobRecord* job, bool resubmit)
{
    FILE* f = std::fopen(path, "wx");
    if (!f) return false;
    char priority[16];
    std::snprintf(priority, sizeof priority, "%i", static_cast<int>(job->priority));
    // Every field is taken up to its NUL or its width, whichever comes first.
    auto text = [](const char* field, size_t width) { return std::string(field, strnlen(field, width)); };
    const std::pair<const char*, std::string> keys[] = {
        {"Resubmit", resubmit ? "Y" : "N"},
        {"User", text(job->user, sizeof job->user)},
        {"Client", text(job->client, sizeof job->client)},
        {"Jobname", text(job->name, sizeof job->name)},
        {"ClientFile", text(job->clientFile, sizeof job->clientFile)},
        {"ServerFile", text(job->serverFile, sizeof job->serverFile)},
        {"Command", text(job->command, sizeof job->command)},
        {"CommandOpt", text(job->options, sizeof job->options)},
        {"Priority", priority},
        {"Retrieve", text(job->retrieve, sizeof job->retrieve)},
        {"Delete", text(job->deleteAfter, sizeof job->deleteAfter)},
    };
    bool ok = std::fprintf(f, "[%s]\n", "WelkServer") > 0;
    for (const auto& k : keys) ok = ok && std::fprintf(f, "%s=%s\n", k.first, k.second.c_str()) > 0;
    ok = std::fclose(f) == 0 && ok;
    if (!ok) std::remove(path);
    return ok;
}
