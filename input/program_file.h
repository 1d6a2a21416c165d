// Program files: recorded interactive input played back as commands. This first form checks the
// file it is given and reports one that cannot be opened; playing its input comes with the player.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// Plays a program file (command 1018 and the start-up's -P). False when it cannot be opened.
bool Prg_RunCommand(HWND parent, const char* file);
// Stops playback and, with alsoRecording, recording.
void Prg_Stop(bool alsoRecording);
// The last program file started (tests).
const char* Prg_LastFile();
void Prg_Reset();
