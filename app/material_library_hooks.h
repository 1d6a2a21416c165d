// The material editor's library access and preferences, installed by the shell: the material
// library through the library files, ThermOnly and the material definition file.
#pragma once

void App_InstallMaterialLibraryHooks();
// Copies the preferences the material editor reads (after every read of the preferences).
void App_PushMaterialSettings();
