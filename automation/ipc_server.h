// The topics of the local IPC server: sessions (one per connection) fed with the bytes their
// partner sent, the frames found answered through the topics DB, POST, INFO, PRG, SYNC, DBNEXT
// and DBDEL, and NOTIFY, which carries registered window messages from a partner process. Owns the server's shared state: the wait flag, the last-created value and
// the conversations open. The socket layer (automation/dde_server.cpp) only moves bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum : int32_t {
    IPC_TOPIC_NONE = 0,
    IPC_TOPIC_DB = 1,
    IPC_TOPIC_POST = 2,
    IPC_TOPIC_INFO = 3,
    IPC_TOPIC_PRG = 4,
    IPC_TOPIC_SYNC = 5,
    IPC_TOPIC_DBNEXT = 6,
    IPC_TOPIC_DBDEL = 7,
    IPC_TOPIC_NOTIFY = 8,
};

// The answer of a PRG poke whose script is not there: the poke is refused (every other PRG poke
// is carried out and answers 0).
constexpr uint32_t IPC_STATUS_PRG_NOT_FOUND = 0x4000;

struct IpcSession {
    uint32_t id;                 // distinct while the program runs
    int32_t topic;               // the conversation's topic once connected, else IPC_TOPIC_NONE
    std::vector<uint8_t> input;  // bytes received and not yet a whole frame
    int32_t peerPid;             // the process that connected, -1 when unknown
    std::vector<std::string> scripts;  // scripts PRG pokes asked for, run once their answers are out
};

// A registered window message a partner poked on NOTIFY (item "name,wParam,lParam"), with the
// partner's process id; the shell decides whether that process may send it. True when taken.
typedef bool (*IpcMessageHook)(int32_t sender, const char* name, int32_t w, int32_t l);
void IpcServer_SetMessageHook(IpcMessageHook hook);

// A new session (not yet connected).
void IpcServer_OpenSession(IpcSession* s);
// Takes bytes the partner sent and appends the answers of the whole frames among them to out.
// False when the connection is to be closed once out was sent (a bad frame, a disconnect).
// A PRG poke that runs a script is answered here and its script queued in the session: the
// caller sends the answers, then runs the scripts (IpcServer_RunScript), so that the partner
// hears back whatever a script does or how long it takes.
bool IpcServer_Feed(IpcSession* s, const uint8_t* data, size_t size, std::vector<uint8_t>* out);
// Runs the first of the session's queued scripts with the command-running flag set; false when
// none is queued.
bool IpcServer_RunScript(IpcSession* s);
// The partner's connection ended without a disconnect frame: its conversation ends, and a wait
// it held is cleared so that a partner that died cannot lock the user out.
void IpcServer_Lost(IpcSession* s);

// The topic code of a name (exact case), IPC_TOPIC_NONE for any other.
int32_t IpcServer_TopicCode(const char* name);
// True while a conversation is open, or while a wait outlives the conversation that set it.
bool IpcServer_ConversationActive();
bool IpcServer_Waiting();
int32_t IpcServer_LastCreated();
// The largest DB request answer, bytes; requests that would answer more get no data.
void IpcServer_SetAnswerCap(int64_t bytes);
int64_t IpcServer_AnswerCap();
void IpcServer_Reset();
