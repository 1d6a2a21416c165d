// Messages of the output store, printed through the message output so that errors count as usual.
#include "results/output_messages.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/entity_types.h"
#include "core/msg/msg_common.h"

namespace {

constexpr int32_t STR_OUTPUT_SET_NAME = 20022;

// The messages of the store that have no string number.
constexpr const char* PAIR_ID_INEXACT_TEXT =
    "Output Value ID %.0f is too large to be carried exactly (above 16777216). No values stored.";
constexpr const char* READ_UNDONE_TEXT =
    "The read did not complete: %ld Output Set(s) and %ld Output Vector(s) it made were removed. "
    "The model's output is as it was before the read.";
constexpr const char* EMPTY_SETS_TEXT =
    "%ld Output Set(s) the read made held no Output Vector and were not kept.";

}  // namespace

void Out_PrintMessage(int32_t flags, int32_t msgId, ...)
{
    const char* format = msgId == OUT_MSG_PAIR_ID_INEXACT ? PAIR_ID_INEXACT_TEXT
                         : msgId == OUT_MSG_READ_UNDONE   ? READ_UNDONE_TEXT
                         : msgId == OUT_MSG_EMPTY_SETS    ? EMPTY_SETS_TEXT
                                                          : MsgStr_Find(msgId);
    if (format == nullptr) format = "";
    char text[512];
    va_list args;
    va_start(args, msgId);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // Through Msg_Print with the plain "%s" string, so that errors count as every other message's do.
    const char* plain = MsgStr_Find(MSG_PLAIN_TEXT);
    if (plain != nullptr && strcmp(plain, "%s") == 0) {
        Msg_Print(flags, MSG_PLAIN_TEXT, text);
        return;
    }
    // A new line is counted by its class as Msg_Print counts it: the class flags go with it.
    Msg_PrintText(MSGF_NEWLINE | (flags & (MSGF_HILITE | MSGF_WARNING | MSGF_ERROR | MSGF_NOTE | MSGF_LOSS | MSGF_REFUSAL)),
                  0, "%s", text);
}

const char* Out_SetTypeName()
{
    const char* name = MsgStr_Find(STR_OUTPUT_SET_NAME);
    return name != nullptr ? name : "Output Set";
}
