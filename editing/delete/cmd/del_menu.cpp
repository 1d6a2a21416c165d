// The Delete menu: command IDs to the deletion commands with their constant arguments.
#include "editing/delete/del_commands.h"
#include "editing/delete/cmd/del_commands_cmd.h"
#include "editing/delete/del_delete.h"
#include "editing/delete/cmd/del_hooks_cmd.h"

namespace {

struct TypeRow {
    int16_t command;
    int8_t entityType;
};

constexpr TypeRow kTypeRows[] = {
    {1630, 33}, {1606, 21}, {1602, 3},  {1603, 4},  {1604, 5},  {1605, 6},  {1633, 39},
    {1601, 9},  {1608, 7},  {1609, 8},  {1610, 10}, {1611, 11}, {1612, 12}, {1616, 17},
    {1639, 58}, {1631, 35}, {1620, 28}, {1623, 31}, {1624, 24}, {1625, 22},
};

}  // namespace

bool Del_RunMenuCommand(int32_t id)
{
    Del_InstallCommandHooks();
    for (const TypeRow& r : kTypeRows)
        if (r.command == id) {
            Del_DeleteSelected(r.entityType, 0, 0, 0, true, true);
            return true;
        }
    switch (id) {
    case 1638: Del_DeleteAllCmd(true, true, false); return true;
    case 1634: Del_DeleteAllCmd(true, false, false); return true;
    case 1636: Del_DeleteAllCmd(false, true, false); return true;
    case 1619: Del_VariableCmd(); return true;
    case 1615: Del_BodyLoadsCmd(); return true;
    case 1613: Del_LoadsByTypeCmd(); return true;
    case 1617: Del_ConstraintsByTypeCmd(); return true;
    case 1621: Del_OutputVectorsCmd(); return true;
    case 1622: Del_OutputEntriesCmd(); return true;
    case 1637: Del_MeshCmd(); return true;
    default: return false;
    }
}
