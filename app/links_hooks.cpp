// Installs what the neutral-file links ask of the shell; see links_hooks.h.
#include "app/links_hooks.h"

#include "app/app_entry.h"
#include "app/main_window.h"
#include "app/preferences.h"
#include "interfaces/links/links.h"

void App_InstallLinkHooks()
{
    LinkHooks hooks{};
    // CAEFEM's folder is kept in the program's own profile file, section "CAEFEM", key "CACDIR".
    hooks.profilePath = [] {
        if (Pref_IniPath()[0] == '\0') Pref_LocateIniFile();
        return Pref_IniPath();
    };
    hooks.kzwEdition = App_KzwEdition;
    hooks.postAnalysisExit = App_PostOwnAnalysisExit;
    Link_InstallHooks(hooks);
}
