// The main frame's window procedure: menu commands to the dispatchers, the main window's timers,
// the registered messages of outside programs and the script engine, letter-key commands,
// closing, and the delayed redraw of a view window. Owns the redraw-delay flag, the notify
// file name and the process whose analysis messages are obeyed.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

constexpr uintptr_t APP_TIMER_ANIMATION = 200;
constexpr uintptr_t APP_TIMER_ANALYSIS_POLL = 300;
constexpr uintptr_t APP_TIMER_VIEW_REDRAW = 500;
constexpr uint32_t APP_VIEW_REDRAW_DELAY_MS = 1500;
constexpr uintptr_t APP_TIMER_QUICK_INFO = 600;

LRESULT Main_WndProc(HWND h, UINT msg, WPARAM w, LPARAM l);

// One character of the finished analysis's file name (position 0 starts a new name, character 0
// ends it and reports it). Always true.
bool App_OnAnalysisNotify(int32_t position, int32_t character);
const char* App_NotifyFileName();

// The analysis messages ("ANALYSIS_EXIT_CODE", "ANALYSIS_NOTIFY_MESSAGE") are obeyed only when
// they come from the process this program started for the analysis: the starter names it here
// (0 forgets it), and the local channel hands each message over with its sender.
void App_SetAnalysisProcess(int32_t pid);
int32_t App_AnalysisProcess();
// Delivers an analysis message from process sender to the main window; false (and nothing done)
// when the sender is not the started process or the message is not an analysis message.
bool App_DeliverAnalysisMessage(int32_t sender, UINT msg, WPARAM w, LPARAM l);
// A registered message a partner process sent over the local channel: "ANALYSIS_NOTIFY_MESSAGE"
// from the queue client this program started is delivered, and "QUEUE_CLIENT_PROCESS" from it
// names the running client it handed the job to; anything else is refused.
bool App_OnChannelMessage(int32_t sender, const char* name, int32_t w, int32_t l);
// Posts "ANALYSIS_EXIT_CODE" for a run this program started and waited for itself: the message is
// obeyed once while the pending job record is marked as posted by the program.
void App_PostOwnAnalysisExit(int32_t code);
// How many analysis messages came by another way and were ignored (tests).
int32_t App_IgnoredAnalysisMessages();

void App_StartViewRedrawDelay(HWND view);
void App_EndViewRedrawDelay(HWND view);
bool App_ViewRedrawPending();

void App_OnMainChar(HWND h, UINT msg, WPARAM w, LPARAM l);
// Undo levels, menus and user menus released before the main window is destroyed.
void App_ExitCleanup();

void MainWindow_Reset();
