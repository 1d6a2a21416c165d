// Solver messages of a results read, kept in memory for the length of the read.
#include "results/solver_messages.h"

#include <string>
#include <vector>

#include "core/msg/message_output.h"

namespace {

constexpr int32_t MSG_NO_MESSAGES = 10716;  // "No Errors or Messages Found in File."
constexpr int32_t STR_PLAIN_TEXT = 20210;   // "%s"

struct SolverMessage {
    int32_t kind;
    std::string line;
};

struct SolverMessageState {
    std::vector<SolverMessage> messages;
};
SolverMessageState s_messages;

}  // namespace

void Out_ClearMessages() { s_messages.messages.clear(); }

bool Out_StoreMessage(int32_t kind, const char* line)
{
    if (kind < OUT_SOLVER_WARNING || kind > OUT_SOLVER_FATAL || line == nullptr) return false;
    s_messages.messages.push_back({kind, line});
    return true;
}

void Out_ReviewMessagesCmd(HWND, int32_t)
{
    if (s_messages.messages.empty()) {
        Msg_Print(MSGF_WARNING, MSG_NO_MESSAGES);
        return;
    }
    for (const SolverMessage& m : s_messages.messages) {
        const int32_t flags = m.kind == OUT_SOLVER_FATAL ? MSGF_ERROR : m.kind == OUT_SOLVER_WARNING ? MSGF_WARNING : 0;
        Msg_Print(flags, STR_PLAIN_TEXT, m.line.c_str());
    }
    Out_ClearMessages();
}

int32_t Out_MessageCount() { return static_cast<int32_t>(s_messages.messages.size()); }

bool Out_GetMessage(int32_t i, int32_t* kind, const char** line)
{
    if (i < 0 || i >= Out_MessageCount()) return false;
    *kind = s_messages.messages[static_cast<size_t>(i)].kind;
    *line = s_messages.messages[static_cast<size_t>(i)].line.c_str();
    return true;
}

void Out_SolverMessagesReset() { s_messages = SolverMessageState{}; }
