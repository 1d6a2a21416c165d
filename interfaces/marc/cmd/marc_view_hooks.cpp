// The MARC post file reader's view hook: the views are fitted to the model after a read built
// its mesh.
#include "core/link_anchor.h"
#include "interfaces/marc/marc_results.h"
#include "views/view_autoscale.h"

namespace {

void Marc_AutoscaleViews() { View_Autoscale(true); }

struct MarcUiInstaller {
    MarcUiInstaller()
    {
        MarcUiHooks hooks{};
        hooks.autoscale = Marc_AutoscaleViews;
        Marc_InstallUiHooks(hooks);
    }
} s_marcUiInstaller;

}  // namespace

TARKO_LINK_ANCHOR(MarcViewHooks)
