// The menu compiler (see the header).
#include "utilities/menu_compile.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include "core/util/menu_codec.h"

namespace {

bool IsCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string Trimmed(const std::string& s)
{
    size_t a = 0, b = s.size();
    while (a < b && IsCSpace(s[a])) a++;
    while (b > a && IsCSpace(s[b - 1])) b--;
    return s.substr(a, b - a);
}

// The length of an entry's command text (the second quoted text of a MENUITEM line), or 0.
size_t CommandLength(const std::string& line)
{
    if (line.compare(0, 8, "MENUITEM") != 0) return 0;
    size_t pos = 8;
    for (int n = 0; n < 2; n++) {
        const size_t open = line.find('"', pos);
        if (open == std::string::npos) return 0;
        const size_t close = line.find('"', open + 1);
        if (close == std::string::npos) return 0;
        if (n == 1) return close - open - 1;
        pos = close + 1;
    }
    return 0;
}

void PutInt32(std::string* out, uint32_t v)
{
    for (int k = 0; k < 4; k++) out->push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
}

}  // namespace

bool Menu_CompileText(const std::string& text, std::string* file, std::string* error)
{
    std::string body;
    uint64_t lineCount = 1;
    std::string line;
    auto finish = [&](uint64_t number) {
        if (line.find('\0') != std::string::npos) {
            *error = "line " + std::to_string(number) + " holds a NUL byte";
            return false;
        }
        const std::string kept = Trimmed(line);
        line.clear();
        if (kept.empty()) return true;
        if (kept.size() > static_cast<size_t>(MENU_LINE_MAX)) {
            *error =
                "line " + std::to_string(number) + " is longer than " + std::to_string(MENU_LINE_MAX) + " characters";
            return false;
        }
        if (CommandLength(kept) >= static_cast<size_t>(MENU_COMMAND_ROOM)) {
            *error = "the command of line " + std::to_string(number) + " is longer than " +
                     std::to_string(MENU_COMMAND_ROOM - 1) + " characters";
            return false;
        }
        body += kept;
        body.push_back('\0');
        return true;
    };
    for (char c : text) {
        if (c == '\r') continue;  // carriage returns are deleted wherever they are
        if (c != '\n') {
            line.push_back(c);
            continue;
        }
        if (!finish(lineCount)) return false;
        lineCount++;
    }
    if (!finish(lineCount)) return false;
    if (lineCount > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
        *error = "the text has more lines than a menu file counts";
        return false;
    }
    Menu_ObscureBytes(reinterpret_cast<uint8_t*>(body.data()), body.size());
    file->clear();
    PutInt32(file, static_cast<uint32_t>(MENU_FILE_MARK));
    PutInt32(file, static_cast<uint32_t>(lineCount));
    file->append(body);
    return true;
}
