// The server's socket side: start and stop, accepting connections of our own user only, moving
// bytes between the connections and their sessions, and the KZW partner's shutdown poke.
#include "automation/dde_server.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "automation/automation_messages.h"
#include "automation/ipc_server.h"
#include "core/msg/message_output.h"
#include "core/msg/strings_common.h"
#include "platform/ipc/ipc_client.h"
#include "platform/ipc/ipc_socket.h"
#include "platform/res/res.h"
#include "platform/win/win_poll.h"

namespace {

constexpr int32_t DDE_STR_PARTNER = 21453;
constexpr int32_t DDE_STR_PARTNER_TOPIC = 21454;
constexpr int32_t DDE_STR_PARTNER_ITEM = 21455;
constexpr int32_t DDE_PARTNER_TIMEOUT_MS = 100;
constexpr size_t DDE_READ_CHUNK = 65536;
constexpr int32_t DDE_READS_PER_CALL = 64;  // a busy partner leaves room for the message loop
constexpr size_t DDE_PENDING_MAX = DDE_READ_CHUNK * 16;  // read ahead while a transaction runs
constexpr size_t DDE_OUT_KEPT = 4u << 20;  // answer memory kept between reads; more is given back

struct Connection {
    int fd;
    IpcSession session;
    bool feeding = false;          // a transaction of its partner is being carried out
    bool closed = false;           // dropped while feeding: freed once the transaction is done
    bool lost = false;
    bool hungUp = false;           // the partner went away while feeding
    bool paused = false;           // out of the poll set until the transaction is done
    bool scripting = false;        // a script a poke asked for runs: the connection is kept
    std::vector<uint8_t> pending;  // read while feeding, fed afterwards
    std::vector<uint8_t> out;      // the answers to the last bytes read, its memory kept for the next
};

struct DdeState {
    bool running = false;
    int listenFd = -1;
    std::string path;
    std::vector<std::unique_ptr<Connection>> connections;
    bool kzwEdition = false;
    bool handedOver = false;
};
DdeState s_dde;
// Connections dropped while one of their transactions was running (a poke that opened a box ran a
// message loop, and the loop saw the partner hang up or the server stop): kept until it returns.
std::vector<std::unique_ptr<Connection>> s_ddeRetired;

void Drop(Connection* c, bool lost)
{
    if (c->feeding || c->scripting) {
        if (c->closed) return;
        c->closed = true;
        c->lost = lost;
        Win_RemovePollSource(c->fd);
        close(c->fd);
        for (size_t k = 0; k < s_dde.connections.size(); ++k)
            if (s_dde.connections[k].get() == c) {
                s_ddeRetired.push_back(std::move(s_dde.connections[k]));
                s_dde.connections.erase(s_dde.connections.begin() + (long)k);
                return;
            }
        return;
    }
    if (lost) IpcServer_Lost(&c->session);
    if (!c->closed) {
        Win_RemovePollSource(c->fd);
        close(c->fd);
    }
    for (size_t k = 0; k < s_dde.connections.size(); ++k)
        if (s_dde.connections[k].get() == c) {
            s_dde.connections.erase(s_dde.connections.begin() + (long)k);
            return;
        }
    for (size_t k = 0; k < s_ddeRetired.size(); ++k)
        if (s_ddeRetired[k].get() == c) {
            s_ddeRetired.erase(s_ddeRetired.begin() + (long)k);
            return;
        }
}

void OnConnection(int, void* user);

enum DdeFeedResult { DDE_FEED_OPEN, DDE_FEED_CLOSE, DDE_FEED_GONE };

// Carries out what the partner sent. A transaction may run a message loop (a poke that shows a
// box); that loop must neither feed the same session again nor free it, so whatever the partner
// sends meanwhile is kept and fed once the transaction is done, and a hang-up waits for it too.
// Scripts of PRG pokes run after this, once their answers are out. GONE: c has been freed.
DdeFeedResult Feed(Connection* c, const uint8_t* data, size_t size, std::vector<uint8_t>* out)
{
    std::vector<uint8_t> chunk(data, data + size);
    bool open = true;
    while (open && !chunk.empty()) {
        c->feeding = true;
        open = IpcServer_Feed(&c->session, chunk.data(), chunk.size(), out);
        c->feeding = false;
        if (c->closed) {
            Drop(c, c->lost);
            return DDE_FEED_GONE;
        }
        chunk.swap(c->pending);
        c->pending.clear();
    }
    if (c->hungUp) {
        Drop(c, open);  // without a disconnect: as a partner that went away
        return DDE_FEED_GONE;
    }
    if (c->paused) {
        c->paused = false;
        if (!Win_AddPollSource(c->fd, OnConnection, c, true)) {
            Drop(c, true);
            return DDE_FEED_GONE;
        }
    }
    return open ? DDE_FEED_OPEN : DDE_FEED_CLOSE;
}

// The connection's bytes while one of its transactions runs: kept for later, up to a limit past
// which the partner waits (the connection leaves the poll set until the transaction is done).
void ReadAhead(Connection* c)
{
    uint8_t buf[DDE_READ_CHUNK];
    while (c->pending.size() < DDE_PENDING_MAX) {
        const ssize_t n = recv(c->fd, buf, sizeof buf, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (n <= 0) {
            c->hungUp = true;
            Win_RemovePollSource(c->fd);
            return;
        }
        c->pending.insert(c->pending.end(), buf, buf + n);
    }
    c->paused = true;
    Win_RemovePollSource(c->fd);
}

void OnConnection(int, void* user)
{
    Connection* c = static_cast<Connection*>(user);
    if (c->feeding) {
        ReadAhead(c);
        return;
    }
    uint8_t buf[DDE_READ_CHUNK];
    for (int32_t k = 0; k < DDE_READS_PER_CALL; ++k) {
        const ssize_t n = recv(c->fd, buf, sizeof buf, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (n <= 0) {
            Drop(c, true);  // the partner went away without a disconnect
            return;
        }
        std::vector<uint8_t>& out = c->out;
        out.clear();
        const DdeFeedResult fed = Feed(c, buf, (size_t)n, &out);
        if (fed == DDE_FEED_GONE) return;
        const bool sent = out.empty() || Ipc_WriteAll(c->fd, out.data(), out.size());
        if (out.capacity() > DDE_OUT_KEPT) std::vector<uint8_t>().swap(out);
        if (fed == DDE_FEED_CLOSE || !sent) {
            Drop(c, !sent);
            return;
        }
        // The pokes are answered; their scripts run now, one after the other. Meanwhile the
        // partner's further frames are served as they come (its disconnect too, a further
        // script queued behind these), and the connection is kept for the scripts' end
        // whatever happens to it.
        // A partner that went away meanwhile still has the scripts it was told it poked run.
        if (c->scripting) continue;
        c->scripting = true;
        while (IpcServer_RunScript(&c->session)) {
        }
        c->scripting = false;
        if (c->closed) {
            Drop(c, c->lost);
            return;
        }
    }
}

void OnListen(int fd, void*)
{
    for (;;) {
        uid_t peer = 0;
        const int c = Ipc_Accept(fd, &peer);
        if (c < 0) return;
        if (peer != getuid()) {
            // Another user's program: closed before anything is read.
            std::fprintf(stderr, "tarko: IPC connection of user %lu refused\n", (unsigned long)peer);
            close(c);
            continue;
        }
        auto conn = std::make_unique<Connection>();
        conn->fd = c;
        IpcServer_OpenSession(&conn->session);
        conn->session.peerPid = Ipc_PeerPid(c);
        if (!Win_AddPollSource(c, OnConnection, conn.get(), true)) {
            close(c);
            continue;
        }
        s_dde.connections.push_back(std::move(conn));
    }
}

void TellPartnerToShutDown()
{
    const char* partner = Res_String(DDE_STR_PARTNER);
    const char* topic = Res_String(DDE_STR_PARTNER_TOPIC);
    const char* item = Res_String(DDE_STR_PARTNER_ITEM);
    if (!partner || !topic || !item) return;
    for (const IpcServerEntry& e : Ipc_ListServers(partner)) {
        IpcClient c;
        if (!IpcClient_Open(&c, e.path, partner, topic, "TEXT", DDE_PARTNER_TIMEOUT_MS)) continue;
        IpcClient_Poke(&c, topic, item, nullptr, 0);
        IpcClient_Close(&c);
    }
}

void CloseAll()
{
    while (!s_dde.connections.empty()) Drop(s_dde.connections.back().get(), true);
    if (s_dde.listenFd >= 0) {
        Win_RemovePollSource(s_dde.listenFd);
        close(s_dde.listenFd);
        unlink(s_dde.path.c_str());
    }
    s_dde.listenFd = -1;
    s_dde.path.clear();
    s_dde.running = false;
}

}  // namespace

void Dde_Start()
{
    if (s_dde.running) return;
    const char* service = Res_String(STR_PROGRAM_NAME);
    std::string reason = "no service name";
    std::string path;
    int fd = -1;
    if (service && Ipc_PrepareFolder(&reason)) {
        path = Ipc_SocketPath(service, (int32_t)getpid());
        fd = Ipc_Listen(path, &reason);
    }
    if (fd < 0 || !Win_AddPollSource(fd, OnListen, nullptr, false)) {
        if (fd >= 0) {
            close(fd);
            unlink(path.c_str());
        }
        std::fprintf(stderr, "tarko: IPC server: %s\n", reason.c_str());
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_DDE_SERVER);
        return;
    }
    s_dde.listenFd = fd;
    s_dde.path = path;
    s_dde.running = true;
}

void Dde_Stop(bool exit)
{
    if (!s_dde.running) return;
    if (exit && s_dde.kzwEdition && !s_dde.handedOver) TellPartnerToShutDown();
    CloseAll();
}

bool Dde_Running() { return s_dde.running; }
bool Dde_ConversationActive() { return IpcServer_ConversationActive(); }
void Dde_SetKzwEdition(bool on) { s_dde.kzwEdition = on; }
void Dde_NoteHandOver() { s_dde.handedOver = true; }
const char* Dde_SocketPath() { return s_dde.path.c_str(); }

void Dde_Reset()
{
    CloseAll();
    s_dde = DdeState{};
    IpcServer_Reset();
}
