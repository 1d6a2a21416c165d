// Installs what the Vandor command-file writer asks of the shell.
#pragma once

void App_InstallVandorHooks();
