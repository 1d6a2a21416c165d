// Preferences of the material editor and the definition file reader.
#include "entities/materials/matl_settings.h"

namespace {

MatlEditSettings g_settings{};

}  // namespace

MatlEditSettings& Matl_EditSettings() { return g_settings; }

void Matl_SettingsReset() { g_settings = MatlEditSettings{}; }
