// The command server's start and stop.
#include "automation/dde_server.h"

namespace {
struct DdeState {
    bool running;
};
DdeState s_dde;
}  // namespace

void Dde_Start() { s_dde.running = true; }
void Dde_Stop() { s_dde.running = false; }
bool Dde_Running() { return s_dde.running; }
bool Dde_ConversationActive() { return false; }
void Dde_Reset() { s_dde = DdeState{}; }
