// The completion notice to the main program over its local channel.
#include "queue/queue_notify.h"

#include <cstdio>
#include <string>

#include "core/msg/strings_common.h"
#include "platform/ipc/ipc_client.h"
#include "platform/ipc/ipc_frame.h"
#include "platform/ipc/ipc_socket.h"
#include "platform/res/res.h"

namespace {

constexpr int32_t QUEUE_NOTIFY_TIMEOUT_MS = 2000;  // per character's answer
constexpr const char* QUEUE_NOTIFY_TOPIC = "NOTIFY";
constexpr const char* QUEUE_NOTIFY_MESSAGE = "ANALYSIS_NOTIFY_MESSAGE";
constexpr const char* QUEUE_CLIENT_MESSAGE = "QUEUE_CLIENT_PROCESS";

// A conversation on the main program's channel; false when it cannot be opened.
bool QueueNotify_Open(int32_t mainProcess, IpcClient* c)
{
    const char* service = Res_String(STR_PROGRAM_NAME);
    const char* format = Res_String(STR_IPC_FORMAT);
    std::string reason;
    if (mainProcess <= 0 || !service || !format || !Ipc_PrepareFolder(&reason)) return false;
    return IpcClient_Open(c, Ipc_SocketPath(service, mainProcess), service, QUEUE_NOTIFY_TOPIC, format,
                          QUEUE_NOTIFY_TIMEOUT_MS);
}

}  // namespace

bool Queue_SendClientProcess(int32_t mainProcess, int32_t client)
{
    IpcClient c;
    if (!QueueNotify_Open(mainProcess, &c)) return false;
    char item[96];
    std::snprintf(item, sizeof item, "%s,%d,0", QUEUE_CLIENT_MESSAGE, static_cast<int>(client));
    const bool ok = IpcClient_Poke(&c, QUEUE_NOTIFY_TOPIC, item, nullptr, 0) == IPC_STATUS_ACK;
    IpcClient_Close(&c);
    return ok;
}

bool Queue_SendNotification(int32_t mainProcess, const char* file)
{
    IpcClient c;
    if (!QueueNotify_Open(mainProcess, &c)) return false;
    bool ok = true;
    for (size_t i = 0;; ++i) {
        char item[96];
        std::snprintf(item, sizeof item, "%s,%zu,%d", QUEUE_NOTIFY_MESSAGE, i,
                      static_cast<int>(static_cast<signed char>(file[i])));
        if (IpcClient_Poke(&c, QUEUE_NOTIFY_TOPIC, item, nullptr, 0) != IPC_STATUS_ACK) {
            ok = false;
            break;
        }
        if (file[i] == '\0') break;
    }
    IpcClient_Close(&c);
    return ok;
}
