// What a command of the main program runs with: the frame the command dispatch fills for one run
// and the one signature of the functions that run a command, which the command table names for
// each command ID. The subsystems' command folders define such functions; the shell calls them.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// What one run of a command leaves for the frame.
struct CmdFrame {
    HMENU menu;
    HWND window;
    UINT message;
    WPARAM w;
    LPARAM l;
    bool created;       // a creating command created something
    bool restoreFocus;  // the focus goes back to window after the command
    bool reopenMenu;    // AutoPopupMenus may reopen the command's menu
    bool exiting;       // Exit: the program is closing
    bool stop;          // end the frame now: no post-command steps, the result is false
    int32_t nextId;     // another view dialog continues the command in the same frame (0 none)
    HWND mainWindow;    // the program's main window, the owner of the geometry commands' dialogs
};

// Runs command id (one of the IDs the table gives this function) in frame.
typedef void (*CmdHandler)(int32_t id, CmdFrame* frame);
