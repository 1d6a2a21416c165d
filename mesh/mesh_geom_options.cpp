// The options of the geometry meshing commands: their defaults, and dialog 207 asked through the
// hooks the mesh commands install.
#include "mesh/mesh_geom_options.h"

#include "core/records/element_record.h"
#include "mesh/mesh_ui_hooks.h"

void Mesh_DefaultGeomOptions(GeomMeshOptions* o, int32_t expectedTopology)
{
    *o = GeomMeshOptions{};
    o->expectedTopology = expectedTopology;
    o->generateElements = 1;
    o->elementShape = expectedTopology == TOPO_BRICK8 ? TOPO_BRICK8 : TOPO_QUAD4;
    o->rightBias = 1;
}

bool Mesh_GeomOptionsDlg(HWND parent, GeomMeshOptions* o) { return MeshUi_GeomOptions(parent, o); }
