// The program-file recorder: while recording is on, the places where the user acts call its small
// writers, which append tokens in the format the player reads. Owns RecordingState (the open
// file and the recording flag).
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// File, Program, Record: asks for the file and starts recording; false when cancelled or failed.
bool Prg_RecordCommand(HWND owner);
// Starts recording into path (an existing file is replaced); false when it cannot be created.
bool Prg_RecordToFile(const char* path);
void Prg_StopRecording();
void Prg_CloseRecording();
bool Prg_Recording();

void Prg_WriteText(const char* text);
void Prg_WriteNewLine();
void Prg_WriteMenuCommand(int32_t id);
void Prg_WriteListSelection(int32_t index);
void Prg_WriteToolbarButton(int32_t toolbar, int32_t button);
// The token that moves the focus to control; true when it wrote "<@id>".
bool Prg_WriteControl(HWND dlg, HWND control, int32_t id, int32_t kind);
void Prg_WriteFieldEntry(HWND dlg, int32_t id);
// Field text as the player types it: "\" doubled, and "$", "#", "<" and "{" escaped so that they
// are typed instead of being read as constructs. out holds at least 2 * strlen(text) + 1 bytes.
void Prg_EscapeFieldText(const char* text, char* out, int32_t size);

// Before a main-menu command runs: the comment naming its menu path and its token.
void Prg_RecordMenuCommand(HMENU menuBar, int32_t id);
// The dialog runner's commit event (the recording branch of the command hook).
void Prg_RecordCommit(HWND dlg, HWND control, int32_t kind, UINT msg, WPARAM w, LPARAM l);

void Prg_RecorderReset();
