// User menus and command files.
#include "app/commands/cmd_user_menu.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app_entry.h"
#include "app/commands/cmd_table.h"
#include "core/msg/message_output.h"
#include "app/preferences.h"
#include "automation/api_lists.h"
#include "automation/basic_script.h"
#include "core/db/db.h"
#include "core/db/model_file.h"
#include "core/msg/msg_common.h"
#include "core/util/file_util.h"
#include "input/input_messages.h"
#include "input/program_file.h"
#include "platform/win/win.h"
#include "platform/win/win_menu.h"

namespace {

// Turns popup statements into popups on the menu bar and keeps the command text behind each stored
// entry, so that a picked ID can be run later. The text library and the encoded "oem" files are
// read differently but both end in ParseStatements, which appends to the one table in s_user. An
// entry's ID is CMD_USER_MENU_FIRST plus its slot, so numbering runs on from file to file in load
// order. Running an entry posts a command number or hands a file to RunFile.
constexpr int32_t MSG_SCRIPT_MISSING = 11184;
constexpr int32_t MAX_NESTING = 3;                  // the top-level popup and two levels below it

// Slots from 0 up to count - 1 are valid; texts beyond count may be leftovers of an earlier load.
struct UserMenuState {
    char entries[CMD_USER_ENTRY_MAX][CMD_USER_ENTRY_SIZE];
    int32_t count;
    // Null selects the built-in ways of starting a file in RunFile.
    CmdRunFileHook runFile;
};
UserMenuState s_user;

// A plain prefix test. compare() clips to the length of s, so a shorter string simply does not
// match.
bool StartsWith(const std::string& s, const char* word) { return s.compare(0, std::strlen(word), word) == 0; }

// Builds popups from menu statements and appends each completed top-level popup to the bar.
void ParseStatements(HMENU bar, const std::vector<std::string>& lines)
{
    // Expects a quoted POPUP title, then BEGIN on the very next line. Parsing stops at the first
    // top-level line that breaks this, and popups appended before it stay on the bar.
    size_t i = 0;
    while (i < lines.size()) {
        std::string title;
        if (!StartsWith(lines[i], "POPUP") || !Menu_Quoted(lines[i], 5, 0, &title)) return;
        if (++i >= lines.size() || lines[i] != "BEGIN") return;
        i++;
        // stack[0] is not attached to the bar until its own END, so an unfinished popup can still
        // be destroyed without a trace on the bar.
        HMENU stack[MAX_NESTING] = {Win_CreatePopupMenu(), 0, 0};
        int32_t level = 0;
        bool closed = false;
        while (i < lines.size() && !closed) {
            // The index moves on here for whichever statement follows. A BEGIN after a nested
            // POPUP matches none of the branches and is passed over.
            const std::string& line = lines[i++];
            if (StartsWith(line, "MENUITEM")) {
                std::string text, command;
                // Without a quote the line can only be a separator, which takes no slot and no ID.
                if (line.find('"') == std::string::npos) {
                    if (line.find("SEPARATOR", 8) != std::string::npos)
                        Win_AppendMenu(stack[level], MF_SEPARATOR, 0, nullptr);
                } else if (Menu_Quoted(line, 8, 0, &text) && Menu_Quoted(line, 8, 1, &command) &&
                           s_user.count < CMD_USER_ENTRY_MAX) {
                    // Slot and ID both come from count, so it is raised only after both are used.
                    // With two entries stored, the next goes to slot 2 and gets
                    // CMD_USER_MENU_FIRST + 2. Longer command text is cut to fit the slot.
                    std::snprintf(s_user.entries[s_user.count], CMD_USER_ENTRY_SIZE, "%s", command.c_str());
                    Win_AppendMenu(stack[level], MF_STRING, static_cast<uintptr_t>(CMD_USER_MENU_FIRST + s_user.count),
                                   text.c_str());
                    s_user.count++;
                }
            } else if (StartsWith(line, "POPUP")) {
                std::string sub;
                if (level + 1 < MAX_NESTING && Menu_Quoted(line, 5, 0, &sub)) {
                    HMENU popup = Win_CreatePopupMenu();
                    // The submenu is attached to its parent before it is filled, so its END has
                    // nothing left to do but step back a level.
                    Win_AppendMenu(stack[level], MF_POPUP, static_cast<uintptr_t>(popup), sub.c_str());
                    stack[++level] = popup;
                }
            } else if (line == "END") {
                if (level == 0) {
                    Win_AppendMenu(bar, MF_POPUP, static_cast<uintptr_t>(stack[0]), title.c_str());
                    closed = true;
                } else {
                    level--;
                }
            }
        }
        if (!closed) {  // the file ended inside the popup: it is dropped
            Win_DestroyMenu(stack[0]);
            return;
        }
    }
}

// The whole file into data; false when it cannot be opened, read or is too large.
bool ReadWhole(const char* path, std::vector<uint8_t>* data)
{
    int64_t size = 0;
    // The size limit is checked before the buffer is allocated from it.
    if (File_Size(path, &size) < 0 || size < 0 || size > MENU_FILE_MAX) return false;
    FileHandle h = File_Open(path, false, false);
    if (h == FILE_INVALID_HANDLE) return false;
    data->resize(static_cast<size_t>(size));
    // An empty file skips the read and counts as success with no data.
    const int64_t got = size > 0 ? File_Read(h, data->data(), data->size()) : 0;
    File_Close(h);
    if (got < 0) return false;
    data->resize(static_cast<size_t>(got));  // what was really read counts
    return true;
}

bool MatchesOem(const std::string& name)
{
    // "oem" and ".zub" need seven characters. This also keeps size() - 4 below from wrapping
    // around.
    if (name.size() < 7) return false;
    std::string lower;
    // The cast matters: tolower is undefined for negative char values other than EOF.
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.compare(0, 3, "oem") == 0 && lower.compare(lower.size() - 4, 4, ".zub") == 0;
}

void RunFile(bool programFile, const char* path)
{
    // A hook replaces both kinds of start, including the clean-up after a script.
    if (s_user.runFile != nullptr) {
        s_user.runFile(programFile, path);
        return;
    }
    if (programFile) {
        Prg_Stop(true);
        Prg_Load(0, path);
    } else {
        Basic_RunScript(path);
        // Asked after the run, so what counts is whether the script leaves a model open.
        if (Model_IsOpen()) Db_DeleteAllSets(DBT_SCRIPT_LIST);
    }
}

bool ContainsPrg(const char* text)
{
    std::string upper;
    for (const char* p = text; *p != '\0'; p++)
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    return upper.find(".PRG") != std::string::npos;
}

}  // namespace

void Cmd_ParseUserMenu(HMENU menuBar)
{
    const char* name = Pref_Record().CommandLib;
    if (name[0] == '\0') return;
    char path[FILE_MAX_PATH];
    if (!File_FindOnPath(name, path)) return;
    std::vector<uint8_t> data;
    if (!ReadWhole(path, &data)) return;
    std::vector<std::string> lines;
    std::string line;
    // The extra pass at i == size supplies a final newline, so "A\nB" yields two lines although B
    // has none.
    for (size_t i = 0; i <= data.size(); i++) {
        const char c = i < data.size() ? static_cast<char>(data[i]) : '\n';
        if (c != '\n') {
            if (line.size() < static_cast<size_t>(CMD_USER_LINE_MAX)) line += c;  // longer lines are cut
            continue;
        }
        std::string t = Menu_Trimmed(line);
        // Blank lines must go, because ParseStatements wants BEGIN directly after the title line.
        if (!t.empty()) lines.push_back(t);
        line.clear();
    }
    ParseStatements(menuBar, lines);
}

bool Cmd_LoadUserMenuFile(HMENU menuBar, const char* path)
{
    std::vector<uint8_t> data;
    if (!ReadWhole(path, &data)) return false;  // a file that cannot be read is skipped quietly
    // Null means no objection so far. The later checks run only while it is null, so the first
    // reason found is the one reported.
    const char* reason = nullptr;
    uint32_t order = 0, count = 0;
    if (data.size() < static_cast<size_t>(CMD_USER_HEADER_SIZE)) {
        reason = "too short for a user menu file";
    } else {
        std::memcpy(&order, data.data(), 4);
        std::memcpy(&count, data.data() + 4, 4);
        // This is the value 1 with its bytes reversed: the file has the other byte order, so the
        // count is swapped too. A count read as 0x05000000 becomes 5.
        if (order == 0x01000000u)
            count = (count >> 24) | ((count >> 8) & 0xFF00u) | ((count << 8) & 0xFF0000u) | (count << 24);
        else if (order != static_cast<uint32_t>(MENU_FILE_MARK)) reason = "not a user menu file";
    }
    std::vector<std::string> lines;
    if (reason == nullptr) {
        uint8_t* body = data.data() + CMD_USER_HEADER_SIZE;
        const size_t size = data.size() - CMD_USER_HEADER_SIZE;
        // Restores the body in place. It must come before the search for zero bytes, which end the
        // statements.
        Menu_RestoreBytes(body, size);
        size_t start = 0;
        for (size_t i = 0; i < size && reason == nullptr; i++) {
            if (body[i] != 0) continue;
            // The length excludes the closing zero. For the bytes A B 0 C 0 the statements are
            // "AB" and "C", and start ends at 5, the body size.
            if (i - start > static_cast<size_t>(CMD_USER_LINE_MAX)) reason = "statement too long";
            else lines.emplace_back(reinterpret_cast<const char*>(body + start), i - start);
            start = i + 1;
        }
        // start reaches size only when the last byte was a zero; an empty body passes as 0 == 0.
        if (reason == nullptr && start != size) reason = "last statement not terminated";
        if (reason == nullptr && lines.size() > count) reason = "more statements than its header counts";
        // The entries get IDs up to 4499 only: a file whose entries do not fit is refused whole.
        int32_t items = 0;
        // Uses the same quote test as ParseStatements, so separators do not count. Checking here
        // refuses the file before a popup is built or a slot is taken.
        for (const std::string& l : lines)
            if (StartsWith(l, "MENUITEM") && l.find('"') != std::string::npos) items++;
        if (reason == nullptr && items > CMD_USER_ENTRY_MAX - s_user.count)
            reason = "more entries than the menu table holds";
    }
    if (reason != nullptr) {
        Msg_Print(MSGF_ERROR, MSG_FILE_READ_ERROR, path, reason);
        return false;
    }
    ParseStatements(menuBar, lines);
    return true;
}

void Cmd_LoadUserMenus(HMENU menuBar)
{
    std::error_code ec;
    const char* folder = App_ProgramDirectory();
    // The error_code form reports a folder that cannot be opened without throwing; the load then
    // ends quietly.
    std::filesystem::directory_iterator it(folder != nullptr && folder[0] != '\0' ? folder : ".", ec);
    if (ec) return;
    std::vector<std::string> files;
    for (const auto& entry : it) {
        std::error_code fe;
        if (entry.is_regular_file(fe) && MatchesOem(entry.path().filename().string()))
            files.push_back(entry.path().string());
    }
    for (const std::string& f : files) Cmd_LoadUserMenuFile(menuBar, f.c_str());
}

// Resets the numbering only. The popups on the bar are not touched here.
void Cmd_FreeUserMenus() { s_user.count = 0; }
int32_t Cmd_UserEntryCount() { return s_user.count; }

const char* Cmd_UserEntryText(int32_t id)
{
    const int32_t slot = id - CMD_USER_MENU_FIRST;
    // Points into the table itself, so a later load that reuses the slot changes the text under
    // the pointer.
    return slot >= 0 && slot < s_user.count ? s_user.entries[slot] : nullptr;
}

void Cmd_RunUserMenuEntry(int32_t id)
{
    const char* entry = Cmd_UserEntryText(id);
    if (entry == nullptr) {  // no loaded entry carries this ID
        Msg_Print(MSGF_ERROR, MSG_COMMAND_UNAVAILABLE);
        return;
    }
    char text[CMD_USER_ENTRY_SIZE];
    // Works on a copy, so the steps below no longer depend on the table.
    std::snprintf(text, sizeof text, "%s", entry);
    if (text[0] == '!') {
        char digits[CMD_USER_ENTRY_SIZE];
        int32_t n = 0;
        // Blanks are dropped wherever they stand, so "! 12 5" gives 125. digits cannot overflow:
        // it is as large as text, and the "!" is left out.
        for (const char* p = text + 1; *p != '\0'; p++)
            if (*p != ' ' && *p != '\t') digits[n++] = *p;
        digits[n] = '\0';
        char* end = nullptr;
        const long command = std::strtol(digits, &end, 10);
        // Refuses a lone "!", trailing characters and numbers outside 1 to 65535, the range of a
        // 16-bit command ID, without a message.
        if (n == 0 || *end != '\0' || command <= 0 || command > 0xFFFF) return;
        // Posted rather than sent, so the command runs from the message queue after this call has
        // returned.
        Win_PostMessage(App_MainWindow(), WM_COMMAND, static_cast<WPARAM>(command), 0);
        return;
    }
    char path[FILE_MAX_PATH];
    if (!File_FindOnPath(text, path)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_SCRIPT_MISSING, text);
        return;
    }
    RunFile(ContainsPrg(text), path);
}

void Cmd_RunUserCommandFile(int32_t id)
{
    char name[32], path[FILE_MAX_PATH];
    // The script is tried before the program file: for id 7, cmd7.bas wins over cmd7.prg.
    std::snprintf(name, sizeof name, "cmd%ld.bas", static_cast<long>(id));
    if (File_FindOnPath(name, path)) {
        RunFile(false, path);
        return;
    }
    std::snprintf(name, sizeof name, "cmd%ld.prg", static_cast<long>(id));
    if (File_FindOnPath(name, path)) {
        RunFile(true, path);
        return;
    }
    // The message names the file without an extension, since both were tried.
    std::snprintf(name, sizeof name, "cmd%ld", static_cast<long>(id));
    Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_SCRIPT_MISSING, name);
}

void Cmd_SetRunFileHook(CmdRunFileHook hook) { s_user.runFile = hook; }
// Unlike Cmd_FreeUserMenus, this also drops the hook, so files start the built-in way again.
void Cmd_UserMenuReset()
{
    s_user.count = 0;
    s_user.runFile = nullptr;
}
