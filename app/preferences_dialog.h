// File, Preferences: the main dialog with its nine pages, each editing a working copy of the
// preferences record, and the save that writes the non-default values back. Owns the working
// copy and the backup taken before each page.
#pragma once
#include <cstdint>

#include "app/preferences.h"
#include "platform/win/win_defs.h"

// Command 1024: edits a working copy; OK makes it live, asks 15145 and saves on Yes; Reset All
// deletes the program's section and sets the defaults again.
void Pref_PreferencesCmd(HWND owner);

// The working copy the pages edit (valid while the dialog runs; tests fill it directly).
PreferencesRecord& Pref_WorkingCopy();
// Runs one page modally: backs the working copy up, and puts the backup back unless it ends OK.
intptr_t Pref_RunPage(HWND owner, int32_t dialogId);

// The share of physical memory in percent the database cache takes: a negative or zero
// MaxCachePages is itself the share; otherwise pages x 100 / (pages of 4096 x blocks that fit in
// memory left after the labels' 8 bytes each and 32000000 bytes); 0 when none fit.
int64_t Pref_CacheSharePercent(int64_t physicalBytes, int32_t maxCachePages, int32_t maxCacheLabel,
                               int32_t blocksPerPage);

// Fills list (a list box of dlg) with "path\tID" of every command of the main menu and the two
// popup levels below it.
void Pref_ListMenuCommands(HWND dlg, int32_t listId);

intptr_t Pref_MainDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
intptr_t Pref_MessagesDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
intptr_t Pref_ViewsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
intptr_t Pref_MenusDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
intptr_t Pref_ShortcutKeysDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
intptr_t Pref_DatabaseDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
intptr_t Pref_InterfacesDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
intptr_t Pref_LibrariesDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
intptr_t Pref_ColorsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
intptr_t Pref_GeometryDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);

// Reads a page's fields into the working copy in order; false at the first refused field (which
// was reported and refocused). The database page then weighs the cache share (asking 15184/15185).
bool Pref_ReadPage(HWND dlg, int32_t dialogId);

// Clears the working copy (tests).
void Pref_DialogReset();
