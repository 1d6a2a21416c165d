// The XDB reader hand-off: the database beside the deck, the user's question, the service command
// and its parameter text from section "StartProcess" of the solver shell's ini file, the deck, a
// uniquely named assignment file with its one line, and the service started without a shell.
#include "interfaces/iface_prompts.h"
#include "interfaces/nastran/xdb_handoff.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/msg/message_output.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/util/file_util.h"
#include "core/msg/message_ask.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/nastran/nas_messages.h"
#include "platform/ini/ini_file.h"
#include "platform/win/win_defs.h"

namespace {

constexpr int32_t KEY_XDB_WKXINI = 23317;
constexpr int32_t MSG_NO_SERVICE = 10767;   // "Unable to Start XDB Reader Service. (%s)"
constexpr int32_t STR_SELECT_DECK = 21303;  // "Select Data File used by "
constexpr int32_t SETTING_CHARS = 260;
constexpr const char* DEFAULT_INI = "kzwwkx40.ini";

XdbHooks g_hooks{};

// A blank or a line break would split the service's "DAT=%s XDB=%s" parameters.
bool SplitsParameters(const char* path) { return std::strpbrk(path, " \t\r\n") != nullptr; }

void RefuseXdb(const char* service) { Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_SERVICE, service); }

// The solver shell's ini file: the USER key's name, or the default; a bare name is looked for in
// the current folder, along PATH and in the program folder, like the program's own ini file.
void IniPath(char* out)
{
    char name[FILE_MAX_PATH] = {};
    if (g_hooks.userString == nullptr || !g_hooks.userString(KEY_XDB_WKXINI, name) || name[0] == '\0')
        std::snprintf(name, sizeof name, "%s", DEFAULT_INI);
    if (std::strchr(name, '/') == nullptr && File_FindOnSearchPath("PATH", name, out)) return;
    std::snprintf(out, FILE_MAX_PATH, "%s", name);
}

// A new, uniquely named assignment file in the temporary folder; false when none can be made.
bool MakeAssignmentFile(char* out)
{
    const char* tmp = std::getenv("TMPDIR");
    if (tmp == nullptr || tmp[0] == '\0') tmp = "/tmp";
    if (std::snprintf(out, FILE_MAX_PATH, "%s/ASGXXXXXX", tmp) >= FILE_MAX_PATH) return false;
    const int fd = mkstemp(out);
    if (fd < 0) return false;
    close(fd);
    return true;
}

}  // namespace

void Xdb_InstallHooks(const XdbHooks& hooks) { g_hooks = hooks; }
void Xdb_ResetHooks() { g_hooks = XdbHooks{}; }

void Xdb_StartReader(const char* path)
{
    if (path == nullptr || path[0] == '\0') return;
    char database[FILE_MAX_PATH];
    std::snprintf(database, sizeof database, "%s", path);
    if (!File_SetExtension(database, ".xdb", true) || !File_Exists(database, nullptr, nullptr)) return;
    if (Msg_Ask(MB_YESNO, MSG_BEGIN_READING, database) != 1) return;

    char ini[FILE_MAX_PATH];
    IniPath(ini);
    char service[SETTING_CHARS] = {}, assign[SETTING_CHARS] = {};
    Ini_GetString("StartProcess", "XDB2ZUB", "", service, sizeof service, ini);
    Ini_GetString("StartProcess", "XDBASG", "", assign, sizeof assign, ini);
    if (service[0] == '\0') return;

    char deck[FILE_MAX_PATH] = {};
    if (g_hooks.takeDeckText == nullptr || !g_hooks.takeDeckText(deck) || deck[0] == '\0') {
        std::snprintf(deck, sizeof deck, "%s", path);
        if (!File_SetExtension(deck, ".dat", true)) return;
        if (!File_Exists(deck, nullptr, nullptr)) {
            deck[0] = '\0';
            if (!IfacePrompt_ChooseFile(Shell_MainWindow(), deck, "*.dat", STR_SELECT_DECK, STR_KZW, STR_DECK_FILTER,
                                        IFACE_FILE_OPEN | IFACE_FILE_MUST_EXIST, nullptr, nullptr))
                return;
        }
    }
    if (SplitsParameters(deck) || SplitsParameters(database)) return RefuseXdb(service);

    char file[FILE_MAX_PATH];
    if (!MakeAssignmentFile(file) || !OutFile_Open(file, false)) return RefuseXdb(service);
    OutFile_Printf("%s DAT=%s XDB=%s\n", assign, deck, database);
    if (OutFile_Close() != 0) return RefuseXdb(service);

    char parameter[FILE_MAX_PATH + 8];
    std::snprintf(parameter, sizeof parameter, "ASG=%s", file);
    const char* argv[] = {service, parameter, nullptr};
    if (!File_RunProgram(argv, FILE_RUN_NOWAIT, "XDB", nullptr)) RefuseXdb(service);
}
