// Frames of the local IPC link: a request frame {transaction, topic, item, format name, data} and
// its answer {status, data}, each behind a 32-bit length. All integers are 32-bit little-endian;
// the three texts carry their NUL inside their length. Parsing checks every length first.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

enum : uint32_t {
    IPC_TX_CONNECT = 1,
    IPC_TX_DISCONNECT = 2,
    IPC_TX_REQUEST = 3,
    IPC_TX_POKE = 4,
};

// Answer statuses: refused or no data; accepted with data; a poke acknowledged; a bad frame
// (the connection is closed after it).
enum : uint32_t {
    IPC_STATUS_NONE = 0,
    IPC_STATUS_OK = 1,
    IPC_STATUS_ACK = 0x8000,
    IPC_STATUS_ERROR = 0xFFFFFFFFu,
};

constexpr uint32_t IPC_FRAME_MAX = 64u << 20;  // body of a request or an answer, bytes
constexpr uint32_t IPC_TOPIC_MAX = 32;         // with the NUL
constexpr uint32_t IPC_ITEM_MAX = 4096;        // with the NUL; readers use the first 159 characters
constexpr uint32_t IPC_FORMAT_MAX = 64;        // with the NUL

struct IpcFrame {
    uint32_t transaction;
    const char* topic;  // NUL-ended, inside the parsed buffer
    const char* item;
    const char* format;
    const uint8_t* data;
    uint32_t dataSize;
};

enum : int64_t { IPC_PARSE_MORE = 0, IPC_PARSE_BAD = -1 };

// Parses one request frame at the start of buf: the bytes it took (> 0), IPC_PARSE_MORE when buf
// holds only part of it, IPC_PARSE_BAD when it can never be a frame.
int64_t IpcFrame_Parse(const uint8_t* buf, size_t size, IpcFrame* out);
// The same for an answer frame.
int64_t IpcFrame_ParseAnswer(const uint8_t* buf, size_t size, uint32_t* status, const uint8_t** data,
                             uint32_t* dataSize);

// Appends one frame to out; false when a text or the data is too long for a frame.
bool IpcFrame_Encode(uint32_t transaction, const char* topic, const char* item, const char* format, const void* data,
                     size_t dataSize, std::vector<uint8_t>* out);
bool IpcFrame_EncodeAnswer(uint32_t status, const void* data, size_t dataSize, std::vector<uint8_t>* out);

// Little-endian helpers for the blocks the topics exchange.
void Ipc_PutU32(std::vector<uint8_t>* out, uint32_t v);
uint32_t Ipc_GetU32(const uint8_t* p);
