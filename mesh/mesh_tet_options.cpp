// The options record of the tetrahedral meshing run.
#include "mesh/mesh_tet_options.h"

#include <cstring>

namespace {
// Borrowed pointer, not freed here: the record must outlive every read through Mesh_TetOptions.
TetMeshOptions* g_tetOptions = nullptr;
}

TetMeshOptions* Mesh_TetOptions() { return g_tetOptions; }

void Mesh_SetTetOptions(TetMeshOptions* options) { g_tetOptions = options; }

void Mesh_InitTetOptions(TetMeshOptions* o, int32_t solid, bool elementsMode, bool surfacesMode)
{
    // Must precede the assignments; the zeroed newElementList makes the run's first store reserve
    // a new list.
    std::memset(o, 0, sizeof *o);
    o->checkSurfaceElements = elementsMode || surfacesMode ? 1 : 0;
    o->deleteSurfaceElements = 1;
    o->smoothTolerance = 0.0001;
    o->surfaceOnlyAllowed = elementsMode ? 0 : 1;
    o->midsideNodes = 1;
    o->solid = solid;
    o->limitMidsideDistortion = 1;
    // CreateMidsideNodes applies this only while limitMidsideDistortion is nonzero.
    o->maxMidsideAngle = 10.0;
    o->growthRatio = 1.5;
}
