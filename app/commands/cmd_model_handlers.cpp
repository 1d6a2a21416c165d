// The commands of the Geometry, Model and Tools menus that the shell runs itself: the solids,
// loads, constraints and entity editors it calls with the main window as the owner.
#include "app/commands/cmd_model_handlers.h"

#include <cstring>

#include "app/app_entry.h"
#include "app/commands/cmd_table.h"
#include "solids/solid_cmd.h"
#include "solids/cmd/solid_body_cmd.h"
#include "solids/cmd/solid_extrude_cmd.h"
#include "solids/cmd/cmd_midsurface.h"
#include "solids/cmd/cmd_repair.h"
#include "solids/cmd/cmd_repair_ops.h"
#include "solids/cmd/cmd_stitch.h"
#include "solids/cmd/cmd_surface_curves.h"
#include "core/db/db.h"
#include "entities/csys/cmd/csys_commands.h"
#include "entities/elements/cmd/elem_commands.h"
#include "entities/elements/cmd/elem_mass_cmd.h"
#include "entities/materials/cmd/matl_edit.h"
#include "entities/properties/cmd/opt_setup_dlg.h"
#include "entities/properties/cmd/prop_edit.h"
#include "entities/sections/cmd/sect_general_cmd.h"
#include "entities/sets/cmd/set_dialog.h"
#include "input/entity_edit.h"
#include "views/workplane.h"
#include "input/engine_picklist_sketch.h"
#include "entities/units/cmd/units_convert_cmd.h"
#include "loads/constraints/cmd/bc_check_cmd.h"
#include "loads/contact/cmd/contact_dialog.h"
#include "loads/constraints/cmd/bc_combine_cmd.h"
#include "loads/constraints/cmd/bc_equation_dlg.h"
#include "loads/constraints/cmd/bc_geometry_cmd.h"
#include "loads/constraints/cmd/bc_nodal_cmd.h"
#include "loads/constraints/bc_sets.h"
#include "loads/loads/cmd/load_commands.h"
#include "loads/loadsets/cmd/load_combine_cmd.h"
#include "loads/loadsets/cmd/load_from_output_cmd.h"
#include "loads/loadsets/cmd/load_set_options.h"
#include "loads/loadsets/load_sets.h"
#include "loads/functions/cmd/func_dialog.h"
#include "loads/loadsets/cmd/load_sum_forces_cmd.h"

// Connects menu commands to the routines that carry them out. A handler receives the command ID
// and a CmdFrame, calls one routine, in general with the main window as owner, and stores in
// frame->created whether something was made; handlers that edit, check or toggle leave that field
// as their caller set it. Where one handler serves several commands, it derives the variant from
// the ID, either by comparing with one command or by its distance from the first of a consecutive
// run, so the numbering of those commands matters here.
void Cmd_OnModelLoadSet(int32_t, CmdFrame* frame) { frame->created = Set_CreateActivateDlg(App_MainWindow(), 12); }

// Shares Set_CreateActivateDlg with the load set, group, output set, layer and solid handlers. The
// number is all that tells the dialog which of them is meant.
void Cmd_OnModelConstraintSet(int32_t, CmdFrame* frame)
{
    frame->created = Set_CreateActivateDlg(App_MainWindow(), 17);
}

void Cmd_OnGroupSet(int32_t, CmdFrame* frame) { frame->created = Set_CreateActivateDlg(App_MainWindow(), 24); }

void Cmd_OnModelOutputSet(int32_t, CmdFrame* frame) { frame->created = Set_CreateActivateDlg(App_MainWindow(), 28); }

void Cmd_OnToolsLayers(int32_t, CmdFrame* frame) { frame->created = Set_CreateActivateDlg(App_MainWindow(), 33); }

void Cmd_OnGeometrySolidActivate(int32_t, CmdFrame* frame)
{
    frame->created = Set_CreateActivateDlg(App_MainWindow(), 39);
}

// Needs an open model, since the header is used without a test for null. Nothing is reported in
// frame->created.
void Cmd_OnModelOutputVector(int32_t, CmdFrame*)
{
    ModelHeader* h = Db_Header();
    // The output set goes in by value, but the active vector by address, so the command can write
    // a new choice straight into the model header.
    Set_ActivateOutputVectorCmd(App_MainWindow(), h->activeId[DBT_OUTPUT_SET], &h->activeId[DBT_OUTPUT_VECTOR]);
}

void Cmd_OnModelLoadCopy(int32_t, CmdFrame*) { Load_CopySetCmd(App_MainWindow()); }

void Cmd_OnModelLoadBody(int32_t, CmdFrame* frame) { frame->created = Load_BodyLoadsCmd(App_MainWindow()); }

void Cmd_OnModelLoadNonlinearAnalysis(int32_t, CmdFrame* frame)
{
    frame->created = Load_SetNonlinearOptionsCmd(App_MainWindow());
}

void Cmd_OnModelLoadDynamicAnalysis(int32_t, CmdFrame* frame)
{
    frame->created = Load_SetDynamicOptionsCmd(App_MainWindow());
}

void Cmd_OnModelLoadHeatTransfer(int32_t, CmdFrame* frame) { frame->created = Load_HeatTransferCmd(App_MainWindow()); }

// Solid menu: building and combining solids.
void Cmd_OnGeometrySolidPrimitives(int32_t, CmdFrame* frame)
{
    frame->created = Kernel_PrimitivesCmd(App_MainWindow());
}

// Turns the command into an operation number counted from 1: CMD_GEOMETRY_SOLID_ADD gives 1, the
// next ID 2 and so on. The commands routed here must therefore keep consecutive IDs in the order
// of the kernel's operations.
void Cmd_OnSolidBoolean(int32_t id, CmdFrame* frame)
{
    frame->created = Kernel_BooleanCmd(App_MainWindow(), 1 + (id - CMD_GEOMETRY_SOLID_ADD));
}

// Only the chamfer command passes true; any other ID that reaches this handler runs as a fillet.
void Cmd_OnSolidFilletChamfer(int32_t id, CmdFrame* frame)
{
    frame->created = Kernel_FilletChamferCmd(App_MainWindow(), id == CMD_GEOMETRY_SOLID_CHAMFER, nullptr, 0, 0.0);
}

void Cmd_OnGeometrySolidShell(int32_t, CmdFrame* frame) { frame->created = Kernel_ShellCmd(App_MainWindow()); }

void Cmd_OnGeometrySolidSlice(int32_t, CmdFrame* frame) { frame->created = Kernel_SliceSolidCmd(App_MainWindow()); }

// Flips a setting that lives in the kernel and creates nothing, so the frame is not touched.
void Cmd_OnGeometrySolidAddRemoveMaterial(int32_t, CmdFrame*) { Kernel_ToggleRemoveMaterial(); }

// Only the revolve command passes true; any other ID routed here extrudes.
void Cmd_OnSolidExtrudeRevolve(int32_t id, CmdFrame* frame)
{
    frame->created = Kernel_ExtrudeRevolveCmd(App_MainWindow(), id == CMD_GEOMETRY_SOLID_REVOLVE);
}

// Solid menu: stitching surfaces, exploding and repairing solids.
void Cmd_OnGeometrySolidStitch(int32_t, CmdFrame* frame)
{
    frame->created = Kernel_StitchCmd(App_MainWindow(), nullptr, 0);
}

void Cmd_OnGeometrySolidExplode(int32_t, CmdFrame* frame) { frame->created = Kernel_ExplodeCmd(App_MainWindow(), 0); }

void Cmd_OnGeometrySolidCleanup(int32_t, CmdFrame* frame) { frame->created = Kernel_CleanupCmd(App_MainWindow()); }

void Cmd_OnGeometrySolidSliceMatch(int32_t, CmdFrame* frame)
{
    frame->created = Kernel_SliceMatchCmd(App_MainWindow());
}

void Cmd_OnGeometrySolidSliceAlongFace(int32_t, CmdFrame* frame)
{
    frame->created = Kernel_SliceAlongFaceCmd(App_MainWindow());
}

void Cmd_OnGeometrySolidEmbed(int32_t, CmdFrame* frame) { frame->created = Kernel_EmbedCmd(App_MainWindow()); }

void Cmd_OnGeometrySolidEmbedFace(int32_t, CmdFrame* frame) { frame->created = Kernel_EmbedFaceCmd(App_MainWindow()); }

// Surface offset and mid-surfaces.
void Cmd_OnGeometrySurfaceOffset(int32_t, CmdFrame* frame)
{
    frame->created = Kernel_OffsetSurfaceCmd(App_MainWindow());
}

// The flag is true for the single-in-solid command and false for the other one, which otherwise
// takes the same path.
void Cmd_OnMidsurfaceSingle(int32_t id, CmdFrame* frame)
{
    frame->created = Kernel_MidsurfaceSingleCmd(App_MainWindow(), id == CMD_GEOMETRY_MIDSURFACE_SINGLE_IN_SOLID);
}

void Cmd_OnGeometryMidsurfaceTrimToSolid(int32_t, CmdFrame* frame)
{
    frame->created = Kernel_MidsurfaceTrimToSolidCmd(App_MainWindow());
}

void Cmd_OnGeometryMidsurfaceTrimWithCurve(int32_t, CmdFrame* frame)
{
    frame->created = Kernel_MidsurfaceTrimWithCurveCmd(App_MainWindow());
}

void Cmd_OnGeometryMidsurfaceAutomatic(int32_t, CmdFrame* frame)
{
    frame->created = Kernel_ExtractMidsurfaces(App_MainWindow());
}

void Cmd_OnGeometryMidsurfaceGenerate(int32_t, CmdFrame* frame)
{
    frame->created = Kernel_MidsurfaceGenerateCmd(App_MainWindow());
}

void Cmd_OnGeometryMidsurfaceIntersect(int32_t, CmdFrame* frame)
{
    frame->created = Kernel_MidsurfaceIntersectCmd(App_MainWindow());
}

void Cmd_OnGeometryMidsurfaceCleanup(int32_t, CmdFrame* frame)
{
    frame->created = Kernel_MidsurfaceCleanupCmd(App_MainWindow());
}

void Cmd_OnGeometryMidsurfaceAssignMeshAttributes(int32_t, CmdFrame* frame)
{
    frame->created = Kernel_MidsurfaceAttributesCmd(App_MainWindow());
}

// Curve - From Surface.
void Cmd_OnGeometryCurveFromSurfaceUpdateSurfaces(int32_t, CmdFrame*) { Kernel_UpdateSurfacesCmd(); }

void Cmd_OnGeometryCurveFromSurfaceIntersect(int32_t, CmdFrame* frame)
{
    frame->created = Kernel_IntersectSurfacesCmd(App_MainWindow());
}

// The flag tells the plain projection command from its sibling; both run the same kernel routine.
void Cmd_OnCurveProject(int32_t id, CmdFrame* frame)
{
    frame->created = Kernel_ProjectCurvesCmd(App_MainWindow(), id == CMD_GEOMETRY_CURVE_FROM_SURFACE_PROJECT);
}

void Cmd_OnGeometryCurveFromSurfaceParametricCurve(int32_t, CmdFrame* frame)
{
    frame->created = Kernel_ParametricCurveCmd(App_MainWindow());
}

void Cmd_OnGeometryCurveFromSurfaceSlice(int32_t, CmdFrame* frame)
{
    frame->created = Kernel_SliceSurfaceCmd(App_MainWindow());
}

void Cmd_OnModelLoadFromOutput(int32_t, CmdFrame* frame) { frame->created = Load_FromOutputCmd(App_MainWindow()); }

void Cmd_OnModelLoadFromFreebody(int32_t, CmdFrame* frame) { frame->created = Load_FromFreebodyCmd(App_MainWindow()); }

// The routine returns a number rather than a truth value, so it is compared with zero before it
// goes into the frame. It is called with -1 in place of a function ID.
void Cmd_OnModelFunction(int32_t, CmdFrame* frame) { frame->created = Func_DefineCmd(App_MainWindow(), -1) != 0; }

// Edits what exists, so unlike Cmd_OnModelFunction it reports nothing as created.
void Cmd_OnModifyEditFunction(int32_t, CmdFrame*) { Func_EditCmd(App_MainWindow()); }

void Cmd_OnModelConstraintCopy(int32_t, CmdFrame*) { Bc_CopySetCmd(App_MainWindow()); }

void Cmd_OnModelConstraintCombine(int32_t, CmdFrame* frame) { frame->created = Bc_CombineSetsCmd(App_MainWindow()); }

void Cmd_OnToolsCheckConstraints(int32_t, CmdFrame*) { Bc_CheckConstraintsCmd(); }

// Passes 0 as the last argument. Cmd_OnConstrainNodes calls the same routine with values from 1
// upwards, so 0 stays reserved for this general command.
void Cmd_OnModelConstraintNodal(int32_t, CmdFrame* frame)
{
    frame->created = Bc_CreateNodalCmd(App_MainWindow(), nullptr, 0);
}

// The last argument is 1 for CMD_CONSTRAIN_NO_TRANSLATION, 2 for the next ID and so on. The added
// 1 keeps these commands apart from the 0 of Cmd_OnModelConstraintNodal; inserting an ID into the
// run would shift every later choice.
void Cmd_OnConstrainNodes(int32_t id, CmdFrame* frame)
{
    frame->created = Bc_CreateNodalCmd(App_MainWindow(), nullptr, 1 + (id - CMD_CONSTRAIN_NO_TRANSLATION));
}

void Cmd_OnModelConstraintNodalOnFace(int32_t, CmdFrame* frame) { frame->created = Bc_OnNodesCmd(App_MainWindow()); }

void Cmd_OnModelConstraintEquation(int32_t, CmdFrame* frame)
{
    // Receives the routine's output and is then dropped; this handler needs only the return value.
    int32_t equation = 0;
    frame->created = Bc_CreateEquationCmd(App_MainWindow(), -1, &equation) != 0;
}

// Maps the distance from CMD_MODEL_CONSTRAINT_ON_POINT onto the record type: the point command
// gives DBT_POINT, the next ID DBT_POINT + 1. Command IDs and type numbers must therefore run in
// the same order.
void Cmd_OnConstraintOnGeometry(int32_t id, CmdFrame* frame)
{
    frame->created = Bc_OnGeometryCmd(App_MainWindow(), DBT_POINT + (id - CMD_MODEL_CONSTRAINT_ON_POINT));
}

void Cmd_OnModelConstraintExpand(int32_t, CmdFrame*) { Bc_ExpandGeometricCmd(App_MainWindow()); }

void Cmd_OnModifyEditConstraint(int32_t, CmdFrame*) { Bc_EditCmd(App_MainWindow()); }

void Cmd_OnModelContactSegmentSurface(int32_t, CmdFrame* frame)
{
    frame->created = Bc_DefineContactSegmentCmd(App_MainWindow(), 0);
}

void Cmd_OnModifyEditContactSegmentSurface(int32_t, CmdFrame*) { Bc_EditContactSegmentCmd(App_MainWindow()); }

// Leaves frame->created alone, whereas the constraint counterpart stores its routine's result
// there.
void Cmd_OnModelLoadCombine(int32_t, CmdFrame*) { Load_CombineSetsCmd(App_MainWindow()); }

void Cmd_OnToolsCheckSumForces(int32_t, CmdFrame*) { Load_SumForcesCmd(); }

// Hands the command ID on unchanged, so Load_MenuCmd itself decides which load command to run. A
// new load command needs support there, not here.
void Cmd_OnLoadMenu(int32_t id, CmdFrame* frame) { frame->created = Load_MenuCmd(App_MainWindow(), id); }

// Works with the window and wParam of the incoming message instead of the main window, so the
// frame must carry the message that caused the command. The high word of wParam is passed on as it
// came.
void Cmd_OnWriteListFile(int32_t, CmdFrame* frame) { Pick_WriteListFile(frame->window, HIWORD(frame->w)); }

// Opens the same sketch dialog as Cmd_OnGeometrySketch; the flag true marks the boundary case.
void Cmd_OnSketchBoundary(int32_t, CmdFrame*) { Pick_ShowSketchDialog(App_MainWindow(), true); }

void Cmd_OnGeometrySketch(int32_t, CmdFrame*) { Pick_ShowSketchDialog(App_MainWindow(), false); }

void Cmd_OnModelCoordSys(int32_t, CmdFrame* frame) { frame->created = Csys_DefineCmd(App_MainWindow(), -1); }

void Cmd_OnModifyEditCoordSys(int32_t, CmdFrame*) { Csys_EditCmd(App_MainWindow()); }

void Cmd_OnToolsMassPropertiesMeshProperties(int32_t, CmdFrame*) { Elem_MassPropertiesCmd(true); }

// Differs from the mesh variant below only in the section kind. The other arguments are null, zero
// or false, and no result is stored in the frame.
void Cmd_OnToolsSectionPropertiesSurfaceProperties(int32_t, CmdFrame*)
{
    Sect_ComputeGeneral(App_MainWindow(), SECT_KIND_SURFACE, false, nullptr, 0, nullptr, nullptr, false, nullptr);
}

void Cmd_OnToolsSectionPropertiesMeshProperties(int32_t, CmdFrame*)
{
    Sect_ComputeGeneral(App_MainWindow(), SECT_KIND_ELEMENTS, false, nullptr, 0, nullptr, nullptr, false, nullptr);
}

void Cmd_OnToolsConvertUnits(int32_t, CmdFrame*) { Units_ConvertCmd(App_MainWindow()); }

// The numeric result is reduced to created or not. The -1 stands where Elem_CreateEditCmd takes an
// element ID.
void Cmd_OnModelElement(int32_t, CmdFrame* frame) { frame->created = Elem_CreateEditCmd(App_MainWindow(), -1) != 0; }

void Cmd_OnModifyEditElement(int32_t, CmdFrame*) { Elem_EditCmd(App_MainWindow()); }

void Cmd_OnModelMaterial(int32_t, CmdFrame* frame)
{
    frame->created = Matl_CreateEditCmd(App_MainWindow(), -1, nullptr);
}

void Cmd_OnModifyEditMaterial(int32_t, CmdFrame*) { Matl_EditCmd(App_MainWindow()); }

void Cmd_OnModelProperty(int32_t, CmdFrame* frame)
{
    frame->created = Prop_CreateEditCmd(App_MainWindow(), -1, nullptr);
}

void Cmd_OnModifyEditProperty(int32_t, CmdFrame*) { Prop_EditCmd(App_MainWindow()); }

void Cmd_OnModelContactContactProperty(int32_t, CmdFrame* frame)
{
    frame->created = Prop_DefineContactCmd(App_MainWindow(), -1, nullptr);
}

// Shares Prop_ActivateCmd with the next handler; false is for choosing the active property, true
// for the command that makes a new one.
void Cmd_OnPropertySetActive(int32_t, CmdFrame*) { Prop_ActivateCmd(App_MainWindow(), false); }

void Cmd_OnPropertyNewActive(int32_t, CmdFrame*) { Prop_ActivateCmd(App_MainWindow(), true); }

void Cmd_OnModelOptimization(int32_t, CmdFrame*) { Opt_SetupCmd(App_MainWindow()); }

// Contact pairs go through the element commands, while contact properties and contact segments are
// handled by the property and constraint routines. The numeric result is compared with zero for
// the frame.
void Cmd_OnModelContactContactPair(int32_t, CmdFrame* frame)
{
    frame->created = Elem_DefineContactCmd(App_MainWindow(), -1) != 0;
}

void Cmd_OnGeometryPoint(int32_t, CmdFrame* frame) { frame->created = Ent_EditPoint(App_MainWindow(), -1, nullptr); }

void Cmd_OnToolsWorkplane(int32_t, CmdFrame*) { Pick_WorkplaneCmd(App_MainWindow(), 0); }

// Calls the same routine as Cmd_OnToolsWorkplane; only the second argument, 12003 instead of 0,
// selects the on-face command.
void Cmd_OnWorkplaneOnFace(int32_t, CmdFrame*) { Pick_WorkplaneCmd(App_MainWindow(), 12003); }

void Cmd_OnToolsCursorPosition(int32_t, CmdFrame*) { Pick_ShowCursorDialog(App_MainWindow()); }

// Passes -1 and null like Cmd_OnGeometryPoint does for points, and stores the result directly in
// the frame.
void Cmd_OnModelNode(int32_t, CmdFrame* frame) { frame->created = Ent_EditNode(App_MainWindow(), -1, nullptr); }

void Cmd_OnModifyEditPoint(int32_t, CmdFrame*) { Ent_EditPointsCmd(App_MainWindow()); }

// Works on existing nodes and owes the frame no result, as with the other edit commands here.
void Cmd_OnModifyEditNode(int32_t, CmdFrame*) { Ent_EditNodesCmd(App_MainWindow()); }
