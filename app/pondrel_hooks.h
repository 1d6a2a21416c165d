// Installs what the Pondrel command-file writer asks of the shell.
#pragma once

void App_InstallPondrelHooks();
