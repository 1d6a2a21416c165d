// Face-to-sheet copies and their clean-up, shared by stitching, re-stitching and exploding.
#include "solids/cmd_repair_sheet.h"

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/group_codes.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "core/records/solid_record.h"
#include "core/records/surface_record.h"
#include "editing/delete/del_delete.h"
#include "engines/common/solid_engine.h"
#include "solids/binding/engine_binding.h"
#include "solids/selection_args.h"
#include "solids/solid_cmd.h"
#include "solids/binding/engine_table.h"

namespace {

// Turns single faces into saved sheet solids and supplies the record lookups, deletions and
// imprinting used around that. Kernel_FaceToSheet has the engine make a body, scales it, lets
// Kernel_SaveFacetedBody store it and finds its face through Kernel_OnlyFaceOf. Engine functions
// are fetched through KernelEntry or the engine table and tested for null before they are called.
// Body and face handles belong to the engine while solid and surface IDs are database keys, so the
// two must not be mixed.
typedef bool (*ConvertFaceFn)(int32_t face, int32_t* sheet);
typedef bool (*FacetFn)(int32_t body, double quality, const void* hatch);

}  // namespace

// IDs of 0 or less are refused before the database is asked, so a caller may pass an unset ID.
bool Kernel_ReadSolidRecord(int32_t id, SolidRecord* r)
{
    int32_t key = id;
    return id > 0 && Db_Read(key, r);
}
bool Kernel_ReadSurfaceRecord(int32_t id, SurfaceRecord* s)
{
    int32_t key = id;
    return id > 0 && Db_Read(key, s);
}
std::vector<int32_t> Kernel_SelectedIds(int32_t type)
{
    std::vector<int32_t> ids;
    for (int32_t id : Db_Ids(type))
        if (IdList_Contains(DBT_ID_BITS, SOLIDS_SELECTION_LIST, id)) ids.push_back(id);
    return ids;
}
// Takes over the body: when the save fails it is deleted here, and the caller must not use the
// handle again. The result is the ID of the new solid, or 0.
int32_t Kernel_SaveFacetedBody(int32_t body, const char* title)
{
    auto save = KernelEntry<SolidSaveBodyFn>(SOLID_ORD_SAVE_BODY);
    auto del = KernelEntry<SolidDeleteEntityFn>(SOLID_ORD_DELETE_ENTITY);
    if (body == 0) return 0;
    if (save == nullptr || !save(body, title, 0)) {
        if (del != nullptr) del(body);
        return 0;
    }
    // The solid is already saved at this point, so a missing entry or a failed faceting doesn't
    // change the result.
    if (auto facet = KernelEntry<FacetFn>(SOLID_ORD_FACET_BODY)) {
        const ModelHeader* h = Db_Header();
        facet(body, ModelHeader_FacetQuality(h), reinterpret_cast<const uint8_t*>(h) + MODEL_HEADER_HATCH_COUNTS);
    }
    return Kernel_SolidOfBody(Kernel_Selected(), body);
}

// Gives 0 unless the solid has exactly one face. The engine's list holds surface IDs, so the face
// handle has to be read from the surface record.
int32_t Kernel_OnlyFaceOf(int32_t solid, int32_t* surfaceId)
{
    SolidRecord r;
    const SolidEngine* e = Kernel_EngineTable(Kernel_Selected());
    if (surfaceId != nullptr) *surfaceId = 0;
    if (!Kernel_ReadSolidRecord(solid, &r) || e == nullptr || e->getFaceList == nullptr) return 0;
    int32_t count = 0, *list = nullptr;
    if (!e->getFaceList(r.bodyHandle, &count, &list)) return 0;
    int32_t face = 0;
    if (count == 1 && list != nullptr && list[0] > 0) {
        SurfaceRecord s;
        int32_t key = list[0];
        if (Db_Read(key, &s) && s.kind == SURF_SOLID_FACE) {
            face = s.faceHandle;
            if (surfaceId != nullptr) *surfaceId = list[0];
        }
    }
    // The engine supplied the list, so its own function releases it, also when the count wasn't 1.
    if (list != nullptr && e->free != nullptr) e->free(list);
    return face;
}

bool Kernel_FaceToSheet(int32_t face, double scale, const char* title, int32_t* solid, int32_t* sheetFace)
{
    *solid = 0;
    *sheetFace = 0;
    auto convert = KernelEntry<ConvertFaceFn>(SOLID_ORD_CONVERT_FACE_TO_BODY);
    int32_t sheet = 0;
    if (convert == nullptr || !convert(face, &sheet) || sheet == 0) return false;
    // Set before the save, so that the body is stored with its scale.
    if (auto setScale = KernelEntry<SolidSetScaleFn>(SOLID_ORD_SET_SCALE)) setScale(sheet, scale);
    *solid = Kernel_SaveFacetedBody(sheet, title);
    if (*solid == 0) return false;
    *sheetFace = Kernel_OnlyFaceOf(*solid, nullptr);
    // True says that the sheet was saved; sheetFace may still be 0 if its face wasn't found.
    return true;
}

void Kernel_DeleteSolids(const std::vector<int32_t>& solids)
{
    for (int32_t id : solids) {
        SolidRecord r;
        // The read only tests that the solid still exists; an ID without a record is passed over.
        if (Kernel_ReadSolidRecord(id, &r)) Del_DeleteSolid(id);
    }
}

std::vector<int32_t> Kernel_SolidsOfEngine(int32_t engine)
{
    std::vector<int32_t> out;
    for (int32_t id : Db_Ids(DBT_SOLID)) {
        SolidRecord r;
        if (Kernel_ReadSolidRecord(id, &r) && r.engineIndex == engine) out.push_back(id);
    }
    return out;
}

bool Kernel_ImprintEachOther(int32_t a, int32_t b)
{
    typedef bool (*ImprintFn)(int32_t first, int32_t second, int32_t reserved, uint8_t inPlace);
    auto imprint = KernelEntry<ImprintFn>(SOLID_ORD_FIND_FACE_FACE_INTERSECTION_CURVES);
    if (imprint == nullptr || a == b) return false;
    const bool first = imprint(a, b, 0, 1);
    // Tried even after a failed first direction, provided Kernel_IsCurrent(0) holds. Writing first
    // || imprint(b, a, 0, 1) instead would skip this direction whenever the first succeeded.
    const bool second = Kernel_IsCurrent(0) && imprint(b, a, 0, 1);
    return first || second;
}
