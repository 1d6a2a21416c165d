// The server through which other programs send commands to the running program. This first form
// accepts no conversation: it only keeps whether it was started.
#pragma once

void Dde_Start();
void Dde_Stop();
bool Dde_Running();
// True while a conversation is active: the command dispatcher then refuses commands.
bool Dde_ConversationActive();
void Dde_Reset();
