// Core's settings and their defaults.
#include "core/settings.h"

namespace {

CoreSettings Core_DefaultSettings()
{
    CoreSettings s{};
    s.UseScratchFile = true;
    s.KillScratchFile = true;
    s.MakeModelBackup = false;
    s.NeuDig = 8;
    s.MaxCachePages = 5000;
    s.CacheBlocksPerPage = 1;
    s.MaxCacheLabel = 1000000;
    s.UndoLevels = 10;
    s.ScrollBufferLines = 2000;
    s.AutoPlotOn = true;
    s.ComputePrinStress = true;
    s.EngrShrStrn = true;
    s.MeshMem = true;
    s.RenderHW = true;
    return s;
}

CoreSettings g_CoreSettings = Core_DefaultSettings();

}  // namespace

CoreSettings& Core_Settings() { return g_CoreSettings; }

void Core_ResetSettings() { g_CoreSettings = Core_DefaultSettings(); }
