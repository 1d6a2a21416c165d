// The installation of the mesh commands' answers to the meshers' requests (mesh/mesh_ui_hooks.h):
// the selection, number and vector dialogs and the option dialogs of the mesh runs.
#pragma once

// Installs them; the shell calls it at start-up, and it runs again (harmlessly) when this file is
// linked into a program.
void Mesh_InstallCommandHooks();
