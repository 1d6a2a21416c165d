// Tools > Check > Coincident Loads: the load sets chosen by the user, then the check over them.
#include "loads/loads/cmd/load_coincident_cmd.h"

#include <vector>

#include "core/entity_types.h"
#include "core/msg/strings_common.h"
#include "core/shell.h"
#include "entities/cmd/entity_cmd_input.h"
#include "loads/loads/load_coincident.h"

namespace {}  // namespace

void Load_CoincidentLoadsCmd()
{
    std::vector<int32_t> sets;
    if (CmdInput_SelectEntities(Shell_MainWindow(), DBT_LOAD_SET, PROMPT_SELECT_TO_CHECK, &sets) < 1) return;
    Load_CheckCoincident(sets);
}
