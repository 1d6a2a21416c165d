// The surface commands of the Geometry menu: their dialogs, selections and the menu dispatch.
// Each command gathers its input and hands it to an apply function of geometry/surface_commands.h.
#pragma once
#include <cstdint>

#include "core/command_frame.h"
#include "geometry/surface_commands.h"
#include "platform/win/win_defs.h"

// The commands.
bool Surf_BoundaryCmd(HWND owner, int32_t editId, int32_t scratchId);
void Surf_EditBoundaryCmd(HWND owner);
void Surf_MapBoundaryCmd(HWND owner);
intptr_t Surf_BoundaryMappingDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
bool Surf_RuledCmd(HWND owner, int32_t curve1, int32_t curve2, bool engineAllowed);
bool Surf_ExtrudeRevolveCmd(HWND owner, bool extrude);
// The entities chosen in the selection dialog, in ascending ID order; false on Cancel or none.
bool Surf_SelectIds(HWND owner, int32_t entityType, int32_t prompt, std::vector<int32_t>* out);
// The same opening with the entities of start chosen; Cancel gives false, an empty choice true.
bool Surf_SelectWithStart(HWND owner, int32_t entityType, int32_t prompt, const std::vector<int32_t>& start,
                          std::vector<int32_t>* out);
// The extrusion vector (base, direction, its length in value) or the revolution axis and angle.
bool Surf_AskExtrudeRevolve(HWND owner, bool extrude, double base[3], double dir[3], double* value);
// Reads (or with given, checks) the block's curves; 10433 for a curve named twice, 10432 for
// curves that do not close a loop.
bool Surf_ReadEdgeCurves(HWND dlg, bool readCurves, bool given);
intptr_t Surf_EdgeCurvesDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
bool Surf_EdgeSurfaceCmd(HWND owner, int32_t listSet);
bool Surf_AlignedLoftCmd(HWND owner, int32_t listSet);
bool Surf_CornersCmd(HWND owner, const double* block);
bool Surf_CylinderDlgRead(HWND dlg, bool check);
intptr_t Surf_CylinderDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
bool Surf_SphereDlgRead(HWND dlg, bool check);
intptr_t Surf_SphereDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
bool Surf_PlaneCmd(HWND owner);
bool Surf_FromArcCmd(HWND owner, int32_t curveId);
bool Surf_CylinderCmd(HWND owner, VolumeRecord* volume);
bool Surf_SphereCmd(HWND owner, VolumeRecord* first, VolumeRecord* second);
bool Surf_SweepCmd(HWND owner, int32_t sectionList, int32_t pathList);
bool Surf_BoundaryFromSurfacesCmd(HWND owner);
bool Surf_UpdateBoundaryCmd(HWND owner, int32_t boundaryId);
void Surf_EditBoundarySurfacesCmd(HWND owner);
// Collects a curve stored while the sketch is open into the sketch's scratch boundary; the 750th
// finishes the sketch (10983).
void Surf_SketchAddCurve(int32_t curveId);
bool Surf_SketchBoundaryCmd(HWND owner, int32_t scratchId);
// Installs the sketch's curve collection in the curve store and its boundary build in the sketch.
void Surf_InstallSketchHooks();
// The sweep command's engine form: always asks for the sections and the path.
bool Surf_EngineSweep(HWND owner, int32_t sectionList, int32_t pathList);
// The commands of the menu rows (the command table names them by ID).
void Surf_OnBoundarySurfaceFromCurves(int32_t id, CmdFrame* frame);
void Surf_OnSurfaceCorners(int32_t id, CmdFrame* frame);
void Surf_OnSurfaceEdgeCurves(int32_t id, CmdFrame* frame);
void Surf_OnSurfaceSweep(int32_t id, CmdFrame* frame);
void Surf_OnSurfaceAlignedCurves(int32_t id, CmdFrame* frame);
void Surf_OnSurfaceRuled(int32_t id, CmdFrame* frame);
void Surf_OnSurfaceExtrude(int32_t id, CmdFrame* frame);
void Surf_OnSurfaceRevolve(int32_t id, CmdFrame* frame);
void Surf_OnSurfacePlane(int32_t id, CmdFrame* frame);
void Surf_OnSurfaceFromArc(int32_t id, CmdFrame* frame);
void Surf_OnSurfaceCylinder(int32_t id, CmdFrame* frame);
void Surf_OnSurfaceSphere(int32_t id, CmdFrame* frame);
void Surf_OnVolumeCorners(int32_t id, CmdFrame* frame);
void Surf_OnVolumeSurfaces(int32_t id, CmdFrame* frame);
void Surf_OnVolumeBetween(int32_t id, CmdFrame* frame);
void Surf_OnVolumeExtrude(int32_t id, CmdFrame* frame);
void Surf_OnVolumeRevolve(int32_t id, CmdFrame* frame);
void Surf_OnVolumeCylinder(int32_t id, CmdFrame* frame);
void Surf_OnVolumeSphere(int32_t id, CmdFrame* frame);
void Surf_OnBoundarySurfaceFromSurfacesOnSolid(int32_t id, CmdFrame* frame);
void Surf_OnBoundarySurfaceUpdateSurfaces(int32_t id, CmdFrame* frame);
void Surf_OnBoundarySurfaceEditSurfaces(int32_t id, CmdFrame* frame);
void Surf_OnEditBoundary(int32_t id, CmdFrame* frame);
void Surf_OnUpdateOtherBoundaryOnSurface(int32_t id, CmdFrame* frame);
bool Surf_ReadBoundaryMapping(HWND dialog, BoundaryRecord* record, bool store);
