// The client's single-instance socket and the forwarded command line.
#include "queue/ui/queue_client_forward.h"

#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/ipc/ipc_socket.h"
#include "platform/win/win.h"
#include "platform/win/win_poll.h"
#include "queue/queue_client_jobs.h"

namespace {

// Passes a later client's command line to the client already running, over a local socket. The
// sender writes one frame (a 4-byte length with the low byte first, "WELK", the text, a NUL) and
// waits for a one-byte answer. The listener checks the sender's user and posts the text to the
// window, one character per message; the window procedure gives these to Queue_OnForwardedChar,
// which gathers them and at the NUL takes the hand-over into the session. Socket, path, target
// window and buffer are shared by these functions, so there is one listener and one text in
// progress.
constexpr const char* QUEUE_FORWARD_SERVICE = "welkclient";
constexpr const char QUEUE_FORWARD_MAGIC[4] = {'W', 'E', 'L', 'K'};
constexpr int32_t QUEUE_FORWARD_TIMEOUT_MS = 1000;

int g_listen = -1;
std::string g_path;
HWND g_target = 0;
char g_buffer[QUEUE_FORWARD_BUFFER];
size_t g_length = 0;
bool g_overflow = false;

// Accepts until no connection is left, so several waiting clients are served by one call. A
// refused or unreadable one is closed and does not stop the others.
void QueueFwd_OnListen(int fd, void*)
{
    for (;;) {
        uid_t peer = 0;
        const int c = Ipc_Accept(fd, &peer);
        if (c < 0) return;
        if (peer != getuid()) {
            std::fprintf(stderr, "welkclient: a command line from user %lu refused\n",
                         static_cast<unsigned long>(peer));
            close(c);
            continue;
        }
        std::vector<uint8_t> frame;
        const bool read = Ipc_ReadAnswer(c, QUEUE_FORWARD_TIMEOUT_MS, &frame);
        const uint8_t ok = 1;
        // Confirms that a frame arrived. It is sent before the text is posted, so the other client
        // need not wait for the window to act on it.
        if (read) Ipc_WriteAll(c, &ok, 1);
        close(c);
        // The frame still holds its length: bytes 0 to 3 are the length, 4 to 7 the mark, and the
        // text starts at 8.
        if (!read || frame.size() < 8 || std::memcmp(frame.data() + 4, QUEUE_FORWARD_MAGIC, 4) != 0) continue;
        // The characters up to the first NUL, then the NUL, as the window messages.
        const UINT msg = Queue_CommandLineMessage();
        size_t k = 8;
        // The index sent with each character starts at 0: "1 2 a" is posted with indexes 0 to 4,
        // and the closing 0 with 5. A frame without a NUL ends at its last byte and still gets the
        // closing message.
        for (; k < frame.size() && frame[k] != 0; ++k)
            Win_PostMessage(g_target, msg, k - 8, static_cast<LPARAM>(static_cast<int8_t>(frame[k])));
        Win_PostMessage(g_target, msg, k - 8, 0);
    }
}

}  // namespace

UINT Queue_CommandLineMessage() { return Win_RegisterWindowMessage("TARKO_COMMAND_LINE"); }

std::string Queue_CommandLineText(int argc, char** argv)
{
    std::string text;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) text += ' ';
        const bool quote = std::strchr(argv[i], ' ') != nullptr;
        if (quote) text += '"';
        text += argv[i];
        if (quote) text += '"';
    }
    return text;
}

// Tries the listed clients in turn, leaving out this process, until one answers; a client that
// cannot be reached or stays silent is passed over.
bool Queue_ForwardToRunningClient(const std::string& text, int32_t* taker)
{
    for (const IpcServerEntry& e : Ipc_ListServers(QUEUE_FORWARD_SERVICE)) {
        if (e.pid == static_cast<int32_t>(getpid())) continue;
        const int fd = Ipc_Connect(e.path);
        if (fd < 0) continue;
        std::vector<uint8_t> frame(4);
        frame.insert(frame.end(), QUEUE_FORWARD_MAGIC, QUEUE_FORWARD_MAGIC + 4);
        frame.insert(frame.end(), text.begin(), text.end());
        frame.push_back(0);
        const uint32_t body = static_cast<uint32_t>(frame.size() - 4);
        // The length leaves out its own four bytes: for "1 2 a" the frame has 14 bytes and the
        // prefix is 10, 0, 0, 0.
        for (int b = 0; b < 4; ++b) frame[b] = static_cast<uint8_t>(body >> (8 * b));
        bool taken = Ipc_WriteAll(fd, frame.data(), frame.size());
        uint8_t answer = 0;
        // The first client answers once it has the text; without the answer it was not taken.
        if (taken) {
            // Two seconds outlast the one second the listener allows itself for reading a frame.
            // When they run out, read fails and the next client is tried.
            timeval tv = {2, 0};
            setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
            taken = read(fd, &answer, 1) == 1 && answer == 1;
        }
        close(fd);
        if (taken && taker) *taker = e.pid;
        if (taken) return true;
    }
    return false;
}

bool Queue_ListenForForwarding(HWND window)
{
    std::string reason;
    if (!Ipc_PrepareFolder(&reason)) {
        std::fprintf(stderr, "welkclient: %s\n", reason.c_str());
        return false;
    }
    g_path = Ipc_SocketPath(QUEUE_FORWARD_SERVICE, static_cast<int32_t>(getpid()));
    g_listen = Ipc_Listen(g_path, &reason);
    if (g_listen < 0) {
        std::fprintf(stderr, "welkclient: %s\n", reason.c_str());
        return false;
    }
    g_target = window;
    if (!Win_AddPollSource(g_listen, QueueFwd_OnListen, nullptr, false)) {
        Queue_StopListening();
        return false;
    }
    return true;
}

// The poll source goes before the descriptor is closed, so the message loop does not watch a
// closed one. Setting g_listen to -1 makes a second call skip the socket.
void Queue_StopListening()
{
    if (g_listen >= 0) {
        Win_RemovePollSource(g_listen);
        close(g_listen);
        unlink(g_path.c_str());
    }
    g_listen = -1;
    g_target = 0;
}

// Splits at the first two blanks, so the file name may hold blanks itself: 77 2 "/my jobs/a.dat"
// gives 77, 2 and the path without quotes. file is written on success only, while handle and code
// may already be set when the name proves too long.
bool Queue_ParseHandOver(const char* text, int32_t* handle, int32_t* code, char* file, size_t fileSize)
{
    const char* first = std::strchr(text, ' ');
    const char* second = first ? std::strchr(first + 1, ' ') : nullptr;
    if (!second) return false;
    *handle = std::atoi(text);
    *code = std::atoi(first + 1);
    std::string rest = second + 1;
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') rest = rest.substr(1, rest.size() - 2);
    if (rest.size() >= fileSize) return false;
    std::snprintf(file, fileSize, "%s", rest.c_str());
    return true;
}

bool Queue_OnForwardedChar(HWND window, WPARAM index, LPARAM character)
{
    if (index == 0) {
        g_length = 0;
        g_overflow = false;
    }
    if (character != 0) {
        // Keeps one place for the NUL: 619 characters fit into the 620 bytes.
        if (g_length + 1 < QUEUE_FORWARD_BUFFER) g_buffer[g_length++] = static_cast<char>(character);
        else g_overflow = true;  // an over-long line is not taken at all
        return false;
    }
    g_buffer[g_length] = '\0';
    if (g_overflow) {
        std::fprintf(stderr, "welkclient: a forwarded command line longer than %zu bytes is ignored\n",
                     QUEUE_FORWARD_BUFFER - 1);
        return false;
    }
    int32_t handle = 0, code = 0;
    QueueClientSession* s = Queue_ClientSession();
    // Parsed into a local buffer, so a text that is no hand-over leaves the session as it was.
    char file[sizeof s->handedFile];
    if (!Queue_ParseHandOver(g_buffer, &handle, &code, file, sizeof file)) return false;
    s->handedMain = handle;
    s->handedCode = code;
    std::snprintf(s->handedFile, sizeof s->handedFile, "%s", file);
    s->startedForMain = true;
    if (!window) return true;
    Win_SetActiveWindow(window);
    // Posted rather than run here, so this message is finished before the Submit dialog opens.
    // Without a file name the hand-over is recorded but no dialog follows.
    if (file[0]) Win_PostMessage(window, WM_COMMAND, 1003, 0);
    return true;
}
