// The Modify menu's Update Elements and Update Other rows and the commands they run.
#include "editing/modify/cmd/mod_update_menu.h"

#include "core/entity_types.h"
#include "editing/modify/cmd/mod_update_dialogs.h"
#include "editing/modify/elem_order.h"
#include "editing/modify/elem_split.h"
#include "editing/modify/mod_update_curves.h"
#include "editing/modify/cmd/mod_update_curves_cmd.h"
#include "editing/modify/mod_update_direction.h"
#include "editing/modify/cmd/mod_update_direction_cmd.h"
#include "editing/modify/mod_update_elements.h"
#include "editing/modify/cmd/mod_update_elements_cmd.h"
#include "editing/modify/mod_update_line.h"
#include "editing/modify/cmd/mod_update_line_cmd.h"
#include "editing/modify/mod_update_loads.h"
#include "editing/modify/cmd/mod_update_loads_cmd.h"
#include "editing/modify/mod_update_refs.h"
#include "editing/modify/cmd/mod_update_refs_cmd.h"
#include "editing/modify/mod_variable_thickness.h"
#include "editing/modify/cmd/mod_variable_thickness_cmd.h"

// Binds every menu row here to a single editing command by fixing the arguments that tell rows
// sharing a command apart. A handler ignores the id it is called with, takes the owner window from
// the command frame and runs Mod_InstallUpdateHooks first, since commands such as the order
// conversion and the quad split pick their elements through Mod_SelectThroughHook. The handlers
// keep no state of their own. Results are dropped: a command that returns false looks to the
// caller just like one that finished.
void Mod_OnUpdateOtherCsysDefinitionCsys(int32_t, CmdFrame* frame)
{
    Mod_InstallUpdateHooks();
    Mod_UpdateReferenceCmd(frame->window, DBT_CSYS, MOD_REF_DEFINITION, 20799);
}
void Mod_OnUpdateOtherPointDefinitionCsys(int32_t, CmdFrame* frame)
{
    Mod_InstallUpdateHooks();
    Mod_UpdateReferenceCmd(frame->window, DBT_POINT, MOD_REF_DEFINITION, 20799);
}
void Mod_OnUpdateOtherNodeDefinitionCsys(int32_t, CmdFrame* frame)
{
    Mod_InstallUpdateHooks();
    // This row, the point row and the coordinate system row share title 20799 and differ only in
    // the entity type, which decides what is selected and whose definition reference is rewritten.
    Mod_UpdateReferenceCmd(frame->window, DBT_NODE, MOD_REF_DEFINITION, 20799);
}
void Mod_OnUpdateOtherOutputCsys(int32_t, CmdFrame* frame)
{
    Mod_InstallUpdateHooks();
    // Same node type as the node definition row; MOD_REF_OUTPUT is what makes the command read and
    // set the other reference, so the two constants must not be swapped.
    Mod_UpdateReferenceCmd(frame->window, DBT_NODE, MOD_REF_OUTPUT, 20800);
}
void Mod_OnUpdateOtherPermConstraint(int32_t, CmdFrame* frame)
{
    Mod_InstallUpdateHooks();
    Mod_UpdateConstraintsCmd(frame->window);
}
void Mod_OnUpdateElementsType(int32_t, CmdFrame* frame)
{
    Mod_InstallUpdateHooks();
    Mod_UpdateElemTypeCmd(frame->window);
}
void Mod_OnUpdateElementsFormulation(int32_t, CmdFrame* frame)
{
    Mod_InstallUpdateHooks();
    Mod_UpdateFormulationCmd(frame->window);
}
void Mod_OnUpdateElementsMaterialAngle(int32_t, CmdFrame* frame)
{
    Mod_InstallUpdateHooks();
    Mod_UpdateMaterialAngleCmd(frame->window);
}
void Mod_OnUpdateElementsPropertyId(int32_t, CmdFrame* frame)
{
    Mod_InstallUpdateHooks();
    // The first type is what the user selects and what gets changed, the second is what it will
    // point to: elements receive a new property here.
    Mod_UpdatePropertyCmd(frame->window, DBT_ELEMENT, DBT_PROPERTY, 20803);
}
void Mod_OnUpdateElementsMaterialId(int32_t, CmdFrame* frame)
{
    Mod_InstallUpdateHooks();
    // One level further down than the row above: properties are selected and receive a material,
    // so elements change material only through the property they use.
    Mod_UpdatePropertyCmd(frame->window, DBT_PROPERTY, DBT_MATERIAL, 20804);
}
void Mod_OnUpdateOtherLoadPhase(int32_t, CmdFrame* frame)
{
    Mod_InstallUpdateHooks();
    Mod_UpdateLoadPhaseCmd(frame->window);
}
void Mod_OnUpdateOtherScaleLoad(int32_t, CmdFrame* frame)
{
    Mod_InstallUpdateHooks();
    Mod_ScaleLoadCmd(frame->window);
}
void Mod_OnUpdateOtherLoadFunctionId(int32_t, CmdFrame* frame)
{
    Mod_InstallUpdateHooks();
    Mod_UpdateLoadFunctionsCmd(frame->window);
}
void Mod_OnUpdateElementsAdjustPlate(int32_t, CmdFrame* frame)
{
    Mod_InstallUpdateHooks();
    Mod_VariableThicknessCmd(frame->window);
}
void Mod_OnUpdateOtherSurfaceDivisions(int32_t, CmdFrame* frame)
{
    Mod_InstallUpdateHooks();
    Mod_UpdateDivisionsCmd(frame->window);
}
void Mod_OnUpdateOtherBsplineOrder(int32_t, CmdFrame* frame)
{
    Mod_InstallUpdateHooks();
    Mod_SplineOrderCmd(frame->window);
}
void Mod_OnUpdateOtherBsplineKnots(int32_t, CmdFrame* frame)
{
    Mod_InstallUpdateHooks();
    Mod_InsertKnotsCmd(frame->window);
}
void Mod_OnUpdateOtherReverseCurve(int32_t, CmdFrame* frame)
{
    Mod_InstallUpdateHooks();
    Mod_ReverseCurvesCmd(frame->window);
}
void Mod_OnUpdateElementsOrientation(int32_t, CmdFrame* frame)
{
    Mod_InstallUpdateHooks();
    Mod_UpdateOrientationCmd(frame->window, 0, 0);
}
void Mod_OnUpdateElementsOffsets(int32_t, CmdFrame* frame)
{
    Mod_InstallUpdateHooks();
    Mod_UpdateOffsetsCmd(frame->window);
}
void Mod_OnUpdateElementsReleases(int32_t, CmdFrame* frame)
{
    Mod_InstallUpdateHooks();
    Mod_UpdateReleasesCmd(frame->window);
}
void Mod_OnUpdateElementsReverse(int32_t, CmdFrame* frame)
{
    Mod_InstallUpdateHooks();
    Mod_UpdateDirectionCmd(frame->window);
}
void Mod_OnUpdateElementsOrder(int32_t, CmdFrame* frame)
{
    Mod_InstallUpdateHooks();
    // List 0 makes the conversion interactive, so the two flags and the angle passed here are
    // overwritten by the user's answers and by fixed values; new node list 0 means created nodes
    // are not collected.
    Elem_ConvertOrder(frame->window, false, false, 0, 0, 0);
}
void Mod_OnUpdateElementsSplitQuads(int32_t, CmdFrame* frame)
{
    Mod_InstallUpdateHooks();
    // Element list 0 asks for a selection, and the final false leaves out the confirmation before
    // the first split.
    Elem_SplitQuads(frame->window, 0, 0, false);
}
