// The messages-and-lists window (class TARKO_List): shows the message history, scrolls by line
// and column, selects lines with the mouse, copies and saves them, docks along the bottom of the
// main window (bare above the status bar, framed without one) or floats. Owns the window's font,
// brush, metrics, docking and placement.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

typedef struct HDC__* HDC;

constexpr int32_t MSGWIN_COLUMNS = 161;  // columns a line may reach: 160 characters

LRESULT List_WndProc(HWND h, UINT msg, WPARAM w, LPARAM l);

// Brush, font and docking from the preferences; the first call also sets up the history ring.
// Returns whether the history is ready.
bool Msg_ApplyPreferences();
// True: float over the work area when docked; false (or when floating): dock. True when the
// window ended docked or is minimised.
bool Msg_DockWindow(bool undock);
void Msg_SetHeightCmd();
// The integer question of "Lines..." (owner, bounds, title and label strings, value in and out;
// false on Cancel), installed by the shell; without it the command reports it is unavailable.
using MsgAskIntHook = bool (*)(HWND owner, int32_t lower, int32_t upper, int32_t titleId, int32_t labelId,
                               int32_t* value);
void Msg_SetHeightAsk(MsgAskIntHook ask);
void Msg_FollowMainWindow();
void Msg_SavePlacement();
void Msg_CopyToClipboard();
void Msg_SaveList();

// Scroll-bar codes on the vertical (true) or horizontal bar.
void Msg_Scroll(bool vertical, int32_t code, int32_t position);
void Msg_TrackSelection(bool start, int32_t y);
void Msg_ClearSelection();
void Msg_SetScrollRanges();
void Msg_GetClientRect(RECT* r);
// Background colour of a context by the colour precedence of message lines.
void Msg_SetBackColor(HDC dc);

// The window (0 before it is created) and its metrics.
HWND Msg_Window();
int32_t Msg_CharWidth();
int32_t Msg_LineHeight();
bool Msg_Bare();
bool Msg_Undocked();

// Installs the window as the message service's display.
void Msg_InstallWindowSink();
void MsgWindow_Reset();
