// The Modify menu's Color, Layer, Renumber and Associativity rows: command IDs to Mod_ColorCmd
// with the entity type, the record field and the prompt of each row, and to the other commands.
#include "core/entity_types.h"
#include "editing/modify/mod_assoc.h"
#include "editing/modify/cmd/mod_assoc_cmd.h"
#include "editing/modify/mod_attributes.h"
#include "editing/modify/cmd/mod_attributes_cmd.h"
#include "editing/modify/mod_move.h"
#include "editing/modify/cmd/mod_move_cmd.h"
#include "editing/modify/mod_renumber.h"
#include "editing/modify/cmd/mod_update_menu.h"
#include "editing/modify/cmd/mod_renumber_cmd.h"

namespace {

constexpr int32_t PROMPT_COLOR = 20142, PROMPT_LOAD_COLOR = 20143, PROMPT_CONSTRAINT_COLOR = 20144;
constexpr int32_t PROMPT_MENU_LAYER = 20145, PROMPT_LOAD_LAYER = 20146, PROMPT_CONSTRAINT_LAYER = 20147;

struct AttributeRow {
    int16_t command;
    int8_t mode;
    int8_t entityType;
    int32_t prompt;
};

constexpr AttributeRow kAttributeRows[] = {
    {1462, MOD_ATTR_COLOR, 3, PROMPT_COLOR},
    {1463, MOD_ATTR_COLOR, 4, PROMPT_COLOR},
    {1464, MOD_ATTR_COLOR, 5, PROMPT_COLOR},
    {1465, MOD_ATTR_COLOR, 6, PROMPT_COLOR},
    {1461, MOD_ATTR_COLOR, 9, PROMPT_COLOR},
    {1468, MOD_ATTR_COLOR, 7, PROMPT_COLOR},
    {1469, MOD_ATTR_COLOR, 8, PROMPT_COLOR},
    {1470, MOD_ATTR_COLOR, 10, PROMPT_COLOR},
    {1471, MOD_ATTR_COLOR, 11, PROMPT_COLOR},
    {1472, MOD_ATTR_COLOR, 12, PROMPT_LOAD_COLOR},
    {1473, MOD_ATTR_COLOR, 17, PROMPT_CONSTRAINT_COLOR},
    {1531, MOD_ATTR_COLOR, 58, PROMPT_COLOR},
    {1466, MOD_ATTR_COLOR, 21, PROMPT_COLOR},
    {1475, MOD_ATTR_LAYER, 3, PROMPT_MENU_LAYER},
    {1476, MOD_ATTR_LAYER, 4, PROMPT_MENU_LAYER},
    {1477, MOD_ATTR_LAYER, 5, PROMPT_MENU_LAYER},
    {1478, MOD_ATTR_LAYER, 6, PROMPT_MENU_LAYER},
    {1474, MOD_ATTR_LAYER, 9, PROMPT_MENU_LAYER},
    {1481, MOD_ATTR_LAYER, 7, PROMPT_MENU_LAYER},
    {1482, MOD_ATTR_LAYER, 8, PROMPT_MENU_LAYER},
    {1483, MOD_ATTR_LAYER, 10, PROMPT_MENU_LAYER},
    {1484, MOD_ATTR_LAYER, 11, PROMPT_MENU_LAYER},
    {1485, MOD_ATTR_LAYER, 12, PROMPT_LOAD_LAYER},
    {1486, MOD_ATTR_LAYER, 17, PROMPT_CONSTRAINT_LAYER},
    {1532, MOD_ATTR_LAYER, 58, PROMPT_MENU_LAYER},
    {1479, MOD_ATTR_LAYER, 21, PROMPT_MENU_LAYER},
};

struct RenumberRow {
    int16_t command;
    int8_t entityType;
};

constexpr RenumberRow kRenumberRows[] = {
    {1487, DBT_CSYS},           {1488, DBT_NODE},       {1489, DBT_ELEMENT},
    {1490, DBT_MATERIAL},       {1491, DBT_PROPERTY},   {1524, DBT_LOAD_SET},
    {1525, DBT_CONSTRAINT_SET}, {1522, DBT_OUTPUT_SET}, {1523, DBT_GROUP},
};

}  // namespace

bool Mod_RunMenuCommand(int32_t id, HWND owner)
{
    Mod_InstallRenumberHooks();
    if (Mod_RunMoveMenuCommand(id, owner)) return true;
    for (const AttributeRow& r : kAttributeRows) {
        if (r.command != id) continue;
        int32_t colorAt = 0, layerAt = 0;
        Mod_AttributeFields(r.entityType, &colorAt, &layerAt);
        Mod_ColorCmd(owner, r.mode, r.entityType, nullptr, r.mode == MOD_ATTR_COLOR ? colorAt : layerAt, r.prompt);
        return true;
    }
    for (const RenumberRow& r : kRenumberRows)
        if (r.command == id) {
            Mod_RenumberCmd(owner, r.entityType, Renum_FixupOf(r.entityType), 0, 0);
            return true;
        }
    switch (id) {
    case 1528: Mod_TransparencyCmd(owner, DBT_SURFACE); return true;
    case 1529: Mod_TransparencyCmd(owner, DBT_ELEMENT); return true;
    case 1520: Mod_LayerCmd(owner); return true;
    case 1526: Mod_AssociativityCmd(DBT_NODE); return true;
    case 1527: Mod_AssociativityCmd(DBT_ELEMENT); return true;
    default: return Mod_RunUpdateCommand(id, owner);
    }
}
