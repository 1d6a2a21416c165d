// The rows of the Mesh menu: one function a row, calling the mesh command with its constant
// arguments.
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
#include "core/db/db.h"
#include "core/db/journal.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "input/dialog_runner.h"
#include "input/program_file.h"
#include "solids/cmd/edge_members.h"

// Gives the command table one handler for each Mesh menu row, most of them a single call that
// passes the frame's window and ignores the id. The solid mesher rows do more: they take a
// SolidRunStart snapshot, run the mesher and, when it returns false, let SayCancelledRun decide
// whether the cancel message is due. The tetrahedral rows share TetMeshFromMenu, which can also
// stop a program file that is playing. The remaining rows drop whatever their command returns.
void Mesh_OnMeshControlDefaultSize(int32_t, CmdFrame* frame) { Mesh_DefaultSizeCmd(frame->window); }
void Mesh_OnMeshControlSizeAtPoint(int32_t, CmdFrame* frame) { Mesh_SizeAtPointCmd(frame->window); }
void Mesh_OnMeshControlSizeAlongCurve(int32_t, CmdFrame* frame) { Mesh_SizeAlongCurveCmd(frame->window); }
void Mesh_OnMeshControlInteractive(int32_t, CmdFrame* frame) { Mesh_InteractiveSizeCmd(frame->window); }
void Mesh_OnMeshControlCustomSizeAlongCurve(int32_t, CmdFrame* frame) { Mesh_CustomSizeAlongCurveCmd(frame->window); }
void Mesh_OnMeshControlMappedDivisionsOnSurface(int32_t, CmdFrame* frame) { Mesh_MappedDivisionsCmd(frame->window); }
void Mesh_OnMeshControlMeshPointsOnSurface(int32_t, CmdFrame* frame) { Mesh_PointsOnSurfaceCmd(frame->window); }
void Mesh_OnMeshControlAttributesAtPoint(int32_t, CmdFrame* frame) { Mesh_PointAttributesCmd(frame->window); }
void Mesh_OnMeshControlAttributesAlongCurve(int32_t, CmdFrame* frame) { Mesh_CurveAttributesCmd(frame->window); }
void Mesh_OnMeshControlAttributesOnSurface(int32_t, CmdFrame* frame) { Mesh_SurfaceAttributesCmd(frame->window); }
void Mesh_OnMeshControlAttributesOnVolume(int32_t, CmdFrame* frame)
{
    // Volumes and solids share one attributes command, and this type code is all that separates
    // the two rows.
    Mesh_SolidAttributesCmd(frame->window, DBT_VOLUME);
}
void Mesh_OnMeshControlAttributesOnSolid(int32_t, CmdFrame* frame)
{
    Mesh_SolidAttributesCmd(frame->window, DBT_SOLID);
}
void Mesh_OnMeshControlApproachOnSurface(int32_t, CmdFrame* frame) { Mesh_ApproachCmd(frame->window); }
void Mesh_OnMeshControlFeatureSuppression(int32_t, CmdFrame* frame) { Mesh_SuppressFeatures(frame->window, 0); }
void Mesh_OnMeshControlSizeOnSurface(int32_t, CmdFrame* frame) { Mesh_SizeOnSurfacesCmd(frame->window); }
void Mesh_OnMeshControlSizeOnSolid(int32_t, CmdFrame* frame) { Mesh_SizeOnSolidsCmd(frame->window); }
void Mesh_OnGeometryPoint(int32_t, CmdFrame* frame) { Mesh_PointsCmd(frame->window); }
void Mesh_OnGeometryCurve(int32_t, CmdFrame* frame) { Mesh_CurvesCmd(frame->window, 0, 0, 0, 0); }
void Mesh_OnGeometrySurface(int32_t, CmdFrame* frame)
{
    Mesh_SurfacesCmd(frame->window, 0, 0, 0, 1, 0, 4, nullptr, 1, 0);
}
void Mesh_OnGeometryVolume(int32_t, CmdFrame* frame) { Mesh_VolumesCmd(frame->window, 0, 0); }
void Mesh_OnGeometryHexmeshFromElements(int32_t, CmdFrame* frame) { Mesh_HexMeshFromElementsCmd(frame->window); }
void Mesh_OnEdgeMembers(int32_t, CmdFrame* frame) { Mesh_EdgeMembersCmd(frame->window); }
namespace {
constexpr int32_t MSG_COMMAND_CANCELLED = 12566;

// What a solid mesher's run found, so that a run left by a Cancel in one of its dialogs says
// "Command Cancelled" whichever dialog it was, the first included, when it left the model as it
// found it (nothing made, or what it made taken back).
struct SolidRunStart {
    // The member initialisers take the snapshot at the moment of construction, so the object must
    // be declared before the mesher is called; declared later, it would compare the end of the run
    // with itself.
    DlgAnswerTally dialogs = Dlg_AnswerTally();
    int32_t changeNumber = Db_ChangeNumber();
};

// Called after a run that returned false. It speaks only if a dialog was cancelled during the run,
// that was the last answer given, the model stands as before, and nothing has been printed since
// the Cancel.
void SayCancelledRun(const SolidRunStart& start)
{
    const DlgAnswerTally now = Dlg_AnswerTally();
    // The count shows that a Cancel fell within this run, the flag that it was the last answer.
    // With 3 cancels before and 4 now, but a later dialog accepted, the run did not end on the
    // Cancel and nothing is said.
    if (now.cancelled == start.dialogs.cancelled || !now.lastCancelled) return;
    // A different change number does not settle it, as work that was made and taken back also
    // moves the number. With 100 at the start and 140 now, the message is still possible if the
    // journal rolled the command back or the mesher undid its own work.
    if (Db_ChangeNumber() != start.changeNumber && !Journal_CommandRolledBack() && !Mesh_RunTakenBack()) return;
    if (Msg_LinesPrinted() != now.linesAtCancel) return;  // said already, or the run went on after it
    Msg_Print(MSGF_WARNING, MSG_COMMAND_CANCELLED);
}

// A shell that could not be meshed ends a program file being played: what follows (a deck, a
// save under another name) would work on a model without its volume mesh.
void TetMeshFromMenu(HWND window, uint8_t surfaces, uint8_t elements)
{
    const SolidRunStart start;
    // The two flags name the source: 0, 0 for the plain solids row, 1, 0 for surfaces and 0, 1 for
    // elements.
    if (!Mesh_TetMeshSolids(window, surfaces, elements, 0, 0)) SayCancelledRun(start);
    // Asked whatever the call returned, so playback also stops when the run reported success but a
    // shell had failed. When no program file is playing the test has no effect.
    if (Mesh_TetLastRunFailed() && Prg_Playing()) Prg_Stop(true);
}
}  // namespace
void Mesh_OnGeometryHexmeshSolids(int32_t, CmdFrame* frame)
{
    const SolidRunStart start;
    // Same cancel handling as the tetrahedral rows, but a failure here does not stop a program
    // file.
    if (!Mesh_HexMeshSolids(frame->window)) SayCancelledRun(start);
}
void Mesh_OnGeometrySolids(int32_t, CmdFrame* frame) { TetMeshFromMenu(frame->window, 0, 0); }
void Mesh_OnGeometrySolidsFromSurfaces(int32_t, CmdFrame* frame) { TetMeshFromMenu(frame->window, 1, 0); }
void Mesh_OnGeometrySolidsFromElements(int32_t, CmdFrame* frame) { TetMeshFromMenu(frame->window, 0, 1); }
void Mesh_OnSmooth(int32_t, CmdFrame* frame)
{
    Mesh_SmoothCmd(frame->window, 0, 0, 0, 0, nullptr, nullptr, nullptr, 0, nullptr, 0, 0, 1);
}
// Mesh editing without geometry.
void Mesh_OnBetween(int32_t, CmdFrame* frame) { Mesh_Between(frame->window); }
void Mesh_OnRegion(int32_t, CmdFrame* frame) { Mesh_RuledRegionCmd(frame->window); }
void Mesh_OnTransition(int32_t, CmdFrame* frame) { Mesh_TransitionCmd(frame->window); }
// The three rows open the same command and dialog. The mode only feeds the default options, and
// the user can still switch it before OK.
void Mesh_OnRemeshRefine(int32_t, CmdFrame* frame) { Mesh_RefineCmd(frame->window, REFINE_REFINE); }
void Mesh_OnRemeshUpdate(int32_t, CmdFrame* frame) { Mesh_RefineCmd(frame->window, REFINE_REMESH); }
void Mesh_OnRemeshUnrefine(int32_t, CmdFrame* frame) { Mesh_RefineCmd(frame->window, REFINE_UNREFINE); }
void Mesh_OnRemeshCleanupSlivers(int32_t, CmdFrame* frame) { Mesh_RemoveSliversCmd(frame->window); }
void Mesh_OnRemeshEdgeRemoval(int32_t, CmdFrame* frame) { Mesh_DeleteEdgesCmd(frame->window); }
// The next three rows build on each other: this one leaves face records in the database, and the
// edit and mesh rows print an error and stop when there are none.
void Mesh_OnRemeshBuildRemeshingRegions(int32_t, CmdFrame* frame) { Mesh_AutoRemeshCmd(frame->window); }
void Mesh_OnRemeshEditRemeshingRegions(int32_t, CmdFrame* frame) { Mesh_EditRegionsCmd(frame->window); }
void Mesh_OnRemeshMeshRemeshingRegions(int32_t, CmdFrame* frame) { Mesh_RemeshRegionsCmd(frame->window); }
// The four connection rows differ only in the CONN_ code they pass.
void Mesh_OnConnectionClosestLink(int32_t, CmdFrame* frame) { Mesh_ConnectionsCmd(frame->window, CONN_CLOSEST, 0); }
void Mesh_OnConnectionUnzip(int32_t, CmdFrame* frame) { Mesh_ConnectionsCmd(frame->window, CONN_UNZIP, 0); }
void Mesh_OnConnectionCoincidentLink(int32_t, CmdFrame* frame)
{
    Mesh_ConnectionsCmd(frame->window, CONN_COINCIDENT, 0);
}
void Mesh_OnConnectionMultiple(int32_t, CmdFrame* frame) { Mesh_ConnectionsCmd(frame->window, CONN_MULTIPLE, 0); }
