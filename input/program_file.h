// Program files: recorded interactive input played back as if a user typed it. The player reads
// the text one action per tick of a thread timer and posts keys, characters and commands to the
// focused or the main window. Owns PlaybackState (the text block, the timer, the wait level).
// The command language is in prg_commands.cpp, the recorder in prg_recorder.h.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

constexpr int32_t PRG_MAX_TEXT = 10000000;  // text length + 1 must stay below this
constexpr int32_t PRG_TOKEN_CHARS = 15;
constexpr int32_t PRG_ARGUMENT_CHARS = 159;
constexpr uint16_t PRG_DEFAULT_PERIOD = 25;
constexpr int32_t PRG_PAUSE_LEVEL = 30000;
constexpr int32_t PRG_FOCUS_RETRIES = 101;

// Loads a program file (kind 0: source is a file name) or a text (kind 1) and starts the timer.
bool Prg_Load(int32_t kind, const char* source);
// File, Program, Run (command 1018 and the start-up's -P); without a file the chooser asks.
bool Prg_RunCommand(HWND owner, const char* file);
// Stops the timer; a full stop also closes the log file and frees the text.
void Prg_Stop(bool full);
void Prg_StartTimer();
void Prg_TimerProc(HWND h, UINT msg, uintptr_t id, uint32_t time);
// One step: reads constructs until one action is posted or playback ends.
void Prg_Step(HWND owner);
// The command ID that the hot-key letters reach in menu (0 = the main menu); 0 for none.
int32_t Prg_FindMenuItem(HMENU menu, const char* letters);
// Writes to the log file when one is open: "tag: text", or the text alone without a tag.
void Prg_LogLine(const char* tag, const char* text);
bool Prg_OpenLog(bool open, const char* file);

// A dispatched menu command ended: a PAUSE waits for this, and so does a # command that met the
// command still open.
void Prg_AfterCommand();
// A command ended without completing (refused or stopped): a # command waiting for it goes on.
void Prg_CommandEnded();

// ---- state for the dialog runner, the command language and tests
bool Prg_Playing();  // a text is loaded
bool Prg_TimerRunning();
uint16_t Prg_Period();
int16_t Prg_CommandMode();
bool Prg_Silent();
int32_t Prg_WaitLevel();
int32_t Prg_ReadOffset();
const char* Prg_LastFile();  // the last program file started
bool Prg_LogOpen();

// The runner of the #RUN command's script files (the automation's script engine); the shell
// installs it at start-up. Without one a script is not run.
void Prg_SetScriptRunner(int32_t (*run)(const char* path));

void Prg_Reset();
// Whether a run without a display waits the period that #DELAY set in real time (the default);
// tests that move the clock themselves turn it off.
void Prg_SetRealTimeDelays(bool on);
// Test hook: the most constructs one step takes (0 restores the default of 1000).
void Prg_SetStepSlice(int32_t constructs);

// Trim blanks, then one leading and one trailing double quote.
void Txt_StripQuotes(char* text);
// \" \' \\ \a \b \f \n \r \t \v become their characters; any other escape leaves the text as it is.
void Txt_Unescape(char* text);
