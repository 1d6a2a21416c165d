// The client end of the local IPC link: a conversation with a server of the same user on one
// topic (connect, requests and pokes, disconnect), each transaction answered within a time limit.
// Used by companion programs, tools and the program's own hand-overs to partner servers.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct IpcClient {
    int fd;
    std::string format;  // the data format every transaction names
    int32_t timeoutMs;
};

// Connects to the socket at path and opens a conversation on topic; false when the server is not
// there or refuses (the client is then closed).
bool IpcClient_Open(IpcClient* c, const std::string& path, const char* service, const char* topic, const char* format,
                    int32_t timeoutMs);
// A request: the answer's status (IPC_STATUS_*), its data in *data; IPC_STATUS_ERROR when the
// link failed.
uint32_t IpcClient_Request(IpcClient* c, const char* topic, const char* item, std::vector<uint8_t>* data);
uint32_t IpcClient_Poke(IpcClient* c, const char* topic, const char* item, const void* data, size_t size);
// Ends the conversation (a disconnect frame) and closes the socket.
void IpcClient_Close(IpcClient* c);
