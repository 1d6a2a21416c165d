// The shell's hooks and the neutral answers that hold without it.
#include "core/shell.h"

#include "core/entity_type_names.h"

namespace {
ShellHooks g_ShellHooks;
}  // namespace

void Shell_InstallHooks(const ShellHooks& hooks)
{
    if (hooks.mainWindow != nullptr) g_ShellHooks.mainWindow = hooks.mainWindow;
    if (hooks.messagesWindow != nullptr) g_ShellHooks.messagesWindow = hooks.messagesWindow;
    if (hooks.mainMenu != nullptr) g_ShellHooks.mainMenu = hooks.mainMenu;
    if (hooks.mainAccel != nullptr) g_ShellHooks.mainAccel = hooks.mainAccel;
    if (hooks.caption != nullptr) g_ShellHooks.caption = hooks.caption;
    if (hooks.modelessWindow != nullptr) g_ShellHooks.modelessWindow = hooks.modelessWindow;
    if (hooks.decimalSeparator != nullptr) g_ShellHooks.decimalSeparator = hooks.decimalSeparator;
    if (hooks.entityTypeName != nullptr) g_ShellHooks.entityTypeName = hooks.entityTypeName;
    if (hooks.endViewRedrawDelay != nullptr) g_ShellHooks.endViewRedrawDelay = hooks.endViewRedrawDelay;
    if (hooks.commandRunning != nullptr) g_ShellHooks.commandRunning = hooks.commandRunning;
    if (hooks.setCommandRunning != nullptr) g_ShellHooks.setCommandRunning = hooks.setCommandRunning;
    if (hooks.completedCount != nullptr) g_ShellHooks.completedCount = hooks.completedCount;
    if (hooks.clickToolbarButton != nullptr) g_ShellHooks.clickToolbarButton = hooks.clickToolbarButton;
    if (hooks.excludeBars != nullptr) g_ShellHooks.excludeBars = hooks.excludeBars;
    if (hooks.viewWindowClosing != nullptr) g_ShellHooks.viewWindowClosing = hooks.viewWindowClosing;
    if (hooks.syncOutputSet != nullptr) g_ShellHooks.syncOutputSet = hooks.syncOutputSet;
}

void Shell_ResetHooks() { g_ShellHooks = ShellHooks{}; }

HWND Shell_MainWindow() { return g_ShellHooks.mainWindow != nullptr ? g_ShellHooks.mainWindow() : 0; }

HWND Shell_MessagesWindow() { return g_ShellHooks.messagesWindow != nullptr ? g_ShellHooks.messagesWindow() : 0; }

HMENU Shell_MainMenu() { return g_ShellHooks.mainMenu != nullptr ? g_ShellHooks.mainMenu() : 0; }

HACCEL Shell_MainAccel() { return g_ShellHooks.mainAccel != nullptr ? g_ShellHooks.mainAccel() : 0; }

const char* Shell_Caption() { return g_ShellHooks.caption != nullptr ? g_ShellHooks.caption() : ""; }

HWND Shell_ModelessWindow(int32_t which)
{
    return g_ShellHooks.modelessWindow != nullptr ? g_ShellHooks.modelessWindow(which) : 0;
}

char Shell_DecimalSeparator()
{
    return g_ShellHooks.decimalSeparator != nullptr ? g_ShellHooks.decimalSeparator() : '.';
}

const char* Shell_EntityTypeName(int32_t type)
{
    // Without a shell (tools, tests) the names come straight from the string table, so messages
    // such as "%ld %s(s) Translated." still name the type.
    return g_ShellHooks.entityTypeName != nullptr ? g_ShellHooks.entityTypeName(type) : EntityType_Name(type);
}

void Shell_EndViewRedrawDelay(HWND view)
{
    if (g_ShellHooks.endViewRedrawDelay != nullptr) g_ShellHooks.endViewRedrawDelay(view);
}

bool Shell_CommandRunning() { return g_ShellHooks.commandRunning != nullptr ? g_ShellHooks.commandRunning() : false; }

void Shell_SetCommandRunning(bool on)
{
    if (g_ShellHooks.setCommandRunning != nullptr) g_ShellHooks.setCommandRunning(on);
}

int32_t Shell_CompletedCount() { return g_ShellHooks.completedCount != nullptr ? g_ShellHooks.completedCount() : 0; }

bool Shell_ClickToolbarButton(int32_t toolbar, int32_t button)
{
    return g_ShellHooks.clickToolbarButton != nullptr && g_ShellHooks.clickToolbarButton(toolbar, button);
}

void Shell_ExcludeBars(HWND toolbar, HWND statusBar, RECT* r)
{
    if (g_ShellHooks.excludeBars != nullptr && r != nullptr) g_ShellHooks.excludeBars(toolbar, statusBar, r);
}

void Shell_ViewWindowClosing(HWND view)
{
    if (g_ShellHooks.viewWindowClosing != nullptr) g_ShellHooks.viewWindowClosing(view);
}

void Shell_SyncOutputSet()
{
    if (g_ShellHooks.syncOutputSet != nullptr) g_ShellHooks.syncOutputSet();
}
