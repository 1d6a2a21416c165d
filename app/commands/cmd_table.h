// The command table: every menu item and command of the main program with its ID, item text,
// menu place and the function that runs it. The menu resources, the accelerators, the dispatch and
// the one-line help (string 5000 + ID) are all written from it. The IDs' names are those of
// core/command_ids.h; the ranges run by number are here.
#pragma once
#include <cstdint>

#include "core/command_frame.h"
#include "core/command_ids.h"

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
    uint8_t menu;      // CMD_MENU_*
    uint8_t level;     // 0: the menu bar (or the popup of a popup resource), 1, 2: nested
    uint8_t flags;     // CMDF_*
    int32_t id;        // CMD_*; 0 for a popup
    const char* text;  // item text with "&" and "\t" key label; "" for no menu item
    CmdHandler run;    // runs the command; nullptr: its subsystem is not there yet
};

// The ranges of IDs that are run by number; the commands' own names are in core/command_ids.h.
enum : int32_t {
    CMD_RECENT_FIRST = CMD_OPEN_RECENT_FILE_1,
    CMD_RECENT_LAST = CMD_OPEN_RECENT_FILE_9,
    CMD_POPUP_FIRST = CMD_POPUP_WORKPLANE,
    CMD_POPUP_LAST = CMD_TOOLBAR_PICK_ALL_INSIDE,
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
