// The surface, volume, text and variable rows of the Geometry, Tools and Modify menus: one function
// a row, calling the command with its constant arguments.
#include "geometry/surface_commands.h"
#include "geometry/cmd/surface_cmd.h"
#include "geometry/text_variable_commands.h"
#include "geometry/cmd/text_variable_cmd.h"
#include "geometry/volume_commands.h"
#include "geometry/cmd/volume_cmd.h"

// Runs the menu rows by handing the frame's main window to one command each, with the mode
// arguments fixed by the row. The unnamed first parameter plays no part, so a handler behaves the
// same whichever row ID reaches it. Rows that create something pass the command's result back
// through frame->created, while the four update and edit rows at the end leave that field as the
// caller set it. The handlers keep no state and read the frame without a null check, so a caller
// must supply one.
void Surf_OnBoundarySurfaceFromCurves(int32_t, CmdFrame* frame)
{
    frame->created = Surf_BoundaryCmd(frame->mainWindow, 0, 0);
}
void Surf_OnSurfaceCorners(int32_t, CmdFrame* frame) { frame->created = Surf_CornersCmd(frame->mainWindow, nullptr); }
void Surf_OnSurfaceEdgeCurves(int32_t, CmdFrame* frame) { frame->created = Surf_EdgeSurfaceCmd(frame->mainWindow, 0); }
void Surf_OnSurfaceSweep(int32_t, CmdFrame* frame) { frame->created = Surf_SweepCmd(frame->mainWindow, 0, 0); }
void Surf_OnSurfaceAlignedCurves(int32_t, CmdFrame* frame)
{
    frame->created = Surf_AlignedLoftCmd(frame->mainWindow, 0);
}
void Surf_OnSurfaceRuled(int32_t, CmdFrame* frame) { frame->created = Surf_RuledCmd(frame->mainWindow, 0, 0, true); }
// This row and the revolve row share one command and differ only in the flag, so a change to
// Surf_ExtrudeRevolveCmd affects both.
void Surf_OnSurfaceExtrude(int32_t, CmdFrame* frame)
{
    frame->created = Surf_ExtrudeRevolveCmd(frame->mainWindow, true);
}
void Surf_OnSurfaceRevolve(int32_t, CmdFrame* frame)
{
    frame->created = Surf_ExtrudeRevolveCmd(frame->mainWindow, false);
}
void Surf_OnSurfacePlane(int32_t, CmdFrame* frame) { frame->created = Surf_PlaneCmd(frame->mainWindow); }
void Surf_OnSurfaceFromArc(int32_t, CmdFrame* frame) { frame->created = Surf_FromArcCmd(frame->mainWindow, 0); }
void Surf_OnSurfaceCylinder(int32_t, CmdFrame* frame) { frame->created = Surf_CylinderCmd(frame->mainWindow, nullptr); }
void Surf_OnSurfaceSphere(int32_t, CmdFrame* frame)
{
    frame->created = Surf_SphereCmd(frame->mainWindow, nullptr, nullptr);
}
void Surf_OnVolumeCorners(int32_t, CmdFrame* frame) { frame->created = Vol_ByCornersCmd(frame->mainWindow); }
void Surf_OnVolumeSurfaces(int32_t, CmdFrame* frame) { frame->created = Vol_BySurfacesCmd(frame->mainWindow); }
void Surf_OnVolumeBetween(int32_t, CmdFrame* frame) { frame->created = Vol_BetweenSurfacesCmd(frame->mainWindow); }
// Solids follow the surface rows: true selects the extrude mode of the shared volume command,
// false the revolve mode.
void Surf_OnVolumeExtrude(int32_t, CmdFrame* frame) { frame->created = Vol_ExtrudeRevolveCmd(frame->mainWindow, true); }
void Surf_OnVolumeRevolve(int32_t, CmdFrame* frame)
{
    frame->created = Vol_ExtrudeRevolveCmd(frame->mainWindow, false);
}
void Surf_OnVolumeCylinder(int32_t, CmdFrame* frame) { frame->created = Vol_CylinderCmd(frame->mainWindow); }
void Surf_OnVolumeSphere(int32_t, CmdFrame* frame) { frame->created = Vol_SphereCmd(frame->mainWindow); }
void Surf_OnBoundarySurfaceFromSurfacesOnSolid(int32_t, CmdFrame* frame)
{
    frame->created = Surf_BoundaryFromSurfacesCmd(frame->mainWindow);
}
// This row works on existing geometry, so created is not written from here on.
void Surf_OnBoundarySurfaceUpdateSurfaces(int32_t, CmdFrame* frame) { Surf_UpdateBoundaryCmd(frame->mainWindow, 0); }
void Surf_OnBoundarySurfaceEditSurfaces(int32_t, CmdFrame* frame) { Surf_EditBoundarySurfacesCmd(frame->mainWindow); }
void Surf_OnEditBoundary(int32_t, CmdFrame* frame) { Surf_EditBoundaryCmd(frame->mainWindow); }
void Surf_OnUpdateOtherBoundaryOnSurface(int32_t, CmdFrame* frame) { Surf_MapBoundaryCmd(frame->mainWindow); }
