// The shell installs the hooks and sinks through which core and the subsystems reach it and each
// other's services: the shell's windows and command frame, the list of recent files, the solid
// bodies of the model file. Done first at start-up, before anything else runs.
#pragma once

void App_InstallHooks();
// Hands the preferences that views read to the views (after every read of the preferences).
void App_PushViewSettings();
