// Fuzz target for the reader of compiled user menu files. The input is the file with its body in
// plain text (the target scrambles it as the menu compiler would), so the fuzzer explores the
// statements rather than the scramble. Any input must be loaded or refused, never read past.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/commands/cmd_user_menu.h"
#include "core/msg/message_output.h"
#include "platform/win/win_menu.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = "/tmp/tarko_fuzz_menu_" + std::to_string(getpid()) + ".zub";
    static bool quiet = (Msg_SetConsoleEcho(false), true);
    (void)quiet;

    std::vector<uint8_t> file(data, data + size);
    if (file.size() > CMD_USER_HEADER_SIZE)
        Menu_ObscureBytes(file.data() + CMD_USER_HEADER_SIZE, file.size() - CMD_USER_HEADER_SIZE);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return 0;
    if (!file.empty()) std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);

    Cmd_UserMenuReset();
    HMENU bar = Win_CreateMenu();
    Cmd_LoadUserMenuFile(bar, path.c_str());
    Win_DestroyMenu(bar);
    Cmd_FreeUserMenus();
    return 0;
}
