// Boundary mesh options: the defaults and the current block; dialog 175 is asked through the hooks.
#include "mesh/mesh_boundary_options.h"

#include <initializer_list>
#include <cfloat>
#include <cstdlib>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/settings.h"
#include "mesh/mesh_ui_hooks.h"
#include "platform/win/win.h"

namespace {

// Fills a caller's option block with the boundary mesher's defaults, registers it as the current
// block and, if asked to, lets the user edit it through the dialog hook. Just the pointer is kept,
// so the block must outlive its use as the current one, or be replaced through the setter.
BoundaryMeshOptions* s_boundaryCurrent = nullptr;

}  // namespace

bool Mesh_BoundaryMeshDialog(HWND parent, BoundaryMeshOptions* o, int32_t shape, int32_t title, bool ask,
                             bool offerAttributes, uint8_t* attributesChosen)
{
    // Whatever is not set below starts as zero or null, including the templates, the surface
    // definition and the development.
    std::memset(o, 0, sizeof *o);
    o->maxAspectRatio = 2.0;
    o->quadAngleTolerance = 60.0;
    o->elementShape = shape == 2 ? 3 : 4;
    o->minElementsBetween = 1;
    o->quickCutNodes = 30;
    o->maxX = o->maxY = -DBL_MAX;
    o->minX = o->minY = DBL_MAX;
    o->extentSum = DBL_MAX;
    o->coordinateScale = 1.0;
    o->laplacian = 1;
    o->smoothTolerance = 0.001;
    o->smoothIterations = 20;
    o->fastTri = Core_Settings().MeshFastTri ? 1 : 0;
    o->limitDistortion = 1;
    o->maxDistortionAngle = 10.0;
    o->dialogTitle = title;
    // Registered before the dialog runs, so the block stays current after a cancel too.
    s_boundaryCurrent = o;
    if (!ask) return true;
    o->offerAttributes = offerAttributes ? 1 : 0;
    const bool ok = MeshUi_BoundaryOptions(parent, o);
    // Written after a cancel as well; without ask the caller's variable is left untouched.
    if (attributesChosen != nullptr) *attributesChosen = o->attributesChosen;
    return ok;
}

BoundaryMeshOptions* Mesh_CurrentBoundaryOptions() { return s_boundaryCurrent; }

void Mesh_SetCurrentBoundaryOptions(BoundaryMeshOptions* options) { s_boundaryCurrent = options; }
