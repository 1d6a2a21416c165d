// The handlers of the command table: what each command ID calls. Commands whose subsystem is not
// built yet report that they are not available and return. Owns no state.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// What one run of a handler leaves for the frame.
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
};

// Runs the handler of a main command (801 to 2111, table IDs only). False when the table has no
// handler for the ID.
bool Cmd_RunHandler(int32_t id, CmdFrame* frame);
// Runs a popup command (2201 to 2284); false for an ID it does not know.
bool Cmd_RunPopupHandler(int32_t id, CmdFrame* frame);
// The report of a command whose subsystem is not there yet (message 10883).
void Cmd_Unavailable(int32_t id);

// Tests: a handler put in place of the table's for one command (nullptr removes it). The hook
// returns what a creating command returns.
typedef bool (*CmdHandlerHook)(int32_t id, CmdFrame* frame);
void Cmd_SetHandlerHook(int32_t id, CmdHandlerHook hook);
void Cmd_HandlersReset();
