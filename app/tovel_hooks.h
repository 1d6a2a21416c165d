// Installs what the Tovel 2 / SPRINT writer asks of the shell.
#pragma once

void App_InstallTovelHooks();
