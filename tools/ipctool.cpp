// ipctool: talks to a running program over its local IPC socket (tests, partners, debugging).
//   ipctool [--pid N] request TOPIC ITEM [-o FILE]           the answer block as hex, or raw to FILE
//   ipctool [--pid N] poke TOPIC ITEM [--text T | --data FILE]  the text (with its NUL) or FILE's bytes
//   ipctool list                                              the PIDs of the servers of this user
// Without --pid the only server is taken, or the one of the parent process when there are several.
// Exit status: 0 answered (data, a poke acknowledged, or a PRG poke carried out: it answers 0),
// 1 refused (a PRG poke of a script that is not there among them), 2 bad use or no link.
#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/msg/strings_common.h"
#include "core/util/file_input.h"
#include "core/util/file_output.h"
#include "core/util/file_util.h"
#include "platform/ipc/ipc_client.h"
#include "platform/ipc/ipc_frame.h"
#include "platform/ipc/ipc_socket.h"
#include "platform/res/res.h"
#include "core/msg/message_output.h"
#include "core/db/model_file.h"

namespace {

constexpr int32_t IPCTOOL_TIMEOUT_MS = 600000;  // a large DB answer on a loaded machine

int Usage()
{
    std::fprintf(stderr, "usage: ipctool [--pid N] request TOPIC ITEM [-o FILE]\n"
                         "       ipctool [--pid N] poke TOPIC ITEM [--text T | --data FILE]\n"
                         "       ipctool list\n");
    return 2;
}

const char* Service() { return Res_String(STR_PROGRAM_NAME) ? Res_String(STR_PROGRAM_NAME) : "TARKO"; }
const char* Format() { return Res_String(STR_IPC_FORMAT) ? Res_String(STR_IPC_FORMAT) : "TARKO_Data"; }

bool FindServer(long pid, std::string* path)
{
    const std::vector<IpcServerEntry> all = Ipc_ListServers(Service());
    for (const IpcServerEntry& e : all)
        if (pid > 0 ? e.pid == pid : all.size() == 1 || e.pid == (int32_t)getppid()) {
            *path = e.path;
            return true;
        }
    if (pid > 0) std::fprintf(stderr, "ipctool: no server with PID %ld\n", pid);
    else if (all.empty()) std::fprintf(stderr, "ipctool: no server running\n");
    else std::fprintf(stderr, "ipctool: %zu servers running: name one with --pid\n", all.size());
    return false;
}

void PrintHex(const std::vector<uint8_t>& d)
{
    for (size_t at = 0; at < d.size(); at += 16) {
        std::printf("%08zx ", at);
        for (size_t k = at; k < at + 16 && k < d.size(); ++k) std::printf(" %02x", d[k]);
        std::printf("\n");
    }
}

}  // namespace

static int ProgramMain(int argc, char** argv)
{
    int a = 1;
    long pid = 0;
    if (a + 1 < argc && std::strcmp(argv[a], "--pid") == 0) {
        char* end = nullptr;
        pid = std::strtol(argv[a + 1], &end, 10);
        if (!end || *end || pid <= 0) return Usage();
        a += 2;
    }
    if (a >= argc) return Usage();
    const std::string verb = argv[a++];
    if (verb == "list") {
        for (const IpcServerEntry& e : Ipc_ListServers(Service())) std::printf("%d\n", e.pid);
        return 0;
    }
    if ((verb != "request" && verb != "poke") || a + 2 > argc) return Usage();
    const char* topic = argv[a++];
    const char* item = argv[a++];
    std::string outFile;
    std::vector<uint8_t> data;
    while (a < argc) {
        const std::string opt = argv[a++];
        if (a >= argc) return Usage();
        if (opt == "-o" && verb == "request") {
            outFile = argv[a++];
        } else if (opt == "--text" && verb == "poke") {
            const char* t = argv[a++];
            data.assign(t, t + std::strlen(t) + 1);
        } else if (opt == "--data" && verb == "poke") {
            // Only a regular file, refused unopened otherwise; no larger than a frame carries.
            std::string bytes;
            char why[128] = "";
            if (!File_ReadInput(argv[a], IPC_FRAME_MAX, false, &bytes, why, sizeof why)) {
                std::fprintf(stderr, "ipctool: cannot read %s: %s\n", argv[a], File_ReasonWords(why));
                return 2;
            }
            ++a;
            data.assign(bytes.begin(), bytes.end());
        } else {
            return Usage();
        }
    }
    std::string path;
    if (!FindServer(pid, &path)) return 2;
    IpcClient c;
    if (!IpcClient_Open(&c, path, Service(), topic, Format(), IPCTOOL_TIMEOUT_MS)) {
        std::fprintf(stderr, "ipctool: the server refused topic %s\n", topic);
        return 2;
    }
    int rc;
    if (verb == "request") {
        std::vector<uint8_t> answer;
        const uint32_t status = IpcClient_Request(&c, topic, item, &answer);
        rc = status == IPC_STATUS_OK ? 0 : status == IPC_STATUS_NONE ? 1 : 2;
        char why[128] = "";
        if (rc == 0 && !outFile.empty()) {
            if (!FileOut_WriteAll(outFile.c_str(), answer.data(), answer.size(), 0, why, sizeof why)) {
                std::fprintf(stderr, "ipctool: cannot write %s: %s\n", outFile.c_str(), why);
                rc = 3;
            }
        } else if (rc == 0) {
            PrintHex(answer);
        }
    } else {
        const uint32_t status = IpcClient_Poke(&c, topic, item, data.data(), data.size());
        // A PRG poke is carried out and answers 0 in every case: that answer is no refusal.
        const bool playedAnswer = strcasecmp(topic, "PRG") == 0 && status == IPC_STATUS_NONE;
        rc = status == IPC_STATUS_ACK || playedAnswer ? 0 : status == IPC_STATUS_ERROR ? 2 : 1;
    }
    if (rc == 1) std::fprintf(stderr, "ipctool: refused\n");
    if (rc == 2) std::fprintf(stderr, "ipctool: the link failed\n");
    if (rc == 3) rc = 2;  // the answer came, its file was not written (said above)
    IpcClient_Close(&c);
    return rc;
}

// The run's status: the program's own failure code, else what it printed (an error said ends 2).
int main(int argc, char** argv)
{
    Model_RemoveLeftoversIn(".");  // what killed runs left in the working folder
    return Msg_ToolStatus(ProgramMain(argc, argv));
}
