// The Modify menu's Color, Layer, Renumber and Associativity rows: functions calling
// Mod_ColorCmd with the entity type, the record field and the prompt of each row, and the other
// commands.
#include "core/command_ids.h"
#include "core/entity_types.h"
#include "editing/modify/mod_assoc.h"
#include "editing/modify/cmd/mod_assoc_cmd.h"
#include "editing/modify/mod_attributes.h"
#include "editing/modify/cmd/mod_attributes_cmd.h"
#include "editing/modify/mod_messages.h"
#include "editing/modify/mod_move.h"
#include "editing/modify/cmd/mod_move_cmd.h"
#include "editing/modify/mod_renumber.h"
#include "editing/modify/cmd/mod_update_menu.h"
#include "editing/modify/cmd/mod_renumber_cmd.h"

namespace {

// Layer rows for loads and constraints have prompts of their own; the other layer rows share
// PROMPT_MENU_LAYER, which comes from an included header.
constexpr int32_t PROMPT_COLOR = 20142, PROMPT_LOAD_COLOR = 20143, PROMPT_CONSTRAINT_COLOR = 20144;
constexpr int32_t PROMPT_LOAD_LAYER = 20146, PROMPT_CONSTRAINT_LAYER = 20147;

// One menu command with the arguments it stands for. The narrow int8_t fields are filled by brace
// initialisation, so a mode or type above 127 stops the build instead of wrapping.
struct AttributeRow {
    int32_t command;
    int8_t mode;
    int8_t entityType;
    int32_t prompt;
};

// Searched from the top by command ID, so an ID must appear once: a second row with the same ID
// would not be reached. The record field is not stored here but looked up from the type when the
// command runs.
constexpr AttributeRow kAttributeRows[] = {
    {CMD_MODIFY_COLOR_POINT, MOD_ATTR_COLOR, 3, PROMPT_COLOR},
    {CMD_MODIFY_COLOR_CURVE, MOD_ATTR_COLOR, 4, PROMPT_COLOR},
    {CMD_MODIFY_COLOR_SURFACE, MOD_ATTR_COLOR, 5, PROMPT_COLOR},
    {CMD_MODIFY_COLOR_VOLUME, MOD_ATTR_COLOR, 6, PROMPT_COLOR},
    {CMD_MODIFY_COLOR_COORD_SYS, MOD_ATTR_COLOR, 9, PROMPT_COLOR},
    {CMD_MODIFY_COLOR_NODE, MOD_ATTR_COLOR, 7, PROMPT_COLOR},
    {CMD_MODIFY_COLOR_ELEMENT, MOD_ATTR_COLOR, 8, PROMPT_COLOR},
    {CMD_MODIFY_COLOR_MATERIAL, MOD_ATTR_COLOR, 10, PROMPT_COLOR},
    {CMD_MODIFY_COLOR_PROPERTY, MOD_ATTR_COLOR, 11, PROMPT_COLOR},
    {CMD_MODIFY_COLOR_LOAD, MOD_ATTR_COLOR, 12, PROMPT_LOAD_COLOR},
    {CMD_MODIFY_COLOR_CONSTRAINT, MOD_ATTR_COLOR, 17, PROMPT_CONSTRAINT_COLOR},
    {CMD_MODIFY_COLOR_CONTACT_SEGMENT_SURFACE, MOD_ATTR_COLOR, 58, PROMPT_COLOR},
    {CMD_MODIFY_COLOR_TEXT, MOD_ATTR_COLOR, 21, PROMPT_COLOR},
    {CMD_MODIFY_LAYER_POINT, MOD_ATTR_LAYER, 3, PROMPT_MENU_LAYER},
    {CMD_MODIFY_LAYER_CURVE, MOD_ATTR_LAYER, 4, PROMPT_MENU_LAYER},
    {CMD_MODIFY_LAYER_SURFACE, MOD_ATTR_LAYER, 5, PROMPT_MENU_LAYER},
    {CMD_MODIFY_LAYER_VOLUME, MOD_ATTR_LAYER, 6, PROMPT_MENU_LAYER},
    {CMD_MODIFY_LAYER_COORD_SYS, MOD_ATTR_LAYER, 9, PROMPT_MENU_LAYER},
    {CMD_MODIFY_LAYER_NODE, MOD_ATTR_LAYER, 7, PROMPT_MENU_LAYER},
    {CMD_MODIFY_LAYER_ELEMENT, MOD_ATTR_LAYER, 8, PROMPT_MENU_LAYER},
    {CMD_MODIFY_LAYER_MATERIAL, MOD_ATTR_LAYER, 10, PROMPT_MENU_LAYER},
    {CMD_MODIFY_LAYER_PROPERTY, MOD_ATTR_LAYER, 11, PROMPT_MENU_LAYER},
    {CMD_MODIFY_LAYER_LOAD, MOD_ATTR_LAYER, 12, PROMPT_LOAD_LAYER},
    {CMD_MODIFY_LAYER_CONSTRAINT, MOD_ATTR_LAYER, 17, PROMPT_CONSTRAINT_LAYER},
    {CMD_MODIFY_LAYER_CONTACT_SEGMENT_SURFACE, MOD_ATTR_LAYER, 58, PROMPT_MENU_LAYER},
    {CMD_MODIFY_LAYER_TEXT, MOD_ATTR_LAYER, 21, PROMPT_MENU_LAYER},
};

// The row holds no fixup; Mod_OnRenumber derives that from the type.
struct RenumberRow {
    int32_t command;
    int8_t entityType;
};

constexpr RenumberRow kRenumberRows[] = {
    {CMD_MODIFY_RENUMBER_COORD_SYS, DBT_CSYS},
    {CMD_MODIFY_RENUMBER_NODE, DBT_NODE},
    {CMD_MODIFY_RENUMBER_ELEMENT, DBT_ELEMENT},
    {CMD_MODIFY_RENUMBER_MATERIAL, DBT_MATERIAL},
    {CMD_MODIFY_RENUMBER_PROPERTY, DBT_PROPERTY},
    {CMD_MODIFY_RENUMBER_LOAD_SET, DBT_LOAD_SET},
    {CMD_MODIFY_RENUMBER_CONSTRAINT_SET, DBT_CONSTRAINT_SET},
    {CMD_MODIFY_RENUMBER_OUTPUT_SET, DBT_OUTPUT_SET},
    {CMD_MODIFY_RENUMBER_GROUP, DBT_GROUP},
};

}  // namespace

// Turns the command ID into one Mod_ColorCmd call. An ID without a row does nothing, so a new menu
// entry needs a row in kAttributeRows as well as its entry in the command table.
void Mod_OnColorOrLayer(int32_t id, CmdFrame* frame)
{
    for (const AttributeRow& r : kAttributeRows) {
        if (r.command != id) continue;
        int32_t colorAt = 0, layerAt = 0;
        // Both field positions are fetched and the row's mode picks one. CMD_MODIFY_LAYER_LOAD,
        // for example, gives type 12, layerAt and prompt 20146, while CMD_MODIFY_COLOR_LOAD gives
        // the same type with colorAt and prompt 20143.
        Mod_AttributeFields(r.entityType, &colorAt, &layerAt);
        // The result is dropped, so Cancel and a finished change look the same to the menu.
        Mod_ColorCmd(frame->window, r.mode, r.entityType, nullptr, r.mode == MOD_ATTR_COLOR ? colorAt : layerAt,
                     r.prompt);
        return;
    }
}

void Mod_OnRenumber(int32_t id, CmdFrame* frame)
{
    // Must stay ahead of the search, since Mod_RenumberCmd relies on the hook being in place. It
    // runs on each call, even for an ID that matches no row.
    Mod_InstallRenumberHooks();
    for (const RenumberRow& r : kRenumberRows)
        if (r.command == id) {
            // The fixup is chosen by the same type as the selection, so the two cannot drift apart
            // between rows.
            Mod_RenumberCmd(frame->window, r.entityType, Renum_FixupOf(r.entityType), 0, 0);
            return;
        }
}

// These handlers serve one command each, so the ID is ignored and the type is fixed in the call.
void Mod_OnColorSurfaceTransparency(int32_t, CmdFrame* frame) { Mod_TransparencyCmd(frame->window, DBT_SURFACE); }
void Mod_OnColorElementTransparency(int32_t, CmdFrame* frame) { Mod_TransparencyCmd(frame->window, DBT_ELEMENT); }
void Mod_OnLayerSolid(int32_t, CmdFrame* frame) { Mod_LayerCmd(frame->window); }
// The associativity commands take no owner window, which leaves the frame unused too.
void Mod_OnAssociativityNode(int32_t, CmdFrame*) { Mod_AssociativityCmd(DBT_NODE); }
void Mod_OnAssociativityElement(int32_t, CmdFrame*) { Mod_AssociativityCmd(DBT_ELEMENT); }
