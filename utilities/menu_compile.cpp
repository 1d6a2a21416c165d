// The menu compiler (see the header).
#include "utilities/menu_compile.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include "core/util/menu_codec.h"

namespace {

// The length of an entry's command text (the second quoted text of a MENUITEM line), or 0.
size_t CommandLength(const std::string& line)
{
    std::string command;
    return line.compare(0, 8, "MENUITEM") == 0 && Menu_Quoted(line, 8, 1, &command) ? command.size() : 0;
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
        const std::string kept = Menu_Trimmed(line);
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
