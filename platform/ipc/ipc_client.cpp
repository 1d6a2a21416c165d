// Client conversations over the local IPC link.
#include "platform/ipc/ipc_client.h"

#include <unistd.h>

#include "platform/ipc/ipc_frame.h"
#include "platform/ipc/ipc_socket.h"

namespace {

uint32_t Transact(IpcClient* c, uint32_t tx, const char* topic, const char* item, const void* data, size_t size,
                  std::vector<uint8_t>* answer)
{
    if (answer) answer->clear();
    if (c->fd < 0) return IPC_STATUS_ERROR;
    std::vector<uint8_t> out;
    if (!IpcFrame_Encode(tx, topic, item, c->format.c_str(), data, size, &out)) return IPC_STATUS_ERROR;
    if (!Ipc_WriteAll(c->fd, out.data(), out.size())) return IPC_STATUS_ERROR;
    // The answer's data goes straight into the caller's vector; without one it is read and dropped.
    std::vector<uint8_t> dropped;
    uint32_t status = IPC_STATUS_ERROR;
    if (!Ipc_ReadAnswerData(c->fd, c->timeoutMs, &status, answer ? answer : &dropped)) return IPC_STATUS_ERROR;
    return status;
}

}  // namespace

bool IpcClient_Open(IpcClient* c, const std::string& path, const char* service, const char* topic, const char* format,
                    int32_t timeoutMs)
{
    c->fd = Ipc_Connect(path);
    c->format = format;
    c->timeoutMs = timeoutMs;
    if (c->fd < 0) return false;
    // The connect frame names the topic, and the service in its item.
    if (Transact(c, IPC_TX_CONNECT, topic, service, nullptr, 0, nullptr) != IPC_STATUS_OK) {
        close(c->fd);
        c->fd = -1;
        return false;
    }
    return true;
}

uint32_t IpcClient_Request(IpcClient* c, const char* topic, const char* item, std::vector<uint8_t>* data)
{
    return Transact(c, IPC_TX_REQUEST, topic, item, nullptr, 0, data);
}

uint32_t IpcClient_Poke(IpcClient* c, const char* topic, const char* item, const void* data, size_t size)
{
    return Transact(c, IPC_TX_POKE, topic, item, data, size, nullptr);
}

void IpcClient_Close(IpcClient* c)
{
    if (c->fd < 0) return;
    Transact(c, IPC_TX_DISCONNECT, "", "", nullptr, 0, nullptr);
    close(c->fd);
    c->fd = -1;
}
