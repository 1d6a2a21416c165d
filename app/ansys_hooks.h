// Installs what the ANSYS deck writer asks of the shell.
#pragma once

void App_InstallAnsysHooks();
