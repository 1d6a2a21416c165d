// The plain selection of the solid commands: entities of a type into selection list 1.
#include "solids/cmd/select_ids_cmd.h"

#include "core/entity_types.h"
#include "core/group_codes.h"
#include "input/select_entities.h"
#include "solids/cmd_repair_sheet.h"
#include "solids/selection_args.h"

bool Kernel_SelectIds(HWND owner, int32_t type, int32_t title, std::vector<int32_t>* ids)
{
    if (Dlg_SelectEntities(owner, SEL_MODE_IDS, GRULE_NONE, SOLIDS_CATEGORY_PLAIN, type, title, DBT_ID_RANGES,
                           SOLIDS_SELECTION_LIST, 1, DBT_ID_BITS, SOLIDS_SELECTION_LIST, 1, 1) <= 0)
        return false;
    *ids = Kernel_SelectedIds(type);
    return !ids->empty();
}
