// Shared-folder copies and listings over the file system; FTP over libcurl. The FTP password is
// handed to the library only: it never appears in a message.
#include "queue/queue_transfer.h"

#include <curl/curl.h>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "queue/queue_state.h"

namespace {

struct QueueListing {
    bool used = false;
    std::vector<QueueFindData> entries;
    size_t next = 0;
};

struct QueueTransferState {
    CURL* session = nullptr;
    bool connected = false;
    bool reconfigure = false;
    bool timer = false;
    std::string lastResponse;
    std::string lastError;  // the text Queue_ShowSystemError shows
    std::vector<QueueListing> listings;
};
QueueTransferState g_xfer;

const QueueServerEntry& Active()
{
    const QueueClientState* c = Queue_Client();
    const int32_t i = c->actServ >= 0 && c->actServ < QUEUE_MAX_SERVERS ? c->actServ : 0;
    return c->servers[i];
}

bool UsesFtp() { return Active().method == XFER_FTP; }

void Slashes(char* path)
{
    for (char* p = path; *p; ++p)
        if (*p == '\\') *p = '/';
}

// Server responses as they arrive; the last complete line is kept.
int Debug(CURL*, curl_infotype type, char* data, size_t size, void*)
{
    if (type != CURLINFO_HEADER_IN) return 0;
    std::string line(data, size);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (!line.empty()) g_xfer.lastResponse = line.substr(0, 1000);
    return 0;
}

size_t Collect(char* data, size_t size, size_t count, void* out)
{
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

size_t ToFile(char* data, size_t size, size_t count, void* file)
{
    return std::fwrite(data, size, count, static_cast<FILE*>(file)) * size;
}

// The URL of a remote path on the active server: an absolute path stays absolute.
std::string Url(const char* remote)
{
    std::string url = "ftp://" + std::string(Active().ftpAddr) + "/";
    const char* p = remote;
    if (*p == '/') {
        url += "%2F";
        while (*p == '/') ++p;
    }
    std::string segment;
    auto flush = [&]() {
        char* e = curl_easy_escape(g_xfer.session, segment.c_str(), static_cast<int>(segment.size()));
        url += e ? e : "";
        curl_free(e);
        segment.clear();
    };
    for (; *p; ++p) {
        if (*p == '/') {
            flush();
            url += '/';
        } else {
            segment += *p;
        }
    }
    flush();
    return url;
}

// Every option a transfer needs, on the kept handle (a reset keeps its connection).
void Prepare(const std::string& url)
{
    CURL* h = g_xfer.session;
    curl_easy_reset(h);
    const QueueServerEntry& e = Active();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_USERNAME, e.ftpUser);
    curl_easy_setopt(h, CURLOPT_PASSWORD, e.ftpPass);
    if (e.ftpProxy[0]) curl_easy_setopt(h, CURLOPT_PROXY, e.ftpProxy);
    curl_easy_setopt(h, CURLOPT_FTPPORT, "-");  // active mode
    curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, Debug);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "ftp");
}

CURLcode Perform()
{
    const CURLcode rc = curl_easy_perform(g_xfer.session);
    if (rc != CURLE_OK) g_xfer.lastError = curl_easy_strerror(rc);
    return rc;
}

// The server's last reply code, 0 when none.
long ReplyCode()
{
    long code = 0;
    curl_easy_getinfo(g_xfer.session, CURLINFO_RESPONSE_CODE, &code);
    return code;
}

enum { ATTEMPT_OK, ATTEMPT_EXISTS, ATTEMPT_FAILED, ATTEMPT_NO_CONNECTION };

int Upload(const char* local, const char* remote, bool failIfExists)
{
    const std::string url = Url(remote);
    if (failIfExists) {
        // The protocol cannot refuse to replace: the file is looked for first.
        Prepare(url);
        curl_easy_setopt(g_xfer.session, CURLOPT_NOBODY, 1L);
        if (Perform() == CURLE_OK) {
            g_xfer.lastError = "The file exists.";
            return ATTEMPT_EXISTS;
        }
    }
    FILE* in = std::fopen(local, "rb");
    if (!in) {
        g_xfer.lastError = std::strerror(errno);
        return ATTEMPT_FAILED;
    }
    Prepare(url);
    curl_easy_setopt(g_xfer.session, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(g_xfer.session, CURLOPT_READDATA, in);
    curl_easy_setopt(g_xfer.session, CURLOPT_TRANSFERTEXT, 1L);  // ASCII
    const CURLcode rc = Perform();
    std::fclose(in);
    return rc == CURLE_OK ? ATTEMPT_OK : ATTEMPT_FAILED;
}

int Download(const char* remote, const char* local, bool failIfExists)
{
    if (failIfExists && access(local, F_OK) == 0) {
        g_xfer.lastError = "The file exists.";
        return ATTEMPT_EXISTS;
    }
    // Into a new file beside the target, renamed over it once whole.
    std::string temp = std::string(local) + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        g_xfer.lastError = std::strerror(errno);
        return ATTEMPT_FAILED;
    }
    fchmod(fd, 0644);
    FILE* out = fdopen(fd, "wb");
    Prepare(Url(remote));
    curl_easy_setopt(g_xfer.session, CURLOPT_WRITEFUNCTION, ToFile);
    curl_easy_setopt(g_xfer.session, CURLOPT_WRITEDATA, out);
    const CURLcode rc = Perform();
    const bool closed = std::fclose(out) == 0;
    if (rc != CURLE_OK || !closed) {
        std::remove(temp.c_str());
        return ATTEMPT_FAILED;
    }
    if (failIfExists ? link(temp.c_str(), local) != 0 : std::rename(temp.c_str(), local) != 0) {
        const bool exists = errno == EEXIST;
        g_xfer.lastError = std::strerror(errno);
        std::remove(temp.c_str());
        return exists ? ATTEMPT_EXISTS : ATTEMPT_FAILED;
    }
    if (failIfExists) std::remove(temp.c_str());
    return ATTEMPT_OK;
}

// Whether a remote file exists (the protocol has no test: its size is asked for).
bool RemoteExists(const char* remote)
{
    Prepare(Url(remote));
    curl_easy_setopt(g_xfer.session, CURLOPT_NOBODY, 1L);
    return Perform() == CURLE_OK;
}

// Runs protocol commands in a remote folder ("RNFR a", "RNTO b"); true when every one succeeded.
bool RemoteCommands(const std::string& folder, const std::vector<std::string>& commands)
{
    curl_slist* list = nullptr;
    for (const std::string& c : commands) list = curl_slist_append(list, c.c_str());
    Prepare(Url((folder + "/").c_str()));
    curl_easy_setopt(g_xfer.session, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(g_xfer.session, CURLOPT_QUOTE, list);
    const bool ok = Perform() == CURLE_OK;
    curl_easy_setopt(g_xfer.session, CURLOPT_QUOTE, nullptr);
    curl_slist_free_all(list);
    return ok;
}

// The folder and the name of a path ("" for a name without a folder).
void SplitPath(const std::string& path, std::string* folder, std::string* name)
{
    const size_t slash = path.find_last_of('/');
    *folder = slash == std::string::npos ? "" : path.substr(0, slash);
    *name = slash == std::string::npos ? path : path.substr(slash + 1);
}

int PlaceRemote(const char* local, const char* remote)
{
    std::string folder, name;
    SplitPath(remote, &folder, &name);
    const std::string part = "." + name + "." + std::to_string(static_cast<long>(getpid())) + ".part";
    const std::string partPath = folder.empty() ? part : folder + "/" + part;
    if (RemoteExists(remote)) {
        g_xfer.lastError = "The file exists.";
        return ATTEMPT_EXISTS;
    }
    const int rc = Upload(local, partPath.c_str(), false);
    if (rc != ATTEMPT_OK) return rc;
    // The rename replaces on most servers: the name is looked for once more just before it.
    if (RemoteExists(remote)) {
        RemoteCommands(folder, {"DELE " + part});
        g_xfer.lastError = "The file exists.";
        return ATTEMPT_EXISTS;
    }
    if (!RemoteCommands(folder, {"RNFR " + part, "RNTO " + name})) {
        RemoteCommands(folder, {"DELE " + part});
        return ATTEMPT_FAILED;
    }
    return ATTEMPT_OK;
}

// The name of an MLSD line ("type=file;size=3; name"), or of a LIST line in the Unix or the DOS
// form; false for a line that is neither.
bool ParseListLine(const std::string& line, QueueFindData* d)
{
    std::memset(d, 0, sizeof *d);
    const size_t space = line.find("; ");
    if (line.find('=') != std::string::npos && space != std::string::npos) {
        const std::string facts = line.substr(0, space), name = line.substr(space + 2);
        std::string type;
        for (size_t at = 0; at < facts.size();) {
            size_t end = facts.find(';', at);
            if (end == std::string::npos) end = facts.size();
            const std::string fact = facts.substr(at, end - at);
            const size_t eq = fact.find('=');
            if (eq != std::string::npos) {
                std::string key = fact.substr(0, eq);
                for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                const std::string value = fact.substr(eq + 1);
                if (key == "type") {
                    type = value;
                    for (char& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                }
                if (key == "size") d->size = std::atoll(value.c_str());
            }
            at = end + 1;
        }
        if (type == "cdir" || type == "pdir") return false;
        d->folder = type == "dir";
        std::snprintf(d->name, sizeof d->name, "%s", name.c_str());
    } else {
        std::vector<std::string> words;
        std::vector<size_t> starts;
        for (size_t i = 0; i < line.size();) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
            if (i >= line.size()) break;
            size_t j = i;
            while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
            starts.push_back(i);
            words.push_back(line.substr(i, j - i));
            i = j;
        }
        if (words.size() >= 9 && (words[0][0] == '-' || words[0][0] == 'd' || words[0][0] == 'l')) {
            d->folder = words[0][0] == 'd';
            d->size = std::atoll(words[4].c_str());
            std::string name = line.substr(starts[8]);
            const size_t arrow = words[0][0] == 'l' ? name.find(" -> ") : std::string::npos;
            if (arrow != std::string::npos) name = name.substr(0, arrow);
            std::snprintf(d->name, sizeof d->name, "%s", name.c_str());
        } else if (words.size() >= 4 && std::isdigit(static_cast<unsigned char>(words[0][0])) &&
                   words[0].find('-') != std::string::npos) {
            d->folder = words[2] == "<DIR>";
            if (!d->folder) d->size = std::atoll(words[2].c_str());
            std::snprintf(d->name, sizeof d->name, "%s", line.substr(starts[3]).c_str());
        } else {
            return false;
        }
    }
    if (d->name[0] == '\0' || std::strcmp(d->name, ".") == 0 || std::strcmp(d->name, "..") == 0) return false;
    d->hidden = d->name[0] == '.';
    return true;
}

int ListRemote(const char* folder, const char* pattern, std::vector<QueueFindData>* out)
{
    std::string url = Url(folder);
    if (url.back() != '/') url += '/';
    std::string text;
    Prepare(url);
    curl_easy_setopt(g_xfer.session, CURLOPT_CUSTOMREQUEST, "MLSD");
    curl_easy_setopt(g_xfer.session, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(g_xfer.session, CURLOPT_WRITEDATA, &text);
    if (Perform() != CURLE_OK) {
        const long code = ReplyCode();
        if (code != 500 && code != 502 && code != 504) return ATTEMPT_FAILED;
        text.clear();  // a server without MLSD: its LIST
        Prepare(url);
        curl_easy_setopt(g_xfer.session, CURLOPT_WRITEFUNCTION, Collect);
        curl_easy_setopt(g_xfer.session, CURLOPT_WRITEDATA, &text);
        if (Perform() != CURLE_OK) return ATTEMPT_FAILED;
    }
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        at = end + 1;
        QueueFindData d;
        if (ParseListLine(line, &d) && fnmatch(pattern, d.name, FNM_CASEFOLD) == 0) out->push_back(d);
    }
    return ATTEMPT_OK;
}

void ListShared(const char* folder, const char* pattern, std::vector<QueueFindData>* out)
{
    DIR* dir = opendir(folder[0] ? folder : ".");
    if (!dir) return;
    while (dirent* e = readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        if (fnmatch(pattern, e->d_name, FNM_CASEFOLD) != 0) continue;
        QueueFindData d{};
        std::snprintf(d.name, sizeof d.name, "%s", e->d_name);
        const std::string path = std::string(folder) + "/" + e->d_name;
        struct stat st;
        if (stat(path.c_str(), &st) == 0) {
            d.folder = S_ISDIR(st.st_mode);
            d.size = d.folder ? 0 : static_cast<int64_t>(st.st_size);
        }
        d.hidden = e->d_name[0] == '.';
        out->push_back(d);
    }
    closedir(dir);
}

int32_t SharedCopy(const char* source, const char* destination, bool failIfExists)
{
    const int in = open(source, O_RDONLY | O_CLOEXEC);
    if (in < 0) return 0;
    const int out = open(destination, O_WRONLY | O_CREAT | O_CLOEXEC | (failIfExists ? O_EXCL : O_TRUNC), 0644);
    if (out < 0) {
        const int e = errno;
        close(in);
        errno = e;
        return 0;
    }
    char buffer[65536];
    ssize_t n;
    bool ok = true;
    while (ok && (n = read(in, buffer, sizeof buffer)) > 0) ok = write(out, buffer, static_cast<size_t>(n)) == n;
    ok = n >= 0 && ok;
    const int e = errno;
    close(in);
    ok = close(out) == 0 && ok;
    if (!ok) {
        unlink(destination);  // what was copied is not the file
        errno = e;
    }
    return ok ? 1 : 0;
}

int32_t SharedPlace(const char* source, const char* destination)
{
    std::string folder, name;
    SplitPath(destination, &folder, &name);
    // A name of this process's own: a part a killed client left never stands in the way.
    const std::string part = (folder.empty() ? std::string() : folder + "/") + "." + name + "." +
                             std::to_string(static_cast<long>(getpid())) + ".part";
    if (access(destination, F_OK) == 0) {
        errno = EEXIST;
        return 0;
    }
    std::remove(part.c_str());  // one this process left when a copy of it failed
    if (!SharedCopy(source, part.c_str(), true)) return 0;
    if (link(part.c_str(), destination) == 0) {
        unlink(part.c_str());
        return 1;
    }
    int e = errno;
    // A file system without hard links: the free name is taken by a rename.
    if (e != EEXIST && access(destination, F_OK) != 0 && std::rename(part.c_str(), destination) == 0) return 1;
    if (access(destination, F_OK) == 0) e = EEXIST;
    unlink(part.c_str());
    errno = e;
    return 0;
}

QueueFindHandle NewListing(std::vector<QueueFindData>&& entries, QueueFindData* data)
{
    if (entries.empty()) return QUEUE_INVALID_HANDLE;
    size_t h = 0;
    while (h < g_xfer.listings.size() && g_xfer.listings[h].used) ++h;
    if (h == g_xfer.listings.size()) g_xfer.listings.emplace_back();
    QueueListing& l = g_xfer.listings[h];
    l.used = true;
    l.entries = std::move(entries);
    l.next = 1;
    *data = l.entries[0];
    return static_cast<QueueFindHandle>(h);
}

void SplitPattern(const char* pattern, std::string* folder, std::string* name)
{
    const char* slash = std::strrchr(pattern, '/');
    if (!slash) {
        *folder = "";
        *name = pattern;
        return;
    }
    *folder = std::string(pattern, static_cast<size_t>(slash - pattern));
    if (folder->empty()) *folder = "/";
    *name = slash + 1;
}

}  // namespace

bool Queue_FtpConnect()
{
    if (g_xfer.reconfigure) {
        Queue_Message("You must reconfigure the FTP Options before continuing.");
        return false;
    }
    if (!g_xfer.session) {
        static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        g_xfer.session = ready ? curl_easy_init() : nullptr;
        if (!g_xfer.session) {
            g_xfer.reconfigure = true;
            g_xfer.timer = false;
            Queue_Message("Unable to open Internet Session. Check system configuration.\n%s",
                          g_xfer.lastResponse.c_str());
            return false;
        }
    }
    if (!g_xfer.connected) {
        g_xfer.lastResponse.clear();
        Prepare(Url(""));
        curl_easy_setopt(g_xfer.session, CURLOPT_NOBODY, 1L);  // the log-in alone
        if (Perform() != CURLE_OK) {
            g_xfer.reconfigure = true;
            g_xfer.timer = false;
            const std::string response = g_xfer.lastResponse.empty() ? g_xfer.lastError : g_xfer.lastResponse;
            Queue_Message("Unable to open FTP Session. Check address, username and password.\n%s", response.c_str());
            return false;
        }
        g_xfer.connected = true;
    }
    return true;
}

void Queue_CloseInternet()
{
    g_xfer.connected = false;
    if (g_xfer.session) curl_easy_cleanup(g_xfer.session);
    g_xfer.session = nullptr;
}

int32_t Queue_CopyFile(char* source, char* destination, bool failIfExists, bool upload)
{
    if (!UsesFtp()) return SharedCopy(source, destination, failIfExists);
    Slashes(upload ? destination : source);
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!Queue_FtpConnect()) return 0;
        const int rc = upload ? Upload(source, destination, failIfExists) : Download(source, destination, failIfExists);
        if (rc == ATTEMPT_OK) return 1;
        if (rc == ATTEMPT_EXISTS) return 0;
        Queue_CloseInternet();
    }
    Queue_ShowSystemError();
    return 0;
}

int32_t Queue_PlaceFile(char* source, char* destination)
{
    if (!UsesFtp()) return SharedPlace(source, destination);
    Slashes(destination);
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!Queue_FtpConnect()) return 0;
        const int rc = PlaceRemote(source, destination);
        if (rc == ATTEMPT_OK) return 1;
        if (rc == ATTEMPT_EXISTS) return 0;
        Queue_CloseInternet();
    }
    Queue_ShowSystemError();
    return 0;
}

QueueFindHandle Queue_FindFirst(char* pattern, QueueFindData* data)
{
    std::vector<QueueFindData> entries;
    std::string folder, name;
    if (!UsesFtp()) {
        SplitPattern(pattern, &folder, &name);
        ListShared(folder.c_str(), name.c_str(), &entries);
        return NewListing(std::move(entries), data);
    }
    Slashes(pattern);
    SplitPattern(pattern, &folder, &name);
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!Queue_FtpConnect()) return QUEUE_INVALID_HANDLE;
        entries.clear();
        if (ListRemote(folder.c_str(), name.c_str(), &entries) == ATTEMPT_OK)
            return NewListing(std::move(entries), data);
        Queue_CloseInternet();
    }
    Queue_ShowSystemError();
    return QUEUE_INVALID_HANDLE;
}

bool Queue_FindNext(QueueFindHandle handle, QueueFindData* data)
{
    if (handle < 0 || static_cast<size_t>(handle) >= g_xfer.listings.size()) return false;
    QueueListing& l = g_xfer.listings[static_cast<size_t>(handle)];
    if (!l.used || l.next >= l.entries.size()) return false;
    *data = l.entries[l.next++];
    return true;
}

void Queue_FindClose(QueueFindHandle handle)
{
    if (handle < 0 || static_cast<size_t>(handle) >= g_xfer.listings.size()) return;
    QueueListing& l = g_xfer.listings[static_cast<size_t>(handle)];
    l.used = false;
    l.entries.clear();
}

void Queue_ShowSystemError()
{
    const std::string text = UsesFtp() ? g_xfer.lastError : (errno ? std::strerror(errno) : "");
    if (!text.empty()) Queue_Message("%s", text.c_str());
}

bool Queue_NeedsReconfigure() { return g_xfer.reconfigure; }
void Queue_ClearReconfigure()
{
    Queue_CloseInternet();
    g_xfer.reconfigure = false;
}
bool Queue_TimerRunning() { return g_xfer.timer; }
void Queue_SetTimerRunning(bool running) { g_xfer.timer = running && !g_xfer.reconfigure; }
const char* Queue_LastFtpResponse() { return g_xfer.lastResponse.c_str(); }
