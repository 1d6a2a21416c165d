// Preferences of the material editor and the material definition file reader: the thermal-only
// mode and the definition file's name. The shell fills them after reading the preferences.
#pragma once
#include <cstdint>

struct MatlEditSettings {
    int32_t ThermOnly;     // 0 full pages; else thermal-only pages; 2 also new materials start as type 6
    char MatlDefLib[260];  // the material definition file
};
MatlEditSettings& Matl_EditSettings();

void Matl_SettingsReset();  // as at start
