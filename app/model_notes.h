// Model notes and the translation text (dialog 332, File Notes): two free texts kept with the
// model as notes records of set 1 and set 2; the deck writers copy the translation text into every
// deck while the model's include flag is on. Owns the set the dialog shows.
#pragma once
#include <cstdint>
#include <string>

#include "platform/win/win_defs.h"

// Prints each line of the translation text through print ("%s\n" and the line) when the
// include flag is on; lines are cut to 159 characters. For the shared deck output, OutFile_Printf.
void App_WriteModelNotes(int32_t (*print)(const char* format, ...));
// The same for writers that take one line at a time (without its line end).
void App_WriteModelNotesLines(void (*printLine)(const char* line));
// The text of a notes set joined from its pieces in ID order, up to its terminating NUL.
std::string App_JoinNotes(int32_t set);

intptr_t App_NotesCmd(HWND parent);
intptr_t App_NotesDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
void App_LoadNotesText(HWND dlg);
// Stores the edit field into the shown set: the new pieces are written into a free scratch set
// first and replace the old text only when every one was written. False on a failed write.
bool App_StoreNotesText(HWND dlg);
int32_t App_ShownNotesSet();

// Tests: a stand-in for the database write of one piece (nullptr: the database).
typedef bool (*AppNotesWriteHook)(int32_t set, int32_t id, const void* record);
void App_SetNotesWriteHook(AppNotesWriteHook hook);
void App_NotesReset();
