// Helpers of the start-up tests.
#include "tests/app/startup/startup_helpers.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/record_address.h"

TempFolder::TempFolder()
{
    char tmpl[] = "/tmp/tarko_startup_XXXXXX";
    const char* made = mkdtemp(tmpl);
    path = made != nullptr ? made : "/tmp";
}

TempFolder::~TempFolder()
{
    std::error_code ec;
    if (path != "/tmp") std::filesystem::remove_all(path, ec);
}

TarkoRun RunTarko(const std::string& folder, const std::vector<std::string>& args, const std::string& temp)
{
    TarkoRun run;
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
        setenv("TEMP", (temp.empty() ? folder : temp).c_str(), 1);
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

bool WriteMarkerPoint(int32_t pointId)
{
    uint8_t rec[80] = {};
    std::memcpy(rec + 4, "marker", 6);
    int32_t id = pointId;
    return Db_AccessRecord(DB_OP_WRITE, DBT_POINT, DB_SEEK_NONE, SET_MAIN, &id, rec, DB_ALL_RECORD);
}

bool WriteMarkerModel(const std::string& path, int32_t pointId)
{
    DbCacheSettings settings;
    ModelDirect_Reset();
    Db_RegisterAllRecordSizes();
    bool ok = ModelDirect_Create(path.c_str(), &settings) && WriteMarkerPoint(pointId) && ModelDirect_Save();
    ModelDirect_Close(false);
    ModelDirect_Reset();
    return ok;
}

bool ReadMarkerModel(const std::string& path, int32_t pointId, bool* crashMark)
{
    DbCacheSettings settings;
    ModelDirect_Reset();
    Db_RegisterAllRecordSizes();
    bool ok = ModelDirect_Open(path.c_str(), &settings);
    bool found = ok && Db_RecordExists(DBT_POINT, SET_MAIN, pointId);
    if (ok && crashMark != nullptr) *crashMark = Db_Header()->crashSaved != 0;
    ModelDirect_Close(false);
    ModelDirect_Reset();
    return found;
}

void WriteTextFile(const std::string& path, const std::string& text)
{
    std::ofstream f(path, std::ios::binary);
    f << text;
}

bool FileExists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}
