// Stitching surfaces into solids, with the clean-up that keeps a failed stitch from changing the
// model.
#include "solids/cmd/cmd_stitch.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/solid_record.h"
#include "core/records/surface_record.h"
#include "core/shell.h"
#include "editing/delete/del_delete.h"
#include "core/group_codes.h"
#include "engines/common/solid_engine.h"
#include "input/entity_dialogs.h"
#include "input/select_entities.h"
#include "solids/cmd_repair_sheet.h"
#include "solids/cmd/select_ids_cmd.h"
#include "solids/binding/engine_binding.h"
#include "solids/engine_boundary_face.h"
#include "solids/solid_cmd.h"
#include "solids/solid_cmd_helpers.h"
#include "solids/cmd/free_edges_cmd.h"
#include "solids/binding/engine_table.h"
#include "solids/solid_messages.h"
#include "views/view_redraw.h"

namespace {

enum : int32_t {
    STR_SELECT_SURFACES = 22095,
    STR_STITCH_TITLE = 22302,
    STR_GAP_TOLERANCE = 22303,
    MSG_BOUNDARY_FAILED = 11085,
    MSG_STITCH_FAILED = 11086,
    MSG_TOO_FEW = 11087,
    MSG_STITCHED_OPEN = 11088,
};

typedef bool (*StitchAllFn)(const int32_t* faces, int32_t n, uint8_t* sewn, uint8_t* mended, int32_t* count,
                            double tolerance);
typedef int32_t (*BodyUsingFn)(int32_t handle);
typedef bool (*StitchTwoFn)(int32_t a, int32_t b, int32_t* out, double tolerance);

bool HasMember(const std::vector<int32_t>& v, int32_t x)
{
    for (int32_t y : v)
        if (y == x) return true;
    return false;
}

// The free edges of one new solid take the highlight colour; then its created line and its body
// check. A body that fails its check is no solid the stitch was asked for: its line is a refusal
// of the run (the body stays for the user to mend, as an open sheet does). True when it passed.
bool ReportNewSolid(int32_t id)
{
    SolidRecord r;
    if (!Kernel_ReadSolidRecord(id, &r)) return false;
    Kernel_MarkFreeEdges(id);
    auto isSheet = KernelEntry<SolidBodyTestFn>(SOLID_ORD_IS_BODY_SHEET);
    auto check = KernelEntry<SolidCheckBodyFn>(SOLID_ORD_CHECK_BODY);
    const bool sheet = isSheet != nullptr && isSheet(r.bodyHandle);
    Msg_PrintText(MSGF_NEWLINE, 0, sheet ? "Created Sheet Solid %ld." : "Created Solid %ld.", (long)id);
    const bool passed = check != nullptr && check(r.bodyHandle);
    if (passed) Msg_PrintText(MSGF_NEWLINE, 0, "Solid %ld passes Body Checking", (long)id);
    else Msg_PrintText(MSGF_ERROR | MSGF_REFUSAL | MSGF_NEWLINE, 0, "Solid %ld failed Body Checking", (long)id);
    return passed;
}

// The first engine: every face in one call; *closed tells whether every body it made is a solid.
bool StitchAll(const std::vector<int32_t>& faces, double tolerance, const std::vector<int32_t>& before, bool* closed)
{
    auto stitch = KernelEntry<StitchAllFn>(SOLID_ORD_STITCH_SURFACES);
    uint8_t sewn = 0, mended = 0;
    int32_t regions = 0;
    if (stitch == nullptr ||
        !stitch(faces.data(), static_cast<int32_t>(faces.size()), &sewn, &mended, &regions, tolerance) || !sewn) {
        Msg_PrintId(MSGF_ERROR | MSGF_BOX, 0, MSG_STITCH_FAILED);
        return false;
    }
    // Success is told for a closed solid only: faces that sew into a sheet with free edges made
    // no solid, and that is an error (the sheet stays for the user to mend).
    auto isSheet = KernelEntry<SolidBodyTestFn>(SOLID_ORD_IS_BODY_SHEET);
    std::vector<int32_t> open;
    std::vector<int32_t> made;
    for (int32_t id : Kernel_SolidsOfEngine(Kernel_Selected())) {
        if (HasMember(before, id)) continue;
        made.push_back(id);
        SolidRecord r;
        if (Kernel_ReadSolidRecord(id, &r) && (isSheet == nullptr || isSheet(r.bodyHandle))) open.push_back(id);
    }
    // Nor is a solid that fails its body check a success: each is checked before it is told.
    auto check = KernelEntry<SolidCheckBodyFn>(SOLID_ORD_CHECK_BODY);
    bool sound = true;
    for (int32_t id : made) {
        SolidRecord r;
        if (!Kernel_ReadSolidRecord(id, &r) || check == nullptr || !check(r.bodyHandle)) sound = false;
    }
    if (open.empty() && sound) {
        Msg_PrintText(MSGF_NEWLINE, 0, "Surfaces successfully stitched.");
        if (mended) Msg_PrintText(MSGF_NEWLINE, 0, "New solid conforms to Parasolid modeling tolerances.");
    }
    Msg_PrintText(MSGF_NEWLINE, 0, "Created %ld connected region.", (long)regions);
    View_Regenerate();
    bool checked = true;
    for (int32_t id : made) checked = ReportNewSolid(id) && checked;
    for (int32_t id : open) Msg_Print(MSGF_ERROR, MSG_STITCHED_OPEN, (long)id);
    *closed = open.empty() && !made.empty() && checked;
    return true;
}

// The second engine: the first body of the list takes each later one that joins it; a body that
// joins none leaves the list. True when any pair joined; *closed whether every joined body is a
// solid.
bool StitchPairwise(const std::vector<int32_t>& faces, double tolerance, bool* closed)
{
    auto stitchTwo = KernelEntry<StitchTwoFn>(SOLID_ORD_STITCH_TWO_BODIES);
    auto bodyUsing = KernelEntry<BodyUsingFn>(SOLID_ORD_GET_BODY_USING);
    if (stitchTwo == nullptr || bodyUsing == nullptr) return false;
    std::vector<int32_t> bodies, results;
    for (int32_t f : faces) {
        SolidRecord r;
        const int32_t solid = bodyUsing(f);
        if (Kernel_ReadSolidRecord(solid, &r) && !HasMember(bodies, r.bodyHandle)) bodies.push_back(r.bodyHandle);
    }
    while (!bodies.empty()) {
        const int32_t first = bodies.front();
        bool joined = false;
        for (size_t i = 1; i < bodies.size();) {
            int32_t out = 0;
            if (stitchTwo(first, bodies[i], &out, tolerance)) {
                bodies.erase(bodies.begin() + static_cast<std::ptrdiff_t>(i));
                joined = true;
                if (!HasMember(results, first)) results.push_back(first);
            } else {
                ++i;
            }
        }
        if (!joined) bodies.erase(bodies.begin());
    }
    if (results.empty()) return false;
    // The engine keeps a joined body's handle without reporting it: saving it again brings its
    // faces and edges into the model.
    for (int32_t body : results) {
        SolidRecord r;
        if (Kernel_ReadSolidRecord(Kernel_SolidOfBody(Kernel_Selected(), body), &r)) {
            char title[SOLID_TITLE_SIZE];
            std::memcpy(title, r.title, sizeof title);
            title[sizeof title - 1] = 0;
            Kernel_SaveFacetedBody(body, title);
        }
    }
    View_Regenerate();
    auto isSheet = KernelEntry<SolidBodyTestFn>(SOLID_ORD_IS_BODY_SHEET);
    *closed = true;
    for (int32_t body : results) {
        if (!ReportNewSolid(Kernel_SolidOfBody(Kernel_Selected(), body))) *closed = false;
        if (isSheet == nullptr || isSheet(body)) *closed = false;
    }
    return true;
}

// Every face of a solid that is no sheet selected: that solid is closed already, and sewing
// copies of its faces would make a second solid on the first one's faces. Its faces are left
// out, each such solid named with their count.
void LeaveOutClosedSolids(std::vector<int32_t>* usable, BodyUsingFn bodyUsing, SolidBodyTestFn isSheet)
{
    const SolidEngine* engine = Kernel_Current();
    if (bodyUsing == nullptr || isSheet == nullptr || engine == nullptr || engine->getFaceList == nullptr) return;
    std::vector<int32_t> owners;  // solid IDs whose faces were selected
    for (int32_t id : *usable) {
        SurfaceRecord s;
        SolidRecord owner;
        if (!Kernel_ReadSurfaceRecord(id, &s) || s.kind != SURF_SOLID_FACE) continue;
        const int32_t solid = bodyUsing(s.faceHandle);
        if (Kernel_ReadSolidRecord(solid, &owner) && !isSheet(owner.bodyHandle) && !HasMember(owners, solid))
            owners.push_back(solid);
    }
    for (int32_t solid : owners) {
        SolidRecord owner;
        int32_t count = 0, *list = nullptr;
        if (!Kernel_ReadSolidRecord(solid, &owner) || !engine->getFaceList(owner.bodyHandle, &count, &list) ||
            list == nullptr)
            continue;
        bool every = count > 0;
        for (int32_t k = 0; k < count && every; k++) every = HasMember(*usable, list[k]);
        if (every) {
            std::vector<int32_t> kept;
            for (int32_t id : *usable) {
                bool faceOf = false;
                for (int32_t k = 0; k < count && !faceOf; k++) faceOf = list[k] == id;
                if (!faceOf) kept.push_back(id);
            }
            usable->swap(kept);
            Msg_PrintText(MSGF_WARNING | MSGF_NEWLINE, 0,
                          "Solid %ld is closed already: its %ld faces are left out of the stitch.", (long)solid,
                          (long)count);
        }
        if (engine->free != nullptr) engine->free(list);
    }
}

}  // namespace

bool Kernel_StitchSurfaceList(const int32_t* surfaces, int32_t count, double tolerance)
{
    if (surfaces == nullptr || count <= 0) return false;
    if (!std::isfinite(tolerance) || !(tolerance > 0.0)) tolerance = KERNEL_STITCH_TOLERANCE;
    const int32_t engine = Kernel_Selected();
    std::vector<int32_t> usable;
    for (int32_t i = 0; i < count; ++i) {
        SurfaceRecord s;
        if (!Kernel_ReadSurfaceRecord(surfaces[i], &s) || HasMember(usable, surfaces[i])) continue;
        if (s.kind == SURF_BOUNDARY || (s.kind == SURF_SOLID_FACE && s.engineIndex == engine))
            usable.push_back(surfaces[i]);
        else Msg_PrintId(MSGF_ERROR | MSGF_NEWLINE, 0, MSG_OTHER_ENGINE, (long)surfaces[i]);
    }
    const std::vector<int32_t> before = Kernel_SolidsOfEngine(engine);
    auto bodyUsing = KernelEntry<BodyUsingFn>(SOLID_ORD_GET_BODY_USING);
    auto isSheet = KernelEntry<SolidBodyTestFn>(SOLID_ORD_IS_BODY_SHEET);
    LeaveOutClosedSolids(&usable, bodyUsing, isSheet);
    // One face of a sheet may close on its own (a sphere's or a torus's): it is stitched alone.
    bool single = false;
    if (usable.size() == 1 && bodyUsing != nullptr && isSheet != nullptr) {
        SurfaceRecord s;
        SolidRecord owner;
        single = Kernel_ReadSurfaceRecord(usable[0], &s) && s.kind == SURF_SOLID_FACE &&
                 Kernel_ReadSolidRecord(bodyUsing(s.faceHandle), &owner) && isSheet(owner.bodyHandle);
    }
    if (usable.size() < 2 && !single) {
        Msg_PrintId(MSGF_ERROR | MSGF_BOX, 0, MSG_TOO_FEW);
        return false;
    }
    auto scaleOf = KernelEntry<SolidFindScaleFn>(SOLID_ORD_FIND_SCALE);
    std::vector<int32_t> faces, made, boundaries;
    bool ok = true;
    for (int32_t id : usable) {
        SurfaceRecord s;
        Kernel_ReadSurfaceRecord(id, &s);
        if (s.kind == SURF_BOUNDARY) {
            int32_t sheet = 0, face = 0;
            const int32_t solid =
                Kernel_BoundaryToFace(id, &sheet, &face) ? Kernel_SaveFacetedBody(sheet, "Boundary Face") : 0;
            if (solid == 0) {
                Msg_PrintId(MSGF_ERROR | MSGF_NEWLINE, 0, MSG_BOUNDARY_FAILED);
                ok = false;
                break;
            }
            made.push_back(solid);
            boundaries.push_back(id);
            faces.push_back(face);
            continue;
        }
        SolidRecord owner;
        const int32_t ownerId = bodyUsing != nullptr ? bodyUsing(s.faceHandle) : 0;
        if (!Kernel_ReadSolidRecord(ownerId, &owner)) continue;
        if (isSheet != nullptr && isSheet(owner.bodyHandle)) {
            faces.push_back(s.faceHandle);
            continue;
        }
        double scale = scaleOf != nullptr ? scaleOf(owner.bodyHandle, SOLID_SCALE_BODY) : 1.0;
        if (!std::isfinite(scale) || scale <= 0.0) scale = 1.0;
        int32_t solid = 0, face = 0;
        if (Kernel_FaceToSheet(s.faceHandle, scale, "Stitching Body", &solid, &face)) made.push_back(solid);
        if (face != 0) faces.push_back(face);
    }
    const size_t least = single ? 1 : 2;
    if (ok) ok = faces.size() >= least;
    bool closed = false;
    if (ok) {
        ok = engine == 0 ? StitchAll(faces, tolerance, before, &closed) : StitchPairwise(faces, tolerance, &closed);
        if (!ok && engine != 0) Msg_PrintId(MSGF_ERROR | MSGF_BOX, 0, MSG_STITCH_FAILED);
    } else if (faces.size() < least && !made.empty()) {
        Msg_PrintId(MSGF_ERROR | MSGF_BOX, 0, MSG_STITCH_FAILED);
    }
    if (!ok) {
        // Nothing was sewn: the sheets made here go again and the boundary surfaces stay.
        Kernel_DeleteSolids(made);
        View_Regenerate();
        return false;
    }
    for (int32_t id : boundaries) Del_DeleteSelected(DBT_SURFACE, 0, 0, id, false, false);
    // Faces sewn into a sheet that does not close, or into a body that fails its check, made no
    // solid: the body stays for the user to mend, and the stitch is no success.
    return closed;
}

bool Kernel_StitchCmd(HWND owner, const int32_t* surfaces, int32_t count)
{
    if (!Kernel_Ensure(true)) return false;
    if (surfaces != nullptr) return Kernel_StitchSurfaceList(surfaces, count, KERNEL_STITCH_TOLERANCE);
    std::vector<int32_t> ids;
    if (!Kernel_SelectIds(owner, DBT_SURFACE, STR_SELECT_SURFACES, &ids)) return false;
    if (ids.empty()) return false;
    double tolerance = KERNEL_STITCH_TOLERANCE;
    if (Kernel_Selected() == 0) {
        if (!Dlg_EnterReal(owner, STR_STITCH_TITLE, STR_GAP_TOLERANCE, &tolerance)) return false;
        if (!std::isfinite(tolerance) || !(tolerance > 0.0)) tolerance = KERNEL_STITCH_TOLERANCE;
    }
    return Kernel_StitchSurfaceList(ids.data(), static_cast<int32_t>(ids.size()), tolerance);
}
