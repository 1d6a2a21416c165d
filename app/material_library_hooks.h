// The material and property editors' library access and preferences, installed by the shell: the
// material, property and function libraries through the library files, ThermOnly and the material
// definition file.
#pragma once

void App_InstallMaterialLibraryHooks();
// Copies the preferences the material and property editors read (after every read of the preferences).
void App_PushMaterialSettings();
