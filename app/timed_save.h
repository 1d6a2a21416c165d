// Timed save: the settings of the run (copied from the preferences at each App_Init, changed by
// the Timed Save dialog), the minute timer 100 of the main window, the check after each command
// and dialog 63 "File Timed Save". Owns the settings and both counters.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

constexpr uintptr_t APP_TIMER_TIMED_SAVE = 100;
constexpr uint32_t APP_TIMED_SAVE_PERIOD_MS = 60000;

struct TimedSaveSettings {
    bool TimedSaveOn;
    bool TimedSaveNotify;
    int32_t TimedSaveTime;          // minutes, 1 to 999
    int32_t TimedSaveCmds;          // commands, 0 to 999 (0: minutes only)
    int32_t TimedSaveMinutes;       // counted by timer 100 since the last save or start
    int32_t TimedSaveCommandCount;  // counted after each command since the last save
};

TimedSaveSettings& App_TimedSave();
// The preferences' values into the settings, both counters 0.
void App_TimedSaveFromPreferences();
// Starts timer 100 (60 s); when it cannot be made, timed save is switched off with 10048.
void App_StartTimedSave();
void App_StopTimedSave();
// Timer 100 fired: one more minute while timed save is on.
void App_TimedSaveTick();
// After each main command: counts it and saves when the minutes or the commands are reached
// (asking first with TimedSaveNotify). True when the model was saved.
bool App_TimedSaveAfterCommand();

// Command 1005 (File, Timed Save): true when the dialog ended with OK.
bool App_TimedSaveCmd(HWND parent);
intptr_t App_TimedSaveDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
bool App_TimedSaveReadDialog(HWND dlg, bool apply);
void App_TimedSaveEnableFields(HWND dlg);

void TimedSave_Reset();
