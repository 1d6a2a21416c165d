// Cleanup, Slice Along Face, Embed and Embed Face: the repair and division commands that work on
// a body in place through its own engine.
#include "solids/cmd/cmd_repair_ops.h"

#include <cmath>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/solid_record.h"
#include "core/records/surface_record.h"
#include "core/shell.h"
#include "core/group_codes.h"
#include "engines/common/solid_engine.h"
#include "geometry/surf_definition.h"
#include "input/dialog_runner.h"
#include "input/entity_dialogs.h"
#include "input/select_entities.h"
#include "input/vector_dialog.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "solids/cmd/cmd_repair.h"
#include "solids/cmd_repair_sheet.h"
#include "solids/cmd/select_ids_cmd.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/solid_bodies.h"
#include "solids/binding/engine_table.h"
#include "solids/solid_messages.h"
#include "views/view_redraw.h"
#include "views/view_temp_draw.h"

namespace {

enum : int32_t {
    IDD_CLEANUP = 406,
    IDD_EMBED_FACE = 407,
    IDC_REDUNDANT = 13001,
    IDC_SLIVERS = 13002,
    IDC_CHECK = 13003,
    IDC_AUTOMATIC = 14001,
    IDC_OUTLINE = 14101,
    IDC_ALL_CURVES = 14102,
    STR_BASE_SOLID = 25015,
    STR_EMBED_SOLID = 25016,
    STR_EMBED_DIRECTION = 25018,
    STR_FACE_TO_EMBED = 25019,
    STR_SLICE_WITH = 25020,
    STR_SELECT_CLEANUP = 25021,
    MSG_CHECK_PASSED = 22560,
    MSG_CHECK_FAILED = 22561,
    MSG_SAME_SOLID = 13026,
    BOOLEAN_EMBED = 4,
};

typedef bool (*BodyFn)(int32_t body);
typedef bool (*CutWithFaceFn)(int32_t body, int32_t face);
typedef bool (*BooleanFn)(int32_t base, int32_t tool, int32_t operation);
typedef bool (*FaceSplitFn)(int32_t face, const double dir[3], double dist, int32_t allCurves, int32_t mode);
typedef bool (*BoxFn)(int32_t body, double* box);
typedef int32_t (*BodyUsingFn)(int32_t handle);

CleanupOptions s_cleanup = {1, 1, 0, 0};
EmbedFaceOptions s_embed = {1, {0, 0, 0}, EMBED_AUTOMATIC, 0};

// The solid of a solid face's surface, its engine made current; 0 when none.
int32_t SolidOfSurface(int32_t surface, SurfaceRecord* s, SolidRecord* r)
{
    if (!Kernel_ReadSurfaceRecord(surface, s) || s->kind != SURF_SOLID_FACE) return 0;
    Kernel_Select(s->engineIndex);
    auto bodyUsing = KernelEntry<BodyUsingFn>(SOLID_ORD_GET_BODY_USING);
    const int32_t solid = bodyUsing != nullptr ? bodyUsing(s->faceHandle) : 0;
    return Kernel_ReadSolidRecord(solid, r) ? solid : 0;
}

}  // namespace

CleanupOptions* Kernel_CleanupOptions() { return &s_cleanup; }

bool Kernel_CleanupSolids(const int32_t* solids, int32_t count, const CleanupOptions& o, double sliverTolerance)
{
    bool changed = false;
    for (int32_t i = 0; solids != nullptr && i < count; ++i) {
        SolidRecord r;
        if (!Kernel_ReadSolidRecord(solids[i], &r) || r.bodyHandle == 0) continue;
        Kernel_Select(r.engineIndex);
        if (o.removeRedundant) {
            auto clean = KernelEntry<BodyFn>(SOLID_ORD_CLEANUP_BODY);
            if (clean != nullptr && clean(r.bodyHandle)) {
                changed = true;
                Kernel_FacetBody(Kernel_Selected(), r.bodyHandle);
            }
        }
        if (o.removeSlivers && o.sliverAvailable && r.engineIndex == 0) {
            // Positive: that tolerance; negative: the body's default; 0: asked for.
            const bool restitched = sliverTolerance > 0.0 ? Kernel_RestitchBodyWith(solids[i], sliverTolerance)
                                    : sliverTolerance < 0.0
                                        ? Kernel_RestitchBodyWith(solids[i], Kernel_RestitchTolerance(r.bodyHandle))
                                        : Kernel_RestitchBody(solids[i]);
            changed = restitched || changed;
            if (restitched) continue;  // the original solid is gone
        }
        if (o.checkGeometry) {
            auto check = KernelEntry<BodyFn>(SOLID_ORD_CHECK_BODY);
            const bool passed = check != nullptr && check(r.bodyHandle);
            Msg_PrintId(MSGF_NEWLINE, 0, passed ? MSG_CHECK_PASSED : MSG_CHECK_FAILED, Shell_EntityTypeName(DBT_SOLID),
                        (long)solids[i]);
        }
    }
    if (changed) View_Regenerate();
    return changed;
}

intptr_t Kernel_CleanupDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        Win_CheckDlgButton(dlg, IDC_REDUNDANT, s_cleanup.removeRedundant != 0);
        Win_CheckDlgButton(dlg, IDC_SLIVERS, s_cleanup.removeSlivers != 0 && s_cleanup.sliverAvailable != 0);
        Win_CheckDlgButton(dlg, IDC_CHECK, s_cleanup.checkGeometry != 0);
        Win_EnableWindow(Win_GetDlgItem(dlg, IDC_SLIVERS), s_cleanup.sliverAvailable != 0);
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, 0);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            s_cleanup.removeRedundant = Win_IsChecked(dlg, IDC_REDUNDANT) ? 1 : 0;
            s_cleanup.removeSlivers = Win_IsChecked(dlg, IDC_SLIVERS) ? 1 : 0;
            s_cleanup.checkGeometry = Win_IsChecked(dlg, IDC_CHECK) ? 1 : 0;
        }
        if (id == IDOK || id == IDCANCEL) Win_EndDialog(dlg, id);
        return 1;
    }
    default: return 0;
    }
}

bool Kernel_CleanupCmd(HWND owner)
{
    if (!Kernel_Ensure(true)) return false;
    std::vector<int32_t> ids;
    if (!Kernel_SelectIds(owner, DBT_SOLID, STR_SELECT_CLEANUP, &ids)) return false;
    // Sliver removal re-stitches through the first engine only.
    for (int32_t id : ids) {
        SolidRecord r;
        if (Kernel_ReadSolidRecord(id, &r) && r.engineIndex != 0) {
            s_cleanup.sliverAvailable = 0;
            s_cleanup.removeSlivers = 0;
        }
    }
    if (Dlg_ModalParam(owner, IDD_CLEANUP, Kernel_CleanupDlgProc, 0) != IDOK) return false;
    return Kernel_CleanupSolids(ids.data(), static_cast<int32_t>(ids.size()), s_cleanup, 0.0);
}

bool Kernel_SliceAlongFace(int32_t surface)
{
    SurfaceRecord s;
    SolidRecord r;
    if (SolidOfSurface(surface, &s, &r) == 0) return false;
    auto cut = KernelEntry<CutWithFaceFn>(SOLID_ORD_CUT_SOLID_WITH_FACE);
    return cut != nullptr && cut(r.bodyHandle, s.faceHandle);
}

bool Kernel_SliceAlongFaceCmd(HWND owner)
{
    if (!Kernel_Ensure(true)) return false;
    const int32_t surface = Dlg_SelectEntity(owner, DBT_SURFACE, STR_SLICE_WITH, 0, 0, 0);
    return surface > 0 && Kernel_SliceAlongFace(surface);
}

bool Kernel_EmbedSolid(int32_t base, int32_t tool)
{
    SolidRecord b, t;
    if (base == tool) {
        Msg_PrintId(MSGF_ERROR | MSGF_BOX, 0, MSG_SAME_SOLID);
        return false;
    }
    // Bodies of two engines cannot meet in one operation.
    if (!Kernel_ReadSolidRecord(base, &b) || !Kernel_ReadSolidRecord(tool, &t) || b.engineIndex != t.engineIndex)
        return false;
    Kernel_Select(b.engineIndex);
    auto op = KernelEntry<BooleanFn>(SOLID_ORD_BOOLEAN);
    if (op == nullptr || !op(b.bodyHandle, t.bodyHandle, BOOLEAN_EMBED)) return false;
    View_Regenerate();
    return true;
}

bool Kernel_EmbedCmd(HWND owner)
{
    if (!Kernel_Ensure(true)) return false;
    for (;;) {
        const int32_t base = Dlg_SelectEntity(owner, DBT_SOLID, STR_BASE_SOLID, 0, 0, 0);
        if (base <= 0) return false;
        const int32_t tool = Dlg_SelectEntity(owner, DBT_SOLID, STR_EMBED_SOLID, 0, 0, 0);
        if (tool <= 0) return false;
        if (base == tool) {
            Msg_PrintId(MSGF_ERROR | MSGF_BOX, 0, MSG_SAME_SOLID);
            continue;
        }
        return Kernel_EmbedSolid(base, tool);
    }
}

bool Kernel_EmbedFace(int32_t surface, const double direction[3], double distance, int32_t curves, int32_t method)
{
    SurfaceRecord s;
    SolidRecord r;
    if (SolidOfSurface(surface, &s, &r) == 0 || !std::isfinite(distance) || distance == 0.0) return false;
    auto split = KernelEntry<FaceSplitFn>(SOLID_ORD_FACE_SPLIT);
    if (split == nullptr || !split(s.faceHandle, direction, distance, curves, method)) return false;
    View_Regenerate();
    return true;
}

intptr_t Kernel_EmbedFaceDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        const int32_t method = s_embed.method >= EMBED_AUTOMATIC && s_embed.method <= EMBED_OFFSET ? s_embed.method : 0;
        Win_CheckDlgButton(dlg, IDC_AUTOMATIC + method, 1);
        Win_CheckDlgButton(dlg, s_embed.curves != 0 ? IDC_ALL_CURVES : IDC_OUTLINE, 1);
        Win_EnableWindow(Win_GetDlgItem(dlg, IDC_AUTOMATIC), s_embed.planar != 0);
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, 0);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            for (int32_t k = EMBED_AUTOMATIC; k <= EMBED_OFFSET; ++k)
                if (Win_IsChecked(dlg, IDC_AUTOMATIC + k)) s_embed.method = k;
            s_embed.curves = Win_IsChecked(dlg, IDC_ALL_CURVES) ? 1 : 0;
        }
        if (id == IDOK || id == IDCANCEL) Win_EndDialog(dlg, id);
        return 1;
    }
    default: return 0;
    }
}

bool Kernel_EmbedFaceCmd(HWND owner)
{
    if (!Kernel_Ensure(true)) return false;
    const int32_t surface = Dlg_SelectEntity(owner, DBT_SURFACE, STR_FACE_TO_EMBED, 0, 0, 0);
    SurfaceRecord s;
    SolidRecord r;
    if (surface <= 0 || SolidOfSurface(surface, &s, &r) == 0) return false;
    const SolidEngine* e = Kernel_EngineTable(s.engineIndex);
    double planeNormal[3];
    s_embed.planar = e != nullptr && e->faceIsPlanar != nullptr && e->faceIsPlanar(s.faceHandle, planeNormal) ? 1 : 0;
    if (!s_embed.planar) s_embed.method = EMBED_OFFSET;
    if (Dlg_ModalParam(owner, IDD_EMBED_FACE, Kernel_EmbedFaceDlgProc, 0) != IDOK) return false;
    // The reversed face normal at the middle of the face; (1, 0, 0) when it cannot be had.
    double point[3] = {0, 0, 0}, dir[3] = {1, 0, 0}, u = 0.5, v = 0.5, n[3];
    if (Surf_EvalPoint(surface, true, 0.5, 0.5, point) && e != nullptr && e->xyzToUV != nullptr &&
        e->evalFaceNormal != nullptr && e->xyzToUV(s.faceHandle, point, &u, &v) &&
        e->evalFaceNormal(s.faceHandle, u, v, n))
        dir[0] = -n[0], dir[1] = -n[1], dir[2] = -n[2];
    double distance = 0.0;
    if (s_embed.method == EMBED_OFFSET) {
        View_SetXorOverlay(true, true, false, point, dir);
        const bool ok = Dlg_EnterReal(owner, STR_OFFSET_TITLE, STR_OFFSET_VALUE, &distance);
        View_SetXorOverlay(false, true, false, point, dir);
        if (!ok) return false;
    } else if (s_embed.method == EMBED_DIRECTION) {
        double length = 1.0;
        if (!Dlg_DefineVector(owner, STR_EMBED_DIRECTION, false, &length, point, dir)) return false;
        distance = length;
    } else {
        auto box = KernelEntry<BoxFn>(SOLID_ORD_BODY_BOX);
        auto scaleOf = KernelEntry<SolidFindScaleFn>(SOLID_ORD_FIND_SCALE);
        double b[6];
        if (box == nullptr || !box(r.bodyHandle, b)) return false;
        const double scale = scaleOf != nullptr ? scaleOf(r.bodyHandle, SOLID_SCALE_BODY) : 1.0;
        distance =
            std::hypot(b[3] - b[0], b[4] - b[1], b[5] - b[2]) * (std::isfinite(scale) && scale > 0 ? scale : 1.0);
    }
    const double len = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
    if (!(len > 0.0)) return false;
    for (double& c : dir) c /= len;
    return Kernel_EmbedFace(surface, dir, distance, s_embed.curves, s_embed.method);
}
