// Exploding solids into face sheets and re-stitching solids without their sliver faces.
#include "solids/cmd/cmd_repair.h"

#include <cmath>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/solid_record.h"
#include "core/records/surface_record.h"
#include "editing/delete/del_delete.h"
#include "core/group_codes.h"
#include "engines/common/solid_engine.h"
#include "geometry/curve_eval.h"
#include "input/entity_dialogs.h"
#include "input/select_entities.h"
#include "solids/cmd_repair_sheet.h"
#include "solids/cmd/select_ids_cmd.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/engine_table.h"
#include "views/view_redraw.h"

namespace {

enum : int32_t {
    STR_SELECT_TO_EXPLODE = 25017,
    STR_SLIVER_TITLE = 25024,
    STR_MERGE_TOLERANCE = 25025,
    MSG_EXPLODED = 13030,
    MSG_REPLACED = 13034,
    MSG_SLIVER = 22562,
    MSG_STITCH_TOLERANCE = 22563,
    MSG_STILL_REFERENCED = 27500,
    MSG_EXPLODE_FAILED = 27501,
    MSG_RESTITCH_REFUSED = 27502,
    MSG_ORIGINAL_IN_USE = 27503,
};
constexpr double RESTITCH_FACTOR = 1.05;
constexpr double RESTITCH_START = 1e-6;
constexpr double RESTITCH_SHORT_EDGE = 0.001;
constexpr double SLIVER_RATIO = 1000.0;

typedef bool (*StitchAllFn)(const int32_t* faces, int32_t n, uint8_t* sewn, uint8_t* mended, int32_t* count,
                            double tolerance);

bool Contains(const std::vector<int32_t>& v, int32_t x)
{
    for (int32_t y : v)
        if (y == x) return true;
    return false;
}

// A list the engine made, copied and given back to it.
std::vector<int32_t> TakeList(bool ok, int32_t count, int32_t* list)
{
    std::vector<int32_t> v;
    if (ok && list != nullptr && count > 0) v.assign(list, list + count);
    const SolidEngine* e = Kernel_EngineTable(Kernel_Selected());
    if (list != nullptr && e != nullptr && e->free != nullptr) e->free(list);
    return v;
}
std::vector<int32_t> FaceIds(int32_t body)
{
    const SolidEngine* e = Kernel_EngineTable(Kernel_Selected());
    int32_t count = 0, *list = nullptr;
    const bool ok = e != nullptr && e->getFaceList != nullptr && e->getFaceList(body, &count, &list);
    return TakeList(ok, count, list);
}
double BodyScale(int32_t body)
{
    auto scaleOf = KernelEntry<SolidFindScaleFn>(SOLID_ORD_FIND_SCALE);
    const double s = scaleOf != nullptr ? scaleOf(body, SOLID_SCALE_BODY) : 1.0;
    return std::isfinite(s) && s > 0.0 ? s : 1.0;
}

// A solid counts as referenced when its own counters or those of any of its faces are not zero:
// loads, constraints and meshes hold its faces rather than the solid.
bool SolidReferenced(int32_t solid, int32_t body)
{
    if (!Db_IsUnreferenced(DBT_SOLID, SET_MAIN, solid)) return true;
    for (int32_t id : FaceIds(body))
        if (id > 0 && !Db_IsUnreferenced(DBT_SURFACE, SET_MAIN, id)) return true;
    return false;
}

}  // namespace

bool Kernel_ExplodeSolid(int32_t solid)
{
    SolidRecord r;
    if (!Kernel_ReadSolidRecord(solid, &r) || r.bodyHandle == 0) return false;
    Kernel_Select(r.engineIndex);
    if (SolidReferenced(solid, r.bodyHandle)) {
        Msg_PrintId(MSGF_ERROR | MSGF_BOX, 0, MSG_STILL_REFERENCED, (long)solid);
        return false;
    }
    const double scale = BodyScale(r.bodyHandle);
    std::vector<int32_t> made;
    bool ok = true;
    for (int32_t id : FaceIds(r.bodyHandle)) {
        SurfaceRecord s;
        if (!Kernel_ReadSurfaceRecord(id, &s) || s.kind != SURF_SOLID_FACE) continue;
        int32_t sheet = 0, face = 0;
        if (!Kernel_FaceToSheet(s.faceHandle, scale, "", &sheet, &face)) {
            ok = false;
            break;
        }
        made.push_back(sheet);
    }
    if (!ok || made.empty()) {
        Kernel_DeleteSolids(made);
        Msg_PrintId(MSGF_ERROR | MSGF_NEWLINE, 0, MSG_EXPLODE_FAILED, (long)solid);
        View_Regenerate();
        return false;
    }
    Del_DeleteSolid(solid);
    Msg_PrintId(0, 0, MSG_EXPLODED, (long)solid, (long)made.size());
    View_Regenerate();
    return true;
}

bool Kernel_ExplodeCmd(HWND owner, int32_t solid)
{
    if (!Kernel_Ensure(true)) return false;
    if (solid >= 1) return Kernel_ExplodeSolid(solid);
    std::vector<int32_t> ids;
    if (!Kernel_SelectIds(owner, DBT_SOLID, STR_SELECT_TO_EXPLODE, &ids)) return false;
    bool changed = false;
    for (int32_t id : ids) changed = Kernel_ExplodeSolid(id) || changed;
    return changed;
}

double Kernel_RestitchTolerance(int32_t body)
{
    const SolidEngine* e = Kernel_EngineTable(Kernel_Selected());
    double best = RESTITCH_START;
    int32_t count = 0, *list = nullptr;
    const bool ok = e != nullptr && e->getCurveList != nullptr && e->getCurveList(body, &count, &list);
    for (int32_t id : TakeList(ok, count, list)) {
        CurveRecord c;
        BsplineRecord b;
        if (id <= 0 || !Curve_ReadById(id, &c, &b) || c.kind != CURVE_SOLID_EDGE || e->lengthCurve == nullptr) continue;
        const double len = e->lengthCurve(c.edgeHandle);
        if (std::isfinite(len) && len < RESTITCH_SHORT_EDGE && len > best) best = len;
    }
    return RESTITCH_FACTOR * best;
}

bool Kernel_RestitchBodyWith(int32_t solid, double tolerance)
{
    SolidRecord r;
    if (!Kernel_ReadSolidRecord(solid, &r) || r.bodyHandle == 0) return false;
    if (!std::isfinite(tolerance) || !(tolerance > 0.0)) return false;
    Kernel_Select(r.engineIndex);
    const SolidEngine* e = Kernel_EngineTable(r.engineIndex);
    const std::vector<int32_t> ids = FaceIds(r.bodyHandle);
    if (ids.size() <= 1 || e == nullptr || e->areaFace == nullptr) return false;
    std::vector<int32_t> handles;
    std::vector<double> areas;
    double sum = 0.0;
    for (int32_t id : ids) {
        SurfaceRecord s;
        const bool known = Kernel_ReadSurfaceRecord(id, &s) && s.kind == SURF_SOLID_FACE;
        const double a = known ? e->areaFace(s.faceHandle, 1) : 0.0;
        handles.push_back(known ? s.faceHandle : 0);
        areas.push_back(std::isfinite(a) ? a : 0.0);
        sum += areas.back();
    }
    const double mean = sum / static_cast<double>(ids.size());
    std::vector<bool> sliver(ids.size(), false);
    bool any = false;
    for (size_t i = 0; i < ids.size(); ++i)
        if (areas[i] < mean / SLIVER_RATIO) {
            sliver[i] = any = true;
            Msg_PrintId(MSGF_HILITE | MSGF_NEWLINE, 0, MSG_SLIVER, (long)ids[i]);
        }
    if (!any) return false;
    const double scale = BodyScale(r.bodyHandle);
    const std::vector<int32_t> before = Kernel_SolidsOfEngine(r.engineIndex);
    std::vector<int32_t> made, faces;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (sliver[i] || handles[i] == 0) continue;
        int32_t sheet = 0, face = 0;
        if (!Kernel_FaceToSheet(handles[i], scale, "Stitching Body", &sheet, &face)) continue;
        made.push_back(sheet);
        if (face != 0) faces.push_back(face);
        else Kernel_DeleteSolids({sheet});
    }
    // Only the first engine sews many faces in one call; the second engine's export of that entry is
    // a do-nothing stand-in of another type, so with it nothing is sewn and the original stays.
    auto stitch = Kernel_Selected() == 0 ? KernelEntry<StitchAllFn>(SOLID_ORD_STITCH_SURFACES) : nullptr;
    auto check = KernelEntry<SolidCheckBodyFn>(SOLID_ORD_CHECK_BODY);
    auto isSolid = KernelEntry<SolidBodyTestFn>(SOLID_ORD_IS_BODY_SOLID);
    if (!faces.empty() && stitch != nullptr) {
        Msg_PrintId(MSGF_HILITE | MSGF_NEWLINE, 0, MSG_STITCH_TOLERANCE, RESTITCH_FACTOR * tolerance);
        uint8_t sewn = 0, mended = 0;
        int32_t regions = 0;
        stitch(faces.data(), static_cast<int32_t>(faces.size()), &sewn, &mended, &regions, RESTITCH_FACTOR * tolerance);
    }
    // What the stitch made: solids that are neither old nor the sheet copies.
    std::vector<int32_t> created;
    for (int32_t id : Kernel_SolidsOfEngine(r.engineIndex))
        if (!Contains(before, id) && !Contains(made, id)) created.push_back(id);
    int32_t replacement = 0;
    for (int32_t id : created) {
        SolidRecord n;
        if (replacement == 0 && Kernel_ReadSolidRecord(id, &n) && isSolid != nullptr && isSolid(n.bodyHandle) &&
            check != nullptr && check(n.bodyHandle))
            replacement = id;
    }
    if (replacement == 0 || created.size() != 1) {
        // No sound closed body: the original stays and nothing made here is left behind.
        Kernel_DeleteSolids(created);
        Kernel_DeleteSolids(made);
        if (!created.empty()) Msg_PrintId(MSGF_ERROR | MSGF_NEWLINE, 0, MSG_RESTITCH_REFUSED, (long)solid);
        View_Regenerate();
        return false;
    }
    Kernel_DeleteSolids(made);
    if (Del_DeleteSelected(DBT_SOLID, 0, 0, solid, false, false) == 0) {
        // The original is still in use: it stays and its replacement goes.
        Kernel_DeleteSolids(created);
        Msg_PrintId(MSGF_ERROR | MSGF_NEWLINE, 0, MSG_ORIGINAL_IN_USE, (long)solid);
        View_Regenerate();
        return false;
    }
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_REPLACED, (long)replacement, (long)solid);
    View_Regenerate();
    return true;
}

bool Kernel_RestitchBody(int32_t solid)
{
    SolidRecord r;
    if (!Kernel_ReadSolidRecord(solid, &r) || r.bodyHandle == 0) return false;
    Kernel_Select(r.engineIndex);
    double tolerance = Kernel_RestitchTolerance(r.bodyHandle);
    if (!Dlg_EnterReal(0, STR_SLIVER_TITLE, STR_MERGE_TOLERANCE, &tolerance)) return false;
    return Kernel_RestitchBodyWith(solid, tolerance);
}
