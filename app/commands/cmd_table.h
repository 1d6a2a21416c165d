// The command table: every menu item and command of the main program with its ID, item text,
// menu place and handler. The menu resources, the accelerators, the dispatch and the one-line
// help (string 5000 + ID) are all written from it. Owns the command IDs.
#pragma once
#include <cstdint>

// Which menu resource a row belongs to.
enum : uint8_t {
    CMD_MENU_MAIN = 0,   // "TarkoMenu", the menu bar
    CMD_MENU_TRANS = 1,  // "TransMenu", the menu bar of the translator-only mode
    CMD_MENU_POP = 2,    // "TarkoPopMenu", graphics windows
    CMD_MENU_MSG = 3,    // "TarkoMsgMenu", messages window
    CMD_MENU_VOP = 4,    // "TarkoVOpMenu", view style
    CMD_MENU_POST = 5,   // "TarkoPostMenu", post-processing
    CMD_MENU_NONE = 6,   // commands without a menu item
    CMD_MENU_COUNT = 7,
};

enum : uint8_t {
    CMDF_POPUP = 0x01,    // the row opens a popup; the rows of the next level follow
    CMDF_REPEATS = 0x02,  // a creating command: repeated while it creates something
};

struct CmdRow {
    uint8_t menu;         // CMD_MENU_*
    uint8_t level;        // 0: the menu bar (or the popup of a popup resource), 1, 2: nested
    uint8_t flags;        // CMDF_*
    int32_t id;           // 0 for a popup
    const char* text;     // item text with "&" and "\t" key label; "" for no menu item
    const char* handler;  // what the command calls, with its arguments
};

enum : int32_t {
    CMD_PREVIOUS_MENU = 801,
    CMD_PREVIOUS_COMMAND = 802,
    CMD_WRITE_LIST_FILE = 810,
    CMD_SHOW_ICONS = 928,
    CMD_FILE_NEW = 1001,
    CMD_FILE_OPEN = 1002,
    CMD_FILE_SAVE = 1003,
    CMD_FILE_SAVE_AS = 1004,
    CMD_FILE_TIMED_SAVE = 1005,
    CMD_FILE_EXIT = 1025,
    CMD_RECENT_FIRST = 1041,
    CMD_RECENT_LAST = 1049,
    CMD_EDIT_UNDO = 1101,
    CMD_EDIT_REDO = 1102,
    CMD_VIEW_REDRAW = 2001,
    CMD_VIEW_REGENERATE = 2002,
    CMD_VIEW_ALL_VIEWS = 2030,
    CMD_POPUP_FIRST = 2201,
    CMD_POPUP_LAST = 2284,
    CMD_POPUP_PREVIOUS = 2225,
    CMD_USER_MENU_FIRST = 4000,
    CMD_USER_MENU_LAST = 4499,
    CMD_USER_FILE_FIRST = 4500,
    CMD_USER_FILE_LAST = 4999,
    CMD_HELP_STRING_BASE = 5000,  // one-line help of command ID: string 5000 + ID
};

const CmdRow* Cmd_TableRows();
int32_t Cmd_TableRowCount();
const char* Cmd_MenuResourceName(uint8_t menu);  // nullptr for CMD_MENU_NONE
// The first row of command id (menu items first, then the commands without one); nullptr when
// the table does not know the ID.
const CmdRow* Cmd_FindCommand(int32_t id);
bool Cmd_IsRepeating(int32_t id);
// Plain text of an item: without "&", cut at a TAB and before a "." ("Save &As..." -> "Save As").
void Cmd_PlainText(const char* text, char* out, int32_t size);
