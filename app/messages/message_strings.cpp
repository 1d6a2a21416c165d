// String table of the program (messages, titles, key names), sorted by number.
// Generated form: one entry a line; replaced by the compiled resource tables later.
#include "app/messages/message_strings.h"

#include <cstring>

namespace {

// Turns a text number into its text by a binary search over one constant table, which must stay in
// ascending id order. The copying call goes through the same search and cuts the result to the
// caller's buffer. A found pointer refers to a string literal, so it stays valid and is not to be
// freed.
struct MsgStrEntry {
    int32_t id;
    const char* text;
};

// Some texts are printf formats: changing a %s or %ld here means changing the arguments passed for
// that id.
const MsgStrEntry kMsgStrings[] = {
    {10001, "Unable to Allocate Scroll Buffer File ( %s )."},
    {10003, "Unable to Write to Database: %s."},
    {10004, "Unable to Open File %s: %s."},
    {10007, "Unable to Allocate Memory for Database Startup."},
    {10010, "Error Reading File %s: %s."},
    {10011, "Error Writing File %s: %s."},
    {10047, "Unable to Read From Database: %s."},
    {10088, "Errors have Occurred. Check Message Window."},
    {10610, "Unable to acces the TARKO.INI file at this time - it is locked by another application."},
    {11240, "Unable to Allocate Memory for Database Directory."},
    {11241, "Unable to Load Database Directory %ld."},
    {11242, "Unable to Open Database Directory %s."},
    {11243, "Unable to Write Database Directory %ld."},
    {11244, "Unable to Load Database Information %ld."},
    {11245, "Unable to Open Database Information %s."},
    {11246, "Unable to Write Database Information %ld."},
    {11263, "Unable to access %s\n\r\nEither this directory does not exist or you do not have proper permissions. Check the directory and your preferences."},
    {20001, "TARKO"},
    {20423, "TARKO Neutral"},
};

}  // namespace

const char* MsgStr_Find(int32_t id)
{
    // The candidates are the half-open range [lo, hi). With the 19 entries here the first probe is
    // index 9, id 11240.
    size_t lo = 0, hi = sizeof(kMsgStrings) / sizeof(kMsgStrings[0]);
    while (lo < hi) {
        size_t mid = lo + (hi - lo) / 2;
        if (kMsgStrings[mid].id == id) return kMsgStrings[mid].text;
        if (kMsgStrings[mid].id < id)
            lo = mid + 1;
        else
            hi = mid;
    }
    return nullptr;
}

int32_t Msg_LoadString(int32_t id, char* buf, int32_t size)
{
    if (buf == nullptr || size <= 0) return 0;
    const char* text = MsgStr_Find(id);
    if (text == nullptr) {
        buf[0] = '\0';
        return 0;
    }
    size_t n = std::strlen(text);
    // One place is kept for the NUL: text 20423, "TARKO Neutral", has 13 characters, so a size of
    // 6 copies "TARKO" and returns 5.
    if (n > static_cast<size_t>(size - 1)) n = static_cast<size_t>(size - 1);
    std::memcpy(buf, text, n);
    buf[n] = '\0';
    return static_cast<int32_t>(n);
}
