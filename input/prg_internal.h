// Shared between the player and the command language inside input/ only: the playback state
// and the readers of the text.
#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

#include "input/program_file.h"
#include "platform/res/res.h"

struct PlaybackState {
    char* text;      // the whole text and one NUL; nullptr when nothing is played
    int32_t size;    // text length + 1
    int32_t offset;  // next character to read
    bool inStep;
    uintptr_t timer;
    bool running;
    uint16_t period;
    int16_t commandMode;
    bool silent;
    int32_t waitLevel;
    bool reopen;
    int32_t focusRetries;
    std::vector<ResAccel> accel;
    std::FILE* log;
    uint32_t generation;    // changes with every load and full stop
    int32_t pauseCommands;  // commands completed when PAUSE began
    // The text was loaded while a command ran (a toolbox entry, a user command file): that command
    // is the one the text drives, not one it started, and its lines never wait for it to end.
    bool loadedInCommand;
    // A # command waits for the command before it to end with the timer stopped (no display):
    // the end of that command starts the timer again.
    bool commandWait;
    // Escape was already down when the timer started (the key that closed a dialog before the
    // file began, its release not yet read): it aborts nothing until it has been released.
    bool escapeHeld;
    char lastFile[4096];
};
PlaybackState& Prg_State();

// What the reading of one construct did.
enum PrgResult : int32_t { PRG_GO_ON = 0, PRG_ACTION = 1, PRG_END = 2 };

// Stops playback with a message in the error colour with a box.
void Prg_Fail(const char* format, ...);
// Reads a token after its opening character up to close; false after stopping playback.
bool Prg_ReadToken(int32_t kind, char close, char* out);
// Reads the argument after "(": false after stopping playback.
bool Prg_ReadArgument(char* out, int32_t nameOffset);
// Sends a key token (without brackets); PRG_END after an error.
PrgResult Prg_SendKeyToken(const char* token, int32_t tokenOffset);
// Runs command name (upper case, "" for a label) whose name began at nameOffset.
PrgResult Prg_RunLanguageCommand(const char* name, int32_t nameOffset, HWND owner);
// Evaluates text and rounds it; false after the evaluator reported the failure.
bool Prg_EvalRounded(const char* text, int32_t* out);
bool Prg_MessageBoxUp();
bool Prg_Headless();

enum : int32_t { PRG_TOKEN_KEY = 0, PRG_TOKEN_NAME = 1, PRG_TOKEN_MENU = 2 };
void Prg_InstallHooks();
