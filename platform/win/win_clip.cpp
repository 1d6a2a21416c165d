// The clipboard: one block of bytes per format.
#include <cstring>
#include <map>
#include <vector>

#include "platform/win/win_dialog.h"
#include "platform/win/win_internal.h"

namespace {

// Keeps the clipboard in process memory as one byte block per format. Emptying it and storing into
// it need the open flag, while reading and the format test work without it. The text calls sit on
// top of the byte calls and open and close the clipboard themselves when it is not already open.
struct ClipState {
    std::map<UINT, std::vector<uint8_t>> data;
    bool open = false;
    HWND owner = 0;
};
ClipState clip;

constexpr int32_t CLIP_MAX_BYTES = 256 << 20;

}  // namespace

bool Win_OpenClipboard(HWND owner)
{
    if (clip.open) return false;
    clip.open = true;
    clip.owner = owner;
    return true;
}

bool Win_CloseClipboard()
{
    if (!clip.open) return false;
    clip.open = false;
    return true;
}

bool Win_EmptyClipboard()
{
    if (!clip.open) return false;
    clip.data.clear();
    return true;
}

bool Win_SetClipboardData(UINT format, const void* bytes, int32_t size)
{
    if (!clip.open || format == 0 || size < 0 || size > CLIP_MAX_BYTES || (size > 0 && !bytes)) return false;
    const uint8_t* b = (const uint8_t*)bytes;
    clip.data[format].assign(b, b + size);
    return true;
}

// A missing format gives -1 and a null buf asks for the stored size. Otherwise the copy is cut to
// size, so 10 stored bytes read with size 4 return 4.
int32_t Win_GetClipboardData(UINT format, void* buf, int32_t size)
{
    auto it = clip.data.find(format);
    if (it == clip.data.end()) return -1;
    int32_t n = (int32_t)it->second.size();
    if (!buf) return n;
    if (size < 0) return 0;
    if (n > size) n = size;
    if (n > 0) memcpy(buf, it->second.data(), (size_t)n);
    return n;
}

bool Win_IsClipboardFormatAvailable(UINT format) { return clip.data.count(format) != 0; }

UINT Win_RegisterClipboardFormat(const char* name) { return Win_RegisterWindowMessage(name); }

bool Win_SetClipboardText(const char* text)
{
    if (!text) return false;
    // A caller that already has the clipboard open finds it still open afterwards.
    bool wasOpen = clip.open;
    if (!wasOpen && !Win_OpenClipboard(0)) return false;
    clip.data.clear();
    bool ok = Win_SetClipboardData(CF_TEXT, text, (int32_t)strlen(text));
    if (!wasOpen) Win_CloseClipboard();
    return ok;
}

int32_t Win_GetClipboardText(char* buf, int32_t size)
{
    if (!buf || size <= 0) return 0;
    buf[0] = 0;
    // One byte is held back for the terminator, because Win_SetClipboardText stores the text
    // without its NUL.
    int32_t n = Win_GetClipboardData(CF_TEXT, buf, size - 1);
    if (n < 0) return 0;
    buf[n] = 0;
    int32_t len = (int32_t)strlen(buf);  // text ends at a NUL inside the data
    return len;
}

void Win_ClipboardReset() { clip = ClipState(); }
