// The List menu: one function a row, calling the listing command of this subsystem.
#include "editing/lists/lst_curves.h"
#include "editing/lists/lst_frame.h"
#include "editing/lists/lst_groups.h"
#include "editing/lists/lst_loads.h"
#include "editing/lists/lst_materials.h"
#include "editing/lists/lst_model.h"
#include "editing/lists/cmd/lst_model_info.h"
#include "editing/lists/lst_nodes.h"
#include "editing/lists/lst_points.h"
#include "editing/lists/lst_solids.h"
#include "editing/lists/lst_surfaces.h"
#include "editing/lists/lst_texts.h"
#include "editing/lists/cmd/lst_views.h"
#include "editing/lists/lst_volumes.h"
#include "editing/lists/cmd/lst_xy_data.h"
#include "core/command_ids.h"
#include "editing/lists/cmd/lst_commands.h"

// Connects the List menu's command IDs to the listing commands. Each handler has the signature of
// the command table, ignores the ID and drops any result of the command it calls. kListCommands
// pairs the IDs with these same handlers, and Lst_RunMenuCommand searches it to run one without
// the shell, building a frame that carries just the owner window.
void Lst_OnModelCoordSys(int32_t, CmdFrame*) { Lst_CoordSysCmd(); }
void Lst_OnGeometryPoint(int32_t, CmdFrame*) { Lst_PointsCmd(); }
void Lst_OnGeometryCurve(int32_t, CmdFrame*) { Lst_CurvesCmd(); }
void Lst_OnGeometrySurface(int32_t, CmdFrame*) { Lst_SurfacesCmd(); }
void Lst_OnGeometryVolume(int32_t, CmdFrame*) { Lst_VolumesCmd(); }
void Lst_OnToolsText(int32_t, CmdFrame*) { Lst_TextCmd(); }
void Lst_OnModelNode(int32_t, CmdFrame*) { Lst_NodesCmd(); }
void Lst_OnModelElement(int32_t, CmdFrame*) { Lst_ElementsCmd(); }
void Lst_OnModelMaterial(int32_t, CmdFrame*) { Lst_MaterialsCmd(); }
void Lst_OnModelProperty(int32_t, CmdFrame*) { Lst_PropertiesCmd(); }
void Lst_OnModelLoad(int32_t, CmdFrame*) { Lst_LoadsCmd(); }
void Lst_OnModelConstraint(int32_t, CmdFrame*) { Lst_ConstraintsCmd(); }
void Lst_OnToolsVariable(int32_t, CmdFrame*) { Lst_VariablesCmd(); }
void Lst_OnToolsLayers(int32_t, CmdFrame*) { Lst_LayersCmd(); }
void Lst_OnGeometrySolid(int32_t, CmdFrame*) { Lst_SolidsCmd(); }
// The menu row carries no function ID, so 0 is passed to make the command ask.
void Lst_OnModelFunction(int32_t, CmdFrame*) { Lst_FunctionsCmd(0); }
void Lst_OnModelContactSegmentSurface(int32_t, CmdFrame*) { Lst_ContactSegmentsCmd(); }
void Lst_OnGroup(int32_t, CmdFrame*) { Lst_GroupsCmd(); }
void Lst_OnView(int32_t, CmdFrame*) { Lst_ViewsCmd(); }
void Lst_OnModelInfo(int32_t, CmdFrame*)
{
    Lst_ModelInfoCmd();  // the row keeps its older handler name
}
// The one handler here that reads its frame, so frame must not be null; the window becomes the
// dialog's parent.
void Lst_OnDestination(int32_t, CmdFrame* frame) { Lst_DestinationCmd(frame->window); }
void Lst_OnOutputXyPlot(int32_t, CmdFrame*) { Lst_XYDataCmd(); }

namespace {

// One row of the search table. IDs should be unique, since the search stops at the first match. A
// new menu row needs an entry here as well as a handler, or Lst_RunMenuCommand returns false for
// it.
struct ListCommand {
    int32_t id;
    CmdHandler run;
};

// The List menu's rows of this subsystem, for the callers that run them by ID without the shell.
const ListCommand kListCommands[] = {
    {CMD_LIST_MODEL_COORD_SYS, Lst_OnModelCoordSys},
    {CMD_LIST_GEOMETRY_POINT, Lst_OnGeometryPoint},
    {CMD_LIST_GEOMETRY_CURVE, Lst_OnGeometryCurve},
    {CMD_LIST_GEOMETRY_SURFACE, Lst_OnGeometrySurface},
    {CMD_LIST_GEOMETRY_VOLUME, Lst_OnGeometryVolume},
    {CMD_LIST_TOOLS_TEXT, Lst_OnToolsText},
    {CMD_LIST_MODEL_NODE, Lst_OnModelNode},
    {CMD_LIST_MODEL_ELEMENT, Lst_OnModelElement},
    {CMD_LIST_MODEL_MATERIAL, Lst_OnModelMaterial},
    {CMD_LIST_MODEL_PROPERTY, Lst_OnModelProperty},
    {CMD_LIST_MODEL_LOAD, Lst_OnModelLoad},
    {CMD_LIST_MODEL_CONSTRAINT, Lst_OnModelConstraint},
    {CMD_LIST_TOOLS_VARIABLE, Lst_OnToolsVariable},
    {CMD_LIST_TOOLS_LAYERS, Lst_OnToolsLayers},
    {CMD_LIST_GEOMETRY_SOLID, Lst_OnGeometrySolid},
    {CMD_LIST_MODEL_FUNCTION, Lst_OnModelFunction},
    {CMD_LIST_MODEL_CONTACT_SEGMENT_SURFACE, Lst_OnModelContactSegmentSurface},
    {CMD_LIST_GROUP, Lst_OnGroup},
    {CMD_LIST_VIEW, Lst_OnView},
    {CMD_LIST_MODEL_INFO, Lst_OnModelInfo},
    {CMD_LIST_DESTINATION, Lst_OnDestination},
    {CMD_LIST_OUTPUT_XY_PLOT, Lst_OnOutputXyPlot},
};

}  // namespace

// True means that the ID was found and its handler ran, not that anything was listed: the handlers
// return nothing, so a cancelled selection also gives true.
bool Lst_RunMenuCommand(int32_t id, HWND owner)
{
    for (const ListCommand& c : kListCommands) {
        if (c.id != id) continue;
        // Zeroed first, so a handler that reads a field other than window finds zero. The frame
        // lives only for this call; a handler must not keep the pointer.
        CmdFrame frame{};
        frame.window = owner;
        c.run(id, &frame);
        return true;
    }
    return false;
}
