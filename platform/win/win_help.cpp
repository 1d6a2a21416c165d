// Help topic files and their viewer.
#include "platform/win/win_help.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/win/win.h"
#include "platform/win/win_backend.h"

namespace {

const char* const kHeader = "TARKO HELP 1";
const char* const kHelpOnHelp =
    "Help shows one topic at a time in this window. Choose Help, Index for the contents, press F1 "
    "while a menu item is highlighted for the help of its command, or F1 in a dialog for the help of "
    "the command that opened it.";

struct HelpState {
    HWND viewer = 0;
};
HelpState s_help;

bool ParseInt(const std::string& s, size_t* pos, int32_t* out)
{
    size_t i = *pos;
    bool neg = false;
    if (i < s.size() && s[i] == '-') {
        neg = true;
        ++i;
    }
    const size_t start = i;
    long long v = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i - start < 10) v = v * 10 + (s[i++] - '0');
    if (i == start || (i < s.size() && s[i] >= '0' && s[i] <= '9') || v > 2147483647LL) return false;
    *out = static_cast<int32_t>(neg ? -v : v);
    *pos = i;
    return true;
}

bool Headless() { return std::strcmp(Win_GetBackend()->name, "null") == 0; }

const HelpTopic* FindTopic(const std::vector<HelpTopic>& topics, int32_t context)
{
    for (const HelpTopic& t : topics)
        if (t.context == context) return &t;
    return nullptr;
}

}  // namespace

bool Help_ParseTopics(const char* data, size_t size, std::vector<HelpTopic>* topics)
{
    topics->clear();
    std::vector<HelpTopic> out;
    size_t pos = 0;
    bool first = true;
    while (pos < size) {
        size_t end = pos;
        while (end < size && data[end] != '\n') ++end;
        size_t len = end - pos;
        if (len > 0 && data[pos + len - 1] == '\r') --len;
        if (len > HELP_MAX_LINE) return false;
        std::string line(data + pos, len);
        pos = end < size ? end + 1 : end;
        if (line.find('\0') != std::string::npos) return false;
        if (first) {
            if (line != kHeader) return false;
            first = false;
            continue;
        }
        if (line.rfind("#TOPIC ", 0) == 0) {
            if (out.size() >= HELP_MAX_TOPICS) return false;
            size_t p = 7;
            HelpTopic t;
            if (!ParseInt(line, &p, &t.context)) return false;
            while (p < line.size() && line[p] == ' ') ++p;
            t.title = line.substr(p);
            out.push_back(t);
            continue;
        }
        if (out.empty()) {
            if (line.empty()) continue;
            return false;
        }
        out.back().text += line;
        out.back().text += "\r\n";
    }
    if (first) return false;
    *topics = std::move(out);
    return true;
}

bool Help_ReadTopicFile(const char* path, std::vector<HelpTopic>* topics)
{
    topics->clear();
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return false;
    std::string data;
    char buf[8192];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) {
        data.append(buf, got);
        if (data.size() > (64u << 20)) break;  // no help file is this large
    }
    const bool bad = std::ferror(f) != 0 || data.size() > (64u << 20);
    std::fclose(f);
    if (bad) return false;
    return Help_ParseTopics(data.data(), data.size(), topics);
}

int32_t Win_Help(HWND owner, const char* file, UINT command, uintptr_t data)
{
    if (command == HELP_QUIT) {
        if (s_help.viewer != 0 && Win_IsWindow(s_help.viewer)) Win_DestroyWindow(s_help.viewer);
        s_help.viewer = 0;
        return 1;
    }
    std::string title = "Help", text;
    int32_t context = 0;
    if (file == nullptr || file[0] == '\0') {
        if (command != HELP_HELPONHELP) return 0;
        text = kHelpOnHelp;
        context = -1;
    } else {
        std::vector<HelpTopic> topics;
        if (!Help_ReadTopicFile(file, &topics)) return 0;
        context = command == HELP_CONTEXT ? static_cast<int32_t>(data) : 0;
        const HelpTopic* t = FindTopic(topics, context);
        if (t == nullptr) {
            context = 0;
            t = FindTopic(topics, 0);
        }
        if (t != nullptr) {
            title = t->title;
            text = t->text;
        }
    }
    if (Headless()) {
        std::printf("Help: %s %d\n", file != nullptr && file[0] != '\0' ? file : "-", static_cast<int>(context));
        std::fflush(stdout);
        return 1;
    }
    if (s_help.viewer != 0 && Win_IsWindow(s_help.viewer)) Win_DestroyWindow(s_help.viewer);
    s_help.viewer = Win_CreateWindow(0, "Edit", text.c_str(),
                                     WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY, 80, 80,
                                     520, 360, owner, 0, nullptr);
    if (s_help.viewer == 0) return 0;
    Win_SetWindowText(s_help.viewer, text.c_str());
    (void)title;
    Win_ShowWindow(s_help.viewer, SW_SHOW);
    return 1;
}

HWND Win_HelpWindow() { return s_help.viewer; }

void Win_HelpReset() { s_help = HelpState{}; }
