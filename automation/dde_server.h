// The server through which other programs of the same user drive the running program: a local
// socket in the user's private folder, serviced by the message loops on the program's thread.
// Owns the listening socket and the connections; the topics are in automation/ipc_server.h.
#pragma once

void Dde_Start();
// Stops the server; with exit set, the KZW edition first tells its partner to shut down.
void Dde_Stop(bool exit = false);
bool Dde_Running();
// True while a conversation is active: the command dispatcher then refuses commands.
bool Dde_ConversationActive();
// The KZW edition (its command-line switch) and whether a run was handed over to a solver shell.
void Dde_SetKzwEdition(bool on);
void Dde_NoteHandOver();
// The path of the listening socket ("" while stopped).
const char* Dde_SocketPath();
void Dde_Reset();
