// Encoding and checked decoding of the IPC frames.
#include "platform/ipc/ipc_frame.h"

#include <cstring>

namespace {

// Reads a length-prefixed text at *at; false when it overruns the body, is empty, longer than
// max or not ended by its NUL.
bool ReadText(const uint8_t* body, uint32_t size, uint32_t* at, uint32_t max, const char** out)
{
    // The callers keep *at no greater than size, so the subtraction cannot wrap; a sum such as *at
    // + 4 could overflow.
    if (size - *at < 4) return false;
    const uint32_t len = Ipc_GetU32(body + *at);
    *at += 4;
    // The length counts the NUL, so an empty text has length 1 and a length of 0 is malformed.
    if (len == 0 || len > max || len > size - *at) return false;
    if (body[*at + len - 1] != 0) return false;
    *out = reinterpret_cast<const char*>(body + *at);
    *at += len;
    return true;
}

bool PutText(std::vector<uint8_t>* out, const char* text, uint32_t max)
{
    // A null text goes out like an empty one: length 1 and a lone NUL, which ReadText accepts.
    const char* t = text ? text : "";
    const size_t len = std::strlen(t) + 1;
    if (len > max) return false;
    Ipc_PutU32(out, (uint32_t)len);
    out->insert(out->end(), reinterpret_cast<const uint8_t*>(t), reinterpret_cast<const uint8_t*>(t) + len);
    return true;
}

}  // namespace

void Ipc_PutU32(std::vector<uint8_t>* out, uint32_t v)
{
    // Shifting the value fixes the byte order whatever the host's is: 0x01020304 goes out as 04 03
    // 02 01.
    for (int k = 0; k < 4; ++k) out->push_back((uint8_t)(v >> (8 * k)));
}

uint32_t Ipc_GetU32(const uint8_t* p)
{
    // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

int64_t IpcFrame_Parse(const uint8_t* buf, size_t size, IpcFrame* out)
{
    if (size < 4) return IPC_PARSE_MORE;
    const uint32_t body = Ipc_GetU32(buf);
    // The least body is 23 bytes: transaction 4, three texts of a length and a lone NUL (5 each),
    // data size 4. Testing this before the body has arrived keeps the caller from waiting for a
    // frame that cannot become valid.
    if (body > IPC_FRAME_MAX || body < 4 + 3 * 5 + 4) return IPC_PARSE_BAD;
    if (size - 4 < body) return IPC_PARSE_MORE;
    const uint8_t* b = buf + 4;
    // Filled locally and copied at the end, so *out stays untouched unless the whole frame is
    // good.
    IpcFrame f{};
    f.transaction = Ipc_GetU32(b);
    if (f.transaction < IPC_TX_CONNECT || f.transaction > IPC_TX_POKE) return IPC_PARSE_BAD;
    uint32_t at = 4;
    if (!ReadText(b, body, &at, IPC_TOPIC_MAX, &f.topic)) return IPC_PARSE_BAD;
    if (!ReadText(b, body, &at, IPC_ITEM_MAX, &f.item)) return IPC_PARSE_BAD;
    if (!ReadText(b, body, &at, IPC_FORMAT_MAX, &f.format)) return IPC_PARSE_BAD;
    if (body - at < 4) return IPC_PARSE_BAD;
    f.dataSize = Ipc_GetU32(b + at);
    at += 4;
    // The data must fill the rest of the body exactly: a shorter or longer body is no frame.
    if (f.dataSize != body - at) return IPC_PARSE_BAD;
    // Like the texts, the data points into buf, so the frame is usable only while that buffer
    // stays in place and unchanged.
    f.data = b + at;
    *out = f;
    // The count includes the length word, so a body of 23 bytes gives 27 and the next frame starts
    // there.
    return 4 + (int64_t)body;
}

int64_t IpcFrame_ParseAnswer(const uint8_t* buf, size_t size, uint32_t* status, const uint8_t** data,
                             uint32_t* dataSize)
{
    if (size < 4) return IPC_PARSE_MORE;
    const uint32_t body = Ipc_GetU32(buf);
    if (body > IPC_FRAME_MAX || body < 4) return IPC_PARSE_BAD;
    if (size - 4 < body) return IPC_PARSE_MORE;
    *status = Ipc_GetU32(buf + 4);
    *data = buf + 8;
    *dataSize = body - 4;
    return 4 + (int64_t)body;
}

bool IpcFrame_Encode(uint32_t transaction, const char* topic, const char* item, const char* format, const void* data,
                     size_t dataSize, std::vector<uint8_t>* out)
{
    std::vector<uint8_t> body;
    Ipc_PutU32(&body, transaction);
    if (!PutText(&body, topic, IPC_TOPIC_MAX) || !PutText(&body, item, IPC_ITEM_MAX) ||
        !PutText(&body, format, IPC_FORMAT_MAX))
        return false;
    // The texts are already limited, so body.size() is at most 4208 here and the subtraction
    // cannot wrap. The 4 leaves room for the data size.
    if (dataSize > IPC_FRAME_MAX - body.size() - 4) return false;
    Ipc_PutU32(&body, (uint32_t)dataSize);
    const uint8_t* d = static_cast<const uint8_t*>(data);
    if (dataSize > 0) body.insert(body.end(), d, d + dataSize);
    // The body is built apart because its length goes first; a refused frame therefore leaves out
    // as it was.
    Ipc_PutU32(out, (uint32_t)body.size());
    out->insert(out->end(), body.begin(), body.end());
    return true;
}

bool IpcFrame_EncodeAnswer(uint32_t status, const void* data, size_t dataSize, std::vector<uint8_t>* out)
{
    // The status counts as part of the body, so the data may take 4 bytes less than the limit.
    if (dataSize > IPC_FRAME_MAX - 4) return false;
    Ipc_PutU32(out, (uint32_t)(dataSize + 4));
    Ipc_PutU32(out, status);
    const uint8_t* d = static_cast<const uint8_t*>(data);
    if (dataSize > 0) out->insert(out->end(), d, d + dataSize);
    return true;
}
