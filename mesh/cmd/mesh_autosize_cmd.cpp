// Size On Surface and Size On Solid: the surfaces, or the faces of the solids, chosen for the
// automatic sizing run (its dialog is asked by the run).
#include "mesh/cmd/mesh_autosize_cmd.h"

#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/records/solid_record.h"
#include "entities/cmd/entity_cmd_input.h"
#include "mesh/mesh_autosize.h"
#include "mesh/mesh_messages.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/engine_table.h"

namespace {

// Collects the faces to be sized in an ID bit set and passes the set's number to
// Mesh_ComputeSolidSizes, whose result is returned. Chosen surfaces go into set 1 and the faces of
// chosen solids into set 2; each set is deleted first, as IDs left in it would be sized too.
constexpr int32_t MSG_NO_FACES = 34002;
constexpr int32_t SET_SELECTED_SOLID_FACES = 2;

}  // namespace

uint8_t Mesh_SizeOnSurfacesCmd(HWND parent)
{
    std::vector<int32_t> ids;
    if (CmdInput_SelectEntities(parent, DBT_SURFACE, TITLE_SET_SIZE, &ids) < 1) return 0;
    Db_DeleteSet(DBT_ID_BITS, 1);
    for (int32_t id : ids) IdList_Add(DBT_ID_BITS, 1, id);
    return Mesh_ComputeSolidSizes(parent, 1, 1, 0, 0);
}

uint8_t Mesh_SizeOnSolidsCmd(HWND parent)
{
    std::vector<int32_t> ids;
    if (CmdInput_SelectEntities(parent, DBT_SOLID, TITLE_SET_SIZE, &ids) < 1) return 0;
    Db_DeleteSet(DBT_ID_BITS, SET_SELECTED_SOLID_FACES);
    int32_t read = 0;
    for (int32_t id : ids) {
        SolidRecord s;
        int32_t key = id;
        if (!Db_Read(key, &s)) continue;
        read++;
        // The solid's engine is made current before its function table is fetched, so each solid
        // is asked through its own engine.
        Kernel_Select(s.engineIndex);
        if (!Kernel_EnsureInterface()) return 0;
        const SolidEngine* e = Kernel_Current();
        int32_t count = 0, *faces = nullptr;
        if (e == nullptr || e->getFaceList == nullptr || !e->getFaceList(s.bodyHandle, &count, &faces) || count < 1) {
            Msg_Print(MSGF_ERROR, MSG_NO_FACES, static_cast<long>(id));
            continue;
        }
        for (int32_t i = 0; i < count; i++) {
            if (faces[i] > 0) IdList_Add(DBT_ID_BITS, SET_SELECTED_SOLID_FACES, faces[i]);
        }
        if (e->free != nullptr) e->free(faces);
    }
    // read also counts solids that gave no faces, so this flag is 0 only when exactly one solid
    // record was read; two solids, or none, give 1.
    return Mesh_ComputeSolidSizes(parent, SET_SELECTED_SOLID_FACES, 0, read != 1 ? 1 : 0, 0);
}
