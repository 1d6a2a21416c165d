// The shell's side of the ABAQUS deck writer: the comment switch, the clock and the completion
// message of a solver run, installed once at start-up.
#pragma once

void App_InstallAbaqusHooks();
