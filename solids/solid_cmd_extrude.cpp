// Extrusion and revolution of a planar profile into solids: the profile check, the single-circle
// cylinder, the sweep in both directions and the save-or-combine loop over the pattern.
#include "solids/solid_cmd_extrude.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/display.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/solid_record.h"
#include "core/records/surface_record.h"
#include "core/shell.h"
#include "core/util/vec_math.h"
#include "engines/common/solid_engine.h"
#include "geometry/curve_eval.h"
#include "geometry/surf_definition.h"
#include "geometry/surface_commands.h"
#include "solids/binding/engine_binding.h"
#include "solids/engine_boundary_face.h"
#include "solids/binding/engine_entries.h"
#include "geometry/construction_layer.h"
#include "solids/solid_cmd.h"
#include "solids/solid_messages.h"

namespace {

// Turns a planar boundary or solid face into a solid body and hands it to the pattern loop, which
// saves or combines it. Kernel_ExtrudeDefaults fills the options, Kernel_ExtrudeCheckProfile
// settles origin, normal and direction, and Kernel_ExtrudeRevolve then builds the body, as a
// cylinder primitive when the profile allows it and otherwise by sweeping a sheet body. The check
// has to come before the run, because the sweep multiplies the direction by the length and so
// counts on a unit vector. The last length mode is kept here between runs.
enum : int32_t {
    MSG_NOT_PLANAR = 10980,
    MSG_NO_PROFILE = 10981,
    MSG_NEED_DIRECTION = 10982,
    MSG_REVOLVE_PLANAR = 13010,
};
// Compared with a dot product already divided by the radius, so it bounds a cosine and works the
// same for small and large circles.
constexpr double PERPENDICULAR = 1e-8;
constexpr double DEGREES = 0.017453292519943295;
constexpr int32_t ENGINE_NO_PLANAR_FACES = 1;  // the engine without planar trimmed faces

typedef bool (*PrimitiveFn)(int32_t, const double*, const double*, const double*, const double*, int32_t*);
typedef bool (*ConvertFaceFn)(int32_t face, int32_t* sheet);
typedef bool (*ExtrudeFn)(const double vec[3], int32_t entity);
typedef bool (*RevolveFn)(const double point[3], const double axis[3], double angle, int32_t entity);
typedef bool (*TranslateFn)(int32_t, const double*);
typedef bool (*RotateFn)(int32_t, const double*, const double*, double);
typedef bool (*BoxFn)(int32_t, double*);
typedef bool (*PlanarFn)(int32_t face, double normal[3]);

// Outlives a single run: the setter stores it and Kernel_ExtrudeDefaults copies it into the next
// options.
int32_t s_lastLengthMode = EXTRUDE_TO_DEPTH;

bool ReadSolidAt(int32_t id, SolidRecord* r)
{
    int32_t key = id;
    return id > 0 && !Id_IsNone(id) && Db_Read(key, r);
}

bool ReadBoundary(int32_t id, BoundaryRecord* b)
{
    int32_t key = id;
    return id > 0 && Db_Read(key, b);
}

bool ReadSurface(int32_t id, SurfaceRecord* s)
{
    int32_t key = id;
    return id > 0 && Db_Read(key, s);
}

double Norm(const double v[3]) { return std::sqrt(Vec_Dot(v, v)); }

// Scales v to length 1. The negated comparison makes a NaN length fail as well as a tiny one, and
// on failure v keeps its old values, so callers can fall back to another vector.
bool Unit(double v[3])
{
    const double n = Norm(v);
    if (!(n > 1e-15) || !std::isfinite(n)) return false;
    for (int k = 0; k < 3; ++k) v[k] /= n;
    return true;
}

double ModelGeomScale()
{
    const double s = ModelHeader_GeomScale(Db_Header());
    // Callers divide by this value, so a zero or negative header scale becomes 1.
    return s > 0 ? s : 1.0;
}

void Report(bool report, int32_t message, long id = 0)
{
    if (report) Msg_Print(MSGF_ERROR | MSGF_BOX, message, id);
}

// Deletes a body the command made but does not keep.
void Drop(int32_t body)
{
    // A freshly reset pattern has original 0, so Kernel_AbandonPattern deletes just the body
    // passed to it as the failed instance.
    BodyPattern none;
    Kernel_InitPattern(&none);
    Kernel_AbandonPattern(&none, body);
}

// A boundary of exactly one circle swept square to its plane: the cylinder primitive directly.
// False (nothing made) for any other boundary or direction.
bool CylinderOfCircle(const ExtrudeOptions& o, double length, int32_t* body)
{
    static BoundaryRecord b;
    // A first curve with no second one is what makes the boundary a single curve; its kind is
    // tested further down.
    if (!ReadBoundary(o.profileId, &b) || b.curve[0] == 0 || b.curve[1] != 0) return false;
    CurveRecord c;
    static BsplineRecord spline;
    if (!Curve_ReadById(b.curve[0], &c, &spline) || c.kind != CURVE_CIRCLE) return false;
    double centre[3], start[3], radial[3], axis[3], ydir[3];
    if (!Curve_ReadPoint(c.point[0], centre) || !Curve_ReadPoint(c.point[1], start)) return false;
    // The circle's first point is its centre and its second lies on the circle, so their
    // difference gives both the radius and the cylinder's x direction.
    for (int k = 0; k < 3; ++k) radial[k] = start[k] - centre[k], axis[k] = o.direction[k];
    const double radius = Norm(radial);
    // The axis is normalised first while radial still has its full length, so the quotient is the
    // cosine between them. With radius 5, a dot product of 5e-9 gives 1e-9 and passes, while 1e-7
    // gives 2e-8 and sends the profile to the general sweep.
    if (!Unit(axis) || !(radius > 0) || std::fabs(Vec_Dot(radial, axis)) / radius >= PERPENDICULAR) return false;
    Unit(radial);
    Vec_Cross(axis, radial, &ydir[0], &ydir[1], &ydir[2]);
    // One side keeps the circle as the base and puts the sign into the height. Both sides double
    // the height and move the base back by one length: length 3 starts at -3 with height 6 and
    // ends at +3.
    const bool one = o.positive != o.negative;
    double height = one ? length : 2 * length;
    if (one && o.negative) height = -length;
    if (o.positive && o.negative)
        for (int k = 0; k < 3; ++k) centre[k] -= axis[k] * length;
    const double d[3] = {radius, 0, height};
    auto make = KernelEntry<PrimitiveFn>(SOLID_ORD_MAKE_PRIMITIVE);
    return make && make(PRIM_CYLINDER, d, centre, radial, ydir, body) && *body != 0;
}

// The profile as a sheet body of the current engine; false (with its message) when it cannot be.
bool ProfileSheet(const ExtrudeOptions& o, int32_t* sheet)
{
    int32_t face = 0;
    if (o.profileType == DBT_BOUNDARY) return Kernel_BoundaryToFace(o.profileId, sheet, &face);
    SurfaceRecord s;
    if (!ReadSurface(o.profileId, &s)) return false;
    if (s.kind != SURF_SOLID_FACE) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_OTHER_ENGINE, (long)o.profileId);
        return false;
    }
    // A face handle means something only to the engine that made it, and the run may just have
    // switched to the active solid's engine, so a face of the other engine is refused.
    if (!Kernel_IsCurrent(s.engineIndex)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_OTHER_ENGINE, (long)o.profileId);
        return false;
    }
    // Only this engine needs the planar test, and only for a revolve. A missing entry point counts
    // as not planar.
    if (o.revolve && s.engineIndex == ENGINE_NO_PLANAR_FACES) {
        double n[3];
        auto planar = KernelEntry<PlanarFn>(SOLID_ORD_FACE_IS_PLANAR);
        if (!planar || !planar(s.faceHandle, n)) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_REVOLVE_PLANAR);
            return false;
        }
    }
    auto convert = KernelEntry<ConvertFaceFn>(SOLID_ORD_CONVERT_FACE_TO_BODY);
    return convert && convert(s.faceHandle, sheet) && *sheet != 0;
}

// The length of Thru All: the diagonal of the active solid's box.
bool ThruAllLength(const ExtrudeOptions& o, double* length)
{
    SolidRecord r;
    // The box is asked of the current engine, so a solid that belongs to another one gives no
    // length and ends the run.
    if (!ReadSolidAt(o.activeSolid, &r) || r.bodyHandle == 0 || !Kernel_IsCurrent(r.engineIndex)) return false;
    double box[6];
    auto boxOf = KernelEntry<BoxFn>(SOLID_ORD_BODY_BOX);
    if (!boxOf || !boxOf(r.bodyHandle, box)) return false;
    auto scaleOf = KernelEntry<SolidFindScaleFn>(SOLID_ORD_FIND_SCALE);
    double s = scaleOf ? scaleOf(r.bodyHandle, SOLID_SCALE_BODY) : 1.0;
    // Also catches NaN. The box is in body units and the scale turns its diagonal into a model
    // length: a 3 x 4 x 12 box has diagonal 13, which at scale 2 becomes 26.
    if (!(s > 0)) s = 1.0;
    const double d[3] = {box[3] - box[0], box[4] - box[1], box[5] - box[2]};
    *length = Norm(d) * s;
    return *length > EXTRUDE_MIN_LENGTH;
}

}  // namespace

void Kernel_ExtrudeDefaults(ExtrudeOptions* o, bool revolve)
{
    std::memset(o, 0, sizeof *o);
    o->revolve = revolve ? 1 : 0;
    SolidRecord r;
    const int32_t active = Db_Header()->activeId[DBT_SOLID];
    // The header's active id is used only if its record can still be read; otherwise the run
    // starts with no active solid, and so with a new one.
    o->activeSolid = ReadSolidAt(active, &r) ? active : 0;
    const int32_t last = Db_NextId(0, DBT_BOUNDARY, DB_SEEK_AT_OR_BEFORE, SET_MAIN, ID_MAX, 1);
    o->profileId = Id_IsNone(last) ? 0 : last;
    o->profileType = DBT_BOUNDARY;
    o->newSolid = o->activeSolid == 0 ? 1 : 0;
    o->positive = 1;
    o->lengthMode = static_cast<uint8_t>(s_lastLengthMode);
    o->length = 1.0;
    // Has to follow the memset, which leaves the pattern's counts and scale at zero.
    Kernel_InitPattern(&o->pattern);
}

bool Kernel_ExtrudeCheckProfile(HWND, ExtrudeOptions* o, bool report)
{
    double origin[3] = {0, 0, 0}, normal[3] = {0, 0, 0};
    if (o->profileType == DBT_BOUNDARY) {
        static BoundaryRecord b;
        double axis[3];
        if (!ReadBoundary(o->profileId, &b) || b.curve[0] == 0) {
            Report(report, MSG_NO_PROFILE);
            return false;
        }
        if (!Surf_BoundaryPlane(&b, origin, normal, axis)) {
            Report(report, MSG_NOT_PLANAR, (long)o->profileId);
            return false;
        }
    } else {
        SurfaceRecord s;
        if (o->profileType != DBT_SURFACE || !ReadSurface(o->profileId, &s) ||
            !Surf_EvalPoint(o->profileId, true, 0.0, 0.0, origin)) {
            Report(report, MSG_NO_PROFILE);
            return false;
        }
        // The normal is needed only as a fallback direction, so failing to get one is an error
        // only when the caller gave no direction either.
        if (!Surf_NormalAtParam(o->profileId, 0.5, 0.5, normal) && Norm(o->direction) <= 1e-15) {
            Report(report, MSG_NEED_DIRECTION);
            return false;
        }
    }
    // Nothing is written to the options before this point, so a failed check leaves them as they
    // were.
    std::memcpy(o->origin, origin, sizeof origin);
    std::memcpy(o->normal, normal, sizeof normal);
    if (o->revolve) {
        double arm[3];
        for (int k = 0; k < 3; ++k) arm[k] = o->origin[k] - o->axisBase[k];
        // The cross product of the axis and the arm from axis to profile is the way the profile
        // starts to turn. Axis (0,0,1) and arm (2,0,0) give (0,2,0), made (0,1,0) below.
        Vec_Cross(o->axisDir, arm, &o->direction[0], &o->direction[1], &o->direction[2]);
    }
    // A profile origin lying on the revolve axis gives a zero cross product, so the normal takes
    // over, as it does for an extrusion without a direction.
    if (!Unit(o->direction)) std::memcpy(o->direction, o->normal, sizeof o->direction);
    return true;
}

bool Kernel_ExtrudeRevolve(ExtrudeOptions* o)
{
    if (!Kernel_Ensure(true)) return false;
    if (o->lengthMode == EXTRUDE_THRU_ALL) {
        // A full turn needs no solid to measure, so a revolve through all works without an active
        // one.
        if (o->revolve) o->length = 360.0;
        else if (!ThruAllLength(*o, &o->length)) return false;
    }
    const double limit = o->revolve ? 360.0 : 9.99e30;
    // The length is a positive amount; which way it goes comes from the positive and negative
    // flags. A negative value therefore fails here.
    if (!std::isfinite(o->length) || o->length < EXTRUDE_MIN_LENGTH || o->length > limit) return false;
    if (!o->positive && !o->negative) o->positive = 1;
    int32_t operation = SOLID_OP_NEW;
    if (!o->newSolid) {
        SolidRecord r;
        if (!ReadSolidAt(o->activeSolid, &r) || r.bodyHandle == 0) return false;
        // The engine must be chosen before the profile becomes a body, since the Boolean later
        // needs both bodies in the target's engine.
        Kernel_Select(r.engineIndex);
        operation = Kernel_AddMaterial() ? SOLID_OP_ADD : SOLID_OP_REMOVE;
    }
    const double scale = ModelGeomScale();
    const bool both = o->positive && o->negative;
    int32_t body = 0;
    bool swept = false;
    if (!o->revolve && o->profileType == DBT_BOUNDARY && CylinderOfCircle(*o, o->length, &body)) {
        swept = true;
    } else {
        if (!ProfileSheet(*o, &body)) return false;
        if (o->revolve) {
            // Both sides are made as one sweep of twice the angle, turned back by half. An angle
            // of 30 revolves 60 and rotates by -30, covering -30 to +30; 200 would give 400, is
            // held to 360 and is turned back 180.
            double angle = both ? 2 * o->length : (o->negative ? -o->length : o->length);
            if (std::fabs(angle) > 360.0) angle = angle < 0 ? -360.0 : 360.0;
            const double base[3] = {o->axisBase[0] / scale, o->axisBase[1] / scale, o->axisBase[2] / scale};
            auto revolve = KernelEntry<RevolveFn>(SOLID_ORD_REVOLVE_FACE_INTO_SOLID);
            auto rotate = KernelEntry<RotateFn>(SOLID_ORD_ROTATE_BODY);
            // The revolve entry takes radians, the rotate entry below degrees.
            swept = revolve && revolve(base, o->axisDir, angle * DEGREES, body);
            if (swept && both) swept = rotate && rotate(body, base, o->axisDir, -0.5 * angle);
        } else {
            const double size = both ? 2 * o->length : (o->negative ? -o->length : o->length);
            double vec[3], back[3];
            // Lengths are divided by the model scale for the engine. For both sides the sheet
            // moves back half the vector before it is extruded: length 5 at scale 10 gives a
            // vector of 1 and a move of -0.5 along the direction.
            for (int k = 0; k < 3; ++k) vec[k] = o->direction[k] * size / scale, back[k] = -0.5 * vec[k];
            auto move = KernelEntry<TranslateFn>(SOLID_ORD_TRANSLATE_BODY);
            auto extrude = KernelEntry<ExtrudeFn>(SOLID_ORD_EXTRUDE_FACE_INTO_SOLID);
            swept = (!both || (move && move(body, back))) && extrude && extrude(vec, body);
        }
    }
    if (!swept) {
        // Nothing of the run is kept: the profile body goes again.
        if (body != 0) Drop(body);
        return false;
    }
    // Reached only after a successful sweep, so a failed one does not touch the boundary's layer.
    if (o->profileType == DBT_BOUNDARY) Kernel_SetSurfaceLayer(o->profileId, true);
    char title[26];
    // Cuts a long title to 25 characters plus the terminator.
    std::snprintf(title, sizeof title, "%s %s %ld", o->revolve ? "Revolved" : "Extruded",
                  Shell_EntityTypeName(o->profileType), (long)o->profileId);
    int32_t active = o->activeSolid;
    // The pattern loop takes over the body here, including its deletion when an instance cannot be
    // used. The result is true once one instance was delivered, even if a later one failed.
    const bool changed = Kernel_PatternSaveOrCombine(&o->pattern, body, operation, &active, title);
    o->activeSolid = active;
    if (changed) Display_Regenerate();
    return changed;
}

int32_t Kernel_LastLengthMode() { return s_lastLengthMode; }
void Kernel_SetLastLengthMode(int32_t mode) { s_lastLengthMode = mode; }
