// The curve-from-surface commands: each picks its body, selects the body's engine, calls the
// engine with the Update Surfaces switch and regenerates the view after a success.
#include "solids/cmd/cmd_surface_curves.h"

#include <cmath>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"
#include "core/records/solid_record.h"
#include "core/records/surface_record.h"
#include "core/shell.h"
#include "core/group_codes.h"
#include "engines/common/solid_engine.h"
#include "geometry/curve_eval.h"
#include "geometry/surf_definition.h"
#include "input/dialog_runner.h"
#include "input/entity_dialogs.h"
#include "input/locate_dialog.h"
#include "input/pick_solid_filter.h"
#include "input/plane_dialog.h"
#include "input/select_entities.h"
#include "input/vector_dialog.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "solids/cmd_repair_sheet.h"
#include "solids/cmd/select_ids_cmd.h"
#include "solids/binding/engine_binding.h"
#include "geometry/construction_layer.h"
#include "solids/selection_args.h"
#include "solids/solid_cmd_helpers.h"
#include "solids/binding/engine_table.h"
#include "solids/solid_messages.h"
#include "views/view_redraw.h"
#include "views/view_temp_draw.h"

namespace {

// Lets the user derive curves from solid bodies by intersecting, projecting, tracing constant
// parameters, slicing or trimming. A command ensures the engine, collects picks and dialog
// answers, and hands plain IDs to a worker that can also be called without a window. The worker
// reads the records, selects the engine they name, looks up the engine entry by ordinal and passes
// the outcome through Changed. That order matters, because the lookup takes no engine argument.
// The Update Surfaces switch is shared by these workers and decides whether bodies are changed in
// place or wire bodies are made.
enum : int32_t {
    IDD_PARAMETRIC = 330,
    IDC_U = 14001,
    IDC_V = 14002,
    MSG_NOT_FOR_SECOND = 11100,
    MSG_SELF_INTERSECT = 10986,
    STR_FIRST_BODY = 21993,
    STR_SECOND_BODY = 21994,
    STR_PROJECT_ONTO = 22024,
    STR_CURVES_TO_PROJECT = 21999,
    STR_PROJECT_VECTOR = 22000,
    STR_PARAMETRIC_SURFACE = 22036,
    STR_PARAMETRIC_LOCATION = 22037,
    STR_SLICE_BODY = 22025,
    STR_CUTTING_PLANE = 22094,
    STR_TRIM_SURFACE = 25022,
    STR_TRIM_CURVES = 25023,
    ENGINE_SECOND = 1,
};

typedef bool (*IntersectFn)(int32_t a, int32_t b, int32_t reserved, uint8_t inPlace);
typedef bool (*ProjectFn)(const int32_t* curves, int32_t body, int32_t count, uint8_t inPlace, uint8_t alongVector,
                          const double vec[3]);
typedef bool (*ConstantParamFn)(int32_t face, uint8_t doU, uint8_t doV, double u, double v, uint8_t inPlace);
typedef bool (*CutSolidFn)(int32_t body, const double point[3], const double normal[3], const double axis[3],
                           double size);
// Fills six doubles, so the caller must supply room for them; the trim code below takes
// differences of elements 3 to 5 and 0 to 2 as the extents in x, y and z.
typedef bool (*BoxFn)(int32_t body, double* box);
typedef int32_t (*BodyUsingFn)(int32_t handle);
// Differs from CutSolidFn in its last argument: the in-place flag stands where the other takes the
// size of the cutting plane.
typedef bool (*CutSurfaceFn)(int32_t body, const double point[3], const double normal[3], const double* axis,
                             uint8_t inPlace);

// Carries the choice from the dialog procedure to Kernel_ParametricCurveCmd, which reads it once
// the dialog has ended with OK. It is static, so V keeps its last value between runs, while the
// command sets U again each time.
struct ParametricOptions {
    uint8_t u, v;
};
ParametricOptions s_parametric = {1, 0};
void (*s_switchHook)() = nullptr;  // the shell redraws the toolbar page showing the switch

uint8_t InPlace() { return Kernel_UpdateSurfaces() ? 1 : 0; }
// After a success: with the switch off the engine made wire bodies, whose edges become program
// curves (and the wire solids go); then the views are rebuilt.
bool Changed(bool ok)
{
    // A failed call neither converts edges nor redraws, so callers can wrap an engine call
    // directly and return the answer.
    if (!ok) return false;
    // Must come before the redraw, or the view would be rebuilt without the new program curves.
    if (!Kernel_UpdateSurfaces()) Kernel_ConvertWireEdges();
    View_Regenerate();
    return true;
}
// Gives a factor that callers can use unchecked: a missing engine entry or an infinite, NaN, zero
// or negative answer becomes 1.0.
double ScaleOfBody(int32_t body)
{
    auto scaleOf = KernelEntry<SolidFindScaleFn>(SOLID_ORD_FIND_SCALE);
    const double s = scaleOf != nullptr ? scaleOf(body, SOLID_SCALE_BODY) : 1.0;
    return std::isfinite(s) && s > 0.0 ? s : 1.0;
}

}  // namespace

// Flips the switch. The second engine is refused before Kernel_Ensure is reached, so the switch
// keeps its value there.
void Kernel_UpdateSurfacesCmd()
{
    if (Kernel_Selected() == ENGINE_SECOND) {
        Msg_PrintId(MSGF_ERROR | MSGF_BOX, 0, MSG_NOT_FOR_SECOND);
        return;
    }
    if (!Kernel_Ensure(true)) return;
    Kernel_SetUpdateSurfaces(!Kernel_UpdateSurfaces());
    // Runs after the switch has changed, so a hook that reads the switch sees the new value.
    if (s_switchHook != nullptr) s_switchHook();
}

// Holds one hook: a later call replaces the earlier one, and null turns the notice off.
void Kernel_SetUpdateSurfacesHook(void (*hook)()) { s_switchHook = hook; }

// Shows the switch as on whenever the second engine is selected, whatever value is stored; the
// command above refuses to change it there.
bool Kernel_UpdateSurfacesChecked() { return Kernel_UpdateSurfaces() || Kernel_Selected() == ENGINE_SECOND; }

// Only the identical ID gets a message. An unreadable solid or two bodies of different engines
// answer false silently, since one engine call cannot take handles from both.
bool Kernel_IntersectSolids(int32_t first, int32_t second)
{
    SolidRecord a, b;
    if (first == second) {
        Msg_PrintId(MSGF_ERROR | MSGF_BOX, 0, MSG_SELF_INTERSECT);
        return false;
    }
    if (!Kernel_ReadSolidRecord(first, &a) || !Kernel_ReadSolidRecord(second, &b) || a.engineIndex != b.engineIndex)
        return false;
    Kernel_Select(a.engineIndex);
    // With the switch on, the two bodies are imprinted on each other and Changed skips the wire
    // conversion; otherwise the engine entry makes separate curves.
    if (InPlace()) return Changed(Kernel_ImprintEachOther(a.bodyHandle, b.bodyHandle));
    auto intersect = KernelEntry<IntersectFn>(SOLID_ORD_FIND_FACE_FACE_INTERSECTION_CURVES);
    // The two zeros are the reserved argument and the in-place flag, which is known to be off
    // here.
    return Changed(intersect != nullptr && intersect(a.bodyHandle, b.bodyHandle, 0, 0));
}

bool Kernel_IntersectSurfacesCmd(HWND owner)
{
    if (!Kernel_Ensure(true)) return false;
    Pick_SetSolidFilter(false);
    const int32_t first = Dlg_SelectEntity(owner, DBT_SOLID, STR_FIRST_BODY, 0, 0, 0);
    if (first <= 0) return false;
    // Repeats only when the first body is picked again, so the user keeps the first pick;
    // cancelling the second pick ends the command.
    for (;;) {
        const int32_t second = Dlg_SelectEntity(owner, DBT_SOLID, STR_SECOND_BODY, 0, 0, 0);
        if (second <= 0) return false;
        if (second == first) {
            Msg_PrintId(MSGF_ERROR | MSGF_BOX, 0, MSG_SELF_INTERSECT);
            continue;
        }
        return Kernel_IntersectSolids(first, second);
    }
}

// Turns the curves into engine handles, projects them in one call and removes the helpers again.
// vec is read only when alongVector is true, so it may be null otherwise.
bool Kernel_ProjectCurves(int32_t solid, const int32_t* curves, int32_t count, bool alongVector, const double vec[3])
{
    SolidRecord r;
    if (!Kernel_ReadSolidRecord(solid, &r) || curves == nullptr || count <= 0) return false;
    if (!alongVector && r.engineIndex == ENGINE_SECOND) {
        Msg_PrintId(MSGF_ERROR | MSGF_BOX, 0, MSG_NOT_FOR_SECOND);
        return false;
    }
    Kernel_Select(r.engineIndex);
    const double scale = ScaleOfBody(r.bodyHandle);
    auto del = KernelEntry<SolidDeleteEntityFn>(SOLID_ORD_DELETE_ENTITY);
    // handles goes to the engine; temporary is the subset created here. With one solid edge and
    // two lines that convert, handles has three entries and temporary two.
    std::vector<int32_t> handles, temporary;
    for (int32_t i = 0; i < count; ++i) {
        CurveRecord c;
        BsplineRecord b;
        // A curve that cannot be read is passed over and the others are still projected.
        if (!Curve_ReadById(curves[i], &c, &b)) continue;
        if (c.kind == CURVE_SOLID_EDGE) {
            // The curve's own engine is the one its edge handle means something to.
            if (c.engineIndex != r.engineIndex) {
                Msg_PrintId(MSGF_ERROR | MSGF_NEWLINE, 0, MSG_MIXED_ENGINES, Shell_EntityTypeName(DBT_CURVE),
                            (long)curves[i]);
                continue;
            }
            // An edge already has an engine handle. It belongs to its body, so it must not enter
            // temporary, or the clean-up would delete it.
            handles.push_back(c.edgeHandle);
            continue;
        }
        double t0 = 0, t1 = 1;
        int32_t h = 0;
        if (Kernel_CurveToBSpline(&c, &b, &t0, &t1, scale, &h) && h != 0) {
            handles.push_back(h);
            temporary.push_back(h);
        }
    }
    // Stays false when no curve gave a handle, so the engine is not called with an empty list.
    bool ok = false;
    if (!handles.empty()) {
        auto project = KernelEntry<ProjectFn>(SOLID_ORD_PROJECT_CURVES_ONTO_FACE);
        // Fills the direction argument when no vector is used; the flag passed before it is then
        // 0.
        const double none[3] = {0, 0, 1};
        ok = project != nullptr && project(handles.data(), r.bodyHandle, static_cast<int32_t>(handles.size()),
                                           InPlace(), alongVector ? 1 : 0, alongVector ? vec : none);
    }
    // Runs after failure as well as success, so helper curves do not stay behind in the engine.
    for (int32_t h : temporary)
        if (del != nullptr) del(h);
    // Layers are touched only after a successful projection; a failed one leaves the source curves
    // where they are.
    if (ok)
        for (int32_t i = 0; i < count; ++i) Kernel_SetCurveLayer(curves[i], true);
    return Changed(ok);
}

bool Kernel_ProjectCurvesCmd(HWND owner, bool normal)
{
    // Tests the selected engine to refuse early. Kernel_ProjectCurves tests again with the engine
    // of the picked body, which may be a different one.
    if (normal && Kernel_Selected() == ENGINE_SECOND) {
        Msg_PrintId(MSGF_ERROR | MSGF_BOX, 0, MSG_NOT_FOR_SECOND);
        return false;
    }
    if (!Kernel_Ensure(true)) return false;
    Pick_SetSolidFilter(false);
    const int32_t solid = Dlg_SelectEntity(owner, DBT_SOLID, STR_PROJECT_ONTO, 0, 0, 0);
    if (solid <= 0) return false;
    if (Dlg_SelectEntities(owner, SEL_MODE_IDS_GROUPS, GRULE_NONE, SOLIDS_CATEGORY_PLAIN, DBT_CURVE,
                           STR_CURVES_TO_PROJECT, DBT_ID_RANGES, SOLIDS_SELECTION_LIST, 1, DBT_ID_BITS,
                           SOLIDS_SELECTION_LIST, 1, 1) <= 0)
        return false;
    const std::vector<int32_t> ids = Kernel_SelectedIds(DBT_CURVE);
    if (ids.empty()) return false;
    // Only the direction is passed on; base and length just give the vector dialog somewhere to
    // write. For a normal projection vec keeps its default and is not used.
    double vec[3] = {0, 0, 1}, base[3] = {0, 0, 0}, length = 1.0;
    if (!normal && !Dlg_DefineVector(owner, STR_PROJECT_VECTOR, false, &length, base, vec)) return false;
    return Kernel_ProjectCurves(solid, ids.data(), static_cast<int32_t>(ids.size()), !normal, vec);
}

// u and v are parameters of the face itself, as xyzToUV returns them, not model coordinates. Both
// are passed every time, and the two flags tell the engine which curves to make.
bool Kernel_ParametricCurve(int32_t surface, bool doU, bool doV, double u, double v)
{
    SurfaceRecord s;
    if (!Kernel_ReadSurfaceRecord(surface, &s)) return false;
    if (s.kind != SURF_SOLID_FACE) {
        Msg_PrintId(MSGF_ERROR | MSGF_BOX, 0, MSG_NOT_SOLID_FACE);
        return false;
    }
    // Nothing was asked for, so it ends without a message; the dialog refuses this case with one
    // before it gets here.
    if (!doU && !doV) return false;
    Kernel_Select(s.engineIndex);
    auto make = KernelEntry<ConstantParamFn>(SOLID_ORD_MAKE_CONSTANT_PARAMETER_CURVE);
    return Changed(make != nullptr && make(s.faceHandle, doU ? 1 : 0, doV ? 1 : 0, u, v, InPlace()));
}

intptr_t Kernel_ParametricCurveDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        Win_CheckDlgButton(dlg, IDC_U, s_parametric.u != 0);
        // U takes precedence when the dialog opens: stored values 1 and 1 tick U only, 0 and 1
        // tick V.
        Win_CheckDlgButton(dlg, IDC_V, s_parametric.u == 0 && s_parametric.v != 0);
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, 0);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            const bool u = Win_IsDlgButtonChecked(dlg, IDC_U) != 0, v = Win_IsDlgButtonChecked(dlg, IDC_V) != 0;
            if (!u && !v) {
                Msg_PrintId(MSGF_ERROR | MSGF_BOX, 0, MSG_SELECT_OPTION);
                return 1;  // the dialog stays open
            }
            // Stored on OK only, so Cancel leaves the remembered choice alone.
            s_parametric.u = u ? 1 : 0;
            s_parametric.v = v ? 1 : 0;
        }
        // The ID becomes the dialog's result, which the command compares with IDOK.
        if (id == IDOK || id == IDCANCEL) Win_EndDialog(dlg, id);
        return 1;
    }
    default: return 0;
    }
}

bool Kernel_ParametricCurveCmd(HWND owner)
{
    if (!Kernel_Ensure(true)) return false;
    Pick_SetSolidFilter(false);
    const int32_t surface = Dlg_SelectEntity(owner, DBT_SURFACE, STR_PARAMETRIC_SURFACE, 0, 0, 0);
    SurfaceRecord s;
    if (surface <= 0 || !Kernel_ReadSurfaceRecord(surface, &s)) return false;
    if (s.kind != SURF_SOLID_FACE) {
        Msg_PrintId(MSGF_ERROR | MSGF_BOX, 0, MSG_NOT_SOLID_FACE);
        return false;
    }
    // Needed before the engine calls below, which use the face handle ahead of the worker's own
    // selection.
    Kernel_Select(s.engineIndex);
    const SolidEngine* e = Kernel_EngineTable(s.engineIndex);
    // The U direction from the middle of the face, shown while the user places the curve.
    double mid[3] = {0, 0, 0}, u = 0.5, v = 0.5, du[3] = {1, 0, 0}, dv[3];
    // Each step feeds the next: the middle point gives u and v, and these give the tangents. If an
    // earlier step fails, du keeps its default X direction and the arrow is still shown. dv is
    // only there because the call needs it.
    if (Surf_EvalPoint(surface, true, 0.5, 0.5, mid) && e != nullptr && e->xyzToUV != nullptr &&
        e->evalFaceTangents != nullptr && e->xyzToUV(s.faceHandle, mid, &u, &v) &&
        e->evalFaceTangents(s.faceHandle, u, v, du, dv)) {
        const double len = std::sqrt(du[0] * du[0] + du[1] * du[1] + du[2] * du[2]);
        // A zero tangent, as at a degenerate spot of the face, is left alone instead of being
        // divided by zero.
        if (len > 0.0)
            for (double& c : du) c /= len;
    }
    View_SetXorOverlay(true, true, false, mid, du);
    bool ok = false;
    ModelHeader* h = Db_Header();
    double p[3] = {h->lastPosition[0], h->lastPosition[1], h->lastPosition[2]};
    int32_t pointId = 0;
    s_parametric.u = 1;
    // The located point replaces the u and v of the face's middle. The dialog opens only once that
    // point has been mapped to the face, so an OK always has usable parameters behind it.
    if (Dlg_Locate(owner, 0, STR_PARAMETRIC_LOCATION, &p[0], &p[1], &p[2], &pointId) && e != nullptr &&
        e->xyzToUV != nullptr && e->xyzToUV(s.faceHandle, p, &u, &v) &&
        Dlg_ModalParam(owner, IDD_PARAMETRIC, Kernel_ParametricCurveDlgProc, 0) == IDOK)
        ok = Kernel_ParametricCurve(surface, s_parametric.u != 0, s_parametric.v != 0, u, v);
    // Every path after the overlay was turned on comes through here, with mid and du unchanged. An
    // early return added in between would leave the arrow on the screen.
    View_SetXorOverlay(false, true, false, mid, du);
    return ok;
}

// Cuts the whole body that the ID names, not a single face, and selects that body's engine first.
bool Kernel_SliceSurface(int32_t solid, const double origin[3], const double normal[3], const double axis[3])
{
    SolidRecord r;
    if (!Kernel_ReadSolidRecord(solid, &r)) return false;
    Kernel_Select(r.engineIndex);
    auto cut = KernelEntry<CutSurfaceFn>(SOLID_ORD_CUT_SURFACE_WITH_PLANE);
    return Changed(cut != nullptr && cut(r.bodyHandle, origin, normal, axis, InPlace()));
}

bool Kernel_SliceSurfaceCmd(HWND owner)
{
    if (!Kernel_Ensure(true)) return false;
    Pick_SetSolidFilter(false);
    const int32_t solid = Dlg_SelectEntity(owner, DBT_SOLID, STR_SLICE_BODY, 0, 0, 0);
    if (solid <= 0) return false;
    double origin[3] = {0, 0, 0}, normal[3] = {0, 0, 1}, axis[3] = {1, 0, 0};
    if (!Dlg_DefinePlane(owner, STR_CUTTING_PLANE, origin, normal, axis)) return false;
    return Kernel_SliceSurface(solid, origin, normal, axis);
}

namespace {

// Treats an ID of zero or less as no point, so an edge lacking an end makes StraightEnds answer
// false.
bool ReadPoint(int32_t id, double out[3])
{
    PointRecord p;
    int32_t key = id;
    if (id <= 0 || !Db_Read(key, &p)) return false;
    out[0] = p.x, out[1] = p.y, out[2] = p.z;
    return true;
}

// The end points of a line, or of a solid edge of the current engine whose both ends are known.
bool StraightEnds(const CurveRecord& c, double p1[3], double p2[3])
{
    if (c.kind == CURVE_LINE) return ReadPoint(c.point[0], p1) && ReadPoint(c.point[1], p2);
    if (c.kind != CURVE_SOLID_EDGE || !Kernel_IsCurrent(c.engineIndex)) return false;
    const SolidEngine* e = Kernel_EngineTable(c.engineIndex);
    // Receives point IDs, not coordinates; ReadPoint looks them up in the database.
    int32_t ends[2] = {0, 0};
    return e != nullptr && e->getCurveEndpoints != nullptr && e->getCurveEndpoints(c.edgeHandle, ends) &&
           ReadPoint(ends[0], p1) && ReadPoint(ends[1], p2);
}

}  // namespace

// Handles the curves one at a time. A curve with two known ends becomes a cutting plane; any other
// is projected onto the body. A curve that fails is mostly skipped, and the answer is true when at
// least one cut or projection succeeded.
bool Kernel_MidsurfaceTrimWithCurves(int32_t surface, const int32_t* curves, int32_t count)
{
    SurfaceRecord s;
    SolidRecord r;
    if (!Kernel_ReadSurfaceRecord(surface, &s) || s.kind != SURF_SOLID_FACE) return false;
    // StraightEnds accepts a solid edge only when its engine is the current one, so this has to
    // precede the loop.
    Kernel_Select(s.engineIndex);
    auto bodyUsing = KernelEntry<BodyUsingFn>(SOLID_ORD_GET_BODY_USING);
    if (bodyUsing == nullptr || !Kernel_ReadSolidRecord(bodyUsing(s.faceHandle), &r)) return false;
    const SolidEngine* e = Kernel_EngineTable(s.engineIndex);
    bool any = false;
    // A null list skips the loop and the method answers false.
    for (int32_t i = 0; curves != nullptr && i < count; ++i) {
        CurveRecord c;
        BsplineRecord b;
        if (!Curve_ReadById(curves[i], &c, &b)) continue;
        double p1[3], p2[3];
        if (StraightEnds(c, p1, p2)) {
            double d[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
            const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            // The face normal is taken at the midpoint between the ends, so on a curved face the
            // plane stands upright there.
            const double m[3] = {(p1[0] + p2[0]) / 2, (p1[1] + p2[1]) / 2, (p1[2] + p2[2]) / 2};
            double u = 0, v = 0, n[3];
            if (!(len > 0.0) || e == nullptr || e->xyzToUV == nullptr || e->evalFaceNormal == nullptr ||
                !e->xyzToUV(s.faceHandle, m, &u, &v) || !e->evalFaceNormal(s.faceHandle, u, v, n))
                continue;
            for (double& x : d) x /= len;
            // The cross product of line direction and face normal gives a plane holding both. A
            // line along (1,0,0) on a face with normal (0,0,1) gives (0,-1,0); starting at
            // (0,2,0), the cut is the plane y = 2.
            double normal[3] = {d[1] * n[2] - d[2] * n[1], d[2] * n[0] - d[0] * n[2], d[0] * n[1] - d[1] * n[0]};
            if (s.engineIndex == ENGINE_SECOND) {
                // The second engine cuts the whole body with a plane as large as the body.
                auto box = KernelEntry<BoxFn>(SOLID_ORD_BODY_BOX);
                auto cut = KernelEntry<CutSolidFn>(SOLID_ORD_CUT_SOLID_WITH_PLANE);
                double bx[6];
                // Leaves the loop, not the method, so cuts already made still reach Changed.
                if (box == nullptr || cut == nullptr || !box(r.bodyHandle, bx)) break;
                // The box diagonal times the body's scale: a box of 3 by 4 by 12 at scale 1 gives
                // a size of 13.
                const double size = std::hypot(bx[3] - bx[0], bx[4] - bx[1], bx[5] - bx[2]) * ScaleOfBody(r.bodyHandle);
                // The call stands left of the || on purpose of evaluation order: with any first,
                // cutting would stop after the first success.
                any = cut(r.bodyHandle, p1, normal, d, size) || any;
            } else {
                auto cut = KernelEntry<CutSurfaceFn>(SOLID_ORD_CUT_SURFACE_WITH_PLANE);
                // The last argument is fixed at 1, so a trim cuts in place whatever the Update
                // Surfaces switch says.
                any = (cut != nullptr && cut(r.bodyHandle, p1, normal, d, 1)) || any;
            }
            continue;
        }
        int32_t h = 0;
        bool temporary = false;
        if (c.kind == CURVE_SOLID_EDGE) {
            if (c.engineIndex != s.engineIndex) {
                Msg_PrintId(MSGF_ERROR | MSGF_NEWLINE, 0, MSG_MIXED_ENGINES, Shell_EntityTypeName(DBT_CURVE),
                            (long)curves[i]);
                continue;
            }
            h = c.edgeHandle;
        } else {
            // The scale here comes from the model header, with 1.0 in place of a value that is not
            // positive and finite.
            const double g = ModelHeader_GeomScale(Db_Header());
            double t0 = 0, t1 = 1;
            if (!Kernel_CurveToBSpline(&c, &b, &t0, &t1, g > 0.0 && std::isfinite(g) ? g : 1.0, &h) || h == 0) continue;
            temporary = true;
        }
        auto project = KernelEntry<ProjectFn>(SOLID_ORD_PROJECT_CURVES_ONTO_FACE);
        const double up[3] = {0, 0, 1};
        // Projects this one curve along the Z axis, with both the in-place and along-vector flags
        // set.
        any = (project != nullptr && project(&h, r.bodyHandle, 1, 1, 1, up)) || any;
        auto del = KernelEntry<SolidDeleteEntityFn>(SOLID_ORD_DELETE_ENTITY);
        // Deletes only a helper made for this pass; a solid edge's handle still belongs to its
        // body.
        if (temporary && del != nullptr) del(h);
    }
    // Called once after the loop, so the view is rebuilt a single time however many curves were
    // used.
    return Changed(any);
}

bool Kernel_MidsurfaceTrimWithCurveCmd(HWND owner)
{
    if (!Kernel_Ensure(true)) return false;
    Pick_SetSolidFilter(false);
    const int32_t surface = Dlg_SelectEntity(owner, DBT_SURFACE, STR_TRIM_SURFACE, 0, 0, 0);
    if (surface <= 0) return false;
    std::vector<int32_t> ids;
    if (!Kernel_SelectIds(owner, DBT_CURVE, STR_TRIM_CURVES, &ids)) return false;
    // An empty selection does no harm: the count is 0, no curve is processed and the answer is
    // false.
    return Kernel_MidsurfaceTrimWithCurves(surface, ids.data(), static_cast<int32_t>(ids.size()));
}
