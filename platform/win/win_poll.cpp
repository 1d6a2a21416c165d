// The poll-source table and its servicing.
#include "platform/win/win_poll.h"

#include <poll.h>

#include <cstddef>

#include <vector>

#include "platform/win/win_internal.h"

namespace {

constexpr size_t WIN_POLL_MAX = 256;

struct PollSource {
    int fd;
    WinPollFn fn;
    void* user;
    bool keepsAlive;
};

struct PollState {
    std::vector<PollSource> sources;
    bool (*keepAlive)() = nullptr;
};
PollState s_poll;

}  // namespace

bool Win_AddPollSource(int fd, WinPollFn fn, void* user, bool keepsAlive)
{
    if (fd < 0 || !fn) return false;
    for (PollSource& s : s_poll.sources)
        if (s.fd == fd) {
            s = PollSource{fd, fn, user, keepsAlive};
            return true;
        }
    if (s_poll.sources.size() >= WIN_POLL_MAX) return false;
    s_poll.sources.push_back(PollSource{fd, fn, user, keepsAlive});
    return true;
}

void Win_RemovePollSource(int fd)
{
    for (size_t k = 0; k < s_poll.sources.size(); ++k)
        if (s_poll.sources[k].fd == fd) {
            s_poll.sources.erase(s_poll.sources.begin() + (long)k);
            return;
        }
}

int32_t Win_ServicePollSources(int32_t timeoutMs)
{
    if (s_poll.sources.empty()) {
        if (timeoutMs > 0) poll(nullptr, 0, timeoutMs);  // nothing to look at: the time passes
        return 0;
    }
    std::vector<pollfd> fds;
    fds.reserve(s_poll.sources.size());
    for (const PollSource& s : s_poll.sources) fds.push_back(pollfd{s.fd, POLLIN, 0});
    if (poll(fds.data(), fds.size(), timeoutMs < 0 ? -1 : timeoutMs) <= 0) return 0;
    // A handler may add or remove sources: each ready fd is looked up again before its call.
    int32_t called = 0;
    for (const pollfd& p : fds) {
        if ((p.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) == 0) continue;
        for (const PollSource& s : s_poll.sources)
            if (s.fd == p.fd) {
                const PollSource copy = s;
                copy.fn(copy.fd, copy.user);
                ++called;
                break;
            }
    }
    // A partner's input is input: the idle clock of a run without a display starts again.
    if (called > 0) Win_NoteActivity();
    return called;
}

bool Win_HasPollSources() { return !s_poll.sources.empty(); }

bool Win_PollKeepsAlive()
{
    for (const PollSource& s : s_poll.sources)
        if (s.keepsAlive) return true;
    return false;
}

void Win_SetKeepAliveHook(bool (*keepAlive)()) { s_poll.keepAlive = keepAlive; }

bool Win_KeepAlive() { return Win_PollKeepsAlive() || (s_poll.keepAlive && s_poll.keepAlive()); }

void Win_PollReset() { s_poll = PollState{}; }
