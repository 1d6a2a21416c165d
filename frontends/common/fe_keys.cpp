// Single-key reading of a terminal on standard input, for the front ends' Esc.
#include "frontends/common/fe_keys.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {
// Switches the terminal to unbuffered, unechoed input and polls it without waiting. The saved
// settings and the watching flag are shared by all three functions: a second Fe_KeysBegin returns
// early, so it cannot save the single-key mode as the original.
struct FeKeys {
    termios saved{};
    bool watching = false;
};
FeKeys s_keys;
}  // namespace

void Fe_KeysBegin()
{
    if (s_keys.watching) return;
    if (::isatty(0) != 1 || ::tcgetattr(0, &s_keys.saved) != 0) return;
    termios raw = s_keys.saved;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    s_keys.watching = ::tcsetattr(0, TCSANOW, &raw) == 0;
}

void Fe_KeysEnd()
{
    if (!s_keys.watching) return;
    ::tcsetattr(0, TCSANOW, &s_keys.saved);
    s_keys.watching = false;
}

bool Fe_EscPressed()
{
    if (!s_keys.watching) return false;
    pollfd fd{0, POLLIN, 0};
    unsigned char key = 0;
    // One byte is taken per call, so an Esc typed behind another key shows up on the next call.
    return ::poll(&fd, 1, 0) == 1 && ::read(0, &key, 1) == 1 && key == FE_KEY_ESC;
}
