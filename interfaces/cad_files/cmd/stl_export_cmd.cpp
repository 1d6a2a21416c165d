// The STL export command: the file, the elements to write, and the write; see stl_export_cmd.h.
#include "interfaces/cad_files/cmd/stl_export_cmd.h"

#include <cstdint>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/group_codes.h"
#include "core/lists/id_list_records.h"
#include "core/record_address.h"
#include "core/shell.h"
#include "core/util/file_util.h"
#include "input/file_dialog.h"
#include "input/select_entities.h"
#include "interfaces/cad_files/stl_file.h"
#include "interfaces/interfaces_messages.h"

namespace {

enum : int32_t {
    STR_WRITE_TO = 21126,
    STR_SELECT_TO_TRANSLATE = 21728,
    EXPORT_LIST = 1,
    STL_CATEGORY_PLAIN = 23,
};

}  // namespace

bool Stl_Export()
{
    char path[FILE_MAX_PATH] = "";
    bool append = false;
    if (!Dlg_ChooseFile(Shell_MainWindow(), path, "*.stl", STR_WRITE_TO, STR_STL_TITLE, STR_STL_FILTER, 0x104, nullptr,
                        &append))
        return false;
    const int32_t n =
        Dlg_SelectEntities(Shell_MainWindow(), SEL_MODE_IDS, GRULE_NONE, STL_CATEGORY_PLAIN, DBT_ELEMENT,
                           STR_SELECT_TO_TRANSLATE, DBT_ID_RANGES, EXPORT_LIST, 1, DBT_ID_BITS, EXPORT_LIST, 1, 1);
    if (n <= 0) {
        Db_DeleteSet(DBT_ID_BITS, EXPORT_LIST);
        return true;
    }
    const bool ok = Stl_WriteFile(path, EXPORT_LIST, append);
    Db_DeleteSet(DBT_ID_BITS, EXPORT_LIST);
    Db_DeleteSet(DBT_ID_RANGES, EXPORT_LIST);
    return ok;
}
