// The shell as the subsystems may see it: its windows, menu and accelerators, its caption and
// settings of the session, and the state of the command frame. The shell installs the hooks at
// start-up; a program without the shell (a converter, a tool, a test) leaves them empty and gets
// the neutral answers noted below.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// The modeless windows the shell keeps (Shell_ModelessWindow).
enum : int32_t { APP_MODELESS_CURSOR = 0, APP_MODELESS_TOOLBOX = 1, APP_MODELESS_ABORT = 2, APP_MODELESS_SKETCH = 3 };

struct ShellHooks {
    HWND (*mainWindow)();                         // none: 0
    HWND (*messagesWindow)();                     // none: 0
    HMENU (*mainMenu)();                          // none: 0
    HACCEL (*mainAccel)();                        // none: 0
    const char* (*caption)();                     // none: ""
    HWND (*modelessWindow)(int32_t which);        // none: 0
    char (*decimalSeparator)();                   // none: '.'
    const char* (*entityTypeName)(int32_t type);  // none: ""
    void (*endViewRedrawDelay)(HWND view);
    bool (*commandRunning)();  // none: false
    void (*setCommandRunning)(bool on);
    int32_t (*completedCount)();                                  // commands the frame completed; none: 0
    bool (*clickToolbarButton)(int32_t toolbar, int32_t button);  // replays a press; none: false
    // Takes the docked status bar and toolbars off r (a rectangle of the main window's client
    // area), except the bar or status window named (0: none excepted); none: r unchanged.
    void (*excludeBars)(HWND toolbar, HWND statusBar, RECT* r);
    void (*viewWindowClosing)(HWND view);  // before a view window is destroyed; none: nothing
    void (*syncOutputSet)();               // the active view's output set becomes the active one; none: nothing
};

// Installs the entries of hooks that are not null, keeping the others.
void Shell_InstallHooks(const ShellHooks& hooks);
void Shell_ResetHooks();  // tests: none installed

HWND Shell_MainWindow();
HWND Shell_MessagesWindow();
HMENU Shell_MainMenu();
HACCEL Shell_MainAccel();
const char* Shell_Caption();
HWND Shell_ModelessWindow(int32_t which);
char Shell_DecimalSeparator();
const char* Shell_EntityTypeName(int32_t type);
void Shell_EndViewRedrawDelay(HWND view);
bool Shell_CommandRunning();
void Shell_SetCommandRunning(bool on);
int32_t Shell_CompletedCount();
bool Shell_ClickToolbarButton(int32_t toolbar, int32_t button);
void Shell_ExcludeBars(HWND toolbar, HWND statusBar, RECT* r);
void Shell_ViewWindowClosing(HWND view);
void Shell_SyncOutputSet();
