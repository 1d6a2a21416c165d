// Fuzz target of the menu compiler: any text is compiled in memory or refused; what is compiled is
// loaded by the program's reader, and every line the compiler kept comes back byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "app/commands/cmd_user_menu.h"
#include "core/msg/message_output.h"
#include "core/util/menu_codec.h"
#include "platform/win/win_menu.h"
#include "utilities/menu_compile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = "/tmp/tarko_fuzz_menucomp_" + std::to_string(getpid()) + ".zub";
    static bool quiet = (Msg_SetConsoleEcho(false), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string file, error;
    if (!Menu_CompileText(text, &file, &error)) return 0;
    // The restored body: lines of the text, trimmed, each with its NUL.
    std::string body = file.substr(MENU_HEADER_SIZE);
    Menu_RestoreBytes(reinterpret_cast<uint8_t*>(body.data()), body.size());
    if (!body.empty() && body.back() != '\0') std::abort();
    // Each kept line is a non-empty piece of the text as the compiler reads it (carriage returns
    // removed), back byte for byte.
    std::string plain;
    for (char c : text)
        if (c != '\r') plain += c;
    for (size_t start = 0; start < body.size();) {
        const size_t end = body.find('\0', start);
        const std::string line = body.substr(start, end - start);
        if (line.empty() || plain.find(line) == std::string::npos) std::abort();
        start = end + 1;
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return 0;
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
    Cmd_UserMenuReset();
    HMENU bar = Win_CreateMenu();
    // Everything the compiler accepts, the reader takes (its entry table allowing).
    if (!Cmd_LoadUserMenuFile(bar, path.c_str()) && file.size() < 100000) {
        size_t items = 0;
        for (size_t p = body.find("MENUITEM"); p != std::string::npos; p = body.find("MENUITEM", p + 1)) items++;
        if (items <= static_cast<size_t>(CMD_USER_ENTRY_MAX)) std::abort();
    }
    Win_DestroyMenu(bar);
    Cmd_FreeUserMenus();
    return 0;
}
