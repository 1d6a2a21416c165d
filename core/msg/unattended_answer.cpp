// Unattended answers to questions.
#include "core/msg/unattended_answer.h"

#include <cstdio>

namespace {
struct UnattendedState {
    int32_t count;
};
// Static storage zeroes the count before any code runs, so no first reset is needed.
UnattendedState s_unattended;
}  // namespace

int32_t Msg_AnswerUnattended(const char* dialogName)
{
    // A null name prints as empty quotes, since %s needs a valid string.
    fprintf(stderr, "dialog \"%s\" had no input: answered Cancel\n", dialogName ? dialogName : "");
    s_unattended.count++;
    return MSG_ANSWER_CANCEL;
}

int32_t Msg_UnattendedCount() { return s_unattended.count; }
void Msg_ResetUnattended() { s_unattended.count = 0; }
