// Reading and writing the client's and the server's settings in "Welk.ini", and the password's
// scrambled form. A writer works on a copy beside the file and renames it into place, so a reader
// never sees a half-written file; a file that holds a password is readable by its owner only.
#include "queue/queue_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/ini/ini_file.h"
#include "platform/proc/sys_file.h"
#include "queue/queue_client_view.h"
#include "queue/queue_engine.h"
#include "queue/queue_files.h"
#include "queue/queue_state.h"

namespace {

const char QUEUE_SCRAMBLE_KEY[] = "Vq3#Lm8!Tz";  // ten printable characters
constexpr int32_t QUEUE_KEY_LENGTH = 10;

// A text value: a missing or empty key keeps what out holds (the default).
void ReadText(const char* section, const char* key, char* out, int32_t width, const char* path)
{
    char value[1024];
    Ini_GetString(section, key, nullptr, value, static_cast<int32_t>(sizeof value), path);
    if (value[0] == '\0') return;
    const size_t n = std::min(std::strlen(value), static_cast<size_t>(width) - 1);  // cut to the field's width
    std::memcpy(out, value, n);
    out[n] = '\0';
}

// An integer that must lie in [low, high]; anything else reads as def, with a line.
int32_t ReadRanged(const char* section, const char* key, int32_t def, int32_t low, int32_t high, const char* path)
{
    const int32_t v = Ini_GetInt(section, key, def, path);
    if (v >= low && v <= high) return v;
    std::fprintf(stderr, "%s: %s=%i in [%s] is out of range; %i is used\n", path, key, v, section, def);
    return def;
}

bool ReadYes(const char* section, const char* key, const char* path)
{
    char value[8];
    Ini_GetString(section, key, "N", value, static_cast<int32_t>(sizeof value), path);
    return value[0] == 'Y';
}

// A batch of writes on a copy of the file, renamed over it at the end.
struct IniBatch {
    std::string path;
    std::string temp;
    bool ok = true;

    bool Begin(const char* target, bool secret)
    {
        // Only a regular file (through a link: the file it names) is replaced; a folder, FIFO or
        // device in its place is left alone and the batch refused.
        const int32_t kind = Sys_PathKind(target);
        if (kind != SYS_KIND_ABSENT && kind != SYS_KIND_REGULAR) return ok = false;
        char real[4096];
        path = kind == SYS_KIND_REGULAR && Sys_ResolvePath(target, real, sizeof real) ? real : target;
        target = path.c_str();
        temp = path + ".XXXXXX";
        int fd = mkstemp(temp.data());
        if (fd < 0) return false;
        struct stat st;
        mode_t mode = 0644;
        if (stat(target, &st) == 0) mode = st.st_mode & 0777;
        if (secret) mode &= 0700;
        fchmod(fd, mode);
        // The copy starts as the file is, so other programs' sections stay.
        if (FILE* in = std::fopen(target, "rb")) {
            char buffer[8192];
            size_t n;
            while (ok && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
                ok = write(fd, buffer, n) == static_cast<ssize_t>(n);
            std::fclose(in);
        }
        ok = close(fd) == 0 && ok;
        if (!ok) std::remove(temp.c_str());
        return ok;
    }
    void Put(const char* section, const char* key, const char* value)
    {
        if (ok) ok = Ini_WriteString(section, key, value, temp.c_str());
    }
    void PutInt(const char* section, const char* key, int32_t value)
    {
        char text[16];
        std::snprintf(text, sizeof text, "%i", static_cast<int>(value));
        Put(section, key, text);
    }
    void Empty(const char* section) { Put(section, nullptr, nullptr); }
    bool Commit()
    {
        if (ok && std::rename(temp.c_str(), path.c_str()) == 0) return true;
        std::remove(temp.c_str());
        return false;
    }
};

void ServerSection(int32_t index, char* out, size_t size)
{
    std::snprintf(out, size, "Server %i", static_cast<int>(index));
}

void LineKey(const char* stem, int32_t n, char* out, size_t size)
{
    std::snprintf(out, size, "%s%i", stem, static_cast<int>(n));
}

}  // namespace

void Queue_ScramblePassword(const char* input, char* out, size_t outSize, bool unscramble)
{
    if (outSize == 0) return;
    size_t o = 0;
    if (unscramble) {
        // Two characters at a time, each pair a hexadecimal number whose low byte is taken.
        for (size_t pair = 0; input[2 * pair] != '\0' && input[2 * pair + 1] != '\0' && o + 1 < outSize; ++pair) {
            const char digits[3] = {input[2 * pair], input[2 * pair + 1], '\0'};
            char* end = nullptr;
            const long v = std::strtol(digits, &end, 16);
            if (end != digits + 2) break;  // not two hexadecimal digits: the rest is not read
            const char c =
                static_cast<char>((v & 0xFF) ^ static_cast<uint8_t>(QUEUE_SCRAMBLE_KEY[pair % QUEUE_KEY_LENGTH]));
            if (c == '\0') break;
            out[o++] = c;
        }
        out[o] = '\0';
        return;
    }
    for (size_t i = 0; input[i] != '\0' && o + 2 < outSize; ++i) {
        const uint8_t b =
            static_cast<uint8_t>(input[i]) ^ static_cast<uint8_t>(QUEUE_SCRAMBLE_KEY[i % QUEUE_KEY_LENGTH]);
        std::snprintf(out + o, outSize - o, "%02x", b);
        o += 2;
    }
    out[o] = '\0';
}

bool Queue_ReadClientSettings()
{
    QueueClientState* c = Queue_Client();
    const QueueFileContent keep = c->queue;  // the queue last shown stays until a newer one is read
    const bool kept = c->queueRead;
    Queue_ResetState();
    c->queue = keep;
    c->queueRead = kept;
    const char* path = Queue_IniPath();
    const char* S = "WelkClient";
    c->actServ = ReadRanged(S, "ActServ", 0, 0, QUEUE_MAX_SERVERS - 1, path);
    c->queTimer = ReadRanged(S, "QueTimer", 10, 1, 3600, path);
    ReadText(S, "CmdOpt", c->cmdOpt, 100, path);
    ReadText(S, "FileRet", c->fileRet, 260, path);
    if (c->fileRet[strspn(c->fileRet, " \t")] == '\0') std::strcpy(c->fileRet, "*");
    ReadText(S, "Editor", c->editor, 260, path);
    c->autoRet = ReadYes(S, "AutoRet", path);
    c->autoDel = ReadYes(S, "AutoDel", path);
    for (int32_t i = 0; i < QUEUE_MAX_SERVERS; ++i) {
        char section[32];
        ServerSection(i, section, sizeof section);
        QueueServerEntry& e = c->servers[i];
        ReadText(section, "ServName", e.name, 50, path);
        e.method = ReadRanged(section, "Method", XFER_SHARED, XFER_SHARED, XFER_FTP, path);
        ReadText(section, "QueDir", e.queDir, 260, path);
        ReadText(section, "FTPAddr", e.ftpAddr, 260, path);
        ReadText(section, "FTPUser", e.ftpUser, 260, path);
        char stored[1024] = "";
        ReadText(section, "FTPPass", stored, static_cast<int32_t>(sizeof stored), path);
        Queue_ScramblePassword(stored, e.ftpPass, sizeof e.ftpPass, true);
        ReadText(section, "FTPProxy", e.ftpProxy, 260, path);
    }
    Queue_ClientReadQueue(true);
    return true;
}

bool Queue_WriteClientSettings()
{
    const QueueClientState* c = Queue_Client();
    bool secret = false;
    for (const QueueServerEntry& e : c->servers) secret = secret || (e.name[0] && e.ftpPass[0]);
    IniBatch b;
    if (!b.Begin(Queue_IniPath(), secret)) return false;
    const char* S = "WelkClient";
    b.Empty(S);
    b.PutInt(S, "ActServ", c->actServ);
    b.PutInt(S, "QueTimer", c->queTimer);
    b.Put(S, "CmdOpt", c->cmdOpt);
    b.Put(S, "FileRet", c->fileRet[0] ? c->fileRet : "*");
    b.Put(S, "Editor", c->editor);
    b.Put(S, "AutoRet", c->autoRet ? "Y" : "N");
    b.Put(S, "AutoDel", c->autoDel ? "Y" : "N");
    for (int32_t i = 0; i < QUEUE_MAX_SERVERS; ++i) {
        char section[32];
        ServerSection(i, section, sizeof section);
        b.Empty(section);
        const QueueServerEntry& e = c->servers[i];
        if (e.name[0] == '\0') continue;
        char stored[sizeof e.ftpPass * 2 + 1];
        Queue_ScramblePassword(e.ftpPass, stored, sizeof stored, false);
        b.Put(section, "ServName", e.name);
        b.PutInt(section, "Method", e.method);
        b.Put(section, "QueDir", e.queDir);
        b.Put(section, "FTPAddr", e.ftpAddr);
        b.Put(section, "FTPUser", e.ftpUser);
        b.Put(section, "FTPPass", stored);
        b.Put(section, "FTPProxy", e.ftpProxy);
    }
    return b.Commit();
}

bool Queue_ReadServerSettings()
{
    Queue_ResetState();
    QueueServerState* s = Queue_Server();
    const char* path = Queue_IniPath();
    const char* S = "WelkServer";
    ReadText(S, "QueDir", s->queDir, 260, path);
    s->queTimer = ReadRanged(S, "QueTimer", 10, 1, 3600, path);
    s->queNumJob = ReadRanged(S, "QueNumJob", 1, 1, QUEUE_MAX_JOBS, path);
    s->queOvStart = ReadRanged(S, "QueOvStart", 0, 0, 2359, path);
    s->queOvEnd = ReadRanged(S, "QueOvEnd", 0, 0, 2359, path);
    for (int32_t n = 0; n < QUEUE_MAX_LINES; ++n) {
        QueueCommandLine& l = s->lines[n];
        char key[32];
        LineKey("CmdTitle", n, key, sizeof key);
        ReadText(S, key, l.title, 50, path);
        LineKey("CmdCmd", n, key, sizeof key);
        ReadText(S, key, l.command, 250, path);
        LineKey("CmdDir", n, key, sizeof key);
        ReadText(S, key, l.dir, 260, path);
        LineKey("CmdProg", n, key, sizeof key);
        l.prog = ReadRanged(S, key, 0, 0, QUEUE_PROGRAM_TYPES - 1, path);
        LineKey("CmdMaxJob", n, key, sizeof key);
        l.maxJob = ReadRanged(S, key, 0, -QUEUE_MAX_LINES, QUEUE_MAX_JOBS, path);
    }
    // A linked line names a line that is not itself linked.
    for (int32_t n = 0; n < QUEUE_MAX_LINES; ++n) {
        QueueCommandLine& l = s->lines[n];
        if (l.maxJob >= 0) continue;
        const int32_t to = ~l.maxJob;
        if (to != n && s->lines[to].maxJob >= 0) continue;
        std::fprintf(stderr, "%s: CmdMaxJob%i=%i in [%s] links to a linked line; 0 is used\n", path,
                     static_cast<int>(n), static_cast<int>(l.maxJob), S);
        l.maxJob = 0;
    }
    Queue_LoadQueueFile();
    return true;
}

bool Queue_WriteServerSettings()
{
    const QueueServerState* s = Queue_Server();
    IniBatch b;
    if (!b.Begin(Queue_IniPath(), false)) return false;
    const char* S = "WelkServer";
    b.Empty(S);
    b.Put(S, "QueDir", s->queDir);
    b.PutInt(S, "QueNumJob", s->queNumJob);
    b.PutInt(S, "QueTimer", s->queTimer);
    b.PutInt(S, "QueOvStart", s->queOvStart);
    b.PutInt(S, "QueOvEnd", s->queOvEnd);
    for (int32_t n = 0; n < QUEUE_MAX_LINES && s->lines[n].title[0]; ++n) {
        const QueueCommandLine& l = s->lines[n];
        char key[32];
        LineKey("CmdTitle", n, key, sizeof key);
        b.Put(S, key, l.title);
        LineKey("CmdCmd", n, key, sizeof key);
        b.Put(S, key, l.command);
        LineKey("CmdDir", n, key, sizeof key);
        b.Put(S, key, l.dir);
        LineKey("CmdProg", n, key, sizeof key);
        b.PutInt(S, key, l.prog);
        LineKey("CmdMaxJob", n, key, sizeof key);
        b.PutInt(S, key, l.maxJob);
    }
    const bool written = b.Commit();
    return Queue_WriteQueueFile() && written;
}
