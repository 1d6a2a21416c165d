// Menu command IDs of the Geometry and Modify menus to the surface commands that run them.
#include "geometry/surface_commands.h"
#include "geometry/cmd/surface_cmd.h"
#include "geometry/text_variable_commands.h"
#include "geometry/cmd/text_variable_cmd.h"
#include "geometry/volume_commands.h"
#include "geometry/cmd/volume_cmd.h"

bool Surf_RunMenuCommand(int32_t id, HWND owner, bool* created)
{
    bool r = false;
    switch (id) {
    case 1334: r = Surf_BoundaryCmd(owner, 0, 0); break;
    case 1198: r = Surf_CornersCmd(owner, nullptr); break;
    case 1200: r = Surf_EdgeSurfaceCmd(owner, 0); break;
    case 1207: r = Surf_SweepCmd(owner, 0, 0); break;
    case 1201: r = Surf_AlignedLoftCmd(owner, 0); break;
    case 1202: r = Surf_RuledCmd(owner, 0, 0, true); break;
    case 1206: r = Surf_ExtrudeRevolveCmd(owner, true); break;
    case 1205: r = Surf_ExtrudeRevolveCmd(owner, false); break;
    case 1208: r = Surf_PlaneCmd(owner); break;
    case 1209: r = Surf_FromArcCmd(owner, 0); break;
    case 1210: r = Surf_CylinderCmd(owner, nullptr); break;
    case 1211: r = Surf_SphereCmd(owner, nullptr, nullptr); break;
    case 1212: r = Vol_ByCornersCmd(owner); break;
    case 1213: r = Vol_BySurfacesCmd(owner); break;
    case 1214: r = Vol_BetweenSurfacesCmd(owner); break;
    case 1215: r = Vol_ExtrudeRevolveCmd(owner, true); break;
    case 1216: r = Vol_ExtrudeRevolveCmd(owner, false); break;
    case 1217: r = Vol_CylinderCmd(owner); break;
    case 1218: r = Vol_SphereCmd(owner); break;
    case 1386: r = Surf_BoundaryFromSurfacesCmd(owner); break;
    case 1387: Surf_UpdateBoundaryCmd(owner, 0); break;
    case 1388: Surf_EditBoundarySurfacesCmd(owner); break;
    case 1454: Surf_EditBoundaryCmd(owner); break;
    case 1521: Surf_MapBoundaryCmd(owner); break;
    default: return Geom_RunTextVariableCommand(id, owner, created);
    }
    if (created != nullptr) *created = r;
    return true;
}
