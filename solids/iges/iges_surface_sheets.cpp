// Sheet bodies from the IGES reader's surface table once the file is read: trimmed surfaces on
// copies of their surfaces, then a whole sheet for every surface no trimmed face used; the
// surfaces themselves are released from the engine at the end of the import.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <set>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/progress.h"
#include "core/records/surface_record.h"
#include "editing/delete/del_delete.h"
#include "engines/common/solid_engine.h"
#include "solids/iges/iges_state.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/engine_entries.h"
#include "solids/binding/engine_table.h"
#include "solids/cmd_repair_sheet.h"
#include "solids/solid_cmd.h"

namespace {
typedef bool (*BodyFromBSurfFn)(int32_t surface, double box[4], int32_t* body);
typedef bool (*FacetBodyFn)(int32_t body, double quality, const void* hatch);

}  // namespace

double Iges_GeometryScale() { return ModelHeader_UsableGeomScale(Db_Header()); }

double Iges_EngineTolerance() { return std::max(IGES_ENGINE_PRECISION, g_iges->resolution / Iges_GeometryScale()); }

void Iges_EnterSurface(int32_t de, int32_t handle, int32_t cls, double u0, double v0, double u1, double v1)
{
    IgesReaderState& s = *g_iges;
    // Two entities cannot share a DE number; a surface entered before is not referred to any more.
    const auto old = s.surfaces.find(de);
    if (old != s.surfaces.end()) Iges_DeleteEntity(old->second.handle);
    s.surfaces[de] = {handle, cls, 0, {u0, v0, u1, v1}, 0.0};
}

void Iges_DeleteEntity(int32_t handle)
{
    if (auto del = KernelFirstEngineEntry<SolidDeleteEntityFn>(SOLID_ORD_DELETE_ENTITY)) del(handle);
}

// Marks, saves under its title and tessellates a new sheet body; a body the model did not take
// is deleted again.
bool Iges_FinishSheet(int32_t body, const char* title)
{
    if (auto setScale = KernelFirstEngineEntry<SolidSetScaleFn>(SOLID_ORD_SET_SCALE))
        setScale(body, Iges_GeometryScale());
    auto save = KernelFirstEngineEntry<SolidSaveBodyFn>(SOLID_ORD_SAVE_BODY);
    if (save == nullptr || !save(body, title, 0)) {
        Iges_DeleteEntity(body);
        return false;
    }
    // The engine faces of the new sheet, by the surfaces its save made: the B-rep form's solids
    // are sewn from them. They are the body's own list: a search of the surface IDs from some
    // free one on also found the faces of earlier sheets once a sheet deleted again (a face
    // remade of its parameter curves) had left a gap below them.
    IgesReaderState& s = *g_iges;
    s.lastSheetFaces.clear();
    s.lastSheetBody = body;
    const SolidEngine* engine = Kernel_EngineTable(0);
    int32_t count = 0, *list = nullptr;
    if (engine != nullptr && engine->getFaceList != nullptr && engine->getFaceList(body, &count, &list) &&
        list != nullptr) {
        for (int32_t k = 0; k < count; k++) {
            SurfaceRecord r;
            if (list[k] > 0 && Kernel_ReadSurfaceRecord(list[k], &r) && r.kind == SURF_SOLID_FACE && r.faceHandle != 0)
                s.lastSheetFaces.push_back(r.faceHandle);
        }
    }
    if (list != nullptr && engine->free != nullptr) engine->free(list);
    const ModelHeader* h = Db_Header();
    if (auto facet = KernelFirstEngineEntry<FacetBodyFn>(SOLID_ORD_FACET_BODY))
        facet(body, ModelHeader_FacetQuality(h), reinterpret_cast<const uint8_t*>(h) + MODEL_HEADER_HATCH_COUNTS);
    return true;
}

// A sheet over the box (u low, v low, u high, v high) of a surface.
bool Iges_SheetOverBox(int32_t surface, const double range[4], const char* title)
{
    auto make = KernelFirstEngineEntry<BodyFromBSurfFn>(SOLID_ORD_MAKE_BODY_FROM_B_SURF);
    double box[4] = {range[0], range[1], range[2], range[3]};
    int32_t body = 0;
    if (make == nullptr || !make(surface, box, &body)) return false;
    return Iges_FinishSheet(body, title);
}

namespace {
typedef double (*SheetAreaFn)(int32_t entity, uint8_t accurate);

// The area of a sheet body in the model's units (the body carries the model's scale); 0 when it
// cannot be measured.
double SheetArea(int32_t body)
{
    auto area = KernelFirstEngineEntry<SheetAreaFn>(SOLID_ORD_AREA_FACE);
    return area != nullptr ? area(body, 1) : 0.0;
}

typedef bool (*CheckBodyFn)(int32_t body);
typedef bool (*SheetBoxFn)(int32_t entity, double box[6]);

// Whether the sheet reaches beyond the engine's box: a face of any surface made there (a plane,
// a surface of revolution) stands where the engine's precision no longer holds its parts
// together, as a B-spline surface's control points there are refused before it is made.
bool SheetOutsideBox(int32_t body)
{
    auto box = KernelFirstEngineEntry<SheetBoxFn>(SOLID_ORD_BODY_BOX);
    double b[6];
    if (box == nullptr || !box(body, b)) return false;
    for (const double v : b)
        if (!(std::fabs(v) <= IGES_SIZE_BOX)) return true;
    return false;
}

// The engine's check of a sheet body; passed where the engine has none.
bool SheetChecks(int32_t body)
{
    auto check = KernelFirstEngineEntry<CheckBodyFn>(SOLID_ORD_CHECK_BODY);
    return check == nullptr || check(body);
}

// A face of its edges' model-space curves within 1e-7 of the file's area may still stand a few
// hundred millionths off it where the curves approximate an intersection (two cylinders): made
// of its parameter curves as well, the face nearer the file's area is kept.
constexpr double CLOSE_AREA = 1e-8;
// A face's area told roughly (its loops' pieces meet loosely) holds its sheet within this part.
constexpr double ROUGH_AREA_OFF = 1e-2;

void KeepNearerByParameters(int32_t de, bool face, double want)
{
    IgesReaderState& s = *g_iges;
    const int32_t firstBody = s.lastSheetBody;
    const std::vector<int32_t> firstFaces = s.lastSheetFaces;
    const double first = SheetArea(firstBody);
    const bool again = face ? Iges_TrimFaceByParameters(de) : Iges_TrimRevolvedByParameters(de);
    if (!again) {
        s.lastSheetBody = firstBody;
        s.lastSheetFaces = firstFaces;
        return;
    }
    if (std::fabs(SheetArea(s.lastSheetBody) - want) < std::fabs(first - want)) {
        Kernel_DeleteSolids({Kernel_SolidOfBody(0, firstBody)});
        return;
    }
    Kernel_DeleteSolids({Kernel_SolidOfBody(0, s.lastSheetBody)});
    s.lastSheetBody = firstBody;
    s.lastSheetFaces = firstFaces;
}
}  // namespace

namespace {
// Whether a B-spline surface's control points lie in one plane within 1e-9 of their spread: its
// sheet is then a flat one.
bool FlatSpline(const IgesReaderState::BsplineSurface& b)
{
    const std::vector<double>& p = b.xyz;
    const size_t n = p.size() / 3;
    if (n < 3) return false;
    auto at = [&](size_t k) { return std::array<double, 3>{p[3 * k], p[3 * k + 1], p[3 * k + 2]}; };
    auto sub = [](const std::array<double, 3>& a, const std::array<double, 3>& c) {
        return std::array<double, 3>{a[0] - c[0], a[1] - c[1], a[2] - c[2]};
    };
    auto dot = [](const std::array<double, 3>& a, const std::array<double, 3>& c) {
        return a[0] * c[0] + a[1] * c[1] + a[2] * c[2];
    };
    const std::array<double, 3> o = at(0);
    // The point farthest from the first, then the one farthest from the line through both.
    size_t far = 0;
    for (size_t k = 1; k < n; k++)
        if (dot(sub(at(k), o), sub(at(k), o)) > dot(sub(at(far), o), sub(at(far), o))) far = k;
    const std::array<double, 3> d = sub(at(far), o);
    const double spread = std::sqrt(dot(d, d));
    if (!(spread > 0.0)) return false;
    std::array<double, 3> normal{0, 0, 0};
    double widest = 0.0;
    for (size_t k = 0; k < n; k++) {
        const std::array<double, 3> e = sub(at(k), o);
        const std::array<double, 3> c = {d[1] * e[2] - d[2] * e[1], d[2] * e[0] - d[0] * e[2], d[0] * e[1] - d[1] * e[0]};
        const double w = std::sqrt(dot(c, c));
        if (w > widest) widest = w, normal = c;
    }
    if (!(widest > 1e-9 * spread * spread)) return false;
    for (double& x : normal) x /= widest;
    for (size_t k = 0; k < n; k++)
        if (std::fabs(dot(sub(at(k), o), normal)) > 1e-9 * spread) return false;
    return true;
}

// A loop's pieces meet within this part of its length (or the file's resolution in model space):
// a piece moved off its neighbour leaves a gap the sheet would close over unseen.
constexpr double LOOP_GAP = 1e-4;
// A boundary's parameter curves, carried onto the surface, are as long as its model-space curves
// within this part (both measured as polylines, the curves approximations of one another).
constexpr double IMAGE_OFF = 1e-2;
// ... and lie on them within the file's resolution or this part of their length (the kit's own
// files within 2.2e-7).
constexpr double IMAGE_DEPARTURE = 1e-5;

// Every boundary of the trimmed surface or face de closes, in model space and in the surface's
// parameters where the file gives them; the first that does not is named.
bool BoundariesClose(int32_t de, const IgesReaderState::Trimmed& t, bool face)
{
    const IgesReaderState& s = *g_iges;
    std::vector<int32_t> boundaries;
    if (t.outer > 0) boundaries.push_back(t.outer);
    boundaries.insert(boundaries.end(), t.inner.begin(), t.inner.end());
    // A boundary may cross a seam in the surface's parameters: a step of the whole range there.
    double period[2] = {0.0, 0.0};
    const int32_t surfaceType = Iges_TypeAt(t.surface);
    // A face's loops of the B-rep form give the file's parameters of a B-spline surface as well,
    // and trimmed surfaces and faces alike those of a surface of revolution.
    // A surface the engine did not make (named when it was skipped) has no range to step across a
    // seam by: its boundaries are judged in model space only.
    const auto e = s.surfaces.find(t.surface);
    // The file's parameters of a surface of revolution are the generatrix's, then the turn; the
    // analytic surfaces of the B-rep form turn in degrees (a torus in both directions).
    const auto analytic = s.analytic.find(t.surface);
    const bool analyticOwn = face && analytic != s.analytic.end();
    const bool paramsOwn = analyticOwn || (e != s.surfaces.end() && (surfaceType == 128 || surfaceType == 120 ||
                                                                      (!face && surfaceType == 118)));
    // The analytic surfaces' degrees measured as the lengths they turn through (a cylinder's
    // loop mixed 720 degrees with its height, so that a gap of a third of a small one passed).
    double scale[2] = {1.0, 1.0};
    if (analyticOwn) {
        const IgesReaderState::Analytic& a = analytic->second;
        period[0] = a.type != 190 ? 360.0 : 0.0;
        period[1] = a.type == 198 ? 360.0 : 0.0;
        constexpr double DEG = M_PI / 180.0;
        if ((a.type == 192 || a.type == 194) && a.radius > 0.0) scale[0] = a.radius * DEG;
        if (a.type == 196 && a.radius > 0.0) scale[0] = scale[1] = a.radius * DEG;
        if (a.type == 198 && a.radius > 0.0 && a.minor > 0.0)
            scale[0] = a.radius * DEG, scale[1] = a.minor * DEG;
    } else if (e != s.surfaces.end()) {
        const IgesReaderState::Surface& f = e->second;
        const bool revolved = f.cls == IGES_CLASS_REVOLVED;
        period[0] = revolved ? f.generatrixRange : std::fabs(f.range[2] - f.range[0]);
        period[1] = revolved ? std::fabs(f.range[2] - f.range[0]) : std::fabs(f.range[3] - f.range[1]);
        // A surface of revolution has a seam only where it closes: along the generatrix where its
        // ends meet, along the turn where that is a whole one. Elsewhere a step of the range is a
        // gap like any other.
        if (revolved && !f.generatrixClosed) period[0] = 0.0;
        if (revolved && std::fabs(period[1] - 2.0 * M_PI) > 1e-6 * 2.0 * M_PI) period[1] = 0.0;
    }
    // A surface of revolution's poles, where a step in the angle is none.
    IgesPoles poles;
    double origin = 0.0;
    // Curves beyond the generatrix's range (from either origin) have no poles; their image is still
    // measured, from 0.
    const bool revolvedOwn = !analyticOwn && e != s.surfaces.end() && e->second.cls == IGES_CLASS_REVOLVED;
    if (revolvedOwn && !Iges_RevolvedOrigin(e->second, boundaries, &origin, &poles)) poles.count = 0;
    for (const int32_t b : boundaries) {
        const auto cos = s.curvesOnSurface.find(b);
        if (cos == s.curvesOnSurface.end()) continue;
        for (int model = 0; model < 2; model++) {
            const int32_t curve = model ? cos->second.modelCurve : cos->second.paramCurve;
            // The parameters of B-spline, ruled, revolved and the B-rep form's analytic surfaces
            // are the file's own; those of the others are judged by their sheets.
            if (curve == 0 || (!model && !paramsOwn)) continue;
            const auto composite = s.composites.find(curve);
            const std::vector<int32_t> pieces =
                composite != s.composites.end() ? composite->second : std::vector<int32_t>{curve};
            double gap = 0.0, length = 0.0;
            if (!Iges_LoopGap(pieces, model ? nullptr : period, &gap, &length, !model && revolvedOwn ? &poles : nullptr,
                              !model && analyticOwn ? scale : nullptr))
                continue;
            // Across a seam a piece moved by a whole turn along the seam itself still meets its
            // neighbours and runs as long: it then runs back over the piece beside it, which a
            // loop in the surface's parameters never does (in model space a seam is run both ways).
            int32_t over[2] = {0, 0};
            if (!model && (period[0] > 0.0 || period[1] > 0.0) && Iges_PiecesRetrace(pieces, &over[0], &over[1])) {
                Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                              face ? "Face %ld: its loop %ld runs elsewhere in the surface's parameters than in "
                                     "model space (its pieces %ld and %ld run over one another)"
                                   : "Trimmed Surface %ld: its boundary %ld runs elsewhere in the surface's parameters "
                                     "than in model space (its pieces %ld and %ld run over one another)",
                              long(de), long(b), long(over[0]), long(over[1]));
                return false;
            }
            const double allowed = std::max(LOOP_GAP * length, model ? s.resolution : 0.0);
            if (!(gap > allowed)) continue;
            Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                          face ? "Face %ld: its loop %ld does not close %s (a gap of %.6g)"
                               : "Trimmed Surface %ld: its boundary %ld does not close %s (a gap of %.6g)",
                          long(de), long(b), model ? "in model space" : "in the surface's parameters", gap);
            return false;
        }
        // On a surface of revolution the parameter curves' image runs along the model-space
        // curves: a piece moved by whole turns meets its neighbours across the seam and still
        // runs elsewhere round the surface (a diagonal round a torus for its seam).
        if (!revolvedOwn || cos->second.paramCurve == 0 || cos->second.modelCurve == 0) continue;
        const auto pc = s.composites.find(cos->second.paramCurve), mc = s.composites.find(cos->second.modelCurve);
        const std::vector<int32_t> params = pc != s.composites.end() ? pc->second : std::vector<int32_t>{cos->second.paramCurve};
        const std::vector<int32_t> models = mc != s.composites.end() ? mc->second : std::vector<int32_t>{cos->second.modelCurve};
        double image = 0.0;
        const double length = Iges_CurveLength(models);
        if (!(length > 0.0) || !Iges_RevolvedImageLength(e->second, origin, params, &image)) continue;
        if (std::fabs(image - length) > IMAGE_OFF * length) {
            Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                          face ? "Face %ld: its loop %ld runs elsewhere in the surface's parameters than in model space "
                                 "(lengths %.6g and %.6g)"
                               : "Trimmed Surface %ld: its boundary %ld runs elsewhere in the surface's parameters than "
                                 "in model space (lengths %.6g and %.6g)",
                          long(de), long(b), image, length);
            return false;
        }
        // As long is not enough: the image must lie on the model-space curves (a loop's parameter
        // curves shrunk half a percent about their centre were as long within 1 % and made the
        // face 1 % small at status 0).
        double off = 0.0;
        const double allowed = std::max(s.resolution, IMAGE_DEPARTURE * length);
        if (!Iges_RevolvedImageOff(e->second, origin, params, models, allowed, &off) || !(off > allowed)) continue;
        Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                      face ? "Face %ld: its loop %ld runs elsewhere in the surface's parameters than in model space "
                             "(%.6g off its model-space curves)"
                           : "Trimmed Surface %ld: its boundary %ld runs elsewhere in the surface's parameters than in "
                             "model space (%.6g off its model-space curves)",
                      long(de), long(b), off);
        return false;
    }
    return true;
}
}  // namespace

void Iges_CreateTrimmedSurfaces()
{
    IgesReaderState& s = *g_iges;
    Status_ShowProgress(true, s.highestTrimmed);
    for (const auto& [de, t] : s.trimmed) {
        Status_UpdateProgress(de);
        // A face of the B-rep form stands in the table under its own DE number.
        const bool face = s.faces.count(de) != 0;
        if (!BoundariesClose(de, t, face)) {
            Msg_PrintText(MSGF_NEWLINE, 0, face ? "Failed to Create Face %ld" : "Failed to Create Trimmed Surface %ld",
                          long(de));
            s.surfacesLost++;
            continue;
        }
        // A face of the B-rep form is the file's only at the file's area (told before its curves
        // are used): a sheet of another is made again of the loops' parameter curves, or the face
        // is not made.
        // So is a trimmed surface on a surface of revolution, whose parameter curves tell its area.
        double want = 0.0;
        const bool judged = face ? Iges_FileFaceArea(de, &want) : Iges_FileTrimmedArea(de, &want);
        // A face whose loops' pieces meet only loosely (within the gap check, not exactly) still
        // tells its area roughly: a sheet far off it is not the face (a torus face whose loop had
        // one piece moved a little came in at 0.4 % of its area).
        double rough = 0.0;
        const bool roughly = face && !judged && Iges_FileFaceArea(de, &rough, IGES_AREA_ROUGH_CHAIN);
        // A face of the B-rep form its edges' curves cannot bound (an imprint that keeps sheet
        // beyond its loops) is made of its loops' parameter curves.
        bool made = Iges_TrimSurface(de) || (face && Iges_TrimFaceByParameters(de));
        if (made && SheetOutsideBox(s.lastSheetBody)) {
            Kernel_DeleteSolids({Kernel_SolidOfBody(0, s.lastSheetBody)});
            if (s.outsideBox.insert(t.surface).second)
                Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0, "Surface %ld being skipped, outside of Parasolid Box.",
                              long(t.surface));
            made = false;
        }
        if (made && judged && std::fabs(SheetArea(s.lastSheetBody) - want) > CLOSE_AREA * want)
            KeepNearerByParameters(de, face, want);
        // A face of the B-rep form on a flat B-spline surface is made exactly: held to 1e-7 as
        // the analytic faces are (a small swept part's B-spline caps came in 6.9e-5 small).
        const auto spline = s.bsplineSurfaces.find(t.surface);
        const double off = spline == s.bsplineSurfaces.end() || (face && FlatSpline(spline->second))
                               ? 1e-7
                               : IGES_BSPLINE_AREA_OFF;
        for (int attempt = 0; made && judged && attempt < 2; attempt++) {
            const double got = SheetArea(s.lastSheetBody);
            if (std::fabs(got - want) <= off * want) break;
            Kernel_DeleteSolids({Kernel_SolidOfBody(0, s.lastSheetBody)});
            made = attempt == 0 && (face ? Iges_TrimFaceByParameters(de) : Iges_TrimRevolvedByParameters(de));
            if (!made)
                Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                              face ? "Face %ld: the sheet made of it has the area %.9g, the file's is %.9g"
                                   : "Trimmed Surface %ld: the sheet made of it has the area %.9g, the file's is %.9g",
                              long(de), got, want);
        }
        if (made && roughly && std::fabs(SheetArea(s.lastSheetBody) - rough) > ROUGH_AREA_OFF * rough) {
            const double got = SheetArea(s.lastSheetBody);
            Kernel_DeleteSolids({Kernel_SolidOfBody(0, s.lastSheetBody)});
            made = Iges_TrimFaceByParameters(de);
            if (made && std::fabs(SheetArea(s.lastSheetBody) - rough) > ROUGH_AREA_OFF * rough) {
                Kernel_DeleteSolids({Kernel_SolidOfBody(0, s.lastSheetBody)});
                made = false;
            }
            if (!made)
                Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                              "Face %ld: the sheet made of it has the area %.9g, the file's is about %.9g", long(de),
                              got, rough);
        }
        // A sheet on a closed B-spline surface the engine's body check finds broken (loops
        // imprinted across a seam may keep its area and still bound it wrongly) is no face either.
        const auto on = s.surfaces.find(t.surface);
        if (made && on != s.surfaces.end() && on->second.cls == IGES_CLASS_BSPLINE_CLOSED &&
            !SheetChecks(s.lastSheetBody)) {
            Kernel_DeleteSolids({Kernel_SolidOfBody(0, s.lastSheetBody)});
            Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                          face ? "Face %ld: the sheet made of it fails the engine's body check"
                               : "Trimmed Surface %ld: the sheet made of it fails the engine's body check",
                          long(de));
            made = false;
        }
        // A sheet without area (its trim took every piece away) is no face, measured or not.
        if (made && KernelFirstEngineEntry<SheetAreaFn>(SOLID_ORD_AREA_FACE) != nullptr &&
            !(SheetArea(s.lastSheetBody) > 0.0)) {
            Kernel_DeleteSolids({Kernel_SolidOfBody(0, s.lastSheetBody)});
            Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                          face ? "Face %ld: the sheet made of it has no area" : "Trimmed Surface %ld: the sheet made of it has no area",
                          long(de));
            made = false;
        }
        if (made) {
            const auto surface = s.surfaces.find(t.surface);
            if (surface != s.surfaces.end()) surface->second.trimCount++;
            s.counts.n[face ? IGES_CNT_FACES : IGES_CNT_TRIMMED]++;
            if (face) s.faceHandles[de] = s.lastSheetFaces, s.faceBodies[de] = s.lastSheetBody;
            Msg_PrintText(MSGF_NEWLINE, 0, face ? "Created Face %ld" : "Created Trimmed Surface %ld", long(de));
        } else if (s.outsideBox.count(t.surface) != 0) {
            // The surface's own skip is the cause: the summary of this entity says so too.
            Msg_PrintText(MSGF_NEWLINE, 0,
                          face ? "Failed to Create Face %ld: its surface %ld lies outside of Parasolid Box"
                               : "Failed to Create Trimmed Surface %ld: its surface %ld lies outside of Parasolid Box",
                          long(de), long(t.surface));
            s.surfacesLost++;
        } else {
            Msg_PrintText(MSGF_NEWLINE, 0, face ? "Failed to Create Face %ld" : "Failed to Create Trimmed Surface %ld",
                          long(de));
            s.surfacesLost++;
        }
    }
    Status_ShowProgress(false, 0);
}

void Iges_CreateUntrimmedSurfaces()
{
    IgesReaderState& s = *g_iges;
    for (auto it = s.surfaces.begin(); it != s.surfaces.end();) {
        const int32_t de = it->first;
        const IgesReaderState::Surface& e = it->second;
        // A plane makes no sheet of its own: without a trimmed surface it is its square of lines.
        if (e.trimCount == 0 && e.cls != IGES_CLASS_PLANE && e.cls != IGES_CLASS_FACE_OWN) {
            char title[64];
            std::snprintf(title, sizeof title, "IGES Untr Surf %ld", long(de));
            if (Iges_SheetOverBox(e.handle, e.range, title)) {
                // A B-spline surface's sheet is the file's only at the file's area over its box.
                const auto spline = s.bsplineSurfaces.find(de);
                double want = 0.0;
                const double got = SheetArea(s.lastSheetBody);
                if (spline != s.bsplineSurfaces.end() && Iges_BsplineBoxArea(spline->second, e.range, &want) &&
                    !(std::fabs(got - want) <= IGES_BSPLINE_AREA_OFF * want)) {
                    Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                                  "Untrimmed Surface %ld: the sheet made of it has the area %.9g, the file's is %.9g",
                                  long(de), got, want);
                    // The engine surface went into the sheet: it goes with it.
                    Kernel_DeleteSolids({Kernel_SolidOfBody(0, s.lastSheetBody)});
                    Msg_PrintText(MSGF_NEWLINE, 0, "Failed to Create Untrimmed Surface %ld", long(de));
                    s.surfacesLost++;
                    it = s.surfaces.erase(it);
                    continue;
                }
                // The sheet's face stands on this surface: it is the body's now.
                Msg_PrintText(MSGF_NEWLINE, 0, "Created Untrimmed Surface %ld", long(de));
                it = s.surfaces.erase(it);
                continue;
            }
            Msg_PrintText(MSGF_NEWLINE, 0, "Failed to Create Untrimmed Surface %ld", long(de));
            s.surfacesLost++;
        }
        Iges_DeleteEntity(e.handle);
        it = s.surfaces.erase(it);
    }
}

void Iges_ReleaseSurfaces()
{
    IgesReaderState& s = *g_iges;
    for (const auto& [de, e] : s.surfaces) Iges_DeleteEntity(e.handle);
    s.surfaces.clear();
}

void Iges_RemoveConstructionGeometry()
{
    IgesReaderState& s = *g_iges;
    // The curves the curves on surfaces name, through the members of composites (nested ones too,
    // each composite once).
    std::set<int32_t> used;
    std::vector<int32_t> pending = s.constructionCurves;
    while (!pending.empty()) {
        const int32_t de = pending.back();
        pending.pop_back();
        if (de <= 0 || !used.insert(de).second) continue;
        const auto c = s.composites.find(de);
        if (c != s.composites.end()) pending.insert(pending.end(), c->second.begin(), c->second.end());
    }
    auto deletePoint = [](int32_t id) {
        int32_t key = id;
        Db_Delete(DBT_POINT, key);
    };
    for (auto it = s.curves.begin(); it != s.curves.end();) {
        if (it->second.dependent || used.count(it->first) != 0) {
            if (it->second.id != 0) Del_DeleteCurveWithPoints(it->second.id);
            // A conic lives in the engine; the points that placed it go with it.
            const auto placed = s.conicPoints.find(it->first);
            if (placed != s.conicPoints.end())
                for (const int32_t id : placed->second) deletePoint(id);
            it = s.curves.erase(it);
        } else {
            ++it;
        }
    }
    for (const int32_t id : s.dependentPoints) deletePoint(id);
    s.dependentPoints.clear();
}
