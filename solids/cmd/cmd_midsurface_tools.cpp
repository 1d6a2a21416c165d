// Mid-surface Intersect and Cleanup: sheets imprinted with each other, and left-over sheet faces
// moved aside to a layer of their own for the user to delete.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/msg/progress.h"
#include "core/record_address.h"
#include "core/records/layer_record.h"
#include "core/records/solid_record.h"
#include "core/records/surface_record.h"
#include "core/group_codes.h"
#include "engines/common/solid_engine.h"
#include "core/msg/message_ask.h"
#include "input/select_entities.h"
#include "platform/win/win_defs.h"
#include "solids/cmd/cmd_midsurface.h"
#include "solids/cmd_repair_sheet.h"
#include "solids/cmd/select_ids_cmd.h"
#include "solids/binding/engine_binding.h"
#include "views/view_redraw.h"

namespace {

enum : int32_t {
    STR_SELECT_INTERSECT = 25008,
    STR_SELECT_MIDSURFACE_CLEANUP = 25009,
    MSG_OK_TO_INTERSECT = 15201,
    LAYER_COLOR = 4,
};

typedef int32_t (*BodyUsingFn)(int32_t handle);

bool ReadFace(int32_t id, SurfaceRecord* s)
{
    int32_t key = id;
    return id > 0 && Db_Read(key, s) && s->kind == SURF_SOLID_FACE;
}
// The solid of a face of the current engine and whether its body is a sheet.
int32_t SolidOfFace(int32_t face, SolidRecord* r, bool* sheet)
{
    auto bodyUsing = KernelEntry<BodyUsingFn>(SOLID_ORD_GET_BODY_USING);
    auto isSheet = KernelEntry<SolidBodyTestFn>(SOLID_ORD_IS_BODY_SHEET);
    const int32_t id = bodyUsing != nullptr ? bodyUsing(face) : 0;
    if (!Kernel_ReadSolidRecord(id, r)) return 0;
    *sheet = isSheet != nullptr && isSheet(r->bodyHandle);
    return id;
}
bool Select(HWND owner, int32_t title, std::vector<int32_t>* ids)
{
    return Kernel_SelectIds(owner, DBT_SURFACE, title, ids);
}

// solidsToo: 1 take solids, 0 skip them, -1 ask at the first one.
bool Intersect(const int32_t* surfaces, int32_t count, int32_t solidsToo)
{
    const int32_t engine = Kernel_Selected();
    std::vector<int32_t> bodies, skipped;
    for (int32_t i = 0; surfaces != nullptr && i < count; ++i) {
        SurfaceRecord s;
        SolidRecord r;
        bool sheet = false;
        if (!ReadFace(surfaces[i], &s) || s.engineIndex != engine) continue;
        const int32_t solid = SolidOfFace(s.faceHandle, &r, &sheet);
        if (solid == 0 || std::find(bodies.begin(), bodies.end(), r.bodyHandle) != bodies.end()) continue;
        if (!sheet) {
            if (solidsToo < 0) solidsToo = Msg_Ask(MB_YESNO, MSG_OK_TO_INTERSECT) == 1 ? 1 : 0;
            if (solidsToo == 0) {
                if (std::find(skipped.begin(), skipped.end(), solid) == skipped.end()) {
                    Msg_PrintText(MSGF_NEWLINE, 0, "Skipping Solid %ld...", (long)solid);
                    skipped.push_back(solid);
                }
                continue;
            }
        }
        bodies.push_back(r.bodyHandle);
    }
    bool any = false;
    const int32_t pairs = static_cast<int32_t>(bodies.size());
    Status_ShowProgress(true, pairs);
    for (size_t i = 0; i < bodies.size(); ++i) {
        Status_UpdateProgress(static_cast<int32_t>(i));
        for (size_t j = i + 1; j < bodies.size(); ++j) any = Kernel_ImprintEachOther(bodies[i], bodies[j]) || any;
    }
    Status_ShowProgress(false, 0);
    View_Regenerate();
    return any;
}

}  // namespace

bool Kernel_MidsurfaceIntersect(const int32_t* surfaces, int32_t count, bool solidsToo)
{
    return Intersect(surfaces, count, solidsToo ? 1 : 0);
}

bool Kernel_MidsurfaceIntersectCmd(HWND owner)
{
    if (!Kernel_Ensure(true)) return false;
    std::vector<int32_t> ids;
    if (!Select(owner, STR_SELECT_INTERSECT, &ids)) return false;
    return Intersect(ids.data(), static_cast<int32_t>(ids.size()), -1);
}

bool Kernel_MidsurfaceCleanup(const int32_t* surfaces, int32_t count)
{
    auto midSheet = KernelEntry<SolidIsFaceMidSheetFn>(SOLID_ORD_IS_FACE_MID_SHEET);
    int32_t layer = 0;
    Status_ShowProgress(true, count);
    for (int32_t i = 0; surfaces != nullptr && i < count; ++i) {
        Status_UpdateProgress(i);
        SurfaceRecord s;
        SolidRecord r;
        bool sheet = false;
        if (!ReadFace(surfaces[i], &s) || !Kernel_IsCurrent(s.engineIndex) ||
            SolidOfFace(s.faceHandle, &r, &sheet) == 0 || !sheet || midSheet == nullptr || midSheet(s.faceHandle))
            continue;
        if (layer == 0) {
            const int32_t id = Db_NextIdStep(1, DBT_LAYER, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
            LayerRecord l{};
            std::strncpy(l.title, "Mid-Surfaces to Delete", sizeof l.title - 1);
            l.color = LAYER_COLOR;
            int32_t key = id;
            if (!Id_IsValid(id) || !Db_Write(key, &l)) break;
            layer = id;
            Msg_PrintText(MSGF_NEWLINE, 0, "Removable surfaces being moved to Layer %ld", (long)layer);
        }
        s.layer = layer;
        int32_t key = surfaces[i];
        Db_Write(key, &s);
    }
    Status_ShowProgress(false, 0);
    View_Regenerate();
    return layer != 0;
}

bool Kernel_MidsurfaceCleanupCmd(HWND owner)
{
    if (!Kernel_Ensure(true)) return false;
    std::vector<int32_t> ids;
    if (!Select(owner, STR_SELECT_MIDSURFACE_CLEANUP, &ids)) return false;
    return Kernel_MidsurfaceCleanup(ids.data(), static_cast<int32_t>(ids.size()));
}
