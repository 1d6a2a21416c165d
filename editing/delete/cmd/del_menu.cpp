// The Delete menu: one function a row (one for all the rows that delete one entity type), calling
// the deletion command with its constant arguments.
#include "core/command_ids.h"
#include "editing/delete/del_commands.h"
#include "editing/delete/cmd/del_commands_cmd.h"
#include "editing/delete/del_delete.h"
#include "editing/delete/cmd/del_hooks_cmd.h"

namespace {

// Every handler installs the deletion hooks and then starts one command, in that order, because
// the command may reach the selection dialog and the window closing through those hooks. Rows that
// delete a single entity type share one handler, which finds the type in a table by command ID.
// The other handlers ignore their ID and call a fixed command.
struct TypeRow {
    int32_t command;
    int8_t entityType;
};

constexpr TypeRow kTypeRows[] = {
    {CMD_DELETE_TOOLS_LAYERS, 33},
    {CMD_DELETE_TOOLS_TEXT, 21},
    {CMD_DELETE_GEOMETRY_POINT, 3},
    {CMD_DELETE_GEOMETRY_CURVE, 4},
    {CMD_DELETE_GEOMETRY_SURFACE, 5},
    {CMD_DELETE_GEOMETRY_VOLUME, 6},
    {CMD_DELETE_GEOMETRY_SOLID, 39},
    {CMD_DELETE_MODEL_COORD_SYS, 9},
    {CMD_DELETE_MODEL_NODE, 7},
    {CMD_DELETE_MODEL_ELEMENT, 8},
    {CMD_DELETE_MODEL_MATERIAL, 10},
    {CMD_DELETE_MODEL_PROPERTY, 11},
    {CMD_DELETE_MODEL_LOAD_SET, 12},
    {CMD_DELETE_MODEL_CONSTRAINT_SET, 17},
    {CMD_DELETE_MODEL_CONTACT_SEGMENT_SURFACE, 58},
    {CMD_DELETE_MODEL_FUNCTION, 35},
    {CMD_DELETE_OUTPUT_SET, 28},
    {CMD_DELETE_OUTPUT_FORMAT, 31},
    {CMD_DELETE_GROUP, 24},
    {CMD_DELETE_VIEW, 22},
};

}  // namespace

// The rows that delete the selected entities of one type.
void Del_OnDeleteSelected(int32_t id, CmdFrame*)
{
    Del_InstallCommandHooks();
    // The first match wins, so a command may have only one row to be effective. An ID that is not
    // in the table deletes nothing.
    for (const TypeRow& r : kTypeRows)
        if (r.command == id) {
            // The zeros pass neither a list nor a single ID, so the entities have to come from the
            // selection.
            Del_DeleteSelected(r.entityType, 0, 0, 0, true, true);
            return;
        }
}
void Del_OnAll(int32_t, CmdFrame*)
{
    Del_InstallCommandHooks();
    // The arguments are geometry, model and quiet; with quiet false the user is asked before
    // anything goes.
    Del_DeleteAllCmd(true, true, false);
}
void Del_OnGeometryAll(int32_t, CmdFrame*)
{
    Del_InstallCommandHooks();
    Del_DeleteAllCmd(true, false, false);
}
void Del_OnModelAll(int32_t, CmdFrame*)
{
    Del_InstallCommandHooks();
    Del_DeleteAllCmd(false, true, false);
}
void Del_OnToolsVariable(int32_t, CmdFrame*)
{
    Del_InstallCommandHooks();
    Del_VariableCmd();
}
void Del_OnModelLoadBody(int32_t, CmdFrame*)
{
    Del_InstallCommandHooks();
    Del_BodyLoadsCmd();
}
void Del_OnModelLoadIndividual(int32_t, CmdFrame*)
{
    Del_InstallCommandHooks();
    Del_LoadsByTypeCmd();
}
void Del_OnModelConstraintIndividual(int32_t, CmdFrame*)
{
    Del_InstallCommandHooks();
    Del_ConstraintsByTypeCmd();
}
void Del_OnOutputVector(int32_t, CmdFrame*)
{
    Del_InstallCommandHooks();
    Del_OutputVectorsCmd();
}
void Del_OnOutputEntry(int32_t, CmdFrame*)
{
    Del_InstallCommandHooks();
    Del_OutputEntriesCmd();
}
void Del_OnModelMesh(int32_t, CmdFrame*)
{
    Del_InstallCommandHooks();
    Del_MeshCmd();
}
