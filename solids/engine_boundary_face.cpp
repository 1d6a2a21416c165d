// Boundary surfaces as engine faces: each curve becomes an engine curve, the loops a trimmed
// planar face (for the second engine B-splines trimming a square plane), or a best-fit face when
// the boundary is not flat.
#include "solids/engine_boundary_face.h"

#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/records/curve_record.h"
#include "core/records/solid_record.h"
#include "core/records/surface_record.h"
#include "core/record_address.h"
#include "engines/common/solid_engine.h"
#include "engines/common/solid_sheets.h"
#include "geometry/curve_eval.h"
#include "geometry/surface_commands.h"
#include "solids/binding/engine_entries.h"
#include "solids/binding/engine_table.h"
#include "solids/binding/engine_binding.h"
#include "solids/solid_cmd_helpers.h"

namespace {

// Walks a boundary's curve slots in order, turns each into an engine curve with a parameter
// interval and a loop number, and hands the collected list to the selected engine in a single
// call. Edges of solids are taken from the engine that holds them; other curves are built from
// program points divided by the geometry scale. The selected engine decides how the curves are
// made, and together with the flatness of the boundary it decides which face maker is called. The
// first curve that cannot be made ends the walk, and no face is then attempted.
constexpr uint8_t BOUNDARY_FIRST_OF_LOOP = 0x10;
constexpr double FACE_TOLERANCE = 1e-5;

typedef bool (*LineFn)(const double points[6], int32_t* curve);
typedef bool (*ArcFn)(const double centre[3], const double normal[3], double radius, const double start[3],
                      const double end[3], double* t0, double* t1, int32_t* curve);
typedef bool (*CircleFn)(const double centre[3], double normal[3], const double point[3], int32_t* curve);
typedef bool (*PlanarFaceFn)(const TrimmedFaceData* data, int32_t* sheet, int32_t* face, double tolerance);
typedef bool (*BestFitFn)(const TrimmedFaceData* data, int32_t* body, int32_t* face, double tolerance,
                          uint8_t useSurface, int32_t surface);
typedef bool (*IntervalFn)(int32_t curve, double* t0, double* t1);
typedef bool (*PlaneFn)(double origin[3], double normal[3], double dir[3], double size, int32_t* plane, uint8_t sheet,
                        double width, double height);
typedef bool (*TrimmedRecordFn)(const TrimmedFaceRecord* record, int32_t* body, int32_t* face, double tolerance);
constexpr int32_t ENGINE_SPLINES_ONLY = 1;  // no bare lines, arcs or planar trimmed faces: B-splines on a plane
constexpr double SECOND_TOLERANCE = 1e-6;
typedef bool (*CopyCurveFn)(int32_t source, int32_t* curve, double* t0, double* t1);
typedef int32_t (*BodyUsingFn)(int32_t handle);
typedef bool (*BodyTestFn)(int32_t body);

// in and out may be the same array, because each component is read before it is written;
// EngineCurve relies on this.
void Scaled(const double in[3], double scale, double out[3])
{
    for (int k = 0; k < 3; ++k) out[k] = in[k] / scale;
}

// Reads into a local first, so out is untouched when the point is missing.
bool ReadScaledPoint(int32_t id, double scale, double out[3])
{
    double p[3];
    if (!Curve_ReadPoint(id, p)) return false;
    Scaled(p, scale, out);
    return true;
}

// A solid edge as a trimming curve: the edge itself on a wire body, else a B-spline copy of it.
// The edge must be of the current engine and its body have a solid record.
bool EdgeCurve(const CurveRecord& c, TrimCurveEntry* e)
{
    // The handle goes straight to the current engine's entries below, so an edge recorded for the
    // other engine has to be stopped here.
    if (c.edgeHandle == 0 || !Kernel_IsCurrent(c.engineIndex)) return false;
    auto usingOf = KernelEntry<BodyUsingFn>(SOLID_ORD_GET_BODY_USING);
    // The engine's answer is used as the key of a solid record; a missing entry gives -1, which
    // the same test as a failed lookup rejects.
    const int32_t solid = usingOf != nullptr ? usingOf(c.edgeHandle) : -1;
    SolidRecord r;
    int32_t key = solid;
    if (solid <= 0 || !Db_Read(key, &r)) return false;
    auto wire = KernelEntry<BodyTestFn>(SOLID_ORD_IS_BODY_WIRE);
    const int32_t body = r.bodyHandle;
    if (body == 0) return false;
    // Without the wire test the body counts as not being a wire, and the edge is copied.
    if (wire != nullptr && wire(body)) {
        e->curve = c.edgeHandle;
        e->start = 0.0;
        e->end = 1.0;
        return true;
    }
    auto copy = KernelEntry<CopyCurveFn>(SOLID_ORD_COPY_B_CURVE);
    return copy && copy(c.edgeHandle, &e->curve, &e->start, &e->end);
}

// The engine curve of a program curve with its parameter interval.
bool EngineCurve(int32_t curveId, double scale, TrimCurveEntry* e)
{
    CurveRecord c;
    // One buffer that every call refills, so the function must not be entered again while a call
    // is still using it.
    static BsplineRecord b;
    int32_t* handle = &e->curve;
    if (!Curve_ReadById(curveId, &c, &b)) return false;
    auto interval = KernelEntry<IntervalFn>(SOLID_ORD_B_CURVE_GET_INTERVAL);
    bool ok = false;
    // Decided before the engine is looked at, so edges take the same route in both engines.
    if (c.kind == CURVE_SOLID_EDGE) return EdgeCurve(c, e);
    if (Kernel_Selected() == ENGINE_SPLINES_ONLY) {
        if (!Kernel_CurveToBSpline(&c, &b, &e->start, &e->end, scale, handle)) return false;
        // A circle gets 0 to 1 whatever the conversion returned. The other kinds ask the engine
        // again, and keep the conversion's interval when that entry is absent.
        if (c.kind == CURVE_CIRCLE) e->start = 0.0, e->end = 1.0;
        else if (interval != nullptr) interval(*handle, &e->start, &e->end);
        return true;
    }
    if (c.kind == CURVE_LINE) {
        // The start point fills elements 0 to 2 and the end point 3 to 5.
        double pts[6];
        auto line = KernelEntry<LineFn>(SOLID_ORD_MAKE_B_CURVE_FROM_LINE);
        ok = line && ReadScaledPoint(c.point[0], scale, pts) && ReadScaledPoint(c.point[1], scale, pts + 3) &&
             line(pts, handle);
    } else if (c.kind == CURVE_ARC || c.kind == CURVE_CIRCLE) {
        double n[3], pc[3], s[3], en[3], angle = 0, radius = 0;
        if (!Curve_ArcGeometry(&c, n, pc, s, en, &angle, &radius)) return false;
        // The geometry comes back in model units, so everything passed on is divided: with scale
        // 2, a centre at (10, 0, 0) and radius 4 become (5, 0, 0) and 2. The circle maker takes no
        // radius, as the point s fixes it.
        Scaled(pc, scale, pc);
        Scaled(s, scale, s);
        Scaled(en, scale, en);
        if (c.kind == CURVE_CIRCLE) {
            auto circle = KernelEntry<CircleFn>(SOLID_ORD_MAKE_B_CURVE_FROM_CIRCLE);
            ok = circle && circle(pc, n, s, handle);
        } else {
            auto arc = KernelEntry<ArcFn>(SOLID_ORD_MAKE_B_CURVE_FROM_ARC);
            // Returns at once because the arc maker has already filled the interval.
            return arc && arc(pc, n, radius / scale, s, en, &e->start, &e->end, handle);
        }
    } else if (c.kind == CURVE_SPLINE || c.kind == CURVE_BSPLINE) {
        return Kernel_CurveToBSpline(&c, &b, &e->start, &e->end, scale, handle);
    }
    // Only lines and circles arrive here with ok set; a curve kind without a maker arrives with it
    // still false.
    if (ok && interval != nullptr && !interval(*handle, &e->start, &e->end)) e->start = 0.0, e->end = 1.0;
    return ok;
}

}  // namespace

bool Kernel_BoundaryToFace(int32_t boundaryId, int32_t* sheet, int32_t* face)
{
    static BoundaryRecord record;
    int32_t key = boundaryId;
    if (boundaryId <= 0 || !Db_Read(key, &record)) return false;
    double scale = ModelHeader_GeomScale(Db_Header());
    // Written as a negated test so that a NaN scale also falls back to 1, as zero and negative
    // ones do.
    if (!(scale > 0)) scale = 1.0;
    std::vector<TrimCurveEntry> entries;
    int32_t loop = 0;
    bool ok = true;
    // The first empty slot ends the list; later slots are not looked at.
    for (int32_t i = 0; i < BOUNDARY_MAX_CURVES && record.curve[i] != 0 && ok; ++i) {
        // The first curve opens loop 1 even without its flag. Five curves with the flag on slots 0
        // and 4 get loops 1, 1, 1, 1, 2, which later gives one inner loop.
        if (i == 0 || (record.curveFlags[i] & BOUNDARY_FIRST_OF_LOOP)) ++loop;
        TrimCurveEntry e;
        std::memset(&e, 0, sizeof e);
        e.loop = loop;
        ok = EngineCurve(record.curve[i], scale, &e);
        if (ok) entries.push_back(e);
    }
    double origin[3], normal[3], axis[3];
    // Flatness picks the face maker; the origin, normal and axis are used only on the flat route.
    const bool flat = Surf_BoundaryPlane(&record, origin, normal, axis);
    if (ok && !entries.empty() && flat && Kernel_Selected() == ENGINE_SPLINES_ONLY) {
        // A square plane as wide as the boundary reaches, trimmed by the loops.
        double reach = 0, across[3], up[3] = {0, 1, 0};
        Kernel_BoundaryReach(&record, origin, &reach);
        auto cross = [](const double a[3], const double b[3], double o[3]) {
            o[0] = a[1] * b[2] - a[2] * b[1], o[1] = a[2] * b[0] - a[0] * b[2], o[2] = a[0] * b[1] - a[1] * b[0];
        };
        // up x normal lies in the plane: a normal of (0, 0, 1) gives (1, 0, 0).
        cross(up, normal, across);
        // A normal along Y makes that product vanish, so Z takes the place of up: (0, 1, 0) then
        // gives (-1, 0, 0). The test is on the squared length, so 1e-24 means a length of 1e-12.
        if (across[0] * across[0] + across[1] * across[1] + across[2] * across[2] < 1e-24) {
            const double z[3] = {0, 0, 1};
            cross(z, normal, across);
        }
        int32_t plane = 0;
        auto makePlane = KernelEntry<PlaneFn>(SOLID_ORD_MAKE_PLANAR_SURFACE);
        auto trimmed = KernelEntry<TrimmedRecordFn>(SOLID_ORD_MAKE_TRIMMED_FACE);
        if (makePlane == nullptr || trimmed == nullptr || !makePlane(origin, normal, across, reach, &plane, 0, 0, 0))
            return false;
        TrimmedFaceRecord face2;
        std::memset(&face2, 0, sizeof face2);
        face2.face = plane;
        face2.outerLoops = 1;
        face2.innerLoops = loop - 1;
        face2.curveCount = static_cast<int32_t>(entries.size());
        // Points into the vector, which must stay alive and unchanged until the engine call
        // returns; the same holds for data.curves below.
        face2.curves = entries.data();
        return trimmed(&face2, sheet, face, SECOND_TOLERANCE);
    }
    auto planar = KernelEntry<PlanarFaceFn>(SOLID_ORD_MAKE_TRIMMED_PLANAR_FACE);
    auto bestFit = KernelEntry<BestFitFn>(SOLID_ORD_MAKE_BEST_FIT_FACE);
    // The second engine comes here too when the boundary is not flat. A missing entry for the
    // chosen route counts as a failure.
    if (ok && !entries.empty() && (flat ? planar != nullptr : bestFit != nullptr)) {
        TrimmedFaceData data;
        std::memset(&data, 0, sizeof data);
        data.outerLoops = 1;
        data.innerLoops = loop - 1;
        data.curveCount = static_cast<int32_t>(entries.size());
        data.curves = entries.data();
        // The two zeros tell the best-fit maker that no surface is supplied to fit to.
        ok = flat ? planar(&data, sheet, face, FACE_TOLERANCE) : bestFit(&data, sheet, face, FACE_TOLERANCE, 0, 0);
    } else {
        ok = false;
    }
    return ok;
}
