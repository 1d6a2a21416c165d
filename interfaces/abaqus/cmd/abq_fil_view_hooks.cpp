// The ABAQUS results-file reader's view hook: the views are fitted to the model after a read
// built its mesh.
#include "core/link_anchor.h"
#include "interfaces/abaqus/abq_fil_reader.h"
#include "views/view_autoscale.h"

namespace {

void Abq_FilAutoscaleViews() { View_Autoscale(true); }

struct AbqFilUiInstaller {
    AbqFilUiInstaller()
    {
        AbqFilUiHooks hooks{};
        hooks.autoscale = Abq_FilAutoscaleViews;
        Abq_FilInstallUiHooks(hooks);
    }
} s_abqFilUiInstaller;

}  // namespace

TARKO_LINK_ANCHOR(AbqFilViewHooks)
