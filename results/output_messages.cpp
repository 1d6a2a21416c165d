// Messages of the output store, with the texts used while the string table lacks them.
#include "results/output_messages.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "app/messages/message_output.h"
#include "app/messages/message_strings.h"
#include "core/entity_types.h"

namespace {

constexpr int32_t STR_OUTPUT_SET_NAME = 20022;
constexpr int32_t STR_PLAIN_TEXT = 20210;   // "%s"

struct OutMessageText {
    int32_t id;
    const char* text;
};

const OutMessageText kTexts[] = {
    {OUT_MSG_CLEANUP_BEGIN, "Beginning Cleanup of %s %ld..."},
    {OUT_MSG_CLEANUP_DONE, "Cleanup of %s %ld is Complete."},
    {OUT_MSG_MISSING_ENTITIES,
     "Output Set %ld contains output that references entities that do not exist in your model."},
    {OUT_MSG_PAIR_ID_INEXACT,
     "Output Value ID %.0f is too large to be carried exactly (above 16777216). No values stored."},
};

const char* OwnText(int32_t id) {
    for (const OutMessageText& t : kTexts)
        if (t.id == id) return t.text;
    return "";
}

}  // namespace

void Out_PrintMessage(int32_t flags, int32_t msgId, ...) {
    const char* format = msgId != 0 ? MsgStr_Find(msgId) : nullptr;
    if (format == nullptr) format = OwnText(msgId);
    char text[512];
    va_list args;
    va_start(args, msgId);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // Through Msg_Print with the plain "%s" string, so that errors count as every other message's do.
    const char* plain = MsgStr_Find(STR_PLAIN_TEXT);
    if (plain != nullptr && strcmp(plain, "%s") == 0) {
        Msg_Print(flags, STR_PLAIN_TEXT, text);
        return;
    }
    if (flags & MSGF_ERROR) Msg_SetErrorOccurred(true);
    Msg_PrintText(MSGF_NEWLINE | (flags & (MSGF_HILITE | MSGF_WARNING | MSGF_ERROR)), 0, "%s", text);
}

const char* Out_SetTypeName() {
    const char* name = MsgStr_Find(STR_OUTPUT_SET_NAME);
    return name != nullptr ? name : "Output Set";
}
