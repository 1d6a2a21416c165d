// Mid-surface and offset commands: picks, checks and the loops over faces; the sheets themselves
// come from the engine that owns the faces.
#include "solids/cmd/cmd_midsurface.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/progress.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/property_record.h"
#include "core/records/solid_record.h"
#include "core/records/surface_record.h"
#include "editing/delete/del_delete.h"
#include "core/group_codes.h"
#include "engines/common/solid_engine.h"
#include "entities/materials/cmd/matl_edit.h"
#include "entities/properties/prop_store.h"
#include "geometry/surface_commands.h"
#include "geometry/cmd/surface_cmd.h"
#include "input/entity_dialogs.h"
#include "input/select_entities.h"
#include "mesh/mesh_attributes.h"
#include "solids/cmd_repair_sheet.h"
#include "solids/cmd/select_ids_cmd.h"
#include "geometry/construction_layer.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/engine_table.h"
#include "solids/solid_messages.h"
#include "views/view_redraw.h"

namespace {

// Builds offset sheets and mid-surfaces from solid faces, trims sheets to solids and turns wall
// thickness into plate properties. The Cmd functions ready the engine, collect picks and values,
// and pass them to functions that work without dialogs. Those select the engine that owns the
// faces before fetching entries, since handles and entries belong to the current engine. Extract
// runs the longer job: it pairs opposite faces, then finds what the engine made by comparing the
// database with ID lists taken beforehand, and cleans up the result.
enum : int32_t {
    STR_SELECT_OFFSET = 22331,
    STR_FIRST_SURFACE = 25001,
    STR_SECOND_SURFACE = 25002,
    STR_SELECT_MIDSURFACE = 25003,
    STR_TARGET_TITLE = 25004,
    STR_TARGET_VALUE = 25005,
    STR_SHEET_TO_TRIM = 25006,
    STR_SOLID_TO_TRIM_TO = 25007,
    STR_SELECT_ATTRIBUTES = 25011,
    MSG_OFFSET_FAILED = 13009,
    MSG_TWO_ENGINES = 13024,
    MSG_THICKNESS = 13025,
    MSG_NOT_A_SOLID = 13027,
    MSG_TWO_SOLIDS = 13028,
    MSG_SAME_SURFACE = 13029,
    DELETE_PASSES = 3,
};

typedef bool (*OffsetFn)(int32_t face, double distance, uint8_t report, int32_t* sheet);
typedef int32_t (*BodyUsingFn)(int32_t handle);
typedef bool (*PairFn)(int32_t a, int32_t b);
typedef bool (*DeleteSheetFaceFn)(int32_t face, uint8_t flag);
typedef bool (*FacetFn)(int32_t body, double quality, const void* hatch);

// The record is meaningful to callers only on true; a surface of another kind may have been read
// into it as well.
bool IsSolidFace(int32_t id, SurfaceRecord* s) { return Kernel_ReadSurfaceRecord(id, s) && s->kind == SURF_SOLID_FACE; }
// The solid that owns a face of the current engine; 0 when none.
int32_t OwnerOf(int32_t face, SolidRecord* r)
{
    // The lookup goes to whichever engine is selected, so the face's engine must be made current
    // before this call.
    auto bodyUsing = KernelEntry<BodyUsingFn>(SOLID_ORD_GET_BODY_USING);
    const int32_t id = bodyUsing != nullptr ? bodyUsing(face) : 0;
    return Kernel_ReadSolidRecord(id, r) ? id : 0;
}
bool SelectSurfaces(HWND owner, int32_t title, std::vector<int32_t>* ids)
{
    return Kernel_SelectIds(owner, DBT_SURFACE, title, ids);
}
// Lists taken before and after engine calls are compared to find the records those calls made.
std::vector<int32_t> AllIds(int32_t type)
{
    std::vector<int32_t> out;
    for (int32_t id : Db_Ids(type)) out.push_back(id);
    return out;
}
bool IsAmong(const std::vector<int32_t>& v, int32_t x) { return std::find(v.begin(), v.end(), x) != v.end(); }
// The area of a sheet: the sum of its faces' areas.
double SheetArea(int32_t body)
{
    // The table is that of the selected engine, so body must belong to it.
    const SolidEngine* e = Kernel_EngineTable(Kernel_Selected());
    int32_t count = 0, *list = nullptr;
    double area = 0.0;
    if (e == nullptr || e->getFaceList == nullptr || e->areaFace == nullptr || !e->getFaceList(body, &count, &list))
        return 0.0;
    for (int32_t i = 0; i < count; ++i) {
        SurfaceRecord s;
        // The list holds surface IDs, while the area call wants a face handle, so each record is
        // read first. Entries that are not solid faces add nothing.
        if (list[i] > 0 && IsSolidFace(list[i], &s)) area += e->areaFace(s.faceHandle, 1);
    }
    // The engine allocated the list, so it goes back through the engine's own free.
    if (list != nullptr && e->free != nullptr) e->free(list);
    return area;
}
void Progress(const char* text) { Msg_PrintText(MSGF_HILITE | MSGF_NEWLINE, 0, "%s", text); }

}  // namespace

bool Kernel_OffsetSurfaces(const int32_t* surfaces, int32_t count, double offset)
{
    bool last = false;
    // A null array skips the loop and gives false.
    for (int32_t i = 0; surfaces != nullptr && i < count; ++i) {
        SurfaceRecord s;
        if (!IsSolidFace(surfaces[i], &s)) {
            Msg_PrintId(MSGF_ERROR | MSGF_BOX, 0, MSG_NOT_SOLID_FACE);
            // last stays as the previous face left it, so sheets made before this surface are
            // still redrawn and reported.
            break;
        }
        Kernel_Select(s.engineIndex);
        auto offsetFace = KernelEntry<OffsetFn>(SOLID_ORD_CREATE_OFFSET_FACE);
        // A distance that is not finite never reaches the engine and is reported like a refusal.
        // The null says that the new sheet's ID is not wanted.
        last = std::isfinite(offset) && offsetFace != nullptr && offsetFace(s.faceHandle, offset, 1, nullptr);
        if (!last) Msg_PrintId(MSGF_ERROR | MSGF_BOX, 0, MSG_OFFSET_FAILED);
    }
    if (last) View_Regenerate();
    return last;
}

bool Kernel_OffsetSurfaceCmd(HWND owner)
{
    if (!Kernel_Ensure(true)) return false;
    std::vector<int32_t> ids;
    if (!SelectSurfaces(owner, STR_SELECT_OFFSET, &ids)) return false;
    SurfaceRecord s;
    // Checks the first pick before asking for a distance; the other picks are checked one by one
    // in the loop of Kernel_OffsetSurfaces.
    if (!IsSolidFace(ids[0], &s)) {
        Msg_PrintId(MSGF_ERROR | MSGF_BOX, 0, MSG_NOT_SOLID_FACE);
        return false;
    }
    double offset = 0.0;
    if (!Dlg_EnterReal(owner, STR_OFFSET_TITLE, STR_OFFSET_VALUE, &offset)) return false;
    return Kernel_OffsetSurfaces(ids.data(), static_cast<int32_t>(ids.size()), offset);
}

bool Kernel_MidsurfaceSingle(int32_t first, int32_t second, bool inSolid)
{
    SurfaceRecord a, b;
    if (first == second) {
        Msg_PrintId(MSGF_ERROR | MSGF_BOX, 0, MSG_SAME_SURFACE);
        return false;
    }
    // One engine call takes both handles, so they must come from the same engine. A pick that is
    // not a solid face gets the same message.
    if (!IsSolidFace(first, &a) || !IsSolidFace(second, &b) || a.engineIndex != b.engineIndex) {
        Msg_PrintId(MSGF_ERROR | MSGF_BOX, 0, MSG_TWO_ENGINES, (long)first, (long)second);
        return false;
    }
    // Has to come before OwnerOf and the entry lookups, which work on the current engine.
    Kernel_Select(a.engineIndex);
    if (inSolid) {
        SolidRecord ra, rb;
        const int32_t sa = OwnerOf(a.faceHandle, &ra), sb = OwnerOf(b.faceHandle, &rb);
        // Testing sa for 0 matters: two faces without an owner would otherwise compare equal and
        // pass as one solid.
        if (sa == 0 || sa != sb) {
            Msg_PrintId(MSGF_ERROR | MSGF_BOX, 0, MSG_TWO_SOLIDS);
            return false;
        }
        auto isSolid = KernelEntry<SolidBodyTestFn>(SOLID_ORD_IS_BODY_SOLID);
        if (isSolid == nullptr || !isSolid(ra.bodyHandle)) {
            Msg_PrintId(MSGF_ERROR | MSGF_BOX, 0, MSG_NOT_A_SOLID);
            return false;
        }
    }
    auto mid = KernelEntry<SolidCreateMidFaceFn>(SOLID_ORD_CREATE_MID_FACE);
    // An engine refusal ends here without a message, and the two source faces keep their layers.
    if (mid == nullptr || !mid(a.faceHandle, b.faceHandle, inSolid ? 1 : 0)) return false;
    Kernel_SetSurfaceLayer(first, true);
    Kernel_SetSurfaceLayer(second, true);
    View_Regenerate();
    return true;
}

bool Kernel_MidsurfaceSingleCmd(HWND owner, bool inSolid)
{
    // Like every other modeling command: an engine that is not ready is never called.
    if (!Kernel_Ensure(true)) return false;
    const int32_t first = Dlg_SelectEntity(owner, DBT_SURFACE, STR_FIRST_SURFACE, 0, 0, 0);
    // A result of zero or less counts as no pick, and the second face is then not asked for.
    if (first <= 0) return false;
    const int32_t second = Dlg_SelectEntity(owner, DBT_SURFACE, STR_SECOND_SURFACE, 0, 0, 0);
    if (second <= 0) return false;
    return Kernel_MidsurfaceSingle(first, second, inSolid);
}

bool Kernel_MidsurfaceTrimToSolid(int32_t sheet, int32_t solid)
{
    SolidRecord a, b;
    // Both bodies go into one engine call, so solids from different engines are turned down before
    // any engine is selected.
    if (!Kernel_ReadSolidRecord(sheet, &a) || !Kernel_ReadSolidRecord(solid, &b) || a.engineIndex != b.engineIndex)
        return false;
    Kernel_Select(a.engineIndex);
    auto isSheet = KernelEntry<SolidBodyTestFn>(SOLID_ORD_IS_BODY_SHEET);
    auto isSolid = KernelEntry<SolidBodyTestFn>(SOLID_ORD_IS_BODY_SOLID);
    auto trim = KernelEntry<PairFn>(SOLID_ORD_SHEET_SOLID_INTERSECT);
    // The order of the two arguments matters: the first body must be a sheet, the second a solid.
    if (isSheet == nullptr || isSolid == nullptr || trim == nullptr || !isSheet(a.bodyHandle) || !isSolid(b.bodyHandle))
        return false;
    const bool ok = trim(a.bodyHandle, b.bodyHandle);
    if (ok) View_Regenerate();
    return ok;
}

bool Kernel_MidsurfaceTrimToSolidCmd(HWND owner)
{
    if (!Kernel_Ensure(true)) return false;
    const int32_t sheet = Dlg_SelectEntity(owner, DBT_SOLID, STR_SHEET_TO_TRIM, 0, 0, 0);
    if (sheet <= 0) return false;
    const int32_t solid = Dlg_SelectEntity(owner, DBT_SOLID, STR_SOLID_TO_TRIM_TO, 0, 0, 0);
    return solid > 0 && Kernel_MidsurfaceTrimToSolid(sheet, solid);
}

namespace {

// A solid face waiting for its opposite, with its size (the larger are paired first).
struct MidFace {
    // The id names the surface record and is compared with the answer of the opposite-face lookup;
    // the handle is what the engine calls take.
    int32_t id, handle;
    double size;
};

// The engine of the first solid face given becomes the current one.
void Midsurf_SelectEngineOfFaces(const int32_t* surfaces, int32_t count)
{
    // When no solid face is found the current engine stays as it was.
    for (int32_t i = 0; surfaces != nullptr && i < count; ++i) {
        SurfaceRecord s;
        if (IsSolidFace(surfaces[i], &s)) {
            Kernel_Select(s.engineIndex);
            break;
        }
    }
}

// The solid faces of the current engine on the first such face's body; body is that body.
std::vector<MidFace> Midsurf_FacesOfFirstBody(const int32_t* surfaces, int32_t count, int32_t engine, int32_t* body)
{
    std::vector<MidFace> kept;
    for (int32_t i = 0; surfaces != nullptr && i < count; ++i) {
        SurfaceRecord s;
        SolidRecord r;
        // The engine test stands before OwnerOf because the owner lookup is only valid for faces
        // of the current engine.
        if (!IsSolidFace(surfaces[i], &s) || s.engineIndex != engine || OwnerOf(s.faceHandle, &r) == 0) continue;
        // The first accepted face fixes the body, so the caller must pass body in as 0. Faces of
        // other bodies are left out silently: faces on bodies 7, 7 and 9 keep the first two.
        if (*body == 0) *body = r.bodyHandle;
        if (r.bodyHandle == *body) kept.push_back({surfaces[i], s.faceHandle, 0.0});
    }
    return kept;
}

// A face's size: the perimeters of its facets, or the engine's area where it has none.
void Midsurf_MeasureFaces(std::vector<MidFace>* faces, const SolidEngine* e)
{
    for (MidFace& f : *faces) {
        // The size only decides the order of pairing and never reaches the engine.
        f.size = Surf_FacetPerimeterSum(f.id);
        if (!(f.size > 0.0) && e->areaFace != nullptr) f.size = e->areaFace(f.handle, 1);
    }
}

// Largest face first, each face and the face across the thickness from it make one mid-surface;
// a face without a partner among the rest is dropped.
void Midsurf_PairOppositeFaces(std::vector<MidFace> kept, double thickness)
{
    // Takes its own copy of the faces and uses it up; the sheets are not returned here but found
    // afterwards by Midsurf_NewSheets.
    auto opposite = KernelEntry<SolidFindOppositeFaceFn>(SOLID_ORD_FIND_OPPOSITE_FACE);
    auto mid = KernelEntry<SolidCreateMidFaceFn>(SOLID_ORD_CREATE_MID_FACE);
    const int32_t total = static_cast<int32_t>(kept.size());
    Status_ShowProgress(true, total);
    // Each turn removes one or two faces, so the loop ends whatever the engine answers.
    while (!kept.empty() && opposite != nullptr && mid != nullptr) {
        // Progress counts the faces dealt with: of 10 faces, 8 remain after one pair, which shows
        // 2.
        Status_UpdateProgress(total - static_cast<int32_t>(kept.size()));
        size_t largest = 0;
        for (size_t i = 1; i < kept.size(); ++i)
            if (kept[i].size > kept[largest].size) largest = i;
        const MidFace f = kept[largest];
        const int32_t across = opposite(f.handle, thickness);
        // The list size stands for no partner. It stays when the face found was not selected, was
        // used already or is the face itself.
        size_t other = kept.size();
        for (size_t i = 0; i < kept.size(); ++i)
            if (i != largest && kept[i].id == across) other = i;
        if (other < kept.size() && mid(f.handle, kept[other].handle, 1)) {
            // The higher index goes first so that the lower one stays valid. With indexes 4 and 1,
            // erasing 1 first would move the face at 4 down to 3.
            kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(std::max(largest, other)));
            kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(std::min(largest, other)));
        } else {
            // When the engine refuses the pair only the larger face is dropped; the other stays in
            // the list and can still pair with another face.
            kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(largest));
        }
    }
    Status_ShowProgress(false, 0);
}

// The sheet bodies made since oldSolids was taken.
std::vector<int32_t> Midsurf_NewSheets(const std::vector<int32_t>& oldSolids, SolidBodyTestFn isSheet)
{
    std::vector<int32_t> sheets;
    for (int32_t id : AllIds(DBT_SOLID)) {
        SolidRecord r;
        // Without the engine's sheet test nothing counts as a new sheet and the list is empty.
        if (!IsAmong(oldSolids, id) && Kernel_ReadSolidRecord(id, &r) && isSheet != nullptr && isSheet(r.bodyHandle))
            sheets.push_back(id);
    }
    return sheets;
}

// Sheets of the same area about the same centre are one mid-surface made twice: the later ones
// are deleted. Gives the sheets kept (those the engine measures).
std::vector<int32_t> Midsurf_RemoveDuplicates(const std::vector<int32_t>& sheets, const SolidEngine* e)
{
    // What identifies a sheet for the comparison: its total face area and the centre given by the
    // engine.
    struct Measure {
        int32_t id;
        double area, centre[3];
    };
    std::vector<Measure> kept;
    for (int32_t id : sheets) {
        SolidRecord r;
        Measure m{id, 0.0, {0, 0, 0}};
        double moments[9], periphery = 0;
        // A sheet that cannot be measured is left out of the result but not deleted, so it stays
        // in the model.
        if (!Kernel_ReadSolidRecord(id, &r) || e->massProp == nullptr ||
            !e->massProp(r.bodyHandle, &m.area, m.centre, moments, &periphery))
            continue;
        // Replaces the area from the mass properties with the sum over the faces. The centre is
        // kept, while the moments and periphery are not used.
        m.area = SheetArea(r.bodyHandle);
        bool duplicate = false;
        // All four differences must be under 1e-8. Areas 12 and 12.000000001 about one centre are
        // duplicates; 12 and 12.0000001 are two sheets.
        for (const Measure& k : kept)
            duplicate = duplicate || (std::fabs(k.area - m.area) < MIDSURFACE_DUPLICATE_TOLERANCE &&
                                      std::fabs(k.centre[0] - m.centre[0]) < MIDSURFACE_DUPLICATE_TOLERANCE &&
                                      std::fabs(k.centre[1] - m.centre[1]) < MIDSURFACE_DUPLICATE_TOLERANCE &&
                                      std::fabs(k.centre[2] - m.centre[2]) < MIDSURFACE_DUPLICATE_TOLERANCE);
        // Only survivors join the list, so the first of several equal sheets is kept and the later
        // ones are compared with it.
        if (duplicate) Del_DeleteSolid(id);
        else kept.push_back(m);
    }
    std::vector<int32_t> ids;
    for (const Measure& m : kept) ids.push_back(m.id);
    return ids;
}

// Every pair of sheets imprinted on each other, so that they meet along shared edges.
void Midsurf_ImprintSheets(const std::vector<int32_t>& sheets)
{
    // Starting j after i takes each pair once and never a sheet with itself: three sheets give
    // 0-1, 0-2 and 1-2.
    for (size_t i = 0; i < sheets.size(); ++i)
        for (size_t j = i + 1; j < sheets.size(); ++j) {
            // The handles are read again for each pair, and a sheet whose record no longer reads
            // is passed over.
            SolidRecord a, b;
            if (Kernel_ReadSolidRecord(sheets[i], &a) && Kernel_ReadSolidRecord(sheets[j], &b))
                Kernel_ImprintEachOther(a.bodyHandle, b.bodyHandle);
        }
}

// The new faces of sheet bodies that the engine does not count as mid-sheet faces.
std::vector<int32_t> Midsurf_UnnecessaryFaces(const std::vector<int32_t>& oldSurfaces, int32_t engine,
                                              SolidBodyTestFn isSheet)
{
    auto midSheet = KernelEntry<SolidIsFaceMidSheetFn>(SOLID_ORD_IS_FACE_MID_SHEET);
    std::vector<int32_t> unnecessary;
    for (int32_t id : AllIds(DBT_SURFACE)) {
        SurfaceRecord s;
        SolidRecord r;
        // Surfaces that existed before the extraction are ruled out first, so the model's own
        // faces never reach the delete list. The engine is compared before OwnerOf asks it about
        // the face.
        if (IsAmong(oldSurfaces, id) || !IsSolidFace(id, &s) || s.engineIndex != engine ||
            OwnerOf(s.faceHandle, &r) == 0 || isSheet == nullptr || !isSheet(r.bodyHandle))
            continue;
        // Without the engine's mid-sheet test no face is listed and nothing is deleted later.
        if (midSheet != nullptr && !midSheet(s.faceHandle)) unnecessary.push_back(id);
    }
    return unnecessary;
}

// Removing a face can leave another removable, so the removal makes several passes.
void Midsurf_DeleteFaces(const std::vector<int32_t>& unnecessary)
{
    auto removeFace = KernelEntry<DeleteSheetFaceFn>(SOLID_ORD_DELETE_FACE_FROM_SHEET_BODY);
    for (int32_t pass = 0; pass < DELETE_PASSES && removeFace != nullptr; ++pass)
        for (int32_t id : unnecessary) {
            SurfaceRecord s;
            // The record is read again in each pass, so a face that no longer reads as a solid
            // face is skipped and the others are tried again.
            if (IsSolidFace(id, &s)) removeFace(s.faceHandle, 0);
        }
}

// The new sheets take the scale of the body they came from (the model's when that body has none,
// so that a solid read at another scale than the model's gives mid-surfaces of its own size), the
// title "Mid-Surface" and fresh facets; false when there are none.
bool Midsurf_FinishNewBodies(const std::vector<int32_t>& oldSolids, int32_t sourceBody)
{
    auto setScale = KernelEntry<SolidSetScaleFn>(SOLID_ORD_SET_SCALE);
    auto save = KernelEntry<SolidSaveBodyFn>(SOLID_ORD_SAVE_BODY);
    auto facet = KernelEntry<FacetFn>(SOLID_ORD_FACET_BODY);
    const ModelHeader* h = Db_Header();
    bool any = false;
    for (int32_t id : AllIds(DBT_SOLID)) {
        SolidRecord r;
        // Works from the list of old solids, not from the measured sheets, so a new body that
        // could not be measured is finished too.
        if (IsAmong(oldSolids, id) || !Kernel_ReadSolidRecord(id, &r)) continue;
        // Counts the body as made once its record reads, whatever the engine calls below return.
        any = true;
        double g = ModelHeader_GeomScale(h);
        auto scaleOf = KernelEntry<SolidFindScaleFn>(SOLID_ORD_FIND_SCALE);
        // A missing scale entry or a source body of 0 gives 0 here, which leaves the model's scale
        // in g.
        const double own = scaleOf != nullptr && sourceBody != 0 ? scaleOf(sourceBody, 1) : 0.0;
        if (own > 0.0 && std::isfinite(own)) g = own;
        // Set before the save and the facets, so both work on the body at its final scale. Source
        // scale 25.4 is used over a model scale of 1; if neither is usable the scale is 1.
        if (setScale != nullptr) setScale(r.bodyHandle, g > 0.0 && std::isfinite(g) ? g : 1.0);
        if (save != nullptr) save(r.bodyHandle, "Mid-Surface", 0);
        // The hatch counts are passed as an address inside the model header, found by byte offset,
        // so that offset must follow any change to the header's layout.
        if (facet != nullptr)
            facet(r.bodyHandle, ModelHeader_FacetQuality(h),
                  reinterpret_cast<const uint8_t*>(h) + MODEL_HEADER_HATCH_COUNTS);
    }
    return any;
}

// The surfaces made since oldSurfaces was taken go into the mid-surface group.
void Midsurf_GroupNewSurfaces(const std::vector<int32_t>& oldSurfaces)
{
    std::vector<int32_t> madeSurfaces;
    for (int32_t id : AllIds(DBT_SURFACE))
        if (!IsAmong(oldSurfaces, id)) madeSurfaces.push_back(id);
    // No group is written when no new surface is left.
    if (!madeSurfaces.empty()) Kernel_MidsurfaceGroup(madeSurfaces.data(), static_cast<int32_t>(madeSurfaces.size()));
}

// Automatic (a solid of the current engine, then imprint, clean-up and save) or Generate (faces
// of either engine's body, the mid-surfaces alone).
bool Extract(const int32_t* surfaces, int32_t count, double target, bool automatic)
{
    // The negated comparison also catches NaN. Only the automatic run requires a value above zero;
    // Generate just needs a finite one.
    if (automatic && (!(target > 0.0) || !std::isfinite(target))) {
        Msg_PrintId(MSGF_ERROR | MSGF_BOX, 0, MSG_THICKNESS);
        return false;
    }
    if (!std::isfinite(target)) return false;
    // Gives the wall limit a margin of 2.5 percent, so a target of 4 accepts walls up to 4.1.
    const double thickness = target * MIDSURFACE_THICKNESS_FACTOR;
    // The automatic run keeps the current engine, and faces of another engine are then filtered
    // out below.
    if (!automatic) Midsurf_SelectEngineOfFaces(surfaces, count);
    const int32_t engine = Kernel_Selected();
    const SolidEngine* e = Kernel_EngineTable(engine);
    int32_t body = 0;
    std::vector<MidFace> kept = Midsurf_FacesOfFirstBody(surfaces, count, engine, &body);
    // Also guards the steps below, which use e without testing it.
    if (kept.empty() || e == nullptr) return false;
    auto isSolid = KernelEntry<SolidBodyTestFn>(SOLID_ORD_IS_BODY_SOLID);
    // Only the automatic run insists on a solid body; Generate goes on with a body of another
    // kind.
    if (automatic && (isSolid == nullptr || !isSolid(body))) {
        Msg_PrintId(MSGF_ERROR | MSGF_BOX, 0, MSG_NOT_A_SOLID);
        return false;
    }
    Progress("Examining Surfaces...");
    Midsurf_MeasureFaces(&kept, e);
    // Both lists must be taken before the first mid-surface is made. A sheet made earlier would
    // count as old and be missed by each later step.
    const std::vector<int32_t> oldSurfaces = AllIds(DBT_SURFACE), oldSolids = AllIds(DBT_SOLID);

    Progress("Extracting Mid-Surfaces...");
    // The faces are handed over here, so kept must not be used after this call.
    Midsurf_PairOppositeFaces(std::move(kept), thickness);
    auto isSheet = KernelEntry<SolidBodyTestFn>(SOLID_ORD_IS_BODY_SHEET);
    std::vector<int32_t> sheets = Midsurf_NewSheets(oldSolids, isSheet);

    Progress("Removing Duplicates...");
    sheets = Midsurf_RemoveDuplicates(sheets, e);
    // Generate ends here: its sheets are not imprinted, cleaned up, rescaled, titled or grouped.
    if (!automatic) {
        View_Regenerate();
        return !sheets.empty();
    }

    Progress("Intersecting Mid-Surfaces...");
    // Comes before the search for unnecessary faces, which lists the surfaces afresh and so also
    // judges faces the imprint made.
    Midsurf_ImprintSheets(sheets);

    Progress("Identifying Unnecessary Mid-Surfaces...");
    const std::vector<int32_t> unnecessary = Midsurf_UnnecessaryFaces(oldSurfaces, engine, isSheet);
    Progress("Deleting Unnecessary Mid-Surfaces...");
    Midsurf_DeleteFaces(unnecessary);

    // Follows the face removal, so the saved bodies and their facets show the sheets as they
    // finally are.
    const bool any = Midsurf_FinishNewBodies(oldSolids, body);
    // Last of the steps, so that surfaces deleted on the way do not enter the group.
    Midsurf_GroupNewSurfaces(oldSurfaces);
    View_Regenerate();
    return any;
}

}  // namespace

bool Kernel_ExtractMidsurfacesOf(const int32_t* surfaces, int32_t count, double target)
{
    return Extract(surfaces, count, target, true);
}
bool Kernel_MidsurfaceGenerate(const int32_t* surfaces, int32_t count, double offset)
{
    return Extract(surfaces, count, offset, false);
}

bool Kernel_MidsurfaceGenerateCmd(HWND owner)
{
    if (!Kernel_Ensure(true)) return false;
    std::vector<int32_t> ids;
    if (!SelectSurfaces(owner, STR_SELECT_MIDSURFACE, &ids)) return false;
    double offset = 0.0;
    if (!Dlg_EnterReal(owner, STR_OFFSET_TITLE, STR_OFFSET_VALUE, &offset)) return false;
    return Kernel_MidsurfaceGenerate(ids.data(), static_cast<int32_t>(ids.size()), offset);
}

bool Kernel_ExtractMidsurfaces(HWND owner)
{
    if (!Kernel_Ensure(true)) return false;
    std::vector<int32_t> ids;
    if (!SelectSurfaces(owner, STR_SELECT_MIDSURFACE, &ids)) return false;
    double target = 0.0;
    // Asks again after the message until the value is finite and above zero; leaving the dialog
    // ends the command with nothing made.
    for (;;) {
        if (!Dlg_EnterReal(owner, STR_TARGET_TITLE, STR_TARGET_VALUE, &target)) return false;
        if (target > 0.0 && std::isfinite(target)) break;
        Msg_PrintId(MSGF_ERROR | MSGF_BOX, 0, MSG_THICKNESS);
    }
    return Kernel_ExtractMidsurfacesOf(ids.data(), static_cast<int32_t>(ids.size()), target);
}

bool Kernel_MidsurfaceAssignAttributes(const int32_t* surfaces, int32_t count, int32_t material)
{
    bool any = false;
    Status_ShowProgress(true, count);
    for (int32_t i = 0; surfaces != nullptr && i < count; ++i) {
        Status_UpdateProgress(i);
        SurfaceRecord s;
        SolidRecord r;
        if (!IsSolidFace(surfaces[i], &s)) continue;
        // Engine and entries are chosen anew for each surface, since the selection may mix faces
        // of several engines.
        Kernel_Select(s.engineIndex);
        auto thick = KernelEntry<SolidGetThickFn>(SOLID_ORD_GET_THICK);
        auto isSheet = KernelEntry<SolidBodyTestFn>(SOLID_ORD_IS_BODY_SHEET);
        if (OwnerOf(s.faceHandle, &r) == 0 || isSheet == nullptr || !isSheet(r.bodyHandle)) continue;
        double t = thick != nullptr ? thick(r.bodyHandle) : 0.0;
        // The face is asked only when the body answers exactly 0: body 0 and face 2.5 give a
        // thickness of 2.5.
        if (!(t != 0.0) && thick != nullptr) t = thick(s.faceHandle);
        // A face without a usable thickness is named in the message list and skipped; the
        // remaining ones still get their properties.
        if (!(t > 0.0) || !std::isfinite(t)) {
            Msg_PrintText(MSGF_HILITE | MSGF_NEWLINE, 0, "No Thickness Available for Surface %ld", (long)surfaces[i]);
            continue;
        }
        PropertyRecord p;
        Ent_InitRecord(DBT_PROPERTY, &p);
        p.propType = ELEM_PLATE;
        p.material = material;
        p.value[0] = t;
        // An ID is sought for each face, so two faces of equal thickness still get separate
        // properties.
        const int32_t id = Db_NextIdStep(1, DBT_PROPERTY, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
        // Until the property is stored the surface is untouched, so a failure here leaves it with
        // its former property.
        if (!Id_IsValid(id) || !Prop_Store(id, &p, false)) continue;
        // Must run before the next line overwrites the old property ID, which the count is moved
        // away from.
        Mesh_MovePropertyCount(s.meshProperty, id);
        s.meshProperty = id;
        int32_t key = surfaces[i];
        Db_Write(key, &s);
        any = true;
    }
    Status_ShowProgress(false, 0);
    View_Regenerate();
    return any;
}

bool Kernel_MidsurfaceAttributesCmd(HWND owner)
{
    if (!Kernel_Ensure(true)) return false;
    std::vector<int32_t> ids;
    if (!SelectSurfaces(owner, STR_SELECT_ATTRIBUTES, &ids)) return false;
    int32_t material = 0;
    // Without a material nothing is assigned, so no property is written with material 0.
    if (!Matl_CreateEditCmd(owner, 0, &material) || material == 0) return false;
    return Kernel_MidsurfaceAssignAttributes(ids.data(), static_cast<int32_t>(ids.size()), material);
}
