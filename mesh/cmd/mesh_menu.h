// The commands of the Mesh menu (Mesh Control, Geometry, editing without geometry), as the
// command table names them.
#pragma once
#include <cstdint>

#include "core/command_frame.h"
#include "platform/win/win_defs.h"

// The commands of the menu rows (the command table names them by ID).
void Mesh_OnMeshControlDefaultSize(int32_t id, CmdFrame* frame);
// The handlers read only the window from the frame and ignore the id; it stays in the signature so
// that every row has the same function type.
void Mesh_OnMeshControlSizeAtPoint(int32_t id, CmdFrame* frame);
void Mesh_OnMeshControlSizeAlongCurve(int32_t id, CmdFrame* frame);
void Mesh_OnMeshControlInteractive(int32_t id, CmdFrame* frame);
void Mesh_OnMeshControlCustomSizeAlongCurve(int32_t id, CmdFrame* frame);
void Mesh_OnMeshControlMappedDivisionsOnSurface(int32_t id, CmdFrame* frame);
void Mesh_OnMeshControlMeshPointsOnSurface(int32_t id, CmdFrame* frame);
void Mesh_OnMeshControlAttributesAtPoint(int32_t id, CmdFrame* frame);
void Mesh_OnMeshControlAttributesAlongCurve(int32_t id, CmdFrame* frame);
void Mesh_OnMeshControlAttributesOnSurface(int32_t id, CmdFrame* frame);
// Needs its own handler beside the solid row because the entity type is a constant in the body and
// not taken from the id.
void Mesh_OnMeshControlAttributesOnVolume(int32_t id, CmdFrame* frame);
void Mesh_OnMeshControlAttributesOnSolid(int32_t id, CmdFrame* frame);
void Mesh_OnMeshControlApproachOnSurface(int32_t id, CmdFrame* frame);
void Mesh_OnMeshControlFeatureSuppression(int32_t id, CmdFrame* frame);
void Mesh_OnMeshControlSizeOnSurface(int32_t id, CmdFrame* frame);
void Mesh_OnMeshControlSizeOnSolid(int32_t id, CmdFrame* frame);
void Mesh_OnGeometryPoint(int32_t id, CmdFrame* frame);
void Mesh_OnGeometryCurve(int32_t id, CmdFrame* frame);
void Mesh_OnGeometrySurface(int32_t id, CmdFrame* frame);
void Mesh_OnGeometryVolume(int32_t id, CmdFrame* frame);
// Returns nothing, so a caller cannot tell a cancelled run from a finished one; a cancel is
// reported to the user as a message.
void Mesh_OnGeometryHexmeshSolids(int32_t id, CmdFrame* frame);
// Calls its command directly, without the cancel message that the solid rows may add.
void Mesh_OnGeometryHexmeshFromElements(int32_t id, CmdFrame* frame);
void Mesh_OnEdgeMembers(int32_t id, CmdFrame* frame);
// This row and the two after it may end the playing of a program file when a shell could not be
// meshed, so code that runs them during playback must expect the playing to stop.
void Mesh_OnGeometrySolids(int32_t id, CmdFrame* frame);
void Mesh_OnGeometrySolidsFromSurfaces(int32_t id, CmdFrame* frame);
void Mesh_OnGeometrySolidsFromElements(int32_t id, CmdFrame* frame);
void Mesh_OnSmooth(int32_t id, CmdFrame* frame);
void Mesh_OnBetween(int32_t id, CmdFrame* frame);
void Mesh_OnRegion(int32_t id, CmdFrame* frame);
void Mesh_OnTransition(int32_t id, CmdFrame* frame);
void Mesh_OnRemeshRefine(int32_t id, CmdFrame* frame);
void Mesh_OnRemeshUpdate(int32_t id, CmdFrame* frame);
void Mesh_OnRemeshUnrefine(int32_t id, CmdFrame* frame);
void Mesh_OnRemeshCleanupSlivers(int32_t id, CmdFrame* frame);
void Mesh_OnRemeshEdgeRemoval(int32_t id, CmdFrame* frame);
// Run this before the edit and mesh rows below. It discards the regions of an earlier build as
// soon as it starts.
void Mesh_OnRemeshBuildRemeshingRegions(int32_t id, CmdFrame* frame);
void Mesh_OnRemeshEditRemeshingRegions(int32_t id, CmdFrame* frame);
// On success the active view goes back to the elements' own colours.
void Mesh_OnRemeshMeshRemeshingRegions(int32_t id, CmdFrame* frame);
void Mesh_OnConnectionClosestLink(int32_t id, CmdFrame* frame);
void Mesh_OnConnectionUnzip(int32_t id, CmdFrame* frame);
void Mesh_OnConnectionCoincidentLink(int32_t id, CmdFrame* frame);
void Mesh_OnConnectionMultiple(int32_t id, CmdFrame* frame);
