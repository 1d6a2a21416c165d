// Command IDs of Mesh > Mesh Control and Mesh > Geometry and the commands they run.
#include "mesh/cmd/mesh_menu.h"

#include "core/entity_types.h"
#include "mesh/cmd/mesh_attr_cmds.h"
#include "mesh/mesh_between.h"
#include "mesh/cmd/mesh_between_cmd.h"
#include "mesh/mesh_between_ruled.h"
#include "mesh/cmd/mesh_ruled_cmd.h"
#include "mesh/mesh_edit_transition.h"
#include "mesh/cmd/mesh_transition_cmd.h"
#include "mesh/mesh_refine.h"
#include "mesh/cmd/mesh_refine_cmd.h"
#include "mesh/mesh_connect.h"
#include "mesh/cmd/mesh_connect_cmd.h"
#include "mesh/mesh_edit_slivers.h"
#include "mesh/cmd/mesh_slivers_cmd.h"
#include "mesh/mesh_remesh_regions.h"
#include "mesh/cmd/mesh_regions_cmd.h"
#include "mesh/mesh_autosize.h"
#include "mesh/cmd/mesh_autosize_cmd.h"
#include "mesh/mesh_geom_cmds.h"
#include "mesh/mesh_hex_elements.h"
#include "mesh/mesh_hex_solids.h"
#include "mesh/mesh_surface_cmd.h"
#include "mesh/mesh_volume_cmd.h"
#include "mesh/cmd/mesh_size_cmds.h"
#include "mesh/mesh_smooth.h"
#include "mesh/mesh_suppress.h"
#include "mesh/cmd/mesh_suppress_cmd.h"
#include "mesh/mesh_tet_cmd.h"
#include "solids/cmd/edge_members.h"

bool Mesh_RunMenuCommand(int32_t id, HWND owner)
{
    switch (id) {
    case 1329: Mesh_DefaultSizeCmd(owner); return true;
    case 1330: Mesh_SizeAtPointCmd(owner); return true;
    case 1331: Mesh_SizeAlongCurveCmd(owner); return true;
    case 1377: Mesh_InteractiveSizeCmd(owner); return true;
    case 1362: Mesh_CustomSizeAlongCurveCmd(owner); return true;
    case 1373: Mesh_MappedDivisionsCmd(owner); return true;
    case 1363: Mesh_PointsOnSurfaceCmd(owner); return true;
    case 1378: Mesh_PointAttributesCmd(owner); return true;
    case 1379: Mesh_CurveAttributesCmd(owner); return true;
    case 1380: Mesh_SurfaceAttributesCmd(owner); return true;
    case 1381: Mesh_SolidAttributesCmd(owner, DBT_VOLUME); return true;
    case 1382: Mesh_SolidAttributesCmd(owner, DBT_SOLID); return true;
    case 1383: Mesh_ApproachCmd(owner); return true;
    case 1365: Mesh_SuppressFeatures(owner, 0); return true;
    case 1332: Mesh_SizeOnSurfacesCmd(owner); return true;
    case 1364: Mesh_SizeOnSolidsCmd(owner); return true;
    case 1324: Mesh_PointsCmd(owner); return true;
    case 1325: Mesh_CurvesCmd(owner, 0, 0, 0, 0); return true;
    case 1326: Mesh_SurfacesCmd(owner, 0, 0, 0, 1, 0, 4, nullptr, 1, 0); return true;
    case 1327: Mesh_VolumesCmd(owner, 0, 0); return true;
    case 1384: Mesh_HexMeshSolids(owner); return true;
    case 1385: Mesh_HexMeshFromElementsCmd(owner); return true;
    case 1338: Mesh_EdgeMembersCmd(owner); return true;
    case 1340: Mesh_TetMeshSolids(owner, 0, 0, 0, 0); return true;
    case 1360: Mesh_TetMeshSolids(owner, 1, 0, 0, 0); return true;
    case 1361: Mesh_TetMeshSolids(owner, 0, 1, 0, 0); return true;
    case 1337: Mesh_SmoothCmd(owner, 0, 0, 0, 0, nullptr, nullptr, nullptr, 0, nullptr, 0, 0, 1); return true;
    // Mesh editing without geometry.
    case 1323: Mesh_Between(owner); return true;
    case 1328: Mesh_RuledRegionCmd(owner); return true;
    case 1333: Mesh_TransitionCmd(owner); return true;
    case 1336: Mesh_RefineCmd(owner, REFINE_REFINE); return true;
    case 1366: Mesh_RefineCmd(owner, REFINE_REMESH); return true;
    case 1367: Mesh_RefineCmd(owner, REFINE_UNREFINE); return true;
    case 1368: Mesh_RemoveSliversCmd(owner); return true;
    case 1369: Mesh_DeleteEdgesCmd(owner); return true;
    case 1370: Mesh_AutoRemeshCmd(owner); return true;
    case 1371: Mesh_EditRegionsCmd(owner); return true;
    case 1372: Mesh_RemeshRegionsCmd(owner); return true;
    case 1354: Mesh_ConnectionsCmd(owner, CONN_CLOSEST, 0); return true;
    case 1374: Mesh_ConnectionsCmd(owner, CONN_UNZIP, 0); return true;
    case 1375: Mesh_ConnectionsCmd(owner, CONN_COINCIDENT, 0); return true;
    case 1376: Mesh_ConnectionsCmd(owner, CONN_MULTIPLE, 0); return true;
    default: return false;
    }
}
