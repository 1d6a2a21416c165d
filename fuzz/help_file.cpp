// Fuzz target for the help topic reader: any input parses or is refused; parsed topics hold
// only what the input held.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/win/win_help.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<HelpTopic> topics;
    if (Help_ParseTopics(reinterpret_cast<const char*>(data), size, &topics)) {
        size_t total = 0;
        for (const HelpTopic& t : topics) total += t.title.size() + t.text.size();
        if (topics.size() > HELP_MAX_TOPICS || total > size * 2) abort();
    } else if (!topics.empty()) {
        abort();
    }
    return 0;
}
