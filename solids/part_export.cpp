// Part-file export: the selected solids written through the current engine, one body as a part,
// several as an assembly.
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/msg/app_services.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/records/solid_record.h"
#include "core/group_codes.h"
#include "solids/binding/engine_binding.h"
#include "solids/part_import.h"
#include "solids/solid_messages.h"
#include "solids/xlate_dialog_hooks.h"

namespace {
constexpr int32_t EXPORT_LIST = SET_SCRATCH_FIRST;
}  // namespace

bool Xlate_ExportBodies(HWND owner, int32_t, double version, const char* path)
{
    // The scratch set may still hold an earlier list; leftovers would be exported along with the
    // new selection.
    Db_DeleteSet(DBT_ID_BITS, EXPORT_LIST);
    Db_DeleteSet(DBT_ID_RANGES, EXPORT_LIST);
    const int32_t selected = Xlate_SelectSolids(owner, STR_SELECT_SOLIDS, EXPORT_LIST, false);
    std::vector<int32_t> bodies;
    // With nothing selected the walk starts at the "none" ID and the loop body is skipped.
    for (int32_t id = selected > 0 ? IdList_Next(DBT_ID_BITS, EXPORT_LIST, -1) : ID_NONE_UP; !Id_IsNone(id);
         id = IdList_Next(DBT_ID_BITS, EXPORT_LIST, id)) {
        SolidRecord r;
        int32_t at = id;
        // Solids that cannot be read or have no engine body are passed over; if none remain, the
        // export ends before a file is asked for.
        if (Db_Read(at, &r) && r.bodyHandle != 0) bodies.push_back(r.bodyHandle);
    }
    // The handles are now in the vector, so the list can go before any of the early returns below.
    Db_DeleteSet(DBT_ID_BITS, EXPORT_LIST);
    Db_DeleteSet(DBT_ID_RANGES, EXPORT_LIST);
    if (bodies.empty()) return false;
    // Declared outside the block because path may point to it until the end of the function.
    char chosen[APP_MAX_PATH] = "";
    if (path == nullptr || path[0] == '\0') {
        const bool acis = Kernel_IsCurrent(1);
        if (!Xlate_ChooseFile(owner, chosen, acis ? "*.sat" : "*.x_t", STR_WRITE_TITLE, 0,
                              acis ? STR_ACIS_FILTER : STR_PARASOLID_FILTER, true))
            return false;
        path = chosen;
    }
    if (!Kernel_EnsureInterface()) return false;
    // The engine says nothing when its file cannot be written (a full disk): its failed write or
    // close leaves the reason in errno.
    errno = 0;
    const bool written = Xlate_WriteBodies(path, bodies.data(), static_cast<int32_t>(bodies.size()), version);
    // Saved at once, since later calls may change errno. If it is still 0, the message falls back
    // to the general I/O error.
    const int err = errno;
    if (!written) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_FILE_WRITE_ERROR, path, std::strerror(err != 0 ? err : EIO));
    return written;
}

// Returns false without a message for an empty list or an engine that is not loaded; reporting is
// left to the caller. The handles must belong to the selected engine, whose entries are used.
bool Xlate_WriteBodies(const char* path, const int32_t* bodies, int32_t count, double version)
{
    if (count <= 0) return false;
    const int32_t engine = Kernel_Selected();
    if (count == 1) {
        auto close = reinterpret_cast<SolidCloseBodyFn>(Kernel_EngineEntry(engine, SOLID_ORD_CLOSE_BODY));
        return close != nullptr && close(path, bodies[0], version, 1, 0, nullptr);
    }
    auto assembly = reinterpret_cast<SolidCloseAssemblyFn>(Kernel_EngineEntry(engine, SOLID_ORD_CLOSE_ASSEMBLY));
    return assembly != nullptr && assembly(path, bodies, count, version);
}
