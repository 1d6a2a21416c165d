// The Group menu: one function a row (one for all the rule rows, with the rule entries'
// constants), calling the group command.
#include "core/command_ids.h"
#include "editing/groups/group_commands.h"
#include "editing/groups/cmd/group_commands_cmd.h"

#include "editing/groups/group_generate.h"
#include "editing/groups/cmd/group_generate_cmd.h"

namespace {

// Connects the IDs of the Group menu to the group commands. Rows that add a rule differ only in
// constants, so they share one handler that looks them up in kRules; the remaining rows have a
// small handler each, listed in kGroupCommands. Handlers have the signature of the command table
// and drop the bool their command returns. Grp_RunMenuCommand takes the same path for callers that
// have only an ID and a window, building the frame itself and trying kRules before kGroupCommands.
struct RuleRow {
    int32_t command;
    int8_t rule, category;
    int8_t entityType;
    int16_t prompt;
};

// Prompt numbers shared by the rule rows. They are held as int16_t, so a new one must not exceed
// 32767.
constexpr int16_t P_FOR = 20442, P_USED = 20443, P_USING = 20444, P_TYPES = 20486, P_NODES = 21857, P_ELEMS = 21858,
                  P_COLOR = 22016, P_LAYER = 22017, P_MESH = 22377, P_SHAPES = 22677;

// Columns are command, rule, category, entity type and prompt. The rule number is stored, not
// taken from the position: the row of CMD_GROUP_NODE_ID has index 15 but rule 17, so rows may be
// moved but their numbers must stay. Category is what the rule adds to, entity type what the user
// picks: CMD_GROUP_CURVE_USING_POINT has category 2 like the other curve rows, but entity type 3
// like CMD_GROUP_POINT_ID. Rule, category and type are int8_t, and brace initialization refuses to
// compile a constant above 127.
constexpr RuleRow kRules[] = {
    {CMD_GROUP_COORD_SYS_ID, 0, 0, 9, P_FOR},
    {CMD_GROUP_COORD_SYS_DEFINITION_CSYS, 1, 0, 9, P_USED},
    {CMD_GROUP_COORD_SYS_TYPE, 2, 0, 9, P_TYPES},
    {CMD_GROUP_POINT_ID, 3, 1, 3, P_FOR},
    {CMD_GROUP_POINT_DEFININITION_CSYS, 4, 1, 9, P_USED},
    {CMD_GROUP_POINT_ON_CURVE, 5, 1, 4, P_USING},
    {CMD_GROUP_CURVE_ID, 6, 2, 4, P_FOR},
    {CMD_GROUP_CURVE_USING_POINT, 7, 2, 3, P_USED},
    {CMD_GROUP_CURVE_ON_SURFACE, 8, 2, 5, P_USING},
    {CMD_GROUP_SURFACE_ID, 9, 3, 5, P_FOR},
    {CMD_GROUP_SURFACE_USING_CURVE, 10, 3, 4, P_USED},
    {CMD_GROUP_SURFACE_ON_VOLUME, 11, 3, 6, P_USING},
    {CMD_GROUP_VOLUME_ID, 12, 4, 6, P_FOR},
    {CMD_GROUP_VOLUME_USING_SURFACE, 13, 4, 5, P_USED},
    {CMD_GROUP_TEXT_ID, 14, 5, 21, P_FOR},
    {CMD_GROUP_NODE_ID, 17, 7, 7, P_FOR},
    {CMD_GROUP_NODE_DEFININITION_CSYS, 18, 7, 9, P_USED},
    {CMD_GROUP_NODE_OUTPUT_CSYS, 19, 7, 9, P_USED},
    {CMD_GROUP_NODE_ON_ELEMENT, 20, 7, 8, P_USING},
    {CMD_GROUP_ELEMENT_ID, 21, 8, 8, P_FOR},
    {CMD_GROUP_ELEMENT_MATERIAL, 22, 8, 10, P_USED},
    {CMD_GROUP_ELEMENT_PROPERTY, 23, 8, 11, P_USED},
    {CMD_GROUP_ELEMENT_TYPE, 24, 8, 8, P_TYPES},
    {CMD_GROUP_ELEMENT_USING_NODE, 25, 8, 7, P_USED},
    {CMD_GROUP_MATERIAL_ID, 26, 9, 10, P_FOR},
    {CMD_GROUP_MATERIAL_ON_PROPERTY, 27, 9, 11, P_USING},
    {CMD_GROUP_MATERIAL_ON_ELEMENT, 28, 9, 8, P_USING},
    {CMD_GROUP_MATERIAL_TYPE, 29, 9, 10, P_TYPES},
    {CMD_GROUP_PROPERTY_ID, 30, 10, 11, P_FOR},
    {CMD_GROUP_PROPERTY_ON_ELEMENT, 31, 10, 8, P_USING},
    {CMD_GROUP_PROPERTY_MATERIAL, 32, 10, 10, P_USED},
    {CMD_GROUP_PROPERTY_TYPE, 33, 10, 11, P_TYPES},
    {CMD_GROUP_LOAD_NODAL, 34, 11, 7, P_USED},
    {CMD_GROUP_LOAD_ELEMENTAL, 35, 12, 8, P_USED},
    {CMD_GROUP_CONSTRAINT_NODAL, 36, 13, 7, P_USED},
    {CMD_GROUP_CONSTRAINT_EQUATION, 37, 14, 7, P_USED},
    {CMD_GROUP_NODE_ON_POINT, 38, 7, 3, P_NODES},
    {CMD_GROUP_NODE_ON_CURVE, 39, 7, 4, P_NODES},
    {CMD_GROUP_NODE_ON_SURFACE, 40, 7, 5, P_NODES},
    {CMD_GROUP_NODE_IN_SOLID_VOLUME, 41, 7, 53, P_NODES},
    {CMD_GROUP_ELEMENT_ON_POINT, 42, 8, 3, P_ELEMS},
    {CMD_GROUP_ELEMENT_ON_CURVE, 43, 8, 4, P_ELEMS},
    {CMD_GROUP_ELEMENT_ON_SURFACE, 44, 8, 5, P_ELEMS},
    {CMD_GROUP_ELEMENT_IN_SOLID_VOLUME, 45, 8, 53, P_ELEMS},
    {CMD_GROUP_SOLID_ID, 74, 21, 39, P_FOR},
    {CMD_GROUP_SOLID_USING_CURVE, 75, 21, 4, P_USED},
    {CMD_GROUP_SOLID_USING_SURFACE, 76, 21, 5, P_USED},
    {CMD_GROUP_LOAD_POINT, 46, 15, 3, P_USED},
    {CMD_GROUP_LOAD_CURVE, 47, 16, 4, P_USED},
    {CMD_GROUP_LOAD_SURFACE, 48, 17, 5, P_USED},
    {CMD_GROUP_CONSTRAINT_POINT, 49, 18, 3, P_USED},
    {CMD_GROUP_CONSTRAINT_CURVE, 50, 19, 4, P_USED},
    {CMD_GROUP_CONSTRAINT_SURFACE, 51, 20, 5, P_USED},
    {CMD_GROUP_TEXT_COLOR, 52, 5, 21, P_COLOR},
    {CMD_GROUP_POINT_COLOR, 53, 1, 3, P_COLOR},
    {CMD_GROUP_CURVE_COLOR, 54, 2, 4, P_COLOR},
    {CMD_GROUP_SURFACE_COLOR, 55, 3, 5, P_COLOR},
    {CMD_GROUP_VOLUME_COLOR, 56, 4, 6, P_COLOR},
    {CMD_GROUP_SOLID_COLOR, 57, 21, 39, P_COLOR},
    {CMD_GROUP_COORD_SYS_COLOR, 58, 0, 9, P_COLOR},
    {CMD_GROUP_NODE_COLOR, 59, 7, 7, P_COLOR},
    {CMD_GROUP_ELEMENT_COLOR, 60, 8, 8, P_COLOR},
    {CMD_GROUP_PROPERTY_COLOR, 61, 10, 11, P_COLOR},
    {CMD_GROUP_MATERIAL_COLOR, 62, 9, 10, P_COLOR},
    {CMD_GROUP_TEXT_LAYER, 63, 5, 21, P_LAYER},
    {CMD_GROUP_POINT_LAYER, 64, 1, 3, P_LAYER},
    {CMD_GROUP_CURVE_LAYER, 65, 2, 4, P_LAYER},
    {CMD_GROUP_SURFACE_LAYER, 66, 3, 5, P_LAYER},
    {CMD_GROUP_VOLUME_LAYER, 67, 4, 6, P_LAYER},
    {CMD_GROUP_SOLID_LAYER, 68, 21, 39, P_LAYER},
    {CMD_GROUP_COORD_SYS_LAYER, 69, 0, 9, P_LAYER},
    {CMD_GROUP_NODE_LAYER, 70, 7, 7, P_LAYER},
    {CMD_GROUP_ELEMENT_LAYER, 71, 8, 8, P_LAYER},
    {CMD_GROUP_PROPERTY_LAYER, 72, 10, 11, P_LAYER},
    {CMD_GROUP_MATERIAL_LAYER, 73, 9, 10, P_LAYER},
    {CMD_GROUP_CURVE_ON_SOLID, 77, 2, 39, P_USING},
    {CMD_GROUP_SURFACE_ON_SOLID, 78, 3, 39, P_USING},
    {CMD_GROUP_POINT_PROPERTY, 79, 1, 11, P_MESH},
    {CMD_GROUP_CURVE_PROPERTY, 80, 2, 11, P_MESH},
    {CMD_GROUP_SURFACE_PROPERTY, 81, 3, 11, P_MESH},
    {CMD_GROUP_VOLUME_PROPERTY, 82, 4, 11, P_MESH},
    {CMD_GROUP_SOLID_PROPERTY, 83, 21, 11, P_MESH},
    {CMD_GROUP_CONTACT_ID, 84, 22, 58, P_FOR},
    {CMD_GROUP_CONTACT_COLOR, 85, 22, 58, P_COLOR},
    {CMD_GROUP_CONTACT_LAYER, 86, 22, 58, P_LAYER},
    {CMD_GROUP_COORD_SYS_ON_POINT, 88, 0, 3, P_USING},
    {CMD_GROUP_COORD_SYS_ON_NODE, 87, 0, 7, P_USING},
    {CMD_GROUP_ELEMENT_SHAPE, 89, 8, 8, P_SHAPES},
};

}  // namespace

// The rows that add a rule entry to the active group.
void Grp_OnAddByRule(int32_t id, CmdFrame*)
{
    // A linear search by command ID; the first match wins, so an ID must appear only once.
    // CMD_GROUP_CURVE_USING_POINT, for example, ends in Grp_AddByRuleCmd(7, 2, 3, 20443). An ID
    // without a row does nothing, and the caller is not told.
    for (const RuleRow& r : kRules)
        if (r.command == id) {
            Grp_AddByRuleCmd(r.rule, r.category, r.entityType, r.prompt);
            return;
        }
}
// This and the following handlers ignore the ID, since each is bound to one command. Most ignore
// the frame too and would run with a null one.
void Grp_OnClippingCoordinate(int32_t, CmdFrame*) { Grp_ClipCoordinateCmd(); }
void Grp_OnClippingScreen(int32_t, CmdFrame*) { Grp_ClipScreenCmd(); }
void Grp_OnClippingPlane(int32_t, CmdFrame*) { Grp_ClipPlaneCmd(); }
void Grp_OnClippingVolume(int32_t, CmdFrame*) { Grp_ClipVolumeCmd(); }
// Both flags are set, so the menu row resets the clipping planes and the coordinate clipping
// together.
void Grp_OnClippingResetClip(int32_t, CmdFrame*) { Grp_ClipResetCmd(true, true); }
void Grp_OnOperationsEvaluate(int32_t, CmdFrame*) { Grp_EvaluateCmd(); }
void Grp_OnOperationsEvaluateAlways(int32_t, CmdFrame*) { Grp_EvaluateAlwaysCmd(); }
void Grp_OnOperationsCopy(int32_t, CmdFrame*) { Grp_CopyCmd(); }
void Grp_OnOperationsCondense(int32_t, CmdFrame*) { Grp_CondenseCmd(); }
void Grp_OnOperationsAnd(int32_t, CmdFrame*) { Grp_AndCmd(); }
// Or and Exclusive Or share one command: true asks for the union, and the next handler passes
// false for the exclusive form.
void Grp_OnOperationsOr(int32_t, CmdFrame*) { Grp_OrCmd(true); }
void Grp_OnOperationsExclusiveOr(int32_t, CmdFrame*) { Grp_OrCmd(false); }
void Grp_OnOperationsNot(int32_t, CmdFrame*) { Grp_NotCmd(); }
void Grp_OnOperationsSelectModel(int32_t, CmdFrame*) { Grp_SelectModelCmd(); }
void Grp_OnOperationsResetRules(int32_t, CmdFrame*) { Grp_DeleteRulesCmd(); }
// Needs a valid frame, because its window becomes the owner of the dialog.
// Grp_OnOperationsAutomaticAdd has the same requirement; the other handlers do not touch the
// frame.
void Grp_OnLayers(int32_t, CmdFrame* frame) { Grp_LayersCmd(frame->window); }
void Grp_OnOperationsAutomaticAdd(int32_t, CmdFrame* frame) { Grp_AutoGroupCmd(frame->window); }
void Grp_OnOperationsRenumber(int32_t, CmdFrame*) { Grp_RenumberOptionCmd(); }
void Grp_OnOperationsContactSegmentSurface(int32_t, CmdFrame*) { Grp_AddByEntityCmd(); }
// The segment and peel commands open their dialogs over Shell_MainWindow(), so a window given in
// the frame has no effect on them.
void Grp_OnOperationsGenerate(int32_t, CmdFrame*) { Grp_GenerateSegmentsCmd(); }
void Grp_OnOperationsPeel(int32_t, CmdFrame*) { Grp_PeelCmd(); }
// The argument uses the same entity type numbers as kRules: 11 for properties, 10 for materials
// and 8 for elements. The next two handlers differ from this one only in that number.
void Grp_OnOperationsGenerateProperty(int32_t, CmdFrame*) { Grp_GenerateByElemTypeCmd(11); }
void Grp_OnOperationsGenerateMaterial(int32_t, CmdFrame*) { Grp_GenerateByElemTypeCmd(10); }
void Grp_OnOperationsGenerateElemtype(int32_t, CmdFrame*) { Grp_GenerateByElemTypeCmd(8); }
void Grp_OnOperationsGenerateSolids(int32_t, CmdFrame*) { Grp_GenerateBySolidCmd(); }

namespace {

// Pairs a command ID with its handler. The handler must match CmdHandler, which is why even those
// that need neither argument accept both.
struct GroupCommand {
    int32_t id;
    CmdHandler run;
};

// The Group menu's other rows, for the callers that run them by ID without the shell.
const GroupCommand kGroupCommands[] = {
    {CMD_GROUP_CLIPPING_COORDINATE, Grp_OnClippingCoordinate},
    {CMD_GROUP_CLIPPING_SCREEN, Grp_OnClippingScreen},
    {CMD_GROUP_CLIPPING_PLANE, Grp_OnClippingPlane},
    {CMD_GROUP_CLIPPING_VOLUME, Grp_OnClippingVolume},
    {CMD_GROUP_CLIPPING_RESET_CLIP, Grp_OnClippingResetClip},
    {CMD_GROUP_OPERATIONS_EVALUATE, Grp_OnOperationsEvaluate},
    {CMD_GROUP_OPERATIONS_EVALUATE_ALWAYS, Grp_OnOperationsEvaluateAlways},
    {CMD_GROUP_OPERATIONS_COPY, Grp_OnOperationsCopy},
    {CMD_GROUP_OPERATIONS_CONDENSE, Grp_OnOperationsCondense},
    {CMD_GROUP_OPERATIONS_AND, Grp_OnOperationsAnd},
    {CMD_GROUP_OPERATIONS_OR, Grp_OnOperationsOr},
    {CMD_GROUP_OPERATIONS_EXCLUSIVE_OR, Grp_OnOperationsExclusiveOr},
    {CMD_GROUP_OPERATIONS_NOT, Grp_OnOperationsNot},
    {CMD_GROUP_OPERATIONS_SELECT_MODEL, Grp_OnOperationsSelectModel},
    {CMD_GROUP_OPERATIONS_RESET_RULES, Grp_OnOperationsResetRules},
    {CMD_GROUP_LAYERS, Grp_OnLayers},
    {CMD_GROUP_OPERATIONS_AUTOMATIC_ADD, Grp_OnOperationsAutomaticAdd},
    {CMD_GROUP_OPERATIONS_RENUMBER, Grp_OnOperationsRenumber},
    {CMD_GROUP_OPERATIONS_CONTACT_SEGMENT_SURFACE, Grp_OnOperationsContactSegmentSurface},
    {CMD_GROUP_OPERATIONS_GENERATE, Grp_OnOperationsGenerate},
    {CMD_GROUP_OPERATIONS_PEEL, Grp_OnOperationsPeel},
    {CMD_GROUP_OPERATIONS_GENERATE_PROPERTY, Grp_OnOperationsGenerateProperty},
    {CMD_GROUP_OPERATIONS_GENERATE_MATERIAL, Grp_OnOperationsGenerateMaterial},
    {CMD_GROUP_OPERATIONS_GENERATE_ELEMTYPE, Grp_OnOperationsGenerateElemtype},
    {CMD_GROUP_OPERATIONS_GENERATE_SOLIDS, Grp_OnOperationsGenerateSolids},
};

}  // namespace

// Runs a group command synchronously, so a command with a modal dialog returns here only once that
// dialog has closed. The result tells whether the ID was recognized, not whether the command
// succeeded, because the handlers return nothing. A caller can therefore offer any ID and go on to
// other tables on false.
bool Grp_RunMenuCommand(int32_t id, HWND owner)
{
    // Value-initialized, so all members other than window are zero or their defaults. A handler
    // that starts to read another frame member must have it filled here too, or it will behave
    // differently when run by ID. The frame lives only for this call, so a handler must not keep
    // its address.
    CmdFrame frame{};
    frame.window = owner;
    // Used only to test whether the ID is a rule row. Grp_OnAddByRule searches the table again by
    // ID, which keeps the unpacking of a row in one place.
    for (const RuleRow& r : kRules)
        if (r.command == id) {
            Grp_OnAddByRule(id, &frame);
            return true;
        }
    // Reached only for IDs without a rule row. A new command outside kRules needs an entry in
    // kGroupCommands, otherwise it is reported as unknown here even if its handler exists.
    for (const GroupCommand& c : kGroupCommands)
        if (c.id == id) {
            // Gets the address of the local frame, which gives Grp_OnLayers and
            // Grp_OnOperationsAutomaticAdd the owner window passed in.
            c.run(id, &frame);
            return true;
        }
    return false;
}
