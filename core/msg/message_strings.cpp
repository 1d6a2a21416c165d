// String lookups over the resource tables.
#include "core/msg/message_strings.h"

#include "platform/res/res.h"

const char* MsgStr_Find(int32_t id) { return Res_BuiltinString(id); }

int32_t Msg_LoadString(int32_t id, char* buf, int32_t size)
{
    if (buf == nullptr || size <= 0) return 0;
    return Res_LoadString(id, buf, size);
}
