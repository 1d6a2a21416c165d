// Boundary surfaces as engine faces: each curve becomes an engine curve, the loops a trimmed
// planar face.
#include "solids/kernel_boundary_face.h"

#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/records/curve_record.h"
#include "core/records/surface_record.h"
#include "engines/common/solid_engine.h"
#include "engines/common/solid_sheets.h"
#include "geometry/curve_eval.h"
#include "solids/kernel_binding.h"

namespace {

// Bit in a curve's flags that marks the first curve of a new loop.
constexpr uint8_t BOUNDARY_FIRST_OF_LOOP = 0x10;
// Handed to the engine as it is, so it applies to coordinates already divided by the scale: at a
// scale of 1000 it stands for 0.001 in program units.
constexpr double FACE_TOLERANCE = 1e-6;

// These signatures must match the engine's entries exactly, because Entry casts a bare address and
// the compiler cannot check the match.
typedef bool (*LineFn)(const double points[6], int32_t* curve);
typedef bool (*ArcFn)(const double centre[3], const double normal[3], double radius, const double start[3],
                      const double end[3], double* t0, double* t1, int32_t* curve);
typedef bool (*CircleFn)(const double centre[3], double normal[3], const double point[3], int32_t* curve);
typedef bool (*PlanarFaceFn)(const TrimmedFaceData* data, int32_t* sheet, int32_t* face, double tolerance);

template <class F>
F Entry(int32_t ordinal)
{
    // Null when the selected engine is not loaded, so callers test the result before calling it.
    return reinterpret_cast<F>(Kernel_EngineEntry(Kernel_Selected(), ordinal));
}

// Divides program coordinates into engine units: 250 at a scale of 1000 gives 0.25. Works
// component by component, so in and out may be the same array; scale must not be zero.
void Scaled(const double in[3], double scale, double out[3])
{
    for (int k = 0; k < 3; ++k) out[k] = in[k] / scale;
}

bool ReadPoint(int32_t id, double scale, double out[3])
{
    double p[3];
    if (!Curve_ReadPoint(id, p)) return false;
    Scaled(p, scale, out);
    return true;
}

// The engine curve of a program line, arc or circle.
bool EngineCurve(int32_t curveId, double scale, int32_t* handle)
{
    CurveRecord c;
    static BsplineRecord b;
    if (!Curve_ReadById(curveId, &c, &b)) return false;
    if (c.kind == CURVE_LINE) {
        double pts[6];
        auto line = Entry<LineFn>(SOLID_ORD_MAKE_B_CURVE_FROM_LINE);
        // The tests run left to right, so the engine is called only once both ends have filled the
        // six coordinates, start in 0 to 2 and end in 3 to 5.
        return line && ReadPoint(c.point[0], scale, pts) && ReadPoint(c.point[1], scale, pts + 3) && line(pts, handle);
    }
    if (c.kind == CURVE_ARC || c.kind == CURVE_CIRCLE) {
        double n[3], pc[3], s[3], e[3], angle = 0, radius = 0;
        if (!Curve_ArcGeometry(&c, n, pc, s, e, &angle, &radius)) return false;
        // Centre, start and end are positions and get scaled in place; the normal is a direction
        // and stays as it is.
        Scaled(pc, scale, pc);
        Scaled(s, scale, s);
        Scaled(e, scale, e);
        if (c.kind == CURVE_CIRCLE) {
            auto circle = Entry<CircleFn>(SOLID_ORD_MAKE_B_CURVE_FROM_CIRCLE);
            // No radius is passed here; the point s on the circle has to supply it.
            return circle && circle(pc, n, s, handle);
        }
        // The arc entry needs somewhere to put its two parameters; they are not used afterwards.
        double t0 = 0, t1 = 0;
        auto arc = Entry<ArcFn>(SOLID_ORD_MAKE_B_CURVE_FROM_ARC);
        return arc && arc(pc, n, radius / scale, s, e, &t0, &t1, handle);
    }
    // Any other curve kind fails, and with it the whole face.
    return false;
}

}  // namespace

bool Kernel_BoundaryToFace(int32_t boundaryId, int32_t* sheet, int32_t* face)
{
    static BoundaryRecord record;
    int32_t key = boundaryId;
    if (boundaryId <= 0 ||
        !Db_AccessRecord(DB_OP_READ, DBT_BOUNDARY, DB_SEEK_NONE, SET_MAIN, &key, &record, DB_ALL_RECORD))
        return false;
    double scale = ModelHeader_GeomScale(Db_Header());
    // Written as a negation so that NaN, as well as zero and negative scales, falls back to 1
    // before anything is divided by it.
    if (!(scale > 0)) scale = 1.0;
    std::vector<TrimCurveEntry> entries;
    int32_t loop = 0;
    bool ok = true;
    // The curve list ends at the first zero ID or at the array's limit, and the first curve that
    // fails stops the loop.
    for (int32_t i = 0; i < BOUNDARY_MAX_CURVES && record.curve[i] != 0 && ok; ++i) {
        // The first curve opens loop 1 even without the flag. Flags 0x10, 0, 0, 0x10 give the loop
        // numbers 1, 1, 1, 2.
        if (i == 0 || (record.curveFlags[i] & BOUNDARY_FIRST_OF_LOOP)) ++loop;
        TrimCurveEntry e;
        std::memset(&e, 0, sizeof e);
        e.loop = loop;
        ok = EngineCurve(record.curve[i], scale, &e.curve);
        if (ok) entries.push_back(e);
    }
    auto planar = Entry<PlanarFaceFn>(SOLID_ORD_MAKE_TRIMMED_PLANAR_FACE);
    if (ok && !entries.empty() && planar) {
        TrimmedFaceData data;
        std::memset(&data, 0, sizeof data);
        data.outerLoops = 1;
        // Loop 1 is taken as the outer one and the rest as holes, so two loops give one inner
        // loop.
        data.innerLoops = loop - 1;
        data.curveCount = static_cast<int32_t>(entries.size());
        // Points into the vector, which must not grow or go away until the engine call returns.
        data.curves = entries.data();
        ok = planar(&data, sheet, face, FACE_TOLERANCE);
    } else {
        ok = false;
    }
    return ok;
}
